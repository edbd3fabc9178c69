/*
 * Records drawing calls as operations on pages measured in twips (1440 to the inch), then replays
 * them on the preview, an image, a PDF file or a printer. StartDoc empties the document and opens
 * a first page; Text, Paragraph, AddTable and the Draw methods append to the last page through
 * actual(), and NewPage or a row or line that would pass the bottom margin adds the next. Each
 * recording call copies the current font, colours, pen, fill, alignment and the x_/y_ cursor into
 * its operation, so later changes to that state leave recorded operations untouched. DibujarPagina
 * is the one replay path for every output, scaling twips by dpi/1440, and printing keeps only the
 * pages in the printer's chosen range.
 */
#include "platform/VSPrinter.h"
#include "platform/ArchivoSeguro.h"
#include "platform/Dialogos.h"
#include "platform/FinPedido.h"
#include "platform/SimboloBarras.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

// ---------------------------------------------------------------- lengths, colours

double Longitud::ATwips(const QString& texto, bool* ok)
{
    // Whole text only, blanks allowed around it: an optional sign, digits with at most one "." or
    // "," decimal, then an optional unit; with no unit, or "tw"/"twips", the number is already in
    // twips.
    static const QRegularExpression re(
        QStringLiteral("^\\s*([-+]?(?:\\d+[.,]?\\d*|[.,]\\d+))\\s*(cm|mm|in|pt|tw|twips)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(texto);
    // ok is set before the early return, so "" or "abc" gives 0 with ok false, and a caller
    // without ok cannot tell that apart from a real 0.
    if (ok) *ok = m.hasMatch();
    if (!m.hasMatch()) return 0;
    QString num = m.captured(1);
    num.replace(QLatin1Char(','), QLatin1Char('.'));
    const double v = num.toDouble();
    const QString u = m.captured(2).toLower();
    if (u == QLatin1String("cm")) return v * TwipsPorCm;
    if (u == QLatin1String("mm")) return v * TwipsPorMm;
    // 1440 twips to the inch and 20 to the point: "1in" is 1440 and "12pt" is 240.
    if (u == QLatin1String("in")) return v * 1440.0;
    if (u == QLatin1String("pt")) return v * 20.0;
    return v;
}

// Colours are packed with red in the low byte, then green, then blue; with the high bit set, the
// low byte picks one of the fixed system colours below instead.
QColor ColorOle(qint64 ole)
{
    if (ole & 0x80000000LL) {
        // System colours as a printed page shows them: the classic light button face,
        // window white, window text black.
        switch (int(ole & 0xFF)) {
        case 5:
            return Qt::white; // window
        case 8:
        case 18:
            return Qt::black; // window text, button text
        case 15:
            return QColor(240, 240, 240); // button face
        case 16:
            return QColor(160, 160, 160); // button shadow
        default:
            return QColor(212, 208, 200);
        }
    }
    // For example 0x8080FF gives red 255, green 128 and blue 128.
    return QColor(int(ole & 0xFF), int((ole >> 8) & 0xFF), int((ole >> 16) & 0xFF));
}

// ---------------------------------------------------------------- pages

QStringList PaginaImpresa::Textos() const
{
    // The text of every text operation on the page, in the order it was drawn.
    QStringList r;
    for (const auto& o : ops)
        if (o.tipo == OperacionPagina::Texto) r << o.texto;
    return r;
}

// First exact match only; the pointer goes into ops and must not be kept past any later push onto
// that page.
const OperacionPagina* PaginaImpresa::BuscarTexto(const QString& texto) const
{
    for (const auto& o : ops)
        if (o.tipo == OperacionPagina::Texto && o.texto == texto) return &o;
    return nullptr;
}

// The pointers, like BuscarTexto's, stay valid only while this page's ops is not grown.
std::vector<const OperacionPagina*> PaginaImpresa::CodigosBarras() const
{
    std::vector<const OperacionPagina*> r;
    for (const auto& o : ops)
        if (o.tipo == OperacionPagina::Barras) r.push_back(&o);
    return r;
}

// ---------------------------------------------------------------- fonts

QString VSPrinter::FamiliaReal(const QString& nombre)
{
    // Common Windows family names are compared trimmed and in small letters and mapped to the
    // families named here; any other name comes back untouched.
    const QString n = nombre.trimmed().toLower();
    if (n == QLatin1String("arial") || n == QLatin1String("helvetica") || n == QLatin1String("ms sans serif"))
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("times new roman") || n == QLatin1String("times")) return QStringLiteral("Liberation Serif");
    if (n == QLatin1String("courier new") || n == QLatin1String("courier")) return QStringLiteral("Liberation Mono");
    return nombre;
}

namespace {

// Fonts are sized in twips (20 to the point) so that a page's coordinates and
// its measurements share one unit. Kerning and hinting are off: the widths are
// the fonts' design widths, as a printer driver lays them out.
QFont Fuente(const QString& nombre, double puntos, bool negrita, bool cursiva, bool subrayado)
{
    QFont f(VSPrinter::FamiliaReal(nombre));
    // Pixel size is points times 20, so a 10-point font is 200 "pixels", one per twip, and every
    // measurement from it is already in twips; at least 1.
    f.setPixelSize(std::max(1, int(std::lround(puntos * 20.0))));
    f.setBold(negrita);
    f.setItalic(cursiva);
    f.setUnderline(subrayado);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QFont Fuente(const OperacionPagina& o) { return Fuente(o.fuente, o.tamano, o.negrita, o.cursiva, o.subrayado); }

// Portrait sizes in twips for the paper codes the code knows: 1 is 8.5 by 11 inches, 5 is 8.5 by
// 14 inches, 8 is 297 by 420 mm, 11 is 148 by 210 mm; any other code is 210 by 297 mm.
QSizeF TamanoPapel(int codigo)
{
    switch (codigo) {
    case 1:
        return {8.5 * 1440, 11 * 1440};
    case 5:
        return {8.5 * 1440, 14 * 1440};
    case 8:
        return {297 * TwipsPorMm, 420 * TwipsPorMm};
    case 11:
        return {148 * TwipsPorMm, 210 * TwipsPorMm};
    default:
        return {210 * TwipsPorMm, 297 * TwipsPorMm};
    }
}

} // namespace

// The box an operation covers on the page: a line from its two ends, rotated text after turning
// its box about its top-left corner, any other operation its own rect.
QRectF OperacionPagina::Area() const
{
    if (tipo == Linea) return QRectF(p1, p2).normalized();
    if (tipo != Texto || angulo == 0) return rect;
    QTransform giro;
    giro.translate(rect.left(), rect.top());
    // angulo is in tenths of a degree and the sign is turned because y grows downward, matching
    // the rotation DibujarPagina applies: 900 turns the text a quarter upward.
    giro.rotate(-angulo / 10.0);
    return giro.mapRect(QRectF(QPointF(0, 0), rect.size()));
}

QFont OperacionPagina::Fuente() const { return ::Fuente(*this); }

// Built from the current state on every call, so it reflects the latest font settings.
QFont VSPrinter::FuenteActual() const { return Fuente(fuente_, tamano_, negrita_, cursiva_, subrayado_); }

QFont VSPrinter::FuenteDe(const QString& nombre, double puntos, bool negrita)
{
    return Fuente(nombre, puntos, negrita, false, false);
}

double VSPrinter::TextWidth(const QString& texto) const
{
    // The width comes out in twips because the font's pixel size is set in twips.
    return QFontMetricsF(FuenteActual()).horizontalAdvance(texto);
}

// The height of one line of the current font; it is the same whatever the text.
double VSPrinter::TextHeight(const QString&) const { return QFontMetricsF(FuenteActual()).height(); }

// ---------------------------------------------------------------- the control

class VSPrinter::Lienzo : public QWidget {
public:
    // Lays the pages out in a grid of porFila columns at escala pixels per twip, sep pixels apart,
    // inside the scroll area.
    explicit Lienzo(VSPrinter* vp) : QWidget(nullptr), vp_(vp) {}
    double escala = 0.05; // pixels per twip
    int porFila = 1;
    static constexpr int sep = 12;

    // Every cell is as large as the largest page in the document, so pages of mixed sizes stay in
    // line; with porFila 2, page 3 lands in row 1, column 1.
    QRect rectPagina(int i) const
    {
        const auto& pag = vp_->paginas_[size_t(i)];
        const int w = int(pag.ancho * escala), h = int(pag.alto * escala);
        const int fila = i / porFila, col = i % porFila;
        int altoFila = 0, anchoCelda = 0;
        for (const auto& p : vp_->paginas_) {
            altoFila = std::max(altoFila, int(p.alto * escala));
            anchoCelda = std::max(anchoCelda, int(p.ancho * escala));
        }
        return QRect(sep + col * (anchoCelda + sep), sep + fila * (altoFila + sep), w, h);
    }
    // Sized to take in every page and a margin; with the preview off it shrinks to just the margin
    // and draws only the grey background.
    void ajustar()
    {
        int w = sep, h = sep;
        if (vp_->preview_)
            for (int i = 0; i < int(vp_->paginas_.size()); ++i) {
                const QRect r = rectPagina(i);
                w = std::max(w, r.right() + sep);
                h = std::max(h, r.bottom() + sep);
            }
        resize(w, h);
        update();
    }

protected:
    // Only pages inside the repainted area are drawn; each gets a shadow offset by 3 pixels, a
    // white sheet, and is clipped to its own rectangle.
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(128, 128, 128));
        if (!vp_->preview_) return;
        for (int i = 0; i < int(vp_->paginas_.size()); ++i) {
            const QRect r = rectPagina(i);
            if (!r.intersects(e->rect())) continue;
            p.fillRect(r.translated(3, 3), QColor(60, 60, 60));
            p.fillRect(r, Qt::white);
            p.save();
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setClipRect(r);
            p.translate(r.topLeft());
            // A dpi of escala * 1440 makes one twip escala pixels, the same scale rectPagina uses.
            VSPrinter::DibujarPagina(vp_->paginas_[size_t(i)], p, escala * 1440.0);
            p.restore();
        }
    }

private:
    VSPrinter* vp_;
};

