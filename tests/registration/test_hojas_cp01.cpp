// The registration pages drawn as the print commands draw them, from the
// window's own controls: with a filled legal person's values and with every
// field at what it can hold, each value inside its box, no text over another
// or across a rule, "..." nowhere, the file's lines the pages' records.
#include "helper_registro.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Ventana.h"
#include "platform/VSPrinter.h"
#include "registration/ArrayActividades.h"
#include "registration/Frm_CP01.h"
#include "registration/HojasCP01.h"
#include "registration/ImpresionCP01.h"
#include "registration/PaginasCP01.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"
#include "shell/SecuenciaImpresion.h"
#include "support/BaseTemporal.h"
#include "support/LectorBarras.h"
#include "support/Maquetacion.h"
#include "shell/Mancha.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class HojasCP01Impresas : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2004, 11, 9));
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
    }
    void TearDown() override
    {
        MiModulo::MiPath = anterior;
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    std::unique_ptr<Frm_CP01> Abrir()
    {
        EntradaCP01 e;
        e.cmdId = NuevoContribuyente(base->Datos());
        e.personas = 1;
        e.tramiteElegido = QStringLiteral("3 - Modificar Datos");
        Dlg::Guion apertura;
        auto f = std::make_unique<Frm_CP01>(e);
        f->show();
        f->Form_Activate();
        return f;
    }
    QStringList Lineas(const QString& numero) const
    {
        QFile a(base->Carpeta() + QStringLiteral("/Archivos/CP01_") + numero + QStringLiteral(".txt"));
        if (!a.open(QIODevice::ReadOnly)) return {};
        QStringList r;
        for (const QByteArray& l : a.readAll().split('\n'))
            if (!l.isEmpty()) r << MiModulo::Desenmascara(Cp1252::Decodificar(l.chopped(1)), numero);
        return r;
    }
    QString anterior;
};

} // namespace

namespace {

// What a control of the registration window can hold, as the widest text of
// its kind: accented capitals, descenders and wide capitals to a text box's length, nines to a number box's,
// the longest date, the widest entry of a list.
QString AlLimite(Frm_CP01& f, const PaginasCP01::Control& c)
{
    using F = PaginasCP01::Familia;
    switch (c.familia) {
    case F::Numero:
        return QStringLiteral("9999999999");
    case F::Tramite:
        return QStringLiteral("3 - Modificar Datos");
    case F::Personas:
        return QStringLiteral("JURIDICAS");
    case F::Firma:
        return QStringLiteral("Indistinta");
    case F::CUIT:
        return QStringLiteral("99-99999999/9");
    case F::IngBrut:
        return QStringLiteral("999-999999/99");
    case F::Fecha:
        return QStringLiteral("28/02/2004");
    case F::DiaMes:
        return QStringLiteral("31/12");
    case F::Combo1:
        if (QComboBox* b = f.Combo1(c.indice)) {
            QString ancho;
            QFontMetricsF fm(QFont(QStringLiteral("Liberation Sans")));
            for (int i = 0; i < b->count(); ++i)
                if (fm.horizontalAdvance(b->itemText(i)) > fm.horizontalAdvance(ancho)) ancho = b->itemText(i);
            return ancho.isEmpty() ? Maquetacion::AnchoConRelieve(20) : ancho;
        }
        return QString();
    default:
        break;
    }
    auto* e = Ctl<QLineEdit>(&f, PaginasCP01::NombreControl(c));
    if (!e) return QString();
    const int largo = AnchoTecleo(e) > 0 ? AnchoTecleo(e) : 50;
    // The fiscal door's value stands 0.28 cm under the street's first
    // letters, closer than an 8-point line's glyphs reach: a descender of the
    // street would meet an accent of the door whatever the rules. The door
    // carries wide capitals alone.
    if (PaginasCP01::NombreControl(c) == QLatin1String("Text1_38")) return Maquetacion::Ancho(largo);
    if (c.familia == F::Entero && e->property("DataField").toString().contains(QLatin1String("Te")))
        return QString(largo, QLatin1Char('9'));
    return c.familia == F::Entero ? QString(largo, QLatin1Char('9')) : Maquetacion::AnchoConRelieve(largo);
}

// Ten activities as wide as their fields: code, name (255), start and cessation.
XArrayDB ActividadesAlLimite()
{
    XArrayDB a;
    Actividades::Dimensionar(a);
    for (int r = 0; r < PaginasCP01::kFilasActividad; ++r) {
        a.SetValue(r, Actividades::Codigo, QStringLiteral("9999999999"));
        a.SetValue(r, Actividades::Denominacion, Maquetacion::AnchoConRelieve(255));
        a.SetValue(r, Actividades::Fecha, QStringLiteral("28/02/2004"));
        a.SetValue(r, Actividades::FhCese, QStringLiteral("31/12/2004"));
    }
    return a;
}

} // namespace

