#pragma once
// SQLite's own locks on a database file, taken through SQLite (so connections
// of this program and of any other one see them) and held until released.
//
// - Tomar: the exclusive lock, as a writer takes it to commit: meanwhile no
//   connection reads or writes the file. For replacing a database file on
//   disk under whoever may be using it. It never reads the file, so it needs
//   no password and holds for any file.
// - TomarLectura: a reader's lock on the program's data file, as any reader
//   of it holds one (a connection keyed as the program keys it, in a read
//   transaction): meanwhile no writer commits, so the file can be copied
//   whole. A journal left by a writer that never finished is rolled back
//   first, as every reader does.
//
// Taking either waits for a connection that holds the file by the program's
// one rule (platform/EsperaDatos.h: shown after a moment, up to the given
// time), then fails with the busy cause.
#include <QString>

struct sqlite3;

class BloqueoBase {
public:
    BloqueoBase() = default;
    ~BloqueoBase(); // releases it
    BloqueoBase(const BloqueoBase&) = delete;
    BloqueoBase& operator=(const BloqueoBase&) = delete;

    // False, with the cause in the program's words (MotivoBase), when another
    // connection holds the file past `esperaMs` or it cannot be opened. A file
    // opened read-only can only be held against writers.
    bool Tomar(const QString& archivo, int esperaMs, QString* motivo = nullptr);

    enum class Lectura {
        Tomada,
        Ocupada, // another connection held it past the wait
        Ilegible, // not readable as the program's database (another key, no
                  // database, a journal that cannot be rolled back): not held
    };
    Lectura TomarLectura(const QString& archivo, int esperaMs, QString* motivo = nullptr);

    bool Tomado() const { return db_ != nullptr; }
    void Soltar();

private:
    sqlite3* db_ = nullptr;
};
