#pragma once
// The rules of the activity picker that need no window: the code-range rules
// that fix an activity's rate (asking the user where the rule says so), the
// minimum column the count selects, how a shown rate is read, and the
// statements of the picker's lists. Every typed text enters a statement
// through SqlTexto.
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace ReglasActividad {

// Captions of the count field on page 3.
QString CaptionEmpleados(); // "Número de empleados"
QString CaptionHabitaciones(); // "Cantidad de habitaciones existentes"
QString CaptionInmuebles(); // "Cuantos inmuebles alquila"

// The notice of an exempt activity and the question of rule G5.
QString AvisoExenta();
QString PreguntaC();

// What the rules decided for the code chosen on page 1.
struct Decision {
    int codigoActividad = 0; // CodigoActividad: 0 = none (the pair case goes to page 2)
    double alicuota = -1; // AlicuotaActividad: -1 = the nomenclature's rate applies
    QString codigo2; // CodigoActividad2: the activity that must go with the chosen one
    QString captionNum; // caption of the count field
    int pagina = 3; // page made current next: 2 or 3
};

// The manufacturing dialog: gets the code and the text of its fourth option
// ("" = that option stays hidden) and returns what it left in ValorAuxiliar
// (an index 0..3, or an empty value when it was closed without Aceptar).
using DialogoFabricacion = std::function<QVariant(int codigo, const QString& opcion3)>;

// The text of the fourth option for a manufacturing code ("" for none).
QString OpcionFabricacion(int codigo);

// Applies the rules in their order to a code; questions and notices go through Dlg.
Decision Decidir(int codigo, const DialogoFabricacion& fabricacion, QWidget* padre = nullptr);

// The minimum column: with the employees' caption the count (as Val reads it)
// picks Minimo1 (up to 1), Minimo2 (up to 3) or Minimo3; any other caption Minimo1.
QString ColumnaMinimo(const QString& captionNum, const QString& numEmp);

// A rate as page 3 shows it, read in the regional number format; 0 when it is no number.
double LeerAlicuota(const QString& texto);
// Whether the count field shows for the rate shown (hidden when the rate is 0).
bool MostrarCantidad(const QString& alicuotaMostrada);
// The count as the field keeps it after leaving: the number at its start, "1" when 0 or less.
QString NormalizarCantidad(const QString& texto);
// A rate fixed by the rules as page 3 shows it (regional decimal symbol).
QString TextoAlicuota(double alicuota);

// Statements of the picker.
QString SqlPagina1(int codigoAnterior); // whole list, or codes beginning with the chosen one
QString SqlBusquedaPagina1(const QString& tecleado); // after PrepararBusqueda
QString SqlPagina2();
QString SqlBusquedaPagina2(const QString& tecleado);
QString SqlPagina3(const QString& columnaMinimo, qlonglong codigo);

} // namespace ReglasActividad
