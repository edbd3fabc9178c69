#include "platform/Dialogos.h"

#include "platform/Ayuda.h"
#include "platform/Entorno.h"
#include "platform/Teclado.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cstdio>

namespace Dlg {

namespace {
Guion* guionActual = nullptr;

// The boxes shown now. Alt with a key that none of their buttons' access
// keys took types nothing in them, nor in a window opened over one (the
// printer's own settings), as in the program's windows: an access key of the
// window behind pressed once more, which reaches the box the first press
// opened, never writes its letter over what the box proposes.
std::vector<QPointer<QWidget>> cajasAbiertas;

bool enCaja(const QWidget* w)
{
    for (const QWidget* v = w ? w->window() : nullptr; v; v = v->parentWidget() ? v->parentWidget()->window() : nullptr)
        if (std::find(cajasAbiertas.begin(), cajasAbiertas.end(), v) != cajasAbiertas.end()) return true;
    return false;
}

class AltSinTexto : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        return ev->type() == QEvent::KeyPress && obj->isWidgetType() &&
            Teclado::AltSinDestino(static_cast<QKeyEvent*>(ev)) && enCaja(static_cast<QWidget*>(obj));
    }
};

// While it lives, `caja` counts among the boxes shown.
class Caja {
public:
    explicit Caja(QWidget* caja) : caja_(caja)
    {
        static QPointer<AltSinTexto> filtro;
        if (!filtro && qApp) {
            filtro = new AltSinTexto(qApp);
            qApp->installEventFilter(filtro);
        }
        cajasAbiertas.push_back(caja_);
    }
    ~Caja()
    {
        std::erase_if(cajasAbiertas, [this](const QPointer<QWidget>& c) { return !c || c == caja_; });
    }
    Caja(const Caja&) = delete;
    Caja& operator=(const Caja&) = delete;

private:
    QPointer<QWidget> caja_;
};
} // namespace

struct Acceso {
    static Guion* actual() { return guionActual; }
    static QVariant siguiente(Guion* g)
    {
        if (g->respuestas_.empty()) return {};
        QVariant v = g->respuestas_.front();
        g->respuestas_.pop_front();
        return v;
    }
    static std::function<bool(QPrinter&)> impresora(Guion* g)
    {
        if (g->impresoras_.empty()) return {};
        auto f = g->impresoras_.front();
        g->impresoras_.pop_front();
        return f;
    }
    static void anotar(Guion* g, const Pregunta& p)
    {
        g->preguntas_.push_back(p);
        if (g->alPreguntar) g->alPreguntar(p);
    }
};

QString TituloPrograma() { return QStringLiteral("Tarvex"); }

QString ConMotivo(const QString& texto, const QString& motivo)
{
    const QString m = motivo.trimmed();
    return m.isEmpty() ? texto : texto + QStringLiteral("\r\n") + m;
}

static QString tituloDe(const QString& t) { return t.isEmpty() ? TituloPrograma() : t; }

// A box belongs to the window it speaks for: the one named, else the window
// at work (Teclado::VentanaActual), so that it stays above that window and
// gives it the keyboard back when it closes, also when it follows another box
// before any window has the keyboard again.
static QWidget* duenoDe(QWidget* padre) { return padre ? padre : Teclado::VentanaActual(); }

// ORMELA_ECO_DIALOGOS: each message box shown is also written as one line to
// the standard error ("MsgBox|title|text", line breaks as "\n"), for tests
// that drive the built program from outside and cannot read the box off the
// screen. The box itself is shown and answered as always.
static void eco(const QString& titulo, const QString& texto)
{
    static const bool activo = !Entorno::Ajuste("ORMELA_ECO_DIALOGOS").isEmpty();
    if (!activo) return;
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    std::fprintf(stderr, "MsgBox|%s|%s\n", qUtf8Printable(titulo), qUtf8Printable(t));
    std::fflush(stderr);
}

Guion::Guion() : anterior_(guionActual) { guionActual = this; }
Guion::~Guion() { guionActual = anterior_; }
Guion& Guion::Boton(int r)
{
    respuestas_.push_back(QVariant(r));
    return *this;
}
Guion& Guion::Texto(const QString& t)
{
    respuestas_.push_back(QVariant(t));
    return *this;
}
Guion& Guion::Archivo(const QString& r)
{
    respuestas_.push_back(QVariant(r));
    return *this;
}
Guion& Guion::Impresora(std::function<bool(QPrinter&)> f)
{
    impresoras_.push_back(std::move(f));
    return *this;
}

