// The monthly return's windows that write the data file, while another
// program holds it, driven on a real X server by the user's clicks and keys:
// CP03's "Guardar", "Imprimir Formulario CP03" and "Borrar Per.", and the
// registers' import. Each waits for the file, shows that it waits, and then
// fails with its cause keeping what was typed, or goes through
// (tests/support/EsperaEnVentana.h).
#include "helper_mensual.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FechaJet.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"
#include "support/FallaProvocada.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using EsperaEnVentana::Dijo;
using EsperaEnVentana::Probar;
using EsperaEnVentana::Teclear;

// On a real X server, each window action is run against a data file that another program holds.
// EsperaEnVentana::Probar checks both the failed and the completed outcome.
class EsperaMensualX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        // The index history ends with the month of the file's making.
        Entorno::FijarHoy(QDate(2003, 11, 20));
        ConBaseTemporal::SetUp();
        // The random source is fixed at 0.25, so the name of the printed file is the same on every
        // run.
        Entorno::FijarRnd([] { return 0.25; });
        // MiPath is saved here and restored in TearDown. Pointing it at the temporary folder makes
        // the print write its file into Archivos there.
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
        // Both drive variables are cleared, so a value set in the environment cannot change where
        // files go.
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        // September and October returns. October, the one the window opens on, has a line with a
        // base of 3000 at 3%.
        Mensual::Retorno(d, cp01, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
        sid = Mensual::Retorno(d, cp01, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 20));
        Mensual::LineaRetorno(d, sid, "11111", "Com1:VENTA DE ROPA", 3000, 3);
    }
    void TearDown() override
    {
        MiModulo::MiPath = anterior;
        Entorno::FijarRnd({});
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }
    // A text snapshot of the rows of the given tables, used inside estado to compare data before
    // and after a step.
    QString Filas(const QStringList& tablas = {"Form_Sid3", "Form_Sid3_Act"})
    {
        return EsperaEnVentana::Filas(*base, tablas);
    }
    // The files in Archivos, sorted by name, so the list compares the same way every time.
    QStringList Archivos() const
    {
        return QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files, QDir::Name);
    }

    QString anterior;
    qlonglong cmd = 0, cp01 = 0, sid = 0;
};

TEST_F(EsperaMensualX, ElGuardarElImprimirYElBorrarPer)
{
    Dlg::Guion guion;
    std::unique_ptr<Frm_SID3> f = Mensual::Ventana(cmd, cp01);
    f->resize(900, 700);
    f->show();
    ASSERT_TRUE(EventosX::Activa(f.get()));
    // The window starts on the October return.
    ASSERT_EQ(f->Sid_ID->text(), QString::number(sid));

    Probar({.nombre = "Guardar",
            .ventana = [&] { return f.get(); },
            .antes = [&] { Teclear(f->FechaPago, QStringLiteral("24/11/2003"), true); },
            .hacer = [&] { return EventosX::Clic(f->Cmd_Guardar); },
            .estado = [&] { return f->Sid_ID->text() + f->FechaPago->text() + Filas(); },
            .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos..."))); },
            .hecha =
                [&] {
                    // The stored payment date, converted from its Jet value, must be the
                    // 24/11/2003 typed in antes.
                    EXPECT_EQ(FechaJet::Fecha(base->Crudo()
                                                  .Valor(QStringLiteral("SELECT Sid_Fecha_Pago FROM Form_Sid3 WHERE "
                                                                        "Sid_ID = %1")
                                                             .arg(sid))
                                                  .toDouble()),
                              QDate(2003, 11, 24));
                }},
           *base);

    // The print stores the return first, then draws it and writes its file.
    Probar({.nombre = "Imprimir Formulario CP03",
            .ventana = [&] { return f.get(); },
            .antes =
                [&] {
                    // The deposited amount is typed as the total contribution the window shows.
                    Teclear(f->ImporteDepositado, f->TotalContrib->text(), true);
                    // The printer is sent to a PDF in the temporary folder, and returning true
                    // accepts the print dialog.
                    guion.Impresora([this](QPrinter& p) {
                        p.setOutputFormat(QPrinter::PdfFormat);
                        p.setOutputFileName(base->Carpeta() + QStringLiteral("/salida.pdf"));
                        return true;
                    });
                },
            .hacer = [&] { return EventosX::Clic(f->Cmd_Imprimir); },
            .estado =
                [&] {
                    // The state joins the amount typed, the page count, the written files and the
                    // table rows.
                    return f->ImporteDepositado->text() + QString::number(f->VSPrinter1()->PageCount()) +
                        Archivos().join(' ') + Filas();
                },
            .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos..."))); },
            .hecha =
                [&] {
                    EXPECT_EQ(f->VSPrinter1()->PageCount(), 1);
                    EXPECT_TRUE(f->Vista->isVisible());
                    // Exactly one file, whose name comes from the fixed random value set in SetUp.
                    EXPECT_EQ(Archivos(), QStringList{QStringLiteral("CP03SID3_250000000.txt")});
                }},
           *base);
    // The preview must be closed before the delete step can use the window.
    ASSERT_TRUE(EventosX::Clic(f->Cmd_PreviewCancel()));
    ASSERT_TRUE(EventosX::Esperar([&] { return !f->Vista->isVisible(); }));

    // The script answers "Sí" to the delete question.
    Probar({.nombre = "Borrar Per.",
            .ventana = [&] { return f.get(); },
            .antes = [&] { guion.Boton(Dlg::vbYes); },
            .hacer = [&] { return EventosX::Clic(f->Cmb_Borrar); },
            .estado = [&] { return f->Sid_ID->text() + QString::number(f->Lst_Periodos->count()) + Filas(); },
            .fallida = [&] { EXPECT_TRUE(FallaALaVista(*f, QStringLiteral("Error: ") + MotivoFalla::kBloqueo)); },
            .hecha =
                [&] {
                    // After the delete only September is left. The list holds one period and
                    // Sid_ID moves off the deleted return.
                    EXPECT_FALSE(f->FallaVisible());
                    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3")), 1);
                    EXPECT_EQ(f->Lst_Periodos->count(), 1);
                    EXPECT_NE(f->Sid_ID->text(), QString::number(sid));
                }},
           *base);
}

