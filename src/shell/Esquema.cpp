#include "shell/Esquema.h"

#include "platform/AccesoDatos.h"
#include "platform/Entorno.h"
#include "platform/EsperaDatos.h"
#include "platform/FechaJet.h"
#include "shell/Indices.h"

#include <sqlcipher/sqlite3.h>

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace Esquema {

namespace {

// Column kinds. Dates are day numbers (REAL) in DATETIME columns; texts
// compare without regard to case; the data-access layer recognises both
// markers when it reads and converts values.
const QString K = QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
const QString I = QStringLiteral("INTEGER");
const QString D = QStringLiteral("DOUBLE");
const QString F = QStringLiteral("DATETIME");
const QString B = QStringLiteral("BIT");
QString T(int n) { return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(n); }

using Columnas = std::vector<std::pair<QString, QString>>;

struct Tabla {
    QString nombre;
    Columnas columnas;
};

Columnas columnasCmd()
{
    // CMD_PassWord is not here: the program adds it at start when missing.
    return {
        {"CMD_ID", K},         {"CMD_Contribuyente", T(255)},     {"CMD_Domicilio", T(255)},         {"CMD_Te", T(50)},
        {"CMD_NumRef", T(50)}, {"CMD_NumAgenteRetencion", T(13)}, {"CMD_NumAgentePercepcion", T(13)}};
}

Columnas columnasCp01()
{
    Columnas c = {
        {"CP01_ID", K},
        {"CMD_ID", I},
        {"CP01_Tramite", T(255)},
        {"CP01_Personas", T(20)},
        {"CP01_FechaPres", F},
        {"CP01_Contribuyente", T(80)},
        {"CP01_CUIT", T(13)},
        {"CP01_IngBrut", T(13)},
        // Registration filings never write it and must read 1; the identity
        // row of an agent without a filing writes 0 itself.
        {"CP01_FormCP01", I + " DEFAULT 1"},
        // Moment the row was inserted, kept by the database.
        {"CP01_Triger_Ingreso", F + " DEFAULT (julianday('now', 'localtime') - 2415018.5)"},
        {"CP01_PerFis_TipoDoc", T(10)},
        {"CP01_PerFis_NumDoc", T(10)},
        {"CP01_PerFis_FhNacim", F},
        {"CP01_PerFis_Sexo", T(1)},
        {"CP01_PerFis_Nacionalidad", T(50)},
        {"CP01_PerFis_EstadoCivil", T(50)},
        {"CP01_PerJur_Nat_Juridica", T(100)},
        {"CP01_PerJur_FechaCreac", F},
        {"CP01_PerJur_DuracionAños", T(2)},
        {"CP01_PerJur_InscIGJ_Numero", T(6)},
        {"CP01_PerJur_InscIGJ_Fecha", F},
        {"CP01_PerJur_Resp1_Firma", T(20)},
    };
    for (int k = 1; k <= 5; ++k) {
        const QString p = QStringLiteral("CP01_PerJur_Resp%1_").arg(k);
        c.push_back({p + "ApellidoNombre", T(50)});
        c.push_back({p + "TipoDoc", T(10)});
        c.push_back({p + "NumDoc", T(10)});
        c.push_back({p + "FhNacim", F});
        c.push_back({p + "Domicilio", T(50)});
        c.push_back({p + "DomNumero", T(6)});
        c.push_back({p + "Monobloc", T(6)});
        c.push_back({p + "Planta", T(2)});
        c.push_back({p + "Depto", T(4)});
        c.push_back({p + "Piso", T(2)});
        c.push_back({p + "Oficina", T(4)});
        c.push_back({p + "Localidad", T(25)});
        c.push_back({p + "Provincia", T(50)});
        // The second member's charge has always been spelled without the "p".
        c.push_back({k == 2 ? QStringLiteral("CP01_PerJur_Res2_Cargo") : p + "Cargo", T(20)});
        c.push_back({p + "CUIT", T(13)});
    }
    const Columnas resto = {
        {"CP01_RegPubCom_Numero", T(6)},      {"CP01_RegPubCom_Año", T(4)},        {"CP01_RegPubCom_Fecha", F},
        {"CP01_RegPubCom_Tomo", T(5)},        {"CP01_RegPubCom_Folio", T(10)},     {"CP01_RegPubCom_CondIVA", T(50)},
        {"CP01_RegPubCom_FechaCierre", T(5)}, {"CP01_InfComp_SistemaPago", T(10)}, {"CP01_DomFisc_Domicilio", T(50)},
        {"CP01_DomFisc_DomNumero", T(6)},     {"CP01_DomFisc_Monoblock", T(6)},    {"CP01_DomFisc_Planta", T(2)},
        {"CP01_DomFisc_Depto", T(4)},         {"CP01_DomFisc_Piso", T(2)},         {"CP01_DomFisc_Oficina", T(4)},
        {"CP01_DomFisc_Te_Caract", T(6)},     {"CP01_DomFisc_Telefono", T(14)},    {"CP01_DomFisc_CodPostal", T(5)},
        {"CP01_DomFisc_Localidad", T(25)},    {"CP01_DomFisc_Provincia", T(50)},   {"CP01_DomFisc_Email", T(50)},
    };
    c.insert(c.end(), resto.begin(), resto.end());
    for (const QString& suf : {QString(), QStringLiteral("2"), QStringLiteral("3")}) {
        const QString p = QStringLiteral("CP01_Activ_");
        c.push_back({p + "Nombre" + suf, T(30)});
        c.push_back({p + "ComerNum" + suf, T(3)});
        c.push_back({p + "FhInicio" + suf, F});
        c.push_back({p + "Domicilio" + suf, T(50)});
        c.push_back({p + "DomicNumero" + suf, T(6)});
        c.push_back({p + "Monoblock" + suf, T(6)});
        c.push_back({p + "Planta" + suf, T(2)});
        c.push_back({p + "Depto" + suf, T(4)});
        c.push_back({p + "Piso" + suf, T(2)});
        c.push_back({p + "Oficina" + suf, T(4)});
        c.push_back({p + "Te_Caract" + suf, T(6)});
        c.push_back({p + "Telefono" + suf, T(14)});
        c.push_back({p + "CodPostal" + suf, T(5)});
        c.push_back({p + "Localidad" + suf, T(25)});
    }
    return c;
}

// The activity lines: parent key first, own key second (store copies rely on it).
Columnas columnasActividad(const QString& padre)
{
    return {{padre, I},
            {"Act_ID", K},
            {"Act_Codigo", T(10)},
            {"Act_Denominacion", T(255)},
            {"Act_Alicuota", D},
            {"Act_NumEmp", I},
            {"Act_BaseMinimo", D},
            {"Act_Fecha", F},
            {"Act_FhCese", F},
            {"Act_Exento", I + " DEFAULT 0"}}; // a number: 0 is not exempt
}

Columnas columnasComercios()
{
    return {{"Cp01_ID", I},
            {"Com_ID", K},
            {"Com_Com_ID", I},
            {"Com_Activ_Nombre", T(30)},
            {"Com_Activ_ComerNum", T(3)},
            {"Com_Activ_FhInicio", F},
            {"Com_Activ_Domicilio", T(50)},
            {"Com_Activ_DomicNumero", T(6)},
            {"Com_Activ_Monoblock", T(6)},
            {"Com_Activ_Planta", T(2)},
            {"Com_Activ_Depto", T(4)},
            {"Com_Activ_Piso", T(2)},
            {"Com_Activ_Oficina", T(4)},
            {"Com_Activ_Te_Caract", T(6)},
            {"Com_Activ_Telefono", T(14)},
            {"Com_Activ_CodPostal", T(5)},
            {"Com_Activ_Localidad", T(25)}};
}

Columnas columnasSid3()
{
    return {{"Sid_ID", K},
            {"CP01_ID", I},
            {"Sid_Mes", I},
            {"Sid_Año", I},
            {"Sid_Tramite", I},
            {"Sid_Tramite_Descrip", T(50)},
            {"Sid_Tasa_Mes", D},
            {"Sid_IB", T(13)},
            {"Sid_CUIT", T(13)},
            {"Sid_Gravado", D},
            {"Sid_No_Gravado", D},
            {"Sid_Excento", D},
            {"Sid_TasaCero", D},
            {"Sid_NumEmpleado", I},
            {"Sid_SubTotal_Tesca", D},
            {"Sid_Retenciones", D},
            {"Sid_Percepciones", D},
            {"Sid_Otros", D},
            {"Sid_Compensaciones", D},
            {"Sid_Retencion_NumReg", I},
            {"Sid_Percepcion_NumReg", I},
            {"Sid_Otros_NumReg", I},
            {"Sid_Compensaciones_NumReg", I},
            {"Sid_Saldo_Contrib", D},
            {"Sid_Saldo_Tesca", D},
            {"Sid_Interes", D},
            {"Sid_Total_Depositar", D},
            {"Sid_Importe_Pagado", D},
            {"Sid_Fh_Vto", F},
            {"Sid_Fecha_Pago", F}};
}

Columnas columnasSid3Act()
{
    // The lines are read back in the order they were written: the key the
    // program never names keeps that order.
    return {{"Sid_ID", I},         {"SidAct_ID", K},      {"SidAct_Codigo", T(10)}, {"SidAct_Denominacion", T(255)},
            {"SidAct_Exento", D},  {"SidAct_NumEmp", I},  {"SidAct_BaseMinimo", D}, {"SidAct_Alicuota", D},
            {"SidAct_BaseImp", D}, {"SidAct_Zirodozo", D}};
}

Columnas columnasRegistro()
{
    return {{"Per_ID", K},       {"Sid_ID", I},
            {"Per_Fecha", F},    {"Per_Concepto", T(50)},
            {"Per_Monto", D},    {"Per_Mes", I},
            {"Per_Año", I},      {"Per_Responsable", T(50)},
            {"Per_CUIT", T(13)}, {"Per_NumAgenteRet", T(6)}};
}

Columnas columnasCp02()
{
    Columnas c = {{"CP02_ID", K},
                  {"CP01_ID", I},
                  {"CP02_Periodo", I},
                  {"CP02_Tramite", T(20)},
                  {"Cp02_NumEmpleados", I},
                  {"Cp02_Gravado", D},
                  {"Cp02_No_Gravado", D},
                  {"Cp02_Excento", D},
                  {"Cp02_TasaCero", D},
                  {"CP02_Saldo_Zirodozo", D},
                  {"CP02_Saldo_Retenciones", D},
                  {"CP02_Saldo_ImpDepos", D},
                  {"CP02_Saldo_FavorTesca", D},
                  {"CP02_Saldo_FavorContrib", D}};
    const std::vector<std::pair<QString, QString>> exenciones = {
        {"CP02_ActEx_NormaLegal_", T(50)}, {"CP02_ActEx_Numero_", T(50)}, {"CP02_ActEx_Año_", I},
        {"CP02_ActEx_Porcent_", D},        {"CP02_ActEx_FechaIni_", F},   {"CP02_ActEx_FechaFin_", F},
        {"CP02_ActEx_ImporAlc_", D}};
    for (const auto& [raiz, tipo] : exenciones)
        for (int k = 1; k <= 5; ++k) c.push_back({raiz + QString::number(k), tipo});
    return c;
}

Columnas columnasArp()
{
    return {{"ARP_ID", K},
            {"CP01_ID", I},
            {"Arp_Operacion", T(20)},
            {"Arp_Desde", F},
            {"Arp_Hasta", F},
            {"Arp_FechaVto", F},
            {"Arp_FechaPago", F},
            {"Arp_Importe", D},
            {"Arp_SumTotDepositado", D},
            {"Arp_Intereses", D},
            {"Arp_Saldo", D},
            {"Arp_Capital_Amortizado", D},
            {"Arp_Importe_Depositado", D},
            {"Arp_NumFormulario", T(7)},
            {"Arp_FechaDDJJ", F},
            {"Arp_Periodo_DDJJOutDate", T(7)},
            {"Arp_DDJJNumForm", T(7)},
            {"Arp_DDJJFechaPres", F}};
}

// The two agents' registers. The import reads file fields into the columns
// from the third on, in this order, and knows only text, date and double:
// the order and the kinds below must not change.
Columnas columnasAgente(const QString& p, const QString& numAgente, int anchoNumAgente, const QString& fecha,
                        const QString& comprobante, bool conLugar, const QString& importe)
{
    Columnas c = {{p + "ID", K},
                  {"CP01_ID", I},
                  {p + numAgente, T(anchoNumAgente)},
                  {p + "Contribuyente", T(35)},
                  {p + "CUIT", T(13)},
                  {p + "IBrutos", T(13)},
                  {p + "Domicilio", T(50)},
                  {p + "DomNumero", T(6)},
                  {p + "Monoblock", T(6)},
                  {p + "Planta", T(2)},
                  {p + "Depto", T(4)},
                  {p + "Piso", T(2)},
                  {p + "Oficina", T(4)},
                  {p + "Te_Caract", T(8)},
                  {p + "Telefono", T(10)},
                  {p + "CodPostal", T(5)},
                  {p + "Localidad", T(25)},
                  {p + "Provincia", T(50)},
                  {p + fecha, F},
                  {p + comprobante, T(7)}};
    if (conLugar) {
        c.push_back({p + "Lugar", T(50)});
        c.push_back({p + "Lugar_Fecha", F});
    }
    c.push_back({p + "BaseImp", D});
    c.push_back({p + "Alicuota", D});
    c.push_back({p + importe, D});
    c.push_back({p + "FechaDDJJ", F});
    c.push_back({p + "Periodo_DDJJOutDate", T(7)});
    c.push_back({p + "DDJJNumForm", T(7)});
    c.push_back({p + "DDJJFechaPres", F});
    return c;
}

Columnas columnasCredito()
{
    return {{"AgCre_ID", K},
            {"CP01_ID", I},
            {"AgPer_ID", I},
            {"AgRet_ID", I},
            {"AgCre_BaseImp", D},
            {"AgCre_Alicuota", D},
            {"AgCre_Importe", D},
            {"AgCre_Fecha", F},
            {"AgCre_Contribuyente", T(35)},
            {"AgCre_Domicilio", T(50)},
            {"AgCre_DomNumero", T(6)},
            {"AgCre_Telefono", T(10)},
            {"AgCre_NumFactura", T(7)},
            {"AgCre_DDJJNumForm", T(7)},
            {"AgCre_DDJJFechaPres", F},
            {"AgCre_ImporteNC", D},
            // The insert does not give it: a new credit note is not printed yet.
            {"AgCre_Impreso", B + " DEFAULT 0"}};
}

const std::vector<Tabla>& Definicion()
{
    static const std::vector<Tabla> tablas = [] {
        std::vector<Tabla> t;
        t.push_back({"CMD", columnasCmd()});
        t.push_back({"Indices", {{"Fecha", F + " NOT NULL UNIQUE"}, {"Indice", D}, {"Tasa", D}}});
        t.push_back({"Form_Cp01", columnasCp01()});
        t.push_back({"Form_Cp01_Act", columnasActividad("CP01_ID")});
        t.push_back({"Form_Cp01_Act2", columnasActividad("CP01_ID")});
        t.push_back({"Form_Cp01_Act3", columnasActividad("CP01_ID")});
        t.push_back({"Form_Cp01_Comercios", columnasComercios()});
        t.push_back({"Form_Cp01_Com_Act", columnasActividad("Com_ID")});
        t.push_back({"Nomencla",
                     {{"Codigo", I + " NOT NULL UNIQUE"},
                      {"Actividad", T(255)},
                      {"Alicuota", D},
                      {"Minimo1", D},
                      {"Minimo2", D},
                      {"Minimo3", D}}});
        t.push_back({"Provincias", {{"Provincia", T(50)}}});
        t.push_back({"TipoDoc", {{"TipoDoc", T(10)}, {"Descripcion", T(100)}}});
        t.push_back({"Paises", {{"Pais", T(50)}}});
        t.push_back({"EstadoCivil", {{"EstadoCivil", T(50)}}});
        t.push_back({"Nat_Juridica", {{"Nat_Juridica", T(100)}}});
        t.push_back({"Cond_Iva", {{"CondIva", T(50)}}});
        t.push_back({"Form_Sid3", columnasSid3()});
        t.push_back({"Form_Sid3_Act", columnasSid3Act()});
        for (const char* r : {"Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"})
            t.push_back({r, columnasRegistro()});
        t.push_back({"CP02", columnasCp02()});
        t.push_back({"Cp02_ImpAnual",
                     {{"CPIA_ID", K},
                      {"CP02_ID", I},
                      {"CPIA_Codigo", T(10)},
                      {"CPIA_Actividad", T(255)},
                      {"CPIA_Exento", D},
                      {"CPIA_BaseImponible", D},
                      {"CPIA_Alicuota", D},
                      {"CPIA_Zirodozo", D},
                      {"CPIA_NumEmp", I}}});
        t.push_back({"Cp02_AnticMin",
                     {{"CPAM_ID", K},
                      {"CP02_ID", I},
                      {"CPAM_Mes", T(20)},
                      {"CPAM_FechaPago", F},
                      {"CPAM_BaseImponible", D},
                      {"CPAM_AnticipDeter", D},
                      {"CPAM_ZirodozoMin", D},
                      {"CPAM_TotalComp", D},
                      {"CPAM_Retenciones", D},
                      {"CPAM_Saldo", D},
                      {"CPAM_Depos", D}}});
        t.push_back({"Form_ARP", columnasArp()});
        t.push_back({"Form_AgentRetencion",
                     columnasAgente("AgRet_", "NumAgReten", 13, "Fecha_Retencion", "NumRecibo", true, "Imp_Retenido")});
        t.push_back(
            {"Form_AgentPercepcion",
             columnasAgente("AgPer_", "NumAgPercep", 6, "Fecha_Percepcion", "NumFactura", false, "Imp_Percibido")});
        t.push_back({"Form_AgentCredito", columnasCredito()});
        t.push_back({"Form_PFP",
                     {{"PFP_ID", K},
                      {"CP01_ID", I},
                      {"PFP_TipoForm", T(255)},
                      {"PFP_Tasa", D},
                      {"PFP_FechaAprob", F},
                      {"PFP_FechaVtoCta2", F},
                      {"PFP_ImporteDeuda", D},
                      {"PFP_ImporteAnticipo", D},
                      {"PFP_ImporteCuota", D},
                      {"PFP_NumPFP", T(10)},
                      {"PFP_CantCuotas", I}}});
        t.push_back({"Form_IB08",
                     {{"IB08_ID", K},
                      {"CP01_ID", I},
                      {"IB08_PosFiscal", T(5)},
                      {"IB08_FechaPago", F},
                      {"IB08_Importe", D},
                      {"IB08_Actualizacion", D},
                      {"IB08_Interes", D},
                      {"IB08_Total", D}}});
        return t;
    }();
    return tablas;
}

QString CrearTabla(const Tabla& t)
{
    QStringList cols;
    for (const auto& [nombre, tipo] : t.columnas) cols << QStringLiteral("\"%1\" %2").arg(nombre, tipo);
    return QStringLiteral("CREATE TABLE \"%1\" (\n  %2\n)").arg(t.nombre, cols.join(QStringLiteral(",\n  ")));
}

// Documents of the other filings, all hanging on a registration row.
const QStringList& Documentos()
{
    static const QStringList d = {
        "Form_Sid3",         "CP02",     "Form_ARP", "Form_AgentRetencion", "Form_AgentPercepcion",
        "Form_AgentCredito", "Form_PFP", "Form_IB08"};
    return d;
}

// The delete policy, kept by the database itself so that it holds for every
// connection and every tool that opens the file (see docs/ARCHITECTURE.md).
QStringList Disparadores()
{
    QStringList s;

    // A taxpayer takes everything with it: the documents of all its filings,
    // then the filings (whose own trigger removes their lines and stores).
    QString cmd = QStringLiteral("CREATE TRIGGER Borrar_CMD AFTER DELETE ON CMD FOR EACH ROW BEGIN\n");
    for (const QString& doc : Documentos())
        cmd += QStringLiteral(
                   "  DELETE FROM %1 WHERE CP01_ID IN (SELECT CP01_ID FROM Form_Cp01 WHERE CMD_ID = old.CMD_ID);\n")
                   .arg(doc);
    cmd += QStringLiteral("  DELETE FROM Form_Cp01 WHERE CMD_ID = old.CMD_ID;\nEND");
    s << cmd;

    // A filing takes its own lines and store openings. The taxpayer's other
    // documents that hung on it move to the taxpayer's current filing among
    // those left; only when no filing is left do they go as well.
    QString cp01 = QStringLiteral("CREATE TRIGGER Borrar_Form_Cp01 AFTER DELETE ON Form_Cp01 FOR EACH ROW BEGIN\n"
                                  "  DELETE FROM Form_Cp01_Act WHERE CP01_ID = old.CP01_ID;\n"
                                  "  DELETE FROM Form_Cp01_Act2 WHERE CP01_ID = old.CP01_ID;\n"
                                  "  DELETE FROM Form_Cp01_Act3 WHERE CP01_ID = old.CP01_ID;\n"
                                  "  DELETE FROM Form_Cp01_Comercios WHERE Cp01_ID = old.CP01_ID;\n");
    for (const QString& doc : Documentos()) {
        cp01 +=
            QStringLiteral(
                "  UPDATE %1 SET CP01_ID = (SELECT F.CP01_ID FROM Form_Cp01 AS F WHERE F.CMD_ID = old.CMD_ID"
                " ORDER BY F.CP01_FechaPres DESC, F.CP01_ID DESC LIMIT 1)"
                " WHERE CP01_ID = old.CP01_ID AND EXISTS (SELECT 1 FROM Form_Cp01 AS F WHERE F.CMD_ID = old.CMD_ID);\n"
                "  DELETE FROM %1 WHERE CP01_ID = old.CP01_ID;\n")
                .arg(doc);
    }
    cp01 += QStringLiteral("END");
    s << cp01;

    s << QStringLiteral(
        "CREATE TRIGGER Borrar_Form_Cp01_Comercios AFTER DELETE ON Form_Cp01_Comercios FOR EACH ROW BEGIN\n"
        "  DELETE FROM Form_Cp01_Com_Act WHERE Com_ID = old.Com_ID;\nEND");

    QString sid = QStringLiteral("CREATE TRIGGER Borrar_Form_Sid3 AFTER DELETE ON Form_Sid3 FOR EACH ROW BEGIN\n");
    for (const char* t : {"Form_Sid3_Act", "Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"})
        sid += QStringLiteral("  DELETE FROM %1 WHERE Sid_ID = old.Sid_ID;\n").arg(QLatin1String(t));
    sid += QStringLiteral("END");
    s << sid;

    s << QStringLiteral("CREATE TRIGGER Borrar_CP02 AFTER DELETE ON CP02 FOR EACH ROW BEGIN\n"
                        "  DELETE FROM Cp02_ImpAnual WHERE CP02_ID = old.CP02_ID;\n"
                        "  DELETE FROM Cp02_AnticMin WHERE CP02_ID = old.CP02_ID;\nEND");
    return s;
}

// Look-ups by parent key are what every window does.
QStringList IndicesDeBusqueda()
{
    return {
        "CREATE INDEX IX_Form_Cp01_CMD ON Form_Cp01 (CMD_ID)",
        "CREATE INDEX IX_Form_Cp01_Act ON Form_Cp01_Act (CP01_ID)",
        "CREATE INDEX IX_Form_Cp01_Act2 ON Form_Cp01_Act2 (CP01_ID)",
        "CREATE INDEX IX_Form_Cp01_Act3 ON Form_Cp01_Act3 (CP01_ID)",
        "CREATE INDEX IX_Form_Cp01_Comercios ON Form_Cp01_Comercios (Cp01_ID)",
        "CREATE INDEX IX_Form_Cp01_Com_Act ON Form_Cp01_Com_Act (Com_ID)",
        "CREATE INDEX IX_Form_Sid3 ON Form_Sid3 (CP01_ID)",
        "CREATE INDEX IX_Form_Sid3_Act ON Form_Sid3_Act (Sid_ID)",
        "CREATE INDEX IX_Retenciones ON Retenciones (Sid_ID)",
        "CREATE INDEX IX_Percepciones ON Percepciones (Sid_ID)",
        "CREATE INDEX IX_PagoACuenta ON PagoACuenta (Sid_ID)",
        "CREATE INDEX IX_Compensaciones ON Compensaciones (Sid_ID)",
        "CREATE INDEX IX_CP02 ON CP02 (CP01_ID)",
        "CREATE INDEX IX_Cp02_ImpAnual ON Cp02_ImpAnual (CP02_ID)",
        "CREATE INDEX IX_Cp02_AnticMin ON Cp02_AnticMin (CP02_ID)",
        "CREATE INDEX IX_Form_ARP ON Form_ARP (CP01_ID)",
        "CREATE INDEX IX_Form_AgentRetencion ON Form_AgentRetencion (CP01_ID)",
        "CREATE INDEX IX_Form_AgentPercepcion ON Form_AgentPercepcion (CP01_ID)",
        "CREATE INDEX IX_Form_AgentCredito ON Form_AgentCredito (CP01_ID)",
        "CREATE INDEX IX_Form_PFP ON Form_PFP (CP01_ID)",
        "CREATE INDEX IX_Form_IB08 ON Form_IB08 (CP01_ID)",
    };
}

// What every file of the program holds: its tables, their look-ups and the
// delete policy (the access paths, which start-up adds to older files, apart).
QStringList SentenciasDeEstructura()
{
    QStringList s;
    for (const Tabla& t : Definicion()) s << CrearTabla(t);
    return s + IndicesDeBusqueda() + Disparadores();
}

} // namespace

// An agent's registers grow to hundreds of thousands of rows: without these the
// control viewer, the declaration files and the declaration marks read and
// decrypt the whole table. Each is created "if not exists" so that files made
// before them gain them at start.
//
// Text columns compare through the program's own NOCASE (accents ignored), which
// any other SQLite tool lacks: an index on a free text (a name) would be ordered
// one way for the program and read another way by such a tool. Only the
// declaration numbers, seven digits the program writes itself, are indexed as
// text; digits order alike under both.
QStringList IndicesDeAcceso()
{
    return {
        "CREATE INDEX IF NOT EXISTS IX_AgRet_Fecha ON Form_AgentRetencion (CP01_ID, AgRet_Fecha_Retencion)",
        "CREATE INDEX IF NOT EXISTS IX_AgPer_Fecha ON Form_AgentPercepcion (CP01_ID, AgPer_Fecha_Percepcion)",
        "CREATE INDEX IF NOT EXISTS IX_AgRet_DDJJ ON Form_AgentRetencion (AgRet_DDJJNumForm)",
        "CREATE INDEX IF NOT EXISTS IX_AgPer_DDJJ ON Form_AgentPercepcion (AgPer_DDJJNumForm)",
        "CREATE INDEX IF NOT EXISTS IX_Form_ARP_DDJJ ON Form_ARP (Arp_DDJJNumForm)",
    };
}

bool AsegurarIndices(sqlite3* db, QString* error)
{
    // Only a speed-up: a file another program reads or writes now is left
    // as it is (the next start adds them), never waited for; the user is at
    // the splash, and a write would wait the whole wait for that program.
    EsperaDatos::SinEspera sinEspera(db);
    for (const QString& s : IndicesDeAcceso()) {
        if (sqlite3_exec(db, s.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            if (error) *error = MotivoBase(db);
            return false;
        }
    }
    return true;
}

namespace {

// ---------------------------------------------------------------------------
// Sample contents. Every name, code, rate and minimum below is invented for
// trying the program out; none is an official figure.

struct Actividad {
    int codigo;
    const char* nombre;
    double alicuota, minimo1, minimo2, minimo3;
};

const std::vector<Actividad>& Nomenclatura()
{
    static const std::vector<Actividad> n = {
        // Primary production (exempt in this sample).
        {111111, "SERVICIOS AGRICOLAS DE COSECHA", 2.5, 30, 45, 60},
        {111112, "CULTIVO DE CEREALES Y OLEAGINOSAS", 0, 0, 0, 0},
        {111481, "CULTIVO DE FRUTALES", 0, 0, 0, 0},
        {111482, "SERVICIOS DE PODA Y FUMIGACION", 2.5, 30, 45, 60},
        {113018, "CAZA Y CAPTURA DE ANIMALES SILVESTRES", 0, 0, 0, 0},
        {121029, "EXTRACCION DE MADERA DE BOSQUES NATIVOS", 0, 0, 0, 0},
        {121500, "SERVICIOS FORESTALES DE VIVERO", 2.5, 30, 45, 60},
        {122017, "PESCA DE ALTURA Y COSTERA", 0, 0, 0, 0},
        {150000, "CRIA DE GANADO BOVINO", 0, 0, 0, 0},
        {210013, "EXPLOTACION DE MINAS DE CARBON", 0, 0, 0, 0},
        {230103, "EXTRACCION DE MINERALES METALIFEROS", 0, 0, 0, 0},
        {290904, "EXTRACCION DE PIEDRA, ARENA Y ARCILLA", 0, 0, 0, 0},
        // Manufacturing.
        {311111, "MATANZA DE GANADO Y PREPARACION DE CARNE", 1.5, 25, 35, 50},
        {311150, "ELABORACION DE FIAMBRES Y EMBUTIDOS DE CARNE", 1.5, 25, 35, 50},
        {311162, "PREPARACION DE CARNE DE AVES", 1.5, 25, 35, 50},
        {311203, "ELABORACION DE PRODUCTOS LACTEOS", 1.5, 25, 35, 50},
        {311316, "ELABORACION DE FRUTAS Y LEGUMBRES EN CONSERVA", 1.5, 25, 35, 50},
        {311320, "ELABORACION DE DULCES Y MERMELADAS", 1.5, 25, 35, 50},
        {311340, "ELABORACION DE JUGOS DE FRUTAS", 1.5, 25, 35, 50},
        {321044, "FABRICACION DE TEJIDOS DE PUNTO", 2, 25, 35, 50},
        {321087, "FABRICACION DE TAPICES Y ALFOMBRAS", 2, 25, 35, 50},
        {331112, "ASERRADEROS Y TALLERES DE ACEPILLADURA", 1.5, 25, 35, 50},
        {342025, "IMPRESION DE DIARIOS Y REVISTAS", 2, 25, 35, 50},
        {353019, "REFINACION DE PETROLEO", 3.5, 60, 90, 120},
        {353020, "FABRICACION DE PRODUCTOS DERIVADOS DEL PETROLEO", 1, 60, 90, 120},
        {355127, "FABRICACION DE CUBIERTAS Y CAMARAS", 2, 25, 35, 50},
        {382116, "FABRICACION DE MOTORES Y TURBINAS", 1.5, 25, 35, 50},
        {382500, "FABRICACION DE MAQUINAS DE OFICINA", 1.5, 25, 35, 50},
        {382914, "FABRICACION DE BOMBAS Y COMPRESORES", 1.5, 25, 35, 50},
        {382922, "FABRICACION DE MAQUINAS DE COSER", 1.5, 25, 35, 50},
        {382930, "FABRICACION DE ASCENSORES", 1.5, 25, 35, 50},
        {382949, "FABRICACION DE MAQUINARIA AGRICOLA", 1.5, 25, 35, 50},
        {382957, "FABRICACION DE ARMAS Y MUNICIONES", 1.5, 25, 35, 50},
        {382965, "FABRICACION DE HERRAMIENTAS MANUALES", 1.5, 25, 35, 50},
        {383139, "FABRICACION DE APARATOS DE RADIO Y TELEVISION", 1.5, 25, 35, 50},
        {384372, "FABRICACION DE BICICLETAS", 2, 25, 35, 50},
        {385115, "FABRICACION DE INSTRUMENTAL MEDICO", 1.5, 25, 35, 50},
        {385123, "FABRICACION DE APARATOS ORTOPEDICOS", 1.5, 25, 35, 50},
        {390976, "INDUSTRIAS MANUFACTURERAS DIVERSAS", 1.5, 25, 35, 50},
        {390977, "TALLERES DE ARTESANIAS", 2.5, 30, 45, 60},
        // Construction.
        {500010, "DEMOLICION Y PREPARACION DE TERRENOS", 3, 40, 60, 80},
        {500011, "CONSTRUCCION DE VIVIENDAS UNIFAMILIARES", 2, 40, 60, 80},
        {500020, "CONSTRUCCION DE EDIFICIOS", 2, 40, 60, 80},
        {500046, "CONSTRUCCION DE OBRAS DE ARQUITECTURA", 2, 40, 60, 80},
        {500047, "CONSTRUCCION DE OBRAS VIALES", 2, 40, 60, 80},
        {500050, "CONSTRUCCION DE PUENTES", 2, 40, 60, 80},
        {500053, "CONSTRUCCION DE OBRAS HIDRAULICAS", 2, 40, 60, 80},
        {500054, "MONTAJE DE INSTALACIONES INDUSTRIALES", 2, 40, 60, 80},
        {500100, "PERFORACION DE POZOS", 2, 40, 60, 80},
        {500194, "OBRAS DE INGENIERIA CIVIL N.C.P.", 2, 40, 60, 80},
        {500195, "ALQUILER DE EQUIPOS DE CONSTRUCCION", 3, 40, 60, 80},
        // Trade.
        {614075, "VENTA POR MAYOR DE ARTICULOS DE LIMPIEZA", 3, 30, 45, 60},
        {614076, "VENTA POR MAYOR DE PRODUCTOS MEDICINALES", 0, 0, 0, 0},
        {614084, "VENTA POR MAYOR DE PRODUCTOS VETERINARIOS", 0, 0, 0, 0},
        {614085, "VENTA POR MAYOR DE PERFUMES Y COSMETICOS", 3, 30, 45, 60},
        {621013, "VENTA AL POR MENOR DE CARNES", 3, 30, 45, 60},
        {621021, "VENTA AL POR MENOR DE FRUTAS Y VERDURAS", 3, 30, 45, 60},
        {622028, "VENTA AL POR MENOR DE PRODUCTOS LACTEOS", 3, 30, 45, 60},
        {623016, "VENTA AL POR MENOR DE PAN Y FACTURAS", 3, 30, 45, 60},
        {623024, "VENTA AL POR MENOR DE BEBIDAS", 3, 30, 45, 60},
        {624241, "VENTA AL POR MENOR DE GOLOSINAS", 3, 30, 45, 60},
        {624250, "VENTA AL POR MENOR DE ARTICULOS DE FERRETERIA", 3, 30, 45, 60},
        {624284, "VENTA AL POR MENOR DE CONSERVAS", 3, 30, 45, 60},
        {624403, "VENTA AL POR MENOR DE ALIMENTOS N.C.P.", 3, 30, 45, 60},
        {624500, "VENTA AL POR MENOR DE ROPA", 3, 30, 45, 60},
        // Services.
        {632031, "HOTELES Y ALOJAMIENTOS CON HABITACIONES", 3, 50, 75, 100},
        {632040, "CAMPINGS", 3, 30, 45, 60},
        {831026, "ALQUILER DE INMUEBLES PROPIOS", 3, 35, 35, 35},
        {833010, "SERVICIOS DE INGENIERIA", 3.5, 40, 60, 80},
        {833020, "SERVICIOS DE TOPOGRAFIA", 3.5, 40, 60, 80},
        {833029, "SERVICIOS DE GEOLOGIA", 3.5, 40, 60, 80},
        {833037, "SERVICIOS DE PROSPECCION", 3.5, 40, 60, 80},
        {833045, "SERVICIOS DE ENSAYOS Y ANALISIS TECNICOS", 3.5, 40, 60, 80},
        {833053, "SERVICIOS DE CARTOGRAFIA", 3.5, 40, 60, 80},
        {834010, "SERVICIOS DE ALQUILER DE MAQUINARIA", 3.5, 40, 60, 80},
        {834059, "SERVICIOS DE ALQUILER DE EQUIPOS N.C.P.", 3.5, 40, 60, 80},
        {834060, "SERVICIOS DE TRANSPORTE DE EQUIPOS PESADOS", 3.5, 40, 60, 80},
        {951109, "REPARACION DE CALZADO", 3, 30, 45, 60},
        {951110, "REPARACION DE ARTICULOS ELECTRICOS", 3, 30, 45, 60},
        {951927, "REPARACION DE RELOJES Y JOYAS", 3, 30, 45, 60},
        {951928, "REPARACION DE BICICLETAS", 3, 30, 45, 60},
        {959110, "LAVANDERIAS Y TINTORERIAS", 3, 30, 45, 60},
        {959111, "PELUQUERIAS", 3, 30, 45, 60},
        {959138, "SERVICIOS FUNERARIOS", 3, 30, 45, 60},
        {959139, "SERVICIOS PERSONALES N.C.P.", 3, 30, 45, 60},
    };
    return n;
}

// Invented place names: the program's own province first.
const QStringList kProvincias = {"VALDORA", "ALTAMIRA DEL SUR", "BRENALES", "CORVALIA",    "LAS TOSCAS",
                                 "MIRANTE", "NUEVA ARMELIA",    "QUINTARA", "RIO SALVERA", "SIERRA FUSTERA"};
const std::vector<std::pair<QString, QString>> kTiposDoc = {{"DNI", "Documento Nacional de Identidad"},
                                                            {"LE", "Libreta de Enrolamiento"},
                                                            {"LC", "Libreta Cívica"},
                                                            {"CI", "Cédula de Identidad"},
                                                            {"PAS", "Pasaporte"}};
const QStringList kPaises = {"Argentina", "Bolivia",  "Brasil",    "Chile",    "Paraguay",       "Uruguay",
                             "Perú",      "Colombia", "Venezuela", "Ecuador",  "México",         "España",
                             "Italia",    "Alemania", "Francia",   "Portugal", "Estados Unidos", "Otro"};
const QStringList kEstadosCiviles = {"SOLTERO/A", "CASADO/A", "VIUDO/A", "DIVORCIADO/A", "SEPARADO/A"};
const QStringList kNaturalezas = {"1 - SOCIEDAD ANONIMA",
                                  "2 - SOCIEDAD DE RESPONSABILIDAD LIMITADA",
                                  "3 - SOCIEDAD COLECTIVA",
                                  "4 - SOCIEDAD EN COMANDITA SIMPLE",
                                  "5 - SOCIEDAD EN COMANDITA POR ACCIONES",
                                  "6 - SOCIEDAD DE CAPITAL E INDUSTRIA",
                                  "7 - SOCIEDAD DE HECHO",
                                  "8 - COOPERATIVA",
                                  "9 - ASOCIACION CIVIL",
                                  "10 - FUNDACION",
                                  "11 - MUTUAL",
                                  "12 - UNION TRANSITORIA DE EMPRESAS"};
const QStringList kCondicionesIva = {"RESPONSABLE INSCRIPTO", "RESPONSABLE NO INSCRIPTO", "EXENTO",
                                     "MONOTRIBUTO",           "NO RESPONSABLE",           "CONSUMIDOR FINAL"};

// Invented monthly rate of a month, in percent with two decimals.
double TasaDeMuestra(int mes, int anio)
{
    const int n = (anio - 2000) * 12 + (mes - 1);
    static const double tasas[] = {1.50, 1.25, 1.75, 1.60, 1.40, 1.90, 1.30, 1.55, 1.80, 1.45, 1.65, 1.35};
    return tasas[((n % 12) + 12) % 12];
}

// ---------------------------------------------------------------------------
// Thin wrappers over the C interface.

class Base {
public:
    sqlite3* db = nullptr;
    QString error;

    ~Base()
    {
        if (db) sqlite3_close(db);
    }

    bool Ejecutar(const QString& sql)
    {
        char* msg = nullptr;
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
        error = msg ? MotivoBase(sqlite3_extended_errcode(db), QString::fromUtf8(msg)) : MotivoBase(db);
        sqlite3_free(msg);
        return false;
    }

    // Inserts one row per element of `filas` through one prepared statement.
    bool Insertar(const QString& tabla, const QStringList& columnas, const std::vector<QVariantList>& filas)
    {
        QStringList marcas;
        for (int i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
        const QString sql = QStringLiteral("INSERT INTO \"%1\" (\"%2\") VALUES (%3)")
                                .arg(tabla, columnas.join(QStringLiteral("\", \"")), marcas.join(QStringLiteral(", ")));
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            error = MotivoBase(db);
            return false;
        }
        bool ok = true;
        for (const QVariantList& fila : filas) {
            sqlite3_reset(st);
            for (int i = 0; i < fila.size(); ++i) {
                const QVariant& v = fila[i];
                if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
                    sqlite3_bind_int64(st, i + 1, v.toLongLong());
                else if (v.typeId() == QMetaType::Double)
                    sqlite3_bind_double(st, i + 1, v.toDouble());
                else {
                    const QByteArray b = v.toString().toUtf8();
                    sqlite3_bind_text(st, i + 1, b.constData(), b.size(), SQLITE_TRANSIENT);
                }
            }
            if (sqlite3_step(st) != SQLITE_DONE) {
                error = MotivoBase(db);
                ok = false;
                break;
            }
        }
        sqlite3_finalize(st);
        return ok;
    }
};

bool Contenidos(Base& b)
{
    std::vector<QVariantList> filas;
    for (const Actividad& a : Nomenclatura())
        filas.push_back({a.codigo, QString::fromUtf8(a.nombre), a.alicuota, a.minimo1, a.minimo2, a.minimo3});
    if (!b.Insertar("Nomencla", {"Codigo", "Actividad", "Alicuota", "Minimo1", "Minimo2", "Minimo3"}, filas))
        return false;

    auto lista = [&b](const QString& tabla, const QString& columna, const QStringList& valores) {
        std::vector<QVariantList> f;
        for (const QString& v : valores) f.push_back({v});
        return b.Insertar(tabla, {columna}, f);
    };
    if (!lista("Provincias", "Provincia", kProvincias)) return false;
    if (!lista("Paises", "Pais", kPaises)) return false;
    if (!lista("EstadoCivil", "EstadoCivil", kEstadosCiviles)) return false;
    if (!lista("Nat_Juridica", "Nat_Juridica", kNaturalezas)) return false;
    if (!lista("Cond_Iva", "CondIva", kCondicionesIva)) return false;
    filas.clear();
    for (const auto& [codigo, descripcion] : kTiposDoc) filas.push_back({codigo, descripcion});
    if (!b.Insertar("TipoDoc", {"TipoDoc", "Descripcion"}, filas)) return false;

    // Indices: every day from the first of the history to the last day of the
    // current month, so that every window finds the current month entered.
    filas.clear();
    const QDate hoy = Entorno::Hoy();
    const QDate fin(hoy.year(), hoy.month(), hoy.daysInMonth());
    double indice = 100.0;
    for (QDate mes = PrimerDiaIndices(); mes <= fin; mes = mes.addMonths(1)) {
        const double tasa = TasaDeMuestra(mes.month(), mes.year());
        const std::vector<double> dias = IndicesDelMes(indice, tasa, mes.daysInMonth());
        for (int d = 0; d < static_cast<int>(dias.size()); ++d)
            filas.push_back({FechaJet::Numero(mes.addDays(d)), dias[d], tasa});
        indice = dias.back();
    }
    return b.Insertar("Indices", {"Fecha", "Indice", "Tasa"}, filas);
}

} // namespace

QStringList Tablas()
{
    QStringList n;
    for (const Tabla& t : Definicion()) n << t.nombre;
    return n;
}

bool TablaPermitida(const QString& nombre) { return Tablas().contains(nombre.trimmed(), Qt::CaseInsensitive); }

QStringList TablasFaltantes(sqlite3* db)
{
    QStringList hay;
    sqlite3_stmt* st = nullptr;
    bool leido = db &&
        sqlite3_prepare_v2(db, "SELECT name FROM main.sqlite_master WHERE type = 'table'", -1, &st, nullptr) ==
            SQLITE_OK;
    int r = SQLITE_DONE;
    while (leido && (r = sqlite3_step(st)) == SQLITE_ROW)
        hay << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    leido = leido && r == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!leido) return Tablas();
    QStringList faltan;
    for (const QString& t : Tablas())
        if (!hay.contains(t, Qt::CaseInsensitive)) faltan << t;
    return faltan;
}

namespace {

QString listaCorta(const QStringList& nombres)
{
    const int mostradas = 3;
    QString lista = QStringList(nombres.mid(0, mostradas)).join(QStringLiteral(", "));
    if (nombres.size() > mostradas) lista += QStringLiteral(" y %1 más").arg(nombres.size() - mostradas);
    return lista;
}

// The rows of a query over the schema, as texts (NULL as a null QString);
// nothing when it cannot be read.
std::optional<std::vector<QStringList>> filas(sqlite3* db, const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return std::nullopt;
    }
    std::vector<QStringList> r;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QStringList fila;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
            fila << (t ? QString::fromUtf8(t) : QString());
        }
        r.push_back(fila);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return std::nullopt;
    return r;
}

