// The agent-numbers window "Autorizaciones", driven offscreen: the number
// check on leaving, the save with its refusals, and a filing that stays one.
#include "agents/Frm_Claves.h"
#include "agents/Frm_ClavesReglas.h"
#include "agents/ModuloAgentes.h"
#include "helper_semilla_declaracion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "shell/AbrirModulos.h"
#include "shell/Acciones.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"
#include "support/TomadoEntreLecturas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace S = SemillaDeclaracion;

namespace {

// The rules are checked as plain functions, with no window. EsInscripcion counts a row as a filing
// only when the first flag is true, and then an empty mark counts too; only an explicit 0 says it
// is not one. Because of this, a filing saved without its mark column still reads as a filing.
TEST(ClavesReglas, RulesWithoutWindow)
{
    using namespace ClavesReglas;
    EXPECT_FALSE(EsInscripcion(false, QVariant()));
    EXPECT_FALSE(EsInscripcion(true, 0));
    EXPECT_TRUE(EsInscripcion(true, QVariant()));
    EXPECT_TRUE(EsInscripcion(true, 1));

    // When the field is left, a telephone loses the spaces around its dash and has doubled spaces
    // collapsed, so "351 - 44  55" becomes "351-44 55". Its leading zeros are dropped, while an
    // area code keeps them ("0351"). A letter empties the area code and the street number, but a
    // postal code keeps letters.
    EXPECT_EQ(TextoEnteroAlSalir(Telefono, "351 - 44  55"), "351-44 55");
    EXPECT_EQ(TextoEnteroAlSalir(Telefono, "004221234"), "4221234");
    EXPECT_EQ(TextoEnteroAlSalir(CaracTe, "0351"), "0351");
    EXPECT_EQ(TextoEnteroAlSalir(CaracTe, "03A"), "");
    EXPECT_EQ(TextoEnteroAlSalir(DomNumero, "0125"), "125");
    EXPECT_EQ(TextoEnteroAlSalir(DomNumero, "12B"), "");
    EXPECT_EQ(TextoEnteroAlSalir(CodPostal, "X5000"), "X5000");

    // RechazoInicial refuses when both numbers are empty. It refuses a blank name only when the
    // flag is true, and a perception number alone with the flag false passes. RechazoFinal refuses
    // a non-numeric retention or perception number, and a third argument of 0.
    EXPECT_EQ(RechazoInicial("", "", false, ""), kSinNumeros);
    EXPECT_EQ(RechazoInicial("1234/1", "", true, "  "), kSinNombre);
    EXPECT_EQ(RechazoInicial("", "1234/1", false, ""), "");
    EXPECT_EQ(RechazoFinal("12a4/1", "", 5), kErrorRetencion);
    EXPECT_EQ(RechazoFinal("", "1x", 5), kErrorPercepcion);
    EXPECT_EQ(RechazoFinal("1234/1", "", 0), kSinClave);
    EXPECT_EQ(RechazoFinal("1234/1", "", 5), "");
}

// Each test gets a temporary base seeded with one taxpayer, "AGENTE SA", whose id is kept in cmd.
// The window under test lives in f.
class VentanaClaves : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        // The base must exist before the taxpayer can be seeded into it.
        ConBaseTemporal::SetUp();
        cmd = S::Contribuyente(base->Datos(), "AGENTE SA");
    }
    void TearDown() override
    {
        // The window is destroyed before the base it was opened on is torn down.
        f.reset();
        ConBaseTemporal::TearDown();
    }
    // Opens the window for the seeded taxpayer. An empty cp01Id means no filing row is named. The
    // name is passed with two leading spaces, as the caption test's label carries it. The window
    // is shown and activated so that focus and Tab behave as they would for a user. An ASSERT here
    // only leaves this helper, not the calling test.
    void Abrir(const QString& cp01Id)
    {
        EntradaClaves e;
        e.cmdId = cmd;
        e.contribuyente = QStringLiteral("  AGENTE SA");
        e.cp01Id = cp01Id;
        f = std::make_unique<Frm_Claves>(e);
        f->show();
        QApplication::setActiveWindow(f.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    void Enfocar(QWidget* w)
    {
        // processEvents lets the focus change land before it is asserted.
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), w);
    }
    // Fills the identity fields the completeness check requires.
    void Identidad()
    {
        // Fills, in order: name, CUIT, street, street number (Entero 4), postal code (Entero 3),
        // locality (Text1 42) and the first province.
        f->Text1(2)->setText("PEREZ JUAN");
        f->CUIT0->SetText("20-12345678/6");
        f->Text1(35)->setText("SAN MARTIN");
        f->Entero(4)->setText("125");
        f->Entero(3)->setText("5000");
        f->Text1(42)->setText("CAPITAL");
        f->Combo1_0->setCurrentIndex(0);
    }
    // The two numbers as stored.
    QStringList Cmd() { return SemillaDeclaracion::NumerosDeAgente(base->Crudo(), cmd); }
    // Stays 0 until SetUp stores the seeded taxpayer's id.
    qlonglong cmd = 0;
    std::unique_ptr<Frm_Claves> f;
};

