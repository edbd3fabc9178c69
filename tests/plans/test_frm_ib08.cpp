// The one-off IB08 slip window and its printout.
#include "helper_planes.h"
#include "plans/Frm_IB08.h"
#include "plans/ModuloPlanes.h"
#include "plans/TalonIB08.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Regional.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/Modulos.h"
#include "support/SoloLectura.h"
#include "support/BaseTemporal.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Three passes of processEvents let focus changes and the handling of a box being left run before
// the test checks the boxes.
void eventos()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// The fixture creates only a taxpayer with no registration. Each test adds its own Registro, so
// the first test can see the load refused.
class IB08 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2004, 7, 20));
        cmd = Contribuyente(base->Datos());
        principal = Principal(cmd);
    }
    void TearDown() override
    {
        // The window is destroyed before the date, the random source and the temporary base are
        // reset.
        w.reset();
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        ConBaseTemporal::TearDown();
    }
    // Form_Load returns false when its checks stop the load. The window is then never shown and
    // Abrir returns false.
    bool Abrir()
    {
        w = std::make_unique<Frm_IB08>(principal.get());
        if (!w->Form_Load()) return false;
        w->show();
        eventos();
        return true;
    }
    // Focus goes in first and a Tab is sent after setText, so the box's leaving step runs as when
    // a user tabs out. For example, "7/4" becomes "07/04" at that point.
    void Escribir(QLineEdit* caja, const QString& texto)
    {
        caja->setFocus();
        eventos();
        caja->setText(texto);
        w->EnviarTab();
        eventos();
    }
    // The interest slip typed in the window: paid on 20/07/2004 for 06/04,
    // 850,00 and 12,75 of interest (862,75), its form number 4567.
    void BoletaDeInteres()
    {
        // With this value the slip's form number comes out as 4567, as NumeroFormulario shows
        // "000004567" after printing.
        Entorno::FijarRnd([] { return 4566.5 / 9999999999.0; });
        w->Fecha0->setText(QStringLiteral("20/07/2004"));
        w->DiaMes0->setText(QStringLiteral("06/04"));
        w->Numero.at(0)->setText(QStringLiteral("850,00"));
        w->Numero.at(1)->setText(QStringLiteral("0,00"));
        w->Numero.at(2)->setText(QStringLiteral("12,75"));
        // The boxes are set with setText, which skips Escribir's Tab, so the total is worked out
        // here: 850,00 + 0,00 + 12,75 = 862,75.
        w->Calc_Total();
    }
    Regional::Alcance perfil{Regional::Perfil{}};
    qlonglong cmd = 0;
    std::unique_ptr<QWidget> principal;
    std::unique_ptr<Frm_IB08> w;
};
} // namespace

TEST_F(IB08, TheLoadChecksCloseTheWindowBeforeItShows)
{
    Dlg::Guion guion;
    // With no registration at all, the load shows a single message and the window is never shown.
    EXPECT_FALSE(Abrir());
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Debe completar el CP01 (Formulario de Inscripción)")});

    // The registration is given an empty third field, so this time the load stops at the question
    // about the missing number.
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QString(), QStringLiteral("903-112233/07"));
    guion.Olvidar();
    // Through the registry, as the main window's button opens it: nothing is shown.
    Modulos::Olvidar();
    RegistrarPlanes();
    Ayuda::Registro ayuda;
    EXPECT_TRUE(Modulos::Abrir(QStringLiteral("Frm_IB08"), principal.get()));
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(guion.Ultima().texto,
              "Falta ingresar el N° de CUIT y/o Ing. Brutos\r\nIngrese en el último formulario "
              "CP01 tarjeta Información Complementaria...");
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbOKOnly | Dlg::vbMsgBoxHelpButton);
    // The question uses an OK button with a help button, and points to help context 750.
    EXPECT_EQ(guion.Ultima().contextoAyuda, 750);
    Modulos::Olvidar();
}

