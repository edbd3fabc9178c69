#pragma once
// "Formulario ARP": the agent's monthly payments of what it withheld
// ("Retención") or collected ("Percepción"). One row of Form_ARP per payment:
// the period's register total, the earlier deposits, the due date and the
// index interest are computed (PagosARP) while a payment is new; a stored
// payment is shown as stored. From here the agent prints the slip AR01/AP01
// and files the monthly declaration IB16/AP02 (numbered, marked in one
// transaction, printed, written), and opens the registers, the agent
// numbers, the control viewer and the re-scrambling.
//
// Controls carry their names as objectName (Fecha_100, Numero_2,
// Option3d1_1, OptionResul_0 ...) and their column in "DataField".
#include "agents/ImpresionARP.h"
#include "agents/EstadoVentana.h"
#include "agents/PagosARP.h"
#include "platform/Ventana.h"

#include <QDate>
#include <QString>

class MaskEdBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class VistaImpresion;
class VSPrinter;

struct EntradaARP {
    qlonglong cmdId = 0; // the current taxpayer (main window's Cmd_ID)
    QString contribuyente; // main window's Lab_Contribuyente_Selecc, for the caption
    QString cp01Id; // the taxpayer's latest registration row
};

class Frm_ARP : public Ventana {
    Q_OBJECT
public:
    explicit Frm_ARP(const EntradaARP& entrada, QWidget* padre = nullptr);
    ~Frm_ARP() override;

    // ---- Hidden state
    QLabel* ARP_ID = nullptr;
    QLabel* CP01_ID = nullptr;
    QLabel* Cmd_ID = nullptr;
    QLineEdit* OptionResul0 = nullptr; // bound to Arp_Operacion
    QLineEdit* Lab_Desde = nullptr; // bound to Arp_Desde
    QLineEdit* Lab_Hasta = nullptr; // bound to Arp_Hasta

    // ---- Frames and fields
    QGroupBox* Frame1[2] = {};
    QLineEdit* Text1(int i) const;
    QLineEdit* Num_Retencion = nullptr;
    QLineEdit* Num_Percepcion = nullptr;
    QRadioButton* Option3d1[2] = {}; // 0 "Percepción", 1 "Retención"
    MaskEdBox* MaskDesde = nullptr;
    MaskEdBox* MaskHasta = nullptr;
    QLineEdit* Fecha(int i) const; // 0 payment, 100 due
    QLineEdit* Numero(int i) const; // 100, 101, 0, 1, 102, 2
    QLabel* Lab_ImporteTipo = nullptr;
    QLabel* Lab_NumFormulario = nullptr;
    QLabel* Label2 = nullptr;

    // ---- List and buttons
    QComboBox* Cbox_Buscar = nullptr;
    QPushButton* Cmb_Buscar = nullptr;
    QPushButton* Cmd_Alta = nullptr;
    QPushButton* Cmd_Guardar = nullptr;
    QPushButton* Cmd_Borrar = nullptr;
    QPushButton* Cmd_ConstRetencion = nullptr; // "&CR"
    QPushButton* Cmd_ConstPercep = nullptr; // "&CP"
    QPushButton* Command1 = nullptr; // "&Crédito"
    QPushButton* Cmd_Claves = nullptr;
    QPushButton* Cmd_CallAccesorios = nullptr;
    QPushButton* Cmd_QuienFalta = nullptr; // "Info."
    QPushButton* Cmd_PrintPago[2] = {}; // "AP01", "AR01"
    QPushButton* Cmd_PrintDDJJ[2] = {}; // "AP02", "IB16"
    QPushButton* Cmd_Imprimir = nullptr; // never visible
    QPushButton* Cmd_EncripAp02Externo = nullptr;
    QPushButton* Cmd_EncripIB16Externo = nullptr;
    QPushButton* Com_Help = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    VistaImpresion* Vista = nullptr;
    VSPrinter* VSPrinter1() const;

    static constexpr int kAyuda = 910;

    // ---- State
    QDate Var_Desde, Var_Hasta, FechaVencimiento; // invalid = none
    bool NoRecargar = false;
    bool ImprimePago = false;
    bool CabeceraPercepcion = false, CabeceraRetencion = false;
    QString NumeroFormulario;

