// The CP01 menu and the registration window under the offscreen platform:
// a new Inscripción saved, a kind-3 copy of the latest filing, the rules after
// a Cese, the presentation-date prompt, the deletes and the failed save.
#include "helper_registro.h"
#include "platform/Grilla.h"
#include "platform/MaskEdBox.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VB.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "registration/ReglasCP01.h"
#include "support/BaseTemporal.h"
#include "support/CajaReal.h"
#include "support/DiscoConFallas.h"
#include "support/FallaProvocada.h"
#include "support/ListaYTecleo.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>
#include <gtest/gtest.h>

namespace {

// Drives the CP01 menu and the registration window, then checks three things: what they show, what
// they ask through the scripted dialogs, and what reaches the database. SetUp fixes today's date
// so that every date the window stamps can be predicted, and TearDown clears it again. The helpers
// create stored filings with NuevoContribuyente and NuevoTramite. A window is opened either from
// the menu's Próximo or directly from an EntradaCP01 followed by Form_Activate; ProximoCon waits
// for loading to end, runs the checks and closes the window. Keys, wheel turns and grid rows are
// sent the way a user would produce them. Setup rows go in through D() or C(), and the assertions
// read the stored rows back through C().
class VentanaCP01 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        // The base fixture's set-up runs first, so `base`, which D() and C() dereference, is in
        // place before any test body or helper runs.
        ConBaseTemporal::SetUp();
        // The dates the window stamps come from this fixed today; for example, a save expects
        // 15/04/2003 in the presentation-date box.
        Entorno::FijarHoy(QDate(2003, 4, 15)); // a Tuesday
    }
    void TearDown() override
    {
        // A null QDate undoes the fixed today before the base teardown runs, the reverse of
        // SetUp's order, so the date does not carry into the next test.
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    // The layer the code under test also uses; setup writes through it pass "OK" as their second
    // argument.
    AccesoDatos& D() { return base->Datos(); }
    // The raw handle the assertions read through (Filas, Valor, Contar); some tests also change
    // the schema or insert rows directly with it.
    SqliteCrudo& C() { return base->Crudo(); }

    // Opens the registration window from the menu's Próximo and runs `accion` in it.
    void ProximoCon(Frm_CP01Menu& menu, std::function<void(Frm_CP01&)> accion)
    {
        // Set only once `accion` has actually run, so the EXPECT_TRUE after the click fails when
        // the window never opened or never finished loading.
        bool abierta = false;
        // Acts once the first activation has finished (it yields to the event loop).
        std::function<void(QWidget*)> actuar = [&](QWidget* w) {
            // The hook is registered for the class name "Frm_CP01", so the widget handed in is
            // cast to that window to reach its members.
            auto* f = qobject_cast<Frm_CP01*>(w);
            // Loading is not finished until DatosCargados is set and the cover picture TapaPict is
            // hidden; until then the checks would read half-loaded controls.
            if (!f->DatosCargados || !f->TapaPict->isHidden()) {
                // The retry runs on a 10 ms timer with the window as context, so Qt drops it if
                // the window is destroyed. `actuar` is captured by reference, which requires the
                // window to be done before ProximoCon returns and its local goes away.
                QTimer::singleShot(10, w, [&actuar, w] { actuar(w); });
                return;
            }
            abierta = true;
            accion(*f);
            // The window is closed right after the checks, so each ProximoCon leaves no
            // registration window behind for the next step or the next loop turn.
            f->reject();
        };
        // The hook must be in place before the click, because the window opens inside
        // Cmd_Prox_Click.
        AlAbrirseVentana(QStringLiteral("Frm_CP01"), actuar);
        menu.Cmd_Prox_Click();
        // Checked after the click returns: a refusal message, or a window that never finished
        // loading, leaves `abierta` false.
        EXPECT_TRUE(abierta);
    }

    // A stored Reinscripción presented on `fechaMmDdYyyy`, open as it is.
    std::unique_ptr<Frm_CP01> TramiteGuardado(const QString& fechaMmDdYyyy)
    {
        const qlonglong cmd = NuevoContribuyente(D());
        // The presentation date is passed month first, "04/01/2003", as in every call to
        // NuevoTramite here; the window later shows it day first, as 01/04/2003.
        const qlonglong id = NuevoTramite(D(), cmd, QStringLiteral("2 - Reinscripción"), fechaMmDdYyyy);
        // cmdId names the taxpayer and menuCP01Id, as text, the stored filing to open, as if it
        // had been picked from the menu's list.
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(id);
        auto f = std::make_unique<Frm_CP01>(e);
        // The window is never shown, so Form_Activate is called by hand; the tests rely on it
        // having loaded the stored key into CP01_ID.
        f->Form_Activate();
        return f;
    }

    // A stored Inscripción of a legal person, shown active at 1024x768;
    // null when the window was never exposed.
    std::unique_ptr<Frm_CP01> InscripcionJuridicaEnPantalla()
    {
        const qlonglong cmd = NuevoContribuyente(D());
        // This overload also sets the person kind and the taxpayer name of the stored row, which
        // the default call leaves as NuevoTramite chooses.
        const qlonglong id = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"),
                                          QStringLiteral("JURIDICAS"), QStringLiteral("ACME SA"));
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(id);
        // Kind 1 is the legal person: the menu's Personas[1] leads to "JURIDICAS" and Personas[0]
        // to "FISICAS".
        e.personas = 1;
        e.tramiteElegido = CP01::CaptionTramite(1);
        auto f = std::make_unique<Frm_CP01>(e);
        // A fixed size keeps tab rectangles, click points and grabbed pixels at the same place on
        // every run.
        f->resize(1024, 768);
        f->show();
        // Keys sent to the window handle reach the focus widget only in the active window, and
        // Tecla and Teclear depend on this.
        QApplication::setActiveWindow(f.get());
        // If the platform never exposes the window, null is returned so each caller's ASSERT_TRUE
        // stops instead of typing into a hidden window.
        if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
        // Activation runs after show(), so the loaded controls are visible when tests check
        // visibility, focus or drawn colours.
        f->Form_Activate();
        return f;
    }

    // A stored filing of the kind given, opened to modify it, shown active at 1024x768.
    std::unique_ptr<Frm_CP01> TramiteEnPantalla(const QString& tramite)
    {
        const qlonglong cmd = NuevoContribuyente(D());
        // The kind is the caller's, for example "3 - Modificar Datos - Domicilio", and the person
        // kind and name are NuevoTramite's defaults.
        const qlonglong id = NuevoTramite(D(), cmd, tramite, QStringLiteral("04/01/2003"));
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(id);
        // Unlike the legal-person helper, personas and tramiteElegido are left unset, so the
        // window takes the kind from the stored row.
        auto f = std::make_unique<Frm_CP01>(e);
        f->resize(1024, 768);
        f->show();
        QApplication::setActiveWindow(f.get());
        if (!QTest::qWaitForWindowExposed(f.get())) return nullptr;
        f->Form_Activate();
        return f;
    }

    // Keys as the desktop sends them: to the active window, which hands them to its focus.
    static void Tecla(QWidget* ventana, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The key goes to the QWindow rather than to a widget, so Qt routes it as a real
        // keystroke: shortcuts and mnemonics such as Alt+2 first, then the focus widget.
        QTest::keyClick(ventana->windowHandle(), k, m);
    }
    static void Teclear(QWidget* ventana, const QString& texto)
    {
        // Each character is sent as its own key press; toLatin1 limits this to Latin-1 text, and
        // the tests only type digits and plain letters.
        for (QChar c : texto) QTest::keyClick(ventana->windowHandle(), c.toLatin1());
    }

    // One notch of a mouse wheel turned towards the user over the tabs.
    static void Rueda(QWidget* barra)
    {
        // Four pixels in from the left, halfway down: on the first tab, inside the bar.
        const QPoint p(4, barra->height() / 2);
        // A delta of -120 on the y axis is one standard notch turned towards the user; the last
        // argument says the direction is not inverted.
        QWheelEvent ev(p, barra->mapToGlobal(p), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                       false);
        // Delivered synchronously to the bar, so the page is already decided when the call
        // returns.
        QApplication::sendEvent(barra, &ev);
    }

    static void PonerActividad(Frm_CP01& f, int fila, const QStringList& valores)
    {
        // All eight columns are written; QStringList::value returns an empty string past the
        // list's end, so a two-item list clears the other six cells of the row.
        for (int c = 0; c < 8; ++c) f.ArrayComercio1.SetValue(fila, c, valores.value(c));
        // The grid is rebound after writing the array, so its cells show the new values before a
        // test types into them or saves.
        f.TDBGrid1->ReBind();
    }
};

