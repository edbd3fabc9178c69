#pragma once
// The annual-return window "Formulario CP02": one taxpayer's annual return of
// one year and kind ("Original" or "Rectificativa"), started, reopened from
// the list of stored returns, filled in and deleted. The rules it applies live
// beside it without a window (ReglasCP02, ActividadesCP02, AlmacenCP02).
//
// Controls carry their names as objectName; arrays are Name_Index (Entero_0,
// Numero_4, Text1_35, Text2_10, Fecha_11, Option1_2, Option3D1_1,
// OptionResul_0). Pages of vsIndexTab1: "Período", "Zirodozo Anual",
// "Anticip. e Imp. Min.", "Deter. Saldo", "Act. Exentas"; until a period is
// accepted only the first one shows.
//
// Saving and printing (Frm_CP02_Impresion.cpp): "&Guardar" checks and stores
// the return with its lines in one transaction; "&Imprimir" stores it and
// prints its two pages into the preview VSPrinter1, each with its stamp and
// its line of the file "CP02_<number>.txt" (PaginasCP02, HojasCP02,
// ImpresionCP02).
#include "annual/AlmacenCP02.h"
#include "platform/Grilla.h"
#include "platform/ListaDatos.h"
#include "platform/Ventana.h"

#include <QString>
#include <optional>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class VSPrinter;
namespace PaginasCP02 {
struct Fuente;
}

// What the main window hands over when it opens the window.
struct EntradaCP02 {
    QString cmdId; // caption of the main window's Cmd_ID
    QString contribuyente; // caption of its Lab_Contribuyente_Selecc
    QString cp01Id; // the latest registration filing's key (AbrirModulos::CP01_ID())
};

class Frm_CP02 : public Ventana {
    Q_OBJECT
public:
    explicit Frm_CP02(const EntradaCP02& entrada, QWidget* padre = nullptr);
    ~Frm_CP02() override;

    // ---- Hidden labels
    QLabel* Cmd_ID = nullptr;
    QLabel* CP01_ID = nullptr; // bound to CP01_ID
    QLabel* CP02_ID = nullptr; // bound to CP02_ID; empty while the return is not stored
    QLabel* OptionResul0 = nullptr; // "OptionResul_0", bound to CP02_Tramite

    // ---- Pages
    QTabWidget* vsIndexTab1 = nullptr;
    QString TitulosSolapas; // "Período|Zirodozo Anual|..."
    bool Activado = false;

    // ---- Grids and their arrays
    Grilla* TDBGrid1 = nullptr; // activities, over TablaImpAnual (30 x 7)
    Grilla* TDBGrid2 = nullptr; // months, over TablaAnticipo (12 x 9)
    XArrayDB TablaImpAnual;
    XArrayDB TablaAnticipo;

    // ---- Fields outside the control arrays
    QLineEdit* NumEmpleados = nullptr;
    QLineEdit* Exento = nullptr;
    QLineEdit* NoGravado = nullptr;
    QLineEdit* Gravado = nullptr;
    QLineEdit* TasaCero = nullptr;
    QLineEdit* TotalZirodozos = nullptr;
    QRadioButton* Option1[3] = {}; // "Mínimo Mensuales", "Mínimo Anuales", "Mínimo Mensuales y Anuales"
    QRadioButton* Option3D1[2] = {}; // "Original", "Rectificativa"
    QGroupBox* FrameDatos = nullptr; // "Datos Referenciales del Agente"

    // ---- Control arrays by index (nullptr when the index does not exist)
    // Text1: registration data (0 name, 1 province, 2 gross-income number, 3 CUIT,
    // 4 VAT condition, 5 year closing, 16/17 telephone, 18 postal code, 35-42 address).
    QLineEdit* Text1(int i) const;
    QLineEdit* Text2(int i) const; // 10k legal norm, 10k+1 number (exemption rows k = 1..5)
    QLineEdit* Entero(int i) const; // 0 period, 10k exemption year
    QLineEdit* Numero(int i) const; // 0, 1, 4, 5, 7 balance; 10k percentage, 10k+2 income covered
    QLineEdit* Fecha(int i) const; // 10k start, 10k+1 end of exemption k

    // ---- List and buttons
    ListaDatos* Cbox_Buscar = nullptr;
    QPushButton* Cmb_Buscar = nullptr;
    QPushButton* Cmd_Alta = nullptr;
    QPushButton* Cmd_Borrar = nullptr;
    QPushButton* Cmd_Guardar = nullptr;
    QPushButton* Cmd_Imprimir = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QPushButton* Com_Help = nullptr;
    QPushButton* Cmd_CallAccesorios = nullptr;
    QPushButton* Cmd_AcepPeriodo = nullptr;
    QPushButton* Cmd_PreviewPrint = nullptr;
    QPushButton* Cmd_PreviewCancel = nullptr;
    QHBoxLayout* Botonera = nullptr; // the row of the preview buttons
    QVBoxLayout* Cuerpo = nullptr; // the window's main column (a preview goes here)

    // ---- Values of the save-and-print command
    bool ImprimirAlGuardar = false;
    QString NumeroFormulario;
    VSPrinter* VSPrinter1 = nullptr; // the preview, over the pages while it shows a document

