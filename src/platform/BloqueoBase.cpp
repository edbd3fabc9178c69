#include "platform/BloqueoBase.h"

#include "platform/AccesoDatos.h"
#include "platform/EsperaDatos.h"
#include "platform/FinPedido.h"
#include "platform/MotivoBase.h"

#include <QFile>

#include <sqlcipher/sqlite3.h>

namespace {

sqlite3_file* archivoDe(sqlite3* db)
{
    sqlite3_file* f = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &f) != SQLITE_OK) return nullptr;
    return f && f->pMethods ? f : nullptr;
}

// The lock steps a writer goes through; a read-only file stops at the shared
// lock, which still keeps any writer from committing.
int tomarUnaVez(sqlite3_file* f, bool soloLectura)
{
    int rc = f->pMethods->xLock(f, SQLITE_LOCK_SHARED);
    if (rc == SQLITE_OK && !soloLectura) rc = f->pMethods->xLock(f, SQLITE_LOCK_RESERVED);
    if (rc == SQLITE_OK && !soloLectura) rc = f->pMethods->xLock(f, SQLITE_LOCK_EXCLUSIVE);
    // Whatever part was taken goes back, so that the one holding the file can
    // finish (a writer waiting to commit) while this waits.
    if (rc != SQLITE_OK) f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
    return rc;
}

// The file opened as a database is, never created; its wait installed.
sqlite3* abrir(const QString& archivo, int esperaMs, int* rc)
{
    sqlite3* db = nullptr;
    *rc = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (*rc == SQLITE_OK) EsperaDatos::Instalar(db, esperaMs);
    return db;
}

void cerrar(sqlite3* db)
{
    EsperaDatos::Quitar(db);
    sqlite3_close_v2(db);
}

} // namespace

BloqueoBase::~BloqueoBase() { Soltar(); }

bool BloqueoBase::Tomar(const QString& archivo, int esperaMs, QString* motivo)
{
    Soltar();
    int rc = SQLITE_OK;
    sqlite3* db = abrir(archivo, esperaMs, &rc);
    // No page is read.
    sqlite3_file* f = rc == SQLITE_OK ? archivoDe(db) : nullptr;
    if (!f) {
        if (motivo) *motivo = MotivoBase(rc == SQLITE_OK ? SQLITE_CANTOPEN : rc, QString::fromUtf8(sqlite3_errstr(rc)));
        cerrar(db);
        return false;
    }
    const bool soloLectura = sqlite3_db_readonly(db, "main") == 1;
    while ((rc = tomarUnaVez(f, soloLectura)) == SQLITE_BUSY && EsperaDatos::Reintentar(db)) {
    }
    EsperaDatos::Terminar();
    if (rc != SQLITE_OK) {
        if (motivo) *motivo = MotivoBase(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        cerrar(db);
        FinPedido::Atender(); // the wait given up for a signal's end
        return false;
    }
    db_ = db;
    return true;
}

BloqueoBase::Lectura BloqueoBase::TomarLectura(const QString& archivo, int esperaMs, QString* motivo)
{
    Soltar();
    int rc = SQLITE_OK;
    sqlite3* db = abrir(archivo, esperaMs, &rc);
    if (rc == SQLITE_OK) {
        AccesoDatos::Llavear(db, AccesoDatos::ConexionPara(archivo));
        // The first read takes the shared lock (rolling a hot journal back),
        // and the open transaction keeps it.
        rc = sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        db_ = db;
        return Lectura::Tomada;
    }
    if (motivo) *motivo = db ? MotivoBase(db) : MotivoBase(rc, QString());
    cerrar(db);
    return (rc & 0xff) == SQLITE_BUSY ? Lectura::Ocupada : Lectura::Ilegible;
}

void BloqueoBase::Soltar()
{
    if (!db_) return;
    if (sqlite3_get_autocommit(db_)) {
        if (sqlite3_file* f = archivoDe(db_)) f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
    } else {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    cerrar(db_);
    db_ = nullptr;
}
