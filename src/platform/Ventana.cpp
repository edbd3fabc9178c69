#include "platform/Ventana.h"

#include "platform/Ayuda.h"
#include "platform/Franja.h"
#include "platform/Grilla.h"
#include "platform/MaskEdBox.h"
#include "platform/Pegado.h"
#include "platform/Regional.h"
#include "platform/SeleccionAlEntrar.h"
#include "platform/Teclado.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShortcutEvent>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

// ---- Names and settings ------------------------------------------------------

QString NombreControl(const QString& nombre, int indice)
{
    return indice < 0 ? nombre : nombre + QLatin1Char('_') + QString::number(indice);
}

static const QRegularExpression& reIndice()
{
    static const QRegularExpression re(QStringLiteral("^(.+)_(\\d+)$"));
    return re;
}

QString NombreBase(const QObject* control)
{
    if (!control) return {};
    auto m = reIndice().match(control->objectName());
    return m.hasMatch() ? m.captured(1) : control->objectName();
}

int IndiceControl(const QObject* control)
{
    if (!control) return -1;
    auto m = reIndice().match(control->objectName());
    return m.hasMatch() ? m.captured(2).toInt() : -1;
}

void FijarAyudaControl(QWidget* c, int id) { c->setProperty("HelpContextID", id); }
int AyudaControl(const QWidget* c) { return c ? c->property("HelpContextID").toInt() : 0; }
void FijarTag(QWidget* c, const QVariant& tag)
{
    c->setProperty("Tag", tag.toString());
    if (auto* combo = qobject_cast<QComboBox*>(c)) FijarAnchoCombo(combo);
}
QString Tag(const QWidget* c) { return c ? c->property("Tag").toString() : QString(); }
void FijarTextoEstado(QWidget* c, const QString& texto) { c->setProperty("TextoEstado", texto); }
void FijarTextoLibre(QComboBox* c, bool libre) { c->setProperty("TextoLibre", libre); }
void FijarCausaValidacion(QWidget* c, bool causa) { c->setProperty("CausesValidation", causa); }

// A box whose paste the window takes over (platform/Pegado.h).
static QLineEdit* cajaPegable(QWidget* w) { return Pegado::CajaPegable(w); }

// A box reads from its start, as the original boxes showed it: Qt leaves the
// caret after the last character and scrolls a long text to its end
// ("ONSABILIDAD LIMITADA"). What the program writes into a box the user is not
// in goes home, and so does a box the focus has left, whoever filled it (a
// combo box's match on leaving, an item picked from its list, a name typed in
// full). The box the user is in keeps the caret where it is, also under a
// message box and when its check refuses the leave. A grid's cell editor is
// the grid's own business.
namespace {
class DesdeElPrincipio : public QObject {
public:
    explicit DesdeElPrincipio(QLineEdit* caja) : QObject(caja), caja_(caja)
    {
        connect(caja, &QLineEdit::textEdited, this, [this] { tecleado_ = true; });
        connect(caja, &QLineEdit::textChanged, this, [this] {
            // textEdited comes just before the textChanged of the same change.
            const bool delUsuario = std::exchange(tecleado_, false) || tecleando_;
            if (!delUsuario && !usuarioEnLaCaja()) caja_->setCursorPosition(0);
        });
        // Keys reach a combo box's own box through the combo box.
        caja->installEventFilter(this);
        if (caja->focusProxy()) caja->focusProxy()->installEventFilter(this);
        if (!usuarioEnLaCaja()) caja->setCursorPosition(0);
    }
    bool eventFilter(QObject*, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::FocusOut:
            // Once the leave stands: a refused one brings the focus back first.
            QTimer::singleShot(0, this, [this] {
                if (!usuarioEnLaCaja()) caja_->setCursorPosition(0);
            });
            break;
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::Drop:
            // A change made while the user's key is handled (a key filter
            // rewriting the text) is the user's.
            if (!tecleando_) {
                tecleando_ = true;
                QMetaObject::invokeMethod(
                    this, [this] { tecleando_ = false; }, Qt::QueuedConnection);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The box has its window's focus (also while a message box is over it).
    bool usuarioEnLaCaja() const
    {
        const QWidget* foco = caja_->window()->focusWidget();
        return foco && (foco == caja_ || foco == caja_->focusProxy());
    }
    QLineEdit* caja_;
    bool tecleado_ = false;
    bool tecleando_ = false;
};
} // namespace

static void mostrarDesdeElPrincipio(QLineEdit* caja)
{
    if (caja->property("DesdeElPrincipio").toBool()) return;
    for (QWidget* p = caja->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p)) return;
    caja->setProperty("DesdeElPrincipio", true);
    new DesdeElPrincipio(caja);
}

void FijarSalida(QWidget* boton) { boton->setProperty("Salida", true); }

bool CausaValidacion(const QWidget* w)
{
    if (w && w->property("Salida").toBool()) return false;
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property("CausesValidation");
        if (v.isValid()) return v.toBool();
        if (w->isWindow()) break;
    }
    return true;
}

static int largoTag(const QWidget* c)
{
    bool ok = false;
    int n = Tag(c).trimmed().toInt(&ok);
    return ok && n > 0 ? n : 0;
}

bool PatronValido(const QString& texto)
{
    int abre = -1;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto.at(i) == QLatin1Char('[') && abre < 0)
            abre = i;
        else if (texto.at(i) == QLatin1Char(']') && abre >= 0)
            abre = -1;
    }
    return abre < 0;
}

int BuscarEnLista(const QStringList& items, const QString& texto)
{
    if (!PatronValido(texto)) return -1;
    const QString patron = VB::UCase(texto).replace(QLatin1Char(' '), QLatin1Char('*'));
    const QString inicio = patron + QLatin1Char('*');
    const QString medio = QLatin1Char('*') + patron + QLatin1Char('*');
    for (int i = 0; i < items.size(); ++i)
        if (VB::Like(VB::UCase(items.at(i)), inicio, true)) return i;
    for (int i = 0; i < items.size(); ++i)
        if (VB::Like(VB::UCase(items.at(i)), medio, true)) return i;
    return -1;
}

// ---- Shared state --------------------------------------------------------------

namespace {
QString lineaDeComandos;
bool procesandoPropio = false;
int punteroPropio = 0;
QVariant valorPropio;
bool* procesando = &procesandoPropio;
int* puntero = &punteroPropio;
QVariant* valorAuxiliar = &valorPropio;
bool desplegarCombos = true;
} // namespace

