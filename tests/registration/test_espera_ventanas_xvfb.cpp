// The registration windows that write the data file, while another program
// holds it, driven on a real X server by the user's clicks and keys: the
// filing menu's delete, the registration window's "Guardar" and "Imprimir",
// and its store page's "Guardar" and "Borrar". Each waits for the file, shows
// that it waits, and then fails with its cause keeping what was typed, or
// goes through (tests/support/EsperaEnVentana.h).
#include "ConImpresionCP01.h"
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "platform/ListaDatos.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/EsperaEnVentana.h"
#include "support/AvisoEnPantalla.h"
#include "support/EventosX.h"
#include "support/TomadoEntreLecturas.h"
#include "platform/Cp1252.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using EsperaEnVentana::Dijo;
using EsperaEnVentana::Probar;
using EsperaEnVentana::Teclear;

// The tables whose rows Filas joins into each estado string. That string then covers both what the
// window shows and every stored row these actions touch.
const QStringList kTablas = {"Form_Cp01",      "Form_Cp01_Act",       "Form_Cp01_Act2",
                             "Form_Cp01_Act3", "Form_Cp01_Comercios", "Form_Cp01_Com_Act"};

// Each test starts from one taxpayer with three filings: a first registration, a store opening
// with two stores each carrying one activity, and, made last, an activity change.
class EsperaRegistroX : public ConImpresionCP01EnX {
protected:
    void SetUp() override
    {
        ConImpresionCP01EnX::SetUp();
        // Nothing is set up when the base fixture skipped the test or failed in its own SetUp.
        if (IsSkipped() || HasFatalFailure()) return;
        AccesoDatos& d = base->Datos();
        cmd = NuevoContribuyente(d);
        NuevoTramite(d, cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("01/04/2003"));
        apertura = NuevoTramite(d, cmd, QStringLiteral("4 - Apertura Comercio"), QStringLiteral("02/04/2003"));
        // In each batch, the UPDATE inserts nothing, so last_insert_rowid() still names the store
        // just inserted and the activity row is tied to it. The UPDATE also copies Com_ID into
        // Com_Com_ID for every store.
        for (const char* nombre : {"A PRIMERO", "B SEGUNDO"})
            ASSERT_TRUE(base->Crudo().Ejecutar(
                QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre) VALUES (%1, '%2');"
                               "UPDATE Form_Cp01_Comercios SET Com_Com_ID = Com_ID;"
                               "INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo, Act_Fecha) VALUES "
                               "(last_insert_rowid(), '523110', 37622)")
                    .arg(apertura)
                    .arg(QLatin1String(nombre))));
        modificacion = NuevoTramite(d, cmd, QStringLiteral("5 - Alta/Baja Actividades"), QStringLiteral("10/04/2003"));
    }
    // The snapshot of kTablas that is taken from the temporary base.
    QString Filas() { return EsperaEnVentana::Filas(*base, kTablas); }

    // Zero until SetUp has stored the ids of the taxpayer and its filings.
    qlonglong cmd = 0, apertura = 0, modificacion = 0;
};

TEST_F(EsperaRegistroX, ElBorradoDelMenu)
{
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QStringLiteral("  PEREZ JUAN"));
    menu.show();
    ASSERT_TRUE(EventosX::Activa(&menu));
    // With this option checked, the next-step click fills CP01_ID. The assert after it requires
    // that id to be modificacion, the filing created last.
    menu.Option1[6]->setChecked(true);
    menu.Cmd_Prox_Click();
    ASSERT_EQ(menu.CP01_ID->text(), QString::number(modificacion));
    // antes answers the delete's confirmation with Yes. estado joins the chosen id, the grid's row
    // count and the stored rows, which is what a failed delete must leave as it was.
    Probar({.nombre = "Borrar trámite",
            .ventana = [&] { return &menu; },
            .antes = [&] { guion.Boton(Dlg::vbYes); },
            .hacer = [&] { return EventosX::Clic(menu.Cmd_BorrarTramite); },
            .estado = [&] { return menu.CP01_ID->text() + QString::number(menu.TDBGrid1->rowCount()) + Filas(); },
            .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al intentar borrar el trámite..."))); },
            .hecha =
                [&] {
                    EXPECT_EQ(guion.Ultima().texto, QStringLiteral("Trámite borrado..."));
                    // Three filings before the delete and two after it, and the menu's grid is
                    // down to two rows as well.
                    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01")), 2);
                    EXPECT_EQ(menu.TDBGrid1->rowCount(), 2);
                }},
           *base);
}

