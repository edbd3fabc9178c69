#include "maintenance/Frm_Backup.h"

#include "maintenance/ActualizacionWeb.h"
#include "maintenance/ArchivoRespaldo.h"
#include "maintenance/Discador.h"
#include "maintenance/Frm_Discador.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/PintarAhora.h"
#include "platform/PrimerCampo.h"
#include "platform/Teclado.h"
#include "platform/Utilidades.h"
#include "shell/MiModulo.h"
#include "shell/Registro.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStorageInfo>
#include <QVBoxLayout>
#include <utility>

using Dlg::MsgBox;

namespace {

std::function<void()>& finPrograma()
{
    static std::function<void()> f;
    return f;
}

std::function<QString()>& raizUnidadActual()
{
    static std::function<QString()> f;
    return f;
}

QString raizActual()
{
    if (raizUnidadActual()) return raizUnidadActual()();
    return QStorageInfo(QDir::currentPath()).rootPath();
}

const QString CRLF = QStringLiteral("\r\n");

// The hourglass for as long as an operation runs, whichever way it ends.
struct RelojDeArena {
    RelojDeArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RelojDeArena() { QApplication::restoreOverrideCursor(); }
};

struct Ocupado {
    bool& b;
    explicit Ocupado(bool& bandera) : b(bandera) { b = true; }
    ~Ocupado() { b = false; }
};

} // namespace

// ---- BarraEstado --------------------------------------------------------

BarraEstado::BarraEstado(bool conTexto, QWidget* padre) : QProgressBar(padre), conTexto_(conTexto)
{
    setRange(0, 100);
    setValue(0);
    setTextVisible(true);
    actualizar();
}

void BarraEstado::setStatusText(const QString& texto)
{
    texto_ = texto;
    actualizar();
}

void BarraEstado::setStatusPercent(int porcentaje)
{
    setValue(qBound(0, porcentaje, 100));
    actualizar();
}

void BarraEstado::setAviso(const QString& texto)
{
    aviso_ = texto;
    setEnEspera(!texto.isEmpty());
}

void BarraEstado::setEnEspera(bool enEspera)
{
    if (!enEspera_ && enEspera) {
        porcentaje_ = value();
        setValue(0);
    } else if (enEspera_ && !enEspera) {
        setValue(porcentaje_);
        aviso_.clear();
    }
    enEspera_ = enEspera;
    actualizar();
}

void BarraEstado::actualizar()
{
    // "%" doubled: the bar's format would take it for a placeholder.
    auto literal = [](QString t) { return t.replace(QLatin1Char('%'), QLatin1String("%%")); };
    if (enEspera_) {
        setFormat(literal(aviso_));
        return;
    }
    const QString t = literal(conTexto_ ? texto_ : QString());
    setFormat(t.isEmpty() ? QStringLiteral("%p%") : t + QStringLiteral("  %p%"));
}

// ---- Frm_Backup ---------------------------------------------------------

void Frm_Backup::FijarFinPrograma(std::function<void()> fin) { finPrograma() = std::move(fin); }
void Frm_Backup::FijarRaizUnidadActual(std::function<QString()> raiz) { raizUnidadActual() = std::move(raiz); }

