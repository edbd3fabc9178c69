/*
 * Writes and reads files through POSIX calls beneath QFile, so that names are not followed through
 * links and a source is checked as a regular file before any read can block. CrearNuevo and
 * AbrirRegular open the descriptor themselves and hand it to QFile, while Escribir and Cerrar
 * write through that descriptor and check every step. CopiarReemplazando and EscribirReemplazando
 * chain these steps: create destino + ".tmp", write it, sync and close it, read it back and
 * compare, then let Colocar rename it over the destination. Every failure text comes from
 * MotivoSistema, which maps an errno code, or the C library's text for one, to the Spanish words
 * in kCausas.
 */
#include "platform/ArchivoSeguro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchivoSeguro {

namespace {

// POSIX calls take bytes in the file system's encoding, so the path gets native separators and is
// then encoded.
QByteArray local(const QString& ruta) { return QFile::encodeName(QDir::toNativeSeparators(ruta)); }

// Always returns false, so callers can write `return falla(...)`; a null `error` just drops the
// text.
bool falla(QString* error, const QString& texto)
{
    if (error) *error = texto;
    return false;
}

// Reads errno when it is called, so it must run right after the failing call and before any other
// call that could change errno.
QString sistema() { return MotivoSistema(errno); }

// By the code, never by the C library's wording, which follows the system's
// language rather than the program's.
struct Causa {
    int codigo;
    const char* texto;
};
// MotivoSistema takes the first entry whose code matches; a code not listed gets the numbered text
// instead.
const Causa kCausas[] = {
    {ENOSPC, "El disco está lleno"},
    {EDQUOT, "El disco está lleno: se agotó el espacio permitido al usuario"},
    {EFBIG, "El archivo supera el tamaño que el disco permite"},
    {EACCES, "No tiene permiso para usar el archivo o la carpeta"},
    {EPERM, "No tiene permiso para usar el archivo o la carpeta"},
    {EROFS, "El disco es de sólo lectura"},
    {EIO, "Error de entrada/salida en el disco"},
    {ENOENT, "El archivo o la carpeta no existe"},
    {EBUSY, "El archivo está en uso"},
    {ENAMETOOLONG, "El nombre del archivo es demasiado largo"},
    {ENOTDIR, "Una parte del camino no es una carpeta"},
    {EISDIR, "El nombre es el de una carpeta, no el de un archivo"},
    {EEXIST, "Ya existe un archivo con ese nombre"},
    {ENOTEMPTY, "La carpeta no está vacía"},
    {EXDEV, "El archivo no puede pasar a otro disco con solo cambiarle el nombre"},
    {EMFILE, "El programa tiene abiertos demasiados archivos"},
    {ENFILE, "El sistema tiene abiertos demasiados archivos"},
    {ELOOP, "El camino tiene demasiados enlaces"},
    {ETXTBSY, "El archivo está en uso por un programa"},
    {ENXIO, "El dispositivo no está disponible"},
    {ENODEV, "El dispositivo no está disponible"},
    {ESTALE, "El archivo de la red ya no está disponible"},
    {ETIMEDOUT, "Se agotó el tiempo de espera del disco o de la red"},
    {ENOMEM, "No hay memoria suficiente"},
    {EAGAIN, "El recurso no está disponible por el momento"},
    {EINTR, "La operación se interrumpió"},
    {EINVAL, "El sistema rechazó la operación"},
    {EBADF, "El archivo no está abierto"},
    {EPIPE, "El otro extremo cerró la comunicación"},
    {ESPIPE, "El archivo no admite ese acceso"},
};

// A write that took nothing and gave no cause: on a regular file only a full
// disk or a file-size limit does that.
const char* const kEscrituraCorta = "El disco está lleno o el archivo llegó al tamaño máximo permitido";

// Fills `buf` unless the file ends first; -1 on a read error.
qint64 leerBloque(QFile& f, char* buf, qint64 n)
{
    // QFile::read may return fewer bytes than asked, so the loop keeps reading. A short total
    // means only end of file: with 64 KiB asked and 10 KiB left it returns 10240.
    qint64 hecho = 0;
    while (hecho < n) {
        const qint64 r = f.read(buf + hecho, n - hecho);
        if (r < 0) return -1;
        if (r == 0) break;
        hecho += r;
    }
    return hecho;
}

} // namespace

