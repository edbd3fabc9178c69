// The exempt-activity amounts of the annual return: a stored amount longer
// than the box's typing width is shown whole, typed amounts stop at the width,
// and saving stores the cents that were there. Every amount field of the
// return takes a calculator's figure to the cent and its largest figure, and
// refuses one digit more and an exponent as its capacity says.
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Regional.h"
#include "platform/VB.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/CamposImporte.h"
#include "support/SqliteCrudo.h"

#include <QApplication>
#include <QTabWidget>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CajasCP02 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2005, 3, 10));
        cmd = NuevoContribuyente(base->Datos());
        cp01 = NuevaInscripcion(base->Datos(), cmd, QDate(2004, 1, 10));
        NuevaActividad(base->Datos(), 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
        principal.Cmd_ID->setText(QString::number(cmd));
        principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        Modulos::Olvidar();
        ConBaseTemporal::TearDown();
    }
    Regional::Alcance perfil{Regional::Perfil{}};
    PrincipalCP02 principal;
    qlonglong cmd = 0, cp01 = 0;
};

TEST_F(CajasCP02, ExemptAmountsLongerThanTheirWidthAreKeptWhole)
{
    const qlonglong id = NuevaDeclaracion(base->Datos(), cp01, 2002, QStringLiteral("Original"));
    // Widths 14 (first line) and 10 (the others): both stored values are longer.
    base->Datos().Ejecutar(QStringLiteral("UPDATE CP02 SET CP02_ActEx_ImporAlc_1 = 123456789012.34, "
                                          "CP02_ActEx_ImporAlc_2 = 12345678.91 WHERE CP02_ID = %1")
                               .arg(id),
                           QStringLiteral("OK"));
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        EXPECT_EQ(f.Numero(12)->text(), "123456789012,34");
        EXPECT_EQ(f.Numero(22)->text(), "12345678,91");
        // Typing stops at the width: ten characters in the second line's box.
        f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->count() - 1);
        QApplication::setActiveWindow(&f);
        f.Numero(32)->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(f.Numero(32), QStringLiteral("12345678,912"));
        EXPECT_EQ(f.Numero(32)->text(), "12345678,9");
        f.Numero(32)->clear();
        f.Cmd_Guardar_Click();
    }));
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CP02_ActEx_ImporAlc_1 FROM CP02")).toDouble(),
              123456789012.34);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CP02_ActEx_ImporAlc_2 FROM CP02")).toDouble(), 12345678.91);
}

TEST_F(CajasCP02, EveryAmountFieldTakesItsFigureOrRefusesItWhole)
{
    using CamposImporte::Pasado;
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QStringLiteral("2004"));
        f.Cmd_AcepPeriodo_Click();
        f.NumEmpleados->setText(QStringLiteral("1"));
        QApplication::setActiveWindow(&f);
        auto pagina = [&](QWidget* w) {
            for (; w; w = w->parentWidget())
                if (const int i = f.vsIndexTab1->indexOf(w); i >= 0) {
                    f.vsIndexTab1->setCurrentIndex(i);
                    break;
                }
            QApplication::processEvents();
        };
        pagina(f.TDBGrid1);
        ASSERT_FALSE(VB::CStr(f.TablaImpAnual.Value(0, CP02::ColCodigo)).isEmpty());
        CamposImporte::Probar({"Base Imp. Anual", 10, Pasado::Vaciado, {}, nullptr, f.TDBGrid1, 0, CP02::ColBase},
                              guion);
        CamposImporte::Probar({"Alicuota", 3, Pasado::Vaciado, {}, nullptr, f.TDBGrid1, 0, CP02::ColAlicuota}, guion);
        CamposImporte::Probar({"No Gravados", 12, Pasado::SinTecla, {}, f.NoGravado}, guion);
        pagina(f.TDBGrid2);
        for (int col : {CP02::ColBaseMes, CP02::ColAnticipo, CP02::ColMinimo, CP02::ColRetenciones, CP02::ColDepositos})
            CamposImporte::Probar({CP02::TituloColumna(2, col), 10, Pasado::Vaciado, {}, nullptr, f.TDBGrid2, 6, col},
                                  guion);
        // The exempt activities' amounts: the first line's box takes fourteen
        // characters, the others ten.
        pagina(f.Numero(12));
        CamposImporte::Probar({"Ing. alcanzados por la Exención 1", 13, Pasado::Vaciado, {}, f.Numero(12)}, guion);
        for (int k = 2; k <= 5; ++k)
            CamposImporte::Probar({QStringLiteral("Ing. alcanzados por la Exención %1").arg(k),
                                   10,
                                   Pasado::SinTecla,
                                   {},
                                   f.Numero(10 * k + 2)},
                                  guion);
    }));
}

} // namespace
