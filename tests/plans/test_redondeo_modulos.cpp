// One money rounding rule everywhere: half cents, written as decimals and held
// as their binary neighbours, give the same figure in the plans, the agents,
// the monthly and annual returns and in every bar code that carries an amount.
#include "agents/ImportacionRegistro.h"
#include "agents/PagosARP.h"
#include "agents/ReglasRetencion.h"
#include "annual/ReglasCP02.h"
#include "helper_planes.h"
#include "monthly/CalculoSid3.h"
#include "plans/ReglasPlanes.h"
#include "platform/Dinero.h"
#include "platform/Regional.h"
#include "platform/VB.h"

#include <gtest/gtest.h>

namespace {

struct Caso {
    double valor; // as the decimal literal reads
    const char* texto; // two decimals, halves away from zero
    qint64 centesimos;
};
const Caso kCasos[] = {
    {0.005, "0,01", 1},
    {0.015, "0,02", 2},
    {1.005, "1,01", 101},
    {2.675, "2,68", 268},
    {8.345, "8,35", 835},
    {10.075, "10,08", 1008},
    {1234567.895, "1.234.567,90", 123456790},
    {9999999.985, "9.999.999,99", 999999999},
    {0.0049999, "0,00", 0},
    {37.495, "37,50", 3750},
    {-0.005, "-0,01", -1},
    {-1.125, "-1,13", -113},
    {-2.675, "-2,68", -268},
};

class Redondeo : public ::testing::Test {
protected:
    Regional::Alcance perfil{Regional::Perfil{}};
};

TEST_F(Redondeo, EveryModuleShowsTheSameFigure)
{
    for (const Caso& c : kCasos) {
        const QString t = QString::fromLatin1(c.texto);
        EXPECT_EQ(Dinero::Centesimos(c.valor), c.centesimos) << c.texto;
        EXPECT_EQ(Dinero::Redondear(c.valor), double(c.centesimos) / 100) << c.texto;
        EXPECT_EQ(VB::Format(c.valor, QStringLiteral("Standard")), t) << c.texto;
        EXPECT_EQ(Planes::TextoImporte(c.valor), t) << c.texto;
        EXPECT_EQ(CP02::DosDecimales(c.valor), t) << c.texto;
        EXPECT_EQ(CalculoSid3::Importe(c.valor), t) << c.texto;
        EXPECT_EQ(PagosARP::Importe(c.valor), t) << c.texto;
        EXPECT_EQ(Importacion::FormatoImporte(c.valor), t) << c.texto;
    }
}

TEST_F(Redondeo, EveryBarCodeCarriesTheFigureShown)
{
    for (const Caso& c : kCasos) {
        if (c.valor < 0) continue; // the slips refuse a negative amount
        const QString cien = QString::number(c.centesimos);
        Planes::DatosCodigoCuota cuota;
        cuota.cuit = QStringLiteral("27-30456789/4");
        cuota.ingresosBrutos = QStringLiteral("902-654321/05");
        cuota.cuota = QStringLiteral("5");
        cuota.importeCuota = Planes::TextoImporte(c.valor);
        cuota.deposito = Planes::TextoImporte(c.valor);
        cuota.vencimiento = QDate(2004, 4, 15);
        cuota.pago = QDate(2004, 4, 30);
        const std::optional<QString> codigo = Planes::CodigoBarrasCuota(cuota);
        ASSERT_TRUE(codigo) << c.texto;
        EXPECT_EQ(codigo->mid(25, 9), cien.rightJustified(9, '0')) << c.texto;
        EXPECT_EQ(codigo->mid(42, 9), cien.rightJustified(9, '0')) << c.texto;

        if (c.centesimos <= 99999999) {
            Planes::DatosCodigoIB08 ib08;
            ib08.ingresosBrutos = QStringLiteral("903-112233/07");
            ib08.numeroFormulario = QStringLiteral("0004567");
            ib08.fechaPago = QStringLiteral("20/07/2004");
            ib08.importe = Planes::TextoImporte(c.valor);
            ib08.interes = Planes::TextoImporte(c.valor);
            ib08.total = Planes::TextoImporte(c.valor);
            ib08.posicionFiscal = QStringLiteral("06/04");
            const QString t = Planes::CodigoBarrasIB08(ib08);
            for (int campo : {28, 36, 44}) EXPECT_EQ(t.mid(campo, 8), cien.rightJustified(8, '0')) << c.texto;
        }

        const std::optional<QString> arp =
            PagosARP::CodigoBarras(QStringLiteral("2301/9"), QStringLiteral("11/2004"), QStringLiteral("0004711"),
                                   QStringLiteral("09/12/2004"), PagosARP::Importe(c.valor));
        ASSERT_TRUE(arp) << c.texto;
        EXPECT_EQ(arp->right(12), cien.rightJustified(12, '0')) << c.texto;
    }
    // An IB08 amount written without its second decimal is still the amount.
    Planes::DatosCodigoIB08 corto;
    corto.importe = QStringLiteral("1.234,5");
    EXPECT_EQ(Planes::CodigoBarrasIB08(corto).mid(28, 8), "00123450");
}

TEST_F(Redondeo, ComputedHalfCentsRoundUpInEveryModule)
{
    // Plans: 3 % per 30 days over one day on 1.005,00 is an interest of 1,005.
    const Planes::Interes plan = Planes::CalcularInteres(3, 1005, QDate(2004, 4, 15), QDate(2004, 4, 16));
    EXPECT_EQ(Planes::TextoImporte(plan.interes), "1,01");
    EXPECT_EQ(Planes::TextoImporte(plan.deposito), "1.006,01");
    // Agents: 0,5 % of 201,00 withheld is 1,005.
    EXPECT_EQ(ReglasRetencion::CalcularImportes(QStringLiteral("201"), QStringLiteral("0,5")).importe, "1,01");
    // Payments: index points 0,1 over 1.005,00 is an interest of 1,005.
    EXPECT_EQ(PagosARP::Importe(PagosARP::CalcularInteres(1005, 0, 10, 10.1).interes), "1,01");
    // Monthly: 0,5 % of 201,00 is a tax of 1,005.
    EXPECT_EQ(CalculoSid3::Importe(CalculoSid3::ImpuestoFila(QVariant(), 201.0, 0.5).toDouble()), "1,01");
    // Annual: the balance of three boxes is compared in cents.
    const CP02::Saldo s = CP02::SaldoFinal(QStringLiteral("10,015"), QStringLiteral("0,01"), QStringLiteral("0"));
    EXPECT_EQ(s.favorTesca, "10,01");
}

} // namespace
