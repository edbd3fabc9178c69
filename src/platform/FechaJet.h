#pragma once
// Dates as the database keeps them: a day number counted from 30 December
// 1899, with the time of day as its fraction. Dates travel in three forms
// (day numbers, #m/d/yyyy# literals and quoted regional texts dd/mm/yyyy);
// these helpers turn each into the day number and back.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace FechaJet {

double Numero(const QDate& fecha);
double Numero(const QDateTime& momento);
QDate Fecha(double numero); // the day, time of day dropped
QDateTime Momento(double numero);
bool TieneHora(double numero);

// "15/04/2003", "1/4/2003", "15/04/2003 10:30[:15]", and "2003-04-15" (ISO).
std::optional<double> DeTextoRegional(const QString& texto);
// The inside of a #...# literal: "4/15/2003", "04/15/2003 10:30", "2003-04-15".
std::optional<double> DeLiteralJet(const QString& texto);

// "dd/MM/yyyy", with " hh:mm:ss" when the number carries a time of day.
QString TextoRegional(double numero);

} // namespace FechaJet
