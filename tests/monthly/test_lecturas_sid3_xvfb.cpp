// The monthly return on a real X server, as the user meets it: a return
// chosen in the list while another program holds the data file keeps the
// return shown on the screen, and the registers dialog closed by its
// window's close box after an import hands the return the totals stored.
#include "helper_mensual.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/PanelImportacion.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/FechaJet.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/MiModulo.h"
#include "support/AvisoEnPantalla.h"
#include "support/BaseTemporal.h"
#include "support/CierreX.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"
#include "support/FallaProvocada.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"
#include "support/TomadoEntreLecturas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include "platform/GrillaEnlazada.h"
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using EsperaEnVentana::Dijo;
using EsperaEnVentana::Probar;

class LecturasSid3X : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        // The index history ends with the month of the file's making.
        Entorno::FijarHoy(QDate(2003, 11, 20));
        ConBaseTemporal::SetUp();
        AccesoDatos& d = base->Datos();
        const Mensual::DosTramites t = Mensual::CrearDosTramites(d);
        cmd = t.cmd;
        viejo = t.viejo;
        nuevo = t.nuevo;
        s1 = t.s1;
        s2 = t.s2;
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }
    std::unique_ptr<Frm_SID3> abrir()
    {
        std::unique_ptr<Frm_SID3> f = Mensual::Ventana(cmd, nuevo);
        f->resize(1000, 720);
        f->show();
        return f;
    }
    qlonglong cmd = 0, viejo = 0, nuevo = 0, s1 = 0, s2 = 0;
};

// The other return chosen by a click on its item while the file is held:
// held past the wait, the header, the boxes and the lines on the screen stay
// those of the return shown, whose item is chosen again, and the stored rows
// are untouched; held for a moment, the other return comes whole, its own
// filing's name on the screen.
TEST_F(LecturasSid3X, AReturnChosenWhileTheFileIsHeld)
{
    Dlg::Guion guion;
    std::unique_ptr<Frm_SID3> f = abrir();
    ASSERT_TRUE(EventosX::Activa(f.get()));
    ASSERT_EQ(f->Sid_ID->text().toLongLong(), s2);
    ASSERT_TRUE(EnPantalla(f->Text1(0)));
    // The two tries click one item a moment apart: neither is a double click.
    EventosX::DobleClic doble;
    auto elegir = [&](int fila) {
        QListWidget* l = f->Lst_Periodos;
        return EventosX::ClicEn(l->viewport(), l->visualItemRect(l->item(fila)).center());
    };
    Probar({.nombre = "a click on the other return",
            .ventana = [&] { return f.get(); },
            .antes = [&] { guion.Olvidar(); },
            .hacer = [&] { return elegir(1); },
            .estado =
                [&] {
                    return f->Sid_ID->text() + f->CP01_ID->text() + CajasLigadas(*f).join('|') +
                        QString::number(f->Lst_Periodos->currentRow()) +
                        EsperaEnVentana::Filas(*base, {"Form_Sid3", "Form_Sid3_Act"});
                },
            .fallida =
                [&] {
                    // The return's first read is its lines: their message, with the cause.
                    EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al cargar datos...")));
                    EXPECT_EQ(guion.Mensajes().size(), 1);
                    EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ NUEVO"));
                    EXPECT_TRUE(EnPantalla(f->Text1(0)));
                    EXPECT_TRUE(EnPantalla(f->Gravado));
                },
            .hecha =
                [&] {
                    EXPECT_TRUE(guion.Mensajes().isEmpty());
                    EXPECT_EQ(f->Sid_ID->text().toLongLong(), s1);
                    EXPECT_EQ(f->CP01_ID->text().toLongLong(), viejo);
                    EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ VIEJO"));
                    EXPECT_EQ(f->Gravado->text(), QStringLiteral("1.000,00"));
                    EXPECT_TRUE(EnPantalla(f->Text1(0)));
                    EXPECT_TRUE(EnPantalla(f->Gravado));
                },
            .lectura = true},
           *base);
    // "Guardar" then stores the return shown on its own filing.
    guion.Olvidar();
    ASSERT_TRUE(EventosX::Clic(f->Cmd_Guardar));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Valor(QStringLiteral("Select CP01_ID from Form_Sid3 where Sid_ID = %1").arg(s1)).toLongLong(), viejo);
    EXPECT_EQ(c.Valor(QStringLiteral("Select CP01_ID from Form_Sid3 where Sid_ID = %1").arg(s2)).toLongLong(), nuevo);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3_Act"), QStringLiteral("Sid_ID = %1").arg(s2)), 1);
}

