/*
 * Makes a new database file in a temporary folder and, unless told not to, reopens the shared
 * data-access component on it. Failures land in `error` and stop construction; the destructor
 * undoes the work in reverse order.
 */
#include "BaseTemporal.h"

#include "platform/AccesoDatos.h"
#include "shell/Esquema.h"
#include "shell/MiModulo.h"

#include <QDir>

BaseTemporal::BaseTemporal(bool abrirDatos)
{
    if (!dir.isValid()) {
        error = QStringLiteral("No se pudo crear la carpeta temporal.");
        return;
    }
    QString e;
    if (!Esquema::CrearBase(Archivo(), ClaveBase(), &e)) {
        error = e;
        return;
    }
    if (!abrirDatos) return;
    AccesoDatos& datos = MiModulo::Datos();
    // The component is shared, so whatever an earlier test left open is closed first.
    if (datos.EstaAbierta()) datos.Cerrar();
    datos.Titulo = QStringLiteral("Microsoft Access...");
    datos.Activo = true;
    datos.Conexion = AccesoDatos::ConexionPara(Archivo());
    datos.Abrir(QString(), 20);
    // Set before the check so the destructor still closes a component whose open failed.
    datosAbiertos = true;
    if (datos.Estado() == QLatin1String("Error"))
        error = QStringLiteral("AccesoDatos no abrió la base: ") + datos.UltimoError();
}

BaseTemporal::~BaseTemporal()
{
    crudo.reset();
    if (datosAbiertos) MiModulo::Datos().Cerrar();
    if (!directorioAnterior.isEmpty()) QDir::setCurrent(directorioAnterior);
}

QString BaseTemporal::Carpeta() const { return dir.path(); }

QString BaseTemporal::Archivo() const { return dir.path() + QStringLiteral("/Ruduvuz.mdb"); }

AccesoDatos& BaseTemporal::Datos() { return MiModulo::Datos(); }

SqliteCrudo& BaseTemporal::Crudo()
{
    if (!crudo) crudo = std::make_unique<SqliteCrudo>(Archivo());
    return *crudo;
}

void BaseTemporal::UsarComoDirectorioActual()
{
    // Only the first call records the directory, so repeated calls still restore the one from
    // before the test.
    if (directorioAnterior.isEmpty()) directorioAnterior = QDir::currentPath();
    QDir::setCurrent(dir.path());
}

void ConBaseTemporal::SetUp()
{
    base = std::make_unique<BaseTemporal>();
    ASSERT_TRUE(base->Valida()) << base->Error().toStdString();
}

void ConBaseTemporal::TearDown() { base.reset(); }
