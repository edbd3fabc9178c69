// The maintenance window: the texts it shows, its caption, and that closing it
// ends the program. Boxes are answered and recorded by Dlg::Guion.
#include "helper_respaldo.h"

#include "maintenance/ArchivoRespaldo.h"
#include "maintenance/Frm_Backup.h"
#include "maintenance/Mantenimiento.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "shell/Esquema.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/DiscoLleno.h"
#include "support/FallasArchivo.h"
#include "support/SqliteCrudo.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QtEndian>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <sqlcipher/sqlite3.h>
#include <functional>
#include <memory>
#include <vector>

using namespace prueba;

namespace {

// A program database, keyed as the program keys its own, holding `filas`
// taxpayers.
void CrearBaseChica(const QString& ruta, int filas)
{
    // One INSERT per row, with taxpayers numbered 1..filas as text. For example, filas 5 gives
    // five rows, which FilasDe later counts to tell the restored file from the current one.
    QByteArray sql;
    for (int i = 1; i <= filas; ++i)
        sql += "INSERT INTO CMD (CMD_Contribuyente) VALUES ('" + QByteArray::number(i) + "');";
    Escribir(ruta, BaseModificada(sql));
}

// Opens the file directly and counts CMD rows. A restore that went through shows the backup's
// count (5 or 7 in the tests), and a refused one keeps the current file's count.
qlonglong FilasDe(const QString& ruta) { return SqliteCrudo(ruta).Valor("SELECT count(*) FROM CMD").toLongLong(); }

class VentanaBackup : public EscenarioRespaldo {
protected:
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        QDir(Base()).mkpath("raiz");
        // The program's end and the current drive's root are replaced before the window is made.
        // Closing then only counts in finales instead of ending the test process, and the drive
        // root is the scene's "raiz" folder.
        Frm_Backup::FijarFinPrograma([this] { ++finales; });
        Frm_Backup::FijarRaizUnidadActual([this] { return QDir(Base()).filePath("raiz"); });
        ventana = std::make_unique<Frm_Backup>();
    }
    void TearDown() override
    {
        // The window goes first, then the hooks are cleared, so nothing it does while closing
        // reaches lambdas that capture this fixture.
        ventana.reset();
        Frm_Backup::FijarFinPrograma({});
        Frm_Backup::FijarRaizUnidadActual({});
        EscenarioRespaldo::TearDown();
    }
    // The archive name a restore looks for on drive A.
    QString ZipA() const { return QDir(CarpetaA()).filePath("Ruduvuz.zip"); }

    std::unique_ptr<Frm_Backup> ventana;
    // Calls to the end-of-program hook; closing must make exactly one.
    int finales = 0;
};

// The connection state cannot be asked: both ways stay open from the start,
// whether or not the window is ever activated (it opens as the main window closes).
TEST_F(VentanaBackup, StartsWithItsCaptionSettingsAndBothConnectionButtonsOn)
{
    EXPECT_EQ(ventana->windowTitle(), QString("Respaldo y Recuperación de datos"));
    EXPECT_EQ(ventana->OrigenInclude->text(), QString("\\*.mdb"));
    EXPECT_EQ(ventana->ArchZip->text(), QString("\\Ruduvuz.zip"));
    EXPECT_EQ(ventana->RecupDeDiskette->toolTip(),
              QString("Recuperar datos de disquette destruyendo la información residente en la PC"));
    EXPECT_TRUE(ventana->Cmd_ActualizarWeb->isEnabled());
    EXPECT_TRUE(ventana->Cmd_Discar->isEnabled());
    // The help context is kept as a dynamic property of the window.
    EXPECT_EQ(ventana->property("HelpContextID").toInt(), 40);
    // A long status wraps: the window keeps its width.
    ventana->show();
    QApplication::processEvents();
    const int ancho = ventana->width();
    // Forty spaces, each replaced by "Error de red ", make a 520-character status. The width
    // staying the same means the label wraps instead of growing the window.
    ventana->Lab_Web->setText(QString(40, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("Error de red ")));
    QApplication::processEvents();
    EXPECT_EQ(ventana->width(), ancho);
}

TEST_F(VentanaBackup, BackupWithoutADiskette)
{
    Escribir(EnActual("Ruduvuz.mdb"), "datos");
    // Drive A is mapped to a folder that does not exist, so no diskette is found anywhere.
    Unidad('A', QDir(Base()).filePath("no-existe"));
    // Records every box shown while it is in scope, with its text and title.
    Dlg::Guion g;
    ventana->CopiarDiskette_Click();
    EXPECT_EQ(g.Mensajes(), QStringList{"No se encontro disquete en la/s disquetera/s..."});
    EXPECT_EQ(g.Ultima().titulo, Dlg::TituloPrograma());
    EXPECT_EQ(ventana->windowTitle(), QString("Respaldo y Recuperación de datos"));
}

TEST_F(VentanaBackup, BackupThenRestoreThroughTheWindow)
{
    const QByteArray base = BaseDelPrograma();
    Escribir(EnActual("Ruduvuz.mdb"), base);
    // Only drive B is mapped, so the backup finds it and writes the archive there.
    Unidad('B', CarpetaB());
    {
        Dlg::Guion g;
        ventana->CopiarDiskette->click();
        EXPECT_EQ(g.Mensajes(), QStringList{"Backup finalizado con éxito..."});
    }
    EXPECT_EQ(ventana->windowTitle(), QString("Backup"));
    EXPECT_TRUE(QFileInfo::exists(QDir(CarpetaB()).filePath("Ruduvuz.zip")));
    // After a backup the bar is back at zero with no text.
    EXPECT_EQ(ventana->Mayor->statusPercent(), 0);
    EXPECT_EQ(ventana->Mayor->statusText(), QString());

    Escribir(EnActual("Ruduvuz.mdb"), "cambiada");
    Dlg::Guion g;
    // Yes answers the overwrite question. The second recorded box is the end notice.
    g.Boton(Dlg::vbYes);
    ventana->RecupDeDiskette->click();
    ASSERT_EQ(g.Preguntas().size(), 2u);
    const Dlg::Pregunta p = g.Preguntas()[0];
    EXPECT_TRUE(p.texto.startsWith("Se está por sobreescribir el archivo ")) << p.texto.toStdString();
    EXPECT_TRUE(p.texto.contains("Ruduvuz.mdb \r\n"));
    EXPECT_TRUE(p.texto.endsWith("\r\nQuiere reemplazarlo..."));
    EXPECT_EQ(p.titulo, QString("El sistema necesita confimación del usuario"));
    EXPECT_EQ(g.Preguntas()[1].texto, QString("Descompresión finalizada..."));
    // The file that said "cambiada" now holds the backed-up database byte for byte.
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == base);
    EXPECT_EQ(ventana->Menor->statusPercent(), 0);
}

