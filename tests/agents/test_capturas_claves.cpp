// Pictures of the agent-numbers window (a filing, ticked; an identity row,
// open) and of the control viewer, for looking at the layout: written only
// when ORMELA_CAPTURAS names a folder. Fields squeezed below their size are
// a layout fault in any case.
#include "agents/Control_ARP.h"
#include "agents/Frm_Claves.h"
#include "helper_semilla_declaracion.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "helper_capturas.h"
#include "support/BaseTemporal.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPrinter>
#include <gtest/gtest.h>

namespace S = SemillaDeclaracion;

namespace {

class CapturasAgentes : public ConBaseTemporal {};

TEST_F(CapturasAgentes, ClavesAndViewer)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = S::Contribuyente(d);
    const qlonglong filing = S::Inscripcion(d, cmd, QDate(2003, 1, 2), 1);
    const qlonglong identidad = S::Inscripcion(d, cmd, QDate(2003, 1, 3), 0);
    d.Ejecutar("UPDATE CMD SET CMD_NumAgenteRetencion = '1234/1' WHERE CMD_ID = ?", "OK", {cmd});
    for (qlonglong cp01 : {filing, identidad}) {
        EntradaClaves e{cmd, QStringLiteral("  AGENTE SA"), QString::number(cp01)};
        Frm_Claves f(e);
        f.show();
        if (cp01 == identidad) {
            f.Text1(35)->setText("SAN MARTIN");
            f.Entero(1)->setText("351-44 55");
            f.Combo1_0->setCurrentIndex(0);
        }
        GuardarCaptura(f, cp01 == filing ? QStringLiteral("claves_cp01") : QStringLiteral("claves_agente"));
    }

    S::Retencion(d, filing, S::Fila("ALFA SA", QDate(2003, 3, 5), 1250, 3.5, 43.75));
    S::Retencion(d, identidad, S::Fila("BETA SRL", QDate(2003, 3, 12), 1250, 3.5, 43.75, QVariant()));
    ControlARP::EntradaControlARP e;
    e.operacion = QStringLiteral("Retención");
    e.desdeTexto = e.hastaTexto = QStringLiteral("03/2003");
    e.desde = QDate(2003, 3, 1);
    e.hasta = QDate(2003, 3, 31);
    e.cmdId = cmd;
    Control_ARP v(e, ControlARP::FiltroPeriodo(ControlARP::Operacion::Retencion, e.desde, e.hasta));
    v.show();
    GuardarCaptura(v, QStringLiteral("control_arp"));
    EXPECT_EQ(v.TDBGrid1->model()->rowCount(), 2);

    // The printed list, as a PDF beside the pictures.
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    Dlg::Guion guion;
    guion.Impresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(carpeta + QStringLiteral("/constancias.pdf"));
        return true;
    });
    v.Cmd_Imprimir_Click();
}

} // namespace
