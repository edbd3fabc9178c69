#pragma once
// The room a box needs to show a text whole. This platform's fonts are wider
// than the ones the windows were drawn for: a box sized by a number of
// characters cuts a legal form or a VAT condition. A box given its longest
// text asks that room of its window; where the screen cannot give it (the
// window's minimum widths shrink to fit, Utilidades::AjustarFormulario), its
// font becomes as small as the room allows, never below four fifths of it.
#include <QString>
#include <QStringList>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QWidget;
struct ColumnaGrilla;

// The width the box (a line box or a combo box) needs to show `texto` whole
// in its current font, frame and margins included.
int AnchoParaMostrar(const QWidget* caja, const QString& texto);

// The combo box asks the room of its longest item, again whenever its items change.
void AnchoParaElMasLargo(QComboBox* combo);
// The line box asks the room of the longest of `textos` (the texts the program
// may put into it, or a sample of what may be typed).
void AnchoParaElMasLargo(QLineEdit* caja, const QStringList& textos);

// ---- Figures -------------------------------------------------------------------
// A stored figure is shown whole: a box cut at its end shows "12.345.678,9"
// for 12.345.678,90, a figure that reads as another. Each amount box asks the
// room of the widest figure its field may hold.

// The widest text of a figure of `enteros` whole digits and `decimales`
// decimals, grouped as the boxes show it ("-999.999.999.999,99" for 12 and 2
// with `signo`), one text for each digit: the widest digit is the font's.
QStringList CifrasMasAnchas(int enteros, int decimales = 2, bool signo = false);
// The box (an amount or a number) asks the room of those texts.
void AnchoParaCifra(QLineEdit* caja, int enteros, int decimales = 2, bool signo = false);

// ---- Grids ---------------------------------------------------------------------
// A grid's column is as wide as its longest text needs: its caption (on one
// line, or, where the header wraps words, its longest word), the texts the
// window names as its longest (ColumnaGrilla::Muestras: an amount at its
// capacity, a full date) and its footer; never narrower than the Width the
// window gave it. An elastic column (a name, a description) takes the room
// the others leave within the grid's frame. Where the columns together ask
// more room than the frame has, the grid's font gets as small as that room
// needs, never below four fifths of it; past that the grid scrolls, at its
// own size.

// The width a column needs to show `texto` whole in a cell, in the grid's font.
int AnchoParaCelda(const QTableView* grilla, const QString& texto);
// The width the header section of column `col` needs to show its caption whole.
int AnchoParaTitulo(const QTableView* grilla, int col);
// Makes the grid size its columns from their content, from now on: at every
// AnchosDeColumnas and whenever the grid's frame changes size.
void ColumnasPorContenido(QTableView* grilla, std::function<int()> columnas,
                          std::function<const ColumnaGrilla&(int)> columna);
// Sizes the columns again (after their captions, texts or widths changed).
void AnchosDeColumnas(QTableView* grilla);

// ---- Captions ------------------------------------------------------------------
// A caption that shows a value (a taxpayer's name in a banner) is never cut:
// where its room is too small its font gets smaller, never below four fifths,
// and past that it breaks between words onto more lines. Call again after
// changing its text.
void EtiquetaEntera(QLabel* etiqueta);
