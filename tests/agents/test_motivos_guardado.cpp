// The agents' saves faulted from outside: a lock held by another program, a
// full disk, a folder where nothing can be made, a file-size limit. Each
// window shows its own text, then why in Spanish, and stores nothing.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "helper_percepcion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "LlenadoRegistro.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/FallasArchivo.h"
#include "support/Modal.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace MotivoFalla;

// One fault, caused just before the save and removed right after it.
struct Falla {
    const char* nombre;
    QString causa;
};
const Falla kFallas[] = {
    {"bloqueo de otro programa", kBloqueo},
    {"disco lleno", kLleno},
    {"carpeta de sólo lectura", kCarpeta},
    {"límite de tamaño de archivo", kLimite},
};

// What one window does: fills a new row, saves it; how many rows its table holds.
struct Guardado {
    const char* ventana;
    QString texto; // the window's own first line
    std::function<void()> preparar;
    std::function<void()> guardar;
    QString tabla;
};

class MotivosGuardado : public ::testing::Test {
protected:
    void SetUp() override
    {
        Ventana::FijarLineaDeComandos(QString());
        base = std::make_unique<BaseTemporal>(); // after the disk layer: its connection goes through it
        ASSERT_TRUE(base->Valida()) << base->Error().toStdString();
        Entorno::FijarHoy(QDate(2005, 1, 5));
        agente = NuevoAgente(base->Datos());
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '5678/9'"),
                               QStringLiteral("OK"));
        // A declared collection for the credit note.
        const qlonglong id = NuevaPercepcion(base->Datos(), agente.cp01);
        base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ?, "
                                              "AgPer_DDJJNumForm = '0012345', AgPer_DDJJFechaPres = ? WHERE AgPer_ID = ?"),
                               QStringLiteral("OK"), {QDate(2004, 7, 14), QDate(2004, 7, 14), id});
        for (const QDate& d : {QDate(2004, 12, 15), QDate(2004, 12, 9)}) PonerIndice(base->Datos(), d, 10);
        BloqueoExterno::AcortarEspera(base->Datos().Manejador());
    }
    void TearDown() override
    {
        base.reset();
        Entorno::FijarHoy(QDate());
    }

    // Causes `f` around `guardar`, then checks the message and that nothing was stored.
    void Provocar(const Falla& f, const Guardado& g)
    {
        SCOPED_TRACE(std::string(g.ventana) + " / " + f.nombre);
        g.preparar();
        const qlonglong antes = base->Crudo().Contar(g.tabla);
        Dlg::Guion guion;
        {
            std::unique_ptr<BloqueoExterno> otro;
            std::unique_ptr<CarpetaSoloLectura> soloLectura;
            std::unique_ptr<LimiteTamano> limite;
            if (f.causa == kBloqueo) {
                otro = std::make_unique<BloqueoExterno>(base->Archivo());
                ASSERT_TRUE(otro->Tomado()) << otro->Error().toStdString();
            } else if (f.causa == kLleno) {
                disco.FallarDespuesDe(0);
            } else if (f.causa == kCarpeta) {
                soloLectura = std::make_unique<CarpetaSoloLectura>(base->Carpeta());
                ASSERT_TRUE(soloLectura->Valida()) << soloLectura->Motivo().toStdString();
            } else {
                limite = std::make_unique<LimiteTamano>();
            }
            g.guardar();
            disco.Desarmar();
        }
        ASSERT_FALSE(guion.Mensajes().isEmpty());
        const QString m = guion.Mensajes().last();
        EXPECT_TRUE(m.startsWith(g.texto + QStringLiteral("\r\n"))) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("\r\n") + f.causa)) << m.toStdString();
        EXPECT_EQ(base->Crudo().Contar(g.tabla), antes);
    }

    DiscoConFallas disco; // inert until armed; made before the database
    std::unique_ptr<BaseTemporal> base;
    Agente agente;
};

} // namespace