// A data file that another connection holds, writing or reading, in this
// program or in another one, is not replaced under it: the restore says why
// before it asks anything (about any file), changes nothing, and the other user's transaction
// ends as it would have, its write kept. The program's own idle connection
// does not stop a restore, nor does a file that nobody holds.
TEST_F(VentanaBackup, ARestoreOverADataFileInUseIsRefusedWithItsCause)
{
    const QString base = EnActual("Ruduvuz.mdb");
    CrearBaseChica(QDir(Base()).filePath("respaldada.mdb"), 5);
    Unidad('A', CarpetaA());
    // Another data file comes first in the archive: it is asked about only once the restore can go on.
    CrearZip(ZipA(), {{"Otra.mdb", "otra restaurada"}, {"Ruduvuz.mdb", Leer(QDir(Base()).filePath("respaldada.mdb"))}});
    // The one box expected: the header, then the data file's name and the cause the program gives
    // for SQLITE_BUSY.
    const QString rechazo =
        QStringLiteral("Descompresión incompleta...\r\nRuduvuz.mdb: ") + MotivoBase(SQLITE_BUSY, {});

    std::unique_ptr<SqliteCrudo> otra;
    QProcess programa; // the command-line client of the database, holding a write of its own
    auto abrirOtra = [&](const char* sql) {
        otra = std::make_unique<SqliteCrudo>(base);
        ASSERT_TRUE(otra->Ejecutar(sql)) << otra->Error().toStdString();
    };
    // Runs the closing SQL and then drops the connection, so the next case starts with nobody
    // holding the file.
    auto terminarOtra = [&](const char* sql) {
        EXPECT_TRUE(otra->Ejecutar(sql)) << otra->Error().toStdString();
        otra.reset();
    };
    // Writes SQL to the client's stdin and gathers stdout until the marker shows up or 10 seconds
    // pass with no output. The marker comes from a trailing SELECT, so seeing it proves the
    // statements before it ran.
    auto enviar = [&](const QString& sql, const QByteArray& esperar) {
        programa.write(sql.toUtf8());
        QByteArray salida;
        while (!salida.contains(esperar) && programa.waitForReadyRead(10000))
            salida += programa.readAllStandardOutput();
        ASSERT_TRUE(salida.contains(esperar)) << salida.toStdString() << programa.readAllStandardError().toStdString();
    };
    struct Caso {
        const char* nombre;
        std::function<void()> tomar, terminar;
        qlonglong filas; // in the file once the other user is done
    };
    // Expected rows: each write case commits its INSERT (2). The read case adds nothing (1). The
    // WAL case inserts only after the refused restore (2).
    const std::vector<Caso> casos = {
        {"escritura de otra conexión", [&] { abrirOtra("BEGIN; INSERT INTO CMD (CMD_Contribuyente) VALUES ('2')"); },
         [&] { terminarOtra("COMMIT"); }, 2},
        {"lectura de otra conexión", [&] { abrirOtra("BEGIN; SELECT count(*) FROM CMD"); },
         [&] { terminarOtra("COMMIT"); }, 1},
        {"base en modo WAL abierta por otra conexión",
         [&] { abrirOtra("PRAGMA journal_mode = WAL; SELECT count(*) FROM CMD"); },
         [&] { terminarOtra("INSERT INTO CMD (CMD_Contribuyente) VALUES ('2')"); }, 2},
        {"escritura de otro programa",
         [&] {
             programa.start(QStringLiteral("sqlcipher"), {base});
             ASSERT_TRUE(programa.waitForStarted()) << "sqlcipher: " << programa.errorString().toStdString();
             enviar(QStringLiteral("PRAGMA key = %1;\nBEGIN IMMEDIATE;\n"
                                   "INSERT INTO CMD (CMD_Contribuyente) VALUES ('2');\nSELECT 'tomada';\n")
                        .arg(SqlTexto(ClaveBase())),
                    "tomada");
         },
         [&] {
             enviar(QStringLiteral("COMMIT;\nSELECT 'hecho';\n"), "hecho");
             // Closing stdin lets the client end, so its exit code can be checked.
             programa.closeWriteChannel();
             EXPECT_TRUE(programa.waitForFinished());
             EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
         },
         2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every case starts from an empty data folder.
        for (const QString& n : QDir(Actual()).entryList(QDir::Files)) QDir(Actual()).remove(n);
        CrearBaseChica(base, 1);
        // Otra.mdb comes first in the archive. Its "otra anterior" must survive the refusal, which
        // shows the refusal comes before any file is asked about.
        Escribir(EnActual("Otra.mdb"), "otra anterior");
        c.tomar();
        // A fatal failure inside tomar only left the lambda. This stops the test instead of
        // restoring against a half-built scene.
        if (::testing::Test::HasFatalFailure()) return;
        const QByteArray antes = Leer(base);
        // The folder's listing before the restore, to show that no leftover file appears.
        const QStringList archivos = Listado(Actual());
        {
            Dlg::Guion g;
            g.Boton(Dlg::vbYes);
            ventana->RecupDeDiskette_Click();
            // Joined, the boxes equal the single refusal: no overwrite question came before it.
            EXPECT_EQ(g.Mensajes().join(" | ").toStdString(), rechazo.toStdString());
        }
        EXPECT_TRUE(Leer(base) == antes);
        EXPECT_EQ(Leer(EnActual("Otra.mdb")), QByteArray("otra anterior"));
        EXPECT_EQ(Listado(Actual()), archivos);
        // The other user finishes only after the refused restore, and the row count shows its
        // transaction went as it would have.
        c.terminar();
        EXPECT_EQ(FilasDe(base), c.filas);
    }

    // The program's own connection, idle, is closed rather than waited for.
    for (const QString& n : QDir(Actual()).entryList(QDir::Files)) QDir(Actual()).remove(n);
    CrearBaseChica(base, 1);
    AccesoDatos& datos = MiModulo::Datos();
    // The program's own connection is opened on the data file and left idle.
    datos.Conexion = AccesoDatos::ConexionPara(base);
    datos.Abrir(QString(), 20);
    ASSERT_TRUE(datos.EstaAbierta()) << datos.UltimoError().toStdString();
    Dlg::Guion g;
    g.Boton(Dlg::vbYes);
    ventana->RecupDeDiskette_Click();
    // Two boxes, the last being the end notice. The idle connection was closed instead of
    // blocking, and the backup's 5 rows are in place.
    ASSERT_EQ(g.Mensajes().size(), 2) << g.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(g.Mensajes()[1], QString("Descompresión finalizada..."));
    EXPECT_FALSE(datos.EstaAbierta());
    EXPECT_EQ(FilasDe(base), 5);
    EXPECT_EQ(Leer(EnActual("Otra.mdb")), QByteArray("otra restaurada"));
    // Both members were restored, and nothing else is in the folder.
    EXPECT_EQ(Listado(Actual()), (QStringList{"Otra.mdb", "Ruduvuz.mdb"}));
}

// Sets the uncompressed size the first member declares, in its local header
// and in the central directory alike, so the archive stays consistent.
void Declarar(const QString& zip, quint32 tamano)
{
    // The offsets follow the zip format: the uncompressed size sits at byte 22 of the local header
    // and byte 24 of the central entry. Only the first central entry found is changed.
    QByteArray b = Leer(zip);
    ASSERT_TRUE(b.startsWith("PK\x03\x04"));
    qToLittleEndian<quint32>(tamano, b.data() + 22);
    const qsizetype central = b.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    qToLittleEndian<quint32>(tamano, b.data() + central + 24);
    Escribir(zip, b);
}

// SHA-256 of a file's bytes, for byte-for-byte comparisons.
QByteArray Huella(const QString& ruta) { return QCryptographicHash::hash(Leer(ruta), QCryptographicHash::Sha256); }

// Whatever an archive calls "Ruduvuz.mdb" is put in place only once it opens
// with the program's key, its schema is one the program writes, and it reads
// whole (a file the program made before the columns and indices start-up adds
// restores); an archive past the caps is not extracted at all. Each refusal is told with
// "Descompresión incompleta..." and its cause, and leaves the data folder as
// it was, the data file byte for byte; another database file of the same
// archive does not come in either. A good archive still restores.
TEST_F(VentanaBackup, ARestorePutsInPlaceOnlyTheProgramsDatabase)
{
    const QString datos = EnActual("Ruduvuz.mdb");
    Unidad('A', CarpetaA());
    const QByteArray buena = BaseDelPrograma();
    // 256 KiB of pseudo-random bytes from a fixed seed (51), so every run sees the same file.
    QByteArray azar(256 * 1024, Qt::Uninitialized);
    QRandomGenerator semilla(51);
    for (char& c : azar) c = char(semilla.bounded(256));
    QByteArray texto;
    while (texto.size() < 64 * 1024) texto += "Ruduvuz: esto es un archivo de texto, no una base de datos.\r\n";
    const QString sinTablas = QDir(Base()).filePath("sin_tablas.mdb");
    sqlite3* db_ = nullptr;
    {
        // A database made with the program's key that holds only the table Prueba. It opens, yet
        // lacks every program table, so the cause names CMD among the missing.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(sinTablas).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        const QByteArray clave = ClaveBase().toUtf8();
        sqlite3_key(db, clave.constData(), int(clave.size()));
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE Prueba (n INTEGER)", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    const QString noEsBase = QStringLiteral("Ruduvuz.mdb del backup no es una base de datos del programa: ");
    const QString claveMala = QStringLiteral("Usuario o contraseña no válidos, o el archivo no es una base de datos");
    const QString sinLasTablas = QStringLiteral("El archivo no tiene las tablas del programa (faltan ");
    // Another schema under the program's table names, made with its key.
    const QString otroEsquema = QDir(Base()).filePath("otro_esquema.mdb");
    {
        QByteArray sql;
        // Every program table name is created with one column x: the names match, the definitions
        // do not.
        for (const QString& t : Esquema::Tablas()) sql += "CREATE TABLE \"" + t.toUtf8() + "\" (x);";
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(otroEsquema).constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr),
                  SQLITE_OK);
        const QByteArray clave = ClaveBase().toUtf8();
        sqlite3_key(db_, clave.constData(), int(clave.size()));
        ASSERT_EQ(sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db_);
        db_ = nullptr;
    }
    // A file as the program's first files stand, before the password column.
    const QByteArray anterior = BaseAnterior();
    // The program's own file after a start and some work: the password column,
    // a taxpayer.
    const QByteArray propia =
        BaseModificada("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20) ; "
                       "INSERT INTO CMD (CMD_Contribuyente, CMD_PassWord) VALUES ('PEREZ JUAN', 'x')");
    struct Caso {
        const char* nombre;
        std::function<void()> archivo;
        QString causa; // the line under the first ("" a good archive)
        bool exacta = true; // otherwise the cause begins so
        QByteArray restaurada = {}; // a good archive's data file ("" the program's fresh one)
        QStringList quedan = {"Ruduvuz.mdb"}; // a good archive: the folder afterwards
        // A damaged member is found before anything is asked.
        QString encabezado = QStringLiteral("Descompresión incompleta...");
    };
    // Each case builds the archive, and its fields give the expected last box. Empty causa means
    // the restore must go through.
    const std::vector<Caso> casos = {
        {"otro esquema con los nombres del programa",
         [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", Leer(otroEsquema)}}); },
         noEsBase + "La definición de la tabla CMD no es la que escribe el programa"},
        {"una tabla con otras columnas",
         [&] {
             CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseModificada("DROP TABLE CMD; CREATE TABLE CMD (CMD_ID INTEGER "
                                                              "PRIMARY KEY AUTOINCREMENT, Nombre TEXT(255))")}});
         },
         noEsBase + "La definición de la tabla CMD no es la que escribe el programa"},
        {"disparador plantado",
         [&] {
             CrearZip(ZipA(), {{"Ruduvuz.mdb",
                                BaseModificada("CREATE TRIGGER Alta AFTER INSERT ON CMD BEGIN DELETE FROM Form_Sid3; "
                                               "UPDATE Form_Cp01 SET CP01_CUIT = '20-00000000-1'; END")}});
         },
         noEsBase + "El archivo tiene un disparador que el programa no crea: Alta"},
        {"disparador del programa reescrito",
         [&] {
             CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseModificada("DROP TRIGGER Borrar_CP02; CREATE TRIGGER Borrar_CP02 "
                                                              "AFTER DELETE ON CP02 BEGIN DELETE FROM CMD; END")}});
         },
         noEsBase + "La definición del disparador Borrar_CP02 no es la que escribe el programa"},
        {"vista",
         [&] {
             CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseModificada("CREATE VIEW Resumen AS SELECT CMD_ID FROM CMD")}});
         },
         noEsBase + "El archivo tiene una vista que el programa no crea: Resumen"},
        {"copia anterior del programa", [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", anterior}}); }, QString(), true,
         anterior},
        {"copia propia del programa", [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", propia}}); }, QString(), true,
         propia},
        {"ceros", [&] { CrearZip(ZipA(), {{"Otra.mdb", "otra"}, {"Ruduvuz.mdb", QByteArray(8 << 20, '\0')}}); },
         noEsBase + claveMala},
        {"bytes al azar", [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", azar}}); }, noEsBase + claveMala},
        {"texto", [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", texto}}); }, noEsBase + claveMala},
        {"vacío", [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", QByteArray()}}); }, noEsBase + sinLasTablas, false},
        {"base de otra clave", [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma("otra clave")}}); },
         noEsBase + claveMala},
        {"base sin las tablas del programa", [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", Leer(sinTablas)}}); },
         noEsBase + sinLasTablas + "CMD, ", false},
        {"base cortada por la mitad",
         [&] { CrearZip(ZipA(), {{"Otra.mdb", "otra"}, {"Ruduvuz.mdb", buena.left(buena.size() / 2)}}); },
         noEsBase, false},
        {"base cortada al final",
         [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", buena.left(buena.size() - 4096)}}); }, noEsBase, false},
        // Opens and lists its tables; only its pages tell.
        {"base con una página dañada",
         [&] {
             QByteArray b = buena;
             // Flips bits of the byte three quarters into the file. The header and schema pages
             // stay whole, so the file opens and lists its tables, and only a full read finds the
             // damage.
             b[b.size() * 3 / 4] = char(b[b.size() * 3 / 4] ^ 0x5A);
             CrearZip(ZipA(), {{"Ruduvuz.mdb", b}});
         },
         noEsBase + QStringLiteral("El archivo de datos está dañado")},
        {"miembro truncado",
         [&] {
             CrearZip(ZipA(), {{"Ruduvuz.mdb", buena}});
             // Declares 4096 more bytes than are stored, so extraction comes up short. This is
             // reported as "Archivo dañado..." before anything is asked.
             Declarar(ZipA(), quint32(buena.size() + 4096));
         },
         QStringLiteral("Ruduvuz.mdb descomprime menos de lo que declara"), true, {}, {"Ruduvuz.mdb"},
         QStringLiteral("Archivo dañado...")},
        {"20.000 miembros",
         [&] {
             std::vector<Entrada> muchos{{"Ruduvuz.mdb", buena}};
             // 20,000 members against a cap of 100: the archive is refused before anything is
             // extracted.
             for (int i = 1; i < 20000; ++i) muchos.push_back({QStringLiteral("r%1.mdb").arg(i), "x"});
             CrearZip(ZipA(), muchos);
         },
         QStringLiteral("El archivo comprimido tiene 20000 archivos, más de los 100 admitidos")},
        {"miembro mayor que el tope",
         [&] {
             CrearZip(ZipA(), {{"Ruduvuz.mdb", buena}});
             // 0x80000001 is 2147483649, one byte over the 2147483648 cap the message states.
             Declarar(ZipA(), 0x80000001u);
         },
         QStringLiteral("Ruduvuz.mdb: ocupa 2147483649 bytes descomprimido, más de los 2147483648 admitidos")},
        {"buena", [&] { CrearZip(ZipA(), {{"Otra.mdb", "otra"}, {"Ruduvuz.mdb", buena}}); }, QString(), true, {},
         {"Otra.mdb", "Ruduvuz.mdb"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Hidden files are removed too, so nothing left by an earlier case is counted in the
        // listing.
        for (const QString& n : QDir(Actual()).entryList(QDir::Files | QDir::Hidden)) QDir(Actual()).remove(n);
        // Seven rows mark the current file: after any refusal FilasDe must still give 7.
        CrearBaseChica(datos, 7);
        c.archivo();
        if (::testing::Test::HasFatalFailure()) return;
        const QByteArray antes = Huella(datos);
        Dlg::Guion g;
        g.Boton(Dlg::vbYes); // replace the data file
        ventana->RecupDeDiskette_Click();
        ASSERT_FALSE(g.Mensajes().isEmpty());
        const QString m = g.Mensajes().last();
        // Good archive: the end notice, the expected content (buena when restaurada is empty) and
        // the folder listing.
        if (c.causa.isEmpty()) {
            EXPECT_EQ(m, QString("Descompresión finalizada..."));
            const QByteArray esperada = c.restaurada.isEmpty() ? buena : c.restaurada;
            EXPECT_EQ(Huella(datos), QCryptographicHash::hash(esperada, QCryptographicHash::Sha256));
            EXPECT_EQ(Listado(Actual()), c.quedan);
            continue;
        }
        // A refusal is exactly two lines: the header and the cause.
        const QStringList lineas = m.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lineas.value(0), c.encabezado) << m.toStdString();
        if (c.encabezado == QLatin1String("Archivo dañado..."))
            EXPECT_EQ(g.Mensajes().size(), 1) << "nothing is asked before it";
        if (c.exacta) {
            EXPECT_EQ(lineas.value(1), c.causa) << m.toStdString();
        } else {
            EXPECT_TRUE(lineas.value(1).startsWith(c.causa)) << m.toStdString();
        }
        EXPECT_EQ(lineas.size(), 2) << m.toStdString();
        EXPECT_EQ(Huella(datos), antes);
        EXPECT_EQ(FilasDe(datos), 7);
        EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
        // Every refusal puts back the cursor it overrode.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(VentanaBackup, ABackupThatDoesNotFitSaysSoAndLeavesTheCaptionBackup)
{
    Escribir(EnActual("Ruduvuz.mdb"), Contenido(12, 100));
    Unidad('A', CarpetaA());
    // The space meter reports 512 bytes, so the backup cannot fit. The message must quote that
    // figure.
    Respaldo::FijarMedidorEspacio([](const QString&) { return qint64(512); });
    Dlg::Guion g;
    ventana->CopiarDiskette_Click();
    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_TRUE(g.Mensajes()[0].startsWith("No se pudo realizar el BackUp...\r\n"));
    EXPECT_TRUE(g.Mensajes()[0].contains("512"));
    EXPECT_EQ(ventana->windowTitle(), QString("Backup"));
    // A backup that does not fit leaves nothing on drive A.
    EXPECT_TRUE(Listado(CarpetaA()).isEmpty());
}

TEST_F(VentanaBackup, RestoreSkipsOtherAttributesWithoutAMessage)
{
    Unidad('A', CarpetaA());
    // A member with attribute 33 is passed over silently, and only the one with 32 is restored.
    CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma(), 32}, {"Vieja.mdb", "solo lectura", 33}});
    Dlg::Guion g;
    ventana->RecupDeDiskette_Click();
    EXPECT_EQ(g.Mensajes(), QStringList{"Descompresión finalizada..."});
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
}

TEST_F(VentanaBackup, RestoreRefusesPathsAndProgramFiles)
{
    Unidad('A', CarpetaA());
    // A relative escape, an absolute path and a program file: each is refused with its own
    // warning.
    CrearZip(ZipA(), {{"../evil.mdb", "x"}, {"/tmp/x.mdb", "x"}, {"Tarvex1", "programa"}});
    // /tmp is checked only when the file was not there before, so a leftover from elsewhere does
    // not fail the test.
    const bool tmpLibre = !QFileInfo::exists("/tmp/x.mdb");
    Dlg::Guion g;
    ventana->RecupDeDiskette_Click();
    const QStringList m = g.Mensajes();
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m[0], QString("Archivo ../evil.mdb no recuperado..."));
    EXPECT_EQ(m[1], QString("Archivo /tmp/x.mdb no recuperado..."));
    EXPECT_EQ(m[2], QString("Archivo Tarvex1 no recuperado..."));
    EXPECT_EQ(g.Preguntas()[0].titulo, QString("Advertencia del sistema"));
    EXPECT_EQ(m[3], QString("El backup no contiene archivos de datos para recuperar; no se modificó nada..."));
    EXPECT_TRUE(Listado(Actual()).isEmpty());
    // The scene holds only its folders and the archive, so nothing was written outside the data
    // folder.
    EXPECT_EQ(Listado(Base()), (QStringList{"A", "A/Ruduvuz.zip", "B", "actual", "raiz"}));
    if (tmpLibre) {
        EXPECT_FALSE(QFileInfo::exists("/tmp/x.mdb"));
    }
}

TEST_F(VentanaBackup, ATruncatedArchiveIsDamagedAndChangesNothing)
{
    Escribir(EnActual("Ruduvuz.mdb"), "la actual");
    Unidad('A', CarpetaA());
    CrearZip(ZipA(), {{"Ruduvuz.mdb", Contenido(13)}});
    const QByteArray entero = Leer(ZipA());
    // Cutting the last 30 bytes removes the end record (at least 22 bytes in a zip), so the file
    // is no longer taken for an archive.
    Escribir(ZipA(), entero.left(entero.size() - 30));
    Dlg::Guion g;
    ventana->RecupDeDiskette_Click();
    EXPECT_EQ(g.Mensajes(), QStringList{"Archivo dañado...\r\nEl archivo no es un archivo comprimido (zip)"});
    EXPECT_EQ(Leer(EnActual("Ruduvuz.mdb")), QByteArray("la actual"));
    EXPECT_EQ(Listado(Actual()), QStringList{"Ruduvuz.mdb"});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A restore says what was done on its bars: a damaged member (its data
// spoilt, the directory intact) or a data file held by another connection is
// refused before any question, with both bars empty while the refusal is
// read; a restore that went through shows both full under its last box.
TEST_F(VentanaBackup, ARefusedRestoreIsToldBeforeAnyQuestionAndItsBarsAreNotFull)
{
    Unidad('A', CarpetaA());
    // Each bar as the window draws it full and empty.
    auto dibujo = [](BarraEstado* b) { return b->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    auto dibujos = [&](int porcentaje) {
        for (BarraEstado* b : {ventana->Mayor, ventana->Menor}) b->setStatusPercent(porcentaje);
        return std::pair{dibujo(ventana->Mayor), dibujo(ventana->Menor)};
    };
    // Reference images of both bars, full and empty. They must differ, or the comparisons below
    // would prove nothing.
    const auto llenas = dibujos(100), vacias = dibujos(0);
    ASSERT_NE(llenas.first, vacias.first);
    ASSERT_NE(llenas.second, vacias.second);

    const QByteArray marca(4096, 'Q');
    auto danado = [&] {
        CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}, {"Otra.mdb", marca, 32, true}});
        QByteArray entero = Leer(ZipA());
        // The marker locates Otra.mdb's data. Changing one byte 100 bytes into it spoils the data
        // and leaves the headers and directory whole.
        entero[entero.indexOf(marca) + 100] = 'R';
        Escribir(ZipA(), entero);
    };
    std::unique_ptr<SqliteCrudo> otra;
    struct Caso {
        const char* nombre;
        std::function<void()> preparar;
        QString primera; // the first box
        std::pair<QImage, QImage> bajoLaCaja;
    };
    const std::vector<Caso> casos = {
        {"dañado", danado, QStringLiteral("Archivo dañado...\r\nOtra.mdb: El archivo comprimido está dañado"),
         vacias},
        {"bloqueado",
         [&] {
             CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}});
             otra = std::make_unique<SqliteCrudo>(EnActual("Ruduvuz.mdb"));
             ASSERT_TRUE(otra->Ejecutar("BEGIN; SELECT count(*) FROM CMD")) << otra->Error().toStdString();
         },
         QStringLiteral("Descompresión incompleta...\r\nRuduvuz.mdb: ") + MotivoBase(SQLITE_BUSY, {}), vacias},
        {"recuperado", [&] { CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}}); },
         QStringLiteral("Descompresión finalizada..."), llenas},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        CrearBaseChica(EnActual("Ruduvuz.mdb"), 3);
        Escribir(EnActual("Otra.mdb"), "otra anterior");
        c.preparar();
        if (::testing::Test::HasFatalFailure()) return;
        const QByteArray antes = Leer(EnActual("Ruduvuz.mdb"));
        Dlg::Guion g;
        // Only the good case reaches the overwrite question, which Yes answers.
        const bool pregunta = QString(c.nombre) == QLatin1String("recuperado");
        if (pregunta) g.Boton(Dlg::vbYes); // Ruduvuz.mdb replaced
        std::pair<QImage, QImage> vistas;
        // Runs while a box is up. When it is the expected first box, it captures both bars as
        // drawn under it.
        g.alPreguntar = [&](const Dlg::Pregunta& p) {
            if (p.texto == c.primera) vistas = {dibujo(ventana->Mayor), dibujo(ventana->Menor)};
        };
        ventana->RecupDeDiskette_Click();
        // The other connection is released only after the restore, so it held the file throughout.
        otra.reset();
        const QStringList m = g.Mensajes();
        ASSERT_FALSE(m.isEmpty());
        if (pregunta) {
            EXPECT_EQ(m.size(), 2) << m.join(" | ").toStdString();
            EXPECT_EQ(m.back().toStdString(), c.primera.toStdString());
        } else {
            EXPECT_EQ(m.join(" | ").toStdString(), c.primera.toStdString()) << "nothing is asked before the refusal";
            EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == antes);
            EXPECT_EQ(Leer(EnActual("Otra.mdb")), QByteArray("otra anterior"));
        }
        EXPECT_TRUE(vistas.first == c.bajoLaCaja.first) << "the upper bar under the box";
        EXPECT_TRUE(vistas.second == c.bajoLaCaja.second) << "the lower bar under the box";
        // Whatever the outcome, both bars end empty.
        EXPECT_EQ(dibujo(ventana->Mayor), vacias.first) << "afterwards";
        EXPECT_EQ(dibujo(ventana->Menor), vacias.second) << "afterwards";
    }
}

