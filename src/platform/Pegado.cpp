#include "platform/Pegado.h"

#include "platform/AnchoTecleo.h"
#include "platform/Grilla.h"
#include "platform/Regional.h"
#include "platform/Utilidades.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <utility>

namespace Pegado {

QLineEdit* CajaPegable(QWidget* w)
{
    auto* le = qobject_cast<QLineEdit*>(w);
    return le && !le->isReadOnly() && le->isEnabled() && le->inputMask().isEmpty() ? le : nullptr;
}

namespace {

// The control the filters are given for a box: a combo box or a grid rather
// than its inner box, as for a typed key.
QWidget* controlDe(QLineEdit* caja)
{
    for (QWidget* w = caja; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w)) return w;
    return caja;
}

// One pass of the text through the filters into the box; false leaves the box as it was.
bool teclear(QLineEdit* caja, const QString& texto, const Filtros& filtros)
{
    QWidget* control = controlDe(caja);
    // A grid's cell editor: the grid's own filter hears each character too.
    Grilla* grilla = Grilla::DeEditor(caja);
    const int ancho = AnchoTecleo(caja);
    const bool importe = EsCajaImporte(caja);
    // What the box will hold, the selection replaced and the characters
    // taken so far put in at the cursor: what the filters read (LeerEdicion).
    QString puesto;
    QString trabajo;
    int cursor = 0;
    auto desdeLaCaja = [&] {
        trabajo = caja->text();
        cursor = caja->cursorPosition();
        if (caja->hasSelectedText()) {
            cursor = caja->selectionStart();
            trabajo.remove(cursor, caja->selectedText().size());
        }
        trabajo.insert(cursor, puesto);
        cursor += int(puesto.size());
    };
    desdeLaCaja();
    // A filter may write into the box itself (a proposal cleared by the first
    // key): what it leaves is where the rest goes, and a refusal puts it back.
    const QString antes = caja->text();
    const int selInicio = caja->selectionStart();
    const int selLargo = int(caja->selectedText().size());
    const int cursorAntes = caja->cursorPosition();
    const bool modificada = caja->isModified();
    bool cambiada = false;
    bool tocada = false;
    QPointer<QLineEdit> vive(caja);
    const QMetaObject::Connection aviso = QObject::connect(caja, &QLineEdit::textChanged, caja, [&] {
        cambiada = true;
        tocada = true;
    });
    auto terminar = [&](bool tomado) {
        QObject::disconnect(aviso);
        if (!tomado && tocada && vive) {
            caja->setText(antes);
            if (selLargo > 0)
                caja->setSelection(selInicio, selLargo);
            else
                caja->setCursorPosition(cursorAntes);
            caja->setModified(modificada);
        }
        return tomado;
    };
    // Whether the box still takes the paste: a grid's handler may have ended
    // the edit (a refresh commits it), and the rest then has nowhere to go.
    auto abierta = [&] { return vive && (!grilla || Grilla::DeEditor(caja) == grilla); };
    {
        const TecleoEnBloque enBloque(caja, control, trabajo, cursor);
        for (QChar ch : texto) {
            // Past the box's width the rest is cut, as typing past it takes no
            // key. The first character is always offered to the filters, which
            // may empty a full box (a proposal typed over) as its first key does.
            if (!puesto.isEmpty() && ancho > 0 && trabajo.size() >= ancho) {
                if (importe) return terminar(false);
                break;
            }
            int c = ch.unicode();
            if (c < 32) return terminar(false);
            filtros(c);
            if (!abierta()) return terminar(false);
            // The grid's filter reads the cell as it shows when the key is
            // typed: the first key still sees the text it replaces.
            if (c != 0 && grilla) c = grilla->TeclaPegada(c, puesto.isEmpty() ? caja->text() : trabajo);
            if (!abierta()) return terminar(false);
            if (std::exchange(cambiada, false)) desdeLaCaja();
            // In a cell a swallowed key types nothing, and the paste goes on;
            // in an amount's cell what was left would be another amount.
            if (c == 0 && grilla) {
                if (importe) return terminar(false);
                continue;
            }
            if (c < 32) return terminar(false);
            if (ancho > 0 && trabajo.size() >= ancho) {
                if (importe) return terminar(false);
                break;
            }
            puesto += QChar(char16_t(c));
            trabajo.insert(cursor++, QChar(char16_t(c)));
        }
    }
    if (puesto.isEmpty()) return terminar(texto.isEmpty());
    // A box without a width holds any length: Qt's own limit would cut the
    // text. Setting it writes the text again, so the selection is put back.
    if (ancho == 0 && caja->maxLength() < int(trabajo.size())) {
        const int inicio = caja->selectionStart();
        const int largo = int(caja->selectedText().size());
        const int donde = caja->cursorPosition();
        caja->setMaxLength(int(trabajo.size()));
        if (largo > 0)
            caja->setSelection(inicio, largo);
        else
            caja->setCursorPosition(donde);
    }
    // One change, laid out once, undone in one step, and asked of the box's validator.
    cambiada = false;
    caja->insert(puesto);
    return terminar(cambiada);
}

} // namespace

