// A cell whose check refuses stays current and in editing whichever way the
// user tries to leave it, and the grid, its array and its window may go while
// a cell is being edited.
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"
#include "platform/ListaDatos.h"
#include "platform/Regional.h"
#include "platform/Ventana.h"
#include "support/CajaReal.h"
#include "support/Tecleo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QBoxLayout>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace {

class GrillaRechazo : public ::testing::Test {
protected:
    void SetUp() override
    {
        arr.ReDim(0, 9, 0, 7);
        arr.SetValue(0, 5, "01/02/2003");
        arr.SetValue(1, 5, "02/02/2003");
        g.SetArray(&arr);
        g.resize(700, 300);
        g.show();
        QApplication::setActiveWindow(&g);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        g.setFocus();
        // The check refuses "99" and empties the cell, as the windows' checks do.
        QObject::connect(&g, &Grilla::CellValidate, [this](bool& cancelar) {
            ++validaciones;
            if (g.Text() == "99") {
                g.SetText("");
                cancelar = true;
            }
        });
    }
    QLineEdit* escribirEn(int fila, int col, const QString& texto)
    {
        g.SetBookmark(fila);
        g.SetCol(col);
        g.edit(g.currentIndex());
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!e) return nullptr;
        e->selectAll();
        QTest::keyClicks(e, texto);
        return e;
    }
    XArrayDB arr;
    Grilla g;
    int validaciones = 0;
};

TEST_F(GrillaRechazo, ARefusedCellStaysCurrentAndEditingHoweverItIsLeft)
{
    struct Salida {
        const char* nombre;
        std::function<void(Grilla&)> salir;
    };
    const auto tecla = [](Qt::Key k) { return [k](Grilla&) { QTest::keyClick(QApplication::focusWidget(), k); }; };
    const std::vector<Salida> salidas = {
        {"Tab", tecla(Qt::Key_Tab)},
        {"Enter", tecla(Qt::Key_Return)},
        {"Down", tecla(Qt::Key_Down)},
        {"Up", tecla(Qt::Key_Up)},
        {"PageDown", tecla(Qt::Key_PageDown)},
        {"click",
         [](Grilla& g) {
             const QRect r = g.visualRect(g.model()->index(3, 2));
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
         }},
    };
    for (const Salida& s : salidas) {
        SCOPED_TRACE(s.nombre);
        validaciones = 0;
        ASSERT_TRUE(escribirEn(1, 5, "99"));
        s.salir(g);
        QApplication::processEvents();
        EXPECT_EQ(validaciones, 1);
        EXPECT_TRUE(g.Editando());
        EXPECT_EQ(g.Bookmark(), 1);
        EXPECT_EQ(g.Col(), 5);
        EXPECT_EQ(arr.Value(1, 5).toString(), "02/02/2003");
        EXPECT_EQ(g.Text(), "");
        // Leaving it again with something it accepts moves on.
        QTest::keyClicks(QApplication::focusWidget(), "03/03/2003");
        s.salir(g);
        QApplication::processEvents();
        EXPECT_EQ(validaciones, 2);
        EXPECT_EQ(arr.Value(1, 5).toString(), "03/03/2003");
        arr.SetValue(1, 5, "02/02/2003");
        if (g.Editando()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        g.Refresh();
    }
}

// The check's message is a real box, closed by Enter: it is shown once
// whatever leaves the cell, and the editor under it survives it. A box shown
// from the key handler itself (the annual return's date completion) too.
TEST_F(GrillaRechazo, ARealMessageBoxIsShownOnceAndLeavesTheEditorAlive)
{
    Dlg::Guion guion;
    CajasReales(guion);
    QObject::connect(&g, &Grilla::CellValidate, [this](bool& cancelar) {
        if (g.Text() == "77") {
            Dlg::MsgBox("El formato para la fecha es: 01/01/2003");
            g.SetText("");
            cancelar = true;
        }
    });
    QObject::connect(&g, &Grilla::KeyPress, [this](int& k) {
        if (k == 13 && g.Text() == "55") {
            Dlg::MsgBox("El formato para la fecha es: 01/01/2003");
            g.SetText("");
            k = 0;
        }
    });
    const auto tecla = [](Qt::Key k) { return [k](Grilla&) { QTest::keyClick(QApplication::focusWidget(), k); }; };
    const std::vector<std::pair<const char*, std::function<void(Grilla&)>>> salidas = {
        {"Tab", tecla(Qt::Key_Tab)},
        {"Enter", tecla(Qt::Key_Return)},
        {"Down", tecla(Qt::Key_Down)},
        {"click", [](Grilla& g) {
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(4, 2)).center());
         }}};
    for (const auto& [nombre, salir] : salidas) {
        for (const char* malo : {"77", "55"}) {
            if (std::string(malo) == "55" && std::string(nombre) != "Enter") continue; // a box from Enter's key
            SCOPED_TRACE(std::string(nombre) + " " + malo);
            guion.Olvidar();
            QLineEdit* e = escribirEn(1, 5, malo);
            ASSERT_TRUE(e);
            QPointer<QLineEdit> vivo(e);
            salir(g);
            QApplication::processEvents();
            Tecleo::Quietud();
            EXPECT_EQ(guion.Mensajes().size(), 1);
            EXPECT_TRUE(g.isVisible());
            EXPECT_EQ(arr.Value(1, 5).toString(), "02/02/2003");
            EXPECT_TRUE(vivo);
            EXPECT_TRUE(g.Editando());
            EXPECT_EQ(g.Bookmark(), 1);
            // Closing the box gives the focus back to the editor.
            EXPECT_EQ(QApplication::focusWidget(), vivo.data());
            if (g.Editando() && vivo) QTest::keyClick(vivo, Qt::Key_Escape);
            arr.SetValue(1, 5, "02/02/2003");
            g.Refresh();
        }
    }
}

