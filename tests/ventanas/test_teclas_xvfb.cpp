// The program's windows on a real X server (with a window manager or
// without), driven by xdotool as a person drives them: a click refused by a
// box's check, whose release goes on while the real message box shows, and
// then one ordinary click once the box is corrected presses the button; after
// a real message box the keyboard is the window's again, and its keys pass
// the box's filters.
#include "annual/Frm_CP02.h"
#include "monthly/Frm_Registraciones.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Ventana.h"
#include "registration/Frm_CP01.h"
#include "shell/Frm_Principal.h"
#include "shell/Inicia.h"
#include "shell/Modulos.h"
#include "helper_ventanas.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>
#include <xcb/xcb.h>
#include <memory>

namespace {

// The double clicks a control receives.
class DoblesClics : public QObject {
public:
    explicit DoblesClics(QWidget* control) { control->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() == QEvent::MouseButtonDblClick) ++n;
        return false;
    }
    int n = 0;
};

class TeclasX : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
    }
    static void paginaDe(QWidget* w)
    {
        for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
            auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget());
            if (auto* tabs = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr) {
                // A page the window shows once its data is in (CP02's, once a period is).
                tabs->setTabVisible(tabs->indexOf(p), true);
                tabs->setCurrentWidget(p);
            }
        }
        QApplication::processEvents();
    }
    // The withholdings' register of the stored return, shown.
    std::unique_ptr<Frm_Registraciones> Registros()
    {
        auto v = std::make_unique<Frm_Registraciones>(EntradaRegistros{
            QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid), QStringLiteral("10"),
            QStringLiteral("2004")});
        v->show();
        return v;
    }
    QLineEdit monto;
    QLabel cantidad;
};

// A click on a button refused by the box being left (a real box, answered
// by Enter with the mouse button still held, or once it is let go), the box
// corrected, one click: the button is pressed, once. Also when that click
// follows the refused one soon enough to be a double click, which reaches
// the button without its press. (The monthly return's print button is tried
// with its own data, tests/monthly.)
TEST_F(TeclasX, AClickAfterARefusedClickCounts)
{
    const QString nombre = QStringLiteral("  PEREZ JUAN");
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<Ventana>()> fabrica;
        QString caja, boton;
        const char* mal;
        const char* bien;
    };
    const std::vector<Caso> casos = {
        {"CP01",
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 1, QStringLiteral("1 - Inscripción")});
         },
         "Fecha_1", "Cmd_Imprimir", "31022004", "28/02/2004"},
        {"CP02",
         [&] {
             return std::make_unique<Frm_CP02>(
                 EntradaCP02{QString::number(cmd), nombre, QString::number(cp01)});
         },
         // ("Nuevo" starts over whatever the date holds: test_salidas.)
         "Fecha_10", "Cmd_Guardar", "3102", "28/02/2004"},
    };
    struct Forma {
        const char* como;
        bool sostenida; // the box answered while the refused click's button is still held
        bool doble;     // the corrected click within the double-click time of the refused one
    };
    const Forma formas[] = {
        {"held through the box, a later click", true, false},
        {"held through the box, at once again", true, true},
        {"let go before the box's Enter, a later click", false, false},
        {"let go before the box's Enter, at once again", false, true},
    };
    EventosX::DobleClic doble;
    for (const Caso& c : casos) {
        for (const Forma& f : formas) {
            SCOPED_TRACE(std::string(c.ventana) + ", " + f.como);
            doble.Doble(false);
            Dlg::Guion guion;
            guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
            std::unique_ptr<Ventana> v = c.fabrica();
            v->show();
            ASSERT_TRUE(EventosX::Activa(v.get(), 30000));
            auto* caja = v->findChild<QLineEdit*>(c.caja);
            auto* boton = v->findChild<QPushButton*>(c.boton);
            ASSERT_TRUE(caja && boton);
            if (auto* periodo = v->findChild<QLineEdit*>(QStringLiteral("Entero_0"));
                periodo && QLatin1String(c.ventana) == QLatin1String("CP02"))
                periodo->setText(QStringLiteral("2003"));
            paginaDe(caja);
            paginaDe(boton);
            ASSERT_TRUE(caja->isVisible() && boton->isVisible() && boton->isEnabled());
            // The button's click is what counts here, not what it prints.
            QObject::disconnect(boton, &QAbstractButton::clicked, nullptr, nullptr);
            int pulsado = 0;
            QObject::connect(boton, &QAbstractButton::clicked, boton, [&pulsado] { ++pulsado; });
            DoblesClics dobles(boton);

            ASSERT_TRUE(EventosX::Enfocar(caja));
            caja->setText(QString::fromLatin1(c.mal));
            ASSERT_TRUE(EventosX::ClicConCaja(boton, f.sostenida));
            ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == caja; }));
            EXPECT_EQ(guion.Preguntas().size(), 1);
            EXPECT_EQ(pulsado, 0);

            // Corrected as a person does: the box's text typed again.
            caja->selectAll();
            ASSERT_TRUE(EventosX::Escribir(QString::fromLatin1(c.bien)));
            guion.Olvidar();
            doble.Doble(f.doble);
            ASSERT_TRUE(EventosX::ClicSostenido(boton));
            EXPECT_TRUE(EventosX::Esperar([&] { return pulsado == 1; }, 5000)) << caja->text().toStdString();
            EXPECT_FALSE(boton->isDown());
            EXPECT_EQ(dobles.n, f.doble ? 1 : 0);
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
            v->hide();
        }
    }
}