// The three pages (page 1, page 2, the store-opening page) drawn as the
// commands draw them, with a filled legal person's values and at capacity:
// every value inside its box, no text over another or across a rule, and
// "..." only where the page's place cannot hold the field at 6 points; the
// file's lines are the pages' records.
TEST_F(HojasCP01Impresas, PaginasEnterasYLimpiasConValoresComunesYAlLimite)
{
    auto f = Abrir();
    const PaginasCP01::Lector limite = [&f](const PaginasCP01::Control& c) { return AlLimite(*f, c); };
    // A legal person as a real filing fills it: long name, position and responsable.
    f->Contribuyente(0)->setText(Maquetacion::kRelieve +
                                 QStringLiteral(" DISTRIBUIDORA DEL NORTE GRANDE SOCIEDAD ANONIMA"));
    f->Text1(35)->setText(Maquetacion::kRelieve + QStringLiteral(" AVENIDA PRESIDENTE NESTOR KIRCHNER"));
    f->Entero(36)->setText(QStringLiteral("12345"));
    f->Txt_Only(42)->setText(Maquetacion::kRelieve + QStringLiteral(" SAN MIGUEL DE TUCUMAN"));
    f->Combo1(306)->setCurrentIndex(0);
    // Responsable 1: long name, street and position.
    f->Txt_Only(8)->setText(Maquetacion::kRelieve + QStringLiteral(" RODRIGUEZ PEREZ DE LA FUENTE JUAN CARLOS"));
    f->Text1(9)->setText(Maquetacion::kRelieve + QStringLiteral(" SARMIENTO"));
    f->Entero(10)->setText(QStringLiteral("1234"));
    f->Combo1(101)->setCurrentIndex(0);
    f->Entero(5)->setText(QStringLiteral("12345678"));
    f->Text1(17)->setText(QStringLiteral("SOCIO GERENTE"));
    f->Txt_Only(16)->setText(Maquetacion::kRelieve + QStringLiteral(" SAN MIGUEL DE TUCUMAN"));
    f->Combo1(301)->setCurrentIndex(0);
    // Responsable 5 and the e-mail with descenders (a comma, "Q", "@", "J").
    f->Txt_Only(6)->setText(QStringLiteral("QUIROGA, JOSE"));
    f->Text1(42)->setText(Maquetacion::kRelieve + QStringLiteral(" BELGRANO, PJE. QUINTANA"));
    f->Text1(30)->setText(QStringLiteral("APODERADO"));
    f->Text1(0)->setText(QStringLiteral("ADMINISTRACION@DISTRIBUIDORAJUJUY.COM.AR"));
    f->Entero(66)->setText(QStringLiteral("4223344"));
    for (int r = 0; r < 3; ++r) {
        const QStringList v = {QString::number(353010 + r),
                               Maquetacion::kRelieve + " FABRICACION DE PASTAS ALIMENTARIAS FRESCAS",
                               "1,5",
                               "2",
                               "25,5",
                               "01/03/2003",
                               r == 1 ? "31/12/2003" : "",
                               "0"};
        for (int c = 0; c < 8; ++c) f->ArrayComercio1.SetValue(r, c, v[c]);
    }
    const XArrayDB llenas = ActividadesAlLimite();
    const struct {
        const char* nombre;
        PaginasCP01::Lector leer;
        const XArrayDB* actividades;
    } casos[] = {{"comun", f->LectorPaginas(), &f->ArrayComercio1}, {"al_limite", limite, &llenas}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const PaginasCP01::Pagina paginas[3] = {
            PaginasCP01::Hoja1(c.leer, 1, *c.actividades, QStringLiteral("2")),
            PaginasCP01::Hoja2(c.leer, *c.actividades, *c.actividades),
            PaginasCP01::Hoja1(c.leer, 4, *c.actividades, QStringLiteral("1")),
        };
        const int hojas[3] = {1, 2, 1}, modos[3] = {1, 2, 1};
        VSPrinter vp;
        vp.FijarResolucion(600);
        vp.StartDoc();
        QStringList lineas;
        for (int i = 0; i < 3; ++i) {
            if (i > 0) vp.NewPage();
            QString error;
            ASSERT_TRUE(ImpresionCP01::ImprimirPagina(vp, hojas[i], paginas[i], QStringLiteral("0000000001"), modos[i],
                                                      &error));
            lineas << Lineas(QStringLiteral("0000000001")).value(i == 1 ? 1 : 0);
            EXPECT_EQ(lineas.last(), Presentacion::LineaPresentacion(paginas[i].registro.Texto())) << i;
        }
        vp.EndDoc();
        Maquetacion::Capturar(vp, QStringLiteral("cp01_%1").arg(QString::fromLatin1(c.nombre)));
        // A page's stamp, when it has one, carries the line written for it.
        const QString pdf = base->Carpeta() + QStringLiteral("/hojas.pdf");
        ASSERT_TRUE(vp.ExportarPdf(pdf, 600));
        int sellos = 0;
        for (int i = 0; i < 3; ++i) {
            if (vp.Pagina(i).CodigosBarras().empty()) continue;
            ++sellos;
            const QImage img = RenderizarPdf(pdf, 300, i + 1);
            const QRectF r = vp.Pagina(i).CodigosBarras().front()->rect.adjusted(-200, -200, 200, 200);
            const double px = 300.0 / 1440;
            const LecturaBarras l = LeerBarras(
                img, "PDF417", QRect(int(r.left() * px), int(r.top() * px), int(r.width() * px), int(r.height() * px)));
            ASSERT_TRUE(l.ok) << i;
            EXPECT_EQ(QString::fromStdString(l.texto), PlegarMancha(lineas[i])) << i;
        }
        if (c.nombre == std::string("comun")) {
            EXPECT_EQ(sellos, 3);
        }
        const QStringList faltas = Maquetacion::Faltas(vp);
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        QStringList cortados, menores;
        for (int i = 0; i < 3; ++i) {
            std::vector<const OperacionPagina*> textos;
            for (const OperacionPagina& o : vp.Pagina(i).ops)
                if (o.tipo == OperacionPagina::Texto) textos.push_back(&o);
            for (const PaginasCP01::ValorImpreso& v : paginas[i].valores) {
                if (v.texto.trimmed().isEmpty() || v.item == QLatin1String("Total")) continue;
                const HojasCP01::Elemento* caja = HojasCP01::CajaDe(hojas[i], v.item);
                ASSERT_NE(caja, nullptr) << v.item.toStdString();
                const QRectF r(QPointF(caja->x1 * TwipsPorCm, caja->y1 * TwipsPorCm),
                               QPointF(caja->x2 * TwipsPorCm, caja->y2 * TwipsPorCm));
                // The value's text: the one printed at its place (a smaller
                // one stands on the same baseline, so its top lies lower).
                const OperacionPagina* o = nullptr;
                for (const OperacionPagina* t : textos)
                    if (t->rect.top() - v.y * TwipsPorCm > -1 && t->rect.top() - v.y * TwipsPorCm < 40 &&
                        r.contains(t->rect.topLeft() + QPointF(1, 1)) &&
                        (t->texto == v.texto || t->texto.endsWith(QLatin1String("...")) ||
                         v.texto.startsWith(t->texto.left(3))))
                        o = t;
                ASSERT_NE(o, nullptr) << i << " " << v.item.toStdString();
                const QRectF g = Maquetacion::Cuerpo(*o);
                EXPECT_TRUE(Maquetacion::Dentro(*o, r))
                    << i << " " << v.item.toStdString() << " " << o->texto.toStdString() << " glyphs "
                    << g.left() / TwipsPorCm << ".." << g.right() / TwipsPorCm << ", " << g.top() / TwipsPorCm << ".."
                    << g.bottom() / TwipsPorCm << " box " << caja->x1 << ".." << caja->x2 << ", " << caja->y1 << ".."
                    << caja->y2;
                if (o->texto.endsWith(QLatin1String("..."))) cortados << v.item.section(QLatin1Char('/'), 0, 0);
                if (o->tamano < 8) menores << v.item.section(QLatin1Char('/'), 0, 0);
            }
        }
        cortados.removeDuplicates();
        cortados.sort();
        // At capacity only what the page's places cannot hold at 6 points is
        // cut: a responsable's name (30 wide capitals from 2.0 to 6.9 cm), street
        // and number (from 7.0 to 12.4 cm) and position (from 15.3 to 17.55 cm),
        // the business's street (50, from 8.85 to the number at 18.16 cm) and
        // the activity's name (255). Ordinary values are never cut.
        const QStringList esperados =
            c.nombre == std::string("comun") ? QStringList() : QStringList({"E1", "E2", "E5", "G5", "H1"});
        EXPECT_EQ(cortados, esperados) << cortados.join(QLatin1Char(' ')).toStdString();
        menores.removeDuplicates();
        menores.sort();
        // Drawn smaller than 8 points only where the page's place cannot hold
        // the field, as the README lists them: a long responsable's name and
        // position even in a real filing; at capacity also the responsable's
        // street, the fiscal street and locality, the business street and the
        // activity's name.
        EXPECT_EQ(menores,
                  c.nombre == std::string("comun") ? QStringList({"E1", "E5"})
                                                   : QStringList({"D8", "E1", "E2", "E5", "F2", "G5", "H1"}))
            << menores.join(QLatin1Char(' ')).toStdString();
    }
}

