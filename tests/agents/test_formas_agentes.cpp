// The agents' printouts drawn from their tables, with ordinary values and at
// what their fields can hold (texts of wide capitals to the stored width,
// amounts of ten million): no text over another or across a rule, nothing off
// the sheet, and "..." only where the form's place cannot hold the field at
// 6 points.
#include "agents/CertificadoRetencion.h"
#include "agents/FormularioNCARP.h"
#include "agents/ImpresionARP.h"
#include "platform/Regional.h"
#include "platform/Utilidades.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "shell/MiModulo.h"
#include "support/Maquetacion.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Ancho(n) gives the at-capacity text for a field stored n characters wide; every limit case below
// fills its long texts with it, as Ancho(80) does for the agent's name.
const auto Ancho = Maquetacion::AnchoConRelieve;
// An ordinary text with accented capitals and descenders.
QString Comun(const char* texto) { return Maquetacion::kRelieve + QLatin1Char(' ') + QString::fromUtf8(texto); }

// The amount in words that goes with 9.999.999,99, the largest amount the at-capacity slip and
// certificate carry.
const QString kLetras =
    QStringLiteral("NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99/100");

// Checks one finished printout: it is captured under its name, must show no layout fault, and must
// cut exactly the expected number of texts, each one matching the wide-capital pattern.
void Revisar(const VSPrinter& vp, const QString& nombre, int cortadosEsperados)
{
    Maquetacion::Capturar(vp, nombre);
    const QStringList faltas = Maquetacion::Faltas(vp);
    // Each fault goes on its own line after the printout's name, so a failure tells which printout
    // broke and where.
    EXPECT_TRUE(faltas.isEmpty()) << nombre.toStdString() << "\n" << faltas.join(QLatin1Char('\n')).toStdString();
    // What is cut is always a text field of wide capitals, never an amount,
    // a date or a number.
    const QStringList cortados = Maquetacion::Cortados(vp);
    // The count is exact both ways: an extra cut fails, and so does a field that stops being cut
    // when it should be. The slip at capacity, for example, must report 3, one per copy.
    EXPECT_EQ(cortados.size(), cortadosEsperados) << nombre.toStdString() << "\n"
                                                  << cortados.join(QLatin1Char('\n')).toStdString();
    // The filtered count must equal the whole, so one cut entry that does not start with the page
    // number and that pattern fails even when the total is right.
    EXPECT_EQ(cortados.filter(QRegularExpression(QStringLiteral("^page \\d+: Ñg(ÁjÉpÍqÓyÚ)?WWW"))).size(),
              cortados.size());
}

// Builds the slip data for one case. At capacity every field is at its widest: a 13-digit agent
// number, a 7-digit number, an 80-wide name, and 9.999.999,99 with its words. Otherwise the values
// are ordinary, with the name passed through Comun.
ImpresionARP::DatosBoleta Boleta(bool limite)
{
    ImpresionARP::DatosBoleta d;
    d.numAgente = limite ? QStringLiteral("9999999999999") : QStringLiteral("30-71234567-1");
    d.periodo = QStringLiteral("03/2005");
    d.numero = limite ? QStringLiteral("9999999") : QStringLiteral("0004711");
    d.nombre = limite ? Ancho(80) : Comun("DISTRIBUIDORA DEL NORTE GRANDE SOCIEDAD ANONIMA");
    d.fechaPago = QStringLiteral("20/04/2005");
    d.importe = limite ? QStringLiteral("9.999.999,99") : QStringLiteral("3.860,31");
    d.enLetras = limite ? kLetras : QStringLiteral("TRES MIL OCHOCIENTOS SESENTA CON 31/100");
    return d;
}

// Builds the declaration heading data the same way; the C.U.I.T. and I.B. numbers already have
// their full shape in both cases.
ImpresionARP::DatosDeclaracion Declaracion(bool limite)
{
    ImpresionARP::DatosDeclaracion d;
    d.numero = limite ? QStringLiteral("9999999") : QStringLiteral("0004711");
    d.periodo = QStringLiteral("03/2005");
    d.nombre = limite ? Ancho(80) : Comun("DISTRIBUIDORA DEL NORTE GRANDE SOCIEDAD ANONIMA");
    d.numAgente = limite ? QStringLiteral("9999999999999") : QStringLiteral("30-71234567-1");
    d.cuit = QStringLiteral("99-99999999-9");
    d.ingBrut = QStringLiteral("999-999999-99");
    return d;
}

