#include "support/Maquetacion.h"

#include "platform/VSPrinter.h"
#include "support/LectorBarras.h"

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QLineF>
#include <QTemporaryDir>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Maquetacion {

namespace {

constexpr double kHolgura = 3.0; // twips: two texts whose glyphs only touch do not overlap
// Twips of white a glyph keeps from the ink of a rule (its pen's half width
// on each side of its line): about a dot of a 600-dpi printer.
constexpr double kBlancoRegla = 2.0;

QString Nombre(const OperacionPagina& o) { return QLatin1Char('"') + o.texto + QLatin1Char('"'); }

QString Lugar(const QRectF& r)
{
    const auto cm = [](double t) { return QString::number(t / TwipsPorCm, 'f', 3); };
    if (r.isEmpty()) return QStringLiteral("(%1, %2 cm)").arg(cm(r.left()), cm(r.top()));
    return QStringLiteral("(%1 .. %2, %3 .. %4 cm)").arg(cm(r.left()), cm(r.right()), cm(r.top()), cm(r.bottom()));
}

bool Vacio(const QString& t) { return t.trimmed().isEmpty(); }

// A rule of the page: a line, or the straight part of a box's edge, its pen
// width, and the place of its drawing call (a filled box drawn later hides
// what it covers).
struct Regla {
    QLineF l;
    double grosor;
    size_t orden;
};

std::vector<Regla> Reglas(const PaginaImpresa& p)
{
    std::vector<Regla> r;
    for (size_t i = 0; i < p.ops.size(); ++i) {
        const OperacionPagina& o = p.ops[i];
        // A pen of width 0 is the printer's thinnest line: one dot.
        const double g = std::max(o.grosor, 1.0);
        if (o.tipo == OperacionPagina::Linea) {
            r.push_back({QLineF(o.p1, o.p2), g, i});
        } else if (o.tipo == OperacionPagina::Rectangulo) {
            const QRectF c = o.rect.normalized();
            const double rx = std::min(o.radioX, c.width() / 2), ry = std::min(o.radioY, c.height() / 2);
            r.push_back({QLineF(c.left() + rx, c.top(), c.right() - rx, c.top()), g, i});
            r.push_back({QLineF(c.left() + rx, c.bottom(), c.right() - rx, c.bottom()), g, i});
            r.push_back({QLineF(c.left(), c.top() + ry, c.left(), c.bottom() - ry), g, i});
            r.push_back({QLineF(c.right(), c.top() + ry, c.right(), c.bottom() - ry), g, i});
        }
    }
    return r;
}

// Whether the part of the rule inside the text's glyphs is covered by a
// filled box drawn after the rule (and before the text).
bool Tapada(const PaginaImpresa& p, const Regla& r, const QRectF& cuerpo, size_t texto)
{
    const QRectF tramo = QRectF(r.l.p1(), r.l.p2()).normalized().intersected(cuerpo.adjusted(-1, -1, 1, 1));
    const QRectF zona = tramo.isNull() ? cuerpo : tramo.adjusted(-0.5, -0.5, 0.5, 0.5);
    for (size_t i = r.orden + 1; i < texto && i < p.ops.size(); ++i) {
        const OperacionPagina& o = p.ops[i];
        if (o.tipo == OperacionPagina::Rectangulo && o.relleno &&
            o.rect.normalized().adjusted(o.grosor / 2, o.grosor / 2, -o.grosor / 2, -o.grosor / 2).contains(zona))
            return true;
    }
    return false;
}

double Distancia(const QPointF& a, const QPointF& b) { return QLineF(a, b).length(); }

// The shortest distance between a segment and a rectangle (0 when they meet).
double Distancia(const QLineF& l, const QRectF& r)
{
    if (r.contains(l.p1()) || r.contains(l.p2())) return 0;
    const QLineF lados[4] = {{r.topLeft(), r.topRight()},
                             {r.topRight(), r.bottomRight()},
                             {r.bottomRight(), r.bottomLeft()},
                             {r.bottomLeft(), r.topLeft()}};
    for (const QLineF& lado : lados)
        if (l.intersects(lado, nullptr) == QLineF::BoundedIntersection) return 0;
    // Otherwise the nearest points are an end of one segment and the other segment.
    auto aSegmento = [](const QPointF& p, const QLineF& s) {
        const QPointF d = s.p2() - s.p1();
        const double largo2 = d.x() * d.x() + d.y() * d.y();
        double t = largo2 > 0 ? QPointF::dotProduct(p - s.p1(), d) / largo2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        return Distancia(p, s.p1() + t * d);
    };
    double m = std::numeric_limits<double>::max();
    for (const QLineF& lado : lados) {
        m = std::min(
            {m, aSegmento(l.p1(), lado), aSegmento(l.p2(), lado), aSegmento(lado.p1(), l), aSegmento(lado.p2(), l)});
    }
    return m;
}

// The ink of each glyph of a text: its own tight box, on the text's baseline
// and turned with it. Blanks have none; underscores are kept apart, as a
// fill-in line rather than letters.
struct Glifo {
    QRectF tinta;
    bool subrayado;
};
std::vector<Glifo> Glifos(const OperacionPagina& o)
{
    std::vector<Glifo> r;
    const QFontMetricsF fm(o.Fuente());
    QTransform t;
    t.translate(o.rect.left(), o.rect.top());
    if (o.angulo != 0) t.rotate(-o.angulo / 10.0);
    double x = 0;
    for (const QChar c : o.texto) {
        if (c != QLatin1Char(' ')) {
            const QRectF tinta = t.mapRect(fm.tightBoundingRect(QString(c)).translated(x, fm.ascent()));
            if (!tinta.isEmpty()) r.push_back({tinta, c == QLatin1Char('_')});
        }
        x += fm.horizontalAdvance(c);
    }
    return r;
}

// Whether a rule's ink reaches within kBlancoRegla of the ink of the text's
// glyphs. A fill-in line of underscores is meant to meet the tick boxes
// drawn over it, so a rule across the line (not along it) is allowed there.
bool Toca(const OperacionPagina& o, const QRectF& cuerpo, const Regla& r)
{
    const double alcance = r.grosor / 2 + kBlancoRegla;
    if (Distancia(r.l, cuerpo) >= alcance) return false;
    const bool atraviesa = (std::abs(r.l.dx()) < std::abs(r.l.dy())) == (o.angulo == 0);
    for (const Glifo& g : Glifos(o))
        if (!(g.subrayado && atraviesa) && Distancia(r.l, g.tinta) < alcance) return true;
    return false;
}

// Whether the ink of a glyph of one text meets the ink of a glyph of the
// other (glyphs that only touch do not).
bool Solapan(const OperacionPagina& a, const OperacionPagina& b)
{
    const std::vector<Glifo> ga = Glifos(a), gb = Glifos(b);
    for (const Glifo& x : ga)
        for (const Glifo& y : gb)
            if (x.tinta.adjusted(kHolgura, kHolgura, -kHolgura, -kHolgura)
                    .intersects(y.tinta.adjusted(kHolgura, kHolgura, -kHolgura, -kHolgura)))
                return true;
    return false;
}

} // namespace

