#pragma once
// The bound grid: a read-only table over a recordset. Its columns are the
// recordset's fields (captions default to the field names); the grid's
// current row and the recordset's current row move together.
#include "platform/AccesoDatos.h"
#include "platform/Grilla.h"

#include <QTableView>
#include <memory>
#include <vector>

class Recordset;
class GrillaEnlazadaModelo;
class GrillaPie;

class GrillaEnlazada : public QTableView {
    Q_OBJECT
public:
    explicit GrillaEnlazada(QWidget* padre = nullptr);
    ~GrillaEnlazada() override;

    // The recordset shown (not owned; nullptr = none). Reads its rows now.
    // A recordset destroyed before the grid (a window's member) is no longer
    // followed: DataSource() is then nullptr; the rows read stay shown.
    void SetDataSource(Recordset* rs);
    Recordset* DataSource() const { return rsVivo_.expired() ? nullptr : rs_; }
    // Reads the recordset's rows again.
    void ReBind();

    // The current row (0-based, -1 when none); setting it moves the recordset too.
    int Bookmark() const;
    void SetBookmark(int fila);
    int Col() const;

    // Text a cell shows.
    QString TextoCelda(int fila, int col) const;

    ColumnaGrilla& Columna(int col);
    int Columnas() const;
    void AplicarColumnas();

    // Column footers: one row under the cells showing each column's FooterText.
    bool ColumnFooters() const { return pies_; }
    void SetColumnFooters(bool mostrar);
    void SetFooterText(int col, const QString& texto);
    QString FooterText(int col) const;

signals:
    void Click();
    void DoubleClick();
    void RowChanged();
    void KeyDown(int& tecla, Qt::KeyboardModifiers shift);
    void FormatText(int col, QString& valor, int bookmark);

protected:
    void currentChanged(const QModelIndex& actual, const QModelIndex& anterior) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void mouseReleaseEvent(QMouseEvent* ev) override;
    void mouseDoubleClickEvent(QMouseEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void updateGeometries() override;

private:
    friend class GrillaEnlazadaModelo;
    GrillaPie* pie_ = nullptr;
    bool pies_ = false;
    int geometrias_ = 0; // nesting of updateGeometries
    Recordset* rs_ = nullptr; // read through DataSource()
    std::weak_ptr<const void> rsVivo_;
    GrillaEnlazadaModelo* modelo_ = nullptr;
    std::vector<QString> campos_;
    FilasRecordset filas_; // the rows as bound, shared with the recordset
    std::vector<ColumnaGrilla> columnas_;
    bool cargando_ = false;
};