void Ventana::FijarLineaDeComandos(const QString& texto) { lineaDeComandos = texto; }
QString Ventana::LineaDeComandos() { return lineaDeComandos; }
bool Ventana::HayLineaDeComandos() { return !lineaDeComandos.trimmed().isEmpty(); }

void Ventana::FijarCompartidos(bool* p, int* pg, QVariant* va)
{
    procesando = p ? p : &procesandoPropio;
    puntero = pg ? pg : &punteroPropio;
    valorAuxiliar = va ? va : &valorPropio;
}
bool& Ventana::Procesando() { return *procesando; }
int& Ventana::PunteroGuardado() { return *puntero; }
QVariant& Ventana::ValorAuxiliar() { return *valorAuxiliar; }
void Ventana::FijarDesplegarCombos(bool d) { desplegarCombos = d; }

// ---- The window ----------------------------------------------------------------

Ventana::Ventana(QWidget* padre) : QDialog(padre)
{
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMouseTracking(true);
    timer1_ = new QTimer(this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    franja_ = std::make_unique<Franja>(this);
    // Installed first, so that the window's own filter sees its keys before it.
    Teclado::Instalar();
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &Ventana::alCambiarFoco);
}

Ventana::~Ventana()
{
    // The window's own part (its members, what its handlers read) is gone;
    // Qt still hides, lays out and deletes its controls after this (a cell's
    // editor laid out again asks its grid, which asks the window's format
    // handler): no signal of theirs reaches a handler of it any more.
    for (QObject* o : findChildren<QObject*>()) disconnect(o, nullptr, this, nullptr);
    // The dialog hides itself as it goes; by then this part of it is gone.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
    if (isVisible() && qobject_cast<QComboBox*>(actual_.data())) Procesando() = false;
}

void Ventana::hideEvent(QHideEvent* ev)
{
    plegar();
    // A window that hides (its exit, its close box, Alt+F4, the window
    // manager's close, or its own code) is left for good, and without a
    // check: the control being typed, or the one whose check waits for the
    // focus on an exit, is given up as it is, its LostFocus never runs, so
    // nothing it holds is stored or used for what is stored. Shown again,
    // the focus coming in is an entry.
    fuera_ = false;
    pendiente_.Olvidar();
    // A combo box that had the focus when the window went releases the busy flag.
    if (qobject_cast<QComboBox*>(actual_.data())) Procesando() = false;
    QDialog::hideEvent(ev);
}

bool Ventana::esMia(const QWidget* w) const { return w && w->window() == this; }

// ---- The window's first moment with the keyboard ------------------------------------

// From the moment a window opens, or shows a page of its own accord (a
// wizard's next step), until the user's first key or click in it, a box the
// window puts the focus on that holds a value proposed to be typed over (one
// marked by SeleccionarAlEntrar: a month, a year, a rate) is ready for
// typing: its value is selected, also when the window fills it only after
// the focus came, so what the user types replaces the proposal instead of
// going after it or being refused past the box's width. Any other box (a
// stored name, a field of a record the window copied) opens with the caret
// at the end of its text and nothing selected: what is typed at once goes
// after the value, never over it. A box entered by a click keeps the caret
// where the click put it; a read-only box, a masked box (which puts the
// caret on its first place to type, as Tab does) and a grid's cell editor
// are left as they are. Keys typed into another window meanwhile (a box the
// window showed as it opened) do not end the moment.
namespace {
class PrimerMomento : public QObject {
public:
    explicit PrimerMomento(Ventana* ventana) : QObject(ventana), ventana_(ventana)
    {
        setObjectName(QStringLiteral("PrimerMomento"));
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::FocusIn:
        case QEvent::ShortcutOverride: // every key, also one an access key takes whole
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::InputMethod:
            break;
        default:
            return false;
        }
        if (!obj->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(obj);
        if (w->window() != ventana_) return false;
        switch (ev->type()) {
        case QEvent::Show:
            if (w == ventana_ || (ventana_->isVisible() && !ventana_->CambiandoPagina() && esPagina(w))) armado_ = true;
            break;
        case QEvent::Hide:
            if (w == ventana_) armado_ = false;
            break;
        case QEvent::FocusIn: {
            if (!armado_) break;
            const Qt::FocusReason razon = static_cast<QFocusEvent*>(ev)->reason();
            if (razon == Qt::MouseFocusReason) {
                armado_ = false;
                break;
            }
            // The dialog, as it shows, tells the box it will start on that
            // it is entered by Tab, before the window has the keyboard: a box
            // would select its text for it. The true entry comes with the
            // window's activation.
            if (razon == Qt::TabFocusReason && !w->hasFocus() && !ev->spontaneous()) {
                QLineEdit* caja = cajaDe(w);
                if (caja && !SeSeleccionaAlEntrar(caja)) return true;
            }
            seleccionar(w);
            // A page the window shows gets the focus before the window puts
            // its proposal in the box (the picker's count): selected once
            // the window's handlers have run, unless the user came first.
            QTimer::singleShot(0, this, [this, caja = QPointer<QWidget>(w)] {
                if (armado_ && caja && caja->hasFocus()) seleccionar(caja);
            });
            break;
        }
        default: // the user's own key or click
            armado_ = false;
            break;
        }
        return false;
    }

private:
    // A page of one of the window's tab controls.
    static bool esPagina(const QWidget* w)
    {
        auto* pila = qobject_cast<const QStackedWidget*>(w->parentWidget());
        return pila && qobject_cast<const QTabWidget*>(pila->parentWidget());
    }
    // The text box `w` is, or an editable combo box's own, where the first
    // moment acts on it: not read-only, not masked (a masked box takes its
    // mask as it is entered, after this), not a grid's cell editor.
    static QLineEdit* cajaDe(QWidget* w)
    {
        auto* caja = qobject_cast<QLineEdit*>(w);
        if (auto* combo = qobject_cast<QComboBox*>(w)) caja = combo->isEditable() ? combo->lineEdit() : nullptr;
        if (!caja || qobject_cast<MaskEdBox*>(caja) || caja->isReadOnly() || !caja->inputMask().isEmpty())
            return nullptr;
        for (QWidget* p = caja->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView*>(p)) return nullptr;
        return caja;
    }
    static void seleccionar(QWidget* w)
    {
        QLineEdit* caja = cajaDe(w);
        if (!caja || caja->text().isEmpty() || caja->hasSelectedText()) return;
        // A selection the window makes itself as the box is entered (a
        // proposal it writes then) comes after this and stands.
        if (SeSeleccionaAlEntrar(caja))
            caja->selectAll();
        else
            caja->end(false);
    }
    Ventana* ventana_;
    bool armado_ = true; // made as the window first shows
};
} // namespace

