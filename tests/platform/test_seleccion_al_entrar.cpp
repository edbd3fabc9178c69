// A box marked to be selected on entry, entered every way a person enters
// it: what is typed next replaces its whole text. A click into the box it is
// already in puts the caret where it is aimed, and the variant that keeps a
// click's caret keeps it for the entering click too.
#include "platform/SeleccionAlEntrar.h"
#include "platform/Ventana.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class DosCajas : public Ventana {
public:
    explicit DosCajas(EntradaPorClic clic)
    {
        auto* l = new QVBoxLayout(this);
        antes = new QLineEdit(QStringLiteral("ANTES"), this);
        antes->setObjectName(QStringLiteral("Antes"));
        auto* etiqueta = new QLabel(QStringLiteral("&Base"), this);
        caja = new QLineEdit(QStringLiteral("20.000,00"), this);
        caja->setObjectName(QStringLiteral("Caja"));
        etiqueta->setBuddy(caja);
        boton = new QPushButton(QStringLiteral("Otro"), this);
        for (QWidget* w : {static_cast<QWidget*>(antes), static_cast<QWidget*>(etiqueta), static_cast<QWidget*>(caja),
                           static_cast<QWidget*>(boton)})
            l->addWidget(w);
        SeleccionarAlEntrar(caja, clic);
        SeleccionarAlEntrar(caja, clic); // marked twice: still one rule
    }
    QLineEdit* antes = nullptr;
    QLineEdit* caja = nullptr;
    QPushButton* boton = nullptr;
};

void eventos() { Tecleo::Quietud(); }

// The click a hand gives: pressed, moved a few pixels while held, let go.
void ClicConTemblor(QWidget* w, QPoint p)
{
    QTest::mousePress(w, Qt::LeftButton, {}, p);
    QMouseEvent mov(QEvent::MouseMove, QPointF(p + QPoint(6, 0)), w->mapToGlobal(QPointF(p + QPoint(6, 0))),
                    Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(w, &mov);
    QTest::mouseRelease(w, Qt::LeftButton, {}, p + QPoint(6, 0));
}

} // namespace

TEST(SeleccionAlEntrar, EveryWayInSelectsTheWholeText)
{
    struct Caso {
        const char* como;
        std::function<void(DosCajas&)> entrar;
    };
    const std::vector<Caso> casos = {
        {"Tab", [](DosCajas& v) {
             v.antes->setFocus();
             eventos();
             QTest::keyClick(v.antes, Qt::Key_Tab);
         }},
        {"a click at its middle",
         [](DosCajas& v) { QTest::mouseClick(v.caja, Qt::LeftButton, {}, v.caja->rect().center()); }},
        {"a click that trembles while held", [](DosCajas& v) { ClicConTemblor(v.caja, QPoint(4, 5)); }},
        {"a double click", [](DosCajas& v) { QTest::mouseDClick(v.caja, Qt::LeftButton, {}, QPoint(4, 5)); }},
        {"its label's access key", [](DosCajas& v) {
             v.antes->setFocus();
             eventos();
             QTest::keyClick(v.antes, Qt::Key_B, Qt::AltModifier);
         }},
        {"code", [](DosCajas& v) { v.caja->setFocus(Qt::OtherFocusReason); }},
        {"back with its window (a message box closed)", [](DosCajas& v) {
             v.caja->setFocus(Qt::OtherFocusReason);
             eventos();
             v.caja->deselect();
             v.caja->setCursorPosition(3);
             QFocusEvent fuera(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(v.caja, &fuera);
             QFocusEvent dentro(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(v.caja, &dentro);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        DosCajas v(EntradaPorClic::Selecciona);
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        // The user's first click ends the window's first moment, in which
        // the window selects what it focuses itself.
        QTest::mouseClick(v.boton, Qt::LeftButton);
        eventos();
        c.entrar(v);
        eventos();
        ASSERT_TRUE(v.caja->hasFocus());
        QTest::keyClicks(v.caja, QStringLiteral("5"));
        EXPECT_EQ(v.caja->text(), QStringLiteral("5"));
    }
}

TEST(SeleccionAlEntrar, AClickOnceInsidePutsTheCaret)
{
    DosCajas v(EntradaPorClic::Selecciona);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QTest::mouseClick(v.caja, Qt::LeftButton, {}, QPoint(4, 5));
    eventos();
    ASSERT_EQ(v.caja->selectedText(), v.caja->text());
    // The second click is no entry: the caret goes where it is aimed.
    QTest::mouseClick(v.caja, Qt::LeftButton, {}, QPoint(v.caja->width() - 4, 5));
    eventos();
    EXPECT_FALSE(v.caja->hasSelectedText());
    QTest::keyClicks(v.caja, QStringLiteral("5"));
    EXPECT_EQ(v.caja->text(), QStringLiteral("20.000,005"));
}

TEST(SeleccionAlEntrar, TheVariantThatKeepsAClicksCaret)
{
    DosCajas v(EntradaPorClic::DejaElCursor);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
    QTest::mouseClick(v.boton, Qt::LeftButton);
    eventos();
    QTest::mouseClick(v.caja, Qt::LeftButton, {}, QPoint(v.caja->width() - 4, 5));
    eventos();
    EXPECT_FALSE(v.caja->hasSelectedText());
    // Any other entry still selects: code, and the window coming back.
    v.boton->setFocus();
    eventos();
    v.caja->setFocus(Qt::OtherFocusReason);
    eventos();
    EXPECT_EQ(v.caja->selectedText(), v.caja->text());
}

// A window's first focus: a box proposing its value (marked) opens with it
// selected, typed over; any other box (a stored name) opens with the caret
// at its end and nothing selected, so what is typed at once goes after it.
TEST(SeleccionAlEntrar, AWindowOpensSelectingOnlyAProposal)
{
    struct Caso {
        const char* caja;
        bool marcada;
        const char* queda;
    };
    const Caso casos[] = {{"Caja", true, "5"}, {"Antes", false, "ANTES5"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caja);
        DosCajas v(EntradaPorClic::Selecciona);
        QLineEdit* caja = c.marcada ? v.caja : v.antes;
        EXPECT_EQ(SeSeleccionaAlEntrar(caja), c.marcada);
        caja->setCursorPosition(0);
        caja->setFocus(); // where the window starts, given as it shows
        v.show();
        v.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&v));
        eventos();
        ASSERT_TRUE(caja->hasFocus());
        if (c.marcada) {
            EXPECT_EQ(caja->selectedText(), caja->text());
        } else {
            EXPECT_FALSE(caja->hasSelectedText());
        }
        QTest::keyClicks(caja, QStringLiteral("5"));
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.queda));
    }
}
