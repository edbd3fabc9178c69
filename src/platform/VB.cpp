/*
 * Converts text to numbers and dates, formats numbers and dates with pictures, and matches text
 * against wildcard patterns, with helpers in an anonymous namespace behind the public functions.
 * Text becomes a number through LeerNumero under the current Regional profile (IsNumeric, CDbl),
 * while Val reads a plain prefix. CDate splits text into digit runs and month words and orders
 * them by the profile's short date picture. Format sorts a picture into date or number and sends
 * the value to FormatoFecha or FormatoNumero, moving between dates and day serials through
 * FechaJet. Like compiles a pattern into Elemento items and runs a row-by-row match table.
 */
#include "platform/VB.h"

#include "platform/Dinero.h"
#include "platform/Entorno.h"
#include "platform/FechaJet.h"
#include "platform/Regional.h"

#include <QStringList>
#include <cmath>
#include <vector>

namespace VB {

namespace {

// Index 0 is January; NombreMes takes the first three letters as the abbreviation, and
// MesPorNombre matches prefixes against these names.
const char* const kMeses[12] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
// Indexed from Sunday, so Weekday's 1-to-7 numbering minus one selects the name.
const char* const kDias[7] = {"domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"};

// Only ASCII 0-9 count, not digits from other scripts.
bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Date of serial 0, computed once; CDate returns it for a time with no date, and CStr shows a
// date-time on this day as a bare time.
const QDate kFechaBase = FechaJet::Fecha(0);

// ---- number reading --------------------------------------------------------

bool LeerBase(const QString& s, int base, double* valor)
{
    if (s.isEmpty()) return false;
    double v = 0;
    for (QChar c : s) {
        bool ok = false;
        // Each character is parsed in base 16 so A-F give 10-15; the next check rejects non-ASCII
        // characters and digits not below the base, e.g. '9' in octal.
        const int dig = QString(c).toInt(&ok, 16);
        if (!ok || c.unicode() > 127 || dig >= base) return false;
        // Accumulates in a double; "&H1F" gives 1*16+15 = 31.
        v = v * base + dig;
    }
    *valor = v;
    return true;
}

// Reads the text as a number under the profile; see IsNumeric.
bool LeerNumero(const QString& texto, double* valor)
{
    const Regional::Perfil& p = Regional::Actual();
    // An empty decimal separator falls back to '.', and an empty grouping separator becomes a null
    // QChar.
    const QChar dec = p.separadorDecimal.isEmpty() ? QLatin1Char('.') : p.separadorDecimal.at(0);
    const QChar grp = p.separadorMiles.isEmpty() ? QChar() : p.separadorMiles.at(0);
    const QString& moneda = p.simboloMoneda;

    QString s = texto.trimmed();
    if (s.isEmpty()) return false;

    // "&H" or "&O" (either case) switches to hex or octal and skips signs, currency and grouping
    // entirely.
    if (s.size() > 2 && s.at(0) == QLatin1Char('&')) {
        const QChar k = s.at(1).toUpper();
        if (k == QLatin1Char('H') || k == QLatin1Char('O'))
            return LeerBase(s.mid(2), k == QLatin1Char('H') ? 16 : 8, valor);
    }

    bool negativo = false;
    bool signo = false;
    // Strips the currency symbol at the start or end and trims; calls at several points let the
    // symbol sit before or after a sign.
    auto quitarMoneda = [&](bool alPrincipio) {
        if (moneda.isEmpty()) return;
        if (alPrincipio && s.startsWith(moneda)) s = s.mid(moneda.size()).trimmed();
        if (!alPrincipio && s.endsWith(moneda)) s = s.left(s.size() - moneda.size()).trimmed();
    };
    // Parentheses around the whole text mean negative, as in "(12.50)"; they count as the sign, so
    // a further + or - is refused.
    if (s.startsWith(QLatin1Char('(')) && s.endsWith(QLatin1Char(')'))) {
        negativo = signo = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    quitarMoneda(true);
    if (!s.isEmpty() && (s.at(0) == QLatin1Char('-') || s.at(0) == QLatin1Char('+'))) {
        if (signo) return false;
        negativo = s.at(0) == QLatin1Char('-');
        signo = true;
        s = s.mid(1).trimmed();
    }
    // Second pass catches currency after a leading sign, as in "-$5"; the first pass caught "$-5".
    quitarMoneda(true);
    // A trailing sign, as in "5-", is accepted only when no sign came before; "-5-" fails.
    if (!s.isEmpty() && (s.back() == QLatin1Char('-') || s.back() == QLatin1Char('+'))) {
        if (signo) return false;
        negativo = s.back() == QLatin1Char('-');
        signo = true;
        s.chop(1);
        s = s.trimmed();
    }
    quitarMoneda(false);
    // Text that held only a sign, parentheses or the currency symbol is not a number.
    if (s.isEmpty()) return false;

    QString limpio;
    int i = 0;
    int digitos = 0;
    const int n = s.size();
    // Whole part: digits, with grouping symbols only between digits.
    while (i < n) {
        const QChar c = s.at(i);
        if (EsDigito(c)) {
            limpio += c;
            ++digitos;
            ++i;
        } else if (c == grp && c != dec && digitos > 0 && i + 1 < n && EsDigito(s.at(i + 1))) {
            ++i;
        } else {
            break;
        }
    }
    if (i < n && s.at(i) == dec) {
        limpio += QLatin1Char('.');
        ++i;
        while (i < n && EsDigito(s.at(i))) {
            limpio += s.at(i);
            ++digitos;
            ++i;
        }
    }
    if (digitos == 0) return false;
    if (i < n) {
        const QChar e = s.at(i).toUpper();
        // 'D' works as an exponent letter like 'E' and becomes 'e'; "1.5D3" reads as 1500.
        if (e != QLatin1Char('E') && e != QLatin1Char('D')) return false;
        ++i;
        QString exp = QStringLiteral("e");
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) exp += s.at(i++);
        int expDig = 0;
        while (i < n && EsDigito(s.at(i))) {
            exp += s.at(i++);
            ++expDig;
        }
        // The exponent needs a digit and must end the text; "1E" and "1E5x" fail.
        if (expDig == 0 || i < n) return false;
        limpio += exp;
    }
    bool ok = false;
    double v = limpio.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return false;
    *valor = negativo ? -v : v;
    return true;
}

// ---- digits of a number, decimal rounding ------------------------------------

// The digits of a value, rounded by the program's one rule (platform/Dinero.h).
void Digitos(double a, int dec, QString& entero, QString& fraccion) { Dinero::Digitos(a, dec, entero, fraccion); }

// Inserts the profile's thousands separator before each group of three counted from the right:
// "1234567" becomes "1,234,567" with ','.
QString Agrupar(const QString& entero)
{
    const QString sep = Regional::Actual().separadorMiles;
    QString r;
    const int n = entero.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) r += sep;
        r += entero.at(i);
    }
    return r;
}

