// The activities of a year taken from every registration filing of the
// taxpayer: order by description, business labels, store numbers, the
// period test, distinct versions, and no statement for a year out of range.
#include "annual/ActividadesCP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Grilla.h"
#include "platform/VB.h"
#include "support/BaseTemporal.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace CP02;

namespace {

class Importacion_ : public ConBaseTemporal {
protected:
    AccesoDatos& D() { return base->Datos(); }

    // The activity texts of the loaded rows (label and description).
    static QStringList Filas(const XArrayDB& t)
    {
        QStringList r;
        for (int f = 0; f < kFilasImpAnual && !VB::CStr(t.Value(f, ColCodigo)).isEmpty(); ++f)
            r << VB::CStr(t.Value(f, ColActividad));
        return r;
    }

    QStringList Importar(qlonglong cmd, const QString& periodo, Importacion esperado = Importacion::Hecha)
    {
        XArrayDB t;
        EXPECT_EQ(CargarNuevasActividades(D(), cmd, periodo, t), esperado);
        return Filas(t);
    }
};

TEST_F(Importacion_, RowsComeByDescriptionWithTheirBusinessLabels)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong cp01 = NuevaInscripcion(D(), cmd, QDate(2003, 1, 10));
    NuevaActividad(D(), 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
    NuevaActividad(D(), 3, cp01, QStringLiteral(" 33 "), QStringLiteral("ALQUILER"), QDate(2002, 2, 1), QDate(), 4.5, 2,
                   true);
    const qlonglong com = NuevoComercio(D(), cp01, QStringLiteral("7"));
    NuevaActividad(D(), 0, com, QStringLiteral("77"), QStringLiteral("ÑANDU PLUMAS"), QDate(2002, 1, 1));
    NuevaActividad(D(), 2, cp01, QStringLiteral("22"), QStringLiteral("OBRAS"), QDate(2002, 1, 1));

    XArrayDB t;
    ASSERT_EQ(CargarNuevasActividades(D(), cmd, QStringLiteral("2003"), t), Importacion::Hecha);
    // Spanish order: Ñ after N, before O.
    EXPECT_EQ(Filas(t),
              (QStringList{QStringLiteral("Com3:ALQUILER"), QStringLiteral("Com1:KIOSCO"),
                           QStringLiteral("Com7:ÑANDU PLUMAS"), QStringLiteral("Com2:OBRAS")}));
    EXPECT_EQ(t.Value(0, ColCodigo).toString(), QStringLiteral("33"));
    EXPECT_EQ(t.Value(0, ColExento).toString(), QStringLiteral("-1"));
    EXPECT_EQ(t.Value(0, ColAlicuota).toString(), QStringLiteral("4,5"));
    EXPECT_EQ(t.Value(1, ColExento).toString(), QStringLiteral("0"));
    for (int c : {ColBase, ColZirodozo, ColNumEmp}) EXPECT_FALSE(t.Value(0, c).isValid());
    // Rows below the activities: 0 as exemption mark only.
    EXPECT_EQ(t.Value(4, ColExento).toInt(), 0);
    EXPECT_TRUE(VB::CStr(t.Value(4, ColActividad)).isEmpty());

    // A store whose row is gone is labelled "Com--:".
    EXPECT_EQ(EtiquetaNegocio(D(), 999), QStringLiteral("Com--:"));
    EXPECT_EQ(EtiquetaNegocio(D(), QStringLiteral("Com2:")), QStringLiteral("Com2:"));
}

TEST_F(Importacion_, ThePeriodTestOverFilings)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong a = NuevaInscripcion(D(), cmd, QDate(2001, 1, 10));
    const qlonglong b = NuevaInscripcion(D(), cmd, QDate(2003, 6, 10));
    // A: open in the first filing, closed in 2003 by the second: listed for 2003 from the first.
    NuevaActividad(D(), 1, a, QStringLiteral("1"), QStringLiteral("ALFA"), QDate(2000, 1, 1));
    NuevaActividad(D(), 1, b, QStringLiteral("1"), QStringLiteral("ALFA"), QDate(2000, 1, 1), QDate(2003, 5, 1));
    // Only line closed in the year: not listed (the period test as it stands).
    NuevaActividad(D(), 1, b, QStringLiteral("2"), QStringLiteral("BETA"), QDate(2000, 1, 1), QDate(2003, 3, 1));
    // Closed in 2001, opened again in 2002: listed.
    NuevaActividad(D(), 2, a, QStringLiteral("3"), QStringLiteral("GAMMA"), QDate(2000, 1, 1), QDate(2001, 3, 1));
    NuevaActividad(D(), 2, b, QStringLiteral("3"), QStringLiteral("GAMMA"), QDate(2002, 1, 1), QDate(2001, 3, 1));
    // Starting after the year, and without a start date: not listed.
    NuevaActividad(D(), 3, b, QStringLiteral("4"), QStringLiteral("DELTA"), QDate(2004, 1, 1));
    NuevaActividad(D(), 3, b, QStringLiteral("5"), QStringLiteral("EPSILON"), QDate());
    // The same activity with two employee counts: two rows.
    NuevaActividad(D(), 3, a, QStringLiteral("6"), QStringLiteral("KIOSCO"), QDate(2000, 1, 1), QDate(), 3, 1);
    NuevaActividad(D(), 3, b, QStringLiteral("6"), QStringLiteral("KIOSCO"), QDate(2000, 1, 1), QDate(), 3, 4);

