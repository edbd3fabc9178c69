#pragma once
// Scoped states of the agents' windows: the hourglass while a step runs, and
// the busy flags raised while a window saves, prints or fills itself.
#include "shell/MiModulo.h"

#include <QWidget>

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

} // namespace Agentes
