#pragma once
// "Registro de Percepción": the collection register of the current taxpayer
// acting as collection agent. One row of Form_AgentPercepcion per collection:
// found through the search list, entered with checked fields, saved, deleted
// and imported from a text file (Frm_AgenImportar). A row taken by a filed
// declaration cannot be changed or deleted.
//
// Controls carry their names as objectName (Text1_2, Entero_100, Numero_101,
// Fecha_0, CUIT_0, IngBrut_0, Combo1_0, Contribuyente_0 ...) and their column
// in "DataField"; Txt_NumAgente is bound to the agent number of CMD except
// while a row is saved.
#include "agents/VentanaRegistro.h"

#include <QString>

// What the payment window hands over when it opens the register.
struct EntradaAgenPer {
    qlonglong cmdId = 0; // the current taxpayer (main window's Cmd_ID)
    QString contribuyente; // main window's Lab_Contribuyente_Selecc, for the caption
    QString numAgente; // the agent's collection number "####/#"
    QString cp01Id; // the taxpayer's latest registration row
};

class Frm_AgenPer : public VentanaRegistro {
    Q_OBJECT
public:
    explicit Frm_AgenPer(const EntradaAgenPer& entrada, QWidget* padre = nullptr);
    ~Frm_AgenPer() override;

    // ---- Hidden state
    QLabel* AgPer_ID = nullptr; // the row on screen, "" for a new one

    // Entero(i): 0, 100, 101; Fecha(0): the collection date.

    static constexpr int kAyuda = 1030;

    // ---- Life cycle: every activation reloads the agent's frame.
    void Form_Activate();

    // ---- Public procedures
    void Calc_ImpPercibido();
    bool Check_Datos() const override;

private:
    void vaciarOperacion() override;

    EntradaAgenPer entrada_;
};

// The payment window's "&CP": opens a fresh register for the collection-agent
// number and the registration row given, for the main window's current
// taxpayer, modally over `dueno`, and returns when it closes.
void AbrirRegistroPercepciones(QWidget* dueno, const QString& numAgente, const QString& cp01Id);