// The registers' date after a real message box: the keyboard is the
// window's again (no window manager gives it back), its keys pass the date's
// filter, Alt with a key no control takes types nothing, and the window's
// access keys act. Keys X hands the window while Qt counts no window active
// still pass the box's filter.
TEST_F(TeclasX, AfterABoxTheKeysAreTheWindowsAndPassTheBoxsFilters)
{
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    const std::unique_ptr<Frm_Registraciones> v = Registros();
    ASSERT_TRUE(EventosX::Activa(v.get(), 30000));
    ASSERT_TRUE(EventosX::Enfocar(v->Fecha));
    const int cajas = EventosX::Cajas();
    EventosX::ResponderCaja();
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("99/99/9999")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > cajas && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(guion.Preguntas().size(), 1);
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::activeWindow() == v.get(); }));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == v->Fecha; }));

    v->Fecha->clear();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+x")}));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("x1")));
    EXPECT_EQ(v->Fecha->text(), QStringLiteral("1"));

    // Qt counting no window active while X still hands the keys to this one.
    QApplication::setActiveWindow(nullptr);
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("x2")));
    EXPECT_EQ(v->Fecha->text(), QStringLiteral("12"));

    QApplication::setActiveWindow(v.get());
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == v->Fecha; }));
    v->Fecha->setText(QStringLiteral("01/10/2004"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+s")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return !v->isVisible(); }));
}

// A modal window closing, and a window shown after the one that had the
// keyboard closed: without a window manager nothing gives the keyboard on;
// the window under the modal one, and the new window, take it.
TEST_F(TeclasX, TheKeyboardGoesToTheWindowUnderAClosingModalAndToANewWindow)
{
    const std::unique_ptr<Frm_Registraciones> v = Registros();
    ASSERT_TRUE(EventosX::Activa(v.get(), 30000));
    ASSERT_TRUE(EventosX::Enfocar(v->Concepto));

    // A modal window over it, closed by Enter on its focused button.
    Ventana modal(v.get());
    modal.setWindowFlag(Qt::Dialog);
    auto* cerrar = new QPushButton(QStringLiteral("Cerrar"), &modal);
    QObject::connect(cerrar, &QPushButton::clicked, &modal, &QDialog::accept);
    modal.resize(200, 80);
    // Once it has the keyboard, Enter on its button, while its own loop runs.
    EventosX::ResponderVentana(&modal, cerrar, {QStringLiteral("Return")}, 15000);
    EXPECT_EQ(modal.exec(), int(QDialog::Accepted));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::activeWindow() == v.get(); }));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("abc")));
    EXPECT_EQ(v->Concepto->text(), QStringLiteral("abc"));

    // The window closes; another one opens a moment later and takes the keyboard.
    QWidget nueva;
    auto* caja = new QLineEdit(&nueva);
    nueva.resize(200, 60);
    QTimer::singleShot(0, &nueva, [&] { nueva.show(); });
    v->hide();
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::activeWindow() == &nueva; }));
    caja->setFocus();
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("xyz")));
    EXPECT_EQ(caja->text(), QStringLiteral("xyz"));
}

} // namespace

