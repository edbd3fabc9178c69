// The preview document: lengths, pages and their new-page event, fonts and
// text, tables that run onto new pages, and output to images, PDF and printer.
#include "platform/Dialogos.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "support/LectorBarras.h"

#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

TEST(Longitud, TextosConUnidad)
{
    struct Caso {
        const char* texto;
        double twips;
    } casos[] = {
        {"0.15cm", 0.15 * 1440 / 2.54}, {"10mm", 10 * 1440 / 25.4},      {"1in", 1440}, {"12pt", 240}, {"300", 300},
        {"21cm", 21 * 1440 / 2.54},     {" 1,5 CM ", 1.5 * 1440 / 2.54}, {"abc", 0},
    };
    for (const auto& c : casos) EXPECT_NEAR(Longitud(c.texto).twips(), c.twips, 1e-9) << c.texto;
    // A numeric length is kept as given, so exact equality is checked rather than a tolerance.
    EXPECT_EQ(Longitud(793.8).twips(), 793.8);
}

TEST(Colores, OleYSistema)
{
    // A grey with three equal bytes reads the same in either byte order; the next two lines are
    // the ones that show the order.
    EXPECT_EQ(ColorOle(0xE0E0E0), QColor(224, 224, 224));
    EXPECT_EQ(ColorOle(RGB(10, 20, 30)), QColor(10, 20, 30));
    EXPECT_EQ(ColorOle(0x0000FF), QColor(255, 0, 0)); // &HBBGGRR
    // Only validity is checked for the system colour, not a particular shade.
    EXPECT_TRUE(ColorOle(ColorCaraBoton).isValid());
}

TEST(Documento, PaginasYEventoNewPage)
{
    VSPrinter vp;
    vp.MarginLeft("1.2cm");
    vp.MarginTop(500.0);
    int eventos = 0;
    // The handler writes the event's count onto the page it starts, so each page's text shows
    // which event produced it.
    QObject::connect(&vp, &VSPrinter::NewPageEvent, [&] {
        ++eventos;
        vp.Text(QStringLiteral("cabecera %1").arg(eventos));
    });
    // Only one event fires here, for the first page, and the document is then in production.
    vp.Action(3);
    EXPECT_EQ(eventos, 1);
    EXPECT_TRUE(vp.Produciendo());
    vp.Action(4);
    vp.NewPage();
    vp.Action(6);
    EXPECT_FALSE(vp.Produciendo());
    // Action(4) and NewPage each add one page after the first, giving events 2 and 3; Action(6)
    // ends production.
    ASSERT_EQ(vp.PageCount(), 3);
    EXPECT_EQ(vp.Pagina(2).Textos(), QStringList{QStringLiteral("cabecera 3")});
    const auto* t = vp.Pagina(1).BuscarTexto(QStringLiteral("cabecera 2"));
    ASSERT_NE(t, nullptr);
    // The margins set before the document starts place the page's first text: 1.2 cm converted to
    // twips on the left, and 500 twips taken as given at the top.
    EXPECT_NEAR(t->rect.left(), 1.2 * TwipsPorCm, 1e-9);
    EXPECT_EQ(t->rect.top(), 500.0);
    EXPECT_NEAR(vp.Pagina(0).ancho, 210 * TwipsPorMm, 1e-6);

    vp.KillDoc();
    EXPECT_EQ(vp.PageCount(), 0);
    // The paper size is set before StartDoc so that the new first page takes it. 12240 by 15840
    // twips is 8.5 by 11 inches at 1440 twips to the inch.
    vp.PaperSize(1);
    vp.StartDoc();
    EXPECT_EQ(vp.Pagina(0).ancho, 12240);
    EXPECT_EQ(vp.Pagina(0).alto, 15840);
}