void VSPrinter::Titulo2(const QString& titulo)
{
    titulo2_->setText(titulo);
    // The second title shows only while it has text.
    titulo2_->setVisible(!titulo.isEmpty());
}

QString VSPrinter::Titulo2() const { return titulo2_->text(); }

VSPrinter::VSPrinter(QWidget* padre) : QWidget(padre)
{
    // Placed over a window's pages, the preview hides them whole: nothing of
    // what lies under it (tab headers) shows through its navigation bar.
    setAutoFillBackground(true);
    // Builds a bar of previous, page counter, next, zoom list and second title, with the scrolled
    // page canvas taking the rest of the height.
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(4, 2, 4, 2);
    auto* anterior = new QToolButton(this);
    anterior->setText(QStringLiteral("<"));
    auto* siguiente = new QToolButton(this);
    siguiente->setText(QStringLiteral(">"));
    labPagina_ = new QLabel(this);
    labPagina_->setAlignment(Qt::AlignCenter);
    // Wide enough for " 999 / 999 " so the arrows do not shift as the counter grows.
    labPagina_->setMinimumWidth(labPagina_->fontMetrics().horizontalAdvance(QStringLiteral(" 999 / 999 ")));
    cmbZoom_ = new QComboBox(this);
    barra->addWidget(anterior);
    barra->addWidget(labPagina_);
    barra->addWidget(siguiente);
    barra->addWidget(cmbZoom_);
    titulo2_ = new QLabel(this);
    titulo2_->setObjectName(QStringLiteral("Titulo2"));
    titulo2_->hide();
    barra->addSpacing(12);
    barra->addWidget(titulo2_);
    barra->addStretch(1);
    lay->addLayout(barra);
    scroll_ = new QScrollArea(this);
    scroll_->setBackgroundRole(QPalette::Dark);
    lienzo_ = new Lienzo(this);
    scroll_->setWidget(lienzo_);
    lay->addWidget(scroll_, 1);
    setFocusPolicy(Qt::StrongFocus);

    // The four entries follow the four zoom modes of refrescarVista by index; the "&" marks are
    // removed from the list.
    NavBarMenuText(QStringLiteral("Página &Entera|&Ancho Página|&Dos Páginas|&Multiples Páginas"));
    connect(cmbZoom_, &QComboBox::activated, this, [this](int i) { Zoom(i); });
    // PaginaVista clamps the index, so pressing past the first or last page stays on it.
    connect(anterior, &QToolButton::clicked, this, [this] { PaginaVista(paginaVista_ - 1); });
    connect(siguiente, &QToolButton::clicked, this, [this] { PaginaVista(paginaVista_ + 1); });
    // Called last, after scroll_ and lienzo_ exist, since refrescarVista reads the viewport size.
    refrescarVista();
}

