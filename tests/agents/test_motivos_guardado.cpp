// The agents' saves and deletes faulted from outside: a lock held by another
// program, a full disk, a folder where nothing can be made, a file-size
// limit. Each window shows its own text, then why in Spanish, and stores or
// removes nothing; a delete that failed leaves the row on screen.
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
#include "support/FallaProvocada.h"
#include "support/Modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What one window does: fills a new row, saves it (true when stored); what a
// refused save leaves on screen; how many rows its table holds.
struct Guardado {
    const char* ventana;
    QString texto; // the window's own first line
    std::function<void()> preparar;
    std::function<bool()> guardar;
    std::function<void()> rechazado;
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
    void Provocar(const CasoFalla& f, const Guardado& g)
    {
        SCOPED_TRACE(std::string(g.ventana) + " / " + f.nombre);
        g.preparar();
        const qlonglong antes = base->Crudo().Contar(g.tabla);
        Dlg::Guion guion;
        {
            FallaProvocada falla(f.tipo, disco, *base);
            ASSERT_TRUE(falla.Valida()) << falla.Error();
            EXPECT_FALSE(g.guardar());
        }
        g.rechazado();
        ASSERT_FALSE(guion.Mensajes().isEmpty());
        const QString m = guion.Mensajes().last();
        EXPECT_TRUE(m.startsWith(g.texto + QStringLiteral("\r\n"))) << m.toStdString();
        EXPECT_TRUE(m.endsWith(QStringLiteral("\r\n") + f.causa)) << m.toStdString();
        EXPECT_EQ(base->Crudo().Contar(g.tabla), antes);
    }

