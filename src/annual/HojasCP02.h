#pragma once
// The two sheets of the annual return CP02, drawn by the program over the A4
// page: the heading block, the rubrics with their ruled lines and column
// heads, the box of the stamp ("Mancha") and the footer. One table of
// elements serves the drawing and the tests: every value of the page tables
// (PaginasCP02) falls inside the box that names its item.
#include "shell/HojaFormulario.h"

#include <QVector>

class VSPrinter;

namespace HojasCP02 {

// The elements of sheet 1 or 2.
const QVector<HojaFormulario::Elemento>& Hoja(int numero);

// Draws `Pic_Cp02Hoja1` / `Pic_Cp02Hoja2` on the current page.
void Dibujar(VSPrinter& vp, int numero);

} // namespace HojasCP02
