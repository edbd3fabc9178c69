/*
 * Implements the agents' payment rules declared in the header: period text, due dates, period
 * sums, index interest, lock messages, declaration numbers, the marking transaction and the slip's
 * bar-code text. Queries start from the taxpayer (CMD) joined to all its registration filings
 * (kUnion), then to a register table or Form_ARP, with the taxpayer id, the operation label and
 * the period bounds bound as values. A declaration runs HayPagoEnPeriodo, then BuscarNumero, then
 * NumeroNuevo only when no number exists, then Marcar, which confirms its transaction only after
 * checking that the number landed on the period's payments. Reads that fail come back as nullopt,
 * apart from "none".
 */
#include "agents/PagosARP.h"

#include "agents/ImportacionRegistro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "platform/FilaGuardada.h"
#include "platform/Transaccion.h"
#include "platform/VB.h"
#include "shell/Vencimientos.h"

#include <QDir>
#include <QSet>
#include <cmath>

namespace PagosARP {

namespace {
// Dia counts days from this origin, and Indice puts that count into its query as a plain number;
// e.g. 1900-01-01 gives 2.
const QDate kOrigen(1899, 12, 30);
qlonglong Dia(const QDate& d) { return kOrigen.daysTo(d); }

// Maps the operation to the exact label stored in Arp_Operacion: a case-insensitive "Percepción"
// becomes "Percepción", and anything else, even "", becomes "Retención".
QString Unir(const QString& op)
{
    return EsPercepcion(op) ? QStringLiteral("Percepción") : QStringLiteral("Retención");
}

// The register of an operation: table, prefix, date column, amount column.
struct Registro {
    QString tabla, prefijo, fecha, importe;
};
// Same fallback as Unir: any operation other than percepción selects the retention register.
Registro RegistroDe(const QString& op)
{
    if (EsPercepcion(op))
        return {QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_"),
                QStringLiteral("AgPer_Fecha_Percepcion"), QStringLiteral("AgPer_Imp_Percibido")};
    return {QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_"), QStringLiteral("AgRet_Fecha_Retencion"),
            QStringLiteral("AgRet_Imp_Retenido")};
}

// Every query appends a further join and a Where on CMD.CMD_ID to this, so sums and checks span
// every registration filing of the taxpayer.
const QString kUnion = QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) ");

// Gives nullopt only when the statement cannot be opened; no row and a NULL sum (SQL Sum over no
// rows) both give 0, so an empty period reads as a zero total.
std::optional<double> Suma(AccesoDatos& datos, const QString& sql, const QVariantList& v)
{
    Recordset rs;
    if (datos.AbrirConsulta(sql, rs, v) != 1) return std::nullopt;
    double s = 0;
    if (!rs.Eof()) {
        const QVariant x = rs.Campo(0);
        if (!x.isNull()) s = x.toDouble();
    }
    rs.Close();
    return s;
}

// Whether a statement finds a row; nullopt when it cannot be read.
std::optional<bool> Existe(AccesoDatos& datos, const QString& sql, const QVariantList& v)
{
    Recordset rs;
    if (datos.AbrirConsulta(sql, rs, v) != 1) return std::nullopt;
    // Only whether a first row exists matters; its fields are never read.
    const bool hay = !rs.Eof();
    rs.Close();
    return hay;
}
} // namespace

bool EsPercepcion(const QString& operacion)
{
    return operacion.compare(QStringLiteral("Percepción"), Qt::CaseInsensitive) == 0;
}
bool EsRetencion(const QString& operacion)
{
    return operacion.compare(QStringLiteral("Retención"), Qt::CaseInsensitive) == 0;
}

// Month and year zero-padded: 5 March 2003 gives "03/2003".
QString TextoPeriodo(const QDate& dia)
{
    return QStringLiteral("%1/%2").arg(dia.month(), 2, 10, QLatin1Char('0')).arg(dia.year(), 4, 10, QLatin1Char('0'));
}

