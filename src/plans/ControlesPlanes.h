#pragma once
// Small builders for the controls of the plan and slip windows: boxes bound by
// column name, hidden key labels, buttons, and the registration frame the plan
// windows share.
#include <QColor>
#include <QString>
#include <map>

class QGroupBox;
class QListWidget;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class VSPrinter;

namespace Planes {

inline const QColor kGrisBloqueado{192, 192, 192};
inline const QColor kAmarilloClaro{255, 255, 192};
inline const QColor kVerdeClaro{192, 255, 192};

// A box named Name_Index bound to `columna` ("" = unbound), with its input width
// (0 = no limit), locked or not, on the given background.
QLineEdit* Caja(QWidget* padre, const QString& nombre, int indice, const QString& columna, int largo, bool bloqueada,
                const QColor& fondo = QColor());
// A hidden label that holds a key as text.
QLabel* Etiqueta(QWidget* padre, const QString& nombre);
QPushButton* Boton(QWidget* padre, const QString& nombre, const QString& texto, const QString& pista = QString());

// "Información del CP01": the fifteen locked registration boxes (Text1 array),
// bound to their Form_Cp01 columns: name, gross income and CUIT at the indices
// given, the address at 35 to 42, 16 to 18 and 0, as both plan windows have them.
// The boxes are returned by index.
QGroupBox* MarcoRegistro(QWidget* padre, int contribuyente, int ingresosBrutos, int cuit,
                         std::map<int, QLineEdit*>& cajas);

// The key filter of the box arrays by their name: "Fecha" TeclaFecha, "Numero"
// TeclaNumero, "Entero" TeclaEntero. False when the control is of none of them.
bool FiltrarTecla(QWidget* control, int& tecla);

// The print-preview set-up of both slips: document "Formulario IB08", the zoom
// choices, "|;", no margins, A4.
void PrepararDocumento(VSPrinter& vp);

// Takes the item whose key (Qt::UserRole) is `clave` out of the list; none chosen afterwards.
void QuitarDeLista(QListWidget* lista, qlonglong clave);
// The row of the item whose key is `clave`, -1 when it is not listed.
int FilaDeClave(const QListWidget* lista, qlonglong clave);
// What a window says of a record another program deleted while it showed it.
QString RegistroBorrado(const QString& registro);
// After a bound load of the registration row named by `cp01` (a label bound
// to CP01_ID, holding `clave` before the load): whether the row was found.
// A row not found empties the label: it gets its key back, and `ventana`
// says the row is gone. A key that names no row (none given) is said only
// when `sinClave` asks, as the taxpayer's missing registration.
bool RegistroEncontrado(QLabel* cp01, const QString& clave, QWidget* ventana, bool sinClave);
// What a plan window says of a registration row another program deleted.
QString RegistroInscripcionBorrado();

} // namespace Planes
