#pragma once
// The checks the registration window makes before it saves or prints a
// filing: activity dates of the businesses and of the store opening, and the
// CUIT numbers of a company and its responsables. Each window routine reads
// the window's controls by their names (TDBGrid1..4 and their arrays, CUIT_0
// to CUIT_5, Fecha_5, Fecha_52, Fecha_53, Lab_Personas, vsIndexTab1..3),
// shows one message and returns false at the first fault; it never changes a
// field. The cores below take plain values and are what the tests exercise.
#include <QString>
#include <QStringList>

class QWidget;
class XArrayDB;

namespace ControlesCP01 {

// ---- Cores ----------------------------------------------------------------

// Whether a cell or box text holds a date under the regional settings.
bool EsFecha(const QString& texto);

// The activity-date fault over the rows of some arrays (every row: a row with
// a code needs a start date; any row with both dates may not start after it ends).
enum class FalloFechas { Ninguno, SinInicio, InicioPosterior };
FalloFechas RevisarFechas(const QList<const XArrayDB*>& arrays);
// The message of a fault ("" for none).
QString MensajeFechas(FalloFechas fallo);

// A fault of the checks that turn a page: the message, and the page to show.
struct Fallo {
    QString mensaje; // "" = no fault
    int pagina = -1; // vsIndexTab2 for the CUIT numbers, vsIndexTab3 for the businesses
    bool Hay() const { return !mensaje.isEmpty(); }
};

// The CUIT rule, in its order: cuits[0] is the company's, cuits[1..5] the
// responsables'; only a legal person ("JURIDICAS", capitals ignored) is checked.
Fallo RevisarCUITs(const QString& personas, const QStringList& cuits);

// The activities of one business (1..3) against its start date text.
Fallo RevisarComercio(int comercio, const QString& inicioComercio, const XArrayDB& array);

// ---- The window's routines --------------------------------------------------

bool Control_Campos(QWidget* ventana); // businesses 1 to 3
bool Control_Campos_Apertura(QWidget* ventana); // the store opening on screen
bool Control_Campos_Excluyente(QWidget* ventana); // CUIT numbers, then the businesses' dates

} // namespace ControlesCP01
