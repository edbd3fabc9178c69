#pragma once
// The two sheets of the registration form, drawn by the program over the A4
// page: section frames, field boxes with their captions, the tables of
// responsables and activities, the sworn declaration and the footer. One
// table of elements serves the drawing and the tests: every value of the
// page tables (PaginasCP01) falls inside the box that names its item.
#include "shell/HojaFormulario.h"

#include <QString>
#include <QVector>

class VSPrinter;

namespace HojasCP01 {

// The sheet's elements are the shared ones of the forms handed in.
using Elemento = HojaFormulario::Elemento;

// The elements of sheet 1 (page 1 and the store-opening page) or sheet 2.
const QVector<Elemento>& Hoja(int numero);
// The box that holds an item's value, or nullptr.
const Elemento* CajaDe(int hoja, const QString& item);

// Draws the sheet on the current page: the shared heading lines and emblem,
// then every element. Leaves the font as it found it.
void Dibujar(VSPrinter& vp, int numero);

} // namespace HojasCP01