// A click on a button of the same window while the cell's check refuses:
// one message, the cell stays in editing, and the button does nothing, its
// release let go over the button or elsewhere. Accepted, the next click on
// the button, however soon, goes through.
TEST(GrillaBoton, ARefusedCellKeepsTheClickOfAButtonBesideIt)
{
    for (const bool sobreElBoton : {true, false}) {
        SCOPED_TRACE(sobreElBoton ? "let go over the button" : "let go elsewhere");
        Dlg::Guion guion;
        CajasReales(guion);
        QWidget ventana;
        XArrayDB arr(0, 3, 0, 3);
        auto* g = new Grilla(&ventana);
        g->SetArray(&arr);
        g->setGeometry(0, 0, 400, 200);
        auto* boton = new QPushButton(QStringLiteral("&Guardar"), &ventana);
        boton->setGeometry(0, 210, 100, 30);
        int clics = 0;
        QObject::connect(boton, &QPushButton::clicked, [&] { ++clics; });
        QObject::connect(g, &Grilla::CellValidate, [g](bool& cancelar) {
            if (g->Text() == "99") {
                Dlg::MsgBox("El formato para la fecha es: 01/01/2003");
                cancelar = true;
            }
        });
        ventana.resize(420, 260);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        g->setFocus();
        g->SetBookmark(1);
        g->SetCol(1);
        QTest::keyClick(g, '9'); // opens the editor
        QTest::keyClick(QApplication::focusWidget(), '9');
        ASSERT_TRUE(g->Editando());
        ASSERT_EQ(g->Text(), "99");
        QTest::mousePress(boton, Qt::LeftButton);
        QTest::mouseRelease(sobreElBoton ? static_cast<QWidget*>(boton) : &ventana, Qt::LeftButton);
        Tecleo::Quietud();
        EXPECT_EQ(guion.Mensajes().size(), 1);
        EXPECT_EQ(clics, 0);
        EXPECT_FALSE(boton->isDown());
        EXPECT_TRUE(g->Editando());
        EXPECT_EQ(arr.Value(1, 1).toString(), "");
        // Accepted, the same click goes through and the value is in the array.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_EQ(clics, 1);
        EXPECT_FALSE(g->Editando());
        EXPECT_EQ(arr.Value(1, 1).toString(), "7");
    }
}

// A window that notes every control it counts as entered.
class VentanaAnotada : public Ventana {
public:
    QStringList entradas;

protected:
    void Control_GotFocus(QWidget* control) override
    {
        Ventana::Control_GotFocus(control);
        entradas << QString::fromLatin1(control->metaObject()->className());
    }
};