TEST(Texto, FuentesReales)
{
    VSPrinter vp;
    vp.FontName(QStringLiteral("Arial"));
    // Family names are matched without regard to case, and the font actually obtained is checked.
    // This ties the test to the metric-compatible Liberation fonts being installed.
    EXPECT_EQ(QFontInfo(vp.FuenteActual()).family(), QStringLiteral("Liberation Sans"));
    vp.FontName(QStringLiteral("times new roman"));
    EXPECT_EQ(QFontInfo(vp.FuenteActual()).family(), QStringLiteral("Liberation Serif"));
    // Arial's digit is 1139/2048 of the em; 10 points are 200 twips.
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(10);
    // Worked example: 200 twips to the em times 1139/2048 is about 111.2 twips. At 20 points four
    // digits come to about 889.8, with a wider tolerance for the four glyphs.
    EXPECT_NEAR(vp.TextWidth(QStringLiteral("0")), 200.0 * 1139 / 2048, 0.05);
    vp.FontSize(20);
    EXPECT_NEAR(vp.TextWidth(QStringLiteral("0000")), 4 * 400.0 * 1139 / 2048, 0.2);
}

TEST(Texto, PosicionAlineacionAnguloYColor)
{
    VSPrinter vp;
    vp.StartDoc();
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(8);
    vp.FontBold(true);
    vp.TextColor(ColorCaraBoton);
    vp.CurrentX(1000.0);
    vp.CurrentY(2000.0);
    vp.Text(QStringLiteral("TESCA"));
    const double w = vp.TextWidth(QStringLiteral("TESCA"));
    // Left-aligned text moves CurrentX past itself by its own width.
    EXPECT_NEAR(vp.CurrentX(), 1000 + w, 1e-9);
    vp.TextAlign(1);
    // With alignment 1 the text's right edge, not its left, lands on CurrentX, as ops[1] shows.
    vp.CurrentX(5000.0);
    vp.Text(QStringLiteral("fin"));
    vp.TextAlign(0);
    vp.TextColor(0);
    // 900 is the angle that draws upward, as the image check below shows. CurrentY stays at 2000.
    vp.TextAngle(900);
    vp.CurrentX(183.2 * TwipsPorMm);
    vp.Text(QStringLiteral("TALON"));
    const auto& ops = vp.Pagina(0).ops;
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_EQ(ops[0].rect.topLeft(), QPointF(1000, 2000));
    EXPECT_TRUE(ops[0].negrita);
    EXPECT_EQ(ops[0].tamano, 8);
    EXPECT_EQ(ops[0].color, ColorOle(ColorCaraBoton));
    EXPECT_NEAR(ops[1].rect.right(), 5000, 1e-9);
    EXPECT_EQ(ops[2].angulo, 900);

    // Upward text draws above its point, not to its right.
    const QImage img = vp.ImagenPagina(0, 72);
    // At 72 dpi a pixel is 20 twips. The strip starts 5 px left of the text's x, is 30 px wide and
    // covers the full height. Its dark box must end above pixel row 100 (2000 twips), with 2 px of
    // slack, and be taller than it is wide.
    const QRect caja = CajaOscura(img, QRect(int(183.2 * TwipsPorMm / 20) - 5, 0, 30, img.height()));
    ASSERT_FALSE(caja.isNull());
    EXPECT_LT(caja.bottom(), 2000 / 20 + 2);
    EXPECT_GT(caja.height(), caja.width());
}

