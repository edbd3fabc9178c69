#pragma once
// A submission file written whole: every line scrambled with the form number,
// as Windows-1252 bytes with a plain CR LF after each, in MiModulo's
// CarpetaArchivos(). The bytes go to a temporary file that is synced, read
// back and compared before it replaces the named one, so a reader never finds
// half a file and a full disk never leaves an empty one.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace MiModulo {

// The bytes of the lines as the file holds them.
QByteArray BytesPresentacion(const QStringList& lineas, const QString& clave);

// True when the file now holds exactly the lines. On a failure (folder or
// file that cannot be written, a full disk) the file of that name is left as
// it was before the call, and *error reads "No se pudo escribir el archivo "
// with the full path and the cause.
bool EscribeArchivoPresentacion(const QString& nombreArchivo, const QStringList& lineas, const QString& clave,
                                QString* error = nullptr);

// The same for bytes already made (CarpetaArchivos() & nombreArchivo).
bool EscribeBytesPresentacion(const QString& nombreArchivo, const QByteArray& bytes, QString* error = nullptr);

} // namespace MiModulo
