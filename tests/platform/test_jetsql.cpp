// The Jet dialect against an in-memory database carrying the registered functions.
#include "platform/FechaJet.h"
#include "platform/JetSql.h"

#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class JetSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        ASSERT_EQ(RegistrarFuncionesJet(db), SQLITE_OK);
        esquema.columnasTexto = {QStringLiteral("s")};
        esquema.columnasFecha = {QStringLiteral("f")};
        exec("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, x INTEGER, s TEXT(30) COLLATE NOCASE, f DATETIME)");
        for (const char* v : {"'Nube'", "'ñandú'", "'Oso'", "'nada'", "'Álamo'", "'abeja'"})
            exec(QStringLiteral("INSERT INTO t (x, s, f) VALUES (%1, %2, 37726)")
                     .arg(counter++)
                     .arg(QString::fromUtf8(v)));
    }
    void TearDown() override { sqlite3_close(db); }

    void exec(const QString& sql)
    {
        ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sql.toStdString();
    }

    // Runs a Jet query and gives its rows, each column as text ("<null>" for NULL).
    QStringList filas(const QString& jet)
    {
        // Translation comes first. EXPECT is used instead of ASSERT because this helper returns a
        // value. If prepare fails, st stays null, the `st &&` guard gives an empty list, and
        // finalizing a null statement does nothing.
        const TraduccionJet t = TraducirJet(jet, esquema);
        EXPECT_TRUE(t.Ok()) << t.error.toStdString();
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, t.sql.toUtf8().constData(), -1, &st, nullptr), SQLITE_OK)
            << t.sql.toStdString() << " : " << sqlite3_errmsg(db);
        QStringList r;
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            QStringList c;
            for (int k = 0; k < sqlite3_column_count(st); ++k)
                c << (sqlite3_column_type(st, k) == SQLITE_NULL
                          ? QStringLiteral("<null>")
                          : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, k))));
            // Columns of one row are joined with '|', so a row with x 3 and count 6 reads "3|6".
            r << c.join(QLatin1Char('|'));
        }
        sqlite3_finalize(st);
        return r;
    }
    QString valor(const QString& expr)
    {
        const auto r = filas(QStringLiteral("SELECT ") + expr);
        // If the query gives no row, value(0) returns an empty string.
        return r.value(0);
    }

    sqlite3* db = nullptr;
    EsquemaJet esquema;
    // Starts at 1 so the six rows get x = 1..6 in insertion order: Nube 1, ñandú 2, Oso 3, nada 4,
    // Álamo 5, abeja 6.
    int counter = 1;
};

// The cases pin down several Jet rules. + binds tighter than &, so "'n' & 5 + 3" gives n8. &
// treats Null as empty while + passes Null through. True is -1. Int rounds down. Text in #...#
// reads month first, while a quoted text reads day first. Noon adds half a day, giving 37726.5.
TEST_F(JetSql, ExpressionsGiveJetResults)
{
    const struct {
        const char* jet;
        const char* esperado;
    } casos[] = {
        {"UCase('ñandú')", "ÑANDÚ"},
        {"LCase('ÁRBOL Ñ')", "árbol ñ"},
        {"'ab' & 'cd'", "abcd"},
        {"'a' & Null & 'b'", "ab"},
        {"Null + 'x'", "<null>"},
        {"'n' & 5 + 3", "n8"},
        {"'x' + 'y' & 2 * 3", "xy6"},
        {"IIF(IsNull(Null), 2, 3)", "2"},
        {"IIF(ISNULL(7), 2, 7)", "7"},
        {"IsNull(Null)", "-1"},
        {"IsNull(5) <> 0", "0"},
        {"True", "-1"},
        {"False", "0"},
        {"Format(4, '00')", "04"},
        {"Format(#4/15/2003#, 'dd/mm/yyyy')", "15/04/2003"},
        {"Format(1234.5, '#,##0.00')", "1.234,50"},
        {"Format(Month(#4/15/2003#), '00') & '/' & Year(#4/15/2003#)", "04/2003"},
        {"Year(#4/15/2003#)", "2003"},
        {"Month(#04/05/2003#)", "4"},
        {"Day(#4/5/2003#)", "5"},
        {"Year('15/04/2003')", "2003"},
        {"Val('12abc')", "12"},
        {"Val(' 1 2.5x')", "12.5"},
        {"Val('abc')", "0"},
        {"Mid('Com1:Venta al por menor', 6, 100)", "Venta al por menor"},
        {"Mid('abcdef', 2)", "bcdef"},
        {"DateValue('15/04/2003')", "37726"},
        {"DateValue(37726.75)", "37726"},
        {"#4/15/2003#", "37726"},
        {"#04/15/2003#", "37726"},
        {"#4/15/2003 12:00:00#", "37726.5"},
        {"IsDate('15/04/2003')", "-1"},
        {"IsDate('abc')", "0"},
        {"IsDate(37726)", "-1"},
        {"Int(-2.5)", "-3"},
        {"'ÑANDÚ' LIKE '%ñand%'", "-1"},
        {"'Canción' Like 'CANCION'", "-1"},
        {"'Nandu' LIKE 'ñandu'", "0"},
        {"'a_c' like 'A_C'", "-1"},
        {"iif(isnull(Null), '', 'x') + '@' & iif(isnull('c'), '', 'c') + '@' + 'd'", "@c@d"},
        {"'#1/1/2000# & True + x -- no'", "#1/1/2000# & True + x -- no"},
        {"\"doble\"", "doble"},
        {"5 Mod 3", "2"},
    };
    // Each expression runs as its own SELECT, and a failure reports the Jet text.
    for (const auto& c : casos) EXPECT_EQ(valor(QString::fromUtf8(c.jet)), QString::fromUtf8(c.esperado)) << c.jet;
}

