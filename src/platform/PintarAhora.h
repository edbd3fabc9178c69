#pragma once
// A window drawn on the screen now, from inside a handler that runs no events
// (a load, a save, a wait for the data file): what it shows then (a notice
// just put up) is seen while the work goes on, not only after it.
#include <functional>

class QWidget;

// `ventana`'s whole window repainted and put on the screen, when shown.
void PintarAhora(QWidget* ventana);

// Runs `accion` from the event loop once `ventana`'s window, just shown, is on
// the screen and drawn there: the X server has mapped it (under a window
// manager, in its frame) and the window has answered its first expose. Work
// that runs no events (a read that waits for the data file) can repaint only
// a window the screen already shows: started earlier, it leaves the window
// unmapped or black until it ends. A window already on the screen, or a
// platform without one, runs it at the next turn of the loop.
void AlEstarEnPantalla(QWidget* ventana, std::function<void()> accion);
