#include "shell/Inicia.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/PintarAhora.h"
#include "platform/Teclado.h"
#include "platform/Regional.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/Ventana.h"
#include "platform/Ayuda.h"
#include "shell/BackupMinimo.h"
#include "shell/Contrasenas.h"
#include "shell/Esquema.h"
#include "shell/Frm_Principal.h"
#include "shell/Main.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "shell/Registro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

#include <sqlcipher/sqlite3.h>

namespace Arranque {

namespace {

const QString CrLf = QStringLiteral("\r\n");
std::function<void()> finFijado;

QString MensajeRegional(const QString& primera, const QString& ultima)
{
    return primera + CrLf + CrLf +
        QStringLiteral("Seleccione en el Panel de Control en el ítem Configuración Regional") + CrLf + ultima;
}

} // namespace

QString FalloRegional()
{
    const Utilidades& util = MiModulo::Util();

    const QString texto = VB::CStr(QDate(1999, 10, 5));
    const QDate leida = VB::CDate(texto);
    if (texto.length() < 10 || !leida.isValid() || leida.month() != 10 || leida.day() != 5)
        return MensajeRegional(QStringLiteral("Deberá cambiar el formato de la fecha de su sistema"),
                               QStringLiteral("el formato de la fecha dd/mm/aaaa"));
    if (util.GruposNumero() != QLatin1String("3;0"))
        return MensajeRegional(QStringLiteral("Deberá cambiar el Número de Dígitos en Grupo de su sistema numérico"),
                               QStringLiteral("el formato de Número -> Número de dígitos en grupo = 3"));
    if (util.DecimalesNumero() != QLatin1String("2"))
        return MensajeRegional(QStringLiteral("Deberá cambiar el Número de Dígitos Decimales de su sistema numérico"),
                               QStringLiteral("el formato de Número -> Número de dígitos decimales = 2"));
    if (util.GruposMoneda() != QLatin1String("3;0"))
        return MensajeRegional(QStringLiteral("Deberá cambiar el Número de Dígitos en Grupo de su sistema monetario"),
                               QStringLiteral("el formato de Moneda -> Número de dígitos en grupo = 3"));
    if (util.DecimalesMoneda() != QLatin1String("2"))
        return MensajeRegional(QStringLiteral("Deberá cambiar el Número de Dígitos Decimales de su sistema monetario"),
                               QStringLiteral("el formato de Moneda -> Número de dígitos decimales = 2"));
    return QString();
}

void TerminarAhora()
{
    if (finFijado) {
        finFijado();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(0);
}

void FijarTerminarAhora(std::function<void()> fin) { finFijado = std::move(fin); }

void MostrarFrmBackup()
{
    if (Modulos::Registrada(QStringLiteral("Frm_Backup"))) {
        // The maintenance window is shown without waiting: it opens once the
        // caller's handler has returned.
        QTimer::singleShot(0, qApp, [] { Modulos::Abrir(QStringLiteral("Frm_Backup"), nullptr); });
        return;
    }
    Frm_BackupMinimo::Mostrar();
}

} // namespace Arranque

namespace {

QPointer<Inicia> instancia;

// The splash picture takes clicks for itself: only a click on the window's
// margin, or a key, lets the start go on.
class Picture : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
};

QPixmap DibujoPresentacion()
{
    QPixmap px(509, 388);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient fondo(0, 0, 0, 388);
    fondo.setColorAt(0.0, QColor(0x0b, 0x3d, 0x6b));
    fondo.setColorAt(1.0, QColor(0x06, 0x1f, 0x38));
    p.fillRect(px.rect(), fondo);

    // A band of the province's colours across the top.
    p.fillRect(QRect(0, 0, 509, 10), QColor(0x2e, 0x8b, 0x57));
    p.fillRect(QRect(0, 10, 509, 4), QColor(0xf2, 0xc1, 0x4e));

    // The emblem: a stamped form with its bar code.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawRoundedRect(QRectF(40, 60, 110, 146), 6, 6);
    p.setBrush(QColor(0x0b, 0x3d, 0x6b));
    for (int i = 0; i < 6; ++i) p.drawRect(QRectF(54, 78 + i * 14, i % 2 ? 60 : 82, 5));
    for (int i = 0; i < 22; ++i) p.drawRect(QRectF(54 + i * 3.7, 170, (i % 3 == 0) ? 2.4 : 1.2, 24));

    p.setPen(Qt::white);
    QFont titulo(QStringLiteral("Sans Serif"), 40, QFont::Bold);
    p.setFont(titulo);
    p.drawText(QRect(175, 52, 320, 70), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tarvex"));

    QFont sub(QStringLiteral("Sans Serif"), 12);
    p.setFont(sub);
    p.setPen(QColor(0xdd, 0xe8, 0xf3));
    p.drawText(QRect(178, 122, 320, 90), Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Zirodozo sobre los Ingresos Brutos\nDeclaraciones juradas, inscripción,\n"
                              "agentes de retención y percepción"));

    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(40, 240, 469, 240);

    QFont pie(QStringLiteral("Sans Serif"), 10);
    p.setFont(pie);
    p.setPen(QColor(0xdd, 0xe8, 0xf3));
    p.drawText(QRect(40, 252, 429, 22), Qt::AlignLeft, QStringLiteral("Tesca - Provincia de Valdora"));
    p.drawText(QRect(40, 252, 429, 22), Qt::AlignRight,
               QStringLiteral("Versión %1.%2").arg(ORMELA_VERSION_MAJOR).arg(ORMELA_VERSION_MINOR));

    QFont aviso(QStringLiteral("Sans Serif"), 10, QFont::DemiBold);
    p.setFont(aviso);
    p.setPen(QColor(0xf2, 0xc1, 0x4e));
    p.drawText(QRect(0, 340, 509, 30), Qt::AlignCenter, QStringLiteral("Presione una tecla para continuar..."));
    return px;
}

} // namespace

