/*
 * Runs the checks that accept the period and trámite of a new monthly return, and normalises what
 * the month and year boxes hold. Aceptar goes in a fixed order and stops at the first refusal. An
 * empty box or an impossible date gives Nada with no message. Then come a period after the current
 * month, a missing index for the month of payment, no trámite chosen, the Anticipo check of
 * ComprobarAnticipo, and last the period's own rate, whose text comes back with Aceptado. A query
 * that cannot be read refuses with the database's reason rather than passing.
 */
#include "monthly/PeriodoSid3.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Regional.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

namespace PeriodoSid3 {

namespace {
const QString CrLf = QStringLiteral("\r\n");
const QString kErrorBase = QStringLiteral("Error al acceder a la base de datos...");

// Only estado, mensaje and estilo are set; alTramite stays false and tasa empty unless the caller
// changes them.
Aceptacion rechazo(const QString& mensaje, int estilo = Dlg::vbOKOnly)
{
    Aceptacion a;
    a.estado = Aceptacion::Rechazo;
    a.mensaje = mensaje;
    a.estilo = estilo;
    return a;
}
} // namespace

Mes NormalizarMes(const QString& texto)
{
    Mes m;
    // The leading number of the text, cut to a whole one: "007" gives 7 and the box shows "7".
    const qlonglong n = qlonglong(VB::Val(texto));
    m.texto = QString::number(n);
    // Zero, negatives and 13 or more fall here: "13" leaves an empty text with fuera set.
    if (n < 1 || n > 12) {
        m.texto.clear();
        m.fuera = true;
    }
    return m;
}

QString NormalizarAnio(const QString& texto)
{
    qlonglong n = qlonglong(VB::Val(texto));
    // The cap comes before the addition, so a two-digit year never meets it: "99" gives 1999 and
    // "2500" gives 2200.
    if (n > 2200) n = 2200;
    if (n < 100) n += 1900;
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

void PeriodoPropuesto(const QDate& hoy, QString& mes, QString& anio)
{
    // One month back from today; in January both the month (12) and the year step back.
    const QDate d = hoy.addMonths(-1);
    mes = QString::number(d.month());
    anio = QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString TasaComoTexto(double tasa)
{
    // Seven significant digits, as a single-precision number prints.
    QString s = QString::number(double(float(tasa)), 'g', 7);
    // Qt writes a point; the regional separator replaces it, so 1.55 becomes "1,55" where that
    // separator is a comma.
    s.replace(QLatin1Char('.'), Regional::Actual().separadorDecimal);
    return s;
}

Aceptacion Aceptar(AccesoDatos& datos, const QString& mes, const QString& anio, int tramite, qlonglong cmdId,
                   qlonglong cp01Id, const QDate& hoy, const QString& separadorFecha)
{
    if (mes.isEmpty() || anio.isEmpty()) return {};
    const int m = int(VB::Val(mes)), y = int(VB::Val(anio));
    const QDate periodo(y, m, 1);
    // An impossible month or year (month 13, year 0) gives an invalid date and Nada, as an empty
    // box does.
    if (!periodo.isValid()) return {};
    auto noLeido = [&datos] { return rechazo(MiModulo::ConMotivoBase(datos, kErrorBase)); };
    // Whole months from the period to the first of the current month: the current month gives 0
    // and passes, the next one gives -1 and is refused.
    if (VB::DateDiff(QStringLiteral("m"), periodo, QDate(hoy.year(), hoy.month(), 1)) < 0)
        return rechazo(QStringLiteral("Ud. no puede liquidar el CP03 por anticipado..."), Dlg::vbExclamation);
    {
        Recordset rs;
        // The index looked up is the one dated a month after the period, the month of payment;
        // only a result of 1 counts as read.
        if (datos.AbrirConsulta(QStringLiteral("Select Indice from Indices Where Fecha = ?"), rs,
                                {periodo.addMonths(1)}) != 1)
            return noLeido();
        if (rs.Eof())
            return rechazo(QStringLiteral("Ud. no puede liquidar un período sin tener ingresada la tasa "
                                          "correspondiente...") +
                           CrLf + QStringLiteral("Ud. debe cargar el índice correspondiente al mes de pago..."));
    }
    // Checked after the index, so a missing index is told before a missing trámite; alTramite lets
    // the dialog send the focus to the kind list.
    if (tramite == 0) {
        Aceptacion a = rechazo(QStringLiteral("Seleccione el trámite..."));
        a.alTramite = true;
        return a;
    }
    // Only a Rechazo stops acceptance; Nada from the check lets it go on.
    if (Aceptacion a = ComprobarAnticipo(datos, mes, anio, tramite, cmdId, cp01Id, separadorFecha);
        a.estado == Aceptacion::Rechazo)
        return a;
    Recordset rs;
    // The rate, unlike the index, is read at the period's own first day.
    if (datos.AbrirConsulta(QStringLiteral("Select Tasa from Indices Where Fecha = ?"), rs, {periodo}) != 1)
        return noLeido();
    if (rs.Eof())
        return rechazo(QStringLiteral("No tiene la tasa correspondiente al periodo ") + mes + QStringLiteral(" del ") +
                       anio + QStringLiteral("..."));
    Aceptacion a;
    a.estado = Aceptacion::Aceptado;
    a.tasa = TasaComoTexto(rs.Campo(QStringLiteral("Tasa")).toDouble());
    return a;
}

Aceptacion ComprobarAnticipo(AccesoDatos& datos, const QString& mes, const QString& anio, int tramite, qlonglong cmdId,
                             qlonglong cp01Id, const QString& separadorFecha)
{
    const int m = int(VB::Val(mes)), y = int(VB::Val(anio));
    // The query takes the boxes as numbers; the messages keep them as typed, joined by the date
    // separator.
    const QString periodoTexto = mes + separadorFecha + anio;
    // Any other trámite code runs no query and gets Nada.
    if (tramite == kAnticipo || tramite == kRectificativa) {
        Recordset rs;
        const bool anticipo = tramite == kAnticipo;
        // Both statements count rows of trámite 4, the Anticipo code: the first under this filing,
        // the second under every filing of the same Cmd_ID through the join.
        const QString sql = anticipo
            ? QStringLiteral("Select count(*) as NumRow from Form_Sid3  Where Sid_Mes = ?   AND Sid_Año = ?   AND "
                             "Sid_Tramite = 4    AND CP01_ID = ?")
            // The taxpayer's filings are those that name it; its own row adds nothing to the count.
            : QStringLiteral("Select count(*) as NumRow FROM Form_Cp01 INNER JOIN Form_Sid3 ON Form_Cp01.CP01_ID = "
                             "Form_Sid3.CP01_ID WHERE Form_Cp01.Cmd_ID = ?   AND Sid_Mes = ?   AND Sid_Año = ?   AND "
                             "Sid_Tramite = 4 ");
        // Values in the order of each statement's placeholders.
        const QVariantList valores = anticipo ? QVariantList{m, y, cp01Id} : QVariantList{cmdId, m, y};
        // A count that cannot be read refuses: the check is never skipped.
        if (datos.AbrirConsulta(sql, rs, valores) != 1 || rs.Eof())
            return rechazo(MiModulo::ConMotivoBase(datos, kErrorBase));
        const qlonglong n = rs.Campo(QStringLiteral("NumRow")).toLongLong();
        // An Anticipo is refused when one already exists; a Rectificativa when none does.
        if (anticipo && n > 0)
            return rechazo(QStringLiteral("Ud. ya tiene ingresado un anticipo para el período ") + periodoTexto +
                           QStringLiteral("..."));
        if (!anticipo && n == 0)
            return rechazo(QStringLiteral("Ud. no tiene ingresado el anticipo para el período ") + periodoTexto + CrLf +
                           QStringLiteral("No puede realizar rectificativa en éstas condiciones..."));
    }
    return {};
}

} // namespace PeriodoSid3
