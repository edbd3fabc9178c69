// The main window on a real X server (bare and under a window manager),
// driven by the keyboard through xdotool: a panel button whose check refuses
// shows its real box and, once the box is answered, the focus is back on that
// button, so the user's next Enter presses it again; a module window closed,
// the window's activation puts the focus on "Salir".
#include "shell/Frm_Principal.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Ventana.h"
#include "shell/Inicia.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class PrincipalX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        AccesoDatos& d = base->Datos();
        d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"), QStringLiteral("OK"));
        // A filing without CUIT: the annual return refuses to open.
        d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FormCP01) VALUES (%1, 1)").arg(d.UltimaClave()),
                   QStringLiteral("OK"));
        Modulos::Olvidar();
        Modulos::Registrar("Frm_Backup", [](QWidget*) {});
    }
    void TearDown() override
    {
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        if (base) ConBaseTemporal::TearDown();
    }
};

TEST_F(PrincipalX, AButtonItsCheckRefusesKeepsTheFocusForTheNextEnter)
{
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    Frm_Principal* p = Frm_Principal::Instancia();
    p->show();
    ASSERT_TRUE(EventosX::Activa(p, EventosX::kArranque));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == p->Salir; }));
    Inicia::Descargar();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+c"), QStringLiteral("alt+c"), QStringLiteral("alt+c")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == p->Cmd_Cp02; }));
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        EventosX::ResponderCaja({QStringLiteral("Return")});
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
        ASSERT_TRUE(EventosX::Esperar(
            [&] { return EventosX::Cajas() >= vez && !QApplication::activeModalWidget() && p->Picture2->isEnabled(); }));
        EXPECT_EQ(int(guion.Preguntas().size()), vez);
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == p->Cmd_Cp02; }));
    }
    EXPECT_TRUE(guion.Mensajes().value(0).startsWith(QStringLiteral("Falta ingresar el N° de CUIT y/o Ing. Brutos")));
}

// The index window's place taken by a modal window of the program, closed by
// Enter on its button once it has the keyboard.
TEST_F(PrincipalX, AfterAModuleWindowTheFocusIsOnSalir)
{
    Dlg::Guion guion;
    int cerradas = 0;
    Modulos::Registrar("Frm_Indices", [&cerradas](QWidget* dueno) {
        Ventana modulo(dueno);
        modulo.setObjectName(QStringLiteral("Frm_Indices"));
        modulo.setWindowFlag(Qt::Dialog);
        auto* cerrar = new QPushButton(QStringLiteral("&Salir"), &modulo);
        QObject::connect(cerrar, &QPushButton::clicked, &modulo, &QDialog::accept);
        modulo.resize(200, 80);
        EventosX::ResponderVentana(&modulo, cerrar);
        if (modulo.exec() == QDialog::Accepted) ++cerradas;
    });
    Frm_Principal* p = Frm_Principal::Instancia();
    p->show();
    ASSERT_TRUE(EventosX::Activa(p, EventosX::kArranque));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == p->Salir; }));
    Inicia::Descargar();
    p->Cmd_Indices->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == p->Cmd_Indices; }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return cerradas == 1 && p->Picture2->isEnabled(); }));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == p->Salir; }));
    EXPECT_TRUE(guion.Preguntas().empty());
}

} // namespace
