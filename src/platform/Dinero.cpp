#include "platform/Dinero.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace Dinero {

void RedondearCifras(std::string& entero, std::string& fraccion, int decimales)
{
    if (decimales < 0) decimales = 0;
    if (int(fraccion.size()) <= decimales) return;
    const bool subir = fraccion[size_t(decimales)] >= '5';
    fraccion.resize(size_t(decimales));
    if (!subir) return;
    std::string todo = entero + fraccion;
    int k = int(todo.size()) - 1;
    while (k >= 0 && todo[size_t(k)] == '9') todo[size_t(k--)] = '0';
    if (k >= 0)
        ++todo[size_t(k)];
    else
        todo.insert(todo.begin(), '1');
    entero = todo.substr(0, todo.size() - size_t(decimales));
    fraccion = todo.substr(todo.size() - size_t(decimales));
}

namespace {

// The digits of |a| rounded half away from zero at `dec` decimals, worked on
// the 15 significant digits the value holds: the whole digits (without
// leading zeros) in `ent`, exactly `dec` fraction digits in `frac`. Plain
// characters, no allocation for the usual amounts: an import runs it per row.
void cifras(double a, int dec, std::string& ent, std::string& frac)
{
    if (dec < 0) dec = 0;
    ent.clear();
    frac.clear();
    if (!std::isfinite(a)) { // no digits to round: shown as zero
        frac.assign(size_t(dec), '0');
        return;
    }
    // The 15 significant digits, the last rounded half up on the value's own
    // digits (a tie such as 2828141629378,125 goes up, as it always has; printf
    // would settle it to the even digit). Seventeen digits decide all but a
    // tail of about one half, which the value's exact digits then decide.
    char b[64];
    const auto fin = std::to_chars(b, b + sizeof b - 1, std::fabs(a), std::chars_format::scientific, 16).ptr;
    *fin = '\0';
    // d.<16 digits>e[+-]xx
    char mant[15];
    mant[0] = b[0];
    std::memcpy(mant + 1, b + 2, 14);
    int p = std::atoi(b + 19) + 1; // digits before the point
    const int cola = (b[16] - '0') * 10 + (b[17] - '0');
    bool subir = cola > 50;
    if (cola == 50) {
        char exacto[64];
        std::snprintf(exacto, sizeof exacto, "%.40e", std::fabs(a));
        subir = exacto[16] >= '5';
    }
    if (subir) {
        int k = 14;
        while (k >= 0 && mant[k] == '9') mant[k--] = '0';
        if (k >= 0) {
            ++mant[k];
        } else { // 9,99...95 becomes 10,00...0
            mant[0] = '1';
            ++p;
        }
    }
    if (p <= 0) {
        frac.assign(size_t(-p), '0');
        frac.append(mant, 15);
    } else if (p >= 15) {
        ent.assign(mant, 15);
        ent.append(size_t(p - 15), '0');
    } else {
        ent.assign(mant, size_t(p));
        frac.assign(mant + p, size_t(15 - p));
    }
    RedondearCifras(ent, frac, dec);
    frac.resize(size_t(dec), '0');
    size_t z = 0;
    while (z < ent.size() && ent[z] == '0') ++z;
    ent.erase(0, z);
}

} // namespace

void Digitos(double valor, int decimales, QString& entero, QString& fraccion)
{
    std::string ent, frac;
    cifras(valor, decimales, ent, frac);
    entero = QString::fromLatin1(ent.data(), qsizetype(ent.size()));
    fraccion = QString::fromLatin1(frac.data(), qsizetype(frac.size()));
}

std::string CifrasFijas(double valor, int decimales)
{
    std::string entero, fraccion;
    cifras(valor, decimales, entero, fraccion);
    if (entero.empty()) entero = "0";
    return entero + fraccion;
}

std::optional<qint64> Centesimos(double valor)
{
    if (!std::isfinite(valor)) return std::nullopt;
    std::string entero, fraccion;
    cifras(valor, 2, entero, fraccion);
    if (int(entero.size()) > kEnterosExactos) return std::nullopt;
    qint64 n = 0;
    for (char c : entero) n = n * 10 + (c - '0');
    for (char c : fraccion) n = n * 10 + (c - '0');
    return valor < 0 ? -n : n;
}

bool Cabe(double valor, int enteros)
{
    if (!std::isfinite(valor)) return false;
    std::string entero, fraccion;
    cifras(valor, 2, entero, fraccion);
    return int(entero.size()) <= std::min(enteros, kEnterosExactos);
}

double Redondear(double valor)
{
    if (!std::isfinite(valor)) return 0.0;
    std::string entero, fraccion;
    cifras(valor, 2, entero, fraccion);
    if (entero.empty() && fraccion == "00") return 0.0;
    std::string t = (valor < 0 ? "-" : "") + (entero.empty() ? std::string("0") : entero) + "." + fraccion;
    double r = 0;
    std::from_chars(t.data(), t.data() + t.size(), r);
    return r;
}

} // namespace Dinero