TEST_F(VentanaCP01, NewInscripcionOfANaturalPersonIsSavedWithItsActivity)
{
    const qlonglong cmd = NuevoContribuyente(D());
    Dlg::Guion guion;
    // The menu is built for the taxpayer created above; the name it receives is the one the delete
    // questions in other tests repeat.
    Frm_CP01Menu menu(cmd, QStringLiteral("  PEREZ JUAN"));
    // The first option is the Inscripción; Próximo must then stop on the person page rather than
    // open the window.
    menu.Option1[0]->setChecked(true);
    menu.Cmd_Prox_Click();
    ASSERT_EQ(menu.vsIndexTab1->currentIndex(), 1); // the person page
    menu.Personas[0]->setChecked(true);
    QString clave;
    // The second Próximo, with a person kind chosen, opens the registration window.
    ProximoCon(menu, [&](Frm_CP01& f) {
        // An empty key means nothing is stored yet: the window starts as a new filing.
        EXPECT_TRUE(f.CP01_ID->text().isEmpty());
        EXPECT_EQ(f.Lab_TipoTramite->text(), QStringLiteral("1 - Inscripción"));
        EXPECT_EQ(f.Lab_Personas->text(), QStringLiteral("FISICAS"));
        EXPECT_FALSE(f.Pict_Personas[0]->isHidden());
        EXPECT_TRUE(f.Pict_Personas[1]->isHidden());
        EXPECT_EQ(f.vsIndexTab1->tabText(0), QStringLiteral("Personas Físicas"));
        EXPECT_FALSE(f.vsIndexTab3->isTabVisible(3)); // no store openings in an Inscripción
        // The cease-date column is locked for an Inscripción; the kind-3 copy below finds it
        // unlocked.
        EXPECT_TRUE(f.TDBGrid1->Columna(CP01::ColFhCese).Locked);
        EXPECT_EQ(f.OptionResul[1]->text(), QStringLiteral("CP03"));
        EXPECT_TRUE(f.Option3d1(10)->isChecked());
        EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - (1 - Inscripción)")));

        // These are the fields the save needs: name, document, birth date, sex and the business
        // start date, together with one activity row.
        f.Contribuyente(1)->setText(QStringLiteral("PEREZ JUAN"));
        f.Combo1(100)->setCurrentIndex(0);
        f.Entero(71)->setText(QStringLiteral("20123456"));
        f.Fecha(0)->setText(QStringLiteral("01/02/1960"));
        f.Combo1(200)->setCurrentText(QStringLiteral("M"));
        f.Fecha(5)->setText(QStringLiteral("01/03/2003")); // the business's start date
        // The decimals are typed with commas: "1,5" and "25,5" must be stored as 1.5 and 25.5, as
        // the Form_Cp01_Act checks below require. The cease date and the exempt cell stay empty.
        PonerActividad(f, 0, {"353019", "FABRICA DE PASTAS", "1,5", "2", "25,5", "01/03/2003", "", ""});
        // After the save, CP01_ID holds the new key and Fecha(100) the presentation date stamped
        // from the fixed today.
        f.Guardar_Click();
        clave = f.CP01_ID->text();
        EXPECT_GT(clave.toLongLong(), 0);
        EXPECT_EQ(f.Fecha(100)->text(), QStringLiteral("15/04/2003"));
        EXPECT_EQ(f.ArrayComercio1.Value(0, 0).toString(), QStringLiteral("353019")); // reloaded as stored
        EXPECT_EQ(f.TDBGrid1->TextoCelda(0, 7), QStringLiteral("0")); // "Exenta" is a number, never "False"
    });
    // The save must pass without a single message box.
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();

    // Read straight from the table, so the check does not depend on how the window shows the row.
    const auto filas =
        C().Filas(QStringLiteral("SELECT CMD_ID, CP01_Tramite, CP01_Personas, CP01_FechaPres, CP01_FormCP01, "
                                 "CP01_Contribuyente, CP01_PerFis_NumDoc FROM Form_Cp01"));
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0][0].toLongLong(), cmd);
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral("1 - Inscripción"));
    EXPECT_EQ(filas[0][2].toString(), QStringLiteral("FISICAS"));
    // Dates are stored as serial numbers, so they are compared with VB::SerialFecha of the fixed
    // today, not as text.
    EXPECT_DOUBLE_EQ(filas[0][3].toDouble(), VB::SerialFecha(QDate(2003, 4, 15)));
    EXPECT_EQ(filas[0][4].toInt(), 1);
    EXPECT_EQ(filas[0][5].toString(), QStringLiteral("PEREZ JUAN"));
    EXPECT_EQ(filas[0][6].toString(), QStringLiteral("20123456"));
    const auto lineas =
        C().Filas(QStringLiteral("SELECT CP01_ID, Act_Codigo, Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Fecha, "
                                 "Act_FhCese, Act_Exento FROM Form_Cp01_Act"));
    ASSERT_EQ(lineas.size(), 1u);
    // The activity line carries the key that the window showed after the save.
    EXPECT_EQ(lineas[0][0].toString(), clave);
    EXPECT_EQ(lineas[0][1].toString(), QStringLiteral("353019"));
    EXPECT_DOUBLE_EQ(lineas[0][2].toDouble(), 1.5);
    EXPECT_EQ(lineas[0][3].toInt(), 2);
    EXPECT_DOUBLE_EQ(lineas[0][4].toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(lineas[0][5].toDouble(), VB::SerialFecha(QDate(2003, 3, 1)));
    // The empty cease-date cell is stored with no text and reads back as an empty string.
    EXPECT_EQ(lineas[0][6].toString(), QString());
    // The empty "Exenta" cell is stored as the number 0.
    EXPECT_EQ(lineas[0][7].toInt(), 0);
}

