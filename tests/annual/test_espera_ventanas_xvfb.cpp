// The annual return's window, opened by the main window's CP 02 button, while
// another program holds the data file, driven on a real X server by the
// user's clicks and keys: "Borrar" of a stored return, "Guardar" and
// "Imprimir" of a new one. Each waits for the file, shows that it waits, and
// then fails with its cause keeping what was typed, or goes through
// (tests/support/EsperaEnVentana.h). And the window opened while the file is
// held past the wait: it says so once, and its first print, the file free,
// names the taxpayer it could not read.
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "helper_impresion_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/EsperaDatos.h"
#include "platform/VSPrinter.h"
#include "shell/Acciones.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/EsperaEnVentana.h"
#include "support/DiscoConFallas.h"
#include "support/EventosX.h"
#include "support/Modal.h"
#include "support/TomadoEntreLecturas.h"

#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace CP02;

namespace {

// Whether a box shows text on the screen: pixels of its inside well darker
// than its background (the colour most of it has), from a picture of it.
bool MuestraTexto(QWidget* caja)
{
    QGuiApplication::sync();
    const QPoint p = caja->mapToGlobal(QPoint(0, 0));
    const QImage foto = caja->screen()
                            ->grabWindow(0, p.x() + 4, p.y() + 4, caja->width() - 8, caja->height() - 8)
                            .toImage()
                            .convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> cuenta;
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x) ++cuenta[foto.pixel(x, y)];
    QRgb fondo = 0;
    int mas = -1;
    for (auto it = cuenta.cbegin(); it != cuenta.cend(); ++it)
        if (it.value() > mas) {
            mas = it.value();
            fondo = it.key();
        }
    int oscuros = 0;
    for (int y = 0; y < foto.height(); ++y)
        for (int x = 0; x < foto.width(); ++x)
            oscuros += qGray(foto.pixel(x, y)) + 80 < qGray(fondo);
    return oscuros > 20;
}

using EsperaEnVentana::Dijo;
using EsperaEnVentana::Probar;
using EsperaEnVentana::Teclear;

class EsperaAnualX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2005, 3, 10));
        Entorno::FijarRnd([] { return 0.123456789; });
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
        AccesoDatos& d = base->Datos();
        const qlonglong cmd = NuevoContribuyente(d);
        cp01 = NuevaInscripcion(d, cmd, QDate(2004, 1, 10));
        NuevaActividad(d, 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
        NuevaActividad(d, 3, cp01, QStringLiteral("33"), QStringLiteral("ALQUILER"), QDate(2001, 2, 1));
        for (int anio : {2002, 2003}) NuevaDeclaracion(d, cp01, anio, QStringLiteral("Original"));
        principal.Cmd_ID->setText(QString::number(cmd));
        principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    }
    void TearDown() override
    {
        MiModulo::MiPath = anterior;
        Entorno::FijarRnd({});
        Entorno::FijarHoy(QDate());
        Modulos::Olvidar();
        if (base) ConBaseTemporal::TearDown();
    }
    QString Filas() { return EsperaEnVentana::Filas(*base, {"CP02", "Cp02_ImpAnual", "Cp02_AnticMin"}); }

    PrincipalCP02 principal;
    QString anterior;
    qlonglong cp01 = 0;
};

TEST_F(EsperaAnualX, ElBorrarElGuardarYElImprimir)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_TRUE(EventosX::Activa(&f));
        ASSERT_TRUE(f.Cbox_Buscar->currentItem());
        ASSERT_EQ(f.Cbox_Buscar->currentItem()->text(), QStringLiteral("Período 2003 Original"));
        Probar(
            {.nombre = "Borrar",
             .ventana = [&] { return &f; },
             .antes = [&] { guion.Boton(Dlg::vbYes); },
             .hacer = [&] { return EventosX::Clic(f.Cmd_Borrar); },
             .estado = [&] { return f.CP02_ID->text() + QString::number(f.Cbox_Buscar->count()) + Filas(); },
             .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al borrar el período selecciondo..."))); },
             .hecha =
                 [&] {
                     EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CP02")), 1);
                     EXPECT_EQ(f.Cbox_Buscar->count(), 1);
                 }},
            *base);

        // A new return of 2004 with the registration's two activities.
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QStringLiteral("2004"));
        f.Cmd_AcepPeriodo_Click();
        f.TablaImpAnual.SetValue(0, ColNumEmp, QStringLiteral("4"));
        f.TablaImpAnual.SetValue(1, ColNumEmp, QStringLiteral("9"));
        Probar({.nombre = "Guardar",
                .ventana = [&] { return &f; },
                .antes = [&] { Teclear(f.NumEmpleados, QStringLiteral("9")); },
                .hacer = [&] { return EventosX::Clic(f.Cmd_Guardar); },
                .estado = [&] { return f.CP02_ID->text() + f.NumEmpleados->text() + Filas(); },
                .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos..."))); },
                .hecha =
                    [&] {
                        EXPECT_GT(f.CP02_ID->text().toLongLong(), 0);
                        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CP02"), QStringLiteral("CP02_Periodo = 2004")),
                                  1);
                    }},
               *base);

        // The print stores the return again, then draws its two pages.
        Probar({.nombre = "Imprimir",
                .ventana = [&] { return &f; },
                .antes =
                    [&] {
                        Teclear(f.NumEmpleados, QStringLiteral("10"));
                        guion.Impresora([](QPrinter& p) {
                            p.setPageSize(QPageSize(QPageSize::A4));
                            return true;
                        });
                    },
                .hacer = [&] { return EventosX::Clic(f.Cmd_Imprimir); },
                .estado = [&] { return f.NumEmpleados->text() + QString::number(f.VSPrinter1->PageCount()) + Filas(); },
                .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos..."))); },
                .hecha =
                    [&] {
                        EXPECT_EQ(f.VSPrinter1->PageCount(), 2);
                        EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Cp02_NumEmpleados FROM CP02 WHERE "
                                                                     "CP02_ID = ") +
                                                      f.CP02_ID->text()),
                                  10);
                    }},
               *base);
    }));
}

