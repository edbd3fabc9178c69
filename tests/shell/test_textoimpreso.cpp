// Text placement on printed forms, measured with the real fonts.
#include "platform/VSPrinter.h"
#include "shell/TextoImpreso.h"

#include <gtest/gtest.h>

namespace {
const OperacionPagina& UltimoTexto(const VSPrinter& vp)
{
    const auto& ops = vp.Pagina(vp.PageCount() - 1).ops;
    for (auto it = ops.rbegin(); it != ops.rend(); ++it)
        if (it->tipo == OperacionPagina::Texto) return *it;
    static OperacionPagina nada;
    return nada;
}
} // namespace

TEST(Rellenar, Casos)
{
    struct Caso {
        const char16_t* valor;
        int ancho;
        bool ok;
        const char16_t* resultado;
    } casos[] = {
        {u"123", 6, true, u"000123"},   {u"12-3/4", 4, true, u"1234"},
        {u"", 4, true, u"0000"},        {u"1.234,56", 9, true, u"000123456"},
        {u"12,50", 3, false, u"12,50"}, {u"4567", 4, true, u"4567"},
        {u"7", 300, false, u"7"},
    };
    for (const auto& c : casos) {
        QString v = QString::fromUtf16(c.valor);
        EXPECT_EQ(rellenar(v, c.ancho), c.ok) << v.toStdString();
        EXPECT_EQ(v, QString::fromUtf16(c.resultado));
    }
    QString largo(255, QLatin1Char('1'));
    EXPECT_FALSE(rellenar(largo, 300));
    QVariant nulo;
    EXPECT_FALSE(rellenar(nulo, 4));
    EXPECT_FALSE(nulo.isValid());
    QVariant numero(1234.5);
    EXPECT_TRUE(rellenar(numero, 8));
    EXPECT_EQ(numero.toString(), QStringLiteral("00012345"));
}

TEST(Alinear, SinMascaraEmpiezaEnLaPosicion)
{
    VSPrinter vp;
    vp.StartDoc();
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(24);
    vp.FontBold(true);
    ASSERT_TRUE(alinear(vp, 10, 20, QStringLiteral("ZIRODOZO")));
    const auto& t = UltimoTexto(vp);
    EXPECT_EQ(t.texto, QStringLiteral("ZIRODOZO"));
    EXPECT_NEAR(t.rect.left(), 22 * TwipsPorMm, 1e-6);
    EXPECT_NEAR(t.rect.top(), 26 * TwipsPorMm, 1e-6);
    EXPECT_EQ(t.tamano, 10);
    EXPECT_FALSE(t.negrita);
    EXPECT_EQ(t.fuente, QStringLiteral("Arial"));
    // The size and weight stay set.
    EXPECT_EQ(vp.FontSize(), 10);
    EXPECT_FALSE(vp.FontBold());
}

TEST(Alinear, ConMascaraLosFinalesCoinciden)
{
    VSPrinter vp;
    vp.StartDoc();
    vp.FontName(QStringLiteral("Arial"));
    const QString mascara = QStringLiteral("999999999.99");
    double finales[2];
    const char* textos[] = {"1,00", "1.234,00"};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(alinear(vp, 100, 50, QString::fromLatin1(textos[i]), 8, true, QVariant(mascara)));
        finales[i] = UltimoTexto(vp).rect.right();
    }
    EXPECT_NEAR(finales[0], finales[1], 1e-6);
    vp.FontSize(8);
    vp.FontBold(true);
    EXPECT_NEAR(finales[0], 112 * TwipsPorMm + vp.TextWidth(mascara), 1e-6);
    // Arial's design widths (of 2048 to the em): digits 1139, full stop 569; 8 points are 160 twips.
    EXPECT_NEAR(vp.TextWidth(mascara), 160.0 * (11 * 1139 + 569) / 2048, 0.5);
}

TEST(Alinear, CadaTamanoMideEnElSuyo)
{
    VSPrinter vp;
    vp.StartDoc();
    const QString m = QStringLiteral("99999.99");
    ASSERT_TRUE(alinear(vp, 0, 0, QStringLiteral("5"), 10, false, QVariant(m)));
    const double fin10 = UltimoTexto(vp).rect.right();
    ASSERT_TRUE(alinear(vp, 0, 0, QStringLiteral("5"), 20, false, QVariant(m)));
    const double fin20 = UltimoTexto(vp).rect.right();
    const double inicio = 12 * TwipsPorMm;
    EXPECT_NEAR((fin20 - inicio) / (fin10 - inicio), 2.0, 0.01);
    EXPECT_EQ(UltimoTexto(vp).tamano, 20);
}

