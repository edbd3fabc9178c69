// The database file that crear_base makes: tables and columns, the password,
// keys, the shipped lookups and index history, and the delete policy. Checked
// through a plain SQLCipher connection and the sqlcipher shell, not through
// the data-access component.
#include "platform/AccesoDatos.h"
#include "platform/Entorno.h"
#include "platform/EsperaDatos.h"
#include "platform/FechaJet.h"
#include "shell/Esquema.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/SqliteCrudo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <tuple>

namespace {

// Makes a new file with Esquema::CrearBase and the program's password in a private temporary
// directory. The directory is removed with the struct. `ok` and `error` keep the result so each
// test can assert on it first.
struct BaseNueva {
    QTemporaryDir dir;
    QString archivo;
    QString error;
    bool ok = false;
    BaseNueva()
    {
        // The same file name that the crear_base tool and the shared fixture use.
        archivo = dir.path() + QStringLiteral("/Ruduvuz.mdb");
        ok = Esquema::CrearBase(archivo, ClaveBase(), &error);
    }
};

// Fixes Entorno's today for the object's lifetime and resets it with QDate() on destruction. An
// ASSERT that leaves a loop early therefore does not leak the fixed date into later tests.
struct HoyFijo {
    explicit HoyFijo(const QDate& d) { Entorno::FijarHoy(d); }
    ~HoyFijo() { Entorno::FijarHoy(QDate()); }
};

// The thirty tables a new file holds. Tests compare them as a set, so order does not matter, and
// also walk them one by one to check every column.
const QStringList kTreintaTablas = {"CMD",
                                    "Indices",
                                    "Form_Cp01",
                                    "Form_Cp01_Act",
                                    "Form_Cp01_Act2",
                                    "Form_Cp01_Act3",
                                    "Form_Cp01_Comercios",
                                    "Form_Cp01_Com_Act",
                                    "Nomencla",
                                    "Provincias",
                                    "TipoDoc",
                                    "Paises",
                                    "EstadoCivil",
                                    "Nat_Juridica",
                                    "Cond_Iva",
                                    "Form_Sid3",
                                    "Form_Sid3_Act",
                                    "Retenciones",
                                    "Percepciones",
                                    "PagoACuenta",
                                    "Compensaciones",
                                    "CP02",
                                    "Cp02_ImpAnual",
                                    "Cp02_AnticMin",
                                    "Form_ARP",
                                    "Form_AgentRetencion",
                                    "Form_AgentPercepcion",
                                    "Form_AgentCredito",
                                    "Form_PFP",
                                    "Form_IB08"};

QString Texto(const QVariant& v) { return v.toString(); }

} // namespace

TEST(Esquema, CreaLasTreintaTablasYNadaMas)
{
    // Every test makes its own new file, so no test sees rows or schema changes left by another.
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    SqliteCrudo c(b.archivo);
    ASSERT_TRUE(c.Legible()) << c.Error().toStdString();

    QSet<QString> enBase;
    // SQLite creates sqlite_sequence by itself for AUTOINCREMENT tables, so it is left out of the
    // comparison.
    for (const auto& f : c.Filas("select name from sqlite_master where type = 'table' and name <> 'sqlite_sequence'"))
        enBase.insert(f.at(0).toString());
    // Set equality fails on any table that is missing and on any extra one.
    EXPECT_EQ(enBase, QSet<QString>(kTreintaTablas.begin(), kTreintaTablas.end()));
    // Esquema's own list must name exactly the tables in the file. The size check catches a name
    // listed twice, which the set would hide.
    const QStringList tablas = Esquema::Tablas();
    EXPECT_EQ(tablas.size(), 30);
    EXPECT_EQ(QSet<QString>(tablas.begin(), tablas.end()), enBase);
}

