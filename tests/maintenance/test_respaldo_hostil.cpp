// Hostile and damaged input to the backup, the restore and the safety copy:
// names planted where temporary files go, members that lie about their size,
// names in other capitals, stale journals, FIFOs. None of them may change
// anything outside the folder, and each says what happened.
#include "helper_respaldo.h"

#include "maintenance/ArchivoRespaldo.h"
#include "maintenance/Frm_Backup.h"
#include "platform/Dialogos.h"
#include "shell/Esquema.h"
#include "support/SqliteCrudo.h"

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
    // Read the whole archive into memory, patch it there, and write it back in one piece, so the
    // member's data bytes stay the same and only the two size fields change.
    QByteArray b = Leer(zip);
    // The archive must open with a local file header, so offset 22 lands in the first member's
    // header and not in some later part of the file.
    ASSERT_TRUE(b.startsWith("PK\x03\x04"));
    // In a ZIP local header the uncompressed size is the 32-bit little-endian field at offset 22,
    // after the signature, versions, flags, method, time, date, CRC and compressed size.
    qToLittleEndian<quint32>(tamano, b.data() + 22);
    // The first central directory entry describes the first member, because the entries follow the
    // same order as the members.
    const qsizetype central = b.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // In a central directory entry the uncompressed size sits at offset 24. Changing it here too
    // keeps the two records in agreement, so a reader that checks one against the other finds no
    // mismatch and has to find the lie by reading the data.
    qToLittleEndian<quint32>(tamano, b.data() + central + 24);
    Escribir(zip, b);
}

// Fixture that holds a restore source on the A: folder and a file outside the working folder.
// Every test checks that outside file to show that nothing it does reaches past the folder.
class RespaldoHostil : public EscenarioRespaldo {
protected:
    QString ZipA() const { return QDir(CarpetaA()).filePath("Ruduvuz.zip"); }
    // This file sits in the base folder, beside the working folder and not inside it. Links
    // planted at temporary names point here, so any write that follows a link would change its
    // contents.
    QString Afuera() const { return QDir(Base()).filePath("afuera.txt"); }
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        // The known text is compared byte for byte at the end of the tests that plant links.
        Escribir(Afuera(), "no se toca");
    }
    // Restores ZipA into the working folder. Every name the restore asks about is recorded, and
    // every question gets the same answer, reemplazar.
    InformeRecuperacion Recuperar_(bool reemplazar = true)
    {
        AvisosRecuperacion a;
        a.confirmarReemplazo = [this, reemplazar](const QString& n) {
            preguntados << n;
            return reemplazar;
        };
        return Recuperar(ZipA(), Actual(), a);
    }
    // Names asked about, in order. A fresh fixture is built for each test, so this list only
    // collects the questions of one test.
    QStringList preguntados;
};

