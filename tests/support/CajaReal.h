#pragma once
// A message box as the user meets it: every box a script answers is also
// shown as a real modal window (it takes the focus and the active window away
// from the control under it, runs its own event loop) and closed by Enter, as
// a person closes it; the window under it becomes active again a moment
// after the box is gone, as on a desktop. The script still records the box
// and gives the answer.
namespace Dlg {
class Guion;
}

// From now on, every box `guion` answers is first shown for real and closed by Enter.
void CajasReales(Dlg::Guion& guion);
