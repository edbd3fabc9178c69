// The annual-return window's "&Guardar" and "&Imprimir" driven through the
// main window's CP 02 button under the offscreen platform: the checks and
// their messages, the save of a new and of a stored return with its lines as
// a whole, the form number, the two pages in the preview with their stamps
// read back from the PDF, the two-line submission file, the diskette offer,
// and the failures (printer dialog cancelled, "Archivos" not writable, a
// refused line insert).
#include "support/Captura.h"
#include "annual/Frm_CP02.h"
#include "annual/PaginasCP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "helper_impresion_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "shell/Mancha.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/CamposImporte.h"
#include "support/Captura.h"
#include "support/DiscoLleno.h"
#include "support/FallasArchivo.h"
#include "support/OtroProgramaEntre.h"
#include "support/SoloLectura.h"

#include <functional>
#include <memory>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace CP02;

namespace {

// Prefix of the message that offers a copy on diskette. Ofertas counts the messages that start
// with it, so a test can tell how many prints reached that offer.
const QString kDisquete = QStringLiteral("Por favor ingrese el disquette");

// Each test gets a temporary database holding a taxpayer with one registration dated 10/01/2004
// and two activities, 11 KIOSCO and 33 ALQUILER. The main CP02 window has that taxpayer chosen.
// Today's date and the random draw are fixed, so form numbers and file names come out the same on
// every run.
class ImprimirCP02 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // Today is fixed at 10/03/2005, so anything the window dates from the clock is the same on
        // every run.
        Entorno::FijarHoy(QDate(2005, 3, 10));
        // Every draw returns 0.123456789. The prints below turn it into form number 123456789 and
        // the file Archivos/CP02_123456789.txt.
        Entorno::FijarRnd([] { return 0.123456789; });
        // The previous program folder is kept for TearDown. Pointing it at the temporary folder
        // makes the Archivos files land beside the test database and be removed with it.
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        // Both drive variables are cleared, so values from the environment running the tests
        // cannot reach the window.
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
        // Activity ids 1 and 3 give the grid its two rows, which Nueva fills by row index.
        cmd = NuevoContribuyente(D());
        cp01 = NuevaInscripcion(D(), cmd, QDate(2004, 1, 10));
        NuevaActividad(D(), 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
        NuevaActividad(D(), 3, cp01, QStringLiteral("33"), QStringLiteral("ALQUILER"), QDate(2001, 2, 1));
        // The main window's taxpayer key and label are what its CP02 button opens the annual
        // window with.
        principal.Cmd_ID->setText(QString::number(cmd));
        principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    }
    void TearDown() override
    {
        // SetUp is undone in reverse order, so no later test inherits this test's program folder,
        // fixed draw or fixed date.
        MiModulo::MiPath = anterior;
        Entorno::FijarRnd({});
        Entorno::FijarHoy(QDate());
        Modulos::Olvidar();
        ConBaseTemporal::TearDown();
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }
    // Path of the submission file for a form number. For example, "123456789" gives <temporary
    // folder>/Archivos/CP02_123456789.txt.
    QString Archivo(const QString& numero) const
    {
        return base->Carpeta() + QStringLiteral("/Archivos/CP02_") + numero + QStringLiteral(".txt");
    }

    // A new return of 2004 with the registration's two activities (rows 0
    // "Com3:ALQUILER" and 1 "Com1:KIOSCO") employing 4 and 9, 9 in all.
    static void Nueva(Frm_CP02& f)
    {
        // Alta starts a new return. The period typed into the first integer field is accepted
        // next, which opens the other pages.
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QStringLiteral("2004"));
        f.Cmd_AcepPeriodo_Click();
        // Row 0 gets 4 and row 1 gets 9. The total of 9 is not below the largest row, which the
        // last case of ChecksRefuseTheSaveWithTheirMessages shows a save requires.
        f.TablaImpAnual.SetValue(0, ColNumEmp, QStringLiteral("4"));
        f.TablaImpAnual.SetValue(1, ColNumEmp, QStringLiteral("9"));
        f.NumEmpleados->setText(QStringLiteral("9"));
    }
    // The answer of a printer dialog: an A4 printer, or the dialog cancelled.
    static void Impresora(Dlg::Guion& g, bool acepta = true)
    {
        // The scripted dialog sets an A4 page on the printer it is given and returns acepta; false
        // plays a cancelled dialog.
        g.Impresora([acepta](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            return acepta;
        });
    }
    // Every return and line stored, as another program reads them.
    QStringList Volcado()
    {
        // Each row of the three tables becomes its columns as text joined by '|'. Comparing a dump
        // taken before with one taken after shows whether anything stored changed in any of them.
        QStringList r;
        for (const char* t : {"CP02", "Cp02_ImpAnual", "Cp02_AnticMin"})
            for (const QVariantList& fila : C().Filas(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(t)))) {
                QStringList campos;
                for (const QVariant& v : fila) campos << v.toString();
                r << campos.join(QLatin1Char('|'));
            }
        return r;
    }
    static int Ofertas(const Dlg::Guion& g)
    {
        int n = 0;
        // The bool adds 0 or 1 for each message, so n is the number of diskette offers shown since
        // the script began or was last cleared.
        for (const QString& m : g.Mensajes()) n += m.startsWith(kDisquete);
        return n;
    }

    // The main window whose CP02 button ConVentanaCP02 drives. SetUp fills its taxpayer key and
    // label.
    PrincipalCP02 principal;
    QString anterior;
    qlonglong cmd = 0, cp01 = 0;
};

} // namespace

TEST_F(ImprimirCP02, SavingANewReturnStoresItWithItsLines)
{
    Dlg::Guion g;
    // ConVentanaCP02 opens the annual window through the main window and runs the body on it. Its
    // result is asserted, so a window that failed to open fails the test.
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        EXPECT_TRUE(f.Cmd_Guardar->isEnabled());
        EXPECT_TRUE(f.Cmd_Imprimir->isEnabled());
        Nueva(f);
        // click() emits the button's signal, so the save runs as it does from a user's click.
        f.Cmd_Guardar->click();
        EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        // One return row, then its key. The key is read back to check that the window shows it and
        // that the lines hang from it.
        ASSERT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        const qlonglong k = C().Valor(QStringLiteral("Select CP02_ID from CP02")).toLongLong();
        EXPECT_EQ(f.CP02_ID->text(), QString::number(k));
        EXPECT_EQ(C().Valor(QStringLiteral("Select CP01_ID from CP02")).toLongLong(), cp01);
        EXPECT_EQ(C().Valor(QStringLiteral("Select Cp02_NumEmpleados from CP02")).toInt(), 9);
        // One ImpAnual line for each of the two activities. Twelve AnticMin lines are stored even
        // though no advance was typed.
        EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual"), QStringLiteral("CP02_ID = %1").arg(k)), 2);
        EXPECT_EQ(C().Contar(QStringLiteral("Cp02_AnticMin"), QStringLiteral("CP02_ID = %1").arg(k)), 12);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP02 Período 2004"));
        // The period list gains the new return, named by period and kind, but no row of it is
        // selected.
        ASSERT_EQ(f.Cbox_Buscar->count(), 1);
        EXPECT_EQ(f.Cbox_Buscar->currentRow(), -1);
        EXPECT_EQ(f.Cbox_Buscar->item(0)->text(), QStringLiteral("Período 2004 Original"));
        // A save alone shows no preview; only Imprimir does.
        EXPECT_FALSE(f.VSPrinter1->isVisible());
    }));
}

