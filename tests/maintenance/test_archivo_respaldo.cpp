// The backup archive without the window: what goes in, what comes back out,
// and what a bad archive or a full diskette may not do to the files on disk.
#include "helper_respaldo.h"

#include "maintenance/ArchivoRespaldo.h"
#include "platform/EsperaDatos.h"
#include "shell/Esquema.h"
#include "support/SqliteCrudo.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <thread>
#include <zip.h>

using namespace prueba;
using namespace Respaldo;

namespace {

class ArchivoRespaldo : public EscenarioRespaldo {
protected:
    QString ZipA() const { return QDir(CarpetaA()).filePath("Ruduvuz.zip"); }

    InformeRespaldo Respaldar() { return CrearRespaldo(Actual(), "*.mdb", ZipA()); }

    // A restore whose questions are answered by `reemplazar` and whose refusals are kept.
    InformeRecuperacion Recuperar_(const QString& zip, bool reemplazar = true)
    {
        AvisosRecuperacion a;
        a.confirmarReemplazo = [this, reemplazar](const QString& n) {
            preguntados << n;
            return reemplazar;
        };
        a.noRecuperado = [this](const QString& n) { rechazados << n; };
        return Recuperar(zip, Actual(), a);
    }
    QStringList preguntados, rechazados;
};

TEST_F(ArchivoRespaldo, BackupThenRestoreRoundTripsByteForByte)
{
    const QByteArray base = BaseDelPrograma(), otra = Contenido(2, 20);
    Escribir(EnActual("Ruduvuz.mdb"), base);
    Escribir(EnActual("Otra.MDB"), otra);
    Escribir(EnActual("notas.txt"), "no va");
    QDir(Actual()).mkpath("Archivos");
    Escribir(EnActual("Archivos/Ruduvuz.mdb"), "copia de seguridad"); // not taken from subfolders

    std::vector<int> porcentajes;
    Progreso p;
    p.mayor = [&](const QString&, int pct) { porcentajes.push_back(pct); };
    const InformeRespaldo inf = CrearRespaldo(Actual(), "*.mdb", ZipA(), p);
    ASSERT_EQ(inf.resultado, ResultadoRespaldo::Ok) << inf.detalle.toStdString();
    EXPECT_EQ(inf.archivos, (QStringList{"Otra.MDB", "Ruduvuz.mdb"}));
    EXPECT_EQ(Listado(CarpetaA()), QStringList{"Ruduvuz.zip"}); // no temporary left
    ASSERT_FALSE(porcentajes.empty());
    EXPECT_EQ(porcentajes.back(), 100);

    QList<Miembro> miembros;
    ASSERT_TRUE(ListarMiembros(ZipA(), miembros));
    ASSERT_EQ(miembros.size(), 2);
    for (const Miembro& m : miembros) {
        EXPECT_EQ(m.atributo, 32u) << m.nombre.toStdString();
        EXPECT_EQ(m.sistema, ZIP_OPSYS_DOS);
    }

    Escribir(EnActual("Ruduvuz.mdb"), "cambiada despues del backup");
    QFile::remove(EnActual("Otra.MDB"));
    const InformeRecuperacion r = Recuperar_(ZipA());
    ASSERT_EQ(r.resultado, ResultadoRecuperacion::Ok) << r.detalle.toStdString();
    EXPECT_EQ(preguntados, QStringList{"Ruduvuz.mdb"}); // only the file that existed
    EXPECT_TRUE(rechazados.isEmpty());
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == base);
    EXPECT_TRUE(Leer(EnActual("Otra.MDB")) == otra);
    EXPECT_EQ(Listado(Actual()),
              (QStringList{"Archivos", "Archivos/Ruduvuz.mdb", "Otra.MDB", "Ruduvuz.mdb", "notas.txt"}));
}

// The program's database holding `filas` taxpayers of some hundred bytes each:
// a few hundred pages that a write rewrites all over the file.
QByteArray BaseConFilas(int filas)
{
    return BaseModificada("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                          QByteArray::number(filas) +
                          ") INSERT INTO CMD (CMD_Contribuyente) SELECT hex(randomblob(300)) FROM n");
}

