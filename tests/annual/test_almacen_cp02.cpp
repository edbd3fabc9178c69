// The lines of a stored annual return: packed on reload, amounts, dates and
// quoted texts as typed, twelve months always, and a saver that fails
// leaving the former lines (and the grid as typed) in place.
#include "annual/AlmacenCP02.h"
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/VB.h"
#include "support/BaseTemporal.h"

#include <QLabel>
#include <gtest/gtest.h>

using namespace CP02;

namespace {

// Fixture for the stored-line tests: after the base fixture's setup it adds one taxpayer, a
// registration of 10/01/2004 and an original 2004 return, and every test stores and reloads lines
// under that return's key cp02.
class Almacen_ : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        // The base fixture's setup runs first, before the helpers below write through D().
        ConBaseTemporal::SetUp();
        const qlonglong cmd = NuevoContribuyente(D());
        cp01 = NuevaInscripcion(D(), cmd, QDate(2004, 1, 10));
        cp02 = NuevaDeclaracion(D(), cp01, 2004, QStringLiteral("Original"));
    }
    AccesoDatos& D() { return base->Datos(); }
    // Raw queries read the stored columns directly, so the checks do not depend on the loaders
    // under test.
    SqliteCrudo& C() { return base->Crudo(); }
    // Both keys stay 0 until SetUp fills them.
    qlonglong cp01 = 0, cp02 = 0;
};

TEST_F(Almacen_, ActivityLinesArePackedAndKeepTheirValues)
{
    XArrayDB t;
    // The grid starts as the window fills it, so untouched rows keep their default marks; lines go
    // in rows 1, 4 and 7, leaving gaps that the reload has to close.
    ImpAnualConCeros(t);
    const struct {
        int fila;
        const char *codigo, *actividad;
    } lineas[] = {{1, "11", "Com1:KIOSCO 'EL SOL'"}, {4, "22", "Com2:ALMACEN"}, {7, "33", "Com3:TALLER"}};
    for (const auto& l : lineas) {
        t.SetValue(l.fila, ColCodigo, QString::fromLatin1(l.codigo));
        t.SetValue(l.fila, ColActividad, QString::fromLatin1(l.actividad));
    }
    // The amount is typed grouped, "2.500,75", and stored as 2500.75; the computed column gets
    // 2500.75 × 3.5 / 100 = 87.52625.
    t.SetValue(1, ColBase, QStringLiteral("2.500,75"));
    t.SetValue(1, ColAlicuota, 3.5);
    t.SetValue(1, ColZirodozo, 2500.75 * 3.5 / 100);
    t.SetValue(1, ColNumEmp, QStringLiteral("4"));
    t.SetValue(4, ColExento, QVariant()); // an empty mark is stored as "not exempt"
    ASSERT_TRUE(GuardarLineasImpAnual(cp02, t));

    EXPECT_DOUBLE_EQ(
        C().Valor(QStringLiteral("Select CPIA_BaseImponible from Cp02_ImpAnual Where CPIA_Codigo = '11'")).toDouble(),
        2500.75);
    EXPECT_EQ(C().Valor(QStringLiteral("Select CPIA_Exento from Cp02_ImpAnual Where CPIA_Codigo = '22'")).toInt(), 0);
    EXPECT_TRUE(C().Valor(QStringLiteral("Select CPIA_NumEmp from Cp02_ImpAnual Where CPIA_Codigo = '22'"))
                    .toString()
                    .isEmpty());

    // On reload the lines at rows 1, 4 and 7 come back packed as rows 0, 1 and 2, and row 3 is the
    // first empty row, with exemption mark 0.
    XArrayDB r;
    ASSERT_EQ(CargarLineasImpAnual(D(), cp02, r), Carga::Cargada);
    EXPECT_EQ(r.Value(0, ColCodigo).toString(), QStringLiteral("11"));
    EXPECT_EQ(r.Value(0, ColActividad).toString(), QStringLiteral("Com1:KIOSCO 'EL SOL'"));
    // Read back with a decimal comma and no grouping: 2500.75 gives "2500,75".
    EXPECT_EQ(r.Value(0, ColBase).toString(), QStringLiteral("2500,75"));
    EXPECT_EQ(r.Value(0, ColNumEmp).toString(), QStringLiteral("4"));
    EXPECT_EQ(r.Value(1, ColCodigo).toString(), QStringLiteral("22"));
    EXPECT_EQ(r.Value(1, ColBase).toString(), QString()); // a null reads as the empty text
    EXPECT_EQ(r.Value(2, ColCodigo).toString(), QStringLiteral("33"));
    EXPECT_TRUE(VB::CStr(r.Value(3, ColCodigo)).isEmpty());
    EXPECT_EQ(r.Value(3, ColExento).toInt(), 0);

    // A return without lines.
    const qlonglong otra = NuevaDeclaracion(D(), cp01, 2003, QStringLiteral("Original"));
    // A return that has no stored lines gives SinLineas, not Cargada.
    EXPECT_EQ(CargarLineasImpAnual(D(), otra, r), Carga::SinLineas);
}

