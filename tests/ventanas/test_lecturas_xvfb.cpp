// Every list the shell and the filing modules read, read while another
// program holds the data file past the wait, on a real X server with the
// user's clicks and keys: the taxpayers (a search, and the first read of the
// main window), CP03's periods, CP02's list and a return chosen in it, the
// CP01 menu's filings, a store opening chosen, a register row chosen and the
// register's order, the index history.
//
// For each: the failure's cause is read from a picture of the screen (the
// box as it shows); the window's record, what it enables and the rows stored
// are as before the read; once the file is free, a press on each control
// that was disabled does nothing, and the buttons act on the record shown.
#include "annual/Frm_CP02.h"
#include "helper_ventanas.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/ListaDatos.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Indices.h"
#include "shell/Frm_Principal.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/AvisoEnPantalla.h"
#include "support/DiscoConFallas.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Makes each window read while a BloqueoExterno holds the data file, then checks that the window
// and the stored data came through untouched. Each case is a Lectura whose callbacks give the
// window, a snapshot of its record, the triggering input and the checks to run afterwards. Probar
// first snapshots the record, the enabled controls (Habilitados) and the rows (Filas). It then
// triggers the read under the hold and compares the snapshots, and once the file is free it
// presses every greyed button (Apagados). The fixture's `real` flag is true only while the file is
// held, and each test hands it to guion.cajaReal, so only the failure box goes to the screen.
const QString kErrorBase = QStringLiteral("Error al acceder a la base de datos...");
const QString kNoLeidos = QStringLiteral("No se pudieron leer los datos...");
// The tables whose rows Filas snapshots before a read and compares after it, so a failed read that
// wrote anything shows up.
const QStringList kTablas = {"CMD",          "Form_Cp01", "Form_Cp01_Comercios", "Form_Sid3", "Form_Sid3_Act",
                             "CP02",         "Retenciones", "Indices"};

// One read of the table.
struct Lectura {
    // Put into SCOPED_TRACE so that a failure names its case.
    std::string nombre;
    std::function<QWidget*()> ventana; // the window in front
    std::function<QString()> registro; // the record it shows (keys, fields, the item chosen)
    std::function<void()> hacer; // the user's click or keys that read, the file held
    QString texto; // how the failure's box begins
    std::function<void()> despues; // the file free: the buttons act on the record shown
    bool plazoPropio = false; // the program's own 20 s, not the short wait
};

