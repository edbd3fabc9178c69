// Amounts of ten million and more in the agents' windows, typed key by key
// under the program's regional profile: both registers, the credit-note amount
// dialog and the payment deposit keep the cent on screen, in the database, in
// the question asked and on the slip with its bar code. Every amount field of
// the agents' windows takes a calculator's figure to the cent and its largest
// figure, and refuses one digit more and an exponent as its capacity says.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/ReglasCredito.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "helper_percepcion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "platform/SimboloBarras.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "LlenadoRegistro.h"
#include "support/BaseTemporal.h"
#include "support/CamposImporte.h"
#include "support/Captura.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

// Declared inside Qt's namespace, so argument-dependent lookup lets gtest print QString values as
// quoted text in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using Tecleo::Eventos;
using Tecleo::kImportes;
using Tecleo::Teclear;
using Valor = Tecleo::Importe;

class CajasAgentes : public ConBaseTemporal {
protected:
    // Today is fixed at 05/01/2005 so the date rules of the windows give the same result on every
    // run. The agent has only its withholding number until AgenteDePercepcion adds the other.
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        Entorno::FijarHoy(QDate(2005, 1, 5));
        agente = NuevoAgente(base->Datos(), QStringLiteral("AGENTE DE PRUEBA SA"), QStringLiteral("2301/9"));
    }
    void AgenteDePercepcion()
    {
        // No WHERE clause: every CMD row gets the number, and the fixture holds one.
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '5678/9'"),
                               QStringLiteral("OK"));
    }
    void TearDown() override
    {
        // Today and the random source are cleared after each test, so a fixed value cannot leak
        // into the next one.
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        ConBaseTemporal::TearDown();
    }
    // The payments window of the agent.
    EntradaARP EntradaPago() const
    {
        EntradaARP e;
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("  AGENTE DE PRUEBA SA");
        e.cp01Id = QString::number(agente.cp01);
        return e;
    }
    // A payment for November 2004 paid on 09/12/2004, the window shown.
    static void PagoDeNoviembre(Frm_ARP& f)
    {
        // The focus, text, validate and lost-focus calls follow the order a user's visit to each
        // box would raise. The date is only set after the period is accepted. The ASSERT inside
        // returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE.
        f.Form_Activate();
        f.MaskDesde_GotFocus();
        f.MaskDesde->SetText(QStringLiteral("11/2004"));
        ASSERT_TRUE(f.MaskDesde_Validate());
        f.MaskDesde_LostFocus();
        f.Fecha_GotFocus(0);
        f.Fecha(0)->setText(QStringLiteral("09/12/2004"));
        f.Fecha_Validate(0);
        f.Fecha_LostFocus(0);
        f.show();
        Eventos();
    }
    template <class F>
    static void Llenar(F& f)
    {
        LlenarContraparte(f);
    }
    // Base and rate typed into a register; the amount follows, all kept whole,
    // the save stores what the boxes show, and the row found again by the
    // search shows them as they were typed.
    template <class F, class E>
    void Registro(const QString& tabla, const QString& prefijo)
    {
        Dlg::Guion guion;
        // Each table entry gives what is typed, what the box must show and what must be stored.
        for (const Valor& v : kImportes) {
            E e;
            e.cmdId = agente.cmd;
            e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
            e.numAgente = QStringLiteral("2301/9");
            e.cp01Id = QString::number(agente.cp01);
            F f(e);
            f.show();
            f.Form_Activate();
            Eventos();
            Llenar(f);
            Teclear(f.Numero(100), QString::fromLatin1(v.tecleado));
            // With a rate of 100 the computed amount (box 102) must show exactly the base typed in
            // box 100.
            Teclear(f.Numero(101), QStringLiteral("100"));
            EXPECT_EQ(f.Numero(100)->text(), QString::fromLatin1(v.mostrado)) << tabla.toStdString();
            EXPECT_EQ(f.Numero(101)->text(), QStringLiteral("100,0000"));
            EXPECT_EQ(f.Numero(102)->text(), QString::fromLatin1(v.mostrado)) << tabla.toStdString();
            // A refused save fails this case, printing every message the scripted dialogs
            // recorded.
            ASSERT_EQ(f.Cmd_Guardar_Click(), F::Guardado::Hecho) << guion.Mensajes().join('|').toStdString();
            // The list names the base and both registers' amount columns. A query that yields no
            // valid value is not compared.
            for (const char* col : {"BaseImp", "Imp_Retenido", "Imp_Percibido"}) {
                // Each pass adds one row, so the highest rowid is the row just saved.
                const QVariant g =
                    base->Crudo().Valor(QStringLiteral("SELECT %1_%2 FROM %3 ORDER BY rowid DESC LIMIT 1")
                                            .arg(prefijo, QString::fromLatin1(col), tabla));
                if (g.isValid()) {
                    EXPECT_EQ(g.toDouble(), v.guardado) << col << " " << v.tecleado;
                }
            }
            const qlonglong clave =
                base->Crudo()
                    .Valor(QStringLiteral("SELECT %1_ID FROM %2 ORDER BY rowid DESC LIMIT 1").arg(prefijo, tabla))
                    .toLongLong();
            // The search is run from a cleared form. The saved row is picked by its key, held as
            // item data, so the reload shows the stored values rather than what was left in the
            // boxes.
            f.ClearForm();
            f.Cbox_Buscar->setEditText(QStringLiteral("PEREZ"));
            f.Cmb_Buscar_Click();
            f.Cbox_Buscar->setCurrentIndex(f.Cbox_Buscar->findData(clave));
            f.Cbox_Buscar_Click();
            EXPECT_EQ(f.Numero(100)->text(), QString::fromLatin1(v.mostrado)) << "reloaded " << tabla.toStdString();
            EXPECT_EQ(f.Numero(101)->text(), QStringLiteral("100,0000")) << "reloaded";
            EXPECT_EQ(f.Numero(102)->text(), QString::fromLatin1(v.mostrado)) << "reloaded " << tabla.toStdString();
        }
        // A rate shows its four decimals whatever its whole part.
        E e;
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
        e.numAgente = QStringLiteral("2301/9");
        e.cp01Id = QString::number(agente.cp01);
        F f(e);
        f.show();
        f.Form_Activate();
        Eventos();
        // The expected text is the figure read under the regional profile and formatted with four
        // decimals: "17,25" gives "17,2500", and "100" gives "100,0000".
        for (const char* tasa : {"7,25", "17,25", "100"}) {
            Teclear(f.Numero(101), QString::fromLatin1(tasa));
            EXPECT_EQ(f.Numero(101)->text(), VB::Format(VB::CDbl(QString::fromLatin1(tasa)), "#,##0.0000")) << tasa;
        }
        // The largest figure is typed before the capture, so the width check sees the base box
        // holding its widest text.
        Teclear(f.Numero(100), QStringLiteral("999999999,99"));
        GuardarCaptura(&f, tabla + QStringLiteral("_importes"));
    }
    Agente agente;
};

