#pragma once
// What the printed CP03 page is made of, without the window: the working
// values read from the window and the database, the page's tables (frames,
// texts, values, box strip) that drawing and tests share, and the stamp
// record of 375 characters.
#include <QString>
#include <QVector>

namespace ImpresionSid3 {

// One printed activity line (texts as printed; empty = nothing printed).
struct Linea {
    QString codigo, denominacion, alicuota, base, impuesto;
};

// The values one print uses. Register arrays are indexed as the window's
// boxes: 0 withholdings, 1 collections, 2 other payments on account,
// 3 compensations.
struct Valores {
    QString numero; // the form number, 9 digits
    QString sistemaPago; // "SID3" or "CP03"
    QString nombre, cuit, ingBrut;
    QString tramiteDesc, tramiteNum; // tramiteNum two digits ("04", "05")
    QString periodo; // "mm/yyyy"
    QString vencimiento;
    Linea lineas[6];
    bool agrupadas = false; // more than six lines: each slot holds the lines of one rate
    double gravado = 0, noGravado = 0, exento = 0;
    QString totalImpuesto, minimo, impuestoPeriodo;
    QString cantidad[4], total[4];
    QString deducciones, favorContrib, favorTesca, interes, totalDepositar, fechaPago, depositado, enLetras;
};

// A number with two decimals and the regional grouping ("1.234,50").
QString Importe(double valor);
// The text of a stored rate, base or tax as printed: an amount when it reads
// as a number, else "".
QString ImporteDe(const QString& texto);

// The heading mark of the payment system: "SID3" for "sid3" in any case,
// "CP03/00" for anything else.
QString MarcaSistema(const QString& sistemaPago);

// ---- The page's tables (millimetres in the page's own origins)

// A frame: rectangle and fill (OLE colour).
struct Marco {
    double izq, arriba, der, abajo;
    qint64 relleno;
};
// The fixed light grey of the panels (the screen's button face means nothing on paper).
constexpr qint64 kPanel = 0xC8D0D4; // &HBBGGRR: RGB(212, 208, 200)
constexpr qint64 kGris = 0xE0E0E0;
constexpr qint64 kBlanco = 0xFFFFFF;
// The 24 frames, in their numbers' order (frame n is Marcos()[n - 1]).
const QVector<Marco>& Marcos();

// A text drawn directly at (x, y) in the drawing origin (12 mm, 10 mm).
struct Texto {
    QString texto;
    double x, y, tamano;
    bool negrita;
};
// The two column-head texts, their columns made by runs of blanks.
inline const QString kCabezasActividad = QStringLiteral("  Actividad") + QString(26, QLatin1Char(' ')) +
    QStringLiteral("Denominación de la Actividad") + QString(37, QLatin1Char(' ')) +
    QStringLiteral("Alicuota  Base Imp.   Zirodozo");
inline const QString kCabezasSaldo = QString(27, QLatin1Char(' ')) + QStringLiteral("C o n c e p t o") +
    QString(52, QLatin1Char(' ')) + QStringLiteral("Cantidad       A Favor Contrib.    A Favor Tesca");
// The fixed texts of the page, the heading lines first, in drawing order:
// every one at the form's own place, font, size and weight (the heading mark
// is drawn after the ninth).
const QVector<Texto>& TextosFijos();

// A rule from (x1, y1) to (x2, y2), its pen in cm.
struct Regla {
    double x1, y1, x2, y2, grosor;
};
constexpr double kFina = 0.01, kGruesa = 0.05;
// The rules of the activity table, of the balance table and of the amount to
// pay. The form's rows are 3 mm apart and its texts fill them from accents to
// descenders, so each rule lies in the white between two rows rather than on
// a row's top, the denominations (whose letters leave no such white) are not
// ruled across, and a column is ruled only where neither its heads nor the
// widest amounts the record carries reach.
const QVector<Regla>& ReglasActividades();
const QVector<Regla>& ReglasSaldo();
const QVector<Regla>& ReglasImporte();

// A value printed with alinear at (x, y) (origin 12 mm, 6 mm); an empty
// mask means "starts at x".
// `izquierda` and `derecha` (0: none) are the edges of the value's column or
// box: a value that would pass them is drawn smaller (down to 6 points),
// still ending where the mask ends, and cut only when even that is too wide.
struct ValorImpreso {
    QString valor;
    double x, y, tamano;
    bool negrita;
    QString mascara;
    double izquierda = 0, derecha = 0;
};
// The page's values in printing order.
QVector<ValorImpreso> ValoresPagina(const Valores& v);

// One box of the strip: its label at (xEtiqueta, y), its value at (xValor, y).
struct Casilla {
    QString caja; // "98", "00", ... "80"
    double xEtiqueta, xValor, y;
    QString valor, mascara;
};
// The 52 boxes, column by column, top to bottom.
QVector<Casilla> Tira(const Valores& v);

// A box the record cannot hold: its number and the digits of its field
// (0: a date that is not valid).
struct CasillaRechazada {
    QString caja;
    int ancho = 0;
};
// The record of the stamp and the submission file: "D3" and 51 fields of
// fixed width, 375 characters. Empty, and the box that could not be written
// in *caja, when a value has more digits than its field or a date of the
// record is not a valid date (such a record would not be handed in); every
// such box, in the record's order, in *rechazadas.
QString Registro(const Valores& v, QString* caja = nullptr, QVector<CasillaRechazada>* rechazadas = nullptr);
constexpr int kLargoRegistro = 375;

// Why the record cannot be written, so that the user knows what to change:
// the field as the window labels it (a line's field with its activity), the
// largest value the form holds there, and the box. A field the user enters
// is named before a sum of fields. "" when the record can be written.
QString MotivoRechazo(const Valores& v);

// The submission file of a form number: "CP03SID3_" & number & ".txt".
QString NombreArchivo(const QString& numero);

// ---- The annex

struct RegistroAnexo {
    QString tabla, titulo;
};
// The four registers in the annex's order.
const QVector<RegistroAnexo>& RegistrosAnexo();
inline const QString kFormatoRegistro = QStringLiteral("+1303|+2253|>+1474|>+623|>+737|+2267|+1814@");
inline const QString kFormatoTitulo = QStringLiteral("+^10474@");
inline const QString kCabeceraRegistro = QStringLiteral("Fecha|Concepto|Monto|Mes|Año|Responsable|CUIT@");

} // namespace ImpresionSid3
