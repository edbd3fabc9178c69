#include "shell/Frm_Principal.h"

#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/Activacion.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/PintarAhora.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/Acciones.h"
#include "shell/AyudaShell.h"
#include "shell/Inicia.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTimer>
#include <utility>
#include <QVBoxLayout>
#include <QWindow>

#include <iterator>

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QProgressDialog>

namespace {

QPointer<Frm_Principal> instancia;

#ifndef ORMELA_VERSION_REVISION
#define ORMELA_VERSION_REVISION 0
#endif

// The list's columns: caption and the column each is bound to.
const struct {
    const char* titulo;
    const char* columna;
    int ancho;
} ColumnasGrilla[] = {
    {"Identificación", "CMD_Contribuyente", 250},
    {"N° Ref.", "CMD_NumRef", 110},
    {"Teléfono", "CMD_Te", 110},
    {"Domicilio", "CMD_Domicilio", -1},
};

const QColor ColorFondo(0xe9, 0xee, 0xf4);
const QColor ColorBanda(0x0b, 0x3d, 0x6b);

// The pair of eyes of the program's emblem, open (0) or closed (1).
QPixmap DibujarOjos(bool abiertos)
{
    const qreal esc = 2.0;
    QPixmap px(QSize(76, 40) * esc);
    px.setDevicePixelRatio(esc);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 2; ++i) {
        const QRectF ojo(4 + i * 36, 6, 32, 28);
        if (abiertos) {
            p.setPen(QPen(QColor(0x06, 0x1f, 0x38), 1.6));
            p.setBrush(Qt::white);
            p.drawEllipse(ojo);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x2e, 0x8b, 0x57));
            p.drawEllipse(QRectF(ojo.center().x() - 7, ojo.center().y() - 7, 14, 14));
            p.setBrush(QColor(0x06, 0x1f, 0x38));
            p.drawEllipse(QRectF(ojo.center().x() - 3.5, ojo.center().y() - 3.5, 7, 7));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(ojo.center().x() + 1, ojo.center().y() - 5, 3, 3));
        } else {
            QPainterPath parpado;
            parpado.moveTo(ojo.left(), ojo.center().y());
            parpado.quadTo(ojo.center().x(), ojo.bottom() + 2, ojo.right(), ojo.center().y());
            p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(parpado);
        }
    }
    return px;
}

// Activation comes back to the main window from a message box, the help or
// another program as well; only a window of the program counts, as a module
// window or the taxpayer dialog closing.
bool EsFormulario(QWindow* w) { return Activacion::EsVentanaDelPrograma(w); }

const QString kNoHayRegistros = QStringLiteral("  No hay registros...");

} // namespace

Frm_Principal* VentanaPrincipal() { return instancia; }

Frm_Principal* Frm_Principal::Instancia()
{
    if (!instancia) instancia = new Frm_Principal();
    return instancia;
}

bool Frm_Principal::Cargada() { return !instancia.isNull(); }

qlonglong Frm_Principal::ValorCmdID(const QString& caption)
{
    qlonglong v = 0;
    for (QChar c : caption.trimmed()) {
        if (!c.isDigit()) break;
        v = v * 10 + c.digitValue();
    }
    return v;
}

Frm_Principal::Frm_Principal() : Ventana(nullptr), lista_(std::make_unique<Recordset>())
{
    setObjectName(QStringLiteral("Frm_Principal"));
    setWindowFlag(Qt::Window);
    SetHelpContextID(10);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Menú Principal"));
    ArmarControles();
    Form_Initialize();
    Form_Load();
    connect(qApp, &QGuiApplication::focusWindowChanged, this, &Frm_Principal::AlCambiarVentanaActiva);
}

Frm_Principal::~Frm_Principal()
{
    if (instancia == this) instancia = nullptr;
}

