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
// button pressed (and a window coming back from a box without a focus puts it
// in the first box), so the lock keeps where the focus was and the release
// gives it back there.
QPointer<QWidget> BloquearPanel(QWidget* principal, QWidget* panel);
void SoltarPanel(QWidget* panel, QWidget* foco);