// Data files made from the program's own by changing what one statement of
// its schema says, or by adding or dropping one, as any SQLite tool may: a
// restore never puts them in place and the program never opens them at start,
// each refused with its cause and the file left as it was, byte for byte.
// Files the program itself wrote, an older one among them, restore byte for
// byte and open at start, where start-up brings them up to date and they stay
// the program's. The starts run side by side, each program in a folder of its
// own, while the restores run.
TEST_F(RespaldoHostil, OnlyASchemaTheProgramWritesIsRestoredOrOpened)
{
    // Templates for the causes the refusal gives. The %1 is filled with the table name or with the
    // fact about keys, as each case below shows.
    const QString tabla = QStringLiteral("La definición de la tabla %1 no es la que escribe el programa");
    const QString clave = QStringLiteral("La tabla CMD %1, fuera de las que el programa lee (de 0 a 2147483647)");
    const QString proxima =
        QStringLiteral("La tabla CMD %1: la próxima quedaría fuera de las que el programa lee (de 0 a 2147483647)");
    struct Caso {
        const char* nombre;
        QByteArray archivo;
        // An empty causa marks a file that must be accepted.
        QString causa; // "" the program's own
    };
    const std::vector<Caso> casos = {
        {"a default",
         BaseReescrita("Form_AgentCredito", "\"AgCre_Impreso\" BIT DEFAULT 0", "\"AgCre_Impreso\" BIT DEFAULT 1"),
         tabla.arg("Form_AgentCredito")},
        {"a conflict clause",
         BaseReescrita("CMD", "\"CMD_Te\" TEXT(50) COLLATE NOCASE",
                       "\"CMD_Te\" TEXT(50) COLLATE NOCASE NOT NULL ON CONFLICT IGNORE DEFAULT NULL"),
         tabla.arg("CMD")},
        {"a check behind a comment holding a quote",
         BaseReescrita("CMD", "\"CMD_Contribuyente\" TEXT(255) COLLATE NOCASE",
                       "\"CMD_Contribuyente\" TEXT(255) COLLATE NOCASE /* it's */ CHECK(length(CMD_Contribuyente)<5)"),
         tabla.arg("CMD")},
        {"autoincrement only in a comment",
         BaseReescrita("CMD", "INTEGER PRIMARY KEY AUTOINCREMENT", "INTEGER PRIMARY KEY /* AUTOINCREMENT */"),
         tabla.arg("CMD")},
        {"a collation",
         BaseReescrita("CMD", "\"CMD_Contribuyente\" TEXT(255) COLLATE NOCASE",
                       "\"CMD_Contribuyente\" TEXT(255) COLLATE BINARY"),
         tabla.arg("CMD")},
        {"a space inside a quoted text", BaseReescrita("Form_Cp01", "'localtime'", "'localtime '"),
         tabla.arg("Form_Cp01")},
        {"a space inside a quoted name", BaseReescrita("Paises", "\"Pais\"", "\"Pais \""), tabla.arg("Paises")},
        {"a column of the user's", BaseModificada("ALTER TABLE CMD ADD COLUMN Apodo TEXT"), tabla.arg("CMD")},
        {"a table of the user's", BaseModificada("CREATE TABLE Notas (n TEXT)"),
         "El archivo tiene una tabla que el programa no crea: Notas"},
        {"an extra index", BaseModificada("CREATE INDEX IX_Referencia ON CMD (CMD_NumRef)"),
         "El archivo tiene un índice que el programa no crea: IX_Referencia"},
        {"an extra trigger", BaseModificada("CREATE TRIGGER Alta AFTER INSERT ON CMD BEGIN DELETE FROM Form_Sid3; END"),
         "El archivo tiene un disparador que el programa no crea: Alta"},
        {"an extra view", BaseModificada("CREATE VIEW Todos AS SELECT * FROM CMD"),
         "El archivo tiene una vista que el programa no crea: Todos"},
        {"a trigger of the program's missing", BaseModificada("DROP TRIGGER Borrar_CMD"),
         "Al archivo le falta el disparador Borrar_CMD del programa"},
        {"a sequence at its maximum",
         BaseModificada("INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', 9223372036854775807)"),
         proxima.arg("numera sus claves hasta 9223372036854775807")},
        {"a sequence at the program's largest key",
         BaseModificada("INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', 2147483647)"),
         proxima.arg("numera sus claves hasta 2147483647")},
        {"a key past the program's",
         BaseModificada("INSERT INTO CMD (CMD_ID) VALUES (2147483648); UPDATE sqlite_sequence SET seq = 1"),
         clave.arg("tiene la clave 2147483648")},
        {"a key at the program's largest",
         BaseModificada("INSERT INTO CMD (CMD_ID) VALUES (2147483647); UPDATE sqlite_sequence SET seq = 1"),
         proxima.arg("tiene la clave 2147483647")},
        {"a sequence a row short of the program's largest key",
         BaseModificada("INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', 2147483646)"), ""},
        {"the program's own after a start",
         BaseModificada("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20) ; "
                        "INSERT INTO CMD (CMD_Contribuyente, CMD_PassWord) VALUES ('PEREZ JUAN', 'x')"),
         ""},
        {"an older one", BaseAnterior(), ""},
        {"white space between the tokens", BaseReescrita("CMD", "\n  ", " \t\r\n "), ""},
    };
    // The builders assert when a rewrite does not apply, and a case built on a broken file would
    // test nothing.
    if (HasFailure()) return;
    // The current data file differs from every case file, so a refused restore can be proven to
    // have left it in place.
    const QByteArray actual = BaseModificada("INSERT INTO CMD (CMD_Contribuyente) VALUES ('ACTUAL')");
    // The program starts run only when the binary exists. The restore half runs either way, and
    // the skip comes only after it.
    const bool conPrograma = ProgramaConstruido::Disponible();
    std::vector<std::unique_ptr<ProgramaConstruido>> programas;
    auto carpetaDe = [&](size_t i) { return QDir(Base()).filePath(QStringLiteral("inicio%1").arg(i)); };
    // Every program starts before any restore runs, each in a folder named inicioN after its case
    // index. This lets the starts overlap the restores.
    for (size_t i = 0; i < casos.size() && conPrograma; ++i) {
        QDir().mkpath(carpetaDe(i));
        Escribir(QDir(carpetaDe(i)).filePath("Ruduvuz.mdb"), casos[i].archivo);
        programas.push_back(std::make_unique<ProgramaConstruido>());
        programas.back()->Iniciar(carpetaDe(i));
    }

    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The current file is reset before each case, so a case is never compared against what an
        // earlier case put there.
        Escribir(EnActual("Ruduvuz.mdb"), actual);
        CrearZip(ZipA(), {{"Ruduvuz.mdb", c.archivo}});
        const InformeRecuperacion r = Recuperar_();
        if (c.causa.isEmpty()) {
            EXPECT_EQ(r.resultado, ResultadoRecuperacion::Ok) << r.detalle.toStdString();
            EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == c.archivo);
        } else {
            EXPECT_EQ(r.resultado, ResultadoRecuperacion::Incompleta);
            EXPECT_EQ(r.detalle.toStdString(),
                      ("Ruduvuz.mdb del backup no es una base de datos del programa: " + c.causa).toStdString());
            // On refusal the current file must still match `actual` byte for byte.
            EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == actual);
        }
        // No temporary or set-aside file may remain, whatever the outcome.
        EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
    }

    if (!conPrograma) GTEST_SKIP() << "the program is not built: " << ProgramaConstruido::Ruta().toStdString();
    for (size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(c.nombre);
        ProgramaConstruido& programa = *programas[i];
        const QString datos = QDir(carpetaDe(i)).filePath("Ruduvuz.mdb");
        // Refused with a box; taken, once start-up has added what it adds
        // (the password column, then the access paths).
        const bool listo = EsperarHasta([&] {
            if (!programa.Corriendo() || !programa.Cajas().isEmpty()) return true;
            if (!c.causa.isEmpty()) return false;
            SqliteCrudo db(datos);
            return db.Columnas("CMD").contains("CMD_PassWord") &&
                db.Contar("sqlite_master", "name = 'IX_Form_ARP_DDJJ'") == 1;
        });
        // The program is stopped before the assertion, so a failed wait leaves no process running
        // behind the test.
        programa.Terminar();
        ASSERT_TRUE(listo) << programa.Salida().toStdString();
        if (c.causa.isEmpty()) {
            EXPECT_TRUE(programa.Cajas().isEmpty()) << programa.Cajas().join(" | ").toStdString();
            SqliteCrudo db(datos);
            // An empty report from RevisarEstructura means the upgraded file matches the structure
            // the program expects.
            EXPECT_EQ(Esquema::RevisarEstructura(db.Manejador()).toStdString(), "");
        } else {
            // The refusal shows up as a login-failure box followed by the cause. The literal
            // backslash-n is part of the expected text.
            EXPECT_EQ(programa.Cajas().join(" | ").toStdString(),
                      ("Nombre de Usuario y/o Password no válido...\\n" + c.causa).toStdString());
            EXPECT_TRUE(Leer(datos) == c.archivo);
            // Start-up may create the Archivos folder, but it leaves the refused data file and
            // everything else as found.
            EXPECT_EQ(Listado(carpetaDe(i)), (QStringList{"Archivos", "Ruduvuz.mdb"}));
        }
    }
}

