#include "annual/HojasCP02.h"

#include "annual/PaginasCP02.h"
#include "annual/ReglasCP02.h"
#include "platform/VSPrinter.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace HojasCP02 {

using HojaFormulario::Armado;
using HojaFormulario::Elemento;

namespace {

constexpr double kIzq = 0.8, kDer = 20.2; // the frames' edges, cm
// The totals' rows, cm: where the monthly totals' room begins, past their
// row's caption "TOTALES"; the white between two totals at rest (each ending
// where the page ends it), and the least a page's fitting leaves between two
// totals it prints, so that a minus sign does not read as joining two totals.
constexpr double kDesdeTotales3 = 2.35, kEntreTotales = 0.03, kHuecoTotales = 0.1;
// Below a row's top: its rule, under the descent of the figures' commas and
// above the next row's figures (8 and 7 points), cm.
constexpr double kBajoFila8 = 0.32, kBajoFila7 = 0.30, kBajoExencion = 0.32;
// Below the last row's top: the table's bottom rule, under the descenders of
// its letters at 8 points ("g", "Q", a comma: 0.316 cm) with a dot of white.
constexpr double kBajoLetras8 = 0.325;
// An 8-point bold line's glyphs reach from its accents (0.003 cm below its
// top) to its descenders (0.316 cm): the activity and exemption rows, 0.294
// and 0.29 cm apart, leave no white between a row's descenders and the next
// row's accents. Their columns of letters are not ruled across; their
// columns of figures and dates are, under the commas.

// The heading block of both sheets: form code, title, reception stamp, form
// number and period, placed around where the page prints them.
void Cabecera(Armado& h, const QString& pagina, double yNumero, double xPeriodo, double yPeriodo, double altoPeriodo)
{
    h.Texto(kIzq, 2.25, QStringLiteral("ZIRODOZO S/LOS INGRESOS BRUTOS"), 9, true);
    h.Texto(kIzq, 2.75, QStringLiteral("CP02"), 16, true);
    h.Texto(kIzq, 3.55, QStringLiteral("Declaración Jurada Anual"), 7);
    h.Caja(QString(), 8.6, 0.9, 12.8, 4.3);
    h.Texto(9.9, 3.9, QStringLiteral("Sello Fechador"), 6);
    Elemento& n = h.Caja(pagina + QStringLiteral(".1"), 13.1, yNumero - 0.25, kDer, yNumero + 0.65);
    n.texto = QStringLiteral("Comprobante Nº");
    n.xTexto = 13.2;
    n.yTexto = yNumero + 0.05;
    h.Texto(kIzq, yPeriodo + 0.1, QStringLiteral("DECLARACION JURADA ANUAL DEL ZIRODOZO S/LOS INGRESOS BRUTOS"), 8.5,
            true);
    h.Caja(pagina + QStringLiteral(".2"), xPeriodo - 0.25, yPeriodo - 0.15, xPeriodo + 2.1, yPeriodo + altoPeriodo);
    h.Texto(xPeriodo - 2.9, yPeriodo + 0.12, QStringLiteral("PERIODO FISCAL"), 7, true);
}

// A captioned line of data: the caption at (xTexto, y), the value's box from x1 to x2.
void Dato(Armado& h, const QString& item, const QString& rotulo, double xTexto, double x1, double x2, double y,
          double alto = 0.39)
{
    // The lines lie 0.37 to 0.40 cm apart and a 10-point line's glyphs reach
    // 0.39 cm, from its accents to its descenders: no rule fits between two
    // lines, and the items are captioned, not ruled.
    Elemento& c = h.Caja(item, x1 - 0.08, y - 0.04, x2, y + alto + 0.012, Elemento::SinTrazo);
    c.texto = rotulo;
    c.xTexto = xTexto;
    c.yTexto = y + 0.07;
    c.tamano = 6.5;
}

QVector<Elemento> ArmarHoja1()
{
    Armado h;
    Cabecera(h, QStringLiteral("P1"), 1.99, 15.83, 4.87, 0.65);

    // ---- Rubric 1
    h.Marco(kIzq, 5.55, kDer, 8.65, QStringLiteral("1 - DATOS GENERALES"));
    Dato(h, QStringLiteral("P1.3"), QStringLiteral("Apellido y Nombre o Razón Social:"), 1.0, 7.93, 20.0, 6.21);
    Dato(h, QStringLiteral("P1.4"), QStringLiteral("C.U.I.T.:"), 1.0, 3.63, 7.9, 6.60);
    Dato(h, QStringLiteral("P1.5"), QStringLiteral("Ingresos Brutos Nº:"), 8.4, 10.70, 20.0, 6.60);
    // The street reaches the number's short caption: fifty wide capitals fit at 6 points.
    Dato(h, QStringLiteral("P1.6"), QStringLiteral("Domicilio Fiscal - Calle:"), 1.0, 6.15, 16.22, 6.99);
    Dato(h, QStringLiteral("P1.7"), QStringLiteral("Nº:"), 16.45, 17.10, 20.0, 6.99);
    Dato(h, QStringLiteral("P1.8"), QStringLiteral("Monoblock:"), 1.0, 4.20, 6.0, 7.36);
    Dato(h, QStringLiteral("P1.9"), QStringLiteral("Planta:"), 6.2, 7.07, 9.6, 7.36);
    Dato(h, QStringLiteral("P1.10"), QStringLiteral("Piso:"), 9.8, 10.51, 13.3, 7.36);
    Dato(h, QStringLiteral("P1.11"), QStringLiteral("Depto.:"), 13.4, 14.24, 16.8, 7.36);
    Dato(h, QStringLiteral("P1.12"), QStringLiteral("Oficina:"), 16.95, 17.87, 20.0, 7.36);
    Dato(h, QStringLiteral("P1.13"), QStringLiteral("Localidad:"), 1.0, 3.86, 12.1, 7.76);
    Dato(h, QStringLiteral("P1.14"), QStringLiteral("Teléfono:"), 12.3, 13.98, 20.0, 7.76);
    // The province reaches the postal code, whose caption follows it.
    Dato(h, QStringLiteral("P1.15"), QStringLiteral("Provincia:"), 1.0, 3.86, 13.92, 8.15);
    Dato(h, QStringLiteral("P1.16"), QStringLiteral("(Código Postal)"), 15.8, 13.98, 20.0, 8.15);

    // ---- Rubric 2: thirty ruled lines under the column heads, and the totals.
    h.Marco(kIzq, 8.85, kDer, 19.75, QStringLiteral("2 - DETERMINACION DEL ZIRODOZO ANUAL POR ACTIVIDAD"));
    // Each row's rule lies under its values' descenders (8 points), above
    // the next row's capitals.
    const double arriba2 = PaginasCP02::kActividadY - 0.02;
    const double abajo2 =
        PaginasCP02::kActividadY + (CP02::kFilasImpAnual - 1) * PaginasCP02::kActividadPaso + kBajoLetras8;
    h.Texto(1.76, 9.55, QStringLiteral("Código"), 6.5, true);
    h.Texto(3.16, 9.55, QStringLiteral("Actividad"), 6.5, true);
    h.Texto(13.15, 9.35, QStringLiteral("Nº Emp./"), 6.5, true);
    h.Texto(13.15, 9.62, QStringLiteral("Hab."), 6.5, true);
    h.Texto(14.95, 9.35, QStringLiteral("Base Imp."), 6.5, true);
    h.Texto(14.95, 9.62, QStringLiteral("Anual"), 6.5, true);
    h.Texto(16.71, 9.55, QStringLiteral("Alícuota"), 6.5, true);
    h.Texto(17.91, 9.55, QStringLiteral("Zirodozo"), 6.5, true);
    h.Linea(1.0, arriba2, 19.5, arriba2);
    // The amount columns are ruled in the white between the right-aligned
    // figures, so that a base of 999.999.999,99 and a tax of 9.999.999,99
    // print whole at 8 points where the page puts them: the base's column
    // starts right of the employees' figures, the tax's right of the rate's.
    const double columnas2[] = {1.0, 3.08, 13.12, 14.465, 16.63, 17.737, 19.5};
    for (double x : columnas2) h.Linea(x, arriba2, x, abajo2);
    for (int r = 0; r < CP02::kFilasImpAnual; ++r) {
        const double y = PaginasCP02::kActividadY + r * PaginasCP02::kActividadPaso;
        const QString fila = QStringLiteral("A%1.").arg(r);
        const bool ultima = r == CP02::kFilasImpAnual - 1;
        // Cells ruled by the lines and columns around them; the activity's
        // name from its accents to its descenders, between the columns.
        const double bajo = r == 0 ? arriba2 : y - PaginasCP02::kActividadPaso + kBajoFila8;
        const double alto = y + (ultima ? kBajoLetras8 : kBajoFila8);
        if (ultima) {
            h.Linea(1.0, alto, 19.5, alto);
        } else {
            h.Linea(1.0, alto, 3.08, alto);
            h.Linea(13.12, alto, 19.5, alto);
        }
        h.Caja(fila + QString::number(CP02::ColCodigo), 1.0, bajo, 3.08, alto, Elemento::SinTrazo);
        h.Caja(fila + QString::number(CP02::ColActividad), 3.08, r == 0 ? arriba2 : y, 13.12, y + kBajoLetras8,
               Elemento::SinTrazo);
        h.Caja(fila + QString::number(CP02::ColNumEmp), 13.12, bajo, 14.465, alto, Elemento::SinTrazo);
        h.Caja(fila + QString::number(CP02::ColBase), 14.465, bajo, 16.63, alto, Elemento::SinTrazo);
        // The rate's and the tax's cells meet over their rule: each figure
        // keeps its own place and stays clear of the rule.
        h.Caja(fila + QString::number(CP02::ColAlicuota), 16.63, bajo, 17.75, alto, Elemento::SinTrazo);
        h.Caja(fila + QString::number(CP02::ColZirodozo), 17.72, bajo, 19.5, alto, Elemento::SinTrazo);
    }
    // The totals' boxes take the room left of their places: 999.999.999,99
    // prints whole at 10 points in both.
    h.Texto(11.6, 19.2, QStringLiteral("TOTALES"), 7, true);
    h.Caja(QStringLiteral("TA.%1").arg(CP02::ColBase), 13.2, abajo2, 16.72, 19.6);
    h.Caja(QStringLiteral("TA.%1").arg(CP02::ColZirodozo), 16.76, abajo2, 19.55, 19.6);

    // ---- Rubric 3: a line per month and the totals.
    h.Marco(kIzq, 19.9, kDer, 25.75, QStringLiteral("3 - ANTICIPOS Y ZIRODOZO MINIMO"));
    const struct {
        double x;
        const char *l1, *l2;
    } cabezas3[] = {{1.0, "Mes", ""},
                    {2.75, "Fecha", "Pago"},
                    {4.64, "Base", "Imponible"},
                    {6.63, "Anticipo", "Determinado"},
                    {8.90, "Zirodozo", "Mínimo"},
                    {11.07, "Total", "Computable"},
                    {13.24, "Menos Retenc.", "y otros pagos"},
                    {15.39, "Saldo a Favor", "Tesca / Contrib."},
                    {17.61, "Imp. Depos.", "sin Recargos"}};
    for (const auto& c : cabezas3) {
        h.Texto(c.x, 20.55, QString::fromUtf8(c.l1), 6, true);
        if (*c.l2) h.Texto(c.x, 20.85, QString::fromUtf8(c.l2), 6, true);
    }
    const double arriba3 = PaginasCP02::kMesY - 0.045;
    const double abajo3 = PaginasCP02::kMesY + (CP02::kFilasAnticipo - 1) * PaginasCP02::kMesPaso + kBajoFila7;
    h.Linea(1.0, arriba3, 19.6, arriba3);
    // Each column is ruled in the white between the figures (right-aligned
    // where the page puts them), so that -999.999.999,99 prints whole at 7
    // points in every amount column.
    const double columnas3[] = {1.0, 2.65, 4.2, 6.45, 8.83, 11.05, 13.22, 15.38, 17.52, 19.6};
    for (double x : columnas3) h.Linea(x, arriba3, x, abajo3);
    const char* meses[] = {"ENE", "FEB", "MAR", "ABR", "MAY", "JUN", "JUL", "AGO", "SEP", "OCT", "NOV", "DIC"};
    const struct {
        int col;
        double x1, x2;
    } celdas3[] = {{CP02::ColFechaPago, 2.65, 4.2},    {CP02::ColBaseMes, 4.2, 6.45},
                   {CP02::ColAnticipo, 6.45, 8.83},    {CP02::ColMinimo, 8.83, 11.05},
                   {CP02::ColTotalComp, 11.05, 13.22}, {CP02::ColRetenciones, 13.22, 15.38},
                   {CP02::ColSaldo, 15.38, 17.52},     {CP02::ColDepositos, 17.52, 19.6}};
    for (int m = 0; m < CP02::kFilasAnticipo; ++m) {
        const double y = PaginasCP02::kMesY + m * PaginasCP02::kMesPaso;
        const double bajo = m == 0 ? arriba3 : y - PaginasCP02::kMesPaso + kBajoFila7;
        const double alto = y + kBajoFila7;
        h.Texto(1.1, y, QString::fromLatin1(meses[m]), 7, true);
        h.Linea(1.0, alto, 19.6, alto);
        for (const auto& c : celdas3)
            h.Caja(QStringLiteral("M%1.%2").arg(m).arg(c.col), c.x1, bajo, c.x2, alto, Elemento::SinTrazo);
    }
    // The totals at 10 points, in one box under the last month's rule: at
    // rest each ends where the page ends it and takes the room from 0.3 mm
    // past the previous one's end, 2.12 to 2.49 cm; a page fits them to the
    // totals it prints (HojaPara). A rule between two totals would stand in
    // that room.
    h.Texto(1.1, 25.27, QStringLiteral("TOTALES"), 7, true);
    h.Caja(QString(), 1.0, abajo3, 19.6, 25.68);
    const struct {
        int col;
        double fin;
    } totales3[] = {{CP02::ColBaseMes, 6.14},    {CP02::ColAnticipo, 8.63},     {CP02::ColMinimo, 10.90},
                    {CP02::ColTotalComp, 13.07}, {CP02::ColRetenciones, 15.24}, {CP02::ColSaldo, 17.39},
                    {CP02::ColDepositos, 19.51}};
    double desde = kDesdeTotales3;
    for (const auto& c : totales3) {
        h.Caja(QStringLiteral("TM.%1").arg(c.col), desde - HojaFormulario::kMargenCaja, abajo3,
               c.fin + HojaFormulario::kMargenCaja, 25.68, Elemento::SinTrazo);
        desde = c.fin + kEntreTotales;
    }

    // ---- The stamp's box and the footer.
    Elemento& mancha = h.Caja(QStringLiteral("Mancha"), 7.0, 25.9, 14.0, 28.4);
    mancha.texto = QStringLiteral("Mancha");
    mancha.xTexto = 5.9;
    mancha.yTexto = 26.0;
    h.Texto(9.4, 28.7, QStringLiteral("Página 1 de 2"), 8, true);
    return h.e;
}

QVector<Elemento> ArmarHoja2()
{
    Armado h;
    Cabecera(h, QStringLiteral("P2"), 1.97, 15.07, 4.88, 0.75);

    // ---- Rubric 4: the balance.
    h.Marco(kIzq, 5.7, kDer, 9.95, QStringLiteral("4 - DETERMINACION SALDO DECLARACION JURADA"));
    const char* saldos[] = {"ZIRODOZO:", "MENOS RETENCIONES Y OTROS PAGOS:", "IMPORTE DEPOSITADO SIN RECARGOS:",
                            "SALDO A FAVOR TESCA:", "SALDO A FAVOR CONTRIBUYENTE:"};
    const double ys[] = {6.41, 7.07, 7.79, 8.53, 9.24};
    for (int i = 0; i < 5; ++i) {
        h.Texto(1.2, ys[i] + 0.05, QString::fromUtf8(saldos[i]), 7.5, true);
        h.Caja(QStringLiteral("P2.%1").arg(i + 3), 14.1, ys[i] - 0.12, 17.3, ys[i] + 0.5);
    }

    // ---- Rubric 5: the exempt activities.
    h.Marco(kIzq, 10.1, kDer, 13.2, QStringLiteral("5 - ACTIVIDADES EXENTAS"));
    const struct {
        double x;
        const char* cabeza;
        double x2;
    } col5[] = {{1.72, "NORMA LEGAL", 7.38},
                {7.46, "Nº", 8.8},
                {8.88, "AÑO", 10.07},
                {10.15, "PORC.", 11.42},
                {11.50, "FECHA INICIO", 13.88},
                {13.96, "FECHA FIN", 16.31},
                {16.39, "INGRESOS ALCANZADOS", 19.7}};
    const double arriba5 = PaginasCP02::kExencionY - 0.02;
    const double abajo5 = PaginasCP02::kExencionY + 4 * PaginasCP02::kExencionPaso + kBajoLetras8;
    for (const auto& c : col5) {
        h.Texto(c.x, 10.75, QString::fromUtf8(c.cabeza), 6, true);
        h.Linea(c.x - 0.08, arriba5, c.x - 0.08, abajo5);
    }
    h.Linea(19.7, arriba5, 19.7, abajo5);
    h.Linea(1.64, arriba5, 19.7, arriba5);
    // The legal norm and its number are letters: their rows are not ruled across.
    const double letras5 = col5[2].x - 0.08;
    for (int k = 1; k <= 5; ++k) {
        const double y = PaginasCP02::kExencionY + (k - 1) * PaginasCP02::kExencionPaso;
        const double bajo = k == 1 ? arriba5 : y - PaginasCP02::kExencionPaso + kBajoExencion;
        const double alto = y + (k == 5 ? kBajoLetras8 : kBajoExencion);
        h.Linea(k == 5 ? 1.64 : letras5, alto, 19.7, alto);
        for (int n = 0; n < 7; ++n)
            h.Caja(QStringLiteral("E%1.%2").arg(k).arg(n + 1), col5[n].x - 0.08, n < 2 ? (k == 1 ? arriba5 : y) : bajo,
                   col5[n].x2, n < 2 ? y + kBajoLetras8 : alto, Elemento::SinTrazo);
    }

    // ---- Rubrics 6 and 7.
    h.Marco(kIzq, 13.4, kDer, 14.55);
    h.Texto(1.0, 13.87, QStringLiteral("6 - Cantidad de Empleados al :"), 8, true);
    h.Caja(QStringLiteral("Cierre"), 6.0, 13.7, 8.1, 14.35, Elemento::Renglon);
    h.Caja(QStringLiteral("Igual"), 8.1, 13.7, 8.9, 14.35, Elemento::SinTrazo);
    h.Caja(QStringLiteral("Empleados"), 9.0, 13.7, 12.0, 14.35, Elemento::Renglon);
    h.Marco(kIzq, 14.75, kDer, 15.9);
    h.Texto(1.0, 15.18, QStringLiteral("7 - Carácter respecto al I.V.A. :"), 8, true);
    h.Caja(QStringLiteral("IVA"), 6.0, 15.0, 19.8, 15.65, Elemento::Renglon);

    // ---- The sworn statement.
    h.Marco(kIzq, 16.1, kDer, 21.7, QStringLiteral("DECLARACION JURADA"));
    h.Texto(1.0, 16.7,
            QStringLiteral("Declaro bajo juramento que los datos consignados en este formulario son correctos y "
                           "completos, y que he confeccionado"),
            7);
    h.Texto(1.0, 17.05,
            QStringLiteral("la presente declaración sin omitir ni falsear dato alguno que deba contener, "
                           "siendo fiel expresión de la verdad."),
            7);
    const char* lineas[] = {"Apellido y Nombre:", "Documento:", "Carácter:", "Lugar y Fecha:"};
    for (int i = 0; i < 4; ++i) {
        const double y = 17.8 + i * 0.8;
        h.Texto(1.0, y, QString::fromUtf8(lineas[i]), 7, true);
        h.Linea(3.6, y + 0.38, 12.5, y + 0.38);
    }
    h.Caja(QString(), 13.5, 17.7, 19.8, 21.2);
    h.Linea(14.2, 20.6, 19.1, 20.6);
    h.Texto(16.1, 20.75, QStringLiteral("FIRMA"), 7, true);

    Elemento& mancha = h.Caja(QStringLiteral("Mancha"), 7.0, 22.0, 14.0, 25.3);
    mancha.texto = QStringLiteral("Mancha");
    mancha.xTexto = 5.9;
    mancha.yTexto = 22.1;
    h.Texto(8.9, 28.7, QStringLiteral("CP02 - Página 2 de 2"), 8, true);
    return h.e;
}

// Fits the boxes of a row of right-aligned totals, `items` from left to
// right, to the totals the page prints, from `desde` on (see HojaPara).
void AjustarFila(QVector<Elemento>& hoja, const PaginasCP02::Pagina& p, const QStringList& items, double desde,
                 const Medida& medida)
{
    using HojaFormulario::kMargenCaja;
    // A hair over each width, so that a total fitted exactly is not taken
    // for one a rounding makes too wide.
    constexpr double kHolgura = 0.002;
    struct Total {
        Elemento* caja;
        double fin; // where the page ends it
        double ancho; // 0: nothing printed
    };
    std::vector<Total> t;
    for (const QString& item : items) {
        const HojaFormulario::ValorImpreso* v = p.Buscar(item);
        auto caja = std::find_if(hoja.begin(), hoja.end(),
                                 [&](const Elemento& e) { return e.tipo == Elemento::Caja && e.item == item; });
        if (!v || caja == hoja.end()) continue;
        const double fin = std::min(v->x + v->caja, caja->x2 - kMargenCaja);
        t.push_back({&*caja, fin, v->texto.isEmpty() ? 0.0 : medida(v->texto, v->tamano, v->negrita) + kHolgura});
    }
    const int n = int(t.size());
    // The ends, right to left, with no total counted wider than `tope`:
    // false when they need more than the row and the moves allow.
    std::vector<double> fines(size_t(n), 0.0);
    auto ubicar = [&](double tope) {
        double limite = std::numeric_limits<double>::max();
        for (int i = n - 1; i >= 0; --i) {
            const Total& x = t[size_t(i)];
            if (x.ancho <= 0) continue;
            const double fin = std::min(x.fin, limite);
            if (fin < x.fin - kCorrimientoTotales) return false;
            fines[size_t(i)] = fin;
            limite = fin - std::min(x.ancho, tope) - kHuecoTotales;
        }
        return limite + kHuecoTotales >= desde;
    };
    double ancho = 0;
    for (const Total& x : t) ancho = std::max(ancho, x.ancho);
    if (!ubicar(ancho)) {
        // Too wide together: the widest give way, down to one width, the
        // largest that fits; the rest keep theirs.
        double cabe = 0, noCabe = ancho;
        for (int k = 0; k < 40; ++k) {
            const double medio = (cabe + noCabe) / 2;
            (ubicar(medio) ? cabe : noCabe) = medio;
        }
        ubicar(cabe);
    }
    double inicio = desde;
    for (int i = 0; i < n; ++i) {
        Total& x = t[size_t(i)];
        if (x.ancho <= 0) continue;
        x.caja->x1 = inicio - kMargenCaja;
        x.caja->x2 = fines[size_t(i)] + kMargenCaja;
        inicio = fines[size_t(i)] + kHuecoTotales;
    }
}

} // namespace