bool Pegar(QLineEdit* caja, const QString& texto, const Filtros& filtros)
{
    if (!caja || !CajaPegable(caja)) return false;
    QString t = texto;
    // A copied cell or line brings its line break along.
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r'))) t.chop(1);
    if (teclear(caja, t, filtros)) return true;
    // "1.234,56" copied from an amount: the grouping is no typed character.
    const Regional::Perfil& r = Regional::Actual();
    const QString dec = QRegularExpression::escape(r.separadorDecimal);
    const QString mil = QRegularExpression::escape(r.separadorMiles);
    if (!r.separadorMiles.isEmpty()) {
        const QRegularExpression agrupado(QStringLiteral("^-?\\d{1,3}(%1\\d{3})+(%2\\d*)?$").arg(mil, dec));
        if (agrupado.match(t.trimmed()).hasMatch() && teclear(caja, t.trimmed().remove(r.separadorMiles), filtros))
            return true;
    }
    QApplication::beep();
    return false;
}

bool DesdeEvento(QLineEdit* caja, QEvent* ev, const std::function<void(QLineEdit*, const QString&)>& pegar)
{
    switch (ev->type()) {
    case QEvent::ContextMenu: {
        // The box's own menu, with its paste going through the key filters.
        QMenu* menu = caja->createStandardContextMenu();
        for (QAction* a : menu->actions()) {
            // The paste entry is the one wired to the box's own paste
            // (wired by name in some Qt versions, by member function in others).
            const bool porNombre = QObject::disconnect(a, SIGNAL(triggered()), caja, SLOT(paste()));
            if (!QObject::disconnect(a, &QAction::triggered, caja, &QLineEdit::paste) && !porNombre) continue;
            QPointer<QLineEdit> destino(caja);
            QObject::connect(a, &QAction::triggered, caja, [pegar, destino] {
                if (destino) pegar(destino, QGuiApplication::clipboard()->text());
            });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent*>(ev)->globalPos());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(ev);
        if (me->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        caja->deselect();
        caja->setCursorPosition(caja->cursorPositionAt(me->position().toPoint()));
        pegar(caja, QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
    }
    case QEvent::Drop: {
        auto* de = static_cast<QDropEvent*>(ev);
        if (!de->mimeData() || !de->mimeData()->hasText()) return false;
        // Taken as a copy: the place it was dragged from keeps its text.
        de->setDropAction(Qt::CopyAction);
        de->accept();
        caja->deselect();
        caja->setCursorPosition(caja->cursorPositionAt(de->position().toPoint()));
        caja->setFocus(Qt::OtherFocusReason);
        pegar(caja, de->mimeData()->text());
        return true;
    }
    default:
        return false;
    }
}

} // namespace Pegado