TEST(Alinear, NuloNoImprime)
{
    VSPrinter vp;
    vp.StartDoc();
    EXPECT_FALSE(alinear(vp, 0, 0, QVariant()));
    EXPECT_FALSE(alinear(vp, 0, 0, QStringLiteral("1"), 10, false, QVariant()));
    EXPECT_TRUE(vp.Pagina(0).ops.empty());
    // Far outside the page is still printed.
    EXPECT_TRUE(alinear(vp, 500, 900, QStringLiteral("fuera")));
}

TEST(AlineaString, Casos)
{
    VSPrinter vp;
    vp.StartDoc();
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(8);
    vp.FontBold(true);

    // A text exactly as wide as the box: whole, and in mode 2 at the box's left edge.
    {
        QString t = QStringLiteral("1.234.567,89");
        double ancho = vp.TextWidth(t) / 566.9291338582677;
        vp.CurrentX(5000.0);
        EXPECT_EQ(AlineaString(vp, t, ancho, 2), QStringLiteral("1.234.567,89"));
        EXPECT_NEAR(vp.CurrentX(), 5000.0, 1e-6);
        EXPECT_NEAR(ancho, vp.TextWidth(t), 1e-6);
    }
    // Too wide: shortened with "...", position kept even in mode 2.
    {
        QString t = QStringLiteral("123.456.789.012,34");
        double ancho = 1.0;
        vp.CurrentX(5000.0);
        const QString r = AlineaString(vp, t, ancho, 2);
        EXPECT_TRUE(r.endsWith(QStringLiteral("...")));
        EXPECT_EQ(r, t + QStringLiteral("..."));
        EXPECT_LE(vp.TextWidth(t), 566.9291338582677);
        EXPECT_GT(vp.TextWidth(t + QStringLiteral("1")), 566.9291338582677 - 200);
        EXPECT_NEAR(vp.CurrentX(), 5000.0, 1e-6);
    }
    // Right alignment of a text that fits ends at the box's right edge.
    {
        QString t = QStringLiteral("12,50");
        double ancho = 2.5;
        vp.CurrentX(16.5 * TwipsPorCm);
        AlineaString(vp, t, ancho, 2);
        EXPECT_NEAR(vp.CurrentX() + vp.TextWidth(t), 19.0 * TwipsPorCm, 1e-6);
    }
    // A date of about 1.4 cm in mode 1, box at 11.5 cm: starts near 12.2 cm.
    {
        vp.FontBold(false);
        QString t = QStringLiteral("15/04/2003");
        EXPECT_NEAR(vp.TextWidth(t) / TwipsPorCm, 1.4, 0.05);
        double ancho = 2.0;
        vp.CurrentX(11.5 * TwipsPorCm);
        EXPECT_EQ(AlineaString(vp, t, ancho, 1), t);
        EXPECT_NEAR(vp.CurrentX() / TwipsPorCm, 12.2, 0.03);
    }
    // Empty text: empty result; mode 2 moves by the whole box.
    {
        QString t;
        double ancho = 2.0;
        vp.CurrentX(1000.0);
        EXPECT_EQ(AlineaString(vp, t, ancho, 2), QString());
        EXPECT_NEAR(vp.CurrentX(), 1000.0 + 2.0 * 566.9291338582677, 1e-6);
    }
    // Box narrower than the first character: "..." alone.
    {
        QString t = QStringLiteral("WWW");
        double ancho = 0.01;
        EXPECT_EQ(AlineaString(vp, t, ancho, 0), QStringLiteral("..."));
        EXPECT_TRUE(t.isEmpty());
    }
    // Other modes fit but do not move.
    for (int modo : {0, 3, -1}) {
        vp.CurrentX(777.0);
        EXPECT_EQ(AlineaStringCopia(vp, QStringLiteral("1,00"), 2.0, modo), QStringLiteral("1,00"));
        EXPECT_EQ(vp.CurrentX(), 777.0);
    }
}

