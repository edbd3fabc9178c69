// The annual return's pages without the window: the two page records against
// fixtures written from the pages' field lists, the printed forms of the
// values (amounts, dates, the name cut to 35, the closing date), the fitting
// into boxes, every value inside its box of the drawn sheet and clear of the
// sheet's captions, and the stamp's place by page.
#include "annual/HojasCP02.h"
#include "annual/ImpresionCP02.h"
#include "annual/PaginasCP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "helper_impresion_cp02.h"
#include "platform/Grilla.h"
#include "platform/VSPrinter.h"
#include "shell/Mancha.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"
#include "shell/SecuenciaImpresion.h"
#include "platform/Dialogos.h"
#include "support/Maquetacion.h"

#include <QHash>
#include <functional>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace CP02;
using HojaFormulario::ValorImpreso;

namespace {

const QString kNombre42 = QStringLiteral("GONZALEZ FERNANDEZ MARIA DE LOS ANGELES SA");

// What the window would show.
struct Ventanilla {
    QHash<QString, QString> textos;
    XArrayDB act, mes;
    QHash<int, QString> pie1, pie2;

    Ventanilla()
    {
        ImpAnualConCeros(act);
        AnticipoConMeses(mes);
        textos = {{"Entero_0", "2004"},
                  {"Text1_0", kNombre42},
                  {"Text1_3", "20-12345678/6"},
                  {"Text1_2", "901-234567/01"},
                  {"Text1_35", "SAN MARTIN"},
                  {"Text1_36", "1234"},
                  {"Text1_37", "B"},
                  {"Text1_38", "PB"},
                  {"Text1_40", "3"},
                  {"Text1_39", "C"},
                  {"Text1_41", "12"},
                  {"Text1_42", "SAN PEDRO"},
                  {"Text1_16", " 0388"},
                  {"Text1_17", "4223344 "},
                  {"Text1_1", "JUJUY"},
                  {"Text1_18", "4600"},
                  {"Text1_5", "30/06"},
                  {"Text1_4", "RESPONSABLE INSCRIPTO"},
                  {"NumEmpleados", "9"},
                  {"Numero_4", "1.234,50"},
                  {"Numero_5", "100,00"},
                  {"Numero_7", ""},
                  {"Numero_0", "1.134,50"},
                  {"Numero_1", "0,00"},
                  {"Text2_10", "LEY 1234"},
                  {"Text2_11", "77"},
                  {"Entero_10", "2003"},
                  {"Numero_10", "50"},
                  {"Fecha_10", "01/07/2002"},
                  {"Fecha_11", "31/12/2004"},
                  {"Numero_12", "5.000,00"},
                  {"Fecha_30", "no es fecha"}};
        act.SetValue(0, ColCodigo, QStringLiteral("523110"));
        act.SetValue(0, ColActividad, QStringLiteral("Com2:FERRETERIA"));
        act.SetValue(0, ColBase, 2345.678);
        act.SetValue(0, ColAlicuota, 3.5);
        act.SetValue(0, ColZirodozo, 82.09873);
        act.SetValue(0, ColNumEmp, QStringLiteral("4"));
        act.SetValue(1, ColCodigo, QStringLiteral("11"));
        act.SetValue(1, ColActividad, QStringLiteral("Com1:KIOSCO"));
        act.SetValue(1, ColAlicuota, QStringLiteral("abc"));
        act.SetValue(1, ColNumEmp, QStringLiteral("9"));
        mes.SetValue(0, ColFechaPago, QStringLiteral("no es fecha"));
        mes.SetValue(2, ColSaldo, -75.0);
        mes.SetValue(6, ColFechaPago, QStringLiteral("20/07/2004"));
        mes.SetValue(6, ColBaseMes, QStringLiteral("1.000,00"));
        pie1 = {{ColBase, "2.345,68"}, {ColZirodozo, "82,10"}};
        pie2 = {{ColBaseMes, "1.000,00"}, {ColSaldo, "-75,00"}};
    }

    PaginasCP02::Fuente Fuente() const
    {
        PaginasCP02::Fuente f;
        f.numero = QStringLiteral("123456789");
        f.texto = [this](const QString& n) { return textos.value(n); };
        f.actividades = &act;
        f.meses = &mes;
        f.pie = [this](int g, int c) { return (g == 1 ? pie1 : pie2).value(c); };
        f.titulo = CP02::TituloColumna;
        f.rotulo = [](const QString& n) {
            const QHash<QString, QString> r = {{"Numero_4", "Zirodozo"},
                                               {"Numero_5", "Retenciones y Otros Pagos"},
                                               {"Numero_7", "Importe Depositado sin recargos"},
                                               {"Numero_0", "Saldo a favor de Tesca"},
                                               {"Numero_1", "Saldo a favor del Contribuyente"}};
            return r.value(n);
        };
        return f;
    }
};

// Fields of the record as the pages' field lists give them.
QStringList Registro1()
{
    QStringList r = {"123456789", "2004", kNombre42, "20-12345678/6", "901-234567/01", "SAN MARTIN", "1234", "B", "PB",
                     "3",         "C",    "12",      "SAN PEDRO",     "0388 4223344",  "JUJUY",      "4600"};
    r << QStringList{"523110", "4", "2345.67", "3.50", "82.09"};
    r << QStringList{"11", "9", "", "", ""};
    for (int i = 2; i < 30; ++i) r << QStringList{"", "", "", "", ""};
    r << "2345.68"
      << "82.10";
    for (int m = 0; m < 12; ++m) {
        QStringList g(8);
        if (m == 2) g[6] = QStringLiteral("-75.00");
        if (m == 6) g[0] = QStringLiteral("20-7-2004"), g[1] = QStringLiteral("1000.00");
        r << g;
    }
    r << QStringList{"1000.00", "", "", "", "", "-75.00", ""};
    return r;
}

QStringList Registro2()
{
    QStringList r = {"123456789", "2004", "1234.50", "100.00", "", "1134.50", "0.00"};
    r << QStringList{"LEY 1234", "77", "2003", "50.00", "1-7-2002", "31-12-2004", "5000.00"};
    for (int k = 2; k <= 5; ++k) r << QStringList(7);
    r << "30-06-2004"
      << "9"
      << "RESPONSABLE INSCRIPTO";
    return r;
}

QString Unir(const QStringList& campos) { return campos.join(QLatin1Char('|')) + QLatin1Char('|'); }

// The text operations of the values, in the order of the page's values (empty ones print nothing).
struct Dibujada {
    VSPrinter vp;
    int desde = 0;
    QVector<const ValorImpreso*> valores;
    // `enCajas`: each value fitted into its box of the sheet, as the print does.
    Dibujada(int hoja, const PaginasCP02::Pagina& p, bool enCajas = false)
    {
        vp.FijarResolucion(600);
        vp.StartDoc();
        HojasCP02::Dibujar(vp, hoja);
        desde = int(vp.Pagina(0).ops.size());
        for (const ValorImpreso& v : p.valores) {
            HojaFormulario::Poner(vp, v, enCajas ? HojaFormulario::CajaDe(HojasCP02::Hoja(hoja), v.item) : nullptr);
            if (!v.texto.isEmpty()) valores << &v;
        }
        vp.EndDoc();
    }
    const OperacionPagina& Op(int i) const { return vp.Pagina(0).ops[size_t(desde + i)]; }
    const OperacionPagina* DeItem(const QString& item) const
    {
        for (int i = 0; i < valores.size(); ++i)
            if (valores[i]->item == item) return &Op(i);
        return nullptr;
    }
};

double Cm(double twips) { return twips / TwipsPorCm; }

} // namespace