// Percepciones of the return shown: 3 rows, 1.375,06, stored with the return.
// An import of 3 rows more, then the dialog closed by its window's close box
// with the import panel still showing: the return's box shows 2.750,12 on
// the screen, and the return is stored with it and 6 rows.
TEST_F(LecturasSid3X, TheRegistersClosedByTheirCloseBoxAfterAnImport)
{
    AccesoDatos& d = base->Datos();
    for (double m : {458.35, 458.35, 458.36})
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Percepciones (Sid_ID, Per_Fecha, Per_Monto, Per_Concepto, "
                                            "Per_CUIT) VALUES (?, ?, ?, 'PREVIA', '30712345671')"),
                             QStringLiteral("OK"), {s2, QDate(2003, 10, 3), m}),
                  QStringLiteral("OK"));
    ASSERT_EQ(d.Ejecutar(QStringLiteral("UPDATE Form_Sid3 SET Sid_Percepciones = 1375.06, Sid_Percepcion_NumReg = 3 "
                                        "WHERE Sid_ID = ?"),
                         QStringLiteral("OK"), {s2}),
              QStringLiteral("OK"));
    const QString archivo = base->Carpeta() + QStringLiteral("/registros.txt");
    {
        QFile a(archivo);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        for (const char* m : {"458,35", "458,35", "458,36"})
            a.write(QByteArray("17/10/2003\tAJUSTE\t") + m + "\tAGENTE NORTE SRL\t30 71234567 1\r\n");
    }
    Dlg::Guion guion;
    guion.Archivo(archivo);
    std::unique_ptr<Frm_SID3> f = abrir();
    ASSERT_TRUE(EventosX::Activa(f.get()));
    f->vsIndexTab1->setCurrentIndex(1);
    ASSERT_EQ(f->Contrib(1)->text(), QStringLiteral("1.375,06"));

    // The register opens as the deduction box opens it; the user works in it
    // while it runs its own loop.
    bool cerradoPorSuMarco = false;
    AlAbrirseModal(QStringLiteral("Frm_Registraciones"), [&](QWidget* v) {
        auto* r = qobject_cast<Frm_Registraciones*>(v);
        ASSERT_NE(r, nullptr);
        auto trabajar = [&] {
            ASSERT_TRUE(EventosX::Activa(r));
            ASSERT_TRUE(EventosX::Esperar([&] { return r->Lab_MontoTotal->text() == QStringLiteral("1.375,06"); }));
            ASSERT_TRUE(EventosX::Clic(r->Importar));
            ASSERT_TRUE(EventosX::Esperar([&] { return r->vsImport->isVisible(); }));
            ASSERT_TRUE(EventosX::Clic(r->vsImport->Com_IngresarDatos));
            ASSERT_TRUE(EventosX::Esperar([&] { return r->vsImport->Command2->isEnabled(); }));
            ASSERT_EQ(base->Crudo().Contar(QStringLiteral("Percepciones")), 6);
            ASSERT_TRUE(r->vsImport->isVisible());
            ASSERT_TRUE(CierreX::PedirCierre(r));
            ASSERT_TRUE(EventosX::Esperar([&] { return !r->isVisible(); }));
            cerradoPorSuMarco = true;
        };
        trabajar();
        if (r && r->isVisible()) r->reject(); // a failed step leaves no dialog waiting for ever
    });
    f->CallRegistraciones(1);
    ASSERT_TRUE(cerradoPorSuMarco);

    EXPECT_EQ(f->Contrib(1)->text(), QStringLiteral("2.750,12"));
    EXPECT_EQ(f->Contrib_Reg(1)->text(), QStringLiteral("6"));
    EXPECT_TRUE(EnPantalla(f->Contrib(1)));
    SqliteCrudo& c = base->Crudo();
    EXPECT_DOUBLE_EQ(
        c.Valor(QStringLiteral("Select Sid_Percepciones from Form_Sid3 where Sid_ID = %1").arg(s2)).toDouble(),
        2750.12);
    EXPECT_EQ(c.Valor(QStringLiteral("Select Sid_Percepcion_NumReg from Form_Sid3 where Sid_ID = %1").arg(s2)).toInt(),
              6);
}

