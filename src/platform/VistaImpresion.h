#pragma once
// A print preview with its two buttons, as every printing window carries it:
// "Imprimir" prints the whole document on the printer chosen in the printer
// set-up and leaves the preview shown; "Cancelar Impresión" hides the preview
// and both buttons (the document stays, hidden). Pressed while the document is
// still being produced, the cancel button also cancels the document. A preview
// that is a window of its own is closed by it, so no empty window is left.
#include <QPushButton>
#include <QWidget>

#include "platform/VSPrinter.h"

class VistaImpresion : public QWidget {
    Q_OBJECT
public:
    explicit VistaImpresion(QWidget* padre = nullptr);

    VSPrinter* VSPrinter1() const { return vsp_; }
    QPushButton* Cmd_PreviewPrint() const { return imprimir_; }
    QPushButton* Cmd_PreviewCancel() const { return cancelar_; }

    // Shows the preview and both buttons in front of the window's other
    // controls; the print button takes the keyboard.
    void Mostrar();
    // The preview lies over its whole window, filled (the window's controls
    // cannot be used while it shows), at whatever size the window takes.
    void CubrirVentana();

public slots:
    void Cmd_PreviewPrint_Click();
    void Cmd_PreviewCancel_Click();

signals:
    void Impreso(bool ok);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    VSPrinter* vsp_;
    QPushButton* imprimir_;
    QPushButton* cancelar_;
    bool cubre_ = false;
};