TEST_F(VentanaBackup, WithoutADisketteTheRestoreLooksInTheRootOfTheCurrentDrive)
{
    {
        Dlg::Guion g;
        ventana->RecupDeDiskette_Click();
        // With no diskette and no archive in the drive root, the restore asks for disk 1 and puts
        // the cursor back.
        EXPECT_EQ(g.Mensajes(), QStringList{"No se encontró el disco número 1"});
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The archive placed in the current drive's root, which the hook maps to "raiz".
    CrearZip(QDir(Base()).filePath("raiz/Ruduvuz.zip"), {{"Ruduvuz.mdb", BaseDelPrograma()}});
    Dlg::Guion g;
    ventana->RecupDeDiskette_Click();
    EXPECT_EQ(g.Mensajes(), QStringList{"Descompresión finalizada..."});
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == BaseDelPrograma());
}

TEST_F(VentanaBackup, ADisketteWithoutTheArchiveIsDamagedEvenWhenBHoldsIt)
{
    Unidad('A', CarpetaA());
    Unidad('B', CarpetaB());
    CrearZip(QDir(CarpetaB()).filePath("Ruduvuz.zip"), {{"Ruduvuz.mdb", "en B"}});
    Dlg::Guion g;
    ventana->RecupDeDiskette_Click();
    // Drive A is found and lacks the archive, so the restore is refused as damaged. B is not
    // consulted.
    EXPECT_EQ(g.Mensajes(), QStringList{"Archivo dañado...\r\nEl archivo o la carpeta no existe"});
    EXPECT_FALSE(QFileInfo::exists(EnActual("Ruduvuz.mdb")));
}

