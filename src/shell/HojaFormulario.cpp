/*
 * Builds each sheet as a flat table of Elemento values, with Armado as the builder and cm as the
 * unit, then draws it on a VSPrinter in twips through Tw. Dibujar saves the printer's font, pen,
 * fill and alignment, puts the heading elements in front of the sheet's own, draws them, and
 * restores that state. Poner and Cabe both get their target area from LugarDe, so the fit that
 * Cabe checks is the same one that Poner prints into.
 */
#include "shell/HojaFormulario.h"

#include "platform/VSPrinter.h"
#include "shell/Formularios.h"
#include "shell/TextoImpreso.h"

#include <algorithm>

namespace HojaFormulario {

namespace {
// Every coordinate in the tables is in cm, and VSPrinter takes twips, so each drawing call goes
// through this.
double Tw(double cm) { return cm * TwipsPorCm; }

// Texto elements use only (x1, y1), so x2 and y2 default to 0.
Elemento Nuevo(Elemento::Tipo tipo, double x1, double y1, double x2 = 0, double y2 = 0)
{
    Elemento r;
    r.tipo = tipo;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return r;
}
} // namespace

void Armado::Marco(double x1, double y1, double x2, double y2, const QString& titulo, double tamano)
{
    e << Nuevo(Elemento::Marco, x1, y1, x2, y2);
    // The title sits 0.15 cm right of and 0.07 cm below the frame's top-left corner, in bold, at
    // `tamano` points (6.5 by default).
    if (!titulo.isEmpty()) Texto(x1 + 0.15, y1 + 0.07, titulo, tamano, true);
}

Elemento& Armado::Caja(const QString& item, double x1, double y1, double x2, double y2, Elemento::Trazo trazo)
{
    Elemento c = Nuevo(Elemento::Caja, x1, y1, x2, y2);
    c.item = item;
    c.trazo = trazo;
    // The caption's top defaults to 0.05 cm below the box's top; the caller can move it through
    // the returned reference.
    c.yTexto = y1 + 0.05;
    e << c;
    // The reference points into `e`; a later append may reallocate the vector and leave it
    // dangling, so use it before adding more elements.
    return e.last();
}

void Armado::Linea(double x1, double y1, double x2, double y2) { e << Nuevo(Elemento::Linea, x1, y1, x2, y2); }

void Armado::Texto(double x, double y, const QString& t, double tamano, bool negrita)
{
    Elemento c = Nuevo(Elemento::Texto, x, y);
    c.texto = t;
    c.tamano = tamano;
    c.negrita = negrita;
    e << c;
}

const Elemento* CajaDe(const QVector<Elemento>& hoja, const QString& item)
{
    // The first Caja with this item wins; a Marco or Texto with the same item is ignored.
    for (const Elemento& e : hoja)
        if (e.tipo == Elemento::Caja && e.item == item) return &e;
    return nullptr;
}

QVector<Elemento> Encabezado(double izquierda, double arriba)
{
    Armado h;
    const QStringList lineas = Formularios::LineasEncabezado();
    // The heading text starts past the emblem square plus a 0.21 cm gap: with izquierda 0.8, x =
    // 0.8 + 1.08 + 0.21 = 2.09 cm.
    const double x = izquierda + kLadoEmblema + 0.21;
    // value() gives an empty string for a missing line, and Dibujar skips elements with empty
    // text.
    h.Texto(x, arriba, lineas.value(0), 9, true);
    h.Texto(x, arriba + 0.355, lineas.value(1), 8);
    h.Texto(x, arriba + 0.67, lineas.value(2), 8);
    return h.e;
}

void Dibujar(VSPrinter& vp, const QVector<Elemento>& hoja, double izquierda, double arriba)
{
    // Saved here so that the end of the function can put back exactly what the caller had set.
    const QString fuente = vp.FontName();
    const double tamano = vp.FontSize();
    const bool negrita = vp.FontBold();
    const double grosor = vp.PenWidth();
    const int relleno = vp.BrushStyle();
    const int alineacion = vp.TextAlign();

    Formularios::DibujarEmblema(vp, Tw(izquierda), Tw(arriba), Tw(kLadoEmblema));
    vp.BrushStyle(1); // frames and boxes are outlines only
    vp.TextAlign(0);
    vp.FontName(QStringLiteral("Arial"));
    // The heading comes first, so the sheet's elements are drawn over it.
    for (const Elemento& e : Encabezado(izquierda, arriba) + hoja) {
        switch (e.tipo) {
        case Elemento::Marco:
            vp.PenWidth(15.0);
            vp.DrawRectangle(Tw(e.x1), Tw(e.y1), Tw(e.x2), Tw(e.y2), Tw(0.25), Tw(0.25));
            break;
        case Elemento::Caja:
            vp.PenWidth(5.0);
            if (e.trazo == Elemento::Recuadro) {
                vp.DrawRectangle(Tw(e.x1), Tw(e.y1), Tw(e.x2), Tw(e.y2));
            } else if (e.trazo == Elemento::Renglon) {
                // The rule goes at yRenglon when that is 0 or more, else at the box's bottom; the
                // tick rises 0.2 cm from its left end. With y2 = 5 and yRenglon = -1, the rule is
                // at 5 cm and the tick runs from 4.8 to 5 cm. SinTrazo draws no outline, only the
                // caption.
                const double y = e.yRenglon >= 0 ? e.yRenglon : e.y2;
                vp.DrawLine(Tw(e.x1), Tw(y), Tw(e.x2), Tw(y));
                vp.DrawLine(Tw(e.x1), Tw(y - 0.2), Tw(e.x1), Tw(y));
            }
            break;
        case Elemento::Linea:
            vp.PenWidth(5.0);
            vp.DrawLine(Tw(e.x1), Tw(e.y1), Tw(e.x2), Tw(e.y2));
            break;
        case Elemento::Texto:
            break;
        }
        // Any element with text gets it drawn, whatever its type: for a Caja this is its caption.
        if (e.texto.isEmpty()) continue;
        vp.FontSize(e.tamano);
        vp.FontBold(e.negrita);
        if (e.tipo == Elemento::Caja) {
            // The caption's left edge is xTexto when that is 0 or more, else 0.08 cm inside x1.
            vp.CurrentX(Tw(e.xTexto >= 0 ? e.xTexto : e.x1 + 0.08));
            vp.CurrentY(Tw(e.yTexto));
        } else {
            vp.CurrentX(Tw(e.x1));
            vp.CurrentY(Tw(e.y1));
        }
        vp.Text(e.texto);
    }

    vp.FontName(fuente);
    vp.FontSize(tamano);
    vp.FontBold(negrita);
    vp.PenWidth(grosor);
    vp.BrushStyle(relleno);
    vp.TextAlign(alineacion);
}

namespace {
// Where Poner fits a value: from `izquierda` (cm) within `ancho` cm in `modo`;
// `libre` for a value printed as it stands, with no box to fit.
struct Lugar {
    double izquierda = 0, ancho = 0;
    int modo = 0;
    bool libre = false;
};
Lugar LugarDe(const ValorImpreso& v, const Elemento* caja)
{
    // With no box and no fitting width, the value is printed from v.x as it stands.
    if (!caja && v.caja <= 0) return {v.x, 0, 0, true};
    // The right limit is the box's right edge less kMargenCaja, or without a box v.x + v.caja.
    const double derechaCaja = caja ? caja->x2 - kMargenCaja : v.x + v.caja;
    if (v.caja > 0 && v.modo == 2) {
        // The value keeps its right edge; room to its left up to the box's edge.
        const double derecha = std::min(v.x + v.caja, derechaCaja);
        // With v.x = 3, caja = 2 and a box from 1 to 6: derecha = min(5, 5.96) = 5 and izquierda =
        // min(3, 1.04) = 1.04. The value keeps its right edge at 5 cm and may reach left to 1.04
        // cm, a width of 3.96 cm.
        const double izquierda = caja ? std::min(v.x, caja->x1 + kMargenCaja) : v.x;
        return {izquierda, derecha - izquierda, 2, false};
    }
    // With a box but caja 0, the mode becomes 0 and the width runs to the box's edge: v.x = 3 and
    // x2 = 6 give 2.96 cm.
    return {v.x, derechaCaja - v.x, v.caja > 0 ? v.modo : 0, false};
}
} // namespace

void Poner(VSPrinter& vp, const ValorImpreso& v, const Elemento* caja)
{
    // An empty value returns before any font is changed.
    if (v.texto.isEmpty()) return;
    vp.FontName(QStringLiteral("Arial"));
    vp.FontSize(v.tamano);
    vp.FontBold(v.negrita);
    vp.CurrentY(Tw(v.y));
    const Lugar l = LugarDe(v, caja);
    vp.CurrentX(Tw(l.izquierda));
    if (l.libre)
        vp.Text(v.texto);
    else
        PonerAjustado(vp, v.texto, Tw(l.ancho), v.tamano, l.modo);
}

bool Cabe(VSPrinter& vp, const ValorImpreso& v, const Elemento* caja)
{
    const Lugar l = LugarDe(v, caja);
    // Returns true without touching the printer. The size is not set on the printer but passed to
    // CabeAjustado, and only name, size and weight are restored afterwards.
    if (v.texto.isEmpty() || l.libre) return true;
    const QString fuente = vp.FontName();
    const double tamano = vp.FontSize();
    const bool negrita = vp.FontBold();
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(v.negrita);
    const bool cabe = CabeAjustado(vp, v.texto, Tw(l.ancho), v.tamano, l.modo);
    vp.FontName(fuente);
    vp.FontSize(tamano);
    vp.FontBold(negrita);
    return cabe;
}

} // namespace HojaFormulario