    // ---- Life cycle
    void Form_Activate();
    bool Cerrada() const { return cerrada_; }
    bool Ocupada() const { return ocupado_; }

    // ---- Public procedures
    bool CargaDefault(); // false: the window closed (no agent numbers)
    void ClearForm();
    bool Check_Datos() const;
    void CalculaDefault();
    void ChequeaPeriodo();
    void HabilitaImporte();
    void CalculaInteres();

    // ---- Events (the window wires them; tests drive them)
    void Option3d1_Click(int indice);
    void OptionResul_Change();
    void vsElast_MensajeClick();
    void MaskDesde_GotFocus();
    bool MaskDesde_Validate(); // false keeps the focus
    void MaskDesde_LostFocus();
    void Fecha_GotFocus(int i);
    bool Fecha_Validate(int i);
    void Fecha_LostFocus(int i);
    void Numero_Validate(int i);

    enum class Guardado { Hecho, Declarado, Incompleto, Fallido };
    Guardado Cmd_Guardar_Click();
    void Cmd_Alta_Click();
    void Cmd_Borrar_Click();
    void Cmb_Buscar_Click();
    void Cbox_Buscar_Click();
    void Cmd_ConstRetencion_Click();
    void Cmd_ConstPercep_Click();
    void Command1_Click();
    void Cmd_Claves_Click();
    void Cmd_CallAccesorios_Click();
    void Cmd_QuienFalta_Click();
    void Cmd_PrintDDJJ_Click(int indice);
    void Cmd_PrintPago_Click(int indice);
    void Cmd_Imprimir_Click();

    // What the print sequence prints (also read by the tests).
    PagosARP::Declaracion DeclaracionActual() const;
    ImpresionARP::DatosBoleta DatosBoleta() const;
    ImpresionARP::DatosDeclaracion DatosDeclaracion() const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The collection register and the credit-note window: opened here once they exist.
    void AbrirPercepciones();
    void AbrirCreditos();

    void calculaTotal();
    void ponerVencimiento();
    void imprimirDeclaracion();
    void imprimirBoleta();
    void imprimirBoletaGuardada(); // the slip of the payment as stored
    // The stored row back on screen, as stored; false (told why) when it could not be.
    bool cargarAlmacenado();
    // Takes a payment that is gone out of the search list.
    void quitarDeLista(qlonglong key);
    // Loads a stored payment and its registration row over the window, with
    // its key, in the one read that finds it; the window stays as it was when
    // the payment is gone or unread (the load then told why).
    Agentes::Carga cargarPago(qlonglong key);
    // A save or a delete the payment's marks refuse: says why; a payment gone
    // leaves the list, a declared one is shown as stored.
    Guardado rechazarMarcado(const MarcasDDJJ::Marcas& m, bool guardar);
    bool boletaCabe(); // the figures fit the slip's bar code, else said
    bool imprimirPreparado();
    void cabeceraPagina();
    QString importe(double v) const;
    bool almacenado() const; // a stored payment on screen: nothing is computed again
    void pintarImporte(QLineEdit* e);
    qlonglong clave() const;
    qlonglong cmd() const;
    qlonglong cp01() const;
    // The agent's identity: of the window's registration row, or (`pago` above 0) of that payment's.
    QString sentenciaAgente(qlonglong pago = 0) const;

    EntradaARP entrada_;
    QString valorFoco_; // a date field's text when it took the focus
    QDate vencimientoDe_; // the period end the due date in Fecha(100) was proposed for
    bool focoPuesto_ = false; // the first activation put the keyboard on the first field
    QString faltaIndice_; // the missing index last told (which date, and its text)
    bool cerrada_ = false;
    bool agenteLeido_ = false; // the agent and its numbers were read once
    bool tabulando_ = false; // the focus moves on by Tab or Enter, not by a click
    bool ocupado_ = false; // the window's busy flag (the shared one is raised too)
    ImpresionARP::DatosDeclaracion cabecera_; // the heading of the declaration being printed
};
