#include "agents/ReglasRetencion.h"

#include "agents/ImportacionRegistro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Transaccion.h"
#include "platform/VB.h"

namespace ReglasRetencion {

const Registro kRetencion{"Form_AgentRetencion", "AgRet", "AgRet_Fecha_Retencion", "Retención", "retención"};
const Registro kPercepcion{"Form_AgentPercepcion", "AgPer", "AgPer_Fecha_Percepcion", "Percepción", "percepción"};

namespace {
// The statement text with the register's names in place of "T", "P" and "F".
QString Con(const Registro& r, QString sql)
{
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
    const double b = LeerImporte(base).Valor(), a = LeerAlicuota(alicuota).Valor();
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

Marcas LeerMarcas(AccesoDatos& datos, qlonglong clave, const Registro& r)
{
    Marcas m;
    Recordset rs;
    const QString sql = Con(r,
                            QStringLiteral("Select {P}_FechaDDJJ, {P}_Periodo_DDJJOutDate From {T} "
                                           " Where {P}_ID = %1"))
                            .arg(clave);
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) {
        m.motivo = datos.UltimoError();
        return m;
    }
    m.estado = rs.Eof() ? Marcas::Borrada : Marcas::Libre;
    if (!rs.Eof()) {
        const QVariant fecha = rs.Campo(Con(r, QStringLiteral("{P}_FechaDDJJ")));
        const QString periodo = rs.Texto(Con(r, QStringLiteral("{P}_Periodo_DDJJOutDate")));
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
QString MensajeMarcas(const Marcas& m, const QString& accion, const QString& segunda, bool guardar)
{
    switch (m.estado) {
    case Marcas::Declarada:
        return QStringLiteral("El pago que desea %1 incorporado en la DDJJ mensual presentada el ").arg(accion) +
            m.fecha + QStringLiteral("\r\n") + segunda;
    case Marcas::Tardia:
        return QStringLiteral("El pago que desea %1 incorporado en la DDJJ mensual del período ").arg(accion) +
            m.periodo + QStringLiteral("\r\n") + segunda;
    case Marcas::ErrorLectura:
        return Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de dato..."), m.motivo);
    case Marcas::Borrada:
        return guardar
            ? QStringLiteral("El registro que desea almacenar ya no existe: otro programa lo borró...\r\n") + segunda
            : QStringLiteral("El registro que desea borrar ya no existe: otro programa lo borró...");
    case Marcas::Libre:
        break;
    }
    return QString();
}
} // namespace

QString MensajeMarcasGuardar(const Marcas& m)
{
    return MensajeMarcas(m, QStringLiteral("almacenar ya está"),
                         QStringLiteral("Por tal motivo no puede almacenar las modificaciones..."), true);
}

QString MensajeMarcasBorrar(const Marcas& m)
{
    return MensajeMarcas(m, QStringLiteral("borrar está"), QStringLiteral("Por tal motivo no puede borrarlo..."),
                         false);
}

bool Declarada(const Marcas& m) { return m.estado == Marcas::Declarada || m.estado == Marcas::Tardia; }

BorradoFila BorrarFila(AccesoDatos& datos, qlonglong clave, const Registro& r)
{
    BorradoFila b;
    Transaccion t(datos);
    if (!t.Iniciada()) {
        b.marcas.estado = Marcas::Libre;
        b.motivo = t.Error();
        return b;
    }
    b.marcas = LeerMarcas(datos, clave, r);
    if (b.marcas.estado != Marcas::Libre) return b; // rolled back on leaving
    if (datos.Ejecutar(Con(r, QStringLiteral("Delete from {T} Where {P}_ID = ?")), QStringLiteral("OK"), {clave})
            .compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0) {
        b.motivo = datos.UltimoError();
        return b;
    }
    if (!t.Confirmar()) {
        b.motivo = t.Error();
        return b;
    }
    b.hecho = true;
    return b;
}

int ContarPagosDelMes(AccesoDatos& datos, qlonglong cmdId, const QDate& fecha, const Registro& r)
{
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
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return -1;
    const int n = rs.Eof() ? 0 : rs.Campo(QStringLiteral("Cantidad")).toInt();
    rs.Close();
    return n;
}

QString AvisoPagos(int cantidad, const Registro& r)
{
    const QString palabra = QString::fromUtf8(r.palabra);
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
    return !tecleado.trimmed().isEmpty() && tecleado.compare(propio, Qt::CaseInsensitive) == 0;
}

QString SentenciaPorCuit(const QString& cuit, const Registro& r)
{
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