TEST_F(MotivosGuardado, CadaVentanaDiceSuTextoYLaCausaYNoGuardaNada)
{
    auto registro = [this](auto& f, const QString& base_, const QString& tasa) {
        LlenarContraparte(f);
        f.Numero(100)->setText(base_);
        f.Numero(101)->setText(tasa);
        f.Numero(102)->setText(QStringLiteral("30,00"));
    };
    std::unique_ptr<Frm_AgenRet> ret;
    std::unique_ptr<Frm_AgenPer> per;
    std::unique_ptr<Frm_AgenCred> cred;
    std::unique_ptr<Frm_ARP> arp;
    const Guardado ventanas[] = {
        {"retenciones", QStringLiteral("Error al guardar los datos..."),
         [&] {
             EntradaAgenRet e;
             e.cmdId = agente.cmd;
             e.numAgente = QStringLiteral("1234/5");
             e.cp01Id = QString::number(agente.cp01);
             ret = std::make_unique<Frm_AgenRet>(e);
             ret->Form_Activate();
             registro(*ret, QStringLiteral("1000"), QStringLiteral("3"));
         },
         [&] {
             EXPECT_EQ(ret->Cmd_Guardar_Click(), VentanaRegistro::Guardado::Fallido);
             EXPECT_EQ(ret->AgRet_ID->text(), QString()); // still a new row
             EXPECT_EQ(ret->Contribuyente0->text(), QStringLiteral("PEREZ JUAN"));
         },
         QStringLiteral("Form_AgentRetencion")},
        {"percepciones", QStringLiteral("Error al guardar los datos..."),
         [&] {
             EntradaAgenPer e;
             e.cmdId = agente.cmd;
             e.numAgente = QStringLiteral("5678/9");
             e.cp01Id = QString::number(agente.cp01);
             per = std::make_unique<Frm_AgenPer>(e);
             per->Form_Activate();
             registro(*per, QStringLiteral("2000"), QStringLiteral("1,5"));
         },
         [&] { EXPECT_EQ(per->Cmd_Guardar_Click(), VentanaRegistro::Guardado::Fallido); },
         QStringLiteral("Form_AgentPercepcion")},
        {"notas de crédito", QStringLiteral("No se pudieron almacenar los datos..."),
         [&] {
             EntradaAgenCred e;
             e.cmdId = agente.cmd;
             e.numAgenteRet = QStringLiteral("1234/5");
             e.numAgentePer = QStringLiteral("5678/9");
             e.cp01Id = QString::number(agente.cp01);
             cred = std::make_unique<Frm_AgenCred>(e);
             cred->Form_Activate();
             cred->TDB_Per->SetBookmark(0);
             AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
                 auto* d = static_cast<Frm_AgenCredAdd*>(w);
                 d->Numero(0)->setText(QStringLiteral("1"));
                 d->Command2_Click();
             });
             cred->Elegir(true);
         },
         [&] {
             EXPECT_NE(cred->Cmd_Guardar_Click().estado, Credito::Guardado::Hecho);
             // The pending credit stays, to be stored again.
             EXPECT_EQ(cred->TDBGrid1->FooterText(1), QStringLiteral("1,00"));
         },
         QStringLiteral("Form_AgentCredito")},
        {"pagos", QStringLiteral("Error al guardar los datos del formulario ARP..."),
         [&] {
             EntradaARP e;
             e.cmdId = agente.cmd;
             e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
             e.cp01Id = QString::number(agente.cp01);
             arp = std::make_unique<Frm_ARP>(e);
             arp->Form_Activate();
             arp->Option3d1[1]->click(); // Retención
             arp->MaskDesde_GotFocus();
             arp->MaskDesde->SetText(QStringLiteral("11/2004"));
             ASSERT_TRUE(arp->MaskDesde_Validate());
             arp->MaskDesde_LostFocus();
             arp->Fecha_GotFocus(0);
             arp->Fecha(0)->setText(QStringLiteral("09/12/2004"));
             arp->Fecha_Validate(0);
             arp->Fecha_LostFocus(0);
             arp->Numero(2)->setText(QStringLiteral("100"));
         },
         [&] {
             EXPECT_EQ(arp->Cmd_Guardar_Click(), Frm_ARP::Guardado::Fallido);
             EXPECT_EQ(arp->ARP_ID->text(), QString());
         },
         QStringLiteral("Form_ARP")},
    };
    for (const Guardado& g : ventanas)
        for (const Falla& f : kFallas) Provocar(f, g);
}
