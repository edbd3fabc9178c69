// The registration window's print commands driven as a user drives them:
// the checks and their messages, the save, the form number, the preview's
// pages read back from PDF (values, stamps, footer), the submission file, and
// the failures (printer dialog cancelled, a past date, "Archivos" not writable).
#include "ConImpresionCP01.h"
#include "support/SoloLectura.h"
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "registration/ArrayActividades.h"
#include "registration/Frm_CP01.h"
#include "registration/PaginasCP01.h"
#include "registration/ReglasCP01.h"
#include "shell/Mancha.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"
#include "support/BaseTemporal.h"
#include "support/LectorBarras.h"
#include "support/Tecleo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// Forty characters, five more than the page's name box prints: the first print test expects the
// first 35 on the page, the full name nowhere on the page, and all 40 in the file's line.
const QString kNombre40 = QStringLiteral("GONZALEZ FERNANDEZ MARIA DE LOS ANGELES.");

// Fixture for the print commands. Each test gets a valid CUIT, the database through D() and C(),
// the path of a filing's submission file, readers for that file's lines and for a page's stamp,
// and a check that a box's text can be read.
class ImpresionCP01 : public ConImpresionCP01 {
protected:
    void SetUp() override
    {
        ConImpresionCP01::SetUp();
        // CuitValido completes the prefix with its check digit. PersonaFisica types the result as
        // the taxpayer's CUIT, and several tests also write it into stored filings.
        cuit = CuitValido(QStringLiteral("27-12345678/"));
    }
    AccesoDatos& D() { return base->Datos(); }
    // The raw SQLite handle. The tests use it only to count rows and read single values, so they
    // check what was stored without going through the window's own data access.
    SqliteCrudo& C() { return base->Crudo(); }
    QString Archivo(const QString& numero) const
    {
        // For example, the number "2500000000" gives <folder>/Archivos/CP01_2500000000.txt. The
        // failure test expects this file name inside its error message.
        return base->Carpeta() + QStringLiteral("/Archivos/CP01_") + numero + QStringLiteral(".txt");
    }

    // The file's lines, unscrambled.
    static QStringList Lineas(const QString& ruta, const QString& numero)
    {
        QFile f(ruta);
        // A missing file gives an empty list. A comparison with the expected lines then fails
        // plainly instead of the test stopping.
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray datos = f.readAll();
        // Every submission file must end in CR LF. The EXPECT inside this helper is reported as a
        // failure of the test that called it.
        EXPECT_TRUE(datos.endsWith("\r\n"));
        QStringList r;
        // Splitting on LF leaves an empty piece after the final CR LF, which is skipped.
        // chopped(1) drops each line's CR. The bytes are decoded from CP1252 before Desenmascara
        // unscrambles them with the form number.
        for (const QByteArray& l : datos.split('\n'))
            if (!l.isEmpty()) r << MiModulo::Desenmascara(Cp1252::Decodificar(l.chopped(1)), numero);
        return r;
    }

    // The answers of a print that goes through: the date and its confirmation,
    // an A4 printer; the diskette's notices take their default answers.
    static void Aceptar(Dlg::Guion& g, const QString& fecha = QStringLiteral("09/11/2004"))
    {
        // The answers are given in the order the print asks for them: the date typed, Yes to
        // confirm it, then the printer dialog. The callback sets A4 and returns true to accept the
        // dialog; returning false, as in the cancel test, refuses it.
        g.Texto(fecha).Boton(Dlg::vbYes).Impresora([](QPrinter& p) {
            p.setPageSize(QPageSize(QPageSize::A4));
            return true;
        });
    }

    // The window of a new taxpayer's filing.
    std::unique_ptr<Frm_CP01> Ventana(const QString& tramite, int personas, const QString& cp01Id = QString())
    {
        // The taxpayer's id is kept in cmd so that a second window can be opened on the same
        // taxpayer, as the read-only test does.
        cmd = NuevoContribuyente(D());
        // personas is 0 in the natural-person tests and 1 in the legal-person one. It is -1 for
        // store openings, which also pass an existing filing's id.
        return AbrirCP01(cmd, tramite, personas, cp01Id);
    }

    // Pixels of a box's text area, as painted, that stand out from its
    // background as a printed character does (a disabled text on a grey
    // background does not).
    static int TrazosLegibles(QLineEdit* caja)
    {
        const QImage img = caja->grab().toImage();
        // The area is shrunk by 2 pixels on each side, so the box's frame is not counted as text.
        const QRect r = caja->contentsRect().adjusted(2, 2, -2, -2);
        // The background is sampled at the corner of that area, where no glyph is expected.
        const int fondo = qGray(img.pixel(r.topLeft()));
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (std::abs(qGray(img.pixel(x, y)) - fondo) > 64) ++n;
        return n;
    }

    // Fills the window as a natural person with the 40-character name and the fixture's CUIT.
    void PersonaFisica(Frm_CP01& f) { PersonaFisicaCP01(f, kNombre40, cuit); }

