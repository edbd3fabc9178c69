// The instalment window: instalments, due date, interest and the printed slip.
#include "helper_planes.h"
#include "plans/Frm_IB09.h"
#include "plans/TalonCuota.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "shell/MiModulo.h"
#include "platform/Entorno.h"
#include "platform/Regional.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "support/SoloLectura.h"
#include "support/BaseTemporal.h"
#include "support/ListaYTecleo.h"
#include "support/SqliteCrudo.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace {
// Three passes of the event loop let work queued by earlier handlers, such as focus changes and
// deferred slots, run before a test looks at the window.
void eventos()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// Fixture with one taxpayer and one registration row holding two plans, an older six-instalment
// one and the 20-instalment "PFP-20" at 2500 and 2.4, and the window opened on that row with today
// fixed at 30/04/2004 so due dates and interest come out the same on every run.
class Cuotas : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // Every due date and interest figure in these tests is measured from this day, and
        // TearDown clears it again with an empty date.
        Entorno::FijarHoy(QDate(2004, 4, 30));
        AccesoDatos& datos = base->Datos();
        cmd = Contribuyente(datos);
        cp01 =
            Registro(datos, cmd, QDate(2004, 1, 5), QStringLiteral("27-30456789/4"), QStringLiteral("902-654321/05"));
        Plan(datos, cp01, 6, QDate(2003, 3, 10), 100, 1, QStringLiteral("ANTERIOR"));
        // Only this plan's id is kept because the tests expect the window to load the newest plan;
        // the older one only adds a second entry to the plan list.
        plan = Plan(datos, cp01, 20, QDate(2004, 1, 15), 2500, 2.4, QStringLiteral("PFP-20"));
        principal = Principal(cmd);
        // The registration id goes into the window after construction but before show, so it is
        // already there when the window first shows.
        w = std::make_unique<Frm_IB09>(principal.get());
        w->CP01_ID->setText(QString::number(cp01));
        w->show();
        eventos();
    }
    void TearDown() override
    {
        // The window goes first, while the date, random source and temporary database it may still
        // use are in place.
        w.reset();
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        ConBaseTemporal::TearDown();
    }
    // Picks an instalment as a click on the list does.
    void Elegir(const QString& cuota)
    {
        // findText gives -1 for text not in the list, which leaves the combo with no selection.
        w->Combo1->setCurrentIndex(w->Combo1->findText(cuota));
        // Setting the index does not emit activated, so it is emitted by hand with the new index,
        // as a click on the list would.
        emit w->Combo1->activated(w->Combo1->currentIndex());
    }
    // Types into a box and leaves it.
    void Escribir(QLineEdit* caja, const QString& texto)
    {
        // Focus comes first so that leaving with Tab runs the window's handling for leaving that
        // box.
        caja->setFocus();
        eventos();
        caja->setText(texto);
        w->EnviarTab();
        eventos();
    }
    // The regional profile lives as long as the fixture; the expected texts depend on its
    // dd/mm/yyyy dates, comma decimals and dot thousands.
    Regional::Alcance perfil{Regional::Perfil{}};
    qlonglong cmd = 0, cp01 = 0, plan = 0;
    std::unique_ptr<QWidget> principal;
    std::unique_ptr<Frm_IB09> w;
};
} // namespace

TEST_F(Cuotas, ActivationLoadsTheNewestPlanWithItsInstalments)
{
    // One entry for each of the registration row's two plans.
    ASSERT_EQ(w->Lst_Planes->count(), 2);
    EXPECT_TRUE(w->Lst_Planes->item(0)->text().contains(QStringLiteral("N° Ctas =")));
    EXPECT_EQ(w->PFP_ID->text(), QString::number(plan));
    EXPECT_EQ(w->windowTitle(), "Formulario de Pago   GOMEZ ANA");
    // The combo offers instalments 2 to 20 of the loaded plan, which makes 19 entries, with 2
    // first and 20 last.
    ASSERT_EQ(w->Combo1->count(), 19);
    EXPECT_EQ(w->Combo1->itemText(0), "2");
    EXPECT_EQ(w->Combo1->itemText(18), "20");
    EXPECT_EQ(Tag(w->Combo1), "2");
    // The payment date starts at today, while the due date stays empty and Check_Datos reports the
    // fields incomplete until an instalment is picked.
    EXPECT_EQ(w->Fecha.at(0)->text(), "30/04/2004");
    EXPECT_EQ(w->Text1.at(3)->text(), "27-30456789/4");
    EXPECT_TRUE(w->Fecha.at(100)->text().isEmpty());
    EXPECT_FALSE(w->Check_Datos());
}

