// The value rules under the program's own regional profile.
#include "platform/Entorno.h"
#include "platform/Regional.h"
#include "platform/VB.h"

#include <gtest/gtest.h>

namespace {
// Each test runs under the own profile, held by the Alcance member for the fixture's whole life,
// with today fixed at 1 June 2024, so a date read without a year lands in 2024. TearDown sets an
// empty QDate back so that the fixed day ends with the test.
class VBTest : public ::testing::Test {
protected:
    Regional::Alcance perfil{Regional::Perfil::Propio()};
    void SetUp() override { Entorno::FijarHoy(QDate(2024, 6, 1)); }
    void TearDown() override { Entorno::FijarHoy(QDate()); }
};
}

// IsNumeric and CDbl's ok must agree on each case, and a refused text converts to 0. A trailing
// sign ("5-") and parentheses ("(5)") make negatives, "$ 12" allows the currency sign and "&H1F"
// is hex 31. ".5" is refused because '.' is the profile's thousands symbol, and "1,2,3" has two
// decimal marks.
TEST_F(VBTest, IsNumericYCDbl)
{
    struct Caso {
        const char* texto;
        bool numerico;
        double valor;
    };
    const Caso casos[] = {
        {"12", true, 12},   {"1.234,56", true, 1234.56}, {"-0,5", true, -0.5}, {" 12 ", true, 12},
        {"5-", true, -5},   {"(5)", true, -5},           {"$ 12", true, 12},   {"1e3", true, 1000},
        {"&H1F", true, 31}, {",5", true, 0.5},           {"+7", true, 7},      {"", false, 0},
        {"  ", false, 0},   {"abc", false, 0},           {"1,2,3", false, 0},  {"12a", false, 0},
        {"-", false, 0},    {"1..2", false, 0},          {"--1", false, 0},    {"1 2", false, 0},
        {".5", false, 0},
    };
    for (const Caso& c : casos) {
        bool ok = false;
        const double v = VB::CDbl(QString::fromUtf8(c.texto), &ok);
        EXPECT_EQ(VB::IsNumeric(QString::fromUtf8(c.texto)), c.numerico) << c.texto;
        EXPECT_EQ(ok, c.numerico) << c.texto;
        EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
    }
}

