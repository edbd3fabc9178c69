// What every printed form shares: the form number and the heading block.
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"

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
