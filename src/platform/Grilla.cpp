#include "platform/Grilla.h"

#include "platform/AnchoTecleo.h"
#include "platform/AnchoTextos.h"
#include "platform/Dialogos.h"
#include "platform/GestoClic.h"
#include "platform/GrillaPie.h"
#include "platform/LecturaValores.h"
#include "platform/Teclado.h"
#include "platform/Ventana.h"
#include "platform/VB.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <utility>

// ---- XArrayDB ---------------------------------------------------------------------

void XArrayDB::ReDim(int fila0, int fila1, int col0, int col1)
{
    const int filas = qMax(0, fila1 - fila0 + 1), cols = qMax(0, col1 - col0 + 1);
    std::vector<QVariant> nuevas(size_t(filas) * size_t(cols));
    for (int f = 0; f < filas; ++f)
        for (int c = 0; c < cols; ++c)
            if (Dentro(fila0 + f, col0 + c)) nuevas[size_t(f) * cols + c] = Value(fila0 + f, col0 + c);
    f0_ = fila0;
    c0_ = col0;
    filas_ = filas;
    cols_ = cols;
    celdas_ = std::move(nuevas);
}

int XArrayDB::LowerBound(int d) const { return d == 2 ? c0_ : f0_; }
int XArrayDB::UpperBound(int d) const { return d == 2 ? c0_ + cols_ - 1 : f0_ + filas_ - 1; }
int XArrayDB::Count(int d) const { return d == 2 ? cols_ : filas_; }

bool XArrayDB::Dentro(int f, int c) const { return f >= f0_ && f < f0_ + filas_ && c >= c0_ && c < c0_ + cols_; }

QVariant XArrayDB::Value(int f, int c) const
{
    return Dentro(f, c) ? celdas_[size_t(f - f0_) * cols_ + (c - c0_)] : QVariant();
}

void XArrayDB::SetValue(int f, int c, const QVariant& v)
{
    if (Dentro(f, c)) celdas_[size_t(f - f0_) * cols_ + (c - c0_)] = v;
}

void XArrayDB::Clear()
{
    for (auto& v : celdas_) v = QVariant();
}

void XArrayDB::Delete(int d, int i)
{
    if (i < LowerBound(d) || i > UpperBound(d)) return;
    XArrayDB n;
    if (d == 2) {
        n.ReDim(f0_, UpperBound(1), c0_, UpperBound(2) - 1);
        for (int f = f0_; f <= UpperBound(1); ++f)
            for (int c = c0_; c <= UpperBound(2); ++c)
                if (c != i) n.SetValue(f, c < i ? c : c - 1, Value(f, c));
    } else {
        n.ReDim(f0_, UpperBound(1) - 1, c0_, UpperBound(2));
        for (int f = f0_; f <= UpperBound(1); ++f)
            if (f != i)
                for (int c = c0_; c <= UpperBound(2); ++c) n.SetValue(f < i ? f : f - 1, c, Value(f, c));
    }
    *this = std::move(n);
}

void XArrayDB::Insert(int d, int i)
{
    if (i < LowerBound(d) || i > UpperBound(d) + 1) return;
    XArrayDB n;
    if (d == 2) {
        n.ReDim(f0_, UpperBound(1), c0_, UpperBound(2) + 1);
        for (int f = f0_; f <= UpperBound(1); ++f)
            for (int c = c0_; c <= UpperBound(2); ++c) n.SetValue(f, c < i ? c : c + 1, Value(f, c));
    } else {
        n.ReDim(f0_, UpperBound(1) + 1, c0_, UpperBound(2));
        for (int f = f0_; f <= UpperBound(1); ++f)
            for (int c = c0_; c <= UpperBound(2); ++c) n.SetValue(f < i ? f : f + 1, c, Value(f, c));
    }
    *this = std::move(n);
}

// ---- Model ----------------------------------------------------------------------------

