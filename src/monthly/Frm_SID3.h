#pragma once
// The monthly advance return CP03 (SID3) of the taxpayer selected in the main
// window: its stored returns of every registration filing, one return loaded
// with its activity lines and everything recomputed, saving and deleting.
//
// Every field carries its column in "DataField" and its name as objectName;
// arrays are named Name_Index (Text1_0..Text1_12, Contrib_0..3, Contrib_Reg_0..3,
// Label_0..3, Alias_0..2). The computing rules live in CalculoSid3, the
// statements in DatosSid3 and ActividadesSid3; the window only shows and asks.
#include "platform/Grilla.h"
#include "platform/ListaDatos.h"
#include "monthly/RegistrosSid3.h"
#include "platform/Ventana.h"

#include <QDate>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class VistaImpresion;
class VSPrinter;
namespace ImpresionSid3 {
struct Valores;
}

// What the main window hands to the window when it opens it.
struct EntradaSid3 {
    qlonglong cmdId = 0; // the main window's Cmd_ID
    QString contribuyente; // its Lab_Contribuyente_Selecc, for the caption
};

class Frm_SID3 : public Ventana {
    Q_OBJECT
public:
    explicit Frm_SID3(const EntradaSid3& entrada, QWidget* padre = nullptr);
    ~Frm_SID3() override;

    // ---- Header: the registration's data (bound "CP01") and hidden keys
    QLineEdit* Text1(int i) const { return i >= 0 && i < 13 ? text1_[i] : nullptr; }
    QLabel* Forma_de_Pago = nullptr;
    QLabel* Cmd_ID = nullptr;
    QLabel* CP01_ID = nullptr;
    QLabel* Sid_ID = nullptr;
    QPushButton* Cmd_CallAccesorios = nullptr;

    // ---- Buttons
    QPushButton* Salir = nullptr;
    QPushButton* Cmb_NuevoPer = nullptr;
    QPushButton* Cmb_Borrar = nullptr;
    QPushButton* Cmd_Guardar = nullptr;
    QPushButton* Com_Help = nullptr;
    QLabel* Pic_IngNuevoPer = nullptr;

    // ---- Pages
    QTabWidget* vsIndexTab1 = nullptr;
    // Page 0: activities and income
    Grilla* TDBGrid1 = nullptr;
    XArrayDB ArrayActividades;
    QLineEdit* Gravado = nullptr;
    QLineEdit* NoGravado = nullptr;
    QLineEdit* Exento = nullptr;
    QLineEdit* TasaCero = nullptr;
    QLineEdit* TotalZirodozos = nullptr;
    QLineEdit* TotalExentos = nullptr; // hidden
    QLineEdit* TotalIngresoPeriodo = nullptr; // hidden
    QLabel* NumEmpleados = nullptr;
    ListaDatos* Lst_Periodos = nullptr;
    // Page 1: balance
    QLineEdit* Max_ImpMin = nullptr;
    QLineEdit* Alias(int i) const { return i >= 0 && i < 3 ? alias_[i] : nullptr; }
    QLineEdit* Contrib(int i) const { return i >= 0 && i < 4 ? contrib_[i] : nullptr; }
    QLabel* Contrib_Reg(int i) const { return i >= 0 && i < 4 ? contribReg_[i] : nullptr; }
    QLabel* Label(int i) const { return i >= 0 && i < 4 ? label_[i] : nullptr; }
    QLabel* Lab_FavContrib = nullptr;
    // Page 2: amount to deposit
    QPushButton* Cmd_Imprimir = nullptr;
    QLineEdit* Txt_IB = nullptr;
    QLineEdit* Txt_Cuit = nullptr;
    QLineEdit* Txt_Tramite_Num = nullptr;
    QLineEdit* Txt_Tramite_Desc = nullptr;
    QLineEdit* Txt_Tasa = nullptr;
    QLineEdit* Txt_Mes = nullptr;
    QLineEdit* Txt_Anio = nullptr; // objectName "Txt_Año"
    QLineEdit* FechaVto = nullptr;
    QLineEdit* Saldo_Tesca = nullptr;
    QLineEdit* Interes = nullptr;
    QLineEdit* TotalContrib = nullptr;
    QLineEdit* FechaPago = nullptr;
    QLineEdit* ImporteDepositado = nullptr;

