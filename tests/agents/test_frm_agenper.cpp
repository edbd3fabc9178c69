// The collection register window under the offscreen platform: opened as the
// payment window opens it, saving and updating, the locks of declared rows,
// the required fields, the search with quotes, and the field checks.
#include "agents/Frm_AgenPer.h"
#include "agents/ReglasRetencion.h"
#include "helper_agentes.h"
#include "helper_percepcion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "LlenadoRegistro.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RegistroPer : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // Sets an empty command line before any window is opened, so each test starts from the
        // same command line.
        Ventana::FijarLineaDeComandos(QString());
        // Each test gets a fresh agent in the temporary database; its cmd and cp01 keys feed every
        // window opened through Abrir.
        agente = NuevoAgente(base->Datos());
        // Stores the same agent number that Abrir passes in, so the value the window shows for its
        // bound field (checked against CMD_NumAgentePercepcion later) agrees with the database.
        base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '5678/9'"),
                               QStringLiteral("OK"));
    }
    // Builds the entry the payment window would pass in. A null cp01 uses the fixture agent's own
    // key. Any other string is used as given, so "0" opens a window with no registration row to
    // attach to.
    std::unique_ptr<Frm_AgenPer> Abrir(const QString& cp01 = QString(), bool mostrar = false)
    {
        EntradaAgenPer e;
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
        e.numAgente = QStringLiteral("5678/9");
        e.cp01Id = cp01.isNull() ? QString::number(agente.cp01) : cp01;
        auto f = std::make_unique<Frm_AgenPer>(e);
        // Only tests that drive focus or keys show the window. They wait until it is active,
        // because the focus checks and key clicks need a focused widget.
        if (mostrar) {
            f->show();
            QApplication::setActiveWindow(f.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
            QApplication::processEvents();
        }
        // Form_Activate runs whether or not the window is shown, and after show when it is, as on
        // a real open.
        f->Form_Activate();
        return f;
    }
    // Fills the counterpart, then a base of 2000 and a rate of 1,5. setText alone does not
    // recompute, so Calc_ImpPercibido is called to derive the amount: 2000 × 1,5 / 100 = 30,00.
    static void Llenar(Frm_AgenPer& f, const QString& nombre = QStringLiteral("PEREZ JUAN"))
    {
        LlenarContraparte(f, nombre);
        f.Numero(100)->setText(QStringLiteral("2000"));
        f.Numero(101)->setText(QStringLiteral("1,5"));
        f.Calc_ImpPercibido();
    }
    // Moving focus and flushing events lets the window's leave and enter handlers run before the
    // test checks their effects.
    static void Enfocar(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Counts every row in the percepción table, whichever agent it belongs to.
    qlonglong Filas() { return base->Crudo().Contar(QStringLiteral("Form_AgentPercepcion")); }
    Agente agente;
};

TEST_F(RegistroPer, OpenedAsThePaymentWindowDoesItShowsTheAgentAndSaves)
{
    Dlg::Guion guion;
    QString numero, cp01, titulo;
    // The callback runs while the modal window is open. It copies the values out, then accepts to
    // close it, since the window is gone once AbrirRegistroPercepciones returns.
    AlAbrirseModal(QStringLiteral("Frm_AgenPer"), [&](QWidget* w) {
        auto* f = static_cast<Frm_AgenPer*>(w);
        numero = f->Txt_NumAgente->text();
        cp01 = f->CP01_ID->text();
        titulo = f->windowTitle();
        f->Cmd_Aceptar->click();
    });
    AbrirRegistroPercepciones(nullptr, QStringLiteral("5678/9"), QString::number(agente.cp01));
    EXPECT_EQ(numero, QStringLiteral("5678/9"));
    EXPECT_EQ(cp01, QString::number(agente.cp01));
    EXPECT_TRUE(titulo.startsWith(QStringLiteral("Registro de Percepción")));
}

TEST_F(RegistroPer, AmountsAndASecondSaveUpdates)
{
    Dlg::Guion guion;
    auto f = Abrir();
    EXPECT_EQ(f->Text1(15)->text(), QStringLiteral("30-12345678/1"));
    Llenar(*f);
    // The window reformats what was typed: the base gets thousands separators and two decimals,
    // the rate four decimals.
    EXPECT_EQ(f->Numero(100)->text(), QStringLiteral("2.000,00"));
    EXPECT_EQ(f->Numero(101)->text(), QStringLiteral("1,5000"));
    EXPECT_EQ(f->Numero(102)->text(), QStringLiteral("30,00"));
    // A cleared rate counts as zero, so the amount also becomes zero instead of keeping the old
    // 30,00.
    f->Numero(101)->clear();
    f->Calc_ImpPercibido();
    EXPECT_EQ(f->Numero(101)->text(), QStringLiteral("0,0000"));
    EXPECT_EQ(f->Numero(102)->text(), QStringLiteral("0,00"));
    // Refills so that the save below has a rate and an amount again.
    Llenar(*f);
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Hecho);
    const QString clave = f->AgPer_ID->text();
    ASSERT_FALSE(clave.isEmpty());
    f->Contribuyente0->setText(QStringLiteral("PEREZ JUAN CARLOS"));
    // The second save keeps the key assigned by the first, so it updates that row and adds none;
    // Filas stays 1.
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Hecho);
    EXPECT_EQ(f->AgPer_ID->text(), clave);
    EXPECT_EQ(Filas(), 1);
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgPer_Contribuyente FROM Form_AgentPercepcion")).toString(),
              QStringLiteral("PEREZ JUAN CARLOS"));
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgPer_NumAgPercep FROM Form_AgentPercepcion")).toString(),
              QStringLiteral("5678/9"));
    EXPECT_DOUBLE_EQ(c.Valor(QStringLiteral("SELECT AgPer_Imp_Percibido FROM Form_AgentPercepcion")).toDouble(), 30.0);
    EXPECT_EQ(f->Txt_NumAgente->property("DataField").toString(), QStringLiteral("CMD_NumAgentePercepcion"));
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(RegistroPer, RequiredFieldsAndAMissingRegistrationRowWriteNothing)
{
    Dlg::Guion guion;
    auto f = Abrir();
    Llenar(*f);
    // A street of only spaces counts as missing, and the save is refused with the list of required
    // fields.
    f->Text1(10)->setText(QStringLiteral("   "));
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Incompleto);
    EXPECT_EQ(guion.Mensajes().value(0),
              QStringLiteral("Para poder almacenar los datos es necesario tener completo Contribuyente, Calle, Número, "
                             "Código Postal, Localidad, Provincia, I.Brutos, CUIT, Fecha Percepción, Base Imponible, "
                             "Importe Percepción..."));
    // The rate and the invoice number are not required.
    Llenar(*f);
    f->Numero(101)->clear();
    f->Text1(2)->clear();
    // A second window with cp01 "0" has no registration row. Its save fails, no key is assigned
    // and nothing is written.
    auto g = Abrir(QStringLiteral("0"));
    Llenar(*g);
    EXPECT_EQ(g->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Fallido);
    // Index 1 shows that the first window's refused save left exactly one message before this one.
    EXPECT_EQ(guion.Mensajes().value(1),
              QStringLiteral("Error al guardar los datos...\r\nEl contribuyente no tiene un formulario de inscripción "
                             "CP01 al que asociar los datos"));
    EXPECT_TRUE(g->AgPer_ID->text().isEmpty());
    EXPECT_EQ(Filas(), 0);
    // The first window still has no rate and no invoice number, yet it saves, which shows those
    // two are optional.
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Hecho);
    EXPECT_EQ(Filas(), 1);
}

