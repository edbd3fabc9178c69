// The payment window under the offscreen platform: opening, the period box
// and due dates, the totals and interest, save and delete locks, the slip
// with its bar code and the declaration's marking and pages.
#include "agents/Frm_ARP.h"
#include "agents/ModuloAgentes.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/VSPrinter.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/SoloLectura.h"
#include "support/BaseTemporal.h"
#include "support/LectorBarras.h"
#include "support/OtroProgramaEntre.h"
#include "support/TomadoEntreLecturas.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Returns the answer a scripted print dialog gives. It sets the page to A4 portrait and returns
// true, which the window takes as the dialog accepted; a callback returning false, as in the
// bar-code test, cancels the printout.
std::function<bool(QPrinter&)> A4()
{
    return [](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        return true;
    };
}

// Fixture for the payment-window tests: each test starts on a temporary database holding one agent
// that has only a retention number, with today's date fixed. The Declaraciones fixture below
// builds on it.
class Pagos : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        // Today is fixed at 5 January 2005, so the window proposes period 12/2004 with its due
        // date in January, as the opening test checks.
        Entorno::FijarHoy(QDate(2005, 1, 5));
        // The retention number 2301/9 is what the slip's bar code later opens with, as the digits
        // 23019.
        a = NuevoAgente(base->Datos(), QStringLiteral("AGENTE DE PRUEBA SA"), QStringLiteral("2301/9"));
    }
    void TearDown() override
    {
        // Today's date and the random draw go back to their real sources before the base is
        // removed, so no fixed value reaches the next test.
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        ConBaseTemporal::TearDown();
    }
    // Opens the window from an entry carrying the agent's CMD and CP01 keys and a taxpayer name
    // with two leading spaces. Form_Activate is called here, so a window that closes itself for
    // lack of data has already done so when the test gets it.
    std::unique_ptr<Frm_ARP> Abrir()
    {
        EntradaARP e;
        e.cmdId = a.cmd;
        e.contribuyente = QStringLiteral("  AGENTE DE PRUEBA SA");
        e.cp01Id = QString::number(a.cp01);
        auto f = std::make_unique<Frm_ARP>(e);
        f->Form_Activate();
        return f;
    }
    // Types a period into the month box through the focus, validate and leave sequence a user's
    // typing produces. The helper fails if the window refuses the text, so only valid periods pass
    // through it; being a void helper, its ASSERT only leaves the helper.
    static void Periodo(Frm_ARP& f, const QString& texto)
    {
        f.MaskDesde_GotFocus();
        f.MaskDesde->SetText(texto);
        ASSERT_TRUE(f.MaskDesde_Validate());
        f.MaskDesde_LostFocus();
    }
    // Same sequence for the payment date box, index 0. Fecha_Validate's result is not checked
    // here, so a refused date shows only in the recorded dialogs.
    static void FechaPago(Frm_ARP& f, const QString& texto)
    {
        f.Fecha_GotFocus(0);
        f.Fecha(0)->setText(texto);
        f.Fecha_Validate(0);
        f.Fecha_LostFocus(0);
    }
    // The agent made in SetUp; its cmd and cp01 keys are what every payment and retention in the
    // tests hangs from.
    Agente a;
};

} // namespace

// With only a retention number, the retention option is checked and the perception option and its
// buttons are disabled. In these arrays index 1 is retention and index 0 perception, as the
// operation label shows later.
TEST_F(Pagos, AperturaConSoloRetencion)
{
    // Each test opens a Dlg::Guion before the window, so message boxes, questions and printer
    // dialogs are recorded and answered from the script instead of waiting for a user.
    Dlg::Guion g;
    auto f = Abrir();
    EXPECT_FALSE(f->Cerrada());
    EXPECT_TRUE(f->Option3d1[1]->isChecked());
    EXPECT_FALSE(f->Option3d1[0]->isEnabled());
    EXPECT_FALSE(f->Cmd_ConstPercep->isEnabled());
    EXPECT_TRUE(f->Cmd_PrintPago[1]->isEnabled());
    EXPECT_TRUE(f->Cmd_PrintDDJJ[1]->isEnabled());
    EXPECT_FALSE(f->Cmd_PrintPago[0]->isEnabled());
    EXPECT_FALSE(f->Cmd_PrintDDJJ[0]->isEnabled());
    EXPECT_EQ(f->Lab_ImporteTipo->text(), QStringLiteral("Total Retenido"));
    // Opened on 5 January 2005, the window proposes the month before, 12/2004, due 17/01/2005.
    EXPECT_EQ(f->MaskDesde->Text(), QStringLiteral("12/2004"));
    EXPECT_EQ(f->Fecha(100)->text(), QStringLiteral("17/01/2005"));
    // The name goes into the title as the entry gives it, leading spaces included.
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Formulario ARP   AGENTE DE PRUEBA SA"));
    EXPECT_FALSE(f->Command1->isHidden()); // "&Crédito" is reachable
    // Fecha(100) is the due-date box and Fecha(0) the payment date; the box's object name carries
    // its index.
    EXPECT_EQ(f->Fecha(100)->objectName(), QStringLiteral("Fecha_100"));
}

TEST_F(Pagos, SinNumerosSeCierra)
{
    // Clears the only agent number the fixture set, so the agent has neither a retention nor a
    // perception number.
    base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = NULL"), QStringLiteral("OK"));
    Dlg::Guion g;
    auto f = Abrir();
    // The window closes itself while activating and first says which numbers are needed.
    EXPECT_TRUE(f->Cerrada());
    ASSERT_FALSE(g.Mensajes().isEmpty());
    EXPECT_TRUE(
        g.Mensajes().first().startsWith(QStringLiteral("Ud. necesita ingresar el número de Retención y/o Percepción")));
}

// The agent and its numbers that could not be read are not "no numbers":
// the window says why, once, and closes (there is nothing it can do without
// them), whichever of the two reads failed.
TEST_F(Pagos, AgenteSinLeerSeCierraConSuCausa)
{
    // Each pair is a table and a column. TomadoEntreLecturas holds the file from another
    // connection while the window reads that column, and Tomado confirms the lock was really in
    // place, so the test cannot pass with no lock taken.
    const char* const lecturas[][2] = {{"Form_Cp01", "CP01_Contribuyente"}, {"CMD", "CMD_NumAgenteRetencion"}};
    for (const auto& l : lecturas) {
        SCOPED_TRACE(l[1]);
        Dlg::Guion g;
        // The window is declared outside the block so it outlives the lock; its state is checked
        // once the file is free again.
        std::unique_ptr<Frm_ARP> f;
        {
            TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QString::fromLatin1(l[0]),
                                     QString::fromLatin1(l[1]));
            f = Abrir();
            ASSERT_TRUE(otro.Tomado());
        }
        EXPECT_TRUE(f->Cerrada());
        // Exactly one message, the read failure with the lock as its cause, not the no-numbers
        // message of the previous test.
        EXPECT_EQ(g.Mensajes(),
                  QStringList{QStringLiteral("No se pudieron leer los datos...\r\n") + MotivoFalla::kBloqueo});
    }
}