void Ventana::Form_Initialize() { diseno_ = size(); }

int Ventana::MostrarModal(QWidget* duenio)
{
    if (duenio && parentWidget() != duenio) setParent(duenio, windowFlags());
    Utilidades().PrepararFormulario(this);
    return exec();
}

// ---- Design size -----------------------------------------------------------------

void Ventana::showEvent(QShowEvent* ev)
{
    if (!diseno_.isValid()) Form_Initialize();
    if (!findChild<QObject*>(QStringLiteral("PrimerMomento"), Qt::FindDirectChildrenOnly)) new PrimerMomento(this);
    // Boxes built before they joined the window; later ones come by their polish.
    for (QLineEdit* caja : findChildren<QLineEdit*>()) mostrarDesdeElPrincipio(caja);
    for (QComboBox* combo : findChildren<QComboBox*>()) FijarAnchoCombo(combo);
    for (QPushButton* boton : findChildren<QPushButton*>())
        if (esMia(boton)) Teclado::SinPredeterminado(boton);
    // A window larger than the screen's free area, or placed across its edge,
    // opens inside it: no button may be out of reach.
    if (isWindow() && !ev->spontaneous()) Utilidades().AjustarFormulario(this);
    QDialog::showEvent(ev);
}

void Ventana::Form_Resize()
{
    if (!HayLineaDeComandos() || !diseno_.isValid()) return; // without command-line text the layouts follow the window
    if (isMinimized()) return;
    if (isMaximized()) {
        showNormal();
        resize(diseno_);
        return;
    }
    const QSize s = size();
    const QSize b = s.boundedTo(diseno_);
    if (b != s) resize(b);
}

void Ventana::resizeEvent(QResizeEvent* ev)
{
    QDialog::resizeEvent(ev);
    if (ajustando_) return;
    ajustando_ = true;
    Form_Resize();
    ajustando_ = false;
}

void Ventana::changeEvent(QEvent* ev)
{
    QDialog::changeEvent(ev);
    if (ev->type() == QEvent::WindowStateChange && !ajustando_) {
        ajustando_ = true;
        Form_Resize();
        ajustando_ = false;
    }
}

// ---- Status strip, hints, timer ----------------------------------------------------

QWidget* Ventana::Mensaje() { return franja_->Control(); }

void Ventana::CentrarFranjaEn(QWidget* zona) { franja_->CentrarEn(zona); }
void Ventana::FijarLugarFranja(const QRect& lugar) { franja_->FijarLugar(lugar); }
bool Ventana::FallaVisible() const { return franja_->FallaVisible(); }

static void ponerTexto(QWidget* w, const QString& texto)
{
    if (auto* sb = qobject_cast<QStatusBar*>(w))
        sb->showMessage(texto);
    else if (w)
        w->setProperty("text", texto);
}

void Ventana::MostrarMensaje(const QString& texto, int intervaloMs)
{
    franja_->Mostrar(texto);
    timer1_->stop();
    if (intervaloMs > 0) timer1_->start(intervaloMs);
}

void Ventana::MostrarFalla(const QString& texto)
{
    timer1_->stop();
    franja_->MostrarFalla(texto);
}

void Ventana::ocultarFallaAlGesto(QWidget* w, QEvent* ev)
{
    if (!reenviando_) franja_->AlGesto(w, ev);
}

void Ventana::OcultarMensaje() { franja_->Ocultar(); }

void Ventana::Timer1_Timer()
{
    timer1_->stop();
    OcultarMensaje();
}

QWidget* Ventana::ControlEstado() const
{
    if (estado_) return estado_;
    if (auto* w = findChild<QWidget*>(QStringLiteral("MiMsg"))) return w;
    return findChild<QWidget*>(QStringLiteral("Mensaje"));
}

// A window whose only status control is its notice strip: the strip shows
// notices, not hints (a hint would write over the notice being read, and an
// empty one leave the strip showing blank); its hints come as tool tips.
static bool estadoEsFranja(const QWidget* c) { return c && c->objectName() == QLatin1String("Mensaje"); }

void Ventana::MostrarTextoEstado(const QString& texto)
{
    QWidget* c = ControlEstado();
    if (!estadoEsFranja(c)) ponerTexto(c, texto);
}

static QString textoDe(const QWidget* w)
{
    if (auto* sb = qobject_cast<const QStatusBar*>(w)) return sb->currentMessage();
    return w ? w->property("text").toString() : QString();
}

// Whether another control of the window lies over the whole of `c` (the main
// window's cover while a module window is being opened): what `c` shows then
// is not seen.
static bool tapado(const QWidget* c)
{
    for (const QWidget* w = c; w && !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        const QObjectList& hermanos = w->parentWidget()->children();
        for (qsizetype i = hermanos.indexOf(w) + 1; i < hermanos.size(); ++i) {
            const auto* h = qobject_cast<const QWidget*>(hermanos[i]);
            if (h && !h->isWindow() && !estadoEsFranja(h) && h->isVisible() && h->geometry().contains(w->geometry()))
                return true;
        }
    }
    return false;
}

// The notice of a wait goes where the user sees it: the status control, else
// (none, or hidden under a cover) the notice strip, in front of everything.
static bool avisoEnFranja(const QWidget* c) { return !c || estadoEsFranja(c) || tapado(c); }

QWidget* Ventana::ControlAvisoEspera()
{
    QWidget* c = ControlEstado();
    return avisoEnFranja(c) ? Mensaje() : c;
}

void Ventana::AvisarEspera(const QString& texto)
{
    QWidget* c = ControlEstado();
    const bool enFranja = avisoEnFranja(c);
    if (!avisoEspera_.activo) {
        avisoEspera_.activo = true;
        avisoEspera_.enFranja = enFranja;
        if (!enFranja) avisoEspera_.texto = textoDe(c);
    }
    if (avisoEspera_.enFranja)
        franja_->AvisarEspera(texto);
    else
        ponerTexto(c, texto);
}

void Ventana::QuitarAvisoEspera()
{
    if (!avisoEspera_.activo) return;
    avisoEspera_.activo = false;
    if (avisoEspera_.enFranja)
        franja_->QuitarEspera();
    else
        ponerTexto(ControlEstado(), avisoEspera_.texto);
}

void Ventana::Form_MouseMove() { MostrarTextoEstado(QString()); }

void Ventana::mouseMoveEvent(QMouseEvent* ev)
{
    Form_MouseMove();
    QDialog::mouseMoveEvent(ev);
}

// ---- Keys ----------------------------------------------------------------------------

