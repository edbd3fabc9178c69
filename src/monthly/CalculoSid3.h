#pragma once
// The computing core of the monthly return, without a window: the tax of each
// activity line, the split of the income into taxed, exempt and zero-rate
// bases, the minimum chosen by employees, the tax of the period, the income
// boxes, the deductions and the two balances, and the key filter of the
// activity grid. Amounts are texts under the program's regional profile
// (VB::IsNumeric / VB::CDbl to read, VB::Format "Standard" to write); nothing is
// rounded until it is formatted.
#include <QString>
#include <QStringList>
#include <QVariant>

class XArrayDB;

namespace CalculoSid3 {

// The activity array: 30 lines of 8 cells.
constexpr int kFilas = 30;
constexpr int kColumnas = 8;
enum Columna {
    ColCodigo = 0,
    ColDenominacion = 1,
    ColExento = 2,
    ColNumEmp = 3,
    ColMinimo = 4,
    ColAlicuota = 5,
    ColBaseImp = 6,
    ColZirodozo = 7
};

// ---- Values --------------------------------------------------------------

// A value formatted as an amount: two decimals, grouping ("1.234,50").
QString Importe(double valor);
inline QString Cero() { return Importe(0); }
// Whether a cell or box reads as a number under the regional profile (a
// number held in a cell as a double always does).
bool EsNumero(const QVariant& valor);
// The number it reads as; 0 when it does not.
double Numero(const QVariant& valor);
// An exemption cell marks an exempt line when it is a number other than 0.
bool Exenta(const QVariant& exento);
// The exemption stored with a line: the number the cell begins with, 0 for an
// empty cell or one that does not begin with a number.
double ExentoGuardado(const QVariant& exento);
// A cell as text ("" for an empty one; a double under the regional profile).
QString Texto(const QVariant& celda);

// ---- Lines and totals ----------------------------------------------------

// The tax of one line: the text "0,00" for an exempt line, else base x rate /
// 100 unrounded (a double). Invalid when base or rate cannot be read.
QVariant ImpuestoFila(const QVariant& exento, const QVariant& base, const QVariant& alicuota);

struct Totales {
    double impuesto = 0; // sum of the lines' taxes
    double gravado = 0; // bases of taxed lines with a rate other than 0
    double exento = 0; // bases of exempt lines
    double tasaCero = 0; // bases of taxed lines at rate 0
    double minimo = 0; // largest minimum of the non-exempt lines
    QStringList codigos; // every line's code, exempt and zero-rate included
};
Totales Totalizar(const XArrayDB& lineas);

// The column of Nomencla read for the employees' caption: Minimo1 for 0 or 1,
// Minimo2 for 2, Minimo3 for anything else (the number its caption begins with).
QString ColumnaMinimo(const QString& numEmpleados);
// The minimum query over `cantidad` codes, each a bound "?".
QString SentenciaMinimo(const QString& columna, int cantidad);

// What the grid's footers and the income boxes show after a computation.
struct Pies {
    QString minimo; // "Mínimo" footer
    QString baseImp; // "Base Imp." footer: taxed + exempt (not zero-rate)
    QString zirodozo; // "Zirodozo" footer
    QString gravado, exento, tasaCero;
    QString totalIngreso; // taxed + exempt + zero-rate
};
Pies Mostrar(const Totales& t, double minimo);

// The tax of the period from the two footers' texts: the minimum when the tax
// is below it, else the tax (a tie gives the tax); "" when either is no number.
QString ImpuestoPeriodo(const QString& pieMinimo, const QString& pieZirodozo);

// The income boxes: texts that are not numbers count 0; totalExentos =
// noGravado + exento, totalZirodozos = gravado + totalExentos; the three typed
// boxes come back formatted, each read to the cent from its text within
// kEnterosIngresos (a figure past it, which its box refuses when typed, is
// kept as it stands and counted as the number it reads as).
struct Ingresos {
    QString noGravado, exento, gravado, totalExentos, totalZirodozos;
};
Ingresos SumTotal(const QString& noGravado, const QString& exento, const QString& gravado);

// The deductions: each box that is not a number becomes "0,00"; total their sum.
struct Deducciones {
    QString contrib[4];
    QString total;
};
Deducciones FavorContrib(const QString (&contrib)[4]);

// The balances from the tax of the period (a0) and the deductions (a1), each
// "0,00" when not a number: the taxpayer's max(a1 - a0, 0), the authority's
// max(a0 - a1, 0).
struct Saldos {
    QString alias0, alias1; // as they stand after the check
    QString favorContribuyente; // Lab_FavContrib
    QString favorTesca; // Alias(2), and so Saldo_Tesca
};
Saldos Balance(const QString& alias0, const QString& alias1);

// ---- What the typed amounts take ----------------------------------------------

// Each in whole digits (README, "Amount capacity"). The form's record carries
// less (9.999.999,99 in each of its amount boxes), and its print names the box
// past it.
// "Base Imp.": 9.999.999.999,99, so thirty lines and their taxes add up to
// totals the program holds exactly.
constexpr int kEnterosBase = 10;
// The income boxes a user may type ("Grav/No Exento", "No Gravados",
// "Exentos"): 999.999.999.999,99, what thirty bases add up to; the three
// together are held exactly.
constexpr int kEnterosIngresos = 12;
// "Interés" typed on a Rectificativa: its box's twelve characters.
constexpr int kEnterosInteres = 12;
// "Importe depositado": what the program holds exactly; its box takes one
// character more, and a fourteenth whole digit is refused with its message.
constexpr int kEnterosDeposito = 13;
// The refusal of a typed amount past `enteros` whole digits, naming its field:
// "El importe de "<campo>" no puede superar 9.999.999.999,99..."; empty when
// it fits or is no number (which its field's own rule answers).
QString RechazoImporte(const QString& campo, const QString& texto, int enteros);
inline QString RechazoBase(const QString& texto)
{
    return RechazoImporte(QStringLiteral("Base Imp."), texto, kEnterosBase);
}
// The deposit left: a figure past kEnterosDeposito keeps its text (refused with
// RechazoImporte); a text that is no number becomes "0,00"; any other is shown
// to the cent.
QString Deposito(const QString& texto);

// ---- Key filter of the activity grid ---------------------------------------

struct Tecla {
    int tecla = 0; // the character to keep, 0 = swallowed
    bool recalcular = false; // Enter: the computation runs
};
// `codigo` is the current line's code, `textoCelda` the current cell's text.
Tecla FiltroGrilla(const QString& codigo, const QString& textoCelda, int tecla, const QString& separadorMiles,
                   const QString& separadorDecimal);

} // namespace CalculoSid3