QPushButton* Frm_Principal::Boton(QWidget* padre, const char* nombre, const QString& caption, const QString& tooltip,
                                  const QString& hover)
{
    auto* b = new QPushButton(caption, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    if (!tooltip.isEmpty()) b->setToolTip(tooltip);
    FijarTextoEstado(b, hover);
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void Frm_Principal::ArmarControles()
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ColorFondo);
    setPalette(pal);
    setAutoFillBackground(true);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    vsElasticLight1 = new QWidget(this);
    vsElasticLight1->setObjectName(QStringLiteral("vsElasticLight1"));
    vsElasticLight1->setMouseTracking(true);
    raiz->addWidget(vsElasticLight1, 1);

    auto* elastic = new QVBoxLayout(vsElasticLight1);
    elastic->setContentsMargins(0, 0, 0, 0);
    elastic->setSpacing(0);

    // Header band: the blinking eyes and the program's name.
    auto* banda = new QFrame(vsElasticLight1);
    banda->setObjectName(QStringLiteral("Banda"));
    banda->setMouseTracking(true);
    banda->setFixedHeight(64);
    banda->setStyleSheet(
        QStringLiteral("#Banda { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #0b3d6b, stop:1 #14578f);"
                       " border-bottom: 3px solid #f2c14e; }"));
    auto* bandaLay = new QHBoxLayout(banda);
    bandaLay->setContentsMargins(14, 6, 18, 6);
    auto* ojos = new QWidget(banda);
    ojos->setFixedSize(76, 40);
    for (int i = 0; i < 2; ++i) {
        Pict_Ojos[i] = new QLabel(ojos);
        Pict_Ojos[i]->setObjectName(NombreControl(QStringLiteral("Pict_Ojos"), i));
        Pict_Ojos[i]->setPixmap(DibujarOjos(i == 0));
        Pict_Ojos[i]->setGeometry(0, 0, 76, 40);
        Pict_Ojos[i]->setMouseTracking(true);
    }
    bandaLay->addWidget(ojos);
    auto* nombre = new QLabel(QStringLiteral("Tarvex"), banda);
    nombre->setStyleSheet(QStringLiteral("color: white; font-size: 22pt; font-weight: bold;"));
    nombre->setMouseTracking(true);
    bandaLay->addWidget(nombre);
    auto* sub = new QLabel(QStringLiteral("Zirodozo sobre los Ingresos Brutos\nTesca - Provincia de Valdora"), banda);
    sub->setStyleSheet(QStringLiteral("color: #dde8f3; font-size: 9pt; padding-left: 10px;"));
    sub->setMouseTracking(true);
    bandaLay->addWidget(sub);
    bandaLay->addStretch(1);
    elastic->addWidget(banda);

    // Body: the register on the left, the module panel on the right.
    auto* cuerpo = new QWidget(vsElasticLight1);
    cuerpo->setMouseTracking(true);
    auto* cuerpoLay = new QHBoxLayout(cuerpo);
    cuerpoLay->setContentsMargins(14, 12, 14, 10);
    cuerpoLay->setSpacing(14);
    elastic->addWidget(cuerpo, 1);

    auto* registro = new QFrame(cuerpo);
    registro->setObjectName(QStringLiteral("Registro"));
    registro->setMouseTracking(true);
    registro->setStyleSheet(
        QStringLiteral("#Registro { background: white; border: 1px solid #b8c4d2; border-radius: 4px; }"));
    auto* regLay = new QVBoxLayout(registro);
    regLay->setContentsMargins(12, 10, 12, 12);
    regLay->setSpacing(8);

    Label1 = new QLabel(QStringLiteral("Ingrese el contribuyente que desea seleccionar en la grilla"), registro);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMouseTracking(true);
    regLay->addWidget(Label1);

    auto* busca = new QHBoxLayout();
    Txt_Buscar = new QLineEdit(registro);
    Txt_Buscar->setObjectName(QStringLiteral("Txt_Buscar"));
    busca->addWidget(Txt_Buscar, 1);
    Cmd_BuscarGrilla = Boton(registro, "Cmd_BuscarGrilla", QStringLiteral("&Buscar"), QString(), QString());
    Cmd_BuscarGrilla->setMinimumWidth(96);
    // A click on it leaves the focus in the search box: leaving the box runs
    // the search too, and one click reads (or waits for) the list once.
    Cmd_BuscarGrilla->setFocusPolicy(Qt::TabFocus);
    busca->addWidget(Cmd_BuscarGrilla);
    regLay->addLayout(busca);

    Lab_Contribuyente_Selecc = new QLabel(registro);
    Lab_Contribuyente_Selecc->setObjectName(QStringLiteral("Lab_Contribuyente_Selecc"));
    Lab_Contribuyente_Selecc->setMinimumHeight(26);
    Lab_Contribuyente_Selecc->setStyleSheet(
        QStringLiteral("background: #0b3d6b; color: white; padding: 3px; border-radius: 2px;"));
    {
        // Bold through the font, which gets smaller for a long name (and the
        // name breaks between words) rather than cut.
        QFont f = Lab_Contribuyente_Selecc->font();
        f.setBold(true);
        Lab_Contribuyente_Selecc->setFont(f);
        EtiquetaEntera(Lab_Contribuyente_Selecc);
    }
    regLay->addWidget(Lab_Contribuyente_Selecc);

    auto* tituloGrilla = new QLabel(QStringLiteral("Nick de Contribuyentes"), registro);
    tituloGrilla->setObjectName(QStringLiteral("TituloGrilla"));
    tituloGrilla->setAlignment(Qt::AlignCenter);
    tituloGrilla->setStyleSheet(QStringLiteral("color: #0b3d6b; font-weight: bold;"));
    regLay->addWidget(tituloGrilla);
    TDBGrid1 = new GrillaEnlazada(registro);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    regLay->addWidget(TDBGrid1, 1);

    auto* abm = new QHBoxLayout();
    Cmd_Alta = Boton(registro, "Cmd_Alta", QStringLiteral("Alta"), QString(),
                     QStringLiteral("  Ingresar un nuevo Nick en el programa - Presione F1 para ayuda..."));
    Cmd_ModifContrib = Boton(registro, "Cmd_ModifContrib", QStringLiteral("Modificación"), QString(),
                             QStringLiteral("  Modificar el Nick seleccionado en la grilla...."));
    Cmd_BajaContrib = Boton(registro, "Cmd_BajaContrib", QStringLiteral("Borrar"), QString(),
                            QStringLiteral("  Borrar el Nick seleccionado en la grilla y todos sus registros...."));
    for (QPushButton* b : {Cmd_Alta, Cmd_ModifContrib, Cmd_BajaContrib}) {
        b->setMinimumSize(110, 30);
        abm->addWidget(b);
    }
    abm->addStretch(1);
    regLay->addLayout(abm);
    cuerpoLay->addWidget(registro, 1);

    Picture2 = new QFrame(cuerpo);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setMouseTracking(true);
    Picture2->setFixedWidth(196);
    Picture2->setStyleSheet(
        QStringLiteral("#Picture2 { background: white; border: 1px solid #b8c4d2; border-radius: 4px; }"
                       "#Picture2 QPushButton { text-align: left; padding: 4px 12px; min-height: 26px; }"));
    auto* panel = new QVBoxLayout(Picture2);
    panel->setContentsMargins(12, 10, 12, 12);
    panel->setSpacing(6);
    auto* titulo = new QLabel(QStringLiteral("Formularios"), Picture2);
    titulo->setStyleSheet(QStringLiteral("color: #0b3d6b; font-weight: bold;"));
    titulo->setMouseTracking(true);
    panel->addWidget(titulo);

    Cmd_Cp01 =
        Boton(Picture2, "Cmd_Cp01", QStringLiteral("&CP 01"), QStringLiteral("Inscripción - Modificación de I.S.I.B."),
              QStringLiteral("  Inscripción - Modificación de I.S.I.B. - Presione F1 para ayuda..."));
    Cmd_Sid3 =
        Boton(Picture2, "Cmd_Sid3", QStringLiteral("&CP03 Sid3"), QStringLiteral("Declaración Mensual"),
              QStringLiteral("  Ingresar a la Declaración Mensual de Ingresos Brutos - Presione F1 para ayuda..."));
    Cmd_Cp02 = Boton(Picture2, "Cmd_Cp02", QStringLiteral("&CP 02"), QStringLiteral("Presentación Anual"), QString());
    Cmd_ARP = Boton(Picture2, "Cmd_ARP", QStringLiteral("&ARP"),
                    QStringLiteral("Formulario de Agente de Retención/Percepción"),
                    QStringLiteral("  Formulario de Agente Retención/Percepción - Presione F1 para ayuda..."));
    Cmd_PFP = Boton(Picture2, "Cmd_PFP", QStringLiteral("&PFP"), QStringLiteral("Inscripción Plan Facilidad de Pago"),
                    QStringLiteral("  Solicitud de plan de facilidades de pago - Presione F1 para ayuda..."));
    Cmd_IB08 = Boton(Picture2, "Cmd_IB08", QStringLiteral("IB08"), QStringLiteral("Formulario IB08"),
                     QStringLiteral("  Formulario IB08 - Presione F1 para ayuda..."));
    Cmd_Indices = Boton(Picture2, "Cmd_Indices", QStringLiteral("&Tasas"),
                        QStringLiteral("Ingresar las tasas publicadas mensualmente por la Tesca"),
                        QStringLiteral("  Ingresar las Tasas publicadas por la Tesca - Presione F1 para ayuda..."));
    for (QPushButton* b : {Cmd_Cp01, Cmd_Sid3, Cmd_Cp02, Cmd_ARP, Cmd_PFP, Cmd_IB08, Cmd_Indices}) panel->addWidget(b);
    panel->addStretch(1);
    auto* linea = new QFrame(Picture2);
    linea->setFrameShape(QFrame::HLine);
    linea->setStyleSheet(QStringLiteral("color: #b8c4d2;"));
    panel->addWidget(linea);
    Com_Help = Boton(Picture2, "Com_Help", QStringLiteral("&Ayuda"), QStringLiteral("Ingresar a la Ayuda"),
                     QStringLiteral("  Ingresar a la ayuda - Presione F1 ..."));
    Salir = Boton(Picture2, "Salir", QStringLiteral("&Salir"), QStringLiteral("Salir del Programa"),
                  QStringLiteral("  Salir del Programa..."));
    panel->addWidget(Com_Help);
    panel->addWidget(Salir);
    cuerpoLay->addWidget(Picture2);

    MiMsg = new QLabel(vsElasticLight1);
    MiMsg->setObjectName(QStringLiteral("MiMsg"));
    MiMsg->setMinimumHeight(24);
    MiMsg->setFrameShape(QFrame::Panel);
    MiMsg->setFrameShadow(QFrame::Sunken);
    MiMsg->setStyleSheet(QStringLiteral("background: #dfe6ee; color: #0b3d6b; padding-left: 4px;"));
    elastic->addWidget(MiMsg);
    FijarControlEstado(MiMsg);

    // Hidden labels the other windows read.
    Cmd_ID = new QLabel(this);
    Cmd_ID->setObjectName(QStringLiteral("Cmd_ID"));
    Cmd_ID->hide();
    CP01_FormCP01 = new QLabel(this);
    CP01_FormCP01->setObjectName(QStringLiteral("CP01_FormCP01"));
    CP01_FormCP01->hide();

    PicTapa = new QWidget(this);
    PicTapa->setObjectName(QStringLiteral("PicTapa"));
    PicTapa->hide();

    connect(Salir, &QPushButton::clicked, this, &Frm_Principal::Salir_Click);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_Principal::Com_Help_Click);
    connect(Cmd_BuscarGrilla, &QPushButton::clicked, this, &Frm_Principal::Cmd_BuscarGrilla_Click);
    for (QPushButton* b : {Cmd_Alta, Cmd_ModifContrib, Cmd_BajaContrib, Cmd_Cp01, Cmd_Sid3, Cmd_Cp02, Cmd_ARP, Cmd_PFP,
                           Cmd_IB08, Cmd_Indices})
        connect(b, &QPushButton::clicked, this, [this, b] { AccionBoton(*this, b->objectName()); });

    connect(TDBGrid1, &GrillaEnlazada::RowChanged, this, [this] {
        if (!enlazando_) RowChanged();
    });
    // Leaving the search box runs the search; the leave is never refused. A
    // search that finds nothing brings the user back into the emptied box
    // once the leave is done (Enter, Tab or a click went elsewhere first).
    AlValidar(Txt_Buscar, [this] {
        // The window's own move to "Salir" right after a list it could not
        // read: the user has just been told; the next key or click retries.
        if (aSalir_ && listaSinLeer_) return true;
        const bool antes = std::exchange(dejandoBusqueda_, true);
        volverABusqueda_ = false;
        CargarGrilla();
        dejandoBusqueda_ = antes;
        if (std::exchange(volverABusqueda_, false))
            QTimer::singleShot(0, Txt_Buscar, [this] {
                if (!cerrada_ && Txt_Buscar->isVisible() && Txt_Buscar->isEnabled())
                    Txt_Buscar->setFocus(Qt::OtherFocusReason);
            });
        return true;
    });

    resize(900, 600);
    setMinimumSize(640, 440);
}