void Ventana::keyPressEvent(QKeyEvent* ev)
{
    // A window closes only by its own buttons and close box, and Enter presses
    // a button only where one has the focus or is the default.
    if (ev->key() == Qt::Key_Escape) {
        ev->ignore();
        return;
    }
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        for (auto* b : findChildren<QPushButton*>())
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                b->click();
                return;
            }
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            b->click();
            return;
        }
        ev->ignore();
        return;
    }
    QDialog::keyPressEvent(ev);
}

bool Ventana::RecibeEnter(QWidget* c)
{
    if (!c) return false;
    if (qobject_cast<QPlainTextEdit*>(c) || qobject_cast<QTextEdit*>(c) || qobject_cast<QRadioButton*>(c)) return true;
    for (QWidget* w = c; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<QAbstractItemView*>(w) || qobject_cast<QComboBox*>(w)) return true;
    return false;
}

void Ventana::Form_KeyDown(int& tecla, Qt::KeyboardModifiers)
{
    if (tecla == Qt::Key_F1) Utilidades().QuitarResaltado(this, true);
}

void Ventana::Form_KeyPress(int& tecla)
{
    if (!datos_) return;
    QWidget* c = Teclado::Foco(this);
    if (tecla == 13) {
        if (!RecibeEnter(c)) {
            tecla = 0;
            EnviarTab();
        }
        return;
    }
    if (tecla >= 32 && c && c->objectName() != QLatin1String("MaskEdBox1"))
        tecla = QChar(char16_t(tecla)).toUpper().unicode();
}

void Ventana::Control_KeyDown(QWidget* control, int&, Qt::KeyboardModifiers)
{
    if (qobject_cast<QComboBox*>(control)) ValorAuxiliar() = static_cast<QComboBox*>(control)->currentText();
}

void Ventana::Control_KeyPress(QWidget* control, int& tecla)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo || !combo->isEditable()) return;
    if (tecla == 13) {
        // The text as it was when Enter went down, without a selected completion.
        if (QLineEdit* e = combo->lineEdit()) e->del();
        combo->setEditText(ValorAuxiliar().toString());
        tecla = 0;
        EnviarTab();
        return;
    }
    // A paste under way: the text it makes, not yet in the box.
    const TecleoEnBloque* pegado = TecleoEnBloque::De(combo);
    const qsizetype escrito = pegado ? pegado->Texto().size() : combo->currentText().size();
    int largo = largoTag(combo);
    if (largo > 0 && tecla != 8 && escrito >= largo) tecla = 0;
}

void Ventana::EnviarTab() { focusNextPrevChild(true); }

static QWidget* controlDe(QWidget* f, QWidget* ventana);

// The paste way in reads whole in platform/Pegado.cpp; the window gives it
// its key filters.
bool Ventana::Pegar(QLineEdit* caja, const QString& texto)
{
    if (!caja) return false;
    QWidget* control = controlDe(caja, this);
    return Pegado::Pegar(caja, texto, [this, control](int& c) {
        Form_KeyPress(c);
        if (c != 0) Control_KeyPress(control, c);
    });
}

bool Ventana::pegarDesdeEvento(QLineEdit* caja, QEvent* ev)
{
    return Pegado::DesdeEvento(caja, ev, [this](QLineEdit* destino, const QString& texto) { Pegar(destino, texto); });
}

void Ventana::ayudaF1()
{
    int id = 0;
    for (QWidget* w = QApplication::focusWidget(); w && esMia(w) && !id; w = w->parentWidget()) {
        if (w == this) break;
        id = AyudaControl(w);
    }
    Ayuda::Mostrar(id ? id : HelpContextID());
}

int Ventana::HelpContextID() const
{
    return Ayuda::VentanaEnTabla(objectName()) ? Ayuda::ContextoDeVentana(objectName()) : ayuda_;
}

bool Ventana::teclaEnControl(QWidget* receptor, QKeyEvent* ev)
{
    QWidget* control = ControlActivo();
    int tecla = ev->key();
    Form_KeyDown(tecla, ev->modifiers());
    if (tecla == 0) return true;
    if (tecla == Qt::Key_F1) {
        ayudaF1();
        return true;
    }
    if (control) Control_KeyDown(control, tecla, ev->modifiers());
    if (tecla == 0) return true;
    // A button takes its Enter itself, before any rule of the window for Enter.
    if (tecla == ev->key() && Teclado::EnterEnBoton(receptor, ev)) return true;
    // Alt with a key no access key took: nothing is typed.
    if (Teclado::AltSinDestino(ev)) return true;
    const bool pegar = ev->matches(QKeySequence::Paste);
    int c = Teclado::Caracter(ev);
    // A typed character closes a combo box's dropped list first, whatever it is.
    if ((c != 0 || pegar) && ListaDesplegada() && comboDesplegado_ == control) plegar();
    if (pegar) {
        // A combo box's own box takes the paste as a line box does.
        auto* combo = qobject_cast<QComboBox*>(receptor);
        if (QLineEdit* caja = cajaPegable(combo && combo->isEditable() ? combo->lineEdit() : receptor)) {
            Pegar(caja, QGuiApplication::clipboard()->text());
            return true;
        }
    }
    if (c == 0) return false;
    const int original = c;
    Form_KeyPress(c);
    if (c != 0 && control && Teclado::Foco(this) == receptor) Control_KeyPress(control, c);
    if (c == 0) return true;
    if (c == original) return false;
    // The character was changed: the control receives the new one instead.
    QKeyEvent nuevo(QEvent::KeyPress, c == 13 ? int(Qt::Key_Return) : ev->key(), ev->modifiers(),
                    QString(QChar(char16_t(c))), ev->isAutoRepeat(), ev->count());
    reenviando_ = true;
    QCoreApplication::sendEvent(receptor, &nuevo);
    reenviando_ = false;
    return true;
}

// ---- Focus and validation -------------------------------------------------------------

QWidget* Ventana::ControlActivo() const
{
    QWidget* f = Teclado::Foco(this);
    if (!esMia(f) || f == this) return nullptr;
    // A combo box or grid counts as one control, whatever inner widget holds the focus.
    for (QWidget* w = f; w && w != this; w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w)) return w;
    return f;
}

QWidget* Ventana::ControlSinDejar() const
{
    QWidget* dejado = pendiente_.Control();
    return dejado && esMia(dejado) ? dejado : ControlActivo();
}

static QWidget* controlDe(QWidget* f, QWidget* ventana)
{
    for (QWidget* w = f; w && w != ventana; w = w->parentWidget())
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w)) return w;
    return f;
}