TEST_F(IB08, FiscalPositionAndTotal)
{
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    EXPECT_TRUE(w->Option1[3]->isChecked());
    EXPECT_TRUE(w->Tapa->isHidden());
    // The working height is 2910/15 = 194 pixels. After printing it becomes 6450/15 = 430.
    EXPECT_EQ(w->height(), 2910 / 15);
    EXPECT_EQ(w->Text1.at(1)->text(), "903-112233/07");

    Escribir(w->DiaMes0, QStringLiteral("7/4"));
    EXPECT_EQ(w->DiaMes0->text(), "07/04");
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    // A month of 13 and an empty box get the same informative message, and focus stays in the box
    // so the user can correct it.
    for (const char* malo : {"13/04", ""}) {
        guion.Olvidar();
        Escribir(w->DiaMes0, QString::fromLatin1(malo));
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El formato de ingreso es mes/año (07/04)")}) << malo;
        EXPECT_EQ(guion.Ultima().estilo, Dlg::vbInformation);
        EXPECT_TRUE(w->DiaMes0->hasFocus()) << malo;
    }
    w->DiaMes0->setText(QStringLiteral("06/04"));

    // With only the first amount in, the total stays empty. With all three in, 250,00 + 12,25 +
    // 0,00 gives 262,25.
    Escribir(w->Numero.at(0), QStringLiteral("250"));
    EXPECT_TRUE(w->Numero.at(100)->text().isEmpty());
    Escribir(w->Numero.at(1), QStringLiteral("12,25"));
    Escribir(w->Numero.at(2), QStringLiteral("0"));
    EXPECT_EQ(w->Numero.at(0)->text(), "250,00");
    EXPECT_EQ(w->Numero.at(100)->text(), "262,25");
    // A text that is no number empties its own box and the total.
    Escribir(w->Numero.at(2), QStringLiteral("abc"));
    EXPECT_TRUE(w->Numero.at(2)->text().isEmpty());
    EXPECT_TRUE(w->Numero.at(100)->text().isEmpty());
}

TEST_F(IB08, WithoutGrossIncomeOnlyTheRegistrationConceptsRemain)
{
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QString());
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    // With no gross-income number, the window starts on concept 0, shows Tapa, and hides concepts
    // 2 and 3.
    EXPECT_TRUE(w->Option1[0]->isChecked());
    EXPECT_FALSE(w->Tapa->isHidden());
    EXPECT_TRUE(w->Option1[2]->isHidden());
    EXPECT_TRUE(w->Option1[3]->isHidden());
    EXPECT_FALSE(w->Option1[1]->isHidden());
}

TEST_F(IB08, InterestSlipCarriesTheCodeOnTheFirstTwoStubs)
{
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    BoletaDeInteres();
    EXPECT_EQ(w->Numero.at(100)->text(), "862,75");
    w->Cmd_Imprimir_Click();
    VSPrinter& vp = *w->VSPrinter1();
    ASSERT_EQ(vp.PageCount(), 1);
    EXPECT_EQ(w->NumeroFormulario, "000004567");
    EXPECT_EQ(w->height(), 6450 / 15);
    EXPECT_FALSE(w->Vista->isHidden());
    const PaginaImpresa& pag = vp.Pagina(0);
    // The form number and the fiscal position each appear three times on the page.
    EXPECT_EQ(pag.Textos().count(QStringLiteral("000004567")), 3);
    EXPECT_EQ(pag.Textos().count(QStringLiteral("Posición Fiscal: 06/04  (MM/AA)")), 3);
    const OperacionPagina* ib = pag.BuscarTexto(QStringLiteral("903-112233/07"));
    ASSERT_TRUE(ib);
    EXPECT_DOUBLE_EQ(ib->rect.left(), 6190.866141732284);
    EXPECT_EQ(ib->negrita, true);
    EXPECT_EQ(ib->tamano, 10);
    const auto barras = pag.CodigosBarras();
    ASSERT_EQ(barras.size(), 2u);
    // The two codes have the same x position and size, and differ only in height on the page.
    EXPECT_EQ(barras[0]->rect, QRectF(2268, 4961, 7370, 709));
    EXPECT_EQ(barras[1]->rect, QRectF(2268, 10454, 7370, 709));

    const QString pdf = CarpetaPruebas() + QStringLiteral("/ib08.pdf");
    ASSERT_TRUE(vp.ExportarPdf(pdf, 600));
    // The hundredths of the typed 850,00, 12,75 and 862,75 appear in the code as 00085000,
    // 00001275 and 00086275.
    const std::string esperado = "90311223307000000456730407200008500000001275000862750604";
    // The code is read back from the exported PDF at two heights. The third height reads nothing,
    // because only the first two stubs carry the code.
    EXPECT_EQ(LeerITF(pdf, 1, 30, 85, 150, 20), esperado);
    EXPECT_EQ(LeerITF(pdf, 1, 30, 182, 150, 20), esperado);
    EXPECT_EQ(LeerITF(pdf, 1, 30, 279, 150, 15), "");

    // "Cancel" brings the working window back.
    w->Cmd_PreviewCancel_Click();
    EXPECT_EQ(w->height(), 2910 / 15);
    EXPECT_TRUE(w->Vista->isHidden());
}