QRectF Cuerpo(const OperacionPagina& o)
{
    const QFontMetricsF fm(o.Fuente());
    // Blanks that pad a text (a caption carried to its place by them) have no ink.
    const QString tinta0 = o.texto.trimmed();
    const qsizetype blancos = tinta0.isEmpty() ? 0 : o.texto.indexOf(tinta0);
    const QRectF tinta =
        fm.tightBoundingRect(tinta0).translated(fm.horizontalAdvance(o.texto.left(blancos)), fm.ascent());
    QTransform t;
    t.translate(o.rect.left(), o.rect.top());
    if (o.angulo != 0) t.rotate(-o.angulo / 10.0);
    return t.mapRect(tinta);
}

QStringList Faltas(const PaginaImpresa& p)
{
    QStringList r;
    std::vector<const OperacionPagina*> textos;
    std::vector<size_t> ordenes;
    std::vector<QRectF> cuerpos;
    std::vector<QRectF> simbolos;
    for (const OperacionPagina& o : p.ops)
        if (o.tipo == OperacionPagina::Barras) simbolos.push_back(o.rect);
    for (const OperacionPagina& o : p.ops) {
        // A light tint printed behind the values (a watermark) is ground, not text.
        if (o.tipo != OperacionPagina::Texto || Vacio(o.texto) || o.color.lightness() > 180) continue;
        const QRectF c = Cuerpo(o);
        bool delSimbolo = false;
        for (const QRectF& s : simbolos) delSimbolo = delSimbolo || s.contains(c);
        if (delSimbolo) continue;
        textos.push_back(&o);
        ordenes.push_back(size_t(&o - p.ops.data()));
        cuerpos.push_back(c);
    }
    const QRectF hoja(0, 0, p.ancho, p.alto);
    for (size_t i = 0; i < textos.size(); ++i)
        if (p.ancho > 0 && !hoja.contains(cuerpos[i]))
            r << Nombre(*textos[i]) + QStringLiteral(" leaves the sheet at ") + Lugar(cuerpos[i]);
    for (size_t i = 0; i < textos.size(); ++i)
        for (size_t j = i + 1; j < textos.size(); ++j) {
            const QRectF a = cuerpos[i].adjusted(kHolgura, kHolgura, -kHolgura, -kHolgura);
            if (a.intersects(cuerpos[j].adjusted(kHolgura, kHolgura, -kHolgura, -kHolgura)) &&
                Solapan(*textos[i], *textos[j]))
                r << Nombre(*textos[i]) + QStringLiteral(" overlaps ") + Nombre(*textos[j]) + QStringLiteral(" at ") +
                        Lugar(cuerpos[i]);
        }
    const std::vector<Regla> reglas = Reglas(p);
    for (size_t i = 0; i < textos.size(); ++i)
        for (const Regla& regla : reglas) {
            const QLineF& l = regla.l;
            if (!Toca(*textos[i], cuerpos[i], regla)) continue;
            if (Tapada(p, regla, cuerpos[i], ordenes[i])) continue;
            r << QStringLiteral("a rule from %1 to %2 meets ")
                        .arg(Lugar(QRectF(l.p1(), QSizeF())), Lugar(QRectF(l.p2(), QSizeF()))) +
                    Nombre(*textos[i]) + QStringLiteral(" at ") + Lugar(cuerpos[i]);
            break;
        }
    return r;
}

