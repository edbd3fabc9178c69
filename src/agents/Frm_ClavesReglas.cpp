/*
 * Implements the agent-numbers window's rules as free functions that hold no window state. They
 * classify the registration row shown, give the text a whole-number box keeps when left, and run
 * the save's two refusal stages. Each refusal stage returns the first refusal text that applies,
 * or an empty string when none does.
 */
#include "agents/Frm_ClavesReglas.h"

#include "platform/VB.h"
#include "shell/TextoTelefono.h"

namespace ClavesReglas {

bool EsInscripcion(bool hayFila, const QVariant& formCp01)
{
    if (!hayFila) return false;
    if (formCp01.isNull() || !formCp01.isValid()) return true;
    bool ok = false;
    const double v = formCp01.toDouble(&ok);
    return !ok || v != 0;
}

QString TextoEnteroAlSalir(int indice, const QString& texto)
{
    if (indice == CodPostal) return texto;
    bool ok = false;
    const double v = VB::CDbl(texto, &ok);
    if (ok) return indice == CaracTe ? texto : VB::CStr(v);
    return indice == Telefono ? MiModulo::OrdenarTelefono(texto) : QString();
}

bool NumeroAgenteNumerico(const QString& texto)
{
    if (texto.trimmed().isEmpty()) return true;
    return VB::IsNumeric(QString(texto).remove(QLatin1Char('/')));
}

QString RechazoInicial(const QString& retencion, const QString& percepcion, bool identidadAbierta,
                       const QString& contribuyente)
{
    if (retencion.trimmed().isEmpty() && percepcion.trimmed().isEmpty()) return kSinNumeros;
    if (identidadAbierta && contribuyente.trimmed().isEmpty()) return kSinNombre;
    return {};
}

QString RechazoFinal(const QString& retencion, const QString& percepcion, qlonglong cmdId)
{
    if (!NumeroAgenteNumerico(retencion)) return kErrorRetencion;
    if (!NumeroAgenteNumerico(percepcion)) return kErrorPercepcion;
    if (cmdId == 0) return kSinClave;
    return {};
}

} // namespace ClavesReglas
