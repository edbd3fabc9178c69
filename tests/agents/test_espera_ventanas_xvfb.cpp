// The agents' windows that write the data file, while another program holds
// it, driven on a real X server by the user's clicks and keys: the payments'
// "Guardar" and "Borrar", the withholding and collection registers' "Guardar",
// the import of register rows, the credit notes' "Guardar" and "Borrar". Each
// waits for the file, shows that it waits, and then fails with its cause
// keeping what was typed, or goes through (tests/support/EsperaEnVentana.h).
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenImportar.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "AgenteEnX.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "helper_percepcion.h"
#include "LlenadoRegistro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "support/BaseTemporal.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"
#include "support/FallaProvocada.h"
#include "support/Modal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

using EsperaEnVentana::Dijo;
using EsperaEnVentana::Probar;
using EsperaEnVentana::Teclear;

// A delete these windows refuse tells it in their status strip.
const QString kBorrado = QStringLiteral("Error\r\nOperación cancelada por el sistema...");

// Filas renders a table's rows as text for the state snapshots; Contar counts them.
class EsperaAgentesX : public AgenteEnX {
protected:
    QString Filas(const QString& tabla) { return EsperaEnVentana::Filas(*base, {tabla}); }
    qlonglong Contar(const QString& tabla) { return base->Crudo().Contar(tabla); }
    template <class Entrada>
    Entrada De(const QString& numAgente)
    {
        // An entry for the fixture's agent and registration with the given agent number.
        Entrada e;
        e.cmdId = agente.cmd;
        e.numAgente = numAgente;
        e.cp01Id = QString::number(agente.cp01);
        return e;
    }
    // A new register row whose counterparty the user types.
    AccionConEspera Registro(VentanaRegistro& f, QLabel* clave, const QString& nombre, const QString& tabla)
    {
        // The row's other fields and three numbers are filled beforehand, so only the counterparty
        // is typed in the attempt.
        LlenarContraparte(f);
        f.Numero(100)->setText(QStringLiteral("1000"));
        f.Numero(101)->setText(QStringLiteral("3"));
        f.Numero(102)->setText(QStringLiteral("30,00"));
        // Counted before the attempt, so a successful save must add exactly one row.
        const qlonglong antes = Contar(tabla);
        // estado snapshots the key label, the typed counterparty and the table's rows, which a
        // refused save must leave as they were; fallida expects the save error, hecha a positive
        // key and one more row.
        return {.nombre = f.objectName().toStdString() + " Guardar",
                .ventana = [&f] { return &f; },
                .antes = [&f, nombre] { Teclear(f.Contribuyente0, nombre); },
                .hacer = [&f] { return EventosX::Clic(f.Cmd_Guardar); },
                .estado = [=, &f, this] { return clave->text() + f.Contribuyente0->text() + Filas(tabla); },
                .fallida = [this] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos..."))); },
                .hecha =
                    [=, this] {
                        EXPECT_GT(clave->text().toLongLong(), 0);
                        EXPECT_EQ(Contar(tabla), antes + 1);
                    }};
    }

    // A default regional profile, under which "30,00" is read with a comma decimal.
    Regional::Alcance perfil{Regional::Perfil{}};
    // guion answers the boxes and records the messages that Dijo and the expectations read.
    Dlg::Guion guion;
};