TEST_F(RegistroPer, DeclaredRowsCannotBeSavedOrDeleted)
{
    const qlonglong propia = NuevaPercepcion(base->Datos(), agente.cp01);
    const qlonglong tardia = NuevaPercepcion(base->Datos(), agente.cp01);
    // One row is locked by a filing date, the other by a late-filing period. Each lock has its own
    // wording, with the date shown as dd/MM/yyyy.
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ? WHERE AgPer_ID = ?"),
                           QStringLiteral("OK"), {QDate(2004, 7, 14), propia});
    base->Datos().Ejecutar(
        QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_Periodo_DDJJOutDate = '07/2004' WHERE AgPer_ID = ?"),
        QStringLiteral("OK"), {tardia});
    Dlg::Guion guion;
    auto f = Abrir();
    struct Caso {
        qlonglong clave;
        QString guardar, borrar;
    };
    const Caso casos[] = {
        {propia,
         QStringLiteral(
             "El pago que desea almacenar ya está incorporado en la DDJJ mensual presentada el 14/07/2004\r\n"
             "Por tal motivo no puede almacenar las modificaciones..."),
         QStringLiteral("El pago que desea borrar está incorporado en la DDJJ mensual presentada el 14/07/2004\r\n"
                        "Por tal motivo no puede borrarlo...")},
        {tardia,
         QStringLiteral("El pago que desea almacenar ya está incorporado en la DDJJ mensual del período 07/2004\r\n"
                        "Por tal motivo no puede almacenar las modificaciones..."),
         QStringLiteral("El pago que desea borrar está incorporado en la DDJJ mensual del período 07/2004\r\n"
                        "Por tal motivo no puede borrarlo...")},
    };
    for (const Caso& c : casos) {
        // Each case starts with an empty record, so exactly two questions are expected: one for
        // the refused save and one for the refused delete.
        guion.Olvidar();
        f->AgPer_ID->setText(QString::number(c.clave));
        Llenar(*f, QStringLiteral("OTRO NOMBRE"));
        EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Declarado);
        f->Cmd_Borrar_Click();
        ASSERT_EQ(guion.Preguntas().size(), 2u);
        EXPECT_EQ(guion.Preguntas()[0].texto, c.guardar);
        EXPECT_EQ(guion.Preguntas()[0].estilo, Dlg::vbCritical);
        EXPECT_EQ(guion.Preguntas()[1].texto, c.borrar);
        EXPECT_EQ(guion.Preguntas()[1].estilo, Dlg::vbCritical);
    }
    // Neither locked row was deleted or renamed; no row holds OTRO NOMBRE.
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentPercepcion"),
                                   QStringLiteral("AgPer_Contribuyente = 'OTRO NOMBRE'")),
              0);
    // Marks that cannot be read refuse both.
    guion.Olvidar();
    // With the table renamed, the lock marks cannot be read. RefrescarEsquema makes the data layer
    // see the new schema.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE Form_AgentPercepcion RENAME TO Guardada")));
    base->Datos().RefrescarEsquema();
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Fallido);
    f->Cmd_Borrar_Click();
    const QString error =
        QStringLiteral("Error al acceder a la base de dato...\r\nEl archivo de datos no tiene la tabla Form_AgentPercepcion");
    // Save and delete both stop with the same missing-table message.
    EXPECT_EQ(guion.Mensajes(), QStringList({error, error})) << guion.Mensajes().join('|').toStdString();
}

