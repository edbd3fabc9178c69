#include "shell/SecuenciaImpresion.h"

#include "platform/VSPrinter.h"

namespace SecuenciaImpresion {

void PrepararDocumento(VSPrinter& vp, const QString& nombre)
{
    vp.DocName(nombre);
    vp.NavBarMenuText(QStringLiteral("Página &Entera|&Ancho Página|&Dos Páginas|&Multiples Páginas"));
    vp.TableSep(QStringLiteral("|;"));
    vp.MarginLeft(0.0);
    vp.MarginTop(0.0);
    vp.MarginRight(0.0);
    vp.MarginBottom(0.0);
    vp.PaperSize(9);
}

} // namespace SecuenciaImpresion