TEST_F(Almacen_, MonthsAreTwelveWithDatesAsDayNumbers)
{
    XArrayDB t;
    // The grid starts with its twelve month rows; only July (row 6) gets values here, yet the save
    // still stores one row per month.
    AnticipoConMeses(t);
    t.SetValue(6, ColFechaPago, QStringLiteral("20/07/2004"));
    t.SetValue(6, ColAnticipo, QStringLiteral("1.234,56"));
    t.SetValue(6, ColSaldo, -50.0);
    ASSERT_TRUE(GuardarLineasAnticipo(cp02, t));
    EXPECT_EQ(C().Contar(QStringLiteral("Cp02_AnticMin"), QStringLiteral("CP02_ID = %1").arg(cp02)), 12);
    // The payment date is stored as its day serial number, and January's empty date is stored
    // empty.
    EXPECT_EQ(
        C().Valor(QStringLiteral("Select CPAM_FechaPago from Cp02_AnticMin Where CPAM_Mes = ") + SqlTexto(NombreMes(6)))
            .toDouble(),
        VB::SerialFecha(QDate(2004, 7, 20)));
    EXPECT_TRUE(
        C().Valor(QStringLiteral("Select CPAM_FechaPago from Cp02_AnticMin Where CPAM_Mes = ") + SqlTexto(NombreMes(0)))
            .toString()
            .isEmpty());

    XArrayDB r;
    ASSERT_EQ(CargarLineasAnticipo(D(), cp02, r), Carga::Cargada);
    // Reloaded, the serial comes back as dd/MM/yyyy text, the amount without grouping, and -50.0
    // as "-50".
    EXPECT_EQ(r.Value(6, ColFechaPago).toString(), QStringLiteral("20/07/2004"));
    EXPECT_EQ(r.Value(6, ColAnticipo).toString(), QStringLiteral("1234,56"));
    EXPECT_EQ(r.Value(6, ColSaldo).toString(), QStringLiteral("-50"));
    EXPECT_EQ(r.Value(11, ColMes).toString(), NombreMes(11));
    EXPECT_EQ(r.Value(0, ColFechaPago).toString(), QString());
}

TEST_F(Almacen_, AFailedInsertKeepsTheFormerLinesAndWhatWasTyped)
{
    XArrayDB t;
    ImpAnualConCeros(t);
    t.SetValue(0, ColCodigo, QStringLiteral("11"));
    t.SetValue(0, ColActividad, QStringLiteral("Com1:KIOSCO"));
    // This single stored line "11" is the former state that the failed save must leave in place.
    ASSERT_TRUE(GuardarLineasImpAnual(cp02, t));
    // The trigger aborts only the insert of code 'FALLA', which follows row "22" in the grid. The
    // checks below show that the failed save leaves behind neither the removal of "11" nor row
    // "22".
    ASSERT_TRUE(C().Ejecutar(QStringLiteral("CREATE TRIGGER Prueba_Falla BEFORE INSERT ON Cp02_ImpAnual "
                                            "WHEN NEW.CPIA_Codigo = 'FALLA' BEGIN SELECT RAISE(ABORT, 'falla'); END")))
        << C().Error().toStdString();

    // The window is given only the registration key; the return's key is set by hand so the save
    // targets the stored return.
    Frm_CP02 f(EntradaCP02{QString(), QString(), QString::number(cp01)});
    f.CP02_ID->setText(QString::number(cp02));
    CP02::ImpAnualConCeros(f.TablaImpAnual);
    f.TablaImpAnual.SetValue(0, ColCodigo, QStringLiteral("22"));
    f.TablaImpAnual.SetValue(0, ColActividad, QStringLiteral("Com1:NUEVA"));
    f.TablaImpAnual.SetValue(1, ColCodigo, QStringLiteral("FALLA"));
    f.TablaImpAnual.SetValue(1, ColActividad, QStringLiteral("Com1:OTRA"));
    // The guion records the messages the window shows, so they can be compared afterwards.
    Dlg::Guion guion;
    EXPECT_FALSE(f.Guardar_TablaImpAnual());
    // The database's reason (the trigger's words here) follows the window's text.
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error al actualizar ruduvuzo anual...\r\nfalla")});
    // The database keeps the former line, once; the grid what was typed.
    EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual"), QStringLiteral("CP02_ID = %1").arg(cp02)), 1);
    // With no condition, this reads the only row that remains.
    EXPECT_EQ(C().Valor(QStringLiteral("Select CPIA_Codigo from Cp02_ImpAnual")).toString(), QStringLiteral("11"));
    EXPECT_EQ(f.TablaImpAnual.Value(1, ColCodigo).toString(), QStringLiteral("FALLA"));
}

} // namespace
