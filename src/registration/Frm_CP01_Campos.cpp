#include "registration/Frm_CP01.h"

// The field checks before saving and printing. Until they are written every
// filing passes them.
bool Frm_CP01::Control_Campos() { return true; }
bool Frm_CP01::Control_Campos_Excluyente() { return true; }
