// The printer set-up and the print-screen window.
#include "platform/Dialogos.h"
#include "platform/Regional.h"
#include "platform/VSPrinter.h"
#include "platform/Ventana.h"
#include "platform/VistaImpresion.h"
#include "shell/Frm_PrintScreen.h"
#include "shell/Frm_Indices.h"
#include "shell/Impresion.h"
#include "support/BaseTemporal.h"
#include "support/Captura.h"
#include "support/Modal.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QFile>
#include <QAbstractPrintDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QPointer>
#include <QTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The question DialogoImpresora asks when the chosen sheet is not A4 portrait, whether Letter or
// A4 landscape.
const QString kPregunta = QStringLiteral(
    "Verifique que tiene seleccionado en la impresora papel tamaño A4 (210mm x 297mm) Orientación Vertical...\r\n\r\n"
    "Desea continuar...?");
// Shown after a Yes to kPregunta, before printing goes on.
const QString kAviso = QStringLiteral(
    "Se detectó un formato de hoja diferente al A4.\r\nVerifique que la impresión esté completa en hoja tamaño A4.");

// Builds an answer for Dlg::Guion::Impresora: it sets PDF output, the page size and the
// orientation, then returns true as an accepted dialog. A function returning false is taken as a
// cancel.
std::function<bool(QPrinter&)> Hoja(QPageSize::PageSizeId id, QPageLayout::Orientation o = QPageLayout::Portrait)
{
    return [id, o](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(id));
        p.setPageOrientation(o);
        return true;
    };
}
// The text of every page of a PDF, by pdftotext (pages split at form feeds).
QStringList PaginasPdf(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    // A pdftotext that does not finish within 30 s yields an empty list, so the page comparison
    // fails instead of waiting.
    if (!p.waitForFinished(30000)) return {};
    // pdftotext ends each page with a form feed, which leaves an empty piece after the last page;
    // the next line drops it.
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty()) paginas.removeLast();
    // simplified() collapses the spacing that -layout keeps, so each page reads exactly "Hoja
    // numero N".
    for (QString& t : paginas) t = t.simplified();
    return paginas;
}

// A document of four pages, each saying its number ("Hoja numero 3").
void CuatroHojas(VSPrinter& vp)
{
    vp.StartDoc();
    for (int n = 1; n <= 4; ++n) {
        if (n > 1) vp.NewPage();
        // 1440 twips is one inch from the top-left of each page.
        vp.CurrentX(1440.0);
        vp.CurrentY(1440.0);
        vp.Text(QStringLiteral("Hoja numero %1").arg(n));
    }
    vp.EndDoc();
}

// Tells whether the dialog recorded by the script was opened with option o set in its estilo bits.
bool Ofrece(const Dlg::Pregunta& p, QAbstractPrintDialog::PrintDialogOption o) { return (p.estilo & int(o)) != 0; }
} // namespace

// With A4 portrait the printer dialog is the only question asked, and no message follows.
TEST(DialogoImpresora, A4VerticalNoPregunta)
{
    Dlg::Guion g;
    g.Impresora(Hoja(QPageSize::A4));
    EXPECT_TRUE(DialogoImpresora());
    ASSERT_EQ(g.Preguntas().size(), 1u);
    EXPECT_EQ(g.Preguntas()[0].tipo, QStringLiteral("Impresora"));
}

// Letter with No returns false. The question is critical and defaults to No.
TEST(DialogoImpresora, CartaPreguntaYNoDevuelveFalso)
{
    Dlg::Guion g;
    g.Impresora(Hoja(QPageSize::Letter)).Boton(Dlg::vbNo);
    EXPECT_FALSE(DialogoImpresora());
    ASSERT_EQ(g.Mensajes(), QStringList{kPregunta});
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbYesNo | Dlg::vbCritical | Dlg::vbDefaultButton2);
}

// A4 landscape with Yes goes on: the question, then the information notice, and the call returns
// true.
TEST(DialogoImpresora, A4ApaisadoYSiAvisaYSigue)
{
    Dlg::Guion g;
    g.Impresora(Hoja(QPageSize::A4, QPageLayout::Landscape)).Boton(Dlg::vbYes);
    EXPECT_TRUE(DialogoImpresora());
    EXPECT_EQ(g.Mensajes(), (QStringList{kPregunta, kAviso}));
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbInformation);
}

