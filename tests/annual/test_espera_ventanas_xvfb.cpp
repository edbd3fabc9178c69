// The annual return's window, opened by the main window's CP 02 button, while
// another program holds the data file, driven on a real X server by the
// user's clicks and keys: "Borrar" of a stored return, "Guardar" and
// "Imprimir" of a new one. Each waits for the file, shows that it waits, and
// then fails with its cause keeping what was typed, or goes through
// (tests/support/EsperaEnVentana.h).
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace CP02;

namespace {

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

} // namespace
