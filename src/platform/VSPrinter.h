#pragma once
// The print-preview control: a document of pages composed in twips (1440 to the
// inch) from the top-left corner of the sheet. Every drawing call is recorded as
// an operation of the current page, so the same pages can be replayed onto any
// QPainter: the preview on screen, the printer chosen in the printer set-up, or a
// PDF file. Tests read the recorded operations back (texts with their positions,
// rectangles, bar-code symbols).
//
// Lengths may be given as twips (numbers) or as texts with a unit, as the forms
// write them: "0.15cm", "10mm", "1in", "12pt", "300tw"; a text without a unit is
// twips.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPicture>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class QPainter;
class QPrinter;
class QPagedPaintDevice;
class QComboBox;
class QLabel;
class QScrollArea;

struct SimboloBarras; // platform/SimboloBarras.h

// A length: twips, or a text with its unit.
class Longitud {
public:
    Longitud(double twips = 0) : twips_(twips) {}
    Longitud(int twips) : twips_(twips) {}
    Longitud(const QString& texto) : twips_(ATwips(texto)) {}
    Longitud(const char* texto) : twips_(ATwips(QString::fromUtf8(texto))) {}
    double twips() const { return twips_; }
    operator double() const { return twips_; }
    // "0.15cm" -> 85.04...; a text that does not read as a length is 0.
    static double ATwips(const QString& texto, bool* ok = nullptr);

private:
    double twips_;
};

// Units of the forms.
constexpr double TwipsPorCm = 1440.0 / 2.54;
constexpr double TwipsPorMm = 1440.0 / 25.4;

// Colour as the forms give it: an OLE colour number (&HBBGGRR), or a system
// colour (&H80000000 + index; &H8000000F is the button face).
QColor ColorOle(qint64 ole);
// RGB(r, g, b) as an OLE colour number.
constexpr qint64 RGB(int r, int g, int b) { return r + g * 256 + b * 65536; }
constexpr qint64 ColorCaraBoton = 0x8000000FLL;

// What the document remembers of one drawing call.
struct OperacionPagina {
    enum Tipo { Texto, Linea, Rectangulo, Imagen, Dibujo, Barras };
    Tipo tipo = Texto;
    QRectF rect; // twips: text box (left, top, width, height), rectangle, picture or bar-code box
    QPointF p1, p2; // a line's end points
    QString texto; // a text's characters
    QString fuente; // font name as the form gave it ("Arial")
    double tamano = 10; // points
    bool negrita = false, cursiva = false, subrayado = false;
    double angulo = 0; // tenths of a degree, 900 reads upwards
    QColor color; // text colour, or line/outline colour
    double grosor = 0; // pen width, twips (0 = thinnest)
    bool relleno = false; // rectangle filled
    QColor colorRelleno;
    double radioX = 0, radioY = 0; // rounded corners, twips
    QImage imagen;
    // Shared, never copied: a picture has no cheap move, and a page's list of
    // operations grows by moving them.
    std::shared_ptr<const QPicture> dibujo;
    std::shared_ptr<const SimboloBarras> simbolo;
    // A text's ascent, twips, measured once when it is placed; drawing on
    // screen, on paper or to PDF reuses it instead of measuring again.
    double ascenso = 0;

    // What the sheet shows of it, twips: a text's box turned by its angle
    // about its place (900: reading upwards from there), else `rect` (a
    // line's: the rectangle of its end points).
    QRectF Area() const;
    // A text's font as it is drawn and measured (sized in twips).
    QFont Fuente() const;
};

static_assert(std::is_nothrow_move_constructible_v<OperacionPagina>,
              "a page's operations are moved, never copied, as its list grows");

struct PaginaImpresa {
    double ancho = 0, alto = 0; // twips
    std::vector<OperacionPagina> ops;
    // The texts printed on the page, in order.
    QStringList Textos() const;
    // The first text operation whose characters are `texto`, or nullptr.
    const OperacionPagina* BuscarTexto(const QString& texto) const;
    // The bar-code operations of the page.
    std::vector<const OperacionPagina*> CodigosBarras() const;
};