TEST_F(RegistroPer, AQuotedNameIsSavedFoundAndLoaded)
{
    // Another agent's row also matches "o'ne", so a search that is not limited to this cp01 would
    // list two rows.
    Percepcion ajena;
    ajena.nombre = QStringLiteral("O'NEILL AJENO");
    const Agente otro = NuevoAgente(base->Datos(), QStringLiteral("OTRO AGENTE"));
    NuevaPercepcion(base->Datos(), otro.cp01, ajena);
    Dlg::Guion guion;
    auto f = Abrir();
    Llenar(*f, QStringLiteral("O'NEILL"));
    ASSERT_EQ(f->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Hecho);
    const QString clave = f->AgPer_ID->text();
    f->Cmd_Alta_Click();
    EXPECT_TRUE(f->Contribuyente0->text().isEmpty());
    // The lowercase search text with a quote finds the stored O'NEILL, so matching ignores case
    // and the quote does not break the query.
    f->Cbox_Buscar->setEditText(QStringLiteral("o'ne"));
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Cbox_Buscar->count(), 1); // another taxpayer's row is not listed
    EXPECT_EQ(f->AgPer_ID->text(), clave);
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("O'NEILL"));
    EXPECT_EQ(f->Numero(101)->text(), QStringLiteral("1,5000"));
    // A delete with a Yes removes it and clears the window.
    guion.Boton(Dlg::vbYes);
    f->Cmd_Borrar_Click();
    EXPECT_EQ(Filas(), 1);
    EXPECT_TRUE(f->AgPer_ID->text().isEmpty());
}

