#pragma once
// "Importar Datos": the import of an agent's register from a TAB-separated
// file. Once shown it builds the grid from the register's columns, asks for
// the file and previews its first 200 records checked ("Error", "Error
// Cálculo", "Requerido" drawn in red on white); its buttons import the whole
// file in one confirmed transaction, show the file's statistics and the help.
// Either register uses it: the opener sets MiTabla, MiAg_ID and the caption of
// CP01_ID before showing it (see AbrirImportacion).
#include "agents/ImportacionRegistro.h"
#include "platform/Grilla.h"
#include "platform/Ventana.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class Frm_AgenImportar : public Ventana {
    Q_OBJECT
public:
    explicit Frm_AgenImportar(QWidget* padre = nullptr);
    ~Frm_AgenImportar() override;

    QString MiTabla; // "Form_AgentRetencion" or "Form_AgentPercepcion"
    QString MiAg_ID; // "AgRet_ID" or "AgPer_ID"
    QString ArchivoElegido; // the file chosen in the open-file dialog

    QLabel* CP01_ID = nullptr; // hidden: the registration row every imported row hangs on
    Grilla* TDBGridMuestra = nullptr;
    XArrayDB ArrayMuestra;
    QLabel* Lab_FuenteDatos = nullptr;
    QLabel* Lab_NumReg = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* TiempoRest = nullptr;
    QCheckBox* CancelImport = nullptr;
    QPushButton* Com_IngresarDatos = nullptr;
    QPushButton* Command1 = nullptr; // "&Información"
    QPushButton* ComHelpProceso = nullptr;
    QPushButton* Command2 = nullptr; // "&Cerrar"

    static constexpr int kFilasMuestra = 200;
    // The topic of the import itself (process button, open-file dialog); the
    // window has none of its own.
    static constexpr int kAyudaProceso = 1160;

    // The dialog title for a table.
    static QString TituloDialogo(const QString& tabla);

    // The preview: columns, file choice, first 200 records. False when the
    // window closed itself (no columns, dialog cancelled, a failure).
    bool Form_Activate();
    void Com_IngresarDatos_Click();
    void Command1_Click();
    void ComHelpProceso_Click();
    void Command2_Click();

    bool Importando() const { return importando_; }
    const Importacion::Resultado& UltimoResultado() const { return resultado_; }

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* ev) override;
    void closeEvent(QCloseEvent* ev) override;

private:
    void cerrar();
    void habilitar(bool si);
    Importacion::Estructura estructura_;
    Importacion::Resultado resultado_;
    bool importando_ = false;
    bool mostrada_ = false;
    bool cerrando_ = false;
};

// The opening protocol of both registers: the caller's CP01_ID, the table and
// its key column, then the window modally over the owner.
void AbrirImportacion(QWidget* dueno, const QString& cp01Id, const QString& tabla, const QString& clave);
