#pragma once
// A submission file written whole: every line scrambled with the form number,
// as Windows-1252 bytes with a plain CR LF after each, in MiModulo's
// CarpetaArchivos(). The bytes go to a temporary file that replaces the
// named one only once complete, so a reader never finds half a file.
#include <QString>
#include <QStringList>

namespace MiModulo {

// True when the file now holds exactly the lines. On a failure (folder or
// file that cannot be written) the reason is in *error and no file of that
// name is left behind: an older one would pass for the new declaration.
bool EscribeArchivoPresentacion(const QString& nombreArchivo, const QStringList& lineas, const QString& clave,
                                QString* error = nullptr);

} // namespace MiModulo