void Ventana::AlValidar(QWidget* control, std::function<bool()> valida)
{
    validaciones_[control] = {QPointer<QWidget>(control), std::move(valida)};
}

bool Ventana::Control_Validate(QWidget* control)
{
    auto it = validaciones_.find(control);
    if (it == validaciones_.end()) return true;
    if (it->second.first != control) { // a control gone, its address taken by another
        validaciones_.erase(it);
        return true;
    }
    return !it->second.second || it->second.second();
}

void Ventana::Control_GotFocus(QWidget*) {}
void Ventana::Control_LostFocus(QWidget*) {}

bool Ventana::validar(QWidget* control)
{
    if (!control) return true;
    validando_ = true;
    if (auto* combo = qobject_cast<QComboBox*>(control)) AjustarTextoCombo(combo);
    bool ok = Control_Validate(control);
    validando_ = false;
    return ok;
}

bool Ventana::puedeSalir(QWidget* destino)
{
    QWidget* actual = actual_;
    if (!actual || validando_ || restaurando_) return true;
    if (!comprobarPendiente(destino)) return false;
    if (destino && (controlDe(destino, this) == actual || !CausaValidacion(destino))) return true;
    if (!validar(actual)) {
        if (actual->isVisible() && actual->isEnabled()) devolverFoco(actual);
        return false;
    }
    salidaAprobada_ = actual;
    return true;
}

// The check a control left for one that causes no validation has waited for
// runs before the focus goes to `destino` (nullptr: the next control of Tab),
// when that one causes validation; a refusal brings the focus back to the
// control left (the move does not happen).
bool Ventana::comprobarPendiente(QWidget* destino)
{
    QWidget* d = destino ? controlDe(destino, this) : nullptr;
    if (!pendiente_.Debida(d, !destino || CausaValidacion(destino))) return true;
    QWidget* dejado = pendiente_.Control();
    pendiente_.Olvidar();
    // A control gone from sight meanwhile (its window reloaded, hidden) is no
    // longer typed on: given up, as the window's start over gives it up.
    if (!esMia(dejado) || !dejado->isVisible() || !dejado->isEnabled()) return true;
    // A grid left with a cell being typed (for its exit): the edit ends first,
    // as leaving the cell ends it; a refusal says why and keeps the cell in
    // editing, its editor taking the focus back.
    if (auto* g = qobject_cast<Grilla*>(dejado); g && !g->TerminarEdicion()) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco || !g->isAncestorOf(foco)) devolverFoco(g);
        return false;
    }
    if (!validar(dejado)) {
        devolverFoco(dejado);
        return false;
    }
    // The leave stands now: what the control does on leaving runs now, with
    // what its check let go.
    Control_LostFocus(dejado);
    return true;
}

void Ventana::OlvidarPendiente()
{
    QWidget* dejado = pendiente_.Control();
    pendiente_.Olvidar();
    if (auto* g = qobject_cast<Grilla*>(dejado)) g->DescartarEdicion();
}

// A refusal keeps the user in the control: the focus goes back to it, as
// no move (no LostFocus, no GotFocus).
void Ventana::devolverFoco(QWidget* control)
{
    restaurando_ = true;
    control->setFocus(Qt::OtherFocusReason);
    restaurando_ = false;
}

// The control being typed is left for `destino` as a click on it leaves it:
// a grid's edit is committed first, then the control's check runs.
bool Ventana::dejarPara(QWidget* destino)
{
    if (auto* g = qobject_cast<Grilla*>(actual_.data()); g && CausaValidacion(destino) && !g->TerminarEdicion())
        return false;
    return puedeSalir(destino);
}

