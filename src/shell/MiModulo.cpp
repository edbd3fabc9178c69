#include "shell/MiModulo.h"

#include "platform/AccesoDatos.h"
#include "platform/Utilidades.h"

#include <memory>

namespace MiModulo {

QString MiSQL;
QString MiPath;
bool Procesando = false;
QVariant ValorAuxiliar;
int PunteroGuardado = 0;
QString ActividadElegida[10];
int FilaActividad = 0;

namespace {
std::unique_ptr<AccesoDatos> datos;
std::unique_ptr<Utilidades> util;
}

AccesoDatos& Datos()
{
    if (!datos) datos = std::make_unique<AccesoDatos>();
    return *datos;
}

Utilidades& Util()
{
    if (!util) util = std::make_unique<Utilidades>();
    return *util;
}

void LiberarComponentes()
{
    datos.reset();
    util.reset();
}

} // namespace MiModulo
