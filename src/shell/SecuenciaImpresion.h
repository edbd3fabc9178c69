#pragma once
// The settings the printing sequence gives the preview control before every
// printout: the document's name, the zoom choices, zero margins, the table
// separators "|;" and A4 paper.
#include <QString>
#include <QVector>
#include <functional>

class QWidget;
class VSPrinter;

namespace SecuenciaImpresion {

void PrepararDocumento(VSPrinter& vp, const QString& nombre);

// Produces the pages of a form handed in: starts the document and runs
// `paginas`, which draws every page and writes its line to the print's file
// (prefix and number); then ends the document, restores the window's pointer
// and offers the diskette copy once, with every line written. When a page
// fails (false, with the reason in *error) the document and the new file are
// discarded, so nothing of part of the pages is left to be handed in, and a
// file that was there under the same number before is put back untouched; the
// pointer is restored, no copy is offered and false returned.
bool ProducirPresentacion(VSPrinter& vp, QWidget* ventana, const QString& prefijo, const QString& numero,
                          const std::function<bool(QString* error)>& paginas, QString* error);

// The pages (from 1) among the document's first `paginas` (all when below 0)
// that carry no stamp: their line is longer than any symbol holds.
QVector<int> PaginasSinSello(const VSPrinter& vp, int paginas = -1);
// Tells the user, in one message, which of those pages print without their
// stamp and that the submission file is whole; nothing when every page has it.
void AvisarSinSello(const VSPrinter& vp, QWidget* ventana, int paginas = -1);

} // namespace SecuenciaImpresion