const QVector<Elemento>& Hoja(int numero)
{
    static const QVector<Elemento> h1 = ArmarHoja1();
    static const QVector<Elemento> h2 = ArmarHoja2();
    return numero == 2 ? h2 : h1;
}

Medida MedidaDe(VSPrinter& vp)
{
    return [&vp](const QString& texto, double tamano, bool negrita) {
        vp.FontName(QStringLiteral("Arial"));
        vp.FontSize(tamano);
        vp.FontBold(negrita);
        return vp.TextWidth(texto) / TwipsPorCm;
    };
}

QVector<Elemento> HojaPara(int numero, const PaginasCP02::Pagina& p, const Medida& medida)
{
    QVector<Elemento> h = Hoja(numero);
    if (numero != 1) return h;
    // The annual totals have boxes of their own, drawn, that hold
    // 999.999.999,99 at 10 points (the activities' amounts are never negative).
    QStringList meses;
    for (int c = CP02::ColBaseMes; c <= CP02::ColDepositos; ++c) meses << QStringLiteral("TM.%1").arg(c);
    AjustarFila(h, p, meses, kDesdeTotales3, medida);
    return h;
}

void Dibujar(VSPrinter& vp, int numero) { HojaFormulario::Dibujar(vp, Hoja(numero)); }

} // namespace HojasCP02
