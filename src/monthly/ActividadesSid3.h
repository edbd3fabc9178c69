#pragma once
// The activities of a monthly period, without the window: the activities in
// force drawn from every registration filing of the taxpayer (the three
// businesses and the store openings), each line's business prefix, and the
// employees of the previous year's annual return CP02.
#include <QString>
#include <QVariant>
#include <optional>

class AccesoDatos;
class XArrayDB;

namespace ActividadesSid3 {

// The period as day numbers; `hay` false when month or year is empty (or no date).
struct Periodo {
    bool hay = false;
    int primero = 0, ultimo = 0;
};
Periodo PeriodoDe(const QString& mes, const QString& anio);

// The union over businesses 1 to 3 and the store openings, ordered by description.
QString SentenciaActividades(qlonglong cmdId, const Periodo& periodo);

// The business prefix of a line: NumNeg when it is not a number ("Com1:"..),
// else "Com" & the number of the store's first record & ":", "Com--:" when
// that record cannot be read.
QString Prefijo(AccesoDatos& datos, const QVariant& numNeg);

// Fills rows 0 to 29 from the activities in force; rows past the last
// activity get 0 as exemption and keep their other cells.
enum class Carga { Error, SinActividades, Cargada };
Carga LlenarActividades(AccesoDatos& datos, qlonglong cmdId, const Periodo& periodo, XArrayDB& a);

// Whether the taxpayer has an annual return of the year with at least one line.
enum class HayCP02 { Error, No, Si };
HayCP02 BuscarCP02(AccesoDatos& datos, qlonglong cmdId, int anio);

// The employees of one activity in the year's annual return entered last
// (code and prefixed description matched, both bound).
struct Empleados {
    bool hay = false;
    QString actividad; // CPIA_NumEmp
    QString negocio; // Cp02_NumEmpleados
};
Empleados EmpleadosCP02(AccesoDatos& datos, qlonglong cmdId, int anio, const QString& codigo,
                        const QString& descripcion);

// Every coded row takes its employees from the annual return of `anio`;
// returns the business's employees of the last row matched (nothing when none).
std::optional<QString> AplicarEmpleados(AccesoDatos& datos, qlonglong cmdId, int anio, XArrayDB& a);

} // namespace ActividadesSid3