Inicia* Inicia::Instancia()
{
    if (!instancia) instancia = new Inicia();
    return instancia;
}

bool Inicia::Cargada() { return !instancia.isNull(); }

void Inicia::Descargar()
{
    if (instancia) {
        Inicia* v = instancia;
        instancia = nullptr;
        v->hide();
        v->deleteLater();
    }
}

Inicia::Inicia(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Inicia"));
    setProperty("HelpContextID", 90);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::StrongFocus);
    // The first window of the program: the keyboard is given to it as it
    // shows (without a window manager nobody else gives it), and keys typed
    // while it opens or hands over are held for the window that follows.
    Teclado::Instalar();
    setFixedSize(541, 420);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xe9, 0xee, 0xf4));
    setPalette(pal);

    picture1_ = new Picture(this);
    picture1_->setObjectName(QStringLiteral("Picture1"));
    picture1_->setFixedSize(509, 388);
    picture1_->setPixmap(DibujoPresentacion());
    picture1_->move(16, 16);
    picture1_->setFocusPolicy(Qt::NoFocus);

    avisoEspera_ = new QLabel(picture1_);
    avisoEspera_->setObjectName(QStringLiteral("Lab_Espera"));
    avisoEspera_->setGeometry(0, 336, 509, 38);
    avisoEspera_->setAlignment(Qt::AlignCenter);
    avisoEspera_->setAutoFillBackground(true);
    {
        QPalette p = avisoEspera_->palette();
        p.setColor(QPalette::Window, QColor(0x06, 0x1f, 0x38));
        p.setColor(QPalette::WindowText, QColor(0xf2, 0xc1, 0x4e));
        avisoEspera_->setPalette(p);
        QFont f(QStringLiteral("Sans Serif"), 10, QFont::DemiBold);
        avisoEspera_->setFont(f);
    }
    avisoEspera_->hide();

    if (QScreen* pantalla = QGuiApplication::primaryScreen()) {
        QRect g = geometry();
        g.moveCenter(pantalla->availableGeometry().center());
        move(g.topLeft());
    }
}

Inicia::~Inicia() = default;