Periodo LeerPeriodo(const QString& texto)
{
    Periodo p;
    const QString t = texto.trimmed();
    // Underscores are stripped before reading, and the month is the double from the first two
    // characters truncated to int; the year is read from the fourth character on.
    const int m = VB::CDbl(t.left(2).trimmed().replace(QLatin1Char('_'), QString()));
    QString resto = t.mid(3).trimmed().replace(QLatin1Char('_'), QString());
    int y = int(VB::CDbl(resto));
    // When both read as 0 the period stays Vacio with empty text and invalid dates.
    if (m == 0 && y == 0) return p;
    p.texto = t;
    // A year below 99 is taken as 2000 plus it: "03/5" becomes 2005 and the text "03/2005"; 99
    // itself is kept as 99 and fails the range check below.
    if (y < 99) {
        y += 2000;
        p.texto = t.left(3) + QString::number(y);
    }
    // On an invalid month or year, texto keeps the typed (possibly year-expanded) text and
    // desde/hasta stay invalid.
    if (m < 1 || m > 12) {
        p.estado = Periodo::MesInvalido;
        return p;
    }
    if (y < 1950 || y > 2100) {
        p.estado = Periodo::AnioInvalido;
        return p;
    }
    p.estado = Periodo::Valido;
    p.desde = QDate(y, m, 1);
    // Last day from the month's length: February 2024 gives 29.
    p.hasta = QDate(y, m, p.desde.daysInMonth());
    p.texto = TextoPeriodo(p.desde);
    return p;
}

QString MensajePeriodo(Periodo::Estado e)
{
    if (e == Periodo::MesInvalido) return QStringLiteral("Error en la especificación del mes...");
    if (e == Periodo::AnioInvalido) return QStringLiteral("Error en la especificación del año...");
    return QString();
}

QDate Vencimiento(const QDate& hasta)
{
    // A period that did not validate leaves hasta invalid; a null date comes back then, without
    // calling Vencimientos.
    if (!hasta.isValid()) return QDate();
    return Vencimientos::DelPeriodo(hasta.month(), hasta.year());
}

QString Importe(double v) { return Importacion::FormatoImporte(v); }

// Trace: imp 1000, dep 200, indVto 100, indPago 110 gives diff 10, interes 100, saldo 1.1*1000-200
// = 900, capital 200-100 = 100. A payment index at or below the due index clamps diff to 0, so
// interest is never negative; a negative imp takes no interest and saldo is imp - dep. Capital is
// the part of the deposit beyond the interest, 0 when the deposit does not exceed it.
Interes CalcularInteres(double imp, double dep, double indVto, double indPago)
{
    Interes r;
    if (imp < 0) {
        r.saldo = imp - dep;
    } else {
        double diff = indPago - indVto;
        if (diff <= 0) diff = 0;
        r.interes = diff * imp / 100;
        r.saldo = (diff / 100 + 1) * imp - dep;
    }
    r.capital = dep > r.interes ? dep - r.interes : 0;
    return r;
}

std::optional<double> TotalRegistro(AccesoDatos& datos, qlonglong cmdId, const QString& operacion, const QDate& desde,
                                    const QDate& hasta)
{
    // Table and column names come from RegistroDe, never from the caller, so only values are
    // bound; the date bounds are inclusive at both ends.
    const Registro r = RegistroDe(operacion);
    return Suma(datos,
                QStringLiteral("Select Sum(%1.%2) as Suma ").arg(r.tabla, r.importe) + kUnion +
                    QStringLiteral(" INNER JOIN %1 ON Form_Cp01.CP01_ID = %1.CP01_ID "
                                   " Where CMD.CMD_ID = ? AND %1.%2 >= ? AND %1.%2 <= ? ")
                        .arg(r.tabla, r.fecha),
                {cmdId, desde, hasta});
}