TEST(PaginasCP02, RecordsFollowTheFieldListsOfBothPages)
{
    const Ventanilla v;
    const PaginasCP02::Pagina p1 = PaginasCP02::Hoja1(v.Fuente());
    EXPECT_EQ(p1.registro.Campos(), 271);
    EXPECT_EQ(p1.registro.Texto(), Unir(Registro1()));
    const PaginasCP02::Pagina p2 = PaginasCP02::Hoja2(v.Fuente());
    EXPECT_EQ(p2.registro.Campos(), 45);
    EXPECT_EQ(p2.registro.Texto(), Unir(Registro2()));
    // Field 191 is March's balance.
    EXPECT_EQ(p1.registro.Texto().split(QLatin1Char('|')).at(190), QStringLiteral("-75.00"));
}

TEST(PaginasCP02, SeparatorsAndLineBreaksInFreeTextAddNoField)
{
    // Every free-text box holding the record's separator and line breaks
    // records as the same text with blanks in their place.
    const Ventanilla normal;
    Ventanilla hostil = normal, blancos = normal;
    for (auto it = normal.textos.cbegin(); it != normal.textos.cend(); ++it) {
        if (!it.key().startsWith("Text")) continue;
        hostil.textos[it.key()] = it.value() + QStringLiteral("X|A\r\nB\nY");
        blancos.textos[it.key()] = it.value() + QStringLiteral("X A  B Y");
    }
    for (int hoja : {1, 2}) {
        SCOPED_TRACE(hoja);
        const auto pagina = [hoja](const Ventanilla& v) {
            return hoja == 1 ? PaginasCP02::Hoja1(v.Fuente()) : PaginasCP02::Hoja2(v.Fuente());
        };
        const PaginasCP02::Pagina p = pagina(hostil);
        EXPECT_EQ(p.registro.Campos(), pagina(normal).registro.Campos());
        EXPECT_EQ(p.registro.Texto().count(QLatin1Char('|')), p.registro.Campos());
        EXPECT_EQ(p.registro.Texto(), pagina(blancos).registro.Texto());
        const QString linea = Presentacion::LineaPresentacion(p.registro.Texto());
        EXPECT_FALSE(linea.contains(QLatin1Char('\r')) || linea.contains(QLatin1Char('\n')));
    }
}

TEST(PaginasCP02, PrintedFormsOfTheValues)
{
    const Ventanilla v;
    const PaginasCP02::Pagina p1 = PaginasCP02::Hoja1(v.Fuente());
    const struct {
        const char* item;
        const char* texto;
    } casos[] = {
        {"P1.3", "GONZALEZ FERNANDEZ MARIA DE LOS ANG"}, // the first 35 characters
        {"P1.14", "0388 4223344"},
        {"A0.0", "523110"},
        {"A0.1", "FERRETERIA"}, // without the business tag
        {"A0.3", "2.345,68"},
        {"A0.4", "3,50"},
        {"A0.5", "82,10"},
        {"A1.4", ""}, // not a number: nothing printed
        {"TA.3", "2.345,68"},
        {"M0.1", "no es fecha"}, // the date column as typed
        {"M2.7", "-75,00"},
        {"M6.1", "20/07/2004"},
    };
    for (const auto& c : casos) {
        const ValorImpreso* x = p1.Buscar(QString::fromLatin1(c.item));
        ASSERT_NE(x, nullptr) << c.item;
        EXPECT_EQ(x->texto, QString::fromUtf8(c.texto)) << c.item;
    }
    EXPECT_DOUBLE_EQ(p1.Buscar(QStringLiteral("M0.2"))->y, 21.61);
    EXPECT_DOUBLE_EQ(p1.Buscar(QStringLiteral("M0.3"))->y, 21.65);
    EXPECT_FALSE(p1.Buscar(QStringLiteral("P1.1"))->negrita);

    const PaginasCP02::Pagina p2 = PaginasCP02::Hoja2(v.Fuente());
    EXPECT_EQ(p2.Buscar(QStringLiteral("Cierre"))->texto, QStringLiteral("30/06/2004"));
    EXPECT_EQ(p2.Buscar(QStringLiteral("Igual"))->texto, QStringLiteral("="));
    EXPECT_EQ(p2.Buscar(QStringLiteral("P2.3"))->texto, QStringLiteral("1.234,50")); // as the box holds it
    EXPECT_EQ(p2.Buscar(QStringLiteral("E3.5"))->texto, QStringLiteral("no es fecha"));
}

TEST(PaginasCP02, ValuesAreFittedIntoTheirBoxes)
{
    Ventanilla v;
    v.act.SetValue(2, ColCodigo, QStringLiteral("22"));
    v.act.SetValue(2, ColBase, QStringLiteral("99999999999,99"));
    const PaginasCP02::Pagina p1 = PaginasCP02::Hoja1(v.Fuente());
    const Dibujada d1(1, p1);
    // Too wide: shortened with "...", from the box's left edge; recorded whole.
    const OperacionPagina* ancho = d1.DeItem(QStringLiteral("A2.3"));
    ASSERT_NE(ancho, nullptr);
    EXPECT_TRUE(ancho->texto.endsWith(QLatin1String("..."))) << ancho->texto.toStdString();
    EXPECT_TRUE(QStringLiteral("99.999.999.999,99").startsWith(ancho->texto.chopped(3)));
    EXPECT_NEAR(Cm(ancho->rect.left()), 14.95, 0.001);
    EXPECT_TRUE(p1.registro.Texto().contains(QLatin1String("|22||99999999999.99||")));
    // Right-aligned amounts end at the box's right edge.
    EXPECT_NEAR(Cm(d1.DeItem(QStringLiteral("A0.3"))->rect.right()), 14.95 + 1.6, 0.001);

    const PaginasCP02::Pagina p2 = PaginasCP02::Hoja2(v.Fuente());
    const Dibujada d2(2, p2);
    for (const char* item : {"P2.3", "P2.4", "P2.6", "P2.7"}) {
        const OperacionPagina* o = d2.DeItem(QString::fromLatin1(item));
        ASSERT_NE(o, nullptr) << item;
        EXPECT_NEAR(Cm(o->rect.right()), 17.20, 0.001) << item;
    }
    // A date in mode 1 starts half its own width right of the box's left edge.
    const OperacionPagina* inicio = d2.DeItem(QStringLiteral("E1.5"));
    ASSERT_NE(inicio, nullptr);
    EXPECT_NEAR(inicio->rect.left(), 11.50 * TwipsPorCm + inicio->rect.width() / 2, 1.0);
    EXPECT_GT(Cm(inicio->rect.left()), 12.0);
}

