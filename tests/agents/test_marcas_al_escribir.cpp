// Every write of the agents' windows that relies on a state read before it
// (a declaration's marks, a credited row still declared, an agent's own
// identity row, a declaration number still free or still held), with that
// state changed by another program between the check and the write: while
// the delete's question is shown, or just as the write begins its
// transaction (where a save that waited for the file the other program held
// goes on). Nothing is deleted or changed that the check would refuse, the
// window says why in its own words, and it shows the row as stored.
#include "agents/Control_ARPDatos.h"
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/Frm_Claves.h"
#include "agents/Frm_ClavesReglas.h"
#include "AgenteEnEnero.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "helper_percepcion.h"
#include "helper_semilla_declaracion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "support/OtroProgramaEntre.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace S = SemillaDeclaracion;

// The declaration another program files holding the row of `tabla` whose
// {prefijo}_ID is `clave`: number 7654321, presented on 3 January 2005 (day 38355).
QString Declara(const char* tabla, const char* prefijo, qlonglong clave)
{
    // Fills the statement in two steps: the first arg puts the table in %1 and the prefix in every
    // %2, and the second arg puts the key in the %3 left over. For example, Declara("Form_ARP",
    // "Arp", 5) gives "UPDATE Form_ARP SET Arp_FechaDDJJ = 38355, Arp_DDJJNumForm = '7654321',
    // Arp_DDJJFechaPres = 38355 WHERE Arp_ID = 5".
    return QStringLiteral("UPDATE %1 SET %2_FechaDDJJ = 38355, %2_DDJJNumForm = '7654321', %2_DDJJFechaPres = 38355 "
                          "WHERE %2_ID = %3")
        .arg(QLatin1String(tabla), QLatin1String(prefijo))
        .arg(clave);
}

// Adds one thing to the January agent fixture: a text dump of whole tables, so the state the other
// program left can be compared with the state after the refused write.
class MarcasAlEscribir : public AgenteEnEnero {
protected:
    // Every row of the tables, as the other program reads them.
    QStringList Volcado(const QStringList& tablas)
    {
        // Each row becomes "table:field|field|…", in the order the raw connection returns the
        // rows. A list comparison of two dumps therefore shows a changed field, an added row or a
        // missing row.
        QStringList r;
        for (const QString& tabla : tablas)
            for (const QVariantList& fila : base->Crudo().Filas(QStringLiteral("SELECT * FROM %1").arg(tabla))) {
                QStringList campos;
                for (const QVariant& v : fila) campos << v.toString();
                r << tabla + QLatin1Char(':') + campos.join(QLatin1Char('|'));
            }
        return r;
    }
};

// When the other program writes.
enum class Cuando { AlPreguntar, AlComenzar };

// One race to stage. The loop first calls otro to make the rows and get the statement. It then
// calls escribir while that statement is run at the moment given by cuando. Afterwards it compares
// the tables, checks the message dicho, and calls despues.
struct Caso {
    const char* nombre;
    QStringList tablas; // what the refused write must leave as the other program left it
    Cuando cuando;
    std::function<QString()> otro; // the other program's statement (the rows are made here)
    std::function<void(Dlg::Guion&)> escribir; // opens the window and starts the write
    QString dicho; // what the window says, whole
    std::function<void()> despues; // what the window shows afterwards
};

