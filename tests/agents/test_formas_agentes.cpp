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
#include "shell/MiModulo.h"
#include "support/Maquetacion.h"

#include <QDate>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const auto Ancho = Maquetacion::AnchoConRelieve;
// An ordinary text with accented capitals and descenders.
QString Comun(const char* texto) { return Maquetacion::kRelieve + QLatin1Char(' ') + QString::fromUtf8(texto); }

const QString kLetras =
    QStringLiteral("NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99/100");

void Revisar(const VSPrinter& vp, const QString& nombre, int cortadosEsperados)
{
    Maquetacion::Capturar(vp, nombre);
    const QStringList faltas = Maquetacion::Faltas(vp);
    EXPECT_TRUE(faltas.isEmpty()) << nombre.toStdString() << "\n" << faltas.join(QLatin1Char('\n')).toStdString();
    // What is cut is always a text field of wide capitals, never an amount,
    // a date or a number.
    const QStringList cortados = Maquetacion::Cortados(vp);
    EXPECT_EQ(cortados.size(), cortadosEsperados) << nombre.toStdString() << "\n"
                                                  << cortados.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(cortados.filter(QRegularExpression(QStringLiteral("^page \\d+: Ñg(ÁjÉpÍqÓyÚ)?WWW"))).size(),
              cortados.size());
}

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

ImpresionARP::Cuerpo CuerpoDeclaracion(bool limite)
{
    ImpresionARP::Cuerpo c;
    c.leido = true;
    const int n = limite ? 30 : 3;
    for (int i = 0; i < n; ++i) {
        const double importe = limite ? 9999999.99 : 3860.31 + i;
        c.lineas.push_back(
            {QDate(2005, 3, 1 + i % 28), limite ? QStringLiteral("9999999") : QString::number(4711 + i), importe});
        c.totalRegistro += importe;
        c.totalDepositado += importe;
    }
    return c;
}

CertificadoRetencion::Datos Certificado(bool limite)
{
    CertificadoRetencion::Datos d;
    // The long texts of each row carry accented capitals and descenders.
    auto t = [limite](int n, const char* comun) {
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
    d.alicuota = limite ? QStringLiteral("100,00") : QStringLiteral("3,50");
    d.importe = limite ? QStringLiteral("9.999.999,99") : QStringLiteral("3.860,31");
    d.enLetras = limite ? kLetras : QStringLiteral("TRES MIL OCHOCIENTOS SESENTA CON 31/100");
    d.lugar = t(50, "SAN MIGUEL DE TUCUMAN");
    d.lugarFecha = QStringLiteral("05/03/2005");
    return d;
}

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
    Regional::Alcance perfil{Regional::Perfil{}};
    for (bool limite : {false, true}) {
        const QString caso = limite ? QStringLiteral("al_limite") : QStringLiteral("comun");
        SCOPED_TRACE(caso.toStdString());
        for (bool percepcion : {false, true}) {
            VSPrinter boleta;
            boleta.StartDoc();
            ImpresionARP::DatosBoleta b = Boleta(limite);
            b.percepcion = percepcion;
            ImpresionARP::ImprimirBoleta(boleta, b);
            boleta.EndDoc();
            // At capacity: the agent's name (80 wide capitals, 11.4 cm), once a copy.
            Revisar(boleta, QStringLiteral("boleta_%1_%2").arg(percepcion ? "ap01" : "ar01", caso), limite ? 3 : 0);

            VSPrinter ddjj;
            ImpresionARP::DatosDeclaracion dd = Declaracion(limite);
            dd.percepcion = percepcion;
            QObject::connect(&ddjj, &VSPrinter::NewPageEvent, [&] { ImpresionARP::ImprimirCabecera(ddjj, dd); });
            ddjj.StartDoc();
            ImpresionARP::ImprimirCuerpo(ddjj, CuerpoDeclaracion(limite));
            ddjj.EndDoc();
            // At capacity: the agent's name in the heading of each of the two pages.
            Revisar(ddjj, QStringLiteral("ddjj_%1_%2").arg(percepcion ? "ap02" : "ib16", caso), limite ? 2 : 0);
        }
        VSPrinter certificado;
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

// The slip's amount in words at 10 points bold for every amount up to
// 999.999.999,99: on one line after "SON :" while it holds it, else on two,
// the second across the slip; every word printed, in every copy.
TEST(FormasAgentes, SlipAmountInWordsAtTenPointsOnOneOrTwoLines)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    const struct {
        const char* importe;
        int lineas;
    } casos[] = {{"1,00", 1},           {"3.860,31", 1},       {"123.456,78", 2},
                 {"1.234.567,89", 2},   {"9.999.999,99", 2},   {"77.777.777,77", 2},
                 {"454.454.454,99", 2}, {"777.777.777,77", 2}, {"999.999.999,99", 2}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.importe);
        ImpresionARP::DatosBoleta d = Boleta(false);
        d.importe = QString::fromLatin1(c.importe);
        d.enLetras = MiModulo::Util().NumeroEnLetras(d.importe);
        VSPrinter vp;
        vp.StartDoc();
        ImpresionARP::ImprimirBoleta(vp, d);
        vp.EndDoc();
        if (d.importe == QLatin1String("999.999.999,99")) Maquetacion::Capturar(vp, QStringLiteral("boleta_letras"));
        const QStringList faltas = Maquetacion::Faltas(vp) + Maquetacion::Cortados(vp);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        for (int k = 0; k < 3; ++k) {
            // The copy's texts between the amount's row and the bar code's box.
            QStringList lineas;
            for (const OperacionPagina& o : vp.Pagina(0).ops) {
                const double y = o.rect.top() / TwipsPorCm - 9.92 * k;
                if (o.tipo != OperacionPagina::Texto || y < 5.1 || y > 6.0 || o.tamano == 7) continue;
                EXPECT_EQ(o.tamano, 10) << o.texto.toStdString();
                EXPECT_TRUE(o.negrita);
                EXPECT_NEAR(o.rect.left() / TwipsPorCm, lineas.isEmpty() ? 9.96 : 0.9, 0.001) << o.texto.toStdString();
                lineas << o.texto;
            }
            EXPECT_EQ(lineas.size(), c.lineas) << k << " " << lineas.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(lineas.join(QLatin1Char(' ')), d.enLetras) << k;
        }
    }
}
