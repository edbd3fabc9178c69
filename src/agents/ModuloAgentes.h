#pragma once
// The agents' module entry for the shell: registers its windows with the
// registry of module windows (shell/Modulos.h). "Frm_Claves" opens for the
// taxpayer in the owner's hidden label "Cmd_ID", on the registration row the
// main window left in AbrirModulos::CP01_ID().
void RegistrarAgentes();
