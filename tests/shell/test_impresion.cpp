// The printer set-up and the print-screen window.
#include "platform/Dialogos.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/Frm_PrintScreen.h"
#include "shell/Impresion.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {
const QString kPregunta = QStringLiteral(
    "Verifique que tiene seleccionado en la impresora papel tamaño A4 (210mm x 297mm) Orientación Vertical...\r\n\r\n"
    "Desea continuar...?");
const QString kAviso = QStringLiteral(
    "Se detectó un formato de hoja diferente al A4.\r\nVerifique que la impresión esté completa en hoja tamaño A4.");

std::function<bool(QPrinter&)> Hoja(QPageSize::PageSizeId id, QPageLayout::Orientation o = QPageLayout::Portrait)
{
    return [id, o](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setPageSize(QPageSize(id));
        p.setPageOrientation(o);
        return true;
    };
}
} // namespace

TEST(DialogoImpresora, A4VerticalNoPregunta)
{
    Dlg::Guion g;
    g.Impresora(Hoja(QPageSize::A4));
    EXPECT_TRUE(DialogoImpresora());
    ASSERT_EQ(g.Preguntas().size(), 1u);
    EXPECT_EQ(g.Preguntas()[0].tipo, QStringLiteral("Impresora"));
}

TEST(DialogoImpresora, CartaPreguntaYNoDevuelveFalso)
{
    Dlg::Guion g;
    g.Impresora(Hoja(QPageSize::Letter)).Boton(Dlg::vbNo);
    EXPECT_FALSE(DialogoImpresora());
    ASSERT_EQ(g.Mensajes(), QStringList{kPregunta});
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbYesNo | Dlg::vbCritical | Dlg::vbDefaultButton2);
}

TEST(DialogoImpresora, A4ApaisadoYSiAvisaYSigue)
{
    Dlg::Guion g;
    g.Impresora(Hoja(QPageSize::A4, QPageLayout::Landscape)).Boton(Dlg::vbYes);
    EXPECT_TRUE(DialogoImpresora());
    EXPECT_EQ(g.Mensajes(), (QStringList{kPregunta, kAviso}));
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbInformation);
}

TEST(DialogoImpresora, CanceladoSoloAvisa)
{
    Dlg::Guion g;
    g.Impresora([](QPrinter&) { return false; });
    EXPECT_FALSE(DialogoImpresora());
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Operación cancelada por el usuario...")});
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

    QImage ancha(1200, 600, QImage::Format_RGB32);
    ancha.fill(Qt::blue);
    Frm_PrintScreen::ImprimeImagenAjustada(vp, ancha);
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
        QKeyEvent tecla(QEvent::KeyPress, Qt::Key_Print, Qt::NoModifier);
        QApplication::sendEvent(&ventana, &tecla);
        QApplication::processEvents();
        EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Desea imprimir...")});
        EXPECT_EQ(g.Ultima().estilo, Dlg::vbYesNo | Dlg::vbInformation);
        EXPECT_FALSE(f.Picture1().isNull());
        EXPECT_EQ(QApplication::clipboard()->image().size(), f.Picture1().size());
    }
    {
        Dlg::Guion g;
        g.Boton(Dlg::vbYes).Impresora(Hoja(QPageSize::A4));
        f.ImprimirPantalla();
        ASSERT_EQ(f.Vista()->VSPrinter1()->PageCount(), 1);
        EXPECT_TRUE(f.Vista()->isVisible());
        EXPECT_EQ(f.Vista()->VSPrinter1()->Pagina(0).ops.at(0).tipo, OperacionPagina::Imagen);
        f.Vista()->Cmd_PreviewCancel_Click();
        EXPECT_FALSE(f.Vista()->VSPrinter1()->isVisible());
        EXPECT_FALSE(f.Vista()->Cmd_PreviewPrint()->isVisible());
        EXPECT_FALSE(f.Vista()->Cmd_PreviewCancel()->isVisible());
        EXPECT_EQ(f.Vista()->VSPrinter1()->PageCount(), 1);
    }
    {
        Dlg::Guion g;
        g.Boton(Dlg::vbYes).Impresora([](QPrinter&) { return false; });
        f.ImprimirPantalla();
        EXPECT_EQ(g.Mensajes(),
                  (QStringList{QStringLiteral("Desea imprimir..."),
                               QStringLiteral("Operación cancelada por el usuario...")}));
    }
    f.Vista()->hide();
}
