#pragma once
// The main window: the taxpayer register with its search, the panel of module
// buttons, the blinking pictures and the hover hints in the status strip.
//
// Named children other windows read or drive (objectName):
//   Cmd_ID (hidden label, CMD_ID of the current taxpayer, "" none),
//   CP01_FormCP01 (hidden label, registration state "", "2", "0", ...),
//   Lab_Contribuyente_Selecc ("  " + name of the current taxpayer),
//   MiMsg (status strip), Picture2 (panel of module buttons), PicTapa (cover),
//   Txt_Buscar, TDBGrid1, Label1, Pict_Ojos_0 / Pict_Ojos_1, Timer1, and the
//   thirteen buttons Salir, Com_Help, Cmd_Alta, Cmd_ModifContrib,
//   Cmd_BajaContrib, Cmd_BuscarGrilla, Cmd_Cp01, Cmd_Sid3, Cmd_Cp02, Cmd_ARP,
//   Cmd_PFP, Cmd_IB08, Cmd_Indices.
// Whoever writes Cmd_ID should do it through PonerCmdID (or call
// Cmd_ID_Change afterwards) so that the buttons follow at once; a caption
// written directly is noticed at the next tick of the blinking timer.
#include "platform/Ventana.h"
#include "shell/VistaPrincipal.h"

#include <QPointer>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class QTimer;
class QWindow;
class Recordset;
class GrillaEnlazada;

class Frm_Principal : public Ventana, public VistaPrincipal {
    Q_OBJECT
public:
    // The one main window, created (and loaded) on first use.
    static Frm_Principal* Instancia();
    static bool Cargada();
    ~Frm_Principal() override;

    // The numeric value of a caption as the windows read Cmd_ID: its leading digits, 0 for "".
    static qlonglong ValorCmdID(const QString& caption);

    QLabel* Cmd_ID = nullptr;
    QLabel* CP01_FormCP01 = nullptr;
    QLabel* Lab_Contribuyente_Selecc = nullptr;
    QLabel* MiMsg = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Pict_Ojos[2] = {};
    QLineEdit* Txt_Buscar = nullptr;
    GrillaEnlazada* TDBGrid1 = nullptr; // the list, read-only, bound to Lista()
    QFrame* Picture2 = nullptr;
    QWidget* PicTapa = nullptr;
    QWidget* vsElasticLight1 = nullptr;

    QPushButton* Salir = nullptr;
    QPushButton* Com_Help = nullptr;
    QPushButton* Cmd_Alta = nullptr;
    QPushButton* Cmd_ModifContrib = nullptr;
    QPushButton* Cmd_BajaContrib = nullptr;
    QPushButton* Cmd_BuscarGrilla = nullptr;
    QPushButton* Cmd_Cp01 = nullptr;
    QPushButton* Cmd_Sid3 = nullptr;
    QPushButton* Cmd_Cp02 = nullptr;
    QPushButton* Cmd_ARP = nullptr;
    QPushButton* Cmd_PFP = nullptr;
    QPushButton* Cmd_IB08 = nullptr;
    QPushButton* Cmd_Indices = nullptr;

    // The list's recordset; its current row is the grid's current row.
    Recordset& Lista();

    // What the taxpayer and module buttons drive (VistaPrincipal).
    QWidget* Dueno() override { return this; }
    QString CmdID() const override;
    QString Mensaje() const override;
    void PonerMensaje(const QString& texto) override;
    void PonerContribuyente(const QString& caption) override;
    void PonerFormCP01(const QString& caption) override;
    QWidget* Panel() override;
    QWidget* Tapa() override { return PicTapa; }
    QWidget* BotonPorNombre(const QString& nombre) override;
    // A module window closed: Form_Activate, at once.
    void VolverDeVentana() override;
    // The taxpayer's row leaves the list shown (the rows read stay otherwise),
    // and it stops being current.
    void QuitarContribuyente(qlonglong cmdId) override;

    // The activation: button states, the list when no taxpayer is current,
    // the blinking, the splash window closed the first time.
    void Form_Activate();

public slots:
    // Fills the list from CMD with the search text and settles the current taxpayer.
    void CargarGrilla() override;
    // Reads the current taxpayer's registration state into CP01_FormCP01.
    void Estado_CP01();
    // Recomputes the state and enables the buttons from it.
    void Cmd_ID_Change() override;
    // Writes Cmd_ID; a changed caption runs Cmd_ID_Change.
    void PonerCmdID(const QString& caption) override;
    // The grid's current row changed: the current taxpayer follows it.
    void RowChanged();
    void Salir_Click();
    void Com_Help_Click();
    void Cmd_BuscarGrilla_Click();

    // A tick of the blinking timer.
    void Timer1_Timer() override;

protected:
    void Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;
    void changeEvent(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    Frm_Principal();
    void Form_Load();
    void Form_Unload();
    void ArmarControles();
    QPushButton* Boton(QWidget* padre, const char* nombre, const QString& caption, const QString& tooltip,
                       const QString& hover);
    void AlCambiarVentanaActiva(QWindow* ventana);
    void PrimeraActivacion();
    void EnlazarGrilla();
    // The list read again after a failed read; true once it was read.
    bool ReintentarLista();
    void VolverABusqueda();
    // The grid on the current taxpayer's row (true), or on none when the list does not hold it.
    bool MostrarFilaActual();
    // The name column within the room the other captions leave.
    void AjustarColumnaNombre();
    // The registration state of a taxpayer; false when it could not be read.
    bool LeerEstado(qlonglong cmdId, QString* estado);

    std::unique_ptr<Recordset> lista_;
    bool splashCerrado_ = false;
    bool activada_ = false;
    bool volvioDeVentana_ = false;
    bool enlazando_ = false;
    bool dejandoBusqueda_ = false; // the search box's search runs as the box is left
    bool volverABusqueda_ = false; // that search found nothing: the box takes the focus back
    bool aSalir_ = false; // the activation puts the focus on "Salir"
    bool cerrada_ = false;
    bool listaSinLeer_ = false; // the last load could not read the list
    QString avisoFila_; // why a row chosen was not taken, said once the choosing click is over
    QPointer<QWidget> gestoTragado_; // where a dropped press's release and double click go unseen
    QString estadoDe_; // the Cmd_ID whose state CP01_FormCP01 holds
    QString cmdIdVisto_;
};

// The main window when it is loaded, for the windows that read the current
// taxpayer from it; nullptr otherwise.
Frm_Principal* VentanaPrincipal();
