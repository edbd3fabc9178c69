/*
 * Processes pending events and runs RevisarPantalla on the widget. Each visible line edit must be
 * at least as wide as its minimum size hint. A PNG named after `nombre` is written only when
 * ORMELA_CAPTURAS is set.
 */
#include "support/Captura.h"
#include "helper_capturas.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

void GuardarCaptura(QWidget& w, const QString& nombre)
{
    // Pending posted events are handled first, so the widths read below are the ones the layout
    // settles on.
    QApplication::processEvents();
    RevisarPantalla(&w, nombre);
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (!e->isVisible()) continue;
        EXPECT_GE(e->width(), e->minimumSizeHint().width())
            << nombre.toStdString() << " " << e->objectName().toStdString();
    }
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".png")));
}
