// The exempt-activity amounts of the annual return: a stored amount longer
// than the box's typing width is shown whole, typed amounts stop at the width,
// and saving stores the cents that were there.
#include "annual/Frm_CP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Regional.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/SqliteCrudo.h"

#include <QApplication>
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

} // namespace
