#pragma once
// The Jet dialect the windows write, turned into SQLite: date literals,
// the text joins & and +, TOP, True/False, IsNull, IIF and the Jet functions,
// which are registered on the connection under "jet_" names. Work is done on
// tokens, so nothing inside a string literal is ever touched.
#include <QHash>
#include <QSet>
#include <QString>
#include <optional>

struct sqlite3;

// What the translator needs to know of the open database.
struct EsquemaJet {
    QSet<QString> columnasFecha; // lower-case names of DATETIME columns
    QSet<QString> columnasTexto; // lower-case names of text columns
    QHash<QString, QString> nombresCanonicos; // names with non-ASCII letters: lower-case -> as stored
};

struct TraduccionJet {
    QString sql; // the SQLite text
    QString error; // not empty: the statement is refused
    QSet<QString> aliasFecha; // lower-case result names that hold dates (Max(date) as X, ...)
    bool Ok() const { return error.isEmpty(); }
};

TraduccionJet TraducirJet(const QString& sql, const EsquemaJet& esquema);

// Registers on a connection the NOCASE collation (case- and accent-blind,
// Spanish order), LIKE, and the jet_ functions the translator emits.
// Returns SQLITE_OK or the first failing code.
int RegistrarFuncionesJet(sqlite3* db);

// Whether `texto` is what one of those functions says when it refuses a
// value (in the program's language, unlike the database's own failures).
bool EsMotivoFuncionJet(const QString& texto);

// Compares two texts the way the database sorts them (<0, 0, >0).
int CompararTextoJet(const QString& a, const QString& b);

// A number text as the database reads it: the regional form "1.234,50",
// "1234,5", "-3" (grouping only in whole groups of three), else as written in
// a statement ("3.5"). Blanks around it are ignored; nullopt when it is no
// number. Unlike VB::CDbl it does not follow the user's regional profile:
// statements always carry "." as decimal point.
std::optional<double> NumeroTextoJet(const QString& texto);
