#pragma once
// Files written where a user (or a hostile archive) may have planted names:
// temporary files are created new and exclusively, never through an existing
// name or a link; sources are read only when they are regular files, never
// blocking on a FIFO or a device; a replaced file gives way only to a copy
// that is complete and checked.
#include <QString>

class QFile;

namespace ArchivoSeguro {

// Creates `ruta` as a new file and opens it for writing. Whatever holds the
// name (a file, a link, a FIFO) is removed first, never followed; when it
// cannot be removed, or the name is taken again meanwhile, it fails.
bool CrearNuevo(QFile& f, const QString& ruta, QString* error = nullptr);

// Opens `ruta` for reading only when it is a regular file (a link to one
// counts); a FIFO, a device or a folder is refused without waiting on it.
bool AbrirRegular(QFile& f, const QString& ruta, QString* error = nullptr);
// The same for a caller that hands the descriptor on (-1 when refused).
int AbrirRegularDescriptor(const QString& ruta, QString* error = nullptr);

// Whether `ruta` names a regular file, or a link to one.
bool EsRegular(const QString& ruta);

// Copies `origen` to `destino`: written under `destino` + ".tmp" (created
// exclusively, in the destination folder), read back and compared with the
// source, then renamed over `destino`. The earlier `destino` stays until the
// new copy is complete; a failure leaves no temporary file behind.
bool CopiarReemplazando(const QString& origen, const QString& destino, QString* error = nullptr);

// Writes `bytes` as `destino` the same way: under `destino` + ".tmp", every
// write, the flush, the sync to disk and the close checked, read back and
// compared, then renamed over `destino` and the folder synced. A full disk or
// any other failure leaves the earlier `destino` exactly as it was and no
// temporary file; the reason, with the system's cause, goes to *error.
bool EscribirReemplazando(const QString& destino, const QByteArray& bytes, QString* error = nullptr);

// Writes `n` bytes to a file opened for writing (CrearNuevo), through its
// descriptor, every call checked. A write the system cuts short (a full disk,
// a file-size limit) is resumed, so the system's refusal that follows is the
// cause in *error; Qt's own writer reports such a short write without any
// cause ("Unknown error").
bool Escribir(QFile& f, const char* datos, qint64 n, QString* error = nullptr);
// Flushes a written file, syncs it to the disk and closes it, each step
// checked: a full disk reported only at the sync or the close is a failure too.
bool Cerrar(QFile& f, QString* error = nullptr);

// Renames without following links; replaces `a` when it exists.
bool Renombrar(const QString& de, const QString& a);

// The system's cause of a failed file operation, told in Spanish (a full
// disk, a file-size limit, no permission, a read-only disk, an input/output
// error, a missing file or folder, a file in use, and the rest a file
// operation meets); a code without words of its own is "Error del sistema
// número N", never the C library's text, which follows the system's language.
// The second form takes the system's own text, as a QFile's errorString()
// gives it, and finds its code again; a text of Qt's own stays as it is. A
// write that stopped short with no cause given is a full disk or a file-size
// limit (Escribir).
QString MotivoSistema(int codigoErrno);
QString MotivoSistema(const QString& textoSistema);

} // namespace ArchivoSeguro