namespace {

// The dead acute put on a key of the X server's keyboard map that has none,
// while this lives. Without it xdotool binds a spare key for each press and
// unbinds it after, and the map changing between the accent and its vowel
// can end the composition (the vowel then comes bare).
class AcentoEnElTeclado {
public:
    AcentoEnElTeclado()
    {
        auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        c_ = x11 ? x11->connection() : nullptr;
        if (!c_) return;
        const xcb_setup_t* s = xcb_get_setup(c_);
        const int n = s->max_keycode - s->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r =
            xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, s->min_keycode, n), nullptr);
        if (!r) return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        ancho_ = r->keysyms_per_keycode;
        for (int k = n - 1; k >= 0 && !tecla_; --k) {
            bool vacia = true;
            for (int j = 0; j < ancho_; ++j) vacia = vacia && syms[k * ancho_ + j] == 0;
            if (vacia) tecla_ = xcb_keycode_t(s->min_keycode + k);
        }
        std::free(r);
        if (!tecla_) return;
        std::vector<xcb_keysym_t> nuevas(size_t(ancho_), 0);
        nuevas[0] = nuevas[1] = 0xfe51; // dead_acute
        xcb_change_keyboard_mapping(c_, 1, tecla_, uint8_t(ancho_), nuevas.data());
        xcb_flush(c_);
    }
    ~AcentoEnElTeclado()
    {
        if (!tecla_) return;
        std::vector<xcb_keysym_t> vacias(size_t(ancho_), 0);
        xcb_change_keyboard_mapping(c_, 1, tecla_, uint8_t(ancho_), vacias.data());
        xcb_flush(c_);
    }
    bool Puesto() const { return tecla_ != 0; }

private:
    xcb_connection_t* c_ = nullptr;
    xcb_keycode_t tecla_ = 0;
    int ancho_ = 0;
};

// A letter composed with a dead key (the accent, then the vowel, as Spanish
// keyboards type accents) comes through the input method, not as a key: it
// takes the window's key path all the same, to its capital in a data window.
TEST_F(TeclasX, AnAccentTypedWithADeadKeyTakesTheWindowsKeyPath)
{
    Frm_CP01 v(EntradaCP01{cmd, QStringLiteral("  PEREZ JUAN"), QString(), 1, QStringLiteral("1 - Inscripción")});
    v.show();
    ASSERT_TRUE(EventosX::Activa(&v));
    auto* calle = v.findChild<QLineEdit*>(QStringLiteral("Text1_35"));
    ASSERT_TRUE(calle);
    paginaDe(calle);
    calle->clear();
    calle->setFocus();
    ASSERT_TRUE(EventosX::Esperar([&] { return calle->hasFocus(); }));
    const AcentoEnElTeclado acento;
    ASSERT_TRUE(acento.Puesto());
    // A key typed after the change of the map reaches the window after it
    // (the X server keeps their order): the accent is in Qt's map by then.
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("r")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return calle->text() == QStringLiteral("R"); }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("dead_acute"), QStringLiteral("i"),
                                  QStringLiteral("o"), QStringLiteral("dead_acute"), QStringLiteral("e")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return calle->text() == QStringLiteral("RÍOÉ"); }))
        << calle->text().toStdString();
}

} // namespace
