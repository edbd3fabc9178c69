// A small data window driven through the conventions every window shares:
// Enter moves on, capitals, a field that refuses to be left, the combo-box
// type-ahead, F1 help, hover hints, the status strip and the design size.
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "platform/Utilidades.h"
#include "platform/Ventana.h"
#include "support/Captura.h"
#include "support/FallaProvocada.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QTabWidget>
#include <QListWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Types a text key by key, also letters QTest cannot name (ñ, accents).
void teclear(QWidget* w, const QString& texto)
{
    for (QChar c : texto) {
        QKeyEvent baja(QEvent::KeyPress, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &baja);
        QKeyEvent sube(QEvent::KeyRelease, int(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &sube);
    }
}

class VentanaPrueba : public Ventana {
public:
    VentanaPrueba()
    {
        setObjectName("Frm_Prueba");
        SetHelpContextID(750);
        SetVentanaDeDatos(true);
        auto* l = new QVBoxLayout(this);
        nombre = agregar<QLineEdit>(l, "Txt_Nombre");
        entero = agregar<QLineEdit>(l, "Entero_1");
        combo = agregar<QComboBox>(l, "Combo1_100");
        combo->setEditable(true);
        combo->addItems({"ALBUERA", "BUENOS AIRES", "CORDOBA"});
        combo->setCurrentIndex(-1);
        FijarTag(combo, 20);
        FijarAyudaControl(combo, 1010);
        pais = agregar<QComboBox>(l, "Combo1_1");
        pais->setEditable(true);
        pais->addItems({"ARGENTINA", "BOLIVIA"});
        pais->setCurrentIndex(-1);
        FijarTextoLibre(pais, true);
        guardar = agregar<QPushButton>(l, "Cmd_Guardar");
        guardar->setText("&Guardar");
        FijarTextoEstado(guardar, "  Guardar los datos...");
        auto* msg = agregar<QLabel>(l, "MiMsg");
        (void)msg;
        // A whole number field: "0" is refused with a message, and the focus stays.
        AlValidar(entero, [this] {
            ++validaciones;
            if (entero->text() != "0") return true;
            Dlg::MsgBox("El valor no puede ser cero...");
            return false;
        });
        resize(400, 300);
        Form_Initialize();
    }
    template <class T>
    T* agregar(QVBoxLayout* l, const char* nombreControl)
    {
        auto* w = new T(this);
        w->setObjectName(nombreControl);
        l->addWidget(w);
        return w;
    }
    QLineEdit* nombre;
    QLineEdit* entero;
    QComboBox* combo;
    QComboBox* pais;
    QPushButton* guardar;
    int validaciones = 0;
};

class Convenciones : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ventana::FijarLineaDeComandos("");
        v = std::make_unique<VentanaPrueba>();
        v->show();
        QApplication::setActiveWindow(v.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(v.get()));
    }
    void enfocar(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    QWidget* foco() const
    {
        QWidget* f = QApplication::focusWidget();
        // A combo box's editor stands for the combo box.
        if (f && qobject_cast<QComboBox*>(f->parentWidget())) return f->parentWidget();
        return f;
    }
    std::unique_ptr<VentanaPrueba> v;
};

TEST_F(Convenciones, TypedLettersBecomeCapitalsAndEnterMovesOn)
{
    enfocar(v->nombre);
    teclear(v->nombre, QString::fromUtf8("peña josé ü 1a"));
    EXPECT_EQ(v->nombre->text(), QString::fromUtf8("PEÑA JOSÉ Ü 1A"));
    QTest::keyClick(v->nombre, Qt::Key_Return);
    EXPECT_EQ(foco(), v->entero);
    EXPECT_EQ(v->nombre->text(), QString::fromUtf8("PEÑA JOSÉ Ü 1A"));
}

