#pragma once
// One row of a table of windows that wait for the data file: a save, a
// delete, a printout or a list, started by the user's click or keys as the X
// server delivers them, while another program holds the file.
//
//   held past the wait: the action fails with its Spanish cause, and leaves
//     the window (what was typed) and the file as they were;
//   held for a moment:  it waits for the file and goes through.
//
// During each wait a picture of the screen shows "Esperando el archivo de
// datos..." in the window the user looks at, which the picture before the
// wait did not show, under the hourglass (tests/support/AvisoEnPantalla.h);
// a brief hold is let go once it shows.
//
// Held past the wait, most rows wait a short time (`kPlazoCorto`) so that the
// table stays quick; a row with `plazoPropio` waits the program's own 20 s, as
// a user meets it. Held for a moment, every row has the program's 20 s: the
// action must go through once the file is let go, however slowly a busy
// machine shows the notice and finishes it.
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include <gtest/gtest.h>

class BaseTemporal;
class QLineEdit;
class QWidget;
namespace Dlg {
class Guion;
}

struct AccionConEspera {
    std::string nombre = {};
    // The window that must say it waits (the one in front during the action).
    std::function<QWidget*()> ventana = {};
    // A window of the program behind it, which must stay drawn whole; may be empty.
    std::function<QWidget*()> detras = {};
    // What the user does before each try (typing into the window); may be empty.
    std::function<void()> antes = {};
    // The user's click or keys that start the action; true once they were
    // given and the program is back from what they caused.
    std::function<bool()> hacer = {};
    // What a failure must leave as it was: what the window shows and the file
    // holds; may be empty (a list the failure empties, as its rule says).
    std::function<QString()> estado = {};
    // What the failure shows (the window's text and the cause).
    std::function<void()> fallida = {};
    // What the action done shows (the result the user sees, the rows stored).
    std::function<void()> hecha = {};
    // The action only reads: the other program holds the file exclusively
    // (a reader is not kept waiting by a writer that has not yet written).
    bool lectura = false;
    // The program's own wait (20 s) instead of the short one.
    bool plazoPropio = false;
};

namespace EsperaEnVentana {

// The short wait of most rows (ms).
constexpr int kPlazoCorto = 2000;
// A brief hold is let go once the notice shows, and at the latest after this
// (ms): a deadline of seconds, since on a loaded machine the action may begin,
// and the watch see the notice, long after the hold was taken; let go before
// that, the action would meet no wait at all.
constexpr int kSuelta = 8000;
// The program's own wait (ms), as the data-access component is opened with.
constexpr int kPlazoPropio = 20000;

// Runs the row: held past the wait, then held for a moment.
void Probar(const AccionConEspera& accion, BaseTemporal& base);
// The same for a window that opens a connection of its own to `archivo` for
// each action (the maintenance window): `plazo` gives it the wait of the row
// (ms), and 0 the program's own again.
void Probar(const AccionConEspera& accion, const QString& archivo, const std::function<void(int ms)>& plazo);

// Every row of the tables, as text: what a failed action must leave as it was.
QString Filas(BaseTemporal& base, const QStringList& tablas);

// Types `texto` over what `caja` holds, as the user does (the page that holds
// it brought to the front first); with `salir`, then Tab, as the user moves
// on (the box puts what was typed in its form).
void Teclear(QLineEdit* caja, const QString& texto, bool salir = false);
// Brings to the front every tab page that holds `control`.
void MostrarPagina(QWidget* control);

// Whether a box the window showed begins with `texto` and says the other
// program's lock as its cause.
::testing::AssertionResult Dijo(const Dlg::Guion& guion, const QString& texto);

} // namespace EsperaEnVentana
