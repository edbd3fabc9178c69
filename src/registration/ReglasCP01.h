#pragma once
// The registration filing without its windows: the kinds of filing and the
// menu's rules between them, the presentation date the user types, the
// activity lines of the four line tables, the copy of store openings into a
// new filing and the deletes of the menu. The windows (Frm_CP01Menu, Frm_CP01)
// only show what these decide.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

class AccesoDatos;
class XArrayDB;

namespace CP01 {

// ---- Kinds of filing -------------------------------------------------------

// The captions of the menu's kinds, by option index 0..5 ("1 - Inscripción" ..
// "6 - Cese Total"); index 100 is the option that lists the stored filings.
QString CaptionTramite(int indice);
constexpr int kOpcionListado = 100;
// The kind number of a kind text: its first character as a digit, 0 otherwise.
int NumeroTramite(const QString& tramite);

// What the menu's "Próximo" does with the kind page's choice.
enum class Paso {
    Listado, // show the list page
    SoloReinscripcion, // "Sólo se acepta el trámite Reinscripción luego de un Cese..."
    PaginaPersonas, // the Inscripción goes on to the person page
    DesdeUltimo, // kinds 2 to 6: a new filing copied from the latest one
};
// opcion: the selected Option1 index; tipoUltimo: the latest filing's kind, -1 none.
Paso DecidirTramite(int opcion, int tipoUltimo);

// The current filing: the first row of the taxpayer in this order (a row
// without presentation date comes after every dated row).
QString OrdenActual(); // " Order by CP01_FechaPres Desc, CP01_ID Desc "
// The kind of the taxpayer's latest filing; -1 when it has none, nullopt when
// the query fails (no kind of filing may be chosen on a guess).
std::optional<int> TipoUltimoTramite(AccesoDatos& datos, qlonglong cmdId);

// Page of the main tab control a kind text asks for ("*Razón*Social*" 0,
// "*Domicilio*" 2, "*Actividades*" 3, "*Otros*datos*" 1); -1 when none matches.
int PaginaDelTramite(const QString& tramite);

// ---- Presentation date ----------------------------------------------------

// The answer of the presentation-date prompt read as a date: trimmed, blanks
// as the date separator, then completed as every date prompt does
// (Utilidades::CompletarFecha: the regional conversion, or six or more digits
// read as day, month and the rest as the year, so "150403" is 15/04/2003 while
// "1504" is no date). Invalid when it is no date; *formatoMalo is set when the
// answer was not empty yet gave no date (the caller then shows the format notice).
QDate LeerFechaPresentacion(const QString& respuesta, bool* formatoMalo = nullptr);
// "El día dd/mm/yyyy es sábado solo se admiten días hábiles de Lunes a
// Viernes..." for a Saturday or Sunday; "" for a working day.
QString RechazoDiaHabil(const QDate& fecha);
QString FechaCorta(const QDate& fecha); // dd/mm/yyyy under the regional profile

// ---- Activity lines ----------------------------------------------------------

// The eight columns of an activity array, and the array's size.
constexpr int kFilasActividad = 10;
constexpr int kColumnasActividad = 8;
enum ColumnaActividad { ColCodigo, ColDenominacion, ColAlicuota, ColNumEmp, ColMinimo, ColFecha, ColFhCese, ColExento };
const QStringList& CaptionsActividad(); // "Actividad", "Denominación", ...
// Ten rows by eight columns, every cell empty.
void PrepararArray(XArrayDB& array);

// A line table and the column of its parent key.
struct TablaLineas {
    QString tabla; // "Form_Cp01_Act", "Form_Cp01_Act2", "Form_Cp01_Act3", "Form_Cp01_Com_Act"
    QString columnaClave; // "CP01_ID" or "Com_ID"
};
TablaLineas TablaDeGrilla(int grilla); // 1..4

// The insert of one array row under key `clave`, or "" when the row is not
// stored (no code, or a start date that is no date).
QString SentenciaLinea(const TablaLineas& t, qlonglong clave, const QStringList& fila);
// The row of an array as texts.
QStringList FilaDe(const XArrayDB& array, int fila);

// The result of rewriting one line table.
struct ResultadoLineas {
    bool borrado = true; // the delete of the former lines ran
    int guardadas = 0;
    QStringList fallidas; // codes whose insert failed
    QString error; // the database's reason for the first failure
    bool Ok() const { return borrado && fallidas.isEmpty(); }
};
// Deletes the key's lines and inserts the storable rows of the array. When
// the delete fails nothing is inserted (the lines would be doubled). It runs
// inside the caller's transaction: a result that is not Ok() must be rolled back.
ResultadoLineas GuardarLineas(AccesoDatos& datos, const TablaLineas& t, qlonglong clave, const XArrayDB& array);
// Replaces the array with the key's lines in key order (ten at most); false,
// and the array as it was, when the query did not open.
bool CargarLineas(AccesoDatos& datos, const TablaLineas& t, qlonglong clave, XArrayDB& array);
// The lines GuardarLineas writes from the array, in the order it writes them
// (its storable rows, from row 0): what the table holds after that save.
XArrayDB LineasEscritas(const TablaLineas& t, const XArrayDB& array);

// What a save, a choice or a delete says of a filing or a store that another
// program deleted while the window showed it.
QString TramiteBorrado();
QString ComercioBorrado();

// ---- Store openings and deletes ----------------------------------------------

struct ResultadoCopia {
    bool ok = true;
    int comercios = 0;
    int lineas = 0;
    QString error; // the failure, for the message
};
// Copies every store opening of filing `origen` with its activity lines into
// filing `destino`, column by column from the third on (the lineage
// Com_Com_ID travels with them). All or nothing: one transaction. A source
// that cannot be read is a failure, not an empty source.
ResultadoCopia CopiarComercios(AccesoDatos& datos, qlonglong origen, qlonglong destino);

// The taxpayer's documents that a delete of filings takes with it. They hang
// on the filings and move to the filing left, so they go only when no filing
// of the taxpayer is left: with every filing (`cp01Id` 0), or with the last one.
struct DocumentosQueSeBorran {
    bool ok = true;
    QString error;
    int mensuales = 0; // monthly returns
    int anuales = 0; // annual returns
    int agentes = 0; // agents' returns, registers and credit notes
    int planes = 0; // payment plans
    int boletas = 0; // IB08 slips
    int Total() const { return mensuales + anuales + agentes + planes + boletas; }
};

// Deletes one filing of taxpayer `cmdId`, or every filing of the taxpayer (the
// Inscripción), with the rows that hang on them, in one transaction. Inside
// it, before anything goes: the filing is still stored (else TramiteBorrado()
// is the result) and, when `acordados` names the documents the user was told
// go with it, the same documents still go (else DocumentosCambiados()).
// Otherwise the result is "OK" or "Error: " and the failure.
QString BorrarTramite(AccesoDatos& datos, qlonglong cp01Id, qlonglong cmdId = 0,
                      const DocumentosQueSeBorran* acordados = nullptr);
QString BorrarTodosLosTramites(AccesoDatos& datos, qlonglong cmdId, const DocumentosQueSeBorran* acordados = nullptr);
// Why a delete of filings stopped: other documents would go with it than the
// ones the user was told.
QString DocumentosCambiados();
DocumentosQueSeBorran ContarDocumentosQueSeBorran(AccesoDatos& datos, qlonglong cmdId, qlonglong cp01Id = 0);
// The question that names them, one line per kind that has any.
QString PreguntaDocumentosQueSeBorran(const DocumentosQueSeBorran& d, const QString& contribuyente, bool todos);

} // namespace CP01
