// Times AbrirConsulta over 10,000 rows and 10,000 Ejecutar inserts in one
// transaction against the raw SQLCipher C API doing the same work (the same
// statement texts, every value copied out of the rows), and prints the ratios.
#include "platform/AccesoDatos.h"
#include "platform/JetSql.h"

#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

namespace {

// Row count for both the insert loop and the read. With `Sid_ID = 1` on every insert, the read
// query returns all of them.
const int kFilas = 10000;
// Passed raw to `sqlite3_key` and placed as `Password=` in the layer's connection string, so both
// sides open files encrypted with the same key.
const char* const kClave = "clave-de-medicion";

const char* const kEsquema =
    "CREATE TABLE Retenciones (Per_ID INTEGER PRIMARY KEY AUTOINCREMENT, Sid_ID INTEGER, Per_Fecha DATETIME,"
    " Per_Concepto TEXT(50) COLLATE NOCASE, Per_Monto DOUBLE, Per_Mes TEXT(2) COLLATE NOCASE,"
    " \"Per_Año\" TEXT(4) COLLATE NOCASE, Per_Responsable TEXT(50) COLLATE NOCASE, Per_CUIT TEXT(13) COLLATE NOCASE)";

// Values are written literally into the text, so every statement differs and must be prepared on
// its own. Example: i = 305 gives `Per_Fecha` 37700 + 305 % 300 = 37705, 'Concepto 305' and
// `Per_Monto` 305.25.
QString insercion(int i)
{
    return QStringLiteral(
               "INSERT INTO Retenciones (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, Per_Año, "
               "Per_Responsable, Per_CUIT) "
               "VALUES ( 1, %1 , 'Concepto %2', %3.25, '04', '2003', 'Agente de prueba S.A.', '20-12345678-9' )")
        .arg(37700 + i % 300)
        .arg(i)
        .arg(i);
}

const QString kConsulta = QStringLiteral("Select * from Retenciones Where Sid_ID = 1 Order by Per_ID");

// Return codes are not checked. `crear` adds `SQLITE_OPEN_CREATE` only for the setup in main;
// later opens expect the file to exist.
sqlite3* abrirCrudo(const QString& archivo, bool crear)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | (crear ? SQLITE_OPEN_CREATE : 0),
                    nullptr);
    sqlite3_key(db, kClave, int(strlen(kClave)));
    return db;
}

double insertarCrudo(const QString& archivo)
{
    sqlite3* db = abrirCrudo(archivo, false);
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr); // key derivation, as Abrir does
    // The timer starts after the open and the key derivation, so only the transaction is measured,
    // as in `insertarCapa`.
    QElapsedTimer t;
    t.start();
    sqlite3_exec(db, "BEGIN TRANSACTION", nullptr, nullptr, nullptr);
    for (int i = 0; i < kFilas; ++i) {
        const QByteArray sql = insercion(i).toUtf8();
        sqlite3_stmt* st = nullptr;
        // Prepared, stepped and finalized once per row, because the layer also gets each insert as
        // a fresh text.
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        sqlite3_step(st);
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "COMMIT TRANSACTION", nullptr, nullptr, nullptr);
    // Read before `sqlite3_close`, so the close is left out of the figure.
    const double ms = t.nsecsElapsed() / 1e6;
    sqlite3_close(db);
    return ms;
}

double insertarCapa(const QString& archivo)
{
    AccesoDatos ad;
    ad.Conexion = QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=%1;Data Source=%2;")
                      .arg(QString::fromLatin1(kClave), archivo);
    ad.Abrir(QString(), 20);
    QElapsedTimer t;
    t.start();
    ad.Ejecutar(QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("OK"));
    // Same texts as the raw loop, so the difference is what `Ejecutar` adds around each statement.
    for (int i = 0; i < kFilas; ++i) ad.Ejecutar(insercion(i), QString());
    ad.Ejecutar(QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("OK"));
    return t.nsecsElapsed() / 1e6;
}

using Valor = std::variant<std::monostate, long long, double, std::string>;