// Builds the declaration body: 30 lines at capacity, which carries the printout onto a second
// page, or three ordinary lines of 3860.31, 3861.31 and 3862.31.
ImpresionARP::Cuerpo CuerpoDeclaracion(bool limite)
{
    ImpresionARP::Cuerpo c;
    c.leido = true;
    const int n = limite ? 30 : 3;
    for (int i = 0; i < n; ++i) {
        const double importe = limite ? 9999999.99 : 3860.31 + i;
        c.lineas.push_back(
            {QDate(2005, 3, 1 + i % 28), limite ? QStringLiteral("9999999") : QString::number(4711 + i), importe});
        // Both totals add the same amounts and so agree: 30 × 9999999.99 = 299999999.70 at
        // capacity, and 11583.93 in the ordinary case.
        c.totalRegistro += importe;
        c.totalDepositado += importe;
    }
    return c;
}

// Prints one slip as its own document; percepcion is set after Boleta because the data builder
// leaves it untouched.
void ImprimirBoleta(VSPrinter& vp, bool percepcion, bool limite)
{
    ImpresionARP::DatosBoleta b = Boleta(limite);
    b.percepcion = percepcion;
    vp.StartDoc();
    ImpresionARP::ImprimirBoleta(vp, b);
    vp.EndDoc();
}

// The declaration as the payment window prints it: its heading on every page.
void ImprimirDeclaracion(VSPrinter& vp, bool percepcion, bool limite)
{
    ImpresionARP::DatosDeclaracion dd = Declaracion(limite);
    dd.percepcion = percepcion;
    // dd is captured by value because the connection stays on vp after this function returns, when
    // the local dd is gone; each new page then prints the same heading.
    QObject::connect(&vp, &VSPrinter::NewPageEvent, [&vp, dd] { ImpresionARP::ImprimirCabecera(vp, dd); });
    vp.StartDoc();
    ImpresionARP::ImprimirCuerpo(vp, CuerpoDeclaracion(limite));
    vp.EndDoc();
}

// Builds the certificate data; t gives each text field its case, either Ancho at the field's
// stored width when at capacity, or the ordinary text.
CertificadoRetencion::Datos Certificado(bool limite)
{
    CertificadoRetencion::Datos d;
    // The long texts of each row carry accented capitals and descenders.
    auto t = [limite](int n, const char* comun) {
        // Ordinary texts of fields 25 or more wide go through Comun, while shorter ones print as
        // given. So t(6, "12345") is "12345", and t(25, "SAN MIGUEL DE TUCUMAN") gets Comun's
        // prefix.
        return limite ? Ancho(n) : n >= 25 ? Comun(comun) : QString::fromUtf8(comun);
    };
    d.numero = limite ? QStringLiteral("9999999") : QStringLiteral("0004711");
    d.agente = t(80, "DISTRIBUIDORA DEL NORTE GRANDE SOCIEDAD ANONIMA");
    d.numAgente = limite ? QStringLiteral("9999999999999") : QStringLiteral("30-71234567-1");
    d.cuitAgente = QStringLiteral("30-71234567-1");
    d.calleAgente = t(50, "AVENIDA PRESIDENTE NESTOR KIRCHNER");
    d.numeroAgente = t(6, "12345");
    d.pisoAgente = t(2, "PB");
    d.dptoAgente = t(4, "A");
    d.localidadAgente = t(25, "SAN MIGUEL DE TUCUMAN");
    d.provinciaAgente = t(50, "TUCUMAN");
    d.caractAgente = t(8, "0381");
    d.telefonoAgente = t(10, "4223344");
    d.contribuyente = t(35, "RODRIGUEZ PEREZ JUAN CARLOS");
    d.ingBrutos = QStringLiteral("999-999999-99");
    d.cuit = QStringLiteral("20-12345678-6");
    d.calle = t(50, "SARMIENTO");
    d.numeroCalle = t(6, "1234");
    d.piso = t(2, "3");
    d.dpto = t(4, "B");
    d.localidad = t(25, "YERBA BUENA");
    d.provincia = t(50, "TUCUMAN");
    d.caract = t(8, "0381");
    d.telefono = t(10, "4556677");
    d.fecha = QStringLiteral("05/03/2005");
    d.base = limite ? QStringLiteral("9.999.999,99") : QStringLiteral("110.294,57");
    // At capacity the rate takes its widest form, 100,00, and the base and amount take the
    // ten-million maximum.
    d.alicuota = limite ? QStringLiteral("100,00") : QStringLiteral("3,50");
    d.importe = limite ? QStringLiteral("9.999.999,99") : QStringLiteral("3.860,31");
    d.enLetras = limite ? kLetras : QStringLiteral("TRES MIL OCHOCIENTOS SESENTA CON 31/100");
    d.lugar = t(50, "SAN MIGUEL DE TUCUMAN");
    d.lugarFecha = QStringLiteral("05/03/2005");
    return d;
}