QString citado(const QString& nombre)
{
    QString r = nombre;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// A statement as its tokens, one space apart: words and numbers, each quoted
// name or text and each comment whole (the spaces inside them are part of
// what they say), every other sign alone. Two statements that differ only in
// the white space between their tokens give the same text. White space is
// what SQLite reads as such, nothing more: a character it takes as part of a
// name (a no-break space) stays in the word.
QString FormaNormal(const QString& sql)
{
    auto blanco = [](QChar c) { return c == QLatin1Char(' ') || (c.unicode() >= 0x09 && c.unicode() <= 0x0d); };
    auto deNombre = [](QChar c) {
        return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == QLatin1Char('_') || c == QLatin1Char('$') ||
            c == QLatin1Char('.') || c.unicode() >= 0x80;
    };
    QStringList fichas;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (blanco(c)) {
            ++i;
            continue;
        }
        const QChar sigue = i + 1 < n ? sql.at(i + 1) : QChar();
        qsizetype j = i + 1;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            while (j < n) {
                if (sql.at(j++) != cierre) continue;
                // A doubled quote stands for itself inside a quoted text.
                if (cierre != QLatin1Char(']') && j < n && sql.at(j) == cierre) {
                    ++j;
                    continue;
                }
                break;
            }
        } else if (c == QLatin1Char('-') && sigue == QLatin1Char('-')) {
            while (j < n && sql.at(j) != QLatin1Char('\n')) ++j;
        } else if (c == QLatin1Char('/') && sigue == QLatin1Char('*')) {
            const qsizetype fin = sql.indexOf(QLatin1String("*/"), i + 2);
            j = fin < 0 ? n : fin + 2;
        } else if (deNombre(c)) {
            while (j < n && deNombre(sql.at(j))) ++j;
        }
        fichas << sql.mid(i, j - i);
        i = j;
    }
    return fichas.join(QLatin1Char(' '));
}