// Each typed agent number is checked when Tab leaves the box. "567" fails because it is too short,
// and the other rejected ones fail their digit check.
TEST_F(VentanaClaves, AgentNumberCheckedOnLeaving)
{
    Abrir("");
    struct Caso {
        const char* tecleado;
        bool valido;
    };
    const Caso casos[] = {{"56788", true},  {"60600", true},  {"00341", true},
                          {"56783", false}, {"00007", false}, {"567", false}};
    // Guion collects the messages the window would show. Olvidar clears them before each Tab, so
    // only the message from that leaving is compared.
    Dlg::Guion guion;
    for (const Caso& c : casos) {
        MaskEdBox* caja = f->IngBrut[0];
        // A valid number moves focus away, so the box is focused again only when it has lost
        // focus.
        caja->SetText(QString());
        if (QApplication::focusWidget() != caja) Enfocar(caja);
        EXPECT_EQ(caja->Mask(), "####/#") << c.tecleado;
        QTest::keyClicks(caja, c.tecleado);
        guion.Olvidar();
        QTest::keyClick(caja, Qt::Key_Tab);
        if (c.valido) {
            EXPECT_NE(QApplication::focusWidget(), caja) << c.tecleado;
            // An accepted number drops its edit mask and is stored formatted: five digits become
            // "####/#", which is 6 characters.
            EXPECT_EQ(caja->Mask(), "") << c.tecleado;
            EXPECT_EQ(caja->Text().size(), 6) << c.tecleado;
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << c.tecleado;
        } else {
            // Told, and kept as typed for one digit to be mended.
            EXPECT_EQ(QApplication::focusWidget(), caja) << c.tecleado;
            EXPECT_EQ(caja->Mask(), "####/#") << c.tecleado;
            // A rejected number stays as the raw digits typed, with the mask still on, so one
            // wrong digit can be corrected in place.
            EXPECT_EQ(caja->ClipText(), QString::fromLatin1(c.tecleado)) << c.tecleado;
            EXPECT_EQ(guion.Mensajes(),
                      QStringList{QStringLiteral("El N° de Agente ingresado no es válido...\r\n"
                                                 "Verifique los dígitos ingresados.")})
                << c.tecleado;
        }
    }
}

TEST_F(VentanaClaves, TelephoneTidiedOnLeaving)
{
    Abrir("");
    // Entero(1) is the telephone box that the leaving rule tidies.
    QLineEdit* tel = f->Entero(1);
    Enfocar(tel);
    // The box takes ten characters; letters are swallowed.
    QTest::keyClicks(tel, "35x1 -  44 5");
    // "x" is refused, and the box fills at ten characters, so the final "5" is lost.
    EXPECT_EQ(tel->text(), "351 -  44 ");
    QTest::keyClick(tel, Qt::Key_Tab);
    // On leaving, the trailing space goes and so do the spaces around the dash.
    EXPECT_EQ(tel->text(), "351-44");
}

