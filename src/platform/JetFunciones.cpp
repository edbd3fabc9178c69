// The SQL functions, the LIKE and the text order that the Jet statements rely
// on, registered on each connection (see JetSql.h).
#include "platform/JetSql.h"

#include "platform/Entorno.h"
#include "platform/FechaJet.h"

#include <sqlcipher/sqlite3.h>

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <optional>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// What a function tells when it refuses a value: shown to the user as the
// cause of the failed statement (MotivoBase lets these through).
const char* const kErrorEscape = "El carácter de escape de LIKE debe ser uno solo";
// Each refusal text is also listed in EsMotivoFuncionJet, which matches a failure's message
// against them word for word.
const char* const kErrorMidComienzo = "Mid: el comienzo no es válido";
const char* const kErrorMidLargo = "Mid: el largo no es válido";
const char* const kErrorNoFecha = "El valor no es una fecha";
const char* const kErrorNoNumero = "El valor no es un número";

// ---- Text order: case and accents ignored, ñ between n and o ----

std::vector<uint32_t> construirClaves()
{
    // One key per code point of the basic plane, built once. A character with a canonical
    // decomposition takes its first part, so an accented letter sorts as its bare letter, and then
    // the capital is taken. Keys are doubled so that the odd value after a letter's key stays
    // free.
    std::vector<uint32_t> t(0x10000);
    for (uint32_t cp = 0; cp < 0x10000; ++cp) {
        const QChar c{char16_t(cp)};
        uint32_t base = cp;
        if (cp >= 0x80 && c.decompositionTag() == QChar::Canonical) {
            const QString d = c.decomposition();
            if (!d.isEmpty()) base = d.at(0).unicode();
        }
        base = QChar(char16_t(base)).toUpper().unicode();
        t[cp] = base * 2;
    }
    // ñ gets 'N'×2+1 = 157, which falls between N's 156 and O's 158. The other overrides give
    // letters without a decomposition the key of the letter they are read as.
    t[0x00F1] = t[0x00D1] = uint32_t('N') * 2 + 1; // ñ Ñ
    t[0x00DF] = uint32_t('S') * 2; // ß
    t[0x00C6] = t[0x00E6] = uint32_t('A') * 2; // Æ æ
    t[0x00D8] = t[0x00F8] = uint32_t('O') * 2; // Ø ø
    return t;
}

inline uint32_t clave(uint32_t cp)
{
    // ASCII skips the table: lower-case letters take their capital, so 'a' and 'A' both give 130.
    // The table is built on the first character past ASCII. Code points beyond the basic plane
    // keep their own value doubled, which sorts them after every key in the table.
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z' ? cp - 32 : cp) * 2;
    static const std::vector<uint32_t> tabla = construirClaves();
    return cp < 0x10000 ? tabla[cp] : cp * 2;
}

// Next code point of a UTF-8 text; malformed bytes stand for themselves.
inline uint32_t siguiente(const unsigned char*& p, const unsigned char* fin)
{
    // The lead byte tells how many continuation bytes follow and keeps its own payload bits. Each
    // well-formed continuation byte adds six bits. Decoding stops at fin or at a byte that is not
    // a continuation, and that byte is left for the next call.
    const unsigned char c = *p++;
    if (c < 0x80) return c;
    int extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    uint32_t cp = c & (0x3F >> extra);
    while (extra-- > 0 && p < fin && (*p & 0xC0) == 0x80) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

int compararUtf8(const unsigned char* a, int na, const unsigned char* b, int nb)
{
    // Equal ASCII bytes are stepped over without decoding, and any other pair is decoded and
    // compared by key. For 'abc' against 'ABD', the a/A and b/B pairs have equal keys, then C
    // (134) falls below D (136), giving -1. When one text runs out first, the longer one sorts
    // after.
    const unsigned char *fa = a + na, *fb = b + nb;
    while (a < fa && b < fb) {
        if (*a < 0x80 && *b < 0x80 && *a == *b) {
            ++a;
            ++b;
            continue;
        }
        const uint32_t ka = clave(siguiente(a, fa)), kb = clave(siguiente(b, fb));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    if (a < fa) return 1;
    if (b < fb) return -1;
    return 0;
}

int colacion(void*, int na, const void* a, int nb, const void* b)
{
    return compararUtf8(static_cast<const unsigned char*>(a), na, static_cast<const unsigned char*>(b), nb);
}

// ---- Values as Jet turns them into text ----

QString numeroTexto(double d)
{
    // Whole numbers under 1e15 print with no decimals, so 3.0 gives "3". Any other number gives up
    // to 15 significant digits with a comma, so 2.5 gives "2,5".
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
    QString s = QString::number(d, 'g', 15);
    s.replace(QLatin1Char('.'), QLatin1Char(',')); // the regional decimal separator
    return s;
}

QString texto(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_value_int64(v));
    case SQLITE_FLOAT:
        return numeroTexto(sqlite3_value_double(v));
    case SQLITE_NULL:
        return {};
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    }
}

