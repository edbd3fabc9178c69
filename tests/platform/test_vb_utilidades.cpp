// The value operations of the interface utilities: key filters, the date
// check and the small text operations.
#include "platform/AnchoTecleo.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "platform/Utilidades.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Own profile and today fixed at 1 June 2024, so a date typed without a year completes to 2024; a
// fresh Utilidades is built for each test.
class UtilValores : public ::testing::Test {
protected:
    Regional::Alcance perfil{Regional::Perfil::Propio()};
    Utilidades u;
    void SetUp() override { Entorno::FijarHoy(QDate(2024, 6, 1)); }
    void TearDown() override { Entorno::FijarHoy(QDate()); }
};
}

// Each key filter returns the character to let through, possibly changed, or 0 to drop it. Digits
// and backspace (8) pass and letters drop; a separator such as '-' becomes '/', even with no box
// given.
TEST_F(UtilValores, TeclasDeFecha)
{
    QLineEdit caja;
    EXPECT_EQ(u.TeclaFecha(&caja, '5'), '5');
    EXPECT_EQ(u.TeclaFecha(&caja, 8), 8);
    EXPECT_EQ(u.TeclaFecha(&caja, 'a'), 0);
    EXPECT_EQ(u.TeclaFecha(nullptr, '-'), '/');
    caja.setText(QStringLiteral("05/03"));
    caja.setCursorPosition(5);
    // With the caret at the end of "05/03" a second separator is still allowed, and '.' is turned
    // into '/'.
    EXPECT_EQ(u.TeclaFecha(&caja, '.'), '/');
    caja.setText(QStringLiteral("05/03/"));
    EXPECT_EQ(u.TeclaFecha(&caja, '/'), 0); // a date has two separators
    caja.setText(QStringLiteral("05/"));
    // TeclaFecha reads the box's "Tag" property; "DiaMes" lowers the number of separators allowed.
    caja.setProperty("Tag", QStringLiteral("DiaMes"));
    EXPECT_EQ(u.TeclaFecha(&caja, '/'), 0); // day and month have one
}

TEST_F(UtilValores, TeclasDeNumeros)
{
    QLineEdit caja;
    // TeclaEntero passes digits only, refusing the decimal ',' and '-', while control keys such as
    // Enter (13) pass even with no box.
    EXPECT_EQ(u.TeclaEntero(&caja, '7'), '7');
    EXPECT_EQ(u.TeclaEntero(&caja, ','), 0);
    EXPECT_EQ(u.TeclaEntero(&caja, '-'), 0);
    EXPECT_EQ(u.TeclaEntero(nullptr, 13), 13);

    EXPECT_EQ(u.TeclaNumero(&caja, '-'), '-');
    // On "12,5" with the caret at its end, a second ',' and a '-' are both refused.
    EXPECT_EQ(u.TeclaNumero(&caja, '.'), ','); // the keypad point is the decimal symbol
    caja.setText(QStringLiteral("12,5"));
    caja.setCursorPosition(4);
    EXPECT_EQ(u.TeclaNumero(&caja, ','), 0);
    EXPECT_EQ(u.TeclaNumero(&caja, '-'), 0);
    EXPECT_EQ(u.TeclaNumero(&caja, 'x'), 0);

    // A calculator's third decimal goes in: the field's reader rounds it, where
    // a dropped digit would leave another amount.
    caja.setText(QStringLiteral("12,50"));
    // "12,50" takes a third decimal at its end and a digit in its whole part; '-' and a second ','
    // are refused. With no box, ',' passes unchecked.
    caja.setCursorPosition(5);
    EXPECT_EQ(u.TeclaImporte(&caja, '1'), '1');
    caja.setCursorPosition(1);
    EXPECT_EQ(u.TeclaImporte(&caja, '1'), '1');
    EXPECT_EQ(u.TeclaImporte(&caja, '-'), 0);
    EXPECT_EQ(u.TeclaImporte(&caja, ','), 0);
    EXPECT_EQ(u.TeclaImporte(nullptr, ','), ',');

    // A box with a capacity of its own takes no digit past its whole digits,
    // wherever it goes; decimals, and a digit over a selection, still go in.
    QLineEdit tope;
    // Gives the box a capacity of three whole digits; both filters are run through member pointers
    // so that each must keep the same limit.
    FijarEnterosImporte(&tope, 3);
    for (auto filtro : {&Utilidades::TeclaImporte, &Utilidades::TeclaNumero}) {
        tope.setText(QStringLiteral("999"));
        tope.setCursorPosition(3);
        EXPECT_EQ((u.*filtro)(&tope, '9'), 0);
        tope.setCursorPosition(0);
        EXPECT_EQ((u.*filtro)(&tope, '1'), 0);
        EXPECT_EQ((u.*filtro)(&tope, '0'), '0'); // a leading zero adds no whole digit
        tope.setText(QStringLiteral("999,99"));
        tope.setCursorPosition(6);
        // "999,99" takes a third decimal '4' because 999,994 still rounds to 999,99.
        EXPECT_EQ((u.*filtro)(&tope, '4'), '4');
        EXPECT_EQ((u.*filtro)(&tope, '5'), 0); // 999,995 rounds to 1.000,00
        tope.setSelection(0, 1);
        // With the first '9' selected, a typed '1' replaces it and the box still has three whole
        // digits, so it goes in.
        EXPECT_EQ((u.*filtro)(&tope, '1'), '1');
    }
}

