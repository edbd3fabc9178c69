#include "platform/SeleccionAlEntrar.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace {

class AlEntrar : public QObject {
public:
    AlEntrar(QLineEdit* caja, EntradaPorClic clic) : QObject(caja), caja_(caja), clic_(clic)
    {
        setObjectName(QStringLiteral("SeleccionAlEntrar"));
        caja->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::FocusIn: {
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(ev)->reason();
            if (razon == Qt::PopupFocusReason) break; // back from the box's own menu: a return, not an entry
            if (razon == Qt::MouseFocusReason) {
                if (clic_ == EntradaPorClic::DejaElCursor) break;
                // Qt gives the focus before the press reaches the box: the
                // press would put the caret down over the selection.
                clicDeEntrada_ = true;
            }
            seleccionar();
            break;
        }
        case QEvent::FocusOut:
            clicDeEntrada_ = false;
            arrastre_ = false;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (!std::exchange(clicDeEntrada_, false)) break;
            if (static_cast<QMouseEvent*>(ev)->button() != Qt::LeftButton || !caja_->hasFocus()) break;
            seleccionar();
            arrastre_ = true;
            return true;
        case QEvent::MouseMove:
            // The hand that clicked moves a little before it lets go.
            return arrastre_;
        case QEvent::MouseButtonRelease:
            if (std::exchange(arrastre_, false)) {
                seleccionar();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void seleccionar()
    {
        if (!caja_->text().isEmpty()) caja_->selectAll();
    }

    QLineEdit* caja_;
    EntradaPorClic clic_;
    bool clicDeEntrada_ = false; // the focus came in by a click whose press has not reached the box yet
    bool arrastre_ = false;      // that press was taken: its moves and release are the same gesture
};

} // namespace

void SeleccionarAlEntrar(QLineEdit* caja, EntradaPorClic clic)
{
    if (!caja || SeSeleccionaAlEntrar(caja)) return;
    new AlEntrar(caja, clic);
}

bool SeSeleccionaAlEntrar(const QLineEdit* caja)
{
    return caja && caja->findChild<QObject*>(QStringLiteral("SeleccionAlEntrar"), Qt::FindDirectChildrenOnly);
}
