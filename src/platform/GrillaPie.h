#pragma once
// The footer row of a grid (Grilla, GrillaEnlazada): under the cells, one
// cell per visible column as wide as the column, showing its FooterText with
// the column's alignment. The grid keeps room for it in its viewport margins
// and places it after every geometry change.
#include "platform/Grilla.h"

#include <QWidget>
#include <functional>

class QTableView;

class GrillaPie : public QWidget {
public:
    GrillaPie(QTableView* vista, std::function<int()> columnas, std::function<const ColumnaGrilla&(int)> columna);

    // The row's height (the view's font).
    int Alto() const;
    // Puts the row right under the view's viewport, inside its frame.
    void Ubicar();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QTableView* vista_;
    std::function<int()> columnas_;
    std::function<const ColumnaGrilla&(int)> columna_;
};