    // Reads the stamp of page `pagina` (0-based) back from the preview's PDF.
    static QString Sello(const VSPrinter& vp, int pagina)
    {
        // The temporary directory, and the PDF in it, are removed when the function returns.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cp01.pdf"));
        // The marker strings can never equal a folded line, so the comparison fails and shows
        // which step went wrong.
        if (!vp.ExportarPdf(pdf)) return QStringLiteral("<sin pdf>");
        const int dpi = 300;
        const QImage img = RenderizarPdf(pdf, dpi, pagina + 1);
        // Pages are measured in twips, 1440 to the inch. At 300 dpi one twip is 300/1440 ≈ 0.208
        // pixels.
        const double px = dpi / 1440.0;
        // The stamp's zone in twips is 3700, 13700 with size 4500 × 2400. At 300 dpi that is the
        // pixel rectangle 770, 2854 with size 937 × 500.
        const QRect zona(int(3700 * px), int(13700 * px), int(4500 * px), int(2400 * px));
        const LecturaBarras l = LeerBarras(img, "PDF417", zona);
        return l.ok ? QString::fromStdString(l.texto) : QStringLiteral("<ilegible>");
    }

    // Positions are compared to 1e-9 after this conversion, so the drawn coordinates must equal
    // the expected centimetres exactly.
    static double Cm(double twips) { return twips / TwipsPorCm; }

    QString cuit;
    qlonglong cmd = 0;
};

} // namespace

// The natural person's complete print. It checks the preview and its resizing, the paper, the form
// number, the stored row, the file's one line field by field, the values' places, the footer, the
// stamp and the diskette offer.
TEST_F(ImpresionCP01, PersonaFisicaConUnComercioImprimeUnaPaginaYUnaLinea)
{
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    PersonaFisica(*f);
    Dlg::Guion g;
    Aceptar(g);
    f->Cmd_Imprimir_Click();

    // The busy flag must be cleared again once the print ends.
    EXPECT_FALSE(MiModulo::Procesando);
    const VSPrinter& vp = *f->VSPrinter1;
    // On failure the assertion shows the script's messages, which tell at which check or question
    // the print stopped.
    ASSERT_EQ(vp.PageCount(), 1) << g.Mensajes().join(" | ").toStdString();
    EXPECT_TRUE(f->VSPrinter1->isVisible());
    EXPECT_TRUE(f->Cmd_PreviewPrint->isVisible());
    // The preview stays over the pages when the window is resized.
    const QRect antes = f->vsIndexTab1->geometry();
    f->resize(f->width() + 100, f->height() + 60);
    // Posted events are delivered before the geometry is read, so the resize has already moved the
    // tab widget and the preview.
    QCoreApplication::sendPostedEvents();
    EXPECT_NE(f->vsIndexTab1->geometry(), antes);
    EXPECT_EQ(f->VSPrinter1->geometry(), f->vsIndexTab1->geometry());
    EXPECT_EQ(vp.DocName(), QStringLiteral("Formulario CP01"));
    // This is the A4 chosen in Aceptar's printer dialog.
    EXPECT_EQ(vp.PaperSize(), 9);
    EXPECT_EQ(f->NumeroFormulario, QStringLiteral("2500000000"));
    // Printing saves the filing first, so exactly one row exists afterwards.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 1);

    // The line, written out from the page's table with what was typed.
    const QString tipoDoc = f->Combo1(100)->currentText();
    const QString condIva = f->Combo1(5)->currentText();
    const QString provincia = f->Combo1(306)->currentText();
    QStringList campos = {"2500000000",
                          "1 - Inscripción",
                          cuit,
                          "",
                          "FISICAS",
                          tipoDoc,
                          "12345678",
                          kNombre40,
                          "ARGENTINA",
                          "F",
                          "9-11-1964",
                          "",
                          "",
                          "",
                          "",
                          condIva,
                          "",
                          "",
                          "31/12",
                          "SAN MARTIN",
                          "1234",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "CAPITAL",
                          "4000",
                          provincia,
                          "",
                          "1",
                          "9-11-2004",
                          "LA ESQUINA",
                          "",
                          "BELGRANO",
                          "500",
                          "",
                          "",
                          "",
                          "",
                          "",
                          "CAPITAL",
                          "",
                          "4000",
                          "FABRICA DE PASTAS",
                          "353019",
                          "9-11-2004",
                          ""};
    // The 49 fields listed and 36 empty ones make 85. Dates in the line have no leading zeros, as
    // in "9-11-2004", while the closing day "31/12" keeps its slash.
    campos << QStringList(36, QString());
    ASSERT_EQ(campos.size(), 85);
    // The line is the version, the fields, then "||OK". For example, the fields a and b give
    // "V1.0|a|b||OK", which splits into the version, the two fields, an empty piece and "OK".
    const QString linea = QStringLiteral("V%1.%2|").arg(ORMELA_VERSION_MAJOR).arg(ORMELA_VERSION_MINOR) +
        campos.join(QLatin1Char('|')) + QStringLiteral("||OK");
    // The file must hold exactly this one line.
    EXPECT_EQ(Lineas(Archivo(QStringLiteral("2500000000")), QStringLiteral("2500000000")), QStringList{linea});

    // Values at their places, the name cut to 35, the footer "1" in bold after them.
    const PaginaImpresa& p = vp.Pagina(0);
    const OperacionPagina* nombre = p.BuscarTexto(kNombre40.left(35));
    ASSERT_NE(nombre, nullptr);
    EXPECT_NEAR(Cm(nombre->rect.x()), 5.29, 1e-9);
    EXPECT_NEAR(Cm(nombre->rect.y()), 5.17, 1e-9);
    EXPECT_EQ(p.BuscarTexto(kNombre40), nullptr);
    const OperacionPagina* numero = p.BuscarTexto(QStringLiteral("2500000000"));
    ASSERT_NE(numero, nullptr);
    EXPECT_NEAR(Cm(numero->rect.x()), 15.69, 1e-9);
    // The last thing drawn is the footer, in bold, and its text is the form's page count. Here it
    // is "1"; the two-page legal person's first page carries "2".
    const OperacionPagina& pie = p.ops.back();
    EXPECT_EQ(pie.texto, QStringLiteral("1"));
    EXPECT_TRUE(pie.negrita);
    EXPECT_NEAR(Cm(pie.rect.x()), 11.78, 1e-9);
    EXPECT_NEAR(Cm(pie.rect.y()), 28.53, 1e-9);

    // The stamp holds the line folded by PlegarMancha, not the raw line.
    EXPECT_EQ(Sello(vp, 0), PlegarMancha(linea));
    // The diskette copy is offered once, for the whole file.
    int ofertas = 0;
    // Each message that starts with the diskette request adds one to the count.
    for (const QString& m : g.Mensajes()) ofertas += m.startsWith(QStringLiteral("Por favor ingrese el disquette"));
    EXPECT_EQ(ofertas, 1);
    // The PNG copies are written only when ORMELA_PNG_DIR is set. They take no part in the checks.
    if (const QString png = qEnvironmentVariable("ORMELA_PNG_DIR"); !png.isEmpty()) {
        vp.ImagenPagina(0, 100).save(png + QStringLiteral("/gui_fisica.png"));
        f->grab().save(png + QStringLiteral("/ventana_vista.png"));
    }
}