TEST_F(Pagos, CajaDelPeriodoYVencimientos)
{
    Dlg::Guion g;
    auto f = Abrir();
    // A two-digit year is widened: "07/04" reads as 07/2004, due 16/08/2004.
    Periodo(*f, QStringLiteral("07/04"));
    EXPECT_EQ(f->MaskDesde->Text(), QStringLiteral("07/2004"));
    EXPECT_EQ(f->Fecha(100)->text(), QStringLiteral("16/08/2004"));
    // Month 13 and year 1900 are both refused, each with its own message; Olvidar runs before
    // each, so Ultima is that case's message.
    for (const auto& [texto, mensaje] :
         {std::pair{QStringLiteral("13/2004"), QStringLiteral("Error en la especificación del mes...")},
          std::pair{QStringLiteral("11/1900"), QStringLiteral("Error en la especificación del año...")}}) {
        g.Olvidar();
        f->MaskDesde->SetText(texto);
        EXPECT_FALSE(f->MaskDesde_Validate());
        EXPECT_EQ(g.Ultima().texto, mensaje);
    }
    // Period 08/2004 falls due on 15/09/2004.
    Periodo(*f, QStringLiteral("08/2004"));
    EXPECT_EQ(f->Fecha(100)->text(), QStringLiteral("15/09/2004"));
    // Index 10 on the due date, on the payment day and on a day of the next month. The payment day
    // is then raised to 12, so interest arises only while the due date stays on the 15th.
    for (const QDate& d : {QDate(2004, 9, 15), QDate(2004, 9, 20), QDate(2004, 10, 15)})
        PonerIndice(base->Datos(), d, 10);
    PonerIndice(base->Datos(), QDate(2004, 9, 20), 12);
    FechaPago(*f, QStringLiteral("20/09/2004"));
    // A retention of 1000 inside August gives the amount interest is charged on; ChequeaPeriodo
    // reloads the period's totals with it.
    Retener(base->Datos(), a.cp01, QDate(2004, 8, 3), 1000);
    f->ChequeaPeriodo();
    g.Olvidar();
    // The due date moved within its month: notice, interest on the new day.
    f->Fecha_GotFocus(100);
    f->Fecha(100)->setText(QStringLiteral("20/09/2004"));
    f->Fecha_Validate(100);
    f->Fecha_LostFocus(100);
    ASSERT_FALSE(g.Mensajes().isEmpty());
    EXPECT_TRUE(g.Mensajes().first().startsWith(QStringLiteral("Recuerde que ud. está completando")));
    EXPECT_EQ(f->Fecha(100)->text(), QStringLiteral("20/09/2004"));
    // With the due date on the payment day there is no index rise between them, so the interest is
    // 0,00.
    EXPECT_EQ(f->Numero(0)->text(), QStringLiteral("0,00"));
    // Another month: only the day may change; the computed date comes back.
    g.Olvidar();
    f->Fecha_GotFocus(100);
    f->Fecha(100)->setText(QStringLiteral("15/10/2004"));
    f->Fecha_Validate(100);
    f->Fecha_LostFocus(100);
    ASSERT_FALSE(g.Mensajes().isEmpty());
    EXPECT_TRUE(g.Mensajes().first().startsWith(QStringLiteral("Ud. solo puede modificar el día de vencimiento.")));
    EXPECT_EQ(f->Fecha(100)->text(), QStringLiteral("15/09/2004"));
    // Back on the 15th the index goes from 10 to 12 by the payment day, and 1000 × 2 / 100 = 20,
    // which matches the interest shown.
    EXPECT_EQ(f->Numero(0)->text(), QStringLiteral("20,00"));
}

TEST_F(Pagos, TotalesDepositosEInteres)
{
    AccesoDatos& d = base->Datos();
    // A second filing of the same taxpayer, another taxpayer with a row that day.
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres) VALUES (?, ?)"), QStringLiteral("OK"),
               {a.cmd, QDate(2002, 1, 1)});
    // otraFila is a second registration row of the same CMD. Its retention counts for the agent;
    // the other taxpayer's 700 and the 500 of 1 March, outside the period, do not.
    const qlonglong otraFila = d.UltimaClave();
    const Agente otro = NuevoAgente(d, QStringLiteral("OTRO SA"), QStringLiteral("5678/8"));
    Retener(d, otraFila, QDate(2004, 2, 29), 1800);
    Retener(d, a.cp01, QDate(2004, 3, 1), 500);
    Retener(d, otro.cp01, QDate(2004, 2, 29), 700);
    // The 50 paid on 1 February is the period's deposit, shown as 50,00.
    Pago(d, a.cp01, QDate(2004, 2, 1), 50);
    // Due date 15/03 at 31.25 and payment day 20/03 at 33.75: a 2.5 rise on 1800 matches the 45,00
    // of interest, and 1800 − 50 + 45 gives the 1.795,00 to pay.
    PonerIndice(d, QDate(2004, 3, 15), 31.25);
    PonerIndice(d, QDate(2004, 3, 20), 33.75);
    Dlg::Guion g;
    auto f = Abrir();
    Periodo(*f, QStringLiteral("02/2004"));
    FechaPago(*f, QStringLiteral("20/03/2004"));
    EXPECT_EQ(f->Numero(100)->text(), QStringLiteral("1.800,00"));
    EXPECT_EQ(f->Numero(101)->text(), QStringLiteral("50,00"));
    EXPECT_EQ(f->Numero(0)->text(), QStringLiteral("45,00"));
    EXPECT_EQ(f->Numero(1)->text(), QStringLiteral("1.795,00"));
    EXPECT_EQ(f->Numero(102)->text(), QStringLiteral("5,00"));
    // An index row without its index counts as missing.
    PonerIndice(d, QDate(2004, 3, 15), 0, true);
    g.Olvidar();
    f->CalculaInteres();
    EXPECT_TRUE(f->Numero(0)->text().isEmpty());
    ASSERT_FALSE(g.Mensajes().isEmpty());
    EXPECT_TRUE(g.Mensajes().first().startsWith(
        QStringLiteral("Ud. está tratando de ingresar una fecha de vencimiento para la cual no existe")));
}

TEST_F(Pagos, GuardarBorrarYBloqueos)
{
    AccesoDatos& d = base->Datos();
    // A payment made in 07/2004 that the 09/2004 declaration already took; the last argument
    // records that declaration's period.
    Pago(d, a.cp01, QDate(2004, 7, 1), 10, QStringLiteral("Retención"), QVariant(), QStringLiteral("09/2004"));
    Dlg::Guion g;
    auto f = Abrir();
    // With a single stored payment the search loads it at once: its key shows, its period is
    // filled in and the amount frame is locked.
    f->Cmb_Buscar_Click();
    ASSERT_GT(AbrirModulos::ValorNumerico(f->ARP_ID->text()), 0);
    EXPECT_FALSE(f->Frame1[1]->isEnabled());
    EXPECT_EQ(f->MaskDesde->Text(), QStringLiteral("07/2004"));
    g.Olvidar();
    // Saving a declared payment is refused with a critical box naming both periods, and the result
    // is Declarado, not Fallido.
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Declarado);
    EXPECT_EQ(g.Ultima().estilo & Dlg::vbCritical, Dlg::vbCritical);
    EXPECT_EQ(g.Ultima().texto,
              QStringLiteral("El pago que desea guardar ya está incorporado en la DDJJ mensual del período 09/2004 "
                             "aunque fue realizado en el período 07/2004\r\nPor tal motivo no puede almacenar las "
                             "modificaciones..."));
    // Deleting it is refused in the same way, and the table still holds its one row.
    f->Cmd_Borrar_Click();
    EXPECT_TRUE(g.Ultima().texto.startsWith(
        QStringLiteral("El pago que desea borrar está incorporado en la DDJJ mensual del período 09/2004 aunque")));
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_ARP")).toInt(), 1);

    // New payments: the deposit is asked first; two of one period are two rows.
    f->Cmd_Alta_Click();
    EXPECT_TRUE(f->Frame1[1]->isEnabled());
    Periodo(*f, QStringLiteral("11/2004"));
    // Index rows for period 11/2004: its due date, 15/12, and the payment day, 09/12.
    PonerIndice(d, QDate(2004, 12, 15), 10);
    PonerIndice(d, QDate(2004, 12, 9), 10);
    FechaPago(*f, QStringLiteral("09/12/2004"));
    g.Olvidar();
    // With no amount to deposit the save stops as Incompleto and asks for it.
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Incompleto);
    EXPECT_EQ(g.Ultima().texto, QStringLiteral("Ingrese el importe a depositar..."));
    f->Numero(2)->setText(QStringLiteral("100"));
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Hecho);
    f->Cmd_Alta_Click();
    Periodo(*f, QStringLiteral("11/2004"));
    FechaPago(*f, QStringLiteral("09/12/2004"));
    f->Numero(2)->setText(QStringLiteral("30"));
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Hecho);
    // Two payments of the same period are separate rows: the declared one plus these two makes 3.
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_ARP")).toInt(), 3);
    EXPECT_EQ(f->Numero(101)->text(), QStringLiteral("100,00"));
    // A free stored payment is deleted after the question.
    g.Boton(Dlg::vbYes);
    f->Cmd_Borrar_Click();
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_ARP")).toInt(), 2);
}

