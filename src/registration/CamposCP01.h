#pragma once
// The field behaviours of the registration window: the whole-number boxes
// (Entero_i), the identity and date boxes (Contribuyente, CUIT, IngBrut,
// DiaMes, Fantasia, Fecha) and the combo boxes (Combo1_i). The window calls
// these from its control events with itself and the control's index; the
// controls are found by their names. The rules without a window come first.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class AccesoDatos;
class QComboBox;
class QWidget;

namespace CamposCP01 {

// ---- Whole-number boxes ----------------------------------------------------

enum class TipoEntero {
    CodArea,
    Telefono,
    CodPostal,
    NumComercio,
    Numero,
    Piso,
    Documento,
    RegPubNumero,
    RegPubAnio,
    Duracion,
    Ninguno
};
TipoEntero TipoDeEntero(int indice);
int AnchoEntero(int indice); // the most characters the box takes; 0 for an unknown index
// The store-number boxes: 68, 34, 79 (businesses 1..3) and 13 (store opening on screen).
bool EsNumeroComercio(int indice);
// The page of vsIndexTab3 of a store-number box (68 -> 0, 34 -> 1, 79 -> 2, 13 -> 3).
int PaginaComercio(int indice);

// The number a business's store-number box proposes when it gets the focus empty ("" for none).
QString NumeroPropuesto(int indice, const QString& texto);
// The key filter of a box: the character to keep, 0 swallows it.
int FiltrarTecla(QWidget* caja, int indice, int tecla);
// A telephone text tidied: double blanks, "--", "- " and " -" collapse, ends trimmed.
QString OrdenarTelefono(const QString& texto);
// The text a box keeps when it is left (hoy: for the public-register year).
QString TextoAlSalir(int indice, const QString& texto, const QDate& hoy);

// Whether the taxpayer already has a store opening carrying the number;
// nullopt when it cannot be read. comId > 0: the store opening on screen,
// which is left out together with every row of its lineage (the same store
// in other filings).
std::optional<bool> NumeroComercioTomado(AccesoDatos& datos, const QString& numero, qlonglong cmdId, qlonglong comId);

// Window handlers of the Entero array.
void Entero_GotFocus(QWidget* ventana, int indice);
void Entero_KeyPress(QWidget* ventana, int indice, int& tecla);
void Entero_Validate(QWidget* ventana, int indice);
// The store numbers kept distinct; false when the number was refused (box emptied, focus back).
bool Entero_LostFocus(QWidget* ventana, int indice);

// ---- Identity and date boxes -----------------------------------------------

void Contribuyente_Change(QWidget* ventana, int indice); // keeps the two name boxes equal
void CUIT_GotFocus(QWidget* ventana, int indice); // mask on
bool CUIT_Validate(QWidget* ventana, int indice); // false keeps the focus
void CUIT_LostFocus(QWidget* ventana, int indice); // mask off
void IngBrut_GotFocus(QWidget* ventana, int indice);
bool IngBrut_Validate(QWidget* ventana, int indice);
void IngBrut_LostFocus(QWidget* ventana, int indice);
int Fecha_KeyPress(QWidget* caja, int tecla); // also DiaMes
bool Fecha_Validate(QWidget* caja); // also DiaMes; false keeps the focus
void Fantasia_Validate(QWidget* ventana, int indice); // trims the name
// Sets up the boxes: widths, the locked presentation date, CUIT and IngBrut without mask.
void PrepararCampos(QWidget* ventana);

// ---- Combo boxes -------------------------------------------------------------

// What the combo boxes change in the window beyond themselves.
struct EnlacesCombos {
    std::function<QString()> personas; // caption of Lab_Personas
    std::function<void(const QString&)> ponerPersonas; // sets Lab_Personas and switches the panel
    std::function<QString()> firma; // caption of OptionResul(0)
    std::function<void(const QString&)> ponerFirma;
    QStringList descripcionesTipoDoc; // DescripcionesTipoDoc
};

// Marks the nationality as free text and starts following what is typed in the person-kind boxes.
void PrepararCombos(QWidget* ventana);
void Combo1_GotFocus(QWidget* ventana, int indice);
// Enter in a person-kind box validates without leaving; true when handled (the
// window then passes the key to nobody else).
bool Combo1_KeyPress(QWidget* ventana, int indice, int& tecla, const EnlacesCombos& enlaces);
// The match on leaving (after the base window's own match).
void Combo1_Validate(QWidget* ventana, int indice, const EnlacesCombos& enlaces);
// false when the person kind was left empty (message shown, focus back).
bool Combo1_LostFocus(QWidget* ventana, int indice);
void Combo1_Click(QWidget* ventana, int indice, const EnlacesCombos& enlaces);

} // namespace CamposCP01
