#include "platform/AnchoTecleo.h"

#include "platform/Ventana.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QValidator>

namespace {

// The width as the box's validator: Qt asks it about every change of the
// text, typed, pasted, dropped or composed, before the change stands. A
// change made by the user has an undo step; a text the program sets has none
// and always stands.
class ValidadorAncho : public QValidator {
public:
    ValidadorAncho(QLineEdit* caja, int ancho) : QValidator(caja), caja_(caja), ancho_(ancho)
    {
        largo_ = int(caja->text().size());
        connect(caja, &QLineEdit::textChanged, this, [this](const QString& t) { largo_ = int(t.size()); });
    }
    int Ancho() const { return ancho_; }
    void FijarAncho(int ancho) { ancho_ = ancho; }
    State validate(QString& texto, int&) const override
    {
        // A masked box's length is its mask's.
        if (!caja_ || !caja_->inputMask().isEmpty() || !caja_->isUndoAvailable()) return Acceptable;
        const int largo = int(texto.size());
        return largo > ancho_ && largo > largo_ ? Invalid : Acceptable;
    }

private:
    QPointer<QLineEdit> caja_;
    int ancho_;
    int largo_ = 0; // of the text before the change
};

} // namespace

void FijarAnchoTecleo(QLineEdit* caja, int ancho)
{
    if (!caja) return;
    ancho = qMax(0, ancho);
    caja->setMaxLength(32767);
    caja->setProperty("AnchoTecleo", ancho);
    auto* v = dynamic_cast<ValidadorAncho*>(const_cast<QValidator*>(caja->validator()));
    if (ancho == 0) {
        if (v) {
            caja->setValidator(nullptr);
            delete v;
        }
        return;
    }
    if (v)
        v->FijarAncho(ancho);
    else if (!caja->validator())
        caja->setValidator(new ValidadorAncho(caja, ancho));
}

int AnchoTecleo(const QWidget* control)
{
    if (!control) return 0;
    const int ancho = control->property("AnchoTecleo").toInt();
    if (ancho > 0) return ancho;
    auto* le = qobject_cast<const QLineEdit*>(control);
    return le && le->maxLength() < 32767 ? le->maxLength() : 0;
}

void MarcarImporte(QWidget* caja)
{
    if (caja) caja->setProperty("CajaImporte", true);
}

bool EsCajaImporte(const QWidget* control)
{
    if (!control) return false;
    const QString numero = QStringLiteral("Numero");
    return control->property("CajaImporte").toBool() || NombreBase(control) == numero ||
        control->property("Tag").toString() == numero;
}

void FijarEnterosImporte(QWidget* caja, int enteros)
{
    if (!caja) return;
    MarcarImporte(caja);
    caja->setProperty("EnterosImporte", enteros);
}

int EnterosImporte(const QWidget* control) { return control ? control->property("EnterosImporte").toInt() : 0; }

void FijarAnchoCombo(QComboBox* combo)
{
    if (!combo || !combo->lineEdit()) return;
    bool ok = false;
    const int largo = combo->property("Tag").toString().trimmed().toInt(&ok);
    FijarAnchoTecleo(combo->lineEdit(), ok && largo > 0 ? largo : 0);
}
