// The program's start: one copy per program file and the hand-over to a
// newer program file of the current directory.
#include "shell/Main.h"

#include "platform/Dialogos.h"
#include "shell/MiModulo.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

using namespace Arranque;

namespace {

QString Crear(const QDir& dir, const QString& nombre, const QDateTime& fecha,
              QFile::Permissions permisos = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther)
{
    const QString ruta = dir.filePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.flush();
    EXPECT_TRUE(f.setFileTime(fecha, QFileDevice::FileModificationTime));
    f.close();
    EXPECT_TRUE(f.setPermissions(permisos));
    return ruta;
}

const QDateTime Antes(QDate(2003, 5, 1), QTime(10, 0));
const QDateTime Despues(QDate(2004, 7, 9), QTime(8, 30));

} // namespace

TEST(Traspaso, NamedOrmelaNeverLooks)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    Crear(dir, "Tarvex2", Despues);
    for (const char* nombre : {"ORMELA", "ormela", "Ormela"})
        EXPECT_EQ(DecidirTraspaso(dir.filePath(nombre), dir.path()).accion, Traspaso::Seguir) << nombre;
}

TEST(Traspaso, NoMatchingFileEndsWithoutAWord)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    Crear(dir, "Otro", Despues);
    dir.mkdir("TarvexCarpeta"); // folders are not listed
    const Traspaso t = DecidirTraspaso(dir.filePath("Tarvex1"), dir.path());
    EXPECT_EQ(t.accion, Traspaso::Terminar);
}

TEST(Traspaso, NewestFileOfTheCurrentDirectoryIsChosen)
{
    QTemporaryDir tmp, otro;
    QDir dir(tmp.path());
    const QString viejo = Crear(dir, "Tarvex1", Antes);
    const QString nuevo = Crear(dir, "Tarvex2", Despues);

    // The newest itself goes on starting.
    EXPECT_EQ(DecidirTraspaso(nuevo, dir.path()).accion, Traspaso::Seguir);
    // Capitals do not count in the comparison with the own name.
    EXPECT_EQ(DecidirTraspaso(dir.filePath("TARVEX2"), dir.path()).accion, Traspaso::Seguir);

    // An older one starts the newest.
    Traspaso t = DecidirTraspaso(viejo, dir.path());
    EXPECT_EQ(t.accion, Traspaso::Lanzar);
    EXPECT_EQ(t.archivo, nuevo);

    // The current directory is searched, not the program's folder.
    t = DecidirTraspaso(QDir(otro.path()).filePath("Tarvex9"), dir.path());
    EXPECT_EQ(t.accion, Traspaso::Lanzar);
    EXPECT_EQ(t.archivo, nuevo);
    EXPECT_EQ(DecidirTraspaso(nuevo, otro.path()).accion, Traspaso::Terminar);
}

TEST(Traspaso, SameTimeFirstListedStays)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    Crear(dir, "TarvexA", Despues);
    Crear(dir, "TarvexB", Despues);
    const QFileInfoList lista = QDir(dir.path(), "Tarvex*", QDir::Unsorted, QDir::Files).entryInfoList();
    ASSERT_EQ(lista.size(), 2);
    const QString primero = lista.first().absoluteFilePath();
    const QString segundo = lista.last().absoluteFilePath();

    Traspaso t = DecidirTraspaso(dir.filePath("Tarvex0"), dir.path());
    EXPECT_EQ(t.accion, Traspaso::Lanzar);
    EXPECT_EQ(t.archivo, primero);
    // When the first listed is the running program, nothing is started.
    EXPECT_EQ(DecidirTraspaso(primero, dir.path()).accion, Traspaso::Seguir);
    EXPECT_EQ(DecidirTraspaso(segundo, dir.path()).accion, Traspaso::Lanzar);
}

