// A signal that ends the program (SIGTERM, SIGINT, SIGHUP) in the middle of
// a long step: on a register of 1,000,000 rows, as the import builds one, the
// registers dialog reading and filling its list as it opens, and "Borrar
// todos" deleting the rows after its "Sí"; and the start waiting for a file
// another program holds (a wait of 20 s). The built program, started as a
// user starts it and driven with real X events, is gone within a second of
// the signal, ended by it, and the file is whole: no journal, its pages
// sound, the register as it was (the delete under way undone), no lock left.
#include "helper_programa_real.h"

#include "shell/Esquema.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <sys/types.h>

namespace {

constexpr qlonglong kFilas = 1000000;
// From the signal to the program gone.
constexpr qint64 kRespuestaMs = 1000;

const char* const kHallazgos[] = {"AddressSanitizer", "LeakSanitizer", "runtime error:", "corrupted",
                                  "malloc",           "double free",   "Aborted"};

enum class Paso {
    Apertura, // the dialog reading and filling its list
    BorrarTodos, // the rows being deleted after "Sí"
    Espera, // the start waiting for the file another program holds
};

const char* Nombre(Paso p)
{
    switch (p) {
    case Paso::Apertura:
        return " while the registers dialog fills its list";
    case Paso::BorrarTodos:
        return " while \"Borrar todos\" deletes";
    case Paso::Espera:
        return " while the start waits for a held file";
    }
    return "";
}

// The register's rows summed up: what the end must leave as it found.
QString Registro(SqliteCrudo& c)
{
    const std::vector<QVariantList> f =
        c.Filas(QStringLiteral("SELECT count(*), sum(Per_ID), total(Per_Monto), sum(length(Per_Concepto)), "
                               "min(Per_Fecha), max(Per_Fecha) FROM Retenciones WHERE Sid_ID = 1"));
    QStringList t;
    if (!f.empty())
        for (const QVariant& v : f.front()) t << v.toString();
    return t.join(QLatin1Char('|'));
}

class FinEnPasoLargo : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ASSERT_TRUE(QFileInfo(qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA")).isExecutable());
    }

    // One taxpayer with a stored monthly return (10/2003) whose withholdings
    // register holds `filas` rows; the register's summary ("" and the cause
    // when the file could not be made).
    static QString Preparar(BaseTemporal& base, qlonglong filas, QString* error)
    {
        if (!base.Valida()) {
            *error = base.Error();
            return QString();
        }
        SqliteCrudo& c = base.Crudo();
        const bool hecho =
            c.Ejecutar(QStringLiteral(
                "INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN');"
                "INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Personas, CP01_Contribuyente, "
                "CP01_CUIT, CP01_IngBrut, CP01_InfComp_SistemaPago, CP01_DomFisc_Localidad) VALUES (1, "
                "'1 - Inscripción', 37782, 'FISICAS', 'PEREZ JUAN', '20-12345678-6', '901-123456-07', 'CP03', "
                "'SAN ROQUE');"
                "INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, Sid_Año, Sid_Tramite, Sid_Tramite_Descrip) "
                "VALUES (1, 10, 2003, 4, 'Anticipo');"
                "INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, SidAct_Exento, "
                "SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, SidAct_BaseImp, SidAct_Zirodozo) "
                "VALUES (1, '100002', 'Com1:BAZAR', 0, 1, 0, 3, 500, 15);")) &&
            c.Ejecutar(
                QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                               "INSERT INTO Retenciones (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, "
                               "Per_Año, Per_Responsable, Per_CUIT) SELECT 1, 37895 + i % 31, "
                               "'RETENCION DE PRUEBA ' || i, (i % 99991) / 100.0 + 1, 10, 2003, "
                               "'AGENTE NORTE SRL ' || (i % 977), '30-71234567-1' FROM n WHERE i <= %1")
                    .arg(filas)) &&
            // As an earlier start left it: the start itself writes nothing.
            c.Ejecutar(Esquema::SentenciaColumnaClave());
        if (!hecho) {
            *error = c.Error();
            return QString();
        }
        return Registro(c);
    }

    // From the main window to the withholdings' register of the return: its
    // window's id, the moment it is seen (its list read and filled next).
    static QString AbrirRegistro(ProgramaReal& p, const QString& principal)
    {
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
        return p.HacerYEsperar(
            QStringLiteral("the withholdings' register"), [&] { p.Clic(cp03, 640, 327); },
            [&] { return p.VentanaNueva(QStringLiteral("Retenciones...")); });
    }
};

