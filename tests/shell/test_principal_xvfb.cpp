// The main window on a real X server (bare and under a window manager), driven
// through xdotool as a person drives it, and where it puts the focus: after a
// module window closes, on "Salir" (the window's activation); after a button
// that opened no window (a refusal, the help), back on that button, so the
// user's next Enter presses it again; after the splash, on "Salir". Each wait
// ends once the platform's events of the change have all come in, so that a
// late one moving the focus is caught.
#include "shell/Frm_Principal.h"

#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Ventana.h"
#include "shell/AyudaShell.h"
#include "shell/Inicia.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

enum class Mano { Teclado, Raton };

const char* nombre(Mano m) { return m == Mano::Teclado ? "keys" : "mouse"; }

// Once `ventana` is shown and has the keyboard, `accion` runs; still waiting
// after the deadline, the window is rejected, so that the test fails instead
// of waiting for ever.
void CuandoActiva(QDialog* ventana, std::function<void()> accion)
{
    QPointer<QDialog> v(ventana);
    auto* reloj = new QTimer(qApp);
    reloj->setInterval(20);
    auto desde = std::make_shared<QElapsedTimer>();
    desde->start();
    QObject::connect(reloj, &QTimer::timeout, reloj, [=] {
        if (v && !(v->isVisible() && QApplication::activeWindow() == v) && desde->elapsed() < EventosX::kEspera) return;
        reloj->stop();
        reloj->deleteLater();
        if (!v) return;
        if (v->isVisible() && QApplication::activeWindow() == v)
            accion();
        else
            v->reject();
    });
    reloj->start();
}

// A module window in place of the real one: a box and its "&Salir", which
// closes it, pressed by its access key or clicked.
class Sustituto : public Ventana {
public:
    Sustituto(QWidget* dueno, const QString& nombre) : Ventana(dueno)
    {
        setObjectName(nombre);
        setWindowFlag(Qt::Dialog);
        caja = new QLineEdit(this);
        caja->move(10, 10);
        salir = new QPushButton(QStringLiteral("&Salir"), this);
        salir->move(10, 50);
        QObject::connect(salir, &QPushButton::clicked, this, &QDialog::accept);
        resize(260, 110);
    }
    // Shown modally; closed by `mano` once it has the keyboard.
    int Abrir(Mano mano)
    {
        Cerrar(mano);
        return exec();
    }
    void Cerrar(Mano mano)
    {
        CuandoActiva(this, [this, mano] {
            if (mano == Mano::Teclado) {
                caja->setFocus();
                EventosX::Teclas({QStringLiteral("alt+s")});
            } else {
                EventosX::Clic(salir);
            }
        });
    }
    QLineEdit* caja;
    QPushButton* salir;
};

class PrincipalX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        AccesoDatos& d = base->Datos();
        // An agent with its registration filing complete: every module opens.
        d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_NumAgenteRetencion) "
                                  "VALUES ('PEREZ JUAN', '1234/5')"),
                   QStringLiteral("OK"));
        cmd = d.UltimaClave();
        d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FormCP01, CP01_FechaPres, CP01_CUIT, "
                                  "CP01_IngBrut) VALUES (%1, 1, #10/01/2004#, '20-12345678/6', '901-234567/01')")
                       .arg(cmd),
                   QStringLiteral("OK"));
        Modulos::Olvidar();
        Modulos::Registrar("Frm_Backup", [](QWidget*) {});
        // The help's pages, in a folder of their own.
        miPath = MiModulo::MiPath;
        MiModulo::MiPath = ayuda.path() + "/";
        QDir(ayuda.path()).mkpath("Ayuda");
        QFile pagina(QDir(ayuda.path()).filePath("Ayuda/index.html"));
        if (pagina.open(QIODevice::WriteOnly)) pagina.write("<html><body><h1>Contenido</h1></body></html>");
        AyudaShell::Instalar();
        guion = std::make_unique<Dlg::Guion>();
        guion->cajaReal = [](const Dlg::Pregunta&) { return true; };
        guion->alPreguntar = [](const Dlg::Pregunta&) { EventosX::ResponderCaja({QStringLiteral("Return")}); };
    }
    void TearDown() override
    {
        if (!base) return;
        AyudaShell::CierraAyuda();
        Ayuda::FijarManejador({});
        MiModulo::MiPath = miPath;
        Inicia::Descargar();
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        guion.reset();
        ConBaseTemporal::TearDown();
    }

    Frm_Principal* Principal()
    {
        Frm_Principal* p = Frm_Principal::Instancia();
        p->show();
        EXPECT_TRUE(EventosX::Activa(p, EventosX::kArranque));
        EXPECT_TRUE(FocoEn(p->Salir));
        return p;
    }

    // The focus is on `control` and stays there once every event of the
    // change has come in: the main window has the keyboard (the X server's
    // input focus too, so the next key goes there), no box or module
    // window is left, and what the server still had to say was heard.
    bool FocoEn(QWidget* control)
    {
        Frm_Principal* p = Frm_Principal::Instancia();
        if (!EventosX::Esperar([&] {
                return QApplication::activeWindow() == p && EventosX::FocoX(p) && !QApplication::activeModalWidget() &&
                    p->Picture2->isEnabled() && QApplication::focusWidget() == control;
            }))
            return false;
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            QGuiApplication::sync();
            QCoreApplication::processEvents();
        }
        if (QApplication::focusWidget() == control) return true;
        EventosX::Informe(QStringLiteral("the focus to stay on ") + control->objectName());
        return false;
    }

    std::unique_ptr<Dlg::Guion> guion;
    qlonglong cmd = 0;
    QTemporaryDir ayuda;
    QString miPath;
};

