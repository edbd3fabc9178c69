#include "shell/TextoImpreso.h"

#include "platform/VSPrinter.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>

namespace {
bool Nulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

QString ComoTexto(const QVariant& v)
{
    // A number reads as its shortest text, as a form shows a stored value.
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', 15);
    default:
        return v.toString();
    }
}
} // namespace

bool alinear(VSPrinter& vp, double x, double y, const QVariant& texto, double tamano, bool negrita,
             const std::optional<QVariant>& mascara, double origenX, double origenY)
{
    if (Nulo(texto) || (mascara && Nulo(*mascara))) return false;
    const QString t = ComoTexto(texto);
    const QString m = mascara ? ComoTexto(*mascara) : t;
    vp.FontSize(tamano);
    vp.FontBold(negrita);
    const double anchoMascara = vp.TextWidth(m);
    const double anchoTexto = vp.TextWidth(t);
    vp.CurrentX((x + origenX) * TwipsPorMm + anchoMascara - anchoTexto);
    vp.CurrentY((y + origenY) * TwipsPorMm);
    vp.Text(t);
    return true;
}

bool rellenar(QString& valor, int ancho)
{
    if (valor.size() > 254) return false;
    QString digitos;
    for (QChar c : valor)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digitos += c;
    const int ceros = ancho - int(digitos.size());
    if (ceros < 0 || ceros > 255) return false;
    valor = QString(ceros, QLatin1Char('0')) + digitos;
    return true;
}

bool rellenar(QVariant& valor, int ancho)
{
    if (Nulo(valor)) return false;
    QString s = ComoTexto(valor);
    if (!rellenar(s, ancho)) return false;
    valor = s;
    return true;
}

QString AlineaString(VSPrinter& vp, QString& texto, double& ancho, int modo)
{
    ancho = ancho * 566.9291338582677;
    const QString original = texto;
    double medida = vp.TextWidth(texto);
    while (medida > ancho && !texto.isEmpty()) {
        texto.chop(1);
        medida = vp.TextWidth(texto);
    }
    if (texto.size() < original.size()) return texto + QStringLiteral("...");
    medida = vp.TextWidth(texto);
    if (modo == 1) {
        vp.CurrentX(vp.CurrentX() + medida / 2);
    } else if (modo == 2) {
        vp.CurrentX(vp.CurrentX() + ancho);
        vp.CurrentX(vp.CurrentX() - medida);
    }
    return texto;
}

QString AlineaStringCopia(VSPrinter& vp, QString texto, double anchoCm, int modo)
{
    return AlineaString(vp, texto, anchoCm, modo);
}

double TamanoQueCabe(VSPrinter& vp, const QString& texto, double ancho, double tamano)
{
    for (double t = tamano; t >= kTamanoMinimo - 1e-9; t -= 0.25) {
        vp.FontSize(t);
        if (vp.TextWidth(texto) <= ancho) return t;
    }
    vp.FontSize(tamano);
    return 0;
}

namespace {
// In mode 1 the text starts half its own width into the box.
double AnchoUtil(double ancho, int modo) { return modo == 1 ? ancho / 1.5 : ancho; }
} // namespace

bool CabeAjustado(VSPrinter& vp, const QString& texto, double ancho, double tamano, int modo)
{
    return texto.isEmpty() || TamanoQueCabe(vp, texto, AnchoUtil(ancho, modo), tamano) > 0;
}

double PonerAjustado(VSPrinter& vp, const QString& texto, double ancho, double tamano, int modo)
{
    if (texto.isEmpty()) return tamano;
    const double x = vp.CurrentX(), y = vp.CurrentY();
    vp.FontSize(tamano);
    const double ascenso = QFontMetricsF(vp.FuenteActual()).ascent();
    double t = TamanoQueCabe(vp, texto, AnchoUtil(ancho, modo), tamano);
    QString impreso = texto;
    if (t <= 0) {
        // Beyond what the box can hold at any legible size: the end gives way.
        t = kTamanoMinimo;
        vp.FontSize(t);
        const double puntos = vp.TextWidth(QStringLiteral("..."));
        while (!impreso.isEmpty() && vp.TextWidth(impreso) + puntos > ancho) impreso.chop(1);
        impreso += QStringLiteral("...");
    } else if (modo == 1) {
        vp.CurrentX(x + vp.TextWidth(impreso) / 2);
    } else if (modo == 2) {
        vp.CurrentX(x + ancho - vp.TextWidth(impreso));
    }
    // A smaller text stands on the line the page's size would have used, so
    // that it keeps clear of the rules its row lies between.
    vp.CurrentY(y + ascenso - QFontMetricsF(vp.FuenteActual()).ascent());
    vp.Text(impreso);
    vp.CurrentY(y);
    return t;
}

double PonerEnDosLineas(VSPrinter& vp, const QString& texto, double ancho, double x2, double y2, double ancho2,
                        double tamano)
{
    const double x1 = vp.CurrentX(), y1 = vp.CurrentY();
    const QStringList palabras = texto.split(QLatin1Char(' '));
    auto mide = [&vp](const QString& t, double puntos) {
        vp.FontSize(puntos);
        return vp.TextWidth(t);
    };
    // The most words the first line holds at `puntos` with the rest on the
    // second; 0 when no break holds both.
    auto corte = [&](double puntos) {
        for (int n = int(palabras.size()) - 1; n >= 1; --n)
            if (mide(palabras.mid(0, n).join(QLatin1Char(' ')), puntos) <= ancho &&
                mide(palabras.mid(n).join(QLatin1Char(' ')), puntos) <= ancho2)
                return n;
        return 0;
    };
    // The form's size on one line, else on two; a smaller size only when two
    // lines at the larger one cannot hold the text.
    double t = tamano;
    int n = 0;
    for (; t >= kTamanoMinimo - 1e-9; t -= 0.25) {
        if (mide(texto, t) <= ancho) break;
        if ((n = corte(t)) > 0) break;
    }
    if (t < kTamanoMinimo - 1e-9) {
        // Not even the smallest size holds it: two lines, the second cut.
        t = kTamanoMinimo;
        n = 1;
        while (n + 1 < palabras.size() && mide(palabras.mid(0, n + 1).join(QLatin1Char(' ')), t) <= ancho) ++n;
    }
    vp.CurrentX(x1);
    vp.CurrentY(y1);
    vp.FontSize(tamano);
    if (n == 0 || palabras.size() < 2) return PonerAjustado(vp, texto, ancho, t);
    PonerAjustado(vp, palabras.mid(0, n).join(QLatin1Char(' ')), ancho, t);
    vp.CurrentX(x2);
    vp.CurrentY(y2);
    vp.FontSize(tamano);
    PonerAjustado(vp, palabras.mid(n).join(QLatin1Char(' ')), ancho2, t);
    return t;
}