class VSPrinter : public QWidget {
    Q_OBJECT
public:
    explicit VSPrinter(QWidget* padre = nullptr);
    ~VSPrinter() override;

    // The printer every printout prints on: the one chosen in the printer
    // set-up (the shell's DialogoImpresora). One per program.
    static QPrinter& Impresora();

    // --- document settings
    void DocName(const QString& nombre) { docName_ = nombre; }
    QString DocName() const { return docName_; }
    // The second title the preview shows in its navigation bar ("" = none).
    void Titulo2(const QString& titulo);
    QString Titulo2() const;
    // Zoom choices of the navigation bar, "|"-separated, "&" marks the access key:
    // whole page, page width, two pages, several pages.
    void NavBarMenuText(const QString& texto);
    QString NavBarMenuText() const { return zoomTexto_; }
    // Separators of table texts: first character between cells, second between rows.
    void TableSep(const QString& seps);
    QString TableSep() const { return tableSep_; }
    void MarginLeft(Longitud l) { margen_[0] = l; }
    void MarginTop(Longitud l) { margen_[1] = l; }
    void MarginRight(Longitud l) { margen_[2] = l; }
    void MarginBottom(Longitud l) { margen_[3] = l; }
    double MarginLeft() const { return margen_[0]; }
    double MarginTop() const { return margen_[1]; }
    double MarginRight() const { return margen_[2]; }
    double MarginBottom() const { return margen_[3]; }
    // Paper by its classic code: 1 Letter, 5 Legal, 8 A3, 9 A4, 11 A5. Default A4.
    void PaperSize(int codigo) { papel_ = codigo; }
    int PaperSize() const { return papel_; }
    // 0 portrait, 1 landscape.
    void Orientation(int o) { orientacion_ = o; }
    int Orientation() const { return orientacion_; }
    double PageWidth() const; // twips, of the paper and orientation set now
    double PageHeight() const;
    // The printer's resolution in dots per inch (the chosen printer's unless fixed).
    int Resolucion() const;
    void FijarResolucion(int dpi) { dpiFijo_ = dpi; } // 0 = the printer's own

    // --- document
    void StartDoc();
    void NewPage();
    void EndDoc();
    void KillDoc(); // discards the document: no pages
    // Document action codes: 3 start, 4 new page, 6 end.
    void Action(int accion);
    bool Produciendo() const { return abierto_; }
    // Whether the user cancelled the document while it was produced.
    bool Cancel() const { return cancelado_; }
    void Cancel(bool c) { cancelado_ = c; }
    int PageCount() const { return int(paginas_.size()); }
    const std::vector<PaginaImpresa>& Paginas() const { return paginas_; }
    const PaginaImpresa& Pagina(int i) const { return paginas_.at(size_t(i)); }

