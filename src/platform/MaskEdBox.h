#pragma once
// Masked edit box: a single-line box with a fixed pattern of literal characters
// and places to type into. Unlike QLineEdit::text(), Text() keeps the prompt
// character "_" in every place not yet typed, because the checks compare the
// whole pattern ("__-________/_" is an untouched CUIT box). With the mask ""
// it is a plain box.
//
// Mask characters: "#" a digit, "9" an optional digit, "?" a letter,
// "A" a letter or digit, "a" an optional letter or digit, "&" any character,
// "C" any optional character, ">" and "<" turn what follows to capitals or
// small letters, "\" takes the next character literally; every other character
// is a literal shown as it stands.
#include <QLineEdit>
#include <QString>

class MaskEdBox : public QLineEdit {
    Q_OBJECT
    // The bound text (what the data layer reads and writes).
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY Change USER true)
    Q_PROPERTY(QString Mask READ Mask WRITE SetMask)

public:
    explicit MaskEdBox(QWidget* padre = nullptr);

    // The text as shown: literals, typed characters and "_" in empty places.
    QString Text() const;
    // Puts a text in the box. With a mask, characters that match the literal
    // of their place are taken as that literal; the rest fill the typing places
    // in order; characters that fit no place are dropped. "" empties every place.
    void SetText(const QString& texto);

    QString Mask() const { return mask_; }
    // Changes the mask, keeping the characters of the current text that fit it.
    // "" leaves a plain box holding the text as it was shown.
    void SetMask(const QString& mascara);

    // Only the typed characters: no literals, no prompts.
    QString ClipText() const;

    // Whether every required place of the mask holds a character.
    bool Completo() const;

    static QChar PromptChar() { return QLatin1Char('_'); }

    // The Qt input-mask equivalent of a mask (exposed for tests).
    static QString MascaraQt(const QString& mascara);

signals:
    // The text changed, by typing or by SetText.
    void Change();

protected:
    // A click past the first empty place puts the caret on that place: what is
    // typed then fills the mask from its start, never a place in the middle.
    void mousePressEvent(QMouseEvent* ev) override;

private:
    QString mask_;
};
