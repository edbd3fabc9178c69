#pragma once
// The program's start: one copy per program file, the hand-over to a newer
// program file, the shared set-up and the first two windows.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;

namespace Arranque {

// Holds the single-copy lock of one program file for as long as it lives: a
// lock file in the user's runtime folder whose name is derived from the
// program file's full path. A lock left behind by a copy that died is taken
// over.
class CopiaUnica {
public:
    explicit CopiaUnica(const QString& rutaPrograma);
    ~CopiaUnica();
    CopiaUnica(const CopiaUnica&) = delete;
    CopiaUnica& operator=(const CopiaUnica&) = delete;

    bool Obtenida() const; // false: another copy of this program file runs
    QString ArchivoBloqueo() const;

private:
    std::unique_ptr<QLockFile> lock_;
    QString archivo_;
    bool obtenida_ = false;
};

// What the program does about newer program files in the current directory.
struct Traspaso {
    enum Accion {
        Seguir, // named ORMELA, or itself the newest "Tarvex*" program: start normally
        Lanzar, // start `archivo` with the same command line, then end
        Terminar, // no "Tarvex*" program at all: end without a word
    };
    Accion accion = Seguir;
    QString archivo; // full path of the chosen file (Lanzar)
};

// The decision alone, without starting anything: `rutaPrograma` is the running
// program file, `carpetaActual` the directory that is searched. Only the
// running program and the "Tarvex*" files that EjecutableSeguro accepts are
// candidates; the newest of them wins.
Traspaso DecidirTraspaso(const QString& rutaPrograma, const QString& carpetaActual);

// Only a regular file (not a link), executable, owned by the user running the
// program (or by root), that nobody but its owner may write is ever started.
bool EjecutableSeguro(const QString& ruta);

// Who owns a file, as the hand-over sees it; tests replace it to stand for a
// file of another user. An empty function goes back to the file system's word.
void FijarPropietario(std::function<uint(const QString& ruta)> propietario);

// Starts a program without waiting for it; true when it started.
using Lanzador = std::function<bool(const QString& programa, const QStringList& argumentos, const QString& carpeta)>;

// Starts the chosen file with the given arguments in `carpeta`, when it is
// safe; true when it was started. A refused or failed start says nothing.
bool Traspasar(const QString& archivo, const QStringList& argumentos, const QString& carpeta,
               const Lanzador& lanzar = Lanzador());

struct Parametros {
    QString rutaPrograma; // the running program file
    QStringList argumentos; // the command line after the program name
    QString carpetaActual; // where the database is and where newer files are looked for
    Lanzador lanzar; // empty: a detached process
};

// The parameters of this run, taken from the application.
Parametros ParametrosDelPrograma();

// Set first of all, before anything is written: a write past a file-size limit
// (ulimit -f) fails with its error instead of ending the program by the
// signal the system sends, so the save, print, submission file or copy that
// made it is refused with its cause and nothing typed is lost. So does a
// write to a connection whose other end is gone (the X server's, as it
// ends): the program then ends its own way, undoing a write under way,
// instead of by the signal.
void PrepararSenales();

// Runs the start; false when the program must end at once (a second copy, a
// hand-over). Otherwise the splash window is up and the event loop takes over.
bool Main(const Parametros& p);

// Releases the single-copy lock (the program is ending).
void LiberarCopiaUnica();

// Every way the program ends closes the data file once, while everything
// closing it uses still lives, and lets go of the single-copy lock: its own
// end (the maintenance window closing, main() returning), exit() from Qt's X
// platform when the X server goes away (the user logs out, a remote display
// drops), and a signal that ends it (SIGTERM, SIGHUP, SIGINT).
//
// Closes the shared data connection (an open transaction is undone) and
// releases the single-copy lock; again, it does nothing.
void Terminar();
// After the QApplication exists: each of the three signals is heard in the
// event loop (the handler only notes it), where Terminar runs, and the
// program then ends by that same signal. One the program was started with
// ignored (nohup, a background job) stays ignored.
void PrepararFin();
// Once the data file has opened: exit() runs Terminar before anything else.
// exit() runs what was registered in the reverse order: registered after
// the file's first opening set up its encryption library (which registers
// its own end then) and the data layer's tables, the close comes before
// their end, whatever order the static destructors take.
void CerrarAlSalir();

} // namespace Arranque
