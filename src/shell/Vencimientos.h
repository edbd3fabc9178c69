#pragma once
// The due-date rule every filing shares: a due day that falls on a weekend
// moves to the Monday after it (holidays are not known to the program).
#include <QDate>

namespace Vencimientos {

// Saturday gives the Monday two days later, Sunday the Monday after it; any
// other day, and an invalid date, come back as they are.
QDate SinFinDeSemana(const QDate& dia);

// The monthly due date of a period: the 15th of the month after `mes`/`anio`,
// moved off a weekend. Invalid for a month that does not exist.
QDate DelPeriodo(int mes, int anio);

} // namespace Vencimientos
