#pragma once
// Rows the agents' declaration tests stand on: taxpayers, registration rows,
// register rows with their declaration marks and payments, inserted straight
// through the data-access component with bound values.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

class AccesoDatos;
class SqliteCrudo;

namespace SemillaDeclaracion {

qlonglong Contribuyente(AccesoDatos& datos, const QString& nombre = QStringLiteral("AGENTE SA"));
// A registration row of the taxpayer; formCp01 null leaves the column's default.
qlonglong Inscripcion(AccesoDatos& datos, qlonglong cmdId, const QDate& fechaPres = {},
                      const QVariant& formCp01 = QVariant());

// One register row (withholding or collection) with its marks.
struct FilaRegistro {
    QString contribuyente;
    QString ibrutos, cuit, comprobante;
    QVariant fecha; // QDate or null
    QVariant base, alicuota, importe;
    QVariant fechaDDJJ, periodoOut, numForm, fechaPres; // the four marks (null = unmarked)
};
// A row with its figures, declared in its own period under `numForm` on
// 2 April 2003 (unmarked when numForm is null).
FilaRegistro Fila(const QString& nombre, const QVariant& fecha, double base, double alicuota, double importe,
                  const QVariant& numForm = QStringLiteral("0012345"));
qlonglong Retencion(AccesoDatos& datos, qlonglong cp01Id, const FilaRegistro& f);
qlonglong Percepcion(AccesoDatos& datos, qlonglong cp01Id, const FilaRegistro& f);

// A payment of an operation and month with its marks.
qlonglong Pago(AccesoDatos& datos, qlonglong cp01Id, const QString& operacion, const QDate& desde,
               const QVariant& numForm = QVariant(), const QVariant& fechaDDJJ = QVariant(),
               const QVariant& periodoOut = QVariant());

// The taxpayer's two agent numbers as stored, withholding then collection
// ("" for an empty value); none when the row is missing.
QStringList NumerosDeAgente(SqliteCrudo& crudo, qlonglong cmdId);

} // namespace SemillaDeclaracion
