#include "shell/Formularios.h"

#include "platform/Entorno.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"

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

QString CuentaRecaudadora() { return QStringLiteral("Cta. Recaudadora N° 0000-00000/0 (muestra)"); }

void DibujarEmblema(VSPrinter& vp, double izquierda, double arriba, double lado)
{
    const double grosor = vp.PenWidth();
    const int relleno = vp.BrushStyle();
    const QString fuente = vp.FontName();
    const double tamano = vp.FontSize();
    const bool negrita = vp.FontBold();
    const int alineacion = vp.TextAlign();

    // A ring with a band across it and the letter "T": plain shapes that print
    // the same on any printer.
    vp.PenWidth(20.0);
    vp.BrushStyle(1); // transparent
    vp.DrawRectangle(izquierda, arriba, izquierda + lado, arriba + lado, lado / 2, lado / 2);
    const double m = lado * 0.12;
    vp.DrawRectangle(izquierda + m, arriba + m, izquierda + lado - m, arriba + lado - m, lado / 2 - m, lado / 2 - m);
    vp.DrawLine(izquierda + m, arriba + lado * 0.62, izquierda + lado - m, arriba + lado * 0.62);
    vp.FontName(QStringLiteral("Arial"));
    vp.FontBold(true);
    vp.FontSize(std::max(6.0, lado / 20.0 * 0.45));
    vp.TextAlign(0);
    const QString letra = QStringLiteral("T");
    vp.CurrentX(izquierda + (lado - vp.TextWidth(letra)) / 2);
    vp.CurrentY(arriba + lado * 0.22);
    vp.Text(letra);

    vp.PenWidth(grosor);
    vp.BrushStyle(relleno);
    vp.FontName(fuente);
    vp.FontSize(tamano);
    vp.FontBold(negrita);
    vp.TextAlign(alineacion);
}

double DibujarEncabezado(VSPrinter& vp, double izquierda, double arriba, double tamano)
{
    const QString fuente = vp.FontName();
    const double tam = vp.FontSize();
    const bool negrita = vp.FontBold();
    const double lado = 0.9 * 1440.0 / 2.54 * 1.2;
    DibujarEmblema(vp, izquierda, arriba, lado);
    double y = arriba;
    const QStringList lineas = LineasEncabezado();
    for (int i = 0; i < lineas.size(); ++i) {
        vp.FontName(QStringLiteral("Arial"));
        vp.FontBold(i == 0);
        vp.FontSize(i == 0 ? tamano + 1 : tamano);
        vp.CurrentX(izquierda + lado + 120);
        vp.CurrentY(y);
        vp.Text(lineas[i]);
        y += vp.TextHeight();
    }
    vp.FontName(fuente);
    vp.FontSize(tam);
    vp.FontBold(negrita);
    return std::max(y, arriba + lado);
}

} // namespace Formularios
