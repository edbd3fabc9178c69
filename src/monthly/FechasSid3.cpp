/*
 * Proposes a monthly period's due and payment dates, tells which trámites carry index interest,
 * computes interest and total from a balance and two index values, and reads index values from
 * Indices. Calcular and the date functions touch no database; the two readers report failure
 * through Indice::Error or an invalid QDate.
 */
#include "monthly/FechasSid3.h"

#include "monthly/CalculoSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/FechaJet.h"
#include "platform/VB.h"
#include "shell/Vencimientos.h"

#include <algorithm>

namespace FechasSid3 {

QDate VencimientoPropuesto(int mes, int anio) { return Vencimientos::DelPeriodo(mes, anio); }

QDate PagoPropuesto(const QDate& vencimiento, const QDate& hoy)
{
    // DateDiff "m" counts month boundaries from the due date to today: due 15 Mar and today 20 Feb
    // gives -1, so 1 Mar; today 2 Mar gives 0, so today.
    if (VB::DateDiff(QStringLiteral("m"), vencimiento, hoy) <= -1)
        return QDate(vencimiento.year(), vencimiento.month(), 1);
    return hoy;
}

bool TramiteConIndice(int tramite)
{
    return tramite == 1 || tramite == 2 || tramite == 4 || tramite == 12 || tramite == 25;
}

Resultado Calcular(double saldo, double indiceVto, double indicePago, bool bloqueado, const QString& tipeado)
{
    Resultado r;
    if (bloqueado) {
        // Example: saldo 1000, indiceVto 100, indicePago 103.5 gives diff 3.5, interest 35 and
        // total 1035.
        const double diff = std::max(indicePago - indiceVto, 0.0);
        r.interes = CalculoSid3::Importe(saldo * diff / 100);
        r.total = CalculoSid3::Importe((diff / 100 + 1) * saldo);
    } else {
        r.total = CalculoSid3::Importe(saldo + CalculoSid3::Numero(tipeado));
    }
    return r;
}

Indice LeerIndice(AccesoDatos& datos, const QDate& dia)
{
    Indice i;
    Recordset rs;
    if (datos.AbrirConsulta(QStringLiteral("Select Indice from Indices Where Fecha = ?"), rs, {dia}) != 1) return i;
    if (rs.Eof()) {
        i.estado = Indice::Falta;
        return i;
    }
    i.estado = Indice::Hay;
    // A NULL index reads as 0 while estado stays Hay.
    i.valor = rs.Campo(QStringLiteral("Indice")).toDouble();
    return i;
}

QDate UltimoDiaIndice(AccesoDatos& datos)
{
    Recordset rs;
    // Only the first row of the descending order is used.
    if (datos.AbrirConsulta(QStringLiteral("Select Fecha from Indices Order by Fecha Desc "), rs) != 1 || rs.Eof())
        return QDate();
    const QVariant v = rs.Campo(QStringLiteral("Fecha"));
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

} // namespace FechasSid3