void resultadoTexto(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    sqlite3_result_text(ctx, b.constData(), b.size(), SQLITE_TRANSIENT);
}

void resultadoNumero(sqlite3_context* ctx, double d)
{
    // A whole result below 9e15 goes back as an integer, so Int(2.7) gives 2 rather than 2.0.
    if (d == std::floor(d) && std::fabs(d) < 9e15)
        sqlite3_result_int64(ctx, qint64(d));
    else
        sqlite3_result_double(ctx, d);
}

bool esNulo(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }
bool esNumero(sqlite3_value* v)
{
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// A value read as a day number: numbers are day numbers, texts regional dates.
std::optional<double> diaDe(sqlite3_value* v)
{
    if (esNumero(v)) return sqlite3_value_double(v);
    if (esNulo(v)) return std::nullopt;
    return FechaJet::DeTextoRegional(texto(v));
}

// ---- LIKE with % and _, blind to case and accents ----

constexpr uint32_t kPor = 0xFFFFFFFEu, kUno = 0xFFFFFFFDu;

// A pattern read once per statement: the key of each character, or a wildcard.
struct Patron {
    // Holds the collation key of each pattern character, or kPor for % and kUno for _. Both
    // wildcards sit far above any key clave gives, so a text character never equals a wildcard.
    std::vector<uint32_t> p;
    bool todo = false; // only "%": every text matches
};

Patron compilar(const QString& patron, uint32_t esc)
{
    // Uses the same clave as the collation, so LIKE ignores case and accents just as sorting does.
    // The escape character makes the next character literal: with '!' as escape, "!%" matches a
    // percent sign.
    Patron r;
    const QList<uint> pat = patron.toUcs4();
    r.p.reserve(size_t(pat.size()));
    for (qsizetype k = 0; k < pat.size(); ++k) {
        const uint32_t c = pat[k];
        if (esc && c == esc && k + 1 < pat.size()) {
            r.p.push_back(clave(pat[++k]));
            continue;
        }
        if (c == '%')
            r.p.push_back(kPor);
        else if (c == '_')
            r.p.push_back(kUno);
        else
            r.p.push_back(clave(c));
    }
    // A pattern made only of % lets fLike answer without reading the text.
    r.todo = std::all_of(r.p.begin(), r.p.end(), [](uint32_t c) { return c == kPor; });
    return r;
}

bool coincide(const std::vector<uint32_t>& p, const std::vector<uint32_t>& txt)
{
    // On a mismatch, the walk goes back to just after the last % (estrella) and lets that % absorb
    // one more text character (marca). For "a%c" against "abc": a matches and % is noted; b fails
    // against c, so % takes b; then c matches and both are used up.
    size_t i = 0, j = 0, estrella = std::string::npos, marca = 0;
    while (j < txt.size()) {
        const uint32_t k = txt[j];
        if (i < p.size() && (p[i] == kUno || p[i] == k)) {
            ++i;
            ++j;
        } else if (i < p.size() && p[i] == kPor) {
            estrella = i++;
            marca = j;
        } else if (estrella != std::string::npos) {
            i = estrella + 1;
            j = ++marca;
        } else
            return false;
    }
    while (i < p.size() && p[i] == kPor) ++i;
    // When the text is used up with only % left in the pattern, it still matches, as those % take
    // nothing: "ab%" matches "ab".
    return i == p.size();
}

// The keys of a value's characters, read straight from its UTF-8 bytes.
void claves(sqlite3_value* v, std::vector<uint32_t>& r)
{
    // Text is keyed straight from its UTF-8 bytes. Other values are first written as Jet writes
    // them, so 2.5 is keyed as "2,5".
    r.clear();
    if (sqlite3_value_type(v) != SQLITE_TEXT) {
        for (char32_t c : texto(v).toUcs4()) r.push_back(clave(c));
        return;
    }
    const auto* p = static_cast<const unsigned char*>(sqlite3_value_text(v));
    const unsigned char* fin = p + sqlite3_value_bytes(v);
    r.reserve(size_t(fin - p));
    while (p < fin) r.push_back(clave(siguiente(p, fin)));
}

void liberarPatron(void* p) { delete static_cast<Patron*>(p); }

void fLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // For the LIKE operator SQLite passes the pattern first and the text second. Null in either
    // gives Null.
    if (esNulo(argv[0]) || esNulo(argv[1])) {
        sqlite3_result_null(ctx);
        return;
    }
    uint32_t esc = 0;
    if (argc == 3) {
        const QString e = texto(argv[2]);
        // The escape must be exactly one character; an empty or longer text fails the statement.
        if (e.size() != 1) {
            sqlite3_result_error(ctx, kErrorEscape, -1);
            return;
        }
        esc = e.at(0).unicode();
    }
    // The pattern is usually the same for every row: read once and kept by
    // SQLite for as long as the statement's pattern does not change (a pattern
    // with an escape character is read every time).
    const Patron* patron = argc == 2 ? static_cast<const Patron*>(sqlite3_get_auxdata(ctx, 0)) : nullptr;
    std::unique_ptr<Patron> nuevo;
    if (!patron) {
        nuevo = std::make_unique<Patron>(compilar(texto(argv[0]), esc));
        patron = nuevo.get();
    }
    bool si = patron->todo;
    if (!si) {
        // One buffer per thread, reused from row to row instead of allocating one each time.
        thread_local std::vector<uint32_t> txt;
        claves(argv[1], txt);
        si = coincide(patron->p, txt);
    }
    sqlite3_result_int(ctx, si ? -1 : 0); // Jet's True
    // Handed over last: SQLite may free it at once.
    if (nuevo && argc == 2) sqlite3_set_auxdata(ctx, 0, nuevo.release(), liberarPatron);
}

