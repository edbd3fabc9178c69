// Hostile and damaged input to the backup, the restore and the safety copy:
// names planted where temporary files go, members that lie about their size,
// names in other capitals, stale journals, FIFOs. None of them may change
// anything outside the folder, and each says what happened.
#include "helper_respaldo.h"

#include "maintenance/ArchivoRespaldo.h"
#include "maintenance/Frm_Backup.h"
#include "platform/Dialogos.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QtEndian>
#include <memory>
#include <sys/stat.h>

using namespace prueba;
using namespace Respaldo;

namespace {

// Lowers the uncompressed size that the first member declares, in its local
// header and in the central directory alike, so the archive stays consistent.
void DeclararMenos(const QString& zip, quint32 tamano)
{
    QByteArray b = Leer(zip);
    ASSERT_TRUE(b.startsWith("PK\x03\x04"));
    qToLittleEndian<quint32>(tamano, b.data() + 22);
    const qsizetype central = b.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    qToLittleEndian<quint32>(tamano, b.data() + central + 24);
    Escribir(zip, b);
}

class RespaldoHostil : public EscenarioRespaldo {
protected:
    QString ZipA() const { return QDir(CarpetaA()).filePath("Ruduvuz.zip"); }
    QString Afuera() const { return QDir(Base()).filePath("afuera.txt"); }
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        Escribir(Afuera(), "no se toca");
    }
    InformeRecuperacion Recuperar_(bool reemplazar = true)
    {
        AvisosRecuperacion a;
        a.confirmarReemplazo = [this, reemplazar](const QString& n) {
            preguntados << n;
            return reemplazar;
        };
        return Recuperar(ZipA(), Actual(), a);
    }
    QStringList preguntados;
};

TEST_F(RespaldoHostil, AnUpperCaseMemberReplacesTheFileUnderItsOwnName)
{
    Escribir(EnActual("Ruduvuz.mdb"), "vieja");
    CrearZip(ZipA(), {{"RUDUVUZ.MDB", BaseDelPrograma()}});
    const InformeRecuperacion r = Recuperar_();
    EXPECT_EQ(r.resultado, ResultadoRecuperacion::Ok);
    EXPECT_EQ(preguntados, QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(r.recuperados, QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == BaseDelPrograma());
}

TEST_F(RespaldoHostil, AMemberLargerThanItDeclaresOrThanTheRoomChangesNothing)
{
    Escribir(EnActual("Ruduvuz.mdb"), "vieja");
    // The lying member comes first, so the one after it is never reached.
    CrearZip(ZipA(), {{"Ruduvuz.mdb", Contenido(3, 64)}, {"Otra.mdb", "otra"}});
    DeclararMenos(ZipA(), 1000);
    InformeRecuperacion r = Recuperar_();
    EXPECT_EQ(r.resultado, ResultadoRecuperacion::Incompleta) << r.detalle.toStdString();
    EXPECT_TRUE(r.detalle.contains("declara")) << r.detalle.toStdString();
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("vieja"));

    // An honest archive that needs more room than the folder has.
    CrearZip(ZipA(), {{"Ruduvuz.mdb", Contenido(3, 64)}});
    FijarMedidorEspacio([](const QString&) { return qint64(10 * 1024); });
    r = Recuperar_();
    EXPECT_EQ(r.resultado, ResultadoRecuperacion::Incompleta);
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("vieja"));
}

TEST_F(RespaldoHostil, ALinkPlantedAtATemporaryNameIsNeverFollowed)
{
    // Restore: the extraction's temporary name.
    Escribir(EnActual("Ruduvuz.mdb"), "vieja");
    ASSERT_TRUE(QFile::link(Afuera(), EnActual("Ruduvuz.mdb.recuperando")));
    CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}});
    EXPECT_EQ(Recuperar_().resultado, ResultadoRecuperacion::Ok);
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == BaseDelPrograma());
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(Leer(Afuera()), QByteArray("no se toca"));

    // Backup: the archive's temporary name on the diskette.
    ASSERT_TRUE(QFile::link(Afuera(), ZipA() + ".tmp"));
    QFile::remove(ZipA());
    EXPECT_EQ(CrearRespaldo(Actual(), "*.mdb", ZipA()).resultado, ResultadoRespaldo::Ok);
    EXPECT_TRUE(ArchivoValido(ZipA()));
    EXPECT_EQ(Listado(CarpetaA()), QStringList{"Ruduvuz.zip"});
    EXPECT_EQ(Leer(Afuera()), QByteArray("no se toca"));

    // The safety copy into "Archivos".
    QDir(Actual()).mkpath("Archivos");
    ASSERT_TRUE(QFile::link(Afuera(), EnActual("Archivos/Ruduvuz.mdb.tmp")));
    Frm_Backup ventana;
    Dlg::Guion g;
    ventana.Cmd_DiscoRigido_Click();
    EXPECT_EQ(g.Mensajes(), QStringList{"Archivo copiado..."});
    EXPECT_TRUE(Leer(EnActual("Archivos/Ruduvuz.mdb")) == BaseDelPrograma());
    EXPECT_EQ(Listado(EnActual("Archivos")), QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(Leer(Afuera()), QByteArray("no se toca"));
}

