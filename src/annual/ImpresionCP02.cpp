#include "annual/ImpresionCP02.h"

#include "annual/HojasCP02.h"
#include "platform/VSPrinter.h"
#include "shell/Mancha.h"
#include "shell/Presentacion.h"

namespace ImpresionCP02 {

QRectF LugarMancha(int pagina)
{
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

bool ImprimirPagina(VSPrinter& vp, int pagina, const PaginasCP02::Pagina& p, const QString& numero, QString* error)
{
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(8.25);
    vp.FontBold(false);
    vp.TextAlign(0);
    HojasCP02::Dibujar(vp, pagina);
    const QVector<HojaFormulario::Elemento> hoja = HojasCP02::HojaPara(pagina, p, HojasCP02::MedidaDe(vp));
    for (const HojaFormulario::ValorImpreso& v : p.valores)
        HojaFormulario::Poner(vp, v, HojaFormulario::CajaDe(hoja, v.item));
    QString linea = Presentacion::LineaPresentacion(p.registro.Texto());
    Imp_Mancha(vp, linea, pagina);
    return Diskette_CP02(numero, linea, pagina, error);
}

} // namespace ImpresionCP02
