#include "annual/ModuloCP02.h"

#include "annual/Frm_CP02.h"
#include "shell/AbrirModulos.h"
#include "shell/Modulos.h"

#include <QLabel>

void RegistrarAnual()
{
    Modulos::Registrar(QStringLiteral("Frm_CP02"), [](QWidget* dueno) {
        auto texto = [dueno](const char* nombre) {
            const QLabel* l = dueno ? dueno->findChild<QLabel*>(QString::fromLatin1(nombre)) : nullptr;
            return l ? l->text() : QString();
        };
        EntradaCP02 entrada{texto("Cmd_ID"), texto("Lab_Contribuyente_Selecc"), AbrirModulos::CP01_ID()};
        Frm_CP02 ventana(entrada, nullptr);
        ventana.MostrarModal(dueno);
    });
}
