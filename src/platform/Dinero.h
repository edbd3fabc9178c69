#pragma once
// The one money rounding rule of the program: two decimals, halves away from
// zero, worked on the decimal value (the 15 significant digits a double holds),
// so that 2,675 rounds to 2,68 as written rather than as its binary neighbour
// 2,67499999... would. Every computed amount, every shown and stored figure and
// every bar-code amount goes through here (or through VB::Format, whose digit
// rounding is the same rule), so a figure never differs by a cent between the
// screen, the database, the paper and the code.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <string>

namespace Dinero {

// The whole and fraction digits of |valor| rounded by the rule at `decimales`
// decimals ("1234", "57" for 1234.565 at 2); the whole part has no leading
// zeros ("" for 0). What every number picture and every amount is built from.
void Digitos(double valor, int decimales, QString& entero, QString& fraccion);

// The rule itself, on decimal digits: `entero` and `fraccion` (the magnitude's
// digits before and after the point) rounded half away from zero to
// `decimales` decimals in place ("2", "675" at 2 gives "2", "68"; "99", "995"
// gives "100", "00"). A typed amount is rounded here on its own digits, never
// through a double.
void RedondearCifras(std::string& entero, std::string& fraccion, int decimales);

// The digits a fixed-width field takes for |valor| at `decimales` decimals: the
// whole digits (at least one) then the decimals, no sign, no separators, as the
// picture "0.00" writes them ("1234565" for 12345.645 at 2). Plain bytes: a
// declaration file writes two per row of a hundred thousand.
std::string CifrasFijas(double valor, int decimales);

// What the program holds exactly: an amount of two decimals keeps every cent
// through a double, the database's REAL and the 15-digit rounding above while
// it has at most 13 whole digits (9.999.999.999.999,99). Beyond, its last
// digits are lost; a field takes at most this much, most take less (README,
// "Amount capacity").
constexpr int kEnterosExactos = 13;

// The amount in whole hundredths (1234.565 -> 123457, -0.005 -> -1); nullopt
// when it is past what the program holds exactly (or not a number), never a
// count capped to some other amount.
std::optional<qint64> Centesimos(double valor);
// Whether the amount, rounded to hundredths, has at most `enteros` whole digits.
bool Cabe(double valor, int enteros = kEnterosExactos);
// The amount rounded to two decimals (the double nearest to those digits). An
// amount past the exact capacity is its 15 significant digits, never capped.
double Redondear(double valor);

} // namespace Dinero
