// The payment plans window over a fresh database.
#include "helper_planes.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "plans/ModuloPlanes.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Regional.h"
#include "shell/AbrirModulos.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Three passes of the event loop let handlers queued by show, focus or resize run before a test
// checks anything.
void eventos()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Fixture with one taxpayer who has two registration rows a year apart, a second taxpayer, and the
// newer row handed to the module opener as the current registration.
class PlanesVentana : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        AccesoDatos& datos = base->Datos();
        cmd = Contribuyente(datos);
        viejo =
            Registro(datos, cmd, QDate(2003, 1, 10), QStringLiteral("27-30456789/4"), QStringLiteral("902-654321/05"));
        nuevo =
            Registro(datos, cmd, QDate(2004, 2, 10), QStringLiteral("27-30456789/4"), QStringLiteral("902-654321/05"));
        otro = Contribuyente(datos, QStringLiteral("OTRO"));
        principal = Principal(cmd);
        // The plans window takes its registration row from what is handed here, which is why saves
        // go under nuevo.
        AbrirModulos::EntregarCP01(QString::number(nuevo));
    }
    // Each test opens its own window after adding any plans it needs, so the window's first
    // activation lists them.
    std::unique_ptr<Frm_PFP> Abrir()
    {
        auto w = std::make_unique<Frm_PFP>(principal.get());
        w->show();
        eventos();
        return w;
    }
    Regional::Alcance perfil{Regional::Perfil{}};
    qlonglong cmd = 0, viejo = 0, nuevo = 0, otro = 0;
    std::unique_ptr<QWidget> principal;
};
} // namespace

TEST_F(PlanesVentana, WithoutPlansItOpensInEntryModeAtEveryActivation)
{
    Dlg::Guion guion;
    auto w = Abrir();
    // With no plan the window opens in entry mode, with Command2 and Command3 hidden.
    EXPECT_TRUE(w->EnIngreso());
    EXPECT_TRUE(w->Command2->isHidden());
    EXPECT_TRUE(w->Command3->isHidden());
    EXPECT_EQ(w->windowTitle(), "Plan Facilidades de Pago   GOMEZ ANA");
    EXPECT_EQ(w->Text1.at(4)->text(), "27-30456789/4");
    // Cancelling leaves entry mode, but the next activation finds no plan again and opens entry
    // once more.
    w->ComCancelar_Click();
    EXPECT_FALSE(w->EnIngreso());
    w->Form_Activate(); // back from another window: still no plan
    EXPECT_TRUE(w->EnIngreso());
}

TEST_F(PlanesVentana, ListsThePlansOfEveryRegistrationRowNewestFirst)
{
    Dlg::Guion guion;
    // The plans under both of the taxpayer's rows are listed; AJENO, which sits under the other
    // taxpayer's row, is not.
    Plan(base->Datos(), viejo, 6, QDate(2003, 3, 10), 100, 2, QStringLiteral("VIEJO"));
    Plan(base->Datos(), nuevo, 12, QDate(2004, 3, 10), 250.5, 2.4, QStringLiteral("NUEVO"));
    Plan(base->Datos(),
         Registro(base->Datos(), otro, QDate(2004, 1, 1), QStringLiteral("20-12345678/6"),
                  QStringLiteral("901-111111/01")),
         3, QDate(2004, 3, 10), 10, 1, QStringLiteral("AJENO"));
    auto w = Abrir();
    EXPECT_FALSE(w->EnIngreso());
    // Newest first: NUEVO is row 0 and VIEJO row 1.
    ASSERT_EQ(w->Lista().RecordCount(), 2);
    EXPECT_EQ(w->TDBGrid1->TextoCelda(0, 5), "NUEVO");
    EXPECT_EQ(w->TDBGrid1->TextoCelda(1, 5), "VIEJO");
    EXPECT_EQ(w->TDBGrid1->TextoCelda(0, 2), "10/01/2004"); // approval date as a date
    // 250.5 shows with a comma for decimals and two places.
    EXPECT_EQ(w->TDBGrid1->TextoCelda(0, 4), "250,50");
    EXPECT_EQ(w->TDBGrid1->Columna(2).Caption, "Fecha Aprob.");
    // The grid cannot be edited.
    EXPECT_TRUE(w->TDBGrid1->editTriggers() == QAbstractItemView::NoEditTriggers);
}

