// The declaration files IB16 and AP02: the field rules, and whole files read
// back, unscrambled and compared with lines written by hand from the layouts.
#include "agents/DeclaracionArchivos.h"
#include "helper_semilla_declaracion.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/DiscoLleno.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>

using namespace DeclaracionArchivos;
namespace S = SemillaDeclaracion;

namespace {

TEST(CamposDeclaracion, FieldRules)
{
    // CampoDigitos drops every non-digit, so "20-12345678/6" keeps its eleven digits, and an empty
    // value becomes zeros at the full width.
    EXPECT_EQ(CampoDigitos("20-12345678/6", 11), "20123456786");
    EXPECT_EQ(CampoDigitos("", 11), "00000000000");
    // A value longer than the field keeps its rightmost digits: nine digits in seven places lose
    // the leading "12".
    EXPECT_EQ(CampoDigitos("123456789", 7), "3456789");
    // The third argument sets the decimals: 3.5 at four decimals is 35000, padded to six places as
    // "035000"; without it two decimals are used.
    EXPECT_EQ(CampoImporte(3.5, 6, 4).texto, "035000");
    // The amount field holds only the magnitude, so -12.5 becomes 1250; the sign has a field of
    // its own, CampoSigno.
    EXPECT_EQ(CampoImporte(-12.5, 15).texto, "000000000001250");
    EXPECT_EQ(CampoImporte(QVariant(), 9).texto, "000000000");
    // Text is read with dot for thousands and comma for decimals, so "1.234,50" is 1234.50,
    // written 123450; text that is no number gives zeros, as the empty value does.
    EXPECT_EQ(CampoImporte(QStringLiteral("1.234,50"), 15).texto, "000000000123450");
    EXPECT_EQ(CampoImporte(QStringLiteral("abc"), 9).texto, "000000000");
    // Rounded to the field's decimals, as the regional two-decimal format does.
    EXPECT_EQ(CampoImporte(10.006, 9).texto, "000001001");

    // Values wider than the field are refused, never cut.
    EXPECT_FALSE(CampoImporte(100.0, 6, 4).cabe);
    // cabe tells whether the scaled digits fit: 99.9999 at four decimals is 999999, six digits,
    // while 100.0 needs 1000000, seven digits for six places.
    EXPECT_TRUE(CampoImporte(99.9999, 6, 4).cabe);
    // At two decimals 10000000.0 scales to 1000000000, ten digits for nine places; 9999999.99 is
    // 999999999, exactly nine.
    EXPECT_FALSE(CampoImporte(10000000.0, 9).cabe);
    EXPECT_TRUE(CampoImporte(9999999.99, 9).cabe);
    // The widest amounts: 9999999999999.99 fills all 15 places and 10000000000000.0 needs 16.
    EXPECT_TRUE(CampoImporte(9999999999999.99, 15).cabe);
    EXPECT_FALSE(CampoImporte(10000000000000.0, 15).cabe);

    // The short form is DDMMYY and the long one DDMMYYYY; an empty date gives zeros at the chosen
    // width and a text date is read as DD/MM/YYYY.
    EXPECT_EQ(CampoFecha(QDate(2003, 3, 5), false), "050303");
    EXPECT_EQ(CampoFecha(QDate(2003, 3, 5), true), "05032003");
    EXPECT_EQ(CampoFecha(QVariant(), true), "00000000");
    EXPECT_EQ(CampoFecha(QStringLiteral("05/03/2003"), false), "050303");

    // Only a negative value, however small, gives "-"; zero and the empty value give a blank, so
    // the field stays one character wide.
    EXPECT_EQ(CampoSigno(-0.01), "-");
    EXPECT_EQ(CampoSigno(0.0), " ");
    EXPECT_EQ(CampoSigno(QVariant()), " ");
}

// The file fields are written by a routine of their own for speed; every
// figure must come out digit for digit as the files written before it did:
// the regional two-decimal picture, worked on the 15 significant digits
// Qt writes, rounded half away from zero.
TEST(CamposDeclaracion, FixedPointAgreesWithTheRegionalFormat)
{
    // formato builds the expected digits by hand and checks them against VB::Format first, so a
    // failure at 114 alone points at CifrasFijas.
    auto formato = [](double n, int decimales) {
        // Scientific notation with 14 decimals gives 15 significant digits of the magnitude, 2.675
        // as "2.67500000000000e+00"; the sign is gone, so the rounding below is half away from
        // zero.
        const QString e = QString::number(std::fabs(n), 'e', 14);
        const int pe = int(e.indexOf(QLatin1Char('e')));
        // The mantissa without its point, "267500000000000" for 2.675.
        const QString mant = e.left(1) + e.mid(2, pe - 2);
        // p counts the digits before the decimal point: exponent 0 gives 1, while 0.005, exponent
        // -3, gives -2, two zeros after the point before the mantissa.
        const int p = e.mid(pe + 1).toInt() + 1;
        QString ent, frac;
        // The point is placed in one of three ways: all fractional with -p zeros in front, all
        // integral with zeros appended (1e20 has p = 21, so six zeros follow its 15 digits), or
        // split after p digits.
        if (p <= 0)
            frac = QString(-p, QLatin1Char('0')) + mant;
        else if (p >= mant.size())
            ent = mant + QString(p - mant.size(), QLatin1Char('0'));
        else
            ent = mant.left(p), frac = mant.mid(p);
        // Only the first dropped digit decides: 0.005 at two decimals has the fraction "00500…",
        // whose third digit '5' rounds up.
        if (frac.size() > decimales) {
            const bool subir = frac.at(decimales) >= QLatin1Char('5');
            frac.truncate(decimales);
            if (subir) {
                QString todo = ent + frac;
                // Trailing nines become zeros while the carry moves left, and a leading '1' is
                // added when every digit was nine: 99999999.995 at two decimals gives
                // "9999999999", all zeros, then "10000000000", split as 100000000 and 00.
                int k = int(todo.size()) - 1;
                while (k >= 0 && todo.at(k) == QLatin1Char('9')) todo[k--] = QLatin1Char('0');
                if (k >= 0)
                    todo[k] = QChar(todo.at(k).unicode() + 1);
                else
                    todo.prepend(QLatin1Char('1'));
                // The carried string is split again with its last decimales digits as the
                // fraction; at zero decimals it is all integer part.
                ent = todo.left(todo.size() - decimales);
                frac = todo.right(decimales);
            }
        }
        frac += QString(decimales - frac.size(), QLatin1Char('0'));
        while (ent.startsWith(QLatin1Char('0'))) ent.remove(0, 1);
        // Leading zeros go, but an empty integer part becomes "0": 0.005 at two decimals ends as
        // "0" + "01" = "001".
        const QString digitos = (ent.isEmpty() ? QStringLiteral("0") : ent) + frac;
        // The picture of the files written so far gives the same digits.
        QString deFormat;
        // VB::Format with the picture "0", "0.00" or "0.0000" is reduced to its digits, so the
        // minus sign and separators take no part in the comparison.
        for (QChar c : VB::Format(QVariant(n), decimales > 0 ? QStringLiteral("0.") + QString(decimales, QLatin1Char('0'))
                                                             : QStringLiteral("0")))
            if (c.isDigit()) deFormat += c;
        EXPECT_EQ(deFormat, digitos) << n;
        return digitos;
    };
    // 1.005 and 2.675 are held in binary just below the half, yet their 15-digit text is an exact
    // tie, so both must round up; other values test carries, tiny magnitudes and integers beyond
    // 15 digits.
    std::vector<double> valores = {0.0,   -0.0,      0.005,      0.015,        0.045,          1.005,
                                   2.675, 10.0049,   -0.004,     -12.345,      1234567.885,    99999999.995,
                                   1e-7,  0.5e-4,    123456.00005, 9999999999999.99, 12345678901234.5, 1e20,
                                   // ties on the 16th significant digit go up
                                   2828141629378.125, 1234567890123445.0, 9999999999999995.0};
    // An xorshift generator with a fixed seed gives the same 20000 values on every run.
    std::uint64_t x = 88172645463325252ull;
    for (int i = 0; i < 20000; ++i) {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        // An integer in [-1e12, 1e12) divided by 2^0 up to 2^22, so each value is an exact binary
        // fraction of up to 22 fractional bits.
        const double v = double(qint64(x % 2000000000000ull) - 1000000000000ll) / double(1ull << (x % 23));
        valores.push_back(v);
        // Each value also gets a neighbour rounded to thousandths plus 0.0005, a 5 in the fourth
        // decimal that a double holds only approximately.
        valores.push_back(std::round(v * 1000) / 1000 + 0.0005);
    }
    for (double v : valores)
        for (int d : {0, 2, 4})
            ASSERT_EQ(QString::fromStdString(Dinero::CifrasFijas(v, d)), formato(v, d)) << v << " " << d;

    // fechaAntes builds the date text with day and month padded to two digits and the year to
    // four, or cut to its last two.
    auto fechaAntes = [](const QDate& d, bool completo) {
        const QString anio = QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        return QStringLiteral("%1%2").arg(d.day(), 2, 10, QLatin1Char('0')).arg(d.month(), 2, 10, QLatin1Char('0')) +
            (completo ? anio : anio.right(2));
    };
    // Weekly dates from 30/12/1899 through 2100 compare CampoFecha with it in both widths.
    for (QDate d(1899, 12, 30); d.year() < 2101; d = d.addDays(7))
        for (bool completo : {false, true}) ASSERT_EQ(CampoFecha(d, completo), fechaAntes(d, completo));
}

// A rate of 100 at four decimals needs seven digits for the six-place rate field, as at 40, so the
// row is refused and its error names the field, the counterparty and the date as DD/MM/YYYY.
TEST(CamposDeclaracion, TooWideNamesRowAndField)
{
    S::FilaRegistro f;
    f.contribuyente = QStringLiteral("ALFA SA");
    f.fecha = QDate(2003, 3, 5);
    f.alicuota = 100.0;
    f.importe = 1.0;
    const Registro r =
        DetalleIB16("1234/1", "0012345", {f.contribuyente, {}, {}, {}, f.fecha, f.alicuota, {}, f.importe});
    EXPECT_FALSE(r.Bien());
    EXPECT_TRUE(r.error.contains("La alícuota")) << r.error.toStdString();
    EXPECT_TRUE(r.error.contains("ALFA SA"));
    EXPECT_TRUE(r.error.contains("05/03/2003"));
}

// Every test gets its own temporary database: one taxpayer registered on 10/01/2002 and on
// 01/02/2003, a second taxpayer "OTRO" registered on 01/02/2003, and an entry for form 0012345,
// period 03/2003, total "1.234,50".
class ArchivosDeclaracion : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // The files go under the temporary folder; TearDown clears the path so that nothing
        // afterwards writes there.
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        cmd = S::Contribuyente(base->Datos());
        cp01a = S::Inscripcion(base->Datos(), cmd, QDate(2002, 1, 10));
        cp01b = S::Inscripcion(base->Datos(), cmd, QDate(2003, 2, 1));
        otro = S::Inscripcion(base->Datos(), S::Contribuyente(base->Datos(), "OTRO"), QDate(2003, 2, 1));
        entrada.numeroFormulario = QStringLiteral("0012345");
        entrada.cmdId = cmd;
        entrada.importeTotal = QStringLiteral("1.234,50");
        entrada.periodoDesde = QStringLiteral("03/2003");
        entrada.periodoHasta = QStringLiteral("03/2003");
    }
    void TearDown() override
    {
        MiModulo::MiPath.clear();
        ConBaseTemporal::TearDown();
    }

    // The file's lines, unscrambled; each line must end in CR LF.
    QStringList Lineas(const QString& nombre)
    {
        // A missing file or a line without CR LF comes back as a single marker line, so the
        // comparison with the expected lines fails and shows why; an empty file gives an empty
        // list.
        QFile f(MiModulo::CarpetaArchivos() + nombre);
        if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<no file>")};
        const QByteArray bytes = f.readAll();
        QStringList r;
        qsizetype desde = 0;
        while (desde < bytes.size()) {
            const qsizetype fin = bytes.indexOf("\r\n", desde);
            if (fin < 0) return {QStringLiteral("<line without CR LF>")};
            // Each line is decoded from Windows-1252 and unscrambled with the form number as its
            // key.
            r << MiModulo::Desenmascara(Cp1252::Decodificar(bytes.mid(desde, fin - desde)), entrada.numeroFormulario);
            // Skips the two bytes of CR LF; any bytes after the last CR LF make the read fail at
            // 172.
            desde = fin + 2;
        }
        return r;
    }

    S::FilaRegistro Fila(const QString& nombre, const QString& ib, const QString& cuit, const QString& comp,
                         const QVariant& fecha, double base, double alic, double imp)
    {
        // S::Fila sets name, date, base, rate and amount; the IB number, CUIT and receipt are
        // added here.
        S::FilaRegistro f = S::Fila(nombre, fecha, base, alic, imp);
        f.ibrutos = ib;
        f.cuit = cuit;
        f.comprobante = comp;
        return f;
    }

    qlonglong cmd = 0, cp01a = 0, cp01b = 0, otro = 0;
    EntradaDeclaracion entrada;
};

