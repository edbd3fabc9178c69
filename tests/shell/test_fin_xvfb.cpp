// Every way the built program ends while its main window shows, started as a
// user starts it: the X server going away under it (the user logs out, a
// remote display drops: Qt's X platform then calls exit()), and a signal that
// ends it (SIGTERM, SIGHUP, SIGINT). It ends without an abort or a sanitizer's
// finding (scripts/test --sanitize runs this same test on the sanitized
// program), having closed its data file and let go of its single-copy lock:
// the file opens whole afterwards, no journal is left, and no lock.
#include "helper_programa_real.h"

#include "support/BaseTemporal.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/types.h>

namespace {

// An X server of the test's own, which the test ends under the program (the
// one tests/support/con_xvfb gives the test stays); under the same window
// manager as the test's when it has one.
class ServidorX {
public:
    ~ServidorX() { Terminar(); }

    // Another test's server ending as this one takes its display number may
    // take the new server's socket with it (it removes its lock, then its
    // socket): a server no client can reach is started again.
    bool Iniciar(QString* motivo)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < EventosX::kArranque) {
            if (!IniciarUnaVez(motivo)) return false;
            if (Alcanzable()) return IniciarGestor(motivo);
            Terminar();
        }
        *motivo = QStringLiteral("no X server of the test's own could be reached");
        return false;
    }

private:
    QProcessEnvironment Entorno() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), pantalla_);
        return env;
    }
    bool Alcanzable() const
    {
        QProcess xprop;
        xprop.setProcessEnvironment(Entorno());
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        xprop.waitForFinished(EventosX::kEspera);
        return xprop.exitStatus() == QProcess::NormalExit && xprop.exitCode() == 0;
    }
    bool IniciarUnaVez(QString* motivo)
    {
        // Xvfb writes its display number once it accepts connections.
        xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-r")});
        QByteArray salida;
        QElapsedTimer t;
        t.start();
        while (!salida.contains('\n') && t.elapsed() < EventosX::kArranque && xvfb_.state() != QProcess::NotRunning) {
            xvfb_.waitForReadyRead(200);
            salida += xvfb_.readAllStandardOutput();
        }
        const QByteArray numero = salida.trimmed();
        if (numero.isEmpty()) {
            *motivo = QStringLiteral("Xvfb did not start");
            return false;
        }
        pantalla_ = QStringLiteral(":") + QString::fromLatin1(numero);
        return true;
    }
    bool IniciarGestor(QString* motivo)
    {
        if (qEnvironmentVariable("ORMELA_XVFB_WM") == QLatin1String("openbox")) {
            const QProcessEnvironment env = Entorno();
            gestor_.setProcessEnvironment(env);
            gestor_.setProcessChannelMode(QProcess::MergedChannels);
            gestor_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
            const bool listo = EventosX::Esperar(
                [&] {
                    if (gestor_.state() == QProcess::NotRunning) return true;
                    QProcess xprop;
                    xprop.setProcessEnvironment(env);
                    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
                    xprop.waitForFinished(EventosX::kEspera);
                    return xprop.readAllStandardOutput().contains("window id #");
                },
                EventosX::kArranque, false);
            if (!listo || gestor_.state() == QProcess::NotRunning) {
                *motivo = QStringLiteral("openbox did not start on ") + pantalla_ + QStringLiteral(": ") +
                    QString::fromLocal8Bit(gestor_.readAll());
                return false;
            }
        }
        return true;
    }

public:
    QString Pantalla() const { return pantalla_; }

    // The server goes, as when the session ends: its connections break.
    // Ended as a session ends it (SIGTERM), so that it leaves no lock of its
    // display behind for the next one.
    void Terminar()
    {
        for (QProcess* p : {&gestor_, &xvfb_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(EventosX::kEspera)) {
                p->kill();
                p->waitForFinished(EventosX::kEspera);
            }
        }
    }

private:
    QProcess xvfb_, gestor_;
    QString pantalla_;
};