bool CrearNuevo(QFile& f, const QString& ruta, QString* error)
{
    const QByteArray p = local(ruta);
    struct stat st;
    // lstat, not stat, so a link is seen as itself and unlink removes the link, not its target; a
    // folder is refused.
    if (::lstat(p.constData(), &st) == 0) {
        // A name already there may be a link planted to redirect the write:
        // it goes, and the file is created afresh.
        if (S_ISDIR(st.st_mode) || ::unlink(p.constData()) != 0)
            return falla(
                error, QStringLiteral("No se puede reemplazar %1: %2").arg(QDir::toNativeSeparators(ruta), sistema()));
    }
    // If the name reappears between the unlink and this call, O_EXCL and O_NOFOLLOW make the open
    // fail instead of writing through it. The 0666 mode is still reduced by the umask.
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return falla(error, QStringLiteral("No se puede crear %1: %2").arg(QDir::toNativeSeparators(ruta), sistema()));
    f.setFileName(ruta);
    // With AutoCloseHandle, closing the QFile closes fd. If adoption fails, the descriptor is
    // closed here and the empty file just created is removed.
    if (!f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(p.constData());
        return falla(error, MotivoSistema(f.errorString()));
    }
    return true;
}

int AbrirRegularDescriptor(const QString& ruta, QString* error)
{
    const QByteArray p = local(ruta);
    struct stat st;
    // stat follows links, so a link to a regular file passes.
    if (::stat(p.constData(), &st) != 0) {
        falla(error, QStringLiteral("No se puede leer %1: %2").arg(QDir::toNativeSeparators(ruta), sistema()));
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        falla(error, QStringLiteral("%1 no es un archivo común").arg(QDir::toNativeSeparators(ruta)));
        return -1;
    }
    // Non-blocking until it is known to be a regular file: a FIFO put in its
    // place meanwhile would otherwise hold the program.
    const int fd = ::open(p.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        falla(error, QStringLiteral("No se puede leer %1: %2").arg(QDir::toNativeSeparators(ruta), sistema()));
        return -1;
    }
    // The name may have been swapped after the first stat; fstat checks the object actually
    // opened.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        falla(error, QStringLiteral("%1 no es un archivo común").arg(QDir::toNativeSeparators(ruta)));
        return -1;
    }
    // The descriptor goes back to blocking reads. If F_GETFL fails, the flags are left as they
    // are.
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas >= 0) ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK);
    return fd;
}

bool AbrirRegular(QFile& f, const QString& ruta, QString* error)
{
    const int fd = AbrirRegularDescriptor(ruta, error);
    if (fd < 0) return false;
    // The name is set before adopting the descriptor, so fileName() reports `ruta`.
    f.setFileName(ruta);
    if (!f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return falla(error, MotivoSistema(f.errorString()));
    }
    return true;
}

