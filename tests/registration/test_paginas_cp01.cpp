// The registration pages as item tables: the records of page 1 for each kind
// of person, page 2 and the store-opening page, written out from the form's
// tables; and the drawn sheets: every value inside its box, no value over a
// caption for a fully filled legal person.
#include "platform/VSPrinter.h"
#include "registration/ArrayActividades.h"
#include "registration/HojasCP01.h"
#include "registration/ImpresionCP01.h"
#include "registration/PaginasCP01.h"
#include "shell/MiModulo.h"
#include "support/LectorBarras.h"

#include <QHash>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PaginasCP01;

namespace {

// The window as a table of texts by control name.
struct Ventana {
    // Controls not put in the table read as an empty QString, because QHash::value returns a
    // default value for a missing key. PersonaFisica relies on this for every control it leaves
    // out.
    QHash<QString, QString> t;
    // The reader captures this, so the Ventana must outlive every call made through it. Each test
    // keeps its window alive while the page is built.
    Lector Leer() const
    {
        return [this](const Control& c) { return t.value(NombreControl(c)); };
    }
    // Putting a control again replaces its text. The tests build their variants this way, starting
    // from PersonaFisica.
    void Poner(const char* control, const QString& valor) { t[QString::fromLatin1(control)] = valor; }
};

// Builds an activity array with filas filled rows. Row r gets code 353010 + r, a numbered
// description and the start 01/03/2003; only row 1 gets the end 31/12/2003. With filas 2 the
// record ends in two filled groups, 353010 open and 353011 closed; with filas 0 every activity
// field stays blank.
XArrayDB Actividades1(int filas)
{
    XArrayDB a;
    Actividades::Dimensionar(a);
    for (int r = 0; r < filas; ++r) {
        a.SetValue(r, 0, QString::number(353010 + r));
        a.SetValue(r, 1, QStringLiteral("FABRICACION DE PASTAS ALIMENTARIAS FRESCAS Y SECAS %1").arg(r));
        a.SetValue(r, 5, QStringLiteral("01/03/2003"));
        a.SetValue(r, 6, r == 1 ? QStringLiteral("31/12/2003") : QString());
    }
    return a;
}

// Exactly 40 characters long, so the printed B3 keeps only its first 35, while C1 prints all 40.
const QString kNombre40 = QStringLiteral("GONZALEZ FERNANDEZ MARIA DE LOS ANGELES.");

// A natural person with blocks A, B, D, F and G filled, the base that other tests overwrite. Dates
// are typed as dd/mm/yyyy, and the expected record shows them as d-m-yyyy (09/11/1964 becomes
// 9-11-1964).
Ventana PersonaFisica()
{
    Ventana v;
    v.Poner("NumeroFormulario", QStringLiteral("2500000000"));
    v.Poner("Lab_TipoTramite", QStringLiteral("1 - Inscripción"));
    v.Poner("CUIT_0", QStringLiteral("27-12345678/0"));
    v.Poner("IngBrut_0", QString());
    v.Poner("Lab_Personas", QStringLiteral("FISICAS"));
    v.Poner("Combo1_100", QStringLiteral("DNI"));
    v.Poner("Entero_71", QStringLiteral("12345678"));
    v.Poner("Contribuyente_1", kNombre40);
    v.Poner("Contribuyente_0", kNombre40);
    v.Poner("Combo1_1", QStringLiteral("ARGENTINA"));
    v.Poner("Combo1_200", QStringLiteral("F"));
    v.Poner("Fecha_0", QStringLiteral("09/11/1964"));
    v.Poner("Combo1_2", QStringLiteral("CASADA"));
    v.Poner("Combo1_5", QStringLiteral("RESPONSABLE INSCRIPTO"));
    v.Poner("Fecha_1", QStringLiteral("31/02/2004"));
    v.Poner("DiaMes_0", QStringLiteral("31/12"));
    v.Poner("Text1_35", QStringLiteral("SAN MARTIN"));
    v.Poner("Entero_36", QStringLiteral("1234"));
    v.Poner("Text1_38", QStringLiteral("B"));
    v.Poner("Entero_40", QStringLiteral("3"));
    v.Poner("Text1_39", QStringLiteral("A"));
    v.Poner("Text1_41", QStringLiteral("OFI12"));
    v.Poner("Entero_66", QStringLiteral("4123456"));
    v.Poner("Txt_Only_42", QStringLiteral("CAPITAL"));
    v.Poner("Entero_67", QStringLiteral("4000"));
    v.Poner("Combo1_306", QStringLiteral("VALDORA"));
    v.Poner("Text1_0", QStringLiteral("MGONZALEZ@CORREO.COM"));
    v.Poner("Entero_68", QStringLiteral("1"));
    v.Poner("Fecha_5", QStringLiteral("01/03/2003"));
    v.Poner("Fantasia_0", QStringLiteral("LA ESQUINA"));
    v.Poner("Entero_4", QStringLiteral("4223344"));
    v.Poner("Txt_Only_51", QStringLiteral("BELGRANO"));
    v.Poner("Entero_50", QStringLiteral("500"));
    v.Poner("Text1_45", QStringLiteral("OF123"));
    v.Poner("Txt_Only_52", QStringLiteral("CAPITAL"));
    v.Poner("Entero_69", QStringLiteral("381"));
    v.Poner("Entero_70", QStringLiteral("4000"));
    return v;
}

// Splitting on "|" leaves one empty piece after the final separator; it is checked and dropped, so
// "a|b|" gives {"a","b"}. A value that itself held "|" would add a field here, so the field counts
// in the tests also check that no value kept a separator.
QStringList Campos(const Pagina& p)
{
    QStringList c = p.registro.Texto().split(QLatin1Char('|'));
    EXPECT_TRUE(c.last().isEmpty()); // every field ends with "|"
    c.removeLast();
    return c;
}

// n empty fields, used for runs of unfilled items in the expected lists.
QStringList Vacios(int n) { return QStringList(n, QString()); }

} // namespace

