// Every way the built program ends, started as a user starts it: the X
// server going away under it (the user logs out, a remote display drops: Qt's
// X platform then calls exit()), and a signal that ends it (SIGTERM, SIGHUP,
// SIGINT); under its main window, in the middle of a long import, and while an
// import asks about a row. It ends without an abort or a sanitizer's finding
// (scripts/test --sanitize runs this same test on the sanitized program),
// having undone the write under way, closed its data file and let go of its
// single-copy lock: no journal is left, the file holds what it held before
// that write, and no lock stays.
#include "helper_programa_real.h"

#include "shell/Esquema.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <utility>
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

// Where the program stands when it is ended.
enum class Momento {
    // The main window, nothing under way.
    Principal,
    // The monthly return's withholdings import of a long file, its pages
    // already written into the data file.
    Importacion,
    // The agents' withholdings import, its first row written, asking about the
    // second ("Registro=2 no válido...").
    PreguntaAgentes,
};

const char* Nombre(Momento m)
{
    switch (m) {
    case Momento::Principal:
        return "under the main window";
    case Momento::Importacion:
        return "during the monthly return's import";
    case Momento::PreguntaAgentes:
        return "while the agents' import asks about a row";
    }
    return "";
}

// Lines of the monthly import file. Measured: on a loaded machine (load
// average about 25 on 8 cores) the import stores some 6,000 lines a second,
// idle some 27,000 (10.8 MB of file at 5 s); a signal is heard at the
// import's next line. 300,000 lines leave it still writing then on a machine
// several times faster; one that finished first would show its closing box,
// and the test says so.
constexpr int kLineasImportacion = 300000;

class FinReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ASSERT_TRUE(QFileInfo(qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA")).isExecutable());
    }

    // A data file with one taxpayer, as crear_base makes it; for an import,
    // what it needs: a registration filing with a stored monthly return
    // (10/2003) and the file to import, or the taxpayer as a withholding
    // agent and a file whose second row is wrong.
    static void Preparar(BaseTemporal& base, Momento m = Momento::Principal)
    {
        ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
        SqliteCrudo& c = base.Crudo();
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')")));
        const QDir carpeta(base.Carpeta());
        if (m == Momento::Importacion) {
            ASSERT_TRUE(c.Ejecutar(QStringLiteral(
                "INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Personas, CP01_Contribuyente, "
                "CP01_CUIT, CP01_IngBrut, CP01_InfComp_SistemaPago, CP01_DomFisc_Localidad) VALUES (1, "
                "'1 - Inscripción', 37782, 'FISICAS', 'PEREZ JUAN', '20-12345678-6', '901-123456-07', 'CP03', "
                "'SAN ROQUE')")))
                << c.Error().toStdString();
            ASSERT_TRUE(c.Ejecutar(
                QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, Sid_Año, Sid_Tramite, Sid_Tramite_Descrip) "
                               "VALUES (1, 10, 2003, 4, 'Anticipo'); "
                               "INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, SidAct_Exento, "
                               "SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, SidAct_BaseImp, SidAct_Zirodozo) "
                               "VALUES (1, '100002', 'Com1:BAZAR', 0, 1, 0, 3, 500, 15)")))
                << c.Error().toStdString();
            QFile f(carpeta.filePath(QStringLiteral("retenciones.txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const QByteArray linea("17/10/2003\tRETENCION DE PRUEBA\t458,35\tAGENTE NORTE SRL\t30 71234567 1\r\n");
            ASSERT_EQ(f.write(linea.repeated(kLineasImportacion)), linea.size() * kLineasImportacion);
        } else if (m == Momento::PreguntaAgentes) {
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '1234/5'")));
            ASSERT_TRUE(c.Ejecutar(QStringLiteral(
                "INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_Contribuyente, CP01_CUIT, CP01_IngBrut, "
                "CP01_DomFisc_Domicilio, CP01_DomFisc_DomNumero, CP01_DomFisc_Localidad, CP01_DomFisc_Provincia, "
                "CP01_DomFisc_Te_Caract, CP01_DomFisc_Telefono) VALUES (1, 37631, 'PEREZ JUAN', '30-12345678/1', "
                "'901-111111/09', 'BELGRANO', '1500', 'CAPITAL', 'VALDORA', '0381', '4223344')")))
                << c.Error().toStdString();
            // The second row's amount is not its rate times its base.
            const QByteArray fila("1234/5\tPEREZ JUAN\t20-11111111/2\t902-222222/07\tSAN MARTIN\t100\t\t\t\t\t\t0381\t"
                                  "4556677\t4000\tCAPITAL\tVALDORA\t10/06/2004\t%1\tCAPITAL\t10/06/2004\t"
                                  "2.500,00\t1,5\t%2\r\n");
            QFile f(carpeta.filePath(QStringLiteral("agentes.txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(fila).replace("%1", "0001234").replace("%2", "37,50") +
                    QByteArray(fila).replace("%1", "0001235").replace("%2", "99,99"));
        }
        // As an earlier start left it: the start itself writes nothing.
        ASSERT_TRUE(c.Ejecutar(Esquema::SentenciaColumnaClave())) << c.Error().toStdString();
    }

    // Waits, by the clock, until `que` has come about; false (and a report) when not.
    static bool Esperar(ProgramaReal& p, const QString& que, const std::function<bool()>& condicion)
    {
        return !p.HacerYEsperar(
                     que, [] {}, [&] { return condicion() ? QStringLiteral("yes") : QString(); })
                    .isEmpty();
    }

    // Drives the program from its main window to `m`, with clicks and keys as
    // a user gives them; the file's content just before the import began,
    // which the end must leave whole ("" when the program did not get there).
    static QString Llevar(ProgramaReal& p, const QString& principal, const BaseTemporal& base, Momento m)
    {
        if (m == Momento::Principal) return ContenidoBase(base.Archivo());
        const QString archivo = base.Archivo();
        const QString journal = archivo + QStringLiteral("-journal");
        const QDir carpeta(base.Carpeta());
        // The file dialog of an import: the path typed, Enter, and the dialog gone.
        auto elegir = [&](const QString& dialogo, const QString& nombre) {
            p.Enfocar(dialogo);
            p.Escribir(nombre); // the dialog opens in the program's folder, where the data are
            p.Teclas({QStringLiteral("Return")});
            return Esperar(p, QStringLiteral("the file dialog to close"), [&] { return !p.Ids().contains(dialogo); });
        };
        if (m == Momento::Importacion) {
            const QString cp03 = p.HacerYEsperar(
                QStringLiteral("the monthly return's window"),
                [&] {
                    p.Enfocar(principal);
                    p.Clic(principal, 787, 166); // "CP03 Sid3"
                },
                [&] { return p.VentanaNueva(QStringLiteral("Formulario CP03")); }, true);
            if (cp03.isEmpty()) return QString();
            // Its second page, then the withholdings' box, which opens their register.
            p.Clic(cp03, 244, 243);
            const QString registro = p.HacerYEsperar(
                QStringLiteral("the withholdings' register"), [&] { p.Clic(cp03, 640, 327); },
                [&] { return p.VentanaNueva(QStringLiteral("Retenciones...")); });
            if (registro.isEmpty()) return QString();
            const QStringList antes = p.Ids();
            const QString dialogo = p.HacerYEsperar(
                QStringLiteral("the import's file dialog"),
                [&] {
                    p.Enfocar(registro);
                    p.Teclas({QStringLiteral("alt+i")}); // "&Importar datos"
                },
                [&] { return p.VentanaNueva(QStringLiteral("Tarvex"), antes); });
            if (dialogo.isEmpty() || !elegir(dialogo, QStringLiteral("retenciones.txt"))) return QString();
            const QString contenido = ContenidoBase(archivo);
            const qint64 tamano = QFileInfo(archivo).size();
            // "Ingresar Datos": the import has written pages of its own into the
            // file, past the page cache, which an end must take back out.
            const QString escribiendo = p.HacerYEsperar(
                QStringLiteral("the import to write into the data file"), [&] { p.Clic(registro, 56, 699); },
                [&] {
                    return QFileInfo::exists(journal) && QFileInfo(archivo).size() > tamano + (1 << 20)
                        ? QStringLiteral("yes")
                        : QString();
                });
            return escribiendo.isEmpty() ? QString() : contenido;
        }
        const QString arp = p.HacerYEsperar(
            QStringLiteral("the payment window"),
            [&] {
                p.Enfocar(principal);
                p.Clic(principal, 787, 250); // "ARP"
            },
            [&] { return p.VentanaNueva(QStringLiteral("Formulario ARP")); }, true);
        if (arp.isEmpty()) return QString();
        const QString certificado = p.HacerYEsperar(
            QStringLiteral("the withholding certificate's window"), [&] { p.Clic(arp, 351, 545); }, // "CR"
            [&] { return p.VentanaNueva(QStringLiteral("Constancia de Retención")); });
        if (certificado.isEmpty()) return QString();
        // "Import.": a reminder to copy the file first, then the import's window and its file dialog.
        const qsizetype cajas = p.Cajas().size();
        if (p.HacerYEsperar(
                 QStringLiteral("the reminder before an import"), [&] { p.Clic(certificado, 587, 598); },
                 [&] { return p.Caja(int(cajas) + 1); })
                .isEmpty())
            return QString();
        p.Responder(int(cajas) + 1);
        const QString importar = p.EsperarVentana(QStringLiteral("Importar Datos"));
        const QString dialogo = p.EsperarVentana(QStringLiteral("Agentes de Retención [Importar datos]"));
        if (importar.isEmpty() || dialogo.isEmpty() || !elegir(dialogo, QStringLiteral("agentes.txt")))
            return QString();
        const QString contenido = ContenidoBase(archivo);
        const QString pregunta = p.HacerYEsperar(
            QStringLiteral("the question about the second row"),
            [&] { p.Clic(importar, 108, 497); }, // "Ingresar Datos"
            [&] { return p.Caja(int(cajas) + 2); });
        if (!pregunta.startsWith(QStringLiteral("Registro=2 no válido...")) || !QFileInfo::exists(journal)) {
            ADD_FAILURE() << "the import did not stop at its second row, its first written: " << pregunta.toStdString();
            return QString();
        }
        return contenido;
    }

    // After the end: nothing the sanitizer or the C library says of a fault,
    // no journal, the file whole with what it held before the write that was
    // under way (nothing of that write, nothing else lost), no single-copy
    // lock, and the write never told as done.
    static void Revisar(ProgramaReal& p, const BaseTemporal& base, const QString& antes)
    {
        const QString salida = p.Salida();
        for (const char* h : kHallazgos) EXPECT_FALSE(salida.contains(QLatin1String(h))) << h << "\n" << salida.toStdString();
        // Looked at before anything opens the file: its first read would undo
        // a journal left behind, and hide it.
        EXPECT_FALSE(QFileInfo::exists(base.Archivo() + QStringLiteral("-journal")))
            << "the unfinished write was left in the file";
        EXPECT_EQ(ContenidoBase(base.Archivo()).toStdString(), antes.toStdString());
        SqliteCrudo c(base.Archivo());
        ASSERT_TRUE(c.Legible()) << c.Error().toStdString();
        EXPECT_EQ(c.Valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(c.Contar(QStringLiteral("CMD")), 1);
        EXPECT_TRUE(QDir(p.CarpetaRuntime()).entryList({QStringLiteral("ormela-*.lock")}, QDir::Files).isEmpty())
            << "the single-copy lock was left behind";
        for (const QString& caja : p.Cajas())
            EXPECT_FALSE(caja.contains(QStringLiteral("registros ingresados")) ||
                         caja.contains(QStringLiteral("registros leídos")))
                << "the import ended before the program did: " << caja.toStdString();
    }
};

// The X server ended under the program (Qt's X platform then exits): under
// the main window, in the middle of a long import, and while an import asks
// about a row, its first row written. Each run ends by itself, without an
// abort, and any write under way is undone before the file is closed.
TEST_F(FinReal, TheXServerGoingAwayEndsTheProgramCleanly)
{
    const QByteArray propia = qgetenv("DISPLAY");
    for (const Momento m : {Momento::Principal, Momento::Importacion, Momento::PreguntaAgentes}) {
        SCOPED_TRACE(Nombre(m));
        BaseTemporal base(false);
        Preparar(base, m);
        std::unique_ptr<ServidorX> servidor;
        std::unique_ptr<ProgramaReal> programa;
        QString motivo, principal;
        // The program, and xdotool with it, on the test's own server. One
        // that another test's server took away before the program reached it
        // (the program ends at once, unable to connect) is started again.
        for (int intento = 1; intento <= 3 && principal.isEmpty(); ++intento) {
            programa.reset();
            servidor = std::make_unique<ServidorX>();
            ASSERT_TRUE(servidor->Iniciar(&motivo)) << motivo.toStdString();
            qputenv("DISPLAY", servidor->Pantalla().toLocal8Bit());
            programa = std::make_unique<ProgramaReal>();
            const bool iniciado = programa->Iniciar(base.Carpeta(), &motivo);
            principal = iniciado ? programa->EsperarPrincipal() : QString();
            qputenv("DISPLAY", propia);
            ASSERT_TRUE(iniciado) << motivo.toStdString();
            if (principal.isEmpty() && !programa->Salida().contains(QStringLiteral("could not connect to display")))
                break;
        }
        ServidorX& x = *servidor;
        ProgramaReal& p = *programa;
        ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();
        const QString antes = Llevar(p, principal, base, m);
        ASSERT_FALSE(antes.isEmpty()) << p.Salida().toStdString();

        x.Terminar();
        ASSERT_TRUE(p.EsperarFin()) << "the program outlived its X server";
        EXPECT_EQ(p.ComoTermino(), QProcess::NormalExit) << "ended by signal " << p.CodigoFin() << "\n"
                                                         << p.Salida().toStdString();
        Revisar(p, base, antes);
    }
}

// A signal that ends the program (the session's end, a closed terminal,
// Ctrl+C): the program undoes any write under way, closes its file and ends
// by that same signal, as its sender expects, within a second of it. Under
// the main window, in the middle of a long import (SIGTERM, SIGINT: heard
// between two of its lines), and while an import asks about a row (heard
// inside the box's own loop).
TEST_F(FinReal, ASignalThatEndsTheProgramClosesTheFileFirst)
{
    const std::pair<int, Momento> casos[] = {
        {SIGTERM, Momento::Principal}, {SIGTERM, Momento::Importacion}, {SIGTERM, Momento::PreguntaAgentes},
        {SIGHUP, Momento::Principal},  {SIGINT, Momento::Importacion},
    };
    for (const auto& [senal, m] : casos) {
        SCOPED_TRACE(std::string(strsignal(senal)) + " " + Nombre(m));
        BaseTemporal base(false);
        Preparar(base, m);
        ProgramaReal p;
        QString motivo;
        // As from a terminal: the test itself runs as a background job, whose
        // SIGINT the shell ignores, and the program would inherit that.
        const auto comoDesdeUnaTerminal = [] {
            for (const int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
        };
        ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo, comoDesdeUnaTerminal)) << motivo.toStdString();
        const QString principal = p.EsperarPrincipal();
        ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();
        const QString antes = Llevar(p, principal, base, m);
        ASSERT_FALSE(antes.isEmpty()) << p.Salida().toStdString();

        QElapsedTimer respuesta;
        respuesta.start();
        ASSERT_EQ(::kill(pid_t(p.Pid()), senal), 0);
        ASSERT_TRUE(p.EsperarFin()) << "the program did not end";
        EXPECT_LE(respuesta.elapsed(), 1000) << "the signal was acted on " << respuesta.elapsed() << " ms after it came";
        EXPECT_EQ(p.ComoTermino(), QProcess::CrashExit);
        EXPECT_EQ(p.CodigoFin(), senal) << p.Salida().toStdString();
        Revisar(p, base, antes);
    }
}

} // namespace
