/*
 * Builds the SQL, the row texts and the docking rectangle for the control viewer, and withdraws a
 * declaration. Registro maps the operation to its table, its column prefix and its date and amount
 * columns, so one set of builders serves both withholdings and collections. Dates and the taxpayer
 * id are written into the SQL text, while the declaration number and the operation text are bound
 * to "?" parameters. BorrarDDJJ checks, clears the register rows and clears the payment rows
 * inside one Transaccion, and confirms only after every step succeeds.
 */
#include "agents/Control_ARPDatos.h"

#include "platform/AccesoDatos.h"
#include "platform/FilaGuardada.h"
#include "platform/Transaccion.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

#include <cmath>

namespace ControlARP {

namespace {
struct Registro {
    QString tabla, p, fecha, importe;
};
// Every value other than Percepcion, Ninguna included, gets the retention names, so callers rule
// out Ninguna first.
Registro RegistroDe(Operacion op)
{
    if (op == Operacion::Percepcion)
        return {QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_"),
                QStringLiteral("AgPer_Fecha_Percepcion"), QStringLiteral("AgPer_Imp_Percibido")};
    return {QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_"), QStringLiteral("AgRet_Fecha_Retencion"),
            QStringLiteral("AgRet_Imp_Retenido")};
}

const QString kRetencion = QStringLiteral("Retención");
const QString kPercepcion = QStringLiteral("Percepción");
} // namespace

Operacion OperacionDe(const QString& texto, bool exacta)
{
    // With exacta false, "retención" also matches; with exacta true, only the exact text does.
    const Qt::CaseSensitivity cs = exacta ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (texto.compare(kRetencion, cs) == 0) return Operacion::Retencion;
    if (texto.compare(kPercepcion, cs) == 0) return Operacion::Percepcion;
    return Operacion::Ninguna;
}

QString FiltroPeriodo(Operacion op, const QDate& desde, const QDate& hasta)
{
    // Ninguna yields an empty filter, which appends nothing to a query.
    if (op == Operacion::Ninguna) return {};
    const Registro r = RegistroDe(op);
    const QString col = r.tabla + QLatin1Char('.') + r.fecha;
    // Both bounds are inclusive and use day serials. The leading and trailing spaces let the text
    // be appended directly after "Where CMD.CMD_ID = n".
    return QStringLiteral(" AND ") + col + QStringLiteral(" >= ") + QString::number(VB::SerialFecha(desde)) +
        QStringLiteral(" AND ") + col + QStringLiteral(" <= ") + QString::number(VB::SerialFecha(hasta)) +
        QStringLiteral(" ");
}

QString SentenciaLista(Operacion op, qlonglong cmdId, const QString& filtro)
{
    const Registro r = RegistroDe(op);
    const QString t = r.tabla + QLatin1Char('.');
    // The aliases cross over: the base becomes Col5 and the amount Col3. The date is multiplied by
    // 1 and read back by FilaConstancia as a day serial. Rows come in date order, and the last
    // four fields carry the declaration marks.
    return QStringLiteral("SELECT ") + t + r.p + QStringLiteral("Contribuyente as Col1, ") + t + r.fecha +
        QStringLiteral(" * 1 as Col2, ") + t + r.p + QStringLiteral("BaseImp as Col5, ") + t + r.p +
        QStringLiteral("Alicuota as Col4, ") + t + r.importe + QStringLiteral(" as Col3, ") + r.p +
        QStringLiteral("FechaDDJJ as DDJJ, ") + r.p + QStringLiteral("Periodo_DDJJOutDate as DDJJOut, ") + r.p +
        QStringLiteral("DDJJNumForm as DDJJNumForm, ") + r.p + QStringLiteral("DDJJFechaPres as DDJJFechaPres ") +
        QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN ") + r.tabla +
        QStringLiteral(" ON Form_Cp01.CP01_ID = ") + t + QStringLiteral("CP01_ID ") +
        QStringLiteral(" Where CMD.CMD_ID = ") + QString::number(cmdId) + QStringLiteral(" ") + filtro +
        QStringLiteral(" ORDER BY  ") + t + r.fecha;
}

QString SentenciaSumas(Operacion op, qlonglong cmdId, const QString& filtro)
{
    const Registro r = RegistroDe(op);
    const QString t = r.tabla + QLatin1Char('.');
    // The two sums use the same joins, taxpayer and filter as the list, so the footers total
    // exactly the rows listed.
    return QStringLiteral("Select Sum(") + t + r.importe + QStringLiteral(") as SumReten, ") + QStringLiteral(" Sum(") +
        t + r.p + QStringLiteral("BaseImp) as SumBImp  ") +
        QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) ") +
        QStringLiteral("       INNER JOIN ") + r.tabla + QStringLiteral(" ON Form_Cp01.CP01_ID = ") + t +
        QStringLiteral("CP01_ID ") + QStringLiteral(" Where CMD.CMD_ID = ") + QString::number(cmdId) +
        QStringLiteral(" ") + filtro;
}

