#pragma once
// The withholding register's rules without its window: the amounts, the
// tidying of whole-number boxes, the declaration marks that lock a row, the
// warning about months already paid, and the statements of the search and of
// the counterparty fills. Every typed or stored text enters a statement
// through SqlTexto.
#include "agents/MarcasDDJJ.h"
#include "platform/LecturaValores.h"

#include <QDate>
#include <QString>

class AccesoDatos;

namespace ReglasRetencion {

// What tells the withholding register from the collection register in the
// statements and texts they share.
struct Registro {
    const char* tabla; // "Form_AgentRetencion"
    const char* prefijo; // "AgRet"
    const char* columnaFecha; // "AgRet_Fecha_Retencion"
    const char* operacion; // Form_ARP's Arp_Operacion: "Retención"
    const char* palabra; // in the payment warning: "retención"
};
extern const Registro kRetencion;
extern const Registro kPercepcion;

// ---- Amounts ---------------------------------------------------------------

// What the boxes take (README, "Amount capacity"): the base and the amount
// twelve whole digits (their twelve characters, as the import), past which
// they take no further key; the rate six, with four decimals.
constexpr int kEnterosImporte = 12;
constexpr int kEnterosAlicuota = 6;
constexpr int kDecimalesAlicuota = 4;
// A base's or amount's text, and a rate's, read by their box's rule.
LecturaValores::Tecleado LeerImporte(const QString& texto);
LecturaValores::Tecleado LeerAlicuota(const QString& texto);

struct Importes {
    QString base, alicuota, importe; // as the three boxes show them
};
// The amount withheld: an empty base or rate counts 0; base and rate are read
// from their texts by their rules, a calculator's figure rounded (base to the
// cent, rate to four decimals); amount = rate x base / 100 from the values
// the boxes then show, so the certificate's three figures agree; base and
// amount shown with two decimals, the rate with four, grouped, rounded half
// away from zero. A box that is not a number counts 0, and so does a figure
// past its box (which its keys never let in).
Importes CalcularImportes(const QString& base, const QString& alicuota);

// A whole-number box's text that is not a number, tidied: doubled blanks and
// dashes, and blanks beside a dash, removed until nothing changes; trimmed.
QString OrdenarEntero(const QString& texto);

// ---- Declaration marks -----------------------------------------------------

// A row's marks, and its delete guarded by them (MarcasDDJJ).
MarcasDDJJ::Marcas LeerMarcas(AccesoDatos& datos, qlonglong clave, const Registro& r = kRetencion);
MarcasDDJJ::Borrado BorrarFila(AccesoDatos& datos, qlonglong clave, const Registro& r = kRetencion);
// The critical box's text for a save or a delete of a locked row ("" when free).
QString MensajeMarcasGuardar(const MarcasDDJJ::Marcas& m);
QString MensajeMarcasBorrar(const MarcasDDJJ::Marcas& m);

// ---- Payments of the month ---------------------------------------------------

// The taxpayer's "Retención" payments, over all its registration rows, whose
// month holds the date; -1 when the count cannot be read.
int ContarPagosDelMes(AccesoDatos& datos, qlonglong cmdId, const QDate& fecha, const Registro& r = kRetencion);
// "Ud. ya tiene presentado ..." for one payment or several; "" for none.
QString AvisoPagos(int cantidad, const Registro& r = kRetencion);

// ---- Counterparty ------------------------------------------------------------

// Whether a typed CUIT or gross-income number is the agent's own.
bool EsAutoretencion(const QString& tecleado, const QString& propio);

// The most recently inserted row of any taxpayer with this CUIT / gross-income number.
QString SentenciaPorCuit(const QString& cuit, const Registro& r = kRetencion);
QString SentenciaPorIngBrutos(const QString& ingBrutos, const Registro& r = kRetencion);
// The latest row (by withholding date) whose name, CUIT and gross-income
// number, "" for a missing value, joined by "@", equal the picker's answer.
QString SentenciaPorTerna(const QString& terna, const Registro& r = kRetencion);

// The search list: every row of the taxpayer whose name begins with the
// typed text (blanks as "%"), by name and, within a name, latest date first.
QString SentenciaBusqueda(qlonglong cmdId, const QString& patron, const Registro& r = kRetencion);

} // namespace ReglasRetencion
