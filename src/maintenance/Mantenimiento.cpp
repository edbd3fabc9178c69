#include "maintenance/Mantenimiento.h"

#include "maintenance/Frm_Backup.h"
#include "platform/Utilidades.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"

void RegistrarMantenimiento()
{
    Modulos::Registrar(QStringLiteral("Frm_Backup"), [](QWidget*) {
        auto* ventana = new Frm_Backup(nullptr);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        MiModulo::Util().PrepararFormulario(ventana);
        ventana->show();
    });
}
