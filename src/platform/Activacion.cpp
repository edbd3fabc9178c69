/*
 * Each watched window gets an Activacion child that filters both its own events and the whole
 * application's. Three signs call programar: the window's first Show, focus coming back after a
 * program window held it, and the Hide of a modal window it owns. programar queues one zero-delay
 * call, so signs that arrive together run the callback once, and only while the window is visible.
 */
#include "platform/Activacion.h"

#include "platform/Ventana.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QTimer>
#include <QWindow>

Activacion::Activacion(QWidget* ventana, std::function<void()> alActivar)
    : QObject(ventana), ventana_(ventana), alActivar_(std::move(alActivar))
{
    ventana->installEventFilter(this);
    // The application-wide filter is what sees the Hide of the window's modal children.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Activacion::alCambiarFoco);
}

bool Activacion::EsVentanaDelPrograma(const QWidget* t)
{
    if (!t) return false;
    // A combo box's list, a menu or a tip is part of the window it opens from.
    const Qt::WindowType tipo = t->windowType();
    if (tipo == Qt::Popup || tipo == Qt::ToolTip) return false;
    return !(qobject_cast<const QMessageBox*>(t) || qobject_cast<const QInputDialog*>(t) ||
             qobject_cast<const QFileDialog*>(t) || qobject_cast<const QProgressDialog*>(t) ||
             qobject_cast<const QColorDialog*>(t) || t->inherits("QPrintDialog") || t->inherits("QPageSetupDialog") ||
             t->property("CajaDeDialogo").toBool() || t->objectName() == QLatin1String("Frm_Ayuda"));
}

bool Activacion::EsVentanaDelPrograma(QWindow* w)
{
    if (!w) return false;
    // A QWindow with no matching top-level widget counts as not the program's.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->windowHandle() == w) return EsVentanaDelPrograma(t);
    return false;
}

namespace {

class ContadorVentanas : public QObject {
public:
    using QObject::QObject;
    unsigned n = 0;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (ev->type() == QEvent::Show && obj->isWidgetType()) {
            auto* w = static_cast<QWidget*>(obj);
            if (w->isWindow() && Activacion::EsVentanaDelPrograma(w)) ++n;
        }
        return false;
    }
};

} // namespace

unsigned Activacion::VentanasMostradas()
{
    // Created on the first call, so counting starts there; without qApp it stays null and the
    // count reads 0.
    static QPointer<ContadorVentanas> contador;
    if (!contador && qApp) {
        contador = new ContadorVentanas(qApp);
        qApp->installEventFilter(contador);
    }
    return contador ? contador->n : 0;
}

void Activacion::programar()
{
    if (pendiente_) return;
    pendiente_ = true;
    // pendiente_ blocks a second queueing until this runs; clearing volvio_ means a later return
    // must follow another program window again.
    QTimer::singleShot(0, this, [this] {
        pendiente_ = false;
        volvio_ = false;
        if (ventana_ && ventana_->isVisible() && alActivar_) alActivar_();
    });
}

void Activacion::alCambiarFoco(QWindow* w)
{
    if (!ventana_ || !w) return;
    if (w != ventana_->windowHandle()) {
        // Focus on a message box or another application clears volvio_, so coming back from them
        // activates nothing.
        volvio_ = EsVentanaDelPrograma(w);
        return;
    }
    if (volvio_) programar();
}

bool Activacion::eventFilter(QObject* obj, QEvent* ev)
{
    // mostrada_ lets only the first showing count.
    if (obj == ventana_ && ev->type() == QEvent::Show && !mostrada_) {
        mostrada_ = true;
        programar();
    } else if (ev->type() == QEvent::Hide && obj != ventana_ && obj->isWidgetType()) {
        // An owned modal window of the program closing hands the activation back.
        auto* w = static_cast<QWidget*>(obj);
        if (w->isWindow() && w->isModal() && w->parentWidget() && w->parentWidget()->window() == ventana_ &&
            EsVentanaDelPrograma(w))
            programar();
    }
    return false;
}

void Ventana::AlActivar(std::function<void()> alActivar) { new Activacion(this, std::move(alActivar)); }
