#include "support/EventosX.h"
#include "platform/Teclado.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyleHints>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>

namespace EventosX {

namespace {
QString xdotool() { return QStandardPaths::findExecutable(QStringLiteral("xdotool")); }

int respondidas = 0;

// The program's own connection to the X server.
xcb_connection_t* conexion()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// Whether a key is down on the X server. A box's keys are pressed only once
// none is: the key that showed the box may still be held when the box takes
// the keyboard (a busy machine holds xdotool up between a press and its
// release), and without key repeat (con_xvfb) the X server drops the press
// of a key already down, as a keyboard cannot press it twice. The box would
// never see the Return that answers it.
bool teclaAbajo()
{
    xcb_connection_t* c = conexion();
    if (!c) return false;
    xcb_query_keymap_reply_t* r = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!r) return false;
    const bool abajo = std::any_of(std::begin(r->keys), std::end(r->keys), [](uint8_t b) { return b != 0; });
    std::free(r);
    return abajo;
}

// Whether the X server's input focus is on `ventana`: its keys go there.
// Under a window manager Qt counts a window active as soon as it asks for it
// (it hears its own request), before the window manager gives it the
// keyboard; a key typed meanwhile goes elsewhere and is lost.
bool focoX(const QWidget* ventana)
{
    xcb_connection_t* c = conexion();
    if (!c) return false;
    xcb_get_input_focus_reply_t* r = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    if (!r) return false;
    const bool aqui = r->focus == xcb_window_t(ventana->internalWinId());
    std::free(r);
    return aqui;
}

// Two keys come at least this far apart, as a hand types them (and as
// xdotool's own --delay spaces the keys of one call): Qt takes a press that
// follows the release of the same key within 10 ms as the key held down
// (auto-repeat), which a button's Enter ignores. Keys of separate calls (a
// box answered, then the next key) could otherwise come that close.
constexpr int kEntreTeclas = 30;
QElapsedTimer ultimaTecla;

void espaciarTeclas()
{
    if (!ultimaTecla.isValid()) return;
    const qint64 falta = kEntreTeclas - ultimaTecla.elapsed();
    if (falta > 0) QThread::msleep(static_cast<unsigned long>(falta));
}

// Runs xdotool and waits for it, the program's events running meanwhile (a
// key may open a modal window, whose own loop then runs them). Once it is
// done, a round trip to the X server brings in every event it caused.
bool Ejecutar(const QStringList& argumentos)
{
    espaciarTeclas();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(xdotool(), argumentos);
    if (!p.waitForStarted(kEspera)) {
        Informe(QStringLiteral("xdotool to start (") + argumentos.join(QLatin1Char(' ')) + QStringLiteral(")"),
                p.errorString());
        return false;
    }
    if (!Esperar([&p] { return p.state() == QProcess::NotRunning; }, kEspera, false)) {
        Informe(QStringLiteral("xdotool to end (") + argumentos.join(QLatin1Char(' ')) + QStringLiteral(")"));
        p.kill();
        p.waitForFinished(kEspera);
        return false;
    }
    ultimaTecla.start();
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    // Keys the program held for a window that was opening come back from the
    // server later; the test looks at what was typed once all have arrived
    // (a window that never takes the keyboard gets them within seconds).
    if (!Esperar([] { return Teclado::TeclasEnEspera() == 0; })) return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A tool's output (standard output and error), or why there is none.
QString Salida(const QString& programa, const QStringList& argumentos)
{
    const QString ruta = QStandardPaths::findExecutable(programa);
    if (ruta.isEmpty()) return programa + QStringLiteral(" is not installed\n");
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(ruta, argumentos);
    if (!p.waitForFinished(kEspera)) {
        p.kill();
        p.waitForFinished(kEspera);
        return programa + QStringLiteral(" did not answer\n");
    }
    return QString::fromLocal8Bit(p.readAll());
}

QString Describir(const QWidget* w)
{
    if (!w) return QStringLiteral("none");
    return QStringLiteral("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->window()->windowTitle());
}

// The test running now, as a file name may hold it.
QString NombreDeLaPrueba()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString n = info ? QString::fromLatin1(info->test_suite_name()) + QLatin1Char('.') + QString::fromLatin1(info->name())
                     : QCoreApplication::applicationName();
    for (QChar& c : n)
        if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('_')) c = QLatin1Char('_');
    return n;
}

const ::testing::TestInfo* pruebaEnCurso() { return ::testing::UnitTest::GetInstance()->current_test_info(); }

// A box (a modal dialog) left open when a wait for it ran out: its own loop
// would hold the test for ever. It is closed after the report, and the test fails.
void cerrarVencida(QDialog* caja, const QString& que)
{
    Informe(que, QStringLiteral("--- the box closed by the test: ") + Describir(caja));
    ADD_FAILURE() << "EventosX: a wait ran out: " << que.toStdString() << "; the box was closed";
    caja->reject();
}
} // namespace

