#pragma once
// The control viewer's data, without the window: the period filter, the list
// and sums statements of the operation, the printed rows of "Constancias",
// the declaration to withdraw and its withdrawal.
#include <QDate>
#include <QRect>
#include <QString>
#include <QVariant>

class Recordset;

namespace ControlARP {

// What the payment window's "Info." hands to the viewer.
struct EntradaControlARP {
    QString operacion; // the text of OptionResul(0): "Retención" or "Percepción"
    QString desdeTexto, hastaTexto; // the period boxes' texts (MM/YYYY)
    QDate desde, hasta; // the period's first and last day
    qlonglong cmdId = 0; // the current taxpayer
    QRect dueno; // the payment window's frame (left, top, width, height); empty = not placed
};

enum class Operacion { Retencion, Percepcion, Ninguna };
// The operation of a text: compared without regard to case when opening the
// viewer, exactly when the viewer fills itself.
Operacion OperacionDe(const QString& texto, bool exacta);

// " AND <register>.<date> >= d1 AND <register>.<date> <= d2 " with the serial
// day numbers; "" for Ninguna.
QString FiltroPeriodo(Operacion op, const QDate& desde, const QDate& hasta);
// The list: every register row of the taxpayer (all its filings) of the
// period, marked or not, by date; the fields in the grid's order Col1 (name),
// Col2 (date as a day number), Col5 (base), Col4 (rate), Col3 (amount), DDJJ,
// DDJJOut, then DDJJNumForm and DDJJFechaPres.
QString SentenciaLista(Operacion op, qlonglong cmdId, const QString& filtro);
// SumReten (amounts) and SumBImp (bases) of the same rows.
QString SentenciaSumas(Operacion op, qlonglong cmdId, const QString& filtro);

// The window's caption for the operation ("" for Ninguna).
QString Titulo(Operacion op, const QString& desdeTexto, const QString& hastaTexto);

// A number as the grid and the totals show it: two decimals with the
// regional grouping ("" when the value is no number).
QString TextoImporte(const QVariant& valor, int decimales = 2);

// The printed list: column format, heading and one row of the current record.
// Rows are cells of values, never a joined text, so a name holding the
// table's separators stays in its cell.
inline const QString kFormatoTabla = QStringLiteral("+2700|+^1200|+>1500|+>1000|+>1200|+^1200|+^1200");
inline const QString kCabeceraTabla =
    QStringLiteral("Contribuyente|Fecha|Base Imponible|Alicuota|Importe|DDJJ|Otra DDJJ@");
QStringList FilaConstancia(const Recordset& rs);
QStringList FilaTotales(const QString& sumaBases, const QString& sumaImportes);

// The declaration a withdrawal works on.
struct DDJJ {
    enum Estado { Hay, Ninguna, ErrorBase } estado = Ninguna;
    QString numero;
    QDate fechaPres;
};
// The current row's declaration, when the row carries a number.
DDJJ DeLaFila(const Recordset& rs);
// The first declared payment of the operation in the period, of the taxpayer.
DDJJ PrimeraDelPeriodo(const QString& operacion, qlonglong cmdId, const QDate& desde, const QDate& hasta);

// Clears, in one transaction, the four marks of the declaration number in
// the operation's register and in the payments of that operation, for the
// taxpayer's rows only: Hecho; Fallido (and the reason) when anything failed;
// NoEsta (and its words, DDJJBorrada) when no row held the number any more
// (another program withdrew it), read before anything is written. Nothing
// changed unless Hecho.
enum class Retiro { Hecho, NoEsta, Fallido };
Retiro BorrarDDJJ(Operacion op, const QString& operacion, const QString& numero, qlonglong cmdId,
                  QString* error = nullptr);
// "La DDJJ N° ... ya no está en la base de datos: otro programa la borró..."
QString DDJJBorrada(const QString& numero);

// Where the viewer goes: the owner's left edge and width, its own height,
// the two bottom edges lined up.
QRect Ubicacion(const QRect& dueno, int altoPropio);

} // namespace ControlARP
