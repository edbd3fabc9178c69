#pragma once
// "FORMULARIO NCARP": the monthly declaration of credit notes on withholdings
// and collections, one A4 page drawn by this program (frames, stripes, our
// own emblem) from one table of texts and positions that serves both the
// drawing and the tests. Nothing is read from the database.
#include <QString>
#include <vector>

class VSPrinter;

namespace FormularioNCARP {

constexpr int kLineas = 31;

// One credit note as the list holds it (texts as read, amounts as numbers or "").
struct Linea {
    QString ddjjFecha, ddjjNum, base, fecha, importe, importeNC;
};
struct Datos {
    QString numero; // the seven-digit number drawn for this print
    QString agente, fecha, numRetencion, numPercepcion, cuit, ingBrutos;
    std::vector<Linea> lineas; // at most kLineas are printed
};

struct Texto {
    double x, y, tamano; // cm from the page's top left (y: top of the text), points
    QString texto;
    bool negrita = true;
    double ancho = 0; // > 0: right-aligned in this many cm (AlineaString mode 2)
    // A value: the cm it must end before (the next caption, rule or frame);
    // wider values, and right-aligned ones wider than `ancho`, are drawn
    // smaller, down to 6 points. 0: no limit.
    double hasta = 0;
};

// The form's own texts, Times New Roman, in printing order: the five heading
// lines first (the three sample lines, "TESCA", "PROVINCIA DEL VALDORA").
std::vector<Texto> TextosFijos();
// The values: header, one group per line (top down), and the total last.
std::vector<Texto> Valores(const Datos& d);
// An amount as printed: two decimals, grouped; "0,00" for no number.
QString Importe(const QString& texto);
// The sum of the printed lines' numeric credits, as printed.
QString Total(const Datos& d);

// Draws the page into the preview control's started document.
void Imprimir_DDJJ(VSPrinter& vp, const Datos& d);

} // namespace FormularioNCARP
