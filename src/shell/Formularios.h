#pragma once
// What every printed form shares: the form number drawn for each print, the
// emblem drawn at the head of each page, and the sample texts that stand where
// the authority would print its own data (the heading lines, the collection
// account). The heading lines and the emblem are this program's own neutral
// ones: no real body is named and no official artwork is copied.
#include <QRectF>
#include <QString>
#include <QStringList>

class VSPrinter;

namespace Formularios {

// The form-number rule of every printing window: the whole part of
// r * multiplicador + 1, r = Entorno::Rnd() in [0, 1), written with the mask
// (a picture of zeros, VB::Format). The table of the printing windows:
//   monthly and annual return     999999999,  "000000000"
//   registration and IB08 slip    9999999999, "000000000"
//   instalment slip, withholding certificate, credit notes, agents' return
//                                 9999999,    "0000000"
QString NumeroFormulario(double multiplicador, const QString& mascara);

// The three heading lines printed at the top of every form (sample texts of
// this program, marked so in the README). Each form prints them from its own
// table of fixed texts, at its own font, size and places.
QStringList LineasEncabezado();
// The authority's collection account number, printed after the payment slips'
// "NOTA DE CREDITO PARA LA CUENTA N°" (a sample text).
QString CuentaRecaudadora();

// Draws the program's emblem in the square (left, top, side), twips.
void DibujarEmblema(VSPrinter& vp, double izquierda, double arriba, double lado);
// Draws the emblem inside the box (twips): the largest square it holds, centred;
// nothing of it (pen included) leaves the box.
void DibujarEmblema(VSPrinter& vp, const QRectF& caja);

// The lines, each padded with leading blanks of its font so that, printed
// from one x, each is centred on the widest (the forms whose heading lines
// start at one place and are centred by blanks).
QStringList CentradasConBlancos(const QStringList& lineas, const QString& fuente, double tamano, bool negrita);
// The top of a text, twips, whose baseline a form fixes at `base` (twips):
// the preview places a text by its top, one ascent of its font above the
// baseline.
double ArribaDeBase(double base, const QString& fuente, double tamano, bool negrita);

} // namespace Formularios
