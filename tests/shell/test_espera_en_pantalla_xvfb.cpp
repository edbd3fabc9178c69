// The wait for a data file that another program holds, as the screen shows it
// on a real X server (bare and under a window manager): the notice
// "Esperando el archivo de datos..." drawn in the window in front, the
// hourglass, and the windows behind drawn whole, read from pictures of the
// screen taken while the program waits (it runs no events then).
#include "shell/Frm_Principal.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Ventana.h"
#include "shell/Acciones.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Inicia.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/AvisoEnPantalla.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <string>
#include <functional>
#include <utility>
#include <gtest/gtest.h>

namespace {

// The pointer over `w`, as the hand leaves it there.
bool PunteroSobre(QWidget* w)
{
    const QPoint centro = w->mapToGlobal(w->rect().center());
    return QProcess::execute(QStringLiteral("xdotool"),
                             {QStringLiteral("mousemove"), QString::number(centro.x()), QString::number(centro.y())}) ==
        0;
}

class EsperaEnPantalla : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        base->Datos().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"),
                               QStringLiteral("OK"));
        Modulos::Olvidar();
        Modulos::Registrar("Frm_Backup", [](QWidget*) {});
        guion = std::make_unique<Dlg::Guion>();
    }
    void TearDown() override
    {
        if (!base) return;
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
        EXPECT_TRUE(EventosX::Esperar([&] { return p->TDBGrid1->model() && p->TDBGrid1->model()->rowCount() == 1; }));
        return p;
    }

    std::unique_ptr<Dlg::Guion> guion;
};

// The main window tells its wait in its status control: "Buscar" clicked
// while another program holds the file, the notice is on the screen, under
// the hourglass; the file let go once it shows, the list is read.
TEST_F(EsperaEnPantalla, TheMainWindowsSearchShowsTheNoticeInItsStatusControl)
{
    Frm_Principal* p = Principal();
    ASSERT_TRUE(PunteroSobre(p->Cmd_BuscarGrilla));
    // A read waits only for a file held whole.
    BloqueoExterno otro(base->Archivo(), true);
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    BloqueoExterno::AcortarEspera(base->Datos().Manejador(), 8000);
    AvisoEnPantalla aviso(p);
    ASSERT_TRUE(aviso.Valido()) << aviso.Error().toStdString();
    aviso.Vigilar([&] { otro.Soltar(); });
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_TRUE(EventosX::Clic(p->Cmd_BuscarGrilla));
    aviso.Terminar();
    EXPECT_TRUE(aviso.Visto());
    EXPECT_TRUE(aviso.Reloj());
    EXPECT_LT(reloj.elapsed(), 7000) << "the file was let go once the notice showed";
    EXPECT_EQ(p->TDBGrid1->model()->rowCount(), 1);
    EXPECT_TRUE(guion->Mensajes().isEmpty()) << guion->Mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(p->MiMsg->text(), EsperaDatos::Aviso());
}

// The wait over, the action that waited may go on a while before its window
// paints again (a return read whole, a page drawn): the notice leaves the
// screen with the hourglass, and never says the program waits under the
// ordinary pointer. A read waits for a file held whole; let go once the
// notice shows, the read ends, and the program's thread then stays busy (no
// events run) until the watch has looked at the screen a few times more.
TEST_F(EsperaEnPantalla, TheNoticeLeavesTheScreenWithTheHourglassWhenTheWaitEnds)
{
    Frm_Principal* p = Principal();
    ASSERT_TRUE(PunteroSobre(p->Cmd_BuscarGrilla));
    BloqueoExterno otro(base->Archivo(), true);
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    BloqueoExterno::AcortarEspera(base->Datos().Manejador(), 8000);
    AvisoEnPantalla aviso(p);
    ASSERT_TRUE(aviso.Valido()) << aviso.Error().toStdString();
    aviso.Vigilar([&] { otro.Soltar(); });
    Recordset rs;
    ASSERT_EQ(base->Datos().AbrirConsulta(QStringLiteral("Select * from CMD"), rs), 1)
        << base->Datos().UltimoError().toStdString();
    const int miradas = aviso.Miradas();
    QElapsedTimer ocupado;
    ocupado.start();
    while (aviso.Miradas() < miradas + 5 && ocupado.elapsed() < EventosX::kEspera) QThread::msleep(10);
    aviso.Terminar();
    EXPECT_TRUE(aviso.Visto());
    EXPECT_TRUE(aviso.Reloj());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass stayed";
}