// The kind chosen in the menu shows in "Tipo de Persona" on both panels, for
// either kind, once the window has opened.
TEST_F(VentanaCP01, ANewInscripcionShowsItsPersonKind)
{
    const qlonglong cmd = NuevoContribuyente(D());
    Dlg::Guion guion;
    // Both kinds go through the same steps, each with a fresh menu, because a menu is used up by
    // opening its window.
    for (int k : {0, 1}) {
        const QString tipo = k == 0 ? QStringLiteral("FISICAS") : QStringLiteral("JURIDICAS");
        SCOPED_TRACE(tipo.toStdString());
        Frm_CP01Menu menu(cmd, QStringLiteral("  PEREZ JUAN"));
        menu.Option1[0]->setChecked(true);
        menu.Cmd_Prox_Click();
        menu.Personas[k]->setChecked(true);
        ProximoCon(menu, [&](Frm_CP01& f) {
            EXPECT_EQ(f.Lab_Personas->text(), tipo);
            for (int i : {0, 3}) {
                // Combo boxes 0 and 3 both hold the kind and must show the chosen index, which
                // matches the menu's button index (0 FISICAS, 1 JURIDICAS).
                EXPECT_EQ(f.Combo1(i)->currentIndex(), k) << i;
                EXPECT_EQ(f.Combo1(i)->currentText(), tipo) << i;
            }
            // For FISICAS the box shown is combo 3 and for JURIDICAS combo 0, each on its own
            // panel.
            EXPECT_TRUE(f.Combo1(k == 0 ? 3 : 0)->isVisibleTo(&f)); // the panel of that kind
        });
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
}

TEST_F(VentanaCP01, AKindThreeFilingStartsAsACopyOfTheLatest)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong viejo = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"),
                                         QStringLiteral("JURIDICAS"), QStringLiteral("ACME SA"));
    // These column values are set on the old filing so that the copy can be seen to carry them;
    // the lower-case 'sid3' is checked again after the copy.
    D().Ejecutar(
        QStringLiteral("UPDATE Form_Cp01 SET CP01_DomFisc_Localidad = 'CAPITAL', CP01_InfComp_SistemaPago = 'sid3', "
                       "CP01_PerJur_Resp1_Firma = 'Conjunta' WHERE CP01_ID = %1")
            .arg(viejo),
        "OK");
    // The old filing gets one activity line, so the copy can be seen to bring its own line while
    // the original keeps its one.
    D().Ejecutar(
        QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Denominacion, Act_Alicuota, Act_Fecha) "
                       "VALUES (%1, '620100', 'VENTA', 3, 37622)")
            .arg(viejo),
        "OK");
    // A store row with Com_Com_ID 77 is added to check that the copied store keeps that column.
    D().Ejecutar(
        QStringLiteral(
            "INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Com_ID, Com_Activ_Nombre) VALUES (%1, 77, 'SUCURSAL')")
            .arg(viejo),
        "OK");

    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QStringLiteral("  ACME SA"));
    // The third option is the kind-3 filing; it opens straight from Próximo, without passing
    // through the person page.
    menu.Option1[2]->setChecked(true);
    ProximoCon(menu, [&](Frm_CP01& f) {
        // The menu has picked the latest filing, the only one here, as the source of the copy.
        EXPECT_EQ(menu.CP01_ID->text(), QString::number(viejo));
        // The copy has no key and no presentation date: it is only stored when the user saves.
        EXPECT_TRUE(f.CP01_ID->text().isEmpty());
        EXPECT_TRUE(f.Fecha(100)->text().isEmpty());
        EXPECT_EQ(f.Lab_TipoTramite->text(), QStringLiteral("3 - Modificar Datos"));
        EXPECT_EQ(f.Contribuyente(0)->text(), QStringLiteral("ACME SA"));
        EXPECT_EQ(f.Txt_Only(42)->text(), QStringLiteral("CAPITAL"));
        EXPECT_EQ(f.Lab_Personas->text(), QStringLiteral("JURIDICAS"));
        EXPECT_FALSE(f.Pict_Personas[1]->isHidden());
        EXPECT_TRUE(f.Option3d1(11)->isChecked());
        // The stored 'sid3' shows as SID3 and is saved that way, as the check after the window
        // closes shows.
        EXPECT_EQ(f.OptionResul[1]->text(), QStringLiteral("SID3"));
        // Option 1 is the joint signature option, the same button that writes "Conjunta" in the
        // option-group test.
        EXPECT_TRUE(f.Option3d1(1)->isChecked());
        EXPECT_EQ(f.ArrayComercio1.Value(0, 0).toString(), QStringLiteral("620100"));
        // Unlike in an Inscripción, the store-opening page is visible and the cease-date column
        // can be edited.
        EXPECT_TRUE(f.vsIndexTab3->isTabVisible(3));
        EXPECT_FALSE(f.TDBGrid1->Columna(CP01::ColFhCese).Locked);
        // A company needs its own CUIT apart from its responsables', and business 1 its start date.
        f.CUIT(0)->SetText(QStringLiteral("20-12345678/6"));
        f.Fecha(5)->setText(QStringLiteral("01/01/2003"));
        f.Guardar_Click();
        // The save inserts a new row with a higher key and leaves the old filing in place.
        EXPECT_GT(f.CP01_ID->text().toLongLong(), viejo);
    });
    // The only message is the obligation notice: the save itself raises none.
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Deberá presentar el CP01 en la Tesca con carácter obligatorio...")});
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
    // The highest key is the copy's, since its key was checked to exceed the old one.
    const qlonglong nuevo = C().Valor(QStringLiteral("SELECT MAX(CP01_ID) FROM Form_Cp01")).toLongLong();
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_Tramite FROM Form_Cp01 WHERE CP01_ID = %1").arg(nuevo)).toString(),
              QStringLiteral("3 - Modificar Datos"));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_InfComp_SistemaPago FROM Form_Cp01 WHERE CP01_ID = %1").arg(nuevo))
                  .toString(),
              QStringLiteral("SID3"));
    // One activity line per filing: the copy has its own, and the original keeps its line.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act"), QStringLiteral("CP01_ID = %1").arg(nuevo)), 1);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act"), QStringLiteral("CP01_ID = %1").arg(viejo)), 1);
    // The copied store keeps Com_Com_ID 77 under the new filing's key.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios"),
                         QStringLiteral("Cp01_ID = %1 AND Com_Com_ID = 77").arg(nuevo)),
              1);
}

TEST_F(VentanaCP01, AfterACeseOnlyAReinscripcionIsAccepted)
{
    const qlonglong cmd = NuevoContribuyente(D());
    NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    // With a Cese Total as the newest filing, every kind but the Reinscripción must be refused.
    NuevoTramite(D(), cmd, QStringLiteral("6 - Cese Total"), QStringLiteral("04/10/2003"));
    // Options 0 and 2 to 5 are the refused kinds; option 1 is the Reinscripción, which is tried
    // after the loop.
    for (int opcion : {0, 2, 3, 4, 5}) {
        Dlg::Guion guion;
        Frm_CP01Menu menu(cmd, QString());
        menu.Option1[opcion]->setChecked(true);
        menu.Cmd_Prox_Click();
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral("Sólo se acepta el trámite Reinscripción luego de un Cese...")})
            << opcion;
        // After a refusal the menu stays on its first page.
        EXPECT_EQ(menu.vsIndexTab1->currentIndex(), 0);
    }
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Option1[1]->setChecked(true);
    // The Reinscripción passes the check and the window opens with that kind.
    ProximoCon(menu, [](Frm_CP01& f) { EXPECT_EQ(f.Lab_TipoTramite->text(), QStringLiteral("2 - Reinscripción")); });
}

TEST_F(VentanaCP01, MenuWithoutFilings)
{
    const qlonglong cmd = NuevoContribuyente(D());
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    // Option 3 opens a store, which needs an Inscripción; this taxpayer has no filings.
    menu.Option1[3]->setChecked(true);
    menu.Cmd_Prox_Click();
    // The obligation notice comes first, then the refusal, because there is no Inscripción to
    // start from.
    EXPECT_EQ(guion.Mensajes(),
              (QStringList{QStringLiteral("Deberá presentar el CP01 en la Tesca con carácter obligatorio..."),
                           QStringLiteral("No se encontró el trámite de Inscripción...")}));
    // Still on the first page, so there is nowhere to go back to.
    EXPECT_FALSE(menu.Cmd_Previo->isEnabled());
    // The recorded messages are cleared, so the next check sees only what the list option
    // produces.
    guion.Olvidar();
    // Option 6 is the list of filings: it goes to page 2 and reports the empty list.
    menu.Option1[6]->setChecked(true);
    menu.Cmd_Prox_Click();
    EXPECT_EQ(menu.vsIndexTab1->currentIndex(), 2);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("No hay registros...")});
    // With no rows, Próximo has nothing to open and is disabled.
    EXPECT_FALSE(menu.Cmd_Prox->isEnabled());
}

// The menu's pages are the steps of its buttons: no key turns them (its tab
// control shows no tabs, and Ctrl+Tab would skip the step's checks).
TEST_F(VentanaCP01, OnlyTheMenusButtonsTurnItsPages)
{
    const qlonglong cmd = NuevoContribuyente(D());
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    // Each round sends two forward and two backward page keys from the focused widget; after each
    // pair the page must be the one given.
    const auto tecleos = [&](int pagina) {
        QWidget* foco = QApplication::focusWidget();
        // The focus has to be inside the menu, otherwise the keys would go elsewhere and prove
        // nothing.
        ASSERT_TRUE(foco && menu.isAncestorOf(foco));
        for (Qt::KeyboardModifiers m : {Qt::KeyboardModifiers(Qt::ControlModifier), Qt::ControlModifier | Qt::ShiftModifier}) {
            QTest::keyClick(foco, Qt::Key_Tab, m);
            // With Shift held, Qt reports the second press as Key_Backtab, so both key codes are
            // tried.
            QTest::keyClick(foco, m & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, m);
            EXPECT_EQ(menu.vsIndexTab1->currentIndex(), pagina);
        }
    };
    menu.Option1[0]->setFocus();
    tecleos(0);
    menu.Cmd_Prox_Click(); // an Inscripción: the persons' page
    ASSERT_EQ(menu.vsIndexTab1->currentIndex(), 1);
    // Focus on the person page's first button, so its round starts from inside that page.
    menu.Personas[0]->setFocus();
    tecleos(1);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
}

TEST_F(VentanaCP01, AnInscripcionIsRefusedWhenAlreadyRegistered)
{
    const qlonglong cmd = NuevoContribuyente(D());
    NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    // No option is checked, so the menu's initial choice is used; the expected message shows that
    // this choice is the Inscripción refused for a registered taxpayer.
    menu.Cmd_Prox_Click();
    menu.Cmd_Prox_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Ya está inscripto el contribuyente...")});
}