TEST_F(RespaldoHostil, AnUpperCaseMemberReplacesTheFileUnderItsOwnName)
{
    Escribir(EnActual("Ruduvuz.mdb"), "vieja");
    // The member's name differs only in capitals. It must be asked about and placed under the name
    // already in the folder, so no second file appears beside the first.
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
    // The lying member is read whole before anything is asked: the archive is
    // damaged, and the one after it is never reached.
    CrearZip(ZipA(), {{"Ruduvuz.mdb", Contenido(3, 64)}, {"Otra.mdb", "otra"}});
    // The lie is caught while the member is read and checked, before any replacement is confirmed.
    // So Danado is expected with no question asked, and Otra.mdb is never extracted.
    DeclararMenos(ZipA(), 1000);
    InformeRecuperacion r = Recuperar_();
    EXPECT_EQ(r.resultado, ResultadoRecuperacion::Danado) << r.detalle.toStdString();
    EXPECT_TRUE(r.detalle.contains("declara")) << r.detalle.toStdString();
    EXPECT_TRUE(preguntados.isEmpty());
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("vieja"));

    // An honest archive that needs more room than the folder has.
    CrearZip(ZipA(), {{"Ruduvuz.mdb", Contenido(3, 64)}});
    // The free-space probe reports 10 KiB for any path. The restore must refuse before extracting,
    // and the old file must be left as it was.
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
    // A symbolic link waits at the name the extraction uses for its temporary file. Writing
    // through it would change Afuera.
    ASSERT_TRUE(QFile::link(Afuera(), EnActual("Ruduvuz.mdb.recuperando")));
    CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}});
    EXPECT_EQ(Recuperar_().resultado, ResultadoRecuperacion::Ok);
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == BaseDelPrograma());
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(Leer(Afuera()), QByteArray("no se toca"));

    // Backup: the archive's temporary name on the diskette.
    ASSERT_TRUE(QFile::link(Afuera(), ZipA() + ".tmp"));
    // The archive is removed first, so the backup has to create it anew through the temporary
    // name.
    QFile::remove(ZipA());
    EXPECT_EQ(CrearRespaldo(Actual(), "*.mdb", ZipA()).resultado, ResultadoRespaldo::Ok);
    EXPECT_TRUE(ArchivoValido(ZipA()));
    // Only the archive remains, so the planted link is gone once the backup finishes.
    EXPECT_EQ(Listado(CarpetaA()), QStringList{"Ruduvuz.zip"});
    EXPECT_EQ(Leer(Afuera()), QByteArray("no se toca"));

    // The safety copy into "Archivos".
    QDir(Actual()).mkpath("Archivos");
    // The safety copy also writes through a temporary name inside Archivos. A link waits there as
    // well.
    ASSERT_TRUE(QFile::link(Afuera(), EnActual("Archivos/Ruduvuz.mdb.tmp")));
    Frm_Backup ventana;
    // The script records each message box, in the order shown, for the check that follows.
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
    // Stale journal, WAL and shared-memory files sit beside the database the restore will replace.
    Escribir(EnActual("Ruduvuz.mdb-journal"), "diario viejo");
    Escribir(EnActual("Ruduvuz.mdb-wal"), "wal viejo");
    Escribir(EnActual("Ruduvuz.mdb-shm"), "shm viejo");
    CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}, {"Otra.mdb", "otra"}});

    // A restore that fails half-way puts the journals back with the database.
    AvisosRecuperacion a;
    a.confirmarReemplazo = [](const QString&) { return true; };
    // Renaming the second member's temporary file fails. By then Ruduvuz.mdb has been placed, so
    // the restore has to undo it, and the journals must come back with the old database.
    a.renombrar = [](const QString& de, const QString& hacia) {
        if (de.endsWith("Otra.mdb.recuperando")) return false;
        return QFile::rename(de, hacia);
    };
    EXPECT_EQ(Recuperar(ZipA(), Actual(), a).resultado, ResultadoRecuperacion::Incompleta);
    EXPECT_EQ(Listado(Actual()),
              (QStringList{"Ruduvuz.mdb", "Ruduvuz.mdb-journal", "Ruduvuz.mdb-shm", "Ruduvuz.mdb-wal"}));
    // The journal returns with its own contents, not just its name.
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb-journal")), QByteArray("diario viejo"));

    // A restore that finishes leaves no journal beside the restored file.
    EXPECT_EQ(Recuperar_().resultado, ResultadoRecuperacion::Ok);
    // The journals are not carried beside the restored database. A stale journal next to a new
    // file could be replayed into it.
    EXPECT_EQ(Listado(Actual()), (QStringList{"Otra.mdb", "Ruduvuz.mdb"}));
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == BaseDelPrograma());
}

