// The withholding register window under the offscreen platform: saving and
// updating, the locks of declared rows, the search, the refusals, the entry
// checks and the counterparty fills.
#include "agents/Frm_AgenRet.h"
#include "helper_agentes.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/VistaImpresion.h"
#include "platform/VSPrinter.h"
#include "agents/Frm_AgenBuscar.h"
#include "agents/Frm_AgenImportar.h"
#include "platform/GrillaEnlazada.h"
#include "LlenadoRegistro.h"
#include "support/BaseTemporal.h"
#include "support/OtroProgramaEntre.h"
#include "support/Modal.h"
#include "support/TomadoEntreLecturas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture for every test here: a fresh temporary base holding one withholding agent, plus helpers
// that open the window on that agent, fill a valid row, move the focus and count the stored
// withholding rows.
class Registro : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        // The base class must set up first: `base` is used on the next lines and by every helper
        // below.
        ConBaseTemporal::SetUp();
        // Empties the command line the window would read, so no argument left by an earlier test
        // reaches `Abrir`.
        Ventana::FijarLineaDeComandos(QString());
        // `agente.cmd` and `agente.cp01` are the keys every test passes to the window and to
        // `NuevaRetencion`.
        agente = NuevoAgente(base->Datos());
    }
    // Opens the window with a fixed name and agent number. A null `cp01` means the agent's own
    // registration row. Passing "0" gives a window with no registration row to store under.
    // `mostrar` is needed by tests that use focus, Tab or mouse events: those work only on a
    // shown, active window.
    std::unique_ptr<Frm_AgenRet> Abrir(const QString& cp01 = QString(), bool mostrar = false)
    {
        EntradaAgenRet e;
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
        e.numAgente = QStringLiteral("1234/5");
        // The null check, not `isEmpty`, lets a caller pass an explicit value such as "0" while
        // the default picks the agent's key.
        e.cp01Id = cp01.isNull() ? QString::number(agente.cp01) : cp01;
        auto f = std::make_unique<Frm_AgenRet>(e);
        if (mostrar) {
            f->show();
            QApplication::setActiveWindow(f.get());
            EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
            QApplication::processEvents();
        }
        // Activation comes after the optional show, so the agent's data is loaded whether or not
        // the window is visible.
        f->Form_Activate();
        return f;
    }
    // Fills a row complete enough to save: a counterparty, a base of 1000 and a rate of 3.
    // `Calc_ImpRetenido` then derives the amount, 1000 × 3 / 100 = 30, which the first test reads
    // back from the table.
    static void Llenar(Frm_AgenRet& f, const QString& nombre = QStringLiteral("PEREZ JUAN"))
    {
        LlenarContraparte(f, nombre);
        f.Numero(100)->setText(QStringLiteral("1000"));
        f.Numero(101)->setText(QStringLiteral("3"));
        f.Calc_ImpRetenido();
    }
    // Processing events after `setFocus` lets the focus-out handler of the box being left run
    // before the test checks its effects.
    static void Enfocar(QWidget* w)
    {
        w->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    // Counts rows in the withholding table of the whole base, not only this agent's rows.
    qlonglong Filas() { return base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")); }
    Agente agente;
};

// Opening loads the agent's name and CUIT into the header boxes. The first save inserts and sets
// the key. The second save, with the same key, updates that row, so one row holds the changed
// name.
TEST_F(Registro, TheFirstActivationLoadsTheAgentAndASecondSaveUpdates)
{
    Dlg::Guion guion;
    auto f = Abrir();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Constancia de Retención AGENTE DE PRUEBA SA"));
    EXPECT_EQ(f->Text1(15)->text(), QStringLiteral("30-12345678/1"));
    EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("AGENTE DE PRUEBA SA"));
    Llenar(*f);
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Hecho);
    // The key shown after the first save is kept so the second save can be checked to reuse it
    // rather than insert.
    const QString clave = f->AgRet_ID->text();
    ASSERT_FALSE(clave.isEmpty());
    f->Contribuyente0->setText(QStringLiteral("PEREZ JUAN CARLOS"));
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Hecho);
    EXPECT_EQ(f->AgRet_ID->text(), clave);
    EXPECT_EQ(Filas(), 1);
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgRet_Contribuyente FROM Form_AgentRetencion")).toString(),
              QStringLiteral("PEREZ JUAN CARLOS"));
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgRet_NumAgReten FROM Form_AgentRetencion")).toString(),
              QStringLiteral("1234/5"));
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT CP01_ID FROM Form_AgentRetencion")).toLongLong(), agente.cp01);
    // 30 is the amount derived in `Llenar`: base 1000 at rate 3.
    EXPECT_DOUBLE_EQ(c.Valor(QStringLiteral("SELECT AgRet_Imp_Retenido FROM Form_AgentRetencion")).toDouble(), 30.0);
    // The agent number's box is bound to CMD again.
    EXPECT_EQ(f->Txt_NumAgente->property("DataField").toString(), QStringLiteral("Cmd_NumAgenteRetencion"));
    // A save that succeeds raises no message box.
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

// Two refusals that store nothing. With only a name typed, the save reports `Incompleto`. A
// complete row on a window whose registration key is "0" reports `Fallido` with the message below,
// and gets no key.
TEST_F(Registro, IncompleteDataAndAMissingRegistrationRowWriteNothing)
{
    Dlg::Guion guion;
    auto f = Abrir();
    f->Contribuyente0->setText(QStringLiteral("PEREZ"));
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Incompleto);
    // Only the opening of the message is pinned. `value(0)` yields an empty string if no message
    // came, so the check then fails instead of crashing.
    EXPECT_TRUE(guion.Mensajes().value(0).startsWith(QStringLiteral("Para poder almacenar los datos es necesario")));
    // "0" names no registration row, so the save has nothing to attach the row to.
    auto g = Abrir(QStringLiteral("0"));
    Llenar(*g);
    EXPECT_EQ(g->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Fallido);
    // The second message (index 1) follows the incomplete-data one recorded by the same `guion`.
    EXPECT_EQ(guion.Mensajes().value(1),
              QStringLiteral("Error al guardar los datos...\r\nEl contribuyente no tiene un formulario de inscripción "
                             "CP01 al que asociar los datos"));
    EXPECT_TRUE(g->AgRet_ID->text().isEmpty());
    EXPECT_EQ(Filas(), 0);
}