// Timed from before the prepare to after the finalize, including copying every column into its own
// variant. The row count is the number of stored values divided by the column count.
double leerCrudo(sqlite3* db, size_t* filas)
{
    QElapsedTimer t;
    t.start();
    std::vector<Valor> valores;
    valores.reserve(size_t(kFilas) * 9); // the raw reader knows the row count beforehand
    const QByteArray sql = kConsulta.toUtf8();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER:
                valores.emplace_back((long long)sqlite3_column_int64(st, c));
                break;
            case SQLITE_FLOAT:
                valores.emplace_back(sqlite3_column_double(st, c));
                break;
            case SQLITE_NULL:
                valores.emplace_back(std::monostate());
                break;
            default:
                // `SQLITE_TEXT` and `SQLITE_BLOB` both land here and are copied as bytes, with the
                // length from `sqlite3_column_bytes`.
                valores.emplace_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                 size_t(sqlite3_column_bytes(st, c))));
            }
        }
    }
    sqlite3_finalize(st);
    const double ms = t.nsecsElapsed() / 1e6;
    *filas = valores.size() / size_t(n);
    return ms;
}

// The figure covers building the `Recordset` and the whole `AbrirConsulta`. Destroying `rs`
// happens after the reading is taken.
double leerCapa(AccesoDatos& ad, int* filas)
{
    QElapsedTimer t;
    t.start();
    Recordset rs;
    ad.AbrirConsulta(kConsulta, rs);
    const double ms = t.nsecsElapsed() / 1e6;
    *filas = rs.RecordCount();
    return ms;
}

// Keeps the fastest of `veces` runs. It starts at 1e18 so the first run always replaces it; runs
// of 12, 9 and 11 ms give 9.
template <typename F>
double mejor(int veces, F f)
{
    double m = 1e18;
    for (int k = 0; k < veces; ++k) m = std::min(m, f());
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("crudo.mdb")), b = dir.filePath(QStringLiteral("capa.mdb"));
    // Each side gets its own file with the same schema, so neither inserts into or reads the
    // other's rows.
    for (const QString& f : {a, b}) {
        sqlite3* db = abrirCrudo(f, true);
        sqlite3_exec(db, kEsquema, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Clears the table before each insert round, so every round adds 10,000 rows to an empty
    // table. `AUTOINCREMENT` keeps `Per_ID` growing across rounds.
    auto vaciar = [](const QString& f) {
        sqlite3* db = abrirCrudo(f, false);
        sqlite3_exec(db, "DELETE FROM Retenciones", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    };
    // `vaciar` runs inside the lambda but outside the timer in `insertarCrudo`, so the emptying is
    // not counted.
    const double insCrudo = mejor(3, [&] {
        vaciar(a);
        return insertarCrudo(a);
    });
    const double insCapa = mejor(3, [&] {
        vaciar(b);
        return insertarCapa(b);
    });

    size_t filasCrudo = 0;
    int filasCapa = 0;
    // Both readers keep one open connection, as the program does.
    sqlite3* crudo = abrirCrudo(a, false);
    // Derives the key before the timed reads, as `Abrir` does for the layer's connection.
    sqlite3_exec(crudo, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    // Reads the rows left by the last insert round on file a; the layer reads its own copy in file
    // b.
    const double lecCrudo = mejor(5, [&] { return leerCrudo(crudo, &filasCrudo); });
    sqlite3_close(crudo);
    AccesoDatos ad;
    ad.Conexion = QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=%1;Data Source=%2;")
                      .arg(QString::fromLatin1(kClave), b);
    ad.Abrir(QString(), 20);
    const double lecCapa = mejor(5, [&] { return leerCapa(ad, &filasCapa); });

    std::printf("AbrirConsulta, %d rows: raw %.2f ms, AccesoDatos %.2f ms, ratio %.2fx (rows %zu/%d)\n", kFilas,
                lecCrudo, lecCapa, lecCapa / lecCrudo, filasCrudo, filasCapa);
    std::printf("Ejecutar, %d inserts in one transaction: raw %.2f ms, AccesoDatos %.2f ms, ratio %.2fx\n", kFilas,
                insCrudo, insCapa, insCapa / insCrudo);
    {
        // Times building and translating the insert texts without running them, showing how much
        // of `Ejecutar`'s figure is text work.
        EsquemaJet e;
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kFilas; ++i) TraducirJet(insercion(i), e);
        std::printf("(composing and translating the %d insert texts alone: %.2f ms)\n", kFilas, t.nsecsElapsed() / 1e6);
    }
    // Both ratios must be at most 1.5. The exit code is 0 either way; only the printed line tells.
    const bool dentro = lecCapa / lecCrudo <= 1.5 && insCapa / insCrudo <= 1.5;
    std::printf("target within 1.5x: %s\n", dentro ? "met" : "NOT met");
    return 0;
}
