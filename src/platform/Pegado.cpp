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

// A control character, DEL or a C1 code: no key types it as a character.
bool esControl(int c) { return c < 32 || (c >= 0x7f && c <= 0x9f); }

// One pass of the text through the filters into the box; false leaves the box
// as it was. With `grupo` given, a grouping symbol the filters turn into
// another character (a box's keypad point, typed as the decimal symbol)
// refuses the pass: the figure would be another.
bool teclear(QLineEdit* caja, const QString& texto, const Filtros& filtros, QChar grupo = QChar())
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
            if (esControl(c)) return terminar(false);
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
            if (!grupo.isNull() && ch == grupo && c != grupo.unicode()) return terminar(false);
            if (esControl(c)) return terminar(false);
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

// What of a copied text is pasted. Blanks, tabs and line breaks around a
// text without a blank of its own (a figure, a date, a code copied from a
// cell, a spreadsheet or a PDF: " 2000 ", "2000\n", "\t2000") are no part of
// it; a text with blanks inside keeps its own, but not a copied line's final
// line break.
QString sinBordes(const QString& texto)
{
    const QString recortado = texto.trimmed();
    bool blancoDentro = false;
    for (QChar ch : recortado) blancoDentro = blancoDentro || ch.isSpace();
    if (!recortado.isEmpty() && !blancoDentro) return recortado;
    QString t = texto;
    while (t.endsWith(QLatin1Char('\n')) || t.endsWith(QLatin1Char('\r'))) t.chop(1);
    return t;
}

// How a copied text uses the profile's grouping symbol.
enum class Agrupado { Sin, EnTres, Mal };
Agrupado agrupado(const QString& t, const Regional::Perfil& r)
{
    if (r.separadorMiles.isEmpty() || !t.contains(r.separadorMiles)) return Agrupado::Sin;
    const QString dec = QRegularExpression::escape(r.separadorDecimal);
    const QString mil = QRegularExpression::escape(r.separadorMiles);
    const QRegularExpression enTres(QStringLiteral("^-?\\d{1,3}(%1\\d{3})+(%2\\d*)?$").arg(mil, dec));
    return enTres.match(t).hasMatch() ? Agrupado::EnTres : Agrupado::Mal;
}

} // namespace

bool Pegar(QLineEdit* caja, const QString& texto, const Filtros& filtros)
{
    if (!caja || !CajaPegable(caja)) return false;
    const QString t = sinBordes(texto);
    const Regional::Perfil& r = Regional::Actual();
    const Agrupado grupos = agrupado(t, r);
    // "1.234,56" copied from an amount: the grouping is no typed character.
    auto sinGrupos = [&] { return QString(t).remove(r.separadorMiles); };
    if (EsCajaImporte(caja)) {
        // An amount reads its grouping symbol as the profile does, never as
        // the decimal symbol a box's keypad point types: "1.234" is
        // 1.234,00, and "1.2" or "2.5", grouped otherwise than in threes, are
        // no figure of this profile and are refused whole, as every amount
        // field reads that text (LecturaValores::LeerTecleado).
        // Where the keys type the grouping symbol itself (a grid's amount
        // cell), the figure goes in as copied, as its keys would put it.
        bool tomado = false;
        if (grupos == Agrupado::Sin)
            tomado = teclear(caja, t, filtros);
        else if (grupos == Agrupado::EnTres)
            tomado = teclear(caja, t, filtros, r.separadorMiles.at(0)) || teclear(caja, sinGrupos(), filtros);
        if (tomado) return true;
    } else if (teclear(caja, t, filtros) || (grupos == Agrupado::EnTres && teclear(caja, sinGrupos(), filtros))) {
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
