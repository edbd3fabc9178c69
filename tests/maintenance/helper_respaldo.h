#pragma once
// Fixtures of the maintenance tests: a scratch current directory, two folders
// that stand for the diskette drives, and archives built by hand.
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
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
// Every name under a folder, recursively, relative to it.
QStringList Listado(const QString& carpeta);

// The current directory is a fresh folder "actual"; "A" and "B" stand for the
// diskette drives and are only set when the test calls Unidad().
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
