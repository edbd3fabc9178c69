/*
 * Builds a test main window out of child widgets, each found by its object name: hidden labels for
 * the selected taxpayer's id and filing, visible labels for the taxpayer caption and message, a
 * frame holding module buttons, taxpayer buttons placed on the window itself, and a hidden cover
 * widget. Panel gives the frame, and BotonPorNombre finds either group of buttons by name.
 */
#include "helper_principal_prueba.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QPushButton>
#include <QTimer>

PrincipalDePrueba::PrincipalDePrueba()
{
    setObjectName(QStringLiteral("Frm_Principal"));
    // Every label is a child of the window and gets its object name, so Qt owns and deletes it and
    // name lookups find it.
    auto etiqueta = [this](const char* nombre, bool visible) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setVisible(visible);
        return l;
    };
    Cmd_ID = etiqueta("Cmd_ID", false);
    CP01_FormCP01 = etiqueta("CP01_FormCP01", false);
    Lab_Contribuyente_Selecc = etiqueta("Lab_Contribuyente_Selecc", true);
    MiMsg = etiqueta("MiMsg", true);
    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    // These buttons live inside Picture2, the widget Panel returns; the next four sit directly on
    // the window.
    for (const char* b :
         {"Salir", "Com_Help", "Cmd_IB08", "Cmd_Indices", "Cmd_ARP", "Cmd_PFP", "Cmd_Cp02", "Cmd_Sid3", "Cmd_Cp01"}) {
        auto* boton = new QPushButton(QString::fromLatin1(b), Picture2);
        boton->setObjectName(QString::fromLatin1(b));
    }
    for (const char* b : {"Cmd_Alta", "Cmd_ModifContrib", "Cmd_BajaContrib", "Cmd_BuscarGrilla"}) {
        auto* boton = new QPushButton(QString::fromLatin1(b), this);
        boton->setObjectName(QString::fromLatin1(b));
    }
    PicTapa = new QWidget(this);
    PicTapa->setObjectName(QStringLiteral("PicTapa"));
    PicTapa->setVisible(false);
}

QWidget* PrincipalDePrueba::Panel() { return Picture2; }
// findChild searches all descendants, so buttons inside Picture2 are found too; an unknown name
// gives nullptr.
QWidget* PrincipalDePrueba::BotonPorNombre(const QString& nombre) { return findChild<QPushButton*>(nombre); }
