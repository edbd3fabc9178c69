#include "platform/Dinero.h"

#include <cmath>
#include <limits>

namespace Dinero {

void Digitos(double a, int dec, QString& entero, QString& fraccion)
{
    a = std::fabs(a);
    const QString e = QString::number(a, 'e', 14);
    const int pe = e.indexOf(QLatin1Char('e'));
    const QString mant = e.left(1) + e.mid(2, pe - 2);
    const int p = e.mid(pe + 1).toInt() + 1; // digits before the point
    QString ent, frac;
    if (p <= 0) {
        frac = QString(-p, QLatin1Char('0')) + mant;
    } else if (p >= mant.size()) {
        ent = mant + QString(p - mant.size(), QLatin1Char('0'));
    } else {
        ent = mant.left(p);
        frac = mant.mid(p);
    }
    if (frac.size() > dec) {
        const bool subir = frac.at(dec) >= QLatin1Char('5');
        frac.truncate(dec);
        if (subir) {
            QString todo = ent + frac;
            int k = todo.size() - 1;
            while (k >= 0 && todo.at(k) == QLatin1Char('9')) {
                todo[k] = QLatin1Char('0');
                --k;
            }
            if (k >= 0)
                todo[k] = QChar(todo.at(k).unicode() + 1);
            else
                todo.prepend(QLatin1Char('1'));
            ent = todo.left(todo.size() - dec);
            frac = todo.right(dec);
        }
    }
    while (frac.size() < dec) frac += QLatin1Char('0');
    int z = 0;
    while (z < ent.size() && ent.at(z) == QLatin1Char('0')) ++z;
    entero = ent.mid(z);
    fraccion = frac;
}

qint64 Centesimos(double valor)
{
    if (!std::isfinite(valor)) return 0;
    QString entero, fraccion;
    Digitos(valor, 2, entero, fraccion);
    // Beyond 18 digits no amount fits a 64-bit count of hundredths.
    if (entero.size() > 16) return valor < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    const qint64 n = (entero + fraccion).toLongLong();
    return valor < 0 ? -n : n;
}

double Redondear(double valor)
{
    const qint64 c = Centesimos(valor);
    return c == 0 ? 0.0 : double(c) / 100.0;
}

} // namespace Dinero
