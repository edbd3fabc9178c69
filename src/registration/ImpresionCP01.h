#pragma once
// How a registration page handed in is drawn and ends: the sheet, its values,
// the stamp of its submission line, the line written to the print's file, and
// the footer's page count last. The print commands of the registration
// window (Cmd_Imprimir_Click, Cmd_ImpAperCom_Click, in ImpresionCP01.cpp)
// run it once per page.
#include "registration/PaginasCP01.h"

#include <QString>

class VSPrinter;

namespace ImpresionCP01 {

// The prefix of the registration's submission files.
inline const QString kPrefijo = QStringLiteral("CP01_");
// The registration's form numbers: 1 to 9 999 999 999, at least nine digits.
constexpr double kMultiplicador = 9999999999.0;
inline const QString kMascara = QStringLiteral("000000000");

// Draws sheet `hoja` (1 or 2) with the page's values on the current page,
// stamps the page's submission line and writes it in `modo` (1 replaces the
// file, 2 appends), then prints the footer's count when the page has one.
// False, with the file and the reason in *error, when the line could not be
// written; the page then has no footer.
bool ImprimirPagina(VSPrinter& vp, int hoja, const PaginasCP01::Pagina& pagina, const QString& numero, int modo,
                    QString* error);

} // namespace ImpresionCP01
