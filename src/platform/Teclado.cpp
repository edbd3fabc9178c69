#include "platform/Teclado.h"

#include "platform/Activacion.h"

#include <QAbstractButton>
#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <bitset>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace Teclado {

QWidget* Foco(const QWidget* ventana)
{
    QWidget* f = QApplication::focusWidget();
    if (f || !ventana || QApplication::activeWindow()) return f;
    return ventana->window()->focusWidget();
}

namespace {
// The button an access key is pressing: Qt clicks it once its press has
// been drawn, a moment after the key.
QPointer<QAbstractButton> prensaDeAcceso;
// Told of each click a key or the mouse gives a button (keys typed ahead).
void alClic(QAbstractButton* boton);
} // namespace

bool EnterEnBoton(QWidget* receptor, const QKeyEvent* ev)
{
    auto* boton = qobject_cast<QPushButton*>(receptor);
    if (!boton || (ev->key() != Qt::Key_Return && ev->key() != Qt::Key_Enter)) return false;
    if (ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    // An access key already presses it: the button is pressed once.
    const bool yaPresionado = prensaDeAcceso == boton && boton->isDown();
    if (!ev->isAutoRepeat() && !yaPresionado && boton->isEnabled() && boton->isVisible()) {
        alClic(boton);
        boton->click();
    }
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

// Whether a window other than `w` shows that could take the keyboard.
bool otraVisible(const QWidget* w)
{
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t != w && t->isVisible() && esVentanaComun(t)) return true;
    return false;
}

// A window of the program that shows while another has the keyboard takes
// it, as a desktop gives it to the window just opened (the maintenance
// window over the splash it replaces), unless a modal window holds it.
void tomarTeclado(QWidget* w)
{
    QPointer<QWidget> destino(w);
    QTimer::singleShot(0, qApp, [destino] {
        if (!destino || !destino->isVisible() || QApplication::activeWindow() == destino) return;
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != destino && modal->isVisible()) return;
        destino->activateWindow();
    });
}

// Keys typed ahead, and one order for all the user's input. Between the
// user's action that opens a window (a click, Enter on a button, an access
// key) and that window having the keyboard, X still sends the keys to the
// window left, which the new modal window blocks: Qt drops them, or, before
// the new window shows, the window left acts on them (an access key's button
// is pressed during its drawn press; an access key typed ahead reaches the
// window behind). They are held as the X server gave them, before Qt reads
// them, and handed back to the server in order, addressed to the window that
// has the keyboard once it has it and its first focus is in place; they then
// come in as any key does, access keys and input methods included. A window
// that never takes the keyboard gets them after kPlazoAdelanto all the same.
// Only on X: elsewhere the keys reach Qt already addressed.
//
// The mouse's events made while anything is held (buttons and moves) are
// held in the same queue, before Qt reads them, and go back the same way:
// sent to the program's own window as the core protocol's button and motion
// events (the same time, place, buttons and modifiers), which Qt reads as
// the user's, so a click handed back focuses, a drag selects, two clicks are
// a double click, and a press let go elsewhere presses nothing. XInput 2's
// events cannot be sent, and Qt takes the core ones all the same. One queue,
// in the order the server made them: a click never overtakes the keys typed
// before it, nor keys the click before them. Each goes to the window the
// server gave it to, the one under the pointer when the user made it (its
// moves and release, where its press went: X's own grab of the pointer),
// never to a window that lies there by the time it is handed back: a click
// made before a box showed would answer it, one made on a box a key closed
// would press what was beneath. A press whose window is gone since, or
// blocked by a modal window shown since, is dropped, with its moves and
// release, as Qt drops a click on a blocked window. Whatever may open or
// close a window is handed back alone: a click, and any key pressed (Enter,
// Escape and an access key, but also Tab, Shift+Tab, an arrow or any key
// that moves the focus, whose box's check may show a message); what follows
// it only once it has had its effect: delivered, the window it opens holding
// the keyboard, the box it answers gone and the code that showed that box
// back in its own loop. The wheel is the exception: Qt takes it only from
// XInput 2 (scroll valuators, or buttons 4 to 7 on their release), so that
// event goes on to Qt and its place in the queue waits for the wheel event Qt
// makes of it, handed on inside the program as a spontaneous event, as Qt
// hands on the user's.
constexpr qint64 kPlazoAdelanto = 3000;
// How long events handed back may take to come in before the next ones follow.
constexpr qint64 kPlazoEnCamino = 1000;
// The server may hand the program the event that opens a window and the keys
// typed after it in one go (the program was busy): Qt reads them all before
// it delivers the first, so a key read then cannot yet tell that a window is
// opening. Such a key waits until the event before it that may open one (a
// click, a key pressed, a space let go) has reached the program; one Qt
// drops is waited for at most kPlazoEntrega. A turn of the wheel and a click
// on a blocked window open nothing (Qt hands on the first as a wheel event
// and drops the second): no key waits for them.
constexpr qint64 kPlazoEntrega = 500;

// Whether the server's time `a` is `b` or later (it wraps every 49 days).
bool noAntes(uint32_t a, uint32_t b) { return int32_t(a - b) >= 0; }

