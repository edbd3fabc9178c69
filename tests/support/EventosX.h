#pragma once
// Real X events for the tests where a desktop behaves otherwise than the
// offscreen platform: the focus coming back from a real message box, the
// activation moving between windows. Such a test runs on an X server of its
// own (CTest starts it: a test program whose name ends in "_xvfb" runs
// through tests/support/con_xvfb, on Qt's xcb platform) and types with
// `xdotool`, whose keys and clicks reach the program through the X server
// exactly as a keyboard's and a mouse's do, focus and activation included.
//
// Every call waits for a condition, never for a fixed time: the keys are sent
// once the window that must get them is active, and a call returns once
// xdotool has delivered them and the program has handled what they caused.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace EventosX {

// Whether the test can run: the xcb platform on a display, and xdotool.
// Otherwise `motivo` says what is missing.
bool Disponible(QString* motivo = nullptr);

// Waits, letting events run, until `condicion` holds; false after `msMax`.
bool Esperar(const std::function<bool()>& condicion, int msMax = 10000);

// Waits until `ventana` is the active window and has the X input focus.
bool Activa(QWidget* ventana, int msMax = 10000);

// Keys as xdotool names them ("Tab", "F1", "Return", "alt+g", "shift+Tab"),
// pressed and released one after another in the window that has the focus.
bool Teclas(const QStringList& teclas);
// A text typed character by character.
bool Escribir(const QString& texto);
// A left click at the centre of `control`, as the mouse gives it.
bool Clic(QWidget* control);

// Answers the next real message box as a person does: once it is shown and
// active, `teclas` are pressed in it (by default Enter, its default button).
// Returns at once; `cajas()` counts the boxes answered so far.
void ResponderCaja(const QStringList& teclas = {QStringLiteral("Return")}, int msMax = 10000);
int Cajas();

} // namespace EventosX

// Skips the test, with the reason, where real X events cannot be had.
#define REQUIERE_EVENTOS_X()                                                                                           \
    do {                                                                                                               \
        QString motivoX_;                                                                                              \
        if (!EventosX::Disponible(&motivoX_)) GTEST_SKIP() << motivoX_.toStdString();                                 \
    } while (0)