// ---- pictures ------------------------------------------------------------------

QStringList Secciones(const QString& f)
{
    // Splits a picture at ';' into sections, ignoring semicolons inside double quotes or after a
    // backslash; quotes and backslashes are kept for later parsing.
    QStringList s;
    QString actual;
    bool comillas = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) comillas = !comillas;
        if (c == QLatin1Char('\\') && i + 1 < f.size() && !comillas) {
            actual += c;
            actual += f.at(++i);
            continue;
        }
        if (c == QLatin1Char(';') && !comillas) {
            s << actual;
            actual.clear();
        } else {
            actual += c;
        }
    }
    // The last section is always added, so "0;" yields two sections with the second empty.
    s << actual;
    return s;
}

// One token of a number picture: literal text, a required digit '0', an optional digit '#', or the
// decimal point.
struct Pieza {
    enum Tipo { Literal, Cero, Numeral, Decimal } tipo;
    QString texto;
};

// Chooses a section, tokenizes it into Pieza items, counts whole and decimal places, takes rounded
// digits from Digitos, then lays them out either as one block or place by place.
QString FormatoNumero(double v, const QString& formato)
{
    const QStringList sec = Secciones(formato);
    QString f = sec.at(0);
    bool conSigno = true;
    // A non-empty negative section replaces the first and carries its own sign marks, so no '-' is
    // added: "0;(0)" formats -5 as "(5)". An empty one, as in "0;;z", keeps the first section with
    // a '-'.
    if (v < 0 && sec.size() > 1 && !sec.at(1).isEmpty()) {
        f = sec.at(1);
        conSigno = false;
    } else if (v == 0 && sec.size() > 2 && !sec.at(2).isEmpty()) {
        f = sec.at(2);
    }

    std::vector<Pieza> piezas;
    bool agrupar = false, porcentaje = false, vioDecimal = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) {
            const int fin = f.indexOf(QLatin1Char('"'), i + 1);
            const int hasta = fin < 0 ? f.size() : fin;
            piezas.push_back({Pieza::Literal, f.mid(i + 1, hasta - i - 1)});
            i = hasta;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size()) piezas.push_back({Pieza::Literal, QString(f.at(++i))});
        } else if (c == QLatin1Char('0')) {
            piezas.push_back({Pieza::Cero, QString()});
        } else if (c == QLatin1Char('#')) {
            piezas.push_back({Pieza::Numeral, QString()});
        } else if (c == QLatin1Char('.') && !vioDecimal) {
            vioDecimal = true;
            piezas.push_back({Pieza::Decimal, QString()});
        } else if (c == QLatin1Char(',') && !vioDecimal) {
            agrupar = true;
        } else if (c == QLatin1Char('%')) {
            porcentaje = true;
            piezas.push_back({Pieza::Literal, QStringLiteral("%")});
        } else {
            piezas.push_back({Pieza::Literal, QString(c)});
        }
    }

    int nEnt = 0, minEnt = 0, nDec = 0, minDec = 0;
    bool despues = false;
    bool literalEntre = false;
    int primerEnt = -1, ultimoEnt = -1;
    // minDec is the position of the last '0' after the point, so "0.0#0#" keeps at least three
    // decimals.
    for (int k = 0; k < int(piezas.size()); ++k) {
        const Pieza& p = piezas[k];
        if (p.tipo == Pieza::Decimal) {
            despues = true;
        } else if (p.tipo == Pieza::Cero || p.tipo == Pieza::Numeral) {
            if (despues) {
                ++nDec;
                if (p.tipo == Pieza::Cero) minDec = nDec;
            } else {
                ++nEnt;
                if (p.tipo == Pieza::Cero) ++minEnt;
                if (primerEnt < 0) primerEnt = k;
                ultimoEnt = k;
            }
        }
    }
    // A literal between the first and last whole places, like the '-' in "000-0000", selects the
    // place-by-place layout.
    for (int k = primerEnt + 1; primerEnt >= 0 && k < ultimoEnt; ++k)
        if (piezas[k].tipo == Pieza::Literal) literalEntre = true;

    double a = std::fabs(v) * (porcentaje ? 100.0 : 1.0);
    QString ent, frac;
    // Digits are rounded to nDec places; the next two loops drop zero decimals beyond minDec and
    // pad the whole part to minEnt, so 5 under "000.0#" gives "005.0".
    Digitos(a, nDec, ent, frac);
    // Checked before trimming; when no whole digits and only zero decimals remain, a negative
    // value gets no '-'.
    const bool esCero = ent.isEmpty() && frac.count(QLatin1Char('0')) == frac.size();
    while (frac.size() > minDec && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    while (ent.size() < minEnt) ent.prepend(QLatin1Char('0'));

    QString r;
    // Grouping overrides place-by-place layout even when literals sit between places.
    if (literalEntre && !agrupar) {
        // Digits fill the places from the right; the leftmost place takes the rest.
        std::vector<QString> asignado(piezas.size());
        // d walks whole digits from the right: 91234567 under "000-0000" gives "9123-4567", the
        // extra leading 9 going to the first place.
        int d = ent.size() - 1;
        for (int k = ultimoEnt; k >= primerEnt; --k) {
            const Pieza& p = piezas[k];
            if (p.tipo != Pieza::Cero && p.tipo != Pieza::Numeral) continue;
            if (d >= 0) asignado[k] = ent.at(d--);
            if (k == primerEnt && d >= 0) asignado[k].prepend(ent.left(d + 1));
        }
        int df = 0;
        despues = false;
        for (int k = 0; k < int(piezas.size()); ++k) {
            const Pieza& p = piezas[k];
            if (p.tipo == Pieza::Literal)
                r += p.texto;
            else if (p.tipo == Pieza::Decimal) {
                despues = true;
                r += Regional::Actual().separadorDecimal;
            } else if (!despues)
                r += asignado[k];
            else if (df < frac.size())
                r += frac.at(df++);
        }
    } else {
        // Block layout writes the whole part once, at the first whole place or the point,
        // whichever comes first; later whole places add nothing.
        const QString textoEnt = agrupar ? Agrupar(ent) : ent;
        int df = 0;
        despues = false;
        bool puesto = false;
        for (const Pieza& p : piezas) {
            if (p.tipo == Pieza::Literal) {
                r += p.texto;
            } else if (p.tipo == Pieza::Decimal) {
                // With no whole places before the point, as in ".00", the whole digits still print
                // there.
                if (!puesto) {
                    r += textoEnt;
                    puesto = true;
                }
                despues = true;
                r += Regional::Actual().separadorDecimal;
            } else if (!despues) {
                if (!puesto) {
                    r += textoEnt;
                    puesto = true;
                }
            } else if (df < frac.size()) {
                r += frac.at(df++);
            }
        }
        // A section with no digit places and no output, such as an empty one, falls back to the
        // bare whole digits.
        if (!puesto && nEnt == 0 && nDec == 0 && r.isEmpty()) r = textoEnt;
    }
    // The '-' precedes literals too: -5 under "\"$\"0" gives "-$5".
    if (v < 0 && conSigno && !esCero) r.prepend(QLatin1Char('-'));
    return r;
}