TEST_F(EsperaAgentesX, LosRegistrosYSuImportacion)
{
    Frm_AgenRet ret(De<EntradaAgenRet>(QStringLiteral("1234/5")));
    ret.show();
    // The window must be active on the X server before keys and clicks reach it.
    ASSERT_TRUE(EventosX::Activa(&ret));
    ret.Form_Activate();
    Probar(Registro(ret, ret.AgRet_ID, QStringLiteral("PEREZ JUAN"), QStringLiteral("Form_AgentRetencion")), *base);

    // "Import.": the reminder of the backup, the file, then the import window.
    const QString archivo = EscribirArchivo(base->Carpeta(), QStringLiteral("retenciones.txt"),
                                            {LineaRetencion(), LineaRetencion({{2, QStringLiteral("GOMEZ ANA")}})});
    // OK to the backup reminder, then the file, for the import started by the click at 654.
    guion.Boton(Dlg::vbOK).Archivo(archivo);
    bool abierta = false;
    // The handler runs when the import window opens, inside the click at 654.
    AlAbrirseModal(
        QStringLiteral("Frm_AgenImportar"),
        [&](QWidget* w) {
            abierta = true;
            auto* imp = static_cast<Frm_AgenImportar*>(w);
            ASSERT_TRUE(EventosX::Activa(imp));
            // The preview is used only once the file has been chosen.
            ASSERT_TRUE(EventosX::Esperar([&] { return !imp->ArchivoElegido.isEmpty(); }));
            // Counted before, since a successful incorporation adds one row for each of the two
            // lines written.
            const qlonglong antes = Contar(QStringLiteral("Form_AgentRetencion"));
            // The boxes that follow a run take their first answers: OK, and Yes to incorporate the rows.
            Probar({.nombre = "Importar Ingresar Datos",
                    .ventana = [&] { return imp; },
                    .antes = [&] { guion.Olvidar(); },
                    .hacer = [&] { return EventosX::Clic(imp->Com_IngresarDatos); },
                    .estado = [&] { return Filas(QStringLiteral("Form_AgentRetencion")); },
                    .fallida =
                        [&] {
                            // While the file is held the transaction cannot start, and this is the
                            // message expected then.
                            EXPECT_TRUE(
                                Dijo(guion, QStringLiteral("Error al iniciar la transacción, operación cancelada...")));
                        },
                    .hecha =
                        [&] {
                            // The confirmation must be the last message shown.
                            EXPECT_EQ(guion.Ultima().texto,
                                      QStringLiteral("Datos Incorporados Satisfactoriamente en la Base..."));
                            EXPECT_EQ(Contar(QStringLiteral("Form_AgentRetencion")), antes + 2);
                        }},
                   *base);
            // Closing the import window ends its modal loop so the click at 654 returns.
            imp->reject();
        },
        EventosX::kEspera);
    ASSERT_TRUE(EventosX::Clic(ret.Cmd_Importar));
    // Checked after the click, since the handler ran inside it.
    EXPECT_TRUE(abierta);

    // The collection register, with a number of its own, tried the same way.
    Frm_AgenPer per(De<EntradaAgenPer>(QStringLiteral("5678/9")));
    per.show();
    ASSERT_TRUE(EventosX::Activa(&per));
    per.Form_Activate();
    Probar(Registro(per, per.AgPer_ID, QStringLiteral("ALVAREZ LUIS"), QStringLiteral("Form_AgentPercepcion")), *base);
}

