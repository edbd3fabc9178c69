// The payments' "Borrar" on a real X server, by the mouse and the keyboard:
// while its question "Está seguro que desea borrar ..." is shown in a real
// box, another program declares the payment (its declaration date and
// number); Enter answers "Sí". The payment is not deleted: the refusal, in
// the window's own words for a declared payment, shows on the screen in a
// real box answered with Enter, and the window shows the payment as stored.
#include "AgenteEnX.h"
#include "agents/Frm_ARP.h"
#include "helper_pagos.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "support/AvisoEnPantalla.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class BorrarPagoX : public AgenteEnX {};

TEST_F(BorrarPagoX, APaymentDeclaredWhileTheQuestionIsShownIsNotDeleted)
{
    const qlonglong pago = Pago(base->Datos(), agente.cp01, QDate(2004, 11, 1), 10);
    EntradaARP e;
    e.cmdId = agente.cmd;
    e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
    e.cp01Id = QString::number(agente.cp01);
    Frm_ARP f(e);
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    // Both agent numbers: the operation is chosen, then the payments listed and the first loaded.
    ASSERT_TRUE(EventosX::Clic(f.Option3d1[1]));
    ASSERT_TRUE(EventosX::Esperar([&] { return f.Option3d1[1]->isChecked(); }));
    ASSERT_TRUE(EventosX::Clic(f.Cmb_Buscar));
    ASSERT_TRUE(EventosX::Esperar([&] { return f.ARP_ID->text() == QString::number(pago); }));
    const QString periodo = f.MaskDesde->Text();
    ASSERT_EQ(periodo, QStringLiteral("11/2004"));

    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    bool declarado = false;
    CajaVista dicho;
    guion.alPreguntar = [&](const Dlg::Pregunta& p) {
        if (p.texto.startsWith(QStringLiteral("Está seguro que desea borrar"))) {
            // The other program, while the question is on the screen; then "Sí", the box's default.
            EventosX::ResponderCaja({QStringLiteral("Return")}, EventosX::kEspera, [&] {
                declarado = base->Crudo().Ejecutar(
                    QStringLiteral("UPDATE Form_ARP SET Arp_FechaDDJJ = 38355, Arp_DDJJNumForm = '7654321', "
                                   "Arp_DDJJFechaPres = 38355 WHERE ARP_ID = %1")
                        .arg(pago));
            });
            return;
        }
        ResponderViendo(dicho);
    };
    const int cajas = EventosX::Cajas();
    ASSERT_TRUE(EventosX::Clic(f.Cmd_Borrar));
    ASSERT_TRUE(EventosX::Esperar([&] {
        return EventosX::Cajas() >= cajas + 2 && !qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    }));
    EXPECT_TRUE(declarado) << base->Crudo().Error().toStdString();
    EXPECT_EQ(dicho.texto,
              QStringLiteral("El pago que desea borrar está incorporado en la DDJJ mensual del período "
                             "11/2004 presentada el 03/01/2005\r\nPor tal motivo no puede borrarlo..."));
    EXPECT_TRUE(dicho.aLaVista) << dicho.porQue;
    ASSERT_EQ(guion.Preguntas().size(), 2u);
    EXPECT_EQ(guion.Preguntas()[1].estilo & Dlg::vbCritical, Dlg::vbCritical);
    // Stored as the other program left it, and shown so.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_ARP"),
                                   QStringLiteral("ARP_ID = %1 AND Arp_DDJJNumForm = '7654321'").arg(pago)),
              1);
    EXPECT_EQ(f.ARP_ID->text(), QString::number(pago));
    EXPECT_EQ(f.MaskDesde->Text(), periodo);
    EXPECT_EQ(f.Numero(2)->text(), QStringLiteral("10,00"));
    EXPECT_FALSE(f.Frame1[1]->isEnabled());
}

} // namespace
