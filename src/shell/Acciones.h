#pragma once
// Handlers of the main window's buttons that live outside the main window:
// the taxpayer buttons, the index-table button and the module buttons.
#include <QString>

class QWidget;
class VistaPrincipal;

// Runs the button's action on the main window.
void AccionBoton(VistaPrincipal& principal, const QString& nombreBoton);
// The same on a stand-in that only carries the main window's names (tests), through VistaPorNombres.
void AccionBoton(QWidget* principal, const QString& nombreBoton);
