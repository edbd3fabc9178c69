#include "shell/Impresion.h"

#include "platform/Dialogos.h"
#include "platform/VSPrinter.h"

#include <QPageLayout>
#include <QPrinter>

void MedidasHoja(double& anchoMm, double& altoMm)
{
    const QRectF hoja = VSPrinter::Impresora().pageLayout().fullRect(QPageLayout::Millimeter);
    anchoMm = hoja.width();
    altoMm = hoja.height();
}

bool DialogoImpresora(QWidget* padre)
{
    QPrinter& impresora = VSPrinter::Impresora();
    if (!Dlg::ElegirImpresora(impresora, padre)) {
        Dlg::MsgBox(QStringLiteral("Operación cancelada por el usuario..."));
        return false;
    }
    impresora.setFullPage(true);
    double ancho = 0, alto = 0;
    MedidasHoja(ancho, alto);
    if (ancho < 195 || alto < 290) {
        const int r = Dlg::MsgBox(
            QStringLiteral("Verifique que tiene seleccionado en la impresora papel tamaño A4 (210mm x 297mm) "
                           "Orientación Vertical...\r\n\r\nDesea continuar...?"),
            Dlg::vbYesNo | Dlg::vbCritical | Dlg::vbDefaultButton2);
        if (r == Dlg::vbNo) return false;
        Dlg::MsgBox(QStringLiteral("Se detectó un formato de hoja diferente al A4.\r\n"
                                   "Verifique que la impresión esté completa en hoja tamaño A4."),
                    Dlg::vbInformation);
    }
    return true;
}