// A button whose check refuses shows its real box; once the box is answered
// the focus is back on that button, so the user's next Enter presses it again.
TEST_F(PrincipalX, AButtonItsCheckRefusesKeepsTheFocusForTheNextEnter)
{
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_CUIT = Null"), QStringLiteral("OK"));
    Frm_Principal* p = Principal();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+c"), QStringLiteral("alt+c"), QStringLiteral("alt+c")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == p->Cmd_Cp02; }));
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        const int respondidas = EventosX::Cajas();
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > respondidas; }));
        ASSERT_TRUE(FocoEn(p->Cmd_Cp02));
        EXPECT_EQ(int(guion->Preguntas().size()), vez);
    }
    EXPECT_TRUE(guion->Mensajes().value(0).startsWith(QStringLiteral("Falta ingresar el N° de CUIT y/o Ing. Brutos")));
}

// Each button of the panel, pressed by its keys and by the mouse: after a
// module window closes (however it closes, whatever it opened over itself)
// the focus is on "Salir"; after a button that opened no window, on that
// button.
TEST_F(PrincipalX, AfterEachButtonTheFocusIsWhereItsClosingPutsIt)
{
    enum class Modulo { Cierra, SeCierraSolo, ConOtraVentana, Rechaza };
    struct Caso {
        const char* boton;
        const char* ventana; // nullptr: the button opens none of the registry's windows
        Modulo modulo;
        const char* teclas; // keys that press it ("": the focus put on it, then Enter)
        QStringList cajas; // the boxes it shows, each answered by Enter
        bool aSalir; // where the focus ends: "Salir", or the button itself
    };
    const QString pregunta = QStringLiteral("Esta opción es solamente para contribuyentes del");
    const Caso casos[] = {
        {"Cmd_Cp01", "Frm_CP01Menu", Modulo::ConOtraVentana, "", {pregunta}, true},
        {"Cmd_Sid3",
         "Frm_SID3",
         Modulo::SeCierraSolo,
         "",
         {QStringLiteral("Ud. no tiene actividades declaradas ")},
         true},
        {"Cmd_Cp02", "Frm_CP02", Modulo::Cierra, "", {}, true},
        {"Cmd_ARP", "Frm_ARP", Modulo::Cierra, "", {}, true},
        {"Cmd_PFP", "Frm_PFP", Modulo::Cierra, "alt+p", {}, true},
        {"Cmd_IB08", "Frm_IB08", Modulo::Cierra, "", {}, true},
        {"Cmd_Indices", "Frm_Indices", Modulo::Cierra, "alt+t", {}, true},
        {"Cmd_IB08", "Frm_IB08", Modulo::Rechaza, "", {QStringLiteral("Debe completar el CP01")}, false},
        {"Com_Help", nullptr, Modulo::Cierra, "", {}, false},
    };
    Mano mano = Mano::Teclado;
    int cerradas = 0;
    Modulo modulo = Modulo::Cierra;
    for (const Caso& c : casos) {
        if (!c.ventana) continue;
        Modulos::Registrar(c.ventana, [&, nombreVentana = QString::fromLatin1(c.ventana)](QWidget* dueno) {
            if (modulo == Modulo::Rechaza) {
                // It refuses while loading: its box, and no window.
                Dlg::MsgBox(QStringLiteral("Debe completar el CP01 (Formulario de Inscripción)"), Dlg::vbOKOnly,
                            QString(), dueno);
                return;
            }
            Sustituto v(dueno, nombreVentana);
            if (modulo == Modulo::SeCierraSolo) {
                // Once shown it finds nothing to work on, says so and closes itself.
                QTimer::singleShot(0, &v, [&v] {
                    Dlg::MsgBox(QStringLiteral("Ud. no tiene actividades declaradas \r\no están informadas como "
                                               "cesadas en el CP01 ..."),
                                Dlg::vbOKOnly, QString(), &v);
                    v.reject();
                });
                v.exec();
            } else if (modulo == Modulo::ConOtraVentana) {
                // A window of its own over it, opened and closed first.
                auto* modificar = new QPushButton(QStringLiteral("&Modificar"), &v);
                modificar->move(120, 50);
                QObject::connect(modificar, &QPushButton::clicked, &v, [&] {
                    Sustituto hija(&v, QStringLiteral("Frm_CP01"));
                    hija.Abrir(mano);
                    v.Cerrar(mano);
                });
                CuandoActiva(&v, [&] {
                    if (mano == Mano::Teclado) {
                        v.caja->setFocus();
                        EventosX::Teclas({QStringLiteral("alt+m")});
                    } else {
                        EventosX::Clic(modificar);
                    }
                });
                v.exec();
            } else {
                v.Abrir(mano);
            }
            ++cerradas;
        });
    }

    Frm_Principal* p = Principal();
    for (Mano m : {Mano::Teclado, Mano::Raton}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.boton) + (c.modulo == Modulo::Rechaza ? " refusing" : "") + " by " + nombre(m));
            mano = m;
            modulo = c.modulo;
            guion->Olvidar();
            const int antes = cerradas;
            const int respondidas = EventosX::Cajas();
            auto* boton = p->findChild<QPushButton*>(QString::fromLatin1(c.boton));
            ASSERT_NE(boton, nullptr);
            ASSERT_TRUE(EventosX::Enfocar(p->Salir));
            if (m == Mano::Raton) {
                ASSERT_TRUE(EventosX::Clic(boton));
            } else if (*c.teclas) {
                ASSERT_TRUE(EventosX::Teclas({QString::fromLatin1(c.teclas)}));
            } else {
                ASSERT_TRUE(EventosX::Enfocar(boton));
                ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
            }
            if (!c.ventana) {
                // The help window opens beside the main window, takes the
                // keyboard and is closed.
                ASSERT_TRUE(EventosX::Esperar([] {
                    QWidget* a = AyudaShell::VentanaAbierta();
                    return a && a->isVisible() && QApplication::activeWindow() == a;
                }));
                AyudaShell::VentanaAbierta()->close();
            } else if (c.modulo != Modulo::Rechaza) {
                ASSERT_TRUE(EventosX::Esperar([&] { return cerradas == antes + 1; }));
            }
            ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() >= respondidas + int(c.cajas.size()); }));
            EXPECT_TRUE(FocoEn(c.aSalir ? static_cast<QWidget*>(p->Salir) : boton));
            ASSERT_EQ(guion->Mensajes().size(), c.cajas.size());
            for (int i = 0; i < c.cajas.size(); ++i) EXPECT_TRUE(guion->Mensajes()[i].startsWith(c.cajas[i]));
        }
    }
}

