// The window operations of the interface utilities: presentation of windows,
// the hover highlight of buttons, and the completeness checks of containers.
#include "platform/Utilidades.h"

#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "platform/Ventana.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// The one button highlighted, in whatever window.
QPointer<QAbstractButton> resaltado;

// The highlight follows the pointer: it goes when the pointer leaves the
// button, the button hides or it is disabled.
class FinResaltado : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        const bool deshabilitado = ev->type() == QEvent::EnabledChange && resaltado && !resaltado->isEnabled();
        if ((ev->type() == QEvent::Leave || ev->type() == QEvent::Hide || deshabilitado) && obj == resaltado.data())
            Utilidades().QuitarResaltado(resaltado, false);
        return false;
    }
};

// The caption in bold, within the room the button has now. Bold is wider: a
// button sized for its plain caption grows only when its layout next runs
// (not while the window works without running events, and not at all where
// the window has no room), and meanwhile its caption was drawn cut at both
// ends ("mprimir Formulario CP0"). A caption that does not fit in bold takes
// a smaller bold instead, drawn whole at once.
void ponerNegrita(QAbstractButton* b)
{
    QFont f = b->font();
    f.setBold(true);
    if (qobject_cast<QPushButton*>(b)) {
        QStyleOptionButton o;
        o.initFrom(b);
        const int lugar = b->style()->subElementRect(QStyle::SE_PushButtonContents, &o, b).width();
        for (int i = 0; i < 40 && QFontMetrics(f).size(Qt::TextShowMnemonic, b->text()).width() > lugar; ++i) {
            if (f.pointSizeF() > 0)
                f.setPointSizeF(f.pointSizeF() * 0.97);
            else if (f.pixelSize() > 1)
                f.setPixelSize(f.pixelSize() - 1);
        }
    }
    b->setFont(f);
}

FinResaltado* finResaltado()
{
    static QPointer<FinResaltado> f;
    if (!f) f = new FinResaltado(qApp);
    return f;
}

// "Picture1(2)" names the element 2 of the array Picture1: "Picture1_2".
QWidget* contenedor(QWidget* ventana, const QString& nombre)
{
    if (!ventana) return nullptr;
    QString n = nombre.trimmed();
    if (n.endsWith(QLatin1Char(')')) && n.contains(QLatin1Char('('))) {
        int a = n.indexOf(QLatin1Char('('));
        n = n.left(a) + QLatin1Char('_') + n.mid(a + 1, n.size() - a - 2).trimmed();
    }
    if (ventana->objectName() == n) return ventana;
    return ventana->findChild<QWidget*>(n);
}

// The fields a user fills: text boxes, masked boxes, combo boxes, multi-line boxes.
bool esCampo(QWidget* w)
{
    if (qobject_cast<QLineEdit*>(w))
        return !qobject_cast<QComboBox*>(w->parentWidget()); // a combo box's editor counts as the combo
    return qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

QString textoCampo(QWidget* w)
{
    if (auto* m = qobject_cast<MaskEdBox*>(w)) return m->ClipText();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    if (auto* t = qobject_cast<QTextEdit*>(w)) return t->toPlainText();
    return {};
}

void vaciarCampo(QWidget* w)
{
    if (auto* m = qobject_cast<MaskEdBox*>(w))
        m->SetText(QString());
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->clear();
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        c->setCurrentIndex(-1);
        if (c->isEditable()) c->setEditText(QString());
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->clear();
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->clear();
}

// Optional fields carry the I-beam pointer (classic pointer 3).
bool opcional(QWidget* w)
{
    QVariant p = w->property("MousePointer");
    if (p.isValid()) return p.toInt() == 3;
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::IBeamCursor;
}

QList<QWidget*> campos(QWidget* c)
{
    QList<QWidget*> r;
    for (QWidget* w : c->findChildren<QWidget*>())
        if (esCampo(w) && w->isVisibleTo(c->window()) && w->isEnabled()) r << w;
    return r;
}

// Brings every tab page that holds the control to the front.
void mostrarPagina(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (auto* tab = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr)) {
            int i = tab->indexOf(p);
            if (i >= 0) tab->setCurrentIndex(i);
        }
}

// A laid-out window whose fields ask more room than the screen has: the
// widths the fields were given for their longest texts shrink together, step
// by step, until the layout fits (the elastic layout's part). Widths set by
// nobody (labels, buttons) stay as their texts need. A box sized for the
// longest text it shows (a legal form, a VAT condition; "AnchoDeTexto",
// platform/AnchoTextos.h) gives way last, and then takes a smaller font.
void encogerCampos(QWidget* ventana, const QSize& libre)
{
    QLayout* l = ventana->layout();
    if (!l) return;
    const QList<QLayout*> disenos = ventana->findChildren<QLayout*>();
    const QList<QWidget*> controles = ventana->findChildren<QWidget*>();
    for (bool tambienTextos : {false, true})
        for (int paso = 0; paso < 8; ++paso) {
            // A page not shown does not tell the layout it is in that its
            // controls' widths changed: every layout measures afresh.
            for (QLayout* h : disenos) h->invalidate();
            for (QWidget* w : controles) w->updateGeometry();
            l->invalidate();
            l->activate();
            const QSize minimo = l->totalMinimumSize();
            if (minimo.width() <= libre.width()) return;
            const double factor = qMax(0.5, double(libre.width()) / double(minimo.width()) * 0.97);
            bool cambio = false;
            for (QWidget* w : controles) {
                if (w->isWindow() || w->minimumWidth() <= 0) continue;
                if (!qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w) &&
                    !qobject_cast<QAbstractItemView*>(w))
                    continue;
                if (!tambienTextos && w->property("AnchoDeTexto").toBool()) continue;
                // Never below what the control needs to be read at all.
                const int nuevo = qMax(int(w->minimumWidth() * factor), w->minimumSizeHint().width());
                if (nuevo < w->minimumWidth()) {
                    w->setMinimumWidth(nuevo);
                    cambio = true;
                }
            }
            if (!cambio) break;
        }
}

} // namespace

