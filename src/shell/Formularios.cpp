#include "shell/Formularios.h"

#include "platform/Entorno.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"

#include <algorithm>
#include <cmath>

namespace Formularios {

QString NumeroFormulario(double multiplicador, const QString& mascara)
{
    const double n = std::trunc(Entorno::Rnd() * multiplicador + 1.0);
    return VB::Format(QVariant(qlonglong(n)), mascara);
}

QStringList LineasEncabezado()
{
    return {QStringLiteral("GOBIERNO DE LA PROVINCIA"), QStringLiteral("Ministerio de Economía y Finanzas"),
            QStringLiteral("Tesca - Ente Recaudador de Ingresos Brutos")};
}

QString CuentaRecaudadora() { return QStringLiteral("Cta. Recaudadora N° ") + NumeroCuentaRecaudadora(); }
QString NumeroCuentaRecaudadora() { return QStringLiteral("0000-00000/0 (muestra)"); }

namespace {
// What the heading routines change of the document's state, put back when they end.
struct EstadoFuente {
    VSPrinter& vp;
    double grosor;
    int relleno;
    QString fuente;
    double tamano;
    bool negrita;
    int alineacion;
    explicit EstadoFuente(VSPrinter& v)
        : vp(v), grosor(v.PenWidth()), relleno(v.BrushStyle()), fuente(v.FontName()), tamano(v.FontSize()),
          negrita(v.FontBold()), alineacion(v.TextAlign())
    {}
    ~EstadoFuente()
    {
        vp.PenWidth(grosor);
        vp.BrushStyle(relleno);
        vp.FontName(fuente);
        vp.FontSize(tamano);
        vp.FontBold(negrita);
        vp.TextAlign(alineacion);
    }
};

constexpr double kPlumaEmblema = 20.0; // twips
constexpr double kSeparacion = 120.0; // between the emblem and the lines, twips
} // namespace

void DibujarEmblema(VSPrinter& vp, double izquierda, double arriba, double lado)
{
    const EstadoFuente estado(vp);
    // A ring with a band across it and the letter "T" above the band: plain
    // shapes that print the same on any printer. The outline's pen lies
    // inside the square.
    const double p = kPlumaEmblema / 2;
    const double x1 = izquierda + p, y1 = arriba + p, x2 = izquierda + lado - p, y2 = arriba + lado - p;
    const double l = x2 - x1;
    vp.PenWidth(kPlumaEmblema);
    vp.BrushStyle(1); // transparent
    vp.DrawRectangle(x1, y1, x2, y2, l / 2, l / 2);
    const double m = lado * 0.12;
    vp.DrawRectangle(izquierda + m, arriba + m, izquierda + lado - m, arriba + lado - m, lado / 2 - m, lado / 2 - m);
    const double banda = arriba + lado * 0.66;
    vp.DrawLine(izquierda + m, banda, izquierda + lado - m, banda);
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(true);
    vp.TextAlign(0);
    // The letter fills the ring's upper part, clear of the band and the ring.
    const QString letra = QStringLiteral("T");
    double tamano = std::max(4.0, lado / 20.0 * 0.6);
    vp.FontSize(tamano);
    while (tamano > 2 && vp.TextHeight() > lado * 0.4) vp.FontSize(tamano -= 0.5);
    vp.CurrentX(izquierda + (lado - vp.TextWidth(letra)) / 2);
    vp.CurrentY(banda - vp.TextHeight() - lado * 0.03);
    vp.Text(letra);
}

void DibujarEmblema(VSPrinter& vp, const QRectF& caja)
{
    const double lado = std::min(caja.width(), caja.height());
    DibujarEmblema(vp, caja.left() + (caja.width() - lado) / 2, caja.top() + (caja.height() - lado) / 2, lado);
}

double DibujarCabecera(VSPrinter& vp, const QRectF& emblema, const QRectF& lineas, double tamano, bool centradas)
{
    const EstadoFuente estado(vp);
    if (!emblema.isEmpty()) DibujarEmblema(vp, emblema);
    vp.FontName(QStringLiteral("Arial"));
    vp.TextAlign(0);
    const QStringList textos = LineasEncabezado();
    // One scale for the three lines, so that they keep their proportions:
    // the widest line fits the width and the three fit the height.
    double escala = 1.0;
    for (;; escala -= 0.025) {
        double alto = 0;
        bool cabe = true;
        for (int i = 0; i < textos.size(); ++i) {
            vp.FontBold(i == 0);
            vp.FontSize((i == 0 ? tamano + 1 : tamano) * escala);
            cabe = cabe && vp.TextWidth(textos[i]) <= lineas.width();
            alto += vp.TextHeight();
        }
        if ((cabe && alto <= lineas.height()) || tamano * escala <= 5) break;
    }
    double y = lineas.top();
    for (int i = 0; i < textos.size(); ++i) {
        vp.FontBold(i == 0);
        vp.FontSize((i == 0 ? tamano + 1 : tamano) * escala);
        const double ancho = vp.TextWidth(textos[i]);
        vp.CurrentX(centradas ? lineas.left() + (lineas.width() - ancho) / 2 : lineas.left());
        vp.CurrentY(y);
        vp.Text(textos[i]);
        y += vp.TextHeight();
    }
    return y;
}

double DibujarEncabezado(VSPrinter& vp, double izquierda, double arriba, double tamano)
{
    const double lado = 0.9 * 1440.0 / 2.54 * 1.2;
    // The lines' box: as wide as the widest line, as high as the three.
    const EstadoFuente estado(vp);
    vp.FontName(QStringLiteral("Arial"));
    double ancho = 0, alto = 0;
    const QStringList textos = LineasEncabezado();
    for (int i = 0; i < textos.size(); ++i) {
        vp.FontBold(i == 0);
        vp.FontSize(i == 0 ? tamano + 1 : tamano);
        ancho = std::max(ancho, vp.TextWidth(textos[i]));
        alto += vp.TextHeight();
    }
    const QRectF lineas(izquierda + lado + kSeparacion, arriba, ancho + 1, alto + 1);
    const double y = DibujarCabecera(vp, QRectF(izquierda, arriba, lado, lado), lineas, tamano);
    return std::max(y, arriba + lado);
}

} // namespace Formularios
