#pragma once
// The keyboard's way into a window: what every window shares before its own
// key rules (Ventana's Form_KeyDown, Form_KeyPress and the controls' filters).
//
// - The control a key reaches: the application's focus widget; when no window
//   has the keyboard for Qt (after a box on an X server without a window
//   manager) while X still hands the keys to a window, the window's own focused
//   control, whose filters then run as always.
// - Enter on a focused command button presses that button, in every window,
//   before any window's rule for Enter (a button takes its Enter itself). No
//   button is a window's default unless the window makes it one: Qt makes
//   every button of a dialog an "auto default", drawn as the default and
//   pressed by an Enter typed anywhere in the window.
// - Alt with a key that is no control's access key types nothing (an access
//   key comes as a shortcut and never reaches a control as a key).
// - Without a window manager nothing gives the keyboard back when a window
//   goes: a window closing that had it, or held the others under it, gives it
//   to its owner, or, owned by none, to the window of the program that had it
//   before; a window shown while no window has it takes it, as on a desktop,
//   and so does a window of the program shown while another has it (the
//   maintenance window over the splash), unless a modal window holds it.
// - Under a window manager, a window that has the keyboard and hides gives
//   it, before X unmaps it, to the window that gets it back (its owner, or
//   the one of the program that had it before): X never gives it to nobody
//   meanwhile, where the window manager's own window would take a key typed
//   right then.
// - An access key presses its button once: an Enter typed during the press
//   Qt draws before the click does not press it again.
// - Keys typed ahead (on X): from the user's action that opens a window or a
//   box (a click, Enter on a button, an access key, during the press it
//   draws) until that window has the keyboard, X still sends the keys to the
//   window left, which Qt drops as blocked or lets act behind the new one.
//   They are held as the server gave them and handed back to it in order,
//   for the window that has the keyboard once it has it and its first focus
//   is in place, so they reach that focus as typed, access keys included. A
//   window that does not take the keyboard within a few seconds gets them
//   all the same. Keys made during a wait for the data file are still
//   dropped by the wait's own rule (they keep the time they were typed).
// - One path and one order for all input (on X): while anything is held,
//   the mouse's buttons and moves are held too, before Qt reads them, in the
//   same queue, and go back through the server as the core protocol's events
//   (the same time, place, buttons and modifiers), which Qt takes as the
//   user's: a click handed back focuses, a drag selects, two clicks are a
//   double click, a press let go elsewhere presses nothing. Each goes to the
//   window the X server gave it to, the one under the pointer when the user
//   made it, never to one that lies there by the time it is handed back; a
//   press whose window is gone since, or blocked by a modal window shown
//   since, is dropped with its moves and release. What may open or close a
//   window goes back alone (a click, any key pressed: a key that moves the
//   focus runs a check that may show a message); what follows it waits until
//   it has had its effect (the box it shows shown, the box it answers gone
//   and the code that showed the box back in its own loop).
//   A turn of the wheel, which Qt takes from XInput 2 only, keeps its place
//   in the queue and is handed on inside the program, as a spontaneous
//   event, so Qt passes it on as it passes on the user's.
class QKeyEvent;
class QPushButton;
class QWidget;

namespace Teclado {

// The control of `ventana` the key reaches (see above), or nullptr.
QWidget* Foco(const QWidget* ventana);

// Enter (or the keypad's) on a focused command button: the button is pressed
// (once, however long the key is held) and true is returned; the key is then
// the button's. False for any other key or control.
bool EnterEnBoton(QWidget* receptor, const QKeyEvent* ev);

// Alt with a printable key (no Ctrl or Meta: AltGr composes characters on
// some keyboards): a key that reached a control, so no control's access key.
bool AltSinDestino(const QKeyEvent* ev);

// The character a key types, as the windows' key filters (and a grid's
// KeyPress) hear it: Enter 13, Backspace 8, Escape 27, a printable
// character its own code; 0 for a key that types none (Tab, Delete, the
// arrows, Home, Ctrl with a letter), which then reaches the control as the
// key it is, never through a character filter. The key decides, not the
// text that comes with it: X gives Delete the text DEL (127) and Ctrl with a
// letter a control character, which no filter takes as a typed character.
int Caracter(const QKeyEvent* ev);

// The window a box opened now speaks for: the active window, or, while none
// is (a box just closed on an X server without a window manager, whose
// answer comes later), the window of the program that had the keyboard last
// and still shows. Message, input, file and printer boxes and the help are
// never taken for it. nullptr when there is none.
QWidget* VentanaActual();

// A window's button is no default and draws as none, unless the window made
// it its default.
void SinPredeterminado(QPushButton* boton);

// The application-wide part, once: Enter on the buttons of windows that are
// no base window, the keyboard given back as windows close and open, and
// keys typed ahead held for the window that opens.
void Instalar();

// Keys and mouse events the program still holds, or handed back to the X
// server and not yet delivered (0 off X): what the user did has reached the
// windows once this is 0.
int TeclasEnEspera();

} // namespace Teclado