// A first registration of another taxpayer, every field the print requires typed.
TEST_F(EsperaRegistroX, ElGuardarYElImprimir)
{
    Dlg::Guion guion;
    EntradaCP01 e;
    e.cmdId = NuevoContribuyente(base->Datos(), QStringLiteral("GOMEZ ANA"));
    e.tramiteElegido = QStringLiteral("1 - Inscripción");
    Frm_CP01 f(e);
    f.show();
    f.Form_Activate();
    ASSERT_TRUE(EventosX::Activa(&f));
    // Fills the fields a first registration needs in order to be saved and printed.
    PersonaFisicaCP01(f, QStringLiteral("GOMEZ ANA"), CuitValido(QStringLiteral("27-12345678/")));
    // The count before the save, so that hecha can require exactly one new filing.
    const qlonglong filings = base->Crudo().Contar(QStringLiteral("Form_Cp01"));
    Probar({.nombre = "Guardar",
            .ventana = [&] { return &f; },
            .antes = [&] { Teclear(f.Text1(35), QStringLiteral("BELGRANO")); },
            .hacer = [&] { return EventosX::Clic(f.Guardar); },
            .estado = [&] { return f.CP01_ID->text() + f.Text1(35)->text() + Filas(); },
            .fallida =
                [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos del formulario CP01..."))); },
            .hecha =
                [&] {
                    EXPECT_GT(f.CP01_ID->text().toLongLong(), 0);
                    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01")), filings + 1);
                    // Text1(35) is stored in CP01_DomFisc_Domicilio. Reading it back proves that
                    // what was typed reached the file.
                    EXPECT_EQ(base->Crudo().Valor(
                                  QStringLiteral("SELECT CP01_DomFisc_Domicilio FROM Form_Cp01 WHERE CP01_ID = ") +
                                  f.CP01_ID->text()),
                              QStringLiteral("BELGRANO"));
                }},
           *base);

    // The print stores the filing with its presentation date, then prints it.
    Probar({.nombre = "Imprimir",
            .ventana = [&] { return &f; },
            .antes =
                [&] {
                    Teclear(f.Text1(35), QStringLiteral("MITRE"));
                    // The queued answers, in turn: the date typed when the print asks for text,
                    // Yes, and a printer set to A4 that is accepted by returning true.
                    guion.Texto(QStringLiteral("09/11/2004")).Boton(Dlg::vbYes).Impresora([](QPrinter& p) {
                        p.setPageSize(QPageSize(QPageSize::A4));
                        return true;
                    });
                },
            .hacer = [&] { return EventosX::Clic(f.Cmd_Imprimir); },
            .estado = [&] { return f.Text1(35)->text() + QString::number(f.VSPrinter1->PageCount()) + Filas(); },
            .fallida =
                [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos del formulario CP01..."))); },
            .hecha =
                [&] {
                    // One page is laid out and the preview is shown. The stored address is now the
                    // one typed just before the print.
                    EXPECT_EQ(f.VSPrinter1->PageCount(), 1);
                    EXPECT_TRUE(f.VSPrinter1->isVisible());
                    EXPECT_EQ(base->Crudo().Valor(
                                  QStringLiteral("SELECT CP01_DomFisc_Domicilio FROM Form_Cp01 WHERE CP01_ID = ") +
                                  f.CP01_ID->text()),
                              QStringLiteral("MITRE"));
                }},
           *base);
}

// "Imprimir" stores the filing and then reads its lines back: the file taken
// by another program right then, past the wait, the print goes on with the
// lines the save wrote (the grid keeps them), on the page and in the file.
TEST_F(EsperaRegistroX, ElImprimirConLasLineasSinReleer)
{
    Dlg::Guion guion;
    EntradaCP01 e;
    e.cmdId = NuevoContribuyente(base->Datos(), QStringLiteral("GOMEZ ANA"));
    e.tramiteElegido = QStringLiteral("1 - Inscripción");
    Frm_CP01 f(e);
    f.show();
    f.Form_Activate();
    ASSERT_TRUE(EventosX::Activa(&f));
    PersonaFisicaCP01(f, QStringLiteral("GOMEZ ANA"), CuitValido(QStringLiteral("27-12345678/")));
    guion.Texto(QStringLiteral("09/11/2004")).Boton(Dlg::vbYes).Impresora([](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    {
        // Another handle takes the file between reads of Form_Cp01_Act, the table the print reads
        // the lines back from, for no longer than kPlazoCorto. It lets go when the block ends.
        TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QStringLiteral("Form_Cp01_Act"),
                                 QStringLiteral("Act_Codigo"), EsperaEnVentana::kPlazoCorto);
        ASSERT_TRUE(EventosX::Clic(f.Cmd_Imprimir));
        // The print is complete once the preview is visible and MiModulo::Procesando is false. On
        // a timeout, every message shown is printed.
        ASSERT_TRUE(EventosX::Esperar([&] { return f.VSPrinter1->isVisible() && !MiModulo::Procesando; }))
            << guion.Mensajes().join(" | ").toStdString();
        // Confirms that the file really was taken while the print ran, so the rest of the test
        // covers that case.
        EXPECT_TRUE(otro.Tomado());
    }
    const qlonglong clave = f.CP01_ID->text().toLongLong();
    ASSERT_GT(clave, 0);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT group_concat(Act_Codigo) FROM Form_Cp01_Act WHERE CP01_ID = ") +
                                  QString::number(clave)),
              QStringLiteral("353019"));
    // The grid's array still holds the line the save wrote, and no line is flagged as left unread.
    EXPECT_EQ(f.ArrayComercio1.Value(0, 0).toString(), QStringLiteral("353019"));
    EXPECT_FALSE(f.LineasSinLeer(1));
    // The page and the line filed carry the activity.
    ASSERT_EQ(f.VSPrinter1->PageCount(), 1);
    EXPECT_NE(f.VSPrinter1->Pagina(0).BuscarTexto(QStringLiteral("353019")), nullptr);
    QFile archivo(base->Carpeta() + QStringLiteral("/Archivos/CP01_") + f.NumeroFormulario + QStringLiteral(".txt"));
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    // Only the first line of the file is checked, with its last byte dropped before decoding.
    const QByteArray linea = archivo.readAll().split('\n').value(0).chopped(1);
    // The line is decoded from Cp1252 and unmasked with the form number before the store's name
    // and its activity are looked for.
    EXPECT_TRUE(MiModulo::Desenmascara(Cp1252::Decodificar(linea), f.NumeroFormulario)
                    .contains(QStringLiteral("|FABRICA DE PASTAS|353019|")));
    // On screen: the preview of the page, in front of the window's pages.
    const QImage pantalla = f.grab().toImage();
    const QRect vista = f.VSPrinter1->geometry();
    ASSERT_TRUE(pantalla.rect().contains(vista.center()));
    // The preview's area on the window must differ from the same area of vsIndexTab1 alone, which
    // shows the preview is drawn over the pages.
    EXPECT_NE(pantalla.copy(vista), f.vsIndexTab1->grab().toImage().copy(QRect(QPoint(0, 0), vista.size())));
}

// The store page of the stored store-opening filing.
TEST_F(EsperaRegistroX, ElGuardarYElBorrarDeUnComercio)
{
    Dlg::Guion guion;
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(apertura);
    Frm_CP01 f(e);
    // Marks the filing as stored and gives its id to the window, so Form_Activate loads its stores
    // instead of starting a new filing.
    f.TramiteExistente = true;
    f.CP01_ID->setText(QString::number(apertura));
    f.show();
    f.Form_Activate();
    ASSERT_TRUE(EventosX::Activa(&f));
    // Loading is done when both stores are listed and one of them is chosen. comercio is the id of
    // the one chosen.
    ASSERT_TRUE(EventosX::Esperar([&] { return f.Lst_Com->count() == 2 && !f.Com_ID->text().isEmpty(); }));
    const QString comercio = f.Com_ID->text();
    Probar({.nombre = "Guardar comercio",
            .ventana = [&] { return &f; },
            .antes = [&] { Teclear(f.Fantasia(3), QStringLiteral("C TERCERO")); },
            .hacer = [&] { return EventosX::Clic(f.Cmd_Com_Guardar); },
            .estado = [&] { return f.Com_ID->text() + f.Fantasia(3)->text() + Filas(); },
            .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al guardar los datos del comercio..."))); },
            .hecha =
                [&] {
                    // Fantasia(3) is stored in Com_Activ_Nombre of the chosen store.
                    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Com_Activ_Nombre FROM Form_Cp01_Comercios "
                                                                 "WHERE Com_ID = ") +
                                                  comercio),
                              QStringLiteral("C TERCERO"));
                }},
           *base);
    // The delete runs on the store just saved and is confirmed with Yes. Afterwards one store is
    // left, both in the file and in the list.
    Probar({.nombre = "Borrar comercio",
            .ventana = [&] { return &f; },
            .antes = [&] { guion.Boton(Dlg::vbYes); },
            .hacer = [&] { return EventosX::Clic(f.Cmd_Com_Borrar); },
            .estado = [&] { return f.Com_ID->text() + f.Fantasia(3)->text() + Filas(); },
            .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al borrar los datos..."))); },
            .hecha =
                [&] {
                    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01_Comercios")), 1);
                    EXPECT_EQ(f.Lst_Com->count(), 1);
                }},
           *base);
}

