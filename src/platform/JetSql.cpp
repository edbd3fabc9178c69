/*
 * Rewrites a statement in Jet's SQL dialect into one SQLite can run, and returns the new text or
 * an error message in a TraduccionJet. TraducirJet first asks sinTraduccion whether a quick scan
 * finds anything Jet-specific; if it finds nothing, the text is returned untouched. Otherwise
 * tokenizar produces the tokens. Traductor::nivel consumes them with one shared cursor and
 * recurses through grupo for each parenthesis, and Traductor::emitir writes each level back,
 * passing runs of operands to clausula and sumas. The EsquemaJet schema tells which column names
 * hold texts or dates and gives the canonical spelling of non-ASCII names, while aliases of date
 * results are recorded in the result as levels are written.
 */
#include "platform/JetSql.h"

#include "platform/FechaJet.h"

#include <vector>

// The translator reads the statement as tokens, builds for every level of
// parentheses a list of items (operands, operators and clause boundaries) and
// writes it back in SQLite's dialect. Operands know whether they are texts, so
// that a `+` between texts becomes a join as Jet reads it.

namespace {

// Cadena holds the value of a quoted literal without its quotes. Numero also carries #date#
// literals, already turned into day numbers. Ident carries names, and bracketed names get a '\x01'
// prefix. Op is any other single character or a recognised two-character operator.
enum class Tk { Cadena, Ident, Numero, Op, Abre, Cierra, Coma, PuntoComa, Punto };

struct Token {
    Tk t;
    QString s;
};

// Underscore counts as a letter, so a name may start with it; Unicode letters are accepted as
// well.
bool esLetra(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool esLetraODigito(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

QString citarCadena(const QString& valor)
{
    // Doubles every single quote and wraps the text, so O'Brien becomes 'O''Brien'. Literals
    // written with double quotes in Jet are re-emitted this way too.
    QString r = valor;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

QString citarIdent(const QString& nombre)
{
    // SQLite identifier quoting: embedded double quotes are doubled, so a"b becomes "a""b".
    QString r = nombre;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

// Seventeen significant digits let a date's day number (a double) be written back without losing
// precision.
QString textoNumero(double n) { return QString::number(n, 'g', 17); }

// Splits the text into tokens; blanks are dropped. Returns an error text on failure.
QString tokenizar(const QString& sql, std::vector<Token>& out)
{
    // On failure the error text is returned and out may already hold the tokens read so far. An
    // empty or all-blank statement yields no tokens and no error.
    const int n = sql.size();
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Jet takes both quotes as string delimiters; a doubled quote stands for itself.
            const QChar q = c;
            QString valor;
            int j = i + 1;
            // cerrada tracks whether the matching quote was found. For example, 'it''s' yields the
            // value it's, while 'abc with no closing quote is an error.
            bool cerrada = false;
            while (j < n) {
                if (sql[j] == q) {
                    if (j + 1 < n && sql[j + 1] == q) {
                        valor += q;
                        j += 2;
                        continue;
                    }
                    cerrada = true;
                    ++j;
                    break;
                }
                valor += sql[j++];
            }
            if (!cerrada) return QStringLiteral("Texto sin cerrar en la instrucción");
            out.push_back({Tk::Cadena, valor});
            i = j;
            continue;
        }
        if (c == QLatin1Char('#')) {
            // The first following '#' closes the literal. FechaJet::DeLiteralJet turns the text
            // between the marks into a number, which is kept as a Numero token.
            const int fin = sql.indexOf(QLatin1Char('#'), i + 1);
            if (fin < 0) return QStringLiteral("Fecha sin cerrar en la instrucción");
            const auto num = FechaJet::DeLiteralJet(sql.mid(i + 1, fin - i - 1));
            if (!num) return QStringLiteral("Fecha no válida en la instrucción");
            out.push_back({Tk::Numero, textoNumero(*num)});
            i = fin + 1;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // The bracketed text is taken verbatim, spaces included, up to the first ']'. The
            // '\x01' prefix lets later steps tell it from a bare name: it skips the keyword and
            // function checks, and nombre always quotes it.
            const int fin = sql.indexOf(QLatin1Char(']'), i + 1);
            if (fin < 0) return QStringLiteral("Nombre sin cerrar en la instrucción");
            out.push_back({Tk::Ident, QLatin1Char('\x01') + sql.mid(i + 1, fin - i - 1)});
            i = fin + 1;
            continue;
        }
        // A leading '.' starts a number, as in = .5, only when it does not follow a name or a ')'.
        // There it is a qualifier instead, as in Tabla.Campo.
        if (c.isDigit() ||
            (c == QLatin1Char('.') && i + 1 < n && sql[i + 1].isDigit() &&
             (out.empty() || (out.back().t != Tk::Ident && out.back().t != Tk::Cierra)))) {
            int j = i;
            while (j < n && sql[j].isDigit()) ++j;
            if (j < n && sql[j] == QLatin1Char('.')) {
                ++j;
                while (j < n && sql[j].isDigit()) ++j;
            }
            // The exponent is taken only if a digit follows the optional sign. So 2e+5 is one
            // token, while in 2ex the 'e' is left to begin the identifier ex.
            if (j < n && (sql[j] == QLatin1Char('e') || sql[j] == QLatin1Char('E'))) {
                int k = j + 1;
                if (k < n && (sql[k] == QLatin1Char('+') || sql[k] == QLatin1Char('-'))) ++k;
                if (k < n && sql[k].isDigit()) {
                    while (k < n && sql[k].isDigit()) ++k;
                    j = k;
                }
            }
            out.push_back({Tk::Numero, sql.mid(i, j - i)});
            i = j;
            continue;
        }
        // A name runs over letters, digits and underscores, Unicode letters included.
        if (esLetra(c)) {
            int j = i + 1;
            while (j < n && esLetraODigito(sql[j])) ++j;
            out.push_back({Tk::Ident, sql.mid(i, j - i)});
            i = j;
            continue;
        }
        // Jet has no comments: a comment mark can only be an attempt to cut a statement short.
        if ((c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) ||
            (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')))
            return QStringLiteral("La instrucción contiene un comentario");
        switch (c.unicode()) {
        case '(':
            out.push_back({Tk::Abre, QStringLiteral("(")});
            ++i;
            continue;
        case ')':
            out.push_back({Tk::Cierra, QStringLiteral(")")});
            ++i;
            continue;
        case ',':
            out.push_back({Tk::Coma, QStringLiteral(",")});
            ++i;
            continue;
        case ';':
            out.push_back({Tk::PuntoComa, QStringLiteral(";")});
            ++i;
            continue;
        case '.':
            out.push_back({Tk::Punto, QStringLiteral(".")});
            ++i;
            continue;
        default:
            break;
        }
        // Two-character operators are tried before single characters, so <= is not split into <
        // and =. Any other character, such as &, +, * or a lone |, becomes a one-character Op.
        static const char* const dobles[] = {"<=", ">=", "<>", "!=", "||", "=="};
        bool hecho = false;
        for (const char* d : dobles) {
            if (i + 1 < n && sql[i] == QLatin1Char(d[0]) && sql[i + 1] == QLatin1Char(d[1])) {
                out.push_back({Tk::Op, QString::fromLatin1(d, 2)});
                i += 2;
                hecho = true;
                break;
            }
        }
        if (hecho) continue;
        out.push_back({Tk::Op, QString(c)});
        ++i;
    }
    return {};
}

// Operando is a value. Op is an operator that stays inside an expression. Limite is a keyword or
// comparison that separates clauses. Coma separates list entries. emitir groups consecutive
// Operando and Op items into runs.
enum class Clase { Operando, Op, Limite, Coma };

// texto is the item's final SQLite text. valor is filled only for string literals, so date
// conversion can reparse the raw value after texto has been quoted.
struct Item {
    Item(Clase clase, QString t) : k(clase), texto(std::move(t)) {}
    Clase k;
    QString texto;
    bool esTexto = false; // an operand that is a text
    bool esCadena = false; // a string literal (valor holds its value)
    bool esFecha = false; // an operand that holds a date
    QString valor;
};

const QSet<QString>& palabrasClave()
{
    // Lowercase entries. A bare name that matches one is emitted as a Limite item in the user's
    // own spelling. LEFT and RIGHT also appear in funciones; identificador decides between the two
    // by whether a '(' follows.
    static const QSet<QString> p = {
        QStringLiteral("select"),     QStringLiteral("from"),
        QStringLiteral("where"),      QStringLiteral("and"),
        QStringLiteral("or"),         QStringLiteral("not"),
        QStringLiteral("like"),       QStringLiteral("between"),
        QStringLiteral("is"),         QStringLiteral("in"),
        QStringLiteral("as"),         QStringLiteral("on"),
        QStringLiteral("by"),         QStringLiteral("order"),
        QStringLiteral("group"),      QStringLiteral("having"),
        QStringLiteral("union"),      QStringLiteral("all"),
        QStringLiteral("distinct"),   QStringLiteral("inner"),
        QStringLiteral("left"),       QStringLiteral("right"),
        QStringLiteral("outer"),      QStringLiteral("full"),
        QStringLiteral("cross"),      QStringLiteral("join"),
        QStringLiteral("insert"),     QStringLiteral("into"),
        QStringLiteral("values"),     QStringLiteral("update"),
        QStringLiteral("set"),        QStringLiteral("delete"),
        QStringLiteral("asc"),        QStringLiteral("desc"),
        QStringLiteral("exists"),     QStringLiteral("case"),
        QStringLiteral("when"),       QStringLiteral("then"),
        QStringLiteral("else"),       QStringLiteral("end"),
        QStringLiteral("create"),     QStringLiteral("table"),
        QStringLiteral("alter"),      QStringLiteral("add"),
        QStringLiteral("column"),     QStringLiteral("drop"),
        QStringLiteral("begin"),      QStringLiteral("commit"),
        QStringLiteral("rollback"),   QStringLiteral("transaction"),
        QStringLiteral("index"),      QStringLiteral("primary"),
        QStringLiteral("key"),        QStringLiteral("unique"),
        QStringLiteral("default"),    QStringLiteral("references"),
        QStringLiteral("constraint"), QStringLiteral("foreign"),
        QStringLiteral("limit"),      QStringLiteral("escape"),
        QStringLiteral("collate"),    QStringLiteral("autoincrement"),
        QStringLiteral("top"),        QStringLiteral("distinctrow"),
        QStringLiteral("trigger"),    QStringLiteral("view"),
        QStringLiteral("if"),         QStringLiteral("cascade"),
        QStringLiteral("temp"),       QStringLiteral("temporary"),
        QStringLiteral("offset"),     QStringLiteral("using"),
    };
    return p;
}

// sqlite is the function name that is written out. The two flags are copied to the call's Item, so
// a + next to the call, or a comparison with a quoted date, treats the result correctly.
struct Funcion {
    const char* sqlite;
    bool texto; // its result is a text
    bool fecha; // its result is a date
};

const QHash<QString, Funcion>& funciones()
{
    // Keys are lowercase Jet names. Cint and Clng both become jet_clng, and trim, ltrim and rtrim
    // pass through as SQLite's functions of the same name.
    static const QHash<QString, Funcion> f = {
        {QStringLiteral("ucase"), {"jet_ucase", true, false}},
        {QStringLiteral("lcase"), {"jet_lcase", true, false}},
        {QStringLiteral("val"), {"jet_val", false, false}},
        {QStringLiteral("mid"), {"jet_mid", true, false}},
        {QStringLiteral("left"), {"jet_left", true, false}},
        {QStringLiteral("right"), {"jet_right", true, false}},
        {QStringLiteral("len"), {"jet_len", false, false}},
        {QStringLiteral("format"), {"jet_format", true, false}},
        {QStringLiteral("year"), {"jet_year", false, false}},
        {QStringLiteral("month"), {"jet_month", false, false}},
        {QStringLiteral("day"), {"jet_day", false, false}},
        {QStringLiteral("datevalue"), {"jet_datevalue", false, true}},
        {QStringLiteral("cdate"), {"jet_cdate", false, true}},
        {QStringLiteral("isdate"), {"jet_isdate", false, false}},
        {QStringLiteral("int"), {"jet_int", false, false}},
        {QStringLiteral("fix"), {"jet_fix", false, false}},
        {QStringLiteral("cdbl"), {"jet_cdbl", false, false}},
        {QStringLiteral("clng"), {"jet_clng", false, false}},
        {QStringLiteral("cint"), {"jet_clng", false, false}},
        {QStringLiteral("cstr"), {"jet_cstr", true, false}},
        {QStringLiteral("now"), {"jet_now", false, true}},
        {QStringLiteral("date"), {"jet_date", false, true}},
        {QStringLiteral("nz"), {"jet_nz", false, false}},
        {QStringLiteral("trim"), {"trim", true, false}},
        {QStringLiteral("ltrim"), {"ltrim", true, false}},
        {QStringLiteral("rtrim"), {"rtrim", true, false}},
    };
    return f;
}

// Keeps one cursor i into the token list, shared by every level of the recursion. res collects the
// first error and the date aliases, and columnasInsert carries an INSERT column list over to the
// VALUES group that follows it.
class Traductor {
public:
    // Holds references only: the tokens, the schema and the result must outlive the translator.
    Traductor(const std::vector<Token>& t, const EsquemaJet& e, TraduccionJet& r) : tok(t), esq(e), res(r) {}

    // Reads one level up to its closing parenthesis (not consumed) or the end.
    bool nivel(std::vector<Item>& items, QString& limite)
    {
        // Stops at ')' without consuming it. grupo then checks for it and steps past it; at the
        // top level, a ')' left over means a closing parenthesis with no opening one.
        while (i < tok.size() && tok[i].t != Tk::Cierra) {
            if (tok[i].t == Tk::PuntoComa) {
                // Only blanks and semicolons may follow the one statement of a call.
                for (size_t j = i; j < tok.size(); ++j)
                    if (tok[j].t != Tk::PuntoComa)
                        return fallar(QStringLiteral("Se rechazó una segunda instrucción en la misma llamada"));
                // Trailing semicolons are skipped by moving the cursor to the end, so they never
                // reach the output.
                i = tok.size();
                break;
            }
            if (!item(items, limite)) return false;
        }
        return true;
    }

    bool fallar(const QString& e)
    {
        // The first error wins, so the specific message from an inner level is not replaced by an
        // outer one. It returns false so callers can write return fallar(...).
        if (res.error.isEmpty()) res.error = e;
        return false;
    }

    // Public so TraducirJet can check, after nivel returns, whether tokens remain.
    size_t i = 0;

private:
    const std::vector<Token>& tok;
    const EsquemaJet& esq;
    TraduccionJet& res;

    // Looks d tokens ahead; past the end it answers false.
    bool sigue(Tk t, size_t d = 1) const { return i + d < tok.size() && tok[i + d].t == t; }

    static QString ultimaPalabra(const std::vector<Item>& items)
    {
        // The lowercased text of the last item, used to spot context words such as values, into or
        // select before a token.
        return items.empty() ? QString() : items.back().texto.toLower();
    }

    QString nombre(const QString& crudo, QString* simple)
    {
        // Drops the bracket marker. A name with any non-ASCII character is swapped for the
        // schema's canonical spelling, looked up by its lowercase form. That name and any
        // bracketed name are quoted; plain ASCII names are left as written. For example, [Mi
        // Campo] becomes "Mi Campo", and simple gets mi campo.
        QString n = crudo.startsWith(QLatin1Char('\x01')) ? crudo.mid(1) : crudo;
        bool ascii = true;
        for (QChar c : n)
            if (c.unicode() > 127) {
                ascii = false;
                break;
            }
        if (!ascii) {
            auto it = esq.nombresCanonicos.constFind(n.toLower());
            if (it != esq.nombresCanonicos.constEnd()) n = it.value();
        }
        if (simple) *simple = n.toLower();
        return (!ascii || crudo.startsWith(QLatin1Char('\x01'))) ? citarIdent(n) : n;
    }

    bool grupo(std::vector<Item>& dentro, QString& limite)
    {
        // Precondition: tok[i] is '('. If the inner level ends at the end of the tokens, the
        // parenthesis was never closed.
        ++i; // (
        if (!nivel(dentro, limite)) return false;
        if (i >= tok.size()) return fallar(QStringLiteral("Falta cerrar un paréntesis"));
        ++i; // )
        return true;
    }

    static std::vector<std::vector<Item>> argumentos(const std::vector<Item>& items)
    {
        // Splits one level's items at its commas. Commas inside nested parentheses are already
        // folded into operand items. For example, a , b gives [[a],[b]]; no items gives no
        // arguments; and a , with nothing after it gives [[a],[]].
        std::vector<std::vector<Item>> args(1);
        for (const Item& it : items) {
            if (it.k == Clase::Coma)
                args.emplace_back();
            else
                args.back().push_back(it);
        }
        if (args.size() == 1 && args[0].empty()) args.clear();
        return args;
    }

    bool item(std::vector<Item>& items, QString& limite)
    {
        const Token& t = tok[i];
        switch (t.t) {
        case Tk::Cadena: {
            // texto is the quoted form ready for SQLite, and valor keeps the raw value for the
            // date checks.
            Item it{Clase::Operando, citarCadena(t.s)};
            it.esTexto = it.esCadena = true;
            it.valor = t.s;
            items.push_back(it);
            ++i;
            return true;
        }
        case Tk::Numero:
            items.push_back({Clase::Operando, t.s});
            ++i;
            return true;
        case Tk::Coma:
            items.push_back({Clase::Coma, QStringLiteral(",")});
            ++i;
            return true;
        case Tk::Op: {
            QString op = t.s;
            if (op == QLatin1String("==")) op = QStringLiteral("=");
            // Comparisons become Limite items, so + and & on either side are rebuilt separately,
            // and fechasEnTexto can find the operand pairs around them. Jet's == is written as =.
            const bool comparacion = op == QLatin1String("=") || op == QLatin1String("<>") ||
                op == QLatin1String("!=") || op == QLatin1String("<") || op == QLatin1String(">") ||
                op == QLatin1String("<=") || op == QLatin1String(">=");
            items.push_back({comparacion ? Clase::Limite : Clase::Op, op});
            ++i;
            return true;
        }
        case Tk::Punto:
            // A dot reaches here only when it did not join two parts of a qualified name.
            return fallar(QStringLiteral("Punto fuera de lugar en la instrucción"));
        case Tk::Abre: {
            std::vector<Item> dentro;
            QString lim;
            // Checked before the group is read. A group right after VALUES has its quoted dates
            // matched against the column list that tablaDeInsert stored.
            const bool valores = ultimaPalabra(items) == QLatin1String("values");
            if (!grupo(dentro, lim)) return false;
            if (valores) fechasInsertadas(dentro);
            bool texto = false, fecha = false;
            QString cuerpo = emitir(dentro, &texto, &fecha);
            // A TOP n inside a subquery becomes a LIMIT inside that subquery's own parentheses.
            if (!lim.isEmpty()) cuerpo += QStringLiteral(" LIMIT ") + lim;
            Item it{Clase::Operando, QLatin1Char('(') + cuerpo + QLatin1Char(')')};
            // The group is typed only when emitir found a single expression inside it, as in ('a'
            // + b).
            it.esTexto = texto;
            it.esFecha = fecha;
            items.push_back(it);
            return true;
        }
        case Tk::Ident:
            return identificador(items, limite);
        default:
            return fallar(QStringLiteral("Instrucción mal formada"));
        }
    }

    bool identificador(std::vector<Item>& items, QString& limite)
    {
        // Tried in this order: keywords, True/False/Mod, the target table of an INSERT, a function
        // call, and finally a plain or qualified name.
        const Token& t = tok[i];
        const bool citado = t.s.startsWith(QLatin1Char('\x01'));
        const QString bajo = t.s.toLower();
        const bool llamada = sigue(Tk::Abre);
        // LEFT and RIGHT are both join words and Jet functions.
        const bool funcionJet = llamada && (bajo == QLatin1String("left") || bajo == QLatin1String("right"));

        // Bracketed names are never keywords, and LEFT( or RIGHT( is treated as the Jet function
        // rather than a join word.
        if (!citado && !funcionJet && palabrasClave().contains(bajo)) {
            // TOP n right after SELECT, DISTINCT, ALL or DISTINCTROW is removed, and n is handed
            // back through limite so the caller appends LIMIT n after the level. For example,
            // SELECT TOP 5 * FROM T becomes SELECT * FROM T LIMIT 5. Any other TOP is kept as a
            // plain keyword.
            if (bajo == QLatin1String("top")) {
                const QString prev = ultimaPalabra(items);
                if ((prev == QLatin1String("select") || prev == QLatin1String("distinct") ||
                     prev == QLatin1String("all") || prev == QLatin1String("distinctrow")) &&
                    sigue(Tk::Numero)) {
                    limite = tok[i + 1].s;
                    i += 2;
                    return true;
                }
            }
            items.push_back({Clase::Limite, bajo == QLatin1String("distinctrow") ? QStringLiteral("DISTINCT") : t.s});
            ++i;
            return true;
        }
        if (!citado && !llamada) {
            // Jet's boolean constants become -1 and 0.
            if (bajo == QLatin1String("true") || bajo == QLatin1String("false")) {
                items.push_back(
                    {Clase::Operando, bajo == QLatin1String("true") ? QStringLiteral("-1") : QStringLiteral("0")});
                ++i;
                return true;
            }
            if (bajo == QLatin1String("mod")) {
                // Mod becomes SQLite's %, an Op item, so it stays inside the arithmetic run.
                items.push_back({Clase::Op, QStringLiteral("%")});
                ++i;
                return true;
            }
        }
        // After INTO, a name followed by '(' is the target table with its column list, not a
        // function call.
        if (llamada && ultimaPalabra(items) == QLatin1String("into")) return tablaDeInsert(items);
        // A bracketed name followed by '(' skips this step: it is written as a name, and the
        // parenthesis becomes a separate group.
        if (llamada && !citado) return llamadaFuncion(items, bajo, t.s);

        // A name, maybe qualified (Tabla.Columna, Tabla.*).
        QString simple;
        QString texto = nombre(t.s, &simple);
        ++i;
        // Joins Tabla.Campo, Tabla.* and longer chains into one operand. simple ends up with the
        // last part, and .* clears it so the operand is not typed. For example, [Mi Tabla].Campo
        // gives "Mi Tabla".Campo, with simple set to campo.
        while (i + 1 < tok.size() && tok[i].t == Tk::Punto &&
               (tok[i + 1].t == Tk::Ident || (tok[i + 1].t == Tk::Op && tok[i + 1].s == QLatin1String("*")))) {
            if (tok[i + 1].t == Tk::Op) {
                texto += QStringLiteral(".*");
                simple.clear();
            } else {
                texto += QLatin1Char('.') + nombre(tok[i + 1].s, &simple);
            }
            i += 2;
        }
        Item it{Clase::Operando, texto};
        // Typing goes by the lowercase column name alone, whatever table qualifies it.
        it.esTexto = esq.columnasTexto.contains(simple);
        it.esFecha = esq.columnasFecha.contains(simple);
        items.push_back(it);
        return true;
    }

    // "INSERT INTO Tabla (A, B)": the column list, kept to read the VALUES that follow.
    bool tablaDeInsert(std::vector<Item>& items)
    {
        QString simple;
        const QString tabla = nombre(tok[i].s, &simple);
        ++i;
        std::vector<Item> dentro;
        QString lim;
        if (!grupo(dentro, lim)) return false;
        // Each INSERT INTO replaces the list. An entry is the lowercase column name with its
        // double quotes removed, or empty when that list entry is not a single item.
        columnasInsert.clear();
        for (const auto& a : argumentos(dentro))
            columnasInsert.push_back(a.size() == 1 ? a[0].texto.toLower().remove(QLatin1Char('"')) : QString());
        // The table and its column list are written as one operand: Tabla (A, B).
        items.push_back(
            {Clase::Operando, tabla + QStringLiteral(" (") + emitir(dentro, nullptr, nullptr) + QLatin1Char(')')});
        return true;
    }

    // A date text inserted into a DATETIME column is written as its day number.
    void fechasInsertadas(std::vector<Item>& dentro)
    {
        // Walks the values by comma position. The pass with k equal to the size closes the last
        // value. Only a value that is exactly one string literal, placed where the column is a
        // date column, is parsed. If it cannot be read as a date, it stays a string. For example,
        // VALUES ('Ana', '3/4/2020') converts only the second value when Alta is a date column.
        size_t columna = 0;
        size_t inicio = 0;
        for (size_t k = 0; k <= dentro.size(); ++k) {
            if (k < dentro.size() && dentro[k].k != Clase::Coma) continue;
            if (k - inicio == 1 && dentro[inicio].esCadena && columna < columnasInsert.size() &&
                esq.columnasFecha.contains(columnasInsert[columna])) {
                if (auto n = FechaJet::DeTextoRegional(dentro[inicio].valor)) {
                    dentro[inicio].texto = textoNumero(*n);
                    dentro[inicio].esCadena = dentro[inicio].esTexto = false;
                }
            }
            ++columna;
            inicio = k + 1;
        }
    }

    std::vector<QString> columnasInsert;

    bool llamadaFuncion(std::vector<Item>& items, const QString& bajo, const QString& original)
    {
        // Each argument is written separately, so its text and date kind are known before the call
        // is rebuilt.
        ++i; // the name
        std::vector<Item> dentro;
        QString lim;
        if (!grupo(dentro, lim)) return false;
        auto args = argumentos(dentro);
        std::vector<QString> textos;
        std::vector<bool> sonTexto, sonFecha;
        for (const auto& a : args) {
            bool tx = false, fe = false;
            textos.push_back(emitir(a, &tx, &fe));
            sonTexto.push_back(tx);
            sonFecha.push_back(fe);
        }
        Item it{Clase::Operando, {}};
        // SQLite's IS NULL yields 1 or 0; the minus turns these into -1 and 0.
        if (bajo == QLatin1String("isnull")) {
            if (textos.size() != 1) return fallar(QStringLiteral("IsNull lleva un argumento"));
            // Jet's True is -1.
            it.texto = QStringLiteral("(-((") + textos[0] + QStringLiteral(") IS NULL))");
        } else if (bajo == QLatin1String("iif")) {
            // Becomes a CASE expression. The result counts as a text or a date if either branch
            // does.
            if (textos.size() != 3) return fallar(QStringLiteral("IIF lleva tres argumentos"));
            it.texto = QStringLiteral("(CASE WHEN (") + textos[0] + QStringLiteral(") THEN (") + textos[1] +
                QStringLiteral(") ELSE (") + textos[2] + QStringLiteral(") END)");
            it.esTexto = sonTexto[1] || sonTexto[2];
            it.esFecha = sonFecha[1] || sonFecha[2];
        } else {
            // A function missing from the table keeps the name as the user wrote it and gets no
            // kind. Max or Min with one argument inherits that argument's kind, so Max(Fecha)
            // stays a date.
            auto f = funciones().constFind(bajo);
            QString nombreSql = original;
            if (f != funciones().constEnd()) {
                nombreSql = QString::fromLatin1(f->sqlite);
                it.esTexto = f->texto;
                it.esFecha = f->fecha;
            } else if ((bajo == QLatin1String("max") || bajo == QLatin1String("min")) && sonFecha.size() == 1) {
                it.esFecha = sonFecha[0];
                it.esTexto = sonTexto[0];
            }
            QString a;
            for (size_t k = 0; k < textos.size(); ++k) {
                if (k) a += QStringLiteral(", ");
                a += textos[k];
            }
            if (args.empty() && !dentro.empty()) a = emitir(dentro, nullptr, nullptr); // count(*)
            it.texto = nombreSql + QLatin1Char('(') + a + QLatin1Char(')');
        }
        items.push_back(it);
        return true;
    }

public:
    // Writes a level back, giving its kind when it is a single expression.
    QString emitir(std::vector<Item> items, bool* esTexto, bool* esFecha)
    {
        // The items are taken by copy because the date conversion rewrites them. Limite and Coma
        // items are copied out as they are, and each run of Operando and Op items goes through
        // clausula. A kind is reported only when the level has no Limite or Coma, so x = 'a' is
        // never typed, while 'a' + b is.
        fechasEnTexto(items);
        aliasDeFecha(items);
        QString out;
        bool unaExpresion = true;
        bool texto = false, fecha = false;
        size_t k = 0;
        while (k < items.size()) {
            if (items[k].k == Clase::Limite || items[k].k == Clase::Coma) {
                unaExpresion = false;
                if (!out.isEmpty()) out += QLatin1Char(' ');
                out += items[k].texto;
                ++k;
                continue;
            }
            size_t fin = k;
            while (fin < items.size() && (items[fin].k == Clase::Operando || items[fin].k == Clase::Op)) ++fin;
            bool tx = false, fe = false;
            const QString c = clausula(items, k, fin, &tx, &fe);
            if (!out.isEmpty()) out += QLatin1Char(' ');
            out += c;
            texto = tx;
            fecha = fe;
            k = fin;
        }
        if (esTexto) *esTexto = unaExpresion && texto;
        if (esFecha) *esFecha = unaExpresion && fecha;
        return out;
    }

private:
    // A quoted date text compared with a date column is read as the day number.
    void fechasEnTexto(std::vector<Item>& items)
    {
        // A string literal that FechaJet::DeTextoRegional can read becomes its day number; any
        // other string is left alone.
        auto convertir = [](Item& it) {
            if (!it.esCadena) return;
            if (auto n = FechaJet::DeTextoRegional(it.valor)) {
                it.texto = textoNumero(*n);
                it.esCadena = it.esTexto = false;
            }
        };
        auto comparacion = [](const Item& it) {
            return it.k == Clase::Limite &&
                (it.texto == QLatin1String("=") || it.texto == QLatin1String("<>") || it.texto == QLatin1String("!=") ||
                 it.texto == QLatin1String("<") || it.texto == QLatin1String(">") || it.texto == QLatin1String("<=") ||
                 it.texto == QLatin1String(">="));
        };
        // Looks only at adjacent items, so the date column must be a single operand on one side of
        // the comparison, as in Alta >= '1/2/2020' or '1/2/2020' < Alta.
        for (size_t k = 0; k + 2 < items.size(); ++k) {
            if (comparacion(items[k + 1])) {
                if (items[k].esFecha) convertir(items[k + 2]);
                if (items[k + 2].esFecha) convertir(items[k]);
            }
            // In Alta BETWEEN 'x' AND 'y', the bounds sit two and four places after the column, on
            // either side of the AND.
            if (items[k].esFecha && items[k + 1].k == Clase::Limite &&
                items[k + 1].texto.compare(QLatin1String("between"), Qt::CaseInsensitive) == 0 &&
                k + 4 < items.size()) {
                convertir(items[k + 2]);
                convertir(items[k + 4]);
            }
        }
    }

    // "Max(Fecha) as Mayor": the result column holds a date although SQLite cannot say so.
    void aliasDeFecha(const std::vector<Item>& items)
    {
        // Runs on every level written, subqueries included. The alias is stored lowercase with its
        // double quotes removed. Inserting the same alias again has no effect because aliasFecha
        // is a set.
        for (size_t k = 0; k + 2 < items.size(); ++k)
            if (items[k].k == Clase::Operando && items[k].esFecha && items[k + 1].k == Clase::Limite &&
                items[k + 1].texto.compare(QLatin1String("as"), Qt::CaseInsensitive) == 0 &&
                items[k + 2].k == Clase::Operando)
                res.aliasFecha.insert(items[k + 2].texto.toLower().remove(QLatin1Char('"')));
    }

    // A run of operands and arithmetic: rebuilds & and the text + with Jet's precedence
    // (& binds more loosely than + and -), so the joins need explicit grouping in SQLite.
    QString clausula(const std::vector<Item>& items, size_t a, size_t b, bool* esTexto, bool* esFecha)
    {
        // Without & or +, the run is written as it is, and it takes a kind only when it is a
        // single item.
        bool hayUnion = false, hayMas = false;
        for (size_t k = a; k < b; ++k) {
            if (items[k].k == Clase::Op && items[k].texto == QLatin1String("&")) hayUnion = true;
            if (items[k].k == Clase::Op && items[k].texto == QLatin1String("+")) hayMas = true;
        }
        if (!hayUnion && !hayMas) {
            QString s;
            for (size_t k = a; k < b; ++k) {
                if (k > a) s += QLatin1Char(' ');
                s += items[k].texto;
            }
            *esTexto = (b - a == 1) && items[a].esTexto;
            *esFecha = (b - a == 1) && items[a].esFecha;
            return s;
        }
        std::vector<QString> partes;
        bool ultimoTexto = false;
        size_t p = a;
        // Splits the run at each & into parts, and each part is rebuilt by sumas. For example, a &
        // b + 1 gives jet_concat(a, b + 1). An empty part, as in a & & b, is written as NULL.
        for (size_t k = a; k <= b; ++k) {
            if (k == b || (items[k].k == Clase::Op && items[k].texto == QLatin1String("&"))) {
                partes.push_back(sumas(items, p, k, &ultimoTexto));
                p = k + 1;
            }
        }
        *esFecha = false;
        if (partes.size() == 1) {
            *esTexto = ultimoTexto;
            return partes[0];
        }
        *esTexto = true;
        QString s = QStringLiteral("jet_concat(");
        for (size_t k = 0; k < partes.size(); ++k) {
            if (k) s += QStringLiteral(", ");
            s += partes[k].isEmpty() ? QStringLiteral("NULL") : partes[k];
        }
        return s + QLatin1Char(')');
    }

    // Terms joined by + and -: a + with a text on either side joins texts.
    QString sumas(const std::vector<Item>& items, size_t a, size_t b, bool* esTexto)
    {
        struct Termino {
            QString texto;
            bool esTexto;
        };
        std::vector<Termino> terminos;
        std::vector<QString> ops;
        size_t p = a;
        auto cerrar = [&](size_t k) {
            QString s;
            for (size_t m = p; m < k; ++m) {
                if (m > p) s += QLatin1Char(' ');
                s += items[m].texto;
            }
            terminos.push_back({s, k - p == 1 && items[p].esTexto});
        };
        for (size_t k = a; k < b; ++k) {
            const Item& it = items[k];
            // A + or - counts as binary only when an operand comes right before it. A leading or
            // repeated sign stays inside its term, so in a - -1 the second term is - 1. A term
            // counts as a text only when it is a single text item.
            const bool binario = it.k == Clase::Op &&
                (it.texto == QLatin1String("+") || it.texto == QLatin1String("-")) && k > p &&
                items[k - 1].k == Clase::Operando;
            if (binario) {
                cerrar(k);
                ops.push_back(it.texto);
                p = k + 1;
            }
        }
        cerrar(b);
        // Folds from the left. A + becomes || once either side is a text, and the result then
        // stays a text, while a - resets it to a number. For example, 'a' + 1 + 2 gives (('a' ||
        // 1) || 2).
        QString acum = terminos[0].texto;
        bool texto = terminos[0].esTexto;
        for (size_t k = 0; k < ops.size(); ++k) {
            const Termino& t = terminos[k + 1];
            if (ops[k] == QLatin1String("+") && (texto || t.esTexto)) {
                acum = QLatin1Char('(') + acum + QStringLiteral(" || ") + t.texto + QLatin1Char(')');
                texto = true;
            } else {
                acum = acum + QLatin1Char(' ') + ops[k] + QLatin1Char(' ') + t.texto;
                texto = false;
            }
        }
        *esTexto = texto;
        return acum;
    }
};

// True when the text means the same in SQLite as written: nothing of Jet's own
// outside the string literals. Most statements take this road, which spares
// building the token tree.
bool pareceFecha(const QChar* p, int n)
{
    // Counts digits in up to three groups separated by /, - or ., stopping at the first space. It
    // accepts d/m/y with 1-2, 1-2 and 2 or 4 digits, or y/m/d with 4, 1-2 and 1-2 digits. So
    // 12/03/2021 and 2021-3-4 10:00 pass, while 1.2 and 12/3 fail.
    int partes[3] = {0, 0, 0};
    int k = 0;
    QChar sep;
    for (int i = 0; i < n; ++i) {
        const QChar c = p[i];
        if (c == QLatin1Char(' ')) break; // a time of day may follow
        if (c.isDigit()) {
            ++partes[k];
            continue;
        }
        if (c != QLatin1Char('/') && c != QLatin1Char('-') && c != QLatin1Char('.')) return false;
        // A third separator, or a second separator unlike the first, as in 1/2-2020, rejects the
        // text.
        if (k == 2 || (k == 1 && c != sep)) return false;
        sep = c;
        ++k;
    }
    if (k != 2) return false;
    const bool dma =
        partes[0] >= 1 && partes[0] <= 2 && partes[1] >= 1 && partes[1] <= 2 && (partes[2] == 2 || partes[2] == 4);
    const bool iso = partes[0] == 4 && partes[1] >= 1 && partes[1] <= 2 && partes[2] >= 1 && partes[2] <= 2;
    return dma || iso;
}

bool mismoNombreParaSqlite(const QString& a, const QString& b)
{
    // Lengths must match. Non-ASCII characters must be identical, while ASCII letters may differ
    // only in case.
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i) {
        const QChar x = a[i], y = b[i];
        if (x == y) continue;
        if (x.unicode() < 128 && y.unicode() < 128 && x.toLower() == y.toLower()) continue;
        return false;
    }
    return true;
}

bool sinTraduccion(const QString& sql, const EsquemaJet& esquema)
{
    // Jet words the translator handles that are not in funciones. Max and Min are here because
    // they carry a date kind through to the result.
    static const QSet<QString> palabras = {
        QStringLiteral("true"),        QStringLiteral("false"),  QStringLiteral("top"),
        QStringLiteral("iif"),         QStringLiteral("isnull"), QStringLiteral("mod"),
        QStringLiteral("distinctrow"), QStringLiteral("max"),    QStringLiteral("min"),
    };
    const int n = sql.size();
    const QChar* p = sql.constData();
    int i = 0;
    while (i < n) {
        const QChar c = p[i];
        const ushort u = c.unicode();
        // The contents of a single-quoted literal cannot force a translation, except when the
        // literal is a date.
        if (u == '\'') {
            int j = i + 1;
            while (j < n) {
                if (p[j] == QLatin1Char('\'')) {
                    if (j + 1 < n && p[j + 1] == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // An unclosed literal goes to the full path, where tokenizar reports it.
            if (j >= n) return false;
            // A date-looking text, at least six characters long and starting with a digit, may
            // need to become a day number next to a date column.
            if (j - i - 1 >= 6 && p[i + 1].isDigit() && pareceFecha(p + i + 1, j - i - 1)) return false;
            i = j + 1;
            continue;
        }
        // Date marks, & joins, double quotes, brackets, + (which may join texts), semicolons,
        // pipes and comment marks all require the full translation.
        if (u == '#' || u == '&' || u == '"' || u == '[' || u == '+' || u == ';' || u == '|' ||
            (u == '-' && i + 1 < n && p[i + 1] == QLatin1Char('-')) ||
            (u == '/' && i + 1 < n && p[i + 1] == QLatin1Char('*')))
            return false;
        if (c.isLetter() || u == '_') {
            int j = i + 1;
            bool ascii = u < 128;
            while (j < n && (p[j].isLetterOrNumber() || p[j] == QLatin1Char('_'))) {
                if (p[j].unicode() >= 128) ascii = false;
                ++j;
            }
            // Wraps the characters without copying them; the word is valid only while sql lives.
            const QString palabra = QString::fromRawData(p + i, j - i);
            if (!ascii) {
                // A non-ASCII name forces translation only when the schema knows it under a
                // spelling SQLite would not take as the same.
                auto it = esquema.nombresCanonicos.constFind(palabra.toLower());
                if (it != esquema.nombresCanonicos.constEnd() && !mismoNombreParaSqlite(palabra, it.value()))
                    return false;
            } else if (j - i <= 11) {
                const QString bajo = palabra.toLower();
                if (palabras.contains(bajo) || funciones().contains(bajo)) return false;
            }
            i = j;
            continue;
        }
        // Any other non-ASCII character outside a literal sends the statement to the full path.
        if (u >= 128) return false;
        ++i;
    }
    return true;
}

} // namespace

TraduccionJet TraducirJet(const QString& sql, const EsquemaJet& esquema)
{
    // On failure, r.error holds the message and r.sql stays empty.
    TraduccionJet r;
    if (sinTraduccion(sql, esquema)) {
        r.sql = sql;
        return r;
    }
    std::vector<Token> tok;
    tok.reserve(64);
    // An empty result means success; anything else is the first tokenizing error.
    r.error = tokenizar(sql, tok);
    if (!r.error.isEmpty()) return r;
    Traductor t(tok, esquema, r);
    std::vector<Item> items;
    QString limite;
    if (!t.nivel(items, limite)) return r;
    // nivel stops only at ')' or the end, so a remaining token is an unmatched ')'.
    if (t.i < tok.size()) {
        r.error = QStringLiteral("Paréntesis de cierre sin abrir");
        return r;
    }
    QString s = t.emitir(std::move(items), nullptr, nullptr);
    if (!r.error.isEmpty()) return r;
    // A TOP from the outermost SELECT becomes a LIMIT at the very end of the statement.
    if (!limite.isEmpty()) s += QStringLiteral(" LIMIT ") + limite;
    r.sql = s;
    return r;
}