TEST_F(EsperaAgentesX, LosPagos)
{
    // The payment window for the fixture's agent and registration.
    EntradaARP e;
    e.cmdId = agente.cmd;
    e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
    e.cp01Id = QString::number(agente.cp01);
    Frm_ARP arp(e);
    arp.show();
    ASSERT_TRUE(EventosX::Activa(&arp));
    arp.Form_Activate();
    // A payment of November 2004's withholdings, made on 09/12/2004.
    arp.Option3d1[1]->click();
    // The focus, validation and leave handlers run in the order typing fires them, so the period
    // 11/2004 and the date 09/12/2004 are accepted before the save.
    arp.MaskDesde_GotFocus();
    arp.MaskDesde->SetText(QStringLiteral("11/2004"));
    ASSERT_TRUE(arp.MaskDesde_Validate());
    arp.MaskDesde_LostFocus();
    arp.Fecha_GotFocus(0);
    arp.Fecha(0)->setText(QStringLiteral("09/12/2004"));
    arp.Fecha_Validate(0);
    arp.Fecha_LostFocus(0);
    // The amount 100 is typed into Numero(2) just before the click; a refused save must keep it on
    // screen and store nothing.
    Probar({.nombre = "Guardar",
            .ventana = [&] { return &arp; },
            .antes = [&] { Teclear(arp.Numero(2), QStringLiteral("100"), true); },
            .hacer = [&] { return EventosX::Clic(arp.Cmd_Guardar); },
            .estado = [&] { return arp.ARP_ID->text() + arp.Numero(2)->text() + Filas(QStringLiteral("Form_ARP")); },
            .fallida =
                [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos del formulario ARP..."))); },
            .hecha =
                [&] {
                    // A stored payment gets a positive key and is the table's only row.
                    EXPECT_GT(arp.ARP_ID->text().toLongLong(), 0);
                    EXPECT_EQ(Contar(QStringLiteral("Form_ARP")), 1);
                }},
           *base);
    // The payment just stored, on screen.
    Probar({.nombre = "Borrar",
            .ventana = [&] { return &arp; },
            .antes = [&] { guion.Boton(Dlg::vbYes); },
            .hacer = [&] { return EventosX::Clic(arp.Cmd_Borrar); },
            .estado =
                [&] {
                    // A refused delete must keep the key, the period and the amount on screen with
                    // the row, while the status strip gives kBorrado with the lock as its cause.
                    return arp.ARP_ID->text() + arp.MaskDesde->Text() + arp.Numero(2)->text() +
                        Filas(QStringLiteral("Form_ARP"));
                },
            .fallida = [&] { EXPECT_TRUE(FallaALaVista(arp, Dlg::ConMotivo(kBorrado, MotivoFalla::kBloqueo))); },
            .hecha = [&] { EXPECT_EQ(Contar(QStringLiteral("Form_ARP")), 0); }},
           *base);
}

TEST_F(EsperaAgentesX, LasNotasDeCredito)
{
    // A collection already declared, which a credit note may credit.
    const qlonglong id = NuevaPercepcion(base->Datos(), agente.cp01);
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ?, "
                                          "AgPer_DDJJNumForm = '0012345', AgPer_DDJJFechaPres = ? WHERE AgPer_ID = ?"),
                           QStringLiteral("OK"), {QDate(2004, 7, 14), QDate(2004, 7, 14), id});
    EntradaAgenCred e = EntradaCreditos(agente);
    Frm_AgenCred cred(e);
    cred.show();
    ASSERT_TRUE(EventosX::Activa(&cred));
    cred.Form_Activate();
    // Selects that collection in the list.
    cred.TDB_Per->SetBookmark(0);
    // The add-credit dialog gets "1" in its first number and is confirmed.
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
        auto* d = static_cast<Frm_AgenCredAdd*>(w);
        d->Numero(0)->setText(QStringLiteral("1"));
        d->Command2_Click();
    });
    // Elegir(true) opens that dialog for the selected collection.
    cred.Elegir(true);
    // The pending credit of 1,00 shows in the footer before the save.
    ASSERT_EQ(cred.TDBGrid1->FooterText(1), QStringLiteral("1,00"));
    Probar({.nombre = "Guardar",
            .ventana = [&] { return &cred; },
            .hacer = [&] { return EventosX::Clic(cred.Cmd_Guardar); },
            // The pending credit stays, to be stored again.
            .estado = [&] { return cred.TDBGrid1->FooterText(1) + Filas(QStringLiteral("Form_AgentCredito")); },
            .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("No se pudieron almacenar los datos..."))); },
            .hecha = [&] { EXPECT_EQ(Contar(QStringLiteral("Form_AgentCredito")), 1); }},
           *base);

    // The stored credit notes, listed.
    ASSERT_TRUE(EventosX::Clic(cred.Cmb_Buscar));
    // The list must be visible and hold exactly the credit just stored.
    ASSERT_TRUE(EventosX::Esperar([&] { return cred.vsVerImprimir->isVisible() && cred.Creditos().size() == 1; }));
    // Selects that credit for the delete.
    cred.TDB_Credito->SetBookmark(0);
    // Yes answers the confirmation of the delete.
    Probar({.nombre = "Borrar",
            .ventana = [&] { return &cred; },
            .antes = [&] { guion.Boton(Dlg::vbYes); },
            .hacer = [&] { return EventosX::Clic(cred.Cmd_Borrar); },
            .estado =
                [&] {
                    // A refused delete must keep the count of listed credits, the selection and
                    // the stored row.
                    return QString::number(cred.Creditos().size()) + QString::number(cred.TDB_Credito->Bookmark()) +
                        Filas(QStringLiteral("Form_AgentCredito"));
                },
            .fallida = [&] { EXPECT_TRUE(FallaALaVista(cred, Dlg::ConMotivo(kBorrado, MotivoFalla::kBloqueo))); },
            .hecha =
                [&] {
                    // A delete empties both the table and the listed credits.
                    EXPECT_EQ(Contar(QStringLiteral("Form_AgentCredito")), 0);
                    EXPECT_TRUE(cred.Creditos().empty());
                }},
           *base);
}

} // namespace