void Frm_Principal::Form_Load()
{
    AyudaShell::IniciaAyuda(this);

    QPalette pal = PicTapa->palette();
    pal.setColor(QPalette::Window, palette().color(QPalette::Window));
    PicTapa->setPalette(pal);
    PicTapa->setAutoFillBackground(true);
    PicTapa->setGeometry(rect());
    PicTapa->raise();

    MiModulo::Util().QuitarResaltado(this, false);

    // The list: read-only, four columns bound by name.
    TDBGrid1->setAlternatingRowColors(true);
    TDBGrid1->setWordWrap(true);
    TDBGrid1->verticalHeader()->setDefaultSectionSize(24);
    TDBGrid1->verticalHeader()->setMinimumSectionSize(24);
    TDBGrid1->verticalHeader()->setFixedWidth(18);
    TDBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    TDBGrid1->horizontalHeader()->setHighlightSections(false);
    TDBGrid1->horizontalHeader()->setStretchLastSection(true);

    Pict_Ojos[0]->setVisible(true);
    Pict_Ojos[1]->setVisible(false);

    setWindowTitle(QStringLiteral("Tarvex - Versión %1.%2.%3 -")
                       .arg(ORMELA_VERSION_MAJOR)
                       .arg(ORMELA_VERSION_MINOR)
                       .arg(ORMELA_VERSION_REVISION));

    MiModulo::Util().PrepararFormulario(this);
}

