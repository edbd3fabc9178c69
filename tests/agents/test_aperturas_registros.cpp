// The payment window's "&CP" and "&Crédito" open the collection register and
// the credit-note register with the agent numbers and the registration row.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenPer.h"
#include "helper_agentes.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class Aperturas : public ConBaseTemporal {};

TEST_F(Aperturas, CpAndCreditoOpenTheRegistersWithWhatThePaymentWindowHolds)
{
    // Each window starts from an empty command line, so nothing left by another test reaches this
    // one.
    Ventana::FijarLineaDeComandos(QString());
    const Agente a = NuevoAgente(base->Datos(), QStringLiteral("AGENTE DE PRUEBA SA"), QStringLiteral("2301/9"));
    // NuevoAgente stores only the withholding number. The update has no WHERE and gives every CMD
    // row the collection number, which here is the single agent.
    base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '5678/9'"), QStringLiteral("OK"));
    Dlg::Guion guion;
    EntradaARP e;
    e.cmdId = a.cmd;
    e.contribuyente = QStringLiteral("  AGENTE DE PRUEBA SA");
    e.cp01Id = QString::number(a.cp01);
    Frm_ARP f(e);
    f.Form_Activate();
    EXPECT_FALSE(f.Command1->isHidden());
    QString per, cp01Per, ret, perCred, cp01Cred;
    // Modal dialogs block inside the click that opens them, so the handler is registered first. It
    // reads the fields, then accepts so the click can return.
    AlAbrirseModal(QStringLiteral("Frm_AgenPer"), [&](QWidget* w) {
        auto* p = static_cast<Frm_AgenPer*>(w);
        per = p->Txt_NumAgente->text();
        cp01Per = p->CP01_ID->text();
        p->Cmd_Aceptar->click();
    });
    f.Cmd_ConstPercep->click();
    AlAbrirseModal(QStringLiteral("Frm_AgenCred"), [&](QWidget* w) {
        auto* c = static_cast<Frm_AgenCred*>(w);
        ret = c->Txt_NumAgenteRet->text();
        perCred = c->Txt_NumAgentePer->text();
        cp01Cred = c->CP01_ID->text();
        c->Cmd_Aceptar->click();
    });
    // The credit-note window must receive both agent numbers and the same registration key as the
    // collection window.
    f.Command1->click();
    EXPECT_EQ(per, QStringLiteral("5678/9"));
    EXPECT_EQ(cp01Per, QString::number(a.cp01));
    EXPECT_EQ(ret, QStringLiteral("2301/9"));
    EXPECT_EQ(perCred, QStringLiteral("5678/9"));
    EXPECT_EQ(cp01Cred, QString::number(a.cp01));
}

} // namespace
