#pragma once
// The program's help, shown inside the program: the folder "Ayuda" beside the
// program file holds the contents page "index.html" and one page per help
// context id ("10.html", "540.html", ...). The pages are not part of the
// program; when they are not there the user is told so plainly.
#include <QString>

class QWidget;

namespace AyudaShell {

// The folder of the help pages: the program folder + "Ayuda".
QString CarpetaAyuda();
// The page of a topic (0 = the contents); "" when it is not there.
QString PaginaTema(int contextId);

// Installs this help as the help service's handler (at program start).
void Instalar();
// `ventana` owns the help window from now on (the main window, when it loads).
void IniciaAyuda(QWidget* ventana);
// Closes the help window.
void CierraAyuda();
// The help window when it is open (tests); nullptr otherwise.
QWidget* VentanaAbierta();

} // namespace AyudaShell
