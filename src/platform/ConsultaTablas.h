#pragma once
// What the data-access component reads out of a SELECT before it runs it: the
// tables of its outer FROM (joined or listed, with their aliases), where its
// column list starts, whether its rows are one table's rows at all; and the
// qualification of a column name that two joined tables share ("CP01_ID" of
// Form_Cp01 joined with Form_Sid3), so that the windows' statements, written
// for a database engine that took the first table's column, run here too.
// String literals are never looked into.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

struct TablaDeConsulta {
    QString tabla; // as the catalogue spells it
    QString alias; // "" when none
    QString Calificador() const { return alias.isEmpty() ? tabla : alias; }
};

struct LecturaConsulta {
    bool select = false; // the statement is a SELECT
    std::vector<TablaDeConsulta> tablas; // the outer FROM, in order
    // UNION, GROUP BY, DISTINCT or an aggregate at the outer level: a row of the
    // result is no row of a table, so nothing can be written through it.
    bool compuesta = false;
    int inicioLista = -1; // offset of the column list (after SELECT [TOP n]), -1 when none
};

// The catalogue the reader consults: the stored spelling of a table ("" when the
// database has none of that name), its columns and its own key column.
struct CatalogoTablas {
    std::function<QString(const QString& tabla)> nombre;
    std::function<bool(const QString& tabla, const QString& columna)> tieneColumna;
    std::function<QString(const QString& tabla)> clave;
};

LecturaConsulta LeerConsulta(const QString& sql, const CatalogoTablas& catalogo);

// Qualifies every bare column name of the outer query that two or more of its
// tables hold with the table that owns it: the one whose key column begins with
// the same prefix ("CP01_ID" belongs to Form_Cp01, whose key is CP01_ID;
// "CMD_ID" to CMD). A name no table owns, or one of a table joined with itself,
// is left as written. Returns the statement unchanged when it needs nothing.
QString CalificarColumnas(const QString& sql, const CatalogoTablas& catalogo);
