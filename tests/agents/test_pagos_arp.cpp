// The payment rules without the window: due dates, the period box, interest,
// the slip's bar-code text, and the declaration's number and marking.
#include "agents/PagosARP.h"
#include "helper_agentes.h"
#include "helper_pagos.h"
#include "platform/AccesoDatos.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace PagosARP;

// The expected due dates are the 15th of the month after the period, moved to Monday when the 15th
// falls on a weekend: 15/02/2003 is a Saturday, so 31/01/2003 gives 17/02/2003, and 15/06/2003 is
// a Sunday, so 31/05/2003 gives 16/06/2003.
TEST(PagosARP, VencimientoSeCorreDelFinDeSemana)
{
    const struct {
        QDate hasta, vto;
    } casos[] = {
        {QDate(2003, 3, 31), QDate(2003, 4, 15)}, {QDate(2003, 1, 31), QDate(2003, 2, 17)},
        {QDate(2003, 5, 31), QDate(2003, 6, 16)}, {QDate(2004, 7, 31), QDate(2004, 8, 16)},
        {QDate(2004, 8, 31), QDate(2004, 9, 15)}, {QDate(2004, 12, 31), QDate(2005, 1, 17)},
    };
    // The period's end date is printed on failure, so a broken case can be told apart from the
    // others.
    for (const auto& c : casos) EXPECT_EQ(Vencimiento(c.hasta), c.vto) << c.hasta.toString().toStdString();
}

TEST(PagosARP, CajaDelPeriodo)
{
    // A two-digit year is read as 20xx, and the text comes back with four digits.
    EXPECT_EQ(LeerPeriodo(QStringLiteral("07/04")).texto, QStringLiteral("07/2004"));
    // Leftover mask placeholders after the year are ignored. The start of the period is the
    // month's first day.
    EXPECT_EQ(LeerPeriodo(QStringLiteral("07/04__")).desde, QDate(2004, 7, 1));
    // The end of the period is the month's last day, so leap years count: February 2004 ends on
    // the 29th.
    EXPECT_EQ(LeerPeriodo(QStringLiteral("02/2004")).hasta, QDate(2004, 2, 29));
    EXPECT_EQ(LeerPeriodo(QStringLiteral("13/2004")).estado, Periodo::MesInvalido);
    EXPECT_EQ(LeerPeriodo(QStringLiteral("00/2004")).estado, Periodo::MesInvalido);
    // 1900 and 2101 both fall outside the accepted years, and the state names the year rather than
    // the month.
    EXPECT_EQ(LeerPeriodo(QStringLiteral("11/1900")).estado, Periodo::AnioInvalido);
    EXPECT_EQ(LeerPeriodo(QStringLiteral("01/2101")).estado, Periodo::AnioInvalido);
    // A mask holding only placeholders is reported as empty, not as a bad month.
    EXPECT_EQ(LeerPeriodo(QStringLiteral("__/____")).estado, Periodo::Vacio);
    EXPECT_EQ(MensajePeriodo(Periodo::MesInvalido), QStringLiteral("Error en la especificación del mes..."));
}

TEST(PagosARP, InteresSaldoYCapital)
{
    // The three results fit together: saldo 715 = 1000 − 300 + 15, and capital 285 = 300 − 15, so
    // the deposit covers the interest before any capital.
    Interes i = CalcularInteres(1000, 300, 10.5, 12);
    EXPECT_EQ(Importe(i.interes), QStringLiteral("15,00"));
    EXPECT_EQ(Importe(i.saldo), QStringLiteral("715,00"));
    EXPECT_EQ(Importe(i.capital), QStringLiteral("285,00"));
    // With the second index lower than the first, interest is zero, and the saldo is just 1000 −
    // 300.
    i = CalcularInteres(1000, 300, 12, 10.5); // index fell: no interest
    EXPECT_EQ(i.interes, 0);
    EXPECT_EQ(Importe(i.saldo), QStringLiteral("700,00"));
    i = CalcularInteres(-100, 50, 10, 20); // negative total
    EXPECT_EQ(i.interes, 0);
    EXPECT_EQ(Importe(i.saldo), QStringLiteral("-150,00"));
    // When the deposit is smaller than the interest, capital stops at zero instead of going
    // negative.
    i = CalcularInteres(1000, 5, 10, 12); // deposits below the interest
    EXPECT_EQ(i.capital, 0);
    // 0.125 is exact in binary, so these two checks test a true half. It rounds away from zero for
    // both signs, and the decimal separator is a comma.
    EXPECT_EQ(Importe(0.125), QStringLiteral("0,13"));
    EXPECT_EQ(Importe(-0.125), QStringLiteral("-0,13"));
}