TEST_F(Cuotas, AnInstalmentGivesItsDueDateInterestAndDeposit)
{
    // Instalment 5 falls three months after instalment 2's 15/01/2004, on 15/04/2004; paid on
    // 30/04/2004 it is 15 days late, and 30,00 on 2500 at 2.4 works out to 2 a day, so the deposit
    // is 2530.
    Elegir(QStringLiteral("5"));
    EXPECT_EQ(w->Fecha.at(100)->text(), "15/04/2004");
    EXPECT_EQ(w->Numero.at(0)->text(), "30,00");
    EXPECT_EQ(w->Numero.at(1)->text(), "2.530,00");
    EXPECT_TRUE(w->Check_Datos());
    // Instalment 6 would fall on 15/05/2004, a Saturday, and the expected due date is the Monday
    // after; as it is not yet due on 30/04/2004 it adds no interest.
    Elegir(QStringLiteral("6"));
    EXPECT_EQ(w->Fecha.at(100)->text(), "17/05/2004");
    EXPECT_EQ(w->Numero.at(0)->text(), "0,00");
    EXPECT_EQ(w->Numero.at(1)->text(), "2.500,00");
}

TEST_F(Cuotas, AnInstalmentOutsideThePlanEmptiesTheComboAndTheDueDate)
{
    // The Guion records every message shown while it is alive and answers each with the button set
    // through Boton.
    Dlg::Guion guion;
    Elegir(QStringLiteral("5"));
    w->Combo1->setFocus();
    eventos();
    // Clearing the index first leaves the typed text as the only thing the window sees on leaving.
    w->Combo1->setCurrentIndex(-1);
    // 21 is past the plan's last instalment, so leaving the combo empties it, the due date and the
    // deposit.
    w->Combo1->setEditText(QStringLiteral("21"));
    w->EnviarTab();
    eventos();
    EXPECT_TRUE(w->Combo1->currentText().isEmpty());
    EXPECT_TRUE(w->Fecha.at(100)->text().isEmpty());
    EXPECT_TRUE(w->Numero.at(1)->text().isEmpty());

    // Typed and left: the first instalment that begins with the text.
    for (auto [tecleado, elegido, vto] : {std::tuple{"1", "10", "15/09/2004"}, std::tuple{"5", "5", "15/04/2004"}}) {
        w->Combo1->setFocus();
        eventos();
        w->Combo1->setCurrentIndex(-1);
        // The entries run from 2 to 20, so for "1" the first one that begins with it is 10, due
        // 15/09/2004, eight months after instalment 2; "5" matches its own entry.
        w->Combo1->setEditText(QString::fromLatin1(tecleado));
        w->EnviarTab();
        eventos();
        EXPECT_EQ(w->Combo1->currentText(), elegido);
        EXPECT_EQ(w->Fecha.at(100)->text(), vto);
    }
}

