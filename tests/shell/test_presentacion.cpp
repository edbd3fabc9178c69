// What every page handed in shares: the record's date form, the versioned
// submission line at its length limit, the line writer's two modes and its
// failure, and the registration stamp read back from a PDF.
#include "platform/CodigoBarras.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"
#include "support/LectorBarras.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Presentacion;

namespace {

// Reads the whole file. A file that cannot be opened gives an empty array, which the callers'
// checks then reject.
QByteArray Leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The file's lines, unscrambled with the form number.
QStringList Lineas(const QString& ruta, const QString& numero)
{
    // Splits the bytes on '\n' and drops empty pieces, such as the one after the last "\r\n". Each
    // kept piece must end in '\r'. That '\r' is cut off, and the rest is decoded from CP1252 and
    // unmasked with the same form number the writer used.
    QStringList r;
    const QByteArray datos = Leer(ruta);
    for (const QByteArray& l : datos.split('\n')) {
        if (l.isEmpty()) continue;
        EXPECT_TRUE(l.endsWith('\r'));
        r << MiModulo::Desenmascara(Cp1252::Decodificar(l.chopped(1)), numero);
    }
    // The last line must be ended too. Without this check, a file whose final line lacked "\r\n"
    // would still pass the loop above.
    EXPECT_TRUE(datos.endsWith("\r\n"));
    return r;
}

// Points MiModulo::MiPath at a fresh temporary folder for each test and puts the previous value
// back afterwards, so no other test writes there. Ruta names a file inside the "Archivos"
// subfolder of that temporary folder.
class CarpetaPrograma : public ::testing::Test {
protected:
    void SetUp() override
    {
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = dir.path() + QStringLiteral("/");
    }
    void TearDown() override { MiModulo::MiPath = anterior; }
    QString Ruta(const QString& nombre) const { return dir.path() + QStringLiteral("/Archivos/") + nombre; }
    QTemporaryDir dir;
    QString anterior;
};

} // namespace

// Day and month lose their leading zeros and the slashes become dashes, so "05/03/2003" gives
// "5-3-2003". An impossible date such as 31 February gives an empty string, and so does text that
// is not a full date.
TEST(Presentacion, FormaFechaSinCerosYVaciaSiNoEsFecha)
{
    const struct {
        const char* valor;
        const char* forma;
    } casos[] = {{"09/11/2004", "9-11-2004"},
                 {"05/03/2003", "5-3-2003"},
                 {"31/12/1999", "31-12-1999"},
                 {"31/02/2004", ""},
                 {"", ""},
                 {"ABC", ""},
                 {"2004", ""}};
    for (const auto& c : casos)
        EXPECT_EQ(FormaFecha(QString::fromUtf8(c.valor)), QString::fromUtf8(c.forma)) << c.valor;
}

TEST(Presentacion, RegistroAgregaCadaValorSinCambioSeguidoDeBarra)
{
    RegistroPagina r;
    r.Agregar(QStringLiteral("000000123"));
    r.Agregar(QStringLiteral(" CON BLANCOS "));
    r.Agregar(QString());
    r.AgregarFecha(QStringLiteral("09/11/2004"));
    r.AgregarFecha(QStringLiteral("31/02/2004"));
    // Agregar adds the value as it is, blanks included, then a bar; an empty value gives an empty
    // field. AgregarFecha goes through FormaFecha, so the invalid date leaves an empty field too.
    // Five calls give five bars and Campos() == 5.
    EXPECT_EQ(r.Texto(), QStringLiteral("000000123| CON BLANCOS ||9-11-2004||"));
    EXPECT_EQ(r.Campos(), 5);
}

