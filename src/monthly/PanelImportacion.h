#pragma once
// The import panel of the registers dialog (vsImport): the file's source, a
// preview of its first 200 records, its statistics, the run with its
// progress, remaining time and cancel box, and the lines the run refused.
#include "platform/Grilla.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

class PanelImportacion : public QWidget {
    Q_OBJECT
public:
    explicit PanelImportacion(QWidget* padre = nullptr);

    QLabel* Lab_FuenteDatos = nullptr;
    Grilla* TDBGridMuestra = nullptr;
    XArrayDB Muestra;
    QLabel* Lab_NumReg = nullptr;
    QPushButton* Com_IngresarDatos = nullptr;
    QPushButton* Command1 = nullptr; // "&Información"
    QPushButton* ComHelpProceso = nullptr;
    QPushButton* Command2 = nullptr; // "&Cerrar"
    QCheckBox* CancelImport = nullptr;
    QProgressBar* ProgressBar1 = nullptr;
    QLabel* TiempoRest = nullptr;
    QListWidget* Lst_Rechazos = nullptr; // the lines a run refused, with their reason

    QString archivo; // the file chosen
};
