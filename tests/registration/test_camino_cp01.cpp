// The road a user takes to a first registration filing, through the real main
// window and the window registry: the CP 01 button, its warning, the menu, the
// registration window and its save; afterwards the main window shows the
// taxpayer as registered.
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "registration/ModuloCP01.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class CaminoCP01 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 4, 15)); // a Tuesday
        RegistrarRegistro();
    }
    void TearDown() override
    {
        Modulos::Olvidar();
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
};

TEST_F(CaminoCP01, TheCp01ButtonLeadsToASavedInscripcion)
{
    const qlonglong cmd = NuevoContribuyente(base->Datos());
    Frm_Principal* principal = Frm_Principal::Instancia();
    principal->CargarGrilla();
    principal->PonerCmdID(QString::number(cmd));
    ASSERT_TRUE(principal->Cmd_Cp01->isEnabled());
    ASSERT_FALSE(principal->Cmd_Sid3->isEnabled() && principal->CP01_FormCP01->text() == QLatin1String("1"));

    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes); // "Esta opción es solamente para contribuyentes del ..."
    bool menuAbierto = false, ventanaAbierta = false;
    QString clave;

    std::function<void(QWidget*)> enVentana = [&](QWidget* w) {
        auto* f = qobject_cast<Frm_CP01*>(w);
        ASSERT_NE(f, nullptr);
        if (!f->DatosCargados || !f->TapaPict->isHidden()) { // first activation still running
            QTimer::singleShot(10, w, [&enVentana, w] { enVentana(w); });
            return;
        }
        ventanaAbierta = true;
        EXPECT_EQ(f->Cmd_ID->text().toLongLong(), cmd);
        f->Contribuyente(1)->setText(QStringLiteral("PEREZ JUAN"));
        f->Entero(71)->setText(QStringLiteral("20123456"));
        f->Guardar_Click();
        clave = f->CP01_ID->text();
        f->reject();
    };
    AlAbrirseVentana(QStringLiteral("Frm_CP01Menu"), [&](QWidget* w) {
        auto* menu = qobject_cast<Frm_CP01Menu*>(w);
        ASSERT_NE(menu, nullptr);
        menuAbierto = true;
        menu->Option1[0]->setChecked(true);
        menu->Cmd_Prox_Click();
        menu->Personas[0]->setChecked(true);
        AlAbrirseVentana(QStringLiteral("Frm_CP01"), enVentana);
        menu->Cmd_Prox_Click();
        menu->reject();
    });
    principal->Cmd_Cp01->click();

    EXPECT_TRUE(menuAbierto);
    EXPECT_TRUE(ventanaAbierta);
    EXPECT_GT(clave.toLongLong(), 0);
    ASSERT_FALSE(guion.Mensajes().isEmpty());
    EXPECT_TRUE(
        guion.Mensajes().first().startsWith(QStringLiteral("Esta opción es solamente para contribuyentes del")));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01"), QStringLiteral("CMD_ID = %1").arg(cmd)), 1);
    // Back in the main window the taxpayer reads as registered, and the panel is free again.
    EXPECT_EQ(principal->CP01_FormCP01->text(), QStringLiteral("1"));
    EXPECT_TRUE(principal->Picture2->isEnabled());
    EXPECT_TRUE(principal->PicTapa->isHidden());
}

} // namespace
