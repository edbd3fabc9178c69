#include "registration/ImpresionCP01.h"

#include "platform/VSPrinter.h"
#include "registration/HojasCP01.h"
#include "shell/HojaFormulario.h"
#include "shell/Mancha.h"
#include "shell/Presentacion.h"

namespace ImpresionCP01 {

namespace {
// Every value of the registration pages is Arial 8, unfitted.
void Poner(VSPrinter& vp, int hoja, const PaginasCP01::ValorImpreso& v)
{
    HojaFormulario::ValorImpreso h;
    h.x = v.x;
    h.y = v.y;
    h.texto = v.texto;
    h.tamano = 8;
    h.negrita = v.negrita;
    HojaFormulario::Poner(vp, h, HojasCP01::CajaDe(hoja, v.item));
}
} // namespace

bool ImprimirPagina(VSPrinter& vp, int hoja, const PaginasCP01::Pagina& pagina, const QString& numero, int modo,
                    QString* error)
{
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(false);
    vp.FontSize(8.25);
    vp.TextAlign(0);
    HojasCP01::Dibujar(vp, hoja);
    const PaginasCP01::ValorImpreso* pie = nullptr;
    for (const PaginasCP01::ValorImpreso& v : pagina.valores) {
        if (v.item == QLatin1String("Total")) {
            pie = &v;
            continue;
        }
        Poner(vp, hoja, v);
    }
    QString linea = Presentacion::LineaPresentacion(pagina.registro.Texto());
    Imp_Mancha(vp, linea, Presentacion::ManchaRegistro(linea));
    if (!Presentacion::Diskette_CP01(kPrefijo, numero, linea, modo, error)) return false;
    // The count is not part of the record: it is printed once the line is written.
    if (pie) Poner(vp, hoja, *pie);
    return true;
}

} // namespace ImpresionCP01
