#pragma once
// The built program started as a user starts it, on the test's X server, and
// driven from outside with real X events (xdotool); ORMELA_ECO_DIALOGOS makes
// it write each message box it shows to its output, which is how a test
// reads the boxes.
#include "support/EventosX.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPair>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <sys/resource.h>
#include <unistd.h>

// The built program on the test's X server (tests/support/con_xvfb starts
// it, bare or under a window manager), and xdotool to type. Every wait is
// bounded by the clock, generously, and ends as soon as what it waits for
// shows; one that runs out writes a report (the program's windows and
// output, the X server's windows and a picture of the screen).
class ProgramaReal {
public:
    ~ProgramaReal()
    {
        if (programa_.state() == QProcess::NotRunning) return;
        programa_.kill();
        programa_.waitForFinished(EventosX::kEspera);
    }

    // Started in `carpeta` as it is installed there; `enElHijo` runs in the
    // program's process before it starts (a limit a shell would set).
    bool Iniciar(const QString& carpeta, QString* motivo, const std::function<void()>& enElHijo = {})
    {
        pantalla_ = qEnvironmentVariable("DISPLAY");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("ORMELA_ECO_DIALOGOS"), QStringLiteral("1"));
        // No diskette drive: a submission file written is only told where it lies.
        env.remove(QStringLiteral("ORMELA_DRIVE_A"));
        env.remove(QStringLiteral("ORMELA_DRIVE_B"));
        // Its own home and runtime folder: the printer dialog proposes its file
        // in the current folder, and no other copy's lock is met.
        env.insert(QStringLiteral("HOME"), carpeta);
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
        programa_.setProcessEnvironment(env);
        programa_.setWorkingDirectory(carpeta);
        programa_.setProcessChannelMode(QProcess::MergedChannels);
        if (enElHijo) programa_.setChildProcessModifier(enElHijo);
        // The program file in the data folder, as it is installed: its
        // submission files go to "Archivos" beside it, not beside the build.
        const QString construido = qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA");
        const QString instalado = QDir(carpeta).filePath(QStringLiteral("ORMELA"));
        if (::link(QFile::encodeName(construido).constData(), QFile::encodeName(instalado).constData()) != 0 &&
            !QFile::copy(construido, instalado)) {
            *motivo = QStringLiteral("the program could not be put in ") + carpeta;
            return false;
        }
        programa_.start(instalado, {});
        if (!programa_.waitForStarted(EventosX::kArranque)) {
            *motivo = QStringLiteral("the program did not start: ") + programa_.errorString();
            return false;
        }
        return true;
    }

    // Past the splash (it waits for a key): the main window's id once it is
    // ready, or "" when it has not shown within the time a start may take on
    // a cold, busy machine.
    QString EsperarPrincipal()
    {
        QElapsedTimer tecla; // the last key given to the splash
        const QString principal = esperar(QStringLiteral("the main window"), EventosX::kArranque, [&]() -> QString {
            QString splash, principal;
            for (const auto& [id, nombre] : Ventanas()) {
                if (nombre.startsWith(QStringLiteral("Tarvex - Versión"))) principal = id;
                // The splash has no title of its own: the program's name stands.
                if (nombre == QStringLiteral("Tarvex")) splash = id;
            }
            // The main window takes keys once its first activation (which
            // loads the list of taxpayers) has put the splash away.
            if (!principal.isEmpty() && splash.isEmpty()) return principal;
            // A key for the splash once it has the keyboard; again only after
            // long without the main window, as a user would (a second key
            // reaching the main window would press its focused button).
            if (!splash.isEmpty() && (!tecla.isValid() || tecla.elapsed() > 20000)) {
                Enfocar(splash);
                Teclas({QStringLiteral("space")});
                tecla.start();
            }
            return QString();
        });
        return principal;
    }

    // Gives keys or a click (`accion`) and waits for what comes of them
    // (`resultado`, "" while nothing). Enfocar waits until the window has the
    // keyboard, and the X server keeps the keys for a busy program until it
    // reads them; still, a window manager may take keys given at the moment
    // it hands the keyboard over. With `repetible`, they are given again
    // while nothing at all came of them for a while (no window, no box):
    // keys that had acted would have shown something, and given twice would
    // act twice in whatever window the first ones opened.
    QString HacerYEsperar(const QString& que, const std::function<void()>& accion, const std::function<QString()>& resultado,
                          bool repetible = false)
    {
        const QStringList ventanas = Ids();
        const qsizetype cajas = Cajas().size();
        QElapsedTimer desde;
        desde.start();
        accion();
        return esperar(que, EventosX::kEspera, [&]() -> QString {
            const QString r = resultado();
            if (r.isEmpty() && repetible && desde.elapsed() > 15000 && Cajas().size() == cajas && Ids() == ventanas) {
                accion();
                desde.start();
            }
            return r;
        });
    }

    bool Vivo() { return programa_.state() == QProcess::Running; }
    QString Estado()
    {
        return QStringLiteral("state %1, exit status %2, exit code %3, windows: %4")
            .arg(int(programa_.state()))
            .arg(int(programa_.exitStatus()))
            .arg(programa_.exitCode())
            .arg(Ids().join(QLatin1Char(' ')));
    }
    // Whether it ended by itself and without a failure.
    bool Terminado()
    {
        if (programa_.state() != QProcess::NotRunning) programa_.waitForFinished(EventosX::kEspera);
        return programa_.state() == QProcess::NotRunning && programa_.exitStatus() == QProcess::NormalExit &&
            programa_.exitCode() == 0;
    }
    // Waits, by the clock, for the program to end by whatever ends it; then
    // how it ended (a signal's end is a CrashExit whose code is the signal).
    bool EsperarFin(int ms = EventosX::kEspera)
    {
        return programa_.state() == QProcess::NotRunning || programa_.waitForFinished(ms);
    }
    QProcess::ExitStatus ComoTermino() const { return programa_.exitStatus(); }
    int CodigoFin() const { return programa_.exitCode(); }
    qint64 Pid() const { return programa_.processId(); }
    // The runtime folder it was given, where its single-copy lock lies.
    QString CarpetaRuntime() const { return runtime_.path(); }
    QString Salida()
    {
        salida_ += QString::fromUtf8(programa_.readAll());
        return salida_;
    }

    // The file-size limit of the running program, changed from outside as
    // `prlimit --pid` does (RLIM_INFINITY lifts it).
    bool Limitar(rlim_t bytes)
    {
        struct rlimit l;
        if (::prlimit(pid_t(programa_.processId()), RLIMIT_FSIZE, nullptr, &l) != 0) return false;
        l.rlim_cur = bytes;
        return ::prlimit(pid_t(programa_.processId()), RLIMIT_FSIZE, &l, nullptr) == 0;
    }

    // The visible windows of the program: id and title.
    QList<QPair<QString, QString>> Ventanas()
    {
        QList<QPair<QString, QString>> r;
        if (!Vivo()) return r;
        const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                         QString::number(programa_.processId()), QString()})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& id : ids)
            r.append({id, xdotool({QStringLiteral("getwindowname"), id}).trimmed()});
        return r;
    }

    // Waits for a window whose title starts with `titulo` (with `antes`, one
    // not among the windows already there); its id, or "".
    QString EsperarVentana(const QString& titulo, const QStringList& antes = {}, int ms = EventosX::kEspera)
    {
        return esperar(QStringLiteral("a window titled \"%1…\"").arg(titulo), ms, [&]() -> QString {
            return VentanaNueva(titulo, antes);
        });
    }
    QString VentanaNueva(const QString& titulo, const QStringList& antes = {})
    {
        for (const auto& [id, nombre] : Ventanas())
            if (nombre.startsWith(titulo) && !antes.contains(id)) return id;
        return QString();
    }
    QStringList Ids()
    {
        QStringList r;
        for (const auto& v : Ventanas()) r << v.first;
        return r;
    }

    // Waits for the n-th message box (counted from 1) and gives its text.
    QString EsperarCaja(int n, int ms = EventosX::kEspera)
    {
        return esperar(QStringLiteral("message box number %1").arg(n), ms, [&] { return Caja(n); });
    }
    QString Caja(int n)
    {
        const QStringList c = Cajas();
        return c.size() >= n ? c[n - 1] : QString();
    }
    // Answers the n-th message box with `teclas` once it has the keyboard:
    // its text is written as it is shown, and keys sent before it takes the
    // keyboard would reach the window under it. The box is the program's
    // newest window with its title.
    void Responder(int n, const QStringList& teclas = {QStringLiteral("Return")})
    {
        QString titulo;
        for (const QString& linea : Salida().split(QLatin1Char('\n')))
            if (linea.startsWith(QLatin1String("MsgBox|")) && --n == 0) titulo = linea.section(QLatin1Char('|'), 1, 1);
        esperar(QStringLiteral("the message box \"%1\" to have the keyboard").arg(titulo), EventosX::kEspera,
                [&]() -> QString {
                    QString caja;
                    for (const auto& [id, nombre] : Ventanas())
                        if (nombre == titulo && (caja.isEmpty() || id.toULongLong() > caja.toULongLong())) caja = id;
                    if (caja.isEmpty() || xdotool({QStringLiteral("getwindowfocus")}).trimmed() != caja) return QString();
                    return caja;
                });
        Teclas(teclas);
    }
    QStringList Cajas()
    {
        QStringList r;
        for (const QString& linea : Salida().split(QLatin1Char('\n')))
            if (linea.startsWith(QLatin1String("MsgBox|")))
                r << linea.section(QLatin1Char('|'), 2).replace(QLatin1String("\\n"), QLatin1String("\n"));
        return r;
    }

    // Gives `id` the keyboard, and waits until the X server says it has it:
    // under a window manager by asking it to activate the window, on a bare
    // server by setting the input focus, as a click there would.
    void Enfocar(const QString& id)
    {
        if (gestor_ < 0) gestor_ = EventosX::ConGestorDeVentanas() ? 1 : 0;
        xdotool({gestor_ ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
        esperar(QStringLiteral("window %1 to have the keyboard").arg(id), EventosX::kEspera, [&]() -> QString {
            return xdotool({QStringLiteral("getwindowfocus")}).trimmed() == id ? id : QString();
        });
    }
    void Teclas(const QStringList& teclas)
    {
        xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"),
                            QStringLiteral("60")} +
                teclas);
        pausa();
    }
    void Escribir(const QString& texto)
    {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), texto});
        pausa();
    }
    // A click at (x, y) of a window, (x measured from its right edge when negative).
    void Clic(const QString& id, int x, int y)
    {
        int ancho = 0;
        const QString g = xdotool({QStringLiteral("getwindowgeometry"), id});
        const qsizetype k = g.indexOf(QLatin1String("Geometry: "));
        if (k >= 0) ancho = g.mid(k + 10).section(QLatin1Char('x'), 0, 0).toInt();
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), id, QString::number(x < 0 ? ancho + x : x),
                 QString::number(y), QStringLiteral("click"), QStringLiteral("1")});
        pausa();
    }

    // Writes the report of a wait that ran out: the program's windows and
    // state, its output (kept in a file too), and EventosX's report of the
    // display with a picture of the screen.
    void Informar(const QString& que)
    {
        QString detalle = QStringLiteral("--- the program: ") + Estado() + QStringLiteral("\n--- its windows:\n");
        for (const auto& [id, nombre] : Ventanas()) detalle += QStringLiteral("  %1 \"%2\"\n").arg(id, nombre);
        const QDir carpeta(QDir::current().filePath(QStringLiteral("fallas_x")));
        carpeta.mkpath(QStringLiteral("."));
        QFile archivo(carpeta.filePath(QStringLiteral("programa-%1-%2.txt")
                                           .arg(QCoreApplication::applicationPid())
                                           .arg(++informes_)));
        if (archivo.open(QIODevice::WriteOnly)) archivo.write(Salida().toUtf8());
        detalle += QStringLiteral("--- its output (also in %1):\n").arg(archivo.fileName()) + Salida();
        EventosX::Informe(que, detalle);
    }

private:
    QString xdotool(const QStringList& argumentos)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), pantalla_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), argumentos);
        if (!p.waitForFinished(EventosX::kEspera)) {
            p.kill();
            p.waitForFinished(EventosX::kEspera);
        }
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void pausa()
    {
        // The program handles what the keys caused; its output is read meanwhile.
        programa_.waitForReadyRead(200);
        salida_ += QString::fromUtf8(programa_.readAll());
    }
    // Looks at `f` with a short pause between looks until it gives something,
    // the program ends, or `ms` have passed (then reports).
    QString esperar(const QString& que, int ms, const std::function<QString()>& f)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && Vivo()) {
            const QString r = f();
            if (!r.isEmpty()) return r;
            pausa();
        }
        const QString r = f();
        if (r.isEmpty()) Informar(QStringLiteral("%1, for %2 s").arg(que).arg(ms / 1000.0));
        return r;
    }

    QProcess programa_;
    QTemporaryDir runtime_;
    QString pantalla_, salida_;
    int gestor_ = -1, informes_ = 0;
};