// A row counts as declared when it has a DDJJ filing date, or when it has a late period mark. For
// both kinds, save and delete are each refused with a critical box naming the date or the period.
// The name changed on screen never reaches the table.
TEST_F(Registro, DeclaredRowsCannotBeSavedOrDeleted)
{
    const qlonglong propia = NuevaRetencion(base->Datos(), agente.cp01);
    Retencion tarde;
    tarde.nombre = QStringLiteral("TARDE SRL");
    const qlonglong tardia = NuevaRetencion(base->Datos(), agente.cp01, tarde);
    // `propia` gets a filing date, so its refusals quote that date as 14/07/2004.
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_FechaDDJJ = ? WHERE AgRet_ID = ?"),
                           QStringLiteral("OK"), {QDate(2004, 7, 14), propia});
    // `tardia` gets only a period mark, so its refusals quote "07/2004" instead of a date.
    base->Datos().Ejecutar(
        QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_Periodo_DDJJOutDate = '07/2004' WHERE AgRet_ID = ?"),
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
    // The same window is reused for both rows. Putting a key in `AgRet_ID` is enough for save and
    // delete to act on that stored row.
    for (const Caso& c : casos) {
        // Clears what the script recorded, so each case expects exactly its own two questions.
        guion.Olvidar();
        f->AgRet_ID->setText(QString::number(c.clave));
        f->Contribuyente0->setText(QStringLiteral("OTRO NOMBRE"));
        EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Declarado);
        f->Cmd_Borrar_Click();
        // Exactly two boxes: one for the refused save, one for the refused delete. The delete
        // never reaches its confirmation question.
        ASSERT_EQ(guion.Preguntas().size(), 2u);
        EXPECT_EQ(guion.Preguntas()[0].texto, c.guardar);
        EXPECT_EQ(guion.Preguntas()[0].estilo, Dlg::vbCritical);
        EXPECT_EQ(guion.Preguntas()[1].texto, c.borrar);
        EXPECT_EQ(guion.Preguntas()[1].estilo, Dlg::vbCritical);
    }
    // Both rows survive, and neither took the on-screen name.
    EXPECT_EQ(Filas(), 2);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion"),
                                   QStringLiteral("AgRet_Contribuyente = 'OTRO NOMBRE'")),
              0);
}

// After the window has loaded a row, the table is renamed away underneath it. Save and delete then
// both report the same missing-table error, and the renamed table still holds the row as first
// stored.
TEST_F(Registro, UnreadableMarksRefuseTheSaveAndTheDelete)
{
    const qlonglong fila = NuevaRetencion(base->Datos(), agente.cp01);
    Dlg::Guion guion;
    auto f = Abrir();
    f->AgRet_ID->setText(QString::number(fila));
    // "CAMBIADO" is only typed on screen. The final count shows the stored name is still "PEREZ
    // JUAN", the name the row was created with.
    Llenar(*f, QStringLiteral("CAMBIADO"));
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE Form_AgentRetencion RENAME TO Guardada")))
        << base->Crudo().Error().toStdString();
    // Makes the data layer notice the renamed table. The error text below names the missing table.
    base->Datos().RefrescarEsquema();
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Fallido);
    f->Cmd_Borrar_Click();
    const QString error = QStringLiteral("Error al acceder a la base de dato...\r\nEl archivo de datos no tiene la tabla Form_AgentRetencion");
    // The same error appears once for the save and once for the delete, in that order.
    EXPECT_EQ(guion.Mensajes(), QStringList({error, error})) << guion.Mensajes().join('|').toStdString();
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Guardada"), QStringLiteral("AgRet_Contribuyente = 'PEREZ JUAN'")),
              1);
}

// The delete asks Yes/No. The script answers No to the first delete and Yes to the second, in
// queue order.
TEST_F(Registro, DeleteAsksAndANoKeepsTheRow)
{
    const qlonglong fila = NuevaRetencion(base->Datos(), agente.cp01);
    Dlg::Guion guion;
    // Answers are used in order: the No goes to the first `Cmd_Borrar_Click`, the Yes to the
    // second.
    guion.Boton(Dlg::vbNo).Boton(Dlg::vbYes);
    auto f = Abrir();
    f->AgRet_ID->setText(QString::number(fila));
    f->Contribuyente0->setText(QStringLiteral("PEREZ JUAN"));
    f->Cmd_Borrar_Click();
    EXPECT_EQ(guion.Ultima().texto, QStringLiteral("Está seguro que desea borrar PEREZ JUAN..."));
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbYesNo | Dlg::vbInformation);
    EXPECT_EQ(Filas(), 1);
    // The cancellation is told in the window's own status label, not in a message box.
    auto* mensaje = qobject_cast<QLabel*>(f->Mensaje());
    ASSERT_NE(mensaje, nullptr);
    EXPECT_EQ(mensaje->text(), QStringLiteral("Operación cancelada por el usuario..."));
    f->Cmd_Borrar_Click();
    // After Yes the row is gone, and the key and name boxes are emptied for a new entry.
    EXPECT_EQ(Filas(), 0);
    EXPECT_TRUE(f->AgRet_ID->text().isEmpty());
    EXPECT_TRUE(f->Contribuyente0->text().isEmpty());
}

// A delete that succeeded, then an agent that cannot be read again: the
// deleted row leaves the window and the list, the agent stays as it was
// read, the cause is said once; the file free, a new row is stored on the
// registration row.
TEST_F(Registro, ADeleteThenAnAgentUnreadSaysItOnceAndKeepsTheAgent)
{
    // The row is loaded through a search, so the list and the window both hold it before the
    // delete.
    const qlonglong fila = NuevaRetencion(base->Datos(), agente.cp01);
    Dlg::Guion guion;
    auto f = Abrir();
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->AgRet_ID->text(), QString::number(fila));
    // Earlier boxes are forgotten and one Yes is queued for the delete's confirmation.
    guion.Olvidar();
    guion.Boton(Dlg::vbYes);
    {
        // While this guard is in scope, the registration table is held for another program between
        // reads. The delete itself succeeds, but the reading of the agent afterwards fails.
        TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QStringLiteral("Form_Cp01"),
                                 QStringLiteral("CP01_Contribuyente"));
        f->Cmd_Borrar_Click();
        // The guard must have acted; otherwise the test would pass without exercising the failed
        // read.
        ASSERT_TRUE(otro.Tomado());
    }
    // Two boxes in all: the confirmation, and the read failure, which comes last.
    ASSERT_EQ(guion.Mensajes().size(), 2);
    EXPECT_EQ(guion.Ultima().texto, QStringLiteral("No se pudieron leer los datos...\r\n") + MotivoFalla::kBloqueo);
    EXPECT_EQ(Filas(), 0);
    EXPECT_TRUE(f->AgRet_ID->text().isEmpty());
    EXPECT_TRUE(f->Contribuyente0->text().isEmpty());
    EXPECT_EQ(f->Cbox_Buscar->count(), 0);
    // The agent's name, key and number stay as read at opening, even though their re-read failed.
    EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("AGENTE DE PRUEBA SA"));
    EXPECT_EQ(f->CP01_ID->text(), QString::number(agente.cp01));
    EXPECT_EQ(f->Txt_NumAgente->text(), QStringLiteral("1234/5"));
    // With the guard gone, a new row saves under the kept registration key.
    Llenar(*f);
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Hecho);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CP01_ID FROM Form_AgentRetencion")).toLongLong(), agente.cp01);
}

