#include "monthly/ImportacionRegistros.h"

#include "monthly/CalculoSid3.h"
#include "monthly/RegistrosSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/FechaJet.h"
#include "platform/Regional.h"
#include "platform/Transaccion.h"
#include "platform/VB.h"

#include <QFile>
#include <cmath>

namespace ImportacionRegistros {

namespace {
const QString CrLf = QStringLiteral("\r\n");

int valor(const QString& s, int posicion) // 1-based; 0 for a missing place or no digit
{
    if (posicion < 1 || posicion > s.size()) return 0;
    const QChar c = s.at(posicion - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

// Reads the file line by line, without the line ends.
class Lector {
public:
    explicit Lector(const QString& archivo) : f_(archivo) { abierto_ = f_.open(QIODevice::ReadOnly); }
    bool Abierto() const { return abierto_; }
    // False at the end; `largo` tells a line longer than the limit (its text is then empty).
    bool Siguiente(QString& linea, bool& largo)
    {
        if (!abierto_ || f_.atEnd()) return false;
        QByteArray b = f_.readLine(kLargoMaximo + 3);
        largo = false;
        if (!b.endsWith('\n') && !f_.atEnd()) {
            // Longer than the limit: the rest of the line is skipped.
            largo = true;
            while (!f_.atEnd() && !f_.readLine(64 * 1024).endsWith('\n')) {}
            linea.clear();
            return true;
        }
        while (b.endsWith('\n') || b.endsWith('\r')) b.chop(1);
        if (b.size() > kLargoMaximo) {
            largo = true;
            linea.clear();
            return true;
        }
        linea = Decodificar(b);
        return true;
    }
    qint64 Posicion() const { return f_.pos(); }
    qint64 Largo() const { return f_.size(); }

private:
    QFile f_;
    bool abierto_ = false;
};
} // namespace

QString Limpiar(const QString& registro)
{
    QString s = registro;
    s.remove(QLatin1Char('"'));
    s.replace(QLatin1Char('\''), QChar(0x00B4));
    return s;
}

Campos Dividir(const QString& r)
{
    const QStringList p = r.split(QLatin1Char('\t'));
    Campos c;
    QString* destino[5] = {&c.fecha, &c.concepto, &c.monto, &c.nombre, &c.cuit};
    for (int i = 0; i < 5 && i < p.size(); ++i) *destino[i] = p[i];
    return c;
}

bool CUITCorrecto(const QString& campo)
{
    static const std::pair<int, int> pesos[] = {{1, 5}, {2, 4}, {4, 3},  {5, 2},  {6, 7}, {7, 6},
                                                {8, 5}, {9, 4}, {10, 3}, {11, 2}, {13, 1}};
    int s = 0;
    for (auto [pos, peso] : pesos) s += peso * valor(campo, pos);
    return s % 11 == 0;
}

QString CUITGuardado(const QString& campo)
{
    const QString c = campo.left(13);
    bool digitos = false;
    for (QChar ch : c) digitos = digitos || ch.isDigit();
    // A field without digits passes the sum but names nobody.
    if (!digitos || !CUITCorrecto(c)) return QString();
    return c.left(2) + QLatin1Char('-') + c.mid(3, 8) + QLatin1Char('/') + c.right(1);
}

namespace {
// The common forms read without the general rule: "1234", "1.234.567", each
// with a decimal part after the regional separator and a leading "-".
bool numeroSimple(const QString& s, QChar decimal, QChar miles)
{
    int i = 0;
    const int n = int(s.size());
    if (i < n && s[i] == QLatin1Char('-')) ++i;
    int digitos = 0, grupo = -1;
    for (; i < n && s[i] != decimal; ++i) {
        if (s[i].isDigit() && s[i].unicode() < 128) {
            ++digitos;
            if (grupo >= 0) ++grupo;
        } else if (s[i] == miles && digitos > 0 && (grupo < 0 ? digitos <= 3 : grupo == 3)) {
            grupo = 0;
        } else {
            return false;
        }
    }
    if (digitos == 0 || (grupo >= 0 && grupo != 3)) return false;
    if (i < n) {
        ++i;
        if (i == n) return false;
        for (; i < n; ++i)
            if (!(s[i].isDigit() && s[i].unicode() < 128)) return false;
    }
    return true;
}

// "dd/mm/yyyy" read straight away; any other form goes through the general rule.
QDate fecha(const QString& s)
{
    if (s.size() == 10 && s[2] == QLatin1Char('/') && s[5] == QLatin1Char('/')) {
        bool a = false, b = false, c = false;
        const int d = QStringView(s).left(2).toInt(&a), m = QStringView(s).mid(3, 2).toInt(&b),
                  y = QStringView(s).mid(6, 4).toInt(&c);
        if (a && b && c && Regional::Actual().fechaCorta == QLatin1String("dd/MM/yyyy") &&
            Regional::Actual().separadorFecha == QLatin1String("/")) {
            const QDate q(y, m, d);
            if (q.isValid()) return q;
        }
    }
    return VB::CDate(s);
}
} // namespace

double Monto(const QString& campo)
{
    const QString& decimal = Regional::Actual().separadorDecimal;
    const QString& miles = Regional::Actual().separadorMiles;
    const bool simple = decimal.size() == 1 && miles.size() == 1 && numeroSimple(campo, decimal[0], miles[0]);
    if (!simple && !VB::IsNumeric(campo)) return 0;
    const QString dec = Regional::Actual().separadorDecimal;
    const int k = dec.isEmpty() ? -1 : int(campo.indexOf(dec));
    const QString entera = k < 0 ? campo : campo.left(k);
    const QString decimales = k < 0 ? QString() : campo.mid(k + dec.size());
    QString digitos;
    for (QChar c : entera)
        if (c.isDigit()) digitos += c;
    QString fraccion;
    for (QChar c : decimales)
        if (c.isDigit()) fraccion += c;
    const double v =
        (digitos.isEmpty() ? QStringLiteral("0") : digitos).append(QLatin1Char('.')).append(fraccion).toDouble();
    return campo.contains(QLatin1Char('-')) ? -v : v;
}

QString Decodificar(const QByteArray& linea)
{
    if (linea.isValidUtf8()) return QString::fromUtf8(linea);
    return Cp1252::Decodificar(linea);
}

QStringList FilaMuestra(const Campos& c)
{
    return {VB::IsDate(c.fecha) ? c.fecha : QString(), c.concepto,
            VB::IsNumeric(c.monto) ? CalculoSid3::Importe(Monto(c.monto)) : QString(), c.nombre,
            CUITCorrecto(c.cuit.left(13)) ? c.cuit : QStringLiteral("Error")};
}

Muestra LeerMuestra(const QString& archivo, int maximo)
{
    Muestra m;
    Lector l(archivo);
    m.abierto = l.Abierto();
    QString linea;
    bool largo = false;
    while (int(m.filas.size()) < maximo && l.Siguiente(linea, largo)) {
        if (largo || linea.trimmed().isEmpty()) continue;
        m.filas.push_back(FilaMuestra(Dividir(Limpiar(linea))));
    }
    return m;
}

QString Estadisticas(const QString& archivo)
{
    Lector l(archivo);
    QString linea;
    bool largo = false;
    qint64 total = 0, cantidad = 0;
    while (l.Siguiente(linea, largo)) {
        if (!largo && linea.trimmed().isEmpty()) continue;
        total += largo ? kLargoMaximo + 1 : linea.size();
        ++cantidad;
    }
    if (cantidad == 0) return QString();
    return QStringLiteral("Total de registros = ") + QString::number(cantidad) + CrLf +
        QStringLiteral("Long. Promedio Reg. = ") + QString::number(VB::CLng(double(total) / double(cantidad))) +
        QStringLiteral(" caracteres") + CrLf + QStringLiteral("Long. Archivo = ") + QString::number(l.Largo()) +
        QStringLiteral(" bytes ");
}

Resultado Importar(AccesoDatos& datos, const QString& tabla, qlonglong sidId, const QString& mes, const QString& anio,
                   const QString& archivo, const Avance& avance)
{
    Resultado r;
    if (!RegistrosSid3::TablaValida(tabla)) {
        r.cancelado = true;
        return r;
    }
    Lector l(archivo);
    r.abierto = l.Abierto();
    if (!r.abierto) {
        r.cancelado = true;
        return r;
    }
    Transaccion t(datos);
    SentenciaPreparada insertar(datos,
                                QStringLiteral("INSERT INTO ") + tabla +
                                    QStringLiteral(" (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, "
                                                   "Per_Año, Per_Responsable, Per_CUIT) VALUES "
                                                   "(?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!t.Iniciada() || !insertar.Preparada()) {
        r.cancelado = true;
        return r;
    }
    QString linea;
    bool largo = false;
    int numero = 0;
    const qint64 total = l.Largo();
    while (!r.cancelado && l.Siguiente(linea, largo)) {
        ++numero;
        auto rechazar = [&](const QString& motivo) {
            ++r.rechazados;
            r.avisos.push_back({numero, motivo});
        };
        if (largo) {
            rechazar(QStringLiteral("más de %1 caracteres").arg(kLargoMaximo));
        } else if (!linea.trimmed().isEmpty()) {
            const Campos c = Dividir(Limpiar(linea));
            const QDate dia = fecha(c.fecha);
            const double monto = Monto(c.monto);
            if (!dia.isValid())
                rechazar(QStringLiteral("sin fecha"));
            else if (monto == 0)
                rechazar(QStringLiteral("importe no numérico o 0"));
            else {
                const QString cuit = CUITGuardado(c.cuit);
                if (insertar.Ejecutar({sidId, qlonglong(std::llround(FechaJet::Numero(dia))), c.concepto.left(50),
                                       monto, mes, anio, c.nombre.left(50), cuit})) {
                    ++r.insertados;
                    if (cuit.isEmpty() && !c.cuit.trimmed().isEmpty())
                        r.avisos.push_back({numero, QStringLiteral("CUIT erróneo, guardada sin CUIT")});
                } else if (avance.continuar && avance.continuar(numero, insertar.Error())) {
                    rechazar(QStringLiteral("rechazada por la base de datos"));
                } else {
                    // "No": the run ends at this line, which is counted nowhere.
                    r.avisos.push_back({numero, QStringLiteral("rechazada por la base de datos")});
                    r.cancelado = true;
                }
            }
        }
        if (avance.progreso && !avance.progreso(std::min(l.Posicion() + 1, total), total)) r.cancelado = true;
    }
    if (!r.cancelado) {
        r.confirmado = t.Confirmar();
        r.cancelado = !r.confirmado;
    }
    if (r.cancelado) r.insertados = 0; // everything was rolled back
    return r;
}

QStringList Mensajes(const Resultado& r)
{
    QStringList m;
    if (r.rechazados > 0)
        m << QStringLiteral("Se rechazaron ") + QString::number(r.rechazados) + QStringLiteral(" registros...");
    if (r.cancelado)
        m << QString::number(r.insertados) + QStringLiteral(" registros ingresados...") + CrLf +
                QStringLiteral("Transferencia cancelada...");
    else if (r.rechazados == 0)
        m << QString::number(r.insertados) + QStringLiteral(" registros ingresados...") + CrLf +
                QStringLiteral("Importación de datos finalizada satisfactoriamente...");
    return m;
}

} // namespace ImportacionRegistros
