/*
 * Builds the SQL text for the list of a taxpayer's returns and for a return's header, reads the
 * span of dates held in Indices, and moves a return's activity lines between Form_Sid3_Act and an
 * XArrayDB. CargarLineas fills the array row by row from one query and empties the rows past the
 * last line read. GuardarLineas first checks that the parent return is still stored, then deletes
 * its lines and inserts one row per filled array row, with values built by ValoresLinea. Failures
 * come back as false, an Error state or nullopt, with the reason taken from datos.UltimoError().
 */
#include "monthly/DatosSid3.h"

#include "monthly/CalculoSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/FechaJet.h"
#include "platform/FilaGuardada.h"
#include "platform/Grilla.h"
#include "platform/VB.h"

using namespace CalculoSid3;

namespace DatosSid3 {

// cmdId is appended as a number, not bound, and the rows come highest Sid_ID first.
QString SentenciaLista(qlonglong cmdId)
{
    return QStringLiteral("Select Sid_Mes , '/' as Sep , Sid_AñO  , Sid_Tramite_Descrip, Sid_Fecha_Pago,  Sid_ID "
                          " FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN Form_Sid3 ON "
                          "Form_Cp01.CP01_ID = Form_Sid3.CP01_ID "
                          " Where CMD.CMD_ID = ") +
        QString::number(cmdId) + QStringLiteral(" Order by Sid_ID Desc ");
}

QString CamposCP01Calificados(const QString& campos)
{
    QStringList r;
    // Empty parts are dropped by the split, blank ones by the check below; e.g. "Cuit, Tabla.Col"
    // gives "Form_Cp01.Cuit AS Cuit, Tabla.Col", the dotted name kept as written.
    for (QString c : campos.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        c = c.trimmed();
        if (c.isEmpty()) continue;
        if (c.contains(QLatin1Char('.')))
            r << c; // already named through its table
        else
            r << QStringLiteral("Form_Cp01.%1 AS %1").arg(c);
    }
    return r.join(QStringLiteral(", "));
}

QString SentenciaEncabezadoRetorno(const QString& campos, qlonglong sidId)
{
    // Qualified names keep a column that Form_Sid3 shares from being ambiguous in the join.
    return QStringLiteral("Select ") + CamposCP01Calificados(campos) +
        QStringLiteral("  FROM Form_Cp01 INNER JOIN Form_Sid3 ON Form_Cp01.CP01_ID = Form_Sid3.CP01_ID "
                       " WHERE Form_Sid3.Sid_ID = ") +
        QString::number(sidId);
}

QString SentenciaEncabezadoInscripcion(const QString& campos, qlonglong cp01Id)
{
    // Only Form_CP01 is read here, so campos goes in unqualified.
    return QStringLiteral("Select ") + campos + QStringLiteral(" FROM Form_CP01 Where CP01_ID = ") +
        QString::number(cp01Id);
}

QString MensajeRetornoBorrado()
{
    return QStringLiteral("La declaración ya no está guardada: otro programa la borró...");
}

RangoIndices LeerRangoIndices(AccesoDatos& datos)
{
    RangoIndices r;
    Recordset rs;
    // Any result other than 1 leaves estado at its default, Error.
    if (datos.AbrirConsulta(QStringLiteral("Select Max(Fecha) as Maxi, Min(Fecha) as Mini FROM Indices "), rs) != 1)
        return r;
    const QVariant maxi = rs.Eof() ? QVariant() : rs.Campo(QStringLiteral("Maxi"));
    const QVariant mini = rs.Eof() ? QVariant() : rs.Campo(QStringLiteral("Mini"));
    // An empty Indices gives NULL aggregates (or no row), which is told apart from a failed query
    // as Vacio.
    if (maxi.isNull() || mini.isNull() || !maxi.isValid() || !mini.isValid()) {
        r.estado = RangoIndices::Vacio;
        return r;
    }
    // Max and Min of a date column come back as day numbers.
    auto dia = [](const QVariant& v) {
        if (v.typeId() == QMetaType::QDate) return v.toDate();
        if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString) {
            if (auto n = FechaJet::DeTextoRegional(v.toString())) return FechaJet::Fecha(*n);
        }
        return FechaJet::Fecha(v.toDouble());
    };
    r.maxima = dia(maxi);
    r.minima = dia(mini);
    r.estado = RangoIndices::Hay;
    return r;
}

bool FechasDentro(const QString& fechaPago, const QString& fechaVto, const QDate& minima, const QDate& maxima)
{
    for (const QString& t : {fechaPago, fechaVto}) {
        const QDate d = VB::CDate(t);
        // Example with minima 1 Jan and maxima 31 Mar: 1 Jan is outside, 31 Mar inside; one bad
        // date makes the pair false.
        if (!d.isValid() || d <= minima || d > maxima) return false;
    }
    return true;
}

void VaciarFila(XArrayDB& a, int fila)
{
    // Only the exemption cell gets a number; every other cell gets an empty text.
    for (int c = 0; c < kColumnas; ++c) a.SetValue(fila, c, c == ColExento ? QVariant(0) : QVariant(QString()));
}