// "B SEGUNDO" chosen by a click and saved by a click as "C TERCERO", which
// sorts last: the list, read again, chooses and highlights its first store,
// "A PRIMERO", and the page shows it.
TEST_F(EsperaRegistroX, AfterTheSaveTheListShowsItsFirstStore)
{
    Dlg::Guion guion;
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(apertura);
    Frm_CP01 f(e);
    f.TramiteExistente = true;
    f.CP01_ID->setText(QString::number(apertura));
    f.show();
    f.Form_Activate();
    ASSERT_TRUE(EventosX::Activa(&f));
    ASSERT_TRUE(EventosX::Esperar([&] { return f.Lst_Com->count() == 2 && !f.Com_ID->text().isEmpty(); }));
    const QString primero = f.Com_ID->text();
    QListWidget* l = f.Lst_Com;
    // A real click on the second row of the list chooses "B SEGUNDO", and the next line waits
    // until its page shows it.
    ASSERT_TRUE(EventosX::ClicEn(l->viewport(), l->visualItemRect(l->item(1)).center()));
    ASSERT_TRUE(EventosX::Esperar([&] { return f.Fantasia(3)->text() == QStringLiteral("B SEGUNDO"); }));
    const QString segundo = f.Com_ID->text();
    Teclear(f.Fantasia(3), QStringLiteral("C TERCERO"));
    ASSERT_TRUE(EventosX::Clic(f.Cmd_Com_Guardar));
    // The list has been read again: "C TERCERO" sorts after "A PRIMERO" and so sits in row 1.
    ASSERT_TRUE(EventosX::Esperar([&] { return l->item(1) && l->item(1)->text() == QStringLiteral("C TERCERO"); }));
    // The save is finished when processing has ended and the page is back on the first store's id.
    ASSERT_TRUE(EventosX::Esperar([&] { return !MiModulo::Procesando && f.Com_ID->text() == primero; }));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT Com_Activ_Nombre FROM Form_Cp01_Comercios WHERE Com_ID = ") +
                                  segundo),
              QStringLiteral("C TERCERO"));
    EXPECT_EQ(l->currentRow(), 0);
    // Only the first row is highlighted, and it is both chosen and shown on the page, which is on
    // screen.
    EXPECT_EQ(l->selectedItems(), QList<QListWidgetItem*>{l->item(0)});
    EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("A PRIMERO"));
    EXPECT_TRUE(EnPantalla(f.Fantasia(3)));
}

} // namespace