// ---- Functions ----

#define NULO_SI_NULO(k)                                                                                                \
    do {                                                                                                               \
        if (esNulo(argv[k])) {                                                                                         \
            sqlite3_result_null(ctx);                                                                                  \
            return;                                                                                                    \
        }                                                                                                              \
    } while (0)

// Values go through texto first, so UCase(2.5) and CStr(2.5) both give "2,5".
void fUcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    resultadoTexto(ctx, texto(argv[0]).toUpper());
}
void fLcase(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    resultadoTexto(ctx, texto(argv[0]).toLower());
}
void fCstr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    resultadoTexto(ctx, texto(argv[0]));
}

void fLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    // Counts the QString units of the value's text, so Len(2.5) is 3.
    sqlite3_result_int64(ctx, texto(argv[0]).size());
}

// Val: the leading number of a text, blanks ignored, "." as decimal point.
void fVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    if (esNumero(argv[0])) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const QString s = texto(argv[0]);
    QString n;
    bool punto = false, exp = false, digitos = false;
    // Blanks are dropped. A sign is kept only at the start or right after the exponent, and one
    // point only before any exponent. After a digit, e, E, d or D becomes the exponent. The first
    // other character ends the number, so " 1 2.5x" reads as "12.5".
    for (QChar c : s) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) continue;
        if (c.isDigit()) {
            n += c;
            digitos = true;
            continue;
        }
        if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && (n.isEmpty() || n.endsWith(QLatin1Char('e')))) {
            n += c;
            continue;
        }
        if (c == QLatin1Char('.') && !punto && !exp) {
            n += c;
            punto = true;
            continue;
        }
        if ((c == QLatin1Char('e') || c == QLatin1Char('E') || c == QLatin1Char('d') || c == QLatin1Char('D')) &&
            digitos && !exp) {
            n += QLatin1Char('e');
            exp = true;
            continue;
        }
        break;
    }
    while (!n.isEmpty() && !n.back().isDigit() && n.back() != QLatin1Char('.')) n.chop(1);
    bool ok = false;
    const double d = n.toDouble(&ok);
    resultadoNumero(ctx, ok ? d : 0.0);
}

void fMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    const QString s = texto(argv[0]);
    const qint64 inicio = sqlite3_value_int64(argv[1]);
    if (inicio < 1) {
        sqlite3_result_error(ctx, kErrorMidComienzo, -1);
        return;
    }
    qint64 largo = s.size();
    if (argc == 3) {
        if (esNulo(argv[2])) {
            sqlite3_result_null(ctx);
            return;
        }
        largo = sqlite3_value_int64(argv[2]);
        if (largo < 0) {
            sqlite3_result_error(ctx, kErrorMidLargo, -1);
            return;
        }
    }
    // Mid("abcdef", 2, 3) gives "bcd". A start past the end gives an empty text, and a length
    // longer than what is left takes the rest.
    resultadoTexto(ctx, s.mid(int(inicio - 1), int(qMin<qint64>(largo, s.size()))));
}

void fLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    // A negative count is taken as 0; a count past the end gives the whole text.
    resultadoTexto(ctx, texto(argv[0]).left(int(qMax<qint64>(0, sqlite3_value_int64(argv[1])))));
}

void fRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    resultadoTexto(ctx, texto(argv[0]).right(int(qMax<qint64>(0, sqlite3_value_int64(argv[1])))));
}

void fParteFecha(sqlite3_context* ctx, sqlite3_value* v, int parte)
{
    if (esNulo(v)) {
        sqlite3_result_null(ctx);
        return;
    }
    // Part 0 is the year, 1 the month and 2 the day. A value that reads as no date fails the
    // statement.
    auto n = diaDe(v);
    if (!n) {
        sqlite3_result_error(ctx, kErrorNoFecha, -1);
        return;
    }
    const QDate d = FechaJet::Fecha(*n);
    sqlite3_result_int(ctx, parte == 0 ? d.year() : parte == 1 ? d.month() : d.day());
}
void fYear(sqlite3_context* ctx, int, sqlite3_value** argv) { fParteFecha(ctx, argv[0], 0); }
void fMonth(sqlite3_context* ctx, int, sqlite3_value** argv) { fParteFecha(ctx, argv[0], 1); }
void fDay(sqlite3_context* ctx, int, sqlite3_value** argv) { fParteFecha(ctx, argv[0], 2); }

void fDateValue(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    auto n = diaDe(argv[0]);
    if (!n) {
        sqlite3_result_error(ctx, kErrorNoFecha, -1);
        return;
    }
    // Drops the time of day. The 1e-9 margin lets a day number that rounding left just under a
    // whole day count as that day.
    sqlite3_result_int64(ctx, qint64(std::floor(*n + 1e-9)));
}

void fCDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    auto n = diaDe(argv[0]);
    if (!n) {
        sqlite3_result_error(ctx, kErrorNoFecha, -1);
        return;
    }
    resultadoNumero(ctx, *n);
}

void fIsDate(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Date columns hold day numbers, so a number counts as a date.
    const bool si = !esNulo(argv[0]) && (esNumero(argv[0]) || FechaJet::DeTextoRegional(texto(argv[0])).has_value());
    // Jet's True is -1 and False is 0; Null is no date.
    sqlite3_result_int(ctx, si ? -1 : 0);
}