std::optional<double> DepositosPrevios(AccesoDatos& datos, qlonglong cmdId, const QString& operacion,
                                       const QDate& desde, const QDate& hasta)
{
    // Counts only deposits whose whole range lies inside the period (Arp_Desde at or after desde
    // and Arp_Hasta at or before hasta) and whose stored label matches the operation.
    return Suma(datos,
                QStringLiteral("Select Sum(Arp_Importe_Depositado) as SumDep ") + kUnion +
                    QStringLiteral(" INNER JOIN Form_ARP ON Form_Cp01.CP01_ID = Form_ARP.CP01_ID "
                                   " Where CMD.CMD_ID = ? AND Arp_Desde >= ? AND Arp_Hasta <= ? "
                                   " AND Arp_Operacion = ? "),
                {cmdId, desde, hasta, Unir(operacion)});
}

LecturaIndice Indice(AccesoDatos& datos, const QDate& dia)
{
    LecturaIndice l;
    Recordset rs;
    // estado stays Error when the query cannot be opened; from here on it is Falta unless the
    // first row's value converts to a number and its text is not blank, so a NULL or unreadable
    // index counts as missing.
    if (datos.AbrirConsulta(QStringLiteral("Select Indice from Indices Where Fecha = %1 ").arg(Dia(dia)), rs) != 1)
        return l;
    l.estado = LecturaIndice::Falta;
    if (!rs.Eof()) {
        const QVariant v = rs.Campo(0);
        bool ok = false;
        const double x = v.isNull() ? 0 : v.toDouble(&ok);
        if (ok && !v.toString().trimmed().isEmpty()) {
            l.estado = LecturaIndice::Bien;
            l.valor = x;
        }
    }
    rs.Close();
    return l;
}

QString MensajeFaltaIndice(bool vencimiento)
{
    return QStringLiteral("Ud. está tratando de ingresar una fecha de %1 para la cual no existe el índice de "
                          "actualiazación en el sistema...\r\nUd. debe tener cargado el índice correspondiente al "
                          "mes de pago...")
        .arg(vencimiento ? QStringLiteral("vencimiento") : QStringLiteral("pago"));
}

MarcasDDJJ::Marcas LeerMarcasPago(AccesoDatos& datos, qlonglong arpId)
{
    return MarcasDDJJ::Leer(datos, "Form_ARP", "Arp", arpId);
}

MarcasDDJJ::Borrado BorrarPago(AccesoDatos& datos, qlonglong arpId)
{
    return MarcasDDJJ::BorrarSinMarcas(datos, "Form_ARP", "Arp", arpId);
}

// Declarada names the period box and the declaration's filing date; Tardia names the period it was
// taken into (m.periodo) and the box's period as where the payment was made; Libre gives "",
// meaning no stop; on a delete, Borrada carries no closing sentence.
QString MensajeMarcas(const MarcasDDJJ::Marcas& m, const QString& periodo, bool guardar)
{
    const QString inicio = guardar ? QStringLiteral("El pago que desea guardar ya está incorporado en la DDJJ "
                                                    "mensual del período ")
                                   : QStringLiteral("El pago que desea borrar está incorporado en la DDJJ mensual "
                                                    "del período ");
    const QString fin = guardar ? QStringLiteral("Por tal motivo no puede almacenar las modificaciones...")
                                : QStringLiteral("Por tal motivo no puede borrarlo...");
    switch (m.estado) {
    case MarcasDDJJ::Marcas::Declarada:
        return inicio + periodo + QStringLiteral(" presentada el ") + m.fecha + QStringLiteral("\r\n") + fin;
    case MarcasDDJJ::Marcas::Tardia:
        return inicio + m.periodo + QStringLiteral(" aunque fue realizado en el período ") + periodo +
            QStringLiteral("\r\n") + fin;
    case MarcasDDJJ::Marcas::ErrorLectura:
        return Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), m.motivo);
    case MarcasDDJJ::Marcas::Borrada:
        return guardar ? QStringLiteral("El pago que desea guardar ya no existe: otro programa lo borró...\r\n") + fin
                       : QStringLiteral("El pago que desea borrar ya no existe: otro programa lo borró...");
    case MarcasDDJJ::Marcas::Libre:
        break;
    }
    return QString();
}

