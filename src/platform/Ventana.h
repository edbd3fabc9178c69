#pragma once
// The base of the program's windows: the conventions every window shares.
//
// - Design size: recorded when the window is created (Form_Initialize, done at
//   the first showing unless the window calls it itself); with command-line
//   text a window cannot be made larger than it (Form_Resize).
// - F1 opens the help topic of the focused control's help context id, else the
//   window's, through the help service (Ayuda.h).
// - Hover hints: a control with a hint (FijarTextoEstado) shows it in the
//   window's status control while the mouse is over it; the background clears it.
// - The status strip "Mensaje" is shown by MostrarMensaje and hidden by Timer1;
//   a failure (MostrarFalla) is shown whole and stays until the user's next key
//   or click (platform/Franja.h).
// - Key preview: the window sees every key before its controls (Form_KeyDown,
//   Form_KeyPress); data windows turn typed characters to capitals and Enter
//   into a move to the next field.
// - A text the program writes into a box the user is not in, and a box the
//   focus has left, show from their start (the caret goes home), in line
//   boxes and combo boxes alike.
// - Combo boxes drop their list down on focus (a typed key closes it), hold
//   the busy flag while focused, limit typing to the length in their "Tag"
//   and match typed text on leaving.
// - Validation: Qt cannot cancel a focus-out, so leaving a control is asked
//   first (Tab, Enter-as-Tab) and refused moves do not happen; a focus change
//   by a click or by code is checked as it happens and the focus put back when
//   the control refuses (the click itself is then swallowed). An access key
//   (a button's, option button's, check box's, label's or tab's) is asked as
//   a click is, before it acts: a refusal swallows it. The check of a control
//   left for one that causes no validation (an exit, "Nuevo") waits for the
//   next move to one that does, and so does its LostFocus
//   (ValidacionPendiente.h). A window that hides leaves its control without
//   a check and without its LostFocus: nothing a box refused is stored on
//   the way out, whatever way out it is.
// - Keys and clicks: Enter on a focused button presses it, and no button is
//   a default the window did not make one (Teclado.h); a refused click
//   swallows its own release, no other (GestoClic.h).
// - Pages: a page of a tab control the user asks for, however (a click, its
//   mnemonic, Ctrl+Tab...), first leaves the control on the page that hides
//   and passes Tab_Switching; a refusal keeps the page and the focus. A tab
//   control whose tabs are hidden turns only by the window's own buttons.
//
// Controls carry the names the windows give them as objectName; elements of a
// control array are named "Name_Index" (Combo1_100).
#include "platform/AnchoTecleo.h"
#include "platform/EsperaDatos.h"
#include "platform/GestoClic.h"
#include "platform/ValidacionPendiente.h"

#include <QDialog>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>

class Franja;
class QComboBox;
class QLineEdit;
class QListWidget;
class QMouseEvent;
class QShortcutEvent;
class QTabWidget;
class QTimer;

// ---- Names of controls ----------------------------------------------------

// "Fecha", 3 -> "Fecha_3"; an index below 0 leaves the name as it is.
QString NombreControl(const QString& nombre, int indice = -1);
// "Combo1" of "Combo1_100"; the whole name when the control is not in an array.
QString NombreBase(const QObject* control);
// 100 of "Combo1_100"; -1 when the control is not in an array.
int IndiceControl(const QObject* control);

// The named control (or array element) anywhere inside raiz, or nullptr.
template <class T = QWidget>
T* Ctl(const QObject* raiz, const QString& nombre, int indice = -1)
{
    return raiz ? raiz->findChild<T*>(NombreControl(nombre, indice)) : nullptr;
}

// ---- Settings a window's controls carry (dynamic properties) --------------