QStringList Guion::Mensajes() const
{
    QStringList l;
    for (const auto& p : preguntas_)
        if (p.tipo == QLatin1String("MsgBox")) l << p.texto;
    return l;
}

Pregunta Guion::Ultima() const { return preguntas_.empty() ? Pregunta{} : preguntas_.back(); }

static int primerBoton(int estilo)
{
    switch (estilo & 7) {
    case vbOKOnly:
    case vbOKCancel:
        return vbOK;
    case vbAbortRetryIgnore:
        return vbAbort;
    case vbYesNoCancel:
    case vbYesNo:
        return vbYes;
    case vbRetryCancel:
        return vbRetry;
    }
    return vbOK;
}

int MsgBox(const QString& texto, int estilo, const QString& titulo, QWidget* padre, int contextoAyuda)
{
    if (Guion* g = Acceso::actual()) {
        const Pregunta p{QStringLiteral("MsgBox"), texto, tituloDe(titulo), estilo, {}, contextoAyuda};
        Acceso::anotar(g, p);
        if (!g->cajaReal || !g->cajaReal(p)) {
            QVariant v = Acceso::siguiente(g);
            return v.isValid() ? v.toInt() : primerBoton(estilo);
        }
    }
    eco(tituloDe(titulo), texto);
    QWidget* const dueno = duenoDe(padre);
    QMessageBox box(dueno);
    box.setWindowTitle(tituloDe(titulo));
    box.setText(texto);
    switch (estilo & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct B {
        QMessageBox::StandardButton qt;
        int vb;
    };
    std::vector<B> botones;
    switch (estilo & 7) {
    case vbOKCancel:
        botones = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbAbortRetryIgnore:
        botones = {{QMessageBox::Abort, vbAbort}, {QMessageBox::Retry, vbRetry}, {QMessageBox::Ignore, vbIgnore}};
        break;
    case vbYesNoCancel:
        botones = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo:
        botones = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        break;
    case vbRetryCancel:
        botones = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        break;
    default:
        botones = {{QMessageBox::Ok, vbOK}};
        break;
    }
    QMessageBox::StandardButtons todos;
    for (auto& b : botones) todos |= b.qt;
    box.setStandardButtons(todos);
    size_t defecto = (estilo & vbDefaultButton3) ? 2 : (estilo & vbDefaultButton2) ? 1 : 0;
    if (defecto < botones.size()) box.setDefaultButton(botones[defecto].qt);
    const std::pair<QMessageBox::StandardButton, QString> textos[] = {
        {QMessageBox::Yes, QStringLiteral("&Sí")},         {QMessageBox::No, QStringLiteral("&No")},
        {QMessageBox::Cancel, QStringLiteral("Cancelar")}, {QMessageBox::Ok, QStringLiteral("Aceptar")},
        {QMessageBox::Abort, QStringLiteral("&Anular")},   {QMessageBox::Retry, QStringLiteral("&Reintentar")},
        {QMessageBox::Ignore, QStringLiteral("&Omitir")}};
    for (const auto& [boton, texto] : textos)
        if (QAbstractButton* b = box.button(boton)) b->setText(texto);
    QAbstractButton* ayuda = nullptr;
    if (estilo & vbMsgBoxHelpButton) ayuda = box.addButton(QStringLiteral("Ay&uda"), QMessageBox::HelpRole);
    // The window that had the keyboard before the box gets it back; while
    // none had it, the box's owner.
    QWidget* activa = QApplication::activeWindow();
    const QPointer<QWidget> vuelta = activa && activa->isVisible() ? activa : dueno ? dueno->window() : nullptr;
    Caja abierta(&box);
    auto r = static_cast<QMessageBox::StandardButton>(box.exec());
    // The help button shows the topic and the question stays to be answered.
    while (ayuda && box.clickedButton() == ayuda) {
        Ayuda::Mostrar(contextoAyuda);
        r = static_cast<QMessageBox::StandardButton>(box.exec());
    }
    // As a desktop gives it; without a window manager nobody else would.
    if (vuelta && vuelta->isVisible() && !(QApplication::activeWindow() && QApplication::activeWindow()->isVisible()))
        vuelta->activateWindow();
    for (auto& b : botones)
        if (b.qt == r) return b.vb;
    // Closing the box counts as its cancel button, or its only button.
    for (auto& b : botones)
        if (b.vb == vbCancel) return vbCancel;
    return botones.size() == 1 ? botones[0].vb : vbNo;
}

// The real input box; `clave` masks what is typed.
static QString entrada(const QString& pregunta, const QString& titulo, const QString& porDefecto, QWidget* padre,
                       bool clave)
{
    QInputDialog d(duenoDe(padre));
    d.setWindowTitle(tituloDe(titulo));
    d.setLabelText(pregunta);
    if (clave) d.setTextEchoMode(QLineEdit::Password);
    d.setTextValue(porDefecto);
    d.setOkButtonText(QStringLiteral("Aceptar"));
    d.setCancelButtonText(QStringLiteral("Cancelar"));
    Caja abierta(&d);
    return d.exec() == QDialog::Accepted ? d.textValue() : QString();
}

// An input box asked of a script: its answer, unless the script shows it
// (`entradaReal`); then *real is set and nothing is answered.
static QString preguntaEntrada(Guion* g, const Pregunta& p, bool* real)
{
    Acceso::anotar(g, p);
    *real = g->entradaReal && g->entradaReal(p);
    if (*real) return QString();
    QVariant v = Acceso::siguiente(g);
    return v.isValid() ? v.toString() : QString();
}

QString InputBox(const QString& pregunta, const QString& titulo, const QString& porDefecto, QWidget* padre)
{
    if (Guion* g = Acceso::actual()) {
        bool real = false;
        const QString r =
            preguntaEntrada(g, {QStringLiteral("InputBox"), pregunta, tituloDe(titulo), 0, porDefecto}, &real);
        if (!real) return r;
    }
    return entrada(pregunta, titulo, porDefecto, padre, false);
}

QString InputBoxClave(const QString& pregunta, const QString& titulo, QWidget* padre)
{
    if (Guion* g = Acceso::actual()) {
        bool real = false;
        const QString r = preguntaEntrada(g, {QStringLiteral("InputBox"), pregunta, tituloDe(titulo), 0, {}}, &real);
        if (!real) return r;
    }
    return entrada(pregunta, titulo, QString(), padre, true);
}

static QString archivo(const char* tipo, const QString& titulo, const QString& filtro, const QString& carpeta,
                       QWidget* padre, bool guardar, int contextoAyuda = 0)
{
    if (Guion* g = Acceso::actual()) {
        Acceso::anotar(g, {QString::fromLatin1(tipo), filtro, tituloDe(titulo), 0, carpeta, contextoAyuda});
        QVariant v = Acceso::siguiente(g);
        return v.isValid() ? v.toString() : QString();
    }
    QFileDialog d(duenoDe(padre), tituloDe(titulo), carpeta, filtro);
    d.setAcceptMode(guardar ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(guardar ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (contextoAyuda != 0) {
        // The platform's own dialog has no room for a help button: Qt's has.
        d.setOption(QFileDialog::DontUseNativeDialog);
        if (auto* botones = d.findChild<QDialogButtonBox*>()) {
            QPushButton* ayuda = botones->addButton(QStringLiteral("Ay&uda"), QDialogButtonBox::HelpRole);
            QObject::connect(ayuda, &QPushButton::clicked, &d, [contextoAyuda] { Ayuda::Mostrar(contextoAyuda); });
        }
    }
    Caja abierta(&d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().constFirst();
}

QString AbrirArchivo(const QString& t, const QString& f, const QString& c, QWidget* p, int ayuda)
{
    return archivo("AbrirArchivo", t, f, c, p, false, ayuda);
}

QString GuardarArchivo(const QString& t, const QString& f, const QString& c, QWidget* p)
{
    return archivo("GuardarArchivo", t, f, c, p, true);
}

int OpcionesImpresora(bool conPaginas)
{
    QAbstractPrintDialog::PrintDialogOptions o = QAbstractPrintDialog::PrintToFile |
        QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies;
    if (conPaginas) o |= QAbstractPrintDialog::PrintPageRange;
    return int(o);
}

bool ElegirImpresora(QPrinter& impresora, QWidget* padre, bool conPaginas)
{
    // The one printer is shared: the range chosen for the last printout does
    // not carry over to the next.
    impresora.setPrintRange(QPrinter::AllPages);
    impresora.setFromTo(0, 0);
    const int opciones = OpcionesImpresora(conPaginas);
    if (Guion* g = Acceso::actual()) {
        Acceso::anotar(g, {QStringLiteral("Impresora"), {}, {}, opciones, {}});
        auto f = Acceso::impresora(g);
        return f ? f(impresora) : true;
    }
    QPrintDialog d(&impresora, duenoDe(padre));
    d.setOptions(QAbstractPrintDialog::PrintDialogOptions(opciones));
    // The document is made after the dialog: any page number may be asked for.
    if (conPaginas) d.setMinMax(1, 9999);
    Caja abierta(&d);
    return d.exec() == QDialog::Accepted;
}

} // namespace Dlg