TEST(Esquema, ColumnasDeCadaTabla)
{
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    SqliteCrudo c(b.archivo);

    // Whole column lists, in table order, where the order is relied on or the
    // table is small enough to state in full.
    const QStringList actividad = {"Act_ID",         "Act_Codigo", "Act_Denominacion", "Act_Alicuota", "Act_NumEmp",
                                   "Act_BaseMinimo", "Act_Fecha",  "Act_FhCese",       "Act_Exento"};
    // Column list shared by the four register tables: Retenciones, Percepciones, PagoACuenta and
    // Compensaciones.
    const QStringList registro = {"Per_ID",  "Sid_ID",  "Per_Fecha",       "Per_Concepto", "Per_Monto",
                                  "Per_Mes", "Per_Año", "Per_Responsable", "Per_CUIT",     "Per_NumAgenteRet"};
    const std::vector<std::pair<QString, QStringList>> completas = {
        {"CMD",
         {"CMD_ID", "CMD_Contribuyente", "CMD_Domicilio", "CMD_Te", "CMD_NumRef", "CMD_NumAgenteRetencion",
          "CMD_NumAgentePercepcion"}},
        {"Indices", {"Fecha", "Indice", "Tasa"}},
        {"Form_Cp01_Act", QStringList{"CP01_ID"} + actividad},
        {"Form_Cp01_Act2", QStringList{"CP01_ID"} + actividad},
        {"Form_Cp01_Act3", QStringList{"CP01_ID"} + actividad},
        {"Form_Cp01_Com_Act", QStringList{"Com_ID"} + actividad},
        {"Form_Cp01_Comercios",
         {"Cp01_ID", "Com_ID", "Com_Com_ID", "Com_Activ_Nombre", "Com_Activ_ComerNum", "Com_Activ_FhInicio",
          "Com_Activ_Domicilio", "Com_Activ_DomicNumero", "Com_Activ_Monoblock", "Com_Activ_Planta", "Com_Activ_Depto",
          "Com_Activ_Piso", "Com_Activ_Oficina", "Com_Activ_Te_Caract", "Com_Activ_Telefono", "Com_Activ_CodPostal",
          "Com_Activ_Localidad"}},
        {"Nomencla", {"Codigo", "Actividad", "Alicuota", "Minimo1", "Minimo2", "Minimo3"}},
        {"Provincias", {"Provincia"}},
        {"TipoDoc", {"TipoDoc", "Descripcion"}},
        {"Paises", {"Pais"}},
        {"EstadoCivil", {"EstadoCivil"}},
        {"Nat_Juridica", {"Nat_Juridica"}},
        {"Cond_Iva", {"CondIva"}},
        {"Retenciones", registro},
        {"Percepciones", registro},
        {"PagoACuenta", registro},
        {"Compensaciones", registro},
        {"Cp02_ImpAnual",
         {"CPIA_ID", "CP02_ID", "CPIA_Codigo", "CPIA_Actividad", "CPIA_Exento", "CPIA_BaseImponible", "CPIA_Alicuota",
          "CPIA_Zirodozo", "CPIA_NumEmp"}},
        {"Cp02_AnticMin",
         {"CPAM_ID", "CP02_ID", "CPAM_Mes", "CPAM_FechaPago", "CPAM_BaseImponible", "CPAM_AnticipDeter",
          "CPAM_ZirodozoMin", "CPAM_TotalComp", "CPAM_Retenciones", "CPAM_Saldo", "CPAM_Depos"}},
        {"Form_AgentRetencion",
         {"AgRet_ID",
          "CP01_ID",
          "AgRet_NumAgReten",
          "AgRet_Contribuyente",
          "AgRet_CUIT",
          "AgRet_IBrutos",
          "AgRet_Domicilio",
          "AgRet_DomNumero",
          "AgRet_Monoblock",
          "AgRet_Planta",
          "AgRet_Depto",
          "AgRet_Piso",
          "AgRet_Oficina",
          "AgRet_Te_Caract",
          "AgRet_Telefono",
          "AgRet_CodPostal",
          "AgRet_Localidad",
          "AgRet_Provincia",
          "AgRet_Fecha_Retencion",
          "AgRet_NumRecibo",
          "AgRet_Lugar",
          "AgRet_Lugar_Fecha",
          "AgRet_BaseImp",
          "AgRet_Alicuota",
          "AgRet_Imp_Retenido",
          "AgRet_FechaDDJJ",
          "AgRet_Periodo_DDJJOutDate",
          "AgRet_DDJJNumForm",
          "AgRet_DDJJFechaPres"}},
        {"Form_AgentPercepcion",
         {"AgPer_ID",
          "CP01_ID",
          "AgPer_NumAgPercep",
          "AgPer_Contribuyente",
          "AgPer_CUIT",
          "AgPer_IBrutos",
          "AgPer_Domicilio",
          "AgPer_DomNumero",
          "AgPer_Monoblock",
          "AgPer_Planta",
          "AgPer_Depto",
          "AgPer_Piso",
          "AgPer_Oficina",
          "AgPer_Te_Caract",
          "AgPer_Telefono",
          "AgPer_CodPostal",
          "AgPer_Localidad",
          "AgPer_Provincia",
          "AgPer_Fecha_Percepcion",
          "AgPer_NumFactura",
          "AgPer_BaseImp",
          "AgPer_Alicuota",
          "AgPer_Imp_Percibido",
          "AgPer_FechaDDJJ",
          "AgPer_Periodo_DDJJOutDate",
          "AgPer_DDJJNumForm",
          "AgPer_DDJJFechaPres"}},
        {"Form_AgentCredito",
         {"AgCre_ID", "CP01_ID", "AgPer_ID", "AgRet_ID", "AgCre_BaseImp", "AgCre_Alicuota", "AgCre_Importe",
          "AgCre_Fecha", "AgCre_Contribuyente", "AgCre_Domicilio", "AgCre_DomNumero", "AgCre_Telefono",
          "AgCre_NumFactura", "AgCre_DDJJNumForm", "AgCre_DDJJFechaPres", "AgCre_ImporteNC", "AgCre_Impreso"}},
        {"Form_ARP",
         {"ARP_ID", "CP01_ID", "Arp_Operacion", "Arp_Desde", "Arp_Hasta", "Arp_FechaVto", "Arp_FechaPago",
          "Arp_Importe", "Arp_SumTotDepositado", "Arp_Intereses", "Arp_Saldo", "Arp_Capital_Amortizado",
          "Arp_Importe_Depositado", "Arp_NumFormulario", "Arp_FechaDDJJ", "Arp_Periodo_DDJJOutDate", "Arp_DDJJNumForm",
          "Arp_DDJJFechaPres"}},
        {"Form_PFP",
         {"PFP_ID", "CP01_ID", "PFP_TipoForm", "PFP_Tasa", "PFP_FechaAprob", "PFP_FechaVtoCta2", "PFP_ImporteDeuda",
          "PFP_ImporteAnticipo", "PFP_ImporteCuota", "PFP_NumPFP", "PFP_CantCuotas"}},
        {"Form_IB08",
         {"IB08_ID", "CP01_ID", "IB08_PosFiscal", "IB08_FechaPago", "IB08_Importe", "IB08_Actualizacion",
          "IB08_Interes", "IB08_Total"}},
    };
    // Whole-list equality, so a column out of order, missing or extra fails for that table.
    for (const auto& [tabla, columnas] : completas) EXPECT_EQ(c.Columnas(tabla), columnas) << tabla.toStdString();

    // The wide tables: every column a window binds or a statement names.
    auto contiene = [&c](const QString& tabla, const QStringList& columnas) {
        const QStringList hay = c.Columnas(tabla);
        for (const QString& col : columnas)
            EXPECT_TRUE(hay.contains(col)) << tabla.toStdString() << "." << col.toStdString();
    };
    QStringList cp01 = {"CP01_ID",
                        "CMD_ID",
                        "CP01_Tramite",
                        "CP01_Personas",
                        "CP01_FechaPres",
                        "CP01_Contribuyente",
                        "CP01_CUIT",
                        "CP01_IngBrut",
                        "CP01_FormCP01",
                        "CP01_Triger_Ingreso",
                        "CP01_PerFis_TipoDoc",
                        "CP01_PerFis_NumDoc",
                        "CP01_PerFis_FhNacim",
                        "CP01_PerFis_Sexo",
                        "CP01_PerFis_Nacionalidad",
                        "CP01_PerFis_EstadoCivil",
                        "CP01_PerJur_Nat_Juridica",
                        "CP01_PerJur_FechaCreac",
                        "CP01_PerJur_DuracionAños",
                        "CP01_PerJur_InscIGJ_Numero",
                        "CP01_PerJur_InscIGJ_Fecha",
                        "CP01_PerJur_Resp1_Firma",
                        "CP01_PerJur_Res2_Cargo",
                        "CP01_RegPubCom_Numero",
                        "CP01_RegPubCom_Año",
                        "CP01_RegPubCom_Fecha",
                        "CP01_RegPubCom_Tomo",
                        "CP01_RegPubCom_Folio",
                        "CP01_RegPubCom_CondIVA",
                        "CP01_RegPubCom_FechaCierre",
                        "CP01_InfComp_SistemaPago",
                        "CP01_DomFisc_Email"};
    // Fourteen fields for each of the five responsible persons gives 70 columns.
    for (const QString& campo :
         QStringList{"ApellidoNombre", "TipoDoc", "NumDoc", "FhNacim", "Domicilio", "DomNumero", "Monobloc", "Planta",
                     "Depto", "Piso", "Oficina", "Localidad", "Provincia", "CUIT"})
        for (int k = 1; k <= 5; ++k) cp01 << QStringLiteral("CP01_PerJur_Resp%1_%2").arg(k).arg(campo);
    // Responsible 2 is missing from this loop because its position column appears in the list
    // above as CP01_PerJur_Res2_Cargo.
    for (int k : {1, 3, 4, 5}) cp01 << QStringLiteral("CP01_PerJur_Resp%1_Cargo").arg(k);
    // Twelve fiscal-address columns.
    for (const QString& campo : QStringList{"Domicilio", "DomNumero", "Monoblock", "Planta", "Depto", "Piso", "Oficina",
                                            "Te_Caract", "Telefono", "CodPostal", "Localidad", "Provincia"})
        cp01 << "CP01_DomFisc_" + campo;
    // Fourteen activity fields under three suffixes ("", "2", "3") gives 42 columns.
    for (const QString& suf : QStringList{"", "2", "3"})
        for (const QString& campo :
             QStringList{"Nombre", "ComerNum", "FhInicio", "Domicilio", "DomicNumero", "Monoblock", "Planta", "Depto",
                         "Piso", "Oficina", "Te_Caract", "Telefono", "CodPostal", "Localidad"})
            cp01 << "CP01_Activ_" + campo + suf;
    contiene("Form_Cp01", cp01);
    // The list has 32 + 70 + 4 + 12 + 42 = 160 names. If the table has any column not named here,
    // its size differs.
    EXPECT_EQ(c.Columnas("Form_Cp01").size(), cp01.size()) << "columns nobody names";

    contiene("Form_Sid3",
             {"Sid_ID",
              "CP01_ID",
              "Sid_Mes",
              "Sid_Año",
              "Sid_Tramite",
              "Sid_Tramite_Descrip",
              "Sid_Tasa_Mes",
              "Sid_IB",
              "Sid_CUIT",
              "Sid_Gravado",
              "Sid_No_Gravado",
              "Sid_Excento",
              "Sid_TasaCero",
              "Sid_NumEmpleado",
              "Sid_SubTotal_Tesca",
              "Sid_Retenciones",
              "Sid_Percepciones",
              "Sid_Otros",
              "Sid_Compensaciones",
              "Sid_Retencion_NumReg",
              "Sid_Percepcion_NumReg",
              "Sid_Otros_NumReg",
              "Sid_Compensaciones_NumReg",
              "Sid_Saldo_Contrib",
              "Sid_Saldo_Tesca",
              "Sid_Interes",
              "Sid_Total_Depositar",
              "Sid_Importe_Pagado",
              "Sid_Fh_Vto",
              "Sid_Fecha_Pago"});
    contiene("Form_Sid3_Act",
             {"Sid_ID", "SidAct_Codigo", "SidAct_Denominacion", "SidAct_Exento", "SidAct_NumEmp", "SidAct_BaseMinimo",
              "SidAct_Alicuota", "SidAct_BaseImp", "SidAct_Zirodozo"});
    QStringList cp02 = {"CP02_ID",
                        "CP01_ID",
                        "CP02_Periodo",
                        "CP02_Tramite",
                        "Cp02_NumEmpleados",
                        "Cp02_Gravado",
                        "Cp02_No_Gravado",
                        "Cp02_Excento",
                        "Cp02_TasaCero",
                        "CP02_Saldo_Zirodozo",
                        "CP02_Saldo_Retenciones",
                        "CP02_Saldo_ImpDepos",
                        "CP02_Saldo_FavorTesca",
                        "CP02_Saldo_FavorContrib"};
    // Seven roots for five exemptions gives 35 columns, on top of the 14 named above, 49 in all.
    for (const QString& raiz :
         QStringList{"NormaLegal", "Numero", "Año", "Porcent", "FechaIni", "FechaFin", "ImporAlc"})
        for (int k = 1; k <= 5; ++k) cp02 << QStringLiteral("CP02_ActEx_%1_%2").arg(raiz).arg(k);
    contiene("CP02", cp02);

    // The program adds the password column itself, with this very statement.
    EXPECT_FALSE(c.Columnas("CMD").contains("CMD_PassWord"));
    EXPECT_TRUE(c.Ejecutar("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20) ")) << c.Error().toStdString();
    EXPECT_TRUE(c.Columnas("CMD").contains("CMD_PassWord"));
}

