// The computing core of the monthly return, without the window: line tax,
// buckets, minimum, tax of the period, income boxes, deductions, balances and
// the grid's key filter; and the minimum read from the nomenclature.
#include "monthly/CalculoSid3.h"
#include "monthly/DatosSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/Grilla.h"
#include "support/BaseTemporal.h"

#include <gtest/gtest.h>

using namespace CalculoSid3;

namespace {

// Builds a zero-based grid of kFilas rows by kColumnas columns and blanks it with VaciarLineas, so
// each test starts from the same empty lines the window would show.
XArrayDB lineas()
{
    XArrayDB a(0, kFilas - 1, 0, kColumnas - 1);
    DatosSid3::VaciarLineas(a);
    return a;
}

// Fills one row the way the window does, with the tax column computed by ImpuestoFila from the
// same exempt flag, base and rate, so Totalizar sees a tax that agrees with the row.
void fila(XArrayDB& a, int f, const QString& codigo, const QVariant& exento, const QString& minimo,
          const QString& alicuota, const QString& base)
{
    a.SetValue(f, ColCodigo, codigo);
    a.SetValue(f, ColDenominacion, QStringLiteral("Com1:") + codigo);
    a.SetValue(f, ColExento, exento);
    a.SetValue(f, ColMinimo, minimo);
    a.SetValue(f, ColAlicuota, alicuota);
    a.SetValue(f, ColBaseImp, base);
    a.SetValue(f, ColZirodozo, ImpuestoFila(exento, base, alicuota));
}

TEST(CalculoSid3, LineTaxIsKeptUnroundedAndShownWithTwoDecimals)
{
    // The base uses a dot for thousands and a comma for decimals, and the rate is a percentage, so
    // 4000 × 3 / 100 = 120.
    EXPECT_DOUBLE_EQ(ImpuestoFila(0, QStringLiteral("4.000,00"), QStringLiteral("3")).toDouble(), 120.0);
    const QVariant t = ImpuestoFila(QString(), QStringLiteral("333,33"), QStringLiteral("1,5"));
    // 333,33 × 1,5 / 100 = 4.99995, which stays unrounded; an empty exempt flag counts as not
    // exempt.
    EXPECT_DOUBLE_EQ(t.toDouble(), 4.99995);
    // 1234,56 × 3,5 / 100 = 43.2096, with all four decimals kept.
    EXPECT_DOUBLE_EQ(ImpuestoFila(0, QStringLiteral("1234,56"), QStringLiteral("3,5")).toDouble(), 43.2096);
    // An exempt line's tax is zero as an amount text; an unreadable base leaves it.
    EXPECT_EQ(ImpuestoFila(QStringLiteral("1"), QStringLiteral("1000"), QStringLiteral("3")).toString(),
              QStringLiteral("0,00"));
    // A base that cannot be read yields an invalid QVariant rather than a zero.
    EXPECT_FALSE(ImpuestoFila(0, QStringLiteral("abc"), QStringLiteral("3")).isValid());

    XArrayDB a = lineas();
    fila(a, 0, QStringLiteral("100001"), 0, QStringLiteral("0"), QStringLiteral("1,5"), QStringLiteral("333,33"));
    // Totalizar adds up the unrounded 4.99995, and only Mostrar rounds it to two decimals, giving
    // "5,00"; the second argument is the minimum shown in the footer.
    const Pies p = Mostrar(Totalizar(a), 0);
    EXPECT_EQ(p.zirodozo, QStringLiteral("5,00"));
    EXPECT_EQ(Importe(1234.5), QStringLiteral("1.234,50"));
}

TEST(CalculoSid3, BasesGoToOneBucketAndExemptMinimaStayOut)
{
    XArrayDB a = lineas();
    // A taxed line: 4000 at 3% gives 120 of tax, with a minimum of 80.
    fila(a, 0, QStringLiteral("100001"), 0, QStringLiteral("80,00"), QStringLiteral("3"), QStringLiteral("4.000,00"));
    // Exempt "1": its base of 1000 goes to the exempt bucket, and its minimum of 500 is ignored.
    fila(a, 1, QStringLiteral("100002"), QStringLiteral("1"), QStringLiteral("500,00"), QStringLiteral("3"),
         QStringLiteral("1000"));
    // An exempt flag of "0" given as text is not exempt, and a rate of 0 sends the 500 to the
    // zero-rate bucket.
    fila(a, 2, QStringLiteral("100003"), QStringLiteral("0"), QStringLiteral("30"), QStringLiteral("0"),
         QStringLiteral("500"));
    const Totales t = Totalizar(a);
    EXPECT_DOUBLE_EQ(t.gravado, 4000);
    EXPECT_DOUBLE_EQ(t.exento, 1000);
    EXPECT_DOUBLE_EQ(t.tasaCero, 500);
    EXPECT_DOUBLE_EQ(t.impuesto, 120); // the exempt "0,00" and the zero-rate 0 add nothing
    // The result is 80, not 80 + 30, so the minima of the non-exempt lines are not summed.
    EXPECT_DOUBLE_EQ(t.minimo, 80); // the exempt line's 500 is not taken
    EXPECT_EQ(t.codigos, (QStringList{"100001", "100002", "100003"}));
    const Pies p = Mostrar(t, t.minimo);
    // The taxable base is taxed plus exempt (4000 + 1000). The total income also adds the 500 at
    // zero rate.
    EXPECT_EQ(p.baseImp, QStringLiteral("5.000,00")); // zero rate left out
    EXPECT_EQ(p.totalIngreso, QStringLiteral("5.500,00"));
    EXPECT_EQ(p.tasaCero, QStringLiteral("500,00"));
    EXPECT_EQ(p.minimo, QStringLiteral("80,00"));
}

TEST(CalculoSid3, EmptyLinesGiveZeroEverywhereAndNoCodes)
{
    // A grid with no codes gives an empty code list, which the minimum lookup receives.
    const Totales t = Totalizar(lineas());
    EXPECT_TRUE(t.codigos.isEmpty());
    const Pies p = Mostrar(t, t.minimo);
    EXPECT_EQ(p.zirodozo, QStringLiteral("0,00"));
    EXPECT_EQ(ImpuestoPeriodo(p.minimo, p.zirodozo), QStringLiteral("0,00"));
}

TEST(CalculoSid3, EmployeesChooseTheNomenclatureColumn)
{
    // An employee count of 0, 1 or empty selects Minimo1 and 2 selects Minimo2. Any other text,
    // including 7, -1 and 2.5, falls to Minimo3.
    const std::pair<const char*, const char*> casos[] = {{"0", "Minimo1"},  {"1", "Minimo1"},  {"", "Minimo1"},
                                                         {"2", "Minimo2"},  {"3", "Minimo3"},  {"7", "Minimo3"},
                                                         {"-1", "Minimo3"}, {"2.5", "Minimo3"}};
    for (auto [n, col] : casos) EXPECT_EQ(ColumnaMinimo(QString::fromLatin1(n)), QString::fromLatin1(col)) << n;
    // The statement has one bound placeholder per code, joined with OR, and takes the largest
    // minimum of the chosen column.
    EXPECT_EQ(SentenciaMinimo(QStringLiteral("Minimo2"), 2),
              QStringLiteral("Select Max(Minimo2) From Nomencla Where Codigo = ? OR Codigo = ?"));
}

TEST(CalculoSid3, TaxOfThePeriodComparesTheFootersTexts)
{
    // The larger of the minimum and the tax wins: 50 over 43,21, then 43,21 over 40.
    EXPECT_EQ(ImpuestoPeriodo(QStringLiteral("50,00"), QStringLiteral("43,21")), QStringLiteral("50,00"));
    EXPECT_EQ(ImpuestoPeriodo(QStringLiteral("40,00"), QStringLiteral("43,21")), QStringLiteral("43,21"));
    // Equal texts give the tax footer (4,99995 and 5 both show as 5,00).
    EXPECT_EQ(ImpuestoPeriodo(QStringLiteral("5,00"), QStringLiteral("5,00")), QStringLiteral("5,00"));
    // An empty or unreadable footer text gives an empty result instead of a number.
    EXPECT_EQ(ImpuestoPeriodo(QString(), QStringLiteral("5,00")), QString());
    EXPECT_EQ(ImpuestoPeriodo(QStringLiteral("5,00"), QStringLiteral("x")), QString());
}

TEST(CalculoSid3, IncomeBoxesDeductionsAndBalances)
{
    // "abc" counts as 0,00 and "2.000,5" reads as 2000.5. The exempt total is non-taxed plus
    // exempt (1500). The overall total adds the taxed amount: 3500,50.
    const Ingresos r = SumTotal(QStringLiteral("1500"), QStringLiteral("abc"), QStringLiteral("2.000,5"));
    EXPECT_EQ(r.noGravado, QStringLiteral("1.500,00"));
    EXPECT_EQ(r.exento, QStringLiteral("0,00"));
    EXPECT_EQ(r.gravado, QStringLiteral("2.000,50"));
    EXPECT_EQ(r.totalExentos, QStringLiteral("1.500,00"));
    EXPECT_EQ(r.totalZirodozos, QStringLiteral("3.500,50"));

    // The empty and unreadable contributions each show as 0,00 and add nothing, so the total is 10
    // + 50 = 60.
    const QString contrib[4] = {QStringLiteral("10,00"), QString(), QStringLiteral("x"), QStringLiteral("50")};
    const Deducciones d = FavorContrib(contrib);
    EXPECT_EQ(d.contrib[1], QStringLiteral("0,00"));
    EXPECT_EQ(d.contrib[2], QStringLiteral("0,00"));
    EXPECT_EQ(d.total, QStringLiteral("60,00"));

    struct Caso {
        const char *a0, *a1, *favorContrib, *favorTesca;
    };
    // When the second amount exceeds the first, the difference favours the contributor (60 − 50 =
    // 10). When it is smaller, it favours Tesca (50 − 20 = 30). Equal amounts leave both at zero,
    // and an empty first amount counts as zero.
    for (const Caso& c : {Caso{"50,00", "60,00", "10,00", "0,00"}, Caso{"50,00", "20,00", "0,00", "30,00"},
                          Caso{"50,00", "50,00", "0,00", "0,00"}, Caso{"", "25,00", "25,00", "0,00"}}) {
        const Saldos s = Balance(QString::fromUtf8(c.a0), QString::fromUtf8(c.a1));
        EXPECT_EQ(s.favorContribuyente, QString::fromUtf8(c.favorContrib)) << c.a0 << " " << c.a1;
        EXPECT_EQ(s.favorTesca, QString::fromUtf8(c.favorTesca)) << c.a0 << " " << c.a1;
    }
    // An empty first amount is also shown back as "0,00".
    EXPECT_EQ(Balance(QString(), QStringLiteral("1")).alias0, QStringLiteral("0,00"));
}

TEST(CalculoSid3, GridKeyFilter)
{
    // The grid uses a dot to separate thousands and a comma for decimals.
    const QString miles = QStringLiteral("."), dec = QStringLiteral(",");
    struct Caso {
        const char* codigo;
        const char* celda;
        int tecla;
        int queda;
        bool recalcula;
    };
    // FiltroGrilla returns the key to let through (0 drops it) and whether to recalculate. Only
    // Enter on a coded line asks for a recalculation.
    for (const Caso& c : {
             Caso{"", "", '5', 0, false}, // a line without a code takes nothing,
             Caso{"", "12", 8, 0, false}, // not even Backspace
             Caso{"", "12", 13, 0, false}, // nor Enter
             Caso{"100001", "12", 8, 8, false}, //
             Caso{"100001", "12", 13, 13, true},
             Caso{"100001", "", ',', 0, false}, // no leading separator
             Caso{"100001", "", '.', 0, false}, //
             Caso{"100001", "1", '.', '.', false},
             Caso{"100001", "1,5", ',', 0, false}, // a second decimal separator
             Caso{"100001", "1", ',', ',', false}, //
             Caso{"100001", "1", '7', '7', false}, //
             Caso{"100001", "1", 'a', 0, false}, //
             Caso{"100001", "1", '-', 0, false},
         }) {
        const Tecla t = FiltroGrilla(QString::fromLatin1(c.codigo), QString::fromLatin1(c.celda), c.tecla, miles, dec);
        EXPECT_EQ(t.tecla, c.queda) << c.codigo << " [" << c.celda << "] " << char(c.tecla);
        EXPECT_EQ(t.recalcular, c.recalcula) << char(c.tecla);
    }
}

TEST(CalculoSid3, ExemptionStoredIsTheNumberTheCellBeginsWith)
{
    // Only the number the text starts with is stored, so empty text and "Si" both give 0, while
    // "-1" keeps its sign.
    EXPECT_EQ(ExentoGuardado(QString()), 0);
    EXPECT_EQ(ExentoGuardado(QStringLiteral("1")), 1);
    EXPECT_EQ(ExentoGuardado(QStringLiteral("-1")), -1);
    EXPECT_EQ(ExentoGuardado(QStringLiteral("Si")), 0);
    EXPECT_EQ(ExentoGuardado(0), 0);
}

// The fixture gives each test its own temporary database.
class MinimoSid3 : public ConBaseTemporal {};

TEST_F(MinimoSid3, TheNomenclatureMinimumReadsBoundCodes)
{
    AccesoDatos& d = base->Datos();
    // Two codes, each with its own minimum for each employee column.
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Nomencla (Codigo, Actividad, Alicuota, Minimo1, Minimo2, Minimo3) "
                                        "VALUES (990001, 'A', 3, 10, 20, 30), (990002, 'B', 3, 15, 18, 40)"),
                         QStringLiteral("OK")),
              QStringLiteral("OK"));
    const QStringList codigos{QStringLiteral("990001"), QStringLiteral("990002")};
    // The query takes the maximum over both codes: Minimo1 max(10, 15) = 15, Minimo2 max(20, 18) =
    // 20, Minimo3 max(30, 40) = 40.
    EXPECT_EQ(DatosSid3::MinimoNomencla(d, QStringLiteral("Minimo1"), codigos), 15.0);
    EXPECT_EQ(DatosSid3::MinimoNomencla(d, QStringLiteral("Minimo2"), codigos), 20.0);
    EXPECT_EQ(DatosSid3::MinimoNomencla(d, QStringLiteral("Minimo3"), codigos), 40.0);
    // Codes that are not there (one with an apostrophe among them) give nothing.
    EXPECT_FALSE(
        DatosSid3::MinimoNomencla(d, QStringLiteral("Minimo1"), {QStringLiteral("99'9"), QStringLiteral("1")}));
    // An empty code list also gives a false result.
    EXPECT_FALSE(DatosSid3::MinimoNomencla(d, QStringLiteral("Minimo1"), {}));
}

} // namespace