QString Informe(const QString& que, const QString& detalle)
{
    static int informes = 0;
    QString t;
    t += QStringLiteral("=== EventosX: a wait ran out: %1\n").arg(que);
    t += QStringLiteral("--- display %1, %2\n")
             .arg(qEnvironmentVariable("DISPLAY"),
                  ConGestorDeVentanas() ? QStringLiteral("under a window manager") : QStringLiteral("bare X server"));
    if (!detalle.isEmpty()) t += detalle + (detalle.endsWith(QLatin1Char('\n')) ? QString() : QStringLiteral("\n"));
    t += QStringLiteral("--- the X server's windows (xwininfo -root -tree):\n");
    t += Salida(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    t += QStringLiteral("--- X input focus (xdotool getwindowfocus): ") +
         Salida(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).trimmed() + QLatin1Char('\n');
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        t += QStringLiteral("--- this program's windows:\n");
        for (const QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            const QRect g = w->frameGeometry();
            t += QStringLiteral("  %1 \"%2\" \"%3\" at %4,%5 %6x%7 winId 0x%8%9\n")
                     .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->windowTitle())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(QString::number(w->internalWinId(), 16),
                          w->isActiveWindow() ? QStringLiteral(" (active)") : QString());
        }
        t += QStringLiteral("  active window: ") + Describir(QApplication::activeWindow()) +
             QStringLiteral("\n  modal window: ") + Describir(QApplication::activeModalWidget()) +
             QStringLiteral("\n  focus: ") + Describir(QApplication::focusWidget()) + QLatin1Char('\n');
    }
    // The screen as it was when the wait ran out.
    QScreen* pantalla = QGuiApplication::primaryScreen();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && pantalla) {
        const QDir carpeta(QDir::current().filePath(QStringLiteral("fallas_x")));
        carpeta.mkpath(QStringLiteral("."));
        const QString archivo = carpeta.filePath(
            QStringLiteral("%1-%2-%3.png").arg(NombreDeLaPrueba()).arg(QCoreApplication::applicationPid()).arg(++informes));
        t += pantalla->grabWindow(0).save(archivo) ? QStringLiteral("--- picture of the screen: ") + archivo
                                                  : QStringLiteral("--- the picture of the screen could not be saved");
        t += QLatin1Char('\n');
    }
    t += QStringLiteral("=== end of the report\n");
    std::fputs(t.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
    return t;
}

bool Disponible(QString* motivo)
{
    QString falta;
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        falta = QStringLiteral("needs an X server and QT_QPA_PLATFORM=xcb (platform here: %1; the test runs "
                               "through tests/support/con_xvfb, which needs Xvfb)")
                    .arg(QGuiApplication::platformName());
    else if (xdotool().isEmpty())
        falta = QStringLiteral("needs xdotool on the search path (installed by scripts/setup)");
    if (motivo) *motivo = falta;
    return falta.isEmpty();
}

