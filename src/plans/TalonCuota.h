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
struct TextoTalon {
    const char* texto; // UTF-8; nullptr: a heading line, drawn by the shared heading block
    double x, y;
    const char* fuente;
    double tamano;
};

// Boxes 1 to 9 (before the emblem) and 10 to 14 (after it), in drawing order.
const std::vector<CajaTalon>& CajasTalonCuota();
// The fixed texts from the first heading line to "Firma y Sello del cajero al
// dorso", in drawing order; the three heading lines and the account number come
// from the shared sample texts (Formularios).
const std::vector<TextoTalon>& TextosTalonCuota();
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
