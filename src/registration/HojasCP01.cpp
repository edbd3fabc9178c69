#include "registration/HojasCP01.h"

#include "platform/VSPrinter.h"
#include "registration/PaginasCP01.h"

#include <algorithm>

namespace HojasCP01 {

namespace {

constexpr double kIzq = 0.8, kDer = 20.2; // the frames' edges, cm
constexpr double kIzqCaja = 0.9, kDerCaja = 20.1; // the boxes' outer edges
// A caption of 6 points sits on the baseline of an 8-point value printed at y.
constexpr double kBajadaRotulo = (8 - 6) * 0.905 / 72 * 2.54;
// An 8-point value printed at y has ink from an accent 0.007 cm below y to a
// descender ("g", "Q", a comma) 0.316 cm below it; its box reaches below
// that. The form's rows lie 0.26 to 0.37 cm apart, and those 0.32 cm apart
// and closer (sections 1 to 3 and 5, page 2's businesses) leave no white for
// a rule between a row's descenders and the next row's accents: the sheets'
// fields are captioned, not ruled, all alike.
constexpr double kBajoValor = 0.325;

class Armado : public HojaFormulario::Armado {
public:
    // A box holding the value of `item`, printed at yValor, captioned; the
    // box reaches below the value's descenders.
    void Caja(const QString& item, const QString& rotulo, double izq, double arriba, double der, double abajo,
              double yValor)
    {
        Elemento& c = HojaFormulario::Armado::Caja(item, izq, arriba, der, abajo, Elemento::SinTrazo);
        c.texto = rotulo;
        c.yTexto = yValor + kBajadaRotulo;
        c.y2 = std::max(c.y2, yValor + kBajoValor);
    }
    // A box without a value of its own (signatures, the reception stamp).
    void CajaLibre(const QString& rotulo, double izq, double arriba, double der, double abajo, bool rotuloAbajo)
    {
        Elemento& c = HojaFormulario::Armado::Caja(QString(), izq, arriba, der, abajo);
        c.texto = rotulo;
        c.yTexto = rotuloAbajo ? abajo - 0.32 : arriba + 0.08;
    }

    // The top of both sheets: titles under the heading lines, the reception
    // stamp's box, and the four identity boxes at the right.
    void Cabecera(const double a[4][2])
    {
        Texto(kIzq, 2.25, QStringLiteral("ZIRODOZO S/LOS INGRESOS BRUTOS"), 9, true);
        Texto(kIzq, 2.75, QStringLiteral("FORMULARIO CP01"), 12, true);
        Texto(kIzq, 3.40, QStringLiteral("Solicitud de inscripción y actualización de datos"), 7);
        CajaLibre(QStringLiteral("Recepción"), 8.6, 0.9, 12.8, 4.12, false);
        Texto(9.85, 3.75, QStringLiteral("Sello Fechador"), 6);
        Caja(QStringLiteral("A1"), QStringLiteral("Comprobante N°"), 13.1, 0.9, kDer, 1.5, a[0][1]);
        Caja(QStringLiteral("A2"), QStringLiteral("TRAMITE :"), 13.1, 2.55, kDer, 3.1, a[1][1]);
        Caja(QStringLiteral("A3"), QStringLiteral("C.U.I.T. :"), 13.1, 3.28, kDer, 3.70, a[2][1]);
        Caja(QStringLiteral("A4"), QStringLiteral("I.S.I.B.:"), 13.1, 3.70, kDer, 4.12, a[3][1]);
        for (int i = e.size() - 4; i < e.size(); ++i) e[i].trazo = Elemento::Recuadro;
    }