std::optional<double> numeroDe(sqlite3_value* v)
{
    // A text is read through NumeroTextoJet, in the regional form or with a point. The callers
    // answer Null before reaching this.
    if (esNumero(v)) return sqlite3_value_double(v);
    if (esNulo(v)) return std::nullopt;
    return NumeroTextoJet(texto(v));
}

void fInt(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    auto n = numeroDe(argv[0]);
    if (!n) {
        sqlite3_result_error(ctx, kErrorNoNumero, -1);
        return;
    }
    // Int rounds down while Fix rounds toward zero: Int(-2.5) is -3 and Fix(-2.5) is -2.
    resultadoNumero(ctx, std::floor(*n));
}

void fFix(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    auto n = numeroDe(argv[0]);
    if (!n) {
        sqlite3_result_error(ctx, kErrorNoNumero, -1);
        return;
    }
    resultadoNumero(ctx, std::trunc(*n));
}

void fCDbl(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    auto n = numeroDe(argv[0]);
    if (!n) {
        sqlite3_result_error(ctx, kErrorNoNumero, -1);
        return;
    }
    sqlite3_result_double(ctx, *n);
}

void fCLng(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    auto n = numeroDe(argv[0]);
    if (!n) {
        sqlite3_result_error(ctx, kErrorNoNumero, -1);
        return;
    }
    // CLng(2.5) gives 2 and CLng(3.5) gives 4.
    sqlite3_result_int64(ctx, qint64(std::nearbyint(*n))); // halves to even, as Jet rounds
}

void fNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    // Now returns FechaJet's number for this moment as a double, and Date the number for today as
    // an integer.
    sqlite3_result_double(ctx, FechaJet::Numero(Entorno::Ahora()));
}
void fDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_int64(ctx, qint64(FechaJet::Numero(Entorno::Hoy())));
}

void fNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Nz(x, y) gives y for a Null x, and Nz(x) gives an empty text. The value passed on keeps its
    // type.
    if (!esNulo(argv[0]))
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

// &: Null counts as an empty text; only Null & Null stays Null.
void fConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    QString r;
    bool algo = false;
    for (int k = 0; k < argc; ++k) {
        if (esNulo(argv[k])) continue;
        algo = true;
        // Values that are not text are written as Jet writes them, so 1 & 2.5 gives "12,5".
        r += texto(argv[k]);
    }
    if (!algo)
        sqlite3_result_null(ctx);
    else
        resultadoTexto(ctx, r);
}

// ---- Format ----

const char* const kMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                              "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// The week starts on Monday because QDate::dayOfWeek gives 1 for Monday. Both tables are indexed
// by that number, or by the month, less one.
const char* const kDias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};

bool esFormatoFecha(const QString& f)
{
    // Text inside double quotes is skipped. A d, y, h, n or s marks a date picture, and an m marks
    // one only when the picture has no 0 and no #.
    bool comillas = false;
    for (QChar c : f) {
        if (c == QLatin1Char('"')) comillas = !comillas;
        if (comillas) continue;
        const QChar b = c.toLower();
        if (b == QLatin1Char('d') || b == QLatin1Char('y') || b == QLatin1Char('h') || b == QLatin1Char('n') ||
            b == QLatin1Char('s'))
            return true;
        if (b == QLatin1Char('m') && !f.contains(QLatin1Char('0')) && !f.contains(QLatin1Char('#'))) return true;
    }
    return false;
}