// ---- Declaration ----------------------------------------------------------------------------

namespace {
// The period's declared or taken-late payments of the operation.
QString CondicionDeclarada()
{
    // Two branches: payments inside the period that carry a declaration date and were not taken
    // late, or payments before the period with no declaration date that were taken late into this
    // period.
    return QStringLiteral(" Where CMD.CMD_ID = ? AND Arp_Operacion = ? AND "
                          " ((Arp_Desde >= ? AND Arp_Hasta <= ? AND Arp_FechaDDJJ Is Not Null "
                          "   AND Arp_Periodo_DDJJOutDate Is Null) "
                          "  OR (Arp_Desde < ? AND Arp_FechaDDJJ Is Null AND Arp_Periodo_DDJJOutDate = ?)) ");
}
// The order must match the six placeholders of CondicionDeclarada: taxpayer, operation, desde,
// hasta, desde again, then the period text.
QVariantList ValoresDeclarada(const Declaracion& d)
{
    return {d.cmdId, Unir(d.operacion), d.desde, d.hasta, d.desde, d.periodo};
}
const QString kUnionArp = QStringLiteral(" INNER JOIN Form_ARP ON Form_Cp01.CP01_ID = Form_ARP.CP01_ID ");
} // namespace

namespace {
// Where a declaration number is held: it is new when none of them holds it.
const char* const kChequeos[] = {
    "Select TOP 1 AgPer_DDJJNumForm From Form_AgentPercepcion Where AgPer_DDJJNumForm = ?",
    "Select TOP 1 AgRet_DDJJNumForm From Form_AgentRetencion Where AgRet_DDJJNumForm = ?",
    "Select TOP 1 Arp_DDJJNumForm From Form_ARP Where Arp_DDJJNumForm = ?",
};
} // namespace

std::optional<bool> HayPagoEnPeriodo(AccesoDatos& datos, const Declaracion& d)
{
    // Any payment of the operation whose range lies inside the period counts, declared or not.
    return Existe(datos,
                  QStringLiteral("Select TOP 1 Form_ARP.CP01_ID ") + kUnion + kUnionArp +
                      QStringLiteral(" Where CMD.CMD_ID = ? AND Arp_Operacion = ? AND Arp_Desde >= ? "
                                     " AND Arp_Hasta <= ? "),
                  {d.cmdId, Unir(d.operacion), d.desde, d.hasta});
}

std::optional<QString> BuscarNumero(AccesoDatos& datos, const Declaracion& d)
{
    Recordset rs;
    if (datos.AbrirConsulta(QStringLiteral("Select TOP 1 Arp_DDJJNumForm ") + kUnion + kUnionArp + CondicionDeclarada(),
                            rs, ValoresDeclarada(d)) != 1)
        return std::nullopt;
    QString n;
    // "" when no payment of the period is declared; otherwise the number on the first matching
    // row.
    if (!rs.Eof()) n = rs.Texto(QStringLiteral("Arp_DDJJNumForm"));
    rs.Close();
    return n;
}

