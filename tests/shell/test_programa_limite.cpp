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
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t kLimite = 1024; // bytes, as `prlimit --fsize=1024` or `ulimit -f 2`
const QString kCausaLimite = QStringLiteral("El archivo supera el tamaño que el disco permite");

// Xvfb on a free display, the built program on it, and xdotool to type.
class ProgramaReal {
public:
    ~ProgramaReal()
    {
        for (QProcess* p : {&programa_, &xvfb_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(5000);
        }
    }

    bool Iniciar(const QString& carpeta, QString* motivo)
    {
        xvfb_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                             QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                             QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // Xvfb writes the display number once it takes connections.
        QByteArray numero;
        QElapsedTimer t;
        t.start();
        while (!numero.contains('\n') && t.elapsed() < 20000 && xvfb_.state() != QProcess::NotRunning) {
            xvfb_.waitForReadyRead(500);
            numero += xvfb_.readAllStandardOutput();
        }
        if (numero.trimmed().isEmpty()) {
            *motivo = QStringLiteral("Xvfb did not start");
            return false;
        }
        pantalla_ = QLatin1Char(':') + QString::fromLatin1(numero.trimmed());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), pantalla_);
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
        if (!programa_.waitForStarted(10000)) {
            *motivo = QStringLiteral("the program did not start: ") + programa_.errorString();
            return false;
        }
        return true;
    }

    // Past the splash (it waits for a key): the main window's id, or "".
    QString EsperarPrincipal()
    {
        QString principal;
        for (int k = 0; k < 60 && principal.isEmpty() && Vivo(); ++k) {
            for (const auto& [id, nombre] : Ventanas()) {
                if (nombre.startsWith(QStringLiteral("Tarvex - Versión"))) principal = id;
                // The splash has no title of its own: the program's name stands.
                if (nombre == QStringLiteral("Tarvex") && principal.isEmpty()) {
                    Enfocar(id);
                    Teclas({QStringLiteral("space")});
                }
            }
        }
        return principal;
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
    // Whether it ended by itself and without a failure, within 20 s.
    bool Terminado()
    {
        if (programa_.state() != QProcess::NotRunning) programa_.waitForFinished(20000);
        return programa_.state() == QProcess::NotRunning && programa_.exitStatus() == QProcess::NormalExit &&
            programa_.exitCode() == 0;
    }
    QString Salida() { return salida_; }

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
        const QStringList ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                                         QString::number(programa_.processId()), QString()})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString& id : ids)
            r.append({id, xdotool({QStringLiteral("getwindowname"), id}).trimmed()});
        return r;
    }

    // Waits for a window whose title starts with `titulo` (with `nueva`, one
    // not among the windows already there); its id, or "" after 20 s.
    QString EsperarVentana(const QString& titulo, const QStringList& antes = {}, int ms = 20000)
    {
        return esperar(ms, [&]() -> QString {
            for (const auto& [id, nombre] : Ventanas())
                if (nombre.startsWith(titulo) && !antes.contains(id)) return id;
            return QString();
        });
    }
    QStringList Ids()
    {
        QStringList r;
        for (const auto& v : Ventanas()) r << v.first;
        return r;
    }

    // Waits for the n-th message box (counted from 1) and gives its text.
    QString EsperarCaja(int n, int ms = 20000)
    {
        return esperar(ms, [&] {
            const QStringList c = Cajas();
            return c.size() >= n ? c[n - 1] : QString();
        });
    }
    QStringList Cajas()
    {
        salida_ += QString::fromUtf8(programa_.readAll());
        QStringList r;
        for (const QString& linea : salida_.split(QLatin1Char('\n')))
            if (linea.startsWith(QLatin1String("MsgBox|")))
                r << linea.section(QLatin1Char('|'), 2).replace(QLatin1String("\\n"), QLatin1String("\n"));
        return r;
    }

    void Enfocar(const QString& id) { xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id}); }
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