Recordset& Frm_Principal::Lista() { return *lista_; }

void Frm_Principal::AlCambiarVentanaActiva(QWindow* ventana)
{
    if (ventana && ventana != windowHandle()) volvioDeVentana_ = EsFormulario(ventana);
}

void Frm_Principal::changeEvent(QEvent* e)
{
    Ventana::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || cerrada_) return;
    if (!activada_) {
        volvioDeVentana_ = false;
        PrimeraActivacion();
        return;
    }
    if (!volvioDeVentana_) return;
    volvioDeVentana_ = false;
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && !cerrada_) Form_Activate();
    });
}

void Frm_Principal::showEvent(QShowEvent* e)
{
    Ventana::showEvent(e);
    // Without a window manager no activation may ever come: the first
    // showing stands for the first activation then.
    if (!activada_) PrimeraActivacion();
}

// The first activation reads the list, and a held data file makes that read
// wait with the window saying so in its status control: the window must be
// on the screen and drawn first, or the wait would leave it unmapped (the
// splash still showing) or black, whatever it repaints.
void Frm_Principal::PrimeraActivacion()
{
    AlEstarEnPantalla(this, [this] {
        if (!activada_ && isVisible() && !cerrada_) Form_Activate();
    });
}

void Frm_Principal::Form_Activate()
{
    activada_ = true;
    Cmd_ID_Change();
    if (!HayLineaDeComandos()) MiModulo::Util().AjustarFormulario(this);
    Timer1()->start(350);
    if (ValorCmdID(Cmd_ID->text()) == 0) CargarGrilla();
    if (!splashCerrado_) {
        Inicia::Descargar();
        splashCerrado_ = true;
    }
    // The focus starts on "Salir", drawn with its focus frame, so that a
    // stray Enter (which presses the focused button) is no surprise. No
    // button is the window's default: Enter on another one presses that one.
    setAttribute(Qt::WA_KeyboardFocusChange);
    {
        // Leaving the search box for "Salir" is the window's move, not the
        // user's: an empty search does not call the focus back into the box.
        const QScopedValueRollback<bool> aSalir(aSalir_, true);
        Salir->setFocus(Qt::TabFocusReason);
    }
    Estado_CP01();
}

