// The maintenance window while another program holds the data file in the
// middle of a write, driven on a real X server by the user's clicks. The
// window waits for no statement of the data layer: its backup copies the file
// as the other program leaves it until it commits (a writer's pending rows
// are not in the file yet), at once; its restore does not replace a file in
// use, and says so after its short wait. Neither leaves anything half-made.
#include "helper_respaldo.h"
#include "maintenance/Frm_Backup.h"
#include "platform/Dialogos.h"
#include "platform/MotivoBase.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace {

using namespace prueba;

class EsperaRespaldoX : public EscenarioRespaldo {
protected:
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        REQUIERE_EVENTOS_X();
        Frm_Backup::FijarFinPrograma([] {});
        Unidad('A', CarpetaA());
        Escribir(EnActual("Ruduvuz.mdb"),
                 BaseModificada("CREATE TABLE Prueba (n INTEGER); INSERT INTO Prueba VALUES (1);"));
        ventana = std::make_unique<Frm_Backup>();
        ventana->show();
    }
    void TearDown() override
    {
        ventana.reset();
        Frm_Backup::FijarFinPrograma({});
        EscenarioRespaldo::TearDown();
    }
    qlonglong Filas() { return SqliteCrudo(EnActual("Ruduvuz.mdb")).Valor("SELECT count(*) FROM Prueba").toLongLong(); }
    // Clicks `boton`; the boxes it shows, and how long it took.
    QString Pulsar(QPushButton* boton, qint64* ms)
    {
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes); // the restore's "Quiere reemplazarlo..."
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_TRUE(EventosX::Clic(boton));
        *ms = reloj.elapsed();
        return guion.Mensajes().join(QStringLiteral(" | "));
    }

    std::unique_ptr<Frm_Backup> ventana;
};

TEST_F(EsperaRespaldoX, ElRespaldoYLaRecuperacionConElArchivoTomado)
{
    ASSERT_TRUE(EventosX::Activa(ventana.get(), EventosX::kArranque));
    auto otro = std::make_unique<SqliteCrudo>(EnActual("Ruduvuz.mdb"));
    ASSERT_TRUE(otro->Ejecutar("BEGIN IMMEDIATE; INSERT INTO Prueba VALUES (2)")) << otro->Error().toStdString();
    const QByteArray tomado = Leer(EnActual("Ruduvuz.mdb"));
    const QStringList archivos = Listado(Actual()); // the other program's journal beside it
    qint64 ms = 0;
    EXPECT_EQ(Pulsar(ventana->CopiarDiskette, &ms).toStdString(), "Backup finalizado con éxito...");
    EXPECT_LT(ms, 10000);
    EXPECT_EQ(
        Pulsar(ventana->RecupDeDiskette, &ms).toStdString(),
        (QStringLiteral("Descompresión incompleta...\r\nRuduvuz.mdb: ") + MotivoBase(SQLITE_BUSY, {})).toStdString());
    EXPECT_TRUE(Leer(EnActual("Ruduvuz.mdb")) == tomado);
    EXPECT_EQ(Listado(Actual()), archivos);

    // The other program's write ends as it would have.
    ASSERT_TRUE(otro->Ejecutar("COMMIT")) << otro->Error().toStdString();
    otro.reset();
    EXPECT_EQ(Filas(), 2);
    // The backup holds the file as it stood: without the row then pending.
    const QString hecho = Pulsar(ventana->RecupDeDiskette, &ms);
    EXPECT_TRUE(hecho.endsWith(QStringLiteral("Descompresión finalizada..."))) << hecho.toStdString();
    EXPECT_EQ(Filas(), 1);
}

} // namespace