// What the window enables: every control that takes the user's input or click.
QString Habilitados(QWidget* v)
{
    // Builds one token per control, its object name plus "+" or "-" for enabled, in findChildren
    // order; two snapshots of the same window match only if no control changed its enabled state.
    QStringList t;
    for (QWidget* w : v->findChildren<QWidget*>()) {
        // Unnamed widgets are skipped because they could not be told apart in the string, and
        // hidden ones because the user cannot reach them.
        if (!w->isVisibleTo(v) || w->objectName().isEmpty()) continue;
        // Plain labels and other widgets that take no focus are left out; buttons are kept even
        // when they take no focus.
        if (!qobject_cast<QAbstractButton*>(w) && w->focusPolicy() == Qt::NoFocus) continue;
        t << w->objectName() + (w->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
    }
    return t.join(QLatin1Char(' '));
}

// The buttons the user sees greyed.
QList<QAbstractButton*> Apagados(QWidget* v)
{
    // Only buttons a real click could land on: visible, named, disabled and with a non-empty
    // visible region, so buttons on a hidden tab or fully covered are not pressed.
    QList<QAbstractButton*> r;
    for (QAbstractButton* b : v->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->isEnabled() && !b->objectName().isEmpty() && !b->visibleRegion().isEmpty())
            r << b;
    return r;
}

QWidget* VentanaModalNueva(QWidget* v)
{
    // The window under test may itself be modal, so only a modal other than it counts as a new
    // box.
    QWidget* m = QApplication::activeModalWidget();
    return m && m != v ? m : nullptr;
}

class LecturasX : public ConPerezJuan {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConPerezJuan::SetUp();
        // Cleared here and in TearDown, because the store-opening case waits for this flag to
        // fall.
        MiModulo::Procesando = false;
        SqliteCrudo& c = base->Crudo();
        // Adds a taxpayer row to CMD and a registration filing with the given CP01_FormCP01, then
        // returns the CMD key; the agent gets 0, the others 1.
        auto contribuyente = [&](const char* nombre, int forma) {
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('%1')")
                                       .arg(QLatin1String(nombre))));
            // The key is read right after the CMD insert, before the Form_Cp01 insert changes the
            // last key.
            const qlonglong k = c.UltimaClave();
            EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, "
                                                  "CP01_FormCP01, CP01_Contribuyente) VALUES (%1, '1 - Inscripción', "
                                                  "38200, %2, '%3')")
                                       .arg(k)
                                       .arg(forma)
                                       .arg(QLatin1String(nombre))));
            return k;
        };
        // With PEREZ JUAN from ConPerezJuan, CMD then holds four taxpayers, the count both
        // main-window tests check; ACME SA is the one the first read is expected to make current.
        contribuyente("ACME SA", 1);
        agente = contribuyente("AGENTE SRL", 0);
        contribuyente("LOPEZ MARIA", 1);
        // PEREZ JUAN: a second monthly return with a line each, two annual
        // returns, a store-opening filing with two stores, two withholdings.
        sid2 = SemillaVentanas::Mensual(base->Datos(), cp01);
        // The second return is moved to month 9 so the two periods differ and Lst_Periodos lists
        // two entries.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("UPDATE Form_Sid3 SET Sid_Mes = 9 WHERE Sid_ID = %1").arg(sid2)));
        // One activity line per return, its code ending in 0 for sid and 1 for sid2 ("523110" and
        // "523111"), so the line shown tells which return is loaded.
        for (qlonglong s : {sid, sid2})
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, "
                                                  "SidAct_Denominacion, SidAct_Exento, SidAct_Alicuota, SidAct_BaseImp) "
                                                  "VALUES (%1, '52311%2', 'Com1:VENTA %2', 0, 3, 1000)")
                                       .arg(s)
                                       .arg(s == sid ? 0 : 1)));
        // Two annual returns, 2002 and 2003, the two entries the CP02 window waits for in
        // Cbox_Buscar.
        for (int anio : {2002, 2003})
            ASSERT_TRUE(c.Ejecutar(
                QStringLiteral("INSERT INTO CP02 (CP01_ID, CP02_Periodo, Cp02_NumEmpleados) VALUES (%1, %2, 3)")
                    .arg(cp01)
                    .arg(anio)));
        // A second PEREZ JUAN filing, a store opening, so that the CP01 menu lists two filings.
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, "
                                              "CP01_FormCP01, CP01_Contribuyente, CP01_Personas) VALUES (%1, "
                                              "'4 - Apertura Comercio', 38000, 1, 'PEREZ JUAN', 'FISICAS')")
                                   .arg(cmd)));
        // Saved so the store-opening window can be opened on this filing.
        apertura = c.UltimaClave();
        // Each statement group adds a store and makes Com_Com_ID equal to Com_ID. It then links an
        // activity through last_insert_rowid(), which in SQLite still holds the new store's id
        // after the UPDATE.
        for (const char* nombre : {"A PRIMERO", "B SEGUNDO"})
            ASSERT_TRUE(c.Ejecutar(
                QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre) VALUES (%1, '%2');"
                               "UPDATE Form_Cp01_Comercios SET Com_Com_ID = Com_ID;"
                               "INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo, Act_Fecha) VALUES "
                               "(last_insert_rowid(), '523110', 37622)")
                    .arg(apertura)
                    .arg(QLatin1String(nombre))));
        // Two withholdings on sid for month 10 of 2004, the period Frm_Registraciones is opened
        // with below.
        for (const char* concepto : {"PRIMERA", "SEGUNDA"})
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Retenciones (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, "
                                                  "Per_Mes, Per_Año, Per_Responsable, Per_CUIT) VALUES (%1, 38270, "
                                                  "'%2', 100, 10, 2004, 'AGENTE', '20-12345678-6')")
                                       .arg(sid)
                                       .arg(QLatin1String(concepto))));
        // Each module a press could open is replaced: the backup one by a no-op and the filing
        // ones by recording their name in `abiertos`, which Probar expects to stay empty.
        Modulos::Registrar(QStringLiteral("Frm_Backup"), [](QWidget*) {});
        for (const char* m : {"Frm_CP01Menu", "Frm_SID3", "Frm_CP02", "Frm_PFP", "Frm_IB08", "Frm_ARP", "Frm_Claves"})
            Modulos::Registrar(QString::fromLatin1(m), [this, m](QWidget*) { abiertos << QString::fromLatin1(m); });
    }
    void TearDown() override
    {
        MiModulo::Procesando = false;
        ConPerezJuan::TearDown();
    }

    // Row snapshot of every table in kTablas, taken through EsperaEnVentana.
    QString Filas() { return EsperaEnVentana::Filas(*base, kTablas); }

    // The read under a hold past the wait, then the checks of the table.
    void Probar(const Lectura& l)
    {
        SCOPED_TRACE(l.nombre);
        // All three snapshots are taken before the file is held; the same callbacks are compared
        // after it is freed.
        QWidget* v = l.ventana();
        ASSERT_TRUE(EventosX::Activa(v));
        const QString registro = l.registro();
        const QString habilitados = Habilitados(v);
        const QString filas = Filas();

        // Set before the hold so that the failure box is a real one on the X screen, which `dicho`
        // can then inspect.
        real = true;
        CajaVista dicho;
        // Box count before the action; the wait below ends when it rises.
        const int cajas = EventosX::Cajas();
        // Fills `dicho` with the box's text and with whether it was on view (aLaVista, with porQue
        // if not).
        ResponderViendo(dicho);
        {
            // The hold lasts only for this block; every check after it runs with the file free.
            BloqueoExterno otro(base->Archivo(), true);
            ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
            // Most cases use the short wait to keep the test quick; plazoPropio cases keep the
            // program's own wait.
            EsperaDatos::FijarPlazo(base->Datos().Manejador(),
                                    l.plazoPropio ? EsperaEnVentana::kPlazoPropio : EsperaEnVentana::kPlazoCorto);
            l.hacer();
            EXPECT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > cajas; }));
            // The one box of the read: no second one follows it.
            EXPECT_FALSE(EventosX::Esperar([&] { return VentanaModalNueva(v) != nullptr; }, 600, false));
        }
        // Set back to the program's wait so that the reads after the hold run as normal.
        EsperaDatos::FijarPlazo(base->Datos().Manejador(), EsperaEnVentana::kPlazoPropio);
        // From here on boxes go through the scripted guion, whose Mensajes the press checks count.
        real = false;
        // The box must start with the case's message and also name the lock as its cause.
        EXPECT_TRUE(dicho.texto.startsWith(l.texto) && dicho.texto.contains(MotivoFalla::kBloqueo))
            << dicho.texto.toStdString();
        EXPECT_TRUE(dicho.aLaVista) << dicho.porQue;

        // The window as it was.
        EXPECT_EQ(l.registro(), registro);
        EXPECT_EQ(Habilitados(v), habilitados);
        EXPECT_EQ(Filas(), filas);

        // The file free: a press on what was greyed does nothing.
        for (QAbstractButton* b : Apagados(v)) {
            SCOPED_TRACE(b->objectName().toStdString());
            const int mensajes = guion.Mensajes().size();
            ASSERT_TRUE(EventosX::Clic(b));
            EXPECT_EQ(guion.Mensajes().size(), mensajes) << guion.Ultima().texto.toStdString();
            EXPECT_EQ(VentanaModalNueva(v), nullptr);
            EXPECT_TRUE(abiertos.isEmpty()) << abiertos.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(l.registro(), registro);
        }
        EXPECT_EQ(Filas(), filas);
        // Optional, since some cases need no check of how the buttons act.
        if (l.despues) l.despues();
    }

    // Clicks the item `i` of a list, as the user does.
    static bool ClicItem(QListWidget* lista, int i)
    {
        // Clicks the centre of the item's rectangle in viewport coordinates; item `i` must exist
        // and be on view.
        return EventosX::ClicEn(lista->viewport(), lista->visualItemRect(lista->item(i)).center());
    }

    // Scripted dialog answers: Boton sets the reply, and Mensajes and Ultima give what was asked.
    Dlg::Guion guion;
    bool real = false;
    QStringList abiertos; // module windows the main window opened
    // Keys saved by SetUp: the agent's CMD, the second monthly return and the store-opening
    // filing.
    qlonglong agente = 0, sid2 = 0, apertura = 0;
};

