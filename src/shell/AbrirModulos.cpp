/*
 * Implements the checks the main window runs before it opens a module window. Each check runs a
 * query through MiModulo::Datos() and reads the Recordset. When a check fails, it shows its
 * message through Dlg and returns a status that the caller branches on. SentenciaUltima builds the
 * latest-filing statement that both UltimaInscripcion and CP01Actual run, so both take the same
 * first row as the current filing. A file-level string carries the filing key from EntregarCP01 to
 * the window that reads it back through CP01_ID.
 */
#include "shell/AbrirModulos.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

#include <QLabel>

namespace AbrirModulos {

namespace {
const QString CrLf = QStringLiteral("\r\n");
// The classic flag of a message box's Help button; the box's help opens the
// topic of the context id the caller names.

QString cp01Entregado;

// Every box shown here has an empty title; contextoAyuda only matters when the style carries the
// Help button flag.
void mensaje(const QString& texto, QWidget* padre, int estilo = Dlg::vbOKOnly, int contextoAyuda = 0)
{
    Dlg::MsgBox(texto, estilo, QString(), padre, contextoAyuda);
}

const QString kOrden = QStringLiteral(" Order by CP01_FechaPres Desc, CP01_ID Desc ");
} // namespace

// Counts only leading ASCII digits after trimming, so " 123abc" gives 123, while "abc", "" and
// "-5" give 0.
qlonglong ValorNumerico(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype n = 0;
    while (n < t.size() && t.at(n).isDigit() && t.at(n).unicode() < 128) ++n;
    // Keeping at most 18 digits means toLongLong cannot overflow a qlonglong: eighteen nines stay
    // below 2^63, so a longer run of digits is cut rather than failing.
    return n == 0 ? 0 : t.left(qMin<qsizetype>(n, 18)).toLongLong();
}

QString TextoPrincipal(const QWidget* principal, const char* nombre)
{
    // A null principal or a missing label both give an empty text, never a crash.
    const QLabel* l = principal ? principal->findChild<QLabel*>(QString::fromLatin1(nombre)) : nullptr;
    return l ? l->text() : QString();
}

bool ContribuyenteSeleccionado(qlonglong cmdId, QWidget* padre)
{
    if (cmdId > 0) return true;
    mensaje(QStringLiteral("Debe seleccionar o ingresar un contribuyente..."), padre);
    return false;
}

QString FraseCP03()
{
    return QStringLiteral("Ud. no puede ingresar al CP03 sin tener ingresada la tasa actualizada del mes de ");
}
QString FrasePFP()
{
    return QStringLiteral(
        "Ud. no puede ingresar al Plan de Facilidades de Pago sin tener ingresada la tasa actualizada del mes de ");
}
QString FraseAgentes()
{
    return QStringLiteral("Ud. no puede ingresar al módulo de Agentes de Retención/Percepción sin tener ingresada la "
                          "tasa actualizada del mes de ");
}

Indice IndiceDelMes(const QString& frase, const QDate& hoy, QWidget* padre)
{
    // The row is keyed on the first day of the month and written month first, so hoy 15/04/2003
    // queries #04/01/2003#.
    const QDate primero(hoy.year(), hoy.month(), 1);
    const QString sql = QStringLiteral("Select Indice from Indices Where Fecha = #") +
        primero.toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("#");
    Recordset rs;
    // Both a failed call and a recordset that did not open count as Error.
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) {
        mensaje(MiModulo::ConMotivoBase(), padre);
        return Indice::Error;
    }
    // Eof is read before Close because only the existence of the row matters.
    const bool hay = !rs.Eof();
    rs.Close();
    if (hay) return Indice::Hay;
    mensaje(frase + VB::NombreMes(hoy.month()) + QStringLiteral(" de ") + QString::number(hoy.year()) +
                QStringLiteral("..."),
            padre);
    return Indice::Falta;
}

// Every variant ends in kOrden, so the first row is the latest-dated filing, with ties going to
// the highest key.
QString SentenciaUltima(Consulta tipo, qlonglong cmdId)
{
    const QString clave = QString::number(cmdId);
    switch (tipo) {
    case Consulta::Union:
        return QStringLiteral("Select CP01_ID, CP01_CUIT, CP01_IngBrut From CMD Inner Join Form_Cp01 "
                              "   ON CMD.CMD_ID = Form_Cp01.CMD_ID  Where Form_Cp01.CMD_ID = ") +
            clave + kOrden;
    case Consulta::Agentes:
        return QStringLiteral(
                   "Select CP01_ID, CP01_CUIT, CP01_IngBrut, CP01_FormCP01  from Form_Cp01 Where CMD_ID = ") +
            clave + kOrden;
    case Consulta::SoloClave:
        // SoloClave leaves the switch and falls through to the single-column statement below.
        break;
    }
    return QStringLiteral("Select CP01_ID from Form_Cp01 Where CMD_ID = ") + clave + kOrden;
}

