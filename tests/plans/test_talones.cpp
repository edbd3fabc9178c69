// The two slips drawn from their tables, without windows.
#include "helper_planes.h"
#include "plans/ReglasPlanes.h"
#include "plans/TalonCuota.h"
#include "plans/TalonIB08.h"
#include "shell/Formularios.h"
#include "platform/Regional.h"
#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "support/Maquetacion.h"

#include <gtest/gtest.h>

using namespace Planes;

namespace {
constexpr double kMm = 1440.0 / 25.4;

DatosTalonCuota cuota()
{
    DatosTalonCuota d;
    d.tipoFormulario = QStringLiteral("PFP01");
    d.numeroFormulario = QStringLiteral("0000123");
    d.cuota = QStringLiteral("5");
    d.contribuyente = QString(50, QLatin1Char('N'));
    d.letras = QString(45, QLatin1Char('L')) + QStringLiteral("X");
    d.codigo = QString(60, QLatin1Char('1'));
    return d;
}
} // namespace

TEST(TalonCuota, NameWeightWordsSplitTitlesAndBoxes)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    VSPrinter vp;
    vp.StartDoc();
    DatosTalonCuota d = cuota();
    DibujarTalonCuota(vp, d);
    vp.EndDoc();
    ASSERT_EQ(vp.PageCount(), 2);
    const PaginaImpresa& p = vp.Pagina(0);
    const OperacionPagina* nombre = p.BuscarTexto(d.contribuyente);
    ASSERT_TRUE(nombre);
    EXPECT_TRUE(nombre->negrita);
    EXPECT_NEAR(nombre->rect.left(), (5 + 63) * kMm, 0.01);
    // The 46th character of the words goes alone to the second line at (62, 60).
    const OperacionPagina* resto = p.BuscarTexto(QStringLiteral("X"));
    ASSERT_TRUE(resto);
    EXPECT_NEAR(resto->rect.left(), (5 + 62) * kMm, 0.01);
    EXPECT_NEAR(resto->rect.top(), (5 + 60) * kMm, 0.01);
    int cajas = 0;
    for (const OperacionPagina& op : p.ops)
        if (op.tipo == OperacionPagina::Rectangulo && op.radioX > 80 && op.radioX < 90) ++cajas;
    EXPECT_EQ(cajas, 2 * 14);
    const OperacionPagina* titulo = p.BuscarTexto(QStringLiteral("TALON  PARA  LA  Tesca"));
    ASSERT_TRUE(titulo);
    EXPECT_NEAR(titulo->rect.left(), (5 + 183.2) * kMm, 0.01);
    EXPECT_NEAR(titulo->rect.top(), (150 + 55) * kMm, 0.01);

    d.contribuyente = QString(51, QLatin1Char('N'));
    VSPrinter otra;
    otra.StartDoc();
    DibujarTalonCuota(otra, d);
    otra.EndDoc();
    EXPECT_FALSE(otra.Pagina(0).BuscarTexto(d.contribuyente)->negrita);
}

TEST(TalonIB08, TemplateOnThreeStubsAndValuesAtExactTwips)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    VSPrinter vp;
    vp.StartDoc();
    DatosTalonIB08 d;
    d.ingresosBrutos = QStringLiteral("903-112233/07");
    d.numeroFormulario = QStringLiteral("000000123");
    d.concepto = Multa;
    d.total = QStringLiteral("999.999.999,99");
    d.codigo = QString(56, QLatin1Char('2'));
    DibujarTalonIB08(vp, d);
    vp.EndDoc();
    const PaginaImpresa& p = vp.Pagina(0);
    for (const char* t : {"TALON PARA EL BANCO", "TALON  PARA  LA  Tesca", "TALON PARA EL CONTRIBUYENTE"})
        EXPECT_EQ(p.Textos().count(QString::fromUtf8(t)), 1) << t;
    EXPECT_EQ(p.Textos().count(QStringLiteral("10- Importe:")), 3);
    EXPECT_EQ(p.Textos().count(QStringLiteral("Multa")), 3);
    // The empty fiscal position: the line ends right after the label.
    EXPECT_EQ(p.Textos().count(QStringLiteral("Posición Fiscal:   (MM/AA)")), 3);
    std::vector<double> arriba;
    for (const OperacionPagina& op : p.ops)
        if (op.tipo == OperacionPagina::Texto && op.texto == d.ingresosBrutos) arriba.push_back(op.rect.top());
    ASSERT_EQ(arriba.size(), 3u);
    EXPECT_DOUBLE_EQ(arriba[1] - arriba[0], 5493.543307086614);
    // A total too wide for its 2 cm is drawn smaller, whole, still ending at
    // the box's right and clear of its caption.
    int enteros = 0;
    for (const OperacionPagina& op : p.ops)
        if (op.tipo == OperacionPagina::Texto && op.texto == d.total && op.rect.left() < Cm(4.65) &&
            op.rect.left() >= Cm(4.25) - 0.01 && std::abs(op.rect.right() - Cm(6.65)) < 0.5 && op.tamano < 10)
            ++enteros;
    EXPECT_EQ(enteros, 3);
    EXPECT_EQ(p.CodigosBarras().size(), 2u);
}

