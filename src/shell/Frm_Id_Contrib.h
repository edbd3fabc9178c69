#pragma once
// "Identificación del Contribuyente": adds or changes one taxpayer of the
// register (table CMD). The password box masks what is typed and never shows
// the stored password: left untouched it keeps it, emptied it removes it,
// typed anew it replaces it once confirmed.
#include "platform/Ventana.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Frm_Id_Contrib : public Ventana {
    Q_OBJECT
public:
    // `cmdId` is the taxpayer to change, 0 for a new one.
    Frm_Id_Contrib(QWidget* dueno, qlonglong cmdId);

    // The activation: asks for the taxpayer's password when it has one, then
    // loads the fields. False when the password was refused: the dialog must
    // not open.
    bool Activar();

    // The name check run when the focus leaves the name box; false when the
    // name was refused (message shown, box emptied and focused).
    bool ValidarNombre();

    // Key of the row saved, 0 while nothing was saved.
    qlonglong Guardado() const { return guardado_; }
    // The taxpayer changed was found deleted by another program (on opening
    // or on saving): it was said, and nothing was stored in its place.
    bool Borrado() const { return borrado_; }

    QLineEdit* Text1[5] = {}; // 0 name, 1 address, 2 telephone, 3 reference, 4 password
    QLabel* Cmd_ID = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QPushButton* Cmd_Cancelar = nullptr;

public slots:
    void Cmd_Aceptar_Click();
    void Cmd_Cancelar_Click();

protected:
    void Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift) override;
    void Form_KeyPress(int& tecla) override;

private:
    qlonglong clave() const;
    QString nombreCargado_; // the name as loaded; the uniqueness check compares with it
    bool claveTocada_ = false; // the user edited the password box
    bool claveAnterior_ = false; // the taxpayer had a password when loaded
    qlonglong guardado_ = 0;
    bool borrado_ = false;
};

// Opens the dialog modally over `dueno` for taxpayer `cmdId` (0 = a new one).
// Returns the key of the saved row, 0 when nothing was saved (cancelled, or
// the password was refused), -1 when the taxpayer was found deleted by
// another program. `nombre` (when given) gets the name saved.
qlonglong EditarContribuyente(QWidget* dueno, qlonglong cmdId, QString* nombre = nullptr);