// Builds the credit-note form data; at capacity the rows fill all kLineas of the form and every
// amount is the largest.
FormularioNCARP::Datos Ncarp(bool limite)
{
    FormularioNCARP::Datos d;
    d.numero = limite ? QStringLiteral("9999999") : QStringLiteral("0004711");
    d.agente = limite ? Ancho(80) : Comun("DISTRIBUIDORA DEL NORTE GRANDE SOCIEDAD ANONIMA");
    d.fecha = QStringLiteral("05/04/2005");
    d.numRetencion = limite ? QStringLiteral("9999999999999") : QStringLiteral("30-71234567-1");
    d.numPercepcion = limite ? QStringLiteral("999999") : QStringLiteral("4711");
    d.cuit = QStringLiteral("30-71234567-1");
    d.ingBrutos = QStringLiteral("999-999999-99");
    const int n = limite ? FormularioNCARP::kLineas : 3;
    // The row amounts are written with a decimal point and no grouping, unlike the comma texts of
    // the slip and certificate.
    for (int i = 0; i < n; ++i)
        d.lineas.push_back(
            {QStringLiteral("05/04/2005"), limite ? QStringLiteral("9999999") : QStringLiteral("0004711"),
             limite ? QStringLiteral("9999999.99") : QStringLiteral("110294.57"), QStringLiteral("05/03/2005"),
             limite ? QStringLiteral("9999999.99") : QStringLiteral("3860.31"),
             limite ? QStringLiteral("9999999.99") : QStringLiteral("100")});
    return d;
}

} // namespace

TEST(FormasAgentes, WholeAndCleanWithOrdinaryValuesAndAtCapacity)
{
    // Kept for the whole test, so every printout below is drawn under a default Regional::Perfil.
    Regional::Alcance perfil{Regional::Perfil{}};
    // Each printout is drawn once with ordinary values and once at capacity; SCOPED_TRACE adds
    // comun or al_limite to any failure.
    for (bool limite : {false, true}) {
        const QString caso = limite ? QStringLiteral("al_limite") : QStringLiteral("comun");
        SCOPED_TRACE(caso.toStdString());
        // percepcion picks the forms, AP01 and AP02 when true and AR01 and IB16 otherwise, and the
        // captures are named the same way.
        for (bool percepcion : {false, true}) {
            // A fresh VSPrinter for each printout means the checks see only that printout's pages.
            VSPrinter boleta;
            ImprimirBoleta(boleta, percepcion, limite);
            // At capacity: the agent's name (80 wide capitals, 11.4 cm), once a copy.
            Revisar(boleta, QStringLiteral("boleta_%1_%2").arg(percepcion ? "ap01" : "ar01", caso), limite ? 3 : 0);

            VSPrinter ddjj;
            ImprimirDeclaracion(ddjj, percepcion, limite);
            // At capacity: the agent's name in the heading of each of the two pages.
            Revisar(ddjj, QStringLiteral("ddjj_%1_%2").arg(percepcion ? "ap02" : "ib16", caso), limite ? 2 : 0);
        }
        VSPrinter certificado;
        // ImprimirConstancia gets a printer the test has not started, whereas the credit-note form
        // below is wrapped in StartDoc and EndDoc here.
        CertificadoRetencion::ImprimirConstancia(certificado, Certificado(limite));
        // At capacity: the agent's name, and for agent and taxpayer the street
        // (50 capitals in 7.5 cm), the province (50 in 3.7 cm) and the telephone
        // (19 in 2.9 cm), whose places end at the next caption.
        Revisar(certificado, QStringLiteral("certificado_%1").arg(caso), limite ? 7 : 0);

        VSPrinter ncarp;
        ncarp.StartDoc();
        FormularioNCARP::Imprimir_DDJJ(ncarp, Ncarp(limite));
        ncarp.EndDoc();
        // At capacity: the agent's name (80 capitals in 10.4 cm).
        Revisar(ncarp, QStringLiteral("ncarp_%1").arg(caso), limite ? 1 : 0);
    }
}

