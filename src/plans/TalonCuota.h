#pragma once
// The instalment slip: two A4 pages, each with two stubs of the same content
// (page 1 the bank's and the authority's, page 2 the taxpayer's and the
// authority's), drawn by the program from the tables below, which serve the
// drawing and the tests alike. Positions are millimetres from the stub's
// origin (5, 5) or (5, 150) unless said otherwise.
#include <QString>
#include <vector>

class VSPrinter;

namespace Planes {

struct CajaTalon {
    double izq, arriba, der, abajo;
    qint64 relleno; // OLE colour
};
// A fixed text of the stub, bold: its top-left corner from the stub's origin.
struct TextoTalon {
    QString texto;
    double x, y;
    QString fuente;
    double tamano;
    qint64 color = 0; // OLE colour; the big "Tesca" in the button face
};

// Boxes 1 to 9 (before the emblem) and 10 to 14 (after it), in drawing order.
const std::vector<CajaTalon>& CajasTalonCuota();
// The fixed texts from the first heading line to "Firma y Sello del cajero al
// dorso", in drawing order; the three heading lines are the shared sample texts
// (Formularios), each at its own place. The collection account number is a
// value drawn after "NOTA DE CREDITO PARA LA CUENTA Nº ".
const std::vector<TextoTalon>& TextosTalonCuota();
// The emblem's place between boxes 9 and 10: left, top, width, height.
constexpr double kEmblemaTalon[4] = {61, 1, 26, 17};
// Titles of the four stubs: page 1 upper, lower, page 2 upper, lower.
QString TituloTalon(int pagina, int inferior);

// What the slip prints: the instalment window's texts at the moment of printing.
struct DatosTalonCuota {
    QString tipoFormulario, numeroFormulario, numeroPlan, cuota;
    QString ingresosBrutos, cuit, contribuyente;
    QString cantidadCuotas, tasa, importeCuota, vencimiento, interes, deposito, pago;
    QString letras; // the amount to deposit in words
    QString codigo; // the 60 digits of the bar code
};

// Draws both pages into the document started on vp (Imp_Cuota); page 2 stays
// open for the end of the document.
void DibujarTalonCuota(VSPrinter& vp, const DatosTalonCuota& d);

// The bar code's rectangle of a stub, page millimetres: (22, 100) or (22, 250), 160 x 15.
constexpr double kBarrasIzqMm = 22, kBarrasArribaSuperiorMm = 100, kBarrasArribaInferiorMm = 250;
constexpr double kBarrasAnchoMm = 160, kBarrasAltoMm = 15;

} // namespace Planes
