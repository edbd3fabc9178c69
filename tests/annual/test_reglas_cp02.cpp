// The annual return's computations without the window: two-decimal text, the
// tax of each activity and the income distribution, the monthly computed tax,
// balances and carried credits, the annual tax by minimum option, the final
// balance, the payment-date completion and the field leave checks.
#include "annual/ReglasCP02.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/Regional.h"
#include "platform/VB.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace CP02;

namespace {

XArrayDB ActividadesVacias()
{
    XArrayDB t;
    ImpAnualConCeros(t);
    return t;
}

void Actividad(XArrayDB& t, int f, const QString& exento)
{
    t.SetValue(f, ColCodigo, QStringLiteral("11"));
    t.SetValue(f, ColActividad, QStringLiteral("Com1:KIOSCO"));
    t.SetValue(f, ColExento, exento);
}

// A text typed into a cell as the grid commits it: into the array, then the cell's step.
bool Tecleado(XArrayDB& t, int f, int c, QString& texto)
{
    const QVariant antes = t.Value(f, c);
    t.SetValue(f, c, texto);
    return PasoCeldaImpAnual(t, f, c, texto, antes);
}

} // namespace

TEST(ReglasCP02, TwoDecimalTextRoundsHalvesAwayFromZero)
{
    const struct {
        double v;
        const char* t;
    } casos[] = {{2000, "2.000,00"},   {4.127, "4,13"}, {2.675, "2,68"},  {-2.675, "-2,68"},
                 {1234.5, "1.234,50"}, {0.005, "0,01"}, {-0.004, "0,00"}, {82.6, "82,60"}};
    for (const auto& c : casos) EXPECT_EQ(DosDecimales(c.v), QString::fromUtf8(c.t)) << c.v;
}

TEST(ReglasCP02, BaseAndRateAreRewrittenAndGiveTheRowTax)
{
    XArrayDB t = ActividadesVacias();
    Actividad(t, 0, QStringLiteral("0"));
    QString base = QStringLiteral("2.000");
    ASSERT_TRUE(Tecleado(t, 0, ColBase, base));
    EXPECT_EQ(base, QStringLiteral("2.000,00"));
    QString tasa = QStringLiteral("4,127");
    Tecleado(t, 0, ColAlicuota, tasa);
    EXPECT_EQ(tasa, QStringLiteral("4,13"));
    // The stored rate is the rounded one; the tax is not rounded.
    EXPECT_DOUBLE_EQ(t.Value(0, ColAlicuota).toDouble(), 4.13);
    EXPECT_NEAR(t.Value(0, ColZirodozo).toDouble(), 82.6, 1e-9);

    // A row marked exempt (its mark was 0), and a rate-0 row.
    Actividad(t, 1, QStringLiteral("1"));
    t.SetValue(1, ColBase, 500.0);
    t.SetValue(1, ColAlicuota, 3.0);
    QString marca;
    PasoCeldaImpAnual(t, 1, ColExento, marca, 0);
    EXPECT_EQ(t.Value(1, ColZirodozo).toDouble(), 0.0);
    Actividad(t, 2, QStringLiteral("0"));
    t.SetValue(2, ColBase, 300.0);
    t.SetValue(2, ColAlicuota, 0.0);

    const TotalesImpAnual tot = TotalesActividades(t);
    EXPECT_DOUBLE_EQ(tot.base, 2800);
    EXPECT_DOUBLE_EQ(tot.gravado, 2000);
    EXPECT_DOUBLE_EQ(tot.exento, 500);
    EXPECT_DOUBLE_EQ(tot.tasaCero, 300);
    EXPECT_NEAR(tot.zirodozo, 82.6, 1e-9);
}