// On a file that only reads (a CD, a read-only mount, opened after "Omitir")
// the filing's print and the store opening's, which save first, say why the
// save was refused and print nothing.
TEST_F(ImpresionCP01, EnUnArchivoDeSoloLecturaSeDiceElMotivoYNoSeImprime)
{
    // An earlier filing on another taxpayer. Its CUIT is then set to the fixture's, so the store
    // opening can copy from it.
    const qlonglong previo =
        NuevoTramite(D(), NuevoContribuyente(D()), QStringLiteral("1 - Inscripción"), QStringLiteral("11/01/2004"));
    D().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_CUIT = '%1' WHERE CP01_ID = %2").arg(cuit).arg(previo),
                 QStringLiteral("OK"));
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    PersonaFisica(*f);
    // The store-opening window is opened on the same taxpayer as the first window and on the
    // earlier filing's id.
    auto apertura = AbrirCP01(cmd, QStringLiteral("4 - Apertura Comercio"), -1, QString::number(previo));
    Comercio(*apertura, 4, {"SUCURSAL NORTE", "7", "01/11/2004", "MENDOZA", "900", "TAFI VIEJO", "4103"});
    Actividad(apertura->ArrayAperturas, 0, QStringLiteral("523110"), QStringLiteral("02/11/2004"));
    // ReBind makes the grid show the activity just written into ArrayAperturas.
    apertura->TDBGrid4->ReBind();
    const qlonglong filas = C().Contar(QStringLiteral("Form_Cp01"));
    // While cd exists the database can only be read. If it cannot be made read-only, the test
    // stops and reports the reason.
    DatosSoloLectura cd(*base);
    ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
    // The reason is placed between the two sentences of each expected message, between blank
    // lines.
    const QString causa = QStringLiteral("\r\nEl archivo de datos es de sólo lectura\r\n\r\n");
    struct Caso {
        Frm_CP01* ventana;
        std::function<void()> imprimir;
        QString dicho;
    };
    // Each case is a window and its print command. Both commands save first, so each must end with
    // its own save error and draw no page.
    const Caso casos[] = {
        {f.get(), [&] { f->Cmd_Imprimir_Click(); },
         QStringLiteral("Error al guardar los datos del formulario CP01...") + causa +
             QStringLiteral("No se guardó ningún dato del formulario...")},
        {apertura.get(), [&] { apertura->Cmd_ImpAperCom_Click(); },
         QStringLiteral("Error al guardar los datos del comercio...") + causa +
             QStringLiteral("No se guardó ningún dato del comercio...")},
    };
    for (const Caso& c : casos) {
        Dlg::Guion g;
        Aceptar(g);
        c.imprimir();
        // value() gives an empty string when there is no message, so an empty script fails the
        // comparison without an out-of-range index.
        EXPECT_EQ(g.Mensajes().value(g.Mensajes().size() - 1).toStdString(), c.dicho.toStdString())
            << g.Mensajes().join(" | ").toStdString();
        EXPECT_EQ(c.ventana->VSPrinter1->PageCount(), 0);
    }
    // Neither refused save added a filing row.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), filas);
}

