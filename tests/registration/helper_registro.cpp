#include "helper_registro.h"
#include "support/Modal.h"

#include "platform/AccesoDatos.h"
#include "platform/Ventana.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <memory>

// The windows share the module's busy flag, saved pointer and auxiliary value,
// as the program sets them up at start.
static const bool compartidos = [] {
    Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
    return true;
}();

qlonglong NuevoContribuyente(AccesoDatos& datos, const QString& nombre)
{
    datos.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (") + SqlTexto(nombre) +
                       QStringLiteral(")"),
                   QStringLiteral("OK"));
    return datos.UltimaClave();
}

qlonglong NuevoTramite(AccesoDatos& datos, qlonglong cmdId, const QString& tramite, const QString& fecha,
                       const QString& personas, const QString& nombre)
{
    const QString f = fecha.isEmpty() ? QStringLiteral("Null") : QStringLiteral("#") + fecha + QStringLiteral("#");
    const QString r = datos.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, "
                                                    "CP01_Personas, CP01_Contribuyente) VALUES (") +
                                         QString::number(cmdId) + QStringLiteral(", ") + SqlTexto(tramite) +
                                         QStringLiteral(", ") + f + QStringLiteral(", ") + SqlTexto(personas) +
                                         QStringLiteral(", ") + SqlTexto(nombre) + QStringLiteral(")"),
                                     QStringLiteral("OK"));
    return r == QLatin1String("OK") ? datos.UltimaClave() : 0;
}

void AlAbrirseVentana(const QString& nombre, std::function<void(QWidget*)> accion, int msMax)
{
    AlAbrirseModal(nombre, std::move(accion), msMax);
}
