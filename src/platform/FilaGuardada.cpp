/*
 * Checks by key whether a row is still stored, and turns a missing parent or an update that
 * touched no row into the component's deleted-row refusal.
 */
#include "platform/FilaGuardada.h"

#include "platform/AccesoDatos.h"

std::optional<bool> FilaGuardada(AccesoDatos& datos, const QString& tabla, const QString& columna, qlonglong clave)
{
    Recordset rs;
    // Any result but 1 from AbrirConsulta is taken as a failed read.
    if (datos.AbrirConsulta(QStringLiteral("Select %2 FROM %1 Where %2 = ?").arg(tabla, columna), rs, {clave}) != 1)
        return std::nullopt;
    const bool hay = !rs.Eof();
    rs.Close();
    return hay;
}

bool PadreGuardado(AccesoDatos& datos, const QString& tabla, const QString& columna, qlonglong clave)
{
    const std::optional<bool> hay = FilaGuardada(datos, tabla, columna, clave);
    if (!hay) return false;
    if (!*hay) datos.RechazarBorrado(AccesoDatos::Borrado::Padre);
    return *hay;
}

bool FilaActualizada(AccesoDatos& datos)
{
    if (datos.FilasCambiadas() > 0) return true;
    datos.RechazarBorrado(AccesoDatos::Borrado::Fila);
    return false;
}
