#pragma once
// A plain SQLCipher connection for tests: checks what is stored in a database
// file without going through the data-access component.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3;

// The password the program uses for its database (setting or built-in one).
QString ClaveBase();

class SqliteCrudo {
public:
    // Opens the file read-write and keys it with `clave`; an empty key opens
    // it without a key. Never creates the file.
    explicit SqliteCrudo(const QString& archivo, const QString& clave = ClaveBase());
    ~SqliteCrudo();
    SqliteCrudo(const SqliteCrudo&) = delete;
    SqliteCrudo& operator=(const SqliteCrudo&) = delete;

    // Whether the file opened and a first read succeeded (right key, a database).
    bool Legible();

    bool Ejecutar(const QString& sql); // one or more statements
    // First column of the first row; invalid when there is no row or the
    // statement failed; a NULL reads as an empty text.
    QVariant Valor(const QString& sql);
    std::vector<QVariantList> Filas(const QString& sql); // every row, every column
    QStringList Columnas(const QString& tabla); // in table order
    qlonglong Contar(const QString& tabla, const QString& condicion = QString());
    qlonglong UltimaClave() const;
    QString Error() const { return error; }
    sqlite3* Manejador() const { return db; }

private:
    sqlite3* db = nullptr;
    QString error;
};

// What the database file holds, as the database reads it: its page count,
// its schema and every table's rows in their order, as one text. A write
// rolled back must give all of it back; not its bytes, which the codec
// encrypts again (a fresh random IV) for every page it puts back. Empty when
// the file cannot be read.
QString ContenidoBase(const QString& archivo, const QString& clave = ClaveBase());