TEST(Traspaso, OnlySafeExecutablesAreStarted)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    const auto rwx = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString bueno = Crear(dir, "Tarvex1", Despues, rwx | QFile::ReadGroup | QFile::ExeGroup);
    const QString grupo = Crear(dir, "Tarvex2", Despues, rwx | QFile::WriteGroup);
    const QString otros = Crear(dir, "Tarvex3", Despues, rwx | QFile::WriteOther);
    const QString noEjecutable = Crear(dir, "Tarvex4", Despues, QFile::ReadOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::link(bueno, dir.filePath("Tarvex5")));

    EXPECT_TRUE(EjecutableSeguro(bueno));
    EXPECT_FALSE(EjecutableSeguro(grupo));
    EXPECT_FALSE(EjecutableSeguro(otros));
    EXPECT_FALSE(EjecutableSeguro(noEjecutable));
    EXPECT_FALSE(EjecutableSeguro(dir.filePath("Tarvex5")));
    EXPECT_FALSE(EjecutableSeguro(dir.path()));
    EXPECT_FALSE(EjecutableSeguro(dir.filePath("NoExiste")));

    QStringList lanzados;
    QStringList argumentos;
    const Lanzador registrar = [&](const QString& p, const QStringList& a, const QString&) {
        lanzados << p;
        argumentos = a;
        return true;
    };
    EXPECT_FALSE(Traspasar(grupo, {}, dir.path(), registrar));
    EXPECT_FALSE(Traspasar(dir.filePath("Tarvex5"), {}, dir.path(), registrar));
    EXPECT_TRUE(lanzados.isEmpty());
    EXPECT_TRUE(Traspasar(bueno, {"/x", "dos palabras"}, dir.path(), registrar));
    EXPECT_EQ(lanzados, QStringList{bueno});
    EXPECT_EQ(argumentos, (QStringList{"/x", "dos palabras"}));
}

TEST(Traspaso, OnlyAFileOfThisUserOrOfRootIsStarted)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    const QString archivo = Crear(dir, "Tarvex1", Despues);
    uint propietario = 0;
    FijarPropietario([&](const QString&) { return propietario; });
    int lanzados = 0;
    const Lanzador registrar = [&](const QString&, const QStringList&, const QString&) { return ++lanzados, true; };

    const uint yo = static_cast<uint>(::getuid());
    EXPECT_TRUE(Traspasar(archivo, {}, dir.path(), registrar)); // root's
    propietario = yo;
    EXPECT_TRUE(Traspasar(archivo, {}, dir.path(), registrar));
    propietario = yo + 1000;
    EXPECT_FALSE(EjecutableSeguro(archivo));
    EXPECT_FALSE(Traspasar(archivo, {}, dir.path(), registrar));
    EXPECT_EQ(lanzados, 2);
    FijarPropietario({});
    // The file system's own word: the test made the file, so it is this user's.
    EXPECT_TRUE(EjecutableSeguro(archivo));
}

// Newer files that are no safe programs (notes, the web update's package, a
// program others may change) are passed over: they neither get chosen nor
// hide the newest program, which may be the running one.
TEST(Traspaso, OnlyProgramsAreCandidates)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    const auto texto = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    const QString viejo = Crear(dir, "Tarvex1", Antes);
    const QDateTime masNuevo = Despues.addDays(30);
    Crear(dir, "Tarvex-LEAME.txt", masNuevo, texto);
    Crear(dir, "TarvexActualizacion.zip", masNuevo, texto);
    Crear(dir, "Tarvex3", masNuevo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther);
    ASSERT_TRUE(QFile::link(viejo, dir.filePath("Tarvex4"))); // a link is never started

    // The running program is the newest program: it goes on.
    EXPECT_EQ(DecidirTraspaso(viejo, dir.path()).accion, Traspaso::Seguir);
    // Started from elsewhere under another name, it is the one handed over to.
    Traspaso t = DecidirTraspaso(QDir(tmp.path() + "/otra").filePath("Tarvex0"), dir.path());
    EXPECT_EQ(t.accion, Traspaso::Lanzar);
    EXPECT_EQ(t.archivo, viejo);

    // A newer safe program is handed over to.
    const QString nuevo = Crear(dir, "Tarvex2", Despues);
    t = DecidirTraspaso(viejo, dir.path());
    EXPECT_EQ(t.accion, Traspaso::Lanzar);
    EXPECT_EQ(t.archivo, nuevo);

    // Only non-programs: nothing to start, the copy ends without a word.
    QTemporaryDir tmp2;
    QDir otro(tmp2.path());
    Crear(otro, "Tarvex-LEAME.txt", masNuevo, texto);
    EXPECT_EQ(DecidirTraspaso(otro.filePath("Tarvex1"), otro.path()).accion, Traspaso::Terminar);
}

