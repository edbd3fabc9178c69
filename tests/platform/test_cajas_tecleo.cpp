// The typing width of a box and what a paste may put into it: the width limits
// what the user types or pastes, never the text the program writes back, and a
// paste passes the same key filter as typing, character by character.
#include "platform/Regional.h"
#include "platform/Teclado.h"
#include "platform/Utilidades.h"
#include "platform/Ventana.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

class VentanaCajas : public Ventana {
public:
    VentanaCajas()
    {
        SetVentanaDeDatos(true);
        auto* l = new QVBoxLayout(this);
        auto caja = [&](const char* nombre, int ancho) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QString::fromLatin1(nombre));
            FijarAnchoTecleo(e, ancho);
            l->addWidget(e);
            return e;
        };
        numero = caja("Numero_0", 12);
        importe = caja("Importe_0", 12);
        entero = caja("Entero_0", 4);
        fecha = caja("Fecha_0", 10);
        texto = caja("Text1_0", 5);
        libre = caja("Text1_1", 0);
        provincia = new QComboBox(this);
        provincia->setObjectName(QStringLiteral("Combo1_0"));
        provincia->setEditable(true);
        provincia->addItems({QStringLiteral("VALDORA"), QStringLiteral("ALTAMIRA DEL SUR"), QStringLiteral("BRENALES")});
        FijarTag(provincia, 16);
        l->addWidget(provincia);
    }
    QLineEdit* numero;
    QLineEdit* importe;
    QLineEdit* entero;
    QLineEdit* fecha;
    QLineEdit* texto;
    QLineEdit* libre; // no width
    QComboBox* provincia;

protected:
    void Control_KeyPress(QWidget* control, int& tecla) override
    {
        const QString base = NombreBase(control);
        Utilidades u;
        if (base == QLatin1String("Numero"))
            tecla = u.TeclaNumero(control, tecla);
        else if (base == QLatin1String("Importe"))
            tecla = u.TeclaImporte(control, tecla);
        else if (base == QLatin1String("Entero"))
            tecla = u.TeclaEntero(control, tecla);
        else if (base == QLatin1String("Fecha"))
            tecla = u.TeclaFecha(control, tecla);
        Ventana::Control_KeyPress(control, tecla);
    }
};

class CajasTecleo : public ::testing::Test {
protected:
    void SetUp() override
    {
        w.show();
        QApplication::processEvents();
    }
    void Enfocar(QLineEdit* e)
    {
        QApplication::setActiveWindow(&w);
        e->setFocus();
        QApplication::processEvents();
        e->selectAll();
    }
    // Ctrl+V with the text on the clipboard.
    void Pegar(QLineEdit* e, const QString& texto)
    {
        QGuiApplication::clipboard()->setText(texto);
        QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    }
    Regional::Alcance perfil{Regional::Perfil{}};
    VentanaCajas w;
};

TEST_F(CajasTecleo, TheWidthLimitsTypingNotTheTextTheProgramWritesBack)
{
    Enfocar(w.numero);
    QTest::keyClicks(w.numero, QStringLiteral("23456789,12"));
    EXPECT_EQ(w.numero->text(), "23456789,12");
    // The program writes the amount back grouped: longer than the width, kept whole.
    w.numero->setText(QStringLiteral("23.456.789,12"));
    EXPECT_EQ(w.numero->text(), "23.456.789,12");
    // Typing into the full box adds nothing, also past a text longer than the width.
    w.numero->end(false);
    QTest::keyClicks(w.numero, QStringLiteral("3"));
    EXPECT_EQ(w.numero->text(), "23.456.789,12");
    // Typing over a selection replaces it; Backspace always works.
    w.numero->selectAll();
    QTest::keyClicks(w.numero, QStringLiteral("999999999,99"));
    EXPECT_EQ(w.numero->text(), "999999999,99");
    QTest::keyClicks(w.numero, QStringLiteral("9"));
    EXPECT_EQ(w.numero->text(), "999999999,99");
    QTest::keyClick(w.numero, Qt::Key_Backspace);
    EXPECT_EQ(w.numero->text(), "999999999,9");
    // The width counts characters, whatever the key filter turned them into.
    Enfocar(w.texto);
    QTest::keyClicks(w.texto, QStringLiteral("abcdefg"));
    EXPECT_EQ(w.texto->text(), "ABCDE");
}

