#pragma once
// The two sheets of the registration form, drawn by the program over the A4
// page: section frames, field boxes with their captions, the tables of
// responsables and activities, the sworn declaration and the footer. One
// table of elements serves the drawing and the tests: every value of the
// page tables (PaginasCP01) falls inside the box that names its item.
#include <QString>
#include <QVector>

class VSPrinter;

namespace HojasCP01 {

struct Elemento {
    enum Tipo {
        Marco, // a section frame, rounded corners
        Caja, // a field box; its caption at its left; `item` names the value inside
        Linea, // a rule from (x1, y1) to (x2, y2)
        Texto, // a text at (x1, y1): titles, column headers, the declaration
    };
    Tipo tipo = Texto;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // cm
    QString texto; // caption of a box, or the text
    QString item; // Caja: the item printed inside ("B3", "E2/4", "H1/3.10")
    double tamano = 6; // points, of the caption or text
    bool negrita = false;
    double yTexto = 0; // cm: top of the caption of a box (on its value's baseline)
    // How a box is drawn: a rectangle; a line under its value's baseline with a
    // tick at its left (rows closer than a line of text); or no outline (the
    // responsables' cells, ruled by their columns).
    enum Trazo { Recuadro, Renglon, SinTrazo };
    Trazo trazo = Recuadro;
};

// The elements of sheet 1 (page 1 and the store-opening page) or sheet 2.
const QVector<Elemento>& Hoja(int numero);
// The box that holds an item's value, or nullptr.
const Elemento* CajaDe(int hoja, const QString& item);

// Draws the sheet on the current page: the shared heading lines and emblem,
// then every element. Leaves the font as it found it.
void Dibujar(VSPrinter& vp, int numero);

} // namespace HojasCP01
