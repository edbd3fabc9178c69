#pragma once
// Typing into a window's boxes as a person does, for the tests of amounts:
// real key events under the program's regional profile, then Tab.
#include <QPoint>
#include <QString>
#include <source_location>

class QLineEdit;
class QListWidget;
class QWidget;

namespace Tecleo {

// How long a test waits at most for what the program does later (ms): a
// generous deadline, for a first run on a cold, busy machine. A wait ends as
// soon as what it waits for has happened.
inline constexpr int kPlazo = 30000;

// Lets the posted events run (focus, activation, handlers the windows queue).
void Eventos();

// Waits until the program has nothing queued: every event posted so far has
// run, and those they posted in turn (a window's first activation, and the
// close or focus it queues), with the clock's ticks (timers) left to their
// time. When events keep coming until `msMax`, the test fails (naming the
// caller) and this returns false.
bool Quietud(int msMax = kPlazo, std::source_location donde = std::source_location::current());

// Waits until no button is held down: a button's access key presses it and
// clicks it a moment later (what the click does has then run). When one is
// still down at `msMax`, the test fails and this returns false.
bool ClicDeTecla(int msMax = kPlazo, std::source_location donde = std::source_location::current());

// Typed key by key over what the box held, then Tab.
void Teclear(QLineEdit* caja, const QString& texto);

// A left click on the control as the window system delivers it: through its
// top-level window, so a window that a modal window blocks does not get it
// (a click sent to the widget itself would). `donde` is in the control's
// coordinates; by default its centre.
void Clic(QWidget* control, QPoint donde = QPoint(-1, -1));

// A button's mnemonic (Alt+letter) typed where the focus is; the button
// clicks a moment later, and this waits for it (ClicDeTecla).
void Atajo(Qt::Key letra);

// The user's choice of a list's item: a click on it (brought into view first).
void Elegir(QListWidget* lista, int fila);

// An amount as typed, as the box then shows it, and as it is stored.
struct Importe {
    const char* tecleado;
    const char* mostrado;
    double guardado;
};
// Below ten million, just above it, and the largest a 12-character box takes.
inline constexpr Importe kImportes[] = {
    {"9999999,99", "9.999.999,99", 9999999.99},
    {"10000000.01", "10.000.000,01", 10000000.01},
    {"999999999,99", "999.999.999,99", 999999999.99},
};

} // namespace Tecleo
