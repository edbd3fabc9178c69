/*
 * Moves the program's shared data connection onto a read-only database file and back. The
 * constructor closes the connection, strips write permission from the file and its folder, then
 * reopens it. The destructor restores folder and file in reverse order and reopens again.
 */
#include "SoloLectura.h"

#include "platform/AccesoDatos.h"
#include "shell/MiModulo.h"

#include <QFile>

namespace {
const QFileDevice::Permissions kEscribible = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
const QFileDevice::Permissions kSoloLectura = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
} // namespace

void DatosSoloLectura::abrir(const QString& archivo)
{
    AccesoDatos& datos = MiModulo::Datos();
    // Closing an open connection first means the reopen below starts from a fresh connection built
    // for `archivo`.
    if (datos.EstaAbierta()) datos.Cerrar();
    datos.Conexion = AccesoDatos::ConexionPara(archivo);
    datos.Abrir(QString(), 20);
}

DatosSoloLectura::DatosSoloLectura(BaseTemporal& base) : base_(base)
{
    MiModulo::Datos().Cerrar();
    QFile::setPermissions(base_.Archivo(), kSoloLectura);
    carpeta_ = std::make_unique<CarpetaSoloLectura>(base_.Carpeta());
    if (!carpeta_->Valida()) {
        motivo_ = carpeta_->Motivo();
        return;
    }
    abrir(base_.Archivo());
    // An open that ends in state "Error" does not throw here. Its message becomes the reason
    // Valida() reports false.
    if (MiModulo::Datos().Estado() == QLatin1String("Error")) motivo_ = MiModulo::Datos().UltimoError();
}

DatosSoloLectura::~DatosSoloLectura()
{
    MiModulo::Datos().Cerrar();
    // The folder guard is released before the file is made writable and reopened, undoing the
    // constructor's steps in reverse.
    carpeta_.reset();
    QFile::setPermissions(base_.Archivo(), kEscribible);
    abrir(base_.Archivo());
}