// Each bar, CR, LF or other line separator inside a value becomes one blank, so "\r\n" becomes two
// blanks and the field keeps its length. A tab is kept as it is.
TEST(Presentacion, SeparadoresYSaltosDentroDeUnValorSonBlancos)
{
    const struct {
        const char16_t* valor;
        const char16_t* campo;
    } casos[] = {
        {u"A|B", u"A B"},
        {u"|", u" "},
        {u"CALLE\r\nNUEVA", u"CALLE  NUEVA"},
        {u"UNO\nDOS\rTRES", u"UNO DOS TRES"},
        {u"TAB\tQUEDA", u"TAB\tQUEDA"},
        {u"V\vF\fN\u0085L\u2028P\u2029", u"V F N L P "},
        {u"ÑANDÚ @ ;", u"ÑANDÚ @ ;"},
        {u"||\r\n||", u"      "},
    };
    for (const auto& c : casos) {
        const QString valor = QString::fromUtf16(c.valor);
        RegistroPagina r;
        r.Agregar(QStringLiteral("1"));
        r.Agregar(valor);
        r.Agregar(QStringLiteral("3"));
        EXPECT_EQ(r.Texto(), QStringLiteral("1|") + QString::fromUtf16(c.campo) + QStringLiteral("|3|"))
            << valor.toStdString();
        // One field per value, and one line.
        EXPECT_EQ(r.Texto().count(QLatin1Char('|')), r.Campos());
        const QString linea = LineaPresentacion(r.Texto(), 1, 0);
        // For a value "A B", the line is "V1.0|1|A B|3||OK". Splitting it on bars gives six
        // pieces: the version, three fields, the empty piece before "OK", and "OK".
        EXPECT_EQ(linea.split(QLatin1Char('|')).size(), 1 + 3 + 2);
        EXPECT_FALSE(linea.contains(QLatin1Char('\n')) || linea.contains(QLatin1Char('\r')));
    }
}

TEST(Presentacion, LineaOkHastaElLimiteYFDatDesdeEl)
{
    // The line is "V<major>.<minor>|", then the record, then "|OK". With no version given, the
    // project's version macros are used.
    EXPECT_EQ(LineaPresentacion(QStringLiteral("1|2|"), 1, 4), QStringLiteral("V1.4|1|2||OK"));
    EXPECT_EQ(LineaPresentacion(QStringLiteral("X|")),
              QStringLiteral("V%1.%2|X||OK").arg(ORMELA_VERSION_MAJOR).arg(ORMELA_VERSION_MINOR));
    // The limit is 2700 characters. At 2699 the line ends "|OK". From 2700 on it ends "|FDat" and
    // the record is cut to 2700 characters, so exactly 2700 is already marked FDat although
    // nothing is lost.
    for (int largo : {2699, 2700, 2701}) {
        QString registro;
        // The letters a to z repeat, so a cut in the wrong place would change the text that is
        // compared.
        for (int i = 0; i < largo; ++i) registro += QChar(u'a' + i % 26);
        const QString l = LineaPresentacion(registro, 2, 0);
        if (largo < 2700) {
            EXPECT_EQ(l, QStringLiteral("V2.0|") + registro + QStringLiteral("|OK")) << largo;
        } else {
            EXPECT_EQ(l, QStringLiteral("V2.0|") + registro.left(2700) + QStringLiteral("|FDat")) << largo;
            // "V2.0|" is 5 characters, then the 2700 kept, then "|FDat" is 5 more: 2710 in all.
            EXPECT_EQ(l.size(), 5 + 2700 + 5) << largo;
        }
    }
}