// An empty search lists only this agent's rows. Each entry is "date,name". Entries are sorted by
// name, and within a name the later date comes first. A quoted or unmatched search is also
// covered.
TEST_F(Registro, AnEmptySearchListsEveryRowByNameLatestDateFirst)
{
    Retencion r;
    r.nombre = QStringLiteral("PEREZ JUAN");
    r.fecha = QDate(2004, 3, 1);
    NuevaRetencion(base->Datos(), agente.cp01, r);
    r.fecha = QDate(2004, 5, 1);
    const qlonglong ultima = NuevaRetencion(base->Datos(), agente.cp01, r);
    r.nombre = QStringLiteral("O'BRIEN SA");
    NuevaRetencion(base->Datos(), agente.cp01, r);
    r.nombre = QStringLiteral("ALVAREZ");
    NuevaRetencion(base->Datos(), agente.cp01, r);
    // A second agent's row must not show in the first agent's list, which is why the count below
    // is 4 and not 5.
    const Agente otro = NuevoAgente(base->Datos(), QStringLiteral("OTRO AGENTE"));
    r.nombre = QStringLiteral("AJENO");
    NuevaRetencion(base->Datos(), otro.cp01, r);

    Dlg::Guion guion;
    auto f = Abrir();
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Cbox_Buscar->count(), 4);
    QStringList nombres;
    // `section(',', 1)` keeps the text after the first comma, which is the name part of the entry.
    for (int i = 0; i < 4; ++i) nombres << f->Cbox_Buscar->itemText(i).section(QLatin1Char(','), 1);
    EXPECT_EQ(nombres,
              QStringList({QStringLiteral("ALVAREZ"), QStringLiteral("O'BRIEN SA"), QStringLiteral("PEREZ JUAN"),
                           QStringLiteral("PEREZ JUAN")}));
    // Index 2 is the first "PEREZ JUAN". It holds the May row, the later of the two dates, so the
    // later date sorts first.
    EXPECT_EQ(f->Cbox_Buscar->itemData(2).toLongLong(), ultima);
    EXPECT_FALSE(f->AgRet_ID->text().isEmpty()); // the first entry is loaded

    // Lowercase text with an apostrophe must still match "O'BRIEN SA". The search is therefore
    // case-blind, and the quote in it does not break the query.
    f->Cbox_Buscar->setEditText(QStringLiteral("o'b"));
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Cbox_Buscar->count(), 1);
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("O'BRIEN SA"));
    // The loaded rate is shown with four decimals.
    EXPECT_EQ(f->Numero(101)->text(), QStringLiteral("3,0000"));

    // A search with no match empties the list and the key, but leaves the fields as they were.
    f->Cbox_Buscar->setEditText(QStringLiteral("NADIE"));
    f->Cmb_Buscar_Click();
    EXPECT_EQ(f->Cbox_Buscar->count(), 0);
    EXPECT_TRUE(f->AgRet_ID->text().isEmpty());
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("O'BRIEN SA")); // kept: the next save inserts it
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

// Enter in the search box runs the search and loads the first match. Once an entry is selected,
// Enter instead moves on to the fields and reloads nothing.
TEST_F(Registro, EnterInTheSearchBoxSearchesAndLoads)
{
    Retencion r;
    r.nombre = QStringLiteral("PEREZ JUAN");
    const qlonglong fila = NuevaRetencion(base->Datos(), agente.cp01, r);
    Dlg::Guion guion;
    // Shown and active, because the keys are sent to whichever widget actually has focus.
    auto f = Abrir(QString(), true);
    Enfocar(f->Cbox_Buscar);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("pe"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->Cbox_Buscar->count(), 1);
    EXPECT_EQ(f->AgRet_ID->text(), QString::number(fila));
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("PEREZ JUAN"));
    // With an entry selected, Enter goes on to the fields and loads nothing
    // over what is being typed there.
    Enfocar(f->Numero(100));
    f->Numero(100)->selectAll();
    // Typing into the base box after `selectAll` replaces its loaded value with new digits.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("12345678,9"));
    Enfocar(f->Cbox_Buscar);
    const QString tecleado = f->Numero(100)->text();
    // Only the leading digits are pinned. The later check compares against whatever the box holds
    // once it has been left.
    EXPECT_TRUE(tecleado.startsWith(QStringLiteral("12"))) << tecleado.toStdString();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->Cbox_Buscar->count(), 1);
    // The focus moves on to the first counterparty box, `Text1(0)`.
    EXPECT_EQ(QApplication::focusWidget(), f->Text1(0));
    // The typed base is not overwritten by a reload of the selected entry.
    EXPECT_EQ(f->Numero(100)->text(), tecleado);
    EXPECT_EQ(f->AgRet_ID->text(), QString::number(fila));
}