TEST_F(Convenciones, RefusedFieldKeepsTheFocusByEveryWayOfLeaving)
{
    Dlg::Guion guion;
    enfocar(v->entero);
    QTest::keyClicks(v->entero, "0");
    QTest::keyClick(v->entero, Qt::Key_Tab); // Tab
    EXPECT_EQ(foco(), v->entero);
    QTest::keyClick(v->entero, Qt::Key_Return); // Enter as Tab
    EXPECT_EQ(foco(), v->entero);
    QTest::mouseClick(v->nombre, Qt::LeftButton); // a click on another field
    QApplication::processEvents();
    EXPECT_EQ(foco(), v->entero);
    EXPECT_EQ(v->entero->cursorPosition(), 1); // the typing goes on where it was
    v->nombre->setFocus(); // a move made by code
    QApplication::processEvents();
    EXPECT_EQ(foco(), v->entero);
    EXPECT_EQ(guion.Mensajes(), QStringList(4, "El valor no puede ser cero..."));
    EXPECT_EQ(guion.Ultima().titulo, "Tarvex");

    v->entero->setText("5");
    QTest::keyClick(v->entero, Qt::Key_Return);
    EXPECT_EQ(foco(), v->combo);
    EXPECT_EQ(guion.Mensajes().size(), 4);
    EXPECT_FALSE(v->ValidarControlActual() == false);
}

