/*
 * Produces operating-system write failures that last as long as an object lives: a folder made
 * read-only, with root's override capabilities set aside, and a lowered file-size limit. Each
 * constructor saves what it changes, and the destructor puts it back. SinEscritura runs an action
 * either on a filled disk or in a read-only folder.
 */
#include "FallasArchivo.h"

#include "DiscoLleno.h"

#include <QFile>
#include <gtest/gtest.h>
#include <memory>

#include <csignal>
#include <cstring>
#include <cerrno>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The capabilities that let root write where the permissions say no.
const int kAnulan[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool Efectivas(bool activas)
{
    // Version 3 of the capability interface uses two 32-bit data words, hence two entries. Pid 0
    // names the calling thread.
    __user_cap_header_struct cabecera{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct datos[2] = {};
    if (::syscall(SYS_capget, &cabecera, datos) != 0) return false;
    for (int c : kAnulan) {
        // Capability c lives in word c/32, at bit c%32; for example, capability 35 is word 1, bit
        // 3.
        const unsigned bit = 1u << (c % 32);
        // Restoring only sets bits that are also permitted, so nothing beyond what the process
        // holds is turned on.
        if (activas)
            datos[c / 32].effective |= datos[c / 32].permitted & bit;
        else
            datos[c / 32].effective &= ~bit;
    }
    return ::syscall(SYS_capset, &cabecera, datos) == 0;
}

} // namespace

CarpetaSoloLectura::CarpetaSoloLectura(const QString& carpeta) : carpeta_(carpeta)
{
    const QByteArray p = QFile::encodeName(carpeta);
    struct stat st;
    if (::stat(p.constData(), &st) != 0) {
        motivo_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    permisos_ = st.st_mode & 07777;
    if (::chmod(p.constData(), 0555) != 0) {
        motivo_ = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    // Only root has its capabilities set aside, because they would let it write past the 0555
    // mode.
    if (::geteuid() == 0) {
        capacidades_ = Efectivas(false);
        if (!capacidades_) {
            motivo_ = QStringLiteral("the capabilities cannot be set aside");
            ::chmod(p.constData(), permisos_);
            return;
        }
    }
    valida_ = true;
}

CarpetaSoloLectura::~CarpetaSoloLectura()
{
    if (capacidades_) Efectivas(true);
    if (permisos_) ::chmod(QFile::encodeName(carpeta_).constData(), permisos_);
}

LimiteTamano::LimiteTamano(unsigned long long bytes)
{
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the
    // process. The former handler is kept so the destructor can restore it.
    senal_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit l;
    ::getrlimit(RLIMIT_FSIZE, &l);
    anterior_ = l.rlim_cur;
    // Only the soft limit changes; the hard limit is left as it was.
    l.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &l);
}

LimiteTamano::~LimiteTamano()
{
    struct rlimit l;
    ::getrlimit(RLIMIT_FSIZE, &l);
    l.rlim_cur = anterior_;
    ::setrlimit(RLIMIT_FSIZE, &l);
    std::signal(SIGXFSZ, senal_);
}

void SinEscritura(DiscoLleno& disco, bool lleno, const QString& carpeta, const std::function<void()>& accion,
                  QString* causa)
{
    // Cleared first, so the read-only case reports an empty cause.
    causa->clear();
    std::unique_ptr<CarpetaSoloLectura> soloLectura;
    if (lleno) {
        disco.Llenar();
        *causa = disco.Causa();
    } else {
        soloLectura = std::make_unique<CarpetaSoloLectura>(carpeta);
        // A failed ASSERT_TRUE returns from here, so the action never runs in a folder that is not
        // read-only.
        ASSERT_TRUE(soloLectura->Valida()) << soloLectura->Motivo().toStdString();
    }
    accion();
    // Only the disk is emptied here; the folder's mode comes back when soloLectura goes out of
    // scope on return.
    if (lleno) disco.Vaciar();
}
