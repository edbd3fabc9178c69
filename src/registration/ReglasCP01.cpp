/*
 * Keeps the registration filing's rules that work on the database: which step a chosen trámite
 * leads to, the presentation-date checks, and the saving and loading of the ten-row activity
 * arrays into their line tables. A grid number picks its line table through TablaDeGrilla.
 * SentenciaLinea decides which rows become INSERT statements, and LineasEscritas applies the same
 * test to show what a save keeps. CopiarComercios copies a filing's stores and their lines inside
 * one transaction. The delete functions count the documents that go with a filing, then check the
 * filing and those counts again inside the transaction that deletes.
 */
#include "registration/ReglasCP01.h"

#include "platform/AccesoDatos.h"
#include "platform/FilaGuardada.h"
#include "platform/Grilla.h"
#include "platform/Regional.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

#include <QRegularExpression>

namespace CP01 {

namespace {
// Indexed 0..5 by CaptionTramite; NumeroTramite reads the leading digit back, for example "3 -
// Modificar Datos" gives 3.
const char* const kTramites[] = {"1 - Inscripción",       "2 - Reinscripción",         "3 - Modificar Datos",
                                 "4 - Apertura Comercio", "5 - Alta/Baja Actividades", "6 - Cese Total"};

QString numeroLinea(const QString& celda)
{
    // A blank cell goes into the statement as an unquoted null and is not formatted.
    if (celda.trimmed().isEmpty()) return QStringLiteral("null");
    return MiModulo::FormatoNumero(celda, -1, QStringLiteral("Null"));
}

QString fechaLinea(const QString& celda)
{
    // An unreadable date or a serial of 0 or less is written as null; any other date is written as
    // its serial number, unquoted.
    const QDate f = VB::CDate(celda.trimmed());
    if (!f.isValid()) return QStringLiteral("null");
    const int serie = VB::SerialFecha(f);
    return serie > 0 ? QString::number(serie) : QStringLiteral("null");
}

// The exemption mark as the table takes it: a number as typed (whole part),
// the yes/no texts a reload may give, else no.
QString exentoLinea(const QString& celda)
{
    // Traces: "" and "Falso" give "0", "Verdadero" gives "-1", and any other text goes through
    // FormatoNumero, with "0" as its fallback.
    const QString t = celda.trimmed();
    if (t.isEmpty()) return QStringLiteral("0");
    if (t.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("Verdadero"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("-1");
    if (t.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("Falso"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return MiModulo::FormatoNumero(t, 0, QStringLiteral("0"));
}

// Only the exact text "OK" from Ejecutar counts as success.
bool ok(const QString& r) { return r == QLatin1String("OK"); }
} // namespace

// 0..5 come from the table, kOpcionListado gives the listing caption, and any other index gives an
// empty text.
QString CaptionTramite(int indice)
{
    if (indice >= 0 && indice < 6) return QString::fromUtf8(kTramites[indice]);
    if (indice == kOpcionListado)
        return QStringLiteral("Modificar y/o Imprimir los datos de un formulario ya ingresado");
    return QString();
}

int NumeroTramite(const QString& tramite)
{
    // Only the first character is read: "" or "X..." gives 0, and a text beginning with two digits
    // gives only the first.
    if (tramite.isEmpty() || !tramite.at(0).isDigit()) return 0;
    return tramite.at(0).digitValue();
}

Paso DecidirTramite(int opcion, int tipoUltimo)
{
    // Tested in this order: the listing first. Then, after a last filing of type 6, every option
    // except 1 leads to SoloReinscripcion, option 0 included. Example: tipoUltimo 6 with opcion 0
    // gives SoloReinscripcion, and with opcion 1 gives DesdeUltimo.
    if (opcion == kOpcionListado) return Paso::Listado;
    if (tipoUltimo == 6 && opcion != 1) return Paso::SoloReinscripcion;
    if (opcion == 0) return Paso::PaginaPersonas;
    return Paso::DesdeUltimo;
}

// Newest presentation date first, with the highest ID breaking ties, so the first row read is the
// latest filing.
QString OrdenActual() { return QStringLiteral(" Order by CP01_FechaPres Desc, CP01_ID Desc "); }

std::optional<int> TipoUltimoTramite(AccesoDatos& datos, qlonglong cmdId)
{
    Recordset rs;
    const QString sql =
        QStringLiteral("Select CP01_Tramite from Form_Cp01 Where Cmd_ID = ") + QString::number(cmdId) + OrdenActual();
    // Three outcomes: nullopt when the query fails, -1 when the taxpayer has no filing, otherwise
    // the filing's first digit.
    if (datos.AbrirConsulta(sql, rs) != 1) return std::nullopt;
    if (rs.Eof()) return -1;
    const QString t = rs.Texto(QStringLiteral("CP01_Tramite"));
    // The first character read as a number: a text not starting with a digit counts 0.
    return NumeroTramite(t);
}

int PaginaDelTramite(const QString& tramite)
{
    static const std::pair<const char*, int> patrones[] = {
        {"*Razón*Social*", 0}, {"*Domicilio*", 2}, {"*Actividades*", 3}, {"*Otros*datos*", 1}};
    // The patterns are tested in this order and the first match wins: a text holding both
    // "Domicilio" and "Actividades" gives 2. -1 means no page matched.
    for (const auto& [p, pagina] : patrones)
        if (VB::Like(tramite, QString::fromUtf8(p), true)) return pagina;
    return -1;
}

QString FechaCorta(const QDate& fecha) { return VB::Format(QVariant(fecha), QStringLiteral("Short Date")); }

QDate LeerFechaPresentacion(const QString& respuesta, bool* formatoMalo)
{
    QString t = respuesta.trimmed();
    const QString sep = MiModulo::Util().SeparadorFecha();
    // Blanks become the regional date separator, or "/" when none is set: "5 3" becomes "5/3"
    // before CompletarFecha fills it out.
    t.replace(QLatin1Char(' '), sep.isEmpty() ? QStringLiteral("/") : sep);
    return VB::CDate(Utilidades::CompletarFecha(t, formatoMalo));
}

QString RechazoDiaHabil(const QDate& fecha)
{
    // Weekday numbers 1 and 7, VB's default numbering for Sunday and Saturday, are rejected; an
    // empty text means the date is accepted.
    const int d = VB::Weekday(fecha);
    if (d != 1 && d != 7) return QString();
    return QStringLiteral("El día ") + FechaCorta(fecha) + QStringLiteral(" es ") + VB::NombreDia(d) +
        QStringLiteral(" solo se admiten días hábiles de Lunes a Viernes...");
}

const QStringList& CaptionsActividad()
{
    // One caption per array column, in the same order as the Col indices.
    static const QStringList c = {QStringLiteral("Actividad"),  QStringLiteral("Denominación"),
                                  QStringLiteral("Alic."),      QStringLiteral("Num Emp/Hab"),
                                  QStringLiteral("Minimo"),     QStringLiteral("Fecha Inicio"),
                                  QStringLiteral("Fecha Cese"), QStringLiteral("Exenta")};
    return c;
}

void PrepararArray(XArrayDB& array)
{
    // Rows 0..9 and one column per activity field; Clear empties the values, so a reused array
    // keeps no old rows.
    array.ReDim(0, kFilasActividad - 1, 0, kColumnasActividad - 1);
    array.Clear();
}

TablaLineas TablaDeGrilla(int grilla)
{
    // Grids 2 and 3 and any other number, 1 included, use a table keyed by CP01_ID; only grid 4,
    // the store's lines, is keyed by Com_ID.
    switch (grilla) {
    case 2:
        return {QStringLiteral("Form_Cp01_Act2"), QStringLiteral("CP01_ID")};
    case 3:
        return {QStringLiteral("Form_Cp01_Act3"), QStringLiteral("CP01_ID")};
    case 4:
        return {QStringLiteral("Form_Cp01_Com_Act"), QStringLiteral("Com_ID")};
    default:
        return {QStringLiteral("Form_Cp01_Act"), QStringLiteral("CP01_ID")};
    }
}

QStringList FilaDe(const XArrayDB& array, int fila)
{
    QStringList r;
    for (int c = 0; c < kColumnasActividad; ++c) r << VB::CStr(array.Value(fila, c));
    return r;
}

QString SentenciaLinea(const TablaLineas& t, qlonglong clave, const QStringList& fila)
{
    // A row is skipped, with an empty statement, when it has fewer columns, no code, or a start
    // date that is not a date, so a row without a start date is never saved.
    if (fila.size() < kColumnasActividad || fila[ColCodigo].trimmed().isEmpty() ||
        !VB::CDate(fila[ColFecha].trimmed()).isValid())
        return QString();
    QString s = QStringLiteral("INSERT INTO ") + t.tabla + QStringLiteral(" (") + t.columnaClave +
        QStringLiteral(", Act_Codigo, Act_Denominacion, Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Fecha, "
                       "Act_FhCese, Act_Exento) ");
    s += QStringLiteral(" VALUES  (") + QString::number(clave) + QStringLiteral(", ");
    // Texts are quoted through SqlTexto; numbers and dates go in unquoted, or as null.
    s += QLatin1Char(' ') + SqlTexto(fila[ColCodigo]) + QStringLiteral(", ");
    s += QLatin1Char(' ') + SqlTexto(fila[ColDenominacion]) + QStringLiteral(", ");
    s += numeroLinea(fila[ColAlicuota]) + QStringLiteral(", ");
    s += numeroLinea(fila[ColNumEmp]) + QStringLiteral(", ");
    s += numeroLinea(fila[ColMinimo]) + QStringLiteral(", ");
    s += fechaLinea(fila[ColFecha]) + QStringLiteral(", ");
    s += fechaLinea(fila[ColFhCese]) + QStringLiteral(", ");
    s += exentoLinea(fila[ColExento]) + QStringLiteral(" ) ");
    return s;
}

ResultadoLineas GuardarLineas(AccesoDatos& datos, const TablaLineas& t, qlonglong clave, const XArrayDB& array)
{
    ResultadoLineas r;
    const QString borrar = QStringLiteral("Delete FROM ") + t.tabla + QStringLiteral(" Where ") + t.columnaClave +
        QStringLiteral(" = ") + QString::number(clave);
    // When the delete fails, no insert is tried and borrado reports it.
    if (!ok(datos.Ejecutar(borrar, QStringLiteral("OK")))) {
        r.borrado = false;
        r.error = datos.UltimoError();
        return r;
    }
    for (int f = array.LowerBound(1); f <= array.UpperBound(1); ++f) {
        const QStringList fila = FilaDe(array, f);
        const QString sql = SentenciaLinea(t, clave, fila);
        // Rows SentenciaLinea skips count neither as saved nor as failed.
        if (sql.isEmpty()) continue;
        if (ok(datos.Ejecutar(sql, QStringLiteral("OK")))) {
            ++r.guardadas;
        } else {
            r.fallidas << fila[ColCodigo].trimmed();
            if (r.error.isEmpty()) r.error = datos.UltimoError();
        }
    }
    return r;
}

bool CargarLineas(AccesoDatos& datos, const TablaLineas& t, qlonglong clave, XArrayDB& array)
{
    // Read into a array of its own: a read that fails leaves the grid's array
    // as it was (an emptied one would be saved as "no activity").
    XArrayDB leidas;
    PrepararArray(leidas);
    Recordset rs;
    // Act_Exento is a number; files made before it was declared one keep a
    // yes/no column, whose stored number is read as it is, not as yes/no.
    const QString sql =
        QStringLiteral("Select Act_Codigo, Act_Denominacion, Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Fecha, "
                       "Act_FhCese, Act_Exento * 1 AS Act_Exento  FROM ") +
        t.tabla + QStringLiteral(" Where ") + t.columnaClave + QStringLiteral(" = ") + QString::number(clave) +
        QStringLiteral(" ORDER BY Act_ID ");
    if (datos.AbrirConsulta(sql, rs) != 1) return false;
    // At most ten rows are read, and further rows are left unread. Columns are taken by position,
    // so the select list must stay in Col index order.
    for (int f = 0; !rs.Eof() && f < kFilasActividad; rs.MoveNext(), ++f) {
        for (int c = 0; c < kColumnasActividad; ++c) {
            QString v = VB::CStr(rs.Campo(c));
            if (c == ColCodigo) v = v.trimmed();
            leidas.SetValue(f, c, v);
        }
    }
    rs.Close();
    // Replaced only after the whole read has succeeded.
    array = leidas;
    return true;
}

// Packs the rows SentenciaLinea would write into the top rows, in their order, with codes trimmed
// as CargarLineas trims them. The key 1 is used only to run the test.
XArrayDB LineasEscritas(const TablaLineas& t, const XArrayDB& array)
{
    XArrayDB r;
    PrepararArray(r);
    int destino = 0;
    for (int f = array.LowerBound(1); f <= array.UpperBound(1) && destino < kFilasActividad; ++f) {
        const QStringList fila = FilaDe(array, f);
        if (SentenciaLinea(t, 1, fila).isEmpty()) continue;
        for (int c = 0; c < kColumnasActividad; ++c)
            r.SetValue(destino, c, c == ColCodigo ? QVariant(fila[c].trimmed()) : array.Value(f, c));
        ++destino;
    }
    return r;
}

QString TramiteBorrado()
{
    return QStringLiteral("El trámite ya no está en la base de datos: otro programa lo borró...");
}

QString ComercioBorrado()
{
    return QStringLiteral("El comercio ya no está en la base de datos: otro programa lo borró...");
}

ResultadoCopia CopiarComercios(AccesoDatos& datos, qlonglong origen, qlonglong destino)
{
    ResultadoCopia r;
    // A key of 0 or less returns the result untouched, with no database access.
    if (origen <= 0 || destino <= 0) return r;
    // Part of the caller's save when it runs one (then a savepoint). The
    // stores copied are those the file holds inside it: one another program
    // deletes or adds meanwhile is not copied as it was read before.
    Transaccion t(datos);
    // Undoes the transaction, zeroes both counts, and keeps the given error or, when it is empty,
    // the database's last error.
    auto fallar = [&](const QString& e) {
        r.ok = false;
        r.error = e.isEmpty() ? datos.UltimoError() : e;
        t.Deshacer();
        r.comercios = 0;
        r.lineas = 0;
        return r;
    };
    if (!t.Iniciada()) return fallar(t.Error());
    Recordset fuentes;
    // Unread is not "no stores": the new filing would be saved without them.
    if (datos.AbrirConsulta(
            QStringLiteral("Select * from Form_Cp01_Comercios Where Cp01_ID = ") + QString::number(origen), fuentes) !=
        1)
        return fallar(QString());
    // No stores to copy: both counts stay 0.
    if (fuentes.Eof()) return r;
    // Stores are not copied under a filing another program deleted.
    if (!PadreGuardado(datos, QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID"), destino))
        return fallar(QString());
    Recordset nuevosCom, nuevasAct;
    // These editable sets are used only to append rows; the key 0 keeps them from loading existing
    // rows.
    if (datos.AbrirConsultaEditable(QStringLiteral("Select * from Form_Cp01_Comercios Where Cp01_ID = 0 "),
                                    nuevosCom) != 1 ||
        datos.AbrirConsultaEditable(QStringLiteral("Select * from Form_Cp01_Com_Act Where Act_ID = 0 "), nuevasAct) !=
            1)
        return fallar(QString());

    for (; !fuentes.Eof(); fuentes.MoveNext()) {
        nuevosCom.AddNew();
        // Field 0 takes the new parent key, and copying starts at field 2, because field 1 is the
        // row's own key. Values whose text is empty are skipped, so the new row keeps its
        // defaults.
        nuevosCom.Poner(0, destino);
        for (int i = 2; i < fuentes.CantidadCampos(); ++i) {
            const QVariant v = fuentes.Campo(i);
            if (!VB::CStr(v).isEmpty()) nuevosCom.Poner(i, v);
        }
        if (!nuevosCom.Update()) return fallar(QString());
        QVariant k = nuevosCom.Campo(1);
        // The new store's key is read from field 1 after Update; when that is not a positive
        // number, UltimaClave is used instead.
        const qlonglong nuevoCom =
            k.isValid() && !k.isNull() && k.toLongLong() > 0 ? k.toLongLong() : datos.UltimaClave();
        ++r.comercios;

        Recordset lineas;
        // The source store's lines are found through the source's own key (field 1), not the new
        // one.
        const QString sql = QStringLiteral("Select * from Form_Cp01_Com_Act Where Com_ID = ") +
            QString::number(fuentes.Campo(1).toLongLong());
        if (datos.AbrirConsulta(sql, lineas) != 1) return fallar(QString());
        for (; !lineas.Eof(); lineas.MoveNext()) {
            nuevasAct.AddNew();
            nuevasAct.Poner(0, nuevoCom);
            for (int i = 2; i < lineas.CantidadCampos(); ++i) {
                const QVariant v = lineas.Campo(i);
                if (!VB::CStr(v).isEmpty()) nuevasAct.Poner(i, v);
            }
            if (!nuevasAct.Update()) return fallar(QString());
            ++r.lineas;
        }
        lineas.Close();
    }
    nuevosCom.Close();
    nuevasAct.Close();
    // A failed commit is handled by fallar, which undoes everything and zeroes the counts.
    if (!t.Confirmar()) return fallar(t.Error());
    return r;
}

namespace {
bool mismos(const DocumentosQueSeBorran& a, const DocumentosQueSeBorran& b)
{
    // All five counts must match; their totals alone are not compared.
    return a.mensuales == b.mensuales && a.anuales == b.anuales && a.agentes == b.agentes && a.planes == b.planes &&
        a.boletas == b.boletas;
}

// The deletes of filings in one transaction: the lines of their stores, the
// stores, the lines of the businesses, then the filings themselves. What the
// user agreed to is checked inside it, where no other program can change it
// before the deletes: the filing chosen still stored (`cp01Id`, 0 for every
// filing) and, with `acordados`, the same documents going with it.
QString borrarDonde(AccesoDatos& datos, const QString& filtroCp01, qlonglong cmdId, qlonglong cp01Id,
                    const DocumentosQueSeBorran* acordados)
{
    // The set of filings matching the filter, reused by every delete below.
    const QString enTramites =
        QStringLiteral(" (Select CP01_ID from Form_Cp01 Where ") + filtroCp01 + QStringLiteral(") ");
    Transaccion t(datos);
    if (!t.Iniciada()) return QStringLiteral("Error: ") + t.Error();
    // Checked only when a single filing is named; deleting every filing passes 0.
    if (cp01Id > 0) {
        const std::optional<bool> hay =
            FilaGuardada(datos, QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID"), cp01Id);
        if (!hay) return QStringLiteral("Error: ") + datos.UltimoError();
        if (!*hay) return TramiteBorrado();
    }
    if (acordados) {
        // Counted again inside the transaction: any difference from what the user agreed to
        // returns DocumentosCambiados before anything is deleted.
        const DocumentosQueSeBorran ahora = ContarDocumentosQueSeBorran(datos, cmdId, cp01Id);
        if (!ahora.ok) return QStringLiteral("Error: ") + ahora.error;
        if (!mismos(ahora, *acordados)) return DocumentosCambiados();
    }
    // Store lines go first, because they are found through the stores. The filings go last,
    // because every subquery selects through them.
    const QStringList pasos = {
        QStringLiteral(
            "Delete from Form_Cp01_Com_Act Where Com_ID IN (Select Com_ID from Form_Cp01_Comercios Where Cp01_ID IN") +
            enTramites + QStringLiteral(")"),
        QStringLiteral("Delete from Form_Cp01_Comercios Where Cp01_ID IN") + enTramites,
        QStringLiteral("Delete from Form_Cp01_Act Where CP01_ID IN") + enTramites,
        QStringLiteral("Delete from Form_Cp01_Act2 Where CP01_ID IN") + enTramites,
        QStringLiteral("Delete from Form_Cp01_Act3 Where CP01_ID IN") + enTramites,
        QStringLiteral("Delete from Form_Cp01 Where ") + filtroCp01,
    };
    for (const QString& paso : pasos)
        if (!ok(datos.Ejecutar(paso, QStringLiteral("OK")))) return QStringLiteral("Error: ") + datos.UltimoError();
    if (!t.Confirmar()) return QStringLiteral("Error: ") + t.Error();
    return QStringLiteral("OK");
}
} // namespace

QString BorrarTramite(AccesoDatos& datos, qlonglong cp01Id, qlonglong cmdId, const DocumentosQueSeBorran* acordados)
{
    return borrarDonde(datos, QStringLiteral("CP01_ID = ") + QString::number(cp01Id), cmdId, cp01Id, acordados);
}

QString BorrarTodosLosTramites(AccesoDatos& datos, qlonglong cmdId, const DocumentosQueSeBorran* acordados)
{
    // The key 0 skips the single-filing check, so the only check is the documents' counts.
    return borrarDonde(datos, QStringLiteral("Cmd_ID = ") + QString::number(cmdId), cmdId, 0, acordados);
}

QString DocumentosCambiados()
{
    return QStringLiteral("Otro programa cambió los documentos que se borrarían junto con el trámite: no se borró "
                          "nada...\r\nVuelva a intentarlo para confirmar lo que se borrará...");
}

DocumentosQueSeBorran ContarDocumentosQueSeBorran(AccesoDatos& datos, qlonglong cmdId, qlonglong cp01Id)
{
    DocumentosQueSeBorran d;
    const QString taxpayer = QString::number(cmdId);
    auto contar = [&](const QString& sql) {
        // After one count fails, later calls return 0 without querying.
        if (!d.ok) return 0;
        Recordset rs;
        if (datos.AbrirConsulta(sql, rs) != 1 || rs.Eof()) {
            d.ok = false;
            d.error = datos.UltimoError();
            return 0;
        }
        return rs.Campo(0).toInt();
    };
    // A named filing with other filings of the same taxpayer left deletes no documents, and all
    // counts stay 0. With cp01Id 0 this test is skipped and the taxpayer's filings are counted as
    // a whole.
    if (cp01Id > 0 &&
        contar(QStringLiteral("Select Count(*) AS N from Form_Cp01 Where Cmd_ID = ") + taxpayer +
               QStringLiteral(" AND CP01_ID <> ") + QString::number(cp01Id)) > 0)
        return d; // another filing is left: the documents move to it
    const QString enTramites = QStringLiteral(" Where CP01_ID IN (Select CP01_ID from Form_Cp01 Where Cmd_ID = ") +
        taxpayer + QStringLiteral(")");
    auto cuantos = [&](const char* tabla) {
        return contar(QStringLiteral("Select Count(*) AS N from ") + QLatin1String(tabla) + enTramites);
    };
    d.mensuales = cuantos("Form_Sid3");
    d.anuales = cuantos("CP02");
    // The four agent tables add up into one count.
    for (const char* t : {"Form_ARP", "Form_AgentRetencion", "Form_AgentPercepcion", "Form_AgentCredito"})
        d.agentes += cuantos(t);
    d.planes = cuantos("Form_PFP");
    d.boletas = cuantos("Form_IB08");
    // Any failure zeroes all five counts, so a partial count is never shown as the full one.
    if (!d.ok) d.mensuales = d.anuales = d.agentes = d.planes = d.boletas = 0;
    return d;
}

QString PreguntaDocumentosQueSeBorran(const DocumentosQueSeBorran& d, const QString& contribuyente, bool todos)
{
    const QString crlf = QStringLiteral("\r\n");
    QString t = (todos ? QStringLiteral("Junto con los trámites del contribuyente ")
                       : QStringLiteral("Junto con el trámite del contribuyente ")) +
        contribuyente + QStringLiteral(" se borrarán también:") + crlf;
    auto linea = [&](int n, const char* uno, const char* varios) {
        // Only counts above 0 get a line, singular at 1: mensuales 1 and planes 3 give "1
        // declaración jurada mensual" and "3 planes de pago".
        if (n > 0) t += crlf + QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(n == 1 ? uno : varios);
    };
    linea(d.mensuales, "declaración jurada mensual", "declaraciones juradas mensuales");
    linea(d.anuales, "declaración jurada anual", "declaraciones juradas anuales");
    linea(d.agentes, "registro de agentes de retención y percepción", "registros de agentes de retención y percepción");
    linea(d.planes, "plan de pago", "planes de pago");
    linea(d.boletas, "boleta IB08", "boletas IB08");
    return t + crlf + crlf + QStringLiteral("Está seguro que desea borrarlos...?");
}

} // namespace CP01
