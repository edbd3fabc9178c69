/*
 * Draws the agents' payment slip and monthly declaration on a VSPrinter from fixed tables of
 * labels and boxes kept in centimetres and turned into twips by T at each draw. The slip prints
 * three copies, each shifted 9.92 cm further down the page, with the talon text chosen by the
 * copy's index and one bar code computed for all three. The declaration is drawn in two parts:
 * ImprimirCabecera draws a page's heading, while LeerCuerpo reads the payments and two totals and
 * ImprimirCuerpo prints them thirty to a page. LeerCuerpo must therefore run first, and its leido
 * flag decides whether any body is printed.
 */
#include "agents/ImpresionARP.h"

#include "platform/AccesoDatos.h"
#include "platform/CodigoBarras.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "shell/TextoImpreso.h"

#include <cmath>

namespace ImpresionARP {

namespace {
// One inch is 2.54 cm and 1440 twips, so 1 cm is about 566.9 twips and a copy's 9.92 cm offset
// about 5624 twips.
double T(double cm) { return cm * kTwipsCm; }

// Every text is placed by setting both CurrentX and CurrentY before Text, so no call relies on
// where the previous text left the position.
void Escribir(VSPrinter& vp, double x, double y, const QString& texto)
{
    vp.CurrentX(T(x));
    vp.CurrentY(T(y));
    vp.Text(texto);
}

// The boxes are drawn before the labels so that the text lands on top of them. Boxes take dy here,
// while labels do not, because EtiquetasBoleta already adds the copy's offset to each label's y.
void Dibujar(VSPrinter& vp, const std::vector<Etiqueta>& etiquetas, const std::vector<Caja>& cajas, double dy)
{
    vp.PenWidth(15);
    vp.BrushStyle(1);
    for (const Caja& c : cajas) vp.DrawRectangle(T(c.x1), T(c.y1 + dy), T(c.x2), T(c.y2 + dy), 60, 60);
    for (const Etiqueta& e : etiquetas) {
        // Each label sets its own size and weight, so after the loop the font is whatever the last
        // label used; callers set size and weight again before writing data.
        vp.FontSize(e.tamano);
        vp.FontBold(e.negrita);
        Escribir(vp, e.x, e.y, e.texto);
    }
}
} // namespace

// ---- Slip ---------------------------------------------------------------------------------

std::vector<Etiqueta> EtiquetasBoleta(bool percepcion, int copia)
{
    // Copy k sits 9.92·k cm lower: copy 2 starts at 19.84 cm, so its last label at 8.75 cm lands
    // at 28.59 cm.
    const double dy = 9.92 * copia;
    const QString op = percepcion ? QStringLiteral("PERCEPCION") : QStringLiteral("RETENCION");
    // Indexed by copia, so copia must be 0, 1 or 2.
    static const char* const kTalones[] = {"TALON  PARA  LA  TESCA", "TALON    PARA    EL    BANCO",
                                           "TALON   PARA  EL  CONTRIBUYENTE"};
    // value() yields an empty string for a missing heading line, so a heading with fewer than
    // three lines prints blank labels instead of failing.
    const QStringList lineas = Formularios::LineasEncabezado();
    return {
        {2.0, 0.45 + dy, 8, lineas.value(0), true},
        {2.0, 0.77 + dy, 7, lineas.value(1)},
        {2.0, 1.05 + dy, 7, lineas.value(2)},
        {3.2, 1.45 + dy, 7, QStringLiteral("Cta. Recaudadora N° ") + Formularios::CuentaRecaudadora()},
        {9.2, 1.95 + dy, 9, QStringLiteral("DATOS DEL AGENTE DE ") + op},
        {1.6, 3.05 + dy, 14, percepcion ? QStringLiteral("AP01") : QStringLiteral("AR01")},
        {12.2, 2.62 + dy, 7, QStringLiteral("N° AGENTE DE ") + op + QStringLiteral(" :")},
        {12.2, 3.05 + dy, 7, QStringLiteral("PERIODO :")},
        {8.9, 3.40 + dy, 7, QStringLiteral("APELLIDO Y NOMBRE O RAZON SOCIAL")},
        {8.9, 4.60 + dy, 7, QStringLiteral("FECHA  DE  PAGO :")},
        {14.2, 4.60 + dy, 7, QStringLiteral("IMPORTE DEPOSITADO : ")},
        {8.9, 5.22 + dy, 7, QStringLiteral("SON :")},
        {0.9, 6.35 + dy, 7, QStringLiteral("EFECTIVO")},
        {0.9, 6.85 + dy, 7, QStringLiteral("CHEQUE N°")},
        {0.9, 7.35 + dy, 7, QStringLiteral("C/BANCO:")},
        {0.9, 7.85 + dy, 7, QStringLiteral("SUCURSAL :")},
        {10.0, 6.55 + dy, 7, QStringLiteral("CODIGO  DE  BARRAS")},
        {1.5, 8.75 + dy, 7, QStringLiteral("FIRMA")},
        {5.0, 8.75 + dy, 7, QStringLiteral("SELLAR  AL  DORSO")},
        {12.0, 8.75 + dy, 8, QString::fromUtf8(kTalones[copia])},
    };
}

// The boxes are in a single copy's own coordinates; Dibujar adds the copy's offset.
std::vector<Caja> CajasBoleta()
{
    return {{0.4, 0.3, 20.6, 9.5},
            {8.7, 1.8, 20.4, 5.05},
            // The amount in words: after "SON :", and on a second line across
            // the slip, which holds the words of 999.999.999,99 at 10 points.
            {0.7, 5.05, 20.4, 6.05},
            {0.7, 6.2, 6.6, 8.3},
            {9.0, 6.45, 20.3, 8.6},
            {0.7, 8.5, 8.8, 9.3}};
}

// The code depends only on the data, so it is computed once before the loop. When it is empty, all
// three copies are still drawn, but without a bar code, and false is returned.
bool ImprimirBoleta(VSPrinter& vp, const DatosBoleta& d)
{
    // A code that would read as other figures is never drawn.
    const std::optional<QString> codigo =
        PagosARP::CodigoBarras(d.numAgente, d.periodo, d.numero, d.fechaPago, d.importe);
    // The font state is reset once before the loop; inside it, each copy's labels leave their last
    // size and weight, so the data is written at 10-point bold explicitly.
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(false);
    vp.FontSize(8.25);
    for (int k = 0; k < 3; ++k) {
        const double dy = 9.92 * k;
        Formularios::DibujarEmblema(vp, T(kEmblemaBoleta[0]), T(kEmblemaBoleta[1] + dy), T(kEmblemaBoleta[2]));
        Dibujar(vp, EtiquetasBoleta(d.percepcion, k), CajasBoleta(), dy);
        vp.FontSize(10);
        vp.FontBold(true);
        Escribir(vp, 17.17, 2.59 + dy, d.numAgente);
        Escribir(vp, 14.74, 3.02 + dy, d.periodo);
        Escribir(vp, 4.02, 3.79 + dy, d.numero);
        // The name stays inside box 2, the amount in words inside its own box.
        vp.CurrentX(T(8.90));
        vp.CurrentY(T(3.79 + dy));
        // The name gets the 11.4 cm (20.3 − 8.90) up to the right edge of box 2, starting at 10
        // points; the size is set back to 10 after the call so the following texts do not inherit
        // what PonerAjustado left.
        PonerAjustado(vp, d.nombre, T(20.3 - 8.90), 10);
        vp.FontSize(10);
        Escribir(vp, 11.63, 4.57 + dy, d.fechaPago);
        Escribir(vp, 17.42, 4.57 + dy, d.importe);
        // The amount in words is written only when the amount text is numeric; otherwise the SON
        // box stays empty while the amount itself is still printed.
        if (VB::IsNumeric(d.importe)) {
            vp.CurrentX(T(9.96));
            vp.CurrentY(T(5.19 + dy));
            // The first line starts after "SON :" at 9.96 cm and may take 10.34 cm; the rest
            // continues on a second line from 0.9 cm at 5.59 cm down, 19.4 cm wide.
            PonerEnDosLineas(vp, d.enLetras, T(20.3 - 9.96), T(0.9), T(5.59 + dy), T(20.3 - 0.9), 10);
            vp.FontSize(10);
        }
        if (!codigo) continue;
        Barcode bc;
        bc.Data = *codigo;
        // The code is placed 10 cm across and 7 cm down the copy, 9 cm wide and 1.4 cm tall, each
        // rounded to whole twips (10 cm gives 5669).
        bc.Dibujar(vp, int(std::lround(T(10.00))), int(std::lround(T(7.00 + dy))), int(std::lround(T(9.00))),
                   int(std::lround(T(1.40))));
    }
    return codigo.has_value();
}

// ---- Declaration ---------------------------------------------------------------------------

std::vector<Etiqueta> EtiquetasDeclaracion(bool percepcion)
{
    // forma names the slip form the declaration lists (AP01 or AR01), while the form title printed
    // at the top is AP02 or IB16.
    const QString op = percepcion ? QStringLiteral("PERCEPCION") : QStringLiteral("RETENCION");
    const QString forma = percepcion ? QStringLiteral("AP01") : QStringLiteral("AR01");
    const QStringList lineas = Formularios::LineasEncabezado();
    return {
        {2.1, 0.7, 9, lineas.value(0), true},
        {2.1, 1.06, 8, lineas.value(1)},
        {2.1, 1.38, 8, lineas.value(2)},
        {13.2, 1.13, 8, QStringLiteral("Comprobante N°")},
        {13.2, 1.75, 8, QStringLiteral("ZIRODOZO S/LOS INGRESOS BRUTOS")},
        {13.2, 2.15, 10,
         QStringLiteral("FORMULARIO ") + (percepcion ? QStringLiteral("AP02") : QStringLiteral("IB16"))},
        {13.2, 2.6, 8, QStringLiteral("DECLARACION JURADA")},
        {13.2, 2.95, 8, QStringLiteral("MENSUAL")},
        {13.2, 3.3, 8, QStringLiteral("AGENTES  DE  ") + op},
        {13.2, 3.65, 8, QStringLiteral("EN EL  I.S.I.B.")},
        {9.3, 1.0, 7, QStringLiteral("Recepción")},
        {9.3, 3.5, 7, QStringLiteral("Sello Fechador")},
        {0.8, 4.78, 7, QStringLiteral("PERIODO DE  LA  ") + op + QStringLiteral(":")},
        {0.8, 5.36, 7, QStringLiteral("NOMBRE DEL AGENTE :")},
        {0.8, 5.71, 7, QStringLiteral("N°  DE  AGENTE :")},
        {7.6, 5.69, 7, QStringLiteral("N° DE  C.U.I.T.:")},
        {13.9, 5.69, 7, QStringLiteral("N° DE  I.B.:")},
        {2.6, 6.3, 7, QStringLiteral("FECHA   DE   ") + forma},
        {6.9, 6.3, 7, QStringLiteral("N°  DE   ") + forma},
        {15.9, 6.3, 7, QStringLiteral("IMPORTE   DEPOSITADO")},
        {0.8, 19.63, 8, percepcion ? QStringLiteral("TOTAL  PERCIBIDO :") : QStringLiteral("TOTAL  RETENIDO :")},
        {11.2, 19.63, 8, QStringLiteral("TOTAL  DEPOSITADO :")},
        {0.8, 20.9, 8,
         QStringLiteral("Declaro que los datos consignados en esta declaración son correctos y completos y que la "
                        "he confeccionado")},
        {0.8, 21.3, 8,
         QStringLiteral("sin omitir ni falsear dato alguno que deba contener, siendo fiel expresión de "
                        "la verdad.")},
        {0.8, 24.2, 8, QStringLiteral("En carácter de:")},
        {13.0, 24.2, 8, QStringLiteral("Firma y Aclaración")},
    };
}

// The declaration has no copies, so these boxes are drawn with an offset of 0.
std::vector<Caja> CajasDeclaracion()
{
    return {{0.5, 0.4, 20.5, 4.3},  {9.0, 0.8, 12.8, 4.0},   {0.5, 4.5, 20.5, 6.15}, {0.5, 6.15, 20.5, 6.7},
            {0.5, 6.7, 20.5, 19.3}, {0.5, 19.4, 20.5, 20.3}, {0.5, 20.6, 20.5, 25.0}};
}

void ImprimirCabecera(VSPrinter& vp, const DatosDeclaracion& d)
{
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(false);
    vp.FontSize(8.25);
    Formularios::DibujarEmblema(vp, T(kEmblemaDeclaracion[0]), T(kEmblemaDeclaracion[1]), T(kEmblemaDeclaracion[2]));
    Dibujar(vp, EtiquetasDeclaracion(d.percepcion), CajasDeclaracion(), 0);
    vp.FontSize(8);
    vp.FontBold(true);
    Escribir(vp, 15.71, 1.13, d.numero);
    // The period follows its label, and "PERIODO DE  LA  PERCEPCION:" is one character longer than
    // the RETENCION label, hence the larger x.
    Escribir(vp, d.percepcion ? 6.50 : 6.29, 4.75, d.periodo);
    vp.CurrentX(T(5.32));
    vp.CurrentY(T(5.33));
    PonerAjustado(vp, d.nombre, T(20.4 - 5.32), 8); // inside box 3
    // Set back to 8 points because PonerAjustado may have left another size.
    vp.FontSize(8);
    Escribir(vp, 4.39, 5.68, d.numAgente);
    Escribir(vp, 9.70, 5.66, d.cuit);
    Escribir(vp, 15.79, 5.66, d.ingBrut);
}

// The payments come in order of payment date and then Arp_ID, so lines with the same date keep a
// stable order.
Cuerpo LeerCuerpo(AccesoDatos& datos, const PagosARP::Declaracion& d)
{
    Cuerpo c;
    const bool per = PagosARP::EsPercepcion(d.operacion);
    const QString op = per ? QStringLiteral("Percepción") : QStringLiteral("Retención");
    // A payment belongs to the declaration when it was declared with exactly this range (FechaDDJJ
    // set, not taken late, Arp_Desde and Arp_Hasta equal to d's), or when it was taken late into
    // this period (no FechaDDJJ, Periodo_DDJJOutDate equal to d.periodo).
    const QString desde = QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) "
                                         " INNER JOIN Form_ARP ON Form_Cp01.CP01_ID = Form_ARP.CP01_ID "
                                         " Where CMD.CMD_ID = ? AND Arp_Operacion = ? AND "
                                         " ((Arp_FechaDDJJ Is Not Null AND Arp_Periodo_DDJJOutDate Is Null "
                                         "   AND Arp_Desde = ? AND Arp_Hasta = ?) "
                                         "  OR (Arp_FechaDDJJ Is Null AND Arp_Periodo_DDJJOutDate = ?)) ");
    // These are bound to the five "?" of desde in order; the deposited total reuses both desde and
    // v, so the two must always change together.
    const QVariantList v = {d.cmdId, op, d.desde, d.hasta, d.periodo};
    Recordset rs;
    // Any result other than 1 counts as a failure: leido stays false and motivo carries the
    // database's reason.
    if (datos.AbrirConsulta(QStringLiteral("Select Arp_FechaPago, Arp_NumFormulario, Arp_Importe_Depositado, "
                                           "Arp_Saldo ") +
                                desde + QStringLiteral(" Order by Arp_FechaPago, Arp_ID"),
                            rs, v) != 1) {
        c.motivo = datos.UltimoError();
        return c;
    }
    for (; !rs.Eof(); rs.MoveNext())
        c.lineas.push_back({rs.Campo(QStringLiteral("Arp_FechaPago")), rs.Campo(QStringLiteral("Arp_NumFormulario")),
                            rs.Campo(QStringLiteral("Arp_Importe_Depositado"))});
    rs.Close();
    // No payments: leido stays false with motivo empty, which is how an empty declaration is told
    // apart from a failed read.
    if (c.lineas.empty()) return c;
    c.leido = true;
    // An empty or NULL sum gives 0, as when the register has no rows, but a failed query clears
    // leido so that no body is printed at all.
    auto suma = [&](const QString& sql, const QVariantList& valores) {
        Recordset s;
        double r = 0;
        if (datos.AbrirConsulta(sql, s, valores) == 1) {
            if (!s.Eof() && !s.Campo(0).isNull()) r = s.Campo(0).toDouble();
            s.Close();
        } else {
            // An unread total is not 0: nothing is printed rather than a wrong sum.
            c.leido = false;
            c.motivo = datos.UltimoError();
        }
        return r;
    };
    const QString t = per ? QStringLiteral("Form_AgentPercepcion") : QStringLiteral("Form_AgentRetencion");
    const QString p = per ? QStringLiteral("AgPer_") : QStringLiteral("AgRet_");
    const QString f = per ? QStringLiteral("AgPer_Fecha_Percepcion") : QStringLiteral("AgRet_Fecha_Retencion");
    const QString i = per ? QStringLiteral("AgPer_Imp_Percibido") : QStringLiteral("AgRet_Imp_Retenido");
    // Sums the register's amounts that belong to the same declaration: rows dated within
    // desde..hasta inclusive and declared, or taken late into the period. %4 is the prefix, so
    // %4FechaDDJJ becomes AgRet_FechaDDJJ or AgPer_FechaDDJJ.
    c.totalRegistro =
        suma(QStringLiteral("Select Sum(%1.%2) FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) "
                            " INNER JOIN %1 ON Form_Cp01.CP01_ID = %1.CP01_ID Where CMD.CMD_ID = ? AND "
                            " ((%3 >= ? AND %3 <= ? AND %4FechaDDJJ Is Not Null) "
                            "  OR (%4FechaDDJJ Is Null AND %4Periodo_DDJJOutDate = ?))")
                 .arg(t, i, f, p),
             {d.cmdId, d.desde, d.hasta, d.periodo});
    c.totalDepositado = suma(QStringLiteral("Select Sum(Arp_Importe_Depositado) ") + desde, v);
    return c;
}