TEST_F(VentanaCP01, DeletingTheInscripcionDeletesEveryFiling)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong ins = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    const qlonglong mod =
        NuevoTramite(D(), cmd, QStringLiteral("5 - Alta/Baja Actividades"), QStringLiteral("04/10/2003"));
    // The later filing gets an activity line, so the delete can be seen to take lines as well as
    // filings.
    D().Ejecutar(
        QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Fecha) VALUES (%1, '1', 37622)").arg(mod),
        "OK");
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    // Option 6 shows the list of filings, with the first row selected.
    menu.Option1[6]->setChecked(true);
    menu.Cmd_Prox_Click();
    ASSERT_EQ(menu.TDBGrid1->rowCount(), 2);
    EXPECT_EQ(menu.CP01_ID->text(), QString::number(mod)); // the newest first
    // Selecting row 1 puts the Inscripción's key in CP01_ID; the delete acts on that key.
    menu.TDBGrid1->setCurrentCell(1, 0);
    EXPECT_EQ(menu.CP01_ID->text(), QString::number(ins));
    // The answers are queued in the order they are asked: OK to the warning, then No to the
    // confirmation.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbNo);
    menu.Cmd_BorrarTramite_Click();
    // The No cancels the delete: both filings remain.
    EXPECT_EQ(guion.Mensajes().last(), QStringLiteral("Operación cancelada por el operador..."));
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
    guion.Olvidar();
    // This time OK to the warning and Yes to the confirmation.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes);
    menu.Cmd_BorrarTramite_Click();
    // The list is reloaded before the final notice, so "No hay registros..." shows ahead of the
    // confirmation.
    EXPECT_EQ(
        guion.Mensajes(),
        (QStringList{
            QStringLiteral("Advertencia: al borrar el trámite de Inscripción se borrarán todos los otros trámites..."),
            QStringLiteral("Está seguro que desea borrar todos los trámites del contribuyente PEREZ JUAN ..."),
            QStringLiteral("No hay registros..."), QStringLiteral("Trámites borrado...")}));
    // Deleting the Inscripción takes every filing of the taxpayer and their activity lines with
    // it.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 0);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act")), 0);
    // With no rows left, nothing is selected.
    EXPECT_TRUE(menu.CP01_ID->text().isEmpty());
}

using VentanaCP01ConFallas = ConDiscoConFallas<VentanaCP01>;

// A delete the file refuses (another program holds it, a full disk, a folder
// where the journal cannot be made, a file-size limit) says why after the
// window's text, keeps every filing and its lines, and the list still shows them.
TEST_F(VentanaCP01ConFallas, ADeleteTheFileRefusesSaysWhyAndKeepsEveryFiling)
{
    const qlonglong cmd = NuevoContribuyente(D());
    NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    const qlonglong mod =
        NuevoTramite(D(), cmd, QStringLiteral("5 - Alta/Baja Actividades"), QStringLiteral("04/10/2003"));
    D().Ejecutar(
        QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Fecha) VALUES (%1, '1', 37622)").arg(mod),
        "OK");
    // Applied once on the handle before any delete, so the external-lock case gives up within the
    // test rather than waiting long.
    BloqueoExterno::AcortarEspera(D().Manejador());
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Option1[6]->setChecked(true);
    menu.Cmd_Prox_Click();
    // Row 0, the newest filing, is the one each attempt tries to delete.
    ASSERT_EQ(menu.CP01_ID->text(), QString::number(mod));
    for (const CasoFalla& c : CasosDeFalla()) {
        SCOPED_TRACE(c.nombre);
        // Messages from the previous case are cleared and a single Yes is queued for the
        // confirmation.
        guion.Olvidar();
        guion.Boton(Dlg::vbYes);
        {
            // The fault lasts only for this block, so the checks below read the database with the
            // fault removed.
            FallaProvocada falla(c.tipo, disco, *base);
            // A fault that could not be set up would make the case prove nothing, so the test
            // stops.
            ASSERT_TRUE(falla.Valida()) << falla.Error();
            menu.Cmd_BorrarTramite_Click();
        }
        // Only two messages: the confirmation and the error.
        ASSERT_EQ(guion.Mensajes().size(), 2);
        // The error repeats the window's text and then the cause that belongs to this kind of
        // fault.
        EXPECT_EQ(guion.Mensajes()[1],
                  QStringLiteral("Error al intentar borrar el trámite...\r\nEl trámite seleccionado no pudo ser "
                                 "eliminado...\r\n") +
                      c.causa);
        // Nothing is deleted: both filings and the activity line remain.
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act")), 1);
        // The list still shows both rows, and the selection stays on the filing the user picked.
        EXPECT_EQ(menu.TDBGrid1->rowCount(), 2);
        EXPECT_EQ(menu.CP01_ID->text(), QString::number(mod));
    }
    // Held for a moment, the file is waited for and the filing goes.
    guion.Olvidar();
    guion.Boton(Dlg::vbYes);
    {
        // This hold is short enough for the delete's wait to outlast it, so the delete goes
        // through.
        BloqueoPasajero otro(*base);
        ASSERT_TRUE(otro.Valida()) << otro.Error();
        menu.Cmd_BorrarTramite_Click();
    }
    // value(1) yields an empty string instead of failing when fewer than two messages were shown.
    EXPECT_EQ(guion.Mensajes().value(1), QStringLiteral("Trámite borrado..."));
    // Only the Inscripción is left, and the deleted filing's line went with it.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 1);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act")), 0);
}

// The filings take the taxpayer's returns, agents' rows and plans with them
// once none is left: a second question names how many, and only its Yes deletes.
TEST_F(VentanaCP01, DeletingTheLastFilingsNamesTheDocumentsThatGoWithThem)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong otro = NuevoContribuyente(D(), QStringLiteral("OTRO"));
    const qlonglong ins = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    const qlonglong mod =
        NuevoTramite(D(), cmd, QStringLiteral("5 - Alta/Baja Actividades"), QStringLiteral("04/10/2003"));
    // A second taxpayer's filing, whose documents must survive every delete of the first taxpayer.
    const qlonglong ajeno = NuevoTramite(D(), otro, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"),
                                         QStringLiteral("FISICAS"), QStringLiteral("OTRO"));
    // Each entry inserts `filas` rows into `tabla` under the filing `tramite`.
    const struct {
        const char* tabla;
        qlonglong tramite;
        int filas;
    } docs[] = {
        {"Form_Sid3", mod, 2}, {"Form_Sid3", ins, 1},           {"CP02", ins, 1},
        {"Form_ARP", mod, 1},  {"Form_AgentRetencion", ins, 2}, {"Form_AgentCredito", mod, 1},
        {"Form_PFP", mod, 1},  {"Form_Sid3", ajeno, 1},         {"Form_PFP", ajeno, 1},
    };
    for (const auto& d : docs)
        for (int i = 0; i < d.filas; ++i)
            ASSERT_TRUE(C().Ejecutar(
                QStringLiteral("INSERT INTO %1 (CP01_ID) VALUES (%2)").arg(QLatin1String(d.tabla)).arg(d.tramite)));
    // 11 rows in all: 9 under the first taxpayer's filings and 2 under the other's.
    const int total = 2 + 1 + 1 + 1 + 2 + 1 + 1 + 1 + 1;
    // Counts every document table for both taxpayers, so rows that move from one filing to another
    // leave the total unchanged.
    auto todos = [&] {
        int n = 0;
        for (const char* t : {"Form_Sid3", "CP02", "Form_ARP", "Form_AgentRetencion", "Form_AgentCredito", "Form_PFP"})
            n += C().Contar(QLatin1String(t));
        return n;
    };
    ASSERT_EQ(todos(), total);
    // The counts add up to the 9 rows of the first taxpayer: 3 Form_Sid3 rows as monthly returns,
    // and 1 + 4 + 1 from the rest. The other taxpayer's 2 rows are not counted.
    const QString pregunta =
        QStringLiteral("Junto con los trámites del contribuyente PEREZ JUAN se borrarán también:\r\n"
                       "\r\n3 declaraciones juradas mensuales"
                       "\r\n1 declaración jurada anual"
                       "\r\n4 registros de agentes de retención y percepción"
                       "\r\n1 plan de pago"
                       "\r\n\r\nEstá seguro que desea borrarlos...?");

    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Option1[6]->setChecked(true);
    menu.Cmd_Prox_Click();
    // Row 1 is the older filing, since the list puts the newest first.
    menu.TDBGrid1->setCurrentCell(1, 0); // the Inscripción
    ASSERT_EQ(menu.CP01_ID->text(), QString::number(ins));

    // Yes to the delete's question, No (the default) to the one that counts: nothing goes.
    guion.Olvidar();
    // OK to the warning, Yes to the delete question, No to the question that counts the documents.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbNo);
    menu.Cmd_BorrarTramite_Click();
    // Four messages: the warning, the delete question, the counting question and the cancellation.
    ASSERT_EQ(guion.Mensajes().size(), 4) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(guion.Mensajes()[2], pregunta);
    // The counting question offers Yes and No with No as the default, so a stray Enter keeps the
    // documents.
    EXPECT_EQ(guion.Preguntas()[2].estilo, Dlg::vbYesNo | Dlg::vbExclamation | Dlg::vbDefaultButton2);
    EXPECT_EQ(guion.Mensajes()[3], QStringLiteral("Operación cancelada por el operador..."));
    // All three filings remain and so does every document row.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 3);
    EXPECT_EQ(todos(), total);

    // A filing that leaves another behind takes nothing with it: one question only.
    menu.TDBGrid1->setCurrentCell(0, 0);
    ASSERT_EQ(menu.CP01_ID->text(), QString::number(mod));
    guion.Olvidar();
    guion.Boton(Dlg::vbYes);
    menu.Cmd_BorrarTramite_Click();
    // No Inscripción warning and no counting question: another filing remains, so only the single
    // confirmation is asked.
    EXPECT_EQ(guion.Mensajes(),
              (QStringList{QStringLiteral("Está seguro que desea borrar el trámite 5 - Alta/Baja Actividades del "
                                          "contribuyente PEREZ JUAN ..."),
                           QStringLiteral("Trámite borrado...")}));
    EXPECT_EQ(todos(), total); // moved to the Inscripción

    // The last filing: the second question, and its Yes deletes them all, the
    // other taxpayer's documents aside.
    menu.TDBGrid1->setCurrentCell(0, 0);
    ASSERT_EQ(menu.CP01_ID->text(), QString::number(ins));
    guion.Olvidar();
    // OK to the warning, then Yes to both questions.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbYes);
    menu.Cmd_BorrarTramite_Click();
    EXPECT_EQ(guion.Mensajes().value(2), pregunta);
    EXPECT_EQ(guion.Mensajes().last(), QStringLiteral("Trámites borrado..."));
    // Only the other taxpayer's filing remains.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 1);
    // The 2 rows left are the other taxpayer's; all 9 of the first taxpayer's went with the
    // filings.
    EXPECT_EQ(todos(), 2);
}

