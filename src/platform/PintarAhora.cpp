#include "platform/PintarAhora.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QRegion>
#include <QWidget>
#include <QWindow>

void PintarAhora(QWidget* ventana)
{
    QWidget* w = ventana ? ventana->window() : nullptr;
    if (!w || !w->isVisible()) return;
    // A control just shown (a notice strip) is painted only once its window
    // hears, through a queued event, that it covers that place now. Those
    // events, and no other, are delivered here: each only marks a place to
    // paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    w->repaint();
    if (QBackingStore* b = w->backingStore(); b && w->windowHandle())
        b->flush(QRegion(QRect(QPoint(0, 0), w->size())), w->windowHandle());
}
