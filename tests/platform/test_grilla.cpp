// The unbound grid over an array: the array's operations, and edits that the
// cell events accept, refuse or rewrite.
#include "platform/Grilla.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

TEST(XArrayDB, PutGetReDimAndRows)
{
    XArrayDB a(0, 9, 0, 7);
    EXPECT_EQ(a.UpperBound(1), 9);
    EXPECT_EQ(a.UpperBound(2), 7);
    a.SetValue(2, 0, "110100");
    a.SetValue(9, 7, 0);
    EXPECT_EQ(a.Value(2, 0).toString(), "110100");
    EXPECT_FALSE(a.Value(10, 0).isValid()); // outside the bounds
    a.SetValue(10, 0, "x"); // ignored
    // Re-dimensioning keeps what lies inside both bounds.
    a.ReDim(0, 29, 0, 7);
    EXPECT_EQ(a.UpperBound(1), 29);
    EXPECT_EQ(a.Value(2, 0).toString(), "110100");
    EXPECT_EQ(a.Value(9, 7).toInt(), 0);
    a.ReDim(0, 4, 0, 7);
    EXPECT_EQ(a.Count(1), 5);
    EXPECT_EQ(a.Value(2, 0).toString(), "110100");
    // Removing a row moves the ones below up; inserting after the last adds one.
    a.SetValue(3, 1, "tres");
    a.Delete(1, 2);
    EXPECT_EQ(a.UpperBound(1), 3);
    EXPECT_EQ(a.Value(2, 1).toString(), "tres");
    a.Insert(1, a.UpperBound(1) + 1);
    EXPECT_EQ(a.UpperBound(1), 4);
    EXPECT_EQ(a.Value(4, 1).toString(), "");
    // Clearing keeps the bounds.
    a.Clear();
    EXPECT_EQ(a.UpperBound(1), 4);
    EXPECT_EQ(a.Value(2, 1).toString(), "");
}

