/*
 * Reads a Jet-style SELECT with a small tokenizer instead of a full parser. lexico splits the text
 * into tokens that keep their source offsets. leer then marks every token inside a "(select ...)"
 * sub-query, collects the tables named after the outer FROM and JOIN through the catalogue, and
 * flags results that cannot map to a single table row. CalificarColumnas reuses that reading and
 * inserts qualifiers at the recorded offsets. Only tokens of the outer query are ever examined or
 * changed.
 */
#include "platform/ConsultaTablas.h"

#include <QSet>

namespace {

struct Lex {
    enum Tipo { Ident, Cadena, Punto, Abre, Cierra, Coma, Otro };
    Tipo t;
    QString texto; // a name without its brackets
    int inicio;
    int fin;
};

// Digits are excluded, so a token starting with a digit is read as a number, never as a name.
bool esLetra(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }

std::vector<Lex> lexico(const QString& sql)
{
    std::vector<Lex> out;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        const int a = i;
        if (c.isSpace()) {
            ++i;
            continue;
        }
        // An unterminated quote runs to the end of the text as one string token. String tokens
        // carry no text, so they can never match a keyword or a name.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Jet reads both quotes as string delimiters; a doubled quote stands for itself.
            for (++i; i < n; ++i) {
                if (sql[i] != c) continue;
                if (i + 1 < n && sql[i + 1] == c) {
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            out.push_back({Lex::Cadena, QString(), a, i});
            continue;
        }
        // A #date# literal becomes one opaque token. Without a closing # it takes the rest of the
        // statement.
        if (c == QLatin1Char('#')) {
            const int cierre = int(sql.indexOf(QLatin1Char('#'), i + 1));
            i = cierre < 0 ? n : cierre + 1;
            out.push_back({Lex::Otro, QString(), a, i});
            continue;
        }
        // A bracketed name keeps only its inner text. "[Form Cp01]" gives "Form Cp01", and an
        // unclosed bracket takes everything to the end.
        if (c == QLatin1Char('[')) {
            const int cierre = int(sql.indexOf(QLatin1Char(']'), i + 1));
            i = cierre < 0 ? n : cierre + 1;
            out.push_back({Lex::Ident, sql.mid(a + 1, (cierre < 0 ? n : cierre) - a - 1), a, i});
            continue;
        }
        if (esLetra(c)) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_'))) ++i;
            out.push_back({Lex::Ident, sql.mid(a, i - a), a, i});
            continue;
        }
        // Decimals like "1.5" stay as one token, so the dot is not read as a qualifier dot.
        if (c.isDigit()) {
            while (i < n && (sql[i].isDigit() || sql[i] == QLatin1Char('.'))) ++i;
            out.push_back({Lex::Otro, QString(), a, i});
            continue;
        }
        ++i;
        const Lex::Tipo t = c == QLatin1Char('.') ? Lex::Punto
            : c == QLatin1Char('(')               ? Lex::Abre
            : c == QLatin1Char(')')               ? Lex::Cierra
            : c == QLatin1Char(',')               ? Lex::Coma
                                                  : Lex::Otro;
        out.push_back({t, QString(), a, i});
    }
    return out;
}

bool es(const Lex& l, const char* palabra)
{
    return l.t == Lex::Ident && l.texto.compare(QLatin1String(palabra), Qt::CaseInsensitive) == 0;
}

const QSet<QString>& palabrasClave()
{
    // Compared against the lowered token text, so this set holds lowercase words only.
    static const QSet<QString> p = {
        QStringLiteral("select"),  QStringLiteral("from"),     QStringLiteral("where"),   QStringLiteral("and"),
        QStringLiteral("or"),      QStringLiteral("not"),      QStringLiteral("on"),      QStringLiteral("inner"),
        QStringLiteral("left"),    QStringLiteral("right"),    QStringLiteral("outer"),   QStringLiteral("full"),
        QStringLiteral("cross"),   QStringLiteral("join"),     QStringLiteral("order"),   QStringLiteral("group"),
        QStringLiteral("by"),      QStringLiteral("having"),   QStringLiteral("union"),   QStringLiteral("all"),
        QStringLiteral("as"),      QStringLiteral("in"),       QStringLiteral("is"),      QStringLiteral("null"),
        QStringLiteral("like"),    QStringLiteral("between"),  QStringLiteral("asc"),     QStringLiteral("desc"),
        QStringLiteral("top"),     QStringLiteral("distinct"), QStringLiteral("exists"),  QStringLiteral("case"),
        QStringLiteral("when"),    QStringLiteral("then"),     QStringLiteral("else"),    QStringLiteral("end"),
        QStringLiteral("true"),    QStringLiteral("false"),    QStringLiteral("mod"),     QStringLiteral("limit"),
        QStringLiteral("natural"), QStringLiteral("using"),    QStringLiteral("percent"), QStringLiteral("distinctrow"),
    };
    return p;
}

