#include "platform/GestoClic.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <utility>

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

namespace {
// The refused click: Qt gives the focus on a press before the press itself
// reaches any widget, so the refusal comes first and the press follows at
// once, in the same moment, to whatever widget lies under the pointer.
class ClicRechazado : public QObject {
public:
    explicit ClicRechazado(QWidget* ventana) : QObject(ventana), ventana_(ventana)
    {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] {
            momento_ = false;
            if (!gesto_.Pendiente()) terminar();
        });
    }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (fin_ || !obj->isWidgetType()) return false;
        const bool propia = ventana_ && static_cast<QWidget*>(obj)->window() == ventana_;
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!presion_ && momento_ && propia) {
                presion_ = true;
                gesto_.Tragar(static_cast<QMouseEvent*>(ev));
                return true;
            }
            // Another press is another gesture, whole.
            gesto_.Ver(ev, propia);
            terminar();
            return false;
        case QEvent::MouseButtonRelease: {
            const bool suya = gesto_.Ver(ev, propia);
            if (!gesto_.Pendiente() && !momento_) terminar();
            return suya;
        }
        case QEvent::MouseMove:
            // The drag of the swallowed press selects nothing.
            return propia && gesto_.Pendiente() && static_cast<QMouseEvent*>(ev)->buttons() != Qt::NoButton;
        case QEvent::ContextMenu:
            // The menu the swallowed right press asks for, as it is let down.
            return propia && presion_ && momento_ &&
                static_cast<QContextMenuEvent*>(ev)->reason() == QContextMenuEvent::Mouse;
        default:
            return false;
        }
    }

private:
    void terminar()
    {
        if (std::exchange(fin_, true)) return;
        qApp->removeEventFilter(this);
        deleteLater();
    }
    QPointer<QWidget> ventana_;
    GestoClic gesto_;
    bool presion_ = false; // its press came and was swallowed
    bool momento_ = true; // still the moment of the refusal: its press (and menu) are yet to come
    bool fin_ = false;
};
} // namespace

void GestoClic::TragarClicRechazado(QWidget* ventana)
{
    if (ventana) new ClicRechazado(ventana->window());
}
