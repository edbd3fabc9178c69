// The splash window's start-up: the database, the regional profile, the one
// column an older database lacks, the wait for the user and the next window.
#include "shell/Inicia.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Regional.h"
#include "shell/BackupMinimo.h"
#include "shell/Contrasenas.h"
#include "shell/Esquema.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Principal.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/FallasArchivo.h"
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <functional>
#include <memory>
#include <thread>
#include <sqlcipher/sqlite3.h>

namespace {

const QString Carpeta = QStringLiteral("Seleccione en el Panel de Control en el ítem Configuración Regional");

class Inicio : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior_ = QDir::currentPath();
        Modulos::Olvidar();
        Modulos::Registrar("Frm_Backup", [this](QWidget*) { ++backups; });
        Arranque::FijarTerminarAhora([this] { ++fines; });
    }

    void TearDown() override
    {
        Inicia::Descargar();
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MiModulo::Datos().Cerrar();
        Arranque::FijarTerminarAhora({});
        Modulos::Olvidar();
        QDir::setCurrent(anterior_);
    }

    // Runs the sequence as the splash's activation does, then answers the wait with a key.
    Inicia* Arrancar(bool tecla = true)
    {
        Inicia* v = Inicia::Instancia();
        v->show();
        v->Form_Activate();
        if (tecla && v->Esperando()) QTest::keyClick(v, Qt::Key_Space);
        QCoreApplication::processEvents();
        return v;
    }

    int backups = 0;
    int fines = 0;
    QString anterior_;
};

TEST_F(Inicio, MissingDatabaseOffersTheBackupAfterTheKey)
{
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    Dlg::Guion guion;

    Inicia* v = Inicia::Instancia();
    v->show();
    v->Form_Activate();
    ASSERT_EQ(guion.Mensajes(), QStringList{"Base de datos no econtrada...\r\nRecuperar desde el Backup ..."});
    EXPECT_EQ(guion.Ultima().titulo, "Tarvex");
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbOKOnly);
    EXPECT_TRUE(QDir(tmp.path()).exists("Archivos"));

    // Nothing opens before the user answers.
    EXPECT_TRUE(v->Esperando());
    QCoreApplication::processEvents();
    EXPECT_EQ(backups, 0);
    // A click on the picture is not a click on the window.
    QTest::mouseClick(v->findChild<QWidget*>("Picture1"), Qt::LeftButton);
    EXPECT_TRUE(v->Esperando());

    QTest::mouseClick(v, Qt::LeftButton, {}, QPoint(4, 4));
    QCoreApplication::processEvents();
    EXPECT_EQ(backups, 1);
    EXPECT_EQ(v->Siguiente(), "Frm_Backup");
    EXPECT_FALSE(MiModulo::Datos().EstaAbierta());
    EXPECT_FALSE(Frm_Principal::Cargada());
    // The splash stays behind the maintenance window.
    EXPECT_TRUE(Inicia::Cargada());
    EXPECT_TRUE(v->isVisible());

    // Activated again, it runs the whole sequence again, message included;
    // the earlier click counts, so there is no second wait.
    guion.Olvidar();
    v->Form_Activate();
    QCoreApplication::processEvents();
    EXPECT_EQ(guion.Mensajes().size(), 1);
    EXPECT_EQ(backups, 2);
}

TEST_F(Inicio, WithoutAMaintenanceWindowTheLeastOneShows)
{
    QTemporaryDir tmp;
    QDir::setCurrent(tmp.path());
    Modulos::Olvidar();
    Dlg::Guion guion;
    Arrancar();
    Frm_BackupMinimo* b = Frm_BackupMinimo::Instancia();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->objectName(), "Frm_Backup");
    EXPECT_TRUE(b->isVisible());
    b->hide();
    b->deleteLater();
}

TEST_F(Inicio, WrongPasswordOffersTheBackup)
{
    BaseTemporal base(false);
    ASSERT_TRUE(base.Valida()) << qPrintable(base.Error());
    base.UsarComoDirectorioActual();
    qputenv("ORMELA_DB_PASSWORD", "otra clave");
    Dlg::Guion guion;
    Arrancar();
    qunsetenv("ORMELA_DB_PASSWORD");
    EXPECT_EQ(guion.Mensajes(), QStringList{"Nombre de Usuario y/o Password no válido..."});
    EXPECT_EQ(guion.Ultima().titulo, "Tarvex");
    EXPECT_EQ(backups, 1);
    EXPECT_FALSE(Frm_Principal::Cargada());
    EXPECT_EQ(fines, 0);
}

