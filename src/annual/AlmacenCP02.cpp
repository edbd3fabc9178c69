/*
 * Moves the two line tables of a stored annual return, the activity lines and the monthly advance
 * lines, between the database and the grid arrays. The loaders fill the arrays by query column
 * position. The Sentencias functions turn an array back into one delete followed by inserts, and
 * the Guardar functions run these through GuardarBajoRetorno together with the check on the parent
 * CP02 row. Identidad, CondicionTramite and ReglaDelPeriodo decide whether a return's year and
 * kind may be stored beside the taxpayer's other returns.
 */
#include "annual/AlmacenCP02.h"

#include "annual/ReglasCP02.h"
#include "platform/AccesoDatos.h"
#include "platform/FilaGuardada.h"
#include "platform/Grilla.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

namespace CP02 {

namespace {
QString texto(const XArrayDB& t, int f, int c) { return VB::CStr(t.Value(f, c)); }

// An amount: its number with "." as decimal point, or null for an empty cell.
QString importe(const QString& celda)
{
    return celda.isEmpty() ? QStringLiteral("null") : MiModulo::FormatoNumero(celda, -1, QStringLiteral("Null"));
}

// The exemption mark as the cell holds it; an empty cell is "not exempt".
QString marcaExento(const QString& celda)
{
    if (celda.isEmpty()) return QStringLiteral("0");
    if (VB::IsNumeric(celda)) return MiModulo::FormatoNumero(celda, -1, QStringLiteral("0"));
    return SqlTexto(celda);
}
} // namespace

Carga CargarLineasImpAnual(AccesoDatos& datos, qlonglong cp02Id, XArrayDB& tabla)
{
    // The array is zero-filled before the query, so on Error or SinLineas every row still holds 0
    // as exemption mark.
    ImpAnualConCeros(tabla);
    Recordset rs;
    const QString sql = QStringLiteral("Select CPIA_Codigo, CPIA_Actividad,CPIA_Exento,CPIA_BaseImponible, "
                                       "CPIA_Alicuota, CPIA_Zirodozo, CPIA_NumEmp ") +
        QStringLiteral(" FROM Cp02_ImpAnual Where CP02_ID = ") + QString::number(cp02Id) +
        QStringLiteral(" ORDER BY CPIA_ID ");
    if (datos.AbrirConsulta(sql, rs) != 1) return Carga::Error;
    if (rs.Eof()) return Carga::SinLineas;
    // Values are copied by position: the code comes from field 0, and ColActividad through
    // ColNumEmp are used as field indexes too. Reordering the select or the constants therefore
    // misplaces values.
    for (int f = 0; !rs.Eof() && f < kFilasImpAnual; rs.MoveNext(), ++f) {
        tabla.SetValue(f, ColCodigo, VB::CStr(rs.Campo(0)).trimmed());
        for (int c = ColActividad; c <= ColNumEmp; ++c) tabla.SetValue(f, c, VB::CStr(rs.Campo(c)));
    }
    rs.Close();
    return Carga::Cargada;
}

Carga CargarLineasAnticipo(AccesoDatos& datos, qlonglong cp02Id, XArrayDB& tabla)
{
    PrepararAnticipo(tabla);
    Recordset rs;
    const QString sql = QStringLiteral("Select CPAM_Mes, CPAM_FechaPago, CPAM_BaseImponible, CPAM_AnticipDeter, "
                                       "CPAM_ZirodozoMin, CPAM_TotalComp, CPAM_Retenciones, CPAM_Saldo, CPAM_Depos ") +
        QStringLiteral(" FROM Cp02_AnticMin Where CP02_ID = ") + QString::number(cp02Id) +
        QStringLiteral(" ORDER BY CPAM_ID ");
    if (datos.AbrirConsulta(sql, rs) != 1) return Carga::Error;
    // The result is decided before the loop, because Eof is true after it whether or not lines
    // existed.
    const Carga r = rs.Eof() ? Carga::SinLineas : Carga::Cargada;
    int f = 0;
    for (; !rs.Eof() && f < kFilasAnticipo; rs.MoveNext(), ++f) {
        const QString mes = VB::CStr(rs.Campo(ColMes)).trimmed();
        // A month stored with a blank name takes the name of its row position.
        tabla.SetValue(f, ColMes, mes.isEmpty() ? NombreMes(f) : mes);
        const QVariant fecha = rs.Campo(ColFechaPago);
        // The date may arrive as a date-time or as a date; a null or invalid one leaves the cell
        // empty.
        const QDate d = fecha.typeId() == QMetaType::QDateTime ? fecha.toDateTime().date() : fecha.toDate();
        tabla.SetValue(f, ColFechaPago, d.isValid() ? VB::CStr(d) : QString());
        for (int c = ColBaseMes; c <= ColDepositos; ++c) tabla.SetValue(f, c, VB::CStr(rs.Campo(c)));
    }
    // Rows below the last stored month get only their month name.
    for (; f < kFilasAnticipo; ++f) tabla.SetValue(f, ColMes, NombreMes(f));
    rs.Close();
    return r;
}

QStringList SentenciasImpAnual(qlonglong cp02Id, const XArrayDB& tabla)
{
    const QString n = QString::number(cp02Id);
    QStringList s{QStringLiteral("Delete FROM Cp02_ImpAnual Where Cp02_ID = ") + n};
    // Only rows with a non-blank code become inserts, so a row with amounts but no code is dropped
    // on save.
    for (int f = 0; f < kFilasImpAnual; ++f) {
        if (texto(tabla, f, ColCodigo).trimmed().isEmpty()) continue;
        const QString empleados = texto(tabla, f, ColNumEmp);
        // The employee count is written as SoloDigitos' result through Val with no decimals, and
        // an empty cell is written as null.
        s << QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_Exento, "
                            "CPIA_BaseImponible, CPIA_Alicuota, CPIA_Zirodozo, CPIA_NumEmp ) ") +
                QStringLiteral(" VALUES ") + QStringLiteral(" (") + n + QStringLiteral(", ") +
                SqlTexto(texto(tabla, f, ColCodigo)) + QStringLiteral(", ") + SqlTexto(texto(tabla, f, ColActividad)) +
                QStringLiteral(", ") + marcaExento(texto(tabla, f, ColExento)) + QStringLiteral(", ") +
                importe(texto(tabla, f, ColBase)) + QStringLiteral(", ") + importe(texto(tabla, f, ColAlicuota)) +
                QStringLiteral(", ") + importe(texto(tabla, f, ColZirodozo)) + QStringLiteral(", ") +
                (empleados.isEmpty() ? QStringLiteral("null")
                                     : QString::number(VB::Val(Utilidades().SoloDigitos(empleados)), 'f', 0)) +
                QStringLiteral(" ) ");
    }
    return s;
}

