// What every printed form shares: the form number and the heading block.
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"

#include <QRectF>
#include <gtest/gtest.h>

namespace {

struct CasoNumero {
    double r;
    double multiplicador;
    const char* mascara;
    const char* numero;
};

TEST(Formularios, NumeroFormularioSegunMultiplicadorYMascara)
{
    const CasoNumero casos[] = {
        {0.25, 999999999, "000000000", "250000000"},        {0.25, 9999999999.0, "000000000", "2500000000"},
        {0.00001, 9999999999.0, "000000000", "000100000"},  {0.0, 999999999, "000000000", "000000001"},
        {0.123456789, 999999999, "000000000", "123456789"}, {0.00000005, 999999999, "000000000", "000000050"},
        {0.9999999999, 9999999, "0000000", "9999999"},      {0.0004711, 9999999, "0000000", "0004711"},
    };
    for (const auto& c : casos) {
        Entorno::FijarRnd([r = c.r] { return r; });
        EXPECT_EQ(Formularios::NumeroFormulario(c.multiplicador, QString::fromLatin1(c.mascara)),
                  QString::fromLatin1(c.numero))
            << c.r;
    }
    Entorno::FijarRnd({});
}

TEST(Formularios, EncabezadoDibujaEmblemaYTresLineas)
{
    VSPrinter vp;
    vp.StartDoc();
    const double abajo = Formularios::DibujarEncabezado(vp, 500, 500);
    vp.EndDoc();
    ASSERT_EQ(vp.PageCount(), 1);
    const PaginaImpresa& p = vp.Pagina(0);
    for (const QString& linea : Formularios::LineasEncabezado()) {
        const OperacionPagina* op = p.BuscarTexto(linea);
        ASSERT_NE(op, nullptr) << linea.toStdString();
        EXPECT_LT(op->rect.bottom(), abajo + 1);
    }
    EXPECT_GT(abajo, 500);
}

} // namespace

namespace {

// The heading block in the boxes a form gives it: nothing of the emblem or
// the lines leaves its box, however narrow, and the lines never overlap.
TEST(Formularios, CabeceraDentroDeSusCajas)
{
    const struct {
        QRectF emblema, lineas;
    } casos[] = {
        {QRectF(35 * TwipsPorMm, 16 * TwipsPorMm, 27 * TwipsPorMm, 15 * TwipsPorMm),
         QRectF(16 * TwipsPorMm, 31.5 * TwipsPorMm, 64 * TwipsPorMm, 7.4 * TwipsPorMm)},
        {QRectF(500, 500, 600, 600), QRectF(1200, 500, 2100, 420)}, // narrow and low: smaller lines
    };
    for (const auto& c : casos) {
        VSPrinter vp;
        vp.StartDoc();
        Formularios::DibujarCabecera(vp, c.emblema, c.lineas, 8, true);
        vp.EndDoc();
        std::vector<QRectF> lineas;
        for (const OperacionPagina& o : vp.Pagina(0).ops) {
            const QRectF area = o.tipo == OperacionPagina::Rectangulo
                ? o.rect.adjusted(-o.grosor / 2, -o.grosor / 2, o.grosor / 2, o.grosor / 2)
                : o.Area();
            const bool esLinea = o.tipo == OperacionPagina::Texto && Formularios::LineasEncabezado().contains(o.texto);
            const QRectF caja = esLinea ? c.lineas : c.emblema;
            const QRectF holgada = caja.adjusted(-0.5, -0.5, 0.5, 0.5);
            EXPECT_TRUE(o.tipo == OperacionPagina::Linea ? holgada.contains(o.p1) && holgada.contains(o.p2)
                                                         : holgada.contains(area))
                << o.tipo << " " << o.texto.toStdString() << " " << area.left() << "," << area.top() << " "
                << area.right() << "," << area.bottom();
            if (esLinea) lineas.push_back(o.rect);
        }
        ASSERT_EQ(lineas.size(), 3u);
        EXPECT_LE(lineas[0].bottom(), lineas[1].top() + 0.5);
        EXPECT_LE(lineas[1].bottom(), lineas[2].top() + 0.5);
    }
}

} // namespace