VSPrinter::~VSPrinter() = default;

QPrinter& VSPrinter::Impresora()
{
    // One printer shared by every instance, made on first use and kept for the life of the
    // program, so settings chosen for one print carry over to the next; starts full page, A4,
    // portrait.
    static QPrinter* impresora = [] {
        auto* p = new QPrinter(QPrinter::HighResolution);
        p->setFullPage(true);
        p->setPageSize(QPageSize(QPageSize::A4));
        p->setPageOrientation(QPageLayout::Portrait);
        return p;
    }();
    return *impresora;
}

void VSPrinter::NavBarMenuText(const QString& texto)
{
    // The text is kept even before the list exists; the selection is clamped to the new number of
    // entries.
    zoomTexto_ = texto;
    if (!cmbZoom_) return;
    cmbZoom_->clear();
    for (QString c : texto.split(QLatin1Char('|'))) cmbZoom_->addItem(c.remove(QLatin1Char('&')));
    cmbZoom_->setCurrentIndex(std::min(zoom_, cmbZoom_->count() - 1));
}

void VSPrinter::TableSep(const QString& seps)
{
    // The first character separates cells, the second rows; shorter text is ignored and anything
    // past two characters dropped.
    if (seps.size() >= 2) tableSep_ = seps.left(2);
}

QRectF VSPrinter::rectPapel() const
{
    QSizeF s = TamanoPapel(papel_);
    // Orientation 1 swaps width and height.
    if (orientacion_ == 1) s.transpose();
    return QRectF(QPointF(0, 0), s);
}

double VSPrinter::PageWidth() const { return rectPapel().width(); }
double VSPrinter::PageHeight() const { return rectPapel().height(); }

int VSPrinter::Resolucion() const
{
    // A fixed resolution above zero wins over the printer's.
    if (dpiFijo_ > 0) return dpiFijo_;
    return Impresora().resolution();
}

// ---------------------------------------------------------------- document

PaginaImpresa& VSPrinter::actual()
{
    // Each page takes the paper size current when it is created, so a later size change touches
    // only new pages.
    if (paginas_.empty()) {
        // Drawing with no document started still lands on a page.
        paginas_.push_back({PageWidth(), PageHeight(), {}});
    }
    return paginas_.back();
}

void VSPrinter::empezarPagina()
{
    // A document of thousands of pages (an annex of a million rows) is made
    // in one step: a signal's end is heard at each page, as it is drawn.
    FinPedido::Atender();
    // The cursor goes to the top-left margin before NewPageEvent is emitted, so a handler's
    // headers are drawn on the new page from its top.
    paginas_.push_back({PageWidth(), PageHeight(), {}});
    x_ = MarginLeft();
    y_ = MarginTop();
    emit NewPageEvent();
}

void VSPrinter::StartDoc()
{
    // The open table is dropped too, so a continued AddTable after this starts a fresh table.
    paginas_.clear();
    tabla_.reset();
    cancelado_ = false;
    abierto_ = true;
    paginaVista_ = 0;
    empezarPagina();
}

void VSPrinter::NewPage()
{
    // Without an open document a new page starts one, which empties any earlier pages.
    if (!abierto_) {
        StartDoc();
        return;
    }
    empezarPagina();
}

void VSPrinter::EndDoc()
{
    // The pages are kept for preview and printing; only the open state ends.
    abierto_ = false;
    refrescarVista();
    emit DocumentoTerminado();
}

void VSPrinter::KillDoc()
{
    // Unlike EndDoc the pages are thrown away and no DocumentoTerminado is emitted.
    abierto_ = false;
    paginas_.clear();
    tabla_.reset();
    refrescarVista();
}

void VSPrinter::Action(int accion)
{
    // Only codes 3, 4 and 6 act; any other code does nothing.
    switch (accion) {
    case 3:
        StartDoc();
        break;
    case 4:
        NewPage();
        break;
    case 6:
        EndDoc();
        break;
    default:
        break;
    }
}

void VSPrinter::saltoSiHaceFalta(double alto)
{
    // A page is started only when the block would pass the bottom margin and the cursor is more
    // than one twip below the top margin, so a block taller than a whole page is drawn once at the
    // top instead of making blank pages: with the bottom at 15000, y_ 14800 and alto 300 a page is
    // added.
    const double fondo = PageHeight() - MarginBottom();
    if (y_ + alto > fondo && y_ > MarginTop() + 1) NewPage();
}

// ---------------------------------------------------------------- text

void VSPrinter::texto(const QString& t, double x, double y)
{
    // Copies the current font, angle and colour into the operation so later changes do not alter
    // text already recorded.
    OperacionPagina o;
    o.tipo = OperacionPagina::Texto;
    o.texto = t;
    o.fuente = fuente_;
    o.tamano = tamano_;
    o.negrita = negrita_;
    o.cursiva = cursiva_;
    o.subrayado = subrayado_;
    o.angulo = angulo_;
    o.color = colorTexto_;
    const QFontMetricsF fm(FuenteActual());
    // The rect is the unrotated box from the font metrics; the ascent is stored so replay can put
    // the baseline at top plus ascent.
    o.rect = QRectF(x, y, fm.horizontalAdvance(t), fm.height());
    o.ascenso = fm.ascent();
    actual().ops.push_back(std::move(o));
}