bool EsRegular(const QString& ruta)
{
    struct stat st;
    return ::stat(local(ruta).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

QString MotivoSistema(int codigoErrno)
{
    for (const Causa& c : kCausas)
        if (c.codigo == codigoErrno) return QString::fromUtf8(c.texto);
    // The C library's words follow the system's language, not the program's.
    return QStringLiteral("Error del sistema número %1").arg(codigoErrno);
}

// Compares the text with strerror for codes 1 to 133 in the local 8-bit encoding; the first match
// is mapped, and no match returns the text unchanged.
QString MotivoSistema(const QString& textoSistema)
{
    // A QFile reports the C library's text for the code: the code is found
    // again by its text. Qt's own texts (no code behind them) stay.
    for (int codigo = 1; codigo < 134; ++codigo)
        if (textoSistema == QString::fromLocal8Bit(std::strerror(codigo))) return MotivoSistema(codigo);
    return textoSistema;
}

bool Escribir(QFile& f, const char* datos, qint64 n, QString* error)
{
    // Whatever Qt still buffers goes first, so the bytes keep their order.
    if (!f.flush()) return falla(error, MotivoSistema(f.errorString()));
    // handle() is -1 when the file is not open, which is reported as EBADF's text.
    const int fd = f.handle();
    if (fd < 0) return falla(error, MotivoSistema(EBADF));
    while (n > 0) {
        // A partial write is resumed from where it stopped. For 100 bytes with 60 taken, the next
        // call tries the 40 left, and on a full disk it returns -1 with ENOSPC, giving "El disco
        // está lleno". EINTR is retried.
        const ssize_t r = ::write(fd, datos, size_t(n));
        if (r < 0) {
            if (errno == EINTR) continue;
            return falla(error, sistema());
        }
        if (r == 0) return falla(error, QString::fromUtf8(kEscrituraCorta));
        datos += r;
        n -= r;
    }
    return true;
}

bool Cerrar(QFile& f, QString* error)
{
    if (!f.flush()) return falla(error, MotivoSistema(f.errorString()));
    // fsync comes before close, so an error that only shows when data reaches the disk is still
    // reported.
    if (::fsync(f.handle()) != 0) return falla(error, sistema());
    f.close();
    // QFile::close returns nothing, so a failure at close is read from error().
    if (f.error() != QFileDevice::NoError) return falla(error, MotivoSistema(f.errorString()));
    return true;
}

bool Renombrar(const QString& de, const QString& a)
{
    // On POSIX, rename replaces an existing `a` in one step and acts on the names, not on link
    // targets.
    return std::rename(local(de).constData(), local(a).constData()) == 0;
}

namespace {

// Renamed over the destination, and the folder's entry synced with it. A
// folder that cannot be synced (a file system without it) does not undo a
// rename that took place.
bool Colocar(const QString& temporal, const QString& destino, QString* error)
{
    if (!Renombrar(temporal, destino))
        return falla(error,
                     QStringLiteral("No se puede reemplazar %1: %2").arg(QDir::toNativeSeparators(destino), sistema()));
    // The folder is opened only so its entry can be synced; a failure to open it is ignored.
    const int dir = ::open(local(QFileInfo(destino).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

bool CopiarReemplazando(const QString& origen, const QString& destino, QString* error)
{
    QFile fuente;
    if (!AbrirRegular(fuente, origen, error)) return false;
    // The temporary file sits beside `destino`, so the rename stays on one file system.
    const QString temporal = destino + QStringLiteral(".tmp");
    QFile copia;
    if (!CrearNuevo(copia, temporal, error)) return false;

    // Closes and removes the temporary file, then returns false with `texto`.
    auto abandonar = [&](const QString& texto) {
        copia.close();
        QFile::remove(temporal);
        return falla(error, texto);
    };
    char buf[64 * 1024];
    for (;;) {
        const qint64 n = fuente.read(buf, sizeof buf);
        if (n < 0) return abandonar(MotivoSistema(fuente.errorString()));
        if (n == 0) break;
        QString razon;
        if (!Escribir(copia, buf, n, &razon)) return abandonar(razon);
    }
    QString razon;
    if (!Cerrar(copia, &razon)) return abandonar(razon);

    // Checked against the source before it may replace anything.
    QFile control;
    // The source is read again from the start and compared block by block with what reached the
    // disk.
    if (!AbrirRegular(control, temporal, error) || !fuente.seek(0))
        return abandonar(QStringLiteral("No se pudo verificar la copia."));
    char otro[64 * 1024];
    bool igual = true;
    for (;;) {
        const qint64 a = leerBloque(fuente, buf, sizeof buf);
        const qint64 b = leerBloque(control, otro, sizeof otro);
        // Unequal lengths or a read error (-1) mean a mismatch; when both sides hit end of file
        // together, a is 0 and the copy matches.
        if (a != b || a < 0 || std::memcmp(buf, otro, static_cast<size_t>(a)) != 0) {
            igual = false;
            break;
        }
        if (a == 0) break;
    }
    control.close();
    if (!igual) return abandonar(QStringLiteral("La copia no coincide con el archivo original."));
    // If the rename fails, abandonar removes the temporary file and `destino` is left untouched.
    if (!Colocar(temporal, destino, &razon)) return abandonar(razon);
    return true;
}

bool EscribirReemplazando(const QString& destino, const QByteArray& bytes, QString* error)
{
    const QString temporal = destino + QStringLiteral(".tmp");
    QFile nuevo;
    if (!CrearNuevo(nuevo, temporal, error)) return false;
    auto abandonar = [&](const QString& texto) {
        nuevo.close();
        QFile::remove(temporal);
        return falla(error, texto);
    };
    QString razon;
    // Cerrar runs only after Escribir succeeded; `razon` holds the reason from whichever step
    // failed.
    if (!Escribir(nuevo, bytes.constData(), bytes.size(), &razon) || !Cerrar(nuevo, &razon)) return abandonar(razon);

    QFile control;
    if (!AbrirRegular(control, temporal, &razon)) return abandonar(razon);
    // The buffer is one byte larger than the data, so extra bytes on disk show up. With 10 bytes
    // expected and 11 on disk, n is 11 and the check fails.
    QByteArray leido(bytes.size() + 1, Qt::Uninitialized);
    const qint64 n = leerBloque(control, leido.data(), leido.size());
    control.close();
    if (n != bytes.size() || std::memcmp(leido.constData(), bytes.constData(), size_t(bytes.size())) != 0)
        return abandonar(QStringLiteral("El archivo escrito no coincide con lo que debía contener."));
    if (!Colocar(temporal, destino, &razon)) return abandonar(razon);
    return true;
}

} // namespace ArchivoSeguro