    // ---- Window state
    bool TasasIncompatibles = false;
    bool NuevoPeriodoOfrecido = false;
    bool focoPuesto_ = false; // the first activation put the keyboard where the user works
    bool CerrarVentana = false;
    bool Recalculando = false;
    QDate FechaIndiceMinima, FechaIndiceMaxima;
    QDate VtoPropuesto;
    QString NumeroFormulario;
    bool ImprimiendoAnexo = false;
    int RegistroEnCurso = 0; // the annex register being printed, 0 while a title band is

    // ---- Printing (Frm_SID3_Impresion.cpp)
    // The preview with its two buttons, hidden until a document is shown.
    VistaImpresion* Vista = nullptr;
    VSPrinter* VSPrinter1() const;
    QPushButton* Cmd_PreviewPrint() const;
    QPushButton* Cmd_PreviewCancel() const;
    // The values of one print, read from the window and the stored lines.
    ImpresionSid3::Valores ValoresImpresion() const;
    // The return page of the values taken when the print began, its stamp
    // and its submission file; false, with the reason in *error, when the
    // file could not be written.
    bool Imp_Sid3(const ImpresionSid3::Valores& v, QString* error);
    // Writes the submission file of the record under form number `numero`
    // and offers its diskette copy; false, with the reason in *error and no
    // copy offered, when the file could not be written. The caller tells the user.
    bool Diskette_Sid3(QString& linea, const QString& numero, QString* error);
    // The annex of the registers read with page 1's figures (leerRegistrosImpresion).
    void Imp_Anexo(const std::vector<RegistrosSid3::Filas>& anexo);
    void VSPrinter1_NewPage();

    // ---- Stored returns
    // False when the list could not be read (said once): it keeps its items
    // but names the return shown, and no other is loaded or cleared.
    bool Cargar_List_FormSid3();
    void Lst_Periodos_Click();
    // Loads the return chosen in the list whole: its filing's header, its
    // row and its lines are all read before anything shown changes. False
    // when one could not be read or the return is gone: the window keeps
    // the one it showed, and the box said why.
    bool CargarTabla();
    void BorrarTabla();
    // Saves the row and its lines as one; false when nothing was written (the
    // reason was shown and Sid_ID keeps its former key).
    bool Guardar_Sid3();

    // ---- Activities of a period
    void CargarTablaNew();
    void CargarTablaNewNumEmp();

    // ---- Computation
    // The grid's row taxes, buckets, footers and the tax of the period, then
    // CalcularSaldos for what follows from them.
    void CalculaZirodozo();
    void SumTotal();
    void Calc_FavorContrib();
    // Everything that follows the tax of the period and the registers'
    // totals, through the whole chain and in its order: the deductions, the
    // two balances, the interest (computed, or typed on a Rectificativa) and
    // the total to deposit. Every place that changes one of their inputs
    // calls this one function, so that they are shown, stored and printed
    // together. False when the interest could not be computed (the user was
    // told why): interest and total are then as they were, and nothing may
    // be stored or printed from them.
    bool CalcularSaldos();

    // ---- Due date, payment date and interest (Frm_SID3_Fechas.cpp)
    // Proposes the due and payment dates where they are empty, then
    // CalcularSaldos (its result; true when the period is not known yet).
    bool CalculaDefault();
    // The late interest of the balance in favour of the authority, and the
    // total to deposit: the last step of CalcularSaldos. False when it said
    // why it could not compute them (an index missing or unread, a payment
    // date that is no date); true also when there is no due date to start
    // from yet, the figures then left as they were.
    bool CalculaInteres();

