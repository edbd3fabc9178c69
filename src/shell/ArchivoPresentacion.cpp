/*
 * Builds a submission file's bytes line by line and hands them to ArchivoSeguro, which replaces
 * the file as a whole. EscribeArchivoPresentacion is only the composition of the other two, so the
 * folder creation and the error text live in EscribeBytesPresentacion alone.
 */
#include "shell/ArchivoPresentacion.h"

#include "platform/ArchivoSeguro.h"
#include "platform/Cp1252.h"
#include "shell/MiModulo.h"

#include <QDir>

namespace MiModulo {

QByteArray BytesPresentacion(const QStringList& lineas, const QString& clave)
{
    QByteArray bytes;
    // The key is encoded once, outside the loop, and scrambles every line. CR LF is appended after
    // scrambling, so separators stay plain. An empty list gives empty bytes.
    const QByteArray claveCp1252 = Cp1252::Codificar(clave);
    for (const QString& linea : lineas) {
        bytes += EnmascaraLinea(linea, claveCp1252);
        bytes += "\r\n";
    }
    return bytes;
}

bool EscribeBytesPresentacion(const QString& nombreArchivo, const QByteArray& bytes, QString* error)
{
    const QString carpeta = CarpetaArchivos();
    const QString ruta = carpeta + nombreArchivo;
    // Fills *error only when the caller passed one, and always yields false.
    auto falla = [&](const QString& razon) {
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta) +
                QStringLiteral(": ") + razon;
        return false;
    };
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(carpeta))
        return falla(QStringLiteral("No se puede crear la carpeta ") + QDir::toNativeSeparators(carpeta));
    QString razon;
    if (!ArchivoSeguro::EscribirReemplazando(ruta, bytes, &razon)) return falla(razon);
    if (error) error->clear();
    return true;
}

bool EscribeArchivoPresentacion(const QString& nombreArchivo, const QStringList& lineas, const QString& clave,
                                QString* error)
{
    return EscribeBytesPresentacion(nombreArchivo, BytesPresentacion(lineas, clave), error);
}

} // namespace MiModulo
