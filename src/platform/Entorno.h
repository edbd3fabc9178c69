#pragma once
// What the program takes from its surroundings, gathered in one place so that
// tests can fix it: today's date, the random source of form numbers, the
// program folder and the settings given by environment variables.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

namespace Entorno {

// Today's date and the current time (a test may fix them).
QDate Hoy();
QDateTime Ahora();
void FijarHoy(const QDate& d); // invalid date = back to the clock
void FijarAhora(const QDateTime& t); // invalid = back to the clock

// Random number in [0, 1), like the classic Rnd; a test may replace the source.
double Rnd();
void FijarRnd(std::function<double()> fuente); // empty = back to the real source

// The folder of the program file, ending in "/" (a test may replace it).
QString CarpetaPrograma();
void FijarCarpetaPrograma(const QString& carpeta); // "" = back to the real folder

// A setting read from the environment, or the default when unset.
// Names: ORMELA_DB_PASSWORD, ORMELA_DRIVE_A, ORMELA_DRIVE_B, ORMELA_REGIONAL, ORMELA_PROXY, ...
QString Ajuste(const char* nombre, const QString& porDefecto = QString());

} // namespace Entorno