TEST_F(VentanaCP01, PresentationDatePrompt)
{
    // The stored filing was presented on 01/04/2003 in day-first form, which the prompt then
    // offers as its default.
    const std::unique_ptr<Frm_CP01> v = TramiteGuardado(QStringLiteral("04/01/2003"));
    Frm_CP01& f = *v;
    const QString clave = f.CP01_ID->text();
    // Read before each attempt, so a refused answer can be shown to leave the stored date
    // untouched.
    const QVariant antes = C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01"));
    {
        Dlg::Guion guion;
        // "190403" reads as day 19, month 04, year 03; that is a Saturday, and only weekdays are
        // accepted.
        guion.Texto(QStringLiteral("190403"));
        // GuardarCP01(true) asks for the presentation date; each block queues the answer typed
        // into that prompt.
        f.GuardarCP01(true);
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral(
                      "El día 19/04/2003 es sábado solo se admiten días hábiles de Lunes a Viernes...")});
        // The prompt's default is the stored date, not the fixed today.
        EXPECT_EQ(guion.Preguntas().front().porDefecto, QStringLiteral("01/04/2003"));
        // The refusal also writes the cancellation notice into the window's message strip.
        EXPECT_EQ(qobject_cast<QLabel*>(f.Mensaje())->text(), QStringLiteral("Operación cancelada por el sistema..."));
        EXPECT_TRUE(f.FechaPresentacion.isEmpty());
        EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01")), antes);
    }
    {
        Dlg::Guion guion;
        // Text that is not a date gets the format notice, whose example is the fixed today.
        guion.Texto(QStringLiteral("abc"));
        f.GuardarCP01(true);
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El formato para la fecha es: 15/04/2003")});
    }
    {
        Dlg::Guion guion;
        // The date is accepted and the Yes confirms the "Ud. presentará..." question.
        guion.Texto(QStringLiteral("18 04 2003")).Boton(Dlg::vbYes);
        f.GuardarCP01(true);
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Ud. presentará el formulario el ")));
        EXPECT_EQ(f.FechaPresentacion, QStringLiteral("18/04/2003"));
        // The same key is kept: the stored row is updated rather than a second one inserted.
        EXPECT_EQ(f.CP01_ID->text(), clave); // an update of the stored filing
        EXPECT_DOUBLE_EQ(C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01")).toDouble(),
                         VB::SerialFecha(QDate(2003, 4, 18)));
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 1);
    }
}

// Each answer typed into the presentation-date prompt, as the save for
// printing asks it: a date by the regional conversion is taken as it stands
// ("2003/04/15" year first, "04/2003" month and year for the 1st), six or more
// digits are read as day, month and year, and anything else (four digits
// included) gives the format notice and no date.
TEST_F(VentanaCP01, PresentationDateAnswers)
{
    // Answers such as "2003/04/15" and "04/2003" must not be refused for lying in the past.
    Entorno::FijarHoy(QDate(2003, 4, 1)); // a Tuesday: no answer below lies before it
    // Stored month first, so the prompt's default would be 31/03/2003.
    const std::unique_ptr<Frm_CP01> v = TramiteGuardado(QStringLiteral("03/31/2003"));
    Frm_CP01& f = *v;
    const QString formato = QStringLiteral("El formato para la fecha es: 01/04/2003");
    const struct {
        const char* respuesta;
        QDate fecha; // invalid: no date
        bool aviso; // the format notice
    } casos[] = {
        {"1504", {}, true},
        {"2003", {}, true},
        {"150403", {2003, 4, 15}, false},
        {"15042003", {2003, 4, 15}, false},
        {"15/04/2003", {2003, 4, 15}, false},
        {"15 04 2003", {2003, 4, 15}, false},
        {"2003/04/15", {2003, 4, 15}, false},
        {"04/2003", {2003, 4, 1}, false},
        {"", {}, false},
    };
    // Each answer runs against the same window and stored row, so the stored date is read again at
    // the start of each turn.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.respuesta);
        const QVariant antes = C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01"));
        Dlg::Guion guion;
        guion.Texto(QString::fromLatin1(c.respuesta));
        // A Yes is queued only for the answers that give a date, to confirm the announced
        // presentation.
        if (c.fecha.isValid()) guion.Boton(Dlg::vbYes);
        f.GuardarCP01(true);
        // The prompt must have been asked, with its fixed text, before the answer is judged.
        ASSERT_FALSE(guion.Preguntas().empty());
        EXPECT_EQ(guion.Preguntas().front().texto,
                  QStringLiteral("Ingrese la fecha de presentación del\r\nformulario CP01 en la Tesca"));
        if (c.fecha.isValid()) {
            EXPECT_EQ(guion.Mensajes(),
                      QStringList{QStringLiteral("Ud. presentará el formulario el ") +
                                  VB::Format(QVariant(c.fecha), QStringLiteral("Long Date")) + QStringLiteral("...")});
            // The window keeps the date as VB::CStr gives it, and the table stores its serial
            // number.
            EXPECT_EQ(f.FechaPresentacion, VB::CStr(c.fecha));
            EXPECT_DOUBLE_EQ(C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01")).toDouble(),
                             VB::SerialFecha(c.fecha));
        } else {
            // Only the four-digit answers get the notice; the empty answer gets no message at all.
            EXPECT_EQ(guion.Mensajes(), c.aviso ? QStringList{formato} : QStringList{});
            EXPECT_TRUE(f.FechaPresentacion.isEmpty());
            EXPECT_EQ(qobject_cast<QLabel*>(f.Mensaje())->text(),
                      QStringLiteral("Operación cancelada por el sistema..."));
            EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01")), antes);
        }
    }
}

TEST_F(VentanaCP01, AFailedSaveKeepsTheFormerKeyAndIsReported)
{
    const qlonglong cmd = NuevoContribuyente(D());
    EntradaCP01 e;
    e.cmdId = cmd;
    // There is no menuCP01Id, so the window opens as a new filing of the kind given by
    // CaptionTramite(0).
    e.tramiteElegido = CP01::CaptionTramite(0);
    Frm_CP01 f(e);
    f.Form_Activate();
    // The name is the one field the save requires before anything else, so it is set for the saves
    // below.
    f.Contribuyente(1)->setText(QStringLiteral("PEREZ"));
    // The trigger aborts every insert into Form_Cp01, so the first save fails inside the database.
    ASSERT_TRUE(C().Ejecutar(
        QStringLiteral("CREATE TRIGGER NoAlta BEFORE INSERT ON Form_Cp01 BEGIN SELECT RAISE(ABORT, 'no'); END")));
    // Called after each schema change made through the raw handle, before the next save.
    D().RefrescarEsquema();
    {
        Dlg::Guion guion;
        // With false no presentation date is asked: the only message is the save error.
        f.GuardarCP01(false);
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_TRUE(
            guion.Mensajes()[0].startsWith(QStringLiteral("Error al guardar los datos del formulario CP01...")));
        // After the failed insert the window still has no key and no stamped date, so the next
        // save inserts again.
        EXPECT_TRUE(f.CP01_ID->text().isEmpty());
        EXPECT_TRUE(f.Fecha(100)->text().isEmpty());
    }
    ASSERT_TRUE(C().Ejecutar(QStringLiteral("DROP TRIGGER NoAlta")));
    D().RefrescarEsquema();
    Dlg::Guion guion;
    // The first save inserts the row; the second updates that same row, so one row results.
    f.GuardarCP01(false);
    f.GuardarCP01(false);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 1);
    // An empty name stops the save before anything else.
    f.Contribuyente(1)->setText(QString());
    f.GuardarCP01(false);
    // The name check runs before anything is written, so its message is the last one shown.
    EXPECT_EQ(guion.Mensajes().last(),
              QStringLiteral("Para poder almacenar los datos es necesario tener completo el Apellido y Nombre "
                             "o Razón Social del Contribuyente..."));
}

