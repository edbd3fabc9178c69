// A window never opens beyond the screen's free area: larger ones are cut down
// to it and ones placed across its edge are moved inside.
#include "platform/Ventana.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

TEST(VentanaPantalla, AWindowLargerThanTheScreenOpensInsideIt)
{
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    struct Caso {
        const char* nombre;
        QRect pedido;
    };
    const Caso casos[] = {
        {"larger", QRect(area.left() - 40, area.top() - 30, area.width() + 500, area.height() + 400)},
        {"across the right edge", QRect(area.right() - 50, area.top() + 20, 300, 200)},
        {"below the bottom", QRect(area.left() + 10, area.bottom() + 100, 300, 200)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventana v;
        auto* b = new QPushButton(QStringLiteral("&Aceptar"), &v);
        v.resize(c.pedido.size());
        b->move(v.width() - 100, v.height() - 40); // the button at the far corner
        v.move(c.pedido.topLeft());
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
        EXPECT_TRUE(area.contains(v.frameGeometry())) << v.frameGeometry().x() << "," << v.frameGeometry().y() << " "
                                                      << v.frameGeometry().width() << "x" << v.frameGeometry().height();
        if (c.pedido.width() <= area.width()) {
            EXPECT_EQ(v.size(), c.pedido.size()); // only moved
        }
    }
}
