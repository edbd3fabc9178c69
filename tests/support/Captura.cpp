/*
 * Checks a shown window's layout as a user meets it, and saves pictures of it. FallasDePantalla
 * walks the widget tree from the window, going down only into plain containers, and reports
 * children that are off the screen, cut by their container, or over a sibling. TextosCortados
 * measures the texts of line boxes, grids and captions with each control's own font against the
 * room each one leaves. FijasFueraDeVista moves the current cell through every grid with a left
 * split and compares a picture of the split with one taken with nothing scrolled. Registrar turns
 * any list of faults into a single gtest expectation, and GuardarCaptura runs the screen check
 * before it writes a picture.
 */
#include "Captura.h"

#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollBar>
#include <QRegularExpression>
#include <QScreen>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTableView>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Gives the class name, then the object name. An unnamed label or button is named instead by up to
// 30 characters of its text in quotes, so a failure shows which caption it means.
QString Nombre(const QWidget* w)
{
    QString n = w->objectName();
    if (n.isEmpty()) {
        if (auto* l = qobject_cast<const QLabel*>(w))
            n = QStringLiteral("\"") + l->text().left(30) + QStringLiteral("\"");
        else if (auto* b = qobject_cast<const QAbstractButton*>(w))
            n = QStringLiteral("\"") + b->text().left(30) + QStringLiteral("\"");
    }
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + n;
}

// Containers whose children are controls laid out by the window; the inside
// of a control (a combo box's editor, a scroll area's viewport, a tab bar's
// buttons) is the control's own business.
bool EsContenedor(const QWidget* w)
{
    if (w->isWindow()) return true;
    // Tested before the class names, so a scroll area such as a grid, which is a QFrame subclass,
    // is never walked into. The class names below must match exactly, so a subclass of QWidget or
    // QFrame counts as a control. Group boxes, stacks and tab widgets count along with their
    // subclasses.
    if (qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)) return false;
    const QByteArray clase = w->metaObject()->className();
    return clase == "QWidget" || clase == "QFrame" || clase == "QGroupBox" || clase == "QStackedWidget" ||
        clase == "QTabWidget" || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QStackedWidget*>(w) ||
        qobject_cast<const QTabWidget*>(w);
}

// Checks each visible child of `contenedor` that has a size and is not a window of its own. Each
// one is checked against the screen, against the container, and against each later sibling, and is
// then entered if it is a container itself. `fallas` collects faults across the whole tree.
void Revisar(QWidget* contenedor, const QRect& pantalla, QStringList& fallas)
{
    QList<QWidget*> hijos;
    for (QObject* o : contenedor->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || w->width() <= 0 || w->height() <= 0) continue;
        hijos << w;
    }
    // rect() is in the container's own coordinates, the same ones a child's geometry() uses, so
    // the two compare directly.
    const QRect dentro = contenedor->rect();
    for (int i = 0; i < hijos.size(); ++i) {
        QWidget* w = hijos[i];
        const QRect g = w->geometry();
        const QRect global(w->mapToGlobal(QPoint(0, 0)), w->size());
        // A child off the screen is reported only as off the screen, not also as cut.
        if (!pantalla.contains(global))
            fallas << Nombre(w) + QStringLiteral(" fuera de la pantalla");
        else if (!dentro.contains(g))
            fallas << Nombre(w) + QStringLiteral(" cortado por ") + Nombre(contenedor);
        // Qt's own parts of a composite control (a tab widget's bar and pages) are left alone.
        if (!w->objectName().startsWith(QLatin1String("qt_")))
            for (int j = i + 1; j < hijos.size(); ++j) {
                QWidget* o = hijos[j];
                if (o->objectName().startsWith(QLatin1String("qt_"))) continue;
                // Borders that touch are no overlap; a panel wholly over (or
                // under) a control is a page of its own, shown in front of it.
                const QRect h = o->geometry();
                // The pair is skipped when the sibling wholly holds this child, or when this child
                // is a container that wholly holds the sibling. A plain control that holds a
                // sibling is still reported.
                if (h.contains(g) || (EsContenedor(w) && g.contains(h))) continue;
                // Shrinking both by a pixel on every side lets an overlap of up to two pixels
                // pass. For example, x 0–99 and 98–197 become 1–98 and 99–196, which do not meet;
                // x 0–99 and 97–196 do meet.
                if (g.adjusted(1, 1, -1, -1).intersects(h.adjusted(1, 1, -1, -1)))
                    fallas << Nombre(w) + QStringLiteral(" sobre ") + Nombre(o);
            }
        if (EsContenedor(w)) Revisar(w, pantalla, fallas);
    }
}

} // namespace

