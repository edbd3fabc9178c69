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
// typed into a window is read here too (LeerTecleado), within its field's
// capacity.
#include "platform/Dinero.h"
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

// An amount typed (or pasted) into a window's box or cell, read from its text
// alone, never through a double: blanks around it, a leading "-" where the
// field takes a sign, whole digits (leading zeros dropped; grouped, in
// threes from the first group of one to three, "1.234.567", the grouping
// symbols dropped), at most one decimal symbol and the digits after it
// (",5" is 0,5 and "5," is 5, as the fields have always read them). The
// decimals are rounded to the field's by the money rule on the digits
// themselves (Dinero::RedondearCifras), so a calculator's 1763668,285714285
// is 1.763.668,29. A figure whose whole digits, once rounded, pass the field's
// capacity is refused at any length (99999999999 and four hundred nines
// alike), never read as some other amount; capacity is at most what the
// program holds exactly (Dinero::kEnterosExactos at two decimals). Anything
// else is no number: a second decimal symbol, an exponent ("1e5"), a currency
// symbol, brackets, "+", a trailing sign, a grouping that is not in threes
// ("1.2", "12.34,5": which figure was meant cannot be told).
struct Tecleado {
    enum Estado { NoNumero, Excede, Bien };
    Estado estado = NoNumero;
    qint64 unidades = 0; // the amount in units of its last decimal: cents at two
    int decimales = 2;
    bool Ok() const { return estado == Bien; }
    // The amount written as the fields show it, made from `unidades`: "-" for
    // a negative, the whole digits grouped (at least "0"), the decimal symbol
    // and every decimal ("1.763.668,29").
    QString Texto(const Regional::Perfil& perfil = Regional::Actual()) const;
    // The double nearest to the amount, for what computes with it.
    double Valor() const;
};
// A field's own rule: every field names how many whole digits it takes (what
// its box and its printed box carry); there is no default, so no field reads
// another's capacity by leaving it out.
struct ReglaTecleo {
    ReglaTecleo(int enteros_, int decimales_ = 2, bool negativo_ = true)
        : enteros(enteros_), decimales(decimales_), negativo(negativo_)
    {}
    int enteros; // most whole digits the field takes
    int decimales;
    bool negativo; // a leading "-" is taken
};
Tecleado LeerTecleado(QStringView texto, const ReglaTecleo& regla,
                      const Regional::Perfil& perfil = Regional::Actual());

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