// The list a held file kept from being read (it shows the rows it had) is
// read by the user's next click or key in the main window, as the mouse and
// the keyboard give them, once the file is free.
TEST_F(EsperaEnPantalla, TheListLeftUnreadIsFilledByTheNextClickOrKey)
{
    Frm_Principal* p = Principal();
    const struct {
        const char* nombre;
        std::function<bool()> gesto;
    } casos[] = {
        {"a click in the list", [&] { return EventosX::Clic(p->TDBGrid1->viewport()); }},
        {"a key", [&] { return EventosX::Teclas({QStringLiteral("shift")}); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A taxpayer stored by another program: only a list read shows it.
        const int antes = p->TDBGrid1->model()->rowCount();
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('OTRO %1')").arg(antes)));
        {
            BloqueoExterno otro(base->Archivo(), true);
            ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
            BloqueoExterno::AcortarEspera(base->Datos().Manejador(), 1000);
            ASSERT_TRUE(EventosX::Clic(p->Cmd_BuscarGrilla));
            ASSERT_EQ(p->TDBGrid1->model()->rowCount(), antes);
        }
        ASSERT_TRUE(c.gesto());
        EXPECT_TRUE(EventosX::Esperar([&] { return p->TDBGrid1->model()->rowCount() == antes + 1; }));
        EXPECT_FALSE(p->Cmd_ID->text().isEmpty());
    }
    EXPECT_EQ(guion->Mensajes().size(), 2);
}

// A dialog over the main window: the taxpayer dialog's "Aceptar" waits for
// the file; the notice shows in the dialog, the main window behind it is
// drawn whole, and the save goes through once the file is let go.
TEST_F(EsperaEnPantalla, TheTaxpayerDialogShowsTheNoticeAndTheMainWindowBehindStaysDrawn)
{
    Frm_Principal* p = Principal();
    std::unique_ptr<AvisoEnPantalla> aviso;
    QTimer::singleShot(0, p, [&] {
        Frm_Id_Contrib* d = nullptr;
        if (!EventosX::Esperar([&] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* f = qobject_cast<Frm_Id_Contrib*>(w); f && f->isVisible()) d = f;
                return d && QApplication::activeWindow() == d;
            }))
            return;
        QPointer<Frm_Id_Contrib> vivo(d);
        d->Text1[1]->setText(QStringLiteral("SAN MARTIN 123"));
        BloqueoExterno otro(base->Archivo());
        if (PunteroSobre(d->Cmd_Aceptar) && otro.Tomado()) {
            BloqueoExterno::AcortarEspera(base->Datos().Manejador(), 8000);
            aviso = std::make_unique<AvisoEnPantalla>(d);
            aviso->Tambien(p);
            aviso->Vigilar([&] { otro.Soltar(); });
            EventosX::Clic(d->Cmd_Aceptar);
            aviso->Terminar();
        }
        if (vivo) vivo->reject();
    });
    AccionBoton(p, QStringLiteral("Cmd_ModifContrib"));
    ASSERT_TRUE(aviso);
    EXPECT_TRUE(aviso->Visto());
    EXPECT_TRUE(aviso->Reloj());
    EXPECT_TRUE(aviso->Entera(p));
    EXPECT_TRUE(guion->Mensajes().isEmpty()) << guion->Mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_Domicilio = 'SAN MARTIN 123'")), 1);
}

// Runs `alMostrarse` when `ventana` is shown, before the X server has it:
// the place to begin watching the screen for a window whose first work (the
// start-up's open, the main window's first list) waits for the data file.
class AlMostrarse : public QObject {
public:
    AlMostrarse(QWidget* ventana, std::function<void()> accion) : accion_(std::move(accion))
    {
        ventana->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Show && accion_) {
            obj->removeEventFilter(this);
            std::exchange(accion_, {})();
        }
        return false;
    }

private:
    std::function<void()> accion_;
};

