#pragma once
// "Nota de Crédito": the amount of one credit note on a declared withholding
// or collection. Refuses a credit above the amount withheld or collected and
// answers "OK" or "Cancel" in ValorAuxiliar; hidden, not closed, after each
// answer so the register fills it again at the next pick.
#include "platform/Ventana.h"

class QLineEdit;
class QPushButton;

class Frm_AgenCredAdd : public Ventana {
    Q_OBJECT
public:
    explicit Frm_AgenCredAdd(QWidget* padre = nullptr);

    QLineEdit* Fecha(int i) const; // 0
    QLineEdit* Numero(int i) const; // 0 credit, 100 base, 101 rate, 102 amount
    QLineEdit* Text1(int i) const; // 0 invoice
    QPushButton* Command2 = nullptr; // "&Aceptar"
    QPushButton* Command3 = nullptr; // "&Cancelar"

    // True when the credit is refused (after the message); rewrites the four amounts.
    bool Calc_ImpCredito();
    void Form_Activate();
    void Command2_Click();
    void Command3_Click();

protected:
    void Control_GotFocus(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;
    void showEvent(QShowEvent* ev) override;

private:
    bool activacionPendiente_ = false;
};
