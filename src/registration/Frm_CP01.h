#pragma once
// The registration window "Actualización de Datos": one CP01 filing of the
// current taxpayer, opened by the CP01 menu either as a new filing of a kind
// (a copy of the latest filing for the kinds 2 to 6) or on a stored filing.
//
// Every field carries its column in "DataField" and its name as objectName;
// arrays are named Name_Index (Text1_35, Entero_68, Fecha_100, Combo1_301,
// CUIT_0, IngBrut_0, Txt_Only_42, Fantasia_0, Contribuyente_1, DiaMes_0,
// Option3d1_10, OptionResul_1, Pict_Personas_0, Picture3_2, ...). Tab
// controls: vsIndexTab1 (Personas | Inf. Complementaria | Domicilio Fiscal |
// Actividades), vsIndexTab2 (Responsable 1..5, on the legal-person panel),
// vsIndexTab3 (Comercio &1..3 | Aperturas Com.). The four activity grids
// TDBGrid1..TDBGrid4 show ArrayComercio1..3 and ArrayAperturas.
#include "platform/Grilla.h"
#include "platform/ListaDatos.h"
#include "platform/Ventana.h"
#include "registration/PaginasCP01.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class MaskEdBox;
class VSPrinter;

// What the menu hands to the window when it opens it.
struct EntradaCP01 {
    qlonglong cmdId = 0; // the current taxpayer (main window's Cmd_ID)
    QString contribuyente; // main window's Lab_Contribuyente_Selecc, for the caption
    QString menuCP01Id; // the menu's CP01_ID: the filing to open or to start from
    int personas = 0; // the menu's Personas option: 0 natural, 1 legal, -1 none
    QString tramiteElegido; // caption of the chosen kind, "" for a stored filing
};

class Frm_CP01 : public Ventana {
    Q_OBJECT
public:
    explicit Frm_CP01(const EntradaCP01& entrada, QWidget* padre = nullptr);
    ~Frm_CP01() override;

    // ---- Hidden labels and filing identity
    QLabel* Cmd_ID = nullptr;
    QLabel* CP01_ID = nullptr;
    QLabel* Com_ID = nullptr;
    QLabel* Lab_Personas = nullptr;
    QLabel* Lab_TipoTramite = nullptr;
    QLabel* Lab_FormCP01 = nullptr; // CP01_FormCP01: 1 in every filing saved here
    QLabel* OptionResul[2] = {};

    // ---- Containers
    QTabWidget* vsIndexTab1 = nullptr;
    QTabWidget* vsIndexTab2 = nullptr;
    QTabWidget* vsIndexTab3 = nullptr;
    QWidget* Pict_Personas[2] = {};
    QWidget* Picture3[4] = {};
    QGroupBox* Frame2 = nullptr;
    QWidget* TapaPict = nullptr;

    // ---- Activity grids and their arrays
    Grilla* TDBGrid1 = nullptr;
    Grilla* TDBGrid2 = nullptr;
    Grilla* TDBGrid3 = nullptr;
    Grilla* TDBGrid4 = nullptr;
    XArrayDB ArrayComercio1, ArrayComercio2, ArrayComercio3, ArrayAperturas;
    Grilla* GrillaNumero(int n) const; // 1..4
    XArrayDB& ArrayNumero(int n); // 1..4

    // ---- Buttons and lists
    QPushButton* Guardar = nullptr;
    QPushButton* Cmd_Imprimir = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QPushButton* Com_Help = nullptr;
    QPushButton* Cmd_PreviewPrint = nullptr;
    QPushButton* Cmd_PreviewCancel = nullptr;
    QPushButton* AgregActCom[3] = {}; // AgregActCom1..3
    QPushButton* BorrarActcom[3] = {}; // BorrarActcom1..3
    QPushButton* Cmd_ApCom_AgreAct = nullptr;
    QPushButton* Cmd_ApCom_BorrAct = nullptr;
    QPushButton* Cmd_Com_Nuevo = nullptr;
    QPushButton* Cmd_Com_Guardar = nullptr;
    QPushButton* Cmd_Com_Borrar = nullptr;
    QPushButton* Cmd_ImpAperCom = nullptr;
    ListaDatos* Lst_Com = nullptr;

    // ---- Field arrays by index (nullptr when the index does not exist)
    QLineEdit* Text1(int i) const;
    QLineEdit* Txt_Only(int i) const;
    QLineEdit* Entero(int i) const;
    QLineEdit* Fecha(int i) const;
    QLineEdit* DiaMes(int i) const;
    QLineEdit* Fantasia(int i) const;
    QLineEdit* Contribuyente(int i) const;
    QComboBox* Combo1(int i) const;
    MaskEdBox* CUIT(int i) const;
    MaskEdBox* IngBrut(int i) const;
    QRadioButton* Option3d1(int i) const;

    // ---- Window-level values
    QString TramiteElegido;
    bool TramiteExistente = false;
    bool DatosCargados = false;
    QStringList DescripcionesTipoDoc;
    QString CamposComercio;
    QString SQLComercios;
    bool ListaComerciosSinLeer = false; // the store list shows what a save or delete wrote, unread
    QString FechaPresentacion;
    // A presentation date already asked and accepted for the store that is about
    // to be printed: the saves of that print use it and ask nothing.
    QString fechaAcordada_;
    const EntradaCP01& Entrada() const { return entrada_; }

    // The kind number of the filing on screen (first character of Lab_TipoTramite).
    int NumeroTramite() const;

    // ---- Life cycle
    // The first activation: loads the filing and sets the window up by kind.
    // Later calls do nothing.
    void Form_Activate();

