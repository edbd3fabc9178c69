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

// Deletes a stored return's activity lines (its period changed: the new
// period's activities come in their place), in one transaction with the check
// that the return is still stored; false as the savers above.
bool BorrarLineasImpAnual(qlonglong cp02Id, QString* motivo = nullptr);

// The period and kind a return stands on.
struct Identidad {
    qlonglong periodo = 0; // the year, as its text's leading number
    QString tramite; // "Original", "Rectificativa" or "" (no kind chosen)
    static Identidad De(const QString& periodo, const QString& tramite);
    // The same year and kind (capitals ignored, as the options follow the text).
    bool operator==(const Identidad& o) const;
};

// The condition on a return's kind `tramite` (an SQL text or a parameter):
// a return stored without a kind has the kind "".
QString CondicionTramite(const QString& tramite);

// What a save relies on about the other returns, read inside its own
// transaction where no other program can store or delete one before it ends.
// A taxpayer keeps one return per year and kind, and a Rectificativa is
// started only beside the Original of its year: both are the acceptance's
// rules, so a save checks only what the acceptance did not.
// - `aceptada` (the return `cp02Id` stands on `guardar` as it was accepted,
//   or loaded or saved stored): a stored return is written as it is,
//   whatever was deleted since (its Original, with "Borrar"); a new one only
//   while its year and kind are free.
// - otherwise (a period or kind typed again on the period page after the
//   acceptance): its year and kind must be free, and a Rectificativa needs
//   the Original of its year.
// "" when the return may be stored, else why not; nothing when the returns
// could not be read (UltimoError). `original` and `rectificativa` name the
// two kinds.
std::optional<QString> ReglaDelPeriodo(AccesoDatos& datos, qlonglong cmdId, qlonglong cp02Id, const Identidad& guardar,
                                       bool aceptada, const QString& original, const QString& rectificativa);

} // namespace CP02
