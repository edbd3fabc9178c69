#pragma once
// Reading the annual return's printout back in tests: the submission file's
// lines unscrambled, and a page's stamp decoded from the preview's PDF.
#include <QString>
#include <QStringList>

class VSPrinter;

// The file's lines, unscrambled with the form number; checks that every line
// ends in CR LF.
QStringList LineasArchivo(const QString& ruta, const QString& numero);

// The stamp of page `pagina` (1 or 2) of the document, read by zxing-cpp from
// the PDF rendered at 400 dpi; "<ilegible>" when none is read.
QString SelloPagina(const VSPrinter& vp, int pagina);

// Writes pages 1 and 2 at 100 dpi into the folder ORMELA_CAPTURAS names (for
// looking at them), as <prefijo>_1.png and <prefijo>_2.png. Nothing when unset.
void CapturarPaginas(const VSPrinter& vp, const QString& prefijo);
