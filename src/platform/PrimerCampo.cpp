#include "platform/PrimerCampo.h"

#include <QLineEdit>
#include <QTabBar>
#include <QWidget>

namespace {

// Shown once its window shows (a page the window keeps hidden is not), enabled, reached by Tab.
bool EsCampo(QWidget* w)
{
    if (!w->isVisibleTo(w->window()) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus)) return false;
    if (qobject_cast<QTabBar*>(w) || w->focusProxy()) return false; // a proxy comes in the chain itself
    auto* caja = qobject_cast<QLineEdit*>(w);
    return !caja || !caja->isReadOnly();
}

} // namespace

QWidget* PrimerCampo(QWidget* contenedor)
{
    if (!contenedor) return nullptr;
    if (EsCampo(contenedor)) return contenedor; // a page that is itself the control (a list)
    for (QWidget* w = contenedor->nextInFocusChain(); w && w != contenedor; w = w->nextInFocusChain())
        if (contenedor->isAncestorOf(w) && EsCampo(w)) return w;
    return nullptr;
}

void EnfocarAlAbrir(QWidget* control)
{
    if (!control) return;
    control->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    control->setFocus(Qt::OtherFocusReason);
}
