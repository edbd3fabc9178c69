#include "platform/Dinero.h"

#include <QByteArray>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Dinero {

qint64 Centesimos(double valor)
{
    if (!std::isfinite(valor)) return 0;
    char b[40];
    std::snprintf(b, sizeof b, "%.14e", std::fabs(valor));
    // d.dddddddddddddde[+-]xx: the 15 significant digits and the exponent.
    QByteArray digitos;
    digitos += b[0];
    digitos += QByteArray(b + 2, 14);
    const int antes = std::atoi(b + 17) + 1; // digits before the point
    const int guardar = antes + 2; // and two decimals
    qint64 n = 0;
    if (guardar < 0) return 0;
    if (guardar >= 15) {
        // No digit left to round; beyond 18 digits no amount fits a 64-bit count.
        if (guardar > 18) return valor < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        n = digitos.toLongLong();
        for (int k = 15; k < guardar; ++k) n *= 10;
    } else {
        n = guardar > 0 ? digitos.left(guardar).toLongLong() : 0;
        if (digitos.at(guardar) >= '5') ++n;
    }
    return valor < 0 ? -n : n;
}

double Redondear(double valor)
{
    const qint64 c = Centesimos(valor);
    return c == 0 ? 0.0 : double(c) / 100.0;
}

} // namespace Dinero