TEST_F(Inicio, GoodStartAddsThePasswordColumnOnceAndShowsTheMainWindow)
{
    BaseTemporal base(false);
    ASSERT_TRUE(base.Valida()) << qPrintable(base.Error());
    base.UsarComoDirectorioActual();
    ASSERT_FALSE(base.Crudo().Columnas("CMD").contains("CMD_PassWord"));
    const int version = base.Crudo().Valor("PRAGMA schema_version").toInt();

    Dlg::Guion guion;
    Inicia* v = Arrancar(false);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << qPrintable(guion.Mensajes().join("|"));
    EXPECT_TRUE(v->Esperando());
    EXPECT_TRUE(MiModulo::Datos().EstaAbierta());
    EXPECT_TRUE(base.Crudo().Columnas("CMD").contains("CMD_PassWord"));
    const int despues = base.Crudo().Valor("PRAGMA schema_version").toInt();
    EXPECT_GT(despues, version);

    // A second time the column is found and no statement changes the schema.
    v->AgregaCampo();
    EXPECT_EQ(base.Crudo().Valor("PRAGMA schema_version").toInt(), despues);
    EXPECT_EQ(base.Crudo().Columnas("CMD").count("CMD_PassWord"), 1);

    QTest::keyClick(v, Qt::Key_Return);
    ASSERT_TRUE(Frm_Principal::Cargada());
    Frm_Principal* p = Frm_Principal::Instancia();
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(backups, 0);
    // The splash waits for the main window's first activation to go.
    EXPECT_TRUE(Inicia::Cargada());
    QCoreApplication::processEvents();
    EXPECT_FALSE(Inicia::Cargada());
    p->Form_Activate(); // once only
    EXPECT_FALSE(Inicia::Cargada());
}

