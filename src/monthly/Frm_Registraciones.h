#pragma once
// One register of deductions ("Retenciones...", "Percepciones...", "Otros
// Pagos...", "Compensaciones...") of the return loaded in the monthly-return
// window: its rows with count and total, adding, changing and deleting rows,
// deleting all, and the import panel. When it closes, however it is closed,
// it writes the register's total and count into the window's two boxes.
#include "platform/Ventana.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QSet>
#include <memory>

class GrillaEnlazada;
class MaskEdBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Recordset;
class PanelImportacion;

// What the monthly-return window hands over: the register table (one of the
// four names, checked), its amount box and count label, the return's key and
// period.
struct EntradaRegistros {
    QString tabla;
    QLineEdit* monto = nullptr; // Contrib(i)
    QLabel* cantidad = nullptr; // Contrib_Reg(i)
    QString sidId, mes, anio;
};

class Frm_Registraciones : public Ventana {
    Q_OBJECT
public:
    explicit Frm_Registraciones(const EntradaRegistros& entrada, QWidget* padre = nullptr);
    ~Frm_Registraciones() override;

    const QString& TablaRegistro() const { return entrada_.tabla; }

    // ---- Entry panel "Picture1"
    QWidget* Picture1 = nullptr;
    QLineEdit* Fecha = nullptr; // Fecha_0
    QLineEdit* Concepto = nullptr; // Text1_1
    QLineEdit* Monto = nullptr; // Monto_0
    MaskEdBox* IngBrut = nullptr; // agent number
    QLineEdit* Agente = nullptr; // Text1_5
    MaskEdBox* CUIT = nullptr;
    QLineEdit* Txt_Mes = nullptr;
    QLineEdit* Txt_Anio = nullptr; // objectName "Txt_Año"
    QLabel* Sid_ID = nullptr;
    QLabel* Per_ID = nullptr;

    // ---- List
    GrillaEnlazada* TDBGrid1 = nullptr;
    QLabel* Lab_TotalRegistros = nullptr;
    QLabel* Lab_MontoTotal = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1[4] = {};
    QLabel* Lab_Mensaje = nullptr;

    // ---- Buttons
    QPushButton* Nuevo = nullptr;
    QPushButton* Guardar = nullptr;
    QPushButton* Borrar = nullptr;
    QPushButton* BorrarTodos = nullptr;
    QPushButton* Importar = nullptr;
    QPushButton* Com_Help = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;

    // The import panel (vsImport).
    PanelImportacion* vsImport = nullptr;

    bool ListaActiva = false;
    // Whether the window's register boxes were given the stored totals on
    // closing; when not, they were left as they were and the user told why.
    bool TotalesDevueltos() const { return totalesLeidos_; }

    void VerTabla();
    void Form_Activate();

public slots:
    void Nuevo_Click();
    void Guardar_Click();
    void Borrar_Click();
    void BorrarTodos_Click();
    void Importar_Click();
    void Cmd_Aceptar_Click();
    // The import panel.
    void Command1_Click(); // "&Información"
    void Com_IngresarDatos_Click();
    void Command2_Click(); // "&Cerrar"

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void Form_KeyPress(int& tecla) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;

private:
    void construir();
    void Fecha_LostFocus();
    void IngBrut_LostFocus();
    void TDBGrid1_RowChanged();
    // Chooses again, without loading, the row the entry panel holds (none when it holds no stored row).
    void volverAlMostrado();
    // Rows known gone (deleted here while the list could not be read again,
    // or by another program) leave the list shown until it is read.
    void ocultarBorrados();
    // Every row of the list is gone ("Borrar todos"): none stays listed.
    void vaciarLista();
    // A row named gone here leaves the list, and the list and its totals are
    // read again (failing, the totals are read once more on closing).
    void quitarBorrado(qlonglong id);
    void botones(bool habilitados);
    // The import panel lies over the whole dialog (Frm_Registraciones_Importar.cpp).
    void ajustarImportacion();
    void crearImportacion();
    qlonglong clavePer() const;
    qlonglong claveSid() const;

    EntradaRegistros entrada_;
    std::unique_ptr<Recordset> lista_;
    bool activada_ = false;
    bool devuelto_ = false;
    bool importando_ = false; // a run is going on; closing the dialog stops it
    int ordenMostrado_ = -1; // the order of the rows the list shows
    // The totals shown are the stored ones: false until a read, and again
    // after a refresh that failed (a write may have changed them meanwhile).
    bool totalesLeidos_ = false;
    QSet<qlonglong> borrados_;
    QList<QPointer<QWidget>> bajoPanel_; // disabled while the import panel covers them
};