// True when, outside quotes and escapes, the picture has a date or time letter (any case) and no
// '0' or '#': "dd/mm" is a date picture, "0.00 m" is not.
bool EsImagenFecha(const QString& f)
{
    bool comillas = false;
    bool letra = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) {
            comillas = !comillas;
            continue;
        }
        if (comillas) continue;
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) return false;
        const QChar l = c.toLower();
        if (QStringLiteral("dmyhnswq").contains(l)) letra = true;
    }
    return letra;
}

// 7 gives "07"; numbers of three or more digits keep all their digits.
QString Dos(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

QString FormatoFecha(const QDateTime& dt, const QString& f);

// Uses the profile's own letters: runs of one letter are measured, 'd', 'M' and 'y' map by run
// length, single-quoted text is copied, and other runs are copied as they stand.
QString FechaCortaPerfil(const QDate& d)
{
    // Windows picture: d dd ddd dddd M MM MMM MMMM y yy yyyy, quotes literal.
    const QString pic = Regional::Actual().fechaCorta;
    QString r;
    for (int i = 0; i < pic.size();) {
        const QChar c = pic.at(i);
        if (c == QLatin1Char('\'')) {
            const int fin = pic.indexOf(QLatin1Char('\''), i + 1);
            const int hasta = fin < 0 ? pic.size() : fin;
            r += pic.mid(i + 1, hasta - i - 1);
            i = hasta + 1;
            continue;
        }
        int n = 1;
        while (i + n < pic.size() && pic.at(i + n) == c) ++n;
        if (c == QLatin1Char('d')) {
            // Three letters give the abbreviated name; four or more give the full name.
            r += n == 1 ? QString::number(d.day()) : n == 2 ? Dos(d.day()) : NombreDia(Weekday(d), n == 3);
        } else if (c == QLatin1Char('M') || c == QLatin1Char('m')) {
            r += n == 1 ? QString::number(d.month()) : n == 2 ? Dos(d.month()) : NombreMes(d.month(), n == 3);
        } else if (c == QLatin1Char('y')) {
            // One or two y give the year modulo 100, only the second padded; three or more give
            // four digits.
            r += n == 1  ? QString::number(d.year() % 100)
                : n == 2 ? Dos(d.year() % 100)
                         : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        } else if (c == QLatin1Char('g')) {
            // era: none
        } else {
            r += QString(n, c);
        }
        i += n;
    }
    return r;
}

// Quoted text and backslash escapes are literal, "AM/PM" picks one half, and runs of a letter map
// by letter and length, case-insensitively, unlike FechaCortaPerfil.
QString FormatoFecha(const QDateTime& dt, const QString& f)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    QString r;
    bool despuesDeHora = false;
    for (int i = 0; i < f.size();) {
        const QChar c = f.at(i);
        if (c == QLatin1Char('"')) {
            const int fin = f.indexOf(QLatin1Char('"'), i + 1);
            const int hasta = fin < 0 ? f.size() : fin;
            r += f.mid(i + 1, hasta - i - 1);
            i = hasta + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < f.size()) r += f.at(i + 1);
            i += 2;
            continue;
        }
        // Copies the marker in the case written, so "am/pm" gives "am" or "pm"; 'h' still shows
        // the 24-hour clock.
        if (f.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const bool am = t.hour() < 12;
            const QString s = am ? f.mid(i, 2) : f.mid(i + 3, 2);
            r += s;
            i += 5;
            continue;
        }
        const QChar l = c.toLower();
        int n = 1;
        while (i + n < f.size() && f.at(i + n).toLower() == l) ++n;
        switch (l.unicode()) {
        case 'd':
            // By run length: 1 day, 2 padded day, 3 and 4 weekday names, 5 the profile's short
            // date, 6 or more the long date built by a recursive call.
            if (n == 1)
                r += QString::number(d.day());
            else if (n == 2)
                r += Dos(d.day());
            else if (n == 3)
                r += NombreDia(Weekday(d), true);
            else if (n == 4)
                r += NombreDia(Weekday(d));
            else if (n == 5)
                r += FechaCortaPerfil(d);
            else
                r += FormatoFecha(dt, QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy"));
            break;
        case 'm': {
            // After an hour, or before seconds, "m" stands for minutes.
            int j = i + n;
            while (j < f.size() && !f.at(j).isLetter()) ++j;
            // Looks past non-letters to the next letter: in "m:ss" and "h:mm" m means minutes,
            // while in "dd/mm/yy" mm means month.
            const bool antesDeSegundos = j < f.size() && f.at(j).toLower() == QLatin1Char('s');
            // Only runs of one or two become minutes; "mmm" stays a month name even after an hour.
            if ((despuesDeHora || antesDeSegundos) && n <= 2) {
                r += n == 1 ? QString::number(t.minute()) : Dos(t.minute());
            } else if (n == 1)
                r += QString::number(d.month());
            else if (n == 2)
                r += Dos(d.month());
            else if (n == 3)
                r += NombreMes(d.month(), true);
            else
                r += NombreMes(d.month());
            break;
        }
        case 'y':
            // One y is the day of the year, two or three the two-digit year, four or more the
            // padded full year.
            if (n == 1)
                r += QString::number(d.dayOfYear());
            else if (n <= 3)
                r += Dos(d.year() % 100);
            else
                r += QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            break;
        case 'h':
            r += n == 1 ? QString::number(t.hour()) : Dos(t.hour());
            break;
        case 'n':
            r += n == 1 ? QString::number(t.minute()) : Dos(t.minute());
            break;
        case 's':
            r += n == 1 ? QString::number(t.second()) : Dos(t.second());
            break;
        case 'w':
            // 'ww' counts Sunday-started weeks: adding 1 January's weekday makes week 2 begin on
            // the first Sunday after it.
            r += n == 1 ? QString::number(Weekday(d))
                        : QString::number((d.dayOfYear() + VB::Weekday(QDate(d.year(), 1, 1)) - 2) / 7 + 1);
            break;
        case 'q':
            // Months 1-3 give quarter 1, 10-12 give 4.
            r += QString::number((d.month() - 1) / 3 + 1);
            break;
        case 'c':
            r += CStr(QVariant(dt));
            break;
        case '/':
            for (int k = 0; k < n; ++k) r += Regional::Actual().separadorFecha;
            break;
        default:
            r += QString(n, c);
            break;
        }
        // Non-letter runs such as ':' leave the flag alone, so "h:m" still sees the hour.
        if (l == QLatin1Char('h'))
            despuesDeHora = true;
        else if (l.isLetter() && l != QLatin1Char('m'))
            despuesDeHora = false;
        else if (l == QLatin1Char('m'))
            despuesDeHora = false;
        i += n;
    }
    return r;
}