TEST_F(RespaldoHostil, StaleJournalsGoAsideWithTheReplacedDatabase)
{
    Escribir(EnActual("Ruduvuz.mdb"), "vieja");
    Escribir(EnActual("Ruduvuz.mdb-journal"), "diario viejo");
    Escribir(EnActual("Ruduvuz.mdb-wal"), "wal viejo");
    Escribir(EnActual("Ruduvuz.mdb-shm"), "shm viejo");
    CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}, {"Otra.mdb", "otra"}});

    // A restore that fails half-way puts the journals back with the database.
    AvisosRecuperacion a;
    a.confirmarReemplazo = [](const QString&) { return true; };
    a.renombrar = [](const QString& de, const QString& hacia) {
        if (de.endsWith("Otra.mdb.recuperando")) return false;
        return QFile::rename(de, hacia);
    };
    EXPECT_EQ(Recuperar(ZipA(), Actual(), a).resultado, ResultadoRecuperacion::Incompleta);
    EXPECT_EQ(Listado(Actual()),
              (QStringList{"Ruduvuz.mdb", "Ruduvuz.mdb-journal", "Ruduvuz.mdb-shm", "Ruduvuz.mdb-wal"}));
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb-journal")), QByteArray("diario viejo"));

    // A restore that finishes leaves no journal beside the restored file.
    EXPECT_EQ(Recuperar_().resultado, ResultadoRecuperacion::Ok);
    EXPECT_EQ(Listado(Actual()), (QStringList{"Otra.mdb", "Ruduvuz.mdb"}));
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == BaseDelPrograma());
}

TEST_F(RespaldoHostil, TheBackupTakesRegularFilesOnlyAndNeverWaitsOnAFifo)
{
    Escribir(EnActual("Ruduvuz.mdb"), "base");
    ASSERT_EQ(::mkfifo(QFile::encodeName(EnActual("Tubo.mdb")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(EnActual("Tubo.mdb"), EnActual("Enlace.mdb")));
    ASSERT_TRUE(QFile::link(EnActual("Ruduvuz.mdb"), EnActual("Copia.mdb")));
    const InformeRespaldo inf = CrearRespaldo(Actual(), "*.mdb", ZipA());
    ASSERT_EQ(inf.resultado, ResultadoRespaldo::Ok) << inf.detalle.toStdString();
    EXPECT_EQ(inf.archivos, (QStringList{"Copia.mdb", "Ruduvuz.mdb"}));
    QList<Miembro> m;
    ASSERT_TRUE(ListarMiembros(ZipA(), m));
    ASSERT_EQ(m.size(), 2);
    EXPECT_EQ(m[1].nombre, QString("Ruduvuz.mdb"));
}

TEST_F(RespaldoHostil, DecliningEveryReplacementSaysNothingWasRestored)
{
    Escribir(EnActual("Ruduvuz.mdb"), "actual");
    CrearZip(ZipA(), {{"Ruduvuz.mdb", "del backup"}});
    EXPECT_EQ(Recuperar_(false).resultado, ResultadoRecuperacion::Rechazada);

    Unidad('A', CarpetaA());
    Frm_Backup ventana;
    Dlg::Guion g;
    g.Boton(Dlg::vbNo);
    ventana.RecupDeDiskette->click();
    ASSERT_EQ(g.Mensajes().size(), 2);
    EXPECT_EQ(g.Mensajes()[1], QString("No se reemplazó ningún archivo: no se recuperó nada..."));
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("actual"));
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
}

} // namespace