namespace {

// A value that fits keeps its size and place; a wider one gets smaller in
// the same font, aligned as asked; only one that 6 points cannot hold is cut.
TEST(TextoImpreso, PonerAjustadoAchicaAntesDeCortar)
{
    VSPrinter vp;
    vp.StartDoc();
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(true);
    const double caja = 1.6 * TwipsPorCm;
    const struct {
        const char* texto;
        int modo;
        bool achicado, cortado;
    } casos[] = {
        {"2.345,68", 2, false, false},      {"1.800.000,00", 2, true, false},
        {"999.999.999,99", 2, true, false}, {"99.999.999.999.999,99", 2, true, true},
        {"1.800.000,00", 0, true, false},   {"31/12/2004", 1, true, false},
    };
    for (const auto& c : casos) {
        const QString t = QString::fromLatin1(c.texto);
        vp.CurrentX(1000.0);
        vp.CurrentY(1000.0);
        const double tamano = PonerAjustado(vp, t, caja, 8, c.modo);
        const OperacionPagina& o = vp.Pagina(0).ops.back();
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(tamano < 8, c.achicado);
        EXPECT_EQ(o.tamano, tamano);
        EXPECT_GE(tamano, kTamanoMinimo);
        EXPECT_EQ(o.texto.endsWith(QLatin1String("...")), c.cortado);
        if (!c.cortado) {
            EXPECT_EQ(o.texto, t);
            EXPECT_GE(o.rect.left(), 1000.0 - 0.01);
            EXPECT_LE(o.rect.right(), 1000.0 + caja + 0.01);
        }
        if (c.modo == 2 && !c.cortado) {
            EXPECT_NEAR(o.rect.right(), 1000.0 + caja, 0.01);
        }
        if (c.modo == 1) {
            EXPECT_NEAR(o.rect.left(), 1000.0 + o.rect.width() / 2, 0.01);
        }
    }
    vp.EndDoc();
}

// The amount in words keeps its size: on one line while that holds it, else
// on two, broken between words; smaller only when two lines at its size
// cannot hold it, both lines in one size; cut only below 6 points.
TEST(TextoImpreso, PonerEnDosLineasAntesQueAchicar)
{
    const QString palabras =
        QStringLiteral("NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99/100");
    const struct {
        const char* caso;
        QString texto;
        int lineas;
        bool achicado, cortado;
    } casos[] = {
        {"corto", QStringLiteral("TRES MIL CON 21/100"), 1, false, false},
        // One line would hold it at about 7 points only; two hold it at 10.
        {"dos lineas", palabras, 2, false, false},
        {"achicado", palabras + QStringLiteral(" Y TRES MIL CON 21/100"), 2, true, false},
        {"cortado", QStringList(10, palabras).join(QLatin1Char(' ')), 2, true, true},
    };
    const double ancho = 10 * TwipsPorCm;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        VSPrinter vp;
        vp.StartDoc();
        vp.FontName(QStringLiteral("Arial"));
        vp.FontBold(true);
        vp.CurrentX(500.0);
        vp.CurrentY(500.0);
        const double t = PonerEnDosLineas(vp, c.texto, ancho, 300.0, 800.0, ancho, 10);
        const auto& ops = vp.Pagina(0).ops;
        ASSERT_EQ(int(ops.size()), c.lineas);
        EXPECT_EQ(t < 10, c.achicado) << t;
        EXPECT_GE(t, kTamanoMinimo);
        for (const OperacionPagina& o : ops) {
            EXPECT_EQ(o.tamano, t);
            EXPECT_LE(o.rect.width(), ancho + 0.01);
        }
        EXPECT_DOUBLE_EQ(ops.front().rect.left(), 500.0);
        if (c.lineas == 2) {
            EXPECT_DOUBLE_EQ(ops[1].rect.left(), 300.0);
            EXPECT_NEAR(ops[1].rect.top(), 800.0, 40);
        }
        const QString impreso = c.lineas == 2 ? ops[0].texto + QLatin1Char(' ') + ops[1].texto : ops[0].texto;
        EXPECT_EQ(impreso.endsWith(QLatin1String("...")), c.cortado);
        if (!c.cortado) {
            EXPECT_EQ(impreso, c.texto);
        }
        vp.EndDoc();
    }
}

} // namespace