// A cancelled dialog gives only the cancel notice and false.
TEST(DialogoImpresora, CanceladoSoloAvisa)
{
    Dlg::Guion g;
    g.Impresora([](QPrinter&) { return false; });
    EXPECT_FALSE(DialogoImpresora());
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Operación cancelada por el usuario...")});
}

// The page range of the printer dialog is honoured by the print itself; the
// next dialog starts on all pages again. Printing to a file stays offered.
TEST(DialogoImpresora, ElRangoElegidoImprimeSoloEsasPaginas)
{
    QTemporaryDir tmp;
    VSPrinter vp;
    CuatroHojas(vp);
    ASSERT_EQ(vp.PageCount(), 4);

    // {3, 9} runs past the four pages and prints only 3 and 4. {0, 0} leaves the range untouched.
    const struct {
        int desde, hasta; // 0 0: the dialog left on all pages
        QStringList hojas;
    } casos[] = {
        {2, 3, {"2", "3"}},
        {4, 4, {"4"}},
        {3, 9, {"3", "4"}},
        {0, 0, {"1", "2", "3", "4"}},
    };
    int k = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.desde);
        // k numbers the files, so each case writes and reads its own PDF.
        const QString pdf = tmp.filePath(QStringLiteral("rango%1.pdf").arg(++k));
        Dlg::Guion g;
        // The dialog must be handed a printer on all pages even after the previous case chose a
        // range.
        g.Impresora([&](QPrinter& p) {
            // Whatever the last dialog chose does not carry over.
            EXPECT_EQ(p.printRange(), QPrinter::AllPages);
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            p.setPageSize(QPageSize(QPageSize::A4));
            p.setPageOrientation(QPageLayout::Portrait);
            if (c.desde > 0) {
                p.setPrintRange(QPrinter::PageRange);
                p.setFromTo(c.desde, c.hasta);
            }
            return true;
        });
        ASSERT_TRUE(DialogoImpresora());
        ASSERT_EQ(g.Preguntas().size(), 1u);
        EXPECT_TRUE(Ofrece(g.Preguntas()[0], QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(Ofrece(g.Preguntas()[0], QAbstractPrintDialog::PrintToFile));
        EXPECT_FALSE(Ofrece(g.Preguntas()[0], QAbstractPrintDialog::PrintSelection));
        // PrintDoc prints to what the dialog just configured, as the PDF read below shows.
        ASSERT_TRUE(vp.PrintDoc());
        // A valid range raises no message at all.
        EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
        QStringList esperado;
        for (const QString& h : c.hojas) esperado << QStringLiteral("Hoja numero ") + h;
        EXPECT_EQ(PaginasPdf(pdf), esperado);
    }

    // A range past the document prints nothing, not even a blank sheet.
    const QString nada = tmp.filePath(QStringLiteral("nada.pdf"));
    Dlg::Guion g;
    g.Impresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(nada);
        p.setPrintRange(QPrinter::PageRange);
        p.setFromTo(5, 6);
        return true;
    });
    ASSERT_TRUE(DialogoImpresora());
    // A range of 5 to 6 on four pages makes PrintDoc return false and leaves no file behind.
    EXPECT_FALSE(vp.PrintDoc());
    EXPECT_FALSE(QFile::exists(nada));
    // And says so, once.
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Las páginas elegidas (5 a 6) no están en el documento, que "
                                                       "tiene 4 páginas...\r\nNo se imprimió nada...")});
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbOKOnly | Dlg::vbExclamation);
}

