#pragma once
// Seeds for the agents' register tests: an agent with its registration row,
// withholding rows, payments and import files.
#include "agents/Frm_AgenCred.h"

#include <QDate>
#include <QString>
#include <QStringList>

class AccesoDatos;

struct Agente {
    qlonglong cmd = 0, cp01 = 0;
};

// A taxpayer with a withholding agent number and one registration row
// (CUIT "30-12345678/1", gross-income number "901-111111/09").
Agente NuevoAgente(AccesoDatos& datos, const QString& nombre = QStringLiteral("AGENTE DE PRUEBA SA"),
                   const QString& numAgente = QStringLiteral("1234/5"));

// The credit-note window's entry for `agente`: its caption "AGENTE DE
// PRUEBA SA", the collection agent number "5678/9".
EntradaAgenCred EntradaCreditos(const Agente& agente, const QString& numAgenteRet = QStringLiteral("1234/5"));

struct Retencion {
    QString nombre = QStringLiteral("PEREZ JUAN");
    QString cuit = QStringLiteral("20-11111111/2");
    QString ingBrutos = QStringLiteral("902-222222/07");
    QString calle = QStringLiteral("SAN MARTIN");
    QString localidad = QStringLiteral("CAPITAL");
    QDate fecha = QDate(2004, 6, 10);
    double base = 1000, alicuota = 3, importe = 30;
};
qlonglong NuevaRetencion(AccesoDatos& datos, qlonglong cp01, const Retencion& r = Retencion());

// A payment of the agent for the month of `desde`.
void NuevoPago(AccesoDatos& datos, qlonglong cp01, const QDate& desde,
               const QString& operacion = QStringLiteral("Retención"));

// One line of a withholding file: 23 fields, the given ones replacing the
// defaults by their 1-based field number.
QString LineaRetencion(const QList<QPair<int, QString>>& cambios = {});
// One line of a collection file (21 fields).
QString LineaPercepcion(const QList<QPair<int, QString>>& cambios = {});

// Writes the lines joined by CR LF as Windows-1252 bytes; returns the path.
QString EscribirArchivo(const QString& carpeta, const QString& nombre, const QStringList& lineas);
