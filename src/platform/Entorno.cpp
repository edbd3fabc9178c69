/*
 * Hands out today's date, the time, random numbers and the program folder, each from the value a
 * test fixed when one is set and from the system otherwise; settings come straight from the
 * environment.
 */
#include "platform/Entorno.h"

#include <QCoreApplication>
#include <QDir>
#include <QRandomGenerator>

namespace Entorno {

namespace {
QDate hoyFijo;
QDateTime ahoraFijo;
std::function<double()> fuenteRnd;
QString carpetaFija;
}

QDate Hoy()
{
    // A fixed moment outranks a fixed day: with both set, its date wins.
    if (ahoraFijo.isValid()) return ahoraFijo.date();
    return hoyFijo.isValid() ? hoyFijo : QDate::currentDate();
}

QDateTime Ahora()
{
    if (ahoraFijo.isValid()) return ahoraFijo;
    // A fixed day alone keeps the real time of day.
    if (hoyFijo.isValid()) return QDateTime(hoyFijo, QTime::currentTime());
    return QDateTime::currentDateTime();
}

void FijarHoy(const QDate& d) { hoyFijo = d; }
void FijarAhora(const QDateTime& t) { ahoraFijo = t; }

double Rnd() { return fuenteRnd ? fuenteRnd() : QRandomGenerator::global()->generateDouble(); }
void FijarRnd(std::function<double()> f) { fuenteRnd = std::move(f); }

QString CarpetaPrograma()
{
    QString c = carpetaFija.isEmpty() ? QCoreApplication::applicationDirPath() : carpetaFija;
    if (!c.endsWith(QLatin1Char('/'))) c += QLatin1Char('/');
    return c;
}

void FijarCarpetaPrograma(const QString& c) { carpetaFija = c; }

QString Ajuste(const char* nombre, const QString& porDefecto)
{
    return qEnvironmentVariableIsSet(nombre) ? qEnvironmentVariable(nombre) : porDefecto;
}

} // namespace Entorno
