/*
 * Runs a print that also produces the submission file. It sets up the VSPrinter document, marks a
 * window so prints on it do not overlap, and builds the rejection messages. The caller's page
 * callback runs between StartDoc and EndDoc while any file already under the same number waits
 * renamed aside. UnaImpresion sets a dynamic property on the window for its lifetime, and only the
 * instance that set it clears it. After the pages succeed, ProducirPresentacion warns about pages
 * with no bar code and then offers the diskette copy.
 */
#include "shell/SecuenciaImpresion.h"

#include "platform/ArchivoSeguro.h"
#include "platform/Dialogos.h"
#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "shell/Presentacion.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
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

namespace {
const char* const kEnCurso = "ImpresionEnCurso";
} // namespace

UnaImpresion::UnaImpresion(QWidget* ventana) : ventana_(ventana)
{
    // A nested instance on the same window finds the property already true and leaves propia_
    // false, so it never clears the outer mark. A null window owns nothing.
    propia_ = ventana && !ventana->property(kEnCurso).toBool();
    if (propia_) ventana->setProperty(kEnCurso, true);
}

UnaImpresion::~UnaImpresion()
{
    if (propia_ && ventana_) ventana_->setProperty(kEnCurso, false);
}

namespace {
QString ValorDe(const QString& campo)
{
    // "el importe" becomes "El valor del importe" because mid(3) drops "el ", while "la fecha"
    // becomes "El valor de la fecha".
    return campo.startsWith(QLatin1String("el ")) ? QStringLiteral("El valor del ") + campo.mid(3)
                                                  : QStringLiteral("El valor de ") + campo;
}
QString Lugar(const QString& casilla) { return QStringLiteral(" (") + casilla + QStringLiteral(")."); }
} // namespace

QString MotivoNoCabe(const QString& campo, const QString& maximo, const QString& casilla)
{
    return ValorDe(campo) + QStringLiteral(" no cabe en el formulario, que admite hasta ") + maximo + Lugar(casilla);
}

QString MotivoFechaInvalida(const QString& campo, const QString& casilla)
{
    return ValorDe(campo) + QStringLiteral(" no es una fecha válida") + Lugar(casilla);
}

void RechazarImpresion(QWidget* ventana, const QString& motivo)
{
    Dlg::MsgBox(motivo + QStringLiteral("\r\n") +
                    QStringLiteral("Corrija la declaración; no se imprimió ni se generó el archivo..."),
                Dlg::vbOKOnly + Dlg::vbExclamation, QString(), ventana);
}

bool ProducirPresentacion(VSPrinter& vp, QWidget* ventana, const QString& prefijo, const QString& numero,
                          const std::function<bool(QString* error)>& paginas, QString* error)
{
    // A file already under this number waits aside until every line of the
    // new one is written: a failed print puts it back as it was.
    const QString ruta = MiModulo::CarpetaArchivos() + Presentacion::NombreArchivo(prefijo, numero);
    const QString aparte = ruta + QStringLiteral(".anterior");
    const bool habia = ArchivoSeguro::EsRegular(ruta);
    // A failed rename stops before StartDoc, so nothing is printed and the existing file stays
    // where it was.
    if (habia && !ArchivoSeguro::Renombrar(ruta, aparte)) {
        if (error)
            *error = QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta) +
                QStringLiteral(": no se puede apartar el archivo anterior.");
        ventana->unsetCursor();
        return false;
    }
    vp.StartDoc();
    // When the callback fails, the document is discarded, any partly written new file is removed,
    // and the earlier file is renamed back.
    if (!paginas(error)) {
        vp.KillDoc();
        QFile::remove(ruta);
        if (habia) ArchivoSeguro::Renombrar(aparte, ruta);
        ventana->unsetCursor();
        return false;
    }
    // The earlier file is removed only after every line of the new one has been written.
    if (habia) QFile::remove(aparte);
    vp.EndDoc();
    ventana->unsetCursor();
    AvisarSinSello(vp, ventana);
    Presentacion::OfrecerCopia(prefijo, numero);
    return true;
}

QVector<int> PaginasSinSello(const VSPrinter& vp, int paginas)
{
    QVector<int> r;
    // A negative count means every page. Otherwise the count is capped at PageCount, so asking for
    // 5 of 3 pages checks 3.
    const int n = paginas < 0 ? vp.PageCount() : std::min(paginas, vp.PageCount());
    for (int i = 0; i < n; ++i)
        if (vp.Pagina(i).CodigosBarras().empty()) r << i + 1;
    return r;
}

void AvisarSinSello(const VSPrinter& vp, QWidget* ventana, int paginas)
{
    const QVector<int> sin = PaginasSinSello(vp, paginas);
    if (sin.isEmpty()) return;
    QStringList lineas;
    for (int n : sin)
        lineas << QStringLiteral("La página %1 se imprime sin sello: sus datos no caben en el código.").arg(n);
    // All the pages without a stamp go into one message, joined by spaces.
    Dlg::MsgBox(lineas.join(QLatin1Char(' ')) + QStringLiteral(" El archivo de presentación se genera completo."),
                Dlg::vbOKOnly + Dlg::vbExclamation, QString(), ventana);
}

} // namespace SecuenciaImpresion