TEST(PaginasCP02, EveryValueInsideItsBoxAndClearOfTheCaptions)
{
    // A full return: every row and month filled with wide values.
    Ventanilla v;
    for (int r = 0; r < kFilasImpAnual; ++r) {
        v.act.SetValue(r, ColCodigo, QStringLiteral("523110"));
        v.act.SetValue(r, ColActividad, QStringLiteral("Com12:VENTA AL POR MENOR DE ARTICULOS DE FERRETERIA"));
        v.act.SetValue(r, ColBase, 999999.99);
        v.act.SetValue(r, ColAlicuota, 10.5);
        v.act.SetValue(r, ColZirodozo, 99999.99);
        v.act.SetValue(r, ColNumEmp, QStringLiteral("9999"));
    }
    for (int m = 0; m < kFilasAnticipo; ++m) {
        v.mes.SetValue(m, ColFechaPago, QStringLiteral("28/02/2005"));
        for (int c = ColBaseMes; c <= ColDepositos; ++c) v.mes.SetValue(m, c, -99999.99);
    }
    for (int c = ColBaseMes; c <= ColDepositos; ++c) v.pie2[c] = QStringLiteral("-99.999,99");
    v.pie2[ColBaseMes] = QStringLiteral("9.999,99");
    v.pie1 = {{ColBase, "99.999,99"}, {ColZirodozo, "9.999,99"}};
    for (int k = 1; k <= 5; ++k) {
        v.textos[QStringLiteral("Text2_%1").arg(10 * k)] = QStringLiteral("RESOLUCION GENERAL 1234/04");
        v.textos[QStringLiteral("Text2_%1").arg(10 * k + 1)] = QStringLiteral("12345");
        v.textos[QStringLiteral("Entero_%1").arg(10 * k)] = QStringLiteral("2004");
        v.textos[QStringLiteral("Numero_%1").arg(10 * k)] = QStringLiteral("100,00");
        v.textos[QStringLiteral("Fecha_%1").arg(10 * k)] = QStringLiteral("31/12/2004");
        v.textos[QStringLiteral("Fecha_%1").arg(10 * k + 1)] = QStringLiteral("31/12/2004");
        v.textos[QStringLiteral("Numero_%1").arg(10 * k + 2)] = QStringLiteral("99.999.999,99");
    }
    v.textos[QStringLiteral("NumEmpleados")] = QStringLiteral("9999");
    v.textos[QStringLiteral("Text1_35")] = QStringLiteral("AVENIDA PRESIDENTE ROQUE SAENZ PE");
    v.textos[QStringLiteral("Text1_42")] = QStringLiteral("SAN SALVADOR DE JUJUY");

    for (int hoja = 1; hoja <= 2; ++hoja) {
        const PaginasCP02::Pagina p = hoja == 1 ? PaginasCP02::Hoja1(v.Fuente()) : PaginasCP02::Hoja2(v.Fuente());
        const Dibujada d(hoja, p);
        CapturarPaginas(d.vp, QStringLiteral("cp02_llena_hoja%1").arg(hoja));
        const auto& hojaTabla = HojasCP02::Hoja(hoja);
        ASSERT_EQ(int(d.vp.Pagina(0).ops.size()) - d.desde, d.valores.size());
        for (int i = 0; i < d.valores.size(); ++i) {
            const ValorImpreso& val = *d.valores[i];
            const OperacionPagina& o = d.Op(i);
            const HojaFormulario::Elemento* caja = HojaFormulario::CajaDe(hojaTabla, val.item);
            ASSERT_NE(caja, nullptr) << val.item.toStdString();
            EXPECT_FALSE(o.texto.endsWith(QLatin1String("..."))) << val.item.toStdString();
            const QRectF r = o.rect;
            // The glyphs inside the box (a row's box reaches from the rule
            // above it to the rule under its descenders).
            EXPECT_TRUE(Maquetacion::Dentro(o,
                                            QRectF(QPointF(caja->x1 * TwipsPorCm, caja->y1 * TwipsPorCm),
                                                   QPointF(caja->x2 * TwipsPorCm, caja->y2 * TwipsPorCm))))
                << hoja << " " << val.item.toStdString() << " " << Cm(Maquetacion::Cuerpo(o).bottom()) << " "
                << Cm(Maquetacion::Cuerpo(o).right()) << " " << caja->y2;
            // Clear of every caption, title and head of the sheet (the glyphs'
            // height, not the line's spacing below them).
            const QRectF cuerpo(r.left(), r.top(), r.width(), r.height() * 0.8);
            for (int k = 0; k < d.desde; ++k) {
                const OperacionPagina& s = d.vp.Pagina(0).ops[size_t(k)];
                if (s.tipo != OperacionPagina::Texto) continue;
                const QRectF sr(s.rect.left(), s.rect.top(), s.rect.width(), s.rect.height() * 0.8);
                EXPECT_FALSE(cuerpo.intersects(sr))
                    << hoja << " " << val.item.toStdString() << " over \"" << s.texto.toStdString() << "\"";
            }
        }
    }
}