namespace {

// The slip as a plan prints it, and at what its fields can hold: the form
// type's 8 characters, the plan's 10, the taxpayer's 80 in wide capitals,
// amounts at 9.999.999,99 (the most the bar code carries), the words of that
// amount, instalment 999.
DatosTalonCuota CuotaComun()
{
    DatosTalonCuota d;
    d.tipoFormulario = QStringLiteral("PLAN GEN");
    d.numeroFormulario = QStringLiteral("0004711");
    d.numeroPlan = QStringLiteral("1234");
    d.cuota = QStringLiteral("5");
    d.ingresosBrutos = QStringLiteral("901-123456-07");
    d.cuit = QStringLiteral("20-12345678-6");
    d.contribuyente = Maquetacion::kRelieve + QStringLiteral(" DISTRIBUIDORA DEL NORTE GRANDE SOCIEDAD ANONIMA");
    d.cantidadCuotas = QStringLiteral("12");
    d.tasa = QStringLiteral("1,50");
    d.importeCuota = QStringLiteral("3.860,31");
    d.vencimiento = QStringLiteral("15/03/2005");
    d.interes = QStringLiteral("57,90");
    d.deposito = QStringLiteral("3.918,21");
    d.pago = QStringLiteral("20/03/2005");
    d.letras = QStringLiteral("TRES MIL NOVECIENTOS DIECIOCHO CON 21/100");
    d.codigo = QString(60, QLatin1Char('1'));
    return d;
}

DatosTalonCuota CuotaAlLimite()
{
    DatosTalonCuota d = CuotaComun();
    d.tipoFormulario = Maquetacion::AnchoConRelieve(8);
    d.numeroPlan = Maquetacion::AnchoConRelieve(10);
    d.cuota = QStringLiteral("999");
    d.ingresosBrutos = QStringLiteral("999-999999-99");
    d.cuit = QStringLiteral("99-99999999-9");
    d.contribuyente = Maquetacion::AnchoConRelieve(80);
    d.cantidadCuotas = QStringLiteral("999");
    d.tasa = QStringLiteral("999,99");
    d.importeCuota = d.interes = d.deposito = QStringLiteral("9.999.999,99");
    d.letras = QStringLiteral("NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 99/100");
    return d;
}

DatosTalonIB08 IB08Comun()
{
    DatosTalonIB08 d;
    d.ingresosBrutos = QStringLiteral("903-112233-07");
    d.cuit = QStringLiteral("20-12345678-6");
    d.contribuyente = Maquetacion::kRelieve + QStringLiteral(" DISTRIBUIDORA DEL NORTE GRANDE SOCIEDAD ANONIMA");
    d.numeroFormulario = QStringLiteral("000000123");
    d.concepto = Multa;
    d.posicionFiscal = QStringLiteral("03/05");
    d.fechaPago = QStringLiteral("20/03/2005");
    d.importe = QStringLiteral("3.860,31");
    d.actualizacion = QStringLiteral("0,00");
    d.interes = QStringLiteral("57,90");
    d.total = QStringLiteral("3.918,21");
    d.letras = QStringLiteral("TRES MIL NOVECIENTOS DIECIOCHO CON 21/100");
    d.codigo = QString(56, QLatin1Char('2'));
    return d;
}

DatosTalonIB08 IB08AlLimite()
{
    DatosTalonIB08 d = IB08Comun();
    d.ingresosBrutos = QStringLiteral("999-999999-99");
    d.cuit = QStringLiteral("99-99999999-9");
    d.contribuyente = Maquetacion::AnchoConRelieve(80);
    d.numeroFormulario = QStringLiteral("9999999999");
    d.importe = d.actualizacion = d.interes = QStringLiteral("999.999,99");
    d.total = QStringLiteral("2.999.999,97");
    d.letras = QStringLiteral("DOS MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE CON 97/100");
    return d;
}

} // namespace

