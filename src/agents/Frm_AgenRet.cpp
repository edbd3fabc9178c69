#include "agents/EstadoVentana.h"
#include "agents/Frm_AgenRet.h"

#include "agents/Frm_AgenBuscar.h"
#include "agents/Frm_AgenImportar.h"
#include "agents/ImportacionRegistro.h"
#include "agents/RegistroComun.h"
#include "agents/ReglasRetencion.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/AbrirModulos.h"
#include "shell/Formularios.h"
#include "shell/Frm_Principal.h"
#include "shell/Impresion.h"
#include "shell/MiModulo.h"
#include "shell/SecuenciaImpresion.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using Agentes::Espera;

namespace {
const char* const kIncompleto =
    "Para poder almacenar los datos es necesario tener completo Contribuyente, Calle, Número, Código Postal, "
    "Localidad, Provincia, Fecha Retención, Base Imponible, Alicuota, Importe Retenido...";
const VentanaRegistro::Textos kTextos{
    ReglasRetencion::kRetencion,
    "AgRet_ID",
    "AgRet_NumAgReten",
    "CMD_NumAgenteRetencion",
    kIncompleto,
    "Error al buscar el Número de Agente de Retención...",
    "No se puede realizar una autoretención...",
    "Retencion",
    false,
};
const char* const kAmarillo = "QLineEdit, QComboBox { background: #FFFFE0; }";
const char* const kGris = "QLineEdit { background: #E0E0E0; }";

} // namespace

