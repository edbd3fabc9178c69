#pragma once
// The sheets of the forms handed in, drawn by the program over the A4 page
// (no scanned artwork): section frames, field boxes with their captions, rules
// and texts, given as one table of elements that serves both the drawing and
// the tests (every value of a page falls inside the box that names its item);
// and the values of a page, each at its place, fitted into its box when the
// page says so.
#include <QString>
#include <QVector>

class VSPrinter;

namespace HojaFormulario {

struct Elemento {
    enum Tipo {
        Marco, // a section frame, rounded corners
        Caja, // a field box; `texto` is its caption, `item` names the value inside
        Linea, // a rule from (x1, y1) to (x2, y2)
        Texto, // a text at (x1, y1): titles, column heads, captions
    };
    Tipo tipo = Texto;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // cm
    QString texto;
    QString item;
    double tamano = 6; // points, of the caption or text
    bool negrita = false;
    double yTexto = 0; // Caja: top of its caption, cm
    double xTexto = -1; // Caja: left of its caption (-1: just inside the box)
    // How a box is drawn: a rectangle; a line under its value with a tick at its
    // left; or no outline (cells ruled by their columns).
    enum Trazo { Recuadro, Renglon, SinTrazo };
    Trazo trazo = Recuadro;
    double yRenglon = -1; // Renglon: the rule's y, cm (below 0: the box's bottom)
};

// Builds a sheet's table.
class Armado {
public:
    QVector<Elemento> e;

    void Marco(double x1, double y1, double x2, double y2, const QString& titulo = QString(), double tamano = 6.5);
    // A box for the value of `item`; its caption (if any) at (xTexto, yTexto).
    Elemento& Caja(const QString& item, double x1, double y1, double x2, double y2,
                   Elemento::Trazo trazo = Elemento::Recuadro);
    void Linea(double x1, double y1, double x2, double y2);
    void Texto(double x, double y, const QString& t, double tamano = 6, bool negrita = false);
};

// The box that holds an item's value, or nullptr.
const Elemento* CajaDe(const QVector<Elemento>& hoja, const QString& item);

// The sheets' heading: the emblem in a square of kLadoEmblema cm at
// (izquierda, arriba) and beside it the three heading lines, Arial, the first
// bold 9 points, the others 8 (texts of the sheet like its own).
constexpr double kLadoEmblema = 1.08;
QVector<Elemento> Encabezado(double izquierda, double arriba);

// Draws the sheet's heading at (izquierda, arriba) cm, then every element.
// Leaves the font, pen and fill as it found them.
void Dibujar(VSPrinter& vp, const QVector<Elemento>& hoja, double izquierda = 0.8, double arriba = 0.8);

// One value of a page as it is printed: its item, the top-left corner of the
// text (or the left edge of its box) in cm, Arial in `tamano` points, and,
// when `caja` is above 0, the box width in cm it is fitted into by
// AlineaString in `modo` (1: moved right by half its width, 2: right-aligned).
struct ValorImpreso {
    QString item;
    double x = 0, y = 0;
    QString texto;
    double tamano = 8;
    bool negrita = true;
    double caja = 0;
    int modo = 0;
    // A figure (an amount, a count): a figure cut to "..." reads as another
    // one, so it is printed whole or the print is refused (Cabe).
    bool cifra = false;
};

// Prints the value on the current page (nothing for an empty text). With the
// sheet's box of its item, the value stays inside it: at the page's size when
// it fits (a right-aligned value may reach left of its place, up to the box's
// edge), else smaller down to 6 points; only a value that not even that size
// holds loses its end to "...". Without a box, the page's own fitting width
// (if any) is the limit.
void Poner(VSPrinter& vp, const ValorImpreso& v, const Elemento* caja = nullptr);
// The margin kept between a value and the edges of its box, cm.
constexpr double kMargenCaja = 0.04;

// Whether Poner prints the value whole, at the page's size or smaller, with
// no end given way to "..."; always for an empty value or one without a box
// or fitting width. Leaves the font name, size and weight as it found them.
bool Cabe(VSPrinter& vp, const ValorImpreso& v, const Elemento* caja = nullptr);

} // namespace HojaFormulario
