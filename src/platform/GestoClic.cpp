#include "platform/GestoClic.h"

#include <QGuiApplication>
#include <QMouseEvent>

bool GestoClic::Ver(const QEvent* ev, bool propia)
{
    if (!boton_) return false;
    switch (ev->type()) {
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent*>(ev)->button() != Qt::MouseButton(boton_)) return false;
        boton_ = 0;
        return propia;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A new gesture: the swallowed press's release went where nobody saw
        // it. A second press soon after the first reaches the widgets as a
        // double click alone, without its press.
        boton_ = 0;
        return false;
    default:
        return false;
    }
}

void GestoClic::Tragar(const QMouseEvent* presion)
{
    // Held until now, or already let go under a box the press showed.
    const Qt::MouseButton b = presion->button();
    boton_ = QGuiApplication::mouseButtons().testFlag(b) ? int(b) : 0;
}