// Whether Qt drops the input it would hand `w`, blocked by a modal window.
bool bloqueada(const QWindow* w)
{
    const QWindow* modal = QGuiApplication::modalWindow();
    if (!w || !modal || w == modal || modal->isAncestorOf(w, QWindow::IncludeTransients)) return false;
    if (w->type() == Qt::Popup || w->type() == Qt::ToolTip) return false;
    if (modal->modality() != Qt::WindowModal) return true;
    for (const QWindow* p = modal->transientParent() ? modal->transientParent() : modal->parent(); p;
         p = p->transientParent() ? p->transientParent() : p->parent())
        if (p == w) return true;
    return false;
}

// The window of the program whose X window is `id`, or nullptr.
QWindow* ventanaX(uint32_t id)
{
    if (id == XCB_NONE) return nullptr;
    for (QWindow* w : QGuiApplication::allWindows())
        if (w->handle() && uint32_t(w->winId()) == id) return w;
    return nullptr;
}

// The core protocol's mask of mouse button `b` (1 to 5) in an event's state.
uint16_t mascaraBoton(uint32_t b) { return b >= 1 && b <= 5 ? uint16_t(XCB_BUTTON_MASK_1 << (b - 1)) : 0; }

// The mouse's event as the core protocol carries it, read from the server's.
struct Puntero {
    uint8_t tipo = 0; // XCB_BUTTON_PRESS, XCB_BUTTON_RELEASE or XCB_MOTION_NOTIFY
    uint32_t detalle = 0, tiempo = 0;
    xcb_window_t raiz = XCB_NONE, ventana = XCB_NONE;
    int16_t x = 0, y = 0; // on the screen
    uint16_t estado = 0; // modifiers and buttons before the event
    bool rueda = false; // Qt makes a turn of the wheel of it
    bool emulado = false; // one Qt ignores: made by the server for another, or a device's own copy
};

template <typename T>
T leer(const uint8_t* p, size_t en)
{
    T v;
    memcpy(&v, p + en, sizeof v);
    return v;
}

// XInput 2's button press (4), release (5) and motion (6) as the core
// protocol would carry them. The layout is the device event's, with the
// full sequence number XCB puts after the first 32 bytes.
Puntero desdeXInput(const uint8_t* p, uint16_t tipoXI)
{
    Puntero r;
    r.tipo = tipoXI == 4 ? XCB_BUTTON_PRESS : tipoXI == 5 ? XCB_BUTTON_RELEASE : XCB_MOTION_NOTIFY;
    r.tiempo = leer<uint32_t>(p, 12);
    r.detalle = tipoXI == 6 ? 0 : leer<uint32_t>(p, 16);
    r.raiz = leer<uint32_t>(p, 20);
    r.ventana = leer<uint32_t>(p, 24);
    // Fixed point 16.16, as Qt rounds it.
    r.x = int16_t(leer<int32_t>(p, 36) / 0x10000);
    r.y = int16_t(leer<int32_t>(p, 40) / 0x10000);
    const uint16_t botonesLargo = leer<uint16_t>(p, 52);
    const uint16_t valoresLargo = leer<uint16_t>(p, 54);
    // XIPointerEmulated; and the same event as the device itself gives it
    // (its own id as the source), which Qt takes only from the master pointer.
    r.emulado = (leer<uint32_t>(p, 60) & 0x10000) || leer<uint16_t>(p, 10) == leer<uint16_t>(p, 56);
    const uint32_t modificadores = leer<uint32_t>(p, 76); // effective
    const uint8_t grupo = p[83]; // effective
    uint16_t botones = 0;
    const uint8_t* mascara = p + 84;
    for (uint32_t b = 1; b <= 5 && b < botonesLargo * 32u; ++b)
        if (mascara[b / 8] & (1u << (b % 8))) botones |= mascaraBoton(b);
    r.estado = uint16_t((modificadores & 0xff) | botones | ((grupo & 3) << 13));
    if (tipoXI == 6) {
        // A wheel with scroll valuators turns them on a motion: any valuator
        // beyond the position's two.
        const uint8_t* valores = mascara + botonesLargo * 4;
        for (int i = 0; i < valoresLargo * 4 && !r.rueda; ++i) r.rueda = (valores[i] & (i == 0 ? 0xfc : 0xff)) != 0;
    } else {
        r.rueda = tipoXI == 5 && r.detalle >= 4 && r.detalle <= 7;
        // Its press makes nothing; it goes on with the release.
        if (r.detalle >= 4 && r.detalle <= 7 && tipoXI == 4) r.emulado = true;
    }
    return r;
}