bool Ventana::ValidarControlActual()
{
    if (!comprobarPendiente(nullptr)) return false;
    QWidget* actual = actual_;
    if (!actual) return true;
    if (!validar(actual)) {
        actual->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}

// ---- Pages of tab controls -----------------------------------------------------------

// The tab `paso` places from `desde` that can be shown (enabled and not
// hidden); past either end it goes round when `circular`, else it is -1.
static int siguientePestana(const QTabBar* barra, int desde, int paso, bool circular)
{
    const int n = barra->count();
    for (int i = 1; i < n || (i == n && circular); ++i) {
        int p = desde + paso * i;
        if (circular)
            p = ((p % n) + n) % n;
        else if (p < 0 || p >= n)
            return -1;
        if (p != desde && barra->isTabEnabled(p) && barra->isTabVisible(p)) return p;
    }
    return -1;
}

// The page of a tab control of this window that a user's event asks for: a
// click on a tab, the wheel over the tabs, a tab's mnemonic, the arrows on
// the tabs, Ctrl+Tab and Ctrl+Shift+Tab reaching the control from the page
// being typed on. -1 when the event asks for no other page.
int Ventana::paginaPedida(QWidget* w, QEvent* ev, QTabWidget*& tabs) const
{
    auto* barra = qobject_cast<QTabBar*>(w);
    tabs = barra ? qobject_cast<QTabWidget*>(barra->parentWidget()) : qobject_cast<QTabWidget*>(w);
    // A disabled or hidden tab control turns no page (the filter sees events Qt would not deliver).
    if (!tabs || !esMia(tabs) || tabs->count() < 2 || !tabs->isEnabled() || !tabs->isVisible()) return -1;
    barra = tabs->tabBar();
    const int actual = barra->currentIndex();
    int p = -1;
    switch (ev->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: { // the tab bar takes a double click as its press
        auto* me = static_cast<QMouseEvent*>(ev);
        if (w == barra && me->button() == Qt::LeftButton) p = barra->tabAt(me->position().toPoint());
        break;
    }
    case QEvent::Wheel: {
        // A wheel without fine steps turns the page; a touch pad's scrolls the tabs.
        auto* we = static_cast<QWheelEvent*>(ev);
        if (w != barra || !barra->style()->styleHint(QStyle::SH_TabBar_AllowWheelScrolling, nullptr, barra) ||
            we->device()->capabilities().testFlag(QInputDevice::Capability::PixelScroll))
            break;
        const QPoint d = we->angleDelta();
        const int giro = qAbs(d.y()) > qAbs(d.x()) ? d.y() : d.x();
        if (giro != 0) p = siguientePestana(barra, actual, giro > 0 ? -1 : 1, false);
        break;
    }
    case QEvent::Shortcut: {
        const QKeySequence tecla = static_cast<QShortcutEvent*>(ev)->key();
        for (int i = 0; w == barra && i < barra->count() && p < 0; ++i)
            if (barra->isTabEnabled(i) && barra->isTabVisible(i) && QKeySequence::mnemonic(barra->tabText(i)) == tecla)
                p = i;
        break;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(ev);
        const bool tab = ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab;
        if (w == tabs && tab && (ke->modifiers() & Qt::ControlModifier)) {
            const bool atras = ke->key() == Qt::Key_Backtab || (ke->modifiers() & Qt::ShiftModifier);
            p = siguientePestana(barra, actual, atras ? -1 : 1, true);
        } else if (w == barra && (ke->key() == Qt::Key_Left || ke->key() == Qt::Key_Right)) {
            const bool izquierda = (ke->key() == Qt::Key_Left) != barra->isRightToLeft();
            p = siguientePestana(barra, actual, izquierda ? -1 : 1, false);
        }
        break;
    }
    default:
        break;
    }
    return p >= 0 && p != actual && barra->isTabEnabled(p) && barra->isTabVisible(p) ? p : -1;
}

// The one way a user changes a page. The control being typed on the page that
// hides is left first, as a click on another control leaves it: a grid's edit
// is committed and the control's check runs; then the window's own rule for
// the page (TabSwitching). Any refusal keeps the page and the focus. Qt's tab
// bar takes no focus of its own, so without this the hidden control's check
// would run only after its page is gone (a click), halfway through the change
// (keys), or not at all. The page then shows as Qt shows it, the focus going
// from the hidden control straight to the page's own: the same whether a
// click, a mnemonic or a key asked for it.
bool Ventana::cambiarPagina(QTabWidget* tabs, int pagina)
{
    if (pagina == tabs->currentIndex()) return true;
    QWidget* actual = actual_;
    QWidget* hoja = tabs->currentWidget();
    const bool dejaLaPagina = actual && hoja && hoja->isAncestorOf(actual) && !validando_ && !restaurando_;
    if (dejaLaPagina && !dejarPara(tabs->tabBar())) return false;
    // A check put off (the focus on a "Salir") runs as the tabs cause validation.
    if (!dejaLaPagina && !validando_ && !restaurando_ && !comprobarPendiente(tabs->tabBar())) return false;
    if (!Tab_Switching(tabs, pagina)) return false;
    {
        const QScopedValueRollback<bool> cambiando(cambiandoPagina_, true);
        if (dejaLaPagina) salidaAprobada_ = actual;
        tabs->setCurrentIndex(pagina);
    }
    // The leave approved holds for this change only.
    if (salidaAprobada_ == actual) salidaAprobada_ = nullptr;
    return true;
}

bool Ventana::Tab_Switching(QTabWidget*, int) { return true; }

// A user's event that asks for another page of a tab control turns it through
// the one guarded way; true when it asked (the event is then the window's,
// whether the page turned or was refused). `tabs` is the tab control the
// event reached, also when it asked for no other page.
bool Ventana::pedirPagina(QWidget* w, QEvent* ev, QTabWidget*& tabs)
{
    const int p = paginaPedida(w, ev, tabs);
    if (p < 0) return false;
    // A tab control that shows no tabs turns its pages by the window's own
    // buttons only (a wizard's steps): the user's keys ask it for none.
    if (!tabs->tabBar()->isHidden()) cambiarPagina(tabs, p);
    ev->accept();
    return true;
}

// Every access key of the window (a button's, an option button's, a check
// box's, a label's for its box, a tab's) comes here before Qt acts on it. The
// key takes the focus to its control as a click would, so the control being
// typed is left first: its check runs, and a refusal keeps the focus there and
// swallows the key (the button is not pressed). A control that causes no
// validation (a Cancel) is reached whatever the box holds. Once the focus is
// on the control, Qt does what the key does (a button clicks a moment later).
bool Ventana::teclaDeAcceso(QWidget* w, QShortcutEvent* ev)
{
    QTabWidget* tabs = nullptr;
    if (pedirPagina(w, ev, tabs)) return true;
    if (tabs) return false; // a tab bar's key that asks for no other page
    // A menu bar's title opens its menu where the user is: no control is left.
    if (qobject_cast<QMenuBar*>(w)) return false;
    QWidget* destino = w;
    if (auto* etiqueta = qobject_cast<QLabel*>(w)) destino = etiqueta->buddy();
    if (!destino || !destino->isEnabled() || !destino->isVisible() || validando_ || restaurando_) return false;
    QWidget* actual = actual_;
    if (!actual || controlDe(destino, this) == actual) return false;
    if (!dejarPara(destino)) {
        ev->accept();
        return true;
    }
    if (destino->focusPolicy() != Qt::NoFocus) destino->setFocus(Qt::ShortcutFocusReason);
    // The leave approved holds for this key only.
    if (salidaAprobada_ == actual) salidaAprobada_ = nullptr;
    return false;
}

bool Ventana::focusNextPrevChild(bool next)
{
    // A page hiding the focus asks for the next field; the page shown next
    // takes the focus itself, so nothing between them gets it meanwhile.
    if (cambiandoPagina_) return true;
    if (!puedeSalir(nullptr)) return true;
    return QDialog::focusNextPrevChild(next);
}

// The control of this window whose combo box's own drop-down list (a window of
// its own) holds w: the combo box, or the grid whose cell editor it is.
QWidget* Ventana::comboDeLista(QWidget* w) const
{
    if (!w || esMia(w)) return nullptr;
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (auto* combo = qobject_cast<QComboBox*>(p))
            return esMia(combo) ? controlDe(combo, const_cast<Ventana*>(this)) : nullptr;
    return nullptr;
}

void Ventana::alCambiarFoco(QWidget* anterior, QWidget* nuevo)
{
    // Why the new control took the focus (a click, Tab...), before any box a
    // check shows takes it away and gives it back.
    const Qt::FocusReason razon = razonFoco_;
    // A combo box's own list opened by its arrow takes the keyboard while it shows:
    // the user is still in the combo box, which neither leaves nor comes back.
    QWidget* listaPropia = comboDeLista(nuevo);
    if (listaPropia) plegar();
    QWidget* viejo = esMia(anterior) ? controlDe(anterior, this) : comboDeLista(anterior);
    QWidget* otro = esMia(nuevo) ? controlDe(nuevo, this) : listaPropia;
    if (viejo == otro) return;
    if (restaurando_) {
        if (otro) actual_ = otro;
        return;
    }
    // A window hidden leaves its control unchecked and for good (hideEvent):
    // no leave runs; only the drop-down list and the busy flag go.
    if (viejo && !otro && !isVisible()) {
        if (auto* combo = qobject_cast<QComboBox*>(viejo)) {
            plegar();
            combo->setCursor(Qt::CursorShape(PunteroGuardado()));
            Procesando() = false;
        }
        return;
    }
    // Going back into the control whose check waits (left for an exit, or
    // for "Nuevo", and the window stayed): it was never left, so this is no
    // entry either.
    const bool vuelta = otro && otro == pendiente_.Control();
    // Another window taking the focus (a message box, a dialog of the program,
    // another program) is no leave: the control stays the window's current
    // one, unchecked and as it is, and the focus coming back to it is no entry.
    // Only the drop-down list and the busy flag go meanwhile.
    if (viejo && !otro && isVisible() && (nuevo || QApplication::activeWindow() != this)) {
        fuera_ = true;
        if (auto* combo = qobject_cast<QComboBox*>(viejo)) {
            plegar();
            combo->setCursor(Qt::CursorShape(PunteroGuardado()));
            Procesando() = false;
        }
        return;
    }
    bool yaDecidido = false;
    if (!viejo && otro && std::exchange(fuera_, false)) {
        QWidget* previo = actual_;
        if (previo == otro) {
            if (qobject_cast<QComboBox*>(otro)) Procesando() = true;
            return;
        }
        // The window comes back to another control. A click that brings it
        // back (no window manager giving the focus back first) leaves the
        // current one, checked as any move. Without a button down it is the
        // window's own code that moved the focus while a box or another
        // window had it: that move was decided then, after whatever the box
        // said, so the control is left without its check (a check that reads
        // the file again would only repeat the box just closed).
        if (previo && esMia(previo) && previo->isVisible() && previo->isEnabled()) {
            viejo = previo;
            yaDecidido = QGuiApplication::mouseButtons() == Qt::NoButton;
        }
    }
    // A move made by code, not asked beforehand: check now and come back when
    // refused. A move to a control that causes no validation puts the check
    // off, and the leave with it: the control's LostFocus waits for its
    // check (ValidacionPendiente.h).
    bool sinDejar = false;
    if (viejo && otro && viejo == actual_ && salidaAprobada_ != viejo && !validando_ && !yaDecidido) {
        if (!CausaValidacion(otro)) {
            pendiente_.Dejado(viejo);
            sinDejar = pendiente_.Control() == viejo;
        } else {
            // The check put off first (a refusal takes the focus back to its control).
            bool ok = comprobarPendiente(otro);
            if (ok && !validar(viejo)) {
                devolverFoco(viejo);
                ok = false;
            }
            if (!ok) {
                rechazoReciente_ = true;
                QTimer::singleShot(0, this, [this] { rechazoReciente_ = false; });
                // The click that took the focus does nothing, wherever its
                // press lands (a list's row, a combo box's own box, a button).
                if (razon == Qt::MouseFocusReason) GestoClic::TragarClicRechazado(this);
                return;
            }
        }
    }
    salidaAprobada_ = nullptr;
    // A box entered by Tab (or Enter as Tab) has its text selected, ready to
    // be typed over, also a text the move itself writes in (the control left
    // proposing it, or this one's entry): Qt selected what the box held
    // before, and a full box with its caret at the end refuses every key.
    QLineEdit* porTab = nullptr;
    if (auto* caja = qobject_cast<QLineEdit*>(otro);
        caja && (razonFoco_ == Qt::TabFocusReason || razonFoco_ == Qt::BacktabFocusReason) && !caja->isReadOnly() &&
        caja->inputMask().isEmpty() && !qobject_cast<MaskEdBox*>(caja))
        porTab = caja;
    const QString textoAlEntrar = porTab ? porTab->text() : QString();
    if (viejo) {
        if (auto* combo = qobject_cast<QComboBox*>(viejo)) {
            plegar();
            combo->setCursor(Qt::CursorShape(PunteroGuardado()));
            Procesando() = false;
        }
        if (!sinDejar) Control_LostFocus(viejo);
    }
    if (otro) {
        actual_ = otro;
        if (auto* combo = qobject_cast<QComboBox*>(otro)) {
            ValorAuxiliar() = QString();
            PunteroGuardado() = int(combo->cursor().shape());
            Procesando() = true;
            if (combo->isEditable()) {
                combo->setCompleter(nullptr); // the match is made on leaving, not while typing
                combo->setInsertPolicy(QComboBox::NoInsert);
            }
            if (combo->count() > 0 && desplegarCombos) {
                Utilidades u;
                u.QuitarResaltado(combo, true);
                desplegar(combo);
                u.QuitarResaltado(combo, false);
            }
        }
        if (!vuelta) Control_GotFocus(otro);
    }
    if (porTab && porTab->hasFocus() && porTab->text() != textoAlEntrar && !porTab->text().isEmpty() &&
        !porTab->hasSelectedText())
        porTab->selectAll();
}

// The list dropped down on focus. The combo box's own popup would take the
// keyboard, and the user goes on typing into the box while the list shows, so
// the list is a window that never takes the focus; a click picks an item.
void Ventana::desplegar(QComboBox* combo)
{
    if (!lista_) {
        lista_ = new QListWidget(this);
        lista_->setObjectName(QStringLiteral("ListaDesplegada"));
        lista_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        lista_->setAttribute(Qt::WA_ShowWithoutActivating);
        lista_->setFocusPolicy(Qt::NoFocus);
        connect(lista_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            auto* c = qobject_cast<QComboBox*>(comboDesplegado_.data());
            int fila = lista_->row(item);
            plegar();
            if (c && fila >= 0 && fila < c->count()) {
                c->setCurrentIndex(-1);
                c->setCurrentIndex(fila);
                // A pick is the combo box's click, as a pick in its own list is.
                emit c->activated(fila);
                emit c->textActivated(c->itemText(fila));
            }
        });
    }
    lista_->clear();
    for (int i = 0; i < combo->count(); ++i) lista_->addItem(combo->itemText(i));
    lista_->setCurrentRow(combo->currentIndex());
    const int filas = qMin(combo->count(), combo->maxVisibleItems());
    const int alto = filas * qMax(lista_->sizeHintForRow(0), 1) + 2 * lista_->frameWidth();
    // The list is as wide as its longest item (never narrower than the box),
    // and stays on the screen.
    int ancho = lista_->sizeHintForColumn(0) + 2 * lista_->frameWidth() + 8;
    if (combo->count() > filas) ancho += lista_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    ancho = qMax(ancho, combo->width());
    QRect g(combo->mapToGlobal(QPoint(0, combo->height())), QSize(ancho, alto));
    if (QScreen* s = combo->screen()) {
        const QRect area = s->availableGeometry();
        g.setWidth(qMin(g.width(), area.width()));
        if (g.right() > area.right()) g.moveRight(area.right());
    }
    lista_->setGeometry(g);
    comboDesplegado_ = combo;
    lista_->show();
}

