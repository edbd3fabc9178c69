#include "Tecleo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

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

} // namespace Tecleo