// A payment comes from two rows: its registration row (CP01_ID, the
// agent's identity) and its own. Another program takes the file between the
// two reads of a chosen payment: the payment shown stays whole, under its own
// key and registration row, the list names it again, the cause is said, and
// "Guardar" then stores it over its own row, on its own registration row.
TEST_F(Pagos, UnPagoElegidoQueNoSeLeeEnteroDejaElMostrado)
{
    AccesoDatos& d = base->Datos();
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_Contribuyente, CP01_CUIT) "
                              "VALUES (?, ?, 'AGENTE RENOMBRADO SRL', '30-99999999/7')"),
               QStringLiteral("OK"), {a.cmd, QDate(2004, 8, 2)});
    // A second registration row of the same CMD under another name and CUIT. The payment shown
    // hangs from the original row and the chosen one from this row, so a mix of the two would show
    // in the name on screen.
    const qlonglong otraInscripcion = d.UltimaClave();
    const qlonglong mostrado = Pago(d, a.cp01, QDate(2004, 7, 1), 10);
    const qlonglong elegido = Pago(d, otraInscripcion, QDate(2004, 8, 1), 20);
    // Whether the payment is still there, then its two rows.
    for (const char* columna : {"ARP_ID", "Arp_Importe_Depositado"}) {
        SCOPED_TRACE(columna);
        // Each round opens a fresh script and window, so the two lock points do not share state.
        Dlg::Guion g;
        auto f = Abrir();
        f->Cmb_Buscar_Click();
        // Both payments are listed, though they hang from different registration rows of the same
        // CMD.
        ASSERT_EQ(f->Cbox_Buscar->count(), 2);
        f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(mostrado));
        f->Cbox_Buscar_Click();
        ASSERT_EQ(f->ARP_ID->text(), QString::number(mostrado));
        ASSERT_EQ(f->CP01_ID->text(), QString::number(a.cp01));
        // Snapshot of what the user sees: key, period, list text, every bound box and the
        // registration key, joined into one string so any difference appears in the failure
        // output.
        auto pantalla = [&] {
            QStringList t{f->ARP_ID->text(), f->MaskDesde->Text(), f->Cbox_Buscar->currentText()};
            t << CajasLigadas(*f) << QStringLiteral("CP01_ID=") + f->CP01_ID->text();
            return t.join(QLatin1Char('\n')).toStdString();
        };
        const std::string antes = pantalla();
        // Checks that the snapshot holds the original registration's name, so a later comparison
        // can tell the two rows apart.
        ASSERT_NE(antes.find("CP01_Contribuyente=AGENTE DE PRUEBA SA"), std::string::npos);
        g.Olvidar();
        {
            TomadoEntreLecturas otro(d.Manejador(), base->Archivo(), QStringLiteral("Form_ARP"),
                                     QString::fromLatin1(columna));
            f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(elegido));
            f->Cbox_Buscar_Click();
            ASSERT_TRUE(otro.Tomado());
        }
        // After the failed read the screen is unchanged, the list points back at the shown
        // payment, the amount frame stays locked, and exactly one message names the lock.
        EXPECT_EQ(pantalla(), antes);
        EXPECT_EQ(f->Cbox_Buscar->currentData().toLongLong(), mostrado);
        EXPECT_FALSE(f->Frame1[1]->isEnabled());
        ASSERT_EQ(g.Mensajes().size(), 1);
        EXPECT_EQ(g.Ultima().texto, QStringLiteral("No se pudieron leer los datos...\r\n") + MotivoFalla::kBloqueo);
        // The file free: the payment shown is stored over itself.
        auto filas = [&] {
            return base->Crudo()
                .Valor(QStringLiteral("SELECT group_concat(ARP_ID || ':' || CP01_ID || ':' || Arp_Desde, ';') FROM "
                                      "(SELECT * FROM Form_ARP ORDER BY ARP_ID)"))
                .toString()
                .toStdString();
        };
        const std::string guardadas = filas();
        // With the file free, saving writes over the shown payment's own key, and every row keeps
        // its registration and period.
        EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Hecho);
        EXPECT_EQ(f->ARP_ID->text(), QString::number(mostrado));
        EXPECT_EQ(filas(), guardadas);
    }
}

// A payment another program deleted after it was listed, or while it is
// shown: choosing it keeps the payment shown with its registration row (so
// a new payment is still stored), and drops it from the list; saving it
// never stores it again under a new key, deleting it deletes nothing.
TEST_F(Pagos, UnPagoQueOtroProgramaBorroSeNombraNoSeGuardaDeNuevo)
{
    AccesoDatos& d = base->Datos();
    const qlonglong mostrado = Pago(d, a.cp01, QDate(2004, 7, 1), 10);
    const qlonglong otro = Pago(d, a.cp01, QDate(2004, 8, 1), 20);
    // Three payments, one month apart, under the same registration row.
    const qlonglong tercero = Pago(d, a.cp01, QDate(2004, 9, 1), 30);
    Dlg::Guion g;
    auto f = Abrir();
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Cbox_Buscar->count(), 3);
    f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(mostrado));
    f->Cbox_Buscar_Click();
    auto pantalla = [&] {
        QStringList t{f->ARP_ID->text(), f->MaskDesde->Text(), QStringLiteral("CP01_ID=") + f->CP01_ID->text()};
        t << CajasLigadas(*f);
        return t.join(QLatin1Char('\n')).toStdString();
    };
    const std::string antes = pantalla();
    ASSERT_NE(antes.find("CP01_ID=" + std::to_string(a.cp01)), std::string::npos);

    // Deleted through the raw connection after the list was built, so the list still offers it.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Form_ARP WHERE ARP_ID = %1").arg(otro)));
    g.Olvidar();
    f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(otro));
    f->Cbox_Buscar_Click();
    EXPECT_EQ(pantalla(), antes);
    EXPECT_EQ(f->Cbox_Buscar->findData(otro), -1);
    EXPECT_EQ(f->Cbox_Buscar->currentData().toLongLong(), mostrado);
    // A single message says another program deleted the record.
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("El registro ya no existe: otro programa lo borró...")});

    // Deleted while it is read, after its registration row and before its own.
    g.Olvidar();
    {
        // OtroProgramaEntre runs the DELETE from another connection when the window reaches the
        // read of that column. Hecho confirms it ran at that point, and its error is printed when
        // it did not.
        OtroProgramaEntre borra(d.Manejador(), base->Archivo(), OtroProgramaEntre::Paso::Lectura,
                                QStringLiteral("Form_ARP"), QStringLiteral("Arp_Importe_Depositado"),
                                QStringLiteral("DELETE FROM Form_ARP WHERE ARP_ID = %1").arg(tercero));
        f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(tercero));
        f->Cbox_Buscar_Click();
        ASSERT_TRUE(borra.Hecho()) << borra.Error().toStdString();
    }
    EXPECT_EQ(pantalla(), antes);
    EXPECT_EQ(f->Cbox_Buscar->findData(tercero), -1);
    EXPECT_EQ(f->Cbox_Buscar->currentData().toLongLong(), mostrado);
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("El registro ya no existe: otro programa lo borró...")});

    // Now the shown payment itself is deleted under the window.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Form_ARP WHERE ARP_ID = %1").arg(mostrado)));
    g.Olvidar();
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Fallido);
    f->Cmd_Borrar_Click();
    // Save returns Fallido and delete removes nothing; each says the payment is gone, the screen
    // keeps its figures, and the table is empty.
    EXPECT_EQ(
        g.Mensajes(),
        (QStringList{QStringLiteral("El pago que desea guardar ya no existe: otro programa lo borró...\r\nPor tal "
                                    "motivo no puede almacenar las modificaciones..."),
                     QStringLiteral("El pago que desea borrar ya no existe: otro programa lo borró...")}));
    EXPECT_EQ(pantalla(), antes);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_ARP")), 0);

    // Searched again, the list is empty: the payment shown is named as gone,
    // and the new payment starts clean, not from its stored figures.
    g.Olvidar();
    f->Cmb_Buscar_Click();
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("El registro ya no existe: otro programa lo borró...")});
    // The window falls back to a new payment: no key, the amount frame open, no amount and no
    // period.
    EXPECT_TRUE(f->ARP_ID->text().isEmpty());
    EXPECT_TRUE(f->Frame1[1]->isEnabled());
    EXPECT_TRUE(f->Numero(2)->text().isEmpty());
    EXPECT_TRUE(f->MaskDesde->Text().isEmpty());
    g.Olvidar();
    // With nothing typed the save must not succeed, and the table stays empty.
    EXPECT_NE(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Hecho);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_ARP")), 0);

    // A new payment: stored on the registration row, not refused for want of one.
    f->Cmd_Alta_Click();
    Periodo(*f, QStringLiteral("11/2004"));
    PonerIndice(d, QDate(2004, 12, 15), 10);
    PonerIndice(d, QDate(2004, 12, 9), 10);
    FechaPago(*f, QStringLiteral("09/12/2004"));
    f->Numero(2)->setText(QStringLiteral("100"));
    g.Olvidar();
    // On failure the recorded messages are printed, to show why.
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Hecho)
        << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    // The stored row hangs from the agent's cp01 even though the payment shown before it had been
    // deleted.
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CP01_ID FROM Form_ARP")).toLongLong(), a.cp01);
}