// The window's frame, title bar included, must lie within the screen's available geometry: the
// screen less any task bars or docks.
QStringList FallasDePantalla(QWidget* ventana)
{
    QStringList fallas;
    QScreen* s = ventana->screen();
    // With no screen there is nothing to measure against, so this single fault is the whole
    // answer.
    if (!s) return {QStringLiteral("sin pantalla")};
    const QRect pantalla = s->availableGeometry();
    if (!pantalla.contains(ventana->frameGeometry()))
        fallas << QStringLiteral("la ventana (%1x%2) no cabe en la pantalla (%3x%4)")
                      .arg(ventana->frameGeometry().width())
                      .arg(ventana->frameGeometry().height())
                      .arg(pantalla.width())
                      .arg(pantalla.height());
    Revisar(ventana, pantalla, fallas);
    return fallas;
}

namespace {
// Each fault a failure, naming the window and its screen.
void Registrar(const QStringList& fallas, QWidget* ventana, const QString& donde)
{
    // The full screen size labels the failure. A window with no screen shows the invalid size's
    // -1x-1.
    const QSize p = ventana->screen() ? ventana->screen()->size() : QSize();
    // All faults go into one expectation, so a window with many faults gives a single failure that
    // lists them one per indented line.
    EXPECT_TRUE(fallas.isEmpty()) << donde.toStdString() << " @" << p.width() << "x" << p.height() << ":\n  "
                                  << fallas.join(QStringLiteral("\n  ")).toStdString();
}
} // namespace

void RevisarPantalla(QWidget* ventana, const QString& donde) { Registrar(FallasDePantalla(ventana), ventana, donde); }

void GuardarCaptura(QWidget* ventana, const QString& nombre)
{
    // The layout is checked even when no pictures are wanted.
    RevisarPantalla(ventana, nombre);
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    const QSize p = ventana->screen() ? ventana->screen()->size() : QSize();
    // Named after the screen, for example "alta" on 1024x768 gives "alta_1024x768.png". A failed
    // save is a test failure.
    EXPECT_TRUE(ventana->grab().save(carpeta + QStringLiteral("/") + nombre +
                                     QStringLiteral("_%1x%2.png").arg(p.width()).arg(p.height())));
}

namespace {

// Qt's line box keeps 2 pixels clear on each side of its text and one for the
// caret after it.
int RoomForText(const QLineEdit* caja)
{
    // Example: a contents width of 200 with no text margins leaves 200 − 4 − 1 = 195 pixels for
    // the text.
    const QMargins tm = caja->textMargins();
    return caja->contentsRect().width() - tm.left() - tm.right() - 2 * 2 - 1;
}

// "&&" is parked on a placeholder so that it survives the removal of single '&'. It then comes
// back as one '&', so "Save && &Exit" becomes "Save & Exit".
QString Shown(QString t)
{
    // A caption's mnemonic marker is not drawn.
    return t.replace(QLatin1String("&&"), QLatin1String("\x01")).remove(QLatin1Char('&')).replace(QLatin1String("\x01"), QLatin1String("&"));
}

// A combo box's own line editor is left out; the combo box stands for it.
bool IsBox(const QWidget* w)
{
    if (qobject_cast<const QComboBox*>(w)) return true;
    auto* e = qobject_cast<const QLineEdit*>(w);
    return e && !qobject_cast<const QComboBox*>(e->parentWidget());
}

// The footer texts of the program's grids, by column.
QStringList Pies(const QTableView* g, int columnas)
{
    // Empty when the grid is of neither kind or shows no footers. The caller reads it with
    // value(c), which then gives an empty text, so no footer is checked.
    QStringList r;
    auto* a = qobject_cast<const Grilla*>(g);
    auto* b = qobject_cast<const GrillaEnlazada*>(g);
    if ((a && !a->ColumnFooters()) || (b && !b->ColumnFooters()) || (!a && !b)) return r;
    for (int c = 0; c < columnas; ++c) r << (a ? a->FooterText(c) : b->FooterText(c));
    return r;
}

} // namespace