TEST_F(Cuotas, TheDayMayChangeButNotTheMonth)
{
    Dlg::Guion guion;
    Elegir(QStringLiteral("5"));
    // A day later in the same month is kept after a reminder, and interest is counted again from
    // the new date: 14 days at 2 a day gives 28,00.
    Escribir(w->Fecha.at(100), QStringLiteral("16/04/2004"));
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_EQ(guion.Mensajes().at(0),
              "Recuerde que ud. está completando un Plan de Facilidades de Pago y la fecha de vencimiento debe "
              "coincidir con la que Ud. se comprometió con la Tesca, que se fijó para el día 15 de cada mes salvo los "
              "días Sábados, Domingos y Feriados...");
    EXPECT_EQ(w->Fecha.at(100)->text(), "16/04/2004");
    EXPECT_EQ(w->Numero.at(0)->text(), "28,00"); // 14 days late

    // Olvidar clears the recorded messages so that each step checks only its own.
    guion.Olvidar();
    // A date in another month is refused, and the proposed 15/04/2004 comes back with its 30,00 of
    // interest.
    Escribir(w->Fecha.at(100), QStringLiteral("16/05/2004"));
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Ud. solo puede modificar el día de vencimiento.\r\nLa modificación de la "
                                         "fecha es aceptada si el día propuesto por el sistema es feriado...")});
    EXPECT_EQ(w->Fecha.at(100)->text(), "15/04/2004");
    EXPECT_EQ(w->Numero.at(0)->text(), "30,00");

    // Leaving it unchanged says nothing.
    guion.Olvidar();
    Escribir(w->Fecha.at(100), QStringLiteral("15/04/2004"));
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(Cuotas, APlanWithoutSecondInstalmentDateProposesNothing)
{
    // With the second instalment date gone there is no month to count from, so neither a due date
    // nor interest is proposed.
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_PFP SET PFP_FechaVtoCta2 = NULL"), QStringLiteral("OK"));
    // Form_Activate loads the plan again so the window sees the changed row.
    w->Form_Activate();
    Elegir(QStringLiteral("3"));
    EXPECT_TRUE(w->Fecha.at(100)->text().isEmpty());
    EXPECT_TRUE(w->Numero.at(0)->text().isEmpty());
}

// On a file that only reads (a CD, a read-only mount, opened after "Omitir")
// the instalment slip prints: it stores nothing.
TEST_F(Cuotas, TheSlipPrintsFromAReadOnlyFile)
{
    // The window is destroyed before the read-only view of the file is made, and then built anew
    // over that view.
    w.reset();
    DatosSoloLectura cd(*base);
    // If the read-only view cannot be made, Motivo puts the reason in the failure output.
    ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
    w = std::make_unique<Frm_IB09>(principal.get());
    w->CP01_ID->setText(QString::number(cp01));
    w->show();
    eventos();
    Dlg::Guion guion;
    Elegir(QStringLiteral("5"));
    w->Cmd_Imprimir_Click();
    // No message at all: printing neither stores anything nor fails on the read-only file.
    EXPECT_EQ(guion.Mensajes(), QStringList());
    EXPECT_EQ(w->VSPrinter1()->PageCount(), 2);
    w.reset();
}