TEST_F(RegistroPer, AKnownCuitFillsANewRowAndTheAgentsOwnIsRefused)
{
    // The stored rows for the CUIT belong to another agent, so the lookup reads outside this
    // agent's own rows.
    const Agente otro = NuevoAgente(base->Datos(), QStringLiteral("OTRO AGENTE"));
    Percepcion p;
    p.nombre = QStringLiteral("VIEJO NOMBRE");
    NuevaPercepcion(base->Datos(), otro.cp01, p);
    p.nombre = QStringLiteral("ULTIMO NOMBRE");
    p.ingBrutos = QStringLiteral("904-246810/07");
    p.calle = QStringLiteral("MITRE");
    const qlonglong guardada = NuevaPercepcion(base->Datos(), otro.cp01, p);
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    f->Fecha(0)->setText(QStringLiteral("01/01/2005"));
    f->Text1(2)->setText(QStringLiteral("77"));
    f->Numero(100)->setText(QStringLiteral("5"));
    Enfocar(f->CUIT0);
    EXPECT_EQ(f->CUIT0->Mask(), QStringLiteral("##-########/#"));
    // The agent's own CUIT is rejected on validation with the autopercepción message, and the text
    // is left in place for correction.
    f->CUIT0->SetText(QStringLiteral("30-12345678/1"));
    EXPECT_FALSE(f->ValidarControlActual());
    EXPECT_EQ(guion.Mensajes(), QStringList(QStringLiteral("No se puede realizar una autopercepción...")));
    EXPECT_EQ(f->CUIT0->Text(), QStringLiteral("30-12345678/1"));
    f->CUIT0->SetText(QStringLiteral("20-11111111/2"));
    // Leaving the CUIT field on a new row fills the counterpart from the second stored row (ULTIMO
    // NOMBRE, not VIEJO NOMBRE).
    Enfocar(f->Text1(10));
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("ULTIMO NOMBRE"));
    EXPECT_EQ(f->Text1(10)->text(), QStringLiteral("MITRE"));
    EXPECT_EQ(f->IngBrut0->Text(), QStringLiteral("904-246810/07"));
    // The fill also clears the date, invoice number and amounts typed before it.
    for (QLineEdit* e : {f->Fecha(0), f->Text1(2), f->Numero(100), f->Numero(101), f->Numero(102)})
        EXPECT_TRUE(e->text().isEmpty()) << e->objectName().toStdString();
    EXPECT_TRUE(f->AgPer_ID->text().isEmpty());
    // A stored row is not filled.
    f->AgPer_ID->setText(QString::number(guardada));
    f->Contribuyente0->setText(QStringLiteral("A MANO"));
    // The empty IIBB shows that a stored row is not filled even when a field is blank.
    f->IngBrut0->SetText(QString());
    Enfocar(f->CUIT0);
    Enfocar(f->Text1(10));
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("A MANO"));
}

