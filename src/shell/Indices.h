#pragma once
// The table of update indices (Indices): one row per calendar day, the
// cumulative index in percent and the month's rate. This is the computation
// and the storage of one month, without the window (Frm_Indices).
#include <QDate>
#include <QString>
#include <vector>

namespace Indices {

// Days of month `mes` of `anio` (28 to 31).
int DiasDelMes(int mes, int anio);

// Calendar months from the month of `hoy` to mes/anio (0 the same month,
// 1 the next, negative for earlier months); days are ignored.
int MesesDesde(const QDate& hoy, int mes, int anio);

// The index of each of `dias` days, continuing from `indiceAnterior` (the
// last stored day): the daily rate is tasa / dias in single precision, and
// each day's sum is rounded to four decimals and kept in single precision,
// so the rounding accumulates over the month as it always has. Both the
// window and the shipped history compute their months with it.
std::vector<float> CalcularDias(float indiceAnterior, double tasa, int dias);
// The same for every day of mes/anio.
std::vector<float> CalcularMes(float indiceAnterior, double tasa, int mes, int anio);

// A day's index as written into the table: at most seven significant digits,
// no trailing zeros, "." as decimal point.
QString TextoIndice(float indice);

// A month's rate as it is written into the table: two decimals, further
// digits cut off, "." as decimal point.
QString TextoTasa(double tasa);

// Full name of a month in the system's language ("enero" .. "diciembre").
QString NombreMes(int mes);

// The last stored day, its index and rate; `hay` False when the table is empty.
struct Ultimo {
    bool leido = false; // the table could be read
    bool hay = false;
    QDate fecha;
    float indice = 0;
    double tasa = 0;
};
Ultimo UltimoDia();
// The first stored day; invalid when the table is empty or cannot be read.
QDate PrimerDia();

// The month the window proposes: the day after the last stored one.
struct Propuesta {
    bool leido = false; // false: "Error al acceder a la base de datos..."
    bool hay = false; // false: the table is empty, nothing to propose
    int mes = 0;
    int anio = 0;
    double tasa = 0; // the last month's rate
};
Propuesta MesPropuesto();

// Whether the row of a day exists ("Fecha = #mm/dd/yyyy#").
enum class Existe { Si, No, Error };
Existe HayIndice(const QDate& dia);

// Outcome of entering the rate of one month.
enum class Resultado {
    Continua, // the month continues the table: it can be written
    NoPublicado, // two or more months after the current one: nothing written
    Incompleto, // month, year or rate missing or not a number: nothing written
    ErrorBase, // the table could not be read or the month not written
    TablaVacia, // no history at all: the program cannot go on
    Hueco, // a month before it is missing: nothing written
    YaCargado, // the month is stored already: ask before recomputing
    PrimerMes, // the month is the first of the stored history (or earlier)
};

struct Evaluacion {
    Resultado resultado = Resultado::ErrorBase;
    Ultimo ultimo;
    int hueco = 0; // days from the last stored day to the first of the month
};

// Decides what entering mes/anio would do, writing nothing.
Evaluacion Evaluar(int mes, int anio, const QDate& hoy);

// What a write of the window did: done; refused, nothing written, because
// another program changed the history since the window read it; or failed,
// the database's reason in *motivo.
enum class Escritura { Hecha, Cambiada, Fallida };

// Writes every day of mes/anio continuing from `ultimo`, the last day the
// window read; the rate is written with two decimals. The month's rows are
// written together or not at all. The last day is read again inside the
// write: one another program changed since (a month written or deleted
// meanwhile) writes nothing.
Escritura GrabarMes(const Ultimo& ultimo, double tasa, int mes, int anio, QString* motivo = nullptr);

// Deletes mes/anio and every later day (the user recomputes from there), as
// long as the month is still stored and is not the first of the history (the
// table would be left empty), both read again inside the delete.
Escritura BorrarDesde(int mes, int anio, QString* motivo = nullptr);

// What the window says of a write that another program's change refused.
QString HistoricoCambiado(bool borrar);

} // namespace Indices
