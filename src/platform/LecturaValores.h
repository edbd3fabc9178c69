#pragma once
// Amounts and dates read from an outside file (the register imports), by the
// rules of the windows that take the same values: only the plain forms a user
// types (digits, the regional decimal symbol, grouping symbols in threes, a
// leading "-" where the register takes one; a short date with the regional
// separator), within the box's room and the program's years. Among those an
// amount reads exactly where the regional conversion (VB::CDbl) reads it, also
// with nothing before or after the decimal symbol (",5" is 0,5, "5," is 5).
// Anything else is refused with a reason the import lists, instead of being
// read as some other number or day ("2e3", "&H20", "(50)", "+5", "5-", "$5",
// "1.5" where "." groups, "1.5e400", "31/02/2003", "1/1/1850"). An amount
// typed into a window is read here too (ImporteTecleado), within its field's
// capacity.
#include "platform/Regional.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <optional>

namespace LecturaValores {

struct ReglaImporte {
    bool negativo = false; // a leading "-" is allowed
    int enteros = 12; // at most this many digits before the decimal symbol
    int decimales = 2; // at most this many after it; -1 takes any number
};

struct Importe {
    bool ok = false;
    double valor = 0; // the whole value written
    QString motivo; // why it was refused ("" when ok)
    // "-1234.5678": the digits as written, "." as the decimal point (no
    // allocation: an import reads millions of them).
    char normal[64] = {};
    int largo = 0;
    // The value cut (not rounded) to `decimales`, as the register stores it.
    double Cortado(int decimales) const;
};
Importe LeerImporte(QStringView texto, const ReglaImporte& regla, const Regional::Perfil& perfil = Regional::Actual());

// An amount typed into a window's box or cell, read as the regional conversion
// reads it (VB::CDbl: the form the field has always taken), and kept only while
// it fits the field: at most `enteros` whole digits once rounded to two
// decimals, and never past what the program holds exactly
// (Dinero::kEnterosExactos). nullopt for a text that is no number and for an
// amount past the field's capacity, which the field refuses as it refuses a
// text that is no number: never read as some other amount (99999999999999999
// is not 100.000.000.000.000.000,00, nor the 64-bit limit).
std::optional<double> ImporteTecleado(const QString& texto, int enteros);
// Whether a number's text is past `enteros` whole digits (a text that is no
// number is not): the over-large entry a field names in its message.
bool ExcedeCapacidad(const QString& texto, int enteros);

struct Fecha {
    bool ok = false;
    QDate dia;
    QString motivo;
};
// Day, month and year in the order of the profile's short date, split by its
// separator: one or two digits for day and month, four for the year (two take
// the century of the two-digit rule). Years 1900 to 2099 only; `hasta`, when
// valid, is the latest day the register takes.
Fecha LeerFecha(QStringView texto, const QDate& hasta = QDate(), const Regional::Perfil& perfil = Regional::Actual());

// A character that has no place in a text field of a file: the control
// characters (TAB, the field separator, aside), DEL, and the C1 range where the
// bytes Windows-1252 leaves undefined land.
bool CaracterDeControl(QChar c);
// The 1-based place of the first such character, 0 when none.
int PrimerControl(QStringView texto);

} // namespace LecturaValores
