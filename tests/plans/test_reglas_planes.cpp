// The window-free rules of payment plans and slips.
#include "helper_planes.h"
#include "plans/ReglasPlanes.h"
#include "plans/TalonCuota.h"
#include "platform/Entorno.h"
#include "platform/Regional.h"
#include "shell/Formularios.h"

#include <gtest/gtest.h>

using namespace Planes;

namespace {
// Takes day, month and year in the order the cases write dates, and builds the QDate that wants
// the year first.
QDate d(int dia, int mes, int anio) { return QDate(anio, mes, dia); }
} // namespace

// Instalment 2 falls on the stored date itself, and each later one a whole month further on,
// counted from that stored date and not from the previous due date. A due date on a weekend moves
// to the Monday. For example, from 31/01/2003 instalment 3 is clamped to 28/02, yet instalment 4
// returns to 31/03.
TEST(VencimientoCuota, CountsFromTheStoredSecondInstalmentDateAndSkipsWeekends)
{
    struct Caso {
        QDate cuota2;
        // Numbered from 2, the instalment whose date is stored; 10/03/2003 with instalment 12 is
        // ten months on, a Saturday, so 12/01/2004.
        int cuota;
        QDate esperado;
    } const casos[] = {
        {d(15, 1, 2004), 2, d(15, 1, 2004)},  {d(15, 1, 2004), 3, d(16, 2, 2004)}, // 15/02 Sunday
        {d(15, 1, 2004), 4, d(15, 3, 2004)},  {d(15, 1, 2004), 5, d(15, 4, 2004)},
        {d(15, 1, 2004), 6, d(17, 5, 2004)}, // 15/05 Saturday
        {d(31, 8, 2004), 3, d(30, 9, 2004)},  {d(31, 8, 2004), 4, d(1, 11, 2004)}, // 31/10 Sunday
        {d(31, 8, 2004), 7, d(31, 1, 2005)},  {d(31, 1, 2003), 3, d(28, 2, 2003)},
        {d(31, 1, 2003), 4, d(31, 3, 2003)}, // not from 28 February
        {d(10, 3, 2003), 4, d(12, 5, 2003)},  {d(10, 3, 2003), 7, d(11, 8, 2003)},
        {d(10, 3, 2003), 12, d(12, 1, 2004)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VencimientoCuota(c.cuota2, c.cuota), c.esperado)
            << c.cuota2.toString().toStdString() << " cuota " << c.cuota;
    // A null stored date yields an invalid due date instead of one counted from nothing.
    EXPECT_FALSE(VencimientoCuota(QDate(), 3).isValid());
}

TEST(CalcularInteres, SimpleInterestPerDayLateOnTheInstalment)
{
    Regional::Alcance perfil(Regional::Perfil{});
    // The rate is a percentage per 30 days of delay: 2500 × 2,40 % × 15/30 gives 30,00 of
    // interest.
    Interes r = CalcularInteres(2.40, 2500, d(10, 6, 2004), d(25, 6, 2004));
    EXPECT_EQ(TextoImporte(r.interes), "30,00");
    EXPECT_EQ(TextoImporte(r.deposito), "2.530,00");
    r = CalcularInteres(3, 1000, d(12, 5, 2003), d(27, 5, 2003));
    // The factor is rate × days / 30, here 3 × 15 / 30 = 1,5 %, so 1000 becomes 1015.
    EXPECT_DOUBLE_EQ(r.factor, 1.5);
    EXPECT_EQ(TextoImporte(r.deposito), "1.015,00");
    // Paying on the due date or before it adds no interest, and the deposit equals the instalment.
    for (const QDate& pago : {d(10, 6, 2004), d(1, 6, 2004)}) {
        r = CalcularInteres(2.40, 2500, d(10, 6, 2004), pago);
        EXPECT_EQ(TextoImporte(r.interes), "0,00");
        EXPECT_EQ(TextoImporte(r.deposito), "2.500,00");
    }
    // A negative rate gives zero interest rather than a discount.
    EXPECT_EQ(TextoImporte(CalcularInteres(-2, 2500, d(10, 6, 2004), d(25, 6, 2004)).interes), "0,00");
    // Full precision in both products: 1/3 % of 100 is 0,333..., the deposit 100,33.
    r = CalcularInteres(1, 100, d(1, 6, 2004), d(11, 6, 2004));
    // 1 × 10 / 30 % of 100 is 0,333…, kept unrounded until the deposit is shown.
    EXPECT_EQ(TextoImporte(r.deposito), "100,33");
    // Halves away from zero.
    EXPECT_EQ(TextoImporte(0.125), "0,13");
    EXPECT_EQ(TextoImporte(-0.125), "-0,13");
    // Text that is not a number becomes 0,00; a number gains group separators and two decimals.
    EXPECT_EQ(ImporteOCero(QStringLiteral("abc"), kEnterosPlan), "0,00");
    EXPECT_EQ(ImporteOCero(QStringLiteral("1234,5"), kEnterosPlan), "1.234,50");
}

TEST(ReglasCuota, TagLengthAndWordSplit)
{
    EXPECT_EQ(LargoCuota(12), 2);
    EXPECT_EQ(LargoCuota(8), 1);
    EXPECT_EQ(LargoCuota(99), 3);
    EXPECT_EQ(LargoCuota(1), 1);
    // Forty-five letters fit the first part whole, and a forty-sixth spills into the second.
    const QString t45(45, QLatin1Char('A'));
    EXPECT_EQ(PartirLetras(t45).second, "");
    const auto partes = PartirLetras(t45 + QStringLiteral("B"));
    EXPECT_EQ(partes.first, t45);
    EXPECT_EQ(partes.second, "B");
}

TEST(CodigoBarrasCuota, SixtyDigitsWithFixedFieldsWhateverTheSeparators)
{
    Regional::Alcance perfil(Regional::Perfil{});
    DatosCodigoCuota c{QStringLiteral("27-30456789/4"),
                       QStringLiteral("902-654321/05"),
                       QStringLiteral("5"),
                       QStringLiteral("2.500,00"),
                       d(15, 4, 2004),
                       QStringLiteral("2.530,00"),
                       d(30, 4, 2004)};
    EXPECT_EQ(CodigoBarrasCuota(c).value_or(QString()), "273045678949026543210500500025000015042004000253000300420049");
    // The same amounts without the group separator give the same code.
    c.importeCuota = QStringLiteral("2500,00");
    // A deposit without decimals still parses. The nine digits from position 25 hold the
    // instalment in cents: 2500,00 becomes 000250000.
    c.deposito = QStringLiteral("2530");
    EXPECT_EQ(CodigoBarrasCuota(c)->size(), 60);
    EXPECT_EQ(CodigoBarrasCuota(c)->mid(25, 9), "000250000");
    // 9.999.999,99 fills the nine digits. Ten million or more, or a negative amount, gives no code
    // at all.
    c.importeCuota = QStringLiteral("9.999.999,99");
    EXPECT_EQ(CodigoBarrasCuota(c)->mid(25, 9), "999999999");
    for (const char* malo : {"12.000.000,00", "10.000.000,00", "-1,00"}) {
        c.importeCuota = QString::fromUtf8(malo);
        EXPECT_FALSE(CodigoBarrasCuota(c)) << malo;
    }
    c.importeCuota = QStringLiteral("1,00");
    // An instalment number of 1000 also makes the code refuse.
    c.cuota = QStringLiteral("1000");
    EXPECT_FALSE(CodigoBarrasCuota(c));
}

TEST(CodigoBarrasIB08, FiftySixCharacters)
{
    Regional::Alcance perfil(Regional::Perfil{});
    DatosCodigoIB08 c{QStringLiteral("903-112233/07"), QStringLiteral("000004567"), InteresConcepto,
                      QStringLiteral("20/07/2004"),    QStringLiteral("850,00"),    QStringLiteral("12,75"),
                      QStringLiteral("862,75"),        QStringLiteral("06/04")};
    EXPECT_EQ(CodigoBarrasIB08(c), "90311223307000000456730407200008500000001275000862750604");
    c.concepto = Multa;
    c.numeroFormulario = QStringLiteral("000000123");
    c.fechaPago = QStringLiteral("05/03/2003");
    c.importe = QStringLiteral("1.234,56");
    c.posicionFiscal = QString();
    // The checks below show the layout. The form number sits at 11, right-justified to ten digits.
    // The concept digit is at 21, with Multa giving 2. The date is at 22 as year, month, day, so
    // 05/03/2003 gives 030305. The amount is at 28 in eight digits of cents, and an empty fiscal
    // position gives 0000 at the end.
    const QString t = CodigoBarrasIB08(c);
    EXPECT_EQ(t.mid(11, 10), "0000000123");
    EXPECT_EQ(t.mid(21, 1), "2");
    EXPECT_EQ(t.mid(22, 6), "030305");
    EXPECT_EQ(t.mid(28, 8), "00123456");
    EXPECT_EQ(t.right(4), "0000");
    // Unlike the instalment code, an unreadable date or an empty amount is written as zeros
    // instead of refusing the code.
    c.fechaPago = QStringLiteral("no");
    c.importe = QString();
    EXPECT_EQ(CodigoBarrasIB08(c).mid(22, 14), "00000000000000");

    // Because the IB08 code never refuses, this separate check tells whether a total fits eight
    // digits of cents: 999.999,99 fits, while 1.000.000,00 and negatives do not.
    EXPECT_TRUE(ImportesIB08Caben(c));
    c.total = QStringLiteral("999.999,99");
    EXPECT_TRUE(ImportesIB08Caben(c));
    c.total = QStringLiteral("1.000.000,00");
    EXPECT_FALSE(ImportesIB08Caben(c));
    c.total = QStringLiteral("-5,00");
    EXPECT_FALSE(ImportesIB08Caben(c));
}

TEST(PosicionFiscal, MonthAndTwoDigitYear)
{
    Regional::Alcance perfil(Regional::Perfil{});
    // A one-digit month or year is padded to two digits. The month must be 1 to 12, the year at
    // most two digits, and a separator is required.
    EXPECT_EQ(PosicionFiscal(QStringLiteral("7/4")).value_or(QString()), "07/04");
    EXPECT_EQ(PosicionFiscal(QStringLiteral("12/99")).value_or(QString()), "12/99");
    for (const char* malo : {"13/04", "0/03", "3/100", "", "0704"})
        EXPECT_FALSE(PosicionFiscal(QString::fromLatin1(malo))) << malo;
    // The hint's example comes from the given date as month and two-digit year.
    EXPECT_EQ(MensajeFormatoPosicion(d(15, 4, 2003)), "El formato de ingreso es mes/año (04/03)");
    Regional::Perfil guion;
    guion.separadorFecha = QStringLiteral("-");
    Regional::Alcance otro(guion);
    // Under a profile whose date separator is a dash, 3-3 is read and still returned with a slash.
    EXPECT_EQ(PosicionFiscal(QStringLiteral("3-3")).value_or(QString()), "03/03");
}

TEST(TotalIB08, NeedsAllThreeAmounts)
{
    Regional::Alcance perfil(Regional::Perfil{});
    // The total is the sum of the three amounts. Any empty or non-numeric one gives empty text
    // rather than a partial sum.
    EXPECT_EQ(TotalIB08(QStringLiteral("250"), QStringLiteral("12,25"), QStringLiteral("0")), "262,25");
    EXPECT_EQ(TotalIB08(QStringLiteral("100"), QStringLiteral("10,5"), QStringLiteral("0")), "110,50");
    EXPECT_EQ(TotalIB08(QStringLiteral("100"), QStringLiteral("10,5"), QString()), "");
    EXPECT_EQ(TotalIB08(QStringLiteral("100"), QStringLiteral("abc"), QStringLiteral("1")), "");
    EXPECT_EQ(ImporteOVacio(QStringLiteral("abc")), "");
    EXPECT_EQ(ImporteOVacio(QStringLiteral("1234")), "1.234,00");
}

TEST(NumeroFormulario, TheSlipRangesStayInsideTheirDigits)
{
    // The largest value the random source can give still yields the largest number.
    Entorno::FijarRnd([] { return std::nextafter(1.0, 0.0); });
    // Even the largest draw below 1 reaches the top of the range, ten digits wide here.
    EXPECT_EQ(Formularios::NumeroFormulario(9999999999.0, QStringLiteral("000000000")), "9999999999");
    EXPECT_EQ(Formularios::NumeroFormulario(9999999, QStringLiteral("0000000")), "9999999");
    Entorno::FijarRnd([] { return 0.0; });
    // A draw of 0 gives 1, padded to the mask, so numbers start at 1.
    EXPECT_EQ(Formularios::NumeroFormulario(9999999999.0, QStringLiteral("000000000")), "000000001");
    Entorno::FijarRnd([] { return 4566.5 / 9999999999.0; });
    EXPECT_EQ(Formularios::NumeroFormulario(9999999999.0, QStringLiteral("000000000")), "000004567");
    Entorno::FijarRnd({});
}
