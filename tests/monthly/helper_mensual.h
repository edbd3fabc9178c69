#pragma once
// Shared pieces of the monthly-return tests: taxpayers, registration filings
// with their activity lines and store openings, stored returns and annual
// returns written straight into a fresh database (every value bound).
#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

class AccesoDatos;
class Frm_SID3;

namespace Mensual {

qlonglong Contribuyente(AccesoDatos& datos, const QString& nombre = QStringLiteral("PEREZ JUAN"));
// A filing with name, CUIT and gross-income number (the CP03 button asks for both).
qlonglong Inscripcion(AccesoDatos& datos, qlonglong cmdId, const QDate& presentacion,
                      const QString& nombre = QStringLiteral("PEREZ JUAN"));

struct Linea {
    QString codigo;
    QString denominacion;
    double alicuota = 3;
    int numEmp = 1;
    double minimo = 50;
    QDate inicio{2001, 1, 1};
    QDate cese; // none
    int exento = 0;
};
// A line of business 1, 2 or 3 ("Form_Cp01_Act", "_Act2", "_Act3").
void Actividad(AccesoDatos& datos, qlonglong cp01Id, const Linea& l, int negocio = 1);
// A store opening with its number; its lineage key is its own key unless given.
qlonglong Comercio(AccesoDatos& datos, qlonglong cp01Id, const QString& numero, qlonglong linaje = 0);
void ActividadComercio(AccesoDatos& datos, qlonglong comId, const Linea& l);

// A stored return (dates may be left out).
qlonglong Retorno(AccesoDatos& datos, qlonglong cp01Id, int mes, int anio, const QDate& vto = QDate(),
                  const QDate& pago = QDate(), const QString& tramite = QStringLiteral("Anticipo"));
void LineaRetorno(AccesoDatos& datos, qlonglong sidId, const QString& codigo, const QString& denominacion, double base,
                  double alicuota = 3);

// One taxpayer with two filings, each with one return of one line: the older
// filing ("PEREZ VIEJO", 2002) has 9/2003 (100001, ALMACEN, 1000), the newer
// ("PEREZ NUEVO", 2003) has 10/2003 (100002, BAZAR, 500).
struct DosTramites {
    qlonglong cmd = 0, viejo = 0, nuevo = 0, s1 = 0, s2 = 0;
};
DosTramites CrearDosTramites(AccesoDatos& datos);

// An annual return of a year with one activity line.
qlonglong AnualCP02(AccesoDatos& datos, qlonglong cp01Id, int anio, int empleados);
void LineaCP02(AccesoDatos& datos, qlonglong cp02Id, const QString& codigo, const QString& actividad, int empleados);

// The monthly-return window of the taxpayer "PEREZ JUAN" on its registration
// filing, made and not yet shown.
std::unique_ptr<Frm_SID3> Ventana(qlonglong cmdId, qlonglong cp01Id);

} // namespace Mensual
