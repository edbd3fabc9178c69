#pragma once
// "Autorizaciones": the current taxpayer's two agent numbers (withholding and
// collection), kept in its CMD row, and, for an agent that files no CP01, the
// identity part of its registration row (name, CUIT, gross-income number and
// fiscal domicile).
//
// The identity opens at activation when the row shown is no filing (an
// agent's identity row, CP01_FormCP01 = 0, or no row at all); a filing
// (1 or empty) shows "Form CP01" ticked and stays a filing: its identity is
// never written here. A save checks everything first, then writes the
// identity (when open and the box not ticked) and the numbers in one
// transaction; a refusal writes nothing.
//
// Controls carry the names of the original: Frame1_0..2, Chk_Form_Cp01,
// Text1_2/35/37..42, CUIT_0, IngBrut_0..2, Entero_0/1/3/4, Combo1_0,
// Command1 ("&Guardar"), Cmd_Aceptar ("&Salir"), Com_Help, Mensaje, and the
// hidden labels CP01_ID, Cmd_ID and CP01_InfComp_SistemaPago.
#include "platform/Ventana.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class MaskEdBox;

// What the opener hands over.
struct EntradaClaves {
    qlonglong cmdId = 0; // the current taxpayer (main window's Cmd_ID)
    QString contribuyente; // main window's Lab_Contribuyente_Selecc, for the caption
    QString cp01Id; // the registration row to show, "" for none
};

class Frm_Claves : public Ventana {
    Q_OBJECT
public:
    explicit Frm_Claves(const EntradaClaves& entrada, QWidget* padre = nullptr);
    ~Frm_Claves() override;

    static constexpr int kAyuda = 910;

    QGroupBox* Frame1[3] = {};
    QCheckBox* Chk_Form_Cp01 = nullptr;
    MaskEdBox* CUIT0 = nullptr; // CUIT(0)
    MaskEdBox* IngBrut[3] = {}; // 0 withholding, 1 collection, 2 gross-income number
    QComboBox* Combo1_0 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QPushButton* Com_Help = nullptr;
    QLabel* CP01_ID = nullptr;
    QLabel* Cmd_ID = nullptr;
    QLabel* CP01_InfComp_SistemaPago = nullptr;
    QLineEdit* Text1(int i) const; // 2, 35, 37, 38, 39, 40, 41, 42
    QLineEdit* Entero(int i) const; // 0, 1, 3, 4

    // Whether the activation opened the identity part.
    bool IdentidadAbierta() const { return identidadAbierta_; }
    // Why the stored row and numbers could not be read, while they are unread.
    std::optional<QString> SinLeer() const { return sinLeer_; }

    // Loads the row and the numbers (done at the first showing).
    void Form_Activate();

public slots:
    void Command1_Click();
    void Cmd_Aceptar_Click();
    void Com_Help_Click();

protected:
    void showEvent(QShowEvent* ev) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    bool Control_Validate(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;
    void Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift) override;

private:
    void construir();
    void Form_Load();
    // Opens the identity part for entry, or closes it as a filing's.
    void abrirIdentidad(bool abrir = true);
    // Reads the row and the numbers whole and shows them; false (the window
    // as it was, the cause told) when a read failed.
    bool cargar();
    bool releer();
    // The identity (when asked) and the numbers in one transaction. *inscripcion
    // true: the identity's row had become a registration filing (another
    // program saved one there), read inside the transaction; nothing written.
    bool guardar(bool escribirIdentidad, qlonglong& nuevoCp01, QString& motivo, bool* inscripcion);

    EntradaClaves entrada_;
    bool activado_ = false;
    bool identidadAbierta_ = false;
    std::optional<QString> sinLeer_;
};
