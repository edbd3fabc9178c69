/*
 * Builds the rows that declaration tests stand on, through AccesoDatos with bound values. Each
 * insert is checked to answer "OK", and the new key is returned. Retencion and Percepcion share
 * one statement built from a column prefix. NumerosDeAgente reads back through SqliteCrudo
 * instead.
 */
#include "helper_semilla_declaracion.h"

#include "platform/AccesoDatos.h"
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>

namespace SemillaDeclaracion {

namespace {
// A failed insert is reported with the statement and the data layer's last error, but the test
// goes on.
qlonglong Insertar(AccesoDatos& datos, const QString& sql, const QVariantList& valores)
{
    const QString r = datos.Ejecutar(sql, QStringLiteral("OK"), valores);
    EXPECT_EQ(r, QStringLiteral("OK")) << sql.toStdString() << " " << datos.UltimoError().toStdString();
    return datos.UltimaClave();
}

// %1 is the table, chosen by the prefix: "AgRet_" selects the withholding table, anything else the
// collection table. %2 prefixes the shared columns, and %3 to %5 name the receipt, date and amount
// columns that differ between the two.
qlonglong Registro(AccesoDatos& datos, const QString& p, const QString& fecha, const QString& comprobante,
                   const QString& importe, qlonglong cp01Id, const FilaRegistro& f)
{
    const QString sql = QStringLiteral("INSERT INTO %1 (CP01_ID, %2Contribuyente, %2IBrutos, %2CUIT, %3, %4, "
                                       "%2BaseImp, %2Alicuota, %5, %2FechaDDJJ, %2Periodo_DDJJOutDate, "
                                       "%2DDJJNumForm, %2DDJJFechaPres) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                            .arg(p == QLatin1String("AgRet_") ? QStringLiteral("Form_AgentRetencion")
                                                              : QStringLiteral("Form_AgentPercepcion"),
                                 p, comprobante, fecha, importe);
    // The bound values follow the column order of the statement: receipt before date, amount after
    // rate.
    return Insertar(datos, sql,
                    {cp01Id, f.contribuyente, f.ibrutos, f.cuit, f.comprobante, f.fecha, f.base, f.alicuota, f.importe,
                     f.fechaDDJJ, f.periodoOut, f.numForm, f.fechaPres});
}
} // namespace

qlonglong Contribuyente(AccesoDatos& datos, const QString& nombre)
{
    return Insertar(datos, QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (?)"), {nombre});
}

qlonglong Inscripcion(AccesoDatos& datos, qlonglong cmdId, const QDate& fechaPres, const QVariant& formCp01)
{
    // The form column is left out of the insert entirely when no value is given, so the table's
    // default applies. An invalid presentation date binds NULL.
    if (formCp01.isNull())
        return Insertar(datos,
                        QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_Contribuyente, CP01_CUIT) "
                                       "VALUES (?, ?, 'AGENTE SA', '20-12345678/6')"),
                        {cmdId, fechaPres.isValid() ? QVariant(fechaPres) : QVariant()});
    return Insertar(datos,
                    QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_FormCP01, CP01_Contribuyente, "
                                   "CP01_CUIT) VALUES (?, ?, ?, 'AGENTE SA', '20-12345678/6')"),
                    {cmdId, fechaPres.isValid() ? QVariant(fechaPres) : QVariant(), formCp01});
}

FilaRegistro Fila(const QString& nombre, const QVariant& fecha, double base, double alicuota, double importe,
                  const QVariant& numForm)
{
    FilaRegistro f;
    f.contribuyente = nombre;
    f.fecha = fecha;
    f.base = base;
    f.alicuota = alicuota;
    f.importe = importe;
    // A null form number leaves all four marks null. Otherwise only the declaration date, form
    // number and presentation date are set, so the out-of-period mark stays null.
    if (!numForm.isNull()) {
        f.fechaDDJJ = QDate(2003, 4, 2);
        f.numForm = numForm;
        f.fechaPres = QDate(2003, 4, 2);
    }
    return f;
}

qlonglong Retencion(AccesoDatos& datos, qlonglong cp01Id, const FilaRegistro& f)
{
    return Registro(datos, QStringLiteral("AgRet_"), QStringLiteral("AgRet_Fecha_Retencion"),
                    QStringLiteral("AgRet_NumRecibo"), QStringLiteral("AgRet_Imp_Retenido"), cp01Id, f);
}

qlonglong Percepcion(AccesoDatos& datos, qlonglong cp01Id, const FilaRegistro& f)
{
    return Registro(datos, QStringLiteral("AgPer_"), QStringLiteral("AgPer_Fecha_Percepcion"),
                    QStringLiteral("AgPer_NumFactura"), QStringLiteral("AgPer_Imp_Percibido"), cp01Id, f);
}

qlonglong Pago(AccesoDatos& datos, qlonglong cp01Id, const QString& operacion, const QDate& desde,
               const QVariant& numForm, const QVariant& fechaDDJJ, const QVariant& periodoOut)
{
    // For a `desde` on the 1st this is the month's last day, e.g. 01/02/2003 + 27 days =
    // 28/02/2003. A later day would run into the next month.
    const QDate hasta = desde.addDays(desde.daysInMonth() - 1);
    return Insertar(datos,
                    QStringLiteral("INSERT INTO Form_ARP (CP01_ID, Arp_Operacion, Arp_Desde, Arp_Hasta, Arp_Importe, "
                                   "Arp_DDJJNumForm, Arp_FechaDDJJ, Arp_DDJJFechaPres, Arp_Periodo_DDJJOutDate) "
                                   "VALUES (?,?,?,?,100,?,?,?,?)"),
                    {cp01Id, operacion, desde, hasta, numForm, fechaDDJJ,
                     numForm.isNull() ? QVariant() : QVariant(QDate(2003, 4, 2)), periodoOut});
}

QStringList NumerosDeAgente(SqliteCrudo& crudo, qlonglong cmdId)
{
    const auto filas = crudo.Filas(QStringLiteral("SELECT IFNULL(CMD_NumAgenteRetencion, ''), "
                                                  "IFNULL(CMD_NumAgentePercepcion, '') FROM CMD WHERE CMD_ID = %1")
                                       .arg(cmdId));
    // IFNULL turns a missing number into "". An empty list means there is no CMD row with that key
    // at all.
    if (filas.empty()) return {};
    return {filas.front()[0].toString(), filas.front()[1].toString()};
}

} // namespace SemillaDeclaracion
