// Reads printed pages back for tests. RenderizarPdf runs pdftoppm to turn one PDF page into an
// image, and LeerBarras decodes a PDF417 or ITF symbol from that image with zxing-cpp. CajaOscura
// and MedirPdf417 measure a symbol's shape straight from pixels, where dark means a gray below
// 128. MedirPdf417 starts from CajaOscura's box, so its zone must hold the symbol alone. The
// define comes before the zxing header so that it takes effect there.
#define ZX_USE_UTF8 1
#include "support/LectorBarras.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <ZXing/ReadBarcode.h>
#include <cmath>
#include <vector>

QImage RenderizarPdf(const QString& rutaPdf, int dpi, int pagina)
{
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString base = dir.filePath(QStringLiteral("pagina"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
             QStringLiteral("-f"), QString::number(pagina), QStringLiteral("-l"), QString::number(pagina), rutaPdf,
             base});
    // A run over 60 s or a nonzero exit gives a null image. With -singlefile the output is base
    // plus ".png", with no page suffix.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QImage(base + QStringLiteral(".png"));
}

LecturaBarras LeerBarras(const QImage& original, const std::string& formato, const QRect& zona)
{
    // Grayscale8 matches ImageFormat::Lum. bytesPerLine is passed as the stride because Qt pads
    // rows, and img must outlive vista, which points at its bits.
    QImage img = (zona.isNull() ? original : original.copy(zona)).convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView vista(img.constBits(), img.width(), img.height(), ZXing::ImageFormat::Lum,
                           int(img.bytesPerLine()));
    ZXing::DecodeHints hints;
    // Any format other than "PDF417" is read as ITF.
    hints.setFormats(formato == "PDF417" ? ZXing::BarcodeFormat::PDF417 : ZXing::BarcodeFormat::ITF);
    hints.setTryHarder(true);
    const ZXing::Result r = ZXing::ReadBarcode(vista, hints);
    LecturaBarras l;
    l.ok = r.isValid();
    if (!l.ok) return l;
    l.formato = ZXing::ToString(r.format());
    l.texto = r.text();
    const auto& b = r.bytes();
    l.bytes.assign(b.begin(), b.end());
    l.nivelError = r.ecLevel();
    return l;
}

namespace {
bool Oscuro(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }
}

QRect CajaOscura(const QImage& img, const QRect& zona)
{
    const QRect z = zona.isNull() ? img.rect() : zona.intersected(img.rect());
    // x1 stays -1 when no pixel is dark, and then the result is a null rect.
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    for (int y = z.top(); y <= z.bottom(); ++y)
        for (int x = z.left(); x <= z.right(); ++x)
            if (Oscuro(img, x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    return x1 < 0 ? QRect() : QRect(QPoint(x0, y0), QPoint(x1, y1));
}

FormaPdf417 MedirPdf417(const QImage& img, const QRect& zona)
{
    FormaPdf417 f;
    const QRect caja = CajaOscura(img, zona);
    if (caja.isNull()) return f;
    // The start pattern begins with a bar 8 modules wide, in every row.
    const int ymedio = caja.top() + caja.height() / 2;
    int x = caja.left();
    while (x <= caja.right() && Oscuro(img, x, ymedio)) ++x;
    const double modulo = (x - caja.left()) / 8.0;
    if (modulo <= 0) return f;
    // Start, stop and row indicators take 69 modules, each data column 17.
    f.columnas = int(std::lround((caja.width() / modulo - 69) / 17.0));
    f.modulos = 69 + 17 * f.columnas;
    // Recomputed from the rounded count (314/154 ≈ 2.04) so the samples span the whole box.
    const double moduloFino = caja.width() / double(f.modulos);
    // A scanline's signature: the colour at the middle of every module.
    auto firma = [&](int y) {
        std::vector<bool> s;
        for (int m = 0; m < f.modulos; ++m) {
            const int xm = caja.left() + int((m + 0.5) * moduloFino);
            // The clamp keeps rounding from sampling past the box's right edge.
            s.push_back(Oscuro(img, std::min(xm, caja.right()), y));
        }
        return s;
    };
    std::vector<bool> anterior;
    int estables = 0;
    std::vector<bool> candidata;
    for (int y = caja.top(); y <= caja.bottom(); ++y) {
        const auto s = firma(y);
        if (s == candidata) {
            ++estables;
        } else {
            candidata = s;
            estables = 1;
        }
        // A band counts once its signature held for three scanlines.
        if (estables == 3 && candidata != anterior) {
            ++f.filas;
            anterior = candidata;
        }
    }
    return f;
}
