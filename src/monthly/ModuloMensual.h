#pragma once
// The monthly return's entry for the shell: registers "Frm_SID3" with the
// registry of module windows (shell/Modulos.h).
//
// The window opens for the taxpayer in the owner's hidden label "Cmd_ID", with
// the caption of its "Lab_Contribuyente_Selecc" in the window's caption. Once
// the window has loaded (and with it the newest stored return), the latest
// registration filing handed over by the main window (AbrirModulos::CP01_ID())
// goes into its CP01_ID; the window is shown only when the loaded return's
// dates lie inside the index table.
void RegistrarMensual();