// A row comes on screen from two reads: its registration row (the agent's
// identity) and its own. Another program takes the file between them, when
// an entry is chosen and when a search loads its first entry: the row shown
// stays whole under its own key, the box names it again (or what was
// searched, when the list does not hold it), the cause is said, and
// "Guardar" then stores it over its own row.
TEST_F(Registro, AChoiceReadOnlyInPartLeavesTheRowShown)
{
    // A second registration row for the same CMD gives another identity. `elegida` is stored under
    // it, and `mostrada` under the agent's original row. The list holds both, so a choice would
    // switch identity.
    AccesoDatos& d = base->Datos();
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_Contribuyente, CP01_CUIT) "
                              "VALUES (?, ?, 'AGENTE RENOMBRADO SRL', '30-99999999/7')"),
               QStringLiteral("OK"), {agente.cmd, QDate(2004, 8, 2)});
    const qlonglong otraInscripcion = d.UltimaClave();
    Retencion r;
    r.nombre = QStringLiteral("ALVAREZ");
    r.importe = 45;
    const qlonglong elegida = NuevaRetencion(d, otraInscripcion, r);
    r.nombre = QStringLiteral("PEREZ JUAN");
    r.importe = 30;
    const qlonglong mostrada = NuevaRetencion(d, agente.cp01, r);
    // Snapshot of every row (key, registration key, name, amount) in key order. Comparing
    // snapshots proves that a later save rewrote the shown row with its own values and touched no
    // other row.
    auto filas = [&] {
        return base->Crudo()
            .Valor(QStringLiteral("SELECT group_concat(AgRet_ID || ':' || CP01_ID || ':' || AgRet_Contribuyente || "
                                  "':' || AgRet_Imp_Retenido, ';') FROM (SELECT * FROM Form_AgentRetencion ORDER BY "
                                  "AgRet_ID)"))
            .toString()
            .toStdString();
    };
    const std::string guardadas = filas();
    auto elegir = [&](Frm_AgenRet& f) {
        f.Cbox_Buscar->setCurrentIndex(f.Cbox_Buscar->findData(elegida));
        f.Cbox_Buscar_Click();
    };
    // Each case gives a way to trigger a load, the text the search box must show afterwards, and
    // the column of the withholding table whose read is held. The default column is
    // `AgRet_Imp_Retenido`.
    const struct {
        const char* nombre;
        std::function<void(Frm_AgenRet&)> elegir;
        QString enLaCaja; // what the search box shows afterwards
        const char* columna = "AgRet_Imp_Retenido"; // the read that fails
    } casos[] = {
        {"an entry chosen", elegir, QStringLiteral("10/06/2004,PEREZ JUAN")},
        {"an entry chosen, whether it is still stored unread", elegir, QStringLiteral("10/06/2004,PEREZ JUAN"),
         "AgRet_ID"},
        {"a search",
         [](Frm_AgenRet& f) {
             f.Cbox_Buscar->setEditText(QStringLiteral("ALV"));
             f.Cmb_Buscar_Click();
         },
         QStringLiteral("ALV")},
    };
    // Each case uses a new window and a new script, so no state carries over from the previous
    // case.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dlg::Guion guion;
        auto f = Abrir();
        f->Cmb_Buscar_Click();
        ASSERT_EQ(f->Cbox_Buscar->count(), 2);
        // First the original-identity row is shown by choosing it in the list.
        f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(mostrada));
        f->Cbox_Buscar_Click();
        ASSERT_EQ(f->AgRet_ID->text(), QString::number(mostrada));
        auto pantalla = [&] {
            const QStringList t = QStringList{f->AgRet_ID->text(), f->CP01_ID->text()} + CajasLigadas(*f);
            return t.join(QLatin1Char('\n')).toStdString();
        };
        const std::string antes = pantalla();
        // Confirms the screen holds the first identity's name, so an unchanged screen later means
        // the other identity never came in.
        ASSERT_NE(antes.find("CP01_Contribuyente=AGENTE DE PRUEBA SA"), std::string::npos);
        guion.Olvidar();
        {
            // Holds the withholding table at the chosen column while the case's load runs. The
            // registration read can succeed, and the row's own read then fails.
            TomadoEntreLecturas otro(d.Manejador(), base->Archivo(), QStringLiteral("Form_AgentRetencion"),
                                     QString::fromLatin1(c.columna));
            c.elegir(*f);
            ASSERT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(pantalla(), antes);
        // In a choice, the box names the shown row again. In a search, it keeps the typed "ALV",
        // because the list no longer holds the shown row.
        EXPECT_EQ(f->Cbox_Buscar->currentText().toStdString(), c.enLaCaja.toStdString());
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_EQ(guion.Ultima().texto, QStringLiteral("No se pudieron leer los datos...\r\n") + MotivoFalla::kBloqueo);
        // The file free: the row shown is stored over itself.
        EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Hecho);
        EXPECT_EQ(f->AgRet_ID->text(), QString::number(mostrada));
        EXPECT_EQ(filas(), guardadas);
    }
}

// A row another program deleted after it was listed, or while it is shown,
// is named as gone: choosing it keeps the row shown (with its registration
// row) and drops it from the list; saving it never inserts it again under a
// new key, deleting it deletes nothing; a new row is stored as before.
TEST_F(Registro, ARowAnotherProgramDeletedIsNamedGoneNeverStoredAgain)
{
    // Three rows are listed. `mostrada` is loaded; the other two are then deleted behind the
    // window, one before it is chosen and one during its read. Finally the shown row itself is
    // deleted.
    AccesoDatos& d = base->Datos();
    Retencion r;
    r.nombre = QStringLiteral("ALVAREZ");
    const qlonglong otra = NuevaRetencion(d, agente.cp01, r);
    r.nombre = QStringLiteral("PEREZ JUAN");
    const qlonglong mostrada = NuevaRetencion(d, agente.cp01, r);
    r.nombre = QStringLiteral("ZAPATA");
    const qlonglong tercera = NuevaRetencion(d, agente.cp01, r);
    Dlg::Guion guion;
    auto f = Abrir();
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Cbox_Buscar->count(), 3);
    f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(mostrada));
    f->Cbox_Buscar_Click();
    auto pantalla = [&] {
        const QStringList t = QStringList{f->AgRet_ID->text(), f->CP01_ID->text()} + CajasLigadas(*f);
        return t.join(QLatin1Char('\n')).toStdString();
    };
    const std::string antes = pantalla();
    ASSERT_NE(antes.find("AgRet_Contribuyente=PEREZ JUAN"), std::string::npos);

    // `otra` is deleted directly in the file, after it was listed and before it is chosen.
    ASSERT_TRUE(
        base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Form_AgentRetencion WHERE AgRet_ID = %1").arg(otra)));
    guion.Olvidar();
    f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(otra));
    f->Cbox_Buscar_Click();
    EXPECT_EQ(pantalla(), antes);
    // The vanished entry is removed from the list, and the selection goes back to the shown row.
    EXPECT_EQ(f->Cbox_Buscar->findData(otra), -1);
    EXPECT_EQ(f->Cbox_Buscar->currentData().toLongLong(), mostrada);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El registro ya no existe: otro programa lo borró...")});

    // Deleted while it is read, after its registration row and before its own.
    guion.Olvidar();
    {
        // Runs the DELETE of `tercera` from outside at the read step on `AgRet_Contribuyente`.
        // That step comes after the registration row has been read and before the row's own data.
        OtroProgramaEntre borra(d.Manejador(), base->Archivo(), OtroProgramaEntre::Paso::Lectura,
                                QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_Contribuyente"),
                                QStringLiteral("DELETE FROM Form_AgentRetencion WHERE AgRet_ID = %1").arg(tercera));
        f->Cbox_Buscar->setCurrentIndex(f->Cbox_Buscar->findData(tercera));
        f->Cbox_Buscar_Click();
        ASSERT_TRUE(borra.Hecho()) << borra.Error().toStdString();
    }
    EXPECT_EQ(pantalla(), antes);
    EXPECT_EQ(f->Cbox_Buscar->findData(tercera), -1);
    EXPECT_EQ(f->Cbox_Buscar->currentData().toLongLong(), mostrada);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El registro ya no existe: otro programa lo borró...")});

    // Now the row on screen is deleted too. Save reports `Fallido` instead of inserting it under a
    // new key, and delete finds nothing to remove.
    ASSERT_TRUE(
        base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Form_AgentRetencion WHERE AgRet_ID = %1").arg(mostrada)));
    guion.Olvidar();
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Fallido);
    f->Cmd_Borrar_Click();
    EXPECT_EQ(guion.Mensajes(),
              (QStringList{QStringLiteral("El registro que desea almacenar ya no existe: otro programa lo borró...\r\n"
                                          "Por tal motivo no puede almacenar las modificaciones..."),
                           QStringLiteral("El registro que desea borrar ya no existe: otro programa lo borró...")}));
    EXPECT_EQ(pantalla(), antes);
    // The list ends empty, and the table ends with no rows at all.
    EXPECT_EQ(f->Cbox_Buscar->count(), 0);
    EXPECT_EQ(Filas(), 0);

    // "Nuevo" clears the window for a new row, which is stored under the agent's registration key
    // as usual.
    f->Cmd_Alta_Click();
    Llenar(*f, QStringLiteral("NUEVO SA"));
    EXPECT_EQ(f->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Hecho);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CP01_ID FROM Form_AgentRetencion")).toLongLong(), agente.cp01);
}

