// The activities in force in a period, drawn from every registration filing
// of the taxpayer, and the employees of the previous year's annual return.
#include "helper_mensual.h"
#include "monthly/ActividadesSid3.h"
#include "monthly/CalculoSid3.h"
#include "monthly/DatosSid3.h"
#include "platform/Grilla.h"
#include "support/BaseTemporal.h"

#include <gtest/gtest.h>

using namespace CalculoSid3;
using Mensual::Linea;

namespace {

class ActividadesSid3Test : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        cmd = Mensual::Contribuyente(base->Datos());
        a.ReDim(0, kFilas - 1, 0, kColumnas - 1);
        DatosSid3::VaciarLineas(a);
    }
    // The descriptions listed for the period (all lines when mes is "").
    QStringList listadas(const QString& mes, const QString& anio)
    {
        DatosSid3::VaciarLineas(a);
        const auto r = ActividadesSid3::LlenarActividades(base->Datos(), cmd, ActividadesSid3::PeriodoDe(mes, anio), a);
        EXPECT_NE(r, ActividadesSid3::Carga::Error);
        QStringList l;
        for (int f = 0; f < kFilas; ++f)
            if (!Texto(a.Value(f, ColCodigo)).isEmpty()) l << Texto(a.Value(f, ColDenominacion));
        return l;
    }
    Linea linea(const char* codigo, const char* denom, QDate inicio, QDate cese = QDate())
    {
        Linea l;
        l.codigo = QString::fromLatin1(codigo);
        l.denominacion = QString::fromUtf8(denom);
        l.inicio = inicio;
        l.cese = cese;
        return l;
    }
    qlonglong cmd = 0;
    XArrayDB a;
};

TEST_F(ActividadesSid3Test, CessationsAcrossFilingsDecideThePeriod)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2003, 1, 10));
    const qlonglong f2 = Mensual::Inscripcion(d, cmd, QDate(2003, 11, 25));
    // Active in the first filing, ceased on the 20th of November in the later one.
    Mensual::Actividad(d, f1, linea("100001", "ALMACEN", QDate(2003, 1, 10)));
    Mensual::Actividad(d, f2, linea("100001", "ALMACEN", QDate(2003, 1, 10), QDate(2003, 11, 20)));
    // Ceased and restarted in a later filing.
    Mensual::Actividad(d, f1, linea("100002", "BAZAR", QDate(2001, 1, 1), QDate(2002, 5, 31)));
    Mensual::Actividad(d, f2, linea("100002", "BAZAR", QDate(2003, 1, 1)));
    // The only line already carries a cessation within the period.
    Mensual::Actividad(d, f2, linea("100003", "CARPINTERIA", QDate(2001, 1, 1), QDate(2003, 11, 5)));
    // Started after the period.
    Mensual::Actividad(d, f2, linea("100004", "DESPENSA", QDate(2003, 12, 2)));
    // No start date: not an activity.
    Mensual::Actividad(d, f2, linea("100005", "ESTUDIO", QDate()));

    EXPECT_EQ(listadas(QStringLiteral("11"), QStringLiteral("2003")), (QStringList{"Com1:ALMACEN", "Com1:BAZAR"}));
    EXPECT_EQ(listadas(QStringLiteral("12"), QStringLiteral("2003")), (QStringList{"Com1:BAZAR", "Com1:DESPENSA"}));
    // A line ceased on the last day of the month before is out of the period.
    Mensual::Actividad(d, f2, linea("100006", "FERRETERIA", QDate(2002, 1, 1), QDate(2003, 10, 31)));
    EXPECT_FALSE(listadas(QStringLiteral("11"), QStringLiteral("2003")).contains(QStringLiteral("Com1:FERRETERIA")));
    // Without a period every activity with a start date is listed once, ceased ones too.
    EXPECT_EQ(listadas(QString(), QString()),
              (QStringList{"Com1:ALMACEN", "Com1:BAZAR", "Com1:CARPINTERIA", "Com1:DESPENSA", "Com1:FERRETERIA"}));
}

TEST_F(ActividadesSid3Test, RepeatedLinesMergeAndChangedRatesDoNot)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const qlonglong f2 = Mensual::Inscripcion(d, cmd, QDate(2003, 1, 10));
    Mensual::Actividad(d, f1, linea("100001", "ALMACEN", QDate(2002, 1, 1)));
    Mensual::Actividad(d, f2, linea("100001", "ALMACEN", QDate(2002, 1, 1)));
    Linea cambiada = linea("100002", "BAZAR", QDate(2002, 1, 1));
    Mensual::Actividad(d, f1, cambiada);
    cambiada.alicuota = 3.5;
    Mensual::Actividad(d, f2, cambiada);
    Mensual::Actividad(d, f2, linea("100003", "CORRALON", QDate(2002, 1, 1)), 3);
    EXPECT_EQ(listadas(QStringLiteral("5"), QStringLiteral("2003")),
              (QStringList{"Com1:ALMACEN", "Com1:BAZAR", "Com1:BAZAR", "Com3:CORRALON"}));
    // The row carries code, exemption, employees, minimum, rate and two zero amounts.
    EXPECT_EQ(Texto(a.Value(0, ColCodigo)), QStringLiteral("100001"));
    EXPECT_EQ(Texto(a.Value(0, ColNumEmp)), QStringLiteral("1"));
    EXPECT_EQ(Numero(a.Value(0, ColMinimo)), 50);
    EXPECT_EQ(Numero(a.Value(0, ColAlicuota)), 3);
    EXPECT_EQ(Texto(a.Value(0, ColBaseImp)), QStringLiteral("0,00"));
    EXPECT_EQ(Texto(a.Value(0, ColZirodozo)), QStringLiteral("0,00"));
    EXPECT_FALSE(Exenta(a.Value(0, ColExento)));
}

