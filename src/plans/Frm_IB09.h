#pragma once
// "Formulario (Plan de Facilidades de Pago)": one instalment of a payment plan.
// Lists the taxpayer's plans (the newest loaded at every activation), offers the
// plan's instalments, proposes the instalment's due date, computes the late
// interest and the amount to deposit, prints the two-page instalment slip and
// can delete the loaded plan. Nothing of the slip is stored.
//
// Named children: CP01_ID, PFP_ID (hidden labels), Frame3 with Text1_6, Fecha_1,
// Text1_4, Text1_5, Entero_100, Entero_0, Fecha_2 (hidden), Combo1_0,
// Fecha_100, Fecha_0, Numero_100, Numero_0, Numero_1; Frame2 with Lst_Planes;
// Frame1 with the registration boxes Text1_n; Cmd_Aceptar, Cmd_Imprimir,
// Command4, Com_Help; the preview VistaImpresion (VSPrinter1,
// Cmd_PreviewPrint, Cmd_PreviewCancel); Mensaje.
#include "plans/ReglasPlanes.h"
#include "plans/TalonCuota.h"
#include "platform/ListaDatos.h"
#include "platform/Ventana.h"

#include <QDate>
#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class VistaImpresion;
class VSPrinter;

class Frm_IB09 : public Ventana {
    Q_OBJECT
public:
    // `principal`: the main window (labels Cmd_ID and Lab_Contribuyente_Selecc).
    explicit Frm_IB09(QWidget* principal, QWidget* padre = nullptr);
    ~Frm_IB09() override;

    QLabel* CP01_ID = nullptr;
    QLabel* PFP_ID = nullptr;
    std::map<int, QLineEdit*> Text1;
    std::map<int, QLineEdit*> Fecha; // 0, 1, 2, 100
    std::map<int, QLineEdit*> Entero; // 0, 100
    std::map<int, QLineEdit*> Numero; // 0, 1, 100
    QComboBox* Combo1 = nullptr;
    ListaDatos* Lst_Planes = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    QPushButton* Cmd_Imprimir = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Com_Help = nullptr;
    VistaImpresion* Vista = nullptr;
    VSPrinter* VSPrinter1() const;

    QString NumeroFormulario; // seven digits, drawn at every print
    QDate FechaVtoCalculada() const { return fechaVtoCalculada_; }

    bool Check_Datos() const;
    void CalculaVto();
    void CalculaInteres();
    // False when the plan's row could not be read (the window is left as it was).
    bool CargarCuota();
    // False when the list could not be read (it is left as it was, the cause shown).
    bool CargarPlanes();
    // The slip as the window shows it, under this print's form number: what
    // a print takes when it begins and draws whatever the window shows later.
    Planes::DatosTalonCuota TalonMostrado() const;
    void Imp_Cuota(const Planes::DatosTalonCuota& d);

public slots:
    void Form_Activate();
    void Lst_Planes_Click();
    void Command4_Click();
    void Cmd_Imprimir_Click();
    void Com_Help_Click();

protected:
    void Control_GotFocus(QWidget* control) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;
    bool Control_Validate(QWidget* control) override;
    void Control_LostFocus(QWidget* control) override;

private:
    Planes::DatosCodigoCuota datosCodigo() const;
    QString consultaRegistro();
    // The registration row read again into its boxes; false (the cause said)
    // when it could not be read or is no longer stored.
    bool leerRegistro();
    void Fecha_LostFocus100();
    QWidget* principal_;
    QDate fechaVtoCalculada_;
    // The registration boxes hold the row the opener named, as stored: the
    // slip's taxpayer. Until then a print reads the row again first.
    bool registroLeido_ = false;
};