TEST_F(VentanaCP01, AFilingCopiedFromAnAgentsIdentityRowReadsOne)
{
    const qlonglong cmd = NuevoContribuyente(D());
    // The filing kind "-" and CP01_FormCP01 set to 0 make up the source row whose copy is checked.
    const qlonglong agente = NuevoTramite(D(), cmd, QStringLiteral("-"), QStringLiteral("04/01/2003"));
    D().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_FormCP01 = 0 WHERE CP01_ID = %1").arg(agente), "OK");
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(agente);
    // The window copies the stored row under a new kind; the save must then write CP01_FormCP01 as
    // 1.
    e.tramiteElegido = CP01::CaptionTramite(1);
    Frm_CP01 f(e);
    f.Form_Activate();
    Dlg::Guion guion;
    f.GuardarCP01(false);
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_FormCP01 FROM Form_Cp01 WHERE CP01_ID = %1").arg(f.CP01_ID->text()))
                  .toInt(),
              1);
}

// A new store-opening filing opens on its stores: it is saved as it opens
// (entering the page) and its list shows the stores it takes over at once.
TEST_F(VentanaCP01, ANewStoreOpeningFilingListsItsStoresAtOpening)
{
    const qlonglong cmd = NuevoContribuyente(D());
    const qlonglong ins = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    // The stores are inserted B then A; the list must show A first.
    for (const char* nombre : {"SUCURSAL B", "SUCURSAL A"})
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre, "
                                                "Com_Activ_ComerNum) VALUES (%1, '%2', '1')")
                                     .arg(ins)
                                     .arg(QLatin1String(nombre))));
    // Each store gets the same activity line, '111111', which the opening page must show for the
    // selected store.
    ASSERT_TRUE(C().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo, Act_Fecha) SELECT "
                                            "Com_ID, '111111', 37622 FROM Form_Cp01_Comercios")));
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QStringLiteral("PEREZ JUAN"));
    // Option 3 is the store opening, which takes over the stores of the existing Inscripción.
    menu.Option1[3]->setChecked(true);
    qlonglong nuevo = 0;
    ProximoCon(menu, [&](Frm_CP01& f) {
        // The filing is saved as it opens, so it already has a key above the Inscripción's.
        nuevo = f.CP01_ID->text().toLongLong();
        EXPECT_GT(nuevo, ins);
        // The save at opening also stamped the fixed today as the presentation date.
        EXPECT_EQ(f.Fecha(100)->text(), QStringLiteral("15/04/2003"));
        ASSERT_EQ(f.Lst_Com->count(), 2);
        // The list is ordered by name: "SUCURSAL A" comes first although it was inserted second.
        EXPECT_EQ(f.Lst_Com->item(0)->text(), QStringLiteral("SUCURSAL A"));
        // The first store is selected and loaded: its name in Fantasia(3) and its activity in
        // ArrayAperturas.
        EXPECT_EQ(f.Lst_Com->currentRow(), 0);
        EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("SUCURSAL A"));
        EXPECT_EQ(f.ArrayAperturas.Value(0, 0).toString(), QStringLiteral("111111"));
        // Guardar is disabled on this page.
        EXPECT_FALSE(f.Guardar->isEnabled());
    });
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
    // Both stores were copied under the new filing's key.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Cp01_ID = %1").arg(nuevo)), 2);
    // Only the window's own notices: the obligation and the kind-4 warning.
    EXPECT_EQ(guion.Mensajes().size(), 2) << guion.Mensajes().join(" | ").toStdString();

    // Opened again from the list, stored: its stores at once, nothing saved.
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(nuevo);
    Frm_CP01 f(e);
    f.Form_Activate();
    EXPECT_EQ(f.vsIndexTab3->currentIndex(), 3);
    EXPECT_EQ(f.Lst_Com->count(), 2);
    EXPECT_EQ(f.CP01_ID->text(), QString::number(nuevo));
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 2);
}

// Enter on an option button moves on to the next field, as everywhere in the
// window; Space still selects and clears it.
TEST_F(VentanaCP01, EnterOnEachOptionGroupMovesOnAndSpaceSelects)
{
    Dlg::Guion guion;
    const std::unique_ptr<Frm_CP01> v = InscripcionJuridicaEnPantalla();
    ASSERT_TRUE(v);
    Frm_CP01& f = *v;
    // Options below 10 are on the first page and 10 and 11 on the second, so the page is set to
    // match before each button gets the focus.
    for (int i : {0, 1, 2, 10, 11}) {
        SCOPED_TRACE(i);
        f.vsIndexTab1->setCurrentIndex(i < 10 ? 0 : 1);
        QRadioButton* o = f.Option3d1(i);
        o->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), o);
        const bool antes = o->isChecked();
        // Return moves the focus to another control and leaves the button's state as it was.
        QTest::keyClick(o, Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), o);
        EXPECT_EQ(o->isChecked(), antes);
    }
    f.vsIndexTab1->setCurrentIndex(0);
    QRadioButton* conjunta = f.Option3d1(1);
    conjunta->setFocus();
    // Space checks the joint-signature option and writes "Conjunta" into OptionResul[0].
    QTest::keyClick(conjunta, Qt::Key_Space);
    EXPECT_TRUE(conjunta->isChecked());
    EXPECT_EQ(f.OptionResul[0]->text(), QStringLiteral("Conjunta"));
    // A second Space clears the button and empties its text.
    QTest::keyClick(conjunta, Qt::Key_Space);
    EXPECT_FALSE(conjunta->isChecked());
    EXPECT_EQ(f.OptionResul[0]->text(), QString());
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
}

// A date the check refuses keeps its page and the focus however the user asks
// for another page: a click on the tab, Ctrl+Tab, Ctrl+Shift+Tab or the tab's
// mnemonic; in a date box and in a date cell of the activity grid being
// typed. The message shows once and the next keys land where they were
// going; once the date reads, the same request shows the other page.
TEST_F(VentanaCP01, ARefusedDateKeepsItsPageHoweverAnotherPageIsAskedFor)
{
    Dlg::Guion guion;
    CajasReales(guion);
    const std::unique_ptr<Frm_CP01> v = TramiteEnPantalla(QStringLiteral("1 - Inscripción"));
    ASSERT_TRUE(v);
    Frm_CP01& f = *v;
    // Four business pages; the fourth, the store-opening page, is hidden in an Inscripción.
    ASSERT_EQ(f.vsIndexTab3->count(), 4);
    ASSERT_FALSE(f.vsIndexTab3->isTabVisible(3));
    // Row 0 needs an activity so its date cell can be edited in the grid case.
    PonerActividad(f, 0, {QStringLiteral("353010"), QStringLiteral("ACTIVIDAD")});
    QTabBar* barra = f.vsIndexTab3->tabBar();
    struct Pedido {
        const char* nombre;
        std::function<void()> pedir;
        int pagina; // the business page it asks for
    };
    // Each request is paired with the business page it must reach once the date reads correctly.
    const Pedido pedidos[] = {
        {"clic en Comercio 2", [&] { QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center()); }, 1},
        // A click soon after another at the same place arrives as a double click.
        {"doble clic en Comercio 2",
         [&] { QTest::mouseDClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center()); }, 1},
        {"Ctrl+Tab", [&] { Tecla(&f, Qt::Key_Tab, Qt::ControlModifier); }, 1},
        // Round from the first business to the third: an Inscripción's store-opening tab is hidden.
        {"Ctrl+Shift+Tab", [&] { Tecla(&f, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }, 2},
        {"Alt+2", [&] { Tecla(&f, Qt::Key_2, Qt::AltModifier); }, 1},
        {"rueda sobre las pestañas", [&] { Rueda(barra); }, 1},
    };
    QLineEdit* fecha = f.Fecha(5);
    Grilla* grilla = f.TDBGrid1;
    struct Caja {
        const char* nombre;
        std::function<void()> entrar;
        std::function<bool()> conElFoco;
        std::function<QString()> valor;
        const char* mensaje;
        const char* queda; // the good date once left
    };
    const Caja cajas[] = {
        {"Fecha de inicio",
         [&] {
             // A mouse click gives the box the focus the way a user would; selectAll makes the
             // typing replace any earlier text.
             QTest::mouseClick(fecha, Qt::LeftButton);
             fecha->selectAll();
         },
         [&] { return QApplication::focusWidget() == fecha; }, [&] { return fecha->text(); },
         "La fecha ingresada no es válida", "31/12/2003"},
        {"celda de la fecha de inicio",
         [&] {
             // Focus on the grid, row 0, column ColFecha, so the typed digits start editing that
             // cell.
             grilla->setFocus();
             grilla->SetBookmark(0);
             grilla->SetCol(CP01::ColFecha);
         },
         [&] { return grilla->Editando() && grilla->isAncestorOf(QApplication::focusWidget()); },
         [&] { return f.ArrayComercio1.Value(0, CP01::ColFecha).toString(); },
         "El formato para la fecha es: ", "31/12/2003"},
    };
    for (const Caja& c : cajas) {
        for (const Pedido& p : pedidos) {
            SCOPED_TRACE(std::string(c.nombre) + ", " + p.nombre);
            // Each turn starts on the business page with the first business showing.
            f.vsIndexTab1->setCurrentIndex(3);
            f.vsIndexTab3->setCurrentIndex(0);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            c.entrar();
            // "3102" is refused as a date by both the box and the cell.
            Teclear(&f, QStringLiteral("3102"));
            // The focus must still be in the box or the cell being edited before the page is asked
            // for.
            ASSERT_TRUE(c.conElFoco());
            guion.Olvidar();
            p.pedir();
            // Queued events run here, so any check and page change are finished before the
            // asserts.
            QApplication::processEvents();
            // Exactly one message: the request must not raise the refusal twice.
            ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(guion.Mensajes().front().startsWith(QString::fromUtf8(c.mensaje)));
            EXPECT_EQ(f.vsIndexTab1->currentIndex(), 3);
            EXPECT_EQ(f.vsIndexTab3->currentIndex(), 0);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            EXPECT_TRUE(c.conElFoco());
            // The box keeps its refused text, so it is selected before the good date is typed; the
            // grid cell needs no selection.
            if (c.conElFoco() && QApplication::focusWidget() == fecha) fecha->selectAll();
            // "311203" reads as 31/12/2003, the `queda` value both cases expect.
            Teclear(&f, QStringLiteral("311203"));
            guion.Olvidar();
            p.pedir();
            QApplication::processEvents();
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(c.valor(), QString::fromUtf8(c.queda));
            // With the date accepted, the same request now reaches its page, and the focus lands
            // inside that page.
            EXPECT_EQ(f.vsIndexTab3->currentIndex(), p.pagina);
            QWidget* foco = QApplication::focusWidget();
            EXPECT_TRUE(foco && f.vsIndexTab3->currentWidget()->isAncestorOf(foco))
                << (foco ? foco->objectName().toStdString() : "ninguno");
        }
    }
}