bool ConGestorDeVentanas()
{
    return Salida(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .contains(QLatin1String("window id #"));
}

bool Esperar(const std::function<bool()>& condicion, int msMax, bool informar, std::source_location donde)
{
    const QString que = QStringLiteral("the condition waited for at %1:%2, for %3 s")
                            .arg(QFileInfo(QString::fromUtf8(donde.file_name())).fileName())
                            .arg(donde.line())
                            .arg(msMax / 1000.0);
    // A box shown while the wait looks (a key or a click that opens one) runs
    // its own loop inside this one, where the deadline is not seen: a box
    // still open past it is closed, so the wait ends and the test fails.
    QPointer<QWidget> debajo = QApplication::activeModalWidget();
    QTimer plazo;
    QObject::connect(&plazo, &QTimer::timeout, &plazo, [&] {
        plazo.setInterval(1000);
        auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (caja && caja != debajo && caja->isVisible()) cerrarVencida(caja, que + QStringLiteral(", a box open"));
    });
    plazo.start(msMax);
    // By the clock: QTest::qWaitFor runs the events and pauses a few ms
    // between looks until the deadline.
    if (QTest::qWaitFor(condicion, msMax)) return true;
    if (informar) Informe(que);
    return false;
}

bool FocoX(const QWidget* ventana) { return ventana && focoX(ventana->window()); }

bool Activa(QWidget* ventana, int msMax, std::source_location donde)
{
    QWidget* w = ventana ? ventana->window() : nullptr;
    if (!w) return false;
    // Asked again while waiting: a window just shown may not take it yet. Not
    // at every look: a window manager may take each request as a new one.
    QElapsedTimer pedida;
    const bool activa = Esperar(
        [w, &pedida] {
            if (QApplication::activeWindow() == w && focoX(w)) return true;
            if (w->isVisible() && (!pedida.isValid() || pedida.elapsed() > 500)) {
                w->activateWindow();
                pedida.start();
            }
            return false;
        },
        msMax, false);
    if (!activa)
        Informe(QStringLiteral("window %1 to be active, at %2:%3")
                    .arg(Describir(w), QFileInfo(QString::fromUtf8(donde.file_name())).fileName())
                    .arg(donde.line()));
    return activa;
}

bool Teclas(const QStringList& teclas, int retardo)
{
    return Ejecutar(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                                QString::number(retardo)} +
                    teclas);
}

bool Escribir(const QString& texto, int retardo)
{
    return Ejecutar({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                     QString::number(retardo), texto});
}

bool Enfocar(QWidget* control, int msMax, std::source_location donde)
{
    control->setFocus(Qt::OtherFocusReason);
    return Esperar([control] { return QApplication::focusWidget() == control; }, msMax, true, donde);
}

bool Clic(QWidget* control)
{
    return control && ClicEn(control, control->rect().center());
}