class GrillaModelo : public QAbstractTableModel {
public:
    explicit GrillaModelo(Grilla* g) : QAbstractTableModel(g), g_(g) {}
    int rowCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() || !g_->Array() ? 0 : g_->Array()->Count(1);
    }
    int columnCount(const QModelIndex& p = {}) const override
    {
        return p.isValid() || !g_->Array() ? 0 : g_->Array()->Count(2);
    }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        const XArrayDB* a = g_->Array();
        if (!i.isValid() || !a) return {};
        const int f = a->LowerBound(1) + i.row();
        if (rol == Qt::ForegroundRole || rol == Qt::BackgroundRole) {
            QColor texto, fondo;
            if (g_->EstiloPatron(g_->TextoCelda(f, i.column()), texto, fondo))
                return rol == Qt::ForegroundRole ? texto : fondo;
        }
        const bool casilla = g_->Columna(i.column()).Casilla;
        switch (rol) {
        case Qt::DisplayRole:
            return casilla ? QVariant() : QVariant(g_->TextoCelda(f, i.column()));
        case Qt::CheckStateRole: {
            if (!casilla) return {};
            const QString t = g_->TextoCelda(f, i.column());
            const bool marcada = t == QLatin1String("Si") || t == QLatin1String("-1");
            return marcada ? Qt::Checked : Qt::Unchecked;
        }
        case Qt::EditRole:
            // The editor opens on what the cell shows, in the regional
            // profile, and reads it back through the same profile.
            return g_->TextoCelda(f, i.column());
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(g_->Columna(i.column()).Alignment);
        case Qt::BackgroundRole: {
            QColor col = g_->Columna(i.column()).BackColor;
            return col.isValid() ? QVariant(col) : QVariant();
        }
        default:
            return {};
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (o == Qt::Horizontal && rol == Qt::DisplayRole) return g_->Columna(s).Caption;
        return QAbstractTableModel::headerData(s, o, rol);
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (i.isValid() && !g_->soloLectura_ && !g_->Columna(i.column()).Locked) f |= Qt::ItemIsEditable;
        return f;
    }
    void reiniciar()
    {
        beginResetModel();
        endResetModel();
    }
    void cambioTodo()
    {
        if (rowCount() && columnCount()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    Grilla* g_;
};

// ---- Delegate: the cell editor ---------------------------------------------------------

// The button of the editor's window whose access key an Alt key is (none: nullptr).
static QWidget* destinoDeAcceso(const QWidget* editor, const QKeyEvent* k)
{
    const QKeySequence tecla(QKeyCombination(k->modifiers() & ~Qt::KeypadModifier, Qt::Key(k->key())));
    for (QAbstractButton* b : editor->window()->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == tecla) return b;
    return nullptr;
}

namespace {
// The editor's text when it opened: an edit left as it opened writes nothing.
const char* const kInicial = "grillaTextoInicial";
const char* const kCargado = "grillaCargado";
} // namespace

class GrillaDelegado : public QStyledItemDelegate {
public:
    explicit GrillaDelegado(Grilla* g) : QStyledItemDelegate(g), g_(g) {}
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem&, const QModelIndex& i) const override
    {
        auto* e = new QLineEdit(padre);
        e->setFrame(false);
        // The editor opens on the cell's whole text, however long; the width holds what is typed.
        if (int n = g_->Columna(i.column()).DataWidth; n > 0) FijarAnchoTecleo(e, n);
        if (g_->Columna(i.column()).Importe) MarcarImporte(e);
        g_->celdaEditor_ = i;
        const XArrayDB* a = g_->Array();
        g_->valorAntes_ = a ? a->Value(a->LowerBound(1) + i.row(), a->LowerBound(2) + i.column()) : QVariant();
        g_->editorCreado(e);
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override
    {
        // Only when it opens: a refresh while the user types must not put the
        // array's value back over the typing.
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e || e->property(kCargado).toBool()) return;
        QSignalBlocker b(e);
        const QString texto = i.data(Qt::EditRole).toString();
        e->setText(texto);
        e->setProperty(kInicial, texto);
        e->setProperty(kCargado, true);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& i) const override
    {
        auto* e = qobject_cast<QLineEdit*>(editor);
        XArrayDB* a = g_->Array();
        if (!e || !a) return;
        const QString texto = e->text();
        if (texto == e->property(kInicial).toString()) return;
        e->setProperty(kInicial, texto);
        const int fila = a->LowerBound(1) + i.row();
        if (g_->Columna(i.column()).NumberFormat.compare(QLatin1String("FormatText Event"), Qt::CaseInsensitive) == 0) {
            // The cell is about to show the new value: the window's format
            // handler sees it first (and may store it and recompute).
            QString valor = texto;
            emit g_->FormatText(i.column(), valor, fila);
        }
        if (XArrayDB* b = g_->Array()) b->SetValue(fila, b->LowerBound(2) + i.column(), texto);
    }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        auto* editor = qobject_cast<QWidget*>(obj);
        if (editor) {
            switch (ev->type()) {
            case QEvent::KeyPress:
                return g_->teclaEditor(editor, static_cast<QKeyEvent*>(ev));
            case QEvent::FocusOut:
                return g_->focoEditor(editor, static_cast<QFocusEvent*>(ev));
            case QEvent::ShortcutOverride: {
                // A window's shortcut (Alt+letter of a button) ends the edit
                // before its button runs; a refused edit keeps the key, which
                // then neither fires nor types its character into the cell.
                auto* k = static_cast<QKeyEvent*>(ev);
                // Alt going down alone is no shortcut yet.
                const bool soloModificador = k->key() == Qt::Key_Alt || k->key() == Qt::Key_AltGr ||
                    k->key() == Qt::Key_Shift || k->key() == Qt::Key_Control || k->key() == Qt::Key_Meta;
                // The window's exit (or a control that causes no validation)
                // is reached whatever the cell holds: its key goes on.
                if ((k->modifiers() & Qt::AltModifier) && !soloModificador && editor == g_->editorActual() &&
                    CausaValidacion(destinoDeAcceso(editor, k)) && !g_->TerminarEdicion()) {
                    g_->altRechazada_ = k->key();
                    ev->accept();
                    return true;
                }
                break;
            }
            default:
                break;
            }
        }
        return QStyledItemDelegate::eventFilter(obj, ev);
    }

private:
    Grilla* g_;
};

// ---- The header: the split's captions stay where they are -------------------------------------

namespace {
class TituloGrilla : public QHeaderView {
public:
    explicit TituloGrilla(Grilla* g) : QHeaderView(Qt::Horizontal, g), g_(g)
    {
        // As the table view's own header.
        setSectionsClickable(true);
        setHighlightSections(true);
    }

protected:
    void paintEvent(QPaintEvent* ev) override
    {
        QHeaderView::paintEvent(ev);
        const int ancho = g_->AnchoFijas();
        if (ancho <= 0) return;
        // Over the captions scrolled beneath them.
        QPainter p(viewport());
        p.fillRect(QRect(0, 0, ancho, viewport()->height()), palette().button());
        for (int c = 0; c < g_->ColumnasFijas() && c < count(); ++c) {
            if (isSectionHidden(c)) continue;
            p.save();
            paintSection(&p, QRect(sectionPosition(c), 0, sectionSize(c), viewport()->height()), c);
            p.restore();
        }
    }
    // The caption under the pointer is the split's, not one scrolled beneath
    // it: neither chosen nor resized from there.
    bool enFijas(const QMouseEvent* ev) const
    {
        const int ancho = g_->AnchoFijas();
        return ancho > 0 && offset() > 0 && ev->position().x() < ancho;
    }
    void mousePressEvent(QMouseEvent* ev) override
    {
        if (enFijas(ev)) return ev->accept();
        QHeaderView::mousePressEvent(ev);
    }
    void mouseDoubleClickEvent(QMouseEvent* ev) override
    {
        if (enFijas(ev)) return ev->accept();
        QHeaderView::mouseDoubleClickEvent(ev);
    }
    void mouseMoveEvent(QMouseEvent* ev) override
    {
        if (enFijas(ev) && ev->buttons() == Qt::NoButton) {
            unsetCursor();
            return ev->accept();
        }
        QHeaderView::mouseMoveEvent(ev);
    }

private:
    Grilla* g_;
};
} // namespace