TEST(PagosARP, CodigoDeBarras)
{
    const auto codigo = [](const char* agente, const char* importe, const char* numero = "0012345") {
        return CodigoBarras(QString::fromUtf8(agente), QStringLiteral("03/2003"), QString::fromUtf8(numero),
                            QStringLiteral("15/04/2003"), QString::fromUtf8(importe));
    };
    // Fields are joined with their separators dropped: 23019, 112004, 0004711, 09122004, then the
    // amount as 12 digits in cents, 000005678905. That gives 38 digits in all.
    EXPECT_EQ(CodigoBarras(QStringLiteral("2301/9"), QStringLiteral("11/2004"), QStringLiteral("0004711"),
                           QStringLiteral("09/12/2004"), QStringLiteral("56.789,05")),
              QStringLiteral("23019112004000471109122004000005678905"));
    const struct {
        const char* importe;
        const char* cola; // the last 12 digits, or "" when refused
    } casos[] = {
        {"1.234,50", "000000123450"},
        {"1234,5", "000000123450"}, // from the value, not the shown digits
        {"0,00", "000000000000"},
        {"9.999.999.999,99", "999999999999"},
        {"10.000.000.000,00", ""}, // 13 digits would shift every field
        {"-1,00", ""}, // the code has no sign
        {"-0,01", ""},
        {"ABC", ""},
        {"1e300", ""},
    };
    for (const auto& c : casos) {
        QString rechazo;
        const std::optional<QString> b =
            CodigoBarras(QStringLiteral("0451/2"), QStringLiteral("03/2003"), QStringLiteral("0012345"),
                         QStringLiteral("15/04/2003"), QString::fromUtf8(c.importe), &rechazo);
        // A non-empty tail marks a case that must be accepted.
        if (*c.cola) {
            ASSERT_TRUE(b.has_value()) << c.importe;
            // The fixed prefix comes from the same rule: 04512 + 032003 + 0012345 + 15042003.
            EXPECT_EQ(*b, QStringLiteral("04512032003001234515042003") + QString::fromUtf8(c.cola)) << c.importe;
            EXPECT_TRUE(rechazo.isEmpty());
        } else {
            EXPECT_FALSE(b.has_value()) << c.importe;
            // Every refusal also fills the out-parameter with a reason.
            EXPECT_FALSE(rechazo.isEmpty()) << c.importe;
        }
    }
    // A field longer than its width is refused, never cut or shifted.
    EXPECT_FALSE(codigo("12345/6", "1,00"));
    // The number has eight digits, while the prefix above shows a seven-digit field.
    EXPECT_FALSE(codigo("0451/2", "1,00", "12345678"));
}

TEST(PagosARP, FechaDeLaDeclaracion)
{
    // A declaration dated on the last day of its period is refused. The message names the first
    // allowed day, the day after the period ends.
    EXPECT_EQ(MensajeFechaDDJJ(QDate(2004, 2, 29), QDate(2004, 2, 29), QStringLiteral("02/2004")),
              QStringLiteral("La DDJJ para el período 02/2004 no puede realizarse antes de 01/03/2004"));
    // One day later the check passes and returns an empty string.
    EXPECT_TRUE(MensajeFechaDDJJ(QDate(2004, 3, 1), QDate(2004, 2, 29), QStringLiteral("02/2004")).isEmpty());
}

namespace {
// Each test gets a fresh temporary database holding one agent.
class Marcado : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        a = NuevoAgente(base->Datos());
    }
    // The July 2004 retention declaration that the marking tests act on.
    Declaracion Julio() const
    {
        return {a.cmd, QStringLiteral("Retención"), QDate(2004, 7, 1), QDate(2004, 7, 31), QStringLiteral("07/2004")};
    }
    // Reads one value as text. A NULL column reads as an empty string, which is how "not marked"
    // is checked.
    QString Marca(const QString& sql) { return base->Crudo().Valor(sql).toString(); }
    Agente a;
};
} // namespace