// The box itself holds its width, whoever has the activation: with no window
// active (after a message, without a window manager) the window's key filters
// do not see the keys, and the box still takes no character past its width,
// typed or pasted by its own paste; Backspace and a selection typed over work,
// and text the program writes is kept whole. So does a combo box's own box
// hold the length in its "Tag".
TEST_F(CajasTecleo, TheBoxHoldsItsWidthWithNoWindowActive)
{
    auto* combo = new QComboBox(&w);
    combo->setObjectName(QStringLiteral("Combo1_200"));
    combo->setEditable(true);
    combo->addItems({QStringLiteral("M"), QStringLiteral("F")});
    FijarTag(combo, 1);
    combo->show();
    Enfocar(w.numero);
    w.numero->clear();
    QApplication::setActiveWindow(nullptr);
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    QTest::keyClicks(w.numero, QStringLiteral("1234567890123"));
    EXPECT_EQ(w.numero->text(), "123456789012");
    QTest::keyClick(w.numero, Qt::Key_Backspace);
    EXPECT_EQ(w.numero->text(), "12345678901");
    QGuiApplication::clipboard()->setText(QStringLiteral("45"));
    w.numero->paste();
    EXPECT_EQ(w.numero->text(), "12345678901");
    w.numero->setSelection(0, 2);
    QTest::keyClicks(w.numero, QStringLiteral("9"));
    EXPECT_EQ(w.numero->text(), "9345678901");
    w.numero->setText(QStringLiteral("123.456.789,12"));
    EXPECT_EQ(w.numero->text(), "123.456.789,12");
    w.numero->end(false);
    QTest::keyClicks(w.numero, QStringLiteral("3"));
    EXPECT_EQ(w.numero->text(), "123.456.789,12");
    QTest::keyClick(w.numero, Qt::Key_Backspace);
    EXPECT_EQ(w.numero->text(), "123.456.789,1");

    combo->setEditText(QString());
    QTest::keyClicks(combo->lineEdit(), QStringLiteral("MF"));
    EXPECT_EQ(combo->currentText(), "M");
    combo->setEditText(QStringLiteral("MASCULINO"));
    EXPECT_EQ(combo->currentText(), "MASCULINO");
}