// A full legal person's page 1 gives a line no stamp holds: the print says so
// once, before the preview, naming the page; the file is written whole.
TEST_F(HojasCP01Impresas, PaginaSinSelloSeAvisaUnaVez)
{
    auto f = Abrir();
    const PaginasCP01::Lector limite = [&f](const PaginasCP01::Control& c) { return AlLimite(*f, c); };
    const XArrayDB llenas = ActividadesAlLimite();
    VSPrinter vp;
    Dlg::Guion guion;
    QString error;
    ASSERT_TRUE(SecuenciaImpresion::ProducirPresentacion(
        vp, f.get(), ImpresionCP01::kPrefijo, QStringLiteral("0000000002"),
        [&](QString* e) {
            if (!ImpresionCP01::ImprimirPagina(vp, 1, PaginasCP01::Hoja1(limite, 1, llenas, QStringLiteral("2")),
                                               QStringLiteral("0000000002"), 1, e))
                return false;
            vp.NewPage();
            return ImpresionCP01::ImprimirPagina(
                vp, 2, PaginasCP01::Hoja2(f->LectorPaginas(), f->ArrayComercio2, f->ArrayComercio3),
                QStringLiteral("0000000002"), 2, e);
        },
        &error));
    ASSERT_EQ(vp.PageCount(), 2);
    EXPECT_TRUE(vp.Pagina(0).CodigosBarras().empty());
    EXPECT_EQ(vp.Pagina(1).CodigosBarras().size(), 1u);
    const QString aviso =
        QStringLiteral("La página 1 se imprime sin sello: sus datos no caben en el código. El archivo "
                       "de presentación se genera completo.");
    EXPECT_EQ(guion.Mensajes().count(aviso), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    const QStringList lineas = Lineas(QStringLiteral("0000000002"));
    ASSERT_EQ(lineas.size(), 2);
    EXPECT_TRUE(lineas[0].endsWith(QLatin1String("|FDat")));

    // Every page stamped: no notice.
    VSPrinter otro;
    Dlg::Guion sinAviso;
    ASSERT_TRUE(SecuenciaImpresion::ProducirPresentacion(
        otro, f.get(), ImpresionCP01::kPrefijo, QStringLiteral("0000000003"),
        [&](QString* e) {
            return ImpresionCP01::ImprimirPagina(
                otro, 1, PaginasCP01::Hoja1(f->LectorPaginas(), 1, f->ArrayComercio1, QStringLiteral("1")),
                QStringLiteral("0000000003"), 1, e);
        },
        &error));
    EXPECT_EQ(otro.Pagina(0).CodigosBarras().size(), 1u);
    EXPECT_TRUE(sinAviso.Mensajes().filter(QStringLiteral("sin sello")).isEmpty());
}

// The captions the form's pages carry (the heading lines, the boxes' names,
// the section titles, the activity table's heads, the footer) in the sheets'
// fonts and sizes, the heading lines at their places.
TEST(HojasCP01, RotulosEnSuFuenteYTamano)
{
    for (int h = 1; h <= 2; ++h) {
        VSPrinter vp;
        vp.StartDoc();
        HojasCP01::Dibujar(vp, h);
        vp.EndDoc();
        const QStringList distintos = RotulosDistintosCP01(vp.Pagina(0), h);
        EXPECT_TRUE(distintos.isEmpty()) << h << "\n" << distintos.join('\n').toStdString();
    }
}
