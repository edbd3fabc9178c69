#pragma once
// The annual return's rules without its window: the two grid arrays, the two-
// decimal text, the tax of each activity and the income distribution, the
// monthly computed tax and balance with the annual tax and the final balance,
// the payment-date completion, the leave checks of the fields and the key
// filters of the grid cells. The window (Frm_CP02) only shows and asks.
//
// A cell of the arrays holds nothing (an invalid QVariant, which reads as 0),
// a text, or a number. A text that does not read as a number under the
// regional profile (the empty text included) is "not a number": a computation
// that needs it leaves its target as it was.
#include <QDate>
#include <QString>
#include <optional>

class XArrayDB;

namespace CP02 {

// ---- The activities array TablaImpAnual: 30 rows, columns 0 to 6 ----------
constexpr int kFilasImpAnual = 30;
constexpr int kColumnasImpAnual = 7;
enum ColumnaImpAnual { ColCodigo = 0, ColActividad, ColExento, ColBase, ColAlicuota, ColZirodozo, ColNumEmp };

// The caption of column `columna` of the activities grid (grilla 1) or of
// the monthly grid (grilla 2), as the window heads it; the print names a
// figure by it.
QString TituloColumna(int grilla, int columna);

// ---- The monthly array TablaAnticipo: 12 rows (January first), columns 0 to 8
constexpr int kFilasAnticipo = 12;
constexpr int kColumnasAnticipo = 9;
enum ColumnaAnticipo {
    ColMes = 0,
    ColFechaPago,
    ColBaseMes,
    ColAnticipo,
    ColMinimo,
    ColTotalComp,
    ColRetenciones,
    ColSaldo,
    ColDepositos
};

// Gives the arrays their bounds and empties them.
void PrepararImpAnual(XArrayDB& tabla);
void PrepararAnticipo(XArrayDB& tabla);
// The activities array empty with the number 0 in the exemption column of every row.
void ImpAnualConCeros(XArrayDB& tabla);
// The monthly array empty with the abbreviated month names in column 0.
void AnticipoConMeses(XArrayDB& tabla);
// The abbreviated name of month fila + 1 ("Ene", ..., "Dic").
QString NombreMes(int fila);

// ---- Values ------------------------------------------------------------------

// The number a cell reads as: an empty cell is 0; a number is itself; a text
// is its regional number; nullopt for a text that is not a number.
std::optional<double> NumeroCelda(const QVariant& celda);
// Whether a cell holds a number or a text that reads as one (an empty cell does not).
bool EsNumero(const QVariant& celda);
// The number of a typed text (regional), nullopt when it is not one.
std::optional<double> NumeroTexto(const QString& texto);

// The amount rounded to two decimals (halves away from zero) as regional text
// with grouping: 1234.5 -> "1.234,50", -0.005 -> "-0,01".
QString DosDecimales(double valor);

// What the return's amounts take, in whole digits (README, "Amount capacity").
// The form's record has no fixed widths, so the sums decide: thirty activity
// bases, their taxes at a rate of up to 999,99 and twelve months of each
// column must add up to totals the program holds exactly (thirteen digits).
constexpr int kEnterosImporte = 10; // 9.999.999.999,99: every amount cell of both grids
constexpr int kEnterosAlicuota = 3; // 999,99: "Alicuota"
constexpr int kEnterosExencion = 13; // "Ing. alcanzados por la Exención": no sum takes it
constexpr int kEnterosNoGravado = 12; // 999.999.999.999,99: "No Gravados", its box's twelve characters

// An amount cell after an entry: a number within `enteros` whole digits is
// rewritten as two-decimal text and the cell takes the number that text reads
// as; anything else (a number past the cell's capacity too) empties both, as
// the cell has always refused what it cannot take: never some other number.
void ImporteCelda(XArrayDB& tabla, int fila, int col, QString& texto, int enteros);

// ---- Activities: tax, totals, distribution ----------------------------------

struct TotalesImpAnual {
    double base = 0, zirodozo = 0, gravado = 0, exento = 0, tasaCero = 0;
};

// The cell step of the edited cell (fila, col) of TablaImpAnual, with the
// current cell's text `texto` (rewritten here as the grid must show it), then
// the row's tax; `antes` is what the cell held before the edit. A cell still
// holding exactly `antes` (nothing typed: a focus passing through, a cell
// opened and left) is left as it is. The row's tax is computed only when the
// step leaves the cell with another figure than `antes`: a line brought from
// the registration has no tax until its base, rate or exemption is changed.
// Returns whether a cell step ran (the grid refreshes the row).
bool PasoCeldaImpAnual(XArrayDB& tabla, int fila, int col, QString& texto, const QVariant& antes);
// The tax of row fila: 0 when exempt, else base x rate / 100, not rounded; a
// base or rate whose cell was emptied counts as 0; left as it was when base
// or rate is a text that is no number.
void ZirodozoFila(XArrayDB& tabla, int fila);
// Totals over the thirty rows.
TotalesImpAnual TotalesActividades(const XArrayDB& tabla);

// SumTotal: the four distribution boxes rewritten as two-decimal text (a box
// that is not a number becomes 0,00) and their total.
struct Distribucion {
    QString noGravado, gravado, exento, tasaCero, total;
};
Distribucion SumTotal(const QString& noGravado, const QString& gravado, const QString& exento, const QString& tasaCero);

// ---- Monthly lines, annual tax and balance -----------------------------------

// Payment date as typed in the cell: a date is written in the short form; six
// or more digits read as ddmm + year; otherwise "El formato para la fecha es: "
// with today's date goes to *mensaje and the text is emptied; a date before
// 1/1/1900 or after 1/1/2099 gives "La fecha ingresada no es válida..." and
// the empty text. An empty text stays empty.
QString CompletarFechaPago(const QString& texto, const QDate& hoy, QString* mensaje);
// Whether a date text lies from 1/1/1900 to 1/1/2099 (the monthly grid's bounds).
bool FechaPagoEnRango(const QDate& fecha);

// The cell step of the edited cell (fila, col) of TablaAnticipo. Messages to
// show, in order, go to *mensajes (the date column only).
void PasoCeldaAnticipo(XArrayDB& tabla, int fila, int col, QString& texto, const QDate& hoy, QStringList* mensajes);

// Minimum option: -1 none, 0 monthly, 1 annual, 2 monthly and annual.
struct TotalesAnticipo {
    double columna[kColumnasAnticipo] = {}; // totals of columns 2 to 8
    double creditos = 0; // the negative balances carried into a later month
    std::optional<double> zirodozo; // the annual tax; nullopt: the box keeps its text
    double retenciones = 0, depositos = 0;
};
// Each month's computed tax and balance, the column totals, the carried
// credits and the annual tax by the option.
TotalesAnticipo CalcularMeses(XArrayDB& tabla, int opcionMinimo);

// The final balance from the texts of the annual tax, withholdings and
// deposits (a text that is not a number is 0): the two boxes' texts.
struct Saldo {
    QString favorTesca, favorContribuyente;
};
Saldo SaldoFinal(const QString& zirodozo, const QString& retenciones, const QString& depositos);

// ---- Field leave checks ---------------------------------------------------------

// The result of a leave check: the field's new text and whether the leave is
// refused; a refused year stays as typed, for the user to mend, and `motivo`
// says why.
struct Salida {
    QString texto;
    bool rechazar = false;
    QString motivo = {};
};
// "Período a Liquidar": not a number -> emptied, allowed; above the current
// year + 99, below 1950 or beyond a 32-bit number -> refused ("El período
// ingresado no es válido...", with the years it takes).
Salida SalidaPeriodo(const QString& texto, int anioActual);
// Exemption year of rows 1 to 3: 0 to 99 -> + 1900; below 0, 100 to 1899 or
// above 2100 -> refused ("El año ingresado no es válido...", with the years
// it takes and that 0 to 99 stand for 1900 to 1999).
Salida SalidaAnioExencion(const QString& texto);
// Amount fields on leaving: two-decimal text or empty (a text that is no
// number, or an amount past kEnterosExencion digits); a percentage of rows 1
// to 3 above 100 is emptied.
QString SalidaNumero(const QString& texto, bool topeCien);
// "Cantidad de empleados": the plain number (007 -> 7) or empty.
QString SalidaNumEmpleados(const QString& texto);

// ---- Key filters of the grid cells (after the window's key rule) ----------------

// The separators in force (first character of the regional ones).
struct Separadores {
    int miles = '.', decimal = ',', fecha = '/';
    static Separadores Actuales();
};
// Activities grid: codigoVacio = the row has no activity code. Enter is
// passed (the caller computes); returns the key to keep, 0 swallows it.
int TeclaGrillaImpAnual(bool codigoVacio, int col, const QString& texto, int tecla, const Separadores& s);
// Monthly grid: the rules other than the month cell, EnterGrid2 and the date
// completion on Enter (the caller's): columns 5 and 7 pass every key; column 1
// passes Backspace and digits and turns any other key into the date
// separator; the amount columns follow the activities grid's amount keys.
int TeclaGrillaAnticipo(int col, const QString& texto, int tecla, const Separadores& s);

} // namespace CP02