TEST(Esquema, TiposFechasTextosYValoresPorDefecto)
{
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    SqliteCrudo c(b.archivo);

    // Every column whose name says it is a date is declared DATETIME, which
    // the data-access layer reads back as a date.
    for (const QString& t : kTreintaTablas) {
        for (const auto& f : c.Filas(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t))) {
            const QString nombre = f.at(1).toString();
            const QString tipo = f.at(2).toString().toUpper();
            // The test decides by name which columns are dates. For example, CP01_PerFis_FhNacim
            // matches "Fh", Arp_Desde matches by suffix, and CP01_Triger_Ingreso is named
            // explicitly.
            const bool fecha = nombre == "Fecha" || nombre.contains("_Fecha") || nombre.contains("Fh") ||
                nombre.endsWith("_Desde") || nombre.endsWith("_Hasta") || nombre.endsWith("FechaDDJJ") ||
                nombre.endsWith("DDJJFechaPres") || nombre == "CP01_Triger_Ingreso";
            const bool noEsFecha = nombre.endsWith("FechaCierre"); // "dd/mm" text
            if (fecha && !noEsFecha) {
                EXPECT_EQ(tipo, "DATETIME") << t.toStdString() << "." << nombre.toStdString();
            }
            if (tipo.startsWith("TEXT")) {
                EXPECT_TRUE(c.Valor(QStringLiteral("select sql from sqlite_master where name = '%1'").arg(t))
                                .toString()
                                .contains(QStringLiteral("\"%1\" %2 COLLATE NOCASE").arg(nombre, f.at(2).toString())))
                    << t.toStdString() << "." << nombre.toStdString();
            }
        }
    }
    // Effect of NOCASE: the lowercase literal finds the single row stored as 'VALDORA'.
    EXPECT_EQ(c.Contar("Provincias", "Provincia = 'valdora'"), 1);

    // A registration row reads 1 in CP01_FormCP01 without anybody writing it;
    // a credit note starts as not printed; an activity line without a mark is not exempt.
    ASSERT_TRUE(c.Ejecutar("INSERT INTO Form_Cp01 (CMD_ID) VALUES (1);"
                           "INSERT INTO Form_AgentCredito (CP01_ID) VALUES (1);"
                           "INSERT INTO Form_Cp01_Act (CP01_ID) VALUES (1)"));
    // These defaults come from the schema alone, because none of the INSERTs above names these
    // columns.
    EXPECT_EQ(c.Valor("select CP01_FormCP01 from Form_Cp01").toInt(), 1);
    EXPECT_EQ(c.Valor("select AgCre_Impreso from Form_AgentCredito").toInt(), 0);
    EXPECT_EQ(c.Valor("select Act_Exento from Form_Cp01_Act").toInt(), 0);
    // CP01_Triger_Ingreso defaults to the current day as a FechaJet day number. The window from
    // one day before to two days after allows a time part in the stored value and a test that
    // crosses midnight.
    const double hoy = FechaJet::Numero(QDate::currentDate());
    const double ingreso = c.Valor("select CP01_Triger_Ingreso from Form_Cp01").toDouble();
    EXPECT_GE(ingreso, hoy - 1);
    EXPECT_LT(ingreso, hoy + 2);
}

TEST(Esquema, SoloSeAbreConLaClave)
{
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();

    QFile f(b.archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An encrypted file does not begin with SQLite's plain-text header.
    EXPECT_FALSE(f.read(16).startsWith("SQLite format 3")) << "the file must be encrypted";
    f.close();

    // The one-argument SqliteCrudo opens the file. An empty key or another key does not.
    EXPECT_TRUE(SqliteCrudo(b.archivo).Legible());
    EXPECT_FALSE(SqliteCrudo(b.archivo, QString()).Legible()) << "opened without a key";
    EXPECT_FALSE(SqliteCrudo(b.archivo, "otra clave").Legible()) << "opened with a wrong key";

    // The sqlcipher command-line shell, with and without the password.
    const QString shell = QStandardPaths::findExecutable("sqlcipher");
    // The test is skipped rather than failed where the sqlcipher shell is not on the PATH.
    if (shell.isEmpty()) GTEST_SKIP() << "sqlcipher shell not installed";
    // Runs the shell on the file and feeds the statements on standard input. Closing the input
    // lets the shell reach end of input and exit. Both output streams are joined so a message is
    // found wherever the shell writes it.
    auto correr = [&](const QByteArray& entrada, QByteArray* salida) {
        QProcess p;
        p.start(shell, {b.archivo});
        p.write(entrada);
        p.closeWriteChannel();
        p.waitForFinished(30000);
        *salida = p.readAllStandardOutput() + p.readAllStandardError();
        return p.exitCode();
    };
    QByteArray salida;
    const QByteArray conClave =
        "PRAGMA key='" + ClaveBase().toUtf8() + "';\nselect count(*) from sqlite_master where type = 'table';\n";
    EXPECT_EQ(correr(conClave, &salida), 0) << salida.constData();
    EXPECT_EQ(salida.trimmed(), "31") << "thirty tables and the sequence table";

    correr("select count(*) from sqlite_master;\n", &salida);
    EXPECT_TRUE(salida.contains("not a database")) << salida.constData();
    correr("PRAGMA key='x';\nselect count(*) from sqlite_master;\n", &salida);
    EXPECT_TRUE(salida.contains("not a database")) << salida.constData();
}

TEST(Esquema, ClavesAutoincrementalesQueNoSeReusan)
{
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    SqliteCrudo c(b.archivo);

    const QStringList conClave = {"CMD",
                                  "Form_Cp01",
                                  "Form_Cp01_Act",
                                  "Form_Cp01_Act2",
                                  "Form_Cp01_Act3",
                                  "Form_Cp01_Comercios",
                                  "Form_Cp01_Com_Act",
                                  "Form_Sid3",
                                  "Form_Sid3_Act",
                                  "Retenciones",
                                  "Percepciones",
                                  "PagoACuenta",
                                  "Compensaciones",
                                  "CP02",
                                  "Cp02_ImpAnual",
                                  "Cp02_AnticMin",
                                  "Form_ARP",
                                  "Form_AgentRetencion",
                                  "Form_AgentPercepcion",
                                  "Form_AgentCredito",
                                  "Form_PFP",
                                  "Form_IB08"};
    // The other eight tables, Indices and the seven lookups, are left out of this list.
    for (const QString& t : conClave)
        EXPECT_TRUE(c.Valor(QStringLiteral("select sql from sqlite_master where name = '%1'").arg(t))
                        .toString()
                        .contains("INTEGER PRIMARY KEY AUTOINCREMENT"))
            << t.toStdString();

    // The last key deleted is not given again.
    ASSERT_TRUE(c.Ejecutar("INSERT INTO CMD (CMD_Contribuyente) VALUES ('A');"
                           "INSERT INTO CMD (CMD_Contribuyente) VALUES ('B')"));
    // Rows A and B get consecutive keys, and segunda is B's key.
    const qlonglong segunda = c.UltimaClave();
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("DELETE FROM CMD WHERE CMD_ID = %1;"
                                          "INSERT INTO CMD (CMD_Contribuyente) VALUES ('C')")
                               .arg(segunda)));
    // AUTOINCREMENT keeps the highest key ever handed out in sqlite_sequence. For example, with
    // A=1 and B=2, deleting 2 and inserting C gives 3. A plain rowid table would give 2 again.
    EXPECT_EQ(c.UltimaClave(), segunda + 1);

    // Lines come back in the order they were written.
    ASSERT_TRUE(c.Ejecutar("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo) VALUES (7, '3');"
                           "INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo) VALUES (7, '1');"
                           "INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo) VALUES (7, '2')"));
    QStringList orden;
    for (const auto& f : c.Filas("select SidAct_Codigo from Form_Sid3_Act where Sid_ID = 7")) orden << Texto(f.at(0));
    // The codes were written in the order 3, 1, 2 and come back in that same order, not sorted by
    // code.
    EXPECT_EQ(orden, (QStringList{"3", "1", "2"}));
}