TEST(PaginasCP02, TheStampHasItsPlaceOnPagesOneAndTwoOnly)
{
    EXPECT_EQ(ImpresionCP02::LugarMancha(1), QRectF(3969, 25.9 * 567, 3969, 2.5 * 567));
    EXPECT_EQ(ImpresionCP02::LugarMancha(2), QRectF(3969, 12474, 3969, 3.3 * 567));
    EXPECT_TRUE(ImpresionCP02::LugarMancha(3).isEmpty());

    // Page 3: no stamp, the line still appended.
    QTemporaryDir dir;
    const QString anterior = MiModulo::MiPath;
    MiModulo::MiPath = dir.path() + QStringLiteral("/");
    VSPrinter vp;
    vp.StartDoc();
    QString linea = QStringLiteral("V1.0|AÑO|OK");
    ImpresionCP02::Imp_Mancha(vp, linea, 3);
    EXPECT_TRUE(vp.Pagina(0).CodigosBarras().empty());
    ImpresionCP02::Imp_Mancha(vp, linea, 2);
    EXPECT_EQ(vp.Pagina(0).CodigosBarras().size(), 1u);
    QString error;
    QString primera = QStringLiteral("V1.0|1|OK");
    ASSERT_TRUE(ImpresionCP02::Diskette_CP02(QStringLiteral("000000050"), primera, 1, &error));
    ASSERT_TRUE(ImpresionCP02::Diskette_CP02(QStringLiteral("000000050"), linea, 3, &error));
    EXPECT_TRUE(linea.isEmpty());
    EXPECT_EQ(LineasArchivo(dir.path() + QStringLiteral("/Archivos/CP02_000000050.txt"), QStringLiteral("000000050")),
              (QStringList{"V1.0|1|OK", "V1.0|AÑO|OK"}));
    MiModulo::MiPath = anterior;
}

TEST(PaginasCP02, ALineNoSymbolHoldsLeavesThePageWithoutStampAndTheFileWhole)
{
    QTemporaryDir dir;
    const QString anterior = MiModulo::MiPath;
    MiModulo::MiPath = dir.path() + QStringLiteral("/");
    PaginasCP02::Pagina p;
    // A record of 2700 characters and more that no compaction shortens.
    for (int i = 0; p.registro.Texto().size() < 2800; ++i)
        p.registro.Agregar(QStringLiteral("%1aZ%2qW").arg(i * 7919 % 1000).arg(i));
    VSPrinter vp;
    vp.StartDoc();
    QString error;
    ASSERT_TRUE(ImpresionCP02::ImprimirPagina(vp, 1, p, QStringLiteral("000000001"), &error)) << error.toStdString();
    EXPECT_TRUE(vp.Pagina(0).CodigosBarras().empty());
    const QStringList lineas =
        LineasArchivo(dir.path() + QStringLiteral("/Archivos/CP02_000000001.txt"), QStringLiteral("000000001"));
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].endsWith(QLatin1String("|FDat")));
    const int version = int(Presentacion::LineaPresentacion(QString()).size()) - 3; // "V1.0|" of "V1.0||OK"
    EXPECT_EQ(lineas[0].size(), version + 2700 + 5);
    MiModulo::MiPath = anterior;
}

namespace {

// A return whose every field holds what its record field can carry: texts of
// wide capitals, accented capitals and descenders to the field's width, amounts just below a thousand million,
// all thirty activities and twelve months filled.
Ventanilla AlLimite()
{
    const auto Ancho = Maquetacion::AnchoConRelieve;
    Ventanilla v;
    v.textos = {
        {"Entero_0", "2004"},    {"Text1_0", Ancho(80)},  {"Text1_3", "99-99999999-9"}, {"Text1_2", "999-999999/99"},
        {"Text1_35", Ancho(50)}, {"Text1_36", Ancho(6)},  {"Text1_37", Ancho(6)},       {"Text1_38", Ancho(2)},
        {"Text1_40", Ancho(2)},  {"Text1_39", Ancho(4)},  {"Text1_41", Ancho(4)},       {"Text1_42", Ancho(25)},
        {"Text1_16", Ancho(6)},  {"Text1_17", Ancho(14)}, {"Text1_1", Ancho(50)},       {"Text1_18", Ancho(5)},
        {"Text1_5", "30/06"},    {"Text1_4", Ancho(50)},  {"NumEmpleados", "999999999"}};
    const QString maximo = QStringLiteral("999.999.999,99");
    for (int i : {4, 5, 7, 0, 1}) v.textos[QStringLiteral("Numero_%1").arg(i)] = maximo;
    for (int k = 1; k <= 5; ++k) {
        v.textos[QStringLiteral("Text2_%1").arg(10 * k)] = Ancho(50);
        v.textos[QStringLiteral("Text2_%1").arg(10 * k + 1)] = Ancho(50);
        v.textos[QStringLiteral("Entero_%1").arg(10 * k)] = QStringLiteral("9999");
        v.textos[QStringLiteral("Numero_%1").arg(10 * k)] = QStringLiteral("100,00");
        v.textos[QStringLiteral("Fecha_%1").arg(10 * k)] = QStringLiteral("28/02/2004");
        v.textos[QStringLiteral("Fecha_%1").arg(10 * k + 1)] = QStringLiteral("31/12/2004");
        v.textos[QStringLiteral("Numero_%1").arg(10 * k + 2)] = maximo;
    }
    for (int r = 0; r < kFilasImpAnual; ++r) {
        v.act.SetValue(r, ColCodigo, QStringLiteral("9999999999"));
        v.act.SetValue(r, ColActividad, QStringLiteral("Com1:") + Ancho(60));
        v.act.SetValue(r, ColBase, 999999999.99);
        v.act.SetValue(r, ColAlicuota, 100.0);
        v.act.SetValue(r, ColZirodozo, 999999999.99);
        v.act.SetValue(r, ColNumEmp, QStringLiteral("999999999"));
    }
    for (int m = 0; m < kFilasAnticipo; ++m) {
        v.mes.SetValue(m, ColFechaPago, QStringLiteral("28/02/2005"));
        for (int c = ColBaseMes; c <= ColDepositos; ++c) v.mes.SetValue(m, c, -999999999.99);
    }
    v.pie1 = {{ColBase, maximo}, {ColZirodozo, maximo}};
    for (int c = ColBaseMes; c <= ColDepositos; ++c) v.pie2[c] = QStringLiteral("-") + maximo;
    return v;
}

// The ordinary return with accented capitals and descenders in every text it prints.
Ventanilla ConRelieve()
{
    Ventanilla v;
    for (const char* n : {"Text1_0", "Text1_35", "Text1_42", "Text1_1", "Text1_4", "Text2_10"})
        v.textos[QString::fromLatin1(n)] = Maquetacion::kRelieve + QLatin1Char(' ') + v.textos[QString::fromLatin1(n)];
    for (int r = 0; r < 2; ++r)
        v.act.SetValue(r, ColActividad,
                       v.act.Value(r, ColActividad).toString() + QLatin1Char(' ') + Maquetacion::kRelieve);
    return v;
}

} // namespace

