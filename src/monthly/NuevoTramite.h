#pragma once
// "Iniciar nuevo trámite": the period (month and year) and kind of a new
// monthly return. On acceptance it writes the rate, month, year and trámite
// into the five boxes of the monthly-return window; on cancel it empties
// them; closed by its frame it writes nothing.
#include "platform/Ventana.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// The monthly-return window's boxes the dialog writes, and the keys it reads.
struct DestinoNuevoTramite {
    QLineEdit* tasa = nullptr; // Txt_Tasa
    QLineEdit* mes = nullptr; // Txt_Mes
    QLineEdit* anio = nullptr; // Txt_Año
    QLineEdit* descripcion = nullptr; // Txt_Tramite_Desc
    QLineEdit* numero = nullptr; // Txt_Tramite_Num
    qlonglong cmdId = 0;
    qlonglong cp01Id = 0;
};

class NuevoTramite : public Ventana {
    Q_OBJECT
public:
    explicit NuevoTramite(const DestinoNuevoTramite& destino, QWidget* padre = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLineEdit* Tasa(int i) const { return i == 1 || i == 2 ? tasa_[i - 1] : nullptr; }
    QListWidget* List1 = nullptr;
    QPushButton* Salir = nullptr;
    QPushButton* Command1 = nullptr;

    void CargaTasa();
    // The kind the user picked (the list's selected item), or nullptr.
    QListWidgetItem* TramiteElegido() const;

public slots:
    void Salir_Click();
    void Command1_Click();

protected:
    void Control_KeyPress(QWidget* control, int& tecla) override;
    void Control_KeyDown(QWidget* control, int& tecla, Qt::KeyboardModifiers shift) override;

private:
    void Tasa_Validate(int indice);

    DestinoNuevoTramite destino_;
    QLineEdit* tasa_[2] = {};
};