TEST(ReglasCP02, TextsThatAreNoNumbersFollowTheFailureRules)
{
    XArrayDB t = ActividadesVacias();
    Actividad(t, 0, QStringLiteral("0"));
    t.SetValue(0, ColBase, 800.0);
    t.SetValue(0, ColAlicuota, 3.5);
    ZirodozoFila(t, 0);
    EXPECT_DOUBLE_EQ(t.Value(0, ColZirodozo).toDouble(), 28);
    // A base that is no number (or past the cell) empties the cell and counts
    // nowhere; the line's tax follows the emptied cell rather than keeping the
    // product of a base no longer shown.
    for (const char* texto : {"ABC", "99999999999"}) {
        t.SetValue(0, ColBase, 800.0);
        ZirodozoFila(t, 0);
        QString base = QString::fromLatin1(texto);
        Tecleado(t, 0, ColBase, base);
        EXPECT_TRUE(base.isEmpty()) << texto;
        EXPECT_EQ(t.Value(0, ColZirodozo).toDouble(), 0.0) << texto;
        TotalesImpAnual tot = TotalesActividades(t);
        EXPECT_EQ(tot.base + tot.gravado + tot.exento + tot.tasaCero, 0) << texto;
        EXPECT_EQ(tot.zirodozo, 0.0) << texto;
    }
    // The same for a rate past its cell.
    t.SetValue(0, ColBase, 800.0);
    ZirodozoFila(t, 0);
    QString alicuota = QStringLiteral("1000");
    Tecleado(t, 0, ColAlicuota, alicuota);
    EXPECT_TRUE(alicuota.isEmpty());
    EXPECT_EQ(t.Value(0, ColZirodozo).toDouble(), 0.0);
    // An exemption mark that is no number counts as exempt.
    t.SetValue(0, ColBase, 100.0);
    t.SetValue(0, ColExento, QStringLiteral("X"));
    ZirodozoFila(t, 0);
    EXPECT_EQ(t.Value(0, ColZirodozo).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(TotalesActividades(t).exento, 100);
    // Marking a row without code or activity does not recompute it.
    XArrayDB u = ActividadesVacias();
    u.SetValue(3, ColExento, QStringLiteral("1"));
    QString nada;
    EXPECT_FALSE(PasoCeldaImpAnual(u, 3, ColExento, nada, 0));
    // Employees: the digits only.
    QString emp = QStringLiteral("1.234");
    Tecleado(t, 0, ColNumEmp, emp);
    EXPECT_EQ(emp, QStringLiteral("1234"));
}

// A line brought from the registration has no tax until a figure of it
// changes: moving through its cells (which commits nothing) or typing nothing
// new leaves it empty, where it once became 0,00 and was stored and printed
// so. A figure the user empties counts as 0.
TEST(ReglasCP02, ALinesTaxChangesOnlyWhenOneOfItsFiguresDoes)
{
    const QVariant nada, vacio = QString(); // as imported; as stored empty and read back
    const struct {
        const char* caso;
        int col;
        QVariant base, impuestoAntes;
        const char* tecleado; // nullptr: nothing typed, the cell is only passed through
        const char* impuesto; // "" = none
    } casos[] = {
        {"imported, base passed", ColBase, nada, nada, nullptr, ""},
        {"reopened, base passed", ColBase, vacio, vacio, nullptr, ""},
        {"imported, rate passed", ColAlicuota, nada, nada, nullptr, ""},
        {"imported, exemption passed", ColExento, nada, nada, nullptr, ""},
        {"imported, base past the cell", ColBase, nada, nada, "99999999999", ""},
        {"reopened, base emptied again", ColBase, vacio, vacio, "", ""},
        {"imported, base typed", ColBase, nada, nada, "800", "28,44"},
        {"imported, rate typed", ColAlicuota, nada, nada, "3,5", "0,00"},
        {"base emptied", ColBase, 800.0, 28.44, "", "0,00"},
        {"base past the cell", ColBase, 800.0, 28.44, "99999999999", "0,00"},
        {"base typed over", ColBase, 800.0, 28.44, "1.000", "35,55"},
    };
    for (const auto& c : casos) {
        XArrayDB t = ActividadesVacias();
        Actividad(t, 0, QStringLiteral("0"));
        // A registered rate of three decimals: a rate cell passed through keeps it whole.
        t.SetValue(0, ColAlicuota, QStringLiteral("3,555"));
        t.SetValue(0, ColBase, c.base);
        t.SetValue(0, ColZirodozo, c.impuestoAntes);
        QString texto = c.tecleado ? QString::fromLatin1(c.tecleado) : VB::CStr(t.Value(0, c.col));
        if (c.tecleado) {
            Tecleado(t, 0, c.col, texto);
        } else {
            EXPECT_FALSE(PasoCeldaImpAnual(t, 0, c.col, texto, t.Value(0, c.col))) << c.caso;
        }
        const QVariant impuesto = t.Value(0, ColZirodozo);
        EXPECT_EQ(EsNumero(impuesto) ? DosDecimales(impuesto.toDouble()) : VB::CStr(impuesto),
                  QString::fromLatin1(c.impuesto))
            << c.caso;
        if (!c.tecleado || c.col != ColAlicuota) {
            EXPECT_EQ(t.Value(0, ColAlicuota), QVariant(QStringLiteral("3,555"))) << c.caso;
        }
    }
}

TEST(ReglasCP02, AmountsAreKeptToTheCellsCapacityAndRefusedPastIt)
{
    // Every activity and every month at the largest its cells take: the taxes
    // (rate 999,99) and all the totals come out to the cent.
    XArrayDB t = ActividadesVacias(), m;
    AnticipoConMeses(m);
    for (int f = 0; f < kFilasImpAnual; ++f) {
        Actividad(t, f, QStringLiteral("0"));
        QString base = QStringLiteral("9999999999,99"), tasa = QStringLiteral("999,99");
        Tecleado(t, f, ColBase, base);
        Tecleado(t, f, ColAlicuota, tasa);
        ASSERT_EQ(base, QStringLiteral("9.999.999.999,99"));
        ASSERT_EQ(tasa, QStringLiteral("999,99"));
    }
    for (int f = 0; f < kFilasAnticipo; ++f)
        for (int c : {ColBaseMes, ColAnticipo, ColMinimo, ColRetenciones, ColDepositos}) {
            QString texto = QStringLiteral("9.999.999.999,99");
            PasoCeldaAnticipo(m, f, c, texto, QDate(2005, 3, 10), nullptr);
            ASSERT_EQ(texto, QStringLiteral("9.999.999.999,99"));
        }
    const TotalesImpAnual a = TotalesActividades(t);
    EXPECT_EQ(DosDecimales(a.base), QStringLiteral("299.999.999.999,70"));
    EXPECT_EQ(DosDecimales(a.zirodozo), QStringLiteral("2.999.969.999.997,00"));
    const TotalesAnticipo mt = CalcularMeses(m, 2);
    EXPECT_EQ(DosDecimales(mt.columna[ColRetenciones]), QStringLiteral("119.999.999.999,88"));
    EXPECT_EQ(DosDecimales(mt.depositos), QStringLiteral("119.999.999.999,88"));

    // Past the capacity (or past what any amount is held to), the cell and its
    // value are emptied, as for a text that is no number: never another figure.
    const struct {
        int col;
        const char* tecleado;
        const char* mostrado;
    } casos[] = {
        {ColBase, "12345678,9", "12.345.678,90"},
        {ColBase, "10000000000", ""},
        {ColBase, "9999999999,995", ""},
        {ColBase, "99999999999999999", ""}, // once shown as 92.233.720.368.547.758
        {ColAlicuota, "1000", ""},
        {ColBaseMes, "10.000.000.000,00", ""},
        {ColDepositos, "99999999999999999", ""},
    };
    for (const auto& c : casos) {
        XArrayDB u = ActividadesVacias(), v;
        AnticipoConMeses(v);
        Actividad(u, 0, QStringLiteral("0"));
        u.SetValue(0, ColAlicuota, 3.0);
        QString texto = QString::fromLatin1(c.tecleado);
        if (c.col == ColBase || c.col == ColAlicuota)
            Tecleado(u, 0, c.col, texto);
        else
            PasoCeldaAnticipo(v, 0, c.col, texto, QDate(2005, 3, 10), nullptr);
        const XArrayDB& arr = c.col == ColBase || c.col == ColAlicuota ? u : v;
        EXPECT_EQ(texto, QString::fromLatin1(c.mostrado)) << c.tecleado;
        if (*c.mostrado)
            EXPECT_EQ(DosDecimales(arr.Value(0, c.col).toDouble()), QString::fromLatin1(c.mostrado)) << c.tecleado;
        else
            EXPECT_EQ(arr.Value(0, c.col), QVariant(QString())) << c.tecleado;
    }
}

TEST(ReglasCP02, SumTotalTurnsBoxesIntoTwoDecimalTexts)
{
    const Distribucion d =
        SumTotal(QString(), QStringLiteral("2.000,00"), QStringLiteral("500"), QStringLiteral("nada"));
    EXPECT_EQ(d.noGravado, QStringLiteral("0,00"));
    EXPECT_EQ(d.exento, QStringLiteral("500,00"));
    EXPECT_EQ(d.tasaCero, QStringLiteral("0,00"));
    EXPECT_EQ(d.total, QStringLiteral("2.500,00"));
}

TEST(ReglasCP02, MonthsComputeTaxBalanceAndCarriedCredits)
{
    XArrayDB t;
    AnticipoConMeses(t);
    EXPECT_EQ(t.Value(0, ColMes).toString(), VB::NombreMes(1, true));
    // January: advance 300, minimum 250, withholdings 100.
    t.SetValue(0, ColAnticipo, 300.0);
    t.SetValue(0, ColMinimo, 250.0);
    t.SetValue(0, ColRetenciones, 100.0);
    // March -30, June -40, October -10 (advance 0, minimum 0).
    for (auto [f, r] : {std::pair{2, 30.0}, {5, 40.0}, {9, 10.0}}) {
        t.SetValue(f, ColAnticipo, 0.0);
        t.SetValue(f, ColMinimo, 0.0);
        t.SetValue(f, ColRetenciones, r);
    }
    // A month without minimum gets neither tax nor balance.
    t.SetValue(11, ColAnticipo, 50.0);
    TotalesAnticipo tot = CalcularMeses(t, -1);
    EXPECT_DOUBLE_EQ(t.Value(0, ColTotalComp).toDouble(), 300);
    EXPECT_DOUBLE_EQ(t.Value(0, ColSaldo).toDouble(), 200);
    EXPECT_EQ(t.Value(11, ColTotalComp).toString(), QString());
    EXPECT_DOUBLE_EQ(tot.creditos, -70); // October is the last month with a balance
    EXPECT_DOUBLE_EQ(tot.retenciones, 180 - 70);
    EXPECT_FALSE(tot.zirodozo.has_value()); // no option: the box keeps its text
    // Equal advance and minimum: the minimum's value.
    t.SetValue(1, ColAnticipo, 150.0);
    t.SetValue(1, ColMinimo, 150.0);
    CalcularMeses(t, 0);
    EXPECT_DOUBLE_EQ(t.Value(1, ColTotalComp).toDouble(), 150);
}

TEST(ReglasCP02, AnnualTaxFollowsTheMinimumOption)
{
    // Column totals: advance 2000, minimum 1800, computed 2400.
    XArrayDB t;
    AnticipoConMeses(t);
    t.SetValue(0, ColAnticipo, 1200.0);
    t.SetValue(0, ColMinimo, 600.0);
    t.SetValue(1, ColAnticipo, 800.0);
    t.SetValue(1, ColMinimo, 1200.0); // computed: 1200 + 1200
    const char* esperado[] = {"2.400,00", "2.000,00", "2.400,00"};
    for (int o = 0; o < 3; ++o) {
        const TotalesAnticipo tot = CalcularMeses(t, o);
        ASSERT_TRUE(tot.zirodozo.has_value());
        EXPECT_EQ(DosDecimales(*tot.zirodozo), QString::fromLatin1(esperado[o])) << o;
    }
}

TEST(ReglasCP02, FinalBalance)
{
    Saldo s = SaldoFinal(QStringLiteral("2.400,00"), QStringLiteral("1.500,00"), QStringLiteral("1.000,00"));
    EXPECT_EQ(s.favorContribuyente, QStringLiteral("100,00"));
    EXPECT_TRUE(s.favorTesca.isEmpty());
    s = SaldoFinal(QStringLiteral("1.300,00"), QStringLiteral("1.000,00"), QStringLiteral("300,00"));
    EXPECT_EQ(s.favorTesca, QStringLiteral("0,00"));
    EXPECT_EQ(s.favorContribuyente, QStringLiteral("0,00"));
    s = SaldoFinal(QStringLiteral("1.300,00"), QStringLiteral("x"), QString());
    EXPECT_EQ(s.favorTesca, QStringLiteral("1.300,00"));
    EXPECT_TRUE(s.favorContribuyente.isEmpty());
}

TEST(ReglasCP02, PaymentDateIsCompletedOrRefused)
{
    const QDate hoy(2005, 3, 10);
    const struct {
        const char *entrada, *salida, *mensaje;
    } casos[] = {
        {"150604", "15/06/2004", ""},
        {"150645", "15/06/1945", ""},
        {"15062004", "15/06/2004", ""},
        {"5/3/2003", "05/03/2003", ""},
        {"1506", "", "El formato para la fecha es: 10/03/2005"},
        {"15065", "", "El formato para la fecha es: 10/03/2005"},
        {"31/12/2099", "", "La fecha ingresada no es válida..."},
        {"02/01/2099", "", "La fecha ingresada no es válida..."},
        {"01/01/2099", "01/01/2099", ""},
        {"31/12/1899", "", "La fecha ingresada no es válida..."},
        {"", "", ""},
    };
    for (const auto& c : casos) {
        QString mensaje;
        EXPECT_EQ(CompletarFechaPago(QString::fromUtf8(c.entrada), hoy, &mensaje), QString::fromUtf8(c.salida))
            << c.entrada;
        EXPECT_EQ(mensaje, QString::fromUtf8(c.mensaje)) << c.entrada;
    }
}

TEST(ReglasCP02, LeaveChecksOfTheFields)
{
    const struct {
        const char *entrada, *salida;
        bool rechazo;
    } periodos[] = {{"2003", "2003", false},
                    {"1949", "1949", true},
                    {"1950", "1950", false},
                    {"2105", "2105", true},
                    {"2104", "2104", false},
                    {"", "", false},
                    {"99999999999", "99999999999", true}};
    // A refused year stays as typed, and says which years it takes.
    for (const auto& c : periodos) {
        const Salida s = SalidaPeriodo(QString::fromLatin1(c.entrada), 2005);
        EXPECT_EQ(s.texto, QString::fromLatin1(c.salida)) << c.entrada;
        EXPECT_EQ(s.rechazar, c.rechazo) << c.entrada;
        EXPECT_EQ(s.motivo,
                  c.rechazo ? QStringLiteral("El período ingresado no es válido...\r\nIngrese un año "
                                             "entre 1950 y 2104.")
                            : QString())
            << c.entrada;
    }
    const struct {
        const char *entrada, *salida;
        bool rechazo;
    } anios[] = {{"0", "1900", false},    {"5", "1905", false},   {"99", "1999", false},  {"100", "100", true},
                 {"150", "150", true},    {"1899", "1899", true}, {"2101", "2101", true}, {"1900", "1900", false},
                 {"2100", "2100", false}, {"-5", "-5", true}};
    for (const auto& c : anios) {
        const Salida s = SalidaAnioExencion(QString::fromLatin1(c.entrada));
        EXPECT_EQ(s.texto, QString::fromLatin1(c.salida)) << c.entrada;
        EXPECT_EQ(s.rechazar, c.rechazo) << c.entrada;
        EXPECT_EQ(s.motivo,
                  c.rechazo ? QStringLiteral("El año ingresado no es válido...\r\nIngrese un año entre "
                                             "1900 y 2100; de 0 a 99 se toma como 1900 a 1999.")
                            : QString())
            << c.entrada;
    }
    EXPECT_EQ(SalidaNumero(QStringLiteral("100"), true), QStringLiteral("100,00"));
    EXPECT_EQ(SalidaNumero(QStringLiteral("100,01"), true), QString());
    EXPECT_EQ(SalidaNumero(QStringLiteral("100,01"), false), QStringLiteral("100,01"));
    EXPECT_EQ(SalidaNumero(QStringLiteral("x"), false), QString());
    EXPECT_EQ(SalidaNumEmpleados(QStringLiteral("007")), QStringLiteral("7"));
    EXPECT_EQ(SalidaNumEmpleados(QString()), QString());
}

TEST(ReglasCP02, GridKeyFilters)
{
    const Separadores s;
    // Activities grid.
    EXPECT_EQ(TeclaGrillaImpAnual(true, ColBase, QString(), '5', s), 0);
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColBase, QString(), ',', s), 0);
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColBase, QString(), '.', s), 0);
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColBase, QStringLiteral("1"), '.', s), '.');
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColBase, QStringLiteral("1.234"), ',', s), ',');
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColBase, QStringLiteral("1,2"), ',', s), 0);
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColBase, QStringLiteral("1"), '-', s), 0);
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColNumEmp, QStringLiteral("1"), '.', s), 0);
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColNumEmp, QString(), '7', s), '7');
    EXPECT_EQ(TeclaGrillaImpAnual(false, ColNumEmp, QString(), 8, s), 8);
    // Monthly grid.
    EXPECT_EQ(TeclaGrillaAnticipo(ColFechaPago, QStringLiteral("1"), 'X', s), '/');
    EXPECT_EQ(TeclaGrillaAnticipo(ColFechaPago, QStringLiteral("1"), '3', s), '3');
    EXPECT_EQ(TeclaGrillaAnticipo(ColTotalComp, QString(), 'X', s), 'X');
    EXPECT_EQ(TeclaGrillaAnticipo(ColDepositos, QString(), ',', s), 0);
    EXPECT_EQ(TeclaGrillaAnticipo(ColDepositos, QStringLiteral("15"), ',', s), ',');
    EXPECT_EQ(TeclaGrillaAnticipo(ColDepositos, QString(), 13, s), 13);
}