// A text the program puts into a box the user is not in shows from its
// start, in a line box and in a combo box; in the box the user is in, the
// caret stays where it is until the focus leaves it.
TEST_F(Convenciones, TextsTheProgramWritesShowTheirStart)
{
    const QString largo = QStringLiteral("SOCIEDAD DE RESPONSABILIDAD LIMITADA ") + QString(60, QLatin1Char('X'));
    enfocar(v->entero);
    v->nombre->setText(largo);
    ASSERT_TRUE(TextoMasAnchoQueLaCaja(v->nombre));
    EXPECT_TRUE(MuestraElPrincipio(v->nombre));
    v->pais->addItem(largo);
    v->pais->setCurrentIndex(v->pais->count() - 1);
    EXPECT_TRUE(MuestraElPrincipio(v->pais->lineEdit()));
    v->pais->setEditText(QStringLiteral("B") + largo);
    EXPECT_TRUE(MuestraElPrincipio(v->pais->lineEdit()));

    enfocar(v->nombre);
    v->nombre->setText(largo + QStringLiteral("Y"));
    EXPECT_EQ(v->nombre->cursorPosition(), largo.size() + 1);
    v->nombre->end(false);
    teclear(v->nombre, QStringLiteral("Z"));
    EXPECT_EQ(v->nombre->cursorPosition(), largo.size() + 2);
    EXPECT_FALSE(MuestraElPrincipio(v->nombre));
    QTest::keyClick(v->nombre, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(foco(), v->entero);
    EXPECT_TRUE(MuestraElPrincipio(v->nombre));
}

TEST_F(Convenciones, ComboMatchesTypedTextOnLeaving)
{
    struct Caso {
        const char* tecleado;
        const char* queda;
        int indice;
    };
    const Caso casos[] = {
        {"bue", "BUENOS AIRES", 1}, // begins with it, before ALBUERA that contains it
        {"uer", "ALBUERA", 0}, // nothing begins with it: the first that contains it
        {"b a", "BUENOS AIRES", 1}, // a blank stands for any run
        {"cba", "", -1}, // no match: emptied
        {"  ", "", -1},
    };
    for (const auto& c : casos) {
        v->combo->setCurrentIndex(-1);
        v->combo->setEditText("");
        enfocar(v->combo);
        QTest::keyClicks(QApplication::focusWidget(), c.tecleado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(v->combo->currentText(), c.queda) << c.tecleado;
        EXPECT_EQ(v->combo->currentIndex(), c.indice) << c.tecleado;
        EXPECT_EQ(foco(), v->pais) << c.tecleado;
    }
}

TEST_F(Convenciones, ComboHoldsTheBusyFlagAndLimitsTypingToItsTag)
{
    EXPECT_FALSE(Ventana::Procesando());
    FijarTag(v->combo, 3);
    enfocar(v->combo);
    EXPECT_TRUE(Ventana::Procesando());
    QTest::keyClicks(QApplication::focusWidget(), "buen");
    EXPECT_EQ(v->combo->currentText(), "BUE");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(v->combo->currentText(), "BU");
    // Enter moves on and matches.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(v->combo->currentText(), "BUENOS AIRES");
    EXPECT_EQ(foco(), v->pais);
    EXPECT_TRUE(Ventana::Procesando()); // the next combo box holds it now
    enfocar(v->nombre);
    EXPECT_FALSE(Ventana::Procesando());
}

TEST_F(Convenciones, TheDroppedListIsAsWideAsItsLongestItem)
{
    Ventana::FijarDesplegarCombos(true);
    v->combo->addItem("SOCIEDAD DE RESPONSABILIDAD LIMITADA CON UN NOMBRE MUY LARGO");
    v->combo->setFixedWidth(80);
    enfocar(v->combo);
    auto* lista = v->findChild<QListWidget*>("ListaDesplegada");
    ASSERT_NE(lista, nullptr);
    ASSERT_TRUE(lista->isVisible());
    EXPECT_GE(lista->viewport()->width(), lista->sizeHintForColumn(0));
    EXPECT_GT(lista->width(), v->combo->width());
    enfocar(v->nombre);
}

TEST_F(Convenciones, FreeTextComboKeepsAnUnmatchedText)
{
    enfocar(v->pais);
    QTest::keyClicks(QApplication::focusWidget(), "uruguay");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(v->pais->currentText(), "URUGUAY");
    EXPECT_EQ(v->pais->currentIndex(), -1);
}

TEST_F(Convenciones, F1AsksTheHelpServiceForTheControlsIdElseTheWindows)
{
    Ayuda::Registro ayuda;
    enfocar(v->combo);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    enfocar(v->nombre);
    QTest::keyClick(v->nombre, Qt::Key_F1);
    EXPECT_EQ(ayuda.Contextos(), (std::vector<int>{1010, 750}));
    v->SetHelpContextID(0);
    QTest::keyClick(v->nombre, Qt::Key_F1);
    EXPECT_EQ(ayuda.Contextos().size(), 2u); // a window without id opens no topic
}

TEST_F(Convenciones, HoverHintShowsInTheStatusControlAndTheBackgroundClearsIt)
{
    auto* msg = Ctl<QLabel>(v.get(), "MiMsg");
    ASSERT_TRUE(msg);
    QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(v->guardar, &entra);
    EXPECT_EQ(msg->text(), "  Guardar los datos...");
    EXPECT_TRUE(v->guardar->property("Resaltado").toBool());
    QTest::mouseMove(v.get(), QPoint(1, v->height() - 1));
    QMouseEvent mueve(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(v.get(), &mueve);
    EXPECT_EQ(msg->text(), "");
}

// One button is highlighted at a time, across windows (two windows open at
// once, as the payments window and a register over it): hovering another
// window's button takes the highlight off the first; the pointer leaving the
// button takes it off too.
TEST_F(Convenciones, OneButtonIsHighlightedAtATimeAcrossWindows)
{
    VentanaPrueba otra;
    otra.show();
    const auto entrar = [](QWidget* w) {
        QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(w, &entra);
    };
    const auto negrita = [](QWidget* w) { return w->font().bold(); };
    entrar(v->guardar);
    ASSERT_TRUE(v->guardar->property("Resaltado").toBool());
    EXPECT_TRUE(negrita(v->guardar));
    entrar(otra.guardar);
    EXPECT_TRUE(otra.guardar->property("Resaltado").toBool());
    EXPECT_TRUE(negrita(otra.guardar));
    EXPECT_FALSE(v->guardar->property("Resaltado").toBool());
    EXPECT_FALSE(negrita(v->guardar));
    // Back on the first, then off it: nothing stays bold.
    entrar(v->guardar);
    EXPECT_FALSE(negrita(otra.guardar));
    QEvent sale(QEvent::Leave);
    QApplication::sendEvent(v->guardar, &sale);
    EXPECT_FALSE(v->guardar->property("Resaltado").toBool());
    EXPECT_FALSE(negrita(v->guardar));
    EXPECT_FALSE(negrita(otra.guardar));
}

// A window whose status control is its notice strip: a hover, the pointer
// on the background or F1's clearing leave the notice being read as it is;
// the hint comes as the button's tip.
TEST_F(Convenciones, WithTheNoticeStripAsStatusControlHintsAreTipsAndTheNoticeStays)
{
    delete Ctl<QLabel>(v.get(), "MiMsg");
    QWidget* m = v->Mensaje();
    ASSERT_EQ(v->ControlEstado(), m);
    const QString aviso = QStringLiteral("Operación cancelada por el sistema...");
    v->MostrarMensaje(aviso, 60000);
    const std::pair<const char*, std::function<void()>> gestos[] = {
        {"hover", [&] {
             QEnterEvent entra(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
             QApplication::sendEvent(v->guardar, &entra);
         }},
        {"background", [&] {
             QMouseEvent mueve(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton,
                               Qt::NoModifier);
             QApplication::sendEvent(v.get(), &mueve);
         }},
        {"F1's clearing", [&] { Utilidades().QuitarResaltado(v.get(), true); }},
    };
    for (const auto& [nombre, gesto] : gestos) {
        gesto();
        EXPECT_TRUE(m->isVisible()) << nombre;
        EXPECT_EQ(m->property("text").toString().toStdString(), aviso.toStdString()) << nombre;
    }
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), v->guardar->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(v->guardar, &tip);
    EXPECT_EQ(QToolTip::text(), "Guardar los datos...");
    QToolTip::hideText();
}

// A wait's notice goes where it is seen: into the status control, or into the
// notice strip while another control lies over the status control (the main
// window's cover as it opens a module window). What was there comes back.
TEST_F(Convenciones, TheWaitsNoticeGoesWhereItIsSeen)
{
    auto* msg = Ctl<QLabel>(v.get(), "MiMsg");
    msg->setText("  Guardar los datos...");
    auto* tapa = new QWidget(v.get());
    tapa->setGeometry(v->rect());
    const QString aviso = QStringLiteral("Esperando el archivo de datos...");
    for (bool tapada : {false, true}) {
        SCOPED_TRACE(tapada ? "covered" : "in sight");
        tapa->setVisible(tapada);
        tapa->raise();
        v->AvisarEspera(aviso);
        QWidget* donde = tapada ? v->Mensaje() : msg;
        EXPECT_EQ(v->ControlAvisoEspera(), donde);
        EXPECT_EQ(donde->property("text").toString(), aviso);
        EXPECT_EQ(v->Mensaje()->isVisible(), tapada);
        v->QuitarAvisoEspera();
        EXPECT_EQ(msg->text(), "  Guardar los datos...");
        EXPECT_FALSE(v->Mensaje()->isVisible());
    }
}

TEST_F(Convenciones, StatusStripIsHiddenByItsTimer)
{
    v->MostrarMensaje("Guardando datos...", 50);
    QWidget* m = Ctl(v.get(), "Mensaje");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->isVisible());
    EXPECT_EQ(m->property("text").toString(), "Guardando datos...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m->isVisible(); }, Tecleo::kPlazo));
    EXPECT_FALSE(v->Timer1()->isActive());
}

// Every kind of access key: a button's, an option button's, a check box's, a
// label's for its box and a tab's, around a box whose check refuses "0".
class VentanaAtajos : public Ventana {
public:
    VentanaAtajos()
    {
        SetVentanaDeDatos(true);
        auto* l = new QVBoxLayout(this);
        paginas = new QTabWidget(this);
        auto* hoja = new QWidget;
        auto* lh = new QVBoxLayout(hoja);
        entero = new QLineEdit(hoja);
        entero->setObjectName("Entero_1");
        lh->addWidget(entero);
        paginas->addTab(hoja, "&Primera");
        paginas->addTab(new QWidget, "&Segunda");
        l->addWidget(paginas);
        etiqueta = new QLabel("&Nombre", this);
        nombre = new QLineEdit(this);
        nombre->setObjectName("Txt_Nombre");
        etiqueta->setBuddy(nombre);
        opcion = new QRadioButton("&Uno", this);
        marca = new QCheckBox("&Marca", this);
        guardar = new QPushButton("&Guardar", this);
        cancelar = new QPushButton("&Cancelar", this);
        FijarCausaValidacion(cancelar, false);
        for (QWidget* w : std::initializer_list<QWidget*>{etiqueta, nombre, opcion, marca, guardar, cancelar})
            l->addWidget(w);
        connect(guardar, &QPushButton::clicked, this, [this] { ++guardados; });
        connect(cancelar, &QPushButton::clicked, this, [this] { ++cancelados; });
        AlValidar(entero, [this] {
            if (entero->text() != "0") return true;
            Dlg::MsgBox("El valor no puede ser cero...");
            return false;
        });
    }
    QTabWidget* paginas;
    QLineEdit* entero;
    QLabel* etiqueta;
    QLineEdit* nombre;
    QRadioButton* opcion;
    QCheckBox* marca;
    QPushButton* guardar;
    QPushButton* cancelar;
    int guardados = 0;
    int cancelados = 0;
};

// An access key takes the focus to its control as a click does: the box being
// typed is checked first, and a refusal keeps the focus there and does nothing
// else; once the box reads, the key does what it does. A control that causes
// no validation is reached whatever the box holds.
TEST(TeclasDeAcceso, EveryAccessKeyAsksTheBoxBeingLeftFirst)
{
    Dlg::Guion guion;
    VentanaAtajos v;
    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    struct Caso {
        const char* nombre;
        Qt::Key letra;
        std::function<bool()> hecho; // what the key does once the box is left
        QWidget* foco; // where the focus then is
    } const casos[] = {
        {"botón", Qt::Key_G, [&] { return v.guardados == 1; }, v.guardar},
        {"botón de opción", Qt::Key_U, [&] { return v.opcion->isChecked(); }, v.opcion},
        {"casilla", Qt::Key_M, [&] { return v.marca->isChecked(); }, v.marca},
        {"etiqueta", Qt::Key_N, [&] { return true; }, v.nombre},
        {"pestaña", Qt::Key_S, [&] { return v.paginas->currentIndex() == 1; }, nullptr},
    };
    auto teclear = [&](const char* texto) {
        v.paginas->setCurrentIndex(0);
        v.entero->setFocus();
        QApplication::processEvents();
        v.entero->selectAll();
        QTest::keyClicks(v.entero, texto);
    };
    auto atajo = [&](Qt::Key letra) {
        QTest::keyClick(v.windowHandle(), letra, Qt::AltModifier);
        Tecleo::ClicDeTecla(); // a button clicks a moment after its key
        Tecleo::Quietud();
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        v.guardados = 0;
        v.opcion->setChecked(false);
        v.marca->setChecked(false);
        teclear("0");
        guion.Olvidar();
        atajo(c.letra);
        EXPECT_EQ(guion.Mensajes(), QStringList{"El valor no puede ser cero..."});
        EXPECT_EQ(QApplication::focusWidget(), v.entero);
        EXPECT_EQ(v.paginas->currentIndex(), 0);
        EXPECT_EQ(v.guardados, 0);
        EXPECT_FALSE(v.opcion->isChecked());
        EXPECT_FALSE(v.marca->isChecked());
        teclear("5");
        guion.Olvidar();
        atajo(c.letra);
        EXPECT_TRUE(guion.Mensajes().isEmpty());
        EXPECT_TRUE(c.hecho());
        if (c.foco) {
            EXPECT_EQ(QApplication::focusWidget(), c.foco);
        }
    }
    teclear("0");
    guion.Olvidar();
    atajo(Qt::Key_C);
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(v.cancelados, 1);
}

// A failure in the status strip, wherever the window placed the strip (the
// default 22-pixel strip along the bottom, a narrow notice in the middle, one
// near the right edge): the whole text shows inside the window, past any
// timer, until the next key or click in the window; then the strip is back
// at its place and size, and ordinary notices keep their timer.
TEST_F(Convenciones, AFailureShowsWholeUntilTheNextKeyOrClick)
{
    const QString texto = QStringLiteral("Error\r\nOperación cancelada por el sistema...\r\nEl archivo de datos está "
                                         "bloqueado: otro programa lo está usando");
    auto* m = qobject_cast<QLabel*>(v->Mensaje());
    ASSERT_TRUE(m);
    v->FijarControlEstado(m); // hover hints in the strip, as in the windows without a "MiMsg"
    const QRect propia = m->geometry();
    const struct {
        const char* lugar;
        QRect rect;
        std::function<void()> gesto;
    } casos[] = {
        {"franja inferior", propia, [&] { QTest::keyClick(v->nombre, Qt::Key_Shift); }},
        {"aviso angosto en el centro", QRect(130, 130, 140, 40),
         [&] { QTest::mouseClick(v.get(), Qt::LeftButton, {}, QPoint(3, 3)); }},
        {"junto al borde derecho", QRect(330, 10, 70, 22), [&] { QTest::mouseClick(m, Qt::LeftButton); }},
        {"tecla de acceso", propia, [&] { QTest::keyClick(v->nombre, Qt::Key_G, Qt::AltModifier); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lugar);
        m->setGeometry(c.rect);
        v->MostrarMensaje(QStringLiteral("Guardando datos..."), 50); // a timer the failure stops
        v->MostrarFalla(texto);
        EXPECT_TRUE(FallaALaVista(*v, texto));
        QTest::qWait(150);
        EXPECT_TRUE(m->isVisible());
        // A hint over a control without a status control of its own leaves it alone.
        v->MostrarTextoEstado(QStringLiteral("  Guardar los datos..."));
        EXPECT_EQ(m->text(), QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        c.gesto();
        EXPECT_FALSE(m->isVisible());
        EXPECT_FALSE(v->FallaVisible());
        EXPECT_EQ(m->geometry(), c.rect);
        EXPECT_FALSE(m->wordWrap());
    }
    v->MostrarMensaje(QStringLiteral("Guardando datos..."), 50);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m->isVisible(); }, Tecleo::kPlazo));
}

TEST(NombresDeControles, ArraysAreNameUnderscoreIndex)
{
    QWidget raiz;
    auto* c = new QComboBox(&raiz);
    c->setObjectName(NombreControl("Combo1", 100));
    auto* b = new QPushButton(&raiz);
    b->setObjectName("Cmd_Guardar");
    EXPECT_EQ(Ctl<QComboBox>(&raiz, "Combo1", 100), c);
    EXPECT_EQ(Ctl<QPushButton>(&raiz, "Cmd_Guardar"), b);
    EXPECT_EQ(Ctl<QComboBox>(&raiz, "Combo1", 101), nullptr);
    EXPECT_EQ(NombreBase(c), "Combo1");
    EXPECT_EQ(IndiceControl(c), 100);
    EXPECT_EQ(NombreBase(b), "Cmd_Guardar");
    EXPECT_EQ(IndiceControl(b), -1);
}

TEST(BuscarEnLista, PrefixThenContainsWithWildcards)
{
    const QStringList p = {"ALBUERA", "BUENOS AIRES", "CORDOBA", "Entre Ríos"};
    EXPECT_EQ(BuscarEnLista(p, "bue"), 1);
    EXPECT_EQ(BuscarEnLista(p, "ALB"), 0);
    EXPECT_EQ(BuscarEnLista(p, "dob"), 2);
    EXPECT_EQ(BuscarEnLista(p, "entre rí"), 3);
    EXPECT_EQ(BuscarEnLista(p, "entre ri"), -1); // accented and plain letters differ
    EXPECT_EQ(BuscarEnLista(p, "c?rd"), 2);
    EXPECT_EQ(BuscarEnLista(p, "[ab]u"), 1); // a set of letters
    EXPECT_EQ(BuscarEnLista(p, "[bu"), -1);
    EXPECT_FALSE(PatronValido("[bu"));
}

class TamanoDiseno : public ::testing::Test {
protected:
    void TearDown() override { Ventana::FijarLineaDeComandos(""); }
};

TEST_F(TamanoDiseno, WithCommandLineTextNoLargerThanDesign)
{
    Ventana::FijarLineaDeComandos("/x");
    VentanaPrueba v;
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(v.TamanoDiseno(), QSize(400, 300));
    v.resize(600, 250);
    EXPECT_EQ(v.size(), QSize(400, 250));
    v.resize(300, 200); // smaller is allowed
    EXPECT_EQ(v.size(), QSize(300, 200));
    v.showMaximized();
    QApplication::processEvents();
    EXPECT_FALSE(v.isMaximized());
    EXPECT_EQ(v.size(), QSize(400, 300));
    v.showMinimized(); // minimised is allowed
    QApplication::processEvents();
    EXPECT_TRUE(v.isMinimized());
}

TEST_F(TamanoDiseno, WithoutCommandLineTextAnySize)
{
    VentanaPrueba v;
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.resize(600, 500);
    EXPECT_EQ(v.size(), QSize(600, 500));
    EXPECT_GT(v.nombre->width(), 400); // the layout follows the window
}

// The leave of a box whose check is put off (the focus on the window's exit
// or its "Nuevo") waits with that check: no LostFocus until the check lets
// it go, going back into the box is no entry, and a start over or a window
// that closes gives both up, so nothing runs for a refused text.
class VentanaSalidas : public Ventana {
public:
    VentanaSalidas()
    {
        auto* l = new QVBoxLayout(this);
        a = new QLineEdit(this);
        a->setObjectName("A");
        b = new QLineEdit(this);
        b->setObjectName("B");
        salir = new QPushButton("&Salir", this);
        salir->setObjectName("Salir");
        FijarSalida(salir);
        nuevo = new QPushButton("&Nuevo", this);
        nuevo->setObjectName("Nuevo");
        FijarCausaValidacion(nuevo, false);
        for (QWidget* w : std::initializer_list<QWidget*>{a, b, salir, nuevo}) l->addWidget(w);
        connect(salir, &QPushButton::clicked, this, &QDialog::reject);
        connect(nuevo, &QPushButton::clicked, this, [this] {
            OlvidarPendiente();
            sucesos << "Nuevo";
        });
    }
    QLineEdit *a, *b;
    QPushButton *salir, *nuevo;
    QStringList sucesos;

protected:
    void Control_GotFocus(QWidget* c) override { sucesos << "Got " + c->objectName(); }
    void Control_LostFocus(QWidget* c) override { sucesos << "Lost " + c->objectName(); }
    bool Control_Validate(QWidget* c) override
    {
        sucesos << "Validate " + c->objectName();
        return c != a || a->text() != "x";
    }
};

TEST(Salidas, TheLeaveOfABoxWaitsWithItsCheckAndAWindowThatGoesGivesBothUp)
{
    Dlg::Guion guion;
    struct Caso {
        const char* nombre;
        const char* texto; // typed in A
        std::function<void(VentanaSalidas&)> hacer;
        QStringList sucesos; // after A was entered
        bool visible;
    };
    const auto clic = [](QWidget* w) { Tecleo::Clic(w); };
    const Caso casos[] = {
        {"a refused box, the exit pressed and taken back, the box clicked again", "x",
         [&](VentanaSalidas& v) {
             QTest::mousePress(v.windowHandle(), Qt::LeftButton, {}, v.salir->mapTo(&v, v.salir->rect().center()));
             QTest::mouseRelease(v.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
             clic(v.a);
             clic(v.b);
         },
         {"Got Salir", "Validate Salir", "Lost Salir", "Validate A"}, true},
        {"a box its check lets go, the exit pressed and taken back, then another box", "ok",
         [&](VentanaSalidas& v) {
             QTest::mousePress(v.windowHandle(), Qt::LeftButton, {}, v.salir->mapTo(&v, v.salir->rect().center()));
             QTest::mouseRelease(v.windowHandle(), Qt::LeftButton, {}, QPoint(1, 1));
             clic(v.b);
         },
         {"Got Salir", "Validate A", "Lost A", "Validate Salir", "Lost Salir", "Got B"}, true},
        {"a refused box, the exit", "x", [&](VentanaSalidas& v) { clic(v.salir); }, {"Got Salir"}, false},
        {"a refused box, the close box", "x", [&](VentanaSalidas& v) { v.windowHandle()->close(); }, {}, false},
        {"a refused box, Nuevo, then another box", "x",
         [&](VentanaSalidas& v) {
             clic(v.nuevo);
             clic(v.b);
         },
         {"Got Nuevo", "Nuevo", "Validate Nuevo", "Lost Nuevo", "Got B"}, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        VentanaSalidas v;
        v.show();
        QApplication::setActiveWindow(&v);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        clic(v.a);
        Tecleo::Quietud();
        QTest::keyClicks(v.a, c.texto);
        v.sucesos.clear();
        c.hacer(v);
        Tecleo::Quietud();
        EXPECT_EQ(v.sucesos, c.sucesos);
        EXPECT_EQ(v.isVisible(), c.visible);
        EXPECT_TRUE(guion.Mensajes().isEmpty());
    }
}

} // namespace