// Five withholdings, of which three reach the file: AJENO sits under another taxpayer's
// registration and OTRA carries another form number.
TEST_F(ArchivosDeclaracion, IB16ByteForByte)
{
    AccesoDatos& d = base->Datos();
    S::Retencion(d, cp01b,
                 Fila("ALFA SA", "901-234567/01", "20-12345678/6", "123", QDate(2003, 3, 5), 1250, 3.5, 43.75));
    // BETA has no IB, CUIT or date, all written as zeros; its amount -12.5 is 1250 with "-", and
    // its rate 1.2345 at four decimals is "012345".
    S::Retencion(d, cp01b, Fila("BETA", "", "", "77", QVariant(), 100, 1.2345, -12.5));
    // GAMA is dated January under the older registration, with no filing date but a period out of
    // 03/2003, so it belongs in this declaration.
    S::FilaRegistro tarde = Fila("GAMA", "012-000001/05", "30-70000000/1", "9999999", QDate(2003, 1, 15), 500, 2, 10);
    tarde.fechaDDJJ = QVariant();
    tarde.periodoOut = QStringLiteral("03/2003");
    S::Retencion(d, cp01a, tarde); // an earlier month, under the older filing
    S::Retencion(d, otro, Fila("AJENO", "", "", "1", QDate(2003, 3, 6), 1, 1, 1)); // another taxpayer, same number
    S::FilaRegistro otraDDJJ = Fila("OTRA", "", "", "2", QDate(2003, 3, 7), 1, 1, 1);
    otraDDJJ.numForm = QStringLiteral("7654321");
    S::Retencion(d, cp01b, otraDDJJ);

    entrada.numAgente = QStringLiteral("1234/1");
    // guion gathers the messages the generation shows, read at 255.
    Dlg::Guion guion;
    EXPECT_TRUE(GeneraDisqueteIB16(entrada));

    // Header 5 + 7 + 1 + 15 + 42 = 70 characters and detail 5 + 7 + 1 + 11 + 11 + 7 + 6 + 6 + 15 +
    // 1 = 70; the agent "1234/1" keeps its digits "12341", the total "1.234,50" is 123450, and the
    // undated row comes first, then by date.
    const QStringList esperadas = {
        // agent  number  1 total (15)           42 blanks
        "12341"
        "0012345"
        "1"
        "000000000123450" +
            QString(42, ' '),
        // agent  number  2 IB (11)      CUIT (11)     receipt  date    rate    amount (15)       sign
        "12341"
        "0012345"
        "2"
        "00000000000"
        "00000000000"
        "0000077"
        "000000"
        "012345"
        "000000000001250"
        "-",
        "12341"
        "0012345"
        "2"
        "01200000105"
        "30700000001"
        "9999999"
        "150103"
        "020000"
        "000000000001000"
        " ",
        "12341"
        "0012345"
        "2"
        "90123456701"
        "20123456786"
        "0000123"
        "050303"
        "035000"
        "000000000004375"
        " ",
    };
    const QStringList lineas = Lineas("IB16_0012345.txt");
    EXPECT_EQ(lineas, esperadas);
    for (const QString& l : lineas) EXPECT_EQ(l.size(), 70);
    // The copy to diskette is offered (no drive here: the notice and the closing note).
    ASSERT_EQ(guion.Mensajes().size(), 2);
    EXPECT_TRUE(guion.Mensajes()[0].startsWith("Por favor ingrese el disquette"));
    EXPECT_TRUE(guion.Mensajes()[1].contains("IB16_0012345.txt"));
}