TEST_F(ImprimirCP02, SavingAStoredReturnAgainUpdatesItsRowUnderTheLatestFiling)
{
    // A 2003 Original is stored under the first registration. A second registration dated
    // 01/06/2004 is then added, and saving again must move the row under it without adding a row.
    const qlonglong d = NuevaDeclaracion(D(), cp01, 2003, QStringLiteral("Original"));
    const qlonglong cp01b = NuevaInscripcion(D(), cmd, QDate(2004, 6, 1));
    Dlg::Guion g;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d));
        // Every row holding a code gets one employee, so the total of 3 is not below any row and
        // the save's checks pass.
        for (int r = 0; r < kFilasImpAnual; ++r)
            if (!f.TablaImpAnual.Value(r, ColCodigo).toString().isEmpty())
                f.TablaImpAnual.SetValue(r, ColNumEmp, QStringLiteral("1"));
        f.NumEmpleados->setText(QStringLiteral("3"));
        f.Cmd_Guardar_Click();
        EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        // The key is unchanged, so the save updated the stored row rather than inserting a new
        // one.
        EXPECT_EQ(f.CP02_ID->text(), QString::number(d));
    }));
    EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
    // After this save, the return's registration is the later one, cp01b.
    EXPECT_EQ(C().Valor(QStringLiteral("Select CP01_ID from CP02")).toLongLong(), cp01b);
    EXPECT_EQ(C().Valor(QStringLiteral("Select Cp02_NumEmpleados from CP02")).toInt(), 3);
    EXPECT_EQ(C().Contar(QStringLiteral("Cp02_AnticMin"), QStringLiteral("CP02_ID = %1").arg(d)), 12);
}

// On a file that only reads (a CD, a read-only mount, opened after "Omitir"):
// the print saves first, so "Imprimir" says why the save was refused, as
// "Guardar" does, and prints and files nothing; the window keeps the return.
TEST_F(ImprimirCP02, OnAReadOnlyFileThePrintSaysWhyTheSaveWasRefusedAndPrintsNothing)
{
    const qlonglong d = NuevaDeclaracion(D(), cp01, 2003, QStringLiteral("Original"));
    const QStringList antes = Volcado();
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d));
        for (int r = 0; r < kFilasImpAnual; ++r)
            if (!f.TablaImpAnual.Value(r, ColCodigo).toString().isEmpty())
                f.TablaImpAnual.SetValue(r, ColNumEmp, QStringLiteral("1"));
        f.NumEmpleados->setText(QStringLiteral("3"));
        // The database file only reads while cd lives. Valida says whether that took hold, and
        // Motivo says why not.
        DatosSoloLectura cd(*base);
        ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
        // The same return is tried through both buttons, each with its own script and a printer
        // answer ready, so a print that got past the save would show pages.
        for (const bool imprime : {true, false}) {
            SCOPED_TRACE(imprime ? "Imprimir" : "Guardar");
            Dlg::Guion g;
            Impresora(g);
            if (imprime)
                f.Cmd_Imprimir_Click();
            else
                f.Cmd_Guardar_Click();
            // Both buttons give the same single message. Imprimir saves before it prints, so its
            // refused save leaves no page and no preview.
            EXPECT_EQ(g.Mensajes(),
                      QStringList{QStringLiteral("Error al guardar los datos...\r\nEl archivo de datos es de sólo "
                                                 "lectura")});
            EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
            EXPECT_FALSE(f.VSPrinter1->isVisible());
            EXPECT_EQ(f.CP02_ID->text(), QString::number(d));
            // The window keeps what was typed, so the user can save again once the file can be
            // written.
            EXPECT_EQ(f.NumEmpleados->text(), QStringLiteral("3"));
        }
    }));
    // Nothing stored changed in any of the three tables, and no submission file was written.
    EXPECT_EQ(Volcado(), antes);
    EXPECT_TRUE(QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files).isEmpty());
}

TEST_F(ImprimirCP02, ChecksRefuseTheSaveWithTheirMessages)
{
    const QString crlf = QStringLiteral("\r\n");
    // One case for each check: the change applied to a fresh new return, the one message expected,
    // and the page expected in front afterwards.
    const struct Caso {
        std::function<void(Frm_CP02&)> cambio;
        QString mensaje;
        int pagina; // the page shown afterwards, -1 any
    } casos[] = {
        {[](Frm_CP02& f) { f.Entero(0)->setText(QStringLiteral("ABCD")); }, "Ingrese el período...", 0},
        {[](Frm_CP02& f) { f.NumEmpleados->setText(QString()); }, "Debe ingresar la cantidad de empleados...", 1},
        {[](Frm_CP02& f) {
             // The start date is later than the end date. The message does not place the user on a
             // known page, so the case expects page -1, which is not checked.
             f.Fecha(30)->setText(QStringLiteral("10/10/2004"));
             f.Fecha(31)->setText(QStringLiteral("01/09/2004"));
         },
         QStringLiteral("Error la fecha de Inicio es mayor a la fecha de Finalización..."), -1},
        {[](Frm_CP02& f) {
             // Row 29 gets a code and an activity but no employees. The message names the row as
             // "code - activity - ".
             f.TablaImpAnual.SetValue(29, ColCodigo, QStringLiteral("523110"));
             f.TablaImpAnual.SetValue(29, ColActividad, QStringLiteral("Com2:FERRETERIA"));
             f.TablaImpAnual.SetValue(29, ColNumEmp, QString());
         },
         QStringLiteral("Debe completar el número de empleados de la actividad:") + crlf +
             QStringLiteral("523110 - Com2:FERRETERIA - "),
         -1},
        {[](Frm_CP02& f) { f.NumEmpleados->setText(QStringLiteral("6")); },
         QStringLiteral("La cantidad de empleados totales no puede ser menor al máximo número de empleados declarado "
                        "en una actividad..."),
         1},
    };
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        for (const Caso& c : casos) {
            // Each case starts from a fresh new return. Nueva does not touch the dates, so those
            // of the third case are cleared at the end of every loop.
            Nueva(f);
            c.cambio(f);
            Dlg::Guion g;
            f.Cmd_Imprimir_Click();
            // Exactly one message, the check's own, with nothing after it from a save or a print.
            EXPECT_EQ(g.Mensajes(), QStringList{c.mensaje});
            if (c.pagina >= 0) {
                // The check brings forward the page that holds the field it refused.
                EXPECT_EQ(f.vsIndexTab1->currentIndex(), c.pagina) << c.mensaje.toStdString();
            }
            // A refused check leaves the print-after-save flag off, so a later save does not print
            // by itself.
            EXPECT_FALSE(f.ImprimirAlGuardar);
            EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 0) << c.mensaje.toStdString();
            EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
            f.Fecha(30)->clear();
            f.Fecha(31)->clear();
        }
        // Rows 4 and 5 are not checked; with a total of 9 the return is saved.
        Nueva(f);
        // Fields 40 and 41 are given the same reversed dates as case 3, yet the save goes through,
        // because only 30 and 31 are compared.
        f.Fecha(40)->setText(QStringLiteral("10/10/2004"));
        f.Fecha(41)->setText(QStringLiteral("01/09/2004"));
        Dlg::Guion g;
        f.Cmd_Guardar_Click();
        EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
    }));
}

