// Pictures of the payment window (new and stored payment) and of a printed
// declaration, for looking at the layout: written only when ORMELA_CAPTURAS
// names a folder. Fields squeezed below their size are a layout fault in any case.
#include "agents/Frm_ARP.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "helper_capturas.h"
#include "support/BaseTemporal.h"
#include "support/LectorBarras.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Adds nothing to ConBaseTemporal; the test takes its temporary base from there.
class CapturasPagos : public ConBaseTemporal {};

TEST_F(CapturasPagos, VentanaYDeclaracion)
{
    AccesoDatos& d = base->Datos();
    // Today is pinned to 20/08/2004 so that what the window derives from the date is the same on
    // every run; an empty QDate undoes it at the end.
    Entorno::FijarHoy(QDate(2004, 8, 20));
    const Agente a = NuevoAgente(d, QStringLiteral("AGENTE DE PRUEBA SA"), QStringLiteral("2301/9"));
    for (const QDate& x : {QDate(2004, 8, 16), QDate(2004, 8, 20), QDate(2004, 8, 10)}) PonerIndice(d, x, 10);
    Pago(d, a.cp01, QDate(2004, 7, 1), 100);
    Pago(d, a.cp01, QDate(2004, 5, 1), 30, QStringLiteral("Retención"), QVariant(), QString(), QDate(2004, 6, 2));
    Retener(d, a.cp01, QDate(2004, 7, 10), 1800);
    // MiPath ends in a slash and points at the temporary folder, with an Archivos folder made
    // inside it; it is cleared again at the end.
    MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
    QDir().mkpath(base->Carpeta() + QStringLiteral("/Archivos"));
    // A fixed random source keeps any drawn value repeatable; the empty function at the end
    // removes it.
    Entorno::FijarRnd([] { return 0.123; });

    Dlg::Guion g;
    EntradaARP e{a.cmd, QStringLiteral("  AGENTE DE PRUEBA SA"), QString::number(a.cp01)};
    Frm_ARP f(e);
    f.show();
    f.Form_Activate();
    f.MaskDesde->SetText(QStringLiteral("07/2004"));
    // The lost-focus handler is called by hand after the period is typed, as if the user had left
    // the field.
    f.MaskDesde_LostFocus();
    f.Numero(2)->setText(QStringLiteral("1.700,00"));
    GuardarCaptura(f, QStringLiteral("arp_nuevo"));
    f.Cmb_Buscar_Click();
    GuardarCaptura(f, QStringLiteral("arp_almacenado"));

    // Queued before the print: Yes to the question, and an A4 page for the printer set-up,
    // accepted by returning true.
    g.Boton(Dlg::vbYes).Impresora([](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    f.Cmd_PrintDDJJ_Click(1);
    ASSERT_GE(f.VSPrinter1()->PageCount(), 1);
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (!carpeta.isEmpty()) {
        const QString pdf = carpeta + QStringLiteral("/ib16.pdf");
        ASSERT_TRUE(f.VSPrinter1()->ExportarPdf(pdf));
        EXPECT_TRUE(RenderizarPdf(pdf, 100).save(carpeta + QStringLiteral("/ib16.png")));
    }
    MiModulo::MiPath.clear();
    Entorno::FijarHoy(QDate());
    Entorno::FijarRnd({});
}

} // namespace