void VSPrinter::Text(const QString& t)
{
    // Each line after the first goes back to the starting x and one TextHeight down; the last line
    // does not move y_, so the next call goes on along the same line.
    const QStringList lineas = QString(t).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    const double x0 = x_;
    const double alto = TextHeight();
    for (int i = 0; i < lineas.size(); ++i) {
        if (i > 0) {
            x_ = x0;
            y_ += alto;
        }
        const double w = TextWidth(lineas[i]);
        double x = x_;
        // Alignment 1 makes x_ the right edge and 2 the centre; rotated text always starts at x_.
        if (angulo_ == 0 && alineacion_ == 1)
            x -= w;
        else if (angulo_ == 0 && alineacion_ == 2)
            x -= w / 2;
        // An empty line only moves the cursor.
        if (!lineas[i].isEmpty()) texto(lineas[i], x, y_);
        // x_ ends just after the line drawn, even when it was aligned right or centred.
        x_ = x + w;
    }
}

void VSPrinter::Paragraph(const QString& t)
{
    // Wraps between the margins with lineSpacing (height plus leading) as the step, breaking a
    // page before any line that would not fit.
    const double izq = MarginLeft(), der = PageWidth() - MarginRight();
    const double disponible = std::max(1.0, der - izq);
    const double alto = QFontMetricsF(FuenteActual()).lineSpacing();
    QStringList lineas;
    for (const QString& parrafo :
         QString(t).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'))) {
        QString linea;
        // Words are split on single spaces; if "a b" fits and "a b c" does not, "a b" is emitted
        // and "c" begins the next line, while one word wider than the line keeps its own line
        // whole.
        for (const QString& palabra : parrafo.split(QLatin1Char(' '))) {
            const QString prueba = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
            if (!linea.isEmpty() && TextWidth(prueba) > disponible) {
                lineas << linea;
                linea = palabra;
            } else {
                linea = prueba;
            }
        }
        lineas << linea;
    }
    for (const QString& l : lineas) {
        saltoSiHaceFalta(alto);
        const double w = TextWidth(l);
        double x = izq;
        if (alineacion_ == 1)
            x = der - w;
        else if (alineacion_ == 2)
            x = izq + (disponible - w) / 2;
        if (!l.isEmpty()) texto(l, x, y_);
        y_ += alto;
    }
    // Leaves the cursor at the left margin below the last line and drops the open table, so a
    // following continued AddTable starts anew.
    x_ = izq;
    tabla_.reset();
}

// ---------------------------------------------------------------- drawing

void VSPrinter::DrawLine(Longitud x1, Longitud y1, Longitud x2, Longitud y2)
{
    // Recorded with the current pen colour and width.
    OperacionPagina o;
    o.tipo = OperacionPagina::Linea;
    o.p1 = QPointF(x1, y1);
    o.p2 = QPointF(x2, y2);
    o.color = colorPluma_;
    o.grosor = grosor_;
    actual().ops.push_back(std::move(o));
}

void VSPrinter::DrawRectangle(Longitud izq, Longitud arriba, Longitud der, Longitud abajo, Longitud radioX,
                              Longitud radioY)
{
    OperacionPagina o;
    o.tipo = OperacionPagina::Rectangulo;
    // Normalised so the corners may be given in either order.
    o.rect = QRectF(QPointF(izq, arriba), QPointF(der, abajo)).normalized();
    o.color = colorPluma_;
    o.grosor = grosor_;
    // Filled only when the fill style is 0; AddTable switches this style to shade its cells.
    o.relleno = estiloRelleno_ == 0;
    o.colorRelleno = colorRelleno_;
    // Corner arguments give the size of the rounding across and down.
    o.radioX = radioX;
    o.radioY = radioY;
    actual().ops.push_back(std::move(o));
}

void VSPrinter::DrawPicture(const QImage& imagen, Longitud izq, Longitud arriba, Longitud ancho, Longitud alto)
{
    // A null image records nothing; otherwise the image is stretched into the rect when drawn.
    if (imagen.isNull()) return;
    OperacionPagina o;
    o.tipo = OperacionPagina::Imagen;
    o.rect = QRectF(izq, arriba, ancho, alto);
    o.imagen = imagen;
    actual().ops.push_back(std::move(o));
}

void VSPrinter::DrawPicture(const QPicture& dibujo, Longitud izq, Longitud arriba, Longitud ancho, Longitud alto)
{
    if (dibujo.isNull()) return;
    OperacionPagina o;
    o.tipo = OperacionPagina::Dibujo;
    o.rect = QRectF(izq, arriba, ancho, alto);
    // The picture is put behind a shared pointer so copies of the operation share it.
    o.dibujo = std::make_shared<const QPicture>(dibujo);
    actual().ops.push_back(std::move(o));
}

void VSPrinter::DrawSymbol(std::shared_ptr<const SimboloBarras> simbolo, const QRectF& rect)
{
    // A symbol with no rows or no width records nothing; its text is kept with the operation for
    // readers of CodigosBarras.
    if (!simbolo || simbolo->filas <= 0 || simbolo->ancho <= 0) return;
    OperacionPagina o;
    o.tipo = OperacionPagina::Barras;
    o.rect = rect;
    o.texto = simbolo->texto;
    o.simbolo = std::move(simbolo);
    actual().ops.push_back(std::move(o));
}

// ---------------------------------------------------------------- tables

struct VSPrinter::TablaAbierta {
    // Columns, header rows and header shade of the table last printed, kept in tabla_ so a
    // continued call reuses them.
    struct Columna {
        double ancho = 0;
        int alin = 0; // 0 left, 1 right, 2 centre
        bool ajustar = false;
    };
    std::vector<Columna> columnas;
    std::vector<QStringList> cabecera;
    QColor sombraCabecera;
};