Inscripcion UltimaInscripcion(qlonglong cmdId, Consulta tipo, const QString& errorBase, QWidget* padre)
{
    Inscripcion r;
    const QString sql = SentenciaUltima(tipo, cmdId);
    Recordset rs;
    // The call's return value is not checked here; only the recordset state decides ErrorBase.
    MiModulo::Datos().AbrirConsulta(sql, rs);
    if (rs.State() != Recordset::adStateOpen) {
        mensaje(MiModulo::ConMotivoBase(errorBase), padre);
        r.estado = Inscripcion::ErrorBase;
        return r;
    }
    if (rs.Eof()) {
        rs.Close();
        if (tipo != Consulta::SoloClave)
            mensaje(QStringLiteral("Debe completar y presentar el CP01 (Formulario de Inscripción)"), padre);
        r.estado = Inscripcion::SinFilas;
        return r;
    }
    // A key that reads as non-numeric or as 0 gives ClaveInvalida rather than a key of 0.
    r.cp01Id = ValorNumerico(rs.Texto(QStringLiteral("CP01_ID")));
    if (r.cp01Id <= 0) {
        mensaje(tipo == Consulta::Agentes
                    ? QStringLiteral("Número de Agente de Retención no válido o error al buscar formulario CP01...")
                    : QStringLiteral("Error al buscar formulario CP01..."),
                padre);
        rs.Close();
        r.estado = Inscripcion::ClaveInvalida;
        return r;
    }
    if (tipo != Consulta::SoloClave) {
        // Agents who keep only an identity record (0) file no CP01 and need no identifiers;
        // a row without the mark is taken for a registration filing.
        const QString forma =
            tipo == Consulta::Agentes ? rs.Texto(QStringLiteral("CP01_FormCP01")).trimmed() : QString();
        // Identifiers are always required for Union; for Agentes they are required for an empty
        // mark or "1", but not for "0".
        const bool exigir = tipo != Consulta::Agentes || forma.isEmpty() || VB::Val(forma) == 1;
        const bool falta = rs.Texto(QStringLiteral("CP01_CUIT")).trimmed().isEmpty() ||
            rs.Texto(QStringLiteral("CP01_IngBrut")).trimmed().isEmpty();
        if (exigir && falta) {
            mensaje(QStringLiteral("Falta ingresar el N° de CUIT y/o Ing. Brutos") + CrLf +
                        QStringLiteral("Ingrese en el último formulario CP01 tarjeta Información Complementaria..."),
                    padre, Dlg::vbOKOnly | Dlg::vbMsgBoxHelpButton, 750);
            rs.Close();
            r.estado = Inscripcion::SinCuit;
            return r;
        }
    }
    rs.Close();
    r.estado = Inscripcion::Bien;
    return r;
}

// Both a failed query and a taxpayer with no filing return 0, so the caller cannot tell them
// apart.
qlonglong CP01Actual(qlonglong cmdId)
{
    const QString sql = SentenciaUltima(Consulta::SoloClave, cmdId);
    Recordset rs;
    qlonglong id = 0;
    if (MiModulo::Datos().AbrirConsulta(sql, rs) == 1 && rs.State() == Recordset::adStateOpen) {
        if (!rs.Eof()) id = ValorNumerico(rs.Texto(QStringLiteral("CP01_ID")));
        rs.Close();
    }
    return id;
}

// The handed-over key stays until the next EntregarCP01 overwrites it, so a window that opens
// without a new hand-over reads the previous key.
QString CP01_ID() { return cp01Entregado; }
void EntregarCP01(const QString& texto) { cp01Entregado = texto; }
QString MotivoSinInscripcion()
{
    return QStringLiteral("El contribuyente no tiene un formulario de inscripción CP01 al que asociar los datos");
}

NumerosAgente LeerNumerosAgente(qlonglong cmdId)
{
    NumerosAgente n;
    const QString sql =
        QStringLiteral("Select CMD_NumAgenteRetencion, CMD_NumAgentePercepcion from CMD where CMD_ID = ") +
        QString::number(cmdId);
    Recordset rs;
    MiModulo::Datos().AbrirConsulta(sql, rs);
    // A recordset that did not open keeps the default ErrorBase with empty numbers.
    if (rs.State() != Recordset::adStateOpen) return n;
    if (rs.Eof()) {
        n.estado = NumerosAgente::NoEncontrado;
    } else {
        n.estado = NumerosAgente::Bien;
        n.retencion = rs.Texto(QStringLiteral("CMD_NumAgenteRetencion"));
        n.percepcion = rs.Texto(QStringLiteral("CMD_NumAgentePercepcion"));
    }
    rs.Close();
    return n;
}

int ExisteContribuyente(qlonglong cmdId)
{
    const QString sql = QStringLiteral("Select CMD_ID FROM CMD WHERE Cmd_ID = ") + QString::number(cmdId);
    Recordset rs;
    MiModulo::Datos().AbrirConsulta(sql, rs);
    if (rs.State() != Recordset::adStateOpen) return -1;
    // A row means 1 and no row means 0; -1 above is kept for a query that did not open.
    const int r = rs.Eof() ? 0 : 1;
    rs.Close();
    return r;
}

} // namespace AbrirModulos
