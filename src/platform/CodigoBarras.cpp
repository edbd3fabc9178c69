/*
 * Both controls follow the same path. A scoped Zint symbol is configured and encoded, then Leer
 * copies Zint's packed bit rows into a SimboloBarras matrix, which VSPrinter draws stretched into
 * the requested rectangle. Each Simbolo call encodes again from the current text, and each Dibujar
 * call encodes once more before it draws.
 */
#include "platform/CodigoBarras.h"
#include "platform/VSPrinter.h"

#include <zint.h>

namespace {

// Owns one Zint symbol for the length of a single call. Creation may return null, and each Simbolo
// checks for that before using it.
struct Zint {
    zint_symbol* s = ZBarcode_Create();
    ~Zint()
    {
        if (s) ZBarcode_Delete(s);
    }
};

std::shared_ptr<SimboloBarras> Leer(const zint_symbol* z)
{
    auto r = std::make_shared<SimboloBarras>();
    r->filas = z->rows;
    r->ancho = z->width;
    r->modulos.assign(size_t(z->rows), std::vector<bool>(size_t(z->width)));
    for (int f = 0; f < z->rows; ++f)
        for (int c = 0; c < z->width; ++c)
            r->modulos[size_t(f)][size_t(c)] = (z->encoded_data[f][c >> 3] >> (c & 7)) & 1;
    return r;
}

} // namespace

std::shared_ptr<const SimboloBarras> Anx417::Simbolo(QString* error) const
{
    Zint z;
    if (!z.s) return nullptr;
    z.s->symbology = BARCODE_PDF417;
    z.s->option_1 = NivelError;
    z.s->option_2 = Columnas;
    z.s->option_3 = Filas;
    // Characters beyond ASCII go as ISO 8859-1, the code page a stamp reader assumes.
    z.s->input_mode = UNICODE_MODE;
    const QByteArray datos = Texto.toUtf8();
    const int rc = ZBarcode_Encode(z.s, reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()));
    // Empty text is refused even when the encoder itself accepts it. The error then holds whatever
    // message the encoder left in errtxt.
    if (rc >= ZINT_ERROR || datos.isEmpty()) {
        if (error) *error = QString::fromLatin1(z.s->errtxt);
        return nullptr;
    }
    // For a symbol 137 modules wide this gives (137 - 69) / 17 = 4 data columns. That figure is
    // checked against Columnas and stored on the result.
    const int columnasReales = (z.s->width - 69) / 17;
    if ((Filas > 0 && z.s->rows != Filas) || (Columnas > 0 && columnasReales != Columnas)) {
        // The encoder grows the symbol rather than fail; a stamp of another
        // shape would not be the one the form asks for.
        if (error) *error = QStringLiteral("El texto no cabe en %1 filas de %2 columnas").arg(Filas).arg(Columnas);
        return nullptr;
    }
    auto r = Leer(z.s);
    r->simbologia = QStringLiteral("PDF417");
    r->texto = Texto;
    r->columnas = columnasReales;
    // The level is read back from the encoder after encoding, not copied from NivelError.
    r->nivelError = z.s->option_1;
    return r;
}

QRectF Anx417::TamanoNatural(const SimboloBarras& s) const
{
    // There are 1440 twips per inch. The default 0.01-inch module is 14.4 twips, and a row of 3.4
    // modules is 48.96 twips high.
    const double modulo = AnchoModulo * 1440.0;
    return QRectF(0, 0, s.ancho * modulo, s.filas * AltoFila * modulo);
}

bool Anx417::Dibujar(VSPrinter& vp, double izq, double arriba, double ancho, double alto) const
{
    auto s = Simbolo();
    if (!s || ancho <= 0 || alto <= 0) return false;
    vp.DrawSymbol(s, QRectF(izq, arriba, ancho, alto));
    return true;
}

std::shared_ptr<const SimboloBarras> Barcode::Simbolo(QString* error) const
{
    Zint z;
    if (!z.s) return nullptr;
    z.s->symbology = BARCODE_C25INTER;
    z.s->show_hrt = 0;
    // The digits go to the encoder as Latin-1 bytes exactly as Data holds them. An empty Data is
    // refused after encoding.
    const QByteArray datos = Data.toLatin1();
    const int rc = ZBarcode_Encode(z.s, reinterpret_cast<const unsigned char*>(datos.constData()), int(datos.size()));
    if (rc >= ZINT_ERROR || datos.isEmpty()) {
        if (error) *error = QString::fromLatin1(z.s->errtxt);
        return nullptr;
    }
    auto r = Leer(z.s);
    r->simbologia = QStringLiteral("I2of5");
    r->texto = Data;
    return r;
}

bool Barcode::Dibujar(VSPrinter& vp, int izq, int arriba, int ancho, int alto) const
{
    auto s = Simbolo();
    if (!s || ancho <= 0 || alto <= 0) return false;
    vp.DrawSymbol(s, QRectF(izq, arriba, ancho, alto));
    return true;
}