// The folder is listed once, lowercased, before the draws; an empty folder name skips the file
// check. Each of up to 1000 draws from sortear is dropped when "ib16_" or "ap02_" plus it plus
// ".txt" exists, or when any of the three tables holds it.
QString NumeroNuevo(AccesoDatos& datos, const std::function<QString()>& sortear, const QString& carpetaArchivos)
{
    // The declaration files already in the folder, by name without regard to
    // case (a re-scrambled external file is named "Ap02_").
    QSet<QString> archivos;
    if (!carpetaArchivos.isEmpty())
        for (const QString& n : QDir(carpetaArchivos).entryList(QDir::Files)) archivos.insert(n.toLower());
    auto enArchivos = [&](const QString& n) {
        return archivos.contains(QStringLiteral("ib16_") + n + QStringLiteral(".txt")) ||
            archivos.contains(QStringLiteral("ap02_") + n + QStringLiteral(".txt"));
    };
    for (int intento = 0; intento < 1000; ++intento) {
        const QString n = sortear();
        if (enArchivos(n)) continue;
        bool libre = true;
        for (const char* sql : kChequeos) {
            const std::optional<bool> hay = Existe(datos, QString::fromLatin1(sql), {n});
            // A check that cannot be read rejects the draw, never accepts it, so a database that
            // cannot be read uses up all 1000 draws and "" comes back.
            if (!hay || *hay) {
                libre = false;
                break;
            }
        }
        if (libre) return n;
    }
    return QString();
}