Frm_Backup::Frm_Backup(QWidget* padre) : QWidget(padre, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Backup"));
    setProperty("HelpContextID", Ayuda::ContextoDeVentana(objectName()));
    setWindowTitle(QStringLiteral("Respaldo y Recuperación de datos"));

    auto boton = [this](const char* nombre, const QString& texto, const QString& ayuda) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        if (!ayuda.isEmpty()) b->setToolTip(ayuda);
        b->setAutoDefault(false);
        return b;
    };
    CopiarDiskette = boton("CopiarDiskette", QStringLiteral("&Copiar en diskette"),
                           QStringLiteral("Resguardar los datos en disquette"));
    RecupDeDiskette =
        boton("RecupDeDiskette", QStringLiteral("&Recuperar de diskette"),
              QStringLiteral("Recuperar datos de disquette destruyendo la información residente en la PC"));
    Cmd_DiscoRigido = boton("Cmd_DiscoRigido", QStringLiteral("&Copiar en Disco Rígido"),
                            QStringLiteral("Copia el archivo Ruduvuz.mdb en el disco rígido..."));
    Cmd_ActualizarWeb = boton("Cmd_ActualizarWeb", QStringLiteral("Actualizar Web"), QString());
    Cmd_Discar = boton("Cmd_Discar", QStringLiteral("Discar"), QString());
    Command1 = boton("Command1", QStringLiteral("&Salir"), QStringLiteral("Salir del programa..."));

    Mayor = new BarraEstado(true, this);
    Mayor->setObjectName(QStringLiteral("Mayor"));
    Menor = new BarraEstado(false, this);
    Menor->setObjectName(QStringLiteral("Menor"));
    Lab_Web = new QLabel(this);
    Lab_Web->setObjectName(QStringLiteral("Lab_Web"));
    // A long status (an update's error) wraps rather than widen the window.
    Lab_Web->setWordWrap(true);
    OrigenInclude = new QLabel(QStringLiteral("\\*.mdb"), this);
    OrigenInclude->setObjectName(QStringLiteral("OrigenInclude"));
    OrigenInclude->hide();
    ArchZip = new QLabel(QStringLiteral("\\Ruduvuz.zip"), this);
    ArchZip->setObjectName(QStringLiteral("ArchZip"));
    ArchZip->hide();

    auto* rejilla = new QGridLayout;
    rejilla->addWidget(CopiarDiskette, 0, 0);
    rejilla->addWidget(RecupDeDiskette, 0, 1);
    rejilla->addWidget(Cmd_DiscoRigido, 0, 2);
    rejilla->addWidget(Cmd_ActualizarWeb, 1, 0);
    rejilla->addWidget(Cmd_Discar, 1, 1);
    rejilla->addWidget(Command1, 1, 2);
    auto* capa = new QVBoxLayout(this);
    capa->addLayout(rejilla);
    capa->addWidget(Mayor);
    capa->addWidget(Menor);
    capa->addWidget(Lab_Web);

    // The buttons' state does not wait for an activation, which a window
    // opened as the main window closes may never get.
    Form_Activate();

    connect(CopiarDiskette, &QPushButton::clicked, this, &Frm_Backup::CopiarDiskette_Click);
    connect(RecupDeDiskette, &QPushButton::clicked, this, &Frm_Backup::RecupDeDiskette_Click);
    connect(Cmd_DiscoRigido, &QPushButton::clicked, this, &Frm_Backup::Cmd_DiscoRigido_Click);
    connect(Cmd_ActualizarWeb, &QPushButton::clicked, this, &Frm_Backup::Cmd_ActualizarWeb_Click);
    connect(Cmd_Discar, &QPushButton::clicked, this, &Frm_Backup::Cmd_Discar_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_Backup::Command1_Click);

    // The window works on the database file itself: no connection may hold it.
    if (MiModulo::Datos().EstaAbierta()) MiModulo::Datos().Cerrar();

    // Form_Load: keys reach the window first (F1), and it centres itself.
    setFocusPolicy(Qt::StrongFocus);
    // The window has no owner and may be the only one: the keyboard's way
    // back to it after each box must be known before its first box.
    Teclado::Instalar();
    adjustSize();
    if (QScreen* s = screen()) {
        const QRect r = s->availableGeometry();
        move(r.left() + (r.width() - width()) / 2, r.top() + (r.height() - height()) / 2);
    }
}

Frm_Backup::~Frm_Backup() = default;

// Both bars show the wait unfinished, whatever they read before it.
void Frm_Backup::AvisarEspera(const QString& texto)
{
    Mayor->setAviso(texto);
    Menor->setEnEspera(true);
}
void Frm_Backup::QuitarAvisoEspera()
{
    Mayor->setAviso(QString());
    Menor->setEnEspera(false);
}
QWidget* Frm_Backup::ControlAvisoEspera() { return Mayor; }

QString Frm_Backup::nombreArchivo() const
{
    QString n = ArchZip->text();
    while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    return n;
}

