/*
 * Stateless conversions and calculations for the monthly return. Cells and boxes are read as
 * QVariant or text and turned into doubles under the regional profile, then formatted back with
 * Importe. A computation runs ImpuestoFila per line, then Totalizar over the array. ColumnaMinimo
 * and SentenciaMinimo build the minimum query for the caller to run; Mostrar formats the footers,
 * and ImpuestoPeriodo and Balance derive the period's tax and the balances from those footer
 * texts. The capacity checks and the grid key filter stand apart and share nothing.
 */
#include "monthly/CalculoSid3.h"

#include "platform/Grilla.h"
#include "platform/LecturaValores.h"
#include "platform/VB.h"

#include <algorithm>

namespace CalculoSid3 {

QString Importe(double valor) { return VB::Format(QVariant(valor), QStringLiteral("Standard")); }

QString Texto(const QVariant& celda)
{
    if (!celda.isValid() || celda.isNull()) return QString();
    // Texts are returned as they are; any other type goes through VB::CStr, so a double takes the
    // regional decimal symbol.
    if (celda.typeId() == QMetaType::QString) return celda.toString();
    return VB::CStr(celda);
}

bool EsNumero(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) return false;
    const int t = valor.typeId();
    // Numeric types count without parsing. Only text goes through VB::IsNumeric.
    if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong) return true;
    return VB::IsNumeric(Texto(valor));
}

double Numero(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) return 0;
    const int t = valor.typeId();
    if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong) return valor.toDouble();
    bool ok = false;
    const double d = VB::CDbl(Texto(valor), &ok);
    // A text CDbl cannot read gives 0, the same as EsNumero's false.
    return ok ? d : 0;
}

// "0,00" reads as a number equal to 0, so the line is not exempt; a non-numeric text is not exempt
// either.
bool Exenta(const QVariant& exento) { return EsNumero(exento) && Numero(exento) != 0; }

double ExentoGuardado(const QVariant& exento)
{
    const int t = exento.typeId();
    if (t == QMetaType::Double || t == QMetaType::Int || t == QMetaType::LongLong) return exento.toDouble();
    // The number the text begins with, read with the regional decimal symbol.
    const QString s = Texto(exento).trimmed();
    if (EsNumero(s)) return Numero(s);
    // Reached only for text that is not a whole number, for example "2 x", which VB::Val reads as
    // 2.
    return VB::Val(s);
}

QVariant ImpuestoFila(const QVariant& exento, const QVariant& base, const QVariant& alicuota)
{
    // The exempt result is the zero text, not a double; EsNumero and Numero still read it as 0 in
    // Totalizar.
    if (Exenta(exento)) return Cero();
    if (!EsNumero(base) || !EsNumero(alicuota)) return QVariant();
    // Example: base 1000 at rate 3.5 gives 35, unrounded.
    return QVariant(Numero(base) * Numero(alicuota) / 100.0);
}

Totales Totalizar(const XArrayDB& a)
{
    Totales t;
    // Walks the array's own bounds, not kFilas.
    for (int f = a.LowerBound(1); f <= a.UpperBound(1); ++f) {
        const QVariant impuesto = a.Value(f, ColZirodozo);
        if (EsNumero(impuesto)) t.impuesto += Numero(impuesto);
        const QVariant base = a.Value(f, ColBaseImp), alicuota = a.Value(f, ColAlicuota);
        const bool exenta = Exenta(a.Value(f, ColExento));
        // A base counts only when both base and rate read as numbers. Exemption is tested first,
        // so an exempt line at rate 3 adds to exento. A taxed line at rate 0 adds to tasaCero.
        if (EsNumero(base) && EsNumero(alicuota)) {
            if (exenta)
                t.exento += Numero(base);
            else if (Numero(alicuota) == 0)
                t.tasaCero += Numero(base);
            else
                t.gravado += Numero(base);
        }
        const QVariant minimo = a.Value(f, ColMinimo);
        // The minimum starts at 0, so only positive minimums of non-exempt lines can raise it.
        if (!exenta && EsNumero(minimo) && Numero(minimo) > t.minimo) t.minimo = Numero(minimo);
        const QString codigo = Texto(a.Value(f, ColCodigo));
        if (!codigo.isEmpty()) t.codigos << codigo;
    }
    return t;
}

QString ColumnaMinimo(const QString& numEmpleados)
{
    const double n = VB::Val(numEmpleados);
    // Any other value, such as 5, falls to Minimo3.
    if (n == 0 || n == 1) return QStringLiteral("Minimo1");
    if (n == 2) return QStringLiteral("Minimo2");
    return QStringLiteral("Minimo3");
}

QString SentenciaMinimo(const QString& columna, int cantidad)
{
    QStringList condiciones;
    // One bound placeholder per code, joined with OR. Example: "Minimo2" with 2 codes gives
    // "Select Max(Minimo2) From Nomencla Where Codigo = ? OR Codigo = ?".
    for (int k = 0; k < cantidad; ++k) condiciones << QStringLiteral("Codigo = ?");
    return QStringLiteral("Select Max(%1) From Nomencla Where ").arg(columna) +
        condiciones.join(QStringLiteral(" OR "));
}

