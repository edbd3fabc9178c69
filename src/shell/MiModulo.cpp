/*
 * Holds the shell's shared state and helpers: lazily created data and utility components, the
 * number formatting and key filters of entry boxes, the CUIT, gross-income and agent-number checks
 * in text, box and window forms, and the scrambling and writing of submission files. The window
 * forms run the text check first and only then the box form, which trims the box and either clears
 * it or resets its mask. All scrambling goes through one byte routine that adds or subtracts a key
 * byte per character. Datos() and Util() are created on first call; LiberarComponentes ends them,
 * and a later call makes new ones.
 */
#include "shell/MiModulo.h"

#include "platform/Transaccion.h"

#include "platform/ArchivoSeguro.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/ArchivoPresentacion.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QWidget>
#include <cmath>
#include <memory>

namespace MiModulo {

QString MiPath;
bool Procesando = false;
QVariant ValorAuxiliar;
int PunteroGuardado = 0;
QString ActividadElegida[10];
int FilaActividad = 0;

namespace {
std::unique_ptr<AccesoDatos> datos;
std::unique_ptr<Utilidades> util;
}

AccesoDatos& Datos()
{
    // Created on the first call and kept until LiberarComponentes; FormatoNumero and the date
    // filter read their separators through Util() the same way.
    if (!datos) datos = std::make_unique<AccesoDatos>();
    return *datos;
}

Utilidades& Util()
{
    if (!util) util = std::make_unique<Utilidades>();
    return *util;
}

void CerrarDatos()
{
    // Acts only on a component that already exists, so ending the program never opens a connection
    // just to close it.
    if (datos) datos->Cerrar();
}

void LiberarComponentes()
{
    datos.reset();
    util.reset();
}

bool EjecutarEnTransaccion(const QStringList& sentencias, QString* motivo)
{
    return ::EjecutarEnTransaccion(Datos(), sentencias, motivo);
}

QString ConMotivoBase(const AccesoDatos& datos, const QString& texto)
{
    // The reason is added only when the component reports that its last call failed; otherwise
    // Dlg::ConMotivo gets an empty reason.
    return Dlg::ConMotivo(texto, datos.HuboError() ? datos.UltimoError() : QString());
}

QString ConMotivoBase(const QString& texto) { return ConMotivoBase(Datos(), texto); }

// ---- Number text and key filters ----------------------------------------

namespace {
const QString CrLf = QStringLiteral("\r\n");

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
}

QString FormatoNumero(const QString& texto, int decimales, const QString& porDefecto)
{
    bool ok = false;
    // The text must read as a number first; only then are its own digits copied, and the sign is
    // taken from the value, not from where a "-" was typed.
    const double valor = VB::CDbl(texto, &ok);
    if (!ok) return porDefecto;
    const QString signo = valor < 0 ? QStringLiteral("-") : QString();

    QString fuente = texto;
    // Only this separator splits whole from fraction; any other non-digit, such as a grouping dot,
    // is skipped. An empty setting falls back to a comma.
    QChar dec = Util().SeparadorDecimal().isEmpty() ? QLatin1Char(',') : Util().SeparadorDecimal().at(0);
    // An exponent or a hexadecimal form reads as a number whose digits are not
    // the typed ones: those are taken from the value instead.
    const QString t = texto.trimmed();
    if (t.startsWith(QLatin1Char('&')) || t.contains(QLatin1Char('E'), Qt::CaseInsensitive) ||
        t.contains(QLatin1Char('D'), Qt::CaseInsensitive)) {
        // E.g. "1E3" gives 1000, printed "1000.000000000000000" and trimmed to "1000.", so the
        // loop sees the digits 1000 and "." as separator.
        fuente = QString::number(std::fabs(valor), 'f', 15);
        while (fuente.endsWith(QLatin1Char('0'))) fuente.chop(1);
        dec = QLatin1Char('.');
    }

    QString entero, fraccion;
    bool vioDecimal = false;
    for (QChar c : fuente) {
        // Stops once the fraction holds the asked number of digits, which cuts rather than rounds;
        // with decimales < 0 it never stops. E.g. "1.234,56" with a comma separator and 1 decimal:
        // entero "1234", fraccion "5", result "1234.5".
        if (vioDecimal && decimales >= 0 && fraccion.size() == decimales) break;
        if (EsDigito(c)) {
            (vioDecimal ? fraccion : entero) += c;
        } else if (c == dec) {
            vioDecimal = true;
        }
    }
    // Leading zeros are dropped and an empty whole part becomes "0", so ",5" with 2 decimals gives
    // "0.50".
    int z = 0;
    while (z < entero.size() && entero.at(z) == QLatin1Char('0')) ++z;
    entero = entero.mid(z);
    if (entero.isEmpty()) entero = QStringLiteral("0");

    if (decimales == 0) return signo + entero;
    if (decimales > 0) {
        fraccion = fraccion.left(decimales);
        while (fraccion.size() < decimales) fraccion += QLatin1Char('0');
    }
    // Also reached with decimales < 0: the fraction then holds every typed decimal and may be
    // empty, leaving a trailing ".".
    return signo + entero + QLatin1Char('.') + fraccion;
}

void EnviarTab()
{
    QWidget* w = QApplication::focusWidget();
    if (!w) return;
    // Posted, not sent: the Tab is handled after the current key handler returns, like a typed
    // key. With no focused widget nothing is posted.
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
    QCoreApplication::postEvent(w,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t")));
}

int FiltroNumerico(int& tecla)
{
    // 13 is Enter and 8 is Backspace.
    if (tecla == 13) {
        EnviarTab();
        tecla = 0;
    } else if (!(tecla == 8 || tecla == ' ' || tecla == '-' || (tecla >= '0' && tecla <= '9'))) {
        tecla = 0;
    }
    return tecla;
}

int FiltroFecha(int& tecla)
{
    const QString sep = Util().SeparadorFecha();
    const int codigoSep = sep.isEmpty() ? '/' : sep.at(0).unicode();
    if (tecla == 13) {
        EnviarTab();
        tecla = 0;
    } else if (!(tecla == 8 || tecla == codigoSep || (tecla >= '0' && tecla <= '9'))) {
        // A refused key is replaced by the separator rather than swallowed, so a typed dot or dash
        // still separates the parts of the date.
        tecla = codigoSep;
    }
    return tecla;
}

// ---- Identifier checks ------------------------------------------------------

int SumaCUIT(const QString& texto)
{
    // Positions are 1-based over "##-########/#": 3 and 12 hold the mask's literals and are
    // skipped, and 13 is the check digit with weight 1, so a right CUIT sums to a multiple of 11.
    static const int posiciones[11] = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 13};
    static const int pesos[11] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2, 1};
    int suma = 0;
    for (int k = 0; k < 11; ++k) {
        const int i = posiciones[k] - 1;
        if (i < texto.size() && EsDigito(texto.at(i))) suma += pesos[k] * (texto.at(i).unicode() - '0');
    }
    return suma;
}

