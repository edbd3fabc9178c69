#pragma once
// The shared module: the variables every window shares and the helpers of the
// shell that every module uses.
#include <QString>
#include <QStringList>
#include <QVariant>

class AccesoDatos;
class Utilidades;
class MaskEdBox;
class QWidget;

namespace MiModulo {

extern QString MiPath; // the program folder, with a trailing separator
extern bool Procesando; // busy flag: change and click handlers return at once
extern QVariant ValorAuxiliar; // a field's value from focus to leaving; small dialogs' answers
extern int PunteroGuardado; // a combo box's saved mouse pointer (Qt::CursorShape)
extern QString ActividadElegida[10]; // the activity picker's result
extern int FilaActividad; // grid row that receives it

// The two shared components, created on first use and released at the end.
AccesoDatos& Datos();
Utilidades& Util();
void LiberarComponentes();
// Closes the shared data connection when there is one, without creating it
// (the program ends).
void CerrarDatos();

// Runs the statements through Datos() in one Transaccion: all of them or, at
// the first that fails (or a failed commit), none; the database's reason then
// goes to *motivo.
bool EjecutarEnTransaccion(const QStringList& sentencias, QString* motivo = nullptr);

// A window's text for a read or write of Datos() that failed, with the
// database's reason on the next line ("Error al acceder a la base de datos..."
// and why). The reason is the last call's, and only when that call failed.
QString ConMotivoBase(const QString& texto = QStringLiteral("Error al acceder a la base de datos..."));
// The same for a component the caller was given.
QString ConMotivoBase(const AccesoDatos& datos, const QString& texto);

// ---- Number text, key filters and identifier checks ----------------------

// A number typed in the regional format as text for SQL statements and
// submission records: "." as decimal point, no grouping, a leading "-" when
// negative. decimales > 0: exactly that many decimals, further digits cut off
// (not rounded); 0: the whole part only; < 0: every decimal as typed (a value
// typed without fraction ends in "."). Not numeric (or ""): porDefecto.
QString FormatoNumero(const QString& texto, int decimales, const QString& porDefecto);

// Key filters of key-press handlers: the returned code is the key to keep
// (0 swallows it) and is also written back into `tecla`. Enter is swallowed
// and a Tab keystroke is sent to the focused control, so the focus moves on.
int FiltroNumerico(int& tecla); // digits, Backspace, blank and "-"
int FiltroFecha(int& tecla); // digits, Backspace, the date separator; any other key becomes the separator

// Sends a Tab keystroke to the control that has the focus (queued, like a typed key).
void EnviarTab();

// CUIT "##-########/#": the weighted sum of its ten digits (weights 5 4 3 2 7 6
// 5 4 3 2 on positions 1, 2, 4 to 11) plus the check digit in position 13; a
// character that is not a digit, or missing, counts 0.
int SumaCUIT(const QString& texto);
// Text form of the CUIT check: the trimmed text is a complete CUIT (13
// characters, digits in the digit places), not "00-00000000/0", whose sum is a
// multiple of 11.
bool CUITCorrecto(const QString& texto);
// Text form of the gross-income number check, "###-######/##": complete, the
// middle six digits not "000000", and the two check digits right (first digit
// "0": weights 4 5 6 7 8 9, check = sum mod 11; otherwise weights 1 3 9 7 1 3,
// check = (11 - sum mod 11) mod 10).
bool IngBrutosCorrecto(const QString& texto);

// The checks on the masked boxes. The box's text is trimmed first. An
// untouched box loses its mask and text and gives true; a valid number stays
// as typed and gives true; anything else empties the box, sets its mask again
// ("##-########/#", "###-######/##") and gives false. No message is shown.
bool ValidaCUIT(MaskEdBox* caja);
bool ValidaIngBrutos(MaskEdBox* caja);

// Agent number "####/#": six characters without the mask's "_", the first
// four not "0000", and the check digit (11 - s mod 11) mod 10 with
// s = 4 d1 + 3 d2 + 9 d3 + 7 d4 (a character that is not a digit counts 0).
// The one rule for agent numbers: the agent-number window and the registers'
// dialog both use it.
bool NumAgenteCorrecto(const QString& texto);
// The box form, as ValidaCUIT: an untouched box loses mask and text and
// passes; a wrong number empties the box and sets "####/#" again.
bool NumAgente_Check(MaskEdBox* caja);

// The leave check of a window's box for a CUIT, a gross-income number or an
// agent number: a number whose check digit fails is told ("El N° de CUIT
// ingresado no es válido...", with the box's own name) and kept as typed, for
// the user to correct one digit rather than type it all again; false keeps
// the focus. An untouched box, or a right number, goes through the box form
// above and passes.
bool CUITValidado(QWidget* ventana, MaskEdBox* caja);
bool IngBrutosValidado(QWidget* ventana, MaskEdBox* caja);
bool NumAgenteValidado(QWidget* ventana, MaskEdBox* caja);

inline const QString kMascaraNumAgente = QStringLiteral("####/#");
inline const QString kMascaraCUIT = QStringLiteral("##-########/#");
inline const QString kMascaraIngBrutos = QStringLiteral("###-######/##");

// ---- Submission files ---------------------------------------------------

// The fixed addend of the scrambling, shared by every writer and reader.
constexpr int kSumandoEnmascara = 73;

// Scrambles a line with the form number as key: each character's
// Windows-1252 code c becomes (c + k + addend) mod 256, k the code of the
// key's ((i mod L) + 1)-th character for text position i (1-based), so the
// first character pairs with the key's second. Empty key: text unchanged.
// The result has one character (of the code page) per character of the text.
QString Enmascara(const QString& texto, const QString& clave);
// Enmascara's result as the Windows-1252 bytes a file carries, the key given
// already in those bytes: what a file writer uses line after line.
QByteArray EnmascaraLinea(const QString& texto, const QByteArray& claveCp1252);
// The inverse of Enmascara.
QString Desenmascara(const QString& texto, const QString& clave);

// The folder of submission files: MiPath (or the program folder) & "Archivos/".
QString CarpetaArchivos();

// Writes one line of a submission file in CarpetaArchivos(): the line
// scrambled with the key, as Windows-1252 bytes (one per character), then a
// plain CR LF. The first line recreates the file; later lines are appended.
// The file is replaced as a whole (EscribeArchivoPresentacion), so a failure
// leaves it as it was; then false and "No se pudo escribir el archivo ", the
// full path and the cause in *error.
bool EscribeLineaPresentacion(const QString& nombreArchivo, const QString& linea, const QString& clave,
                              bool primeraLinea, QString* error = nullptr);

// Offers the copy of CarpetaArchivos() & nombreArchivo to the diskette of
// drive A:, then B:. The drives are the folders of the settings
// ORMELA_DRIVE_A and ORMELA_DRIVE_B; a drive whose setting is unset or whose
// folder is missing has no diskette. All talk goes through Dlg. Returns
// whether a copy was made and checked (callers may ignore it).
bool CopiaDisquete(const QString& nombreArchivo);

} // namespace MiModulo