TEST_F(CarpetaPrograma, ModoUnoReemplazaYOtroModoAgregaOCrea)
{
    ASSERT_FALSE(QDir(dir.path() + QStringLiteral("/Archivos")).exists());
    const QString numero = QStringLiteral("2500000000");
    const QString nombre = NombreArchivo(QStringLiteral("CP01_"), numero);
    EXPECT_EQ(nombre, QStringLiteral("CP01_2500000000.txt"));

    // Mode 2 with no file yet creates it (and "Archivos" with it).
    QString l = QStringLiteral("V1.0|PRIMERA|OK");
    // With mode 2 and no file yet, both the folder and the file are made. On success the line
    // passed in is emptied, as the next check expects.
    ASSERT_TRUE(Diskette_CP01(QStringLiteral("CP01_"), numero, l, 2));
    EXPECT_TRUE(l.isEmpty());
    EXPECT_EQ(Lineas(Ruta(nombre), numero), QStringList{QStringLiteral("V1.0|PRIMERA|OK")});

    // Mode 1 over an existing file leaves only its line; mode 2 then appends.
    l = QStringLiteral("V1.0|PÁGINA 1 AÑO|OK");
    ASSERT_TRUE(Diskette_CP01(QStringLiteral("CP01_"), numero, l, 1));
    l = QStringLiteral("V1.0|PÁGINA 2|OK");
    ASSERT_TRUE(Diskette_CP01(QStringLiteral("CP01_"), numero, l, 2));
    EXPECT_EQ(Lineas(Ruta(nombre), numero),
              (QStringList{QStringLiteral("V1.0|PÁGINA 1 AÑO|OK"), QStringLiteral("V1.0|PÁGINA 2|OK")}));
    // Scrambled: the plain text is not in the file, one byte per character.
    EXPECT_FALSE(Leer(Ruta(nombre)).contains("PAGINA"));
    // "V1.0|PÁGINA 1 AÑO|OK" is 20 characters and "V1.0|PÁGINA 2|OK" is 16, each followed by CRLF:
    // 40 bytes in all. Á and Ñ each take one byte.
    EXPECT_EQ(Leer(Ruta(nombre)).size(), 20 + 2 + 16 + 2);
}

// A plain file named "Archivos" stops the folder from being made. The call returns false, keeps
// the line it was given (a successful call empties it), and the error text names the file it meant
// to write.
TEST_F(CarpetaPrograma, ArchivoQueNoSePuedeEscribirDevuelveLaRazonYConservaLaLinea)
{
    // A file named "Archivos" stands where the folder should be.
    QFile tapon(dir.path() + QStringLiteral("/Archivos"));
    ASSERT_TRUE(tapon.open(QIODevice::WriteOnly));
    tapon.close();
    QString l = QStringLiteral("V1.0|X|OK");
    QString error;
    EXPECT_FALSE(Diskette_CP01(QStringLiteral("CP02_"), QStringLiteral("000000001"), l, 1, &error));
    EXPECT_EQ(l, QStringLiteral("V1.0|X|OK"));
    EXPECT_TRUE(error.contains(QStringLiteral("CP02_000000001.txt"))) << error.toStdString();
}

TEST_F(CarpetaPrograma, OfrecerCopiaPreguntaPorElArchivoDeLaImpresion)
{
    Dlg::Guion guion;
    OfrecerCopia(QStringLiteral("CP01_"), QStringLiteral("000100000"));
    ASSERT_FALSE(guion.Mensajes().isEmpty());
    // The last message names the same "<prefix><number>.txt" file that NombreArchivo builds for
    // the page's data.
    EXPECT_TRUE(guion.Mensajes().last().contains(QStringLiteral("CP01_000100000.txt")));
}

