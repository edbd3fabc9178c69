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
#include "agents/VentanaRegistro.h"

#include <QString>

class QLabel;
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

class Frm_AgenRet : public VentanaRegistro {
    Q_OBJECT
public:
    explicit Frm_AgenRet(const EntradaAgenRet& entrada, QWidget* padre = nullptr);
    ~Frm_AgenRet() override;

    // ---- Hidden state
    QLabel* AgRet_ID = nullptr; // the row on screen, "" for a new one
    // Cmd_ID stays "" until the first activation.
    // Entero(i): 0, 2, 100, 101; Fecha(i): 0 withholding, 1 issue.

    // ---- Printing and its preview
    QPushButton* Cmd_Imprimir = nullptr;
    VistaImpresion* Vista = nullptr;
    VSPrinter* VSPrinter1() const;

    static constexpr int kAyuda = 1140;

    // ---- Life cycle
    // The first activation loads the agent's frame; later ones only prepare the window.
    void Form_Activate();
    bool Activada() const;

    // ---- Public procedures
    void Calc_ImpRetenido();
    bool Check_Datos() const override;
    // The certificate of what the window shows, numbered `numero`.
    CertificadoRetencion::Datos DatosCertificado(const QString& numero) const;
    void ImprimirConstancia();

    // ---- Buttons
    void Cmd_Imprimir_Click();
    QString NumeroFormulario() const { return numeroFormulario_; }

protected:
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;

private:
    void vaciarOperacion() override;
    void mostrarImportes();
    bool cargarGuardada(); // the stored row back on screen
    void imprimir(); // numbers, asks the printer and prints what the window shows

    EntradaAgenRet entrada_;
    QString numeroFormulario_;
    QString propuestaEmision_; // the date of issue proposed on entering, until typed over
};

// The payment window's way in: opens the register for the agent number and the
// registration row given, for the main window's current taxpayer, modally over
// `dueno`, and returns when it closes.
void AbrirRegistroRetenciones(QWidget* dueno, const QString& numAgente, const QString& cp01Id);
