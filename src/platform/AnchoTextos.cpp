#include "platform/AnchoTextos.h"

#include "platform/Regional.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <cmath>

namespace {

// Qt's line box keeps this many pixels clear on each side of its text, and
// one more for the caret after the last character.
constexpr int kMargenTexto = 2;
constexpr int kCursor = 1;
// A pixel spare beside the text: the style's frame is measured apart from it.
constexpr int kSobra = 1;
// The font never gets smaller than this part of the window's.
constexpr double kLetraMinima = 0.8;

int anchoTexto(const QFont& letra, const QString& texto)
{
    return QFontMetrics(letra).horizontalAdvance(texto);
}

int anchoLinea(const QLineEdit* caja, int texto)
{
    QStyleOptionFrame opt;
    opt.initFrom(caja);
    opt.lineWidth = caja->hasFrame() ? caja->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, caja) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    const QMargins tm = caja->textMargins(), cm = caja->contentsMargins();
    const int w = texto + 2 * kMargenTexto + kCursor + tm.left() + tm.right() + cm.left() + cm.right();
    return caja->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &opt, QSize(w, caja->fontMetrics().height()), caja)
        .width();
}

int anchoCombo(const QComboBox* combo, int texto)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    opt.subControls = QStyle::SC_All;
    // The room the style leaves for the text beside the arrow, measured on a
    // box of the size it asks for an empty text.
    const QSize vacio =
        combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, QSize(0, combo->fontMetrics().height()), combo);
    opt.rect = QRect(QPoint(0, 0), vacio + QSize(200, 0));
    const QRect campo = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    int propio = opt.rect.width() - campo.width();
    if (const QLineEdit* e = combo->lineEdit())
        propio += 2 * kMargenTexto + kCursor + e->textMargins().left() + e->textMargins().right();
    return texto + propio;
}

// Keeps a box's room for its longest text, and its font as large as its room allows.
class Holgura : public QObject {
public:
    explicit Holgura(QWidget* caja) : QObject(caja), caja_(caja), letra_(caja->font())
    {
        caja->installEventFilter(this);
        caja->setProperty("AnchoDeTexto", true);
    }
    static Holgura* De(QWidget* caja)
    {
        for (QObject* o : caja->children())
            if (auto* h = dynamic_cast<Holgura*>(o)) return h;
        return nullptr;
    }
    void FijarTextos(const QStringList& textos)
    {
        textos_ = textos;
        Pedir();
    }
    void Pedir()
    {
        int mas = 0;
        for (const QString& t : textos()) mas = qMax(mas, anchoTexto(letra_, t));
        masAncho_ = mas;
        if (mas <= 0) return;
        // The font the box is measured in is the window's, not a smaller one
        // it took for lack of room.
        const QFont actual = caja_->font();
        if (actual != letra_) caja_->setFont(letra_);
        caja_->setMinimumWidth(qMax(AnchoParaMostrar(caja_, masLargo()) + kSobra, caja_->minimumSizeHint().width()));
        if (actual != letra_) caja_->setFont(actual);
        AjustarLetra();
    }
    void AjustarLetra()
    {
        if (masAncho_ <= 0 || caja_->width() <= 0 || letra_.pointSizeF() <= 0) return;
        // What the box leaves for its text at its present width.
        const int cabe = caja_->width() - AnchoParaMostrar(caja_, QString()) - kSobra;
        QFont f = letra_;
        if (cabe < masAncho_) {
            double tam = letra_.pointSizeF();
            const double minimo = tam * kLetraMinima;
            while (tam > minimo) {
                tam = std::floor(tam * 2.0 - 0.5) / 2.0; // half points down
                f.setPointSizeF(qMax(minimo, tam));
                if (anchoTexto(f, masLargo()) <= cabe) break;
            }
        }
        if (caja_->font() != f) caja_->setFont(f);
    }
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (o == caja_ && ev->type() == QEvent::Resize) AjustarLetra();
        return false;
    }

private:
    QStringList textos() const
    {
        if (auto* c = qobject_cast<QComboBox*>(caja_.data())) {
            QStringList t;
            for (int i = 0; i < c->count(); ++i) t << c->itemText(i);
            return t;
        }
        return textos_;
    }
    QString masLargo() const
    {
        QString r;
        int mas = -1;
        for (const QString& t : textos())
            if (const int a = anchoTexto(letra_, t); a > mas) {
                mas = a;
                r = t;
            }
        return r;
    }
    QPointer<QWidget> caja_;
    QFont letra_;
    QStringList textos_;
    int masAncho_ = 0;
};

} // namespace

int AnchoParaMostrar(const QWidget* caja, const QString& texto)
{
    if (auto* c = qobject_cast<const QComboBox*>(caja)) return anchoCombo(c, c->fontMetrics().horizontalAdvance(texto));
    if (auto* e = qobject_cast<const QLineEdit*>(caja)) return anchoLinea(e, e->fontMetrics().horizontalAdvance(texto));
    return caja ? caja->fontMetrics().horizontalAdvance(texto) : 0;
}

void AnchoParaElMasLargo(QComboBox* combo)
{
    if (!combo) return;
    Holgura* h = Holgura::De(combo);
    if (h) {
        h->Pedir();
        return;
    }
    h = new Holgura(combo);
    if (QAbstractItemModel* m = combo->model()) {
        const auto pedir = [h] { h->Pedir(); };
        QObject::connect(m, &QAbstractItemModel::rowsInserted, h, pedir);
        QObject::connect(m, &QAbstractItemModel::rowsRemoved, h, pedir);
        QObject::connect(m, &QAbstractItemModel::modelReset, h, pedir);
        QObject::connect(m, &QAbstractItemModel::dataChanged, h, pedir);
    }
    h->Pedir();
}

void AnchoParaElMasLargo(QLineEdit* caja, const QStringList& textos)
{
    if (!caja) return;
    Holgura* h = Holgura::De(caja);
    (h ? h : new Holgura(caja))->FijarTextos(textos);
}

QStringList CifrasMasAnchas(int enteros, int decimales, bool signo)
{
    const Regional::Perfil& perfil = Regional::Actual();
    QStringList r;
    for (char d = '0'; d <= '9'; ++d) {
        QString t = signo ? QStringLiteral("-") : QString();
        for (int i = qMax(1, enteros); i > 0; --i) {
            t += QLatin1Char(d);
            if (i > 1 && (i - 1) % 3 == 0) t += perfil.separadorMiles;
        }
        if (decimales > 0) t += perfil.separadorDecimal + QString(decimales, QLatin1Char(d));
        r << t;
    }
    return r;
}

void AnchoParaCifra(QLineEdit* caja, int enteros, int decimales, bool signo)
{
    AnchoParaElMasLargo(caja, CifrasMasAnchas(enteros, decimales, signo));
}