// The same through the platform's own dialog: the range typed there reaches
// the print; without page numbers the dialog offers no range at all.
TEST(DialogoImpresora, ElDialogoDeLaPlataformaLlevaElRangoAlImpreso)
{
    QTemporaryDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("dialogo.pdf"));
    VSPrinter vp;
    CuatroHojas(vp);
    // This printer is the one ElegirImpresora shows and then fills with the user's choice.
    QPrinter impresora;
    // Never a real printer: the dialog opens on printing to this file.
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(pdf);

    // Acts on the dialog once it is open; gives up (and closes it) after 5 s.
    auto alAbrirse = [](std::function<void(QPrintDialog*)> accion) {
        // ElegirImpresora blocks in the dialog's own loop, so a 10 ms timer polls for the active
        // modal QPrintDialog and runs accion once it is visible. Either way the timer stops and
        // deletes itself, so it acts at most once.
        auto* t = new QTimer;
        // Shared, so every copy of the timeout lambda measures from the same start.
        auto inicio = std::make_shared<QElapsedTimer>();
        inicio->start();
        QObject::connect(t, &QTimer::timeout, [t, accion, inicio] {
            auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (d && d->isVisible()) {
                t->stop();
                t->deleteLater();
                accion(d);
            } else if (inicio->elapsed() > 5000) {
                t->stop();
                t->deleteLater();
                // Closing whatever modal is open lets the blocked call return, so a dialog that
                // never shows fails the test instead of hanging it.
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
            }
        });
        t->start(10);
    };

    bool visto = false;
    alAbrirse([&](QPrintDialog* d) {
        visto = true;
        EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintToFile));
        // Qt's dialog is searched by the object names of its range radio button and its from/to
        // spin boxes. If any is absent, the test fails and rejects the dialog.
        auto* rango = d->findChild<QRadioButton*>(QStringLiteral("printRange"));
        auto* desde = d->findChild<QSpinBox*>(QStringLiteral("from"));
        auto* hasta = d->findChild<QSpinBox*>(QStringLiteral("to"));
        if (!rango || !desde || !hasta) {
            ADD_FAILURE() << "the dialog's page range is not where it was";
            d->reject();
            return;
        }
        EXPECT_TRUE(rango->isEnabled());
        rango->click();
        desde->setValue(2);
        hasta->setValue(3);
        d->accept();
    });
    // The real platform dialog, driven by alAbrirse above.
    ASSERT_TRUE(Dlg::ElegirImpresora(impresora));
    ASSERT_TRUE(visto);
    // Choosing a range does not change the output file set before the dialog.
    ASSERT_EQ(impresora.outputFileName(), pdf);
    EXPECT_EQ(impresora.printRange(), QPrinter::PageRange);
    // ImprimirEn prints to the given printer and keeps the range chosen there: only pages 2 and 3
    // reach the PDF.
    ASSERT_TRUE(vp.ImprimirEn(impresora));
    EXPECT_EQ(PaginasPdf(pdf), (QStringList{QStringLiteral("Hoja numero 2"), QStringLiteral("Hoja numero 3")}));

    // The print-screen's dialog: no page numbers to choose.
    visto = false;
    // The third argument, false, is the print-screen's call: no page range is offered.
    alAbrirse([&](QPrintDialog* d) {
        visto = true;
        EXPECT_FALSE(d->testOption(QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(d->testOption(QAbstractPrintDialog::PrintToFile));
        // Qt may keep the radio button in the dialog; it only has to be hidden or disabled.
        if (auto* rango = d->findChild<QRadioButton*>(QStringLiteral("printRange"))) {
            EXPECT_FALSE(rango->isVisibleTo(d) && rango->isEnabled());
        }
        d->reject();
    });
    EXPECT_FALSE(Dlg::ElegirImpresora(impresora, nullptr, false));
    EXPECT_TRUE(visto);
    // Even a rejected dialog leaves the printer back on all pages.
    EXPECT_EQ(impresora.printRange(), QPrinter::AllPages);
}

TEST(DialogoImpresora, ElNombreDelArchivoEsElDelFormularioYSuPeriodo)
{
    const struct {
        const char *formulario, *periodo, *archivo;
    } casos[] = {
        {"CP03", "03/2004", "CP03_03-2004.pdf"},
        {"CP02", "2004", "CP02_2004.pdf"},
        {"CP01", "15/04/2003", "CP01_15-04-2003.pdf"},
        {"CP01 Apertura", "15/04/2003", "CP01-Apertura_15-04-2003.pdf"},
        {"ARP Retención", "11/2003", "ARP-Retención_11-2003.pdf"},
        {"Constancias", "", "Constancias.pdf"},
        {"IB08", " ", "IB08.pdf"},
        {"NCARP", "a\\b:c*d?e\"f<g>h|i.j", "NCARP_a-b-c-d-e-f-g-h-i-j.pdf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NombreArchivoImpreso(QString::fromUtf8(c.formulario), QString::fromUtf8(c.periodo)),
                  QString::fromUtf8(c.archivo));
}

// The platform's dialog after a print to another form's file: it offers this
// form's file in the same folder; a file of that name already there is only
// replaced on Yes, and No (the default) keeps it byte for byte.
TEST(DialogoImpresora, ElDialogoProponeElArchivoDelFormularioYPreguntaAntesDeReemplazar)
{
    // The test looks for "ya existe" in the overwrite question, so the dialogs must use the
    // program's language.
    ASSERT_TRUE(Regional::UsarIdiomaDelPrograma());
    QTemporaryDir tmp;
    const QString cp03 = tmp.filePath(QStringLiteral("cp03.pdf"));
    const QString cp02 = tmp.filePath(QStringLiteral("CP02_2004.pdf"));
    // Known bytes in an existing CP02 file, read back at the end to prove No left it as it was.
    const QByteArray anterior = "%PDF-1.4 la CP02 impresa ayer";
    {
        QFile f(cp02);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(anterior);
    }
    QPrinter impresora;
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(cp03);
    // The printer still points at cp03.pdf. The proposal is CP02's name, which is expected in the
    // same folder.
    ProponerArchivo(impresora, NombreArchivoImpreso(QStringLiteral("CP02"), QStringLiteral("2004")));

    QString mostrado, pregunta;
    bool noPorDefecto = false, sigueAbierto = false;
    auto* t = new QTimer;
    // paso steps through the exchange: 0 waits for the dialog, 1 for the overwrite question, 2 for
    // the dialog again after No, 3 means it was rejected.
    int paso = 0;
    QObject::connect(t, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible()) {
            if (paso == 0) {
                auto* nombre = d->findChild<QLineEdit*>(QStringLiteral("filename"));
                mostrado = nombre ? nombre->text() : QStringLiteral("<sin campo>");
                paso = 1;
                // Posted: the question it raises waits in a loop of its own.
                QTimer::singleShot(0, d, [d] { QTest::keyClick(d, Qt::Key_Return); }); // "Imprimir"
            } else if (paso == 2) {
                sigueAbierto = true;
                paso = 3;
                d->reject();
            }
        } else if (auto* m = qobject_cast<QMessageBox*>(w); m && m->isVisible() && paso == 1) {
            pregunta = m->text();
            // No must be the message box's default button, so the Return pressed next answers No.
            noPorDefecto = m->defaultButton() == m->button(QMessageBox::No);
            paso = 2;
            QTimer::singleShot(0, m, [m] { QTest::keyClick(m, Qt::Key_Return); }); // the default answer
        }
    });
    t->start(10);
    // Eight seconds after the start, any modal still open is closed, so ElegirImpresora always
    // returns.
    QTimer reserva; // whatever stays open is closed in the end
    QObject::connect(&reserva, &QTimer::timeout, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    reserva.start(8000);
    // The dialog ends rejected at paso 2, so ElegirImpresora returns false.
    EXPECT_FALSE(Dlg::ElegirImpresora(impresora));
    // The timer's lambda captures locals by reference, so it is stopped and deleted before they go
    // out of scope.
    t->stop();
    delete t;
    // The file name field shows the full path of the CP02 file in the folder of the previous
    // print.
    EXPECT_EQ(mostrado, cp02);
    EXPECT_TRUE(pregunta.contains(cp02)) << pregunta.toStdString();
    EXPECT_TRUE(pregunta.contains(QStringLiteral("ya existe"))) << pregunta.toStdString();
    EXPECT_TRUE(noPorDefecto);
    EXPECT_TRUE(sigueAbierto) << "No closed the dialog";
    QFile f(cp02);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), anterior);
}