QString Frm_Backup::patron() const
{
    QString n = OrigenInclude->text();
    while (n.startsWith(QLatin1Char('\\')) || n.startsWith(QLatin1Char('/'))) n.remove(0, 1);
    return n;
}

void Frm_Backup::barras(const QString& texto, int porcentaje)
{
    Mayor->setStatusText(texto);
    Mayor->setStatusPercent(porcentaje);
    Menor->setStatusText(QString());
    Menor->setStatusPercent(porcentaje);
}

void Frm_Backup::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) {
        // The keyboard starts on the first button, its frame drawn: the
        // window itself takes the focus too (F1), and there the user would
        // see no control to press Enter or Space on.
        if (!std::exchange(focoPuesto_, true))
            for (QPushButton* b : {CopiarDiskette, RecupDeDiskette, Cmd_DiscoRigido, Cmd_ActualizarWeb, Cmd_Discar, Command1})
                if (b->isEnabled()) {
                    EnfocarAlAbrir(b);
                    break;
                }
        Form_Activate();
    }
}

void Frm_Backup::Form_Activate()
{
    update();
    // Activated again while an operation waits on the network: the buttons
    // stay as the operation set them.
    if (ocupado_) return;
    // The connection state cannot be asked here: only a line dialled from the
    // dial-up window is known. Without one both ways stay open.
    const bool modem = MiModulo::ConexionModem() || (discador_ && discador_->Dialer1->Conectado());
    Cmd_Discar->setEnabled(!modem);
    Cmd_ActualizarWeb->setEnabled(true);
}

