#pragma once
// The two pages of the annual return as item tables: which value of the
// window each item prints, where (centimetres from the sheet's top-left
// corner), in which size, fitted into which box, and how it enters the page
// record. Composing a page gives the values to print and the page record from
// what the window shows; nothing here reads a window or the database.
//
// Items: page 1 "P1.1" .. "P1.16" (header and general data), "A<r>.<c>" the
// activity row r (0..29), column c, "TA.<c>" their totals, "M<m>.<c>" the
// month m (0..11), column c, "TM.<c>" their totals; page 2 "P2.1" .. "P2.7"
// (header and balance), "E<k>.<n>" the exemption row k (1..5), value n
// (1..7), "Cierre", "Igual", "Empleados", "IVA".
#include "shell/HojaFormulario.h"
#include "shell/Presentacion.h"

#include <QString>
#include <QVector>
#include <functional>

class XArrayDB;

namespace PaginasCP02 {

// What a page reads of the window.
struct Fuente {
    QString numero; // NumeroFormulario
    // The text a control shows, by its object name ("Entero_0", "Text1_35",
    // "Numero_4", "Fecha_11", "NumEmpleados").
    std::function<QString(const QString&)> texto;
    const XArrayDB* actividades = nullptr; // TablaImpAnual, 30 x 7
    const XArrayDB* meses = nullptr; // TablaAnticipo, 12 x 9
    // The footer a grid (1 activities, 2 months) shows under a column.
    std::function<QString(int grilla, int columna)> pie;
    QString separadorFecha = QStringLiteral("/");
    // The caption a grid (1 activities, 2 months) shows over a column.
    std::function<QString(int grilla, int columna)> titulo;
    // The caption beside a control, by its object name ("" when none).
    std::function<QString(const QString&)> rotulo;
};

struct Pagina {
    QVector<HojaFormulario::ValorImpreso> valores; // in printing order
    Presentacion::RegistroPagina registro;
    const HojaFormulario::ValorImpreso* Buscar(const QString& item) const;
};

// An amount as printed: the number rounded to two decimals in the regional
// form ("2.345,68"); "" when the text is not a number.
QString ImporteImpreso(const QString& texto);
// An amount as recorded: FormatoNumero(text, 2, "") ("2345.67", "-75.00").
QString ImporteRegistrado(const QString& texto);

Pagina Hoja1(const Fuente& f);
Pagina Hoja2(const Fuente& f);

// How a figure's item is named when the print is refused for it: the field
// as the window labels it, with its activity, month or exemption row
// ("\"Zirodozo\" de la actividad 11 KIOSCO", "el total de la columna ...").
QString Campo(const QString& item, const Fuente& f);
// Where its box is on the form: "página 1, rubro 2".
QString Lugar(const QString& item);
// Whether the item's figure is an amount with two decimals; a count or a
// year otherwise.
bool EsImporte(const QString& item);

// The rows' first line and step, cm.
constexpr double kActividadY = 10.16, kActividadPaso = 0.294;
constexpr double kMesY = 21.65, kMesPaso = 0.292;
constexpr double kExencionY = 11.30, kExencionPaso = 0.29;

} // namespace PaginasCP02
