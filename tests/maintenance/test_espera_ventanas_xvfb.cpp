// The maintenance window while another program holds the data file, driven on
// a real X server by the user's clicks. The backup and the safety copy read
// the file as SQLite's readers do: a writer that has not committed yet does
// not hold them up (its pending rows are not in the file), one that holds the
// whole file is waited for; the restore waits for any user of the file. Each
// waits by the program's rule, the notice in the window's bar, and either
// goes through once the file is let go or fails with its cause, leaving
// nothing half-made (tests/support/EsperaEnVentana.h).
#include "helper_respaldo.h"
#include "maintenance/ArchivoRespaldo.h"
#include "maintenance/Frm_Backup.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/MotivoBase.h"
#include "support/AvisoEnPantalla.h"
#include "support/DiscoConFallas.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QImage>
#include <QPushButton>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <sqlcipher/sqlite3.h>

namespace {

using namespace prueba;
using EsperaEnVentana::Probar;

class EsperaRespaldoX : public EscenarioRespaldo {
protected:
    void SetUp() override
    {
        EscenarioRespaldo::SetUp();
        REQUIERE_EVENTOS_X();
        Frm_Backup::FijarFinPrograma([this] { ++finales; });
        Unidad('A', CarpetaA());
        Escribir(EnActual("Ruduvuz.mdb"), BaseModificada("INSERT INTO CMD (CMD_Contribuyente) VALUES ('1')"));
        ventana = std::make_unique<Frm_Backup>();
        ventana->show();
    }
    void TearDown() override
    {
        ventana.reset();
        Frm_Backup::FijarFinPrograma({});
        EscenarioRespaldo::TearDown();
    }
    QString Datos() const { return EnActual("Ruduvuz.mdb"); }
    QString ZipA() const { return QDir(CarpetaA()).filePath("Ruduvuz.zip"); }
    qlonglong Filas() { return SqliteCrudo(Datos()).Valor("SELECT count(*) FROM CMD").toLongLong(); }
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
    int finales = 0;
};

QString Huella(const QString& ruta)
{
    return QString::fromLatin1(QCryptographicHash::hash(Leer(ruta), QCryptographicHash::Sha256).toHex());
}

TEST_F(EsperaRespaldoX, ElRespaldoLaCopiaYLaRecuperacionEsperanElArchivo)
{
    ASSERT_TRUE(EventosX::Activa(ventana.get(), EventosX::kArranque));
    // What a failure may not replace: an earlier backup and an earlier copy.
    Escribir(ZipA(), "backup anterior");
    QDir(Actual()).mkpath("Archivos");
    const QString copia = EnActual("Archivos/Ruduvuz.mdb");
    Escribir(copia, "copia anterior");
    Dlg::Guion guion;
    const auto ultima = [&] { return guion.Mensajes().isEmpty() ? QString() : guion.Mensajes().last(); };
    const auto plazo = [](int ms) { Respaldo::FijarEspera(ms); };
    const auto w = [&] { return ventana.get(); };

    Probar({.nombre = "Copiar en diskette",
            .ventana = w,
            .hacer = [&] { return EventosX::Clic(ventana->CopiarDiskette); },
            .estado = [&] { return Huella(ZipA()) + Listado(CarpetaA()).join(QLatin1Char('|')); },
            .fallida =
                [&] {
                    EXPECT_EQ(ultima(),
                              Dlg::ConMotivo(QStringLiteral("No se pudo realizar el BackUp..."), MotivoFalla::kBloqueo));
                    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Backup"));
                },
            .hecha =
                [&] {
                    EXPECT_EQ(ultima(), QStringLiteral("Backup finalizado con éxito..."));
                    QList<Respaldo::Miembro> miembros;
                    ASSERT_TRUE(Respaldo::ListarMiembros(ZipA(), miembros));
                    ASSERT_EQ(miembros.size(), 1);
                    EXPECT_EQ(miembros.front().nombre, QStringLiteral("Ruduvuz.mdb"));
                },
            .lectura = true},
           Datos(), plazo);

    Probar({.nombre = "Copiar en Disco Rígido",
            .ventana = w,
            .antes = [&] { guion.Boton(Dlg::vbYes); }, // "Está seguro que desea sobreescribir..."
            .hacer = [&] { return EventosX::Clic(ventana->Cmd_DiscoRigido); },
            .estado = [&] { return Huella(copia) + Listado(EnActual("Archivos")).join(QLatin1Char('|')); },
            .fallida =
                [&] {
                    EXPECT_EQ(ultima(), QStringLiteral("Se produjo el siguiente error: \r\n") + MotivoFalla::kBloqueo +
                                  QStringLiteral("\r\n\r\nEl archivo no pudo copiarse..."));
                },
            .hecha =
                [&] {
                    EXPECT_EQ(ultima(), QStringLiteral("Archivo copiado..."));
                    EXPECT_EQ(Huella(copia), Huella(Datos()));
                },
            .lectura = true},
           Datos(), plazo);

    // The backup holds one row; the file gains another, which the restore takes away.
    ASSERT_TRUE(SqliteCrudo(Datos()).Ejecutar("INSERT INTO CMD (CMD_Contribuyente) VALUES ('2')"));
    Probar({.nombre = "Recuperar de diskette",
            .ventana = w,
            .antes = [&] { guion.Boton(Dlg::vbYes); }, // "Quiere reemplazarlo..."
            .hacer = [&] { return EventosX::Clic(ventana->RecupDeDiskette); },
            .estado = [&] { return Huella(Datos()) + Listado(Actual()).join(QLatin1Char('|')); },
            .fallida =
                [&] {
                    EXPECT_EQ(ultima(), Dlg::ConMotivo(QStringLiteral("Descompresión incompleta..."),
                                                       QStringLiteral("Ruduvuz.mdb: ") + MotivoFalla::kBloqueo));
                },
            .hecha =
                [&] {
                    EXPECT_EQ(ultima(), QStringLiteral("Descompresión finalizada..."));
                    EXPECT_EQ(Filas(), 1);
                }},
           Datos(), plazo);
}

// A click on "Salir" while the backup waits for the file is dropped, not
// acted on once the wait is over: the window stays.
TEST_F(EsperaRespaldoX, UnClicDuranteLaEsperaNoSeHace)
{
    ASSERT_TRUE(EventosX::Activa(ventana.get(), EventosX::kArranque));
    Respaldo::FijarEspera(EsperaDatos::kPlazo); // let go from the watch, once the notice shows
    BloqueoExterno otro(Datos(), true);
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    AvisoEnPantalla aviso(ventana.get());
    ASSERT_TRUE(aviso.Valido()) << aviso.Error().toStdString();
    const QPoint salir = ventana->Command1->mapToGlobal(ventana->Command1->rect().center());
    const std::string clic = "xdotool mousemove " + std::to_string(salir.x()) + " " + std::to_string(salir.y()) +
        " click 1";
    int resultado = -1;
    aviso.Vigilar([&] {
        resultado = std::system(clic.c_str());
        otro.Soltar();
    });
    const int descartados = EsperaDatos::Descartados();
    Dlg::Guion guion;
    EXPECT_TRUE(EventosX::Clic(ventana->CopiarDiskette));
    aviso.Terminar();
    EXPECT_TRUE(aviso.Visto());
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Backup finalizado con éxito...")});
    // Its press and release come in now, and are dropped.
    EXPECT_TRUE(EventosX::Esperar([&] { return EsperaDatos::Descartados() >= descartados + 2; }, 10000));
    EXPECT_TRUE(ventana->isVisible());
    EXPECT_EQ(finales, 0);
}

// A writer that has not committed holds up neither the backup, which takes
// the file as it stands (without the rows then pending), nor lets the restore
// replace the file under it.
TEST_F(EsperaRespaldoX, UnaEscrituraSinConfirmarNoDetieneElRespaldo)
{
    ASSERT_TRUE(EventosX::Activa(ventana.get(), EventosX::kArranque));
    auto otro = std::make_unique<SqliteCrudo>(Datos());
    ASSERT_TRUE(otro->Ejecutar("BEGIN IMMEDIATE; INSERT INTO CMD (CMD_Contribuyente) VALUES ('2')")) << otro->Error().toStdString();
    const QByteArray tomado = Leer(Datos());
    const QStringList archivos = Listado(Actual()); // the other program's journal beside it
    qint64 ms = 0;
    Respaldo::FijarEspera(EsperaDatos::kPlazo);
    EXPECT_EQ(Pulsar(ventana->CopiarDiskette, &ms).toStdString(), "Backup finalizado con éxito...");
    EXPECT_LT(ms, EsperaDatos::kPlazo / 2) << "it waited for a writer that had not committed";
    Respaldo::FijarEspera(kEsperaArchivo);
    EXPECT_EQ(
        Pulsar(ventana->RecupDeDiskette, &ms).toStdString(),
        (QStringLiteral("Descompresión incompleta...\r\nRuduvuz.mdb: ") + MotivoBase(SQLITE_BUSY, {})).toStdString());
    EXPECT_TRUE(Leer(Datos()) == tomado);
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

// While the restore waits for a held file, the screen shows both bars empty
// (the lower one without a figure), the wait's notice in the upper one:
// nothing is done yet.
TEST_F(EsperaRespaldoX, LasBarrasMuestranLaEsperaDeLaRecuperacionSinTerminar)
{
    ASSERT_TRUE(EventosX::Activa(ventana.get(), EventosX::kArranque));
    CrearZip(ZipA(), {{"Ruduvuz.mdb", BaseDelPrograma()}});
    // The lower bar as the window draws it full and empty.
    auto dibujo = [&](int porcentaje) {
        ventana->Menor->setStatusPercent(porcentaje);
        return ventana->Menor->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage llena = dibujo(100), vacia = dibujo(0);
    ASSERT_NE(llena, vacia);
    Respaldo::FijarEspera(EsperaDatos::kPlazo); // let go from the watch, once the notice shows
    BloqueoExterno otro(Datos(), true);
    ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
    AvisoEnPantalla aviso(ventana.get());
    ASSERT_TRUE(aviso.Valido()) << aviso.Error().toStdString();
    aviso.Vigilar([&] { otro.Soltar(); });
    qint64 ms = 0;
    const QString hecho = Pulsar(ventana->RecupDeDiskette, &ms);
    aviso.Terminar();
    EXPECT_TRUE(hecho.endsWith(QStringLiteral("Descompresión finalizada..."))) << hecho.toStdString();
    ASSERT_TRUE(aviso.Visto());
    const QRect lugar(ventana->Menor->mapTo(ventana.get(), QPoint(0, 0)), ventana->Menor->size());
    const QImage enPantalla = aviso.Durante().copy(lugar);
    auto distintos = [&](const QImage& a) {
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = enPantalla.pixel(x, y);
                n += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 48;
            }
        return n;
    };
    const int aVacia = distintos(vacia), aLlena = distintos(llena);
    EXPECT_LT(aVacia, aLlena / 4) << "the lower bar during the wait differs from an empty one in " << aVacia
                                  << " pixels, from a full one in " << aLlena;
    // Afterwards, both bars cleared, as every restore leaves them.
    EXPECT_EQ(ventana->Menor->statusPercent(), 0);
    EXPECT_EQ(ventana->Mayor->statusPercent(), 0);
}

} // namespace