void Frm_Backup::keyPressEvent(QKeyEvent* e)
{
    // F1 on the window or on any of its buttons (they pass the key on) opens
    // the window's topic; this window has no base window to do it for it.
    if (e->key() == Qt::Key_F1 && e->modifiers() == Qt::NoModifier) {
        MiModulo::Util().QuitarResaltado(this, true);
        Ayuda::Mostrar(property("HelpContextID").toInt());
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

// ---- Backup -------------------------------------------------------------

void Frm_Backup::CopiarDiskette_Click()
{
    if (ocupado_) return;
    Ocupado ocupado(ocupado_);

    const Respaldo::Disquete disco = Respaldo::BuscarDisquete();
    if (!disco.hay()) {
        MsgBox(QStringLiteral("No se encontro disquete en la/s disquetera/s..."));
        return;
    }

    setWindowTitle(QStringLiteral("Realizando Backup en disquetera ") + disco.letra + QLatin1Char(':'));
    Respaldo::InformeRespaldo inf;
    {
        RelojDeArena reloj;
        QCoreApplication::processEvents();
        barras(QString(), 0);

        Respaldo::Progreso progreso;
        progreso.mayor = [this](const QString& texto, int pct) {
            QCoreApplication::processEvents();
            Mayor->setStatusText(texto);
            Mayor->setStatusPercent(pct);
        };
        progreso.menor = [this](int pct) {
            QCoreApplication::processEvents();
            Menor->setStatusText(QString());
            Menor->setStatusPercent(pct);
        };
        inf = Respaldo::CrearRespaldo(QDir::currentPath(), patron(), QDir(disco.carpeta).filePath(nombreArchivo()),
                                      progreso);
    }

    if (inf.resultado != Respaldo::ResultadoRespaldo::Ok) {
        const QString motivo = inf.resultado == Respaldo::ResultadoRespaldo::NoEntra
            ? QStringLiteral("El backup ocupa %1 bytes y el disquete de la unidad %2: tiene %3 bytes libres; "
                             "no se grabó nada en el disquete.")
                  .arg(inf.necesario)
                  .arg(disco.letra)
                  .arg(inf.libre)
            : inf.detalle;
        barras(QString(), 0);
        MsgBox(Dlg::ConMotivo(QStringLiteral("No se pudo realizar el BackUp..."), motivo));
        setWindowTitle(QStringLiteral("Backup"));
        return;
    }

    barras(QString(), 0);
    QCoreApplication::processEvents();
    MsgBox(QStringLiteral("Backup finalizado con éxito..."));
    setWindowTitle(QStringLiteral("Backup"));
}

// ---- Restore ------------------------------------------------------------

bool Frm_Backup::validZIPFile(const QString& archivo) { return Respaldo::ArchivoValido(archivo); }

// The questions of an extraction into `carpeta`, the restore's and the update's.
Respaldo::AvisosRecuperacion Frm_Backup::avisosExtraccion(const QString& carpeta)
{
    Respaldo::AvisosRecuperacion avisos;
    avisos.confirmarReemplazo = [carpeta](const QString& nombre) {
        const QString ruta = QDir::toNativeSeparators(QDir(carpeta).absoluteFilePath(nombre));
        return MsgBox(QStringLiteral("Se está por sobreescribir el archivo ") + ruta + QLatin1Char(' ') + CRLF +
                          QStringLiteral("Quiere reemplazarlo..."),
                      Dlg::vbYesNo + Dlg::vbQuestion,
                      QStringLiteral("El sistema necesita confimación del usuario")) == Dlg::vbYes;
    };
    avisos.noRecuperado = [](const QString& nombre) {
        MsgBox(QStringLiteral("Archivo ") + nombre + QStringLiteral(" no recuperado..."), Dlg::vbExclamation,
               QStringLiteral("Advertencia del sistema"));
    };
    // The bars follow what is extracted, drawn at once (no input is taken
    // meanwhile): they read full only once every file is out.
    avisos.progreso.mayor = [this](const QString& texto, int porcentaje) {
        if (Mayor->statusText() == texto && Mayor->statusPercent() == porcentaje) return;
        Mayor->setStatusText(texto);
        Mayor->setStatusPercent(porcentaje);
        PintarAhora(this);
    };
    avisos.progreso.menor = [this](int porcentaje) {
        if (Menor->statusPercent() == porcentaje) return;
        Menor->setStatusPercent(porcentaje);
        PintarAhora(this);
    };
    return avisos;
}

void Frm_Backup::mensajeExtraccion(const Respaldo::InformeRecuperacion& inf, const QString& nadaQueExtraer)
{
    // A refused extraction changed nothing: its bars do not stay as if done.
    if (inf.resultado != Respaldo::ResultadoRecuperacion::Ok) barras(QString(), 0);
    switch (inf.resultado) {
    case Respaldo::ResultadoRecuperacion::Ok:
        MsgBox(QStringLiteral("Descompresión finalizada..."));
        break;
    case Respaldo::ResultadoRecuperacion::NadaQueRecuperar:
        MsgBox(nadaQueExtraer);
        break;
    case Respaldo::ResultadoRecuperacion::Rechazada:
        MsgBox(QStringLiteral("No se reemplazó ningún archivo: no se recuperó nada..."));
        break;
    case Respaldo::ResultadoRecuperacion::Danado:
        MsgBox(Dlg::ConMotivo(QStringLiteral("Archivo dañado..."), inf.detalle));
        break;
    case Respaldo::ResultadoRecuperacion::Incompleta:
        MsgBox(Dlg::ConMotivo(QStringLiteral("Descompresión incompleta..."), inf.detalle));
        break;
    }
}

void Frm_Backup::RecupDeDiskette_Click()
{
    if (ocupado_) return;
    Ocupado ocupado(ocupado_);
    RelojDeArena reloj;

    const Respaldo::Disquete disco = Respaldo::BuscarDisquete();
    QString carpeta = disco.carpeta;
    if (!disco.hay()) {
        // No diskette: the archive may lie in the root of the current drive.
        carpeta = raizActual();
        if (!QFileInfo::exists(QDir(carpeta).filePath(nombreArchivo()))) {
            MsgBox(QStringLiteral("No se encontró el disco número 1"));
            return;
        }
    }

    QCoreApplication::processEvents();
    const QString archivo = QDir(carpeta).filePath(nombreArchivo());
    if (QString motivo; !Respaldo::ArchivoValido(archivo, &motivo)) {
        MsgBox(Dlg::ConMotivo(QStringLiteral("Archivo dañado..."), motivo));
        return;
    }

    // The program's own connection would be left on the file being replaced,
    // and is not one of the users the restore must wait for.
    if (MiModulo::Datos().EstaAbierta()) MiModulo::Datos().Cerrar();
    barras(QString(), 0);
    // The data file is put in place only once it opens as the program's
    // database; until then the one there stays as it is.
    const Respaldo::InformeRecuperacion inf = Respaldo::Recuperar(
        archivo, QDir::currentPath(), avisosExtraccion(QDir::currentPath()), Respaldo::CriterioRecuperacion());
    mensajeExtraccion(inf,
                      QStringLiteral("El backup no contiene archivos de datos para recuperar; no se modificó nada..."));
    barras(QString(), 0);
}

// ---- Safety copy into "Archivos" ----------------------------------------

void Frm_Backup::Cmd_DiscoRigido_Click()
{
    if (ocupado_) return;
    Ocupado ocupado(ocupado_);

    const QDir actual = QDir::current();
    const QString destino = actual.absoluteFilePath(QStringLiteral("Archivos/Ruduvuz.mdb"));
    if (QFileInfo::exists(destino)) {
        const int r = MsgBox(QStringLiteral("Está seguro que desea sobreescribir el archivo \"Ruduvuz.mdb\" que está "
                                            "ubicado en la carpeta \"Archivos\"?..."),
                             Dlg::vbYesNo + Dlg::vbQuestion + Dlg::vbDefaultButton2);
        if (r != Dlg::vbYes) {
            MsgBox(QStringLiteral("Operación cancelada..."), Dlg::vbInformation);
            return;
        }
    }

    // Copied under a temporary name created afresh beside the copy, checked and
    // renamed: a failed copy leaves the earlier safety copy as it was, and a
    // name planted there never redirects the write. Read under the readers'
    // lock: another program's commit never tears it.
    QString error;
    if (!QFileInfo(actual.absoluteFilePath(QStringLiteral("Archivos"))).isDir())
        error = QStringLiteral("No existe la carpeta ") +
            QDir::toNativeSeparators(actual.absoluteFilePath(QStringLiteral("Archivos")));
    else
        Respaldo::CopiarDatos(actual.absoluteFilePath(QStringLiteral("Ruduvuz.mdb")), destino, &error);
    if (!error.isEmpty()) {
        MsgBox(QStringLiteral("Se produjo el siguiente error: ") + CRLF + error + CRLF + CRLF +
                   QStringLiteral("El archivo no pudo copiarse..."),
               Dlg::vbExclamation);
        return;
    }
    MsgBox(QStringLiteral("Archivo copiado..."), Dlg::vbInformation);
}

// ---- Web update -----------------------------------------------------------

void Frm_Backup::Cmd_ActualizarWeb_Click()
{
    if (ocupado_) return;
    Ocupado ocupado(ocupado_);

    // Nothing stays open between updates: each one has a client of its own.
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    if (MiModulo::ConexionProxy()) {
        Actualizacion::Proxy p = Actualizacion::PartirProxy(MiModulo::LeerProxy());
        MsgBox(QStringLiteral("Ud. está accediendo a internet a través de un servidor PROXY ") + p.Texto(),
               Dlg::vbCritical);
        if (p.host.trimmed().isEmpty()) p.host = Dlg::InputBox(QStringLiteral("Ingrese la dirección IP del Proxy"));
        if (p.host.isEmpty()) return;
        proxy = Actualizacion::ProxyDeRed(p);
    }

    const QString respuesta =
        Dlg::InputBox(QStringLiteral("Dirección del servidor WEB"), QString(), Entorno::Ajuste("ORMELA_SERVIDOR_WEB"));
    if (respuesta.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Conexión cancelada..."), Dlg::vbInformation);
        return;
    }

    Lab_Web->setText(QStringLiteral("Conectando..."));
    Cmd_ActualizarWeb->setEnabled(false);
    auto terminarDescarga = [this](const QString& mensaje, const QString& motivo = QString()) {
        MsgBox(Dlg::ConMotivo(mensaje, motivo));
        Cmd_ActualizarWeb->setEnabled(true);
        Lab_Web->clear();
    };
    const QUrl url = Actualizacion::UrlPaquete(respuesta);
    if (!url.isValid()) {
        terminarDescarga(QStringLiteral("Error al conectar con el servidor WEB..."));
        return;
    }

    InicioDescarga = Entorno::Ahora();
    Actualizacion::EventosDescarga eventos;
    eventos.conectado = [this, respuesta] { Lab_Web->setText(QStringLiteral("Conectado con ") + respuesta); };
    eventos.desconectado = [this] { Lab_Web->setText(QStringLiteral("Desconectado del Servidor WEB...")); };
    eventos.error = [this](int codigo, const QString& texto) {
        Lab_Web->setText(QStringLiteral("Error: ") + QString::number(codigo) + QLatin1Char(' ') + texto);
    };
    eventos.progreso = [this](qint64 recibidos, qint64 total) {
        Lab_Web->setText(Actualizacion::TextoProgreso(
            recibidos, total, Actualizacion::SegundosCruzados(InicioDescarga, Entorno::Ahora())));
        Lab_Web->repaint();
    };
    const QString carpeta = Entorno::CarpetaPrograma();
    const Actualizacion::InformeDescarga bajada = Actualizacion::Descargar(url, proxy, carpeta, eventos);
    switch (bajada.resultado) {
    case Actualizacion::ResultadoDescarga::Ok:
        break;
    case Actualizacion::ResultadoDescarga::ErrorConexion:
        terminarDescarga(QStringLiteral("Error al conectar con el servidor WEB..."), bajada.detalle);
        return;
    case Actualizacion::ResultadoDescarga::ErrorRecepcion:
        terminarDescarga(QStringLiteral("Error al recibir archivo..."), bajada.detalle);
        return;
    case Actualizacion::ResultadoDescarga::FirmaInvalida:
        terminarDescarga(QStringLiteral("La actualización recibida no tiene una firma válida.") + CRLF +
                             QStringLiteral("No se modificó ningún archivo..."),
                         bajada.detalle);
        return;
    }

    Cmd_ActualizarWeb->setEnabled(true);
    Lab_Web->clear();
    RelojDeArena reloj;
    if (QString motivo; !Respaldo::ArchivoValido(bajada.descarga, &motivo)) {
        QFile::remove(bajada.descarga);
        MsgBox(Dlg::ConMotivo(QStringLiteral("Archivo dañado..."), motivo));
        return;
    }
    barras(QString(), 0);
    const Respaldo::InformeRecuperacion inf =
        Actualizacion::Instalar(bajada.descarga, carpeta, avisosExtraccion(carpeta));
    mensajeExtraccion(inf,
                      QStringLiteral("La actualización no contiene archivos para actualizar; no se modificó "
                                     "ningún archivo..."));
    barras(QString(), 0);
}

// ---- Dial-up --------------------------------------------------------------

void Frm_Backup::Cmd_Discar_Click()
{
    DiscadorAbierto = true;
    if (!discador_) discador_ = new Frm_Discador(this);
    discador_->show();
    discador_->raise();
    discador_->activateWindow();
}

// ---- Closing: the end of the program ------------------------------------

void Frm_Backup::Command1_Click() { close(); }

void Frm_Backup::closeEvent(QCloseEvent* e)
{
    // An archive operation yields to the message loop; it finishes first.
    if (ocupado_) {
        e->ignore();
        return;
    }
    e->accept();
    Form_Unload();
}

void Frm_Backup::Form_Unload()
{
    if (terminado_) return;
    terminado_ = true;
    if (DiscadorAbierto && discador_ && discador_->Dialer1->Conectado() &&
        MsgBox(QStringLiteral("Desea desconectarse de internet?"),
               Dlg::vbYesNo + Dlg::vbQuestion + Dlg::vbDefaultButton2) == Dlg::vbYes)
        discador_->Dialer1->Colgar();
    QCoreApplication::processEvents();
    MiModulo::LiberarComponentes();
    if (finPrograma())
        finPrograma()();
    else
        QCoreApplication::exit(0);
}
