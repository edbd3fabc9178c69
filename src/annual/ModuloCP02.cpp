/*
 * Registers the annual-return window with the shell's module registry, so that each call opens a
 * new window modally over its owner.
 */
#include "annual/ModuloCP02.h"

#include "annual/Frm_CP02.h"
#include "shell/AbrirModulos.h"
#include "shell/Modulos.h"

void RegistrarAnual()
{
    Modulos::Registrar(QStringLiteral("Frm_CP02"), [](QWidget* dueno) {
        auto texto = [dueno](const char* nombre) { return AbrirModulos::TextoPrincipal(dueno, nombre); };
        EntradaCP02 entrada{texto("Cmd_ID"), texto("Lab_Contribuyente_Selecc"), AbrirModulos::CP01_ID()};
        Frm_CP02 ventana(entrada, nullptr);
        ventana.MostrarModal(dueno);
    });
}
