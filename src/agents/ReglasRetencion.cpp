/*
 * Implements the register rules for two registers, withholding and collection. Each register is a
 * Registro whose table, prefix and date column fill the statement templates through Con. Amounts
 * are read by LecturaValores and formatted by Importacion. Marks and guarded deletes go to
 * MarcasDDJJ, and the month's payments are counted over the CMD, Form_Cp01 and Form_ARP join. No
 * function keeps state beyond the two constant Registro values, so they may be called in any
 * order.
 */
#include "agents/ReglasRetencion.h"

#include "agents/ImportacionRegistro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/VB.h"

namespace ReglasRetencion {

const Registro kRetencion{"Form_AgentRetencion", "AgRet", "AgRet_Fecha_Retencion", "Retención", "retención"};
const Registro kPercepcion{"Form_AgentPercepcion", "AgPer", "AgPer_Fecha_Percepcion", "Percepción", "percepción"};

namespace {
// The statement text with the register's names in place of "T", "P" and "F".
QString Con(const Registro& r, QString sql)
{
    // Each placeholder is replaced wherever it occurs. The inserted names hold no braces, so the
    // order of the three calls never changes the result: "{P}_ID" with kRetencion gives
    // "AgRet_ID".
    sql.replace(QStringLiteral("{T}"), QString::fromUtf8(r.tabla));
    sql.replace(QStringLiteral("{F}"), QString::fromUtf8(r.columnaFecha));
    sql.replace(QStringLiteral("{P}"), QString::fromUtf8(r.prefijo));
    return sql;
}
} // namespace

LecturaValores::Tecleado LeerImporte(const QString& texto)
{
    return LecturaValores::LeerTecleado(texto, {kEnterosImporte});
}

LecturaValores::Tecleado LeerAlicuota(const QString& texto)
{
    return LecturaValores::LeerTecleado(texto, {kEnterosAlicuota, kDecimalesAlicuota});
}

Importes CalcularImportes(const QString& base, const QString& alicuota)
{
    // The amount is computed from the two values as read, so base 1000 and rate 3.5 give 1000 x
    // 3.5 / 100 = 35 before formatting.
    const double b = LeerImporte(base).Valor(), a = LeerAlicuota(alicuota).Valor();
    return {Importacion::FormatoImporte(b), Importacion::FormatoAlicuota(a), Importacion::FormatoImporte(a * b / 100)};
}

QString OrdenarEntero(const QString& texto)
{
    QString t = texto;
    // One pass can leave a new pair behind, so passes repeat until one changes nothing. "1 - -2"
    // becomes "1--2" after the first pass, "1-2" after the second, and is returned on the third.
    // The loop ends because every replacement and the trim only shorten the text.
    for (;;) {
        const QString antes = t;
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
        t.replace(QStringLiteral("--"), QStringLiteral("-"));
        t.replace(QStringLiteral("- "), QStringLiteral("-"));
        t.replace(QStringLiteral(" -"), QStringLiteral("-"));
        t = t.trimmed();
        if (t == antes) return t;
    }
}

MarcasDDJJ::Marcas LeerMarcas(AccesoDatos& datos, qlonglong clave, const Registro& r)
{
    return MarcasDDJJ::Leer(datos, r.tabla, r.prefijo, clave);
}

MarcasDDJJ::Borrado BorrarFila(AccesoDatos& datos, qlonglong clave, const Registro& r)
{
    return MarcasDDJJ::BorrarSinMarcas(datos, r.tabla, r.prefijo, clave);
}

namespace {
// accion completes the first sentence, and segunda is the second line appended after it. A read
// error ignores both, and a vanished row adds segunda only when saving. A free row gives the empty
// text that callers read as "no lock".
QString MensajeMarcas(const MarcasDDJJ::Marcas& m, const QString& accion, const QString& segunda, bool guardar)
{
    switch (m.estado) {
    case MarcasDDJJ::Marcas::Declarada:
        return QStringLiteral("El pago que desea %1 incorporado en la DDJJ mensual presentada el ").arg(accion) +
            m.fecha + QStringLiteral("\r\n") + segunda;
    case MarcasDDJJ::Marcas::Tardia:
        return QStringLiteral("El pago que desea %1 incorporado en la DDJJ mensual del período ").arg(accion) +
            m.periodo + QStringLiteral("\r\n") + segunda;
    case MarcasDDJJ::Marcas::ErrorLectura:
        return Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de dato..."), m.motivo);
    case MarcasDDJJ::Marcas::Borrada:
        return guardar
            ? QStringLiteral("El registro que desea almacenar ya no existe: otro programa lo borró...\r\n") + segunda
            : QStringLiteral("El registro que desea borrar ya no existe: otro programa lo borró...");
    case MarcasDDJJ::Marcas::Libre:
        break;
    }
    return QString();
}
} // namespace

QString MensajeMarcasGuardar(const MarcasDDJJ::Marcas& m)
{
    return MensajeMarcas(m, QStringLiteral("almacenar ya está"),
                         QStringLiteral("Por tal motivo no puede almacenar las modificaciones..."), true);
}

QString MensajeMarcasBorrar(const MarcasDDJJ::Marcas& m)
{
    return MensajeMarcas(m, QStringLiteral("borrar está"), QStringLiteral("Por tal motivo no puede borrarlo..."),
                         false);
}

int ContarPagosDelMes(AccesoDatos& datos, qlonglong cmdId, const QDate& fecha, const Registro& r)
{
    // An invalid date gives 0, which AvisoPagos turns into no warning at all, unlike the -1 of a
    // failed read.
    if (!fecha.isValid()) return 0;
    const QString sql = QStringLiteral("Select count(*) as Cantidad "
                                       " FROM (CMD INNER JOIN Form_Cp01 "
                                       "        ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN Form_ARP "
                                       "           ON Form_Cp01.CP01_ID = Form_ARP.CP01_ID "
                                       " Where CMD.CMD_ID = %1"
                                       "   AND %2 BETWEEN datevalue(Arp_Desde) and datevalue(Arp_Hasta) "
                                       "   AND Arp_Operacion = %3 ")
                            .arg(cmdId)
                            .arg(VB::SerialFecha(fecha))
                            .arg(SqlTexto(QString::fromUtf8(r.operacion)));
    Recordset rs;
    // A query not reporting 1, or a recordset left closed, yields -1, which AvisoPagos also
    // answers with an empty text.
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return -1;
    // An empty result counts as no payments rather than as a failure.
    const int n = rs.Eof() ? 0 : rs.Campo(QStringLiteral("Cantidad")).toInt();
    rs.Close();
    return n;
}

QString AvisoPagos(int cantidad, const Registro& r)
{
    const QString palabra = QString::fromUtf8(r.palabra);
    // Only counts of 1 and above produce a text, so both 0 and -1 fall through to the empty
    // return.
    if (cantidad == 1)
        return QStringLiteral("Ud. ya tiene presentado 1 pago de éste período. Ud. tiene que incluir ésta %1 en "
                              "el próximo pago.")
            .arg(palabra);
    if (cantidad > 1)
        return QStringLiteral("Ud. ya tiene presentado %1 pagos de éste período. Ud. tiene que incluir ésta %2 "
                              "en el próximo págo.")
            .arg(cantidad)
            .arg(palabra);
    return QString();
}

bool EsAutoretencion(const QString& tecleado, const QString& propio)
{
    // Blank typed text never counts as the agent's own. The comparison ignores case but not
    // surrounding blanks, so a trailing space makes the two differ.
    return !tecleado.trimmed().isEmpty() && tecleado.compare(propio, Qt::CaseInsensitive) == 0;
}

QString SentenciaPorCuit(const QString& cuit, const Registro& r)
{
    // Top 1 with the ID in descending order picks the row with the highest ID.
    return Con(r, QStringLiteral(" Select Top 1 *  From {T}  Where {P}_CUIT = %1  Order By {P}_ID Desc "))
        .arg(SqlTexto(cuit));
}

QString SentenciaPorIngBrutos(const QString& ingBrutos, const Registro& r)
{
    return Con(r, QStringLiteral(" Select Top 1 *  From {T}  Where {P}_IBrutos = %1  Order By {P}_ID Desc "))
        .arg(SqlTexto(ingBrutos));
}

QString SentenciaPorTerna(const QString& terna, const Registro& r)
{
    // Each null column becomes '' before joining, so a row with no CUIT matches a terna such as
    // "Name@@123".
    return Con(r,
               QStringLiteral("Select * from {T} "
                              " Where iif(isnull({P}_Contribuyente), '', {P}_Contribuyente) & '@' & "
                              "iif(isnull({P}_CUIT), '', {P}_CUIT) & '@' & iif(isnull({P}_IBrutos),'',{P}_IBrutos)"
                              " = %1  Order by {F} Desc "))
        .arg(SqlTexto(terna));
}

QString SentenciaBusqueda(qlonglong cmdId, const QString& patron, const Registro& r)
{
    return Con(r,
               QStringLiteral("Select {P}_Contribuyente, {F}, {P}_ID "
                              " FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN "
                              "{T} ON Form_Cp01.CP01_ID = {T}.CP01_ID "
                              " WHERE CMD.Cmd_ID = %1 AND {P}_Contribuyente like %2 Order by {P}_Contribuyente, "
                              "{F} Desc "))
        .arg(cmdId)
        .arg(SqlTexto(patron + QStringLiteral("%")));
}

} // namespace ReglasRetencion
