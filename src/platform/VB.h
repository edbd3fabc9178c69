#pragma once
// The value rules the windows were written against, in one place: numbers and
// dates as text under the regional profile (Regional.h), the classic Val, the
// Format pictures, the Like operator, capitals, and dates as day serials.
//
// Two-digit years follow the Windows window: 30 to 99 are 1930 to 1999,
// 00 to 29 are 2000 to 2029.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace VB {

// ---- Numbers -------------------------------------------------------------

// Whether the text reads as a number under the regional profile: blanks
// around it, a sign before or after it (or parentheses), the currency symbol,
// grouping symbols between digits, one decimal symbol, an exponent (E or D),
// or "&H"/"&O" followed by hexadecimal/octal digits. "" is not numeric.
bool IsNumeric(const QString& texto);
// The number the text reads as (as IsNumeric); 0 and *ok false when it does not.
double CDbl(const QString& texto, bool* ok = nullptr);

// The classic Val: blanks, tabs and line feeds are skipped anywhere; an
// optional sign, digits, "." as decimal point and an exponent are read up
// to the first other character; "&H"/"&O" read hexadecimal/octal. "12abc" is 12.
double Val(const QString& texto);

// Rounding to the even neighbour at halves, as CInt/CLng and Round do.
qint64 CLng(double valor);
double Round(double valor, int decimales = 0);

// ---- Dates ---------------------------------------------------------------

// A year written with one or two digits, in the window; others unchanged.
int AnioCompleto(int anio, int digitos);

// The date the text reads as under the regional profile (the order of day,
// month and year of the short date form; when that order gives no date the
// month and day are tried the other way round, as the original platform did).
// Day and month alone take the current year; month and year alone the 1st.
// Month names (Spanish, full or three letters) are read; a time part is
// ignored. Invalid QDate when the text is no date.
QDate CDate(const QString& texto);
bool IsDate(const QString& texto);

// Whole days counted from 30 December 1899, and back.
int SerialFecha(const QDate& fecha);
QDate FechaDeSerial(int serial);

// 1 Sunday .. 7 Saturday.
int Weekday(const QDate& fecha);
// Intervals "yyyy", "q", "m", "ww", "w" and "d" (also "y"); a month step
// keeps the day or falls back to the month's last day. Invalid date for an
// unknown interval.
QDate DateAdd(const QString& intervalo, int cantidad, const QDate& fecha);
// Boundaries crossed from the first date to the second ("d", "ww", "m", "q", "yyyy").
qint64 DateDiff(const QString& intervalo, const QDate& desde, const QDate& hasta);

// ---- Text ----------------------------------------------------------------

// Text of a value under the regional profile: numbers with the decimal symbol
// and no grouping (at most 15 significant digits), dates by the short date
// form (with the time when it is not midnight), booleans "True"/"False",
// null "" .
QString CStr(const QVariant& valor);
QString CStr(double valor);
QString CStr(const QDate& fecha);

// Format(value, picture) for the pictures the windows use: numbers ("0",
// "#", "." the decimal symbol, "," grouping, "%", literals in quotes or after
// "\", up to three sections split by ";"), dates ("d", "dd", "ddd", "dddd",
// "m", "mm", "mmm", "mmmm", "yy", "yyyy", "h", "hh", "n", "nn", "s", "ss",
// "/" the date separator, ":" ), and the named formats "General Number",
// "Currency", "Fixed", "Standard", "Percent", "Short Date", "Long Date",
// "Medium Date", "General Date", "Short Time", "Long Time". A text is taken
// as a number when it is numeric, as a date when the picture is a date picture
// and it reads as a date; otherwise it comes back as it is.
QString Format(const QVariant& valor, const QString& formato = QString());

// The Like operator: "*" any run, "?" any character, "#" a digit, "[list]"
// and "[!list]" with ranges "a-z". A pattern it cannot read matches nothing.
// Letters compare exactly unless sinMayusculas is set.
bool Like(const QString& texto, const QString& patron, bool sinMayusculas = false);

// Capitals and small letters for every letter, ñ and accented ones included;
// one character for one (no "SS" for "ß").
QString UCase(const QString& texto);
QString LCase(const QString& texto);

// Spanish names of months (1..12) and weekdays (1 Sunday .. 7 Saturday).
QString NombreMes(int mes, bool abreviado = false);
QString NombreDia(int dia, bool abreviado = false);

} // namespace VB