// Both pages printed as the window prints them (sheet, values in their boxes,
// stamp, file line), with ordinary values and at capacity: every value inside
// its box, no text over another or across a rule, "..." nowhere, and the
// record and the stamp those of the line written.
TEST(PaginasCP02, PagesWholeAndCleanWithOrdinaryValuesAndAtCapacity)
{
    QTemporaryDir dir;
    const QString anterior = MiModulo::MiPath;
    MiModulo::MiPath = dir.path() + QStringLiteral("/");
    const struct {
        const char* nombre;
        Ventanilla v;
    } casos[] = {{"ordinaria", ConRelieve()}, {"al_limite", AlLimite()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const PaginasCP02::Pagina paginas[2] = {PaginasCP02::Hoja1(c.v.Fuente()), PaginasCP02::Hoja2(c.v.Fuente())};
        VSPrinter vp;
        vp.FijarResolucion(600);
        vp.StartDoc();
        QString error;
        ASSERT_TRUE(ImpresionCP02::ImprimirPagina(vp, 1, paginas[0], QStringLiteral("000000007"), &error));
        vp.NewPage();
        ASSERT_TRUE(ImpresionCP02::ImprimirPagina(vp, 2, paginas[1], QStringLiteral("000000007"), &error));
        vp.EndDoc();
        Maquetacion::Capturar(vp, QStringLiteral("cp02_%1").arg(QString::fromLatin1(c.nombre)));
        const QStringList faltas = Maquetacion::Faltas(vp);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        QStringList cortados, menores;
        // The sheets with their totals' boxes fitted to these totals, as the print fits them.
        const QVector<HojaFormulario::Elemento> hojas[2] = {
            HojasCP02::HojaPara(1, paginas[0], HojasCP02::MedidaDe(vp)),
            HojasCP02::HojaPara(2, paginas[1], HojasCP02::MedidaDe(vp))};
        for (int h = 0; h < 2; ++h) {
            // The values are the page's last texts, in its order.
            std::vector<const OperacionPagina*> textos;
            for (const OperacionPagina& o : vp.Pagina(h).ops)
                if (o.tipo == OperacionPagina::Texto) textos.push_back(&o);
            QVector<const ValorImpreso*> valores;
            for (const ValorImpreso& v : paginas[h].valores)
                if (!v.texto.isEmpty()) valores << &v;
            ASSERT_GE(textos.size(), size_t(valores.size()));
            const size_t desde = textos.size() - size_t(valores.size());
            for (int i = 0; i < valores.size(); ++i) {
                const HojaFormulario::Elemento* caja = HojaFormulario::CajaDe(hojas[h], valores[i]->item);
                ASSERT_NE(caja, nullptr) << valores[i]->item.toStdString();
                const QRectF r(QPointF(caja->x1 * TwipsPorCm, caja->y1 * TwipsPorCm),
                               QPointF(caja->x2 * TwipsPorCm, caja->y2 * TwipsPorCm));
                EXPECT_TRUE(Maquetacion::Dentro(*textos[desde + size_t(i)], r))
                    << valores[i]->item.toStdString() << " " << textos[desde + size_t(i)]->texto.toStdString();
                // Smaller than the page's size only where the page's place cannot hold the value.
                if (textos[desde + size_t(i)]->tamano < valores[i]->tamano) {
                    const QString item = valores[i]->item;
                    // One entry per column of the activity and month rows.
                    menores << (item.contains(QRegularExpression(QStringLiteral("^[AM]\\d")))
                                    ? item.left(1) + QLatin1Char('.') + item.section(QLatin1Char('.'), 1)
                                    : item);
                }
                if (textos[desde + size_t(i)]->texto.endsWith(QLatin1String("..."))) {
                    const QString item = valores[i]->item;
                    cortados << item.section(QLatin1Char('.'), 1) + (item.startsWith(QLatin1Char('A')) ? "A" : "E");
                }
            }
        }
        // Only the activity's name (255 characters in a 10 cm cell), the
        // exemption's legal norm and its number (50 characters in 5.6 and
        // 1.3 cm) go beyond what their place holds at 6 points: 30 names,
        // 5 norms and 5 numbers of wide capitals, none of ordinary values.
        cortados.removeDuplicates();
        cortados.sort();
        EXPECT_EQ(cortados, c.nombre == std::string("ordinaria") ? QStringList() : QStringList({"1A", "1E", "2E"}));
        menores.removeDuplicates();
        menores.sort();
        // What the page's places cannot hold at its sizes, as the README lists
        // it: an activity code past 8 digits, the activity's name, an annual
        // tax past 9.999.999,99, employees past 7 digits, the exemption's norm
        // and number, the street, block, telephone, province and VAT
        // condition at their full widths (the locality only in 25 wide
        // capitals; these 25 carry narrower accents), and the monthly totals
        // but the base's when all seven are of nine figures (their row cannot
        // hold seven at 10 points). Ordinary values, never.
        const QStringList alLimite = {"A.0",  "A.1",  "A.5",  "A.6",  "E1.1", "E1.2", "E2.1",  "E2.2",  "E3.1",
                                      "E3.2", "E4.1", "E4.2", "E5.1", "E5.2", "IVA",  "P1.14", "P1.15", "P1.6",
                                      "P1.8", "TM.3", "TM.4", "TM.5", "TM.6", "TM.7", "TM.8"};
        EXPECT_EQ(menores, c.nombre == std::string("ordinaria") ? QStringList() : alLimite)
            << menores.join(QLatin1Char(' ')).toStdString();
        const QStringList lineas =
            LineasArchivo(dir.path() + QStringLiteral("/Archivos/CP02_000000007.txt"), QStringLiteral("000000007"));
        ASSERT_EQ(lineas.size(), 2);
        for (int h = 0; h < 2; ++h) {
            EXPECT_EQ(lineas[h], Presentacion::LineaPresentacion(paginas[h].registro.Texto()));
            if (!vp.Pagina(h).CodigosBarras().empty()) {
                EXPECT_EQ(SelloPagina(vp, h + 1), PlegarMancha(lineas[h]));
            }
        }
    }
    MiModulo::MiPath = anterior;
}

// A return with thirty activities and twelve months gives a page 1 no stamp holds: the print
// says so once, naming the page; the file holds both lines.
TEST(PaginasCP02, APageWithoutStampIsToldOnce)
{
    QTemporaryDir dir;
    const QString anterior = MiModulo::MiPath;
    MiModulo::MiPath = dir.path() + QStringLiteral("/");
    Ventanilla v;
    for (int r = 0; r < kFilasImpAnual; ++r) {
        v.act.SetValue(r, ColCodigo, QString::number(523110 + r));
        v.act.SetValue(r, ColActividad, QStringLiteral("Com1:VENTA AL POR MENOR DE ARTICULOS DE FERRETERIA"));
        v.act.SetValue(r, ColBase, 1800000.0 + r);
        v.act.SetValue(r, ColAlicuota, 3.5);
        v.act.SetValue(r, ColZirodozo, 63000.0 + r);
        v.act.SetValue(r, ColNumEmp, QString::number(10 + r));
    }
    for (int m = 0; m < kFilasAnticipo; ++m) {
        v.mes.SetValue(m, ColFechaPago, QStringLiteral("15/%1/2004").arg(m + 1, 2, 10, QLatin1Char('0')));
        for (int c = ColBaseMes; c <= ColDepositos; ++c) v.mes.SetValue(m, c, 150000.25 * (c + 1) + m);
    }
    VSPrinter vp;
    QWidget ventana;
    Dlg::Guion guion;
    QString error;
    ASSERT_TRUE(SecuenciaImpresion::ProducirPresentacion(
        vp, &ventana, ImpresionCP02::kPrefijo, QStringLiteral("000000008"),
        [&](QString* e) {
            if (!ImpresionCP02::ImprimirPagina(vp, 1, PaginasCP02::Hoja1(v.Fuente()), QStringLiteral("000000008"), e))
                return false;
            vp.NewPage();
            return ImpresionCP02::ImprimirPagina(vp, 2, PaginasCP02::Hoja2(v.Fuente()), QStringLiteral("000000008"), e);
        },
        &error));
    EXPECT_TRUE(vp.Pagina(0).CodigosBarras().empty());
    EXPECT_EQ(vp.Pagina(1).CodigosBarras().size(), 1u);
    // Yearly bases of 1.800.000,00 and their totals print whole, inside their cells.
    Maquetacion::Capturar(vp, QStringLiteral("cp02_treinta"));
    const QStringList faltas = Maquetacion::Faltas(vp) + Maquetacion::Cortados(vp);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(vp.Pagina(0).Textos().count(QStringLiteral("1.800.000,00")), 1);
    EXPECT_EQ(guion.Mensajes().count(QStringLiteral("La página 1 se imprime sin sello: sus datos no caben en el "
                                                    "código. El archivo de presentación se genera completo.")),
              1)
        << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        LineasArchivo(dir.path() + QStringLiteral("/Archivos/CP02_000000008.txt"), QStringLiteral("000000008")).size(),
        2);
    MiModulo::MiPath = anterior;
}