// One entry of the schema table of a file the program writes, with every form
// in which the program has written it (FormaNormal; a null text for the
// indices SQLite makes itself for a UNIQUE column, which have no statement).
struct Objeto {
    QString tipo, nombre, tabla;
    QStringList formas;
    bool opcional = false; // start-up adds it to the files made before it
};

bool mismaForma(const QString& a, const QString& b) { return a.isNull() == b.isNull() && a == b; }

// An empty database in memory on which the program's statements run, so that
// what SQLite keeps of them is known exactly.
class EnMemoria {
public:
    EnMemoria() { sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr); }
    ~EnMemoria() { sqlite3_close(db_); }
    EnMemoria(const EnMemoria&) = delete;
    EnMemoria& operator=(const EnMemoria&) = delete;
    bool Ejecutar(const QStringList& sentencias)
    {
        for (const QString& s : sentencias)
            if (!db_ || sqlite3_exec(db_, s.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        return true;
    }
    std::optional<std::vector<QStringList>> Esquema() const
    {
        if (!db_) return std::nullopt;
        return filas(db_, QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master"));
    }

private:
    sqlite3* db_ = nullptr;
};

// The first files declared Act_Exento a yes/no column, and a later program
// gave them access paths by names and agent numbers; start-up keeps both.
const QString ExentoSiNo = B + QStringLiteral(" DEFAULT 0");

QStringList IndicesDeAccesoAnteriores()
{
    return {
        "CREATE INDEX IF NOT EXISTS IX_AgRet_Contribuyente ON Form_AgentRetencion "
        "(AgRet_Contribuyente, AgRet_CUIT, AgRet_IBrutos)",
        "CREATE INDEX IF NOT EXISTS IX_AgPer_Contribuyente ON Form_AgentPercepcion "
        "(AgPer_Contribuyente, AgPer_CUIT, AgPer_IBrutos)",
        "CREATE INDEX IF NOT EXISTS IX_Percepciones_Agente ON Percepciones (Per_NumAgenteRet)",
    };
}

// Every object of a file the program writes: run on empty databases in memory,
// the statements of a fresh file (CrearBase's own), then what start-up adds to
// an older file, then the older file's own forms.
const std::vector<Objeto>& ObjetosDelPrograma()
{
    static const std::vector<Objeto> objetos = [] {
        std::vector<Objeto> r;
        bool bien = true;
        auto agregar = [&](const EnMemoria& m, bool opcional) {
            const auto esquema = m.Esquema();
            bien = bien && esquema.has_value();
            if (!esquema) return;
            for (const QStringList& f : *esquema) {
                const QString forma = f.value(3).isNull() ? QString() : FormaNormal(f.value(3));
                auto it = std::find_if(r.begin(), r.end(),
                                       [&](const Objeto& o) { return o.tipo == f.value(0) && o.nombre == f.value(1); });
                if (it == r.end())
                    r.push_back({f.value(0), f.value(1), f.value(2), {forma}, opcional});
                else if (std::none_of(it->formas.begin(), it->formas.end(),
                                      [&](const QString& x) { return mismaForma(x, forma); }))
                    it->formas << forma;
            }
        };
        EnMemoria actual;
        bien = actual.Ejecutar(SentenciasDeEstructura());
        agregar(actual, false);
        bien = bien && actual.Ejecutar(IndicesDeAcceso()) && actual.Ejecutar({SentenciaColumnaClave()});
        agregar(actual, true);

        QStringList anteriores;
        for (Tabla t : Definicion()) {
            for (auto& [nombre, tipo] : t.columnas)
                if (nombre == QLatin1String("Act_Exento")) tipo = ExentoSiNo;
            anteriores << CrearTabla(t);
        }
        EnMemoria anterior;
        bien = bien && anterior.Ejecutar(anteriores + IndicesDeAccesoAnteriores());
        agregar(anterior, true);
        // Never for a file: the program could not read its own statements.
        if (!bien) r.clear();
        return r;
    }();
    return objetos;
}

// The tables whose key numbers itself, and that key.
std::vector<std::pair<QString, QString>> ClavesPropias()
{
    std::vector<std::pair<QString, QString>> c;
    for (const Tabla& t : Definicion())
        for (const auto& [nombre, tipo] : t.columnas)
            if (tipo == K) c.push_back({t.nombre, nombre});
    return c;
}

// How the messages name a kind of entry of the schema.
struct Clase {
    QString una, la, dela;
};
Clase claseDe(const QString& tipo)
{
    if (tipo == QLatin1String("table"))
        return {QStringLiteral("una tabla"), QStringLiteral("la tabla"), QStringLiteral("de la tabla")};
    if (tipo == QLatin1String("index"))
        return {QStringLiteral("un índice"), QStringLiteral("el índice"), QStringLiteral("del índice")};
    if (tipo == QLatin1String("trigger"))
        return {QStringLiteral("un disparador"), QStringLiteral("el disparador"), QStringLiteral("del disparador")};
    if (tipo == QLatin1String("view"))
        return {QStringLiteral("una vista"), QStringLiteral("la vista"), QStringLiteral("de la vista")};
    return {QStringLiteral("un objeto"), QStringLiteral("el objeto"), QStringLiteral("del objeto")};
}

} // namespace

QString SentenciaColumnaClave() { return QStringLiteral("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20) "); }

QString RevisarEstructura(sqlite3* db)
{
    const auto ilegible = [db] { return db ? MotivoBase(db) : QStringLiteral("La base de datos no está abierta"); };
    const QStringList faltan = TablasFaltantes(db);
    if (!faltan.isEmpty())
        return QStringLiteral("El archivo no tiene las tablas del programa (faltan %1)").arg(listaCorta(faltan));
    const auto esquema =
        filas(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM main.sqlite_master ORDER BY rowid"));
    if (!esquema) return ilegible();
    const std::vector<Objeto>& programa = ObjetosDelPrograma();
    if (programa.empty()) return QStringLiteral("El programa no pudo armar la estructura de sus archivos");

    // Each statement as SQLite keeps it is one the program writes: nothing
    // else changes what is stored, how it is compared, or what runs by itself.
    QStringList presentes;
    for (const QStringList& o : *esquema) {
        const auto propio = std::find_if(programa.begin(), programa.end(), [&](const Objeto& p) {
            return p.tipo == o.value(0) && p.nombre == o.value(1);
        });
        if (propio == programa.end())
            return QStringLiteral("El archivo tiene %1 que el programa no crea: %2")
                .arg(claseDe(o.value(0)).una, o.value(1));
        const QString forma = o.value(3).isNull() ? QString() : FormaNormal(o.value(3));
        if (propio->tabla != o.value(2) ||
            std::none_of(propio->formas.begin(), propio->formas.end(),
                         [&](const QString& x) { return mismaForma(x, forma); }))
            return QStringLiteral("La definición %1 %2 no es la que escribe el programa")
                .arg(claseDe(o.value(0)).dela, o.value(1));
        presentes << o.value(0) + QLatin1Char(' ') + o.value(1);
    }
    for (const Objeto& p : programa)
        if (!p.opcional && !presentes.contains(p.tipo + QLatin1Char(' ') + p.nombre))
            return QStringLiteral("Al archivo le falta %1 %2 del programa").arg(claseDe(p.tipo).la, p.nombre);

    // The program reads every key as a whole number of its columns' width
    // (Recordset::MaxEntero): no file it writes numbers past it, and a file
    // that does would give the next row a key the program cannot read, or
    // none at all. A table whose keys have reached it is refused too: its
    // next row would be numbered past it, and from then on the file would be
    // refused (the program itself refuses that row: InstalarTopes).
    const auto secuencias = filas(db, QStringLiteral("SELECT name, seq, typeof(seq) FROM main.sqlite_sequence"));
    if (!secuencias) return ilegible();
    for (const QStringList& s : *secuencias) {
        const qlonglong valor = s.value(1).toLongLong();
        if (s.value(2) != QLatin1String("integer") || valor < 0)
            return QStringLiteral(
                       "La tabla %1 numera sus claves desde %2, fuera de las que el programa lee (de 0 a %3)")
                .arg(s.value(0), s.value(1))
                .arg(Recordset::MaxEntero);
        if (valor >= Recordset::MaxEntero)
            return QStringLiteral("La tabla %1 numera sus claves hasta %2: la próxima quedaría fuera de las que el "
                                  "programa lee (de 0 a %3)")
                .arg(s.value(0), s.value(1))
                .arg(Recordset::MaxEntero);
    }
    for (const auto& [tabla, clave] : ClavesPropias()) {
        const auto mayor = filas(db, QStringLiteral("SELECT max(%1) FROM main.%2").arg(citado(clave), citado(tabla)));
        if (!mayor || mayor->empty()) return ilegible();
        const QString valor = mayor->front().value(0);
        if (valor.isNull()) continue;
        if (valor.toLongLong() > Recordset::MaxEntero)
            return QStringLiteral("La tabla %1 tiene la clave %2, fuera de las que el programa lee (de 0 a %3)")
                .arg(tabla, valor)
                .arg(Recordset::MaxEntero);
        if (valor.toLongLong() == Recordset::MaxEntero)
            return QStringLiteral("La tabla %1 tiene la clave %2: la próxima quedaría fuera de las que el programa "
                                  "lee (de 0 a %3)")
                .arg(tabla, valor)
                .arg(Recordset::MaxEntero);
    }
    return QString();
}

QString MotivoTope(const QString& tabla)
{
    return QStringLiteral("La tabla %1 no admite más registros: sus claves llegaron a la última que el programa "
                          "admite (%2)")
        .arg(tabla)
        .arg(Recordset::MaxEntero - 1);
}

bool InstalarTopes(sqlite3* db)
{
    if (!db) return false;
    bool bien = true;
    for (const auto& [tabla, clave] : ClavesPropias()) {
        // The key SQLite gives a row is one past the largest the table has
        // ever had (its sequence) or holds. The largest key the program reads
        // is never given: a file that holds it, or numbers up to it, would
        // number its next row past it, and start-up refuses it
        // (RevisarEstructura). Kept in the connection's temporary schema: the
        // file stays as the program writes it.
        const QString t = citado(tabla), k = citado(clave);
        QString texto = MotivoTope(tabla);
        texto.replace(QLatin1Char('\''), QStringLiteral("''"));
        const QString sql =
            QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1 BEFORE INSERT ON main.%2 WHEN NEW.%3 >= %4 OR "
                           "((NEW.%3 IS NULL OR NEW.%3 = -1) AND max(ifnull((SELECT seq FROM main.sqlite_sequence "
                           "WHERE name = '%5'), 0), ifnull((SELECT max(%3) FROM main.%2), 0)) >= %6) "
                           "BEGIN SELECT RAISE(ABORT, '%7'); END")
                .arg(citado(QStringLiteral("Tope_") + tabla), t, k)
                .arg(Recordset::MaxEntero)
                .arg(QString(tabla).replace(QLatin1Char('\''), QStringLiteral("''")))
                .arg(Recordset::MaxEntero - 1)
                .arg(texto);
        bien = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK && bien;
    }
    return bien;
}

namespace {

Rechazo claseDeFallo(int codigo)
{
    switch (codigo & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return Rechazo::Bloqueada;
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
        return Rechazo::Danada;
    case SQLITE_NOTADB:
        return Rechazo::Clave;
    default:
        return Rechazo::Otra;
    }
}

// Every page of the open file read and its structure checked ("" when whole):
// a file cut short or with damaged pages still opens and lists its tables.
// Worth the time it takes on a large file: a file that brings back half the
// filings must not pass for a good one.
QString Entera(sqlite3* db, Rechazo* clase)
{
    sqlite3_stmt* st = nullptr;
    QString resultado;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
        resultado = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW && resultado == QLatin1String("ok")) return QString();
    if (rc != SQLITE_ROW) {
        *clase = claseDeFallo(sqlite3_extended_errcode(db));
        // A page past the first that does not decode is a damaged one, not a
        // wrong key: the first one did.
        if (*clase == Rechazo::Bloqueada || *clase == Rechazo::Otra) {
            const QString motivo = MotivoBase(db);
            if (!motivo.isEmpty()) return motivo;
        }
    }
    *clase = Rechazo::Danada;
    return MotivoBase(SQLITE_CORRUPT, QString());
}

} // namespace

