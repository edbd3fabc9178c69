#pragma once
// The pages of the registration window beyond its fields: the store-opening
// page (list, new, save, delete), the switching of its tab controls, and the
// events of the four activity grids. The functions take the window and find
// its controls by name (Lst_Com, Com_ID, CP01_ID, Lab_TipoTramite, Fantasia_3,
// Guardar, Cmd_Imprimir, vsIndexTab1..3, TDBGrid1..4); what only the window
// can do (save the filing, load and store the store's activity grid, show a
// notice) comes in through Enlaces.
#include <QString>
#include <functional>
#include <optional>

class AccesoDatos;
class Grilla;
class QWidget;
class XArrayDB;

namespace AperturasCP01 {

struct Enlaces {
    std::function<void()> guardarCP01; // GuardarCP01 without asking the date
    std::function<void()> cargarTabla4; // the store's grid from its lines
    std::function<void(const XArrayDB&)> ponerTabla4; // the store's grid shows these lines, read or written
    // Writes the store's lines from its grid under the store key, inside the
    // store's save; "" when done, else what failed (the save is then undone).
    std::function<QString(qlonglong comId)> escribirTabla4;
    std::function<void(const QString&, int)> mostrarMensaje; // status strip with its display time (0: no timer)
    std::function<void()> ocultarMensaje;
};

// The number at the start of a caption (a key, a kind): 0 when it does not begin with one.
qlonglong NumeroDe(const QString& texto);
// The store-list statement of a filing.
QString SqlComercios(qlonglong cp01Id);

// Deletes a store opening and its activity lines, in one transaction: true
// when done, false when the store was no longer stored (nothing is deleted),
// nothing when it failed (the database's reason then goes to *motivo).
std::optional<bool> BorrarComercio(AccesoDatos& datos, qlonglong comId, QString* motivo = nullptr);

// The window's form-level texts this page keeps.
struct Estado {
    QString camposComercio; // CamposComercio
    QString sqlComercios; // SQLComercios / ConsultaComercios
    // The list could not be read again after a save or delete: it shows what
    // those wrote, and entering the page reads it again.
    bool listaSinLeer = false;
};

void Cmd_Com_Nuevo_Click(QWidget* ventana, const Enlaces& enlaces);
// True when the store was saved. The list is read again and shows its first
// store; `mantenerMostrado` (the store-opening print, which prints the store
// it saved) chooses the store saved instead and leaves it shown as saved.
bool Cmd_Com_Guardar_Click(QWidget* ventana, Estado& estado, const Enlaces& enlaces, bool mantenerMostrado = false);
// True when a stored store was deleted.
bool Cmd_Com_Borrar_Click(QWidget* ventana, Estado& estado, const Enlaces& enlaces);
// Loads the store chosen in Lst_Com.
void Lst_Com_Click(QWidget* ventana, Estado& estado, const Enlaces& enlaces);
// Refills Lst_Com from estado.sqlComercios and selects the store `elegir`, or
// else its first item, and loads it; with `cargar` false the store `elegir`
// is only chosen (the window already shows it). False, said, and the list as
// it was, when it could not be read.
bool LlenarListaComercios(QWidget* ventana, Estado& estado, const Enlaces& enlaces, qlonglong elegir = 0,
                          bool cargar = true);

// ---- Tabs ---------------------------------------------------------------------

// False (and the message) when a partial modification may not show the page.
bool vsIndexTab1_TabSwitching(QWidget* ventana, int pagina);
void vsIndexTab1_TabSwitched(QWidget* ventana);
void vsIndexTab3_TabSwitched(QWidget* ventana, Estado& estado, const Enlaces& enlaces);

// ---- Activity grids -------------------------------------------------------------

// The date rule of a date cell: a date, six or more digits read as ddmm and
// the year, or "" ; *rechazada when the text gave no date (after the format message).
QString ReglaFecha(const QString& texto, bool* rechazada = nullptr);
// Whether an exemption typed on an activity of business 1 needs the warning.
bool RequiereAvisoExento(const QString& codigo, const QString& exento);
// Connects the eight events of one grid (1..4).
void ConectarGrilla(Grilla* grilla, int numero);

} // namespace AperturasCP01
