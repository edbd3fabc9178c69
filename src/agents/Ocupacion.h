#pragma once
// The hourglass while a window works, and the busy flags of the agents'
// registers: the shared one, and the window's own, which keeps a list entry
// from loading while the list fills (the shared one is also raised by any
// focused combo box).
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