bool Marcar(AccesoDatos& datos, const Declaracion& d, const QString& numero, const QDate& hoy, QString* error,
            const std::function<void()>& alPasarARegistro)
{
    auto falla = [&](const QString& e) {
        // A given text wins; an empty one takes the database's last error. error may be null.
        if (error) *error = e.isEmpty() ? datos.UltimoError() : e;
        return false;
    };
    const QString op = Unir(d.operacion);
    Transaccion t(datos);
    if (!t.Iniciada()) return falla(t.Error());
    // A taxpayer another program deleted has no payments left to declare: named as gone.
    if (!PadreGuardado(datos, QStringLiteral("CMD"), QStringLiteral("CMD_ID"), d.cmdId)) return falla(QString());
    auto ejecutar = [&](const QString& sql, const QVariantList& v) {
        // Ejecutar hands back the given text on success; any other text it returns counts as a
        // failure.
        return datos.Ejecutar(sql, QStringLiteral("OK"), v).compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
    };
    // The taxpayer's rows, over every registration filing.
    const QString deCmd = QStringLiteral(" CP01_ID IN (Select CP01_ID From Form_Cp01 Where Cmd_ID = ?) ");

    // Payments, unless the period's are already declared.
    const std::optional<bool> pagos =
        Existe(datos, QStringLiteral("Select TOP 1 Arp_FechaDDJJ ") + kUnion + kUnionArp + CondicionDeclarada(),
               ValoresDeclarada(d));
    // When the period is already declared, the payment updates are skipped, and the final check
    // passes only if numero is the number already held, as BuscarNumero returns it.
    if (!pagos) return falla(QString());
    if (!*pagos) {
        // A new number was found free before the printer was chosen; another
        // program may have filed a declaration under it since.
        for (const char* sql : kChequeos) {
            const std::optional<bool> usado = Existe(datos, QString::fromLatin1(sql), {numero});
            if (!usado) return falla(QString());
            if (*usado)
                return falla(QStringLiteral("El número de declaración %1 ya lo tomó otra declaración...").arg(numero));
        }
        // Payments inside the period and not taken late get today as declaration and filing date,
        // plus the number.
        if (!ejecutar(QStringLiteral("UPDATE Form_ARP SET Arp_FechaDDJJ = ?, Arp_DDJJNumForm = ?, "
                                     "Arp_DDJJFechaPres = ? Where") +
                          deCmd +
                          QStringLiteral(" AND Arp_Operacion = ? AND Arp_Desde >= ? AND Arp_Hasta <= ? "
                                         " AND Arp_Periodo_DDJJOutDate Is Null"),
                      {hoy, numero, hoy, d.cmdId, op, d.desde, d.hasta}))
            return falla(QString());
        // Earlier payments never declared and never taken late are taken late into d.periodo, with
        // number and filing date but no declaration date; their range (Arp_Desde before desde) is
        // disjoint from the first update's.
        if (!ejecutar(QStringLiteral("UPDATE Form_ARP SET Arp_Periodo_DDJJOutDate = ?, Arp_DDJJNumForm = ?, "
                                     "Arp_DDJJFechaPres = ? Where") +
                          deCmd +
                          QStringLiteral(" AND Arp_Operacion = ? AND Arp_Desde < ? AND Arp_FechaDDJJ Is Null "
                                         " AND Arp_Periodo_DDJJOutDate Is Null"),
                      {d.periodo, numero, hoy, d.cmdId, op, d.desde}))
            return falla(QString());
    }

    // Runs even when the payments were already declared and nothing was updated.
    if (alPasarARegistro) alPasarARegistro();
    // Register rows, by taxpayer only: a register holds one operation.
    const Registro r = RegistroDe(op);
    const QString p = r.prefijo;
    // The same two branches as CondicionDeclarada, on the register's date column and prefixed
    // columns, without an operation filter.
    const std::optional<bool> filas = Existe(
        datos,
        QStringLiteral("Select TOP 1 %1FechaDDJJ From %2 Where").arg(p, r.tabla) + deCmd +
            QStringLiteral(" AND ((%1FechaDDJJ Is Not Null AND %2 >= ? AND %2 <= ? AND %1Periodo_DDJJOutDate Is Null)"
                           " OR (%2 < ? AND %1FechaDDJJ Is Null AND %1Periodo_DDJJOutDate = ?))")
                .arg(p, r.fecha),
        {d.cmdId, d.desde, d.hasta, d.desde, d.periodo});
    if (!filas) return falla(QString());
    if (!*filas) {
        // Register rows dated inside the period and not taken late get the declaration date,
        // number and filing date.
        if (!ejecutar(QStringLiteral("UPDATE %2 SET %1FechaDDJJ = ?, %1DDJJNumForm = ?, %1DDJJFechaPres = ? Where")
                              .arg(p, r.tabla) +
                          deCmd +
                          QStringLiteral(" AND %2 >= ? AND %2 <= ? AND %1Periodo_DDJJOutDate Is Null").arg(p, r.fecha),
                      {hoy, numero, hoy, d.cmdId, d.desde, d.hasta}))
            return falla(QString());
        // Earlier register rows never declared are taken late into d.periodo, as with the
        // payments.
        if (!ejecutar(
                QStringLiteral("UPDATE %2 SET %1Periodo_DDJJOutDate = ?, %1DDJJNumForm = ?, %1DDJJFechaPres = ? Where")
                        .arg(p, r.tabla) +
                    deCmd +
                    QStringLiteral(" AND %2 < ? AND %1FechaDDJJ Is Null AND %1Periodo_DDJJOutDate Is Null")
                        .arg(p, r.fecha),
                {d.periodo, numero, hoy, d.cmdId, d.desde}))
            return falla(QString());
    }
    // Done only when the database holds the number on the period's payments:
    // an update that matched no row (the payments gone, or moved to another
    // filing meanwhile) would let the window print and file a number nobody holds.
    const std::optional<bool> marcado =
        Existe(datos,
               QStringLiteral("Select TOP 1 Arp_DDJJNumForm ") + kUnion + kUnionArp +
                   QStringLiteral(" Where CMD.CMD_ID = ? AND Arp_Operacion = ? AND Arp_Desde >= ? AND Arp_Hasta <= ? "
                                  " AND Arp_FechaDDJJ Is Not Null AND Arp_Periodo_DDJJOutDate Is Null "
                                  " AND Arp_DDJJNumForm = ? "),
               {d.cmdId, op, d.desde, d.hasta, numero});
    if (!marcado) return falla(QString());
    if (!*marcado) return falla(QStringLiteral("Ningún pago del período quedó marcado con la declaración ") + numero);
    // The commit comes only after the check above; a failed commit reports the transaction's own
    // error.
    if (!t.Confirmar()) return falla(t.Error());
    return true;
}