TEST_F(RespaldoHostil, TheBackupTakesRegularFilesOnlyAndNeverWaitsOnAFifo)
{
    Escribir(EnActual("Ruduvuz.mdb"), "base");
    // A FIFO matches the *.mdb pattern. Opening it to read would block until a writer appeared.
    ASSERT_EQ(::mkfifo(QFile::encodeName(EnActual("Tubo.mdb")).constData(), 0600), 0);
    // A link to the FIFO has to be skipped as well, because its target is not a regular file.
    ASSERT_TRUE(QFile::link(EnActual("Tubo.mdb"), EnActual("Enlace.mdb")));
    // A link to a regular file is taken, as the expected list below shows.
    ASSERT_TRUE(QFile::link(EnActual("Ruduvuz.mdb"), EnActual("Copia.mdb")));
    const InformeRespaldo inf = CrearRespaldo(Actual(), "*.mdb", ZipA());
    ASSERT_EQ(inf.resultado, ResultadoRespaldo::Ok) << inf.detalle.toStdString();
    // The list comes back sorted, with both the FIFO and the link to it left out.
    EXPECT_EQ(inf.archivos, (QStringList{"Copia.mdb", "Ruduvuz.mdb"}));
    QList<Miembro> m;
    ASSERT_TRUE(ListarMiembros(ZipA(), m));
    ASSERT_EQ(m.size(), 2);
    // The second member is the database itself, so the members follow the same order as the sorted
    // list.
    EXPECT_EQ(m[1].nombre, QString("Ruduvuz.mdb"));
}

TEST_F(RespaldoHostil, DecliningEveryReplacementSaysNothingWasRestored)
{
    Escribir(EnActual("Ruduvuz.mdb"), "actual");
    CrearZip(ZipA(), {{"Ruduvuz.mdb", "del backup"}});
    // The only member is declined, so the result is Rechazada rather than Ok or Incompleta.
    EXPECT_EQ(Recuperar_(false).resultado, ResultadoRecuperacion::Rechazada);

    // Drive A: is mapped to the test folder, so the window's restore button reads the archive made
    // above.
    Unidad('A', CarpetaA());
    Frm_Backup ventana;
    Dlg::Guion g;
    // Every question is answered No.
    g.Boton(Dlg::vbNo);
    ventana.RecupDeDiskette->click();
    // Two boxes are expected: the overwrite question, then the notice that nothing was restored.
    ASSERT_EQ(g.Mensajes().size(), 2);
    EXPECT_EQ(g.Mensajes()[1], QString("No se reemplazó ningún archivo: no se recuperó nada..."));
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("actual"));
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
}

} // namespace
