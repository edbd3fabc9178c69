#pragma once
// Shared pieces of the registration tests: a taxpayer and stored filings in a
// fresh database, and acting on a modal window while it is open.
#include <QString>
#include <functional>

class AccesoDatos;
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
