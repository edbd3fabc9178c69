/*
 * Builds a preview widget that holds a VSPrinter under a right-aligned row of print and cancel
 * buttons, and connects the buttons to the two click slots. Mostrar brings all three forward.
 * CubrirVentana makes the widget fill its parent by watching the parent's resizes through
 * eventFilter, which does nothing until cubre_ is set. Printing reports its result through
 * Impreso; cancelling stops a document that is still being produced, then hides everything.
 */
#include "platform/VistaImpresion.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

VistaImpresion::VistaImpresion(QWidget* padre) : QWidget(padre)
{
    setObjectName(QStringLiteral("VistaImpresion"));
    vsp_ = new VSPrinter(this);
    vsp_->setObjectName(QStringLiteral("VSPrinter1"));
    imprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir_->setObjectName(QStringLiteral("Cmd_PreviewPrint"));
    cancelar_ = new QPushButton(QStringLiteral("Cancelar Impresión"), this);
    cancelar_->setObjectName(QStringLiteral("Cmd_PreviewCancel"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    botones->addWidget(imprimir_);
    botones->addWidget(cancelar_);
    lay->addLayout(botones);
    // Stretch factor 1 gives the preview all the height the button row leaves.
    lay->addWidget(vsp_, 1);
    connect(imprimir_, &QPushButton::clicked, this, &VistaImpresion::Cmd_PreviewPrint_Click);
    connect(cancelar_, &QPushButton::clicked, this, &VistaImpresion::Cmd_PreviewCancel_Click);
}

void VistaImpresion::Mostrar()
{
    vsp_->setVisible(true);
    imprimir_->setVisible(true);
    cancelar_->setVisible(true);
    setVisible(true);
    raise();
    // The keyboard goes to the print button: the controls under the preview
    // are not what the user acts on next.
    imprimir_->setFocus(Qt::OtherFocusReason);
}

void VistaImpresion::CubrirVentana()
{
    cubre_ = true;
    setAutoFillBackground(true);
    if (QWidget* ventana = parentWidget()) {
        ventana->installEventFilter(this);
        setGeometry(ventana->rect());
    }
}

bool VistaImpresion::eventFilter(QObject* obj, QEvent* ev)
{
    // Only the parent's resize events move the preview. The event is passed on, so the parent
    // still handles it.
    if (cubre_ && obj == parentWidget() && ev->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(obj, ev);
}

void VistaImpresion::Cmd_PreviewPrint_Click()
{
    const bool ok = vsp_->PrintDoc();
    emit Impreso(ok);
}

void VistaImpresion::Cmd_PreviewCancel_Click()
{
    // A finished document is only hidden, not cancelled.
    if (vsp_->Produciendo()) vsp_->Cancel(true);
    vsp_->setVisible(false);
    imprimir_->setVisible(false);
    cancelar_->setVisible(false);
    // An embedded preview stays behind as a hidden child of its window.
    if (isWindow()) close();
}
