#include "plans/TalonIB08.h"

#include "plans/ReglasPlanes.h"
#include "platform/CodigoBarras.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "shell/TextoImpreso.h"

#include <QRectF>
#include <cmath>

namespace Planes {

namespace {
constexpr qint64 kGris = RGB(221, 221, 221), kNegro = RGB(0, 0, 0);
// The template's pen: 6 units of a 576-per-inch metafile.
constexpr double kPluma = 6.0 * 1440.0 / 576.0;
// Tab stops of the concept line: every half inch, as the preview control expands them.
constexpr double kTabulador = 720.0;

// A label's top from its baseline: the ascent of Times New Roman.
double arribaDeBase(double baseCm, double puntos) { return Cm(baseCm) - puntos * 20.0 * 0.891; }

void rotulo(VSPrinter& vp, const QString& t, double x, double base, double dy, double puntos)
{
    vp.FontName(QStringLiteral("Times New Roman"));
    vp.FontBold(true);
    vp.FontSize(puntos);
    vp.CurrentX(Cm(x));
    vp.CurrentY(arribaDeBase(base, puntos) + Cm(dy));
    vp.Text(t);
}

void plantilla(VSPrinter& vp)
{
    vp.PenWidth(kPluma);
    vp.PenColor(kNegro);
    for (int talon = 0; talon < 3; ++talon) {
        const double dy = talon * kSeparacionPlantillaCm;
        for (const MarcoIB08& m : MarcosIB08()) {
            vp.BrushStyle(m.gris ? 0 : 1);
            vp.BrushColor(kGris);
            const double r = m.gris ? Cm(0.15) : 0.0;
            vp.DrawRectangle(Cm(m.izq), Cm(m.arriba + dy), Cm(m.der), Cm(m.abajo + dy), r, r);
        }
        vp.BrushStyle(1);
        // The line across the amounts frame, above the total.
        vp.DrawLine(Cm(1.41), Cm(7.10 + dy), Cm(7.01), Cm(7.10 + dy));
        // Tick boxes after "Efectivo" and "Cheque".
        vp.DrawRectangle(Cm(2.77), Cm(4.28 + dy), Cm(3.36), Cm(4.63 + dy));
        vp.DrawRectangle(Cm(2.77), Cm(4.68 + dy), Cm(3.36), Cm(5.03 + dy));
        vp.BrushStyle(0);

        // The shared heading block: the emblem in its place, the heading
        // lines centred on the block's middle, then the authority's name.
        Formularios::DibujarCabecera(vp, QRectF(Cm(7.24), Cm(1.62 + dy), Cm(1.89), Cm(1.77)),
                                     QRectF(Cm(1.41), Cm(1.72 + dy), Cm(5.6), Cm(1.0)), 7, true);
        const double bases[5] = {2.03, 2.35, 2.68, 3.00, 3.32};
        const QString lineas[5] = {QString(), QString(), QString(), QStringLiteral("TESCA"),
                                   QStringLiteral("PROVINCIA DEL VALDORA")};
        for (int i = 3; i < 5; ++i) {
            vp.FontName(QStringLiteral("Times New Roman"));
            vp.FontBold(true);
            vp.FontSize(7);
            const double centro = Cm(4.2);
            vp.CurrentX(centro - vp.TextWidth(lineas[i]) / 2);
            vp.CurrentY(arribaDeBase(bases[i], 7) + Cm(dy));
            vp.Text(lineas[i]);
        }

        for (const RotuloIB08& r : RotulosIB08()) {
            QString t = r.texto ? QString::fromUtf8(r.texto) : QStringLiteral("NOTA DE CREDITO PARA LA CUENTA N° ");
            const bool gris = t == QLatin1String("Tesca");
            if (gris) vp.TextColor(kGris);
            if (!r.texto) {
                // The caption whole at its size; the account after it, in the
                // frame, smaller only when the frame cannot hold it.
                rotulo(vp, t, r.x, r.base, dy, r.tamano);
                vp.CurrentX(Cm(r.x) + vp.TextWidth(t));
                vp.CurrentY(arribaDeBase(r.base, r.tamano) + Cm(dy));
                PonerAjustado(vp, Formularios::NumeroCuentaRecaudadora(), Cm(19.48 - 0.1) - vp.CurrentX(), r.tamano);
                continue;
            }
            rotulo(vp, t, r.x, r.base, dy, r.tamano);
            if (gris) vp.TextColor(kNegro);
        }
        vp.FontSize(7);
        vp.TextAngle(900);
        vp.CurrentX(Cm(19.81));
        vp.CurrentY(Cm(6.69 + dy));
        vp.Text(TituloTalonIB08(talon));
        vp.TextAngle(0);
    }
    // Dashed cut lines across the page.
    vp.PenWidth(kPluma / 2);
    for (double y : {10.61, 20.31})
        for (double x = 0.5; x < 20.5; x += 0.4) vp.DrawLine(Cm(x), Cm(y), Cm(x + 0.2), Cm(y));
    vp.PenWidth(kPluma);
}

// A value from x, kept left of `hasta` (cm): smaller when it must be.
void valor(VSPrinter& vp, double x, double y, double dy, const QString& t, double hasta)
{
    vp.CurrentX(Cm(x));
    vp.CurrentY(Cm(y + dy));
    vp.FontSize(10);
    vp.FontBold(true);
    PonerAjustado(vp, t, Cm(hasta - x), 10);
    vp.FontSize(10);
}

// A value ending at the right of its 2 cm box, and reaching no further left
// than `desde` (cm), past its caption.
void derecha(VSPrinter& vp, double x, double y, double dy, const QString& t, double desde)
{
    vp.CurrentX(Cm(desde));
    vp.CurrentY(Cm(y + dy));
    vp.FontSize(10);
    vp.FontBold(true);
    PonerAjustado(vp, t, Cm(x + 2.0 - desde), 10, 2);
    vp.FontSize(10);
}
// The amount in words after "Son Pesos:"; words that no legible size holds
// on that line go on to a second one under the caption, inside the frame.
void letras(VSPrinter& vp, const QString& t, double dy)
{
    constexpr double x1 = 9.10, y1 = 5.73, x2 = 7.39, y2 = 6.13, hasta = 19.40;
    vp.CurrentX(Cm(x1));
    vp.CurrentY(Cm(y1 + dy));
    vp.FontSize(10);
    vp.FontBold(true);
    PonerEnDosLineas(vp, t, Cm(hasta - x1), Cm(x2), Cm(y2 + dy), Cm(hasta - x2), 10);
    vp.FontSize(10);
}

} // namespace

const std::vector<MarcoIB08>& MarcosIB08()
{
    static const std::vector<MarcoIB08> m = {
        {9.36, 2.02, 19.48, 2.62, true},  {9.36, 2.71, 19.48, 3.34, true},  {7.19, 3.45, 19.48, 4.30, false},
        {1.41, 3.44, 7.02, 4.12, false},  {7.16, 4.39, 19.48, 4.97, false}, {1.41, 4.22, 7.01, 5.80, false},
        {7.16, 5.06, 11.67, 5.62, false}, {11.79, 5.06, 19.48, 5.63, true}, {7.16, 5.68, 19.48, 6.78, true},
        {1.41, 5.92, 7.01, 7.94, false},  {7.16, 6.87, 19.48, 7.95, false},
    };
    return m;
}

const std::vector<RotuloIB08>& RotulosIB08()
{
    static const std::vector<RotuloIB08> r = {
        {nullptr, 10.75, 2.45, 8},
        {"N° de IB:", 9.64, 3.15, 8},
        {"CUIT:", 14.50, 3.15, 8},
        {"Apellido y Nombre/Razón Social", 11.13, 3.73, 8},
        {"IB08", 1.68, 3.96, 14},
        {"Tesca", 3.36, 4.03, 18},
        {"TRAMITE:", 7.36, 4.79, 8},
        {"Efectivo", 1.55, 4.56, 8},
        {"Cheque             N°:_________________", 1.55, 4.93, 8},
        {"C/Banco__________________________", 1.55, 5.30, 8},
        {"Sucursal__________________________", 1.55, 5.67, 8},
        {"FECHA:", 7.39, 5.46, 8},
        {"IMPORTE DEPOSITADO:", 11.90, 5.46, 8},
        {"Son Pesos:", 7.39, 6.03, 8},
        {"10- Importe:", 1.64, 6.27, 8},
        {"12- Actualización", 1.64, 6.64, 8},
        {"13- Interés", 1.64, 7.01, 8},
        {"15- TOTAL", 1.64, 7.75, 8},
        {"FECHA:______/______/_______", 7.36, 7.82, 8},
        {"FIRMA:________________________________", 12.97, 7.82, 8},
        {"Firma y Sello del cajero al dorso", 8.25, 8.32, 8},
    };
    return r;
}

QString TituloTalonIB08(int talon)
{
    switch (talon) {
    case 0:
        return QStringLiteral("TALON PARA EL BANCO");
    case 1:
        return QStringLiteral("TALON  PARA  LA  Tesca");
    default:
        return QStringLiteral("TALON PARA EL CONTRIBUYENTE");
    }
}

void DibujarTalonIB08(VSPrinter& vp, const DatosTalonIB08& d)
{
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(false);
    vp.FontSize(8.25);
    plantilla(vp);
    vp.TextColor(kNegro);

    const bool importes = ConceptoConImportes(d.concepto);
    for (int talon = 0; talon < 3; ++talon) {
        const double dy = talon * kSeparacionValoresCm;
        vp.FontName(QStringLiteral("Arial"));
        valor(vp, 10.92, 2.85, dy, d.ingresosBrutos, 14.45);
        valor(vp, 15.36, 2.85, dy, d.cuit, 19.40);
        valor(vp, 3.33, 3.61, dy, d.numeroFormulario, 6.95);
        valor(vp, 7.35, 3.87, dy, d.contribuyente, 19.40);
        valor(vp, 9.07, 4.50, dy, NombreConcepto(d.concepto), 13.0);
        // Two tab characters after the caption, expanded to the preview's tab stops.
        double x = vp.CurrentX();
        for (int i = 0; i < 2; ++i) x = (std::floor(x / kTabulador) + 1) * kTabulador;
        vp.CurrentX(x);
        vp.Text(QStringLiteral("Posición Fiscal: ") + d.posicionFiscal + QStringLiteral("  (MM/AA)"));
        if (importes) {
            valor(vp, 8.67, 5.16, dy, d.fechaPago, 11.60);
            derecha(vp, 16.02, 5.16, dy, d.total, 15.0);
            if (!d.letras.isEmpty()) letras(vp, d.letras, dy);
            derecha(vp, 4.65, 5.95, dy, d.importe, 4.25);
            derecha(vp, 4.65, 6.32, dy, d.actualizacion, 4.25);
            derecha(vp, 4.65, 6.70, dy, d.interes, 4.25);
            derecha(vp, 4.65, 7.40, dy, d.total, 4.25);
        }
        if (importes && talon < 2) {
            Barcode barras;
            barras.Data = d.codigo;
            barras.Dibujar(vp, int(std::lround(Cm(4.00))), int(std::lround(Cm(8.75 + dy))), int(std::lround(Cm(13.00))),
                           int(std::lround(Cm(1.25))));
        }
    }
}

} // namespace Planes