QString formatoFecha(double n, const QString& f)
{
    // Quoted text and a backslash-escaped character are copied as they are. Each run of one
    // letter, in any case, becomes a part of the moment. For d and m, one letter gives the number
    // and two pad it to two digits. Three letters give the first three letters of the Spanish
    // weekday or month name, and four or more give the whole name.
    const QDateTime m = FechaJet::Momento(n);
    const QDate d = m.date();
    const QTime t = m.time();
    QString r;
    // Set by h and cleared by d or m, so an m or mm after an h means minutes. "hh:mm" gives hours
    // and minutes, while "dd/mm" gives the month.
    bool trasHora = false;
    int i = 0;
    auto corrida = [&](QChar c) {
        int k = i;
        while (k < f.size() && f[k].toLower() == c) ++k;
        return k - i;
    };
    while (i < f.size()) {
        const QChar c = f[i].toLower();
        if (f[i] == QLatin1Char('"')) {
            const int fin = f.indexOf(QLatin1Char('"'), i + 1);
            r += f.mid(i + 1, (fin < 0 ? f.size() : fin) - i - 1);
            i = fin < 0 ? f.size() : fin + 1;
            continue;
        }
        if (f[i] == QLatin1Char('\\') && i + 1 < f.size()) {
            r += f[i + 1];
            i += 2;
            continue;
        }
        const int k = (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y') ||
                       c == QLatin1Char('h') || c == QLatin1Char('n') || c == QLatin1Char('s'))
            ? corrida(c)
            : 1;
        if (c == QLatin1Char('d')) {
            if (k >= 4)
                r += QString::fromUtf8(kDias[d.dayOfWeek() - 1]);
            else if (k == 3)
                r += QString::fromUtf8(kDias[d.dayOfWeek() - 1]).left(3);
            else
                r += k == 2 ? QStringLiteral("%1").arg(d.day(), 2, 10, QLatin1Char('0')) : QString::number(d.day());
            trasHora = false;
        } else if (c == QLatin1Char('m')) {
            if (trasHora && k <= 2)
                r += k == 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'))
                            : QString::number(t.minute());
            else if (k >= 4)
                r += QString::fromUtf8(kMeses[d.month() - 1]);
            else if (k == 3)
                r += QString::fromUtf8(kMeses[d.month() - 1]).left(3);
            else
                r += k == 2 ? QStringLiteral("%1").arg(d.month(), 2, 10, QLatin1Char('0')) : QString::number(d.month());
            trasHora = false;
        } else if (c == QLatin1Char('y')) {
            // One or two y give the last two digits, padded; three or more give the whole year.
            r += k >= 3 ? QString::number(d.year()) : QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('h')) {
            r += k >= 2 ? QStringLiteral("%1").arg(t.hour(), 2, 10, QLatin1Char('0')) : QString::number(t.hour());
            trasHora = true;
        } else if (c == QLatin1Char('n')) {
            r += k >= 2 ? QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0')) : QString::number(t.minute());
        } else if (c == QLatin1Char('s')) {
            r += k >= 2 ? QStringLiteral("%1").arg(t.second(), 2, 10, QLatin1Char('0')) : QString::number(t.second());
        } else {
            r += f[i]; // separators; "/" is the regional date separator, itself "/"
        }
        i += k;
    }
    return r;
}

