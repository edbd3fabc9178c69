#pragma once
// The pages of the registration form as item tables: which value of the
// window each item prints, where (centimetres from the sheet's top-left
// corner), shortened or not, and how it enters the page record. One table
// serves the drawing and the tests: composing a page gives the texts to print
// with their places and the page record, from the values the window shows.
// Nothing here reads a window or the database: the window hands in a reader
// of its controls' texts and its activity arrays.
#include "platform/Grilla.h"
#include "shell/Presentacion.h"

#include <QString>
#include <QVector>
#include <functional>

namespace PaginasCP01 {

// Where a value comes from: an element of a control array of the registration
// window, or one of its own values (form number, trámite and person-kind
// labels, the signature option's mirror).
enum class Familia {
    Numero, // NumeroFormulario
    Tramite, // Lab_TipoTramite
    Personas, // Lab_Personas
    Firma, // OptionResul_0
    Contribuyente,
    Entero,
    Text1,
    Txt_Only,
    Combo1,
    Fecha,
    DiaMes,
    Fantasia,
    CUIT,
    IngBrut,
    Actividad, // a column of the page's activity array
};
struct Control {
    Familia familia = Familia::Numero;
    int indice = 0;
};
// The control's object name: "Entero_71", "NumeroFormulario", "Lab_TipoTramite", ...
QString NombreControl(const Control& c);

// The text the window shows in a control (a masked box with its separators).
using Lector = std::function<QString(const Control&)>;

enum class Impresion {
    Valor, // the value as it stands
    Primeros, // its first `largo` characters
    NoSeImprime, // recorded only
    ConNumero, // a responsable's street (first 30), a blank and its number
    ConDocumento, // a responsable's document type, a blank and its number
    SiHayNombre, // only when the responsable's name, trimmed, is not empty
};
enum class Registro {
    SinCambio,
    Fecha, // Presentacion::FormaFecha
    SiHayNombre, // the value when the responsable's name is not empty, else ""
};

struct Item {
    const char* nombre; // "A1", "E2", "H3"
    char bloque; // 'A' .. 'H'
    Control control; // for E: responsable 1's control; for G: business 1's (page 1)
    double x, y; // cm; E and H: their first row; page 2: business 2's block
    Impresion impresion = Impresion::Valor;
    int largo = 0; // Primeros
    Registro registro = Registro::SinCambio;
};

// The items of page 1 (and of the store-opening page) in printing order:
// A1-A5, B1-B7, C1-C3, D1-D14, E1-E15 (one responsable), F1-F5, G1-G14, H1-H4
// (one activity row). Blocks: B for "FISICAS", C and E for "JURIDICAS"
// (capitals ignored), the others always; E repeats for five responsables
// 0.28 cm apart, H for ten rows 0.405 cm apart.
const QVector<Item>& ItemsHoja1();
// The items of page 2: A1-A4, then G1-G14 and H1-H4 of a business block,
// printed for business 2 and again for business 3, 7.70 cm lower.
const QVector<Item>& ItemsHoja2();

constexpr double kPasoResponsable = 0.28;
constexpr double kPasoActividad = 0.405;
constexpr double kDesplazamientoComercio3 = 7.70;
constexpr int kFilasActividad = 10;

// The control of responsable k (1..5) for the item E1..E15 (by its number).
Control ControlResponsable(int k, int campo);
// The control of item G1..G14 (by its number) of business 1..3, or of the
// store opening shown (4).
Control ControlComercio(int comercio, int campo);

// One value as printed: its item ("A1", "E2/3" for responsable 3, "H1/7" for
// activity row 7, "G3/2" or "H1/3.4" on page 2 for business 2 or 3), place
// (cm) and text.
struct ValorImpreso {
    QString item;
    double x = 0, y = 0;
    QString texto;
    bool negrita = false;
};

struct Pagina {
    QVector<ValorImpreso> valores; // in printing order, the footer's count last when there is one
    Presentacion::RegistroPagina registro;
    QString total; // page 1 and the store-opening page: the footer's page count
    const ValorImpreso* Buscar(const QString& item) const;
};

// The footer's page count and the condition for page 2: business 2 or 3 has a
// trade name other than blanks.
bool ConHoja2(const QString& fantasia2, const QString& fantasia3);

// The texts of every control a page reads (pages 1 and 2, each business and
// the store opening, each responsable), read once through `leer` now: a print
// composes its pages from what the window showed when it began, whatever a
// save or a list read again inside it shows afterwards. The form number, drawn
// later in the print, is still asked of `leer` when the page is composed.
Lector Fijar(const Lector& leer);

// Page 1 (comercio 1, activity array of business 1, total "1" or "2") or the
// store-opening page (comercio 4, the store's array, total "1").
Pagina Hoja1(const Lector& leer, int comercio, const XArrayDB& actividades, const QString& total);
// Page 2: both business blocks, whatever they hold.
Pagina Hoja2(const Lector& leer, const XArrayDB& comercio2, const XArrayDB& comercio3);

// The footer's page count: Arial 8 bold at 11.78, 28.53 cm.
constexpr double kTotalX = 11.78, kTotalY = 28.53;

} // namespace PaginasCP01
