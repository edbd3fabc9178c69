#pragma once
// A small stand-in for the main window: the named children the taxpayer and
// module buttons read and write, and a CargarGrilla slot that counts calls.
// Also a way to act on a modal window while it is open.
#include "support/Modal.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QPushButton;

class PrincipalDePrueba : public QWidget {
    Q_OBJECT
public:
    PrincipalDePrueba();

    QLabel* Cmd_ID;
    QLabel* CP01_FormCP01;
    QLabel* Lab_Contribuyente_Selecc;
    QLabel* MiMsg;
    QFrame* Picture2;
    QWidget* PicTapa;
    int recargas = 0;

    void Seleccionar(qlonglong cmdId) { Cmd_ID->setText(cmdId > 0 ? QString::number(cmdId) : QString()); }

public slots:
    void CargarGrilla() { ++recargas; }
};
