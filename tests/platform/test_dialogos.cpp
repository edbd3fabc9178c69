// The real message box behind the dialog seam: its help button opens the
// topic and leaves the question to be answered.
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Presses the button of the open message box whose text is `texto`, once it is open.
void PulsarAlAbrirse(const QString& texto)
{
    QTimer::singleShot(20, qApp, [texto] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == texto) {
                    b->click();
                    return;
                }
        }
        PulsarAlAbrirse(texto);
    });
}

TEST(Dialogos, HelpButtonShowsTheTopicAndTheQuestionStays)
{
    Ayuda::Registro ayuda;
    PulsarAlAbrirse(QStringLiteral("Ay&uda"));
    QTimer::singleShot(300, qApp, [] { PulsarAlAbrirse(QStringLiteral("&Sí")); });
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
