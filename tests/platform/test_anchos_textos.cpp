// Boxes given their longest text show it whole: they ask its room of their
// window, keep it when the window has to shrink to fit the screen (the other
// boxes give way first, on every page), and take a smaller font, down to four
// fifths, where the room is not there.
#include "platform/AnchoTextos.h"
#include "platform/Ventana.h"
#include "support/Captura.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QStringList kNaturalezas = {"1 - SOCIEDAD ANONIMA", "2 - SOCIEDAD DE RESPONSABILIDAD LIMITADA",
                                  "12 - UNION TRANSITORIA DE EMPRESAS"};

QComboBox* Combo(QWidget* padre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QStringLiteral("Naturaleza"));
    c->setEditable(true);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(14);
    AnchoParaElMasLargo(c);
    // Filled after it was sized, as a window fills its lists on loading.
    c->addItems(kNaturalezas);
    return c;
}

} // namespace

// A window whose hidden page asks more width than the screen has: it opens
// inside the screen with every box at least at its minimum (none squeezed
// under it), and the legal form, on the page shown, whole.
TEST(AnchosTextos, TheLongestItemKeepsItsRoomWhenTheWindowShrinksToTheScreen)
{
    const int pantalla = QApplication::primaryScreen()->availableGeometry().width();
    Ventana v;
    auto* raiz = new QVBoxLayout(&v);
    auto* tab = new QTabWidget(&v);
    raiz->addWidget(tab);
    auto* p0 = new QWidget;
    auto* f0 = new QHBoxLayout(p0);
    f0->addWidget(new QLabel(QStringLiteral("Naturaleza Jurídica"), p0));
    QComboBox* combo = Combo(p0);
    f0->addWidget(combo);
    f0->addStretch(1);
    tab->addTab(p0, QStringLiteral("Personas"));
    auto* p1 = new QWidget;
    auto* f1 = new QHBoxLayout(p1);
    QList<QLineEdit*> cajas;
    for (int i = 0; i < 12; ++i) {
        auto* e = new QLineEdit(p1);
        e->setMinimumWidth(pantalla / 8); // 12 of them: half as wide again as the screen
        f1->addWidget(e);
        cajas << e;
    }
    tab->addTab(p1, QStringLiteral("Domicilio"));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_LE(v.frameGeometry().width(), pantalla);
    EXPECT_EQ(combo->font().pointSizeF(), v.font().pointSizeF());
    EXPECT_TRUE(TextosCortados(&v).isEmpty()) << TextosCortados(&v).join(QLatin1Char('\n')).toStdString();
    tab->setCurrentIndex(1);
    QApplication::processEvents();
    for (QLineEdit* e : cajas) EXPECT_GE(e->width(), e->minimumWidth());
}

// Where its window leaves it less room, the box's font shrinks as far as
// needed, never below four fifths of the window's, and comes back with the room.
TEST(AnchosTextos, ABoxWithoutRoomTakesASmallerFont)
{
    QWidget w;
    QComboBox* combo = Combo(&w);
    const QFont base = combo->font();
    const int pide = combo->minimumWidth();
    ASSERT_GT(pide, AnchoParaMostrar(combo, kNaturalezas[0]));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct Caso {
        const char* nombre;
        double ancho; // part of the room it asks
        bool menor, entero;
    };
    const Caso casos[] = {
        {"its room", 1.0, false, true},
        {"a little less", 0.92, true, true},
        {"half", 0.5, true, false},
        {"its room again", 1.0, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        combo->setMinimumWidth(0);
        combo->setFixedWidth(int(pide * c.ancho));
        QApplication::processEvents();
        const double tam = combo->font().pointSizeF();
        EXPECT_EQ(tam < base.pointSizeF(), c.menor) << tam;
        EXPECT_GE(tam, base.pointSizeF() * 0.8 - 0.01);
        EXPECT_EQ(TextosCortados(&w).isEmpty(), c.entero) << TextosCortados(&w).join(QLatin1Char('\n')).toStdString();
    }
}
