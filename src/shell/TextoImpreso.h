#pragma once
// Placing texts on printed forms: at millimetre positions right-aligned to a
// mask (alinear), fitted into a box given in centimetres (AlineaString), and
// the zero-padded digit fields of the submission records (rellenar). All
// measure in the preview control's current font.
#include <QString>
#include <QVariant>
#include <optional>

class VSPrinter;

// Prints `texto` at (x + origenX, y + origenY) millimetres from the sheet's
// top-left corner, in `tamano` points and `negrita`, moved left so that it ends
// where `mascara` (default: the text itself) would end. The size and weight
// stay set afterwards; the font name is the caller's. A null text or mask
// prints nothing and returns false. The monthly return's origin is (12, 6);
// the instalment slip's copy uses (5, 1).
bool alinear(VSPrinter& vp, double x, double y, const QVariant& texto, double tamano = 10, bool negrita = false,
             const std::optional<QVariant>& mascara = std::nullopt, double origenX = 12, double origenY = 6);

// Replaces `valor` by its digits "0".."9", left-padded with "0" to `ancho`.
// False, and `valor` unchanged, when it is null, longer than 254 characters,
// has more digits than `ancho` or would need more than 255 zeros.
bool rellenar(QVariant& valor, int ancho);
bool rellenar(QString& valor, int ancho);

// Fits `texto` into a box `ancho` centimetres wide that starts at the current
// print position: a text too wide loses characters from its end and the result
// gets "..." (the position stays); a text that fits is returned whole and, in
// mode 1, the position moves right by half the text's width, in mode 2 so that
// the text ends at the box's right edge. On return `texto` holds the shortened
// text and `ancho` the width in twips.
QString AlineaString(VSPrinter& vp, QString& texto, double& ancho, int modo);
// The same on copies, for callers that keep their values.
QString AlineaStringCopia(VSPrinter& vp, QString texto, double anchoCm, int modo);

// The smallest size a value is drawn in when its box cannot hold it at the
// form's size: still legible on any printer.
constexpr double kTamanoMinimo = 6;

// The size, from `tamano` down to kTamanoMinimo in quarter points, at which
// `texto` is no wider than `ancho` twips in the current font (name and
// weight); 0 when not even the smallest size holds it. The font size is left
// at the size found (at `tamano` when none).
double TamanoQueCabe(VSPrinter& vp, const QString& texto, double ancho, double tamano);

// Whether PonerAjustado prints `texto` whole (smaller if it must, not cut)
// within `ancho` twips from `tamano` points in `modo`. The font size is left
// as TamanoQueCabe leaves it.
bool CabeAjustado(VSPrinter& vp, const QString& texto, double ancho, double tamano, int modo = 0);

// Prints `texto` at the current position in `tamano` points, never wider than
// `ancho` twips: smaller down to kTamanoMinimo when it must, aligned as
// AlineaString aligns (mode 1: moved right by half its width; mode 2: ending
// at `ancho`); only a text that not even the smallest size holds loses its end
// to "...". A smaller text keeps the baseline of the page's size, and the
// print line stays where it was. Returns the size used.
double PonerAjustado(VSPrinter& vp, const QString& texto, double ancho, double tamano, int modo = 0);

// Prints `texto` from the current position within `ancho` twips, in
// `tamano` points: on one line when it holds it, else on two, the second
// from (x2, y2) twips within `ancho2`, broken between words with as many on
// the first as it holds. Smaller (both lines in one size) only when two lines
// at the larger size cannot hold it; below kTamanoMinimo the second line
// loses its end to "...". Returns the size used. For the amounts in words.
double PonerEnDosLineas(VSPrinter& vp, const QString& texto, double ancho, double x2, double y2, double ancho2,
                        double tamano);