TEST_F(CajasAgentes, WithholdingRegister)
{
    Registro<Frm_AgenRet, EntradaAgenRet>(QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet"));
}

TEST_F(CajasAgentes, TheWithholdingCertificatePrintsTheAmountsWhole)
{
    for (const Valor& v : kImportes) {
        Dlg::Guion guion;
        // The printer step gets A4 and answers true, so printing goes ahead without a real printer
        // choice.
        guion.Impresora([](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        EntradaAgenRet e;
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
        e.numAgente = QStringLiteral("2301/9");
        e.cp01Id = QString::number(agente.cp01);
        Frm_AgenRet f(e);
        f.show();
        f.Form_Activate();
        Eventos();
        Llenar(f);
        f.CUIT0->SetText(QStringLiteral("20-11111111/2"));
        f.IngBrut0->SetText(QStringLiteral("902-222222/07"));
        f.Entero(101)->setText(QStringLiteral("4556677"));
        f.Text1(13)->setText(QStringLiteral("CAPITAL"));
        f.Fecha(1)->setText(QStringLiteral("11/06/2004"));
        Teclear(f.Numero(100), QString::fromLatin1(v.tecleado));
        Teclear(f.Numero(101), QStringLiteral("100"));
        f.Cmd_Imprimir_Click();
        ASSERT_EQ(f.VSPrinter1()->PageCount(), 1) << guion.Mensajes().join('|').toStdString();
        // The base and the amount withheld.
        EXPECT_EQ(f.VSPrinter1()->Pagina(0).Textos().count(QString::fromLatin1(v.mostrado)), 2) << v.tecleado;
        // A PDF is kept only when ORMELA_CAPTURAS names a folder, as with the screen captures.
        if (!qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS"))
            f.VSPrinter1()->ExportarPdf(qEnvironmentVariable("ORMELA_CAPTURAS") +
                                        QStringLiteral("/constancia_importe.pdf"));
    }
}

TEST_F(CajasAgentes, CollectionRegister)
{
    AgenteDePercepcion();
    Registro<Frm_AgenPer, EntradaAgenPer>(QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer"));
}

TEST_F(CajasAgentes, TheCreditDialogKeepsACreditOfTenMillionAndMore)
{
    AgenteDePercepcion();
    for (const Valor& v : kImportes) {
        Percepcion p;
        // Base and amount are the figure under test at a rate of 100, so the dialog shows it in
        // both boxes.
        p.base = v.guardado;
        p.alicuota = 100;
        p.importe = v.guardado;
        const qlonglong id = NuevaPercepcion(base->Datos(), agente.cp01, p);
        // The row is given the declaration date, form number and presentation date before the
        // credit window opens.
        base->Datos().Ejecutar(
            QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ?, "
                           "AgPer_DDJJNumForm = '0012345', AgPer_DDJJFechaPres = ? WHERE AgPer_ID = ?"),
            QStringLiteral("OK"), {QDate(2004, 7, 14), QDate(2004, 7, 14), id});
        Dlg::Guion guion;
        Frm_AgenCred f(EntradaCreditos(agente, QStringLiteral("2301/9")));
        f.Form_Activate();
        f.show();
        // The first, and only, collection row is selected before Elegir opens the amount dialog on
        // it.
        f.TDB_Per->SetBookmark(0);
        QString baseTexto, importe, credito;
        AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [&](QWidget* w) {
            auto* d = static_cast<Frm_AgenCredAdd*>(w);
            (void)QTest::qWaitForWindowActive(d); // offscreen may not activate it: the test goes on regardless
            baseTexto = d->Numero(100)->text();
            importe = d->Numero(102)->text();
            Teclear(d->Numero(0), QString::fromLatin1(v.tecleado));
            credito = d->Numero(0)->text();
            QTest::mouseClick(d->Command2, Qt::LeftButton);
            // If the confirm button left the dialog open, Command3 closes it so Elegir can return
            // and the test can read what was kept.
            if (d->isVisible()) d->Command3_Click();
        });
        f.Elegir(true);
        EXPECT_EQ(baseTexto, QString::fromLatin1(v.mostrado));
        EXPECT_EQ(importe, QString::fromLatin1(v.mostrado));
        EXPECT_EQ(credito, QString::fromLatin1(v.mostrado));
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join('|').toStdString();
        // The credit kept as pending must carry the typed amount to the cent.
        EXPECT_EQ(f.Pendientes().Value(0, Credito::Importe).toString(), QString::fromLatin1(v.mostrado));
        f.close();
        // Rows are removed so the next pass's list holds only its own row.
        base->Datos().Ejecutar(QStringLiteral("DELETE FROM Form_AgentPercepcion"), QStringLiteral("OK"));
    }
}

TEST_F(CajasAgentes, TheDepositAsksStoresAndPrintsTheAmountTyped)
{
    AccesoDatos& d = base->Datos();
    // Index rows for 15/12/2004 and for 09/12/2004, the payment date PagoDeNoviembre types.
    PonerIndice(d, QDate(2004, 12, 15), 10);
    PonerIndice(d, QDate(2004, 12, 9), 10);
    // The slip's code holds twelve digits of hundredths: every value here fits.
    for (const Valor& v : kImportes) {
        // Each pass starts with no payments, so the single-row SELECT below reads this pass's
        // deposit.
        d.Ejecutar(QStringLiteral("DELETE FROM Form_ARP"), QStringLiteral("OK"));
        // A fixed random value keeps the slip's generated part the same on every pass.
        Entorno::FijarRnd([] { return 4710.5 / 9999999.0; });
        Dlg::Guion g;
        Frm_ARP f(EntradaPago());
        ASSERT_NO_FATAL_FAILURE(PagoDeNoviembre(f));
        Teclear(f.Numero(2), QString::fromLatin1(v.tecleado));
        EXPECT_EQ(f.Numero(2)->text(), QString::fromLatin1(v.mostrado));
        // Two Yes answers are queued for the questions the deposit asks, then the printer step
        // accepts A4.
        g.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Impresora([](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
        f.Cmd_PrintPago_Click(1);
        const QString pregunta = QStringLiteral("Está seguro que desea pagar $") + QString::fromLatin1(v.mostrado);
        EXPECT_TRUE(g.Mensajes().contains(pregunta)) << g.Mensajes().join('|').toStdString();
        EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Arp_Importe_Depositado FROM Form_ARP")).toDouble(),
                  v.guardado);
        ASSERT_EQ(f.VSPrinter1()->PageCount(), 1);
        const PaginaImpresa& pag = f.VSPrinter1()->Pagina(0);
        // The amount must appear at least three times on the slip.
        EXPECT_GE(pag.Textos().count(QString::fromLatin1(v.mostrado)), 3);
        const auto barras = pag.CodigosBarras();
        ASSERT_EQ(barras.size(), 3u);
        // The first bar code ends in the amount in hundredths: "12.345.678,90" becomes
        // "1234567890", padded to "001234567890".
        QString centavos = QString::fromLatin1(v.mostrado);
        centavos.remove('.').remove(',');
        EXPECT_EQ(barras[0]->simbolo->texto.right(12), centavos.rightJustified(12, '0'));
        if (!qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS"))
            f.VSPrinter1()->ExportarPdf(qEnvironmentVariable("ORMELA_CAPTURAS") +
                                        QStringLiteral("/boleta_importe.pdf"));
    }
}

// Past what the deposit's box and slip take: the box takes no key past its
// twelve characters (typed or pasted key by key), and an amount past the
// slip's code is refused with its message before anything is stored or printed.
// "Total Retenido" typed or pasted: a calculator's figure to the cent, past
// what the program holds exactly emptied at any length, never another figure.
TEST_F(CajasAgentes, TheTotalWithheldIsReadToTheCentOrEmptied)
{
    // The cases below include a paste; however the total ends up, no message box may appear.
    Dlg::Guion g;
    Frm_ARP f(EntradaPago());
    ASSERT_NO_FATAL_FAILURE(PagoDeNoviembre(f));
    // An operation other than a withholding or a collection: the total is typed.
    f.OptionResul0->setText(QString());
    f.HabilitaImporte();
    QLineEdit* total = f.Numero(100);
    ASSERT_FALSE(total->isReadOnly());
    // 400 nines are far past any figure a double holds to the cent, so the box must be emptied
    // rather than show a rounded figure.
    const std::string nueves(400, '9');
    const struct {
        std::string tecleado;
        bool pegado;
        const char* mostrado;
    } casos[] = {
        {"1234,5678901234567", false, "1.234,57"},
        {"1234,567890123", false, "1.234,57"},
        {"1763668,285714285", true, "1.763.668,29"},
        {"9999999999999,99", false, "9.999.999.999.999,99"},
        {"10000000000000", false, ""},
        {nueves, true, ""},
    };
    // "1234,5678901234567" and "1234,567890123" round to "1.234,57"; "9999999999999,99" fills all
    // 13 characters and is kept. "10000000000000" is one digit more and empties the box, as does
    // the pasted 400-digit string.
    for (const auto& c : casos) {
        const QString t = QString::fromStdString(c.tecleado);
        if (c.pegado) {
            // Pasting goes through the clipboard and Ctrl+V over a full selection, so the paste
            // replaces the text. Tab then leaves the box, and leaving it applies the rounding or
            // emptying.
            QGuiApplication::clipboard()->setText(t);
            total->setFocus();
            total->selectAll();
            QTest::keyClick(total, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(total, Qt::Key_Tab);
            Eventos();
        } else {
            Teclear(total, t);
        }
        // Only the first 20 characters of the input go into a failure message, keeping the
        // 400-digit case readable.
        EXPECT_EQ(total->text(), QString::fromLatin1(c.mostrado)) << c.tecleado.substr(0, 20);
    }
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join('|').toStdString();
}

TEST_F(CajasAgentes, ADepositPastTheSlipIsRefusedNothingStored)
{
    AccesoDatos& d = base->Datos();
    // The same index rows and random value as the deposit test, so a refusal can come only from
    // the amount.
    PonerIndice(d, QDate(2004, 12, 15), 10);
    PonerIndice(d, QDate(2004, 12, 9), 10);
    Entorno::FijarRnd([] { return 4710.5 / 9999999.0; });
    Dlg::Guion g;
Frm_ARP f(EntradaPago());
    ASSERT_NO_FATAL_FAILURE(PagoDeNoviembre(f));
    QGuiApplication::clipboard()->setText(QStringLiteral("99999999999999999"));
    f.Numero(2)->setFocus();
    f.Numero(2)->selectAll();
    // Backspace empties the selected text first, so the shown result depends only on whether the
    // paste is taken.
    QTest::keyClick(f.Numero(2), Qt::Key_Backspace);
    QTest::keyClick(f.Numero(2), Qt::Key_V, Qt::ControlModifier);
    // A paste longer than the box's twelve characters is refused whole (cut, it
    // would be another amount); typed, what passes them takes no key.
    EXPECT_EQ(f.Numero(2)->text(), QString());
    // Typed, only the first twelve characters get in: "999999999999" is then shown with thousands
    // separators and ",00".
    Teclear(f.Numero(2), QStringLiteral("99999999999999999"));
    EXPECT_EQ(f.Numero(2)->text(), QStringLiteral("999.999.999.999,00"));
    // Both questions are answered Yes, so only the amount check can stop the deposit.
    g.Boton(Dlg::vbYes).Boton(Dlg::vbYes);
    f.Cmd_PrintPago_Click(1);
    EXPECT_TRUE(g.Mensajes().contains(QStringLiteral(
        "El importe a depositar no cabe en el código de barras de la boleta (hasta 9.999.999.999,99)...")))
        << g.Mensajes().join('|').toStdString();
    // The refusal comes before anything is written: no payment row and no printed page.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_ARP")), 0);
    EXPECT_EQ(f.VSPrinter1()->PageCount(), 0);
}

TEST_F(CajasAgentes, EveryAmountFieldTakesItsFigureOrRefusesItWhole)
{
    using CamposImporte::Pasado;
    AgenteDePercepcion();
    Dlg::Guion guion;
    guion.Impresora([](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    {
        Frm_ARP f(EntradaPago());
        ASSERT_NO_FATAL_FAILURE(PagoDeNoviembre(f));
        // The deposit box holds 12 characters and takes no key past them. With OptionResul0
        // emptied, the total box holds 13 and is emptied past them.
        CamposImporte::Probar({"Importe a Depositar", 12, Pasado::SinTecla, {}, f.Numero(2)}, guion);
        // An operation other than a withholding or a collection: the total is typed.
        f.OptionResul0->setText(QString());
        f.HabilitaImporte();
        CamposImporte::Probar({"Total Retenido", 13, Pasado::Vaciado, {}, f.Numero(100)}, guion);
    }
    // A generic lambda fills the four fields both register entry types share, so each window below
    // opens for the same agent.
    auto entrada = [this](auto e) {
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
        e.numAgente = QStringLiteral("2301/9");
        e.cp01Id = QString::number(agente.cp01);
        return e;
    };
    {
        Frm_AgenPer f(entrada(EntradaAgenPer{}));
        f.show();
        f.Form_Activate();
        Eventos();
        CamposImporte::Probar({"Base Imponible (percepción)", 12, Pasado::SinTecla, {}, f.Numero(100)}, guion);
    }
    {
        // The base is what is stored and printed on the certificate, with the
        // amount made from it.
        Frm_AgenRet f(entrada(EntradaAgenRet{}));
        f.show();
        f.Form_Activate();
        Eventos();
        CamposImporte::Probar({"Base Imponible (retención)", 12, Pasado::SinTecla, {}, f.Numero(100)}, guion);
        Llenar(f);
        f.CUIT0->SetText(QStringLiteral("20-11111111/2"));
        f.IngBrut0->SetText(QStringLiteral("902-222222/07"));
        // 1000,045 rounds to 1.000,05. At a rate of 100 the amount is the same, and both are
        // stored as 1000.05 and printed twice.
        Teclear(f.Numero(100), QStringLiteral("1000,045"));
        Teclear(f.Numero(101), QStringLiteral("100"));
        EXPECT_EQ(f.Numero(102)->text(), QStringLiteral("1.000,05"));
        guion.Olvidar();
        ASSERT_EQ(f.Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Hecho) << guion.Mensajes().join('|').toStdString();
        EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT AgRet_BaseImp FROM Form_AgentRetencion")).toDouble(),
                  1000.05);
        EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT AgRet_Imp_Retenido FROM Form_AgentRetencion")).toDouble(),
                  1000.05);
        f.Cmd_Imprimir_Click();
        ASSERT_EQ(f.VSPrinter1()->PageCount(), 1) << guion.Mensajes().join('|').toStdString();
        EXPECT_EQ(f.VSPrinter1()->Pagina(0).Textos().count(QStringLiteral("1.000,05")), 2);
    }
    {
        // The credit-note dialog, against an amount of its capacity.
        Frm_AgenCredAdd d;
        d.Numero(102)->setText(QStringLiteral("999.999.999.999,99"));
        d.show();
        Eventos();
        CamposImporte::Probar({"Importe (nota de crédito)", 12, Pasado::SinTecla, {}, d.Numero(0)}, guion);
    }
    // The list of credit notes: one stored, its amount cell edited in place.
    Percepcion p;
    const qlonglong id = NuevaPercepcion(base->Datos(), agente.cp01, p);
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ?, "
                                          "AgPer_DDJJNumForm = '0012345', AgPer_DDJJFechaPres = ? WHERE AgPer_ID = ?"),
                           QStringLiteral("OK"), {QDate(2004, 7, 14), QDate(2004, 7, 14), id});
    Frm_AgenCred f(EntradaCreditos(agente, QStringLiteral("2301/9")));
    f.Form_Activate();
    f.show();
    f.TDB_Per->SetBookmark(0);
    // The dialog gets a credit of 10 and confirms it; the credit is then saved, and the search
    // reloads the list with exactly one note.
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
        auto* d = static_cast<Frm_AgenCredAdd*>(w);
        d->Numero(0)->setText(QStringLiteral("10"));
        d->Command2_Click();
    });
    f.Elegir(true);
    f.Cmd_Guardar_Click();
    f.Cmb_Buscar_Click();
    ASSERT_EQ(f.Creditos().size(), 1u);
    Eventos();
    // Unlike the line edits, the cell is reached through the grid, not a line edit, and a figure
    // past its capacity is refused with the message given here.
    const CamposImporte::Campo celda{"Importe (lista)",
                                     12,
                                     Pasado::EnEdicion,
                                     "El importe de la nota de crédito no puede superar 999.999.999.999,99...",
                                     nullptr,
                                     f.TDB_Credito,
                                     0,
                                     2};
    CamposImporte::Probar(celda, guion);
    // Typing into the cell goes through the same rounding as the boxes: 1000,045 is shown as
    // 1.000,05 and stored as 1000.05 on its own.
    CamposImporte::Teclear(celda, QStringLiteral("1000,045"));
    EXPECT_EQ(CamposImporte::Mostrado(celda), QStringLiteral("1.000,05"));
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT AgCre_Importe FROM Form_AgentCredito")).toDouble(), 1000.05);
}

} // namespace