// ---- The grid ----------------------------------------------------------------------------------

Grilla::Grilla(QWidget* padre) : QTableView(padre)
{
    setHorizontalHeader(new TituloGrilla(this));
    modelo_ = new GrillaModelo(this);
    setModel(modelo_);
    setItemDelegate(new GrillaDelegado(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    pie_ = new GrillaPie(
        this, [this] { return Columnas(); }, [this](int c) -> const ColumnaGrilla& { return Columna(c); });
    ColumnasPorContenido(
        this, [this] { return Columnas(); }, [this](int c) -> const ColumnaGrilla& { return Columna(c); });
}

Grilla::~Grilla()
{
    // The editor outlives this part of the grid by a moment: it must not
    // call back into it meanwhile.
    if (editor_) {
        editor_->removeEventFilter(this);
        if (QAbstractItemDelegate* d = itemDelegate()) editor_->removeEventFilter(d);
        disconnect(editor_, nullptr, this, nullptr);
    }
}

void Grilla::SetArray(XArrayDB* array)
{
    // Detaching (a window going) drops an edit in progress; another array
    // first takes the edit into the one being left.
    if (!array) {
        if (QWidget* e = editorActual()) {
            confirmado_ = e;
            QTableView::closeEditor(e, QAbstractItemDelegate::RevertModelCache);
        }
    } else {
        terminarAntesDeMostrar();
    }
    array_ = array;
    arrayVivo_ = array ? array->Seguir() : std::weak_ptr<const void>();
    ReBind();
}

void Grilla::ReBind()
{
    terminarAntesDeMostrar();
    const int col = Col();
    const int fila = currentIndex().row();
    const XArrayDB* a = Array();
    if (a && int(columnas_.size()) < a->Count(2)) columnas_.resize(size_t(a->Count(2)));
    modelo_->reiniciar();
    AplicarColumnas();
    if (a && a->Count(1) > 0 && a->Count(2) > 0) {
        volviendo_ = true;
        setCurrentIndex(modelo_->index(qBound(0, fila, a->Count(1) - 1), qBound(0, col, a->Count(2) - 1)));
        volviendo_ = false;
    }
}

void Grilla::Refresh()
{
    terminarAntesDeMostrar();
    modelo_->cambioTodo();
    viewport()->update();
    pie_->update();
}

ColumnaGrilla& Grilla::Columna(int col)
{
    if (col < 0) col = 0;
    if (size_t(col) >= columnas_.size()) columnas_.resize(size_t(col) + 1);
    return columnas_[size_t(col)];
}

int Grilla::Columnas() const { return Array() ? Array()->Count(2) : 0; }

void Grilla::AplicarColumnas()
{
    for (int c = 0; c < Columnas(); ++c) {
        const ColumnaGrilla& k = Columna(c);
        setColumnHidden(c, !k.Visible);
    }
    AnchosDeColumnas(this);
    modelo_->headerDataChanged(Qt::Horizontal, 0, qMax(0, Columnas() - 1));
    pie_->update();
}

void Grilla::SetColumnFooters(bool mostrar)
{
    pies_ = mostrar;
    pie_->setVisible(mostrar);
    updateGeometries();
}

void Grilla::SetFooterText(int col, const QString& texto)
{
    Columna(col).FooterText = texto;
    pie_->update();
    AnchosDeColumnas(this); // a total wider than its column widens it
}

QString Grilla::FooterText(int col) const
{
    return size_t(col) < columnas_.size() ? columnas_[size_t(col)].FooterText : QString();
}

void Grilla::SetReadOnly(bool s)
{
    soloLectura_ = s;
    setEditTriggers(s ? QAbstractItemView::NoEditTriggers
                      : QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                            QAbstractItemView::EditKeyPressed);
    if (s) setSelectionBehavior(QAbstractItemView::SelectRows);
}

void Grilla::updateGeometries()
{
    // Setting the footer's margin resizes the viewport, which asks again
    // (and the table view, unblocked, takes the margin off first): a grid at
    // the edge of needing a scroll bar would ask forever.
    if (geometrias_ >= 4) return;
    ++geometrias_;
    const int alto = pies_ ? pie_->Alto() : 0;
    QTableView::updateGeometries();
    // The table view's own margins make room for the headers; the footer row
    // only adds the bottom one.
    const QMargins m = viewportMargins();
    if (m.bottom() != alto) setViewportMargins(m.left(), m.top(), m.right(), alto);
    if (pies_) pie_->Ubicar();
    --geometrias_;
}

// ---- The left split ---------------------------------------------------------------------------
//
// The split's columns stay in the table itself (current cell, keys, edits and
// columns as ever); they are painted again, at their place from the frame's
// left edge, over what has scrolled beneath them, and the view's geometry
// (where a cell lies, which cell a point is on, what scrolling shows) counts
// them there. The other columns scroll by pixels beside them.

void Grilla::SetColumnasFijas(int n)
{
    fijas_ = qMax(0, n);
    if (fijas_ > 0) setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    viewport()->update();
    horizontalHeader()->viewport()->update();
    pie_->update();
}

int Grilla::AnchoFijas() const
{
    int ancho = 0;
    for (int c = 0; c < qMin(fijas_, Columnas()); ++c)
        if (!isColumnHidden(c)) ancho = qMax(ancho, horizontalHeader()->sectionPosition(c) + columnWidth(c));
    // A split as wide as half the frame would leave the rest no room to be read.
    return ancho > 0 && 2 * ancho <= viewport()->width() ? ancho : 0;
}

QModelIndex Grilla::indexAt(const QPoint& p) const
{
    const int ancho = AnchoFijas();
    if (ancho <= 0 || p.x() < 0 || p.x() >= ancho) return QTableView::indexAt(p);
    const int fila = rowAt(p.y());
    for (int c = 0; c < fijas_ && fila >= 0; ++c) {
        const int x = horizontalHeader()->sectionPosition(c);
        if (!isColumnHidden(c) && p.x() >= x && p.x() < x + columnWidth(c)) return modelo_->index(fila, c);
    }
    return {};
}

QRect Grilla::visualRect(const QModelIndex& i) const
{
    if (!i.isValid() || i.column() >= fijas_ || AnchoFijas() <= 0) return QTableView::visualRect(i);
    if (isRowHidden(i.row()) || isColumnHidden(i.column())) return {};
    const int linea = showGrid() ? 1 : 0;
    return QRect(horizontalHeader()->sectionPosition(i.column()), rowViewportPosition(i.row()),
                 columnWidth(i.column()) - linea, rowHeight(i.row()) - linea);
}

QRegion Grilla::visualRegionForSelection(const QItemSelection& s) const
{
    QRegion r = QTableView::visualRegionForSelection(s);
    const int ancho = AnchoFijas();
    if (ancho <= 0) return r;
    for (const QItemSelectionRange& rango : s)
        if (rango.left() < fijas_) {
            const int arriba = rowViewportPosition(rango.top());
            const int abajo = rowViewportPosition(rango.bottom()) + rowHeight(rango.bottom());
            r += QRect(0, arriba, ancho, abajo - arriba);
        }
    return r;
}

void Grilla::scrollTo(const QModelIndex& i, ScrollHint hint)
{
    const int ancho = AnchoFijas();
    if (ancho <= 0 || !i.isValid()) return QTableView::scrollTo(i, hint);
    QScrollBar* barra = horizontalScrollBar();
    const int antes = barra->value();
    QTableView::scrollTo(i, hint);
    // A cell of the split is always in view across: only its row is brought in.
    if (i.column() < fijas_) return barra->setValue(antes);
    // Any other cell lies beside the split, not beneath it.
    const int x = columnViewportPosition(i.column());
    if (x < ancho) barra->setValue(barra->value() - (ancho - x));
}

void Grilla::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // What scrolled moved the split's painting with it: painted again in place.
    if (dx != 0 && AnchoFijas() > 0) {
        viewport()->update();
        horizontalHeader()->viewport()->update();
    }
}

void Grilla::paintEvent(QPaintEvent* ev)
{
    QTableView::paintEvent(ev);
    const int ancho = AnchoFijas();
    if (ancho <= 0 || !Array()) return;
    QPainter p(viewport());
    p.fillRect(QRect(0, 0, ancho, viewport()->height()), viewport()->palette().brush(viewport()->backgroundRole()));
    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const bool foco = hasFocus() || viewport()->hasFocus();
    const QColor linea = QColor::fromRgba(uint(style()->styleHint(QStyle::SH_Table_GridLineColor, &base, this)));
    const int filas = modelo_->rowCount();
    for (int r = qMax(0, rowAt(0)); r < filas && rowViewportPosition(r) < viewport()->height(); ++r) {
        if (isRowHidden(r)) continue;
        for (int c = 0; c < fijas_ && c < modelo_->columnCount(); ++c) {
            if (isColumnHidden(c)) continue;
            const QModelIndex i = modelo_->index(r, c);
            QStyleOptionViewItem o = base;
            o.rect = visualRect(i);
            if (selectionModel()->isSelected(i)) o.state |= QStyle::State_Selected;
            if (foco && i == currentIndex()) o.state |= QStyle::State_HasFocus;
            if (alternatingRowColors() && r % 2) o.features |= QStyleOptionViewItem::Alternate;
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &o, &p, this);
            // The open editor shows the cell itself.
            if (!(editorActual() && celdaEditor_ == i)) itemDelegate()->paint(&p, o, i);
            if (showGrid()) {
                p.setPen(linea);
                p.drawLine(o.rect.left(), o.rect.bottom() + 1, o.rect.right() + 1, o.rect.bottom() + 1);
                p.drawLine(o.rect.right() + 1, o.rect.top(), o.rect.right() + 1, o.rect.bottom() + 1);
            }
        }
    }
    // The split's edge, as the split grid draws it.
    p.setPen(palette().color(QPalette::Dark));
    p.drawLine(ancho - 1, 0, ancho - 1, viewport()->height());
}