void Ventana::plegar()
{
    if (lista_) lista_->hide();
    comboDesplegado_ = nullptr;
}

bool Ventana::ListaDesplegada() const { return lista_ && lista_->isVisible(); }

Ventana::Coincidencia Ventana::CoincidirCombo(QComboBox* combo, QString& texto)
{
    const QString actual = combo->currentText();
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == actual)
        return Coincidencia::Elegida; // an item picked from the list
    texto = actual.trimmed();
    if (texto.isEmpty()) {
        combo->setEditText(QString());
        return Coincidencia::Vacia;
    }
    if (int largo = largoTag(combo); largo > 0) texto = texto.left(largo);
    ValorAuxiliar() = texto;
    if (!PatronValido(texto)) return Coincidencia::NoPatron;
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
    int i = BuscarEnLista(items, texto);
    if (i >= 0) {
        combo->setCurrentIndex(-1);
        combo->setCurrentIndex(i);
        combo->setEditText(combo->itemText(i));
        return Coincidencia::Elegida;
    }
    combo->setCurrentIndex(-1);
    return Coincidencia::Ninguna;
}

void Ventana::AjustarTextoCombo(QComboBox* combo)
{
    combo->unsetCursor();
    combo->setCursor(Qt::CursorShape(PunteroGuardado()));
    QString texto;
    // No pattern: the typed text stays as it is.
    if (CoincidirCombo(combo, texto) != Coincidencia::Ninguna) return;
    if (combo->property("TextoLibre").toBool()) {
        combo->setEditText(texto);
        Utilidades().AjustarCombo(combo);
    } else {
        combo->setEditText(QString());
    }
}