// A certificate names its agent and, for a declared row, the stored
// figures: when either could not be read nothing is printed (nor saved),
// the screen stays as it was and the cause is said once; the file free, the
// next "Imprimir" reads them and prints.
TEST_F(Registro, ACertificateNeverPrintsWhatWasNotRead)
{
    AccesoDatos& d = base->Datos();
    {
        // The agent's name is unreadable while the window opens. Printing then saves nothing and
        // prints nothing.
        SCOPED_TRACE("the agent, unread at the opening");
        Dlg::Guion guion;
        // The print dialog is answered as accepted, so an empty page count comes from the window
        // refusing and not from a cancelled dialog.
        guion.Impresora([](QPrinter&) { return true; });
        std::unique_ptr<Frm_AgenRet> f;
        {
            TomadoEntreLecturas otro(d.Manejador(), base->Archivo(), QStringLiteral("Form_Cp01"),
                                     QStringLiteral("CP01_Contribuyente"));
            f = Abrir(QString(), true);
            ASSERT_TRUE(otro.Tomado());
            EXPECT_TRUE(f->Text1(0)->text().isEmpty());
            Llenar(*f);
            f->Cmd_Imprimir_Click();
        }
        // Two boxes, both ending with the lock cause: one from the opening and one from
        // "Imprimir".
        ASSERT_EQ(guion.Mensajes().size(), 2);
        for (const QString& m : guion.Mensajes()) EXPECT_TRUE(m.endsWith(MotivoFalla::kBloqueo)) << m.toStdString();
        EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
        EXPECT_EQ(Filas(), 0);
        guion.Olvidar();
        // With the file free, "Imprimir" reads the agent, stores the row and prints one page that
        // names the agent.
        f->Cmd_Imprimir_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
        EXPECT_TRUE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("AGENTE DE PRUEBA SA")));
        EXPECT_EQ(Filas(), 1);
    }
    {
        SCOPED_TRACE("a declared row's stored figures");
        // The table is emptied, so the only row is the declared one created next.
        d.Ejecutar(QStringLiteral("DELETE FROM Form_AgentRetencion"), QStringLiteral("OK"));
        Retencion r;
        r.nombre = QStringLiteral("DECLARADO SRL");
        const qlonglong fila = NuevaRetencion(d, agente.cp01, r);
        d.Ejecutar(QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_FechaDDJJ = ? WHERE AgRet_ID = ?"),
                   QStringLiteral("OK"), {QDate(2004, 7, 14), fila});
        Dlg::Guion guion;
        guion.Impresora([](QPrinter&) { return true; });
        auto f = Abrir(QString(), true);
        f->Cmb_Buscar_Click();
        ASSERT_EQ(f->AgRet_ID->text(), QString::number(fila));
        // The on-screen name differs from the stored one, so the checks show where the certificate
        // takes its name from.
        f->Contribuyente0->setText(QStringLiteral("CAMBIADO EN PANTALLA"));
        guion.Olvidar();
        {
            // Holds the amount column while "Imprimir" reads the declared row's stored figures.
            TomadoEntreLecturas otro(d.Manejador(), base->Archivo(), QStringLiteral("Form_AgentRetencion"),
                                     QStringLiteral("AgRet_Imp_Retenido"));
            f->Cmd_Imprimir_Click();
            ASSERT_TRUE(otro.Tomado());
        }
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_EQ(guion.Ultima().texto, QStringLiteral("No se pudieron leer los datos...\r\n") + MotivoFalla::kBloqueo);
        EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
        // The failed read leaves the screen untouched.
        EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("CAMBIADO EN PANTALLA"));
        guion.Olvidar();
        f->Cmd_Imprimir_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
        // The page shows the stored name, not the text typed on screen.
        EXPECT_TRUE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("DECLARADO SRL")));

        // Deleted by another program as the certificate reads it: named gone,
        // no certificate of emptied boxes.
        f->Contribuyente0->setText(QStringLiteral("CAMBIADO EN PANTALLA"));
        guion.Olvidar();
        {
            // This time the row is deleted from outside at the same read step, so it is gone
            // rather than locked.
            OtroProgramaEntre borra(d.Manejador(), base->Archivo(), OtroProgramaEntre::Paso::Lectura,
                                    QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_Imp_Retenido"),
                                    QStringLiteral("DELETE FROM Form_AgentRetencion"));
            f->Cmd_Imprimir_Click();
            ASSERT_TRUE(borra.Hecho()) << borra.Error().toStdString();
        }
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El registro ya no existe: otro programa lo borró...")});
        EXPECT_EQ(f->VSPrinter1()->PageCount(), 1); // the earlier certificate's page, no new one
        EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("CAMBIADO EN PANTALLA"));
    }
}