// Field counts for a natural person are A 5, B 7, D 14, F 5, G 14 and H 40, which add up to 85.
// The G block starts at index 31 and the activities start at 45.
TEST(PaginasCP01, PersonaFisicaRegistraLos85CamposDeLaTabla)
{
    const Ventana v = PersonaFisica();
    const XArrayDB a = Actividades1(2);
    // Page kind 1 with two activities. The last argument comes back as the bold Total item.
    const Pagina p = Hoja1(v.Leer(), 1, a, QStringLiteral("1"));
    // Written from the form's table, in printing order: A, B, D, F, G, H.
    QStringList esperado = {"2500000000",
                            "1 - Inscripción",
                            "27-12345678/0",
                            "",
                            "FISICAS",
                            "DNI",
                            "12345678",
                            kNombre40,
                            "ARGENTINA",
                            "F",
                            "9-11-1964",
                            "CASADA",
                            "",
                            "",
                            "",
                            "RESPONSABLE INSCRIPTO",
                            "",
                            "",
                            "31/12",
                            "SAN MARTIN",
                            "1234",
                            "",
                            "B",
                            "3",
                            "A",
                            "OFI12",
                            "4123456",
                            "CAPITAL",
                            "4000",
                            "VALDORA",
                            "MGONZALEZ@CORREO.COM",
                            "1",
                            "1-3-2003",
                            "LA ESQUINA",
                            "4223344",
                            "BELGRANO",
                            "500",
                            "",
                            "",
                            "",
                            "",
                            "OF123",
                            "CAPITAL",
                            "381",
                            "4000",
                            "FABRICACION DE PASTAS ALIMENTARIAS FRESCAS Y SECAS 0",
                            "353010",
                            "1-3-2003",
                            "",
                            "FABRICACION DE PASTAS ALIMENTARIAS FRESCAS Y SECAS 1",
                            "353011",
                            "1-3-2003",
                            "31-12-2003"};
    // The activity block is 40 fields, four per row: description, code, start and end. The two
    // filled rows take 8 fields and 32 blanks close the block.
    esperado << Vacios(32);
    EXPECT_EQ(Campos(p), esperado);
    EXPECT_EQ(p.registro.Campos(), 85);

    // Printed: the name cut to 35, the office of the fiscal domicile whole, the footer bold.
    ASSERT_NE(p.Buscar("B3"), nullptr);
    // Positions are in centimetres; Dibujar multiplies them by TwipsPorCm before drawing.
    // "GONZALEZ FERNANDEZ MARIA DE LOS ANG" is the 35-character cut.
    EXPECT_EQ(p.Buscar("B3")->texto, kNombre40.left(35));
    EXPECT_DOUBLE_EQ(p.Buscar("B3")->x, 5.29);
    EXPECT_DOUBLE_EQ(p.Buscar("B3")->y, 5.17);
    // G11, the store's office, is cut to four characters: OF123 from Text1_45 prints as OF12, just
    // as OFICINA prints as OFIC on page 2. The record keeps the value whole.
    EXPECT_EQ(p.Buscar("G11")->texto, QStringLiteral("OF12"));
    // The record reformats the birth date, while the printed B6 keeps the typed text.
    EXPECT_EQ(p.Buscar("B6")->texto, QStringLiteral("09/11/1964")); // dates print as typed
    EXPECT_EQ(p.Buscar("D6")->texto, QStringLiteral("31/02/2004"));
    // Activity rows are 0.405 cm apart starting at 16.20, so the tenth row sits at 16.20 + 9 ×
    // 0.405 = 19.845.
    EXPECT_DOUBLE_EQ(p.Buscar("H1/10")->y, 16.20 + 9 * 0.405);
    // A natural person draws no C or E items, and A5 is not drawn either.
    EXPECT_EQ(p.Buscar("C1"), nullptr);
    EXPECT_EQ(p.Buscar("E1/1"), nullptr);
    EXPECT_EQ(p.Buscar("A5"), nullptr);
    // Total echoes the last Hoja1 argument and prints in bold.
    EXPECT_EQ(p.Buscar("Total")->texto, QStringLiteral("1"));
    EXPECT_TRUE(p.Buscar("Total")->negrita);
}

