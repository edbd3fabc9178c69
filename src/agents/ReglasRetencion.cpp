#include "agents/ReglasRetencion.h"

#include "agents/ImportacionRegistro.h"
#include "platform/AccesoDatos.h"
#include "platform/VB.h"

namespace ReglasRetencion {

Importes CalcularImportes(const QString& base, const QString& alicuota)
{
    const double b = VB::CDbl(base.isEmpty() ? QStringLiteral("0") : base);
    const double a = VB::CDbl(alicuota.isEmpty() ? QStringLiteral("0") : alicuota);
    return {Importacion::FormatoImporte(b), Importacion::FormatoAlicuota(a), Importacion::FormatoImporte(a * b / 100)};
}

QString OrdenarEntero(const QString& texto)
{
    QString t = texto;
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

Marcas LeerMarcas(AccesoDatos& datos, qlonglong agRetId)
{
    Marcas m;
    Recordset rs;
    const QString sql = QStringLiteral("Select AgRet_FechaDDJJ, AgRet_Periodo_DDJJOutDate From Form_AgentRetencion "
                                       " Where AgRet_ID = %1")
                            .arg(agRetId);
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return m;
    m.estado = Marcas::Libre;
    if (!rs.Eof()) {
        const QVariant fecha = rs.Campo(QStringLiteral("AgRet_FechaDDJJ"));
        const QString periodo = rs.Texto(QStringLiteral("AgRet_Periodo_DDJJOutDate"));
        if (!fecha.isNull() && fecha.isValid()) {
            m.estado = Marcas::Declarada;
            m.fecha =
                fecha.typeId() == QMetaType::QDateTime ? VB::CStr(fecha.toDateTime().date()) : VB::CStr(fecha.toDate());
        } else if (!periodo.isEmpty()) {
            m.estado = Marcas::Tardia;
            m.periodo = periodo;
        }
    }
    rs.Close();
    return m;
}

namespace {
QString MensajeMarcas(const Marcas& m, const QString& accion, const QString& segunda)
{
    switch (m.estado) {
    case Marcas::Declarada:
        return QStringLiteral("El pago que desea %1 incorporado en la DDJJ mensual presentada el ").arg(accion) +
            m.fecha + QStringLiteral("\r\n") + segunda;
    case Marcas::Tardia:
        return QStringLiteral("El pago que desea %1 incorporado en la DDJJ mensual del período ").arg(accion) +
            m.periodo + QStringLiteral("\r\n") + segunda;
    case Marcas::ErrorLectura:
        return QStringLiteral("Error al acceder a la base de datos...");
    case Marcas::Libre:
        break;
    }
    return QString();
}
} // namespace

QString MensajeMarcasGuardar(const Marcas& m)
{
    return MensajeMarcas(m, QStringLiteral("almacenar ya está"),
                         QStringLiteral("Por tal motivo no puede almacenar las modificaciones..."));
}

QString MensajeMarcasBorrar(const Marcas& m)
{
    return MensajeMarcas(m, QStringLiteral("borrar está"), QStringLiteral("Por tal motivo no puede borrarlo..."));
}

int ContarPagosDelMes(AccesoDatos& datos, qlonglong cmdId, const QDate& fecha)
{
    if (!fecha.isValid()) return 0;
    const QString sql = QStringLiteral("Select count(*) as Cantidad "
                                       " FROM (CMD INNER JOIN Form_Cp01 "
                                       "        ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN Form_ARP "
                                       "           ON Form_Cp01.CP01_ID = Form_ARP.CP01_ID "
                                       " Where CMD.CMD_ID = %1"
                                       "   AND %2 BETWEEN datevalue(Arp_Desde) and datevalue(Arp_Hasta) "
                                       "   AND Arp_Operacion = 'Retención' ")
                            .arg(cmdId)
                            .arg(VB::SerialFecha(fecha));
    Recordset rs;
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return -1;
    const int n = rs.Eof() ? 0 : rs.Campo(QStringLiteral("Cantidad")).toInt();
    rs.Close();
    return n;
}

QString AvisoPagos(int cantidad)
{
    if (cantidad == 1)
        return QStringLiteral("Ud. ya tiene presentado 1 pago de éste período. Ud. tiene que incluir ésta retención en "
                              "el próximo pago.");
    if (cantidad > 1)
        return QStringLiteral("Ud. ya tiene presentado %1 pagos de éste período. Ud. tiene que incluir ésta retención "
                              "en el próximo págo.")
            .arg(cantidad);
    return QString();
}

bool EsAutoretencion(const QString& tecleado, const QString& propio)
{
    return !tecleado.trimmed().isEmpty() && tecleado.compare(propio, Qt::CaseInsensitive) == 0;
}

QString SentenciaPorCuit(const QString& cuit)
{
    return QStringLiteral(" Select Top 1 *  From Form_AgentRetencion  Where AgRet_CUIT = %1  Order By AgRet_ID Desc ")
        .arg(SqlTexto(cuit));
}

QString SentenciaPorIngBrutos(const QString& ingBrutos)
{
    return QStringLiteral(
               " Select Top 1 *  From Form_AgentRetencion  Where AgRet_IBrutos = %1  Order By AgRet_ID Desc ")
        .arg(SqlTexto(ingBrutos));
}

QString SentenciaPorTerna(const QString& terna)
{
    return QStringLiteral("Select * from Form_AgentRetencion "
                          " Where iif(isnull(AgRet_Contribuyente), '', AgRet_Contribuyente) & '@' & "
                          "iif(isnull(AgRet_CUIT), '', AgRet_CUIT) & '@' & iif(isnull(AgRet_IBrutos),'',AgRet_IBrutos)"
                          " = %1  Order by AgRet_Fecha_Retencion Desc ")
        .arg(SqlTexto(terna));
}

QString SentenciaBusqueda(qlonglong cmdId, const QString& patron)
{
    return QStringLiteral("Select AgRet_Contribuyente, AgRet_Fecha_Retencion, AgRet_ID "
                          " FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN "
                          "Form_AgentRetencion ON Form_Cp01.CP01_ID = Form_AgentRetencion.CP01_ID "
                          " WHERE CMD.Cmd_ID = %1 AND AgRet_Contribuyente like %2 Order by AgRet_Contribuyente, "
                          "AgRet_Fecha_Retencion Desc ")
        .arg(cmdId)
        .arg(SqlTexto(patron + QStringLiteral("%")));
}

} // namespace ReglasRetencion