// A QDate becomes midnight; any type other than QDate or QDateTime sets *ok false.
QDateTime ComoFechaHora(const QVariant& v, bool* ok)
{
    *ok = true;
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    *ok = false;
    return {};
}

// Only these numeric types count; a string of digits is not a number here.
bool EsNumeroVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// ---- Like ----------------------------------------------------------------------

struct Elemento {
    // Vacio is "[]": it matches no character and consumes nothing; Asterisco matches any run.
    enum Tipo { Caracter, Cualquiera, Digito, Asterisco, Lista, Vacio } tipo;
    QChar c;
    std::vector<std::pair<QChar, QChar>> rangos;
    bool negada = false;
};

// Uppercases literals and ranges when case is ignored; an unclosed '[', a lone ']' or a reversed
// range such as "[z-a]" returns false, and Like then reports no match.
bool Compilar(const QString& p, bool sinMayus, std::vector<Elemento>& out)
{
    auto norm = [&](QChar c) { return sinMayus ? c.toUpper() : c; };
    for (int i = 0; i < p.size(); ++i) {
        const QChar c = p.at(i);
        if (c == QLatin1Char('*')) {
            // Consecutive '*' collapse into one element without changing what matches.
            if (out.empty() || out.back().tipo != Elemento::Asterisco)
                out.push_back({Elemento::Asterisco, {}, {}, false});
        } else if (c == QLatin1Char('?')) {
            out.push_back({Elemento::Cualquiera, {}, {}, false});
        } else if (c == QLatin1Char('#')) {
            out.push_back({Elemento::Digito, {}, {}, false});
        } else if (c == QLatin1Char('[')) {
            const int fin = p.indexOf(QLatin1Char(']'), i + 1);
            if (fin < 0) return false;
            QString dentro = p.mid(i + 1, fin - i - 1);
            i = fin;
            if (dentro.isEmpty()) {
                out.push_back({Elemento::Vacio, {}, {}, false});
                continue;
            }
            Elemento e{Elemento::Lista, {}, {}, false};
            // "[!]" has nothing after '!', so it is a list holding '!' itself.
            if (dentro.at(0) == QLatin1Char('!') && dentro.size() > 1) {
                e.negada = true;
                dentro = dentro.mid(1);
            }
            for (int k = 0; k < dentro.size(); ++k) {
                const QChar a = norm(dentro.at(k));
                // A '-' forms a range only between two characters; first or last, as in "[a-]", it
                // is literal.
                if (k + 2 < dentro.size() && dentro.at(k + 1) == QLatin1Char('-')) {
                    const QChar b = norm(dentro.at(k + 2));
                    if (b < a) return false;
                    e.rangos.emplace_back(a, b);
                    k += 2;
                } else {
                    e.rangos.emplace_back(a, a);
                }
            }
            out.push_back(e);
        } else if (c == QLatin1Char(']')) {
            return false;
        } else {
            out.push_back({Elemento::Caracter, norm(c), {}, false});
        }
    }
    return true;
}

