#include "support/Rafaga.h"

#include "platform/Teclado.h"
#include "support/EventosX.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStandardPaths>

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
    return {Mover(p) + QStringList{QStringLiteral("mousedown"), QStringLiteral("1"), QStringLiteral("sleep"),
                                   QStringLiteral("0.15"), QStringLiteral("mouseup"), QStringLiteral("1")}};
}

Pasos Tipear(const QString& teclas)
{
    return {{QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), teclas}};
}

Rafaga::Rafaga(const Pasos& pasos, bool detenido)
{
    p_.setProcessChannelMode(QProcess::ForwardedChannels);
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    QString guion = QStringLiteral("set -e\n");
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The shell stops this program, sends the burst, and lets it go on.
    if (detenido) guion = QStringLiteral("trap 'kill -CONT %1' EXIT\nkill -STOP %1\n").arg(pid) + guion;
    for (const QStringList& paso : pasos) {
        guion += QLatin1Char('\'') + xdotool + QLatin1Char('\'');
        for (const QString& a : paso) guion += QStringLiteral(" '") + a + QLatin1Char('\'');
        guion += QLatin1Char('\n');
    }
    p_.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), guion});
}

Rafaga::~Rafaga()
{
    if (p_.state() != QProcess::NotRunning) {
        p_.kill();
        p_.waitForFinished(EventosX::kEspera);
    }
}

bool Asentado(const Rafaga& r)
{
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

} // namespace Rafagas