TEST_F(Marcado, NumeroNuevoEvitaLosUsados)
{
    AccesoDatos& d = base->Datos();
    d.Ejecutar(QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_DDJJNumForm = '1111111'"), QStringLiteral("OK"));
    Retener(d, a.cp01, QDate(2004, 1, 5), 10);
    // Run again after Retener, so the retention just added also carries 1111111.
    d.Ejecutar(QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_DDJJNumForm = '1111111'"), QStringLiteral("OK"));
    Pago(d, a.cp01, QDate(2004, 1, 1), 5);
    d.Ejecutar(QStringLiteral("UPDATE Form_ARP SET Arp_DDJJNumForm = '2222222'"), QStringLiteral("OK"));
    QStringList sorteos = {QStringLiteral("1111111"), QStringLiteral("2222222"), QStringLiteral("3333333")};
    int n = 0;
    // The draw function is called until it returns a number neither table uses, so 1111111 and
    // 2222222 are skipped and it takes three draws.
    EXPECT_EQ(NumeroNuevo(d, [&] { return sorteos[n++]; }), QStringLiteral("3333333"));
    EXPECT_EQ(n, 3);
    n = 0;
    // A draw that never yields a free number makes NumeroNuevo give up after exactly 1000 tries
    // and return an empty string.
    EXPECT_TRUE(NumeroNuevo(d, [&] {
                    ++n;
                    return QStringLiteral("1111111");
                }).isEmpty());
    EXPECT_EQ(n, 1000);
    // Nor the number of a declaration file already in "Archivos", whatever its case.
    const QString archivos = base->Carpeta() + QStringLiteral("/Archivos");
    QDir().mkpath(archivos);
    for (const char* nombre : {"Ap02_4444444.txt", "IB16_5555555.txt", "CP01_6666666.txt"}) {
        QFile a(archivos + QLatin1Char('/') + QLatin1String(nombre));
        // Opening for writing creates an empty file. Only its name matters here.
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
    }
    sorteos = {QStringLiteral("4444444"), QStringLiteral("5555555"), QStringLiteral("6666666")};
    n = 0;
    // The Ap02_ and IB16_ files block 4444444 and 5555555, yet 6666666 is returned despite the
    // CP01_ file, so only some prefixes count as declaration files.
    EXPECT_EQ(NumeroNuevo(
                  d, [&] { return sorteos[n++]; }, archivos),
              QStringLiteral("6666666"));
}

TEST_F(Marcado, MarcaElPeriodoYLoAtrasado)
{
    AccesoDatos& d = base->Datos();
    const qlonglong julio = Pago(d, a.cp01, QDate(2004, 7, 1), 100);
    const qlonglong mayo = Pago(d, a.cp01, QDate(2004, 5, 1), 30);
    // A July payment of the other kind, which the retention declaration must leave alone.
    const qlonglong otra = Pago(d, a.cp01, QDate(2004, 7, 1), 7, QStringLiteral("Percepción"));
    Retener(d, a.cp01, QDate(2004, 7, 10), 60);
    Retener(d, a.cp01, QDate(2004, 5, 10), 20);
    Retener(d, a.cp01, QDate(2004, 8, 1), 99);
    // Marks July 2004 with number 0000042, declared on 20/08/2004.
    ASSERT_TRUE(Marcar(d, Julio(), QStringLiteral("0000042"), QDate(2004, 8, 20)));
    auto arp = [&](qlonglong id, const char* col) {
        return Marca(QStringLiteral("SELECT %1 FROM Form_ARP WHERE ARP_ID = %2").arg(QLatin1String(col)).arg(id));
    };
    EXPECT_FALSE(arp(julio, "Arp_FechaDDJJ").isEmpty());
    EXPECT_EQ(arp(julio, "Arp_DDJJNumForm"), QStringLiteral("0000042"));
    // The May payment is late. It gets the number and the period it was declared in, but no
    // declaration date.
    EXPECT_TRUE(arp(mayo, "Arp_FechaDDJJ").isEmpty());
    EXPECT_EQ(arp(mayo, "Arp_Periodo_DDJJOutDate"), QStringLiteral("07/2004"));
    EXPECT_EQ(arp(mayo, "Arp_DDJJNumForm"), QStringLiteral("0000042"));
    EXPECT_TRUE(arp(otra, "Arp_DDJJNumForm").isEmpty());
    // The July and May retentions carry the number; the August one does not.
    EXPECT_EQ(base->Crudo()
                  .Valor(QStringLiteral("SELECT COUNT(*) FROM Form_AgentRetencion WHERE "
                                        "AgRet_DDJJNumForm = '0000042'"))
                  .toInt(),
              2);
    EXPECT_EQ(Marca(QStringLiteral("SELECT AgRet_Periodo_DDJJOutDate FROM Form_AgentRetencion WHERE "
                                   "AgRet_Imp_Retenido = 20")),
              QStringLiteral("07/2004"));
    EXPECT_EQ(BuscarNumero(d, Julio()), QStringLiteral("0000042"));
    // Printed again: no payment changes.
    const qlonglong tarde = Pago(d, a.cp01, QDate(2004, 7, 1), 1);
    // Marking again with the same number leaves the payment added since then untouched.
    ASSERT_TRUE(Marcar(d, Julio(), QStringLiteral("0000042"), QDate(2004, 9, 1)));
    EXPECT_TRUE(arp(tarde, "Arp_DDJJNumForm").isEmpty());
}

TEST_F(Marcado, UnaFallaNoDejaMarcas)
{
    AccesoDatos& d = base->Datos();
    const qlonglong julio = Pago(d, a.cp01, QDate(2004, 7, 1), 100);
    Retener(d, a.cp01, QDate(2004, 7, 10), 60);
    // This SQLite trigger aborts every update of the retentions table, so Marcar fails partway.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral(
        "CREATE TRIGGER falla BEFORE UPDATE ON Form_AgentRetencion BEGIN SELECT RAISE(ABORT, 'falla'); END")));
    EXPECT_FALSE(Marcar(d, Julio(), QStringLiteral("0000042"), QDate(2004, 8, 20)));
    // The payment's marks are absent as well, so a failed marking leaves nothing behind.
    EXPECT_TRUE(Marca(QStringLiteral("SELECT Arp_DDJJNumForm FROM Form_ARP WHERE ARP_ID = %1").arg(julio)).isEmpty());
    EXPECT_TRUE(Marca(QStringLiteral("SELECT Arp_FechaDDJJ FROM Form_ARP WHERE ARP_ID = %1").arg(julio)).isEmpty());
}