    // ---- Loading
    // Grid n (1..4) could not be read: it shows what it showed before and no
    // save writes its lines until a read succeeds.
    bool LineasSinLeer(int n) const;
    // Why the filing the window opened with is not shown ("" when it is).
    QString TramiteSinLeer() const { return tramiteSinLeer_; }
    // Grid n shows `lineas`, read or just written.
    void PonerLineas(int n, const XArrayDB& lineas);
    void Cargar_Tabla();
    void Cargar_Tabla2();
    void Cargar_Tabla3();
    void Cargar_Tabla4();
    void CambiaPersonaJuridica();
    // Sets the person kind and runs what its change runs.
    void PonerPersonas(const QString& personas);
    void Lab_Personas_Change();
    // Pushes the mirror's caption back to its option group.
    void OptionResul_Change(int grupo);
    void PonerOptionResul(int grupo, const QString& caption);

    // ---- Saving
    // The one save of a filing; preguntarFecha asks for the presentation date
    // (printing). True only when the filing was stored.
    bool GuardarCP01(bool preguntarFecha);
    // Asks for the presentation date; sets FechaPresentacion when confirmed.
    void PreguntaFechaPresent();
    void Guardar_Tabla();
    void Guardar_Tabla2();
    void Guardar_Tabla3();
    void Guardar_Tabla4();
    // Rewrites activity table n (1..4) from its array under `clave`, inside the
    // caller's transaction, without reloading the grid; "" when done, else the
    // message of what failed (the caller rolls back).
    QString EscribirTabla(int n, qlonglong clave);

    // ---- Checks (the field checks of the filing; every one passes until they are written)
    bool Control_Campos();
    bool Control_Campos_Excluyente();

    // ---- Printing (Frm_CP01_Impresion.cpp)
    QString NumeroFormulario; // the form number of the latest print
    VSPrinter* VSPrinter1 = nullptr; // the preview, behind Cmd_PreviewPrint and Cmd_PreviewCancel
    // What a print prints, taken as values when it begins: the pages' texts
    // and each grid's lines as its save writes them (1..4). The saves inside
    // the print, and the reads that follow them, change none of it.
    struct ValoresImpresion {
        PaginasCP01::Lector leer;
        XArrayDB lineas[5];
    };
    ValoresImpresion TomarValoresImpresion() const;
    // The pages: each draws one page on VSPrinter1, stamps it and writes its
    // line; false, with the file and the reason in *error, when the line could not be written.
    bool Imprimir_Cp01Hoja1(const ValoresImpresion& valores, QString* error = nullptr);
    bool Imprimir_Cp01Hoja2(const ValoresImpresion& valores, QString* error = nullptr);
    bool Imprimir_ApertComercio(const ValoresImpresion& valores, QString* error = nullptr);
    // The texts the pages read, as the window shows them.
    PaginasCP01::Lector LectorPaginas() const;

public slots:
    void Cmd_Imprimir_Click();
    void Cmd_ImpAperCom_Click();
    void Cmd_PreviewPrint_Click();
    void Cmd_PreviewCancel_Click();
    void Guardar_Click();
    void Cmd_Aceptar_Click();
    void Com_Help_Click();
    void Option3d1_Click(int indice);

protected:
    void showEvent(QShowEvent* ev) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    bool Control_Validate(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;
    bool Tab_Switching(QTabWidget* tabs, int pagina) override;
    void Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift) override;

private:
    void focoAlAbrir();
    void construir();
    void Form_Load();
    void cargarListas();
    // Reads grid n's lines into its array; false (said, the grid as it was and
    // marked unread) when they could not be read.
    bool cargarGrilla(int n);
    // Grid n shows its stored lines, read now when they were not.
    bool asegurarLineas(int n);
    // Reads the filing the window opened with (Form_Activate) and shows it;
    // false, said and the window as it was, when it could not be read or is gone.
    bool cargarTramite();
    // A filing that could not be read at opening is read at the first action
    // that needs it; false (the action stops) unless it had been read.
    bool tramiteLeido();
    // What the kind of filing shown sets up: pages, locks, buttons.
    void prepararPorTramite();
    // Grid n after its lines were stored under `clave`: read back, or as written.
    void mostrarEscritas(int n, qlonglong clave);
    // "" when the row of `clave` (0: none yet) is in the table; else why not:
    // `error` with the cause when it could not be read, `borrada` when it is gone.
    QString faltaFila(const QString& tabla, const QString& columna, qlonglong clave, const QString& error,
                      const QString& borrada);
    // "" when the taxpayer's filings let a new filing of the kind shown be
    // stored (read inside that filing's save, as the menu read them), else why not.
    QString tramitePermitido();
    void guardarGrilla(int n);
    void aplicarColumnaCese(bool bloqueada);
    void enlazarNombres();
    // Field behaviours, activity rows, store openings and tabs (Frm_CP01_Campos.cpp).
    void conectarCampos();
    void camposGotFocus(QWidget* control);
    void camposLostFocus(QWidget* control);
    bool camposValidate(QWidget* control);
    void agregarActividad(int grilla);
    void borrarActividad(int grilla);
    // 0 Nuevo, 1 Guardar, 2 Borrar, 3 list click, 4 Guardar keeping the store
    // shown (the store-opening print); true when stored or deleted.
    bool comercios(int boton);
    void vsIndexTab3_Cambio();
    // Printing (Frm_CP01_Impresion.cpp).
    void prepararImpresion();
    bool revisarPersonas();
    bool revisarComercio(int n);
    bool guardarComercioMostrado();
    void imprimirDocumento(bool apertura, const ValoresImpresion& valores);

    EntradaCP01 entrada_;
    bool sincronizandoNombre_ = false;
    bool activando_ = false;
    bool lineasSinLeer_[5] = {};
    QString tramiteSinLeer_;
};
