#pragma once
// The hidden print-screen window: loaded at start, it watches for the Print
// key and prints a capture of the program's active window.

// Loads the window (off screen, hidden) without waiting.
void MostrarPrintScreen();
