#include "support/EventosX.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace EventosX {

namespace {
QString xdotool() { return QStandardPaths::findExecutable(QStringLiteral("xdotool")); }

int respondidas = 0;

// Runs xdotool and waits for it, the program's events running meanwhile (a
// key may open a modal window, whose own loop then runs them). Once it is
// done, a round trip to the X server brings in every event it caused.
bool Ejecutar(const QStringList& argumentos)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(xdotool(), argumentos);
    if (!p.waitForStarted(5000)) return false;
    if (!Esperar([&p] { return p.state() == QProcess::NotRunning; }, 20000)) {
        p.kill();
        p.waitForFinished(2000);
        return false;
    }
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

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

bool Esperar(const std::function<bool()>& condicion, int msMax) { return QTest::qWaitFor(condicion, msMax); }

bool Activa(QWidget* ventana, int msMax)
{
    QWidget* w = ventana ? ventana->window() : nullptr;
    if (!w) return false;
    // Asked again while waiting: a window just shown may not take it yet.
    return Esperar(
        [w] {
            if (QApplication::activeWindow() == w) return true;
            if (w->isVisible()) w->activateWindow();
            return false;
        },
        msMax);
}

bool Teclas(const QStringList& teclas)
{
    return Ejecutar(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                                QStringLiteral("30")} +
                    teclas);
}

bool Escribir(const QString& texto)
{
    return Ejecutar({QStringLiteral("type"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                     QStringLiteral("30"), texto});
}

bool Clic(QWidget* control)
{
    if (!control) return false;
    const QPoint p = control->mapToGlobal(control->rect().center());
    return Ejecutar({QStringLiteral("mousemove"), QString::number(p.x()),
                     QString::number(p.y()), QStringLiteral("click"), QStringLiteral("1")});
}

void ResponderCaja(const QStringList& teclas, int msMax)
{
    auto* reloj = new QTimer(qApp);
    reloj->setInterval(20);
    auto restante = std::make_shared<int>(msMax / 20);
    QObject::connect(reloj, &QTimer::timeout, reloj, [reloj, teclas, restante] {
        auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        const bool lista = caja && caja->isVisible() && QApplication::activeWindow() == caja;
        if (!lista) {
            if (--*restante <= 0) reloj->deleteLater();
            return;
        }
        reloj->stop();
        reloj->deleteLater();
        ++respondidas;
        // Started and left to run: the box's own loop takes its keys.
        auto* p = new QProcess(qApp);
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
        p->start(xdotool(), QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                                        QStringLiteral("--delay"), QStringLiteral("30")} +
                                teclas);
    });
    reloj->start();
}

int Cajas() { return respondidas; }

} // namespace EventosX
