/*
 * Builds the collection register on the shared VentanaRegistro base. kTextos supplies the
 * collection texts and column names, and the base's helpers lay out the operation, agent and
 * counterparty frames, the search and the buttons. Each activation refreshes the caption and
 * reloads the agent from the entry's CMD id. Check_Datos decides when a row is complete enough to
 * store, and vaciarOperacion clears the five operation fields. AbrirRegistroPercepciones gathers
 * the entry from the main window and runs the register modally.
 */
#include "agents/Frm_AgenPer.h"

#include "agents/Frm_AgenBuscar.h"
#include "agents/Frm_AgenImportar.h"
#include "agents/ImportacionRegistro.h"
#include "agents/EstadoVentana.h"
#include "agents/RegistroComun.h"
#include "agents/ReglasRetencion.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/AbrirModulos.h"
#include "shell/Frm_Principal.h"
#include "shell/MiModulo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace R = ReglasRetencion;

namespace {
// Positional values for VentanaRegistro::Textos, read in that struct's field order: the collection
// register's key and agent-number column names, and its messages for incomplete data, a failed
// agent lookup and a self-collection.
const VentanaRegistro::Textos kTextos{
    R::kPercepcion,
    "AgPer_ID",
    "AgPer_NumAgPercep",
    "CMD_NumAgentePercepcion",
    "Para poder almacenar los datos es necesario tener completo Contribuyente, Calle, Número, Código Postal, "
    "Localidad, Provincia, I.Brutos, CUIT, Fecha Percepción, Base Imponible, Importe Percepción...",
    "Error al buscar el Número de Agente de Percepción...",
    "No se puede realizar una autopercepción...",
    "Percepcion",
    true,
};
} // namespace

// entrada_ is initialised before the body runs, because the body passes its cp01Id and numAgente
// to the base's helpers.
Frm_AgenPer::Frm_AgenPer(const EntradaAgenPer& entrada, QWidget* padre)
    : VentanaRegistro(kTextos, padre), entrada_(entrada)
{
    setObjectName(QStringLiteral("Frm_AgenPer"));
    setWindowTitle(QStringLiteral("Registro de Percepción"));
    setModal(true);
    SetVentanaDeDatos(true);
    SetHelpContextID(kAyuda);

    AgPer_ID = crearEtiquetasOcultas(entrada_.cp01Id);

    // ---- The operation, first in tab order.
    crearMarcoOperacion({
        {"Fecha", 0, "AgPer_Fecha_Percepcion", 10, "Fecha de Percepción", 0, 0},
        {"Text1", 2, "AgPer_NumFactura", 7, "N° Factura", 0, 2},
        {"Numero", 100, "AgPer_BaseImp", 12, "Base Imponible", 1, 0},
        {"Numero", 101, "AgPer_Alicuota", 6, "Alicuota (%)", 1, 2},
        {"Numero", 102, "AgPer_Imp_Percibido", 12, "Importe Percepción", 1, 4},
    });

    // ---- The agent's own data, read-only; the counterparty, in its tab order.
    crearMarcoAgente("Datos Referenciales del Agente de Percepción", "CMD_NumAgentePercepcion", "N° Percepción",
                     entrada_.numAgente);
    crearMarcoContraparte("Datos del Contribuyente Percibido");
    crearNota("El mínimo no sujeto a percepción podrá consultarlo mensualmente a la Tesca");

    // ---- Search and buttons.
    crearBusqueda();
    Cmd_Alta = crearBoton("Cmd_Alta", "&Nuevo", "Ingresar nueva constancia de percepción");
    Cmd_Guardar = crearBoton("Cmd_Guardar", "&Guardar", "Guardar la constancia");
    Cmd_Borrar = crearBoton("Cmd_Borrar", "&Borrar", "Borrar la constancia seleccionada");
    Cmd_Importar = crearBoton("Cmd_Importar", "&Import.", "Importación de datos");
    Cmd_Aceptar = crearBoton("Cmd_Aceptar", "&Salir", "Salir de constancia de percepción");
    Com_Help = crearBoton("Com_Help", "&Ayuda", "Ingresar a la Ayuda");
    crearBarra();
    disponer({Frame1[2], Frame1[0], Frame1[1]},
             {Cmd_Alta, Cmd_Guardar, Cmd_Borrar, Cmd_Importar, Com_Help, Cmd_Aceptar});
    // The tab chain runs date, invoice, base, rate, amount and then the taxpayer box. The invoice
    // field is Text1(2) because it carries index 2 in the definitions above.
    setTabOrder(Fecha(0), Text1(2));
    setTabOrder(Text1(2), Numero(100));
    setTabOrder(Numero(100), Numero(101));
    setTabOrder(Numero(101), Numero(102));
    setTabOrder(Numero(102), Contribuyente0);

    // ---- Field checks on leaving; Form_Load: provinces and empty row fields.
    conectarCampos({0, 100, 101}, {0});
    // The condition AgPer_ID = -1 picks no stored row unless some row has that id, so the fields
    // start empty.
    cargarVacio(QStringLiteral("Select * from Form_AgentPercepcion Where AgPer_ID = -1"));
    resize(820, 620);
    // Form_Activate runs on every activation, so returning from the search or import window
    // reloads the agent frame and the caption.
    AlActivar([this] { Form_Activate(); });
}

Frm_AgenPer::~Frm_AgenPer() = default;

// ---- Life cycle -------------------------------------------------------------------------

void Frm_AgenPer::Form_Activate()
{
    MiModulo::Util().PrepararFormulario(this);
    setWindowTitle(QStringLiteral("Registro de Percepción ") + entrada_.contribuyente);
    cargarAgente(entrada_.cmdId);
}

// ---- Amounts and fields -------------------------------------------------------------------

void Frm_AgenPer::Calc_ImpPercibido() { calcularImportes(); }

void Frm_AgenPer::vaciarOperacion()
{
    for (QLineEdit* e : {Fecha(0), Numero(100), Numero(101), Numero(102), Text1(2)}) e->clear();
}

// Text1(10), Text1(12), Entero(0) and Text1(3) are refused when blank after trimming. The combo,
// agent number, taxpayer, date, base and amount only have to be non-empty, so a lone space passes
// them. The rate and the invoice are not required.
bool Frm_AgenPer::Check_Datos() const
{
    for (QLineEdit* e : {Text1(10), Text1(12), Entero(0), Text1(3)})
        if (e->text().trimmed().isEmpty()) return false;
    if (Combo10->currentText().isEmpty() || Txt_NumAgente->text().isEmpty()) return false;
    for (QLineEdit* e : {Contribuyente0, Fecha(0), Numero(100), Numero(102)})
        if (e->text().isEmpty()) return false;
    return true;
}

// ---- The way in ----------------------------------------------------------------------------------

void AbrirRegistroPercepciones(QWidget* dueno, const QString& numAgente, const QString& cp01Id)
{
    EntradaAgenPer e;
    e.numAgente = numAgente;
    // The registration id is passed through ValorNumerico and back to text, so the window receives
    // it as a plain number string.
    e.cp01Id = QString::number(AbrirModulos::ValorNumerico(cp01Id));
    // Without a main window, cmdId stays 0 and the caption carries no taxpayer name.
    if (Frm_Principal* p = VentanaPrincipal()) {
        e.cmdId = Frm_Principal::ValorCmdID(p->Cmd_ID->text());
        e.contribuyente = p->Lab_Contribuyente_Selecc->text();
    }
    Frm_AgenPer f(e, dueno);
    f.MostrarModal(dueno);
}