    // --- font and text
    void FontName(const QString& n) { fuente_ = n; }
    QString FontName() const { return fuente_; }
    void FontSize(double pt) { tamano_ = pt; }
    double FontSize() const { return tamano_; }
    void FontBold(bool b) { negrita_ = b; }
    bool FontBold() const { return negrita_; }
    void FontItalic(bool b) { cursiva_ = b; }
    bool FontItalic() const { return cursiva_; }
    void FontUnderline(bool b) { subrayado_ = b; }
    bool FontUnderline() const { return subrayado_; }
    void TextColor(qint64 ole) { colorTexto_ = ColorOle(ole); }
    void TextColor(const QColor& c) { colorTexto_ = c; }
    QColor TextColor() const { return colorTexto_; }
    // Tenths of a degree, counter-clockwise; 900 reads upwards.
    void TextAngle(double decimas) { angulo_ = decimas; }
    double TextAngle() const { return angulo_; }
    // 0 left, 1 right, 2 centre. Text: relative to CurrentX (right = ends there);
    // Paragraph: within the margins.
    void TextAlign(int a) { alineacion_ = a; }
    int TextAlign() const { return alineacion_; }
    void CurrentX(Longitud x) { x_ = x; }
    void CurrentY(Longitud y) { y_ = y; }
    double CurrentX() const { return x_; }
    double CurrentY() const { return y_; }
    // Prints the text with its top-left corner at the current position (or aligned
    // to it) and moves CurrentX past it.
    void Text(const QString& texto);
    // Prints a paragraph from the left margin at CurrentY, wrapped within the
    // margins, then moves to the next line; "" is an empty line. Runs onto a new
    // page when it passes the bottom margin.
    void Paragraph(const QString& texto);
    // Printed width and height of a text in the current font, twips.
    double TextWidth(const QString& texto) const;
    double TextHeight(const QString& texto = QStringLiteral("Ag")) const;
    // The current font as it is drawn and measured (Arial -> Liberation Sans, ...),
    // sized in twips.
    QFont FuenteActual() const;
    // A font as the document draws and measures it, for measuring a form's
    // texts before any document exists.
    static QFont FuenteDe(const QString& nombre, double puntos, bool negrita = false);
    static QString FamiliaReal(const QString& nombre);

    // --- pen and fill
    void PenWidth(Longitud w) { grosor_ = w; }
    double PenWidth() const { return grosor_; }
    void PenColor(qint64 ole) { colorPluma_ = ColorOle(ole); }
    void PenColor(const QColor& c) { colorPluma_ = c; }
    // 0 solid, 1 transparent (no fill).
    void BrushStyle(int s) { estiloRelleno_ = s; }
    int BrushStyle() const { return estiloRelleno_; }
    void BrushColor(qint64 ole) { colorRelleno_ = ColorOle(ole); }
    void BrushColor(const QColor& c) { colorRelleno_ = c; }
    QColor BrushColor() const { return colorRelleno_; }

    // --- drawing
    void DrawLine(Longitud x1, Longitud y1, Longitud x2, Longitud y2);
    void DrawRectangle(Longitud izq, Longitud arriba, Longitud der, Longitud abajo, Longitud radioX = 0.0,
                       Longitud radioY = 0.0);
    // A picture stretched into the rectangle (left, top, width, height).
    void DrawPicture(const QImage& imagen, Longitud izq, Longitud arriba, Longitud ancho, Longitud alto);
    void DrawPicture(const QPicture& dibujo, Longitud izq, Longitud arriba, Longitud ancho, Longitud alto);
    // A bar-code symbol drawn as vector bars into the rectangle (twips).
    void DrawSymbol(std::shared_ptr<const SimboloBarras> simbolo, const QRectF& rect);

    // --- tables
    // Format: columns separated by the cell separator (a trailing row separator
    // is allowed), each an optional alignment ("<" left, ">" right, "^" centre),
    // optional "+" (the cell wraps its text) and the width (twips or a length
    // text). Header and body: cells by the cell separator, rows by the row
    // separator. Shadings are OLE colours, -1 for none. With `continuar` the
    // rows are added to the table printed just before (its header is not
    // repeated). Rows that pass the bottom margin go on a new page, under the
    // table's header again.
    void AddTable(const QString& formato, const QString& cabecera, const QString& cuerpo, qint64 sombraCabecera = -1,
                  qint64 sombraCuerpo = -1, bool continuar = false);
    // The same with the body's rows given as values: a cell may hold the
    // separators, it stays one cell. In every cell a line break prints as a
    // blank, so a value never grows its row past the line the table measured.
    void AddTable(const QString& formato, const QString& cabecera, const std::vector<QStringList>& filas,
                  qint64 sombraCabecera = -1, qint64 sombraCuerpo = -1, bool continuar = false);
    // 0 no rules, anything else: every cell ruled.
    void TableBorder(int b) { bordeTabla_ = b; }