QString Titulo(Operacion op, const QString& desdeTexto, const QString& hastaTexto)
{
    switch (op) {
    case Operacion::Retencion:
        return QStringLiteral("Registro de liquidaciones de Retenciones del período ") + desdeTexto +
            QStringLiteral(" hasta ") + hastaTexto;
    case Operacion::Percepcion:
        return QStringLiteral("Registro de Percepciones del período ") + desdeTexto + QStringLiteral(" hasta ") +
            hastaTexto;
    default:
        return {};
    }
}

QString TextoImporte(const QVariant& valor, int decimales)
{
    if (!valor.isValid() || valor.isNull()) return {};
    bool ok = false;
    double n = valor.toDouble(&ok);
    if (!ok || valor.typeId() == QMetaType::QString) n = VB::CDbl(valor.toString(), &ok);
    if (!ok) return {};
    return VB::Format(QVariant(n), QStringLiteral("#,##0.") + QString(decimales, QLatin1Char('0')));
}

QStringList FilaConstancia(const Recordset& rs)
{
    const QVariant fecha = rs.Campo(QStringLiteral("Col2"));
    // The serial is floored, so a time of day inside it is dropped; a null date leaves the cell
    // empty.
    const QString textoFecha =
        fecha.isNull() ? QString() : VB::CStr(VB::FechaDeSerial(int(std::floor(fecha.toDouble()))));
    // The cells follow the seven visible grid columns, and the rate is given four decimals.
    return {rs.Texto(QStringLiteral("Col1")),
            textoFecha,
            TextoImporte(rs.Campo(QStringLiteral("Col5"))),
            TextoImporte(rs.Campo(QStringLiteral("Col4")), 4),
            TextoImporte(rs.Campo(QStringLiteral("Col3"))),
            rs.Texto(QStringLiteral("DDJJ")),
            rs.Texto(QStringLiteral("DDJJOut"))};
}

QStringList FilaTotales(const QString& sumaBases, const QString& sumaImportes)
{
    // Seven cells matching FilaConstancia, with the two sums under the base and amount columns.
    return {QStringLiteral("Totales"), QString(), sumaBases, QString(), sumaImportes, QString(), QString()};
}

DDJJ DeLaFila(const Recordset& rs)
{
    DDJJ d;
    // Without a current row, d is returned without estado set to Hay.
    if (rs.State() != Recordset::adStateOpen || rs.Eof() || rs.Bof()) return d;
    d.numero = rs.Texto(QStringLiteral("DDJJNumForm")).trimmed();
    // A blank or all-space number counts as no declaration.
    if (d.numero.isEmpty()) return d;
    d.estado = DDJJ::Hay;
    d.fechaPres = rs.Campo(QStringLiteral("DDJJFechaPres")).toDate();
    return d;
}

DDJJ PrimeraDelPeriodo(const QString& operacion, qlonglong cmdId, const QDate& desde, const QDate& hasta)
{
    // Only declared payments of this taxpayer and operation whose period lies fully inside desde
    // to hasta qualify. The lowest ARP_ID comes first and is the one returned.
    const QString sql = QStringLiteral(" Select Arp_DDJJNumForm, Arp_DDJJFechaPres ") +
        QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ") +
        QStringLiteral("       ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN Form_ARP ") +
        QStringLiteral("            ON Form_Cp01.CP01_ID = Form_ARP.CP01_ID ") +
        QStringLiteral(" Where Arp_DDJJNumForm is not null ") + QStringLiteral("   AND Arp_FechaDDJJ is not null") +
        QStringLiteral("   AND Arp_DDJJNumForm <> '' ") + QStringLiteral("   AND ARP_Operacion = ? ") +
        QStringLiteral("   AND CMD.CMD_ID = ") + QString::number(cmdId) + QStringLiteral(" ") +
        QStringLiteral("   AND ARP_Desde >= ") + QString::number(VB::SerialFecha(desde)) +
        QStringLiteral("   AND ARP_Hasta <= ") + QString::number(VB::SerialFecha(hasta)) +
        QStringLiteral(" ORDER BY Form_ARP.ARP_ID");
    Recordset rs;
    DDJJ d;
    // A failed query is reported as ErrorBase, which Cmd_Borrar keeps apart from finding no
    // declaration.
    if (MiModulo::Datos().AbrirConsulta(sql, rs, {operacion}) != 1) {
        d.estado = DDJJ::ErrorBase;
        return d;
    }
    if (rs.Eof()) return d;
    d.estado = DDJJ::Hay;
    d.numero = rs.Texto(QStringLiteral("Arp_DDJJNumForm"));
    d.fechaPres = rs.Campo(QStringLiteral("Arp_DDJJFechaPres")).toDate();
    return d;
}