void VaciarLineas(XArrayDB& a)
{
    // Uses the array's own bounds on dimension 1, so rows beyond kFilas are emptied too.
    for (int f = a.LowerBound(1); f <= a.UpperBound(1); ++f) VaciarFila(a, f);
}

bool CargarLineas(AccesoDatos& datos, qlonglong sidId, XArrayDB& a)
{
    Recordset rs;
    // On a failed query the function returns before touching the array.
    if (datos.AbrirConsulta(QStringLiteral("Select * from Form_Sid3_Act Where Sid_ID = ?"), rs, {sidId}) != 1)
        return false;
    static const char* const kCampos[kColumnas] = {"SidAct_Codigo",  "SidAct_Denominacion", "SidAct_Exento",
                                                   "SidAct_NumEmp",  "SidAct_BaseMinimo",   "SidAct_Alicuota",
                                                   "SidAct_BaseImp", "SidAct_Zirodozo"};
    // Only the first kFilas lines are read; any further stored lines are left out of the array.
    for (int f = 0; f < kFilas; ++f) {
        if (!rs.Eof()) {
            for (int c = 0; c < kColumnas; ++c) a.SetValue(f, c, rs.Texto(QString::fromLatin1(kCampos[c])));
            // The exemption is a flag, not an amount: "1" and "0", as a new
            // period takes it from the registration.
            const QVariant exento = rs.Campo(QString::fromLatin1(kCampos[ColExento]));
            // A non-numeric exemption keeps the text that rs.Texto put in the cell above.
            if (EsNumero(exento)) a.SetValue(f, ColExento, VB::CStr(exento));
            rs.MoveNext();
        } else {
            VaciarFila(a, f);
        }
    }
    return true;
}

QVariantList ValoresLinea(qlonglong sidId, const XArrayDB& a, int fila)
{
    // The order must match the INSERT columns; the loop below relies on ColNumEmp through
    // ColZirodozo being consecutive and in that order.
    QVariantList v{sidId, Texto(a.Value(fila, ColCodigo)), Texto(a.Value(fila, ColDenominacion)),
                   ExentoGuardado(a.Value(fila, ColExento))};
    // An empty cell, or one that is no number, is stored as NULL.
    for (int c = ColNumEmp; c <= ColZirodozo; ++c) {
        const QVariant celda = a.Value(fila, c);
        v << (EsNumero(celda) ? QVariant(Numero(celda)) : QVariant());
    }
    return v;
}

bool GuardarLineas(AccesoDatos& datos, qlonglong sidId, const XArrayDB& a, QString* error)
{
    auto falla = [&](const QString& e) {
        if (error) *error = e;
        return false;
    };
    // Never lines under a return another program deleted (read inside the caller's save).
    if (!PadreGuardado(datos, QStringLiteral("Form_Sid3"), QStringLiteral("Sid_ID"), sidId))
        return falla(datos.UltimoError());
    // All stored lines go before any insert, so a row cleared in the array disappears; if an
    // insert fails, the deleted lines come back only if the caller rolls back.
    if (datos.Ejecutar(QStringLiteral("Delete FROM Form_Sid3_Act Where Sid_ID = ?"), QStringLiteral("OK"), {sidId}) !=
        QLatin1String("OK"))
        return falla(datos.UltimoError());
    const QString insert = QStringLiteral(
        "INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion,SidAct_Exento, SidAct_NumEmp, "
        "SidAct_BaseMinimo, SidAct_Alicuota, SidAct_BaseImp, SidAct_Zirodozo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Stops at kFilas or the array's upper bound, whichever comes first; skipping rows with a
    // blank code closes up gaps in the stored order.
    for (int f = 0; f < kFilas && f <= a.UpperBound(1); ++f) {
        if (Texto(a.Value(f, ColCodigo)).trimmed().isEmpty()) continue;
        if (datos.Ejecutar(insert, QStringLiteral("OK"), ValoresLinea(sidId, a, f)) != QLatin1String("OK"))
            return falla(datos.UltimoError());
    }
    return true;
}

std::optional<double> MinimoNomencla(AccesoDatos& datos, const QString& columna, const QStringList& codigos)
{
    // With no codes, no query is run.
    if (codigos.isEmpty()) return std::nullopt;
    QVariantList valores;
    for (const QString& c : codigos) valores << c;
    Recordset rs;
    // Each code is bound as a parameter in list order, and their count is passed to
    // SentenciaMinimo.
    if (datos.AbrirConsulta(SentenciaMinimo(columna, int(codigos.size())), rs, valores) != 1 || rs.Eof())
        return std::nullopt;
    const QVariant v = rs.Campo(0);
    // A NULL result, as when no code matched, gives nullopt, the same as a failed query.
    if (!v.isValid() || v.isNull() || !EsNumero(v)) return std::nullopt;
    return Numero(v);
}

} // namespace DatosSid3
