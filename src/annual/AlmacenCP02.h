#pragma once
// The lines of a stored annual return, without the window: loading the
// activity lines (Cp02_ImpAnual) and the twelve monthly lines (Cp02_AnticMin)
// into the grid arrays, and writing them back. Each saver replaces a return's
// lines as a whole inside one transaction: a failed delete or insert leaves
// the former lines in place.
#include <QString>
#include <QStringList>
#include <optional>

class AccesoDatos;
class XArrayDB;

namespace CP02 {

enum class Carga {
    Error, // the query failed
    SinLineas, // the return has no lines
    Cargada
};

// TablaImpAnual from the stored lines in entry order (at most thirty), each
// value as plain regional text ("" for a null). The array is first emptied
// with 0 as exemption mark of every row.
Carga CargarLineasImpAnual(AccesoDatos& datos, qlonglong cp02Id, XArrayDB& tabla);
// TablaAnticipo from the stored months (at most twelve); months not stored
// keep only their name. On Error the array is left empty.
Carga CargarLineasAnticipo(AccesoDatos& datos, qlonglong cp02Id, XArrayDB& tabla);

// The statements of each saver: the delete of the return's lines, then one
// insert per activity with a code (in grid order) / per month (always twelve).
// Texts go through SqlTexto (an apostrophe is stored as typed), amounts
// through FormatoNumero, the payment date as its day number, an empty
// exemption mark as 0.
QStringList SentenciasImpAnual(qlonglong cp02Id, const XArrayDB& tabla);
QStringList SentenciasAnticipo(qlonglong cp02Id, const XArrayDB& tabla);

// Runs a saver's statements in one transaction (MiModulo::EjecutarEnTransaccion);
// false when anything failed or the return is gone (another program deleted
// it: the bound save's refusal, RegistroBorrado()); nothing changed then.
bool GuardarLineasImpAnual(qlonglong cp02Id, const XArrayDB& tabla, QString* motivo = nullptr);
bool GuardarLineasAnticipo(qlonglong cp02Id, const XArrayDB& tabla, QString* motivo = nullptr);

// What a save relies on about the other returns, read inside its own
// transaction where no other program can store or delete one before it ends:
// the taxpayer `cmdId` keeps one return per year and kind, and a Rectificativa
// only beside the Original of its year. "" when the return `cp02Id` (0: new)
// may be stored as `periodo` and `tramite` (`original` names the first kind),
// else why not; nothing when the returns could not be read (UltimoError).
std::optional<QString> ReglaDelPeriodo(AccesoDatos& datos, qlonglong cmdId, qlonglong cp02Id, const QString& periodo,
                                       const QString& tramite, const QString& original);

} // namespace CP02