// Field counts for a legal person are A 5, C 3 and D 14, then five responsables of 15 fields each
// (75), then F 5, G 14 and H 40: 156 in all. Block B is left out.
TEST(PaginasCP01, PersonaJuridicaConResponsablesY156Campos)
{
    Ventana v = PersonaFisica();
    // Lab_Personas is compared without regard to case, so "juridicas" selects the legal layout.
    v.Poner("Lab_Personas", QStringLiteral("juridicas")); // capitals ignored
    v.Poner("Entero_3", QStringLiteral("99"));
    v.Poner("Combo1_4", QStringLiteral("1 - SOCIEDAD ANONIMA"));
    // OptionResul_0 is the signature shared by every named responsable. It lands at position 6 of
    // each responsable's block.
    v.Poner("OptionResul_0", QStringLiteral("Indistinta"));
    // Responsable 1 named; responsable 2 left blank but with a position.
    v.Poner("Txt_Only_8", QStringLiteral("PEREZ JUAN CARLOS DE LA SANTISIMA TRINIDAD"));
    v.Poner("Text1_9", QStringLiteral("AVENIDA GENERAL JOSE DE SAN MARTIN Y BELGRANO"));
    v.Poner("Entero_10", QStringLiteral("742"));
    v.Poner("Combo1_101", QStringLiteral("DNI"));
    v.Poner("Entero_5", QStringLiteral("11222333"));
    v.Poner("Text1_17", QStringLiteral("PRESIDENTE"));
    v.Poner("Text1_11", QStringLiteral("M1"));
    v.Poner("Text1_12", QStringLiteral("PB"));
    v.Poner("Entero_14", QStringLiteral("2"));
    v.Poner("Text1_13", QStringLiteral("C"));
    v.Poner("Text1_15", QStringLiteral("O1"));
    v.Poner("Txt_Only_16", QStringLiteral("YERBA BUENA"));
    v.Poner("Combo1_301", QStringLiteral("VALDORA"));
    v.Poner("CUIT_1", QStringLiteral("20-11222333/4"));
    v.Poner("Text1_23", QStringLiteral("SECRETARIO"));
    // Responsable 4's irregular indices.
    v.Poner("Txt_Only_4", QStringLiteral("GOMEZ ANA"));
    v.Poner("Text1_26", QStringLiteral("LAPRIDA"));
    v.Poner("Entero_19", QStringLiteral("10"));
    v.Poner("Text1_14", QStringLiteral("VOCAL"));
    v.Poner("Entero_18", QStringLiteral("7"));
    v.Poner("Txt_Only_3", QStringLiteral("TAFI"));
    v.Poner("CUIT_4", QStringLiteral("27-99999999/9"));

    // Without activities the H block is 40 blanks.
    const Pagina p = Hoja1(v.Leer(), 1, Actividades1(0), QStringLiteral("2"));
    const QStringList c = Campos(p);
    ASSERT_EQ(c.size(), 156);
    // Block C holds the name, Entero_3 and the legal form at indices 5 to 7.
    EXPECT_EQ(c.mid(5, 3), (QStringList{kNombre40, "99", "1 - SOCIEDAD ANONIMA"}));
    // Block E starts after A (5), C (3) and D (14).
    const QStringList r1 = c.mid(22, 15);
    // Responsable k's block starts at 22 + 15 × (k − 1): 22, 37, 52, 67 and 82. Its order is name,
    // street, document type, document number, position, signature, door number, then the rest of
    // the address, locality, Combo1_301 and CUIT.
    EXPECT_EQ(
        r1,
        (QStringList{"PEREZ JUAN CARLOS DE LA SANTISIMA TRINIDAD", "AVENIDA GENERAL JOSE DE SAN MARTIN Y BELGRANO",
                     "DNI", "11222333", "PRESIDENTE", "Indistinta", "742", "M1", "PB", "2", "C", "O1", "YERBA BUENA",
                     "VALDORA", "20-11222333/4"}));
    // Only responsable 2's position (index 4) is filled. The signature at index 5 stays blank
    // because there is no name.
    QStringList r2 = Vacios(15);
    r2[4] = QStringLiteral("SECRETARIO");
    EXPECT_EQ(c.mid(37, 15), r2); // no name: no signature in the record either
    const QStringList r4 = c.mid(67, 15);
    EXPECT_EQ(r4[0], QStringLiteral("GOMEZ ANA"));
    EXPECT_EQ(r4[1], QStringLiteral("LAPRIDA"));
    EXPECT_EQ(r4[4], QStringLiteral("VOCAL"));
    EXPECT_EQ(r4[5], QStringLiteral("Indistinta"));
    EXPECT_EQ(r4[6], QStringLiteral("10"));
    EXPECT_EQ(r4[9], QStringLiteral("7"));
    EXPECT_EQ(r4[12], QStringLiteral("TAFI"));
    EXPECT_EQ(r4[14], QStringLiteral("27-99999999/9"));

    EXPECT_EQ(p.Buscar("C1")->texto, kNombre40); // 40 characters fit the 50 printed
    // A responsable's name prints cut to 30 characters.
    EXPECT_EQ(p.Buscar("E1/1")->texto, QStringLiteral("PEREZ JUAN CARLOS DE LA SANTIS"));
    // The street is cut to 30 characters and followed by a space and the door number. The document
    // prints as type, space, number.
    EXPECT_EQ(p.Buscar("E2/1")->texto, QStringLiteral("AVENIDA GENERAL JOSE DE SAN MA 742"));
    EXPECT_EQ(p.Buscar("E3/1")->texto, QStringLiteral("DNI 11222333"));
    EXPECT_EQ(p.Buscar("E6/1")->texto, QStringLiteral("Indistinta"));
    // Responsable rows are 0.28 cm apart starting at 9.81, so row 4 is at 9.81 + 3 × 0.28 = 10.65.
    EXPECT_DOUBLE_EQ(p.Buscar("E5/4")->y, 9.81 + 3 * 0.28);
    // A blank responsable keeps its row, without the signature.
    EXPECT_EQ(p.Buscar("E2/2")->texto, QStringLiteral(" "));
    EXPECT_EQ(p.Buscar("E3/2")->texto, QStringLiteral(" "));
    EXPECT_EQ(p.Buscar("E5/2")->texto, QStringLiteral("SECRETARIO"));
    EXPECT_EQ(p.Buscar("E6/2"), nullptr);
    // B3 is drawn only for natural persons.
    EXPECT_EQ(p.Buscar("B3"), nullptr);
    EXPECT_EQ(p.Buscar("Total")->texto, QStringLiteral("2"));

    // With no kind chosen, neither B nor C and E are written: A 5 + D 14 + F 5 + G 14 + H 40 = 78.
    v.Poner("Lab_Personas", QString());
    EXPECT_EQ(Hoja1(v.Leer(), 1, Actividades1(0), QStringLiteral("1")).registro.Campos(), 78);
}