TEST_F(VentanaBackup, SafetyCopyIntoArchivos)
{
    const QString copia = EnActual("Archivos/Ruduvuz.mdb");
    Escribir(EnActual("Ruduvuz.mdb"), "base");
    { // no folder "Archivos": the system's refusal
        Dlg::Guion g;
        // Without the Archivos folder the copy fails with the system's own message.
        ventana->Cmd_DiscoRigido_Click();
        ASSERT_EQ(g.Preguntas().size(), 1u);
        const Dlg::Pregunta p = g.Ultima();
        EXPECT_TRUE(p.texto.startsWith("Se produjo el siguiente error: \r\n")) << p.texto.toStdString();
        EXPECT_TRUE(p.texto.endsWith("\r\n\r\nEl archivo no pudo copiarse..."));
        // Longer than the bare frame, so a cause stands between the two parts.
        EXPECT_GT(p.texto.size(),
                  QString("Se produjo el siguiente error: \r\n\r\n\r\nEl archivo no pudo copiarse...").size());
        // 0x70 keeps the bits of the style that carry the icon.
        EXPECT_EQ(p.estilo & 0x70, int(Dlg::vbExclamation));
    }
    QDir(Actual()).mkpath("Archivos");
    { // no earlier copy: nothing asked
        Dlg::Guion g;
        ventana->Cmd_DiscoRigido_Click();
        EXPECT_EQ(g.Mensajes(), QStringList{"Archivo copiado..."});
        EXPECT_EQ(g.Ultima().estilo, int(Dlg::vbInformation));
        EXPECT_EQ(Leer(copia), QByteArray("base"));
    }
    const QString pregunta = "Está seguro que desea sobreescribir el archivo \"Ruduvuz.mdb\" que está ubicado en la "
                             "carpeta \"Archivos\"?...";
    Escribir(EnActual("Ruduvuz.mdb"), "base nueva");
    {
        Dlg::Guion g;
        // No cancels: the end box says so, and the earlier copy keeps "base".
        g.Boton(Dlg::vbNo);
        ventana->Cmd_DiscoRigido_Click();
        ASSERT_EQ(g.Preguntas().size(), 2u);
        EXPECT_EQ(g.Preguntas()[0].texto, pregunta);
        EXPECT_EQ(g.Preguntas()[0].titulo, Dlg::TituloPrograma());
        EXPECT_EQ(g.Preguntas()[0].estilo & 0x7, int(Dlg::vbYesNo));
        EXPECT_EQ(g.Preguntas()[0].estilo & 0x300, int(Dlg::vbDefaultButton2));
        EXPECT_EQ(g.Preguntas()[1].texto, QString("Operación cancelada..."));
        EXPECT_EQ(g.Preguntas()[1].estilo, int(Dlg::vbInformation));
        EXPECT_EQ(Leer(copia), QByteArray("base"));
    }
    Dlg::Guion g;
    g.Boton(Dlg::vbYes);
    ventana->Cmd_DiscoRigido_Click();
    EXPECT_EQ(g.Mensajes(), (QStringList{pregunta, "Archivo copiado..."}));
    EXPECT_EQ(Leer(copia), QByteArray("base nueva"));
    // Only the copy is in Archivos, with no temporary file left.
    EXPECT_EQ(Listado(EnActual("Archivos")), QStringList{"Ruduvuz.mdb"});
}

