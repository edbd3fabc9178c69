/*
 * Keeps a table of daily indices. Each month is filled by spreading its rate evenly over its days
 * on top of the last stored index. Evaluar classifies a requested month against the last and first
 * stored days. GrabarMes writes the days inside a transaction, but only after reading the last day
 * again and finding it equal to the Ultimo it was given, normally the one Evaluar read.
 * BorrarDesde deletes from a month onward under the same kind of re-check.
 */
#include "shell/Indices.h"

#include "platform/AccesoDatos.h"
#include "platform/FechaJet.h"
#include "platform/Transaccion.h"
#include "shell/MiModulo.h"

#include <cmath>
#include <optional>

namespace Indices {

namespace {
AccesoDatos& db() { return MiModulo::Datos(); }

// True only when Ejecutar gives back the "OK" text passed to it.
bool ejecutar(const QString& sql) { return db().Ejecutar(sql, QStringLiteral("OK")) == QLatin1String("OK"); }

// Accepts a datetime, a date, a number (through FechaJet::Fecha) or dd/MM/yyyy text; anything else
// gives an invalid QDate.
QDate fechaDe(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    bool ok = false;
    const double n = v.toDouble(&ok);
    if (ok) return FechaJet::Fecha(n);
    return QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
}

QString conJet(const QDate& d)
{
    // A Jet literal, month first: 5 March 2004 becomes #03/05/2004#.
    return QLatin1Char('#') + d.toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char('#');
}

// The rate as the statements take it: two decimals, further digits cut off.
} // namespace

QString TextoTasa(double tasa)
{
    // The 1e-7 nudge keeps a rate held as 1.2299999 from becoming 1.22. For example, 2.5678 gives
    // trunc(256.78) / 100 = "2.56", and -1.239 gives "-1.23".
    const double c = std::trunc(tasa * 100.0 + (tasa >= 0 ? 1e-7 : -1e-7)) / 100.0;
    return QString::number(c, 'f', 2);
}

int DiasDelMes(int mes, int anio) { return QDate(anio, mes, 1).daysInMonth(); }

// Months ahead of today: today March 2004 and May 2004 give 2, the same month gives 0, and a past
// month gives a negative number.
int MesesDesde(const QDate& hoy, int mes, int anio) { return (anio * 12 + mes) - (hoy.year() * 12 + hoy.month()); }

std::vector<float> CalcularDias(float indiceAnterior, double tasa, int dias)
{
    std::vector<float> v;
    if (dias <= 0) return v;
    // The rate is split evenly in float: a rate of 3.0 over 30 days adds 0.1 a day, so 100 becomes
    // 100.1, 100.2 and so on up to 103.0. Zero or negative days give an empty vector.
    const float diaria = static_cast<float>(tasa / dias);
    v.reserve(dias);
    float indice = indiceAnterior;
    for (int d = 1; d <= dias; ++d) {
        const float suma = indice + diaria;
        // Written with four decimals and read back: half-way sums go away from zero.
        indice = static_cast<float>(QString::number(static_cast<double>(suma), 'f', 4).toDouble());
        v.push_back(indice);
    }
    return v;
}

std::vector<float> CalcularMes(float indiceAnterior, double tasa, int mes, int anio)
{
    return CalcularDias(indiceAnterior, tasa, DiasDelMes(mes, anio));
}

QString TextoIndice(float indice)
{
    QString t = QString::number(static_cast<double>(indice), 'g', 7);
    // Seven significant digits usually; when that would use an exponent, which cannot go into the
    // insert as written, four fixed decimals are used instead (12345678 gives "12345678.0000").
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) t = QString::number(static_cast<double>(indice), 'f', 4);
    return t;
}

