// The registration window with its activity rows, checks and store page wired
// in: an activity picked through the picker lands in the grid, a company's
// repeated CUITs stop the save on the responsable's page, and a store opening
// is saved under the filing.
#include "helper_registro.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "registration/Frm_CP01.h"
#include "registration/ModifAct.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Fixture: on top of ConBaseTemporal's base, each test starts with one taxpayer, "ACME SA", and
// one filing of it, whose ids cmd and filing keep for Abrir and the checks.
class VentanaActividades : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // MiModulo::Procesando is a shared flag, so it is cleared before any window opens and no
        // test starts with it left set by an earlier one.
        MiModulo::Procesando = false;
        cmd = NuevoContribuyente(base->Datos(), "ACME SA");
        filing = NuevoTramite(base->Datos(), cmd, "1 - Inscripción", "01/04/2003", "JURIDICAS", "ACME SA");
    }
    // Opens the filing window on the fixture's taxpayer and filing, with one person and `tramite`
    // as the chosen procedure; Form_Activate is run by hand after show, and the caller owns the
    // window.
    std::unique_ptr<Frm_CP01> Abrir(const QString& tramite)
    {
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(filing);
        e.personas = 1;
        e.tramiteElegido = tramite;
        auto f = std::make_unique<Frm_CP01>(e);
        f->show();
        f->Form_Activate();
        return f;
    }
    Regional::Alcance perfil{Regional::Perfil::Propio()};
    qlonglong cmd = 0, filing = 0;
};

TEST_F(VentanaActividades, ElBotonAgregarLlevaLaActividadElegidaALaGrilla)
{
    Dlg::Guion guion;
    auto f = Abrir("2 - Reinscripción");
    // The picker is modal, so what it must do is registered before the click that opens it: the
    // callback types code 353019, runs Command1_Click, gives 4 as the number of employees and runs
    // Command6_Click.
    AlAbrirseVentana("ModifAct", [](QWidget* w) {
        auto* m = static_cast<ModifAct*>(w);
        m->MiActividad->setText("353019");
        m->Command1_Click();
        m->Txt_NumEmp->setText("4");
        m->Command6_Click();
    });
    f->AgregActCom[0]->click();
    EXPECT_EQ(f->ArrayComercio1.Value(0, 0).toString(), "353019");
    // Column 2 is compared as text, so the decimal comma in "3,5" is part of the check.
    EXPECT_EQ(f->ArrayComercio1.Value(0, 2).toString(), "3,5");
    EXPECT_EQ(f->ArrayComercio1.Value(0, 3).toString(), "4");
    EXPECT_EQ(f->ArrayComercio1.Value(0, 4).toString(), "120");
    EXPECT_EQ(f->TDBGrid1->TextoCelda(0, 0), "353019");
    // Removing it after the confirmation.
    guion.Boton(Dlg::vbYes);
    f->TDBGrid1->SetBookmark(0);
    f->BorrarActcom[0]->click();
    EXPECT_EQ(f->ArrayComercio1.Value(0, 0).toString(), "");
}

TEST_F(VentanaActividades, CUITRepetidosDetienenElGuardado)
{
    Dlg::Guion guion;
    auto f = Abrir("2 - Reinscripción");
    // Index 0 holds a company CUIT; indexes 1 and 4 share `a`, 2 and 3 share `b`, and the expected
    // message names Responsables 1 and 4, the pair sharing `a`.
    const QString a = "20-12345678/6", b = "27-00000000/6";
    f->CUIT(0)->SetText("30-00000000/7");
    f->CUIT(1)->SetText(a);
    f->CUIT(2)->SetText(b);
    f->CUIT(3)->SetText(b);
    f->CUIT(4)->SetText(a);
    f->Guardar_Click();
    EXPECT_TRUE(guion.Mensajes().contains("Error: El N° de CUIT del Responsable 1 es igual al del Responsable 4..."))
        << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(f->vsIndexTab1->currentIndex(), 0);
    EXPECT_EQ(f->vsIndexTab2->currentIndex(), 3);
    // Form_Cp01 still holds one row, the filing made in SetUp, so nothing was saved.
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01"), 1);
}

TEST_F(VentanaActividades, UnComercioNuevoSeGuardaConElTramite)
{
    Dlg::Guion guion;
    auto f = Abrir("4 - Apertura Comercio");
    f->Fantasia(3)->setText("KIOSCO");
    f->Entero(13)->setText("4");
    // The fields are filled and then emptied, so they are filled again before the save.
    f->Cmd_Com_Nuevo->click(); // empties the page
    EXPECT_EQ(f->Fantasia(3)->text(), "");
    f->Fantasia(3)->setText("KIOSCO");
    f->Entero(13)->setText("4");
    f->Cmd_Com_Guardar->click();
    const qlonglong nuevo = f->CP01_ID->text().toLongLong();
    // The save stores the filing as a new Form_Cp01 row first, so its id is above the one SetUp
    // made.
    ASSERT_GT(nuevo, filing); // the filing was saved first
    Recordset rs;
    ASSERT_EQ(base->Datos().AbrirConsulta("Select * from Form_Cp01_Comercios", rs), 1);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Texto("Cp01_ID"), QString::number(nuevo));
    // The only store row hangs from the new filing, and Com_Com_ID repeats its own Com_ID.
    EXPECT_EQ(rs.Texto("Com_Com_ID"), rs.Texto("Com_ID"));
    EXPECT_EQ(rs.Texto("Com_Activ_ComerNum"), "4");
    EXPECT_EQ(f->Lst_Com->count(), 1);
    EXPECT_EQ(f->Com_ID->text(), rs.Texto("Com_ID"));
}

} // namespace