    // One business block: number, start date, trade name, telephone, address,
    // locality, area code, postcode, and the ten-row activity table.
    // `y` is the items' rows, `filas` the first activity row, `x` the four
    // activity columns.
    void Comercio(const QString& sufijo, const QString& prefijoFila, const double y[5], double filas, const double x[4])
    {
        auto id = [&](const char* n) { return QString::fromLatin1(n) + sufijo; };
        const double t[5] = {y[0] - 0.06, y[1] - 0.04, y[2] - 0.06, y[3] - 0.06, y[4] - 0.06};
        const double b[5] = {t[1], t[2], t[3], t[4], y[4] + 0.28};
        Caja(id("G1"), QStringLiteral("Comercio N°:"), kIzqCaja, t[0], 14.8, b[0], y[0]);
        Caja(id("G2"), QStringLiteral("Fecha de Iniciación :"), 14.8, t[0], kDerCaja, b[0], y[0]);
        Caja(id("G3"), QStringLiteral("Nombre de Fantasía :"), kIzqCaja, t[1], 14.8, b[1], y[1]);
        Caja(id("G4"), QStringLiteral("Tel. :"), 14.8, t[1], kDerCaja, b[1], y[1]);
        Caja(id("G5"), QStringLiteral("Domicilio donde desarrolla Actividades"), kIzqCaja, t[2], 16.9, b[2], y[2]);
        Caja(id("G6"), QStringLiteral("N° :"), 16.9, t[2], kDerCaja, b[2], y[2]);
        Caja(id("G7"), QStringLiteral("Monoblock :"), kIzqCaja, t[3], 7.5, b[3], y[3]);
        Caja(id("G8"), QStringLiteral("Puerta :"), 7.5, t[3], 10.3, b[3], y[3]);
        Caja(id("G9"), QStringLiteral("Piso :"), 10.3, t[3], 13.2, b[3], y[3]);
        Caja(id("G10"), QStringLiteral("Dpto.:"), 13.2, t[3], 16.3, b[3], y[3]);
        Caja(id("G11"), QStringLiteral("Oficina :"), 16.3, t[3], kDerCaja, b[3], y[3]);
        Caja(id("G12"), QStringLiteral("Localidad:"), kIzqCaja, t[4], 11.6, b[4], y[4]);
        Caja(id("G13"), QStringLiteral("Caracteristica:"), 11.6, t[4], 16.1, b[4], y[4]);
        Caja(id("G14"), QStringLiteral("Cód.Postal.:"), 16.1, t[4], kDerCaja, b[4], y[4]);

        // The activity table: its heading just above the first row.
        const double arriba = filas - 0.05;
        const double cabecera = arriba - 0.42;
        const double bordes[5] = {kIzqCaja, x[1] - 0.1, x[2] - 0.1, x[3] - 0.1, kDerCaja};
        const char* titulos[4] = {"Descripción de Actividades", "Código", "Fecha", "Fec. Cese"};
        for (int c = 0; c < 4; ++c) {
            Elemento& h = HojaFormulario::Armado::Caja(QString(), bordes[c], cabecera, bordes[c + 1], arriba);
            h.texto = QString::fromUtf8(titulos[c]);
            h.yTexto = cabecera + 0.1;
            h.negrita = true;
        }
        for (int r = 0; r < PaginasCP01::kFilasActividad; ++r) {
            const double yr = filas + r * PaginasCP01::kPasoActividad;
            for (int c = 0; c < 4; ++c) {
                Elemento& celda =
                    HojaFormulario::Armado::Caja(QStringLiteral("H%1/%2%3").arg(c + 1).arg(prefijoFila).arg(r + 1),
                                                 bordes[c], yr - 0.05, bordes[c + 1], yr - 0.05 + 0.405);
                celda.yTexto = yr;
            }
        }
    }

