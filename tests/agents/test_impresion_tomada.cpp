// The agents' print and file commands act on what the window showed when the
// command was pressed: the payment slip, the declaration (its page and its
// IB16 file), the withholding certificate and the NCARP form. Inside each, a
// refresh of the window is forced while the printer is chosen (the window
// activated again after another program changed the agent, another row
// loaded, the list read again with a note another program added): what is
// printed, filed and marked stays what was shown at the press.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenRet.h"
#include "AgenteEnEnero.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "helper_percepcion.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "LlenadoRegistro.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ImpresionTomada : public AgenteEnEnero {
protected:
    // The printer dialog's answer, with the refresh forced while it is open.
    static std::function<bool(QPrinter&)> ConRefresco(std::function<void()> refrescar)
    {
        return [refrescar](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            refrescar();
            return true;
        };
    }
    // Another program renames the agent and changes its withholding number.
    void OtroAgente()
    {
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_Contribuyente = 'OTRO NOMBRE SA'; "
                                                          "UPDATE CMD SET CMD_NumAgenteRetencion = '9876/5'")));
    }
    static QString Texto(VSPrinter* vp)
    {
        QStringList t;
        for (int i = 0; i < vp->PageCount(); ++i) t << vp->Pagina(i).Textos();
        return t.join(QLatin1Char('|'));
    }
    // A submission file's lines, unscrambled with its number.
    QStringList Lineas(const QString& nombre, const QString& numero)
    {
        QFile f(MiModulo::CarpetaArchivos() + nombre);
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
        const QByteArray bytes = f.readAll();
        QStringList r;
        for (qsizetype desde = 0, fin; desde < bytes.size(); desde = fin + 2) {
            fin = bytes.indexOf("\r\n", desde);
            if (fin < 0) return {QStringLiteral("<line without CR LF>")};
            r << MiModulo::Desenmascara(Cp1252::Decodificar(bytes.mid(desde, fin - desde)), numero);
        }
        return r;
    }
};

// The slip of a stored payment: the agent activated again over another
// program's new name and number while the printer is chosen.
TEST_F(ImpresionTomada, ThePaymentSlipPrintsThePaymentAndAgentShownAtThePress)
{
    const qlonglong pago = Pago(base->Datos(), agente.cp01, QDate(2004, 12, 1), 123.45);
    Dlg::Guion guion;
    auto f = Pagos();
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->ARP_ID->text(), QString::number(pago));
    guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Impresora(ConRefresco([&] {
        OtroAgente();
        f->Form_Activate();
        ASSERT_EQ(f->Num_Retencion->text(), QStringLiteral("9876/5")); // the refresh did take place
    }));
    f->Cmd_PrintPago_Click(1);
    ASSERT_EQ(f->VSPrinter1()->PageCount(), 1) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    const QString pagina = Texto(f->VSPrinter1());
    EXPECT_TRUE(pagina.contains(QStringLiteral("AGENTE DE PRUEBA SA"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("1234/5")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("123,45")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("OTRO NOMBRE SA")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("9876/5")));
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Arp_NumFormulario FROM Form_ARP")).toString(),
              QStringLiteral("0000001"));
}

// The declaration: its heading on every page and its IB16 file carry the
// agent shown at the press; the period marked is the one chosen then.
TEST_F(ImpresionTomada, TheDeclarationPrintsFilesAndMarksTheReturnShownAtThePress)
{
    AccesoDatos& d = base->Datos();
    const qlonglong pago = Pago(d, agente.cp01, QDate(2004, 12, 1), 60);
    Retener(d, agente.cp01, QDate(2004, 12, 10), 60);
    Entorno::FijarRnd([] { return 0.0123; }); // 0123000
    Dlg::Guion guion;
    auto f = Pagos();
    ASSERT_EQ(f->MaskDesde->Text(), QStringLiteral("12/2004"));
    const QString total = f->Numero(100)->text();
    guion.Boton(Dlg::vbYes).Impresora(ConRefresco([&] {
        OtroAgente();
        f->Form_Activate();
        ASSERT_EQ(f->Text1(0)->text(), QStringLiteral("OTRO NOMBRE SA"));
    }));
    f->Cmd_PrintDDJJ_Click(1);
    ASSERT_GE(f->VSPrinter1()->PageCount(), 1) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    const QString paginas = Texto(f->VSPrinter1());
    EXPECT_TRUE(paginas.contains(QStringLiteral("AGENTE DE PRUEBA SA"))) << paginas.toStdString();
    EXPECT_FALSE(paginas.contains(QStringLiteral("OTRO NOMBRE SA")));
    EXPECT_FALSE(paginas.contains(QStringLiteral("9876/5")));
    EXPECT_EQ(base->Crudo()
                  .Valor(QStringLiteral("SELECT Arp_DDJJNumForm FROM Form_ARP WHERE ARP_ID = %1").arg(pago))
                  .toString(),
              QStringLiteral("0123000"));
    const QStringList lineas = Lineas(QStringLiteral("IB16_0123000.txt"), QStringLiteral("0123000"));
    ASSERT_EQ(lineas.size(), 2) << lineas.join(QLatin1Char('|')).toStdString();
    // The header: the agent number's digits, the declaration's number, "1", the total shown (60,00).
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("12345") + QStringLiteral("0123000") + QStringLiteral("1") +
                                     QStringLiteral("000000000006000")))
        << lineas[0].toStdString();
    EXPECT_EQ(total, QStringLiteral("60,00"));
    EXPECT_TRUE(lineas[1].startsWith(QStringLiteral("1234501230002"))) << lineas[1].toStdString();
}