namespace {
// The places of a 13-character pattern that must hold digits.
bool DigitosEn(const QString& t, std::initializer_list<int> literales)
{
    // Indices are 0-based here: the literals are at 2 and 11 for a CUIT and at 3 and 10 for a
    // gross-income number.
    for (int i = 0; i < t.size(); ++i) {
        bool esLiteral = false;
        for (int l : literales) esLiteral = esLiteral || l == i;
        if (!esLiteral && !EsDigito(t.at(i))) return false;
    }
    return true;
}

// Shared by the text and box forms; `t` is already trimmed and not the bare mask.
bool CUITCompleto(const QString& t)
{
    // A text still holding "_" prompts either comes up short of 13 here or fails the digit test
    // below.
    if (QString(t).remove(QLatin1Char('_')).size() != 13) return false;
    if (t == QLatin1String("00-00000000/0")) return false;
    if (!DigitosEn(t, {2, 11})) return false;
    return SumaCUIT(t) % 11 == 0;
}

bool IngBrutosCompleto(const QString& t)
{
    if (QString(t).remove(QLatin1Char('_')).size() != 13) return false;
    // Indices 4 to 9 are the six digits after "###-", and 11 and 12 are the check digits. E.g.
    // "000-123456/00": first digit 0, sum 4·1+5·2+6·3+7·4+8·5+9·6 = 154, and 154 mod 11 = 0, so
    // "00" is right.
    const QString medio = t.mid(4, 6);
    if (medio == QLatin1String("000000")) return false;
    if (!DigitosEn(t, {3, 10})) return false;
    const int verificador = t.mid(11, 2).toInt();
    int suma = 0;
    int esperado;
    if (t.at(0) == QLatin1Char('0')) {
        static const int pesos[6] = {4, 5, 6, 7, 8, 9};
        for (int k = 0; k < 6; ++k) suma += pesos[k] * (medio.at(k).unicode() - '0');
        // This branch can expect 10, which the two check digits can hold; the other branch stays
        // within 0 to 9.
        esperado = suma % 11;
    } else {
        static const int pesos[6] = {1, 3, 9, 7, 1, 3};
        for (int k = 0; k < 6; ++k) suma += pesos[k] * (medio.at(k).unicode() - '0');
        esperado = (11 - suma % 11) % 10;
    }
    return verificador == esperado;
}

// Empties a box and gives it its mask again, so the user starts over.
void Reiniciar(MaskEdBox* caja, const QString& mascara)
{
    // The mask is removed before the text is cleared and then set again, so the box shows only the
    // mask's prompts.
    caja->SetMask(QString());
    caja->SetText(QString());
    caja->SetMask(mascara);
}

// The box's text trimmed and put back; returns what the box then holds.
QString Recortar(MaskEdBox* caja)
{
    // The text is read back from the box after setting it, so the result is what the box kept,
    // trimmed again.
    caja->SetText(caja->Text().trimmed());
    return caja->Text().trimmed();
}
} // namespace

