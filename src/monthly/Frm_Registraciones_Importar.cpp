// The import panel of the registers dialog.
#include "monthly/Frm_Registraciones.h"

void Frm_Registraciones::Importar_Click() {}

void Frm_Registraciones::ajustarImportacion() {}
