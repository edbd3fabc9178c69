// Number text, key filters, identifier checks, scrambling, submission lines
// and the diskette copy of the shared module.
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace MiModulo;

// ---- FormatoNumero ---------------------------------------------------------

TEST(FormatoNumero, ConComaDecimalYPuntoDeMiles)
{
    // Installs the program's own regional profile for this scope. Every case in this test assumes
    // its comma decimal separator and point thousands separator.
    Regional::Alcance perfil(Regional::Perfil::Propio());
    struct Caso {
        const char* texto;
        int decimales;
        const char* esperado;
    };
    // The decimal count sets the shape of the result. With 2, "12,349" keeps two digits and drops
    // the rest, giving "12.34". With -1, the typed decimals stay as they are, so "12" becomes
    // "12." with a bare point. With 0, the point goes away and "12,9" gives "12". A sign typed
    // after the digits moves to the front.
    const Caso casos[] = {
        {"1.234,56", 2, "1234.56"}, {"-0,5", 2, "-0.50"},
        {"12", 2, "12.00"},         {"12,349", 2, "12.34"}, // cut, not rounded
        {"12,999", 2, "12.99"},     {"12", -1, "12."},
        {"12,5", -1, "12.5"},       {"1.234,5678", -1, "1234.5678"},
        {"12,5", 0, "12"},          {"12,9", 0, "12"},
        {"007,5", 1, "7.5"},        {",5", 2, "0.50"},
        {"  -1.000  ", 0, "-1000"}, {"5-", 2, "-5.00"}, // trailing sign
        {"1,5E3", 2, "1500.00"}, // exponent: the value's digits, not the typed ones
    };
    // Every case here parses, so the "Null" default is passed but never expected.
    for (const Caso& c : casos)
        EXPECT_EQ(FormatoNumero(QString::fromUtf8(c.texto), c.decimales, QStringLiteral("Null")),
                  QString::fromUtf8(c.esperado))
            << c.texto << " / " << c.decimales;
}

TEST(FormatoNumero, LoQueNoEsNumeroDaElValorPorDefecto)
{
    Regional::Alcance perfil(Regional::Perfil::Propio());
    // Each of these inputs fails to parse: empty, blanks only, letters, two decimal commas, or a
    // lone minus. In every case the default comes back unchanged, whatever its value and whatever
    // the decimal count.
    for (const char* t : {"", "   ", "abc", "12a", "1,2,3", "-"}) {
        EXPECT_EQ(FormatoNumero(QString::fromUtf8(t), -1, QStringLiteral("Null")), QStringLiteral("Null")) << t;
        EXPECT_EQ(FormatoNumero(QString::fromUtf8(t), 2, QString()), QString()) << t;
    }
}

TEST(FormatoNumero, SigueElSimboloDecimalDelPerfil)
{
    // This profile swaps the separators. The same function must now read the point as decimal and
    // the comma as thousands, and it still cuts "12.349" to two digits instead of rounding.
    Regional::Perfil p;
    p.separadorDecimal = QStringLiteral(".");
    p.separadorMiles = QStringLiteral(",");
    Regional::Alcance perfil(p);
    EXPECT_EQ(FormatoNumero(QStringLiteral("1,234.56"), 2, QString()), QStringLiteral("1234.56"));
    EXPECT_EQ(FormatoNumero(QStringLiteral("12.349"), 2, QString()), QStringLiteral("12.34"));
}

// ---- Key filters -----------------------------------------------------------

TEST(FiltroNumerico, DejaDigitosBlancoMenosYRetroceso)
{
    // Digits, blank, minus and 8 (backspace) pass through. The return value and the in/out
    // argument both keep the key.
    for (int k : {int('0'), int('5'), int('9'), int(' '), int('-'), 8}) {
        int tecla = k;
        EXPECT_EQ(FiltroNumerico(tecla), k);
        EXPECT_EQ(tecla, k);
    }
    // Comma, point, letters, plus and 9 (tab) are refused. Both the return value and the in/out
    // argument become 0.
    for (int k : {int(','), int('.'), int('a'), int('+'), 9}) {
        int tecla = k;
        EXPECT_EQ(FiltroNumerico(tecla), 0) << k;
        EXPECT_EQ(tecla, 0);
    }
}

