// What the program holds exactly: amounts up to thirteen whole digits keep
// every cent; past them (or past a field's own capacity) a typed amount is
// refused, never read as the 64-bit limit or as its neighbouring double.
#include "platform/Dinero.h"
#include "platform/LecturaValores.h"
#include "platform/Regional.h"
#include "platform/VB.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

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
    using LecturaValores::Tecleado;
    struct Caso {
        const char* texto;
        int enteros;
        Tecleado::Estado estado;
        const char* muestra; // what the field shows for it
    };
    const Caso casos[] = {
        {"12.345.678,90", 10, Tecleado::Bien, "12.345.678,90"}, // ten million and more
        {"9999999999,99", 10, Tecleado::Bien, "9.999.999.999,99"}, // at the field's capacity
        {"9999999999,994", 10, Tecleado::Bien, "9.999.999.999,99"}, // rounds within it
        {"9999999999,995", 10, Tecleado::Excede, ""}, // rounds past it
        {"10000000000", 10, Tecleado::Excede, ""},
        {"99999999999999999", 13, Tecleado::Excede, ""}, // never the 64-bit limit
        {"9999999999999,99", 13, Tecleado::Bien, "9.999.999.999.999,99"},
        {"9999999999999,999", 13, Tecleado::Excede, ""},
        {"99999999999999999", 20, Tecleado::Excede, ""}, // no field takes more than is held exactly
        // A calculator's quotient: more digits than a double holds, rounded on its own digits.
        {"1763668,285714285", 10, Tecleado::Bien, "1.763.668,29"},
        {"3,5555555555555555", 3, Tecleado::Bien, "3,56"},
        {"1234,5678901234567", 13, Tecleado::Bien, "1.234,57"},
        {"2,675", 13, Tecleado::Bien, "2,68"}, // the money rule, not the binary neighbour
        {"-2,675", 13, Tecleado::Bien, "-2,68"},
        {"-0,004", 13, Tecleado::Bien, "0,00"}, // no "-0,00"
        {"0000012,5", 3, Tecleado::Bien, "12,50"},
        {",5", 13, Tecleado::Bien, "0,50"},
        {"5,", 13, Tecleado::Bien, "5,00"},
        {"  1.234  ", 13, Tecleado::Bien, "1.234,00"},
        {"999,99", 3, Tecleado::Bien, "999,99"},
        {"1000", 3, Tecleado::Excede, ""},
        {"-10000000", 7, Tecleado::Excede, ""},
        {"1e5", 13, Tecleado::NoNumero, ""},
        {"1E+20", 13, Tecleado::NoNumero, ""},
        {"1,5e400", 13, Tecleado::NoNumero, ""},
        {"(5)", 13, Tecleado::NoNumero, ""},
        {"+5", 13, Tecleado::NoNumero, ""},
        {"5-", 13, Tecleado::NoNumero, ""},
        {"$5", 13, Tecleado::NoNumero, ""},
        {"&H20", 13, Tecleado::NoNumero, ""},
        {"1,2,3", 13, Tecleado::NoNumero, ""},
        {"1..2", 13, Tecleado::NoNumero, ""},
        // Grouped otherwise than in threes: which figure was meant cannot be told.
        {"1.2", 13, Tecleado::NoNumero, ""},
        {"12.34,5", 13, Tecleado::NoNumero, ""},
        {"1234.567", 13, Tecleado::NoNumero, ""},
        {"1.234.56", 13, Tecleado::NoNumero, ""},
        {"1.234.", 13, Tecleado::NoNumero, ""},
        {"1.234.567,5", 13, Tecleado::Bien, "1.234.567,50"},
        {"123.456", 13, Tecleado::Bien, "123.456,00"},
        {".5", 13, Tecleado::NoNumero, ""},
        {",", 13, Tecleado::NoNumero, ""},
        {"-", 13, Tecleado::NoNumero, ""},
        {"abc", 13, Tecleado::NoNumero, ""},
        {"", 13, Tecleado::NoNumero, ""},
    };
    for (const Caso& c : casos) {
        const Tecleado t = LecturaValores::LeerTecleado(QString::fromUtf8(c.texto), {c.enteros});
        EXPECT_EQ(t.estado, c.estado) << c.texto << " " << c.enteros;
        EXPECT_EQ(t.Texto(), QString::fromUtf8(c.muestra)) << c.texto;
        // The shown text is what the program's own picture writes for the value kept.
        if (t.Ok()) {
            EXPECT_EQ(VB::Format(t.Valor(), QStringLiteral("Standard")), t.Texto()) << c.texto;
        }
    }
    // A field without a sign takes none; whole numbers round to units.
    EXPECT_EQ(LecturaValores::LeerTecleado(u"-5", {13, 2, false}).estado, Tecleado::NoNumero);
    EXPECT_EQ(LecturaValores::LeerTecleado(u"12,5", {13, 0}).Texto(), QStringLiteral("13"));
    // Four hundred nines: past the field, not "no number" nor zero.
    EXPECT_EQ(LecturaValores::LeerTecleado(QString(400, QLatin1Char('9')), {10}).estado, Tecleado::Excede);
}