QString Grilla::TextoCelda(int fila, int col) const
{
    const XArrayDB* a = Array();
    if (!a) return {};
    const QVariant v = a->Value(fila, a->LowerBound(2) + col);
    const ColumnaGrilla* k = size_t(col) < columnas_.size() ? &columnas_[size_t(col)] : nullptr;
    // A text is shown as stored; a number or date the program put there is
    // written in the regional profile, never in Qt's own format.
    QString texto = v.typeId() == QMetaType::QString ? v.toString() : VB::CStr(v);
    if (!k || k->NumberFormat.isEmpty()) return texto;
    if (k->NumberFormat.compare(QLatin1String("FormatText Event"), Qt::CaseInsensitive) == 0) {
        emit const_cast<Grilla*>(this)->FormatText(col, texto, fila);
        return texto;
    }
    return texto.isEmpty() ? texto : VB::Format(v, k->NumberFormat);
}

int Grilla::Bookmark() const
{
    QModelIndex i = confirmando_ && celdaEditor_.isValid() ? QModelIndex(celdaEditor_) : currentIndex();
    const XArrayDB* a = Array();
    return i.isValid() && a ? a->LowerBound(1) + i.row() : -1;
}

void Grilla::SetBookmark(int fila)
{
    if (const XArrayDB* a = Array()) setCurrentIndex(modelo_->index(fila - a->LowerBound(1), qMax(0, Col())));
}

int Grilla::Col() const
{
    QModelIndex i = confirmando_ && celdaEditor_.isValid() ? QModelIndex(celdaEditor_) : currentIndex();
    return i.isValid() ? i.column() : -1;
}

