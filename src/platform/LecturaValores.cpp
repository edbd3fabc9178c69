#include "platform/LecturaValores.h"

#include "platform/Dinero.h"
#include "platform/VB.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

namespace LecturaValores {

namespace {
bool digito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Blanks around a value, as the regional conversion trims them.
QStringView sinBlancos(QStringView t)
{
    while (!t.isEmpty() && t.front().isSpace()) t = t.mid(1);
    while (!t.isEmpty() && t.back().isSpace()) t.chop(1);
    return t;
}

double numero(const char* b, int n)
{
    double v = 0;
    std::from_chars(b, b + n, v);
    return v;
}

QString muestra(QStringView t) { return t.size() > 20 ? t.left(20).toString() + QStringLiteral("...") : t.toString(); }
} // namespace

double Importe::Cortado(int decimales) const
{
    if (!ok) return 0;
    int punto = -1;
    for (int k = 0; k < largo && punto < 0; ++k)
        if (normal[k] == '.') punto = k;
    if (punto < 0 || decimales < 0) return valor;
    return numero(normal, std::min(largo, punto + 1 + decimales));
}

Importe LeerImporte(QStringView texto, const ReglaImporte& regla, const Regional::Perfil& perfil)
{
    Importe r;
    auto rechazo = [&](const QString& m) {
        r.motivo = m;
        return r;
    };
    const QStringView t = sinBlancos(texto);
    if (t.isEmpty()) return rechazo(QStringLiteral("importe vacío"));
    const QChar dec = perfil.separadorDecimal.size() == 1 ? perfil.separadorDecimal.at(0) : QChar();
    const QChar mil = perfil.separadorMiles.size() == 1 ? perfil.separadorMiles.at(0) : QChar();
    auto noValido = [&] { return QStringLiteral("importe no válido: ") + muestra(t); };
    int i = 0;
    const int n = int(t.size());
    // The digits as written go to `normal`: the sign, the whole digits without
    // their leading zeros (the rule bounds how many), the point and at most
    // kDecimalesLeidos decimals (the value's precision ends well before).
    constexpr int kDecimalesLeidos = 40;
    const int enterosLeidos = std::min(regla.enteros, Dinero::kEnterosExactos);
    char* b = r.normal;
    int k = 0;
    if (t.at(0) == QLatin1Char('-')) {
        if (!regla.negativo) return rechazo(QStringLiteral("importe negativo: ") + muestra(t));
        b[k++] = '-';
        ++i;
        // The regional conversion takes blanks between the sign and the number.
        while (i < n && t.at(i).isSpace()) ++i;
    }
    const int inicio = k;
    int enteros = 0, significativos = 0, grupo = -1; // digits since the last grouping symbol (-1: none yet)
    for (; i < n && (dec.isNull() || t.at(i) != dec); ++i) {
        const QChar c = t.at(i);
        if (digito(c)) {
            ++enteros;
            if (grupo >= 0) ++grupo;
            if (significativos > 0 || c != QLatin1Char('0')) {
                // Past the box's room it is refused below; the buffer never overflows.
                if (++significativos > enterosLeidos) continue;
                b[k++] = char(c.unicode());
            }
        } else if (!mil.isNull() && c == mil && enteros > 0 && (grupo < 0 ? enteros <= 3 : grupo == 3)) {
            grupo = 0;
        } else {
            return rechazo(noValido());
        }
    }
    if (grupo >= 0 && grupo != 3) return rechazo(noValido());
    if (k == inicio && enteros > 0) b[k++] = '0'; // zeros only
    int decimales = 0;
    if (i < n) {
        // The decimal symbol: a number may start with it (",5") or end with it ("5,").
        const int punto = k;
        b[k++] = '.';
        for (++i; i < n; ++i) {
            if (!digito(t.at(i))) return rechazo(noValido());
            if (decimales++ < kDecimalesLeidos) b[k++] = char(t.at(i).unicode());
        }
        if (k == punto + 1) --k; // "5,": no decimals written
        if (enteros == 0 && decimales == 0) return rechazo(noValido());
        if (enteros == 0) {
            // ",5" reads as 0,5.
            std::memmove(b + punto + 1, b + punto, size_t(k - punto));
            b[punto] = '0';
            ++k;
        }
    } else if (enteros == 0) {
        return rechazo(noValido());
    }
    if (significativos > enterosLeidos)
        return rechazo(QStringLiteral("importe de más de %1 cifras enteras: ").arg(enterosLeidos) + muestra(t));
    if (regla.decimales >= 0 && decimales > regla.decimales)
        return rechazo(QStringLiteral("importe de más de %1 decimales: ").arg(regla.decimales) + muestra(t));
    r.ok = true;
    r.largo = k;
    r.valor = numero(b, k);
    if (r.valor == 0) r.valor = 0; // no "-0"
    return r;
}

Tecleado LeerTecleado(QStringView texto, const ReglaTecleo& regla, const Regional::Perfil& perfil)
{
    Tecleado r;
    r.decimales = std::clamp(regla.decimales, 0, 9);
    // What a 64-bit count of the last decimal holds, and at two decimals what
    // the program holds exactly.
    const int tope = r.decimales <= 2 ? Dinero::kEnterosExactos : 18 - r.decimales;
    const int enterosMax = std::clamp(regla.enteros, 0, tope);
    const QChar dec = perfil.separadorDecimal.isEmpty() ? QLatin1Char(',') : perfil.separadorDecimal.at(0);
    const QChar mil = perfil.separadorMiles.isEmpty() ? QChar() : perfil.separadorMiles.at(0);
    QStringView t = sinBlancos(texto);
    bool negativo = false;
    if (!t.isEmpty() && t.front() == QLatin1Char('-')) {
        if (!regla.negativo) return r;
        negativo = true;
        t = sinBlancos(t.mid(1));
    }
    const qsizetype n = t.size();
    // The whole digits without leading zeros, kept up to one past the field's
    // room (past it the figure is refused, however long); the decimals up to
    // the one that decides the rounding.
    std::string entero, fraccion;
    bool largo = false;
    int digitos = 0;
    // Digits since the last grouping symbol, -1 before the first: grouped,
    // a figure is grouped whole, in threes ("1.234.567"); "1.2" or "12.34"
    // is no figure of this profile, never read as 12 or 1234.
    int grupo = -1;
    qsizetype i = 0;
    for (; i < n; ++i) {
        const QChar c = t.at(i);
        if (digito(c)) {
            ++digitos;
            if (grupo >= 0) ++grupo;
            if (entero.empty() && c == QLatin1Char('0')) continue;
            if (int(entero.size()) > enterosMax)
                largo = true;
            else
                entero.push_back(char(c.unicode()));
        } else if (!mil.isNull() && c == mil && c != dec && digitos > 0 && (grupo < 0 ? digitos <= 3 : grupo == 3)) {
            grupo = 0;
        } else {
            break;
        }
    }
    if (grupo >= 0 && grupo != 3) return r;
    if (i < n && t.at(i) == dec) {
        for (++i; i < n && digito(t.at(i)); ++i) {
            ++digitos;
            if (int(fraccion.size()) <= r.decimales) fraccion.push_back(char(t.at(i).unicode()));
        }
    }
    if (i < n || digitos == 0) return r;
    r.estado = Tecleado::Excede;
    if (largo) return r;
    Dinero::RedondearCifras(entero, fraccion, r.decimales);
    if (int(entero.size()) > enterosMax) return r;
    fraccion.resize(size_t(r.decimales), '0');
    qint64 u = 0;
    for (char c : entero) u = u * 10 + (c - '0');
    for (char c : fraccion) u = u * 10 + (c - '0');
    r.estado = Tecleado::Bien;
    r.unidades = negativo ? -u : u;
    return r;
}

QString Tecleado::Texto(const Regional::Perfil& perfil) const
{
    if (!Ok()) return QString();
    const qint64 m = unidades < 0 ? -unidades : unidades;
    QString cifras = QString::number(m).rightJustified(decimales + 1, QLatin1Char('0'));
    const QString entero = cifras.left(cifras.size() - decimales);
    QString r;
    if (unidades < 0) r += QLatin1Char('-');
    for (qsizetype k = 0; k < entero.size(); ++k) {
        if (k > 0 && (entero.size() - k) % 3 == 0) r += perfil.separadorMiles;
        r += entero.at(k);
    }
    if (decimales > 0) r += perfil.separadorDecimal + cifras.right(decimales);
    return r;
}

double Tecleado::Valor() const
{
    if (!Ok()) return 0;
    // The decimal text read once: the double nearest to the exact amount.
    const qint64 m = unidades < 0 ? -unidades : unidades;
    std::string s = std::to_string(m);
    if (int(s.size()) <= decimales) s.insert(0, size_t(decimales + 1 - int(s.size())), '0');
    if (decimales > 0) s.insert(s.size() - size_t(decimales), 1, '.');
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return unidades < 0 ? -v : v;
}

Fecha LeerFecha(QStringView texto, const QDate& hasta, const Regional::Perfil& perfil)
{
    Fecha r;
    auto rechazo = [&](const QString& m) {
        r.motivo = m;
        return r;
    };
    const QStringView t = sinBlancos(texto);
    if (t.isEmpty()) return rechazo(QStringLiteral("sin fecha"));
    auto noValida = [&] { return rechazo(QStringLiteral("fecha no válida: ") + muestra(t)); };
    const QStringView sep = perfil.separadorFecha.isEmpty() ? QStringView(u"/") : QStringView(perfil.separadorFecha);
    QStringView partes[3];
    qsizetype desde = 0;
    for (int p = 0; p < 3; ++p) {
        const qsizetype hasta = p < 2 ? t.indexOf(sep, desde) : t.size();
        if (hasta < 0) return noValida();
        partes[p] = t.mid(desde, hasta - desde);
        desde = hasta + sep.size();
    }
    // The order of the short date picture: d, M and y as they first appear.
    const QString pic = perfil.fechaCorta;
    const int pd = int(pic.indexOf(QLatin1Char('d'))), pm = int(pic.indexOf(QLatin1Char('M'))),
              py = int(pic.indexOf(QLatin1Char('y')));
    if (pd < 0 || pm < 0 || py < 0) return noValida();
    auto lugar = [&](int p) { return int(p > pd) + int(p > pm) + int(p > py); };
    int valores[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        const QStringView p = partes[k];
        if (p.isEmpty() || p.size() > 4) return noValida();
        for (QChar c : p)
            if (!digito(c)) return noValida();
        valores[k] = p.toInt();
    }
    const QStringView anioTexto = partes[lugar(py)];
    const QStringView diaTexto = partes[lugar(pd)], mesTexto = partes[lugar(pm)];
    if (diaTexto.size() > 2 || mesTexto.size() > 2 || (anioTexto.size() != 2 && anioTexto.size() != 4))
        return noValida();
    int anio = valores[lugar(py)];
    if (anioTexto.size() == 2) anio = VB::AnioCompleto(anio, 2);
    const QDate d(anio, valores[lugar(pm)], valores[lugar(pd)]);
    if (!d.isValid()) return rechazo(QStringLiteral("fecha inexistente: ") + muestra(t));
    if (anio < 1900 || anio > 2099)
        return rechazo(QStringLiteral("fecha fuera de los años 1900 a 2099: ") + muestra(t));
    if (hasta.isValid() && d > hasta)
        return rechazo(QStringLiteral("fecha posterior a ") + VB::CStr(hasta) + QStringLiteral(": ") + muestra(t));
    r.ok = true;
    r.dia = d;
    return r;
}

bool CaracterDeControl(QChar c)
{
    const char16_t u = c.unicode();
    return (u < 0x20 && u != u'\t') || (u >= 0x7F && u <= 0x9F);
}

int PrimerControl(QStringView texto)
{
    for (int i = 0; i < int(texto.size()); ++i)
        if (CaracterDeControl(texto.at(i))) return i + 1;
    return 0;
}

} // namespace LecturaValores