TEST(Esquema, ContenidosDeMuestra)
{
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    SqliteCrudo c(b.archivo);

    // Every lookup table ships with more than two rows, while the data tables ship empty.
    for (const QString& t :
         QStringList{"Nomencla", "Provincias", "TipoDoc", "Paises", "EstadoCivil", "Nat_Juridica", "Cond_Iva"})
        EXPECT_GT(c.Contar(t), 2) << t.toStdString();
    for (const QString& t : QStringList{"CMD", "Form_Cp01", "Form_Sid3", "CP02", "Form_ARP", "Form_AgentRetencion"})
        EXPECT_EQ(c.Contar(t), 0) << t.toStdString();
    EXPECT_EQ(c.Contar("Provincias", "Provincia = 'VALDORA'"), 1);
    EXPECT_EQ(c.Contar("Paises", "Pais = 'Argentina'"), 1);
    // Every document type has a non-empty description.
    EXPECT_EQ(c.Contar("TipoDoc", "Descripcion is null or Descripcion = ''"), 0);
    // Legal natures are listed by the number each begins with.
    EXPECT_EQ(c.Contar("Nat_Juridica", "cast(Nat_Juridica as integer) < 1"), 0);

    // The activity picker's rules name these codes, and their neighbours
    // show where each rule ends.
    const int codigos[] = {111112, 111481, 113018, 121029, 122017, 150000, 210013, 230103, 290904, 311111, 311150,
                           311162, 311316, 311340, 321044, 321087, 342025, 353019, 353020, 355127, 382116, 382500,
                           382914, 382930, 382949, 382965, 383139, 384372, 385115, 385123, 390976, 500011, 500020,
                           500046, 500047, 500050, 500053, 500054, 500100, 500194, 614076, 614084, 621013, 622028,
                           623016, 624241, 624284, 624403, 632031, 831026, 833010, 833029, 833037, 833045, 833053,
                           834010, 834059, 834060, 951109, 951110, 951927, 951928, 959110, 959111, 959138, 959139};
    for (int codigo : codigos) EXPECT_EQ(c.Contar("Nomencla", QStringLiteral("Codigo = %1").arg(codigo)), 1) << codigo;
    // Codes exist strictly between these neighbours, so the rule that names them covers a real
    // range.
    EXPECT_GT(c.Contar("Nomencla", "Codigo > 121029 and Codigo < 122017"), 0);
    EXPECT_GT(c.Contar("Nomencla", "Codigo > 833010 and Codigo < 833053 and Codigo not in (833029, 833037, 833045)"),
              0);
    EXPECT_GT(c.Contar("Nomencla", "Codigo like '3530%'"), 1);
    EXPECT_GT(c.Contar("Nomencla", "Actividad like '%carne%'"), 1);
    // A code written as a number or as text finds the same row.
    EXPECT_EQ(c.Contar("Nomencla", "Codigo = '353019'"), 1);
    // Minimums never decrease from Minimo1 to Minimo3, and no rate is negative.
    EXPECT_EQ(c.Contar("Nomencla", "Minimo1 > Minimo2 or Minimo2 > Minimo3 or Alicuota < 0"), 0);
    // At least one activity has both a zero rate and a zero first minimum.
    EXPECT_GT(c.Contar("Nomencla", "Alicuota = 0 and Minimo1 = 0"), 0);
}

TEST(Esquema, HistoriaDeIndicesHastaElMesCorriente)
{
    // Three days are tried: inside a leap February, the last day of a year, and the real current
    // date.
    for (const QDate hoy : {QDate(2024, 2, 10), QDate(2003, 12, 31), QDate::currentDate()}) {
        HoyFijo fijo(hoy);
        BaseNueva b;
        ASSERT_TRUE(b.ok) << b.error.toStdString();
        SqliteCrudo c(b.archivo);

        const double primero = c.Valor("select min(Fecha) from Indices").toDouble();
        const double ultimo = c.Valor("select max(Fecha) from Indices").toDouble();
        // History starts on Esquema's first index day, which is no later than 1 Jan 2003.
        EXPECT_EQ(primero, FechaJet::Numero(Esquema::PrimerDiaIndices()));
        EXPECT_LE(Esquema::PrimerDiaIndices(), QDate(2003, 1, 1));
        // History ends on the last day of the current month. For 10 Feb 2024 that is 29 Feb 2024.
        EXPECT_EQ(ultimo, FechaJet::Numero(QDate(hoy.year(), hoy.month(), hoy.daysInMonth())));
        // One row per day, no gap, no day twice.
        EXPECT_EQ(c.Contar("Indices"), qlonglong(ultimo - primero + 1));
        EXPECT_EQ(c.Valor("select count(distinct Fecha) from Indices").toLongLong(), c.Contar("Indices"));
        EXPECT_EQ(c.Contar("Indices", "Fecha <> cast(Fecha as integer)"), 0);
        // The row the main window asks for: the first day of the current month.
        EXPECT_EQ(
            c.Contar("Indices",
                     QStringLiteral("Fecha = %1").arg(qlonglong(FechaJet::Numero(QDate(hoy.year(), hoy.month(), 1))))),
            1);

        // Each day adds its month's rate divided by the month's days, four decimals.
        const auto filas = c.Filas("select Fecha, Indice, Tasa from Indices order by Fecha");
        for (size_t i = 1; i < filas.size(); ++i) {
            // Index dates are day numbers counted from 30 Dec 1899, so adding the number to that
            // date gives the calendar day.
            const QDate dia = QDate(1899, 12, 30).addDays(filas[i].at(0).toLongLong());
            const double tasa = filas[i].at(2).toDouble();
            const double paso = filas[i].at(1).toDouble() - filas[i - 1].at(1).toDouble();
            // Each day adds its month's rate divided by the month's days; for example, 3 in a
            // 30-day month adds 0.1. Both indices are rounded to four decimals, so the 0.00015
            // tolerance covers two roundings of up to 0.00005 each plus float error.
            ASSERT_NEAR(paso, tasa / dia.daysInMonth(), 0.00015) << dia.toString(Qt::ISODate).toStdString();
            // Each rate has at most two decimals.
            ASSERT_NEAR(tasa * 100, std::round(tasa * 100), 1e-9);
            // A rate changes only on the first day of a month.
            if (dia.day() != 1) {
                ASSERT_EQ(tasa, filas[i - 1].at(2).toDouble());
            }
        }
        EXPECT_LT(filas.back().at(1).toDouble(), 1000.0) << "single precision keeps four decimals below 1000";
    }
}

