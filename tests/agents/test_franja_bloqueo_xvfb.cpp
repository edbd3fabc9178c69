// A failure shown after a wait on a lock, on a real X server: another program
// holds the data file, the register's delete waits for it, and the user
// presses a key and clicks on the window meanwhile. Those were made while the
// window could not answer: they are dropped when they come in, and the
// failure and its cause stay on screen until a key (or click) made after
// they appeared.
#include "agents/Frm_AgenRet.h"
#include "helper_agentes.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/EsperaDatos.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/EventosX.h"
#include "support/FallaProvocada.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Counts the keys and mouse presses that reach one window.
class Gestos : public QObject {
public:
    explicit Gestos(QWidget* ventana) : ventana_(ventana) { qApp->installEventFilter(this); }
    ~Gestos() override { qApp->removeEventFilter(this); }
    int teclas = 0, clics = 0;

protected:
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (!o->isWidgetType() || static_cast<QWidget*>(o)->window() != ventana_) return false;
        if (ev->type() == QEvent::KeyPress) ++teclas;
        if (ev->type() == QEvent::MouseButtonPress) ++clics;
        return false;
    }

private:
    QWidget* ventana_;
};

class FranjaTrasEspera : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2005, 1, 5));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }
};

TEST_F(FranjaTrasEspera, GesturesMadeDuringTheWaitLeaveTheFailure)
{
    const Agente agente = NuevoAgente(base->Datos());
    NuevaRetencion(base->Datos(), agente.cp01);
    Dlg::Guion guion;
    EntradaAgenRet er;
    er.cmdId = agente.cmd;
    er.numAgente = QStringLiteral("1234/5");
    er.cp01Id = QString::number(agente.cp01);
    Frm_AgenRet ret(er);
    ret.show();
    ASSERT_TRUE(EventosX::Activa(&ret));
    ret.Form_Activate();
    ret.Cmb_Buscar_Click();
    ASSERT_GT(ret.AgRet_ID->text().toLongLong(), 0);

    // Another program holds the file; the data layer waits 8 s for it (20 s in use).
    BloqueoExterno otro(base->Archivo());
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    BloqueoExterno::AcortarEspera(base->Datos().Manejador(), 8000);

    // Half a second into the wait, a key and a click on the window, from
    // outside the program, as the keyboard and the mouse give them.
    const QString hecho = base->Carpeta() + QStringLiteral("/tecleado");
    QProcess xdotool;
    xdotool.start(QStringLiteral("sh"),
                  {QStringLiteral("-c"), QStringLiteral("sleep 0.5; xdotool key shift; xdotool mousemove --window %1 "
                                                        "3 3 click 1; touch '%2'")
                                             .arg(ret.winId())
                                             .arg(hecho)});
    ASSERT_TRUE(xdotool.waitForStarted());
    Gestos gestos(&ret);
    const int descartados = EsperaDatos::Descartados();
    guion.Boton(Dlg::vbYes);
    QElapsedTimer reloj;
    reloj.start();
    ret.Cmd_Borrar_Click();
    ASSERT_TRUE(QFile::exists(hecho)) << "the key and the click came after the wait (" << reloj.elapsed() << " ms)";
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    const QString falla =
        Dlg::ConMotivo(QStringLiteral("Error\r\nOperación cancelada por el sistema..."), MotivoFalla::kBloqueo);
    ASSERT_TRUE(FallaALaVista(ret, falla));

    // The waiting key and click come in now and are dropped; the failure stays.
    ASSERT_TRUE(EventosX::Esperar([&] { return EsperaDatos::Descartados() >= descartados + 4; }, 10000))
        << EsperaDatos::Descartados() - descartados << " dropped";
    QApplication::processEvents();
    EXPECT_EQ(gestos.teclas, 0);
    EXPECT_EQ(gestos.clics, 0);
    EXPECT_TRUE(FallaALaVista(ret, falla));
    otro.Soltar();

    // The user's next key hides it.
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("shift")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return !ret.FallaVisible(); }, 5000));
    EXPECT_FALSE(ret.Mensaje()->isVisible());

    // And a click after a failure shown.
    ret.MostrarFalla(falla);
    ASSERT_TRUE(EventosX::Clic(ret.Contribuyente0));
    EXPECT_TRUE(EventosX::Esperar([&] { return !ret.FallaVisible(); }, 5000));
}

} // namespace