// "HelpContextID": the control's help context id (0 = that of its window).
void FijarAyudaControl(QWidget* control, int contextId);
int AyudaControl(const QWidget* control);
// "Tag": the free text each control keeps (combo boxes: the longest text that
// may be typed, which their own box then holds).
void FijarTag(QWidget* control, const QVariant& tag);
QString Tag(const QWidget* control);
// "TextoEstado": the hover hint shown in the window's status control.
void FijarTextoEstado(QWidget* control, const QString& texto);
// "TextoLibre": a combo box whose typed text stays when it matches no item.
void FijarTextoLibre(QComboBox* combo, bool libre);
// "CausesValidation": false = moving the focus onto this control does not ask
// the control being left (as a Cancel button that must always work).
void FijarCausaValidacion(QWidget* control, bool causa);
// "Salida": the window's exit ("Salir", a dialog's "Cancelar"), which leaves
// it storing nothing. It is reached whatever a box or a grid's cell holds: the
// control being typed is left for it as for a control that causes no
// validation (its check and its LostFocus wait, should the window stay, and
// are given up when it closes).
void FijarSalida(QWidget* boton);
// Whether the focus going to `destino` asks the check of the control left.
bool CausaValidacion(const QWidget* destino);

// The type-ahead match of a combo box's typed text against its items: the
// first item that begins with the text, else the first that contains it;
// blanks act as "*", capitals are ignored, and "?", "#" and "[...]" act as in
// the Like operator. -1 when nothing matches or the text is no valid pattern.
int BuscarEnLista(const QStringList& items, const QString& texto);
// Whether a typed text can serve as a pattern (a "[" must be closed).
bool PatronValido(const QString& texto);

// ---- The base window ---------------------------------------------------------

class Ventana : public QDialog, public EsperaDatos::ConAviso {
    Q_OBJECT
public:
    explicit Ventana(QWidget* padre = nullptr);
    ~Ventana() override;

    // The program's command line; any text makes windows keep their design size.
    // Set once by main.
    static void FijarLineaDeComandos(const QString& texto);
    static QString LineaDeComandos();
    static bool HayLineaDeComandos();

    // The variables the windows share (the shell points them at its own
    // module's; until then the window keeps its own).
    static void FijarCompartidos(bool* procesando, int* punteroGuardado, QVariant* valorAuxiliar);
    static bool& Procesando();
    static int& PunteroGuardado();
    static QVariant& ValorAuxiliar();

    // Whether combo boxes open their list on getting the focus.
    static void FijarDesplegarCombos(bool desplegar);
    // Whether a combo box's list is dropped down now.
    bool ListaDesplegada() const;

    // Records the window's current size as its design size (done at the first
    // showing when the window has not called it).
    void Form_Initialize();
    QSize TamanoDiseno() const { return diseno_; }

    // The id of the program's table for this window (by its name), else the one set.
    int HelpContextID() const;
    void SetHelpContextID(int id) { ayuda_ = id; }

    // Data windows: typed characters become capitals, Enter moves on.
    bool VentanaDeDatos() const { return datos_; }
    void SetVentanaDeDatos(bool datos) { datos_ = datos; }

    // Shows the window modally with an owner (prepared by Utilidades first);
    // returns the dialog's result.
    int MostrarModal(QWidget* duenio);

    // Status strip "Mensaje" (platform/Franja.h): shown with the text in front
    // of the other controls; Timer1 hides it after the interval.
    void MostrarMensaje(const QString& texto, int intervaloMs);
    // A failure in the same strip (the window's text, its cause on the next
    // line): no timer hides it, so it is read whole however long it takes. The
    // strip wraps the text and grows around its own place, within the window
    // and off its buttons, until every line shows; the user's next key or
    // click in this window, made after the failure appeared, hides it and
    // gives the strip back its place and size.
    void MostrarFalla(const QString& texto);
    bool FallaVisible() const;
    void OcultarMensaje();
    QWidget* Mensaje();
    // Where the strip stands: centred on the window unless the window centres
    // it on one of its controls or gives it a fixed rectangle.
    void CentrarFranjaEn(QWidget* zona);
    void FijarLugarFranja(const QRect& lugar);
    QTimer* Timer1() const { return timer1_; }