TEST(Esquema, ReglaMensualDelIndice)
{
    // 3 % in a month of 30 days adds 0.1 a day.
    const auto treinta = Esquema::IndicesDelMes(100.0, 3, 30);
    ASSERT_EQ(treinta.size(), 30u);
    EXPECT_DOUBLE_EQ(treinta[0], 100.1);
    EXPECT_DOUBLE_EQ(treinta[1], 100.2);
    EXPECT_DOUBLE_EQ(treinta[29], 103.0);
    // 2.5 % in 28 days: the daily rounding accumulates.
    const auto febrero = Esquema::IndicesDelMes(150.1234, 2.5, 28);
    ASSERT_EQ(febrero.size(), 28u);
    EXPECT_DOUBLE_EQ(febrero[0], 150.2127);
    EXPECT_DOUBLE_EQ(febrero[1], 150.302);
    EXPECT_DOUBLE_EQ(febrero[2], 150.3913);
    EXPECT_DOUBLE_EQ(febrero[27], 152.6238);
}

namespace {

// One taxpayer with two filings; every kind of document hangs on the newer one.
struct Contribuyente {
    // Keys of the taxpayer, its two filings, its monthly return and its annual return.
    qlonglong cmd = 0, f1 = 0, f2 = 0, sid = 0, cp02 = 0;
};

// Loads one taxpayer through the raw connection and returns its keys. Each filing gets one row in
// each activity table, plus a store with two activity lines. Only the newer filing gets the
// documents: a monthly return with two lines and one row per register, an annual return with one
// line and twelve monthly rows, and one row each of the remaining document tables.
Contribuyente Cargar(SqliteCrudo& c, const QString& nombre)
{
    Contribuyente r;
    auto ins = [&c](const QString& sql) {
        // EXPECT is used here, not ASSERT, because gtest's ASSERT needs a function returning void,
        // and this lambda returns the new key.
        EXPECT_TRUE(c.Ejecutar(sql)) << sql.toStdString() << ": " << c.Error().toStdString();
        return c.UltimaClave();
    };
    r.cmd = ins(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('%1')").arg(nombre));
    r.f1 = ins(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres) VALUES (%1, 37000)").arg(r.cmd));
    r.f2 = ins(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres) VALUES (%1, 37500)").arg(r.cmd));
    for (qlonglong f : {r.f1, r.f2}) {
        for (const char* t : {"Form_Cp01_Act", "Form_Cp01_Act2", "Form_Cp01_Act3"})
            ins(QStringLiteral("INSERT INTO %1 (CP01_ID, Act_Codigo, Act_Fecha) VALUES (%2, '621013', 37000)")
                    .arg(QLatin1String(t))
                    .arg(f));
        const qlonglong com = ins(QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID) VALUES (%1)").arg(f));
        ins(QStringLiteral("INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo) VALUES (%1, '623016')").arg(com));
        ins(QStringLiteral("INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo) VALUES (%1, '623024')").arg(com));
    }
    r.sid = ins(QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, Sid_Año) VALUES (%1, 3, 2003)").arg(r.f2));
    ins(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo) VALUES (%1, '621013')").arg(r.sid));
    ins(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo) VALUES (%1, '623016')").arg(r.sid));
    for (const char* t : {"Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"})
        ins(QStringLiteral("INSERT INTO %1 (Sid_ID, Per_Monto) VALUES (%2, 10)").arg(QLatin1String(t)).arg(r.sid));
    r.cp02 = ins(QStringLiteral("INSERT INTO CP02 (CP01_ID, CP02_Periodo) VALUES (%1, 2002)").arg(r.f2));
    ins(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo) VALUES (%1, '621013')").arg(r.cp02));
    for (int m = 0; m < 12; ++m)
        ins(QStringLiteral("INSERT INTO Cp02_AnticMin (CP02_ID, CPAM_Mes) VALUES (%1, 'm%2')").arg(r.cp02).arg(m));
    ins(QStringLiteral("INSERT INTO Form_ARP (CP01_ID, Arp_Operacion) VALUES (%1, 'Retención')").arg(r.f2));
    const qlonglong ret =
        ins(QStringLiteral("INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_BaseImp) VALUES (%1, 100)").arg(r.f2));
    ins(QStringLiteral("INSERT INTO Form_AgentPercepcion (CP01_ID, AgPer_BaseImp) VALUES (%1, 100)").arg(r.f2));
    // The credit row points at the retention inserted just above, through its AgRet_ID.
    ins(QStringLiteral("INSERT INTO Form_AgentCredito (CP01_ID, AgRet_ID) VALUES (%1, %2)").arg(r.f2).arg(ret));
    ins(QStringLiteral("INSERT INTO Form_PFP (CP01_ID, PFP_NumPFP) VALUES (%1, '1')").arg(r.f2));
    ins(QStringLiteral("INSERT INTO Form_IB08 (CP01_ID, IB08_Importe) VALUES (%1, 5)").arg(r.f2));
    return r;
}

// Every table that hangs on a taxpayer, directly or through a chain. Tests count each one before
// and after a delete.
const QStringList kDependientes = {"Form_Cp01",
                                   "Form_Cp01_Act",
                                   "Form_Cp01_Act2",
                                   "Form_Cp01_Act3",
                                   "Form_Cp01_Comercios",
                                   "Form_Cp01_Com_Act",
                                   "Form_Sid3",
                                   "Form_Sid3_Act",
                                   "Retenciones",
                                   "Percepciones",
                                   "PagoACuenta",
                                   "Compensaciones",
                                   "CP02",
                                   "Cp02_ImpAnual",
                                   "Cp02_AnticMin",
                                   "Form_ARP",
                                   "Form_AgentRetencion",
                                   "Form_AgentPercepcion",
                                   "Form_AgentCredito",
                                   "Form_PFP",
                                   "Form_IB08"};

// Rows whose parent is gone, over every relation of the database.
qlonglong Huerfanos(SqliteCrudo& c)
{
    const std::vector<std::tuple<QString, QString, QString>> rel = {
        {"Form_Cp01", "CMD", "CMD_ID"},
        {"Form_Cp01_Act", "Form_Cp01", "CP01_ID"},
        {"Form_Cp01_Act2", "Form_Cp01", "CP01_ID"},
        {"Form_Cp01_Act3", "Form_Cp01", "CP01_ID"},
        {"Form_Cp01_Comercios", "Form_Cp01", "CP01_ID"},
        {"Form_Cp01_Com_Act", "Form_Cp01_Comercios", "Com_ID"},
        {"Form_Sid3", "Form_Cp01", "CP01_ID"},
        {"Form_Sid3_Act", "Form_Sid3", "Sid_ID"},
        {"Retenciones", "Form_Sid3", "Sid_ID"},
        {"Percepciones", "Form_Sid3", "Sid_ID"},
        {"PagoACuenta", "Form_Sid3", "Sid_ID"},
        {"Compensaciones", "Form_Sid3", "Sid_ID"},
        {"CP02", "Form_Cp01", "CP01_ID"},
        {"Cp02_ImpAnual", "CP02", "CP02_ID"},
        {"Cp02_AnticMin", "CP02", "CP02_ID"},
        {"Form_ARP", "Form_Cp01", "CP01_ID"},
        {"Form_AgentRetencion", "Form_Cp01", "CP01_ID"},
        {"Form_AgentPercepcion", "Form_Cp01", "CP01_ID"},
        {"Form_AgentCredito", "Form_Cp01", "CP01_ID"},
        {"Form_PFP", "Form_Cp01", "CP01_ID"},
        {"Form_IB08", "Form_Cp01", "CP01_ID"}};
    qlonglong n = 0;
    for (const auto& [hijo, padre, clave] : rel)
        n += c.Contar(hijo, QStringLiteral("%1 NOT IN (SELECT %1 FROM %2)").arg(clave, padre));
    return n;
}

} // namespace

TEST(Esquema, BorrarUnContribuyenteBorraTodoLoSuyoYNadaDeOtro)
{
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    Contribuyente uno, otro;
    {
        // The loading connection is closed before the one that deletes is opened.
        SqliteCrudo c(b.archivo);
        uno = Cargar(c, "UNO");
        otro = Cargar(c, "OTRO");
    }
    // A new connection, as the program's, with no pragma of any kind.
    SqliteCrudo c(b.archivo);
    std::map<QString, qlonglong> antes;
    // Row counts per dependent table before the delete.
    for (const QString& t : kDependientes) antes[t] = c.Contar(t);
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from CMD Where CMD_ID = %1").arg(uno.cmd)));

    EXPECT_EQ(c.Contar("CMD"), 1);
    for (const QString& t : kDependientes) {
        // Each table must have rows before the delete, or losing half of them would prove nothing.
        EXPECT_GT(antes[t], 0) << t.toStdString();
        // The two taxpayers were loaded identically, so each table must lose exactly half. For
        // example, Form_Cp01 goes from 4 to 2 and Cp02_AnticMin from 24 to 12.
        EXPECT_EQ(c.Contar(t), antes[t] / 2) << t.toStdString();
    }
    EXPECT_EQ(Huerfanos(c), 0);
    EXPECT_EQ(c.Contar("Form_Cp01", QStringLiteral("CMD_ID = %1").arg(otro.cmd)), 2);
    EXPECT_EQ(c.Contar("Form_Sid3_Act", QStringLiteral("Sid_ID = %1").arg(otro.sid)), 2);
    EXPECT_EQ(c.Contar("Cp02_AnticMin", QStringLiteral("CP02_ID = %1").arg(otro.cp02)), 12);
    // Lookup tables and index history are not touched by the cascade.
    EXPECT_GT(c.Contar("Nomencla"), 0);
    EXPECT_GT(c.Contar("Indices"), 0);
}

TEST(Esquema, BorrarUnTramiteYSusHijos)
{
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    SqliteCrudo c(b.archivo);
    const Contribuyente p = Cargar(c, "UNO");
    const Contribuyente testigo = Cargar(c, "TESTIGO");
    const QString delF1 = QStringLiteral("CP01_ID = %1").arg(p.f1);
    const QString delF2 = QStringLiteral("CP01_ID = %1").arg(p.f2);

    // The newer filing goes with its own lines and stores; the returns and
    // registers that hung on it move to the filing that is now current.
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Form_Cp01 Where CP01_ID = %1").arg(p.f2)));
    // Each of these tables had one row per filing. The newer filing's row is gone and the older
    // one keeps its own.
    for (const QString& t : QStringList{"Form_Cp01_Act", "Form_Cp01_Act2", "Form_Cp01_Act3", "Form_Cp01_Comercios"}) {
        EXPECT_EQ(c.Contar(t, delF2), 0) << t.toStdString();
        EXPECT_EQ(c.Contar(t, delF1), 1) << t.toStdString();
    }
    // Cargar put these documents only on the newer filing. Each one now counts under the older
    // filing.
    for (const QString& t : QStringList{"Form_Sid3", "CP02", "Form_ARP", "Form_AgentRetencion", "Form_AgentPercepcion",
                                        "Form_AgentCredito", "Form_PFP", "Form_IB08"})
        EXPECT_EQ(c.Contar(t, delF1), 1) << t.toStdString();
    // The moved monthly return keeps its key, so its lines and registers are still found under the
    // same Sid_ID.
    EXPECT_EQ(c.Contar("Form_Sid3_Act", QStringLiteral("Sid_ID = %1").arg(p.sid)), 2);
    EXPECT_EQ(c.Contar("Retenciones", QStringLiteral("Sid_ID = %1").arg(p.sid)), 1);
    EXPECT_EQ(Huerfanos(c), 0);

    // A monthly return, an annual return and a store take their lines along.
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete FROM Form_Sid3 Where Sid_ID = %1").arg(p.sid)));
    for (const QString& t :
         QStringList{"Form_Sid3_Act", "Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"})
        EXPECT_EQ(c.Contar(t, QStringLiteral("Sid_ID = %1").arg(p.sid)), 0) << t.toStdString();
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete FROM CP02 WHERE CP02_ID = %1").arg(p.cp02)));
    EXPECT_EQ(c.Contar("Cp02_ImpAnual", QStringLiteral("CP02_ID = %1").arg(p.cp02)), 0);
    EXPECT_EQ(c.Contar("Cp02_AnticMin", QStringLiteral("CP02_ID = %1").arg(p.cp02)), 0);
    // The older filing's only store. Its two activity lines must go with it.
    const qlonglong com = c.Valor("select Com_ID from Form_Cp01_Comercios where " + delF1).toLongLong();
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Form_Cp01_Comercios Where Com_ID = %1").arg(com)));
    EXPECT_EQ(c.Contar("Form_Cp01_Com_Act", QStringLiteral("Com_ID = %1").arg(com)), 0);
    EXPECT_EQ(Huerfanos(c), 0);

    // The last filing gone (the Inscripción takes all): nothing of the taxpayer is left but its name.
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Form_Cp01 Where Cmd_ID = %1").arg(p.cmd)));
    for (const QString& t :
         QStringList{"Form_Cp01", "Form_ARP", "Form_AgentRetencion", "Form_AgentCredito", "Form_IB08"})
        EXPECT_EQ(c.Contar(t, QStringLiteral("CP01_ID in (%1, %2)").arg(p.f1).arg(p.f2)), 0) << t.toStdString();
    EXPECT_EQ(Huerfanos(c), 0);
    // Both CMD rows remain: deleting filings never deletes the taxpayer itself.
    EXPECT_EQ(c.Contar("CMD"), 2);
    // The witness taxpayer keeps all of its rows.
    EXPECT_EQ(c.Contar("Form_Cp01", QStringLiteral("CMD_ID = %1").arg(testigo.cmd)), 2);
    EXPECT_EQ(c.Contar("Form_Sid3_Act", QStringLiteral("Sid_ID = %1").arg(testigo.sid)), 2);
}

TEST(Esquema, CrearBaseRehusaLoQueNoPuedeHacerBien)
{
    QTemporaryDir dir;
    const QString archivo = dir.path() + "/Ruduvuz.mdb";
    QString error;

    // CrearBase is pointed at a file that already holds user data. It must fail, report an error,
    // and leave the bytes exactly as they were.
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("datos del usuario");
    f.close();
    EXPECT_FALSE(Esquema::CrearBase(archivo, ClaveBase(), &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("datos del usuario"));
    f.close();

    const QString otro = dir.path() + "/otro.mdb";
    // A call without a password is refused and leaves no file behind.
    EXPECT_FALSE(Esquema::CrearBase(otro, QString(), &error)) << "a database without a password";
    EXPECT_FALSE(QFile::exists(otro));
    // A directory that does not exist makes creation fail. The reported error must not repeat the
    // password it was given.
    EXPECT_FALSE(Esquema::CrearBase(dir.path() + "/no/existe/Ruduvuz.mdb", "clave", &error));
    EXPECT_FALSE(error.contains("clave"));
}

TEST(Esquema, HerramientaCrearBase)
{
    // The tool is found through ORMELA_BINARY_DIR, and the test is skipped when that variable or
    // the tool is absent.
    const QString binarios = qEnvironmentVariable("ORMELA_BINARY_DIR");
    const QString herramienta = binarios + "/crear_base";
    if (binarios.isEmpty() || !QFile::exists(herramienta)) GTEST_SKIP() << "crear_base not built";
    QTemporaryDir dir;

    // Runs the tool inside the temporary directory. ORMELA_DB_PASSWORD is set when a password is
    // given and removed from the inherited environment otherwise. The result is the tool's exit
    // code.
    auto correr = [&](const QStringList& args, const QString& clave) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (clave.isEmpty())
            env.remove("ORMELA_DB_PASSWORD");
        else
            env.insert("ORMELA_DB_PASSWORD", clave);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        p.start(herramienta, args);
        p.waitForFinished(60000);
        return p.exitCode();
    };

    // The built-in password, in the current directory, as scripts/run calls it.
    EXPECT_EQ(correr({"Ruduvuz.mdb"}, QString()), 0);
    const QString archivo = dir.path() + "/Ruduvuz.mdb";
    // With the variable removed, the file opens with the tool's built-in password.
    EXPECT_TRUE(SqliteCrudo(archivo, "Tq6038W27").Legible());
    QByteArray antes;
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        antes = f.readAll();
    }

