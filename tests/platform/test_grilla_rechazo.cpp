// A cell whose check refuses stays current and in editing whichever way the
// user tries to leave it, and the grid may go while a cell is being edited.
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "support/CajaReal.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class GrillaRechazo : public ::testing::Test {
protected:
    void SetUp() override
    {
        arr.ReDim(0, 9, 0, 7);
        arr.SetValue(0, 5, "01/02/2003");
        arr.SetValue(1, 5, "02/02/2003");
        g.SetArray(&arr);
        g.resize(700, 300);
        g.show();
        QApplication::setActiveWindow(&g);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        g.setFocus();
        // The check refuses "99" and empties the cell, as the windows' checks do.
        QObject::connect(&g, &Grilla::CellValidate, [this](bool& cancelar) {
            ++validaciones;
            if (g.Text() == "99") {
                g.SetText("");
                cancelar = true;
            }
        });
    }
    QLineEdit* escribirEn(int fila, int col, const QString& texto)
    {
        g.SetBookmark(fila);
        g.SetCol(col);
        g.edit(g.currentIndex());
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!e) return nullptr;
        e->selectAll();
        QTest::keyClicks(e, texto);
        return e;
    }
    XArrayDB arr;
    Grilla g;
    int validaciones = 0;
};

TEST_F(GrillaRechazo, ARefusedCellStaysCurrentAndEditingHoweverItIsLeft)
{
    struct Salida {
        const char* nombre;
        std::function<void(Grilla&)> salir;
    };
    const auto tecla = [](Qt::Key k) { return [k](Grilla&) { QTest::keyClick(QApplication::focusWidget(), k); }; };
    const std::vector<Salida> salidas = {
        {"Tab", tecla(Qt::Key_Tab)},
        {"Enter", tecla(Qt::Key_Return)},
        {"Down", tecla(Qt::Key_Down)},
        {"Up", tecla(Qt::Key_Up)},
        {"PageDown", tecla(Qt::Key_PageDown)},
        {"click",
         [](Grilla& g) {
             const QRect r = g.visualRect(g.model()->index(3, 2));
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, r.center());
         }},
    };
    for (const Salida& s : salidas) {
        SCOPED_TRACE(s.nombre);
        validaciones = 0;
        ASSERT_TRUE(escribirEn(1, 5, "99"));
        s.salir(g);
        QApplication::processEvents();
        EXPECT_EQ(validaciones, 1);
        EXPECT_TRUE(g.Editando());
        EXPECT_EQ(g.Bookmark(), 1);
        EXPECT_EQ(g.Col(), 5);
        EXPECT_EQ(arr.Value(1, 5).toString(), "02/02/2003");
        EXPECT_EQ(g.Text(), "");
        // Leaving it again with something it accepts moves on.
        QTest::keyClicks(QApplication::focusWidget(), "03/03/2003");
        s.salir(g);
        QApplication::processEvents();
        EXPECT_EQ(validaciones, 2);
        EXPECT_EQ(arr.Value(1, 5).toString(), "03/03/2003");
        arr.SetValue(1, 5, "02/02/2003");
        if (g.Editando()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        g.Refresh();
    }
}

