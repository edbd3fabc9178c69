#include "shell/Frm_PrintScreen.h"

// Placeholder until the print-screen window lands.
void MostrarPrintScreen() {}