void Frm_Principal::VolverDeVentana()
{
    if (isVisible() && !cerrada_) Form_Activate();
}

void Frm_Principal::Timer1_Timer()
{
    if (!isVisible()) {
        Timer1()->stop();
        return;
    }
    Pict_Ojos[0]->setVisible(!Pict_Ojos[0]->isVisible());
    Pict_Ojos[1]->setVisible(!Pict_Ojos[1]->isVisible());
    // A caption written without PonerCmdID still moves the buttons.
    if (Cmd_ID->text() != cmdIdVisto_) Cmd_ID_Change();
}

void Frm_Principal::Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift)
{
    // F1 itself is left to the window's help (topic 10).
    Ventana::Form_KeyDown(tecla, shift);
}

void Frm_Principal::Control_KeyPress(QWidget* control, int& tecla)
{
    if (control == Txt_Buscar && tecla == 13) {
        tecla = 0;
        EnviarTab();
        return;
    }
    Ventana::Control_KeyPress(control, tecla);
}

void Frm_Principal::resizeEvent(QResizeEvent* e)
{
    Ventana::resizeEvent(e);
    if (PicTapa) PicTapa->setGeometry(rect());
}

// ---- Registration state and buttons ------------------------------------------------

bool Frm_Principal::LeerEstado(qlonglong cmdId, QString* estado)
{
    const QString sql = QStringLiteral("Select IIF(ISNULL(P.CP01_FormCP01), 2, P.CP01_FormCP01) as FormCP01 ") +
        QStringLiteral(" From CMD C Left Join Form_CP01 P  ") + QStringLiteral("   on C.CMD_ID = P.CMD_ID ") +
        QStringLiteral(" WHERE C.CMD_ID = ") + QString::number(cmdId);
    Recordset rs;
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1) return false;
    *estado = rs.Bof() && rs.Eof() ? QString() : rs.Texto(QStringLiteral("FormCP01"));
    rs.Close();
    return true;
}

void Frm_Principal::Estado_CP01()
{
    const QString cmd = Cmd_ID->text();
    QString estado;
    if (!LeerEstado(ValorCmdID(cmd), &estado)) {
        // A state that could not be read is not guessed: the taxpayer's own
        // last one stands (an agent's buttons are not switched on by a held
        // file), and another taxpayer has none.
        if (estadoDe_ != cmd) CP01_FormCP01->setText(QString());
        return;
    }
    CP01_FormCP01->setText(estado);
    estadoDe_ = cmd;
}

void Frm_Principal::Cmd_ID_Change()
{
    cmdIdVisto_ = Cmd_ID->text();
    Estado_CP01();
    const bool agente = CP01_FormCP01->text() == QLatin1String("0");
    const bool seleccionado = ValorCmdID(Cmd_ID->text()) > 0;
    // With no taxpayer the header names none: it never shows one the buttons do not act on.
    if (!seleccionado) Lab_Contribuyente_Selecc->clear();
    for (QPushButton* b : findChildren<QPushButton*>()) {
        const QString n = b->objectName();
        if (n == QLatin1String("Salir") || n == QLatin1String("Com_Help") || n == QLatin1String("Cmd_Alta") ||
            n == QLatin1String("Cmd_Indices"))
            b->setEnabled(true);
        else if (agente)
            b->setEnabled(n == QLatin1String("Cmd_ARP") || n == QLatin1String("Cmd_ModifContrib") ||
                          n == QLatin1String("Cmd_BajaContrib") || n == QLatin1String("Cmd_BuscarGrilla"));
        else
            b->setEnabled(seleccionado);
    }
}

QString Frm_Principal::CmdID() const { return Cmd_ID->text(); }
QString Frm_Principal::Mensaje() const { return MiMsg->text(); }
void Frm_Principal::PonerMensaje(const QString& texto) { MiMsg->setText(texto); }
void Frm_Principal::PonerContribuyente(const QString& caption)
{
    Lab_Contribuyente_Selecc->setText(caption);
    EtiquetaEntera(Lab_Contribuyente_Selecc);
}
void Frm_Principal::PonerFormCP01(const QString& caption)
{
    CP01_FormCP01->setText(caption);
    estadoDe_ = Cmd_ID->text();
}
QWidget* Frm_Principal::Panel() { return Picture2; }
QWidget* Frm_Principal::BotonPorNombre(const QString& nombre) { return findChild<QPushButton*>(nombre); }

