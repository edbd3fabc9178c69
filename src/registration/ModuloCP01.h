#pragma once
// The registration module's entry for the shell: registers "Frm_CP01Menu"
// with the registry of module windows (shell/Modulos.h).

// The menu opens for the taxpayer in the owner's hidden label "Cmd_ID", with
// the caption of its "Lab_Contribuyente_Selecc" in the window's caption.
void RegistrarRegistro();
