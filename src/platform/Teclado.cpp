#include "platform/Teclado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace Teclado {

QWidget* Foco(const QWidget* ventana)
{
    QWidget* f = QApplication::focusWidget();
    if (f || !ventana || QApplication::activeWindow()) return f;
    return ventana->window()->focusWidget();
}

bool EnterEnBoton(QWidget* receptor, const QKeyEvent* ev)
{
    auto* boton = qobject_cast<QPushButton*>(receptor);
    if (!boton || (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)) return false;
    if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (!ev->isAutoRepeat() && boton->isEnabled() && boton->isVisible()) boton->click();
    return true;
}

bool AltSinDestino(const QKeyEvent* ev)
{
    const Qt::KeyboardModifiers m = ev->modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::MetaModifier))) return false;
    const QString t = ev->text();
    return t.size() == 1 && t.at(0).isPrint();
}

void SinPredeterminado(QPushButton* boton)
{
    if (boton && !boton->isDefault()) boton->setAutoDefault(false);
}

namespace {

bool esVentanaComun(const QWidget* w)
{
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType t = w->windowType();
    return (t == Qt::Window || t == Qt::Dialog) && !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

// Once the events of the change have run: a window manager has given the
// keyboard by then; without one nobody has it, and the window named takes it.
void darTecladoLuego(QWidget* w)
{
    QPointer<QWidget> destino(w);
    QTimer::singleShot(0, qApp, [destino] {
        if (QApplication::activeWindow()) return;
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* v = modal && modal->isVisible() ? modal : destino.data();
        if (v && v->isVisible() && !QApplication::activeWindow()) v->activateWindow();
    });
}

class Filtro : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (!obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        switch (ev->type()) {
        case QEvent::KeyPress: {
            // A base window presses its buttons itself, before its rule for
            // Enter; Qt presses an auto default button itself.
            auto* boton = qobject_cast<QPushButton*>(w);
            return boton && !boton->autoDefault() && boton == Foco(boton) &&
                EnterEnBoton(boton, static_cast<QKeyEvent*>(ev));
        }
        case QEvent::Hide:
            // A window closing that had the keyboard, or held the others
            // under it: the window under it gets it back.
            if (esVentanaComun(w) && (w->isModal() || QApplication::activeWindow() == w) && w->parentWidget())
                darTecladoLuego(w->parentWidget()->window());
            return false;
        case QEvent::Show:
            if (esVentanaComun(w) && !QApplication::activeWindow()) darTecladoLuego(w);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void Instalar()
{
    static QPointer<Filtro> filtro;
    if (filtro || !qApp) return;
    filtro = new Filtro(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace Teclado
