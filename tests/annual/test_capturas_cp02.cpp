// Pictures of the annual-return window on each page, for looking at the
// layout: written only when ORMELA_CAPTURAS names a folder. Every page is also
// checked for fields squeezed below their size hint.
#include "support/Captura.h"
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "support/BaseTemporal.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class CapturasCP02 : public ConBaseTemporal {};

void Guardar(QWidget& w, const QString& nombre)
{
    RevisarPantalla(&w, nombre);
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".png")));
}

void SinCamposAplastados(QWidget& w, int pagina)
{
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (!e->isVisible()) continue;
        EXPECT_GE(e->width(), e->minimumSizeHint().width()) << pagina << " " << e->objectName().toStdString();
    }
}

TEST_F(CapturasCP02, EveryPage)
{
    Entorno::FijarHoy(QDate(2005, 3, 10));
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = NuevoContribuyente(d);
    const qlonglong cp01 = NuevaInscripcion(d, cmd, QDate(2004, 1, 10));
    NuevaActividad(d, 1, cp01, QStringLiteral("523110"), QStringLiteral("VENTA AL POR MENOR EN KIOSCOS"),
                   QDate(2001, 2, 1));
    NuevaActividad(d, 3, cp01, QStringLiteral("701090"), QStringLiteral("ALQUILER DE INMUEBLES PROPIOS"),
                   QDate(2001, 2, 1), QDate(), 0, 0, true);
    NuevaDeclaracion(d, cp01, 2003, QStringLiteral("Original"));
    Dlg::Guion guion;
    Frm_CP02 f(EntradaCP02{QString::number(cmd), QStringLiteral("PEREZ JUAN"), QString::number(cp01)});
    f.show();
    f.Form_Activate();
    f.TablaImpAnual.SetValue(0, CP02::ColBase, 12000.0);
    f.TablaImpAnual.SetValue(1, CP02::ColBase, 250000.0);
    f.TablaImpAnual.SetValue(1, CP02::ColAlicuota, 3.5);
    CP02::ZirodozoFila(f.TablaImpAnual, 1);
    f.TablaAnticipo.SetValue(0, CP02::ColFechaPago, QStringLiteral("15/02/2003"));
    f.TablaAnticipo.SetValue(0, CP02::ColAnticipo, 700.0);
    f.TablaAnticipo.SetValue(0, CP02::ColMinimo, 650.0);
    f.TablaAnticipo.SetValue(0, CP02::ColRetenciones, 120.0);
    f.Option1[2]->setChecked(true);
    f.CalculaZirodozo();
    f.CalculaTotalGrid2();
    for (int i = 4; i >= 0; --i) {
        f.vsIndexTab1->setCurrentIndex(i);
        if (i == 0) {
            f.Cmd_Alta_Click();
            f.Entero(0)->setText(QStringLiteral("2004"));
        }
        Guardar(f, QStringLiteral("cp02_pag%1").arg(i));
        SinCamposAplastados(f, i);
    }
    Entorno::FijarHoy(QDate());
}

// The registration's "Cond. IVA", wider than its box, reads from its start.
TEST_F(CapturasCP02, ALongIvaConditionShowsItsStart)
{
    Entorno::FijarHoy(QDate(2005, 3, 10));
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = NuevoContribuyente(d);
    const qlonglong cp01 = NuevaInscripcion(d, cmd, QDate(2004, 1, 10));
    ASSERT_EQ(d.Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_RegPubCom_CondIVA = 'RESPONSABLE NO INSCRIPTO'"),
                         QStringLiteral("OK")),
              QStringLiteral("OK"));
    Dlg::Guion guion;
    Frm_CP02 f(EntradaCP02{QString::number(cmd), QStringLiteral("PEREZ JUAN"), QString::number(cp01)});
    f.show();
    f.Form_Activate();
    Guardar(f, QStringLiteral("cp02_cond_iva"));
    QLineEdit* caja = f.findChild<QLineEdit*>(QStringLiteral("Text1_4"));
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->text(), QStringLiteral("RESPONSABLE NO INSCRIPTO"));
    EXPECT_TRUE(TextoMasAnchoQueLaCaja(caja)) << caja->width();
    EXPECT_TRUE(MuestraElPrincipio(caja));
    Entorno::FijarHoy(QDate());
}

} // namespace