void Grilla::SetCol(int col) { setCurrentIndex(modelo_->index(qMax(0, currentIndex().row()), col)); }

void Grilla::MostrarCelda(int fila, int col)
{
    if (!Array() || !TerminarEdicion()) return;
    const QModelIndex i = modelo_->index(fila - Array()->LowerBound(1), col);
    if (!i.isValid()) return;
    setCurrentIndex(i);
    scrollTo(i, QAbstractItemView::EnsureVisible);
    if (isVisible() && isEnabled()) setFocus(Qt::OtherFocusReason);
}

QWidget* Grilla::editorActual() const
{
    return editor_ && state() == QAbstractItemView::EditingState ? editor_.data() : nullptr;
}

bool Grilla::Editando() const { return editorActual() != nullptr; }

QVariant Grilla::ValorAlAbrir() const
{
    const XArrayDB* a = Array();
    if (!a) return {};
    if ((confirmando_ || editorActual()) && celdaEditor_.isValid()) return valorAntes_;
    return a->Value(Bookmark(), a->LowerBound(2) + Col());
}

QString Grilla::Text() const
{
    if (pegado_) return *pegado_;
    if (auto* e = qobject_cast<QLineEdit*>(editorActual())) return e->text();
    QModelIndex i = currentIndex();
    return i.isValid() ? TextoCelda(Bookmark(), i.column()) : QString();
}

void Grilla::SetText(const QString& texto)
{
    if (auto* e = qobject_cast<QLineEdit*>(editorActual())) {
        e->setText(texto);
        return;
    }
    QModelIndex i = currentIndex();
    if (XArrayDB* a = Array(); i.isValid() && a) {
        a->SetValue(Bookmark(), a->LowerBound(2) + i.column(), texto);
        emit modelo_->dataChanged(i, i);
    }
}

// A refresh or rewrite asked while the user is typing in a cell: the typing
// is committed first (or dropped when the cell's check refuses it), so what is
// shown next is the array and the editor is never filled again from it. An
// editor left as it opened stays open; inside a commit nothing is done.
void Grilla::terminarAntesDeMostrar()
{
    QWidget* e = editorActual();
    if (!e || confirmando_ || confirmado_ == e) return;
    auto* le = qobject_cast<QLineEdit*>(e);
    if (le && le->text() == le->property(kInicial).toString()) return;
    QPointer<QWidget> editor(e);
    if (confirmar(e)) {
        cerrarEditor(editor, QAbstractItemDelegate::NoHint);
        return;
    }
    // Refused: the message is shown; the cell keeps its old value.
    rechazado_ = false;
    recienRechazado_ = false;
    if (editor) {
        confirmado_ = editor; // nothing more to commit from it
        soltarEditor(editor, QAbstractItemDelegate::RevertModelCache);
    }
}

// Qt's closing of the editor, with the focus kept in the grid: an editor
// closed while its window waits under a message box (the commit that follows
// the box's answer) had the window's focus without holding the application's
// one; the grid takes it, so the next key typed after the box goes to the
// grid's current cell instead of the first control of the window.
void Grilla::soltarEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QWidget* foco = window()->focusWidget();
    const bool conFoco = foco && (foco == editor || editor->isAncestorOf(foco));
    QTableView::closeEditor(editor, hint);
    if (conFoco && isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus) setFocus(Qt::OtherFocusReason);
}

// The edit given up: nothing is committed, and the cell gets back the value it
// had when the editor opened, also where a window copied the typing into the
// array as it changed.
void Grilla::cancelarEdicion(QWidget* editor)
{
    const QPersistentModelIndex celda = celdaEditor_;
    confirmado_ = editor;
    soltarEditor(editor, QAbstractItemDelegate::RevertModelCache);
    XArrayDB* a = Array();
    if (!a || !celda.isValid()) return;
    a->SetValue(a->LowerBound(1) + celda.row(), a->LowerBound(2) + celda.column(), valorAntes_);
    emit modelo_->dataChanged(celda, celda);
}

void Grilla::DescartarEdicion()
{
    if (QWidget* e = editorActual()) cancelarEdicion(e);
}

bool Grilla::TerminarEdicion()
{
    QWidget* e = editorActual();
    if (!e || confirmando_) return true;
    QPointer<QWidget> editor(e);
    if (!confirmar(e)) return false;
    cerrarEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void Grilla::cerrarEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!editor || editor != editor_ || state() != QAbstractItemView::EditingState) return;
    confirmado_ = editor;
    closeEditor(editor, hint);
}

void Grilla::editorCreado(QWidget* editor)
{
    editor_ = editor;
    confirmado_ = nullptr;
    if (auto* e = qobject_cast<QLineEdit*>(editor))
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            if (editor_ != e) return;
            recienRechazado_ = false;
            emit CellChanging(Col());
            emit CellTextChanged();
        });
}

// The one commit of an edit: the cell's check, then the text into the array
// and the window's handlers, once per editor. False when the check refused
// (the editor stays open on its cell, the array keeps its value).
bool Grilla::confirmar(QWidget* editor)
{
    if (!editor || confirmado_ == editor || confirmando_) return true;
    QPointer<QWidget> e(editor);
    confirmando_ = true;
    bool cancelar = false;
    // A text that is no figure is refused before the window's own check
    // sees it (which would read it as some other amount, or refuse it
    // without a word), and the user is told why: whatever tried to leave
    // the cell (a key, a click, a button, a page) does nothing else.
    if (!importeLegible(e)) {
        cancelar = true;
        avisarNoCifra(e);
    } else {
        emit CellValidate(cancelar);
    }
    if (cancelar) {
        confirmando_ = false;
        if (e && e == editor_ && e->isVisible()) e->setFocus();
        return false;
    }
    const int col = Col();
    confirmado_ = editor; // the closing that follows commits nothing more
    if (e && e == editor_) QTableView::commitData(e);
    emit CellCommitted(col);
    emit CellValueChanged(col);
    emit CellEdited(col);
    confirmando_ = false;
    return true;
}