bool CUITCorrecto(const QString& texto) { return CUITCompleto(texto.trimmed()); }
bool IngBrutosCorrecto(const QString& texto) { return IngBrutosCompleto(texto.trimmed()); }

namespace {
// An untouched box (only the mask's placeholders) loses mask and text and
// passes; otherwise the text must pass `completo` or the box starts over.
bool ValidaCaja(MaskEdBox* caja, const QString& mascara, bool (*completo)(const QString&))
{
    if (!caja) return false;
    const QString t = Recortar(caja);
    QString vacia = mascara;
    // E.g. "##-########/#" gives "__-________/_", the text of a box that has its mask on and
    // nothing typed.
    vacia.replace(QLatin1Char('#'), QLatin1Char('_'));
    // Empty whether its mask is on (only the prompts) or already off (a box
    // left for a control that causes no validation is checked at the next
    // move, without its mask): nothing to check either way.
    if (t == vacia || t.isEmpty()) {
        caja->SetMask(QString());
        caja->SetText(QString());
        return true;
    }
    const bool valido = completo(t);
    // A wrong number is discarded entirely; the window forms below keep a number with a wrong
    // check digit by answering before this runs.
    if (!valido) Reiniciar(caja, mascara);
    return valido;
}
} // namespace

bool ValidaCUIT(MaskEdBox* caja) { return ValidaCaja(caja, kMascaraCUIT, CUITCompleto); }
bool ValidaIngBrutos(MaskEdBox* caja) { return ValidaCaja(caja, kMascaraIngBrutos, IngBrutosCompleto); }

bool NumAgenteCorrecto(const QString& texto)
{
    const QString t = texto.trimmed();
    QString sinPrompt = t;
    sinPrompt.remove(QLatin1Char('_'));
    // Requiring t.size() >= 6 keeps the reads at indices 0 to 5 in range. E.g. "1234/1": s =
    // 4+6+27+28 = 65, 65 mod 11 = 10, and (11 - 10) mod 10 = 1, which matches the digit at index
    // 5.
    if (sinPrompt.size() != 6 || t.size() < 6 || t.left(4) == QLatin1String("0000")) return false;
    auto digito = [&t](int i) { return t.at(i).isDigit() ? t.at(i).unicode() - '0' : 0; };
    const int s = 4 * digito(0) + 3 * digito(1) + 9 * digito(2) + 7 * digito(3);
    return digito(5) == (11 - s % 11) % 10;
}

bool NumAgente_Check(MaskEdBox* caja) { return ValidaCaja(caja, kMascaraNumAgente, NumAgenteCorrecto); }

