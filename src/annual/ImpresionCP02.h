#pragma once
// How a page of the annual return handed in is drawn and ends: its sheet, its
// values, the stamp of its submission line at the page's place, and the line
// written to the print's file "CP02_<number>.txt" (page 1 starts the file,
// any other page appends to it).
#include "annual/PaginasCP02.h"

#include <QRectF>
#include <QString>

class VSPrinter;

namespace ImpresionCP02 {

inline const QString kPrefijo = QStringLiteral("CP02_");
// The annual return's form numbers: 1 to 999 999 999, nine digits.
constexpr double kMultiplicador = 999999999.0;
inline const QString kMascara = QStringLiteral("000000000");

// Where the stamp of a page goes (twips, 567 to the centimetre); an empty
// rectangle for a page that has none.
QRectF LugarMancha(int pagina);

// Stamps the line on the current page at the page's place (no stamp for a
// page other than 1 or 2, nor for a line no symbol holds).
void Imp_Mancha(VSPrinter& vp, const QString& linea, int pagina);

// Writes the line: page 1 replaces the file, any other page appends. The
// line is emptied once written. False, with the file and the reason in
// *error, when it could not be written.
bool Diskette_CP02(const QString& numero, QString& linea, int pagina, QString* error);

// Why the return cannot be printed: the first figure of its two pages that
// its box cannot carry whole, named with the largest value that box holds
// and its place on the form (SecuenciaImpresion::MotivoNoCabe); "" when
// every figure prints whole. Measured in `vp`'s fonts, as the pages print.
QString MotivoRechazo(VSPrinter& vp, const PaginasCP02::Fuente& f);

// Draws sheet `pagina` with the page's values, stamps its submission line and
// writes it. False (with *error) when the line could not be written.
bool ImprimirPagina(VSPrinter& vp, int pagina, const PaginasCP02::Pagina& p, const QString& numero, QString* error);

} // namespace ImpresionCP02