class Adelanto : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Adelanto(QObject* padre) : QObject(padre)
    {
        if (auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>()) conexion_ = x->connection();
        if (conexion_) {
            // Qt takes the mouse through XInput 2 where the server has it.
            static const char kXInput[] = "XInputExtension";
            const auto pedido = xcb_query_extension(conexion_, sizeof kXInput - 1, kXInput);
            if (xcb_query_extension_reply_t* r = xcb_query_extension_reply(conexion_, pedido, nullptr)) {
                if (r->present) xinput_ = r->major_opcode;
                free(r);
            }
        }
        reloj_ = new QTimer(this);
        reloj_->setInterval(20);
        connect(reloj_, &QTimer::timeout, this, &Adelanto::revisar);
        // A window shown is waited for until the keyboard goes to a window:
        // to it, or, if the user or the window manager chose another, there.
        connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* w) {
            if (w)
                abriendo_ = nullptr;
            else if (conexion_)
                QTimer::singleShot(0, this, &Adelanto::recobrarTeclado);
        });
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &Adelanto::revisar, Qt::QueuedConnection);
        if (conexion_) qApp->installNativeEventFilter(this);
    }
    ~Adelanto() override
    {
        if (conexion_ && qApp) qApp->removeNativeEventFilter(this);
    }

    // An access key began pressing `boton`: what is typed during its press
    // waits for what the click opens.
    void Prensa(QAbstractButton* boton)
    {
        if (!conexion_) return;
        prensa_ = boton;
        seguirClic(boton);
    }

    // A click (the mouse's, or Enter's) is about to reach `boton`: what is
    // typed while its handlers run, before the window they open shows (a
    // window that paints a cover first lets events in), waits for it too.
    void Clic(QAbstractButton* boton)
    {
        if (!conexion_) return;
        prensa_ = nullptr;
        seguirClic(boton);
    }

    // A window of the program shows: it takes the keys typed ahead once it has the keyboard.
    void Mostrada(QWidget* ventana)
    {
        if (!conexion_) return;
        abriendo_ = ventana;
        prensa_ = nullptr;
        trasPrensa_ = false;
        vencida_ = nullptr;
        desde_.start();
        const int nivel = nivelActual();
        // Shown from the loop a box closed back into: that box's code has gone on.
        if (cierre_ >= 0 && nivel <= cierre_) cierre_ = -1;
        std::erase_if(mostradas_, [ventana](const auto& m) { return !m.first || m.first == ventana; });
        mostradas_.emplace_back(QPointer<QWidget>(ventana), nivel);
    }

    // A window of the program hides. One that ran its own loop (a box, a
    // window shown modally) is gone for the code that showed it only once
    // that loop has ended: what follows the event that closed it waits.
    void Cerrada(QWidget* ventana)
    {
        if (!conexion_) return;
        desdeCerrada_.start();
        int nivel = -1;
        std::erase_if(mostradas_, [ventana, &nivel](const auto& m) {
            if (m.first == ventana) nivel = m.second;
            return !m.first || m.first == ventana;
        });
        if (nivel < 0 || nivelActual() <= nivel) return;
        cierre_ = cierre_ < 0 ? nivel : std::min(cierre_, nivel);
        desdeCierre_.start();
    }

    // A window of the program that has the keyboard is about to hide (its
    // X window not yet unmapped): under a window manager, the keyboard goes
    // straight to the window that gets it back. Unmapped with the keyboard,
    // X would give it to nobody (to the window under the pointer) until the
    // window manager chose where it goes, and openbox first gives it to a
    // window of its own, so a key typed in that moment (right after
    // answering a box) reaches no window of the program at all. Without a
    // window manager the keys X then gives the root are held as any key the
    // program's hold of the keyboard brings, and the window is given the
    // keyboard by Qt's own request, which one made here would overrule (X
    // drops a focus request older than the last one).
    void Ocultandose(QWidget* ventana)
    {
        if (!conexion_ || xcb_connection_has_error(conexion_)) return;
        QWindow* propia = ventana->windowHandle();
        if (!propia || QGuiApplication::focusWindow() != propia) return;
        if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != ventana) return;
        QWidget* destino = ventana->parentWidget() ? ventana->parentWidget()->window() : ultimaVisible(ventana);
        if (!destino || destino == ventana || !destino->isVisible() || !esVentanaComun(destino) ||
            !destino->windowHandle() || !destino->windowHandle()->handle() || ventanaDelAdministrador() == XCB_NONE)
            return;
        xcb_set_input_focus(conexion_, XCB_INPUT_FOCUS_PARENT, xcb_window_t(destino->winId()), XCB_CURRENT_TIME);
    }

    // The window that had the keyboard goes and no other of the program
    // shows (the main window closing before the maintenance window opens):
    // until the next one has it, no other program may take the keys meant
    // for it (a window manager hands the keyboard to whatever is left), so
    // the program holds the keyboard meanwhile.
    void SinVentana()
    {
        if (!conexion_) return;
        sinVentana_ = true;
        vencida_ = nullptr;
        desde_.start();
        if (!agarrado_) {
            const xcb_setup_t* setup = xcb_get_setup(conexion_);
            const xcb_screen_iterator_t pantalla = xcb_setup_roots_iterator(setup);
            if (pantalla.rem > 0) {
                const auto pedido = xcb_grab_keyboard(conexion_, false, pantalla.data->root, XCB_CURRENT_TIME,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
                xcb_discard_reply(conexion_, pedido.sequence);
                xcb_flush(conexion_);
                agarrado_ = true;
            }
        }
        if (!reloj_->isActive()) reloj_->start();
    }

    int EnEspera() const { return int(cola_.size()) + enCamino_ + (activo_ || entregando_ ? 1 : 0); }

    // Qt delivers an input event of the server's time `tiempo`: every event
    // before it has been delivered too.
    void Entregado(ulong tiempo)
    {
        if (pendiente_ && tiempo != 0 && noAntes(uint32_t(tiempo), tiempoPendiente_)) pendiente_ = false;
    }

    // Qt hands `ventana` a turn of the wheel (`ev`, spontaneous) made of an
    // event that has its place in the queue: it waits there, and true is returned.
    bool Retener(QWindow* ventana, const QEvent* ev)
    {
        if (reenviando_) return false;
        const auto tiempo = uint32_t(static_cast<const QInputEvent*>(ev)->timestamp());
        for (Retenido& r : cola_)
            if (r.clase == Clase::Rueda && !r.rueda && r.tiempo == tiempo) {
                r.rueda.reset(ev->clone());
                r.ventanaRueda = ventana;
                return true;
            }
        return false;
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t") return false;
        auto* e = static_cast<xcb_generic_event_t*>(mensaje);
        const uint8_t clase = e->response_type & 0x7f;
        switch (clase) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY: {
            auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
            if (e->response_type & 0x80) return devuelto(*b);
            // The core protocol's own, from a server without XInput 2.
            Puntero p;
            p.tipo = clase;
            p.detalle = clase == XCB_MOTION_NOTIFY ? 0 : b->detail;
            p.tiempo = b->time;
            p.raiz = b->root;
            p.ventana = b->event;
            p.x = b->root_x;
            p.y = b->root_y;
            p.estado = b->state;
            p.rueda = clase == XCB_BUTTON_PRESS && b->detail >= 4 && b->detail <= 7;
            p.emulado = clase == XCB_BUTTON_RELEASE && b->detail >= 4 && b->detail <= 7;
            return punteroLeido(p);
        }
        case XCB_GE_GENERIC: {
            auto* g = reinterpret_cast<xcb_ge_generic_event_t*>(e);
            if (!xinput_ || g->extension != xinput_ || g->event_type < 4 || g->event_type > 6) return false;
            return punteroLeido(desdeXInput(reinterpret_cast<const uint8_t*>(e), g->event_type));
        }
        case XCB_MAPPING_NOTIFY:
            mapaLeido_ = false;
            return false;
        case XCB_KEY_PRESS:
        case XCB_KEY_RELEASE:
            break;
        default:
            return false;
        }
        auto* k = static_cast<xcb_key_press_event_t*>(mensaje);
        if (e->response_type & 0x80) return devuelto(*k);
        // A key the program's hold of the keyboard brought (addressed to the
        // root window) is no window's yet: Qt would drop it.
        const bool delAgarre = k->event == k->root;
        if (!delAgarre && !retiene() && !enTransito()) {
            if (abreVentana(*k)) anotarPendiente(k->time);
            return false;
        }
        retener(Clase::Tecla, *k, cola_.size());
        return true;
    }

