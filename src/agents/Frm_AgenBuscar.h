#pragma once
// "Buscar Contribuyentes": the counterparty picker of both agents' registers.
// It lists the distinct name, CUIT and gross-income triples of the register
// named by BaseDatos (every taxpayer's rows) and answers the chosen one in
// MiModulo::ValorAuxiliar as name@CUIT@number, or "" when nothing was chosen.
#include "platform/Ventana.h"

#include <QString>
#include <memory>

class GrillaEnlazada;
class QLabel;
class QLineEdit;
class QPushButton;
class Recordset;

// The register a picker searches: its table and the three columns it lists.
struct RegistroContrapartes {
    QString baseDatos; // "Retencion", "Percepcion"
    QString tabla, nombre, cuit, ingBrutos;
};
// The register of a BaseDatos value (capitals ignored); nullptr for any other.
const RegistroContrapartes* BuscarRegistroContrapartes(const QString& baseDatos);

class Frm_AgenBuscar : public Ventana {
    Q_OBJECT
public:
    explicit Frm_AgenBuscar(QWidget* padre = nullptr);
    ~Frm_AgenBuscar() override;

    // Set by the opener before showing: "Retencion" or "Percepcion".
    QString BaseDatos;

    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr; // "&Buscar"
    QPushButton* Command2 = nullptr; // "&Aceptar"
    QPushButton* Command3 = nullptr; // "&Cancelar"
    GrillaEnlazada* TDBGrid1 = nullptr;

    // The statement of a search (typed text already prepared); "" for an unknown register.
    static QString SentenciaBusqueda(const QString& baseDatos, const QString& texto);

    void Form_Activate();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    // Shows the picker modally over `dueno` and returns the answer (also left
    // in MiModulo::ValorAuxiliar).
    static QString Elegir(QWidget* dueno, const QString& baseDatos);

protected:
    void showEvent(QShowEvent* ev) override;
    void Control_KeyPress(QWidget* control, int& tecla) override;

private:
    std::unique_ptr<Recordset> rs_;
    bool mostrada_ = false;
};
