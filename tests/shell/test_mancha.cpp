// The PDF417 stamp: folding, the monthly symbol read back from a PDF, its
// size by printer resolution, and a text that does not fit.
#include "platform/CodigoBarras.h"
#include "platform/VSPrinter.h"
#include "shell/Mancha.h"
#include "support/LectorBarras.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A 300-character record with the letters a stamp must not carry.
QString Registro300()
{
    // The seed carries Ñ, accented vowels and ü, so folding must change it; the later check that
    // the folded text contains '#' depends on this.
    QString r = QStringLiteral("V1.0|PEÑA MUÑOZ ÁNGEL|Güemes y Ñandú 1234|20123456789|");
    const QString fin = QStringLiteral("|OK");
    // Cycles the digits 0 to 9 until the text is three characters short of 300, so that appending
    // "|OK" makes exactly 300.
    for (int i = 0; r.size() < 300 - fin.size(); ++i) r += QChar(u'0' + i % 10);
    return r + fin;
}

const OperacionPagina* UnicoSimbolo(const VSPrinter& vp)
{
    // Yields null unless the first page holds exactly one barcode, so a non-null result also
    // proves no second symbol was drawn.
    const auto c = vp.Pagina(0).CodigosBarras();
    return c.size() == 1 ? c.front() : nullptr;
}

} // namespace

TEST(Mancha, PliegaVocalesAcentuadasEnieYDieresis)
{
    // Only the listed letters fold, with ñ and Ñ both becoming '#'; º, °, ç, à and Ä pass through
    // unchanged.
    struct Caso {
        const char16_t* de;
        const char16_t* a;
    } casos[] = {
        {u"áéíóú", u"aeiou"}, {u"ÁÉÍÓÚ", u"AEIOU"},   {u"ñÑ", u"##"},
        {u"üÜ", u"uU"},       {u"12|34|", u"12|34|"}, {u"Nº°çàÄ", u"Nº°çàÄ"},
    };
    for (const auto& c : casos) EXPECT_EQ(PlegarMancha(QString::fromUtf16(c.de)), QString::fromUtf16(c.a));
}

TEST(Mancha, SimboloMensualSeLeeDesdeElPdf)
{
    const QString registro = Registro300();
    ASSERT_EQ(registro.size(), 300);
    const QString plegado = PlegarMancha(registro);
    ASSERT_TRUE(plegado.contains(QLatin1Char('#')));

    VSPrinter vp;
    vp.FijarResolucion(600);
    vp.StartDoc();
    EXPECT_TRUE(Imp_Mancha(vp, registro));
    vp.EndDoc();

    const OperacionPagina* op = UnicoSimbolo(vp);
    ASSERT_NE(op, nullptr);
    // The rectangle is in page units of 1/1440 inch, as the conversion to pixels below shows.
    EXPECT_NEAR(op->rect.left(), 793.8, 1e-9);
    EXPECT_NEAR(op->rect.top(), 13608, 1e-9);
    EXPECT_NEAR(op->rect.width(), 3252, 1e-9);
    EXPECT_NEAR(op->rect.height(), 1584, 1e-9);
    // These are the same 27 rows, 7 columns and error level 4 that the overflow test gives Anx417
    // directly.
    EXPECT_EQ(op->simbolo->filas, 27);
    EXPECT_EQ(op->simbolo->columnas, 7);
    EXPECT_EQ(op->simbolo->nivelError, 4);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("mancha.pdf"));
    ASSERT_TRUE(vp.ExportarPdf(pdf));
    const int dpi = 300;
    const QImage img = RenderizarPdf(pdf, dpi);
    ASSERT_FALSE(img.isNull());

    // Turns page units into pixels of the rendered image: at 300 dpi the left edge 793.8 becomes
    // about 165.4 pixels.
    const double px = dpi / 1440.0;
    // The search zone starts before and reaches past the drawn rectangle, which spans 793.8 to
    // 4045.8 across and 13608 to 15192 down, so the whole symbol and its margin fall inside.
    const QRect zona(int(600 * px), int(13400 * px), int(3800 * px), int(2000 * px));
    const LecturaBarras l = LeerBarras(img, "PDF417", zona);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(QString::fromStdString(l.texto), plegado);
    // The decoded bytes must equal the Latin-1 form of the folded text, one byte per character.
    EXPECT_EQ(QByteArray::fromStdString(l.bytes), plegado.toLatin1());
    EXPECT_EQ(l.nivelError, "4");

    const FormaPdf417 forma = MedirPdf417(img, zona);
    EXPECT_EQ(forma.columnas, 7);
    EXPECT_EQ(forma.filas, 27);
    // The dark area found in the image must match the drawn rectangle within 2 pixels on each
    // side.
    const QRect caja = CajaOscura(img, zona);
    EXPECT_NEAR(caja.left(), 793.8 * px, 2);
    EXPECT_NEAR(caja.top(), 13608 * px, 2);
    EXPECT_NEAR(caja.width(), 3252 * px, 2);
    EXPECT_NEAR(caja.height(), 1584 * px, 2);
}