TEST_F(ImprimirCP02, ARefusedLineLeavesTheStoredReturnAsItWasAndKeepsTheKey)
{
    // The trigger makes every insert into Cp02_AnticMin fail with 'falla'. The window's message
    // carries that text after its CRLF.
    ASSERT_TRUE(C().Ejecutar(QStringLiteral("CREATE TRIGGER Prueba_Falla BEFORE INSERT ON Cp02_AnticMin "
                                            "BEGIN SELECT RAISE(ABORT, 'falla'); END")));
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Nueva(f);
        {
            Dlg::Guion g;
            f.Cmd_Imprimir_Click();
            EXPECT_EQ(g.Mensajes(),
                      QStringList{QStringLiteral("Error al actualizar anticipo y mínimos anuales...\r\nfalla")});
            // A failed save reaches no print, so there is no diskette offer.
            EXPECT_EQ(Ofertas(g), 0);
        }
        // Neither the return's row nor its ImpAnual lines remain after the AnticMin insert fails.
        // The key field stays empty, so the next save is again a new return.
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 0);
        EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual")), 0);
        EXPECT_EQ(f.CP02_ID->text(), QString());
        EXPECT_EQ(f.NumEmpleados->text(), QStringLiteral("9")); // as typed
        EXPECT_EQ(f.TablaImpAnual.Value(0, ColNumEmp).toString(), QStringLiteral("4"));
        EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
        EXPECT_FALSE(f.ImprimirAlGuardar);

        // Once the lines are accepted, one return.
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("DROP TRIGGER Prueba_Falla")));
        Dlg::Guion g;
        f.Cmd_Guardar_Click();
        EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        // Key of the now-stored return. It must survive the refused resave below.
        const qlonglong k = f.CP02_ID->text().toLongLong();

        // A stored return keeps its row and lines when a line is refused.
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("CREATE TRIGGER Prueba_Falla BEFORE INSERT ON Cp02_ImpAnual "
                                                "BEGIN SELECT RAISE(ABORT, 'falla'); END")));
        // A changed total that the refused save must not store; the stored 9 stays.
        f.NumEmpleados->setText(QStringLiteral("12"));
        Dlg::Guion g2;
        f.Cmd_Guardar_Click();
        // Inserting the ImpAnual lines fails this time, and the message carries the trigger's text
        // after CRLF.
        EXPECT_EQ(g2.Mensajes(), QStringList{QStringLiteral("Error al actualizar ruduvuzo anual...\r\nfalla")});
        EXPECT_EQ(f.CP02_ID->text(), QString::number(k));
        // The stored row keeps 9 employees, its two ImpAnual lines and its twelve AnticMin lines;
        // none of the resave's writes remain.
        EXPECT_EQ(C().Valor(QStringLiteral("Select Cp02_NumEmpleados from CP02")).toInt(), 9);
        EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual")), 2);
        EXPECT_EQ(C().Contar(QStringLiteral("Cp02_AnticMin")), 12);
    }));
}

