/*
 * Wraps a raw SQLCipher handle for checking database files directly. Each call records the last
 * failure text in `error`, and Valor, Columnas and Contar are all built on Filas. ContenidoBase
 * uses it to dump a file's page count, schema and rows as one comparable text.
 */
#include "SqliteCrudo.h"

#include "platform/Entorno.h"

#include <sqlcipher/sqlite3.h>

QString ClaveBase() { return Entorno::Ajuste("ORMELA_DB_PASSWORD", QStringLiteral("Tq6038W27")); }

SqliteCrudo::SqliteCrudo(const QString& archivo, const QString& clave)
{
    // READWRITE without SQLITE_OPEN_CREATE makes a missing file fail here instead of being created
    // empty.
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // `db` is null only when the handle could not even be allocated, so there is no message to
        // read from it.
        error = QString::fromUtf8(db ? sqlite3_errmsg(db) : "sin memoria");
        return;
    }
    if (!clave.isEmpty()) {
        const QByteArray k = clave.toUtf8();
        // The key is applied before any read. A wrong key shows up only at the first read, as in
        // Legible().
        sqlite3_key(db, k.constData(), k.size());
    }
}

SqliteCrudo::~SqliteCrudo()
{
    if (db) sqlite3_close(db);
}

// Counting sqlite_master forces page 1 to be read and decrypted, so a wrong key or a non-database
// file makes Valor invalid.
bool SqliteCrudo::Legible() { return db && Valor(QStringLiteral("select count(*) from sqlite_master")).isValid(); }

bool SqliteCrudo::Ejecutar(const QString& sql)
{
    if (!db) return false;
    char* msg = nullptr;
    // sqlite3_exec runs each statement in turn and stops at the first failure. Its message buffer
    // must be freed with sqlite3_free.
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = QString::fromUtf8(msg ? msg : sqlite3_errmsg(db));
    sqlite3_free(msg);
    return false;
}

std::vector<QVariantList> SqliteCrudo::Filas(const QString& sql)
{
    std::vector<QVariantList> filas;
    if (!db) return filas;
    sqlite3_stmt* st = nullptr;
    // Only the first statement of `sql` is prepared, because the tail pointer is discarded.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errmsg(db));
        return filas;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVariantList fila;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                fila << QVariant(static_cast<qlonglong>(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                fila << QVariant(sqlite3_column_double(st, i));
                break;
            case SQLITE_NULL:
                fila << QVariant();
                break;
            // Text and any other storage class are read back as UTF-8 text of their stated byte
            // length.
            default:
                fila << QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                   sqlite3_column_bytes(st, i)));
            }
        }
        filas.push_back(fila);
    }
    // A step error is recorded, but the rows read before it are still returned.
    if (rc != SQLITE_DONE) error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return filas;
}

QVariant SqliteCrudo::Valor(const QString& sql)
{
    const auto filas = Filas(sql);
    if (filas.empty() || filas.front().isEmpty()) return QVariant();
    const QVariant v = filas.front().front();
    // A null read back is still a value that was read.
    return v.isValid() ? v : QVariant(QString());
}

QStringList SqliteCrudo::Columnas(const QString& tabla)
{
    QStringList c;
    for (const auto& f : Filas(QStringLiteral("PRAGMA table_info(\"%1\")").arg(tabla))) c << f.at(1).toString();
    return c;
}

qlonglong SqliteCrudo::Contar(const QString& tabla, const QString& condicion)
{
    QString sql = QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tabla);
    if (!condicion.isEmpty()) sql += QStringLiteral(" WHERE ") + condicion;
    const QVariant v = Valor(sql);
    // A failed count returns -1, so it cannot be confused with an empty table's 0.
    return v.isValid() ? v.toLongLong() : -1;
}

qlonglong SqliteCrudo::UltimaClave() const { return db ? sqlite3_last_insert_rowid(db) : 0; }

QString ContenidoBase(const QString& archivo, const QString& clave)
{
    SqliteCrudo c(archivo, clave);
    if (!c.Legible()) return QString();
    QStringList t;
    t << QStringLiteral("pages ") + c.Valor(QStringLiteral("PRAGMA page_count")).toString();
    for (const QVariantList& f : c.Filas(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY name"))) {
        t << f.at(0).toString() + QLatin1Char(' ') + f.at(1).toString() + QLatin1Char(' ') + f.at(2).toString();
        // Indexes, views and triggers appear only through their type, name and SQL line. Only
        // tables have their rows dumped, ordered by rowid.
        if (f.at(0).toString() != QLatin1String("table")) continue;
        for (const QVariantList& fila :
             c.Filas(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(f.at(1).toString()))) {
            QStringList celdas;
            // NULL is written as "NULL", so it differs from an empty text in the dump.
            for (const QVariant& v : fila) celdas << (v.isNull() ? QStringLiteral("NULL") : v.toString());
            t << celdas.join(QLatin1Char('|'));
        }
    }
    return t.join(QLatin1Char('\n'));
}
