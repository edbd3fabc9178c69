/*
 * Serves the four deduction registers of a return. Each function that takes a table name first
 * checks it with TablaValida, because the name is joined into the statement text while the
 * return's key goes as a parameter; an unknown name gives the default result, unread. Figures come
 * three ways: LeerTotales asks the database for Sum and Count, TotalesDe sums a list recordset
 * already open, and LeerFilas copies the rows and sums them in the same pass. The last two round
 * to the cent once, after summing.
 */
#include "monthly/RegistrosSid3.h"

#include "platform/AccesoDatos.h"
#include "platform/Dinero.h"

namespace RegistrosSid3 {

bool TablaValida(const QString& tabla)
{
    // Exact comparison: "retenciones" is refused.
    return tabla == QLatin1String("Retenciones") || tabla == QLatin1String("Percepciones") ||
        tabla == QLatin1String("PagoACuenta") || tabla == QLatin1String("Compensaciones");
}

QDate LimiteFecha(const QString& tabla, int mes, int anio)
{
    const QDate primero(anio, mes, 1);
    // A month outside 1 to 12 gives a null date.
    if (!primero.isValid()) return QDate();
    const QDate ultimo(anio, mes, primero.daysInMonth());
    // Retenciones of a 30-day month reach the 15th of the next month; the other registers stop at
    // the last day.
    return tabla == QLatin1String("Retenciones") ? ultimo.addDays(15) : ultimo;
}

QString SentenciaLista(const QString& tabla, int orden)
{
    // Indexed by orden; -1 or any value past 3 adds no ORDER BY.
    static const char* const kOrden[4] = {" ORDER BY Per_Fecha ", " ORDER BY Per_Concepto ", " ORDER BY Per_Monto ",
                                          " ORDER BY Per_Responsable "};
    // The grid's columns in their order; the key last, hidden. The date as
    // stored: the grid writes it for the lines on the screen only (a million
    // dates written by the statement cost more than reading their rows).
    return QStringLiteral("Select Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, "
                          "Per_Año, Per_NumAgenteRet, Per_Responsable, Per_CUIT, Per_ID from ") +
        tabla + QStringLiteral("  Where Sid_ID = ?") +
        (orden >= 0 && orden < 4 ? QString::fromLatin1(kOrden[orden]) : QString());
}

QString SentenciaTotales(const QString& tabla)
{
    // Count(*) counts every row; Sum counts only rows with an amount.
    return QStringLiteral("Select Sum(Per_Monto) as Total, Count(*) as Cantidad FROM ") + tabla +
        QStringLiteral("  Where Sid_ID = ?");
}

Totales LeerTotales(AccesoDatos& datos, const QString& tabla, qlonglong sidId)
{
    Totales t;
    if (!TablaValida(tabla)) return t;
    Recordset rs;
    if (datos.AbrirConsulta(SentenciaTotales(tabla), rs, {sidId}) != 1) return t;
    // Read even with no rows: leido true, cantidad 0, so an empty register is told from an unread
    // one.
    t.leido = true;
    if (rs.Eof()) return t;
    t.cantidad = rs.Campo(QStringLiteral("Cantidad")).toLongLong();
    const QVariant total = rs.Campo(QStringLiteral("Total"));
    // The Sum is null when no row has an amount: hay stays false and total 0, while cantidad keeps
    // every row.
    if (!total.isValid() || total.isNull()) return t;
    t.hay = true;
    t.total = total.toDouble();
    return t;
}

Totales TotalesDe(Recordset& lista)
{
    Totales t;
    if (lista.State() != Recordset::adStateOpen) return t;
    t.leido = true;
    t.cantidad = lista.RecordCount();
    const int columna = lista.IndiceCampo(QStringLiteral("Per_Monto")); // found once, not on each of a million rows
    // Rows are visited by absolute position; a row without an amount is skipped in the sum but
    // already counted in cantidad.
    for (int fila = 0; fila < lista.RecordCount(); ++fila) {
        lista.Move(fila);
        const QVariant monto = lista.Campo(columna);
        if (!monto.isValid() || monto.isNull()) continue;
        t.total += monto.toDouble();
        t.hay = true;
    }
    t.total = Dinero::Redondear(t.total);
    // Back on the first row for the grid; an empty list is not moved.
    if (t.cantidad > 0) lista.MoveFirst();
    return t;
}

// Zero rows gives an empty label instead of "0".
QString TextoCantidad(const Totales& t) { return t.cantidad > 0 ? QString::number(t.cantidad) : QString(); }

Filas LeerFilas(AccesoDatos& datos, const QString& tabla, qlonglong sidId)
{
    Filas r;
    if (!TablaValida(tabla)) return r;
    Recordset rs;
    if (datos.AbrirConsulta(QStringLiteral("Select * from ") + tabla +
                                QStringLiteral(" Where Sid_id = ? ORDER BY Per_ID "),
                            rs, {sidId}) != 1)
        return r;
    // An opened query marks leido even with zero rows.
    r.leido = true;
    for (; !rs.Eof(); rs.MoveNext()) {
        Fila f;
        f.fecha = rs.Campo(QStringLiteral("Per_Fecha"));
        f.concepto = rs.Texto(QStringLiteral("Per_Concepto"));
        f.monto = rs.Texto(QStringLiteral("Per_Monto"));
        f.mes = rs.Texto(QStringLiteral("Per_Mes"));
        f.anio = rs.Texto(QStringLiteral("Per_Año"));
        f.responsable = rs.Texto(QStringLiteral("Per_Responsable"));
        f.cuit = rs.Texto(QStringLiteral("Per_CUIT"));
        const QVariant monto = rs.Campo(QStringLiteral("Per_Monto"));
        if (monto.isValid() && !monto.isNull()) {
            r.total += monto.toDouble();
            r.hayTotal = true;
        }
        r.filas.push_back(std::move(f));
    }
    // Summed as the register's own total is, then to the cent.
    r.total = Dinero::Redondear(r.total);
    return r;
}

Agente BuscarAgente(AccesoDatos& datos, const QString& tabla, const QString& numeroAgente)
{
    Agente a;
    if (!TablaValida(tabla)) return a;
    Recordset rs;
    // The highest Per_ID with that agent number, from any return; a failed query and no match both
    // leave hay false.
    if (datos.AbrirConsulta(QStringLiteral("Select Top 1 Per_Responsable, Per_CUIT  From ") + tabla +
                                QStringLiteral(" Where Per_NumAgenteRet = ? Order by Per_ID Desc "),
                            rs, {numeroAgente}) != 1 ||
        rs.Eof())
        return a;
    a.hay = true;
    a.nombre = rs.Texto(QStringLiteral("Per_Responsable"));
    a.cuit = rs.Texto(QStringLiteral("Per_CUIT"));
    return a;
}

} // namespace RegistrosSid3
