// The password prompt through its real window: it says what it asks, Enter in
// the box moves on to "Aceptar", and Enter on "Aceptar" accepts. A picture of
// it is written when ORMELA_CAPTURAS names a folder.
#include "shell/Frm_Password.h"

#include "support/Captura.h"
#include "support/Modal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(Frm_PasswordPantalla, EnterInTheBoxMovesOnAndEnterOnAceptarAccepts)
{
    Frm_Password prompt;
    bool enElBoton = false, seguiaAbierta = false;
    AlAbrirseModal(QStringLiteral("Frm_Password"), [&](QWidget* w) {
        auto* p = static_cast<Frm_Password*>(w);
        QApplication::setActiveWindow(p);
        p->TxtPwd->setFocus();
        QTest::keyClicks(p->TxtPwd, QStringLiteral("Clave 7"));
        GuardarCaptura(p, QStringLiteral("frm_password"));
        QTest::keyClick(p->TxtPwd, Qt::Key_Return);
        enElBoton = QApplication::focusWidget() == p->Command1;
        seguiaAbierta = p->isVisible();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (p->isVisible()) p->done(-1); // not accepted: the test fails instead of waiting
    });
    EXPECT_EQ(prompt.exec(), int(QDialog::Accepted));
    EXPECT_TRUE(enElBoton);
    EXPECT_TRUE(seguiaAbierta);
    EXPECT_EQ(prompt.PwdIngresada(), QStringLiteral("Clave 7"));
    // The prompt says what it asks for, and the label leads to the box.
    ASSERT_NE(prompt.Label1, nullptr);
    EXPECT_FALSE(prompt.Label1->text().isEmpty());
    EXPECT_EQ(prompt.Label1->buddy(), prompt.TxtPwd);
}

} // namespace