class GrillaEdicion : public ::testing::Test {
protected:
    void SetUp() override
    {
        arr.ReDim(0, 9, 0, 7);
        arr.SetValue(0, 0, "110100");
        arr.SetValue(0, 5, "01/02/2003");
        g.SetArray(&arr);
        g.Columna(0).Caption = "Actividad";
        g.Columna(0).Locked = true;
        g.AplicarColumnas();
        g.resize(600, 300);
        g.show();
        QApplication::setActiveWindow(&g);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
        g.setFocus();
    }
    void escribirEn(int fila, int col, const QString& texto)
    {
        g.SetBookmark(fila);
        g.SetCol(col);
        g.edit(g.currentIndex());
        ASSERT_TRUE(g.Editando());
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(e);
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    XArrayDB arr;
    Grilla g;
};

TEST_F(GrillaEdicion, AcceptedEditGoesIntoTheArray)
{
    std::vector<std::string> eventos;
    QObject::connect(&g, &Grilla::CellValidate, [&](bool&) { eventos.push_back("validate"); });
    QObject::connect(&g, &Grilla::CellEdited, [&](int c) { eventos.push_back("edited " + std::to_string(c)); });
    escribirEn(0, 5, "05/03/2003");
    EXPECT_EQ(g.Text(), "05/03/2003");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents(); // the editor commits after its key
    EXPECT_FALSE(g.Editando());
    EXPECT_EQ(arr.Value(0, 5).toString(), "05/03/2003");
    EXPECT_EQ(eventos, (std::vector<std::string>{"validate", "edited 5"}));
    EXPECT_EQ(g.Bookmark(), 0);
}

TEST_F(GrillaEdicion, RefusedCellValidateKeepsTheOldValueAndTheCell)
{
    QObject::connect(&g, &Grilla::CellValidate, [&](bool& cancelar) {
        if (g.Text() == "99") {
            g.SetText("");
            cancelar = true;
        }
    });
    escribirEn(0, 5, "99");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(g.Editando());
    EXPECT_EQ(g.Bookmark(), 0);
    EXPECT_EQ(g.Col(), 5);
    EXPECT_EQ(arr.Value(0, 5).toString(), "01/02/2003");
    EXPECT_EQ(g.Text(), "");
    // Moving to another cell is refused as well.
    QTest::keyClicks(QApplication::focusWidget(), "99");
    g.SetBookmark(3);
    EXPECT_EQ(g.Bookmark(), 0);
    EXPECT_EQ(arr.Value(0, 5).toString(), "01/02/2003");
}

TEST_F(GrillaEdicion, KeyEventsSwallowRewriteAndTextChangesReachTheArray)
{
    // A date key filter: digits pass, any other character becomes "/".
    QObject::connect(&g, &Grilla::KeyPress, [&](int& k) {
        if (k == 8 || k == 13 || (k >= '0' && k <= '9')) return;
        k = '/';
    });
    QObject::connect(&g, &Grilla::CellTextChanged, [&] { arr.SetValue(g.Bookmark(), g.Col(), g.Text()); });
    escribirEn(1, 6, "5-3-2003");
    EXPECT_EQ(g.Text(), "5/3/2003");
    EXPECT_EQ(arr.Value(1, 6).toString(), "5/3/2003"); // copied while typing
    // Enter becomes Down arrow.
    QObject::connect(&g, &Grilla::KeyDown, [&](int& k, Qt::KeyboardModifiers) {
        if (k == Qt::Key_Return) k = Qt::Key_Down;
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g.Bookmark(), 2);
    EXPECT_EQ(g.Col(), 6);
}

// Delete as X gives it (its text DEL, 127) and Ctrl with a letter (a control
// character) are keys, not characters: KeyPress never hears them, so a date
// cell's filter, which makes any other character the separator, and an
// amount's, which swallows it, leave them to the editor. Delete takes the
// character after the cursor, Ctrl+A selects all, Ctrl+Z undoes.
TEST_F(GrillaEdicion, DeleteAndCtrlWithALetterReachTheEditorAsKeys)
{
    std::vector<int> oidas;
    QObject::connect(&g, &Grilla::KeyPress, [&](int& k) {
        oidas.push_back(k);
        if (k == 8 || k == 13 || (k >= '0' && k <= '9')) return;
        k = g.Col() == 5 ? '/' : 0;
    });
    auto tecla = [](Qt::Key k, const char* texto, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent ev(QEvent::KeyPress, k, m, QString::fromLatin1(texto));
        QApplication::sendEvent(QApplication::focusWidget(), &ev);
        QKeyEvent suelta(QEvent::KeyRelease, k, m, QString::fromLatin1(texto));
        QApplication::sendEvent(QApplication::focusWidget(), &suelta);
    };
    for (int col : {5, 6}) {
        SCOPED_TRACE(col);
        escribirEn(0, col, "0503");
        oidas.clear();
        tecla(Qt::Key_Home, "");
        tecla(Qt::Key_Delete, "\x7f");
        EXPECT_EQ(g.Text(), "503");
        tecla(Qt::Key_A, "\x01", Qt::ControlModifier);
        tecla(Qt::Key_Delete, "\x7f");
        EXPECT_EQ(g.Text(), "");
        tecla(Qt::Key_Z, "\x1a", Qt::ControlModifier);
        EXPECT_EQ(g.Text(), "503");
        EXPECT_TRUE(oidas.empty()) << oidas.front();
        EXPECT_TRUE(g.Editando());
        tecla(Qt::Key_Escape, "\x1b");
    }
    // On a cell not in editing Delete does what Backspace does there: it
    // neither opens the cell nor types into it (its text DEL, given to a date
    // cell's filter, would be a "/" typed over the date).
    for (auto [k, texto] : {std::pair{Qt::Key_Backspace, "\b"}, std::pair{Qt::Key_Delete, "\x7f"}}) {
        SCOPED_TRACE(texto);
        g.setFocus();
        g.SetBookmark(0);
        g.SetCol(5);
        QApplication::processEvents();
        ASSERT_FALSE(g.Editando());
        oidas.clear();
        tecla(k, texto);
        EXPECT_FALSE(g.Editando());
        EXPECT_EQ(g.Text(), "01/02/2003");
        EXPECT_EQ(arr.Value(0, 5).toString(), "01/02/2003");
    }
}

TEST_F(GrillaEdicion, LockedColumnsFootersAndFormats)
{
    g.SetBookmark(0);
    g.SetCol(0);
    g.edit(g.currentIndex());
    EXPECT_FALSE(g.Editando());
    EXPECT_EQ(g.model()->headerData(0, Qt::Horizontal).toString(), "Actividad");
    g.SetColumnFooters(true);
    g.SetFooterText(4, "1.234,50");
    EXPECT_EQ(g.FooterText(4), "1.234,50");
    g.Columna(2).NumberFormat = "FormatText Event";
    arr.SetValue(0, 2, "7");
    QObject::connect(&g, &Grilla::FormatText, [](int col, QString& v, int fila) {
        if (col == 2 && fila == 0) v = "[" + v + "]";
    });
    EXPECT_EQ(g.TextoCelda(0, 2), "[7]");
}

// A left split stays where it is while the other columns scroll: the cell a
// click lands on there is the split's, a move onto the split scrolls nothing
// across, and a move out of it brings the cell beside the split, never under
// it, where its editor opens. Without a split every column scrolls.
TEST(GrillaFijas, TheSplitStaysAndTheOthersScrollBesideIt)
{
    XArrayDB arr(0, 5, 0, 8);
    for (int f = 0; f <= 5; ++f)
        for (int c = 0; c <= 8; ++c) arr.SetValue(f, c, QStringLiteral("%1-%2").arg(f).arg(c));
    Grilla g;
    g.SetArray(&arr);
    for (int c = 0; c <= 8; ++c) {
        g.Columna(c).Caption = QStringLiteral("C%1").arg(c);
        g.Columna(c).Width = 90;
    }
    g.Columna(0).Locked = true;
    g.SetColumnasFijas(1);
    g.AplicarColumnas();
    g.resize(400, 260);
    g.show();
    QApplication::setActiveWindow(&g);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    g.setFocus();
    ASSERT_EQ(g.AnchoFijas(), 90);
    QScrollBar* barra = g.horizontalScrollBar();
    ASSERT_GT(barra->maximum(), 0);
    auto celda = [&](int f, int c) { return g.model()->index(f, c); };

    g.setCurrentIndex(celda(1, 8));
    QApplication::processEvents();
    ASSERT_GT(barra->value(), 0);
    EXPECT_EQ(g.visualRect(celda(1, 0)).left(), 0);
    EXPECT_LE(g.visualRect(celda(1, 8)).right(), g.viewport()->width());
    // A click on the split's cell of another row.
    const int corrida = barra->value();
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(celda(3, 0)).center());
    EXPECT_EQ(g.currentIndex(), celda(3, 0));
    EXPECT_EQ(barra->value(), corrida);
    // Out of the split: beside it, typed into there.
    QTest::keyClick(&g, Qt::Key_Right);
    EXPECT_EQ(g.currentIndex(), celda(3, 1));
    EXPECT_GE(g.visualRect(celda(3, 1)).left(), g.AnchoFijas());
    QTest::keyClick(&g, Qt::Key_7);
    ASSERT_TRUE(g.Editando());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_GE(editor->geometry().left(), g.AnchoFijas());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(arr.Value(3, 1).toString(), QStringLiteral("7"));
    // Back into the split across: nothing scrolls.
    g.setCurrentIndex(celda(3, 8));
    QApplication::processEvents();
    const int alFinal = barra->value();
    QTest::keyClick(&g, Qt::Key_Home);
    EXPECT_EQ(g.currentIndex().column(), 0);
    EXPECT_EQ(barra->value(), alFinal);

    g.SetColumnasFijas(0);
    barra->setValue(barra->maximum());
    EXPECT_EQ(g.AnchoFijas(), 0);
    EXPECT_LT(g.visualRect(celda(3, 0)).right(), 0);
}