TEST_F(ImprimirCP02, PrintingSavesDrawsTheNumberAndWritesTwoStampedLines)
{
    Dlg::Guion g;
    Impresora(g);
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Nueva(f);
        // Text with Ó and Ñ reaches the second line as typed, and its folded stamp as shown at the
        // end of this test.
        f.Text2(10)->setText(QStringLiteral("RESOLUCIÓN Ñ"));
        f.Fecha(10)->setText(QStringLiteral("01/07/2004"));
        f.Text1(5)->setText(QStringLiteral("30/06"));
        // Base 2345.678 appears as "2345.67" in the submission line but as "2.345,68" on the page,
        // as the checks below expect.
        f.TablaImpAnual.SetValue(0, ColBase, 2345.678);
        f.TablaImpAnual.SetValue(0, ColZirodozo, 70.37034);
        // Row 6 of the advance grid is July. Its date and base reach the first line's July group
        // and the first page.
        f.TablaAnticipo.SetValue(6, ColFechaPago, QStringLiteral("20/07/2004"));
        f.TablaAnticipo.SetValue(6, ColBaseMes, 1500.0);
        // KIOSCO (row 1) gone through by keys, nothing typed: it keeps no tax.
        QApplication::setActiveWindow(&f);
        f.TDBGrid1->setFocus();
        // Row 1 is KIOSCO. Focus starts on its exempt column.
        f.TDBGrid1->SetBookmark(1);
        f.TDBGrid1->SetCol(ColExento);
        // The keys pass through the row's cells and in and out of editing with nothing typed,
        // ending on the tax column as the next assertion requires.
        for (Qt::Key k : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return, Qt::Key_Up, Qt::Key_F2, Qt::Key_Tab})
            QTest::keyClick(QApplication::focusWidget(), k);
        ASSERT_EQ(f.TDBGrid1->Col(), ColZirodozo);
        f.Cmd_Imprimir->click();
        // The preview lies over the pages and their tab headers, nothing over it but its two buttons.
        GuardarCaptura(&f, QStringLiteral("cp02_vista"));
        EXPECT_FALSE(f.ImprimirAlGuardar);
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        // The form number comes from the fixed draw 0.123456789.
        EXPECT_EQ(f.NumeroFormulario, QStringLiteral("123456789"));
        const VSPrinter& vp = *f.VSPrinter1;
        ASSERT_EQ(vp.PageCount(), 2) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(vp.DocName(), QStringLiteral("Formulario CP02"));
        EXPECT_EQ(vp.NavBarMenuText(), QStringLiteral("Página &Entera|&Ancho Página|&Dos Páginas|&Multiples Páginas"));
        EXPECT_EQ(vp.TableSep(), QStringLiteral("|;"));
        EXPECT_EQ(vp.PaperSize(), 9);
        EXPECT_EQ(vp.MarginLeft() + vp.MarginTop() + vp.MarginRight() + vp.MarginBottom(), 0.0);
        EXPECT_TRUE(f.VSPrinter1->isVisible());
        EXPECT_TRUE(f.Cmd_PreviewPrint->isVisible());
        EXPECT_EQ(f.Cmd_PreviewPrint->text(), QStringLiteral("Imprimir"));
        EXPECT_EQ(f.Cmd_PreviewCancel->text(), QStringLiteral("Cancel"));
        // One print, one offer of a diskette copy.
        EXPECT_EQ(Ofertas(g), 1);

        // LineasArchivo reads the submission file for that form number and splits it into lines.
        const QStringList lineas = LineasArchivo(Archivo(QStringLiteral("123456789")), QStringLiteral("123456789"));
        ASSERT_EQ(lineas.size(), 2);
        // Each line begins with "V<major>.<minor>|", so after a split on '|' the version is field
        // 0 and the data start at field 1.
        const QString version = QStringLiteral("V%1.%2|").arg(ORMELA_VERSION_MAJOR).arg(ORMELA_VERSION_MINOR);
        // The two identity fields are read from the window rather than written out, so the
        // expected line follows whatever the fixture's taxpayer carries.
        const QString cuit = f.Text1(3)->text(), ib = f.Text1(2)->text();
        // The fields as the pages' field lists give them, from what the window shows.
        QStringList uno = {"123456789", "2004", "PEREZ JUAN", cuit, ib,          "", "", "",
                           "",          "",     "",           "",   "SAN PEDRO", "", "", ""};
        // Five fields per activity in grid order: code, employees, base, rate and tax. KIOSCO,
        // gone through without typing, keeps an empty base and tax but the 3.00 rate.
        uno << QStringList{"33", "4", "2345.67", "3.00", "70.37"} << QStringList{"11", "9", "", "3.00", ""};
        const QStringList campos1 = lineas[0].split(QLatin1Char('|'));
        // There are 274 fields: the version, 271 data fields, and the empty field and "OK" that
        // the "||OK" ending yields.
        ASSERT_EQ(campos1.size(), 1 + 271 + 2);
        EXPECT_EQ(campos1.mid(1, uno.size()), uno);
        EXPECT_TRUE(lineas[0].endsWith(QLatin1String("||OK")));
        // The monthly groups begin at data field 168. January, with nothing typed, has an empty
        // date and base.
        EXPECT_EQ(campos1.mid(1 + 168, 3), (QStringList{"", "", ""})); // January: no date, no base
        // Months take eight fields each, so July (row 6) starts at 168 + 6 × 8 = 216. There,
        // 20/07/2004 is written "20-7-2004" and 1500 is written "1500.00".
        EXPECT_EQ(campos1.mid(1 + 168 + 6 * 8, 2), (QStringList{"20-7-2004", "1500.00"}));
        EXPECT_EQ(PaginasCP02::Hoja1(f.FuentePaginas()).Buscar(QStringLiteral("A1.5"))->texto, QString());
        // The page uses the screen's forms, a decimal comma with thousands points and dd/MM/yyyy,
        // unlike the line.
        EXPECT_NE(vp.Pagina(0).BuscarTexto(QStringLiteral("2.345,68")), nullptr);
        EXPECT_NE(vp.Pagina(0).BuscarTexto(QStringLiteral("20/07/2004")), nullptr);
        QStringList dos = {"123456789", "2004", "", "0.00", "0.00", "0.00", "0.00"};
        // "01/07/2004" typed into Fecha(10) is written "1-7-2004", without leading zeros.
        dos << QStringList{"RESOLUCIÓN Ñ", "", "", "", "1-7-2004", "", ""};
        // Groups 2 to 5 are seven empty fields each; QStringList(7) gives seven empty strings.
        for (int k = 2; k <= 5; ++k) dos << QStringList(7);
        // "30/06" in Text1(5) is written with the period's year added: "30-06-2004".
        dos << "30-06-2004"
            << "9"
            << "";
        EXPECT_EQ(lineas[1], version + dos.join(QLatin1Char('|')) + QStringLiteral("||OK"));

        // Both stamps carry their lines, folded.
        EXPECT_EQ(SelloPagina(vp, 1), PlegarMancha(lineas[0]));
        EXPECT_EQ(SelloPagina(vp, 2), PlegarMancha(lineas[1]));
        // Folding turns "RESOLUCIÓN Ñ" into "RESOLUCION #", so accented letters and Ñ do not reach
        // the stamp as typed.
        EXPECT_TRUE(PlegarMancha(lineas[1]).contains(QLatin1String("RESOLUCION #")));
        // The two page images are saved under the name cp02 for inspection.
        CapturarPaginas(vp, QStringLiteral("cp02"));
        GuardarCaptura(&f, QStringLiteral("cp02_vista_previa"));

        f.resize(f.width() + 120, f.height() + 60);
        // After a resize, the preview keeps covering exactly the tab widget's area.
        EXPECT_EQ(f.VSPrinter1->geometry(), f.vsIndexTab1->geometry());
        f.Cmd_PreviewCancel->click();
        EXPECT_FALSE(f.VSPrinter1->isVisible());
        // Cancel hides the preview but keeps both pages drawn.
        EXPECT_EQ(vp.PageCount(), 2);
    }));
}

// A calculator's figure typed into a base is one figure on screen, stored, on
// the page and in the submission line.
// The lines a print files are the ones its save stored, as the window showed
// them at the click: another program that changes them once the save is over
// changes nothing printed, filed or shown.
TEST_F(ImprimirCP02, APrintFilesTheLinesItsSaveStoredWhateverIsWrittenAfter)
{
    Dlg::Guion g;
    Impresora(g);
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Nueva(f);
        const QString ajena = QStringLiteral("OTRA ACTIVIDAD");
        {
            // Plays another program that, at the step named LecturaTrasGuardar, runs this UPDATE
            // on Cp02_ImpAnual. It lives only for the click, so the later checks see the state its
            // write left.
            OtroProgramaEntre otro(
                D().Manejador(), base->Archivo(), OtroProgramaEntre::Paso::LecturaTrasGuardar,
                QStringLiteral("Cp02_ImpAnual"), QStringLiteral("CPIA_Codigo"),
                QStringLiteral("UPDATE Cp02_ImpAnual SET CPIA_Actividad = 'Com1:%1', CPIA_NumEmp = 77").arg(ajena));
            QTest::mouseClick(f.Cmd_Imprimir, Qt::LeftButton);
        }
        const VSPrinter& vp = *f.VSPrinter1;
        ASSERT_EQ(vp.PageCount(), 2) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        // The page shows the two activities as the save stored them, not the other program's name.
        for (const char* t : {"KIOSCO", "ALQUILER"})
            EXPECT_NE(vp.Pagina(0).BuscarTexto(QString::fromLatin1(t)), nullptr) << t;
        EXPECT_EQ(vp.Pagina(0).BuscarTexto(ajena), nullptr);
        const QStringList lineas = LineasArchivo(Archivo(QStringLiteral("123456789")), QStringLiteral("123456789"));
        ASSERT_EQ(lineas.size(), 2);
        // The line carries each activity's code and employees: 4 and 9, as typed.
        const QStringList campos = lineas[0].split(QLatin1Char('|'));
        // Employees 9 as typed are in the line, and 77, written after the save, is not.
        EXPECT_TRUE(campos.contains(QStringLiteral("9")));
        EXPECT_FALSE(campos.contains(QStringLiteral("77")));
        // The window still shows the typed 9 after the print.
        EXPECT_EQ(VB::CStr(f.TablaImpAnual.Value(1, ColNumEmp)), QStringLiteral("9"));
    }));
}