TEST_F(ImpresionCP01, PersonaJuridicaConSoloElComercio3ImprimeDosPaginas)
{
    // Pins Entorno's random source to one fixed value for the whole print.
    Entorno::FijarRnd([] { return 0.00001; });
    auto f = Ventana(QStringLiteral("2 - Reinscripción"), 1);
    PersonaFisica(*f); // the fields they share
    f->Contribuyente(0)->setText(QStringLiteral("DISTRIBUIDORA DEL NORTE SA"));
    f->Combo1(4)->setCurrentIndex(0);
    QString ingBrut;
    // Tries the check digits 00 to 99 on the same number until IngBrutosCorrecto accepts one. The
    // assertion after the loop stops the test if none is accepted.
    for (int d = 0; d < 100 && ingBrut.isEmpty(); ++d) {
        const QString n = QStringLiteral("901-123456/%1").arg(d, 2, 10, QLatin1Char('0'));
        if (MiModulo::IngBrutosCorrecto(n)) ingBrut = n;
    }
    ASSERT_FALSE(ingBrut.isEmpty());
    // The mask is put on only while the value is set, then taken off again.
    f->IngBrut(0)->SetMask(MiModulo::kMascaraIngBrutos);
    f->IngBrut(0)->SetText(ingBrut);
    f->IngBrut(0)->SetMask(QString());
    // Responsable 1 and responsable 4 (whose CUIT this command does not check).
    QString bueno;
    // Walks upward from 11222330 until CuitValido returns a non-empty CUIT for the prefix "20-n/".
    for (int n = 11222330; bueno.isEmpty(); ++n) bueno = CuitValido(QStringLiteral("20-%1/").arg(n));
    // Keeps the first 12 characters and adds one to the check digit, wrapping around, so 7 becomes
    // 8 and 9 becomes 0. The assertion below confirms the result is not a valid CUIT.
    const QString malo = bueno.left(12) + QString::number((bueno.right(1).toInt() + 1) % 10);
    ASSERT_FALSE(MiModulo::CUITCorrecto(malo));
    for (int k : {1, 4}) {
        // The name box for each responsable, indexed by its number: responsable 1 uses Txt_Only(8)
        // and responsable 4 uses Txt_Only(4).
        const int nombre[6] = {0, 8, 0, 0, 4, 0};
        f->Txt_Only(nombre[k])->setText(QStringLiteral("RESPONSABLE %1").arg(k));
    }
    // The box numbers differ for each responsable, so they are passed in. Each responsable's
    // document ends in its own number, which keeps the two apart.
    auto llenar = [&](int k, int dom, int num, int tipo, int doc, int loc, int prov, int cargo, int cuitBox,
                      const QString& c) {
        f->Text1(dom)->setText(QStringLiteral("CALLE"));
        f->Entero(num)->setText(QStringLiteral("1"));
        f->Combo1(tipo)->setCurrentIndex(0);
        f->Entero(doc)->setText(QStringLiteral("1122233%1").arg(k));
        f->Txt_Only(loc)->setText(QStringLiteral("CAPITAL"));
        f->Combo1(prov)->setCurrentIndex(0);
        f->Text1(cargo)->setText(QStringLiteral("VOCAL"));
        PonerCuit(f->CUIT(cuitBox), c);
    };
    // Responsable 1 gets a valid CUIT and responsable 4 gets the wrong one.
    llenar(1, 9, 10, 101, 5, 16, 301, 17, 1, bueno);
    llenar(4, 26, 19, 104, 21, 3, 304, 14, 4, malo);
    f->PonerOptionResul(0, QStringLiteral("Conjunta"));
    // Only business 3 named.
    Comercio(*f, 3, {"EL TERCERO", "3", "09/11/2004", "MAIPU", "77", "TAFI", "4103"});
    Actividad(f->ArrayComercio3, 0, QStringLiteral("523110"), QStringLiteral("09/11/2004"));
    f->TDBGrid3->ReBind();

    Dlg::Guion g;
    Aceptar(g);
    f->Cmd_Imprimir_Click();
    const VSPrinter& vp = *f->VSPrinter1;
    // A legal person's filing prints page 1 and page 2 even though only business 3 is filled in.
    ASSERT_EQ(vp.PageCount(), 2) << g.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(f->NumeroFormulario, QStringLiteral("000100000"));
    const QStringList lineas = Lineas(Archivo(QStringLiteral("000100000")), QStringLiteral("000100000"));
    ASSERT_EQ(lineas.size(), 2);
    const QStringList r1 = lineas[0].split(QLatin1Char('|'));
    // V1.0, then 156 fields and "OK" after the record's last "|".
    ASSERT_EQ(r1.size(), 1 + 156 + 2);
    EXPECT_EQ(r1[4], ingBrut);
    EXPECT_EQ(r1[1 + 5], QStringLiteral("DISTRIBUIDORA DEL NORTE SA"));
    EXPECT_EQ(r1[1 + 22], QStringLiteral("RESPONSABLE 1"));
    // The signature field stands five places after responsable 1's name, which starts the block at
    // 22.
    EXPECT_EQ(r1[1 + 22 + 5], QStringLiteral("Conjunta"));
    EXPECT_EQ(r1[1 + 67], QStringLiteral("RESPONSABLE 4"));
    EXPECT_EQ(r1[1 + 67 + 14], malo); // printed as typed: responsable 4's CUIT is not checked
    // The responsable whose block starts at 37 has no name, and so has no signature either.
    EXPECT_EQ(r1[1 + 37 + 5], QString()); // no name, no signature
    const QStringList r2 = lineas[1].split(QLatin1Char('|'));
    ASSERT_EQ(r2.size(), 1 + 112 + 2);
    // Page 2's line starts with the same form number, procedure, CUIT and ingresos brutos number
    // as page 1's.
    EXPECT_EQ(r2.mid(1, 4), (QStringList{"000100000", "2 - Reinscripción", cuit, r1[4]}));
    // Business 2's 54 fields come before business 3's, so business 3 starts at index 59.
    EXPECT_EQ(r2.mid(5, 54), QStringList(54, QString())); // business 2's block first, empty
    EXPECT_EQ(r2.mid(59, 3), (QStringList{"3", "9-11-2004", "EL TERCERO"}));
    EXPECT_EQ(r2[73], QStringLiteral("FABRICA DE PASTAS"));

    const OperacionPagina& pie = vp.Pagina(0).ops.back();
    EXPECT_EQ(pie.texto, QStringLiteral("2"));
    const OperacionPagina* tercero = vp.Pagina(1).BuscarTexto(QStringLiteral("EL TERCERO"));
    ASSERT_NE(tercero, nullptr);
    // Expected at 13.24 cm, written as 5.54 + 7.70.
    EXPECT_NEAR(Cm(tercero->rect.y()), 5.54 + 7.70, 1e-9);
    EXPECT_EQ(Sello(vp, 0), PlegarMancha(lineas[0]));
    EXPECT_EQ(Sello(vp, 1), PlegarMancha(lineas[1]));
    if (const QString png = qEnvironmentVariable("ORMELA_PNG_DIR"); !png.isEmpty()) {
        vp.ImagenPagina(0, 100).save(png + QStringLiteral("/gui_juridica1.png"));
        vp.ImagenPagina(1, 100).save(png + QStringLiteral("/gui_juridica2.png"));
    }
}