    // An existing file is never replaced.
    EXPECT_NE(correr({"Ruduvuz.mdb"}, QString()), 0);
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    f.close();

    // The password setting.
    EXPECT_EQ(correr({"propia.mdb"}, "Otra-Clave"), 0);
    EXPECT_TRUE(SqliteCrudo(dir.path() + "/propia.mdb", "Otra-Clave").Legible());
    EXPECT_FALSE(SqliteCrudo(dir.path() + "/propia.mdb", "Tq6038W27").Legible());

    // Called without a file name, the tool exits with an error.
    EXPECT_NE(correr({}, QString()), 0);
}

// The fixture every later test uses: the shared component open on a fresh file
// as at start, reading the shipped contents as the windows' statements do.
TEST_F(ConBaseTemporal, ElComponenteAbreLaBaseNueva)
{
    // The fixture's component is open, and it is the same object that MiModulo::Datos returns to
    // the windows.
    AccesoDatos& datos = base->Datos();
    EXPECT_EQ(datos.Estado(), "Abierta");
    EXPECT_EQ(&datos, &MiModulo::Datos());

    // The query uses the #MM/dd/yyyy# date literal the windows write. It asks for the first day of
    // the current month, which the shipped history must contain.
    const QDate primero(Entorno::Hoy().year(), Entorno::Hoy().month(), 1);
    Recordset rs;
    ASSERT_EQ(
        datos.AbrirConsulta("Select Indice from Indices Where Fecha = #" + primero.toString("MM/dd/yyyy") + "#", rs),
        1);
    EXPECT_FALSE(rs.Eof()) << "the index of the current month is shipped";
    rs.Close();
    ASSERT_EQ(datos.AbrirConsulta("Select Fecha from Indices order by Fecha", rs), 1);
    // The first date comes back through the component as a QDate equal to Esquema's first index
    // day.
    EXPECT_EQ(rs.Campo("Fecha").toDate(), Esquema::PrimerDiaIndices());
    rs.Close();

    // The component can run the program's own statements on the new file. Deleting the taxpayer
    // through it also removes its Form_Cp01 row.
    EXPECT_EQ(datos.Ejecutar("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20) ", "OK"), "OK");
    EXPECT_EQ(datos.Ejecutar("Insert Into CMD (CMD_Contribuyente) values ('PRUEBA')", "OK"), "OK");
    const qlonglong cmd = datos.UltimaClave();
    EXPECT_EQ(datos.Ejecutar(QStringLiteral("Insert Into Form_Cp01 (CMD_ID) values (%1)").arg(cmd), "OK"), "OK");
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01"), 1);
    EXPECT_EQ(datos.Ejecutar(QStringLiteral("Delete from CMD Where CMD_ID = %1").arg(cmd), "OK"), "OK");
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01"), 0);

    // After this call the file can be reached by its relative name.
    base->UsarComoDirectorioActual();
    EXPECT_TRUE(QFile::exists("Ruduvuz.mdb"));
}