QStringList Cortados(const PaginaImpresa& p)
{
    QStringList r;
    for (const OperacionPagina& o : p.ops)
        if (o.tipo == OperacionPagina::Texto && o.texto.endsWith(QLatin1String("..."))) r << o.texto;
    return r;
}

QStringList Faltas(const VSPrinter& vp)
{
    QStringList r;
    for (int i = 0; i < vp.PageCount(); ++i)
        for (const QString& f : Faltas(vp.Pagina(i))) r << QStringLiteral("page %1: ").arg(i + 1) + f;
    return r;
}

QStringList Cortados(const VSPrinter& vp)
{
    QStringList r;
    for (int i = 0; i < vp.PageCount(); ++i)
        for (const QString& f : Cortados(vp.Pagina(i))) r << QStringLiteral("page %1: ").arg(i + 1) + f;
    return r;
}

bool Dentro(const OperacionPagina& o, const QRectF& caja, double holgura)
{
    return caja.adjusted(-holgura, -holgura, holgura, holgura).contains(Cuerpo(o));
}

QStringList RotulosDistintos(const PaginaImpresa& p, const QVector<Rotulo>& rotulos, double holgura)
{
    QStringList r;
    for (const Rotulo& esperado : rotulos) {
        // Of the texts of its characters (a form may print it more than once), the nearest to its place.
        const auto lugarDe = [&esperado](const OperacionPagina& o) {
            return QPointF(o.rect.left(), esperado.base ? o.rect.top() + o.ascenso : o.rect.top());
        };
        const QPointF donde(esperado.x, esperado.y);
        const OperacionPagina* visto = nullptr;
        for (const OperacionPagina& o : p.ops)
            if (o.tipo == OperacionPagina::Texto && o.texto == esperado.texto &&
                (!visto || QLineF(lugarDe(o), donde).length() < QLineF(lugarDe(*visto), donde).length()))
                visto = &o;
        if (!visto) {
            r << QLatin1Char('"') + esperado.texto + QStringLiteral("\" is not printed");
            continue;
        }
        const QPointF impreso = lugarDe(*visto);
        const bool lugar = holgura < 0 ||
            (std::abs(impreso.x() - donde.x()) <= holgura && std::abs(impreso.y() - donde.y()) <= holgura);
        const bool fuente = visto->fuente.compare(esperado.fuente, Qt::CaseInsensitive) == 0 &&
            visto->tamano == esperado.tamano && visto->negrita == esperado.negrita;
        if (!lugar || !fuente)
            r << Nombre(*visto) +
                    QStringLiteral(" printed at %1 in %2 %3 pt%4, the form gives %5 in %6 %7 pt%8")
                        .arg(Lugar(QRectF(impreso, QSizeF())), visto->fuente)
                        .arg(visto->tamano)
                        .arg(visto->negrita ? QStringLiteral(" bold") : QString(), Lugar(QRectF(donde, QSizeF())),
                             esperado.fuente)
                        .arg(esperado.tamano)
                        .arg(esperado.negrita ? QStringLiteral(" bold") : QString());
    }
    return r;
}

QString Ancho(int n) { return QString(n, QLatin1Char('W')); }

QString AnchoConRelieve(int n)
{
    // A short field keeps its width with the highest accent and the deepest descender alone.
    const QString relieve = n >= 30 ? QStringLiteral("ÑgÁjÉpÍqÓyÚ") : QStringLiteral("Ñg");
    return n <= relieve.size() ? relieve.left(n) : relieve + Ancho(n - int(relieve.size()));
}

void Capturar(const VSPrinter& vp, const QString& prefijo)
{
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
    if (!vp.ExportarPdf(pdf)) return;
    QFile::remove(QDir(carpeta).filePath(prefijo + QStringLiteral(".pdf")));
    QFile::copy(pdf, QDir(carpeta).filePath(prefijo + QStringLiteral(".pdf")));
    for (int p = 1; p <= vp.PageCount(); ++p)
        RenderizarPdf(pdf, 100, p).save(QDir(carpeta).filePath(QStringLiteral("%1_%2.png").arg(prefijo).arg(p)));
}

} // namespace Maquetacion
