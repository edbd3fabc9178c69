// Linear and PDF417 bar codes drawn on a page, written to PDF and read back.
#include "platform/CodigoBarras.h"
#include "platform/VSPrinter.h"
#include "support/LectorBarras.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Digit i is (7·i + semilla) mod 10, so semilla 3 gives "3074185296" and then repeats; 7 and 10
// share no factor, so every ten digits use each digit once.
QString Digitos(int n, int semilla)
{
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'0' + (i * 7 + semilla) % 10);
    return s;
}
} // namespace

TEST(CodigoBarras, LineaDe60DigitosLlenaSuRectanguloYSeLee)
{
    const QString datos = Digitos(60, 3);
    VSPrinter vp;
    vp.StartDoc();
    Barcode b;
    b.Data = datos;
    // Millimetres are turned into twips and rounded, the unit Dibujar and the page work in.
    const int izq = int(std::lround(22 * TwipsPorMm)), arriba = int(std::lround(100 * TwipsPorMm));
    const int ancho = int(std::lround(160 * TwipsPorMm)), alto = int(std::lround(15 * TwipsPorMm));
    ASSERT_TRUE(b.Dibujar(vp, izq, arriba, ancho, alto));
    vp.EndDoc();
    // Page 0 holds exactly one bar code, and an all-digit text is drawn as I2of5.
    ASSERT_EQ(vp.Pagina(0).CodigosBarras().size(), 1u);
    EXPECT_EQ(vp.Pagina(0).CodigosBarras()[0]->simbolo->simbologia, QStringLiteral("I2of5"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("boleta.pdf"));
    ASSERT_TRUE(vp.ExportarPdf(pdf));
    const int dpi = 300;
    const QImage img = RenderizarPdf(pdf, dpi);
    ASSERT_FALSE(img.isNull());
    // The PDF is read back as the ITF name for the same symbology.
    const LecturaBarras l = LeerBarras(img, "ITF");
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(QString::fromStdString(l.texto), datos);

    // The bars start and end at the rectangle's edges and take its full height.
    const double px = dpi / 1440.0;
    const QRect caja = CajaOscura(img);
    // A twip is 1/1440 inch, so at 300 dpi px is about 0.208; a 1000-twip edge lands near 208 px.
    EXPECT_NEAR(caja.left(), izq * px, 2);
    EXPECT_NEAR(caja.right(), (izq + ancho) * px, 3);
    EXPECT_NEAR(caja.top(), arriba * px, 2);
    EXPECT_NEAR(caja.bottom(), (arriba + alto) * px, 3);
}

// A text with letters, or an empty one, gives no symbol.
TEST(CodigoBarras, LineaSoloDigitos)
{
    Barcode b;
    b.Data = QStringLiteral("12AB34");
    EXPECT_EQ(b.Simbolo(), nullptr);
    b.Data = QString();
    EXPECT_EQ(b.Simbolo(), nullptr);
    VSPrinter vp;
    vp.StartDoc();
    b.Data = QStringLiteral("12AB34");
    EXPECT_FALSE(b.Dibujar(vp, 0, 0, 1000, 200));
    // The refused draw leaves page 0 with no operations.
    EXPECT_TRUE(vp.Pagina(0).ops.empty());
}

TEST(CodigoBarras, ImparLlevaUnCeroDelante)
{
    // 39 digits: the symbology carries pairs, so the reader sees a leading zero.
    const QString datos = Digitos(39, 1);
    VSPrinter vp;
    vp.StartDoc();
    Barcode b;
    b.Data = datos;
    ASSERT_TRUE(b.Dibujar(vp, 1000, 1000, 9000, 800));
    // Here the page is rendered straight to an image rather than through a PDF.
    const LecturaBarras l = LeerBarras(vp.ImagenPagina(0, 300), "ITF");
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(QString::fromStdString(l.texto), QLatin1Char('0') + datos);
}

TEST(CodigoBarras, Pdf417SinFilasNiColumnasFijasYLatin1)
{
    Anx417 anx;
    anx.NivelError = 2;
    anx.Texto = QStringLiteral("V1.0|Comprobante Nº 12|OK");
    auto s = anx.Simbolo();
    ASSERT_NE(s, nullptr);
    // For example, 3 columns make a width of 120 modules.
    EXPECT_EQ(s->ancho, 69 + 17 * s->columnas);
    // Natural size: 0.01 inch modules, rows 3.4 modules high.
    const QRectF n = anx.TamanoNatural(*s);
    // A module of 0.01 inch is 14.4 twips.
    EXPECT_NEAR(n.width(), s->ancho * 14.4, 1e-9);
    EXPECT_NEAR(n.height(), s->filas * 3.4 * 14.4, 1e-9);

    VSPrinter vp;
    vp.StartDoc();
    ASSERT_TRUE(anx.Dibujar(vp, 1000, 1000, n.width() * 1.5, n.height() * 1.5));
    const LecturaBarras l = LeerBarras(vp.ImagenPagina(0, 300), "PDF417");
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(QString::fromStdString(l.texto), anx.Texto);
    // The read bytes are the Latin-1 encoding, so "º" travels as a single byte.
    EXPECT_EQ(QByteArray::fromStdString(l.bytes), anx.Texto.toLatin1());
}
