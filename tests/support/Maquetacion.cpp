#include "support/Maquetacion.h"

#include "platform/VSPrinter.h"
#include "support/LectorBarras.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLineF>
#include <QTemporaryDir>
#include <QTransform>
#include <vector>

namespace Maquetacion {

namespace {

constexpr double kHolgura = 3.0; // twips: a rule that only touches a glyph's edge does not cross it

QString Nombre(const OperacionPagina& o) { return QLatin1Char('"') + o.texto + QLatin1Char('"'); }

QString Lugar(const QRectF& r)
{
    const auto cm = [](double t) { return QString::number(t / TwipsPorCm, 'f', 3); };
    if (r.isEmpty()) return QStringLiteral("(%1, %2 cm)").arg(cm(r.left()), cm(r.top()));
    return QStringLiteral("(%1 .. %2, %3 .. %4 cm)").arg(cm(r.left()), cm(r.right()), cm(r.top()), cm(r.bottom()));
}

bool Vacio(const QString& t) { return t.trimmed().isEmpty(); }

// A rule of the page: a line, or the straight part of a box's edge, with the
// place of its drawing call (a filled box drawn later hides what it covers).
struct Regla {
    QLineF l;
    size_t orden;
};

std::vector<Regla> Reglas(const PaginaImpresa& p)
{
    std::vector<Regla> r;
    for (size_t i = 0; i < p.ops.size(); ++i) {
        const OperacionPagina& o = p.ops[i];
        if (o.tipo == OperacionPagina::Linea) {
            r.push_back({QLineF(o.p1, o.p2), i});
        } else if (o.tipo == OperacionPagina::Rectangulo) {
            const QRectF c = o.rect.normalized();
            const double rx = std::min(o.radioX, c.width() / 2), ry = std::min(o.radioY, c.height() / 2);
            r.push_back({QLineF(c.left() + rx, c.top(), c.right() - rx, c.top()), i});
            r.push_back({QLineF(c.left() + rx, c.bottom(), c.right() - rx, c.bottom()), i});
            r.push_back({QLineF(c.left(), c.top() + ry, c.left(), c.bottom() - ry), i});
            r.push_back({QLineF(c.right(), c.top() + ry, c.right(), c.bottom() - ry), i});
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

// Whether the segment passes through the rectangle's inside.
bool Atraviesa(const QLineF& l, const QRectF& r)
{
    const QRectF d = r.adjusted(kHolgura, kHolgura, -kHolgura, -kHolgura);
    if (d.isEmpty()) return false;
    if (d.contains(l.p1()) || d.contains(l.p2())) return true;
    const QLineF lados[4] = {{d.topLeft(), d.topRight()},
                             {d.topRight(), d.bottomRight()},
                             {d.bottomRight(), d.bottomLeft()},
                             {d.bottomLeft(), d.topLeft()}};
    for (const QLineF& lado : lados)
        if (l.intersects(lado, nullptr) == QLineF::BoundedIntersection) return true;
    return false;
}

// For an upright text met by a rule between x1 and x2: whether the rule meets
// only blanks and fill-in underscores (the tick boxes drawn over a text's blanks).
bool SobreBlanco(const OperacionPagina& o, double x1, double x2)
{
    if (o.angulo != 0) return false;
    const QFontMetricsF fm(o.Fuente());
    double izq = o.rect.left();
    for (const QChar c : o.texto) {
        const double der = izq + fm.horizontalAdvance(c);
        if (der > x1 + kHolgura && izq < x2 - kHolgura && c != QLatin1Char(' ') && c != QLatin1Char('_')) return false;
        izq = der;
    }
    return true;
}

} // namespace

QRectF Cuerpo(const OperacionPagina& o)
{
    const QFontMetricsF fm(o.Fuente());
    const QRectF tinta = fm.tightBoundingRect(o.texto).translated(0, fm.ascent());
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
            if (a.intersects(cuerpos[j].adjusted(kHolgura, kHolgura, -kHolgura, -kHolgura)))
                r << Nombre(*textos[i]) + QStringLiteral(" overlaps ") + Nombre(*textos[j]) + QStringLiteral(" at ") +
                        Lugar(cuerpos[i]);
        }
    const std::vector<Regla> reglas = Reglas(p);
    for (size_t i = 0; i < textos.size(); ++i)
        for (const Regla& regla : reglas) {
            const QLineF& l = regla.l;
            if (!Atraviesa(l, cuerpos[i])) continue;
            if (SobreBlanco(*textos[i], std::min(l.x1(), l.x2()), std::max(l.x1(), l.x2()))) continue;
            if (Tapada(p, regla, cuerpos[i], ordenes[i])) continue;
            r << QStringLiteral("a rule from %1 to %2 crosses ")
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

QString Ancho(int n) { return QString(n, QLatin1Char('W')); }

void Capturar(const VSPrinter& vp, const QString& prefijo)
{
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hoja.pdf"));
    if (!vp.ExportarPdf(pdf)) return;
    for (int p = 1; p <= vp.PageCount(); ++p)
        RenderizarPdf(pdf, 100, p).save(QDir(carpeta).filePath(QStringLiteral("%1_%2.png").arg(prefijo).arg(p)));
}

} // namespace Maquetacion