// The start as the user meets it with another program holding the whole data
// file: the splash, as it shows, opens the file and waits for it with the
// notice on its picture in place of "Presione una tecla para continuar...";
// let go once the notice shows, the file opens and the splash waits for the
// user. Then the file held again, a click on the splash: the main window's
// first list read waits with the notice in its status control, on a window
// drawn on the screen (not the splash, not a black one); let go, the list
// is read.
TEST_F(EsperaEnPantalla, TheStartsFirstReadsShowTheNoticeInTheSplashAndThenInTheMainWindow)
{
    base->UsarComoDirectorioActual();
    base->Datos().Cerrar();
    Inicia* splash = Inicia::Instancia();
    {
        BloqueoExterno otro(base->Archivo(), true);
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        std::unique_ptr<AvisoEnPantalla> aviso;
        AlMostrarse enSplash(splash, [&] {
            aviso = std::make_unique<AvisoEnPantalla>(splash);
            aviso->Vigilar([&] { otro.Soltar(); });
        });
        QElapsedTimer reloj;
        reloj.start();
        splash->show();
        ASSERT_TRUE(EventosX::Esperar([&] { return splash->Esperando(); }, EventosX::kArranque));
        ASSERT_TRUE(aviso);
        aviso->Terminar();
        EXPECT_TRUE(aviso->Visto());
        EXPECT_LT(reloj.elapsed(), EsperaDatos::kPlazo) << "the file was let go once the notice showed";
        if (const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS"); !carpeta.isEmpty())
            aviso->Durante().save(QDir(carpeta).filePath(QStringLiteral("espera_inicio.png")));
        EXPECT_TRUE(guion->Mensajes().isEmpty()) << guion->Mensajes().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(MiModulo::Datos().EstaAbierta());
    }

    Frm_Principal* p = Frm_Principal::Instancia();
    ASSERT_FALSE(p->isVisible());
    BloqueoExterno otro(base->Archivo(), true);
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    BloqueoExterno::AcortarEspera(MiModulo::Datos().Manejador(), 8000);
    std::unique_ptr<AvisoEnPantalla> aviso;
    AlMostrarse enPrincipal(p, [&] {
        aviso = std::make_unique<AvisoEnPantalla>(p);
        aviso->Vigilar([&] { otro.Soltar(); });
    });
    ASSERT_TRUE(EventosX::ClicEn(splash, QPoint(4, 4)));
    ASSERT_TRUE(EventosX::Esperar(
        [&] { return !Inicia::Cargada() && p->TDBGrid1->model() && p->TDBGrid1->model()->rowCount() == 1; }));
    ASSERT_TRUE(aviso);
    aviso->Terminar();
    EXPECT_TRUE(aviso->Visto());
    EXPECT_TRUE(guion->Mensajes().isEmpty()) << guion->Mensajes().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(p->Cmd_ID->text().isEmpty(), false);
    if (const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS"); !carpeta.isEmpty())
        aviso->Durante().save(QDir(carpeta).filePath(QStringLiteral("primera_lectura.png")));
}

// A key, or a click on the splash's margin, given while the start-up waits
// for the held data file is the user's go-ahead: the file let go, the main
// window opens without another. The input itself is dropped, as any made
// during a wait, so that it acts on nothing else.
TEST_F(EsperaEnPantalla, AKeyOrClickOnTheSplashDuringTheStartsWaitGoesOnOnceTheFileOpens)
{
    base->UsarComoDirectorioActual();
    const struct {
        const char* nombre;
        const char* gesto; // xdotool's, the splash's window in place of %1
    } casos[] = {
        {"a key", "xdotool windowfocus --sync %1 key space"},
        {"a click on its margin", "xdotool mousemove --window %1 4 4 click 1"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        MiModulo::Datos().Cerrar();
        Inicia* splash = Inicia::Instancia();
        BloqueoExterno otro(base->Archivo(), true);
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        const int descartados = EsperaDatos::Descartados();
        std::unique_ptr<AvisoEnPantalla> aviso;
        std::string gesto;
        int resultado = -1;
        AlMostrarse enSplash(splash, [&] {
            gesto = QString::fromLatin1(c.gesto).arg(splash->winId()).toStdString();
            aviso = std::make_unique<AvisoEnPantalla>(splash);
            aviso->Vigilar([&] {
                resultado = std::system(gesto.c_str());
                otro.Soltar();
            });
        });
        splash->show();
        Frm_Principal* p = Frm_Principal::Instancia();
        ASSERT_TRUE(EventosX::Esperar(
            [&] {
                return !Inicia::Cargada() && p->isVisible() && p->TDBGrid1->model() &&
                    p->TDBGrid1->model()->rowCount() == 1;
            },
            EventosX::kArranque));
        ASSERT_TRUE(aviso);
        aviso->Terminar();
        EXPECT_TRUE(aviso->Visto());
        EXPECT_EQ(resultado, 0);
        // Its press; its release waits behind the press, as whatever follows a
        // key or a click does, and may come in once the wait is over, where a
        // release acts on nothing.
        EXPECT_GE(EsperaDatos::Descartados(), descartados + 1);
        EXPECT_TRUE(guion->Mensajes().isEmpty()) << guion->Mensajes().join(QLatin1Char('\n')).toStdString();
        delete p;
    }
}

} // namespace