// Number pictures such as "00", "0000", "0.00", "#,##0.00", with the regional
// separators ("," decimal, "." thousands).
QString formatoNumero(double v, QString f)
{
    // Only the first section of a picture is used.
    const int seccion = f.indexOf(QLatin1Char(';'));
    if (seccion >= 0) f = f.left(seccion);
    // 0.125 with "0.00%" gives "12,50%": the value is scaled by 100 and the % stays as trailing
    // literal text.
    const bool porciento = f.contains(QLatin1Char('%'));
    if (porciento) v *= 100;
    const int punto = f.indexOf(QLatin1Char('.'));
    const QString entera = punto < 0 ? f : f.left(punto);
    const QString decimal = punto < 0 ? QString() : f.mid(punto + 1);
    // 0s before the point set the fewest integer digits, and 0s and #s after it the most decimals.
    // 0s after the point set the fewest decimals, and a comma before the point asks for thousands
    // groups.
    const int minEnteros = int(entera.count(QLatin1Char('0')));
    const int maxDec = int(decimal.count(QLatin1Char('0')) + decimal.count(QLatin1Char('#')));
    const int minDec = int(decimal.count(QLatin1Char('0')));
    const bool miles = entera.contains(QLatin1Char(','));
    // For "#,##0.00" and 1234.5, "1234.50" splits into "1234" and "50". The integer part then
    // becomes "1.234", giving "1.234,50".
    QString s = QString::number(std::fabs(v), 'f', maxDec);
    QString ent = s, dec;
    if (maxDec > 0) {
        ent = s.section(QLatin1Char('.'), 0, 0);
        dec = s.section(QLatin1Char('.'), 1);
        while (dec.size() > minDec && dec.endsWith(QLatin1Char('0'))) dec.chop(1);
    }
    // A lone 0 disappears when no integer digit is asked for, so 0.5 with "#.00" gives ",50".
    if (ent == QLatin1String("0") && minEnteros == 0) ent.clear();
    while (ent.size() < minEnteros) ent.prepend(QLatin1Char('0'));
    if (miles)
        for (int k = int(ent.size()) - 3; k > 0; k -= 3) ent.insert(k, QLatin1Char('.'));
    QString r = ent;
    if (!dec.isEmpty()) r += QLatin1Char(',') + dec;
    // The minus sign goes on only when some nonzero digit shows, so -0.001 with "0.00" gives
    // "0,00".
    if (v < 0 && (r.contains(QRegularExpression(QStringLiteral("[1-9]"))))) r.prepend(QLatin1Char('-'));
    // Literal characters around the picture (a "$ " before, a " %" after) stay.
    int a = 0;
    while (a < f.size() && !QStringLiteral("0#,.").contains(f[a])) ++a;
    int b = int(f.size());
    while (b > a && !QStringLiteral("0#,.").contains(f[b - 1])) --b;
    // For example, "$ 0.00" on 1.5 gives "$ 1,50"; quote marks in the literals are dropped.
    QString antes = f.left(a), despues = f.mid(b);
    antes.remove(QLatin1Char('"'));
    despues.remove(QLatin1Char('"'));
    return antes + r + despues;
}

void fFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    NULO_SI_NULO(0);
    const QString f = argc > 1 && !esNulo(argv[1]) ? texto(argv[1]) : QString();
    const QString fl = f.toLower();
    // A missing, Null or empty format gives the value as plain text.
    if (f.isEmpty()) {
        resultadoTexto(ctx, texto(argv[0]));
        return;
    }
    if (fl == QLatin1String("short date") || fl == QLatin1String("general date") || fl == QLatin1String("long date") ||
        esFormatoFecha(f)) {
        // A value that reads as no date comes back as its text rather than failing.
        auto n = diaDe(argv[0]);
        if (!n) {
            resultadoTexto(ctx, texto(argv[0]));
            return;
        }
        // "long date" writes the full weekday and month names joined by "de".
        if (fl == QLatin1String("short date"))
            resultadoTexto(ctx, formatoFecha(*n, QStringLiteral("dd/mm/yyyy")));
        else if (fl == QLatin1String("general date"))
            resultadoTexto(ctx, FechaJet::TextoRegional(*n));
        else if (fl == QLatin1String("long date"))
            resultadoTexto(ctx, formatoFecha(*n, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy")));
        else
            resultadoTexto(ctx, formatoFecha(*n, f));
        return;
    }
    // A value that reads as no number comes back as its text.
    auto n = numeroDe(argv[0]);
    if (!n) {
        resultadoTexto(ctx, texto(argv[0]));
        return;
    }
    QString pic = f;
    if (fl == QLatin1String("fixed"))
        pic = QStringLiteral("0.00");
    else if (fl == QLatin1String("standard"))
        pic = QStringLiteral("#,##0.00");
    else if (fl == QLatin1String("percent"))
        pic = QStringLiteral("0.00%");
    else if (fl == QLatin1String("general number")) {
        resultadoTexto(ctx, numeroTexto(*n));
        return;
    }
    resultadoTexto(ctx, formatoNumero(*n, pic));
}

// The argument count is -1 when the function takes any number. determinista lets SQLite treat
// equal arguments as giving equal results.
struct Registro {
    const char* nombre;
    int args;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
    bool determinista;
};

} // namespace