// A button's access key from a box holding a text its check refuses does
// what Tab does: the box's message, the focus kept in the box, nothing saved
// and no presentation date stamped. "Salir" asks nothing of the box being
// left: only its own question.
TEST_F(VentanaCP01, AnAccessKeyMeetsTheCheckOfTheBoxBeingTyped)
{
    Dlg::Guion guion;
    CajasReales(guion);
    const std::unique_ptr<Frm_CP01> v = InscripcionJuridicaEnPantalla();
    ASSERT_TRUE(v);
    Frm_CP01& f = *v;
    // The presentation date shown before any attempt; an access key must not stamp a new one.
    const QString presentacion = f.Fecha(100)->text();
    // Reads the presentation date and the two date columns that the boxes below belong to.
    auto guardado = [&] {
        return C().Filas(QStringLiteral("SELECT CP01_FechaPres, CP01_RegPubCom_FechaCierre, CP01_PerJur_FechaCreac "
                                        "FROM Form_Cp01"));
    };
    const auto antes = guardado();
    struct Caja {
        QLineEdit* caja;
        int pagina;
        const char* rechazado;
        const char* bueno;
    } const cajas[] = {{f.DiaMes(0), 1, "31129", "31/12"}, {f.Fecha(7), 0, "3102", "31/12/2002"}};
    for (const Caja& c : cajas) {
        SCOPED_TRACE(c.caja->objectName().toStdString());
        f.vsIndexTab1->setCurrentIndex(c.pagina);
        // Clicks and selects the box, types the text, then clears the recorded messages so only
        // the next key's messages are seen.
        auto teclear = [&](const char* texto) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
            QTest::mouseClick(c.caja, Qt::LeftButton);
            c.caja->selectAll();
            Teclear(&f, QString::fromLatin1(texto));
            guion.Olvidar();
        };
        teclear(c.rechazado);
        // Tab gives the reference message: each access key must produce exactly this message.
        Tecla(&f, Qt::Key_Tab);
        const QStringList mensaje = guion.Mensajes();
        ASSERT_EQ(mensaje.size(), 1);
        // Two access keys are tried, each after the refused text is typed again.
        for (Qt::Key letra : {Qt::Key_G, Qt::Key_I}) {
            teclear(c.rechazado);
            Tecla(&f, letra, Qt::AltModifier);
            Tecleo::ClicDeTecla();
            Tecleo::Quietud();
            EXPECT_EQ(guion.Mensajes(), mensaje) << QKeySequence(letra).toString().toStdString();
            // The focus must return to the box within Tecleo::kPlazo.
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == c.caja; }, Tecleo::kPlazo));
            EXPECT_EQ(f.Fecha(100)->text(), presentacion);
            EXPECT_EQ(guardado(), antes);
        }
        // The good text is left in the box, so the next box's turn and the exit check below do not
        // meet this box's refusal.
        teclear(c.bueno);
    }
    f.vsIndexTab1->setCurrentIndex(1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTest::mouseClick(f.DiaMes(0), Qt::LeftButton);
    f.DiaMes(0)->selectAll();
    Teclear(&f, QStringLiteral("31129"));
    guion.Olvidar();
    // No is queued for the exit question, so the window must stay open.
    guion.Boton(Dlg::vbNo);
    Tecla(&f, Qt::Key_S, Qt::AltModifier);
    Tecleo::ClicDeTecla();
    Tecleo::Quietud();
    // Salir asks only its own question; the refused text in the box raises nothing.
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Está seguro que desea salir...")});
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(guardado(), antes);
}

// A stored text wider than its box loads whole, and the box still takes no
// more typing: the width holds what the user types, never what is loaded.
TEST_F(VentanaCP01, AStoredTextWiderThanItsBoxLoadsWholeAndTakesNoMoreTyping)
{
    Dlg::Guion guion;
    const QString nombre = QStringLiteral("TRANSPORTES Y SERVICIOS INTEGRALES DEL SUR Y DE LA COSTA ATLANTICA "
                                          "SOCIEDAD ANONIMA COMERCIAL");
    // The name must be longer than 80 characters for the test to show anything.
    ASSERT_GT(nombre.size(), 80);
    const std::unique_ptr<Frm_CP01> v = InscripcionJuridicaEnPantalla();
    ASSERT_TRUE(v);
    Frm_CP01& f = *v;
    // SqlTexto quotes the name for the statement; the update changes the single row the helper
    // stored.
    ASSERT_TRUE(D().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_Contribuyente = ") + SqlTexto(nombre),
                             QStringLiteral("OK")) == QStringLiteral("OK"));
    // The controls are reloaded from the updated row, as the window loads them.
    D().CargarControles(&f, QStringLiteral("Select * from Form_Cp01"), QStringLiteral("CP01"));
    QLineEdit* razon = f.Contribuyente(0);
    EXPECT_EQ(razon->text(), nombre);
    f.vsIndexTab1->setCurrentIndex(0);
    QTest::mouseClick(razon, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), razon);
    // The caret goes to the end without selecting, so the typed X would be appended.
    razon->end(false);
    Teclear(&f, QStringLiteral("X"));
    // The box takes no more characters: the loaded name stays as it was.
    EXPECT_EQ(razon->text(), nombre);
    Tecla(&f, Qt::Key_Backspace);
    // Backspace still edits: the last character goes.
    EXPECT_EQ(razon->text(), nombre.chopped(1));
}