// The slip of a declared payment is its stored row: when that row cannot be
// read again nothing prints, and the figures typed over it stay on screen;
// the file free, the stored figures print.
TEST_F(Pagos, BoletaDeclaradaSinLeerNoSeImprime)
{
    AccesoDatos& d = base->Datos();
    // The date argument marks the payment as declared, so its slip comes from the stored row.
    Pago(d, a.cp01, QDate(2004, 7, 1), 10, QStringLiteral("Retención"), QDate(2004, 8, 20));
    Dlg::Guion g;
    g.Impresora(A4());
    auto f = Abrir();
    f->Cmb_Buscar_Click();
    ASSERT_GT(AbrirModulos::ValorNumerico(f->ARP_ID->text()), 0);
    // A figure typed over the stored amount shows whether the slip prints the box or the row.
    f->Numero(2)->setText(QStringLiteral("999,00"));
    g.Olvidar();
    {
        TomadoEntreLecturas otro(d.Manejador(), base->Archivo(), QStringLiteral("Form_ARP"),
                                 QStringLiteral("Arp_Importe_Depositado"));
        // The slip's read of the row meets the lock: one message with its cause, no page, and
        // 999,00 stays in the box.
        f->Cmd_PrintPago_Click(1);
        ASSERT_TRUE(otro.Tomado());
    }
    EXPECT_EQ(g.Mensajes(),
              QStringList{QStringLiteral("No se pudieron leer los datos...\r\n") + MotivoFalla::kBloqueo});
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    EXPECT_EQ(f->Numero(2)->text(), QStringLiteral("999,00"));
    g.Olvidar();
    // With the file free the slip prints on one page, the box is refilled with the stored 10,00,
    // and 999,00 is nowhere on the page.
    f->Cmd_PrintPago_Click(1);
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
    EXPECT_EQ(f->Numero(2)->text(), QStringLiteral("10,00"));
    EXPECT_FALSE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("999,00")));

    // Deleted by another program as the slip reads it: named gone, no page
    // of emptied boxes.
    f->Numero(2)->setText(QStringLiteral("999,00"));
    g.Olvidar();
    {
        OtroProgramaEntre borra(d.Manejador(), base->Archivo(), OtroProgramaEntre::Paso::Lectura,
                                QStringLiteral("Form_ARP"), QStringLiteral("Arp_Importe_Depositado"),
                                QStringLiteral("DELETE FROM Form_ARP"));
        f->Cmd_PrintPago_Click(1);
        ASSERT_TRUE(borra.Hecho()) << borra.Error().toStdString();
    }
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("El registro ya no existe: otro programa lo borró...")});
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 1); // the earlier slip's page, no new one
    EXPECT_EQ(f->Numero(2)->text(), QStringLiteral("999,00"));
}

TEST_F(Pagos, BoletaConCodigoDeBarras)
{
    AccesoDatos& d = base->Datos();
    PonerIndice(d, QDate(2004, 12, 15), 10);
    PonerIndice(d, QDate(2004, 12, 9), 10);
    // The draw is set so that the new form number comes out as 0004711.
    Entorno::FijarRnd([] { return 4710.5 / 9999999.0; });
    Dlg::Guion g;
    auto f = Abrir();
    Periodo(*f, QStringLiteral("11/2004"));
    FechaPago(*f, QStringLiteral("09/12/2004"));
    // 56.789,05 goes into the code as twelve digits of cents: 000005678905.
    f->Numero(2)->setText(QStringLiteral("56.789,05"));
    // Two Yes answers are queued for the window's questions before the printer dialog, which is
    // then cancelled.
    g.Boton(Dlg::vbYes).Boton(Dlg::vbYes);
    // The number is stored before the printer dialog: cancel it.
    g.Impresora([](QPrinter&) { return false; });
    f->Cmd_PrintPago_Click(1);
    // With the dialog cancelled, the number is already on screen and in the stored row, but no
    // page exists.
    EXPECT_EQ(f->Lab_NumFormulario->text(), QStringLiteral("0004711"));
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Arp_NumFormulario FROM Form_ARP")).toString(),
              QStringLiteral("0004711"));
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    // Printed again: same number, same bar code, on each of the three copies.
    Entorno::FijarRnd([] { return 0.5; });
    g.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Impresora(A4());
    f->Cmd_PrintPago_Click(1);
    ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
    // One page holds three copies, each with its own bar code.
    EXPECT_EQ(f->VSPrinter1()->Pagina(0).CodigosBarras().size(), 3u);
    const QString pdf = base->Carpeta() + QStringLiteral("/boleta.pdf");
    ASSERT_TRUE(f->VSPrinter1()->ExportarPdf(pdf));
    // The exported PDF is rendered at 300 dpi and each copy's code is read back from the image; px
    // turns centimetres into pixels at that resolution, 2.54 cm giving 300.
    const QImage img = RenderizarPdf(pdf, 300);
    // When ORMELA_CAPTURAS names a folder, the rendered slip is also saved there as an image.
    if (!qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS"))
        img.save(qEnvironmentVariable("ORMELA_CAPTURAS") + QStringLiteral("/boleta_ar01.png"));
    ASSERT_FALSE(img.isNull());
    auto px = [](double cm) { return int(cm / 2.54 * 300); };
    for (int k = 0; k < 3; ++k) {
        // Each copy lies 9.92 cm below the one before. Its interleaved 2 of 5 code is read inside
        // a 10.9 by 1.5 cm box whose top is 6.95 cm plus that step.
        const LecturaBarras l = LeerBarras(img, "ITF", QRect(px(9.2), px(6.95 + 9.92 * k), px(10.9), px(1.5)));
        ASSERT_TRUE(l.ok) << k;
        // Read as 23019 (agent 2301/9), 112004 (period 11/2004), 0004711 (form), 09122004 (payment
        // date) and 000005678905 (56.789,05 in cents).
        EXPECT_EQ(l.texto, "23019112004000471109122004000005678905");
    }
    // Printing again added no row.
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_ARP")).toInt(), 1);
}

