// The built program, started as a user starts it under a file-size limit
// (`ulimit -f`), on an X server of its own and typed to with real X events:
// a save, a printout to a PDF file, a submission file and the maintenance
// window's copy that the limit refuses are told with their text and the
// Spanish cause, nothing is left half-written, the program goes on running,
// and what was typed is still there to be saved once the limit is gone
// (lifted, and set again, on the running program as `prlimit --pid` does).
// The submission file is the payment window's re-scrambling of another
// program's plain AP02 file, in a second run on a database seeded with an
// agent: it writes no database row, so the limit stands from the start, and
// once lifted the same button writes the file whole.
//
// The program runs in a process of its own with the limit set before it
// starts and the limit's signal at its default, as a shell leaves them: the
// test process's own signal settings prove nothing about the program's.
// ORMELA_ECO_DIALOGOS makes the program write each message box it shows to
// its standard error, which is how the test reads the boxes.
#include "shell/ArchivoPresentacion.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t kLimite = 1024; // bytes, as `prlimit --fsize=1024` or `ulimit -f 2`
const QString kCausaLimite = QStringLiteral("El archivo supera el tamaño que el disco permite");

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

    bool Iniciar(const QString& carpeta, QString* motivo)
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
        programa_.setChildProcessModifier([] {
            std::signal(SIGXFSZ, SIG_DFL);
            struct rlimit l;
            ::getrlimit(RLIMIT_FSIZE, &l);
            l.rlim_cur = kLimite;
            ::setrlimit(RLIMIT_FSIZE, &l);
        });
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

// The tools and the built program, and a fresh data folder with its database.
class ProgramaConLimiteDeTamano : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ASSERT_TRUE(QFileInfo(qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA")).isExecutable());
        ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
    }
    BaseTemporal base{false};
};

} // namespace

