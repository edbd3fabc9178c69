#pragma once
// The activity arrays behind the four activity grids of the registration
// window (businesses 1 to 3 and the store opening on screen): ten rows by
// eight columns of texts, in an XArrayDB, and the adding and removing of rows.
// The filled rows stand together from row 0: an add writes the first empty
// row and a removal closes the gap.
#include "platform/Grilla.h"
#include "registration/ReglasCP01.h"

#include <QString>
#include <functional>

namespace Actividades {

// The same array the window loads and saves: its shape comes from there.
enum Columna {
    Codigo = CP01::ColCodigo,
    Denominacion = CP01::ColDenominacion,
    Alicuota = CP01::ColAlicuota,
    NumEmp = CP01::ColNumEmp,
    BaseMinimo = CP01::ColMinimo,
    Fecha = CP01::ColFecha,
    FhCese = CP01::ColFhCese,
    Exento = CP01::ColExento
};
constexpr int kFilas = CP01::kFilasActividad;
constexpr int kColumnas = CP01::kColumnasActividad;

// Rows 0..9 by columns 0..7, every cell empty.
void Dimensionar(XArrayDB& array);
// A cell as text ("" outside the bounds or for an empty cell).
QString Celda(const XArrayDB& array, int fila, int col);
// A row holds an activity when its code, as text, is not "" (a blank counts).
bool ConActividad(const XArrayDB& array, int fila);
// The first row without an activity; -1 when every row holds one.
int PrimeraFilaVacia(const XArrayDB& array);
// The first row whose code, rate and minimum equal the given ones (trimmed,
// capitals ignored); -1 when there is none.
int FilaIgual(const XArrayDB& array, const QString& codigo, const QString& alicuota, const QString& minimo);

// How an add ended.
enum class Agregado { Lleno, Cancelado, Duplicado, Uno, Par, SegundoDuplicado, ParSinLugar };

// Adds the activity (or pair) the picker leaves in MiModulo::ActividadElegida.
// `elegir` shows the picker (it finds the result emptied before it runs; it is
// not run when the array is full). `conAlicuota`: the duplicate message also
// names the rate (business 1). Messages go through Dlg.
Agregado AgregarActividad(XArrayDB& array, bool conAlicuota, const std::function<void()>& elegir);

// Removes the row after the confirmation; true when it was removed. The rows
// below move up and an empty row is added at the end, so ten rows remain.
bool BorrarActividad(XArrayDB& array, int fila);

} // namespace Actividades
