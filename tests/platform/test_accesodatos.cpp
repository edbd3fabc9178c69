// The data-access component on a temporary password-protected database file.
#include "platform/AccesoDatos.h"
#include "platform/FilaGuardada.h"
#include "platform/Transaccion.h"
#include "support/DiscoConFallas.h"
#include "support/OtroProgramaEntre.h"
#include "support/SqliteCrudo.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

const char* const kClave = "clave-de-prueba";

// Each test gets a fresh temporary directory holding a password-protected file, built here with
// raw SQLite calls rather than through the component, and `ad` already opened on it. Files and
// connection go away with the fixture.
class Datos : public ::testing::Test {
protected:
    void SetUp() override
    {
        // If the temporary directory cannot be made, the ASSERT ends SetUp and GoogleTest skips
        // the test body.
        ASSERT_TRUE(dir.isValid());
        // The file lives inside `dir`, so no two tests share a database and nothing is left behind
        // once `dir` is destroyed.
        archivo = dir.filePath(QStringLiteral("Ruduvuz.mdb"));
        sqlite3* db = nullptr;
        ASSERT_EQ(
            sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
        // The key is set before the first statement, so the schema below is written with this
        // password. Every later open must give the same text, or it fails as in
        // WrongPasswordNonDatabaseAndMissingFileGiveError.
        sqlite3_key(db, kClave, int(strlen(kClave)));
        // The declared types (TEXT(50), DATETIME, CURRENCY, BIT, DOUBLE) are kept as written
        // because SQLite accepts any type name. RecordsetKeepsColumnsWithoutRowsAndMoves reads
        // them back: TamanoCampo(1) is 50 and column 3 is adDate. Text columns compare with
        // NOCASE.
        const char* ddl =
            "CREATE TABLE CMD (CMD_ID INTEGER PRIMARY KEY AUTOINCREMENT, CMD_Contribuyente TEXT(50) COLLATE NOCASE,"
            " CMD_NumRef TEXT(20) COLLATE NOCASE, CMD_Alta DATETIME, CMD_Saldo CURRENCY, CMD_Activo BIT);"
            "CREATE TABLE Form_Cp01 (CP01_ID INTEGER PRIMARY KEY AUTOINCREMENT, CMD_ID INTEGER, CP01_Contribuyente "
            "TEXT(50) COLLATE NOCASE,"
            " CP01_FechaPres DATETIME, CP01_FormCP01 INTEGER);"
            "CREATE TABLE Indices (Ind_ID INTEGER PRIMARY KEY AUTOINCREMENT, Fecha DATETIME, Indice DOUBLE, Tasa "
            "DOUBLE);"
            "CREATE TABLE Retenciones (Per_ID INTEGER PRIMARY KEY AUTOINCREMENT, Sid_ID INTEGER, Per_Fecha DATETIME,"
            " Per_Concepto TEXT(50) COLLATE NOCASE, Per_Monto DOUBLE, \"Per_Año\" TEXT(4) COLLATE NOCASE);";
        // On failure the stream shows SQLite's own message, so a schema typo is visible at once.
        ASSERT_EQ(sqlite3_exec(db, ddl, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // The setup connection is closed before `ad` opens, so `ad` is the only connection on the
        // file when a test starts.
        sqlite3_close(db);
        // The fixture opens with the same password it created the file with; tests that need a
        // wrong password or another path call abrir themselves.
        abrir(ad, QString::fromLatin1(kClave));
        ASSERT_EQ(ad.Estado(), QStringLiteral("Abierta")) << ad.UltimoError().toStdString();
    }

    // Builds a connection text from a password and a path, with an empty path meaning the
    // fixture's file, then opens. The caller reads the outcome from Estado() and UltimoError().
    void abrir(AccesoDatos& a, const QString& clave, const QString& ruta = QString())
    {
        a.Titulo = QStringLiteral("Microsoft Access...");
        a.Activo = true;
        // With two string arguments, QString::arg fills %1 and %2 in one pass. A password holding
        // "%2" is therefore not filled again with the path.
        a.Conexion = QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=%1;Data Source=%2;")
                         .arg(clave, ruta.isEmpty() ? archivo : ruta);
        a.Abrir(QString(), 20);
    }

    // Runs a query through `ad` and gives the first column of its first row, or a null QVariant
    // when there is no row. It uses EXPECT, not ASSERT, so a failed query is reported and the test
    // goes on.
    QVariant uno(const QString& sql)
    {
        Recordset rs;
        EXPECT_EQ(ad.AbrirConsulta(sql, rs), 1) << sql.toStdString() << ad.UltimoError().toStdString();
        return rs.Eof() ? QVariant() : rs.Campo(0);
    }
    // A null QVariant converts to 0, so a count query that returns no row reads as 0.
    int cuenta(const QString& sql) { return uno(sql).toInt(); }

    // Members are destroyed in reverse order: `ad` closes its connection before `dir` deletes the
    // directory and the file under it.
    QTemporaryDir dir;
    QString archivo;
    AccesoDatos ad;
};

TEST_F(Datos, WrongPasswordNonDatabaseAndMissingFileGiveError)
{
    AccesoDatos otra;
    // Same file, wrong password: opening must give Estado "Error".
    abrir(otra, QStringLiteral("otra-clave"));
    EXPECT_EQ(otra.Estado(), QStringLiteral("Error"));
    // The error text must not repeat the password it was given.
    EXPECT_FALSE(otra.UltimoError().contains(QStringLiteral("otra-clave")));

    // A plain text file with the database's extension, written so the component finds a file that
    // is not a database.
    QFile texto(dir.filePath(QStringLiteral("texto.mdb")));
    ASSERT_TRUE(texto.open(QIODevice::WriteOnly));
    texto.write("esto no es una base de datos, solo texto de prueba con largo suficiente para una pagina");
    texto.close();
    AccesoDatos tercera;
    abrir(tercera, QString::fromLatin1(kClave), texto.fileName());
    EXPECT_EQ(tercera.Estado(), QStringLiteral("Error"));

    AccesoDatos cuarta;
    // A path that does not exist: the open fails, and the next check shows it did not create the
    // file either.
    const QString falta = dir.filePath(QStringLiteral("no_existe.mdb"));
    abrir(cuarta, QString::fromLatin1(kClave), falta);
    EXPECT_EQ(cuarta.Estado(), QStringLiteral("Error"));
    EXPECT_FALSE(QFile::exists(falta));
}

// Every result code SQLite has, primary and extended, gives a cause in the
// program's language: never SQLite's English text, nor an empty cause.
TEST(MotivoBase, EveryResultCodeInSpanish)
{
    std::vector<int> codigos;
    // SQLITE_ERROR through SQLITE_WARNING are consecutive primary codes, so this loop takes each
    // of them once.
    for (int c = SQLITE_ERROR; c <= SQLITE_WARNING; ++c) codigos.push_back(c);
    // Extended codes keep the primary code in the low byte and a subcode from bit 8 up. This loop
    // builds the IOERR family, subcodes 1 to 28.
    for (int k = 1; k <= 28; ++k) codigos.push_back(SQLITE_IOERR | (k << 8));
    for (int c : {SQLITE_LOCKED_SHAREDCACHE, SQLITE_BUSY_RECOVERY, SQLITE_BUSY_SNAPSHOT, SQLITE_CANTOPEN_NOTEMPDIR,
                  SQLITE_CANTOPEN_ISDIR, SQLITE_CANTOPEN_FULLPATH, SQLITE_CANTOPEN_CONVPATH, SQLITE_CORRUPT_VTAB,
                  SQLITE_READONLY_RECOVERY, SQLITE_READONLY_CANTLOCK, SQLITE_READONLY_ROLLBACK,
                  SQLITE_READONLY_DBMOVED, SQLITE_ABORT_ROLLBACK, SQLITE_NOTICE_RECOVER_WAL,
                  SQLITE_NOTICE_RECOVER_ROLLBACK, SQLITE_WARNING_AUTOINDEX, SQLITE_AUTH_USER})
        codigos.push_back(c);
    // The same construction for the CONSTRAINT family, subcodes 1 to 10.
    for (int k = 1; k <= 10; ++k) codigos.push_back(SQLITE_CONSTRAINT | (k << 8));

    // For each code, MotivoBase gets SQLite's English text as its second argument and must return
    // a non-empty cause that does not contain it, compared without case.
    for (int c : codigos) {
        const QString ingles = QString::fromUtf8(sqlite3_errstr(c));
        const QString motivo = MotivoBase(c, ingles);
        EXPECT_FALSE(motivo.isEmpty()) << c;
        EXPECT_FALSE(motivo.contains(ingles, Qt::CaseInsensitive)) << c << ": " << motivo.toStdString();
    }
    // The faults a user meets most, word for word.
    const struct {
        int codigo;
        const char* motivo;
    } comunes[] = {
        {SQLITE_FULL, "El disco está lleno: no hay lugar para guardar los datos"},
        {SQLITE_BUSY, "El archivo de datos está bloqueado: otro programa lo está usando"},
        {SQLITE_LOCKED, "El archivo de datos está bloqueado: otro programa lo está usando"},
        {SQLITE_READONLY, "El archivo de datos es de sólo lectura"},
        {SQLITE_IOERR_WRITE, "Error de entrada/salida al leer o escribir el archivo de datos"},
        {SQLITE_NOTADB, "El archivo de datos está dañado"},
        {SQLITE_READONLY_DBMOVED, "Falta el archivo de datos: se borró o se movió mientras el programa lo usaba"},
    };
    // The second argument is empty here, so these exact texts come from the code alone. BUSY and
    // LOCKED share one text. READONLY_DBMOVED gets the missing-file text, not the read-only one,
    // so it must be told apart from its primary code.
    for (const auto& c : comunes) EXPECT_EQ(MotivoBase(c.codigo, QString()), QString::fromUtf8(c.motivo)) << c.codigo;
    // No failure, no cause.
    for (int c : {SQLITE_OK, SQLITE_ROW, SQLITE_DONE}) EXPECT_EQ(MotivoBase(c, QStringLiteral("x")), QString()) << c;
}

// The failures SQLite words with a name, each caused for real on a connection:
// the name stays, SQLite's words do not.
TEST(MotivoBase, NamesTheTableOrColumnInSpanish)
{
    sqlite3* db = nullptr;
    // An in-memory database is enough here: these cases test the wording of SQLite's errors, not
    // the file.
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // With extended codes on, a UNIQUE, NOT NULL, FOREIGN KEY or CHECK failure reports its own
    // subcode instead of plain SQLITE_CONSTRAINT.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TABLE CMD (CMD_ID INTEGER PRIMARY KEY, CMD_Contribuyente TEXT NOT NULL UNIQUE);"
                           "CREATE TABLE Form_Cp01 (CP01_ID INTEGER PRIMARY KEY,"
                           " CMD_ID INTEGER REFERENCES CMD (CMD_ID), CP01_Monto REAL CHECK (CP01_Monto >= 0));"
                           "INSERT INTO CMD VALUES (1, 'Uno');",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Each statement fails on purpose. The expected cause keeps the table, column or function name
    // from SQLite's message. Form_Cp01 row 1 is tried twice: the foreign-key failure stores
    // nothing, so the CHECK case can reuse key 1.
    const struct {
        const char* sql;
        const char* motivo;
    } casos[] = {
        {"SELECT * FROM Form_AgentRetencion", "El archivo de datos no tiene la tabla Form_AgentRetencion"},
        {"DELETE FROM main.Form_AgentCredito", "El archivo de datos no tiene la tabla Form_AgentCredito"},
        {"SELECT CMD_Falta FROM CMD", "El archivo de datos no tiene la columna CMD_Falta"},
        {"INSERT INTO CMD (CMD_Falta) VALUES (1)", "La tabla CMD del archivo de datos no tiene la columna CMD_Falta"},
        {"INSERT INTO CMD VALUES (2, 'Uno')", "Ya hay un registro con el mismo valor en CMD.CMD_Contribuyente"},
        {"INSERT INTO CMD VALUES (1, 'Dos')", "Ya hay un registro con el mismo valor en CMD.CMD_ID"},
        {"INSERT INTO CMD VALUES (3, NULL)", "Falta el valor de CMD.CMD_Contribuyente, que es obligatorio"},
        {"INSERT INTO Form_Cp01 VALUES (1, 9, 0)",
         "El registro está relacionado con otros datos del archivo: uno que no existe o que depende de él"},
        {"INSERT INTO Form_Cp01 VALUES (1, 1, -5)", "Un valor no cumple la condición Form_Cp01 de la tabla"},
        {"INSERT INTO CMD VALUES ('x', 'Tres')", "Un valor no es del tipo que la columna admite"},
        {"CREATE TABLE CMD (a)", "CMD ya existe en el archivo de datos"},
        {"SELECT Sinfuncion(1)", "La base de datos no conoce la función Sinfuncion"},
        {"SELEC 1", "La instrucción está mal escrita cerca de \"SELEC\""},
        {"SELECT 1 FROM CMD a, CMD b WHERE CMD_ID = 1", "La columna CMD_ID está en más de una tabla de la instrucción"},
        {"COMMIT", "La base de datos rechazó la instrucción"},
    };
    for (const auto& c : casos) {
        // ASSERT so that a statement that unexpectedly succeeds stops the test, instead of reading
        // an older error from the connection.
        ASSERT_NE(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << c.sql;
        const QString ingles = QString::fromUtf8(sqlite3_errmsg(db));
        // This overload reads the connection's latest error itself: its code and its message.
        const QString motivo = MotivoBase(db);
        EXPECT_EQ(motivo, QString::fromUtf8(c.motivo)) << c.sql << " / " << ingles.toStdString();
        // The English message must not survive inside the cause, even when the name is kept.
        EXPECT_FALSE(motivo.contains(ingles)) << c.sql;
    }
    sqlite3_close(db);
}

TEST_F(Datos, ConnectionTextTakesThePasswordSetting)
{
    // The variable is cleared first, so a value already in the environment does not change the
    // expected text. Unset, the text carries the component's own password.
    qunsetenv("ORMELA_DB_PASSWORD");
    EXPECT_EQ(
        AccesoDatos::ConexionPara(QStringLiteral("/x/Ruduvuz.mdb")),
        QStringLiteral(
            "PROVIDER=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=Tq6038W27;Data Source=/x/Ruduvuz.mdb;"));
    // Once set, the password comes from the variable, and a connection built from ConexionPara
    // opens the fixture's file.
    qputenv("ORMELA_DB_PASSWORD", kClave);
    AccesoDatos otra;
    otra.Conexion = AccesoDatos::ConexionPara(archivo);
    otra.Abrir(QString(), 20);
    EXPECT_EQ(otra.Estado(), QStringLiteral("Abierta"));
    // Cleared again so later tests in this process build their connection text without it.
    qunsetenv("ORMELA_DB_PASSWORD");
}

TEST(DatosConexion, APasswordOrFolderWithSemicolonsAndQuotesIsKeptWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder with a semicolon in its name, where a connection text could be split into fields.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a;b")));
    const QString archivo = dir.filePath(QStringLiteral("a;b/Ruduvuz.mdb"));
    // Quotes and a semicolon inside the password: both must reach SQLite unchanged for the open to
    // work.
    const QByteArray clave = "\"pa;ss\"word";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(archivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_key(db, clave.constData(), int(clave.size()));
    ASSERT_EQ(
        sqlite3_exec(db, "CREATE TABLE CMD (CMD_ID INTEGER PRIMARY KEY AUTOINCREMENT);", nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);

    qputenv("ORMELA_DB_PASSWORD", clave);
    AccesoDatos ad;
    ad.Conexion = AccesoDatos::ConexionPara(archivo);
    // Unset right after ConexionPara: the open below must work from the connection text alone, not
    // by reading the variable again.
    qunsetenv("ORMELA_DB_PASSWORD");
    ad.Abrir(QString(), 20);
    EXPECT_EQ(ad.Estado(), QStringLiteral("Abierta")) << ad.UltimoError().toStdString();
}

TEST_F(Datos, EjecutarReturnsTheSuccessTextOrAnotherText)
{
    // On success Ejecutar returns the text it was given.
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values ('A')"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    EXPECT_FALSE(ad.HuboError());
    // The first insert into a fresh AUTOINCREMENT table gets key 1, and UltimaClave reports it.
    EXPECT_EQ(ad.UltimaClave(), 1);
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values ('B')"), QString()), QString());
    const QString r = ad.Ejecutar(QStringLiteral("Delete from NoHay"), QString());
    EXPECT_FALSE(r.isEmpty());
    EXPECT_TRUE(ad.HuboError());
    // A failure never gives back the success text, even when a success text was passed.
    EXPECT_NE(ad.Ejecutar(QStringLiteral("Delete from NoHay"), QStringLiteral("OK")), QStringLiteral("OK"));
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("Delete from CMD Where CMD_ID = 2"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    EXPECT_FALSE(ad.HuboError());
}

TEST_F(Datos, ASecondStatementInOneCallIsRefusedAndNothingRuns)
{
    ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values ('A')"), QStringLiteral("OK"));
    EXPECT_NE(ad.Ejecutar(QStringLiteral("Delete from Indices; Delete from CMD"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    EXPECT_TRUE(ad.HuboError());
    // A trailing "--" comment is refused too, so hidden text cannot change the WHERE clause.
    EXPECT_NE(ad.Ejecutar(QStringLiteral("Delete from CMD Where CMD_ID = 0 -- or 1 = 1"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    Recordset rs;
    // AbrirConsulta signals refusal by returning 0 and leaves the recordset closed.
    EXPECT_EQ(ad.AbrirConsulta(QStringLiteral("Select * from CMD; Delete from CMD"), rs), 0);
    EXPECT_EQ(rs.State(), Recordset::adStateClosed);
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD")), 1);
}

TEST_F(Datos, ANameWithQuotesIsStoredAndFoundAsTypedAndChangesNothingElse)
{
    // One name has a quote; the other would end the literal and start another statement if its
    // quote were not doubled.
    const QStringList nombres = {QStringLiteral("O'Brien"), QStringLiteral("'; DROP TABLE CMD; --")};
    for (const QString& n : nombres)
        ASSERT_EQ(ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values (") + SqlTexto(n) +
                                  QStringLiteral(")"),
                              QStringLiteral("OK")),
                  QStringLiteral("OK"));
    for (const QString& n : nombres) {
        Recordset rs;
        ASSERT_EQ(
            ad.AbrirConsulta(QStringLiteral("Select Cmd_ID, CMD_Contribuyente from CMD where CMD_Contribuyente = ") +
                                 SqlTexto(n),
                             rs),
            1);
        ASSERT_FALSE(rs.Eof());
        // Field names are looked up without case.
        EXPECT_EQ(rs.Campo(QStringLiteral("cmd_contribuyente")).toString(), n);
    }
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD")), 2);
    // The CMD table is still there after the second name was stored.
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from sqlite_master where type = 'table' and name = 'CMD'")), 1);
    // SqlTexto wraps in single quotes and doubles each quote inside: O'Brien becomes 'O''Brien'.
    EXPECT_EQ(SqlTexto(QStringLiteral("O'Brien")), QStringLiteral("'O''Brien'"));
}

TEST_F(Datos, TypedTextThatLooksLikeJetSyntaxIsStoredAsTyped)
{
    // The translation works on tokens: nothing inside a quoted value changes.
    const QStringList textos = {
        QStringLiteral("Say \"hi\" & bye"),  QStringLiteral("#1/2/2003#"),           QStringLiteral("A + B"),
        QStringLiteral("True False"),        QStringLiteral("IsNull(x) IIF(1,2,3)"), QStringLiteral("TOP 5 Ucase(ñ)"),
        QStringLiteral("[CMD] -- ; \\ %_*?")};
    // Each text must be stored and then found by equality. The final count equals the number of
    // texts, so none was split, dropped or merged.
    for (const QString& t : textos) {
        ASSERT_EQ(ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values (") + SqlTexto(t) +
                                  QStringLiteral(")"),
                              QStringLiteral("OK")),
                  QStringLiteral("OK"))
            << t.toStdString() << ad.UltimoError().toStdString();
        Recordset rs;
        ASSERT_EQ(ad.AbrirConsulta(
                      QStringLiteral("Select CMD_Contribuyente from CMD where CMD_Contribuyente = ") + SqlTexto(t), rs),
                  1)
            << t.toStdString();
        ASSERT_FALSE(rs.Eof()) << t.toStdString();
        EXPECT_EQ(rs.Campo(0).toString(), t);
    }
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD")), textos.size());
}

TEST_F(Datos, EveryDateFormFindsTheSameRowAndReadsBackAsADate)
{
    // The three rows use three date forms. '15/04/2003' is read day first, #4/17/2003# month
    // first, and 37727 is a day number that falls between them.
    ASSERT_EQ(ad.Ejecutar(QStringLiteral("Insert Into Indices (Fecha, Indice, Tasa) values ('15/04/2003', 1.5, 2 )"),
                          QString()),
              QString());
    ASSERT_EQ(
        ad.Ejecutar(QStringLiteral("Insert Into Indices (Fecha, Indice, Tasa) values (37727, 1.6, 2 )"), QString()),
        QString());
    ASSERT_EQ(ad.Ejecutar(QStringLiteral("Insert Into Indices (Fecha, Indice, Tasa) values (#4/17/2003#, 1.7, 2 )"),
                          QString()),
              QString());
    // The date text was stored as its day number.
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from Indices Where typeof(Fecha) = 'text'")), 0);
    // Each WHERE form must find the 15 April row (Indice 1.5). The number 37726 and both #m/d#
    // spellings all match the day-first text stored in the row.
    for (const char* w : {"Fecha = 37726", "Fecha = #4/15/2003#", "Fecha = #04/15/2003#", "Fecha = '15/04/2003'",
                          "DateValue(Fecha) = 37726", "Year(Fecha) = 2003 And Month(Fecha) = 4 And Indice < 1.55"}) {
        EXPECT_EQ(uno(QStringLiteral("Select Indice from Indices Where ") + QString::fromLatin1(w)).toDouble(), 1.5)
            << w;
    }
    Recordset rs;
    // Descending order puts 17 April first. Fecha * 1 shows its stored day number, 37728, two
    // after 15 April's 37726.
    ASSERT_EQ(
        ad.AbrirConsulta(QStringLiteral("Select Fecha, Fecha * 1 as MiFecha from Indices order by fecha Desc"), rs), 1);
    EXPECT_EQ(rs.Campo(QStringLiteral("Fecha")).toDate(), QDate(2003, 4, 17));
    EXPECT_EQ(rs.Campo(QStringLiteral("MiFecha")).toDouble(), 37728);
    // Texto formats a date as dd/MM/yyyy.
    EXPECT_EQ(rs.Texto(QStringLiteral("Fecha")), QStringLiteral("17/04/2003"));
    // Max and Min work on the stored day numbers; Min gives 15 April.
    ASSERT_EQ(ad.AbrirConsulta(QStringLiteral("Select Max(Fecha) as Maxi, Min(Fecha) as Mini FROM Indices "), rs), 1);
    EXPECT_EQ(rs.Campo(QStringLiteral("Mini")).toDate(), QDate(2003, 4, 15));
    // An update with a date text is stored as a day number too.
    ASSERT_EQ(
        ad.Ejecutar(QStringLiteral("Update Indices Set Fecha = '1/5/2003' Where Indice = 1.7"), QStringLiteral("OK")),
        QStringLiteral("OK"));
    // '1/5/2003' is read day first, so the row now holds 1 May.
    EXPECT_EQ(uno(QStringLiteral("Select Fecha from Indices Where Indice = 1.7")).toDate(), QDate(2003, 5, 1));
    // Only the 1 May row is at or after #5/1/2003#, so two rows remain.
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("Delete from Indices Where fecha >= #5/1/2003#"), QString()), QString());
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from Indices")), 2);
}

TEST_F(Datos, TextComparesAndSortsWithoutCaseOrAccents)
{
    for (const char* n : {"José Pérez", "ñandú s.a.", "Nuñez", "nada", "ÁLVAREZ"})
        ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente, CMD_Activo) values (%1, True)")
                        .arg(SqlTexto(QString::fromUtf8(n))),
                    QString());
    // LIKE matches "José Pérez" from plain JOSE, so case and accents are both ignored.
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD Where CMD_Contribuyente Like '%JOSE%'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD Where Ucase(CMD_Contribuyente) = 'ÑANDÚ S.A.'")), 1);
    // 'alvarez' is equal to the stored 'ÁLVAREZ'.
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD Where CMD_Contribuyente = 'alvarez'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD Where CMD_Activo = True")), 5);
    Recordset rs;
    ASSERT_EQ(ad.AbrirConsulta(QStringLiteral("Select Cmd_Contribuyente From CMD Order by Cmd_Contribuyente "), rs), 1);
    QStringList orden;
    for (; !rs.Eof(); rs.MoveNext()) orden << rs.Campo(0).toString();
    // Accented vowels sort as plain letters, but ñ sorts after n: "Nuñez" (n, u) comes before
    // "ñandú". If ñ were folded to n, "nandu" would come first.
    EXPECT_EQ(orden, QStringList({"ÁLVAREZ", "José Pérez", "nada", "Nuñez", "ñandú s.a."}));
}

TEST_F(Datos, RecordsetKeepsColumnsWithoutRowsAndMoves)
{
    Recordset rs;
    // A query that matches no row still opens, so column names and types stay readable.
    ASSERT_EQ(ad.AbrirConsulta(QStringLiteral("Select * From CMD Where CMD_ID = 0"), rs), 1);
    EXPECT_EQ(rs.State(), Recordset::adStateOpen);
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    // A missing column gives -1. Indexes start at 0, so CMD_Alta, the fourth column, is 3.
    EXPECT_EQ(rs.IndiceCampo(QStringLiteral("cmd_passWord")), -1);
    EXPECT_EQ(rs.IndiceCampo(QStringLiteral("cmd_alta")), 3);
    EXPECT_EQ(rs.TipoCampo(3), Recordset::adDate);
    // Column 1 is CMD_Contribuyente; its size 50 comes from the declared TEXT(50).
    EXPECT_EQ(rs.TamanoCampo(1), 50);

    // A column added after the fixture opened appears in the next Select *.
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20) "), QString()), QString());
    ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente, CMD_PassWord) values ('A', 'x')"), QString());
    ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values ('B')"), QString());
    ASSERT_EQ(ad.AbrirConsulta(QStringLiteral("Select * From CMD Order by CMD_ID"), rs), 1);
    EXPECT_EQ(rs.Campo(QStringLiteral("CMD_PASSWORD")).toString(), QStringLiteral("x"));
    EXPECT_FALSE(rs.Bof());
    rs.MoveNext();
    EXPECT_EQ(rs.Campo(QStringLiteral("cmd_contribuyente")).toString(), QStringLiteral("B"));
    // A date never set reads as null, not as day 0.
    EXPECT_TRUE(rs.Campo(QStringLiteral("CMD_Alta")).isNull());
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.MoveFirst();
    // MovePrevious from the first row goes to Bof.
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    rs.Close();
    EXPECT_EQ(rs.State(), Recordset::adStateClosed);
}

TEST_F(Datos, EditableRecordsetAddsAndUpdatesRowsThroughParameters)
{
    Recordset rs;
    // A WHERE that matches no row opens an editable recordset that has only the columns, which
    // AddNew then fills.
    ASSERT_EQ(ad.AbrirConsultaEditable(QStringLiteral("Select * from Retenciones Where Per_ID = 0 "), rs), 1);
    rs.AddNew();
    rs.Poner(QStringLiteral("Sid_ID"), 7);
    rs.Poner(QStringLiteral("per_fecha"), QDate(2003, 4, 15));
    rs.Poner(QStringLiteral("Per_Concepto"), QStringLiteral("O'Higgins"));
    // "PER_AÑO" finds the column "Per_Año": the case-insensitive name match covers Ñ as well.
    rs.Poner(QStringLiteral("PER_AÑO"), QStringLiteral("2003"));
    ASSERT_TRUE(rs.Update()) << ad.UltimoError().toStdString();
    // After Update the generated key can be read from the recordset.
    const qlonglong id = rs.Campo(QStringLiteral("Per_ID")).toLongLong();
    EXPECT_GT(id, 0);
    // Lowercase 'o''higgins' still matches, because Per_Concepto is NOCASE.
    EXPECT_EQ(
        uno(QStringLiteral("Select Per_Fecha from Retenciones Where Per_AñO = '2003' AND Per_Concepto = 'o''higgins'"))
            .toDate(),
        QDate(2003, 4, 15));

    // Without the key column among the selected ones the row is still found.
    ASSERT_EQ(ad.AbrirConsultaEditable(
                  QStringLiteral("Select Per_Concepto, Per_Monto from Retenciones Where Sid_ID = 7"), rs),
              1);
    // Only the two selected columns are visible, even though the row is found by its key.
    EXPECT_EQ(rs.CantidadCampos(), 2);
    rs.Poner(QStringLiteral("Per_Monto"), 12.5);
    rs.MoveNext(); // moving on writes the pending change
    EXPECT_EQ(uno(QStringLiteral("Select Per_Monto from Retenciones Where Per_ID = %1").arg(id)).toDouble(), 12.5);
}

// The recordset was opened, so it has rows in hand, before the connection closes under it.
TEST_F(Datos, ARecordsetOutlivingItsConnectionFailsQuietly)
{
    ASSERT_EQ(ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values ('A')"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    Recordset rs;
    ASSERT_EQ(ad.AbrirConsultaEditable(QStringLiteral("Select * from CMD"), rs), 1);
    // From here every write through `rs` or `ad` meets a closed connection.
    ad.Cerrar();
    // The rows already read stay readable; writing reports the failure.
    EXPECT_EQ(rs.Campo(QStringLiteral("CMD_Contribuyente")).toString(), QStringLiteral("A"));
    rs.Poner(QStringLiteral("CMD_Contribuyente"), QStringLiteral("B"));
    EXPECT_FALSE(rs.Update());
    EXPECT_TRUE(ad.HuboError());
    // A pending new row, pushed by MoveNext, must fail without bringing the test down.
    rs.AddNew();
    rs.Poner(QStringLiteral("CMD_Contribuyente"), QStringLiteral("C"));
    rs.MoveNext();
    EXPECT_NE(ad.Ejecutar(QStringLiteral("Delete from CMD"), QStringLiteral("OK")), QStringLiteral("OK"));
    Recordset otro;
    // The connection stays closed: nothing reopens it on the next query.
    EXPECT_EQ(ad.AbrirConsulta(QStringLiteral("Select * from CMD"), otro), 0);
    EXPECT_EQ(otro.State(), Recordset::adStateClosed);
}

// The program's end closes the file in the middle of a long write: an import
// inside its transaction, its insert statement and a reader still alive (a
// signal heard inside the import's loop). The write is undone and the file
// closed at once: no journal, the file as it was before the write. The
// objects that held statements then fail as on a closed database, and going
// away later frees nothing twice.
TEST_F(Datos, ClosingInTheMiddleOfAWriteUndoesItAndLeavesNoJournal)
{
    ASSERT_EQ(ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values ('A')"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    const QString clave = QString::fromLatin1(kClave);
    // Snapshot of the file's contents and its size before the write; both must match again after
    // the close.
    const QString antes = ContenidoBase(archivo, clave);
    ASSERT_FALSE(antes.isEmpty());
    const qint64 tamano = QFileInfo(archivo).size();
    // In SQLite's default journal mode, the rollback journal sits next to the file under this name
    // while a write transaction is open.
    const QString journal = archivo + QStringLiteral("-journal");

    auto t = std::make_unique<Transaccion>(ad);
    ASSERT_TRUE(t->Iniciada());
    auto insertar = std::make_unique<SentenciaPreparada>(
        ad, QStringLiteral("Insert Into Retenciones (Sid_ID, Per_Concepto, Per_Monto) values (?, ?, ?)"));
    ASSERT_TRUE(insertar->Preparada()) << insertar->Error().toStdString();
    // Past the page cache: the file itself has grown with the import's pages,
    // and pages it held before were written over.
    for (int i = 0; i < 60000; ++i)
        ASSERT_TRUE(insertar->Ejecutar({1, QStringLiteral("RETENCION NUMERO %1 DE PRUEBA").arg(i), 10.5 + i}))
            << insertar->Error().toStdString();
    // An open reader, already stepped to a row, is a statement the close must deal with besides
    // the insert.
    auto lector = std::make_unique<LectorConsulta>(ad, QStringLiteral("Select Per_ID from Retenciones"));
    ASSERT_TRUE(lector->Siguiente()) << lector->Error().toStdString();
    // Both hold before the close: the journal exists and the file has grown, so the write did
    // reach the disk.
    ASSERT_TRUE(QFileInfo::exists(journal));
    ASSERT_GT(QFileInfo(archivo).size(), tamano);

    ad.Cerrar();
    // Looked at before anything opens the file: a first read would undo a
    // journal left behind, and hide it.
    EXPECT_FALSE(QFileInfo::exists(journal)) << "the write was left in the file for the next start to undo";
    // The size back to what it was shows the pages added by the import were removed, not just
    // marked free.
    EXPECT_EQ(QFileInfo(archivo).size(), tamano);
    EXPECT_EQ(ContenidoBase(archivo, clave).toStdString(), antes.toStdString());
    {
        // The scope closes this raw connection before the statements below are used.
        SqliteCrudo c(archivo, clave);
        EXPECT_EQ(c.Valor(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    // What still holds a statement fails as on a closed file, and says so.
    EXPECT_FALSE(insertar->Ejecutar({1, QStringLiteral("DESPUES"), 1.0}));
    // The failure is reported as a database failure, not as bad input.
    EXPECT_TRUE(insertar->FalloDeBase());
    EXPECT_FALSE(lector->Siguiente());
    EXPECT_FALSE(lector->Error().isEmpty());
    EXPECT_FALSE(t->Vigente());
    // Freed in this order after the connection is gone; none of them may free the statements the
    // close already finalized.
    lector.reset();
    insertar.reset();
    t.reset();
    // Freeing the objects writes nothing: still no journal, and the same contents.
    EXPECT_FALSE(QFileInfo::exists(journal));
    EXPECT_EQ(ContenidoBase(archivo, clave).toStdString(), antes.toStdString());
}

TEST_F(Datos, TransactionsPassThrough)
{
    // Transaction statements go through Ejecutar like any other and report success.
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("OK")), QStringLiteral("OK"));
    ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values ('A')"), QString());
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("OK")), QStringLiteral("OK"));
    // The rolled-back insert left no row.
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD")), 0);
    ad.Ejecutar(QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("OK"));
    ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente) values ('A')"), QString());
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("OK")), QStringLiteral("OK"));
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD")), 1);
}

// Each control is tied to a column by its "DataField" property. All are children of `w`, which
// deletes them. The order of the ligar calls, not the field order, is the order ListaCampos
// reports.
struct Ventana {
    QWidget w;
    QLabel* id = nullptr;
    QLineEdit* nombre = nullptr;
    QLineEdit* alta = nullptr;
    QLineEdit* saldo = nullptr;
    QCheckBox* activo = nullptr;
    QLineEdit* ajeno = nullptr;
    Ventana()
    {
        auto ligar = [](QWidget* c, const char* campo) { c->setProperty("DataField", QString::fromLatin1(campo)); };
        ligar(nombre = new QLineEdit(&w), "CMD_Contribuyente");
        ligar(alta = new QLineEdit(&w), "CMD_Alta");
        ligar(saldo = new QLineEdit(&w), "CMD_Saldo");
        ligar(activo = new QCheckBox(&w), "CMD_Activo");
        ligar(id = new QLabel(&w), "CMD_ID");
        // Bound to a Form_Cp01 column, so calls given the "CMD" prefix leave this control alone.
        ligar(ajeno = new QLineEdit(&w), "CP01_Contribuyente");
    }
};

TEST_F(Datos, BoundControlsInsertUpdateAndLoad)
{
    Ventana v;
    // The prefix matches without case ("cmd"), and the CP01 control is left out.
    EXPECT_EQ(ad.ListaCampos(&v.w, QStringLiteral("cmd")),
              QStringLiteral("CMD_Contribuyente, CMD_Alta, CMD_Saldo, CMD_Activo, CMD_ID"));
    v.nombre->setText(QStringLiteral("ACME S.A."));
    v.alta->setText(QStringLiteral("15/04/2003"));
    v.saldo->setText(QStringLiteral("1.234,50"));
    v.activo->setChecked(true);
    // CMD_ID is selected a second time, on top of the CMD_ID control in the list.
    const QString sql = QStringLiteral("Select CMD_ID, ") + ad.ListaCampos(&v.w, QStringLiteral("CMD")) +
        QStringLiteral(" from CMD where Cmd_ID = ");
    // Key 0 in the statement asks for a new row; the new key comes back.
    const qlonglong clave = ad.GuardarControles(&v.w, sql + QStringLiteral("0"), QStringLiteral("CMD_ID"), QString(), 0,
                                                QStringLiteral("CMD"));
    ASSERT_GT(clave, 0) << ad.UltimoError().toStdString();
    Recordset rs;
    ASSERT_EQ(ad.AbrirConsulta(QStringLiteral("Select CMD_Alta * 1 as A, CMD_Saldo, CMD_Activo from CMD"), rs), 1);
    // "15/04/2003" is stored as day number 37726.
    EXPECT_EQ(rs.Campo(QStringLiteral("A")).toDouble(), 37726);
    // "1.234,50" reads with a dot between thousands and a comma before decimals: 1234.5.
    EXPECT_EQ(rs.Campo(QStringLiteral("CMD_Saldo")).toDouble(), 1234.5);
    // A checked box is stored as -1.
    EXPECT_EQ(uno(QStringLiteral("Select CMD_Activo * 1 from CMD")).toInt(), -1);

    // Update: same key, one row; an emptied field becomes NULL.
    v.nombre->setText(QStringLiteral("ACME SRL"));
    // An emptied text box stores NULL, not an empty text or 0.
    v.saldo->clear();
    EXPECT_EQ(ad.GuardarControles(&v.w, sql + QString::number(clave), QStringLiteral("CMD_ID"), QString(), 0,
                                  QStringLiteral("CMD")),
              clave);
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from CMD")), 1);
    EXPECT_EQ(uno(QStringLiteral("Select CMD_Contribuyente from CMD")).toString(), QStringLiteral("ACME SRL"));
    EXPECT_TRUE(uno(QStringLiteral("Select CMD_Saldo from CMD")).isNull());

    // A date that is no date writes nothing.
    v.alta->setText(QStringLiteral("32/13/2003"));
    EXPECT_EQ(ad.GuardarControles(&v.w, sql + QString::number(clave), QStringLiteral("CMD_ID"), QString(), 0,
                                  QStringLiteral("CMD")),
              0);
    EXPECT_TRUE(ad.HuboError());
    EXPECT_EQ(uno(QStringLiteral("Select CMD_Contribuyente from CMD")).toString(), QStringLiteral("ACME SRL"));

    // Saldo set back so the load below has a value to show.
    ad.Ejecutar(QStringLiteral("Update CMD Set CMD_Saldo = 1234.5"), QString());
    Ventana otra;
    otra.ajeno->setText(QStringLiteral("queda"));
    ad.CargarControles(&otra.w, QStringLiteral("Select * from CMD where Cmd_ID = ") + QString::number(clave),
                       QStringLiteral("CMD"));
    EXPECT_EQ(otra.nombre->text(), QStringLiteral("ACME SRL"));
    EXPECT_EQ(otra.alta->text(), QStringLiteral("15/04/2003"));
    // Shown with a decimal comma, two decimals and no thousands dot.
    EXPECT_EQ(otra.saldo->text(), QStringLiteral("1234,50"));
    EXPECT_TRUE(otra.activo->isChecked());
    EXPECT_EQ(otra.id->text(), QString::number(clave));
    // Not a CMD control, so the load leaves its text alone.
    EXPECT_EQ(otra.ajeno->text(), QStringLiteral("queda"));

    // No row: each CMD control is emptied and the box unchecked.
    ad.CargarControles(&otra.w, QStringLiteral("Select * from CMD where Cmd_ID = -1"), QStringLiteral("CMD"));
    EXPECT_TRUE(otra.nombre->text().isEmpty());
    EXPECT_FALSE(otra.activo->isChecked());
    otra.nombre->setText(QStringLiteral("x"));
    // Clearing also works by prefix, so `ajeno` keeps its text.
    ad.LimpiarControles(&otra.w, QStringLiteral("cmd"));
    EXPECT_TRUE(otra.nombre->text().isEmpty());
    EXPECT_EQ(otra.ajeno->text(), QStringLiteral("queda"));
}

TEST_F(Datos, BoundSaveWritesTheParentKey)
{
    // These two inserts get keys 1 and 2, so both parent values used below exist.
    for (const char* n : {"SIETE", "NUEVE"})
        ASSERT_EQ(ad.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('%1')").arg(QLatin1String(n)),
                              QStringLiteral("OK")),
                  QStringLiteral("OK"));
    QWidget w;
    auto* nombre = new QLineEdit(&w);
    nombre->setProperty("DataField", QStringLiteral("CP01_Contribuyente"));
    auto* fecha = new QLineEdit(&w);
    fecha->setProperty("DataField", QStringLiteral("CP01_FechaPres"));
    nombre->setText(QStringLiteral("UNO"));
    fecha->setText(QStringLiteral("01/02/2004"));
    // The parent column and value are written with the row: CMD_ID becomes 1.
    const qlonglong k =
        ad.GuardarControles(&w, QStringLiteral("Select * from Form_Cp01 Where CP01_ID = 0"), QStringLiteral("CP01_ID"),
                            QStringLiteral("CMD_ID"), 1, QStringLiteral("CP01"));
    ASSERT_GT(k, 0) << ad.UltimoError().toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("Select CMD_ID from Form_Cp01 Where CP01_ID = %1").arg(k)), 1);
    // Saving the same row under parent 2 keeps its key and moves it to the new parent.
    const qlonglong k2 =
        ad.GuardarControles(&w, QStringLiteral("Select * from Form_Cp01 Where CP01_ID = %1").arg(k),
                            QStringLiteral("CP01_ID"), QStringLiteral("CMD_ID"), 2, QStringLiteral("CP01"));
    EXPECT_EQ(k2, k);
    EXPECT_EQ(cuenta(QStringLiteral("Select CMD_ID from Form_Cp01 Where CP01_ID = %1").arg(k)), 2);
    // "01/02/2004" is day first: 1 February.
    EXPECT_EQ(uno(QStringLiteral("Select CP01_FechaPres from Form_Cp01")).toDate(), QDate(2004, 2, 1));
}

// A window that holds the key of a stored row edits that row: once another
// program has deleted it, the save is refused as such and nothing is
// inserted in its place; only a statement for key 0 (a record the user asked
// for as new) inserts. A child is never written under a parent that is gone,
// neither as a new row nor over a stored one.
TEST_F(Datos, ABoundSaveNeverStoresAgainWhatAnotherProgramDeleted)
{
    QWidget w;
    auto* nombre = new QLineEdit(&w);
    nombre->setProperty("DataField", QStringLiteral("CMD_Contribuyente"));
    auto* hijo = new QLineEdit(&w);
    hijo->setProperty("DataField", QStringLiteral("CP01_Contribuyente"));
    // Saves the window's CMD controls to the row with the given key; key 0 asks for a new row.
    auto guardarCmd = [&](qlonglong clave) {
        return ad.GuardarControles(&w, QStringLiteral("Select * from CMD Where CMD_ID = %1").arg(clave),
                                   QStringLiteral("CMD_ID"), QString(), 0, QStringLiteral("CMD"));
    };
    // Same for Form_Cp01, with `padre` written to CMD_ID.
    auto guardarCp01 = [&](qlonglong clave, qlonglong padre) {
        return ad.GuardarControles(&w, QStringLiteral("Select * from Form_Cp01 Where CP01_ID = %1").arg(clave),
                                   QStringLiteral("CP01_ID"), QStringLiteral("CMD_ID"), padre, QStringLiteral("CP01"));
    };
    nombre->setText(QStringLiteral("QUEDA"));
    const qlonglong queda = guardarCmd(0);
    nombre->setText(QStringLiteral("SE VA"));
    const qlonglong seVa = guardarCmd(0);
    hijo->setText(QStringLiteral("HIJO"));
    const qlonglong cp01 = guardarCp01(0, queda);
    ASSERT_TRUE(queda > 0 && seVa > 0 && cp01 > 0) << ad.UltimoError().toStdString();

    // Another program deletes one taxpayer while a window shows it.
    {
        sqlite3* otro = nullptr;
        ASSERT_EQ(sqlite3_open_v2(archivo.toUtf8().constData(), &otro, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        sqlite3_key(otro, kClave, int(strlen(kClave)));
        ASSERT_EQ(sqlite3_exec(otro, QStringLiteral("DELETE FROM CMD WHERE CMD_ID = %1").arg(seVa).toUtf8().constData(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(otro);
    }
    // Every row of a table as text: what the file holds.
    auto filas = [&](const char* tabla) {
        Recordset rs;
        EXPECT_EQ(ad.AbrirConsulta(QStringLiteral("Select * from %1 Order by 1").arg(QLatin1String(tabla)), rs), 1);
        QStringList t;
        for (; !rs.Eof(); rs.MoveNext())
            for (int c = 0; c < rs.CantidadCampos(); ++c) t << rs.Texto(c);
        return t.join(QLatin1Char('|'));
    };
    const QString cmdGuardados = filas("CMD"), cp01Guardados = filas("Form_Cp01");

    struct Caso {
        const char* nombre;
        std::function<qlonglong()> guardar;
    };
    // The three ways to write against the deleted taxpayer: editing it, adding a child under it,
    // and moving a stored child under it.
    const Caso refusals[] = {
        {"the taxpayer edited after it was deleted", [&] { return guardarCmd(seVa); }},
        {"a new filing of the deleted taxpayer", [&] { return guardarCp01(0, seVa); }},
        {"a stored filing moved under the deleted taxpayer", [&] { return guardarCp01(cp01, seVa); }},
    };
    for (const Caso& c : refusals) {
        SCOPED_TRACE(c.nombre);
        nombre->setText(QStringLiteral("OTRA VEZ"));
        hijo->setText(QStringLiteral("CAMBIADO"));
        EXPECT_EQ(c.guardar(), 0);
        EXPECT_TRUE(ad.HuboError());
        // The refusal is reported as a deleted row, not as a database failure.
        EXPECT_TRUE(ad.RegistroBorrado());
        EXPECT_FALSE(ad.FalloDeBase());
        EXPECT_TRUE(ad.UltimoError().contains(QStringLiteral("otro programa lo")) ||
                    ad.UltimoError().contains(QStringLiteral("otro programa los")))
            << ad.UltimoError().toStdString();
        EXPECT_EQ(filas("CMD"), cmdGuardados);
        EXPECT_EQ(filas("Form_Cp01"), cp01Guardados);
    }

    // A statement that names no key cannot ask for a new record.
    EXPECT_EQ(ad.GuardarControles(&w, QStringLiteral("Select * from CMD Where CMD_Contribuyente = 'NADIE'"),
                                  QStringLiteral("CMD_ID"), QString(), 0, QStringLiteral("CMD")),
              0);
    EXPECT_TRUE(ad.HuboError());
    EXPECT_FALSE(ad.RegistroBorrado());
    EXPECT_EQ(filas("CMD"), cmdGuardados);

    // The stored rows and a new one under a parent that is there are saved as ever.
    nombre->setText(QStringLiteral("QUEDA SA"));
    EXPECT_EQ(guardarCmd(queda), queda);
    EXPECT_FALSE(ad.RegistroBorrado());
    hijo->setText(QStringLiteral("OTRO HIJO"));
    const qlonglong nuevo = guardarCp01(0, queda);
    // AUTOINCREMENT gives the new child a key above the earlier one.
    EXPECT_GT(nuevo, cp01);
    EXPECT_EQ(guardarCp01(cp01, queda), cp01);
    EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from Form_Cp01 Where CMD_ID = %1").arg(queda)), 2);
}

// A bound save reads twice: the row it writes, then the parent it hangs on.
// Either read failing (an authorizer refuses it) writes nothing, says why, and
// is not taken for a record that is gone.
TEST_F(Datos, ABoundSaveWhoseReadFailsWritesNothing)
{
    ASSERT_EQ(ad.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PADRE')"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    const qlonglong padre = ad.UltimaClave();
    QWidget w;
    auto* hijo = new QLineEdit(&w);
    hijo->setProperty("DataField", QStringLiteral("CP01_Contribuyente"));
    hijo->setText(QStringLiteral("HIJO"));
    // A read refused as an unreadable file's would be.
    const std::pair<const char*, const char*> lecturas[] = {{"Form_Cp01", "CP01_ID"}, {"CMD", "CMD_ID"}};
    for (const auto& [tabla, columna] : lecturas) {
        SCOPED_TRACE(tabla);
        qlonglong k = -1;
        bool borrado = true;
        QString error;
        {
            LecturaNegada negada(ad.Manejador(), QString::fromLatin1(tabla), QString::fromLatin1(columna));
            k = ad.GuardarControles(&w, QStringLiteral("Select * from Form_Cp01 Where CP01_ID = 0"),
                                    QStringLiteral("CP01_ID"), QStringLiteral("CMD_ID"), padre, QStringLiteral("CP01"));
            borrado = ad.RegistroBorrado();
            error = ad.UltimoError();
        }
        EXPECT_EQ(k, 0);
        // A refused read must not be taken for a deleted record.
        EXPECT_FALSE(borrado);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(cuenta(QStringLiteral("Select count(*) from Form_Cp01")), 0);
    }
    // With no refusal the same save succeeds, so the earlier failures came only from the refused
    // reads.
    EXPECT_GT(ad.GuardarControles(&w, QStringLiteral("Select * from Form_Cp01 Where CP01_ID = 0"),
                                  QStringLiteral("CP01_ID"), QStringLiteral("CMD_ID"), padre, QStringLiteral("CP01")),
              0);
}

// A row's check by its key: stored, gone, or unread (a refused read is not
// taken for a row that is gone, and leaves its cause).
TEST_F(Datos, AStoredRowIsToldFromAGoneOneAndFromAnUnreadOne)
{
    ASSERT_EQ(ad.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('QUEDA')"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    const qlonglong queda = ad.UltimaClave();
    const QString cmd = QStringLiteral("CMD"), clave = QStringLiteral("CMD_ID");
    EXPECT_EQ(FilaGuardada(ad, cmd, clave, queda), std::optional<bool>(true));
    // queda + 1 was never inserted, so the row is reported gone (false).
    EXPECT_EQ(FilaGuardada(ad, cmd, clave, queda + 1), std::optional<bool>(false));

    std::optional<bool> leida;
    QString error;
    {
        LecturaNegada negada(ad.Manejador(), cmd, clave);
        leida = FilaGuardada(ad, cmd, clave, queda);
        error = ad.UltimoError();
    }
    // A refused read gives no answer at all (nullopt), and leaves an error text.
    EXPECT_EQ(leida, std::nullopt);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(FilaGuardada(ad, cmd, clave, queda), std::optional<bool>(true));
}

TEST_F(Datos, ListsAndCombosAreFilledWithKeys)
{
    ad.Ejecutar(QStringLiteral("Insert Into CMD (CMD_Contribuyente, CMD_Alta) values ('PEREZ', #4/15/2003#)"),
                QString());
    ad.Ejecutar(
        QStringLiteral("Insert Into CMD (CMD_Contribuyente, CMD_Alta) values ('GOMEZ DE LA SERNA', #5/1/2003#)"),
        QString());
    QListWidget lista;
    lista.addItem(QStringLiteral("viejo"));
    // The non-key columns are joined with a space ("PEREZ" and "/"), and the key is kept in
    // Qt::UserRole. The old item is replaced, and the row count, 2, is returned.
    EXPECT_EQ(ad.LlenarLista(&lista,
                             QStringLiteral("Select CMD_Contribuyente, '/' as Sep, CMD_ID from CMD Order by CMD_ID"),
                             QStringLiteral("CMD_ID")),
              2);
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.item(0)->text(), QStringLiteral("PEREZ /"));
    EXPECT_EQ(lista.item(1)->data(Qt::UserRole).toLongLong(), 2);

    QComboBox combo;
    EXPECT_EQ(ad.LlenarCombo(&combo, QStringLiteral("Select CMD_Contribuyente from CMD")), 17);
    EXPECT_EQ(combo.count(), 2);

    QComboBox busca;
    busca.addItem(QStringLiteral("viejo"));
    QProgressBar barra;
    // In the format, fields and literal text are separated by ";", so "," lands between the date
    // and the name. Alta descending puts GOMEZ (1 May) first.
    ad.LlenarComboClave(QStringLiteral("Select CMD_Contribuyente, CMD_Alta, CMD_ID from CMD Order by CMD_Alta Desc"),
                        &busca, QStringLiteral("CMD_Alta;,;CMD_Contribuyente"), QStringLiteral("CMD_ID"), &barra);
    ASSERT_EQ(busca.count(), 2);
    EXPECT_EQ(busca.itemText(0), QStringLiteral("01/05/2003,GOMEZ DE LA SERNA"));
    EXPECT_EQ(busca.itemData(0).toLongLong(), 2);
    // The progress bar ends at the number of rows read.
    EXPECT_EQ(barra.value(), 2);

    // A statement that fails leaves each as it was (items, text, choice) and says so.
    const QString falla = QStringLiteral("Select CMD_Contribuyente, CMD_ID from NoEsta");
    // The current row is set before the failing call, so the check below can see it was kept.
    lista.setCurrentRow(1);
    EXPECT_EQ(ad.LlenarLista(&lista, falla, QStringLiteral("CMD_ID")), -1);
    EXPECT_TRUE(ad.HuboError());
    ASSERT_EQ(lista.count(), 2);
    EXPECT_EQ(lista.currentRow(), 1);
    EXPECT_EQ(lista.item(0)->text(), QStringLiteral("PEREZ /"));
    EXPECT_EQ(ad.LlenarCombo(&combo, falla), -1);
    EXPECT_EQ(combo.count(), 2);
    busca.setEditable(true);
    busca.setCurrentIndex(1);
    busca.setEditText(QStringLiteral("GO"));
    barra.setValue(1);
    // On failure the combo keeps its items, current index and edited text, and the bar keeps its
    // value.
    EXPECT_FALSE(ad.LlenarComboClave(falla, &busca, QStringLiteral("CMD_Contribuyente;,;CMD_ID"),
                                     QStringLiteral("CMD_ID"), &barra));
    EXPECT_TRUE(ad.HuboError());
    ASSERT_EQ(busca.count(), 2);
    EXPECT_EQ(busca.currentIndex(), 1);
    EXPECT_EQ(busca.currentText(), QStringLiteral("GO"));
    EXPECT_EQ(barra.value(), 1);
    // An empty result is no failure: the list is emptied.
    EXPECT_EQ(ad.LlenarLista(&lista, QStringLiteral("Select CMD_Contribuyente, CMD_ID from CMD Where CMD_ID < 0"),
                             QStringLiteral("CMD_ID")),
              0);
    EXPECT_EQ(lista.count(), 0);
    EXPECT_TRUE(ad.LlenarComboClave(QStringLiteral("Select CMD_Contribuyente, CMD_ID from CMD Where CMD_ID < 0"),
                                    &busca, QStringLiteral("CMD_Contribuyente"), QStringLiteral("CMD_ID"), &barra));
    EXPECT_EQ(busca.count(), 0);
}

} // namespace

// The same text MotivoBase gives for SQLITE_READONLY_DBMOVED. Both tests below expect it.
const QString kFalta = QStringLiteral("Falta el archivo de datos: se borró o se movió mientras el programa lo usaba");

// A data file removed, or moved to another name, while the program has it open:
// a save is refused and its cause says the file is missing, not that it is
// read-only; the moved file holds nothing of the refused save.
TEST_F(Datos, ADataFileRemovedOrMovedWhileOpenIsToldAsMissing)
{
    const QString& falta = kFalta;
    ASSERT_EQ(ad.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('Antes')"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    const QString movido = dir.filePath(QStringLiteral("Movido.mdb"));
    // The file is renamed while `ad` still has it open.
    ASSERT_TRUE(QFile::rename(archivo, movido));
    EXPECT_NE(ad.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('Nuevo')"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    // The cause is the missing file, not a read-only one.
    EXPECT_EQ(ad.UltimoError(), falta);
    {
        AccesoDatos otra;
        // A second connection opens the renamed file and finds only the row from before, so the
        // refused insert wrote nothing there.
        abrir(otra, QString::fromLatin1(kClave), movido);
        Recordset rs;
        ASSERT_EQ(otra.AbrirConsulta(QStringLiteral("SELECT CMD_Contribuyente FROM CMD"), rs), 1);
        EXPECT_EQ(rs.RecordCount(), 1);
    }

    // Put back, it works again; removed, the same cause.
    ASSERT_TRUE(QFile::rename(movido, archivo));
    // With the file back under its name, the same connection writes again.
    EXPECT_EQ(ad.Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumRef = '1'"), QStringLiteral("OK")), QStringLiteral("OK"));
    ASSERT_TRUE(QFile::remove(archivo));
    EXPECT_NE(ad.Ejecutar(QStringLiteral("DELETE FROM CMD"), QStringLiteral("OK")), QStringLiteral("OK"));
    EXPECT_EQ(ad.UltimoError(), falta);
}

// Removed in the middle of a save, the write that then fails is an
// input/output error for the database: the file is looked at, and the cause
// says it is missing.
TEST_F(Datos, AnInputOutputErrorOnARemovedFileIsToldAsMissing)
{
    DiscoConFallas disco; // the file layer of connections opened from here on
    AccesoDatos otra;
    abrir(otra, QString::fromLatin1(kClave));
    // The transaction keeps the insert pending, so the file is next written at the commit, after
    // the file is removed.
    ASSERT_EQ(otra.Ejecutar(QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("OK")), QStringLiteral("OK"));
    ASSERT_EQ(otra.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('Nuevo')"), QStringLiteral("OK")),
              QStringLiteral("OK"));
    ASSERT_TRUE(QFile::remove(archivo));
    // From here the file layer answers with an input/output error.
    disco.FallarDespuesDe(0, DiscoConFallas::Falla::ErrorES);
    EXPECT_NE(otra.Ejecutar(QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("OK")), QStringLiteral("OK"));
    // Masking with 0xff drops the extended subcode, which leaves SQLITE_IOERR.
    EXPECT_EQ(sqlite3_extended_errcode(otra.Manejador()) & 0xff, SQLITE_IOERR);
    // The I/O error leads the component to look at the file, and because the file is gone the
    // cause is the missing-file text.
    EXPECT_EQ(otra.UltimoError(), kFalta);
    // Disarmed so the connection can close without injected errors.
    disco.Desarmar();
}
