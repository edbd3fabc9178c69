#pragma once
// The annual-return module's entry for the shell: registers "Frm_CP02" with
// the registry of module windows (shell/Modulos.h).

// The window opens for the taxpayer in the owner's hidden label "Cmd_ID",
// with the caption of its "Lab_Contribuyente_Selecc", attached to the filing
// the main window handed over (AbrirModulos::CP01_ID()).
void RegistrarAnual();