TEST_F(ImpresionCP01, AperturaImprimeElComercioMostradoEnUnArchivoPropio)
{
    const qlonglong previo =
        NuevoTramite(D(), NuevoContribuyente(D()), QStringLiteral("1 - Inscripción"), QStringLiteral("11/01/2004"));
    // Businesses 2 and 3 named in the filing: the store page still counts one page.
    D().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_Activ_Nombre2 = 'SEGUNDO', CP01_Activ_Nombre3 = "
                                "'TERCERO', CP01_CUIT = '%1' WHERE CP01_ID = %2")
                     .arg(cuit)
                     .arg(previo),
                 QStringLiteral("OK"));
    auto f = Ventana(QStringLiteral("4 - Apertura Comercio"), -1, QString::number(previo));
    // A store-opening filing opens on the fourth tab, the one for store openings.
    ASSERT_EQ(f->vsIndexTab3->currentIndex(), 3);
    Comercio(*f, 4, {"SUCURSAL NORTE", "7", "01/11/2004", "MENDOZA", "900", "TAFI VIEJO", "4103"});
    Actividad(f->ArrayAperturas, 0, QStringLiteral("523110"), QStringLiteral("02/11/2004"));
    f->TDBGrid4->ReBind();

    Dlg::Guion g;
    Aceptar(g);
    f->Cmd_ImpAperCom_Click();
    const VSPrinter& vp = *f->VSPrinter1;
    ASSERT_EQ(vp.PageCount(), 1) << g.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios")), 1);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Com_Act")), 1);
    // The store in the database is the one shown in the window, SUCURSAL NORTE.
    EXPECT_EQ(f->Fantasia(3)->text(), QStringLiteral("SUCURSAL NORTE")); // the store stored is the one shown
    // The presentation date confirmed is the filing's, stored and shown in its box.
    EXPECT_DOUBLE_EQ(
        C().Valor(QStringLiteral("SELECT CP01_FechaPres FROM Form_Cp01 WHERE CP01_ID = %1").arg(f->CP01_ID->text()))
            .toDouble(),
        VB::SerialFecha(QDate(2004, 11, 9)));
    EXPECT_EQ(f->Fecha(100)->text(), QStringLiteral("09/11/2004"));
    // The date must be drawn in a readable colour. More than 20 contrasting pixels count as
    // readable.
    EXPECT_GT(TrazosLegibles(f->Fecha(100)), 20) << "the date is not readable in its box";
    const QStringList lineas = Lineas(Archivo(QStringLiteral("2500000000")), QStringLiteral("2500000000"));
    ASSERT_EQ(lineas.size(), 1);
    const QStringList c = lineas[0].split(QLatin1Char('|'));
    // The person type of the copied filing is "FISICAS": blocks A, B, D, F, then the store's G and H.
    ASSERT_EQ(c.size(), 1 + 85 + 2);
    // The store block has the same offsets as business 1 in the natural person's line: number,
    // start date, name, then street and number.
    EXPECT_EQ(c.mid(1 + 31, 7), (QStringList{"7", "1-11-2004", "SUCURSAL NORTE", "", "MENDOZA", "900", ""}));
    EXPECT_EQ(c.mid(1 + 45, 4), (QStringList{"FABRICA DE PASTAS", "523110", "2-11-2004", ""}));
    EXPECT_EQ(vp.Pagina(0).ops.back().texto, QStringLiteral("1"));
    EXPECT_EQ(Sello(vp, 0), PlegarMancha(lineas[0]));
    // The store page is page 1's sheet, its captions at their fonts and places.
    const QStringList distintos = RotulosDistintosCP01(vp.Pagina(0), 1);
    EXPECT_TRUE(distintos.isEmpty()) << distintos.join('\n').toStdString();
}