Frm_AgenRet::Frm_AgenRet(const EntradaAgenRet& entrada, QWidget* padre)
    : VentanaRegistro(kTextos, padre), entrada_(entrada)
{
    setObjectName(QStringLiteral("Frm_AgenRet"));
    setWindowTitle(QStringLiteral("Constacia de Retención"));
    setModal(true);
    SetVentanaDeDatos(true);
    SetHelpContextID(kAyuda);

    auto etiqueta = [](const QString& texto, QWidget* padre) { return new QLabel(texto, padre); };
    auto caja = [](const QString& nombre, int indice, const QString& columna, int ancho, QWidget* padre) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(NombreControl(nombre, indice));
        if (!columna.isEmpty()) e->setProperty("DataField", columna);
        if (ancho > 0) e->setMaxLength(ancho);
        return e;
    };
    auto etiquetaOculta = [this](const QString& nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(nombre);
        l->hide();
        return l;
    };
    AgRet_ID = etiquetaOculta(QStringLiteral("AgRet_ID"));
    etiquetaClave_ = AgRet_ID;
    CP01_ID = etiquetaOculta(QStringLiteral("CP01_ID"));
    Cmd_ID = etiquetaOculta(QStringLiteral("Cmd_ID"));
    CP01_ID->setText(entrada_.cp01Id);

    // ---- The agent's own data, read-only.
    Frame1[0] = new QGroupBox(QStringLiteral("Datos Referenciales del Agente de Retención"), this);
    Frame1[0]->setObjectName(QStringLiteral("Frame1_0"));
    Frame1[0]->setStyleSheet(QString::fromLatin1(kGris));
    Txt_NumAgente = RegistroComun::MarcoAgente(Frame1[0], QStringLiteral("Cmd_NumAgenteRetencion"),
                                               QStringLiteral("N° Retención"), entrada_.numAgente);

    // ---- The counterparty, in its tab order.
    Frame1[1] = new QGroupBox(QStringLiteral("Datos del Contribuyente Retenido"), this);
    Frame1[1]->setObjectName(QStringLiteral("Frame1_1"));
    Frame1[1]->setStyleSheet(QString::fromLatin1(kAmarillo));
    {
        const RegistroComun::Contraparte c = RegistroComun::MarcoContraparte(Frame1[1], QStringLiteral("AgRet"));
        Command1 = c.buscar;
        Contribuyente0 = c.contribuyente;
        CUIT0 = c.cuit;
        IngBrut0 = c.ingBrutos;
        Combo10 = c.provincia;
    }

    // ---- The operation.
    Frame1[2] = new QGroupBox(QStringLiteral("Datos de la Operación"), this);
    Frame1[2]->setObjectName(QStringLiteral("Frame1_2"));
    Frame1[2]->setStyleSheet(QString::fromLatin1(kAmarillo));
    {
        auto* g = new QGridLayout(Frame1[2]);
        QWidget* f = Frame1[2];
        struct Def {
            const char* nombre;
            int indice;
            const char* columna;
            int ancho;
            const char* etiqueta;
            int fila, col;
        };
        const Def defs[] = {
            {"Fecha", 0, "AgRet_Fecha_Retencion", 10, "Fecha de Retención", 0, 0},
            {"Numero", 100, "AgRet_BaseImp", 12, "Base Imponible", 0, 2},
            {"Numero", 101, "AgRet_Alicuota", 6, "Alicuota (%)", 0, 4},
            {"Numero", 102, "AgRet_Imp_Retenido", 12, "Importe Retenido", 0, 6},
            {"Entero", 2, "AgRet_NumRecibo", 7, "N° de Factura", 1, 0},
            {"Text1", 13, "AgRet_Lugar", 50, "Lugar", 1, 2},
            {"Fecha", 1, "AgRet_Lugar_Fecha", 10, "Fecha Emisión", 1, 6},
        };
        for (const Def& d : defs) {
            QLineEdit* e = caja(QString::fromLatin1(d.nombre), d.indice, QString::fromLatin1(d.columna), d.ancho, f);
            g->addWidget(etiqueta(QString::fromUtf8(d.etiqueta), f), d.fila, d.col);
            g->addWidget(e, d.fila, d.col + 1, 1, d.indice == 13 ? 3 : 1);
            if (QString::fromLatin1(d.nombre) == QLatin1String("Numero"))
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        Numero(102)->setReadOnly(true);
        Numero(102)->setFocusPolicy(Qt::NoFocus);
        Numero(102)->setStyleSheet(QString::fromLatin1(kGris));
    }
    Label2 =
        new QLabel(QStringLiteral("El mínimo no sujeto a retención podrá consultarlo mensualmente a la Tesca"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    // ---- Search and buttons.
    Cbox_Buscar = new QComboBox(this);
    Cbox_Buscar->setObjectName(QStringLiteral("Cbox_Buscar"));
    Cbox_Buscar->setEditable(true);
    Cbox_Buscar->setInsertPolicy(QComboBox::NoInsert);
    FijarTextoLibre(Cbox_Buscar, true); // a typed name stays to be searched
    auto boton = [this](const char* nombre, const char* texto, const char* pista) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        if (pista) FijarTextoEstado(b, QString::fromUtf8(pista));
        return b;
    };
    Cmb_Buscar = boton("Cmb_Buscar", "&Buscar", nullptr);
    Cmd_Alta = boton("Cmd_Alta", "&Nuevo", "Ingresar nueva constancia de retención");
    Cmd_Guardar = boton("Cmd_Guardar", "&Guardar", "Guardar la constancia de retención");
    Cmd_Borrar = boton("Cmd_Borrar", "&Borrar", "Borrar la constancia de retención seleccionada");
    Cmd_Imprimir = boton("Cmd_Imprimir", "&Imprimir", "Guardar e Imprimir el formulario");
    Cmd_Importar = boton("Cmd_Importar", "&Import.", "Importación de datos");
    Cmd_Aceptar = boton("Cmd_Aceptar", "&Salir", "Salir de la constancia de retención");
    Com_Help = boton("Com_Help", "&Ayuda", "Ingresar a la Ayuda");
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(8);

    auto* lay = new QVBoxLayout(this);
    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Buscar"), this));
    busqueda->addWidget(Cbox_Buscar, 1);
    busqueda->addWidget(Cmb_Buscar);
    lay->addLayout(busqueda);
    lay->addWidget(ProgressBar1);
    lay->addWidget(Frame1[0]);
    lay->addWidget(Frame1[1]);
    lay->addWidget(Frame1[2]);
    lay->addWidget(Label2);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Cmd_Alta, Cmd_Guardar, Cmd_Borrar, Cmd_Imprimir, Cmd_Importar, Com_Help, Cmd_Aceptar})
        botones->addWidget(b);
    lay->addLayout(botones);
    lay->addSpacing(24); // room for the status strip

    Vista = new VistaImpresion(this);
    Vista->setAutoFillBackground(true);
    Vista->hide();
    // The preview covers the window: dismissed, it must not keep the clicks from the fields.
    connect(Vista->Cmd_PreviewCancel(), &QPushButton::clicked, Vista, &QWidget::hide);

    // ---- Field checks on leaving; Form_Load: provinces, empty row fields.
    conectarCampos({0, 2, 100, 101}, {0, 1});
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_AgenRet::Cmd_Imprimir_Click);
    cargarVacio(QStringLiteral("Select * from Form_AgentRetencion Where AgRet_ID = -1 "));
    resize(820, 640);
    AlActivar([this] { Form_Activate(); });
}

