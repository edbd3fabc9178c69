/*
 * A Percepcion value with no fields set describes one complete row, so tests change only the
 * figure they probe.
 */
#pragma once
// Seeds of the collection and credit-note tests: collection rows.
#include <QDate>
#include <QString>

class AccesoDatos;

struct Percepcion {
    QString nombre = QStringLiteral("PEREZ JUAN");
    QString cuit = QStringLiteral("20-11111111/2");
    QString ingBrutos = QStringLiteral("902-222222/07");
    QString calle = QStringLiteral("SAN MARTIN");
    QString factura = QStringLiteral("0001234");
    QDate fecha = QDate(2004, 6, 10);
    // The default amount agrees with base times rate over 100: 1000 × 3 / 100 = 30.
    double base = 1000, alicuota = 3, importe = 30;
};
qlonglong NuevaPercepcion(AccesoDatos& datos, qlonglong cp01, const Percepcion& p = Percepcion());
