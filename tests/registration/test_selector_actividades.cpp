// The activity picker through its real window: whole activity names, and a
// search box that lists what its text shows whether typed or confirmed with
// Enter. A picture of it is written when ORMELA_CAPTURAS names a folder.
#include "platform/GrillaEnlazada.h"
#include "platform/Dialogos.h"
#include "registration/ModifAct.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/Captura.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class SelectorActividades : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        MiModulo::Procesando = false;
    }
    // Every activity name of the list is shown whole: its column is wide
    // enough for it and lies inside the visible part of the list.
    static void NombresEnteros(GrillaEnlazada* g)
    {
        const int filas = g->model()->rowCount();
        ASSERT_GT(filas, 0);
        const int ancho = g->columnWidth(1);
        EXPECT_LE(g->columnViewportPosition(1) + ancho, g->viewport()->width());
        for (int f = 0; f < filas; ++f) {
            const QString t = g->TextoCelda(f, 1);
            const QRect necesario = g->fontMetrics().boundingRect(QRect(0, 0, ancho - 8, 10000), Qt::TextWordWrap, t);
            EXPECT_LE(necesario.width(), ancho - 8) << t.toStdString();
            EXPECT_LE(necesario.height(), g->rowHeight(f)) << t.toStdString();
        }
    }
};

TEST_F(SelectorActividades, WholeNamesAndEnterListsWhatTheBoxShows)
{
    Dlg::Guion guion;
    ModifAct m;
    m.show();
    QApplication::setActiveWindow(&m);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m));
    NombresEnteros(m.TDBGrid1);
    GuardarCaptura(&m, QStringLiteral("modifact_lista"));

    m.MiActividad->setFocus();
    QTest::keyClicks(m.MiActividad, QStringLiteral("fabricacion"));
    const int filas = m.TDBGrid1->model()->rowCount();
    ASSERT_GT(filas, 0);
    for (int f = 0; f < filas; ++f) EXPECT_TRUE(m.TDBGrid1->TextoCelda(f, 1).contains("FABRICACION"));
    NombresEnteros(m.TDBGrid1);

    // Enter lists by the text the box shows, and leaves it as it is.
    QTest::keyClick(m.MiActividad, Qt::Key_Return);
    EXPECT_EQ(m.MiActividad->text(), QStringLiteral("fabricacion"));
    EXPECT_EQ(m.TDBGrid1->model()->rowCount(), filas);
    for (int f = 0; f < m.TDBGrid1->model()->rowCount(); ++f)
        EXPECT_TRUE(m.TDBGrid1->TextoCelda(f, 1).contains("FABRICACION"));
    GuardarCaptura(&m, QStringLiteral("modifact_busqueda"));

    // From the list, Ctrl+Tab turns the page as from any other control; it is no move between rows.
    m.TDBGrid1->setFocus();
    QTest::keyClick(m.windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(m.vsIndexTab1->currentIndex(), 1);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join("|").toStdString();
}

} // namespace