namespace {

using Maquetacion::Rotulo;

// Returns the captions of r that p does not show as given. holgura defaults to 1.0; the NCARP
// check passes -1 for the captions whose place is left open.
QStringList Distintos(const PaginaImpresa& p, const QVector<Rotulo>& r, double holgura = 1.0)
{
    return Maquetacion::RotulosDistintos(p, r, holgura);
}

// The labels the payment slip's and the declaration's forms name, each
// printed as they write it (the artwork's places and sizes are our own).
QStringList EtiquetasDeLaForma(bool percepcion, bool boleta)
{
    // op and slip insert the operation's word and the slip's code into the labels, including the
    // declaration's "FECHA DE" and "N° DE" columns.
    const QString op = percepcion ? QStringLiteral("PERCEPCION") : QStringLiteral("RETENCION");
    const QString slip = percepcion ? QStringLiteral("AP01") : QStringLiteral("AR01");
    // The labels are compared whole against the page's texts below, so their doubled blanks and
    // trailing spaces must stay exactly as written.
    if (boleta)
        return {QStringLiteral("DATOS DEL AGENTE DE ") + op,
                slip,
                QStringLiteral("N° AGENTE DE ") + op + " :",
                QStringLiteral("PERIODO :"),
                QStringLiteral("APELLIDO Y NOMBRE O RAZON SOCIAL"),
                QStringLiteral("FECHA  DE  PAGO :"),
                QStringLiteral("IMPORTE DEPOSITADO : "),
                QStringLiteral("SON :"),
                QStringLiteral("EFECTIVO"),
                QStringLiteral("C/BANCO:"),
                QStringLiteral("SUCURSAL :"),
                QStringLiteral("CODIGO  DE  BARRAS"),
                QStringLiteral("FIRMA"),
                QStringLiteral("SELLAR  AL  DORSO"),
                QStringLiteral("TALON    PARA    EL    BANCO"),
                QStringLiteral("TALON   PARA  EL  CONTRIBUYENTE")};
    return {QStringLiteral("Comprobante N°"),
            QStringLiteral("ZIRODOZO S/LOS INGRESOS BRUTOS"),
            percepcion ? QStringLiteral("FORMULARIO AP02") : QStringLiteral("FORMULARIO IB16"),
            QStringLiteral("DECLARACION JURADA"),
            QStringLiteral("MENSUAL"),
            QStringLiteral("AGENTES  DE  ") + op,
            QStringLiteral("EN EL  I.S.I.B."),
            QStringLiteral("Recepción"),
            QStringLiteral("Sello Fechador"),
            QStringLiteral("PERIODO DE  LA  ") + op + ":",
            QStringLiteral("NOMBRE DEL AGENTE :"),
            QStringLiteral("N°  DE  AGENTE :"),
            QStringLiteral("N° DE  C.U.I.T.:"),
            QStringLiteral("N° DE  I.B.:"),
            QStringLiteral("FECHA   DE   ") + slip,
            QStringLiteral("N°  DE   ") + slip,
            QStringLiteral("IMPORTE   DEPOSITADO"),
            percepcion ? QStringLiteral("TOTAL  PERCIBIDO :") : QStringLiteral("TOTAL  RETENIDO :"),
            QStringLiteral("TOTAL  DEPOSITADO :"),
            QStringLiteral("En carácter de:"),
            QStringLiteral("Firma y Aclaración")};
}

// Turns the artwork's label table into rotulos, converting its centimetre places to twips; for
// example, x = 2.0 becomes 2.0 * TwipsPorCm.
QVector<Rotulo> Rotulos(const std::vector<ImpresionARP::Etiqueta>& etiquetas)
{
    QVector<Rotulo> r;
    for (const ImpresionARP::Etiqueta& e : etiquetas)
        r.append({e.texto, e.x * TwipsPorCm, e.y * TwipsPorCm, e.tamano, e.negrita});
    return r;
}

} // namespace

