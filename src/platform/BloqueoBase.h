#pragma once
// SQLite's exclusive lock on a database file, taken as a writer takes it to
// commit, through SQLite's own locks (so connections of this program and of
// any other one see it) and held until released: meanwhile no connection
// reads or writes the file. Taking it fails while another connection holds
// the file, in a write transaction or in a read one. For replacing a database
// file on disk under whoever may be using it. It never reads the file, so it
// needs no password and holds for any file.
#include <QString>

struct sqlite3;

class BloqueoBase {
public:
    BloqueoBase() = default;
    ~BloqueoBase(); // releases it
    BloqueoBase(const BloqueoBase&) = delete;
    BloqueoBase& operator=(const BloqueoBase&) = delete;

    // Takes the lock on `archivo`, waiting up to `esperaMs` for a connection
    // that is finishing. False, with the cause in the program's words
    // (MotivoBase), when another connection holds the file or it cannot be
    // opened. A file opened read-only can only be held against writers.
    bool Tomar(const QString& archivo, int esperaMs = 1000, QString* motivo = nullptr);
    bool Tomado() const { return db_ != nullptr; }
    void Soltar();

private:
    sqlite3* db_ = nullptr;
};
