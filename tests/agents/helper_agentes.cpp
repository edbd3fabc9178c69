/*
 * Seeds the agents' test data through AccesoDatos: a taxpayer with its registration row,
 * withholdings and monthly payments, each taking its new key from UltimaClave. It also builds
 * tab-separated import lines from a fixed default record and writes them as Windows-1252 files.
 * NuevoAgente comes first, since the other inserts take its cp01 key.
 */
#include "helper_agentes.h"

#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/VB.h"

#include <QFile>

Agente NuevoAgente(AccesoDatos& datos, const QString& nombre, const QString& numAgente)
{
    Agente a;
    datos.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_NumAgenteRetencion) VALUES (?, ?)"),
                   QStringLiteral("OK"), {nombre, numAgente});
    // Read right after its own insert, as the Form_Cp01 row that follows stores it as CMD_ID.
    a.cmd = datos.UltimaClave();
    datos.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_Contribuyente, CP01_CUIT, "
                                  "CP01_IngBrut, CP01_DomFisc_Domicilio, CP01_DomFisc_DomNumero, "
                                  "CP01_DomFisc_Localidad, CP01_DomFisc_Provincia, CP01_DomFisc_Te_Caract, "
                                  "CP01_DomFisc_Telefono) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   QStringLiteral("OK"),
                   {a.cmd, QDate(2003, 1, 10), nombre, QStringLiteral("30-12345678/1"), QStringLiteral("901-111111/09"),
                    QStringLiteral("BELGRANO"), QStringLiteral("1500"), QStringLiteral("CAPITAL"),
                    QStringLiteral("VALDORA"), QStringLiteral("0381"), QStringLiteral("4223344")});
    a.cp01 = datos.UltimaClave();
    return a;
}

EntradaAgenCred EntradaCreditos(const Agente& agente, const QString& numAgenteRet)
{
    EntradaAgenCred e;
    e.cmdId = agente.cmd;
    e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
    e.numAgenteRet = numAgenteRet;
    e.numAgentePer = QStringLiteral("5678/9");
    e.cp01Id = QString::number(agente.cp01);
    return e;
}

qlonglong NuevaRetencion(AccesoDatos& datos, qlonglong cp01, const Retencion& r)
{
    // Number, postal code, province, receipt and place are fixed in the SQL; r.fecha fills both
    // the withholding date and the place's date.
    datos.Ejecutar(
        QStringLiteral("INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_NumAgReten, AgRet_Contribuyente, "
                       "AgRet_CUIT, AgRet_IBrutos, AgRet_Domicilio, AgRet_DomNumero, AgRet_CodPostal, "
                       "AgRet_Localidad, AgRet_Provincia, AgRet_Fecha_Retencion, AgRet_NumRecibo, "
                       "AgRet_Lugar, AgRet_Lugar_Fecha, AgRet_BaseImp, AgRet_Alicuota, AgRet_Imp_Retenido) "
                       "VALUES (?, '1234/5', ?, ?, ?, ?, '100', '4000', ?, 'VALDORA', ?, '0001234', "
                       "'CAPITAL', ?, ?, ?, ?)"),
        QStringLiteral("OK"),
        {cp01, r.nombre, r.cuit, r.ingBrutos, r.calle, r.localidad, r.fecha, r.fecha, r.base, r.alicuota, r.importe});
    return datos.UltimaClave();
}

void NuevoPago(AccesoDatos& datos, qlonglong cp01, const QDate& desde, const QString& operacion)
{
    // A payment spans a whole calendar month: desde 2004-06-20 gives 2004-06-01 to 2004-06-30, the
    // day before the next month's first.
    const QDate d(desde.year(), desde.month(), 1);
    datos.Ejecutar(QStringLiteral("INSERT INTO Form_ARP (CP01_ID, Arp_Operacion, Arp_Desde, Arp_Hasta) "
                                  "VALUES (?, ?, ?, ?)"),
                   QStringLiteral("OK"), {cp01, operacion, d, d.addMonths(1).addDays(-1)});
}

namespace {
QString Linea(QStringList campos, const QList<QPair<int, QString>>& cambios)
{
    // Field numbers are 1-based, so (2, "X") replaces the name; each number must lie between 1 and
    // the field count.
    for (const auto& [n, v] : cambios) campos[n - 1] = v;
    return campos.join(QLatin1Char('\t'));
}
} // namespace

namespace {
QStringList CamposRetencion()
{
    // The 23 defaults of a withholding line in file order: fields 7 to 11 empty, amounts written
    // with a comma as decimal separator.
    return {QStringLiteral("1234/5"),
            QStringLiteral("PEREZ JUAN"),
            QStringLiteral("20-11111111/2"),
            QStringLiteral("902-222222/07"),
            QStringLiteral("SAN MARTIN"),
            QStringLiteral("100"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            QStringLiteral("0381"),
            QStringLiteral("4556677"),
            QStringLiteral("4000"),
            QStringLiteral("CAPITAL"),
            QStringLiteral("VALDORA"),
            QStringLiteral("10/06/2004"),
            QStringLiteral("0001234"),
            QStringLiteral("CAPITAL"),
            QStringLiteral("10/06/2004"),
            QStringLiteral("2.500,00"),
            QStringLiteral("1,5"),
            QStringLiteral("37,50")};
}
} // namespace

QString LineaRetencion(const QList<QPair<int, QString>>& cambios) { return Linea(CamposRetencion(), cambios); }

QString LineaPercepcion(const QList<QPair<int, QString>>& cambios)
{
    // The same counterparty and amounts; no place nor date of issue.
    QStringList c = CamposRetencion();
    // Drops zero-based entries 18 and 19, the place and its date, leaving 21 fields; the edits
    // below use earlier indices, so they are untouched by the shift.
    c.remove(18, 2);
    c[0] = QStringLiteral("4321/0");
    c[1] = QStringLiteral("GOMEZ ANA");
    c[16] = QStringLiteral("15/06/2004");
    // Changes count fields of the 21-field line, so field 19 is now the first amount.
    return Linea(c, cambios);
}

QString EscribirArchivo(const QString& carpeta, const QString& nombre, const QStringList& lineas)
{
    // The path is returned even when the file cannot be opened, in which case nothing is written.
    const QString ruta = carpeta + QStringLiteral("/") + nombre;
    QFile f(ruta);
    // The last line gets no trailing CR LF.
    if (f.open(QIODevice::WriteOnly)) f.write(Cp1252::Codificar(lineas.join(QStringLiteral("\r\n"))));
    return ruta;
}
