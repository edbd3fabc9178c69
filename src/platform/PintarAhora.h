#pragma once
// A window drawn on the screen now, from inside a handler that runs no events
// (a load, a save, a wait for the data file): what it shows then (a notice
// just put up) is seen while the work goes on, not only after it.
class QWidget;

// `ventana`'s whole window repainted and put on the screen, when shown.
void PintarAhora(QWidget* ventana);
