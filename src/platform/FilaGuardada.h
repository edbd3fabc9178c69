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

// For a write that does not go through the bound save, read inside its own
// transaction before it writes: whether the row it stores under (the parent)
// is still stored. False when it is gone, with the bound save's refusal
// (RegistroBorrado(), its words in UltimoError()), or when it could not be
// read (HuboError, the cause in UltimoError()): nothing may be written then.
bool PadreGuardado(AccesoDatos& datos, const QString& tabla, const QString& columna, qlonglong clave);

// After an update of one stored row named by its key: false, with the bound
// save's refusal of a row that is gone, when it changed no row (another
// program deleted it). An update that changed nothing is no save.
bool FilaActualizada(AccesoDatos& datos);