TEST(Mancha, TamanoSegunResolucion)
{
    struct Caso {
        int dpi;
        double ancho, alto;
    } casos[] = {{600, 3252, 1584}, {300, 3252, 1584}, {299, 4607, 2244}, {200, 4607, 2244}};
    for (const auto& c : casos) {
        VSPrinter vp;
        vp.FijarResolucion(c.dpi);
        vp.StartDoc();
        ASSERT_TRUE(Imp_Mancha(vp, QStringLiteral("D3|0001|")));
        const OperacionPagina* op = UnicoSimbolo(vp);
        ASSERT_NE(op, nullptr);
        EXPECT_NEAR(op->rect.width(), c.ancho, 1e-6) << c.dpi;
        EXPECT_NEAR(op->rect.height(), c.alto, 1e-6) << c.dpi;
        EXPECT_NEAR(op->rect.topLeft().x(), 793.8, 1e-9);
    }
}

TEST(Mancha, DigitosYBarrasPasanSinCambio)
{
    const QString r = QStringLiteral("D3|000123456|0312|");
    EXPECT_EQ(PlegarMancha(r), r);
    VSPrinter vp;
    vp.StartDoc();
    ASSERT_TRUE(Imp_Mancha(vp, r));
    EXPECT_EQ(UnicoSimbolo(vp)->simbolo->texto, r);
}

TEST(Mancha, TextoQueNoCabeNoSellaYLaPaginaSigue)
{
    // Lower-case text with punctuation takes far more than 27 rows of 7 columns.
    QString largo;
    while (largo.size() < 1200) largo += QStringLiteral("año, señor; qué|");
    VSPrinter vp;
    vp.StartDoc();
    // Text written before and after the refused stamp shows that a failure draws nothing and
    // leaves the page's text flow intact.
    vp.CurrentX(1000.0);
    vp.CurrentY(1000.0);
    vp.Text(QStringLiteral("antes"));
    EXPECT_FALSE(Imp_Mancha(vp, largo));
    vp.Text(QStringLiteral("después"));
    vp.EndDoc();
    EXPECT_TRUE(vp.Pagina(0).CodigosBarras().empty());
    EXPECT_EQ(vp.Pagina(0).Textos(), (QStringList{QStringLiteral("antes"), QStringLiteral("después")}));

    Anx417 anx;
    anx.NivelError = 4;
    anx.Columnas = 7;
    anx.Filas = 27;
    anx.Texto = PlegarMancha(largo);
    QString error;
    // Building the symbol directly with the same shape also fails and fills the error, so the
    // refusal comes from the text's size and not from Imp_Mancha.
    EXPECT_EQ(anx.Simbolo(&error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

TEST(Mancha, NoTocaElPortapapeles)
{
    QClipboard* cb = QGuiApplication::clipboard();
    // A known clipboard text is set first, so any write during stamping would show as a change.
    cb->setText(QStringLiteral("lo que el usuario copió"));
    VSPrinter vp;
    vp.StartDoc();
    ASSERT_TRUE(Imp_Mancha(vp, Registro300()));
    EXPECT_EQ(cb->text(), QStringLiteral("lo que el usuario copió"));
}