TEST_F(CajasTecleo, APasteGoesThroughTheKeyFilterOrNotAtAll)
{
    struct Caso {
        QLineEdit* VentanaCajas::*caja;
        const char* antes;
        const char* pegado;
        const char* despues; // what the box holds afterwards
    } const casos[] = {
        // Whole numbers: only digits, within the width.
        {&VentanaCajas::entero, "", "12", "12"},
        {&VentanaCajas::entero, "", "24\r\n", "24"},
        {&VentanaCajas::entero, "7", "4e50", "7"},
        {&VentanaCajas::entero, "7", "2e4", "7"},
        {&VentanaCajas::entero, "7", "-3", "7"},
        {&VentanaCajas::entero, "7", "2,5", "7"},
        {&VentanaCajas::entero, "7", "12345", "1234"},
        {&VentanaCajas::entero, "7", "&H20", "7"},
        {&VentanaCajas::entero, "7", "1\t2", "7"},
        {&VentanaCajas::entero, "7", "1\1772", "7"}, // a DEL between the digits
        // Blanks and line breaks around a copied figure are no part of it.
        {&VentanaCajas::entero, "7", " 12", "12"},
        {&VentanaCajas::entero, "7", "\t12 \r\n", "12"},
        {&VentanaCajas::entero, "7", " 1 2 ", "7"},
        {&VentanaCajas::entero, "7", "1.234", "1234"},
        // Amounts: the grouping symbol is the profile's, never the decimal
        // comma the keypad's point types: a figure grouped in threes comes in
        // without its grouping, one grouped otherwise is no figure and, as
        // anything else, leaves the box as it was.
        {&VentanaCajas::numero, "", "-1.234,56", "-1234,56"},
        {&VentanaCajas::numero, "5", "1.234", "1234"},
        {&VentanaCajas::numero, "5", "2.5", "5"},
        {&VentanaCajas::numero, "5", "1.2", "5"},
        {&VentanaCajas::numero, "5", "12.34,5", "5"},
        {&VentanaCajas::numero, "5", " 2000 ", "2000"},
        {&VentanaCajas::numero, "5", "2000\n", "2000"},
        {&VentanaCajas::numero, "5", "1234,50 ", "1234,50"},
        {&VentanaCajas::numero, "5", "\t2000", "2000"},
        {&VentanaCajas::numero, "5", " 1.234,50\r\n", "1234,50"},
        {&VentanaCajas::numero, "5", "12a", "5"},
        {&VentanaCajas::numero, "5", " 12a ", "5"},
        {&VentanaCajas::numero, "5", "1,5E+06", "5"},
        {&VentanaCajas::numero, "5", "20 00", "5"},
        {&VentanaCajas::numero, "", "23.456.789,12", "23456789,12"},
        {&VentanaCajas::numero, "5", "1e3", "5"},
        {&VentanaCajas::numero, "5", "(50)", "5"},
        {&VentanaCajas::numero, "5", "1,2,3", "5"},
        // An amount longer than its box is refused whole: cut, it would be another amount.
        {&VentanaCajas::numero, "5", "1234567890123", "5"},
        {&VentanaCajas::numero, "5", "1234567890123,45", "5"},
        {&VentanaCajas::numero, "5", "123456789012", "123456789012"},
        {&VentanaCajas::numero, "5", "1.23.456", "5"},
        {&VentanaCajas::importe, "", "10.000.000,01", "10000000,01"},
        {&VentanaCajas::importe, "5", "1,234", "1,234"}, // rounded to the cent on leaving
        {&VentanaCajas::importe, "5", "-5", "5"}, // its keys take no sign
        {&VentanaCajas::importe, "5", " 2000 ", "2000"},
        // A date as its keys would type it, blanks around it left out.
        {&VentanaCajas::fecha, "", " 20-07-2004 ", "20/07/2004"},
        {&VentanaCajas::fecha, "", "20.07.2004", "20/07/2004"},
        // Text boxes: capitals as typed; past the width the rest is cut, as
        // typing past it takes no key, and what is cut is not judged.
        {&VentanaCajas::texto, "", "abc", "ABC"},
        {&VentanaCajas::texto, "X", "abcdef", "ABCDE"},
        {&VentanaCajas::entero, "7", "1234x", "1234"},
    };
    for (const Caso& c : casos) {
        QLineEdit* e = w.*(c.caja);
        Enfocar(e);
        e->setText(QString::fromLatin1(c.antes));
        e->selectAll();
        Pegar(e, QString::fromLatin1(c.pegado));
        EXPECT_EQ(e->text(), QString::fromLatin1(c.despues)) << e->objectName().toStdString() << " " << c.pegado;
    }
    // A refused paste leaves the selection the user had.
    Enfocar(w.entero);
    w.entero->setText(QStringLiteral("123"));
    w.entero->setSelection(1, 1);
    Pegar(w.entero, QStringLiteral("-"));
    EXPECT_EQ(w.entero->text(), "123");
    EXPECT_EQ(w.entero->selectedText(), "2");
    // A paste at the cursor counts what is already there; a full box takes nothing.
    w.entero->setCursorPosition(1);
    Pegar(w.entero, QStringLiteral("45"));
    EXPECT_EQ(w.entero->text(), "1423");
    Pegar(w.entero, QStringLiteral("6"));
    EXPECT_EQ(w.entero->text(), "1423");
    // One paste is one step to undo.
    w.entero->undo();
    EXPECT_EQ(w.entero->text(), "123");
}

