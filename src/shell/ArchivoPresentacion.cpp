#include "shell/ArchivoPresentacion.h"

#include "platform/Cp1252.h"
#include "shell/MiModulo.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace MiModulo {

bool EscribeArchivoPresentacion(const QString& nombreArchivo, const QStringList& lineas, const QString& clave,
                                QString* error)
{
    const QString carpeta = CarpetaArchivos();
    const QString ruta = carpeta + nombreArchivo;
    auto falla = [&](const QString& razon) {
        if (error) *error = razon;
        QFile::remove(ruta);
        return false;
    };
    if (!QDir().mkpath(carpeta))
        return falla(QStringLiteral("No se puede crear la carpeta ") + QDir::toNativeSeparators(carpeta));

    QByteArray bytes;
    const QByteArray claveCp1252 = Cp1252::Codificar(clave);
    for (const QString& linea : lineas) {
        bytes += EnmascaraLinea(linea, claveCp1252);
        bytes += "\r\n";
    }

    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return falla(QStringLiteral("No se puede escribir el archivo ") + QDir::toNativeSeparators(ruta) +
                     QStringLiteral(": ") + f.errorString());
    if (f.write(bytes) != bytes.size()) {
        const QString razon = f.errorString();
        f.cancelWriting();
        f.commit();
        return falla(QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta) +
                     QStringLiteral(": ") + razon);
    }
    if (!f.commit())
        return falla(QStringLiteral("No se pudo guardar el archivo ") + QDir::toNativeSeparators(ruta) +
                     QStringLiteral(": ") + f.errorString());
    if (error) error->clear();
    return true;
}

} // namespace MiModulo
