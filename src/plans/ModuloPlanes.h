#pragma once
// The payment-plan module's entry for the shell: registers "Frm_PFP" (payment
// plans, with the instalment window behind it) and "Frm_IB08" (the one-off
// payment slip) with the registry of module windows (shell/Modulos.h). Both
// read the current taxpayer from the owner's labels Cmd_ID and
// Lab_Contribuyente_Selecc; "Frm_PFP" takes the registration key the main
// window hands over (AbrirModulos::CP01_ID).
void RegistrarPlanes();
