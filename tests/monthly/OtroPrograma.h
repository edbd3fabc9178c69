#pragma once
// What another program does at a chosen moment of one of this program's
// actions, through the program's own connection's hooks (its authorizer and
// its commit hook), each held while one object lives.
#include <QByteArray>
#include <functional>
#include <sqlite3.h>

// Runs `hacer` (another program's step, on its own connection) once, the
// moment this connection prepares a statement that `accion` (SQLITE_DELETE,
// SQLITE_UPDATE, SQLITE_INSERT) on `tabla`: between whatever the action read
// before and its write.
class AntesDeEscribir {
public:
    AntesDeEscribir(sqlite3* db, int accion, const char* tabla, std::function<void()> hacer)
        : db_(db), accion_(accion), tabla_(tabla), hacer_(std::move(hacer))
    {
        sqlite3_set_authorizer(db_, &AntesDeEscribir::alPreparar, this);
    }
    ~AntesDeEscribir() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
    AntesDeEscribir(const AntesDeEscribir&) = delete;
    AntesDeEscribir& operator=(const AntesDeEscribir&) = delete;
    bool Hecho() const { return hecho_; }

private:
    static int alPreparar(void* yo, int accion, const char* tabla, const char*, const char*, const char*)
    {
        auto* t = static_cast<AntesDeEscribir*>(yo);
        if (!t->hecho_ && accion == t->accion_ && tabla && qstricmp(tabla, t->tabla_.constData()) == 0) {
            t->hecho_ = true;
            t->hacer_();
        }
        return SQLITE_OK;
    }
    sqlite3* db_;
    int accion_;
    QByteArray tabla_;
    std::function<void()> hacer_;
    bool hecho_ = false;
};

// Every read of `tabla`.`columna` is refused once this connection has
// committed a write (a save in the middle of an action): the action's reads
// after its save fail, those before it do not.
class NegadaTrasGuardar {
public:
    NegadaTrasGuardar(sqlite3* db, const char* tabla, const char* columna) : db_(db), tabla_(tabla), columna_(columna)
    {
        sqlite3_commit_hook(db_, &NegadaTrasGuardar::alConfirmar, this);
        sqlite3_set_authorizer(db_, &NegadaTrasGuardar::alPreparar, this);
    }
    ~NegadaTrasGuardar()
    {
        sqlite3_set_authorizer(db_, nullptr, nullptr);
        sqlite3_commit_hook(db_, nullptr, nullptr);
    }
    NegadaTrasGuardar(const NegadaTrasGuardar&) = delete;
    NegadaTrasGuardar& operator=(const NegadaTrasGuardar&) = delete;
    int Negadas() const { return negadas_; }

private:
    static int alConfirmar(void* yo)
    {
        static_cast<NegadaTrasGuardar*>(yo)->guardado_ = true;
        return 0;
    }
    static int alPreparar(void* yo, int accion, const char* tabla, const char* columna, const char*, const char*)
    {
        auto* t = static_cast<NegadaTrasGuardar*>(yo);
        if (t->guardado_ && accion == SQLITE_READ && tabla && columna && qstricmp(tabla, t->tabla_) == 0 &&
            qstricmp(columna, t->columna_) == 0) {
            ++t->negadas_;
            return SQLITE_DENY;
        }
        return SQLITE_OK;
    }
    sqlite3* db_;
    const char* tabla_;
    const char* columna_;
    bool guardado_ = false;
    int negadas_ = 0;
};
