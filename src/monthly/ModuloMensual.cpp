/*
 * Registers the "Frm_SID3" factory, which reads the owner's "Cmd_ID" and
 * "Lab_Contribuyente_Selecc" texts, builds the window, fills its CP01_ID with the main window's
 * latest filing and shows it modally only when TasasIncompatibles is false.
 */
#include "monthly/ModuloMensual.h"

#include "monthly/Frm_SID3.h"
#include "shell/AbrirModulos.h"
#include "shell/Modulos.h"

#include <QLabel>

void RegistrarMensual()
{
    Modulos::Registrar(QStringLiteral("Frm_SID3"), [](QWidget* dueno) {
        auto texto = [dueno](const char* nombre) { return AbrirModulos::TextoPrincipal(dueno, nombre); };
        EntradaSid3 entrada;
        entrada.cmdId = AbrirModulos::ValorNumerico(texto("Cmd_ID"));
        entrada.contribuyente = texto("Lab_Contribuyente_Selecc");
        Frm_SID3 ventana(entrada, nullptr);
        ventana.CP01_ID->setText(AbrirModulos::CP01_ID());
        if (!ventana.TasasIncompatibles) ventana.MostrarModal(dueno);
    });
}
