#pragma once
// The wait for the data file as the user meets it on a real X server: the
// notice "Esperando el archivo de datos..." read from pictures of the screen
// as the X server shows it, and the hourglass from the pointer the server
// shows. While the program waits its thread runs no events, so the pictures
// are taken from a thread of this class with an X connection of its own; a
// window's own rendering (QWidget::grab) would tell what Qt holds, not what
// the user sees.
//
//   BloqueoExterno otro(base->Archivo());       // another program holds the file
//   AvisoEnPantalla aviso(ventana);             // the window the notice must show in
//   ASSERT_TRUE(aviso.Valido()) << aviso.Error();
//   aviso.Vigilar([&] { otro.Soltar(); });      // pictures from now on; the file let
//   ventana->Cmd_Guardar_Click();               //   go once the notice is on screen
//   aviso.Terminar();
//   EXPECT_TRUE(aviso.Visto());
//
// The file is held by BloqueoExterno (support/DiscoConFallas.h), a connection
// of its own: `BloqueoExterno(archivo)` holds the write lock (a save or a
// delete waits), `BloqueoExterno(archivo, true)` the whole file (a read waits
// too); `SoltarEn(ms)` lets it go after a given time from a thread of its
// own, `Soltar()` at once from any thread (e.g. from `alVerlo`), and
// `AcortarEspera` shortens the program's 20 s where the test need not wait them.
// A modal window is watched from inside its own loop (a timer the test sets
// before exec() runs once the window is shown).
//
// How the notice is told: made here, before the wait, the window is given the
// notice as the wait gives it (AvisarEspera) and the notice's place
// is drawn off the screen (QWidget::grab), then it is taken back at once, so
// the screen never shows it. A picture of the screen shows the notice when
// its place there looks as drawn: the pixels of the text and frame (those
// that differ from the place's background) and the background both match.
// The picture of the place when the watch begins must not: a window that is
// not drawn during the wait (frozen as it was) shows no notice.
//
// How a test learns that the wait has begun: the notice on the screen.
// `Vigilar` takes a function run on the watching thread the first time it is
// seen (let the file go, press a key...), and `YaVisto` may be polled from any
// thread, e.g. with EventosX::Esperar while the program's own loop runs.
//
// Without a real X server (the offscreen platform) nothing is valid; tests
// that use this are real-X tests (REQUIERE_EVENTOS_X).
#include <QImage>
#include <QRect>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

class QWidget;

class AvisoEnPantalla {
public:
    // `ventana`: the window in front during the wait, where the notice must
    // show (EsperaDatos::ConAviso: a Ventana's status control or notice
    // strip, the maintenance window's bar). Shown on the screen.
    explicit AvisoEnPantalla(QWidget* ventana);
    // The same for a notice of the window's own in its strip (a Ventana's
    // "Cargando Datos..."), shown while work that runs no events goes on;
    // with `falla`, a failure the strip keeps until the user's next gesture
    // (Ventana::MostrarFalla, grown to show every line of the cause).
    AvisoEnPantalla(QWidget* ventana, const QString& mensaje, bool falla = false);
    ~AvisoEnPantalla();
    AvisoEnPantalla(const AvisoEnPantalla&) = delete;
    AvisoEnPantalla& operator=(const AvisoEnPantalla&) = delete;

    bool Valido() const;
    QString Error() const;
    // The notice's place, in the window's coordinates.
    QRect Lugar() const;

    // Also looked at while the notice shows: another window of the program
    // (the main window behind a dialog), to be drawn whole (see `Entera`).
    // Before `Vigilar`.
    void Tambien(QWidget* otra);

    // Starts the pictures, from a thread of its own, every few ms until
    // `Terminar` or `msMax` has passed. The notice's place is looked for where
    // the window is on the screen at each picture: a window may be watched
    // from the moment it is shown (its Show event), before the X server or a
    // window manager has placed it. `alVerlo` runs on that thread the
    // first time the notice is seen. Call it from the program's thread,
    // before the action that waits.
    void Vigilar(std::function<void()> alVerlo = {}, int msMax = 60000);
    // Whether the notice has been seen so far (any thread).
    bool YaVisto() const;
    // How many pictures the watch has taken so far (any thread): a test that
    // keeps the program from painting (its thread busy) waits on this for
    // the watch to have looked meanwhile.
    int Miradas() const;
    // Ends the watch and waits for its thread.
    void Terminar();

    // After `Terminar`:
    // The notice seen on the screen during the watch, and not in the first
    // picture. On a failure the pictures are saved in "fallas_x/" of the
    // current directory and named in the message.
    ::testing::AssertionResult Visto() const;
    // Milliseconds from `Vigilar` to the first picture that showed the notice; -1 when none did.
    qint64 VistoA() const;
    // Milliseconds from `Vigilar` to the last picture that still showed it; -1 when none did.
    qint64 VistoHasta() const;
    // The hourglass was the pointer the X server showed whenever the notice
    // was on the screen: read in one look with each picture that shows the
    // notice (the server serving no other client between the two), so a
    // notice shown before the hourglass, or left on the screen once the wait
    // is over under the ordinary pointer, fails.
    // The pointer must be over one of the program's windows: move it there
    // before. Told against the pointer the server shows for Qt's wait cursor,
    // learnt when this object is made. `alVerlo` runs once the pointer is
    // known (or after 3 s without).
    ::testing::AssertionResult Reloj() const;
    // The window `ventana` (this one or one given to `Tambien`) drawn whole on
    // the screen in the last picture that showed the notice: every part of it
    // that no other window of the program covered when the watch began looks
    // as the window draws itself then (its own rendering, taken at `Vigilar`),
    // but the notice's place.
    ::testing::AssertionResult Entera(QWidget* ventana) const;

    // The pictures (the window's area on the screen): when the watch began,
    // and the last one that showed the notice (null when none did).
    QImage Antes() const;
    QImage Durante() const;

private:
    struct Datos;
    std::unique_ptr<Datos> d;
};

// Whether `control` (a box's text, a strip) shows on the X server's screen as
// it draws itself: its text read from a picture of the screen, not from the
// widget. Pictures are taken, events running between them, until one shows
// it or `msMax` has passed; a failure saves the last one in "fallas_x/".
::testing::AssertionResult EnPantalla(QWidget* control, int msMax = 10000);

// A real message box as the user met it: its text, and whether it showed on
// the screen as it draws itself (and why not).
struct CajaVista {
    QString texto;
    bool aLaVista = false;
    std::string porQue;
};
// Answers the next real box with Enter (EventosX::ResponderCaja), reading it
// into `vista` first; `vista` must live until the box is answered.
void ResponderViendo(CajaVista& vista);