TEST_F(Cuotas, TheSlipPrintsTwoPagesWithTheSameCodeOnFourStubs)
{
    Dlg::Guion guion;
    // A fixed random source makes the slip number the same on every run; the expected 0004567 is
    // that number written with seven digits.
    Entorno::FijarRnd([] { return 4566.5 / 9999999.0; });
    Elegir(QStringLiteral("5"));
    w->Cmd_Imprimir_Click();
    VSPrinter& vp = *w->VSPrinter1();
    ASSERT_EQ(vp.PageCount(), 2);
    EXPECT_EQ(vp.DocName(), "Formulario IB08");
    // A print that goes through shows the preview over the window.
    EXPECT_FALSE(w->Vista->isHidden());
    EXPECT_EQ(w->NumeroFormulario, "0004567");

    const QStringList p1 = vp.Pagina(0).Textos(), p2 = vp.Pagina(1).Textos();
    EXPECT_EQ(p1.count(QStringLiteral("TALON PARA EL BANCO")), 1);
    EXPECT_EQ(p1.count(QStringLiteral("TALON  PARA  LA  Tesca")), 1);
    EXPECT_EQ(p2.count(QStringLiteral("TALON PARA EL CONTRIBUYENTE")), 1);
    EXPECT_EQ(p2.count(QStringLiteral("TALON  PARA  LA  Tesca")), 1);
    // Each listed value has to appear at least twice on each page, once on each of that page's two
    // stubs.
    for (const QStringList& p : {p1, p2})
        for (const char* v : {"0004567", "PFP-20", "5", "902-654321/05", "27-30456789/4", "GOMEZ ANA", "2.530,00",
                              "30/04/2004", "15/04/2004", "2.500,00", "30,00", "2,40", "20", "PFP01"})
            EXPECT_EQ(p.count(QString::fromUtf8(v)) >= 2, true) << v;
    const OperacionPagina* titulo = vp.Pagina(0).BuscarTexto(QStringLiteral("TALON PARA EL BANCO"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->angulo, 900);
    // The bar code boxes: 22 mm across, 100 and 250 mm down, 160 x 15 mm, in whole twips.
    for (int i = 0; i < 2; ++i) {
        const auto barras = vp.Pagina(i).CodigosBarras();
        ASSERT_EQ(barras.size(), 2u);
        // With 1440 twips to the inch and 25.4 mm to the inch, a millimetre is about 56.69 twips:
        // 22 mm gives 1247, 100 mm 5669, 250 mm 14173, 160 mm 9071 and 15 mm 850, all rounded.
        EXPECT_EQ(barras[0]->rect, QRectF(1247, 5669, 9071, 850));
        EXPECT_EQ(barras[1]->rect, QRectF(1247, 14173, 9071, 850));
    }

    const QString pdf = CarpetaPruebas() + QStringLiteral("/cuota.pdf");
    // The pages are exported so the printed bar codes can be read back from the picture.
    ASSERT_TRUE(vp.ExportarPdf(pdf, 600));
    // All four stubs, two on each page, must read back the same digits, so the bank, the Tesca and
    // the taxpayer each hold one code.
    const std::string esperado = "273045678949026543210500500025000015042004000253000300420049";
    for (int pagina = 1; pagina <= 2; ++pagina)
        for (double arriba : {100.0, 250.0})
            EXPECT_EQ(LeerITF(pdf, pagina, 15, arriba - 4, 175, 23), esperado) << pagina << " " << arriba;
}

TEST_F(Cuotas, AnAmountTheCodeCannotHoldRefusesThePrint)
{
    Dlg::Guion guion;
    Elegir(QStringLiteral("5"));
    // The amount is set straight into the box and interest is counted again, so the deposit grows
    // with it before the print is tried.
    w->Numero.at(100)->setText(QStringLiteral("12.000.000,00"));
    w->CalculaInteres();
    w->Cmd_Imprimir_Click();
    // The refusal comes before anything is laid out, which is why there is no preview and no page.
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Los importes o la cuota no caben en el código de barras del talón...")});
    EXPECT_TRUE(w->Vista->isHidden());
    EXPECT_EQ(w->VSPrinter1()->PageCount(), 0);
}

TEST_F(Cuotas, IncompleteFieldsRefuseThePrint)
{
    Dlg::Guion guion;
    // With no instalment chosen the fields are incomplete, and printing stops before any slip
    // number is set.
    w->Cmd_Imprimir_Click();
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Para poder almacenar los datos es necesario tener "
                                         "completo todos los campos...")});
    EXPECT_TRUE(w->NumeroFormulario.isEmpty());
}

TEST_F(Cuotas, DeleteEmptiesThePlanButKeepsTheRegistration)
{
    Dlg::Guion guion;
    // The confirmation is answered Yes ahead of time.
    guion.Boton(Dlg::vbYes);
    w->Command4_Click();
    EXPECT_EQ(guion.Ultima().texto, "Está seguro que desea borrar el plan PFP-20...");
    // Only PFP-20 goes; the older plan stays in the table.
    EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 1);
    EXPECT_TRUE(w->PFP_ID->text().isEmpty());
    EXPECT_EQ(w->Combo1->count(), 0);
    EXPECT_TRUE(w->Fecha.at(0)->text().isEmpty());
    // The plan fields and the instalments are emptied, but the registration's data stays on the
    // window.
    EXPECT_EQ(w->Text1.at(3)->text(), "27-30456789/4");
    EXPECT_EQ(w->Lst_Planes->count(), 1);
    // No plan is left selected, so a second delete asks for one instead of deleting.
    EXPECT_EQ(w->Lst_Planes->currentRow(), -1);
    guion.Olvidar();
    w->Command4_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Seleccione el plan que desea borrar...")});
}

