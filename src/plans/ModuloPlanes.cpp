/*
 * Registers the two plan windows with the module registry. Each entry builds its window on the
 * stack when called and shows it modally to the owner.
 */
#include "plans/ModuloPlanes.h"

#include "plans/Frm_IB08.h"
#include "plans/Frm_PFP.h"
#include "shell/Modulos.h"

void RegistrarPlanes()
{
    Modulos::Registrar(QStringLiteral("Frm_PFP"), [](QWidget* dueno) {
        // Frm_PFP is shown straight away; only Frm_IB08 gets a load step that can stop it.
        Frm_PFP ventana(dueno, nullptr);
        ventana.MostrarModal(dueno);
    });
    Modulos::Registrar(QStringLiteral("Frm_IB08"), [](QWidget* dueno) {
        // A window whose load refuses is never shown.
        Frm_IB08 ventana(dueno, nullptr);
        if (ventana.Form_Load()) ventana.MostrarModal(dueno);
    });
}
