/*
 * Parses a mask into places (lugares), one per character the box shows, and every other step walks
 * that list alongside the shown text. SetText fits a text into the places itself, then writes each
 * typed character at its own position under Qt's input mask. MascaraQt builds that Qt mask from
 * the same mask, so both agree on where each place is. ClipText and Completo read the shown text
 * back place by place, and a click is pulled back to the first empty place.
 */
#include "platform/MaskEdBox.h"

#include <QSignalBlocker>
#include <vector>

namespace {

// One place of a mask: a literal, or a place to type with its kind.
struct Lugar {
    bool literal = false;
    QChar c; // the literal, or the kind of place ('#', '9', '?', 'A', 'a', '&', 'C')
    int caso = 0; // 1 capitals, -1 small letters, 0 as typed
};

// '>' and '<' take no place; each sets the case of every typing place after it until the other
// appears. "##/####" gives seven places, the third a literal "/".
std::vector<Lugar> lugares(const QString& m)
{
    std::vector<Lugar> r;
    int caso = 0;
    for (int i = 0; i < m.size(); ++i) {
        QChar c = m.at(i);
        if (c == QLatin1Char('>')) {
            caso = 1;
            continue;
        }
        if (c == QLatin1Char('<')) {
            caso = -1;
            continue;
        }
        // A trailing "\" with nothing after it falls through and is kept as a literal backslash.
        if (c == QLatin1Char('\\') && i + 1 < m.size()) {
            r.push_back({true, m.at(++i), 0});
            continue;
        }
        static const QString tipos = QStringLiteral("#9?Aa&C");
        if (tipos.contains(c))
            r.push_back({false, c, caso});
        else
            r.push_back({true, c, 0});
    }
    return r;
}

bool cabe(const Lugar& l, QChar c)
{
    switch (l.c.unicode()) {
    case '#':
    case '9':
        return c.isDigit();
    case '?':
        return c.isLetter();
    case 'A':
    case 'a':
        return c.isLetterOrNumber();
    default:
        // For '&' and 'C': any character but the prompt, which would read as an empty place.
        return !c.isNull() && c != MaskEdBox::PromptChar();
    }
}

// Completo lets these places stay empty.
bool opcional(const Lugar& l) { return l.c == QLatin1Char('9') || l.c == QLatin1Char('a') || l.c == QLatin1Char('C'); }

} // namespace

MaskEdBox::MaskEdBox(QWidget* padre) : QLineEdit(padre)
{
    // Typing raises Change through this connection; SetText blocks it while it rebuilds the box.
    connect(this, &QLineEdit::textChanged, this, &MaskEdBox::Change);
}

// Each kind becomes Qt's letter for the same kind and optionality ("#", a required digit, is Qt's
// "9"; "9" is Qt's "0"). A literal Qt would read as a kind is escaped, and ";_" makes "_" the
// blank Qt shows, matching PromptChar.
QString MaskEdBox::MascaraQt(const QString& mascara)
{
    if (mascara.isEmpty()) return {};
    static const QString especiales = QStringLiteral("AaNnXx90DdHhBb#><![]{}\\;");
    QString q;
    for (int i = 0; i < mascara.size(); ++i) {
        QChar c = mascara.at(i);
        switch (c.unicode()) {
        case '#':
            q += QLatin1Char('9');
            break;
        case '9':
            q += QLatin1Char('0');
            break;
        case '?':
            q += QLatin1Char('A');
            break;
        case 'A':
            q += QLatin1Char('N');
            break;
        case 'a':
            q += QLatin1Char('n');
            break;
        case '&':
            q += QLatin1Char('X');
            break;
        case 'C':
            q += QLatin1Char('x');
            break;
        case '>':
        case '<':
            q += c;
            break;
        case '\\':
            if (i + 1 < mascara.size()) c = mascara.at(++i);
            q += QLatin1Char('\\');
            q += c;
            break;
        default:
            if (especiales.contains(c)) q += QLatin1Char('\\');
            q += c;
        }
    }
    return q + QStringLiteral(";_");
}

