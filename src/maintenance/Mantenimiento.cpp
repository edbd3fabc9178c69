#include "maintenance/Mantenimiento.h"

#include "maintenance/Frm_Backup.h"
#include "platform/Utilidades.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"

#include <QPointer>

void RegistrarMantenimiento()
{
    Modulos::Registrar(QStringLiteral("Frm_Backup"), [](QWidget*) {
        // One maintenance window at a time: a second request (the splash
        // activated again on its way out) brings the open one forward.
        static QPointer<Frm_Backup> abierta;
        if (abierta) {
            abierta->raise();
            abierta->activateWindow();
            return;
        }
        auto* ventana = new Frm_Backup(nullptr);
        ventana->setAttribute(Qt::WA_DeleteOnClose);
        abierta = ventana;
        MiModulo::Util().PrepararFormulario(ventana);
        ventana->show();
    });
}