// The CUIT box as typed by hand: a click in its empty middle types from the
// first place; a wrong check digit is told, kept for correcting, and holds the
// focus until corrected.
TEST_F(ImpresionCP01, CuitTecleadoConClicYDigitoErroneo)
{
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    f->vsIndexTab1->setCurrentIndex(1);
    // The window must be active before the mouse click and keys can give the box the focus.
    QApplication::setActiveWindow(f.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    MaskEdBox* caja = f->CUIT(0);
    // The click lands in the middle of the empty box. Typing must still start at the first place,
    // which the masked text checked below confirms.
    QTest::mouseClick(caja, Qt::LeftButton, {}, QPoint(caja->width() / 2, caja->height() / 2));
    Tecleo::Quietud();
    ASSERT_EQ(QApplication::focusWidget(), caja);
    Dlg::Guion g;
    // Eleven digits are typed; the mask adds the hyphen and the slash between them.
    QTest::keyClicks(caja, QStringLiteral("20123456780"));
    EXPECT_EQ(caja->Text(), QStringLiteral("20-12345678/0"));
    // Tab leaving the box runs the check. A wrong check digit gives exactly one message and keeps
    // the focus in the box.
    QTest::keyClick(caja, Qt::Key_Tab);
    Tecleo::Quietud();
    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_TRUE(g.Mensajes()[0].startsWith(QStringLiteral("El N° de CUIT ingresado no es válido...")));
    EXPECT_EQ(QApplication::focusWidget(), caja);
    EXPECT_EQ(caja->Text(), QStringLiteral("20-12345678/0")); // kept for correcting
    // End then Backspace removes the check digit 0, and 6 is typed in its place.
    QTest::keyClick(caja, Qt::Key_End);
    QTest::keyClick(caja, Qt::Key_Backspace);
    QTest::keyClicks(caja, QStringLiteral("6"));
    QTest::keyClick(caja, Qt::Key_Tab);
    Tecleo::Quietud();
    EXPECT_NE(QApplication::focusWidget(), caja);
    EXPECT_EQ(caja->Text(), QStringLiteral("20-12345678/6"));
    // The corrected CUIT passes without a second message.
    EXPECT_EQ(g.Mensajes().size(), 1);
}

// The presentation date is asked before the filing and its store are stored:
// a past, cancelled or unconfirmed date stores nothing.
TEST_F(ImpresionCP01, AperturaPreguntaLaFechaAntesDeGuardar)
{
    const qlonglong previo =
        NuevoTramite(D(), NuevoContribuyente(D()), QStringLiteral("1 - Inscripción"), QStringLiteral("11/01/2004"));
    D().Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_CUIT = '%1' WHERE CP01_ID = %2").arg(cuit).arg(previo),
                 QStringLiteral("OK"));
    auto f = Ventana(QStringLiteral("4 - Apertura Comercio"), -1, QString::number(previo));
    Comercio(*f, 4, {"SUCURSAL NORTE", "7", "01/11/2004", "MENDOZA", "900", "TAFI VIEJO", "4103"});
    Actividad(f->ArrayAperturas, 0, QStringLiteral("523110"), QStringLiteral("02/11/2004"));
    f->TDBGrid4->ReBind();
    const qlonglong filings = C().Contar(QStringLiteral("Form_Cp01"));
    const qlonglong stores = C().Contar(QStringLiteral("Form_Cp01_Comercios"));
    const struct {
        const char* respuesta;
        int boton;
    } casos[] = {{"01/11/2004", Dlg::vbYes}, {"", Dlg::vbYes}, {"09/11/2004", Dlg::vbNo}};
    for (const auto& k : casos) {
        Dlg::Guion g;
        g.Texto(QString::fromLatin1(k.respuesta)).Boton(k.boton);
        f->Cmd_ImpAperCom_Click();
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), filings) << k.respuesta;
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios")), stores) << k.respuesta;
        EXPECT_EQ(f->VSPrinter1->PageCount(), 0) << k.respuesta;
        // The store's typed data stay in the window after each refusal.
        EXPECT_EQ(f->Fantasia(3)->text(), QStringLiteral("SUCURSAL NORTE")) << k.respuesta; // the typing stays
    }
}

TEST_F(ImpresionCP01, FechasDelComercioSeRevisanAntesDeGuardar)
{
    const qlonglong previo =
        NuevoTramite(D(), NuevoContribuyente(D()), QStringLiteral("1 - Inscripción"), QStringLiteral("11/01/2004"));
    auto f = Ventana(QStringLiteral("4 - Apertura Comercio"), -1, QString::number(previo));
    // Store rows before the cases. None of the refused prints may add to this count.
    const int comercios = C().Contar(QStringLiteral("Form_Cp01_Comercios"));
    Comercio(*f, 4, {"SUCURSAL", "7", "", "MENDOZA", "900", "TAFI", "4103"});
    const QString fin = QStringLiteral("\r\nLos datos no serán almacenados...");
    const struct {
        const char* inicio;
        const char* desde;
        const char* cese;
        QString mensaje;
    } casos[] = {
        {"", "02/11/2004", "", "Error: Debe ingresar la fecha de inicio del Comercio " + fin},
        {"01/11/2004", "", "", "Error: La actividad 523110 no tiene fecha de inicio " + fin},
        {"01/11/2004", "31/10/2004", "",
         "Error: la fecha de inicio de la actividad 523110 es anterior a la fecha de inicio del Comercio " + fin},
        {"01/11/2004", "01/11/2004", "31/10/2004",
         "Error: La fecha de cese de la actividad 523110 es anterior a la fecha de inicio del Comercio " + fin},
        {"01/11/2004", "05/11/2004", "03/11/2004",
         "Error: la fecha de inicio de la actividad 523110 es posterior a la de cese " + fin},
    };
    for (const auto& k : casos) {
        f->Fecha(8)->setText(QString::fromLatin1(k.inicio));
        // Clears the activity array for each case, so nothing from the previous case remains.
        Actividades::Dimensionar(f->ArrayAperturas);
        // The activity goes in the tenth row, index 9, to show that the last row is checked as
        // well. Column 6 is set next to the cessation date.
        Actividad(f->ArrayAperturas, 9, QStringLiteral("523110"), QString::fromLatin1(k.desde)); // the tenth row counts
        f->ArrayAperturas.SetValue(9, 6, QString::fromLatin1(k.cese));
        Dlg::Guion g;
        f->Cmd_ImpAperCom_Click();
        // Each bad date gives exactly one message, ending in the notice that nothing will be
        // stored.
        EXPECT_EQ(g.Mensajes(), QStringList{k.mensaje});
        EXPECT_EQ(f->VSPrinter1->PageCount(), 0);
    }
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios")), comercios);
    // The Archivos folder may exist, but only empty.
    EXPECT_FALSE(QDir(base->Carpeta() + QStringLiteral("/Archivos")).exists() &&
                 !QDir(base->Carpeta() + QStringLiteral("/Archivos")).isEmpty());
}

