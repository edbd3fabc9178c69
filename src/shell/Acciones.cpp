#include "shell/Acciones.h"

// Placeholder until the taxpayer and module handlers land.
void AccionBoton(QWidget*, const QString&) {}
