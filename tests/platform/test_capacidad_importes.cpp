// What the program holds exactly: amounts up to thirteen whole digits keep
// every cent; past them (or past a field's own capacity) a typed amount is
// refused, never read as the 64-bit limit or as its neighbouring double.
#include "platform/Dinero.h"
#include "platform/LecturaValores.h"
#include "platform/Regional.h"
#include "platform/VB.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

class Capacidad : public ::testing::Test {
protected:
    Regional::Alcance perfil{Regional::Perfil{}};
};

TEST_F(Capacidad, HundredthsAreExactUpToThirteenWholeDigitsAndNoneBeyond)
{
    struct Caso {
        double valor;
        std::optional<qint64> centesimos;
    };
    const Caso casos[] = {
        {12345678.9, 1234567890},
        {9999999999999.99, 999999999999999},
        {-9999999999999.99, -999999999999999},
        {9999999999999.997, std::nullopt}, // rounds up to fourteen whole digits
        {10000000000000.0, std::nullopt},
        {99999999999999999.0, std::nullopt}, // once capped at the 64-bit limit
        {1e300, std::nullopt},
        {-1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Dinero::Centesimos(c.valor), c.centesimos) << c.valor;
        EXPECT_EQ(Dinero::Cabe(c.valor), c.centesimos.has_value()) << c.valor;
    }
    EXPECT_TRUE(Dinero::Cabe(9999999999.99, 10));
    EXPECT_FALSE(Dinero::Cabe(9999999999.995, 10));
    EXPECT_FALSE(Dinero::Cabe(-10000000000.0, 10));
    // Rounding never caps: past the exact range an amount is its own 15 digits.
    EXPECT_EQ(Dinero::Redondear(99999999999999999.0), 1e17);
    EXPECT_EQ(Dinero::Redondear(-1e20), -1e20);
    EXPECT_EQ(Dinero::Redondear(9999999999999.994), 9999999999999.99);
}

TEST_F(Capacidad, ATypedAmountIsReadWithinItsFieldOrRefused)
{
    struct Caso {
        const char* texto;
        int enteros;
        std::optional<double> valor;
    };
    const Caso casos[] = {
        {"12.345.678,90", 10, 12345678.9}, // ten million and more
        {"9999999999,99", 10, 9999999999.99}, // at the field's capacity
        {"9.999.999.999,99", 10, 9999999999.99},
        {"9999999999,994", 10, 9999999999.994}, // rounds within it
        {"9999999999,995", 10, std::nullopt}, // rounds past it
        {"10000000000", 10, std::nullopt},
        {"99999999999999999", 10, std::nullopt},
        {"99999999999999999", 13, std::nullopt},
        {"9999999999999,99", 13, 9999999999999.99},
        {"9999999999999,999", 13, std::nullopt}, // sixteen digits: no longer its own rounding
        {"999,99", 3, 999.99},
        {"1000", 3, std::nullopt},
        {"-9999999,99", 7, -9999999.99},
        {"-10000000", 7, std::nullopt},
        {"1E+20", 13, std::nullopt},
        {"abc", 13, std::nullopt},
        {"", 13, std::nullopt},
    };
    for (const Caso& c : casos) {
        const QString t = QString::fromLatin1(c.texto);
        EXPECT_EQ(LecturaValores::ImporteTecleado(t, c.enteros), c.valor) << c.texto << " " << c.enteros;
        // Past its capacity is what a field names; a text that is no number is not.
        EXPECT_EQ(LecturaValores::ExcedeCapacidad(t, c.enteros), !c.valor && VB::IsNumeric(t))
            << c.texto << " " << c.enteros;
    }
}

} // namespace
