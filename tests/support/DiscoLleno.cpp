/*
 * Makes a folder whose writes can be made to fail. The constructor mounts a tmpfs of `kib` KiB on
 * a temporary folder; if that fails, it keeps the error and falls back to the process's file-size
 * limit, saving the current soft limit. Llenar fills the tmpfs or drops the limit to zero, and
 * Vaciar undoes whichever was done. Both do nothing when already in that state, and the destructor
 * empties before it detaches the mount.
 */
#include "DiscoLleno.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {
QString Relleno(const QString& carpeta) { return carpeta + QStringLiteral("/.relleno"); }
} // namespace

DiscoLleno::DiscoLleno(int kib)
{
    if (!dir_.isValid()) {
        motivo_ = QStringLiteral("no temporary folder");
        return;
    }
    const QByteArray p = QFile::encodeName(dir_.path());
    // With the default kib of 256 the options read "size=256k,mode=0777", so any user may write in
    // the mounted folder.
    const QByteArray opciones = QByteArrayLiteral("size=") + QByteArray::number(kib) + QByteArrayLiteral("k,mode=0777");
    if (::mount("tmpfs", p.constData(), "tmpfs", MS_NOSUID | MS_NODEV, opciones.constData()) == 0) {
        montado_ = valido_ = true;
        return;
    }
    motivo_ = QStringLiteral("tmpfs: ") + QString::fromLocal8Bit(std::strerror(errno));
    struct rlimit l;
    if (::getrlimit(RLIMIT_FSIZE, &l) == 0) {
        limiteAnterior_ = l.rlim_cur;
        valido_ = true;
    } else {
        motivo_ += QStringLiteral("; no file-size limit either");
    }
}

DiscoLleno::~DiscoLleno()
{
    Vaciar();
    // MNT_DETACH unmounts even while a file in the folder is still open.
    if (montado_) ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH);
}

QString DiscoLleno::Carpeta() const { return dir_.path(); }

QString DiscoLleno::Causa() const
{
    return montado_ ? QStringLiteral("El disco está lleno") : QStringLiteral("El archivo supera el tamaño que el disco permite");
}

void DiscoLleno::Llenar()
{
    if (!valido_ || lleno_) return;
    lleno_ = true;
    if (montado_) {
        const int fd = ::open(QFile::encodeName(Relleno(dir_.path())).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) return;
        // Whole pages first, then single bytes for what a page would not fill.
        static const char bloque[4096] = {};
        while (::write(fd, bloque, sizeof bloque) > 0) {}
        while (::write(fd, bloque, 1) > 0) {}
        ::close(fd);
        return;
    }
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG instead of killing the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit l;
    ::getrlimit(RLIMIT_FSIZE, &l);
    // Only the soft limit drops, so Vaciar can raise it back to limiteAnterior_.
    l.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &l);
}

void DiscoLleno::Vaciar()
{
    if (!lleno_) return;
    lleno_ = false;
    if (montado_) {
        QFile::remove(Relleno(dir_.path()));
        return;
    }
    struct rlimit l;
    ::getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = limiteAnterior_;
    ::setrlimit(RLIMIT_FSIZE, &l);
}