private:
    enum class Clase : uint8_t { Tecla, Raton, Rueda };
    // An event held: a key or the mouse's as the core protocol carries it,
    // or the place of a turn of the wheel and, once Qt made it, its event.
    struct Retenido {
        Clase clase;
        xcb_key_press_event_t ev; // a button's and a motion's share its layout
        uint32_t tiempo;
        std::unique_ptr<QEvent> rueda;
        QPointer<QWindow> ventanaRueda;
    };

    static int nivelActual() { return QThread::currentThread()->loopLevel(); }

    // Whether what comes in now waits behind what is held or on its way.
    bool retiene() { return !cola_.empty() || enCamino_ > 0 || entregando_ || pendienteVivo(); }

    // While an access key's press is drawn, or a click's handlers run, the
    // window under the mouse may be about to change.
    bool enPrensa() const
    {
        return ((prensa_ && prensa_->isDown()) || trasPrensa_) && desde_.elapsed() < kPlazoAdelanto;
    }

    void retener(Clase clase, const xcb_key_press_event_t& k, size_t donde)
    {
        Retenido r{clase, k, k.time, nullptr, nullptr};
        r.ev.response_type &= 0x7f;
        cola_.insert(cola_.begin() + ptrdiff_t(donde), std::move(r));
        activo_ = true;
        if (!reloj_->isActive()) reloj_->start();
    }

    // The mouse's event from the server, before Qt reads it: held while
    // anything is held, true then.
    bool punteroLeido(const Puntero& p)
    {
        if (p.emulado) return false;
        if (p.rueda) {
            if (retiene()) {
                cola_.push_back(Retenido{Clase::Rueda, {}, p.tiempo, nullptr, nullptr});
                activo_ = true;
                if (!reloj_->isActive()) reloj_->start();
            }
            return false;
        }
        if (!retiene() && !enPrensa()) {
            if (p.tipo != XCB_MOTION_NOTIFY) botonLeido(p.detalle, p.ventana, p.tiempo);
            return false;
        }
        xcb_key_press_event_t k{};
        k.response_type = p.tipo;
        k.detail = uint8_t(p.detalle);
        k.time = p.tiempo;
        k.root = p.raiz;
        k.event = p.ventana;
        k.child = XCB_NONE;
        k.root_x = p.x;
        k.root_y = p.y;
        k.state = p.estado;
        k.same_screen = 1;
        retener(Clase::Raton, k, cola_.size());
        return true;
    }

    // An event handed back comes in. Behind an event not yet delivered, or
    // while what an earlier one opens is on its way (an access key's drawn
    // press, the window it opens), it waits again, before those made meanwhile.
    template <typename T>
    bool devuelto(const T& ev)
    {
        xcb_key_press_event_t k;
        static_assert(sizeof k == sizeof ev);
        memcpy(&k, &ev, sizeof k);
        const uint8_t tipo = k.response_type & 0x7f;
        const bool tecla = tipo == XCB_KEY_PRESS || tipo == XCB_KEY_RELEASE;
        if (enCamino_ > 0) --enCamino_;
        if (!pendienteVivo() && frente_ == 0 && !enTransito()) {
            // The last one of a batch is waited for until Qt delivers it,
            // and one that may open a window in any case.
            if (tecla ? abreVentana(k) || enCamino_ == 0 : abreRaton(k)) anotarPendiente(k.time);
            return false;
        }
        retener(tecla ? Clase::Tecla : Clase::Raton, k, frente_++);
        return true;
    }

    // A button of the mouse (not the wheel's) on a window Qt does not block:
    // it may open a window.
    static bool abreRaton(const xcb_key_press_event_t& k) { return esBoton(k) && !bloqueada(ventanaX(k.event)); }

    static bool esBoton(const xcb_key_press_event_t& k)
    {
        return (k.response_type & 0x7f) != XCB_MOTION_NOTIFY && !(k.detail >= 4 && k.detail <= 7);
    }

    // A mouse button read from the server and let through, not yet
    // delivered. A button that may open a window is waited for by what comes
    // after it; the wheel's (4 to 7) and one on a window Qt blocks never are.
    void botonLeido(uint32_t boton, uint32_t ventana, uint32_t tiempo)
    {
        if (boton >= 4 && boton <= 7) return;
        if (bloqueada(ventanaX(ventana))) return;
        anotarPendiente(tiempo);
    }

    bool pendienteVivo()
    {
        if (pendiente_ && desdePendiente_.elapsed() >= kPlazoEntrega) pendiente_ = false;
        return pendiente_;
    }

    // Noted as the event is read. Qt hands it on in the same turn of its loop
    // (its delivery may run a box's loop): by the next turn it has been
    // delivered, also where a filter in front of this one swallows it (input
    // made during a wait for the data file), which this filter never sees.
    void anotarPendiente(uint32_t tiempo)
    {
        if (!pendiente_ || int32_t(tiempo - tiempoPendiente_) > 0) tiempoPendiente_ = tiempo;
        pendiente_ = true;
        desdePendiente_.start();
        QMetaObject::invokeMethod(
            this, [this, tiempo] { Entregado(tiempo); }, Qt::QueuedConnection);
    }

    // Qt counts no window of the program as having the keyboard. A window
    // manager that sees a box shown and answered in one go (the program was
    // busy as the user typed, or answered it itself at once) may give the
    // keyboard back to the program's window in a way Qt takes as the
    // keyboard gone (a focus out with no focus in after it), or, once the box
    // is gone, to no window at all. Where X gives the keyboard to a window of
    // the program, that window has it for Qt too; where X gives it to no
    // client just after a window of the program hid, or while the user's
    // keys wait to be handed back (they were typed for the program), the
    // program's window takes it again, as it had it, instead of staying
    // without it (the keys unfocused after kPlazoAdelanto). A window of
    // another program the user went to keeps it.
    void recobrarTeclado()
    {
        if (!conexion_ || xcb_connection_has_error(conexion_) || QGuiApplication::focusWindow() || sinVentana_) return;
        xcb_get_input_focus_reply_t* f = xcb_get_input_focus_reply(conexion_, xcb_get_input_focus(conexion_), nullptr);
        if (!f) return;
        const xcb_window_t foco = f->focus;
        free(f);
        QWindow* propia = ventanaX(foco);
        const bool trasCerrar = desdeCerrada_.isValid() && desdeCerrada_.elapsed() < kPlazoAdelanto;
        if (propia ? !propia->isVisible() : ((cola_.empty() && !trasCerrar) || abriendo_ || !deNadie(foco))) return;
        QWidget* modal = QApplication::activeModalWidget();
        QWidget* v = modal && modal->isVisible() ? modal : ultimaVisible();
        if (!v || !esVentanaComun(v) || !v->windowHandle() || bloqueada(v->windowHandle())) return;
        // Taken from nobody first, so that X tells Qt the window has it, also
        // where it had it already.
        xcb_set_input_focus(conexion_, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_NONE, XCB_CURRENT_TIME);
        xcb_set_input_focus(conexion_, XCB_INPUT_FOCUS_PARENT, xcb_window_t(v->winId()), XCB_CURRENT_TIME);
        xcb_flush(conexion_);
    }

    // Whether the keyboard given to `foco` is given to no client: to none,
    // to the pointer's window, to the root, or to the window a window manager
    // keeps for having none focused (the one its _NET_SUPPORTING_WM_CHECK
    // names).
    bool deNadie(xcb_window_t foco)
    {
        if (foco == XCB_NONE || foco == XCB_INPUT_FOCUS_POINTER_ROOT) return true;
        const xcb_screen_iterator_t pantalla = xcb_setup_roots_iterator(xcb_get_setup(conexion_));
        if (pantalla.rem <= 0) return false;
        if (foco == pantalla.data->root) return true;
        const xcb_window_t propia = ventanaDelAdministrador();
        return propia != XCB_NONE && propia == foco;
    }

    // The window a window manager names as its own (_NET_SUPPORTING_WM_CHECK
    // on the root), or none: no window manager runs.
    xcb_window_t ventanaDelAdministrador()
    {
        const xcb_screen_iterator_t pantalla = xcb_setup_roots_iterator(xcb_get_setup(conexion_));
        if (pantalla.rem <= 0) return XCB_NONE;
        // Asked of the server once it exists (it does once a window manager has run).
        if (atomoGestor_ == XCB_NONE) {
            static const char kNombre[] = "_NET_SUPPORTING_WM_CHECK";
            xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(
                conexion_, xcb_intern_atom(conexion_, true, sizeof kNombre - 1, kNombre), nullptr);
            if (!a) return XCB_NONE;
            atomoGestor_ = a->atom;
            free(a);
            if (atomoGestor_ == XCB_NONE) return XCB_NONE;
        }
        xcb_get_property_reply_t* p = xcb_get_property_reply(
            conexion_, xcb_get_property(conexion_, false, pantalla.data->root, atomoGestor_, XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        if (!p) return XCB_NONE;
        const xcb_window_t w = xcb_get_property_value_length(p) >= int(sizeof(xcb_window_t))
            ? *static_cast<const xcb_window_t*>(xcb_get_property_value(p))
            : XCB_NONE;
        free(p);
        return w;
    }

    // Whether a box closed and the loop it ran has not yet given way to the
    // code that showed it.
    bool cerrandoCaja()
    {
        if (cierre_ < 0) return false;
        if (nivelActual() > cierre_ && desdeCierre_.elapsed() < kPlazoAdelanto) return true;
        cierre_ = -1;
        return false;
    }

    // Whether the key may open a window or a box, or close one: any key
    // pressed, a space let go (a button clicks on its release). Not only
    // Enter, Escape, a function key or an access key: a key that moves the
    // focus (Tab, Shift+Tab, an arrow out of a grid's cell, Enter as Tab)
    // runs the check of the box it leaves, which may show a message, and a
    // key that changes a list's choice runs its handler, which may too.
    bool abreVentana(const xcb_key_press_event_t& k)
    {
        if ((k.response_type & 0x7f) == XCB_KEY_PRESS) return true;
        if (!mapaLeido_) leerMapa();
        return espacios_.test(k.detail);
    }

    void leerMapa()
    {
        mapaLeido_ = true;
        espacios_.reset();
        const xcb_setup_t* setup = xcb_get_setup(conexion_);
        const xcb_keycode_t desde = setup->min_keycode;
        const int cuantas = setup->max_keycode - setup->min_keycode + 1;
        const auto pedido = xcb_get_keyboard_mapping(conexion_, desde, uint8_t(cuantas));
        xcb_get_keyboard_mapping_reply_t* r = xcb_get_keyboard_mapping_reply(conexion_, pedido, nullptr);
        if (!r) return;
        const xcb_keysym_t* simbolos = xcb_get_keyboard_mapping_keysyms(r);
        const int porTecla = r->keysyms_per_keycode;
        for (int i = 0; i < cuantas && porTecla > 0; ++i) {
            if (simbolos[i * porTecla] == 0x20) espacios_.set(desde + i);
        }
        free(r);
    }

    // The window that is taking the keyboard and has not got it yet, or nullptr.
    QWidget* entrante() const
    {
        if (QApplication::activePopupWidget()) return nullptr;
        QWindow* foco = QGuiApplication::focusWindow();
        const auto sinTeclado = [this, foco](QWidget* w) {
            if (!w || !w->isVisible() || w == vencida_) return false;
            for (QWindow* f = foco; f; f = f->transientParent())
                if (f == w->windowHandle()) return false;
            return true;
        };
        if (QWidget* modal = QApplication::activeModalWidget(); sinTeclado(modal)) return modal;
        if (sinTeclado(abriendo_)) return abriendo_;
        return nullptr;
    }

    bool enTransito() const
    {
        if ((prensa_ && prensa_->isDown()) || trasPrensa_) return desde_.elapsed() < kPlazoAdelanto;
        if (sinVentana_) {
            QWindow* foco = QGuiApplication::focusWindow();
            if (!foco || !foco->isVisible()) return desde_.elapsed() < kPlazoAdelanto;
        }
        return entrante() != nullptr;
    }

    void soltarTeclado()
    {
        sinVentana_ = false;
        if (!agarrado_) return;
        agarrado_ = false;
        xcb_ungrab_keyboard(conexion_, XCB_CURRENT_TIME);
        xcb_flush(conexion_);
    }

    void revisar()
    {
        if (enCamino_ > 0 && enviadas_.elapsed() > kPlazoEnCamino) enCamino_ = 0; // lost on the way
        if (sinVentana_ && (!enTransito() || desde_.elapsed() >= kPlazoAdelanto)) soltarTeclado();
        if (cola_.empty()) {
            // Everything held has been handed on and the last of it delivered.
            if (enCamino_ == 0 && !entregando_ && !pendienteVivo()) activo_ = false;
            if (sinVentana_ || activo_) return;
            if (enCamino_ == 0) reloj_->stop();
            return;
        }
        if (enCamino_ > 0 || entregando_) return;
        if (pendienteVivo() || cerrandoCaja()) return;
        const bool tecla = cola_.front().clase == Clase::Tecla;
        if (enTransito()) {
            if (desde_.elapsed() < kPlazoAdelanto) return;
            // A window that does not take the keyboard gets its keys all the same.
            vencida_ = entrante();
            prensa_ = nullptr;
            trasPrensa_ = false;
            soltarTeclado();
        } else if (!listo_ && tecla) {
            // Once the window has the keyboard, what its activation set off
            // (its first focus, a value selected) runs first.
            listo_ = true;
            QTimer::singleShot(0, this, &Adelanto::revisar);
            return;
        }
        listo_ = false;
        if (cola_.front().clase == Clase::Rueda)
            entregarRueda();
        else
            devolver();
    }

    // Hands on the turn of the wheel at the head of the queue, inside the
    // program (Qt takes no wheel the server is sent). From a posted call, not
    // from the check's timer: a window it opens runs its loop inside, where
    // that timer, still at work, would never come round again.
    void entregarRueda()
    {
        Retenido r = std::move(cola_.front());
        cola_.pop_front();
        // Qt made no wheel of it (on a window a modal one blocks): nothing to hand on.
        if (!r.rueda) return;
        entregando_ = true;
        auto lote = std::make_shared<Retenido>(std::move(r));
        QMetaObject::invokeMethod(
            this,
            [this, lote] {
                entregando_ = false;
                QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &Adelanto::revisar); });
                if (QWindow* w = lote->ventanaRueda; w && w->isVisible() && !bloqueada(w)) {
                    // As the user's own turn, which Qt passes on to the
                    // parents of a widget that does not take it (a box in a
                    // grid's cell, a page that scrolls) only when it is
                    // spontaneous; sendEvent would make it the program's.
                    // This is how Qt's own test tools hand on an event as
                    // the user's (header only, no test library).
                    QSpontaneKeyEvent::setSpontaneous(lote->rueda.get());
                    reenviando_ = true;
                    qApp->notify(w, lote->rueda.get());
                    reenviando_ = false;
                }
            },
            Qt::QueuedConnection);
    }

    // Hands back to the server what is held, in order, up to the first event
    // that may open or close a window; what follows it is addressed once it
    // has had its effect.
    void devolver()
    {
        soltarTeclado();
        // Keys go to a window that shows: one going away may no longer be
        // there when the server hands them on, and they would be lost with it.
        QWindow* destino = nullptr;
        if (QWindow* foco = QGuiApplication::focusWindow(); foco && foco->isVisible() && foco->handle())
            destino = foco;
        else if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            destino = modal->windowHandle();
        else if (QWidget* ultima = VentanaActual())
            destino = ultima->windowHandle();
        size_t n = 0;
        while (n < cola_.size() && cola_[n].clase != Clase::Rueda) {
            Retenido& r = cola_[n++];
            if (r.clase == Clase::Tecla) {
                enviarTecla(r.ev, destino);
                if (abreVentana(r.ev)) break;
            } else if (QWindow* w = enviarRaton(r.ev); w && esBoton(r.ev) && !bloqueada(w)) {
                break;
            }
        }
        cola_.erase(cola_.begin(), cola_.begin() + ptrdiff_t(n));
        frente_ = 0;
        xcb_flush(conexion_);
        enviadas_.start();
        // Until they are in and delivered.
        if (!reloj_->isActive()) reloj_->start();
    }

    void enviarTecla(xcb_key_press_event_t k, QWindow* destino)
    {
        if (!destino || !destino->handle()) return;
        const auto a = xcb_window_t(destino->winId());
        k.event = a;
        k.child = XCB_NONE;
        xcb_send_event(conexion_, false, a, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&k));
        ++enCamino_;
    }

    // A mouse event goes to the window the X server gave it to: the one
    // under the pointer when the user made it (its moves and release, the
    // window its press went to, by X's grab of the pointer). Never to a
    // window that lies at its place by the time it is handed back: a click
    // made before a box showed would answer it. A press whose window is gone
    // or hidden since (a box an earlier key closed), or blocked by a modal
    // window shown since, is dropped, as Qt drops a click on a blocked
    // window, and its moves and its release with it.
    // The window it went to, or nullptr.
    QWindow* enviarRaton(xcb_key_press_event_t b)
    {
        const uint8_t tipo = b.response_type & 0x7f;
        const uint16_t botones = b.state & 0x1f00;
        // A button pressed or let go while another one is down belongs to the gesture of the first.
        if (botones && descartado_) {
            if (tipo == XCB_BUTTON_RELEASE && !(botones & ~mascaraBoton(b.detail))) descartado_ = false;
            return nullptr;
        }
        QWindow* destino = ventanaX(b.event);
        const bool esta = destino && destino->handle() && destino->isVisible();
        // A press is dropped where its window is gone or blocked; anything
        // else here belongs to no dropped gesture.
        descartado_ = tipo == XCB_BUTTON_PRESS && (!esta || bloqueada(destino));
        if (!esta || descartado_) return nullptr;
        const auto a = xcb_window_t(destino->winId());
        xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
            conexion_, xcb_translate_coordinates(conexion_, b.root, a, b.root_x, b.root_y), nullptr);
        if (!t) return nullptr;
        b.event_x = t->dst_x;
        b.event_y = t->dst_y;
        free(t);
        b.event = a;
        b.child = XCB_NONE;
        xcb_send_event(conexion_, false, a, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&b));
        ++enCamino_;
        // A click gives its window the keyboard, as the desktop does on the
        // user's own click. Held, the desktop saw it while a box stood in
        // front and left the keyboard with the box; the box gone, the window
        // clicked would otherwise stay without it, the keys after the click
        // going nowhere.
        QWindow* tope = destino;
        while (tope->parent()) tope = tope->parent();
        if (tipo == XCB_BUTTON_PRESS && tope != QGuiApplication::focusWindow()) {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->windowHandle() == tope && t->isVisible() && esVentanaComun(t)) {
                    t->activateWindow();
                    break;
                }
        }
        return destino;
    }

    void seguirClic(QAbstractButton* boton)
    {
        vencida_ = nullptr;
        desde_.start();
        disconnect(soltado_);
        disconnect(clic_);
        // Its release comes with its click, unless the mouse moves off the
        // button while it is held (the button is let go then and clicks nothing).
        soltado_ = connect(boton, &QAbstractButton::released, this, [this] {
            if (QGuiApplication::mouseButtons() & Qt::LeftButton) return;
            trasPrensa_ = true;
            desde_.start();
        });
        // After the click's own handlers: a window it opens later (posted)
        // shows within the next turns of the event loop.
        clic_ = connect(
            boton, &QAbstractButton::clicked, this,
            [this] {
                QTimer::singleShot(0, this, [this] {
                    QTimer::singleShot(0, this, [this] {
                        if (trasPrensa_) prensa_ = nullptr;
                        trasPrensa_ = false;
                        revisar();
                    });
                });
            },
            Qt::SingleShotConnection);
    }

    xcb_connection_t* conexion_ = nullptr;
    QTimer* reloj_ = nullptr;
    // What is held, in the server's order.
    std::deque<Retenido> cola_;
    // Events handed back and held again: they go before those made meanwhile.
    size_t frente_ = 0;
    // A turn of the wheel on its way (a posted call), or being handed on now.
    bool entregando_ = false;
    bool reenviando_ = false;
    // Something held, or on its way and not yet delivered.
    bool activo_ = false;
    int enCamino_ = 0;
    QElapsedTimer enviadas_;
    // A press handed back was dropped: its moves and release go with it, until no button is down.
    bool descartado_ = false;
    QElapsedTimer desde_;
    QPointer<QAbstractButton> prensa_;
    bool trasPrensa_ = false;
    QPointer<QWidget> abriendo_;
    QPointer<QWidget> vencida_;
    bool listo_ = false;
    bool sinVentana_ = false;
    bool agarrado_ = false;
    // The windows shown, each with the loop level it was shown from; the
    // lowest level a box closed back into, while its loop has not ended.
    std::vector<std::pair<QPointer<QWidget>, int>> mostradas_;
    int cierre_ = -1;
    QElapsedTimer desdeCierre_;
    // The latest event let through that may open a window, not yet delivered.
    bool pendiente_ = false;
    uint32_t tiempoPendiente_ = 0;
    QElapsedTimer desdePendiente_;
    // Since a window of the program last hid.
    QElapsedTimer desdeCerrada_;
    uint8_t xinput_ = 0;
    xcb_atom_t atomoGestor_ = XCB_NONE;
    bool mapaLeido_ = false;
    std::bitset<256> espacios_;
    QMetaObject::Connection soltado_, clic_;
};

