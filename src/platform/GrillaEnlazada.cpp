#include "platform/GrillaEnlazada.h"

#include "platform/AccesoDatos.h"
#include "platform/Grilla.h"
#include "platform/AnchoTextos.h"
#include "platform/GrillaPie.h"
#include "platform/VB.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>

class GrillaEnlazadaModelo : public QAbstractTableModel {
public:
    explicit GrillaEnlazadaModelo(GrillaEnlazada* g) : QAbstractTableModel(g), g_(g) {}
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : g_->filas_.Filas(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : int(g_->campos_.size()); }
    QVariant data(const QModelIndex& i, int rol) const override
    {
        if (!i.isValid()) return {};
        if (rol == Qt::DisplayRole) return g_->TextoCelda(i.row(), i.column());
        if (rol == Qt::TextAlignmentRole) return QVariant::fromValue(g_->Columna(i.column()).Alignment);
        if (rol == Qt::BackgroundRole && g_->Columna(i.column()).BackColor.isValid())
            return g_->Columna(i.column()).BackColor;
        return {};
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (o == Qt::Horizontal && rol == Qt::DisplayRole) {
            const QString c = g_->Columna(s).Caption;
            return c.isEmpty() && size_t(s) < g_->campos_.size() ? g_->campos_[size_t(s)] : c;
        }
        return QAbstractTableModel::headerData(s, o, rol);
    }
    void reiniciar()
    {
        beginResetModel();
        endResetModel();
    }

private:
    GrillaEnlazada* g_;
};