TEST_F(ArchivosDeclaracion, AP02ByteForByteAndEmpty)
{
    // "0015/1" gives the agent field "00151".
    entrada.numAgente = QStringLiteral("0015/1");
    {
        // No rows: an empty file, still offered for the copy.
        Dlg::Guion guion;
        // With no rows the call still succeeds, leaving an empty file and the same two messages.
        EXPECT_TRUE(GeneraDisqueteAP02(entrada));
        QFile f(MiModulo::CarpetaArchivos() + "AP02_0012345.txt");
        ASSERT_TRUE(f.exists());
        EXPECT_EQ(f.size(), 0);
        EXPECT_EQ(guion.Mensajes().size(), 2);
    }
    AccesoDatos& d = base->Datos();
    // ALFA's receipt 1234567 fills the 13-place invoice field, its date takes the long DDMMYYYY
    // form, and base 1250 and amount 43.75 become 125000 and 4375.
    S::Percepcion(d, cp01b,
                  Fila("ALFA SA", "901-234567/01", "20-12345678/6", "1234567", QDate(2003, 3, 5), 1250, 3.5, 43.75));
    // A negative base and amount each carry their own sign: -100 and -3.5 give 10000 "-" and 350
    // "-".
    S::Percepcion(d, cp01b, Fila("BETA", "", "", "", QVariant(), -100, 3.5, -3.5));
    S::Percepcion(d, otro, Fila("AJENO", "", "", "1", QDate(2003, 3, 6), 1, 1, 1));
    Dlg::Guion guion;
    EXPECT_TRUE(GeneraDisqueteAP02(entrada));
    // 5 + 7 + 7 + 11 + 11 + 8 + 13 + 9 + 1 + 9 + 1 = 82 characters with the form number twice; the
    // undated row again leads.
    const QStringList esperadas = {
        // agent  number    number    IB (11)       CUIT (11)     date       invoice (13)    base  s  amount  s
        "00151"
        "0012345"
        "0012345"
        "00000000000"
        "00000000000"
        "00000000"
        "0000000000000"
        "000010000"
        "-"
        "000000350"
        "-",
        "00151"
        "0012345"
        "0012345"
        "90123456701"
        "20123456786"
        "05032003"
        "0000001234567"
        "000125000"
        " "
        "000004375"
        " ",
    };
    const QStringList lineas = Lineas("AP02_0012345.txt");
    EXPECT_EQ(lineas, esperadas);
    for (const QString& l : lineas) EXPECT_EQ(l.size(), 82);
}

