#pragma once
// The shared module: the variables every window shares and the helpers of the
// shell that every module uses.
#include <QString>
#include <QVariant>

class AccesoDatos;
class Utilidades;

namespace MiModulo {

extern QString MiSQL;          // the text in which statements are composed
extern QString MiPath;         // the program folder, with a trailing separator
extern bool Procesando;        // busy flag: change and click handlers return at once
extern QVariant ValorAuxiliar; // a field's value from focus to leaving; small dialogs' answers
extern int PunteroGuardado;    // a combo box's saved mouse pointer (Qt::CursorShape)
extern QString ActividadElegida[10];   // the activity picker's result
extern int FilaActividad;              // grid row that receives it

// The two shared components, created on first use and released at the end.
AccesoDatos& Datos();
Utilidades& Util();
void LiberarComponentes();

} // namespace MiModulo