private:
    QString xdotool(const QStringList& argumentos)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), pantalla_);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), argumentos);
        p.waitForFinished(10000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    void pausa()
    {
        // The program handles what the keys caused; its output is read meanwhile.
        programa_.waitForReadyRead(400);
        salida_ += QString::fromUtf8(programa_.readAll());
    }
    template <typename F>
    QString esperar(int ms, F f)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms && Vivo()) {
            const QString r = f();
            if (!r.isEmpty()) return r;
            pausa();
        }
        return f();
    }

    QProcess xvfb_, programa_;
    QTemporaryDir runtime_;
    QString pantalla_, salida_;
};

// The tools and the built program, and a fresh data folder with its database.
class ProgramaConLimiteDeTamano : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* herramienta : {"Xvfb", "xdotool"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(herramienta)).isEmpty())
                GTEST_SKIP() << herramienta << " is not installed (scripts/setup installs it)";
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
    QThread::msleep(1500); // the list of taxpayers is loaded on its first showing

    // "Alta" (reached from the search box, emptied of the keys that left the
    // splash, past the grid), a name typed and saved with Alt+A: the save is
    // refused by the limit with its text and cause, and the program goes on.
    // A loaded machine may take keys before the window is ready for them: they
    // are given again while nothing came of them.
    QString alta;
    for (int intento = 0; intento < 3 && alta.isEmpty(); ++intento) {
        p.Enfocar(principal);
        p.Teclas({QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                  QStringLiteral("space")});
        alta = p.EsperarVentana(QStringLiteral("Identificación del Contribuyente"), {}, 8000);
    }
    ASSERT_FALSE(alta.isEmpty());
    const QString nombre = QStringLiteral("Contribuyente Limite");
    p.Escribir(nombre);
    p.Teclas({QStringLiteral("alt+a")});
    const QString caja = p.EsperarCaja(1);
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    EXPECT_TRUE(caja.startsWith(QStringLiteral("Error al acceder a la base de datos...\n"))) << caja.toStdString();
    EXPECT_TRUE(caja.contains(kCausaLimite)) << caja.toStdString();
    EXPECT_EQ(base.Crudo().Contar(QStringLiteral("CMD")), 0);
    p.Teclas({QStringLiteral("Return")});
    ASSERT_TRUE(p.Vivo());
    EXPECT_TRUE(p.Ids().contains(alta)) << "the taxpayer's window closed with the refused save";

    // The limit gone, the same window saves what was typed.
    ASSERT_TRUE(p.Limitar(RLIM_INFINITY));
    p.Enfocar(alta);
    p.Teclas({QStringLiteral("alt+a")});
    for (int k = 0; k < 50 && base.Crudo().Contar(QStringLiteral("CMD")) == 0; ++k) QThread::msleep(100);
    EXPECT_EQ(base.Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_Contribuyente = 'Contribuyente Limite'")),
              1);

    // A printout to a PDF file (Print Screen, "Sí", the printer dialog's file,
    // the preview's "Imprimir"), under the limit again: refused with the file's
    // name and the cause, no file left, the program running.
    ASSERT_TRUE(p.Limitar(kLimite));
    QString pregunta;
    for (int intento = 0; intento < 3 && pregunta.isEmpty(); ++intento) {
        p.Enfocar(principal);
        p.Teclas({QStringLiteral("Print")});
        pregunta = p.EsperarCaja(2, 8000);
    }
    ASSERT_EQ(pregunta, QStringLiteral("Desea imprimir..."));
    p.Teclas({QStringLiteral("Return")});
    const QString dialogo = p.EsperarVentana(QStringLiteral("Imprimir"));
    ASSERT_FALSE(dialogo.isEmpty());
    const QStringList antes = p.Ids();
    p.Teclas({QStringLiteral("Return")}); // its proposal: a PDF file in the current folder
    const QString vista = p.EsperarVentana(QStringLiteral("Tarvex"), antes);
    ASSERT_FALSE(vista.isEmpty());
    QThread::msleep(1500); // the page is drawn into the preview once it is shown
    p.Clic(vista, -171, 11); // "Imprimir", left of "Cancelar Impresión" in the top right corner
    const QString impresa = p.EsperarCaja(3);
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    const QString pdf = QDir(base.Carpeta()).filePath(QStringLiteral("Pantalla.pdf"));
    EXPECT_EQ(impresa, QStringLiteral("No se pudo escribir el archivo %1...\nNo se imprimió nada...\n%2")
                           .arg(QDir::toNativeSeparators(pdf), kCausaLimite));
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral(".tmp")));
    p.Teclas({QStringLiteral("Return")});
    ASSERT_TRUE(p.Vivo());
    p.Clic(vista, -65, 11); // "Cancelar Impresión"

    // The copy of the data file into "Archivos" (closing the main window opens
    // the maintenance window): refused with the cause, no copy left.
    QString mantenimiento;
    for (int intento = 0; intento < 3 && mantenimiento.isEmpty(); ++intento) {
        p.Enfocar(principal);
        p.Clic(principal, -113, 534); // "Salir", at the foot of the column of buttons
        mantenimiento = p.EsperarVentana(QStringLiteral("Respaldo y Recuperación de datos"), {}, 8000);
    }
    ASSERT_FALSE(mantenimiento.isEmpty()) << p.Salida().toStdString();
    QString copia;
    for (int intento = 0; intento < 3 && copia.isEmpty(); ++intento) {
        p.Enfocar(mantenimiento);
        // "&Copiar en diskette", then "&Copiar en Disco Rígido", which the same letter reaches next.
        p.Teclas({QStringLiteral("alt+c"), QStringLiteral("alt+c"), QStringLiteral("space")});
        copia = p.EsperarCaja(4, 8000);
    }
    ASSERT_TRUE(p.Vivo()) << "the program ended: " << p.Salida().toStdString();
    EXPECT_TRUE(copia.startsWith(QStringLiteral("Se produjo el siguiente error: \n"))) << copia.toStdString();
    EXPECT_TRUE(copia.contains(kCausaLimite)) << copia.toStdString();
    EXPECT_TRUE(copia.endsWith(QStringLiteral("El archivo no pudo copiarse..."))) << copia.toStdString();
    const QString destino = QDir(base.Carpeta()).filePath(QStringLiteral("Archivos/Ruduvuz.mdb"));
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_FALSE(QFileInfo::exists(destino + QStringLiteral(".tmp")));
    p.Teclas({QStringLiteral("Return")});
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
    QString arp;
    for (int intento = 0; intento < 3 && arp.isEmpty(); ++intento) {
        p.Enfocar(principal);
        p.Teclas({QStringLiteral("alt+a"), QStringLiteral("space")});
        arp = p.EsperarVentana(QStringLiteral("Formulario ARP"), {}, 8000);
    }
    ASSERT_FALSE(arp.isEmpty()) << p.Salida().toStdString();

    // "&Encriptar AP02 Externo" and "&Encriptar IB16 Externo" share Alt+E,
    // which moves between them: the open-file dialog's title tells which one
    // was pressed, and so the file's prefix. The plain file is chosen by its path.
    int cajas = 0;
    auto encriptar = [&]() -> QString {
        QString dialogo;
        for (int intento = 0; intento < 3 && dialogo.isEmpty(); ++intento) {
            p.Enfocar(arp);
            p.Teclas({QStringLiteral("alt+e"), QStringLiteral("space")});
            dialogo = p.EsperarVentana(QStringLiteral("Encriptar "), {}, 8000);
        }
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
    p.Teclas({QStringLiteral("Return")});
    ASSERT_TRUE(p.Vivo());
    EXPECT_TRUE(p.Ids().contains(arp)) << "the payment window closed with the refused file";

    // The limit gone, the button writes the file whole, then offers the
    // diskette and, with no drive, tells where the file lies.
    ASSERT_TRUE(p.Limitar(RLIM_INFINITY));
    const QString prefijo2 = encriptar();
    ASSERT_FALSE(prefijo2.isEmpty()) << p.Salida().toStdString();
    EXPECT_TRUE(p.EsperarCaja(++cajas).startsWith(QStringLiteral("Por favor ingrese el disquette")))
        << p.Salida().toStdString();
    p.Teclas({QStringLiteral("Return")});
    EXPECT_TRUE(p.EsperarCaja(++cajas).startsWith(QStringLiteral("No se realizó la copia a disquette...")))
        << p.Salida().toStdString();
    p.Teclas({QStringLiteral("Return")});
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