namespace {
bool NumeroValidado(QWidget* ventana, MaskEdBox* caja, bool (*correcto)(const QString&), bool (*validar)(MaskEdBox*),
                    const QString& nombre)
{
    if (!caja) return true;
    // An empty clip text or a right number goes to the box form, which clears or keeps the box.
    // Only a wrong number reaches the message, and its box is left as typed.
    if (caja->ClipText().trimmed().isEmpty() || correcto(caja->Text())) return validar(caja);
    Dlg::MsgBox(QStringLiteral("El N° de ") + nombre + QStringLiteral(" ingresado no es válido...\r\n") +
                    QStringLiteral("Verifique los dígitos ingresados."),
                Dlg::vbExclamation, QString(), ventana);
    return false;
}
} // namespace

bool CUITValidado(QWidget* ventana, MaskEdBox* caja)
{
    return NumeroValidado(ventana, caja, CUITCorrecto, ValidaCUIT, QStringLiteral("CUIT"));
}
bool IngBrutosValidado(QWidget* ventana, MaskEdBox* caja)
{
    return NumeroValidado(ventana, caja, IngBrutosCorrecto, ValidaIngBrutos, QStringLiteral("Ingresos Brutos"));
}
bool NumAgenteValidado(QWidget* ventana, MaskEdBox* caja)
{
    return NumeroValidado(ventana, caja, NumAgenteCorrecto, NumAgente_Check, QStringLiteral("Agente"));
}

// ---- Submission files ---------------------------------------------------------

namespace {
QByteArray EnmascaraBytes(const QByteArray& texto, const QByteArray& clave, int signo)
{
    // With an empty key the modulo by L below would divide by zero, so the text is returned as it
    // is.
    if (clave.isEmpty()) return texto;
    QByteArray r(texto.size(), '\0');
    const int L = int(clave.size());
    for (int p = 0; p < texto.size(); ++p) {
        const int c = static_cast<unsigned char>(texto.at(p));
        // p is 0-based, so (p + 1) mod L pairs text byte 0 with key byte 1 and wraps to key byte 0
        // at p = L - 1; e.g. with L = 3 the key bytes used are 1, 2, 0, 1, ...
        const int k = static_cast<unsigned char>(clave.at((p + 1) % L));
        // signo is 1 to scramble and -1 to undo. The double modulo keeps a negative sum within 0
        // to 255, so Desenmascara reverses Enmascara for the same key.
        r[p] = char(((c + signo * (k + kSumandoEnmascara)) % 256 + 256) % 256);
    }
    return r;
}
}

QString Enmascara(const QString& texto, const QString& clave)
{
    if (clave.isEmpty()) return texto;
    return Cp1252::Decodificar(EnmascaraBytes(Cp1252::Codificar(texto), Cp1252::Codificar(clave), 1));
}

QByteArray EnmascaraLinea(const QString& texto, const QByteArray& claveCp1252)
{
    // Every byte survives the trip through text and back, so the bytes need no second pass.
    return EnmascaraBytes(Cp1252::Codificar(texto), claveCp1252, 1);
}

QString Desenmascara(const QString& texto, const QString& clave)
{
    if (clave.isEmpty()) return texto;
    return Cp1252::Decodificar(EnmascaraBytes(Cp1252::Codificar(texto), Cp1252::Codificar(clave), -1));
}

QString CarpetaArchivos()
{
    // Backslashes become "/" and a single trailing "/" is ensured, so "x\y" and "x\y\" both give
    // "x/y/Archivos/".
    QString base = MiPath.isEmpty() ? Entorno::CarpetaPrograma() : MiPath;
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!base.endsWith(QLatin1Char('/'))) base += QLatin1Char('/');
    return base + QStringLiteral("Archivos/");
}