// Typing into the province combo selects the first item matching the typed text. Text with no
// match leaves the combo empty.
TEST_F(VentanaClaves, ProvinceTypeAhead)
{
    Abrir("");
    ASSERT_GT(f->Combo1_0->count(), 1);
    // The combo carries a positive Tag once the window has opened.
    EXPECT_EQ(Tag(f->Combo1_0).toInt() > 0, true);
    struct Caso {
        const char* tecleado;
        QString queda;
    };
    const Caso casos[] = {{"val", f->Combo1_0->itemText(0)}, {"zzzq", QString()}};
    for (const Caso& c : casos) {
        Enfocar(f->Combo1_0);
        f->Combo1_0->setEditText(QString());
        // Keys go to the current focus widget, which for an editable combo is its inner line edit.
        QTest::keyClicks(QApplication::focusWidget(), c.tecleado);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(f->Combo1_0->currentText(), c.queda) << c.tecleado;
    }
}

// With both numbers empty, the save is refused before any identity row is written, even though the
// identity is complete.
TEST_F(VentanaClaves, BothNumbersEmptyWritesNothing)
{
    Abrir("");
    Identidad();
    Dlg::Guion guion;
    f->Command1_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList{ClavesReglas::kSinNumeros});
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01"), 0);
}

TEST_F(VentanaClaves, TickedFilingWritesOnlyTheNumbers)
{
    // The seeded filing has mark 1, so the identity is shown closed: unticked cannot happen, CUIT
    // is disabled and the name is read-only. The name shown is the stored one, with no leading
    // spaces.
    const qlonglong cp01 = S::Inscripcion(base->Datos(), cmd, QDate(2003, 1, 2), 1);
    Abrir(QString::number(cp01));
    EXPECT_TRUE(f->Chk_Form_Cp01->isChecked());
    EXPECT_FALSE(f->IdentidadAbierta());
    EXPECT_FALSE(f->CUIT0->isEnabled());
    EXPECT_TRUE(f->Text1(2)->isReadOnly());
    EXPECT_EQ(f->Text1(2)->text(), "AGENTE SA");
    // The whole Form_Cp01 table is compared before and after, so any write to the filing would
    // show.
    const auto antes = base->Crudo().Filas("SELECT * FROM Form_Cp01");
    f->IngBrut[0]->SetText("1234/1");
    f->IngBrut[1]->SetText("0015/1");
    Dlg::Guion guion;
    f->Command1_Click();
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(Cmd(), (QStringList{"1234/1", "0015/1"}));
    EXPECT_EQ(base->Crudo().Filas("SELECT * FROM Form_Cp01"), antes);
}

TEST_F(VentanaClaves, FilingStaysAFilingWhenUnticked)
{
    // A filing marked 1, and one saved without the column (empty): unticking
    // the box by hand writes nothing of the identity.
    for (const char* marca : {"1", "NULL"}) {
        // The row is inserted without its mark and then updated to 1 or NULL. This covers both an
        // explicit mark and a mark that was never saved.
        base->Datos().Ejecutar("INSERT INTO Form_Cp01 (CMD_ID, CP01_Contribuyente) VALUES (?, 'AGENTE SA')", "OK",
                               {cmd});
        const qlonglong cp01 = base->Datos().UltimaClave();
        base->Datos().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_FormCP01 = %1 WHERE CP01_ID = %2")
                                   .arg(QLatin1String(marca))
                                   .arg(cp01),
                               "OK");
        // Each pass replaces the window in f with one opened on the new row.
        Abrir(QString::number(cp01));
        EXPECT_TRUE(f->Chk_Form_Cp01->isChecked()) << marca;
        // Unticking by hand does not reopen the identity. The changed name must not reach the row,
        // and the mark must stay as stored.
        f->Chk_Form_Cp01->setChecked(false);
        f->Text1(2)->setText("OTRO NOMBRE");
        f->IngBrut[1]->SetText("0015/1");
        Dlg::Guion guion;
        f->Command1->setFocus(Qt::MouseFocusReason); // as the click on "Guardar" takes it
        f->Command1_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join("|").toStdString();
        const auto fila = base->Crudo().Filas(
            QStringLiteral("SELECT CP01_Contribuyente, IFNULL(CP01_FormCP01, 'NULL') FROM Form_Cp01 WHERE CP01_ID = %1")
                .arg(cp01));
        ASSERT_EQ(fila.size(), 1u);
        EXPECT_EQ(fila[0][0].toString(), "AGENTE SA") << marca;
        EXPECT_EQ(fila[0][1].toString(), QLatin1String(marca));
        EXPECT_EQ(Cmd(), (QStringList{"", "0015/1"}));
        // The window keeps pointing at the same filing row after the save.
        EXPECT_EQ(f->CP01_ID->text(), QString::number(cp01));
    }
}

