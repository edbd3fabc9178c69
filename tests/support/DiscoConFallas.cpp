/*
 * Installs a SQLite VFS layer as the default. The layer passes every call to the VFS that was
 * default at the first construction, except that each file write spends one unit of a shared
 * budget. Once the budget is spent, writes fail as disk-full or as an I/O error, and under the I/O
 * error truncation and sync fail as well. The budget and counters are process-wide atomics, so
 * every connection opened through the layer, on any thread, draws on the same budget.
 * BloqueoExterno is a second connection that takes a write lock on a database file and gives it up
 * later, possibly from a thread of its own.
 */
#include "DiscoConFallas.h"

#include "SqliteCrudo.h"

#include "platform/EsperaDatos.h"

#include <atomic>
#include <cstring>
#include <sqlcipher/sqlite3.h>

namespace {

// -1 lets every write through; 0 makes every write fail.
std::atomic<int> permitidas{-1}; // writes still allowed; -1: unarmed
std::atomic<int> hechas{0}, fallidas{0};
std::atomic<int> codigoFalla{SQLITE_FULL};

sqlite3_vfs* base = nullptr;
sqlite3_vfs capa;
bool registrada = false;

// SQLite gives each open file capa.szOsFile bytes. This struct comes first, and the base VFS's own
// file fills the rest.
struct Archivo {
    sqlite3_file comun;
    sqlite3_file* real; // follows this struct in the same allocation
};

sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<Archivo*>(f)->real; }

// The loop takes one unit per write. A failed compare_exchange reloads `n`, so writers on several
// threads each take a distinct unit. Example: with 2 allowed, the first two writes pass (hechas 2)
// and the third fails (fallidas 1).
bool debeFallar()
{
    int n = permitidas.load();
    if (n < 0) return false;
    while (n > 0) {
        if (permitidas.compare_exchange_weak(n, n - 1)) {
            ++hechas;
            return false;
        }
    }
    ++fallidas;
    return true;
}

