/*
 * Registers the factory that opens the registration menu modally over the owner window, taking the
 * taxpayer from two of its labels.
 */
#include "registration/ModuloCP01.h"

#include "registration/Frm_CP01Menu.h"
#include "shell/AbrirModulos.h"
#include "shell/Modulos.h"

#include <QLabel>

void RegistrarRegistro()
{
    Modulos::Registrar(QStringLiteral("Frm_CP01Menu"), [](QWidget* dueno) {
        auto texto = [dueno](const char* nombre) {
            // A missing owner or a missing label gives an empty text.
            const QLabel* l = dueno ? dueno->findChild<QLabel*>(QString::fromLatin1(nombre)) : nullptr;
            return l ? l->text() : QString();
        };
        Frm_CP01Menu menu(AbrirModulos::ValorNumerico(texto("Cmd_ID")), texto("Lab_Contribuyente_Selecc"), nullptr);
        menu.MostrarModal(dueno);
    });
}
