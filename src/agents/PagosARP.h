#pragma once
// The agents' payments without their window: the period box, the due date,
// the period totals, the index interest, the locks of a declared payment,
// the declaration's number and its marking transaction, and the payment
// slip's bar-code text. Every statement takes its values bound or as numbers.
#include "agents/MarcasDDJJ.h"
#include "platform/Dinero.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

class AccesoDatos;

namespace PagosARP {

// ---- Operation and period -------------------------------------------------------

bool EsPercepcion(const QString& operacion); // "Percepción", without regard to case
bool EsRetencion(const QString& operacion);

// "MM/YYYY" of a month.
QString TextoPeriodo(const QDate& dia);

// The period box on validation.
struct Periodo {
    enum Estado { Vacio, Valido, MesInvalido, AnioInvalido } estado = Vacio;
    QString texto; // the text to leave in the box ("03/03" becomes "03/2003")
    QDate desde, hasta; // first and last day when valid
};
Periodo LeerPeriodo(const QString& texto);
QString MensajePeriodo(Periodo::Estado e); // the month / year messages, "" otherwise

// The 15th of the month after the period's last day, moved off a weekend.
QDate Vencimiento(const QDate& hasta);

// ---- Amounts -------------------------------------------------------------------------

// Two decimals, regional grouping, half away from zero.
QString Importe(double v);
// What the typed boxes take, in whole digits (README, "Amount capacity"):
// "Total Retenido" may be a register's sum, so what the program holds
// exactly; "Importe a Depositar" its box's twelve characters. Past that a box
// is emptied as a text that is no number is (the slip's bar code carries
// less, and its print says so).
constexpr int kEnterosTotal = Dinero::kEnterosExactos;
constexpr int kEnterosDeposito = 12;

struct Interes {
    double interes = 0, saldo = 0, capital = 0;
};
// dep: earlier deposits; imp: the period total; indices in percent.
Interes CalcularInteres(double imp, double dep, double indVto, double indPago);

// A sum of a statement; nullopt when it cannot be read. No row / NULL is 0.
std::optional<double> TotalRegistro(AccesoDatos& datos, qlonglong cmdId, const QString& operacion, const QDate& desde,
                                    const QDate& hasta);
std::optional<double> DepositosPrevios(AccesoDatos& datos, qlonglong cmdId, const QString& operacion,
                                       const QDate& desde, const QDate& hasta);

// The index of a day. A row with an empty index counts as missing.
struct LecturaIndice {
    enum Estado { Bien, Falta, Error } estado = Error;
    double valor = 0;
};
LecturaIndice Indice(AccesoDatos& datos, const QDate& dia);
QString MensajeFaltaIndice(bool vencimiento);

// ---- Locks -------------------------------------------------------------------------

// A payment's declaration marks, and its delete guarded by them (MarcasDDJJ).
MarcasDDJJ::Marcas LeerMarcasPago(AccesoDatos& datos, qlonglong arpId);
MarcasDDJJ::Borrado BorrarPago(AccesoDatos& datos, qlonglong arpId);
// The stop box's text of a save (guardar) or a delete; `periodo` is the period box.
QString MensajeMarcas(const MarcasDDJJ::Marcas& m, const QString& periodo, bool guardar);

// ---- Declaration --------------------------------------------------------------------

struct Declaracion {
    qlonglong cmdId = 0;
    QString operacion; // "Retención" | "Percepción"
    QDate desde, hasta;
    QString periodo; // "MM/YYYY"
};

// Whether the period has a payment of the operation (the declaration's
// precondition); nullopt when it cannot be read.
std::optional<bool> HayPagoEnPeriodo(AccesoDatos& datos, const Declaracion& d);
// The number of the period's declaration, "" when none; nullopt when it
// cannot be read (a new number must not be drawn then).
std::optional<QString> BuscarNumero(AccesoDatos& datos, const Declaracion& d);
// A number held by no register row, no payment and no declaration file
// ("IB16_" or "AP02_" + number + ".txt") in `carpetaArchivos`; "" when 1,000
// draws did not find one (or the checks cannot be read).
QString NumeroNuevo(AccesoDatos& datos, const std::function<QString()>& sortear,
                    const QString& carpetaArchivos = QString());

// The marking of the period's payments and register rows (and the earlier
// unmarked ones, as taken late), all or nothing. False when any step failed
// or when, at the end, no payment of the period holds `numero`; nothing is
// then marked. `alPasarARegistro` runs once the payments are done, before the
// register's rows (the window says which it is on).
bool Marcar(AccesoDatos& datos, const Declaracion& d, const QString& numero, const QDate& hoy, QString* error = nullptr,
            const std::function<void()>& alPasarARegistro = {});

// "La DDJJ para el período ... no puede realizarse antes de ..." or "" when today may file.
QString MensajeFechaDDJJ(const QDate& hoy, const QDate& hasta, const QString& periodo);
QString PreguntaDDJJ(const QString& periodo, const QString& operacion);

// ---- Slip ----------------------------------------------------------------------------------

// The digits of the text, zero-padded to the width, never cut.
QString Digitos(const QString& texto, int ancho);
// The slip's bar-code text, 38 digits: agent (5), period MMYYYY (6), slip (7),
// date DDMMYYYY (8), amount in cents (12, from the amount's value, so the
// grouping of the shown text cannot shift it). The code has no sign and no
// room to spare: nullopt, with the message in *rechazo, when the amount is
// not a number, negative or above 9.999.999.999,99, or another field has more
// digits than its width (any of them would read back as other figures).
std::optional<QString> CodigoBarras(const QString& numAgente, const QString& periodo, const QString& numero,
                                    const QString& fechaPago, const QString& importe, QString* rechazo = nullptr);

} // namespace PagosARP
