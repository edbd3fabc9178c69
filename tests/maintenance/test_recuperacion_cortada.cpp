// A restore cut short at any moment (the program killed, the power gone): at
// the next start the data file is whole, the former one or the restored one,
// and nothing the restore made is left beside it.
#include "helper_respaldo.h"

#include "maintenance/ArchivoRespaldo.h"
#include "shell/RecuperacionInterrumpida.h"
#include "support/SqliteCrudo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <map>

using namespace prueba;
using namespace Respaldo;

namespace {

// Two program databases told apart by a mark of their own.
QByteArray Marcada(const char* marca)
{
    return BaseModificada(QByteArray("CREATE TABLE Marca (n TEXT); INSERT INTO Marca VALUES ('") + marca + "')");
}

QString MarcaDe(const QString& ruta)
{
    if (!QFileInfo::exists(ruta)) return QStringLiteral("<no existe>");
    return SqliteCrudo(ruta).Valor(QStringLiteral("SELECT n FROM Marca")).toString();
}

class RecuperacionCortada : public EscenarioRespaldo {
protected:
    QString ZipA() const { return QDir(CarpetaA()).filePath("Ruduvuz.zip"); }
    void Vaciar()
    {
        QDir actual(Actual());
        for (const QString& n : actual.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            QFileInfo(actual.filePath(n)).isDir() ? QDir(actual.filePath(n)).removeRecursively() : actual.remove(n);
    }
};

// The files as each moment of a restore leaves them (the member extracted
// aside, the former file moved aside, the new one in place, the former ones
// being removed, a failed restore being undone), and what the next start
// makes of them.
TEST_F(RecuperacionCortada, EachMomentLeavesTheDataFileWholeAndNothingBeside)
{
    const QByteArray vieja = Marcada("vieja");
    const QByteArray nueva = Marcada("nueva");
    struct Caso {
        const char* momento;
        std::map<QString, QByteArray> archivos; // as the cut left the folder
        QByteArray datos; // Ruduvuz.mdb afterwards ("" none)
        std::map<QString, QByteArray> otros; // every other file afterwards
    };
    const std::vector<Caso> casos = {
        {"extrayendo", {{"Ruduvuz.mdb", vieja}, {"Ruduvuz.mdb.recuperando", nueva.left(nueva.size() / 2)}}, vieja, {}},
        {"revisando lo extraído",
         {{"Ruduvuz.mdb", vieja}, {"Ruduvuz.mdb.recuperando", nueva}, {"Ruduvuz.mdb.recuperando-journal", "j"}},
         vieja,
         {}},
        {"la anterior apartada, la nueva sin colocar",
         {{"Ruduvuz.mdb.anterior", vieja},
          {"Ruduvuz.mdb-journal.anterior", "diario viejo"},
          {"Ruduvuz.mdb.recuperando", nueva}},
         vieja,
         {{"Ruduvuz.mdb-journal", "diario viejo"}}},
        {"la anterior apartada, su diario todavía no",
         {{"Ruduvuz.mdb.anterior", vieja}, {"Ruduvuz.mdb-journal", "diario viejo"}, {"Ruduvuz.mdb.recuperando", nueva}},
         vieja,
         {{"Ruduvuz.mdb-journal", "diario viejo"}}},
        {"la nueva colocada, otra por colocar",
         {{"Ruduvuz.mdb", nueva},
          {"Ruduvuz.mdb.anterior", vieja},
          {"Otra.mdb", "otra vieja"},
          {"Otra.mdb.recuperando", "otra nueva"}},
         vieja,
         {{"Otra.mdb", "otra vieja"}}},
        {"otra colocada, la anterior de datos apartada",
         {{"Otra.mdb", "otra nueva"},
          {"Otra.mdb.anterior", "otra vieja"},
          {"Ruduvuz.mdb.anterior", vieja},
          {"Ruduvuz.mdb.recuperando", nueva}},
         vieja,
         {{"Otra.mdb", "otra vieja"}}},
        {"todas colocadas",
         {{"Ruduvuz.mdb", nueva},
          {"Ruduvuz.mdb.anterior", vieja},
          {"Ruduvuz.mdb-journal.anterior", "diario viejo"},
          {"Otra.mdb", "otra nueva"},
          {"Otra.mdb.anterior", "otra vieja"}},
         nueva,
         {{"Otra.mdb", "otra nueva"}}},
        {"quitando las anteriores",
         {{"Ruduvuz.mdb", nueva}, {"Ruduvuz.mdb-journal.anterior", "diario viejo"}, {"Otra.mdb", "otra nueva"}},
         nueva,
         {{"Otra.mdb", "otra nueva"}}},
        {"deshaciendo: la nueva ya quitada",
         {{"Ruduvuz.mdb.anterior", vieja}, {"Otra.mdb.recuperando", "otra nueva"}},
         vieja,
         {}},
        {"deshaciendo: la anterior repuesta, su diario todavía no",
         {{"Ruduvuz.mdb", vieja}, {"Ruduvuz.mdb-journal.anterior", "diario viejo"}, {"Otra.mdb.recuperando", "x"}},
         vieja,
         {{"Ruduvuz.mdb-journal", "diario viejo"}}},
        {"sólo la anterior", {{"Ruduvuz.mdb.anterior", vieja}}, vieja, {}},
        {"sin datos antes, la nueva extraída", {{"Ruduvuz.mdb.recuperando", nueva}}, QByteArray(), {}},
        {"nada que resolver",
         {{"Ruduvuz.mdb", vieja}, {"notas.anterior", "del usuario"}},
         vieja,
         {{"notas.anterior", "del usuario"}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.momento);
        Vaciar();
        for (const auto& [nombre, datos] : c.archivos) Escribir(EnActual(nombre), datos);
        for (int vez = 0; vez < 2; ++vez) { // a second start finds nothing more to do
            const RecuperacionInterrumpida::Informe inf = RecuperacionInterrumpida::Resolver(Actual());
            EXPECT_TRUE(inf.fallas.isEmpty()) << inf.fallas.join(" | ").toStdString();
            QStringList esperados;
            if (!c.datos.isEmpty()) esperados << "Ruduvuz.mdb";
            for (const auto& [nombre, datos] : c.otros) esperados << nombre;
            esperados.sort();
            EXPECT_EQ(Listado(Actual()), esperados);
            if (!c.datos.isEmpty()) {
                EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == c.datos);
            }
            for (const auto& [nombre, datos] : c.otros)
                EXPECT_EQ(Leer(EnActual(nombre)), datos) << nombre.toStdString();
        }
    }
}

// Run only as the child of the test below, which names the moment at which
// the restore kills its own process.
TEST(RecuperacionCortadaHijo, RestauraYSeMataEnElMomentoPedido)
{
    const QByteArray momento = qgetenv("ORMELA_CORTE");
    if (momento.isEmpty())
        GTEST_SKIP() << "runs only as the child of ARestoreKilledAtEachMomentIsFinishedOrUndoneAtTheNextStart";
    const QString carpeta = qEnvironmentVariable("ORMELA_CORTE_CARPETA");
    const QString zip = qEnvironmentVariable("ORMELA_CORTE_ZIP");
    int colocados = 0;
    AvisosRecuperacion a;
    a.confirmarReemplazo = [](const QString&) { return true; };
    a.progreso.menor = [&](int porcentaje) {
        if (momento == "extrayendo" && porcentaje >= 50) std::raise(SIGKILL);
    };
    a.renombrar = [&](const QString& de, const QString& hacia) {
        const bool ok = std::rename(QFile::encodeName(de).constData(), QFile::encodeName(hacia).constData()) == 0;
        if (momento == "apartada" && hacia.endsWith(".anterior")) std::raise(SIGKILL);
        if (de.endsWith(".recuperando")) {
            ++colocados;
            if (momento == QByteArray("colocada") + QByteArray::number(colocados)) std::raise(SIGKILL);
        }
        return ok;
    };
    Criterio c = CriterioRecuperacion();
    c.revisarExtraido = [&](const QString&, const QString&, QString*) {
        if (momento == "revisada") std::raise(SIGKILL);
        return true;
    };
    Recuperar(zip, carpeta, a, c);
    FAIL() << "the restore ended without being cut";
}

// The restore routine killed for real in a process of its own at each moment,
// then the built program started on the folder: it finishes or undoes the
// restore before it opens the data file, which then opens as the program's.
TEST_F(RecuperacionCortada, ARestoreKilledAtEachMomentIsFinishedOrUndoneAtTheNextStart)
{
    const QString programa = qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA");
    if (!QFileInfo(programa).isExecutable()) GTEST_SKIP() << "the program is not built: " << programa.toStdString();
    const QByteArray vieja = Marcada("vieja");
    const QByteArray nueva = Marcada("nueva");
    ASSERT_GT(nueva.size(), 4 * 64 * 1024); // extracted in several pieces
    struct Caso {
        const char* momento;
        bool quedaNueva;
    };
    const std::vector<Caso> casos = {
        {"extrayendo", false}, {"revisada", false}, {"apartada", false}, {"colocada1", false}, {"colocada2", true},
    };
    Unidad('A', CarpetaA());
    CrearZip(ZipA(), {{"Ruduvuz.mdb", nueva}, {"Otra.mdb", "otra nueva"}});
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.momento);
        Vaciar();
        Escribir(EnActual("Ruduvuz.mdb"), vieja);
        Escribir(EnActual("Otra.mdb"), "otra vieja");