// What a copy of the data file must be: the program's database, whole.
::testing::AssertionResult Entera(const QString& ruta)
{
    SqliteCrudo db(ruta);
    if (!db.Legible()) return ::testing::AssertionFailure() << "it does not open: " << db.Error().toStdString();
    const QString estructura = Esquema::RevisarEstructura(db.Manejador());
    if (!estructura.isEmpty()) return ::testing::AssertionFailure() << estructura.toStdString();
    const QString integridad = db.Valor("PRAGMA integrity_check").toString();
    if (integridad != "ok") return ::testing::AssertionFailure() << integridad.toStdString();
    return ::testing::AssertionSuccess();
}

// The data file inside a backup, taken back into a folder of its own.
QString Respaldada(const QString& zip, const QString& carpeta)
{
    QDir().mkpath(carpeta);
    const InformeRecuperacion r = Recuperar(zip, carpeta, {});
    EXPECT_EQ(r.resultado, ResultadoRecuperacion::Ok) << r.detalle.toStdString();
    return QDir(carpeta).filePath("Ruduvuz.mdb");
}

// Another program commits large writes one after another while backups and
// safety copies are taken: each copy holds the file as one commit left it,
// never pages of two (it is read under SQLite's readers' lock, so no commit
// runs meanwhile).
TEST_F(ArchivoRespaldo, ACopyTakenWhileAnotherProgramCommitsIsWhole)
{
    Respaldo::FijarEspera(EsperaDatos::kPlazo); // a commit may take its time on a busy machine
    Escribir(EnActual("Ruduvuz.mdb"), BaseConFilas(1500));
    QDir(Actual()).mkpath("Archivos");
    struct Escritor {
        std::atomic<bool> parar = false;
        std::atomic<int> commits = 0;
        QString error;
        std::thread hilo;
        ~Escritor()
        {
            parar = true;
            if (hilo.joinable()) hilo.join();
        }
    } escritor;
    escritor.hilo = std::thread([&escritor, ruta = EnActual("Ruduvuz.mdb")] {
        SqliteCrudo otro(ruta);
        // Its changes go into the file all through its write, not only at its
        // end, and every row changes size: pages of two states do not fit.
        if (!otro.Ejecutar("PRAGMA busy_timeout = 60000; PRAGMA synchronous = OFF; PRAGMA cache_size = 20"))
            escritor.error = otro.Error();
        while (!escritor.parar && escritor.error.isEmpty()) {
            if (!otro.Ejecutar("BEGIN IMMEDIATE; UPDATE CMD SET CMD_Contribuyente = "
                               "hex(randomblob(20 + abs(random()) % 500)); COMMIT"))
                escritor.error = otro.Error();
            ++escritor.commits;
        }
    });
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // Each copy begins while the other program is at its next write.
        const int hechos = escritor.commits;
        ASSERT_TRUE(EsperarHasta([&] { return escritor.commits > hechos; }, 60000));
        if (i % 2 == 0) {
            const InformeRespaldo inf = Respaldar();
            ASSERT_EQ(inf.resultado, ResultadoRespaldo::Ok) << inf.detalle.toStdString();
            EXPECT_TRUE(Entera(Respaldada(ZipA(), QDir(Base()).filePath(QString("revisar%1").arg(i)))));
        } else {
            QString error;
            EXPECT_TRUE(CopiarDatos(EnActual("Ruduvuz.mdb"), EnActual("Archivos/Ruduvuz.mdb"), &error))
                << error.toStdString();
            EXPECT_TRUE(Entera(EnActual("Archivos/Ruduvuz.mdb")));
        }
    }
    escritor.parar = true;
    escritor.hilo.join();
    EXPECT_TRUE(escritor.error.isEmpty()) << escritor.error.toStdString();
}

