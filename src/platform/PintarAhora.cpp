#include "platform/PintarAhora.h"

#include <QBackingStore>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QRegion>
#include <QTimer>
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

namespace {

// Waits on the native window for its first expose. The window paints itself
// in answer to that event, after this filter has heard of it: the work is
// queued behind it.
class HastaExponerse : public QObject {
public:
    HastaExponerse(QWindow* nativa, QWidget* ventana, std::function<void()> accion)
        : QObject(nativa), ventana_(ventana), accion_(std::move(accion))
    {
        nativa->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* nativa = qobject_cast<QWindow*>(obj);
        if (ev->type() == QEvent::Expose && nativa && nativa->isExposed()) {
            nativa->removeEventFilter(this);
            if (ventana_) QTimer::singleShot(0, ventana_.data(), std::move(accion_));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> ventana_;
    std::function<void()> accion_;
};

} // namespace

void AlEstarEnPantalla(QWidget* ventana, std::function<void()> accion)
{
    QWidget* w = ventana ? ventana->window() : nullptr;
    if (!w) return;
    QWindow* nativa = w->windowHandle();
    // Off the screen (the offscreen platform of the tests) there is no server
    // to wait for.
    if (!nativa || nativa->isExposed() || QGuiApplication::platformName() != QLatin1String("xcb")) {
        QTimer::singleShot(0, w, std::move(accion));
        return;
    }
    new HastaExponerse(nativa, w, std::move(accion));
}