// The withholdings' register of the return, its import panel on a file of three rows.
TEST_F(EsperaMensualX, LaImportacionDeRegistros)
{
    // Three identical CRLF rows, so a full import stores exactly three withholdings.
    const QString archivo = base->Carpeta() + QStringLiteral("/registros.txt");
    {
        QFile a(archivo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        for (int i = 0; i < 3; ++i) a.write("17/10/2003\tAJUSTE\t2.345,60\tAGENTE NORTE SRL\t30 71234567 1\r\n");
    }
    QLineEdit monto;
    QLabel cantidad;
    // The register belongs to the October return, month 10 of 2003.
    Frm_Registraciones r(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                          QStringLiteral("10"), QStringLiteral("2003")});
    r.show();
    ASSERT_TRUE(EventosX::Activa(&r));
    Dlg::Guion guion;
    // The script supplies this path to the file dialog opened by Importar.
    guion.Archivo(archivo);
    ASSERT_TRUE(EventosX::Clic(r.Importar));
    // The import panel must be showing before its "Ingresar Datos" button can be clicked.
    ASSERT_TRUE(EventosX::Esperar([&] { return r.vsImport->isVisible(); }));
    // Olvidar clears the earlier messages, so each outcome compares only the messages from this
    // step.
    Probar({.nombre = "Ingresar Datos",
            .ventana = [&] { return &r; },
            .antes = [&] { guion.Olvidar(); },
            .hacer = [&] { return EventosX::Clic(r.vsImport->Com_IngresarDatos); },
            .estado = [&] { return Filas({QStringLiteral("Retenciones")}); },
            .fallida =
                [&] {
                    // Its cause, that nothing was stored, and no more: nobody cancelled the transfer.
                    EXPECT_EQ(guion.Mensajes().join(" | ").toStdString(),
                              (QStringLiteral("Error al acceder a la base de datos...\r\n") + MotivoFalla::kBloqueo +
                               QStringLiteral("\r\nNingún registro fue ingresado..."))
                                  .toStdString());
                },
            .hecha =
                [&] {
                    // The messages count three rows and report that the import finished.
                    EXPECT_EQ(guion.Mensajes().join(" | ").toStdString(),
                              "3 registros ingresados...\r\nImportación de datos finalizada satisfactoriamente...");
                    // All three rows of the file are stored.
                    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Retenciones")), 3);
                }},
           *base);
}

} // namespace