TEST_F(PlanesVentana, SaveAlwaysInsertsUnderTheHandedRegistrationRow)
{
    Dlg::Guion guion;
    auto w = Abrir();
    ASSERT_TRUE(w->EnIngreso());
    w->Text2->setText(QStringLiteral("PFP01"));
    w->Numero[0]->setText(QStringLiteral("10.000,00"));
    w->Numero[1]->setText(QStringLiteral("2,40"));
    w->Numero[2]->setText(QStringLiteral("1.000,00"));
    w->Numero[3]->setText(QStringLiteral("0,00"));
    w->Fecha[0]->setText(QStringLiteral("01/12/2003"));
    w->Fecha[1]->setText(QStringLiteral("15/01/2004"));
    w->Entero0->setText(QStringLiteral("10"));
    w->Text1.at(1)->setText(QStringLiteral("A-1"));
    // Salir_Click stores what was typed and leaves entry mode.
    w->Salir_Click();
    EXPECT_FALSE(w->EnIngreso());
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 1);
    // The new row hangs from the handed registration and not from the older row.
    EXPECT_EQ(base->Crudo().Valor("SELECT CP01_ID FROM Form_PFP").toLongLong(), nuevo);
    // The 1.000,00 typed into Numero[2] is stored as 1000.
    EXPECT_DOUBLE_EQ(base->Crudo().Valor("SELECT PFP_ImporteCuota FROM Form_PFP").toDouble(), 1000.0);
    EXPECT_EQ(w->Lista().RecordCount(), 1);
    // A second plan is a second row.
    w->Command2_Click();
    EXPECT_TRUE(w->PFP_ID->text().isEmpty());
    w->Text2->setText(QStringLiteral("PFP02"));
    w->Salir_Click();
    EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 2);
}

TEST_F(PlanesVentana, AFailedInsertSaysSoAndKeepsWhatWasTyped)
{
    Dlg::Guion guion;
    auto w = Abrir();
    w->Text2->setText(QStringLiteral("PFP01"));
    // A value that is not a date makes the insert fail.
    w->Fecha[0]->setText(QStringLiteral("99/99/zz")); // cannot be stored as a date
    w->Salir_Click();
    // The message names the cause.
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error al acceder a la base de datos...\r\n"
                                                           "Valor no válido para la columna PFP_FechaAprob")});
    // The window stays in entry mode with what was typed, so the user can correct it, and nothing
    // is stored.
    EXPECT_TRUE(w->EnIngreso());
    EXPECT_EQ(w->Text2->text(), "PFP01");
    EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 0);
}

TEST_F(PlanesVentana, FieldsAreFormattedOnLeaving)
{
    Dlg::Guion guion;
    auto w = Abrir();
    w->Numero[0]->setFocus();
    // On leaving, 1234,5 becomes 1.234,50.
    w->Numero[0]->setText(QStringLiteral("1234,5"));
    w->Numero[1]->setFocus();
    EXPECT_EQ(w->Numero[0]->text(), "1.234,50");
    // Text that is not a number becomes zero, written in the field's own format.
    w->Numero[1]->setText(QStringLiteral("x"));
    w->Entero0->setFocus();
    EXPECT_EQ(w->Numero[1]->text(), "0,00");
    w->Entero0->setText(QStringLiteral("x"));
    w->Text1.at(1)->setFocus();
    EXPECT_EQ(w->Entero0->text(), "0");
}

