#pragma once
// Fixtures of the maintenance tests: a scratch current directory, two folders
// that stand for the diskette drives, and archives built by hand.
#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace prueba {

struct Entrada {
    QString nombre;
    QByteArray datos;
    quint32 atributo = 32;
    bool sinComprimir = false;
};

// Writes an archive holding exactly these entries, in order.
void CrearZip(const QString& ruta, const std::vector<Entrada>& entradas);

QByteArray Leer(const QString& ruta);
void Escribir(const QString& ruta, const QByteArray& datos);
// Some kilobytes that compress a little, different for each seed.
QByteArray Contenido(int semilla, int kb = 64);
// The bytes of a fresh program database (every table, the shipped rows) keyed
// with `clave`, the program's key when empty; made once per key.
QByteArray BaseDelPrograma(const QString& clave = QString());
// The bytes of that database after `sql` (one or more statements) ran on it
// with the program's key.
QByteArray BaseModificada(const QByteArray& sql);
// The program's database with the statement SQLite keeps for `objeto` (a
// table, index or trigger) rewritten, `de` replaced by `a`, as any SQLite tool
// may do (PRAGMA writable_schema).
QByteArray BaseReescrita(const QString& objeto, const QString& de, const QString& a);
// A database as the program's first files stand: Act_Exento a yes/no column,
// the access paths of an older program and none of today's, no password column.
QByteArray BaseAnterior();
// Every name under a folder, recursively, relative to it.
QStringList Listado(const QString& carpeta);

// The built program started as a user starts it, in a folder of its own
// (offscreen, its own home, so no other copy's lock is met), writing each
// message box it shows to its output (ORMELA_ECO_DIALOGOS). Killed when
// destroyed. Disponible() is false when the program is not built.
class ProgramaConstruido {
public:
    static QString Ruta();
    static bool Disponible();
    ~ProgramaConstruido();
    void Iniciar(const QString& carpeta);
    // The message boxes shown so far, line breaks as "\n".
    QStringList Cajas();
    QString Salida(); // everything it wrote
    bool Corriendo() const;
    void Terminar();

private:
    QProcess programa_;
    QTemporaryDir casa_;
    QByteArray salida_;
};

// Waits, up to a generous deadline, until `listo` holds; false when it did not.
bool EsperarHasta(const std::function<bool()>& listo, int ms = 90000);

// How long the archive operations wait for a held data file in these tests (ms).
constexpr int kEsperaArchivo = 300;

// The current directory is a fresh folder "actual"; "A" and "B" stand for the
// diskette drives and are only set when the test calls Unidad(). The archive
// operations wait kEsperaArchivo for a held data file.
class EscenarioRespaldo : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QString Actual() const { return base_.filePath("actual"); }
    QString CarpetaA() const { return base_.filePath("A"); }
    QString CarpetaB() const { return base_.filePath("B"); }
    QString Base() const { return base_.path(); }
    void Unidad(char letra, const QString& carpeta); // "" unsets it
    QString EnActual(const QString& nombre) const { return QDir(Actual()).filePath(nombre); }

private:
    QTemporaryDir base_;
    QString anterior_;
};

} // namespace prueba
