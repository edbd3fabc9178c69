#include "annual/ReglasCP02.h"

#include "platform/Dinero.h"
#include "platform/Grilla.h"
#include "platform/LecturaValores.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"

#include <QStringList>
#include <cmath>
#include <limits>

namespace CP02 {

QString TituloColumna(int grilla, int columna)
{
    static const char* const actividades[kColumnasImpAnual] = {
        "Código", "Actividad", "Exento", "Base Imp. Anual", "Alicuota", "Zirodozo", "Num. Emp/Hab."};
    static const char* const meses[kColumnasAnticipo] = {"Mes",
                                                         "Fecha Pago",
                                                         "Base Imponible",
                                                         // Broken between its words, as the printed form heads it.
                                                         "Anticipo Determinado",
                                                         "Zirodozo Mínimo",
                                                         "Total Comput.",
                                                         "Menos Retenc. y otros pagos",
                                                         "Saldo a Favor Tesca / Contrib.",
                                                         "Imp. Depos. sin Recargos"};
    if (grilla == 1 && columna >= 0 && columna < kColumnasImpAnual) return QString::fromUtf8(actividades[columna]);
    if (grilla == 2 && columna >= 0 && columna < kColumnasAnticipo) return QString::fromUtf8(meses[columna]);
    return QString();
}

namespace {
QString textoCelda(const QVariant& v) { return VB::CStr(v); }

bool vacia(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Nothing, or a text of blanks: a cell the line reads as holding no figure.
bool enBlanco(const QVariant& v)
{
    return vacia(v) || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
}

// Whether two cells hold the same figure as their line reads it: both none,
// the same number, or the same text that is no number.
bool mismaCifra(const QVariant& a, const QVariant& b)
{
    if (enBlanco(a) || enBlanco(b)) return enBlanco(a) && enBlanco(b);
    const std::optional<double> na = NumeroCelda(a), nb = NumeroCelda(b);
    if (na || nb) return na == nb;
    return textoCelda(a) == textoCelda(b);
}

int primero(const QString& s, int porDefecto) { return s.isEmpty() ? porDefecto : s.at(0).unicode(); }

bool esDigito(int tecla) { return tecla >= '0' && tecla <= '9'; }
} // namespace

// ---- Arrays -----------------------------------------------------------------

void PrepararImpAnual(XArrayDB& tabla)
{
    tabla.ReDim(0, kFilasImpAnual - 1, 0, kColumnasImpAnual - 1);
    tabla.Clear();
}

void PrepararAnticipo(XArrayDB& tabla)
{
    tabla.ReDim(0, kFilasAnticipo - 1, 0, kColumnasAnticipo - 1);
    tabla.Clear();
}

void ImpAnualConCeros(XArrayDB& tabla)
{
    PrepararImpAnual(tabla);
    for (int f = 0; f < kFilasImpAnual; ++f) tabla.SetValue(f, ColExento, 0);
}

void AnticipoConMeses(XArrayDB& tabla)
{
    PrepararAnticipo(tabla);
    for (int f = 0; f < kFilasAnticipo; ++f) tabla.SetValue(f, ColMes, NombreMes(f));
}

QString NombreMes(int fila) { return VB::NombreMes(fila + 1, true); }

// ---- Values -----------------------------------------------------------------

std::optional<double> NumeroTexto(const QString& texto)
{
    bool ok = false;
    const double v = VB::CDbl(texto, &ok);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<double> NumeroCelda(const QVariant& celda)
{
    if (vacia(celda)) return 0.0;
    if (celda.typeId() == QMetaType::QString) return NumeroTexto(celda.toString());
    bool ok = false;
    const double v = celda.toDouble(&ok);
    if (!ok) return NumeroTexto(textoCelda(celda));
    return v;
}

bool EsNumero(const QVariant& celda) { return !vacia(celda) && NumeroCelda(celda).has_value(); }

QString DosDecimales(double valor)
{
    return VB::Format(QVariant(Dinero::Redondear(valor)), QStringLiteral("Standard"));
}

void ImporteCelda(XArrayDB& tabla, int fila, int col, QString& texto, int enteros)
{
    const LecturaValores::Tecleado n = LecturaValores::LeerTecleado(texto, {enteros});
    if (n.Ok()) {
        // The cents the text shows, and nothing else.
        texto = n.Texto();
        tabla.SetValue(fila, col, n.Valor());
    } else {
        texto.clear();
        tabla.SetValue(fila, col, QString());
    }
}

// ---- Activities ---------------------------------------------------------------

void ZirodozoFila(XArrayDB& tabla, int fila)
{
    const std::optional<double> exento = NumeroCelda(tabla.Value(fila, ColExento));
    // A mark that cannot be read counts as exempt.
    if (!exento || *exento != 0) {
        tabla.SetValue(fila, ColZirodozo, 0.0);
        return;
    }
    // A base or rate its cell emptied (no number, or past the field's
    // capacity) counts as none: the tax follows what the line shows rather
    // than keeping the product of an amount no longer there.
    auto valor = [&](int col) -> std::optional<double> {
        const QVariant v = tabla.Value(fila, col);
        return enBlanco(v) ? 0.0 : NumeroCelda(v);
    };
    const std::optional<double> base = valor(ColBase);
    const std::optional<double> alicuota = valor(ColAlicuota);
    if (base && alicuota) tabla.SetValue(fila, ColZirodozo, *base * *alicuota / 100.0);
}

bool PasoCeldaImpAnual(XArrayDB& tabla, int fila, int col, QString& texto, const QVariant& antes)
{
    // The grid writes a cell only when its text was changed: one holding
    // exactly what it held keeps it, to the last decimal.
    const QVariant ahora = tabla.Value(fila, col);
    if (ahora.typeId() == antes.typeId() && ahora == antes) return false;
    switch (col) {
    case ColBase:
    case ColAlicuota:
        ImporteCelda(tabla, fila, col, texto, col == ColBase ? kEnterosImporte : kEnterosAlicuota);
        break;
    case ColExento:
        if (textoCelda(tabla.Value(fila, ColCodigo)).isEmpty() || textoCelda(tabla.Value(fila, ColActividad)).isEmpty())
            return false;
        break;
    case ColNumEmp:
        if (NumeroTexto(texto)) {
            texto = Utilidades().SoloDigitos(texto);
            tabla.SetValue(fila, col, texto);
        } else {
            texto.clear();
            tabla.SetValue(fila, col, QString());
        }
        return true;
    default:
        return false;
    }
    // An emptied cell beside an empty one, or a figure typed again as it
    // was, is no change: the line keeps its tax, or its lack of one.
    if (!mismaCifra(antes, tabla.Value(fila, col))) ZirodozoFila(tabla, fila);
    return true;
}

TotalesImpAnual TotalesActividades(const XArrayDB& tabla)
{
    TotalesImpAnual t;
    for (int f = 0; f < kFilasImpAnual; ++f) {
        const QVariant base = tabla.Value(f, ColBase);
        if (EsNumero(base)) t.base += *NumeroCelda(base);
        const QVariant zirodozo = tabla.Value(f, ColZirodozo);
        if (EsNumero(zirodozo)) t.zirodozo += *NumeroCelda(zirodozo);
        const std::optional<double> b = NumeroCelda(base);
        if (!b) continue; // a base that is not a number goes nowhere
        const std::optional<double> exento = NumeroCelda(tabla.Value(f, ColExento));
        const std::optional<double> alicuota = NumeroCelda(tabla.Value(f, ColAlicuota));
        if (!exento || *exento != 0)
            t.exento += *b;
        else if (!alicuota || *alicuota == 0)
            t.tasaCero += *b;
        else
            t.gravado += *b;
    }
    return t;
}

Distribucion SumTotal(const QString& noGravado, const QString& gravado, const QString& exento, const QString& tasaCero)
{
    auto valor = [](const QString& t) { return NumeroTexto(t).value_or(0); };
    Distribucion d;
    // The one box of the four the user types: read to the cent from its text.
    const LecturaValores::Tecleado ng = LecturaValores::LeerTecleado(noGravado, {kEnterosNoGravado});
    const double total = ng.Valor() + valor(gravado) + valor(exento) + valor(tasaCero);
    d.noGravado = ng.Ok() ? ng.Texto() : DosDecimales(0);
    d.gravado = DosDecimales(valor(gravado));
    d.exento = DosDecimales(valor(exento));
    d.tasaCero = DosDecimales(valor(tasaCero));
    d.total = DosDecimales(total);
    return d;
}

// ---- Monthly lines --------------------------------------------------------------

bool FechaPagoEnRango(const QDate& fecha)
{
    const int serial = VB::SerialFecha(fecha);
    return serial >= 2 && serial <= 72686; // 1/1/1900 to 1/1/2099
}

QString CompletarFechaPago(const QString& texto, const QDate& hoy, QString* mensaje)
{
    bool malo = false;
    QString t = Utilidades::CompletarFecha(texto, &malo);
    if (malo && mensaje) *mensaje = Utilidades::AvisoFormatoFecha(hoy);
    if (!t.isEmpty() && VB::IsDate(t) && !FechaPagoEnRango(VB::CDate(t))) {
        if (mensaje) *mensaje = QStringLiteral("La fecha ingresada no es válida...");
        t.clear();
    }
    return t;
}

void PasoCeldaAnticipo(XArrayDB& tabla, int fila, int col, QString& texto, const QDate& hoy, QStringList* mensajes)
{
    switch (col) {
    case ColMes:
        texto = NombreMes(fila);
        tabla.SetValue(fila, col, texto);
        return;
    case ColFechaPago: {
        QString mensaje;
        texto = CompletarFechaPago(texto, hoy, &mensaje);
        if (!mensaje.isEmpty() && mensajes) *mensajes << mensaje;
        tabla.SetValue(fila, col, texto);
        return;
    }
    case ColBaseMes:
    case ColAnticipo:
    case ColMinimo:
    case ColRetenciones:
    case ColDepositos:
        ImporteCelda(tabla, fila, col, texto, kEnterosImporte);
        return;
    default:
        return;
    }
}

TotalesAnticipo CalcularMeses(XArrayDB& tabla, int opcionMinimo)
{
    TotalesAnticipo t;
    for (int f = 0; f < kFilasAnticipo; ++f) {
        const QVariant anticipo = tabla.Value(f, ColAnticipo), minimo = tabla.Value(f, ColMinimo);
        if (EsNumero(anticipo) && EsNumero(minimo)) {
            const double a = *NumeroCelda(anticipo), m = *NumeroCelda(minimo);
            const double computado = a > m ? a : m;
            tabla.SetValue(f, ColTotalComp, computado);
            const QVariant retenciones = tabla.Value(f, ColRetenciones);
            if (EsNumero(retenciones))
                tabla.SetValue(f, ColSaldo, computado - *NumeroCelda(retenciones));
            else
                tabla.SetValue(f, ColSaldo, QString());
        } else {
            tabla.SetValue(f, ColTotalComp, QString());
            tabla.SetValue(f, ColSaldo, QString());
        }
        for (int c = ColBaseMes; c <= ColDepositos; ++c) {
            const QVariant v = tabla.Value(f, c);
            if (EsNumero(v)) t.columna[c] += *NumeroCelda(v);
        }
        const QVariant saldo = tabla.Value(f, ColSaldo);
        if (EsNumero(saldo) && *NumeroCelda(saldo) < 0) t.creditos += *NumeroCelda(saldo);
    }
    // The last month with a balance carries nothing into a later one.
    for (int f = kFilasAnticipo - 1; f >= 0; --f) {
        const QVariant saldo = tabla.Value(f, ColSaldo);
        if (!EsNumero(saldo)) continue;
        if (*NumeroCelda(saldo) < 0) t.creditos -= *NumeroCelda(saldo);
        break;
    }
    const double c3 = t.columna[ColAnticipo], c4 = t.columna[ColMinimo], c5 = t.columna[ColTotalComp];
    switch (opcionMinimo) {
    case 0:
        t.zirodozo = c5;
        break;
    case 1:
        t.zirodozo = c3 > c4 ? c3 : c4;
        break;
    case 2:
        if (c3 >= c4 && c3 >= c5)
            t.zirodozo = c3;
        else if (c4 >= c3 && c4 >= c5)
            t.zirodozo = c4;
        else
            t.zirodozo = c5;
        break;
    default:
        break;
    }
    t.retenciones = t.columna[ColRetenciones] + t.creditos;
    t.depositos = t.columna[ColDepositos];
    return t;
}

Saldo SaldoFinal(const QString& zirodozo, const QString& retenciones, const QString& depositos)
{
    auto valor = [](const QString& t) { return NumeroTexto(t).value_or(0); };
    // Compared in cents: the boxes hold two-decimal texts.
    const double d = Dinero::Redondear(valor(zirodozo) - valor(retenciones) - valor(depositos));
    Saldo s;
    if (d == 0) {
        s.favorTesca = s.favorContribuyente = DosDecimales(0);
    } else if (d < 0) {
        s.favorContribuyente = DosDecimales(-d);
    } else {
        s.favorTesca = DosDecimales(d);
    }
    return s;
}

// ---- Field leave checks -------------------------------------------------------------

// A year refused: kept as typed, and why (the years it takes, and what
// else it takes for them).
static Salida AnioRechazado(const QString& texto, const QString& campo, int desde, int hasta,
                            const QString& tambien = QString())
{
    return {texto, true,
            campo + QStringLiteral(" ingresado no es válido...\r\nIngrese un año entre ") + QString::number(desde) +
                QStringLiteral(" y ") + QString::number(hasta) + tambien + QLatin1Char('.')};
}

Salida SalidaPeriodo(const QString& texto, int anioActual)
{
    const std::optional<double> n = NumeroTexto(texto);
    if (!n) return {QString(), false};
    const auto fuera = [&] { return AnioRechazado(texto, QStringLiteral("El período"), 1950, anioActual + 99); };
    // The field is read as a 32-bit whole number: anything beyond is out of range.
    if (*n > std::numeric_limits<qint32>::max() || *n < std::numeric_limits<qint32>::min()) return fuera();
    const qint64 v = VB::CLng(*n);
    if (v > anioActual + 99 || v < 1950) return fuera();
    return {texto, false};
}

Salida SalidaAnioExencion(const QString& texto)
{
    const std::optional<double> n = NumeroTexto(texto);
    if (!n) return {QString(), false};
    // The two last digits of a year of the 1900s are taken for it: the box
    // says so when it refuses.
    const auto fuera = [&] {
        return AnioRechazado(texto, QStringLiteral("El año"), 1900, 2100,
                             QStringLiteral("; de 0 a 99 se toma como 1900 a 1999"));
    };
    if (*n > std::numeric_limits<qint32>::max() || *n < std::numeric_limits<qint32>::min()) return fuera();
    const qint64 v = VB::CLng(*n);
    if (v < 0) return fuera();
    if (v < 100) return {QString::number(v + 1900), false};
    if (v < 1900 || v > 2100) return fuera();
    return {texto, false};
}

QString SalidaNumero(const QString& texto, bool topeCien)
{
    const LecturaValores::Tecleado n = LecturaValores::LeerTecleado(texto, {kEnterosExencion});
    if (!n.Ok() || (topeCien && n.unidades > 10000)) return QString();
    return n.Texto();
}

QString SalidaNumEmpleados(const QString& texto)
{
    const std::optional<double> n = NumeroTexto(texto);
    return n ? VB::CStr(*n) : QString();
}

// ---- Key filters ----------------------------------------------------------------------

Separadores Separadores::Actuales()
{
    const Utilidades u;
    Separadores s;
    s.miles = primero(u.SeparadorMiles(), '.');
    s.decimal = primero(u.SeparadorDecimal(), ',');
    s.fecha = primero(u.SeparadorFecha(), '/');
    return s;
}

namespace {
// Rules 4 to 8 of the amount cells: a separator never first, the decimal one once.
int teclaImporte(const QString& texto, int tecla, const Separadores& s, bool separadores)
{
    if (separadores) {
        if (texto.isEmpty() && (tecla == s.miles || tecla == s.decimal)) return 0;
        if (tecla == s.miles) return tecla;
        if (tecla == s.decimal && !texto.contains(QChar(char16_t(s.decimal)))) return tecla;
    }
    return esDigito(tecla) ? tecla : 0;
}
} // namespace

int TeclaGrillaImpAnual(bool codigoVacio, int col, const QString& texto, int tecla, const Separadores& s)
{
    if (codigoVacio) return 0;
    if (tecla == 8 || tecla == 13) return tecla;
    return teclaImporte(texto, tecla, s, col != ColNumEmp);
}

int TeclaGrillaAnticipo(int col, const QString& texto, int tecla, const Separadores& s)
{
    if (col == ColTotalComp || col == ColSaldo) return tecla;
    if (col == ColFechaPago) {
        if (tecla == 13) return 0;
        if (tecla == 8 || esDigito(tecla)) return tecla;
        return s.fecha;
    }
    if (tecla == 8 || tecla == 13) return tecla;
    return teclaImporte(texto, tecla, s, true);
}

} // namespace CP02
