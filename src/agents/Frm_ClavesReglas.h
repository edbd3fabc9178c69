#pragma once
// The agent-numbers window's rules, without the window: which registration
// row opens the identity fields, what the whole-number boxes keep on leaving,
// and the refusals of the save, in their order.
#include <QString>
#include <QVariant>

namespace ClavesReglas {

// Whether the row shown is a registration filing (the box "Form CP01"
// ticked, identity closed): a row whose CP01_FormCP01 is 1 or empty, or any
// value but 0. No row, or 0 (an agent's identity row), opens the identity.
bool EsInscripcion(bool hayFila, const QVariant& formCp01);

// The whole-number boxes of the identity, by index.
enum Entero { CaracTe = 0, Telefono = 1, CodPostal = 3, DomNumero = 4 };
// The text a box keeps when it is left: the postal code as typed; a number
// as typed in the prefix box (its leading 0 stays), in its plain form in the
// telephone and street-number boxes; a text that is no number emptied, but a
// telephone tidied (MiModulo::OrdenarTelefono).
QString TextoEnteroAlSalir(int indice, const QString& texto);

// Whether an agent-number box's text is numeric once every "/" is removed
// (an empty box passes: it is not stored as a number).
bool NumeroAgenteNumerico(const QString& texto);

// The save's refusals before the completeness check: both numbers empty,
// then (identity open) the name. "" when the save may go on.
QString RechazoInicial(const QString& retencion, const QString& percepcion, bool identidadAbierta,
                       const QString& contribuyente);
// The refusals after it: numbers not numeric, then the taxpayer's key 0.
QString RechazoFinal(const QString& retencion, const QString& percepcion, qlonglong cmdId);

// The texts of the window.
inline const QString kSinNumeros =
    QStringLiteral("Debe ingresar el número de agente de retención y/o percepción para poder guardar los datos...");
inline const QString kSinNombre = QStringLiteral("Complete el apellido y nombre o razón social del contribuyente...");
inline const QString kErrorRetencion = QStringLiteral("Error en el número de agente de retención...");
inline const QString kErrorPercepcion = QStringLiteral("Error en el número de agente de percepción...");
inline const QString kSinClave = QStringLiteral("Error: identificador único no encontrado...");
inline const QString kErrorGrabar = QStringLiteral("Error al grabar los registros...");
// The identity row became a registration filing while the window showed it.
inline const QString kYaInscripcion =
    QStringLiteral("Otro programa guardó un Formulario CP01 en estos datos del agente: ya no se modifican desde esta "
                   "ventana. Revise los datos guardados y vuelva a guardar los números...");

} // namespace ClavesReglas