// A file made before the registers' access paths gains them at start, once,
// with its rows untouched; the viewer's list and the declaration rows then
// read through them instead of the whole table.
TEST(Esquema, IndicesDeAccesoEnArchivosAnteriores)
{
    BaseNueva b;
    ASSERT_TRUE(b.ok) << b.error.toStdString();
    SqliteCrudo c(b.archivo);
    ASSERT_TRUE(c.Ejecutar("INSERT INTO CMD (CMD_Contribuyente) VALUES ('A');"
                           "INSERT INTO Form_Cp01 (CMD_ID) VALUES (1);"
                           "INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_Contribuyente, AgRet_Fecha_Retencion, "
                           " AgRet_DDJJNumForm) VALUES (1, 'PEREZ', 45000, '0001234');"))
        << c.Error().toStdString();
    // Dropping these five indexes makes the new file look like one made before they existed.
    for (const char* n : {"IX_AgRet_Fecha", "IX_AgPer_Fecha", "IX_AgRet_DDJJ", "IX_AgPer_DDJJ", "IX_Form_ARP_DDJJ"})
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("DROP INDEX %1").arg(QLatin1String(n)))) << n;
    // Snapshot of the rows, compared after the indexes are rebuilt to show the rows are untouched.
    const QString antes = c.Valor("select group_concat(AgRet_Contribuyente || AgRet_DDJJNumForm) "
                                  "from Form_AgentRetencion")
                              .toString();

    {
        // Another program reading the file: they are left for a later start,
        // at once, whatever wait the connection has for a held file.
        SqliteCrudo otro(b.archivo);
        // The other connection holds an open read transaction, so the file is in use while the
        // indexes would be created.
        ASSERT_TRUE(otro.Ejecutar("BEGIN; SELECT count(*) FROM CMD")) << otro.Error().toStdString();
        // Installs the full wait on the connection. AsegurarIndices must still give up within 2 s
        // and then leave that wait as it found it.
        EsperaDatos::Instalar(c.Manejador(), EsperaDatos::kPlazo);
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_FALSE(Esquema::AsegurarIndices(c.Manejador()));
        EXPECT_LT(reloj.elapsed(), 2000);
        EXPECT_EQ(EsperaDatos::Plazo(c.Manejador()), EsperaDatos::kPlazo) << "the wait is whole again";
        // The count of IX_ indexes has not changed, so none was created while the file was held.
        EXPECT_EQ(c.Contar("sqlite_master", "type = 'index' and name like 'IX_%'"), 21);
        // COMMIT ends the other connection's read, and Quitar removes the wait installed above.
        EXPECT_TRUE(otro.Ejecutar("COMMIT"));
        EsperaDatos::Quitar(c.Manejador());
    }
    // Run twice: the second run, on a file that already has the indexes, must also succeed without
    // adding any.
    for (int vez = 0; vez < 2; ++vez) {
        QString error;
        ASSERT_TRUE(Esquema::AsegurarIndices(c.Manejador(), &error)) << error.toStdString();
    }
    // Every access index has been created, on top of the 21 the file still had.
    EXPECT_EQ(c.Contar("sqlite_master", "type = 'index' and name like 'IX_%'"),
              qlonglong(21 + Esquema::IndicesDeAcceso().size()));
    EXPECT_EQ(c.Valor("select group_concat(AgRet_Contribuyente || AgRet_DDJJNumForm) from Form_AgentRetencion")
                  .toString(),
              antes);

    // Joins the detail column of every EXPLAIN QUERY PLAN row. When an index name appears in it,
    // SQLite chose that index for the statement.
    auto plan = [&c](const QString& sql) {
        QString p;
        for (const QVariantList& f : c.Filas(QStringLiteral("EXPLAIN QUERY PLAN ") + sql)) p += f.last().toString();
        return p;
    };
    EXPECT_TRUE(plan("SELECT AgRet_Contribuyente FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) "
                     "INNER JOIN Form_AgentRetencion ON Form_Cp01.CP01_ID = Form_AgentRetencion.CP01_ID "
                     "WHERE CMD.CMD_ID = 1 AND AgRet_Fecha_Retencion >= 44000 AND AgRet_Fecha_Retencion <= 46000 "
                     "ORDER BY AgRet_Fecha_Retencion")
                    .contains(QLatin1String("IX_AgRet_Fecha")));
    EXPECT_TRUE(plan("SELECT AgRet_CUIT FROM Form_AgentRetencion WHERE AgRet_DDJJNumForm = '0001234'")
                    .contains(QLatin1String("IX_AgRet_DDJJ")));
    EXPECT_TRUE(plan("SELECT Arp_ID FROM Form_ARP WHERE Arp_DDJJNumForm = '0001234'")
                    .contains(QLatin1String("IX_Form_ARP_DDJJ")));
}