TEST_F(Pagos, BoletaRechazaLoQueElCodigoNoPuedeLlevar)
{
    AccesoDatos& d = base->Datos();
    PonerIndice(d, QDate(2004, 12, 15), 10);
    PonerIndice(d, QDate(2004, 12, 9), 10);
    Entorno::FijarRnd([] { return 4710.5 / 9999999.0; });
    Dlg::Guion g;
    auto f = Abrir();
    Periodo(*f, QStringLiteral("11/2004"));
    FechaPago(*f, QStringLiteral("09/12/2004"));
    // A sign the code would drop, a 13th digit that would shift every field:
    // refused before anything is stored or the printer asked for.
    const struct {
        const char* importe;
        const char* mensaje;
    } rechazos[] = {
        {"-100,00", "El importe a depositar no puede ser negativo"},
        {"-0,01", "El importe a depositar no puede ser negativo"},
        {"10000000000", "El importe a depositar no cabe en el código de barras de la boleta"},
        {"999999999999", "El importe a depositar no cabe en el código de barras de la boleta"},
    };
    for (const auto& r : rechazos) {
        SCOPED_TRACE(r.importe);
        f->Numero(2)->setText(QString::fromUtf8(r.importe));
        g.Olvidar();
        g.Impresora(A4());
        f->Cmd_PrintPago_Click(1);
        // Each refusal counts as a question, and there must be exactly one, so the window asked
        // nothing else and never reached the printer.
        ASSERT_EQ(g.Preguntas().size(), 1u) << g.Mensajes().join("|").toStdString();
        EXPECT_TRUE(g.Preguntas()[0].texto.startsWith(QString::fromUtf8(r.mensaje))) << g.Mensajes()[0].toStdString();
        EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
        EXPECT_TRUE(f->Lab_NumFormulario->text().isEmpty());
        // No number was drawn and no row stored.
        EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_ARP")).toInt(), 0);
    }
    // The largest amount the box and the code hold prints, and each copy reads back as its figures.
    f->Numero(2)->setText(QStringLiteral("9999999999,9"));
    g.Olvidar();
    g.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Impresora(A4());
    f->Cmd_PrintPago_Click(1);
    ASSERT_EQ(f->VSPrinter1()->PageCount(), 1) << g.Mensajes().join("|").toStdString();
    const QString pdf = base->Carpeta() + QStringLiteral("/boleta_maxima.pdf");
    ASSERT_TRUE(f->VSPrinter1()->ExportarPdf(pdf));
    const QImage img = RenderizarPdf(pdf, 300);
    ASSERT_FALSE(img.isNull());
    auto px = [](double cm) { return int(cm / 2.54 * 300); };
    for (int k = 0; k < 3; ++k) {
        const LecturaBarras l = LeerBarras(img, "ITF", QRect(px(9.2), px(6.95 + 9.92 * k), px(10.9), px(1.5)));
        ASSERT_TRUE(l.ok) << k;
        EXPECT_EQ(l.texto, "23019112004000471109122004999999999990");
    }
    // The stored payment, printed again with a negative figure in the box, is refused too.
    f->Numero(2)->setText(QStringLiteral("-5,00"));
    g.Olvidar();
    f->Cmd_PrintPago_Click(1);
    // The negative figure is refused again, and the stored amount keeps the earlier maximum.
    EXPECT_TRUE(g.Mensajes().value(0).startsWith("El importe a depositar no puede ser negativo"));
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Arp_Importe_Depositado FROM Form_ARP")).toDouble(),
              9999999999.9);
}

// ImprimirBoleta on its own, on a VSPrinter with no window. Negative, thirteen-digit, empty and
// exponent-written amounts return false and draw no bar code, while 1,00 draws all three.
TEST(ImpresionARP, BoletaSinCodigoQueNoSeLeeComoSusCifras)
{
    ImpresionARP::DatosBoleta d;
    d.numAgente = QStringLiteral("2301/9");
    d.periodo = QStringLiteral("11/2004");
    d.numero = QStringLiteral("0004711");
    d.fechaPago = QStringLiteral("09/12/2004");
    for (const char* importe : {"-1,00", "10000000000", "", "1e300"}) {
        VSPrinter vp;
        vp.StartDoc();
        d.importe = QString::fromLatin1(importe);
        EXPECT_FALSE(ImpresionARP::ImprimirBoleta(vp, d)) << importe;
        EXPECT_TRUE(vp.Pagina(0).CodigosBarras().empty()) << importe;
    }
    VSPrinter vp;
    vp.StartDoc();
    d.importe = QStringLiteral("1,00");
    EXPECT_TRUE(ImpresionARP::ImprimirBoleta(vp, d));
    EXPECT_EQ(vp.Pagina(0).CodigosBarras().size(), 3u);
}

TEST_F(Pagos, BoletaSinGuardarNoImprime)
{
    Dlg::Guion g;
    auto f = Abrir();
    f->Numero(2)->setText(QStringLiteral("10"));
    // Numero(0) is the interest box. With it empty, the save that the slip needs first fails, so
    // neither a page nor a row appears.
    f->Numero(0)->clear(); // a required value missing
    g.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Impresora(A4());
    f->Cmd_PrintPago_Click(1);
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_ARP")).toInt(), 0);
}

TEST_F(Pagos, DeclaracionFechaYPregunta)
{
    AccesoDatos& d = base->Datos();
    Pago(d, a.cp01, QDate(2004, 2, 1), 10);
    PonerIndice(d, QDate(2004, 3, 15), 10);
    // Today is moved into the period being declared, 02/2004.
    Entorno::FijarHoy(QDate(2004, 2, 29));
    PonerIndice(d, QDate(2004, 2, 29), 10);
    Dlg::Guion g;
    auto f = Abrir();
    Periodo(*f, QStringLiteral("02/2004"));
    g.Olvidar();
    g.Boton(Dlg::vbYes);
    f->Cmd_PrintDDJJ_Click(1);
    ASSERT_EQ(g.Preguntas().size(), 2u);
    // The first question is a critical Yes/No whose default button is No; the script answers Yes.
    EXPECT_EQ(g.Preguntas()[0].estilo, Dlg::vbYesNo | Dlg::vbCritical | Dlg::vbDefaultButton2);
    EXPECT_TRUE(g.Preguntas()[0].texto.startsWith(
        QStringLiteral("UD. está por confeccionar la DDJJ mensual del período 02/2004.\r\n")));
    // The second is a refusal: the declaration of 02/2004 cannot be made before 01/03/2004, the
    // first day of the next month.
    EXPECT_EQ(g.Preguntas()[1].texto,
              QStringLiteral("La DDJJ para el período 02/2004 no puede realizarse antes de 01/03/2004"));
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
}

namespace {
// Fixture for the monthly declaration. Today is 20/08/2004, with index rows on July's due date,
// 16/08, and on today. MiPath points at the temporary folder, whose Archivos subfolder receives
// the declaration's text file.
class Declaraciones : public Pagos {
protected:
    void SetUp() override
    {
        Pagos::SetUp();
        AccesoDatos& d = base->Datos();
        Entorno::FijarHoy(QDate(2004, 8, 20));
        for (const QDate& x : {QDate(2004, 8, 16), QDate(2004, 8, 20)}) PonerIndice(d, x, 10);
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        QDir().mkpath(base->Carpeta() + QStringLiteral("/Archivos"));
    }
    void TearDown() override
    {
        // MiPath is cleared so later tests do not write into the removed folder.
        MiModulo::MiPath.clear();
        Pagos::TearDown();
    }
    // Prints the July declaration with the answers of a normal run.
    void Declarar(Frm_ARP& f, Dlg::Guion& g)
    {
        Periodo(f, QStringLiteral("07/2004"));
        // One Yes for the declaration's confirmation and an A4 printer dialog that accepts.
        g.Boton(Dlg::vbYes).Impresora(A4());
        f.Cmd_PrintDDJJ_Click(1);
    }
};
} // namespace

