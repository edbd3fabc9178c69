#pragma once
// How a desktop closes a window, for the real-X tests
// (tests/support/EventosX.h): the close button a window manager draws on the
// window's frame, clicked as a hand clicks it, and the request that button
// (and Alt+F4, and a task bar's "Close") makes of the program. Only a window
// manager draws a frame; the request can be made on any X server.
class QWidget;

namespace CierreX {

// A click on the close button of the frame around `ventana` (openbox's
// default title bar ends in it, at its right end): the pointer moved there
// and the button pressed and let go. False when the window has no frame.
bool CajaDeCierre(QWidget* ventana);

// What the window manager's close does: the window asked to close
// (WM_DELETE_WINDOW), here by another client of the same server, so a bare
// X server gets it too. Returns once the server has the request.
bool PedirCierre(QWidget* ventana);

} // namespace CierreX