GrillaEnlazada::GrillaEnlazada(QWidget* padre) : QTableView(padre)
{
    pie_ = new GrillaPie(
        this, [this] { return Columnas(); }, [this](int c) -> const ColumnaGrilla& { return Columna(c); });
    modelo_ = new GrillaEnlazadaModelo(this);
    setModel(modelo_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    ColumnasPorContenido(
        this, [this] { return Columnas(); }, [this](int c) -> const ColumnaGrilla& { return Columna(c); });
}

GrillaEnlazada::~GrillaEnlazada() = default;

void GrillaEnlazada::SetDataSource(Recordset* rs)
{
    rs_ = rs;
    rsVivo_ = rs ? rs->Seguir() : std::weak_ptr<const void>();
    ReBind();
}

void GrillaEnlazada::ReBind()
{
    cargando_ = true;
    campos_.clear();
    filas_ = FilasRecordset();
    int posicion = -1;
    if (Recordset* rs = DataSource(); rs && rs->State() == Recordset::adStateOpen) {
        for (int c = 0; c < rs->CantidadCampos(); ++c) campos_.push_back(rs->NombreCampo(c));
        posicion = rs->AbsolutePosition();
        // The rows as they stand now, shown until the next bind; only the
        // cells on screen are ever read.
        filas_ = rs->Instantanea();
        if (rs->RecordCount() > 0) rs->Move(posicion >= 0 ? posicion : 0);
    }
    if (columnas_.size() < campos_.size()) columnas_.resize(campos_.size());
    modelo_->reiniciar();
    AplicarColumnas();
    if (filas_.Filas() > 0 && !campos_.empty()) setCurrentIndex(modelo_->index(qMax(0, posicion), 0));
    cargando_ = false;
}

int GrillaEnlazada::Bookmark() const
{
    QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void GrillaEnlazada::SetBookmark(int fila) { setCurrentIndex(modelo_->index(fila, qMax(0, Col()))); }

int GrillaEnlazada::Col() const
{
    QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : -1;
}

QString GrillaEnlazada::TextoCelda(int fila, int col) const
{
    if (fila < 0 || fila >= filas_.Filas() || col < 0 || size_t(col) >= campos_.size()) return {};
    const QVariant v = filas_.Campo(fila, col);
    // Only the columns the window gives a number format are formatted: a text
    // is shown as stored ("0004321" stays so), numbers and dates read from the
    // database are written in the regional profile.
    QString texto = v.isNull() ? QString() : v.typeId() == QMetaType::QString ? v.toString() : VB::Format(v);
    const ColumnaGrilla* k = size_t(col) < columnas_.size() ? &columnas_[size_t(col)] : nullptr;
    if (!k || k->NumberFormat.isEmpty()) return texto;
    if (k->NumberFormat.compare(QLatin1String("FormatText Event"), Qt::CaseInsensitive) == 0) {
        emit const_cast<GrillaEnlazada*>(this)->FormatText(col, texto, fila);
        return texto;
    }
    return texto.isEmpty() ? texto : VB::Format(v, k->NumberFormat);
}

ColumnaGrilla& GrillaEnlazada::Columna(int col)
{
    if (col < 0) col = 0;
    if (size_t(col) >= columnas_.size()) columnas_.resize(size_t(col) + 1);
    return columnas_[size_t(col)];
}

int GrillaEnlazada::Columnas() const { return int(campos_.size()); }

void GrillaEnlazada::AplicarColumnas()
{
    for (int c = 0; c < Columnas(); ++c) {
        const ColumnaGrilla& k = Columna(c);
        setColumnHidden(c, !k.Visible);
    }
    AnchosDeColumnas(this);
    if (Columnas() > 0) emit modelo_->headerDataChanged(Qt::Horizontal, 0, Columnas() - 1);
    pie_->update();
}

void GrillaEnlazada::currentChanged(const QModelIndex& actual, const QModelIndex& anterior)
{
    QTableView::currentChanged(actual, anterior);
    if (actual.row() == anterior.row() && anterior.isValid()) return;
    Recordset* rs = DataSource();
    if (rs && actual.isValid() && rs->State() == Recordset::adStateOpen && actual.row() < rs->RecordCount())
        rs->Move(actual.row());
    if (!cargando_ || actual.isValid()) emit RowChanged();
}

void GrillaEnlazada::mousePressEvent(QMouseEvent* ev)
{
    QTableView::mousePressEvent(ev);
    // A press makes the row under the pointer current, then highlights the
    // row under the pointer. Its RowChanged may refuse that row (one another
    // program deleted, read again) and keep another current, or none, the
    // list read again meanwhile: the row now under the pointer is then not
    // the current one. The highlight is the current row, always.
    QItemSelectionModel* s = selectionModel();
    if (!s) return;
    const QModelIndex actual = currentIndex();
    const QModelIndexList elegidas = s->selectedRows();
    if (actual.isValid()) {
        if (elegidas.size() != 1 || elegidas.first().row() != actual.row())
            s->select(actual, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else if (s->hasSelection()) {
        s->clearSelection();
    }
}

void GrillaEnlazada::mouseReleaseEvent(QMouseEvent* ev)
{
    QTableView::mouseReleaseEvent(ev);
    emit Click();
}

void GrillaEnlazada::mouseDoubleClickEvent(QMouseEvent* ev)
{
    QTableView::mouseDoubleClickEvent(ev);
    emit DoubleClick();
}

void GrillaEnlazada::keyPressEvent(QKeyEvent* ev)
{
    if (TeclaDePagina(ev)) {
        ev->ignore();
        return;
    }
    int k = ev->key();
    emit KeyDown(k, ev->modifiers());
    if (k == 0) return;
    if (k != ev->key()) {
        QKeyEvent nuevo(QEvent::KeyPress, k, ev->modifiers());
        QTableView::keyPressEvent(&nuevo);
        return;
    }
    // Nothing is typed here: Tab goes on to the window's next control at
    // once, as from a list (the arrows choose the row).
    if (TeclaTab(ev)) {
        ev->ignore();
        return;
    }
    QTableView::keyPressEvent(ev);
}

void GrillaEnlazada::SetColumnFooters(bool mostrar)
{
    pies_ = mostrar;
    pie_->setVisible(mostrar);
    updateGeometries();
}

void GrillaEnlazada::SetFooterText(int col, const QString& texto)
{
    Columna(col).FooterText = texto;
    pie_->update();
    AnchosDeColumnas(this); // a total wider than its column widens it
}

QString GrillaEnlazada::FooterText(int col) const
{
    return col >= 0 && size_t(col) < columnas_.size() ? columnas_[size_t(col)].FooterText : QString();
}

void GrillaEnlazada::updateGeometries()
{
    // Setting the footer's margin resizes the viewport, which asks again
    // (and the table view, unblocked, takes the margin off first): a grid at
    // the edge of needing a scroll bar would ask forever.
    if (geometrias_ >= 4) return;
    ++geometrias_;
    const int alto = pies_ ? pie_->Alto() : 0;
    QTableView::updateGeometries();
    // The view's own margins make room for the headers; the footer row adds the bottom one.
    const QMargins m = viewportMargins();
    if (m.bottom() != alto) setViewportMargins(m.left(), m.top(), m.right(), alto);
    if (pies_) pie_->Ubicar();
    --geometrias_;
}