// A table's keys near the largest the program reads (2147483647): a file whose
// next row would take it or pass it, by its sequence or by the key it holds,
// is refused; one a row short of it opens. Opened as start-up opens it, that
// file takes its last row and then refuses the next insert with its cause,
// storing nothing, so the program never makes a file it would refuse.
TEST(Esquema, LasClavesSeDetienenAntesDeLaMayorQueElProgramaLee)
{
    // Each case edits a new file through the raw connection and then opens it as start-up does. An
    // empty `causa` means the file must open. Opening is refused when the sequence or a held key
    // reaches 2147483647, or when the sequence is negative. A sequence of 2147483646 still opens,
    // and the insert limit below then stops the next row.
    const struct {
        const char* nombre;
        const char* sql;
        QString causa; // "" opens
    } casos[] = {
        {"secuencia un registro antes", "INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', 2147483645)", ""},
        {"secuencia en la última que se da",
         "INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', 2147483646)", ""},
        {"secuencia en la mayor que se lee",
         "INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', 2147483647)",
         "La tabla CMD numera sus claves hasta 2147483647: la próxima quedaría fuera de las que el programa lee (de 0 "
         "a 2147483647)"},
        {"secuencia pasada", "INSERT INTO sqlite_sequence (name, seq) VALUES ('Form_Cp01', 3000000000)",
         "La tabla Form_Cp01 numera sus claves hasta 3000000000: la próxima quedaría fuera de las que el programa lee "
         "(de 0 a 2147483647)"},
        {"secuencia negativa", "INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', -5)",
         "La tabla CMD numera sus claves desde -5, fuera de las que el programa lee (de 0 a 2147483647)"},
        {"clave en la mayor que se lee",
         "INSERT INTO CMD (CMD_ID, CMD_Contribuyente) VALUES (2147483647, 'X'); UPDATE sqlite_sequence SET seq = 1",
         "La tabla CMD tiene la clave 2147483647: la próxima quedaría fuera de las que el programa lee (de 0 a "
         "2147483647)"},
        {"clave un registro antes",
         "INSERT INTO CMD (CMD_ID, CMD_Contribuyente) VALUES (2147483646, 'X'); UPDATE sqlite_sequence SET seq = 1",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir dir;
        const QString archivo = dir.filePath("Ruduvuz.mdb");
        // Each case gets its own directory and file, so no case sees another's edits.
        ASSERT_TRUE(Esquema::CrearBase(archivo, ClaveBase()));
        {
            SqliteCrudo db(archivo);
            ASSERT_TRUE(db.Ejecutar(QString::fromUtf8(c.sql))) << db.Error().toStdString();
        }
        AccesoDatos datos;
        QString motivo;
        Esquema::Rechazo rechazo = Esquema::Rechazo::Ninguno;
        const bool abierta = Esquema::AbrirBaseDelPrograma(datos, archivo, 0, &motivo, &rechazo);
        EXPECT_EQ(motivo.toStdString(), c.causa.toStdString());
        EXPECT_EQ(abierta, c.causa.isEmpty());
        // Every refusal is reported as Rechazo::Estructura, and every file that opens as
        // Rechazo::Ninguno.
        EXPECT_EQ(rechazo, c.causa.isEmpty() ? Esquema::Rechazo::Ninguno : Esquema::Rechazo::Estructura);
    }

    // Opened as start-up opens it, two rows short of the limit.
    QTemporaryDir dir;
    const QString archivo = dir.filePath("Ruduvuz.mdb");
    ASSERT_TRUE(Esquema::CrearBase(archivo, ClaveBase()));
    // With the sequence at 2147483645, the next CMD key is 2147483646.
    ASSERT_TRUE(SqliteCrudo(archivo).Ejecutar("INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', 2147483645)"));
    AccesoDatos datos;
    ASSERT_TRUE(Esquema::AbrirBaseDelPrograma(datos, archivo, 0));
    EXPECT_EQ(datos.Ejecutar("Insert Into CMD (CMD_Contribuyente) values ('ULTIMO')", "OK"), "OK");
    // 2147483646 is the last key the program admits.
    EXPECT_EQ(datos.UltimaClave(), 2147483646);
    // The next key would be 2147483647. The insert is refused, and the component reports
    // MotivoTope for CMD.
    EXPECT_NE(datos.Ejecutar("Insert Into CMD (CMD_Contribuyente) values ('DE MAS')", "OK"), "OK");
    EXPECT_EQ(datos.UltimoError().toStdString(), Esquema::MotivoTope("CMD").toStdString());
    EXPECT_EQ(Esquema::MotivoTope("CMD").toStdString(),
              "La tabla CMD no admite más registros: sus claves llegaron a la última que el programa admite "
              "(2147483646)");
    // A key of the row's own is held to the same limit; below it, it is taken.
    EXPECT_NE(datos.Ejecutar("Insert Into CMD (CMD_ID, CMD_Contribuyente) values (2147483647, 'PROPIA')", "OK"),
              "OK");
    // Other tables go on numbering.
    EXPECT_EQ(datos.Ejecutar("Insert Into Paises (Pais) values ('Valdora')", "OK"), "OK");
    datos.Cerrar();
    SqliteCrudo db(archivo);
    // Only the ULTIMO row was stored. Both refused inserts left nothing.
    EXPECT_EQ(db.Contar("CMD"), 1);
    EXPECT_EQ(db.Valor("SELECT max(CMD_ID) FROM CMD").toLongLong(), 2147483646);
    EXPECT_EQ(db.Contar("sqlite_master", "type = 'trigger' AND name LIKE 'Tope%'"), 0) << "nothing of it in the file";
    EXPECT_EQ(Esquema::RevisarEstructura(db.Manejador()).toStdString(), "") << "the file still opens";
}
