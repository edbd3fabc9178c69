/*
 * Draws the withholding certificate from three tables in millimetres: Cajas gives the framed
 * boxes, TextosFijos the captions and Valores places each Datos field. ImprimirConstancia builds
 * the values first, then draws the boxes in list order (the emblem after box index 3), then the
 * captions, then the values. Each position is converted to twips through TwipsPorMm. A text with a
 * limit goes through PonerAjustado with the width left before that limit; the others are printed
 * as they are.
 */
#include "agents/CertificadoRetencion.h"

#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "shell/TextoImpreso.h"

#include <QRectF>

namespace CertificadoRetencion {

namespace {
constexpr qint64 kGris = RGB(0xE0, 0xE0, 0xE0);
constexpr qint64 kBlanco = RGB(0xFF, 0xFF, 0xFF);
constexpr qint64 kCara = ColorCaraBoton;

// Joins the trimmed area code and number with a hyphen: " 0351 " and "4567 " give "0351-4567"; two
// empty parts give "-".
QString Telefono(const QString& caract, const QString& numero)
{
    return caract.trimmed() + QStringLiteral("-") + numero.trimmed();
}
} // namespace

const std::vector<Caja>& Cajas()
{
    // The table is built on the first call and returned by reference afterwards. Boxes are drawn
    // in list order, so the face-coloured outer frames come before the grey and white boxes inside
    // them, which paint over them.
    static const std::vector<Caja> cajas = {
        {5, 4, 190, 39, kCara},     {7, 6, 73, 37, kGris},     {74, 6, 118, 37, kGris},   {76, 8, 116, 35, kBlanco},
        {119, 6, 188, 18, kGris},   {119, 19, 188, 37, kGris}, {5, 41, 190, 48, kCara},   {15, 41, 180, 48, kGris},
        {5, 49, 190, 118, kCara},   {7, 51, 188, 58, kGris},   {7, 58, 188, 83, kBlanco}, {7, 84, 188, 91, kGris},
        {7, 91, 188, 116, kBlanco}, {5, 120, 190, 185, kCara}, {7, 122, 188, 129, kGris}, {7, 129, 188, 183, kBlanco},
    };
    return cajas;
}

std::vector<Texto> TextosFijos()
{
    // QStringList::value returns an empty string past the end, so with fewer than three heading
    // lines the missing ones print nothing instead of failing.
    const QStringList lineas = Formularios::LineasEncabezado();
    // No caption sets a limit, so captions are printed whole, bold by default.
    return {
        {13, 8, 8, lineas.value(0)},
        {21, 12, 8, lineas.value(1)},
        {8, 17, 8, lineas.value(2)},
        {8, 22, 10, QStringLiteral("TESCA")},
        {12, 29, 12, QStringLiteral("PROVINCIA DE VALDORA")},
        {120, 11, 10, QStringLiteral("Comprobante Nº")},
        {122, 21, 10, QStringLiteral("ZIRODOZO S/LOS INGRESOS BRUTOS")},
        {123, 25, 14, QStringLiteral("SECTOR DE AGENTES DE")},
        {138, 30, 14, QStringLiteral("RETENCION")},
        {67, 42, 12, QStringLiteral("CONSTANCIA  DE  RETENCION")},
        {10, 52, 10, QStringLiteral("DATOS  REFERENCIALES  DEL  AGENTE  DE  RETENCION")},
        {10, 60, 10, QStringLiteral("Apellido y Nombre / Razón Social :")},
        {10, 66, 10, QStringLiteral("Número de Agente de Retención:")},
        {135, 66, 10, QStringLiteral("C.U.I.T.:")},
        {10, 72, 10, QStringLiteral("Domicilio (calle):")},
        {115, 72, 10, QStringLiteral("Número :")},
        {148, 72, 10, QStringLiteral("Piso :")},
        {169, 72, 10, QStringLiteral("Dpto :")},
        {10, 78, 10, QStringLiteral("Localidad:")},
        {96, 78, 10, QStringLiteral("Provincia:")},
        {151, 78, 10, QStringLiteral("Te.:")},
        {10, 85, 10, QStringLiteral("DATOS  DEL CONTRIBUYENTE SUJETO A RETENCION")},
        {10, 93, 10, QStringLiteral("Apellido y Nombre / Razón Social :")},
        {10, 99, 10, QStringLiteral("Número de Inscripción de I.S.I.B.:")},
        {135, 99, 10, QStringLiteral("C.U.I.T.:")},
        {10, 105, 10, QStringLiteral("Domicilio (calle):")},
        {115, 105, 10, QStringLiteral("Número :")},
        {148, 105, 10, QStringLiteral("Piso :")},
        {169, 105, 10, QStringLiteral("Dpto :")},
        {10, 111, 10, QStringLiteral("Localidad:")},
        {96, 111, 10, QStringLiteral("Provincia:")},
        {151, 111, 10, QStringLiteral("Te.:")},
        {10, 123, 10, QStringLiteral("DATOS DE LA OPERACION")},
        {10, 134, 10, QStringLiteral("Fecha de Retención (Pago):")},
        {10, 140, 10, QStringLiteral("Base Imponible = $")},
        {75, 140, 10, QStringLiteral("Alícuota (%) = ")},
        {120, 140, 10, QStringLiteral("Importe Retenido = $")},
        {10, 148, 10, QStringLiteral("Son Pesos:")},
        {10, 161, 10, QStringLiteral("Lugar y Fecha:")},
        {105, 171, 10, QStringLiteral("Firma:____________________________________")},
        {105, 176, 10, QStringLiteral("Aclaración:________________________________")},
    };
}

std::vector<Texto> Valores(const Datos& d)
{
    // The test counts QString units, so a name of exactly 50 prints at 10 points bold and a name
    // of 51 at 6 points plain.
    const bool nombreLargo = d.agente.size() > 50;
    // Each limit is where the next caption or the box edge starts. For example, numAgente starts
    // at 68 and stops at 134, one mm before "C.U.I.T.:" at 135, which leaves it a width of 66 mm.
    return {
        {164, 11, 12, d.numero, true, 187},
        {68, 60, nombreLargo ? 6.0 : 10.0, d.agente, !nombreLargo, 187},
        {68, 66, 10, d.numAgente, true, 134},
        {150, 66, 10, d.cuitAgente, true, 187},
        {39, 72, 10, d.calleAgente, true, 114},
        {131, 72, 10, d.numeroAgente, true, 147},
        {158, 72, 10, d.pisoAgente, true, 168},
        {179, 72, 10, d.dptoAgente, true, 187.5},
        {30, 78, 10, d.localidadAgente, true, 95},
        {113, 78, 10, d.provinciaAgente, true, 150},
        {158, 78, 10, Telefono(d.caractAgente, d.telefonoAgente), true, 187},
        {68, 93, 10, d.contribuyente, true, 187},
        {68, 99, 10, d.ingBrutos, true, 134},
        {150, 99, 10, d.cuit, true, 187},
        {39, 105, 10, d.calle, true, 114},
        {131, 105, 10, d.numeroCalle, true, 147},
        {158, 105, 10, d.piso, true, 168},
        {179, 105, 10, d.dpto, true, 187.5},
        {30, 111, 10, d.localidad, true, 95},
        {113, 111, 10, d.provincia, true, 150},
        {158, 111, 10, Telefono(d.caract, d.telefono), true, 187},
        {60, 134, 10, d.fecha, true, 187},
        {45, 140, 10, d.base, true, 74},
        {99, 140, 10, d.alicuota, true, 119},
        {158, 140, 10, d.importe, true, 187},
        {29, 148, 10, d.enLetras, true, 187},
        {36, 161, 10, d.lugar + QStringLiteral(" ") + d.lugarFecha, true, 187},
    };
}

void ImprimirConstancia(VSPrinter& vp, const Datos& d)
{
    const std::vector<Texto> valores = Valores(d); // the amount in words is in hand before anything is drawn
    vp.Action(3);
    vp.FontName(QStringLiteral("Arial"));
    // Text colour, pen width and brush style are set once, before the loop, and hold for every box
    // and text that follows.
    vp.TextColor(qint64(0));
    vp.PenWidth(QStringLiteral("0.01cm"));
    vp.BrushStyle(0);
    // One radius serves both corner arguments of every box.
    const Longitud radio(QStringLiteral("0.15cm"));
    const std::vector<Caja>& cajas = Cajas();
    // The loop uses an index because the emblem goes in right after box index 3, the white box
    // from 76,8 to 116,35. Drawn after its fill, the emblem lands on top of it: 81 to 113 mm
    // across and 10 to 30 mm down, inside that box.
    for (size_t i = 0; i < cajas.size(); ++i) {
        const Caja& c = cajas[i];
        vp.BrushColor(c.relleno);
        vp.DrawRectangle(c.izquierda * TwipsPorMm, c.arriba * TwipsPorMm, c.derecha * TwipsPorMm, c.abajo * TwipsPorMm,
                         radio, radio);
        if (i == 3)
            Formularios::DibujarEmblema(vp,
                                        QRectF(kEmblema[0] * TwipsPorMm, kEmblema[1] * TwipsPorMm,
                                               kEmblema[2] * TwipsPorMm, kEmblema[3] * TwipsPorMm));
    }
    // Bold, position and size are set for every text, so no setting carries over from the previous
    // one. A limited text gets (hasta − izquierda) mm in twips as its width.
    auto imprimir = [&vp](const Texto& t) {
        vp.FontBold(t.negrita);
        vp.CurrentX(t.izquierda * TwipsPorMm);
        vp.CurrentY(t.arriba * TwipsPorMm);
        vp.FontSize(t.tamano);
        if (t.hasta > 0)
            PonerAjustado(vp, t.texto, (t.hasta - t.izquierda) * TwipsPorMm, t.tamano);
        else
            vp.Text(t.texto);
    };
    // Captions are printed before values; both use the same lambda.
    for (const Texto& t : TextosFijos()) imprimir(t);
    for (const Texto& t : valores) imprimir(t);
    // The control is left with bold black text after the page is drawn.
    vp.FontBold(true);
    vp.TextColor(qint64(0));
    vp.Action(6);
}

} // namespace CertificadoRetencion