TEST(FiltroFecha, OtrasTeclasSeVuelvenSeparador)
{
    // Under this profile the date separator is '/'. '/', digits and backspace pass unchanged.
    Regional::Alcance perfil(Regional::Perfil::Propio());
    for (int k : {int('/'), int('0'), int('7'), 8}) {
        int tecla = k;
        EXPECT_EQ(FiltroFecha(tecla), k);
    }
    // Any other key shown here is rewritten to the separator, both in the return value and in the
    // argument.
    for (int k : {int('-'), int('.'), int('x')}) {
        int tecla = k;
        EXPECT_EQ(FiltroFecha(tecla), int('/'));
        EXPECT_EQ(tecla, int('/'));
    }
}

TEST(FiltrosDeTeclas, EnterPasaAlCampoSiguiente)
{
    // Two line edits in one shown window form a two-step focus chain. processEvents lets each
    // focus change settle before it is checked.
    QWidget ventana;
    QLineEdit a(&ventana), b(&ventana);
    ventana.show();
    a.setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(a.hasFocus());
    // 13 is carriage return (Enter). The filter swallows it and returns 0, and focus moves on to
    // the next field.
    int tecla = 13;
    EXPECT_EQ(FiltroNumerico(tecla), 0);
    QApplication::processEvents();
    EXPECT_TRUE(b.hasFocus());
    EXPECT_EQ(a.text(), QString()); // Enter inserts nothing

    // From the second and last edit, Enter under the date filter wraps focus back to the first
    // one.
    tecla = 13;
    EXPECT_EQ(FiltroFecha(tecla), 0);
    QApplication::processEvents();
    EXPECT_TRUE(a.hasFocus());
}

// ---- CUIT --------------------------------------------------------------------

TEST(CUIT, TextoValidoEInvalido)
{
    EXPECT_TRUE(CUITCorrecto(QStringLiteral("20-12345678/6")));
    EXPECT_TRUE(CUITCorrecto(QStringLiteral("20-10000013/0"))); // weighted sum divisible by 11
    // Blanks around the text are ignored.
    EXPECT_TRUE(CUITCorrecto(QStringLiteral("  27-12345678/0 ")));
    EXPECT_FALSE(CUITCorrecto(QStringLiteral("20-12345678/9")));
    // The weighted sum of all zeros is 0, which would pass the divisibility rule. An all-zero
    // number is therefore refused by a separate rule.
    EXPECT_FALSE(CUITCorrecto(QStringLiteral("00-00000000/0")));
    // A mask placeholder left in any position refuses the number, and so does a letter in any
    // position.
    EXPECT_FALSE(CUITCorrecto(QStringLiteral("20-1234567_/6")));
    EXPECT_FALSE(CUITCorrecto(QStringLiteral("")));
    EXPECT_FALSE(CUITCorrecto(QStringLiteral("2A-12345678/6")));
    // Remainder 1 would need the check digit 10: no digit passes.
    EXPECT_EQ(SumaCUIT(QStringLiteral("20-12345676/0")) % 11, 1);
    // The check digit counts at weight 1, so the total is (1 + d) mod 11. Only d = 10 would make
    // that zero, and no single digit gets there.
    for (int d = 0; d <= 9; ++d) EXPECT_FALSE(CUITCorrecto(QStringLiteral("20-12345676/") + QString::number(d))) << d;
}

TEST(CUIT, SumaCuentaCeroLoQueNoEsDigito)
{
    // The ten digits before the check digit weigh in at 148, and the check digit adds itself: 148
    // + 6 = 154 = 14·11.
    EXPECT_EQ(SumaCUIT(QStringLiteral("20-12345678/6")), 148 + 6);
    // "20" gives 2·5 + 0·4 = 10, so the first two weights are 5 and 4.
    EXPECT_EQ(SumaCUIT(QStringLiteral("20")), 10);
    // 'x' stands where the '0' was, and the sum stays 154 because a non-digit counts as zero.
    EXPECT_EQ(SumaCUIT(QStringLiteral("2x-12345678/6")), 154);
}

// Each test starts from a fresh MaskEdBox carrying the CUIT mask. An untouched box shows only
// placeholders.
class CajaCUIT : public ::testing::Test {
protected:
    MaskEdBox caja;
    void SetUp() override { caja.SetMask(kMascaraCUIT); }
};