void MaskEdBox::mousePressEvent(QMouseEvent* ev)
{
    QLineEdit::mousePressEvent(ev);
    // A selection made by the click is left as it is.
    if (mask_.isEmpty() || hasSelectedText()) return;
    const int libre = Text().indexOf(PromptChar());
    if (libre >= 0 && cursorPosition() > libre) setCursorPosition(libre);
}

QString MaskEdBox::Text() const { return mask_.isEmpty() ? QLineEdit::text() : QLineEdit::displayText(); }

void MaskEdBox::SetText(const QString& texto)
{
    if (mask_.isEmpty()) {
        QLineEdit::setText(texto);
        return;
    }
    const auto ls = lugares(mask_);
    QString r;
    for (const auto& l : ls) r += l.literal ? l.c : PromptChar();
    // p is the next place to fill; it only moves forward, so a character never lands before one
    // already placed.
    size_t p = 0;
    for (QChar c : texto) {
        while (p < ls.size()) {
            const Lugar& l = ls[p];
            if (l.literal) {
                ++p;
                if (c == l.c) goto siguiente;
                continue; // a literal not typed: skip it and place the character further on
            }
            if (c == PromptChar() || c == QLatin1Char(' ')) {
                ++p; // an empty place stays empty
                goto siguiente;
            }
            if (cabe(l, c)) {
                r[int(p)] = l.caso > 0 ? c.toUpper() : l.caso < 0 ? c.toLower() : c;
                ++p;
                goto siguiente;
            }
            // A literal typed early ("3/2004" in "##/####") closes the places before it.
            for (size_t n = p + 1; n < ls.size(); ++n)
                if (ls[n].literal && ls[n].c == c) {
                    p = n + 1;
                    break;
                }
            goto siguiente; // otherwise a character that fits no place is dropped
        }
        // Places ran out: the rest of the text is ignored.
        break;
    siguiente:;
    }
    // Qt's own mask reading shifts what follows an empty place, so the box is
    // cleared and each typed place is written where it belongs.
    const QString antes = Text();
    {
        // Blocked so the intermediate texts raise no Change; the single Change below comes only
        // when the shown text differs.
        QSignalBlocker bloqueo(this);
        QLineEdit::setText(QString());
        for (int i = 0; i < r.size(); ++i) {
            if (ls[size_t(i)].literal || r.at(i) == PromptChar()) continue;
            // Selecting the one place before inserting overwrites it instead of shifting the
            // places after it.
            setSelection(i, 1);
            insert(QString(r.at(i)));
        }
        setCursorPosition(0);
    }
    if (Text() != antes) emit Change();
}

void MaskEdBox::SetMask(const QString& mascara)
{
    if (mascara == mask_) return;
    // Literals and prompts included: fed back through SetText, the prompts leave places empty and
    // matching literals stay literals.
    const QString visto = Text();
    mask_ = mascara;
    QLineEdit::setInputMask(MascaraQt(mascara));
    SetText(visto);
}

QString MaskEdBox::ClipText() const
{
    const QString t = Text();
    if (mask_.isEmpty()) return t;
    const auto ls = lugares(mask_);
    QString r;
    // Place i is character i of the shown text.
    for (size_t i = 0; i < ls.size() && int(i) < t.size(); ++i)
        if (!ls[i].literal && t.at(int(i)) != PromptChar()) r += t.at(int(i));
    return r;
}

bool MaskEdBox::Completo() const
{
    if (mask_.isEmpty()) return true;
    const QString t = Text();
    const auto ls = lugares(mask_);
    // A text shorter than the mask counts its missing places as empty, so a missing required place
    // fails.
    for (size_t i = 0; i < ls.size(); ++i)
        if (!ls[i].literal && !opcional(ls[i]) && (int(i) >= t.size() || t.at(int(i)) == PromptChar())) return false;
    return true;
}
