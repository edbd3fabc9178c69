/*
 * Runs two keyboard-and-mouse checks on a Caso, whose callbacks type elsewhere, report the screen
 * text and the loaded record, and may move focus to the list. Each check types, reaches the list
 * through alaLista, notes the screen, record and current row, then sends real keys or clicks.
 * Tecleo::Eventos runs after each event so that focus changes have happened before the next read.
 */
#include "ListaYTecleo.h"
#include "Tecleo.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace ListaYTecleo {

namespace {

void alaLista(const Caso& c)
{
    if (c.irALaLista) {
        c.irALaLista();
    } else {
        // Sends Shift+Tab to whatever has focus, at most 40 times, and the assertion below fails
        // if the list never gets it.
        for (int i = 0; i < 40 && QApplication::focusWidget() != c.lista; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            Tecleo::Eventos();
        }
    }
    Tecleo::Eventos();
    ASSERT_EQ(QApplication::focusWidget(), c.lista) << "the list did not get the focus";
}

} // namespace

void EnterSigueSinCargar(const Caso& c)
{
    // Return, and keypad Enter (which Qt reports with KeypadModifier), each repeat the whole
    // sequence from typing.
    for (const auto& [tecla, modificador] :
         {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        SCOPED_TRACE(tecla == Qt::Key_Return ? "Return" : "keypad Enter");
        c.teclear();
        alaLista(c);
        // As the box left shows it (its leave may tidy it).
        const QString escrito = c.pantalla();
        const QString registro = c.cargado();
        const int fila = c.lista->currentRow();
        QTest::keyClick(QApplication::focusWidget(), tecla, modificador);
        Tecleo::Eventos();
        QWidget* destino = QApplication::focusWidget();
        EXPECT_NE(destino, c.lista) << "Enter kept the focus on the list";
        EXPECT_NE(destino, nullptr);
        EXPECT_EQ(c.pantalla(), escrito) << "Enter replaced the typing";
        EXPECT_EQ(c.cargado(), registro) << "Enter loaded a record";
        EXPECT_EQ(c.lista->currentRow(), fila);
        // Where Tab from the list goes.
        alaLista(c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        Tecleo::Eventos();
        EXPECT_EQ(QApplication::focusWidget(), destino) << "Enter and Tab went to different controls";
        EXPECT_EQ(c.cargado(), registro);
    }
}

void FlechaYClicCargan(const Caso& c)
{
    ASSERT_GE(c.lista->count(), 2);
    c.teclear();
    alaLista(c);
    const QString escrito = c.pantalla();
    const QString registro = c.cargado();
    const int fila = c.lista->currentRow();
    // Down unless the current row is the last, so with at least two items the row always changes.
    QTest::keyClick(QApplication::focusWidget(), fila < c.lista->count() - 1 ? Qt::Key_Down : Qt::Key_Up);
    Tecleo::Eventos();
    EXPECT_NE(c.lista->currentRow(), fila);
    EXPECT_NE(c.cargado(), registro) << "the arrow key loaded nothing";
    // A click on the item that was current loads it back, over new typing.
    c.teclear();
    // With no current row the click goes to row 0, and then the record check is skipped because
    // registro belongs to no item.
    Tecleo::Elegir(c.lista, fila < 0 ? 0 : fila);
    if (fila >= 0) EXPECT_EQ(c.cargado(), registro) << "the click loaded nothing";
    // The typing just redone would match escrito, so an unchanged screen means the click did not
    // load over it.
    EXPECT_NE(c.pantalla(), escrito) << "the click kept the typing over the record";
}

} // namespace ListaYTecleo