TEST_F(CajaCUIT, IntactaQuedaSinMascaraNiTexto)
{
    ASSERT_EQ(caja.Text(), QStringLiteral("__-________/_"));
    // A box left untouched is accepted. The check then strips both the mask and the placeholder
    // text, leaving an empty box.
    EXPECT_TRUE(ValidaCUIT(&caja));
    EXPECT_EQ(caja.Mask(), QString());
    EXPECT_EQ(caja.Text(), QString());
}

TEST_F(CajaCUIT, ValidaQuedaComoEsta)
{
    caja.SetText(QStringLiteral("20-12345678/6"));
    // A valid number keeps both its text and its mask.
    EXPECT_TRUE(ValidaCUIT(&caja));
    EXPECT_EQ(caja.Text(), QStringLiteral("20-12345678/6"));
    EXPECT_EQ(caja.Mask(), kMascaraCUIT);
}

TEST_F(CajaCUIT, RechazadaSeVaciaYVuelveLaMascara)
{
    for (const char* t : {"20-12345678/9", "00-00000000/0", "20-1234567", "20-12345676/1"}) {
        // The mask is set again before each case so every rejection starts from the same state.
        // After a rejection the mask comes back and the text returns to placeholders only.
        caja.SetMask(kMascaraCUIT);
        caja.SetText(QString::fromUtf8(t));
        EXPECT_FALSE(ValidaCUIT(&caja)) << t;
        EXPECT_EQ(caja.Mask(), kMascaraCUIT) << t;
        EXPECT_EQ(caja.Text(), QStringLiteral("__-________/_")) << t;
    }
}

TEST_F(CajaCUIT, SinMascaraConTextoFormateado)
{
    // After leaving, the box holds the formatted text without its mask.
    caja.SetMask(QString());
    // A box whose mask is already gone, holding padded formatted text, is accepted and trimmed.
    caja.SetText(QStringLiteral(" 20-12345678/6 "));
    EXPECT_TRUE(ValidaCUIT(&caja));
    EXPECT_EQ(caja.Text(), QStringLiteral("20-12345678/6"));
}

// ---- Gross-income number -------------------------------------------------------

TEST(IngBrutos, AmbasPonderaciones)
{
    struct Caso {
        const char* texto;
        bool valido;
    };
    // First digit 0, weights 4..9 over the six digits after the dash. "000006" gives 6·9 = 54, and
    // 54 mod 11 = 10, so the check is "10". "000005" gives 45 mod 11 = 1, so "01". "123456" gives
    // 4+10+18+28+40+54 = 154, and 154 mod 11 = 0, so "00".
    const Caso casos[] = {
        // First digit 0: weights 4..9, check = sum mod 11 (two digits when 10).
        {"012-000006/10", true},
        {"012-000006/01", false},
        {"012-000006/00", false},
        {"099-123456/00", true}, // digits 2 and 3 take no part
        {"012-000005/01", true},
        // Other first digit: weights 1 3 9 7 1 3, check = (11 - sum mod 11) mod 10.
        {"901-123456/03", true},
        {"901-123456/30", false},
        {"901-123457/01", true}, // remainder 0 gives 1
        {"901-000010/00", true}, // remainder 1 gives 0
        {"901-000010/10", false},
        // Refused before any sum.
        {"901-000000/00", false},
        {"012-000000/00", false},
        {"901-12345_/03", false},
        {"", false},
    };
    // Other first digit, weights 1 3 9 7 1 3. "123456" gives 1+6+27+28+5+18 = 85, and 85 mod 11 =
    // 8, so the check is (11−8) mod 10 = 3, written "03". "000010" gives 1, so (11−1) mod 10 = 0.
    for (const Caso& c : casos) EXPECT_EQ(IngBrutosCorrecto(QString::fromUtf8(c.texto)), c.valido) << c.texto;
}