// Percepciones of the return shown: C1 100, C2 200, C3 300. C3, or C1,
// chosen by a click, another program deletes C2, and the user clicks C2's
// line: named gone, it leaves the list, read again with its totals (2 rows,
// 400,00); the row chosen first stays in the entry panel and its line is the
// one current and highlighted (with C1 chosen, not C3, which took C2's
// place under the pointer). "Salir" by a click hands CP03 the totals of the
// rows stored.
TEST_F(LecturasSid3X, ARowClickedAfterAnotherProgramDeletedIt)
{
    AccesoDatos& d = base->Datos();
    SqliteCrudo& c = base->Crudo();
    struct Caso {
        const char* elegida;
        int fila; // its line before and after C2 leaves the list
        int despues;
    };
    for (const Caso& k : {Caso{"C3", 2, 1}, Caso{"C1", 0, 0}}) {
        SCOPED_TRACE(k.elegida);
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Percepciones")));
        int dia = 0;
        for (double m : {100.0, 200.0, 300.0}) {
            ++dia;
            ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Percepciones (Sid_ID, Per_Fecha, Per_Monto, Per_Concepto, "
                                                "Per_CUIT) VALUES (?, ?, ?, ?, '30712345671')"),
                                 QStringLiteral("OK"), {s2, QDate(2003, 10, dia), m, QStringLiteral("C%1").arg(dia)}),
                      QStringLiteral("OK"));
        }
        Dlg::Guion guion;
        std::unique_ptr<Frm_SID3> f = abrir();
        ASSERT_TRUE(EventosX::Activa(f.get()));
        bool hecho = false;
        AlAbrirseModal(QStringLiteral("Frm_Registraciones"), [&](QWidget* v) {
            auto* r = qobject_cast<Frm_Registraciones*>(v);
            ASSERT_NE(r, nullptr);
            auto trabajar = [&] {
                ASSERT_TRUE(EventosX::Activa(r));
                ASSERT_TRUE(EventosX::Esperar([&] { return r->ListaActiva && r->Lab_TotalRegistros->text() == "3"; }));
                QTableView* g = r->TDBGrid1;
                auto linea = [g](int fila) {
                    return EventosX::ClicEn(g->viewport(), g->visualRect(g->model()->index(fila, 1)).center());
                };
                ASSERT_TRUE(linea(k.fila));
                ASSERT_TRUE(EventosX::Esperar([&] { return r->Concepto->text() == QLatin1String(k.elegida); }));
                ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Percepciones where Per_Concepto = 'C2'")));
                guion.Olvidar();
                ASSERT_TRUE(linea(1));
                ASSERT_TRUE(EventosX::Esperar([&] { return g->model()->rowCount() == 2; }));
                ASSERT_TRUE(EventosX::Esperar([&] { return !guion.Mensajes().isEmpty(); }));
                EXPECT_EQ(guion.Mensajes(),
                          QStringList{QStringLiteral("El registro ya no está guardado: otro programa lo borró...")});
                EXPECT_EQ(r->Lab_TotalRegistros->text(), QStringLiteral("2"));
                EXPECT_EQ(r->Lab_MontoTotal->text(), QStringLiteral("400,00"));
                EXPECT_EQ(r->Concepto->text(), QLatin1String(k.elegida));
                // The line current, and the one highlighted, is the panel's.
                ASSERT_TRUE(EventosX::Esperar([&] {
                    const QModelIndexList filas = g->selectionModel()->selectedRows();
                    return g->currentIndex().row() == k.despues && filas.size() == 1 && filas[0].row() == k.despues;
                })) << g->currentIndex().row();
                EXPECT_EQ(g->model()->index(k.despues, 1).data().toString(), QLatin1String(k.elegida));
                ASSERT_TRUE(EventosX::Clic(r->Cmd_Aceptar));
                ASSERT_TRUE(EventosX::Esperar([&] { return !r->isVisible(); }));
                hecho = true;
            };
            trabajar();
            if (r && r->isVisible()) r->reject(); // a failed step leaves no dialog waiting for ever
        });
        f->CallRegistraciones(1);
        ASSERT_TRUE(hecho);
        EXPECT_EQ(f->Contrib(1)->text(), QStringLiteral("400,00"));
        EXPECT_EQ(f->Contrib_Reg(1)->text(), QStringLiteral("2"));
        EXPECT_DOUBLE_EQ(
            c.Valor(QStringLiteral("Select Sid_Percepciones from Form_Sid3 where Sid_ID = %1").arg(s2)).toDouble(),
            400);
        EXPECT_EQ(
            c.Valor(QStringLiteral("Select Sid_Percepcion_NumReg from Form_Sid3 where Sid_ID = %1").arg(s2)).toInt(),
            2);
    }
}

