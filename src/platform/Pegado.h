#pragma once
// The way a paste comes into a window's box, read whole in one place.
//
// Ctrl+V and Shift+Insert (also in a combo box's own box and in a grid's cell
// editor), the context menu's "Paste", the middle button and a drop all end
// in Pegar: the text goes in as if it were typed, in one pass. Each character
// goes through the same key filters as a typed one, in the same order: the
// window's (Form_KeyPress, then Control_KeyPress, given by the window as
// `Filtros`), then, in a grid's cell editor, the grid's own (KeyDown and
// KeyPress, Grilla::TeclaPegada). The filters read the text as typing would
// leave it so far, not the box: the shared filters the text as it would
// stand (TecleoEnBloque), a grid's Text() what its editor would show as the
// key is typed (the first key still sees the text it replaces). Once the
// text fills the box's typing width the rest is cut, as typing past it takes
// no key; an amount box (EsCajaImporte) refuses the whole paste instead, as
// a cut amount is another amount. The box then takes the result in one change: laid out once, one
// undo step, asked of its validator.
//
// Blanks, tabs and line breaks around a text without a blank of its own (a
// figure, a date, a code: " 2000 ", "1234,50 ", "2000\n", "\t2000", as a
// spreadsheet or a PDF copies it) are no part of it, and neither is a copied
// line's final line break. A figure grouped in threes ("1.234,56", "1.234")
// goes in as its keys would put it, or else without its grouping. In an
// amount box or cell (EsCajaImporte) the grouping symbol is read as the
// profile reads it, never typed as the decimal symbol a box's keypad point
// gives ("1.234" is never 1,234): a figure grouped otherwise ("1.2", "2.5")
// is refused whole, as every amount field refuses that text.
//
// A character a filter swallows:
// - in a line box or a combo box's own box, within the width, refuses the
//   whole paste (the box keeps its text and selection);
// - in a grid's cell editor, is dropped from the paste, as typing it would
//   put nothing in, and the rest goes in; in an amount's cell
//   (ColumnaGrilla::Importe) it refuses the whole paste, with its beep, as
//   what is left would be another amount ("1,5E+06" is not 1,506, "-1000"
//   not 1000); where the grid swallows every key (a line without an
//   activity) nothing goes in.
// A control character or DEL inside the text (a tab between copied cells,
// a line break between lines) refuses the whole paste everywhere.
#include <functional>

class QEvent;
class QLineEdit;
class QString;
class QWidget;

namespace Pegado {

// A box whose paste the window takes over: editable, enabled, without an
// input mask (a masked box places pasted characters by its mask itself).
QLineEdit* CajaPegable(QWidget* w);

// The window's key filters for one character typed in the box: the key is
// changed in place, 0 swallows it.
using Filtros = std::function<void(int& tecla)>;

// Puts `texto` into `caja` as typed (see above). True when the text went in.
bool Pegar(QLineEdit* caja, const QString& texto, const Filtros& filtros);

// The paste ways that come as an event of the box: its context menu (whose
// "Paste" entry pastes through `pegar`), a middle-button release (the
// selection's text at the pointer) and a drop (at the drop point, as a copy).
// True when the event was taken.
bool DesdeEvento(QLineEdit* caja, QEvent* ev, const std::function<void(QLineEdit*, const QString&)>& pegar);

} // namespace Pegado