TEST(Presentacion, SelloDelRegistroSeLeeDesdeElPdfEnSuRectangulo)
{
    // The record mixes accented letters with the usual fields and is filled up to at least 600
    // characters with extra fields, so the symbol holds a long text.
    QString registro = QStringLiteral("0123456789|1 - Inscripción|20-12345678-6|901-123456/07|FISICAS|ÑANDÚ pingüino "
                                      "CAMIÓN AÑO|");
    while (registro.size() < 600) registro += QStringLiteral("CAMPO DE PRUEBA|");
    const QString linea = LineaPresentacion(registro);
    const AjustesMancha a = ManchaRegistro(linea);
    EXPECT_EQ(a.nivelError, 2);
    EXPECT_DOUBLE_EQ(a.anchoModulo, 0.01);
    EXPECT_FALSE(a.segunResolucion);
    EXPECT_GT(a.columnas, 0);

    VSPrinter vp;
    // The stamp's settings carry no resolution factor, so the rectangle checked below in twips
    // must come out the same at 150 dpi.
    vp.FijarResolucion(150); // no resolution factor: the same rectangle at any resolution
    vp.StartDoc();
    ASSERT_TRUE(Imp_Mancha(vp, linea, a));
    vp.EndDoc();
    const auto simbolos = vp.Pagina(0).CodigosBarras();
    ASSERT_EQ(simbolos.size(), 1u);
    const OperacionPagina* op = simbolos.front();
    // In twips, at 567 per centimetre: 3969 is 7 cm, so the rectangle starts 7 cm from the left,
    // is 7 cm wide, starts 24.7 cm from the top (14004.9) and is 3.3 cm tall (1871.1).
    EXPECT_NEAR(op->rect.left(), 3969, 1e-9);
    EXPECT_NEAR(op->rect.top(), 24.7 * 567, 1e-9);
    EXPECT_NEAR(op->rect.width(), 3969, 1e-9);
    EXPECT_NEAR(op->rect.height(), 3.3 * 567, 1e-9);
    EXPECT_EQ(op->simbolo->nivelError, 2);
    EXPECT_EQ(op->simbolo->columnas, a.columnas);
    // The chosen columns give the symbol nearly the rectangle's proportions.
    Anx417 anx;
    anx.AltoFila = a.altoFila;
    const QRectF natural = anx.TamanoNatural(*op->simbolo);
    const double proporcion = natural.width() / natural.height();
    // The rectangle's ratio is 3969 / 1871.1, about 2.12. The symbol's natural width over height,
    // with the chosen row height, must be within 30% of that.
    EXPECT_NEAR(proporcion / (3969 / (3.3 * 567)), 1.0, 0.3);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sello.pdf"));
    ASSERT_TRUE(vp.ExportarPdf(pdf));
    const int dpi = 400;
    const QImage img = RenderizarPdf(pdf, dpi);
    ASSERT_FALSE(img.isNull());
    // At 400 dpi one twip is 400/1440, about 0.278 pixels.
    const double px = dpi / 1440.0;
    // The search area covers 3700 to 8200 twips across and 13800 to 16100 down. That holds the
    // rectangle (3969 to 7938 across, 14004.9 to 15876 down) with some margin.
    const QRect zona(int(3700 * px), int(13800 * px), int(4500 * px), int(2300 * px));
    const LecturaBarras l = LeerBarras(img, "PDF417", zona);
    ASSERT_TRUE(l.ok);
    const QString plegado = PlegarMancha(linea);
    EXPECT_TRUE(plegado.contains(QStringLiteral("#ANDU pinguino CAMION A#O")));
    // What the reader decodes must equal the folded line, not the original. In the folded line Ñ
    // becomes '#' and the other accented letters lose their accents.
    EXPECT_EQ(QString::fromStdString(l.texto), plegado);
}

TEST(Presentacion, LineaQueNingunSimboloContieneNoDejaSello)
{
    QString registro;
    while (registro.size() < 2800) registro += QStringLiteral("ÁRBOL Ñ 1234567|");
    const QString linea = LineaPresentacion(registro);
    ASSERT_TRUE(linea.endsWith(QStringLiteral("|FDat")));
    const AjustesMancha a = ManchaRegistro(linea);
    VSPrinter vp;
    vp.StartDoc();
    // Imp_Mancha reports failure, and the page is left with no barcode at all.
    EXPECT_FALSE(Imp_Mancha(vp, linea, a));
    vp.EndDoc();
    EXPECT_TRUE(vp.Pagina(0).CodigosBarras().empty());
}
