/*
 * Lays out the printed registration form as named values with positions, and builds the record
 * line that goes with it. Two static item tables describe sheet 1 and sheet 2; each item names a
 * control by family and index, a print mode and a record mode. Hoja1 and Hoja2 walk those tables
 * block by block through a Compositor. It reads each value through the caller's Lector, or from an
 * activities array, and appends the printed text to the page and the value to the page's record in
 * call order. Fijar can freeze every control's text first, so both sheets read the same snapshot.
 */
#include "registration/PaginasCP01.h"

#include "platform/VB.h"
#include "registration/ArrayActividades.h"

#include <QHash>

namespace PaginasCP01 {

namespace {

using F = Familia;
using I = Impresion;
using R = Registro;

// Shorthand for a Control; the default index 0 serves the families whose window name carries no
// index.
Control C(Familia f, int i = 0) { return Control{f, i}; }

// The controls of each responsable, in the order name, street, street number,
// document type, document number, position, block, door, floor, flat, office,
// locality, province, CUIT. The indices are irregular: they are the window's.
const int kResponsables[5][14] = {
    {8, 9, 10, 101, 5, 17, 11, 12, 14, 13, 15, 16, 301, 1},    {0, 1, 6, 102, 56, 23, 7, 18, 20, 19, 21, 22, 302, 2},
    {24, 25, 26, 103, 60, 33, 27, 28, 30, 29, 31, 32, 303, 3}, {4, 26, 19, 104, 21, 14, 24, 22, 18, 20, 16, 3, 304, 4},
    {6, 42, 27, 105, 28, 30, 40, 36, 25, 34, 32, 5, 305, 5},
};
// Family of each column of kResponsables: a responsable's control is this family with the index in
// its row, e.g. responsable 2's name is Txt_Only index 0.
const Familia kFamiliasResponsable[14] = {F::Txt_Only, F::Text1,    F::Entero, F::Combo1, F::Entero,
                                          F::Text1,    F::Text1,    F::Text1,  F::Entero, F::Text1,
                                          F::Text1,    F::Txt_Only, F::Combo1, F::CUIT};
// E1..E15 -> column of the table above (E6, the signature, is the company's).
const int kColumnaDeCampoE[16] = {-1, 0, 1, 3, 4, 5, -1, 2, 6, 7, 8, 9, 10, 11, 12, 13};

// The controls of a business block, G1..G14: number, start date, trade name,
// telephone, street, street number, block, door, floor, flat, office,
// locality, area code, postcode; businesses 1 to 3 and the store opening shown.
const int kComercios[4][14] = {
    {68, 5, 0, 4, 51, 50, 49, 48, 46, 47, 45, 52, 69, 70},
    {34, 52, 1, 44, 72, 73, 74, 75, 77, 76, 78, 65, 43, 62},
    {79, 53, 2, 81, 84, 85, 86, 87, 89, 88, 90, 83, 80, 82},
    {13, 8, 3, 11, 1, 8, 8, 6, 7, 5, 4, 2, 12, 9},
};
// Family of each column of kComercios, so business 2's trade name (G3) is Fantasia index 1.
const Familia kFamiliasComercio[14] = {F::Entero, F::Fecha,  F::Fantasia, F::Entero, F::Txt_Only, F::Entero, F::Text1,
                                       F::Text1,  F::Entero, F::Text1,    F::Text1,  F::Txt_Only, F::Entero, F::Entero};

// Builds G1..G14 at the given positions, bound to business 1; Hoja1 and Hoja2 rebind each item to
// the business they print. G2 goes to the record as a date and G11, the office, prints only its
// first four characters.
QVector<Item> ItemsG(const double pos[14][2])
{
    QVector<Item> r;
    static const char* nombres[14] = {"G1", "G2", "G3",  "G4",  "G5",  "G6",  "G7",
                                      "G8", "G9", "G10", "G11", "G12", "G13", "G14"};
    for (int i = 0; i < 14; ++i) {
        Item it{nombres[i], 'G', ControlComercio(1, i + 1), pos[i][0], pos[i][1]};
        if (i == 1) it.registro = R::Fecha;
        if (i == 10) {
            it.impresion = I::Primeros;
            it.largo = 4;
        }
        r << it;
    }
    return r;
}

// The four activity columns (description, code, start, end) of one row at height y;
// Compositor::Actividades repeats them down the page, and both dates go to the record as dates.
QVector<Item> ItemsH(double xDesc, double xCod, double xFecha, double xCese, double y)
{
    return {
        {"H1", 'H', C(F::Actividad, Actividades::Denominacion), xDesc, y},
        {"H2", 'H', C(F::Actividad, Actividades::Codigo), xCod, y},
        {"H3", 'H', C(F::Actividad, Actividades::Fecha), xFecha, y, I::Valor, 0, R::Fecha},
        {"H4", 'H', C(F::Actividad, Actividades::FhCese), xCese, y, I::Valor, 0, R::Fecha},
    };
}

// Number after the one-letter prefix: "E12" gives 12 and "G3" gives 3. Each item name in the
// tables is one letter followed by digits.
int Numero(const char* nombre) { return QByteArray(nombre + 1).toInt(); }

// Case-insensitive, so "Fisicas" matches "FISICAS".
bool Igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// Composes the items of one block onto the page.
class Compositor {
public:
    // Holds references to the reader and the page, so both must outlive it; Hoja1 and Hoja2 keep
    // all three on the stack for one call.
    Compositor(const Lector& leer, Pagina& p) : leer_(leer), p_(p) {}

