#pragma once
// "Formulario IB08": the one-off payment slip of the current taxpayer for one
// of four concepts. Finds the taxpayer's latest registration itself and closes
// before it is shown when there is none, its key is wrong or it lacks the CUIT.
// The list, store, new and delete of stored slips work but stay hidden.
//
// Named children: Text1_0..2, Fecha_0, DiaMes_0, Numero_0..2, Numero_100,
// Option1_0..3, Cmd_Imprimir, Cmd_Aceptar, Tapa with Label2, Mensaje; hidden:
// List1, Cmb_Buscar, Com_Help, Cmd_Alta, Cmd_Borrar, Cmd_Guardar, Cmd_ID,
// CP01_ID, IB08_ID; the preview VistaImpresion (VSPrinter1, Cmd_PreviewPrint,
// Cmd_PreviewCancel).
#include "plans/TalonIB08.h"
#include "platform/ListaDatos.h"
#include "platform/Ventana.h"

#include <map>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class VistaImpresion;
class VSPrinter;

class Frm_IB08 : public Ventana {
    Q_OBJECT
public:
    // `principal`: the main window (label Cmd_ID).
    explicit Frm_IB08(QWidget* principal, QWidget* padre = nullptr);
    ~Frm_IB08() override;

    // The load's checks; false when the window must not be shown (its message was given).
    bool Form_Load();

    std::map<int, QLineEdit*> Text1; // 0 name, 1 gross income, 2 CUIT
    QLineEdit* Fecha0 = nullptr;
    QLineEdit* DiaMes0 = nullptr;
    std::map<int, QLineEdit*> Numero; // 0, 1, 2, 100
    QRadioButton* Option1[4] = {};
    QPushButton* Cmd_Imprimir = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QWidget* Tapa = nullptr;
    ListaDatos* List1 = nullptr;
    QPushButton* Cmb_Buscar = nullptr;
    QPushButton* Com_Help = nullptr;
    QPushButton* Cmd_Alta = nullptr;
    QPushButton* Cmd_Borrar = nullptr;
    QPushButton* Cmd_Guardar = nullptr;
    QLabel* Cmd_ID = nullptr;
    QLabel* CP01_ID = nullptr;
    QLabel* IB08_ID = nullptr;
    VistaImpresion* Vista = nullptr;
    VSPrinter* VSPrinter1() const;

    QString NumeroFormulario;
    int Concepto() const; // index of the selected option

    void Calc_Total();
    // False when the list could not be read (it is left as it was, the cause shown).
    bool CargarList1();
    // The slip as the window shows it, under this print's form number: what
    // a print takes when it begins and draws whatever the window shows later.
    Planes::DatosTalonIB08 TalonMostrado() const;
    void ImprimirIB08(const Planes::DatosTalonIB08& d);

    // Heights of the window: while the user works and while the slip is previewed, twips.
    static constexpr int kAltoTrabajo = 2910, kAltoVista = 6450;

public slots:
    void Form_Activate();
    void Option1_Click(int indice);
    void List1_Click();
    void Cmd_Alta_Click();
    void Cmd_Guardar_Click();
    void Cmd_Borrar_Click();
    void Cmd_Imprimir_Click();
    void Cmd_PreviewCancel_Click();
    void Com_Help_Click();

protected:
    void Control_KeyPress(QWidget* control, int& tecla) override;
    bool Control_Validate(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;

private:
    void fijarAlto(int twips);
    // The window's width in pixels: the design's, or more where the figure
    // row needs it to show its figures whole.
    int ancho_ = 0;
    QWidget* principal_;
    bool focoPuesto_ = false; // the first activation put the keyboard where the user starts
};