// ---- The filter that gives the window the first look at its controls' events ------------

bool Ventana::eventFilter(QObject* obj, QEvent* ev)
{
    if (!obj->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(obj);
    if (FallaVisible()) ocultarFallaAlGesto(w, ev);
    switch (ev->type()) {
    case QEvent::FocusIn:
        if (esMia(w)) razonFoco_ = static_cast<QFocusEvent*>(ev)->reason();
        return false;
    case QEvent::InputMethod: {
        // A letter composed with a dead key (an accent, then the vowel, as
        // Spanish keyboards type "á") comes from the input method, not as a
        // key: it goes through the window's key path as the key it stands
        // for, to its capital and past the box's filters like any other.
        auto* im = static_cast<QInputMethodEvent*>(ev);
        if (reenviando_ || !esMia(w) || !qobject_cast<QLineEdit*>(w) || !im->preeditString().isEmpty() ||
            im->commitString().isEmpty() || im->replacementLength() != 0)
            return false;
        for (const QChar ch : im->commitString()) {
            QKeyEvent tecla(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            if (teclaEnControl(w, &tecla)) continue;
            reenviando_ = true;
            QCoreApplication::sendEvent(w, &tecla);
            reenviando_ = false;
        }
        return true;
    }
    case QEvent::KeyPress: {
        if (reenviando_ || !esMia(w)) return false;
        QTabWidget* tabs = nullptr;
        if (pedirPagina(w, ev, tabs)) return true;
        // The box the key reaches, also while no window has the keyboard for
        // Qt (no window manager gave it back after a box): its filters run.
        QWidget* foco = Teclado::Foco(this);
        if (w != foco && !(foco == nullptr && w == this)) return false;
        return teclaEnControl(w, static_cast<QKeyEvent*>(ev));
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        gesto_.Ver(ev, esMia(w));
        auto* me = static_cast<QMouseEvent*>(ev);
        if (esMia(w) && fuera_ && QApplication::activeWindow() != this) {
            // A click on the window while no control of it has the focus (no
            // window manager gave it back after a box): the window comes back
            // first, so the control left is checked as by any click, and a
            // refusal swallows the click (a button is not pressed). A click
            // soon after another at the same place (in the help window lying
            // there a moment ago) comes as a double click, which a button
            // takes as its press: it brings the window back just the same.
            activateWindow();
            QApplication::setActiveWindow(this);
            if (rechazoReciente_) {
                gesto_.Tragar(me);
                return true;
            }
        }
        if (esMia(w)) {
            // The click has done its work here, shown or refused: the tab bar
            // would turn the page again where the window put it back.
            QTabWidget* tabs = nullptr;
            if (pedirPagina(w, ev, tabs)) {
                gesto_.Tragar(me);
                return true;
            }
        }
        return false;
    }
    case QEvent::Shortcut:
        return esMia(w) && teclaDeAcceso(w, static_cast<QShortcutEvent*>(ev));
    case QEvent::Wheel: {
        QTabWidget* tabs = nullptr;
        return esMia(w) && pedirPagina(w, ev, tabs);
    }
    case QEvent::MouseButtonRelease:
        if (gesto_.Ver(ev, esMia(w))) return true;
        if (QLineEdit* caja = esMia(w) ? cajaPegable(w) : nullptr) return pegarDesdeEvento(caja, ev);
        return false;
    case QEvent::ContextMenu:
    case QEvent::Drop:
        if (QLineEdit* caja = esMia(w) ? cajaPegable(w) : nullptr) return pegarDesdeEvento(caja, ev);
        return false;
    case QEvent::Polish:
        if (auto* boton = qobject_cast<QPushButton*>(w); boton && esMia(boton)) Teclado::SinPredeterminado(boton);
        if (auto* caja = qobject_cast<QLineEdit*>(w); caja && esMia(caja)) {
            mostrarDesdeElPrincipio(caja);
            // A combo box made editable after its Tag was set.
            if (auto* combo = qobject_cast<QComboBox*>(caja->parentWidget()); combo && combo->lineEdit() == caja)
                FijarAnchoCombo(combo);
        }
        return false;
    case QEvent::ToolTip: {
        if (!esMia(w) || !w->toolTip().isEmpty() || !estadoEsFranja(ControlEstado())) return false;
        const QString hint = w->property("TextoEstado").toString().trimmed();
        if (hint.isEmpty()) return false;
        QToolTip::showText(static_cast<QHelpEvent*>(ev)->globalPos(), hint, w);
        return true;
    }
    case QEvent::Enter:
    case QEvent::MouseMove: {
        if (!esMia(w) || w == this) return false;
        QVariant hint = w->property("TextoEstado");
        if (!hint.isValid()) return false;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) Utilidades().ResaltarBoton(b);
        MostrarTextoEstado(hint.toString());
        return false;
    }
    default:
        return false;
    }
}