// Another program stores two withholdings (100 and 200) for the return on
// screen, then "Imprimir" is clicked: nothing is printed, the withholdings'
// box shows 300,00 on the screen, the return is stored with it and 2 rows,
// and the user is told to look and print again.
TEST_F(LecturasSid3X, APrintAfterAnotherProgramStoredWithholdingsShowsThemFirst)
{
    Dlg::Guion guion;
    std::unique_ptr<Frm_SID3> f = abrir();
    ASSERT_TRUE(EventosX::Activa(f.get()));
    f->vsIndexTab1->setCurrentIndex(1);
    ASSERT_EQ(f->Contrib(0)->text(), QStringLiteral("0,00"));
    SqliteCrudo& c = base->Crudo();
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Retenciones (Sid_ID, Per_Fecha, Per_Monto, Per_Concepto) "
                                          "VALUES (%1, 37915, 100, 'R1'), (%1, 37916, 200, 'R2')")
                               .arg(s2)));
    EsperaEnVentana::Teclear(f->ImporteDepositado, f->TotalContrib->text(), true);
    guion.Impresora([](QPrinter&) { return false; });
    guion.Olvidar();
    ASSERT_TRUE(EventosX::Clic(f->Cmd_Imprimir));
    ASSERT_TRUE(EventosX::Esperar([&] { return !guion.Mensajes().isEmpty() && f->Contrib(0)->text() == "300,00"; }))
        << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Se leyeron los datos de los registros: revíselos y vuelva a imprimir...")});
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    EXPECT_FALSE(f->Vista->isVisible());
    EXPECT_EQ(f->Label(0)->text(), QStringLiteral("Retenciones: cantidad = 2"));
    // The deductions' page, as the user turns to it to look.
    f->vsIndexTab1->setCurrentIndex(1);
    EXPECT_TRUE(EnPantalla(f->Contrib(0)));
    EXPECT_DOUBLE_EQ(
        c.Valor(QStringLiteral("Select Sid_Retenciones from Form_Sid3 where Sid_ID = %1").arg(s2)).toDouble(), 300);
    EXPECT_EQ(c.Valor(QStringLiteral("Select Sid_Retencion_NumReg from Form_Sid3 where Sid_ID = %1").arg(s2)).toInt(),
              2);
}