bool Coincide(const Elemento& e, QChar c)
{
    switch (e.tipo) {
    case Elemento::Caracter:
        return e.c == c;
    case Elemento::Cualquiera:
        return true;
    case Elemento::Digito:
        return EsDigito(c);
    case Elemento::Lista: {
        bool dentro = false;
        for (const auto& r : e.rangos)
            if (c >= r.first && c <= r.second) dentro = true;
        // A negated list flips the test: "[!0-9]" matches any non-digit.
        return dentro != e.negada;
    }
    default:
        return false;
    }
}

// ---- date reading -------------------------------------------------------------

int MesPorNombre(const QString& palabra)
{
    // Case and accents are ignored; the word needs three letters and any prefix of a name counts,
    // so "sept" and "dic" match, "ma" does not.
    auto plano = [](QString s) {
        s = s.toLower();
        s.replace(u'á', u'a').replace(u'é', u'e').replace(u'í', u'i').replace(u'ó', u'o').replace(u'ú', u'u');
        return s;
    };
    const QString w = plano(palabra);
    if (w.size() < 3) return 0;
    for (int m = 0; m < 12; ++m) {
        const QString nombre = QString::fromUtf8(kMeses[m]);
        if (w == nombre || nombre.startsWith(w)) return m + 1;
    }
    // Also accepts "setiembre" and "set" for month 9.
    if (w == u"setiembre" || w == u"set") return 9;
    return 0;
}

// Positions (0, 1, 2) of day, month and year in the short date form.
void Orden(int& pd, int& pm, int& py)
{
    // With "yyyy-MM-dd", y ranks 0, M 1 and d 2; a picture missing any of the three falls back to
    // day, month, year.
    const QString pic = Regional::Actual().fechaCorta;
    int id = pic.indexOf(QLatin1Char('d'));
    int im = pic.indexOf(QLatin1Char('M'));
    if (im < 0) im = pic.indexOf(QLatin1Char('m'));
    int iy = pic.indexOf(QLatin1Char('y'));
    if (id < 0 || im < 0 || iy < 0) {
        pd = 0;
        pm = 1;
        py = 2;
        return;
    }
    pd = (id > im) + (id > iy);
    pm = (im > id) + (im > iy);
    py = (iy > id) + (iy > im);
}

// Token length matters: "05" becomes 2005, while "0005" stays 5 and Armar then refuses it.
int Anio(const QString& token)
{
    const int v = token.toInt();
    return AnioCompleto(v, token.size());
}

QDate Armar(int y, int m, int d)
{
    // Refuses years below 100, so two-digit years must be expanded through Anio first.
    if (y < 100 || y > 9999) return {};
    return QDate(y, m, d); // invalid when the day or month is out of range
}

} // namespace

// ---- Numbers -------------------------------------------------------------------

bool IsNumeric(const QString& texto)
{
    double v;
    return LeerNumero(texto, &v);
}

// Failure returns 0, so callers must read ok to tell "0" from unreadable text.
double CDbl(const QString& texto, bool* ok)
{
    double v = 0;
    const bool bien = LeerNumero(texto, &v);
    if (ok) *ok = bien;
    return bien ? v : 0.0;
}

// Reads the longest numeric prefix: spaces, tabs and newlines are dropped first, only '.' is
// decimal, and currency, grouping and trailing signs stop the scan; " 1 2.5abc" gives 12.5, text
// without leading digits gives 0.
double Val(const QString& texto)
{
    QString s;
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n')) s += c;
    if (s.size() >= 2 && s.at(0) == QLatin1Char('&')) {
        const QChar k = s.at(1).toUpper();
        const int base = k == QLatin1Char('H') ? 16 : k == QLatin1Char('O') ? 8 : 0;
        if (base) {
            double v = 0;
            for (int i = 2; i < s.size(); ++i) {
                bool ok = false;
                const int d = QString(s.at(i)).toInt(&ok, 16);
                // Reading stops at the first digit that does not fit: "&O19" gives 1.
                if (!ok || d >= base || s.at(i).unicode() > 127) break;
                v = v * base + d;
            }
            return v;
        }
    }
    QString n;
    int i = 0;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+'))) n += s.at(i++);
    int dig = 0;
    while (i < s.size() && EsDigito(s.at(i))) {
        n += s.at(i++);
        ++dig;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        n += s.at(i++);
        while (i < s.size() && EsDigito(s.at(i))) {
            n += s.at(i++);
            ++dig;
        }
    }
    if (dig == 0) return 0;
    // An exponent counts only with digits; "5E" and "5Ex" give 5.
    if (i < s.size() && QStringLiteral("eEdD").contains(s.at(i))) {
        QString e = QStringLiteral("e");
        int j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+'))) e += s.at(j++);
        int ed = 0;
        while (j < s.size() && EsDigito(s.at(j))) {
            e += s.at(j++);
            ++ed;
        }
        if (ed) n += e;
    }
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? v : 0.0;
}

// Under the default rounding mode ties go to even: 2.5 gives 2, 3.5 gives 4.
qint64 CLng(double valor) { return static_cast<qint64>(std::nearbyint(valor)); }