TEST(IngBrutos, CajaIntactaValidaYRechazada)
{
    MaskEdBox caja;
    caja.SetMask(kMascaraIngBrutos);
    ASSERT_EQ(caja.Text(), QStringLiteral("___-______/__"));
    // The same box rules as for CUIT apply. Untouched is accepted and emptied, valid is kept, and
    // rejected is cleared back to the mask's placeholders.
    EXPECT_TRUE(ValidaIngBrutos(&caja));
    EXPECT_EQ(caja.Mask(), QString());
    EXPECT_EQ(caja.Text(), QString());

    caja.SetMask(kMascaraIngBrutos);
    caja.SetText(QStringLiteral("012-000006/10"));
    EXPECT_TRUE(ValidaIngBrutos(&caja));
    EXPECT_EQ(caja.Text(), QStringLiteral("012-000006/10"));

    caja.SetText(QStringLiteral("012-000000/00"));
    EXPECT_FALSE(ValidaIngBrutos(&caja));
    EXPECT_EQ(caja.Mask(), kMascaraIngBrutos);
    EXPECT_EQ(caja.Text(), QStringLiteral("___-______/__"));
}

// ---- Scrambling ---------------------------------------------------------------

TEST(Enmascara, EmparejaConElSegundoCaracterDeLaClave)
{
    const QString clave = QStringLiteral("123456789");
    // A text of NUL characters makes each output byte equal its paired key character plus the
    // constant alone.
    const QString texto(11, QChar(u'\0'));
    const QByteArray r = Cp1252::Codificar(Enmascara(texto, clave));
    ASSERT_EQ(r.size(), 11);
    // Positions 1..8 take key characters 2..9, position 9 the first, 10 the second.
    const char esperado[11] = {'2', '3', '4', '5', '6', '7', '8', '9', '1', '2', '3'};
    // Each expected byte wraps modulo 256.
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(static_cast<unsigned char>(r.at(i)), (esperado[i] + kSumandoEnmascara) % 256) << i;
}

TEST(Enmascara, ClaveDeUnCaracterYCasosVacios)
{
    // With a one-character key, every position pairs with that same character.
    const QByteArray r = Cp1252::Codificar(Enmascara(QStringLiteral("AB"), QStringLiteral("7")));
    EXPECT_EQ(static_cast<unsigned char>(r.at(0)), ('A' + '7' + kSumandoEnmascara) % 256);
    EXPECT_EQ(static_cast<unsigned char>(r.at(1)), ('B' + '7' + kSumandoEnmascara) % 256);
    // Empty text gives empty output, and an empty key returns the text unchanged.
    EXPECT_EQ(Enmascara(QString(), QStringLiteral("123")), QString());
    EXPECT_EQ(Enmascara(QStringLiteral("ñandú"), QString()), QStringLiteral("ñandú"));
}

TEST(Enmascara, DesenmascararDevuelveCadaByte)
{
    QByteArray todos;
    // All 256 byte values are decoded through Cp1252 into one string.
    for (int b = 0; b < 256; ++b) todos.append(char(b));
    const QString texto = Cp1252::Decodificar(todos);
    for (const QString& clave :
         {QStringLiteral("0000001"), QStringLiteral("999999999"), QStringLiteral("9876543210")}) {
        // For keys of 7, 9 and 10 characters, scrambling keeps all 256 characters. Unscrambling
        // gives back every original byte, so the modulo-256 wrap is undone each time.
        const QString m = Enmascara(texto, clave);
        EXPECT_EQ(m.size(), 256);
        EXPECT_EQ(Cp1252::Codificar(Desenmascara(m, clave)), todos) << clave.toStdString();
    }
}

// ---- Submission lines and the diskette copy ---------------------------------------

class Presentacion : public ::testing::Test {
protected:
    // dir acts as the program folder. The other two temporary folders stand in for the diskette
    // drives A and B.
    QTemporaryDir dir;
    QTemporaryDir disqueteA, disqueteB;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // MiPath must end in a separator because file paths are built by appending names to it.
        MiPath = dir.path() + QLatin1Char('/');
        // With both drive variables unset, no drive is found unless a test sets one. TearDown
        // unsets them again so no test inherits another's drives.
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
    }
    void TearDown() override
    {
        MiPath.clear();
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
    }
    QByteArray Leer(const QString& ruta)
    {
        QFile f(ruta);
        // A file that cannot be opened reads as a marker text, so its absence shows up in failure
        // output.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no existe>");
    }
    void Escribir(const QString& nombre)
    {
        // Writes one scrambled line with a fixed key. The true argument starts the file anew.
        ASSERT_TRUE(EscribeLineaPresentacion(nombre, QStringLiteral("V1.0|X|OK"), QStringLiteral("1234567"), true));
    }
};

