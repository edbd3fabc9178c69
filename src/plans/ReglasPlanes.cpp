/*
 * Implements the payment-plan and slip rules without windows: due dates, interest, amount texts
 * and the two bar-code strings. Amount texts are read with VB::CDbl or LecturaValores and turned
 * into hundredths through Dinero, so bar-code fields come from values and never from the grouped
 * text the user sees. Both bar-code builders join fixed-width, zero-padded fields in a set order.
 * CodigoBarrasCuota refuses data that would overflow a field. CodigoBarrasIB08 expects
 * ImportesIB08Caben to have been checked first.
 */
#include "plans/ReglasPlanes.h"

#include "platform/Dinero.h"
#include "platform/LecturaValores.h"
#include "platform/Regional.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"
#include "shell/Vencimientos.h"

#include <cmath>

namespace Planes {

namespace {

QString digitos(const QString& texto) { return MiModulo::Util().SoloDigitos(texto); }

// The last `ancho` digits of the text, zero-padded in front.
QString ultimosDigitos(const QString& texto, int ancho)
{
    // Padding before cutting keeps the width exact both ways: digits "123" at width 11 become
    // "00000000123", and 13 digits lose their first two.
    return (QString(ancho, QLatin1Char('0')) + digitos(texto)).right(ancho);
}

// Hundredths of an amount text: rounded, halves away from zero; 0 for a text
// that is no number; nullopt for an amount past what the program holds exactly.
std::optional<qint64> centesimos(const QString& texto)
{
    bool ok = false;
    const double v = VB::CDbl(texto.trimmed(), &ok);
    return ok ? Dinero::Centesimos(v) : std::optional<qint64>(0);
}

// Day and month take two characters and the year four, so any year from 0 to 9999 gives 8
// characters.
QString fechaDdMmAaaa(const QDate& f)
{
    return QStringLiteral("%1%2%3")
        .arg(f.day(), 2, 10, QLatin1Char('0'))
        .arg(f.month(), 2, 10, QLatin1Char('0'))
        .arg(f.year(), 4, 10, QLatin1Char('0'));
}

} // namespace

QDate VencimientoCuota(const QDate& vtoCuota2, int cuota)
{
    // An invalid stored date stops here, and so does a month shift that leaves the calendar.
    if (!vtoCuota2.isValid()) return {};
    // Counting starts at instalment 2: instalment 2 adds 0 months, instalment 5 adds 3, instalment
    // 1 goes back one.
    QDate f = VB::DateAdd(QStringLiteral("m"), cuota - 2, vtoCuota2);
    if (!f.isValid()) return {};
    return Vencimientos::SinFinDeSemana(f);
}

Interes CalcularInteres(double tasa, double importe, const QDate& vencimiento, const QDate& pago)
{
    Interes r;
    // Only a payment strictly after a valid due date accrues interest. Example: tasa 3 and 10 days
    // late give factor 3 / 30 * 10 = 1.
    if (vencimiento.isValid() && pago.isValid() && vencimiento < pago)
        r.factor = tasa / 30.0 * double(vencimiento.daysTo(pago));
    // This also clears a negative factor that comes from a negative rate.
    if (r.factor <= 0) r.factor = 0;
    // With importe 1000 and factor 1, interes is 10 and deposito is 1010. Neither product is
    // rounded here.
    r.interes = importe * r.factor / 100.0;
    r.deposito = (r.factor / 100.0 + 1.0) * importe;
    return r;
}

QString TextoImporte(double valor)
{
    // Rounded here by the money rule, so the picture only writes the digits.
    return VB::Format(Dinero::Redondear(valor), QStringLiteral("Standard"));
}

QString ImporteOCero(const QString& texto, int enteros)
{
    const LecturaValores::Tecleado v = LecturaValores::LeerTecleado(texto, {enteros});
    // A figure past `enteros` digits comes back untouched instead of being zeroed.
    if (v.estado == LecturaValores::Tecleado::Excede) return texto;
    return v.Ok() ? v.Texto() : TextoImporte(0.0);
}

int LargoCuota(int cantidadCuotas)
{
    // Counts of 0 or 1, and negative counts, give width 1.
    if (cantidadCuotas < 2) return 1;
    // The width is that of count + 1: 12 gives "13" (2 characters), 9 gives "10" (2).
    return int(QString::number(cantidadCuotas + 1).size());
}

std::pair<QString, QString> PartirLetras(const QString& letras, int largo)
{
    // No word boundary is sought, so the cut can fall inside a word.
    if (letras.size() <= largo) return {letras, QString()};
    return {letras.left(largo), letras.mid(largo)};
}

std::optional<QString> CodigoBarrasCuota(const DatosCodigoCuota& d)
{
    constexpr qint64 kMaximo = 999999999; // 9.999.999,99 in hundredths
    bool ok = false;
    const double n = VB::CDbl(d.cuota.trimmed(), &ok);
    // The instalment must be a whole number from 0 to 999 to fit 3 digits, so "2,5" and "1000" are
    // refused.
    if (!ok || n < 0 || n > 999 || n != std::floor(n)) return std::nullopt;
    if (!d.vencimiento.isValid() || !d.pago.isValid()) return std::nullopt;
    const std::optional<qint64> c = centesimos(d.importeCuota), dep = centesimos(d.deposito);
    if (!c || !dep) return std::nullopt;
    const qint64 cuota = *c, deposito = *dep;
    // Negatives are refused because a minus sign would break the 9-digit width.
    if (cuota < 0 || cuota > kMaximo || deposito < 0 || deposito > kMaximo) return std::nullopt;

    // The widths 11+11+3+9+8+9+8+1 add up to 60. Example: cuota "5" becomes "005", and "2.500,00"
    // becomes 250000 hundredths, written "000250000".
    QString t;
    t += ultimosDigitos(d.cuit, 11);
    t += ultimosDigitos(d.ingresosBrutos, 11);
    t += QStringLiteral("%1").arg(int(n), 3, 10, QLatin1Char('0'));
    t += QStringLiteral("%1").arg(cuota, 9, 10, QLatin1Char('0'));
    t += fechaDdMmAaaa(d.vencimiento);
    t += QStringLiteral("%1").arg(deposito, 9, 10, QLatin1Char('0'));
    t += fechaDdMmAaaa(d.pago);
    t += QLatin1Char('9');
    return t;
}

QString NombreConcepto(int concepto)
{
    // Any value other than 0, 1 or 2 is named "Interes", out-of-range values included.
    switch (concepto) {
    case Inscripcion:
        return QStringLiteral("Inscripción");
    case Reinscripcion:
        return QStringLiteral("Reinscripción");
    case Multa:
        return QStringLiteral("Multa");
    default:
        return QStringLiteral("Interes");
    }
}

bool ConceptoConImportes(int concepto) { return concepto == Multa || concepto == InteresConcepto; }

QString CodigoBarrasIB08(const DatosCodigoIB08& d)
{
    auto campo = [](const QString& texto, int ancho) {
        const QString dig = digitos(texto);
        // An empty text, or one with no digits, fills the field with zeros.
        if (texto.trimmed().isEmpty() || dig.isEmpty()) return QString(ancho, QLatin1Char('0'));
        return dig.rightJustified(ancho, QLatin1Char('0'));
    };
    QString t;
    t += campo(d.ingresosBrutos, 11);
    t += campo(d.numeroFormulario, 10);
    // Concepts 0 to 3 take one character.
    t += QString::number(d.concepto);
    // A text that is no date writes "000000". A valid date goes as two-digit year, then month,
    // then day.
    const QDate pago = VB::IsDate(d.fechaPago) ? VB::CDate(d.fechaPago) : QDate();
    if (pago.isValid())
        t += QStringLiteral("%1%2%3")
                 .arg(pago.year() % 100, 2, 10, QLatin1Char('0'))
                 .arg(pago.month(), 2, 10, QLatin1Char('0'))
                 .arg(pago.day(), 2, 10, QLatin1Char('0'));
    else
        t += QStringLiteral("000000");
    // Amounts from their values, not the digits of their texts: a text without
    // two decimals ("1.234,5") must not lose a tenfold.
    auto importe = [](const QString& texto) {
        // An amount past its eight digits never reaches here (ImportesIB08Caben).
        return QStringLiteral("%1")
            .arg(qMax<qint64>(0, centesimos(texto).value_or(0)), 8, 10, QLatin1Char('0'))
            .right(8);
    };
    t += importe(d.importe);
    t += importe(d.interes);
    t += importe(d.total);
    // "03/24" has 5 characters and gives "0324". "3/24" has 4 and gives "0000".
    t += d.posicionFiscal.size() == 5 ? campo(d.posicionFiscal, 4) : QStringLiteral("0000");
    return t;
}

bool ImportesIB08Caben(const DatosCodigoIB08& d)
{
    for (const QString* s : {&d.importe, &d.interes, &d.total}) {
        const std::optional<qint64> c = centesimos(*s);
        // 99999999 hundredths is 999.999,99, the top of 8 digits. An amount that Dinero cannot
        // hold exactly (nullopt) fails too.
        if (!c || *c < 0 || *c > 99999999) return false;
    }
    return true;
}

std::optional<QString> PosicionFiscal(const QString& texto)
{
    const Utilidades& u = MiModulo::Util();
    const QString sep = u.SeparadorFecha();
    // VB::Val gives 0 for text it cannot read, so a missing month fails the 1-to-12 test.
    const double mes = VB::Val(u.TextoAntes(texto, sep));
    const double anio = VB::Val(u.TextoDespues(texto, sep));
    if (mes < 1 || mes > 12 || anio < 0 || anio > 99) return std::nullopt;
    // The result always uses "/": month 3 and year 24 become "03/24" whatever separator was typed.
    return QStringLiteral("%1/%2").arg(int(mes), 2, 10, QLatin1Char('0')).arg(int(anio), 2, 10, QLatin1Char('0'));
}

QString MensajeFormatoPosicion(const QDate& hoy)
{
    // The message shows the regional separator, because that is what the user types.
    return QStringLiteral("El formato de ingreso es mes/año (%1%2%3)")
        .arg(hoy.month(), 2, 10, QLatin1Char('0'))
        .arg(MiModulo::Util().SeparadorFecha())
        .arg(hoy.year() % 100, 2, 10, QLatin1Char('0'));
}

QString TotalIB08(const QString& importe, const QString& actualizacion, const QString& interes)
{
    double suma = 0;
    for (const QString* s : {&importe, &actualizacion, &interes}) {
        bool ok = false;
        const double v = VB::CDbl(s->trimmed(), &ok);
        // One empty or unreadable amount empties the total instead of counting as 0.
        if (s->trimmed().isEmpty() || !ok) return QString();
        suma += v;
    }
    // The sum is rounded only here, once.
    return TextoImporte(suma);
}

QString ImporteOVacio(const QString& texto)
{
    // An empty box stays empty instead of becoming 0,00.
    if (texto.trimmed().isEmpty()) return QString();
    return LecturaValores::LeerTecleado(texto, {kEnterosIB08}).Texto();
}

} // namespace Planes