// ValidarFecha returns true when it refuses. An accepted text is rewritten as dd/MM/yyyy: year 3
// becomes 2003, 99 becomes 1999, six or eight undivided digits split as ddMMyy or ddMMyyyy, and a
// missing year takes 2024. Blank text becomes empty with no message. A refused text stays as typed
// with exactly one question asked; 1899 and 2100 are out of range.
TEST_F(UtilValores, ValidarFechaNormalizaOAvisa)
{
    struct Caso {
        const char* tecleado;
        bool rechaza;
        const char* queda;
    };
    const Caso casos[] = {
        {"5/3/3", false, "05/03/2003"},
        {"5/3/99", false, "05/03/1999"},
        {"050303", false, "05/03/2003"},
        {"05032003", false, "05/03/2003"},
        {"5-3-1999", false, "05/03/1999"},
        {"5/3", false, "05/03/2024"},
        {"", false, ""},
        {"   ", false, ""},
        {"31/2/2003", true, "31/2/2003"},
        {"1/1/1899", true, "1/1/1899"},
        {"1/1/2100", true, "1/1/2100"},
        {"5/13/2003", true, "5/13/2003"},
        {"abc", true, "abc"},
    };
    for (const Caso& c : casos) {
        QLineEdit caja;
        caja.setText(QString::fromUtf8(c.tecleado));
        // The Guion is made anew for each case, so Preguntas counts only the messages this case's
        // validation asked.
        Dlg::Guion guion;
        EXPECT_EQ(u.ValidarFecha(&caja), c.rechaza) << c.tecleado;
        EXPECT_EQ(caja.text(), QString::fromUtf8(c.queda)) << c.tecleado;
        EXPECT_EQ(guion.Preguntas().size(), c.rechaza ? 1u : 0u) << c.tecleado;
    }
}

// With "DiaMes", "5/3" is padded to "05/03" and 29/2 is accepted, having no year to rule it out;
// 31/4 is refused, and so is a text that carries a year.
TEST_F(UtilValores, ValidarDiaMes)
{
    QLineEdit caja;
    caja.setProperty("Tag", QStringLiteral("DiaMes"));
    Dlg::Guion guion;
    caja.setText(QStringLiteral("5/3"));
    EXPECT_FALSE(u.ValidarFecha(&caja));
    EXPECT_EQ(caja.text(), QStringLiteral("05/03"));
    caja.setText(QStringLiteral("29/2"));
    EXPECT_FALSE(u.ValidarFecha(&caja));
    caja.setText(QStringLiteral("31/4"));
    EXPECT_TRUE(u.ValidarFecha(&caja));
    caja.setText(QStringLiteral("5/3/2003"));
    EXPECT_TRUE(u.ValidarFecha(&caja));
}