TEST_F(Presentacion, LineaConEnieEsUnBytePorCaracter)
{
    const QString linea = QStringLiteral("V1.0|PEÑA Ñandú|OK");
    const QString clave = QStringLiteral("123456789");
    // The true argument truncates the file. The second call passes false and appends its line
    // after the first.
    ASSERT_TRUE(EscribeLineaPresentacion(QStringLiteral("CP02_123456789.txt"), linea, clave, true));
    ASSERT_TRUE(EscribeLineaPresentacion(QStringLiteral("CP02_123456789.txt"), QStringLiteral("ñ"), clave, false));
    // The lines land in CarpetaArchivos(), which the notice in the next test shows to be the
    // Archivos folder under MiPath.
    const QByteArray b = Leer(CarpetaArchivos() + QStringLiteral("CP02_123456789.txt"));
    // Through Cp1252 each character is one byte, Ñ and ñ included: the line's length, CRLF, one
    // byte for "ñ", then CRLF again.
    ASSERT_EQ(b.size(), linea.size() + 2 + 1 + 2);
    EXPECT_EQ(b.mid(linea.size(), 2), QByteArray("\r\n")); // the line end is not scrambled
    EXPECT_EQ(b.right(2), QByteArray("\r\n"));
    // Scrambling restarts with each written line. The appended "ñ" sits at position 0, so it pairs
    // with the key's second character, '2'.
    EXPECT_EQ(Desenmascara(Cp1252::Decodificar(b.left(linea.size())), clave), linea);
    // "ñ" is byte 0xF1 before scrambling.
    EXPECT_EQ(static_cast<unsigned char>(b.at(linea.size() + 2)), (0xF1 + '2' + kSumandoEnmascara) % 256);

    // The first line recreates the file.
    ASSERT_TRUE(EscribeLineaPresentacion(QStringLiteral("CP02_123456789.txt"), QStringLiteral("A"), clave, true));
    // "A" plus CRLF is 3 bytes: the earlier lines are gone.
    EXPECT_EQ(Leer(CarpetaArchivos() + QStringLiteral("CP02_123456789.txt")).size(), 3);
}

TEST_F(Presentacion, SinCarpetaDeUnidadAvisaYNoCopia)
{
    Escribir(QStringLiteral("CP03SID3_0000001.txt"));
    // Drive A is unset and drive B points to a folder that does not exist, so no drive is
    // available.
    qputenv("ORMELA_DRIVE_B",
            QDir(dir.path()).filePath(QStringLiteral("no-existe")).toUtf8()); // missing folder: no diskette
    // The script holds no scripted answers. Only the recorded messages are checked.
    Dlg::Guion guion;
    EXPECT_FALSE(CopiaDisquete(QStringLiteral("CP03SID3_0000001.txt")));
    const QStringList m = guion.Mensajes();
    // Exactly two messages appear: the request to insert the diskette, then the notice that names
    // the file and the Archivos folder in native separators.
    ASSERT_EQ(m.size(), 2);
    EXPECT_TRUE(
        m.at(0).startsWith(QStringLiteral("Por favor ingrese el disquette en el unidad que corresponda A: o B:")));
    EXPECT_TRUE(m.at(0).endsWith(QStringLiteral("\r\nEn la primera unidad disponible se hará la copia...")));
    EXPECT_EQ(m.at(1),
              QStringLiteral("No se realizó la copia a disquette...\r\nUd. puede hacer la copia del arhivo "
                             "CP03SID3_0000001.txt ubicado en ") +
                  QDir::toNativeSeparators(dir.path() + QStringLiteral("/Archivos")) +
                  QStringLiteral(
                      " y entregarlo en la Tesca junto con el formulario impreso.\r\nVerifique que el número que "
                      "acompaña al nombre del archivo coincida con el número de formulario que va a presentar..."));
    // Nothing is created at the missing drive path.
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("no-existe/CP03SID3_0000001.txt"))));
}