// The reader against exact decimal arithmetic on generated texts: the reference
// below parses by its own rules and rounds a string of digits by adding half a
// unit, never through a double.
namespace referencia {

struct Esperado {
    LecturaValores::Tecleado::Estado estado;
    std::string unidades; // magnitude in units of the last decimal, no leading zeros ("" = 0)
    bool negativo = false;
};

// Adds 5 to the last digit of a digit string and drops it: the half rounded up.
std::string RedondearMitad(std::string d)
{
    int k = int(d.size()) - 1;
    int llevar = 5;
    while (k >= 0 && llevar) {
        const int v = (d[size_t(k)] - '0') + llevar;
        d[size_t(k)] = char('0' + v % 10);
        llevar = v / 10;
        --k;
    }
    if (llevar) d.insert(d.begin(), char('0' + llevar));
    d.pop_back();
    const size_t z = d.find_first_not_of('0');
    return z == std::string::npos ? std::string() : d.substr(z);
}

Esperado Leer(const std::string& texto, int enteros, int decimales, bool conSigno)
{
    using E = LecturaValores::Tecleado;
    size_t a = 0, b = texto.size();
    while (a < b && texto[a] == ' ') ++a;
    while (b > a && texto[b - 1] == ' ') --b;
    std::string t = texto.substr(a, b - a);
    bool negativo = false;
    if (!t.empty() && t[0] == '-') {
        if (!conSigno) return {E::NoNumero, {}};
        negativo = true;
        t.erase(0, t.find_first_not_of(' ', 1) == std::string::npos ? t.size() : t.find_first_not_of(' ', 1));
    }
    std::string entero, fraccion;
    auto dig = [](char c) { return c >= '0' && c <= '9'; };
    // The whole part, up to the decimal comma: digits, or groups parted by
    // "." of which the first has one to three digits and every other three.
    const size_t coma = std::min(t.find(','), t.size());
    std::vector<std::string> grupos(1);
    for (size_t k = 0; k < coma; ++k) {
        if (t[k] == '.')
            grupos.emplace_back();
        else if (dig(t[k]))
            grupos.back() += t[k];
        else
            return {E::NoNumero, {}};
    }
    if (grupos.size() > 1) {
        if (grupos[0].empty() || grupos[0].size() > 3) return {E::NoNumero, {}};
        for (size_t g = 1; g < grupos.size(); ++g)
            if (grupos[g].size() != 3) return {E::NoNumero, {}};
    }
    for (const std::string& g : grupos) entero += g;
    size_t i = coma;
    if (i < t.size())
        for (++i; i < t.size() && dig(t[i]); ++i) fraccion += t[i];
    if (i < t.size() || entero.size() + fraccion.size() == 0) return {E::NoNumero, {}};
    // value × 10^(decimales+1), cut; then half a unit added and the last digit dropped.
    std::string cortado = entero + fraccion.substr(0, std::min(fraccion.size(), size_t(decimales + 1)));
    cortado.append(size_t(decimales + 1) - std::min(fraccion.size(), size_t(decimales + 1)), '0');
    const std::string u = RedondearMitad(cortado);
    // At two decimals or fewer a field holds thirteen whole digits at most
    // (what a double keeps to the cent); with more, what 64 bits count.
    const int tope = std::min(enteros, decimales <= 2 ? 13 : 18 - decimales);
    if (int(u.size()) > tope + decimales) return {E::Excede, {}};
    return {E::Bien, u, negativo && !u.empty()};
}

QString Mostrar(const std::string& u, bool negativo, int decimales)
{
    std::string d = u;
    if (int(d.size()) < decimales + 1) d.insert(0, size_t(decimales + 1) - d.size(), '0');
    const std::string entero = d.substr(0, d.size() - size_t(decimales));
    std::string r = negativo ? "-" : "";
    for (size_t k = 0; k < entero.size(); ++k) {
        if (k > 0 && (entero.size() - k) % 3 == 0) r += '.';
        r += entero[k];
    }
    if (decimales > 0) r += "," + d.substr(d.size() - size_t(decimales));
    return QString::fromStdString(r);
}

} // namespace referencia