    EXPECT_EQ(Importar(cmd, QStringLiteral("2003")),
              (QStringList{QStringLiteral("Com1:ALFA"), QStringLiteral("Com2:GAMMA"), QStringLiteral("Com3:KIOSCO"),
                           QStringLiteral("Com3:KIOSCO")}));
    // Another taxpayer's lines never come.
    const qlonglong otro = NuevoContribuyente(D(), QStringLiteral("OTRO"));
    EXPECT_TRUE(Importar(otro, QStringLiteral("2003")).isEmpty());
}

TEST_F(Importacion_, YearsOutOfRangeRunNoStatementAndNothingInForceLeavesTheArrayEmpty)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong cp01 = NuevaInscripcion(D(), cmd, QDate(2001, 1, 10));
    NuevaActividad(D(), 1, cp01, QStringLiteral("1"), QStringLiteral("ALFA"), QDate(1800, 1, 1));
    for (const char* p : {"1850", "1899", "2101", "", "ABC"}) {
        XArrayDB t;
        EXPECT_EQ(CargarNuevasActividades(D(), cmd, QString::fromLatin1(p), t), Importacion::FueraDeRango) << p;
        EXPECT_EQ(t.Value(29, ColExento).toInt(), 0);
        EXPECT_TRUE(VB::CStr(t.Value(0, ColCodigo)).isEmpty());
    }
    XArrayDB t;
    EXPECT_EQ(CargarNuevasActividades(D(), cmd, QStringLiteral("1790"), t), Importacion::FueraDeRango);
    EXPECT_EQ(CargarNuevasActividades(D(), cmd, QStringLiteral("1900"), t), Importacion::Hecha);
    EXPECT_EQ(VB::CStr(t.Value(0, ColActividad)), QStringLiteral("Com1:ALFA"));
    const qlonglong sinLineas = NuevoContribuyente(D(), QStringLiteral("SIN LINEAS"));
    EXPECT_EQ(CargarNuevasActividades(D(), sinLineas, QStringLiteral("2003"), t), Importacion::Hecha);
    EXPECT_FALSE(t.Value(0, ColExento).isValid()); // nothing in force: column 2 stays empty too
    // More than thirty activities: the first thirty by description.
    for (int i = 0; i < 32; ++i)
        NuevaActividad(D(), 1, cp01, QString::number(100 + i), QStringLiteral("ACT %1").arg(i, 2, 10, QLatin1Char('0')),
                       QDate(2000, 1, 1));
    const QStringList filas = Importar(cmd, QStringLiteral("2003"));
    ASSERT_EQ(filas.size(), 30);
    EXPECT_EQ(filas.first(), QStringLiteral("Com1:ACT 00"));
    EXPECT_EQ(filas.last(), QStringLiteral("Com1:ACT 29"));
}

} // namespace
