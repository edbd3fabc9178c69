// The status strip of the base window: filled and in front of the other
// controls at the place the window gives it, widened for a long notice, and a
// failure grown around that place off the window's buttons.
#include "platform/Ventana.h"
#include "support/FallaProvocada.h"
#include "support/FranjaEnVentana.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A window full of readable things: a grid of amounts over its upper part,
// a name in big letters across the middle, buttons at the foot and one more
// in the middle of the right side.
class Llena : public Ventana {
public:
    Llena()
    {
        resize(640, 420);
        grilla = new QTableWidget(12, 4, this);
        grilla->setGeometry(10, 10, 620, 250);
        for (int f = 0; f < 12; ++f)
            for (int c = 0; c < 4; ++c) grilla->setItem(f, c, new QTableWidgetItem(QStringLiteral("10.000,00")));
        auto* nombre = new QLabel(QStringLiteral("PLANES SA PLANES SA PLANES SA"), this);
        QFont f = nombre->font();
        f.setPointSize(22);
        nombre->setFont(f);
        nombre->setGeometry(10, 190, 620, 60);
        int x = 10;
        for (const char* t : {"&Salir", "&Borrar", "&Guardar", "&Ayuda"}) {
            auto* b = new QPushButton(QString::fromLatin1(t), this);
            b->setObjectName(QString::fromLatin1(t).remove(QLatin1Char('&')));
            b->setGeometry(x, 380, 110, 30);
            x += 120;
        }
        lateral = new QPushButton(QStringLiteral("&Nuevo"), this);
        lateral->setObjectName(QStringLiteral("Nuevo"));
        lateral->setGeometry(540, 270, 90, 30);
    }
    QTableWidget* grilla = nullptr;
    QPushButton* lateral = nullptr;
};

TEST(FranjaDeEstado, NoticeFilledInFrontAtTheWindowsPlace)
{
    Llena v;
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    const QString corto = QStringLiteral("Registro borrado...");
    const QString largo = QStringLiteral("Ud. necesita registrar el Plan de Pagos antes de imprimir la cuota del plan "
                                         "elegido en la lista...");
    const struct {
        const char* lugar;
        std::function<void()> fijar;
        QPoint centro;
    } casos[] = {
        {"centro de la ventana", [&] { v.CentrarFranjaEn(nullptr); }, v.rect().center()},
        {"centro de la grilla", [&] { v.CentrarFranjaEn(v.grilla); }, v.grilla->geometry().center()},
        {"rectángulo fijo", [&] { v.FijarLugarFranja(QRect(119, 91, 237, 61)); }, QRect(119, 91, 237, 61).center()},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lugar);
        c.fijar();
        for (const QString& texto : {corto, largo}) {
            v.MostrarMensaje(texto, 0);
            QWidget* m = v.Mensaje();
            auto* l = qobject_cast<QLabel*>(m);
            ASSERT_TRUE(l);
            // Centred on its place, moved in only as far as the window's edge asks.
            QRect esperado(QPoint(0, 0), m->size());
            esperado.moveCenter(c.centro);
            esperado.moveLeft(std::clamp(esperado.left(), 0, v.width() - esperado.width()));
            esperado.moveTop(std::clamp(esperado.top(), 0, v.height() - esperado.height()));
            EXPECT_EQ(m->geometry(), esperado);
            // The whole notice shows on one line.
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(texto));
            EXPECT_TRUE(FranjaEnteraAlFrente(v));
        }
        // A short notice after a long one: the strip's own size again.
        v.MostrarMensaje(corto, 0);
        if (QString::fromLatin1(c.lugar) == QLatin1String("rectángulo fijo")) {
            EXPECT_EQ(v.Mensaje()->geometry(), QRect(119, 91, 237, 61));
        }
        v.OcultarMensaje();
    }
}

// A control raised after the strip was made, or shown in front later (an
// entry panel over a grid), stays behind the next notice.
TEST(FranjaDeEstado, InFrontOfAPanelRaisedLater)
{
    Llena v;
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    v.Mensaje();
    auto* panel = new QLabel(QStringLiteral("PANEL PANEL PANEL PANEL PANEL PANEL"), &v);
    panel->setAutoFillBackground(true);
    panel->setGeometry(v.rect());
    panel->show();
    panel->raise();
    v.MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    EXPECT_TRUE(FranjaEnteraAlFrente(v));
    // The comparison sees what shows through a strip left unfilled, and a
    // control put in front of it.
    v.Mensaje()->setAutoFillBackground(false);
    EXPECT_FALSE(FranjaEnteraAlFrente(v));
    v.Mensaje()->setAutoFillBackground(true);
    panel->raise();
    EXPECT_FALSE(FranjaEnteraAlFrente(v));
}

// A failure shows whole, filled and in front, around the notice's place and
// off every button, in the window's centre and with the strip placed near
// the foot of the window (where growing up or down would meet the buttons).
TEST(FranjaDeEstado, AFailureGrowsOffTheButtons)
{
    Llena v;
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    const QString falla = QStringLiteral("Error\r\nOperación cancelada por el sistema...\r\nEl archivo de datos está "
                                         "bloqueado: otro programa lo está usando");
    for (const QRect& lugar : {QRect(), QRect(200, 330, 240, 30), QRect(470, 260, 160, 40)}) {
        SCOPED_TRACE(lugar.y());
        if (lugar.isValid())
            v.FijarLugarFranja(lugar);
        else
            v.CentrarFranjaEn(nullptr);
        v.MostrarMensaje(QStringLiteral("Borrando..."), 0);
        const QRect aviso = v.Mensaje()->geometry();
        v.MostrarFalla(falla);
        EXPECT_TRUE(FallaALaVista(v, falla));
        EXPECT_TRUE(FranjaEnteraAlFrente(v));
        EXPECT_EQ(BotonesTapados(v), QString());
        // It grew from the notice's place.
        EXPECT_GE(v.Mensaje()->height(), aviso.height());
        EXPECT_TRUE(v.Mensaje()->geometry().intersects(aviso) || v.Mensaje()->geometry().center().x() ==
                                                                    aviso.center().x());
        QTest::keyClick(v.grilla, Qt::Key_Shift);
        EXPECT_FALSE(v.FallaVisible());
        EXPECT_FALSE(v.Mensaje()->isVisible());
        v.MostrarMensaje(QStringLiteral("Borrando..."), 0);
        EXPECT_EQ(v.Mensaje()->geometry(), aviso);
        v.OcultarMensaje();
    }
}

} // namespace