TEST(PrintScreen, ImagenAngostaCentradaAnchaAjustada)
{
    VSPrinter vp;
    // 400 by 300 pixels at 96 dpi: 6000 by 4500 twips, narrower than the page less an inch.
    QImage angosta(400, 300, QImage::Format_RGB32);
    angosta.fill(Qt::red);
    Frm_PrintScreen::ImprimeImagenAjustada(vp, angosta);
    ASSERT_EQ(vp.PageCount(), 1);
    const QSizeF t = Frm_PrintScreen::TamanoTwips(angosta);
    const auto& op = vp.Pagina(0).ops.at(0);
    EXPECT_NEAR(op.rect.width(), t.width(), 1e-6);
    EXPECT_NEAR(op.rect.left(), (vp.PageWidth() - t.width()) / 2, 1e-6);
    EXPECT_EQ(op.rect.top(), 0);

    // 1200 px at 96 dpi is 18000 twips, too wide for the page less 400. It is fitted to that width
    // and placed at left 0. The 2:1 aspect makes the height half the width.
    QImage ancha(1200, 600, QImage::Format_RGB32);
    ancha.fill(Qt::blue);
    Frm_PrintScreen::ImprimeImagenAjustada(vp, ancha);
    // Page 0's first operation is now the wide image, so the second call laid out its page afresh.
    const auto& op2 = vp.Pagina(0).ops.at(0);
    EXPECT_EQ(op2.rect.left(), 0);
    EXPECT_NEAR(op2.rect.width(), vp.PageWidth() - 400, 1e-6);
    EXPECT_NEAR(op2.rect.height(), (vp.PageWidth() - 400) / 2, 1e-6);
}

