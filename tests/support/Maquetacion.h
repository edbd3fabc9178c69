#pragma once
// Reading a printed page's layout back from the print document's own list of
// texts, rules and boxes: texts that overlap, texts crossed by a rule or a
// box's edge, texts off the sheet, texts cut with "...". Each finding is one
// readable line, so a test can print what it found on which page.
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

struct OperacionPagina;
struct PaginaImpresa;
class VSPrinter;

namespace Maquetacion {

// The part of a text where its glyphs are: its box without the line's
// leading above the capitals and below the descenders, nor the blanks that
// pad it, turned with the text.
QRectF Cuerpo(const OperacionPagina& texto);

// Every fault of the page's layout: two texts whose glyphs overlap (each
// glyph measured by its tight box, so that a descender over the gap between
// two accents of the next row is no fault); a rule
// or a box's edge whose ink (its pen's width about its line) meets or touches
// the ink of a glyph, each glyph measured by its tight box in the text's own
// font and size on the baseline it is drawn on (so a rule through capitals or
// descenders is caught, while blanks and a fill-in line of underscores
// crossed by a tick box are not glyphs to meet); a text off the sheet. Texts
// inside the area of a bar-code symbol are the symbol's; a text in a light
// tint (a watermark behind the values) is not checked.
QStringList Faltas(const PaginaImpresa& pagina);

// The texts of the page that end in "...".
QStringList Cortados(const PaginaImpresa& pagina);

// Every page of the document, each fault prefixed by "page n: ".
QStringList Faltas(const VSPrinter& vp);
QStringList Cortados(const VSPrinter& vp);

// Whether the glyphs of the text lie inside the rectangle (twips), with a
// tolerance of `holgura` twips.
bool Dentro(const OperacionPagina& texto, const QRectF& caja, double holgura = 1.0);

// A fixed caption of a form as the form gives it: its text, the top-left
// corner of its print position (twips; with `base`, y is its baseline), its
// size in points, weight and font.
struct Rotulo {
    QString texto;
    double x, y;
    double tamano;
    bool negrita;
    QString fuente = QStringLiteral("Arial");
    bool base = false;
};
// Each caption of the table that the page does not print exactly so (no text
// of its characters at its place within `holgura` twips, or another font,
// size or weight), one readable line each. A negative `holgura` checks the
// font alone, for a form that fixes no place for its captions.
QStringList RotulosDistintos(const PaginaImpresa& pagina, const QVector<Rotulo>& rotulos, double holgura = 1.0);

// A string of `n` wide capitals ("W"), the widest text a field can hold.
QString Ancho(int n);

// Letters whose glyphs reach a line's top and bottom: accented capitals and
// letters with descenders. Layout tests carry them in every row of values.
inline const QString kRelieve = QStringLiteral("ÁÉÍÓÚÑ gjpqy");
// `n` characters of a text field at capacity: accented capitals and letters
// with descenders in turn ("ÑgÁjÉpÍqÓyÚ"; in a field of fewer than 30 the
// highest and the deepest, "Ñg"), then wide capitals.
QString AnchoConRelieve(int n);

// Writes every page at 100 dpi into the folder ORMELA_CAPTURAS names, as
// <prefijo>_<page>.png, and the document as <prefijo>.pdf (for pdftoppm at
// any resolution), for looking at them; nothing when it is unset.
void Capturar(const VSPrinter& vp, const QString& prefijo);

} // namespace Maquetacion
