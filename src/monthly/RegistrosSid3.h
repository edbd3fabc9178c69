#pragma once
// The four registers of deductions of a monthly return (Retenciones,
// Percepciones, PagoACuenta, Compensaciones), without the dialog: which
// tables they are, the date limit of a period, the statements of the list,
// the totals and the agent prefill.
#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

class AccesoDatos;
class Recordset;

namespace RegistrosSid3 {

// What a row's amount takes, typed or imported: twelve whole digits, its
// box's twelve characters (README, "Amount capacity").
constexpr int kEnterosMonto = 12;

// Exactly one of the four register tables (letter case included).
bool TablaValida(const QString& tabla);
// The latest date a register row of the period may carry: the period's last
// day, 15 days later for Retenciones.
QDate LimiteFecha(const QString& tabla, int mes, int anio);

// Orders of the list: 0 date, 1 concept, 2 amount, 3 agent's name; -1 none.
QString SentenciaLista(const QString& tabla, int orden);
QString SentenciaTotales(const QString& tabla);

// The total and count of a return's rows; `leido` false when the query failed.
struct Totales {
    bool leido = false;
    bool hay = false; // a total: some row has an amount
    double total = 0;
    qlonglong cantidad = 0; // every row, with an amount or without
};
// The dialog's "Registros =" of a read: the rows' count, empty when there are
// none. Rows without an amount count too: it is the count the print compares
// and its annex lists.
QString TextoCantidad(const Totales& t);
Totales LeerTotales(AccesoDatos& datos, const QString& tabla, qlonglong sidId);
// The same figures of the rows a list read holds (SentenciaLista's), summed
// as LeerFilas sums them: labels and list from one read never disagree. The
// recordset is left on its first row.
Totales TotalesDe(Recordset& lista);

// One stored row as read, in key order.
struct Fila {
    QVariant fecha;
    QString concepto, monto, mes, anio, responsable, cuit; // monto: the stored amount's text
};
// A return's rows with their count and total, all from one read, so that
// figures and rows never come from two states of the register; `leido` false
// when the query failed.
struct Filas {
    bool leido = false;
    std::vector<Fila> filas;
    double total = 0; // rounded to the cent; an empty amount counts 0
    bool hayTotal = false; // some row has an amount: the register's sum is a number
    qlonglong Cantidad() const { return qlonglong(filas.size()); }
};
Filas LeerFilas(AccesoDatos& datos, const QString& tabla, qlonglong sidId);

// The agent's name and CUIT of the latest row of the register (any return)
// with that agent number.
struct Agente {
    bool hay = false;
    QString nombre, cuit;
};
Agente BuscarAgente(AccesoDatos& datos, const QString& tabla, const QString& numeroAgente);

} // namespace RegistrosSid3