    // Another program holds the file for a moment: the save waits for it and stores the row.
    void Esperar(const Guardado& g)
    {
        SCOPED_TRACE(std::string(g.ventana) + " / bloqueo pasajero");
        g.preparar();
        const qlonglong antes = base->Crudo().Contar(g.tabla);
        Dlg::Guion guion;
        {
            BloqueoPasajero otro(*base);
            ASSERT_TRUE(otro.Valida()) << otro.Error();
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_TRUE(g.guardar()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_GE(reloj.elapsed(), otro.Soltar() - 50) << "it did not wait for the file";
        }
        EXPECT_TRUE(guion.Mensajes().filter(g.texto).isEmpty()) << guion.Mensajes().join('|').toStdString();
        EXPECT_EQ(base->Crudo().Contar(g.tabla), antes + 1);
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
         [&] { return ret->Cmd_Guardar_Click() == VentanaRegistro::Guardado::Hecho; },
         [&] {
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
         [&] { return per->Cmd_Guardar_Click() == VentanaRegistro::Guardado::Hecho; },
         [&] { EXPECT_EQ(per->AgPer_ID->text(), QString()); }, QStringLiteral("Form_AgentPercepcion")},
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
         [&] { return cred->Cmd_Guardar_Click().estado == Credito::Guardado::Hecho; },
         [&] {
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
         [&] { return arp->Cmd_Guardar_Click() == Frm_ARP::Guardado::Hecho; },
         [&] { EXPECT_EQ(arp->ARP_ID->text(), QString()); },
         QStringLiteral("Form_ARP")},
    };
    for (const Guardado& g : ventanas) {
        for (const CasoFalla& f : CasosDeFalla()) Provocar(f, g);
        Esperar(g);
    }
}

// "Borrar" in each window that deletes, answered Yes, while the file cannot
// take the delete: the window's text and the cause in the status strip, shown
// whole and still there after the strip's former two seconds, until the user's
// next key or click; the row stays stored and stays on screen.
TEST_F(MotivosGuardado, UnBorradoFallidoDiceElMotivoYDejaLaFilaALaVista)
{
    const QString texto = QStringLiteral("Error\r\nOperación cancelada por el sistema...");
    NuevaRetencion(base->Datos(), agente.cp01);
    Percepcion libre; // the collection of the set-up is declared, and cannot be deleted
    libre.nombre = QStringLiteral("ALVAREZ LUIS");
    NuevaPercepcion(base->Datos(), agente.cp01, libre);
    Pago(base->Datos(), agente.cp01, QDate(2004, 7, 1), 10);
    Dlg::Guion guion;
    auto mostrar = [](Ventana& v) {
        v.show();
        QApplication::processEvents();
    };

    EntradaAgenRet er;
    er.cmdId = agente.cmd;
    er.numAgente = QStringLiteral("1234/5");
    er.cp01Id = QString::number(agente.cp01);
    Frm_AgenRet ret(er);
    mostrar(ret);
    ret.Form_Activate();
    ret.Cmb_Buscar_Click();
    ASSERT_GT(ret.AgRet_ID->text().toLongLong(), 0);

    EntradaAgenPer ep;
    ep.cmdId = agente.cmd;
    ep.numAgente = QStringLiteral("5678/9");
    ep.cp01Id = QString::number(agente.cp01);
    Frm_AgenPer per(ep);
    mostrar(per);
    per.Form_Activate();
    per.Cmb_Buscar_Click();
    ASSERT_EQ(per.Contribuyente0->text(), QStringLiteral("ALVAREZ LUIS"));

    EntradaAgenCred ec;
    ec.cmdId = agente.cmd;
    ec.numAgenteRet = QStringLiteral("1234/5");
    ec.numAgentePer = QStringLiteral("5678/9");
    ec.cp01Id = QString::number(agente.cp01);
    Frm_AgenCred cred(ec);
    mostrar(cred);
    cred.Form_Activate();
    cred.TDB_Per->SetBookmark(0);
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
        auto* d = static_cast<Frm_AgenCredAdd*>(w);
        d->Numero(0)->setText(QStringLiteral("1"));
        d->Command2_Click();
    });
    cred.Elegir(true);
    ASSERT_EQ(cred.Cmd_Guardar_Click().estado, Credito::Guardado::Hecho);
    cred.Cmb_Buscar_Click();
    ASSERT_EQ(cred.Creditos().size(), 1u);
    cred.TDB_Credito->SetBookmark(0);

    EntradaARP ea;
    ea.cmdId = agente.cmd;
    ea.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
    ea.cp01Id = QString::number(agente.cp01);
    Frm_ARP arp(ea);
    mostrar(arp);
    arp.Form_Activate();
    arp.Option3d1[1]->click(); // Retención
    arp.Cmb_Buscar_Click();
    ASSERT_GT(arp.ARP_ID->text().toLongLong(), 0);

    const std::vector<BorradoEnVentana> borrados = {
        {"retenciones", &ret, texto, [&] { return ret.AgRet_ID->text() + ret.Contribuyente0->text(); },
         [&] { ret.Cmd_Borrar_Click(); }, QStringLiteral("Form_AgentRetencion")},
        {"percepciones", &per, texto, [&] { return per.AgPer_ID->text() + per.Contribuyente0->text(); },
         [&] { per.Cmd_Borrar_Click(); }, QStringLiteral("Form_AgentPercepcion")},
        {"notas de crédito", &cred, texto,
         [&] {
             const int f = cred.TDB_Credito->Bookmark();
             return QStringLiteral("%1 filas, en la %2: %3")
                 .arg(cred.Creditos().size())
                 .arg(f)
                 .arg(f >= 0 && f < int(cred.Creditos().size()) ? cred.Creditos()[size_t(f)].id : -1);
         },
         [&] { cred.Cmd_Borrar_Click(); }, QStringLiteral("Form_AgentCredito")},
        {"pagos", &arp, texto, [&] { return arp.ARP_ID->text() + arp.MaskDesde->Text() + arp.Numero(2)->text(); },
         [&] { arp.Cmd_Borrar_Click(); }, QStringLiteral("Form_ARP")},
    };
    BorrarConCadaFalla(borrados, disco, *base, guion);

    QTest::qWait(2100);
    for (const auto& b : borrados) EXPECT_TRUE(b.ventana->FallaVisible()) << b.nombre;
    // A key, a click on the window, a click on the strip itself, a key on the list.
    QTest::keyClick(ret.Contribuyente0, Qt::Key_Shift);
    QTest::mouseClick(&per, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(arp.Mensaje(), Qt::LeftButton);
    QTest::keyClick(cred.TDB_Credito, Qt::Key_Shift);
    for (const auto& b : borrados) {
        EXPECT_FALSE(b.ventana->FallaVisible()) << b.nombre;
        EXPECT_FALSE(b.ventana->Mensaje()->isVisible()) << b.nombre;
    }
    // With the file held for a moment each delete waits for it and goes through.
    BorrarTrasEspera(borrados, *base, guion);
}
