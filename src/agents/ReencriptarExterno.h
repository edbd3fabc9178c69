#pragma once
// The two "Encriptar ... Externo" buttons of the payment window: a plain file
// of AP02 or IB16 records made by another program becomes a submission file
// of this one, each item scrambled under a newly drawn seven-digit number and
// written one per line to "Archivos" as "Ap02_" / "IB16_" + number + ".txt"
// (the AP02 prefix is spelled that way), then offered for the diskette copy.
// The content is not examined.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QWidget;

namespace ReencriptarExterno {

enum class Tipo { AP02, IB16 };

QString Titulo(Tipo tipo); // "Encriptar Ap02", "Encriptar IB16"
QString Prefijo(Tipo tipo); // "Ap02_", "IB16_"
constexpr int kAyudaEncriptar = 1180; // help topic of the two buttons

// The items of a delimited text: an item ends at a comma or at the end of a
// line (CR LF or LF); blanks before an item are skipped; double quotes around
// an item are dropped (a comma inside them belongs to the item). Blanks at
// the end of an item stay: the records end in blanks.
QStringList LeerItems(const QByteArray& bytes);

// A seven-digit number whose file of the prefix does not exist in "Archivos"
// yet (drawn again while it does); "" when none was found after many draws.
QString NumeroLibre(const QString& prefijo);

// The button's routine: the open-file dialog (starting in MiPath); on a
// cancel nothing changes and false comes back. Otherwise numeroFormulario
// gets the new number, the file is written and the copy offered; a file
// that cannot be read or written is told in a message and no copy is offered.
bool Encriptar(Tipo tipo, QString& numeroFormulario, QWidget* padre = nullptr);

} // namespace ReencriptarExterno
