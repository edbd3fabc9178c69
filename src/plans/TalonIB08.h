#pragma once
// The IB08 one-off payment slip: one A4 page with three stubs (the bank's, the
// authority's, the taxpayer's). The page's artwork is drawn by the program from
// the template table below (frames, labels, heading, emblem, cut lines), then
// the values are printed over it at exact twip positions. One table serves the
// drawing and the tests.
#include <QString>
#include <vector>

class VSPrinter;

namespace Planes {

// One frame of the template, centimetres of the first stub.
struct MarcoIB08 {
    double izq, arriba, der, abajo;
    bool gris;
};
// One label of the template, Times New Roman bold: x of its start, y of its
// baseline (first stub).
struct RotuloIB08 {
    QString texto;
    double x, base, tamano;
    qint64 color = 0; // OLE colour
};
const std::vector<MarcoIB08>& MarcosIB08();
// Every label of a stub but its title, in drawing order: the five heading
// lines first (the three sample lines, "TESCA", "PROVINCIA DEL VALDORA",
// each padded with blanks to centre it), then the frames' labels. The
// collection account number is a value drawn after "NOTA DE CREDITO PARA LA
// CUENTA N° ".
const std::vector<RotuloIB08>& RotulosIB08();
// The emblem's place: left, top, width, height (cm, first stub).
constexpr double kEmblemaIB08[4] = {7.24, 1.62, 1.89, 1.77};
// The stub's title, 7 pt, reads upwards from y 6.69 cm on a baseline at x 19.81 cm.
constexpr double kTituloBaseX = 19.81, kTituloInicioY = 6.69, kTituloTamano = 7;
// Template stubs lie 9.70 cm apart; the values 9.69 cm.
constexpr double kSeparacionPlantillaCm = 9.70, kSeparacionValoresCm = 9.69;
QString TituloTalonIB08(int talon); // 0 bank, 1 authority, 2 taxpayer

// The IB08 window's texts at the moment of printing.
struct DatosTalonIB08 {
    QString ingresosBrutos, cuit, contribuyente, numeroFormulario;
    int concepto = 3;
    QString posicionFiscal, fechaPago, importe, actualizacion, interes, total;
    QString letras; // the total in words ("" when the total is no number)
    QString codigo; // the 56 characters of the bar code
};

// Draws the page into the document started on vp (ImprimirIB08).
void DibujarTalonIB08(VSPrinter& vp, const DatosTalonIB08& d);

// Twips of a length in centimetres, exact (10.92 cm -> 6190.866141732284).
constexpr double Cm(double cm) { return cm * 1440.0 / 2.54; }

} // namespace Planes
