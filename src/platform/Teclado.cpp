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
#include <QTimer>
#include <QWidget>
#include <QWindow>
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
// While keys are held, every mouse event the server made after the first of
// them (buttons, moves, the wheel) is held too, inside the program, as Qt
// was about to hand it to its window, and handed on to that window in the
// order of the server's times between the keys: a click never overtakes the
// keys typed before it, nor keys the click after them. The mouse's events
// go through XInput 2, which cannot be sent back to the server, so the
// program's own queue carries them; the keys go back through the server,
// which addresses them to the window that now has the keyboard as a key
// typed there is. An event Qt never hands to a window (a click on a window a
// modal one blocks) is never held and holds nothing.
constexpr qint64 kPlazoAdelanto = 3000;
// How long keys handed back may take to come in before the next ones follow.
constexpr qint64 kPlazoEnCamino = 1000;
// The server may hand the program the event that opens a window and the keys
// typed after it in one go (the program was busy): Qt reads them all before
// it delivers the first, so a key read then cannot yet tell that a window is
// opening. Such a key waits until the event before it that may open one (a
// click, Enter, Escape, an access key, a function key, a space let go) has
// reached the program; one Qt drops is waited for at most kPlazoEntrega. A
// turn of the wheel and a click on a blocked window open nothing (Qt hands on
// the first as a wheel event and drops the second): no key waits for them.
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