// Val reads the longest leading number and skips spaces inside it, so " 1 2 3" gives 123 and
// "12abc" gives 12. It takes the point as decimal mark, not the profile's comma, so "1,5" stops at
// 1 while ".5" is 0.5. "&O17" is octal 15, "1e" drops the bare exponent, and "3/4/2003" stops at
// the slash.
TEST_F(VBTest, ValClasico)
{
    struct Caso {
        const char* texto;
        double valor;
    };
    const Caso casos[] = {
        {"12abc", 12}, {" 1 2 3", 123}, {"-1.5e2", -150}, {"&H1F", 31}, {"&O17", 15}, {"abc", 0},      {"1,5", 1},
        {".5", 0.5},   {"  -  3", -3},  {"", 0},          {"1e", 1},    {"007", 7},   {"3/4/2003", 3},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(VB::Val(QString::fromUtf8(c.texto)), c.valor) << c.texto;
}

TEST_F(VBTest, FormatNumeros)
{
    struct Caso {
        QVariant valor;
        const char* formato;
        const char* esperado;
    };
    const Caso casos[] = {
        {1234.5, "#,##0.00", "1.234,50"},
        {-1234.5, "#,##0.00", "-1.234,50"},
        {0.5, "#,##0.00", "0,50"},
        {0, "#,##0.00", "0,00"},
        {1234567, "#,##0", "1.234.567"},
        {2.675, "0.00", "2,68"}, // halves away from zero, on the decimal digits
        {-0.001, "0.00", "0,00"},
        {3, "00", "03"},
        {QStringLiteral("3"), "00", "03"},
        {123, "00", "123"},
        {2003, "0000", "2003"},
        {7, "000000000", "000000007"},
        {1234567890.0, "000000000", "1234567890"},
        {5, "#.##", "5,"},
        {0.25, "0%", "25%"},
        {-5, "0;(0)", "(5)"},
        {1234.5, "Standard", "1.234,50"},
        {1234.5, "Fixed", "1234,50"},
        {QStringLiteral("1.234,5"), "#,##0.00", "1.234,50"},
        {QStringLiteral("abc"), "00", "abc"},
        {1234.5, "", "1234,5"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VB::Format(c.valor, QString::fromUtf8(c.formato)), QString::fromUtf8(c.esperado))
            << c.formato << " " << c.valor.toString().toStdString();
}

// "mm" is the month in a date picture but minutes after "hh:"; "mmm", "mmmm" and "dddd" give
// Spanish names. A text date is read first, so "05/10/1999" with "yyyy" gives 1999.
TEST_F(VBTest, FormatFechas)
{
    const QDate d(2003, 3, 5);
    EXPECT_EQ(VB::Format(d, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2003"));
    EXPECT_EQ(VB::Format(d, QStringLiteral("mm/dd/yyyy")), QStringLiteral("03/05/2003"));
    EXPECT_EQ(VB::Format(d, QStringLiteral("mmmm")), QStringLiteral("marzo"));
    EXPECT_EQ(VB::Format(d, QStringLiteral("mmm")), QStringLiteral("mar"));
    EXPECT_EQ(VB::Format(d, QStringLiteral("yyyy")), QStringLiteral("2003"));
    EXPECT_EQ(VB::Format(d, QStringLiteral("yymmdd")), QStringLiteral("030305"));
    EXPECT_EQ(VB::Format(d, QStringLiteral("dddd d")), QStringLiteral("miércoles 5"));
    EXPECT_EQ(VB::Format(d, QStringLiteral("Short Date")), QStringLiteral("05/03/2003"));
    EXPECT_EQ(VB::Format(QDateTime(d, QTime(14, 7, 9)), QStringLiteral("hh:mm:ss")), QStringLiteral("14:07:09"));
    EXPECT_EQ(VB::Format(QStringLiteral("05/10/1999"), QStringLiteral("yyyy")), QStringLiteral("1999"));
    // The date separator of the picture is the profile's.
    Regional::Perfil p;
    p.separadorFecha = QStringLiteral("-");
    Regional::Alcance otro(p);
    EXPECT_EQ(VB::Format(d, QStringLiteral("dd/mm/yyyy")), QStringLiteral("05-03-2003"));
}

// Two-digit years 00 to 29 go to the 2000s and 30 to 99 to the 1900s (29 gives 2029, 30 gives
// 1930). '-', '.' and ISO order are also read, and a first field over 12 paired with a second over
// 12 falls back to month first. A missing year takes the fixed 2024 and a missing day takes 1. A
// time part is ignored but must be valid, so 25:00 fails. Impossible days, extra fields and
// undivided digits give an invalid QDate, and IsDate must match its validity.
TEST_F(VBTest, CDateLeeSegunElPerfilYLaVentanaDeAnios)
{
    struct Caso {
        const char* texto;
        QDate fecha;
    };
    const Caso casos[] = {
        {"05/10/1999", QDate(1999, 10, 5)},
        {"5/10/99", QDate(1999, 10, 5)},
        {"5/10/30", QDate(1930, 10, 5)},
        {"5/10/29", QDate(2029, 10, 5)},
        {"5/10/00", QDate(2000, 10, 5)},
        {"5-10-1999", QDate(1999, 10, 5)},
        {"5.10.1999", QDate(1999, 10, 5)},
        {"1999-10-05", QDate(1999, 10, 5)},
        {"12/25/2000", QDate(2000, 12, 25)}, // no month 25: read the other way round
        {"5 de octubre de 1999", QDate(1999, 10, 5)},
        {"5-oct-99", QDate(1999, 10, 5)},
        {"05/10/1999 10:30", QDate(1999, 10, 5)},
        {"5/10", QDate(2024, 10, 5)},
        {"10/1999", QDate(1999, 10, 1)},
        {"29/02/2000", QDate(2000, 2, 29)},
        {"29/02/2001", QDate()},
        {"31/04/2003", QDate()},
        {"13/25/2000", QDate()},
        {"abc", QDate()},
        {"", QDate()},
        {"5/10/1999/3", QDate()},
        {"05101999", QDate()},
        {"5/10/1999 25:00", QDate()},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(VB::CDate(QString::fromUtf8(c.texto)), c.fecha) << c.texto;
        EXPECT_EQ(VB::IsDate(QString::fromUtf8(c.texto)), c.fecha.isValid()) << c.texto;
    }
}

// Doubles print with the profile's comma and up to 15 significant digits, so 0.1 + 0.2 shows "0,3"
// and 1/3 shows fifteen threes; 1e15 switches to exponent form. A null QVariant gives an empty
// string, and a date-time adds the time with seconds.
TEST_F(VBTest, CStr)
{
    EXPECT_EQ(VB::CStr(QDate(1999, 10, 5)), QStringLiteral("05/10/1999"));
    EXPECT_EQ(VB::CStr(1234.5), QStringLiteral("1234,5"));
    EXPECT_EQ(VB::CStr(0.1 + 0.2), QStringLiteral("0,3"));
    EXPECT_EQ(VB::CStr(-2.0), QStringLiteral("-2"));
    EXPECT_EQ(VB::CStr(1.0 / 3.0), QStringLiteral("0,333333333333333"));
    EXPECT_EQ(VB::CStr(1e15), QStringLiteral("1E+15"));
    EXPECT_EQ(VB::CStr(QVariant(42)), QStringLiteral("42"));
    EXPECT_EQ(VB::CStr(QVariant()), QString());
    EXPECT_EQ(VB::CStr(QVariant(QDateTime(QDate(1999, 10, 5), QTime(8, 5, 0)))), QStringLiteral("05/10/1999 08:05:00"));
}

// '?' matches one character, '#' one digit, '*' any run, and "[...]" a set with '!' to negate it.
// An unclosed bracket or a range with reversed ends never matches, and "[*]" makes the star
// literal. With sinMayus the comparison ignores case, including ñ against Ñ; an empty pattern
// matches only empty text.
TEST_F(VBTest, Like)
{
    struct Caso {
        const char* texto;
        const char* patron;
        bool sinMayus;
        bool resultado;
    };
    const Caso casos[] = {
        {"BUENOS AIRES", "BUE*", false, true},
        {"abc", "a?c", false, true},
        {"a1c", "a#c", false, true},
        {"abc", "a#c", false, false},
        {"abc", "a[a-c]c", false, true},
        {"abc", "a[!b]c", false, false},
        {"adc", "a[!b]c", false, true},
        {"abc", "a[bc", false, false}, // unreadable pattern: no match
        {"abc", "a[c-a]c", false, false},
        {"ABC", "abc", false, false},
        {"ABC", "abc", true, true},
        {"ñandú", "Ñ*", true, true},
        {"", "*", false, true},
        {"x", "", false, false},
        {"", "", false, true},
        {"a*b", "a[*]b", false, true},
        {"SAN JUAN", "*JUAN", false, true},
        {"SAN JUAN", "*JUA", false, false},
        {"aXbXc", "*X*X*", false, true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VB::Like(QString::fromUtf8(c.texto), QString::fromUtf8(c.patron), c.sinMayus), c.resultado)
            << c.texto << " Like " << c.patron;
}

// Accented letters change case one for one; "straße" keeps 6 characters, so ß is not widened to
// "SS" as full Unicode uppercasing would do.
TEST_F(VBTest, MayusculasDeTodaLetra)
{
    EXPECT_EQ(VB::UCase(QStringLiteral("ñandú çàü")), QStringLiteral("ÑANDÚ ÇÀÜ"));
    EXPECT_EQ(VB::LCase(QStringLiteral("ÑANDÚ ÉÓ")), QStringLiteral("ñandú éó"));
    EXPECT_EQ(VB::UCase(QStringLiteral("straße")).size(), 6); // one character for one
}

TEST_F(VBTest, SerialesYAritmeticaDeFechas)
{
    // Serials count days from 30 December 1899, so 1 January 1900 is 2 and 1 January 2000 is
    // 36526, and FechaDeSerial turns 36526 back into that date.
    EXPECT_EQ(VB::SerialFecha(QDate(1899, 12, 30)), 0);
    EXPECT_EQ(VB::SerialFecha(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(VB::SerialFecha(QDate(2000, 1, 1)), 36526);
    EXPECT_EQ(VB::FechaDeSerial(36526), QDate(2000, 1, 1));
    EXPECT_EQ(VB::Weekday(QDate(2003, 3, 5)), 4); // Wednesday; Sunday is 1
    EXPECT_EQ(VB::Weekday(QDate(2003, 3, 9)), 1);
    // Adding a month clamps to the last day: 31 January plus one month is 28 February 2003.
    // DateDiff counts boundaries crossed, so 31 January to 1 February is one month as well as one
    // day.
    EXPECT_EQ(VB::DateAdd(QStringLiteral("m"), 1, QDate(2003, 1, 31)), QDate(2003, 2, 28));
    EXPECT_EQ(VB::DateAdd(QStringLiteral("d"), 2, QDate(2003, 2, 28)), QDate(2003, 3, 2));
    EXPECT_EQ(VB::DateDiff(QStringLiteral("m"), QDate(2003, 1, 31), QDate(2003, 2, 1)), 1);
    EXPECT_EQ(VB::DateDiff(QStringLiteral("d"), QDate(2003, 1, 31), QDate(2003, 2, 1)), 1);
    // AnioCompleto applies the same 29/30 window CDate uses on a two-digit year, while the call
    // with 4 leaves 5 as it is.
    EXPECT_EQ(VB::AnioCompleto(29, 2), 2029);
    EXPECT_EQ(VB::AnioCompleto(30, 2), 1930);
    EXPECT_EQ(VB::AnioCompleto(5, 4), 5);
    // CLng rounds halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(VB::CLng(2.5), 2);
    EXPECT_EQ(VB::CLng(3.5), 4);
}
