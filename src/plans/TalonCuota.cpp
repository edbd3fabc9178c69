/*
 * Draws the instalment slip from the box and text tables that this file also serves to tests.
 * DibujarTalonCuota prints two pages and calls talon for an upper stub at 5 mm and a lower one at
 * 150 mm on each. Talon draws the first nine boxes, then the shared heading block and the rest of
 * the boxes. It then draws the fixed texts, the values of DatosTalonCuota and finally the bar
 * code. The stub's vertical origin also picks its cut line and bar-code height: any origin under
 * 100 mm counts as the upper stub.
 */
#include "plans/TalonCuota.h"

#include "plans/ReglasPlanes.h"
#include "platform/CodigoBarras.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "shell/TextoImpreso.h"

#include <QRectF>
#include <cmath>

namespace Planes {

namespace {
// kGris shades a box and kBlanco leaves it plain; kNegro is used for the pen and for text.
constexpr qint64 kGris = RGB(224, 224, 224), kBlanco = RGB(255, 255, 255), kNegro = RGB(0, 0, 0);

// Converts millimetres to printer units through TwipsPorMm; every stub position goes through it.
double mm(double v) { return v * TwipsPorMm; }

// Both x and y are set before drawing, so the text never relies on an earlier position.
void texto(VSPrinter& vp, double x, double y, const QString& t)
{
    vp.CurrentX(mm(x));
    vp.CurrentY(mm(y));
    vp.Text(t);
}

void fuente(VSPrinter& vp, const char* nombre, double tamano, bool negrita)
{
    vp.FontName(QString::fromUtf8(nombre));
    vp.FontSize(tamano);
    vp.FontBold(negrita);
}

void caja(VSPrinter& vp, double ox, double oy, const CajaTalon& c)
{
    vp.PenColor(kNegro);
    vp.BrushStyle(0);
    vp.BrushColor(c.relleno);
    // Every box gets the same pair of 0.15 cm rectangle values and is shifted by the stub origin.
    vp.DrawRectangle(mm(ox + c.izq), mm(oy + c.arriba), mm(ox + c.der), mm(oy + c.abajo), Longitud("0.15cm"),
                     Longitud("0.15cm"));
}

void talon(VSPrinter& vp, const DatosTalonCuota& d, double oy, const QString& titulo)
{
    // Stubs always start 5 mm from the left edge; only oy changes between them.
    const double ox = 5;
    const auto& cajas = CajasTalonCuota();
    vp.PenWidth(Longitud("0.05cm"));
    // Boxes 1 to 9 are drawn first, so the heading block lands over them.
    for (size_t i = 0; i < 9; ++i) caja(vp, ox, oy, cajas[i]);

    // The shared heading block: the emblem in its 26 x 17 mm place between
    // boxes 9 and 10, the heading lines above the authority's name.
    vp.TextColor(kNegro);
    Formularios::DibujarCabecera(vp, QRectF(mm(ox + 61), mm(oy + 1), mm(26), mm(17)),
                                 QRectF(mm(ox + 1), mm(oy + 2.3), mm(57), mm(9.5)), 8, true);
    // Boxes 10 to 13 are drawn here. Box 14 (index 13) waits for its caption in the text loop.
    for (size_t i = 9; i < 13; ++i) caja(vp, ox, oy, cajas[i]);

    const auto& textos = TextosTalonCuota();
    for (const TextoTalon& t : textos) {
        // The first three table entries carry no text.
        if (!t.texto) continue; // a heading line: drawn with the emblem
        const QString s = QString::fromUtf8(t.texto);
        // Only the size-40 entry of that text takes the button-face colour; smaller entries with
        // the same words stay black.
        const bool boton = s == QLatin1String("Tesca") && t.tamano == 40;
        if (s.startsWith(QLatin1String("NOTA DE CREDITO"))) {
            caja(vp, ox, oy, cajas[13]); // box 14 and its texts, inside it
            const CajaTalon& c = cajas[13];
            // The caption whole at its size; the account after it, smaller
            // only when the box cannot hold it.
            fuente(vp, t.fuente, t.tamano, true);
            texto(vp, ox + t.x, oy + t.y, s);
            // Moves past the caption by its measured width, so the account number starts right
            // after it.
            vp.CurrentX(mm(ox + t.x) + vp.TextWidth(s));
            vp.CurrentY(mm(oy + t.y));
            // The account number gets the room up to 1.5 mm inside box 14's right edge, at the
            // caption's size.
            PonerAjustado(vp, Formularios::NumeroCuentaRecaudadora(), mm(ox + c.der - 1.5) - vp.CurrentX(), t.tamano);
            continue;
        }
        fuente(vp, t.fuente, t.tamano, true);
        if (boton) vp.TextColor(ColorCaraBoton);
        texto(vp, ox + t.x, oy + t.y, s);
        if (boton) vp.TextColor(kNegro);
    }

    // The stub's title, reading upwards.
    fuente(vp, "Arial", 8, true);
    // Angle 900 draws the title reading upwards. It is set back to 0 so the texts that follow are
    // horizontal.
    vp.TextAngle(900);
    texto(vp, ox + 183.2, oy + 55, titulo);
    vp.TextAngle(0);

    // The cut line, page coordinates.
    if (oy < 100)
        vp.DrawLine(Longitud("0.3cm"), Longitud("14cm"), Longitud("19cm"), Longitud("14cm"));
    else
        vp.DrawLine(Longitud("0.3cm"), Longitud("28cm"), Longitud("19cm"), Longitud("28cm"));

    vp.TextColor(kNegro);
    // The form type ends before the form number that follows it in the box.
    fuente(vp, "Arial", 18, true);
    vp.CurrentX(mm(ox + 4));
    vp.CurrentY(mm(oy + 21.5));
    // The form type gets 28.5 mm, from ox+4 to 1.5 mm short of ox+34, where the form number
    // starts.
    PonerAjustado(vp, d.tipoFormulario, mm(34 - 1.5 - 4), 18);
    fuente(vp, "Arial", 10, true);
    texto(vp, ox + 34, oy + 23, d.numeroFormulario);
    // Plan and instalment numbers follow their captions at 89 and 154 mm. Gross income and CUIT
    // follow "I.B.:" and "CUIT:".
    texto(vp, ox + 105, oy + 12, d.numeroPlan);
    texto(vp, ox + 173, oy + 12, d.cuota);
    texto(vp, ox + 153, oy + 19.5, d.ingresosBrutos);
    texto(vp, ox + 153, oy + 25, d.cuit);

    // Right-aligned values: x as given, y from the page less 1 mm; alinear adds (5, 1).
    const QString importe = QStringLiteral("999999999.99");
    // Each row gives a value, its x, its y on the stub and the mask passed to alinear.
    struct {
        const QString* valor;
        double x, y;
        QString mascara;
    } const derecha[] = {
        {&d.cantidadCuotas, 45, 53, QStringLiteral("9999")},
        {&d.importeCuota, 20, 57, importe},
        {&d.vencimiento, 45, 57, QStringLiteral("9999999999")},
        {&d.interes, 20, 61, importe},
        {&d.tasa, 47, 61, QStringLiteral("999.99")},
        {&d.deposito, 20, 65, importe},
    };
    vp.FontName(QStringLiteral("Arial"));
    // Only the font name is set before this loop; alinear receives 7 as its size.
    for (const auto& v : derecha) alinear(vp, v.x, oy + v.y - 1, *v.valor, 7, false, QVariant(v.mascara), 5, 1);

    fuente(vp, "Arial", 12, false);
    texto(vp, ox + 150, oy + 43.5, d.deposito);
    // Names of 50 characters or fewer are bold; longer ones are not.
    fuente(vp, "Arial", 10, d.contribuyente.size() <= 50);
    vp.CurrentX(mm(ox + 63));
    vp.CurrentY(mm(oy + 33));
    // The name gets 183 - 1.5 - 63 = 118.5 mm, from x 63 to 1.5 mm inside box 3's right edge.
    PonerAjustado(vp, d.contribuyente, mm(cajas[2].der - 1.5 - 63), 10); // inside box 3
    fuente(vp, "Arial", 12, true);
    texto(vp, ox + 85, oy + 43.5, d.pago);

    // The first 45 characters follow "Son Pesos :". Any rest starts lower and further left, at x
    // 62, y 60.
    const auto [primera, resto] = PartirLetras(d.letras);
    fuente(vp, "Arial", 8, true);
    texto(vp, ox + 83, oy + 54.5, primera);
    if (!resto.isEmpty()) texto(vp, ox + 62, oy + 60, resto);

    Barcode barras;
    barras.Data = d.codigo;
    // The same oy test as the cut line: the upper stub's code sits at 100 mm, the lower's at 250
    // mm.
    const double arriba = oy < 100 ? kBarrasArribaSuperiorMm : kBarrasArribaInferiorMm;
    // These are page millimetres, so ox and oy are not added. Each value is rounded to whole
    // units.
    barras.Dibujar(vp, int(std::lround(mm(kBarrasIzqMm))), int(std::lround(mm(arriba))),
                   int(std::lround(mm(kBarrasAnchoMm))), int(std::lround(mm(kBarrasAltoMm))));
}
} // namespace

const std::vector<CajaTalon>& CajasTalonCuota()
{
    // Built once, on the first call, and returned by reference. Indices 0 to 8 come before the
    // emblem and 9 to 13 after it; index 13 is the credit-note box at y 71.
    static const std::vector<CajaTalon> c = {
        {88, 3, 183, 10, kGris},   {88, 11, 183, 18, kGris},   {60, 19, 183, 40, kBlanco},  {60, 41, 111, 50, kBlanco},
        {112, 41, 183, 50, kGris}, {2, 51, 59, 70, kBlanco},   {60, 51, 183, 70, kGris},    {2, 32, 59, 50, kBlanco},
        {2, 19, 59, 31, kBlanco},  {140, 19, 183, 25, kGris},  {140, 24, 183, 30, kBlanco}, {15, 33, 19, 36, kBlanco},
        {15, 37, 19, 40, kBlanco}, {52, 71, 182, 75.5, kGris},
    };
    return c;
}

const std::vector<TextoTalon>& TextosTalonCuota()
{
    static const char* tnr = "times new roman";
    static const char* ar = "Arial";
    // The three entries without text are the heading lines. The credit-note entry is found by how
    // its text starts, so changing that wording changes where the account number is drawn.
    static const std::vector<TextoTalon> t = {
        {nullptr, 14, 3, tnr, 8},
        {nullptr, 11, 6, tnr, 8},
        {nullptr, 3, 9, tnr, 8},
        {"TESCA", 7, 12, tnr, 8},
        {"PROVINCIA DEL VALDORA", 14, 15, tnr, 8},
        {"Tesca - PLAN DE FACILIDADES DE PAGO", 90, 4.7, tnr, 13},
        {"PLAN Nº", 89, 12.3, tnr, 9},
        {"CUOTA Nº", 154, 12.3, tnr, 9},
        {"Tesca", 11, 17, tnr, 40},
        {"DATOS  DEL CONTRIBUYENTE", 62, 21.5, tnr, 12},
        {"I.B.:", 141, 19.5, tnr, 8},
        {"CUIT:", 141, 25, tnr, 8},
        {"Fecha", 62, 43, tnr, 14},
        {"Importe", 114, 40.5, tnr, 12},
        {"Depositado", 114, 44.5, tnr, 12},
        {"Efectivo", 3, 33, ar, 7},
        {"Cheque                 Nº________________________", 3, 37, ar, 7},
        {"C/Banco_________________________________", 3, 41, ar, 7},
        {"Sucursal_________________________________", 3, 45, ar, 7},
        {"Cantidad de Cuotas Total del Plan:", 3, 53, ar, 7},
        {"Importe Cuota:", 3, 57, ar, 7},
        {"Vto.:", 40, 57, ar, 7},
        {"Interés:", 3, 61, ar, 7},
        {"Tasa:", 40, 61, ar, 7},
        {"Total:", 3, 65, ar, 7},
        {"Son Pesos :", 61, 54, ar, 10},
        {"NOTA DE CREDITO PARA LA CUENTA Nº ", 54, 71, ar, 10},
        {"Firma y Sello del cajero al dorso", 79, 76, ar, 7},
    };
    return t;
}

QString TituloTalon(int pagina, int inferior)
{
    // Any non-zero `inferior` gives the authority's title, whatever the page.
    if (inferior) return QStringLiteral("TALON  PARA  LA  Tesca");
    return pagina == 1 ? QStringLiteral("TALON PARA EL BANCO") : QStringLiteral("TALON PARA EL CONTRIBUYENTE");
}

void DibujarTalonCuota(VSPrinter& vp, const DatosTalonCuota& d)
{
    for (int pagina = 1; pagina <= 2; ++pagina) {
        // Both stubs on a page get the same data; only the origin and the title differ.
        talon(vp, d, 5, TituloTalon(pagina, 0));
        talon(vp, d, 150, TituloTalon(pagina, 1));
        vp.TextColor(RGB(0, 0, 0));
        // A new page is started only after page 1, leaving page 2 open for the caller to end the
        // document.
        if (pagina == 1) vp.NewPage();
    }
}

} // namespace Planes
