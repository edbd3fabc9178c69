#pragma once
// The settings the printing sequence gives the preview control before every
// printout: the document's name, the zoom choices, zero margins, the table
// separators "|;" and A4 paper.
#include <QPointer>
#include <QString>
#include <QVector>
#include <functional>

class QWidget;
class VSPrinter;

namespace SecuenciaImpresion {

void PrepararDocumento(VSPrinter& vp, const QString& nombre);

// A print command runs once at a time in its window: pressed again while its
// print runs (a print lets events in to lay the window out, paint a progress
// or hear a cancel, and the press comes then), it does nothing. Held for the
// command's length; false when that window's print already runs.
class UnaImpresion {
public:
    explicit UnaImpresion(QWidget* ventana);
    ~UnaImpresion();
    UnaImpresion(const UnaImpresion&) = delete;
    UnaImpresion& operator=(const UnaImpresion&) = delete;
    explicit operator bool() const { return propia_; }

private:
    QPointer<QWidget> ventana_;
    bool propia_ = false;
};

// A form is handed in only with every value whole in its place: the print
// checks them once the return is saved and, when one does not fit, refuses
// before a form number is drawn, a page made or a file written.
//
// Why a value does not fit: `campo` names it as the window labels it (one
// that begins with "el " reads "El valor del ..."), `maximo` is the largest
// value the form holds there as the window shows it, `casilla` says where
// its box is ("casilla 57", "página 1, rubro 2"):
// "El valor de <campo> no cabe en el formulario, que admite hasta <maximo> (<casilla>)."
QString MotivoNoCabe(const QString& campo, const QString& maximo, const QString& casilla);
// The same for a date the record cannot take: "... no es una fecha válida (<casilla>)."
QString MotivoFechaInvalida(const QString& campo, const QString& casilla);
// Tells the user that the print is refused, why, and that nothing was
// printed nor written.
void RechazarImpresion(QWidget* ventana, const QString& motivo);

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
