#pragma once
// The agents' printouts drawn by the program: the payment slip AR01/AP01 (three
// copies 9.92 cm apart, each with its Interleaved 2 of 5 bar code) and the
// monthly declaration IB16/AP02 (heading on every page, thirty payment lines a
// page, the two totals). The artwork is one table of labels and boxes that
// serves the drawing and the tests; no official form is copied.
#include "agents/PagosARP.h"

#include <QString>
#include <vector>

class AccesoDatos;
class VSPrinter;

namespace ImpresionARP {

constexpr double kTwipsCm = 1440.0 / 2.54;

// A fixed text of the artwork, Arial: its top-left corner.
struct Etiqueta {
    double x, y; // cm from the page's top-left corner (a slip's: with its copy's offset)
    double tamano;
    QString texto;
    bool negrita = false;
};
// The emblem's square: left, top, side (cm; a slip's top from its copy's).
constexpr double kEmblemaBoleta[3] = {0.7, 0.45, 1.08};
constexpr double kEmblemaDeclaracion[3] = {0.8, 0.7, 1.08};
struct Caja {
    double x1, y1, x2, y2; // cm
};

// ---- Slip -------------------------------------------------------------------------

struct DatosBoleta {
    bool percepcion = false;
    QString numAgente, periodo, numero, nombre, fechaPago, importe, enLetras;
};
// The labels and boxes of one copy (k = 0, 1, 2), the heading lines first.
std::vector<Etiqueta> EtiquetasBoleta(bool percepcion, int copia);
std::vector<Caja> CajasBoleta();
// The page of the slip, between the caller's StartDoc and EndDoc. False when
// the figures do not fit the bar code (PagosARP::CodigoBarras): the copies
// are drawn without a code, and the caller discards the page.
bool ImprimirBoleta(VSPrinter& vp, const DatosBoleta& d);

// ---- Declaration ----------------------------------------------------------------------

struct DatosDeclaracion {
    bool percepcion = false;
    QString numero, periodo, nombre, numAgente, cuit, ingBrut;
};
// The labels of a declaration's page, the heading lines first.
std::vector<Etiqueta> EtiquetasDeclaracion(bool percepcion);
std::vector<Caja> CajasDeclaracion();
// The heading of a page (the preview's new-page handler).
void ImprimirCabecera(VSPrinter& vp, const DatosDeclaracion& d);

struct LineaPago {
    QVariant fecha, numero, importe;
};
struct Cuerpo {
    std::vector<LineaPago> lineas;
    double totalRegistro = 0, totalDepositado = 0;
    bool leido = false; // false: the payments could not be read or there are none
    QString motivo; // why they could not be read ("" when there are none)
};
// The payments the declaration took (declared in the period or taken late), by date.
Cuerpo LeerCuerpo(AccesoDatos& datos, const PagosARP::Declaracion& d);
// Lines, paging, totals. A new page raises the heading through NewPageEvent.
void ImprimirCuerpo(VSPrinter& vp, const Cuerpo& c);

} // namespace ImpresionARP
