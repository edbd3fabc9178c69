// The list of stored records: only the user's own acts on it choose an item
// (and so load a record); filling it, selecting by code, the focus coming in
// and Enter (which moves on) choose nothing.
#include "platform/ListaDatos.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

class Lista : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* capa = new QVBoxLayout(&ventana);
        caja = new QLineEdit(&ventana);
        lista = new ListaDatos(&ventana);
        capa->addWidget(caja);
        capa->addWidget(lista);
        QObject::connect(lista, &ListaDatos::Elegido, [this](int fila) { elegidas.push_back(fila); });
        llenar();
        ventana.resize(300, 300);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        Tecleo::Eventos();
    }
    void llenar()
    {
        lista->clear();
        for (const char* t : {"Período 2003 Original", "Período 2002 Original", "Período 2001 Original"})
            lista->addItem(QString::fromUtf8(t));
        lista->setCurrentRow(-1);
    }
    void tecla(Qt::Key k) { QTest::keyClick(ventana.windowHandle(), k); }
    QPoint centro(int fila) { return lista->visualItemRect(lista->item(fila)).center(); }
    std::vector<int> tomar() { return std::exchange(elegidas, {}); }

    QWidget ventana;
    QLineEdit* caja = nullptr;
    ListaDatos* lista = nullptr;
    std::vector<int> elegidas;
};

TEST_F(Lista, TheFocusAndTheProgramChooseNothing)
{
    // Refilled and selected by code, then reached by Tab and left by Tab.
    lista->setCurrentRow(1);
    llenar();
    caja->setFocus();
    tecla(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), lista);
    EXPECT_EQ(lista->currentRow(), -1) << "the focus made an item current";
    tecla(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), caja);
    EXPECT_EQ(tomar(), std::vector<int>{});
    // A click beside the items, a right click and a drag choose nothing new.
    lista->setFocus();
    Tecleo::Clic(lista->viewport(), QPoint(5, lista->viewport()->height() - 5));
    QTest::mouseClick(ventana.windowHandle(), Qt::RightButton, {}, lista->viewport()->mapTo(&ventana, centro(2)));
    EXPECT_EQ(lista->currentRow(), -1);
    const QPoint desde = lista->viewport()->mapTo(&ventana, centro(0));
    const QPoint hasta = lista->viewport()->mapTo(&ventana, centro(2));
    QTest::mousePress(ventana.windowHandle(), Qt::LeftButton, {}, desde);
    QTest::mouseMove(ventana.windowHandle(), hasta);
    QTest::mouseRelease(ventana.windowHandle(), Qt::LeftButton, {}, hasta);
    EXPECT_EQ(tomar(), std::vector<int>{0}) << "only the press chooses; dragging runs through nothing";
    EXPECT_EQ(lista->currentRow(), 0);
}

TEST_F(Lista, KeysAndClicksOnTheListChoose)
{
    caja->setFocus();
    tecla(Qt::Key_Tab);
    // The first arrow key chooses the first item, the next ones move on.
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Down);
    tecla(Qt::Key_Up);
    EXPECT_EQ(tomar(), (std::vector<int>{0, 1, 0}));
    // At the top, Up moves nothing and chooses nothing.
    tecla(Qt::Key_Up);
    EXPECT_EQ(tomar(), std::vector<int>{});
    // Enter (either key) chooses nothing: it moves on as Tab does.
    for (const auto& [k, m] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        lista->setFocus();
        QTest::keyClick(ventana.windowHandle(), k, m);
        EXPECT_EQ(QApplication::focusWidget(), caja);
        EXPECT_EQ(lista->currentRow(), 0);
    }
    EXPECT_EQ(tomar(), std::vector<int>{});
    // A click chooses its item, the one already current too (once per click).
    Tecleo::Clic(lista->viewport(), centro(2));
    Tecleo::Clic(lista->viewport(), centro(2));
    EXPECT_EQ(tomar(), (std::vector<int>{2, 2}));
    EXPECT_EQ(lista->currentRow(), 2);
}

} // namespace