QString NombreMes(int mes)
{
    static const char* nombres[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                    "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    // An out-of-range month gives an empty string.
    return (mes >= 1 && mes <= 12) ? QString::fromLatin1(nombres[mes - 1]) : QString();
}

Ultimo UltimoDia()
{
    Ultimo u;
    Recordset rs;
    const QString sql = QStringLiteral("Select * from Indices order by fecha Desc ");
    // leido is false when the query fails; hay is false for an empty table. The first row of the
    // descending order is the last stored day.
    if (db().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return u;
    u.leido = true;
    if (!rs.Eof()) {
        u.hay = true;
        u.fecha = fechaDe(rs.Campo(QStringLiteral("fecha")));
        u.indice = static_cast<float>(rs.Campo(QStringLiteral("indice")).toDouble());
        u.tasa = rs.Campo(QStringLiteral("tasa")).toDouble();
    }
    rs.Close();
    return u;
}

namespace {
// The first stored day: invalid when the table is empty, nothing when it
// could not be read.
std::optional<QDate> primerDia()
{
    Recordset rs;
    const QString sql = QStringLiteral("Select Min(Fecha) as Primero from Indices ");
    // nullopt (read failed) is kept apart from an invalid date (empty table) for BorrarDesde;
    // PrimerDia turns both into an invalid date.
    if (db().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return std::nullopt;
    QDate d;
    if (!rs.Eof() && !rs.Campo(QStringLiteral("Primero")).isNull()) d = fechaDe(rs.Campo(QStringLiteral("Primero")));
    rs.Close();
    return d;
}
} // namespace

QDate PrimerDia() { return primerDia().value_or(QDate()); }

Propuesta MesPropuesto()
{
    Propuesta p;
    Recordset rs;
    const QString sql = QStringLiteral("Select fecha, Tasa from Indices order by fecha Desc ");
    if (db().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return p;
    p.leido = true;
    if (!rs.Eof()) {
        // Proposes the month that holds the day after the last stored one: 31/01/2004 gives
        // February, 15/01/2004 still gives January.
        const QDate dia = fechaDe(rs.Campo(QStringLiteral("fecha"))).addDays(1);
        p.hay = dia.isValid();
        p.mes = dia.month();
        p.anio = dia.year();
        p.tasa = rs.Campo(QStringLiteral("Tasa")).toDouble();
    }
    rs.Close();
    return p;
}

Existe HayIndice(const QDate& dia)
{
    Recordset rs;
    const QString sql = QStringLiteral("Select Indice from Indices Where Fecha = ") + conJet(dia);
    // A failed read gives Error, which callers can tell apart from a day that is missing.
    if (db().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) return Existe::Error;
    const bool hay = !rs.Eof();
    rs.Close();
    return hay ? Existe::Si : Existe::No;
}

Evaluacion Evaluar(int mes, int anio, const QDate& hoy)
{
    Evaluacion e;
    // A year below 100 counts as not yet typed in full.
    if (mes < 1 || mes > 12 || anio < 100) {
        e.resultado = Resultado::Incompleto;
        return e;
    }
    // One month ahead is allowed; two or more are treated as not yet published.
    if (MesesDesde(hoy, mes, anio) >= 2) {
        e.resultado = Resultado::NoPublicado;
        return e;
    }
    e.ultimo = UltimoDia();
    if (!e.ultimo.leido) {
        e.resultado = Resultado::ErrorBase;
        return e;
    }
    if (!e.ultimo.hay) {
        e.resultado = Resultado::TablaVacia;
        return e;
    }
    const QDate primero(anio, mes, 1);
    // Days from the last stored day to the month's first: last 31/03 with April gives 1. Anything
    // over 1 leaves a gap, and 0 or less means the month is at least partly stored.
    e.hueco = static_cast<int>(e.ultimo.fecha.daysTo(primero));
    if (e.hueco == 1)
        e.resultado = Resultado::Continua;
    else if (e.hueco > 1)
        e.resultado = Resultado::Hueco;
    else {
        // Recomputing needs a stored day before the month to continue from:
        // the first month of the history can never be entered again.
        const QDate inicio = PrimerDia();
        // An unreadable table also gives an invalid date here, and so PrimerMes.
        e.resultado = (inicio.isValid() && primero > inicio) ? Resultado::YaCargado : Resultado::PrimerMes;
    }
    return e;
}

Escritura GrabarMes(const Ultimo& ultimo, double tasa, int mes, int anio, QString* motivo)
{
    const auto fallida = [motivo](const QString& m) {
        if (motivo) *motivo = m;
        return Escritura::Fallida;
    };
    Transaccion t(db());
    // Every return before Confirmar leaves the transaction unconfirmed.
    if (!t.Iniciada()) return fallida(t.Error());
    // The month continues the day read before: another program that wrote or
    // deleted days since would leave a gap, a day twice or a wrong index.
    const Ultimo ahora = UltimoDia();
    if (!ahora.leido) return fallida(db().UltimoError());
    // The index is compared as an exact float with the one read earlier; any difference writes
    // nothing.
    if (!ahora.hay || ahora.fecha != ultimo.fecha || ahora.indice != ultimo.indice) return Escritura::Cambiada;
    const std::vector<float> dias = CalcularMes(ultimo.indice, tasa, mes, anio);
    const QString tt = TextoTasa(tasa);
    QStringList sentencias;
    for (size_t i = 0; i < dias.size(); ++i) {
        const QDate d(anio, mes, static_cast<int>(i) + 1);
        // Each row's date is a quoted dd/MM/yyyy text, unlike the #MM/dd/yyyy# literals used in
        // the queries. All rows share the same truncated rate text.
        sentencias << QStringLiteral("Insert Into Indices (Fecha, Indice, Tasa) values ('") +
                d.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("', ") + TextoIndice(dias[i]) +
                QStringLiteral(", ") + tt + QStringLiteral(" )");
    }
    QString m;
    // On failure, the reason from EjecutarEnTransaccion goes back through motivo.
    if (!EjecutarEnTransaccion(db(), sentencias, &m)) return fallida(m);
    if (!t.Confirmar()) return fallida(t.Error());
    return Escritura::Hecha;
}

Escritura BorrarDesde(int mes, int anio, QString* motivo)
{
    const auto fallida = [motivo](const QString& m) {
        if (motivo) *motivo = m;
        return Escritura::Fallida;
    };
    Transaccion t(db());
    if (!t.Iniciada()) return fallida(t.Error());
    // The user agreed to recompute a stored month after the first one: the
    // delete goes only while that is still so.
    const QDate desde(anio, mes, 1);
    const Ultimo ultimo = UltimoDia();
    if (!ultimo.leido) return fallida(db().UltimoError());
    const std::optional<QDate> primero = primerDia();
    if (!primero) return fallida(db().UltimoError());
    // The delete needs a stored day on or after the month's start and a first day before it, so
    // the first month is never deleted: with a first day of 01/01/2004 and desde of 01/01/2004,
    // this returns Cambiada.
    if (!ultimo.hay || ultimo.fecha < desde || !primero->isValid() || *primero >= desde) return Escritura::Cambiada;
    // Builds the Jet literal #m/1/yyyy#, month first, covering the whole month and everything
    // after it.
    if (!ejecutar(QStringLiteral("Delete from Indices Where fecha >= #") + QString::number(mes) +
                  QStringLiteral("/1/") + QString::number(anio) + QLatin1Char('#')))
        return fallida(db().UltimoError());
    if (!t.Confirmar()) return fallida(t.Error());
    return Escritura::Hecha;
}

QString HistoricoCambiado(bool borrar)
{
    // The verb follows `borrar`: "borró" for a delete, "guardó" for a save.
    return QStringLiteral("Otro programa cambió el histórico de tasas: no se %1 nada...\r\nVuelva a intentarlo...")
        .arg(borrar ? QStringLiteral("borró") : QStringLiteral("guardó"));
}

} // namespace Indices