double Round(double valor, int decimales)
{
    const double f = std::pow(10.0, decimales);
    // Same tie rule after scaling: Round(0.125, 2) works on 12.5 and gives 0.12; negative
    // decimales round to tens, hundreds and so on.
    return std::nearbyint(valor * f) / f;
}

// ---- Dates ---------------------------------------------------------------------

int AnioCompleto(int anio, int digitos)
{
    // Only one- or two-digit years 0-99 expand, pivoting at 30: 29 gives 2029, 30 gives 1930.
    if (digitos > 2 || anio < 0 || anio > 99) return anio;
    return anio < 30 ? 2000 + anio : 1900 + anio;
}

// An optional time is checked and dropped, the rest splits into digit runs and month words, and
// the pieces are placed by how many there are; missing years come from Entorno::Hoy, and any
// failure gives an invalid QDate.
QDate CDate(const QString& texto)
{
    QString s = texto.trimmed();
    if (s.isEmpty()) return {};

    // A time part (around the first ":") is checked and left aside.
    const int dosPuntos = s.indexOf(QLatin1Char(':'));
    // The time starts at the digits before the first ':', so "3/4/24 10:30 PM" splits into
    // "3/4/24" and "10:30 PM".
    if (dosPuntos >= 0) {
        int ini = dosPuntos;
        while (ini > 0 && EsDigito(s.at(ini - 1))) --ini;
        QString hora = s.mid(ini).trimmed();
        s = s.left(ini).trimmed();
        QString marca;
        const QStringList partesHora = hora.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (partesHora.size() > 2) return {};
        if (partesHora.size() == 2) marca = partesHora.at(1).toUpper();
        if (!marca.isEmpty() && marca != u"AM" && marca != u"PM" && marca != u"A.M." && marca != u"P.M.") return {};
        const QStringList hms = partesHora.value(0).split(QLatin1Char(':'));
        if (hms.size() < 2 || hms.size() > 3) return {};
        // With AM/PM hours go up to 12, otherwise 23.
        int lim[3] = {marca.isEmpty() ? 23 : 12, 59, 59};
        for (int k = 0; k < hms.size(); ++k) {
            bool ok = false;
            const int v = hms.at(k).toInt(&ok);
            if (!ok || hms.at(k).isEmpty() || v < 0 || v > lim[k]) return {};
        }
        if (s.isEmpty()) return kFechaBase;
    }

    const QString sepPerfil = Regional::Actual().separadorFecha;
    QStringList numeros;
    int mesNombre = 0;
    QString token;
    bool tokenLetras = false;
    // Digit runs are kept in order and "de" is skipped; any other word must be a month, and an
    // unknown word or a second month fails.
    auto cerrar = [&]() -> bool {
        if (token.isEmpty()) return true;
        if (tokenLetras) {
            if (token.compare(QLatin1String("de"), Qt::CaseInsensitive) != 0) {
                const int m = MesPorNombre(token);
                if (m == 0 || mesNombre) return false;
                mesNombre = m;
            }
        } else {
            numeros << token;
        }
        token.clear();
        return true;
    };
    // A switch between letters and digits also splits, so "5mar" reads as 5 and "mar"; any
    // character not listed here makes the text invalid.
    for (QChar c : s) {
        if (EsDigito(c)) {
            if (tokenLetras && !cerrar()) return {};
            tokenLetras = false;
            token += c;
        } else if (c.isLetter()) {
            if (!tokenLetras && !cerrar()) return {};
            tokenLetras = true;
            token += c;
        } else if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.') || c == QLatin1Char(',') ||
                   c == QLatin1Char(' ') || sepPerfil.contains(c)) {
            if (!cerrar()) return {};
        } else {
            return {};
        }
    }
    if (!cerrar()) return {};
    for (const QString& n : numeros)
        if (n.size() > 4) return {};

    const int anioActual = Entorno::Hoy().year();
    if (mesNombre) {
        // The first number is the day unless above 31, then they swap: "99 mar 5" gives day 5 in
        // 1999.
        if (numeros.size() == 2) {
            int a = 0, b = 1;
            if (numeros.at(0).toInt() > 31) std::swap(a, b);
            return Armar(Anio(numeros.at(b)), mesNombre, numeros.at(a).toInt());
        }
        // "marzo 45" is no valid day, so 45 becomes year 2045 and day 1.
        if (numeros.size() == 1) {
            const QDate d = Armar(anioActual, mesNombre, numeros.at(0).toInt());
            if (d.isValid() && numeros.at(0).size() <= 2) return d;
            return Armar(Anio(numeros.at(0)), mesNombre, 1);
        }
        return {};
    }

    int pd, pm, py;
    Orden(pd, pm, py);
    if (numeros.size() == 3) {
        // A first number of three or more digits means year, month, day whatever the profile says.
        if (numeros.at(0).size() >= 3) return Armar(Anio(numeros.at(0)), numeros.at(1).toInt(), numeros.at(2).toInt());
        const int y = Anio(numeros.at(py));
        QDate d = Armar(y, numeros.at(pm).toInt(), numeros.at(pd).toInt());
        // An invalid profile order swaps day and month: a day-first profile reads "12/31/25" as
        // day 31 of month 12.
        if (!d.isValid()) d = Armar(y, numeros.at(pd).toInt(), numeros.at(pm).toInt());
        return d;
    }
    if (numeros.size() == 2) {
        // Day and month in the order of the short date form, else month and year.
        const int a = numeros.at(0).toInt(), b = numeros.at(1).toInt();
        // With a day-first profile "3/2025" is no day and month, so it becomes month 3 of 2025;
        // "13/14" fails both ways.
        QDate d = pd < pm ? Armar(anioActual, b, a) : Armar(anioActual, a, b);
        if (d.isValid() && numeros.at(0).size() <= 2 && numeros.at(1).size() <= 2) return d;
        if (py > pm || numeros.at(1).size() > 2) return Armar(Anio(numeros.at(1)), a, 1);
        return Armar(Anio(numeros.at(0)), b, 1);
    }
    return {};
}

