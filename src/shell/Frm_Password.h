#pragma once
// "Clave de Accesso": the small prompt that asks for a taxpayer's password.
// What is typed is shown as "*"; the prompt has no cancel button, and closing
// it by its window box gives "", which never matches a stored password.
#include "platform/Ventana.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class Frm_Password : public Ventana {
    Q_OBJECT
public:
    explicit Frm_Password(QWidget* dueno = nullptr);

    // The text typed when the prompt was accepted; "" otherwise. Kept only in
    // the prompt, which is discarded after each request.
    QString PwdIngresada() const { return pwd_; }

    QLabel* Label1 = nullptr;
    QLineEdit* TxtPwd = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void Form_KeyPress(int& tecla) override;

private:
    void Command1_Click();
    QString pwd_;
};

// Shows a fresh prompt modally with `dueno` as owner and returns what was
// accepted ("" when it was closed), discarding the prompt afterwards.
QString PedirClave(QWidget* dueno);

// Tests: answers the prompt in place of the window and counts the requests
// (an empty function = the real window again).
void FijarRespuestaClave(std::function<QString()> respuesta);
