/*
 * Lays out and prints the NCARP credit-note form on a VSPrinter. Every position is kept in
 * centimetres and turned into twips only when drawn. TextosFijos gives the form's headings,
 * captions and declaration in the form font, and Valores places the Datos values and up to kLineas
 * table lines. Imprimir_DDJJ draws the frames and rules first, then the fixed texts, then the
 * values in Arial, so the texts lie over the artwork. Amounts go through Importe, and Total sums
 * the credits in whole cents.
 */
#include "agents/FormularioNCARP.h"

#include "agents/ImportacionRegistro.h"
#include "platform/Dinero.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "shell/TextoImpreso.h"

#include <QFontMetricsF>
#include <QRectF>

namespace FormularioNCARP {

namespace {
constexpr double kPrimeraLinea = 7.18, kPaso = 0.405;
const QString kFuenteFormulario = QStringLiteral("Times New Roman");
// A text of the form, whose baseline the form fixes at y.
Texto Base(double x, double y, double tamano, const QString& t, bool negrita = true)
{
    // y arrives as the baseline in cm. It goes to twips for Formularios::ArribaDeBase with the
    // font, size and weight the text prints in, and the result comes back in cm, which imprimir
    // later sets as CurrentY.
    return {x, Formularios::ArribaDeBase(y * TwipsPorCm, kFuenteFormulario, tamano, negrita) / TwipsPorCm, tamano, t,
            negrita};
}
// Where a text of the form that starts at x ends, cm.
double Fin(double x, const QString& t, double tamano, bool negrita)
{
    // Measured with the same font, size and weight the piece prints in, so the next piece starts
    // where this one ends.
    return x + QFontMetricsF(VSPrinter::FuenteDe(kFuenteFormulario, tamano, negrita)).horizontalAdvance(t) / TwipsPorCm;
}
std::optional<double> Numero(const QString& t)
{
    // Blank or non-numeric text gives no value, so Importe prints a zero and Total skips the line.
    if (t.trimmed().isEmpty() || !VB::IsNumeric(t)) return std::nullopt;
    return VB::CDbl(t);
}
} // namespace

QString Importe(const QString& texto) { return Importacion::FormatoImporte(Numero(texto).value_or(0)); }

QString Total(const Datos& d)
{
    qint64 c = 0;
    // Only the lines the form prints, the first kLineas, count toward the total, and they are
    // summed as integer cents.
    for (size_t i = 0; i < d.lineas.size() && i < size_t(kLineas); ++i)
        if (const auto v = Numero(d.lineas[i].importeNC)) {
            // A credit past what the program holds exactly makes no total, rather than a wrong one.
            const std::optional<qint64> n = Dinero::Centesimos(*v);
            if (!n) return QString();
            c += *n;
        }
    return Importacion::FormatoCentesimos(c);
}

std::vector<Texto> TextosFijos()
{
    // Five heading lines from one x, each padded with blanks to centre it.
    std::vector<Texto> t;
    const QStringList cabecera = Formularios::CentradasConBlancos(
        Formularios::LineasEncabezado() << QStringLiteral("TESCA") << QStringLiteral("PROVINCIA DEL VALDORA"),
        kFuenteFormulario, 7.6, true);
    // Heading line i sits at 2.8 + 0.32 i cm; the fifth line, for example, is at 4.08.
    for (int i = 0; i < cabecera.size(); ++i) t.push_back(Base(2.2, 2.8 + i * 0.32, 7.6, cabecera[i]));
    // The declaration's second line runs on in three pieces, the middle one bold.
    const QString antes = QStringLiteral("correctos y completos, y que ésta ");
    const QString jurada = QStringLiteral("Declaración Jurada");
    // xJurada and xDespues chain the three pieces: each piece starts where Fin measures the one
    // before it ending, and the bold middle piece is measured bold.
    const double xJurada = Fin(2.0, antes, 8.7, false);
    const double xDespues = Fin(xJurada, jurada, 8.7, true);
    const std::vector<Texto> resto = {
        Base(13.5, 1.4, 7.6, QStringLiteral("Comprobante N°")),
        Base(13.6, 2.2, 8.7, QStringLiteral("ZIRODOZO S/LOS INGRESOS BRUTOS")),
        Base(14.0, 2.6, 13.1, QStringLiteral("FORMULARIO NCARP")),
        Base(13.4, 3.3, 9.8, QStringLiteral("DECLARACION JURADA")),
        Base(17.7, 3.3, 9.8, QStringLiteral("MENSUAL")),
        Base(13.6, 3.7, 9.8, QStringLiteral("NOTA DE CREDITO AGENTES DE")),
        Base(14.0, 4.1, 9.8, QStringLiteral("RETENCION / PERCEPCION")),
        Base(10.2, 3.5, 7.6, QStringLiteral("Recepción")),
        Base(10.0, 3.9, 7.6, QStringLiteral("Sello Fechador")),
        Base(2.0, 5.1, 8.7, QStringLiteral("NOMBRE DEL AGENTE :")),
        // The captions on the right end before their values, which start where the form puts them.
        Base(16.2, 5.1, 8.7, QStringLiteral("FECHA :")),
        Base(2.0, 5.5, 8.7, QStringLiteral("N° AGENTE  DE  RETENCION :")),
        Base(10.2, 5.5, 8.7, QStringLiteral("N°AGENTE  DE  PERCEPCION :")),
        Base(2.0, 6.0, 8.7, QStringLiteral("N° DE  C.U.I.T.:")),
        Base(10.2, 6.0, 8.7, QStringLiteral("N° DE  I.S.I..B.:")),
        Base(1.8, 6.6, 7.6, QStringLiteral("FECHA  REGIST.")),
        Base(1.8, 6.9, 7.6, QStringLiteral("EN  AP02 / IB16")),
        Base(4.1, 6.6, 7.6, QStringLiteral("N°  DE")),
        Base(4.1, 6.9, 7.6, QStringLiteral("AP02/IB16")),
        Base(7.6, 6.6, 7.6, QStringLiteral("BASE")),
        Base(7.6, 6.9, 7.6, QStringLiteral("IMPONIBLE")),
        // The widest head fills its column between the rules.
        Base(10.26, 6.6, 7.6, QStringLiteral("PERIODO")),
        Base(10.26, 6.9, 7.6, QStringLiteral("RETENIDO / PERCIBIDO")),
        Base(13.7, 6.6, 7.6, QStringLiteral("IMPORTE")),
        Base(13.7, 6.9, 7.6, QStringLiteral("RETENIDO/PERCIBIDO")),
        Base(17.0, 6.6, 7.6, QStringLiteral("IMPORTE  DEL")),
        Base(17.0, 6.9, 7.6, QStringLiteral("CREDITO")),
        Base(15.3, 20.1, 10.9, QStringLiteral("TOTAL")),
        Base(2.0, 21.0, 8.7, QStringLiteral("Declaro que los datos consignados en este formulario son"), false),
        Base(2.0, 21.37, 8.7, antes, false),
        Base(xJurada, 21.37, 8.7, jurada),
        Base(xDespues, 21.37, 8.7, QStringLiteral("  se ha"), false),
        Base(2.0, 21.74, 8.7, QStringLiteral("confeccionado utilizando el software aplicativo aprobado y"), false),
        Base(2.0, 22.11, 8.7, QStringLiteral("entregado por la Tesca  del Valdora, sin omitir ni falsear dato"), false),
        Base(2.0, 22.48, 8.7, QStringLiteral("alguno que deba contener siendo fiel expresión de la verdad."), false),
        Base(16.4, 21.0, 7.6, QStringLiteral("En carácter de:")),
        Base(11.3, 22.7, 8.7, QStringLiteral("Firma y Aclaración")),
    };
    t.insert(t.end(), resto.begin(), resto.end());
    return t;
}

std::vector<Texto> Valores(const Datos& d)
{
    // The header values end with 0 and a right edge in cm, so imprimir fits each between x and
    // that edge; for example, the agent name gets 16.1 - 5.82 = 10.28 cm.
    std::vector<Texto> v = {
        {15.71, 1.13, 8, d.numero, true, 0, 19.7},        {5.82, 4.85, 8, d.agente, true, 0, 16.1},
        {17.56, 4.85, 8, d.fecha, true, 0, 19.9},         {6.73, 5.26, 8, d.numRetencion, true, 0, 10.1},
        {15.02, 5.26, 8, d.numPercepcion, true, 0, 19.9}, {4.32, 5.72, 8, d.cuit, true, 0, 10.1},
        {13.86, 5.72, 8, d.ingBrutos, true, 0, 19.9},
    };
    // Lines past kLineas are not printed, which matches what Total sums.
    for (int k = 0; k < kLineas && k < int(d.lineas.size()); ++k) {
        const Linea& l = d.lineas[size_t(k)];
        const double y = kPrimeraLinea + k * kPaso;
        v.push_back({2.10, y, 8, l.ddjjFecha, true, 0, 3.95});
        v.push_back({4.15, y, 8, l.ddjjNum, true, 0, 6.85});
        // Amounts get a fixed width of 2.0 cm (the credit 2.2) instead of a right edge.
        v.push_back({7.10, y, 8, Importe(l.base), true, 2.0});
        v.push_back({11.25, y, 8, l.fecha, true, 0, 13.45});
        v.push_back({14.00, y, 8, Importe(l.importe), true, 2.0});
        v.push_back({17.00, y, 8, Importe(l.importeNC), true, 2.2});
    }
    // The total sits inside the total frame (19.75 to 20.35) under the credit column, with the
    // same x and width.
    v.push_back({17.00, 19.80, 8, Total(d), true, 2.2});
    return v;
}

namespace {
void Artwork(VSPrinter& vp)
{
    const double cm = TwipsPorCm;
    vp.PenWidth(QStringLiteral("0.02cm"));
    vp.BrushStyle(1); // transparent: the frames only
    const Longitud radio(QStringLiteral("0.15cm"));
    // caja takes its corners in cm and draws a frame in twips with corner radius 0.15 cm.
    auto caja = [&](double x1, double y1, double x2, double y2) {
        vp.DrawRectangle(x1 * cm, y1 * cm, x2 * cm, y2 * cm, radio, radio);
    };
    caja(1.0, 0.8, 20.0, 4.5); // heading
    caja(13.3, 0.9, 19.8, 1.6); // voucher number
    caja(9.7, 3.0, 12.6, 4.4); // the authority's receipt stamp
    caja(1.0, 4.6, 20.0, 6.2); // the agent's lines
    caja(1.0, 6.25, 20.0, 19.7); // the table
    caja(15.0, 19.75, 20.0, 20.35); // total
    caja(1.0, 20.5, 20.0, 23.2); // declaration and signature
    Formularios::DibujarEmblema(vp, QRectF(1.2 * cm, 1.0 * cm, 1.4 * cm, 1.4 * cm));
    // Column rules and the stripes of the 31 lines.
    for (double x : {4.0, 6.9, 10.2, 13.5, 16.8}) vp.DrawLine(x * cm, 6.25 * cm, x * cm, 19.7 * cm);
    // k runs to kLineas inclusive, giving kLineas + 1 stripes that bound every line above and
    // below.
    for (int k = 0; k <= kLineas; ++k) {
        const double y = kPrimeraLinea - 0.03 + k * kPaso;
        vp.DrawLine(1.0 * cm, y * cm, 20.0 * cm, y * cm);
    }
    // The signature line, clear of the accent of the caption under it.
    vp.DrawLine(10.8 * cm, 22.42 * cm, 15.5 * cm, 22.42 * cm);
}
} // namespace

void Imprimir_DDJJ(VSPrinter& vp, const Datos& d)
{
    // The artwork draws in Arial 8.25, regular and black. imprimir sets the font, size and weight
    // for every text, so none of this state carries over to the texts.
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(false);
    vp.FontSize(8.25);
    vp.TextColor(qint64(0));
    Artwork(vp);
    auto imprimir = [&vp](const Texto& t, const QString& fuente) {
        vp.FontName(fuente);
        vp.FontSize(t.tamano);
        vp.FontBold(t.negrita);
        vp.CurrentX(t.x * TwipsPorCm);
        vp.CurrentY(t.y * TwipsPorCm);
        // A positive width fits the text into that width, passing PonerAjustado the extra argument
        // 2. Otherwise a right edge fits it between x and that edge, and with neither the text
        // prints as it is.
        if (t.ancho > 0)
            PonerAjustado(vp, t.texto, t.ancho * TwipsPorCm, t.tamano, 2);
        else if (t.hasta > 0)
            PonerAjustado(vp, t.texto, (t.hasta - t.x) * TwipsPorCm, t.tamano);
        else
            vp.Text(t.texto);
    };
    for (const Texto& t : TextosFijos()) imprimir(t, kFuenteFormulario);
    for (const Texto& t : Valores(d)) imprimir(t, QStringLiteral("Arial"));
}

} // namespace FormularioNCARP
