/*
 * Writes rows straight into the index, withholding and payment tables for the payment tests. Each
 * helper is self-contained. Pago returns the new payment's key so a test can find the row again.
 */
#include "helper_pagos.h"

#include "helper_agentes.h"
#include "platform/AccesoDatos.h"

void PonerIndice(AccesoDatos& datos, const QDate& dia, double indice, bool vacio)
{
    // Deleting first keeps a single index row per day, even when a test sets the same day twice.
    datos.Ejecutar(QStringLiteral("DELETE FROM Indices WHERE Fecha = ?"), QStringLiteral("OK"), {dia});
    datos.Ejecutar(QStringLiteral("INSERT INTO Indices (Fecha, Indice) VALUES (?, ?)"), QStringLiteral("OK"),
                   {dia, vacio ? QVariant() : QVariant(indice)});
}

void Retener(AccesoDatos& datos, qlonglong cp01, const QDate& fecha, double importe)
{
    Retencion r;
    r.fecha = fecha;
    r.importe = importe;
    NuevaRetencion(datos, cp01, r);
}

qlonglong Pago(AccesoDatos& datos, qlonglong cp01, const QDate& desde, double depositado, const QString& operacion,
               const QVariant& fechaDDJJ, const QString& periodoTarde, const QDate& fechaPago)
{
    // Every date is taken from the first of the month of `desde`. For desde 20/11/2004 the row
    // gets 01/11 to 30/11, due on 15/12/2004, and is paid on 10/12/2004 unless `fechaPago` is
    // valid.
    const QDate d(desde.year(), desde.month(), 1);
    // Only the deposit, the declaration date and the late period vary. The other amounts are
    // stored as 0, and the form number is always '0000001'.
    datos.Ejecutar(QStringLiteral("INSERT INTO Form_ARP (CP01_ID, Arp_Operacion, Arp_Desde, Arp_Hasta, "
                                  "Arp_FechaVto, Arp_FechaPago, Arp_Importe, Arp_SumTotDepositado, Arp_Intereses, "
                                  "Arp_Saldo, Arp_Capital_Amortizado, Arp_Importe_Depositado, Arp_NumFormulario, "
                                  "Arp_FechaDDJJ, Arp_Periodo_DDJJOutDate) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, ?, '0000001', ?, ?)"),
                   QStringLiteral("OK"),
                   {cp01, operacion, d, d.addMonths(1).addDays(-1), d.addMonths(1).addDays(14),
                    fechaPago.isValid() ? fechaPago : d.addMonths(1).addDays(9), depositado, fechaDDJJ,
                    periodoTarde.isEmpty() ? QVariant() : QVariant(periodoTarde)});
    return datos.UltimaClave();
}
