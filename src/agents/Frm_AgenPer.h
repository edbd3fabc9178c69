#pragma once
// "Registro de Percepción": the collection register of the current taxpayer
// acting as collection agent. One row of Form_AgentPercepcion per collection:
// found through the search list, entered with checked fields, saved, deleted
// and imported from a text file (Frm_AgenImportar). A row taken by a filed
// declaration cannot be changed or deleted.
//
// Controls carry their names as objectName (Text1_2, Entero_100, Numero_101,
// Fecha_0, CUIT_0, IngBrut_0, Combo1_0, Contribuyente_0 ...) and their column
// in "DataField"; Txt_NumAgente is bound to the agent number of CMD except
// while a row is saved.
#include "platform/Ventana.h"

#include <QString>

class MaskEdBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

// What the payment window hands over when it opens the register.
struct EntradaAgenPer {
    qlonglong cmdId = 0; // the current taxpayer (main window's Cmd_ID)
    QString contribuyente; // main window's Lab_Contribuyente_Selecc, for the caption
    QString numAgente; // the agent's collection number "####/#"
    QString cp01Id; // the taxpayer's latest registration row
};

class Frm_AgenPer : public Ventana {
    Q_OBJECT
public:
    explicit Frm_AgenPer(const EntradaAgenPer& entrada, QWidget* padre = nullptr);
    ~Frm_AgenPer() override;

    // ---- Hidden state
    QLabel* AgPer_ID = nullptr; // the row on screen, "" for a new one
    QLabel* CP01_ID = nullptr;
    QLabel* Cmd_ID = nullptr;

    // ---- The agent's frame (read-only)
    QGroupBox* Frame1[3] = {};
    QLineEdit* Txt_NumAgente = nullptr;
    QLineEdit* Text1(int i) const;
    // ---- The counterparty and the operation
    QLineEdit* Contribuyente0 = nullptr;
    MaskEdBox* CUIT0 = nullptr;
    MaskEdBox* IngBrut0 = nullptr;
    QComboBox* Combo10 = nullptr;
    QLineEdit* Entero(int i) const; // 0, 100, 101
    QLineEdit* Numero(int i) const; // 100 base, 101 rate, 102 amount
    QLineEdit* Fecha(int i) const; // 0 collection date
    QLabel* Label2 = nullptr;

    // ---- Search and buttons
    QComboBox* Cbox_Buscar = nullptr;
    QPushButton* Cmb_Buscar = nullptr;
    QPushButton* Command1 = nullptr; // "Buscar Base"
    QPushButton* Cmd_Alta = nullptr;
    QPushButton* Cmd_Guardar = nullptr;
    QPushButton* Cmd_Borrar = nullptr;
    QPushButton* Cmd_Importar = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QPushButton* Com_Help = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    static constexpr int kAyuda = 1030;

    // ---- Life cycle: every activation reloads the agent's frame.
    void Form_Activate();

    // ---- Public procedures
    void Calc_ImpPercibido();
    bool Check_Datos() const;
    void ClearForm();

    // ---- Buttons
    enum class Guardado { Hecho, Declarado, Incompleto, Fallido };
    Guardado Cmd_Guardar_Click();
    void Cmd_Alta_Click();
    void Cmd_Borrar_Click();
    void Cmd_Importar_Click();
    void Cmb_Buscar_Click();
    void Cbox_Buscar_Click();
    void Command1_Click();
    // Fills the counterparty from the latest row with the picker's answer.
    void LlenarDesdeTerna(const QString& terna);

protected:
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;

private:
    QLineEdit* campo(const QString& nombre, int indice) const;
    QString sentenciaAgente() const;
    void vaciarOperacion();
    void validarNumero(QLineEdit* caja);
    bool validarCaja(MaskEdBox* caja, bool cuit);
    void llenarPorCaja(bool cuit);
    void avisarPagos();
    qlonglong clave() const;

    EntradaAgenPer entrada_;
    bool ocupado_ = false;
};

// The payment window's "&CP": opens a fresh register for the collection-agent
// number and the registration row given, for the main window's current
// taxpayer, modally over `dueno`, and returns when it closes.
void AbrirRegistroPercepciones(QWidget* dueno, const QString& numAgente, const QString& cp01Id);