// The return of tax 50,00 (due 16/11/2003, paid 20/11/2003, index 130,00
// and 130,22) with a withholding of 100,00: nothing to deposit. Another
// program deletes the withholding; "Imprimir" clicked: nothing printed, and
// the dates page shows, and the return stores, the balance 50,00, the
// interest 0,11 and the total 50,11 together. The deposit typed as the new
// total and "Imprimir" clicked again: the page hands in 50,00, 0,11 and
// 50,11, and the record's interest box 68 carries 0,11.
TEST_F(LecturasSid3X, APrintAfterAnotherProgramDeletedAWithholdingCarriesTheWholeChain)
{
    SqliteCrudo& c = base->Crudo();
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Form_Sid3_Act where Sid_ID = %1").arg(s2)));
    Mensual::LineaRetorno(base->Datos(), s2, QStringLiteral("100002"), QStringLiteral("Com1:BAZAR"), 5000, 1);
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Update Indices Set Indice = 130 Where Fecha = %1; "
                                          "Update Indices Set Indice = 130.22 Where Fecha = %2; "
                                          "Update Form_Sid3 Set Sid_Fh_Vto = %1, Sid_Retenciones = 100, "
                                          "Sid_Retencion_NumReg = 1 Where Sid_ID = %3; "
                                          "Insert into Retenciones (Sid_ID, Per_Fecha, Per_Monto, Per_Concepto) "
                                          "Values (%3, 37915, 100, 'R1')")
                               .arg(FechaJet::Numero(QDate(2003, 11, 16)))
                               .arg(FechaJet::Numero(QDate(2003, 11, 20)))
                               .arg(s2)));
    MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
    QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
    Entorno::FijarRnd([] { return 0.25; });
    Dlg::Guion guion;
    std::unique_ptr<Frm_SID3> f = abrir();
    ASSERT_TRUE(EventosX::Activa(f.get()));
    f->vsIndexTab1->setCurrentIndex(2);
    ASSERT_TRUE(EventosX::Esperar([&] { return f->TotalContrib->text() == QStringLiteral("0,00"); }));
    EsperaEnVentana::Teclear(f->ImporteDepositado, QStringLiteral("0"), true);
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Retenciones")));
    guion.Olvidar();
    ASSERT_TRUE(EventosX::Clic(f->Cmd_Imprimir));
    ASSERT_TRUE(EventosX::Esperar([&] { return !guion.Mensajes().isEmpty(); }));
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Se leyeron los datos de los registros: revíselos y vuelva a imprimir...")});
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    for (const auto& [caja, texto] :
         {std::pair{f->Saldo_Tesca, "50,00"}, std::pair{f->Interes, "0,11"}, std::pair{f->TotalContrib, "50,11"}}) {
        EXPECT_EQ(caja->text(), QLatin1String(texto)) << caja->objectName().toStdString();
        EXPECT_TRUE(EnPantalla(caja)) << caja->objectName().toStdString();
    }
    const auto guardado = [&](const char* columna) {
        return c.Valor(QStringLiteral("Select %1 from Form_Sid3 where Sid_ID = %2").arg(QLatin1String(columna)).arg(s2))
            .toDouble();
    };
    EXPECT_DOUBLE_EQ(guardado("Sid_Retenciones"), 0);
    EXPECT_DOUBLE_EQ(guardado("Sid_Saldo_Tesca"), 50);
    EXPECT_DOUBLE_EQ(guardado("Sid_Interes"), 0.11);
    EXPECT_DOUBLE_EQ(guardado("Sid_Total_Depositar"), 50.11);

    // The next print, with the deposit typed as the total now shown.
    EsperaEnVentana::Teclear(f->ImporteDepositado, f->TotalContrib->text(), true);
    guion.Impresora([this](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(base->Carpeta() + QStringLiteral("/salida.pdf"));
        return true;
    });
    guion.Olvidar();
    ASSERT_TRUE(EventosX::Clic(f->Cmd_Imprimir));
    ASSERT_TRUE(EventosX::Esperar([&] { return f->VSPrinter1()->PageCount() > 0; }))
        << guion.Mensajes().join(" | ").toStdString();
    const QStringList t = f->VSPrinter1()->Pagina(0).Textos();
    const QStringList importe = {QStringLiteral("50,00"), QStringLiteral("0,11"), QStringLiteral("50,11"),
                                 QStringLiteral("20/11/2003")};
    bool seguidos = false;
    for (int i = 0; i + 3 < t.size() && !seguidos; ++i) seguidos = t.mid(i, 4) == importe;
    EXPECT_TRUE(seguidos) << t.join('|').toStdString();
    QFile archivo(base->Carpeta() + QStringLiteral("/Archivos/CP03SID3_250000000.txt"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QString registro =
        MiModulo::Desenmascara(Cp1252::Decodificar(archivo.readAll().left(375)), QStringLiteral("250000000"));
    EXPECT_EQ(registro.mid(275, 9), QStringLiteral("000000011")) << registro.toStdString(); // box 68
    MiModulo::MiPath.clear();
    Entorno::FijarRnd({});
}

} // namespace
