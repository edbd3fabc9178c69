#include "shell/Formularios.h"

#include "platform/Entorno.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"

#include <QFontMetricsF>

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

QString CuentaRecaudadora() { return QStringLiteral("0000-00000/0"); }

namespace {
// What drawing the emblem changes of the document's state, put back when it ends.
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

QStringList CentradasConBlancos(const QStringList& lineas, const QString& fuente, double tamano, bool negrita)
{
    const QFontMetricsF fm(VSPrinter::FuenteDe(fuente, tamano, negrita));
    double mayor = 0;
    for (const QString& l : lineas) mayor = std::max(mayor, fm.horizontalAdvance(l));
    const double blanco = fm.horizontalAdvance(QLatin1Char(' '));
    QStringList r;
    for (const QString& l : lineas) {
        const int n = int(std::lround((mayor - fm.horizontalAdvance(l)) / 2 / blanco));
        r << QString(n, QLatin1Char(' ')) + l;
    }
    return r;
}

double ArribaDeBase(double base, const QString& fuente, double tamano, bool negrita)
{
    return base - QFontMetricsF(VSPrinter::FuenteDe(fuente, tamano, negrita)).ascent();
}

} // namespace Formularios
