// The built program started as a user starts it while another program holds
// its data file whole (a second connection in BEGIN EXCLUSIVE), or on a
// damaged data file, or while another program reads it, on a real X server
// (bare, and under a window manager):
// the start waits for a held file by the program's one rule; held for a
// moment, the main window opens; held past the wait, the box says the file is
// held, never a wrong password, and "Reintentar" waits for it again; a file
// with damaged pages is told as damaged and the maintenance window offered;
// a reader does not hold a start that has nothing to write; the password
// column a first start adds waits for it.
#include "helper_programa_real.h"

#include "shell/Esquema.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kBloqueada = QStringLiteral("El archivo de datos está bloqueado: otro programa lo está usando\n"
                                          "Cierre el otro programa y presione Reintentar.");

class ArranqueReal : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ASSERT_TRUE(QFileInfo(qEnvironmentVariable("ORMELA_BINARY_DIR") + QStringLiteral("/ORMELA")).isExecutable());
        ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
        ASSERT_TRUE(base.Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')")));
    }
    BaseTemporal base{false};
};

// Held for 5 s from before the start: no box, the main window opens.
TEST_F(ArranqueReal, AFileHeldForAMomentOpensTheMainWindow)
{
    BloqueoExterno otro(base.Archivo(), true);
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    ProgramaReal p;
    QString motivo;
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo)) << motivo.toStdString();
    otro.SoltarEn(5000);
    // The splash is given its key once the file is free (a key given during
    // the wait would do too: tests/shell/test_espera_en_pantalla_xvfb.cpp).
    ASSERT_TRUE(EventosX::Esperar([&] { return !otro.Tomado(); }, 20000));
    const QString principal = p.EsperarPrincipal();
    ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();
    EXPECT_GE(reloj.elapsed(), 5000);
    EXPECT_TRUE(p.Cajas().isEmpty()) << p.Cajas().join(" | ").toStdString();
    EXPECT_TRUE(p.Vivo());
}

// Held past the program's wait: the box names the lock, not a password, and
// the maintenance window does not open; "Reintentar" (Enter) waits again,
// and the file let go during that second wait opens the main window.
TEST_F(ArranqueReal, AFileHeldPastTheWaitIsToldAsHeldAndOpensOnceLetGo)
{
    const QByteArray antes = [&] {
        QFile f(base.Archivo());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    auto otro = std::make_unique<BloqueoExterno>(base.Archivo(), true);
    ASSERT_TRUE(otro->Tomado()) << otro->Error().toStdString();
    ProgramaReal p;
    QString motivo;
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo)) << motivo.toStdString();
    otro->SoltarEn(40000);

    const QString caja = p.EsperarCaja(1, 90000);
    const qint64 primera = reloj.elapsed();
    ASSERT_EQ(caja.toStdString(), kBloqueada.toStdString());
    EXPECT_GE(primera, 19000) << "the box came before the program's wait was over";
    EXPECT_LT(primera, 40000);
    EXPECT_FALSE(caja.contains(QStringLiteral("Password")));
    EXPECT_TRUE(p.VentanaNueva(QStringLiteral("Respaldo y Recuperación de datos")).isEmpty());
    // The file is the user's own, as it was.
    QFile f(base.Archivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == antes);

    p.Responder(1); // Reintentar
    const QString principal = p.EsperarPrincipal();
    ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();
    EXPECT_GE(reloj.elapsed(), 40000);
    EXPECT_EQ(p.Cajas().size(), 1) << p.Cajas().join(" | ").toStdString();
    EXPECT_TRUE(p.VentanaNueva(QStringLiteral("Respaldo y Recuperación de datos")).isEmpty());
}