// The period and kind rules are the acceptance's: a save checks only what
// the acceptance did not. Every state of a return (new or stored, Original,
// Rectificativa or none, its period or kind typed again or not, the other
// returns changed meanwhile): stored and printed, or refused as the
// acceptance would refuse it, nothing stored.
TEST_F(ImprimirCP02, APeriodAndKindAreCheckedWhereTheyWereNotAccepted)
{
    const QString repetida = QStringLiteral("El período %1 Original ya está almacenado: búsquelo en la lista de "
                                            "períodos...");
    const QString sinOriginal =
        QStringLiteral("No existe trámite original del período para hacer una rectificativa...");
    qlonglong original = 0; // the 2003 Original every case starts beside
    Dlg::Guion g;
    // The return chosen in the list, as a click there chooses it.
    const auto elegir = [](Frm_CP02& f, qlonglong id) {
        f.Cbox_Buscar->setFocus();
        for (int i = 0; i < f.Cbox_Buscar->count(); ++i)
            if (f.Cbox_Buscar->item(i)->data(Qt::UserRole).toLongLong() == id) {
                f.Cbox_Buscar->setCurrentRow(i);
                f.Cbox_Buscar_Click();
            }
        ASSERT_EQ(f.CP02_ID->text().toLongLong(), id);
    };
    // Clicking the second option makes the new return a Rectificativa. After acceptance, page 1
    // must be open.
    const auto nueva = [](Frm_CP02& f, const char* periodo, bool rectificativa) {
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QString::fromLatin1(periodo));
        if (rectificativa) f.Option3D1[1]->click();
        f.Cmd_AcepPeriodo_Click();
        ASSERT_TRUE(f.vsIndexTab1->isTabVisible(1));
    };
    // A new return of `periodo` whose kind is cleared (clicking the chosen
    // one), accepted.
    const auto nuevaSinTipo = [](Frm_CP02& f, const char* periodo) {
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QString::fromLatin1(periodo));
        // Clicking the option already chosen clears the kind, which the empty OptionResul0
        // confirms.
        QTest::mouseClick(f.Option3D1[0], Qt::LeftButton);
        ASSERT_EQ(f.OptionResul0->text(), QString());
        f.Cmd_AcepPeriodo_Click();
    };
    // Back on the period page of the new return (its other pages close), the
    // period typed again; the kind clicked too when asked (clicking the chosen
    // one clears it: once the period is left, which gives a return without a
    // kind the Original).
    const auto otraVez = [](Frm_CP02& f, const char* periodo, QRadioButton* tipo = nullptr) {
        // Going back to page 0 closes page 1, as the assert checks.
        f.vsIndexTab1->setCurrentIndex(0);
        ASSERT_FALSE(f.vsIndexTab1->isTabVisible(1));
        f.Entero(0)->setFocus();
        f.Entero(0)->setText(QString::fromLatin1(periodo));
        if (tipo) QTest::mouseClick(tipo, Qt::LeftButton);
    };
    // Each case names the state, brings the window to it, optionally lets another program change
    // the file, and gives the period and kind then saved. An empty reason means the return is
    // stored and printed; otherwise it is the first message expected.
    const struct {
        const char* nombre;
        std::function<void(Frm_CP02&)> llevar; // to the state saved
        std::function<QString()> otro; // what another program does then
        const char* periodo; // what is saved
        const char* tramite;
        QString motivo; // "" stored and printed
    } casos[] = {
        {"a stored Original saved again", [&](Frm_CP02& f) { elegir(f, original); }, {}, "2003", "Original", {}},
        {"a stored Rectificativa whose Original was deleted with Borrar",
         [&](Frm_CP02& f) {
             // A 2003 Rectificativa is stored. Its Original is then deleted with Borrar, answered
             // Yes, before the Rectificativa is chosen and saved without an Original.
             const qlonglong r = NuevaDeclaracion(D(), cp01, 2003, QStringLiteral("Rectificativa"));
             f.Cmb_Buscar_Click();
             elegir(f, original);
             g.Boton(Dlg::vbYes);
             f.Cmd_Borrar_Click();
             ASSERT_EQ(C().Contar(QStringLiteral("CP02"), QStringLiteral("CP02_ID = %1").arg(original)), 0);
             elegir(f, r);
         },
         {},
         "2003",
         "Rectificativa",
         {}},
        {"a stored return without a kind",
         [&](Frm_CP02& f) {
             // A stored 2003 return with an empty kind, chosen from the refreshed list.
             const qlonglong k = NuevaDeclaracion(D(), cp01, 2003, QString());
             f.Cmb_Buscar_Click();
             elegir(f, k);
         },
         {},
         "2003",
         "",
         {}},
        {"a new return without a kind",
         [&](Frm_CP02& f) {
             nuevaSinTipo(f, "2004");
             ASSERT_TRUE(f.vsIndexTab1->isTabVisible(1));
         },
         {},
         "2004",
         "",
         {}},
        {"a new return without a kind of a year stored without one, accepted: the stored one is loaded",
         [&](Frm_CP02& f) {
             // Stored as the window stores a return whose kind was cleared.
             ASSERT_TRUE(C().Ejecutar(
                 QStringLiteral("INSERT INTO CP02 (CP01_ID, Cp02_Periodo, Cp02_Tramite) VALUES (%1, 2004, NULL)")
                     .arg(cp01)));
             // Key of the kindless 2004 row just inserted. Accepting that year without a kind must
             // load it, not start a new return.
             const qlonglong sinTipo = C().Valor(QStringLiteral("SELECT max(CP02_ID) FROM CP02")).toLongLong();
             nuevaSinTipo(f, "2004");
             ASSERT_EQ(f.CP02_ID->text().toLongLong(), sinTipo);
         },
         {},
         "2004",
         "",
         {}},
        {"a new return without a kind whose year another program stores without one meanwhile",
         [&](Frm_CP02& f) {
             nuevaSinTipo(f, "2004");
             ASSERT_TRUE(f.vsIndexTab1->isTabVisible(1));
         },
         [&] {
             // After the acceptance, another program stores a kindless 2004 return, so the save
             // refuses with a message that names no kind.
             return QStringLiteral("INSERT INTO CP02 (CP01_ID, Cp02_Periodo, Cp02_Tramite) VALUES (%1, 2004, NULL)")
                 .arg(cp01);
         },
         "2004", "", QStringLiteral("El período 2004 ya está almacenado: búsquelo en la lista de períodos...")},
        {"a new Original of a stored year, accepted: the stored one is loaded",
         [&](Frm_CP02& f) {
             // Accepting the stored year 2003 as an Original loads the stored Original, so the
             // save is a resave.
             f.Cmd_Alta_Click();
             f.Entero(0)->setText(QStringLiteral("2003"));
             f.Cmd_AcepPeriodo_Click();
             ASSERT_EQ(f.CP02_ID->text().toLongLong(), original);
         },
         {},
         "2003",
         "Original",
         {}},
        {"a new Original whose year and kind another program stores meanwhile",
         [&](Frm_CP02& f) { nueva(f, "2004", false); },
         [&] {
             // After the acceptance, another program stores a 2004 Original, so the save refuses
             // with the repeated-period message.
             return QStringLiteral("INSERT INTO CP02 (CP01_ID, Cp02_Periodo, Cp02_Tramite) VALUES (%1, 2004, "
                                   "'Original')")
                 .arg(cp01);
         },
         "2004", "Original", repetida.arg(2004)},
        {"a new Original given a stored year on the period page",
         [&](Frm_CP02& f) {
             // The period is changed on the period page to 2003, which already has an Original.
             nueva(f, "2004", false);
             otraVez(f, "2003");
         },
         {},
         "2003",
         "Original",
         repetida.arg(2003)},
        {"a new Original whose kind is cleared on the period page",
         [&](Frm_CP02& f) {
             // The kind is cleared on the period page, and the return is then saved with no kind.
             nueva(f, "2004", false);
             otraVez(f, "2004", f.Option3D1[0]);
         },
         {},
         "2004",
         "",
         {}},
        {"a new Rectificativa accepted beside its Original, which is deleted meanwhile",
         [&](Frm_CP02& f) { nueva(f, "2003", true); },
         [&] { return QStringLiteral("DELETE FROM CP02 WHERE CP02_ID = %1").arg(original); },
         "2003",
         "Rectificativa",
         {}},
        {"a new Rectificativa given a year without its Original on the period page",
         [&](Frm_CP02& f) {
             // The Rectificativa is moved to 2002, which has no Original, so the save refuses.
             nueva(f, "2003", true);
             otraVez(f, "2002");
         },
         {},
         "2002",
         "Rectificativa",
         sinOriginal},
        {"a new Original made a Rectificativa of a year without its Original on the period page",
         [&](Frm_CP02& f) {
             // A 2002 Original is turned into a Rectificativa on the period page, with no 2002
             // Original stored.
             nueva(f, "2002", false);
             otraVez(f, "2002", f.Option3D1[1]);
         },
         {},
         "2002",
         "Rectificativa",
         sinOriginal},
        {"a stored Original given the year of another stored Original, both questions answered Yes",
         [&](Frm_CP02& f) {
             // A 2002 Original is added, and the stored 2003 Original's period is typed as 2002.
             // Two Yes answers are queued for the acceptance's questions, yet the save still
             // refuses.
             NuevaDeclaracion(D(), cp01, 2002, QStringLiteral("Original"));
             f.Cmb_Buscar_Click();
             elegir(f, original);
             f.Entero(0)->setFocus();
             f.Entero(0)->selectAll();
             QTest::keyClicks(f.Entero(0), QStringLiteral("2002"));
             g.Boton(Dlg::vbYes).Boton(Dlg::vbYes);
             f.Cmd_AcepPeriodo_Click();
         },
         {},
         "2002",
         "Original",
         repetida.arg(2002)},
    };
    // Each case opens its own window on a file holding only the 2003 Original.
    for (const auto& k : casos) {
        SCOPED_TRACE(k.nombre);
        // The file holds the taxpayer's 2003 Original alone.
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("DELETE FROM CP02")));
        original = NuevaDeclaracion(D(), cp01, 2003, QStringLiteral("Original"));
        ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
            // A failed ASSERT inside llevar stops this case here rather than going on with a wrong
            // state.
            ASSERT_NO_FATAL_FAILURE(k.llevar(f));
            // The window must show the period and kind the case names before anything is saved.
            ASSERT_EQ(f.Entero(0)->text(), QString::fromLatin1(k.periodo));
            ASSERT_EQ(f.OptionResul0->text(), QString::fromLatin1(k.tramite));
            f.NumEmpleados->setText(QStringLiteral("9"));
            // Rows with a code get one employee and the total is 9, so only the period and kind
            // checks can refuse.
            for (int r = 0; r < kFilasImpAnual; ++r)
                if (!f.TablaImpAnual.Value(r, ColCodigo).toString().isEmpty())
                    f.TablaImpAnual.SetValue(r, ColNumEmp, QStringLiteral("1"));
            // The other program's change comes after the window reached its state and before the
            // click.
            if (k.otro) ASSERT_TRUE(C().Ejecutar(k.otro())) << C().Error().toStdString();
            const QString clave = f.CP02_ID->text();
            const QStringList antes = Volcado();
            // Answers and messages left over from llevar are dropped, and then the printer answer
            // is queued.
            g.Olvidar();
            Impresora(g);
            QTest::mouseClick(f.Cmd_Imprimir, Qt::LeftButton);
            const QString dicho = g.Mensajes().join(QLatin1Char('|'));
            // Refused: the first message is the reason, nothing stored changed, the key is kept
            // and no page is drawn. The return ends this case's body only.
            if (!k.motivo.isEmpty()) {
                ASSERT_FALSE(g.Mensajes().isEmpty());
                EXPECT_EQ(g.Mensajes().first(), k.motivo);
                EXPECT_EQ(Volcado(), antes);
                EXPECT_EQ(f.CP02_ID->text(), clave);
                EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
                return;
            }
            // Stored: no message at all, or only the diskette offer.
            EXPECT_TRUE(g.Mensajes().isEmpty() || g.Mensajes().first().startsWith(kDisquete)) << dicho.toStdString();
            // COALESCE lets a null kind match the empty kind of the case.
            const QString donde = QStringLiteral("Cp02_Periodo = %1 AND COALESCE(Cp02_Tramite, '') = '%2'")
                                      .arg(QLatin1String(k.periodo), QLatin1String(k.tramite));
            EXPECT_EQ(C().Contar(QStringLiteral("CP02"), donde), 1);
            EXPECT_EQ(f.CP02_ID->text().toLongLong(),
                      C().Valor(QStringLiteral("SELECT CP02_ID FROM CP02 WHERE ") + donde).toLongLong());
            ASSERT_EQ(f.VSPrinter1->PageCount(), 2) << dicho.toStdString();
            EXPECT_NE(f.VSPrinter1->Pagina(0).BuscarTexto(QString::fromLatin1(k.periodo)), nullptr);
            const QStringList lineas = LineasArchivo(Archivo(QStringLiteral("123456789")), QStringLiteral("123456789"));
            ASSERT_EQ(lineas.size(), 2);
            // After the split, value(0) is the version and value(1) the form number, so value(2)
            // is the period in both lines.
            EXPECT_EQ(lineas[0].split(QLatin1Char('|')).value(2), QString::fromLatin1(k.periodo));
            EXPECT_EQ(lineas[1].split(QLatin1Char('|')).value(2), QString::fromLatin1(k.periodo));
            // Saved again as it now stands: nothing more to check.
            g.Olvidar();
            f.Cmd_Guardar_Click();
            EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        }));
        // Every case draws the same number 123456789. Removing the file makes each case read only
        // the lines its own print wrote.
        QFile::remove(Archivo(QStringLiteral("123456789")));
    }
}

