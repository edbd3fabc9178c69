#pragma once
// The structure and the shipped contents of the database file "Ruduvuz.mdb":
// the thirty tables, the triggers that carry out the delete policy, the
// lookup tables and the history of update indices (all sample data).
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;
class AccesoDatos;

namespace Esquema {

// Creates a fresh password-protected database at `archivo`, all in one
// transaction. Refuses an existing file and an empty password. On failure
// returns false, leaves no file behind and, when `error` is given, describes
// the failure (never with the password).
bool CrearBase(const QString& archivo, const QString& clave, QString* error = nullptr);

// The names of the thirty tables, in the order they are created.
QStringList Tablas();
// Whether a table name taken from a variable is one of those tables (capitals
// ignored); anything else must never reach a statement.
bool TablaPermitida(const QString& nombre);

// The tables of Tablas() that the open database `db` lacks (names compared
// without regard to case); every table when it cannot be read. A file that
// opens but lacks them (an empty file is a valid empty database) is not the
// program's database.
QStringList TablasFaltantes(sqlite3* db);

// Why the open database `db` is not one the program writes, "" when it is.
// Every table, index, trigger and view, as SQLite keeps its statement, must be
// one of the program's own (white space between the statement's tokens aside):
// those CrearBase makes, and the forms of the older files start-up still opens
// (without the password column, or with it as SentenciaColumnaClave adds it;
// without the access paths or with an older program's; Act_Exento declared a
// yes/no column). Nothing may be missing but what start-up adds. A file that
// numbers a table's keys up to or past the largest whole number the program
// reads (Recordset::MaxEntero), in its sequences or in its rows, is refused
// too: its next row would be numbered past it. No statement is searched for
// words: a comment or a quote hides nothing.
QString RevisarEstructura(sqlite3* db);

// The statement start-up runs on a file that lacks the password column.
QString SentenciaColumnaClave();

// Why a file is not opened as the program's database.
enum class Rechazo {
    Ninguno,
    Clave, // a wrong key, or no database at all: its first page does not decode
    Bloqueada, // another program held it past the wait
    Danada, // pages that do not read, or a file cut short
    Estructura, // it opens whole, but is not made as the program makes its files
    Otra, // anything else (the file cannot be opened or read)
};

// Opens `datos` on the database file `archivo` the way start-up does: with the
// program's key, waiting `segundos` for a file another program holds (as
// every read waits); then every page read (a damaged file is refused) and its
// structure checked (RevisarEstructura). True when the file is the program's
// database, `datos` left open on it, with InstalarTopes on the connection;
// otherwise `datos` is closed and, when `motivo` is given, it says why (a
// wrong key or no database, a held or damaged file, what its structure lacks
// or holds), and `rechazo` what kind of refusal it was. Start-up and the
// restore of a backup decide with this alone.
bool AbrirBaseDelPrograma(AccesoDatos& datos, const QString& archivo, int segundos, QString* motivo = nullptr,
                          Rechazo* rechazo = nullptr);

// On the open connection `db`, each table whose key numbers itself refuses a
// row that would take the largest key the program reads (Recordset::MaxEntero)
// or one past it, with MotivoTope as the database's cause, instead of storing
// it: a file holding such a key, or numbering up to it, is one start-up
// refuses. Nothing is written to the file. False when the connection refused
// one.
bool InstalarTopes(sqlite3* db);
QString MotivoTope(const QString& tabla);

// One month of update indices: the daily rate is tasa / dias in single
// precision; each day adds it to the running index, rounds the sum to four
// decimals and keeps it in single precision. Returns the index of each day,
// as stored (seven significant digits at most).
std::vector<double> IndicesDelMes(double indiceAnterior, double tasa, int dias);

// The access paths of the agents' registers and payments (registration key
// with date, declaration number). Every statement is idempotent and changes
// no stored value.
QStringList IndicesDeAcceso();
// Creates those of IndicesDeAcceso() that the open database `db` lacks (files
// made before them); false, with the reason, when the database refuses. It
// never waits for a file another program holds: it gives up at once (busy).
bool AsegurarIndices(sqlite3* db, QString* error = nullptr);

// The first day of the shipped history of indices.
QDate PrimerDiaIndices();

} // namespace Esquema