Frm_AgenRet::~Frm_AgenRet() = default;

VSPrinter* Frm_AgenRet::VSPrinter1() const { return Vista->VSPrinter1(); }

bool Frm_AgenRet::Activada() const { return !Cmd_ID->text().isEmpty(); }

// ---- Life cycle ---------------------------------------------------------------------

void Frm_AgenRet::resizeEvent(QResizeEvent* ev)
{
    Ventana::resizeEvent(ev);
    if (Vista) Vista->setGeometry(rect());
}

void Frm_AgenRet::Form_Activate()
{
    MiModulo::Util().PrepararFormulario(this);
    if (Activada()) return;
    setWindowTitle(QStringLiteral("Constancia de Retención ") + entrada_.contribuyente);
    cargarAgente(entrada_.cmdId);
}

// ---- Amounts and fields ----------------------------------------------------------------

void Frm_AgenRet::Calc_ImpRetenido() { calcularImportes(); }

void Frm_AgenRet::vaciarOperacion()
{
    for (QLineEdit* e : {Fecha(0), Numero(100), Numero(101), Numero(102), Entero(2), Text1(13), Fecha(1)}) e->clear();
}

void Frm_AgenRet::Control_GotFocus(QWidget* control)
{
    VentanaRegistro::Control_GotFocus(control);
    if (control == Fecha(1) && Fecha(1)->text().isEmpty()) {
        Fecha(1)->setText(VB::CStr(Entorno::Hoy()));
    } else if (NombreBase(control) == QLatin1String("Text1") && IndiceControl(control) == 13 &&
               Text1(13)->text().isEmpty()) {
        Text1(13)->setText(Text1(3)->text());
        Text1(13)->selectAll();
    }
}

void Frm_AgenRet::Control_LostFocus(QWidget* control)
{
    VentanaRegistro::Control_LostFocus(control);
    if (control == Fecha(1)) QTimer::singleShot(0, Cmd_Guardar, [this] { Cmd_Guardar->setFocus(); });
}

bool Frm_AgenRet::Check_Datos() const
{
    for (QLineEdit* e : {Text1(10), Text1(12), Entero(0), Text1(3), Contribuyente0})
        if (e->text().trimmed().isEmpty()) return false;
    if (Combo10->currentText().isEmpty() || Txt_NumAgente->text().isEmpty()) return false;
    for (QLineEdit* e : {Fecha(0), Numero(100), Numero(101), Numero(102)})
        if (e->text().isEmpty()) return false;
    return true;
}

// ---- Certificate ---------------------------------------------------------------------------------

