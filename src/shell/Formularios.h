#pragma once
// What every printed form shares: the form number drawn for each print, the
// authority's heading lines and the emblem drawn at the head of each page, and
// the sample texts that stand where the authority would print its own data.
// The heading lines and the emblem are this program's own neutral ones: no real
// body is named and no official artwork is copied.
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

// The three heading lines printed at the top of every form, the first the
// largest (sample texts of this program, marked so in the README).
QStringList LineasEncabezado();
// The collection account printed on the payment slips (a sample text), and
// its number alone, which the slips print after their own caption.
QString CuentaRecaudadora();
QString NumeroCuentaRecaudadora();

// Draws the program's emblem in the square (left, top, side), twips.
void DibujarEmblema(VSPrinter& vp, double izquierda, double arriba, double lado);
// Draws the emblem inside the box (twips): the largest square it holds, centred;
// nothing of it (pen included) leaves the box.
void DibujarEmblema(VSPrinter& vp, const QRectF& caja);

// The heading block of every form, placed by this one routine: the emblem in
// its own box and the three heading lines stacked from the top of theirs
// (twips), in Arial `tamano` points (the first line one point larger and
// bold), made smaller when the box is too narrow or too low, so that nothing
// leaves either box. `centradas` centres each line in its box. Returns the y
// below the lowest line, twips.
double DibujarCabecera(VSPrinter& vp, const QRectF& emblema, const QRectF& lineas, double tamano = 8,
                       bool centradas = false);

// The heading block at (left, top), twips: the emblem in a square of 1.08 cm
// and the lines beside it. Returns the y below the block, twips.
double DibujarEncabezado(VSPrinter& vp, double izquierda, double arriba, double tamano = 8);

} // namespace Formularios
