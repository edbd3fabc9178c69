#pragma once
// The causes of the database's refusals, in the program's language.
#include <QString>

struct sqlite3;

// Why the database refused, in the program's language, for every result code
// SQLite gives (primary or extended): a full disk, a file locked or busy, a
// read-only file, an input/output error, a damaged file, a refused value, and
// so on. SQLite's own English text (`textoBase`) is never shown: only the
// table's or column's name it holds is taken ("El archivo de datos no tiene la
// tabla Form_AgentRetencion"), and the refusals of the program's own SQL
// functions, which are worded in Spanish, pass through. Empty for a code that
// is no failure.
QString MotivoBase(int codigoSqlite, const QString& textoBase);
// The same for the last failure of a connection. A failure that comes from the
// data file having been removed or moved away while open says so; an
// input/output error adds the system's cause when it stops a write (a
// file-size limit, a full or read-only disk).
QString MotivoBase(sqlite3* db);