namespace {

// A number that cannot be read is not "none", and a marking that changed no
// row is not done: the window would print and file a number nobody holds.
TEST_F(Marcado, UnaLecturaFallidaNoEsNingunaYSinFilasNoHayMarca)
{
    AccesoDatos& d = base->Datos();
    Pago(d, a.cp01, QDate(2004, 7, 1), 100);
    BloqueoExterno::AcortarEspera(d.Manejador());
    {
        BloqueoExterno otro(base->Archivo(), true);
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        // While the file is locked, the lookup gives no value at all rather than an empty number.
        EXPECT_FALSE(BuscarNumero(d, Julio()).has_value());
        QString error;
        EXPECT_FALSE(Marcar(d, Julio(), QStringLiteral("0000042"), QDate(2004, 8, 20), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("bloqueado"))) << error.toStdString();
    }
    // Once the lock is gone, the same lookup returns a value holding an empty string, meaning no
    // number yet.
    EXPECT_EQ(BuscarNumero(d, Julio()), std::optional<QString>(QString()));
    // No payment of the period: the updates change nothing and nothing is done.
    Declaracion agosto = Julio();
    agosto.desde = QDate(2004, 8, 1);
    agosto.hasta = QDate(2004, 8, 31);
    agosto.periodo = QStringLiteral("08/2004");
    QString error;
    // August has no payment, so the updates touch no row. That counts as a failure and comes with
    // an error text.
    EXPECT_FALSE(Marcar(d, agosto, QStringLiteral("0000043"), QDate(2004, 9, 20), &error));
    EXPECT_FALSE(error.isEmpty());
    // No ARP row ends up with a number from either failed attempt.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_ARP"), QStringLiteral("Arp_DDJJNumForm IS NOT NULL")), 0);
}

} // namespace