// The sheets' fixed captions in the font, size, weight and place of the
// sheets' own tables: heading lines, titles, rubric heads, totals, month names
// and footers.
TEST(PaginasCP02, CaptionsInTheirFontSizeAndPlace)
{
    using R = Maquetacion::Rotulo;
    auto cm = [](QVector<R> t) {
        for (R& r : t) r.x *= TwipsPorCm, r.y *= TwipsPorCm;
        return t;
    };
    const QVector<R> comunes = {
        {"ZIRODOZO S/LOS INGRESOS BRUTOS", 0.8, 2.25, 9, true},
        {"CP02", 0.8, 2.75, 16, true},
        {"Declaración Jurada Anual", 0.8, 3.55, 7, false},
        {"Sello Fechador", 9.9, 3.9, 6, false},
        {"DECLARACION JURADA ANUAL DEL ZIRODOZO S/LOS INGRESOS BRUTOS", 0.8, 0, 8.5, true},
    };
    const QVector<R> hojas[2] = {
        {{"Comprobante Nº", 13.2, 2.04, 6, false},
         {"1 - DATOS GENERALES", 0.95, 5.62, 6.5, true},
         {"2 - DETERMINACION DEL ZIRODOZO ANUAL POR ACTIVIDAD", 0.95, 8.92, 6.5, true},
         {"TOTALES", 11.6, 19.2, 7, true},
         {"3 - ANTICIPOS Y ZIRODOZO MINIMO", 0.95, 19.97, 6.5, true},
         {"ENE", 1.1, PaginasCP02::kMesY, 7, true},
         {"DIC", 1.1, PaginasCP02::kMesY + 11 * PaginasCP02::kMesPaso, 7, true},
         {"TOTALES", 1.1, 25.27, 7, true},
         {"Mancha", 5.9, 26.0, 6, false},
         {"Página 1 de 2", 9.4, 28.7, 8, true}},
        {{"Comprobante Nº", 13.2, 2.02, 6, false},
         {"4 - DETERMINACION SALDO DECLARACION JURADA", 0.95, 5.77, 6.5, true},
         {"5 - ACTIVIDADES EXENTAS", 0.95, 10.17, 6.5, true},
         {"6 - Cantidad de Empleados al :", 1.0, 13.87, 8, true},
         {"7 - Carácter respecto al I.V.A. :", 1.0, 15.18, 8, true},
         {"DECLARACION JURADA", 0.95, 16.17, 6.5, true},
         {"Mancha", 5.9, 22.1, 6, false},
         {"CP02 - Página 2 de 2", 8.9, 28.7, 8, true}},
    };
    const double periodo[2] = {4.87, 4.88};
    Ventanilla v;
    for (int h = 1; h <= 2; ++h) {
        QVector<R> tabla = comunes + hojas[h - 1];
        tabla[4].y = periodo[h - 1] + 0.1;
        for (const HojaFormulario::Elemento& e : HojaFormulario::Encabezado(0.8, 0.8))
            tabla.append({e.texto, e.x1, e.y1, e.tamano, e.negrita});
        const Dibujada d(h, h == 1 ? PaginasCP02::Hoja1(v.Fuente()) : PaginasCP02::Hoja2(v.Fuente()));
        const QStringList distintos = Maquetacion::RotulosDistintos(d.vp.Pagina(0), cm(tabla));
        EXPECT_TRUE(distintos.isEmpty()) << h << "\n" << distintos.join('\n').toStdString();
    }
}