TEST_F(ArchivosDeclaracion, RefusalsWriteNoFile)
{
    entrada.numAgente = QStringLiteral("0015/1");
    // An older file of this number must not pass for the new declaration.
    QDir().mkpath(MiModulo::CarpetaArchivos());
    // An earlier file of the same name is written first, to show that a refusal removes it.
    QFile viejo(MiModulo::CarpetaArchivos() + "AP02_0012345.txt");
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("viejo\r\n");
    viejo.close();

    // A base of 10000000.0 needs ten digits for the nine-place base field, as at 41, so the row is
    // refused.
    S::Percepcion(base->Datos(), cp01b, Fila("GRANDE SRL", "", "", "1", QDate(2003, 3, 9), 10000000.0, 3, 300000));
    {
        Dlg::Guion guion;
        EXPECT_FALSE(GeneraDisqueteAP02(entrada));
        // A refusal shows only its error, naming field, counterparty and date, and leaves no file
        // of this number.
        ASSERT_EQ(guion.Mensajes().size(), 1); // no copy offered
        EXPECT_TRUE(guion.Mensajes()[0].contains("La base imponible")) << guion.Mensajes()[0].toStdString();
        EXPECT_TRUE(guion.Mensajes()[0].contains("GRANDE SRL"));
        EXPECT_TRUE(guion.Mensajes()[0].contains("09/03/2003"));
        EXPECT_FALSE(QFile::exists(MiModulo::CarpetaArchivos() + "AP02_0012345.txt"));
    }
    {
        // The period must be there before anything happens.
        Dlg::Guion guion;
        // With the period end empty, the call stops with only the period notice.
        entrada.periodoHasta.clear();
        EXPECT_FALSE(GeneraDisqueteAP02(entrada));
        EXPECT_EQ(guion.Mensajes(), QStringList{"Debe tener ingresado el período que desea informar..."});
    }
}

