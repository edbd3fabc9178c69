/*
 * Draws a grid's footer row: a strip under the viewport, inside the frame, with one boxed cell per
 * shown column giving its FooterText at the column's horizontal alignment. Column count and
 * settings come from the two functions passed in, so both grid kinds share it. It repaints on each
 * column resize and sideways scroll, and the grid calls Ubicar after geometry changes so the strip
 * follows the viewport's bottom edge.
 */
#include "platform/GrillaPie.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

GrillaPie::GrillaPie(QTableView* vista, std::function<int()> columnas, std::function<const ColumnaGrilla&(int)> columna)
    : QWidget(vista), vista_(vista), columnas_(std::move(columnas)), columna_(std::move(columna))
{
    hide();
    connect(vista->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { update(); });
    connect(vista->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
}

int GrillaPie::Alto() const { return vista_->fontMetrics().height() + 6; }

void GrillaPie::Ubicar()
{
    const QRect v = vista_->viewport()->geometry();
    setGeometry(vista_->frameWidth(), v.bottom() + 1, vista_->width() - 2 * vista_->frameWidth(), Alto());
    update();
}

void GrillaPie::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().button());
    // The row starts at the frame, the cells after the row headers.
    const int x0 = vista_->verticalHeader()->isVisible() ? vista_->verticalHeader()->width() : 0;
    // A grid's left split keeps its footers in place, over the others scrolled beneath.
    auto* g = qobject_cast<const Grilla*>(vista_);
    const int fijas = g && g->AnchoFijas() > 0 ? g->ColumnasFijas() : 0;
    auto celda = [&](int c, int x) {
        const ColumnaGrilla& k = columna_(c);
        QRect r(x0 + x, 0, vista_->columnWidth(c), height());
        p.drawRect(r.adjusted(0, 0, -1, -1));
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignVCenter | (k.Alignment & Qt::AlignHorizontal_Mask), k.FooterText);
    };
    for (int c = fijas; c < columnas_(); ++c)
        if (!vista_->isColumnHidden(c)) celda(c, vista_->columnViewportPosition(c));
    if (fijas == 0) return;
    // The split's footers are drawn last, on a fresh background and at header positions that
    // ignore the scroll, so they cover the scrolled cells beneath.
    p.fillRect(QRect(0, 0, x0 + g->AnchoFijas(), height()), palette().button());
    for (int c = 0; c < fijas && c < columnas_(); ++c)
        if (!vista_->isColumnHidden(c)) celda(c, vista_->horizontalHeader()->sectionPosition(c));
}