// The certificate: another row loaded while the printer is chosen.
TEST_F(ImpresionTomada, TheCertificatePrintsTheRowShownAtThePress)
{
    Retencion alfa, zeta;
    alfa.nombre = QStringLiteral("ALFA SRL");
    zeta.nombre = QStringLiteral("ZETA SRL");
    zeta.base = 5000;
    zeta.importe = 150;
    NuevaRetencion(base->Datos(), agente.cp01, alfa);
    const qlonglong z = NuevaRetencion(base->Datos(), agente.cp01, zeta);
    Dlg::Guion guion;
    const auto registro = Registro<Frm_AgenRet, EntradaAgenRet>(QStringLiteral("1234/5"));
    Frm_AgenRet& f = *registro;
    ASSERT_EQ(f.Contribuyente0->text(), QStringLiteral("ALFA SRL"));
    guion.Impresora(ConRefresco([&] {
        f.Cbox_Buscar->setEditText(QString()); // every row of the agent
        f.Cmb_Buscar_Click();
        f.Cbox_Buscar->setCurrentIndex(f.Cbox_Buscar->findData(z));
        f.Cbox_Buscar_Click();
        ASSERT_EQ(f.Contribuyente0->text(), QStringLiteral("ZETA SRL"));
    }));
    f.Cmd_Imprimir_Click();
    ASSERT_EQ(f.VSPrinter1()->PageCount(), 1) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    const QString pagina = Texto(f.VSPrinter1());
    EXPECT_TRUE(pagina.contains(QStringLiteral("ALFA SRL"))) << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("1.000,00")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("ZETA SRL")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("5.000,00")));
}

// The NCARP form: the list read again, with a note another program added,
// while the printer is chosen. The page carries, and the print marks, the
// notes listed and ticked at the press.
TEST_F(ImpresionTomada, TheNcarpPrintsAndMarksTheNotesListedAtThePress)
{
    Percepcion p;
    p.importe = 100;
    const qlonglong declarada = NuevaPercepcion(base->Datos(), agente.cp01, p);
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ?, AgPer_DDJJNumForm = "
                                          "'0012345', AgPer_DDJJFechaPres = ? WHERE AgPer_ID = ?"),
                           QStringLiteral("OK"), {QDate(2004, 7, 14), QDate(2004, 7, 14), declarada});
    Dlg::Guion guion;
    Frm_AgenCred f(EntradaCreditos(agente));
    f.Form_Activate();
    for (const char* credito : {"11", "22"}) {
        f.TDB_Per->SetBookmark(0);
        AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [credito](QWidget* w) {
            auto* dlg = static_cast<Frm_AgenCredAdd*>(w);
            dlg->Numero(0)->setText(QString::fromLatin1(credito));
            dlg->Command2_Click();
        });
        f.Elegir(true);
    }
    f.Cmb_Buscar_Click();
    ASSERT_EQ(f.Creditos().size(), 2u);
    guion.Impresora([&](QPrinter& pr) {
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(base->Carpeta() + QStringLiteral("/ncarp.pdf"));
        return ConRefresco([&] {
            ASSERT_TRUE(base->Crudo().Ejecutar(
                QStringLiteral("INSERT INTO Form_AgentCredito (CP01_ID, AgPer_ID, AgCre_Importe, AgCre_ImporteNC, "
                               "AgCre_NumFactura) VALUES (%1, %2, 100, 44, '0000044')")
                    .arg(agente.cp01)
                    .arg(declarada)));
            f.QueryVerImprimir();
            ASSERT_EQ(f.Creditos().size(), 3u);
        })(pr);
    });
    f.Cmd_Imprimir_Click();
    ASSERT_GE(f.VSPrinter1()->PageCount(), 1) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    const QString pagina = Texto(f.VSPrinter1());
    EXPECT_TRUE(pagina.contains(QStringLiteral("11,00")) && pagina.contains(QStringLiteral("22,00")))
        << pagina.toStdString();
    EXPECT_TRUE(pagina.contains(QStringLiteral("33,00"))); // their total
    EXPECT_FALSE(pagina.contains(QStringLiteral("44,00")));
    f.Vista->Cmd_PreviewPrint()->click();
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0")), 2);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"),
                                   QStringLiteral("AgCre_Impreso = 0 AND AgCre_ImporteNC = 44")),
              1);
}

} // namespace