bool ClicEn(QWidget* control, const QPoint& punto)
{
    if (!control) return false;
    const QPoint p = control->mapToGlobal(punto);
    return Ejecutar({QStringLiteral("mousemove"), QString::number(p.x()),
                     QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
}

namespace {

// A box a press shows and nobody answers is closed after a deadline while
// the button is held: the test then fails instead of waiting for ever in it.
QPointer<QTimer> plazoDelBoton;

void sostener()
{
    delete plazoDelBoton.data();
    plazoDelBoton = new QTimer(qApp);
    plazoDelBoton->setSingleShot(true);
    QObject::connect(plazoDelBoton.data(), &QTimer::timeout, qApp, [] {
        if (auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            cerrarVencida(caja, QStringLiteral("a box shown by a press to be answered, for 90 s"));
    });
    plazoDelBoton->start(90000);
}

QStringList presionEn(QWidget* control, const QPoint& punto)
{
    const QPoint p = control->mapToGlobal(punto);
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("mousedown"),
            QStringLiteral("1")};
}

QStringList presionEn(QWidget* control) { return presionEn(control, control->rect().center()); }

} // namespace

bool ClicSostenido(QWidget* control)
{
    sostener();
    const bool ok = Ejecutar(presionEn(control) + QStringList{QStringLiteral("sleep"), QStringLiteral("0.15"),
                                                            QStringLiteral("mouseup"), QStringLiteral("1")});
    delete plazoDelBoton.data();
    return ok;
}

bool Presionar(QWidget* control)
{
    sostener();
    return Ejecutar(presionEn(control));
}

bool Soltar()
{
    delete plazoDelBoton.data();
    return Ejecutar({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool ClicConCaja(QWidget* control, bool sostenido)
{
    return control && ClicConCajaEn(control, control->rect().center(), sostenido);
}

bool ClicConCajaEn(QWidget* control, const QPoint& punto, bool sostenido)
{
    if (!control) return false;
    const int antes = Cajas();
    // The box gone, the window under it (itself modal, or none) has the modality back.
    QPointer<QWidget> modal = QApplication::activeModalWidget();
    auto suelto = std::make_shared<bool>(false);
    if (sostenido)
        ResponderCaja();
    else
        ResponderCaja({QStringLiteral("Return")}, kEspera, [suelto] { *suelto = Soltar(); });
    sostener();
    bool ok = Ejecutar(presionEn(control, punto)) &&
        Esperar([antes, modal] { return Cajas() > antes && QApplication::activeModalWidget() == modal; });
    // Let go in any case: a button left held would meet the test's next step.
    if (!*suelto) ok = Soltar() && ok;
    return ok;
}

DobleClic::DobleClic() { Doble(false); }

DobleClic::~DobleClic() { QGuiApplication::styleHints()->setMouseDoubleClickInterval(-1); }

void DobleClic::Doble(bool siguiente)
{
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(siguiente ? 3600000 : 0);
}

namespace {

// Presses `teclas` in the window `cual()` names, once it is shown and active,
// has the X input focus and no key is held down (`traer`: asking for the
// keyboard meanwhile; `antes` runs just before the keys), then watches it go.
// Looks until `msMax` have passed, by the clock (a busy machine runs fewer
// ticks of the timer): a window never shown and active, or still open `msMax`
// after its keys, is closed after the report, and the test fails. Ends with
// the test it was armed in.
void responderCuando(std::function<QWidget*()> cual, bool traer, std::function<void()> antes,
                     const QStringList& teclas, int msMax, const QString& que)
{
    auto* reloj = new QTimer(qApp);
    reloj->setInterval(20);
    auto desde = std::make_shared<QElapsedTimer>();
    desde->start();
    // The window answered, watched until it goes (nullptr once destroyed).
    auto respondida = std::make_shared<std::optional<QPointer<QWidget>>>();
    const ::testing::TestInfo* prueba = pruebaEnCurso();
    QObject::connect(reloj, &QTimer::timeout, reloj, [=] {
        auto terminar = [reloj] {
            reloj->stop();
            reloj->deleteLater();
        };
        if (pruebaEnCurso() != prueba) return terminar();
        if (*respondida) {
            QWidget* v = (*respondida)->data();
            if (!v || !v->isVisible()) return terminar();
            if (desde->elapsed() <= msMax) return;
            terminar();
            const QString espera = que + QStringLiteral(" to close after its keys (%1), for %2 s")
                                             .arg(teclas.join(QLatin1Char(' ')))
                                             .arg(msMax / 1000.0);
            if (auto* d = qobject_cast<QDialog*>(v)) cerrarVencida(d, espera);
            return;
        }
        QWidget* v = cual();
        const bool lista = v && v->isVisible() && QApplication::activeWindow() == v && focoX(v) && !teclaAbajo();
        if (!lista) {
            if (v && v->isVisible() && traer) v->activateWindow();
            if (desde->elapsed() <= msMax) return;
            terminar();
            const QString espera =
                que + QStringLiteral(" to be shown and active with the X input focus, no key held down, for %1 s")
                          .arg(msMax / 1000.0);
            if (auto* d = qobject_cast<QDialog*>(v); d && d->isVisible()) {
                cerrarVencida(d, espera);
            } else {
                Informe(espera);
                ADD_FAILURE() << "EventosX: a wait ran out: " << espera.toStdString();
            }
            return;
        }
        *respondida = QPointer<QWidget>(v);
        desde->restart();
        if (antes) antes();
        // Started and left to run: the window's own loop takes its keys. It
        // counts as answered once every key is released too: a key still held
        // (xdotool held up on a busy machine) would meet the test's next step.
        auto* p = new QProcess(qApp);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(p, &QProcess::finished, p, [p] {
            ultimaTecla.start();
            ++respondidas;
            p->deleteLater();
        });
        QObject::connect(p, &QProcess::errorOccurred, p, [p](QProcess::ProcessError e) {
            if (e != QProcess::FailedToStart) return;
            ++respondidas;
            p->deleteLater();
        });
        espaciarTeclas();
        p->start(xdotool(), QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30")} +
                                teclas);
    });
    reloj->start();
}

} // namespace

void ResponderCaja(const QStringList& teclas, int msMax, std::function<void()> antes)
{
    responderCuando([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, false,
                    std::move(antes), teclas, msMax, QStringLiteral("a message box"));
}

void ResponderVentana(QDialog* ventana, QWidget* foco, const QStringList& teclas, int msMax)
{
    QPointer<QDialog> v(ventana);
    QPointer<QWidget> f(foco);
    responderCuando([v] { return v.data(); }, true, [f] { if (f) f->setFocus(); }, teclas, msMax,
                    QStringLiteral("window ") + Describir(ventana));
}

int Cajas() { return respondidas; }

} // namespace EventosX