QPointer<Adelanto> adelanto;
} // namespace

int TeclasEnEspera() { return adelanto ? adelanto->EnEspera() : 0; }

namespace {

void alClic(QAbstractButton* boton)
{
    if (adelanto) adelanto->Clic(boton);
}

class Filtro : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        // A turn of the wheel made behind what is held waits in its place.
        if (ev->type() == QEvent::Wheel && adelanto && ev->spontaneous() && obj->isWindowType() &&
            adelanto->Retener(static_cast<QWindow*>(obj), ev))
            return true;
        switch (ev->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            if (adelanto) adelanto->Entregado(static_cast<QInputEvent*>(ev)->timestamp());
            break;
        default:
            break;
        }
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
            if (adelanto && !ev->spontaneous()) adelanto->Cerrada(w);
            if (adelanto &&
                (QApplication::activeWindow() == w || QGuiApplication::focusWindow() == w->windowHandle()) &&
                !otraVisible(w))
                adelanto->SinVentana();
            // (Qt names no active window any more once the active one hides.)
            const bool tenia = w->isModal() || QApplication::activeWindow() == w ||
                (!activaVisible() && (ultimaConTeclado == w || (!recientes.empty() && recientes.front() == w)));
            if (!tenia) return false;
            QWidget* destino = w->parentWidget() ? w->parentWidget()->window() : ultimaVisible(w);
            if (destino && destino != w) darTecladoLuego(destino);
            return false;
        }
        case QEvent::Show:
            if (esVentanaComun(w)) {
                // Told before the window's X window hides (its hide event comes after).
                if (QWindow* h = w->windowHandle(); h && adelanto && !h->property("teclado_ocultar").isValid()) {
                    h->setProperty("teclado_ocultar", true);
                    QPointer<QWidget> ventana(w);
                    QObject::connect(h, &QWindow::visibleChanged, adelanto, [ventana](bool visible) {
                        if (!visible && ventana && adelanto) adelanto->Ocultandose(ventana);
                    });
                }
                if (adelanto && !ev->spontaneous()) adelanto->Mostrada(w);
                if (!activaVisible())
                    darTecladoLuego(w);
                else if (!ev->spontaneous() && Activacion::EsVentanaDelPrograma(w))
                    tomarTeclado(w);
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (auto* boton = qobject_cast<QAbstractButton*>(w);
                boton && boton->isEnabled() && static_cast<QMouseEvent*>(ev)->button() == Qt::LeftButton)
                alClic(boton);
            return false;
        case QEvent::Shortcut:
            // Qt draws the press of an access key's button, then clicks it.
            if (auto* boton = qobject_cast<QAbstractButton*>(w);
                boton && boton->isEnabled() && !static_cast<QShortcutEvent*>(ev)->isAmbiguous()) {
                prensaDeAcceso = boton;
                if (adelanto) adelanto->Prensa(boton);
            }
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
    if (QGuiApplication::platformName() == QLatin1String("xcb")) adelanto = new Adelanto(qApp);
    if (QWidget* a = QApplication::activeWindow()) anotarActiva(a);
}

} // namespace Teclado