bool IsDate(const QString& texto) { return CDate(texto).isValid(); }

// Serials are the database's day numbers without the time of day.
int SerialFecha(const QDate& fecha) { return int(FechaJet::Numero(fecha)); }
QDate FechaDeSerial(int serial) { return FechaJet::Fecha(serial); }

// Turns Qt's Monday 1..Sunday 7 into Sunday 1..Saturday 7: 7 % 7 + 1 = 1.
int Weekday(const QDate& fecha) { return fecha.dayOfWeek() % 7 + 1; }

QDate DateAdd(const QString& intervalo, int cantidad, const QDate& fecha)
{
    const QString i = intervalo.toLower();
    // 'd', 'y' and 'w' all add days and unknown intervals give an invalid date; month steps clamp
    // to the last day of a shorter month.
    if (i == u"d" || i == u"y" || i == u"w") return fecha.addDays(cantidad);
    if (i == u"ww") return fecha.addDays(7LL * cantidad);
    if (i == u"m") return fecha.addMonths(cantidad);
    if (i == u"q") return fecha.addMonths(3 * cantidad);
    if (i == u"yyyy") return fecha.addYears(cantidad);
    return {};
}

qint64 DateDiff(const QString& intervalo, const QDate& desde, const QDate& hasta)
{
    const QString i = intervalo.toLower();
    if (i == u"d" || i == u"y") return desde.daysTo(hasta);
    // 'w' truncates toward zero; 'ww' moves both dates back to their Sunday and counts weeks
    // between.
    if (i == u"w") return desde.daysTo(hasta) / 7;
    if (i == u"ww") {
        const QDate a = desde.addDays(-(Weekday(desde) - 1));
        const QDate b = hasta.addDays(-(Weekday(hasta) - 1));
        return a.daysTo(b) / 7;
    }
    // Counts calendar boundaries: from the last day of a year to the next day is 1 month, 1
    // quarter and 1 year.
    const qint64 meses = (hasta.year() - desde.year()) * 12LL + (hasta.month() - desde.month());
    if (i == u"m") return meses;
    if (i == u"q") return (hasta.year() - desde.year()) * 4LL + ((hasta.month() - 1) / 3 - (desde.month() - 1) / 3);
    if (i == u"yyyy") return hasta.year() - desde.year();
    return 0;
}

// ---- Text ----------------------------------------------------------------------