// With the CMD agent number cleared, "Nuevo" reports the missing number and closes the window as
// rejected.
TEST_F(Registro, WithoutAnAgentNumberNewClosesTheWindow)
{
    base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgenteRetencion = Null"), QStringLiteral("OK"));
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    // Something is typed first, so "Nuevo" has content to act on before it fails.
    f->Contribuyente0->setText(QStringLiteral("ALGO"));
    f->Cmd_Alta_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList(QStringLiteral("Error al buscar el Número de Agente de Retención...")));
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(f->result(), QDialog::Rejected);
}

// Each case sets base and rate, recomputes, and checks how all three boxes are formatted
// afterwards. For example, 2345,67 × 2,5 / 100 = 58,64175, shown as 58,64. An empty base counts as
// 0,00, and -200 × 2 / 100 gives -4,00.
TEST_F(Registro, TheAmountIsComputedFromTheTypedValues)
{
    auto f = Abrir();
    struct Caso {
        QString base, alicuota, b, a, importe;
    };
    const Caso casos[] = {
        {QStringLiteral("2345,67"), QStringLiteral("2,5"), QStringLiteral("2.345,67"), QStringLiteral("2,5000"),
         QStringLiteral("58,64")},
        {QStringLiteral("1000"), QStringLiteral("3"), QStringLiteral("1.000,00"), QStringLiteral("3,0000"),
         QStringLiteral("30,00")},
        {QStringLiteral("100"), QStringLiteral("1,5"), QStringLiteral("100,00"), QStringLiteral("1,5000"),
         QStringLiteral("1,50")},
        {QString(), QStringLiteral("2"), QStringLiteral("0,00"), QStringLiteral("2,0000"), QStringLiteral("0,00")},
        {QStringLiteral("-200"), QStringLiteral("2"), QStringLiteral("-200,00"), QStringLiteral("2,0000"),
         QStringLiteral("-4,00")},
        {QStringLiteral("10,5"), QStringLiteral("1"), QStringLiteral("10,50"), QStringLiteral("1,0000"),
         QStringLiteral("0,11")}, // 0,105 half away from zero
    };
    for (const Caso& c : casos) {
        f->Numero(100)->setText(c.base);
        f->Numero(101)->setText(c.alicuota);
        f->Calc_ImpRetenido();
        EXPECT_EQ(f->Numero(100)->text(), c.b);
        EXPECT_EQ(f->Numero(101)->text(), c.a);
        EXPECT_EQ(f->Numero(102)->text(), c.importe);
    }
    // After the table runs, the last base is a positive 10,50, and the amount box text is black.
    EXPECT_EQ(f->Numero(102)->palette().color(QPalette::Text), QColor(0, 0, 0));
    // A negative base turns the base box's text red as soon as it is set.
    f->Numero(100)->setText(QStringLiteral("-5"));
    EXPECT_EQ(f->Numero(100)->palette().color(QPalette::Text), QColor(255, 0, 0));
}

// CUIT and gross-income checks run when the control is left. The agent's own CUIT is refused as
// self-withholding. A bad CUIT is told and left as typed, and a good one passes.
TEST_F(Registro, TheAgentsOwnCuitIsRefused)
{
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    // The CUIT box must have focus, because `ValidarControlActual` checks the control that
    // currently holds it.
    Enfocar(f->CUIT0);
    EXPECT_EQ(f->CUIT0->Mask(), QStringLiteral("##-########/#"));
    // "30-12345678/1" is the agent's CUIT as loaded at opening, which is what makes this a
    // self-withholding.
    f->CUIT0->SetText(QStringLiteral("30-12345678/1"));
    EXPECT_FALSE(f->ValidarControlActual());
    EXPECT_EQ(guion.Mensajes(), QStringList(QStringLiteral("No se puede realizar una autoretención...")));
    // A wrong check digit is told too, and kept as typed for one digit to be mended.
    f->CUIT0->SetText(QStringLiteral("20-11111111/3"));
    EXPECT_FALSE(f->ValidarControlActual());
    EXPECT_EQ(guion.Ultima().texto,
              QStringLiteral("El N° de CUIT ingresado no es válido...\r\nVerifique los dígitos ingresados."));
    EXPECT_EQ(f->CUIT0->Text(), QStringLiteral("20-11111111/3"));
    f->CUIT0->SetText(QStringLiteral("20-11111111/2"));
    EXPECT_TRUE(f->ValidarControlActual());
    Enfocar(f->IngBrut0);
    f->IngBrut0->SetText(QStringLiteral("901-111111/08"));
    EXPECT_FALSE(f->ValidarControlActual());
    EXPECT_EQ(guion.Ultima().texto,
              QStringLiteral("El N° de Ingresos Brutos ingresado no es válido...\r\nVerifique "
                             "los dígitos ingresados."));
    EXPECT_EQ(f->IngBrut0->Text(), QStringLiteral("901-111111/08"));
    // This value is refused as well and raises another box. That brings the total to four:
    // self-withholding, bad CUIT, and two gross-income refusals.
    f->IngBrut0->SetText(QStringLiteral("901-111111/09"));
    EXPECT_FALSE(f->ValidarControlActual());
    EXPECT_EQ(guion.Mensajes().size(), 4);
}

// Leaving a CUIT already stored for this agent fills a new row's counterparty from the latest row
// with that CUIT. Row-specific boxes such as date, base and place of issue are cleared.
TEST_F(Registro, AKnownCuitFillsTheCounterpartyOfANewRow)
{
    Retencion r;
    r.nombre = QStringLiteral("VIEJO NOMBRE");
    NuevaRetencion(base->Datos(), agente.cp01, r);
    r.nombre = QStringLiteral("ULTIMO NOMBRE");
    // Only the second row carries the gross-income number and street. Filling from it proves the
    // latest row is the one used.
    r.ingBrutos = QStringLiteral("904-246810/07");
    r.calle = QStringLiteral("MITRE");
    NuevaRetencion(base->Datos(), agente.cp01, r);
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    // A date and a base are typed first, so the fill can be seen to clear them.
    f->Fecha(0)->setText(QStringLiteral("01/01/2005"));
    f->Numero(100)->setText(QStringLiteral("5"));
    Enfocar(f->CUIT0);
    f->CUIT0->SetText(QStringLiteral("20-11111111/2"));
    Enfocar(f->Text1(10));
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("ULTIMO NOMBRE"));
    EXPECT_EQ(f->Text1(10)->text(), QStringLiteral("MITRE"));
    EXPECT_EQ(f->IngBrut0->Text(), QStringLiteral("904-246810/07"));
    EXPECT_TRUE(f->Fecha(0)->text().isEmpty());
    EXPECT_TRUE(f->Numero(100)->text().isEmpty());
    EXPECT_TRUE(f->Text1(13)->text().isEmpty());
    // A gross-income number already there: nothing is filled.
    f->Contribuyente0->setText(QStringLiteral("A MANO"));
    Enfocar(f->CUIT0);
    Enfocar(f->Text1(10));
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("A MANO"));
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

