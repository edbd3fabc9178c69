#pragma once
// The control viewer "Control de la liquidación de Retenciones o
// Percepciones": the period's withholdings (or collections) of every filing
// of the taxpayer with their declaration marks and the sums of bases and
// amounts; it prints the list "Constancias" straight to the printer and is
// where a filed declaration is withdrawn.
//
// Opened by the payment window's "Info." through AbrirControl_ARP, placed on
// the owner's bottom edge. Controls: TDBGrid1 (read-only bound grid with
// footers), Cmd_Imprimir, Cmd_Borrar, Cmd_Aceptar, the hidden VSPrinter1.
#include "agents/Control_ARPDatos.h"
#include "platform/AccesoDatos.h"
#include "platform/Ventana.h"

#include <memory>

class GrillaEnlazada;
class QPushButton;
class VSPrinter;

class Control_ARP : public Ventana {
    Q_OBJECT
public:
    Control_ARP(const ControlARP::EntradaControlARP& entrada, const QString& filtroPeriodo, QWidget* padre = nullptr);
    ~Control_ARP() override;

    QString FiltroPeriodo;
    GrillaEnlazada* TDBGrid1 = nullptr;
    QPushButton* Cmd_Imprimir = nullptr;
    QPushButton* Cmd_Borrar = nullptr;
    QPushButton* Cmd_Aceptar = nullptr;
    VSPrinter* VSPrinter1 = nullptr;
    Recordset& RsConstancias() { return *rs_; }

    // Places the viewer and loads caption, sums and list (every activation).
    void Form_Activate();

public slots:
    void Cmd_Imprimir_Click();
    void Cmd_Borrar_Click();
    void Cmd_Aceptar_Click();

protected:
    void showEvent(QShowEvent* ev) override;

private:
    void construir();
    void colocar();
    void formatText(int col, QString& valor, int fila);

    ControlARP::EntradaControlARP entrada_;
    std::unique_ptr<Recordset> rs_;
    bool activado_ = false;
};

// The payment window's "Info.": a period whose first day is after its last
// shows "El valor inicial del período es mayor al final..." in the owner's
// status strip for 2.5 s; an operation that is neither "Retención" nor
// "Percepción" opens nothing; otherwise the viewer opens modally over the
// owner. True when it was shown.
bool AbrirControl_ARP(const ControlARP::EntradaControlARP& entrada, Ventana* dueno);
