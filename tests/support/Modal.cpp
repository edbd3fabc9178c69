/*
 * Polls every 5 ms for the active modal widget with object name `nombre`. The heap timer deletes
 * itself after passing that widget to `accion`, or silently once `msMax` ms have passed.
 */
#include "support/Modal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

void AlAbrirseModal(const QString& nombre, std::function<void(QWidget*)> accion, int msMax)
{
    auto* t = new QTimer;
    auto reloj = std::make_shared<QElapsedTimer>();
    reloj->start();
    t->setInterval(5);
    QObject::connect(t, &QTimer::timeout, [t, nombre, accion, reloj, msMax] {
        QWidget* w = QApplication::activeModalWidget();
        if (w && w->objectName() == nombre && w->isVisible()) {
            // The timer is stopped before the action runs, because the action may start another
            // event loop in which this timer would fire again.
            t->stop();
            t->deleteLater();
            accion(w);
        } else if (reloj->elapsed() > msMax) {
            t->stop();
            t->deleteLater();
        }
    });
    t->start();
}
