/*
 * Moves dates off weekends and derives a period's due date.
 */
#include "shell/Vencimientos.h"

namespace Vencimientos {

QDate SinFinDeSemana(const QDate& dia)
{
    if (!dia.isValid()) return dia;
    if (dia.dayOfWeek() == Qt::Saturday) return dia.addDays(2);
    if (dia.dayOfWeek() == Qt::Sunday) return dia.addDays(1);
    return dia;
}

QDate DelPeriodo(int mes, int anio)
{
    // Day 15 exists in every month, so only a bad month or year fails here.
    const QDate quince(anio, mes, 15);
    if (!quince.isValid()) return QDate();
    return SinFinDeSemana(quince.addMonths(1));
}

} // namespace Vencimientos
