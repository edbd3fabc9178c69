#pragma once
// The typing width of a box: the most characters a user may type, paste or
// drop into it, held by the box itself, whichever window has the activation
// (the window's key filters see no key while none does). Unlike Qt's maximum
// length it never cuts a text the program sets: an amount typed as
// "23456789,12" is written back as "23.456.789,12", longer than the digits
// its field allows, and a stored text is shown whole. Such a longer text can
// be shortened by the user, not lengthened.
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

// Sets the width (0 = no limit); the box's own maximum length is lifted.
void FijarAnchoTecleo(QLineEdit* caja, int ancho);
int AnchoTecleo(const QWidget* control); // 0 = no limit
// An amount box: cutting an amount changes its value (1234567890123,45 is
// not 1234567890123), so a paste longer than its width is refused whole,
// where a name's paste keeps its start. The program's amount fields are
// known by their kind ("Numero" as the family of their name or as their
// "Tag"); MarcarImporte marks one named otherwise.
void MarcarImporte(QWidget* caja);
bool EsCajaImporte(const QWidget* control);
// An amount box that takes no further key past its whole digits (README,
// "Amount capacity"), whatever its typing width lets in: the amount key
// filters swallow a digit that would put its figure past them, so a paste
// that would is refused whole. Marks it an amount box too.
void FijarEnterosImporte(QWidget* caja, int enteros);
int EnterosImporte(const QWidget* control); // 0: none of its own
// A combo box's own box takes the length kept in its "Tag" (0 or no number: no limit).
void FijarAnchoCombo(QComboBox* combo);