bool EscribeLineaPresentacion(const QString& nombreArchivo, const QString& linea, const QString& clave,
                              bool primeraLinea, QString* error)
{
    QByteArray bytes;
    const QString ruta = CarpetaArchivos() + nombreArchivo;
    // For the first line, or when no file exists yet, bytes start empty and the file is written
    // with this line alone.
    if (!primeraLinea && QFileInfo::exists(ruta)) {
        // The lines already there and the new one are written anew as a whole,
        // so a failure leaves the file as it was.
        QFile antes;
        QString razon;
        if (!ArchivoSeguro::AbrirRegular(antes, ruta, &razon)) {
            if (error)
                *error = QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta) +
                    QStringLiteral(": ") + razon;
            return false;
        }
        bytes = antes.readAll();
        if (antes.error() != QFileDevice::NoError) {
            if (error)
                *error = QStringLiteral("No se pudo escribir el archivo ") + QDir::toNativeSeparators(ruta) +
                    QStringLiteral(": ") + ArchivoSeguro::MotivoSistema(antes.errorString());
            return false;
        }
    }
    bytes += BytesPresentacion({linea}, clave);
    // The new line's bytes follow the old ones, and the whole is handed to
    // EscribeBytesPresentacion together with the caller's error pointer.
    return EscribeBytesPresentacion(nombreArchivo, bytes, error);
}

bool CopiaDisquete(const QString& nombreArchivo)
{
    const QString origen = CarpetaArchivos() + nombreArchivo;
    Dlg::MsgBox(QStringLiteral("Por favor ingrese el disquette en el unidad que corresponda A: o B: en caso de tener "
                               "más de una disquetera el sistema explorará la unidad A: y luego la unidad B:") +
                    CrLf + QStringLiteral("En la primera unidad disponible se hará la copia..."),
                Dlg::vbOKOnly);

    struct Unidad {
        const char* ajuste;
        QString nombre;
    };
    // A is offered first, then B. The first drive whose folder exists, is readable and is accepted
    // gets the copy; a declined drive shows its cancellation and the loop moves on.
    const Unidad unidades[2] = {{"ORMELA_DRIVE_A", QStringLiteral("A:\\")}, {"ORMELA_DRIVE_B", QStringLiteral("B:\\")}};
    for (const Unidad& u : unidades) {
        const QString carpeta = Entorno::Ajuste(u.ajuste).trimmed();
        // A drive without a folder, or whose folder cannot be listed, holds no diskette.
        if (carpeta.isEmpty()) continue;
        const QFileInfo info(carpeta);
        if (!info.isDir() || !info.isReadable()) continue;

        const int r = Dlg::MsgBox(QStringLiteral("Está seguro que desea copiar en el disco ubicado en el drive \"") +
                                      u.nombre + QStringLiteral("\"..."),
                                  Dlg::vbYesNo | Dlg::vbQuestion);
        if (r == Dlg::vbYes) {
            QString error;
            // Written under a temporary name, checked and renamed: the copy
            // already on the diskette stays until the new one is complete.
            if (ArchivoSeguro::CopiarReemplazando(origen, QDir(carpeta).filePath(nombreArchivo), &error)) {
                Dlg::MsgBox(QStringLiteral("Copia finalizada..."), Dlg::vbOKOnly);
                return true;
            }
            Dlg::MsgBox(QStringLiteral("Error al realizar la copia en disquette ") + u.nombre + QStringLiteral("...") +
                            CrLf + error + CrLf + CrLf +
                            QStringLiteral("Verifique que el disco esté con Formato DOS/Windows, que tenga espacio "
                                           "disponible y que no esté protegido contra escritura..."),
                        Dlg::vbOKOnly);
            // A failed copy ends the offer without trying the other drive.
            return false;
        }
        Dlg::MsgBox(QStringLiteral("Copia en disco ") + u.nombre + QStringLiteral(" cancelada..."), Dlg::vbOKOnly);
    }

    // Reached when no drive was usable or every drive was declined; the folder is shown with
    // native separators and without a trailing one.
    QString carpetaArchivos = QDir::toNativeSeparators(CarpetaArchivos());
    if (carpetaArchivos.endsWith(QDir::separator())) carpetaArchivos.chop(1);
    Dlg::MsgBox(
        QStringLiteral("No se realizó la copia a disquette...") + CrLf +
            QStringLiteral("Ud. puede hacer la copia del arhivo ") + nombreArchivo + QStringLiteral(" ubicado en ") +
            carpetaArchivos + QStringLiteral(" y entregarlo en la Tesca junto con el formulario impreso.") + CrLf +
            QStringLiteral("Verifique que el número que acompaña al nombre del archivo coincida con el número de "
                           "formulario que va a presentar..."),
        Dlg::vbOKOnly);
    return false;
}

} // namespace MiModulo
