#pragma once
// Shared pieces of the registration tests: a taxpayer and stored filings in a
// fresh database, and acting on a modal window while it is open.
#include "support/Maquetacion.h"

#include <QString>
#include <functional>

class AccesoDatos;
class Frm_CP01;
class MaskEdBox;
struct PaginaImpresa;
class QWidget;
class XArrayDB;

// Inserts a taxpayer and returns its key.
qlonglong NuevoContribuyente(AccesoDatos& datos, const QString& nombre = QStringLiteral("PEREZ JUAN"));
// Inserts a filing with a kind text and a presentation date ("" none); returns its key.
qlonglong NuevoTramite(AccesoDatos& datos, qlonglong cmdId, const QString& tramite, const QString& fechaMmDdYyyy,
                       const QString& personas = QStringLiteral("FISICAS"),
                       const QString& nombre = QStringLiteral("PEREZ JUAN"));

// Runs `accion` on the first visible modal window named `nombre` as soon as it
// is open; gives up after msMax.
void AlAbrirseVentana(const QString& nombre, std::function<void(QWidget*)> accion, int msMax = 5000);

// What a registration page (sheet `hoja`: 1 for page 1 and the store page, 2
// for page 2) prints otherwise than the sheets give their fixed captions: the
// heading lines at their font, size and place, the captions the form names at
// their font and size. One line each; empty when all are so.
QStringList RotulosDistintosCP01(const PaginaImpresa& pagina, int hoja);

// A CUIT of the prefix and number ("27-12345678/") with its right check digit.
QString CuitValido(const QString& base);
// Writes a CUIT into its masked box as typed under the box's mask.
void PonerCuit(MaskEdBox* m, const QString& texto);
// Business n (1..3, or 4: the store opening shown): trade name, number,
// start date, street and number, locality, postcode.
void Comercio(Frm_CP01& f, int n, const QStringList& v);
// An activity row of a grid's array, from `desde`.
void Actividad(XArrayDB& a, int fila, const QString& codigo, const QString& desde,
               const QString& descripcion = QStringLiteral("FABRICA DE PASTAS"));
// A natural person with every field the print requires and one business with
// one activity, started on 09/11/2004.
void PersonaFisicaCP01(Frm_CP01& f, const QString& nombre, const QString& cuit);