bool EsMotivoFuncionJet(const QString& texto)
{
    // Each text is decoded from UTF-8, since some hold accented letters.
    for (const char* m : {kErrorEscape, kErrorMidComienzo, kErrorMidLargo, kErrorNoFecha, kErrorNoNumero})
        if (texto == QString::fromUtf8(m)) return true;
    return false;
}

int CompararTextoJet(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    return compararUtf8(reinterpret_cast<const unsigned char*>(x.constData()), x.size(),
                        reinterpret_cast<const unsigned char*>(y.constData()), y.size());
}

int RegistrarFuncionesJet(sqlite3* db)
{
    // Replaces the built-in NOCASE for this connection: text columns are declared
    // COLLATE NOCASE and so compare and sort as Jet does.
    int rc = sqlite3_create_collation(db, "NOCASE", SQLITE_UTF8, nullptr, colacion);
    if (rc != SQLITE_OK) return rc;
    // The 2- and 3-argument like serve LIKE without and with ESCAPE. jet_now and jet_date read the
    // clock, so they are not marked deterministic.
    static const Registro registros[] = {
        {"like", 2, fLike, true},         {"like", 3, fLike, true},          {"jet_ucase", 1, fUcase, true},
        {"jet_lcase", 1, fLcase, true},   {"jet_cstr", 1, fCstr, true},      {"jet_len", 1, fLen, true},
        {"jet_val", 1, fVal, true},       {"jet_mid", 2, fMid, true},        {"jet_mid", 3, fMid, true},
        {"jet_left", 2, fLeft, true},     {"jet_right", 2, fRight, true},    {"jet_year", 1, fYear, true},
        {"jet_month", 1, fMonth, true},   {"jet_day", 1, fDay, true},        {"jet_datevalue", 1, fDateValue, true},
        {"jet_cdate", 1, fCDate, true},   {"jet_isdate", 1, fIsDate, true},  {"jet_int", 1, fInt, true},
        {"jet_fix", 1, fFix, true},       {"jet_cdbl", 1, fCDbl, true},      {"jet_clng", 1, fCLng, true},
        {"jet_now", 0, fNow, false},      {"jet_date", 0, fDate, false},     {"jet_nz", 1, fNz, true},
        {"jet_nz", 2, fNz, true},         {"jet_concat", -1, fConcat, true}, {"jet_format", 1, fFormat, true},
        {"jet_format", 2, fFormat, true},
    };
    for (const Registro& r : registros) {
        rc = sqlite3_create_function_v2(db, r.nombre, r.args, SQLITE_UTF8 | (r.determinista ? SQLITE_DETERMINISTIC : 0),
                                        nullptr, r.f, nullptr, nullptr, nullptr);
        // The first failure stops the loop and returns its code; the functions registered before
        // it stay.
        if (rc != SQLITE_OK) return rc;
    }
    return SQLITE_OK;
}

std::optional<double> NumeroTextoJet(const QString& texto)
{
    // The regional form is tried first: an optional sign, digits either grouped in threes by
    // points or plain, and an optional comma with decimals. So "1.500" is 1500 and "2,5" is 2.5.
    const QString s = texto.trimmed();
    if (s.isEmpty()) return std::nullopt;
    static const QRegularExpression regional(QStringLiteral(R"(^[-+]?(\d{1,3}(\.\d{3})+|\d+)(,\d*)?$)"));
    bool ok = false;
    if (regional.match(s).hasMatch()) {
        QString r = s;
        r.remove(QLatin1Char('.'));
        r.replace(QLatin1Char(','), QLatin1Char('.'));
        const double d = r.toDouble(&ok);
        if (ok) return d;
    }
    // Anything else is read with a point as the decimal, so "1.5" is 1.5. A blank text, or one
    // that neither form reads, gives none.
    const double d = s.toDouble(&ok);
    if (ok) return d;
    return std::nullopt;
}
