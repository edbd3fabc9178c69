// Widths from content for grid columns and their captions, and captions that
// shrink before they cut (platform/AnchoTextos.h).
#include "platform/AnchoTextos.h"

#include "platform/Grilla.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTableView>
#include <cmath>
#include <vector>

namespace {

constexpr double kLetraMinima = 0.8;
// The footer (GrillaPie) keeps this many pixels clear on each side of its text.
constexpr int kMargenPie = 3;

int margenTitulo(const QHeaderView* h)
{
    QStyleOptionHeader opt;
    opt.initFrom(h);
    return h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, h);
}

// A header paints a section's caption bold while its column holds the
// selection (a whole row chosen highlights every section): measured so.
QFont letraTitulo(const QHeaderView* h)
{
    QFont f = h->font();
    f.setBold(true);
    return f;
}

bool envuelve(const QHeaderView* h) { return h->defaultAlignment() & Qt::TextWordWrap; }

QString titulo(const QTableView* g, int col)
{
    return g->model() ? g->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
}

int anchoTitulo(const QTableView* g, int col, const QFont& letra)
{
    const QHeaderView* h = g->horizontalHeader();
    const QString t = titulo(g, col);
    if (t.isEmpty()) return 0;
    QFont negrita = letra;
    negrita.setBold(true);
    const QFontMetrics fm(negrita);
    int texto = 0;
    if (envuelve(h)) {
        // Broken between words only: as wide as the longest word.
        for (const QString& palabra : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            texto = qMax(texto, fm.horizontalAdvance(palabra));
    } else
        texto = fm.horizontalAdvance(t);
    return texto + 2 * margenTitulo(h) + 1;
}

int anchoCelda(const QTableView* g, const QFont& letra, const QString& texto)
{
    // The cell's text lies between the style's focus margins, and the grid's
    // line takes a pixel of the column.
    const int margen = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
    return QFontMetrics(letra).horizontalAdvance(texto) + 2 * margen + (g->showGrid() ? 1 : 0) + 1;
}

// Keeps a grid's columns as wide as their content needs.
class AnchosGrilla : public QObject {
public:
    AnchosGrilla(QTableView* g, std::function<int()> columnas, std::function<const ColumnaGrilla&(int)> columna)
        : QObject(g), g_(g), columnas_(std::move(columnas)), columna_(std::move(columna)), letra_(g->font()),
          puesta_(g->font()), altoTitulo_(g->horizontalHeader()->minimumHeight())
    {
        g->setProperty("AnchosPorContenido", true);
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    static AnchosGrilla* De(QObject* g)
    {
        for (QObject* o : g->children())
            if (auto* a = dynamic_cast<AnchosGrilla*>(o)) return a;
        return nullptr;
    }

    void Aplicar()
    {
        if (!g_ || aplicando_) return;
        aplicando_ = true;
        const int n = columnas_();
        // Measured in the grid's own font, not in a smaller one it took for
        // lack of room; a font the window set since is the grid's own.
        if (g_->font() != puesta_) letra_ = g_->font();
        QFont letra = letra_;
        std::vector<int> anchos = necesarios(letra, n);
        const int sitio = g_->viewport()->width();
        if (sitio > 0 && suma(anchos) > sitio && letra_.pointSizeF() > 0) {
            const double minimo = letra_.pointSizeF() * kLetraMinima;
            for (double tam = letra_.pointSizeF(); tam > minimo;) {
                tam = qMax(minimo, std::floor(tam * 2.0 - 0.5) / 2.0);
                QFont f = letra_;
                f.setPointSizeF(tam);
                std::vector<int> a = necesarios(f, n);
                if (suma(a) <= sitio) {
                    letra = f;
                    anchos = std::move(a);
                    break;
                }
            }
        }
        if (g_->font() != letra) g_->setFont(letra);
        puesta_ = letra;
        // What is left of the frame goes to the elastic columns.
        int elasticas = 0;
        for (int c = 0; c < n; ++c) elasticas += !g_->isColumnHidden(c) && columna_(c).Elastica ? 1 : 0;
        int sobra = elasticas > 0 ? qMax(0, sitio - suma(anchos)) : 0;
        for (int c = 0; c < n; ++c) {
            if (g_->isColumnHidden(c)) continue;
            int w = anchos[size_t(c)];
            if (columna_(c).Elastica && elasticas > 0) {
                const int parte = sobra / elasticas--;
                sobra -= parte;
                w += parte;
            }
            if (g_->columnWidth(c) != w && !estirada(c)) g_->setColumnWidth(c, w);
        }
        altoTitulos();
        aplicando_ = false;
    }

    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (ev->type() == QEvent::Resize && g_ && (o == g_ || o == g_->viewport())) Aplicar();
        return false;
    }

private:
    bool estirada(int c) const
    {
        const QHeaderView* h = g_->horizontalHeader();
        return h->stretchLastSection() && h->count() > 0 && h->logicalIndex(h->count() - 1) == c;
    }
    static int suma(const std::vector<int>& a)
    {
        int s = 0;
        for (int w : a) s += w;
        return s;
    }
    // Each column's width in the font given (0 for a hidden one).
    std::vector<int> necesarios(const QFont& letra, int n) const
    {
        const double escala = letra_.pointSizeF() > 0 && letra.pointSizeF() > 0
            ? letra.pointSizeF() / letra_.pointSizeF()
            : 1.0;
        std::vector<int> r(size_t(qMax(0, n)), 0);
        for (int c = 0; c < n; ++c) {
            if (g_->isColumnHidden(c)) continue;
            const ColumnaGrilla& k = columna_(c);
            // The width the window gave it, at the size the font now has; a
            // column the window left to the grid (sized to its rows, or the
            // last one stretched to the frame) keeps what the grid gave it.
            int w = 0;
            if (k.Width >= 0)
                w = int(std::lround(k.Width * escala));
            else if (!estirada(c))
                w = g_->columnWidth(c);
            w = qMax(w, anchoTitulo(g_, c, letra));
            for (const QString& t : k.Muestras) w = qMax(w, anchoCelda(g_, letra, t));
            if (!k.FooterText.isEmpty())
                w = qMax(w, QFontMetrics(letra).horizontalAdvance(k.FooterText) + 2 * kMargenPie + 1);
            r[size_t(c)] = w;
        }
        return r;
    }
    // A header that wraps its captions is as high as its longest one needs.
    void altoTitulos()
    {
        QHeaderView* h = g_->horizontalHeader();
        if (!envuelve(h)) return;
        const QFontMetrics fm(letraTitulo(h));
        const int m = margenTitulo(h);
        int alto = altoTitulo_;
        for (int c = 0; c < columnas_(); ++c) {
            if (g_->isColumnHidden(c)) continue;
            const QRect r = fm.boundingRect(QRect(0, 0, qMax(1, g_->columnWidth(c) - 2 * m - 1), 10000),
                                            Qt::TextWordWrap | Qt::AlignHCenter, titulo(g_, c));
            alto = qMax(alto, r.height() + 2 * m + 2);
        }
        if (h->minimumHeight() != alto) h->setMinimumHeight(alto);
    }

    QPointer<QTableView> g_;
    std::function<int()> columnas_;
    std::function<const ColumnaGrilla&(int)> columna_;
    QFont letra_, puesta_;
    int altoTitulo_ = 0;
    bool aplicando_ = false;
};

// Keeps a caption's text whole: a smaller font, then more lines.
class EtiquetaSinCortes : public QObject {
public:
    explicit EtiquetaSinCortes(QLabel* l) : QObject(l), l_(l), letra_(l->font()), envuelve_(l->wordWrap())
    {
        // It takes the width its line gives and does not ask its text's:
        // a long name would widen the window past the screen.
        QSizePolicy p = l->sizePolicy();
        p.setHorizontalPolicy(QSizePolicy::Ignored);
        l->setSizePolicy(p);
        l->installEventFilter(this);
    }
    static EtiquetaSinCortes* De(QObject* l)
    {
        for (QObject* o : l->children())
            if (auto* e = dynamic_cast<EtiquetaSinCortes*>(o)) return e;
        return nullptr;
    }
    void Ajustar()
    {
        if (!l_ || ajustando_) return;
        ajustando_ = true;
        const QString t = l_->text();
        const int sitio = l_->contentsRect().width() - 2 * l_->margin();
        QFont f = letra_;
        bool varias = envuelve_;
        if (sitio > 0 && !t.isEmpty() && QFontMetrics(letra_).horizontalAdvance(t) > sitio && letra_.pointSizeF() > 0) {
            const double minimo = letra_.pointSizeF() * kLetraMinima;
            double tam = letra_.pointSizeF();
            bool cabe = false;
            while (tam > minimo && !cabe) {
                tam = qMax(minimo, std::floor(tam * 2.0 - 0.5) / 2.0);
                f.setPointSizeF(tam);
                cabe = QFontMetrics(f).horizontalAdvance(t) <= sitio;
            }
            varias = varias || !cabe;
        }
        if (l_->font() != f) l_->setFont(f);
        if (l_->wordWrap() != varias) l_->setWordWrap(varias);
        ajustando_ = false;
    }
    bool eventFilter(QObject* o, QEvent* ev) override
    {
        if (o == l_ && ev->type() == QEvent::Resize) Ajustar();
        return false;
    }

private:
    QPointer<QLabel> l_;
    QFont letra_;
    bool envuelve_ = false;
    bool ajustando_ = false;
};

} // namespace

int AnchoParaCelda(const QTableView* grilla, const QString& texto)
{
    return grilla ? anchoCelda(grilla, grilla->font(), texto) : 0;
}

int AnchoParaTitulo(const QTableView* grilla, int col) { return grilla ? anchoTitulo(grilla, col, grilla->font()) : 0; }

void ColumnasPorContenido(QTableView* grilla, std::function<int()> columnas,
                          std::function<const ColumnaGrilla&(int)> columna)
{
    if (!grilla || AnchosGrilla::De(grilla)) return;
    new AnchosGrilla(grilla, std::move(columnas), std::move(columna));
}

void AnchosDeColumnas(QTableView* grilla)
{
    if (AnchosGrilla* a = grilla ? AnchosGrilla::De(grilla) : nullptr) a->Aplicar();
}

void EtiquetaEntera(QLabel* etiqueta)
{
    if (!etiqueta) return;
    EtiquetaSinCortes* e = EtiquetaSinCortes::De(etiqueta);
    (e ? e : new EtiquetaSinCortes(etiqueta))->Ajustar();
}