// A program killed in the middle of its commit leaves its journal beside a
// half-written file: the backup and the safety copy roll it back first, as
// every reader of the file does, and hold the file as it was before that write.
TEST_F(ArchivoRespaldo, AJournalLeftByAnUnfinishedCommitIsRolledBackFirst)
{
    const QByteArray antes = BaseConFilas(2000);
    for (const bool copia : {false, true}) {
        SCOPED_TRACE(copia ? "safety copy" : "backup");
        for (const QString& n : Listado(Actual())) QFile::remove(EnActual(n));
        QDir(Actual()).mkpath("Archivos");
        // The file and its journal as the killed program left them: its
        // changes spilled into the file, the former pages in the journal.
        const QDir vivo(QDir(Base()).filePath(copia ? "vivo2" : "vivo1"));
        QDir().mkpath(vivo.path());
        Escribir(vivo.filePath("Ruduvuz.mdb"), antes);
        {
            SqliteCrudo otro(vivo.filePath("Ruduvuz.mdb"));
            ASSERT_TRUE(otro.Ejecutar("PRAGMA synchronous = OFF; PRAGMA cache_size = 20; BEGIN; UPDATE CMD SET CMD_Contribuyente = 'X'"))
                << otro.Error().toStdString();
            for (const char* n : {"Ruduvuz.mdb", "Ruduvuz.mdb-journal"})
                ASSERT_TRUE(QFile::copy(vivo.filePath(n), EnActual(n))) << n;
        }
        ASSERT_FALSE(Leer(EnActual("Ruduvuz.mdb")) == antes) << "nothing was written before the commit";

        QString hecha;
        if (copia) {
            QString error;
            ASSERT_TRUE(CopiarDatos(EnActual("Ruduvuz.mdb"), EnActual("Archivos/Ruduvuz.mdb"), &error))
                << error.toStdString();
            hecha = EnActual("Archivos/Ruduvuz.mdb");
        } else {
            ASSERT_EQ(Respaldar().resultado, ResultadoRespaldo::Ok);
            hecha = Respaldada(ZipA(), QDir(Base()).filePath("revisar"));
        }
        EXPECT_TRUE(Entera(hecha));
        EXPECT_EQ(SqliteCrudo(hecha).Valor("SELECT count(*) FROM CMD WHERE CMD_Contribuyente = 'X'").toInt(), 0);
        EXPECT_EQ(SqliteCrudo(hecha).Valor("SELECT count(*) FROM CMD").toInt(), 2000);
        EXPECT_FALSE(QFileInfo::exists(EnActual("Ruduvuz.mdb-journal")));
    }
}

TEST_F(ArchivoRespaldo, OtherZipToolsAcceptTheArchiveAndSeeOnlyBareNames)
{
    Escribir(EnActual("Ruduvuz.mdb"), Contenido(3));
    Escribir(EnActual("Historico.mdb"), Contenido(4));
    ASSERT_EQ(Respaldar().resultado, ResultadoRespaldo::Ok);

    QProcess prueba;
    prueba.start("unzip", {"-t", ZipA()});
    ASSERT_TRUE(prueba.waitForFinished(30000));
    EXPECT_EQ(prueba.exitCode(), 0) << prueba.readAll().toStdString();

    QProcess lista;
    lista.start("unzip", {"-l", ZipA()});
    ASSERT_TRUE(lista.waitForFinished(30000));
    ASSERT_EQ(lista.exitCode(), 0);
    // Rows of "unzip -l": length, date, time, name; the last column is the name.
    QStringList nombres;
    for (const QByteArray& linea : lista.readAllStandardOutput().split('\n')) {
        const QStringList col = QString::fromUtf8(linea).simplified().split(' ');
        if (col.size() == 4 && col[0].toLongLong() > 0 && col[1].contains('-')) nombres << col[3];
    }
    nombres.sort();
    EXPECT_EQ(nombres, (QStringList{"Historico.mdb", "Ruduvuz.mdb"}));

    QProcess info; // deflated, made on DOS
    info.start("unzip", {"-Z", "-v", ZipA()});
    ASSERT_TRUE(info.waitForFinished(30000));
    const QString detalle = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(detalle.contains("deflated")) << detalle.toStdString();
}

