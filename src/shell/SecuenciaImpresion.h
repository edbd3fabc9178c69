#pragma once
// The settings the printing sequence gives the preview control before every
// printout: the document's name, the zoom choices, zero margins, the table
// separators "|;" and A4 paper.
#include <QString>

class VSPrinter;

namespace SecuenciaImpresion {

void PrepararDocumento(VSPrinter& vp, const QString& nombre);

} // namespace SecuenciaImpresion