        QProcess hijo;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ORMELA_CORTE", c.momento);
        env.insert("ORMELA_CORTE_CARPETA", Actual());
        env.insert("ORMELA_CORTE_ZIP", ZipA());
        hijo.setProcessEnvironment(env);
        hijo.setProcessChannelMode(QProcess::MergedChannels);
        hijo.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RecuperacionCortadaHijo.*"});
        ASSERT_TRUE(hijo.waitForFinished(120000));
        ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << hijo.readAll().toStdString();
        const QStringList cortado = Listado(Actual());
        EXPECT_TRUE(cortado.filter(".recuperando").size() + cortado.filter(".anterior").size() > 0)
            << cortado.join(" ").toStdString();

        // The next start: the program on the folder, with a home of its own
        // (no other copy's lock), until its data file is open and in use.
        QTemporaryDir casa;
        QProcess ormela;
        QProcessEnvironment envPrograma = QProcessEnvironment::systemEnvironment();
        envPrograma.insert("QT_QPA_PLATFORM", "offscreen");
        envPrograma.insert("HOME", casa.path());
        envPrograma.insert("XDG_RUNTIME_DIR", casa.path());
        envPrograma.remove("ORMELA_DRIVE_A");
        ormela.setProcessEnvironment(envPrograma);
        ormela.setWorkingDirectory(Actual());
        ormela.setProcessChannelMode(QProcess::MergedChannels);
        ormela.start(programa, {});
        ASSERT_TRUE(ormela.waitForStarted(90000));
        // Started once the password column start-up adds to an older file is there.
        const QStringList esperados = {"Archivos", "Otra.mdb", "Ruduvuz.mdb"};
        QDeadlineTimer plazo(90000);
        bool listo = false;
        while (!plazo.hasExpired() && ormela.state() == QProcess::Running) {
            if (Listado(Actual()) == esperados &&
                SqliteCrudo(EnActual("Ruduvuz.mdb")).Columnas("CMD").contains("CMD_PassWord")) {
                listo = true;
                break;
            }
            QThread::msleep(50);
        }
        ormela.kill();
        ormela.waitForFinished(30000);
        ASSERT_TRUE(listo) << Listado(Actual()).join(" ").toStdString() << "\n" << ormela.readAll().toStdString();
        EXPECT_EQ(Listado(Actual()), esperados);
        EXPECT_EQ(MarcaDe(EnActual("Ruduvuz.mdb")), c.quedaNueva ? QString("nueva") : QString("vieja"));
        EXPECT_EQ(Leer(EnActual("Otra.mdb")), c.quedaNueva ? QByteArray("otra nueva") : QByteArray("otra vieja"));
    }
}

} // namespace