QStringList SentenciasAnticipo(qlonglong cp02Id, const XArrayDB& tabla)
{
    const QString n = QString::number(cp02Id);
    QStringList s{QStringLiteral("Delete FROM Cp02_AnticMin Where Cp02_ID = ") + n};
    // Every one of the kFilasAnticipo months is inserted, even an empty one, with null for each
    // date or amount that does not parse.
    for (int f = 0; f < kFilasAnticipo; ++f) {
        const QString fecha = texto(tabla, f, ColFechaPago);
        // The payment date is written as its SerialFecha day number when IsDate accepts it,
        // otherwise as NULL.
        QString sql = QStringLiteral("INSERT INTO Cp02_AnticMin (CP02_ID, CpAM_Mes, CpAM_FechaPago, "
                                     "CPAM_BaseImponible, CPAM_AnticipDeter, CPAM_ZirodozoMin, CPAM_TotalComp, "
                                     "CPAM_Retenciones, CPAM_Saldo, CPAM_Depos ) ") +
            QStringLiteral(" VALUES ") + QStringLiteral(" (") + n + QStringLiteral(", ") +
            SqlTexto(texto(tabla, f, ColMes)) + QStringLiteral(", ") +
            (VB::IsDate(fecha) ? QString::number(VB::SerialFecha(VB::CDate(fecha))) : QStringLiteral("NULL"));
        for (int c = ColBaseMes; c <= ColDepositos; ++c) {
            const QString celda = texto(tabla, f, c);
            sql += QStringLiteral(", ") +
                (VB::IsNumeric(celda) ? MiModulo::FormatoNumero(celda, -1, QString()) : QStringLiteral("null"));
        }
        s << sql + QStringLiteral(" ) ");
    }
    return s;
}

namespace {
// Lines are never written under a return another program deleted: they would
// belong to no return. The check and the statements are one transaction (a
// savepoint inside the return's save).
bool GuardarBajoRetorno(qlonglong cp02Id, const QStringList& sentencias, QString* motivo)
{
    AccesoDatos& datos = MiModulo::Datos();
    // Each step runs only while no failure is recorded, in this order: start, PadreGuardado check
    // on the CP02 row, statements, commit. So falla holds the first error, and on failure the
    // Transaccion is left unconfirmed.
    Transaccion t(datos);
    QString falla = t.Iniciada() ? QString() : t.Error();
    if (falla.isEmpty() && !PadreGuardado(datos, QStringLiteral("CP02"), QStringLiteral("CP02_ID"), cp02Id))
        falla = datos.UltimoError();
    // EjecutarEnTransaccion may fail without filling falla; the connection's last error is taken
    // instead.
    if (falla.isEmpty() && !MiModulo::EjecutarEnTransaccion(sentencias, &falla) && falla.isEmpty())
        falla = datos.UltimoError();
    if (falla.isEmpty() && !t.Confirmar()) falla = t.Error();
    if (falla.isEmpty()) return true;
    if (motivo) *motivo = falla;
    return false;
}
} // namespace