QString Grilla::AvisoNoCifra(const QString& texto, const QString& columna)
{
    QString t = texto.trimmed();
    if (t.size() > 30) t = t.left(30) + QStringLiteral("...");
    QString nombre = columna.simplified();
    return QStringLiteral("El importe \"") + t + QLatin1Char('"') +
        (nombre.isEmpty() ? QString() : QStringLiteral(" de \"") + nombre + QLatin1Char('"')) +
        QStringLiteral(" no es una cifra.\r\nCorríjalo, o pulse Esc para dejar el importe que tenía.");
}

// Said once for one key or click, however many of its steps check the cell
// (a click on a button: the focus it takes, then its press).
void Grilla::avisarNoCifra(QWidget* editor)
{
    if (avisoNoCifra_) return;
    avisoNoCifra_ = true;
    auto* le = qobject_cast<QLineEdit*>(editor);
    const int col = celdaEditor_.isValid() ? celdaEditor_.column() : -1;
    const QString columna = col >= 0 && size_t(col) < columnas_.size() ? columnas_[size_t(col)].Caption : QString();
    Dlg::MsgBox(AvisoNoCifra(le ? le->text() : QString(), columna), Dlg::vbOKOnly + Dlg::vbExclamation, QString(),
                window());
    QTimer::singleShot(0, this, [this] { avisoNoCifra_ = false; });
}

// What is typed into an amount cell is a figure, or nothing: a text that is
// none ("1.2", where the point groups in threes, or a letter) would be stored
// as zero or emptied by whichever window reads it. Each window still checks
// its own capacity and sign; a cell opened and left as it was is not looked at.
bool Grilla::importeLegible(QWidget* editor) const
{
    auto* le = qobject_cast<QLineEdit*>(editor);
    if (!le || !celdaEditor_.isValid() || celdaEditor_.column() >= int(columnas_.size()) ||
        !columnas_[size_t(celdaEditor_.column())].Importe)
        return true;
    const QString texto = le->text();
    if (texto.trimmed().isEmpty() || texto == le->property(kInicial).toString()) return true;
    return LecturaValores::LeerTecleado(texto, {Dinero::kEnterosExactos}).estado != LecturaValores::Tecleado::NoNumero;
}

// Checks and writes the cell being edited before the current cell may change
// (an arrow key, a page key, a click elsewhere): false keeps it, still editing.
bool Grilla::confirmarEdicion()
{
    QWidget* e = editorActual();
    if (!e) return true;
    return confirmar(e);
}

void Grilla::commitData(QWidget* editor)
{
    // Qt's own commits (a move of the current cell by code) go through the
    // same check; a refusal brings the cell back (closeEditor).
    if (confirmado_ == editor || confirmando_) return;
    if (!confirmar(editor)) {
        rechazado_ = true;
        recienRechazado_ = true;
    }
}

void Grilla::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (rechazado_) {
        rechazado_ = false;
        // Back to the refused cell, still editing.
        QPersistentModelIndex celda = indexAt(editor->geometry().center());
        if (celda.isValid() && celda != currentIndex()) {
            volviendo_ = true;
            selectionModel()->setCurrentIndex(celda, QItemSelectionModel::ClearAndSelect);
            volviendo_ = false;
        }
        editor->setFocus();
        return;
    }
    recienRechazado_ = false;
    soltarEditor(editor, hint);
}

void Grilla::currentChanged(const QModelIndex& actual, const QModelIndex& anterior)
{
    QTableView::currentChanged(actual, anterior);
    // The header marks the current column's caption, the split's where it stays.
    if (const int ancho = AnchoFijas(); ancho > 0)
        horizontalHeader()->viewport()->update(QRect(0, 0, ancho, horizontalHeader()->height()));
    if (volviendo_) return;
    if (actual != anterior) {
        emit CellMoved();
        if (actual.row() != anterior.row()) emit RowChanged();
    }
}

void Grilla::mousePressEvent(QMouseEvent* ev)
{
    // A click on another cell leaves the one being edited: its check goes first.
    if (Editando() && indexAt(ev->position().toPoint()) != currentIndex() &&
        (recienRechazado_ || !confirmarEdicion())) {
        recienRechazado_ = false;
        ev->accept();
        return;
    }
    QTableView::mousePressEvent(ev);
}

void Grilla::mouseReleaseEvent(QMouseEvent* ev)
{
    QTableView::mouseReleaseEvent(ev);
    emit Click();
}

void Grilla::mouseDoubleClickEvent(QMouseEvent* ev)
{
    emit DoubleClick();
    QTableView::mouseDoubleClickEvent(ev);
}

Grilla* Grilla::DeEditor(const QWidget* caja)
{
    for (QWidget* w = caja ? caja->parentWidget() : nullptr; w && !w->isWindow(); w = w->parentWidget())
        if (auto* g = qobject_cast<Grilla*>(w)) return g->editorActual() == caja ? g : nullptr;
    return nullptr;
}

int Grilla::TeclaPegada(int caracter, const QString& mostrado)
{
    const QString* antes = std::exchange(pegado_, &mostrado);
    // The key a keyboard gives for the character (a letter's is its capital).
    const int tecla = QChar(char16_t(caracter)).toUpper().unicode();
    int k = tecla;
    emit KeyDown(k, Qt::NoModifier);
    // Heard even when swallowed as it went down, as a typed key is.
    int c = caracter;
    emit KeyPress(c);
    pegado_ = antes;
    return k == tecla ? c : 0;
}

