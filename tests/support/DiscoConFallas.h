#pragma once
// A SQLite file layer that fails on purpose: while an object of this class is
// alive it is the default layer of every connection opened from then on (the
// data-access component included, so create it before BaseTemporal). Once
// armed, every write after the first `n` fails as a full disk or an I/O error
// would, until it is disarmed; reads are never touched.
//
//   DiscoConFallas disco;  BaseTemporal base;
//   disco.FallarDespuesDe(0);            // the disk is full from now on
//   ... run the import, the save ...
//   disco.Desarmar();                    // then check what the file holds
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

struct sqlite3;

class DiscoConFallas {
public:
    enum class Falla { DiscoLleno, ErrorES };
    DiscoConFallas();
    ~DiscoConFallas();
    DiscoConFallas(const DiscoConFallas&) = delete;
    DiscoConFallas& operator=(const DiscoConFallas&) = delete;

    void FallarDespuesDe(int escrituras, Falla falla = Falla::DiscoLleno);
    void Desarmar();
    int Escrituras() const; // writes let through since the last arming
    int Fallidas() const; // writes refused since the last arming
};

// A second connection that holds the file's write lock (BEGIN IMMEDIATE) while
// it lives, as another program would. `esperaMs` shortens the busy wait of the
// given connection so that a test does not wait the program's 20 seconds.
class BloqueoExterno {
public:
    explicit BloqueoExterno(const QString& archivo, bool exclusivo = false);
    ~BloqueoExterno();
    BloqueoExterno(const BloqueoExterno&) = delete;
    BloqueoExterno& operator=(const BloqueoExterno&) = delete;
    bool Tomado() const { return tomado_; }
    QString Error() const { return error_; }
    void Soltar();
    // Lets the file go `ms` from now, from a thread of its own, as the other
    // program would while this one waits for it.
    void SoltarEn(int ms);
    // The other program's write, inside the transaction it holds: kept only
    // when ConfirmarEn commits it (Soltar and the end undo it).
    bool Ejecutar(const QString& sql);
    // Commits what it wrote `ms` from now, from a thread of its own, and lets
    // the file go.
    void ConfirmarEn(int ms);
    // The wait of the given connection (the program's own rule: 20 s).
    static void AcortarEspera(sqlite3* db, int esperaMs = 200);

private:
    void terminar(const char* sql);
    sqlite3* db_ = nullptr;
    std::thread soltador_;
    std::mutex mutex_;
    std::atomic<bool> tomado_ = false;
    QString error_;
};

// The data layer's words for the faults tests cause on the database: another
// program's lock (BloqueoExterno), a full disk (DiscoConFallas), a folder
// where the journal cannot be made (CarpetaSoloLectura), a file-size limit
// (LimiteTamano).
namespace MotivoFalla {
inline const QString kBloqueo = QStringLiteral("El archivo de datos está bloqueado: otro programa lo está usando");
inline const QString kLleno = QStringLiteral("El disco está lleno: no hay lugar para guardar los datos");
inline const QString kCarpeta = QStringLiteral(
    "No se puede abrir o crear un archivo de la base de datos: la carpeta no permite escribir o el archivo no existe");
inline const QString kLimite = QStringLiteral("Error de entrada/salida al leer o escribir el archivo de datos (El "
                                              "archivo supera el tamaño que el disco permite)");
} // namespace MotivoFalla