// Page 2 holds A's first four fields, then two store blocks of G 14 plus H 40 each: 4 + 54 + 54 =
// 112. Business 2 takes indices 4 to 57 and business 3 starts at 58.
TEST(PaginasCP01, Hoja2ImprimeAmbosComerciosCon112Campos)
{
    Ventana v = PersonaFisica();
    // Only business 3 named: business 2's block still comes first.
    v.Poner("Fantasia_2", QStringLiteral("EL TERCERO"));
    v.Poner("Entero_79", QStringLiteral("3"));
    v.Poner("Fecha_53", QStringLiteral("05/03/2003"));
    v.Poner("Text1_90", QStringLiteral("OFICINA"));
    v.Poner("Txt_Only_84", QStringLiteral("MAIPU|BIS"));
    // Business 2 gets an empty activity array and business 3 one filled row. As index 72 shows,
    // the second and third Hoja2 arguments are the arrays of businesses 2 and 3 in that order.
    XArrayDB vacio;
    Actividades::Dimensionar(vacio);
    const Pagina p = Hoja2(v.Leer(), vacio, Actividades1(1));
    // ConHoja2 is true when either store name is given. A name made only of a blank counts as
    // none.
    EXPECT_TRUE(ConHoja2(QString(), QStringLiteral("EL TERCERO")));
    EXPECT_TRUE(ConHoja2(QStringLiteral(" "), QString()) == false);
    const QStringList c = Campos(p);
    // A value holding "|" is still one field, the "|" a blank.
    ASSERT_EQ(c.size(), 112);
    EXPECT_EQ(c.mid(0, 4), (QStringList{"2500000000", "1 - Inscripción", "27-12345678/0", ""}));
    EXPECT_EQ(c.mid(4, 54), Vacios(54));
    // Business 3's G block begins with Entero_79, the start date reformatted to 5-3-2003, the
    // name, a blank, the street with its "|" turned into a space, and another blank.
    EXPECT_EQ(c.mid(58, 6), (QStringList{"3", "5-3-2003", "EL TERCERO", "", "MAIPU BIS", ""}));
    // Index 68 is business 3's eleventh G field, the office, which the record keeps whole.
    EXPECT_EQ(c[68], QStringLiteral("OFICINA"));
    EXPECT_EQ(c.mid(72, 4),
              (QStringList{"FABRICACION DE PASTAS ALIMENTARIAS FRESCAS Y SECAS 0", "353010", "1-3-2003", ""}));
    EXPECT_EQ(p.Buscar("G11/3")->texto, QStringLiteral("OFIC"));
    // Business 3's block is drawn 7.70 cm below business 2's. G1/3 sits at 5.22 + 7.70 = 12.92,
    // and its tenth activity row at 7.53 + 7.70 + 9 × 0.405 = 18.875.
    EXPECT_DOUBLE_EQ(p.Buscar("G1/2")->y, 5.22);
    EXPECT_DOUBLE_EQ(p.Buscar("G1/3")->y, 5.22 + 7.70);
    EXPECT_DOUBLE_EQ(p.Buscar("H2/3.10")->y, 7.53 + 7.70 + 9 * 0.405);
    EXPECT_DOUBLE_EQ(p.Buscar("A1")->x, 15.76);
    // Page 2 draws no Total.
    EXPECT_EQ(p.Buscar("Total"), nullptr);
}

