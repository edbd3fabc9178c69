#pragma once
// Another program writes between a window's check and its write: `hacer`
// runs once, at the moment the connection begins its next transaction (the
// BEGIN being prepared, before it takes the file), so whatever the window
// read before it sees the file as it was, and whatever it reads inside its
// transaction sees the other program's change. The connection is as before
// at the end.
#include <functional>
#include <sqlite3.h>
#include <string_view>
#include <utility>

class AlComenzarEscritura {
public:
    AlComenzarEscritura(sqlite3* db, std::function<void()> hacer) : db_(db), hacer_(std::move(hacer))
    {
        sqlite3_set_authorizer(db_, &AlComenzarEscritura::alPreparar, this);
    }
    ~AlComenzarEscritura() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
    AlComenzarEscritura(const AlComenzarEscritura&) = delete;
    AlComenzarEscritura& operator=(const AlComenzarEscritura&) = delete;
    // Whether the other program's write ran.
    bool Hecho() const { return hecho_; }

private:
    static int alPreparar(void* yo, int accion, const char* operacion, const char*, const char*, const char*)
    {
        auto* t = static_cast<AlComenzarEscritura*>(yo);
        if (accion == SQLITE_TRANSACTION && !t->hecho_ && operacion && std::string_view(operacion) == "BEGIN") {
            t->hecho_ = true;
            t->hacer_();
        }
        return SQLITE_OK;
    }

    sqlite3* db_;
    std::function<void()> hacer_;
    bool hecho_ = false;
};
