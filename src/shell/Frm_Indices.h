#pragma once
// "Actualización de Indices": the user types each month's published rate and
// the window turns it into one row per day of that month in Indices.
#include "platform/Ventana.h"
#include "shell/Indices.h"
#include <functional>

class QLineEdit;
class QPushButton;
class QTableView;
class ModeloIndices;

class Frm_Indices : public Ventana {
    Q_OBJECT
public:
    explicit Frm_Indices(QWidget* dueno = nullptr);

    // The activation: proposes the next month and fills the grid. False when
    // the table cannot be read: the window must not stay open.
    bool Activar();

    QLineEdit* Tasa[3] = {}; // 0 the rate, 1 the month, 2 the year
    QPushButton* ActualizaIdx = nullptr;
    QTableView* TDBGrid1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Com_Help = nullptr;

    // Rows shown by the grid, newest day first (for tests and readers).
    int FilasGrilla() const;
    QString TextoGrilla(int fila, int columna) const;

    // What ends the program when the table has no history at all
    // (tests replace it; empty = the real end).
    static void FijarFin(std::function<void()> fin);

public slots:
    void CargarGrilla();
    void CargaTasa();
    void ActualizaIdx_Click();
    void Command1_Click();
    void Com_Help_Click();

    // The normalisation of a box when the focus leaves it (the focus always moves on).
    void Tasa_Validate(int indice);

protected:
    void Control_KeyPress(QWidget* control, int& tecla) override;

private:
    // What a write that succeeded knows of the table: the month written (its
    // rate, from the last day before it) or the month deleted from.
    struct Escrito {
        enum Tipo { Nada, Mes, Borrado } tipo = Nada;
        int mes = 0, anio = 0;
        double tasa = 0;
        float indiceAnterior = 0;
    };
    // The month proposed and the history read again after a write; what
    // could not be read shows what the write knows, and the cause is said once.
    void Refrescar(const Escrito& escrito, bool conPropuesta);
    // Whether a month's write or delete went through; otherwise says why
    // (another program's change, or the database's reason).
    bool Escribio(Indices::Escritura e, const QString& motivo, bool borrar);
    void PonerPropuesta(int mes, int anio, double tasa);
    bool MesVencido() const; // the proposed month is the current one or earlier
    QString AvisoActualizar() const;
    void EnfocarTasa();
    ModeloIndices* modelo_ = nullptr;
    bool error_ = false;
};

// Opens the index window modally over `dueno` (prepared, activated, shown).
void AbrirIndices(QWidget* dueno);