// With no filing named, the box starts unticked and the identity is open. The first save inserts
// one row with mark 0, payment system "-", the typed identity and an empty gross-income number.
// The row's new id is copied into the CP01_ID label, so the second save updates that row instead
// of inserting another.
TEST_F(VentanaClaves, IdentityRowInsertedThenUpdated)
{
    Abrir("");
    EXPECT_FALSE(f->Chk_Form_Cp01->isChecked());
    EXPECT_TRUE(f->IdentidadAbierta());
    EXPECT_EQ(f->Frame1[2]->title(), "Información del Agente de Retención/Percepción");
    EXPECT_EQ(f->windowTitle(), "Autorizaciones   AGENTE SA");
    Identidad();
    f->IngBrut[0]->SetText("1234/1");
    Dlg::Guion guion;
    f->Command1_Click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join("|").toStdString();
    ASSERT_EQ(base->Crudo().Contar("Form_Cp01"), 1);
    const auto fila = base->Crudo().Filas(
        "SELECT CP01_ID, CMD_ID, CP01_FormCP01, CP01_InfComp_SistemaPago, CP01_Contribuyente, CP01_CUIT, "
        "CP01_IngBrut, CP01_DomFisc_Provincia FROM Form_Cp01")[0];
    EXPECT_EQ(f->CP01_ID->text(), fila[0].toString());
    EXPECT_EQ(fila[1].toLongLong(), cmd);
    EXPECT_EQ(fila[2].toInt(), 0);
    EXPECT_EQ(fila[3].toString(), "-");
    EXPECT_EQ(fila[4].toString(), "PEREZ JUAN");
    EXPECT_EQ(fila[5].toString(), "20-12345678/6");
    EXPECT_EQ(fila[6].toString(), ""); // optional
    EXPECT_EQ(fila[7].toString(), f->Combo1_0->itemText(0));
    // Only the retention number was typed, so perception is stored empty.
    EXPECT_EQ(Cmd(), (QStringList{"1234/1", ""}));

    f->Text1(42)->setText("RIO CUARTO");
    f->Command1_Click();
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01"), 1);
    EXPECT_EQ(base->Crudo().Valor("SELECT CP01_DomFisc_Localidad FROM Form_Cp01"), "RIO CUARTO");
}

// A mark of 0 keeps the identity open. The invalid stored perception number makes RechazoFinal
// refuse the save. The complete identity is then not written and the retention number is not
// stored either, so no partial save takes place.
TEST_F(VentanaClaves, RefusalAfterCompletenessWritesNoIdentity)
{
    // A stored collection number that is not numeric stops the save: the
    // identity, checked and complete, is not written either.
    base->Datos().Ejecutar("UPDATE CMD SET CMD_NumAgentePercepcion = '12a4/1' WHERE CMD_ID = ?", "OK", {cmd});
    const qlonglong cp01 = S::Inscripcion(base->Datos(), cmd, QDate(2003, 1, 2), 0);
    Abrir(QString::number(cp01));
    EXPECT_TRUE(f->IdentidadAbierta());
    const auto antes = base->Crudo().Filas("SELECT * FROM Form_Cp01");
    Identidad();
    f->IngBrut[0]->SetText("1234/1");
    Dlg::Guion guion;
    f->Command1_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList{ClavesReglas::kErrorPercepcion});
    EXPECT_EQ(base->Crudo().Filas("SELECT * FROM Form_Cp01"), antes);
    EXPECT_EQ(Cmd(), (QStringList{"", "12a4/1"}));
    // A required field left empty: the completeness check stops it, nothing written.
    f->IngBrut[1]->SetText("");
    // Clearing the perception number removes the number refusal. With the locality also emptied,
    // the single message must come from the completeness check.
    f->Text1(42)->clear();
    guion.Olvidar();
    f->Command1_Click();
    EXPECT_EQ(guion.Mensajes().size(), 1);
    EXPECT_EQ(base->Crudo().Filas("SELECT * FROM Form_Cp01"), antes);
}