namespace {
// One trailing row separator is dropped and empty text gives no rows; with "|" and ";" as
// separators, "a|b;c|d;" is two rows of two cells.
std::vector<QStringList> FilasDeTexto(const QString& t, QChar sepCelda, QChar sepFila)
{
    std::vector<QStringList> r;
    QString s = t;
    if (s.endsWith(sepFila)) s.chop(1);
    if (s.isEmpty()) return r;
    for (const QString& f : s.split(sepFila)) r.push_back(f.split(sepCelda));
    return r;
}

// Line breaks of every kind become spaces, one character for one, so a cell is wrapped only by its
// column.
QString SinSaltos(QString texto)
{
    for (QChar& c : texto)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\v') || c == QLatin1Char('\f') ||
            c.unicode() == 0x85 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
            c = QLatin1Char(' ');
    return texto;
}
} // namespace

void VSPrinter::AddTable(const QString& formato, const QString& cabecera, const QString& cuerpo, qint64 sombraCabecera,
                         qint64 sombraCuerpo, bool continuar)
{
    // The body text is split with the same separators and the table drawn by the overload taking
    // rows.
    AddTable(formato, cabecera, FilasDeTexto(cuerpo, tableSep_.at(0), tableSep_.at(1)), sombraCabecera, sombraCuerpo,
             continuar);
}

void VSPrinter::AddTable(const QString& formato, const QString& cabecera, const std::vector<QStringList>& cuerpo,
                         qint64 sombraCabecera, qint64 sombraCuerpo, bool continuar)
{
    const QChar sepCelda = tableSep_.at(0), sepFila = tableSep_.at(1);
    auto filas = [&](const QString& t) { return FilasDeTexto(t, sepCelda, sepFila); };

    // The table is kept by value: a page-start handler may print tables of its own.
    TablaAbierta t;
    // Continuing reuses the previous columns and header; formato, cabecera and sombraCabecera are
    // then not read.
    if (continuar && tabla_) {
        t = *tabla_;
    } else {
        QString f = formato;
        if (f.endsWith(sepFila)) f.chop(1);
        // Prefixes may come in any number and order: ">" right, "^" centre, "+" wrap, while "<",
        // "~" and "=" are consumed with no effect; the rest is the width, so ">+1.5in" is a
        // right-aligned wrapping column 2160 twips wide.
        for (QString c : f.split(sepCelda)) {
            TablaAbierta::Columna col;
            for (;;) {
                if (c.startsWith(QLatin1Char('>')))
                    col.alin = 1;
                else if (c.startsWith(QLatin1Char('^')))
                    col.alin = 2;
                else if (c.startsWith(QLatin1Char('+')))
                    col.ajustar = true;
                else if (!c.startsWith(QLatin1Char('<')) && !c.startsWith(QLatin1Char('~')) &&
                         !c.startsWith(QLatin1Char('=')))
                    break;
                c.remove(0, 1);
            }
            // A width that does not read as a length gives a column 0 twips wide.
            col.ancho = Longitud::ATwips(c);
            t.columnas.push_back(col);
        }
        t.cabecera = filas(cabecera);
        // A negative shade means none, kept as an invalid colour.
        t.sombraCabecera = sombraCabecera >= 0 ? ColorOle(sombraCabecera) : QColor();
    }
    if (t.columnas.empty()) return;
    const QColor cCuerpo = sombraCuerpo >= 0 ? ColorOle(sombraCuerpo) : QColor();

    const QFontMetricsF fm(FuenteActual());
    // 40 twips of padding on each side: a row of 2 lines at a line spacing of 230 is 2 * 230 + 80
    // = 540 twips high.
    const double relleno = 40, altoLinea = fm.lineSpacing();

    auto lineasCelda = [&](const QString& texto, const TablaAbierta::Columna& col) {
        const double util = std::max(1.0, col.ancho - 2 * relleno);
        // A column that does not wrap, or text that fits, stays one line even when it overflows
        // the cell.
        if (!col.ajustar || fm.horizontalAdvance(texto) <= util) return QStringList{texto};
        QStringList r;
        QString linea;
        for (QString palabra : texto.split(QLatin1Char(' '))) {
            // A word wider than the cell is broken where the cell ends.
            while (palabra.size() > 1 && fm.horizontalAdvance(palabra) > util) {
                int n = int(palabra.size()) - 1;
                while (n > 1 && fm.horizontalAdvance(palabra.left(n)) > util) --n;
                if (!linea.isEmpty()) r << linea;
                r << palabra.left(n);
                linea.clear();
                palabra = palabra.mid(n);
            }
            const QString prueba = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
            if (!linea.isEmpty() && fm.horizontalAdvance(prueba) > util) {
                r << linea;
                linea = palabra;
            } else {
                linea = prueba;
            }
        }
        r << linea;
        return r;
    };

    // Held in a std::function so a body row can call it again to repeat the header after a page
    // break.
    std::function<void(const QStringList&, const QColor&, bool)> fila;
    fila = [&](const QStringList& celdas, const QColor& sombra, bool esCabecera) {
        std::vector<QStringList> contenido;
        int maxLineas = 1;
        for (size_t i = 0; i < t.columnas.size(); ++i) {
            contenido.push_back(
                lineasCelda(i < size_t(celdas.size()) ? SinSaltos(celdas[int(i)]) : QString(), t.columnas[i]));
            maxLineas = std::max(maxLineas, int(contenido.back().size()));
        }
        const double alto = maxLineas * altoLinea + 2 * relleno;
        const double fondo = PageHeight() - MarginBottom();
        // Same break rule as saltoSiHaceFalta; the header is repeated only before body rows, so
        // header rows never recurse.
        if (y_ + alto > fondo && y_ > MarginTop() + 1) {
            NewPage();
            if (!esCabecera)
                for (const auto& c : t.cabecera) fila(c, t.sombraCabecera, true);
        }
        double x = MarginLeft();
        const double y = y_;
        const int estiloAntes = estiloRelleno_;
        const QColor rellenoAntes = colorRelleno_;
        const double grosorAntes = grosor_;
        // Width 0 gives Qt's thinnest pen for cell outlines; the pen width and fill are restored
        // after the row.
        grosor_ = 0;
        for (size_t i = 0; i < t.columnas.size(); ++i) {
            const auto& col = t.columnas[i];
            // A cell rectangle is drawn only when shaded or bordered; without a border the pen
            // takes the shade, so no outline shows, and a border without shade is outline only.
            if (sombra.isValid() || bordeTabla_ != 0) {
                estiloRelleno_ = sombra.isValid() ? 0 : 1;
                colorRelleno_ = sombra;
                const QColor plumaAntes = colorPluma_;
                if (bordeTabla_ == 0) colorPluma_ = sombra;
                DrawRectangle(x, y, x + col.ancho, y + alto);
                colorPluma_ = plumaAntes;
            }
            double yl = y + relleno;
            for (const QString& l : contenido[i]) {
                const double w = fm.horizontalAdvance(l);
                double xl = x + relleno;
                if (col.alin == 1)
                    xl = x + col.ancho - relleno - w;
                else if (col.alin == 2)
                    xl = x + (col.ancho - w) / 2;
                if (!l.isEmpty()) {
                    const double anguloAntes = angulo_;
                    // Cell text is always horizontal; the caller's angle is restored after each
                    // line.
                    angulo_ = 0;
                    texto(l, xl, yl);
                    angulo_ = anguloAntes;
                }
                yl += altoLinea;
            }
            x += col.ancho;
        }
        estiloRelleno_ = estiloAntes;
        colorRelleno_ = rellenoAntes;
        grosor_ = grosorAntes;
        // The next row starts below this one, measured from its top after any page break.
        y_ = y + alto;
    };

    // Only a new table prints its header here; a continued one already printed it.
    if (!(continuar && tabla_))
        for (const auto& c : t.cabecera) fila(c, t.sombraCabecera, true);
    for (const auto& c : cuerpo) fila(c, cCuerpo, false);
    x_ = MarginLeft();
    // x_ returns to the left margin and the table is kept for a continuation.
    tabla_ = std::make_unique<TablaAbierta>(std::move(t));
}