CertificadoRetencion::Datos Frm_AgenRet::DatosCertificado(const QString& numero) const
{
    CertificadoRetencion::Datos d;
    d.numero = numero;
    d.agente = Text1(0)->text();
    d.numAgente = Txt_NumAgente->text();
    d.cuitAgente = Text1(15)->text();
    d.calleAgente = Text1(35)->text();
    d.numeroAgente = Text1(36)->text();
    d.pisoAgente = Text1(40)->text();
    d.dptoAgente = Text1(39)->text();
    d.localidadAgente = Text1(42)->text();
    d.provinciaAgente = Text1(1)->text();
    d.caractAgente = Text1(16)->text();
    d.telefonoAgente = Text1(17)->text();
    d.contribuyente = Contribuyente0->text();
    d.ingBrutos = IngBrut0->Text();
    d.cuit = CUIT0->Text();
    d.calle = Text1(10)->text();
    d.numeroCalle = Entero(0)->text();
    d.piso = Text1(5)->text();
    d.dpto = Text1(6)->text();
    d.localidad = Text1(3)->text();
    d.provincia = Combo10->currentText();
    d.caract = Entero(100)->text();
    d.telefono = Entero(101)->text();
    d.fecha = Fecha(0)->text();
    d.base = Numero(100)->text();
    d.alicuota = Numero(101)->text();
    d.importe = Numero(102)->text();
    d.enLetras = MiModulo::Util().NumeroEnLetras(d.importe);
    d.lugar = Text1(13)->text();
    d.lugarFecha = Fecha(1)->text();
    return d;
}

void Frm_AgenRet::ImprimirConstancia()
{
    CertificadoRetencion::ImprimirConstancia(*VSPrinter1(), DatosCertificado(numeroFormulario_));
}

void Frm_AgenRet::Cmd_Imprimir_Click()
{
    if (!Check_Datos()) {
        Dlg::MsgBox(QString::fromUtf8(kIncompleto), Dlg::vbOKOnly, QString(), this);
        return;
    }
    const Guardado g = Cmd_Guardar_Click();
    if (g == Guardado::Declarado) {
        // A declared row prints as it was stored, whatever the screen holds now.
        MiModulo::Datos().CargarControles(
            this, QStringLiteral("Select * from Form_AgentRetencion Where AgRet_ID = %1").arg(clave()),
            QStringLiteral("AgRet"));
        mostrarImportes();
    } else if (g != Guardado::Hecho) {
        return;
    }
    numeroFormulario_ = Formularios::NumeroFormulario(9999999, QStringLiteral("0000000"));
    SecuenciaImpresion::PrepararDocumento(*VSPrinter1(), QStringLiteral("Form Agente Retencion"));
    if (!DialogoImpresora(this)) return;
    Vista->setGeometry(rect());
    Vista->Mostrar();
    Espera espera(this);
    ImprimirConstancia();
}

void Frm_AgenRet::mostrarImportes()
{
    // The stored values shown as the window shows them, not computed again.
    if (VB::IsNumeric(Numero(100)->text()))
        Numero(100)->setText(Importacion::FormatoImporte(VB::CDbl(Numero(100)->text())));
    if (VB::IsNumeric(Numero(101)->text()))
        Numero(101)->setText(Importacion::FormatoAlicuota(VB::CDbl(Numero(101)->text())));
    if (VB::IsNumeric(Numero(102)->text()))
        Numero(102)->setText(Importacion::FormatoImporte(VB::CDbl(Numero(102)->text())));
}

// ---- The way in ------------------------------------------------------------------------------------

void AbrirRegistroRetenciones(QWidget* dueno, const QString& numAgente, const QString& cp01Id)
{
    EntradaAgenRet e;
    e.numAgente = numAgente;
    e.cp01Id = cp01Id;
    if (Frm_Principal* p = VentanaPrincipal()) {
        e.cmdId = Frm_Principal::ValorCmdID(p->Cmd_ID->text());
        e.contribuyente = p->Lab_Contribuyente_Selecc->text();
    }
    Frm_AgenRet f(e, dueno);
    f.MostrarModal(dueno);
}