// A partial modification shows only its own page, whichever way another page
// is asked for: the refusal's message, and the page and the focus stay.
TEST_F(VentanaCP01, APartialModificationKeepsItsPageByClickAndByKeys)
{
    Dlg::Guion guion;
    CajasReales(guion);
    const std::unique_ptr<Frm_CP01> v = TramiteEnPantalla(QStringLiteral("3 - Modificar Datos - Domicilio"));
    ASSERT_TRUE(v);
    Frm_CP01& f = *v;
    // A partial modification opens on page 2 and shows no other page.
    ASSERT_EQ(f.vsIndexTab1->currentIndex(), 2);
    QTabBar* barra = f.vsIndexTab1->tabBar();
    QLineEdit* caja = nullptr;
    // The first visible, enabled and writable box on that page is used as the place the user types
    // in.
    for (QLineEdit* e : f.vsIndexTab1->currentWidget()->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) {
            caja = e;
            break;
        }
    ASSERT_NE(caja, nullptr);
    const std::pair<const char*, std::function<void()>> pedidos[] = {
        {"clic en Personas", [&] { QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center()); }},
        {"Ctrl+Tab", [&] { Tecla(&f, Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+Shift+Tab", [&] { Tecla(&f, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
        {"rueda sobre las pestañas", [&] { Rueda(barra); }},
        // On the tabs themselves, which Tab reaches.
        {"Left en las pestañas",
         [&] {
             barra->setFocus(Qt::TabFocusReason);
             Tecla(&f, Qt::Key_Left);
         }},
    };
    // Each way of asking for another page is tried, starting from the box.
    for (const auto& [nombre, pedir] : pedidos) {
        SCOPED_TRACE(nombre);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(caja, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        guion.Olvidar();
        pedir();
        QApplication::processEvents();
        // Each refusal repeats the option the user chose.
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral("Ud. seleccionó la opción: \r\n3 - Modificar Datos - Domicilio")});
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 2);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        // The focus stays where the user was: the box, or the tabs.
        const bool enLasPestanas = QLatin1String(nombre).startsWith(QLatin1String("Left"));
        EXPECT_EQ(QApplication::focusWidget(), enLasPestanas ? static_cast<QWidget*>(barra) : caja);
    }
}

// The buttons' hints are tool tips: the window's only strip is its notices',
// and the mouse passing over the buttons while "Verificando datos..." or a
// refusal shows must leave the notice as it is, not write a hint over it.
TEST_F(VentanaCP01, ButtonHintsAreToolTipsAndLeaveANoticeAlone)
{
    Dlg::Guion guion;
    const std::unique_ptr<Frm_CP01> v = InscripcionJuridicaEnPantalla();
    ASSERT_TRUE(v);
    Frm_CP01& f = *v;
    const std::pair<QPushButton*, const char*> hints[] = {
        {f.Guardar, "Guardar datos del CP01"},
        {f.Cmd_Imprimir, "Guardar e imprimir formulario CP01"},
        {f.Com_Help, "Ingresar a la Ayuda"},
        {f.Cmd_ImpAperCom, "Guardar e imprimir datos del comercio seleccionado"},
    };
    const QString aviso = QStringLiteral("Operación cancelada por el sistema...");
    // The notice is put into the window's message strip before any button is hovered.
    f.MostrarMensaje(aviso, 0);
    QWidget* franja = f.Mensaje();
    for (const auto& [boton, hint] : hints) {
        SCOPED_TRACE(boton->objectName().toStdString());
        EXPECT_EQ(boton->toolTip(), QString::fromUtf8(hint));
        // An Enter and a mouse move reproduce the mouse passing over the button.
        QEvent entrar(QEvent::Enter);
        QApplication::sendEvent(boton, &entrar);
        QMouseEvent mover(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), boton->mapToGlobal(QPointF(2, 2)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(boton, &mover);
        // The strip stays visible with the notice unchanged: the hint goes only to the tool tip.
        EXPECT_TRUE(franja->isVisible());
        EXPECT_EQ(franja->property("text").toString(), aviso);
    }
}

// The presentation date, which only the save writes, is grey; every other
// date box light yellow. Read from what the window draws.
TEST_F(VentanaCP01, DateBoxesAreLightYellowAndThePresentationDateGrey)
{
    Dlg::Guion guion;
    const std::unique_ptr<Frm_CP01> v = InscripcionJuridicaEnPantalla();
    ASSERT_TRUE(v);
    Frm_CP01& f = *v;
    // The light yellow of the date boxes and the grey of the presentation date.
    const QColor amarillo(255, 255, 192), gris(192, 192, 192);
    const struct {
        int fecha, pagina, comercio;
        QColor color;
    } casos[] = {
        {100, 0, 0, gris}, {7, 0, 0, amarillo}, {9, 0, 0, amarillo}, {1, 1, 0, amarillo}, {5, 3, 0, amarillo},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.fecha);
        f.vsIndexTab1->setCurrentIndex(c.pagina);
        f.vsIndexTab3->setCurrentIndex(c.comercio);
        QLineEdit* caja = f.Fecha(c.fecha);
        ASSERT_TRUE(caja->isVisible());
        // An empty box leaves the background pixel uncovered by text.
        ASSERT_TRUE(caja->text().isEmpty());
        const QImage foto = f.grab().toImage();
        // Inside the box, right of where a caret or text would be.
        const QPoint p = caja->mapTo(&f, QPoint(caja->width() - 6, caja->height() / 2)) * foto.devicePixelRatio();
        EXPECT_EQ(QColor(foto.pixel(p)).name(), c.color.name());
    }
}

TEST_F(VentanaCP01, StoreOpeningFilingOpensLocked)
{
    const qlonglong cmd = NuevoContribuyente(D());
    NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
    Dlg::Guion guion;
    Frm_CP01Menu menu(cmd, QString());
    menu.Option1[3]->setChecked(true);
    ProximoCon(menu, [](Frm_CP01& f) {
        // A store opening opens on the business page with the store-opening tab showing.
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 3);
        EXPECT_EQ(f.vsIndexTab3->currentIndex(), 3);
        // Only the store's own fields can be edited: Guardar, Picture3[0] and Text1(35) are
        // disabled, while the store name can be edited.
        EXPECT_FALSE(f.Guardar->isEnabled());
        EXPECT_FALSE(f.Picture3[0]->isEnabled());
        EXPECT_FALSE(f.Text1(35)->isEnabled());
        EXPECT_TRUE(f.Fantasia(3)->isEnabled());
        EXPECT_TRUE(f.TDBGrid1->Columna(CP01::ColFhCese).Locked);
    });
    // The second message is the store-opening warning; the first is the obligation notice.
    EXPECT_EQ(guion.Mensajes().value(1),
              QStringLiteral("Ud. seleccionó apertura de comercio, no podrá actualizar otro tipo de datos\r\n"
                             "que no esté relacionado con la misma..."));
}

} // namespace

// The store list with a store's name being retyped: Enter on the list moves on
// as Tab does and keeps the typing; an arrow key or a click loads a store.
TEST_F(VentanaCP01, EnterOnTheStoreListMovesOnAndKeepsTheTyping)
{
    Dlg::Guion guion;
    const qlonglong cmd = NuevoContribuyente(D());
    // The stored filing is of the kind given by CaptionTramite(4), and its stores are inserted
    // below.
    const qlonglong id = NuevoTramite(D(), cmd, CP01::CaptionTramite(4), QStringLiteral("04/01/2003"));
    // Three stores, so the list has rows to move between with the arrow keys.
    for (const char* nombre : {"SUCURSAL A", "SUCURSAL B", "SUCURSAL C"})
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre, "
                                                "Com_Activ_ComerNum) VALUES (%1, '%2', '1')")
                                     .arg(id)
                                     .arg(QLatin1String(nombre))));
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(id);
    Frm_CP01 f(e);
    f.resize(1024, 768);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.Form_Activate();
    // The business page and its store-opening tab are shown directly, since this window is opened
    // without the menu.
    f.vsIndexTab1->setCurrentIndex(3);
    f.vsIndexTab3->setCurrentIndex(3);
    Tecleo::Eventos();
    ASSERT_EQ(f.Lst_Com->count(), 3);
    // A store is already loaded: its key is in Com_ID.
    ASSERT_FALSE(f.Com_ID->text().isEmpty());

    ListaYTecleo::Caso caso;
    caso.lista = f.Lst_Com;
    // The name box gets the focus as if clicked, and lower-case text is typed into it.
    caso.teclear = [&] {
        f.Fantasia(3)->setFocus(Qt::MouseFocusReason);
        Tecleo::Eventos();
        f.Fantasia(3)->selectAll();
        QTest::keyClicks(f.Fantasia(3), QStringLiteral("nuevo nombre"));
    };
    caso.pantalla = [&] { return f.Fantasia(3)->text(); };
    caso.cargado = [&] { return f.Com_ID->text(); };
    // Enter on the list moves on as Tab does, without loading another store over the typing.
    ListaYTecleo::EnterSigueSinCargar(caso);
    // The typed name is kept and shown in capitals.
    EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("NUEVO NOMBRE"));
    // An arrow key or a click on the list loads a store, replacing the typed name with a stored
    // one.
    ListaYTecleo::FlechaYClicCargan(caso);
    EXPECT_TRUE(f.Fantasia(3)->text().startsWith(QStringLiteral("SUCURSAL")));
    // The retyped name is never written to the table.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Com_Activ_Nombre = 'NUEVO NOMBRE'")),
              0);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
}
