#pragma once
// The room a box needs to show a text whole. This platform's fonts are wider
// than the ones the windows were drawn for: a box sized by a number of
// characters cuts a legal form or a VAT condition. A box given its longest
// text asks that room of its window; where the screen cannot give it (the
// window's minimum widths shrink to fit, Utilidades::AjustarFormulario), its
// font becomes as small as the room allows, never below four fifths of it.
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

// The width the box (a line box or a combo box) needs to show `texto` whole
// in its current font, frame and margins included.
int AnchoParaMostrar(const QWidget* caja, const QString& texto);

// The combo box asks the room of its longest item, again whenever its items change.
void AnchoParaElMasLargo(QComboBox* combo);
// The line box asks the room of the longest of `textos` (the texts the program
// may put into it, or a sample of what may be typed).
void AnchoParaElMasLargo(QLineEdit* caja, const QStringList& textos);
