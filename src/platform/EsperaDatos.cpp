#include "platform/EsperaDatos.h"

#include "platform/FinPedido.h"
#include "platform/PintarAhora.h"

#include <QApplication>
#include <QInputEvent>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

#include <sqlcipher/sqlite3.h>

namespace {

// A file let go within this time was no wait worth showing (another program
// finishing its own write).
constexpr qint64 kAntesDelAviso = 150;
// Between tries for the file, and between paints of the windows.
constexpr qint64 kPaso = 20;
constexpr qint64 kRepintado = 250;
// Input stamps older than this are not read as times of this machine's clock.
constexpr quint32 kPlausible = 2u * 60u * 1000u;

// Milliseconds of the monotonic clock. An X server on this machine stamps its
// input events with the same clock (ms, 32 bits).
qint64 relojMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

struct Conexion {
    int plazo = 0;
};

// Never destroyed: a connection may be closed from a destructor that runs
// while the program ends (exit() from Qt's X platform when the X server goes
// away runs the static destructors in an order of its own), and it must find
// the table still there.
std::map<sqlite3*, std::unique_ptr<Conexion>>& conexiones()
{
    static auto* c = new std::map<sqlite3*, std::unique_ptr<Conexion>>;
    return *c;
}

// The time of a wait that was shown, for the input made during it.
struct Tramo {
    qint64 desde = 0;
    qint64 hasta = -1; // -1 while it goes on
};

struct Espera {
    bool activa = false;
    bool avisada = false;
    // A wait ran out: the rest of the user's action waits no more.
    bool agotada = false;
    int nivelAgotada = 0; // the event loop the action runs from
    QPointer<QTimer> finAccion;
    qint64 inicio = 0;
    qint64 ultima = 0; // the last try for the file
    qint64 pintada = 0;
    QPointer<QWidget> ventana; // the one that shows the notice
    std::vector<Tramo> tramos;
};

Espera& espera()
{
    // Never destroyed either: a statement that ends while the program ends
    // still tells it.
    static auto* e = new Espera;
    return *e;
}

bool conVentanas()
{
    QCoreApplication* app = QCoreApplication::instance();
    return qobject_cast<QApplication*>(app) && QThread::currentThread() == app->thread();
}

bool hechoDuranteEspera(const QInputEvent* ev)
{
    static const bool x = QGuiApplication::platformName() == QLatin1String("xcb");
    if (!x || ev->timestamp() == 0) return false;
    const auto sello = quint32(ev->timestamp());
    const auto ahora = quint32(relojMs());
    if (ahora - sello >= kPlausible) return false;
    for (const Tramo& t : espera().tramos) {
        const auto desde = quint32(t.desde);
        const auto hasta = quint32(t.hasta < 0 ? relojMs() : t.hasta);
        if (qint32(sello - desde) >= 0 && qint32(hasta - sello) >= 0) return true;
    }
    return false;
}

// Drops the keys and clicks made while a wait was shown, when the window
// hears of them afterwards.
class FiltroEntrada : public QObject {
public:
    int descartados = 0;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            break;
        default:
            return false;
        }
        if (espera().tramos.empty() || !hechoDuranteEspera(static_cast<const QInputEvent*>(ev))) {
            nuevaAccion(obj, ev);
            return false;
        }
        // An accepted override keeps an access key or shortcut from acting on it.
        if (ev->type() == QEvent::ShortcutOverride)
            ev->accept();
        else
            ++descartados;
        return true;
    }

private:
    // A key or click of the user's after a wait ran out begins another action,
    // which waits again; one that answers a box (the failure's own, shown by
    // the action that gave up) is still part of it.
    static void nuevaAccion(QObject* obj, const QEvent* ev)
    {
        if (!espera().agotada || (ev->type() != QEvent::KeyPress && ev->type() != QEvent::MouseButtonPress)) return;
        const auto* w = qobject_cast<const QWidget*>(obj);
        if (w && !qobject_cast<const QMessageBox*>(w->window())) espera().agotada = false;
    }
};

FiltroEntrada* filtro()
{
    static QPointer<FiltroEntrada> f;
    if (!f) f = new FiltroEntrada;
    return f;
}

// In front of any other filter, so that no one hears of the input it drops
// or of a key that begins another action before it does.
void filtroAlFrente()
{
    qApp->removeEventFilter(filtro());
    qApp->installEventFilter(filtro());
}

EsperaDatos::ConAviso* conAviso(QWidget* w)
{
    auto* v = w ? dynamic_cast<EsperaDatos::ConAviso*>(w) : nullptr;
    return v && v->TomaAvisoEspera() ? v : nullptr;
}

// The window the user looks at: the modal one in front, else the active one,
// else the program's window that is shown.
QWidget* ventanaEnFrente()
{
    auto ventanaDe = [](QWidget* w) -> QWidget* {
        for (; w; w = w->parentWidget())
            if (conAviso(w) && w->isVisible()) return w;
        return nullptr;
    };
    if (QWidget* v = ventanaDe(QApplication::activeModalWidget())) return v;
    if (QWidget* v = ventanaDe(QApplication::activeWindow())) return v;
    QWidget* r = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (conAviso(w) && w->isVisible() && (!r || w->isModal())) r = w;
    return r;
}

// Only painting: what changed in the windows shown (the notice) is drawn now,
// and each window's whole picture is put on the screen again. A box closed
// just before the wait leaves its picture on the window beneath until the
// window answers the X server's expose, which it cannot do while it waits;
// a repaint alone puts back only what Qt takes for changed.
void pintar()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) PintarAhora(w);
    espera().pintada = relojMs();
}