TEST_F(Cuotas, AThirdDigitAsksWhetherToStartAfresh)
{
    Dlg::Guion guion;
    // Key clicks only reach the combo's focus if the window is active.
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Combo1->setFocus();
    eventos();
    // With two digits already there, a third one asks whether to start a new entry.
    w->Combo1->setEditText(QStringLiteral("12"));
    // Answered No, the third digit is dropped and 12 stays.
    guion.Boton(Dlg::vbNo);
    QTest::keyClick(w->Combo1, Qt::Key_3);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Desea ingresar un nuevo dato...")});
    EXPECT_EQ(w->Combo1->currentText(), "12");
    // Answered Yes, the text starts again from the digit just typed.
    guion.Boton(Dlg::vbYes);
    QTest::keyClick(w->Combo1, Qt::Key_3);
    EXPECT_EQ(w->Combo1->currentText(), "3");
    QTest::keyClick(w->Combo1, Qt::Key_A); // not a digit
    EXPECT_EQ(w->Combo1->currentText(), "3");
}

TEST_F(Cuotas, DateBoxesWaitForAnInstalmentAndHelpWaitsWhileBusy)
{
    Dlg::Guion guion;
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // Until an instalment is chosen, the payment date box sends focus back to the combo.
    w->Fecha.at(0)->setFocus();
    eventos();
    EXPECT_EQ(QApplication::focusWidget(), w->Combo1);
    Ayuda::Registro ayuda;
    // While the module is marked busy the help button requests nothing; once it is free it asks
    // for topic 1130.
    MiModulo::Procesando = true;
    w->Com_Help_Click();
    MiModulo::Procesando = false;
    EXPECT_TRUE(ayuda.pedidos.empty());
    w->Com_Help_Click();
    ASSERT_EQ(ayuda.pedidos.size(), 1u);
    EXPECT_EQ(ayuda.pedidos[0].contextId, 1130);
}

// A pick with the mouse, in the list the combo drops on focus or in its own
// list opened by the arrow, selects the instalment and proposes its due date;
// the window does not load itself again nor drop the list anew.
TEST_F(Cuotas, AMousePickInTheInstalmentListSelects)
{
    Dlg::Guion guion;
    w->activateWindow();
    w->Cmd_Aceptar->setFocus();
    eventos();
    // A click in the combo's text part drops the window's own list, ListaDesplegada, and not the
    // combo's view.
    QTest::mouseClick(w->Combo1->lineEdit(), Qt::LeftButton);
    eventos();
    auto* lista = w->findChild<QListWidget*>(QStringLiteral("ListaDesplegada"));
    ASSERT_TRUE(lista);
    ASSERT_TRUE(lista->isVisible());
    // The list starts at instalment 2, so row 3 is instalment 5.
    const QRect r = lista->visualItemRect(lista->item(3)); // "5"
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, r.center());
    eventos();
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("5"));
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(w->Fecha.at(100)->text(), "15/04/2004");
    EXPECT_EQ(w->Numero.at(1)->text(), "2.530,00");

    // A click near the right edge hits the arrow and opens the combo's own view, while the
    // window's list stays closed.
    QTest::mouseClick(w->Combo1, Qt::LeftButton, {}, QPoint(w->Combo1->width() - 5, w->Combo1->height() / 2));
    eventos();
    QAbstractItemView* vista = w->Combo1->view();
    ASSERT_TRUE(vista->isVisible());
    EXPECT_FALSE(lista->isVisible());
    // Waiting past the double-click interval makes the next press a new click rather than the
    // release that opened the view.
    QTest::qWait(QApplication::doubleClickInterval() + 100); // a release that quick only opens it
    // Row 6 is instalment 8, due 15/07/2004, six months after 15/01/2004.
    const QRect r2 = vista->visualRect(w->Combo1->model()->index(6, 0)); // "8"
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, r2.center());
    eventos();
    EXPECT_FALSE(vista->isVisible());
    EXPECT_FALSE(lista->isVisible());
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("8"));
    EXPECT_TRUE(w->Combo1->hasFocus());
    EXPECT_EQ(w->Fecha.at(100)->text(), "15/07/2004");
    // No message means the pick neither loaded the window again nor raised a warning.
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
}

