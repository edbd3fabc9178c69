#pragma once
// Handlers of the main window's buttons that live outside the main window:
// the taxpayer buttons, the index-table button and the module buttons.
#include <QString>

class QWidget;

// Runs the button's action; `principal` is the main window, whose named
// children (Cmd_ID, CP01_FormCP01, Picture2, PicTapa, ...) the handlers read.
void AccionBoton(QWidget* principal, const QString& nombreBoton);
