#pragma once
// The withholding certificate ("CONSTANCIA  DE  RETENCION"): one A4 page
// drawn from one table of boxes, constant texts and values in millimetres,
// which serves both the drawing and the tests. The values are the texts the
// register window shows; nothing is read from the database here.
#include <QString>
#include <vector>

class VSPrinter;

namespace CertificadoRetencion {

// What the certificate prints, each as the window's control shows it.
struct Datos {
    QString numero; // the seven-digit number drawn for this print
    QString agente, numAgente, cuitAgente;
    QString calleAgente, numeroAgente, pisoAgente, dptoAgente, localidadAgente, provinciaAgente;
    QString caractAgente, telefonoAgente;
    QString contribuyente, ingBrutos, cuit;
    QString calle, numeroCalle, piso, dpto, localidad, provincia, caract, telefono;
    QString fecha, base, alicuota, importe;
    QString enLetras; // the amount in words, computed once from `importe`
    QString lugar, lugarFecha;
};

struct Caja {
    double izquierda, arriba, derecha, abajo; // mm
    qint64 relleno; // OLE colour
};
struct Texto {
    double izquierda, arriba, tamano; // mm, mm, points
    QString texto;
    bool negrita = true;
    // A value: the mm it must end before (the next caption or the box's
    // edge); wider values are drawn smaller, down to 6 points. 0: no limit.
    double hasta = 0;
};

// The sixteen boxes in drawing order (the emblem goes after the fourth).
const std::vector<Caja>& Cajas();
// Where the emblem goes: left, top, width, height in mm.
constexpr double kEmblema[4] = {81, 10, 32, 20};
// The constant texts, in printing order, the three heading lines (the shared
// sample texts) first.
std::vector<Texto> TextosFijos();
// The values, in printing order, the number first. An agent name longer than
// 50 characters prints at 6 points, not bold.
std::vector<Texto> Valores(const Datos& d);

// Draws the page into the preview control: starts and ends its document.
void ImprimirConstancia(VSPrinter& vp, const Datos& d);

} // namespace CertificadoRetencion
