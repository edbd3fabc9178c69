// ORMELA: the program's entry point. The start-up sequence itself lives in the shell.
#include "platform/Regional.h"
#include "shell/Main.h"

#include <QApplication>

// ---- Module windows -----------------------------------------------------------
// Each module folder registers its windows in the shell's registry
// (shell/Modulos.h) before the start; the calls go below.
#include "agents/ModuloAgentes.h"
#include "annual/ModuloCP02.h"
#include "maintenance/Mantenimiento.h"
#include "monthly/ModuloMensual.h"
#include "plans/ModuloPlanes.h"
#include "registration/ModuloCP01.h"

static void RegistrarModulos()
{
    RegistrarMantenimiento();
    RegistrarPlanes();
    RegistrarRegistro();
    RegistrarMensual();
    RegistrarAnual();
    RegistrarAgentes();
}

int main(int argc, char** argv)
{
    Arranque::PrepararSenales();
    Regional::PrepararFechasDelSistema();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvex"));
    // The run ends when the maintenance window closes (or at once when the
    // start refuses), never because the last visible window went away: the
    // maintenance window opens only after the main window has closed.
    QApplication::setQuitOnLastWindowClosed(false);

    // A signal that ends the program closes the data file first.
    Arranque::PrepararFin();

    // Qt's own dialogs speak the program's language.
    Regional::UsarIdiomaDelPrograma();

    RegistrarModulos();

    if (!Arranque::Main(Arranque::ParametrosDelPrograma())) return 0;
    const int resultado = app.exec();
    // Closed while the application and everything the close uses still live.
    Arranque::Terminar();
    return resultado;
}