    // ---- New period, registers, pages (Frm_SID3_Periodo.cpp)
    void CallRegistraciones(int indice);
    // Interest typed (white, open) on a Rectificativa (trámite "5"), computed (locked) otherwise.
    void ModoInteres();

    void Form_Activate();

    // The register table of deduction box `indice` (0 to 3).
    static QString TablaDeRegistro(int indice);
    // The calculator the tools button starts: ORMELA_CALCULADORA, else the
    // first usual one on the search path; "" when there is none.
    static QString BuscarCalculadora();
    static QString MensajeTasasIncompatibles();

public slots:
    void Cmd_Imprimir_Click();
    void Cmd_Guardar_Click();
    void Cmb_Borrar_Click();
    void Cmb_NuevoPer_Click();
    void Pic_IngNuevoPer_Click();
    void Salir_Click();
    void Com_Help_Click();
    void Cmd_CallAccesorios_Click();

protected:
    bool event(QEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    void Control_KeyDown(QWidget* control, int& tecla, Qt::KeyboardModifiers shift) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;

private:
    void construir();
    void conectar();
    void construirVista();
    void tablaTitulo(const QString& titulo);
    void Form_Load();
    void Form_Deactivate();
    void conectarFechas();
    bool fechasKeyPress(QWidget* control, int& tecla);
    void fechasGotFocus(QWidget* control);
    void fechasLostFocus(QWidget* control);
    void FechaVto_LostFocus();
    void FechaPago_LostFocus();
    void Interes_LostFocus();
    // Whether the interest box's check lets it be left with what it holds.
    bool InteresAceptado() const;
    // An exit or a start over leaving the typed interest of a stored return.
    void DejarInteres();
    void activarDespues();
    // Closes the window once the running handler has returned.
    void CerrarDespues();
    // False (said) when the registration's header could not be read: the boxes stay as they were.
    bool cargarEncabezadoInscripcion();
    void ponerImpuestoFila(int fila);
    void Contrib_Reg_Change(int i);
    void refrescarEtiquetas();
    void Alias_Change(int i);
    void Contrib_GotFocus(int i);
    // What a press on deduction box i does: stores a new return first, then opens its register.
    void Contrib_MouseDown(int i);
    void vsIndexTab1_Cambio(int pagina);
    void grillaFormatText(int col, QString& valor, int bookmark);
    void grillaKeyPress(int& tecla);
    void grillaClick();
    int indiceDe(QWidget* control, QLineEdit* const* familia, int n) const;

    EntradaSid3 entrada_;
    QLineEdit* text1_[13] = {};
    QLineEdit* alias_[3] = {};
    QLineEdit* contrib_[4] = {};
    QLabel* contribReg_[4] = {};
    QLabel* label_[4] = {};
    bool activacionPendiente_ = false;
    bool enBalance_ = false;
    bool cerrando_ = false;
    bool listaSinLeer_ = false; // the stored returns could not be listed: none is known to be missing
    bool rangoLeido_ = false; // the index range a loaded return is checked against
    bool actividadesSinLeer_ = false; // a new period's activities could not be read: its grid is no return's
    // Reads the index range again when the opening could not; false (said) when it still cannot.
    bool asegurarRango();
    // After a list that could not be read: its items name the return shown,
    // and no temporary item of a period already saved or dropped.
    void nombrarMostrado();
    void quitarDeLista(qlonglong sid);
    // Reads the four registers for a print into `leidos`, in one read each
    // for page 1's figures and the annex's rows. False when they differ from
    // the window's boxes: the boxes then show (and the return stores) what
    // was read, with every figure that follows them. Throws the print's read
    // failure when a register cannot be read.
    bool leerRegistrosImpresion(std::vector<RegistrosSid3::Filas>& leidos);
    bool imprimiendo_ = false; // a print is being produced
    // The form number and payment system the annex's headings carry: those of
    // the page being printed, whatever the window shows meanwhile.
    struct EncabezadoAnexo {
        QString numero, sistemaPago;
    } encabezadoAnexo_;
};