TEST(Dibujo, RectangulosLineasImagenes)
{
    VSPrinter vp;
    vp.StartDoc();
    vp.PenWidth("0.01cm");
    vp.BrushStyle(0);
    vp.BrushColor(0xE0E0E0);
    vp.DrawRectangle(1000.0, 1000.0, 4000.0, 3000.0, "0.15cm", "0.15cm");
    // Brush style 0 gives a filled op and style 1 an unfilled one; ops[0] and ops[1] check this.
    vp.BrushStyle(1);
    vp.DrawRectangle(5000.0, 1000.0, 6000.0, 2000.0);
    vp.PenWidth("0.05cm");
    vp.DrawLine("0.3cm", "14cm", "19cm", "14cm");
    QImage rojo(10, 10, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    vp.DrawPicture(rojo, "0cm", "20cm", "2cm", "1cm");
    vp.EndDoc();
    const auto& ops = vp.Pagina(0).ops;
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_TRUE(ops[0].relleno);
    EXPECT_NEAR(ops[0].radioX, 0.15 * TwipsPorCm, 1e-9);
    EXPECT_NEAR(ops[0].grosor, 0.01 * TwipsPorCm, 1e-9);
    EXPECT_FALSE(ops[1].relleno);
    EXPECT_NEAR(ops[2].p2.x(), 19 * TwipsPorCm, 1e-9);
    EXPECT_NEAR(ops[3].rect.width(), 2 * TwipsPorCm, 1e-9);

    const QImage img = vp.ImagenPagina(0, 144); // 10 twips a pixel
    // Worked example: at 10 twips to the pixel, (250,200) is twips (2500,2000), inside the first
    // rectangle, so it is grey. (550,150) is (5500,1500), inside the unfilled second rectangle, so
    // it stays white. The third point is the centre of the 2 cm by 1 cm picture.
    EXPECT_EQ(img.pixelColor(250, 200), QColor(224, 224, 224));
    EXPECT_EQ(img.pixelColor(550, 150), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(int(1 * TwipsPorCm / 10), int(20.5 * TwipsPorCm / 10)), QColor(Qt::red));
}

TEST(Tablas, CabeceraCuerpoYSaltoDePagina)
{
    VSPrinter vp;
    // '|' separates cells and '@' ends a row in every table string below.
    vp.TableSep(QStringLiteral("|@"));
    vp.MarginLeft("12mm");
    vp.MarginBottom("5mm");
    int paginas = 0;
    QObject::connect(&vp, &VSPrinter::NewPageEvent, [&] {
        ++paginas;
        // The first page gets no heading, so only pages after it start with the bold single-cell
        // table.
        if (paginas > 1) {
            // A page heading that prints a table of its own, as the annex does.
            vp.FontBold(true);
            vp.AddTable(QStringLiteral("+^10474@"), QStringLiteral("T I T U L O@"), QString(), 0xE0E0E0, 0xFFFFFF);
            vp.FontBold(false);
        }
    });
    vp.StartDoc();
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(10);
    const QString formato = QStringLiteral("+1303|+2253|>+1474|>+623|>+737|+2267|+1814@");
    vp.AddTable(formato, QStringLiteral("Fecha|Concepto|Monto|Mes|Año|Responsable|CUIT@"), QString(), 0xE0E0E0);
    QString cuerpo;
    for (int i = 1; i <= 80; ++i)
        cuerpo += QStringLiteral("01/02/2003|Concepto %1|1.234,56|02|2003|Agente|20-12345678-9@").arg(i);
    // The body's 80 rows cannot fit on one page, which forces the break this test is about.
    vp.AddTable(formato, QString(), cuerpo, -1, 0xFFFFFF, true);
    vp.AddTable(formato, QString(), QStringLiteral("Totales||98.764,80||||@"), -1, 0xE0E0E0, true);
    vp.EndDoc();

    ASSERT_GE(vp.PageCount(), 2);
    const auto& p2 = vp.Pagina(1);
    const QStringList t2 = p2.Textos();
    // The heading of the page first, then the table's header again, then the rows.
    ASSERT_GE(t2.size(), 9);
    EXPECT_EQ(t2[0], QStringLiteral("T I T U L O"));
    EXPECT_EQ(t2[1], QStringLiteral("Fecha"));
    // The totals row's empty cells add no text, so its amount is the last text of the document.
    EXPECT_EQ(vp.Pagina(vp.PageCount() - 1).Textos().last(), QStringLiteral("98.764,80"));
    // Right-aligned amount ends inside its column, 12 mm + 1303 + 2253 + 1474 from the left.
    const auto* monto = vp.Pagina(0).BuscarTexto(QStringLiteral("1.234,56"));
    ASSERT_NE(monto, nullptr);
    // Worked example: 12 mm is about 680.3 twips; adding the column widths 1303 + 2253 + 1474 puts
    // the end of the third column at about 5710.3. The right-aligned amount must end within 100
    // twips before it.
    const double finColumna = 12 * TwipsPorMm + 1303 + 2253 + 1474;
    EXPECT_LT(monto->rect.right(), finColumna);
    EXPECT_GT(monto->rect.right(), finColumna - 100);
    // Nothing crosses the bottom margin.
    for (const auto& pag : vp.Paginas())
        for (const auto& o : pag.ops) EXPECT_LE(o.rect.bottom(), pag.alto - 5 * TwipsPorMm + 1e-6);
    int filas = 0;
    for (const auto& pag : vp.Paginas())
        for (const QString& t : pag.Textos()) filas += t.startsWith(QStringLiteral("Concepto "));
    // Every body row is printed exactly once across the pages: none is lost or repeated at the
    // break.
    EXPECT_EQ(filas, 80);
}

TEST(Parrafos, LineaVaciaYSalto)
{
    VSPrinter vp;
    vp.MarginTop("1.8cm");
    vp.MarginBottom("1.5cm");
    vp.StartDoc();
    const double y0 = vp.CurrentY();
    // An empty paragraph still advances CurrentY by a line.
    vp.Paragraph(QString());
    EXPECT_GT(vp.CurrentY(), y0);
    for (int i = 0; i < 100; ++i) vp.Paragraph(QStringLiteral("Línea %1").arg(i));
    vp.EndDoc();
    // With 1.8 cm and 1.5 cm margins, 100 lines overflow one page but fit in two. The second page
    // starts back at the top margin.
    EXPECT_EQ(vp.PageCount(), 2);
    EXPECT_NEAR(vp.Pagina(1).ops.front().rect.top(), 1.8 * TwipsPorCm, 1e-9);
}

TEST(Salida, PdfEImpresora)
{
    VSPrinter vp;
    vp.DocName(QStringLiteral("Formulario CP03"));
    vp.StartDoc();
    vp.CurrentX(2000.0);
    vp.CurrentY(2000.0);
    vp.Text(QStringLiteral("uno"));
    vp.NewPage();
    vp.BrushColor(0x0000FF);
    vp.DrawRectangle(1440.0, 1440.0, 2880.0, 2880.0);
    vp.EndDoc();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
    ASSERT_TRUE(vp.ExportarPdf(pdf));
    const QImage p2 = RenderizarPdf(pdf, 72, 2);
    ASSERT_FALSE(p2.isNull());
    EXPECT_NEAR(p2.width(), 595, 1);
    // The red rectangle spans 1440 to 2880 twips, which is 72 to 144 px at 72 dpi, so pixel 108 is
    // its centre. 595 px is a 210 mm page width at 72 dpi.
    EXPECT_EQ(p2.pixelColor(108, 108), QColor(255, 0, 0));

    // Printing goes to the printer chosen in the set-up; here a PDF file.
    QPrinter& imp = VSPrinter::Impresora();
    const QString salida = dir.filePath(QStringLiteral("impreso.pdf"));
    imp.setOutputFormat(QPrinter::PdfFormat);
    imp.setOutputFileName(salida);
    VistaImpresion vista;
    vista.VSPrinter1()->StartDoc();
    vista.VSPrinter1()->DrawRectangle(1440.0, 1440.0, 2880.0, 2880.0);
    vista.VSPrinter1()->EndDoc();
    vista.Mostrar();
    vista.Cmd_PreviewPrint_Click();
    EXPECT_TRUE(QFile::exists(salida));
    // After printing, the preview and its buttons stay; only cancelling hides them.
    EXPECT_TRUE(vista.Cmd_PreviewPrint()->isVisible());
    vista.Cmd_PreviewCancel_Click();
    EXPECT_FALSE(vista.VSPrinter1()->isVisible());
    EXPECT_FALSE(vista.Cmd_PreviewPrint()->isVisible());
    EXPECT_FALSE(vista.Cmd_PreviewCancel()->isVisible());
    EXPECT_EQ(vista.VSPrinter1()->PageCount(), 1);
    imp.setOutputFileName(QString());
}

// The preview's print button with a page range past the document: a message
// and no print, and the preview stays to print again.
TEST(Vista, UnRangoSinPaginasLoDiceYNoImprimeNada)
{
    QTemporaryDir dir;
    QPrinter& imp = VSPrinter::Impresora();
    const QString salida = dir.filePath(QStringLiteral("impreso.pdf"));
    imp.setOutputFormat(QPrinter::PdfFormat);
    imp.setOutputFileName(salida);
    imp.setPrintRange(QPrinter::PageRange);
    imp.setFromTo(3, 3);
    VistaImpresion vista;
    vista.VSPrinter1()->StartDoc();
    vista.VSPrinter1()->DrawRectangle(1440.0, 1440.0, 2880.0, 2880.0);
    vista.VSPrinter1()->NewPage();
    vista.VSPrinter1()->DrawRectangle(1440.0, 1440.0, 2880.0, 2880.0);
    vista.VSPrinter1()->EndDoc();
    vista.Mostrar();
    // Starting at true makes the check below fail unless Impreso is emitted with false.
    bool impreso = true;
    QObject::connect(&vista, &VistaImpresion::Impreso, [&](bool ok) { impreso = ok; });
    {
        Dlg::Guion g;
        QTest::mouseClick(vista.Cmd_PreviewPrint(), Qt::LeftButton);
        EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Las páginas elegidas (3) no están en el documento, que "
                                                           "tiene 2 páginas...\r\nNo se imprimió nada...")});
    }
    EXPECT_FALSE(impreso);
    EXPECT_FALSE(QFile::exists(salida));
    EXPECT_TRUE(vista.Cmd_PreviewPrint()->isVisible());
    // The shared printer's range and output go back to their defaults so that later tests print
    // every page and write no file.
    imp.setPrintRange(QPrinter::AllPages);
    imp.setFromTo(0, 0);
    imp.setOutputFileName(QString());
}

