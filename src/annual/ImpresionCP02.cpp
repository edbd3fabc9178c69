/*
 * Prints the annual return's pages and checks beforehand that they can print. MotivoRechazo builds
 * both pages and their fitted sheets, then stops at the first figure whose box cannot hold it
 * whole. ImprimirPagina sets the base font and draws the sheet. It then places each value in the
 * box that the fitted sheet gives its item, stamps the page's submission line and writes that line
 * to the print's file.
 */
#include "annual/ImpresionCP02.h"

#include "annual/HojasCP02.h"
#include "annual/ReglasCP02.h"
#include "platform/Dinero.h"
#include "platform/VSPrinter.h"
#include "shell/Mancha.h"
#include "shell/Presentacion.h"
#include "shell/SecuenciaImpresion.h"

#include <cmath>

namespace ImpresionCP02 {

QRectF LugarMancha(int pagina)
{
    // 3969 twips is 7 cm, so both stamps start 7 cm from the left and are 7 cm wide. Page 1's
    // stamp is 25.9 cm down and 2.5 cm high; page 2's is 22 cm (12474 twips) down and 3.3 cm high.
    if (pagina == 1) return QRectF(3969, 25.9 * 567, 3969, 2.5 * 567);
    if (pagina == 2) return QRectF(3969, 12474, 3969, 3.3 * 567);
    return QRectF();
}

void Imp_Mancha(VSPrinter& vp, const QString& linea, int pagina)
{
    const QRectF r = LugarMancha(pagina);
    if (r.isEmpty()) return;
    ::Imp_Mancha(vp, linea, Presentacion::ManchaEn(linea, r.left(), r.top(), r.width(), r.height()));
}

bool Diskette_CP02(const QString& numero, QString& linea, int pagina, QString* error)
{
    return Presentacion::Diskette_CP01(kPrefijo, numero, linea, pagina, error);
}

namespace {
// The largest figure of the value's kind that its box holds whole: an amount
// of nines with the value's sign ("999.999.999,99"), or a count of nines.
QString Mayor(VSPrinter& vp, const HojaFormulario::ValorImpreso& v, const HojaFormulario::Elemento* caja)
{
    const bool importe = PaginasCP02::EsImporte(v.item);
    // Text that does not parse counts as positive.
    const bool negativo = importe && CP02::NumeroTexto(v.texto).value_or(0) < 0;
    HojaFormulario::ValorImpreso prueba = v;
    // Tries from the most whole digits down, and the first text that fits is returned. With 3
    // digits an amount is 999.99 (or -999.99 for a negative value) and a count is 999.
    for (int cifras = Dinero::kEnterosExactos; cifras >= 1; --cifras) {
        const double nueves = std::pow(10.0, cifras) - 1;
        prueba.texto = importe ? CP02::DosDecimales((negativo ? -1 : 1) * (nueves + 0.99))
                               : QString(cifras, QLatin1Char('9'));
        if (HojaFormulario::Cabe(vp, prueba, caja)) return prueba.texto;
    }
    // When not even one digit fits, zero is offered.
    return importe ? CP02::DosDecimales(0) : QStringLiteral("0");
}
} // namespace

QString MotivoRechazo(VSPrinter& vp, const PaginasCP02::Fuente& f)
{
    for (int pagina = 1; pagina <= 2; ++pagina) {
        const PaginasCP02::Pagina p = pagina == 1 ? PaginasCP02::Hoja1(f) : PaginasCP02::Hoja2(f);
        // The sheet is fitted with the same measure used at printing, so a figure checked here
        // lands in the same box when printed.
        const QVector<HojaFormulario::Elemento> hoja = HojasCP02::HojaPara(pagina, p, HojasCP02::MedidaDe(vp));
        for (const HojaFormulario::ValorImpreso& v : p.valores) {
            // Only values built as figures are checked; plain texts never reject the return.
            if (!v.cifra) continue;
            const HojaFormulario::Elemento* caja = HojaFormulario::CajaDe(hoja, v.item);
            if (HojaFormulario::Cabe(vp, v, caja)) continue;
            return SecuenciaImpresion::MotivoNoCabe(PaginasCP02::Campo(v.item, f), Mayor(vp, v, caja),
                                                    PaginasCP02::Lugar(v.item));
        }
    }
    return QString();
}

bool ImprimirPagina(VSPrinter& vp, int pagina, const PaginasCP02::Pagina& p, const QString& numero, QString* error)
{
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(8.25);
    vp.FontBold(false);
    vp.TextAlign(0);
    // The sheet is drawn before the values, so the values print over its lines.
    HojasCP02::Dibujar(vp, pagina);
    const QVector<HojaFormulario::Elemento> hoja = HojasCP02::HojaPara(pagina, p, HojasCP02::MedidaDe(vp));
    for (const HojaFormulario::ValorImpreso& v : p.valores)
        HojaFormulario::Poner(vp, v, HojaFormulario::CajaDe(hoja, v.item));
    QString linea = Presentacion::LineaPresentacion(p.registro.Texto());
    // Stamped before writing, because writing empties linea.
    Imp_Mancha(vp, linea, pagina);
    return Diskette_CP02(numero, linea, pagina, error);
}

} // namespace ImpresionCP02