class Adelanto : public QObject, public QAbstractNativeEventFilter {
public:
    explicit Adelanto(QObject* padre) : QObject(padre)
    {
        if (auto* x = qApp->nativeInterface<QNativeInterface::QX11Application>()) conexion_ = x->connection();
        if (conexion_) {
            // Qt takes the mouse's buttons through XInput 2 where the server has it.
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
            if (w) abriendo_ = nullptr;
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

    int EnEspera() const
    {
        return int(retenidas_.size()) + enCamino_ + int(enApp_.size()) + (conCorte_ || entregando_ ? 1 : 0);
    }

    // Qt delivers an input event of the server's time `tiempo`: every event
    // before it has been delivered too.
    void Entregado(ulong tiempo)
    {
        if (pendiente_ && tiempo != 0 && noAntes(uint32_t(tiempo), tiempoPendiente_)) pendiente_ = false;
    }

    // Qt hands `ventana` a mouse event of the server's (`ev`, spontaneous):
    // made after a key that is held, it is held too, and true is returned.
    bool Retener(QWindow* ventana, const QEvent* ev)
    {
        if (!conCorte_) return false;
        const auto tiempo = uint32_t(static_cast<const QInputEvent*>(ev)->timestamp());
        if (!noAntes(tiempo, corte_)) return false;
        enApp_.push_back(Retenido{QPointer<QWindow>(ventana), std::unique_ptr<QEvent>(ev->clone()), tiempo});
        if (!reloj_->isActive()) reloj_->start();
        return true;
    }

    bool nativeEventFilter(const QByteArray& tipo, void* mensaje, qintptr*) override
    {
        if (tipo != "xcb_generic_event_t") return false;
        auto* e = static_cast<xcb_generic_event_t*>(mensaje);
        const uint8_t clase = e->response_type & 0x7f;
        switch (clase) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
            if (!(e->response_type & 0x80)) {
                auto* b = reinterpret_cast<xcb_button_press_event_t*>(e);
                botonLeido(b->detail, b->event, b->time);
            }
            return false;
        case XCB_GE_GENERIC: {
            // XInput 2's button press (4) and release (5): the time, the
            // button and the window follow the device.
            auto* g = reinterpret_cast<xcb_ge_generic_event_t*>(e);
            if (xinput_ && g->extension == xinput_ && (g->event_type == 4 || g->event_type == 5)) {
                uint32_t tiempo, boton, ventana;
                memcpy(&tiempo, reinterpret_cast<const char*>(e) + 12, sizeof tiempo);
                memcpy(&boton, reinterpret_cast<const char*>(e) + 16, sizeof boton);
                memcpy(&ventana, reinterpret_cast<const char*>(e) + 24, sizeof ventana);
                botonLeido(boton, ventana, tiempo);
            }
            return false;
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
        if (e->response_type & 0x80) {
            // One handed back, on its way in now. Behind an event not yet
            // delivered, or while what an earlier one opens is on its way (an
            // access key's drawn press, the window it opens), it waits again,
            // before the keys typed after it.
            if (enCamino_ > 0) --enCamino_;
            if (!pendienteVivo() && frente_ == 0 && !enTransito()) {
                // The last one of a batch is waited for until Qt delivers it:
                // what was made after it (a click held meanwhile) follows it.
                if (abreVentana(*k) || enCamino_ == 0) anotarPendiente(k->time);
                return false;
            }
            retener(*k, frente_++);
            return true;
        }
        // A key the program's hold of the keyboard brought (addressed to the
        // root window) is no window's yet: Qt would drop it.
        const bool delAgarre = k->event == k->root;
        if (!delAgarre && retenidas_.empty() && enApp_.empty() && enCamino_ == 0 && !pendienteVivo() &&
            !enTransito()) {
            if (abreVentana(*k)) anotarPendiente(k->time);
            return false;
        }
        retener(*k, retenidas_.size());
        return true;
    }

private:
    // A mouse event Qt holds back until the keys before it are in.
    struct Retenido {
        QPointer<QWindow> ventana;
        std::unique_ptr<QEvent> ev;
        uint32_t tiempo;
    };

    void retener(const xcb_key_press_event_t& k, size_t donde)
    {
        if (!conCorte_ || !noAntes(k.time, corte_)) corte_ = k.time;
        conCorte_ = true;
        retenidas_.insert(retenidas_.begin() + ptrdiff_t(donde), k);
        if (!reloj_->isActive()) reloj_->start();
    }

    // A mouse button read from the server, not yet delivered. A button that
    // may open a window is waited for by the keys after it; the wheel's
    // (4 to 7) and one on a window Qt blocks never are. While keys are held
    // the event is held in the program (`Retener`) and waited for once handed on.
    void botonLeido(uint32_t boton, uint32_t ventana, uint32_t tiempo)
    {
        if (conCorte_ || (boton >= 4 && boton <= 7)) return;
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && uint32_t(w->winId()) == ventana && bloqueada(w)) return;
        anotarPendiente(tiempo);
    }

    bool pendienteVivo()
    {
        if (pendiente_ && desdePendiente_.elapsed() >= kPlazoEntrega) pendiente_ = false;
        return pendiente_;
    }

    void anotarPendiente(uint32_t tiempo)
    {
        if (!pendiente_ || int32_t(tiempo - tiempoPendiente_) > 0) tiempoPendiente_ = tiempo;
        pendiente_ = true;
        desdePendiente_.start();
    }

    // Whether the key may open a window or a box, or close one: Enter,
    // Escape, a function key or an access key pressed, a space let go (a
    // button clicks on its release).
    bool abreVentana(const xcb_key_press_event_t& k)
    {
        const bool suelta = (k.response_type & 0x7f) == XCB_KEY_RELEASE;
        if (!suelta && (k.state & XCB_MOD_MASK_1)) return true;
        if (!mapaLeido_) leerMapa();
        return (suelta ? espacios_ : abridoras_).test(k.detail);
    }

    void leerMapa()
    {
        mapaLeido_ = true;
        abridoras_.reset();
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
            const xcb_keysym_t s = simbolos[i * porTecla];
            const bool abre = s == 0xff0d /* Return */ || s == 0xff8d /* KP_Enter */ || s == 0xff1b /* Escape */ ||
                (s >= 0xffbe && s <= 0xffe0) /* F1..F35 */;
            if (abre) abridoras_.set(desde + i);
            if (s == 0x20) espacios_.set(desde + i);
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

    // Whether the next held event is a key (else a mouse event).
    bool teclaPrimero() const
    {
        return !retenidas_.empty() && (enApp_.empty() || noAntes(enApp_.front().tiempo, retenidas_.front().time));
    }

    void revisar()
    {
        if (enCamino_ > 0 && enviadas_.elapsed() > kPlazoEnCamino) enCamino_ = 0; // lost on the way
        if (sinVentana_ && (!enTransito() || desde_.elapsed() >= kPlazoAdelanto)) soltarTeclado();
        if (retenidas_.empty() && enApp_.empty()) {
            // Everything held has been handed on and the last of it delivered.
            if (enCamino_ == 0 && !entregando_ && !pendienteVivo()) conCorte_ = false;
            if (sinVentana_ || conCorte_) return;
            if (enCamino_ == 0) reloj_->stop();
            return;
        }
        if (enCamino_ > 0 || entregando_) return;
        if (pendienteVivo()) return;
        if (enTransito()) {
            if (desde_.elapsed() < kPlazoAdelanto) return;
            // A window that does not take the keyboard gets its keys all the same.
            vencida_ = entrante();
            prensa_ = nullptr;
            trasPrensa_ = false;
            soltarTeclado();
        } else if (!listo_ && teclaPrimero()) {
            // Once the window has the keyboard, what its activation set off
            // (its first focus, a value selected) runs first.
            listo_ = true;
            QTimer::singleShot(0, this, &Adelanto::revisar);
            return;
        }
        listo_ = false;
        if (teclaPrimero())
            soltar();
        else
            entregar();
    }

    // Hands on the mouse events held before the next key: moves together,
    // up to the first button or wheel event, which may open a window (its own
    // loop then runs the rest). They are handed on from a posted call, not
    // from the check's timer: a window they open runs its loop inside, where
    // that timer, still at work, would never come round again.
    void entregar()
    {
        auto lote = std::make_shared<std::vector<Retenido>>();
        while (!enApp_.empty() && !teclaPrimero()) {
            lote->push_back(std::move(enApp_.front()));
            enApp_.pop_front();
            if (lote->back().ev->type() != QEvent::MouseMove) break;
        }
        entregando_ = true;
        QMetaObject::invokeMethod(
            this,
            [this, lote] {
                entregando_ = false;
                QTimer::singleShot(0, this, [this] { QTimer::singleShot(0, this, &Adelanto::revisar); });
                for (Retenido& r : *lote)
                    if (r.ventana && r.ventana->isVisible() && !bloqueada(r.ventana))
                        QCoreApplication::sendEvent(r.ventana, r.ev.get());
            },
            Qt::QueuedConnection);
    }

    // Hands back to the server the keys held before the next mouse event.
    void soltar()
    {
        soltarTeclado();
        // A window that shows: one going away may no longer be there when
        // the server hands the keys on, and they would be lost with it.
        QWindow* destino = nullptr;
        if (QWindow* foco = QGuiApplication::focusWindow(); foco && foco->isVisible() && foco->handle())
            destino = foco;
        else if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible())
            destino = modal->windowHandle();
        else if (QWidget* ultima = VentanaActual())
            destino = ultima->windowHandle();
        size_t n = 0;
        while (n < retenidas_.size() && (enApp_.empty() || noAntes(enApp_.front().tiempo, retenidas_[n].time))) ++n;
        if (destino && destino->handle()) {
            const auto a = xcb_window_t(destino->winId());
            for (size_t i = 0; i < n; ++i) {
                xcb_key_press_event_t k = retenidas_[i];
                k.event = a;
                k.child = XCB_NONE;
                xcb_send_event(conexion_, false, a, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&k));
                ++enCamino_;
            }
        }
        retenidas_.erase(retenidas_.begin(), retenidas_.begin() + ptrdiff_t(n));
        frente_ = 0;
        xcb_flush(conexion_);
        enviadas_.start();
        // Until they are in and delivered.
        if (!reloj_->isActive()) reloj_->start();
    }

    void seguirClic(QAbstractButton* boton)
    {
        vencida_ = nullptr;
        desde_.start();
        disconnect(soltado_);
        disconnect(clic_);
        // Its release comes with its click only.
        soltado_ = connect(
            boton, &QAbstractButton::released, this,
            [this] {
                trasPrensa_ = true;
                desde_.start();
            },
            Qt::SingleShotConnection);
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
    std::vector<xcb_key_press_event_t> retenidas_;
    // The mouse events held behind them, in the server's order.
    std::deque<Retenido> enApp_;
    // Some of them on their way (a posted call).
    bool entregando_ = false;
    // While keys are held or on their way (`conCorte_`), the server's time of
    // the first: the mouse events from then on are held too.
    bool conCorte_ = false;
    uint32_t corte_ = 0;
    int enCamino_ = 0;
    QElapsedTimer enviadas_;
    QElapsedTimer desde_;
    QPointer<QAbstractButton> prensa_;
    bool trasPrensa_ = false;
    QPointer<QWidget> abriendo_;
    QPointer<QWidget> vencida_;
    bool listo_ = false;
    bool sinVentana_ = false;
    bool agarrado_ = false;
    // Keys handed back and held again: they go before those typed meanwhile.
    size_t frente_ = 0;
    // The latest event let through that may open a window, not yet delivered.
    bool pendiente_ = false;
    uint32_t tiempoPendiente_ = 0;
    QElapsedTimer desdePendiente_;
    uint8_t xinput_ = 0;
    bool mapaLeido_ = false;
    std::bitset<256> abridoras_, espacios_;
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
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // Made after keys that are held: it waits behind them.
            if (adelanto && ev->spontaneous() && obj->isWindowType() &&
                adelanto->Retener(static_cast<QWindow*>(obj), ev))
                return true;
            break;
        default:
            break;
        }
        switch (ev->type()) {
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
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
            if (adelanto && (QApplication::activeWindow() == w || QGuiApplication::focusWindow() == w->windowHandle()) &&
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