// The check's message is a real box, closed by Enter: it is shown once
// whatever leaves the cell, and the editor under it survives it. A box shown
// from the key handler itself (the annual return's date completion) too.
TEST_F(GrillaRechazo, ARealMessageBoxIsShownOnceAndLeavesTheEditorAlive)
{
    Dlg::Guion guion;
    CajasReales(guion);
    QObject::connect(&g, &Grilla::CellValidate, [this](bool& cancelar) {
        if (g.Text() == "77") {
            Dlg::MsgBox("El formato para la fecha es: 01/01/2003");
            g.SetText("");
            cancelar = true;
        }
    });
    QObject::connect(&g, &Grilla::KeyPress, [this](int& k) {
        if (k == 13 && g.Text() == "55") {
            Dlg::MsgBox("El formato para la fecha es: 01/01/2003");
            g.SetText("");
            k = 0;
        }
    });
    const auto tecla = [](Qt::Key k) { return [k](Grilla&) { QTest::keyClick(QApplication::focusWidget(), k); }; };
    const std::vector<std::pair<const char*, std::function<void(Grilla&)>>> salidas = {
        {"Tab", tecla(Qt::Key_Tab)},
        {"Enter", tecla(Qt::Key_Return)},
        {"Down", tecla(Qt::Key_Down)},
        {"click", [](Grilla& g) {
             QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(4, 2)).center());
         }}};
    for (const auto& [nombre, salir] : salidas) {
        for (const char* malo : {"77", "55"}) {
            if (std::string(malo) == "55" && std::string(nombre) != "Enter") continue; // a box from Enter's key
            SCOPED_TRACE(std::string(nombre) + " " + malo);
            guion.Olvidar();
            QLineEdit* e = escribirEn(1, 5, malo);
            ASSERT_TRUE(e);
            QPointer<QLineEdit> vivo(e);
            salir(g);
            QApplication::processEvents();
            Tecleo::Quietud();
            EXPECT_EQ(guion.Mensajes().size(), 1);
            EXPECT_TRUE(g.isVisible());
            EXPECT_EQ(arr.Value(1, 5).toString(), "02/02/2003");
            EXPECT_TRUE(vivo);
            EXPECT_TRUE(g.Editando());
            EXPECT_EQ(g.Bookmark(), 1);
            // Closing the box gives the focus back to the editor.
            EXPECT_EQ(QApplication::focusWidget(), vivo.data());
            if (g.Editando() && vivo) QTest::keyClick(vivo, Qt::Key_Escape);
            arr.SetValue(1, 5, "02/02/2003");
            g.Refresh();
        }
    }
}

// A click on a button of the same window while the cell's check refuses:
// one message, the cell stays in editing, and the button does nothing, its
// release let go over the button or elsewhere. Accepted, the next click on
// the button, however soon, goes through.
TEST(GrillaBoton, ARefusedCellKeepsTheClickOfAButtonBesideIt)
{
    for (const bool sobreElBoton : {true, false}) {
        SCOPED_TRACE(sobreElBoton ? "let go over the button" : "let go elsewhere");
        Dlg::Guion guion;
        CajasReales(guion);
        QWidget ventana;
        XArrayDB arr(0, 3, 0, 3);
        auto* g = new Grilla(&ventana);
        g->SetArray(&arr);
        g->setGeometry(0, 0, 400, 200);
        auto* boton = new QPushButton(QStringLiteral("&Guardar"), &ventana);
        boton->setGeometry(0, 210, 100, 30);
        int clics = 0;
        QObject::connect(boton, &QPushButton::clicked, [&] { ++clics; });
        QObject::connect(g, &Grilla::CellValidate, [g](bool& cancelar) {
            if (g->Text() == "99") {
                Dlg::MsgBox("El formato para la fecha es: 01/01/2003");
                cancelar = true;
            }
        });
        ventana.resize(420, 260);
        ventana.show();
        QApplication::setActiveWindow(&ventana);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
        g->setFocus();
        g->SetBookmark(1);
        g->SetCol(1);
        QTest::keyClick(g, '9'); // opens the editor
        QTest::keyClick(QApplication::focusWidget(), '9');
        ASSERT_TRUE(g->Editando());
        ASSERT_EQ(g->Text(), "99");
        QTest::mousePress(boton, Qt::LeftButton);
        QTest::mouseRelease(sobreElBoton ? static_cast<QWidget*>(boton) : &ventana, Qt::LeftButton);
        Tecleo::Quietud();
        EXPECT_EQ(guion.Mensajes().size(), 1);
        EXPECT_EQ(clics, 0);
        EXPECT_FALSE(boton->isDown());
        EXPECT_TRUE(g->Editando());
        EXPECT_EQ(arr.Value(1, 1).toString(), "");
        // Accepted, the same click goes through and the value is in the array.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QTest::keyClicks(QApplication::focusWidget(), "7");
        QTest::mouseClick(boton, Qt::LeftButton);
        EXPECT_EQ(clics, 1);
        EXPECT_FALSE(g->Editando());
        EXPECT_EQ(arr.Value(1, 1).toString(), "7");
    }
}

TEST(GrillaVida, TheGridMayGoWhileACellIsEdited)
{
    XArrayDB arr(0, 3, 0, 3);
    auto g = std::make_unique<Grilla>();
    g->SetArray(&arr);
    g->show();
    QApplication::setActiveWindow(g.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(g.get()));
    g->SetBookmark(1);
    g->SetCol(1);
    g->edit(g->currentIndex());
    ASSERT_TRUE(g->Editando());
    g.reset(); // the editor goes with it; nothing of the grid is touched afterwards
    QApplication::processEvents();
    SUCCEED();
}

} // namespace
