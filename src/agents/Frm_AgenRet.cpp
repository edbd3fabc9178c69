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
#include <QPointer>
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
} // namespace

Frm_AgenRet::Frm_AgenRet(const EntradaAgenRet& entrada, QWidget* padre)
    : VentanaRegistro(kTextos, padre), entrada_(entrada)
{
    setObjectName(QStringLiteral("Frm_AgenRet"));
    setWindowTitle(QStringLiteral("Constacia de Retención"));
    setModal(true);
    SetVentanaDeDatos(true);
    SetHelpContextID(kAyuda);

    AgRet_ID = crearEtiquetasOcultas(entrada_.cp01Id);

    // ---- The agent's own data, read-only; the counterparty, in its tab order.
    crearMarcoAgente("Datos Referenciales del Agente de Retención", "Cmd_NumAgenteRetencion", "N° Retención",
                     entrada_.numAgente);
    crearMarcoContraparte("Datos del Contribuyente Retenido");

    // ---- The operation.
    crearMarcoOperacion({
        {"Fecha", 0, "AgRet_Fecha_Retencion", 10, "Fecha de Retención", 0, 0},
        {"Numero", 100, "AgRet_BaseImp", 12, "Base Imponible", 0, 2},
        {"Numero", 101, "AgRet_Alicuota", 6, "Alicuota (%)", 0, 4},
        {"Numero", 102, "AgRet_Imp_Retenido", 12, "Importe Retenido", 0, 6},
        {"Entero", 2, "AgRet_NumRecibo", 7, "N° de Factura", 1, 0},
        {"Text1", 13, "AgRet_Lugar", 50, "Lugar", 1, 2, 3},
        {"Fecha", 1, "AgRet_Lugar_Fecha", 10, "Fecha Emisión", 1, 6},
    });
    Numero(102)->setReadOnly(true);
    Numero(102)->setFocusPolicy(Qt::NoFocus);
    Numero(102)->setStyleSheet(QString::fromLatin1(kGris));
    crearNota("El mínimo no sujeto a retención podrá consultarlo mensualmente a la Tesca");

    // ---- Search and buttons.
    crearBusqueda();
    Cmd_Alta = crearBoton("Cmd_Alta", "&Nuevo", "Ingresar nueva constancia de retención");
    Cmd_Guardar = crearBoton("Cmd_Guardar", "&Guardar", "Guardar la constancia de retención");
    Cmd_Borrar = crearBoton("Cmd_Borrar", "&Borrar", "Borrar la constancia de retención seleccionada");
    Cmd_Imprimir = crearBoton("Cmd_Imprimir", "&Imprimir", "Guardar e Imprimir el formulario");
    Cmd_Importar = crearBoton("Cmd_Importar", "&Import.", "Importación de datos");
    Cmd_Aceptar = crearBoton("Cmd_Aceptar", "&Salir", "Salir de la constancia de retención");
    Com_Help = crearBoton("Com_Help", "&Ayuda", "Ingresar a la Ayuda");
    crearBarra();
    disponer({Frame1[0], Frame1[1], Frame1[2]},
             {Cmd_Alta, Cmd_Guardar, Cmd_Borrar, Cmd_Imprimir, Cmd_Importar, Com_Help, Cmd_Aceptar});

    Vista = new VistaImpresion(this);
    Vista->CubrirVentana();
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
        propuestaEmision_ = VB::CStr(Entorno::Hoy());
        Fecha(1)->setText(propuestaEmision_);
        Fecha(1)->selectAll();
    } else if (NombreBase(control) == QLatin1String("Text1") && IndiceControl(control) == 13 &&
               Text1(13)->text().isEmpty()) {
        Text1(13)->setText(Text1(3)->text());
        Text1(13)->selectAll();
    }
}

void Frm_AgenRet::Control_LostFocus(QWidget* control)
{
    VentanaRegistro::Control_LostFocus(control);
    if (control == Fecha(1)) {
        propuestaEmision_.clear();
        // Where the focus went on leaving is moved on to "Guardar" once the
        // leave is over, not over a move made since: a click on "Guardar"
        // whose release came first has saved and put the focus on "Nuevo".
        const QPointer<QWidget> destino = QApplication::focusWidget();
        QTimer::singleShot(0, Cmd_Guardar, [this, destino] {
            if (QApplication::focusWidget() == destino) Cmd_Guardar->setFocus();
        });
    }
}

void Frm_AgenRet::Control_KeyPress(QWidget* control, int& tecla)
{
    VentanaRegistro::Control_KeyPress(control, tecla);
    // The proposal fills an empty box only: a date typed over it replaces it
    // (the full box would refuse every typed character).
    if (control == Fecha(1) && tecla >= 32 && !propuestaEmision_.isEmpty() && Fecha(1)->text() == propuestaEmision_)
        Fecha(1)->clear();
    if (control == Fecha(1) && tecla != 0) propuestaEmision_.clear();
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
    // A certificate without its agent would pass for a whole one.
    if (!agenteAlDia()) return;
    if (clave() > 0) {
        // A declared row prints as it was stored, whatever the screen holds now,
        // and without the refusal a save of it would show.
        const MarcasDDJJ::Marcas m = ReglasRetencion::LeerMarcas(MiModulo::Datos(), clave());
        if (MarcasDDJJ::Declarada(m)) {
            if (cargarGuardada()) imprimir();
            return;
        }
    }
    if (!Check_Datos()) {
        Dlg::MsgBox(QString::fromUtf8(kIncompleto), Dlg::vbOKOnly, QString(), this);
        return;
    }
    const Guardado g = Cmd_Guardar_Click();
    if (g == Guardado::Declarado) {
        if (!cargarGuardada()) return; // declared since it was loaded
    } else if (g != Guardado::Hecho) {
        return;
    }
    imprimir();
}

void Frm_AgenRet::imprimir()
{
    numeroFormulario_ = Formularios::NumeroFormulario(9999999, QStringLiteral("0000000"));
    // The certificate is the row shown (and stored) as the print starts:
    // nothing the window reads again while the printer is chosen changes it.
    const CertificadoRetencion::Datos datos = DatosCertificado(numeroFormulario_);
    SecuenciaImpresion::PrepararDocumento(*VSPrinter1(), QStringLiteral("Form Agente Retencion"));
    if (!DialogoImpresora(this, NombreArchivoImpreso(QStringLiteral("Certificado Retencion"), numeroFormulario_)))
        return;
    Vista->Mostrar();
    Espera espera(this);
    CertificadoRetencion::ImprimirConstancia(*VSPrinter1(), datos);
}

bool Frm_AgenRet::cargarGuardada()
{
    // A declared row's certificate is the stored row: unread (or deleted by
    // another program, found by the same read that loads it), nothing
    // prints, rather than the typed figures or emptied boxes.
    bool hay = false;
    if (!MiModulo::Datos().CargarControles(
            this,
            {{QStringLiteral("Select * from Form_AgentRetencion Where AgRet_ID = %1").arg(clave()),
              QStringLiteral("AgRet")}},
            &hay))
        return false;
    if (!hay) {
        Agentes::DecirSinFila(this, true);
        return false;
    }
    mostrarImportes();
    return true;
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