TEST_F(ImpresionCP01, RevisionesQueDetienenLaImpresionSinGuardarNada)
{
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    PersonaFisica(*f);
    {
        // No activity in business 1.
        Actividades::Dimensionar(f->ArrayComercio1);
        Dlg::Guion g;
        f->Cmd_Imprimir_Click();
        EXPECT_EQ(g.Mensajes(),
                  QStringList{QStringLiteral("Para poder imprimir los datos es necesario tener "
                                             "ingresada al menos una actividad...")});
        // The activity check also switches to the businesses' tab, index 3.
        EXPECT_EQ(f->vsIndexTab1->currentIndex(), 3);
        Actividad(f->ArrayComercio1, 0, QStringLiteral("353019"), QStringLiteral("09/11/2004"));
    }
    {
        // A required field left empty: the check names it and shows its page.
        f->Entero(36)->clear();
        Dlg::Guion g;
        f->Cmd_Imprimir_Click();
        ASSERT_EQ(g.Mensajes().size(), 1);
        EXPECT_EQ(g.Mensajes()[0], QStringLiteral("Falta completar el dato: Número..."));
        // The missing number's check shows the tab the field sits on, index 2.
        EXPECT_EQ(f->vsIndexTab1->currentIndex(), 2);
        f->Entero(36)->setText(QStringLiteral("1234"));
    }
    {
        // A date in the past is refused before anything is stored.
        Dlg::Guion g;
        // Only the date is scripted. The day before the date these tests treat as today must be
        // refused as past.
        g.Texto(QStringLiteral("08/11/2004"));
        f->Cmd_Imprimir_Click();
        EXPECT_EQ(g.Mensajes().last(),
                  QStringLiteral("La fecha de presentación no puede ser anterior a la de su sistema..."));
    }
    {
        // A save the database refuses prints nothing.
        f->Fecha(1)->setText(QStringLiteral("31/02/2004"));
        Dlg::Guion g;
        Aceptar(g);
        f->Cmd_Imprimir_Click();
        EXPECT_TRUE(g.Mensajes().last().startsWith(QStringLiteral("Error al guardar los datos del formulario CP01")));
        f->Fecha(1)->clear();
    }
    {
        // Without a name nothing is checked further.
        f->Contribuyente(1)->clear();
        Dlg::Guion g;
        f->Cmd_Imprimir_Click();
        EXPECT_EQ(g.Mensajes(),
                  QStringList{QStringLiteral("Para poder imprimir los datos es necesario tener completo "
                                             "el Apellido y Nombre o Razón Social del Contribuyente...")});
        // The window's message label stays hidden after this refusal.
        EXPECT_TRUE(f->Mensaje()->isHidden());
    }
    // After every refusal above, including the refused save, no filing row exists and no page is
    // drawn.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 0);
    EXPECT_EQ(f->VSPrinter1->PageCount(), 0);
    EXPECT_FALSE(QDir(base->Carpeta() + QStringLiteral("/Archivos")).exists() &&
                 !QDir(base->Carpeta() + QStringLiteral("/Archivos")).isEmpty());
}

TEST_F(ImpresionCP01, ComercioSinNombreConDatosSeVaciaYLaImpresionSigue)
{
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    PersonaFisica(*f);
    // Business 2 has a street and an activity but no trade name.
    f->Txt_Only(72)->setText(QStringLiteral("CALLE DEL COMERCIO 2"));
    Actividad(f->ArrayComercio2, 0, QStringLiteral("523110"), QStringLiteral("09/11/2004"));
    Dlg::Guion g;
    // OK answers the notice about business 2. It is scripted before Aceptar's answers.
    g.Boton(Dlg::vbOK); // the notice that the business's data go
    Aceptar(g);
    f->Cmd_Imprimir_Click();
    EXPECT_TRUE(g.Mensajes().contains(
        QStringLiteral("Los datos del Comercio 2 serán eliminados por estar incompleto el nombre de fantasía...")));
    // The notice is followed through: business 2's street and activity are cleared, the print
    // still draws one page, and no activity row is stored for business 2.
    EXPECT_TRUE(f->Txt_Only(72)->text().isEmpty());
    EXPECT_TRUE(Actividades::Celda(f->ArrayComercio2, 0, 0).isEmpty());
    EXPECT_EQ(f->VSPrinter1->PageCount(), 1) << g.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act2")), 0);
}

TEST_F(ImpresionCP01, ImpresoraCanceladaGuardaSinImprimirYElNumeroCambia)
{
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    PersonaFisica(*f);
    Dlg::Guion g;
    // The printer dialog's callback returns false, which cancels the print at that dialog.
    g.Texto(QStringLiteral("09/11/2004")).Boton(Dlg::vbYes).Impresora([](QPrinter&) { return false; });
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(g.Mensajes().last(), QStringLiteral("Operación cancelada por el usuario..."));
    // The filing was already saved and numbered before the dialog. The cancel draws no pages,
    // writes no file and clears the busy flag.
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 1);
    EXPECT_EQ(f->NumeroFormulario, QStringLiteral("2500000000"));
    EXPECT_EQ(f->VSPrinter1->PageCount(), 0);
    EXPECT_FALSE(QFile::exists(Archivo(QStringLiteral("2500000000"))));
    EXPECT_FALSE(MiModulo::Procesando);
}

