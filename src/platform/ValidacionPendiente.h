#pragma once
// The check of a control left for one that causes no validation (a "Salir",
// a "Cancelar" with CausesValidation off) is put off, not dropped: it stays
// pending while the focus goes on among such controls, and runs when the
// focus next goes to a control that causes validation (a "Guardar", however
// reached: a click, an access key, Tab, a page of a tab control, or a save
// asking for the current control's check). A refusal puts the focus back in
// the control left, so a refused text is never saved. The control's leave
// (its LostFocus: what it stores or computes on leaving) waits with its
// check and runs once the check lets it go; until then the control has not
// been left. Going back into that control ends the wait, as no entry: its
// check runs when it is left again. A window that closes, or starts over,
// gives both up (Olvidar).
#include <QPointer>
#include <QWidget>

class ValidacionPendiente {
public:
    // `control` was left for a control that causes no validation.
    void Dejado(QWidget* control)
    {
        if (!control_) control_ = control;
    }
    // The control whose check waits, if any.
    QWidget* Control() const { return control_; }
    // Whether the focus going to `destino` (its control; nullptr: a control
    // not known yet, as the next one of Tab), which `causa` validation or not,
    // is due to run the waiting check. Going back into the control left ends
    // the wait without a check.
    bool Debida(const QWidget* destino, bool causa)
    {
        if (!control_) return false;
        if (destino && destino == control_) {
            control_ = nullptr;
            return false;
        }
        return causa;
    }
    void Olvidar() { control_ = nullptr; }

private:
    QPointer<QWidget> control_;
};
