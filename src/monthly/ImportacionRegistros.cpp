#include "monthly/ImportacionRegistros.h"

#include "monthly/CalculoSid3.h"
#include "monthly/RegistrosSid3.h"
#include "platform/ArchivoSeguro.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/FechaJet.h"
#include "platform/FilaGuardada.h"
#include "platform/FinPedido.h"
#include "platform/LecturaValores.h"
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

// Characters, not UTF-16 units: a character outside the basic plane counts once.
qsizetype caracteres(const QString& s)
{
    qsizetype n = s.size();
    for (QChar c : s)
        if (c.isLowSurrogate()) --n;
    return n;
}

// A UTF-8 character takes four bytes at most: a line that is longer in bytes
// is longer in characters too, whichever way it is read.
constexpr int kBytesMaximos = 4 * kLargoMaximo;

// Reads the file line by line, without the line ends.
class Lector {
public:
    explicit Lector(const QString& archivo) : f_(archivo) { abierto_ = f_.open(QIODevice::ReadOnly); }
    bool Abierto() const { return abierto_; }
    // Why the file could not be opened, in the program's words.
    QString Motivo() const { return abierto_ ? QString() : ArchivoSeguro::MotivoSistema(f_.errorString()); }
    // False at the end; `largo` tells a line longer than the limit (its text is then empty).
    // A file of a million lines is read, previewed or imported in one step:
    // a signal's end is heard between two lines (and two pieces of a line).
    bool Siguiente(QString& linea, bool& largo)
    {
        FinPedido::Atender();
        if (!abierto_ || f_.atEnd()) return false;
        QByteArray b = f_.readLine(kBytesMaximos + 3);
        largo = false;
        if (!b.endsWith('\n') && !f_.atEnd()) {
            // Longer than the limit: the rest of the line is skipped.
            largo = true;
            primera_ = false;
            while (!f_.atEnd() && !f_.readLine(64 * 1024).endsWith('\n')) FinPedido::Atender();
            linea.clear();
            return true;
        }
        while (b.endsWith('\n') || b.endsWith('\r')) b.chop(1);
        // The limit is in characters: 2,100 "Ñ" are 4,200 bytes in UTF-8 and
        // 2,100 in Windows-1252, the same line either way.
        linea = b.size() > kBytesMaximos ? QString() : Cp1252::DecodificarLinea(b, primera_);
        primera_ = false;
        largo = b.size() > kBytesMaximos || caracteres(linea) > kLargoMaximo;
        if (largo) linea.clear();
        return true;
    }
    qint64 Posicion() const { return f_.pos(); }
    qint64 Largo() const { return f_.size(); }

private:
    QFile f_;
    bool abierto_ = false;
    bool primera_ = true;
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

LecturaValores::ReglaImporte ReglaMonto()
{
    // The amount box takes two decimals; the file may also bring a refund
    // as a negative amount. Twelve whole digits at most: the box's room.
    LecturaValores::ReglaImporte r;
    r.negativo = true;
    r.enteros = RegistrosSid3::kEnterosMonto;
    r.decimales = 2;
    return r;
}

double Monto(const QString& campo)
{
    const LecturaValores::Importe i = LecturaValores::LeerImporte(campo, ReglaMonto());
    return i.ok ? i.valor : 0;
}

QString Decodificar(const QByteArray& linea) { return Cp1252::DecodificarLinea(linea, false); }

QString MotivoRechazo(const Campos& c, const QDate& hasta, QDate* dia, double* monto)
{
    const int control = LecturaValores::PrimerControl(c.fecha + c.concepto + c.monto + c.nombre + c.cuit);
    if (control > 0) return QStringLiteral("carácter de control en el registro");
    const LecturaValores::Fecha f = LecturaValores::LeerFecha(c.fecha, hasta);
    if (!f.ok) return f.motivo;
    const LecturaValores::Importe i = LecturaValores::LeerImporte(c.monto, ReglaMonto());
    if (c.monto.trimmed().isEmpty() || (i.ok && i.valor == 0)) return QStringLiteral("importe no numérico o 0");
    if (!i.ok) return i.motivo;
    if (dia) *dia = f.dia;
    if (monto) *monto = i.valor;
    return QString();
}

QStringList FilaMuestra(const Campos& c)
{
    const LecturaValores::Importe monto = LecturaValores::LeerImporte(c.monto, ReglaMonto());
    return {LecturaValores::LeerFecha(c.fecha).ok ? c.fecha : QString(), c.concepto,
            monto.ok ? CalculoSid3::Importe(monto.valor) : QString(), c.nombre,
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
        total += largo ? kLargoMaximo + 1 : caracteres(linea);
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
        r.errorArchivo = l.Motivo();
        return r;
    }
    Transaccion t(datos);
    SentenciaPreparada insertar(datos,
                                QStringLiteral("INSERT INTO ") + tabla +
                                    QStringLiteral(" (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, "
                                                   "Per_Año, Per_Responsable, Per_CUIT) VALUES "
                                                   "(?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!t.Iniciada() || !insertar.Preparada()) {
        // Nothing begins (the file held by another program past the wait, a
        // disk that takes nothing), and the closing message says why.
        r.errorBase = !t.Iniciada() ? t.Error() : insertar.Error();
        r.cancelado = true;
        return r;
    }
    // Rows under a return another program deleted would belong to no return
    // and show in no list: nothing goes in, and the return is named as gone.
    if (!PadreGuardado(datos, QStringLiteral("Form_Sid3"), QStringLiteral("Sid_ID"), sidId)) {
        (datos.RegistroBorrado() ? r.padreBorrado : r.errorBase) = datos.UltimoError();
        r.cancelado = true;
        return r;
    }
    QString linea;
    bool largo = false;
    qint64 numero = 0;
    const qint64 total = l.Largo();
    const QDate hasta = RegistrosSid3::LimiteFecha(tabla, int(VB::Val(mes)), int(VB::Val(anio)));
    auto avisar = [&](const QString& motivo) {
        // A hostile file may refuse millions of lines: the first ones are kept.
        if (int(r.avisos.size()) < kAvisosMaximos)
            r.avisos.push_back({numero, motivo});
        else
            ++r.avisosOmitidos;
    };
    while (!r.cancelado && l.Siguiente(linea, largo)) {
        ++numero;
        auto rechazar = [&](const QString& motivo) {
            ++r.rechazados;
            avisar(motivo);
        };
        if (largo) {
            rechazar(QStringLiteral("más de %1 caracteres").arg(kLargoMaximo));
        } else if (!linea.trimmed().isEmpty()) {
            const Campos c = Dividir(Limpiar(linea));
            QDate dia;
            double monto = 0;
            const QString motivo = MotivoRechazo(c, hasta, &dia, &monto);
            if (!motivo.isEmpty()) {
                rechazar(motivo);
            } else {
                const QString cuit = CUITGuardado(c.cuit);
                if (insertar.Ejecutar({sidId, qlonglong(std::llround(FechaJet::Numero(dia))), c.concepto.left(50),
                                       monto, mes, anio, c.nombre.left(50), cuit})) {
                    ++r.insertados;
                    if (cuit.isEmpty() && !c.cuit.trimmed().isEmpty())
                        avisar(QStringLiteral("CUIT erróneo, guardada sin CUIT"));
                } else if (insertar.FalloDeBase() || t.Terminada()) {
                    // Not this line's fault: the disk, the file or a lock. The
                    // database may already have undone the run; every later row
                    // would be stored on its own. The run ends, and stores nothing.
                    r.errorBase = insertar.Error();
                    avisar(QStringLiteral("error de la base de datos"));
                    r.cancelado = true;
                } else if (avance.continuar && avance.continuar(numero, insertar.Error())) {
                    rechazar(QStringLiteral("rechazada por la base de datos"));
                } else {
                    // "No": the run ends at this line, which is counted nowhere.
                    avisar(QStringLiteral("rechazada por la base de datos"));
                    r.cancelado = true;
                }
            }
        }
        if (!r.cancelado && avance.progreso && !avance.progreso(std::min(l.Posicion() + 1, total), total))
            r.cancelado = true;
    }
    if (!r.cancelado) {
        r.confirmado = t.Confirmar();
        r.cancelado = !r.confirmado;
        if (!r.confirmado) r.errorBase = t.Error();
    }
    if (r.cancelado) {
        t.Deshacer();
        r.insertados = 0; // everything was rolled back
    }
    return r;
}

QStringList Mensajes(const Resultado& r)
{
    // A fault of the database ended the run, not the user: its box says
    // that nothing went in, and no closing count follows it.
    if (!r.padreBorrado.isEmpty()) return {r.padreBorrado};
    if (!r.errorBase.isEmpty())
        return {QStringLiteral("Error al acceder a la base de datos...") + CrLf + r.errorBase + CrLf +
                QStringLiteral("Ningún registro fue ingresado...")};
    QStringList m;
    if (r.rechazados > 0)
        m << QStringLiteral("Se rechazaron ") + QString::number(r.rechazados) + QStringLiteral(" registros...");
    if (r.cancelado)
        m << Dlg::ConMotivo(QString::number(r.insertados) + QStringLiteral(" registros ingresados...") + CrLf +
                                QStringLiteral("Transferencia cancelada..."),
                            r.errorArchivo);
    else if (r.rechazados == 0)
        m << QString::number(r.insertados) + QStringLiteral(" registros ingresados...") + CrLf +
                QStringLiteral("Importación de datos finalizada satisfactoriamente...");
    return m;
}

} // namespace ImportacionRegistros