TEST(PrintScreen, TeclaImprPantCapturaOfreceYDejaLaImagenEnElPortapapeles)
{
    MostrarPrintScreen();
    QWidget ventana;
    ventana.resize(300, 200);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    Frm_PrintScreen& f = Frm_PrintScreen::Instancia();
    {
        Dlg::Guion g;
        g.Boton(Dlg::vbNo);
        // sendEvent delivers the key at once. processEvents then lets any queued work finish
        // before the checks.
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Print, Qt::NoModifier);
        QApplication::sendEvent(&ventana, &tecla);
        QApplication::processEvents();
        EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Desea imprimir...")});
        EXPECT_EQ(g.Ultima().estilo, Dlg::vbYesNo | Dlg::vbInformation);
        // The capture is kept in Picture1, and an image of the same size is left on the clipboard.
        EXPECT_FALSE(f.Picture1().isNull());
        EXPECT_EQ(QApplication::clipboard()->image().size(), f.Picture1().size());
    }
    {
        Dlg::Guion g;
        g.Boton(Dlg::vbYes).Impresora(Hoja(QPageSize::A4));
        // With Yes and A4, the yes/no question is the first recorded, and the printer dialog the
        // second.
        f.ImprimirPantalla();
        // One captured page: the dialog asks for no page numbers, and may print to a file.
        ASSERT_EQ(g.Preguntas().size(), 2u);
        EXPECT_EQ(g.Preguntas()[1].tipo, QStringLiteral("Impresora"));
        EXPECT_FALSE(Ofrece(g.Preguntas()[1], QAbstractPrintDialog::PrintPageRange));
        EXPECT_TRUE(Ofrece(g.Preguntas()[1], QAbstractPrintDialog::PrintToFile));
        // The preview holds a single page whose first operation is the captured image.
        ASSERT_EQ(f.Vista()->VSPrinter1()->PageCount(), 1);
        EXPECT_TRUE(f.Vista()->isVisible());
        EXPECT_EQ(f.Vista()->VSPrinter1()->Pagina(0).ops.at(0).tipo, OperacionPagina::Imagen);
        // Cancel hides the printer view, both buttons and the preview's window.
        f.Vista()->Cmd_PreviewCancel_Click();
        EXPECT_FALSE(f.Vista()->VSPrinter1()->isVisible());
        EXPECT_FALSE(f.Vista()->Cmd_PreviewPrint()->isVisible());
        EXPECT_FALSE(f.Vista()->Cmd_PreviewCancel()->isVisible());
        EXPECT_FALSE(f.Vista()->isVisible()) << "the preview's own window stays open, empty";
    }
    {
        Dlg::Guion g;
        // A cancelled printer dialog after Yes adds only the cancel notice.
        g.Boton(Dlg::vbYes).Impresora([](QPrinter&) { return false; });
        f.ImprimirPantalla();
        EXPECT_EQ(g.Mensajes(),
                  (QStringList{QStringLiteral("Desea imprimir..."),
                               QStringLiteral("Operación cancelada por el usuario...")}));
    }
    // Vista() may be null, so the leftover preview is closed only if there is one.
    if (f.Vista()) f.Vista()->close();
}

