// Amounts and dates read from outside files: only the plain forms a user can
// type, within the box's room and the program's years; anything else refused
// with its reason rather than read as some other value.
#include "platform/LecturaValores.h"
#include "platform/VB.h"

#include <gtest/gtest.h>

using namespace LecturaValores;

namespace {

TEST(LecturaValores, HostileAmountsAreRefusedAndPlainOnesReadExactly)
{
    struct Caso {
        const char* texto;
        bool ok;
        double valor;
    };
    ReglaImporte monto; // two decimals, twelve whole digits, a leading minus
    monto.negativo = true;
    const Caso casos[] = {
        {"150,50", true, 150.5},
        {"2.345,60", true, 2345.6},
        {"12.345.678,90", true, 12345678.9}, // ten million and more
        {"999999999999,99", true, 999999999999.99},
        {"-10,5", true, -10.5},
        {" 37 ", true, 37},
        {"0,00", true, 0},
        {"007", true, 7},
        {"2e3", false, 0},
        {"2E+3", false, 0},
        {"1.5e400", false, 0},
        {"&H20", false, 0},
        {"0x20", false, 0},
        {"(50)", false, 0},
        {"+50", false, 0},
        {"50-", false, 0},
        {"--5", false, 0},
        {"1.5", false, 0}, // a point is grouping here: "1.5" is no grouped number
        {"1.2345,00", false, 0},
        {"12.34,00", false, 0},
        {".500", false, 0},
        {"1,", true, 1}, // as the regional conversion reads them
        {",5", true, 0.5},
        {"1,2,3", false, 0},
        {"1 000", false, 0},
        {"$100", false, 0},
        {"100,505", false, 0}, // three decimals: the box takes two
        {"1000000000000", false, 0}, // thirteen whole digits
        {"99999999999999999999999999999999", false, 0},
        {"inf", false, 0},
        {"NaN", false, 0},
        {"", false, 0},
        {"\xd9\xa3", false, 0}, // an Arabic-Indic digit
    };
    for (const Caso& c : casos) {
        const Importe i = LeerImporte(QString::fromUtf8(c.texto), monto);
        EXPECT_EQ(i.ok, c.ok) << c.texto << " " << i.motivo.toStdString();
        if (c.ok)
            EXPECT_DOUBLE_EQ(i.valor, c.valor) << c.texto;
        else
            EXPECT_FALSE(i.motivo.isEmpty()) << c.texto;
    }
    // Where the register takes no minus, a negative is refused with its reason.
    const Importe negativo = LeerImporte(QStringLiteral("-5"), ReglaImporte{});
    EXPECT_FALSE(negativo.ok);
    EXPECT_TRUE(negativo.motivo.startsWith(QStringLiteral("importe negativo"))) << negativo.motivo.toStdString();
    // Any decimals, stored cut and not rounded.
    ReglaImporte tasa;
    tasa.decimales = -1;
    const Importe t = LeerImporte(QStringLiteral("2,62599"), tasa);
    ASSERT_TRUE(t.ok);
    EXPECT_DOUBLE_EQ(t.valor, 2.62599);
    EXPECT_DOUBLE_EQ(t.Cortado(4), 2.6259);
    EXPECT_DOUBLE_EQ(t.Cortado(2), 2.62);
    // Under another profile the symbols follow it.
    Regional::Perfil ingles;
    ingles.separadorDecimal = QStringLiteral(".");
    ingles.separadorMiles = QStringLiteral(",");
    const Importe e = LeerImporte(QStringLiteral("1,234.5"), monto, ingles);
    ASSERT_TRUE(e.ok);
    EXPECT_DOUBLE_EQ(e.valor, 1234.5);
    EXPECT_FALSE(LeerImporte(QStringLiteral("1.234,5"), monto, ingles).ok);
}

// A number field is valid where the regional settings accept it as a number:
// among the plain forms (digits, the decimal symbol, grouping, a leading
// minus) the reader accepts exactly what VB::CDbl accepts, with its value, and
// refuses what it refuses. The other forms the conversion also reads stay
// refused, so that no file value is taken as some other number.
TEST(LecturaValores, APlainAmountReadsExactlyWhereTheRegionalConversionReadsIt)
{
    Regional::Alcance perfil(Regional::Perfil{});
    ReglaImporte regla; // the agents' register: a minus, twelve whole digits, any decimals
    regla.negativo = true;
    regla.decimales = -1;
    const char* const llanos[] = {
        ",5", "5,", "-,5", "-5,", ",05", "0,5", "000,50", "-0", "0", "1.234,56", "1.234,", "12.345.678,90",
        "999.999.999.999,99", "- 5", "  7 ", "\xc2\xa0" "8", "0,1234567890123456789",
        // refused by both
        ",", "-", "-,", ",,", "5,,", "1,2,3", ".5", "5.", "1..234", "1 234", "1.234.", "--5", "-+5", "a5",
        "5a", "\xd9\xa3"};
    for (const char* f : llanos) {
        const QString texto = QString::fromUtf8(f);
        bool vb = false;
        const double valor = VB::CDbl(texto, &vb);
        const Importe i = LeerImporte(texto, regla);
        EXPECT_EQ(i.ok, vb) << f << " " << i.motivo.toStdString();
        if (i.ok && vb) {
            EXPECT_DOUBLE_EQ(i.valor, valor) << f;
        }
    }
    // Read by the conversion, refused here: an exponent, hexadecimal, brackets,
    // a plus or a trailing sign, the currency symbol, grouping not in threes.
    for (const char* f : {"2e3", "&H20", "(50)", "+50", "50-", "5,-", "$100", "1.5", "1.2345,00", "12.34,5"}) {
        const QString texto = QString::fromUtf8(f);
        EXPECT_TRUE(VB::IsNumeric(texto)) << f;
        EXPECT_FALSE(LeerImporte(texto, regla).ok) << f;
    }
    // The box's room stays the register's: thirteen whole digits are refused.
    EXPECT_FALSE(LeerImporte(QStringLiteral("1.000.000.000.000"), regla).ok);
    // What is stored is cut from the digits as written.
    EXPECT_DOUBLE_EQ(LeerImporte(QStringLiteral("-,125"), regla).Cortado(2), -0.12);
    EXPECT_DOUBLE_EQ(LeerImporte(QStringLiteral("5,"), regla).Cortado(2), 5);
}

TEST(LecturaValores, DatesOutsideTheProgramsYearsOrThePeriodAreRefused)
{
    struct Caso {
        const char* texto;
        QDate dia; // invalid: refused
    };
    const Caso casos[] = {
        {"01/03/2003", QDate(2003, 3, 1)},
        {"1/3/2003", QDate(2003, 3, 1)},
        {"5/6/04", QDate(2004, 6, 5)},
        {"01/01/1900", QDate(1900, 1, 1)},
        {"31/12/2099", QDate(2099, 12, 31)},
        {"31/12/1899", QDate()},
        {"01/01/2100", QDate()},
        {"01/01/0003", QDate()},
        {"01/01/9999", QDate()},
        {"31/02/2003", QDate()},
        {"00/01/2003", QDate()},
        {"01/13/2003", QDate()},
        {"2003/03/01", QDate()},
        {"01-03-2003", QDate()},
        {"01/03/2003 10:00", QDate()},
        {"1 de marzo de 2003", QDate()},
        {"37681", QDate()}, // a day number is no date a user types
        {"01/03", QDate()},
        {"+1/03/2003", QDate()},
        {"", QDate()},
    };
    for (const Caso& c : casos) {
        const Fecha f = LeerFecha(QString::fromUtf8(c.texto));
        EXPECT_EQ(f.ok, c.dia.isValid()) << c.texto << " " << f.motivo.toStdString();
        if (c.dia.isValid())
            EXPECT_EQ(f.dia, c.dia) << c.texto;
        else
            EXPECT_FALSE(f.motivo.isEmpty()) << c.texto;
    }
    const Fecha tarde = LeerFecha(QStringLiteral("16/12/2003"), QDate(2003, 12, 15));
    EXPECT_FALSE(tarde.ok);
    EXPECT_EQ(tarde.motivo, QStringLiteral("fecha posterior a 15/12/2003: 16/12/2003"));
    EXPECT_TRUE(LeerFecha(QStringLiteral("15/12/2003"), QDate(2003, 12, 15)).ok);
}

TEST(LecturaValores, ControlCharactersAreFound)
{
    EXPECT_EQ(PrimerControl(QStringLiteral("ABC\tDEF")), 0);
    EXPECT_EQ(PrimerControl(QStringLiteral("ÑANDÚ ´")), 0);
    EXPECT_EQ(PrimerControl(QString::fromUtf16(u"AB\u0000C", 4)), 3);
    EXPECT_EQ(PrimerControl(QStringLiteral("A\rB")), 2);
    EXPECT_EQ(PrimerControl(QString(QChar(0x81))), 1); // an undefined Windows-1252 byte
    EXPECT_EQ(PrimerControl(QString(QChar(0x7F))), 1);
}

} // namespace