QString CStr(double valor)
{
    // Zero would otherwise fall below 1e-4 and take the exponent form.
    if (valor == 0) return QStringLiteral("0");
    const QString dec = Regional::Actual().separadorDecimal;
    const double a = std::fabs(valor);
    QString r;
    // Large and tiny values use a mantissa with trailing zeros dropped and a two-digit exponent:
    // 0.00001 gives "1E-05".
    if (a >= 1e15 || a < 1e-4) {
        QString e = QString::number(a, 'e', 14);
        const int pe = e.indexOf(QLatin1Char('e'));
        QString mant = e.left(pe);
        int exp = e.mid(pe + 1).toInt();
        while (mant.endsWith(QLatin1Char('0'))) mant.chop(1);
        if (mant.endsWith(QLatin1Char('.'))) mant.chop(1);
        mant.replace(QLatin1Char('.'), dec);
        r = mant + (exp < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + Dos(std::abs(exp));
    } else {
        QString ent, frac;
        Digitos(a, 15, ent, frac);
        // Keep 15 significant digits in all.
        const int signif = 15 - int(ent.size());
        // A whole part of d digits leaves 15 - d decimals, so a 15-digit whole part keeps none.
        if (signif < int(frac.size())) Digitos(a, std::max(signif, 0), ent, frac);
        while (frac.endsWith(QLatin1Char('0'))) frac.chop(1);
        r = (ent.isEmpty() ? QStringLiteral("0") : ent) + (frac.isEmpty() ? QString() : dec + frac);
    }
    return valor < 0 ? QLatin1Char('-') + r : r;
}

QString CStr(const QDate& fecha) { return fecha.isValid() ? FechaCortaPerfil(fecha) : QString(); }

QString CStr(const QVariant& valor)
{
    // Booleans print as True and False whatever the profile.
    if (!valor.isValid() || valor.isNull()) return QString();
    switch (valor.typeId()) {
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return QString::number(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
    case QMetaType::ULong:
        return QString::number(valor.toULongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return CStr(valor.toDouble());
    case QMetaType::QDate:
        return CStr(valor.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        const QString hora = dt.time().toString(QStringLiteral("HH:mm:ss"));
        // Midnight shows the date alone; a time on the serial-0 date shows the time alone.
        if (dt.time() == QTime(0, 0)) return CStr(dt.date());
        if (dt.date() == kFechaBase) return hora;
        return CStr(dt.date()) + QLatin1Char(' ') + hora;
    }
    default:
        return valor.toString();
    }
}

// Named formats become pictures built from profile decimals and currency; custom pictures are
// classed by EsImagenFecha. Dates stay dates, numeric variants and booleans become numbers, and
// strings are read by LeerNumero or, for date pictures, CDate.
QString Format(const QVariant& valor, const QString& formato)
{
    if (!valor.isValid() || valor.isNull()) return QString();
    const Regional::Perfil& p = Regional::Actual();
    const QString nombre = formato.trimmed().toLower();
    // The profile's decimal count becomes that many '0' places: "2" gives ".00"; a non-numeric
    // setting gives none.
    const QString decs = QString(p.decimalesNumero.toInt(), QLatin1Char('0'));
    const QString conDec = decs.isEmpty() ? QString() : QStringLiteral(".") + decs;

    QString f = formato;
    enum { Libre, Numero, Fecha } clase = Libre;
    if (nombre == u"general number") {
        f.clear();
        clase = Numero;
    } else if (nombre == u"currency") {
        // With symbol "$" and two decimals, -1234.5 gives "-$ 1,234.50" under ',' grouping; the
        // second section supplies the '-'.
        const QString m = QLatin1Char('"') + p.simboloMoneda + QStringLiteral("\" ");
        f = m + QStringLiteral("#,##0") + conDec + QStringLiteral(";-") + m + QStringLiteral("#,##0") + conDec;
        clase = Numero;
    } else if (nombre == u"fixed") {
        f = QStringLiteral("0") + conDec;
        clase = Numero;
    } else if (nombre == u"standard") {
        f = QStringLiteral("#,##0") + conDec;
        clase = Numero;
    } else if (nombre == u"percent") {
        f = QStringLiteral("0.00%");
        clase = Numero;
    } else if (nombre == u"short date") {
        f = QStringLiteral("ddddd");
        clase = Fecha;
    } else if (nombre == u"long date") {
        f = QStringLiteral("dddd, d \"de\" mmmm \"de\" yyyy");
        clase = Fecha;
    } else if (nombre == u"medium date") {
        f = QStringLiteral("dd-mmm-yy");
        clase = Fecha;
    } else if (nombre == u"general date") {
        f = QStringLiteral("c");
        clase = Fecha;
    } else if (nombre == u"short time") {
        f = QStringLiteral("hh:nn");
        clase = Fecha;
    } else if (nombre == u"long time") {
        f = QStringLiteral("hh:nn:ss");
        clase = Fecha;
    } else if (!f.isEmpty())
        clase = EsImagenFecha(f) ? Fecha : Numero;

    bool esFecha = false;
    QDateTime dt = ComoFechaHora(valor, &esFecha);
    double numero = 0;
    bool esNumero = false;
    if (!esFecha) {
        if (EsNumeroVariant(valor)) {
            numero = valor.toDouble();
            esNumero = true;
        } else if (valor.typeId() == QMetaType::Bool) {
            // True is -1 and False 0.
            numero = valor.toBool() ? -1 : 0;
            esNumero = true;
        } else {
            const QString t = valor.toString();
            esNumero = LeerNumero(t, &numero);
            if (!esNumero && clase == Fecha) {
                const QDate d = CDate(t);
                if (d.isValid()) {
                    esFecha = true;
                    dt = QDateTime(d, QTime(0, 0));
                }
            }
        }
    }

    // No picture means the plain text form, numbers going through CStr(double).
    if (f.isEmpty()) return esNumero ? CStr(numero) : CStr(valor);
    if (clase == Fecha) {
        if (!esFecha && esNumero) {
            // Whole part is the day serial, fraction the time: 1.5 is day 1 at 12:00, and floor
            // makes -1.25 day -2 at 18:00.
            const double dia = std::floor(numero);
            dt = QDateTime(FechaDeSerial(int(dia)), QTime(0, 0))
                     .addMSecs(qint64(std::llround((numero - dia) * 86400000.0)));
            esFecha = true;
        }
        if (esFecha) return FormatoFecha(dt, f);
        return valor.toString();
    }
    // A date under a number picture formats as its day serial, dropping the time.
    if (esFecha) return FormatoNumero(SerialFecha(dt.date()), f);
    if (esNumero) return FormatoNumero(numero, f);
    return valor.toString();
}

// Compiles the pattern and fills one table row per text character; with case ignored both sides
// are uppercased.
bool Like(const QString& texto, const QString& patron, bool sinMayusculas)
{
    std::vector<Elemento> el;
    if (!Compilar(patron, sinMayusculas, el)) return false;
    const QString t = sinMayusculas ? UCase(texto) : texto;
    const int n = t.size(), m = int(el.size());
    // puede[j]: the first i characters can match the first j elements.
    std::vector<char> puede(m + 1, 0), nuevo(m + 1, 0);
    puede[0] = 1;
    // Before any character, only leading '*' and "[]" elements can be satisfied.
    for (int j = 1; j <= m; ++j)
        puede[j] = puede[j - 1] && (el[j - 1].tipo == Elemento::Asterisco || el[j - 1].tipo == Elemento::Vacio);
    for (int i = 1; i <= n; ++i) {
        nuevo[0] = 0;
        for (int j = 1; j <= m; ++j) {
            const Elemento& e = el[j - 1];
            // '*' matches nothing more (nuevo[j - 1]) or takes this character and stays
            // (puede[j]); "[]" only carries nuevo[j - 1].
            if (e.tipo == Elemento::Asterisco)
                nuevo[j] = nuevo[j - 1] || puede[j];
            else if (e.tipo == Elemento::Vacio)
                nuevo[j] = nuevo[j - 1];
            else
                nuevo[j] = puede[j - 1] && Coincide(e, t.at(i - 1));
        }
        std::swap(puede, nuevo);
    }
    // The row after all characters decides: "a*" matches "abc", "a?" does not match "a".
    return puede[m];
}

QString UCase(const QString& texto)
{
    QString r = texto;
    // Each UTF-16 unit maps alone, so the length never changes.
    for (QChar& c : r) c = c.toUpper();
    return r;
}

QString LCase(const QString& texto)
{
    QString r = texto;
    for (QChar& c : r) c = c.toLower();
    return r;
}

QString NombreMes(int mes, bool abreviado)
{
    if (mes < 1 || mes > 12) return QString();
    const QString n = QString::fromUtf8(kMeses[mes - 1]);
    return abreviado ? n.left(3) : n;
}

QString NombreDia(int dia, bool abreviado)
{
    // Abbreviations keep accents: "mié", "sáb".
    if (dia < 1 || dia > 7) return QString();
    const QString n = QString::fromUtf8(kDias[dia - 1]);
    return abreviado ? n.left(3) : n;
}

} // namespace VB