TEST_F(PlanesVentana, DeleteAsksWithTheApprovalDateAndReopensEntryWhenTheLastGoes)
{
    Plan(base->Datos(), nuevo, 6, QDate(2004, 3, 10), 100, 2);
    Dlg::Guion guion;
    auto w = Abrir();
    // Answered No, the plan stays and the notice says the operation was cancelled.
    guion.Boton(Dlg::vbNo);
    w->Command4_Click();
    EXPECT_EQ(guion.Ultima().texto, "Está seguro que desea borrar el plan de fecha 10/01/2004...");
    // The question offers Yes and No, with No as the default button.
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Mensaje"))->text(), "Operación cancelada por el operador...");
    guion.Boton(Dlg::vbYes);
    // Answered Yes, the row goes, and with no plan left entry mode opens again.
    w->Command4_Click();
    EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 0);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("Mensaje"))->text(), "Registro borrado...");
    EXPECT_TRUE(w->EnIngreso());
    guion.Olvidar();
    w->ComCancelar_Click();
    // Once entry is cancelled there is nothing to delete, and the window says so.
    w->Command4_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("No se encontraron planes para borrar...")});
}

TEST_F(PlanesVentana, FormPagoWithoutPlanOffersToRegisterOneAndWithAPlanOpensTheInstalments)
{
    Dlg::Guion guion;
    auto w = Abrir();
    // Entry mode is left so that Form Pago can be reached.
    w->ComCancelar_Click();
    guion.Boton(Dlg::vbNo);
    // With no plan, Form Pago offers to register one; answered No, the window stays out of entry
    // mode.
    w->Command6_Click();
    EXPECT_EQ(guion.Ultima().texto, "Ud. necesita registrar el Plan de Pagos...\r\nDesea registrarlo ahora...");
    EXPECT_FALSE(w->EnIngreso());

    Plan(base->Datos(), nuevo, 6, QDate(2004, 3, 10), 100, 2);
    // The list is loaded again so that it includes the plan just added.
    w->Cargar_Grilla();
    QString entregado;
    int abiertas = 0;
    // The opener is replaced for this test: it records the registration id it is handed and opens
    // the real instalment window modally over the plans window.
    Frm_PFP::FijarAbridorCuotas([&](Frm_PFP& plan, const QString& cp01) {
        entregado = cp01;
        // The real instalment window, opened modally and closed at once.
        Frm_IB09 cuotas(principal.get());
        cuotas.CP01_ID->setText(cp01);
        // Looked at from its own loop, once its first activation has run.
        QTimer::singleShot(0, &cuotas, [&] {
            Tecleo::Quietud();
            EXPECT_EQ(cuotas.Lst_Planes->count(), 1);
            ++abiertas;
            cuotas.accept();
        });
        cuotas.MostrarModal(&plan);
    });
    // The box is changed so that the reload on return can be seen.
    w->Text1.at(4)->setText(QStringLiteral("cambiado"));
    w->Command6_Click();
    // The default opener is put back so that later tests do not use this one.
    Frm_PFP::FijarAbridorCuotas({});
    eventos();
    EXPECT_EQ(entregado, QString::number(nuevo));
    EXPECT_EQ(abiertas, 1);
    // Coming back from the instalment window reloads the registration data.
    EXPECT_EQ(w->Text1.at(4)->text(), "27-30456789/4");
}

TEST_F(PlanesVentana, HelpIdsAndNoticeLength)
{
    Plan(base->Datos(), nuevo, 6, QDate(2004, 3, 10), 100, 2);
    Dlg::Guion guion;
    Ayuda::Registro ayuda;
    auto w = Abrir();
    // The window's own help topic, 970, is requested exactly once.
    w->Com_Help_Click();
    EXPECT_EQ(AyudaControl(w->Command2), 960);
    EXPECT_EQ(AyudaControl(w->Command4), 460);
    EXPECT_EQ(AyudaControl(w->Command6), 1130);
    ASSERT_EQ(ayuda.pedidos.size(), 1u);
    EXPECT_EQ(ayuda.pedidos[0].contextId, 970);
    guion.Boton(Dlg::vbNo);
    // After a cancelled delete, the notice's timer is set to 1200.
    w->Command4_Click();
    EXPECT_EQ(w->Timer1()->interval(), 1200);
}