// The key decides whether a key types a character for the filters, not the
// text X gives it: Delete comes with DEL (127), Ctrl with a letter with a
// control character; neither is a character, so no filter swallows it.
TEST_F(CajasTecleo, TheKeyDecidesWhetherItTypesACharacter)
{
    struct Caso {
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        const char* texto;
        int caracter;
    } const casos[] = {
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", 0},
        {Qt::Key_Delete, Qt::KeypadModifier, "\x7f", 0},
        {Qt::Key_Delete, Qt::NoModifier, "", 0},
        {Qt::Key_A, Qt::ControlModifier, "\x01", 0},
        {Qt::Key_H, Qt::ControlModifier, "\b", 0},
        {Qt::Key_M, Qt::ControlModifier, "\r", 0},
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", 0},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 0},
        {Qt::Key_Backtab, Qt::ShiftModifier, "\t", 0},
        {Qt::Key_Home, Qt::NoModifier, "", 0},
        {Qt::Key_Left, Qt::NoModifier, "", 0},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {Qt::Key_Backspace, Qt::ControlModifier, "\x7f", 8},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
        {Qt::Key_A, Qt::NoModifier, "a", 'a'},
        {Qt::Key_Space, Qt::NoModifier, " ", ' '},
        {Qt::Key_Period, Qt::KeypadModifier, ".", '.'},
        {Qt::Key_Ntilde, Qt::NoModifier, "\xc3\xb1", 0xf1},
    };
    for (const Caso& c : casos) {
        const QKeyEvent ev(QEvent::KeyPress, c.tecla, c.mod, QString::fromUtf8(c.texto));
        EXPECT_EQ(Teclado::Caracter(&ev), c.caracter) << std::hex << c.tecla;
    }
}

// Delete as X sends it, and Ctrl with a letter, in every box a key filter
// serves (and a plain one): the key acts on the box as the key it is.
// Delete takes the character after the cursor, or the selection.
TEST_F(CajasTecleo, DeleteAsXSendsItActsInEveryFilteredBox)
{
    auto tecla = [](QWidget* w, Qt::Key k, const char* texto, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent ev(QEvent::KeyPress, k, m, QString::fromLatin1(texto));
        QApplication::sendEvent(w, &ev);
        QKeyEvent suelta(QEvent::KeyRelease, k, m, QString::fromLatin1(texto));
        QApplication::sendEvent(w, &suelta);
    };
    struct Caso {
        QLineEdit* VentanaCajas::*caja;
        const char* antes;
        int cursor;
        const char* despues;
    } const casos[] = {
        {&VentanaCajas::numero, "1,35", 0, ",35"},
        {&VentanaCajas::numero, "1,35", 1, "135"},
        {&VentanaCajas::importe, "1234,50", 4, "123450"},
        {&VentanaCajas::entero, "2004", 2, "204"},
        {&VentanaCajas::fecha, "12/03/2004", 2, "1203/2004"},
        {&VentanaCajas::texto, "ABC", 0, "BC"},
    };
    for (const Caso& c : casos) {
        QLineEdit* e = w.*(c.caja);
        SCOPED_TRACE(e->objectName().toStdString());
        Enfocar(e);
        e->setText(QString::fromLatin1(c.antes));
        e->setCursorPosition(c.cursor);
        tecla(e, Qt::Key_Delete, "\x7f");
        EXPECT_EQ(e->text(), QString::fromLatin1(c.despues));
        tecla(e, Qt::Key_A, "\x01", Qt::ControlModifier);
        EXPECT_EQ(e->selectedText(), e->text());
        tecla(e, Qt::Key_Delete, "\x7f");
        EXPECT_EQ(e->text(), QString());
        tecla(e, Qt::Key_Z, "\x1a", Qt::ControlModifier);
        EXPECT_EQ(e->text(), QString::fromLatin1(c.despues));
    }
    // A combo box's own box too.
    QLineEdit* caja = w.provincia->lineEdit();
    w.provincia->setFocus();
    QApplication::processEvents();
    w.provincia->setEditText(QStringLiteral("VALDORA"));
    caja->setCursorPosition(0);
    tecla(caja, Qt::Key_Delete, "\x7f");
    EXPECT_EQ(w.provincia->currentText(), QStringLiteral("ALDORA"));
}

