// The counterparty picker on the screen of the run, with names of the
// registers' full 35 letters (two alike but for their end) and the CUIT and
// gross-income numbers as their masks write them: every value shown whole,
// the list needing no scroll sideways. Pictures are written when
// ORMELA_CAPTURAS names a folder.
#include "agents/Frm_AgenBuscar.h"
#include "helper_agentes.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "support/BaseTemporal.h"
#include "support/Captura.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CapturasBuscar : public ConBaseTemporal {};

TEST_F(CapturasBuscar, EveryNameAndNumberWhole)
{
    const Agente agente = NuevoAgente(base->Datos());
    const QStringList nombres = {QStringLiteral("METALÚRGICA PASEO DEL LITORAL SOC A"),
                                 QStringLiteral("METALÚRGICA PASEO DEL LITORAL SOC B"),
                                 QStringLiteral("WALMART MAYORISTA MUNDIAL DEL OESTE")};
    for (const QString& n : nombres) {
        ASSERT_EQ(n.size(), 35) << n.toStdString();
        Retencion r;
        r.nombre = n;
        r.cuit = QStringLiteral("20-88888888/8");
        r.ingBrutos = QStringLiteral("888-888888/88");
        NuevaRetencion(base->Datos(), agente.cp01, r);
    }
    // Enough rows for the list to scroll down: its bar takes no name's room.
    for (int i = 0; i < 20; ++i) {
        Retencion r;
        r.nombre = QStringLiteral("ZAPATERIA MODELO %1").arg(i, 2, 10, QLatin1Char('0'));
        NuevaRetencion(base->Datos(), agente.cp01, r);
    }
    Dlg::Guion guion;
    Frm_AgenBuscar f;
    f.BaseDatos = QStringLiteral("Retencion");
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.Form_Activate();
    QApplication::processEvents();
    ASSERT_EQ(f.TDBGrid1->model()->rowCount(), 23);
    EXPECT_GT(f.TDBGrid1->verticalScrollBar()->maximum(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.TDBGrid1->TextoCelda(i, 0), nombres.value(i));
    GuardarCaptura(&f, QStringLiteral("buscar_contribuyentes"));
    RevisarTextos(&f, QStringLiteral("Frm_AgenBuscar"));
    const QStringList cortadas = ColumnasCortadas(f.TDBGrid1);
    EXPECT_TRUE(cortadas.isEmpty()) << cortadas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f.TDBGrid1->horizontalScrollBar()->maximum(), 0)
        << f.TDBGrid1->viewport()->width() << " " << f.TDBGrid1->columnWidth(0) << "+" << f.TDBGrid1->columnWidth(1)
        << "+" << f.TDBGrid1->columnWidth(2) << " hdr " << f.TDBGrid1->horizontalHeader()->length();
}

} // namespace
