#pragma once
// Seeds for the payment tests: index rows, withholdings on a date, stored payments.
#include <QDate>
#include <QString>

class AccesoDatos;

// Sets the index of a day (an empty QVariant-like NaN leaves it NULL).
void PonerIndice(AccesoDatos& datos, const QDate& dia, double indice, bool vacio = false);
// A withholding of `importe` on `fecha` under the registration row.
void Retener(AccesoDatos& datos, qlonglong cp01, const QDate& fecha, double importe);
// A stored payment of the month of `desde`, with its deposit and marks.
qlonglong Pago(AccesoDatos& datos, qlonglong cp01, const QDate& desde, double depositado,
               const QString& operacion = QStringLiteral("Retención"), const QVariant& fechaDDJJ = QVariant(),
               const QString& periodoTarde = QString(), const QDate& fechaPago = QDate());
