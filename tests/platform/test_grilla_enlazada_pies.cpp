// Column footers of the bound grid: a row under the cells that keeps each
// column's footer text, and gives its room back when switched off.
#include "platform/GrillaEnlazada.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(GrillaEnlazadaPies, FooterRowHoldsTheTextsUnderTheCells)
{
    GrillaEnlazada g;
    g.resize(400, 200);
    g.SetFooterText(2, "1.234,50");
    EXPECT_EQ(g.FooterText(2), "1.234,50");
    EXPECT_EQ(g.FooterText(9), "");
    EXPECT_FALSE(g.ColumnFooters());
    g.show();
    QApplication::processEvents();
    const int sinPies = g.viewport()->height();

    g.SetColumnFooters(true);
    QApplication::processEvents();
    EXPECT_LT(g.viewport()->height(), sinPies);
    // The footer row sits right under the cells, inside the frame.
    QWidget* pie = nullptr;
    for (QWidget* w : g.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && w->geometry().top() == g.viewport()->geometry().bottom() + 1) pie = w;
    ASSERT_NE(pie, nullptr);
    EXPECT_LE(pie->geometry().bottom(), g.height() - 1);

    g.SetColumnFooters(false);
    QApplication::processEvents();
    EXPECT_EQ(g.viewport()->height(), sinPies);
}