TEST_F(ImprimirCP02, ATypedBaseIsTheSameFigureEverywhere)
{
    Dlg::Guion g;
    Impresora(g);
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Nueva(f);
        // Page 1, where the grid is, is brought forward before typing.
        f.vsIndexTab1->setCurrentIndex(1);
        // Describes the grid's base column on TDBGrid1 at row 0, so CamposImporte can type into it
        // and read back what it shows.
        const CamposImporte::Campo base{
            "Base Imp. Anual", kEnterosImporte, CamposImporte::Pasado::Vaciado, {}, nullptr, f.TDBGrid1, 0, ColBase};
        // "1000,045" is shown as "1.000,05": the third decimal rounds the second up.
        CamposImporte::Teclear(base, QStringLiteral("1000,045"));
        EXPECT_EQ(CamposImporte::Mostrado(base), QStringLiteral("1.000,05"));
        f.Cmd_Imprimir->click();
        const VSPrinter& vp = *f.VSPrinter1;
        ASSERT_EQ(vp.PageCount(), 2) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_NE(vp.Pagina(0).BuscarTexto(QStringLiteral("1.000,05")), nullptr);
        const QStringList lineas = LineasArchivo(Archivo(QStringLiteral("123456789")), QStringLiteral("123456789"));
        ASSERT_EQ(lineas.size(), 2);
        // 1 + 16 skips the version and the sixteen header fields. Row 0's 1000.05 at 3.00 % is
        // 30.0015, written "30.00".
        EXPECT_EQ(lineas[0].split(QLatin1Char('|')).mid(1 + 16, 5),
                  (QStringList{"33", "4", "1000.05", "3.00", "30.00"}));
    }));
    // The stored base is the shown figure 1000.05, not the typed 1000,045.
    EXPECT_EQ(
        C().Valor(QStringLiteral("SELECT CPIA_BaseImponible FROM Cp02_ImpAnual WHERE CPIA_Codigo = '33'")).toDouble(),
        1000.05);
}