void Inicia::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || enCurso_) return;
    // The first run opens the data file, whose wait must show on a splash
    // the screen already shows (see showEvent).
    if (!activada_) {
        AlEstarEnPantalla(this, [this] {
            if (!activada_ && !enCurso_ && isVisible()) Form_Activate();
        });
        return;
    }
    QTimer::singleShot(0, this, [this] {
        if (!enCurso_ && isVisible()) Form_Activate();
    });
}

void Inicia::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Without a window manager no activation may ever come: the first
    // showing stands for the first activation then. It runs once the splash
    // is on the screen and drawn: the wait for a held data file runs no
    // events, and a window not yet drawn would stay blank (or unmapped)
    // through it.
    if (!activada_)
        AlEstarEnPantalla(this, [this] {
            if (!activada_ && !enCurso_ && isVisible()) Form_Activate();
        });
}

// A key or click given to the splash while the start-up waits for a held
// data file is dropped by the wait, as all input made during one (it would
// act on whatever is under it once the wait is over). It was still the
// user's go-ahead: the splash notes it, ahead of the wait's filter, which
// then drops it as before, and goes on by it once the file has opened. The
// wait's filter puts itself in front each time a wait shows or runs out, so
// the splash goes back in front of it then.
void Inicia::EntradaAlFrente()
{
    qApp->removeEventFilter(this);
    qApp->installEventFilter(this);
}

bool Inicia::eventFilter(QObject* obj, QEvent* ev)
{
    // Only the window's own input, as the X server hands it to the window:
    // a key, or a click on the margin (the picture keeps its clicks).
    if (!enCurso_ || obj != windowHandle()) return false;
    bool sigue = ev->type() == QEvent::KeyPress;
    if (ev->type() == QEvent::MouseButtonPress)
        sigue = !childAt(static_cast<QMouseEvent*>(ev)->position().toPoint());
    if (sigue) {
        Continuar = true;
        // One that the wait's filter lets through also reaches keyPressEvent
        // or mousePressEvent, which go on first.
        if (esperando_)
            QTimer::singleShot(0, this, [this] {
                if (esperando_) SeguirDespuesDeEsperar();
            });
    }
    return false;
}

void Inicia::AvisarEspera(const QString& texto)
{
    EntradaAlFrente();
    avisoEspera_->setText(texto);
    avisoEspera_->show();
    avisoEspera_->raise();
}

void Inicia::QuitarAvisoEspera()
{
    avisoEspera_->hide();
    avisoEspera_->clear();
}

QWidget* Inicia::ControlAvisoEspera() { return avisoEspera_; }

void Inicia::mousePressEvent(QMouseEvent* e)
{
    Continuar = true;
    e->accept();
    if (esperando_) SeguirDespuesDeEsperar();
}

void Inicia::keyPressEvent(QKeyEvent* e)
{
    Continuar = true;
    e->accept();
    if (e->key() == Qt::Key_F1) Ayuda::Mostrar(90);
    if (esperando_) SeguirDespuesDeEsperar();
}

void Inicia::closeEvent(QCloseEvent* e)
{
    // Until the next window is up, the splash is the program: it cannot be closed.
    if (enCurso_)
        e->ignore();
    else
        e->accept();
}