bool GuardarLineasImpAnual(qlonglong cp02Id, const XArrayDB& tabla, QString* motivo)
{
    return GuardarBajoRetorno(cp02Id, SentenciasImpAnual(cp02Id, tabla), motivo);
}

bool GuardarLineasAnticipo(qlonglong cp02Id, const XArrayDB& tabla, QString* motivo)
{
    return GuardarBajoRetorno(cp02Id, SentenciasAnticipo(cp02Id, tabla), motivo);
}

bool BorrarLineasImpAnual(qlonglong cp02Id, QString* motivo)
{
    // A single delete goes through the savers' path, so the parent check and the transaction apply
    // to it as well.
    return GuardarBajoRetorno(
        cp02Id, {QStringLiteral("Delete FROM Cp02_ImpAnual Where Cp02_ID = ") + QString::number(cp02Id)}, motivo);
}

Identidad Identidad::De(const QString& periodo, const QString& tramite)
{
    return {qlonglong(VB::Val(periodo)), tramite};
}

bool Identidad::operator==(const Identidad& o) const
{
    // Kinds compare without regard to case, so "original" and "Original" are one identity.
    return periodo == o.periodo && tramite.compare(o.tramite, Qt::CaseInsensitive) == 0;
}

QString CondicionTramite(const QString& tramite)
{
    // A return whose kind was cleared is stored without one (no text at
    // all): it is the kind "none", which a cleared kind looks for too.
    return QStringLiteral("COALESCE(CP02.Cp02_Tramite, '') = ") + tramite;
}

// Makes at most two reads. For example, a new Rectificativa for 2022 that is not accepted first
// checks that no other 2022 Rectificativa exists. It then needs a 2022 Original, and without one
// it returns the "No existe trámite original" text.
std::optional<QString> ReglaDelPeriodo(AccesoDatos& datos, qlonglong cmdId, qlonglong cp02Id, const Identidad& guardar,
                                       bool aceptada, const QString& original, const QString& rectificativa)
{
    // Stored as accepted: the update changes neither its year nor its kind.
    if (cp02Id > 0 && aceptada) return QString();
    // The taxpayer's other returns of the year and kind.
    const auto otras = [&](const QString& tipo) -> std::optional<bool> {
        Recordset rs;
        const QString sql = QStringLiteral("Select CP02.CP02_ID FROM Form_Cp01 INNER JOIN CP02 ON "
                                           "Form_Cp01.CP01_ID = CP02.CP01_ID WHERE Form_Cp01.Cmd_ID = ? AND ") +
            CondicionTramite(QStringLiteral("?")) + QStringLiteral(" AND CP02.Cp02_Periodo = ? AND CP02.CP02_ID <> ?");
        // An empty kind is bound as an empty, non-null text so that it equals the '' COALESCE
        // gives a kindless return. CP02_ID <> ? leaves out the return being saved, so a stored one
        // is not counted against itself.
        if (datos.AbrirConsulta(sql, rs,
                                {cmdId, tipo.isEmpty() ? QStringLiteral("") : tipo, guardar.periodo, cp02Id}) != 1)
            return std::nullopt;
        const bool hay = !rs.Eof();
        rs.Close();
        return hay;
    };
    const std::optional<bool> igual = otras(guardar.tramite);
    if (!igual) return std::nullopt;
    if (*igual) {
        // For example, year 2022 with kind Original is named "2022 Original", and with no kind it
        // is just "2022".
        QString cual = QString::number(guardar.periodo);
        if (!guardar.tramite.isEmpty()) cual += QLatin1Char(' ') + guardar.tramite;
        return QStringLiteral("El período ") + cual +
            QStringLiteral(" ya está almacenado: búsquelo en la lista de períodos...");
    }
    // A Rectificativa accepted beside its Original stays storable once that
    // Original is deleted, as one already stored does.
    if (aceptada || guardar.tramite.compare(rectificativa, Qt::CaseInsensitive) != 0) return QString();
    // Only a Rectificativa that is not accepted gets here; it needs another return of its year
    // with the Original kind.
    const std::optional<bool> hayOriginal = otras(original);
    if (!hayOriginal) return std::nullopt;
    if (!*hayOriginal) return QStringLiteral("No existe trámite original del período para hacer una rectificativa...");
    return QString();
}

} // namespace CP02
