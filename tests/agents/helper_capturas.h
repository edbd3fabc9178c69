#pragma once
// Pictures of windows for looking at the layout: written only when
// ORMELA_CAPTURAS names a folder. Fields squeezed below their size fail the
// test in any case.
#include <QString>

class QWidget;

void GuardarCaptura(QWidget& w, const QString& nombre);
