#pragma once
// A box whose whole text is selected each time the focus comes into it, so
// that what the user types replaces the value instead of going beside it: a
// rate of "0,0000" refuses every further digit, and a 5 typed after an
// amount multiplies it. Qt selects on Tab and on an access key only; here the
// box is selected also when it is entered by a click (the click that brings
// the focus in does not put the caret down, nor does a small drag while the
// button is held select part of it), when the focus comes back to it with its
// window (after a message box) and when code puts it there. A click into the
// box once it has the focus puts the caret where it is aimed, as usual.
class QLineEdit;

enum class EntradaPorClic {
    Selecciona, // a click that brings the focus in selects the whole text as well
    DejaElCursor, // a click puts the caret where it is aimed; every other entry selects
};

// Marks `caja` for the rest of its life; marking it again changes nothing.
void SeleccionarAlEntrar(QLineEdit* caja, EntradaPorClic clic = EntradaPorClic::Selecciona);

// Whether `caja` is so marked: its value is one proposed to be typed over (a
// month, a year, a rate, an amount), not a stored name or record, which the
// user adds to or corrects where the caret is.
bool SeSeleccionaAlEntrar(const QLineEdit* caja);