    // `sufijo` names the repetition ("/3"); `control` the value's source;
    // `dy` moves the item down.
    void Poner(const Item& it, const Control& control, const QString& sufijo, double dy,
               const XArrayDB* actividades = nullptr, int fila = 0, const QString& nombreResponsable = QString(),
               const QString& agregado = QString())
    {
        // Activity values come from the array cell of the given row and never from the reader, so
        // actividades must be set for that family.
        const QString valor =
            control.familia == F::Actividad ? Actividades::Celda(*actividades, fila, control.indice) : leer_(control);
        // A responsable counts as present when its name has any non-blank text.
        const bool hayNombre = !nombreResponsable.trimmed().isEmpty();
        QString impreso;
        bool imprime = true;
        switch (it.impresion) {
        case I::Valor:
            impreso = valor;
            break;
        case I::Primeros:
            impreso = valor.left(it.largo);
            break;
        case I::NoSeImprime:
            imprime = false;
            break;
        // Street cut to 30 characters, then the street number the caller passed in agregado.
        case I::ConNumero:
            impreso = valor.left(30) + QLatin1Char(' ') + agregado;
            break;
        // Document type followed by its number.
        case I::ConDocumento:
            impreso = valor + QLatin1Char(' ') + agregado;
            break;
        // The signature prints only for a responsable with a name.
        case I::SiHayNombre:
            imprime = hayNombre;
            impreso = valor;
            break;
        }
        // Items that are not printed still reach the record below, so the record gets a value for
        // every item, printed or not.
        if (imprime)
            p_.valores << ValorImpreso{QString::fromLatin1(it.nombre) + sufijo, it.x, it.y + dy, impreso, false};
        switch (it.registro) {
        case R::SinCambio:
            p_.registro.Agregar(valor);
            break;
        case R::Fecha:
            p_.registro.AgregarFecha(valor);
            break;
        // A responsable without a name records an empty value instead of the signature option's
        // text.
        case R::SiHayNombre:
            p_.registro.Agregar(hayNombre ? valor : QString());
            break;
        }
    }

    // Repeats the H items for each activity row, with suffix "/" plus prefix plus row number: with
    // prefix "2." the first row's code is H2/2.1. Each row sits kPasoActividad lower.
    void Actividades(const QVector<Item>& h, const XArrayDB& a, const QString& prefijo, double dy)
    {
        for (int r = 0; r < kFilasActividad; ++r)
            for (const Item& it : h)
                Poner(it, it.control, QStringLiteral("/%1%2").arg(prefijo).arg(r + 1), dy + r * kPasoActividad, &a, r);
    }