TEST_F(Declaraciones, MarcaImprimeYEscribe)
{
    AccesoDatos& d = base->Datos();
    const qlonglong julio = Pago(d, a.cp01, QDate(2004, 7, 1), 100);
    const qlonglong mayo =
        Pago(d, a.cp01, QDate(2004, 5, 1), 30, QStringLiteral("Retención"), QVariant(), QString(), QDate(2004, 6, 2));
    Retener(d, a.cp01, QDate(2004, 7, 10), 60);
    Retener(d, a.cp01, QDate(2004, 5, 10), 20);
    // The first draw is a number a register already holds.
    d.Ejecutar(QStringLiteral("INSERT INTO Form_AgentPercepcion (CP01_ID, AgPer_DDJJNumForm) VALUES (?, '1111111')"),
               QStringLiteral("OK"), {a.cp01});
    // The first draw collides with 1111111 held by the register, so the window draws again, and
    // the second draw gives 0004242.
    QList<double> sorteos = {1111110.5 / 9999999.0, 4241.5 / 9999999.0};
    // Once the list is used up, every draw returns 0.9.
    Entorno::FijarRnd([&] { return sorteos.isEmpty() ? 0.9 : sorteos.takeFirst(); });
    Dlg::Guion g;
    auto f = Abrir();
    {
        // The strip names the register's rows while they are marked.
        QString franja;
        // With Paso::Cambio and a callback, the callback runs while the window changes
        // Form_AgentRetencion and captures the status strip's text at that moment.
        OtroProgramaEntre alMarcarFilas(
            d.Manejador(), OtroProgramaEntre::Paso::Cambio, [&] { franja = f->Mensaje()->property("text").toString(); },
            QStringLiteral("Form_AgentRetencion"));
        Declarar(*f, g);
        EXPECT_EQ(franja.toStdString(), "Procesando Constancias...");
    }
    EXPECT_EQ(f->NumeroFormulario, QStringLiteral("0004242"));
    EXPECT_TRUE(g.Mensajes().contains(QStringLiteral("Declaración Jurada procesada correctamente...")));
    auto marca = [&](qlonglong id, const char* col) {
        return base->Crudo()
            .Valor(QStringLiteral("SELECT %1 FROM Form_ARP WHERE ARP_ID = %2").arg(QLatin1String(col)).arg(id))
            .toString();
    };
    // July's row gets the declaration number. May's late row is marked as taken out in 07/2004,
    // and its declaration date is left empty.
    EXPECT_EQ(marca(julio, "Arp_DDJJNumForm"), QStringLiteral("0004242"));
    EXPECT_EQ(marca(mayo, "Arp_Periodo_DDJJOutDate"), QStringLiteral("07/2004"));
    EXPECT_TRUE(marca(mayo, "Arp_FechaDDJJ").isEmpty());
    ASSERT_GE(f->VSPrinter1()->PageCount(), 1);
    const PaginaImpresa& p = f->VSPrinter1()->Pagina(0);
    EXPECT_TRUE(p.BuscarTexto(QStringLiteral("0004242")));
    EXPECT_TRUE(p.BuscarTexto(QStringLiteral("02/06/2004"))); // the late payment is listed
    EXPECT_TRUE(p.BuscarTexto(QStringLiteral("80,00"))); // register total 60 + 20
    EXPECT_TRUE(p.BuscarTexto(QStringLiteral("130,00"))); // deposited 100 + 30
    // The file's header files the total the page prints, the late row among
    // it, not the window's period total (July's row only).
    EXPECT_EQ(f->Numero(100)->text(), QStringLiteral("60,00"));
    QFile archivo(base->Carpeta() + QStringLiteral("/Archivos/IB16_0004242.txt"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = archivo.readAll();
    // The header line is decoded from Windows-1252 and passed through Desenmascara with the form
    // number.
    const QString cabecera =
        MiModulo::Desenmascara(Cp1252::Decodificar(bytes.left(bytes.indexOf("\r\n"))), QStringLiteral("0004242"));
    // Character 12 is 1, and the next fifteen are 80,00 in cents, zero-padded: 000000000008000.
    EXPECT_EQ(cabecera.mid(12, 1), QStringLiteral("1"));
    EXPECT_EQ(cabecera.mid(13, 15).toStdString(), "000000000008000");

    // Printed again: the same number; no payment changes.
    const qlonglong nuevo = Pago(d, a.cp01, QDate(2004, 7, 1), 5);
    auto f2 = Abrir();
    g.Olvidar();
    Declarar(*f2, g);
    EXPECT_EQ(f2->NumeroFormulario, QStringLiteral("0004242"));
    EXPECT_TRUE(marca(nuevo, "Arp_DDJJNumForm").isEmpty());
}

// Printed to a file, the slip and the declaration of one period propose each
// its own form's name, so one is not written over the other.
TEST_F(Declaraciones, BoletaYDeclaracionProponenSuPropioArchivo)
{
    Retener(base->Datos(), a.cp01, QDate(2004, 7, 10), 60);
    QPrinter& impresora = VSPrinter::Impresora();
    const QString anterior = impresora.outputFileName();
    // The shared printer is left as if the last printout had gone to a file, so the window
    // proposes a file name; the earlier name is restored after the prints.
    impresora.setOutputFileName(base->Carpeta() + QStringLiteral("/ultimo.pdf")); // the last printout went to a file
    QStringList propuestos;
    auto registrar = [&](QPrinter& p) {
        propuestos << QFileInfo(p.outputFileName()).fileName();
        return A4()(p);
    };
    Dlg::Guion g;
    auto f = Abrir();
    Periodo(*f, QStringLiteral("07/2004"));
    FechaPago(*f, QStringLiteral("20/08/2004"));
    f->Numero(2)->setText(QStringLiteral("60"));
    g.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Impresora(registrar);
    f->Cmd_PrintPago_Click(1);
    f->Cmd_Alta_Click();
    Periodo(*f, QStringLiteral("07/2004"));
    g.Boton(Dlg::vbYes).Impresora(registrar);
    f->Cmd_PrintDDJJ_Click(1);
    impresora.setOutputFileName(anterior);
    // The slip proposes AR01 and the declaration IB16, each followed by the period with its slash
    // written as a hyphen.
    EXPECT_EQ(propuestos, (QStringList{QStringLiteral("AR01_07-2004.pdf"), QStringLiteral("IB16_07-2004.pdf")}));
    EXPECT_EQ(f->VSPrinter1()->DocName(), QStringLiteral("Formulario IB16"));
}

// On a file that only reads (a CD, a read-only mount, opened after "Omitir"):
// the slip of a declared payment prints as stored, with nothing to write; the
// slip of a payment not yet declared saves first, and the declaration marks
// the payments it takes (even a period declared before): both say why and
// print or file nothing.
TEST_F(Declaraciones, EnUnArchivoDeSoloLecturaLaBoletaDeclaradaSeImprimeYLoDemasSeRechaza)
{
    AccesoDatos& d = base->Datos();
    const qlonglong declarado =
        Pago(d, a.cp01, QDate(2004, 7, 1), 100, QStringLiteral("Retención"), QDate(2004, 8, 20));
    const qlonglong libre = Pago(d, a.cp01, QDate(2004, 6, 1), 20);
    // A declared payment, carrying the number 0004242, and a June payment not yet declared.
    d.Ejecutar(QStringLiteral("UPDATE Form_ARP SET Arp_DDJJNumForm = '0004242' WHERE ARP_ID = %1").arg(declarado),
               QStringLiteral("OK"));
    Entorno::FijarRnd([] { return 0.25; });
    // DatosSoloLectura opens the base read-only; Valida confirms it did, and Motivo says why when
    // it did not.
    DatosSoloLectura cd(*base);
    ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
    Dlg::Guion g;
    g.Impresora(A4());
    auto f = Abrir();
    f->Cmb_Buscar_Click();
    const auto elegir = [&](qlonglong clave) {
        f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(clave));
        f->Cbox_Buscar_Click();
        ASSERT_EQ(f->ARP_ID->text(), QString::number(clave));
    };
    elegir(declarado);
    g.Olvidar();
    f->Cmd_PrintPago_Click(1);
    EXPECT_EQ(g.Mensajes(), QStringList());
    // The declared slip prints from its stored row with no message, on one page.
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 1);

    f->Cmb_Buscar_Click();
    elegir(libre);
    g.Olvidar();
    g.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Impresora(A4());
    f->Cmd_PrintPago_Click(1);
    // The undeclared slip tries to save first. The last message is the save failure naming the
    // read-only file, and no page is added.
    EXPECT_EQ(g.Mensajes().value(g.Mensajes().size() - 1),
              QStringLiteral("Error al guardar los datos del formulario ARP...\r\nEl archivo de datos es de sólo "
                             "lectura"))
        << g.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 1) << "the declared slip's page, no new one";

    // A second window makes the declaration, with its own state.
    auto otra = Abrir();
    g.Olvidar();
    Declarar(*otra, g);
    EXPECT_EQ(g.Mensajes().value(g.Mensajes().size() - 1),
              QStringLiteral("Declaración Jurada cancelada por sistema...\r\n\r\nSe detectaron errores en el acceso "
                             "a datos...\r\nEl archivo de datos es de sólo lectura"))
        << g.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(otra->VSPrinter1()->PageCount(), 0);
    // Neither a page nor a file in Archivos.
    EXPECT_TRUE(QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files).isEmpty());
}