TEST_F(PlanesVentana, TheRegistryOpensItWithTheHandedRegistrationRow)
{
    Dlg::Guion guion;
    // Emptying the module registry leaves only what RegistrarPlanes adds, and it is emptied again
    // once the test is done.
    Modulos::Olvidar();
    RegistrarPlanes();
    QString cuit, cp01;
    // The hook runs when Frm_PFP opens modally, and it reads the registration data the window
    // loaded.
    AlAbrirseModal(QStringLiteral("Frm_PFP"), [&](QWidget* v) {
        // From the window's own loop (its activation may be the one running
        // events now), once that activation has run.
        QTimer::singleShot(0, v, [&, v] {
            Tecleo::Quietud();
            cuit = Ctl<QLineEdit>(v, QStringLiteral("Text1"), 4)->text();
            cp01 = Ctl<QLabel>(v, QStringLiteral("CP01_ID"))->text();
            static_cast<QDialog*>(v)->accept();
        });
    });
    EXPECT_TRUE(Modulos::Abrir(QStringLiteral("Frm_PFP"), principal.get()));
    Modulos::Olvidar();
    EXPECT_EQ(cp01, QString::number(nuevo));
    EXPECT_EQ(cuit, "27-30456789/4");
}

// The entry panel's boxes follow one another with Tab as they are laid out:
// row by row, left to right, then the two buttons, and round again: "Form
// Pago" and the list under the panel are never reached (Enter on the hidden
// "Form Pago" opened the instalments in the middle of an entry).
TEST_F(PlanesVentana, TabFollowsTheEntryPanelRowByRow)
{
    Dlg::Guion guion;
    auto w = Abrir();
    ASSERT_TRUE(w->EnIngreso());
    w->activateWindow();
    w->Text2->setFocus();
    eventos();
    QStringList orden;
    QList<int> filas;
    // Twelve presses go through the eleven boxes and buttons and wrap back to Text2.
    for (int i = 0; i < 12; ++i) {
        QWidget* f = QApplication::focusWidget();
        ASSERT_TRUE(f);
        orden << f->objectName();
        filas << f->mapTo(w.get(), QPoint(0, 0)).y();
        QTest::keyClick(f, Qt::Key_Tab);
        eventos();
    }
    EXPECT_EQ(orden,
              QStringList({"Text2", "Text1_1", "Fecha_0", "Fecha_1", "Numero_0", "Numero_3", "Numero_2", "Entero_0",
                           "Numero_1", "Salir", "ComCancelar", "Text2"}));
    // The last position is skipped because the wrap goes back up to the top row.
    for (int i = 1; i < filas.size() - 1; ++i) EXPECT_GE(filas[i], filas[i - 1]) << orden[i].toStdString();
    // Shift+Tab goes the same round backwards, from the first box to the last button.
    for (QWidget* esperado : {static_cast<QWidget*>(w->Text2), static_cast<QWidget*>(w->ComCancelar)}) {
        // After the loop focus is on Text1_1, so the first Backtab goes to Text2 and the second
        // wraps to ComCancelar.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        eventos();
        EXPECT_EQ(QApplication::focusWidget(), esperado);
    }
    // Back in the list, both are there again.
    w->ComCancelar_Click();
    // Leaving entry mode enables Form Pago and the list again.
    EXPECT_TRUE(w->Command6->isEnabled());
    EXPECT_TRUE(w->TDBGrid1->isEnabled());
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
}

// The window is resized, or maximised, while a plan is entered: the panel
// keeps covering the list and the button row, so "Form Pago" and the list
// stay out of reach until the plan is saved or cancelled.
TEST_F(PlanesVentana, TheEntryPanelFollowsTheWindowsSize)
{
    Dlg::Guion guion;
    auto w = Abrir();
    ASSERT_TRUE(w->EnIngreso());
    QWidget* marco = w->TDBGrid1->parentWidget();
    // The third size is read before any resize, so the loop ends with the window back at its
    // starting size.
    for (const QSize tam : {QSize(1000, 740), QSize(620, 480), w->size()}) {
        SCOPED_TRACE(tam.width());
        w->resize(tam);
        eventos();
        const QRect panel = w->PictIngreso->geometry();
        // The panel must cover the grid's frame and Form Pago, and it must stay inside the window.
        EXPECT_TRUE(panel.contains(marco->geometry()));
        EXPECT_TRUE(panel.contains(w->Command6->geometry()));
        EXPECT_TRUE(w->rect().contains(panel));
    }
}
