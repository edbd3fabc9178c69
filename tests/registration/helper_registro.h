#pragma once
// Shared pieces of the registration tests: a taxpayer and stored filings in a
// fresh database, and acting on a modal window while it is open.
#include "support/Maquetacion.h"

#include <QString>
#include <functional>

class AccesoDatos;
struct PaginaImpresa;
class QWidget;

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