TEST_F(ArchivoRespaldo, OnlyTheArchiveAttributeAloneIsTakenBack)
{
    CrearZip(
        ZipA(),
        {{"Ruduvuz.mdb", BaseDelPrograma(), 32}, {"SoloLectura.mdb", "ro", 33}, {"Oculta.mdb", "h", 34}, {"Sin.mdb", "0", 0}});
    const InformeRecuperacion r = Recuperar_(ZipA());
    ASSERT_EQ(r.resultado, ResultadoRecuperacion::Ok);
    EXPECT_EQ(r.recuperados, QStringList{"Ruduvuz.mdb"});
    EXPECT_TRUE(rechazados.isEmpty()); // skipped without a word
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
}

TEST_F(ArchivoRespaldo, NoQualifyingMemberExtractsNothing)
{
    Escribir(EnActual("Ruduvuz.mdb"), "actual");
    CrearZip(ZipA(), {{"Ruduvuz.mdb", "de solo lectura", 33}});
    EXPECT_EQ(Recuperar_(ZipA()).resultado, ResultadoRecuperacion::NadaQueRecuperar);
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("actual"));
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
}

TEST_F(ArchivoRespaldo, NamesThatLeaveTheFolderOrAreNotDatabasesAreRefused)
{
    const bool tmpLibre = !QFileInfo::exists("/tmp/x.mdb");
    QDir(Actual()).mkpath("sub");
    CrearZip(ZipA(),
             {{"../evil.mdb", "x"},
              {"/tmp/x.mdb", "x"},
              {"Tarvex1", "programa"},
              {"Tarvex2.exe", "programa"},
              {"sub/dentro.mdb", "x"},
              {"..\\win.mdb", "x"},
              {"C:raiz.mdb", "x"},
              {"..", "x"},
              {".mdb", "x"},
              {"Ruduvuz.mdb", BaseDelPrograma()},
              {"ruduvuz.MDB", "repetida"}});
    const InformeRecuperacion r = Recuperar_(ZipA());
    ASSERT_EQ(r.resultado, ResultadoRecuperacion::Ok);
    EXPECT_EQ(r.recuperados, QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(rechazados,
              (QStringList{"../evil.mdb", "/tmp/x.mdb", "Tarvex1", "Tarvex2.exe", "sub/dentro.mdb", "..\\win.mdb",
                           "C:raiz.mdb", "..", ".mdb", "ruduvuz.MDB"}));
    EXPECT_EQ(Listado(Actual()), (QStringList{"Ruduvuz.mdb", "sub"}));
    EXPECT_EQ(Listado(Base()), (QStringList{"A", "A/Ruduvuz.zip", "B", "actual", "actual/Ruduvuz.mdb", "actual/sub"}));
    if (tmpLibre) {
        EXPECT_FALSE(QFileInfo::exists("/tmp/x.mdb"));
    }

    CrearZip(ZipA(), {{"../evil.mdb", "x"}, {"Tarvex1", "programa"}});
    rechazados.clear();
    EXPECT_EQ(Recuperar_(ZipA()).resultado, ResultadoRecuperacion::NadaQueRecuperar);
    EXPECT_EQ(rechazados.size(), 2);
}

TEST_F(ArchivoRespaldo, DamagedArchivesChangeNothingOnDisk)
{
    const QByteArray actual = Contenido(5);
    Escribir(EnActual("Ruduvuz.mdb"), actual);
    Escribir(EnActual("Otra.mdb"), "otra actual");
    const QStringList antes = Listado(Actual());

    // Truncated: the directory at the end is gone.
    CrearZip(ZipA(), {{"Ruduvuz.mdb", Contenido(6)}, {"Otra.mdb", "otra nueva"}});
    QByteArray entero = Leer(ZipA());
    Escribir(ZipA(), entero.left(entero.size() / 2));
    EXPECT_FALSE(ArchivoValido(ZipA()));
    EXPECT_EQ(Recuperar_(ZipA()).resultado, ResultadoRecuperacion::Danado);
    EXPECT_TRUE(preguntados.isEmpty());

    // Directory intact, data of the second member spoilt: found before the
    // first member's replacement is asked about, and said by its name.
    const QByteArray marca(4096, 'Q');
    CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}, {"Otra.mdb", marca, 32, true}});
    entero = Leer(ZipA());
    const int pos = entero.indexOf(marca);
    ASSERT_GT(pos, 0);
    entero[pos + 100] = 'R';
    Escribir(ZipA(), entero);
    EXPECT_TRUE(ArchivoValido(ZipA()));
    const InformeRecuperacion inf = Recuperar_(ZipA());
    EXPECT_EQ(inf.resultado, ResultadoRecuperacion::Danado);
    EXPECT_EQ(inf.detalle.toStdString(), "Otra.mdb: El archivo comprimido está dañado");
    EXPECT_TRUE(preguntados.isEmpty()) << preguntados.join(" | ").toStdString();

    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == actual);
    EXPECT_EQ(Leer(EnActual("Otra.mdb")), QByteArray("otra actual"));
    EXPECT_EQ(Listado(Actual()), antes);
}