    // The sworn declaration and the signature boxes, from `arriba` to 24.55 cm.
    void Declaracion(double arriba)
    {
        Marco(kIzq, arriba, kDer, 24.55, QStringLiteral("DECLARACION JURADA"));
        const double y = arriba + 0.45;
        Texto(1.0, y,
              QStringLiteral("Declaro bajo juramento que los datos consignados en este formulario son correctos y "
                             "completos, y que he confeccionado la presente"),
              7);
        Texto(1.0, y + 0.34,
              QStringLiteral("sin omitir ni falsear dato alguno que deba contener, siendo fiel expresión de la "
                             "verdad."),
              7);
        CajaLibre(QStringLiteral("Lugar y Fecha"), kIzqCaja, 22.2, 6.8, 24.45, true);
        CajaLibre(QStringLiteral("Firma y Aclaración"), 7.0, 22.2, 13.6, 24.45, true);
        CajaLibre(QStringLiteral("En carácter de:"), 13.8, 22.2, kDerCaja, 24.45, true);
        Texto(1.0, 25.0, QStringLiteral("CERTIFICAR FIRMA Y SELLAR AL DORSO"), 7, true);
    }
};

QVector<Elemento> ArmarHoja1()
{
    Armado h;
    const double a[4][2] = {{15.69, 1.11}, {14.77, 2.73}, {15.00, 3.36}, {15.00, 3.78}};
    h.Cabecera(a);

    h.Marco(kIzq, 4.40, kDer, 5.85, QStringLiteral("1 - PERSONAS FISICAS"));
    h.Caja(QStringLiteral("B3"), QStringLiteral("APELLIDO Y NOMBRE :"), kIzqCaja, 5.11, 14.2, 5.44, 5.17);
    h.Caja(QStringLiteral("B1"), QStringLiteral("DOCUMENTO"), 14.2, 5.11, 17.5, 5.44, 5.19);
    h.Caja(QStringLiteral("B2"), QString(), 17.5, 5.11, kDerCaja, 5.44, 5.19);
    h.Caja(QStringLiteral("B4"), QStringLiteral("NACIONALIDAD:"), kIzqCaja, 5.44, 7.4, 5.78, 5.49);
    h.Caja(QStringLiteral("B5"), QStringLiteral("SEXO:"), 7.4, 5.44, 10.5, 5.78, 5.49);
    h.Caja(QStringLiteral("B6"), QStringLiteral("FECHA NACIMIENTO:"), 10.5, 5.44, 15.6, 5.78, 5.49);
    h.Caja(QStringLiteral("B7"), QStringLiteral("EST.CIVIL :"), 15.6, 5.44, kDerCaja, 5.78, 5.49);

    h.Marco(kIzq, 5.92, kDer, 7.08, QStringLiteral("2 - PERSONAS JURIDICAS"));
    h.Caja(QStringLiteral("C1"), QStringLiteral("RAZON  SOCIAL:"), kIzqCaja, 6.31, kDerCaja, 6.64, 6.37);
    h.Caja(QStringLiteral("C3"), QStringLiteral("NATURALEZA JURIDICA:"), kIzqCaja, 6.64, 14.0, 6.98, 6.69);
    h.Caja(QStringLiteral("C2"), QStringLiteral("DURACION DE AÑOS:"), 14.0, 6.64, kDerCaja, 6.98, 6.69);

    h.Marco(kIzq, 7.15, kDer, 8.62, QStringLiteral("3 - INFORMACION COMPLEMENTARIA"));
    h.Caja(QStringLiteral("D1"), QStringLiteral("N° DE INSCRIP.  EN REG. PUBLICO DE COMERCIO:"), kIzqCaja, 7.54, 13.6,
           7.88, 7.60);
    h.Caja(QStringLiteral("D5"), QStringLiteral("AÑO:"), 13.6, 7.54, 16.7, 7.88, 7.60);
    h.Caja(QStringLiteral("D6"), QStringLiteral("FECHA:"), 16.7, 7.54, kDerCaja, 7.88, 7.60);
    h.Caja(QStringLiteral("D3"), QStringLiteral("TOMO:"), kIzqCaja, 7.88, 4.9, 8.20, 7.92);
    h.Caja(QStringLiteral("D2"), QStringLiteral("FOLIO:"), 4.9, 7.88, 10.0, 8.20, 7.92);
    h.Caja(QStringLiteral("D7"), QStringLiteral("FECHA CIERRE DEL EJERCICIO:"), 10.0, 7.88, kDerCaja, 8.20, 7.92);
    h.Caja(QStringLiteral("D4"), QStringLiteral("RESPONSABILIDAD:"), kIzqCaja, 8.20, kDerCaja, 8.54, 8.24);

    // Section 4: the responsables, five rows under a two-line heading.
    h.Marco(kIzq, 8.68, kDer, 11.34, QStringLiteral("4 - NOMINA DE RESPONSABLES"));
    const double columnas[6] = {kIzqCaja, 6.9, 12.4, 15.2, 17.55, kDerCaja};
    const double xs[5] = {2.00, 7.00, 12.50, 15.30, 17.65};
    const char* cab1[5] = {"Apellido y Nombres", "Domicilio Particular", "Tipo y N° Doc.", "Cargo que", "Carácter"};
    const char* cab2[5] = {"", "", "", "Desempeña", "de  la Firma"};
    for (int c = 0; c < 5; ++c) {
        h.Texto(xs[c], 9.10, QString::fromUtf8(cab1[c]), 6, true);
        if (*cab2[c]) h.Texto(xs[c], 9.38, QString::fromUtf8(cab2[c]), 6, true);
    }
    const char* campos[5] = {"E1", "E2", "E3", "E5", "E6"};
    // The columns reach below the fifth row's descenders.
    for (int c = 0; c < 5; ++c) h.CajaLibre(QString(), columnas[c], 9.72, columnas[c + 1], 11.27, false);
    for (int k = 0; k < 5; ++k) {
        const double y = 9.81 + k * PaginasCP01::kPasoResponsable;
        for (int c = 0; c < 5; ++c) {
            // A row's box reaches its descenders.
            h.Caja(QStringLiteral("%1/%2").arg(QLatin1String(campos[c])).arg(k + 1), QString(), columnas[c], y - 0.04,
                   columnas[c + 1], y + 0.33, y);
        }
    }

    h.Marco(kIzq, 11.40, kDer, 13.20, QStringLiteral("5 - DOMICILIO FISCAL"));
    // The street reaches the number's caption: fifty wide capitals fit at 6 points.
    h.Caja(QStringLiteral("D8"), QStringLiteral("CALLE:"), kIzqCaja, 11.94, 13.33, 12.22, 12.00);
    h.Caja(QStringLiteral("D9"), QStringLiteral("N°:"), 13.33, 11.94, 16.2, 12.22, 12.00);
    h.Caja(QStringLiteral("D10"), QStringLiteral("MONOBLOCK:"), 16.2, 11.94, kDerCaja, 12.22, 12.00);
    h.Caja(QStringLiteral("D11"), QStringLiteral("PUERTA:"), kIzqCaja, 12.22, 4.4, 12.50, 12.28);
    h.Caja(QStringLiteral("D12"), QStringLiteral("PISO:"), 4.4, 12.22, 6.6, 12.50, 12.28);
    h.Caja(QStringLiteral("D13"), QStringLiteral("DEPTO.:"), 6.6, 12.22, 10.0, 12.50, 12.28);
    h.Caja(QStringLiteral("D14"), QStringLiteral("OFICINA:"), 10.0, 12.22, 12.9, 12.50, 12.28);
    h.Caja(QStringLiteral("F1"), QStringLiteral("TE.:"), 12.9, 12.22, kDerCaja, 12.50, 12.28);
    h.Caja(QStringLiteral("F2"), QStringLiteral("LOCALIDAD:"), kIzqCaja, 12.50, 10.0, 12.77, 12.54);
    h.Caja(QStringLiteral("F3"), QStringLiteral("COD. POSTAL:"), 10.0, 12.50, 14.0, 12.77, 12.54);
    h.Caja(QStringLiteral("F4"), QStringLiteral("PROVINCIA:"), 14.0, 12.50, kDerCaja, 12.77, 12.54);
    h.Caja(QStringLiteral("F5"), QStringLiteral("E-MAIL :"), kIzqCaja, 12.77, kDerCaja, 13.10, 12.81);

    h.Marco(kIzq, 13.30, kDer, 20.25, QStringLiteral("6 - INFORMACION RELATIVA A LAS ACTIVIDADES"));
    const double y6[5] = {13.90, 14.24, 14.61, 14.98, 15.33};
    const double x6[4] = {2.00, 13.78, 16.01, 17.84};
    h.Comercio(QString(), QString(), y6, 16.20, x6);

    h.Declaracion(20.35);
    h.Texto(kIzq, 28.53, QStringLiteral("CP01"), 8, true);
    h.Texto(9.95, 28.53, QStringLiteral("Página 1 de"), 8, true);
    return h.e;
}

QVector<Elemento> ArmarHoja2()
{
    Armado h;
    const double a[4][2] = {{15.76, 1.09}, {15.00, 2.70}, {15.00, 3.37}, {15.00, 3.75}};
    h.Cabecera(a);
    h.Texto(kIzq, 4.45, QStringLiteral("6 - INFORMACION RELATIVA A LAS ACTIVIDADES"), 7, true);
    const double x[4] = {1.99, 13.71, 16.04, 17.87};
    for (int k = 0; k < 2; ++k) {
        const double b = k * PaginasCP01::kDesplazamientoComercio3;
        h.Marco(kIzq, 4.90 + b, kDer, 11.62 + b);
        const double y[5] = {5.22 + b, 5.54 + b, 5.93 + b, 6.31 + b, 6.64 + b};
        h.Comercio(QStringLiteral("/%1").arg(k + 2), QStringLiteral("%1.").arg(k + 2), y, 7.53 + b, x);
    }
    h.Declaracion(19.55);
    h.Texto(kIzq, 28.53, QStringLiteral("CP01"), 8, true);
    h.Texto(9.95, 28.53, QStringLiteral("Página 2 de 2"), 8, true);
    return h.e;
}

} // namespace

const QVector<Elemento>& Hoja(int numero)
{
    static const QVector<Elemento> h1 = ArmarHoja1();
    static const QVector<Elemento> h2 = ArmarHoja2();
    return numero == 2 ? h2 : h1;
}

const Elemento* CajaDe(int hoja, const QString& item) { return HojaFormulario::CajaDe(Hoja(hoja), item); }

void Dibujar(VSPrinter& vp, int numero) { HojaFormulario::Dibujar(vp, Hoja(numero), kIzq, 0.8); }

} // namespace HojasCP01