Retiro BorrarDDJJ(Operacion op, const QString& operacion, const QString& numero, qlonglong cmdId, QString* error)
{
    AccesoDatos& datos = MiModulo::Datos();
    // The reason is stored only when the caller passed somewhere to put it.
    auto falla = [&](const QString& razon) {
        if (error) *error = razon;
        return Retiro::Fallido;
    };
    if (op == Operacion::Ninguna || numero.trimmed().isEmpty()) return falla(QStringLiteral("Sin declaración"));
    const Registro r = RegistroDe(op);
    // The subquery limits every check and update to the forms of this taxpayer.
    const QString delContribuyente = QStringLiteral(" AND CP01_ID IN (SELECT CP01_ID FROM Form_Cp01 WHERE CMD_ID = ") +
        QString::number(cmdId) + QStringLiteral(")");
    // The rows of the declaration: the operation's register rows and payments of the taxpayer.
    const QString filas = QStringLiteral(" Where ") + r.p + QStringLiteral("DDJJNumForm = ?") + delContribuyente;
    const QString pagos = QStringLiteral(" Where Arp_DDJJNumForm = ?   AND ARP_Operacion = ? ") + delContribuyente;
    // Every return before Confirmar leaves the transaction unconfirmed.
    Transaccion t(datos);
    if (!t.Iniciada()) return falla(t.Error());
    // A taxpayer another program deleted has nothing left to unmark: no "DDJJ borradas...".
    if (!PadreGuardado(datos, QStringLiteral("CMD"), QStringLiteral("CMD_ID"), cmdId)) return falla(datos.UltimoError());
    // The declaration was read before the questions: one that another
    // program withdrew meanwhile is named as gone, and nothing is changed.
    bool esta = false;
    // The declaration counts as present if either the register table or the payments table still
    // has a row for it. Either query failing ends the withdrawal as Fallido.
    for (const auto& [consulta, valores] :
         {std::pair{QStringLiteral("Select TOP 1 ") + r.p + QStringLiteral("DDJJNumForm From ") + r.tabla + filas,
                    QVariantList{numero}},
          std::pair{QStringLiteral("Select TOP 1 Arp_DDJJNumForm From Form_ARP") + pagos,
                    QVariantList{numero, operacion}}}) {
        Recordset rs;
        if (datos.AbrirConsulta(consulta, rs, valores) != 1) return falla(datos.UltimoError());
        esta = esta || !rs.Eof();
        rs.Close();
    }
    // When the declaration is in neither table, nothing is updated and the caller gets
    // DDJJBorrada's message.
    if (!esta) {
        if (error) *error = DDJJBorrada(numero);
        return Retiro::NoEsta;
    }
    // Clears the four declaration marks on the register rows that carry this number.
    const QString registro = QStringLiteral("Update ") + r.tabla + QStringLiteral(" Set ") + r.p +
        QStringLiteral("FechaDDJJ = NULL, ") + r.p + QStringLiteral("Periodo_DDJJOutDate = NULL, ") + r.p +
        QStringLiteral("DDJJNumForm = NULL, ") + r.p + QStringLiteral("DDJJFechaPres = NULL ") + filas;
    // Success is read as Ejecutar returning the "OK" text passed to it; anything else is taken as
    // failure.
    if (datos.Ejecutar(registro, QStringLiteral("OK"), {numero}) != QLatin1String("OK"))
        return falla(datos.UltimoError());
    if (datos.Ejecutar(QStringLiteral(" Update Form_ARP  Set Arp_FechaDDJJ = NULL,  Arp_Periodo_DDJJOutDate = NULL, "
                                      " Arp_DDJJNumForm = NULL,  Arp_DDJJFechaPres = NULL ") +
                           pagos,
                       QStringLiteral("OK"), {numero, operacion}) != QLatin1String("OK"))
        return falla(datos.UltimoError());
    // The commit runs only after both updates have succeeded.
    if (!t.Confirmar()) return falla(t.Error());
    return Retiro::Hecho;
}

QString DDJJBorrada(const QString& numero)
{
    return QStringLiteral("La DDJJ N° %1 ya no está en la base de datos: otro programa la borró...").arg(numero);
}

QRect Ubicacion(const QRect& dueno, int altoPropio)
{
    // The rectangle shares the owner's bottom edge and width. For example, an owner at (100,200)
    // measuring 800×600 with altoPropio 330 gives (100,470), 800×330.
    return QRect(dueno.left(), dueno.top() + dueno.height() - altoPropio, dueno.width(), altoPropio);
}

} // namespace ControlARP