// Numbers the opening could not read are not "none": a save with one typed
// would erase the other. "Guardar" reads them first (refused, with the
// cause, while the file is held), shows the stored ones beside the typed one,
// and only the next "Guardar" writes. Each read of the opening fails in turn.
TEST_F(VentanaClaves, UnreadNumbersAreReadBeforeAnySave)
{
    // Each pair is a table and column whose read is made to fail while the window opens, one per
    // pass.
    const char* const lecturas[][2] = {
        {"Form_Cp01", "CP01_FormCP01"}, {"Form_Cp01", "CP01_DomFisc_Localidad"}, {"CMD", "CMD_NumAgentePercepcion"}};
    for (const auto& l : lecturas) {
        SCOPED_TRACE(std::string(l[0]) + "." + l[1]);
        // Every pass starts from no filing rows, an empty retention number and a perception number
        // of "0015/1".
        base->Datos().Ejecutar("DELETE FROM Form_Cp01", "OK");
        base->Datos().Ejecutar("UPDATE CMD SET CMD_NumAgenteRetencion = '', CMD_NumAgentePercepcion = '0015/1' "
                               "WHERE CMD_ID = ?",
                               "OK", {cmd});
        const qlonglong cp01 = S::Inscripcion(base->Datos(), cmd, QDate(2003, 1, 2), 0); // an identity row
        Dlg::Guion guion;
        {
            // While otro holds the file, the opening's read of the named column fails. The message
            // ends with the locking cause, and SinLeer records that the numbers are unread.
            TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), l[0], l[1]);
            Abrir(QString::number(cp01));
            ASSERT_TRUE(otro.Tomado());
            ASSERT_EQ(guion.Mensajes().size(), 1);
            EXPECT_TRUE(guion.Ultima().texto.endsWith(MotivoFalla::kBloqueo));
            EXPECT_TRUE(f->SinLeer().has_value());
            EXPECT_FALSE(f->IdentidadAbierta());
            // The unread perception number shows empty. A save at this point would overwrite the
            // stored "0015/1".
            EXPECT_TRUE(f->IngBrut[1]->Text().isEmpty());
            f->IngBrut[0]->SetText("1234/1");
            // Still held: refused with the cause, the typing kept.
            guion.Olvidar();
            // While the file is still held, the save is refused with the same cause and the typed
            // retention number is kept.
            f->Command1_Click();
            ASSERT_EQ(guion.Mensajes().size(), 1);
            EXPECT_TRUE(guion.Ultima().texto.endsWith(MotivoFalla::kBloqueo));
            EXPECT_EQ(f->IngBrut[0]->Text(), "1234/1");
        }
        // Leaving the block releases the file. Nothing was written while it was held.
        EXPECT_EQ(Cmd(), (QStringList{"", "0015/1"}));
        // Free: read, shown, not yet written.
        guion.Olvidar();
        // The first free save only reads. It fills in the stored perception number beside the
        // typed retention number, opens the identity and asks for another save. SinLeer is cleared
        // by this read.
        f->Command1_Click();
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral("Se leyeron los datos guardados. Revíselos y vuelva a guardar...")});
        EXPECT_FALSE(f->SinLeer().has_value());
        EXPECT_EQ(Cmd(), (QStringList{"", "0015/1"}));
        EXPECT_EQ(f->IngBrut[0]->Text(), "1234/1");
        EXPECT_EQ(f->IngBrut[1]->Text(), "0015/1");
        EXPECT_TRUE(f->IdentidadAbierta());
        EXPECT_EQ(f->Text1(2)->text(), "AGENTE SA");
        Identidad();
        guion.Olvidar();
        // Only this second save writes, and it keeps both numbers and a single identity row.
        f->Command1_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join("|").toStdString();
        EXPECT_EQ(Cmd(), (QStringList{"1234/1", "0015/1"}));
        EXPECT_EQ(base->Crudo().Contar("Form_Cp01"), 1);
        // The window is closed before the next pass rewrites the tables.
        f.reset();
    }
}