    // The control where hover hints are shown: the one set, else a child named
    // "MiMsg", else one named "Mensaje".
    void FijarControlEstado(QWidget* control) { estado_ = control; }
    QWidget* ControlEstado() const;
    void MostrarTextoEstado(const QString& texto);
    // While the window waits for the data file (platform/EsperaDatos.h): the
    // notice in its status control (a window whose only one is its notice
    // strip shows it there), and afterwards what that control showed before.
    void AvisarEspera(const QString& texto) override;
    void QuitarAvisoEspera() override;
    // The control that shows that notice: the status control, else the strip.
    QWidget* ControlAvisoEspera() override;

    // A validation for one control: returns false to keep the focus in it.
    void AlValidar(QWidget* control, std::function<bool()> valida);
    // Asks the control that has the focus whether it may be left (also what a
    // save button calls before reading the fields); false = it refused and keeps the focus.
    bool ValidarControlActual();
    // The window starts over (its "Nuevo", a new period): the check of a
    // control left for a control that causes no validation, and the leave
    // that waits with it, are given up with what was typed (a grid's cell
    // left in editing goes back to its value, as Escape gives it back), so
    // neither comes back once the window is cleared. Called where the start
    // over begins.
    void OlvidarPendiente();
    // The control of this window that has the focus (a combo box or grid rather than its inner editor).
    QWidget* ControlActivo() const;
    // The control the user was typing in whose leave has not run yet: the one
    // whose check waits for a control that causes validation (left for an
    // exit, "Nuevo"), else the one that has the focus.
    QWidget* ControlSinDejar() const;
    // Whether a page the user asked for is being shown: the control the focus
    // lands on meanwhile was not entered by the user.
    bool CambiandoPagina() const { return cambiandoPagina_; }

    // Pastes a text into a box of this window as if it were typed, in one
    // pass (platform/Pegado.h): every character passes the window's key
    // filters (Form_KeyPress, then Control_KeyPress) and, in a grid's cell
    // editor, the grid's (KeyDown, KeyPress), which read the text as it would
    // stand, and once the text fills the box's typing width the rest is cut,
    // as typing past it takes no key. The box takes the result in one change
    // (one undo step); a box without a width takes any length. A character a
    // filter swallows within the width refuses the whole paste and leaves the
    // box as it was (in a grid's cell it is dropped, as typing it puts
    // nothing in); a grouped number ("1.234,56") is taken without its
    // grouping when only that stands in the way. Keyboard, context menu,
    // middle button and drop all come here. True when the text went in.
    bool Pegar(QLineEdit* caja, const QString& texto);

    // Moves the focus to the next field, as Tab does (asking the current one first).
    void EnviarTab();

    // Form_Activate: `alActivar` runs at the first showing and whenever the window
    // becomes active again after another window of the program (platform/Activacion.h).
    void AlActivar(std::function<void()> alActivar);

protected:
    // Window events the windows may take over; call the base to keep the convention.
    virtual void Form_Resize();
    // Every key going down, before the control sees it; tecla 0 swallows it.
    virtual void Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift);
    // Every typed character (13 = Enter), before the control; tecla 0 swallows it.
    // The base turns characters to capitals and Enter into a move in data windows.
    virtual void Form_KeyPress(int& tecla);
    // The mouse over the window's background: clears the hover hint.
    virtual void Form_MouseMove();
    virtual void Timer1_Timer();

    // Control events, for any control of the window (combo boxes get the
    // convention first, then these).
    virtual void Control_GotFocus(QWidget* control);
    virtual void Control_LostFocus(QWidget* control);
    // true lets the focus leave; the base asks the validation given with AlValidar.
    virtual bool Control_Validate(QWidget* control);
    virtual void Control_KeyDown(QWidget* control, int& tecla, Qt::KeyboardModifiers shift);
    // The base limits a combo box's typing to its Tag and handles Enter in it.
    virtual void Control_KeyPress(QWidget* control, int& tecla);

    // The type-ahead match of a combo box on leaving.
    void AjustarTextoCombo(QComboBox* combo);

    // A page of a tab control about to be shown at the user's request (a
    // click on its tab, its mnemonic, Ctrl+Tab, the wheel...), once the
    // control being left on the page that hides agreed to go; false keeps
    // the page and the focus.
    virtual bool Tab_Switching(QTabWidget* tabs, int pagina);