TEST_F(ArchivosDeclaracion, FullDiskKeepsTheEarlierFileAndOffersNoCopy)
{
    // DiscoLleno gives a folder on a volume that can be filled and emptied; where none can be had
    // the test is skipped with the reason.
    DiscoLleno disco;
    if (!disco.Valido()) GTEST_SKIP() << disco.Motivo().toStdString();
    MiModulo::MiPath = disco.Carpeta() + QStringLiteral("/");
    ASSERT_TRUE(QDir().mkpath(MiModulo::CarpetaArchivos()));
    AccesoDatos& d = base->Datos();
    // One withholding and one collection, so each file has a row to write.
    S::Retencion(d, cp01b, Fila("ALFA SA", "", "", "123", QDate(2003, 3, 5), 1250, 3.5, 43.75));
    S::Percepcion(d, cp01b, Fila("ALFA SA", "", "", "123", QDate(2003, 3, 5), 1250, 3.5, 43.75));
    entrada.numAgente = QStringLiteral("1234/1");
    const QByteArray anterior = "la declaracion impresa antes\r\n";
    // For each file: an earlier file, a full disk, a failed generation whose one message names the
    // write error and the disk's cause, the earlier bytes intact, then success once there is room.
    for (const bool ib16 : {true, false}) {
        const QString nombre = ib16 ? NombreIB16(entrada.numeroFormulario) : NombreAP02(entrada.numeroFormulario);
        SCOPED_TRACE(nombre.toStdString());
        QFile viejo(MiModulo::CarpetaArchivos() + nombre);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write(anterior);
        viejo.close();
        disco.Llenar();
        Dlg::Guion guion;
        EXPECT_FALSE(ib16 ? GeneraDisqueteIB16(entrada) : GeneraDisqueteAP02(entrada));
        disco.Vaciar();
        const QStringList m = guion.Mensajes();
        ASSERT_EQ(m.size(), 1) << m.join("|").toStdString(); // no copy offered
        EXPECT_TRUE(m[0].contains("No se pudo escribir el archivo")) << m[0].toStdString();
        EXPECT_TRUE(m[0].contains(disco.Causa())) << m[0].toStdString();
        ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
        EXPECT_EQ(viejo.readAll(), anterior);
        viejo.close();
        // With room again the declaration is written and offered.
        Dlg::Guion otra;
        EXPECT_TRUE(ib16 ? GeneraDisqueteIB16(entrada) : GeneraDisqueteAP02(entrada));
        // IB16 holds its header and one detail, AP02 its single line.
        EXPECT_EQ(Lineas(nombre).size(), ib16 ? 2 : 1);
    }
    // Only the two declarations remain, in name order, so the failed writes left no other file
    // behind.
    EXPECT_EQ(QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files),
              (QStringList{NombreAP02(entrada.numeroFormulario), NombreIB16(entrada.numeroFormulario)}));
}

TEST_F(ArchivosDeclaracion, UnwritableFolderIsReported)
{
    // "Archivos" is a plain file here, so no folder can hold the declaration.
    QFile tapon(MiModulo::CarpetaArchivos().chopped(1));
    ASSERT_TRUE(tapon.open(QIODevice::WriteOnly));
    tapon.close();
    entrada.numAgente = QStringLiteral("1234/1");
    Dlg::Guion guion;
    EXPECT_FALSE(GeneraDisqueteIB16(entrada));
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Mensajes()[0].startsWith("No se generó el archivo IB16_0012345.txt"));
    // The single message is shown in the critical style.
    EXPECT_EQ(guion.Preguntas()[0].estilo & Dlg::vbCritical, Dlg::vbCritical);
}

} // namespace