// The identity row the opener named, deleted by another program since: the
// window says so, keeps the identity closed, and a save writes the numbers
// only, never a new identity row in its place.
TEST_F(VentanaClaves, AnIdentityRowDeletedByAnotherProgramIsNotWrittenAgain)
{
    base->Datos().Ejecutar("UPDATE CMD SET CMD_NumAgentePercepcion = '0015/1' WHERE CMD_ID = ?", "OK", {cmd});
    const qlonglong cp01 = S::Inscripcion(base->Datos(), cmd, QDate(2003, 1, 2), 0);
    // The named row is deleted through the raw connection after seeding, as another program would
    // delete it.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Form_Cp01 WHERE CP01_ID = %1").arg(cp01)));
    Dlg::Guion guion;
    Abrir(QString::number(cp01));
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El registro ya no existe: otro programa lo borró...")});
    EXPECT_FALSE(f->IdentidadAbierta());
    // The numbers in CMD are still read even though the identity row is gone.
    EXPECT_EQ(f->IngBrut[1]->Text(), "0015/1");
    f->IngBrut[0]->SetText("1234/1");
    guion.Olvidar();
    f->Command1_Click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join("|").toStdString();
    EXPECT_EQ(Cmd(), (QStringList{"1234/1", "0015/1"}));
    // The save writes both numbers, and the table stays empty.
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01"), 0);
}

// The agent-number window carries the taxpayer's name in its caption however
// it opens: from the main window's agents button (while both numbers are
// empty), and from the payment window's "&Claves", whose owner is the payment
// window (which shows no taxpayer label of its own).
TEST_F(VentanaClaves, CaptionNamesTheTaxpayerFromBothOpenings)
{
    const qlonglong cp01 = S::Inscripcion(base->Datos(), cmd, QDate(2003, 1, 2), 1);
    // Module registrations are cleared and only the agents module is registered again, so the
    // openers find this test's windows.
    Modulos::Olvidar();
    RegistrarAgentes();
    // A bare widget named Frm_Principal carries the named children used here: the taxpayer id, the
    // name label with two leading spaces, the filing mark "1", an empty message label, and the
    // frames Picture2 and PicTapa.
    QWidget principal;
    principal.setObjectName("Frm_Principal");
    auto etiqueta = [&](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, &principal);
        l->setObjectName(nombre);
    };
    etiqueta("Cmd_ID", QString::number(cmd));
    etiqueta("Lab_Contribuyente_Selecc", "  AGENTE SA");
    etiqueta("CP01_FormCP01", "1");
    etiqueta("MiMsg", "");
    auto* marco = new QFrame(&principal);
    marco->setObjectName("Picture2");
    (new QWidget(&principal))->setObjectName("PicTapa");
    principal.show();

    // Each case opens the agent-number window by a different route. The hook below captures what
    // it shows.
    const struct {
        const char* desde;
        std::function<void()> abrir;
    } casos[] = {
        {"ventana principal", [&] { AccionBoton(&principal, "Cmd_ARP"); }},
        {"Claves de los pagos",
         [&] {
             // The payment window is for an agent with a number.
             base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = '1234/5'"),
                                    QStringLiteral("OK"));
             // When the payment window opens modally, its own "Cmd_Claves" button is clicked,
             // which opens the agent-number window from inside it.
             AlAbrirseModal("Frm_ARP", [](QWidget* w) {
                 // Reached through the payment window's own button.
                 w->findChild<QPushButton*>("Cmd_Claves")->click();
             });
             // The filing id is handed over before the payment window opens.
             AbrirModulos::EntregarCP01(QString::number(cp01));
             Modulos::Abrir("Frm_ARP", &principal);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        QString titulo, clave, dueno;
        // The hook records the caption, the filing id label and the owner's name, then rejects the
        // dialog. Rejecting closes the modal, so c.abrir returns.
        AlAbrirseModal("Frm_Claves", [&](QWidget* w) {
            titulo = w->windowTitle();
            clave = w->findChild<QLabel*>("CP01_ID")->text();
            dueno = w->parentWidget() ? w->parentWidget()->objectName() : QString();
            static_cast<QDialog*>(w)->reject();
        });
        Dlg::Guion guion;
        c.abrir();
        // The caption is the same as the one the direct opening in Abrir produces from a name with
        // the same two leading spaces.
        EXPECT_EQ(titulo, "Autorizaciones   AGENTE SA") << guion.Mensajes().join("|").toStdString();
        EXPECT_EQ(clave, QString::number(cp01));
        EXPECT_FALSE(dueno.isEmpty());
    }
    // Registrations are cleared again so they do not carry over into later tests.
    Modulos::Olvidar();
}

} // namespace
