#include "Tecleo.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace Tecleo {

void Eventos()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void Teclear(QLineEdit* caja, const QString& texto)
{
    QApplication::setActiveWindow(caja->window());
    caja->setFocus(Qt::OtherFocusReason);
    Eventos();
    caja->selectAll();
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Tab);
    Eventos();
}

void Clic(QWidget* control, QPoint donde)
{
    if (donde == QPoint(-1, -1)) donde = control->rect().center();
    QWidget* ventana = control->window();
    QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {}, control->mapTo(ventana, donde));
    Eventos();
}

void Atajo(Qt::Key letra)
{
    QTest::keyClick(QApplication::focusWidget(), letra, Qt::AltModifier);
    QTest::qWait(250);
}

void Elegir(QListWidget* lista, int fila)
{
    QListWidgetItem* item = lista->item(fila);
    if (!item) return;
    lista->scrollToItem(item);
    Clic(lista->viewport(), lista->visualItemRect(item).center());
}

} // namespace Tecleo
