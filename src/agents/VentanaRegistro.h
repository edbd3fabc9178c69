#pragma once
// The window logic the withholding and the collection registers share: the
// controls both carry, the checks of the counterparty's boxes, the payment
// warning, the search list, and saving and deleting a row that no filed
// declaration has taken. What tells one register from the other comes in a
// `VentanaRegistro::Textos`.
#include "agents/EstadoVentana.h"
#include "agents/ReglasRetencion.h"
#include "platform/Ventana.h"

#include <QString>

class MaskEdBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

class VentanaRegistro : public Ventana {
public:
    // The texts and columns one register window uses where the other uses its own.
    struct Textos {
        const ReglasRetencion::Registro& reglas;
        const char* clave; // "AgRet_ID"
        const char* columnaNumAgente; // the row's agent-number column: "AgRet_NumAgReten"
        const char* columnaCmd; // Cmd's agent-number column: "CMD_NumAgenteRetencion"
        const char* incompleto; // the box for a save with missing fields
        const char* sinNumAgente; // "Error al buscar el Número de Agente de Retención..."
        const char* autoagente; // "No se puede realizar una autoretención..."
        const char* buscador; // Frm_AgenBuscar's register: "Retencion"
        bool teclaImporteEnImporte; // the amount box takes amount keys (else number keys)
    };

    VentanaRegistro(const Textos& textos, QWidget* padre);
    ~VentanaRegistro() override;

    // ---- Hidden state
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
    QLineEdit* Entero(int i) const;
    QLineEdit* Numero(int i) const; // 100 base, 101 rate, 102 amount
    QLineEdit* Fecha(int i) const;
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

    // ---- Public procedures
    virtual bool Check_Datos() const = 0;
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

    // The statement that loads the agent's frame for a registration row.
    QString SentenciaAgente() const;

protected:
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;

    static constexpr const char* kAmarillo = "QLineEdit, QComboBox { background: #FFFFE0; }";
    static constexpr const char* kGris = "QLineEdit { background: #E0E0E0; }";

    // ---- Building, in the order the window creates its controls (the focus follows it)
    // The hidden labels: the row's key (named after the register's key column), CP01_ID, Cmd_ID.
    QLabel* crearEtiquetasOcultas(const QString& cp01Id);
    // The agent's read-only frame, Frame1_0, its number box bound to `columna`.
    void crearMarcoAgente(const char* titulo, const char* columna, const char* etiqueta, const QString& numero);
    // The counterparty's frame, Frame1_1.
    void crearMarcoContraparte(const char* titulo);
    void crearNota(const char* texto); // Label2
    // One box of the operation's frame, its caption at (fila, col) and the box beside it.
    struct CampoOperacion {
        const char* nombre;
        int indice;
        const char* columna;
        int ancho;
        const char* etiqueta;
        int fila, col;
        int ancho_columnas = 1; // grid columns the box spans
    };
    // The operation's frame, Frame1_2, with its boxes in tab order.
    void crearMarcoOperacion(std::initializer_list<CampoOperacion> campos);
    // The search list and its button; then the window's buttons through crearBoton.
    void crearBusqueda();
    QPushButton* crearBoton(const char* nombre, const char* texto, const char* pista);
    void crearBarra(); // ProgressBar1
    // Search row, bar, the frames in the order given, the note, the buttons.
    void disponer(std::initializer_list<QWidget*> marcos, std::initializer_list<QPushButton*> botones);

    // The hidden label that holds the row on screen ("" for a new one).
    QLabel* etiquetaClave_ = nullptr;
    QLineEdit* campo(const QString& nombre, int indice) const;
    qlonglong clave() const;
    // Loads the agent's frame for the taxpayer and the registration row.
    void cargarAgente(qlonglong cmdId);
    // Whether the agent's frame holds what is stored, reading it again when
    // the last read failed (false, told why, when it still cannot be read).
    bool agenteAlDia();
    // Takes a row that is gone out of the search list.
    void quitarDeLista(qlonglong key);
    // Loads a stored row and its registration row over the window, with its
    // key, in the one read that finds it; the window stays as it was when the
    // row is gone or unread (the load then told why).
    Agentes::Carga cargarFila(qlonglong key);
    // A save or a delete the row's marks refuse: says why; a row gone leaves
    // the list, a declared one is shown as stored.
    Guardado rechazarMarcada(const MarcasDDJJ::Marcas& m, bool guardar);
    // The amounts computed again from the base and the rate.
    void calcularImportes();
    void validarNumero(QLineEdit* caja);
    void validarEntero(QLineEdit* caja);
    bool validarCaja(MaskEdBox* caja, bool cuit);
    void llenarPorCaja(bool cuit);
    // The operation's boxes a counterparty fill leaves empty.
    virtual void vaciarOperacion() = 0;
    void avisarPagos();
    // The checks on leaving and the sign colour of the amount boxes, the row
    // field's empty columns and the provinces: what both windows' loads do
    // once their controls exist.
    void conectarCampos(std::initializer_list<int> enteros, std::initializer_list<int> fechas);
    void cargarVacio(const QString& sqlVacio);

    const Textos& textos_;
    bool ocupado_ = false;
    bool agenteLeido_ = false;
};
