#pragma once
// Real X events for the tests where a desktop behaves otherwise than the
// offscreen platform: the focus coming back from a real message box, the
// activation moving between windows. Such a test runs on an X server of its
// own (CTest starts it: a test program whose name ends in "_xvfb" runs
// through tests/support/con_xvfb, on Qt's xcb platform) and types with
// `xdotool`, whose keys and clicks reach the program through the X server
// exactly as a keyboard's and a mouse's do, focus and activation included.
//
// Every call waits for a condition, never for a fixed time nor a number of
// tries: the keys are sent once the window that must get them is active, and
// a call returns once xdotool has delivered them and the program has handled
// what they caused. A wait is bounded by a deadline in time, a generous one
// (a first start on a cold, busy machine is slow), and ends as soon as what
// it waits for shows. A wait that runs out writes a report (`Informe`): the
// windows on the display, the test's own windows and focus, and a picture of
// the screen in a file, so that one failure is enough to find its cause.
//
// Each test runs twice (CMake's ormela_test_x): on a bare X server and under
// the openbox window manager (ORMELA_XVFB_WM=openbox).
#include <QString>
#include <QStringList>
#include <functional>
#include <source_location>

class QDialog;
class QPoint;
class QWidget;

namespace EventosX {

// How long a wait lasts at most, unless a call says otherwise (ms).
constexpr int kEspera = 60000;
// How long the start of a program (its first window shown) may take (ms).
constexpr int kArranque = 90000;

// Whether the test can run: the xcb platform on a display, and xdotool.
// Otherwise `motivo` says what is missing.
bool Disponible(QString* motivo = nullptr);

// Whether a window manager runs on the display (con_xvfb started openbox).
bool ConGestorDeVentanas();

// Waits, letting events run and pausing briefly between looks, until
// `condicion` holds; false once `msMax` have passed, after writing a report
// (see `Informe`) unless `informar` is false (a wait that is meant to run
// out, to show that nothing happens). A box that opens meanwhile runs its
// own loop inside the wait: still open at the deadline, it is closed after
// the report and the test fails, so no wait lasts for ever.
bool Esperar(const std::function<bool()>& condicion, int msMax = kEspera, bool informar = true,
             std::source_location donde = std::source_location::current());

// Gives `control` the focus, as code does, and waits until it has it.
bool Enfocar(QWidget* control, int msMax = kEspera, std::source_location donde = std::source_location::current());

// Waits until `ventana` is the active window and has the X input focus.
bool Activa(QWidget* ventana, int msMax = kEspera, std::source_location donde = std::source_location::current());
// Whether the X server's input focus is on `ventana`'s window, so that keys
// typed now go to it (Qt may count a window active before it has it).
bool FocoX(const QWidget* ventana);

// Writes to the standard error what a failed wait needs to be understood:
// `que` (what was waited for), `detalle` (e.g. another program's windows and
// output), the X server's window tree (`xwininfo -root -tree`), this
// program's windows, active window and focus, and saves a picture of the
// whole screen in the test's folder ("fallas_x/<test>-<n>.png"). Its text.
QString Informe(const QString& que, const QString& detalle = QString());

// Keys as xdotool names them ("Tab", "F1", "Return", "alt+g", "shift+Tab"),
// pressed and released one after another in the window that has the focus,
// `retardo` ms apart.
bool Teclas(const QStringList& teclas, int retardo = 30);
// A text typed character by character ("\t" types Tab, "\n" Enter).
bool Escribir(const QString& texto, int retardo = 30);
// A left click at the centre of `control`, as the mouse gives it.
bool Clic(QWidget* control);
// The same at `punto` of `control` (its own coordinates): a click on a
// window's margin, beside what fills its middle.
bool ClicEn(QWidget* control, const QPoint& punto);
// A left click as a hand gives it: the button held about 150 ms. Should a
// box the click shows never be answered, it is closed after a deadline, so
// that the test fails instead of waiting for ever.
bool ClicSostenido(QWidget* control);
// The left button pressed at the centre of `control` and held, until
// `Soltar` lets it go. Should a box the press shows never be answered, it is
// closed after a deadline, so that the test fails instead of waiting for ever.
bool Presionar(QWidget* control);
bool Soltar();
// A click whose press shows a message box (a refusal), the box answered by
// Enter as a person does: with the button still held (`sostenido`), or once
// it is let go. Returns once the box is answered and gone, the button up.
bool ClicConCaja(QWidget* control, bool sostenido);
// The same at `punto` of `control` (its own coordinates): a row of a list.
bool ClicConCajaEn(QWidget* control, const QPoint& punto, bool sostenido);

// Qt takes a press as the second of a double click by the time since the
// last one. While this lives the test decides it instead of the machine's
// speed: `Doble(true)`, the next press is one; `Doble(false)` (from the
// start), none is. The platform's time comes back at its end.
class DobleClic {
public:
    DobleClic();
    ~DobleClic();
    DobleClic(const DobleClic&) = delete;
    DobleClic& operator=(const DobleClic&) = delete;
    void Doble(bool siguiente);
};

// Answers the next real message box as a person does: once it is shown and
// active, with the X input focus, and no key is held down (the key that
// showed it may still be on its way up), `teclas` are pressed in it (by
// default Enter, its default button).
// Returns at once; `Cajas()` counts the boxes answered so far, each once its
// keys are pressed and released. `antes`, when given, runs just before the
// keys (a held mouse button let go first). A mouse button held meanwhile
// stays held, as under a hand that presses a key. A box not shown and active
// within `msMax`, or still open `msMax` after its keys, is closed after the
// report (`Informe`) and the test fails instead of waiting for ever.
void ResponderCaja(const QStringList& teclas = {QStringLiteral("Return")}, int msMax = kEspera,
                   std::function<void()> antes = {});
int Cajas();
// Answers the program's modal window `ventana`, which the test then opens with
// exec(): once shown it is given the keyboard; once it has it, the focus goes
// to `foco` and `teclas` are pressed (counted among `Cajas()`). As with a
// box, not active within `msMax` or still open `msMax` after its keys, it is
// rejected after the report, so that the test fails instead of waiting for ever.
void ResponderVentana(QDialog* ventana, QWidget* foco, const QStringList& teclas = {QStringLiteral("Return")},
                      int msMax = kEspera);

} // namespace EventosX

// Skips the test, with the reason, where real X events cannot be had.
#define REQUIERE_EVENTOS_X()                                                                                           \
    do {                                                                                                               \
        QString motivoX_;                                                                                              \
        if (!EventosX::Disponible(&motivoX_)) GTEST_SKIP() << motivoX_.toStdString();                                 \
    } while (0)
