/*
 * Builds the two pages of the annual return from a Fuente. Each value to print carries its item
 * name, its position in cm, its font size, its box width and its mode, and the page's submission
 * record gets its fields in the order they are added. Items are named by family, row and column
 * ("A3.5", "TM.4", "P2.3"). Partir splits those names back, so Campo, Lugar and EsImporte can
 * describe any item without the page. Empty cells still yield their values and record fields, so
 * each page has the same items every time.
 */
#include "annual/PaginasCP02.h"

#include "annual/ReglasCP02.h"
#include "platform/Grilla.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

namespace PaginasCP02 {

using HojaFormulario::ValorImpreso;

namespace {

// Box width 0 and mode 0 are the plain-text defaults. Only values built with cifra true are later
// checked for fitting.
ValorImpreso Valor(const QString& item, double x, double y, const QString& texto, double tamano, double caja = 0,
                   int modo = 0, bool cifra = false)
{
    ValorImpreso v;
    v.cifra = cifra;
    v.item = item;
    v.x = x;
    v.y = y;
    v.texto = texto;
    v.tamano = tamano;
    v.caja = caja;
    v.modo = modo;
    return v;
}

// A missing grid gives empty text, so a page can be built without one.
QString Celda(const XArrayDB* t, int fila, int col) { return t ? VB::CStr(t->Value(fila, col)) : QString(); }

// An activity or month column printed as an amount in a box.
struct ColumnaImporte {
    // col is the grid column; x is where the value prints and caja is its box width, both in cm.
    int col;
    double x, caja;
};

const ColumnaImporte kActividades[] = {
    {CP02::ColBase, 14.95, 1.6}, {CP02::ColAlicuota, 16.71, 1.0}, {CP02::ColZirodozo, 17.91, 1.5}};
const ColumnaImporte kMeses[] = {{CP02::ColBaseMes, 4.64, 1.5},      {CP02::ColAnticipo, 6.63, 2.0},
                                 {CP02::ColMinimo, 8.90, 2.0},       {CP02::ColTotalComp, 11.07, 2.0},
                                 {CP02::ColRetenciones, 13.24, 2.0}, {CP02::ColSaldo, 15.39, 2.0},
                                 {CP02::ColDepositos, 17.61, 1.9}};

// The balance of page 2, "P2.3" .. "P2.7": the boxes Numero(4), (5), (7), (0), (1).
const int kSaldos[] = {4, 5, 7, 0, 1};

// Builds the control names asked of the Fuente: Nombre("Text1", 35) is "Text1_35".
QString Nombre(const char* familia, int i)
{
    return QString::fromLatin1(familia) + QLatin1Char('_') + QString::number(i);
}

} // namespace

// Returns the first value with that item, or null. The pointer points into valores.
const ValorImpreso* Pagina::Buscar(const QString& item) const
{
    for (const ValorImpreso& v : valores)
        if (v.item == item) return &v;
    return nullptr;
}

// Text that does not parse as a number prints empty.
QString ImporteImpreso(const QString& texto)
{
    const std::optional<double> n = CP02::NumeroTexto(texto);
    return n ? CP02::DosDecimales(*n) : QString();
}

QString ImporteRegistrado(const QString& texto) { return MiModulo::FormatoNumero(texto, 2, QString()); }

// Page 1 holds the header, the general data, the thirty activity rows and their two totals, then
// the twelve months and their totals. The record's field order is the order of the Agregar calls,
// so moving a call changes the submission line.
Pagina Hoja1(const Fuente& f)
{
    Pagina p;
    auto t = [&](const char* familia, int i) { return f.texto(Nombre(familia, i)); };
    // The header and the general data: printed as they stand, recorded whole.
    auto dato = [&](int n, double x, double y, const QString& valor, double tamano = 10, const QString& impreso = {}) {
        // A null impreso prints the value itself. The record always gets the whole value, so item
        // 3 prints the name cut to 35 characters but records it in full.
        ValorImpreso v = Valor(QStringLiteral("P1.%1").arg(n), x, y, impreso.isNull() ? valor : impreso, tamano);
        p.valores << v;
        p.registro.Agregar(valor);
    };
    dato(1, 16.27, 1.99, f.numero);
    // Only the form number is set to print in regular weight.
    p.valores.last().negrita = false;
    dato(2, 15.83, 4.87, t("Entero", 0), 11);
    const QString nombre = t("Text1", 0);
    dato(3, 7.93, 6.21, nombre, 10, nombre.left(35));
    dato(4, 3.63, 6.60, t("Text1", 3));
    dato(5, 10.70, 6.60, t("Text1", 2));
    dato(6, 6.15, 6.99, t("Text1", 35));
    dato(7, 17.10, 6.99, t("Text1", 36));
    dato(8, 4.20, 7.36, t("Text1", 37));
    dato(9, 7.07, 7.36, t("Text1", 38));
    dato(10, 10.51, 7.36, t("Text1", 40));
    dato(11, 14.24, 7.36, t("Text1", 39));
    dato(12, 17.87, 7.36, t("Text1", 41));
    dato(13, 3.86, 7.76, t("Text1", 42));
    // Trimmed, so one empty part leaves no stray space and two empty parts give an empty value.
    dato(14, 13.98, 7.76, (t("Text1", 16) + QLatin1Char(' ') + t("Text1", 17)).trimmed());
    dato(15, 3.86, 8.15, t("Text1", 1));
    dato(16, 13.98, 8.15, t("Text1", 18));

    // A cell printed as an amount (rounded, fitted right-aligned) and recorded cut to two decimals;
    // a footer printed as the grid shows it.
    auto importe = [&](const QString& item, double x, double y, const QString& texto, double tamano, double caja,
                       bool comoSeMuestra = false) {
        // Amounts are mode-2 figures. A footer passed as shown keeps the grid's text, while the
        // record always gets ImporteRegistrado.
        p.valores << Valor(item, x, y, comoSeMuestra ? texto : ImporteImpreso(texto), tamano, caja, 2, true);
        p.registro.Agregar(ImporteRegistrado(texto));
    };

    // Rubric 2: every one of the thirty rows, filled or not.
    Utilidades u;
    for (int r = 0; r < CP02::kFilasImpAnual; ++r) {
        const double y = kActividadY + r * kActividadPaso;
        // Items are "A<row>.<col>", so row 3's code is "A3." followed by ColCodigo's number.
        const QString fila = QStringLiteral("A%1.").arg(r);
        const QString codigo = Celda(f.actividades, r, CP02::ColCodigo);
        p.valores << Valor(fila + QString::number(CP02::ColCodigo), 1.76, y, codigo, 8);
        p.registro.Agregar(codigo);
        // The business tag before ":" is not printed; the name is not recorded.
        p.valores << Valor(fila + QString::number(CP02::ColActividad), 3.16, y,
                           u.TextoDespues(Celda(f.actividades, r, CP02::ColActividad), QStringLiteral(":")), 8);
        const QString empleados = Celda(f.actividades, r, CP02::ColNumEmp);
        // The employee count is a figure in a 1.2 cm box, so it is checked for fitting although
        // EsImporte does not treat it as an amount.
        p.valores << Valor(fila + QString::number(CP02::ColNumEmp), 13.22, y, empleados, 8, 1.2, 2, true);
        p.registro.Agregar(empleados);
        for (const ColumnaImporte& c : kActividades)
            importe(fila + QString::number(c.col), c.x, y, Celda(f.actividades, r, c.col), 8, c.caja);
    }
    // Only the base and the ColZirodozo column have totals. They come from footer 1 and print at
    // 19.11 cm in 10 points.
    const double xTotalesAct[] = {15.04, 17.93};
    const double cajaTotalesAct[] = {1.6, 1.5};
    const int colTotalesAct[] = {CP02::ColBase, CP02::ColZirodozo};
    for (int i = 0; i < 2; ++i)
        importe(QStringLiteral("TA.%1").arg(colTotalesAct[i]), xTotalesAct[i], 19.11, f.pie(1, colTotalesAct[i]), 10,
                cajaTotalesAct[i], true);

    // Rubric 3: the twelve months; the month names belong to the sheet.
    for (int m = 0; m < CP02::kFilasAnticipo; ++m) {
        const double y = kMesY + m * kMesPaso;
        const QString fila = QStringLiteral("M%1.").arg(m);
        const QString fecha = Celda(f.meses, m, CP02::ColFechaPago);
        p.valores << Valor(fila + QString::number(CP02::ColFechaPago), 2.75, y, fecha, 7);
        // The payment date is recorded through AgregarFecha, unlike the amounts beside it.
        p.registro.AgregarFecha(fecha);
        for (const ColumnaImporte& c : kMeses) {
            // The first base sits a little higher than the rest of its row.
            const double yc = (m == 0 && c.col == CP02::ColBaseMes) ? 21.61 : y;
            importe(fila + QString::number(c.col), c.x, yc, Celda(f.meses, m, c.col), 7, c.caja);
        }
    }
    // The month totals come from footer 2 and reuse each column's x and box, at 25.20 cm in 10
    // points.
    for (const ColumnaImporte& c : kMeses)
        importe(QStringLiteral("TM.%1").arg(c.col), c.x, 25.20, f.pie(2, c.col), 10, c.caja, true);
    return p;
}

// Page 2 holds the number and the period, the five balance boxes and the five exemption rows, then
// the closing date with the period, the employee count and the IVA field, recorded in that order.
Pagina Hoja2(const Fuente& f)
{
    Pagina p;
    auto t = [&](const char* familia, int i) { return f.texto(Nombre(familia, i)); };
    const QString periodo = t("Entero", 0);
    p.valores << Valor(QStringLiteral("P2.1"), 16.05, 1.97, f.numero, 10);
    p.registro.Agregar(f.numero);
    p.valores << Valor(QStringLiteral("P2.2"), 15.07, 4.88, periodo, 13);
    p.registro.Agregar(periodo);
    // The balance as the boxes show it, right-aligned in 3 cm.
    const double ys[] = {6.41, 7.07, 7.79, 8.53, 9.24};
    for (int i = 0; i < 5; ++i) {
        const QString s = t("Numero", kSaldos[i]);
        // Index i maps to the box Numero(kSaldos[i]), so i = 2 gives item P2.5, read from
        // Numero_7.
        p.valores << Valor(QStringLiteral("P2.%1").arg(i + 3), 14.20, ys[i], s, 10, 3.0, 2, true);
        p.registro.Agregar(ImporteRegistrado(s));
    }
    // Rubric 5: all five exemption rows, filled or not.
    for (int k = 1; k <= 5; ++k) {
        const double y = kExencionY + (k - 1) * kExencionPaso;
        const QString fila = QStringLiteral("E%1.").arg(k);
        // Exemption items are "E<k>.<n>" with n from 1 to 7 in print order. The dates use mode 1
        // in 2 cm boxes and the income uses mode 2 in a 3 cm box.
        auto poner = [&](int n, double x, const QString& texto, double caja = 0, int modo = 0) {
            // The year, the percentage and the income reached are figures.
            p.valores << Valor(fila + QString::number(n), x, y, texto, 8, caja, modo, n == 3 || n == 4 || n == 7);
        };
        // Row k reads the controls numbered 10k, 10k+1 and 10k+2. For k = 2 these are Text2_20,
        // Text2_21, Entero_20, Numero_20, Fecha_20, Fecha_21 and Numero_22.
        const QString norma = t("Text2", 10 * k), numero = t("Text2", 10 * k + 1), anio = t("Entero", 10 * k);
        const QString porcentaje = t("Numero", 10 * k), inicio = t("Fecha", 10 * k), fin = t("Fecha", 10 * k + 1);
        const QString alcanzado = t("Numero", 10 * k + 2);
        poner(1, 1.72, norma);
        poner(2, 7.46, numero);
        poner(3, 8.88, anio);
        poner(4, 10.15, porcentaje);
        poner(5, 11.50, inicio, 2.0, 1);
        poner(6, 13.96, fin, 2.0, 1);
        poner(7, 16.39, alcanzado, 3.0, 2);
        // The record keeps the texts and the year as they stand, formats the percentage and the
        // income, and passes both dates through AgregarFecha.
        p.registro.Agregar(norma);
        p.registro.Agregar(numero);
        p.registro.Agregar(anio);
        p.registro.Agregar(ImporteRegistrado(porcentaje));
        p.registro.AgregarFecha(inicio);
        p.registro.AgregarFecha(fin);
        p.registro.Agregar(ImporteRegistrado(alcanzado));
    }
    // Rubric 6: the closing date of the fiscal year with the period, and the employees.
    const QString cierre = t("Text1", 5);
    // Only the first character of the separator is used, both to join the printed date and to be
    // replaced in the record.
    const QString sep = f.separadorFecha.left(1);
    p.valores << Valor(QStringLiteral("Cierre"), 6.11, 13.82, cierre + sep + periodo, 10);
    QString cierreRegistro = cierre;
    // With separator "/", a closing "a/b" and period p are recorded as "a-b-p". An empty separator
    // leaves the closing date as it is.
    if (!sep.isEmpty()) cierreRegistro.replace(sep, QStringLiteral("-"));
    p.registro.Agregar(cierreRegistro + QLatin1Char('-') + periodo);
    p.valores << Valor(QStringLiteral("Igual"), 8.20, 13.82, QStringLiteral("="), 10);
    const QString empleados = f.texto(QStringLiteral("NumEmpleados"));
    p.valores << Valor(QStringLiteral("Empleados"), 9.12, 13.82, empleados, 10, 0, 0, true);
    p.registro.Agregar(empleados);
    // Rubric 7.
    const QString iva = t("Text1", 4);
    p.valores << Valor(QStringLiteral("IVA"), 6.11, 15.13, iva, 10);
    p.registro.Agregar(iva);
    return p;
}

namespace {
// An item's parts: "A3.5" -> ("A", 3, 5); "TM.4" -> ("TM", -1, 4); "Empleados" -> ("Empleados", -1, -1).
struct Partes {
    QString familia;
    int fila = -1, col = -1;
};
// Splits at the first dot. The tail is the column, the head's leading non-digits are the family
// and its digits are the row, so "P2.3" gives ("P", 2, 3). A tail that is not a number becomes
// column 0 through toInt.
Partes Partir(const QString& item)
{
    Partes r;
    const int punto = item.indexOf(QLatin1Char('.'));
    QString cabeza = punto < 0 ? item : item.left(punto);
    if (punto >= 0) r.col = item.mid(punto + 1).toInt();
    int i = 0;
    while (i < cabeza.size() && !cabeza[i].isDigit()) ++i;
    r.familia = cabeza.left(i);
    if (i < cabeza.size()) r.fila = cabeza.mid(i).toInt();
    return r;
}
QString Entre(const QString& t) { return QLatin1Char('"') + t + QLatin1Char('"'); }
} // namespace

// Names an item for a rejection message. Activities, months and totals use the grid's column
// titles, balances use their box's label and exemptions use fixed headings. A missing title or
// label callback gives empty quotes, and any other item is quoted as it stands.
QString Campo(const QString& item, const Fuente& f)
{
    const Partes p = Partir(item);
    auto titulo = [&](int grilla) { return Entre(f.titulo ? f.titulo(grilla, p.col) : QString()); };
    if (p.familia == QLatin1String("A")) {
        Utilidades u;
        return titulo(1) + QStringLiteral(" de la actividad ") + Celda(f.actividades, p.fila, CP02::ColCodigo) +
            QLatin1Char(' ') + u.TextoDespues(Celda(f.actividades, p.fila, CP02::ColActividad), QStringLiteral(":"));
    }
    if (p.familia == QLatin1String("TA")) return QStringLiteral("el total de la columna ") + titulo(1);
    // Month rows count from 0, so row 0 is named by NombreMes(1).
    if (p.familia == QLatin1String("M")) return titulo(2) + QStringLiteral(" de ") + VB::NombreMes(p.fila + 1);
    if (p.familia == QLatin1String("TM")) return QStringLiteral("el total de la columna ") + titulo(2);
    // Only P2.3 to P2.7 are balances; other P items fall through to the quoted item.
    if (p.familia == QLatin1String("P") && p.fila == 2 && p.col >= 3 && p.col <= 7) {
        const QString nombre = Nombre("Numero", kSaldos[p.col - 3]);
        return Entre(f.rotulo ? f.rotulo(nombre) : QString());
    }
    if (p.familia == QLatin1String("E")) {
        const char* columnas[] = {"Norma Legal", "Número", "Año", "%", "Fecha de Inicio", "Fecha de Finalización",
                                  "Ing. alcanzados por la Exención"};
        // The column is bounded to 1..7, so any column still picks a heading. The row is the
        // exemption's number, from 1 to 5.
        return Entre(QString::fromUtf8(columnas[qBound(1, p.col, 7) - 1])) + QStringLiteral(" de la exención ") +
            QString::number(p.fila);
    }
    if (item == QLatin1String("Empleados")) return QStringLiteral("la cantidad de empleados");
    return Entre(item);
}

// Activities are rubric 2 and months are rubric 3. A P item is on the page its row names, in
// rubric 1 (page 1) or rubric 4 (page 2) from column 3 up. Everything else is on page 2: E items
// in rubric 5, IVA in 7 and any other item in 6. So "P2.4" gives "página 2, rubro 4", while "P1.2"
// gives only "página 1".
QString Lugar(const QString& item)
{
    const Partes p = Partir(item);
    int pagina = 1, rubro = 0;
    if (p.familia == QLatin1String("A") || p.familia == QLatin1String("TA")) {
        rubro = 2;
    } else if (p.familia == QLatin1String("M") || p.familia == QLatin1String("TM")) {
        rubro = 3;
    } else if (p.familia == QLatin1String("P")) {
        pagina = p.fila;
        if (p.col >= 3) rubro = pagina == 1 ? 1 : 4;
    } else {
        pagina = 2;
        rubro = p.familia == QLatin1String("E")  ? 5
            : p.familia == QLatin1String("IVA") ? 7
                                                 : 6;
    }
    QString r = QStringLiteral("página %1").arg(pagina);
    if (rubro > 0) r += QStringLiteral(", rubro %1").arg(rubro);
    return r;
}

// Decides whether Mayor offers nines with decimals. This is true for every activity column but the
// employee count, for exemption columns 4 and 7, for every TA, M and TM item, and for P2.3 upward.
bool EsImporte(const QString& item)
{
    const Partes p = Partir(item);
    if (p.familia == QLatin1String("A")) return p.col != CP02::ColNumEmp;
    if (p.familia == QLatin1String("E")) return p.col == 4 || p.col == 7;
    return p.familia == QLatin1String("TA") || p.familia == QLatin1String("M") || p.familia == QLatin1String("TM") ||
        (p.familia == QLatin1String("P") && p.fila == 2 && p.col >= 3);
}

} // namespace PaginasCP02