void Frm_Principal::PonerCmdID(const QString& caption)
{
    if (Cmd_ID->text() == caption) return;
    Cmd_ID->setText(caption);
    Cmd_ID_Change();
}

// ---- The register -------------------------------------------------------------------------

void Frm_Principal::CargarGrilla()
{
    QString patron = MiModulo::Util().PrepararBusqueda(Txt_Buscar->text(), QStringLiteral("%"));
    patron.replace(QLatin1Char(' '), QLatin1Char('%'));
    QString sql = QStringLiteral("Select Cmd_Contribuyente, Cmd_Domicilio, Cmd_Te, CMD_NumRef, Cmd_Id ") +
        QStringLiteral(" From CMD ");
    if (!Txt_Buscar->text().trimmed().isEmpty()) {
        const QString literal = SqlTexto(QStringLiteral("%") + patron + QStringLiteral("%"));
        sql += QStringLiteral(" WHERE CMD_Contribuyente Like ") + literal + QStringLiteral(" ") +
            QStringLiteral("    or CMD_NumRef like ") + literal + QStringLiteral(" ");
    }
    sql += QStringLiteral(" Order by Cmd_Contribuyente ");

    // The rows are read before the list shown is given up: a list that
    // cannot be read leaves the window as it was (its rows, the current
    // taxpayer, the search typed, what is enabled), and says why.
    auto leida = std::make_unique<Recordset>();
    if (MiModulo::Datos().AbrirConsulta(sql, *leida) != 1 || leida->State() != Recordset::adStateOpen) {
        listaSinLeer_ = true;
        const QString error = MiModulo::ConMotivoBase();
        MostrarFilaActual();
        Dlg::MsgBox(error, Dlg::vbOKOnly, QString(), this);
        return;
    }
    listaSinLeer_ = false;
    lista_.swap(leida);
    EnlazarGrilla();
    if (leida->State() == Recordset::adStateOpen) leida->Close();

    Recordset& rs = *lista_;
    if (rs.Bof() && rs.Eof()) {
        MiMsg->setText(kNoHayRegistros);
        Txt_Buscar->clear();
        VolverABusqueda();
        PonerCmdID(QString());
        return;
    }
    // A list that holds rows withdraws the "none" an earlier load said: only
    // a mouse over the window would clear it otherwise, and a keyboard user
    // read an empty register beside the taxpayer just added. Other texts (a
    // delete's report) stay.
    if (MiMsg->text() == kNoHayRegistros) MiMsg->clear();
    if (Cmd_ID->text().isEmpty()) PonerCmdID(rs.Texto(QStringLiteral("CMD_ID")));

    // The grid shows the current taxpayer's row when the list holds it, so
    // that the row seen and the taxpayer the buttons act on are the same.
    if (MostrarFilaActual()) RowChanged();
}

bool Frm_Principal::MostrarFilaActual()
{
    Recordset& rs = *lista_;
    const qlonglong actual = ValorCmdID(Cmd_ID->text());
    const QScopedValueRollback<bool> enlazando(enlazando_, true);
    if (rs.State() == Recordset::adStateOpen)
        for (int fila = 0; fila < rs.RecordCount(); ++fila) {
            rs.Move(fila);
            if (actual > 0 && VB::Val(rs.Texto(QStringLiteral("CMD_ID"))) == actual) {
                TDBGrid1->SetBookmark(fila);
                return true;
            }
        }
    // The current taxpayer stays current though the list found does not hold
    // it: no row is highlighted, so the grid never points at a taxpayer the
    // banner and the buttons do not act on (a click on a row makes it current).
    if (rs.State() == Recordset::adStateOpen && rs.RecordCount() > 0) rs.MoveFirst();
    TDBGrid1->clearSelection();
    TDBGrid1->setCurrentIndex(QModelIndex());
    return false;
}

// Nothing listed: the user goes on in the emptied search box. While the box
// is being left the move goes on first, and the box takes the focus back
// once it is done.
void Frm_Principal::VolverABusqueda()
{
    if (aSalir_) return;
    if (dejandoBusqueda_)
        volverABusqueda_ = true;
    else
        Txt_Buscar->setFocus(Qt::OtherFocusReason);
}

void Frm_Principal::EnlazarGrilla()
{
    // Binding shows the rows; it does not by itself change the current taxpayer.
    enlazando_ = true;
    TDBGrid1->SetDataSource(lista_.get());
    // The recordset's columns are shown by name, in the list's order; the key stays hidden.
    QHeaderView* cabecera = TDBGrid1->horizontalHeader();
    Recordset& rs = *lista_;
    for (int c = 0; c < TDBGrid1->Columnas(); ++c) TDBGrid1->Columna(c).Visible = false;
    int destino = 0;
    for (const auto& k : ColumnasGrilla) {
        const int c = rs.IndiceCampo(QString::fromLatin1(k.columna));
        if (c < 0 || c >= TDBGrid1->Columnas()) continue;
        ColumnaGrilla& col = TDBGrid1->Columna(c);
        col.Caption = QString::fromUtf8(k.titulo);
        col.Visible = true;
        col.Width = k.ancho;
        col.Muestras.clear();
        cabecera->moveSection(cabecera->visualIndex(c), destino++);
    }
    AjustarColumnaNombre();
    if (rs.State() == Recordset::adStateOpen && rs.RecordCount() > 0) rs.MoveFirst();
    enlazando_ = false;
}

