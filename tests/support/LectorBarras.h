#pragma once
// Reading printed pages back in tests: PDF pages rendered to images with
// pdftoppm, bar codes decoded with zxing-cpp, and the shape of a PDF417
// symbol measured on the image.
#include <QImage>
#include <QRect>
#include <QString>
#include <string>

// Renders one page (1-based) of a PDF file at `dpi`; a null image when pdftoppm fails.
QImage RenderizarPdf(const QString& rutaPdf, int dpi, int pagina = 1);

struct LecturaBarras {
    bool ok = false;
    std::string formato; // "PDF417", "ITF", ...
    std::string texto; // UTF-8
    std::string bytes; // the raw content, byte by byte
    std::string nivelError;
};

// Decodes the one bar code of the image (or of `zona` of it). `formato`:
// "PDF417" or "ITF".
LecturaBarras LeerBarras(const QImage& img, const std::string& formato, const QRect& zona = QRect());

// The dark pixels' bounding box inside `zona`.
QRect CajaOscura(const QImage& img, const QRect& zona = QRect());

// Rows and data columns of a PDF417 symbol lying alone in `zona`, measured on
// the pixels: the module width from the 8-module bar of the start pattern,
// the columns from the width, the rows by counting the distinct bands of
// scanlines from top to bottom.
struct FormaPdf417 {
    int filas = 0;
    int columnas = 0;
    int modulos = 0;
};
FormaPdf417 MedirPdf417(const QImage& img, const QRect& zona = QRect());
