#pragma once
// The one seam through which the program talks to the user in modal boxes:
// message boxes, input boxes, file dialogs and the printer dialog. By default
// the real Qt dialogs are shown; a test installs a Guion (script) that answers
// them in order and records what was asked, so every quoted text can be checked.
// Alt with a key that no button of a real box takes as its access key types
// nothing in it, as in the program's windows.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <vector>

class QWidget;
class QPrinter;

namespace Dlg {

// Buttons and icons combine as in the classic message-box flags.
enum Estilo {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbMsgBoxHelpButton = 16384, // adds "Ayuda", which opens the help topic given to MsgBox
};
enum Respuesta { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Title used when a box names none of its own.
QString TituloPrograma(); // "Tarvex"

// A failure's own text with its cause on the line after it ("Error al guardar
// los datos...\r\nEl archivo de datos está bloqueado: ..."), the one way every
// window tells why a save, a store, a copy or a file failed. An unknown cause
// adds nothing.
QString ConMotivo(const QString& texto, const QString& motivo);

// Shows a message box; returns the button pressed (Respuesta).
// With vbMsgBoxHelpButton, an "Ayuda" button opens `contextoAyuda` and leaves the box open.
int MsgBox(const QString& texto, int estilo = vbOKOnly, const QString& titulo = QString(), QWidget* padre = nullptr,
           int contextoAyuda = 0);

// Shows an input box; returns the typed text, or "" when cancelled.
QString InputBox(const QString& pregunta, const QString& titulo = QString(), const QString& porDefecto = QString(),
                 QWidget* padre = nullptr);
// The same for a password: what is typed is masked. A script answers it as an
// input box (Guion::Texto) and it is recorded as "InputBox".
QString InputBoxClave(const QString& pregunta, const QString& titulo = QString(), QWidget* padre = nullptr);

// Open-file dialog; returns the chosen path or "" when cancelled. With a help
// topic the dialog has an "Ayuda" button that opens it and leaves the dialog open.
QString AbrirArchivo(const QString& titulo, const QString& filtro, const QString& carpeta = QString(),
                     QWidget* padre = nullptr, int contextoAyuda = 0);
// Save-file dialog; returns the chosen path or "" when cancelled.
QString GuardarArchivo(const QString& titulo, const QString& filtro, const QString& carpeta = QString(),
                       QWidget* padre = nullptr);

// Printer dialog over the given printer; true when the user accepted it.
// A script may change the printer's settings (page size, output file, page
// range) before answering. Every dialog starts on all pages; `conPaginas`
// false leaves the page range out (a one-page capture). Printing to a file is
// always offered; a selection or the current page never is.
bool ElegirImpresora(QPrinter& impresora, QWidget* padre = nullptr, bool conPaginas = true);
// The options the printer dialog is shown with (QAbstractPrintDialog flags);
// a script records them in the question's `estilo`.
int OpcionesImpresora(bool conPaginas);

// One box as it was asked.
struct Pregunta {
    QString tipo; // "MsgBox", "InputBox", "AbrirArchivo", "GuardarArchivo", "Impresora"
    QString texto; // message or prompt
    QString titulo; // the title shown (program title when none was given)
    int estilo = 0; // MsgBox flags; the printer dialog's options (OpcionesImpresora)
    QString porDefecto;
    int contextoAyuda = 0; // help topic (MsgBox, AbrirArchivo)
};

// A test's script: answers in order, and the record of every box asked.
// While one is alive it replaces the real dialogs; when its answers run out,
// message boxes get their first button (OK / Yes / Abort), input boxes "",
// file dialogs "" and the printer dialog is accepted as it stands.
class Guion {
public:
    Guion();
    ~Guion();
    Guion(const Guion&) = delete;
    Guion& operator=(const Guion&) = delete;

    Guion& Boton(int respuesta); // next MsgBox answer
    Guion& Texto(const QString& texto); // next InputBox answer ("" = cancel)
    Guion& Archivo(const QString& ruta); // next file-dialog answer
    Guion& Impresora(std::function<bool(QPrinter&)> f); // next printer-dialog answer

    const std::vector<Pregunta>& Preguntas() const { return preguntas_; }
    // The texts of the message boxes asked so far, in order.
    QStringList Mensajes() const;
    // Last question asked, or an empty one.
    Pregunta Ultima() const;
    void Olvidar() { preguntas_.clear(); }

    // Called when a box is asked, for tests that must act while it is "open".
    std::function<void(const Pregunta&)> alPreguntar;
    // Message boxes for which this says true are recorded and then shown as
    // the real dialog, answered by whoever is at the keyboard (a test's real
    // key events); they take no answer from the script.
    std::function<bool(const Pregunta&)> cajaReal;
    // The same for input boxes: shown as the real box, typed into and
    // answered from the keyboard.
    std::function<bool(const Pregunta&)> entradaReal;

private:
    friend struct Acceso;
    std::deque<QVariant> respuestas_;
    std::deque<std::function<bool(QPrinter&)>> impresoras_;
    std::vector<Pregunta> preguntas_;
    Guion* anterior_ = nullptr;
};

} // namespace Dlg
