#include "shell/Main.h"

#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FinPedido.h"
#include "platform/Utilidades.h"
#include "platform/Ventana.h"
#include "shell/AyudaShell.h"
#include "shell/Frm_PrintScreen.h"
#include "shell/Inicia.h"
#include "shell/RecuperacionInterrumpida.h"
#include "shell/MiModulo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>
#include <unistd.h>

namespace Arranque {

namespace {

std::unique_ptr<CopiaUnica> copiaUnica;

std::function<uint(const QString&)>& propietarioFijado()
{
    static std::function<uint(const QString&)> f;
    return f;
}

QString CarpetaBloqueos()
{
    // The user's runtime folder when the session has one, else the temporary folder.
    QString carpeta;
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        carpeta = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) carpeta = QDir::tempPath();
    return carpeta;
}

} // namespace

CopiaUnica::CopiaUnica(const QString& rutaPrograma)
{
    QFileInfo fi(rutaPrograma);
    const QString ruta = fi.canonicalFilePath().isEmpty() ? fi.absoluteFilePath() : fi.canonicalFilePath();
    const QByteArray clave = QCryptographicHash::hash(ruta.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    archivo_ = CarpetaBloqueos() + QStringLiteral("/ormela-") + QString::fromLatin1(clave) + QStringLiteral(".lock");
    lock_ = std::make_unique<QLockFile>(archivo_);
    // Only a copy that died leaves a stale lock; age alone never frees it.
    lock_->setStaleLockTime(0);
    obtenida_ = lock_->tryLock(0);
}

CopiaUnica::~CopiaUnica()
{
    if (obtenida_) lock_->unlock();
}

bool CopiaUnica::Obtenida() const { return obtenida_; }

QString CopiaUnica::ArchivoBloqueo() const { return archivo_; }

Traspaso DecidirTraspaso(const QString& rutaPrograma, const QString& carpetaActual)
{
    const QFileInfo programa(rutaPrograma);
    Traspaso t;
    if (programa.completeBaseName().compare(QLatin1String("ORMELA"), Qt::CaseInsensitive) == 0) return t;

    // Only programs are candidates: a newer notes file or downloaded package
    // beside them must neither be chosen nor hide the newest program. The
    // running program counts as itself, whatever the check would say of it.
    const QString propio = programa.fileName().toUpper();
    // The directory's own order decides ties, as the first file listed stays chosen.
    const QDir dir(carpetaActual, QStringLiteral("Tarvex*"), QDir::Unsorted, QDir::Files);
    QString elegido;
    qint64 mejor = 0;
    for (const QFileInfo& fi : dir.entryInfoList()) {
        const bool esPropio = fi.fileName().toUpper() == propio;
        if (!esPropio && !EjecutableSeguro(fi.absoluteFilePath())) continue;
        const QDateTime fecha = fi.lastModified();
        if (!fecha.isValid()) continue;
        const qint64 valor = fecha.toMSecsSinceEpoch();
        if (elegido.isEmpty() || valor > mejor) {
            elegido = fi.absoluteFilePath();
            mejor = valor;
        }
    }
    if (elegido.isEmpty()) {
        t.accion = Traspaso::Terminar;
        return t;
    }
    if (QFileInfo(elegido).fileName().toUpper() == propio) return t;
    t.accion = Traspaso::Lanzar;
    t.archivo = elegido;
    return t;
}

void FijarPropietario(std::function<uint(const QString&)> propietario) { propietarioFijado() = std::move(propietario); }

bool EjecutableSeguro(const QString& ruta)
{
    const QFileInfo fi(ruta);
    if (fi.isSymLink() || !fi.isFile() || !fi.isExecutable()) return false;
    // A file another user left in the directory is never run in this user's name.
    const uint propietario = propietarioFijado() ? propietarioFijado()(ruta) : fi.ownerId();
    if (propietario != 0 && propietario != static_cast<uint>(::getuid())) return false;
    const QFile::Permissions p = fi.permissions();
    return !(p & (QFile::WriteGroup | QFile::WriteOther));
}

bool Traspasar(const QString& archivo, const QStringList& argumentos, const QString& carpeta, const Lanzador& lanzar)
{
    if (archivo.isEmpty() || !EjecutableSeguro(archivo)) return false;
    if (lanzar) return lanzar(archivo, argumentos, carpeta);
    return QProcess::startDetached(archivo, argumentos, carpeta);
}

Parametros ParametrosDelPrograma()
{
    Parametros p;
    p.rutaPrograma = QCoreApplication::applicationFilePath();
    p.argumentos = QCoreApplication::arguments().mid(1);
    p.carpetaActual = QDir::currentPath();
    return p;
}

void PrepararSenales()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

void LiberarCopiaUnica() { copiaUnica.reset(); }

namespace {

// The signal handler's only work: the signal noted for a long step to look
// at (FinPedido), and its number down a socket the event loop listens to (a
// store and a write are safe in a handler; closing a database is not).
int tuberiaFin[2] = {-1, -1};

void alRecibirSenal(int senal)
{
    const int guardado = errno;
    FinPedido::Anotar(senal);
    const auto c = static_cast<unsigned char>(senal);
    [[maybe_unused]] const ssize_t n = ::write(tuberiaFin[1], &c, 1);
    errno = guardado;
}

[[noreturn]] void TerminarPorSenal(int senal)
{
    Terminar();
    std::fflush(nullptr);
    // Ended by the signal it was sent, as its sender expects to see.
    std::signal(senal, SIG_DFL);
    std::raise(senal);
    std::_Exit(128 + senal);
}

void terminarAlSalir() { Terminar(); }

} // namespace

void Terminar()
{
    MiModulo::CerrarDatos();
    LiberarCopiaUnica();
}

void PrepararFin()
{
    if (tuberiaFin[0] >= 0 || !QCoreApplication::instance()) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, tuberiaFin) != 0) return;
    auto* aviso = new QSocketNotifier(tuberiaFin[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(aviso, &QSocketNotifier::activated, aviso, [] {
        unsigned char c = 0;
        if (::read(tuberiaFin[0], &c, 1) == 1) TerminarPorSenal(c);
    });
    FinPedido::FijarAccion(TerminarPorSenal);
    for (const int senal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction antes {};
        if (::sigaction(senal, nullptr, &antes) == 0 && antes.sa_handler == SIG_IGN) continue;
        struct sigaction sa {};
        sa.sa_handler = alRecibirSenal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESTART;
        ::sigaction(senal, &sa, nullptr);
    }
}

void CerrarAlSalir()
{
    static bool registrado = false;
    if (registrado) return;
    registrado = std::atexit(terminarAlSalir) == 0;
}

bool Main(const Parametros& p)
{
    auto copia = std::make_unique<CopiaUnica>(p.rutaPrograma);
    if (!copia->Obtenida()) {
        Dlg::MsgBox(QStringLiteral("Ya existe una aplicación abierta en ésta PC..."), Dlg::vbOKOnly);
        return false;
    }
    copiaUnica = std::move(copia);

    const Traspaso t = DecidirTraspaso(p.rutaPrograma, p.carpetaActual);
    if (t.accion == Traspaso::Terminar) return false;
    if (t.accion == Traspaso::Lanzar) {
        // Whatever happens to the start, a copy that decided to hand over ends.
        Traspasar(t.archivo, p.argumentos, p.carpetaActual, p.lanzar);
        return false;
    }

    // A restore cut short is finished or undone before anything opens the
    // data file; only one copy runs, so no restore is under way meanwhile.
    // The user learns which data the program goes on with.
    const RecuperacionInterrumpida::Informe recuperacion = RecuperacionInterrumpida::Resolver(p.carpetaActual);
    const QString aviso = RecuperacionInterrumpida::Aviso(recuperacion);
    if (!aviso.isEmpty()) {
        const bool resuelta =
            recuperacion.resultado != RecuperacionInterrumpida::Resultado::SinResolver && recuperacion.fallas.isEmpty();
        Dlg::MsgBox(aviso, resuelta ? Dlg::vbInformation : Dlg::vbExclamation);
    }

    Ventana::FijarLineaDeComandos(p.argumentos.join(QLatin1Char(' ')));
    Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);

    MiModulo::MiPath = Entorno::CarpetaPrograma();

    Utilidades& util = MiModulo::Util();
    util.FechaMinima = QDate(1900, 1, 1);
    util.FechaMaxima = QDate(2099, 12, 31);
    util.TituloAplicacion = Dlg::TituloPrograma();
    AyudaShell::Instalar();

    Inicia* inicia = Inicia::Instancia();
    if (!Ventana::HayLineaDeComandos()) util.AjustarFormulario(inicia);

    MostrarPrintScreen();
    inicia->show();
    return true;
}

} // namespace Arranque
