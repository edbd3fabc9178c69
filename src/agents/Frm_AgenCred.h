#pragma once
// "Registro de Notas de Créditos": credit notes on the withholdings and
// collections a filed return already declared. The declared rows are picked
// from two read-only tabbed lists, each credit typed in Frm_AgenCredAdd and
// kept in a pending list of 32 rows, stored in one transaction; a panel lists
// the stored credit notes (not printed, or all), deletes them, writes edits at
// once and prints the ticked ones on the NCARP form.
#include "agents/FormularioNCARP.h"
#include "agents/ReglasCredito.h"
#include "platform/AccesoDatos.h"
#include "platform/Ventana.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>
#include <vector>

class Frm_AgenCredAdd;
class Grilla;
class GrillaEnlazada;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class VistaImpresion;
class VSPrinter;

// What the payment window hands over when it opens the register.
struct EntradaAgenCred {
    qlonglong cmdId = 0;
    QString contribuyente; // for the caption
    QString numAgenteRet, numAgentePer;
    QString cp01Id;
};

class Frm_AgenCred : public Ventana {
    Q_OBJECT
public:
    explicit Frm_AgenCred(const EntradaAgenCred& entrada, QWidget* padre = nullptr);
    ~Frm_AgenCred() override;

    QLabel* CP01_ID = nullptr;
    QLabel* Cmd_ID = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* Text1(int i) const;
    QLineEdit* Txt_NumAgenteRet = nullptr;
    QLineEdit* Txt_NumAgentePer = nullptr;

    QTabWidget* vsIndexTab1 = nullptr;
    GrillaEnlazada* TDB_Per = nullptr;
    GrillaEnlazada* TDB_Ret = nullptr;
    Grilla* TDBGrid1 = nullptr; // the pending list
    QPushButton* Cmd_Guardar = nullptr;
    QPushButton* Cmb_Buscar = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QPushButton* Com_Help = nullptr;

    QWidget* vsVerImprimir = nullptr;
    Grilla* TDB_Credito = nullptr;
    QRadioButton* Opt_TipoSelec[2] = {};
    QLineEdit* Txt_Busc_x_Factura = nullptr;
    QPushButton* Cmd_BuscarReg = nullptr;
    QPushButton* Cmd_Imprimir = nullptr;
    QLabel* Pic_MsgImprimir = nullptr;
    QPushButton* Cmd_Borrar = nullptr;
    QPushButton* Cmd_VerCred = nullptr;
    QPushButton* Cmd_Help1 = nullptr;
    VistaImpresion* Vista = nullptr;
    VSPrinter* VSPrinter1() const;

    Frm_AgenCredAdd* Dialogo() const { return dialogo_.get(); }
    const XArrayDB& Pendientes() const { return pendientes_; }
    // The stored credit notes listed now, in the list's order.
    struct FilaCredito {
        qlonglong id = 0;
        bool impreso = false;
        QString numFactura, base, importe, fecha, contribuyente, domicilio, numero, telefono, importeNC, ddjjNum,
            ddjjFecha;
    };
    const std::vector<FilaCredito>& Creditos() const { return creditos_; }
    bool Marca(int fila) const { return fila >= 0 && fila < marcas_.size() && marcas_[fila]; }
    void FijarMarca(int fila, bool marca);
    QString NumeroFormulario() const { return numeroFormulario_; }

    void Form_Activate();
    // Double click on a declared list: the dialog, then the pending list.
    void Elegir(bool percepcion);
    // false when the pending list is full (after the message).
    bool AddCredito(const QString& modo);
    Credito::Guardado Cmd_Guardar_Click();
    void Cmb_Buscar_Click();
    // false when the list could not be read (it stays as it was, the cause shown).
    bool QueryVerImprimir();
    void Cmd_Borrar_Click();
    void Cmd_VerCred_Click();
    void Cmd_Imprimir_Click();
    FormularioNCARP::Datos DatosNCARP() const;
    void Pic_MsgImprimir_Click();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void abrirListas();
    // The list's statement with the last confirmed search; false (the list as
    // it was, the cause in the status strip) when it could not be read.
    bool cargarLista();
    void mostrarLista(); // the grid from the notes listed and their marks
    // The list read again by the same statement, every note still listed
    // keeping its mark; false (the list as it was) when it could not be read.
    bool releerConMarcas();
    // After a delete or a print that succeeded and a list that could not be read again.
    void aplicarEscritura(const QList<qlonglong>& claves, bool borradas);
    // The page as the list shows it now: its values, and the notes it carries
    // (keys and invoice numbers, in the page's order).
    struct Pagina {
        FormularioNCARP::Datos datos;
        QList<qlonglong> claves;
        QStringList facturas;
    };
    Pagina pagina() const;
    // One note's field by the list's column name (nullptr for the mark).
    static QString* CampoDe(FilaCredito& c, const QString& campoLista);
    bool cargarAgente();
    void mostrarPendientes();
    void marcarImpresos(bool impreso);

    EntradaAgenCred entrada_;
    Recordset rsPer_, rsRet_;
    XArrayDB pendientes_;
    XArrayDB vistaCreditos_;
    std::vector<FilaCredito> creditos_;
    QVector<bool> marcas_;
    bool listaAbierta_ = false;
    bool agenteLeido_ = false; // the agent's identity was read (the NCARP form names it)
    bool listaNoImpresos_ = true; // what the list shows: the credit notes not printed, or all
    QString filtro_;
    QString fallaListas_; // why the declared rows could not be read when the window opened
    bool focoPuesto_ = false; // the first activation put the keyboard on the page's list
    std::unique_ptr<Frm_AgenCredAdd> dialogo_;
    QString numeroFormulario_;
    Pagina enPagina_; // what the page in the preview carries
};

// The payment window's "&Crédito": opens a fresh register for both agent
// numbers and the registration row given, modally over `dueno`.
void AbrirRegistroCreditos(QWidget* dueno, const QString& numAgenteRet, const QString& numAgentePer,
                           const QString& cp01Id);