// KeyDown and KeyPress for a key headed for the grid or its editor; true = handled here.
bool Grilla::tecla(QObject* receptor, QKeyEvent* ev, bool enEditor)
{
    int k = ev->key();
    emit KeyDown(k, ev->modifiers());
    int c = Teclado::Caracter(ev);
    const int original = c;
    if (k == 0) {
        if (c != 0 && !(enEditor && avisado_)) emit KeyPress(c);
        return true;
    }
    if (c != 0 && !(enEditor && avisado_)) emit KeyPress(c);
    // A key the KeyDown handler turned into another (Enter into Down) acts
    // as that key whatever KeyPress did with its character.
    if (c == 0 && original != 0 && k == ev->key()) return true;
    if (k == ev->key() && c == original) return false;
    // Another key or character than the one typed.
    int nuevaTecla = k != ev->key() ? k : (c == 13 ? int(Qt::Key_Return) : c == 8 ? int(Qt::Key_Backspace) : ev->key());
    QString texto = k != ev->key() ? QString() : QString(QChar(char16_t(c)));
    QKeyEvent nuevo(QEvent::KeyPress, nuevaTecla, ev->modifiers(), texto);
    reenviando_ = true;
    if (receptor == this)
        QTableView::keyPressEvent(&nuevo);
    else
        QCoreApplication::sendEvent(receptor, &nuevo);
    reenviando_ = false;
    return true;
}

static bool mueveLaCelda(const QKeyEvent* ev)
{
    switch (ev->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        return ev->modifiers() & Qt::ControlModifier;
    default:
        return false;
    }
}

// Whether a key that moves the current cell finds another cell to go to: Up
// in the first row or Page Down in the last leaves the cursor where it is.
bool Grilla::llevaAOtraCelda(const QKeyEvent* ev)
{
    CursorAction accion;
    switch (ev->key()) {
    case Qt::Key_Up:
        accion = MoveUp;
        break;
    case Qt::Key_Down:
        accion = MoveDown;
        break;
    case Qt::Key_PageUp:
        accion = MovePageUp;
        break;
    case Qt::Key_PageDown:
        accion = MovePageDown;
        break;
    case Qt::Key_Home:
        accion = MoveHome;
        break;
    case Qt::Key_End:
        accion = MoveEnd;
        break;
    default:
        return false;
    }
    const QModelIndex actual = currentIndex();
    const QModelIndex destino = moveCursor(accion, ev->modifiers());
    return destino.isValid() && destino != actual && (model()->flags(destino) & Qt::ItemIsEnabled);
}

bool TeclaDePagina(const QKeyEvent* ev)
{
    return (ev->key() == Qt::Key_Tab || ev->key() == Qt::Key_Backtab) && (ev->modifiers() & Qt::ControlModifier);
}

