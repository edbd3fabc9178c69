#pragma once
// "Fabricación": the question the activity picker asks about a manufacturing
// activity. Its answer, the index of the chosen option (0..3), goes to the
// shared value MiModulo::ValorAuxiliar when "&Aceptar" is pressed; closing the
// window leaves that value as the caller put it. Each use is a new instance,
// so it always starts from its design state.
#include "platform/Ventana.h"

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

class ModifActOption : public Ventana {
    Q_OBJECT
public:
    explicit ModifActOption(QWidget* padre = nullptr);

    QRadioButton* Option1[4] = {};
    QGroupBox* Frame1 = nullptr;
    QPushButton* Command1 = nullptr;

    // The caller's fourth option: its text, shown and selected.
    void PonerOpcion3(const QString& texto);

public slots:
    void Command1_Click();

protected:
    void showEvent(QShowEvent* ev) override;

private:
    QButtonGroup* grupo_ = nullptr;
};