TEST_F(UtilValores, ValidarFechaEnCajaConMascara)
{
    // Read and written through the box's bound (user) property.
    MaskEdBox caja;
    // No mask is set, so "1-2-03" is taken as typed; the date is then normalized and written back
    // as "01/02/2003".
    caja.SetText(QStringLiteral("1-2-03"));
    EXPECT_FALSE(u.ValidarFecha(&caja));
    EXPECT_EQ(caja.Text(), QStringLiteral("01/02/2003"));
}

TEST_F(UtilValores, OperacionesDeTexto)
{
    // SoloDigitos keeps only the digits. TextoAntes and TextoDespues split at the first separator:
    // without one, Antes gives the whole text and Despues gives empty.
    EXPECT_EQ(u.SoloDigitos(QStringLiteral("20-12345678/6")), QStringLiteral("20123456786"));
    EXPECT_EQ(u.SoloDigitos(QString()), QString());
    EXPECT_EQ(u.TextoAntes(QStringLiteral("a@b@c"), QStringLiteral("@")), QStringLiteral("a"));
    EXPECT_EQ(u.TextoAntes(QStringLiteral("abc"), QStringLiteral("@")), QStringLiteral("abc"));
    EXPECT_EQ(u.TextoAntes(QString(), QStringLiteral("@")), QString());
    EXPECT_EQ(u.TextoDespues(QStringLiteral("a@b@c"), QStringLiteral("@")), QStringLiteral("b@c"));
    EXPECT_EQ(u.TextoDespues(QStringLiteral("abc"), QStringLiteral("@")), QString());
    EXPECT_EQ(u.TextoDespues(QStringLiteral("Retención - 03/2003"), QStringLiteral(" - ")), QStringLiteral("03/2003"));
    // PrepararBusqueda trims, joins each run of spaces into the wildcard and turns '*' into it,
    // keeping apostrophes. With an empty wildcard the text is left alone.
    EXPECT_EQ(u.PrepararBusqueda(QStringLiteral("  juan   perez "), QStringLiteral("%")), QStringLiteral("juan%perez"));
    EXPECT_EQ(u.PrepararBusqueda(QStringLiteral("juan perez"), QString()), QStringLiteral("juan perez"));
    EXPECT_EQ(u.PrepararBusqueda(QStringLiteral("O'Brien*"), QStringLiteral("%")), QStringLiteral("O'Brien%"));
    // UltimoDiaMes follows leap years: February 2004 ends on the 29th.
    EXPECT_EQ(u.UltimoDiaMes(QDate(2004, 2, 10)), QDate(2004, 2, 29));
    EXPECT_EQ(u.UltimoDiaMes(QDate(2003, 12, 1)), QDate(2003, 12, 31));
}

// The whole part is written in Spanish capitals, then "CON" and the cents over 100 as two digits.
// Cents are rounded, so 16,999 becomes 17,00 and reads DIECISIETE CON 00/100. 21000 shortens to
// VEINTIÚN, 100 is CIEN but 101 is CIENTO UNO, a negative starts with MENOS, and text that is not
// a number gives an empty result.
TEST_F(UtilValores, NumeroEnLetras)
{
    struct Caso {
        const char* importe;
        const char* letras;
    };
    const Caso casos[] = {
        {"1.234,56", "MIL DOSCIENTOS TREINTA Y CUATRO CON 56/100"},
        {"21000", "VEINTIÚN MIL CON 00/100"},
        {"31000", "TREINTA Y UN MIL CON 00/100"},
        {"1000000", "UN MILLÓN CON 00/100"},
        {"1.001.001", "UN MILLÓN MIL UNO CON 00/100"},
        {"2.500.000", "DOS MILLONES QUINIENTOS MIL CON 00/100"},
        {"100", "CIEN CON 00/100"},
        {"101", "CIENTO UNO CON 00/100"},
        {"0,5", "CERO CON 50/100"},
        {"16,999", "DIECISIETE CON 00/100"},
        {"-5", "MENOS CINCO CON 00/100"},
        {"abc", ""},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(u.NumeroEnLetras(QString::fromUtf8(c.importe)), QString::fromUtf8(c.letras)) << c.importe;
}
