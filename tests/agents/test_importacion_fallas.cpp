// The agents' register import under a failing disk and a lock held by another
// program, and with hostile files: nothing half-stored, nothing reported as
// incorporated that was not, and every refusal with its reason.
#include "agents/ImportacionRegistro.h"
#include "helper_agentes.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

using namespace Importacion;

namespace {

// There is no ConBaseTemporal here. The base is built in SetUp after the failing disk exists.
// Because the base is declared after disco, it is destroyed first, so the connection closes while
// the disk is still there.
class ImportarConFallas : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = std::make_unique<BaseTemporal>();
        // Valida is checked here because this fixture builds the base itself.
        ASSERT_TRUE(base->Valida()) << base->Error().toStdString();
        agente = NuevoAgente(base->Datos());
        ASSERT_TRUE(
            LeerEstructura(base->Datos(), QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_ID"), ret));
        // A page cache of four pages makes SQLite spill pages to the file while rows are inserted.
        // The armed disk fault can then hit before the commit.
        sqlite3_exec(base->Datos().Manejador(), "PRAGMA cache_size = 4", nullptr, nullptr, nullptr);
        BloqueoExterno::AcortarEspera(base->Datos().Manejador());
    }
    // Writes that many copies of the default line to datos.txt.
    QString archivo(int lineas)
    {
        QStringList l;
        for (int i = 0; i < lineas; ++i) l << LineaRetencion();
        return EscribirArchivo(base->Carpeta(), QStringLiteral("datos.txt"), l);
    }
    // Counts the rows in the retention table with a raw query.
    qlonglong filas() { return base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")); }

    DiscoConFallas disco; // before the base: its connection goes through it
    std::unique_ptr<BaseTemporal> base;
    Agente agente;
    Estructura ret;
};

TEST_F(ImportarConFallas, ADatabaseFaultEndsTheImportWithNothingStored)
{
    struct Caso {
        const char* nombre;
        std::function<void()> preparar, terminar;
        const char* causa;
        bool alIniciar = false; // met as the transaction begins, before any row
    };
    // Keeps the other program's lock alive from preparar until terminar resets it.
    std::unique_ptr<BloqueoExterno> otro;
    const Caso casos[] = {
        {"disco lleno", [&] { disco.FallarDespuesDe(5); }, [&] { disco.Desarmar(); }, "disco está lleno"},
        {"error de E/S", [&] { disco.FallarDespuesDe(5, DiscoConFallas::Falla::ErrorES); }, [&] { disco.Desarmar(); },
         "entrada/salida"},
        {"bloqueo", [&] { otro = std::make_unique<BloqueoExterno>(base->Archivo()); }, [&] { otro.reset(); }, "bloqueado",
         true},
    };
    // 1500 rows are far more than the page cache holds.
    const QString ruta = archivo(1500);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dlg::Guion guion;
        Importador imp(base->Datos(), ret, agente.cp01);
        // The fault is armed after the Guion and the Importador exist and just before the import.
        c.preparar();
        const Resultado r = imp.Importar(ruta);
        // The fault is disarmed before filas() reads the table.
        c.terminar();
        EXPECT_FALSE(r.guardado);
        EXPECT_EQ(r.insertados, 0);
        EXPECT_EQ(filas(), 0);
        const QStringList m = guion.Mensajes();
        // One box with the cause; no "Desea continuar..." per row, no confirmation.
        ASSERT_EQ(m.size(), 1) << m.join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(m[0].contains(QString::fromUtf8(c.causa))) << m[0].toStdString();
        // A lock found when the transaction begins has its own heading, and the test stops
        // checking that case there.
        if (c.alIniciar) {
            EXPECT_TRUE(m[0].startsWith(QStringLiteral("Error al iniciar la transacción, operación cancelada...\r\n")))
                << m[0].toStdString();
            continue;
        }
        EXPECT_TRUE(m[0].startsWith(QStringLiteral("Error al acceder a la base de datos...\r\n")))
            << m[0].toStdString();
        EXPECT_TRUE(m[0].endsWith(QStringLiteral("Ningún registro fue incorporado a la base...")));
    }
    // A full disk at the commit: the Yes incorporates nothing and says why.
    disco.Desarmar();
    const QString pocas = archivo(3);
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    // The full disk is armed only when the confirmation is asked. The rows get into the
    // transaction, and then the commit after Yes fails.
    guion.alPreguntar = [&](const Dlg::Pregunta& p) {
        if (p.titulo == QLatin1String("Confirmar Transferencia...")) disco.FallarDespuesDe(0);
    };
    Importador imp(base->Datos(), ret, agente.cp01);
    const Resultado r = imp.Importar(pocas);
    disco.Desarmar();
    EXPECT_FALSE(r.guardado);
    EXPECT_EQ(filas(), 0);
    // Box 2 comes after the OK to the read summary and the Yes to the confirmation.
    EXPECT_TRUE(guion.Mensajes().value(2).contains(QStringLiteral("disco está lleno"))) << guion.Mensajes().value(2).toStdString();
    EXPECT_FALSE(guion.Mensajes().join(QString()).contains(QStringLiteral("Satisfactoriamente")));
}

// Imports files written byte by byte, so lines can carry bytes that LineaRetencion alone would not
// produce.
class ImportarHostil : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        agente = NuevoAgente(base->Datos());
        ASSERT_TRUE(
            LeerEstructura(base->Datos(), QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_ID"), ret));
    }
    QString escribir(const QByteArray& bytes)
    {
        const QString ruta = base->Carpeta() + QStringLiteral("/hostil.txt");
        QFile f(ruta);
        // Whatever the write gives is used as the file's contents.
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
        return ruta;
    }
    Agente agente;
    Estructura ret;
};

TEST_F(ImportarHostil, AmountsAndDatesFollowTheWindowsRules)
{
    struct Caso {
        int campo;
        const char* valor;
        bool valido;
    };
    // Amounts use a comma for decimals, dots for thousands groups of exactly three digits, and at
    // most one leading minus. Exponents, hex, parentheses and a trailing minus are refused. Dates
    // outside 1900 to 2099, ISO dates and day numbers are refused.
    const Caso casos[] = {
        {21, "2.500,00", true},    {21, "2500", true},           {21, "2e3", false},        {21, "&H20", false},
        {21, "(2500)", false},     {21, "-2500", true},          {21, "2500-", false},      {21, "--2500", false},
        {21, "2.5000", false},     {21, "1234567890123", false}, {22, "1,5", true},         {22, "-1,5", true},
        {22, "1e0", false},        {22, "1234567", false},       {23, "37,50", true},       {23, "-37,50", true},
        {23, "37.50", false},      {17, "10/06/2004", true},     {17, "10/06/1899", false}, {17, "10/06/2100", false},
        {17, "2004-06-10", false}, {17, "38148", false},         {20, "1/1/2099", true},
    };
    for (const Caso& c : casos) {
        const Revision r = RevisarLinea(ret, LineaRetencion({{c.campo, QString::fromUtf8(c.valor)}}), false);
        EXPECT_EQ(r.mensaje.isEmpty(), c.valido) << c.campo << " " << c.valor << " " << r.mensaje.toStdString();
    }
    // Three decimals are cut, not rounded, and the amount test uses the values written.
    const Revision r = RevisarLinea(ret, LineaRetencion({{21, QStringLiteral("2.500,009")}}), false);
    EXPECT_TRUE(r.mensaje.isEmpty());
    // 2.500,009 becomes 2500: the third decimal is cut.
    EXPECT_DOUBLE_EQ(r.valores.value(20).toDouble(), 2500.0);
}

TEST_F(ImportarHostil, ControlCharactersAndUndefinedBytesRefuseTheRecord)
{
    const QByteArray buena = LineaRetencion().toLatin1();
    QByteArray nul = LineaRetencion({{2, QStringLiteral("PEREZ")}}).toLatin1();
    // The explicit length of 6 keeps the NUL byte, which a literal alone would end at.
    nul.replace("PEREZ", QByteArray("PE\0REZ", 6));
    const QByteArray indefinido =
        LineaRetencion({{5, QStringLiteral("CALLE \x01")}}).toLatin1().replace('\x01', '\x81');
    const QByteArray bel = LineaRetencion({{19, QStringLiteral("LUGAR\x07")}}).toLatin1();
    Dlg::Guion guion;
    // Buttons: three OKs for the rejected lines, OK to the summary, Yes to the confirmation, OK to
    // the success box.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbOK).Boton(Dlg::vbOK).Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    Importador imp(base->Datos(), ret, agente.cp01);
    const Resultado r = imp.Importar(escribir(buena + "\r\n" + nul + "\r\n" + indefinido + "\r\n" + bel + "\r\n"));
    EXPECT_EQ(r.insertados, 1);
    EXPECT_EQ(r.rechazados, 3);
    const QStringList m = guion.Mensajes();
    EXPECT_TRUE(m.value(0).startsWith(QStringLiteral("Registro=2 no válido...\r\n\r\nCarácter de control en la "
                                                     "posición 10")))
        << m.value(0).toStdString();
    EXPECT_TRUE(m.value(1).startsWith(QStringLiteral("Registro=3 no válido...\r\n\r\nCarácter de control")));
    EXPECT_TRUE(m.value(2).startsWith(QStringLiteral("Registro=4 no válido...\r\n\r\nCarácter de control")));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")), 1);
}

TEST_F(ImportarHostil, AUtf8FileWithoutAByteOrderMarkIsReadAsUtf8)
{
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    Importador imp(base->Datos(), ret, agente.cp01);
    // A UTF-8 line is followed by a Windows-1252 line in the same file.
    const Resultado r = imp.Importar(escribir(LineaRetencion({{2, QStringLiteral("ÑANDÚ SRL")}}).toUtf8() + "\r\n" +
                                              Cp1252::Codificar(LineaRetencion({{2, QStringLiteral("PEÑA SA")}}))));
    EXPECT_EQ(r.insertados, 2);
    // Both names come back intact, so the second line is still read as Windows-1252.
    EXPECT_EQ(base->Crudo().Filas(QStringLiteral("SELECT AgRet_Contribuyente FROM Form_AgentRetencion ORDER BY 1")),
              (std::vector<QVariantList>{{QStringLiteral("PEÑA SA")}, {QStringLiteral("ÑANDÚ SRL")}}));
}

TEST_F(ImportarHostil, NoRegistrationKeyOrAnotherTableStoresNothing)
{
    const QString ruta = escribir(LineaRetencion().toLatin1());
    // A registration key of zero or a negative key stops the import before it begins, with one
    // box.
    for (qlonglong clave : {0LL, -3LL}) {
        Dlg::Guion guion;
        Importador imp(base->Datos(), ret, clave);
        const Resultado r = imp.Importar(ruta);
        EXPECT_FALSE(r.iniciada);
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error al guardar los datos...")});
    }
    Estructura otra;
    // A table that is not an agents register is refused, and so is a key column belonging to
    // another register.
    EXPECT_FALSE(LeerEstructura(base->Datos(), QStringLiteral("CMD"), QStringLiteral("CMD_ID"), otra));
    EXPECT_FALSE(
        LeerEstructura(base->Datos(), QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgPer_ID"), otra));
    // Table and key names are matched regardless of case.
    EXPECT_TRUE(
        LeerEstructura(base->Datos(), QStringLiteral("form_agentpercepcion"), QStringLiteral("AGPER_ID"), otra));
    // A structure made by hand for another table is refused by the engine too.
    Estructura cmd = ret;
    cmd.tabla = QStringLiteral("CMD");
    cmd.clave = QStringLiteral("CMD_ID");
    Dlg::Guion guion;
    Importador imp(base->Datos(), cmd, agente.cp01);
    EXPECT_FALSE(imp.Importar(ruta).iniciada);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")), 0);
}

TEST_F(ImportarHostil, ZeroRecordsAreNeverReportedAsIncorporated)
{
    Dlg::Guion guion;
    // Buttons: OK to the rejection, OK to the summary, Yes to the confirmation, OK to the closing
    // box.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    Importador imp(base->Datos(), ret, agente.cp01);
    // The only line fails the amount check, so the Yes applies to 0 rows.
    const Resultado r = imp.Importar(escribir(LineaRetencion({{23, QStringLiteral("1")}}).toLatin1()));
    EXPECT_EQ(r.insertados, 0);
    EXPECT_FALSE(r.guardado);
    const QStringList m = guion.Mensajes();
    EXPECT_EQ(m.value(2), QStringLiteral("Desea Incorporar Definitivamente los 0 Registros Leídos a la Base...?"));
    // Confirming zero rows ends with this box instead of the success message.
    EXPECT_EQ(m.value(3), QStringLiteral("Ningún registro fue incorporado a la base..."));
    EXPECT_FALSE(m.join(QString()).contains(QStringLiteral("Satisfactoriamente")));
}

} // namespace