TEST_F(RegistroPer, PaidPeriodsWarnAndTelephonesAreTidied)
{
    // Two payments in June and one in July are of this kind. The August one is a Retención, so
    // 15/08/2004 gets no warning.
    NuevoPago(base->Datos(), agente.cp01, QDate(2004, 6, 1), QStringLiteral("Percepción"));
    NuevoPago(base->Datos(), agente.cp01, QDate(2004, 6, 1), QStringLiteral("Percepción"));
    NuevoPago(base->Datos(), agente.cp01, QDate(2004, 7, 1), QStringLiteral("Percepción"));
    NuevoPago(base->Datos(), agente.cp01, QDate(2004, 8, 1), QStringLiteral("Retención"));
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    struct Caso {
        QString fecha, aviso;
    };
    const Caso casos[] = {
        {QStringLiteral("30/06/2004"),
         QStringLiteral("Ud. ya tiene presentado 2 pagos de éste período. Ud. tiene que incluir ésta percepción en el "
                        "próximo págo.")},
        {QStringLiteral("01/07/2004"),
         QStringLiteral("Ud. ya tiene presentado 1 pago de éste período. Ud. tiene que incluir ésta percepción en el "
                        "próximo pago.")},
        {QStringLiteral("15/08/2004"), QString()},
    };
    for (const Caso& c : casos) {
        guion.Olvidar();
        // The check runs on leaving the date field, which is why focus moves to Text1(2) before
        // reading the messages.
        Enfocar(f->Fecha(0));
        f->Fecha(0)->setText(c.fecha);
        Enfocar(f->Text1(2));
        EXPECT_EQ(guion.Mensajes().join(QString()), c.aviso) << c.fecha.toStdString();
    }
    Enfocar(f->Entero(101));
    // The box takes ten characters; the rule tidies any length.
    f->Entero(101)->setText(QStringLiteral("0351 -  4 "));
    // Leaving the telephone field tidies it: spaces around the hyphen are dropped and trailing
    // spaces trimmed, giving "0351 -  4 " → "0351-4".
    Enfocar(f->Entero(100));
    EXPECT_EQ(f->Entero(101)->text(), QStringLiteral("0351-4"));
    // Runs of inner spaces collapse to one: "0351 -  4  22" → "0351-4 22".
    EXPECT_EQ(ReglasRetencion::OrdenarEntero(QStringLiteral("0351 -  4  22")), QStringLiteral("0351-4 22"));
}

// A picture of the window for a person to look at (ORMELA_CAPTURAS names the folder).
// The province list with keys: the list dropped down on entering closes at
// the first key, and a province pasted longer than the list's Tag is cut to
// it and matched on leaving.
TEST_F(RegistroPer, APastedProvinceIsCutToTheTagAndMatched)
{
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    QComboBox* provincia = f->Combo10;
    ASSERT_EQ(Tag(provincia), QStringLiteral("16"));
    // The province combo starts empty, so the click drops the list down on entering.
    provincia->setCurrentIndex(-1);
    provincia->setEditText(QString());
    QTest::mouseClick(provincia->lineEdit(), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(f->ControlActivo(), provincia);
    EXPECT_TRUE(f->ListaDesplegada());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q);
    EXPECT_FALSE(f->ListaDesplegada());
    provincia->lineEdit()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("Altamira del Sur y alrededores"));
    // The pasted text is cut to the Tag's 16 characters and uppercased: "Altamira del Sur y
    // alrededores" → "ALTAMIRA DEL SUR".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(provincia->currentText(), QStringLiteral("ALTAMIRA DEL SUR"));
    // Tab leaves the combo. The cut text then matches a list entry exactly, so the index is set
    // and no message appears.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(f->ControlActivo(), provincia);
    EXPECT_EQ(provincia->currentIndex(), provincia->findText(QStringLiteral("ALTAMIRA DEL SUR")));
    EXPECT_EQ(provincia->currentText(), QStringLiteral("ALTAMIRA DEL SUR"));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
}

TEST_F(RegistroPer, Captura)
{
    // Runs only when ORMELA_CAPTURAS is set, since it writes a file into that folder.
    if (qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS")) GTEST_SKIP();
    NuevaPercepcion(base->Datos(), agente.cp01);
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    // The search loads the stored row, so the picture shows a filled window.
    f->Cmb_Buscar_Click();
    QApplication::processEvents();
    f->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/percepcion.png");
}

} // namespace