TEST_F(JetSql, TopBecomesLimitOfItsOwnSelect)
{
    // The six x values sorted descending are cut to the first two.
    EXPECT_EQ(filas(QStringLiteral("Select Top 2 x From t Order by x Desc")), QStringList({"6", "5"}));
    // TOP 1 limits only the subquery, so it gives the smallest x above 2, which is 3. The outer
    // count(*) still sees all six rows.
    EXPECT_EQ(filas(QStringLiteral(
                  "SELECT (Select TOP 1 A.x FROM t as A Where A.x > 2 Order by A.x) as Primero, count(*) FROM t")),
              QStringList({"3|6"}));
}

TEST_F(JetSql, TextsSortAndCompareAsJetDoes)
{
    // Álamo sorts next to abeja because the accent is ignored. ñandú sorts after every n word, so
    // ñ counts as its own letter.
    EXPECT_EQ(filas(QStringLiteral("Select s From t Order by s")),
              QStringList({"abeja", "Álamo", "nada", "Nube", "ñandú", "Oso"}));
    // The connection's own NOCASE replaced the built-in one: accents are ignored too.
    EXPECT_EQ(filas(QStringLiteral("Select x From t Where s = 'ALAMO'")), QStringList({"5"}));
    EXPECT_EQ(filas(QStringLiteral("Select x From t Where s = 'ÑANDÚ'")), QStringList({"2"}));
    // NANDU finds nothing because ñ is not an accented n.
    EXPECT_TRUE(filas(QStringLiteral("Select x From t Where s = 'NANDU'")).isEmpty());
    // Every n word sorts before every ñ word, and every ñ word sorts before every o word.
    EXPECT_LT(CompararTextoJet(QStringLiteral("nz"), QStringLiteral("ña")), 0);
    EXPECT_LT(CompararTextoJet(QStringLiteral("ñz"), QStringLiteral("oa")), 0);
}

// A pattern is read once per statement: the same pattern over every row, a
// pattern taken from each row in turn, and "%" alone must all answer as a
// pattern read afresh would.
TEST_F(JetSql, LikeOverRowsWithOneOrManyPatterns)
{
    // Nube and Oso have no a; the other four are listed in Jet order.
    EXPECT_EQ(filas(QStringLiteral("Select s From t Where s like '%a%' Order by s")),
              QStringList({"abeja", "Álamo", "nada", "ñandú"}));
    EXPECT_EQ(filas(QStringLiteral("Select count(*) From t Where s like '%%'")), QStringList({"6"}));
    // A numeric column matched against '%' matches too, and OR counts each row once.
    EXPECT_EQ(filas(QStringLiteral("Select count(*) From t Where s like '%' or x like '%'")), QStringList({"6"}));
    // The pattern changes with each row of B. Each name matches only itself, giving 6 of the 36
    // pairs.
    EXPECT_EQ(filas(QStringLiteral("Select count(*) From t as A, t as B Where A.s like B.s")), QStringList({"6"}));
    // The initials N, ñ, O, n, Á, a match 2, 1, 1, 2, 2, 2 names, for a total of 10. Á and a each
    // take Álamo and abeja, but ñ takes only ñandú.
    EXPECT_EQ(filas(QStringLiteral("Select count(*) From t as A, t as B Where A.s like Mid(B.s, 1, 1) & '%'")),
              QStringList({"10"}));
    // With escape '!', the sequence '!%' is a literal percent, and no name starts with "n%".
    EXPECT_EQ(filas(QStringLiteral("Select count(*) From t Where s like 'n!%%' escape '!'")), QStringList({"0"}));
    // A Null on the left of LIKE is never true.
    EXPECT_EQ(filas(QStringLiteral("Select count(*) From t Where Null like s")), QStringList({"0"}));
}

TEST_F(JetSql, TextPlusJoinsWhenAColumnIsText)
{
    // The schema marks s as text, so + joins strings. The x + x case shows integers still add, 3 +
    // 3 = 6.
    EXPECT_EQ(filas(QStringLiteral("Select s + '-' + s From t Where x = 1")), QStringList({"Nube-Nube"}));
    EXPECT_EQ(filas(QStringLiteral("Select x + x From t Where x = 3")), QStringList({"6"}));
}