// The Print key over a modal window: the preview comes in front of it and
// answers at once; "Imprimir" prints, "Cancelar Impresión" takes the preview
// away with its window.
TEST(PrintScreen, SobreUnaVentanaModalLaVistaPreviaRespondeYSeCierra)
{
    // Frm_Indices reads the database, so a temporary one must exist before AbrirIndices.
    BaseTemporal base;
    ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
    MostrarPrintScreen();
    QTemporaryDir carpeta;
    const QString pdf = carpeta.filePath(QStringLiteral("pantalla.pdf"));
    QWidget principal;
    principal.resize(400, 300);
    principal.show();
    Dlg::Guion g;
    g.Boton(Dlg::vbYes).Impresora([pdf](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setOutputFileName(pdf);
        return true;
    });
    bool visto = false;
    // Runs once Frm_Indices is open and modal, inside its loop. AbrirIndices at the end of the
    // test only returns after indices is closed here.
    AlAbrirseModal(QStringLiteral("Frm_Indices"), [&](QWidget* indices) {
        QApplication::setActiveWindow(indices);
        // The key goes to the focused widget when there is one, else to the window itself.
        QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : indices;
        QTest::keyClick(foco, Qt::Key_Print);
        QPointer<VistaImpresion> vista;
        // Polls until the preview exists and is visible, giving up after Tecleo::kPlazo.
        visto = QTest::qWaitFor(
            [&] {
                vista = Frm_PrintScreen::Instancia().Vista();
                return vista && vista->isVisible();
            },
            Tecleo::kPlazo);
        if (visto) {
            EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Desea imprimir...")});
            EXPECT_EQ(vista->window()->windowTitle(), Dlg::TituloPrograma());
            GuardarCaptura(vista->window(), QStringLiteral("vista_pantalla"));
            // "Página Entera": the page fills the preview's height, not a corner of it.
            const auto* area = vista->VSPrinter1()->findChild<QScrollArea*>();
            ASSERT_TRUE(area && area->widget());
            // The page widget must be taller than three quarters of the viewport.
            EXPECT_GT(area->widget()->height(), area->viewport()->height() * 3 / 4);
            Tecleo::Clic(vista->Cmd_PreviewPrint());
            EXPECT_TRUE(QFile::exists(pdf)) << "Imprimir did nothing while the modal window was open";
            Tecleo::Clic(vista->Cmd_PreviewCancel());
            EXPECT_TRUE(!vista || !vista->window()->isVisible()) << "an empty preview stays open";
            EXPECT_TRUE(indices->isVisible());
        }
        // Closing Indices ends its modal loop, so AbrirIndices returns and visto can be checked.
        indices->close();
    });
    AbrirIndices(&principal);
    // False here means the hook never ran or the preview never appeared in time.
    EXPECT_TRUE(visto);
}

// The preview of a capture is no window of the program's: closing it does not
// activate the captured window again, whose activation may reload what it shows.
TEST(PrintScreen, CerrarLaVistaPreviaNoReactivaLaVentanaCapturada)
{
    MostrarPrintScreen();
    Ventana ventana;
    int activaciones = 0;
    ventana.AlActivar([&] { ++activaciones; });
    ventana.resize(300, 200);
    ventana.show();
    QApplication::setActiveWindow(&ventana);
    // Quietud lets pending events run, so the window's one activation from being shown is counted.
    Tecleo::Quietud();
    ASSERT_EQ(activaciones, 1);
    Dlg::Guion g;
    g.Boton(Dlg::vbYes).Impresora(Hoja(QPageSize::A4));
    // Yes and an A4 sheet lead straight to the preview, with no further question.
    Frm_PrintScreen::Instancia().ImprimirPantalla();
    QPointer<VistaImpresion> vista = Frm_PrintScreen::Instancia().Vista();
    ASSERT_TRUE(vista && vista->isVisible());
    Tecleo::Clic(vista->Cmd_PreviewCancel());
    QApplication::setActiveWindow(&ventana);
    Tecleo::Quietud();
    EXPECT_TRUE(!vista || !vista->isVisible());
    // Still one: closing the preview and setting the window active again raised no new activation.
    EXPECT_EQ(activaciones, 1);
}