bool clave(const Lex& l) { return l.t == Lex::Ident && palabrasClave().contains(l.texto.toLower()); }

// The statement read once: its tokens, which of them belong to a sub-query
// "(select ...)", and the outer query's tables.
struct Lectura {
    std::vector<Lex> lex;
    std::vector<bool> interior;
    std::vector<bool> nombreDeTabla; // a table name or alias of the FROM, never a column
    LecturaConsulta r;
    bool union_ = false;
};

Lectura leer(const QString& sql, const CatalogoTablas& catalogo)
{
    Lectura l;
    l.lex = lexico(sql);
    const auto& x = l.lex;
    const size_t n = x.size();
    l.interior.assign(n, false);
    l.nombreDeTabla.assign(n, false);
    // Sub-queries keep their own names: mark everything inside "(select ...)".
    for (size_t i = 0; i + 1 < n; ++i) {
        if (x[i].t != Lex::Abre || !es(x[i + 1], "select")) continue;
        int nivel = 0;
        for (size_t j = i; j < n; ++j) {
            if (x[j].t == Lex::Abre) ++nivel;
            if (x[j].t == Lex::Cierra) --nivel;
            l.interior[j] = true;
            if (nivel == 0) break;
        }
    }
    // The interior marks are filled even for a non-SELECT, so the vectors always have one entry
    // per token.
    if (n == 0 || !es(x[0], "select")) return l;
    l.r.select = true;
    size_t k = 1;
    if (k < n && (es(x[k], "distinct") || es(x[k], "distinctrow"))) {
        l.r.compuesta = true;
        ++k;
    }
    // TOP skips the word and the token after it, which is its count. "SELECT TOP 10 PERCENT a"
    // leaves k on "a".
    if (k + 1 < n && es(x[k], "top")) {
        k += 2;
        if (k < n && es(x[k], "percent")) ++k;
    }
    // With nothing after the SELECT prefix, the offset is the statement's length, not -1.
    l.r.inicioLista = k < n ? x[k].inicio : int(sql.size());

    static const QSet<QString> agregados = {QStringLiteral("count"), QStringLiteral("sum"),   QStringLiteral("avg"),
                                            QStringLiteral("max"),   QStringLiteral("min"),   QStringLiteral("first"),
                                            QStringLiteral("last"),  QStringLiteral("stdev"), QStringLiteral("var")};
    for (size_t i = 1; i < n; ++i) {
        if (l.interior[i] || x[i].t != Lex::Ident) continue;
        if (es(x[i], "union")) l.union_ = l.r.compuesta = true;
        if (es(x[i], "group") || es(x[i], "distinct")) l.r.compuesta = true;
        // A name followed by "(" counts as an aggregate only when no dot comes before it, so
        // "t.count(" does not count.
        if (i + 1 < n && x[i + 1].t == Lex::Abre && (i == 0 || x[i - 1].t != Lex::Punto) &&
            agregados.contains(x[i].texto.toLower()))
            l.r.compuesta = true;
        const bool desde = es(x[i], "from");
        if (!desde && !es(x[i], "join")) continue;
        size_t j = i + 1;
        for (;;) {
            while (j < n && x[j].t == Lex::Abre && !l.interior[j]) ++j;
            if (j >= n || l.interior[j] || x[j].t != Lex::Ident || clave(x[j])) break;
            const QString tabla = catalogo.nombre(x[j].texto);
            // A name the catalogue does not know ends the list, so a sub-query or an unknown table
            // adds nothing.
            if (tabla.isEmpty()) break;
            TablaDeConsulta t{tabla, QString()};
            l.nombreDeTabla[j] = true;
            ++j;
            // The alias is either "AS x" or a bare non-keyword name. In "FROM Form_Cp01 c,
            // Form_Sid3 s" the tables are {Form_Cp01, c} and {Form_Sid3, s}.
            if (j + 1 < n && es(x[j], "as") && x[j + 1].t == Lex::Ident) {
                t.alias = x[j + 1].texto;
                l.nombreDeTabla[j + 1] = true;
                j += 2;
            } else if (j < n && x[j].t == Lex::Ident && !clave(x[j])) {
                t.alias = x[j].texto;
                l.nombreDeTabla[j] = true;
                ++j;
            }
            l.r.tablas.push_back(t);
            // "From A, B": a list of tables joined by the WHERE.
            if (!desde || j >= n || x[j].t != Lex::Coma) break;
            ++j;
        }
    }
    return l;
}

} // namespace

