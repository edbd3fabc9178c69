#pragma once
// "Constancia de Retención": the withholding register of the current taxpayer
// acting as withholding agent. One row of Form_AgentRetencion per
// withholding: found through the search list, entered with checked fields
// (ReglasRetencion), saved, deleted, printed as a certificate
// (CertificadoRetencion) and imported from a text file (Frm_AgenImportar).
// A row taken by a filed declaration cannot be changed or deleted.
//
// Controls carry their names as objectName (Text1_35, Entero_100, Numero_101,
// Fecha_0, CUIT_0, IngBrut_0, Combo1_0, Contribuyente_0 ...) and their column
// in "DataField"; Txt_NumAgente is bound to the agent number of CMD except
// while a row is saved.
#include "agents/CertificadoRetencion.h"
#include "platform/Ventana.h"

#include <QString>

class MaskEdBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class VistaImpresion;
class VSPrinter;

// What the payment window hands over when it opens the register.
struct EntradaAgenRet {
    qlonglong cmdId = 0; // the current taxpayer (main window's Cmd_ID)
    QString contribuyente; // main window's Lab_Contribuyente_Selecc, for the caption
    QString numAgente; // the agent's withholding number "####/#"
    QString cp01Id; // the taxpayer's latest registration row
};

class Frm_AgenRet : public Ventana {
    Q_OBJECT
public:
    explicit Frm_AgenRet(const EntradaAgenRet& entrada, QWidget* padre = nullptr);
    ~Frm_AgenRet() override;

    // ---- Hidden state
    QLabel* AgRet_ID = nullptr; // the row on screen, "" for a new one
    QLabel* CP01_ID = nullptr;
    QLabel* Cmd_ID = nullptr; // "" until the first activation

    // ---- The agent's frame (read-only)
    QGroupBox* Frame1[3] = {};
    QLineEdit* Txt_NumAgente = nullptr;
    QLineEdit* Text1(int i) const;
    // ---- The counterparty and the operation
    QLineEdit* Contribuyente0 = nullptr;
    MaskEdBox* CUIT0 = nullptr;
    MaskEdBox* IngBrut0 = nullptr;
    QComboBox* Combo10 = nullptr;
    QLineEdit* Entero(int i) const; // 0, 2, 100, 101
    QLineEdit* Numero(int i) const; // 100 base, 101 rate, 102 amount
    QLineEdit* Fecha(int i) const; // 0 withholding, 1 issue
    QLabel* Label2 = nullptr;

    // ---- Search, buttons, preview
    QComboBox* Cbox_Buscar = nullptr;
    QPushButton* Cmb_Buscar = nullptr;
    QPushButton* Command1 = nullptr; // "Buscar Base"
    QPushButton* Cmd_Alta = nullptr;
    QPushButton* Cmd_Guardar = nullptr;
    QPushButton* Cmd_Borrar = nullptr;
    QPushButton* Cmd_Imprimir = nullptr;
    QPushButton* Cmd_Importar = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QPushButton* Com_Help = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    VistaImpresion* Vista = nullptr;
    VSPrinter* VSPrinter1() const;

    static constexpr int kAyuda = 1150;

    // ---- Life cycle
    // The first activation loads the agent's frame; later ones only prepare the window.
    void Form_Activate();
    bool Activada() const;

    // ---- Public procedures
    void Calc_ImpRetenido();
    bool Check_Datos() const;
    void ClearForm();
    // The certificate of what the window shows, numbered `numero`.
    CertificadoRetencion::Datos DatosCertificado(const QString& numero) const;
    void ImprimirConstancia();

    // ---- Buttons
    enum class Guardado { Hecho, Declarado, Incompleto, Fallido };
    Guardado Cmd_Guardar_Click();
    void Cmd_Alta_Click();
    void Cmd_Borrar_Click();
    void Cmd_Imprimir_Click();
    void Cmd_Importar_Click();
    void Cmb_Buscar_Click();
    void Cbox_Buscar_Click();
    void Command1_Click();
    // Fills the counterparty from the latest row with the picker's answer.
    void LlenarDesdeTerna(const QString& terna);
    QString NumeroFormulario() const { return numeroFormulario_; }

    // The statement that loads the agent's frame for a registration row.
    QString SentenciaAgente() const;

protected:
    void resizeEvent(QResizeEvent* ev) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;

private:
    QLineEdit* campo(const QString& nombre, int indice) const;
    void vaciarOperacion();
    void cargarDesde(const QString& sql);
    void mostrarImportes();
    void validarNumero(QLineEdit* caja);
    void validarEntero(QLineEdit* caja);
    bool validarCaja(MaskEdBox* caja, bool cuit);
    void llenarPorCaja(bool cuit);
    void avisarPagos();
    qlonglong clave() const;

    EntradaAgenRet entrada_;
    QString numeroFormulario_;
    bool ocupado_ = false;
};

// The payment window's way in: opens the register for the agent number and the
// registration row given, for the main window's current taxpayer, modally over
// `dueno`, and returns when it closes.
void AbrirRegistroRetenciones(QWidget* dueno, const QString& numAgente, const QString& cp01Id);