bool AbrirBaseDelPrograma(AccesoDatos& datos, const QString& archivo, int segundos, QString* motivo,
                          Rechazo* rechazo)
{
    const auto rechazar = [&](Rechazo clase, const QString& porque) {
        if (motivo) *motivo = porque;
        if (rechazo) *rechazo = clase;
        datos.Cerrar();
        return false;
    };
    if (rechazo) *rechazo = Rechazo::Ninguno;
    datos.Conexion = AccesoDatos::ConexionPara(archivo);
    datos.Abrir(QString(), segundos);
    if (datos.Estado() == QLatin1String("Error") || !datos.EstaAbierta())
        return rechazar(claseDeFallo(datos.UltimoCodigo()), datos.UltimoError());
    sqlite3* db = datos.Manejador();
    // The check reads one picture of the file: once its first read has the
    // file (waiting for it as every read does), no other program changes it
    // or takes it away until the check is done.
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    Rechazo clase = Rechazo::Ninguno;
    QString porque = Entera(db, &clase);
    // A file that opens but is not made as the program makes its own (an
    // empty file is a valid empty database) is not the program's database
    // either.
    if (porque.isEmpty()) {
        porque = RevisarEstructura(db);
        if (!porque.isEmpty()) clase = Rechazo::Estructura;
    }
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!porque.isEmpty()) return rechazar(clase, porque);
    InstalarTopes(db);
    return true;
}