bool TeclaTab(const QKeyEvent* ev)
{
    return (ev->key() == Qt::Key_Tab || ev->key() == Qt::Key_Backtab) &&
        !(ev->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

static bool haciaAtras(const QKeyEvent* ev)
{
    return ev->key() == Qt::Key_Backtab || (ev->modifiers() & Qt::ShiftModifier);
}

bool Grilla::CeldasEditables() const
{
    if (soloLectura_) return false;
    for (int c = 0; c < Columnas(); ++c)
        if (!isColumnHidden(c) && !(size_t(c) < columnas_.size() && columnas_[size_t(c)].Locked)) return true;
    return false;
}

// Whether Tab (Shift+Tab) leaves the grid for the window's next (previous)
// control: in a grid where nothing is typed, at once (its rows are chosen with
// the arrows); elsewhere from the last cell (the first), where the grid's own
// move would go round to the first (the last).
bool Grilla::tabSaleDeLaGrilla(bool atras)
{
    if (!CeldasEditables()) return true;
    const QModelIndex actual = currentIndex();
    const QModelIndex destino = moveCursor(atras ? MovePrevious : MoveNext, Qt::NoModifier);
    if (!actual.isValid() || !destino.isValid() || destino == actual) return true;
    const QHeaderView* h = horizontalHeader();
    const std::pair<int, int> a{actual.row(), h->visualIndex(actual.column())};
    const std::pair<int, int> d{destino.row(), h->visualIndex(destino.column())};
    return atras ? d > a : d < a;
}

// The focus to the window's next (previous) control, as Tab gives it from any
// other control: the window's check of the grid as a control runs first.
void Grilla::salirConTab(bool atras) { QWidget::focusNextPrevChild(!atras); }

void Grilla::keyPressEvent(QKeyEvent* ev)
{
    if (TeclaDePagina(ev)) {
        ev->ignore();
        return;
    }
    // An editor open without the focus (the grid took it back): the key is
    // for the cell being edited, never lost on the grid.
    if (QWidget* e = editorActual(); e && !reenviando_) {
        if (!e->hasFocus()) {
            e->setFocus(Qt::OtherFocusReason);
            QCoreApplication::sendEvent(e, ev);
            return;
        }
        // A key the editor let through, already announced to the window.
        QTableView::keyPressEvent(ev);
        return;
    }
    // A key that moves off the cell being edited (the editor lets it through
    // to the grid) runs the cell's check first; a refusal swallows it. One
    // that finds no other cell leaves the edit alone.
    if (mueveLaCelda(ev) && Editando() && (!llevaAOtraCelda(ev) || !confirmarEdicion())) {
        ev->accept();
        return;
    }
    if (reenviando_) {
        QTableView::keyPressEvent(ev);
        return;
    }
    // A paste on a cell not in editing opens it, as a typed key does (what
    // it shows is replaced), and the window pastes into the editor through
    // the key filters. KeyDown hears the key; it is no character of its own.
    if (ev->matches(QKeySequence::Paste) && !Editando() && currentIndex().isValid() &&
        (model()->flags(currentIndex()) & Qt::ItemIsEditable)) {
        int k = ev->key();
        emit KeyDown(k, ev->modifiers());
        if (k == ev->key() && edit(currentIndex(), EditKeyPressed, ev)) {
            if (auto* e = qobject_cast<QLineEdit*>(editorActual())) {
                if (auto* v = qobject_cast<Ventana*>(window()))
                    v->Pegar(e, QGuiApplication::clipboard()->text());
                else
                    e->paste();
            }
        }
        ev->accept();
        return;
    }
    if (tecla(this, ev, false)) return;
    // Tab out of the grid: the window moves the focus on (the grid's
    // focusNextPrevChild goes to it when the key is not taken here).
    if (TeclaTab(ev) && tabSaleDeLaGrilla(haciaAtras(ev))) {
        ev->ignore();
        return;
    }
    avisado_ = true; // a key that opens the editor reaches it already announced
    QTableView::keyPressEvent(ev);
    avisado_ = false;
}

// A key typed in the editor: the window's KeyDown and KeyPress first, then
// what the key (as they left it) does to the edit. true = handled here.
bool Grilla::teclaEditor(QWidget* editor, QKeyEvent* ev)
{
    if (editor != editor_ || reenviando_ || TeclaDePagina(ev)) return false;
    if (const int rechazada = std::exchange(altRechazada_, 0);
        rechazada != 0 && ev->key() == rechazada && (ev->modifiers() & Qt::AltModifier))
        return true;
    if (avisado_) {
        avisado_ = false;
        return false;
    }
    QPointer<QWidget> e(editor);
    int k = ev->key();
    emit KeyDown(k, ev->modifiers());
    int c = Teclado::Caracter(ev);
    const int original = c;
    // A key swallowed as it goes down still types its character: KeyPress
    // hears it (the annual grid's Enter flag is cleared so), nothing else does.
    if (k == 0 && ev->key() != Qt::Key_Escape) {
        if (c != 0) emit KeyPress(c);
        return true;
    }
    if (c != 0) emit KeyPress(c);
    if (ev->key() == Qt::Key_Escape) {
        // Escape gives the cell back as it goes down, as the classic grid:
        // the window's handlers hear it, but what they do with it (a key
        // filter that swallows every character but digits, or turns it into
        // a separator) never makes it type or commit. No update event runs.
        if (e && e == editorActual()) cancelarEdicion(e);
        return true;
    }
    // A key the KeyDown handler turned into another (Enter into Down) acts
    // as that key whatever KeyPress did with its character.
    if (c == 0 && original != 0 && k == ev->key()) return true;
    if (k == ev->key() && c != original) {
        // Another character than the one typed goes to the editor.
        if (c == 13)
            k = Qt::Key_Return;
        else if (c == 8)
            k = Qt::Key_Backspace;
        else {
            QKeyEvent nuevo(QEvent::KeyPress, k, ev->modifiers(), QString(QChar(char16_t(c))));
            if (e && e == editorActual()) {
                reenviando_ = true;
                QCoreApplication::sendEvent(e, &nuevo);
                reenviando_ = false;
            }
            return true;
        }
    }
    // A handler may have ended the edit (a refresh commits it): the key then
    // acts on the grid alone.
    const bool abierto = e && e == editorActual();
    const Qt::KeyboardModifiers mods = ev->modifiers();
    switch (k) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool atras = k == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        // As the classic grid: the next cell becomes current, not in editing
        // (the first key typed there replaces what it shows).
        if (abierto) {
            if (!confirmar(e)) return true;
            cerrarEditor(e, QAbstractItemDelegate::NoHint);
        }
        // The user's own Tab past the last cell goes on to the next control; a
        // key the window turned into Tab (Enter in the annual months) moves
        // between cells only.
        if (k == ev->key() && tabSaleDeLaGrilla(atras)) {
            salirConTab(atras);
            return true;
        }
        const QModelIndex i = moveCursor(atras ? MovePrevious : MoveNext, Qt::NoModifier);
        if (i.isValid()) setCurrentIndex(i);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (abierto && confirmar(e)) cerrarEditor(e, QAbstractItemDelegate::SubmitModelCache);
        return true;
    default:
        break;
    }
    QKeyEvent movida(QEvent::KeyPress, k, mods);
    if (mueveLaCelda(&movida)) {
        // Up in the first row, Down in the last: the cell is not left, so
        // the edit goes on untouched, neither committed nor checked.
        if (!llevaAOtraCelda(&movida)) return true;
        if (abierto && !confirmar(e)) return true;
        reenviando_ = true;
        QTableView::keyPressEvent(&movida);
        reenviando_ = false;
        return true;
    }
    if (k != ev->key()) {
        // Another key than the one pressed.
        if (abierto) {
            reenviando_ = true;
            QCoreApplication::sendEvent(e, &movida);
            reenviando_ = false;
        }
        return true;
    }
    return !abierto;
}

// The editor loses the focus. To a message box or another window it waits
// under it, untouched (closing the box gives it the focus back); to the grid
// itself, the click that follows decides; to another control of the window
// the edit ends as leaving the cell does.
bool Grilla::focoEditor(QWidget* editor, QFocusEvent* ev)
{
    if (editor != editor_ || confirmando_ || confirmado_ == editor) return false;
    if (ev->reason() == Qt::ActiveWindowFocusReason || ev->reason() == Qt::PopupFocusReason) return false;
    QWidget* f = QApplication::focusWidget();
    QWidget* modal = QApplication::activeModalWidget();
    if (!f || f->window() != editor->window() || (modal && modal != editor->window())) return false;
    if (f == this || isAncestorOf(f)) return false;
    // The window's exit, or a control that causes no validation (a
    // "Cancelar"), is reached whatever the cell holds: the edit stays open,
    // unchecked, and the window's check of the grid ends it should the
    // window stay.
    if (!CausaValidacion(f)) return false;
    QPointer<QWidget> e(editor);
    const bool clic = ev->reason() == Qt::MouseFocusReason;
    QPointer<QWidget> destino(f);
    if (!confirmar(editor)) {
        // The cell stays in editing; the click that took the focus away (on
        // a button, a list's row, an option...) is the refused move and does
        // nothing, wherever in the window its press lands.
        if (clic && destino) GestoClic::TragarClicRechazado(destino);
        if (e) QTimer::singleShot(0, e, [e] { e->setFocus(); });
        return false;
    }
    cerrarEditor(e, QAbstractItemDelegate::NoHint);
    return false;
}

bool Grilla::eventFilter(QObject* obj, QEvent* ev) { return QTableView::eventFilter(obj, ev); }