TEST_F(ProgramaConLimiteDeTamano, SaveFilePrintoutAndCopyAreRefusedWithTheirCauseAndNothingIsLost)
{
    ProgramaReal p;
    QString motivo;
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo)) << motivo.toStdString();

    const QString principal = p.EsperarPrincipal();
    ASSERT_FALSE(principal.isEmpty()) << "the program " << (p.Vivo() ? "runs" : "ended") << "\n"
                                      << p.Salida().toStdString();

    // "Alta" clicked (where the focus starts after the splash depends on
    // when its key came, so Tab from there reaches no fixed button), a name
    // typed and saved with Alt+A: the save is refused by the limit with its
    // text and cause, and the program goes on.
    const QString alta = p.HacerYEsperar(
        QStringLiteral("the taxpayer's window from \"Alta\""),
        [&] {
            p.Enfocar(principal);
            p.Clic(principal, 82, 534); // "Alta", at the foot of the list, in the row of "Salir"
        },
        [&] { return p.VentanaNueva(QStringLiteral("Identificación del Contribuyente")); }, true);
    ASSERT_FALSE(alta.isEmpty());
    const QString nombre = QStringLiteral("Contribuyente Limite");
    p.Enfocar(alta);
    p.Escribir(nombre);
    p.Teclas({QStringLiteral("alt+a")});
    const QString caja = p.EsperarCaja(1);
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    EXPECT_TRUE(caja.startsWith(QStringLiteral("Error al acceder a la base de datos...\n"))) << caja.toStdString();
    EXPECT_TRUE(caja.contains(kCausaLimite)) << caja.toStdString();
    EXPECT_EQ(base.Crudo().Contar(QStringLiteral("CMD")), 0);
    p.Responder(1);
    ASSERT_TRUE(p.Vivo());
    EXPECT_TRUE(p.Ids().contains(alta)) << "the taxpayer's window closed with the refused save";

    // The limit gone, the same window saves what was typed.
    ASSERT_TRUE(p.Limitar(RLIM_INFINITY));
    p.HacerYEsperar(
        QStringLiteral("the taxpayer stored"),
        [&] {
            p.Enfocar(alta);
            p.Teclas({QStringLiteral("alt+a")});
        },
        [&] { return base.Crudo().Contar(QStringLiteral("CMD")) > 0 ? QStringLiteral("stored") : QString(); });
    EXPECT_EQ(base.Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_Contribuyente = 'Contribuyente Limite'")),
              1);

    // A printout to a PDF file (Print Screen, "Sí", the printer dialog's file,
    // the preview's "Imprimir"), under the limit again: refused with the file's
    // name and the cause, no file left, the program running.
    ASSERT_TRUE(p.Limitar(kLimite));
    const QString pregunta = p.HacerYEsperar(
        QStringLiteral("the question of Print Screen"),
        [&] {
            p.Enfocar(principal);
            p.Teclas({QStringLiteral("Print")});
        },
        [&] { return p.Caja(2); }, true);
    ASSERT_EQ(pregunta, QStringLiteral("Desea imprimir..."));
    p.Responder(2);
    const QString dialogo = p.EsperarVentana(QStringLiteral("Imprimir"));
    ASSERT_FALSE(dialogo.isEmpty());
    const QStringList antes = p.Ids();
    p.Enfocar(dialogo);
    p.Teclas({QStringLiteral("Return")}); // its proposal: a PDF file in the current folder
    const QString vista = p.EsperarVentana(QStringLiteral("Tarvex"), antes);
    ASSERT_FALSE(vista.isEmpty());
    // "Imprimir", left of "Cancelar Impresión" in the top right corner.
    const QString impresa = p.HacerYEsperar(
        QStringLiteral("the printout's refusal"), [&] { p.Clic(vista, -171, 11); }, [&] { return p.Caja(3); });
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    const QString pdf = QDir(base.Carpeta()).filePath(QStringLiteral("Pantalla.pdf"));
    EXPECT_EQ(impresa, QStringLiteral("No se pudo escribir el archivo %1...\nNo se imprimió nada...\n%2")
                           .arg(QDir::toNativeSeparators(pdf), kCausaLimite));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral(".tmp")));
    p.Responder(3);
    ASSERT_TRUE(p.Vivo());
    p.Clic(vista, -65, 11); // "Cancelar Impresión"

    // The copy of the data file into "Archivos" (closing the main window opens
    // the maintenance window): refused with the cause, no copy left.
    const QString mantenimiento = p.HacerYEsperar(
        QStringLiteral("the maintenance window"),
        [&] {
            p.Enfocar(principal);
            p.Clic(principal, -113, 534); // "Salir", at the foot of the column of buttons
        },
        [&] { return p.VentanaNueva(QStringLiteral("Respaldo y Recuperación de datos")); }, true);
    ASSERT_FALSE(mantenimiento.isEmpty()) << p.Salida().toStdString();
    const QString copia = p.HacerYEsperar(
        QStringLiteral("the copy's refusal"),
        [&] {
            p.Enfocar(mantenimiento);
            // "&Copiar en diskette", then "&Copiar en Disco Rígido", which the same letter reaches next.
            p.Teclas({QStringLiteral("alt+c"), QStringLiteral("alt+c"), QStringLiteral("space")});
        },
        [&] { return p.Caja(4); }, true);
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    EXPECT_TRUE(copia.startsWith(QStringLiteral("Se produjo el siguiente error: \n"))) << copia.toStdString();
    EXPECT_TRUE(copia.contains(kCausaLimite)) << copia.toStdString();
    EXPECT_TRUE(copia.endsWith(QStringLiteral("El archivo no pudo copiarse..."))) << copia.toStdString();
    const QString destino = QDir(base.Carpeta()).filePath(QStringLiteral("Archivos/Ruduvuz.mdb"));
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral(".tmp")));
    p.Responder(4);
    ASSERT_TRUE(p.Vivo());

    // It ends when the user ends it: "Salir" of the maintenance window.
    p.Enfocar(mantenimiento);
    p.Teclas({QStringLiteral("alt+s")});
    EXPECT_TRUE(p.Terminado()) << p.Estado().toStdString() << "\n" << p.Salida().toStdString();
}