public:
    // The leaving match every combo box shares: an item picked from the list
    // stays (Elegida); an empty text empties the box (Vacia); a typed text, cut
    // to the Tag's length and kept in ValorAuxiliar, selects the first item
    // that begins with it, else the first that contains it (Elegida). A text
    // that is no pattern (NoPatron) is left as typed; with no match (Ninguna)
    // the box holds no item. In both cases `texto` is the typed text and the
    // caller decides what stands.
    enum class Coincidencia { Elegida, Vacia, NoPatron, Ninguna };
    static Coincidencia CoincidirCombo(QComboBox* combo, QString& texto);

protected:
    // Whether the control takes Enter itself (multi-line text, grid, combo box, option button).
    static bool RecibeEnter(QWidget* control);

    bool eventFilter(QObject* obj, QEvent* ev) override;
    void showEvent(QShowEvent* ev) override;
    void hideEvent(QHideEvent* ev) override;
    void resizeEvent(QResizeEvent* ev) override;
    void changeEvent(QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;
    void mouseMoveEvent(QMouseEvent* ev) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool teclaEnControl(QWidget* receptor, QKeyEvent* ev);
    bool pegarDesdeEvento(QLineEdit* caja, QEvent* ev);
    bool puedeSalir(QWidget* destino);
    bool comprobarPendiente(QWidget* destino);
    void devolverFoco(QWidget* control);
    bool dejarPara(QWidget* destino);
    int paginaPedida(QWidget* w, QEvent* ev, QTabWidget*& tabs) const;
    bool cambiarPagina(QTabWidget* tabs, int pagina);
    bool pedirPagina(QWidget* w, QEvent* ev, QTabWidget*& tabs);
    bool teclaDeAcceso(QWidget* w, QShortcutEvent* ev);
    bool validar(QWidget* control);
    void alCambiarFoco(QWidget* anterior, QWidget* nuevo);
    void ayudaF1();
    void desplegar(QComboBox* combo);
    void plegar();
    bool esMia(const QWidget* w) const;
    void ocultarFallaAlGesto(QWidget* w, QEvent* ev);
    QWidget* comboDeLista(QWidget* w) const;

    QSize diseno_;
    int ayuda_ = 0;
    bool datos_ = false;
    bool reenviando_ = false;
    bool validando_ = false;
    bool restaurando_ = false;
    bool ajustando_ = false;
    bool rechazoReciente_ = false;
    GestoClic gesto_;
    ValidacionPendiente pendiente_;
    bool cambiandoPagina_ = false;
    bool fuera_ = false; // the focus is in another window; actual_ stays the current control
    QTimer* timer1_ = nullptr;
    std::unique_ptr<Franja> franja_;
    QPointer<QWidget> estado_;
    struct {
        bool activo = false;
        bool enFranja = false;
        QString texto;
    } avisoEspera_;
    QPointer<QWidget> actual_;
    Qt::FocusReason razonFoco_ = Qt::OtherFocusReason; // of the last focus a control of the window took
    QPointer<QWidget> salidaAprobada_;
    std::map<QWidget*, std::pair<QPointer<QWidget>, std::function<bool()>>> validaciones_;
    QListWidget* lista_ = nullptr;
    QPointer<QWidget> comboDesplegado_;
};