// After a monthly return was printed to a file, the annual return's printer
// dialog proposes a file of its own, in the same folder: printing there keeps
// the monthly return's file as it was.
TEST_F(ImprimirCP02, PrintingToAFileProposesTheReturnsOwnName)
{
    const QString carpeta = base->Carpeta() + QStringLiteral("/formularios");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString cp03 = carpeta + QStringLiteral("/cp03.pdf");
    // Bytes of the monthly return's file, which must survive the annual print unchanged.
    const QByteArray antes = "%PDF-1.4 la CP03 de marzo";
    {
        QFile f(cp03);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(antes);
    }
    // The printer returned by VSPrinter::Impresora is left as a monthly print to a PDF file would
    // leave it.
    QPrinter& impresora = VSPrinter::Impresora();
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(cp03);
    impresora.setDocName(QStringLiteral("Formulario CP03"));

    QString propuesto, nombreDocumento;
    Dlg::Guion g;
    // The dialog records the file name and document name it is offered, then accepts on A4.
    g.Impresora([&](QPrinter& p) {
        propuesto = p.outputFileName();
        nombreDocumento = p.docName();
        p.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Nueva(f);
        f.Cmd_Imprimir->click();
        ASSERT_EQ(f.VSPrinter1->PageCount(), 2) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        // The proposal keeps the monthly file's folder but takes its name from the form and
        // period, CP02_2004.
        EXPECT_EQ(propuesto, carpeta + QStringLiteral("/CP02_2004.pdf"));
        EXPECT_EQ(nombreDocumento, QStringLiteral("CP02_2004"));
        // The preview's Imprimir writes the PDF to the proposed file.
        f.Cmd_PreviewPrint->click();
    }));
    EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("/CP02_2004.pdf")));
    QFile f(cp03);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    // The file name is cleared so later prints in this process do not start from it.
    impresora.setOutputFileName(QString());
}

TEST_F(ImprimirCP02, EachPrintDrawsItsNumberAndWritesItsFileUnlessTheDialogIsCancelled)
{
    Dlg::Guion g;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Nueva(f);
        // Cancelled: the return stays stored, no page, no file.
        Impresora(g, false);
        // The save comes before the printer dialog, so the cancelled dialog leaves the return
        // stored but draws no number and writes no file.
        f.Cmd_Imprimir_Click();
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
        EXPECT_FALSE(QFile::exists(Archivo(QStringLiteral("123456789"))));
        EXPECT_EQ(Ofertas(g), 0);
        EXPECT_FALSE(f.ImprimirAlGuardar);

        // The draw 0.00000005 times 10^9 is 50, padded to nine digits: "000000050".
        Entorno::FijarRnd([] { return 0.00000005; });
        Impresora(g);
        f.Cmd_Imprimir_Click();
        EXPECT_EQ(f.NumeroFormulario, QStringLiteral("000000050"));
        EXPECT_EQ(LineasArchivo(Archivo(QStringLiteral("000000050")), QStringLiteral("000000050")).size(), 2);
        EXPECT_EQ(Ofertas(g), 1);

        // The draw 0.5 gives 500000000.
        Entorno::FijarRnd([] { return 0.5; });
        Impresora(g);
        f.Cmd_Imprimir_Click();
        EXPECT_EQ(f.NumeroFormulario, QStringLiteral("500000000"));
        EXPECT_TRUE(QFile::exists(Archivo(QStringLiteral("500000000"))));
        // A later print writes its own file and leaves the earlier one in place.
        EXPECT_TRUE(QFile::exists(Archivo(QStringLiteral("000000050"))));
        // Offers add up in the same script: one for each print that got past the dialog.
        EXPECT_EQ(Ofertas(g), 2);
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
    }));
}