int cerrar(sqlite3_file* f)
{
    // The base file is closed only when it has methods.
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    return rc;
}
int leer(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), b, n, o); }
int escribir(sqlite3_file* f, const void* b, int n, sqlite3_int64 o)
{
    if (debeFallar()) return codigoFalla.load() == SQLITE_FULL ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), b, n, o);
}
int truncar(sqlite3_file* f, sqlite3_int64 t)
{
    // Truncation and sync fail only under the I/O error and only once the budget is exactly spent.
    // Under disk-full they go through.
    if (permitidas.load() == 0 && codigoFalla.load() != SQLITE_FULL) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), t);
}
int sincronizar(sqlite3_file* f, int fl)
{
    if (permitidas.load() == 0 && codigoFalla.load() != SQLITE_FULL) return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), fl);
}
int tamano(sqlite3_file* f, sqlite3_int64* t) { return real(f)->pMethods->xFileSize(real(f), t); }
int bloquear(sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int desbloquear(sqlite3_file* f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int reservado(sqlite3_file* f, int* r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int control(sqlite3_file* f, int op, void* a) { return real(f)->pMethods->xFileControl(real(f), op, a); }
int sector(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int caracteristicas(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int shmMap(sqlite3_file* f, int i, int t, int e, void volatile** p)
{
    return real(f)->pMethods->xShmMap(real(f), i, t, e, p);
}
int shmLock(sqlite3_file* f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int shmUnmap(sqlite3_file* f, int b) { return real(f)->pMethods->xShmUnmap(real(f), b); }
int fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return real(f)->pMethods->xFetch(real(f), o, n, p); }
int unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

// Only the slots that the given version defines are filled, so SQLite never calls a method the
// base file lacks.
sqlite3_io_methods metodos(int version)
{
    sqlite3_io_methods m{};
    m.iVersion = version;
    m.xClose = cerrar;
    m.xRead = leer;
    m.xWrite = escribir;
    m.xTruncate = truncar;
    m.xSync = sincronizar;
    m.xFileSize = tamano;
    m.xLock = bloquear;
    m.xUnlock = desbloquear;
    m.xCheckReservedLock = reservado;
    m.xFileControl = control;
    m.xSectorSize = sector;
    m.xDeviceCharacteristics = caracteristicas;
    if (version >= 2) {
        m.xShmMap = shmMap;
        m.xShmLock = shmLock;
        m.xShmBarrier = shmBarrier;
        m.xShmUnmap = shmUnmap;
    }
    if (version >= 3) {
        m.xFetch = fetch;
        m.xUnfetch = unfetch;
    }
    return m;
}

sqlite3_io_methods metodos1 = metodos(1), metodos2 = metodos(2), metodos3 = metodos(3);

// The base file is zeroed and the layer's own methods are left null until the base open succeeds.
// A failed open therefore leaves nothing for SQLite to close through the layer.
int abrir(sqlite3_vfs*, const char* nombre, sqlite3_file* f, int flags, int* salida)
{
    auto* a = reinterpret_cast<Archivo*>(f);
    a->real = reinterpret_cast<sqlite3_file*>(a + 1);
    std::memset(a->real, 0, size_t(base->szOsFile));
    a->comun.pMethods = nullptr;
    const int rc = base->xOpen(base, nombre, a->real, flags, salida);
    if (rc != SQLITE_OK || !a->real->pMethods) return rc;
    const int v = a->real->pMethods->iVersion;
    // The layer's methods take the same version as the base file's.
    a->comun.pMethods = v >= 3 ? &metodos3 : v == 2 ? &metodos2 : &metodos1;
    return rc;
}
int borrar(sqlite3_vfs*, const char* n, int s) { return base->xDelete(base, n, s); }
int acceso(sqlite3_vfs*, const char* n, int fl, int* r) { return base->xAccess(base, n, fl, r); }
int nombreCompleto(sqlite3_vfs*, const char* n, int t, char* s) { return base->xFullPathname(base, n, t, s); }
void* abrirBiblioteca(sqlite3_vfs*, const char* n) { return base->xDlOpen(base, n); }
void errorBiblioteca(sqlite3_vfs*, int n, char* t) { base->xDlError(base, n, t); }
void (*simbolo(sqlite3_vfs*, void* h, const char* s))(void) { return base->xDlSym(base, h, s); }
void cerrarBiblioteca(sqlite3_vfs*, void* h) { base->xDlClose(base, h); }
int azar(sqlite3_vfs*, int n, char* b) { return base->xRandomness(base, n, b); }
int dormir(sqlite3_vfs*, int us) { return base->xSleep(base, us); }
int hora(sqlite3_vfs*, double* t) { return base->xCurrentTime(base, t); }
// The base may not define xGetLastError, in which case 0 is returned.
int ultimoError(sqlite3_vfs*, int n, char* t) { return base->xGetLastError ? base->xGetLastError(base, n, t) : 0; }
int hora64(sqlite3_vfs*, sqlite3_int64* t) { return base->xCurrentTimeInt64(base, t); }

} // namespace

// Each construction resets the counters and disarms the budget. The layer is built and registered
// as the default only once, wrapping whatever VFS is default at that moment.
DiscoConFallas::DiscoConFallas()
{
    permitidas = -1;
    hechas = fallidas = 0;
    if (registrada) return;
    base = sqlite3_vfs_find(nullptr);
    capa = sqlite3_vfs{};
    // Version 2 so that SQLite uses xCurrentTimeInt64.
    capa.iVersion = 2;
    capa.szOsFile = int(sizeof(Archivo)) + base->szOsFile;
    capa.mxPathname = base->mxPathname;
    capa.zName = "ormela_disco_con_fallas";
    capa.xOpen = abrir;
    capa.xDelete = borrar;
    capa.xAccess = acceso;
    capa.xFullPathname = nombreCompleto;
    capa.xDlOpen = abrirBiblioteca;
    capa.xDlError = errorBiblioteca;
    capa.xDlSym = simbolo;
    capa.xDlClose = cerrarBiblioteca;
    capa.xRandomness = azar;
    capa.xSleep = dormir;
    capa.xCurrentTime = hora;
    capa.xGetLastError = ultimoError;
    capa.xCurrentTimeInt64 = hora64;
    sqlite3_vfs_register(&capa, 1);
    registrada = true;
}

DiscoConFallas::~DiscoConFallas()
{
    permitidas = -1;
    // Connections still open keep using the layer; it stays registered (not
    // as the default) so that they close through it.
    if (base) sqlite3_vfs_register(base, 1);
    registrada = false;
}

void DiscoConFallas::FallarDespuesDe(int escrituras, Falla falla)
{
    // Any code other than disk-full is an I/O error.
    codigoFalla = falla == Falla::DiscoLleno ? SQLITE_FULL : SQLITE_IOERR;
    hechas = fallidas = 0;
    // A negative count is taken as 0, so the next write fails. The counters restart for each
    // arming.
    permitidas = escrituras < 0 ? 0 : escrituras;
}

void DiscoConFallas::Desarmar() { permitidas = -1; }
int DiscoConFallas::Escrituras() const { return hechas.load(); }
int DiscoConFallas::Fallidas() const { return fallidas.load(); }

// Opens the file read-write, keys it with ClaveBase(), and starts an exclusive or immediate
// transaction. On any failure error_ holds SQLite's message and tomado_ stays false, so later
// calls do nothing.
BloqueoExterno::BloqueoExterno(const QString& archivo, bool exclusivo)
{
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error_ = QString::fromUtf8(sqlite3_errmsg(db_));
        return;
    }
    const QByteArray clave = ClaveBase().toUtf8();
    sqlite3_key(db_, clave.constData(), int(clave.size()));
    char* e = nullptr;
    if (sqlite3_exec(db_, exclusivo ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr, &e) != SQLITE_OK) {
        error_ = QString::fromUtf8(e ? e : sqlite3_errmsg(db_));
        sqlite3_free(e);
        return;
    }
    tomado_ = true;
}

BloqueoExterno::~BloqueoExterno()
{
    // The thread is joined before the connection is closed, so it never uses a closed db_.
    if (soltador_.joinable()) soltador_.join();
    Soltar();
    sqlite3_close_v2(db_);
}

void BloqueoExterno::SoltarEn(int ms)
{
    if (soltador_.joinable()) soltador_.join();
    // The thread captures `this`; the next scheduling call or the destructor joins it.
    soltador_ = std::thread([this, ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        Soltar();
    });
}

void BloqueoExterno::ConfirmarEn(int ms)
{
    if (soltador_.joinable()) soltador_.join();
    soltador_ = std::thread([this, ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        // Ends the transaction with COMMIT, so whatever Ejecutar wrote inside it is kept.
        terminar("COMMIT");
    });
}

bool BloqueoExterno::Ejecutar(const QString& sql)
{
    // The mutex serialises this with terminar, which may run on the thread.
    std::lock_guard<std::mutex> l(mutex_);
    char* e = nullptr;
    // Fails both when the lock was never taken or already let go, and when the statement fails.
    if (!tomado_ || sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &e) != SQLITE_OK) {
        error_ = e ? QString::fromUtf8(e) : QStringLiteral("no tiene el archivo");
        sqlite3_free(e);
        return false;
    }
    return true;
}

void BloqueoExterno::Soltar() { terminar("ROLLBACK"); }

void BloqueoExterno::terminar(const char* sql)
{
    std::lock_guard<std::mutex> l(mutex_);
    // Only the first COMMIT or ROLLBACK has any effect; later calls return here.
    if (!tomado_) return;
    // A commit waits for a reader that is between two tries of its own wait.
    sqlite3_busy_timeout(db_, 10000);
    sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    tomado_ = false;
}

void BloqueoExterno::AcortarEspera(sqlite3* db, int esperaMs) { EsperaDatos::FijarPlazo(db, esperaMs); }