TEST_F(JetSql, QuotedDateTextComparedWithADateColumnIsADayNumber)
{
    // Comparing with the date column f turns the quoted text into 37726, so all six rows match,
    // inside the Between bounds as well.
    EXPECT_EQ(filas(QStringLiteral("Select count(*) From t Where f = '15/04/2003'")), QStringList({"6"}));
    EXPECT_EQ(filas(QStringLiteral("Select count(*) From t Where t.f Between '14/04/2003' And '16/04/2003'")),
              QStringList({"6"}));
    // Inserted into a date column it is stored as the day number; into a text column as written.
    const TraduccionJet ins =
        TraducirJet(QStringLiteral("INSERT INTO t (x, s, f) VALUES (9, '15/04/2003', '15/04/2003')"), esquema);
    ASSERT_TRUE(ins.Ok());
    exec(ins.sql);
    // The text column s keeps the string as written, while f stores the integer day number.
    EXPECT_EQ(filas(QStringLiteral("Select s, typeof(f), f From t Where x = 9")),
              QStringList({"15/04/2003|integer|37726"}));
    // A text that only looks like a date stays a text elsewhere.
    EXPECT_EQ(valor(QStringLiteral("'15/04/2003'")), QStringLiteral("15/04/2003"));
}

TEST(JetSqlRefused, SecondStatementsCommentsAndBrokenTextsAreRefused)
{
    const EsquemaJet e;
    for (const char* sql : {"Select 1; Drop table t", "Delete from t -- where x = 1", "Select 1 /* x */",
                            "Select 'abierto", "Select #13/45/2003#", "Select (1 + #1/1/2003#"}) {
        EXPECT_FALSE(TraducirJet(QString::fromUtf8(sql), e).Ok()) << sql;
    }
    // Trailing empty statements after the first are accepted.
    EXPECT_TRUE(TraducirJet(QStringLiteral("Select 1 ;  ; "), e).Ok());
    // The doubled quote keeps the semicolon and -- inside the string literal, so they are only
    // text.
    EXPECT_TRUE(TraducirJet(QStringLiteral("Select 'x''; DROP TABLE CMD; --' "), e).Ok());
}

TEST(FechaJet, DayNumbersRoundTrip)
{
    EXPECT_DOUBLE_EQ(FechaJet::Numero(QDate(2003, 4, 15)), 37726);
    EXPECT_EQ(FechaJet::Fecha(37726), QDate(2003, 4, 15));
    EXPECT_EQ(*FechaJet::DeTextoRegional(QStringLiteral("15/04/2003")), 37726);
    // DeTextoRegional reads day first, so "1/4/2003" is 1 April. DeLiteralJet reads month first,
    // so "4/1/2003" is that same day.
    EXPECT_EQ(*FechaJet::DeTextoRegional(QStringLiteral("1/4/2003")), FechaJet::Numero(QDate(2003, 4, 1)));
    EXPECT_EQ(*FechaJet::DeLiteralJet(QStringLiteral("4/1/2003")), FechaJet::Numero(QDate(2003, 4, 1)));
    // An impossible calendar day gives no value rather than rolling over into March.
    EXPECT_FALSE(FechaJet::DeTextoRegional(QStringLiteral("31/02/2003")).has_value());
    // A fraction of .5 comes back as the time 12:00:00.
    EXPECT_EQ(FechaJet::TextoRegional(37726.5), QStringLiteral("15/04/2003 12:00:00"));
}

// The regional form is tried first: point for grouping in threes, comma for decimals. So
// "1.234.567" is 1234567. "3.5" and "12.34" are not valid grouping, so they are read as written.
TEST(NumeroTextoJet, RegionalFormFirstThenAsWritten)
{
    const struct {
        const char* texto;
        std::optional<double> numero;
    } casos[] = {
        {"1.234,50", 1234.5},    {" -1234,5 ", -1234.5},  {"3.5", 3.5},
        {"1.234.567", 1234567},  {"12.34", 12.34},        {"7,", 7},
        {"", std::nullopt},      {"1 234", std::nullopt}, {"abc", std::nullopt},
        {"1,2,3", std::nullopt},
    };
    for (const auto& c : casos) EXPECT_EQ(NumeroTextoJet(QString::fromUtf8(c.texto)), c.numero) << c.texto;
    // The SQL function reads its text argument the same way.
    sqlite3* db = nullptr;
    // This test has its own database because it does not use the JetSql fixture.
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    ASSERT_EQ(RegistrarFuncionesJet(db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT jet_cdbl('1.234,50')", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // jet_cdbl reads the grouped regional text the same way NumeroTextoJet does.
    EXPECT_DOUBLE_EQ(sqlite3_column_double(st, 0), 1234.5);
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace
