/*
 * Lays out the monthly return's printed page and builds the same figures as a strip of numbered
 * boxes and as one fixed-width text record. Static tables give the page's frames, fixed texts and
 * rules in millimetres; ValoresPagina places a Valores on that page, and Tira places it again as
 * box codes with digit values. Registro joins the same values in box order into a "D3" record,
 * noting every box whose value does not fit its width. MotivoRechazo turns those noted boxes into
 * one message through the Campo table. Amounts pass through Importe and then lose every non-digit,
 * so strip and record carry them as plain hundredths.
 */
#include "monthly/ImpresionSid3.h"

#include "platform/VB.h"
#include "shell/MiModulo.h"
#include "platform/Utilidades.h"
#include "shell/Formularios.h"
#include "shell/SecuenciaImpresion.h"
#include "shell/TextoImpreso.h"

#include <QDate>

#include <cmath>

namespace ImpresionSid3 {

namespace {

// Keeps only the digits of a text, so a formatted amount such as "1,234.50" gives "123450"
// whatever grouping and decimal signs the regional settings use.
QString digitos(const QString& t) { return MiModulo::Util().SoloDigitos(t); }

// Income totals reduced to their digits; "" when the sum is 0.
QString totalDigitos(double suma)
{
    // The sum goes through the two-decimal format first: 12.5 gives "12.50" and then "1250", and
    // 0.004 gives "0.00" and then "000".
    const QString d = digitos(Importe(suma));
    // A run of zeros counts as no income: the box stays empty instead of holding zeros.
    return d.toLongLong() == 0 ? QString() : d;
}

// An invalid QDate stands for any text VB::IsDate refuses; every caller tests isValid before using
// it.
QDate fecha(const QString& t) { return VB::IsDate(t) ? VB::CDate(t) : QDate(); }

QString ddmmyyyy(const QString& t)
{
    const QDate d = fecha(t);
    // Eight characters: day and month with leading zeros, then the four-digit year; a text that is
    // not a date gives "".
    return d.isValid() ? d.toString(QStringLiteral("ddMMyyyy")) : QString();
}

} // namespace

// Two decimals with thousands grouping, as VB::Format gives them under the regional settings;
// every amount on the page and in the record goes through here.
QString Importe(double valor) { return VB::Format(valor, QStringLiteral("#,##0.00")); }

// A non-numeric text gives "" rather than "0.00", so an empty box prints nothing.
QString ImporteDe(const QString& texto) { return VB::IsNumeric(texto) ? Importe(VB::CDbl(texto)) : QString(); }

QString MarcaSistema(const QString& sistemaPago)
{
    // The comparison ignores case; any other value, the empty one included, gives "CP03/00".
    return sistemaPago.toUpper() == QStringLiteral("SID3") ? QStringLiteral("SID3") : QStringLiteral("CP03/00");
}

// The right edge of the widened frames 12 to 15, where the tables' rules end.
constexpr double kDerTabla = 184.4;

// Each frame is left, top, right and bottom in millimetres plus its fill; the static vector is
// built once and shared by every print.
const QVector<Marco>& Marcos()
{
    // Frames 5, 6 and 12 to 15 reach 1.4 mm further right than the form's
    // 183 mm: the 10-point caption of frame 6 and the column heads' last
    // words end beyond it. Frame 13 ends 0.2 mm lower, under the commas of
    // the minimum's row.
    static const QVector<Marco> m = {
        {0, 3, 185, 38, kPanel},
        {2, 5, 70, 36, kBlanco},
        {71, 5, 115, 36, kGris},
        {73, 7, 113, 34, kBlanco},
        {116, 5, 184.4, 17, kBlanco},
        {116, 18, 184.4, 36, kGris},
        {0, 39, 185, 44, kPanel},
        {10, 39, 175, 44, kGris},
        {0, 45, 185, 228, kPanel},
        {2, 46, 183, 53, kGris},
        {2, 51, 183, 65, kBlanco},
        {2, 66, kDerTabla, 73, kGris},
        {2, 71, kDerTabla, 102.2, kBlanco},
        {2, 103, kDerTabla, 110, kGris},
        {2, 108, kDerTabla, 136, kBlanco},
        {2, 137, 91, 144, kGris},
        {2, 142, 91, 156, kBlanco},
        {93, 137, 183, 144, kGris},
        {93, 142, 183, 156, kBlanco},
        {110, 143, 114, 146.5, kBlanco},
        {138, 143, 142, 146.5, kBlanco},
        {2, 157, 183, 170, kBlanco},
        {2, 171, 183, 183, kBlanco},
        {2, 184, 183, 226, kBlanco},
    };
    return m;
}

const QVector<Texto>& TextosFijos()
{
    // The fill character for the cheque, bank and branch blanks; the lambda below repeats u[0] 16
    // or 37 times.
    const QString u = QStringLiteral("_");
    // Built on the first call only: the heading lines are read from Formularios once, and a later
    // change to them does not reach this table.
    static const QVector<Texto> t = [&] {
        // value() gives "" for a line the heading lacks, so fewer than three lines leave those
        // texts blank instead of failing.
        const QStringList lineas = Formularios::LineasEncabezado();
        return QVector<Texto>{
            {lineas.value(0), 18, 20, 8, true},
            {lineas.value(1), 14, 23, 8, true},
            {lineas.value(2), 6, 26, 8, true},
            {QStringLiteral("TESCA"), 11, 29, 8, true},
            {QStringLiteral("PROVINCIA DEL VALDORA"), 17, 32, 8, true},
            {QStringLiteral("Sello y Firma del Cajero"), 74, 29, 9, true},
            {QStringLiteral("Comprobante Nº"), 117, 10, 10, true},
            {QStringLiteral("ZIRODOZO S/ LOS INGRESOS BRUTOS"), 117, 19, 10, true},
            {QStringLiteral("Formulario"), 138, 23, 12, true}, // [8]: the heading mark follows
            {QStringLiteral("DECLARACION  JURADA  DE  ANTICIPO  MENSUAL  I.S.I.B."), 35, 39, 12, true},
            {QStringLiteral("DATOS  REFERENCIALES  DEL  CONTRIBUYENTE"), 5, 47, 10, true},
            {QStringLiteral("Apellido y Nombre / Razón Social :"), 5, 52, 10, true},
            {QStringLiteral("C.U.I.T.:"), 5, 56, 10, true},
            {QStringLiteral("Nº de I.S.I.B.:"), 70, 56, 10, true},
            {QStringLiteral("Trámite:"), 117, 56, 10, true},
            {QStringLiteral("Período:"), 5, 60, 10, true},
            {QStringLiteral("Fecha de Vencimiento:"), 85, 60, 10, true},
            {QStringLiteral("LIQUIDACION  DEL  ZIRODOZO"), 5, 67, 10, true},
            {kCabezasActividad, 3, 71, 10, true}, // [18]: the activity rules follow
            {QStringLiteral("DETERMINACION  DEL  SALDO  DEL  ZIRODOZO  A  INGRESAR"), 5, 104, 10, true},
            {kCabezasSaldo, 5, 109, 10, true}, // [20]: the balance rules, frames 16 and 17 follow
            {QStringLiteral("DETERMINACION  DEL  IMPORTE  A  INGRESAR"), 5, 138, 10, true}, // [21]: frames 18, 19
            {QStringLiteral("FORMA DE PAGO"), 95, 138, 10, true},
            {QStringLiteral("Efectivo"), 95, 143, 10, false},
            {QStringLiteral("Cheque           N°") + QString(16, u[0]), 124, 143, 10, false},
            {QStringLiteral("C/ Banco") + QString(37, u[0]), 95, 147, 10, false},
            {QStringLiteral("Sucursal ") + QString(37, u[0]), 95, 151.5, 10, false}, // [26]: frames 20, 21
            {QStringLiteral("Anticipo del Período"), 5, 113, 8, false},
            {QStringLiteral("Retenciones"), 5, 116, 8, false},
            {QStringLiteral("Percepciones"), 5, 119, 8, false},
            {QStringLiteral("Compensaciones"), 5, 122, 8, false},
            {QStringLiteral("Otros Pagos a Cuenta"), 5, 124.8, 8, false},
            {QStringLiteral("SUBTOTALES"), 5, 128.5, 8, false},
            {QStringLiteral("SALDO RESULTANTE"), 5, 132, 8, false},
            {QStringLiteral("Total de Ingresos Gravados"), 5, 92.7, 8, false},
            {QStringLiteral("Total de Ingresos No Gravados"), 5, 95.7, 8, false},
            {QStringLiteral("Total de Ingresos Exentos"), 5, 98.7, 8, false},
            {QStringLiteral("Total Zirodozo"), 121, 95.7, 8, false},
            {QStringLiteral("Mínimo Computable"), 121, 98.7, 8, false}, // [38]: the amount-to-pay rules
            {QStringLiteral("Saldo Resultante a Favor Tesca:"), 5, 143, 8, false},
            {QStringLiteral("Interés por Mora:"), 5, 147, 8, false},
            {QStringLiteral("TOTAL A DEPOSITAR:"), 5, 152, 8, false}, // [41]: frame 22
            {QStringLiteral("Fecha de Pago:"), 5, 159, 8, false},
            {QStringLiteral("Importe Depositado:"), 105, 159, 8, false},
            {QStringLiteral("Son Pesos:"), 5, 165, 10, false}, // [44]: frame 23
            {QStringLiteral("Declaro que los datos consignados en éste formulario son correctos y completos y que he "
                            "confeccionado la presen-"),
             5, 172, 9, false},
            {QStringLiteral("te, utilizando el programa aplicativo entregado y aprobado por la Tesca, sin omitir ni "
                            "falsear dato alguno que deba"),
             5, 175, 9, false},
            {QStringLiteral("contener, siendo fiel expresión de la verdad.-"), 5, 178, 9, false},
        };
    }();
    return t;
}

// Each rule is x1, y1, x2, y2 and a thickness; the table's columns run from 2 to 22 for codes, 22
// to 120 for denominations and from 120 to the right edge for rate, base and tax.
const QVector<Regla>& ReglasActividades()
{
    // The rows lie 3 mm apart and an 8-point line's glyphs reach 3.09 mm,
    // from an accented capital's top to a descender's foot: no rule fits
    // between two rows of denominations, which are not ruled across. The
    // codes and the figures reach from the digits' tops to the commas, and
    // their rules lie in the white between two rows (0.35 mm below a row's
    // top). The two inner columns are ruled where neither the heads nor the
    // widest amounts of the record reach: beside the heads, then below them.
    static const QVector<Regla> r = [] {
        // Assembled in a lambda so the loop below can add its rules to the static vector once.
        QVector<Regla> v;
        // Under the heads: above the first row's figures, below the "p" of
        // "Imp." that reaches that row's top; over the denominations, higher,
        // above the first row's accents.
        v.append({2, 75.25, 22, 75.25, kGruesa});
        // The rule over the denominations lies 0.62 mm above its neighbours, the only place where
        // the heads' "p" does not reach down.
        v.append({22, 74.63, 120, 74.63, kGruesa});
        v.append({120, 75.25, kDerTabla, 75.25, kGruesa});
        // y takes 78, 81, 84, 87 and 90: five fine rules at 78.35 to 90.35 on the code column and
        // five on the figures, none across the denominations.
        for (int y = 78; y <= 90; y += 3) {
            v.append({2, y + 0.35, 22, y + 0.35, kFina});
            v.append({120, y + 0.35, kDerTabla, y + 0.35, kFina});
        }
        // Under the sixth row, above the income totals' first label: thick
        // only where no label lies below it.
        v.append({2, 93.07, 22, 93.07, kFina});
        v.append({120, 93.3, kDerTabla, 93.3, kGruesa});
        v.append({2, 96.08, kDerTabla, 96.08, kFina});
        v.append({2, 99.05, kDerTabla, 99.05, kFina});
        // Vertical rules: 22 closes the codes column down to the sixth row; the figures columns
        // are split at 147.7 and 166.4 within the heads (71 to 75.25) and at 143 and 164 below
        // them, so the rules stay clear of the heads' words.
        v.append({22, 71, 22, 93.07, kFina});
        v.append({147.7, 71, 147.7, 75.25, kFina});
        v.append({143, 75.25, 143, 93.3, kFina});
        v.append({166.4, 71, 166.4, 75.25, kFina});
        v.append({164, 75.25, 164, 93.3, kFina});
        // The only vertical that runs on through the income totals, down to 102, separating the
        // totals' labels from "Total Zirodozo" and the minimum.
        v.append({120, 71, 120, 102, kFina});
        return v;
    }();
    return r;
}

// Horizontal rules roughly 3 mm apart from 113.2 down to 132; the verticals at 99, 126 and 155
// bound the quantity, total and period columns, each half a millimetre outside the edges
// ValoresPagina gives those values.
const QVector<Regla>& ReglasSaldo()
{
    // Each rule in the white between a row's descenders ("Período", commas)
    // and the next row's capitals; the top one is as thick as that white
    // holds under the heads' descenders.
    static const QVector<Regla> r = {
        {2, 113.2, kDerTabla, 113.2, 0.04},    {2, 116.36, kDerTabla, 116.36, kFina},
        {2, 119.27, kDerTabla, 119.27, kFina}, {2, 122.36, kDerTabla, 122.36, kFina},
        {2, 125.27, kDerTabla, 125.27, kFina}, {2, 128.27, kDerTabla, 128.27, kGruesa},
        {99, 113.2, 99, 136, kFina},           {126, 113.2, 126, 136, kFina},
        {155, 113.2, 155, 136, kFina},         {2, 132, kDerTabla, 132, kFina},
    };
    return r;
}

const QVector<Regla>& ReglasImporte()
{
    // Two fine rules across the left panel of the amount to pay, between its three rows.
    static const QVector<Regla> r = {{2, 147, 91, 147, kFina}, {2, 151, 91, 151, kFina}};
    return r;
}

// Every entry carries the text, its x and y, the point size, whether it is bold, a width mask, and
// the left and right edges of its column.
QVector<ValorImpreso> ValoresPagina(const Valores& v)
{
    // The mask shared by every amount column; codes, rates and quantities carry their own masks.
    const QString m = QStringLiteral("9999999.99");
    // Amounts taken from the window's boxes print with the regional grouping
    // like the ones computed here, however the box shows them.
    auto agrupado = [](const QString& t) { return VB::IsNumeric(t) ? Importe(VB::CDbl(t)) : t; };
    // Each value with the edges of its column or box (x as the table's).
    QVector<ValorImpreso> r;
    r.append({v.numero, 146, 14, 10, true, QString(), 146, 182.5});
    // A name over 50 characters drops from 9 to 6 points, so it stays between 64 and 182.5.
    r.append({v.nombre, 64, 56, v.nombre.size() > 50 ? 6.0 : 9.0, false, QString(), 64, 182.5});
    r.append({v.cuit, 20, 60, 9, false, QString(), 20, 69});
    r.append({v.ingBrut, 93, 60, 9, false, QString(), 93, 116});
    r.append({v.tramiteDesc, 132, 60, 9, false, QString(), 132, 182.5});
    r.append({v.periodo, 21, 64, 9, false, QString(), 21, 84});
    r.append({v.vencimiento, 125, 64, 9, false, QString(), 125, 182.5});
    // k runs 1 to 6: y = 76 + 3k gives 79, 82 and so on up to 94, the same 3 mm step as the
    // activity rules.
    for (int k = 1; k <= 6; ++k) {
        const Linea& l = v.lineas[k - 1];
        const double y = 76 + 3 * k;
        r.append({l.codigo, 6, y, 8, false, QStringLiteral("9999999"), 2.5, 21.5});
        r.append({l.denominacion, 24, y, 8, false, QString(), 24, 119.5});
        r.append({l.alicuota, 133, y, 8, false, QStringLiteral("999.99"), 120.5, 142.5});
        r.append({l.base, 146, y, 8, false, m, 143.5, 163.5});
        r.append({l.impuesto, 166, y, 8, false, m, 164.5, 183.9});
    }
    // The three income totals arrive as numbers and are formatted here; the other amounts arrive
    // as the window's texts and pass through agrupado.
    r.append({Importe(v.gravado), 65, 97, 8, false, m, 48, 119.5});
    r.append({Importe(v.noGravado), 65, 100, 8, false, m, 48, 119.5});
    r.append({Importe(v.exento), 65, 103, 8, false, m, 48, 119.5});
    r.append({agrupado(v.totalImpuesto), 166, 100, 8, false, m, 147, 182.5});
    r.append({agrupado(v.minimo), 166, 103, 8, false, m, 147, 182.5});
    // The period's tax prints twice: in its own row at 117 and again in the subtotals row at 132.
    r.append({agrupado(v.impuestoPeriodo), 162, 117, 8, false, m, 155.5, 182.5});
    // The page's register rows: withholdings, collections, compensations, other payments.
    const int orden[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i) {
        const double y = 120 + 3 * i;
        r.append({v.cantidad[orden[i]], 108, y, 8, false, QStringLiteral("999999"), 99.5, 125.5});
        r.append({agrupado(v.total[orden[i]]), 134, y, 8, false, m, 126.5, 154.5});
    }
    r.append({agrupado(v.deducciones), 134, 132, 8, false, m, 126.5, 154.5});
    r.append({agrupado(v.impuestoPeriodo), 162, 132, 8, false, m, 155.5, 182.5});
    r.append({agrupado(v.favorContrib), 134, 136, 8, false, m, 126.5, 154.5});
    r.append({agrupado(v.favorTesca), 162, 136, 8, false, m, 155.5, 182.5});
    // The balance in the Tesca's favour appears a second time here, in the panel of the amount to
    // pay.
    r.append({agrupado(v.favorTesca), 70, 147, 8, false, m, 46, 90.5});
    r.append({agrupado(v.interes), 70, 151, 8, false, m, 46, 90.5});
    r.append({agrupado(v.totalDepositar), 70, 156, 8, true, m, 46, 90.5});
    r.append({v.fechaPago, 35, 163, 10, true, QString(), 35, 90});
    r.append({agrupado(v.depositado), 150, 163, 10, true, m, 131, 182.5});
    r.append({v.enLetras, 25, 169, 9, false, QString(), 25, 182.5});
    return r;
}

// Four columns of boxes, each a pair of x values for the box code and its value, in rows 3 mm
// apart from 188 to 227; a row left out of a column stays empty.
QVector<Casilla> Tira(const Valores& v)
{
    const QString m = QStringLiteral("9999999.99");
    const QString c7 = QStringLiteral("9999999");
    QVector<Casilla> r;
    // Each tuple is box code, row, value and mask; the code is Latin-1 text turned into a QString.
    auto col = [&](double xe, double xv, std::initializer_list<std::tuple<const char*, double, QString, QString>> cs) {
        for (const auto& [caja, y, valor, mascara] : cs)
            r.append({QString::fromLatin1(caja), xe, xv, y, valor, mascara});
    };
    const Linea* l = v.lineas;
    // The first box repeats "D3", the same two letters Registro puts at the head of the record.
    col(5, 10,
        {{"98", 188, QStringLiteral("D3"), QString()},
         {"00", 191, digitos(v.numero), QString()},
         {"01", 194, digitos(v.ingBrut), QString()},
         {"02", 197, digitos(v.periodo), QString()},
         {"03", 200, ddmmyyyy(v.vencimiento), QString()},
         {"07", 203, v.tramiteNum, QString()},
         {"08", 206, totalDigitos(v.gravado + v.noGravado + v.exento), m},
         {"09", 209, totalDigitos(v.noGravado + v.exento), m},
         {"11", 212, l[0].codigo, c7},
         {"12", 215, l[1].codigo, c7},
         {"13", 218, l[2].codigo, c7},
         {"14", 221, l[3].codigo, c7},
         {"15", 224, l[4].codigo, c7},
         {"16", 227, l[5].codigo, c7}});
    // This column skips the rows at 206 and 209, so the rates start at 212, three rows below the
    // last base.
    col(47, 52,
        {{"31", 188, digitos(l[0].base), m},
         {"32", 191, digitos(l[1].base), m},
         {"33", 194, digitos(l[2].base), m},
         {"34", 197, digitos(l[3].base), m},
         {"35", 200, digitos(l[4].base), m},
         {"36", 203, digitos(l[5].base), m},
         {"41", 212, digitos(l[0].alicuota), m},
         {"42", 215, digitos(l[1].alicuota), m},
         {"43", 218, digitos(l[2].alicuota), m},
         {"44", 221, digitos(l[3].alicuota), m},
         {"45", 224, digitos(l[4].alicuota), m},
         {"46", 227, digitos(l[5].alicuota), m}});
    col(94, 99,
        {{"51", 188, digitos(l[0].impuesto), m},
         {"52", 191, digitos(l[1].impuesto), m},
         {"53", 194, digitos(l[2].impuesto), m},
         {"54", 197, digitos(l[3].impuesto), m},
         {"55", 200, digitos(l[4].impuesto), m},
         {"56", 203, digitos(l[5].impuesto), m},
         {"57", 212, digitos(v.totalImpuesto), m},
         {"58", 215, digitos(v.minimo), m},
         {"59", 218, digitos(v.impuestoPeriodo), m},
         {"62", 221, digitos(v.total[0]), m},
         {"64", 224, digitos(v.total[2]), m},
         {"66", 227, digitos(v.favorTesca), m}});
    // The quantities follow the page's order, 0, 1, 3 and 2, while boxes 62 to 72 take the totals
    // by their Valores index.
    col(139, 144,
        {{"67", 188, digitos(v.favorContrib), m},
         {"68", 191, digitos(v.interes), m},
         {"69", 194, digitos(v.depositado), m},
         {"70", 197, digitos(v.total[1]), m},
         {"71", 200, digitos(v.cuit), QString()},
         {"72", 203, digitos(v.total[3]), m},
         {"73", 206, digitos(Importe(v.gravado)), m},
         {"74", 209, digitos(Importe(v.noGravado)), m},
         {"75", 212, digitos(Importe(v.exento)), m},
         {"76", 215, v.cantidad[0], m},
         {"77", 218, v.cantidad[1], m},
         {"78", 221, v.cantidad[3], m},
         {"79", 224, v.cantidad[2], m},
         {"80", 227, ddmmyyyy(v.fechaPago), QString()}});
    return r;
}

// Returns "" as soon as any box fails; caja gets the first failing box, and rechazadas, when
// given, receives every failing box with the width it was held to.
QString Registro(const Valores& v, QString* caja, QVector<CasillaRechazada>* rechazadas)
{
    QString r = QStringLiteral("D3");
    bool ok = true;
    // Only the first failure sets caja, while ok is still true; each failure is appended, so a
    // caller sees all of them.
    auto fallo = [&](const char* c, int ancho) {
        if (ok && caja) *caja = QString::fromLatin1(c);
        if (rechazadas) rechazadas->append({QString::fromLatin1(c), ancho});
        ok = false;
    };
    // Whatever rellenar leaves in the value is appended even when it fails, so the boxes after it
    // are still checked and listed.
    auto campo = [&](const char* c, QString valor, int ancho) {
        if (!rellenar(valor, ancho)) fallo(c, ancho);
        r += valor;
    };
    // Six characters: day, month and a two-digit year. A text that is not a date appends nothing
    // and is recorded with width 0, which MotivoRechazo reads as a bad date.
    auto ddmmyy = [&](const char* c, const QString& t) {
        const QDate d = fecha(t);
        if (!d.isValid() || d.year() < 1) fallo(c, 0);
        // year % 100 padded to two places: 2005 gives "05", 1999 gives "99".
        r += d.isValid() ? d.toString(QStringLiteral("ddMM")) + QString::number(d.year() % 100).rightJustified(2, '0')
                         : QString();
    };
    // Form number, period and filing kind are not padded: they must already have their width.
    if (!(v.numero.size() == 9 && digitos(v.numero) == v.numero)) fallo("00", 9);
    r += v.numero;
    campo("01", v.ingBrut, 11);
    // The period's digits are month then four-digit year; the record keeps the month and the
    // year's last two digits, four characters in all.
    const QString p = digitos(v.periodo); // mmyyyy
    if (p.size() != 6) fallo("02", 6);
    r += p.left(2) + p.right(2);
    ddmmyy("03", v.vencimiento);
    // The filing kind must be exactly two digits.
    if (!(v.tramiteNum.size() == 2 && digitos(v.tramiteNum) == v.tramiteNum)) fallo("07", 2);
    r += v.tramiteNum;
    campo("08", totalDigitos(v.gravado + v.noGravado + v.exento), 9);
    campo("09", totalDigitos(v.noGravado + v.exento), 9);
    static const char* const cajasCodigo[6] = {"11", "12", "13", "14", "15", "16"};
    static const char* const cajasBase[6] = {"31", "32", "33", "34", "35", "36"};
    static const char* const cajasTasa[6] = {"41", "42", "43", "44", "45", "46"};
    static const char* const cajasImpuesto[6] = {"51", "52", "53", "54", "55", "56"};
    // Unlike the strip, the record takes all six codes first, then all bases, rates and taxes,
    // each group in line order.
    for (int k = 0; k < 6; ++k) campo(cajasCodigo[k], v.lineas[k].codigo, 6);
    for (int k = 0; k < 6; ++k) campo(cajasBase[k], v.lineas[k].base, 9);
    for (int k = 0; k < 6; ++k) campo(cajasTasa[k], v.lineas[k].alicuota, 4);
    for (int k = 0; k < 6; ++k) campo(cajasImpuesto[k], v.lineas[k].impuesto, 8);
    campo("57", v.totalImpuesto, 8);
    campo("58", v.minimo, 8);
    campo("59", v.impuestoPeriodo, 9);
    campo("62", v.total[0], 9);
    campo("64", v.total[2], 9);
    campo("66", v.favorTesca, 9);
    campo("67", v.favorContrib, 9);
    campo("68", v.interes, 9);
    campo("69", v.depositado, 9);
    campo("70", v.total[1], 9);
    campo("71", v.cuit, 11);
    campo("72", v.total[3], 9);
    campo("73", Importe(v.gravado), 9);
    campo("74", Importe(v.noGravado), 9);
    campo("75", Importe(v.exento), 9);
    campo("76", v.cantidad[0], 5);
    campo("77", v.cantidad[1], 5);
    campo("78", v.cantidad[3], 5);
    campo("79", v.cantidad[2], 5);
    ddmmyy("80", v.fechaPago);
    // The full-length check only runs when every box passed; a wrong total length is charged to
    // box "98" with the expected width.
    if (ok && r.size() != kLargoRegistro) fallo("98", kLargoRegistro);
    return ok ? r : QString();
}

namespace {
// A box of the strip as the window shows its value: the label beside the box
// or the column head ("%1" stands for the activity of a line's box), and how
// its digits are read (amounts and rates in hundredths).
enum class Lectura { Cifras, Centesimos, Unidades };
// One row per box or group of boxes: cajas may list several codes separated by spaces, all sharing
// one name and one way of reading.
struct Campo {
    const char* cajas;
    const char* nombre;
    Lectura lectura;
    // A sum's box is only chosen for the message when no box the user fills in failed.
    bool suma; // a sum of fields the user enters, not one of them
};
// A linear search that splits each row's codes on spaces; an unknown code gives nullptr, which
// callers replace with a generic name.
const Campo* CampoDe(const QString& caja)
{
    static const Campo campos[] = {
        {"00", "el número de formulario", Lectura::Cifras, false},
        {"01", "\"Ingresos Brutos\"", Lectura::Cifras, false},
        {"02", "el período (\"Mes\" y \"Año\")", Lectura::Cifras, false},
        {"03", "\"Fecha Vencimiento\"", Lectura::Cifras, false},
        {"07", "\"Tramite\"", Lectura::Cifras, false},
        {"08", "la suma de \"Grav/No Exento\", \"No Gravados\" y \"Exentos\"", Lectura::Centesimos, true},
        {"09", "la suma de \"No Gravados\" y \"Exentos\"", Lectura::Centesimos, true},
        {"11 12 13 14 15 16", "\"Actividad\" de %1", Lectura::Cifras, false},
        {"31 32 33 34 35 36", "\"Base Imp.\" de %1", Lectura::Centesimos, false},
        {"41 42 43 44 45 46", "\"Alicuota\" de %1", Lectura::Centesimos, false},
        {"51 52 53 54 55 56", "\"Zirodozo\" de %1", Lectura::Centesimos, false},
        {"57", "el total de la columna \"Zirodozo\"", Lectura::Centesimos, true},
        {"58", "el total de la columna \"Mínimo\"", Lectura::Centesimos, true},
        {"59", "\"Impuesto del período\"", Lectura::Centesimos, false},
        {"62", "el importe de Retenciones", Lectura::Centesimos, false},
        {"64", "el importe de Otros Pagos", Lectura::Centesimos, false},
        {"66", "\"Saldo Resultante a Favor de la Tesca\"", Lectura::Centesimos, false},
        {"67", "el \"Saldo Resultante\" a favor del contribuyente", Lectura::Centesimos, false},
        {"68", "\"Interés\"", Lectura::Centesimos, false},
        {"69", "\"Importe depositado\"", Lectura::Centesimos, false},
        {"70", "el importe de Percepciones", Lectura::Centesimos, false},
        {"71", "\"CUIT\"", Lectura::Cifras, false},
        {"72", "el importe de Compensaciones", Lectura::Centesimos, false},
        {"73", "\"Grav/No Exento\"", Lectura::Centesimos, false},
        {"74", "\"No Gravados\"", Lectura::Centesimos, false},
        {"75", "\"Exentos\"", Lectura::Centesimos, false},
        {"76", "la cantidad de Retenciones", Lectura::Unidades, false},
        {"77", "la cantidad de Percepciones", Lectura::Unidades, false},
        {"78", "la cantidad de Compensaciones", Lectura::Unidades, false},
        {"79", "la cantidad de Otros Pagos", Lectura::Unidades, false},
        {"80", "\"Fecha Pago\"", Lectura::Cifras, false},
        {"98", "el registro", Lectura::Cifras, false},
    };
    for (const Campo& c : campos)
        if (QString::fromLatin1(c.cajas).split(QLatin1Char(' ')).contains(caja)) return &c;
    return nullptr;
}

// The largest value a field of `ancho` digits holds, as the window shows it.
QString Maximo(Lectura lectura, int ancho)
{
    // ancho nines: 9 gives 999999999, shown as Importe(9999999.99) in hundredths; a quantity of 5
    // gives "99999"; a box read as plain digits only says "9 cifras".
    const double todo = std::pow(10.0, ancho) - 1;
    switch (lectura) {
    case Lectura::Centesimos:
        return Importe(todo / 100);
    case Lectura::Unidades:
        return VB::Format(todo, QStringLiteral("0"));
    case Lectura::Cifras:
        break;
    }
    return QStringLiteral("%1 cifras").arg(ancho);
}
} // namespace

QString MotivoRechazo(const Valores& v)
{
    QVector<CasillaRechazada> rechazadas;
    // Nothing to explain when the record builds or when no box was noted.
    if (!Registro(v, nullptr, &rechazadas).isEmpty() || rechazadas.isEmpty()) return QString();
    // A field the user enters says what to change; a sum of them only that something is too large.
    CasillaRechazada elegida = rechazadas.first();
    for (const CasillaRechazada& r : rechazadas) {
        const Campo* c = CampoDe(r.caja);
        if (c && !c->suma) {
            elegida = r;
            break;
        }
    }
    const Campo* c = CampoDe(elegida.caja);
    QString nombre = c ? QString::fromUtf8(c->nombre) : QStringLiteral("la casilla");
    if (nombre.contains(QLatin1String("%1"))) {
        // The box code's last digit names the line: box "33" gives slot 2, the third line; qBound
        // keeps the index within the six lines.
        const int slot = elegida.caja.right(1).toInt() - 1;
        const Linea& l = v.lineas[qBound(0, slot, 5)];
        nombre =
            nombre.arg(v.agrupadas ? QStringLiteral("las actividades de alícuota ") + l.alicuota
                                   : QStringLiteral("la actividad ") + l.codigo + QStringLiteral(" ") + l.denominacion);
    }
    const QString casilla = QStringLiteral("casilla ") + elegida.caja;
    // Width 0 only comes from a date that failed, so it gets the invalid-date message instead of a
    // size limit.
    if (elegida.ancho == 0) return SecuenciaImpresion::MotivoFechaInvalida(nombre, casilla);
    return SecuenciaImpresion::MotivoNoCabe(nombre, Maximo(c ? c->lectura : Lectura::Cifras, elegida.ancho), casilla);
}

// For a number "000000123" the file is "CP03SID3_000000123.txt"; the number is used as given.
QString NombreArchivo(const QString& numero) { return QStringLiteral("CP03SID3_") + numero + QStringLiteral(".txt"); }

const QVector<RegistroAnexo>& RegistrosAnexo()
{
    // Each register's table name with its spaced heading, in the page's order, compensations
    // before payments on account.
    static const QVector<RegistroAnexo> r = {
        {QStringLiteral("Retenciones"), QStringLiteral("D E T A L L E    D E    R E T E N C I O N E S")},
        {QStringLiteral("Percepciones"), QStringLiteral("D E T A L L E    D E    P E R C E P C I O N E S")},
        {QStringLiteral("Compensaciones"), QStringLiteral("D E T A L L E    D E    C O M P E N S A C I O N E S")},
        {QStringLiteral("PagoACuenta"), QStringLiteral("D E T A L L E    D E    P A G O S    A    C U E N T A")},
    };
    return r;
}

} // namespace ImpresionSid3