// Page kind 4 fills the G block from the store-opening controls (Entero_13, Fecha_8, Fantasia_3
// and the rest) instead of business 1's. The block keeps the same indices, 31 to 44, as in a
// registration.
TEST(PaginasCP01, AperturaTomaLosBloquesGYHDelComercio)
{
    Ventana v = PersonaFisica();
    v.Poner("Entero_13", QStringLiteral("7"));
    v.Poner("Fecha_8", QStringLiteral("10/10/2004"));
    v.Poner("Fantasia_3", QStringLiteral("SUCURSAL NORTE"));
    v.Poner("Entero_11", QStringLiteral("4001122"));
    v.Poner("Txt_Only_1", QStringLiteral("MENDOZA"));
    v.Poner("Entero_8", QStringLiteral("900"));
    v.Poner("Text1_8", QStringLiteral("MB"));
    v.Poner("Text1_6", QStringLiteral("P"));
    v.Poner("Entero_7", QStringLiteral("1"));
    v.Poner("Text1_5", QStringLiteral("D"));
    v.Poner("Text1_4", QStringLiteral("OFI9"));
    v.Poner("Txt_Only_2", QStringLiteral("TAFI VIEJO"));
    v.Poner("Entero_12", QStringLiteral("381"));
    v.Poner("Entero_9", QStringLiteral("4103"));
    v.Poner("Fantasia_1", QStringLiteral("SEGUNDO")); // businesses 2 and 3 do not count here
    const Pagina p = Hoja1(v.Leer(), 4, Actividades1(1), QStringLiteral("1"));
    const QStringList c = Campos(p);
    ASSERT_EQ(c.size(), 85);
    EXPECT_EQ(c.mid(31, 14),
              (QStringList{"7", "10-10-2004", "SUCURSAL NORTE", "4001122", "MENDOZA", "900", "MB", "P", "1", "D",
                           "OFI9", "TAFI VIEJO", "381", "4103"}));
    // Index 46 is the first activity's code, right after its description at 45.
    EXPECT_EQ(c[46], QStringLiteral("353010"));
    EXPECT_EQ(p.Buscar("G3")->texto, QStringLiteral("SUCURSAL NORTE"));
    EXPECT_EQ(p.Buscar("Total")->texto, QStringLiteral("1"));
}