// On a file that only reads (a CD, a read-only mount, opened after "Omitir")
// the slip typed prints: it stores nothing.
TEST_F(IB08, TheSlipPrintsFromAReadOnlyFile)
{
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    // DatosSoloLectura reopens the base for reading only, and Motivo explains why if it could not.
    // Printing then raises no message and still gives one page.
    DatosSoloLectura cd(*base);
    ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    BoletaDeInteres();
    w->Cmd_Imprimir_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList());
    EXPECT_EQ(w->VSPrinter1()->PageCount(), 1);
    // The window is destroyed while the read-only scope is still alive.
    w.reset();
}

// "Imprimir" clicked again once the printer dialog has closed, while the slip
// is being laid out and drawn (the window lets events in there): the click
// does nothing; one printer dialog, one slip.
TEST_F(IB08, ImprimirClickedWhileItPrintsDoesNothing)
{
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    w->Fecha0->setText(QStringLiteral("20/07/2004"));
    w->DiaMes0->setText(QStringLiteral("06/04"));
    w->Numero.at(0)->setText(QStringLiteral("850,00"));
    w->Calc_Total();
    bool pulsado = false;
    // The callback runs when the printer dialog is asked for. It queues a zero-delay click on
    // Imprimir, which fires only when the window lets events in during layout. It returns true, so
    // printing goes on.
    guion.Impresora([&](QPrinter&) {
        QTimer::singleShot(0, w.get(), [&] {
            pulsado = true;
            Tecleo::Clic(w->Cmd_Imprimir);
        });
        return true;
    });
    w->Cmd_Imprimir_Click();
    EXPECT_TRUE(pulsado);
    int impresoras = 0;
    // Exactly one question of type Impresora means the second click opened no second dialog.
    for (const Dlg::Pregunta& p : guion.Preguntas()) impresoras += p.tipo == QLatin1String("Impresora");
    EXPECT_EQ(impresoras, 1);
    EXPECT_EQ(w->VSPrinter1()->PageCount(), 1);
}

// The slip printed is the one shown at the click: an edit that reaches the
// window while the slip is laid out (the window lets events in there) shows
// in the box, not on the slip nor in its code.
TEST_F(IB08, TheSlipPrintedIsTheOneShownWhenImprimirWasClicked)
{
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    BoletaDeInteres();
    // The queued edit changes the window's total to 999,00 + 12,75 = 1.011,75, while the page and
    // its code keep 850,00 and 862,75.
    guion.Impresora([&](QPrinter&) {
        QTimer::singleShot(0, w.get(), [&] {
            w->Numero.at(0)->setText(QStringLiteral("999,00"));
            w->Calc_Total();
        });
        return true;
    });
    Tecleo::Clic(w->Cmd_Imprimir);
    // Lets the queued edit run before the checks.
    eventos();
    ASSERT_EQ(w->VSPrinter1()->PageCount(), 1);
    EXPECT_EQ(w->Numero.at(100)->text(), "1.011,75"); // the edit reached the window
    const QStringList textos = w->VSPrinter1()->Pagina(0).Textos();
    EXPECT_TRUE(textos.contains(QStringLiteral("850,00")));
    EXPECT_TRUE(textos.contains(QStringLiteral("862,75")));
    EXPECT_FALSE(textos.contains(QStringLiteral("999,00")));
    EXPECT_FALSE(textos.contains(QStringLiteral("1.011,75")));
    const QString pdf = CarpetaPruebas() + QStringLiteral("/ib08_mostrado.pdf");
    ASSERT_TRUE(w->VSPrinter1()->ExportarPdf(pdf, 600));
    EXPECT_EQ(LeerITF(pdf, 1, 30, 85, 150, 20), "90311223307000000456730407200008500000001275000862750604");
}

TEST_F(IB08, RegistrationSlipPrintsNoDateAmountsWordsOrCode)
{
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    // The registration concept shows Tapa. Its slip carries the taxpayer's name three times, but
    // no date, amounts, amount in words or bar code.
    w->Option1[0]->click();
    EXPECT_FALSE(w->Tapa->isHidden());
    w->Fecha0->setText(QStringLiteral("20/07/2004"));
    w->Numero.at(0)->setText(QStringLiteral("850,00"));
    w->Numero.at(1)->setText(QStringLiteral("0,00"));
    w->Numero.at(2)->setText(QStringLiteral("0,00"));
    w->Calc_Total();
    w->Cmd_Imprimir_Click();
    const PaginaImpresa& pag = w->VSPrinter1()->Pagina(0);
    EXPECT_TRUE(pag.CodigosBarras().empty());
    EXPECT_EQ(pag.Textos().count(QStringLiteral("Inscripción")), 3);
    EXPECT_EQ(pag.Textos().count(QStringLiteral("GOMEZ ANA")), 3);
    EXPECT_FALSE(pag.Textos().contains(QStringLiteral("20/07/2004")));
    EXPECT_FALSE(pag.Textos().contains(QStringLiteral("850,00")));
    for (const QString& t : pag.Textos()) EXPECT_FALSE(t.contains(QStringLiteral("OCHOCIENTOS"))) << t.toStdString();
}

