#pragma once
// The activities of a year taken from every registration filing of the
// taxpayer (its three businesses and its store openings), without the window:
// the statement, the business label of each line and the filling of the
// activities array.
#include <QString>

class AccesoDatos;
class QVariant;
class XArrayDB;

namespace CP02 {

// The year of a period text: its leading number, 0 when there is none.
qlonglong AnioPeriodo(const QString& periodo);
// Whether a year may be asked for (1900 to 2100).
bool AnioImportable(qlonglong anio);

// The four-part statement of the activities in force in the year, ordered by
// description; every number is written in plain digits.
QString SentenciaActividades(qlonglong cmdId, qlonglong anio);

// The label of a result row: "Com1:" .. "Com3:" as they come; for a store
// opening (a number: the lineage key) "Com" & its store number & ":", or
// "Com--:" when the store's row cannot be read.
QString EtiquetaNegocio(AccesoDatos& datos, const QVariant& numNeg);

enum class Importacion {
    FueraDeRango, // the year is outside 1900 to 2100: no statement ran; empty rows with 0 as exemption mark
    Error, // the statement failed: the array is empty
    Hecha // the first thirty rows loaded (none when nothing is in force)
};
// Fills TablaImpAnual (code, label and description, exemption mark and rate;
// rows below the last activity hold 0 as exemption mark only).
Importacion CargarNuevasActividades(AccesoDatos& datos, qlonglong cmdId, const QString& periodo, XArrayDB& tabla);

} // namespace CP02