TEST(Vista, ZoomYCancelarDuranteLaProduccion)
{
    VistaImpresion vista;
    VSPrinter* vp = vista.VSPrinter1();
    vp->NavBarMenuText(QStringLiteral("Página &Entera|&Ancho Página|&Dos Páginas|&Multiples Páginas"));
    for (int z = 0; z < 4; ++z) {
        vp->Zoom(z);
        EXPECT_EQ(vp->Zoom(), z);
    }
    vp->StartDoc();
    // Cancel is false while production runs, becomes true on the preview's cancel, and is cleared
    // by the next KillDoc and StartDoc.
    EXPECT_FALSE(vp->Cancel());
    vista.Cmd_PreviewCancel_Click();
    EXPECT_TRUE(vp->Cancel());
    vp->KillDoc();
    vp->StartDoc();
    EXPECT_FALSE(vp->Cancel());
}

// A word wider than its cell (fifty wide capitals, no blank) is broken where
// the cell ends: every piece inside the cell, nothing lost.
TEST(Tablas, PalabraMasAnchaQueLaCeldaSeParte)
{
    VSPrinter vp;
    vp.TableSep(QStringLiteral("|@"));
    vp.StartDoc();
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(10);
    const QString largo(50, QLatin1Char('W'));
    vp.AddTable(QStringLiteral("+1303|+2253@"), QString(), QStringLiteral("01/02/2003|") + largo + QStringLiteral("@"));
    vp.EndDoc();
    QString unido;
    // The long word's cell runs from the left margin plus the first column's 1303 twips, for 2253
    // twips.
    const double izq = vp.MarginLeft() + 1303, der = izq + 2253;
    for (const OperacionPagina& o : vp.Pagina(0).ops)
        if (o.tipo == OperacionPagina::Texto && o.texto.startsWith(QLatin1Char('W'))) {
            unido += o.texto;
            EXPECT_GE(o.rect.left(), izq);
            EXPECT_LE(o.rect.right(), der);
        }
    // The pieces joined in page order must give back all fifty capitals; the date cell is skipped
    // because it does not start with 'W'.
    EXPECT_EQ(unido, largo);
}
