#pragma once
// Shared pieces of the annual-return tests: a taxpayer with registration
// filings, their activity lines and store openings, stored annual returns,
// and a small stand-in for the main window whose CP 02 button opens the window.
#include <QDate>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class AccesoDatos;
class Frm_CP02;

qlonglong NuevoContribuyente(AccesoDatos& datos, const QString& nombre = QStringLiteral("PEREZ JUAN"));
// A filing with a valid CUIT and gross-income number, presented on `presentada`.
qlonglong NuevaInscripcion(AccesoDatos& datos, qlonglong cmdId, const QDate& presentada);
// An activity line of business 1, 2 or 3 (0: of the store opening `padre`).
void NuevaActividad(AccesoDatos& datos, int negocio, qlonglong padre, const QString& codigo,
                    const QString& denominacion, const QDate& inicio, const QDate& cese = QDate(), double alicuota = 3,
                    int empleados = 1, bool exento = false);
// A store opening of a filing with its store number; its lineage is itself.
qlonglong NuevoComercio(AccesoDatos& datos, qlonglong cp01Id, const QString& numero);
// A stored return (without lines).
qlonglong NuevaDeclaracion(AccesoDatos& datos, qlonglong cp01Id, int periodo, const QString& tramite);

// The main window's children the CP 02 button reads.
class PrincipalCP02 : public QWidget {
public:
    PrincipalCP02();
    QLabel* Cmd_ID;
    QLabel* Lab_Contribuyente_Selecc;
};

// Presses the CP 02 button of `principal` and runs `accion` in the window once
// its first activation has ended; the window is then closed. False when it
// did not open.
bool ConVentanaCP02(PrincipalCP02& principal, std::function<void(Frm_CP02&)> accion);

// Readable texts in the tests' failure messages.
#include <ostream>
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }
