#include "shell/SecuenciaImpresion.h"

#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"

#include <QFile>
#include <QWidget>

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

bool ProducirPresentacion(VSPrinter& vp, QWidget* ventana, const QString& prefijo, const QString& numero,
                          const std::function<bool(QString* error)>& paginas, QString* error)
{
    vp.StartDoc();
    if (!paginas(error)) {
        vp.KillDoc();
        QFile::remove(MiModulo::CarpetaArchivos() + Presentacion::NombreArchivo(prefijo, numero));
        ventana->unsetCursor();
        return false;
    }
    vp.EndDoc();
    ventana->unsetCursor();
    Presentacion::OfrecerCopia(prefijo, numero);
    return true;
}

} // namespace SecuenciaImpresion