// All cases run in one test and share the window pointers and clave below. Each lambda captures
// these by reference, so despues reads the window and key that its own case's escribir and otro
// set.
TEST_F(MarcasAlEscribir, AStateChangedBetweenTheCheckAndTheWriteRefusesItWithTheCause)
{
    AccesoDatos& d = base->Datos();
    // Gives the agent the collection number "5678/9", the number the collections register is
    // opened with in the two collection cases.
    base->Datos().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_NumAgentePercepcion = '5678/9'"), QStringLiteral("OK"));
    // The windows live outside the cases so each despues can still read the window its escribir
    // opened. Assigning a new window for a later case destroys the earlier one.
    std::unique_ptr<Frm_ARP> pagos;
    std::unique_ptr<Frm_AgenRet> ret;
    std::unique_ptr<Frm_AgenPer> per;
    std::unique_ptr<Frm_AgenCred> cred;
    std::unique_ptr<Frm_Claves> claves;
    // Key of the row the current case's otro made; escribir and despues read it after otro has
    // returned.
    qlonglong clave = 0;
    // Filled by ControlARP::BorrarDDJJ with the reason it gives when it does not withdraw the
    // declaration; only the last case uses it.
    QString motivo;
    // The credit-note window with a pending note of 10 on each of these rows of the collections list.
    auto notas = [&](std::initializer_list<int> filas) {
        cred = std::make_unique<Frm_AgenCred>(EntradaCreditos(agente));
        cred->Form_Activate();
        for (const int fila : filas) {
            cred->TDB_Per->SetBookmark(fila);
            AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
                auto* dlg = static_cast<Frm_AgenCredAdd*>(w);
                dlg->Numero(0)->setText(QStringLiteral("10"));
                dlg->Command2_Click();
            });
            cred->Elegir(true);
        }
    };
    // Opens the payments window, lists with Buscar and picks the entry whose data is clave. If
    // clave were not listed, findData would give -1, nothing would be chosen, and the ASSERT on
    // ARP_ID would fail.
    auto pagoElegido = [&] {
        pagos = Pagos();
        pagos->Option3d1[1]->click();
        pagos->Cmb_Buscar_Click();
        pagos->Cbox_Buscar->setCurrentIndex(pagos->Cbox_Buscar->findData(clave));
        pagos->Cbox_Buscar_Click();
        ASSERT_EQ(pagos->ARP_ID->text(), QString::number(clave));
    };
    // Cases run in this order and share the database, so some otro lambdas first delete the rows
    // an earlier case left.
    const Caso casos[] = {
        {"borrar un pago",
         {QStringLiteral("Form_ARP")},
         Cuando::AlPreguntar,
         [&] {
             // A December payment of 10 declared as 7654321; that is why the refusal names period
             // 12/2004 and 03/01/2005.
             clave = Pago(d, agente.cp01, QDate(2004, 12, 1), 10);
             return Declara("Form_ARP", "Arp", clave);
         },
         [&](Dlg::Guion&) {
             pagoElegido();
             // The other program's write happens while this delete's question is shown, after the
             // window's own check.
             pagos->Cmd_Borrar_Click();
         },
         QStringLiteral("El pago que desea borrar está incorporado en la DDJJ mensual del período 12/2004 presentada "
                        "el 03/01/2005\r\nPor tal motivo no puede borrarlo..."),
         [&] {
             EXPECT_EQ(pagos->ARP_ID->text(), QString::number(clave));
             EXPECT_EQ(pagos->MaskDesde->Text(), QStringLiteral("12/2004"));
             EXPECT_EQ(pagos->Numero(2)->text(), QStringLiteral("10,00"));
         }},
        {"guardar un pago (el número de su boleta)",
         {QStringLiteral("Form_ARP")},
         Cuando::AlComenzar,
         [&] {
             // A November payment, so the refusal names period 11/2004.
             clave = Pago(d, agente.cp01, QDate(2004, 11, 1), 20);
             return Declara("Form_ARP", "Arp", clave);
         },
         [&](Dlg::Guion&) {
             pagoElegido();
             // A new slip number typed, so there is a change to store. despues expects "0000001"
             // again, so the typed number must not reach the window's stored view.
             pagos->Lab_NumFormulario->setText(QStringLiteral("0000999"));
             EXPECT_EQ(pagos->Cmd_Guardar_Click(), Frm_ARP::Guardado::Declarado);
         },
         QStringLiteral("El pago que desea guardar ya está incorporado en la DDJJ mensual del período 11/2004 "
                        "presentada el 03/01/2005\r\nPor tal motivo no puede almacenar las modificaciones..."),
         [&] {
             EXPECT_EQ(pagos->ARP_ID->text(), QString::number(clave));
             EXPECT_EQ(pagos->Lab_NumFormulario->text(), QStringLiteral("0000001")); // as stored
         }},
        {"borrar una retención",
         {QStringLiteral("Form_AgentRetencion")},
         Cuando::AlPreguntar,
         [&] {
             // despues expects "PEREZ JUAN", so that is the name the stored row shows.
             clave = NuevaRetencion(d, agente.cp01);
             return Declara("Form_AgentRetencion", "AgRet", clave);
         },
         [&](Dlg::Guion&) {
             ret = Registro<Frm_AgenRet, EntradaAgenRet>(QStringLiteral("1234/5"));
             ret->Cmd_Borrar_Click();
         },
         QStringLiteral("El pago que desea borrar está incorporado en la DDJJ mensual presentada el 03/01/2005\r\n"
                        "Por tal motivo no puede borrarlo..."),
         [&] {
             EXPECT_EQ(ret->AgRet_ID->text(), QString::number(clave));
             EXPECT_EQ(ret->Contribuyente0->text(), QStringLiteral("PEREZ JUAN"));
         }},
        // The case: the base typed over is not stored into a row declared meanwhile (IB16 7654321).
        {"guardar una retención",
         {QStringLiteral("Form_AgentRetencion")},
         Cuando::AlComenzar,
         [&] {
             // Removes the previous case's withholding, leaving clave as the table's only row, the
             // one the register opens on.
             d.Ejecutar(QStringLiteral("DELETE FROM Form_AgentRetencion"), QStringLiteral("OK"));
             clave = NuevaRetencion(d, agente.cp01);
             return Declara("Form_AgentRetencion", "AgRet", clave);
         },
         [&](Dlg::Guion&) {
             ret = Registro<Frm_AgenRet, EntradaAgenRet>(QStringLiteral("1234/5"));
             // The base is typed as 2000 and the withheld amount recomputed from it. despues
             // expects 1.000,00 and 30,00 again, the stored values, so the window reloads the row
             // rather than keeping what was typed.
             ret->Numero(100)->setText(QStringLiteral("2000"));
             ret->Calc_ImpRetenido();
             EXPECT_EQ(ret->Cmd_Guardar_Click(), Frm_AgenRet::Guardado::Declarado);
         },
         QStringLiteral("El pago que desea almacenar ya está incorporado en la DDJJ mensual presentada el 03/01/2005"
                        "\r\nPor tal motivo no puede almacenar las modificaciones..."),
         [&] {
             EXPECT_EQ(ret->AgRet_ID->text(), QString::number(clave));
             EXPECT_EQ(ret->Numero(100)->text(), QStringLiteral("1.000,00"));
             EXPECT_EQ(ret->Numero(102)->text(), QStringLiteral("30,00"));
         }},
        {"borrar una percepción tomada por una DDJJ posterior",
         {QStringLiteral("Form_AgentPercepcion")},
         Cuando::AlPreguntar,
         [&] {
             clave = NuevaPercepcion(d, agente.cp01);
             // Only the later period and number are set, with no presentation date. That is why
             // this message names period 12/2004 and no "presentada el" date.
             return QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_Periodo_DDJJOutDate = '12/2004', "
                                   "AgPer_DDJJNumForm = '7654321' WHERE AgPer_ID = %1")
                 .arg(clave);
         },
         [&](Dlg::Guion&) {
             per = Registro<Frm_AgenPer, EntradaAgenPer>(QStringLiteral("5678/9"));
             per->Cmd_Borrar_Click();
         },
         QStringLiteral("El pago que desea borrar está incorporado en la DDJJ mensual del período 12/2004\r\n"
                        "Por tal motivo no puede borrarlo..."),
         [&] { EXPECT_EQ(per->AgPer_ID->text(), QString::number(clave)); }},
        {"guardar una percepción",
         {QStringLiteral("Form_AgentPercepcion")},
         Cuando::AlComenzar,
         [&] {
             // Same reset as for withholdings: clave becomes the only collection row.
             d.Ejecutar(QStringLiteral("DELETE FROM Form_AgentPercepcion"), QStringLiteral("OK"));
             clave = NuevaPercepcion(d, agente.cp01);
             return Declara("Form_AgentPercepcion", "AgPer", clave);
         },
         [&](Dlg::Guion&) {
             per = Registro<Frm_AgenPer, EntradaAgenPer>(QStringLiteral("5678/9"));
             per->Contribuyente0->setText(QStringLiteral("OTRO NOMBRE"));
             EXPECT_EQ(per->Cmd_Guardar_Click(), Frm_AgenPer::Guardado::Declarado);
         },
         QStringLiteral("El pago que desea almacenar ya está incorporado en la DDJJ mensual presentada el 03/01/2005"
                        "\r\nPor tal motivo no puede almacenar las modificaciones..."),
         [&] { EXPECT_EQ(per->Contribuyente0->text(), QStringLiteral("PEREZ JUAN")); }},
        // A credit note is made for a declared row only: its return withdrawn meanwhile.
        {"guardar una nota de crédito",
         {QStringLiteral("Form_AgentCredito")},
         Cuando::AlComenzar,
         [&] {
             // The row is declared before the window opens, so the credit window lists it as
             // creditable. otro then withdraws that declaration just as the save begins.
             d.Ejecutar(QStringLiteral("DELETE FROM Form_AgentPercepcion"), QStringLiteral("OK"));
             clave = NuevaPercepcion(d, agente.cp01);
             d.Ejecutar(Declara("Form_AgentPercepcion", "AgPer", clave), QStringLiteral("OK"));
             return QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = NULL, AgPer_DDJJNumForm = NULL, "
                                   "AgPer_DDJJFechaPres = NULL WHERE AgPer_ID = %1")
                 .arg(clave);
         },
         [&](Dlg::Guion&) {
             // One pending note of 10 on the first listed row, which is the only one here.
             notas({0});
             EXPECT_EQ(cred->Cmd_Guardar_Click().estado, Credito::Guardado::SinDeclarar);
         },
         QStringLiteral("No se pudieron almacenar los datos...\r\nError al ingresar la fila 0\r\nLa percepción que "
                        "acredita ya no está incorporada en una DDJJ: otro programa quitó su declaración"),
         [&] {
             // The pending credit stays, to be dropped or stored once the row is declared again.
             EXPECT_EQ(cred->Pendientes().Value(0, Credito::Modo).toString(), QStringLiteral("Per"));
             // The pending amount is still shown as 10,00, ready to be stored again.
             EXPECT_EQ(cred->Pendientes().Value(0, Credito::Importe).toString(), QStringLiteral("10,00"));
         }},
        // Two notes, the second for a row whose return another program withdrew: every note is checked before
        // the first is written, so neither is.
        {"guardar dos notas de crédito",
         {QStringLiteral("Form_AgentCredito")},
         Cuando::AlComenzar,
         [&] {
             // The June row is declared and stays declared. The later row (clave) is declared and
             // then withdrawn by otro, so only the note listed second is refused, and the message
             // names fila 1.
             d.Ejecutar(QStringLiteral("DELETE FROM Form_AgentPercepcion"), QStringLiteral("OK"));
             Percepcion primera;
             primera.fecha = QDate(2004, 6, 1);
             d.Ejecutar(Declara("Form_AgentPercepcion", "AgPer", NuevaPercepcion(d, agente.cp01, primera)),
                        QStringLiteral("OK"));
             clave = NuevaPercepcion(d, agente.cp01);
             d.Ejecutar(Declara("Form_AgentPercepcion", "AgPer", clave), QStringLiteral("OK"));
             return QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = NULL, AgPer_DDJJNumForm = NULL, "
                                   "AgPer_DDJJFechaPres = NULL WHERE AgPer_ID = %1")
                 .arg(clave);
         },
         [&](Dlg::Guion&) {
             notas({0, 1});
             EXPECT_EQ(cred->Cmd_Guardar_Click().estado, Credito::Guardado::SinDeclarar);
         },
         QStringLiteral("No se pudieron almacenar los datos...\r\nError al ingresar la fila 1\r\nLa percepción que "
                        "acredita ya no está incorporada en una DDJJ: otro programa quitó su declaración"),
         [&] {
             // Both notes stay pending: the refusal of the second kept the first from being
             // written as well.
             for (const int fila : {0, 1})
                 EXPECT_EQ(cred->Pendientes().Value(fila, Credito::Modo).toString(), QStringLiteral("Per"));
         }},
        // The agent's own identity row became a registration filing: neither the identity nor the numbers are written.
        {"guardar los números de agente",
         {QStringLiteral("Form_Cp01"), QStringLiteral("CMD")},
         Cuando::AlComenzar,
         [&] {
             // The key is that of an identity row made for the agent. otro turns it into a
             // registration filing (CP01_FormCP01 = 1) under another name while the save starts.
             clave = S::Inscripcion(d, agente.cmd, QDate(2004, 3, 1), 0);
             return QStringLiteral("UPDATE Form_Cp01 SET CP01_FormCP01 = 1, CP01_Contribuyente = 'INSCRIPTO SA' "
                                   "WHERE CP01_ID = %1")
                 .arg(clave);
         },
         [&](Dlg::Guion&) {
             EntradaClaves e;
             e.cmdId = agente.cmd;
             e.contribuyente = QStringLiteral("  AGENTE DE PRUEBA SA");
             e.cp01Id = QString::number(clave);
             claves = std::make_unique<Frm_Claves>(e);
             claves->Form_Activate();
             // The identity must be open before its fields are typed into. despues then checks
             // that the refusal closed it again.
             ASSERT_TRUE(claves->IdentidadAbierta());
             claves->Text1(2)->setText(QStringLiteral("PEREZ JUAN"));
             claves->CUIT0->SetText(QStringLiteral("20-12345678/6"));
             claves->Text1(35)->setText(QStringLiteral("SAN MARTIN"));
             claves->Entero(4)->setText(QStringLiteral("125"));
             claves->Entero(3)->setText(QStringLiteral("5000"));
             claves->Text1(42)->setText(QStringLiteral("CAPITAL"));
             claves->Combo1_0->setCurrentIndex(0);
             claves->IngBrut[0]->SetText(QStringLiteral("4321/0"));
             // Starts the save of identity and numbers; the expected refusal text is
             // ClavesReglas::kYaInscripcion.
             claves->Command1_Click();
         },
         ClavesReglas::kYaInscripcion,
         [&] {
             // The filing shown as stored, its identity closed; the number typed stays to be saved again.
             EXPECT_TRUE(claves->Chk_Form_Cp01->isChecked());
             EXPECT_FALSE(claves->IdentidadAbierta());
             EXPECT_TRUE(claves->Text1(2)->isReadOnly());
             EXPECT_EQ(claves->Text1(2)->text(), QStringLiteral("INSCRIPTO SA"));
             EXPECT_EQ(claves->IngBrut[0]->Text(), QStringLiteral("4321/0"));
         }},
        // A new declaration number, free when it was drawn, taken by another declaration before the marking.
        {"declarar un período",
         {QStringLiteral("Form_ARP"), QStringLiteral("Form_AgentRetencion")},
         Cuando::AlComenzar,
         [&] {
             // One December payment and one withholding, both of 10, so the period has a
             // declaration to file. The fixed random value makes the drawn number 0123000. otro
             // gives a withholding of another agent that same number, which is therefore taken by
             // the time marking begins.
             d.Ejecutar(QStringLiteral("DELETE FROM Form_ARP"), QStringLiteral("OK"));
             d.Ejecutar(QStringLiteral("DELETE FROM Form_AgentRetencion"), QStringLiteral("OK"));
             clave = Pago(d, agente.cp01, QDate(2004, 12, 1), 10);
             Retener(d, agente.cp01, QDate(2004, 12, 10), 10);
             Entorno::FijarRnd([] { return 0.0123; }); // 0123000
             const Agente otro = NuevoAgente(d, QStringLiteral("OTRO AGENTE SA"), QStringLiteral("2301/9"));
             return QStringLiteral("INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_DDJJNumForm) VALUES (%1, "
                                   "'0123000')")
                 .arg(otro.cp01);
         },
         [&](Dlg::Guion& g) {
             pagos = Pagos();
             pagos->Option3d1[1]->click();
             // The printer dialog is answered A4 and yes, with no refresh; only the other
             // program's insert races the declaration.
             g.Impresora([](QPrinter& p) {
                 p.setPageSize(QPageSize(QPageSize::A4));
                 return true;
             });
             pagos->Cmd_PrintDDJJ_Click(1);
             // No page printed and no file under Archivos: the refusal comes before anything is
             // printed or filed.
             EXPECT_EQ(pagos->VSPrinter1()->PageCount(), 0);
             EXPECT_TRUE(QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files).isEmpty());
         },
         QStringLiteral("Declaración Jurada cancelada por sistema...\r\n\r\nSe detectaron errores en el acceso a "
                        "datos...\r\nEl número de declaración 0123000 ya lo tomó otra declaración..."),
         [] {}},
        // The declaration the viewer was to withdraw, withdrawn by another program after it was read.
        {"borrar una declaración",
         {QStringLiteral("Form_ARP"), QStringLiteral("Form_AgentRetencion")},
         Cuando::AlComenzar,
         [&] {
             // A payment stored as already declared under 7654321, presented on 3 January 2005.
             // otro clears that declaration, so when the withdrawal begins there is nothing left
             // to withdraw.
             d.Ejecutar(QStringLiteral("DELETE FROM Form_ARP"), QStringLiteral("OK"));
             clave = S::Pago(d, agente.cp01, QStringLiteral("Retención"), QDate(2004, 12, 1), QStringLiteral("7654321"),
                             QDate(2005, 1, 3));
             return QStringLiteral("UPDATE Form_ARP SET Arp_FechaDDJJ = NULL, Arp_DDJJNumForm = NULL, "
                                   "Arp_DDJJFechaPres = NULL WHERE ARP_ID = %1")
                 .arg(clave);
         },
         [&](Dlg::Guion&) {
             // Any result other than Hecho shows motivo in a message box, so the scripted dialogs
             // record it like the windows' own messages.
             if (ControlARP::BorrarDDJJ(ControlARP::Operacion::Retencion, QStringLiteral("Retención"),
                                        QStringLiteral("7654321"), agente.cmd, &motivo) != ControlARP::Retiro::Hecho)
                 Dlg::MsgBox(motivo);
         },
         QStringLiteral("La DDJJ N° 7654321 ya no está en la base de datos: otro programa la borró..."),
         [] {}},
    };
    // Each case runs under its own trace, so a failed expectation names the case it belongs to.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // otro runs before the window opens, so every check the window makes first reads the state
        // before the change.
        const QString otro = c.otro();
        QStringList esperado; // what the other program leaves
        bool escrito = false;
        // Runs the statement on the raw connection and dumps the tables at once. That dump is what
        // the refused write must leave unchanged.
        auto escribirOtro = [&] {
            escrito = base->Crudo().Ejecutar(otro);
            EXPECT_TRUE(escrito) << base->Crudo().Error().toStdString();
            esperado = Volcado(c.tablas);
        };
        // A fresh script per case, answering the first question Yes so a delete goes on past its
        // question.
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes);
        if (c.cuando == Cuando::AlPreguntar) {
            // Only the delete's own question sets off the other program; any other question passes
            // without a write.
            guion.alPreguntar = [&](const Dlg::Pregunta& p) {
                if (p.texto.startsWith(QStringLiteral("Está seguro que desea borrar"))) escribirOtro();
            };
            c.escribir(guion);
        } else {
            // Hooks the data handle at the start of the write's transaction and runs the other
            // program's statement there. The hook is scoped to this branch.
            OtroProgramaEntre al(base->Datos().Manejador(), OtroProgramaEntre::Paso::Inicio, escribirOtro);
            c.escribir(guion);
            // Refused before the write began, not undone after it.
            EXPECT_EQ(al.Escrituras(), QStringList());
        }
        // Without the other program's write the comparisons below would test nothing, so the case
        // stops here.
        ASSERT_TRUE(escrito);
        // The tables must equal the dump taken right after the other program wrote: the window
        // changed none of them.
        EXPECT_EQ(Volcado(c.tablas), esperado);
        // Exactly one message must contain the expected text, so the cause is shown once and not
        // repeated.
        const QStringList m = guion.Mensajes().filter(c.dicho);
        EXPECT_EQ(m.size(), 1) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        // No message may report success, even alongside the refusal.
        EXPECT_FALSE(
            guion.Mensajes().join(QString()).contains(QStringLiteral("satisfactoriamente"), Qt::CaseInsensitive));
        // Last, what the window shows after the refusal.
        c.despues();
    }
}

} // namespace
