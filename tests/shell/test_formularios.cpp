// What every printed form shares: the form number, the heading lines centred
// by blanks and the emblem.
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"

#include <QFontMetricsF>
#include <QRectF>
#include <gtest/gtest.h>

namespace {

// One row of the form-number table: r is what the stubbed random source returns, and numero is the
// text expected for that multiplier and mask.
struct CasoNumero {
    double r;
    double multiplicador;
    const char* mascara;
    const char* numero;
};

TEST(Formularios, NumeroFormularioSegunMultiplicadorYMascara)
{
    // Every row matches the whole part of r × multiplier plus one, zero-padded to the mask. For
    // example, 0.25 × 999999999 = 249999999.75 gives 249999999 + 1 = "250000000", and r = 0 gives
    // "000000001". The second row expects ten digits from a nine-digit mask, so the mask pads but
    // never cuts.
    const CasoNumero casos[] = {
        {0.25, 999999999, "000000000", "250000000"},        {0.25, 9999999999.0, "000000000", "2500000000"},
        {0.00001, 9999999999.0, "000000000", "000100000"},  {0.0, 999999999, "000000000", "000000001"},
        {0.123456789, 999999999, "000000000", "123456789"}, {0.00000005, 999999999, "000000000", "000000050"},
        {0.9999999999, 9999999, "0000000", "9999999"},      {0.0004711, 9999999, "0000000", "0004711"},
    };
    for (const auto& c : casos) {
        // The lambda captures r by value, so each row's stub returns its own number.
        Entorno::FijarRnd([r = c.r] { return r; });
        EXPECT_EQ(Formularios::NumeroFormulario(c.multiplicador, QString::fromLatin1(c.mascara)),
                  QString::fromLatin1(c.numero))
            << c.r;
    }
    // An empty function clears the stub, so the last row's value does not stay in force after this
    // test.
    Entorno::FijarRnd({});
}

// Lines padded to centre them from one x: each line's ink is centred on the
// widest line's within half a blank, and the widest keeps no blank.
TEST(Formularios, LineasCentradasConBlancos)
{
    // "TESCA" and the one-letter "I" widen the spread of widths, so some lines need many blanks.
    const QStringList lineas = Formularios::LineasEncabezado() << QStringLiteral("TESCA") << QStringLiteral("I");
    // Bold and regular advances differ, so the blank count is checked for both weights.
    for (const bool negrita : {false, true}) {
        const QStringList centradas =
            Formularios::CentradasConBlancos(lineas, QStringLiteral("Times New Roman"), 7.6, negrita);
        ASSERT_EQ(centradas.size(), lineas.size());
        // Measures with the font VSPrinter builds for the same face, size and weight that were
        // passed to CentradasConBlancos.
        const QFontMetricsF fm(VSPrinter::FuenteDe(QStringLiteral("Times New Roman"), 7.6, negrita));
        double mayor = 0;
        for (const QString& l : lineas) mayor = std::max(mayor, fm.horizontalAdvance(l));
        int sinBlancos = 0;
        for (int i = 0; i < lineas.size(); ++i) {
            EXPECT_TRUE(centradas[i].endsWith(lineas[i]));
            // Padding goes only in front, and what precedes the original text is blanks alone.
            EXPECT_TRUE(centradas[i].chopped(lineas[i].size()).trimmed().isEmpty());
            // The x of the line's centre within its padded text. A padded width of 50 with a line
            // of 30 puts the centre at 35.
            const double centro = fm.horizontalAdvance(centradas[i]) - fm.horizontalAdvance(lineas[i]) / 2;
            // Padding comes in whole blanks, so the centre can miss by half a blank; 0.01 absorbs
            // floating-point rounding.
            EXPECT_LE(std::abs(centro - mayor / 2), fm.horizontalAdvance(QLatin1Char(' ')) / 2 + 0.01)
                << lineas[i].toStdString();
            if (centradas[i] == lineas[i]) ++sinBlancos;
        }
        // The widest line gets no padding, so at least one line comes back unchanged.
        EXPECT_GE(sinBlancos, 1);
    }
}

// The emblem stays inside the box a form gives it, however narrow or low.
TEST(Formularios, EmblemaDentroDeSuCaja)
{
    // Three boxes: a 27 × 15 mm box given in twips via TwipsPorMm, a tall narrow one and a low one
    // only 200 high.
    for (const QRectF& caja : {QRectF(35 * TwipsPorMm, 16 * TwipsPorMm, 27 * TwipsPorMm, 15 * TwipsPorMm),
                               QRectF(500, 500, 600, 1600), QRectF(500, 500, 300, 200)}) {
        // A fresh printer for each box, so page 0 holds only this emblem's operations.
        VSPrinter vp;
        vp.StartDoc();
        Formularios::DibujarEmblema(vp, caja);
        vp.EndDoc();
        // Half a unit of slack absorbs rounding at the box's edges.
        const QRectF holgada = caja.adjusted(-0.5, -0.5, 0.5, 0.5);
        for (const OperacionPagina& o : vp.Pagina(0).ops) {
            // A rectangle's stroke straddles its outline, so it is widened by half the stroke
            // width on every side before the check.
            const QRectF area = o.tipo == OperacionPagina::Rectangulo
                ? o.rect.adjusted(-o.grosor / 2, -o.grosor / 2, o.grosor / 2, o.grosor / 2)
                : o.Area();
            // A line is judged by its two endpoints; every other operation by its whole area.
            EXPECT_TRUE(o.tipo == OperacionPagina::Linea ? holgada.contains(o.p1) && holgada.contains(o.p2)
                                                         : holgada.contains(area))
                << o.tipo << " " << area.left() << "," << area.top() << " " << area.right() << "," << area.bottom();
        }
    }
}

} // namespace