    // Prints block E once for each responsable 1..5, each one kPasoResponsable lower and suffixed
    // "/k"; the name read from field 1 decides the signature items.
    void Responsables(const QVector<Item>& e)
    {
        for (int k = 1; k <= 5; ++k) {
            const double dy = (k - 1) * kPasoResponsable;
            const QString nombre = leer_(ControlResponsable(k, 1));
            const QString sufijo = QStringLiteral("/%1").arg(k);
            for (const Item& it : e) {
                // The field number comes from the item name, so E3 reads field 3 of responsable k;
                // E6 keeps its own control, the single signature option shared by all five.
                const int campo = Numero(it.nombre);
                const Control c = campo == 6 ? it.control : ControlResponsable(k, campo);
                QString agregado;
                // Street takes the street number (field 7) and document type takes the document
                // number (field 4) as its appended text.
                if (campo == 2) agregado = leer_(ControlResponsable(k, 7));
                if (campo == 3) agregado = leer_(ControlResponsable(k, 4));
                Poner(it, c, sufijo, dy, nullptr, 0, nombre, agregado);
            }
        }
    }

private:
    const Lector& leer_;
    Pagina& p_;
};

// Items of one block in table order, which is the order they are printed and recorded.
QVector<Item> DelBloque(const QVector<Item>& items, char bloque)
{
    QVector<Item> r;
    for (const Item& it : items)
        if (it.bloque == bloque) r << it;
    return r;
}

} // namespace

// Window object name of a control: single controls have fixed names, and the rest are the family
// prefix plus "_" plus the index, e.g. Combo1 index 100 gives Combo1_100.
QString NombreControl(const Control& c)
{
    switch (c.familia) {
    case F::Numero:
        return QStringLiteral("NumeroFormulario");
    case F::Tramite:
        return QStringLiteral("Lab_TipoTramite");
    case F::Personas:
        return QStringLiteral("Lab_Personas");
    case F::Firma:
        return QStringLiteral("OptionResul_0");
    case F::Actividad:
        return QStringLiteral("Actividad_%1").arg(c.indice);
    default:
        break;
    }
    // Indexed by the family's integer value, so this order has to follow Familia's declaration.
    static const char* familias[] = {"",         "",       "",      "",       "Contribuyente", "Entero", "Text1",
                                     "Txt_Only", "Combo1", "Fecha", "DiaMes", "Fantasia",      "CUIT",   "IngBrut"};
    return QString::fromLatin1(familias[int(c.familia)]) + QStringLiteral("_%1").arg(c.indice);
}

// Control of field campo (1..15, never 0) of responsable k (1..5). Field 6 is the shared signature
// option; any other field goes through its column, e.g. k=1, campo=5 gives column 4, Entero index
// 5.
Control ControlResponsable(int k, int campo)
{
    if (campo == 6) return C(F::Firma);
    const int col = kColumnaDeCampoE[campo];
    return C(kFamiliasResponsable[col], kResponsables[k - 1][col]);
}

// Field campo (1..14) of business comercio (1..4, where 4 is the store opening); e.g. business 3,
// field 1 is Entero index 79.
Control ControlComercio(int comercio, int campo)
{
    return C(kFamiliasComercio[campo - 1], kComercios[comercio - 1][campo - 1]);
}

// Built once on the first call and kept from then on; the table order fixes the print and record
// order inside each block.
const QVector<Item>& ItemsHoja1()
{
    static const QVector<Item> items = [] {
        QVector<Item> r = {
            {"A1", 'A', C(F::Numero), 15.69, 1.11},
            {"A2", 'A', C(F::Tramite), 14.77, 2.73},
            {"A3", 'A', C(F::CUIT, 0), 15.00, 3.36},
            {"A4", 'A', C(F::IngBrut, 0), 15.00, 3.78},
            {"A5", 'A', C(F::Personas), 0, 0, I::NoSeImprime},
            {"B1", 'B', C(F::Combo1, 100), 15.87, 5.19},
            {"B2", 'B', C(F::Entero, 71), 17.66, 5.19},
            {"B3", 'B', C(F::Contribuyente, 1), 5.29, 5.17, I::Primeros, 35},
            {"B4", 'B', C(F::Combo1, 1), 4.34, 5.49},
            {"B5", 'B', C(F::Combo1, 200), 8.46, 5.50},
            {"B6", 'B', C(F::Fecha, 0), 13.47, 5.49, I::Valor, 0, R::Fecha},
            {"B7", 'B', C(F::Combo1, 2), 17.29, 5.50},
            {"C1", 'C', C(F::Contribuyente, 0), 4.34, 6.37, I::Primeros, 50},
            {"C2", 'C', C(F::Entero, 3), 16.82, 6.69},
            {"C3", 'C', C(F::Combo1, 4), 5.52, 6.72},
            {"D1", 'D', C(F::Entero, 1), 8.88, 7.60},
            {"D2", 'D', C(F::Text1, 2), 6.35, 7.92},
            {"D3", 'D', C(F::Text1, 3), 3.12, 7.92},
            {"D4", 'D', C(F::Combo1, 5), 4.79, 8.24},
            {"D5", 'D', C(F::Entero, 2), 14.81, 7.62},
            {"D6", 'D', C(F::Fecha, 1), 17.87, 7.62, I::Valor, 0, R::Fecha},
            {"D7", 'D', C(F::DiaMes, 0), 14.81, 7.92},
            {"D8", 'D', C(F::Text1, 35), 3.26, 12.00},
            {"D9", 'D', C(F::Entero, 36), 13.70, 12.00},
            {"D10", 'D', C(F::Text1, 37), 18.05, 12.00},
            {"D11", 'D', C(F::Text1, 38), 3.40, 12.28},
            {"D12", 'D', C(F::Entero, 40), 5.75, 12.28},
            {"D13", 'D', C(F::Text1, 39), 8.55, 12.28},
            {"D14", 'D', C(F::Text1, 41), 11.65, 12.28},
            {"E1", 'E', ControlResponsable(1, 1), 2.00, 9.81, I::Primeros, 30},
            {"E2", 'E', ControlResponsable(1, 2), 7.00, 9.81, I::ConNumero},
            {"E3", 'E', ControlResponsable(1, 3), 12.50, 9.81, I::ConDocumento},
            {"E4", 'E', ControlResponsable(1, 4), 0, 0, I::NoSeImprime},
            {"E5", 'E', ControlResponsable(1, 5), 15.30, 9.81},
            {"E6", 'E', C(F::Firma), 17.65, 9.81, I::SiHayNombre, 0, R::SiHayNombre},
        };
        // E7..E15 only feed the record; Responsables rebinds them to each responsable's fields.
        static const char* restantes[] = {"E7", "E8", "E9", "E10", "E11", "E12", "E13", "E14", "E15"};
        for (const char* n : restantes) r << Item{n, 'E', ControlResponsable(1, Numero(n)), 0, 0, I::NoSeImprime};
        r << QVector<Item>{
            {"F1", 'F', C(F::Entero, 66), 13.84, 12.26}, {"F2", 'F', C(F::Txt_Only, 42), 4.00, 12.54},
            {"F3", 'F', C(F::Entero, 67), 12.00, 12.54}, {"F4", 'F', C(F::Combo1, 306), 15.72, 12.54},
            {"F5", 'F', C(F::Text1, 0), 3.35, 12.81},
        };
        // Positions (x, y) of G1..G14 for the business printed on sheet 1.
        static const double g[14][2] = {{5.61, 13.90},  {18.16, 13.90}, {5.15, 14.24},  {16.18, 14.24}, {8.85, 14.61},
                                        {18.16, 14.61}, {3.98, 14.98},  {8.97, 14.98},  {11.44, 14.98}, {14.30, 14.98},
                                        {17.50, 14.98}, {3.70, 15.33},  {13.49, 15.33}, {17.81, 15.33}};
        r << ItemsG(g);
        r << ItemsH(2.00, 13.78, 16.01, 17.84, 16.20);
        return r;
    }();
    return items;
}

// Sheet 2 holds only the header A1..A4 and one business block; Hoja2 prints that block twice, for
// businesses 2 and 3.
const QVector<Item>& ItemsHoja2()
{
    static const QVector<Item> items = [] {
        QVector<Item> r = {
            {"A1", 'A', C(F::Numero), 15.76, 1.09},
            {"A2", 'A', C(F::Tramite), 15.00, 2.70},
            {"A3", 'A', C(F::CUIT, 0), 15.00, 3.37},
            {"A4", 'A', C(F::IngBrut, 0), 15.00, 3.75},
        };
        static const double g[14][2] = {{4.12, 5.22},  {18.20, 5.22}, {5.22, 5.54},  {16.32, 5.54}, {8.80, 5.93},
                                        {18.14, 5.93}, {3.98, 6.31},  {8.95, 6.31},  {11.42, 6.31}, {14.31, 6.31},
                                        {17.44, 6.31}, {3.74, 6.64},  {13.54, 6.64}, {17.81, 6.64}};
        r << ItemsG(g);
        r << ItemsH(1.99, 13.71, 16.04, 17.87, 7.53);
        return r;
    }();
    return items;
}

// First value with exactly that item name, or null. The pointer points into valores, so appending
// values can invalidate it.
const ValorImpreso* Pagina::Buscar(const QString& item) const
{
    for (const ValorImpreso& v : valores)
        if (v.item == item) return &v;
    return nullptr;
}

// A second sheet is needed when business 2 or 3 has a trade name with any non-blank text.
bool ConHoja2(const QString& fantasia2, const QString& fantasia3)
{
    return !fantasia2.trimmed().isEmpty() || !fantasia3.trimmed().isEmpty();
}

// Reads every control the two sheets can use once, now, and returns a reader over that snapshot,
// so later edits in the window don't change what prints. The form number is still read live, and
// activities come from arrays, so they are not stored.
Lector Fijar(const Lector& leer)
{
    QHash<QString, QString> textos;
    const auto tomar = [&](const Control& c) {
        // Keyed by control name, so controls that share a name are read once; a control not read
        // here comes back empty.
        if (c.familia != F::Numero && c.familia != F::Actividad) textos.insert(NombreControl(c), leer(c));
    };
    for (const QVector<Item>* items : {&ItemsHoja1(), &ItemsHoja2()})
        for (const Item& it : *items) tomar(it.control);
    // Responsable and business fields are rebound at print time, so all of them are read, not only
    // the ones in the item tables.
    for (int k = 1; k <= 5; ++k)
        for (int campo = 1; campo <= 15; ++campo) tomar(ControlResponsable(k, campo));
    for (int comercio = 1; comercio <= 4; ++comercio)
        for (int campo = 1; campo <= 14; ++campo) tomar(ControlComercio(comercio, campo));
    return
        [leer, textos](const Control& c) { return c.familia == F::Numero ? leer(c) : textos.value(NombreControl(c)); };
}

// Sheet 1 for business comercio: blocks A, D and F always print. B prints only when the persons
// text is FISICAS, and C with E only when it is JURIDICAS, in any case; any other text prints
// neither. The total goes both to p.total and, as its own value, to the fixed total position.
Pagina Hoja1(const Lector& leer, int comercio, const XArrayDB& actividades, const QString& total)
{
    Pagina p;
    Compositor c(leer, p);
    const QVector<Item>& items = ItemsHoja1();
    const QString personas = leer(C(F::Personas));
    const bool fisica = Igual(personas, "FISICAS");
    const bool juridica = Igual(personas, "JURIDICAS");
    for (const Item& it : DelBloque(items, 'A')) c.Poner(it, it.control, QString(), 0);
    if (fisica)
        for (const Item& it : DelBloque(items, 'B')) c.Poner(it, it.control, QString(), 0);
    if (juridica)
        for (const Item& it : DelBloque(items, 'C')) c.Poner(it, it.control, QString(), 0);
    for (const Item& it : DelBloque(items, 'D')) c.Poner(it, it.control, QString(), 0);
    if (juridica) c.Responsables(DelBloque(items, 'E'));
    for (const Item& it : DelBloque(items, 'F')) c.Poner(it, it.control, QString(), 0);
    for (const Item& it : DelBloque(items, 'G'))
        c.Poner(it, ControlComercio(comercio, Numero(it.nombre)), QString(), 0);
    // Sheet 1's activities carry no prefix, so its first row's code is H2/1.
    c.Actividades(DelBloque(items, 'H'), actividades, QString(), 0);
    p.total = total;
    p.valores << ValorImpreso{QStringLiteral("Total"), kTotalX, kTotalY, total, true};
    return p;
}

// Sheet 2: the header, then the G and H blocks for business 2 and again for business 3. The second
// copy is moved down by kDesplazamientoComercio3 and the two are suffixed "/2" and "/3", e.g.
// business 3's trade name is G3/3.
Pagina Hoja2(const Lector& leer, const XArrayDB& comercio2, const XArrayDB& comercio3)
{
    Pagina p;
    Compositor c(leer, p);
    const QVector<Item>& items = ItemsHoja2();
    for (const Item& it : DelBloque(items, 'A')) c.Poner(it, it.control, QString(), 0);
    const XArrayDB* arrays[2] = {&comercio2, &comercio3};
    for (int k = 0; k < 2; ++k) {
        const double b = k * kDesplazamientoComercio3;
        const QString sufijo = QStringLiteral("/%1").arg(k + 2);
        for (const Item& it : DelBloque(items, 'G')) c.Poner(it, ControlComercio(k + 2, Numero(it.nombre)), sufijo, b);
        c.Actividades(DelBloque(items, 'H'), *arrays[k], QStringLiteral("%1.").arg(k + 2), b);
    }
    return p;
}

} // namespace PaginasCP01