namespace {

// A legal person with every field filled as long as a real filing fills it.
Ventana Completa()
{
    // Starts from the natural person and makes it legal. Block B's controls stay set but are not
    // written.
    Ventana v = PersonaFisica();
    v.Poner("Lab_Personas", QStringLiteral("JURIDICAS"));
    v.Poner("Lab_TipoTramite", QStringLiteral("3 - Modificar Datos"));
    v.Poner("IngBrut_0", QStringLiteral("901-123456/07"));
    // This name is 47 characters long, within the 50 that C1 prints.
    v.Poner("Contribuyente_0", QStringLiteral("DISTRIBUIDORA DEL NORTE GRANDE SOCIEDAD ANONIMA"));
    v.Poner("Entero_3", QStringLiteral("99"));
    v.Poner("Combo1_4", QStringLiteral("1 - SOCIEDAD ANONIMA"));
    v.Poner("Entero_1", QStringLiteral("123456"));
    v.Poner("Text1_2", QStringLiteral("1234567890"));
    v.Poner("Text1_3", QStringLiteral("XXIII"));
    v.Poner("Entero_2", QStringLiteral("1998"));
    v.Poner("Fecha_1", QStringLiteral("15/06/1998"));
    v.Poner("Text1_35", QStringLiteral("AVENIDA PRESIDENTE NESTOR KIRCHNER"));
    v.Poner("Entero_36", QStringLiteral("123456"));
    v.Poner("Text1_37", QStringLiteral("MB 12"));
    v.Poner("Text1_38", QStringLiteral("PB"));
    v.Poner("Entero_40", QStringLiteral("12"));
    v.Poner("Text1_39", QStringLiteral("1234"));
    v.Poner("Text1_41", QStringLiteral("1234"));
    v.Poner("Entero_66", QStringLiteral("0381-4223344"));
    v.Poner("Txt_Only_42", QStringLiteral("SAN MIGUEL DE TUCUMAN"));
    v.Poner("Entero_67", QStringLiteral("T4000"));
    v.Poner("Text1_0", QStringLiteral("ADMINISTRACION@DISTRIBUIDORA.COM.AR"));
    v.Poner("OptionResul_0", QStringLiteral("Indistinta"));
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        const QStringList valores = {"RODRIGUEZ PEREZ JUAN CARLOS " + n,
                                     "AVENIDA SARMIENTO",
                                     "1234",
                                     "DNI",
                                     "12345678",
                                     "PRESIDENTE",
                                     "M1",
                                     "PB",
                                     "10",
                                     "A",
                                     "O1",
                                     "CAPITAL",
                                     "VALDORA",
                                     "20-12345678/6"};
        // campos[i] is the 1-based position within the responsable's 15-field block that
        // valores[i] fills; for example, door number 1234 goes to position 7. Position 6, the
        // signature, is left to OptionResul_0. ControlResponsable turns (k, position) into that
        // responsable's control, irregular names included.
        const int campos[14] = {1, 2, 7, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15};
        for (int i = 0; i < 14; ++i) v.t[NombreControl(ControlResponsable(k, campos[i]))] = valores[i];
    }
    for (int b = 1; b <= 3; ++b) {
        const QStringList g = {"12",
                               "01/03/2003",
                               "SUPERMERCADO LA ESQUINA DEL SOL",
                               "0381-4223344",
                               "AVENIDA MATE DE LUNA",
                               "123456",
                               "MB 12",
                               "PB",
                               "12",
                               "1234",
                               "1234",
                               "SAN MIGUEL DE TUCUMAN",
                               "0381",
                               "T4000"};
        // ControlComercio(b, n) names business b's control for G field n. Each of the three stores
        // gets the same 14 values.
        for (int i = 0; i < 14; ++i) v.t[NombreControl(ControlComercio(b, i + 1))] = g[i];
    }
    return v;
}