// Every name of the list is read whole, and every caption stays in view: the
// name column is as wide as the longest name where the pane has room for it
// beside the other columns, and no wider; a longer name breaks between words
// over the lines its row takes (the list never scrolls sideways for a name).
void Frm_Principal::AjustarColumnaNombre()
{
    const int nombre = lista_->IndiceCampo(QStringLiteral("CMD_Contribuyente"));
    if (nombre < 0 || nombre >= TDBGrid1->Columnas()) {
        TDBGrid1->AplicarColumnas();
        return;
    }
    ColumnaGrilla& col = TDBGrid1->Columna(nombre);
    col.Muestras.clear();
    col.Width = ColumnasGrilla[0].ancho;
    TDBGrid1->AplicarColumnas();
    // The room the other columns take: their widths, and the caption of the
    // last one, which takes what is left of the pane.
    QHeaderView* h = TDBGrid1->horizontalHeader();
    int ultima = -1;
    for (int v = 0; v < h->count(); ++v)
        if (!h->isSectionHidden(h->logicalIndex(v))) ultima = h->logicalIndex(v);
    int fijos = 0;
    for (int c = 0; c < h->count(); ++c)
        if (c != nombre && c != ultima && !h->isSectionHidden(c)) fijos += h->sectionSize(c);
    int minimoUltima = 0;
    if (ultima >= 0 && ultima != nombre) {
        QFont negrita = h->font();
        negrita.setBold(true);
        QStyleOptionHeader opcion;
        opcion.initFrom(h);
        minimoUltima = qMax(h->minimumSectionSize(),
                            QFontMetrics(negrita).horizontalAdvance(
                                TDBGrid1->model()->headerData(ultima, Qt::Horizontal).toString()) +
                                2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, &opcion, h) + 2);
    }
    const QFontMetrics letras(TDBGrid1->font());
    const int margen = 2 * (TDBGrid1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TDBGrid1) + 1) + 2;
    int largo = 0;
    for (int f = 0; f < TDBGrid1->model()->rowCount(); ++f)
        largo = qMax(largo, letras.horizontalAdvance(TDBGrid1->TextoCelda(f, nombre)) + margen);
    const int sitio = TDBGrid1->viewport()->width() - fijos;
    col.Width = qMax(ColumnasGrilla[0].ancho, qMin(largo, sitio - minimoUltima));
    if (ultima >= 0 && ultima != nombre) TDBGrid1->Columna(ultima).Width = qMax(minimoUltima, sitio - col.Width);
    TDBGrid1->AplicarColumnas();
    TDBGrid1->resizeRowsToContents();
}

void Frm_Principal::RowChanged()
{
    Recordset& rs = *lista_;
    if (rs.State() == Recordset::adStateOpen && !(rs.Bof() && rs.Eof())) {
        const int fila = TDBGrid1->Bookmark();
        if (fila >= 0 && fila < rs.RecordCount()) rs.Move(fila);
        const QString clave = rs.Texto(QStringLiteral("CMD_ID"));
        const QString nombre = rs.Texto(QStringLiteral("CMD_Contribuyente"));
        if (clave == Cmd_ID->text()) {
            Lab_Contribuyente_Selecc->setText(QStringLiteral("  ") + nombre);
            EtiquetaEntera(Lab_Contribuyente_Selecc);
            Estado_CP01();
            return;
        }
        QString estado;
        if (!LeerEstado(VB::Val(clave), &estado)) {
            // Another taxpayer is taken only once its state is read: until
            // then the one chosen before stays current, and its row is the
            // one highlighted. A click makes its row current before it
            // selects the row under the pointer, so the row is put back once
            // more, and the cause said, when the click is over.
            MostrarFilaActual();
            const bool pendiente = !avisoFila_.isEmpty();
            avisoFila_ = MiModulo::ConMotivoBase();
            if (!pendiente)
                QTimer::singleShot(0, this, [this] {
                    const QString aviso = std::exchange(avisoFila_, QString());
                    if (cerrada_ || aviso.isEmpty()) return;
                    MostrarFilaActual();
                    Dlg::MsgBox(aviso, Dlg::vbOKOnly, QString(), this);
                });
            return;
        }
        // The state just read is the new taxpayer's: a second read failing
        // as the buttons follow keeps it rather than none.
        CP01_FormCP01->setText(estado);
        estadoDe_ = clave;
        Lab_Contribuyente_Selecc->setText(QStringLiteral("  ") + nombre);
        EtiquetaEntera(Lab_Contribuyente_Selecc);
        PonerCmdID(clave);
    } else {
        PonerCmdID(QString());
        CP01_FormCP01->setText(QString());
        Lab_Contribuyente_Selecc->setText(QString());
    }
}