// A submission file: the payment window's re-scrambling of another program's
// plain IB16/AP02 file writes one without touching the database, so the limit
// can stand from the start. The scrambled file is larger than the limit.
TEST_F(ProgramaConLimiteDeTamano, SubmissionFileIsRefusedWithItsCauseAndWrittenWholeOnceTheLimitIsLifted)
{
    // A withholding agent who keeps only an identity record: the payment
    // window opens for it without a registration filing.
    SqliteCrudo& crudo = base.Crudo();
    ASSERT_TRUE(crudo.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_NumAgenteRetencion) "
                                              "VALUES ('AGENTE LIMITE SA', '1234567')")))
        << crudo.Error().toStdString();
    ASSERT_TRUE(crudo.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FormCP01, CP01_Contribuyente) "
                                              "VALUES (%1, 0, 'AGENTE LIMITE SA')")
                                   .arg(crudo.UltimaClave())))
        << crudo.Error().toStdString();
    QStringList lineas;
    for (int i = 0; i < 40; ++i)
        lineas << QStringLiteral("IB16%1 30-12345678-9 RETENCION DE PRUEBA 0000001234567  ").arg(i, 4, 10, QChar('0'));
    {
        QFile plano(QDir(base.Carpeta()).filePath(QStringLiteral("externo.txt")));
        ASSERT_TRUE(plano.open(QIODevice::WriteOnly));
        plano.write(lineas.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
    ASSERT_GT(MiModulo::BytesPresentacion(lineas, QStringLiteral("1234567")).size(), qsizetype(kLimite));
    const QDir archivos(QDir(base.Carpeta()).filePath(QStringLiteral("Archivos")));

    ProgramaReal p;
    QString motivo;
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo)) << motivo.toStdString();
    const QString principal = p.EsperarPrincipal();
    ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();

    // The only taxpayer is the current one; "&ARP" comes before "&Ayuda" on Alt+A.
    const QString arp = p.HacerYEsperar(
        QStringLiteral("the payment window"),
        [&] {
            p.Enfocar(principal);
            p.Teclas({QStringLiteral("alt+a"), QStringLiteral("space")});
        },
        [&] { return p.VentanaNueva(QStringLiteral("Formulario ARP")); }, true);
    ASSERT_FALSE(arp.isEmpty()) << p.Salida().toStdString();

    // "&Encriptar AP02 Externo" and "&Encriptar IB16 Externo" share Alt+E,
    // which moves between them: the open-file dialog's title tells which one
    // was pressed, and so the file's prefix. The plain file is chosen by its path.
    int cajas = 0;
    auto encriptar = [&]() -> QString {
        const QString dialogo = p.HacerYEsperar(
            QStringLiteral("the open-file dialog of \"Encriptar\""),
            [&] {
                p.Enfocar(arp);
                p.Teclas({QStringLiteral("alt+e"), QStringLiteral("space")});
            },
            [&] { return p.VentanaNueva(QStringLiteral("Encriptar ")); }, true);
        QString prefijo;
        for (const auto& [id, nombre] : p.Ventanas())
            if (id == dialogo)
                prefijo = nombre == QStringLiteral("Encriptar Ap02")   ? QStringLiteral("Ap02_")
                    : nombre == QStringLiteral("Encriptar IB16") ? QStringLiteral("IB16_")
                                                                 : QString();
        if (prefijo.isEmpty()) return prefijo;
        p.Enfocar(dialogo);
        p.Escribir(QDir(base.Carpeta()).filePath(QStringLiteral("externo.txt")));
        p.Teclas({QStringLiteral("Return")});
        return prefijo;
    };

    // Under the limit: refused with the file's name and the cause, nothing
    // left in "Archivos" (no half file, no temporary one), the program running.
    const QString prefijo = encriptar();
    ASSERT_FALSE(prefijo.isEmpty()) << p.Salida().toStdString();
    const QString rechazo = p.EsperarCaja(++cajas);
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    EXPECT_TRUE(rechazo.startsWith(QStringLiteral("No se generó el archivo ") + prefijo)) << rechazo.toStdString();
    EXPECT_TRUE(rechazo.contains(QStringLiteral("\nNo se pudo escribir el archivo ") +
                                 QDir::toNativeSeparators(archivos.filePath(prefijo))))
        << rechazo.toStdString();
    EXPECT_TRUE(rechazo.endsWith(QStringLiteral(": ") + kCausaLimite)) << rechazo.toStdString();
    EXPECT_EQ(archivos.entryList(QDir::Files | QDir::Hidden), QStringList());
    p.Responder(cajas);
    ASSERT_TRUE(p.Vivo());
    EXPECT_TRUE(p.Ids().contains(arp)) << "the payment window closed with the refused file";

    // The limit gone, the button writes the file whole, then offers the
    // diskette and, with no drive, tells where the file lies.
    ASSERT_TRUE(p.Limitar(RLIM_INFINITY));
    const QString prefijo2 = encriptar();
    ASSERT_FALSE(prefijo2.isEmpty()) << p.Salida().toStdString();
    EXPECT_TRUE(p.EsperarCaja(++cajas).startsWith(QStringLiteral("Por favor ingrese el disquette")))
        << p.Salida().toStdString();
    p.Responder(cajas);
    EXPECT_TRUE(p.EsperarCaja(++cajas).startsWith(QStringLiteral("No se realizó la copia a disquette...")))
        << p.Salida().toStdString();
    p.Responder(cajas);
    const QStringList escritos = archivos.entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(escritos.size(), 1) << escritos.join(QLatin1Char(' ')).toStdString();
    const QString numero = escritos[0].mid(prefijo2.size()).section(QLatin1Char('.'), 0, 0);
    EXPECT_EQ(escritos[0], prefijo2 + numero + QStringLiteral(".txt"));
    EXPECT_EQ(numero.size(), 7);
    QFile escrito(archivos.filePath(escritos[0]));
    ASSERT_TRUE(escrito.open(QIODevice::ReadOnly));
    EXPECT_EQ(escrito.readAll(), MiModulo::BytesPresentacion(lineas, numero));
    // No other box came, none offering a copy of the file that was refused.
    EXPECT_EQ(p.Cajas().size(), cajas) << p.Salida().toStdString();
    EXPECT_TRUE(p.Vivo());
}
