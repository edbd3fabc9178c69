/*
 * Reads a taxpayer's activities in force for a month and prepares them for the monthly return's
 * 30-line array. PeriodoDe turns month and year into day numbers, and SentenciaActividades builds
 * one union query over the three business tables and the store openings. LlenarActividades runs
 * that query, fills the rows and calls Prefijo for each row so that every description carries its
 * business prefix. BuscarCP02 and AplicarEmpleados then read the previous annual return:
 * EmpleadosCP02 matches the prefixed description, so AplicarEmpleados must run after
 * LlenarActividades.
 */
#include "monthly/ActividadesSid3.h"

#include "monthly/CalculoSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/FechaJet.h"
#include "platform/Grilla.h"
#include "platform/VB.h"

#include <QDate>

using namespace CalculoSid3;

namespace ActividadesSid3 {

Periodo PeriodoDe(const QString& mes, const QString& anio)
{
    Periodo p;
    // A blank month or year gives a period with hay false. The query then drops both the date
    // filter and the Having clause and returns every dated activity.
    if (mes.trimmed().isEmpty() || anio.trimmed().isEmpty()) return p;
    const QDate primero(int(VB::Val(anio)), int(VB::Val(mes)), 1);
    // VB::Val reads each text's leading number, so month "13" gives an invalid date and likewise
    // no period.
    if (!primero.isValid()) return p;
    p.hay = true;
    p.primero = int(FechaJet::Numero(primero));
    // For month 2 of a leap year the last day is the 29th; both ends are day numbers that go
    // straight into the SQL.
    p.ultimo = int(FechaJet::Numero(QDate(primero.year(), primero.month(), primero.daysInMonth())));
    return p;
}

QString SentenciaActividades(qlonglong cmdId, const Periodo& periodo)
{
    const QString clave = QString::number(cmdId);
    // With a period, a line must start by the period's last day and have either no cease date or
    // one before the period's first day.
    const QString fechas = periodo.hay
        ? QStringLiteral("   AND DateValue(Act_Fecha) <= ") + QString::number(periodo.ultimo) +
            QStringLiteral("    AND ( IsNull(Act_FhCese) <> 0 OR DateValue(Act_FhCese) < ") +
            QString::number(periodo.primero) + QStringLiteral(") ")
        : QString();
    const QString tener = periodo.hay
        ? QStringLiteral(" Having Max(Act_Fecha) > Max(Act_FhCese) OR IsNull(Max(Act_fhCese)) <> 0 ")
        : QString();
    const QString columnas = QStringLiteral(" Act_Denominacion, Act_Codigo, Act_Alicuota, Act_NumEmp, "
                                            "Act_BaseMinimo, Act_Exento ");
    // One branch per business table. Its NumNeg is the literal text 'Com1:' to 'Com3:', which
    // Prefijo returns as it stands. Grouping by the tag and all the columns folds repeated filings
    // of one activity into a single line.
    auto negocio = [&](int n, const QString& tabla) {
        const QString tag = QStringLiteral("'Com%1:'").arg(n);
        return QStringLiteral(" SELECT Act_Codigo, %1 as NumNeg , Act_Denominacion as Act_Denom, Act_Alicuota, "
                              "Act_NumEmp, Act_BaseMinimo, Act_Exento "
                              " FROM Form_Cp01 INNER JOIN %2 ON Form_Cp01.CP01_ID = %2.CP01_ID "
                              " Where Act_Fecha is not null AND Cmd_ID = ")
                   .arg(tag, tabla) +
            clave + QStringLiteral(" ") + fechas + QStringLiteral(" Group by  ") + tag + QStringLiteral(" ,") +
            columnas + tener;
    };
    // The fourth branch, for store openings, yields a numeric NumNeg (Com_Com_ID), which Prefijo
    // looks up. ORDER BY applies to the whole union and names the first branch's alias Act_Denom.
    return negocio(1, QStringLiteral("Form_Cp01_Act")) + QStringLiteral(" Union All ") +
        negocio(2, QStringLiteral("Form_Cp01_Act2")) + QStringLiteral(" Union All ") +
        negocio(3, QStringLiteral("Form_Cp01_Act3")) + QStringLiteral(" Union All ") +
        QStringLiteral(" SELECT Act_Codigo, Form_Cp01_Comercios.Com_Com_ID as NumNeg , Act_Denominacion as Denom, "
                       "Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Exento "
                       " FROM (Form_Cp01 INNER JOIN Form_Cp01_Comercios ON Form_Cp01.CP01_ID = "
                       "Form_Cp01_Comercios.Cp01_ID) INNER JOIN Form_Cp01_Com_Act ON Form_Cp01_Comercios.Com_ID = "
                       "Form_Cp01_Com_Act.Com_ID "
                       " Where Act_Fecha is not null AND Cmd_ID = ") +
        clave + QStringLiteral(" ") + fechas + QStringLiteral(" GROUP BY  Form_Cp01_Comercios.Com_Com_ID,") + columnas +
        tener + QStringLiteral(" ORDER BY Act_Denom Asc ");
}

QString Prefijo(AccesoDatos& datos, const QVariant& numNeg)
{
    // A number is a numeric type or a text VB::IsNumeric accepts; "Com2:" is neither, so it is
    // returned unchanged.
    const bool numero = numNeg.isValid() && !numNeg.isNull() &&
        (numNeg.typeId() == QMetaType::LongLong || numNeg.typeId() == QMetaType::Double ||
         numNeg.typeId() == QMetaType::Int || VB::IsNumeric(numNeg.toString()));
    if (!numero) {
        // A store line without a lineage key cannot name its store either.
        if (!numNeg.isValid() || numNeg.isNull()) return QStringLiteral("Com--:");
        return numNeg.toString();
    }
    Recordset rs;
    // The value is truncated to an integer id. A failed query or a missing row gives "Com--:".
    // Example: NumNeg 57 whose store has Com_Activ_ComerNum "4" gives "Com4:".
    if (datos.AbrirConsulta(QStringLiteral("Select Com_Activ_ComerNum from Form_Cp01_Comercios Where Com_ID = ?"), rs,
                            {qlonglong(numNeg.toDouble())}) != 1 ||
        rs.Eof())
        return QStringLiteral("Com--:");
    return QStringLiteral("Com") + rs.Texto(QStringLiteral("Com_Activ_ComerNum")) + QStringLiteral(":");
}

Carga LlenarActividades(AccesoDatos& datos, qlonglong cmdId, const Periodo& periodo, XArrayDB& a)
{
    Recordset rs;
    if (datos.AbrirConsulta(SentenciaActividades(cmdId, periodo), rs) != 1) return Carga::Error;
    // An empty result leaves the array untouched.
    if (rs.Eof()) return Carga::SinActividades;
    // Bounded by both kFilas and the array's upper bound, so result rows past the thirtieth are
    // never read.
    for (int f = 0; f < kFilas && f <= a.UpperBound(1); ++f) {
        if (rs.Eof()) {
            a.SetValue(f, ColExento, 0);
            continue;
        }
        a.SetValue(f, ColCodigo, rs.Texto(QStringLiteral("Act_Codigo")));
        // Prefijo opens its own query for each filled row.
        a.SetValue(f, ColDenominacion,
                   Prefijo(datos, rs.Campo(QStringLiteral("NumNeg"))) + rs.Texto(QStringLiteral("Act_Denom")));
        a.SetValue(f, ColExento, rs.Texto(QStringLiteral("Act_Exento")));
        a.SetValue(f, ColNumEmp, rs.Texto(QStringLiteral("Act_NumEmp")));
        a.SetValue(f, ColMinimo, rs.Texto(QStringLiteral("Act_BaseMinimo")));
        a.SetValue(f, ColAlicuota, rs.Texto(QStringLiteral("Act_Alicuota")));
        // Base and tax start at the zero amount. The computation fills them later.
        a.SetValue(f, ColBaseImp, Cero());
        a.SetValue(f, ColZirodozo, Cero());
        rs.MoveNext();
    }
    return Carga::Cargada;
}

namespace {
// The FROM shared by both CP02 queries. Its inner joins mean a return counts only when it has at
// least one CP02_ImpAnual line.
const QString kDesdeCP02 = QStringLiteral(" From (((CMD Inner Join Form_Cp01 CP01 "
                                          "   ON  CMD.CMD_ID = CP01.CMD_ID) Inner Join CP02 as C "
                                          "      ON CP01.CP01_ID = C.CP01_ID) Inner Join CP02_ImpAnual as I "
                                          "         ON C.CP02_ID = I.CP02_ID)  ");
}

HayCP02 BuscarCP02(AccesoDatos& datos, qlonglong cmdId, int anio)
{
    Recordset rs;
    if (datos.AbrirConsulta(QStringLiteral("Select Top 1 I.CPIA_NumEmp ") + kDesdeCP02 +
                                QStringLiteral(" Where CMD.CMD_ID = ?   AND C.CP02_Periodo = ?"),
                            rs, {cmdId, anio}) != 1)
        return HayCP02::Error;
    return rs.Eof() ? HayCP02::No : HayCP02::Si;
}

Empleados EmpleadosCP02(AccesoDatos& datos, qlonglong cmdId, int anio, const QString& codigo,
                        const QString& descripcion)
{
    Empleados e;
    Recordset rs;
    // Top 1 with CP02_ID descending picks the return with the highest id among those of that year.
    if (datos.AbrirConsulta(QStringLiteral("Select Top 1 I.CPIA_NumEmp, Cp02_NumEmpleados ") + kDesdeCP02 +
                                QStringLiteral(" Where CMD.CMD_ID = ?   AND C.CP02_Periodo = ?"
                                               "   AND I.CPIA_Codigo = ?   AND I.CPIA_Actividad = ? "
                                               " Order By C.CP02_ID Desc "),
                            rs, {cmdId, anio, codigo, descripcion}) != 1 ||
        rs.Eof())
        return e;
    const QString n = rs.Texto(QStringLiteral("CPIA_NumEmp"));
    // A non-numeric employee count counts as no match, and the row keeps its value.
    if (!VB::IsNumeric(n)) return e;
    e.hay = true;
    e.actividad = n;
    e.negocio = rs.Texto(QStringLiteral("Cp02_NumEmpleados"));
    return e;
}

std::optional<QString> AplicarEmpleados(AccesoDatos& datos, qlonglong cmdId, int anio, XArrayDB& a)
{
    std::optional<QString> negocio;
    for (int f = 0; f < kFilas && f <= a.UpperBound(1); ++f) {
        const QString codigo = Texto(a.Value(f, ColCodigo));
        if (codigo.isEmpty()) continue;
        // The description sent is the prefixed one written by LlenarActividades, so CPIA_Actividad
        // must hold the same prefixed text to match.
        const Empleados e = EmpleadosCP02(datos, cmdId, anio, codigo, Texto(a.Value(f, ColDenominacion)));
        if (!e.hay) continue;
        a.SetValue(f, ColNumEmp, e.actividad);
        // Each match overwrites the previous one, so the business count of the last matching row
        // is returned. Rows without a code are skipped.
        negocio = e.negocio;
    }
    return negocio;
}

} // namespace ActividadesSid3