TEST_F(Presentacion, RechazadaEnAYCopiadaEnB)
{
    Escribir(QStringLiteral("CP01_7654321.txt"));
    qputenv("ORMELA_DRIVE_A", disqueteA.path().toUtf8());
    qputenv("ORMELA_DRIVE_B", disqueteB.path().toUtf8());
    Dlg::Guion guion;
    // Every notice takes its OK from the script too.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbNo).Boton(Dlg::vbOK).Boton(Dlg::vbYes);
    EXPECT_TRUE(CopiaDisquete(QStringLiteral("CP01_7654321.txt")));
    const auto& p = guion.Preguntas();
    // The fifth dialog is the completion notice.
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(p[1].texto, QStringLiteral("Está seguro que desea copiar en el disco ubicado en el drive \"A:\\\"..."));
    EXPECT_EQ(p[1].estilo, Dlg::vbYesNo | Dlg::vbQuestion);
    EXPECT_EQ(p[2].texto, QStringLiteral("Copia en disco A:\\ cancelada..."));
    EXPECT_EQ(p[3].texto, QStringLiteral("Está seguro que desea copiar en el disco ubicado en el drive \"B:\\\"..."));
    EXPECT_EQ(p[4].texto, QStringLiteral("Copia finalizada..."));
    // Refusing A leaves no file there. B receives a byte-for-byte copy of the submission file.
    EXPECT_FALSE(QFile::exists(disqueteA.filePath(QStringLiteral("CP01_7654321.txt"))));
    EXPECT_EQ(Leer(disqueteB.filePath(QStringLiteral("CP01_7654321.txt"))),
              Leer(CarpetaArchivos() + QStringLiteral("CP01_7654321.txt")));
}

TEST_F(Presentacion, RechazadaEnAYSinB)
{
    Escribir(QStringLiteral("CP01_1.txt"));
    qputenv("ORMELA_DRIVE_A", disqueteA.path().toUtf8());
    Dlg::Guion guion;
    // After A is refused and no B exists, the run ends with the copy failure notice.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbNo);
    EXPECT_FALSE(CopiaDisquete(QStringLiteral("CP01_1.txt")));
    const QStringList m = guion.Mensajes();
    // Four messages in order: the insert request, the question for A, the cancellation, and the
    // failure notice.
    ASSERT_EQ(m.size(), 4);
    EXPECT_EQ(m.at(2), QStringLiteral("Copia en disco A:\\ cancelada..."));
    EXPECT_TRUE(m.at(3).startsWith(QStringLiteral("No se realizó la copia a disquette...")));
}

TEST_F(Presentacion, CopiaFallidaLoDiceYNoPruebaB)
{
    // The file to copy is missing: the copy fails and is never reported as done.
    qputenv("ORMELA_DRIVE_A", disqueteA.path().toUtf8());
    qputenv("ORMELA_DRIVE_B", disqueteB.path().toUtf8());
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes);
    // The submission file was never written, so the copy to A fails after the Yes.
    EXPECT_FALSE(CopiaDisquete(QStringLiteral("CP02_falta.txt")));
    const QStringList m = guion.Mensajes();
    // B is set, but only three messages appear: no question for B follows the error.
    ASSERT_EQ(m.size(), 3);
    EXPECT_TRUE(m.at(2).startsWith(QStringLiteral("Error al realizar la copia en disquette A:\\...\r\n")));
    EXPECT_TRUE(m.at(2).endsWith(
        QStringLiteral("\r\n\r\nVerifique que el disco esté con Formato DOS/Windows, que tenga espacio "
                       "disponible y que no esté protegido contra escritura...")));
    EXPECT_FALSE(m.join(QString()).contains(QStringLiteral("Copia finalizada")));
    EXPECT_FALSE(QFile::exists(disqueteA.filePath(QStringLiteral("CP02_falta.txt"))));
}

