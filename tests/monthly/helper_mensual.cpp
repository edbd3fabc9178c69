/*
 * Writes test data straight into a fresh database through AccesoDatos: a taxpayer, registration
 * filings, activity lines per business, store openings with their activities, stored monthly
 * returns with their lines, and annual returns with theirs. Every insert goes through `insertar`,
 * which binds every value, expects the answer "OK", fails the current test (naming the SQL) when
 * the answer differs, and returns the new row's key. Callers chain these keys: a taxpayer key
 * feeds a filing, a filing key feeds activities, stores and returns. `CrearDosTramites` assembles
 * one fixed two-filing scenario from these pieces.
 */
#include "helper_mensual.h"

#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace Mensual {

namespace {
// On a failed insert, the test records the failure and keeps running, and 0 is returned instead of
// reading UltimaClave.
qlonglong insertar(AccesoDatos& datos, const QString& sql, const QVariantList& valores)
{
    const QString r = datos.Ejecutar(sql, QStringLiteral("OK"), valores);
    EXPECT_EQ(r, QStringLiteral("OK")) << sql.toStdString();
    return r == QLatin1String("OK") ? datos.UltimaClave() : 0;
}
// An invalid (default) QDate is bound as a null QVariant, so the column is left empty rather than
// given an invalid date. The optional dates in the header (cese, vto, pago) rely on this.
QVariant fecha(const QDate& d) { return d.isValid() ? QVariant(d) : QVariant(); }
} // namespace

qlonglong Contribuyente(AccesoDatos& datos, const QString& nombre)
{
    return insertar(datos, QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (?)"), {nombre});
}

qlonglong Inscripcion(AccesoDatos& datos, qlonglong cmdId, const QDate& presentacion, const QString& nombre)
{
    // Only the filing key, date and name vary. The CUIT, gross-income number, payment system
    // "CP03" and locality are fixed, and the procedure is always "1 - Inscripción".
    return insertar(datos,
                    QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Personas, "
                                   "CP01_Contribuyente, CP01_CUIT, CP01_IngBrut, CP01_InfComp_SistemaPago, "
                                   "CP01_DomFisc_Localidad) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {cmdId, QStringLiteral("1 - Inscripción"), fecha(presentacion), QStringLiteral("FISICAS"), nombre,
                     QStringLiteral("20-12345678-6"), QStringLiteral("901-123456-07"), QStringLiteral("CP03"),
                     QStringLiteral("SAN ROQUE")});
}

namespace {
// The order must match kColumnas: the parent key first, then eight line values, nine in all for
// its nine placeholders.
QVariantList valores(const QVariant& padre, const Linea& l)
{
    return {padre, l.codigo, l.denominacion, l.alicuota, l.numEmp, l.minimo, fecha(l.inicio), fecha(l.cese), l.exento};
}
// Starts with a space and closes a column list the caller opened as "INSERT INTO table
// (parent_key,", so Actividad and ActividadComercio share the same eight Act_ columns.
const QString kColumnas = QStringLiteral(
    " Act_Codigo, Act_Denominacion, Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Fecha, Act_FhCese, Act_Exento) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
} // namespace

void Actividad(AccesoDatos& datos, qlonglong cp01Id, const Linea& l, int negocio)
{
    // Business 1 uses the bare table name and any other number is appended, so negocio 3 gives
    // "Form_Cp01_Act3". No range check is made.
    const QString tabla =
        negocio == 1 ? QStringLiteral("Form_Cp01_Act") : QStringLiteral("Form_Cp01_Act") + QString::number(negocio);
    insertar(datos, QStringLiteral("INSERT INTO %1 (CP01_ID,").arg(tabla) + kColumnas, valores(cp01Id, l));
}

qlonglong Comercio(AccesoDatos& datos, qlonglong cp01Id, const QString& numero, qlonglong linaje)
{
    // The store is inserted first to learn its key, which the lineage update below may need.
    const qlonglong id =
        insertar(datos, QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_ComerNum) VALUES (?, ?)"),
                 {cp01Id, numero});
    // Com_Com_ID becomes linaje when it is positive, otherwise the store's own key. A first store
    // with key 5 gets 5, and a copy made with linaje 5 shares it. This update's answer is not
    // checked.
    datos.Ejecutar(QStringLiteral("Update Form_Cp01_Comercios Set Com_Com_ID = ? Where Com_ID = ?"),
                   QStringLiteral("OK"), {linaje > 0 ? linaje : id, id});
    return id;
}

