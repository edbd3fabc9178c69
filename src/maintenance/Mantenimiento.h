#pragma once
// Entry point of the maintenance folder for the program's start.

// Registers the maintenance window under "Frm_Backup" in the shell's window
// registry. Unlike the module windows it opens modeless, with no owner, and
// the call returns at once: it is the last window of the run, and closing it
// ends the program.
void RegistrarMantenimiento();
