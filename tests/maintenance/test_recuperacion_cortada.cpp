// A restore cut short at any moment (the program killed, the power gone): at
// the next start the data file is whole, the former one or the restored one,
// and nothing the restore made is left beside it.
#include "helper_respaldo.h"

#include "maintenance/ArchivoRespaldo.h"
#include "shell/RecuperacionInterrumpida.h"
#include "support/SqliteCrudo.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <csignal>
#include <cstdio>
#include <map>

using namespace prueba;
using namespace Respaldo;

namespace {

// Two program databases told apart by the taxpayer each holds.
QByteArray Marcada(const char* marca)
{
    return BaseModificada(QByteArray("INSERT INTO CMD (CMD_Contribuyente) VALUES ('") + marca + "')");
}

QString MarcaDe(const QString& ruta)
{
    if (!QFileInfo::exists(ruta)) return QStringLiteral("<no existe>");
    return SqliteCrudo(ruta).Valor(QStringLiteral("SELECT CMD_Contribuyente FROM CMD")).toString();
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
// makes of them. Leftovers that no moment leaves are not resolved at all:
// they stay as they are, every one of them named.
TEST_F(RecuperacionCortada, EachMomentLeavesTheDataFileWholeAndNothingBeside)
{
    using RecuperacionInterrumpida::Resultado;
    const QByteArray vieja = Marcada("vieja");
    const QByteArray nueva = Marcada("nueva");
    struct Caso {
        const char* momento;
        std::map<QString, QByteArray> archivos; // as the cut left the folder
        QByteArray datos; // Ruduvuz.mdb afterwards ("" none)
        std::map<QString, QByteArray> otros; // every other file afterwards
        Resultado resultado;
    };
    const Resultado deshecha = Resultado::Deshecha, completada = Resultado::Completada;
    const std::map<QString, QByteArray> ajenos[] = {
        // An older database planted beside junk under the temporary name: the
        // restore never leaves its former copy aside with the file in place
        // while a member still waits.
        {{"Ruduvuz.mdb", nueva}, {"Ruduvuz.mdb.anterior", vieja}, {"Ruduvuz.mdb.recuperando", "basura"}},
        // A journal both in place and aside.
        {{"Ruduvuz.mdb", nueva}, {"Ruduvuz.mdb-journal", "diario"}, {"Ruduvuz.mdb-journal.anterior", "otro diario"}},
        // With no member waiting, one file put back and another already replaced.
        {{"Ruduvuz.mdb.anterior", vieja}, {"Otra.mdb", "otra nueva"}, {"Otra.mdb.anterior", "otra vieja"}},
    };
    const std::vector<Caso> casos = {
        {"extrayendo",
         {{"Ruduvuz.mdb", vieja}, {"Ruduvuz.mdb.recuperando", nueva.left(nueva.size() / 2)}},
         vieja,
         {},
         deshecha},
        {"revisando lo extraído",
         {{"Ruduvuz.mdb", vieja}, {"Ruduvuz.mdb.recuperando", nueva}, {"Ruduvuz.mdb.recuperando-journal", "j"}},
         vieja,
         {},
         deshecha},
        {"la anterior apartada, la nueva sin colocar",
         {{"Ruduvuz.mdb.anterior", vieja},
          {"Ruduvuz.mdb-journal.anterior", "diario viejo"},
          {"Ruduvuz.mdb.recuperando", nueva}},
         vieja,
         {{"Ruduvuz.mdb-journal", "diario viejo"}},
         deshecha},
        {"la anterior apartada, su diario todavía no",
         {{"Ruduvuz.mdb.anterior", vieja}, {"Ruduvuz.mdb-journal", "diario viejo"}, {"Ruduvuz.mdb.recuperando", nueva}},
         vieja,
         {{"Ruduvuz.mdb-journal", "diario viejo"}},
         deshecha},
        {"la nueva colocada, otra por colocar",
         {{"Ruduvuz.mdb", nueva},
          {"Ruduvuz.mdb.anterior", vieja},
          {"Otra.mdb", "otra vieja"},
          {"Otra.mdb.recuperando", "otra nueva"}},
         vieja,
         {{"Otra.mdb", "otra vieja"}},
         deshecha},
        {"otra colocada, la anterior de datos apartada",
         {{"Otra.mdb", "otra nueva"},
          {"Otra.mdb.anterior", "otra vieja"},
          {"Ruduvuz.mdb.anterior", vieja},
          {"Ruduvuz.mdb.recuperando", nueva}},
         vieja,
         {{"Otra.mdb", "otra vieja"}},
         deshecha},
        {"todas colocadas",
         {{"Ruduvuz.mdb", nueva},
          {"Ruduvuz.mdb.anterior", vieja},
          {"Ruduvuz.mdb-journal.anterior", "diario viejo"},
          {"Otra.mdb", "otra nueva"},
          {"Otra.mdb.anterior", "otra vieja"}},
         nueva,
         {{"Otra.mdb", "otra nueva"}},
         completada},
        {"quitando las anteriores",
         {{"Ruduvuz.mdb", nueva}, {"Ruduvuz.mdb-journal.anterior", "diario viejo"}, {"Otra.mdb", "otra nueva"}},
         nueva,
         {{"Otra.mdb", "otra nueva"}},
         completada},
        {"deshaciendo: la nueva ya quitada",
         {{"Ruduvuz.mdb.anterior", vieja}, {"Otra.mdb.recuperando", "otra nueva"}},
         vieja,
         {},
         deshecha},
        {"deshaciendo: la anterior repuesta, su diario todavía no",
         {{"Ruduvuz.mdb", vieja}, {"Ruduvuz.mdb-journal.anterior", "diario viejo"}, {"Otra.mdb.recuperando", "x"}},
         vieja,
         {{"Ruduvuz.mdb-journal", "diario viejo"}},
         deshecha},
        {"sólo la anterior", {{"Ruduvuz.mdb.anterior", vieja}}, vieja, {}, deshecha},
        {"sólo el diario de lo extraído",
         {{"Ruduvuz.mdb", vieja}, {"Ruduvuz.mdb.recuperando-journal", "j"}},
         vieja,
         {},
         completada},
        {"sin datos antes, la nueva extraída", {{"Ruduvuz.mdb.recuperando", nueva}}, QByteArray(), {}, deshecha},
        {"nada que resolver",
         {{"Ruduvuz.mdb", vieja}, {"notas.anterior", "del usuario"}},
         vieja,
         {{"notas.anterior", "del usuario"}},
         Resultado::Nada},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.momento);
        Vaciar();
        for (const auto& [nombre, datos] : c.archivos) Escribir(EnActual(nombre), datos);
        for (int vez = 0; vez < 2; ++vez) { // a second start finds nothing more to do
            const RecuperacionInterrumpida::Informe inf = RecuperacionInterrumpida::Resolver(Actual());
            EXPECT_TRUE(inf.fallas.isEmpty()) << inf.fallas.join(" | ").toStdString();
            EXPECT_EQ(inf.resultado, vez == 0 ? c.resultado : Resultado::Nada);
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
    for (const auto& archivos : ajenos) {
        Vaciar();
        QStringList restos;
        for (const auto& [nombre, datos] : archivos) {
            Escribir(EnActual(nombre), datos);
            if (nombre.endsWith(".anterior") || nombre.endsWith(".recuperando")) restos << nombre;
        }
        SCOPED_TRACE(restos.join(" ").toStdString());
        restos.sort();
        const RecuperacionInterrumpida::Informe inf = RecuperacionInterrumpida::Resolver(Actual());
        EXPECT_EQ(inf.resultado, Resultado::SinResolver);
        EXPECT_EQ(inf.ajenos, restos);
        EXPECT_TRUE(inf.repuestos.isEmpty() && inf.quitados.isEmpty() && inf.fallas.isEmpty());
        for (const auto& [nombre, datos] : archivos) EXPECT_EQ(Leer(EnActual(nombre)), datos) << nombre.toStdString();
        EXPECT_EQ(Listado(Actual()).size(), int(archivos.size()));
    }
}

// What the user is told names what was done: with no data file aside and
// only a checked member's journal left, nothing was completed or kept, and
// the journal went.
TEST_F(RecuperacionCortada, OnlyAJournalLeftIsToldAsRemovedWithTheDataFilesAsTheyAre)
{
    Escribir(EnActual("Ruduvuz.mdb"), Marcada("vieja"));
    Escribir(EnActual("Ruduvuz.mdb.recuperando-journal"), "j");
    const QString aviso = RecuperacionInterrumpida::Aviso(RecuperacionInterrumpida::Resolver(Actual()));
    EXPECT_EQ(aviso.toStdString(), "Una recuperación de datos quedó interrumpida.\r\n"
                                   "Los archivos de datos quedan como están.\r\n"
                                   "Se quitaron los archivos que dejó: Ruduvuz.mdb.recuperando-journal");
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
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
        // The second member cannot be put in place: the restore undoes itself.
        if (momento == "deshaciendo" && de.endsWith("Otra.mdb.recuperando")) return false;
        const bool ok = std::rename(QFile::encodeName(de).constData(), QFile::encodeName(hacia).constData()) == 0;
        if (momento == "apartada" && hacia.endsWith(".anterior")) std::raise(SIGKILL);
        if (momento == "deshaciendo" && de.endsWith(".anterior")) std::raise(SIGKILL);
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
// restore before it opens the data file and says so; started again, it has
// nothing left to tell and the data file opens as the program's. Leftovers no
// moment leaves (an older database planted as the former copy beside junk
// under the temporary name and the whole data file) are named and left as
// they are, at every start.
TEST_F(RecuperacionCortada, ARestoreKilledAtEachMomentIsFinishedOrUndoneAtTheNextStart)
{
    if (!ProgramaConstruido::Disponible())
        GTEST_SKIP() << "the program is not built: " << ProgramaConstruido::Ruta().toStdString();
    const QByteArray vieja = Marcada("vieja");
    const QByteArray nueva = Marcada("nueva");
    ASSERT_GT(nueva.size(), 4 * 64 * 1024); // extracted in several pieces
    const QString deshecha = QStringLiteral("Una recuperación de datos quedó interrumpida y se deshizo.\\n");
    const QString repuesta = deshecha + QStringLiteral("Se repusieron los archivos anteriores: Ruduvuz.mdb");
    struct Caso {
        const char* momento;
        bool quedaNueva;
        QString aviso; // the first start's box
    };
    const std::vector<Caso> casos = {
        {"extrayendo", false, deshecha + QStringLiteral("Los archivos de datos quedan como estaban.")},
        {"revisada", false, deshecha + QStringLiteral("Los archivos de datos quedan como estaban.")},
        {"apartada", false, repuesta},
        {"colocada1", false, repuesta},
        {"colocada2", true,
         QStringLiteral("Una recuperación de datos quedó interrumpida al final y se completó.\\n"
                        "Quedan los archivos recuperados: Otra.mdb, Ruduvuz.mdb")},
        {"deshaciendo", false, repuesta},
    };
    Unidad('A', CarpetaA());
    CrearZip(ZipA(), {{"Ruduvuz.mdb", nueva}, {"Otra.mdb", "otra nueva"}});
    const QStringList esperados = {"Otra.mdb", "Ruduvuz.mdb"};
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

        // The next start tells what it made of the leftovers before anything
        // else (the box waits for its answer)...
        {
            ProgramaConstruido ormela;
            ormela.Iniciar(Actual());
            ASSERT_TRUE(EsperarHasta([&] { return !ormela.Cajas().isEmpty() || !ormela.Corriendo(); }))
                << ormela.Salida().toStdString();
            EXPECT_EQ(ormela.Cajas(), QStringList{c.aviso});
            EXPECT_EQ(Listado(Actual()), esperados);
        }
        // ...and the one after it finds nothing to tell and opens the data
        // file: started once the password column start-up adds is there.
        ProgramaConstruido ormela;
        ormela.Iniciar(Actual());
        const bool listo = EsperarHasta([&] {
            return !ormela.Corriendo() || !ormela.Cajas().isEmpty() ||
                SqliteCrudo(EnActual("Ruduvuz.mdb")).Columnas("CMD").contains("CMD_PassWord");
        });
        ormela.Terminar();
        ASSERT_TRUE(listo) << Listado(Actual()).join(" ").toStdString() << "\n" << ormela.Salida().toStdString();
        EXPECT_TRUE(ormela.Cajas().isEmpty()) << ormela.Cajas().join(" | ").toStdString();
        EXPECT_EQ(Listado(Actual()), QStringList{"Archivos"} + esperados);
        EXPECT_EQ(MarcaDe(EnActual("Ruduvuz.mdb")), c.quedaNueva ? QString("nueva") : QString("vieja"));
        EXPECT_EQ(Leer(EnActual("Otra.mdb")), c.quedaNueva ? QByteArray("otra nueva") : QByteArray("otra vieja"));
    }

    SCOPED_TRACE("leftovers no moment leaves");
    Vaciar();
    const std::map<QString, QByteArray> plantados = {
        {"Ruduvuz.mdb", nueva}, {"Ruduvuz.mdb.anterior", vieja}, {"Ruduvuz.mdb.recuperando", "basura"}};
    for (const auto& [nombre, datos] : plantados) Escribir(EnActual(nombre), datos);
    for (int vez = 0; vez < 2; ++vez) {
        ProgramaConstruido ormela;
        ormela.Iniciar(Actual());
        ASSERT_TRUE(EsperarHasta([&] { return !ormela.Cajas().isEmpty() || !ormela.Corriendo(); }))
            << ormela.Salida().toStdString();
        EXPECT_EQ(ormela.Cajas(),
                  QStringList{QStringLiteral("Quedaron archivos de una recuperación de datos que no coinciden con "
                                             "ningún paso de ella; no se modificó ninguno:\\nRuduvuz.mdb.anterior"
                                             "\\nRuduvuz.mdb.recuperando\\nEl programa sigue con los archivos de "
                                             "datos tal como están.")});
        ormela.Terminar();
        for (const auto& [nombre, datos] : plantados)
            EXPECT_TRUE(Leer(EnActual(nombre)) == datos) << nombre.toStdString();
        EXPECT_EQ(Listado(Actual()).size(), 3);
    }
}

} // namespace
