#pragma once
// Pictures of windows for looking at their layout: written as
// "<ORMELA_CAPTURAS>/<nombre>.png" only when ORMELA_CAPTURAS names a folder
// (run the test under `xvfb-run` with QT_QPA_PLATFORM=xcb to see real fonts).
// Every picture also checks the layout as the user meets it (RevisarPantalla).
#include <QString>
#include <QStringList>

class QLineEdit;
class QTableView;
class QWidget;

void GuardarCaptura(QWidget* ventana, const QString& nombre);

// What is wrong with the window on its screen, one text per fault: the window
// or a visible control outside the screen's free area, a visible control cut
// by its container, or two visible controls of one container drawn over each
// other. Empty when the window is sound.
QStringList FallasDePantalla(QWidget* ventana);
// Records each fault as a test failure, naming `donde`.
void RevisarPantalla(QWidget* ventana, const QString& donde);

// Every text of the window's visible controls that is not shown whole, as
// measured in each control's own font: a line box's text (what the program
// put there, or the user typed) wider than the room the box leaves for it; a
// combo box whose longest item would not fit when chosen; a fixed caption
// wider than its label; a caption whose text touches a box of its row (less
// than `holgura` pixels between them, or over it). One text per fault.
// A grid's texts count too: every caption of a visible column whole (on one
// line, or, in a header that wraps, broken between words only and every line
// shown), and every cell's text and footer within its column.
QStringList TextosCortados(QWidget* ventana, int holgura = 3);
// The grid's faults alone.
QStringList ColumnasCortadas(QTableView* grilla);
// Records each as a test failure, naming `donde`.
void RevisarTextos(QWidget* ventana, const QString& donde);

// Every grid of the window with a left split (Grilla::ColumnasFijas), brought
// into view (its tab page made current; one the window keeps closed is
// passed over) and walked cell by cell as the user
// moves through it: whatever cell is current, and however far the other
// columns scroll for it, the split's captions, cells and footers are painted
// as they are with nothing scrolled. One text per fault; `corridas` counts the
// cells whose move scrolled the grid sideways (0 means the check saw no
// scroll to hold against).
QStringList FijasFueraDeVista(QWidget* ventana, int* corridas = nullptr);

// Whether the box, as painted now, shows its text from the first character
// (a text longer than the box is cut at its end, not at its start).
bool MuestraElPrincipio(QLineEdit* caja);
// Whether the text is wider than the box can show at once.
bool TextoMasAnchoQueLaCaja(QLineEdit* caja);
