#pragma once
// A small stand-in for the main window: the named children the taxpayer and
// module buttons read and write, and a CargarGrilla slot that counts calls.
// Also a way to act on a modal window while it is open.
#include "shell/VistaPrincipal.h"
#include "support/Modal.h"

#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

class QFrame;
class QPushButton;

class PrincipalDePrueba : public QWidget, public VistaPrincipal {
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

    QWidget* Dueno() override { return this; }
    QString CmdID() const override { return Cmd_ID->text(); }
    // As the main window: a changed caption re-reads the state (counted).
    void PonerCmdID(const QString& caption) override
    {
        if (Cmd_ID->text() == caption) return;
        Cmd_ID->setText(caption);
        Cmd_ID_Change();
    }
    void Cmd_ID_Change() override { ++cambiosCmdID; }
    void CargarGrilla() override { ++recargas; }
    QString Mensaje() const override { return MiMsg->text(); }
    void PonerMensaje(const QString& texto) override { MiMsg->setText(texto); }
    void PonerContribuyente(const QString& caption) override { Lab_Contribuyente_Selecc->setText(caption); }
    void PonerFormCP01(const QString& caption) override { CP01_FormCP01->setText(caption); }
    QWidget* Panel() override;
    QWidget* Tapa() override { return PicTapa; }
    QWidget* BotonPorNombre(const QString& nombre) override;
    int cambiosCmdID = 0;
};
