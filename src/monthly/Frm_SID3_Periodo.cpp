// The monthly-return window's due date, interest, new period and registers.
// The window and the computation call these at their places; what they do
// comes with the dates, the new-period dialog and the registers dialog.
#include "monthly/Frm_SID3.h"

// Proposes the due and payment dates where they are empty and recomputes the interest.
void Frm_SID3::CalculaDefault() {}

// The late interest of the balance in favour of the authority, and the total to deposit.
void Frm_SID3::CalculaInteres() {}

// Opens the registers dialog of deduction box `indice` (0 to 3), then saves the return.
void Frm_SID3::CallRegistraciones(int /*indice*/) {}

// "&Nuevo Per.": the new-period dialog, then the activities of the period.
void Frm_SID3::Cmb_NuevoPer_Click() {}

// The picture that offers a new period.
void Frm_SID3::Pic_IngNuevoPer_Click() {}

void Frm_SID3::Com_Help_Click() {}