// A withholding date in a month where this agent already has payments raises a warning naming how
// many. The singular and plural texts differ. A month whose only payment is a "Percepción" does
// not warn.
TEST_F(Registro, ADateInAPaidMonthWarns)
{
    // June holds three payments, so its warning uses the plural with the count 3.
    for (int i = 0; i < 3; ++i) NuevoPago(base->Datos(), agente.cp01, QDate(2004, 6, 1));
    NuevoPago(base->Datos(), agente.cp01, QDate(2004, 7, 1));
    NuevoPago(base->Datos(), agente.cp01, QDate(2004, 8, 1), QStringLiteral("Percepción"));
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    struct Caso {
        QString fecha, aviso;
    };
    const Caso casos[] = {
        {QStringLiteral("15/06/2004"),
         QStringLiteral("Ud. ya tiene presentado 3 pagos de éste período. Ud. tiene que "
                        "incluir ésta retención en el próximo págo.")},
        {QStringLiteral("31/07/2004"),
         QStringLiteral("Ud. ya tiene presentado 1 pago de éste período. Ud. tiene que "
                        "incluir ésta retención en el próximo pago.")},
        {QStringLiteral("15/08/2004"), QString()},
    };
    // The warning fires when focus leaves the date box, which is why each case moves to
    // `Numero(100)`.
    for (const Caso& c : casos) {
        guion.Olvidar();
        Enfocar(f->Fecha(0));
        f->Fecha(0)->setText(c.fecha);
        Enfocar(f->Numero(100));
        EXPECT_EQ(guion.Mensajes().join(QString()), c.aviso) << c.fecha.toStdString();
        // The date is kept after the warning, not cleared.
        EXPECT_EQ(f->Fecha(0)->text(), c.fecha);
    }
}

// Entering the place of issue while it is empty copies `Text1(3)` into it. Entering the date of
// issue fills some date. The number in `Entero(101)` loses the spaces around its dash when left,
// but keeps its inner space.
TEST_F(Registro, PlaceAndDateOfIssueHaveDefaults)
{
    auto f = Abrir(QString(), true);
    f->Text1(3)->setText(QStringLiteral("CAPITAL"));
    Enfocar(f->Text1(13));
    EXPECT_EQ(f->Text1(13)->text(), QStringLiteral("CAPITAL"));
    Enfocar(f->Fecha(1));
    EXPECT_FALSE(f->Fecha(1)->text().isEmpty());
    f->Entero(101)->setText(QStringLiteral("42  - 33 4"));
    Enfocar(f->Entero(101));
    Enfocar(f->Entero(100));
    EXPECT_EQ(f->Entero(101)->text(), QStringLiteral("42-33 4"));
}

// A "name@CUIT@gross income" answer from the picker fills the counterparty from the latest stored
// row with that name, here the February one with street "NUEVA". The date and the key are left
// empty, so the row stays new.
TEST_F(Registro, ThePickersAnswerFillsTheCounterparty)
{
    Retencion r;
    r.nombre = QStringLiteral("PEREZ JUAN");
    r.fecha = QDate(2004, 1, 1);
    r.calle = QStringLiteral("VIEJA");
    NuevaRetencion(base->Datos(), agente.cp01, r);
    r.fecha = QDate(2004, 2, 1);
    r.calle = QStringLiteral("NUEVA");
    NuevaRetencion(base->Datos(), agente.cp01, r);
    auto f = Abrir();
    f->Fecha(0)->setText(QStringLiteral("01/01/2005"));
    f->LlenarDesdeTerna(QStringLiteral("PEREZ JUAN@20-11111111/2@902-222222/07"));
    EXPECT_EQ(f->Text1(10)->text(), QStringLiteral("NUEVA"));
    EXPECT_TRUE(f->Fecha(0)->text().isEmpty());
    EXPECT_TRUE(f->AgRet_ID->text().isEmpty());
}

} // namespace

namespace {
// "Buscar" opens the search window as a modal. A hook activates it, checks that its grid lists the
// single stored row, and picks it, which fills the counterparty. "Importar" first shows a backup
// reminder and then a file dialog, which is cancelled.
TEST_F(Registro, BuscarBaseAndImportOpenTheirWindows)
{
    Retencion r;
    r.nombre = QStringLiteral("ALVAREZ ANA");
    r.calle = QStringLiteral("MITRE");
    NuevaRetencion(base->Datos(), agente.cp01, r);
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    bool elegido = false;
    // The hook runs when the named modal opens. `Command2_Click` returns the chosen row to this
    // window.
    AlAbrirseModal(QStringLiteral("Frm_AgenBuscar"), [&](QWidget* w) {
        auto* b = static_cast<Frm_AgenBuscar*>(w);
        b->Form_Activate();
        elegido = b->TDBGrid1->model()->rowCount() == 1;
        b->Command2_Click();
    });
    f->Command1_Click();
    EXPECT_TRUE(elegido);
    EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("ALVAREZ ANA"));
    EXPECT_EQ(f->Text1(10)->text(), QStringLiteral("MITRE"));

    guion.Olvidar();
    guion.Archivo(QString()); // the import window's file dialog: cancelled, the window closes
    f->Cmd_Importar_Click();
    // Two boxes in order: index 0 is the backup reminder, index 1 is the file dialog.
    ASSERT_EQ(guion.Preguntas().size(), 2u);
    EXPECT_EQ(guion.Preguntas()[1].tipo, QStringLiteral("AbrirArchivo"));
    EXPECT_EQ(guion.Preguntas()[1].titulo, QStringLiteral("Agentes de Retención [Importar datos]"));
    EXPECT_EQ(guion.Preguntas()[1].contextoAyuda, 1160);
    ASSERT_FALSE(guion.Preguntas().empty());
    EXPECT_TRUE(guion.Preguntas()[0].texto.startsWith(
        QStringLiteral("No olvide de hacer la copia de seguridad del archivo \"Ruduvuz.MDB\" antes")));
    EXPECT_EQ(guion.Preguntas()[0].estilo, Dlg::vbInformation);
}

