/*
 * Reads the annual return's outputs back for assertions. LineasArchivo unscrambles each CR LF line
 * of the submission file. SelloPagina and CapturarPaginas both export the preview to a PDF in a
 * temporary folder and render its pages: the first decodes a page's PDF417 stamp, the second saves
 * the pages as PNGs when ORMELA_CAPTURAS is set.
 */
#include "helper_impresion_cp02.h"

#include "annual/ImpresionCP02.h"
#include "platform/Cp1252.h"
#include "platform/VSPrinter.h"
#include "shell/MiModulo.h"
#include "support/LectorBarras.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

QStringList LineasArchivo(const QString& ruta, const QString& numero)
{
    QFile f(ruta);
    // A file that can't be opened gives an empty list.
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray datos = f.readAll();
    EXPECT_TRUE(datos.endsWith("\r\n"));
    QStringList r;
    for (const QByteArray& l : datos.split('\n')) {
        // The empty piece left after the final LF is skipped.
        if (l.isEmpty()) continue;
        EXPECT_TRUE(l.endsWith('\r'));
        r << MiModulo::Desenmascara(Cp1252::Decodificar(l.chopped(1)), numero);
    }
    return r;
}

QString SelloPagina(const VSPrinter& vp, int pagina)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cp02.pdf"));
    if (!vp.ExportarPdf(pdf)) return QStringLiteral("<sin pdf>");
    const int dpi = 400;
    const QImage img = RenderizarPdf(pdf, dpi, pagina);
    // The printer's coordinates are twips, 1440 to the inch, so 300 twips become 300 × 400 / 1440
    // ≈ 83 pixels.
    const double px = dpi / 1440.0;
    // The stamp's place with a margin around it.
    const QRectF r = ImpresionCP02::LugarMancha(pagina).adjusted(-300, -200, 300, 200);
    const QRect zona(int(r.left() * px), int(r.top() * px), int(r.width() * px), int(r.height() * px));
    const LecturaBarras l = LeerBarras(img, "PDF417", zona);
    return l.ok ? QString::fromStdString(l.texto) : QStringLiteral("<ilegible>");
}

void CapturarPaginas(const VSPrinter& vp, const QString& prefijo)
{
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cp02.pdf"));
    if (!vp.ExportarPdf(pdf)) return;
    for (int p = 1; p <= vp.PageCount(); ++p)
        RenderizarPdf(pdf, 100, p).save(QDir(carpeta).filePath(QStringLiteral("%1_%2.png").arg(prefijo).arg(p)));
}