void Frm_Principal::QuitarContribuyente(qlonglong cmdId)
{
    // What the delete knows stands though the list cannot be read again: the
    // row goes from the rows shown, which are otherwise kept as they were read.
    Recordset& rs = *lista_;
    bool quitada = false;
    if (rs.State() == Recordset::adStateOpen)
        for (int fila = rs.RecordCount() - 1; fila >= 0; --fila) {
            rs.Move(fila);
            if (qlonglong(VB::Val(rs.Texto(QStringLiteral("CMD_ID")))) == cmdId) {
                rs.QuitarFila(fila);
                quitada = true;
            }
        }
    if (quitada) EnlazarGrilla();
    if (ValorCmdID(Cmd_ID->text()) == cmdId) {
        Lab_Contribuyente_Selecc->clear();
        CP01_FormCP01->clear();
        estadoDe_.clear();
        PonerCmdID(QString());
    }
    MostrarFilaActual();
}

void Frm_Principal::Cmd_BuscarGrilla_Click() { CargarGrilla(); }

// A list the data file kept from being read (another program held it) is
// read at the user's next key or click in the window, before that acts on
// it: the user need not know which control reloads it. The reload may
// enable buttons and put other rows under the pointer: a press on a control
// that was disabled when it came, or on the list it replaced, does nothing,
// and neither does the rest of its gesture. While the list stays unread a
// click on its rows does nothing either.
bool Frm_Principal::eventFilter(QObject* obj, QEvent* ev)
{
    const QEvent::Type t = ev->type();
    if (t == QEvent::Resize && TDBGrid1 && obj == TDBGrid1->viewport() && !cerrada_)
        QTimer::singleShot(0, this, [this] {
            if (!cerrada_) AjustarColumnaNombre();
        });
    // The rest of a gesture whose press was dropped goes with it: the second
    // press of a double click comes to the widgets as a double click alone
    // (its press reaches the window only), and a button takes that as a press.
    if (gestoTragado_ && obj == gestoTragado_ &&
        (t == QEvent::MouseButtonRelease || t == QEvent::MouseButtonDblClick))
        return true;
    if ((t == QEvent::MouseButtonPress || t == QEvent::KeyPress) && obj->isWidgetType()) gestoTragado_ = nullptr;
    if (listaSinLeer_ &&
        (t == QEvent::KeyPress || t == QEvent::MouseButtonPress || t == QEvent::MouseButtonDblClick) &&
        obj->isWidgetType() && static_cast<QWidget*>(obj)->window() == this) {
        auto* destino = static_cast<QWidget*>(obj);
        const bool apagado = !destino->isEnabled();
        const bool enLaLista = destino == TDBGrid1 || TDBGrid1->isAncestorOf(destino);
        // Still unread, the list shows rows that may be gone: a click on
        // them would take a taxpayer the file no longer holds.
        const bool leida = ReintentarLista();
        if ((leida && (apagado || enLaLista)) || (!leida && enLaLista && t != QEvent::KeyPress)) {
            if (t != QEvent::KeyPress) gestoTragado_ = destino;
            return true;
        }
    }
    return Ventana::eventFilter(obj, ev);
}

bool Frm_Principal::ReintentarLista()
{
    {
        // A try the user did not ask for: a file still held does not hold up
        // the key or click (nor does it ask for a box); the list stays as it was.
        const EsperaDatos::SinEspera sinEspera(MiModulo::Datos().Manejador());
        Recordset rs;
        if (MiModulo::Datos().AbrirConsulta(QStringLiteral("Select count(*) From CMD"), rs) != 1) return false;
    }
    // The focus stays where the user's key or click puts it.
    const bool antes = std::exchange(dejandoBusqueda_, true);
    CargarGrilla();
    dejandoBusqueda_ = antes;
    volverABusqueda_ = false;
    return true;
}

// ---- Help and exit ------------------------------------------------------------------------

void Frm_Principal::Com_Help_Click()
{
    const PanelBloqueado bloqueo = BloquearPanel(this, Picture2);
    Ayuda::Contenido();
    if (SoltarPanel(Picture2, bloqueo)) VolverDeVentana();
}

void Frm_Principal::Salir_Click()
{
    Picture2->setEnabled(false);
    MiModulo::Util().QuitarResaltado(this, true);
    close();
}

void Frm_Principal::closeEvent(QCloseEvent* e)
{
    // Closing is never refused.
    e->accept();
    if (!cerrada_) Form_Unload();
    Ventana::closeEvent(e);
}

void Frm_Principal::Form_Unload()
{
    cerrada_ = true;
    Timer1()->stop();
    if (lista_->State() == Recordset::adStateOpen) lista_->Close();
    Ayuda::Cerrar();
    MiModulo::Datos().Cerrar();
    Arranque::MostrarFrmBackup();
}
