#pragma once
// The wait for a data file that another program holds, one rule for every
// statement of a connection (a save, a delete, a read): the connection waits
// up to its time-out for the file, then gives up with SQLite's busy code,
// which the windows tell as "El archivo de datos está bloqueado...". One
// wait per user action: once a wait has run out, the statements that follow
// it in the same handler fail at once, until the program is back in the event
// loop the action came from (the failure's own box does not end it) or the
// user's next key or click begins another action.
//
// A wait that lasts looks like one: after a moment the mouse pointer is the
// hourglass, the window in front says it waits for the data file (the main
// window in its status control, the others in their notice strip) and is
// painted again, so a question answered just before the wait is no longer
// drawn over it. Nothing else of the program runs meanwhile: no event is
// handled (no timer, no queued call, no activation: a handler that read the
// database from inside the wait would run on the connection that waits),
// only windows are painted. Keys and clicks made during the wait are dropped
// when they come in afterwards: they were aimed at a window that could not
// answer (a second click on the question's "Sí" would land on the window
// beneath).
#include <QString>

class QWidget;
struct sqlite3;

namespace EsperaDatos {

// How long the program waits for a held file (ms).
inline constexpr int kPlazo = 20000;

// What the window says while it waits.
QString Aviso();

// A window that says so while the program waits: the notice goes where the
// user looks for the window's state (the program's windows, Ventana: their
// status control or notice strip), and what was there before comes back.
class ConAviso {
public:
    virtual void AvisarEspera(const QString& texto) = 0;
    virtual void QuitarAvisoEspera() = 0;
    // The control that shows it.
    virtual QWidget* ControlAvisoEspera() = 0;
    // Whether the window is where the user looks now: one that stays on the
    // screen behind the window it handed over to (the splash, until the main
    // window's first activation puts it away) is not.
    virtual bool TomaAvisoEspera() { return true; }

protected:
    ~ConAviso() = default;
};

// The wait of `db`: `ms` at most (0: none). Set where the connection opens.
void Instalar(sqlite3* db, int ms);
// Before the connection closes.
void Quitar(sqlite3* db);
// The wait's length for `db` from now on, whole again (a wait that ran out
// no longer cuts the statements that follow it).
void FijarPlazo(sqlite3* db, int ms);
int Plazo(sqlite3* db);

// While it lives, statements of `db` do not wait for a held file: a try the
// program makes on its own, which must not hold up the user's key or click.
class SinEspera {
public:
    explicit SinEspera(sqlite3* db) : db_(db), plazo_(Plazo(db)) { FijarPlazo(db, 0); }
    ~SinEspera() { FijarPlazo(db_, plazo_); }
    SinEspera(const SinEspera&) = delete;
    SinEspera& operator=(const SinEspera&) = delete;

private:
    sqlite3* db_;
    int plazo_;
};

// A lock taken outside a statement (platform/BloqueoBase.h) waits by the
// same rule: after each try that found the file held, true when it may try
// again (it has waited a step, shown meanwhile), false once the wait of `db`
// has run out. `Terminar` once the lock is taken.
bool Reintentar(sqlite3* db);
void Terminar();

// Whether a wait is going on now.
bool Esperando();
// The keys and clicks dropped so far, for having been made during a wait.
int Descartados();

} // namespace EsperaDatos