void Inicia::Form_Activate()
{
    if (enCurso_) return;
    enCurso_ = true;
    activada_ = true;
    EntradaAlFrente();
    mostrada_.clear();
    Utilidades& util = MiModulo::Util();
    AccesoDatos& datos = MiModulo::Datos();

    // 1. The picture in the middle of the window.
    picture1_->move((frameGeometry().width() - picture1_->width()) / 2,
                    (frameGeometry().height() - picture1_->height()) / 2);
    QCoreApplication::processEvents();

    // 2. Libraries of another version than the one built against only warn.
    QString incompatibles;
    for (const auto& [identificador, requerida] : MiModulo::ControlesRequeridos())
        incompatibles += MiModulo::VerificaVersion(identificador, requerida);
    if (!incompatibles.trimmed().isEmpty())
        Dlg::MsgBox(incompatibles, Dlg::vbInformation,
                    QStringLiteral("Incompatibilidades que pueden generar mal funcionamiento..."), this);

    // 3. Submission files need the folder; when it cannot be made, their
    // writers report it at the time.
    QDir actual = QDir::current();
    if (!actual.exists(QStringLiteral("Archivos"))) actual.mkdir(QStringLiteral("Archivos"));

    // 4. - 5.
    util.QuitarResaltado(picture1_, true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    setWindowTitle(QString());

    // 6.
    datos.Titulo = QStringLiteral("Microsoft Access...");
    datos.Activo = true;

    const QString base = actual.absoluteFilePath(QStringLiteral("Ruduvuz.mdb"));
    if (actual.exists(QStringLiteral("Ruduvuz.mdb"))) {
        // 7.
        siguiente_ = AbrirDatos(base);
        if (siguiente_.isEmpty()) {
            if (!Ventana::HayLineaDeComandos()) util.AjustarFormulario(Frm_Principal::Instancia());
            const QString fallo = Arranque::FalloRegional();
            if (!fallo.isEmpty()) {
                Dlg::MsgBox(fallo, Dlg::vbOKOnly, QString(), this);
                QApplication::restoreOverrideCursor();
                enCurso_ = false;
                qApp->removeEventFilter(this);
                Arranque::TerminarAhora();
                return;
            }
            const Columna columna = AsegurarColumnaClave(base);
            if (columna != Columna::Abandonada) {
                // A file made before the registers' access paths gains them here; one
                // that cannot take them (read-only, full disk) still works, only slower.
                Esquema::AsegurarIndices(datos.Manejador());
                // An older database may keep passwords in the clear: they are
                // hashed before anyone works with it.
                if (columna == Columna::Presente) Contrasenas::CifrarClavesAntiguas();
                siguiente_ = QStringLiteral("Frm_Principal");
            } else {
                siguiente_ = QStringLiteral("Frm_Backup");
            }
        }
    } else {
        // 8.
        Dlg::MsgBox(QStringLiteral("Base de datos no econtrada...") + QStringLiteral("\r\n") +
                        QStringLiteral("Recuperar desde el Backup ..."),
                    Dlg::vbOKOnly, QString(), this);
        siguiente_ = QStringLiteral("Frm_Backup");
    }

    // 9. The wait: the event loop runs on until a click or a key. A wait for
    // the file that ran out on the way (a write of the start's own) put its
    // filter in front: a key or click given the splash meanwhile is still
    // the user's go-ahead.
    EntradaAlFrente();
    util.QuitarResaltado(picture1_, true);
    if (!Continuar) {
        esperando_ = true;
        setFocus();
        return;
    }
    SeguirDespuesDeEsperar();
}

QString Inicia::AbrirDatos(const QString& archivo)
{
    AccesoDatos& datos = MiModulo::Datos();
    const QString crLf = QStringLiteral("\r\n");
    QString motivo;
    Esquema::Rechazo rechazo = Esquema::Rechazo::Ninguno;
    // Every read waits for a file another program holds, shown on the splash:
    // held for a moment, it opens. Held past the wait it is the user's file,
    // only busy: no password and no restore would help, closing the other
    // program would; the user says when to try again, or gives up for the
    // maintenance window, as for any file that does not open.
    while (!Esquema::AbrirBaseDelPrograma(datos, archivo, EsperaDatos::kPlazo / 1000, &motivo, &rechazo)) {
        // A wait that ran out put its filter in front: what the user gave the
        // splash during it comes in while the box below is shown.
        EntradaAlFrente();
        switch (rechazo) {
        case Esquema::Rechazo::Bloqueada:
            if (Dlg::MsgBox(motivo + crLf + QStringLiteral("Cierre el otro programa y presione Reintentar."),
                            Dlg::vbRetryCancel + Dlg::vbExclamation, QString(), this) == Dlg::vbRetry)
                continue;
            break;
        case Esquema::Rechazo::Danada:
            // The password opened it: its pages are what is wrong, and a
            // backup is what brings it back.
            Dlg::MsgBox(motivo + crLf + QStringLiteral("Recuperar desde el Backup ..."), Dlg::vbOKOnly, QString(),
                        this);
            break;
        case Esquema::Rechazo::Clave:
            // A wrong key and a file that is no database read alike.
            Dlg::MsgBox(QStringLiteral("Nombre de Usuario y/o Password no válido..."), Dlg::vbOKOnly, QString(),
                        this);
            break;
        default:
            // A file that opens but is not one the program writes (a
            // statement of its schema changed, added or missing), or one that
            // cannot be read: refused like a wrong password, untouched; what
            // is wrong with it is said on the next line, since no password
            // would help.
            Dlg::MsgBox(QStringLiteral("Nombre de Usuario y/o Password no válido...") + crLf + motivo,
                        Dlg::vbOKOnly, QString(), this);
            break;
        }
        return QStringLiteral("Frm_Backup");
    }
    // exit() (the X server gone) closes this file before anything it uses ends.
    Arranque::CerrarAlSalir();
    return QString();
}

// The column is a change of structure: it writes, and a write waits for
// every other program that has the file open for a read (the file keeps a
// rollback journal: the write's commit needs the file to itself). It waits
// as every write does, shown on the splash; held past the wait, the user is
// told so and tries again or gives up, as when the file does not open.
// A file that cannot take it for another cause (a read-only folder or disk,
// a full disk, a file-size limit) can still be read and printed from: the
// user is told once, with the cause, and goes on without passwords (a
// password given is then refused with that cause, as any save), or has the
// file opened again once it can be written (a file opened read-only stays
// so until then), or gives up for the maintenance window.
Inicia::Columna Inicia::AsegurarColumnaClave(const QString& archivo)
{
    AccesoDatos& datos = MiModulo::Datos();
    const QString crLf = QStringLiteral("\r\n");
    QString motivo;
    bool bloqueada = false;
    while (!AgregaCampo(&motivo, &bloqueada)) {
        // A wait that ran out put its filter in front.
        EntradaAlFrente();
        if (bloqueada) {
            if (Dlg::MsgBox(motivo + crLf + QStringLiteral("Cierre el otro programa y presione Reintentar."),
                            Dlg::vbRetryCancel + Dlg::vbExclamation, QString(), this) != Dlg::vbRetry) {
                datos.Cerrar();
                return Columna::Abandonada;
            }
            // The try again waits whole.
            EsperaDatos::FijarPlazo(datos.Manejador(), EsperaDatos::kPlazo);
            continue;
        }
        const int r =
            Dlg::MsgBox(Contrasenas::TextoSinColumna(motivo) + crLf +
                            QStringLiteral("Sin esa columna no se pueden guardar ni pedir claves de acceso.") + crLf +
                            QStringLiteral("Omitir sigue sin claves; Reintentar abre el archivo otra vez, "
                                           "cuando se pueda escribir en él; Anular abre Respaldo y "
                                           "Recuperación."),
                        Dlg::vbAbortRetryIgnore + Dlg::vbDefaultButton3 + Dlg::vbExclamation, QString(), this);
        if (r == Dlg::vbIgnore) return Columna::Ausente;
        datos.Cerrar();
        if (r != Dlg::vbRetry) return Columna::Abandonada;
        // Opened again as at start; one that no longer opens has said why.
        if (!AbrirDatos(archivo).isEmpty()) return Columna::Abandonada;
    }
    return Columna::Presente;
}

void Inicia::SeguirDespuesDeEsperar()
{
    esperando_ = false;
    QCoreApplication::processEvents();
    const QString siguiente = siguiente_;
    mostrada_ = siguiente;
    if (siguiente == QLatin1String("Frm_Principal")) {
        Frm_Principal* principal = Frm_Principal::Instancia();
        principal->show();
        principal->raise();
        principal->activateWindow();
    } else {
        Arranque::MostrarFrmBackup();
    }
    QApplication::restoreOverrideCursor();
    enCurso_ = false;
    qApp->removeEventFilter(this);
}

bool Inicia::AgregaCampo(QString* motivo, bool* bloqueada) { return Contrasenas::AsegurarColumna(motivo, bloqueada); }