TEST_F(LecturasX, ListaDeContribuyentes)
{
    // Boxes are real only while `real` is set, that is, during the hold.
    guion.cajaReal = [this](const Dlg::Pregunta&) { return real; };
    Frm_Principal* p = Frm_Principal::Instancia();
    p->show();
    ASSERT_TRUE(EventosX::Activa(p));
    p->Form_Activate();
    // The agent chosen: the filing modules are greyed for it.
    p->PonerCmdID(QString::number(agente));
    p->CargarGrilla();
    ASSERT_EQ(p->Lab_Contribuyente_Selecc->text(), QStringLiteral("  AGENTE SRL"));
    ASSERT_FALSE(p->Cmd_Cp01->isEnabled());
    // The text is typed before the hold, so that under the hold only the Return reads.
    EsperaEnVentana::Teclear(p->Txt_Buscar, QStringLiteral("LOP"));
    Probar({.nombre = "search",
            .ventana = [&] { return p; },
            .registro =
                [&] {
                    // The record is the current key, the name label, the filing flag and the
                    // search text; a failed search must leave all four as they were.
                    return p->Cmd_ID->text() + '|' + p->Lab_Contribuyente_Selecc->text() + '|' +
                        p->CP01_FormCP01->text() + '|' + p->Txt_Buscar->text();
                },
            // Enter in the search box leaves it, which runs the search.
            .hacer = [&] { ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")})); },
            .texto = kErrorBase,
            .despues =
                [&] {
                    // "Modificación" and "Borrar" act on the taxpayer shown.
                    QString nombre;
                    // Catches the edit dialog, reads the name it was opened on and closes it
                    // unsaved.
                    AlAbrirseModal(
                        QStringLiteral("Frm_Id_Contrib"),
                        [&](QWidget* w) {
                            nombre = static_cast<Frm_Id_Contrib*>(w)->Text1[0]->text();
                            static_cast<Frm_Id_Contrib*>(w)->reject();
                        },
                        EventosX::kEspera);
                    ASSERT_TRUE(EventosX::Clic(p->Cmd_ModifContrib));
                    EXPECT_TRUE(EventosX::Esperar([&] { return !nombre.isEmpty(); }));
                    EXPECT_EQ(nombre, QStringLiteral("AGENTE SRL"));
                    // Answering No leaves the row in place, which the CMD count of four then
                    // confirms.
                    guion.Boton(Dlg::vbNo);
                    ASSERT_TRUE(EventosX::Clic(p->Cmd_BajaContrib));
                    EXPECT_TRUE(guion.Ultima().texto.startsWith(QStringLiteral("Está seguro que desea borrar a AGENTE SRL")))
                        << guion.Ultima().texto.toStdString();
                },
            .plazoPropio = true});
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 4);
}