// Opened while another program holds the file past the wait: the window
// reads its registration row, says why it could not, once, and reads no
// more (the name box shows nothing). The file free, "Buscar" lists the
// returns, and "Imprimir" of the one chosen reads the registration row
// first: page 1 and the file's line name the taxpayer, and the return is
// stored over itself.
TEST_F(EsperaAnualX, LaAperturaConElArchivoTomado)
{
    AccesoDatos& d = base->Datos();
    const qlonglong d2003 = base->Crudo().Valor(QStringLiteral("SELECT CP02_ID FROM CP02 WHERE CP02_Periodo = 2003"))
                                .toLongLong();
    ASSERT_EQ(d.Ejecutar(QStringLiteral("UPDATE CP02 SET Cp02_NumEmpleados = 2 WHERE CP02_ID = ?"), QStringLiteral("OK"),
                         {d2003}),
              QStringLiteral("OK"));
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_Exento, "
                                        "CPIA_BaseImponible, CPIA_Alicuota, CPIA_NumEmp) VALUES (?, '11', "
                                        "'Com1:KIOSCO', 0, 1000, 3, 2)"),
                         QStringLiteral("OK"), {d2003}),
              QStringLiteral("OK"));
    Dlg::Guion guion;
    // Taken as the window reads its registration row (the main window's own
    // reads before it opens find the file free).
    std::optional<TomadoEntreLecturas> otro;
    otro.emplace(d.Manejador(), base->Archivo(), QStringLiteral("Form_Cp01"), QStringLiteral("CP01_Contribuyente"),
                 EsperaEnVentana::kPlazoCorto);
    bool visto = false;
    std::function<void(QWidget*)> actuar = [&](QWidget* w) {
        auto* f = static_cast<Frm_CP02*>(w);
        if (!f->Activado) {
            QTimer::singleShot(10, w, [&actuar, w] { actuar(w); });
            return;
        }
        visto = true;
        [&] {
            ASSERT_TRUE(EventosX::Activa(f));
            EXPECT_EQ(guion.Mensajes(),
                      QStringList{QStringLiteral("No se pudieron leer los datos...\r\n") + MotivoFalla::kBloqueo});
            EXPECT_FALSE(MuestraTexto(f->Text1(0)));
            EXPECT_EQ(f->Cbox_Buscar->count(), 0);
            EXPECT_TRUE(otro->Tomado());
            otro.reset();

            guion.Olvidar();
            ASSERT_TRUE(EventosX::Clic(f->Cmb_Buscar));
            ASSERT_TRUE(EventosX::Esperar([&] { return f->Cbox_Buscar->count() == 2; }));
            ASSERT_EQ(f->Cbox_Buscar->item(0)->text(), QStringLiteral("Período 2003 Original"));
            ASSERT_TRUE(EventosX::ClicEn(f->Cbox_Buscar->viewport(),
                                         f->Cbox_Buscar->visualItemRect(f->Cbox_Buscar->item(0)).center()));
            ASSERT_TRUE(EventosX::Esperar([&] { return f->CP02_ID->text() == QString::number(d2003); }));
            guion.Impresora([](QPrinter& p) {
                p.setPageSize(QPageSize(QPageSize::A4));
                return true;
            });
            ASSERT_TRUE(EventosX::Clic(f->Cmd_Imprimir));
            ASSERT_TRUE(EventosX::Esperar([&] { return f->VSPrinter1->PageCount() == 2; }))
                << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(guion.Mensajes().filter(MotivoFalla::kBloqueo).isEmpty())
                << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            // Drawn once the window is back in its loop, which a busy machine may delay.
            EXPECT_TRUE(EventosX::Esperar([&] { return MuestraTexto(f->Text1(0)); }, 10000, false));
            const QStringList lineas = LineasArchivo(base->Carpeta() + QStringLiteral("/Archivos/CP02_") +
                                                         f->NumeroFormulario + QStringLiteral(".txt"),
                                                     f->NumeroFormulario);
            ASSERT_EQ(lineas.size(), 2);
            EXPECT_TRUE(lineas[0].contains(QStringLiteral("PEREZ JUAN"))) << lineas[0].toStdString();
        }();
        f->reject();
    };
    AlAbrirseModal(QStringLiteral("Frm_CP02"), actuar, EventosX::kEspera);
    AccionBoton(&principal, QStringLiteral("Cmd_Cp02"));
    EXPECT_TRUE(visto);
    otro.reset();
    // Stored over itself: the same returns and line, and its twelve months now.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CP02")), 2);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Cp02_ImpAnual"), QStringLiteral("CP02_ID = %1").arg(d2003)), 1);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Cp02_AnticMin"), QStringLiteral("CP02_ID = %1").arg(d2003)), 12);
}

} // namespace