TEST_F(ImpresionCP01, ArchivosQueNoSePuedeEscribirAvisaYLaVentanaSigueRespondiendo)
{
    // A file stands where the folder "Archivos" should be.
    QFile tapon(base->Carpeta() + QStringLiteral("/Archivos"));
    // A file named Archivos stands where the folder should be, so the submission file cannot be
    // written.
    ASSERT_TRUE(tapon.open(QIODevice::WriteOnly));
    tapon.close();
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    PersonaFisica(*f);
    Dlg::Guion g;
    Aceptar(g);
    f->Cmd_Imprimir_Click();
    ASSERT_FALSE(g.Mensajes().isEmpty());
    const QString m = g.Mensajes().last();
    EXPECT_TRUE(m.startsWith(QStringLiteral("No se pudo imprimir el formulario CP01..."))) << m.toStdString();
    // The error names the file it could not write. No diskette copy is offered.
    EXPECT_TRUE(m.contains(QStringLiteral("CP01_2500000000.txt"))) << m.toStdString();
    for (const QString& t : g.Mensajes()) EXPECT_FALSE(t.contains(QStringLiteral("disquette")));
    EXPECT_EQ(f->VSPrinter1->PageCount(), 0);
    EXPECT_FALSE(f->VSPrinter1->isVisible());
    EXPECT_FALSE(MiModulo::Procesando);
    // After the failure the preview is hidden, the busy flag is clear, and the cursor is no longer
    // the wait cursor.
    EXPECT_NE(f->cursor().shape(), Qt::WaitCursor);
    // The window still answers: once the folder can be written, the same print goes through.
    QFile::remove(base->Carpeta() + QStringLiteral("/Archivos"));
    Dlg::Guion g2;
    Aceptar(g2);
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(f->VSPrinter1->PageCount(), 1);
    EXPECT_TRUE(QFile::exists(Archivo(QStringLiteral("2500000000"))));
}

TEST_F(ImpresionCP01, LineaDemasiadoLargaParaUnSelloDejaLaPaginaSinSelloYElArchivoEntero)
{
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    PersonaFisica(*f);
    // Ten activities with 240-character names make a line that no stamp can hold.
    for (int r = 0; r < 10; ++r)
        Actividad(f->ArrayComercio1, r, QString::number(353010 + r), QStringLiteral("09/11/2004"),
                  QString(240, QChar(u'A' + r)));
    Dlg::Guion g;
    Aceptar(g);
    f->Cmd_Imprimir_Click();
    ASSERT_EQ(f->VSPrinter1->PageCount(), 1);
    EXPECT_TRUE(f->VSPrinter1->Pagina(0).CodigosBarras().empty());
    const QStringList lineas = Lineas(Archivo(QStringLiteral("2500000000")), QStringLiteral("2500000000"));
    ASSERT_EQ(lineas.size(), 1);
    // A line without a stamp ends in "|FDat". It is still written whole, 2710 characters long.
    EXPECT_TRUE(lineas[0].endsWith(QStringLiteral("|FDat")));
    EXPECT_EQ(lineas[0].size(), 5 + 2700 + 5);
}

TEST_F(ImpresionCP01, OcupadoNoHaceNada)
{
    auto f = Ventana(QStringLiteral("1 - Inscripción"), 0);
    PersonaFisica(*f);
    // MiModulo::Procesando is shared state. While it is set, both print commands return without
    // asking anything, and the flag is cleared before the test ends.
    MiModulo::Procesando = true;
    Dlg::Guion g;
    f->Cmd_Imprimir_Click();
    f->Cmd_ImpAperCom_Click();
    EXPECT_TRUE(g.Preguntas().empty());
    MiModulo::Procesando = false;
}

TEST_F(ImpresionCP01, AperturaQueNoSePuedeGuardarNoSeImprime)
{
    // A new store opening may only be stored by a store-opening filing.
    auto f = Ventana(QStringLiteral("2 - Reinscripción"), 0);
    PersonaFisica(*f);
    Comercio(*f, 4, {"SUCURSAL", "7", "01/11/2004", "MENDOZA", "900", "TAFI", "4103"});
    Actividad(f->ArrayAperturas, 0, QStringLiteral("523110"), QStringLiteral("02/11/2004"));
    Dlg::Guion g;
    Aceptar(g);
    f->Cmd_ImpAperCom_Click();
    // The date is still asked first. The refusal comes after it, and nothing is saved, numbered or
    // printed.
    ASSERT_EQ(g.Mensajes().size(), 2);
    EXPECT_TRUE(g.Mensajes()[0].startsWith(QStringLiteral("Ud. presentará el formulario el "))); // asked first
    EXPECT_EQ(g.Mensajes()[1],
              QStringLiteral("Para poder ingresar un nuevo comercio debe seleccionar el "
                             "trámite apertura de comercio..."));
    EXPECT_EQ(f->VSPrinter1->PageCount(), 0);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), 0);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios")), 0);
    EXPECT_TRUE(f->NumeroFormulario.isEmpty());
}