// Ordinary amounts of a return (two activities of 1.800.000,00 at 3 %,
// twelve months of 150.000,00 in every column, so that every monthly total
// is 1.800.000,00) and a base of 999.999.999,99 print at the page's sizes
// (8, 7 and 10 points), ending where the page's boxes end.
TEST(PaginasCP02, AmountsAtThePagesSizesAndPlaces)
{
    Ventanilla v;
    for (int r = 0; r < 2; ++r) {
        v.act.SetValue(r, ColCodigo, QStringLiteral("52311%1").arg(r));
        v.act.SetValue(r, ColBase, 1800000.0);
        v.act.SetValue(r, ColAlicuota, 3.0);
        v.act.SetValue(r, ColZirodozo, 54000.0);
    }
    v.act.SetValue(2, ColBase, 999999999.99);
    v.act.SetValue(2, ColZirodozo, 9999999.99);
    for (int m = 0; m < kFilasAnticipo; ++m)
        for (int c = ColBaseMes; c <= ColDepositos; ++c) v.mes.SetValue(m, c, 150000.0);
    v.pie1 = {{ColBase, "3.600.000,00"}, {ColZirodozo, "108.000,00"}};
    for (int c = ColBaseMes; c <= ColDepositos; ++c) v.pie2[c] = QStringLiteral("1.800.000,00");
    const PaginasCP02::Pagina p = PaginasCP02::Hoja1(v.Fuente());
    const Dibujada d(1, p, true);
    Maquetacion::Capturar(d.vp, QStringLiteral("cp02_cifras"));
    const QStringList faltas = Maquetacion::Faltas(d.vp);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join('\n').toStdString();
    int importes = 0;
    for (int i = 0; i < d.valores.size(); ++i) {
        const ValorImpreso& val = *d.valores[i];
        if (val.modo != 2 || val.item.startsWith(QLatin1String("P1"))) continue;
        const OperacionPagina& o = d.Op(i);
        EXPECT_EQ(o.tamano, val.tamano) << val.item.toStdString() << " " << o.texto.toStdString();
        EXPECT_NEAR(Cm(o.rect.right()), val.x + val.caja, 0.001) << val.item.toStdString();
        EXPECT_NEAR(o.rect.top(), val.y * TwipsPorCm, 1) << val.item.toStdString();
        EXPECT_FALSE(o.texto.endsWith(QLatin1String("..."))) << val.item.toStdString();
        ++importes;
    }
    // Two activities (employees, base, rate, tax), the third's base and tax,
    // the two totals, the twelve months, the monthly totals.
    EXPECT_EQ(importes, 2 * 4 + 2 + 2 + 12 * 7 + 7);
    EXPECT_EQ(d.DeItem(QStringLiteral("A2.3"))->texto, QStringLiteral("999.999.999,99"));
    EXPECT_EQ(d.DeItem(QStringLiteral("TA.3"))->texto, QStringLiteral("3.600.000,00"));
}