// Both slips with ordinary values and at capacity: no text over another or
// across a rule, nothing off the sheet, "..." nowhere.
TEST(Talones, WholeAndCleanWithOrdinaryValuesAndAtCapacity)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    const struct {
        const char* nombre;
        DatosTalonCuota cuota;
        DatosTalonIB08 ib08;
    } casos[] = {{"comun", CuotaComun(), IB08Comun()}, {"al_limite", CuotaAlLimite(), IB08AlLimite()}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        VSPrinter vp;
        vp.StartDoc();
        DibujarTalonCuota(vp, c.cuota);
        vp.EndDoc();
        VSPrinter ib08;
        ib08.StartDoc();
        DibujarTalonIB08(ib08, c.ib08);
        ib08.EndDoc();
        Maquetacion::Capturar(vp, QStringLiteral("cuota_%1").arg(QString::fromLatin1(c.nombre)));
        Maquetacion::Capturar(ib08, QStringLiteral("ib08_%1").arg(QString::fromLatin1(c.nombre)));
        for (const VSPrinter* d : {&vp, &ib08}) {
            const QStringList faltas = Maquetacion::Faltas(*d);
            EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
            // Only a name of 80 wide capitals goes beyond its line at 6 points.
            const QStringList cortados = Maquetacion::Cortados(*d);
            EXPECT_EQ(cortados.size(), c.nombre == std::string("comun") ? 0 : (d == &vp ? 4 : 3))
                << cortados.join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(cortados.filter(QStringLiteral(": ÑgÁjÉpÍqÓyÚWWW")).size(), cortados.size());
            // The credit note's caption whole at the slip's size (10 and 8
            // points), the account's number a text of its own after it, on
            // its baseline, once a stub.
            const double tamano = d == &vp ? 10 : 8;
            int cuentas = 0;
            const auto& ops = d->Pagina(0).ops;
            for (size_t i = 0; i + 1 < ops.size(); ++i) {
                if (!ops[i].texto.startsWith(QLatin1String("NOTA DE CREDITO PARA LA CUENTA N"))) continue;
                ++cuentas;
                EXPECT_EQ(ops[i].tamano, tamano) << ops[i].texto.toStdString();
                EXPECT_EQ(ops[i + 1].texto, Formularios::CuentaRecaudadora());
                EXPECT_NEAR(ops[i + 1].rect.left(), ops[i].rect.right(), 1);
                EXPECT_NEAR(ops[i + 1].rect.top(), ops[i].rect.top(), 1);
            }
            EXPECT_EQ(cuentas, d == &vp ? 2 : 3);
        }
    }
}

namespace {

using Maquetacion::Rotulo;

// The instalment slip's fixed texts on the four stubs, as its table gives
// them (millimetres from the stub's origin), with each stub's title.
QVector<Rotulo> RotulosCuota(int pagina)
{
    QVector<Rotulo> r;
    for (int inferior = 0; inferior < 2; ++inferior) {
        const double oy = inferior ? 150 : 5;
        for (const TextoTalon& t : TextosTalonCuota())
            r.append({t.texto, (5 + t.x) * kMm, (oy + t.y) * kMm, t.tamano, true, t.fuente});
        r.append({TituloTalon(pagina, inferior), (5 + 183.2) * kMm, (oy + 55) * kMm, 8, true});
    }
    return r;
}

// The IB08 slip's labels on the three stubs, as its table gives them
// (centimetres; y the baseline).
QVector<Rotulo> RotulosIB08Pagina()
{
    QVector<Rotulo> r;
    for (int talon = 0; talon < 3; ++talon)
        for (const RotuloIB08& t : RotulosIB08())
            r.append({t.texto, Cm(t.x), Cm(t.base + talon * kSeparacionPlantillaCm), t.tamano, true,
                      QStringLiteral("Times New Roman"), true});
    return r;
}

} // namespace