QDate PrimerDiaIndices()
{
    // Far enough back for every period a user may still have to settle;
    // a clock set before it starts the history three years before today.
    const QDate inicio(2000, 1, 1);
    const QDate hoy = Entorno::Hoy();
    if (hoy < inicio) return QDate(hoy.year() - 3, 1, 1);
    return inicio;
}

std::vector<double> IndicesDelMes(double indiceAnterior, double tasa, int dias)
{
    // The shipped history holds what the index window would have written.
    std::vector<double> v;
    for (float indice : Indices::CalcularDias(static_cast<float>(indiceAnterior), tasa, dias))
        v.push_back(Indices::TextoIndice(indice).toDouble());
    return v;
}

bool CrearBase(const QString& archivo, const QString& clave, QString* error)
{
    auto falla = [error](const QString& texto) {
        if (error) *error = texto;
        return false;
    };
    if (archivo.isEmpty()) return falla(QStringLiteral("No se indicó el archivo de la base de datos."));
    if (QFileInfo::exists(archivo))
        return falla(QStringLiteral("El archivo %1 ya existe; no se reemplaza.").arg(archivo));
    if (clave.isEmpty()) return falla(QStringLiteral("La base de datos requiere una clave."));

    bool ok = false;
    QString motivo;
    {
        Base b;
        if (sqlite3_open_v2(archivo.toUtf8().constData(), &b.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            motivo = QStringLiteral("No se pudo crear %1: %2")
                         .arg(archivo, b.db ? MotivoBase(b.db) : QStringLiteral("sin memoria"));
        } else {
            const QByteArray k = clave.toUtf8();
            ok = sqlite3_key(b.db, k.constData(), k.size()) == SQLITE_OK && b.Ejecutar("BEGIN TRANSACTION");
            for (const QString& s : SentenciasDeEstructura() + IndicesDeAcceso()) ok = ok && b.Ejecutar(s);
            ok = ok && Contenidos(b) && b.Ejecutar("COMMIT TRANSACTION");
            if (!ok) {
                motivo = QStringLiteral("No se pudo crear la base de datos: %1").arg(b.error);
                b.Ejecutar("ROLLBACK TRANSACTION");
            }
        }
    }
    if (!ok) {
        QFile::remove(archivo);
        return falla(motivo);
    }
    return true;
}

} // namespace Esquema