// Another program reading the file (its read transaction open) on a file
// started before (it has the password column) but made before the registers'
// access paths: the start reads, skips the index it cannot add now without
// waiting for that program, and the splash takes the user's first key; no
// box, the file as it was.
TEST_F(ArranqueReal, AReadOfAnotherProgramDoesNotHoldTheStart)
{
    ASSERT_TRUE(base.Crudo().Ejecutar(Esquema::SentenciaColumnaClave()));
    ASSERT_TRUE(base.Crudo().Ejecutar(QStringLiteral("DROP INDEX IX_Form_ARP_DDJJ")));
    auto indice = [&] {
        return base.Crudo().Contar(QStringLiteral("sqlite_master"), QStringLiteral("name = 'IX_Form_ARP_DDJJ'"));
    };
    SqliteCrudo otro(base.Archivo());
    ASSERT_TRUE(otro.Ejecutar(QStringLiteral("BEGIN; SELECT count(*) FROM CMD"))) << otro.Error().toStdString();
    ProgramaReal p;
    QString motivo;
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo)) << motivo.toStdString();
    const QString principal = p.EsperarPrincipal();
    ASSERT_FALSE(principal.isEmpty()) << p.Salida().toStdString();
    // The program's wait for a held file is 20 s; the first key is given once
    // the splash has the keyboard, and a second only 20 s later.
    EXPECT_LT(reloj.elapsed(), 15000) << p.Salida().toStdString();
    EXPECT_TRUE(p.Cajas().isEmpty()) << p.Cajas().join(" | ").toStdString();
    EXPECT_EQ(indice(), 0);
    EXPECT_TRUE(otro.Ejecutar(QStringLiteral("COMMIT")));
}

// A first start (the password column still to add) while another program
// reads the file: the column's write waits for that program, and the one
// key the user gave the splash during that wait is the go-ahead: once the
// reader lets go, the column is there and the main window opens without
// another key and without a box.
TEST_F(ArranqueReal, AKeyGivenDuringTheColumnsWaitIsTheGoAhead)
{
    SqliteCrudo otro(base.Archivo());
    ASSERT_TRUE(otro.Ejecutar(QStringLiteral("BEGIN; SELECT count(*) FROM CMD"))) << otro.Error().toStdString();
    ProgramaReal p;
    QString motivo;
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo)) << motivo.toStdString();
    const QString splash = p.EsperarVentana(QStringLiteral("Tarvex"), {}, EventosX::kArranque);
    ASSERT_FALSE(splash.isEmpty()) << p.Salida().toStdString();
    // The write has begun (its journal is there) and waits for the reader.
    ASSERT_TRUE(EventosX::Esperar([&] { return QFileInfo::exists(base.Archivo() + QStringLiteral("-journal")); },
                                  EventosX::kArranque));
    p.Enfocar(splash);
    p.Teclas({QStringLiteral("space")});
    EXPECT_TRUE(otro.Ejecutar(QStringLiteral("COMMIT")));
    const QString principal = p.EsperarVentana(QStringLiteral("Tarvex - Versión"), {}, EventosX::kArranque);
    EXPECT_FALSE(principal.isEmpty()) << p.Salida().toStdString();
    EXPECT_TRUE(p.Cajas().isEmpty()) << p.Cajas().join(" | ").toStdString();
    EXPECT_TRUE(base.Crudo().Columnas(QStringLiteral("CMD")).contains(QStringLiteral("CMD_PassWord")));
}

// Damaged pages past the first (the key opens the file): told as damaged, the
// backup named, and after the box the maintenance window, where it can be
// restored; the file is left as it was.
TEST_F(ArranqueReal, ADamagedFileIsToldAsDamagedAndTheMaintenanceWindowOffered)
{
    QByteArray datos;
    {
        QFile f(base.Archivo());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        datos = f.readAll();
        const qint64 k = datos.size() * 3 / 4;
        datos[k] = char(datos[k] ^ 0x5A);
        f.seek(0);
        f.write(datos);
    }
    ProgramaReal p;
    QString motivo;
    ASSERT_TRUE(p.Iniciar(base.Carpeta(), &motivo)) << motivo.toStdString();
    const QString caja = p.EsperarCaja(1);
    EXPECT_EQ(caja.toStdString(), "El archivo de datos está dañado\nRecuperar desde el Backup ...");
    EXPECT_FALSE(caja.contains(QStringLiteral("Password")));
    p.Responder(1);
    // After the box the splash waits for a key, then the maintenance window.
    const QString mantenimiento = p.HacerYEsperar(
        QStringLiteral("the maintenance window"),
        [&] {
            for (const auto& [id, nombre] : p.Ventanas())
                if (nombre == QStringLiteral("Tarvex")) {
                    p.Enfocar(id);
                    p.Teclas({QStringLiteral("space")});
                }
        },
        [&] { return p.VentanaNueva(QStringLiteral("Respaldo y Recuperación de datos")); }, true);
    EXPECT_FALSE(mantenimiento.isEmpty()) << p.Salida().toStdString();
    QFile f(base.Archivo());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == datos);
}

} // namespace
