#pragma once
// The stored monthly returns without the window: the statements of the list
// of periods and of the header, the lines of a return read into and written
// from the activity array, the minimum of the nomenclature, the index range
// and the delete of a return. Saves of several rows run in the caller's
// Transaccion.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class AccesoDatos;
class XArrayDB;

namespace DatosSid3 {

// The taxpayer's returns of every registration filing, the last entered first.
QString SentenciaLista(qlonglong cmdId);

// The registration's header columns for a return: each column of `campos`
// (ListaCampos' comma-separated names) named through Form_Cp01, so that the
// join with Form_Sid3 (which also has CP01_ID) reads the filing's own.
QString CamposCP01Calificados(const QString& campos);
QString SentenciaEncabezadoRetorno(const QString& campos, qlonglong sidId);
QString SentenciaEncabezadoInscripcion(const QString& campos, qlonglong cp01Id);

// What a window says of a return another program deleted.
QString MensajeRetornoBorrado();
// What a record's read that failed says (the bound load's own words), before its cause.
inline const QString kNoLeidos = QStringLiteral("No se pudieron leer los datos...");

// The earliest and latest day of Indices.
struct RangoIndices {
    enum Estado { Hay, Vacio, Error } estado = Error;
    QDate minima, maxima;
};
RangoIndices LeerRangoIndices(AccesoDatos& datos);

// Whether both dates lie inside the index table: after the first day
// (strictly) and on or before the last. Texts that are no date are outside.
bool FechasDentro(const QString& fechaPago, const QString& fechaVto, const QDate& minima, const QDate& maxima);

// An empty activity line: text cells "", the exemption 0.
void VaciarFila(XArrayDB& a, int fila);
void VaciarLineas(XArrayDB& a);

// Reads the lines of a return into rows 0 to 29 in the order they were
// written (texts, null as ""); rows past the last line are emptied. False
// when the lines could not be read (the array is left as it was).
bool CargarLineas(AccesoDatos& datos, qlonglong sidId, XArrayDB& a);

// Replaces the lines of a return by the array's filled rows (a code once
// trimmed), in row order, every value bound. Runs inside the caller's
// transaction; false (and the reason in *error) at the first refusal, or
// when the return is gone (another program deleted it: RegistroBorrado()).
bool GuardarLineas(AccesoDatos& datos, qlonglong sidId, const XArrayDB& a, QString* error = nullptr);
// The values of one line's insert, in the column order of the statement.
QVariantList ValoresLinea(qlonglong sidId, const XArrayDB& a, int fila);

// The largest minimum of the nomenclature's column over the codes; nothing
// when the query fails or no code is found.
std::optional<double> MinimoNomencla(AccesoDatos& datos, const QString& columna, const QStringList& codigos);

} // namespace DatosSid3
