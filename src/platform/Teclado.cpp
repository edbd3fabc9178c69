#include "platform/Teclado.h"

#include "platform/Activacion.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <vector>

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

int Caracter(const QKeyEvent* ev)
{
    switch (ev->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return 0;
    default:
        break;
    }
    const QString t = ev->text();
    return t.size() == 1 && t.at(0).isPrint() ? t.at(0).unicode() : 0;
}

void SinPredeterminado(QPushButton* boton)
{
    if (boton && !boton->isDefault()) boton->setAutoDefault(false);
}

namespace {

// The windows of the program that had the keyboard, the latest first; and
// the last window of any kind (a box, the help) that had it.
std::vector<QPointer<QWidget>> recientes;
QPointer<QWidget> ultimaConTeclado;

// The active window, unless it is already gone from the screen (Qt may still
// name a window that has just hidden until the server says who has the keyboard).
QWidget* activaVisible()
{
    QWidget* a = QApplication::activeWindow();
    return a && a->isVisible() ? a : nullptr;
}

// Seen as the window activates, before its own handlers (which may open a
// box at once).
void anotarActiva(QWidget* t)
{
    const Qt::WindowType tipo = t->windowType();
    if (tipo == Qt::Popup || tipo == Qt::ToolTip) return;
    ultimaConTeclado = t;
    if (!Activacion::EsVentanaDelPrograma(t)) return;
    std::erase_if(recientes, [t](const QPointer<QWidget>& r) { return !r || r == t; });
    recientes.insert(recientes.begin(), QPointer<QWidget>(t));
    if (recientes.size() > 16) recientes.pop_back();
}

// The latest window of the program that had the keyboard and still shows, other than `salvo`.
QWidget* ultimaVisible(const QWidget* salvo = nullptr)
{
    for (const auto& r : recientes)
        if (r && r != salvo && r->isVisible()) return r;
    return nullptr;
}

bool esVentanaComun(const QWidget* w)
{
    if (!w || !w->isWindow()) return false;
    const Qt::WindowType t = w->windowType();
    return (t == Qt::Window || t == Qt::Dialog) && !w->testAttribute(Qt::WA_ShowWithoutActivating);
}

// Once the events of the change have run: a window manager has given the
// keyboard by then; without one nobody has it, and the window named takes it.
// Qt may count the window named active already while X has not given it the
// keyboard: a window that closed as its activation was on the way (it closed
// itself right after a box) gets a late focus from X, which Qt hands to its
// owner until X takes it away with the closed window; the window named asks
// for the keyboard all the same.
void darTecladoLuego(QWidget* w)
{
    QPointer<QWidget> destino(w);
    QTimer::singleShot(0, qApp, [destino] {
        if (QWidget* a = activaVisible(); a && a != destino) return;
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* v = modal && modal->isVisible() ? modal : destino.data();
        if (v && v->isVisible()) v->activateWindow();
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
        case QEvent::Hide: {
            // A window closing that had the keyboard (or was the last to have
            // it, its answer still on the way), or held the others under it:
            // the window under it gets it back, its owner or, owned by none,
            // the one that had it before.
            if (!esVentanaComun(w)) return false;
            // (Qt names no active window any more once the active one hides.)
            const bool tenia = w->isModal() || QApplication::activeWindow() == w ||
                (!activaVisible() && (ultimaConTeclado == w || (!recientes.empty() && recientes.front() == w)));
            if (!tenia) return false;
            QWidget* destino = w->parentWidget() ? w->parentWidget()->window() : ultimaVisible(w);
            if (destino && destino != w) darTecladoLuego(destino);
            return false;
        }
        case QEvent::Show:
            if (esVentanaComun(w) && !activaVisible()) darTecladoLuego(w);
            return false;
        case QEvent::WindowActivate:
            if (w->isWindow()) anotarActiva(w);
            return false;
        default:
            return false;
        }
    }
};

} // namespace

QWidget* VentanaActual()
{
    Instalar();
    if (QWidget* a = activaVisible()) return a;
    return ultimaVisible();
}

void Instalar()
{
    static QPointer<Filtro> filtro;
    if (filtro || !qApp) return;
    filtro = new Filtro(qApp);
    qApp->installEventFilter(filtro);
    if (QWidget* a = QApplication::activeWindow()) anotarActiva(a);
}

} // namespace Teclado