// A first start (the file as crear_base makes it, without the password
// column) while another program reads the file, its read transaction open:
// the column's write waits for that program as every write does, shown on
// the splash. Let go within the wait, the start goes on without a word; held
// past it, the box says the file is held, "Reintentar" waits again, and
// "Cancelar" gives up for the maintenance window with the file as it was. The
// start never goes on without the column: a taxpayer added with a password
// afterwards keeps it.
TEST_F(Inicio, AFirstStartWhileAnotherProgramReadsTheFileAddsThePasswordColumnOrSaysWhy)
{
    const QString bloqueada = QStringLiteral("El archivo de datos está bloqueado: otro programa lo está usando\r\n"
                                             "Cierre el otro programa y presione Reintentar.");
    struct Caso {
        const char* nombre;
        int lecturaMs; // how long the other program reads (-1: until the start is over)
        std::vector<int> botones;
        int cajas;
        QString siguiente;
    };
    const Caso casos[] = {
        {"read for 5 s", 5000, {}, 0, "Frm_Principal"},
        {"read for 60 s, tried again until it let go", 60000, {Dlg::vbRetry, Dlg::vbRetry}, 2, "Frm_Principal"},
        {"read past the wait, given up", -1, {Dlg::vbCancel}, 1, "Frm_Backup"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        BaseTemporal base(false);
        ASSERT_TRUE(base.Valida()) << qPrintable(base.Error());
        base.UsarComoDirectorioActual();
        ASSERT_FALSE(base.Crudo().Columnas("CMD").contains("CMD_PassWord"));
        SqliteCrudo otro(base.Archivo());
        ASSERT_TRUE(otro.Ejecutar("BEGIN; SELECT count(*) FROM CMD")) << qPrintable(otro.Error());
        std::thread soltar;
        if (c.lecturaMs >= 0)
            soltar = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.lecturaMs));
                otro.Ejecutar("COMMIT");
            });
        backups = 0;
        Dlg::Guion guion;
        for (int b : c.botones) guion.Boton(b);
        QElapsedTimer reloj;
        reloj.start();
        Inicia* v = Arrancar();
        const qint64 hasta = reloj.elapsed();
        if (soltar.joinable())
            soltar.join();
        else
            otro.Ejecutar("COMMIT");

        QStringList esperadas;
        for (int i = 0; i < c.cajas; ++i) esperadas << bloqueada;
        EXPECT_EQ(guion.Mensajes(), esperadas);
        if (c.cajas > 0) {
            EXPECT_EQ(guion.Ultima().estilo, Dlg::vbRetryCancel + Dlg::vbExclamation);
        }
        EXPECT_GE(hasta, c.siguiente == "Frm_Principal" ? c.lecturaMs - 500 : EsperaDatos::kPlazo - 500);
        EXPECT_EQ(v->Siguiente(), c.siguiente);
        EXPECT_EQ(backups, c.siguiente == "Frm_Backup" ? 1 : 0);
        EXPECT_EQ(MiModulo::Datos().EstaAbierta(), c.siguiente == "Frm_Principal");
        EXPECT_EQ(base.Crudo().Columnas("CMD").contains("CMD_PassWord"), c.siguiente == "Frm_Principal");

        if (c.siguiente == "Frm_Principal") {
            Frm_Id_Contrib d(nullptr, 0);
            ASSERT_TRUE(d.Activar());
            d.Text1[0]->setText(QStringLiteral("NUEVO"));
            QTest::keyClicks(d.Text1[4], QStringLiteral("Clave1"));
            Dlg::Guion alta;
            alta.Texto(QStringLiteral("Clave1")); // the confirmation
            d.Cmd_Aceptar_Click();
            EXPECT_TRUE(alta.Mensajes().isEmpty()) << qPrintable(alta.Mensajes().join("|"));
            ASSERT_GT(d.Guardado(), 0);
            const QString guardada = base.Crudo()
                                         .Valor(QStringLiteral("SELECT CMD_PassWord FROM CMD WHERE CMD_ID = %1")
                                                    .arg(d.Guardado()))
                                         .toString();
            EXPECT_TRUE(Contrasenas::EsCifrada(guardada)) << qPrintable(guardada);
            EXPECT_TRUE(Contrasenas::Coincide(QStringLiteral("clave1"), guardada));
        }
        MiModulo::Datos().Cerrar();
        Inicia::Descargar();
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The box for a file that cannot take the column for a cause other than
// another program: the cause, and what the user may do.
QString SinColumna(const QString& causa)
{
    return QStringLiteral("No se pudo agregar al archivo de datos la columna de las claves de acceso "
                          "(CMD_PassWord)\r\n") +
        causa +
        QStringLiteral("\r\nSin esa columna no se pueden guardar ni pedir claves de acceso.\r\nOmitir sigue sin "
                       "claves; Reintentar abre el archivo otra vez, cuando se pueda escribir en él; Anular abre "
                       "Respaldo y Recuperación.");
}

