/*
 * Builds xdotool steps and runs them as one /bin/sh script in a child process, so this program's
 * event loop keeps running while the input arrives. The step builders return argument lists, and
 * Rafaga quotes each list into one script line. Asentado and Enviar wait for the script to end and
 * the pending keys to drain. PasoAPaso lets each step through a gate file, which a timer creates
 * only after the program has settled from the step before.
 */
#include "support/Rafaga.h"

#include "platform/Teclado.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace Rafagas {

const char* Nombre(Antes a)
{
    switch (a) {
    case Antes::Nada:
        return "idle";
    case Antes::Rueda:
        return "after a wheel notch";
    case Antes::ClicDetras:
        return "after a click on the window behind";
    case Antes::Detenido:
        return "program stopped while the burst is sent";
    }
    return "";
}

QStringList Mover(const QPoint& p)
{
    return {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())};
}

Pasos Clic(const QPoint& p)
{
    // The button is held 0.15 s between press and release, as the header says, rather than clicked
    // instantly.
    return {Mover(p) +
            QStringList{QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                        QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1")}};
}

Pasos Tipear(const QString& teclas)
{
    // xdotool's --delay 30 puts 30 ms between consecutive keys of the text.
    return {{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), teclas}};
}

QStringList Tecla(const QString& tecla)
{
    return {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("30"), tecla};
}

Rafaga::Rafaga(const Pasos& pasos, bool detenido, const QString& compuerta, qint64 pid)
{
    p_.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    // With set -e, a failing xdotool call ends the script with a nonzero code, which Bien() then
    // reports as false.
    QString guion = QStringLiteral("set -e\n");
    const QString programa = QString::number(pid ? pid : QCoreApplication::applicationPid());
    // The shell stops the program, sends the burst, and lets it go on.
    if (detenido) guion = QStringLiteral("trap 'kill -CONT %1' EXIT\nkill -STOP %1\n").arg(programa) + guion;
    for (size_t i = 0; i < pasos.size(); ++i) {
        const QString n = QString::number(i);
        // With a gate folder, step i waits for a file named i (for example "0", "1") before it is
        // sent, checking every 20 ms.
        if (!compuerta.isEmpty())
            guion += QStringLiteral("while [ ! -e '%1/%2' ]; do sleep 0.02; done\n").arg(compuerta, n);
        guion += QLatin1Char('\'') + xdotool + QLatin1Char('\'');
        for (const QString& a : pasos[i]) guion += QStringLiteral(" '") + a + QLatin1Char('\'');
        guion += QLatin1Char('\n');
        // The "hecho-i" file lets the waiting side know that step i has been sent to the X server.
        if (!compuerta.isEmpty()) guion += QStringLiteral("touch '%1/hecho-%2'\n").arg(compuerta, n);
    }
    p_.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), guion});
}

Rafaga::~Rafaga()
{
    // A script still running at destruction is killed, so no input keeps arriving after the owner
    // is gone.
    if (p_.state() != QProcess::NotRunning) {
        p_.kill();
        p_.waitForFinished(EventosX::kEspera);
    }
}

bool Rafaga::EsperarOcupado() { return p_.waitForFinished(EventosX::kEspera) && Bien(); }

bool Asentado(const Rafaga& r)
{
    // The first wait needs both the script's end and no keys pending. Syncing with the X server
    // and processing events can then bring in input not yet seen, so the pending-key check is
    // repeated.
    if (!EventosX::Esperar([&] { return r.Termino() && Teclado::TeclasEnEspera() == 0; })) return false;
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    return EventosX::Esperar([] { return Teclado::TeclasEnEspera() == 0; });
}

bool Enviar(const Pasos& pasos, bool detenido)
{
    Rafaga r(pasos, detenido);
    return Asentado(r) && r.Bien();
}

namespace {

// Whether what the user did has settled: everything delivered, and the
// window that should have the keyboard holding it (or a menu open).
bool Quieto()
{
    if (Teclado::TeclasEnEspera() != 0) return false;
    if (QApplication::activePopupWidget()) return true;
    QWidget* v = QApplication::activeModalWidget();
    if (!v) v = QApplication::activeWindow();
    // The window expected to hold the keyboard must be visible, be Qt's active window and pass
    // EventosX::FocoX. A modal box takes precedence over the plain active window.
    return v && v->isVisible() && QApplication::activeWindow() == v && EventosX::FocoX(v);
}

} // namespace

bool PasoAPaso(const Pasos& pasos)
{
    QTemporaryDir carpeta;
    if (!carpeta.isValid()) return false;
    const QString dir = carpeta.path();
    const auto existe = [&dir](const QString& nombre) { return QFileInfo::exists(dir + QLatin1Char('/') + nombre); };
    const auto abrir = [&dir](size_t i) {
        QFile f(dir + QLatin1Char('/') + QString::number(i));
        f.open(QIODevice::WriteOnly);
    };
    // Gate 0 exists before the script starts, so the first step is sent at once. Every later gate
    // is opened by the timer below.
    abrir(0);
    Rafaga r(pasos, false, dir);
    // Looked at from a timer, which also runs inside the loop of a box a step opens.
    size_t siguiente = 1;
    QElapsedTimer quieto;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, &reloj, [&] {
        if (!Quieto()) {
            // Any unsettled moment restarts the 250 ms quiet period from scratch.
            quieto.invalidate();
            return;
        }
        if (!quieto.isValid()) quieto.start();
        if (siguiente >= pasos.size() || quieto.elapsed() < 250) return;
        // Quiet time counts only once the previous step was actually sent. Otherwise the calm
        // before its input arrived would open the next gate. For 3 steps: gate 0 at start, then
        // gate 1 after hecho-0 and 250 ms quiet, then gate 2 after hecho-1.
        if (!existe(QStringLiteral("hecho-") + QString::number(siguiente - 1))) return;
        quieto.invalidate();
        abrir(siguiente++);
    });
    reloj.start(20);
    // Ends when the script has finished and the program has stayed quiet for 250 ms. `r` is
    // destroyed before `carpeta`, so the script is never left waiting on a removed folder.
    return EventosX::Esperar([&] { return r.Termino() && quieto.isValid() && quieto.elapsed() >= 250; }) && r.Bien();
}

} // namespace Rafagas