TEST_F(ArchivoRespaldo, ARestoreThatFailsHalfWayPutsTheFormerFilesBack)
{
    Escribir(EnActual("Ruduvuz.mdb"), "base anterior");
    Escribir(EnActual("Otra.mdb"), "otra anterior");
    CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}, {"Otra.mdb", "otra nueva"}});

    AvisosRecuperacion a;
    a.confirmarReemplazo = [](const QString&) { return true; };
    int movidas = 0;
    a.renombrar = [&](const QString& de, const QString& hacia) {
        // The new "Otra.mdb" cannot be put in place, after "Ruduvuz.mdb" was.
        if (de.endsWith("Otra.mdb.recuperando") && hacia.endsWith("Otra.mdb")) return false;
        ++movidas;
        return QFile::rename(de, hacia);
    };
    const InformeRecuperacion r = Recuperar(ZipA(), Actual(), a);
    EXPECT_EQ(r.resultado, ResultadoRecuperacion::Incompleta);
    EXPECT_GE(movidas, 3); // the swap of the first file happened and was undone
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("base anterior"));
    EXPECT_EQ(Leer(EnActual("Otra.mdb")), QByteArray("otra anterior"));
    EXPECT_EQ(Listado(Actual()), (QStringList{"Otra.mdb", "Ruduvuz.mdb"}));
}

TEST_F(ArchivoRespaldo, DecliningTheReplacementKeepsTheFile)
{
    Escribir(EnActual("Ruduvuz.mdb"), "actual");
    CrearZip(ZipA(), {{"Ruduvuz.mdb", "del backup"}, {"Nueva.mdb", "nueva"}});
    const InformeRecuperacion r = Recuperar_(ZipA(), false);
    EXPECT_EQ(r.resultado, ResultadoRecuperacion::Ok);
    EXPECT_EQ(r.recuperados, QStringList{"Nueva.mdb"});
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("actual"));
}

TEST_F(ArchivoRespaldo, AnArchiveThatDoesNotFitLeavesNothingBehind)
{
    Escribir(EnActual("Ruduvuz.mdb"), Contenido(7, 200));

    FijarMedidorEspacio([](const QString&) { return qint64(1000); });
    InformeRespaldo inf = Respaldar();
    EXPECT_EQ(inf.resultado, ResultadoRespaldo::NoEntra);
    EXPECT_GT(inf.necesario, 1000);
    EXPECT_EQ(inf.libre, 1000);
    EXPECT_TRUE(Listado(CarpetaA()).isEmpty());

    // An earlier backup stays when the new one does not fit even in its room.
    Escribir(ZipA(), "backup anterior");
    EXPECT_EQ(Respaldar().resultado, ResultadoRespaldo::NoEntra);
    EXPECT_EQ(Leer(ZipA()), QByteArray("backup anterior"));

    // When it fits only in the room of the earlier backup, that one gives way.
    Escribir(ZipA(), QByteArray(400 * 1024, 'v'));
    FijarMedidorEspacio([](const QString&) { return qint64(10 * 1024); });
    inf = Respaldar();
    EXPECT_EQ(inf.resultado, ResultadoRespaldo::Ok);
    EXPECT_TRUE(ArchivoValido(ZipA()));
    EXPECT_EQ(Listado(CarpetaA()), QStringList{"Ruduvuz.zip"});
}