TEST_F(Declaraciones, FallaEnElMarcadoNiPaginaNiArchivo)
{
    AccesoDatos& d = base->Datos();
    const qlonglong julio = Pago(d, a.cp01, QDate(2004, 7, 1), 100);
    Retener(d, a.cp01, QDate(2004, 7, 10), 60);
    // A trigger aborting every update of Form_AgentRetencion makes the marking fail partway
    // through.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral(
        "CREATE TRIGGER falla BEFORE UPDATE ON Form_AgentRetencion BEGIN SELECT RAISE(ABORT, 'falla'); END")));
    Entorno::FijarRnd([] { return 0.25; });
    Dlg::Guion g;
    auto f = Abrir();
    Declarar(*f, g);
    // The box names the database's reason after the message.
    EXPECT_EQ(g.Mensajes()
                  .filter(QStringLiteral(
                      "Declaración Jurada cancelada por sistema...\r\n\r\nSe detectaron errores en el acceso a datos...\r\n"))
                  .size(),
              1);
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    EXPECT_TRUE(QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files).isEmpty());
    // July's payment has no declaration number afterwards.
    EXPECT_TRUE(base->Crudo()
                    .Valor(QStringLiteral("SELECT Arp_DDJJNumForm FROM Form_ARP WHERE ARP_ID = %1").arg(julio))
                    .toString()
                    .isEmpty());
}

TEST_F(Declaraciones, FallaAlConfirmarNiPaginaNiArchivo)
{
    AccesoDatos& d = base->Datos();
    const qlonglong julio = Pago(d, a.cp01, QDate(2004, 7, 1), 100);
    // A deferred foreign key broken by the marking: only the COMMIT fails.
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("CREATE TABLE Padre (id INTEGER PRIMARY KEY);"
                       "CREATE TABLE Hijo (p INTEGER REFERENCES Padre(id) DEFERRABLE INITIALLY DEFERRED);"
                       "CREATE TRIGGER Romper AFTER UPDATE ON Form_ARP BEGIN INSERT INTO Hijo VALUES (9); END;")));
    // The tables were made through the raw connection, and RefrescarEsquema is called on the
    // window's connection before it is used.
    d.RefrescarEsquema();
    Entorno::FijarRnd([] { return 0.25; });
    Dlg::Guion g;
    auto f = Abrir();
    Declarar(*f, g);
    // The box names the database's reason after the message.
    EXPECT_EQ(g.Mensajes()
                  .filter(QStringLiteral(
                      "Declaración Jurada cancelada por sistema...\r\n\r\nSe detectaron errores en el acceso a datos...\r\n"))
                  .size(),
              1);
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    EXPECT_TRUE(QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(base->Crudo()
                    .Valor(QStringLiteral("SELECT Arp_DDJJNumForm FROM Form_ARP WHERE ARP_ID = %1").arg(julio))
                    .toString()
                    .isEmpty());
}

// The payments a declaration took are read after the marking: when they (or
// a total) cannot be, no page and no file go out, the cause is said, and the
// marks stay; the file free, printing again gives the same number, the page
// with its lines and the file.
TEST_F(Declaraciones, CuerpoSinLeerNiPaginaNiArchivo)
{
    // Locks either the read of each payment's form number or the read of the retention total.
    const char* const lecturas[][2] = {{"Form_ARP", "Arp_NumFormulario"},
                                       {"Form_AgentRetencion", "AgRet_Imp_Retenido"}};
    for (const auto& l : lecturas) {
        SCOPED_TRACE(l[1]);
        AccesoDatos& d = base->Datos();
        // Each round starts with empty tables and an empty Archivos, so the first round's marks
        // and file do not carry over.
        d.Ejecutar(QStringLiteral("DELETE FROM Form_ARP"), QStringLiteral("OK"));
        d.Ejecutar(QStringLiteral("DELETE FROM Form_AgentRetencion"), QStringLiteral("OK"));
        QDir(base->Carpeta() + QStringLiteral("/Archivos")).removeRecursively();
        QDir().mkpath(base->Carpeta() + QStringLiteral("/Archivos"));
        const qlonglong julio = Pago(d, a.cp01, QDate(2004, 7, 1), 100);
        Retener(d, a.cp01, QDate(2004, 7, 10), 60);
        Entorno::FijarRnd([] { return 0.25; });
        Dlg::Guion g;
        auto f = Abrir();
        Periodo(*f, QStringLiteral("07/2004")); // its totals read with the file free
        {
            TomadoEntreLecturas otro(d.Manejador(), base->Archivo(), QString::fromLatin1(l[0]),
                                     QString::fromLatin1(l[1]));
            g.Boton(Dlg::vbYes).Impresora(A4());
            f->Cmd_PrintDDJJ_Click(1);
            ASSERT_TRUE(otro.Tomado());
        }
        // The number the failed run left on the marks.
        const QString numero = f->NumeroFormulario;
        EXPECT_EQ(g.Mensajes().filter(QStringLiteral("No se pudieron leer los pagos de la Declaración Jurada: no se "
                                                     "imprimió ni se generó el archivo...\r\n") +
                                      MotivoFalla::kBloqueo),
                  QStringList{QStringLiteral("No se pudieron leer los pagos de la Declaración Jurada: no se imprimió "
                                             "ni se generó el archivo...\r\n") +
                              MotivoFalla::kBloqueo});
        EXPECT_FALSE(g.Mensajes().contains(QStringLiteral("Declaración Jurada procesada correctamente...")));
        EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
        EXPECT_TRUE(QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files).isEmpty());
        // The marks stay with that number, though nothing was printed or written.
        EXPECT_EQ(base->Crudo()
                      .Valor(QStringLiteral("SELECT Arp_DDJJNumForm FROM Form_ARP WHERE ARP_ID = %1").arg(julio))
                      .toString(),
                  numero);

        g.Olvidar();
        Declarar(*f, g);
        // Printing again with the file free reuses the marked number and prints the register's
        // 60,00, the deposit's 100,00 and the file.
        EXPECT_EQ(f->NumeroFormulario, numero);
        ASSERT_GE(f->VSPrinter1()->PageCount(), 1);
        EXPECT_TRUE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("60,00")));
        EXPECT_TRUE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("100,00")));
        EXPECT_TRUE(
            QFile::exists(base->Carpeta() + QStringLiteral("/Archivos/IB16_") + numero + QStringLiteral(".txt")));
    }
}