// Every fixed text of both slips at its font, size, weight and place, the
// heading lines and the account's caption whole at their own; the account
// number after its caption, inside its box; the IB08 stubs' titles reading
// upwards from their place.
TEST(Talones, CaptionsAtTheirFontSizeAndPlace)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    VSPrinter cuotaVp;
    cuotaVp.StartDoc();
    DibujarTalonCuota(cuotaVp, CuotaComun());
    cuotaVp.EndDoc();
    VSPrinter ib08Vp;
    ib08Vp.StartDoc();
    DibujarTalonIB08(ib08Vp, IB08Comun());
    ib08Vp.EndDoc();

    // What the forms themselves give for the heading and the account's line.
    const QStringList lineas = Formularios::LineasEncabezado();
    const QString tnr = QStringLiteral("times new roman");
    const QVector<Rotulo> cuotaForma = {
        {lineas[0], 19 * kMm, 8 * kMm, 8, true, tnr},
        {lineas[1], 16 * kMm, 11 * kMm, 8, true, tnr},
        {lineas[2], 8 * kMm, 14 * kMm, 8, true, tnr},
        {QStringLiteral("TESCA"), 12 * kMm, 17 * kMm, 8, true, tnr},
        {QStringLiteral("PROVINCIA DEL VALDORA"), 19 * kMm, 20 * kMm, 8, true, tnr},
        {QStringLiteral("NOTA DE CREDITO PARA LA CUENTA Nº "), 59 * kMm, 76 * kMm, 10, true},
    };
    const QStringList cabecera = Formularios::CentradasConBlancos(
        lineas + QStringList{QStringLiteral("TESCA"), QStringLiteral("PROVINCIA DEL VALDORA")}, tnr, 7, true);
    QVector<Rotulo> ib08Forma = {
        {QStringLiteral("NOTA DE CREDITO PARA LA CUENTA N° "), Cm(10.75), Cm(2.45), 8, true, tnr, true}};
    const double bases[5] = {2.03, 2.35, 2.68, 3.00, 3.32};
    for (int i = 0; i < 5; ++i) ib08Forma.append({cabecera[i], Cm(1.72), Cm(bases[i]), 7, true, tnr, true});

    for (int pagina = 1; pagina <= 2; ++pagina) {
        const QStringList distintos =
            Maquetacion::RotulosDistintos(cuotaVp.Pagina(pagina - 1), RotulosCuota(pagina) + cuotaForma);
        EXPECT_TRUE(distintos.isEmpty()) << pagina << "\n" << distintos.join('\n').toStdString();
    }
    const QStringList distintos = Maquetacion::RotulosDistintos(ib08Vp.Pagina(0), RotulosIB08Pagina() + ib08Forma);
    EXPECT_TRUE(distintos.isEmpty()) << distintos.join('\n').toStdString();

    // The account number, a value: after its caption, at the caption's size, inside box 14 / the grey frame.
    const OperacionPagina* cuenta = cuotaVp.Pagina(0).BuscarTexto(Formularios::CuentaRecaudadora());
    const OperacionPagina* nota = cuotaVp.Pagina(0).BuscarTexto(QStringLiteral("NOTA DE CREDITO PARA LA CUENTA Nº "));
    ASSERT_TRUE(cuenta && nota);
    EXPECT_NEAR(cuenta->rect.left(), nota->rect.right(), 0.5);
    EXPECT_EQ(cuenta->tamano, 10);
    EXPECT_LT(cuenta->rect.right(), (5 + CajasTalonCuota()[13].der) * kMm);
    cuenta = ib08Vp.Pagina(0).BuscarTexto(Formularios::CuentaRecaudadora());
    nota = ib08Vp.Pagina(0).BuscarTexto(QStringLiteral("NOTA DE CREDITO PARA LA CUENTA N° "));
    ASSERT_TRUE(cuenta && nota);
    EXPECT_NEAR(cuenta->rect.left(), nota->rect.right(), 0.5);
    EXPECT_EQ(cuenta->tamano, 8);
    EXPECT_LT(cuenta->rect.right(), Cm(19.48));

    // The titles read upwards from y 6.69 cm of each stub, on a baseline at x 19.81 cm.
    for (int talon = 0; talon < 3; ++talon) {
        const OperacionPagina* titulo = ib08Vp.Pagina(0).BuscarTexto(TituloTalonIB08(talon));
        ASSERT_TRUE(titulo) << talon;
        EXPECT_EQ(titulo->angulo, 900);
        EXPECT_EQ(titulo->fuente.toLower(), tnr);
        EXPECT_TRUE(titulo->negrita);
        EXPECT_EQ(titulo->tamano, 7);
        EXPECT_NEAR(titulo->rect.left() + titulo->ascenso, Cm(19.81), 1);
        EXPECT_NEAR(titulo->rect.top(), Cm(6.69 + talon * kSeparacionPlantillaCm), 1);
    }
}