    // ---- Save and print
    void Cmd_Guardar_Click();
    void Cmd_Imprimir_Click();
    void Cmd_PreviewPrint_Click();
    void Cmd_PreviewCancel_Click();
    // The pages, on the preview's current page; false (with *error) when the
    // page's line could not be written.
    bool Imp_Pag1(QString* error);
    bool Imp_Pag2(QString* error);
    // What the pages read of the window.
    PaginasCP02::Fuente FuentePaginas() const;

    // ---- Life cycle and commands
    void Form_Activate(); // the first activation; later calls do nothing
    void Cbox_Buscar_Click();
    void CP02_ID_Change();
    void Cmd_Alta_Click();
    void Cmb_Buscar_Click();
    void Cmd_Borrar_Click();
    void Cmd_AcepPeriodo_Click();
    void Cmd_Aceptar_Click();
    void Com_Help_Click();
    void Cmd_CallAccesorios_Click();

    // ---- Lines
    // Each loader reads into an array of its own and puts it in the grid only
    // once read: false (the cause shown) when the read failed, the grid as it was.
    bool Cargar_TablaImpAnual();
    bool Cargar_TablaAnticipo();
    bool Cargar_New_Actividades();
    // Replace the stored lines of the return CP02_ID names (the caller reloads
    // the grids once the save is confirmed); false when the database refused:
    // the grid keeps what was typed.
    bool Guardar_TablaImpAnual();
    bool Guardar_TablaAnticipo();

    // ---- Computations
    void CalculaZirodozo();
    void SumTotal();
    void CalculaTotalGrid2();

    // ---- Kind of return
    void Option3D1_Click(int indice);
    // Selects the option whose caption the mirror holds (after a bound load).
    void OptionResul_Change();
    // Shows all five pages, or the period page alone.
    void PonerSolapas(bool todas);
    // A check that could not be read: the pages stay collapsed and the reason is shown.
    void errorLectura(const QString& motivo);

    // The calculator the button starts: the first desktop calculator found on the
    // program path, "" when none is installed.
    static QString BuscarCalculadora();

    // The list query of the taxpayer's stored returns.
    QString ConsultaLista() const;

protected:
    void showEvent(QShowEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override; // the preview stays over the pages
    void Form_KeyPress(int& tecla) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    bool Control_Validate(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;
    bool Tab_Switching(QTabWidget* tabs, int pagina) override;

private:
    void construir();
    void prepararImpresion();
    // The registration row the window shows for reference (and prints); false
    // (said by the load) when it could not be read.
    bool leerRegistro();
    // Whether the stored return `id` is still there: its period in *periodo;
    // nullopt when that could not be read (the cause shown), false when it is
    // gone (said too).
    std::optional<bool> existe(qlonglong id, QString* periodo);
    // The lines of the return `id` (0: a return not stored, whose activities
    // come from the registration for `periodo`), read whole; false when a read
    // failed (its cause shown), the arrays then to be thrown away.
    // A read that fails is said in a box, or given in *falla when asked for
    // (a save says it once its transaction is over).
    bool leerImpAnual(qlonglong id, const QString& periodo, XArrayDB& tabla, QString* falla = nullptr);
    bool leerAnticipo(qlonglong id, XArrayDB& tabla, QString* falla = nullptr);
    void ponerImpAnual(const XArrayDB& tabla);
    void ponerAnticipo(const XArrayDB& tabla);
    // The list item of the return `id`, -1 when it is not listed.
    int filaDe(qlonglong id) const;
    void elegirFila(int fila); // selects without loading
    bool revisarAntesDeGuardar();
    bool guardar();
    // After a save whose list was not read again: the list holds the return
    // saved, under its key, as the save wrote it.
    void listarGuardada();
    // False only when the registration row could not be read (said).
    bool imprimir();
    void construirGrillas();
    void conectar();
    void Form_Load();
    // False when the list could not be read: it keeps what it showed.
    bool llenarLista(const QString& sql);
    void seleccionarPrimero();
    void aplicarTipoPorDefecto();
    void vsIndexTab1_Cambio(int pagina);
    bool periodoFijo();
    void TDBGrid1_KeyDown(int& tecla);
    void TDBGrid1_KeyPress(int& tecla);
    void TDBGrid1_FormatText(int col, QString& valor, int bookmark);
    void TDBGrid2_KeyDown(int& tecla);
    void TDBGrid2_KeyPress(int& tecla);
    void TDBGrid2_CellEdited();
    void mostrarMensajes(const QStringList& mensajes);
    qlonglong clave(const QLabel* etiqueta) const;
    // The period and kind the window shows.
    CP02::Identidad identidad() const;

    EntradaCP02 entrada_;
    bool activando_ = false;
    // The registration row was read: until it is, a print reads it again first.
    bool registroLeido_ = false;
    // The activities grid holds the lines of the return or period on screen;
    // false after a load of them failed and left another's lines there.
    bool actividadesLeidas_ = true;
    bool releida_ = true; // the last save read its lines back
    bool Calculando = false;
    bool EnterGrid2 = false;
    bool cambioPeriodo_ = false; // the changed mark of Entero(0)
    bool cambioTramite_ = false; // the changed mark of OptionResul(0)
    // The period and kind the return on screen was accepted under, or stored
    // with (loaded or saved); none after "Nuevo" and a refused acceptance.
    // A save that writes another is checked as the acceptance would.
    std::optional<CP02::Identidad> aceptado_;
    int pagina_ = 0;
    bool volviendoPagina_ = false;
};
