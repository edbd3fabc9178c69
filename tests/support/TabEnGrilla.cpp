/*
 * Drives Tab and Shift+Tab through a table view with synthetic key clicks and records each wrong
 * focus as a gtest failure. It first learns which controls the window's focus chain reaches from
 * the grid. It then checks those are reached from the last and first cells, and, for an editable
 * Grilla, that the keys move between cells and end an edit.
 */
#include "support/TabEnGrilla.h"

#include "platform/Grilla.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

void tecla(Qt::Key k)
{
    // Backtab carries Shift, as it does from a real keyboard.
    if (QWidget* f = QApplication::focusWidget())
        QTest::keyClick(f, k, k == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
    QApplication::processEvents();
}

std::string nombreDe(const QWidget* w) { return w ? w->objectName().toStdString() : std::string("none"); }

} // namespace

void RevisarTabDeGrilla(QTableView* g)
{
    SCOPED_TRACE(g->objectName().toStdString());
    const auto enLaGrilla = [g] {
        QWidget* f = QApplication::focusWidget();
        return f && (f == g || g->isAncestorOf(f));
    };
    QAbstractItemModel* m = g->model();
    auto* grilla = qobject_cast<Grilla*>(g);
    // Cell moves are checked only for a Grilla that takes typing and has at least one row.
    const bool editable = grilla && grilla->CeldasEditables() && m->rowCount() > 0;
    int primeraCol = -1, ultimaCol = -1;
    // The loop walks the header in visual order. For example, logical columns 2,0,1 shown in that
    // order with 1 hidden give first 2 and last 0.
    for (int v = 0; v < g->horizontalHeader()->count(); ++v) {
        const int c = g->horizontalHeader()->logicalIndex(v);
        if (g->isColumnHidden(c)) continue;
        if (primeraCol < 0) primeraCol = c;
        ultimaCol = c;
    }
    // An empty model gives -1, and situar then leaves the current index unset.
    const int ultimaFila = m->rowCount() - 1;
    const auto situar = [&](int fila, int col) {
        g->setFocus(Qt::TabFocusReason);
        if (fila >= 0 && col >= 0) g->setCurrentIndex(m->index(fila, col));
        QApplication::processEvents();
    };
    // Where the keys go from the grid when it takes neither: the window's
    // next and previous controls, as from any control.
    const auto destino = [&](Qt::Key k) {
        situar(-1, -1);
        // With tab key navigation off, the view hands Tab and Shift+Tab to the focus chain, which
        // shows where a grid that takes neither would send focus.
        g->setTabKeyNavigation(false);
        tecla(k);
        g->setTabKeyNavigation(true);
        return QApplication::focusWidget();
    };
    QWidget* siguiente = destino(Qt::Key_Tab);
    QWidget* anterior = destino(Qt::Key_Backtab);
    // Both neighbours must exist, and the last key must have left the grid, or the edge checks
    // below mean nothing.
    ASSERT_TRUE(siguiente && anterior && !enLaGrilla());

    situar(ultimaFila, ultimaCol);
    ASSERT_TRUE(enLaGrilla()) << nombreDe(QApplication::focusWidget());
    tecla(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), siguiente)
        << "Tab from the last cell: " << nombreDe(QApplication::focusWidget()) << ", not " << nombreDe(siguiente);
    situar(ultimaFila < 0 ? -1 : 0, primeraCol);
    tecla(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), anterior)
        << "Shift+Tab from the first cell: " << nombreDe(QApplication::focusWidget()) << ", not " << nombreDe(anterior);
    if (!editable) return;

    situar(0, primeraCol);
    tecla(Qt::Key_Tab);
    EXPECT_TRUE(enLaGrilla());
    // Tab from the first cell must move the current cell, and Backtab must bring it back.
    EXPECT_NE(g->currentIndex(), m->index(0, primeraCol));
    tecla(Qt::Key_Backtab);
    EXPECT_TRUE(enLaGrilla());
    EXPECT_EQ(g->currentIndex(), m->index(0, primeraCol));

    // The last cell must be editable for the F2 check to apply.
    if (!(m->flags(m->index(ultimaFila, ultimaCol)) & Qt::ItemIsEditable)) return;
    situar(ultimaFila, ultimaCol);
    // F2 is sent to the grid itself, which starts editing the current cell.
    QTest::keyClick(g, Qt::Key_F2);
    ASSERT_TRUE(grilla->Editando());
    tecla(Qt::Key_Tab);
    EXPECT_FALSE(grilla->Editando());
    EXPECT_EQ(QApplication::focusWidget(), siguiente)
        << "Tab from the last cell being typed: " << nombreDe(QApplication::focusWidget());
}