// The data file, or the folder that holds it, made read-only for the test's
// life, also for root (CarpetaSoloLectura): a file on a CD or a read-only mount.
class SoloLectura {
public:
    SoloLectura(const BaseTemporal& base, bool archivo) : archivo_(archivo ? base.Archivo() : QString())
    {
        if (archivo) QFile::setPermissions(archivo_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        carpeta_ = std::make_unique<CarpetaSoloLectura>(base.Carpeta());
    }
    ~SoloLectura() { Quitar(); }
    bool Valida() const { return carpeta_ && carpeta_->Valida(); }
    QString Motivo() const { return carpeta_ ? carpeta_->Motivo() : QString(); }
    // Writable again, as a user who mounts it so.
    void Quitar()
    {
        carpeta_.reset();
        if (!archivo_.isEmpty())
            QFile::setPermissions(archivo_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        archivo_.clear();
    }

private:
    QString archivo_;
    std::unique_ptr<CarpetaSoloLectura> carpeta_;
};

// A file that cannot take the column for a cause other than another program
// (a read-only file on a read-only folder, as on a CD; a read-only folder; a
// full disk; a file-size limit) is told once, with its cause; Enter on that
// box ("Omitir", its default) goes on. The main window opens and lists the
// taxpayers, a taxpayer opens with no password asked (the file holds none),
// and a password given is refused with the cause before it is confirmed, as
// any save: the dialog keeps what was typed, nothing is stored.
TEST_F(Inicio, AFileThatCannotTakeThePasswordColumnIsToldOnceAndOpens)
{
    enum Falla { ArchivoSoloLectura, CarpetaSinEscritura, DiscoLleno, Limite };
    struct Caso {
        const char* nombre;
        Falla falla;
        QString causa;
    };
    const Caso casos[] = {
        {"a read-only file on a read-only folder", ArchivoSoloLectura,
         QStringLiteral("El archivo de datos es de sólo lectura")},
        {"a read-only folder", CarpetaSinEscritura, MotivoFalla::kCarpeta},
        {"a full disk", DiscoLleno, MotivoFalla::kLleno},
        {"a file-size limit", Limite, MotivoFalla::kLimite},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::unique_ptr<DiscoConFallas> disco;
        if (c.falla == DiscoLleno) disco = std::make_unique<DiscoConFallas>();
        BaseTemporal base(false);
        ASSERT_TRUE(base.Valida()) << qPrintable(base.Error());
        ASSERT_TRUE(base.Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')")));
        const qlonglong cmd = base.Crudo().UltimaClave();
        const QString antes = ContenidoBase(base.Archivo());
        base.UsarComoDirectorioActual();
        std::unique_ptr<SoloLectura> soloLectura;
        std::unique_ptr<LimiteTamano> limite;
        switch (c.falla) {
        case ArchivoSoloLectura:
        case CarpetaSinEscritura:
            soloLectura = std::make_unique<SoloLectura>(base, c.falla == ArchivoSoloLectura);
            ASSERT_TRUE(soloLectura->Valida()) << qPrintable(soloLectura->Motivo());
            break;
        case DiscoLleno:
            disco->FallarDespuesDe(0);
            break;
        case Limite:
            limite = std::make_unique<LimiteTamano>(0);
            break;
        }
        backups = 0;
        Dlg::Guion guion;
        QString defecto;
        if (c.falla == ArchivoSoloLectura) {
            // The real box, answered by Enter as a user does.
            guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
            guion.alPreguntar = [&](const Dlg::Pregunta&) {
                QTimer::singleShot(0, [&] {
                    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!caja) return;
                    if (caja->defaultButton()) defecto = caja->defaultButton()->text();
                    QTest::keyClick(caja, Qt::Key_Return);
                });
            };
        } else {
            guion.Boton(Dlg::vbIgnore);
        }
        Inicia* v = Arrancar();
        guion.alPreguntar = nullptr;
        guion.cajaReal = nullptr;
        EXPECT_EQ(guion.Mensajes(), QStringList{SinColumna(c.causa)});
        EXPECT_EQ(guion.Ultima().estilo, Dlg::vbAbortRetryIgnore + Dlg::vbDefaultButton3 + Dlg::vbExclamation);
        if (c.falla == ArchivoSoloLectura) {
            EXPECT_EQ(defecto, QStringLiteral("&Omitir"));
        }
        EXPECT_EQ(v->Siguiente(), QStringLiteral("Frm_Principal"));
        EXPECT_EQ(backups, 0);
        ASSERT_TRUE(MiModulo::Datos().EstaAbierta());
        ASSERT_TRUE(Frm_Principal::Cargada());
        Frm_Principal* p = Frm_Principal::Instancia();
        EXPECT_TRUE(QTest::qWaitFor([&] { return p->TDBGrid1->model() && p->TDBGrid1->model()->rowCount() == 1; }));
        EXPECT_TRUE(guion.Mensajes().size() == 1) << qPrintable(guion.Mensajes().join("|"));

        {
            guion.Olvidar();
            Frm_Id_Contrib d(nullptr, cmd);
            ASSERT_TRUE(d.Activar()) << qPrintable(guion.Mensajes().join("|"));
            EXPECT_TRUE(guion.Preguntas().empty()) << "a password was asked of a file that holds none";
            QTest::keyClicks(d.Text1[4], QStringLiteral("Clave1"));
            d.Cmd_Aceptar_Click();
            EXPECT_EQ(guion.Mensajes(),
                      QStringList{QStringLiteral("Error al acceder a la base de datos...\r\n") +
                                  QStringLiteral("No se pudo agregar al archivo de datos la columna de las claves de "
                                                 "acceso (CMD_PassWord)\r\n") +
                                  c.causa});
            EXPECT_EQ(guion.Preguntas().size(), 1u) << "the password was asked to be confirmed";
            EXPECT_EQ(d.Guardado(), 0);
            EXPECT_EQ(d.Text1[4]->text(), QStringLiteral("Clave1"));
        }
        MiModulo::Datos().Cerrar();
        soloLectura.reset();
        limite.reset();
        if (disco) disco->Desarmar();
        EXPECT_EQ(ContenidoBase(base.Archivo()).toStdString(), antes.toStdString());
        Inicia::Descargar();
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// "Reintentar" opens the file again. A file on a read-only folder, itself
// read-only (as on a CD), is opened read-only and stays so: tried on that
// same connection the column would fail for ever. The folder and the file
// made writable while the box shows, the column is added and the start goes
// on; a full disk emptied meanwhile, the same.
TEST_F(Inicio, RetryOpensTheFileAgainSoAWritableFileTakesTheColumn)
{
    for (const bool lleno : {false, true}) {
        SCOPED_TRACE(lleno ? "a full disk" : "a read-only file on a read-only folder");
        std::unique_ptr<DiscoConFallas> disco;
        if (lleno) disco = std::make_unique<DiscoConFallas>();
        BaseTemporal base(false);
        ASSERT_TRUE(base.Valida()) << qPrintable(base.Error());
        base.UsarComoDirectorioActual();
        std::unique_ptr<SoloLectura> soloLectura;
        if (lleno) {
            disco->FallarDespuesDe(0);
        } else {
            soloLectura = std::make_unique<SoloLectura>(base, true);
            ASSERT_TRUE(soloLectura->Valida()) << qPrintable(soloLectura->Motivo());
        }
        backups = 0;
        Dlg::Guion guion;
        guion.Boton(Dlg::vbRetry);
        guion.alPreguntar = [&](const Dlg::Pregunta&) {
            if (disco) disco->Desarmar();
            if (soloLectura) soloLectura->Quitar();
        };
        Inicia* v = Arrancar();
        guion.alPreguntar = nullptr;
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{SinColumna(lleno ? MotivoFalla::kLleno
                                               : QStringLiteral("El archivo de datos es de sólo "
                                                                "lectura"))});
        EXPECT_EQ(v->Siguiente(), QStringLiteral("Frm_Principal"));
        EXPECT_EQ(backups, 0);
        EXPECT_TRUE(MiModulo::Datos().EstaAbierta());
        EXPECT_TRUE(base.Crudo().Columnas("CMD").contains("CMD_PassWord"));
        MiModulo::Datos().Cerrar();
        Inicia::Descargar();
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(Inicio, PasswordsAnOlderDatabaseKeepsInTheClearAreHashedAtStart)
{
    BaseTemporal base(false);
    ASSERT_TRUE(base.Valida()) << qPrintable(base.Error());
    base.UsarComoDirectorioActual();
    ASSERT_TRUE(base.Crudo().Ejecutar("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20)"));
    ASSERT_TRUE(
        base.Crudo().Ejecutar("INSERT INTO CMD (CMD_Contribuyente, CMD_PassWord) VALUES ('Con clave', 'Clave1')"));
    ASSERT_TRUE(base.Crudo().Ejecutar("INSERT INTO CMD (CMD_Contribuyente) VALUES ('Sin clave')"));

    Dlg::Guion guion;
    Arrancar(false);
    ASSERT_TRUE(MiModulo::Datos().EstaAbierta());
    const auto filas = base.Crudo().Filas("SELECT CMD_Contribuyente, CMD_PassWord FROM CMD ORDER BY CMD_ID");
    ASSERT_EQ(filas.size(), 2);
    const QString guardada = filas[0][1].toString();
    EXPECT_TRUE(Contrasenas::EsCifrada(guardada)) << qPrintable(guardada);
    EXPECT_FALSE(guardada.contains("clave1", Qt::CaseInsensitive));
    EXPECT_TRUE(Contrasenas::Coincide("clave1", guardada));
    EXPECT_TRUE(Contrasenas::SinClave(filas[1][1].toString())) << "no password is invented";
}

TEST_F(Inicio, KeyBeforeTheWaitGoesStraightOn)
{
    BaseTemporal base(false);
    ASSERT_TRUE(base.Valida());
    base.UsarComoDirectorioActual();
    Dlg::Guion guion;
    Inicia* v = Inicia::Instancia();
    v->show();
    QTest::keyClick(v, Qt::Key_A);
    v->Form_Activate();
    EXPECT_FALSE(v->Esperando());
    EXPECT_EQ(v->Siguiente(), "Frm_Principal");
    EXPECT_TRUE(Frm_Principal::Cargada());
}

struct CasoRegional {
    const char* nombre;
    const char* perfil; // pairs for Regional::Perfil::DesdeTexto
    const char* primera; // "" = passes
    const char* ultima;
};

const CasoRegional casos[] = {
    {"dd/mm/yyyy", "", "", ""},
    {"mm/dd/yyyy reads back the same", "fechacorta=MM/dd/yyyy", "", ""},
    {"d/m/yyyy", "fechacorta=d/M/yyyy", "Deberá cambiar el formato de la fecha de su sistema",
     "el formato de la fecha dd/mm/aaaa"},
    {"two-digit year", "fechacorta=dd/MM/yy", "Deberá cambiar el formato de la fecha de su sistema",
     "el formato de la fecha dd/mm/aaaa"},
    {"number grouping", "gruposnumero=3", "Deberá cambiar el Número de Dígitos en Grupo de su sistema numérico",
     "el formato de Número -> Número de dígitos en grupo = 3"},
    {"number decimals", "decimalesnumero=3", "Deberá cambiar el Número de Dígitos Decimales de su sistema numérico",
     "el formato de Número -> Número de dígitos decimales = 2"},
    {"currency grouping", "gruposmoneda=3;2", "Deberá cambiar el Número de Dígitos en Grupo de su sistema monetario",
     "el formato de Moneda -> Número de dígitos en grupo = 3"},
    {"currency decimals", "decimalesmoneda=3", "Deberá cambiar el Número de Dígitos Decimales de su sistema monetario",
     "el formato de Moneda -> Número de dígitos decimales = 2"},
    {"number before currency", "decimalesnumero=0|decimalesmoneda=3",
     "Deberá cambiar el Número de Dígitos Decimales de su sistema numérico",
     "el formato de Número -> Número de dígitos decimales = 2"},
    {"date before numbers", "fechacorta=d/M/yy|gruposnumero=0", "Deberá cambiar el formato de la fecha de su sistema",
     "el formato de la fecha dd/mm/aaaa"},
};

QString Esperado(const CasoRegional& c)
{
    if (!*c.primera) return QString();
    return QString::fromUtf8(c.primera) + "\r\n\r\n" + Carpeta + "\r\n" + QString::fromUtf8(c.ultima);
}

TEST(FalloRegional, EachSettingInItsOrder)
{
    for (const auto& c : casos) {
        bool ok = false;
        Regional::Alcance alcance(Regional::Perfil::DesdeTexto(QString::fromUtf8(c.perfil), &ok));
        ASSERT_TRUE(ok) << c.nombre;
        EXPECT_EQ(Arranque::FalloRegional(), Esperado(c)) << c.nombre;
    }
}

TEST_F(Inicio, WrongProfileShowsItsMessageAndEndsTheProgram)
{
    BaseTemporal base(false);
    ASSERT_TRUE(base.Valida());
    base.UsarComoDirectorioActual();
    for (const auto& c : casos) {
        if (!*c.primera) continue;
        SCOPED_TRACE(c.nombre);
        Regional::Alcance alcance(Regional::Perfil::DesdeTexto(QString::fromUtf8(c.perfil)));
        Dlg::Guion guion;
        fines = 0;
        Inicia* v = Inicia::Instancia();
        v->show();
        v->Form_Activate();
        EXPECT_EQ(guion.Mensajes(), QStringList{Esperado(c)});
        EXPECT_EQ(guion.Ultima().titulo, "Tarvex");
        EXPECT_EQ(fines, 1);
        EXPECT_FALSE(v->Esperando());
        // Nothing more is done: no column added, no window shown.
        EXPECT_FALSE(base.Crudo().Columnas("CMD").contains("CMD_PassWord"));
        EXPECT_FALSE(Frm_Principal::Cargada() && Frm_Principal::Instancia()->isVisible());
        EXPECT_EQ(backups, 0);
        MiModulo::Datos().Cerrar();
    }
}

// A file that opens but is not the program's database (tables or columns
// missing, a trigger or a view the program does not make): refused like a
// wrong password, with what is wrong on the next line, the maintenance window
// offered, and the file left as it was.
TEST_F(Inicio, AFileWithoutTheProgramsTablesIsRefusedAndLeftAlone)
{
    struct Caso {
        const char* nombre;
        std::function<void(const QString& archivo)> preparar;
        QString causa; // the second line begins so
    };
    auto delPrograma = [&](const QString& a, const char* sql) {
        QFile::remove(a);
        ASSERT_TRUE(Esquema::CrearBase(a, ClaveBase()));
        SqliteCrudo db(a);
        ASSERT_TRUE(db.Ejecutar(QString::fromUtf8(sql))) << db.Error().toStdString();
    };
    auto conClave = [](const QString& archivo, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
                  SQLITE_OK);
        const QByteArray k = ClaveBase().toUtf8();
        sqlite3_key(db, k.constData(), int(k.size()));
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    };
    const QString sinTablas = QStringLiteral("El archivo no tiene las tablas del programa (faltan ");
    const std::vector<Caso> casos = {
        {"zero-length",
         [](const QString& a) {
             QFile f(a);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         sinTablas + "CMD, Indices, Form_Cp01 y 27 más)"},
        {"other tables", [&](const QString& a) { conClave(a, "CREATE TABLE Otra (x INTEGER)"); }, sinTablas},
        {"one table missing",
         [&](const QString& a) {
             QFile::remove(a);
             ASSERT_TRUE(Esquema::CrearBase(a, ClaveBase()));
             conClave(a, "DROP TABLE Nomencla");
         },
         sinTablas + "Nomencla)"},
        {"a table with other columns",
         [&](const QString& a) {
             delPrograma(a, "DROP TABLE Paises; CREATE TABLE Paises (Nombre TEXT(50))");
         },
         "La definición de la tabla Paises no es la que escribe el programa"},
        {"a planted trigger",
         [&](const QString& a) {
             delPrograma(a, "CREATE TRIGGER Alta AFTER INSERT ON CMD BEGIN DELETE FROM Form_Sid3; END");
         },
         "El archivo tiene un disparador que el programa no crea: Alta"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir tmp;
        QDir::setCurrent(tmp.path());
        const QString archivo = QDir(tmp.path()).filePath("Ruduvuz.mdb");
        c.preparar(archivo);
        const QByteArray antes = [&] {
            QFile f(archivo);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        backups = 0;
        Dlg::Guion guion;
        Arrancar();
        ASSERT_EQ(guion.Mensajes().size(), 1);
        const QStringList lineas = guion.Mensajes()[0].split("\r\n");
        ASSERT_EQ(lineas.size(), 2) << guion.Mensajes()[0].toStdString();
        EXPECT_EQ(lineas[0], QString("Nombre de Usuario y/o Password no válido..."));
        EXPECT_TRUE(lineas[1].startsWith(c.causa)) << lineas[1].toStdString();
        EXPECT_EQ(backups, 1);
        EXPECT_FALSE(MiModulo::Datos().EstaAbierta());
        EXPECT_FALSE(Frm_Principal::Cargada());
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), antes);
        EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"Ruduvuz.mdb"});
        Inicia::Descargar();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The data file as another program or the disk leaves it, at start: held for
// a moment it opens (the read waits, as every read does); held past the wait
// it is told as held, never as a wrong password, and the user either tries
// again (the file let go meanwhile, it opens) or gives up for the
// maintenance window; damaged pages are told as damaged, with the backup
// named; a first page that does not decode cannot be told from a wrong key.
// The file is left as it was.
TEST_F(Inicio, AHeldOrDamagedFileIsToldForWhatItIs)
{
    const QString bloqueada = QStringLiteral("El archivo de datos está bloqueado: otro programa lo está usando\r\n"
                                             "Cierre el otro programa y presione Reintentar.");
    const QString danada = QStringLiteral("El archivo de datos está dañado\r\nRecuperar desde el Backup ...");
    auto tocar = [](const QString& archivo, double donde) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray b = f.readAll();
        const qint64 k = donde < 1 ? qint64(b.size() * donde) : qint64(donde);
        b[k] = char(b[k] ^ 0x5A);
        f.seek(0);
        f.write(b);
    };
    enum Sujecion { Libre, UnMomento, PasadaLaEspera };
    struct Caso {
        const char* nombre;
        Sujecion sujecion;
        std::function<void(const QString&)> danar;
        std::vector<int> botones; // the answers to the boxes
        bool soltarEnLaCaja; // the other program lets go while the box is up
        QStringList mensajes;
        QString siguiente;
    };
    const std::vector<Caso> casos = {
        {"held a moment", UnMomento, {}, {}, false, {}, "Frm_Principal"},
        {"held past the wait, given up", PasadaLaEspera, {}, {Dlg::vbCancel}, false, {bloqueada}, "Frm_Backup"},
        {"held past the wait, tried again once let go", PasadaLaEspera, {}, {Dlg::vbRetry}, true, {bloqueada},
         "Frm_Principal"},
        {"a damaged page", Libre, [&](const QString& a) { tocar(a, 0.75); }, {}, false, {danada}, "Frm_Backup"},
        {"cut short",
         Libre,
         [](const QString& a) {
             QFile f(a);
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         {},
         false,
         {danada},
         "Frm_Backup"},
        {"the first page damaged", Libre, [&](const QString& a) { tocar(a, 100); }, {}, false,
         {"Nombre de Usuario y/o Password no válido..."}, "Frm_Backup"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QTemporaryDir tmp;
        QDir::setCurrent(tmp.path());
        const QString archivo = QDir(tmp.path()).filePath("Ruduvuz.mdb");
        ASSERT_TRUE(Esquema::CrearBase(archivo, ClaveBase()));
        if (c.danar) c.danar(archivo);
        const QByteArray antes = [&] {
            QFile f(archivo);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        std::unique_ptr<BloqueoExterno> otro;
        if (c.sujecion != Libre) {
            otro = std::make_unique<BloqueoExterno>(archivo, true);
            ASSERT_TRUE(otro->Tomado()) << otro->Error().toStdString();
            if (c.sujecion == UnMomento) otro->SoltarEn(1000);
        }
        backups = 0;
        Dlg::Guion guion;
        for (int b : c.botones) guion.Boton(b);
        if (c.soltarEnLaCaja) guion.alPreguntar = [&](const Dlg::Pregunta&) { otro->Soltar(); };
        QElapsedTimer reloj;
        reloj.start();
        Inicia* v = Arrancar();
        EXPECT_EQ(guion.Mensajes(), c.mensajes);
        if (!c.mensajes.isEmpty() && c.sujecion == PasadaLaEspera) {
            EXPECT_EQ(guion.Ultima().estilo, Dlg::vbRetryCancel + Dlg::vbExclamation);
            EXPECT_GE(reloj.elapsed(), EsperaDatos::kPlazo - 500) << "the box came before the wait was over";
        }
        if (c.sujecion == UnMomento) {
            EXPECT_GE(reloj.elapsed(), 900);
        }
        EXPECT_EQ(v->Siguiente(), c.siguiente);
        EXPECT_EQ(backups, c.siguiente == "Frm_Backup" ? 1 : 0);
        EXPECT_EQ(MiModulo::Datos().EstaAbierta(), c.siguiente == "Frm_Principal");
        otro.reset();
        MiModulo::Datos().Cerrar();
        if (c.siguiente == "Frm_Backup") {
            QFile f(archivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_TRUE(f.readAll() == antes) << "the file was changed";
        }
        Inicia::Descargar();
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