// The texts the sheet prints, and the values, as drawn on the page.
struct Dibujo {
    // Line boxes of every text op the blank sheet draws, taken as its captions.
    QVector<QRectF> rotulos;
    // Each value's item, paired with the line box its text produced.
    QVector<std::pair<QString, QRectF>> valores;
};

// Draws the empty sheet first, so its text ops are the captions, then notes the op count in desde.
// Each value is placed at its centimetre position converted to twips, at size 8 and with its own
// weight. A value is kept only when its Text call added an op beyond desde plus the values already
// kept; the newest op's rect is then taken as its box.
Dibujo Dibujar(int hoja, const Pagina& p, VSPrinter& vp)
{
    vp.StartDoc();
    HojasCP01::Dibujar(vp, hoja);
    Dibujo d;
    for (const OperacionPagina& o : vp.Pagina(0).ops)
        if (o.tipo == OperacionPagina::Texto) d.rotulos << o.rect;
    const size_t desde = vp.Pagina(0).ops.size();
    for (const ValorImpreso& v : p.valores) {
        vp.CurrentX(v.x * TwipsPorCm);
        vp.CurrentY(v.y * TwipsPorCm);
        vp.FontSize(8);
        vp.FontBold(v.negrita);
        vp.Text(v.texto);
        if (vp.Pagina(0).ops.size() > desde + size_t(d.valores.size()))
            d.valores << std::make_pair(v.item, vp.Pagina(0).ops.back().rect);
    }
    vp.EndDoc();
    return d;
}

// Runs two checks per sheet. First, each value's anchor lies inside its item's box from
// HojasCP01::CajaDe: strictly within x, and within y from the top edge inclusive. Second, no drawn
// value overlaps a drawn caption.
void RevisarHoja(int hoja, const Pagina& p, const QString& png)
{
    // Every value falls inside the box of its item.
    for (const ValorImpreso& v : p.valores) {
        // Total has no box on the sheet, so it is exempt from the first check.
        if (v.item == QLatin1String("Total")) continue;
        const HojasCP01::Elemento* caja = HojasCP01::CajaDe(hoja, v.item);
        ASSERT_NE(caja, nullptr) << v.item.toStdString();
        EXPECT_TRUE(v.x > caja->x1 && v.x < caja->x2 && v.y >= caja->y1 && v.y < caja->y2)
            << v.item.toStdString() << " at " << v.x << "," << v.y;
    }
    VSPrinter vp;
    const Dibujo d = Dibujar(hoja, p, vp);
    // If no value were drawn, the overlap check would pass without testing anything.
    ASSERT_FALSE(d.valores.isEmpty());
    // No value touches a caption (beyond a sliver of 10 twips). A text's line
    // box holds the space above the capitals and below the baseline, where
    // neither value nor caption puts ink: a sixth of its height at each end.
    auto tinta = [](const QRectF& r) { return r.adjusted(0, r.height() / 6, 0, -r.height() / 6); };
    for (const auto& [item, r] : d.valores)
        for (const QRectF& rot : d.rotulos) {
            const QRectF i = tinta(r).intersected(tinta(rot));
            // An overlap fails only when both of its sides exceed 10 twips, so boxes that merely
            // share an edge or a sliver pass.
            EXPECT_FALSE(i.width() > 10 && i.height() > 10)
                << "hoja " << hoja << " " << item.toStdString() << " sobre un rótulo en " << rot.x() / TwipsPorCm << ","
                << rot.y() / TwipsPorCm;
        }
    // When a file name is given, the page is also saved as an image at that name and as a PDF at
    // the name plus ".pdf".
    if (!png.isEmpty()) {
        vp.ImagenPagina(0, 100).save(png);
        vp.ExportarPdf(png + QStringLiteral(".pdf"));
    }
}

} // namespace