Pies Mostrar(const Totales& t, double minimo)
{
    Pies p;
    p.minimo = Importe(minimo);
    // Example: taxed 100, exempt 50 and zero-rate 20 give a base footer of 150 and a total income
    // of 170.
    p.baseImp = Importe(t.gravado + t.exento);
    p.zirodozo = Importe(t.impuesto);
    p.gravado = Importe(t.gravado);
    p.exento = Importe(t.exento);
    p.tasaCero = Importe(t.tasaCero);
    p.totalIngreso = Importe(t.gravado + t.exento + t.tasaCero);
    return p;
}

QString ImpuestoPeriodo(const QString& pieMinimo, const QString& pieZirodozo)
{
    if (!EsNumero(pieMinimo) || !EsNumero(pieZirodozo)) return QString();
    // Compares the read numbers but returns the footer text itself, so the result keeps its
    // formatting. Example: minimum "150,00" against tax "120,00" gives "150,00".
    return Numero(pieZirodozo) < Numero(pieMinimo) ? pieMinimo : pieZirodozo;
}

namespace {
QString oCero(const QString& s) { return EsNumero(s) ? s : Cero(); }
} // namespace

namespace {
// A typed income box: to the cent; a figure past its capacity as it stands.
QString Ingreso(const QString& texto)
{
    const LecturaValores::Tecleado v = LecturaValores::LeerTecleado(texto, {kEnterosIngresos});
    // A figure too large stays as typed so that its refusal can name it; a non-number becomes the
    // zero amount.
    if (v.estado == LecturaValores::Tecleado::Excede) return texto;
    return v.Ok() ? v.Texto() : Cero();
}
} // namespace

Ingresos SumTotal(const QString& noGravado, const QString& exento, const QString& gravado)
{
    Ingresos r;
    r.noGravado = Ingreso(noGravado);
    r.exento = Ingreso(exento);
    r.gravado = Ingreso(gravado);
    // The totals are read back from the already formatted boxes, so they add the values to the
    // cent.
    r.totalExentos = Importe(Numero(r.noGravado) + Numero(r.exento));
    r.totalZirodozos = Importe(Numero(r.gravado) + Numero(r.totalExentos));
    return r;
}

Deducciones FavorContrib(const QString (&contrib)[4])
{
    Deducciones d;
    double suma = 0;
    for (int i = 0; i < 4; ++i) {
        d.contrib[i] = oCero(contrib[i]);
        suma += Numero(d.contrib[i]);
    }
    d.total = Importe(suma);
    return d;
}

Saldos Balance(const QString& alias0, const QString& alias1)
{
    Saldos s;
    s.alias0 = oCero(alias0);
    s.alias1 = oCero(alias1);
    const double a0 = Numero(s.alias0), a1 = Numero(s.alias1);
    // Example: a0 300 and a1 450 give the taxpayer 150 and the authority 0.
    s.favorContribuyente = Importe(std::max(a1 - a0, 0.0));
    s.favorTesca = Importe(std::max(a0 - a1, 0.0));
    return s;
}

QString RechazoImporte(const QString& campo, const QString& texto, int enteros)
{
    // Only an overflowing figure yields a message. A fitting figure or a non-number gives an empty
    // text.
    if (LecturaValores::LeerTecleado(texto, {enteros}).estado != LecturaValores::Tecleado::Excede) return QString();
    // The largest it takes: every digit a nine.
    LecturaValores::Tecleado mayor;
    mayor.estado = LecturaValores::Tecleado::Bien;
    // Every whole and decimal place gets a 9 in the integer of units. Texto then formats it as the
    // largest accepted amount.
    for (int k = 0; k < enteros + mayor.decimales; ++k) mayor.unidades = mayor.unidades * 10 + 9;
    return QStringLiteral("El importe de \"") + campo + QStringLiteral("\" no puede superar ") + mayor.Texto() +
        QStringLiteral("...");
}

QString Deposito(const QString& texto)
{
    const LecturaValores::Tecleado v = LecturaValores::LeerTecleado(texto, {kEnterosDeposito});
    if (v.estado == LecturaValores::Tecleado::Excede) return texto;
    return v.Ok() ? v.Texto() : Cero();
}

Tecla FiltroGrilla(const QString& codigo, const QString& textoCelda, int tecla, const QString& separadorMiles,
                   const QString& separadorDecimal)
{
    // Each separator is its first character. An empty one becomes -1, which matches no key.
    const int miles = separadorMiles.isEmpty() ? -1 : separadorMiles.at(0).unicode();
    const int decimal = separadorDecimal.isEmpty() ? -1 : separadorDecimal.at(0).unicode();
    // A line without a code swallows every key, Enter included, so no computation runs from it.
    if (codigo.isEmpty()) return {0, false};
    if (tecla == 8) return {tecla, false};
    if (tecla == 13) return {tecla, true};
    // A separator can never start an empty cell.
    if ((tecla == miles || tecla == decimal) && textoCelda.isEmpty()) return {0, false};
    if (tecla == miles) return {tecla, false};
    // A second decimal separator is swallowed. The thousands separator passes anywhere after the
    // first character.
    if (tecla == decimal && !textoCelda.contains(separadorDecimal)) return {tecla, false};
    // Digits pass; any other key, such as a letter or a minus sign, is swallowed.
    if (tecla >= '0' && tecla <= '9') return {tecla, false};
    return {0, false};
}

} // namespace CalculoSid3