// Every kind of control a window has beside a grid, clicked (or right
// clicked) while the cell being typed holds a text the grid refuses ("1.2"
// in an amount), or while a box beside it holds one its check refuses: the
// message once, and nothing the click would do is done: no row of a list or
// of another grid chosen, no page turned, no option or check turned, no list
// dropped, no menu opened, no button pressed, and the window never counts the
// clicked control as entered. The refused cell or box keeps the text and the
// focus. Given back, the same click does its work: nothing is left waiting to
// swallow it.
TEST(GrillaClics, ARefusedCellStopsEveryKindOfClickInItsWindow)
{
    Regional::Alcance perfil{Regional::Perfil{}}; // the point groups in threes: "1.2" is no figure
    Dlg::Guion guion;
    CajasReales(guion);
    VentanaAnotada v;
    auto* l = new QGridLayout(&v);
    auto* paginas = new QTabWidget(&v);
    XArrayDB arr(0, 3, 0, 1);
    arr.SetValue(0, 1, 300);
    auto* g = new Grilla;
    g->SetArray(&arr);
    g->Columna(1).Caption = QStringLiteral("Base");
    g->Columna(1).Importe = true;
    g->AplicarColumnas();
    // Beside the grid, a box whose check refuses "99", as a date box does.
    auto* hoja = new QWidget;
    auto* fecha = new QLineEdit(hoja);
    auto* lh = new QVBoxLayout(hoja);
    lh->addWidget(g);
    lh->addWidget(fecha);
    const QString avisoFecha = QStringLiteral("La fecha ingresada no es válida...");
    v.AlValidar(fecha, [&] {
        if (fecha->text() != QLatin1String("99")) return true;
        Dlg::MsgBox(avisoFecha);
        return false;
    });
    paginas->addTab(hoja, QStringLiteral("Grilla"));
    paginas->addTab(new QWidget, QStringLiteral("Otra"));
    l->addWidget(paginas, 0, 0, 4, 1);
    auto* lista = new ListaDatos(&v);
    lista->addItems({QStringLiteral("Período 2002 Original"), QStringLiteral("Período 2003 Original")});
    l->addWidget(lista, 0, 1);
    XArrayDB filas(0, 3, 0, 0);
    auto* otra = new Grilla(&v);
    otra->SetArray(&filas);
    otra->SetReadOnly(true);
    l->addWidget(otra, 1, 1);
    auto* opcion = new QRadioButton(QStringLiteral("Rectificativa"), &v);
    auto* casilla = new QCheckBox(QStringLiteral("Impreso"), &v);
    auto* combo = new QComboBox(&v);
    combo->addItems({QStringLiteral("ENERO"), QStringLiteral("FEBRERO")});
    auto* editable = new QComboBox(&v);
    editable->setEditable(true);
    editable->addItems({QStringLiteral("CAPITAL"), QStringLiteral("VALDORA")});
    auto* caja = new QLineEdit(&v);
    auto* boton = new QPushButton(QStringLiteral("&Guardar"), &v);
    auto* fila = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{opcion, casilla, combo, editable, caja, boton})
        fila->addWidget(w);
    l->addLayout(fila, 4, 0, 1, 2);
    v.resize(900, 500);

    QStringList hechos; // what the clicks did
    QObject::connect(lista, &ListaDatos::Elegido, [&] { hechos << "lista"; });
    QObject::connect(otra, &Grilla::RowChanged, [&] { hechos << "otra grilla"; });
    QObject::connect(paginas, &QTabWidget::currentChanged, [&] { hechos << "página"; });
    QObject::connect(opcion, &QRadioButton::toggled, [&] { hechos << "opción"; });
    QObject::connect(casilla, &QCheckBox::toggled, [&] { hechos << "casilla"; });
    for (QComboBox* c : {combo, editable})
        QObject::connect(c, &QComboBox::currentIndexChanged, [&] { hechos << "combo"; });
    QObject::connect(boton, &QPushButton::clicked, [&] { hechos << "botón"; });
    // A menu or a combo box's own list, a popup of its own loop: noted and closed.
    QTimer popups;
    QObject::connect(&popups, &QTimer::timeout, [&] {
        if (QWidget* p = QApplication::activePopupWidget()) {
            hechos << "menú";
            p->close();
        }
        if (v.ListaDesplegada() && !hechos.contains(QLatin1String("lista desplegada"))) hechos << "lista desplegada";
    });
    popups.start(5);

    v.show();
    QApplication::setActiveWindow(&v);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));

    const auto clic = [](QWidget* w, QPoint p = QPoint(-1, -1)) { return [w, p] { Tecleo::Clic(w, p); }; };
    const auto derecho = [&v](QWidget* w) {
        return [&v, w] { QTest::mouseClick(v.windowHandle(), Qt::RightButton, {}, w->mapTo(&v, w->rect().center())); };
    };
    const auto hecho = [&hechos](const char* que) {
        return [&hechos, que] { return hechos.contains(QString::fromUtf8(que)); };
    };
    const struct {
        const char* nombre;
        std::function<void()> hacer;
        std::function<bool()> hizo; // what the same click does with the cell given back
    } clics[] = {
        {"lista", [&] { Tecleo::Elegir(lista, 1); }, hecho("lista")},
        {"otra grilla", clic(otra->viewport(), otra->visualRect(otra->model()->index(2, 0)).center()),
         hecho("otra grilla")},
        {"pestaña", clic(paginas->tabBar(), paginas->tabBar()->tabRect(1).center()), hecho("página")},
        {"opción", clic(opcion), hecho("opción")},
        {"casilla", clic(casilla), hecho("casilla")},
        {"combo", clic(combo), [&] { return hechos.contains(QStringLiteral("menú")) || combo->view()->isVisible(); }},
        {"combo que se escribe", clic(editable), [&] { return v.ListaDesplegada(); }},
        {"clic derecho en una caja", derecho(caja), hecho("menú")},
        {"botón", clic(boton), hecho("botón")},
    };
    // What refuses: the grid's cell, or a box beside it (the window's own check).
    const struct {
        const char* nombre;
        std::function<void()> teclear;
        QString aviso;
        std::function<bool()> sigue; // the refused control keeps the focus and the text
        std::function<void()> devolver;
    } rechazos[] = {
        {"celda",
         [&] {
             g->setFocus();
             g->SetBookmark(0);
             g->SetCol(1);
             Tecleo::Quietud();
             for (char ch : {'1', '.', '2'}) QTest::keyClick(QApplication::focusWidget(), ch);
         },
         Grilla::AvisoNoCifra(QStringLiteral("1.2"), QStringLiteral("Base")),
         [&] {
             QWidget* foco = QApplication::focusWidget();
             return g->Editando() && g->Text() == QLatin1String("1.2") && arr.Value(0, 1).toInt() == 300 && foco &&
                 g->isAncestorOf(foco);
         },
         [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
        {"caja",
         [&] {
             fecha->setFocus();
             Tecleo::Quietud();
             QTest::keyClicks(fecha, QStringLiteral("99"));
         },
         avisoFecha, [&] { return QApplication::focusWidget() == fecha && fecha->text() == QLatin1String("99"); },
         [&] { fecha->clear(); }},
    };
    for (const auto& r : rechazos)
        for (const auto& c : clics) {
            SCOPED_TRACE(std::string(r.nombre) + ", " + c.nombre);
            QApplication::setActiveWindow(&v); // after a popup the last click opened
            ASSERT_TRUE(QTest::qWaitFor([&v] { return QApplication::activeWindow() == &v; }, Tecleo::kPlazo));
            paginas->setCurrentIndex(0);
            hechos.clear();
            r.teclear();
            ASSERT_TRUE(r.sigue());
            guion.Olvidar();
            v.entradas.clear();
            c.hacer();
            Tecleo::Quietud();
            EXPECT_EQ(guion.Mensajes(), QStringList{r.aviso});
            EXPECT_TRUE(hechos.isEmpty()) << hechos.join(QLatin1Char(',')).toStdString();
            EXPECT_TRUE(v.entradas.isEmpty()) << v.entradas.join(QLatin1Char(',')).toStdString();
            EXPECT_FALSE(Ventana::Procesando());
            EXPECT_EQ(paginas->currentIndex(), 0);
            EXPECT_EQ(lista->currentRow(), -1);
            EXPECT_FALSE(opcion->isChecked());
            EXPECT_FALSE(casilla->isChecked());
            EXPECT_EQ(editable->currentText(), QStringLiteral("CAPITAL"));
            EXPECT_TRUE(r.sigue());
            // Given back, the same click does its work.
            r.devolver();
            guion.Olvidar();
            c.hacer();
            EXPECT_TRUE(QTest::qWaitFor(c.hizo, Tecleo::kPlazo)) << hechos.join(QLatin1Char(',')).toStdString();
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            combo->hidePopup();
            Tecleo::Quietud();
            // As it was for the next click.
            const QSignalBlocker b1(opcion), b2(casilla), b3(lista), b4(editable), b5(paginas), b6(otra);
            otra->SetBookmark(0);
            opcion->setChecked(false);
            casilla->setChecked(false);
            lista->setCurrentRow(-1);
            editable->setCurrentIndex(0);
        }
}

TEST(GrillaVida, TheGridMayGoWhileACellIsEdited)
{
    XArrayDB arr(0, 3, 0, 3);
    auto g = std::make_unique<Grilla>();
    g->SetArray(&arr);
    g->show();
    QApplication::setActiveWindow(g.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    g->SetBookmark(1);
    g->SetCol(1);
    g->edit(g->currentIndex());
    ASSERT_TRUE(g->Editando());
    g.reset(); // the editor goes with it; nothing of the grid is touched afterwards
    QApplication::processEvents();
    SUCCEED();
}

// The array a grid shows is read through the grid while it is there: one
// given new cells by assignment (as a window puts in what it loaded) is still
// shown; a copy of it is another array; gone, it is shown no more.
TEST(GrillaVida, AnArrayIsShownWhileItIsThereAndReadNoMoreOnceGone)
{
    Grilla g;
    g.show();
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    {
        auto a = std::make_unique<XArrayDB>(0, 3, 0, 3);
        g.SetArray(a.get());
        XArrayDB leida(0, 3, 0, 3);
        leida.SetValue(1, 1, QStringLiteral("LEIDA"));
        *a = leida;
        {
            XArrayDB copia = *a;
        }
        g.ReBind();
        EXPECT_EQ(g.Array(), a.get());
        EXPECT_EQ(g.TextoCelda(1, 1), QStringLiteral("LEIDA"));
        // A cell being typed into as the array goes.
        g.SetBookmark(1);
        g.SetCol(1);
        g.edit(g.currentIndex());
        ASSERT_TRUE(g.Editando());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        a.reset();
    }
    EXPECT_EQ(g.Array(), nullptr);
    EXPECT_EQ(g.TextoCelda(1, 1), QString());
    EXPECT_EQ(g.Bookmark(), -1);
    EXPECT_FALSE(g.ValorAlAbrir().isValid());
    // The edit ends, writing nowhere.
    EXPECT_TRUE(g.TerminarEdicion());
    EXPECT_FALSE(g.Editando());
    g.hide();
    g.show();
    QApplication::processEvents();
}

// A database file of two taxpayers, open through `db`.
void AbrirBasePrueba(AccesoDatos& db, const QTemporaryDir& dir)
{
    const QString archivo = dir.filePath(QStringLiteral("prueba.mdb"));
    sqlite3* crudo = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &crudo, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    AccesoDatos::Llavear(crudo, AccesoDatos::ConexionPara(archivo));
    ASSERT_EQ(sqlite3_exec(crudo,
                           "CREATE TABLE CMD (CMD_ID INTEGER, CMD_Nick TEXT); INSERT INTO CMD VALUES (1, 'ANA'); "
                           "INSERT INTO CMD VALUES (2, 'JUAN')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(crudo);
    db.Conexion = AccesoDatos::ConexionPara(archivo);
    db.Activo = true;
    db.Abrir(QString(), 20);
    ASSERT_EQ(db.Estado(), QStringLiteral("Abierta")) << db.UltimoError().toStdString();
}

// A bound grid whose recordset goes first keeps the rows it read and moves
// nothing that is gone.
TEST(GrillaVida, ARecordsetThatGoesFirstIsFollowedNoMore)
{
    QTemporaryDir dir;
    AccesoDatos db;
    ASSERT_NO_FATAL_FAILURE(AbrirBasePrueba(db, dir));
    GrillaEnlazada g;
    g.show();
    {
        Recordset rs;
        ASSERT_EQ(db.AbrirConsulta(QStringLiteral("SELECT CMD_Nick FROM CMD ORDER BY CMD_ID"), rs), 1);
        g.SetDataSource(&rs);
        EXPECT_EQ(g.DataSource(), &rs);
    }
    EXPECT_EQ(g.DataSource(), nullptr);
    g.SetBookmark(1);
    EXPECT_EQ(g.TextoCelda(1, 0), QStringLiteral("JUAN"));
    g.hide();
    QApplication::processEvents();
}

// A window's members (its arrays, its recordsets, what its handlers read) go
// before its controls, which Qt still hides, lays out and deletes after them
// (a cell's editor is laid out again over its cell, read from the grid). The
// window destroyed while shown, with a cell being typed or a refused one, in
// a grid over an array of its own or over one a page of it holds (as an
// import panel holds its sample), beside a bound grid: no handler of the
// window runs once its own part is gone, and nothing gone is read.
TEST(GrillaVida, AWindowDestroyedWhileShownRunsNoHandlerOfItsOwnPartGone)
{
    struct Conteo {
        bool ida = false; // the window's own part is gone
        int despues = 0; // handlers run after that
    };
    struct PaginaConArray : QWidget {
        XArrayDB arr{0, 9, 0, 3};
    };
    class ConGrilla : public Ventana {
    public:
        ConGrilla(Conteo* c, AccesoDatos& db) : c_(c)
        {
            auto* raiz = new QVBoxLayout(this);
            auto* paginas = new QTabWidget(this);
            raiz->addWidget(paginas);
            paginas->addTab(new QLineEdit, QStringLiteral("Primera"));
            auto* pagina = new PaginaConArray;
            auto* l = new QVBoxLayout(pagina);
            arr.ReDim(0, 9, 0, 3);
            auto contar = [c] {
                if (c->ida) ++c->despues;
            };
            for (auto [g, a] : {std::pair{&propia, &arr}, std::pair{&dePagina, &pagina->arr}}) {
                *g = new Grilla(pagina);
                l->addWidget(*g);
                (*g)->SetArray(a);
                // An amount shown through the window's format handler.
                (*g)->Columna(2).Importe = true;
                (*g)->Columna(2).NumberFormat = QStringLiteral("FormatText Event");
                (*g)->SetColumnFooters(true);
                connect(*g, &Grilla::FormatText, this, [contar](int, QString&, int) { contar(); });
                connect(*g, &Grilla::CellValidate, this, [contar](bool&) { contar(); });
                connect(*g, &Grilla::CellMoved, this, contar);
                connect(*g, &Grilla::RowChanged, this, contar);
            }
            enlazada = new GrillaEnlazada(pagina);
            l->addWidget(enlazada);
            paginas->addTab(pagina, QStringLiteral("Grilla"));
            paginas->setCurrentIndex(1);
            db.AbrirConsulta(QStringLiteral("SELECT CMD_Nick, CMD_ID FROM CMD ORDER BY CMD_ID"), rs);
            enlazada->SetDataSource(&rs);
            enlazada->Columna(1).NumberFormat = QStringLiteral("FormatText Event");
            enlazada->SetColumnFooters(true);
            connect(enlazada, &GrillaEnlazada::FormatText, this, [contar](int, QString&, int) { contar(); });
            connect(enlazada, &GrillaEnlazada::RowChanged, this, contar);
            connect(paginas, &QTabWidget::currentChanged, this, contar);
            resize(500, 400);
        }
        ~ConGrilla() override { c_->ida = true; }
        XArrayDB arr;
        Recordset rs;
        Grilla* propia = nullptr; // over the window's array
        Grilla* dePagina = nullptr; // over its page's
        GrillaEnlazada* enlazada = nullptr;

    private:
        Conteo* c_;
    };
    QTemporaryDir dir;
    AccesoDatos db;
    ASSERT_NO_FATAL_FAILURE(AbrirBasePrueba(db, dir));
    Dlg::Guion guion;
    for (const bool dePagina : {false, true})
        for (const bool rechazada : {false, true}) {
            SCOPED_TRACE(std::string(dePagina ? "the page's array, " : "the window's array, ") +
                         (rechazada ? "refused cell" : "cell being typed"));
            Conteo c;
            auto w = std::make_unique<ConGrilla>(&c, db);
            w->show();
            QApplication::setActiveWindow(w.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
            Grilla& g = dePagina ? *w->dePagina : *w->propia;
            g.setFocus();
            g.SetBookmark(1);
            g.SetCol(2);
            g.edit(g.currentIndex());
            auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_TRUE(e);
            QTest::keyClicks(e, rechazada ? QStringLiteral("1.2") : QStringLiteral("12"));
            if (rechazada) {
                QTest::keyClick(e, Qt::Key_Return);
                ASSERT_EQ(guion.Mensajes().size(), 1);
            }
            ASSERT_TRUE(g.Editando());
            guion.Olvidar();
            w.reset();
            QApplication::processEvents();
            EXPECT_TRUE(c.ida);
            EXPECT_EQ(c.despues, 0);
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        }
}

} // namespace
