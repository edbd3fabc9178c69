#pragma once
// Handlers of the main window's buttons that live outside the main window:
// the taxpayer buttons, the index-table button and the module buttons.
#include <QPointer>
#include <QString>

class QWidget;
class VistaPrincipal;

// Runs the button's action on the main window.
void AccionBoton(VistaPrincipal& principal, const QString& nombreBoton);
// The same on a stand-in that only carries the main window's names (tests), through VistaPorNombres.
void AccionBoton(QWidget* principal, const QString& nombreBoton);

// The main window's panel of buttons locked while one of them works: disabled
// and the hover highlight cleared. Disabling the panel takes the focus off the
// button pressed, so the lock keeps where the focus was. Where it goes at the
// release is one rule, whatever the order the platform's events come in:
// when no window of the program opened meanwhile (a refused module, the
// help), back where it was; when one opened and closed, the main window's
// activation puts it (VistaPrincipal::VolverDeVentana).
struct PanelBloqueado {
    QPointer<QWidget> foco;
    unsigned ventanas = 0; // Activacion::VentanasMostradas() at the lock
};
PanelBloqueado BloquearPanel(QWidget* principal, QWidget* panel);
// Enables the panel again; true when a window came between, the caller then
// runs the activation. Otherwise the focus is given back.
bool SoltarPanel(QWidget* panel, const PanelBloqueado& bloqueo);