TEST(PaginasCP01, SeparadoresYSaltosDelTextoLibreNoAgreganCampos)
{
    // Every free-text control and activity description holding the record's
    // separator and line breaks records as the same text with blanks.
    Ventana v = PersonaFisica();
    v.Poner("Fantasia_1", QStringLiteral("EL SEGUNDO"));
    v.Poner("Fantasia_3", QStringLiteral("SUCURSAL"));
    // The families whose controls hold free text. Only these get the suffix.
    const auto libre = [](Familia f) {
        return f == Familia::Contribuyente || f == Familia::Text1 || f == Familia::Txt_Only || f == Familia::Combo1 ||
            f == Familia::Fantasia;
    };
    // The reader reads v by reference, so it sees the Lab_Personas change made for each case. The
    // suffix is copied into the reader.
    const auto lector = [&](const QString& agregado) -> Lector {
        return [&v, libre, agregado](const Control& c) {
            const QString t = v.t.value(NombreControl(c));
            return libre(c.familia) ? t + agregado : t;
        };
    };
    // Three activities whose descriptions carry the same suffix.
    const auto actividades = [](const QString& agregado) {
        XArrayDB a = Actividades1(3);
        for (int r = 0; r < 3; ++r) a.SetValue(r, 1, a.Value(r, 1).toString() + agregado);
        return a;
    };
    // blancos is hostil with each "|", "\r" and "\n" turned into one space. The "\r\n" pair gives
    // the two spaces between A and B.
    const QString hostil = QStringLiteral("X|A\r\nB\nY"), blancos = QStringLiteral("X A  B Y");
    const struct {
        const char* caso;
        const char* personas;
        std::function<Pagina(const Lector&, const XArrayDB&)> hoja;
    } casos[] = {
        {"hoja 1 fisica", "FISICAS", [](const Lector& l, const XArrayDB& a) { return Hoja1(l, 1, a, "2"); }},
        {"hoja 1 juridica", "JURIDICAS", [](const Lector& l, const XArrayDB& a) { return Hoja1(l, 1, a, "2"); }},
        {"hoja 2", "FISICAS", [](const Lector& l, const XArrayDB& a) { return Hoja2(l, a, a); }},
        {"apertura", "FISICAS", [](const Lector& l, const XArrayDB& a) { return Hoja1(l, 4, a, "1"); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        v.Poner("Lab_Personas", QString::fromLatin1(c.personas));
        const Pagina p = c.hoja(lector(hostil), actividades(hostil));
        const Pagina limpia = c.hoja(lector(blancos), actividades(blancos));
        // The suffix must not change the field count compared with the unsuffixed page.
        EXPECT_EQ(p.registro.Campos(), c.hoja(lector(QString()), actividades(QString())).registro.Campos());
        // One "|" per field means no value kept a separator of its own.
        EXPECT_EQ(p.registro.Texto().count(QLatin1Char('|')), p.registro.Campos());
        EXPECT_EQ(p.registro.Texto(), limpia.registro.Texto());
        // The line LineaPresentacion builds from the record must carry no line break either.
        const QString linea = Presentacion::LineaPresentacion(p.registro.Texto());
        EXPECT_FALSE(linea.contains(QLatin1Char('\r')) || linea.contains(QLatin1Char('\n')));
    }
}

TEST(PaginasCP01, HojasDibujadasSinValoresSobreLosRotulos)
{
    const Ventana v = Completa();
    // Images are written only when ORMELA_PNG_DIR is set. Otherwise png returns an empty name and
    // RevisarHoja only checks.
    const QString carpeta = qEnvironmentVariable("ORMELA_PNG_DIR");
    auto png = [&](const char* n) { return carpeta.isEmpty() ? QString() : carpeta + QLatin1Char('/') + n; };
    // Ten activities fill every activity row on both pages.
    RevisarHoja(1, Hoja1(v.Leer(), 1, Actividades1(10), QStringLiteral("2")), png("hoja1.png"));
    RevisarHoja(2, Hoja2(v.Leer(), Actividades1(10), Actividades1(10)), png("hoja2.png"));
    // A natural person's values too.
    const Ventana f = PersonaFisica();
    RevisarHoja(1, Hoja1(f.Leer(), 1, Actividades1(3), QStringLiteral("1")), png("hoja1_fisica.png"));
}