LecturaConsulta LeerConsulta(const QString& sql, const CatalogoTablas& catalogo) { return leer(sql, catalogo).r; }

QString CalificarColumnas(const QString& sql, const CatalogoTablas& catalogo)
{
    // A cheap first test: without "join" or a comma there cannot be two outer tables, so the
    // statement is not tokenized.
    if (!sql.contains(QLatin1String("join"), Qt::CaseInsensitive) && !sql.contains(QLatin1Char(','))) return sql;
    const Lectura l = leer(sql, catalogo);
    // A UNION or a single table has no shared column to resolve, so the text is returned as
    // written.
    if (!l.r.select || l.union_ || l.r.tablas.size() < 2) return sql;
    const auto& x = l.lex;
    QString out = sql;
    // Walking from the last token back means each insertion only shifts text after it, so the
    // offsets of the tokens still to visit stay valid. Token 0 is the SELECT and is never checked.
    for (size_t i = x.size(); i-- > 1;) {
        const Lex& t = x[i];
        if (t.t != Lex::Ident || l.interior[i] || l.nombreDeTabla[i] || clave(t)) continue;
        // A name after a dot is already qualified. A name after AS is a column alias.
        if (x[i - 1].t == Lex::Punto || es(x[i - 1], "as")) continue;
        // "USING (col, ...)" names the column of both tables, unqualified.
        bool enUsing = false;
        // Looks back to the nearest "(" without crossing a ")". If USING comes right before that
        // parenthesis, the name is inside the USING list.
        for (size_t k = i; k-- > 0 && x[k].t != Lex::Cierra;)
            if (x[k].t == Lex::Abre) {
                enUsing = k > 0 && es(x[k - 1], "using");
                break;
            }
        if (enUsing) continue;
        // A name followed by a dot is itself a qualifier. A name followed by "(" is a function
        // call.
        if (i + 1 < x.size() && (x[i + 1].t == Lex::Punto || x[i + 1].t == Lex::Abre)) continue;
        int conColumna = 0;
        const TablaDeConsulta* duenia = nullptr;
        int duenias = 0;
        const int guion = int(t.texto.indexOf(QLatin1Char('_')));
        // The prefix runs through the first underscore, so "CP01_ID" gives "CP01_". A name with no
        // underscore, or one starting with an underscore, has no prefix and can never find an
        // owner.
        const QString prefijo = guion > 0 ? t.texto.left(guion + 1) : QString();
        for (const TablaDeConsulta& tc : l.r.tablas) {
            if (!catalogo.tieneColumna(tc.tabla, t.texto)) continue;
            ++conColumna;
            if (!prefijo.isEmpty() && catalogo.clave(tc.tabla).startsWith(prefijo, Qt::CaseInsensitive)) {
                duenia = &tc;
                ++duenias;
            }
        }
        // The name must appear in at least two tables, and exactly one of them must own it. A
        // self-join lists the same table twice, so it finds two owners and the name is left alone.
        if (conColumna < 2 || duenias != 1) continue;
        // The alias is preferred over the table name. In "SELECT CP01_ID FROM Form_Cp01 c INNER
        // JOIN Form_Sid3 s ON ..." the column becomes "c.CP01_ID".
        out.insert(t.inicio, duenia->Calificador() + QLatin1Char('.'));
    }
    return out;
}
