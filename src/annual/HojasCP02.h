#pragma once
// The two sheets of the annual return CP02, drawn by the program over the A4
// page: the heading block, the rubrics with their ruled lines and column
// heads, the box of the stamp ("Mancha") and the footer. One table of
// elements serves the drawing and the tests: every value of the page tables
// (PaginasCP02) falls inside the box that names its item.
#include "annual/PaginasCP02.h"
#include "shell/HojaFormulario.h"

#include <QVector>
#include <functional>

class VSPrinter;

namespace HojasCP02 {

// The elements of sheet 1 or 2.
const QVector<HojaFormulario::Elemento>& Hoja(int numero);

// How wide a text prints, cm: Arial at `tamano` points, bold or not.
using Medida = std::function<double(const QString& texto, double tamano, bool negrita)>;
// The measure of the print document itself (it leaves its font changed).
Medida MedidaDe(VSPrinter& vp);

// The elements of sheet `numero` with the boxes of the monthly totals' row
// (sheet 1) fitted to the totals that page `p` prints. Each total is
// right-aligned where the page ends it and takes the room to its left up to
// 1 mm past the total before it; when that room is too narrow, the total
// before it moves left (at most kCorrimientoTotales) as far as its own
// neighbour allows. Only totals that not even so find their width get a box
// narrower than they are, and print smaller. Empty totals leave their room to
// their neighbours.
QVector<HojaFormulario::Elemento> HojaPara(int numero, const PaginasCP02::Pagina& p, const Medida& medida);
// How far left of its place a total may be moved, cm.
constexpr double kCorrimientoTotales = 0.6;

// Draws `Pic_Cp02Hoja1` / `Pic_Cp02Hoja2` on the current page.
void Dibujar(VSPrinter& vp, int numero);

} // namespace HojasCP02