TEST_F(IB08, AnAmountTheCodeCannotHoldRefusesFinesAndInterest)
{
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    // An amount of 1.000.000,00 is over the 999.999,99 the message gives, so no preview is shown
    // and no page is made.
    w->Option1[2]->click();
    w->Numero.at(0)->setText(QStringLiteral("1.000.000,00"));
    w->Numero.at(1)->setText(QStringLiteral("0,00"));
    w->Numero.at(2)->setText(QStringLiteral("0,00"));
    w->Calc_Total();
    w->Cmd_Imprimir_Click();
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("Los importes no caben en el código de barras del "
                                         "formulario (hasta 999.999,99)...")});
    EXPECT_TRUE(w->Vista->isHidden());
    EXPECT_EQ(w->VSPrinter1()->PageCount(), 0);
}

TEST_F(IB08, StoredSlipsOfTheTaxpayerOnlyNewestFirst)
{
    const qlonglong cp01 = Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"),
                                    QStringLiteral("903-112233/07"));
    const qlonglong otro = Contribuyente(base->Datos(), QStringLiteral("OTRO"));
    const qlonglong cp01Otro = Registro(base->Datos(), otro, QDate(2004, 1, 1), QStringLiteral("20-12345678/6"),
                                        QStringLiteral("901-111111/01"));
    AccesoDatos& datos = base->Datos();
    // Two slips are inserted for this registration and one for the other taxpayer, each with a
    // total equal to its amount. The list must show only the first two, with the one of 01/05/2004
    // loaded.
    for (auto [clave, fecha, total] :
         {std::tuple{cp01, QDate(2004, 3, 1), 10.0}, std::tuple{cp01, QDate(2004, 5, 1), 20.0},
          std::tuple{cp01Otro, QDate(2004, 6, 1), 30.0}})
        datos.Ejecutar(
            QStringLiteral("INSERT INTO Form_IB08 (CP01_ID, IB08_FechaPago, IB08_Importe, IB08_Actualizacion, "
                           "IB08_Interes, IB08_Total, IB08_PosFiscal) VALUES (?, ?, ?, 0, 0, ?, '01/04')"),
            QStringLiteral("OK"), {clave, fecha, total, total});
    Dlg::Guion guion;
    ASSERT_TRUE(Abrir());
    ASSERT_EQ(w->List1->count(), 2);
    EXPECT_TRUE(w->List1->isHidden());
    EXPECT_EQ(w->Fecha0->text(), "01/05/2004");
    EXPECT_EQ(w->Numero.at(100)->text(), "20,00");

    // Store: a new slip of the window is inserted under the loaded registration.
    w->Cmd_Alta_Click();
    EXPECT_TRUE(w->IB08_ID->text().isEmpty());
    w->Cmd_Guardar_Click();
    EXPECT_EQ(guion.Mensajes().last(), "Complete la fecha...");
    w->Fecha0->setText(QStringLiteral("02/07/2004"));
    w->Cmd_Guardar_Click();
    EXPECT_EQ(guion.Mensajes().last(), "Complete los importes...");
    w->Numero.at(0)->setText(QStringLiteral("5,00"));
    w->Numero.at(1)->setText(QStringLiteral("0,00"));
    w->Numero.at(2)->setText(QStringLiteral("0,00"));
    w->Calc_Total();
    w->Cmd_Guardar_Click();
    // The count is filtered by CP01_ID, so the other taxpayer's slip is not counted.
    EXPECT_EQ(base->Crudo().Contar("Form_IB08", QStringLiteral("CP01_ID = %1").arg(cp01)), 3);
    EXPECT_EQ(w->List1->count(), 3);

    // Delete the loaded slip: the boxes keep their values.
    guion.Boton(Dlg::vbYes);
    w->Cmd_Borrar_Click();
    EXPECT_EQ(base->Crudo().Contar("Form_IB08", QStringLiteral("CP01_ID = %1").arg(cp01)), 2);
    EXPECT_EQ(w->List1->count(), 2);
}
