#pragma once
// The rules of payment plans and payment slips, without windows: instalment
// due dates, late interest, the amounts as the windows show them, the two
// bar-code texts, the fiscal position and the slip's total. Texts are read
// and written under the regional profile in force (Regional.h).
#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace Planes {

// ---- Instalments -------------------------------------------------------------

// Due date of instalment `cuota`: the plan's second-instalment due date moved
// by cuota - 2 months (the day kept, or the month's last day when the month is
// shorter), always counted from that stored date; a Saturday moves to the
// Monday after (+2), a Sunday too (+1); holidays are not looked at. An invalid
// second-instalment date gives an invalid date.
QDate VencimientoCuota(const QDate& vtoCuota2, int cuota);

// Late interest at `tasa` percent per 30 days, simple, by calendar day from
// the due date to the payment date, on the instalment amount only. The factor
// (percent) is kept at full precision in both products; a payment on or before
// the due date, or a rate of 0 or less, gives no interest.
struct Interes {
    double factor = 0; // percent
    double interes = 0;
    double deposito = 0; // (factor / 100 + 1) * importe
};
Interes CalcularInteres(double tasa, double importe, const QDate& vencimiento, const QDate& pago);

// An amount as the windows show it: rounded to the hundredth (halves away from
// zero), two decimals and the regional digit grouping ("1.015,00").
QString TextoImporte(double valor);
// What the plan's boxes (debt, rate, instalment, advance) and the instalment
// window's take, in whole digits: their twelve characters (README, "Amount
// capacity"); the slip's code carries 9.999.999,99, and its print says so.
constexpr int kEnterosPlan = 12;
// A typed number reformatted on leaving a box: a number within `enteros` whole
// digits is shown to the cent, a text that is no number as 0 ("0,00"); a
// figure past them (which the box's width never lets in) stays as it is.
QString ImporteOCero(const QString& texto, int enteros);

// The most characters the instalment box takes: the digits of the plan's
// instalment count plus one (2 for 12, 1 for 8, 3 for 99; 1 below 2 instalments).
int LargoCuota(int cantidadCuotas);

// The amount in words split for the slip: the first 45 characters and the rest.
std::pair<QString, QString> PartirLetras(const QString& letras, int largo = 45);

// ---- The instalment slip's bar code --------------------------------------------

// The texts the instalment window shows, as the slip reads them.
struct DatosCodigoCuota {
    QString cuit; // "27-30456789/4"
    QString ingresosBrutos; // "902-654321/05"
    QString cuota; // "5"
    QString importeCuota; // "2.500,00"
    QDate vencimiento;
    QString deposito; // "2.530,00"
    QDate pago;
};
// The 60 digits: CUIT 11, gross income 11, instalment 3, instalment amount 9
// (hundredths, zero-padded), due date ddmmyyyy, amount to deposit 9, payment
// date ddmmyyyy, then "9". Fields are built from the values, not cut from the
// shown texts, so a group separator cannot move the fields behind it.
// nullopt when a value does not fit its field: an amount above 9.999.999,99 or
// negative, an instalment above 999, or a date missing.
std::optional<QString> CodigoBarrasCuota(const DatosCodigoCuota& d);

// ---- The IB08 slip -----------------------------------------------------------

// Concepts by the index of their option.
enum Concepto { Inscripcion = 0, Reinscripcion = 1, Multa = 2, InteresConcepto = 3 };
QString NombreConcepto(int concepto);
// "Multa" and "Interes" carry date, amounts, words and bar code.
bool ConceptoConImportes(int concepto);

struct DatosCodigoIB08 {
    QString ingresosBrutos; // Text1(1)
    QString numeroFormulario; // "000004567"
    int concepto = InteresConcepto;
    QString fechaPago; // Fecha(0) as typed
    QString importe; // Numero(0)
    QString interes; // Numero(2)
    QString total; // Numero(100)
    QString posicionFiscal; // DiaMes(0), "mm/aa"
};
// The 56 characters: gross income 11, form number 10, concept 1, payment date
// yymmdd ("000000" when no date), amount, interest and total in hundredths,
// 8 digits each ("00000000" when empty), fiscal position mmaa ("0000" unless
// the text has exactly 5 characters).
QString CodigoBarrasIB08(const DatosCodigoIB08& d);
// Whether the three amounts fit their 8 digits: none negative and none above
// 999.999,99 (an empty or non-numeric text counts as 0).
bool ImportesIB08Caben(const DatosCodigoIB08& d);

// The fiscal position typed as month, the regional date separator and year:
// "mm/aa" with "/" whatever the separator, or nullopt when the month is not
// 1 to 12 or the year not 0 to 99 (an empty text included).
std::optional<QString> PosicionFiscal(const QString& texto);
// "El formato de ingreso es mes/año (mm/aa)" with today's month and year.
QString MensajeFormatoPosicion(const QDate& hoy);

// The slip's total: the sum of the three amounts with two decimals and the
// regional grouping, or "" when any of them is empty or not a number.
QString TotalIB08(const QString& importe, const QString& actualizacion, const QString& interes);
// What the IB08 amounts ("Importe", "Actualización", "Interés") take, in whole
// digits: 999.999.999.999,99, so that their total is held exactly (README,
// "Amount capacity"); the slip's code carries less for "Multa" and "Interes",
// and its print says so.
constexpr int kEnterosIB08 = 12;
// An amount box left: a number rewritten with two decimals and grouping,
// anything else (an amount past kEnterosIB08 digits too) emptied.
QString ImporteOVacio(const QString& texto);

} // namespace Planes