// ---------------------------------------------------------------- replay

void VSPrinter::DibujarPagina(const PaginaImpresa& pag, QPainter& p, double dpi)
{
    // Scaling by dpi/1440 turns twips into device pixels: at 600 dpi one twip is about 0.42 pixel.
    p.save();
    p.scale(dpi / 1440.0, dpi / 1440.0);
    // The smoothing setting is saved so it can be put back after bars are drawn without it.
    const bool suave = p.testRenderHint(QPainter::Antialiasing);
    for (const auto& o : pag.ops) {
        switch (o.tipo) {
        case OperacionPagina::Texto: {
            const QFont f = Fuente(o);
            p.setFont(f);
            p.setPen(o.color);
            p.save();
            p.translate(o.rect.topLeft());
            // The same rotation Area assumes, about the text's top-left corner.
            if (o.angulo != 0) p.rotate(-o.angulo / 10.0);
            // The baseline is ascenso below the top, as measured when the text was recorded.
            p.drawText(QPointF(0, o.ascenso), o.texto);
            p.restore();
            break;
        }
        case OperacionPagina::Linea: {
            QPen pen(o.color, o.grosor);
            // Flat ends so a line stops exactly at its two points.
            pen.setCapStyle(Qt::FlatCap);
            p.setPen(pen);
            p.drawLine(o.p1, o.p2);
            break;
        }
        case OperacionPagina::Rectangulo: {
            QPen pen(o.color, o.grosor);
            p.setPen(pen);
            p.setBrush(o.relleno ? QBrush(o.colorRelleno) : QBrush(Qt::NoBrush));
            if (o.radioX > 0 || o.radioY > 0)
                p.drawRoundedRect(o.rect, o.radioX, o.radioY);
            else
                p.drawRect(o.rect);
            // The brush is cleared so later shapes are not filled.
            p.setBrush(Qt::NoBrush);
            break;
        }
        case OperacionPagina::Imagen:
            p.drawImage(o.rect, o.imagen);
            break;
        case OperacionPagina::Dibujo: {
            if (!o.dibujo) break;
            // The picture is scaled so its bounding rectangle fills o.rect; an empty bounding
            // rectangle draws nothing.
            const QRect b = o.dibujo->boundingRect();
            if (b.width() <= 0 || b.height() <= 0) break;
            p.save();
            p.translate(o.rect.topLeft());
            p.scale(o.rect.width() / b.width(), o.rect.height() / b.height());
            p.translate(-b.topLeft());
            p.drawPicture(0, 0, *o.dibujo);
            p.restore();
            break;
        }
        case OperacionPagina::Barras: {
            // Bars are whole rectangles, one per run of dark modules in a row;
            // without smoothing so that neighbouring bars meet without seams.
            const SimboloBarras& s = *o.simbolo;
            // Module size: a rect 2000 twips wide for a symbol 40 modules wide gives modules 50
            // twips wide.
            const double mw = o.rect.width() / s.ancho, mh = o.rect.height() / s.filas;
            p.setRenderHint(QPainter::Antialiasing, false);
            QPainterPath barras;
            for (int f = 0; f < s.filas; ++f) {
                int c = 0;
                while (c < s.ancho) {
                    if (!s.Oscuro(f, c)) {
                        ++c;
                        continue;
                    }
                    int fin = c;
                    while (fin < s.ancho && s.Oscuro(f, fin)) ++fin;
                    barras.addRect(QRectF(o.rect.left() + c * mw, o.rect.top() + f * mh, (fin - c) * mw, mh));
                    c = fin;
                }
            }
            p.fillPath(barras, Qt::black);
            p.setRenderHint(QPainter::Antialiasing, suave);
            break;
        }
        }
    }
    p.restore();
}

void VSPrinter::DibujarPagina(int indice, QPainter& p, double dpi) const
{
    // An index outside the document draws nothing.
    if (indice < 0 || indice >= PageCount()) return;
    DibujarPagina(paginas_[size_t(indice)], p, dpi);
}

