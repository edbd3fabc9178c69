#pragma once
// Scoped states of the agents' windows: the hourglass while a step runs, and
// the busy flags raised while a window saves, prints or fills itself; and
// what a window says of a row it is about to show that is no longer stored.
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "shell/MiModulo.h"

#include <QWidget>
#include <optional>

namespace Agentes {

class Espera {
public:
    explicit Espera(QWidget* w) : w_(w) { w_->setCursor(Qt::WaitCursor); }
    ~Espera() { w_->unsetCursor(); }
    Espera(const Espera&) = delete;
    Espera& operator=(const Espera&) = delete;

private:
    QWidget* w_;
};

// The shared busy flag and the window's own, put back as they were on every
// way out. A window reads its own: the shared one is also raised by any
// focused combo box.
class Ocupado {
public:
    explicit Ocupado(bool& propio) : propio_(propio), antes_(MiModulo::Procesando), propioAntes_(propio)
    {
        MiModulo::Procesando = true;
        propio_ = true;
    }
    ~Ocupado()
    {
        MiModulo::Procesando = antes_;
        propio_ = propioAntes_;
    }
    Ocupado(const Ocupado&) = delete;
    Ocupado& operator=(const Ocupado&) = delete;

private:
    bool& propio_;
    bool antes_, propioAntes_;
};

// What a window says of a row another program deleted after it was listed or shown.
inline const QString kBorrado = QStringLiteral("El registro ya no existe: otro programa lo borró...");

// What a load of one stored row came to: shown, gone (another program
// deleted it; nothing on screen changed), or unread (the load said why).
enum class Carga { Hecha, Borrada, Fallida };

// Says why a row FilaGuardada did not find is not shown: gone (`hay` false),
// or unread, with the component's cause. A bound load of a row that is gone
// empties the boxes, the registration row's key among them: a window asks
// FilaGuardada first and keeps what it shows.
inline void DecirSinFila(QWidget* ventana, const std::optional<bool>& hay)
{
    if (hay)
        Dlg::MsgBox(kBorrado, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), ventana);
    else
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("No se pudieron leer los datos..."), MiModulo::Datos().UltimoError()),
                    Dlg::vbCritical, QString(), ventana);
}

} // namespace Agentes
