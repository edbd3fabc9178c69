#pragma once
// Whether a stored row is still there (another program may have deleted it
// since a window listed or showed it), read by its key alone.
#include <QString>
#include <optional>

class AccesoDatos;

// Whether `tabla` holds the row whose `columna` is `clave`: nothing when that
// could not be read (the cause is then the component's UltimoError). The
// table and column are the program's own names, never typed ones; the key is
// bound as a value.
std::optional<bool> FilaGuardada(AccesoDatos& datos, const QString& tabla, const QString& columna, qlonglong clave);