// ImprimirCuerpo with 45 and with 60 lines. NewPageEvent prints the header on each new page and
// counts the headers.
TEST(PaginasDeclaracion, TreintaPorPaginaYTotales)
{
    for (const int n : {45, 60}) {
        VSPrinter vp;
        ImpresionARP::DatosDeclaracion d;
        d.numero = QStringLiteral("0000042");
        int cabeceras = 0;
        // The header is printed from this connection, so every new page, the first included, gets
        // it only through the event.
        QObject::connect(&vp, &VSPrinter::NewPageEvent, [&] {
            ++cabeceras;
            ImpresionARP::ImprimirCabecera(vp, d);
        });
        ImpresionARP::Cuerpo c;
        c.leido = true;
        for (int i = 0; i < n; ++i)
            c.lineas.push_back({QDate(2004, 7, 1 + i % 28), QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')),
                                i == 0 ? 123456789012.0 : 10.0});
        c.totalRegistro = 60;
        c.totalDepositado = 450;
        vp.StartDoc();
        ImpresionARP::ImprimirCuerpo(vp, c);
        vp.EndDoc();
        // Twips per centimetre: 1440 per inch divided by 2.54.
        const double cm = 1440 / 2.54;
        if (n == 45) {
            ASSERT_EQ(vp.PageCount(), 2);
            const OperacionPagina* ultima = vp.Pagina(1).BuscarTexto(QStringLiteral("0000044"));
            ASSERT_TRUE(ultima);
            EXPECT_NEAR(ultima->rect.top(), 12.46 * cm, 2);
            ASSERT_TRUE(vp.Pagina(0).BuscarTexto(QStringLiteral("0000029")));
            EXPECT_FALSE(vp.Pagina(0).BuscarTexto(QStringLiteral("0000030")));
            const OperacionPagina* total = vp.Pagina(1).BuscarTexto(QStringLiteral("450,00"));
            ASSERT_TRUE(total);
            EXPECT_NEAR(total->rect.top(), 19.60 * cm, 2);
            bool cortado = false;
            for (const QString& t : vp.Pagina(0).Textos()) cortado = cortado || t.endsWith(QStringLiteral("..."));
            EXPECT_TRUE(cortado);
        } else {
            ASSERT_EQ(vp.PageCount(), 3);
            EXPECT_EQ(cabeceras, 3);
            EXPECT_TRUE(vp.Pagina(2).BuscarTexto(QStringLiteral("450,00")));
            EXPECT_TRUE(vp.Pagina(2).BuscarTexto(QStringLiteral("0000042")));
            EXPECT_FALSE(vp.Pagina(2).BuscarTexto(QStringLiteral("0000059")));
        }
    }
}

TEST_F(Pagos, DosNumerosYClicEnElMarcoDeshabilitado)
{
    AccesoDatos& d = base->Datos();
    // With both numbers no operation is preselected, and the total-retained box is editable and
    // shows 0,00.
    d.Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '0034/1'"), QStringLiteral("OK"));
    Pago(d, a.cp01, QDate(2004, 7, 1), 10);
    Dlg::Guion g;
    auto f = Abrir();
    EXPECT_FALSE(f->Option3d1[0]->isChecked());
    EXPECT_FALSE(f->Option3d1[1]->isChecked());
    EXPECT_FALSE(f->Numero(100)->isReadOnly());
    EXPECT_EQ(f->Numero(100)->text(), QStringLiteral("0,00"));
    // Checking retention names the operation Retención.
    f->Option3d1[1]->setChecked(true);
    EXPECT_EQ(f->OptionResul0->text(), QStringLiteral("Retención"));
    f->Cmb_Buscar_Click();
    ASSERT_FALSE(f->Frame1[1]->isEnabled());
    // A click on the disabled frame reaches the window: Yes starts a new payment of the other operation.
    f->resize(900, 620);
    // The window is shown and events are processed so the frame has a real size and screen
    // position for the click.
    f->show();
    QApplication::processEvents();
    g.Olvidar();
    g.Boton(Dlg::vbYes);
    const QPoint centro = f->Frame1[1]->rect().center();
    QMouseEvent clic(QEvent::MouseButtonPress, QPointF(centro), f->Frame1[1]->mapToGlobal(QPointF(centro)),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The press is sent straight to the disabled frame. The window still receives it, warns that
    // stored payments cannot be changed and, on Yes, starts a new payment.
    QApplication::sendEvent(f->Frame1[1], &clic);
    ASSERT_FALSE(g.Mensajes().isEmpty());
    EXPECT_TRUE(g.Mensajes().first().startsWith(QStringLiteral("No se pueden modificar pagos almacenados...")));
    EXPECT_TRUE(f->Frame1[1]->isEnabled());
    // The new payment is of the other operation: perception is checked, the frame opens, and the
    // declaration buttons swap.
    EXPECT_TRUE(f->Option3d1[0]->isChecked());
    EXPECT_EQ(f->OptionResul0->text(), QStringLiteral("Percepción"));
    EXPECT_TRUE(f->Cmd_PrintDDJJ[0]->isEnabled());
    EXPECT_FALSE(f->Cmd_PrintDDJJ[1]->isEnabled());
}

// A click on the status strip hides the notice it shows, ordinary or a
// failure, before its timer would.
TEST_F(Pagos, UnClicEnLaFranjaDeEstadoLaOculta)
{
    Dlg::Guion g;
    auto f = Abrir();
    f->resize(900, 620);
    f->show();
    QApplication::processEvents();
    // Mensaje is the status strip.
    QWidget* m = f->Mensaje();
    for (bool falla : {false, true}) {
        SCOPED_TRACE(falla ? "failure" : "notice");
        if (falla)
            f->MostrarFalla(QStringLiteral("Error al borrar el registro...\r\nEl archivo de datos está bloqueado"));
        else
            f->MostrarMensaje(QStringLiteral("DDJJ cancelada..."), 60000);
        ASSERT_TRUE(m->isVisible());
        QTest::mouseClick(m, Qt::LeftButton, Qt::NoModifier, m->rect().center());
        EXPECT_FALSE(m->isVisible());
        // The click also stops the timer and clears the failure state, and no dialog was shown for
        // either notice.
        EXPECT_FALSE(f->Timer1()->isActive());
        EXPECT_FALSE(f->FallaVisible());
    }
    EXPECT_TRUE(g.Mensajes().isEmpty());
}

TEST_F(Pagos, ClavesEntregaLaFilaYCierra)
{
    QString recibido;
    // Frm_Claves is registered with a callback that records the CP01 key handed over through
    // AbrirModulos.
    Modulos::Registrar(QStringLiteral("Frm_Claves"), [&](QWidget*) { recibido = AbrirModulos::CP01_ID(); });
    Dlg::Guion g;
    auto f = Abrir();
    f->Cmd_Claves_Click();
    EXPECT_EQ(recibido, QString::number(a.cp01));
    // Opening the keys module hands over the agent's cp01 and closes the window as accepted.
    EXPECT_EQ(f->result(), QDialog::Accepted);
    RegistrarAgentes();
}

TEST_F(Pagos, SinFilaDeInscripcionNoGuarda)
{
    PonerIndice(base->Datos(), QDate(2004, 12, 15), 10);
    PonerIndice(base->Datos(), QDate(2004, 12, 9), 10);
    Dlg::Guion g;
    auto f = Abrir();
    // With CP01_ID set to 0 the window has no registration row to attach the payment to.
    f->CP01_ID->setText(QStringLiteral("0"));
    Periodo(*f, QStringLiteral("11/2004"));
    FechaPago(*f, QStringLiteral("09/12/2004"));
    f->Numero(2)->setText(QStringLiteral("10"));
    g.Olvidar();
    // The save returns Fallido with a message naming the missing CP01 form, and no row is stored.
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_ARP::Guardado::Fallido);
    EXPECT_EQ(g.Ultima().texto,
              QStringLiteral("Error al guardar los datos del formulario ARP...\r\nEl contribuyente no tiene un "
                             "formulario de inscripción CP01 al que asociar los datos"));
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_ARP")).toInt(), 0);
}