// The totals' rows of page 1 printed with seven-figure monthly totals beside
// full neighbours, positive and negative (a balance is the one negative a
// return gives; the others are typed or summed as such), and with nine
// figures: each total whole, inside the box its page fits it, clear of the
// others by at least a millimetre, ending where the page ends it or at most
// kCorrimientoTotales left of it (in place wherever its neighbours leave the
// room), at 10 points unless listed. The annual totals keep their drawn boxes.
TEST(PaginasCP02, TotalsAtTenPointsWhereverTheirRowAllows)
{
    QTemporaryDir dir;
    const QString anterior = MiModulo::MiPath;
    MiModulo::MiPath = dir.path() + QStringLiteral("/");
    auto fila = [](const QStringList& t) {
        QHash<int, QString> h;
        for (int c = ColBaseMes; c <= ColDepositos; ++c) h[c] = t.value(c - ColBaseMes);
        return h;
    };
    const QString lleno = QStringLiteral("9.999.999,99"), negativo = QStringLiteral("-9.999.999,99");
    const QString nueve = QStringLiteral("-999.999.999,99"), anual = QStringLiteral("999.999.999,99");
    const struct {
        const char* nombre;
        QHash<int, QString> pie1, pie2;
        QStringList menores; // the totals printed smaller
        bool enSuLugar; // every total ends where the page ends it
    } casos[] = {
        {"saldo negativo entre totales llenos",
         {{ColBase, "1.800.000,00"}, {ColZirodozo, "54.000,00"}},
         fila({lleno, lleno, lleno, lleno, lleno, "-1.800.000,00", lleno}),
         {},
         false},
        {"todos negativos", {{ColBase, lleno}, {ColZirodozo, lleno}}, fila(QStringList(7, negativo)), {}, false},
        {"alternados",
         {{ColBase, lleno}, {ColZirodozo, lleno}},
         fila({negativo, lleno, negativo, lleno, negativo, lleno, negativo}),
         {},
         false},
        {"todos positivos", {{ColBase, lleno}, {ColZirodozo, lleno}}, fila(QStringList(7, lleno)), {}, false},
        {"ordinarios",
         {{ColBase, "2.345,68"}, {ColZirodozo, "82,10"}},
         fila({"1.000,00", "30,00", "", "30,00", "12,50", "-75,00", "17,50"}),
         {},
         true},
        {"saldo negativo junto a totales cortos",
         {},
         fila({"", "0,00", "", "", "", "-1.800.000,00", "0,00"}),
         {},
         true},
        // Seven of 2.67 cm in a row of 17.2: all but the base's, which has room to spare, give way.
        {"nueve cifras",
         {{ColBase, anual}, {ColZirodozo, anual}},
         fila(QStringList(7, nueve)),
         {"TM.3", "TM.4", "TM.5", "TM.6", "TM.7", "TM.8"},
         false},
        // One of nine figures moves a short total before it.
        {"nueve cifras junto a totales cortos",
         {{ColBase, "0,00"}, {ColZirodozo, "0,00"}},
         fila({"0,00", "0,00", "0,00", "1.234,56", nueve, "0,00", "0,00"}),
         {},
         false},
        // One of nine figures takes the room an empty total leaves, and moves nobody.
        {"nueve cifras junto a un total vacío",
         {{ColBase, "0,00"}, {ColZirodozo, "0,00"}},
         fila({"0,00", "0,00", "0,00", "", nueve, "0,00", "0,00"}),
         {},
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventanilla v;
        v.pie1 = c.pie1;
        v.pie2 = c.pie2;
        const PaginasCP02::Pagina p = PaginasCP02::Hoja1(v.Fuente());
        VSPrinter vp;
        vp.FijarResolucion(600);
        vp.StartDoc();
        QString error;
        ASSERT_TRUE(ImpresionCP02::ImprimirPagina(vp, 1, p, QStringLiteral("000000007"), &error));
        vp.EndDoc();
        Maquetacion::Capturar(vp, QStringLiteral("cp02_totales_%1").arg(QString::fromUtf8(c.nombre).replace(' ', '_')));
        const QStringList faltas = Maquetacion::Faltas(vp) + Maquetacion::Cortados(vp);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        const QVector<HojaFormulario::Elemento> hoja = HojasCP02::HojaPara(1, p, HojasCP02::MedidaDe(vp));
        QStringList menores;
        std::vector<QRectF> mensuales; // left to right
        for (const ValorImpreso& val : p.valores) {
            if (!val.item.startsWith(QLatin1String("TA.")) && !val.item.startsWith(QLatin1String("TM."))) continue;
            if (val.texto.isEmpty()) continue;
            SCOPED_TRACE(val.item.toStdString());
            // A total is the one text of its row with its figures.
            const OperacionPagina* o = nullptr;
            for (const OperacionPagina& op : vp.Pagina(0).ops)
                if (op.tipo == OperacionPagina::Texto && op.texto == val.texto &&
                    std::abs(Cm(op.rect.top()) - val.y) < 0.2 && Cm(op.rect.right()) <= val.x + val.caja + 0.001 &&
                    Cm(op.rect.right()) >= val.x + val.caja - HojasCP02::kCorrimientoTotales - 0.001)
                    o = &op;
            ASSERT_NE(o, nullptr) << val.texto.toStdString();
            if (o->tamano < 10) menores << val.item;
            if (val.item.startsWith(QLatin1String("TM."))) mensuales.push_back(o->rect);
            const HojaFormulario::Elemento* caja = HojaFormulario::CajaDe(hoja, val.item);
            ASSERT_NE(caja, nullptr);
            EXPECT_TRUE(Maquetacion::Dentro(*o,
                                            QRectF(QPointF(caja->x1 * TwipsPorCm, caja->y1 * TwipsPorCm),
                                                   QPointF(caja->x2 * TwipsPorCm, caja->y2 * TwipsPorCm))));
            if (c.enSuLugar) {
                EXPECT_NEAR(Cm(o->rect.right()), val.x + val.caja, 0.001);
            }
        }
        EXPECT_EQ(menores, c.menores) << menores.join(QLatin1Char(' ')).toStdString();
        for (size_t i = 1; i < mensuales.size(); ++i)
            EXPECT_GE(Cm(mensuales[i].left() - mensuales[i - 1].right()), 0.099) << i;
    }
    MiModulo::MiPath = anterior;
}

// A figure its box cannot carry whole refuses the print: the message names
// the field as the window labels it, the largest value that box holds and
// the box's place on the form. A return whose figures all print whole, with
// ordinary values or at their widest, is not refused.
TEST(PaginasCP02, AFigureItsBoxCannotCarryIsNamedWithWhatTheBoxHolds)
{
    const QString fin = QStringLiteral(" no cabe en el formulario, que admite hasta ");
    const struct {
        const char* nombre;
        Ventanilla v;
        std::function<void(Ventanilla&)> cambio;
        const char* motivo;
    } casos[] = {
        {"ordinaria", ConRelieve(), {}, ""},
        {"al_limite", AlLimite(), {}, ""},
        // The grid's largest base at its largest rate: a tax of 99.998.999.999,90.
        {"impuesto_de_la_grilla", Ventanilla(),
         [](Ventanilla& v) {
             v.act.SetValue(0, ColBase, 9999999999.99);
             v.act.SetValue(0, ColAlicuota, 999.99);
             v.act.SetValue(0, ColZirodozo, 9999999999.99 * 999.99 / 100);
         },
         "El valor de \"Zirodozo\" de la actividad 523110 FERRETERIA{}9.999.999.999,99 (página 1, rubro 2)."},
        // Every figure at what the grid and the boxes take: totals of thirty lines and twelve months.
        {"cifras_al_limite", Ventanilla(),
         [](Ventanilla& v) {
             for (int r = 0; r < kFilasImpAnual; ++r) {
                 v.act.SetValue(r, ColCodigo, QStringLiteral("9999999999"));
                 v.act.SetValue(r, ColBase, 9999999999.99);
                 v.act.SetValue(r, ColAlicuota, 999.99);
                 v.act.SetValue(r, ColZirodozo, 9999999999.99);
                 v.act.SetValue(r, ColNumEmp, QStringLiteral("9999999999"));
             }
             for (int m = 0; m < kFilasAnticipo; ++m)
                 for (int c = ColBaseMes; c <= ColDepositos; ++c) v.mes.SetValue(m, c, -9999999999.99);
             v.pie1 = {{ColBase, "299.999.999.999,70"}, {ColZirodozo, "299.999.999.999,70"}};
             for (int c = ColBaseMes; c <= ColDepositos; ++c) v.pie2[c] = QStringLiteral("-119.999.999.999,88");
             for (int i : {4, 5, 7, 0, 1}) v.textos[QStringLiteral("Numero_%1").arg(i)] = "2.999.969.999.997,00";
             v.textos["Numero_12"] = QStringLiteral("9.999.999.999.999,99");
             v.textos["NumEmpleados"] = QStringLiteral("999999");
         },
         ""},
        {"empleados", Ventanilla(),
         [](Ventanilla& v) { v.act.SetValue(1, ColNumEmp, QStringLiteral("123456789012")); },
         "El valor de \"Num. Emp/Hab.\" de la actividad 11 KIOSCO{}9999999999 (página 1, rubro 2)."},
        {"mes_negativo", Ventanilla(),
         [](Ventanilla& v) { v.mes.SetValue(2, ColSaldo, -9999999999999.99); },
         "El valor de \"Saldo a Favor Tesca / Contrib.\" de marzo{}-999.999.999.999,99 (página 1, rubro 3)."},
        {"saldo", Ventanilla(),
         [](Ventanilla& v) { v.textos["Numero_0"] = QStringLiteral("999.999.999.999.999.999.999.999.999,99"); },
         "El valor de \"Saldo a favor de Tesca\"{}9.999.999.999.999,99 (página 2, rubro 4)."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ventanilla v = c.v;
        if (c.cambio) c.cambio(v);
        VSPrinter vp;
        vp.FijarResolucion(600);
        const QString motivo = QString::fromUtf8(c.motivo);
        EXPECT_EQ(ImpresionCP02::MotivoRechazo(vp, v.Fuente()), QString(motivo).replace(QStringLiteral("{}"), fin));
        if (!motivo.isEmpty()) continue;
        // Not refused: printed, every figure comes out whole, nothing over another.
        const PaginasCP02::Pagina paginas[2] = {PaginasCP02::Hoja1(v.Fuente()), PaginasCP02::Hoja2(v.Fuente())};
        vp.StartDoc();
        for (int h = 0; h < 2; ++h) {
            if (h > 0) vp.NewPage();
            HojasCP02::Dibujar(vp, h + 1);
            const auto hoja = HojasCP02::HojaPara(h + 1, paginas[h], HojasCP02::MedidaDe(vp));
            const size_t desde = vp.Pagina(h).ops.size();
            for (const ValorImpreso& val : paginas[h].valores) {
                const size_t antes = vp.Pagina(h).ops.size();
                HojaFormulario::Poner(vp, val, HojaFormulario::CajaDe(hoja, val.item));
                if (val.cifra && vp.Pagina(h).ops.size() > antes) {
                    EXPECT_EQ(vp.Pagina(h).ops.back().texto, val.texto) << val.item.toStdString();
                }
            }
            EXPECT_GT(vp.Pagina(h).ops.size(), desde);
        }
        vp.EndDoc();
        Maquetacion::Capturar(vp, QStringLiteral("cp02_cifras_%1").arg(QString::fromLatin1(c.nombre)));
        const QStringList faltas = Maquetacion::Faltas(vp);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    }
}