TEST_F(Capacidad, TheTypedAmountReaderAgreesWithExactDecimalArithmetic)
{
    std::mt19937 azar(20240557);
    auto uno = [&](int n) { return int(azar() % unsigned(n)); };
    auto cifras = [&](int n, bool primeraNoCero) {
        std::string s;
        for (int k = 0; k < n; ++k) s += char('0' + (k == 0 && primeraNoCero ? 1 + uno(9) : uno(10)));
        return s;
    };
    int bien = 0, excede = 0, noNumero = 0;
    for (int caso = 0; caso < 6000; ++caso) {
        // Mostly near the capacities, some up to four hundred digits.
        const int nEnteros = uno(4) == 0 ? uno(401) : uno(16);
        const int nDecimales = uno(21);
        std::string entero = cifras(nEnteros, true);
        if (uno(3) == 0 && !entero.empty()) { // the nines that carry into a new digit
            entero.assign(entero.size(), '9');
        }
        std::string texto;
        if (uno(4) == 0) texto += std::string(size_t(1 + uno(3)), '0'); // leading zeros
        if (uno(2) == 0 && entero.size() > 3) { // grouped by threes
            std::string g;
            for (size_t k = 0; k < entero.size(); ++k) {
                if (k > 0 && (entero.size() - k) % 3 == 0) g += '.';
                g += entero[k];
            }
            texto += g;
        } else {
            texto += entero;
        }
        std::string frac = cifras(nDecimales, false);
        if (uno(3) == 0 && !frac.empty()) frac[0] = uno(2) ? '5' : '4'; // halves
        if (uno(4) == 0 && frac.size() > 2) frac.replace(0, 2, "99"); // carries
        if (!frac.empty() || uno(8) == 0) texto += "," + frac;
        if (uno(12) == 0) texto += uno(2) ? "e5" : "E+3"; // an exponent
        if (uno(20) == 0) texto.insert(size_t(uno(int(texto.size()) + 1)), uno(2) ? "," : ".."); // misplaced
        if (uno(3) == 0) texto.insert(0, uno(4) == 0 ? "- " : "-");
        if (uno(10) == 0) texto = "  " + texto + " ";
        static const int capacidades[] = {3, 7, 10, 12, 13, 18};
        const int enteros = capacidades[uno(6)];
        const int decimales = uno(5) == 0 ? uno(4) : 2;
        const bool conSigno = uno(4) != 0;

        const referencia::Esperado e = referencia::Leer(texto, enteros, decimales, conSigno);
        const QString q = QString::fromStdString(texto);
        const LecturaValores::Tecleado t = LecturaValores::LeerTecleado(q, {enteros, decimales, conSigno});
        ASSERT_EQ(t.estado, e.estado) << texto << " enteros " << enteros << " decimales " << decimales;
        switch (e.estado) {
        case LecturaValores::Tecleado::Bien:
            ++bien;
            ASSERT_EQ(t.Texto(), referencia::Mostrar(e.unidades, e.negativo, decimales)) << texto;
            ASSERT_EQ(t.unidades < 0, e.negativo) << texto;
            break;
        case LecturaValores::Tecleado::Excede: ++excede; break;
        case LecturaValores::Tecleado::NoNumero: ++noNumero; break;
        }
    }
    // Every kind of answer was exercised.
    EXPECT_GT(bien, 1000);
    EXPECT_GT(excede, 1000);
    EXPECT_GT(noNumero, 300);
}

} // namespace
