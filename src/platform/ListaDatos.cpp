#include "platform/ListaDatos.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

ListaDatos::ListaDatos(QWidget* padre) : QListWidget(padre)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (enUsuario_ > 0) elegida_ = fila;
    });
}

void ListaDatos::focusInEvent(QFocusEvent* ev)
{
    const bool sinActual = currentRow() < 0;
    {
        // Qt makes the first item current when a list without one gets the
        // focus by the keyboard: no one chose it, so no one is told, and it is undone.
        const QSignalBlocker callar(this);
        QListWidget::focusInEvent(ev);
        if (sinActual && currentRow() >= 0) setCurrentRow(-1);
    }
}

void ListaDatos::keyPressEvent(QKeyEvent* ev)
{
    if ((ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) &&
        (ev->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter is no choice: it moves on as Tab does, through the window's
        // check of the control left, and what the user typed stays on screen.
        ev->accept();
        focusNextPrevChild(true);
        return;
    }
    if (porUsuario([&] { QListWidget::keyPressEvent(ev); })) emit Elegido(currentRow());
}

// Runs the list's own handling of a user's event and tells whether it moved
// the list to another item. The choice is told after the list is done with
// the event: loading a record may fill the list again.
bool ListaDatos::porUsuario(const std::function<void()>& manejo)
{
    ++enUsuario_;
    elegida_ = -1;
    manejo();
    --enUsuario_;
    return elegida_ >= 0 && elegida_ == currentRow();
}

void ListaDatos::mousePressEvent(QMouseEvent* ev)
{
    QListWidgetItem* item = itemAt(ev->position().toPoint());
    if (ev->button() != Qt::LeftButton || !item) {
        // Only a left click on an item chooses; elsewhere the list just takes the focus.
        ev->accept();
        return;
    }
    // A click on the item already current chooses it again.
    porUsuario([&] { QListWidget::mousePressEvent(ev); });
    if (currentItem() == item) emit Elegido(currentRow());
}

void ListaDatos::mouseMoveEvent(QMouseEvent* ev)
{
    // Dragging with the button down does not run through the records.
    if (ev->buttons() != Qt::NoButton) {
        ev->accept();
        return;
    }
    QListWidget::mouseMoveEvent(ev);
}
