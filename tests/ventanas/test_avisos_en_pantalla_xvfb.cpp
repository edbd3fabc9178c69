// The notices a window puts up before work that runs no events ("Cargando
// Datos...", "Buscando...", "Actualizando datos..."), read from pictures of
// the screen taken on a real X server while that work goes on. The reads are
// made slow from outside, as on a slow disk or a network folder: the first
// statement after the action's start holds for a while. A notice shown
// inside such a handler and never painted leaves the window looking frozen.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenRet.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Ventana.h"
#include "shell/Frm_Principal.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "helper_ventanas.h"
#include "support/AvisoEnPantalla.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace {

// The connection's next statement holds `ms` before it goes on, once.
class LecturaLenta {
public:
    LecturaLenta(sqlite3* db, int ms) : db_(db), ms_(ms) { sqlite3_progress_handler(db_, 1, &LecturaLenta::paso, this); }
    ~LecturaLenta() { sqlite3_progress_handler(db_, 0, nullptr, nullptr); }
    LecturaLenta(const LecturaLenta&) = delete;
    LecturaLenta& operator=(const LecturaLenta&) = delete;

private:
    static int paso(void* p)
    {
        auto* l = static_cast<LecturaLenta*>(p);
        if (!l->hecho_) {
            l->hecho_ = true;
            QThread::msleep(l->ms_);
        }
        return 0;
    }
    sqlite3* db_;
    int ms_;
    bool hecho_ = false;
};

class AvisosEnPantalla : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '1234/5', "
                                  "CMD_NumAgentePercepcion = '1234/5' WHERE CMD_ID = %1")
                       .arg(cmd),
                   QStringLiteral("OK"));
    }

    // `w` shown and settled (its first activation's loads done).
    static bool enPantalla(QWidget* w)
    {
        w->show();
        if (!EventosX::Activa(w, EventosX::kArranque)) return false;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400) QApplication::processEvents(QEventLoop::AllEvents, 50);
        return true;
    }
};

struct Caso {
    const char* nombre;
    QString mensaje;
    std::function<std::unique_ptr<Ventana>()> abrir;
    std::function<void(Ventana&)> accion;
};

TEST_F(AvisosEnPantalla, TheNoticeOfWorkThatRunsNoEventsIsOnTheScreenWhileItGoesOn)
{
    const QString id = QString::number(cp01);
    const QString nombre = QStringLiteral("  PEREZ JUAN");
    const QString agente = QStringLiteral("1234/5");
    const std::vector<Caso> casos = {
        {"payments: Buscar", QStringLiteral("Buscando..."),
         [&] { return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id}); },
         [](Ventana& v) { static_cast<Frm_ARP&>(v).Cmb_Buscar_Click(); }},
        {"payments: activation", QStringLiteral("Cargando Datos..."),
         [&] { return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id}); },
         [](Ventana& v) { static_cast<Frm_ARP&>(v).Form_Activate(); }},
        {"withholding register: Buscar", QStringLiteral("Buscando..."),
         [&] { return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombre, agente, id}); },
         [](Ventana& v) { static_cast<Frm_AgenRet&>(v).Cmb_Buscar_Click(); }},
        {"credit notes: activation", QStringLiteral("Cargando Datos..."),
         [&] { return std::make_unique<Frm_AgenCred>(EntradaAgenCred{cmd, nombre, agente, agente, id}); },
         [](Ventana& v) { static_cast<Frm_AgenCred&>(v).Form_Activate(); }},
        {"CP03: a period chosen", QStringLiteral("Actualizando datos..."),
         [&] { return std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombre}); },
         [](Ventana& v) {
             auto& f = static_cast<Frm_SID3&>(v);
             ASSERT_GT(f.Lst_Periodos->count(), 0);
             f.Lst_Periodos->setCurrentRow(0);
             f.Lst_Periodos_Click();
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dlg::Guion guion;
        std::unique_ptr<Ventana> v = c.abrir();
        ASSERT_TRUE(enPantalla(v.get()));
        AvisoEnPantalla aviso(v.get(), c.mensaje);
        ASSERT_TRUE(aviso.Valido()) << aviso.Error().toStdString();
        {
            LecturaLenta lenta(MiModulo::Datos().Manejador(), 1500);
            aviso.Vigilar();
            c.accion(*v);
        }
        aviso.Terminar();
        EXPECT_TRUE(aviso.Visto());
        v->close();
    }
}

} // namespace
