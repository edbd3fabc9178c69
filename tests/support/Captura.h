#pragma once
// Pictures of windows for looking at their layout: written as
// "<ORMELA_CAPTURAS>/<nombre>.png" only when ORMELA_CAPTURAS names a folder
// (run the test under `xvfb-run` with QT_QPA_PLATFORM=xcb to see real fonts).
#include <QString>

class QWidget;

void GuardarCaptura(QWidget* ventana, const QString& nombre);
