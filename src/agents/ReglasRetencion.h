#pragma once
// The withholding register's rules without its window: the amounts, the
// tidying of whole-number boxes, the declaration marks that lock a row, the
// warning about months already paid, and the statements of the search and of
// the counterparty fills. Every typed or stored text enters a statement
// through SqlTexto.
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

struct Importes {
    QString base, alicuota, importe; // as the three boxes show them
};
// The amount withheld: an empty base or rate counts 0; base and rate are read
// in the regional format; amount = rate x base / 100 from the values as typed;
// base and amount shown with two decimals, the rate with four, grouped,
// rounded half away from zero. A box that is not a number counts 0.
Importes CalcularImportes(const QString& base, const QString& alicuota);

// A whole-number box's text that is not a number, tidied: doubled blanks and
// dashes, and blanks beside a dash, removed until nothing changes; trimmed.
QString OrdenarEntero(const QString& texto);

// ---- Declaration marks -----------------------------------------------------

struct Marcas {
    enum Estado {
        Libre, // no mark (or no such row): the row may be changed and deleted
        Declarada, // AgRet_FechaDDJJ holds a date: `fecha` is its short-date text
        Tardia, // AgRet_Periodo_DDJJOutDate holds a period: `periodo`
        ErrorLectura, // the marks could not be read: nothing may be changed
    } estado = ErrorLectura;
    QString fecha, periodo;
    QString motivo; // ErrorLectura: the database's reason
};
Marcas LeerMarcas(AccesoDatos& datos, qlonglong clave, const Registro& r = kRetencion);
// The critical box's text for a save or a delete of a locked row ("" when free).
QString MensajeMarcasGuardar(const Marcas& m);
QString MensajeMarcasBorrar(const Marcas& m);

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