void terminar()
{
    Espera& e = espera();
    if (!e.activa) return;
    e.activa = false;
    if (!e.avisada) return;
    e.avisada = false;
    if (!e.tramos.empty()) e.tramos.back().hasta = relojMs();
    // The window told stays the one to take it back, wherever the user looks
    // now. It is taken off the screen at once, before the hourglass goes: the
    // action that waited may go on a while before its window paints again,
    // and the notice would say meanwhile, under the ordinary pointer, that
    // the program waits.
    QWidget* const ventana = e.ventana.data();
    e.ventana.clear();
    if (auto* v = dynamic_cast<EsperaDatos::ConAviso*>(ventana)) {
        v->QuitarAvisoEspera();
        if (conVentanas()) PintarAhora(ventana);
    }
    QGuiApplication::restoreOverrideCursor();
}

void empezar(qint64 ahora)
{
    Espera& e = espera();
    e.activa = true;
    e.avisada = false;
    e.inicio = ahora;
    // Whatever ends it without SQLite telling (a wait while a statement was
    // being prepared), it is over once the program is back in its event loop.
    if (conVentanas()) QTimer::singleShot(0, qApp, [] { terminar(); });
}

void avisar()
{
    Espera& e = espera();
    e.avisada = true;
    const qint64 ahora = relojMs();
    std::erase_if(e.tramos, [&](const Tramo& t) { return t.hasta >= 0 && ahora - t.hasta > kPlausible; });
    e.tramos.push_back({e.inicio, -1});
    filtroAlFrente();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    e.ventana = ventanaEnFrente();
    if (EsperaDatos::ConAviso* v = conAviso(e.ventana)) v->AvisarEspera(EsperaDatos::Aviso());
    pintar();
}

// One wait per user action: a handler that goes on after a statement gave up
// (a list read, then the state of the taxpayer it would have chosen) would
// otherwise hold the user a whole wait more for each further statement. Its
// later statements fail at once, as the first did, until the program is back
// in the event loop the action came from, where the user's next action comes
// from, or the user acts again meanwhile. The box that tells the failure runs
// an event loop of its own, inside the action: that one does not end it.
void agotar()
{
    if (!conVentanas()) return;
    Espera& e = espera();
    e.agotada = true;
    e.nivelAgotada = QThread::currentThread()->loopLevel();
    filtroAlFrente();
    if (!e.finAccion) {
        e.finAccion = new QTimer(qApp);
        e.finAccion->setInterval(50);
        QObject::connect(e.finAccion, &QTimer::timeout, e.finAccion, [] {
            Espera& e = espera();
            if (e.agotada && QThread::currentThread()->loopLevel() > e.nivelAgotada) return;
            e.agotada = false;
            e.finAccion->stop();
        });
    }
    e.finAccion->start();
}

int alEsperar(void* p, int)
{
    const Conexion* c = static_cast<const Conexion*>(p);
    const qint64 ahora = relojMs();
    Espera& e = espera();
    if (e.agotada) return 0;
    // A signal that ends the program ends the wait: the statement gives up,
    // and the end comes as it returns (FinPedido).
    if (FinPedido::Senal() != 0) {
        terminar();
        return 0;
    }
    // A wait whose end went unheard (its statement never stepped) is over
    // when no try has come for a while: this is another one.
    if (e.activa && ahora - e.ultima > 1000) terminar();
    if (!e.activa) empezar(ahora);
    e.ultima = ahora;
    const qint64 pasado = ahora - e.inicio;
    if (pasado >= c->plazo) {
        terminar();
        if (c->plazo > 0) agotar();
        return 0;
    }
    if (conVentanas()) {
        if (!e.avisada && pasado >= kAntesDelAviso)
            avisar();
        else if (e.avisada && ahora - e.pintada >= kRepintado)
            pintar();
    }
    QThread::msleep(static_cast<unsigned long>(std::min(kPaso, c->plazo - pasado)));
    return 1;
}

// Each statement that ends (done, or failed: the wait's end either way).
int alTerminarSentencia(unsigned tipo, void*, void*, void*)
{
    if (tipo == SQLITE_TRACE_PROFILE && espera().activa) terminar();
    return 0;
}

} // namespace

namespace EsperaDatos {

QString Aviso() { return QStringLiteral("Esperando el archivo de datos..."); }

void Instalar(sqlite3* db, int ms)
{
    if (!db) return;
    auto& c = conexiones()[db];
    if (!c) c = std::make_unique<Conexion>();
    c->plazo = std::max(ms, 0);
    espera().agotada = false;
    sqlite3_busy_handler(db, alEsperar, c.get());
    sqlite3_trace_v2(db, SQLITE_TRACE_PROFILE, alTerminarSentencia, nullptr);
}

void Quitar(sqlite3* db)
{
    auto it = conexiones().find(db);
    if (it == conexiones().end()) return;
    sqlite3_busy_handler(db, nullptr, nullptr);
    sqlite3_trace_v2(db, 0, nullptr, nullptr);
    conexiones().erase(it);
}

void FijarPlazo(sqlite3* db, int ms)
{
    auto it = conexiones().find(db);
    if (it == conexiones().end()) {
        Instalar(db, ms);
        return;
    }
    it->second->plazo = std::max(ms, 0);
    espera().agotada = false;
}

int Plazo(sqlite3* db)
{
    auto it = conexiones().find(db);
    return it == conexiones().end() ? 0 : it->second->plazo;
}

bool Reintentar(sqlite3* db)
{
    auto it = conexiones().find(db);
    return it != conexiones().end() && alEsperar(it->second.get(), 0) != 0;
}

void Terminar() { terminar(); }

bool Esperando() { return espera().activa; }

int Descartados() { return filtro()->descartados; }

} // namespace EsperaDatos
