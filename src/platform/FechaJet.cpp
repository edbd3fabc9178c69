/*
 * Converts between QDate or QDateTime, date texts and the day number counted from kOrigen: whole
 * days come from daysTo, and the time of day is its fraction of 86400 seconds. Both text readers
 * share one parser, which tries the ISO year-month-day form first and then the slash form, whose
 * first two fields the caller orders.
 */
#include "platform/FechaJet.h"

#include <QRegularExpression>
#include <cmath>

namespace FechaJet {

namespace {
const QDate kOrigen(1899, 12, 30);

std::optional<double> armar(int anio, int mes, int dia, int h, int m, int s)
{
    // For example, 03 gives 2003 and 45 gives 1945.
    if (anio < 100) anio += anio < 30 ? 2000 : 1900; // two-digit years as the regional setting reads them
    QDate d(anio, mes, dia);
    // An impossible day such as 31/02, or a time past 23:59:59, yields nothing.
    if (!d.isValid() || h > 23 || m > 59 || s > 59) return std::nullopt;
    double n = double(kOrigen.daysTo(d));
    // 10:30 adds 37800 / 86400 = 0.4375.
    return n + (h * 3600 + m * 60 + s) / 86400.0;
}

std::optional<double> leer(const QString& texto, bool mesPrimero)
{
    static const QRegularExpression conBarras(
        QStringLiteral(R"(^\s*(\d{1,2})[/\-.](\d{1,2})[/\-.](\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    static const QRegularExpression iso(
        QStringLiteral(R"(^\s*(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    auto hora = [](const QRegularExpressionMatch& m, int& h, int& mi, int& s) {
        h = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
        mi = m.captured(5).isEmpty() ? 0 : m.captured(5).toInt();
        s = m.captured(6).isEmpty() ? 0 : m.captured(6).toInt();
    };
    int h, mi, s;
    auto m = iso.match(texto);
    if (m.hasMatch()) {
        hora(m, h, mi, s);
        return armar(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), h, mi, s);
    }
    m = conBarras.match(texto);
    if (!m.hasMatch()) return std::nullopt;
    hora(m, h, mi, s);
    int a = m.captured(1).toInt(), b = m.captured(2).toInt();
    // With mesPrimero, "4/15/2003" is April 15; without it, "15/04/2003" is the same day.
    return mesPrimero ? armar(m.captured(3).toInt(), a, b, h, mi, s) : armar(m.captured(3).toInt(), b, a, h, mi, s);
}
} // namespace

double Numero(const QDate& fecha) { return double(kOrigen.daysTo(fecha)); }

double Numero(const QDateTime& momento)
{
    const QTime t = momento.time();
    return Numero(momento.date()) + t.msecsSinceStartOfDay() / 86400000.0;
}

// The 1e-9 keeps a number a rounding error below a whole day from falling to the previous day.
QDate Fecha(double numero) { return kOrigen.addDays(qint64(std::floor(numero + 1e-9))); }

QDateTime Momento(double numero)
{
    const double dias = std::floor(numero + 1e-9);
    // The fraction is rounded to whole seconds: 0.4375 gives 37800 s, which is 37800000 ms.
    const qint64 ms = qint64(std::llround((numero - dias) * 86400.0) * 1000);
    return QDateTime(kOrigen.addDays(qint64(dias)), QTime(0, 0).addMSecs(int(ms)));
}

// It is rounded the same way, so a fraction under half a second reads as no time.
bool TieneHora(double numero) { return std::llround((numero - std::floor(numero + 1e-9)) * 86400.0) % 86400 != 0; }

std::optional<double> DeTextoRegional(const QString& texto) { return leer(texto, false); }
std::optional<double> DeLiteralJet(const QString& texto) { return leer(texto, true); }

QString TextoRegional(double numero)
{
    if (TieneHora(numero)) return Momento(numero).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    return Fecha(numero).toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace FechaJet