void Utilidades::PrepararFormulario(QWidget* ventana)
{
    if (!ventana) return;
    if (ventana->windowTitle().isEmpty() && !TituloAplicacion.isEmpty()) ventana->setWindowTitle(TituloAplicacion);
    if (!ventana->isVisible()) {
        // Centred over its owner, or on the screen.
        QRect area;
        if (QWidget* duenio = ventana->parentWidget())
            area = duenio->window()->frameGeometry();
        else if (QScreen* s = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen())
            area = s->availableGeometry();
        if (area.isValid()) {
            // A window never shown and never sized still has Qt's default
            // size; its layout's size is the one it will open with.
            QRect g = ventana->frameGeometry();
            if (!ventana->testAttribute(Qt::WA_Resized) && ventana->layout())
                g.setSize(ventana->sizeHint().expandedTo(ventana->minimumSize()));
            g.moveCenter(area.center());
            ventana->move(g.topLeft());
        }
    }
}

void Utilidades::AjustarFormulario(QWidget* ventana)
{
    if (!ventana) return;
    QScreen* s = ventana->screen() ? ventana->screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    // The window fits the screen it is on.
    const QRect area = s->availableGeometry();
    // The frame (title bar, borders) is known once the window has been shown.
    const QSize marco = (ventana->frameGeometry().size() - ventana->size()).expandedTo(QSize(0, 0));
    encogerCampos(ventana, area.size() - marco);
    if (ventana->minimumWidth() > area.width() - marco.width() && ventana->layout())
        ventana->setMinimumWidth(qMax(0, area.width() - marco.width()));
    QSize t = ventana->size().boundedTo(area.size() - marco);
    if (t != ventana->size()) ventana->resize(t);
    QRect g = ventana->frameGeometry();
    if (!area.contains(g)) {
        g.moveLeft(qBound(area.left(), g.left(), qMax(area.left(), area.right() - g.width())));
        g.moveTop(qBound(area.top(), g.top(), qMax(area.top(), area.bottom() - g.height())));
        ventana->move(g.topLeft());
    }
}

void Utilidades::ResaltarBoton(QAbstractButton* boton)
{
    if (!boton || resaltado == boton) return;
    // One button at a time, across every window.
    QuitarResaltado(nullptr, false);
    // A disabled button does nothing under the pointer: it is not highlighted.
    if (!boton->isEnabled()) return;
    resaltado = boton;
    boton->installEventFilter(finResaltado());
    boton->setProperty("FuenteAntesDeResaltar", boton->font());
    ponerNegrita(boton);
    boton->setProperty("Resaltado", true);
}

void Utilidades::QuitarResaltado(QWidget* ventanaOControl, bool bandera)
{
    if (resaltado &&
        (!ventanaOControl || ventanaOControl == resaltado.data() || ventanaOControl->isAncestorOf(resaltado) ||
         ventanaOControl->window() == resaltado->window())) {
        QAbstractButton* b = resaltado;
        resaltado = nullptr;
        b->removeEventFilter(finResaltado());
        QVariant f = b->property("FuenteAntesDeResaltar");
        if (f.isValid()) b->setFont(f.value<QFont>());
        b->setProperty("Resaltado", false);
    }
    // With the flag the hover hint goes too (a dialog or the help is about to cover the window).
    if (bandera && ventanaOControl)
        if (auto* v = qobject_cast<Ventana*>(ventanaOControl->window())) v->MostrarTextoEstado(QString());
}

bool Utilidades::CamposCompletos(QWidget* ventana, const QString& nombre)
{
    QWidget* c = contenedor(ventana, nombre);
    if (!c) return true;
    for (QWidget* w : campos(c)) {
        if (opcional(w) || !textoCampo(w).trimmed().isEmpty()) continue;
        // The user is told which field is missing and taken to it.
        mostrarPagina(w);
        QString nombreCampo = w->accessibleName().isEmpty() ? w->toolTip() : w->accessibleName();
        Dlg::MsgBox(nombreCampo.isEmpty() ? QStringLiteral("Falta completar un dato obligatorio...")
                                          : QStringLiteral("Falta completar el dato: %1...").arg(nombreCampo),
                    Dlg::vbExclamation, QString(), ventana);
        w->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

int Utilidades::ContenedorConDatos(QWidget* ventana, const QString& nombre)
{
    QWidget* c = contenedor(ventana, nombre);
    if (!c) return 0;
    const auto lista = campos(c);
    bool hay = false;
    for (QWidget* w : lista) hay = hay || !textoCampo(w).trimmed().isEmpty();
    if (!hay) return 0;
    // The callers rely on a container with data being emptied.
    for (QWidget* w : lista) vaciarCampo(w);
    return -1;
}

void Utilidades::AjustarCombo(QComboBox* combo)
{
    // A free text that matched no item: nothing selected, the text ready to be retyped.
    // (Setting the index again would empty the text.)
    if (!combo) return;
    if (QLineEdit* e = combo->lineEdit()) e->setCursorPosition(e->text().size());
}