TEST_F(Presentacion, ReemplazaElArchivoDelDisquete)
{
    Escribir(QStringLiteral("AP02_1.txt"));
    qputenv("ORMELA_DRIVE_A", disqueteA.path().toUtf8());
    {
        // A 500-byte stale file sits on A under the same name.
        QFile viejo(disqueteA.filePath(QStringLiteral("AP02_1.txt")));
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write(QByteArray(500, 'x'));
    }
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes);
    EXPECT_TRUE(CopiaDisquete(QStringLiteral("AP02_1.txt")));
    // After the copy the stale content is gone, and the diskette file matches the source exactly.
    EXPECT_EQ(Leer(disqueteA.filePath(QStringLiteral("AP02_1.txt"))),
              Leer(CarpetaArchivos() + QStringLiteral("AP02_1.txt")));
}

TEST_F(Presentacion, LaCopiaVaPorUnNombreTemporalYNuncaBorraLaAnteriorAntes)
{
    qputenv("ORMELA_DRIVE_A", disqueteA.path().toUtf8());
    const QString enDisco = disqueteA.filePath(QStringLiteral("CP01_9.txt"));
    {
        QFile viejo(enDisco);
        ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
        viejo.write("copia anterior");
    }
    { // the file to copy is missing: the copy on the diskette stays
        Dlg::Guion guion;
        guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes);
        // The source is missing, yet the earlier diskette file still holds its old text. The
        // existing copy is not removed before the new one succeeds.
        EXPECT_FALSE(CopiaDisquete(QStringLiteral("CP01_9.txt")));
        EXPECT_EQ(Leer(enDisco), QByteArray("copia anterior"));
    }
    // A link planted at the temporary name is replaced, never written through.
    const QString afuera = QDir(dir.path()).filePath(QStringLiteral("afuera.txt"));
    {
        QFile f(afuera);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no se toca");
    }
    // A symbolic link named like the target plus ".tmp" points outside the diskette folder.
    ASSERT_TRUE(QFile::link(afuera, enDisco + QStringLiteral(".tmp")));
    Escribir(QStringLiteral("CP01_9.txt"));
    Dlg::Guion guion;
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes);
    EXPECT_TRUE(CopiaDisquete(QStringLiteral("CP01_9.txt")));
    EXPECT_EQ(Leer(enDisco), Leer(CarpetaArchivos() + QStringLiteral("CP01_9.txt")));
    // The outside file keeps its text, so the copy did not write through the link.
    EXPECT_EQ(Leer(afuera), QByteArray("no se toca"));
    // The listing includes system entries as well. Only the final file may remain, with no
    // temporary name or link left.
    EXPECT_EQ(QDir(disqueteA.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("CP01_9.txt")});
}

// ---- Agent number ------------------------------------------------------------

TEST(NumAgente, DigitoVerificadorYCajaQueSeVacia)
{
    // Valid agent numbers with their check digit after the slash.
    for (const char* t : {"5678/8", "6060/0", "0034/1", "4321/5", "1001/1", "1111/0"})
        EXPECT_TRUE(NumAgenteCorrecto(QString::fromLatin1(t))) << t;
    // Refused: wrong check digits, a placeholder in the number or in the check digit, and empty
    // text.
    for (const char* t : {"5678/3", "0000/7", "4321/4", "567_/8", "", "2301/_"})
        EXPECT_FALSE(NumAgenteCorrecto(QString::fromLatin1(t))) << t;

    MaskEdBox caja;
    caja.SetMask(kMascaraNumAgente);
    // An untouched masked box is accepted and loses its mask, as the CUIT box does.
    EXPECT_TRUE(NumAgente_Check(&caja)); // untouched
    EXPECT_EQ(caja.Mask(), QString());
    caja.SetMask(kMascaraNumAgente);
    caja.SetText(QStringLiteral("5678/3"));
    // A wrong check digit restores the mask and resets the text to placeholders.
    EXPECT_FALSE(NumAgente_Check(&caja));
    EXPECT_EQ(caja.Mask(), kMascaraNumAgente);
    EXPECT_EQ(caja.Text(), QStringLiteral("____/_"));
    caja.SetText(QStringLiteral("2301/9"));
    EXPECT_TRUE(NumAgente_Check(&caja));
    EXPECT_EQ(caja.Text(), QStringLiteral("2301/9"));
    // Left empty for a control that causes no validation, it loses its mask
    // before the check that waited for the next move: still empty, accepted.
    caja.SetMask(QString());
    caja.SetText(QString());
    EXPECT_TRUE(NumAgente_Check(&caja));
    EXPECT_EQ(caja.Text(), QString());
}