// Every fixed text of the agents' printouts, the heading lines included, at
// its font, size, weight and place: the certificate's and the credit-note
// form's as those forms give them, the slips' and declarations' as their own
// artwork's tables do, with every label their forms name.
TEST(FormasAgentes, CaptionsAtTheirFontSizeAndPlace)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    // Only the first three heading lines go onto the certificate; the NCARP heading centres these
    // lines plus two more.
    const QStringList lineas = Formularios::LineasEncabezado();

    VSPrinter certificado;
    CertificadoRetencion::ImprimirConstancia(certificado, Certificado(false));
    // The certificate heading, placed in millimetres: three lines at 8 points, then lines at 10
    // and 12 points further down, at 22 and 29 mm.
    QVector<Rotulo> r = {
        {lineas[0], 13 * TwipsPorMm, 8 * TwipsPorMm, 8, true},
        {lineas[1], 21 * TwipsPorMm, 12 * TwipsPorMm, 8, true},
        {lineas[2], 8 * TwipsPorMm, 17 * TwipsPorMm, 8, true},
        {QStringLiteral("TESCA"), 8 * TwipsPorMm, 22 * TwipsPorMm, 10, true},
        {QStringLiteral("PROVINCIA DE VALDORA"), 12 * TwipsPorMm, 29 * TwipsPorMm, 12, true},
    };
    // The certificate's own fixed texts, also in millimetres, are checked together with the
    // heading on its first page.
    for (const CertificadoRetencion::Texto& t : CertificadoRetencion::TextosFijos())
        r.append({t.texto, t.izquierda * TwipsPorMm, t.arriba * TwipsPorMm, t.tamano, t.negrita});
    QStringList distintos = Distintos(certificado.Pagina(0), r);
    EXPECT_TRUE(distintos.isEmpty()) << "certificate\n" << distintos.join('\n').toStdString();

    VSPrinter ncarp;
    ncarp.StartDoc();
    FormularioNCARP::Imprimir_DDJJ(ncarp, Ncarp(false));
    ncarp.EndDoc();
    const QString tnr = QStringLiteral("Times New Roman");
    // The NCARP heading lines first go through Formularios::CentradasConBlancos at Times New Roman
    // 7.6 bold, and the page must show those results rather than the bare lines.
    const QStringList cabecera = Formularios::CentradasConBlancos(
        lineas + QStringList{QStringLiteral("TESCA"), QStringLiteral("PROVINCIA DEL VALDORA")}, tnr, 7.6, true);
    // r is refilled for NCARP, starting with the agent caption at 2.0 cm by 5.5 cm, 8.7 points
    // bold.
    r = {{QStringLiteral("N° AGENTE  DE  RETENCION :"), 2.0 * TwipsPorCm, 5.5 * TwipsPorCm, 8.7, true, tnr, true}};
    // Heading lines sit 0.32 cm apart starting 2.8 cm down, so the fifth is at 2.8 + 0.32 × 4 =
    // 4.08 cm.
    for (int i = 0; i < 5; ++i)
        r.append({cabecera[i], 2.2 * TwipsPorCm, (2.8 + 0.32 * i) * TwipsPorCm, 7.6, true, tnr, true});
    // The form's fixed texts come in centimetres, unlike the certificate's millimetres.
    for (const FormularioNCARP::Texto& t : FormularioNCARP::TextosFijos())
        r.append({t.texto, t.x * TwipsPorCm, t.y * TwipsPorCm, t.tamano, t.negrita, tnr});
    // The placed captions are checked first; the four captions after them give only text, size and
    // weight, with x and y at 0 and holgura -1.
    distintos = Distintos(ncarp.Pagina(0), r);
    // The captions on the right of the agent's lines, whose places the form leaves open.
    distintos += Distintos(ncarp.Pagina(0),
                           {{QStringLiteral("FECHA :"), 0, 0, 8.7, true, tnr},
                            {QStringLiteral("N°AGENTE  DE  PERCEPCION :"), 0, 0, 8.7, true, tnr},
                            {QStringLiteral("N° DE  I.S.I..B.:"), 0, 0, 8.7, true, tnr},
                            {QStringLiteral("RETENIDO / PERCIBIDO"), 0, 0, 7.6, true, tnr}},
                           -1);
    EXPECT_TRUE(distintos.isEmpty()) << "NCARP\n" << distintos.join('\n').toStdString();

    for (bool percepcion : {false, true}) {
        SCOPED_TRACE(percepcion ? "AP01, AP02" : "AR01, IB16");
        VSPrinter boleta;
        ImprimirBoleta(boleta, percepcion, false);
        // r is emptied and refilled with the labels of the three copies, k = 0, 1 and 2, each
        // taken from the artwork's own table.
        r.clear();
        for (int k = 0; k < 3; ++k) r += Rotulos(ImpresionARP::EtiquetasBoleta(percepcion, k));
        distintos = Distintos(boleta.Pagina(0), r);
        EXPECT_TRUE(distintos.isEmpty()) << distintos.join('\n').toStdString();

        VSPrinter ddjj;
        // Printed at capacity so the body's 30 lines make two pages; if they do not, ASSERT_EQ
        // stops the test before page 1 is read.
        ImprimirDeclaracion(ddjj, percepcion, true); // two pages
        ASSERT_EQ(ddjj.PageCount(), 2);
        for (int p = 0; p < 2; ++p) {
            // Both pages must show the same labels, since the heading is printed on each new page.
            distintos = Distintos(ddjj.Pagina(p), Rotulos(ImpresionARP::EtiquetasDeclaracion(percepcion)));
            EXPECT_TRUE(distintos.isEmpty()) << "page " << p + 1 << "\n" << distintos.join('\n').toStdString();
        }

        // Every label the form names must exactly match one of page 0's texts, on the slip or on
        // the declaration.
        for (const bool esBoleta : {true, false})
            for (const QString& e : EtiquetasDeLaForma(percepcion, esBoleta))
                EXPECT_TRUE((esBoleta ? boleta : ddjj).Pagina(0).Textos().contains(e)) << e.toStdString();
    }
}

