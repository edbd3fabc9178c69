/*
 * Holds the credit-note register's rules apart from its windows. It reads and bounds typed
 * amounts, keeps the 32-row pending list in an XArrayDB, stores that list and edits stored notes
 * through AccesoDatos. Amounts are compared and summed in hundredths through Dinero::Centesimos,
 * so a credit too large to hold exactly makes Excede report an excess and makes Total give no
 * text. Guardar, MarcarImpresos and Escribir each work inside one Transaccion that rolls back on
 * any early return, so a failure leaves nothing written. Guardar checks every pending row before
 * its first insert.
 */
#include "agents/ReglasCredito.h"

#include "agents/ImportacionRegistro.h"
#include "agents/ReglasRetencion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "platform/FilaGuardada.h"
#include "platform/LecturaValores.h"
#include "platform/Transaccion.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

namespace Credito {

namespace {
// A box's or cell's number in the regional form; nullopt when it is none.
std::optional<double> Leer(const QString& texto)
{
    // Blank or non-numeric text gives no value rather than 0, so each caller chooses what it
    // counts as: Excede and Mostrar take 0, and Total skips the cell.
    if (texto.trimmed().isEmpty() || !VB::IsNumeric(texto)) return std::nullopt;
    return VB::CDbl(texto);
}

// An amount for the insert: NULL when empty or no number, else every decimal kept.
QVariant Cantidad(const QString& texto)
{
    // FormatoNumero reports a text that is no number with the "Null" fallback passed to it. That
    // fallback and an unparsable result both become a null QVariant, so the insert stores NULL
    // rather than 0.
    if (texto.isEmpty()) return QVariant();
    const QString n = MiModulo::FormatoNumero(texto, -1, QStringLiteral("Null"));
    if (n == QLatin1String("Null")) return QVariant();
    bool ok = false;
    const double v = n.toDouble(&ok);
    return ok ? QVariant(v) : QVariant();
}

// An unreadable date is bound as NULL, not as some default date.
QVariant FechaDe(const QString& texto) { return VB::IsDate(texto) ? QVariant(VB::CDate(texto)) : QVariant(); }
} // namespace

// A credit too large for hundredths always exceeds, while an amount too large is never exceeded.
// For example, an amount of 10000 hundredths against a credit of 10001 exceeds, and equal values
// do not.
bool Excede(const QString& importe, const QString& credito)
{
    // An amount past what the program holds exactly is larger than any it holds.
    const std::optional<qint64> c = Dinero::Centesimos(Leer(credito).value_or(0)),
                                i = Dinero::Centesimos(Leer(importe).value_or(0));
    if (!c) return true;
    return i && *c > *i;
}

std::optional<double> ImporteCredito(const QString& texto, int enteros)
{
    // A blank text is no credit. Any other text must read with at most `enteros` whole digits and
    // two decimals, and without a sign, under the options given to LeerTecleado.
    if (texto.trimmed().isEmpty()) return std::nullopt;
    // A credit is never negative, typed in the list as in its own dialog.
    const LecturaValores::Tecleado v = LecturaValores::LeerTecleado(texto, {enteros, 2, false});
    if (!v.Ok()) return std::nullopt;
    return v.Valor();
}

QString RechazoImporte(const QString& texto)
{
    // A blank text, or one the strict reading takes, is not refused. Any other text is read again
    // with only the digit limit, to tell why the strict reading failed.
    if (texto.trimmed().isEmpty() || ImporteCredito(texto, kEnterosImporte)) return {};
    const LecturaValores::Tecleado v = LecturaValores::LeerTecleado(texto, {kEnterosImporte});
    if (v.estado == LecturaValores::Tecleado::Excede) {
        // The largest it takes: every digit a nine.
        LecturaValores::Tecleado mayor;
        mayor.estado = LecturaValores::Tecleado::Bien;
        // Builds the ceiling as kEnterosImporte plus decimales nines in units: with two decimals
        // that is fourteen nines, or 99999999999999 hundredths.
        for (int k = 0; k < kEnterosImporte + mayor.decimales; ++k) mayor.unidades = mayor.unidades * 10 + 9;
        return QStringLiteral("El importe de la nota de crédito no puede superar ") + mayor.Texto() +
            QStringLiteral("...");
    }
    // The text reads as a number within the digit limit, so the strict refusal is put down to its
    // sign.
    if (v.Ok()) return QStringLiteral("El importe de la nota de crédito no puede ser negativo...");
    return Grilla::AvisoNoCifra(texto, QStringLiteral("Importe"));
}

// A text that does not read as a number counts as 0 before it is formatted.
QString Mostrar(const QString& texto) { return Importacion::FormatoImporte(Leer(texto).value_or(0)); }

const QString kListaLlena = QStringLiteral(
    "El sistema admite un máximo de 32 notas de crédito pendientes. Guárdelas antes de ingresar otra...");

// A row is free when its kind cell is blank after trimming; the first such row is reused, even if
// filled rows follow it.
int FilaLibre(const XArrayDB& p)
{
    for (int f = 0; f < kFilas; ++f)
        if (p.Value(f, Modo).toString().trimmed().isEmpty()) return f;
    return -1;
}

void Poner(XArrayDB& p, int fila, const QString& modo, const QString& credito, const QStringList& valores)
{
    p.SetValue(fila, Modo, modo);
    p.SetValue(fila, Importe, credito);
    // The picked row's twelve values go to columns 2 to 13 in order, ending with the credited
    // row's key. A value missing from the list becomes an empty string through QStringList::value.
    for (int c = 0; c < 12; ++c) p.SetValue(fila, Contribuyente + c, valores.value(c));
}

QString Total(const XArrayDB& p)
{
    // Sums in whole hundredths, so 32 credits add with no floating-point drift. For example, 1050
    // and 25 add to 1075 hundredths, which FormatoCentesimos then formats. Blank or non-numeric
    // cells are skipped.
    qint64 centesimos = 0;
    for (int f = 0; f < kFilas; ++f)
        if (const auto v = Leer(p.Value(f, Importe).toString())) {
            // A credit past what the program holds exactly makes no total, rather than a wrong one.
            const std::optional<qint64> c = Dinero::Centesimos(*v);
            if (!c) return QString();
            centesimos += *c;
        }
    return Importacion::FormatoCentesimos(centesimos);
}

Guardado Guardar(AccesoDatos& datos, qlonglong cp01, const XArrayDB& p)
{
    Guardado g;
    // Nothing pending is nothing to store: "Buscar Imprimir" then lists the
    // notes without taking the file, also from one that only reads.
    bool pendiente = false;
    // Stops at the first row that has a kind. With none, no transaction is opened, and g stays
    // Hecho with nothing inserted.
    for (int f = 0; f < kFilas && !pendiente; ++f) pendiente = !p.Value(f, Modo).toString().trimmed().isEmpty();
    if (!pendiente) return g;
    Transaccion t(datos);
    if (!t.Iniciada()) {
        g.estado = Guardado::SinTransaccion;
        g.motivo = t.Error();
        return g;
    }
    // A note is not stored under a registration row, nor for a declared row,
    // that another program deleted: it would credit nothing, found by no list.
    auto borrado = [&](int fila) {
        g.estado = datos.RegistroBorrado() ? Guardado::PadreBorrado : Guardado::FilaFallida;
        g.filaFallida = fila;
        g.insertadas = 0;
        g.motivo = datos.UltimoError();
        return g; // the transaction rolls back on leaving
    };
    const QString sql = QStringLiteral(
        "INSERT INTO Form_AgentCredito (CP01_ID, AgPer_ID, AgRet_ID, AgCre_BaseImp, AgCre_Alicuota, AgCre_Importe, "
        "AgCre_Fecha, AgCre_Contribuyente, AgCre_Domicilio, AgCre_DomNumero, AgCre_Telefono, AgCre_NumFactura, "
        "AgCre_DDJJNumForm, AgCre_DDJJFechaPres, AgCre_ImporteNC ) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)");
    // Every note is checked before the first is written: a refused one starts no write.
    auto esPer = [&](int f) {
        return p.Value(f, Modo).toString().trimmed().compare(QLatin1String("Per"), Qt::CaseInsensitive) == 0;
    };
    bool alguna = false;
    // The first pass writes nothing. The registration row is checked once, at the first filled
    // row, and after that each row's credited record has its DDJJ marks read.
    for (int f = 0; f < kFilas; ++f) {
        if (p.Value(f, Modo).toString().trimmed().isEmpty()) continue;
        if (!alguna && !PadreGuardado(datos, QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID"), cp01))
            return borrado(-1);
        alguna = true;
        const bool per = esPer(f);
        const QVariant clave = Cantidad(p.Value(f, Clave).toString());
        // Marks are read only for a key that reads as a positive number.
        if (clave.toLongLong() <= 0) continue;
        // A note credits a declared row only: the row's marks are read here,
        // where no other program can withdraw its return before the note is
        // written.
        const MarcasDDJJ::Marcas m = ReglasRetencion::LeerMarcas(
            datos, clave.toLongLong(), per ? ReglasRetencion::kPercepcion : ReglasRetencion::kRetencion);
        // A deleted credited row is recorded with AccesoDatos as a deleted parent before the
        // shared exit reads RegistroBorrado; a read error takes the same exit.
        if (m.estado == MarcasDDJJ::Marcas::Borrada) datos.RechazarBorrado(AccesoDatos::Borrado::Padre);
        if (m.estado == MarcasDDJJ::Marcas::Borrada || m.estado == MarcasDDJJ::Marcas::ErrorLectura) return borrado(f);
        // The credited row is still stored but no longer declared. It is refused with its own
        // state, and the reason names a collection or a withholding by the row's kind.
        if (m.estado == MarcasDDJJ::Marcas::Libre) {
            g.estado = Guardado::SinDeclarar;
            g.filaFallida = f;
            g.motivo = QStringLiteral("La %1 que acredita ya no está incorporada en una DDJJ: otro programa "
                                      "quitó su declaración")
                           .arg(per ? QStringLiteral("percepción") : QStringLiteral("retención"));
            return g; // the transaction rolls back on leaving
        }
    }
    // The second pass inserts each filled row. The key is bound to AgPer_ID for a "Per" row and to
    // AgRet_ID for any other, and the other column is left NULL.
    for (int f = 0; f < kFilas; ++f) {
        if (p.Value(f, Modo).toString().trimmed().isEmpty()) continue;
        auto texto = [&](int c) { return p.Value(f, c).toString(); };
        const bool per = esPer(f);
        const QVariant clave = Cantidad(texto(Clave));
        datos.Ejecutar(sql, QStringLiteral("OK"),
                       {cp01, per ? clave : QVariant(), per ? QVariant() : clave, Cantidad(texto(Base)),
                        Cantidad(texto(Alicuota)), Cantidad(texto(ImporteRP)), FechaDe(texto(Fecha)),
                        texto(Contribuyente), texto(Domicilio), texto(Numero), texto(Telefono), texto(Factura),
                        texto(NumForm), FechaDe(texto(FechaPres)), Cantidad(texto(Importe))});
        // One failed insert discards the whole list, so insertadas is zeroed because the rollback
        // undoes the rows inserted before it.
        if (datos.HuboError()) {
            g.estado = Guardado::FilaFallida;
            g.filaFallida = f;
            g.insertadas = 0;
            g.motivo = datos.UltimoError();
            return g; // the transaction rolls back on leaving
        }
        ++g.insertadas;
    }
    // A failed commit also leaves nothing stored, so the count is zeroed.
    if (!t.Confirmar()) {
        g.estado = Guardado::SinTransaccion;
        g.insertadas = 0;
        g.motivo = t.Error();
    }
    return g;
}

QString MensajeFalla(const Guardado& g)
{
    QString m = QStringLiteral("No se pudieron almacenar los datos...");
    // Only a failure tied to a row adds this line; a filaFallida of -1 adds none.
    if (g.filaFallida >= 0) m += QStringLiteral("\r\nError al ingresar la fila %1").arg(g.filaFallida);
    return Dlg::ConMotivo(m, g.motivo);
}

QString SentenciaDeclaradas(bool percepcion, qlonglong cmdId)
{
    // A row counts as declared when its DDJJ date reads as a date or its out-of-date period is
    // set. cmdId is a number, so placing it with arg puts no typed text into the statement.
    if (percepcion)
        return QStringLiteral(
                   "Select AgPer_Contribuyente as Contribuyente,AgPer_NumFactura as Factura, AgPer_Fecha_Percepcion as "
                   "Percepción,  AgPer_BaseImp as Base_Imp, AgPer_Alicuota as Alicuota,  AgPer_Imp_Percibido as "
                   "Importe,AgPer_Domicilio as Domicilio,AgPer_DomNumero as Número,  AgPer_Telefono as Teléfono,  "
                   "AgPer_DDJJNumForm as AP02, AgPer_DDJJFechaPres as Fecha_AP02, AgPer_ID as ID  From ((CMD Inner "
                   "Join Form_Cp01 CP01    ON  CMD.CMD_ID = CP01.CMD_ID) Inner Join Form_AgentPercepcion as A       ON "
                   "CP01.CP01_ID = A.CP01_ID)  Where CMD.CMD_ID = %1   AND (isdate(AgPer_FechaDDJJ) or "
                   "AgPer_Periodo_DDJJOutDate is not null )  Order BY AgPer_Fecha_Percepcion ")
            .arg(cmdId);
    return QStringLiteral(
               "Select AgRet_Contribuyente as Contribuyente, AgRet_NumRecibo as Factura, AgRet_Fecha_Retencion as "
               "Retención,  AgRet_BaseImp as Base_Imp, AgRet_Alicuota as Alicuota,  AgRet_Imp_Retenido as "
               "Importe,AgRet_Domicilio as Domicilio,AgRet_DomNumero as Número,  AgRet_Telefono as Teléfono,   "
               "AgRet_DDJJNumForm as IB16, AgRet_DDJJFechaPres as Fecha_IB16, AgRet_ID as ID  From ((CMD Inner Join "
               "Form_Cp01 CP01    ON  CMD.CMD_ID = CP01.CMD_ID) Inner Join Form_AgentRetencion as A       ON "
               "CP01.CP01_ID = A.CP01_ID)  Where CMD.CMD_ID = %1   AND (isdate(AgRet_FechaDDJJ) OR "
               "AgRet_Periodo_DDJJOutDate is not null)  Order BY AgRet_Fecha_Retencion ")
        .arg(cmdId);
}

QString SentenciaCreditos(qlonglong cmdId, bool soloNoImpresos, const QString& factura)
{
    QString sql =
        QStringLiteral("Select AgCre_ID, AgCre_Impreso as Impreso, AgCre_NumFactura as NumFactura, AgCre_BaseImp as "
                       "BaseImp, AgCre_Importe as Importe,  AgCre_Fecha as Fecha, AgCre_Contribuyente as "
                       "Contribuyente, AgCre_Domicilio as Domicilio, AgCre_DomNumero as Número, AgCre_Telefono as "
                       "Teléfono,  AgCre_ImporteNC as ImporteNC, AgCre_DDJJNumForm as DDJJ_Num, AgCre_DDJJFechaPres as "
                       "DDJJ_Fecha  From ((CMD Inner Join Form_Cp01 CP01    ON  CMD.CMD_ID = CP01.CMD_ID) Inner Join "
                       "Form_AgentCredito as A       ON CP01.CP01_ID = A.CP01_ID)  Where CMD.CMD_ID = %1")
            .arg(cmdId);
    // Restricts the list to notes not yet marked as printed.
    if (soloNoImpresos) sql += QStringLiteral("   AND AgCre_Impreso = False ");
    const QString f = factura.trimmed();
    // Blanks become wildcards and the pattern is wrapped in %. For example, "12 34" becomes the
    // pattern %12%34%, which is passed through SqlTexto.
    if (!f.isEmpty())
        sql += QStringLiteral("   AND AgCre_NumFactura Like ") +
            SqlTexto(QStringLiteral("%") + QString(f).replace(QLatin1Char(' '), QLatin1Char('%')) +
                     QStringLiteral("%"));
    // Shows the newest notes first, ordered by descending key.
    return sql + QStringLiteral(" Order By AgCre_ID Desc ");
}

Marcado MarcarImpresos(AccesoDatos& datos, const QList<qlonglong>& claves)
{
    Marcado r;
    // Any failure empties the list of gone notes and leaves hecho false, because the rollback
    // undoes every mark already made.
    auto falla = [&](const QString& m) {
        r.borradas.clear();
        r.motivo = m;
        return r;
    };
    Transaccion t(datos);
    if (!t.Iniciada()) return falla(t.Error());
    for (qlonglong c : claves) {
        datos.Ejecutar(QStringLiteral("UPDATE Form_AgentCredito SET AgCre_Impreso = ? WHERE AgCre_ID = ?"),
                       QStringLiteral("OK"), {true, c});
        if (datos.HuboError()) return falla(datos.UltimoError());
        // A note another program deleted has nothing to mark: it is named,
        // and the others of the page are still marked, or they would be
        // printed and declared again on the next form.
        if (datos.FilasCambiadas() == 0) r.borradas << c;
    }
    if (!t.Confirmar()) return falla(t.Error());
    r.hecho = true;
    return r;
}

Borrado Borrar(AccesoDatos& datos, qlonglong agCreId)
{
    Borrado r;
    // Gone is what the delete itself found, not a read before it: another
    // program may delete the note up to the moment it runs.
    const qlonglong filas = EjecutarUnaEnTransaccion(
        datos, QStringLiteral("DELETE FROM Form_AgentCredito WHERE AgCre_ID = ?"), {agCreId}, &r.motivo);
    // A negative count means the statement failed and 0 means the note was already gone; any other
    // count leaves the state Hecho.
    if (filas < 0)
        r.estado = Borrado::Fallida;
    else if (filas == 0)
        r.estado = Borrado::Borrada;
    return r;
}

QString MensajeBorrada(const QString& factura)
{
    return QStringLiteral("La nota de crédito de la factura n° %1 ya no está en la base de datos: otro programa la "
                          "borró...")
        .arg(factura);
}

QString MensajeBorradas(const QStringList& facturas, int marcadas)
{
    const bool una = facturas.size() == 1;
    QString m = una ? QStringLiteral("La nota de crédito de la factura n° %1 ya no está en la base de datos: otro "
                                     "programa la borró y no se marcó como impresa...")
                    : QStringLiteral("Las notas de crédito de las facturas n° %1 ya no están en la base de datos: "
                                     "otro programa las borró y no se marcaron como impresas...");
    m = m.arg(facturas.join(QStringLiteral(", ")));
    if (marcadas > 0)
        m += marcadas == 1
            ? QStringLiteral("\r\nLa otra nota del formulario quedó marcada como impresa...")
            : QStringLiteral("\r\nLas otras %1 notas del formulario quedaron marcadas como impresas...").arg(marcadas);
    return m;
}

namespace {
// One editable list column: its query alias, the table column it writes, and its width.
struct CampoLista {
    QString lista, tabla;
    int ancho; // characters its table column takes; 0 for an amount or a date
};
const CampoLista* BuscarCampo(const QString& campo)
{
    // The table is static, so the pointer BuscarCampo returns stays valid. Names are matched
    // exactly and case-sensitively, and an unknown name gives nullptr.
    static const CampoLista campos[] = {
        {QStringLiteral("NumFactura"), QStringLiteral("AgCre_NumFactura"), 7},
        {QStringLiteral("Importe"), QStringLiteral("AgCre_Importe"), 0},
        {QStringLiteral("Fecha"), QStringLiteral("AgCre_Fecha"), 0},
        {QStringLiteral("Contribuyente"), QStringLiteral("AgCre_Contribuyente"), 35},
        {QStringLiteral("Domicilio"), QStringLiteral("AgCre_Domicilio"), 50},
        {QStringLiteral("Número"), QStringLiteral("AgCre_DomNumero"), 6},
        {QStringLiteral("Teléfono"), QStringLiteral("AgCre_Telefono"), 10},
    };
    for (const CampoLista& c : campos)
        if (c.lista == campo) return &c;
    return nullptr;
}
} // namespace

// An empty result means the list column is not editable.
QString ColumnaTabla(const QString& campo)
{
    const CampoLista* c = BuscarCampo(campo);
    return c ? c->tabla : QString();
}

int AnchoCampo(const QString& campo)
{
    const CampoLista* c = BuscarCampo(campo);
    return c ? c->ancho : 0;
}

Edicion Escribir(AccesoDatos& datos, qlonglong agCreId, const QString& campoLista, const QString& texto,
                 QString* motivo, QString* guardado)
{
    const QString columna = ColumnaTabla(campoLista);
    // Only a column from the fixed table can reach the statement's %1, so the column name never
    // comes from the caller's text.
    if (columna.isEmpty()) return Edicion::Rechazada;
    // A text its column cannot hold whole is not stored cut: what the list
    // shows is what the table keeps.
    if (const int ancho = AnchoCampo(campoLista); ancho > 0 && texto.size() > ancho) return Edicion::Rechazada;
    QVariant valor = texto;
    // A blank amount or date is stored as NULL. Any other text must read in its column's kind, and
    // an amount is held to the credit's own digit limit.
    if (columna == QLatin1String("AgCre_Importe")) {
        if (texto.trimmed().isEmpty())
            valor = QVariant();
        else if (const auto v = ImporteCredito(texto, kEnterosImporte))
            valor = *v;
        else
            return Edicion::Rechazada;
    } else if (columna == QLatin1String("AgCre_Fecha")) {
        if (texto.trimmed().isEmpty())
            valor = QVariant();
        else if (VB::IsDate(texto))
            valor = VB::CDate(texto);
        else
            return Edicion::Rechazada;
    }
    auto fallida = [&](const QString& m) {
        if (motivo) *motivo = m;
        return Edicion::Fallida;
    };
    Transaccion t(datos);
    if (!t.Iniciada()) return fallida(t.Error());
    datos.Ejecutar(QStringLiteral("UPDATE Form_AgentCredito SET %1 = ? WHERE AgCre_ID = ?").arg(columna),
                   QStringLiteral("OK"), {valor, agCreId});
    // A failed statement and a false FilaActualizada both end as Fallida, and the write rolls
    // back.
    if (datos.HuboError() || !FilaActualizada(datos)) return fallida(datos.UltimoError());
    Recordset rs;
    // Reads the value back inside the transaction, so *guardado is what the table holds; a missing
    // row also fails.
    if (datos.AbrirConsulta(QStringLiteral("Select %1 FROM Form_AgentCredito WHERE AgCre_ID = ?").arg(columna), rs,
                            {agCreId}) != 1 ||
        rs.Eof())
        return fallida(datos.UltimoError());
    const QString leido = rs.Texto(0);
    rs.Close();
    if (!t.Confirmar()) return fallida(t.Error());
    // *guardado is set only after the commit succeeds.
    if (guardado) *guardado = leido;
    return Edicion::Hecha;
}

} // namespace Credito