// SIGTERM in each step, SIGHUP and SIGINT once each: each is acted on within
// a second.
TEST_F(FinEnPasoLargo, ASignalDuringALongStepOnAMillionRowRegisterEndsTheProgramWithinASecond)
{
    const std::pair<int, Paso> casos[] = {
        {SIGTERM, Paso::Apertura}, {SIGTERM, Paso::BorrarTodos}, {SIGTERM, Paso::Espera},
        {SIGHUP, Paso::Apertura},  {SIGINT, Paso::BorrarTodos},
    };
    for (const auto& [senal, paso] : casos) {
        SCOPED_TRACE(std::string(strsignal(senal)) + Nombre(paso));
        BaseTemporal base(false);
        QString error;
        const QString antes = Preparar(base, paso == Paso::Espera ? 3 : kFilas, &error);
        ASSERT_FALSE(antes.isEmpty()) << error.toStdString();
        const QString journal = base.Archivo() + QStringLiteral("-journal");
        ProgramaReal p;
        QString motivo, registro;
        // As from a terminal: the test itself runs as a background job, whose
        // SIGINT the shell ignores, and the program would inherit that.
        const auto comoDesdeUnaTerminal = [] {
            for (const int s : {SIGTERM, SIGHUP, SIGINT}) std::signal(s, SIG_DFL);
        };
        // Another program holds the file from before the start: the splash
        // shows, and the start's first read waits for it.
        std::unique_ptr<BloqueoExterno> otro;
        if (paso == Paso::Espera) {
            otro = std::make_unique<BloqueoExterno>(base.Archivo(), true);
            ASSERT_TRUE(otro->Tomado()) << otro->Error().toStdString();
        }
        ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo, comoDesdeUnaTerminal)) << motivo.toStdString();
        if (paso == Paso::Espera) {
            ASSERT_FALSE(p.EsperarVentana(QStringLiteral("Tarvex")).isEmpty()) << p.Salida().toStdString();
        } else {
            const QString principal = p.EsperarPrincipal();
            ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();
            registro = AbrirRegistro(p, principal);
            ASSERT_FALSE(registro.isEmpty()) << p.Salida().toStdString();
        }
        if (paso == Paso::BorrarTodos) {
            // The click waits for the list to be filled; then the question,
            // "Sí", and the rows' delete under way (its journal written).
            const int cajas = int(p.Cajas().size());
            const QString pregunta = p.HacerYEsperar(
                QStringLiteral("the question of \"Borrar todos\""), [&] { p.Clic(registro, 918, 334); }, // "Borrar todos los registros"
                [&] { return p.Caja(cajas + 1); });
            ASSERT_EQ(pregunta, QStringLiteral("Está seguro que desea borrar todos los registros ..."))
                << p.Salida().toStdString();
            p.Responder(cajas + 1, {QStringLiteral("alt+s")});
            ASSERT_FALSE(p.HacerYEsperar(
                              QStringLiteral("the delete to write its journal"), [] {},
                              [&] { return QFileInfo::exists(journal) ? QStringLiteral("yes") : QString(); })
                             .isEmpty())
                << p.Salida().toStdString();
        }

        QElapsedTimer respuesta;
        respuesta.start();
        ASSERT_EQ(::kill(pid_t(p.Pid()), senal), 0);
        ASSERT_TRUE(p.EsperarFin()) << "the program did not end";
        const qint64 ms = respuesta.elapsed();
        std::printf("%s: ended %lld ms after the signal\n", strsignal(senal), qlonglong(ms));
        EXPECT_LE(ms, kRespuestaMs) << "the signal was acted on " << ms << " ms after it came";
        EXPECT_EQ(p.ComoTermino(), QProcess::CrashExit);
        EXPECT_EQ(p.CodigoFin(), senal) << p.Salida().toStdString();
        otro.reset();

        const QString salida = p.Salida();
        for (const char* h : kHallazgos) EXPECT_FALSE(salida.contains(QLatin1String(h))) << h << "\n" << salida.toStdString();
        // Looked at before anything opens the file: its first read would undo
        // a journal left behind, and hide it.
        EXPECT_FALSE(QFileInfo::exists(journal)) << "the unfinished delete was left in the file";
        SqliteCrudo c(base.Archivo());
        ASSERT_TRUE(c.Legible()) << c.Error().toStdString();
        EXPECT_EQ(c.Valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        EXPECT_EQ(Registro(c).toStdString(), antes.toStdString()) << "the register is not as it was";
        EXPECT_EQ(c.Contar(QStringLiteral("CMD")), 1);
        EXPECT_TRUE(QDir(p.CarpetaRuntime()).entryList({QStringLiteral("ormela-*.lock")}, QDir::Files).isEmpty())
            << "the single-copy lock was left behind";
        // No box after the signal: no failure told, no step told as done.
        EXPECT_EQ(p.Cajas().size(), paso == Paso::BorrarTodos ? 1 : 0)
            << p.Cajas().join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
