// The two slips drawn from their tables, without windows.
#include "helper_planes.h"
#include "plans/ReglasPlanes.h"
#include "plans/TalonCuota.h"
#include "plans/TalonIB08.h"
#include "platform/Regional.h"
#include "platform/VSPrinter.h"

#include <gtest/gtest.h>

using namespace Planes;

namespace {
constexpr double kMm = 1440.0 / 25.4;

DatosTalonCuota cuota()
{
    DatosTalonCuota d;
    d.tipoFormulario = QStringLiteral("PFP01");
    d.numeroFormulario = QStringLiteral("0000123");
    d.cuota = QStringLiteral("5");
    d.contribuyente = QString(50, QLatin1Char('N'));
    d.letras = QString(45, QLatin1Char('L')) + QStringLiteral("X");
    d.codigo = QString(60, QLatin1Char('1'));
    return d;
}
} // namespace

TEST(TalonCuota, NameWeightWordsSplitTitlesAndBoxes)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    VSPrinter vp;
    vp.StartDoc();
    DatosTalonCuota d = cuota();
    DibujarTalonCuota(vp, d);
    vp.EndDoc();
    ASSERT_EQ(vp.PageCount(), 2);
    const PaginaImpresa& p = vp.Pagina(0);
    const OperacionPagina* nombre = p.BuscarTexto(d.contribuyente);
    ASSERT_TRUE(nombre);
    EXPECT_TRUE(nombre->negrita);
    EXPECT_NEAR(nombre->rect.left(), (5 + 63) * kMm, 0.01);
    // The 46th character of the words goes alone to the second line at (62, 60).
    const OperacionPagina* resto = p.BuscarTexto(QStringLiteral("X"));
    ASSERT_TRUE(resto);
    EXPECT_NEAR(resto->rect.left(), (5 + 62) * kMm, 0.01);
    EXPECT_NEAR(resto->rect.top(), (5 + 60) * kMm, 0.01);
    int cajas = 0;
    for (const OperacionPagina& op : p.ops)
        if (op.tipo == OperacionPagina::Rectangulo && op.radioX > 80 && op.radioX < 90) ++cajas;
    EXPECT_EQ(cajas, 2 * 14);
    const OperacionPagina* titulo = p.BuscarTexto(QStringLiteral("TALON  PARA  LA  Tesca"));
    ASSERT_TRUE(titulo);
    EXPECT_NEAR(titulo->rect.left(), (5 + 183.2) * kMm, 0.01);
    EXPECT_NEAR(titulo->rect.top(), (150 + 55) * kMm, 0.01);

    d.contribuyente = QString(51, QLatin1Char('N'));
    VSPrinter otra;
    otra.StartDoc();
    DibujarTalonCuota(otra, d);
    otra.EndDoc();
    EXPECT_FALSE(otra.Pagina(0).BuscarTexto(d.contribuyente)->negrita);
}

TEST(TalonIB08, TemplateOnThreeStubsAndValuesAtExactTwips)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    VSPrinter vp;
    vp.StartDoc();
    DatosTalonIB08 d;
    d.ingresosBrutos = QStringLiteral("903-112233/07");
    d.numeroFormulario = QStringLiteral("000000123");
    d.concepto = Multa;
    d.total = QStringLiteral("999.999.999,99");
    d.codigo = QString(56, QLatin1Char('2'));
    DibujarTalonIB08(vp, d);
    vp.EndDoc();
    const PaginaImpresa& p = vp.Pagina(0);
    for (const char* t : {"TALON PARA EL BANCO", "TALON  PARA  LA  Tesca", "TALON PARA EL CONTRIBUYENTE"})
        EXPECT_EQ(p.Textos().count(QString::fromUtf8(t)), 1) << t;
    EXPECT_EQ(p.Textos().count(QStringLiteral("10- Importe:")), 3);
    EXPECT_EQ(p.Textos().count(QStringLiteral("Multa")), 3);
    // The empty fiscal position: the line ends right after the label.
    EXPECT_EQ(p.Textos().count(QStringLiteral("Posición Fiscal:   (MM/AA)")), 3);
    std::vector<double> arriba;
    for (const OperacionPagina& op : p.ops)
        if (op.tipo == OperacionPagina::Texto && op.texto == d.ingresosBrutos) arriba.push_back(op.rect.top());
    ASSERT_EQ(arriba.size(), 3u);
    EXPECT_DOUBLE_EQ(arriba[1] - arriba[0], 5493.543307086614);
    // A total too wide for 2 cm is shortened and starts at the box's left.
    int cortos = 0;
    for (const OperacionPagina& op : p.ops)
        if (op.tipo == OperacionPagina::Texto && op.texto.endsWith(QStringLiteral("...")) &&
            std::abs(op.rect.left() - Cm(4.65)) < 0.01)
            ++cortos;
    EXPECT_EQ(cortos, 3);
    EXPECT_EQ(p.CodigosBarras().size(), 2u);
}
