#pragma once
// The credit-note register's rules without its windows: the credit's ceiling,
// the pending list of credit notes (32 rows by 14 columns), its store in one
// transaction, the statements of the declared rows and of the stored credit
// notes, the printed marks and the edits of a stored credit note. Every typed
// or copied text enters a statement as a bound value or through SqlTexto.
#include "platform/Grilla.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class AccesoDatos;

namespace Credito {

// ---- The amount dialog -----------------------------------------------------

// What a note's amount and credit take, in whole digits: twelve, as the
// register the note comes from (README, "Amount capacity"); the 32 pending
// credits are added in hundredths, to the cent. Past it, or negative, the
// list's cell is refused, as a text that is no number.
constexpr int kEnterosImporte = 12;
std::optional<double> ImporteCredito(const QString& texto, int enteros);
// Why the list's cell refuses a typed amount, "" when it takes it: past the
// capacity ("... no puede superar 999.999.999.999,99..."), negative, or no
// figure at all (the grid's own words, Grilla::AvisoNoCifra).
QString RechazoImporte(const QString& texto);

// Whether the credit is above the amount withheld or collected (compared in
// hundredths, as both boxes show them); an empty or unreadable text counts 0.
bool Excede(const QString& importe, const QString& credito);
// A box's text as the dialog shows it: two decimals, grouped; "" when empty
// and "0,00" for a text that is no number.
QString Mostrar(const QString& texto);

// ---- The pending list ---------------------------------------------------------

constexpr int kFilas = 32, kColumnas = 14;
// Array columns: 0 kind ("Per"/"Ret"), 1 credit, 2 name, 3 invoice, 4 date,
// 5 base, 6 rate, 7 amount, 8 street, 9 number, 10 telephone, 11 return form
// number, 12 its presentation date, 13 the credited row's key.
enum Col {
    Modo = 0,
    Importe = 1,
    Contribuyente,
    Factura,
    Fecha,
    Base,
    Alicuota,
    ImporteRP,
    Domicilio,
    Numero,
    Telefono,
    NumForm,
    FechaPres,
    Clave
};

// The first row whose kind is empty; -1 when all 32 are taken.
int FilaLibre(const XArrayDB& pendientes);
// Writes one accepted credit into `fila`: the kind, the credit as shown and
// the twelve values of the picked declared row in their query order.
void Poner(XArrayDB& pendientes, int fila, const QString& modo, const QString& credito, const QStringList& valores);
// The sum of the numeric credits (column 1), two decimals, grouped.
QString Total(const XArrayDB& pendientes);
extern const QString kListaLlena;

struct Guardado {
    // PadreBorrado: the registration row, or the declared row a note credits
    // (filaFallida), was deleted by another program; SinDeclarar: the row it
    // credits is no longer declared (another program withdrew its return).
    // Nothing was stored either way.
    enum Estado { Hecho, SinTransaccion, FilaFallida, PadreBorrado, SinDeclarar } estado = Hecho;
    int insertadas = 0;
    int filaFallida = -1; // 0-based position in the pending list
    QString motivo; // the database's reason of a failure
};
// Inserts every filled row of the pending list under the registration row,
// all or nothing. Whether each credited row is still stored and declared is
// read inside the same transaction, before any note is written. Nothing
// pending begins no transaction.
Guardado Guardar(AccesoDatos& datos, qlonglong cp01, const XArrayDB& pendientes);
// The exclamation box's text of a failed store, with the database's reason.
QString MensajeFalla(const Guardado& g);

// ---- Statements -----------------------------------------------------------------

// The taxpayer's declared collections (percepcion) or withholdings, oldest first.
QString SentenciaDeclaradas(bool percepcion, qlonglong cmdId);
// The taxpayer's credit notes, newest first; only the unprinted ones when
// asked; `factura` (already confirmed by the user) keeps the invoice numbers
// that hold it, blanks standing for any run of characters.
QString SentenciaCreditos(qlonglong cmdId, bool soloNoImpresos, const QString& factura);

// ---- Stored credit notes ----------------------------------------------------------

// Marks the credit notes a printed page carries, in one transaction: every
// one still stored is marked, and those another program deleted meanwhile
// are given back in `borradas` (nothing of them to mark). hecho false, and
// nothing marked, when a write failed: the database's reason in `motivo`.
struct Marcado {
    bool hecho = false;
    QList<qlonglong> borradas;
    QString motivo;
};
Marcado MarcarImpresos(AccesoDatos& datos, const QList<qlonglong>& claves);
// Deletes one credit note in a transaction of its own. Borrada when another
// program deleted it first (found by the delete itself: nothing to delete);
// Fallida, nothing deleted, with the database's reason in `motivo`.
struct Borrado {
    enum Estado { Hecho, Borrada, Fallida } estado = Hecho;
    QString motivo;
};
Borrado Borrar(AccesoDatos& datos, qlonglong agCreId);
// What the user is told when a delete found its note gone: its invoice number.
QString MensajeBorrada(const QString& factura);
// What the user is told when a marking found notes gone: the invoice numbers
// of the gone ones, and whether the others of the page were marked.
QString MensajeBorradas(const QStringList& facturas, int marcadas);
// The list's editable columns by their query names, and the table column each writes.
QString ColumnaTabla(const QString& campoLista);
// The most characters a text column of the list takes, its table column's
// width (0 for the amount and the date, read by their kind).
int AnchoCampo(const QString& campoLista);
enum class Edicion { Hecha, Rechazada, Fallida };
// Writes one edited cell of a stored credit note at once. A value that cannot
// be read in its column's kind (an amount, a date) or a text longer than its
// column takes is refused; a failed write gives the database's reason in
// *motivo. Written, *guardado is the value as stored, read back in the same
// transaction in the form the list reads it (an amount with its decimals, a
// date as a date), so the list, the form and the file hold one value.
Edicion Escribir(AccesoDatos& datos, qlonglong agCreId, const QString& campoLista, const QString& texto,
                 QString* motivo = nullptr, QString* guardado = nullptr);

} // namespace Credito