// Every failure code of the zip component is told in the program's words,
// also one a later version may add; none in the component's English.
TEST_F(ArchivoRespaldo, EveryZipFailureCodeHasItsOwnSpanishText)
{
    for (int codigo = 0; codigo <= 40; ++codigo) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        const QString ingles = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        const QString texto = TextoErrorZip(codigo);
        EXPECT_FALSE(texto.isEmpty()) << codigo;
        EXPECT_NE(texto, ingles) << codigo;
    }
    EXPECT_EQ(TextoErrorZip(ZIP_ER_NOZIP), QString("El archivo no es un archivo comprimido (zip)"));
    EXPECT_EQ(TextoErrorZip(ZIP_ER_MULTIDISK), QString("El archivo comprimido ocupa varios discos y no puede leerse así"));
    EXPECT_EQ(TextoErrorZip(99), QString("Error interno del componente de compresión (código 99)"));
}

// An archive the restore would refuse is not written: too many database
// files, or one larger than a member may be (a sparse file stands for it).
TEST_F(ArchivoRespaldo, TheBackupWritesNoArchiveTheRestoreWouldRefuse)
{
    for (int i = 0; i <= MaxMiembrosRespaldo; ++i) Escribir(EnActual(QStringLiteral("b%1.mdb").arg(i, 3, 10, QLatin1Char('0'))), "x");
    InformeRespaldo inf = Respaldar();
    EXPECT_EQ(inf.resultado, ResultadoRespaldo::Error);
    EXPECT_EQ(inf.detalle, QString("La carpeta tiene 101 archivos *.mdb, más de los 100 que un backup admite"));
    EXPECT_TRUE(Listado(CarpetaA()).isEmpty());

    for (const QString& n : QDir(Actual()).entryList(QDir::Files)) QDir(Actual()).remove(n);
    QFile grande(EnActual("Ruduvuz.mdb"));
    ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
    ASSERT_TRUE(grande.resize(MaxArchivoRespaldo + 1));
    grande.close();
    inf = Respaldar();
    EXPECT_EQ(inf.resultado, ResultadoRespaldo::Error);
    EXPECT_EQ(inf.detalle,
              QString("Ruduvuz.mdb ocupa 2147483649 bytes, más de los 2147483648 que un backup admite por archivo"));
    EXPECT_TRUE(Listado(CarpetaA()).isEmpty());
}

TEST_F(ArchivoRespaldo, NothingToSaveIsReported)
{
    Escribir(EnActual("notas.txt"), "x");
    EXPECT_EQ(Respaldar().resultado, ResultadoRespaldo::SinArchivos);
    EXPECT_TRUE(Listado(CarpetaA()).isEmpty());
}

TEST_F(ArchivoRespaldo, DrivesAreFoldersAndAIsTriedFirst)
{
    struct Caso {
        QString a, b, letra;
    };
    const QString falta = QDir(Base()).filePath("no-existe");
    const std::vector<Caso> casos = {
        {"", "", ""},
        {falta, "", ""},
        {falta, CarpetaB(), "B"},
        {"", CarpetaB(), "B"},
        {CarpetaA(), CarpetaB(), "A"},
        {CarpetaA(), "", "A"},
    };
    for (const Caso& c : casos) {
        Unidad('A', c.a);
        Unidad('B', c.b);
        const Disquete d = BuscarDisquete();
        EXPECT_EQ(d.letra, c.letra) << c.a.toStdString() << " | " << c.b.toStdString();
        if (c.letra == "A") {
            EXPECT_EQ(d.carpeta, CarpetaA());
        } else if (c.letra == "B") {
            EXPECT_EQ(d.carpeta, CarpetaB());
        }
    }
}

} // namespace
