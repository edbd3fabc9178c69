#pragma once
// A list of stored records (periods, returns, plans, payments): choosing an
// item loads its record over what the window shows, so only the user chooses.
//
// Elegido is raised for the user's choice alone: a click on an item (the one
// already current included) and an arrow, page or letter key that moves the
// list to an item. Enter chooses nothing: it moves to the next field, as Tab
// does (a record loaded on Enter replaced what the user had just typed
// elsewhere in the window). Nothing the program does raises it:
// filling, emptying or selecting by code (the window then loads the record
// itself, where its rules say so). Getting the focus makes no item current
// either (Qt would make the first one current): after a refill the list stays
// without a chosen item until the user chooses one, and the first arrow key
// chooses the first item.
#include <QListWidget>
#include <functional>

class ListaDatos : public QListWidget {
    Q_OBJECT
public:
    explicit ListaDatos(QWidget* padre = nullptr);

signals:
    void Elegido(int fila);

protected:
    void focusInEvent(QFocusEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void mousePressEvent(QMouseEvent* ev) override;
    void mouseMoveEvent(QMouseEvent* ev) override;

private:
    bool porUsuario(const std::function<void()>& manejo);
    int enUsuario_ = 0; // inside a key or mouse event of the user's on the list
    int elegida_ = -1; // the row that event made current
};
