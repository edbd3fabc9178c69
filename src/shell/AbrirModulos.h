#pragma once
// What the main window checks before it opens a module window for the
// selected taxpayer, without the window: the taxpayer, the index of the
// current month, the latest registration filing and its identifiers. Each
// check shows its own message (through Dlg) when it fails.
#include <QDate>
#include <QString>

class QWidget;

namespace AbrirModulos {

// The numeric value of a caption: its leading digits, 0 when there are none.
qlonglong ValorNumerico(const QString& texto);

// The caption of the opening window's label `nombre` ("Cmd_ID",
// "Lab_Contribuyente_Selecc"): what a module window takes from the main window
// (or a test's stand-in) when it opens. "" when there is no such label.
QString TextoPrincipal(const QWidget* principal, const char* nombre);

// "Debe seleccionar o ingresar un contribuyente..." when cmdId is not above 0.
bool ContribuyenteSeleccionado(qlonglong cmdId, QWidget* padre = nullptr);

// The sentences of the index check, one per module.
QString FraseCP03();
QString FrasePFP();
QString FraseAgentes();

// The row of the first day of the month of `hoy` in Indices.
enum class Indice { Hay, Falta, Error };
// Shows "Error al acceder a la base de datos..." on Error, and on Falta the
// sentence, the month's name, " de ", the year and "...".
Indice IndiceDelMes(const QString& frase, const QDate& hoy, QWidget* padre = nullptr);

// The three statements of the latest registration filing.
enum class Consulta {
    Union, // CP03, CP02, PFP: CP01_ID, CP01_CUIT, CP01_IngBrut through CMD
    Agentes, // ARP: also CP01_FormCP01
    SoloClave, // the agent-number window: CP01_ID only
};
QString SentenciaUltima(Consulta tipo, qlonglong cmdId);

struct Inscripcion {
    enum Estado {
        Bien, // cp01Id holds the key
        ErrorBase, // the recordset did not open: the button's database message was shown
        SinFilas, // "Debe completar y presentar el CP01 (Formulario de Inscripción)" was shown
        ClaveInvalida, // "Error al buscar formulario CP01..." (or the agents' text) was shown
        SinCuit, // "Falta ingresar el N° de CUIT y/o Ing. Brutos" ... was shown
    } estado = ErrorBase;
    qlonglong cp01Id = 0;
};
// The latest registration filing of a taxpayer with the checks of its key
// and identifiers; `errorBase` is the button's text for a failed query.
// SoloClave shows nothing for SinFilas (its caller asks a question instead).
Inscripcion UltimaInscripcion(qlonglong cmdId, Consulta tipo, const QString& errorBase, QWidget* padre = nullptr);

// The key of the taxpayer's latest registration filing (the first Form_Cp01
// row of the taxpayer by presentation date, then key, both descending);
// 0 when it has none or it cannot be read. Shows nothing.
qlonglong CP01Actual(qlonglong cmdId);

// The hand-over to a filing window: before it opens one, the main window
// writes the latest filing's key here, as decimal text ("" for none), and
// the window copies it into its hidden label CP01_ID while it loads.
QString CP01_ID();
void EntregarCP01(const QString& texto);
// Why a filing window cannot store a row when it holds no filing's key.
QString MotivoSinInscripcion();

// The agent numbers of a taxpayer (empty texts for empty values).
struct NumerosAgente {
    enum Estado { Bien, ErrorBase, NoEncontrado } estado = ErrorBase;
    QString retencion, percepcion;
};
NumerosAgente LeerNumerosAgente(qlonglong cmdId);

// Whether the taxpayer's CMD row exists: 1 yes, 0 no, -1 the query failed.
int ExisteContribuyente(qlonglong cmdId);

} // namespace AbrirModulos
