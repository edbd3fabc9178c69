#pragma once
// The amount fields of a window tried as a person enters amounts: typed key
// by key and pasted (Ctrl+V), then left by Tab, under the program's regional
// profile. Each field of a module's table is given its capacity and the way
// it refuses a figure past it (README, "Amount capacity"); every field gets
// the same cases: a calculator's figure rounded to the cent, typed and
// pasted; the largest figure it takes; one whole digit more; the exponent
// forms no field takes, pasted, which leave the field as it was; copied
// figures with blanks or a line break around them, taken as typed, and with
// what would make them another figure, refused whole; in a cell, a text that
// is no figure typed ("1.2", "1234.5") is refused where it is typed, saying why, beside
// the usual forms that go in; and Delete as X sends it.
#include <QString>

class Grilla;
class QLineEdit;

namespace Dlg {
class Guion;
}

namespace CamposImporte {

enum class Pasado {
    SinTecla, // the box takes no further key
    Vaciado, // the box or cell is emptied, as a text that is no number
    Mensaje, // refused with `mensaje`; the typing stays for the user to mend
    // A cell without a key filter: refused with `mensaje` as it is left, and
    // stays in editing; a text that is no figure there too, with the grid's
    // own words.
    EnEdicion,
};

struct Campo {
    QString nombre;
    int enteros; // the largest figure it takes has this many whole digits
    Pasado pasado;
    QString mensaje = {}; // Pasado::Mensaje
    QLineEdit* caja = nullptr; // a box, or
    Grilla* grilla = nullptr; // a grid's cell
    int fila = 0, col = 0;
};

// The largest amount of `enteros` whole digits, as the fields show it ("999.999,99").
QString Mayor(int enteros);

// What the field shows (a cell being edited: its editor's text).
QString Mostrado(const Campo& c);
// Typed over what the field holds, then Tab.
void Teclear(const Campo& c, const QString& texto);
// Pasted over what the field holds (a cell not in editing opens on it);
// returns what the field shows before it is left, then Tab.
QString Pegar(const Campo& c, const QString& texto);

// Runs the cases on one field; each failure names it. `guion` answers the
// boxes the field shows.
void Probar(const Campo& c, Dlg::Guion& guion);

} // namespace CamposImporte