TEST_F(ActividadesSid3Test, StoresAreNamedByTheirFirstRecord)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const qlonglong f2 = Mensual::Inscripcion(d, cmd, QDate(2003, 1, 10));
    // Two stores numbered 7 of different lineage, and a copy of the first in the later filing.
    const qlonglong c1 = Mensual::Comercio(d, f1, QStringLiteral("7"));
    const qlonglong c2 = Mensual::Comercio(d, f2, QStringLiteral("7"));
    const qlonglong c1b = Mensual::Comercio(d, f2, QStringLiteral("7"), c1);
    Mensual::ActividadComercio(d, c1, linea("100001", "KIOSCO", QDate(2002, 1, 1)));
    Mensual::ActividadComercio(d, c1b, linea("100001", "KIOSCO", QDate(2002, 1, 1)));
    Mensual::ActividadComercio(d, c2, linea("100001", "KIOSCO", QDate(2003, 1, 1)));
    // A store whose lineage names a record that is gone.
    const qlonglong huerfano = Mensual::Comercio(d, f2, QStringLiteral("9"), 987654);
    Mensual::ActividadComercio(d, huerfano, linea("100002", "LIBRERIA", QDate(2003, 1, 1)));
    EXPECT_EQ(listadas(QStringLiteral("5"), QStringLiteral("2003")),
              (QStringList{"Com7:KIOSCO", "Com7:KIOSCO", "Com--:LIBRERIA"}));
}

TEST_F(ActividadesSid3Test, AtMostThirtyByDescription)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    for (int i = 31; i >= 1; --i)
        Mensual::Actividad(d, f1,
                           linea(QByteArray::number(100000 + i).constData(),
                                 QStringLiteral("ACT %1").arg(i, 2, 10, QLatin1Char('0')).toUtf8().constData(),
                                 QDate(2002, 1, 1)));
    const QStringList l = listadas(QStringLiteral("5"), QStringLiteral("2003"));
    ASSERT_EQ(l.size(), 30);
    EXPECT_EQ(l.first(), QStringLiteral("Com1:ACT 01"));
    EXPECT_EQ(l.last(), QStringLiteral("Com1:ACT 30"));
}

TEST_F(ActividadesSid3Test, NoActivityInForce)
{
    const qlonglong f1 = Mensual::Inscripcion(base->Datos(), cmd, QDate(2002, 1, 10));
    Mensual::Actividad(base->Datos(), f1, linea("100001", "ALMACEN", QDate(2002, 1, 1), QDate(2002, 6, 1)));
    EXPECT_EQ(ActividadesSid3::LlenarActividades(
                  base->Datos(), cmd, ActividadesSid3::PeriodoDe(QStringLiteral("5"), QStringLiteral("2003")), a),
              ActividadesSid3::Carga::SinActividades);
}

TEST_F(ActividadesSid3Test, EmployeesComeFromTheAnnualReturnEnteredLast)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    Mensual::Actividad(d, f1, linea("100001", "ALMACEN O'HARA", QDate(2002, 1, 1)));
    Mensual::Actividad(d, f1, linea("100002", "BAZAR", QDate(2002, 1, 1)));
    EXPECT_EQ(ActividadesSid3::BuscarCP02(d, cmd, 2002), ActividadesSid3::HayCP02::No);
    const qlonglong primera = Mensual::AnualCP02(d, f1, 2002, 4);
    Mensual::LineaCP02(d, primera, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN O'HARA"), 3);
    const qlonglong rectificativa = Mensual::AnualCP02(d, f1, 2002, 6);
    Mensual::LineaCP02(d, rectificativa, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN O'HARA"), 5);
    EXPECT_EQ(ActividadesSid3::BuscarCP02(d, cmd, 2002), ActividadesSid3::HayCP02::Si);

    listadas(QStringLiteral("5"), QStringLiteral("2003"));
    const auto negocio = ActividadesSid3::AplicarEmpleados(d, cmd, 2002, a);
    ASSERT_TRUE(negocio.has_value());
    EXPECT_EQ(*negocio, QStringLiteral("6"));
    EXPECT_EQ(Texto(a.Value(0, ColNumEmp)), QStringLiteral("5")); // the later return wins
    EXPECT_EQ(Texto(a.Value(1, ColNumEmp)), QStringLiteral("1")); // no match: as registered
}

} // namespace
