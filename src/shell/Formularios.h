#pragma once
// What every printed form shares: the form number drawn for each print, the
// authority's heading lines and the emblem drawn at the head of each page, and
// the sample texts that stand where the authority would print its own data.
// The heading lines and the emblem are this program's own neutral ones: no real
// body is named and no official artwork is copied.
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
// The collection account printed on the payment slips (a sample text).
QString CuentaRecaudadora();

// Draws the program's emblem in the square (left, top, side), twips.
void DibujarEmblema(VSPrinter& vp, double izquierda, double arriba, double lado);

// Draws the emblem and the three heading lines beside it, from (left, top), in
// Arial `tamano` points (the first line one point larger and bold). Returns the
// y below the block, twips.
double DibujarEncabezado(VSPrinter& vp, double izquierda, double arriba, double tamano = 8);

} // namespace Formularios
