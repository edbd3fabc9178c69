#include "support/CajaReal.h"

#include "platform/Dialogos.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QPointer>
#include <QTimer>

void CajasReales(Dlg::Guion& guion)
{
    guion.alPreguntar = [](const Dlg::Pregunta& p) {
        if (p.tipo != QLatin1String("MsgBox")) return;
        QMessageBox caja(QMessageBox::NoIcon, p.titulo, p.texto, QMessageBox::Ok, QApplication::activeWindow());
        caja.setObjectName(QStringLiteral("CajaReal"));
        QTimer::singleShot(30, &caja, [&caja] {
            QWidget* foco = QApplication::focusWidget();
            QTest::keyClick(foco && foco->window() == &caja ? foco : static_cast<QWidget*>(&caja), Qt::Key_Return);
            if (caja.isVisible()) caja.accept();
        });
        QWidget* antes = QApplication::activeWindow();
        caja.exec();
        // The desktop gives the activation back to the window under the box
        // (the offscreen platform does not on its own), and it does so a
        // moment later: what the handler that showed the box does next runs
        // while that window is not yet active again.
        if (antes && antes->isVisible()) {
            QPointer<QWidget> w(antes);
            QTimer::singleShot(0, [w] {
                if (w && w->isVisible() && !QApplication::activeWindow()) QApplication::setActiveWindow(w);
            });
        }
    };
}