TEST_F(VentanaBackup, ClosingEndsTheProgramOnce)
{
    ventana->show();
    Dlg::Guion g;
    ventana->Command1->click();
    EXPECT_EQ(finales, 1);
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_TRUE(g.Preguntas().empty()); // no dial-up opened: no question
    ventana->close();
    EXPECT_EQ(finales, 1);
}

TEST_F(VentanaBackup, RegisteredUnderItsNameAndOpenedWithoutWaiting)
{
    // The registry is emptied so registration starts from nothing. It is emptied again at the end.
    Modulos::Olvidar();
    RegistrarMantenimiento();
    ASSERT_TRUE(Modulos::Registrada("Frm_Backup"));
    ASSERT_TRUE(Modulos::Abrir("Frm_Backup", nullptr));
    Frm_Backup* abierta = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Frm_Backup*>(w); f && f != ventana.get() && f->isVisible()) abierta = f;
    ASSERT_NE(abierta, nullptr);
    EXPECT_TRUE(abierta->Cmd_ActualizarWeb->isEnabled());
    EXPECT_TRUE(abierta->Cmd_Discar->isEnabled());
    abierta->close(); // deletes itself
    // Closing the opened window calls the end hook exactly once.
    EXPECT_EQ(finales, 1);
    Modulos::Olvidar();
}

} // namespace