// What a program that did not end cleanly leaves in its output.
const char* const kHallazgos[] = {"AddressSanitizer", "LeakSanitizer", "runtime error:", "corrupted",
                                  "malloc",           "double free",   "Aborted"};

class FinReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ASSERT_TRUE(QFileInfo(qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA")).isExecutable());
    }

    // A data file with one taxpayer, as crear_base makes it.
    static void Preparar(BaseTemporal& base)
    {
        ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
        ASSERT_TRUE(base.Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')")));
    }

    // After the end: nothing the sanitizer or the C library says of a fault,
    // the file whole with what it held, no journal, no single-copy lock.
    static void Revisar(ProgramaReal& p, const BaseTemporal& base)
    {
        const QString salida = p.Salida();
        for (const char* h : kHallazgos) EXPECT_FALSE(salida.contains(QLatin1String(h))) << h << "\n" << salida.toStdString();
        SqliteCrudo c(base.Archivo());
        ASSERT_TRUE(c.Legible()) << c.Error().toStdString();
        EXPECT_EQ(c.Valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(c.Contar(QStringLiteral("CMD")), 1);
        EXPECT_FALSE(QFileInfo::exists(base.Archivo() + QStringLiteral("-journal")));
        EXPECT_TRUE(QDir(p.CarpetaRuntime()).entryList({QStringLiteral("ormela-*.lock")}, QDir::Files).isEmpty())
            << "the single-copy lock was left behind";
    }
};

// The X server ended under the main window, three times: each run ends by
// itself (Qt's X platform exits), without an abort.
TEST_F(FinReal, TheXServerGoingAwayEndsTheProgramCleanly)
{
    const QByteArray propia = qgetenv("DISPLAY");
    for (int vez = 1; vez <= 3; ++vez) {
        SCOPED_TRACE(vez);
        BaseTemporal base(false);
        Preparar(base);
        ServidorX x;
        QString motivo;
        ASSERT_TRUE(x.Iniciar(&motivo)) << motivo.toStdString();
        // The program, and xdotool with it, on the test's own server.
        qputenv("DISPLAY", x.Pantalla().toLocal8Bit());
        ProgramaReal p;
        const bool iniciado = p.Iniciar(base.Carpeta(), &motivo);
        const QString principal = iniciado ? p.EsperarPrincipal() : QString();
        qputenv("DISPLAY", propia);
        ASSERT_TRUE(iniciado) << motivo.toStdString();
        ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();

        x.Terminar();
        ASSERT_TRUE(p.EsperarFin()) << "the program outlived its X server";
        EXPECT_EQ(p.ComoTermino(), QProcess::NormalExit) << "ended by signal " << p.CodigoFin() << "\n"
                                                         << p.Salida().toStdString();
        Revisar(p, base);
    }
}

// A signal that ends the program (the session's end, a closed terminal,
// Ctrl+C) under the main window: the program closes its file and ends by
// that same signal, as its sender expects; SIGTERM three times.
TEST_F(FinReal, ASignalThatEndsTheProgramClosesTheFileFirst)
{
    for (const int senal : {SIGTERM, SIGTERM, SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(senal));
        BaseTemporal base(false);
        Preparar(base);
        ProgramaReal p;
        QString motivo;
        // As from a terminal: the test itself runs as a background job, whose
        // SIGINT the shell ignores, and the program would inherit that.
        const auto comoDesdeUnaTerminal = [] {
            for (const int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
        };
        ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo, comoDesdeUnaTerminal)) << motivo.toStdString();
        ASSERT_FALSE(p.EsperarPrincipal().isEmpty()) << p.Salida().toStdString();

        ASSERT_EQ(::kill(pid_t(p.Pid()), senal), 0);
        ASSERT_TRUE(p.EsperarFin()) << "the program did not end";
        EXPECT_EQ(p.ComoTermino(), QProcess::CrashExit);
        EXPECT_EQ(p.CodigoFin(), senal) << p.Salida().toStdString();
        Revisar(p, base);
    }
}

} // namespace