QStringList ColumnasCortadas(QTableView* g)
{
    QStringList fallas;
    QAbstractItemModel* m = g->model();
    if (!m) return fallas;
    const QHeaderView* h = g->horizontalHeader();
    // A header paints a caption bold while its column holds the selection.
    QFont negrita = h->font();
    negrita.setBold(true);
    const QFontMetrics ft(negrita);
    QStyleOptionHeader oh;
    oh.initFrom(h);
    // The header's margin is kept on both sides of the caption.
    const int margenTitulo = h->style()->pixelMetric(QStyle::PM_HeaderMargin, &oh, h);
    const bool envuelve = h->defaultAlignment() & Qt::TextWordWrap;
    // A cell's text lies between the style's focus margins; the grid's line takes a pixel.
    const int margenCelda = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    const int linea = g->showGrid() ? 1 : 0;
    const QStringList pies = Pies(g, m->columnCount());
    const QString nombre = Nombre(g);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (g->isColumnHidden(c)) continue;
        const int ancho = g->columnWidth(c);
        const QString titulo = m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        // Example: a 100-pixel column with a 4-pixel header margin leaves 92 pixels for the
        // caption.
        const int sitioTitulo = ancho - 2 * margenTitulo;
        if (h->isVisible() && !titulo.isEmpty()) {
            if (envuelve) {
                // In a wrapping header, any single word wider than the room would be broken in the
                // middle.
                for (const QString& palabra : titulo.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    if (ft.horizontalAdvance(palabra) > sitioTitulo)
                        fallas << QStringLiteral("%1 parte el título \"%2\" en \"%3\" (%4 px en %5)")
                                      .arg(nombre, titulo, palabra)
                                      .arg(ft.horizontalAdvance(palabra))
                                      .arg(sitioTitulo);
                // The very tall rectangle gives the full wrapped height. qMax keeps the width
                // positive when the column is narrower than its two margins.
                const int alto =
                    ft.boundingRect(QRect(0, 0, qMax(1, sitioTitulo), 100000), Qt::TextWordWrap, titulo).height();
                if (alto > h->height() - 2)
                    fallas << QStringLiteral("%1 corta abajo el título \"%2\" (%3 px en %4)")
                                  .arg(nombre, titulo)
                                  .arg(alto)
                                  .arg(h->height() - 2);
            } else if (ft.horizontalAdvance(titulo) > sitioTitulo)
                fallas << QStringLiteral("%1 corta el título \"%2\" (%3 px en %4)")
                              .arg(nombre, titulo)
                              .arg(ft.horizontalAdvance(titulo))
                              .arg(sitioTitulo);
        }
        // Example: an 80-pixel column with a grid line and a focus margin of 2 (margenCelda 3)
        // leaves 80 − 1 − 6 = 73 pixels.
        const int sitio = ancho - linea - 2 * margenCelda;
        // Only the first 500 rows are measured, which bounds the time spent on long tables.
        for (int r = 0; r < m->rowCount() && r < 500; ++r) {
            if (g->isRowHidden(r)) continue;
            const QString t = m->data(m->index(r, c), Qt::DisplayRole).toString();
            // A grid that wraps its cells' words shows a text on the lines its row has room for.
            if (g->wordWrap() && g->fontMetrics().horizontalAdvance(t) > sitio) {
                bool palabras = true;
                for (const QString& p : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    palabras = palabras && g->fontMetrics().horizontalAdvance(p) <= sitio;
                const int alto =
                    g->fontMetrics().boundingRect(QRect(0, 0, qMax(1, sitio), 100000), Qt::TextWordWrap, t).height();
                if (palabras && alto <= g->rowHeight(r) - linea) continue;
            }
            if (g->fontMetrics().horizontalAdvance(t) > sitio)
                fallas << QStringLiteral("%1 corta \"%2\" en la columna \"%3\" (%4 px en %5)")
                              .arg(nombre, t, titulo)
                              .arg(g->fontMetrics().horizontalAdvance(t))
                              .arg(sitio);
        }
        // The footer keeps 3 pixels clear on each side.
        const QString pie = pies.value(c);
        if (!pie.isEmpty() && g->fontMetrics().horizontalAdvance(pie) > ancho - 6)
            fallas << QStringLiteral("%1 corta el pie \"%2\" de \"%3\" (%4 px en %5)")
                          .arg(nombre, pie, titulo)
                          .arg(g->fontMetrics().horizontalAdvance(pie))
                          .arg(ancho - 6);
    }
    return fallas;
}

// Line boxes, grids and captions are checked in turn. Each check keeps only controls that would be
// visible with the window shown and that have a width.
QStringList TextosCortados(QWidget* ventana, int holgura)
{
    QStringList fallas;
    const auto visibles = [&](auto* w) { return w->isVisibleTo(ventana) && w->width() > 0; };
    for (QLineEdit* e : ventana->findChildren<QLineEdit*>()) {
        // Boxes that echo something other than their text (password dots, or nothing) are skipped.
        if (!visibles(e) || e->echoMode() != QLineEdit::Normal) continue;
        auto* combo = qobject_cast<QComboBox*>(e->parentWidget());
        // A grid's cell editor is the grid's.
        if (!combo && e->parentWidget() && qobject_cast<QAbstractScrollArea*>(e->parentWidget()->parentWidget()))
            continue;
        QStringList textos{e->text()};
        // For a combo box's editor, every item is measured too, as each would show once chosen.
        if (combo && combo->lineEdit() == e)
            for (int i = 0; i < combo->count(); ++i) textos << combo->itemText(i);
        const int sitio = RoomForText(e);
        for (const QString& t : textos) {
            const int ancho = e->fontMetrics().horizontalAdvance(t);
            if (ancho > sitio)
                fallas << QStringLiteral("%1 corta \"%2\" (%3 px en %4)")
                              .arg(Nombre(combo ? static_cast<QWidget*>(combo) : e), t)
                              .arg(ancho)
                              .arg(sitio);
        }
    }
    for (QTableView* g : ventana->findChildren<QTableView*>()) {
        if (!visibles(g) || !g->model()) continue;
        fallas << ColumnasCortadas(g);
    }
    for (QLabel* l : ventana->findChildren<QLabel*>()) {
        // Rich text and pictures are not drawn as plain text, so they are not measured this way.
        if (!visibles(l) || l->text().isEmpty() || l->textFormat() == Qt::RichText || !l->pixmap().isNull())
            continue;
        const QString t = Shown(l->text());
        // A label's margin narrows it on both sides. Only the horizontal room counts here.
        const QRect dentro = l->contentsRect().adjusted(l->margin(), 0, -l->margin(), 0);
        if (l->wordWrap()) {
            // Broken between words only, and every line shown.
            for (const QString& palabra : t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                if (l->fontMetrics().horizontalAdvance(palabra) > dentro.width())
                    fallas << QStringLiteral("%1 parte \"%2\" (%3 px en %4)")
                                  .arg(Nombre(l), palabra)
                                  .arg(l->fontMetrics().horizontalAdvance(palabra))
                                  .arg(dentro.width());
            const int alto =
                l->fontMetrics().boundingRect(QRect(0, 0, dentro.width(), 100000), Qt::TextWordWrap, t).height();
            if (alto > l->contentsRect().height())
                fallas << QStringLiteral("%1 cortado abajo (%2 px en %3)").arg(Nombre(l)).arg(alto).arg(l->contentsRect().height());
            continue;
        }
        // A fixed caption of several lines is not measured, since horizontalAdvance measures a
        // single line.
        if (t.contains(QLatin1Char('\n'))) continue;
        const int ancho = l->fontMetrics().horizontalAdvance(t);
        if (ancho > dentro.width()) {
            fallas << QStringLiteral("%1 cortado (%2 px en %3)").arg(Nombre(l)).arg(ancho).arg(dentro.width());
            continue;
        }
        // Where the caption's text is drawn, in its parent's coordinates.
        const Qt::Alignment a = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
        int x = dentro.left();
        // Example: with room at x 0–199 (width 200) and a text 120 pixels wide, right alignment
        // puts the text at x = 200 − 120 = 80.
        if (a & Qt::AlignRight)
            x = dentro.right() + 1 - ancho;
        else if (a & Qt::AlignHCenter)
            x = dentro.left() + (dentro.width() - ancho) / 2;
        const int alto = l->fontMetrics().height();
        int y = dentro.top() + (dentro.height() - alto) / 2;
        if (a & Qt::AlignTop)
            y = dentro.top();
        else if (a & Qt::AlignBottom)
            y = dentro.bottom() + 1 - alto;
        // Mapped into the parent's coordinates so it compares with the sibling boxes' geometry.
        const QRect texto(l->mapTo(l->parentWidget(), QPoint(x, y)), QSize(ancho, alto));
        for (QObject* o : l->parentWidget()->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w == l || !IsBox(w) || !visibles(w)) continue;
            const QRect g = w->geometry();
            // Only a box beside the caption: its text's middle within the box's height.
            if (texto.center().y() < g.top() || texto.center().y() > g.bottom()) continue;
            // For a box to the right, this is the gap from the text's end to the box; for a box to
            // the left, the gap from the box's end to the text. An overlap gives a negative value.
            // Example: text at 10–89 and a box at 92 give 92 − 90 = 2, which is under the default
            // 3 and so is reported.
            const int separacion = g.left() > texto.left() ? g.left() - (texto.right() + 1) : texto.left() - (g.right() + 1);
            if (separacion < holgura)
                fallas << QStringLiteral("%1 toca %2 (%3 px)").arg(Nombre(l), Nombre(w)).arg(separacion);
        }
    }
    return fallas;
}

void RevisarTextos(QWidget* ventana, const QString& donde) { Registrar(TextosCortados(ventana), ventana, donde); }

bool MuestraElPrincipio(QLineEdit* caja)
{
    caja->grab(); // painting settles how far the box's text is scrolled
    // The character under the left edge of the text area.
    const QPoint izquierda(caja->contentsRect().left() + caja->textMargins().left() + 3, caja->height() / 2);
    // Position 0 under the left edge means nothing of the start is scrolled out of view.
    return caja->cursorPositionAt(izquierda) == 0;
}

bool TextoMasAnchoQueLaCaja(QLineEdit* caja)
{
    // Measured against the whole contents width, with no allowance for the margins that
    // RoomForText subtracts.
    return caja->fontMetrics().horizontalAdvance(caja->text()) > caja->contentsRect().width();
}

namespace {

// The part of the grid the split covers: its frame and row headers, the
// split's columns, from the header down to the footer (the scroll bar under
// it moves with the scroll).
QImage Fijas(Grilla* g)
{
    // Lets pending layout and scrolling settle before the grab.
    QApplication::processEvents();
    // The viewport's left edge takes in the frame and row headers; the split's width is added to
    // it.
    const int ancho = g->viewport()->geometry().left() + g->AnchoFijas();
    int alto = g->height();
    // With a scroll bar shown, the picture stops at its top, so the bar's moving handle never
    // makes two pictures differ.
    if (g->horizontalScrollBar()->isVisible())
        alto = g->horizontalScrollBar()->mapTo(g, QPoint(0, 0)).y();
    // Converted to an image so that two grabs can be compared pixel by pixel with ==.
    return g->grab(QRect(0, 0, ancho, alto)).toImage();
}

// The window's page that holds `w` made current, at every level.
void Mostrar(QWidget* w)
{
    // Walks up from `w`. At each stacked widget on the way, the child on the path is made current,
    // and when that stack belongs to a tab widget, the same page becomes the current tab. The walk
    // stops at the window.
    for (QWidget* hijo = w, *p = w->parentWidget(); p; hijo = p, p = p->parentWidget()) {
        if (auto* pila = qobject_cast<QStackedWidget*>(p)) {
            pila->setCurrentWidget(hijo);
            if (auto* tabs = qobject_cast<QTabWidget*>(pila->parentWidget())) tabs->setCurrentWidget(hijo);
        }
        if (p->isWindow()) break;
    }
    QApplication::processEvents();
}

} // namespace

QStringList FijasFueraDeVista(QWidget* ventana, int* corridas)
{
    QStringList fallas;
    // The count starts at 0 even when no grid has a split.
    if (corridas) *corridas = 0;
    for (Grilla* g : ventana->findChildren<Grilla*>()) {
        if (g->ColumnasFijas() <= 0 || !g->model()) continue;
        Mostrar(g);
        const QString nombre = Nombre(g);
        // A page the window does not open yet (the annual return's before a
        // period) shows nothing to keep in view.
        if (!g->isVisible()) continue;
        if (g->AnchoFijas() <= 0) {
            fallas << nombre + QStringLiteral(" no tiene lugar para sus columnas fijas");
            continue;
        }
        QAbstractItemModel* m = g->model();
        // The index of the first column outside the split.
        const int primera = g->ColumnasFijas();
        // Every row is walked here, unlike the 500-row bound on measuring cells.
        for (int r = 0; r < m->rowCount(); ++r) {
            // As the split shows with nothing scrolled, the row's first other cell current.
            g->setCurrentIndex(m->index(r, primera));
            g->horizontalScrollBar()->setValue(0);
            const QImage quieta = Fijas(g);
            // Starts one past the reference column; each later visible column of the row is made
            // current in turn.
            for (int c = primera + 1; c < m->columnCount(); ++c) {
                if (g->isColumnHidden(c)) continue;
                g->setCurrentIndex(m->index(r, c));
                QApplication::processEvents();
                const int corrida = g->horizontalScrollBar()->value();
                // Counts the moves that left the grid scrolled, so a caller can tell whether any
                // scrolling was actually tested.
                if (corrida > 0 && corridas) ++*corridas;
                if (Fijas(g) != quieta)
                    fallas << QStringLiteral("%1 no muestra sus columnas fijas con la celda %2,%3 actual (%4 px corrida)")
                                  .arg(nombre)
                                  .arg(r)
                                  .arg(c)
                                  .arg(corrida);
                // Where the user sees the split, the split's cells are.
                for (int k = 0; k < primera; ++k) {
                    const QRect celda = g->visualRect(m->index(r, k));
                    if (!g->viewport()->rect().contains(celda) || g->indexAt(celda.center()) != m->index(r, k))
                        fallas << QStringLiteral("%1 pierde la celda %2,%3 con la celda %2,%4 actual")
                                      .arg(nombre)
                                      .arg(r)
                                      .arg(k)
                                      .arg(c);
                }
            }
        }
    }
    return fallas;
}