void ActividadComercio(AccesoDatos& datos, qlonglong comId, const Linea& l)
{
    insertar(datos, QStringLiteral("INSERT INTO Form_Cp01_Com_Act (Com_ID,") + kColumnas, valores(comId, l));
}

qlonglong Retorno(AccesoDatos& datos, qlonglong cp01Id, int mes, int anio, const QDate& vto, const QDate& pago,
                  const QString& tramite)
{
    // Sid_Tramite follows the description: "Anticipo" gives 4, and any other text, such as
    // "Rectificativa", gives 5.
    return insertar(
        datos,
        QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, Sid_Año, Sid_Tramite, "
                       "Sid_Tramite_Descrip, Sid_Fh_Vto, Sid_Fecha_Pago) VALUES (?, ?, ?, ?, ?, ?, ?)"),
        {cp01Id, mes, anio, tramite == QLatin1String("Anticipo") ? 4 : 5, tramite, fecha(vto), fecha(pago)});
}

void LineaRetorno(AccesoDatos& datos, qlonglong sidId, const QString& codigo, const QString& denominacion, double base,
                  double alicuota)
{
    // Exemption 0, one employee and minimum 0 are fixed. SidAct_Zirodozo is base × rate / 100, so
    // base 1000 at rate 3 gives 30.
    insertar(datos,
             QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, SidAct_Exento, "
                            "SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, SidAct_BaseImp, SidAct_Zirodozo) "
                            "VALUES (?, ?, ?, 0, 1, 0, ?, ?, ?)"),
             {sidId, codigo, denominacion, alicuota, base, base * alicuota / 100});
}

qlonglong AnualCP02(AccesoDatos& datos, qlonglong cp01Id, int anio, int empleados)
{
    return insertar(datos,
                    QStringLiteral("INSERT INTO CP02 (CP01_ID, CP02_Periodo, Cp02_NumEmpleados) VALUES (?, ?, ?)"),
                    {cp01Id, anio, empleados});
}

void LineaCP02(AccesoDatos& datos, qlonglong cp02Id, const QString& codigo, const QString& actividad, int empleados)
{
    insertar(datos,
             QStringLiteral(
                 "INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_NumEmp) VALUES (?, ?, ?, ?)"),
             {cp02Id, codigo, actividad, empleados});
}

std::unique_ptr<Frm_SID3> Ventana(qlonglong cmdId, qlonglong cp01Id)
{
    // The name is passed with two leading spaces. The filing key is written into CP01_ID after
    // construction.
    auto f = std::make_unique<Frm_SID3>(EntradaSid3{cmdId, QStringLiteral("  PEREZ JUAN")});
    f->CP01_ID->setText(QString::number(cp01Id));
    return f;
}

DosTramites CrearDosTramites(AccesoDatos& d)
{
    DosTramites t;
    t.cmd = Contribuyente(d);
    t.viejo = Inscripcion(d, t.cmd, QDate(2002, 1, 10), QStringLiteral("PEREZ VIEJO"));
    t.nuevo = Inscripcion(d, t.cmd, QDate(2003, 6, 10), QStringLiteral("PEREZ NUEVO"));
    // The older filing's 9/2003 return is due and paid on 15/10/2003.
    t.s1 = Retorno(d, t.viejo, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
    LineaRetorno(d, t.s1, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 1000);
    // The newer filing's 10/2003 return is due 17/11/2003 and paid 20/11/2003, three days late.
    t.s2 = Retorno(d, t.nuevo, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 20));
    LineaRetorno(d, t.s2, QStringLiteral("100002"), QStringLiteral("Com1:BAZAR"), 500);
    return t;
}

} // namespace Mensual