// The main window's first read, the file held: nothing listed, the taxpayer
// buttons greyed. The file let go, a press on one of them reads the list and
// does nothing more; the buttons then act on the taxpayer the list shows.
TEST_F(LecturasX, PrimeraListaDeContribuyentes)
{
    guion.cajaReal = [this](const Dlg::Pregunta&) { return real; };
    // A double click too: its second press, a double click alone, reaches a
    // button the first one's reload enabled.
    const std::pair<const char*, bool> casos[] = {
        {"Cmd_BajaContrib", true}, {"Cmd_ModifContrib", false}, {"Cmd_Cp01", true}};
    for (const auto& [nombre, doble] : casos) {
        SCOPED_TRACE(std::string(nombre) + (doble ? " double click" : " click"));
        // The window is deleted between cases so that each show makes a first read again.
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Frm_Principal* p = Frm_Principal::Instancia();
        real = true;
        const int cajas = EventosX::Cajas();
        CajaVista dicho;
        ResponderViendo(dicho);
        {
            BloqueoExterno otro(base->Archivo(), true);
            ASSERT_TRUE(otro.Tomado());
            EsperaDatos::FijarPlazo(base->Datos().Manejador(), EsperaEnVentana::kPlazoCorto);
            // Shown under the hold, so the first read fails with no list loaded.
            p->show();
            ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > cajas; }));
        }
        EsperaDatos::FijarPlazo(base->Datos().Manejador(), EsperaEnVentana::kPlazoPropio);
        real = false;
        EXPECT_TRUE(dicho.texto.startsWith(kErrorBase) && dicho.texto.contains(MotivoFalla::kBloqueo))
            << dicho.texto.toStdString();
        EXPECT_TRUE(dicho.aLaVista) << dicho.porQue;
        ASSERT_TRUE(EventosX::Activa(p));
        auto* b = p->findChild<QPushButton*>(QString::fromLatin1(nombre));
        // The failed first read must leave the pressed button greyed.
        ASSERT_FALSE(b->isEnabled());
        EXPECT_EQ(p->TDBGrid1->model()->rowCount(), 0);
        const int mensajes = guion.Mensajes().size();
        {
            // The scope ends the double-click setting before the checks, so later clicks are
            // single.
            EventosX::DobleClic dobleClic;
            ASSERT_TRUE(EventosX::Clic(b));
            if (doble) {
                // Marks the second click as a double click, which reaches the button after the
                // first click's reload has enabled it.
                dobleClic.Doble(true);
                ASSERT_TRUE(EventosX::Clic(b));
            }
        }
        EXPECT_EQ(guion.Mensajes().size(), mensajes) << guion.Ultima().texto.toStdString();
        EXPECT_EQ(VentanaModalNueva(p), nullptr);
        EXPECT_TRUE(abiertos.isEmpty());
        // The list was read by that press: the first taxpayer is current.
        EXPECT_EQ(p->TDBGrid1->model()->rowCount(), 4);
        EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), QStringLiteral("  ACME SA"));
        EXPECT_TRUE(b->isEnabled());
    }
    // Now shown and current, ACME SA is the one "Borrar" names.
    guion.Boton(Dlg::vbNo);
    ASSERT_TRUE(EventosX::Clic(Frm_Principal::Instancia()->Cmd_BajaContrib));
    EXPECT_TRUE(guion.Ultima().texto.startsWith(QStringLiteral("Está seguro que desea borrar a ACME SA")));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 4);
}

