#include "platform/BloqueoBase.h"

#include "platform/AccesoDatos.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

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

} // namespace

BloqueoBase::~BloqueoBase() { Soltar(); }

bool BloqueoBase::Tomar(const QString& archivo, int esperaMs, QString* motivo)
{
    Soltar();
    sqlite3* db = nullptr;
    // The file is opened as a database is, never created; no page is read.
    int rc = sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_file* f = rc == SQLITE_OK ? archivoDe(db) : nullptr;
    if (!f) {
        if (motivo) *motivo = MotivoBase(rc == SQLITE_OK ? SQLITE_CANTOPEN : rc, QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(db);
        return false;
    }
    const bool soloLectura = sqlite3_db_readonly(db, "main") == 1;
    const QDeadlineTimer plazo(qMax(0, esperaMs));
    while ((rc = tomarUnaVez(f, soloLectura)) == SQLITE_BUSY && !plazo.hasExpired()) QThread::msleep(20);
    if (rc != SQLITE_OK) {
        if (motivo) *motivo = MotivoBase(rc, QString::fromUtf8(sqlite3_errstr(rc)));
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void BloqueoBase::Soltar()
{
    if (!db_) return;
    if (sqlite3_file* f = archivoDe(db_)) f->pMethods->xUnlock(f, SQLITE_LOCK_NONE);
    sqlite3_close(db_);
    db_ = nullptr;
}