// The window's archive work faulted from outside: a folder where nothing can
// be made, a disk that fills half-way through a write, a file-size limit met
// half-way, a file that is not there. Each shows its own text, then why in
// Spanish, and replaces nothing.
TEST_F(VentanaBackup, CadaFallaDiceSuTextoYLaCausaYNoReemplazaNada)
{
    DiscoLleno disco(1024);
    // Needs a tmpfs that can be filled. Otherwise the test is skipped with the reason.
    if (!disco.Valido() || !disco.EsTmpfs()) GTEST_SKIP() << disco.Motivo().toStdString();
    // The meter claims 2^40 bytes free, so no check up front stops the work: the fault must show
    // during the write.
    Respaldo::FijarMedidorEspacio([](const QString&) { return qint64(1) << 40; }); // the write finds out
    const QByteArray base = Contenido(21, 200);
    const QString permiso = QStringLiteral("No tiene permiso para usar el archivo o la carpeta");
    const QString limite = QStringLiteral("El archivo supera el tamaño que el disco permite");
    const QString noExiste = QStringLiteral("El archivo o la carpeta no existe");
    // A full disk with some room left: the write is cut short, then refused.
    auto llenarConHueco = [&] {
        Escribir(QDir(disco.Carpeta()).filePath("hueco"), QByteArray(16 * 1024, 'h'));
        disco.Llenar();
        QFile::remove(QDir(disco.Carpeta()).filePath("hueco"));
    };
    // The fault each case sets up just before its action.
    enum Falla { SoloLectura, Lleno, Limite, Falta };
    struct Caso {
        const char* nombre;
        Falla falla;
        std::function<void()> preparar; // the scene, before the fault
        std::function<void()> accion;
        QString texto, causa;
        QString intacto; // the file that must keep its bytes ("" none)
    };
    const QString zipA = ZipA();
    const QString copia = EnActual("Archivos/Ruduvuz.mdb");
    auto enDisco = [&](const QString& n) { return QDir(disco.Carpeta()).filePath(n); };
    auto respaldo = [&] { ventana->CopiarDiskette_Click(); };
    auto recuperar = [&] { ventana->RecupDeDiskette_Click(); };
    auto copiar = [&] { ventana->Cmd_DiscoRigido_Click(); };
    const QString kBackup = QStringLiteral("No se pudo realizar el BackUp...");
    const QString kIncompleta = QStringLiteral("Descompresión incompleta...");
    const QString kCopia = QStringLiteral("Se produjo el siguiente error: ");
    const std::vector<Caso> casos = {
        {"backup, disquete de sólo lectura", SoloLectura,
         [&] {
             Escribir(EnActual("Ruduvuz.mdb"), base);
             Unidad('A', CarpetaA());
             Escribir(zipA, "anterior");
         },
         respaldo, kBackup, permiso, zipA},
        {"backup, disquete lleno", Lleno,
         [&] {
             Escribir(EnActual("Ruduvuz.mdb"), base);
             Unidad('A', disco.Carpeta());
             Escribir(enDisco("Ruduvuz.zip"), "anterior");
         },
         respaldo, kBackup, QStringLiteral("El disco está lleno"), enDisco("Ruduvuz.zip")},
        {"backup, límite de tamaño", Limite,
         [&] {
             Escribir(EnActual("Ruduvuz.mdb"), base);
             Unidad('A', CarpetaA());
             Escribir(zipA, "anterior");
         },
         respaldo, kBackup, limite, zipA},
        {"backup, sin base de datos", Falta, [&] { Unidad('A', CarpetaA()); }, respaldo, kBackup,
         QStringLiteral("No hay archivos *.mdb en la carpeta ") + QDir::toNativeSeparators(Actual()), QString()},
        {"recuperación, carpeta de sólo lectura", SoloLectura,
         [&] {
             Escribir(EnActual("Ruduvuz.mdb"), "la actual");
             Unidad('A', CarpetaA());
             CrearZip(zipA, {{"Ruduvuz.mdb", BaseDelPrograma()}});
         },
         recuperar, kIncompleta, permiso, EnActual("Ruduvuz.mdb")},
        {"recuperación, disco lleno", Lleno,
         [&] {
             // The data folder is moved onto the small disk by making it the current directory. It
             // is restored after the action.
             QDir::setCurrent(disco.Carpeta());
             Escribir(enDisco("Ruduvuz.mdb"), "la actual");
             Unidad('A', CarpetaA());
             CrearZip(zipA, {{"Ruduvuz.mdb", BaseDelPrograma()}});
         },
         recuperar, kIncompleta, QStringLiteral("El disco está lleno"), enDisco("Ruduvuz.mdb")},
        {"recuperación, límite de tamaño", Limite,
         [&] {
             Escribir(EnActual("Ruduvuz.mdb"), "la actual");
             Unidad('A', CarpetaA());
             CrearZip(zipA, {{"Ruduvuz.mdb", BaseDelPrograma()}});
         },
         recuperar, kIncompleta, limite, EnActual("Ruduvuz.mdb")},
        {"recuperación, sin archivo en el disquete", Falta,
         [&] {
             Escribir(EnActual("Ruduvuz.mdb"), "la actual");
             Unidad('A', CarpetaA());
         },
         recuperar, QStringLiteral("Archivo dañado..."), noExiste, EnActual("Ruduvuz.mdb")},
        {"copia, carpeta de sólo lectura", SoloLectura,
         [&] {
             Escribir(EnActual("Ruduvuz.mdb"), base);
             Escribir(copia, "copia anterior");
         },
         copiar, kCopia, permiso, copia},
        {"copia, disco lleno", Lleno,
         [&] {
             QDir::setCurrent(disco.Carpeta());
             Escribir(enDisco("Ruduvuz.mdb"), base);
             QDir(disco.Carpeta()).mkpath("Archivos");
             Escribir(enDisco("Archivos/Ruduvuz.mdb"), "copia anterior");
         },
         copiar, kCopia, QStringLiteral("El disco está lleno"), enDisco("Archivos/Ruduvuz.mdb")},
        {"copia, límite de tamaño", Limite,
         [&] {
             Escribir(EnActual("Ruduvuz.mdb"), base);
             Escribir(copia, "copia anterior");
         },
         copiar, kCopia, limite, copia},
        {"copia, sin base de datos", Falta, [&] { Escribir(copia, "copia anterior"); }, copiar, kCopia,
         QStringLiteral("No se puede leer ") + QDir::toNativeSeparators(EnActual("Ruduvuz.mdb")) +
             QStringLiteral(": ") + noExiste,
         copia},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // A clean scene: the folders stay (one is the current directory), their files go.
        for (const QString& carpeta : {Actual(), CarpetaA(), disco.Carpeta()}) {
            QDir(QDir(carpeta).filePath("Archivos")).removeRecursively();
            for (const QString& n : QDir(carpeta).entryList(QDir::Files | QDir::Hidden)) QDir(carpeta).remove(n);
        }
        // Archivos is recreated every case so the copy has its folder, unless a case removes it.
        QDir().mkpath(EnActual("Archivos"));
        QDir().mkpath(CarpetaA());
        c.preparar();
        // The protected file's bytes before the fault. Empty when no file must be kept.
        const QByteArray antes = c.intacto.isEmpty() ? QByteArray() : Leer(c.intacto);
        Dlg::Guion g;
        g.Boton(Dlg::vbYes); // replace the file that is there
        {
            // The fault objects live only in this block, so the folder becomes writable again and
            // the size limit is lifted before the checks read any file.
            std::unique_ptr<CarpetaSoloLectura> ro;
            std::unique_ptr<LimiteTamano> tope;
            if (c.falla == SoloLectura)
                ro = std::make_unique<CarpetaSoloLectura>(QFileInfo(c.intacto).absolutePath());
            if (c.falla == Lleno) llenarConHueco();
            // A 16 KiB file-size limit, met half-way through the write.
            if (c.falla == Limite) tope = std::make_unique<LimiteTamano>(16 * 1024);
            c.accion();
        }
        // The disk is emptied and the current directory restored before any ASSERT, so a failing
        // case does not leave them behind.
        disco.Vaciar();
        QDir::setCurrent(Actual());
        ASSERT_FALSE(g.Mensajes().isEmpty());
        const QString m = g.Mensajes().last();
        const QStringList lineas = m.split(QStringLiteral("\r\n"));
        EXPECT_EQ(lineas.value(0), c.texto) << m.toStdString();
        // endsWith, because a path or detail may come before the cause on its line.
        EXPECT_TRUE(lineas.value(1).endsWith(c.causa)) << m.toStdString();
        if (!c.intacto.isEmpty()) {
            EXPECT_TRUE(Leer(c.intacto) == antes) << c.intacto.toStdString();
            const QStringList quedan = QDir(QFileInfo(c.intacto).absolutePath()).entryList(QDir::Files);
            // No leftover .tmp or .recuperando file next to the protected file.
            for (const QString& n : quedan) EXPECT_FALSE(n.endsWith(".tmp") || n.endsWith(".recuperando")) << n.toStdString();
        }
    }
    // The space meter goes back to its default for the tests that follow.
    Respaldo::FijarMedidorEspacio({});
}