// A paste of any length is taken in one pass: a box without a width keeps it
// whole (past Qt's own limit of 32767), a text box with one keeps what fits,
// an amount box refuses what does not fit, and a character the filter refuses
// within the width refuses it all.
TEST_F(CajasTecleo, ALongPasteIsKeptOrRefusedAsTheBoxsRuleSays)
{
    const QString letras(100000, QLatin1Char('a'));
    QString cifras;
    for (int i = 0; i < 100000; ++i) cifras += QChar(u'0' + i % 10);
    struct Caso {
        QLineEdit* VentanaCajas::*caja;
        QString pegado;
        QString despues;
    } const casos[] = {
        {&VentanaCajas::libre, letras, letras.toUpper()},
        {&VentanaCajas::texto, letras, QStringLiteral("AAAAA")},
        {&VentanaCajas::numero, cifras, QStringLiteral("7")},
        {&VentanaCajas::entero, QStringLiteral("1x") + cifras, QStringLiteral("7")},
        {&VentanaCajas::libre, letras + QLatin1Char('\t') + letras, QStringLiteral("7")},
    };
    for (const Caso& c : casos) {
        QLineEdit* e = w.*(c.caja);
        Enfocar(e);
        e->setText(QStringLiteral("7"));
        e->selectAll();
        Pegar(e, c.pegado);
        EXPECT_EQ(e->text().size(), c.despues.size()) << e->objectName().toStdString();
        EXPECT_TRUE(e->text() == c.despues) << e->objectName().toStdString();
    }
}

// A province pasted longer than the combo box's Tag is cut to it and matched
// on leaving; any typed key closes the list dropped down on entering.
TEST_F(CajasTecleo, APastedProvinceIsCutToTheTagAndMatched)
{
    QComboBox* c = w.provincia;
    c->setCurrentIndex(-1);
    c->setEditText(QString());
    QApplication::setActiveWindow(&w);
    QTest::mouseClick(c->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(w.ControlActivo(), c);
    EXPECT_TRUE(w.ListaDesplegada());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B);
    EXPECT_FALSE(w.ListaDesplegada());
    EXPECT_EQ(c->currentText(), "B");
    c->lineEdit()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("altamira del sur y alrededores"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(c->currentText(), "ALTAMIRA DEL SUR");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(w.ControlActivo(), c);
    EXPECT_EQ(c->currentIndex(), 1);
    EXPECT_EQ(c->currentText(), "ALTAMIRA DEL SUR");
}

TEST_F(CajasTecleo, TheMenuAndADropPasteThroughTheSameFilter)
{
    // The context menu's "Paste".
    auto pegarConMenu = [&](QLineEdit* e, const QString& texto) {
        QGuiApplication::clipboard()->setText(texto);
        QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), e->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(e, &ev);
        QMenu* menu = nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMenu*>(t); m && m->isVisible()) menu = m;
        ASSERT_NE(menu, nullptr);
        int pegar = 0;
        for (QAction* a : menu->actions())
            if (a->text().startsWith(QLatin1String("&Paste"))) {
                a->trigger();
                ++pegar;
            }
        EXPECT_EQ(pegar, 1);
        menu->close();
    };
    Enfocar(w.entero);
    w.entero->clear();
    pegarConMenu(w.entero, QStringLiteral("2e4"));
    EXPECT_EQ(w.entero->text(), "");
    pegarConMenu(w.entero, QStringLiteral("20"));
    EXPECT_EQ(w.entero->text(), "20");

    // A text dropped on the box.
    auto soltar = [&](QLineEdit* e, const QString& texto) {
        QMimeData datos;
        datos.setText(texto);
        const QPoint donde(e->width() - 2, 2);
        QDragEnterEvent entra(donde, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &entra);
        QDropEvent ev(donde, Qt::CopyAction | Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(e, &ev);
    };
    Enfocar(w.numero);
    w.numero->setText(QStringLiteral("12"));
    soltar(w.numero, QStringLiteral("-4e50"));
    EXPECT_EQ(w.numero->text(), "12");
    soltar(w.numero, QStringLiteral("3,5"));
    EXPECT_EQ(w.numero->text(), "123,5");
}

} // namespace