    // --- output
    // Replays one page onto a painter whose device is `dpi` dots per inch,
    // with the page's top-left corner at the painter's origin.
    void DibujarPagina(int indice, QPainter& p, double dpi) const;
    static void DibujarPagina(const PaginaImpresa& pag, QPainter& p, double dpi);
    QImage ImagenPagina(int indice, double dpi = 150) const;
    bool ExportarPdf(const QString& ruta, int dpi = 1200) const;
    // Called before each page is printed with its index in the document (from
    // 0); false stops the print (a progress box's "Cancelar").
    using AntesDePagina = std::function<bool(int)>;
    // Prints the document on Impresora(): the pages of the range chosen in the
    // printer dialog, or all of them; false when none is printed. A range that
    // holds none of the document's pages prints nothing and tells the user so;
    // so does a print that failed, with its cause.
    bool PrintDoc(const AntesDePagina& antes = {});
    // The same without a word to the user: the cause of a failure goes to
    // *error (empty for a range without pages and for a stop by `antes`). A
    // printer that prints to a PDF file gets the whole document composed in
    // memory and written through ArchivoSeguro::EscribirReemplazando, so a file
    // that cannot be written (no room, no permission) leaves an earlier file
    // of that name as it was, and a stopped print writes none.
    bool ImprimirEn(QPrinter& impresora, QString* error = nullptr, const AntesDePagina& antes = {}) const;
    // Whether page `numero` (from 1) lies in the printer's chosen range.
    static bool PaginaElegida(const QPrinter& impresora, int numero);
    bool AlgunaPaginaElegida(const QPrinter& impresora) const;
    // The message for a range that holds none of a document's `paginas` pages.
    static QString TextoRangoVacio(const QPrinter& impresora, int paginas);

    // --- on-screen preview
    void Preview(bool b);
    bool Preview() const { return preview_; }
    // 0 whole page, 1 page width, 2 two pages, 3 several pages.
    void Zoom(int modo);
    int Zoom() const { return zoom_; }
    void PaginaVista(int i);
    int PaginaVista() const { return paginaVista_; }

signals:
    // Raised when a page starts: by StartDoc, NewPage, and a page break of a
    // paragraph or table. The handler draws the page heading.
    void NewPageEvent();
    void DocumentoTerminado();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    PaginaImpresa& actual();
    void empezarPagina();
    void saltoSiHaceFalta(double alto);
    void texto(const QString& t, double x, double y);
    void refrescarVista();
    QRectF rectPapel() const;
    bool dibujarElegidas(QPainter& p, QPagedPaintDevice& destino, const QPrinter& rango, QPointF desplazamiento,
                         double dpi, const AntesDePagina& antes) const;

    QString docName_, zoomTexto_, tableSep_ = QStringLiteral("|;");
    double margen_[4] = {0, 0, 0, 0};
    int papel_ = 9, orientacion_ = 0, dpiFijo_ = 0;
    bool abierto_ = false, cancelado_ = false, preview_ = true;
    std::vector<PaginaImpresa> paginas_;

    QString fuente_ = QStringLiteral("Arial");
    double tamano_ = 10;
    bool negrita_ = false, cursiva_ = false, subrayado_ = false;
    QColor colorTexto_ = Qt::black;
    double angulo_ = 0;
    int alineacion_ = 0;
    double x_ = 0, y_ = 0;

    double grosor_ = 0;
    QColor colorPluma_ = Qt::black;
    int estiloRelleno_ = 0;
    QColor colorRelleno_ = Qt::white;

    int bordeTabla_ = 1;
    struct TablaAbierta;
    std::unique_ptr<TablaAbierta> tabla_;

    int zoom_ = 0, paginaVista_ = 0;
    QComboBox* cmbZoom_ = nullptr;
    QLabel* labPagina_ = nullptr;
    QLabel* titulo2_ = nullptr; // the preview's second title, hidden while empty
    QScrollArea* scroll_ = nullptr;
    class Lienzo;
    Lienzo* lienzo_ = nullptr;
};
