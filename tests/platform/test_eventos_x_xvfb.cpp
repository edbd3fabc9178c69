// The real-X test support itself: a box is answered as a person answers it,
// and a box nobody answers ends the wait with a failure and its report, never
// a test that waits until CTest kills it.
#include "platform/Dialogos.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A window whose Enter shows a message box, as a refused cell does.
class AvisaConEnter : public QWidget {
public:
    AvisaConEnter()
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(300, 200);
    }

protected:
    void keyPressEvent(QKeyEvent* ev) override
    {
        if (ev->key() == Qt::Key_Return) Dlg::MsgBox(QStringLiteral("Aviso"), Dlg::vbOKOnly, QString(), this);
    }
};

class EventosXPrueba : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
        v.show();
        ASSERT_TRUE(EventosX::Activa(&v));
        v.setFocus();
    }
    Dlg::Guion guion;
    AvisaConEnter v;
};

// The Enter that shows the box is still held when the box takes the keyboard
// (on a busy machine xdotool may be held up that long between the press and
// its release): the box's Enter waits for it to be let go, as no keyboard
// presses a key that is down, and the X server would drop that press.
TEST_F(EventosXPrueba, ABoxShownByAKeyStillHeldIsAnsweredOnceTheKeyIsUp)
{
    const int antes = EventosX::Cajas();
    EventosX::ResponderCaja();
    QProcess mano;
    mano.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
               {QStringLiteral("keydown"), QStringLiteral("Return"), QStringLiteral("sleep"), QStringLiteral("0.5"),
                QStringLiteral("keyup"), QStringLiteral("Return")});
    ASSERT_TRUE(EventosX::Esperar([&] {
        return mano.state() == QProcess::NotRunning && EventosX::Cajas() > antes && !QApplication::activeModalWidget();
    }));
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Aviso")});
}

// Keys that do not answer the box, or no one to answer it: past the deadline
// the box is closed after the report and the test fails.
TEST_F(EventosXPrueba, ABoxLeftOpenIsClosedAndTheTestFails)
{
    EXPECT_NONFATAL_FAILURE(
        {
            EventosX::ResponderCaja({QStringLiteral("shift")}, 500);
            Dlg::MsgBox(QStringLiteral("Aviso"), Dlg::vbOKOnly, QString(), &v);
        },
        "the box was closed");
    EXPECT_NONFATAL_FAILURE(
        {
            QTimer::singleShot(0, &v, [this] { Dlg::MsgBox(QStringLiteral("Aviso"), Dlg::vbOKOnly, QString(), &v); });
            EventosX::Esperar([] { return false; }, 500, false);
        },
        "the box was closed");
    EXPECT_EQ(guion.Mensajes().size(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
