/*
 * Reads and deletes taxpayers. LeerNombre and NombreDisponible each run one query and report a
 * failed read as its own outcome, not as an absent or free name. Borrar works inside one
 * Transaccion: it checks the row still exists, runs SentenciasBorrado's statements in order, and
 * confirms only after all of them succeed.
 */
#include "shell/Contribuyentes.h"

#include "platform/AccesoDatos.h"
#include "platform/FilaGuardada.h"
#include "platform/Transaccion.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

namespace Contribuyentes {

const QString kBorradoPorOtro =
    QStringLiteral("El contribuyente seleccionado ya no está en la base de datos: otro programa lo borró...");

Nombre LeerNombre(qlonglong cmdId)
{
    // When the query fails, r is returned as default-constructed. Only an open recordset sets
    // NoEsta or Leido.
    Nombre r;
    Recordset rs;
    const QString sql = QStringLiteral("Select CMD_Contribuyente From CMD Where CMD_ID = ") + QString::number(cmdId);
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return r;
    r.estado = rs.Eof() ? Nombre::NoEsta : Nombre::Leido;
    if (!rs.Eof()) r.nombre = rs.Texto(QStringLiteral("CMD_Contribuyente"));
    rs.Close();
    return r;
}

Disponible NombreDisponible(const QString& tecleado, const QString& original)
{
    const QString buscado = VB::UCase(tecleado);
    // A taxpayer keeping its own name, even in another case, is available without a query: "peña"
    // against original "PEÑA" gives Si.
    if (buscado == VB::UCase(original)) return Disponible::Si;
    // Compared here rather than by the engine, whose capitals stop at ASCII:
    // "Peña" and "PEÑA" must be the same name.
    Recordset rs;
    const QString sql = QStringLiteral("Select Cmd_ID, CMD_Contribuyente from CMD ");
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return Disponible::Error;
    Disponible r = Disponible::Si;
    // Scans every taxpayer and stops at the first match. A failed query gave Error above, never
    // Si.
    for (; !rs.Eof(); rs.MoveNext())
        if (VB::UCase(rs.Texto(QStringLiteral("CMD_Contribuyente"))) == buscado) {
            r = Disponible::Tomado;
            break;
        }
    rs.Close();
    return r;
}

QStringList SentenciasBorrado(qlonglong cmdId)
{
    // The subquery text is reused by every statement. cmdId 7 gives "(Select CP01_ID from
    // Form_Cp01 Where CMD_ID = 7)".
    const QString filings = QStringLiteral("(Select CP01_ID from Form_Cp01 Where CMD_ID = %1)").arg(cmdId);
    QStringList s;
    // The deepest rows go first. Shop activities are reached through the shops, so they are
    // deleted before the shops.
    s << QStringLiteral("Delete from Form_Cp01_Com_Act Where Com_ID In "
                        "(Select Com_ID from Form_Cp01_Comercios Where CP01_ID In %1)")
             .arg(filings);
    for (const char* t : {"Form_Sid3_Act", "Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"})
        s << QStringLiteral("Delete from %1 Where Sid_ID In (Select Sid_ID from Form_Sid3 Where CP01_ID In %2)")
                 .arg(QLatin1String(t), filings);
    for (const char* t : {"Cp02_ImpAnual", "Cp02_AnticMin"})
        s << QStringLiteral("Delete from %1 Where CP02_ID In (Select CP02_ID from CP02 Where CP01_ID In %2)")
                 .arg(QLatin1String(t), filings);
    // Credit notes point to the withholding and collection rows: they go first.
    for (const char* t :
         {"Form_AgentCredito", "Form_AgentRetencion", "Form_AgentPercepcion", "Form_Cp01_Act", "Form_Cp01_Act2",
          "Form_Cp01_Act3", "Form_Cp01_Comercios", "Form_Sid3", "CP02", "Form_ARP", "Form_PFP", "Form_IB08"})
        s << QStringLiteral("Delete from %1 Where CP01_ID In %2").arg(QLatin1String(t), filings);
    // Form_Cp01 and CMD go last because every earlier statement finds its rows through this
    // taxpayer's Form_Cp01 rows. Deleting them earlier would leave those rows unreachable.
    s << QStringLiteral("Delete from Form_Cp01 Where CMD_ID = %1").arg(cmdId);
    s << QStringLiteral("Delete from CMD Where CMD_ID = %1").arg(cmdId);
    return s;
}

Baja Borrar(qlonglong cmdId, QString* motivo)
{
    AccesoDatos& datos = MiModulo::Datos();
    const auto fallida = [&](const QString& m) {
        if (motivo) *motivo = m;
        return Baja::Fallida;
    };
    Transaccion t(datos);
    if (!t.Iniciada()) return fallida(t.Error());
    // Existence is checked inside the transaction, so a taxpayer another program already deleted
    // yields NoEsta. nullopt means the check itself failed.
    const std::optional<bool> esta = FilaGuardada(datos, QStringLiteral("CMD"), QStringLiteral("CMD_ID"), cmdId);
    if (!esta) return fallida(datos.UltimoError());
    if (!*esta) return Baja::NoEsta;
    QString m;
    // The first failing statement's reason goes to motivo, and Confirmar is never reached.
    if (!::EjecutarEnTransaccion(datos, SentenciasBorrado(cmdId), &m)) return fallida(m);
    if (!t.Confirmar()) return fallida(t.Error());
    return Baja::Hecha;
}

} // namespace Contribuyentes