// The plan list with an instalment chosen and a payment date being typed:
// Enter on the list moves on as Tab does and keeps them; an arrow key or a
// click loads a plan.
TEST_F(Cuotas, EnterOnThePlanListMovesOnAndKeepsTheInstalment)
{
    Dlg::Guion guion;
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    // The case tells the shared list helpers how to type, what to read off the screen, which plan
    // is loaded and how to reach the list.
    ListaYTecleo::Caso caso;
    caso.lista = w->Lst_Planes;
    caso.teclear = [&] {
        Elegir(QStringLiteral("5"));
        w->Fecha.at(0)->setFocus(Qt::MouseFocusReason);
        eventos();
        w->Fecha.at(0)->selectAll();
        // The typed payment date is left unfinished on purpose, since the helpers check that it
        // survives Enter on the list.
        QTest::keyClicks(w->Fecha.at(0), QStringLiteral("20042004"));
    };
    caso.pantalla = [&] {
        return QStringList{w->Combo1->currentText(), w->Fecha.at(100)->text(), w->Numero.at(0)->text(),
                           w->Numero.at(1)->text(), w->Fecha.at(0)->text()}
            .join(QLatin1Char('|'));
    };
    caso.cargado = [&] { return w->PFP_ID->text(); };
    // The backtab reason reaches the list as Shift+Tab from the next box would.
    caso.irALaLista = [&] { w->Lst_Planes->setFocus(Qt::BacktabFocusReason); };
    ListaYTecleo::EnterSigueSinCargar(caso);
    EXPECT_EQ(w->Combo1->currentText(), QStringLiteral("5"));
    EXPECT_EQ(w->Fecha.at(100)->text(), QStringLiteral("15/04/2004"));
    EXPECT_FALSE(w->Numero.at(0)->text().isEmpty());
    EXPECT_FALSE(w->Numero.at(1)->text().isEmpty());
    // An arrow or a click loads a plan, which empties the instalment and its due date.
    ListaYTecleo::FlechaYClicCargan(caso);
    EXPECT_TRUE(w->Combo1->currentText().isEmpty());
    EXPECT_TRUE(w->Fecha.at(100)->text().isEmpty());
}

// The slip's preview keeps covering the window when the window is resized
// while it shows, as the fields behind it cannot be used meanwhile.
TEST_F(Cuotas, ThePreviewFollowsTheWindowsSize)
{
    Dlg::Guion guion;
    Elegir(QStringLiteral("5"));
    w->Cmd_Imprimir_Click();
    ASSERT_FALSE(w->Vista->isHidden());
    // One larger and one smaller size; each time the preview must fill the window's whole client
    // rect.
    for (const QSize tam : {QSize(1000, 740), QSize(640, 460)}) {
        w->resize(tam);
        eventos();
        EXPECT_EQ(w->Vista->geometry(), w->rect()) << tam.width();
    }
}

// The three boxes the user fills (instalment, due date, payment date) stand
// out light yellow; the plan's own values are grey.
TEST_F(Cuotas, TheUsersBoxesAreLightYellow)
{
    // The instalment and the due date are emptied so the pixels read are background and not text.
    w->Combo1->setEditText(QString());
    Escribir(w->Fecha[100], QString());
    w->Lst_Planes->setFocus(); // no text cursor in the boxes looked at
    eventos();
    // Light yellow marks the boxes the user fills, grey the plan's own values.
    const QColor amarillo(255, 255, 192), gris(192, 192, 192);
    const struct {
        QWidget* caja;
        QColor fondo;
    } casos[] = {{w->Combo1, amarillo}, {w->Fecha[100], amarillo}, {w->Fecha[0], amarillo},
                 {w->Numero[100], gris}, {w->Text1[5], gris}};
    for (const auto& c : casos) {
        // A point inside the frame, left of any text or arrow.
        const QImage img = c.caja->grab().toImage();
        EXPECT_EQ(QColor(img.pixel(4, img.height() - 5)), c.fondo) << c.caja->objectName().toStdString();
    }
}