QString MensajeFechaDDJJ(const QDate& hoy, const QDate& hasta, const QString& periodo)
{
    // A declaration may be filed only after the period's last day: with hasta 2003-03-31, today
    // 2003-03-31 gets a message naming 2003-04-01 (as VB::CStr writes it), and today 2003-04-01
    // gets "".
    if (hoy > hasta) return QString();
    return QStringLiteral("La DDJJ para el período ") + periodo + QStringLiteral(" no puede realizarse antes de ") +
        VB::CStr(hasta.addDays(1));
}

QString PreguntaDDJJ(const QString& periodo, const QString& operacion)
{
    return QStringLiteral("UD. está por confeccionar la DDJJ mensual del período ") + periodo +
        QStringLiteral(".\r\nUna vez realizado todos los pagos que queden incluídos en ésta DDJJ quedarán "
                       "bloqueados para modificar y/o borrar, el mismo efecto se traslada para todas los registros "
                       "de ") +
        operacion +
        QStringLiteral("...\r\nSi necesita borrar una DDJJ ingrese en el botón Información (Info.)  .\r\n\r\n"
                       "Está seguro que desea realizar la DDJJ...");
}

// Drops every non-digit and pads with zeros on the left, never cutting: "03/2003" at width 6 gives
// "032003", and a longer result tells CodigoBarras the field overflowed.
QString Digitos(const QString& texto, int ancho)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d.rightJustified(ancho, QLatin1Char('0'));
}

std::optional<QString> CodigoBarras(const QString& numAgente, const QString& periodo, const QString& numero,
                                    const QString& fechaPago, const QString& importe, QString* rechazo)
{
    auto rechazar = [rechazo](const QString& texto) -> std::optional<QString> {
        if (rechazo) *rechazo = texto;
        return std::nullopt;
    };
    constexpr qint64 kMaximo = 999999999999; // 9.999.999.999,99 in cents
    bool ok = false;
    // The amount box's text is read as a number; a text that is no number is refused before any
    // field is built.
    const double valor = VB::CDbl(importe.trimmed(), &ok);
    if (!ok) return rechazar(QStringLiteral("Ingrese el importe a depositar..."));
    // Past the maximum the rounding to cents is of no interest.
    const qint64 centavos = Dinero::Centesimos(valor).value_or(valor < 0 ? -1 : kMaximo + 1);
    if (centavos < 0)
        return rechazar(QStringLiteral("El importe a depositar no puede ser negativo: el código de barras de la "
                                       "boleta no lleva signo..."));
    if (centavos > kMaximo)
        return rechazar(QStringLiteral("El importe a depositar no cabe en el código de barras de la boleta "
                                       "(hasta 9.999.999.999,99)..."));
    // Campo keeps references to the arguments, which outlive the loop.
    struct Campo {
        const QString& texto;
        int ancho;
        const char* nombre;
    };
    QString t;
    // Fixed order and widths, 5+6+7+8 digits, then 12 for the amount: 38 digits in all.
    for (const Campo& c : {Campo{numAgente, 5, "El número de agente"}, Campo{periodo, 6, "El período"},
                           Campo{numero, 7, "El número de boleta"}, Campo{fechaPago, 8, "La fecha de pago"}}) {
        const QString d = Digitos(c.texto, c.ancho);
        if (d.size() > c.ancho)
            return rechazar(QString::fromUtf8(c.nombre) +
                            QStringLiteral(" no cabe en el código de barras de la boleta..."));
        t += d;
    }
    // 1234,50 gives 123450 cents and "000000123450".
    t += QStringLiteral("%1").arg(centavos, 12, 10, QLatin1Char('0'));
    // Cleared on success so an earlier refusal does not linger.
    if (rechazo) rechazo->clear();
    return t;
}

} // namespace PagosARP