// A picture of the window for a person to look at (ORMELA_CAPTURAS names the folder).
TEST_F(Registro, Captura)
{
    // Skipped unless the variable names a folder for the picture.
    if (qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS")) GTEST_SKIP();
    NuevaRetencion(base->Datos(), agente.cp01);
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    f->Cmb_Buscar_Click();
    // A negative base is typed so that the picture shows the red text.
    f->Numero(100)->setText(QStringLiteral("-2345,67"));
    QApplication::processEvents();
    f->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/registro.png");
}
} // namespace

namespace {
// Into a box by Tab from the one before it, keys typed, out by Tab.
void TabYTeclear(QWidget* anterior, QLineEdit* caja, const QString& texto)
{
    // Focus goes to the previous box first, so the Tab lands on `caja` through the normal tab
    // order and its focus-in handler runs.
    anterior->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    QTest::keyClick(anterior, Qt::Key_Tab);
    QApplication::processEvents();
    // If the tab order does not lead to `caja`, the helper stops here and types nothing.
    ASSERT_EQ(QApplication::focusWidget(), caja);
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Tab);
    QApplication::processEvents();
}
} // namespace

// "Fecha Emisión": today is proposed in an empty box; a date typed there stays,
// and so does one typed before the box was entered.
TEST_F(Registro, ATypedDateOfIssueIsKept)
{
    Entorno::FijarHoy(QDate(2004, 6, 20));
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    TabYTeclear(f->Text1(13), f->Fecha(1), QStringLiteral("11/06/2004"));
    EXPECT_EQ(f->Fecha(1)->text(), QStringLiteral("11/06/2004"));
    f->Fecha(1)->clear();
    // Digits typed without separators come out as "12/06/2004".
    TabYTeclear(f->Text1(13), f->Fecha(1), QStringLiteral("12062004"));
    EXPECT_EQ(f->Fecha(1)->text(), QStringLiteral("12/06/2004"));
    // Entered with a click, the cursor where the click put it: the same.
    f->Fecha(1)->clear();
    QTest::mouseClick(f->Fecha(1), Qt::LeftButton);
    QApplication::processEvents();
    // A click into the empty box proposes today, and the following keys replace that proposal
    // instead of being added to it.
    ASSERT_EQ(f->Fecha(1)->text(), QStringLiteral("20/06/2004"));
    QTest::keyClicks(f->Fecha(1), QStringLiteral("13/06/2004"));
    EXPECT_EQ(f->Fecha(1)->text(), QStringLiteral("13/06/2004"));
    QTest::keyClick(f->Fecha(1), Qt::Key_Tab);
    QApplication::processEvents();
    // The tab order runs from the date of issue to "Guardar".
    EXPECT_EQ(QApplication::focusWidget(), f->Cmd_Guardar);
    // Left untouched, the proposal stays.
    f->Fecha(1)->clear();
    // Tabbing through without typing leaves the proposed date in place.
    TabYTeclear(f->Text1(13), f->Fecha(1), QString());
    EXPECT_EQ(f->Fecha(1)->text(), QStringLiteral("20/06/2004"));
    Entorno::FijarHoy(QDate());
}

// "Guardar" clicked from the date of issue, its press and release handled
// before anything else runs (a busy program hands them over together): the
// save puts the focus on "Nuevo", and the leave's move to "Guardar" does not
// take it back afterwards; both orders end the same.
TEST_F(Registro, ASaveClickedFromTheDateOfIssueEndsOnNew)
{
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    Llenar(*f);
    Enfocar(f->Fecha(1));
    ASSERT_EQ(QApplication::focusWidget(), f->Fecha(1));
    // `mouseClick` sends press and release together while the date box still has focus: the first
    // of the two orders named above.
    QTest::mouseClick(f->Cmd_Guardar, Qt::LeftButton);
    QApplication::processEvents();
    // The key proves that the save ran. The recorded messages are printed if it did not.
    ASSERT_FALSE(f->AgRet_ID->text().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(QApplication::focusWidget(), f->Cmd_Alta);
    // Slowly: the leave's move first, then the click.
    Enfocar(f->Fecha(1));
    // The second order: the press and its events are handled before the release.
    QTest::mousePress(f->Cmd_Guardar, Qt::LeftButton);
    QApplication::processEvents();
    QTest::mouseRelease(f->Cmd_Guardar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), f->Cmd_Alta);
    // No box appears in either order, so the second save, an update of the same row, went through
    // silently.
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
}

// A declared row found and printed again: the certificate shows what was
// stored, with no refusal on the way; a late-taken row the same.
TEST_F(Registro, ADeclaredCertificateIsReprintedWithoutAnError)
{
    Retencion r;
    r.nombre = QStringLiteral("DECLARADO SRL");
    const qlonglong fila = NuevaRetencion(base->Datos(), agente.cp01, r);
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_FechaDDJJ = ? WHERE AgRet_ID = ?"),
                           QStringLiteral("OK"), {QDate(2004, 7, 14), fila});
    Dlg::Guion guion;
    auto f = Abrir(QString(), true);
    // Two rounds on one row: first marked by filing date, then by late period only. Each time the
    // row is found with Enter, changed on screen and printed.
    for (const char* marca : {"AgRet_FechaDDJJ", "AgRet_Periodo_DDJJOutDate"}) {
        // Before the second round, the date mark is swapped for a period mark, so only the
        // late-period rule applies.
        if (QLatin1String(marca) == QLatin1String("AgRet_Periodo_DDJJOutDate"))
            base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_FechaDDJJ = NULL, "
                                                  "AgRet_Periodo_DDJJOutDate = '08/2004'"),
                                   QStringLiteral("OK"));
        // Clearing the box makes the typed "decl" the whole search text.
        f->Cbox_Buscar->clear();
        Enfocar(f->Cbox_Buscar);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("decl"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_EQ(f->AgRet_ID->text(), QString::number(fila));
        f->Contribuyente0->setText(QStringLiteral("CAMBIADO EN PANTALLA"));
        guion.Olvidar();
        guion.Impresora([](QPrinter&) { return true; });
        QTest::mouseClick(f->Cmd_Imprimir, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << marca << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(f->VSPrinter1()->PageCount(), 1) << marca;
        EXPECT_TRUE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("DECLARADO SRL"))) << marca;
        // Printing a declared row puts its stored name back on screen in place of the typed
        // change.
        EXPECT_EQ(f->Contribuyente0->text(), QStringLiteral("DECLARADO SRL"));
        // The preview is hidden before the next round prints again.
        f->Vista->hide();
    }
}