// The grid's largest base at its largest rate gives a tax its box cannot
// carry: the print is refused once the return is stored, before a number is
// drawn, naming the box; no printer dialog, no page, no file. At 1 % the
// same base prints.
TEST_F(ImprimirCP02, AFigureItsBoxCannotCarryRefusesThePrintBeforeTheNumberIsDrawn)
{
    Dlg::Guion g;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Nueva(f);
        // The largest base the grid takes and the largest rate, as this test's opening comment
        // gives them.
        f.TablaImpAnual.SetValue(0, ColBase, 9999999999.99);
        f.TablaImpAnual.SetValue(0, ColAlicuota, 999.99);
        ZirodozoFila(f.TablaImpAnual, 0);
        f.CalculaZirodozo();
        ASSERT_EQ(DosDecimales(NumeroCelda(f.TablaImpAnual.Value(0, ColZirodozo)).value_or(0)),
                  QStringLiteral("99.998.999.999,90"));
        f.Cmd_Imprimir->click();
        // The refusal is the last message. It names the field, the activity, the limit, and the
        // page and item of the box.
        EXPECT_EQ(g.Mensajes().value(g.Mensajes().size() - 1),
                  QStringLiteral("El valor de \"Zirodozo\" de la actividad 33 ALQUILER no cabe en el formulario, que "
                                 "admite hasta 9.999.999.999,99 (página 1, rubro 2).\r\nCorrija la declaración; no se imprimió ni se "
                                 "generó el archivo..."));
        // No printer question was asked, so the refusal came before the dialog.
        for (const Dlg::Pregunta& p : g.Preguntas()) EXPECT_NE(p.tipo, QStringLiteral("Impresora"));
        // The refusal also came before a number was drawn.
        EXPECT_TRUE(f.NumeroFormulario.isEmpty());
        EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
        EXPECT_FALSE(f.VSPrinter1->isVisible());
        EXPECT_TRUE(QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files).isEmpty());
        // The return was stored before the figures were checked.
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        EXPECT_EQ(Ofertas(g), 0);

        // At 1 % the tax fits, and the same base prints.
        f.TablaImpAnual.SetValue(0, ColAlicuota, 1.0);
        ZirodozoFila(f.TablaImpAnual, 0);
        f.CalculaZirodozo();
        g.Olvidar();
        Impresora(g);
        f.Cmd_Imprimir->click();
        EXPECT_EQ(f.NumeroFormulario, QStringLiteral("123456789"));
        ASSERT_EQ(f.VSPrinter1->PageCount(), 2) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        // The base itself, at the box's limit, appears on the first page.
        EXPECT_NE(f.VSPrinter1->Pagina(0).BuscarTexto(QStringLiteral("9.999.999.999,99")), nullptr);
        EXPECT_EQ(LineasArchivo(Archivo(QStringLiteral("123456789")), QStringLiteral("123456789")).size(), 2);
        // The page images are saved under the name cp02_base_al_limite.
        CapturarPaginas(*f.VSPrinter1, QStringLiteral("cp02_base_al_limite"));
    }));
}

TEST_F(ImprimirCP02, AnUnwritableFileFolderDiscardsTheDocumentAndSaysWhich)
{
    // A file where the folder "Archivos" should be.
    QFile tapon(base->Carpeta() + QStringLiteral("/Archivos"));
    // An empty file named Archivos takes the folder's place, so the submission file cannot be
    // written.
    ASSERT_TRUE(tapon.open(QIODevice::WriteOnly));
    tapon.close();
    Dlg::Guion g;
    Impresora(g);
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        Nueva(f);
        f.Cmd_Imprimir_Click();
        // The save came first and stands; no page is drawn and no copy is offered.
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
        EXPECT_FALSE(f.VSPrinter1->isVisible());
        EXPECT_EQ(Ofertas(g), 0);
        ASSERT_FALSE(g.Mensajes().isEmpty());
        // The last message begins with the print heading and names the file it could not write.
        EXPECT_TRUE(g.Mensajes().last().startsWith(QStringLiteral("No se pudo imprimir el formulario CP02...")));
        EXPECT_TRUE(g.Mensajes().last().contains(QStringLiteral("CP02_123456789.txt")))
            << g.Mensajes().last().toStdString();
        // The window's own message area stays hidden; the failure is reported through the dialog
        // only.
        EXPECT_TRUE(f.Mensaje()->isHidden());
    }));
}

namespace {

// "Archivos" full or read-only: the document is discarded before it is shown,
// the message names the file and its reason, no copy is offered and no file is
// left; once the cause is gone the same return prints with its file.
TEST_F(ImprimirCP02, AFullOrReadOnlyFileFolderStopsThePrintUntilItsCauseIsGone)
{
    struct Caso {
        const char* nombre;
        bool lleno;
    };
    for (const Caso& c : {Caso{"full", true}, Caso{"read-only", false}}) {
        SCOPED_TRACE(c.nombre);
        DiscoLleno disco;
        // A full disk is only tried on tmpfs; otherwise the case is reported as failed and
        // skipped.
        if (c.lleno && !disco.EsTmpfs()) {
            // The stand-in for a full disk, a file-size limit, would refuse the save too.
            ADD_FAILURE() << "no tmpfs for a full disk: " << disco.Motivo().toStdString();
            continue;
        }
        // The program folder moves onto that disk so Archivos is created there. TearDown puts the
        // previous folder back.
        MiModulo::MiPath = disco.Carpeta() + QStringLiteral("/");
        ASSERT_TRUE(QDir().mkpath(MiModulo::CarpetaArchivos()));
        const QString archivo = MiModulo::CarpetaArchivos() + QStringLiteral("CP02_123456789.txt");
        Dlg::Guion g;
        ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
            Nueva(f);
            QString causa;
            // SinEscritura runs the click while Archivos is full or read-only and returns the
            // system's reason in causa. Once it returns, the cause is gone.
            ASSERT_NO_FATAL_FAILURE(SinEscritura(disco, c.lleno, MiModulo::CarpetaArchivos(), [&] {
                Impresora(g);
                f.Cmd_Imprimir_Click();
            }, &causa));
            ASSERT_FALSE(g.Mensajes().isEmpty());
            const QString m = g.Mensajes().last();
            // The message is the heading, CRLF, the file in native separators, a colon and the
            // reason.
            EXPECT_TRUE(m.startsWith(QStringLiteral("No se pudo imprimir el formulario CP02...\r\nNo se pudo escribir "
                                                    "el archivo ") +
                                     QDir::toNativeSeparators(archivo) + QStringLiteral(": ") + causa))
                << m.toStdString();
            EXPECT_EQ(f.VSPrinter1->PageCount(), 0);
            EXPECT_FALSE(f.VSPrinter1->isVisible());
            EXPECT_FALSE(f.Cmd_PreviewPrint->isVisible());
            EXPECT_EQ(Ofertas(g), 0);
            // The refused print leaves no file behind, not even a partial one.
            EXPECT_TRUE(QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files).isEmpty());
            EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1); // saved before the printing began

            // The same stored return printed again once the folder can be written: two pages, a
            // preview, a two-line file and one offer.
            g.Olvidar();
            Impresora(g);
            f.Cmd_Imprimir_Click();
            EXPECT_TRUE(g.Mensajes().filter(QStringLiteral("No se pudo")).isEmpty())
                << g.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(f.VSPrinter1->PageCount(), 2);
            EXPECT_TRUE(f.VSPrinter1->isVisible());
            EXPECT_EQ(LineasArchivo(archivo, QStringLiteral("123456789")).size(), 2);
            EXPECT_EQ(Ofertas(g), 1);
            EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        }));
        // Both cases expect exactly one stored return, so the next case starts with none.
        ASSERT_TRUE(C().Ejecutar(QStringLiteral("Delete from CP02")));
    }
}

} // namespace