TEST(Main, HandsOverToANewerProgramAndEndsWhetherOrNotItStarts)
{
    QTemporaryDir tmp;
    QDir dir(tmp.path());
    const QString viejo = Crear(dir, "Tarvex1", Antes);
    const QString inseguro =
        Crear(dir, "Tarvex2", Despues, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::WriteOther);
    Crear(dir, "Tarvex-LEAME.txt", Despues.addDays(1), QFile::ReadOwner | QFile::WriteOwner);
    MiModulo::MiPath.clear();
    Dlg::Guion guion;
    QStringList lanzados;
    bool arranca = true;
    Parametros p;
    p.rutaPrograma = viejo;
    p.carpetaActual = dir.path();
    p.argumentos = {"uno"};
    p.lanzar = [&](const QString& prog, const QStringList&, const QString&) {
        lanzados << prog;
        return arranca;
    };
    // The newer files are a program others may change and a notes file: this
    // program is the newest one that may run, so it starts normally (the start
    // itself, splash and all, is the start-up tests' business).
    EXPECT_EQ(DecidirTraspaso(p.rutaPrograma, p.carpetaActual).accion, Traspaso::Seguir);

    // Once it is safe it is the newest program: handed over, and this copy
    // ends whether or not the start works.
    QFile::setPermissions(inseguro, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (bool resultado : {true, false}) {
        arranca = resultado;
        lanzados.clear();
        MiModulo::MiPath.clear();
        EXPECT_FALSE(Main(p));
        EXPECT_EQ(lanzados, QStringList{inseguro});
        EXPECT_TRUE(MiModulo::MiPath.isEmpty());
        LiberarCopiaUnica();
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST(CopiaUnica, SecondCopyOfTheSameFileIsRefused)
{
    QTemporaryDir tmp;
    const QString programa = QDir(tmp.path()).filePath("ORMELA");
    const QString otroPrograma = QDir(tmp.path()).filePath("ORMELA2");

    CopiaUnica primera(programa);
    ASSERT_TRUE(primera.Obtenida());
    {
        CopiaUnica segunda(programa);
        EXPECT_FALSE(segunda.Obtenida());
        EXPECT_EQ(segunda.ArchivoBloqueo(), primera.ArchivoBloqueo());
        // Another program file is another program.
        CopiaUnica otra(otroPrograma);
        EXPECT_TRUE(otra.Obtenida());
    }

    MiModulo::MiPath.clear();
    Dlg::Guion guion;
    Parametros p;
    p.rutaPrograma = programa;
    p.carpetaActual = tmp.path();
    EXPECT_FALSE(Main(p));
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Ultima().texto, "Ya existe una aplicación abierta en ésta PC...");
    EXPECT_EQ(guion.Ultima().titulo, "Tarvex");
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbOKOnly);
    // Nothing else was done.
    EXPECT_TRUE(MiModulo::MiPath.isEmpty());
}

TEST(CopiaUnica, LockOfACopyThatEndedIsFree)
{
    QTemporaryDir tmp;
    const QString programa = QDir(tmp.path()).filePath("ORMELA");
    {
        CopiaUnica primera(programa);
        ASSERT_TRUE(primera.Obtenida());
    }
    CopiaUnica despues(programa);
    EXPECT_TRUE(despues.Obtenida());
}
