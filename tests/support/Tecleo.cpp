/*
 * Test helpers that drive Qt widgets through QTest events and wait for the program to settle.
 * Eventos, Quietud and ClicDeTecla give three levels of waiting: a few event passes, an event loop
 * with nothing left to deliver, and no button left pressed. The input helpers call them after
 * sending their events.
 */
#include "Tecleo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace Tecleo {

void Eventos()
{
    // Three passes also run events that the handlers of earlier ones posted.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

bool Quietud(int msMax, std::source_location donde)
{
    // A marker event is posted behind whatever is queued; the program is
    // quiet once a marker comes back with nothing else delivered meanwhile.
    class Cuenta : public QObject {
    public:
        int eventos = 0;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            // Timer events are not counted, nor are events sent to the filter itself, which
            // include the marker's own queued call.
            if (o != this && e->type() != QEvent::Timer && e->type() != QEvent::ZeroTimerEvent) ++eventos;
            return false;
        }
    } cuenta;
    qApp->installEventFilter(&cuenta);
    const QDeadlineTimer plazo(msMax);
    bool quieta = false;
    while (!quieta && !plazo.hasExpired()) {
        // Each round posts a new marker. A round counts as quiet only if the marker came back and
        // nothing else was delivered before it.
        cuenta.eventos = 0;
        auto llego = std::make_shared<bool>(false);
        QMetaObject::invokeMethod(&cuenta, [llego] { *llego = true; }, Qt::QueuedConnection);
        // The wait gets whatever remains of the deadline, at least 1 ms.
        const bool vuelta = QTest::qWaitFor([&] { return *llego; }, int(std::max<qint64>(1, plazo.remainingTime())));
        quieta = vuelta && cuenta.eventos == 0;
    }
    qApp->removeEventFilter(&cuenta);
    if (!quieta)
        ADD_FAILURE_AT(donde.file_name(), int(donde.line()))
            << "the program kept handling events for " << msMax << " ms";
    return quieta;
}

bool ClicDeTecla(int msMax, std::source_location donde)
{
    const bool suelto = QTest::qWaitFor(
        [] {
            // While any button reports isDown, its click has not yet finished.
            for (QWidget* w : QApplication::allWidgets())
                if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown()) return false;
            return true;
        },
        msMax);
    if (!suelto) ADD_FAILURE_AT(donde.file_name(), int(donde.line())) << "a button still held down after " << msMax << " ms";
    return suelto;
}

void Teclear(QLineEdit* caja, const QString& texto)
{
    QApplication::setActiveWindow(caja->window());
    caja->setFocus(Qt::OtherFocusReason);
    Eventos();
    // Selecting all first makes the typed text replace the box's contents.
    caja->selectAll();
    QTest::keyClicks(caja, texto);
    // Tab moves focus out, so whatever the box does when it loses focus runs now.
    QTest::keyClick(caja, Qt::Key_Tab);
    Eventos();
}

void Clic(QWidget* control, QPoint donde)
{
    if (donde == QPoint(-1, -1)) donde = control->rect().center();
    QWidget* ventana = control->window();
    // The click goes to the top-level QWindow at the mapped point, so Qt routes it as it routes
    // real input.
    QTest::mouseClick(ventana->windowHandle(), Qt::LeftButton, {}, control->mapTo(ventana, donde));
    Eventos();
}

void Atajo(Qt::Key letra)
{
    QTest::keyClick(QApplication::focusWidget(), letra, Qt::AltModifier);
    // An Alt shortcut may press a button. The helper waits for its release and then for the
    // program to go quiet.
    ClicDeTecla();
    Quietud();
}

void Elegir(QListWidget* lista, int fila)
{
    QListWidgetItem* item = lista->item(fila);
    if (!item) return;
    // The item is scrolled into view first, so its visual rect lies inside the viewport being
    // clicked.
    lista->scrollToItem(item);
    Clic(lista->viewport(), lista->visualItemRect(item).center());
}

} // namespace Tecleo
