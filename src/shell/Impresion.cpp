/*
 * Runs the printer set-up on the shared VSPrinter::Impresora(). DialogoImpresora first proposes a
 * file name (ProponerArchivo), then shows the dialog, switches to full-page mode and measures the
 * sheet with MedidasHoja. NombreArchivoImpreso builds the names it proposes.
 */
#include "shell/Impresion.h"

#include "platform/Dialogos.h"
#include "platform/VSPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>

void MedidasHoja(double& anchoMm, double& altoMm)
{
    // fullRect is the whole sheet, not the printable area inside the margins.
    const QRectF hoja = VSPrinter::Impresora().pageLayout().fullRect(QPageLayout::Millimeter);
    anchoMm = hoja.width();
    altoMm = hoja.height();
}

QString NombreArchivoImpreso(const QString& formulario, const QString& periodo)
{
    QString nombre = formulario.trimmed();
    if (!periodo.trimmed().isEmpty()) nombre += QLatin1Char('_') + periodo.trimmed();
    // Each run of these characters, including whitespace and dots, becomes a single "-", so
    // "03/2004" gives "03-2004" and the only dot left is the one before "pdf".
    static const QRegularExpression prohibidos(QStringLiteral("[\\\\/:*?\"<>|\\s.]+"));
    nombre.replace(prohibidos, QStringLiteral("-"));
    return nombre + QStringLiteral(".pdf");
}

void ProponerArchivo(QPrinter& impresora, const QString& archivo)
{
    if (archivo.isEmpty()) return;
    // The dialog's proposal when it first turns to a file is built from the
    // document's name; once a file was chosen, it proposes that file again:
    // its folder stays, its name becomes this printout's.
    impresora.setDocName(QFileInfo(archivo).completeBaseName());
    const QString anterior = impresora.outputFileName();
    // Only the name is swapped; with no earlier output file, nothing is set here and the dialog
    // builds its proposal from the document name.
    if (!anterior.isEmpty()) impresora.setOutputFileName(QFileInfo(anterior).dir().filePath(archivo));
}

bool DialogoImpresora(QWidget* padre, const QString& archivo)
{
    QPrinter& impresora = VSPrinter::Impresora();
    ProponerArchivo(impresora, archivo);
    if (!Dlg::ElegirImpresora(impresora, padre)) {
        Dlg::MsgBox(QStringLiteral("Operación cancelada por el usuario..."));
        return false;
    }
    // Full page is set before measuring, so the check below sees the whole sheet.
    impresora.setFullPage(true);
    double ancho = 0, alto = 0;
    MedidasHoja(ancho, alto);
    // The thresholds of 195 x 290 mm leave some slack below A4's 210 x 297. A landscape A4, 297
    // wide and 210 high, fails the height test and is warned about.
    if (ancho < 195 || alto < 290) {
        const int r = Dlg::MsgBox(
            QStringLiteral("Verifique que tiene seleccionado en la impresora papel tamaño A4 (210mm x 297mm) "
                           "Orientación Vertical...\r\n\r\nDesea continuar...?"),
            Dlg::vbYesNo | Dlg::vbCritical | Dlg::vbDefaultButton2);
        // Yes goes on after a further notice and returns true.
        if (r == Dlg::vbNo) return false;
        Dlg::MsgBox(QStringLiteral("Se detectó un formato de hoja diferente al A4.\r\n"
                                   "Verifique que la impresión esté completa en hoja tamaño A4."),
                    Dlg::vbInformation);
    }
    return true;
}
