#pragma once
// "Plan de Facilidades de Pago": the payment plans the authority granted the
// current taxpayer. Shows the taxpayer's registration data, lists the plans of
// every registration row of the taxpayer (newest first), enters a new plan in
// the entry panel (always an insert), deletes the current plan and opens the
// instalment window ("Form Pago").
//
// Named children: Cmd_ID, CP01_ID, PFP_ID (hidden labels), Frame1 with Text1_n,
// Frame2 with TDBGrid1, PictIngreso with Text2, Numero_0..3, Fecha_0..1,
// Entero_0, Text1_1, Salir, ComCancelar; Com_Help, Command4, Command2,
// Command6, Command3; Mensaje.
#include "platform/Ventana.h"

#include <map>
#include <memory>

class GrillaEnlazada;
class QLabel;
class QLineEdit;
class QPushButton;
class Recordset;

class Frm_PFP : public Ventana {
    Q_OBJECT
public:
    // `principal`: the main window, whose labels Cmd_ID and
    // Lab_Contribuyente_Selecc name the current taxpayer.
    explicit Frm_PFP(QWidget* principal, QWidget* padre = nullptr);
    ~Frm_PFP() override;

    QLabel* Cmd_ID = nullptr;
    QLabel* CP01_ID = nullptr;
    QLabel* PFP_ID = nullptr;
    std::map<int, QLineEdit*> Text1; // registration boxes and 1 (PFP_NumPFP)
    GrillaEnlazada* TDBGrid1 = nullptr;
    QWidget* PictIngreso = nullptr;
    QLineEdit* Text2 = nullptr;
    QLineEdit* Numero[4] = {};
    QLineEdit* Fecha[2] = {};
    QLineEdit* Entero0 = nullptr;
    QPushButton* Salir = nullptr;
    QPushButton* ComCancelar = nullptr;
    QPushButton* Com_Help = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command3 = nullptr;

    bool Cargar_Grilla(); // false: unread, the list as it was and the user told why
    bool EnIngreso() const;
    Recordset& Lista() { return *lista_; }

    // How "Form Pago" opens the instalment window (tests replace it).
    using AbridorCuotas = std::function<void(Frm_PFP& plan, const QString& cp01Id)>;
    static void FijarAbridorCuotas(AbridorCuotas abrir);

public slots:
    void Form_Activate();
    void Command2_Click();
    void Salir_Click();
    void ComCancelar_Click();
    void Command4_Click();
    void Command6_Click();
    void Com_Help_Click();

protected:
    void Control_KeyPress(QWidget* control, int& tecla) override;
    bool Control_Validate(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;
    void resizeEvent(QResizeEvent* ev) override;

private:
    void modoLista();
    void colocarPanel();
    // The list after a plan left the database: read again, or emptied and
    // marked unread when it cannot be.
    void releerSinBorrado();
    QWidget* principal_;
    std::unique_ptr<Recordset> lista_;
};
