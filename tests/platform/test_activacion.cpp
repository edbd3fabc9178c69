// The shared activation rule: first showing, and back from another window of
// the program; not back from a message box.
#include "platform/Activacion.h"
#include "platform/Ventana.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
void eventos()
{
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}
} // namespace

TEST(Activacion, FirstShowingAndTheCloseOfAModalChildCountAMessageBoxDoesNot)
{
    Ventana v;
    int activaciones = 0;
    v.AlActivar([&] { ++activaciones; });
    v.show();
    eventos();
    EXPECT_EQ(activaciones, 1);

    Ventana hija;
    QTimer::singleShot(50, &hija, [&] { hija.accept(); });
    hija.MostrarModal(&v);
    eventos();
    EXPECT_EQ(activaciones, 2);

    QMessageBox caja(QMessageBox::Information, QStringLiteral("t"), QStringLiteral("texto"), QMessageBox::Ok, &v);
    QTimer::singleShot(50, &caja, [&] { caja.accept(); });
    caja.exec();
    eventos();
    EXPECT_EQ(activaciones, 2);

    EXPECT_FALSE(Activacion::EsVentanaDelPrograma(static_cast<const QWidget*>(&caja)));
    EXPECT_TRUE(Activacion::EsVentanaDelPrograma(static_cast<const QWidget*>(&hija)));
}