// The slip's amount in words at 10 points bold for every amount up to
// 999.999.999,99: on one line after "SON :" while it holds it, else on two,
// the second across the slip; every word printed, in every copy.
TEST(FormasAgentes, SlipAmountInWordsAtTenPointsOnOneOrTwoLines)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    // Each amount comes with the number of lines its words must take on the slip.
    const struct {
        const char* importe;
        int lineas;
    } casos[] = {{"1,00", 1},           {"3.860,31", 1},       {"123.456,78", 2},
                 {"1.234.567,89", 2},   {"9.999.999,99", 2},   {"77.777.777,77", 2},
                 {"454.454.454,99", 2}, {"777.777.777,77", 2}, {"999.999.999,99", 2}};
    // Uses the ordinary slip with the amount replaced and its words taken from NumeroEnLetras, so
    // the words are as long as the program writes them.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        ImpresionARP::DatosBoleta d = Boleta(false);
        d.importe = QString::fromLatin1(c.importe);
        d.enLetras = MiModulo::Util().NumeroEnLetras(d.importe);
        VSPrinter vp;
        vp.StartDoc();
        ImpresionARP::ImprimirBoleta(vp, d);
        vp.EndDoc();
        // Only the largest amount is captured, under the name boleta_letras.
        if (d.importe == QLatin1String("999.999.999,99")) Maquetacion::Capturar(vp, QStringLiteral("boleta_letras"));
        // Here cut texts also count as failures: unlike Revisar, no cut is allowed at all.
        const QStringList faltas = Maquetacion::Faltas(vp) + Maquetacion::Cortados(vp);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        for (int k = 0; k < 3; ++k) {
            // The copy's texts between the amount's row and the bar code's box.
            QStringList lineas;
            for (const OperacionPagina& o : vp.Pagina(0).ops) {
                // Copies are 9.92 cm apart, so y is the position within copy k. A text 25.60 cm
                // down in copy 2 gives 25.60 − 19.84 = 5.76, inside the 5.1 to 6.0 band.
                const double y = o.rect.top() / TwipsPorCm - 9.92 * k;
                // Size-7 texts in the band are skipped, leaving only the words to check.
                if (o.tipo != OperacionPagina::Texto || y < 5.1 || y > 6.0 || o.tamano == 7) continue;
                EXPECT_EQ(o.tamano, 10) << o.texto.toStdString();
                EXPECT_TRUE(o.negrita);
                // The first line starts at 9.96 cm, after "SON :", and any second line starts at
                // 0.9 cm and runs across the slip.
                EXPECT_NEAR(o.rect.left() / TwipsPorCm, lineas.isEmpty() ? 9.96 : 0.9, 0.001) << o.texto.toStdString();
                lineas << o.texto;
            }
            // Joined with blanks, the lines must give the words exactly, so no word can be lost or
            // split at the break.
            EXPECT_EQ(lineas.size(), c.lineas) << k << " " << lineas.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(lineas.join(QLatin1Char(' ')), d.enLetras) << k;
        }
    }
}
