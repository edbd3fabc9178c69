#pragma once
// "Actividades": the activity picker, a wizard of three pages over the
// nomenclature. Page 1 lists and searches it, page 2 lists the activities of
// sale to final consumers that must accompany some manufacturing activities,
// page 3 shows the chosen activity (and the accompanying one) with its rate
// and minimum and takes the count that selects the minimum. The code-range
// rules live in ReglasActividad. "&Aceptar" leaves the result in
// MiModulo::ActividadElegida; any other way out leaves it empty.
#include "platform/AccesoDatos.h"
#include "platform/Ventana.h"
#include "registration/ReglasActividad.h"

class GrillaEnlazada;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class ModifAct : public Ventana {
    Q_OBJECT
public:
    explicit ModifAct(QWidget* padre = nullptr);
    ~ModifAct() override;

    // The manufacturing question; by default it shows ModifActOption. Tests replace it.
    ReglasActividad::DialogoFabricacion DialogoFabricacion;

    // Window variables.
    int CodigoActividad = 0;
    double AlicuotaActividad = -1;
    QString CodigoActividad2;

    // Controls.
    QTabWidget* vsIndexTab1 = nullptr;
    QLineEdit* MiActividad = nullptr;
    GrillaEnlazada* TDBGrid1 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLineEdit* MiFabricante = nullptr;
    GrillaEnlazada* TDBGrid2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QLabel* Actividad_Codigo = nullptr;
    QLabel* Actividad_Descripcion = nullptr;
    QLabel* Txt_Alicuota = nullptr;
    QLabel* Txt_Minimo = nullptr;
    QLabel* Actividad_Codigo_2 = nullptr;
    QLabel* Actividad_Descripcion_2 = nullptr;
    QLabel* Txt_Alicuota_2 = nullptr;
    QLabel* Txt_Minimo_2 = nullptr;
    QLabel* Etiq_2[3] = {};
    QLabel* CaptionNum = nullptr;
    QLineEdit* Txt_NumEmp = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Com_Help[3] = {};

    // The window's recordset (each list fill and look-up replaces it).
    Recordset& Registros() { return rs_; }

    void Cargar_Alicuota_Minimos();
    // Sets the rate label and runs what its change runs.
    void PonerAlicuota(const QString& texto);

public slots:
    void Command1_Click();
    void Command3_Click();
    void Command6_Click();
    void Command9_Click();
    void Cancelar_Click(); // Command2, Command4, Command7
    void Anterior_Click(); // Command5, Command8
    void Com_Help_Click();
    void MiActividad_Change();
    void MiFabricante_Change();
    void vsIndexTab1_TabSwitched(int pagina);
    void Txt_Alicuota_Change();

protected:
    void Control_KeyPress(QWidget* control, int& tecla) override;

private:
    void construir();
    void llenar(GrillaEnlazada* grilla, const QString& sql);
    void anchoNombres(GrillaEnlazada* grilla);
    void irAPagina(int pagina);
    bool txtNumEmpValidate();

    Recordset rs_;
    bool consultaFallida_ = false;
    bool sinActividad_ = false; // the failed look-up found no row (the code is not in the nomenclature)
};
