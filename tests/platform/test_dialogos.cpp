// The real message box behind the dialog seam: its help button opens the
// topic and leaves the question to be answered.
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Presses the button of the open message box whose text is `texto`, once it
// is open; then runs `despues`.
void PulsarAlAbrirse(const QString& texto, std::function<void()> despues = {})
{
    QTimer::singleShot(20, qApp, [texto, despues] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == texto) {
                    b->click();
                    if (despues) despues();
                    return;
                }
        }
        PulsarAlAbrirse(texto, despues);
    });
}

TEST(Dialogos, HelpButtonShowsTheTopicAndTheQuestionStays)
{
    Ayuda::Registro ayuda;
    // "Sí" once the help has been asked for, whenever the box opens.
    PulsarAlAbrirse(QStringLiteral("Ay&uda"), [] { PulsarAlAbrirse(QStringLiteral("&Sí")); });
    const int r =
        Dlg::MsgBox(QStringLiteral("¿Seguro?"), Dlg::vbYesNo | Dlg::vbMsgBoxHelpButton, QString(), nullptr, 680);
    EXPECT_EQ(r, Dlg::vbYes);
    EXPECT_EQ(ayuda.Contextos(), std::vector<int>{680});
}

TEST(Dialogos, ScriptRecordsTheHelpTopic)
{
    Dlg::Guion guion;
    guion.Boton(Dlg::vbNo);
    EXPECT_EQ(Dlg::MsgBox(QStringLiteral("x"), Dlg::vbYesNo | Dlg::vbMsgBoxHelpButton, QString(), nullptr, 750),
              Dlg::vbNo);
    EXPECT_EQ(guion.Ultima().contextoAyuda, 750);
    EXPECT_EQ(guion.Ultima().titulo, QStringLiteral("Tarvex"));
}

} // namespace
