#include "platform/FilaGuardada.h"

#include "platform/AccesoDatos.h"

std::optional<bool> FilaGuardada(AccesoDatos& datos, const QString& tabla, const QString& columna, qlonglong clave)
{
    Recordset rs;
    if (datos.AbrirConsulta(QStringLiteral("Select %2 FROM %1 Where %2 = ?").arg(tabla, columna), rs, {clave}) != 1)
        return std::nullopt;
    const bool hay = !rs.Eof();
    rs.Close();
    return hay;
}