QImage VSPrinter::ImagenPagina(int indice, double dpi) const
{
    if (indice < 0 || indice >= PageCount()) return {};
    const auto& pag = paginas_[size_t(indice)];
    // Pixel size is twips * dpi / 1440 rounded up: a page 12240 twips wide at 96 dpi is 816
    // pixels; an index outside the document gives a null image.
    QImage img(int(std::ceil(pag.ancho * dpi / 1440.0)), int(std::ceil(pag.alto * dpi / 1440.0)), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(dpi / 0.0254));
    img.setDotsPerMeterY(int(dpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    DibujarPagina(pag, p, dpi);
    return img;
}

namespace {
QPageSize TamanoDePagina(const PaginaImpresa& pag)
{
    // Twips over 20 are points, so each PDF page matches its page's size exactly.
    return QPageSize(QSizeF(pag.ancho / 20.0, pag.alto / 20.0), QPageSize::Point, QString(), QPageSize::ExactMatch);
}
} // namespace

bool VSPrinter::ExportarPdf(const QString& ruta, int dpi) const
{
    // False for an empty document, when painting cannot begin, or when ending the painter fails.
    if (paginas_.empty()) return false;
    QPdfWriter pdf(ruta);
    pdf.setResolution(dpi);
    pdf.setTitle(docName_);
    pdf.setCreator(QStringLiteral("Tarvex"));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setPageSize(TamanoDePagina(paginas_.front()));
    QPainter p;
    if (!p.begin(&pdf)) return false;
    for (size_t i = 0; i < paginas_.size(); ++i) {
        FinPedido::Atender();
        if (i > 0) {
            // Each page after the first gets its own size before it is started, so mixed sizes
            // come out right.
            pdf.setPageSize(TamanoDePagina(paginas_[i]));
            pdf.newPage();
        }
        DibujarPagina(paginas_[i], p, pdf.resolution());
    }
    return p.end();
}

bool VSPrinter::PaginaElegida(const QPrinter& impresora, int numero)
{
    // numero counts from 1; everything is chosen unless a page range was asked for, a list of
    // ranges decides when present, and otherwise from/to, where 0 leaves that end open.
    if (impresora.printRange() != QPrinter::PageRange) return true;
    const QPageRanges rangos = impresora.pageRanges();
    if (!rangos.isEmpty()) return rangos.contains(numero);
    const int desde = impresora.fromPage(), hasta = impresora.toPage();
    return (desde <= 0 || numero >= desde) && (hasta <= 0 || numero <= hasta);
}

bool VSPrinter::AlgunaPaginaElegida(const QPrinter& impresora) const
{
    // False for an empty document, which is what stops an empty or out-of-range print before a
    // sheet is started.
    for (size_t i = 0; i < paginas_.size(); ++i)
        if (PaginaElegida(impresora, int(i) + 1)) return true;
    return false;
}

QString VSPrinter::TextoRangoVacio(const QPrinter& impresora, int paginas)
{
    // A range list such as "2-4" reads "2 a 4"; without a list the from/to pair is used.
    QString rango = impresora.pageRanges().toString().replace(QLatin1Char('-'), QStringLiteral(" a "));
    if (rango.isEmpty()) {
        const int desde = impresora.fromPage(), hasta = impresora.toPage();
        rango = desde == hasta ? QString::number(desde) : QStringLiteral("%1 a %2").arg(desde).arg(hasta);
    }
    return QStringLiteral("Las páginas elegidas (%1) no están en el documento, que tiene %2 %3...\r\n"
                          "No se imprimió nada...")
        .arg(rango)
        .arg(paginas)
        .arg(paginas == 1 ? QStringLiteral("página") : QStringLiteral("páginas"));
}

namespace {
// What the user reads first when a print failed on `impresora`; the cause follows.
QString TextoImpresionFallida(const QPrinter& impresora)
{
    // A PDF file name makes the message name the file; otherwise it names the printer.
    const QString archivo = impresora.outputFormat() == QPrinter::PdfFormat ? impresora.outputFileName() : QString();
    if (!archivo.isEmpty())
        return QStringLiteral("No se pudo escribir el archivo %1...\r\nNo se imprimió nada...")
            .arg(QDir::toNativeSeparators(archivo));
    return QStringLiteral("No se pudo imprimir en la impresora %1...").arg(impresora.printerName());
}
} // namespace

bool VSPrinter::dibujarElegidas(QPainter& p, QPagedPaintDevice& destino, const QPrinter& rango, QPointF desplazamiento,
                                double dpi, const AntesDePagina& antes) const
{
    // newPage is called only between chosen pages, so the first chosen page uses the sheet already
    // begun; antes gets the 0-based index and stops the whole print by returning false.
    bool primera = true;
    for (size_t i = 0; i < paginas_.size(); ++i) {
        FinPedido::Atender();
        if (!PaginaElegida(rango, int(i) + 1)) continue;
        if (antes && !antes(int(i))) return false;
        if (!primera && !destino.newPage()) return false;
        primera = false;
        p.save();
        p.translate(desplazamiento);
        DibujarPagina(paginas_[i], p, dpi);
        p.restore();
    }
    return true;
}

bool VSPrinter::ImprimirEn(QPrinter& impresora, QString* error, const AntesDePagina& antes) const
{
    // An empty reason means nothing was printed without a fault to report: no page chosen, or
    // antes stopped it.
    auto falla = [error](const QString& motivo) {
        if (error) *error = motivo;
        return false;
    };
    // The range chosen in the printer dialog: a range that takes in none of
    // the document's pages prints nothing (and no blank sheet).
    if (!AlgunaPaginaElegida(impresora)) return falla(QString());
    impresora.setFullPage(true);
    if (!docName_.isEmpty()) impresora.setDocName(docName_);
    const double dpi = impresora.resolution();

    const QString archivo = impresora.outputFormat() == QPrinter::PdfFormat ? impresora.outputFileName() : QString();
    if (!archivo.isEmpty()) {
        // Qt's own PDF output opens the file first, emptying the one already
        // there, and takes no notice of a write the disk refuses: the file is
        // made in memory and given to the checked writer whole.
        QByteArray bytes;
        {
            QBuffer memoria(&bytes);
            memoria.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&memoria);
            pdf.setResolution(int(dpi));
            pdf.setPdfVersion(impresora.pdfVersion());
            pdf.setTitle(impresora.docName());
            pdf.setCreator(impresora.creator().isEmpty() ? Dlg::TituloPrograma() : impresora.creator());
            const QPageLayout hoja = impresora.pageLayout();
            // The printer's paper size and orientation with zero margins, so the page's twips
            // start at the sheet's corner.
            pdf.setPageLayout(QPageLayout(hoja.pageSize(), hoja.orientation(), QMarginsF(0, 0, 0, 0)));
            QPainter p;
            if (!p.begin(&pdf)) return falla(QStringLiteral("No se pudo componer el documento"));
            const bool completo = dibujarElegidas(p, pdf, impresora, QPointF(), dpi, antes);
            if (!p.end()) return falla(QStringLiteral("No se pudo componer el documento"));
            // When antes stopped the print nothing is written and any file already there is left
            // as it was.
            if (!completo) return falla(QString());
        }
        QString motivo;
        // The finished bytes replace the file in one write, and a refused write comes back as the
        // reason.
        if (!ArchivoSeguro::EscribirReemplazando(archivo, bytes, &motivo)) return falla(motivo);
        return true;
    }

    QPainter p;
    if (!p.begin(&impresora)) return falla(QStringLiteral("La impresora no está disponible o no aceptó el documento"));
    // The page is drawn from the sheet's corner; the printable area's offset is
    // taken back so that a position on the form is a position on the paper.
    const QRectF papel = impresora.paperRect(QPrinter::DevicePixel);
    const QRectF util = impresora.pageRect(QPrinter::DevicePixel);
    const bool completo = dibujarElegidas(p, impresora, impresora, papel.topLeft() - util.topLeft(), dpi, antes);
    if (!p.end()) return falla(QStringLiteral("La impresora no está disponible o no aceptó el documento"));
    // An incomplete print fails with an empty reason, which shows no message.
    return completo || falla(QString());
}

bool VSPrinter::PrintDoc(const AntesDePagina& antes)
{
    QPrinter& impresora = Impresora();
    // The range message is shown only when there are pages; an empty document falls through to
    // ImprimirEn, which fails silently.
    if (!paginas_.empty() && !AlgunaPaginaElegida(impresora)) {
        // Said, not left to look like a print that went astray.
        Dlg::MsgBox(TextoRangoVacio(impresora, PageCount()), Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return false;
    }
    QString motivo;
    if (ImprimirEn(impresora, &motivo, antes)) return true;
    // An empty reason (nothing chosen, or stopped by antes) shows no message.
    if (!motivo.isEmpty())
        Dlg::MsgBox(Dlg::ConMotivo(TextoImpresionFallida(impresora), motivo), Dlg::vbOKOnly | Dlg::vbExclamation,
                    QString(), this);
    return false;
}

// ---------------------------------------------------------------- preview

void VSPrinter::Preview(bool b)
{
    preview_ = b;
    refrescarVista();
}

void VSPrinter::Zoom(int modo)
{
    // Any mode is clamped to 0..3.
    zoom_ = std::clamp(modo, 0, 3);
    if (cmbZoom_ && zoom_ < cmbZoom_->count()) cmbZoom_->setCurrentIndex(zoom_);
    refrescarVista();
}

void VSPrinter::PaginaVista(int i)
{
    // Clamped to the document, 0 when empty; the view is then scrolled so that page's corner sits
    // at the viewport's margin.
    paginaVista_ = std::clamp(i, 0, std::max(0, PageCount() - 1));
    refrescarVista();
    if (PageCount() > 0) {
        const QRect r = lienzo_->rectPagina(paginaVista_);
        scroll_->verticalScrollBar()->setValue(r.top() - Lienzo::sep);
        scroll_->horizontalScrollBar()->setValue(r.left() - Lienzo::sep);
    }
}

void VSPrinter::refrescarVista()
{
    if (!lienzo_) return;
    // The viewport less its margins, at least 100 pixels each way; the scale uses the current
    // paper size, not each page's.
    const QSize vista = scroll_->viewport()->size() - QSize(2 * Lienzo::sep, 2 * Lienzo::sep);
    const double w = std::max(100, vista.width()), h = std::max(100, vista.height());
    const double pw = PageWidth(), ph = PageHeight();
    // Mode 0 fits a whole page, 1 the page width, 2 two pages side by side, 3 four to a row: a 776
    // by 576 viewport and a page of 12240 by 15840 twips give min(0.063, 0.036) = 0.036 pixel per
    // twip in mode 0.
    switch (zoom_) {
    case 0:
        lienzo_->porFila = 1;
        lienzo_->escala = std::min(w / pw, h / ph);
        break;
    case 1:
        lienzo_->porFila = 1;
        lienzo_->escala = w / pw;
        break;
    case 2:
        lienzo_->porFila = 2;
        lienzo_->escala = std::min((w - Lienzo::sep) / (2 * pw), h / ph);
        break;
    default:
        lienzo_->porFila = 4;
        lienzo_->escala = std::min((w - 3 * Lienzo::sep) / (4 * pw), h / ph);
        break;
    }
    lienzo_->ajustar();
    // Shows "3 / 10" for the third of ten pages, and nothing without pages.
    labPagina_->setText(PageCount() ? QStringLiteral("%1 / %2").arg(paginaVista_ + 1).arg(PageCount()) : QString());
}

void VSPrinter::keyPressEvent(QKeyEvent* e)
{
    // Esc while the document is being produced cancels it; the printing
    // routine sees Cancel() at its next look.
    if (e->key() == Qt::Key_Escape && abierto_) {
        // Only the flag is set; the pages made so far stay.
        cancelado_ = true;
        return;
    }
    QWidget::keyPressEvent(e);
}

void VSPrinter::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The zoom is recomputed for the new viewport size.
    refrescarVista();
}
