#pragma once
// The CP01 filing menu: the kind of a new registration filing under the rules
// between kinds, or the list of the taxpayer's filings to modify, print or
// delete. It opens the registration window with the key of the filing to
// start from and closes once that window has closed.
//
// Named children: vsIndexTab1 (pages: 0 kinds, 1 person, 2 list), Option1_0 ..
// Option1_5 and Option1_100, Personas_0 / Personas_1, TDBGrid1 (the list),
// Cmd_ModTram, Cmd_BorrarTramite, CP01_ID (hidden label), Cmd_Prox,
// Cmd_Previo, Cmd_Cancelar, Com_Help.
#include "platform/Ventana.h"

class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class Frm_CP01Menu : public Ventana {
    Q_OBJECT
public:
    // The taxpayer's key and the caption of the main window's
    // Lab_Contribuyente_Selecc (for the window's caption).
    Frm_CP01Menu(qlonglong cmdId, const QString& contribuyente, QWidget* padre = nullptr);

    QTabWidget* vsIndexTab1 = nullptr;
    QRadioButton* Option1[7] = {}; // 0..5 the kinds, [6] is index 100
    QRadioButton* Personas[2] = {};
    QTableWidget* TDBGrid1 = nullptr;
    QPushButton* Cmd_ModTram = nullptr;
    QPushButton* Cmd_BorrarTramite = nullptr;
    QLabel* CP01_ID = nullptr;
    QPushButton* Cmd_Prox = nullptr;
    QPushButton* Cmd_Previo = nullptr;
    QPushButton* Cmd_Cancelar = nullptr;
    QPushButton* Com_Help = nullptr;

    QRadioButton* Opcion(int indice) const; // 0..5 and 100
    // The selected kind option (0..5, 100), -1 when none.
    int OpcionElegida() const;
    qlonglong CmdID() const { return cmdId_; }

    // Fills the list of the taxpayer's filings and chooses the filing `elegir`,
    // or else the first. False, said, and the list as it was, when unread.
    bool CargarGrilla(qlonglong elegir = 0);
    // After a delete the list could not be read again: it shows what the
    // delete left, and "Modificar" and "Borrar" read it before they act.
    bool ListaSinLeer() const { return listaSinLeer_; }

public slots:
    void Cmd_Prox_Click();
    void Cmd_Previo_Click();
    void Cmd_ModTram_Click();
    void Cmd_BorrarTramite_Click();
    void Cmd_Cancelar_Click();
    void Com_Help_Click();
    void TDBGrid1_RowChanged();

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void abrirRegistro();
    void mostrarPagina(int pagina);
    // The focus on a control that takes keys; `antes`, the control that had
    // it before the step, gives it up when the step disabled it.
    void asegurarFoco(const QWidget* antes = nullptr);
    // The list row of the selected filing, -1 none.
    int filaActual() const;
    // The filing chosen, still listed and still stored, read again when the
    // list is unread: its key, or 0 (said) when it cannot be acted on.
    qlonglong tramiteParaActuar(const QString& sinElegir);
    // The rows of the filings a delete took leave the list; the next row is chosen.
    void quitarFilas(qlonglong id, bool todas);

    bool listaSinLeer_ = false;

    qlonglong cmdId_;
    QString contribuyente_;
};