// Prints nothing unless LeerCuerpo read the payments and both totals.
void ImprimirCuerpo(VSPrinter& vp, const Cuerpo& c)
{
    if (!c.leido) return;
    vp.FontName(QStringLiteral("Arial"));
    int linea = 1;
    for (const LineaPago& l : c.lineas) {
        vp.FontSize(8);
        vp.FontBold(true);
        const double y = 6.79 + 0.405 * (linea - 1);
        const QDate fecha = l.fecha.toDate();
        if (!l.fecha.isNull() && fecha.isValid()) Escribir(vp, 3.14, y, VB::CStr(fecha));
        Escribir(vp, 7.39, y, l.numero.isNull() ? QString() : l.numero.toString());
        bool ok = false;
        // A NULL or non-numeric amount leaves ok false and its column blank; the printed total
        // comes from the database's sum, not from these lines.
        const double importe = l.importe.isNull() ? 0 : l.importe.toDouble(&ok);
        if (ok) {
            vp.CurrentX(T(16.50));
            vp.CurrentY(T(y));
            vp.Text(AlineaStringCopia(vp, PagosARP::Importe(importe), 2.5, 2));
        }
        // After every thirtieth line a new page is started and the count restarts, so the 31st
        // payment prints at 6.79 cm on page 2.
        if (++linea > 30) {
            vp.NewPage();
            linea = 1;
        }
    }
    // The totals are written once, at 19.60 cm, on whatever page the lines ended.
    vp.FontSize(10);
    vp.FontBold(true);
    vp.CurrentX(T(5.50));
    vp.CurrentY(T(19.60));
    vp.Text(AlineaStringCopia(vp, PagosARP::Importe(c.totalRegistro), 2.5, 2));
    vp.CurrentX(T(15.50));
    vp.CurrentY(T(19.60));
    vp.Text(AlineaStringCopia(vp, PagosARP::Importe(c.totalDepositado), 2.5, 2));
}

} // namespace ImpresionARP