TEST_F(LecturasX, ListasDeLasVentanas)
{
    guion.cajaReal = [this](const Dlg::Pregunta&) { return real; };
    const QString nombre = QStringLiteral("  PEREZ JUAN");

    {
        Frm_SID3 f(EntradaSid3{cmd, nombre});
        f.resize(1024, 700);
        f.show();
        ASSERT_TRUE(EventosX::Activa(&f));
        // Two periods and the first selected, so the click on item 1 under the hold is a real
        // change of period.
        ASSERT_TRUE(EventosX::Esperar([&] { return f.Lst_Periodos->count() == 2 && f.Lst_Periodos->currentRow() == 0; }));
        // The key shown before the hold; the delete question afterwards must be about this same
        // return.
        const QString mostrado = f.Sid_ID->text();
        Probar({.nombre = "CP03: another period chosen",
                .ventana = [&] { return &f; },
                .registro =
                    [&] {
                        return f.Sid_ID->text() + '|' + f.Txt_Mes->text() + '|' +
                            f.ArrayActividades.Value(0, 0).toString() + '|' + QString::number(f.Lst_Periodos->currentRow());
                    },
                .hacer = [&] { ASSERT_TRUE(ClicItem(f.Lst_Periodos, 1)); },
                // The return's first read is its lines: their message, with the cause.
                .texto = QStringLiteral("Error al cargar datos..."),
                .despues =
                    [&] {
                        // No declines the delete; only the question's wording is checked.
                        guion.Boton(Dlg::vbNo);
                        ASSERT_TRUE(EventosX::Clic(f.Cmb_Borrar));
                        EXPECT_TRUE(guion.Ultima().texto.contains(QStringLiteral("del período ") + f.Txt_Mes->text()));
                        EXPECT_EQ(f.Sid_ID->text(), mostrado);
                    }});
        f.close();
    }
    {
        Frm_CP02 f(EntradaCP02{QString::number(cmd), nombre, QString::number(cp01)});
        f.resize(1024, 700);
        f.show();
        ASSERT_TRUE(EventosX::Activa(&f));
        // Waits for both returns and for Activado, so the click below runs on a fully loaded
        // window.
        ASSERT_TRUE(EventosX::Esperar([&] { return f.Cbox_Buscar->count() == 2 && f.Activado; }));
        // A first return is loaded before the hold, so the record snapshot has a key to compare.
        ASSERT_TRUE(ClicItem(f.Cbox_Buscar, 0));
        ASSERT_TRUE(EventosX::Esperar([&] { return f.CP02_ID->text().toLongLong() > 0; }));
        const auto registro = [&] {
            return f.CP02_ID->text() + '|' + f.Entero(0)->text() + '|' + QString::number(f.Cbox_Buscar->currentRow());
        };
        // The delete question must name the period that is shown, and No leaves the return stored.
        const auto borra = [&] {
            const QString periodo = f.Entero(0)->text();
            guion.Boton(Dlg::vbNo);
            ASSERT_TRUE(EventosX::Clic(f.Cmd_Borrar));
            EXPECT_TRUE(guion.Ultima().texto.contains(periodo)) << guion.Ultima().texto.toStdString();
        };
        Probar({.nombre = "CP02: another return chosen",
                .ventana = [&] { return &f; },
                .registro = registro,
                .hacer = [&] { ASSERT_TRUE(ClicItem(f.Cbox_Buscar, 1)); },
                .texto = kNoLeidos,
                .despues = borra});
        Probar({.nombre = "CP02: Buscar",
                .ventana = [&] { return &f; },
                .registro = registro,
                .hacer = [&] { ASSERT_TRUE(EventosX::Clic(f.Cmb_Buscar)); },
                .texto = kErrorBase,
                .despues = borra});
        f.close();
    }
    {
        Frm_CP01Menu m(cmd, nombre);
        m.show();
        ASSERT_TRUE(EventosX::Activa(&m));
        // Clicked before the hold so that the read under test is the one Cmd_Prox makes.
        ASSERT_TRUE(EventosX::Clic(m.Option1[6]));
        Probar({.nombre = "CP01 menu: the filings listed",
                .ventana = [&] { return &m; },
                .registro =
                    [&] {
                        return QString::number(m.vsIndexTab1->currentIndex()) + '|' + m.CP01_ID->text() + '|' +
                            QString::number(m.TDBGrid1->rowCount());
                    },
                .hacer = [&] { ASSERT_TRUE(EventosX::Clic(m.Cmd_Prox)); },
                .texto = kErrorBase,
                .despues =
                    [&] {
                        // With the file free, the same button lists both filings and then greys
                        // itself, there being no further page.
                        ASSERT_TRUE(EventosX::Clic(m.Cmd_Prox));
                        EXPECT_EQ(m.TDBGrid1->rowCount(), 2);
                        EXPECT_FALSE(m.Cmd_Prox->isEnabled());
                    }});
        m.close();
    }
    {
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(apertura);
        Frm_CP01 f(e);
        // Opening as an existing filing with CP01_ID set lets Form_Activate load the store opening
        // and its two stores.
        f.TramiteExistente = true;
        f.CP01_ID->setText(QString::number(apertura));
        f.show();
        f.Form_Activate();
        ASSERT_TRUE(EventosX::Activa(&f));
        ASSERT_TRUE(EventosX::Esperar([&] { return f.Lst_Com->count() == 2 && !f.Com_ID->text().isEmpty(); }));
        // The store shown before the hold; Guardar must write only this one.
        const QString comercio = f.Com_ID->text();
        Probar({.nombre = "store openings: another store chosen",
                .ventana = [&] { return &f; },
                .registro =
                    [&] {
                        return f.Com_ID->text() + '|' + f.Fantasia(3)->text() + '|' +
                            QString::number(f.Lst_Com->currentRow());
                    },
                .hacer = [&] { ASSERT_TRUE(ClicItem(f.Lst_Com, 1)); },
                .texto = kNoLeidos,
                .despues =
                    [&] {
                        // "Guardar" stores the store shown on its own row, no other.
                        const QString otro = QStringLiteral("SELECT Com_Activ_Nombre FROM Form_Cp01_Comercios WHERE "
                                                            "Com_ID <> ") +
                            comercio;
                        const QVariant antes = base->Crudo().Valor(otro);
                        ASSERT_TRUE(EventosX::Clic(f.Cmd_Com_Guardar));
                        // Guardar sets Procesando while it works, so the checks wait for it to
                        // clear.
                        EXPECT_TRUE(EventosX::Esperar([&] { return !MiModulo::Procesando; }));
                        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01_Comercios")), 2);
                        EXPECT_EQ(base->Crudo().Valor(otro), antes);
                    }});
        f.close();
    }
    {
        QLineEdit monto;
        QLabel cantidad;
        Frm_Registraciones r(EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid),
                                              QStringLiteral("10"), QStringLiteral("2004")});
        r.show();
        ASSERT_TRUE(EventosX::Activa(&r));
        ASSERT_TRUE(EventosX::Esperar([&] { return r.TDBGrid1->model()->rowCount() == 2; }));
        const auto fila = [&](int i) {
            return EventosX::ClicEn(r.TDBGrid1->viewport(),
                                    r.TDBGrid1->visualRect(r.TDBGrid1->model()->index(i, 1)).center());
        };
        // The second row is chosen before the hold so that choosing row 0 under the hold is a
        // change.
        ASSERT_TRUE(fila(1));
        ASSERT_TRUE(EventosX::Esperar([&] { return !r.Per_ID->text().isEmpty(); }));
        // Record: key, concept, grid bookmark and whether the first order option is checked, so a
        // changed order would show.
        const auto registro = [&] {
            return r.Per_ID->text() + '|' + r.Concepto->text() + '|' + QString::number(r.TDBGrid1->Bookmark()) + '|' +
                QString::number(r.Option1[0]->isChecked());
        };
        const auto borra = [&] {
            const QString concepto = r.Concepto->text();
            guion.Boton(Dlg::vbNo);
            ASSERT_TRUE(EventosX::Clic(r.Borrar));
            // The message before last is checked, because Borrar adds a further message after its
            // question.
            EXPECT_TRUE(guion.Mensajes().size() >= 2 &&
                        guion.Mensajes().at(guion.Mensajes().size() - 2).contains(concepto))
                << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        };
        Probar({.nombre = "registers: another row chosen",
                .ventana = [&] { return &r; },
                .registro = registro,
                .hacer = [&] { ASSERT_TRUE(fila(0)); },
                .texto = kNoLeidos,
                .despues = borra});
        Probar({.nombre = "registers: another order",
                .ventana = [&] { return &r; },
                .registro = registro,
                .hacer = [&] { ASSERT_TRUE(EventosX::Clic(r.Option1[1])); },
                .texto = kErrorBase,
                .despues = borra});
        r.close();
    }
    {
        // The history ends with the month the file was made in: today is then.
        Entorno::FijarHoy(QDate());
        Frm_Indices w;
        ASSERT_TRUE(w.Activar());
        w.show();
        ASSERT_TRUE(EventosX::Activa(&w));
        const QString ultimo = QStringLiteral("SELECT MAX(Fecha) FROM Indices");
        // Latest date before any update; the failed update under the hold must leave it as it is.
        const qlonglong antes = base->Crudo().Valor(ultimo).toLongLong();
        // A rate is typed before the hold so that the update has a value to apply.
        EsperaEnVentana::Teclear(w.Tasa[0], QStringLiteral("2,5"), true);
        Probar({.nombre = "indices: the history",
                .ventana = [&] { return &w; },
                .registro =
                    [&] {
                        return w.Tasa[0]->text() + '|' + w.Tasa[1]->text() + '|' + w.Tasa[2]->text() + '|' +
                            QString::number(w.FilasGrilla()) + '|' + w.TextoGrilla(0, 0);
                    },
                .hacer = [&] { ASSERT_TRUE(EventosX::Clic(w.ActualizaIdx)); },
                .texto = QStringLiteral("Error al acceder a la base..."),
                .despues =
                    [&] {
                        ASSERT_TRUE(EventosX::Clic(w.ActualizaIdx));
                        // With the file free, one update moves the latest date on by 31 from the
                        // value read before the hold, so the failed read added nothing.
                        EXPECT_EQ(base->Crudo().Valor(ultimo).toLongLong(), antes + 31);
                    }});
        w.close();
    }
}

} // namespace