// The splash closed by a key and by a click, with taxpayers in the register
// and with none (a first start, where the register's load puts the focus in
// the search box): the main window opens with the focus on "Salir". Then a
// search that finds nothing ("ZZZ"), left by Enter, by Tab and by a click on
// the list: "No hay registros...", the box emptied, "Buscar" disabled, and
// the focus back in the emptied box, where the user types on.
TEST_F(PrincipalX, TheFocusAfterTheSplashAndAfterASearchThatFindsNothing)
{
    base->UsarComoDirectorioActual();
    for (bool vacio : {false, true}) {
        if (vacio) base->Datos().Ejecutar(QStringLiteral("DELETE FROM CMD"), QStringLiteral("OK"));
        for (Mano m : {Mano::Teclado, Mano::Raton}) {
            SCOPED_TRACE(std::string(vacio ? "empty register, " : "") + nombre(m));
            Inicia* s = Inicia::Instancia();
            s->show();
            ASSERT_TRUE(EventosX::Esperar([&] { return s->Esperando(); }, EventosX::kArranque));
            ASSERT_TRUE(EventosX::Activa(s));
            if (m == Mano::Teclado)
                ASSERT_TRUE(EventosX::Teclas({QStringLiteral("space")}));
            else
                ASSERT_TRUE(EventosX::ClicEn(s, QPoint(4, 4))); // the margin: the picture takes its clicks
            ASSERT_TRUE(EventosX::Esperar([] { return !Inicia::Cargada() && Frm_Principal::Cargada(); }));
            Frm_Principal* p = Frm_Principal::Instancia();
            EXPECT_TRUE(FocoEn(p->Salir));
            EXPECT_EQ(p->Txt_Buscar->text(), QString());
            for (const char* salida : {"Return", "Tab", "click"}) {
                if (vacio || m == Mano::Raton) break;
                SCOPED_TRACE(salida);
                ASSERT_TRUE(EventosX::Enfocar(p->Txt_Buscar));
                ASSERT_TRUE(EventosX::Escribir(QStringLiteral("ZZZ")));
                if (QLatin1String(salida) == QLatin1String("click"))
                    ASSERT_TRUE(EventosX::Clic(p->TDBGrid1));
                else
                    ASSERT_TRUE(EventosX::Teclas({QString::fromLatin1(salida)}));
                EXPECT_TRUE(FocoEn(p->Txt_Buscar));
                EXPECT_EQ(p->Txt_Buscar->text(), QString());
                EXPECT_EQ(p->MiMsg->text(), QStringLiteral("  No hay registros..."));
                EXPECT_FALSE(p->Cmd_BuscarGrilla->isEnabled());
                // Typed on there; the emptied box, left, lists everybody again.
                ASSERT_TRUE(EventosX::Escribir(QStringLiteral("PER")));
                EXPECT_EQ(p->Txt_Buscar->text(), QStringLiteral("PER"));
                p->Txt_Buscar->clear();
            }
            delete p;
        }
    }
}

} // namespace
