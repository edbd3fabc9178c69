/*
 * Records one agent's monthly payment of withholdings (retención) or collections (percepción), and
 * prints its payment slip or the month's sworn declaration. The window reads the agent's
 * registration row and agent numbers when it activates. It proposes a period, due date and
 * computed amounts, and loads, saves or deletes stored payments picked from a list. State is
 * shared through hidden boxes and fields. OptionResul0 holds the chosen operation, ARP_ID holds
 * the stored key (above zero means stored, and the operation frame is then disabled), Var_Desde
 * and Var_Hasta hold the period, and ocupado_ silences box handlers while the window fills boxes
 * itself. Computation runs in a fixed order: CalculaDefault, ChequeaPeriodo, HabilitaImporte,
 * calculaTotal, then CalculaInteres. The four print buttons only set ImprimePago and click the
 * hidden Cmd_Imprimir, which routes to the slip or the declaration.
 */
#include "agents/EstadoVentana.h"
#include "agents/Frm_ARP.h"

#include "agents/Control_ARP.h"
#include "agents/DeclaracionArchivos.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/ReencriptarExterno.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "platform/Entorno.h"
#include "platform/LecturaValores.h"
#include "platform/MaskEdBox.h"
#include "platform/PrimerCampo.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/AbrirModulos.h"
#include "shell/Calculadora.h"
#include "shell/Formularios.h"
#include "shell/Frm_Principal.h"
#include "shell/Impresion.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "shell/SecuenciaImpresion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// The operation stays chosen under the user's click or space bar, as an
// option button does; only the window clears it (an agent number missing, a
// payment of the other operation loaded). The pair is not exclusive for Qt,
// which would refuse that clearing.
class OpcionOperacion : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    // Qt calls this on a click or space bar to pick the next state; checking only when unchecked
    // means a second click leaves the button chosen. The check emits toggled(true), which the
    // constructor routes to Option3d1_Click.
    void nextCheckState() override
    {
        if (!isChecked()) setChecked(true);
    }
};

// Shown through MiModulo::ConMotivoBase whenever a read of stored data fails, by the computations,
// the list and the declaration.
const QString kErrorDatos = QStringLiteral("Error al acceder a la base de datos...");
const QString kErrorGuardar = QStringLiteral("Error al guardar los datos del formulario ARP...");
// Frame style sheets: kGris goes to the agent frame, whose boxes are all read-only, and kAmarillo
// to the operation frame.
const char* const kAmarillo = "QLineEdit { background: #FFFFE0; }";
const char* const kGris = "QLineEdit { background: #E0E0E0; }";

using Agentes::Espera;
using Agentes::Ocupado;

// The %1 gets the operation's word; Command1_Click, which needs either number, passes false and so
// names retención.
QString MensajeSinNumero(bool percepcion)
{
    return QStringLiteral("Ud. no tiene ingresado el número de agente de %1 suministrado por la Tesca\r\n"
                          "El mismo deberá ser ingresado a través del botón \"Claves\" del menú...")
        .arg(percepcion ? QStringLiteral("percepción") : QStringLiteral("retención"));
}
} // namespace

// The constructor builds every control and gives each an object name and, for bound boxes, a
// "DataField" column. The accessors Text1, Fecha and Numero find boxes again by those names and
// indices, so a name or index changed here must change there too. Events are wired last, and the
// Form_Load part leaves ocupado_ set until the first activation has read the agent.
Frm_ARP::Frm_ARP(const EntradaARP& entrada, QWidget* padre) : Ventana(padre), entrada_(entrada)
{
    setObjectName(QStringLiteral("Frm_ARP"));
    setWindowTitle(QStringLiteral("Formulario de ARP"));
    setModal(true);
    SetVentanaDeDatos(true);
    SetHelpContextID(kAyuda);

    // Creates a box named by NombreControl from name and index, with -1 for the unindexed ones. An
    // empty column leaves the box unbound.
    auto caja = [](const QString& nombre, int indice, const QString& columna, QWidget* padre) {
        auto* e = new QLineEdit(padre);
        e->setObjectName(NombreControl(nombre, indice));
        if (!columna.isEmpty()) e->setProperty("DataField", columna);
        return e;
    };
    // These hidden labels carry keys as text: ARP_ID for the stored payment, empty for a new one,
    // Cmd_ID for the agent, and CP01_ID for the registration row. clave(), cmd() and cp01() parse
    // them.
    auto oculta = [this](const QString& nombre, const QString& columna) {
        auto* l = new QLabel(this);
        l->setObjectName(nombre);
        if (!columna.isEmpty()) l->setProperty("DataField", columna);
        l->hide();
        return l;
    };
    ARP_ID = oculta(QStringLiteral("ARP_ID"), QString());
    // Bound, so that loading a stored payment's registration row brings its key.
    CP01_ID = oculta(QStringLiteral("CP01_ID"), QStringLiteral("CP01_ID"));
    Cmd_ID = oculta(QStringLiteral("Cmd_ID"), QString());
    // Set before anything is read, so that cp01() already names the entry's row in the first
    // activation's queries.
    CP01_ID->setText(entrada_.cp01Id);

    // ---- The agent, read-only.
    Frame1[0] = new QGroupBox(QStringLiteral("Datos Referenciales del Agente"), this);
    Frame1[0]->setObjectName(QStringLiteral("Frame1_0"));
    Frame1[0]->setStyleSheet(QString::fromLatin1(kGris));
    {
        auto* g = new QGridLayout(Frame1[0]);
        QWidget* f = Frame1[0];
        // Places a caption in column col and the box in col+1, spanning span columns; the box
        // takes no focus, so Tab passes over the agent's data.
        auto ro = [&](QLineEdit* e, const QString& texto, int fila, int col, int span = 1) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            g->addWidget(new QLabel(texto, f), fila, col);
            g->addWidget(e, fila, col + 1, 1, span);
            return e;
        };
        // Text1 indices matter elsewhere: Text1(0) is the name, Text1(3) the CUIT and Text1(2) the
        // gross-income number, read by the printing data.
        auto t1 = [&](int i, const char* columna, const char* texto, int fila, int col, int span = 1) {
            ro(caja(QStringLiteral("Text1"), i, QString::fromLatin1(columna), f), QString::fromUtf8(texto), fila, col,
               span);
        };
        t1(0, "CP01_Contribuyente", "Contribuyente", 0, 0, 5);
        t1(3, "CP01_CUIT", "CUIT", 1, 0);
        t1(2, "CP01_IngBrut", "Ingresos Brutos", 1, 2);
        // Both agent numbers are bound to the CMD query in Form_Activate; whether each is empty
        // decides in CargaDefault which operation can be chosen.
        Num_Retencion = ro(caja(QStringLiteral("Num_Retencion"), -1, QStringLiteral("CMD_NumAgenteRetencion"), f),
                           QStringLiteral("N° Retención"), 1, 4);
        Num_Percepcion = ro(caja(QStringLiteral("Num_Percepcion"), -1, QStringLiteral("CMD_NumAgentePercepcion"), f),
                            QStringLiteral("N° Percepción"), 1, 6);
        t1(35, "CP01_DomFisc_Domicilio", "Domicilio - Calle", 2, 0, 3);
        t1(36, "CP01_DomFisc_DomNumero", "Número", 2, 4);
        t1(37, "CP01_DomFisc_Monoblock", "Monoblock", 2, 6);
        t1(38, "CP01_DomFisc_Planta", "PTA", 3, 0);
        t1(39, "CP01_DomFisc_Depto", "Dpto", 3, 2);
        t1(40, "CP01_DomFisc_Piso", "Piso", 3, 4);
        t1(41, "CP01_DomFisc_Oficina", "Oficina", 3, 6);
        t1(16, "CP01_DomFisc_Te_Caract", "Carac. Te.", 4, 0);
        t1(17, "CP01_DomFisc_Telefono", "Número Te", 4, 2);
        t1(18, "CP01_DomFisc_CodPostal", "C. Postal", 4, 4);
        t1(42, "CP01_DomFisc_Localidad", "Localidad", 5, 0, 3);
        t1(1, "CP01_DomFisc_Provincia", "Provincia", 5, 4, 3);
        t1(9, "CP01_DomFisc_Email", "E-Mail", 6, 0, 5);
    }

    // ---- The payment.
    Frame1[1] = new QGroupBox(QStringLiteral("Datos de la Operación"), this);
    Frame1[1]->setObjectName(QStringLiteral("Frame1_1"));
    Frame1[1]->setStyleSheet(QString::fromLatin1(kAmarillo));
    {
        auto* g = new QGridLayout(Frame1[1]);
        QWidget* f = Frame1[1];
        // Index 0 is percepción and 1 is retención. The same index picks Cmd_PrintPago[i] and
        // Cmd_PrintDDJJ[i], that is AP01/AP02 for 0 and AR01/IB16 for 1, in Option3d1_Click and
        // imprimirPreparado.
        const char* const opciones[] = {"Percepción", "Retención"};
        for (int i = 0; i < 2; ++i) {
            Option3d1[i] = new OpcionOperacion(QString::fromUtf8(opciones[i]), f);
            Option3d1[i]->setObjectName(NombreControl(QStringLiteral("Option3d1"), i));
            // Exclusivity is kept by hand in Option3d1_Click and OptionResul_Change, so that
            // CargaDefault and ClearForm can leave both unchecked.
            Option3d1[i]->setAutoExclusive(false);
            g->addWidget(Option3d1[i], 0, i);
        }
        // Hidden bound boxes carry the stored values: the operation's text and the period's first
        // and last dates as date text. Their textChanged handlers translate them into the option
        // buttons, Var_Desde, Var_Hasta and the masked period boxes.
        OptionResul0 = caja(QStringLiteral("OptionResul"), 0, QStringLiteral("Arp_Operacion"), f);
        Lab_Desde = caja(QStringLiteral("Lab_Desde"), -1, QStringLiteral("Arp_Desde"), f);
        Lab_Hasta = caja(QStringLiteral("Lab_Hasta"), -1, QStringLiteral("Arp_Hasta"), f);
        for (QLineEdit* e : {OptionResul0, Lab_Desde, Lab_Hasta}) e->hide();
        MaskDesde = new MaskEdBox(f);
        MaskDesde->setObjectName(QStringLiteral("MaskDesde"));
        MaskHasta = new MaskEdBox(f);
        MaskHasta->setObjectName(QStringLiteral("MaskHasta"));
        // The period is typed only in MaskDesde; MaskHasta, hidden, repeats it and is what
        // Form_Activate and Check_Datos read as the period's end.
        MaskHasta->hide();
        g->addWidget(new QLabel(QStringLiteral("Período"), f), 1, 0);
        g->addWidget(new QLabel(QStringLiteral("Mes/Año"), f), 2, 0);
        g->addWidget(MaskDesde, 2, 1);
        struct Def {
            const char* nombre;
            int indice;
            const char* columna;
            const char* etiqueta;
            int fila, col;
        };
        // Fecha 100 is the due date and Fecha 0 the payment date. Numero 100 is the total, 101
        // earlier deposits, 0 interest, 1 balance, 102 amortized capital and 2 the amount to
        // deposit. Each caption sits at fila and its box one row below.
        const Def defs[] = {
            {"Fecha", 100, "Arp_FechaVto", "Fecha de Vto.", 1, 2},
            {"Fecha", 0, "Arp_FechaPago", "Fecha de Pago", 1, 3},
            {"Numero", 100, "Arp_Importe", "Total Retenido", 1, 4},
            {"Numero", 101, "Arp_SumTotDepositado", "Total Depositado", 1, 5},
            {"Numero", 0, "Arp_Intereses", "Intereses", 3, 2},
            {"Numero", 1, "Arp_Saldo", "Saldo", 3, 3},
            {"Numero", 102, "Arp_Capital_Amortizado", "Capital Amortizado", 3, 4},
            {"Numero", 2, "Arp_Importe_Depositado", "Importe a Depositar", 3, 5},
        };
        for (const Def& d : defs) {
            QLineEdit* e = caja(QString::fromLatin1(d.nombre), d.indice, QString::fromLatin1(d.columna), f);
            auto* l = new QLabel(QString::fromUtf8(d.etiqueta), f);
            // The total's caption is kept, so that Option3d1_Click can relabel it "Total
            // Percibido" or "Total Retenido".
            if (d.indice == 100 && QLatin1String(d.nombre) == QLatin1String("Numero")) {
                Lab_ImporteTipo = l;
                l->setObjectName(QStringLiteral("Lab_ImporteTipo"));
            }
            g->addWidget(l, d.fila, d.col);
            g->addWidget(e, d.fila + 1, d.col);
            if (QLatin1String(d.nombre) == QLatin1String("Numero")) {
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                // A typing width of twelve characters goes to every amount but the total and the
                // deposits, 100 and 101.
                if (d.indice != 100 && d.indice != 101) FijarAnchoTecleo(e, 12);
                // Only the deposit (2) and the total (100) start editable; the rest are computed
                // and marked grey through FondoGris, which pintarImporte turns into the sheet.
                // HabilitaImporte later switches 100 between typed and computed.
                if (d.indice != 2 && d.indice != 100) {
                    e->setReadOnly(true);
                    e->setFocusPolicy(Qt::NoFocus);
                    e->setProperty("FondoGris", true);
                }
                // Applied once now, because the grey background only exists through this sheet and
                // no text change has happened yet.
                pintarImporte(e);
            } else {
                FijarAnchoTecleo(e, 10);
            }
        }
        // Bound to the stored slip number: imprimirBoleta writes a freshly drawn number here
        // before saving, so the save stores it with the row.
        Lab_NumFormulario = new QLabel(f);
        Lab_NumFormulario->setObjectName(QStringLiteral("Lab_NumFormulario"));
        Lab_NumFormulario->setProperty("DataField", QStringLiteral("Arp_NumFormulario"));
        g->addWidget(new QLabel(QStringLiteral("N° Comprobante"), f), 0, 4);
        g->addWidget(Lab_NumFormulario, 0, 5);
    }
    Label2 = new QLabel(
        QStringLiteral("El mínimo no sujeto a retención/percepción podrá consultarlo mensualmente a la Tesca"), this);
    Label2->setObjectName(QStringLiteral("Label2"));

    // ---- List and buttons.
    Cbox_Buscar = new QComboBox(this);
    Cbox_Buscar->setObjectName(QStringLiteral("Cbox_Buscar"));
    // autoDefault off keeps any button from becoming the dialog's default, so Enter in a box
    // reaches Control_KeyPress rather than pressing a button.
    auto boton = [this](const char* nombre, int indice, const char* texto, const char* pista) {
        auto* b = new QPushButton(QString::fromUtf8(texto), this);
        b->setObjectName(NombreControl(QString::fromLatin1(nombre), indice));
        b->setAutoDefault(false);
        if (pista) {
            FijarTextoEstado(b, QString::fromUtf8(pista));
            b->setToolTip(QString::fromUtf8(pista));
        }
        return b;
    };
    Cmb_Buscar = boton("Cmb_Buscar", -1, "&Buscar", nullptr);
    Cmd_Alta = boton("Cmd_Alta", -1, "&Nuevo", "Ingresar nuevo Formulario de Pago");
    Cmd_Guardar = boton("Cmd_Guardar", -1, "&Guardar", "Guardar los datos del formulario de pago");
    Cmd_Borrar = boton("Cmd_Borrar", -1, "&Borrar", "Borrar el pago seleccionado");
    Cmd_ConstRetencion = boton("Cmd_ConstRetencion", -1, "&CR", "Constancia de Retención");
    Cmd_ConstPercep = boton("Cmd_ConstPercep", -1, "&CP", "Constancia de Percepción");
    Command1 = boton("Command1", -1, "&Crédito", "Nota de Crédito");
    Cmd_Claves = boton("Cmd_Claves", -1, "&Claves", "Ingresar claves para agentes de retención y/o percepción...");
    Cmd_CallAccesorios = boton("Cmd_CallAccesorios", -1, "Utiles", "Utiles: Almanaque - Calculadora");
    Cmd_QuienFalta = boton("Cmd_QuienFalta", -1, "Info.", "Información de DDJJ/Percepción/Retención y Borrar DDJJ");
    Cmd_PrintPago[0] = boton("Cmd_PrintPago", 0, "AP01", "Formulario de Pago Agentes de Percepción AP01");
    Cmd_PrintPago[1] = boton("Cmd_PrintPago", 1, "AR01", "Formulario de Pago Agentes de Retención AR01");
    Cmd_PrintDDJJ[0] = boton("Cmd_PrintDDJJ", 0, "AP02", "Declaración Jurada Mensual de Agentes de Percepción AP02");
    Cmd_PrintDDJJ[1] = boton("Cmd_PrintDDJJ", 1, "IB16", "Declaración Jurada Mensual de Agentes de Retención IB16");
    // Never clicked by the user: the four print buttons set ImprimePago and call click() on it,
    // which runs Cmd_Imprimir_Click.
    Cmd_Imprimir = boton("Cmd_Imprimir", -1, "&Imprimir", "Guardar e Imprimir los formularios");
    Cmd_Imprimir->hide();
    const char* const pistaEnc =
        "Esta opción es para mantener compatibilidad con contribuyentes de versiones anteriores";
    Cmd_EncripAp02Externo = boton("Cmd_EncripAp02Externo", -1, "&Encriptar AP02 Externo", pistaEnc);
    Cmd_EncripIB16Externo = boton("Cmd_EncripIB16Externo", -1, "&Encriptar IB16 Externo", pistaEnc);
    Com_Help = boton("Com_Help", -1, "&Ayuda", "Ingresar a la Ayuda");
    Cmd_Aceptar = boton("Cmd_Aceptar", -1, "&Salir", nullptr);
    // They stay disabled until Option3d1_Click enables the pair of the chosen operation.
    for (QPushButton* b : {Cmd_PrintPago[0], Cmd_PrintPago[1], Cmd_PrintDDJJ[0], Cmd_PrintDDJJ[1]})
        b->setEnabled(false);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(8);
    ProgressBar1->hide();

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Frame1[0]);
    lay->addWidget(Frame1[1]);
    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Período - Fecha de Pago"), this));
    busqueda->addWidget(Cbox_Buscar, 1);
    busqueda->addWidget(Cmb_Buscar);
    lay->addLayout(busqueda);
    lay->addWidget(ProgressBar1);
    lay->addWidget(Label2);
    auto* fila1 = new QHBoxLayout;
    for (QPushButton* b : {Cmd_Alta, Cmd_Guardar, Cmd_Borrar, Cmd_ConstRetencion, Cmd_ConstPercep, Command1, Cmd_Claves,
                           Cmd_CallAccesorios, Cmd_QuienFalta})
        fila1->addWidget(b);
    lay->addLayout(fila1);
    auto* fila2 = new QHBoxLayout;
    for (QPushButton* b : {Cmd_PrintPago[1], Cmd_PrintDDJJ[1], Cmd_PrintPago[0], Cmd_PrintDDJJ[0],
                           Cmd_EncripAp02Externo, Cmd_EncripIB16Externo, Com_Help, Cmd_Aceptar})
        fila2->addWidget(b);
    lay->addLayout(fila2);
    lay->addSpacing(24); // room for the status strip

    // The preview stays hidden until imprimirPreparado shows it; its cancel button only hides it
    // again.
    Vista = new VistaImpresion(this);
    Vista->CubrirVentana();
    Vista->hide();
    connect(Vista->Cmd_PreviewCancel(), &QPushButton::clicked, Vista, &QWidget::hide);
    // Every new page of a print asks for the declaration's heading; cabeceraPagina draws it only
    // while imprimirDeclaracion has a heading flag set.
    connect(VSPrinter1(), &VSPrinter::NewPageEvent, this, &Frm_ARP::cabeceraPagina);

    // ---- Events.
    for (int i = 0; i < 2; ++i)
        connect(Option3d1[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // Only a check reaches Option3d1_Click; unchecks made by this file are done with
            // signals blocked or pass through here as false and are ignored.
            if (on) Option3d1_Click(i);
        });
    // Fires on loads, on ClearForm and on Option3d1_Click's own write, so the list and period
    // check follow every change of operation.
    connect(OptionResul0, &QLineEdit::textChanged, this, [this] { OptionResul_Change(); });
    connect(Lab_Desde, &QLineEdit::textChanged, this, [this](const QString& t) {
        // An empty text gives an invalid date, which ChequeaPeriodo reads as no period. The mask
        // is dropped so that the formatted period text is shown as it is.
        Var_Desde = t.isEmpty() ? QDate() : VB::CDate(t);
        MaskDesde->SetMask(QString());
        MaskDesde->SetText(Var_Desde.isValid() ? PagosARP::TextoPeriodo(Var_Desde) : QString());
    });
    connect(Lab_Hasta, &QLineEdit::textChanged, this, [this](const QString& t) {
        Var_Hasta = t.isEmpty() ? QDate() : VB::CDate(t);
        MaskHasta->SetMask(QString());
        MaskHasta->SetText(Var_Hasta.isValid() ? PagosARP::TextoPeriodo(Var_Hasta) : QString());
    });
    // A false return refuses the typed period; only MaskDesde_Validate can refuse, the date and
    // amount checks below have their own rules.
    AlValidar(MaskDesde, [this] { return MaskDesde_Validate(); });
    for (int i : {0, 100}) AlValidar(Fecha(i), [this, i] { return Fecha_Validate(i); });
    // Amounts are never refused: Numero_Validate rewrites the box instead, so the hook always
    // answers true.
    for (int i : {100, 101, 0, 1, 102, 2}) {
        AlValidar(Numero(i), [this, i] {
            Numero_Validate(i);
            return true;
        });
        QLineEdit* e = Numero(i);
        // Only numeric text updates the sign colour, so a box being emptied keeps its last colour.
        // A change of balance (1) made by the user empties the amount to deposit, so a deposit
        // typed against an older balance is not kept; while ocupado_ is set (the window's own
        // loads) it stays.
        connect(e, &QLineEdit::textChanged, this, [this, e, i](const QString& t) {
            if (VB::IsNumeric(t)) {
                e->setProperty("Negativo", VB::CDbl(t) < 0);
                pintarImporte(e);
            }
            if (i == 1 && !ocupado_) Numero(2)->clear();
        });
    }

    connect(Cmd_Alta, &QPushButton::clicked, this, &Frm_ARP::Cmd_Alta_Click);
    connect(Cmd_Guardar, &QPushButton::clicked, this, [this] { Cmd_Guardar_Click(); });
    connect(Cmd_Borrar, &QPushButton::clicked, this, &Frm_ARP::Cmd_Borrar_Click);
    connect(Cmb_Buscar, &QPushButton::clicked, this, &Frm_ARP::Cmb_Buscar_Click);
    // activated comes only from the user's choice, so the window's own setCurrentIndex calls load
    // nothing.
    connect(Cbox_Buscar, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Cbox_Buscar_Click(); });
    connect(Cmd_ConstRetencion, &QPushButton::clicked, this, &Frm_ARP::Cmd_ConstRetencion_Click);
    connect(Cmd_ConstPercep, &QPushButton::clicked, this, &Frm_ARP::Cmd_ConstPercep_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_ARP::Command1_Click);
    connect(Cmd_Claves, &QPushButton::clicked, this, &Frm_ARP::Cmd_Claves_Click);
    connect(Cmd_CallAccesorios, &QPushButton::clicked, this, &Frm_ARP::Cmd_CallAccesorios_Click);
    connect(Cmd_QuienFalta, &QPushButton::clicked, this, &Frm_ARP::Cmd_QuienFalta_Click);
    for (int i = 0; i < 2; ++i) {
        connect(Cmd_PrintPago[i], &QPushButton::clicked, this, [this, i] { Cmd_PrintPago_Click(i); });
        connect(Cmd_PrintDDJJ[i], &QPushButton::clicked, this, [this, i] { Cmd_PrintDDJJ_Click(i); });
    }
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_ARP::Cmd_Imprimir_Click);
    connect(Cmd_EncripAp02Externo, &QPushButton::clicked, this,
            [this] { ReencriptarExterno::Encriptar(ReencriptarExterno::Tipo::AP02, NumeroFormulario, this); });
    connect(Cmd_EncripIB16Externo, &QPushButton::clicked, this,
            [this] { ReencriptarExterno::Encriptar(ReencriptarExterno::Tipo::IB16, NumeroFormulario, this); });
    connect(Com_Help, &QPushButton::clicked, this, [] { Ayuda::Mostrar(kAyuda); });
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    // "Salir" leaves, and "Nuevo" starts a new payment, whatever a box holds
    // (a period or a date its check refuses is given up with the rest).
    FijarSalida(Cmd_Aceptar);
    FijarCausaValidacion(Cmd_Alta, false);
    // A stored payment's frame is disabled: its clicks reach the window.
    installEventFilter(this);

    // Form_Load.
    NoRecargar = false;
    // Held until Form_Activate has read the agent: meanwhile HabilitaImporte computes nothing, the
    // balance handler keeps the deposit, and OptionResul_Change keeps the slip number.
    ocupado_ = true;
    Mensaje()->raise();
    resize(900, 620);
    // Each activation runs Form_Activate; NoRecargar and cerrada_ decide there whether it reads
    // again.
    AlActivar([this] { Form_Activate(); });
}

Frm_ARP::~Frm_ARP() = default;

// Each accessor looks a box up by the name and index the constructor gave it.
QLineEdit* Frm_ARP::Text1(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Text1"), i); }
QLineEdit* Frm_ARP::Fecha(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Fecha"), i); }
QLineEdit* Frm_ARP::Numero(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Numero"), i); }
VSPrinter* Frm_ARP::VSPrinter1() const { return Vista->VSPrinter1(); }
// The stored key parsed from ARP_ID; almacenado() takes any value above zero as a stored payment.
qlonglong Frm_ARP::clave() const { return AbrirModulos::ValorNumerico(ARP_ID->text()); }
qlonglong Frm_ARP::cmd() const { return AbrirModulos::ValorNumerico(Cmd_ID->text()); }
qlonglong Frm_ARP::cp01() const { return AbrirModulos::ValorNumerico(CP01_ID->text()); }
QString Frm_ARP::importe(double v) const { return PagosARP::Importe(v); }
bool Frm_ARP::almacenado() const { return clave() > 0; }

// The sheet is rebuilt from the two properties each time. For example, FondoGris and Negativo both
// true give a grey background with red text; neither gives black text on the style's background.
void Frm_ARP::pintarImporte(QLineEdit* e)
{
    // Background and sign colour in one sheet: a sheet set for the background
    // alone would paint the text with the style's colour, wiping the red.
    QString hoja = QStringLiteral("QLineEdit { ");
    if (e->property("FondoGris").toBool()) hoja += QStringLiteral("background: #E0E0E0; ");
    hoja +=
        e->property("Negativo").toBool() ? QStringLiteral("color: #FF0000; }") : QStringLiteral("color: #000000; }");
    // Compared first, so the many textChanged calls that do not change the sign leave the sheet
    // alone.
    if (e->styleSheet() != hoja) e->setStyleSheet(hoja);
}

// Filters the window's own events for two cases; anything else goes on to Ventana's filter.
bool Frm_ARP::eventFilter(QObject* obj, QEvent* ev)
{
    // A click on the status strip hides whatever notice it shows, its timer with it.
    if (ev->type() == QEvent::MouseButtonPress && obj == Mensaje() && static_cast<QWidget*>(obj)->isVisible()) {
        // Timer1_Timer ends the notice as its timer would, and the click is consumed.
        Timer1_Timer();
        return true;
    }
    // While a stored payment disables the operation frame, a click inside it is caught here and
    // leads to vsElast_MensajeClick; while the preview covers the window, the click is left alone.
    if (obj == this && ev->type() == QEvent::MouseButtonPress && !Frame1[1]->isEnabled() && !Vista->isVisible()) {
        // The frame is a direct child of the window, so its geometry and the click's position
        // share the window's coordinates.
        const QPoint p = static_cast<QMouseEvent*>(ev)->position().toPoint();
        if (Frame1[1]->geometry().contains(p)) {
            vsElast_MensajeClick();
            return true;
        }
    }
    return Ventana::eventFilter(obj, ev);
}

// Builds the select for the agent's registration row. With pago above zero the row is the one that
// payment was stored under, found through Form_ARP; for example, pago 57 ends in "WHERE
// Form_ARP.ARP_ID = 57". With no payment it is the row in CP01_ID. The column list is split on ",
// ", so only an entry spelled exactly CP01_ID, in any case, gets the table prefix.
QString Frm_ARP::sentenciaAgente(qlonglong pago) const
{
    QString lista = MiModulo::Datos().ListaCampos(const_cast<Frm_ARP*>(this), QStringLiteral("CP01"));
    if (pago > 0) {
        // Both tables of the join carry CP01_ID: the list names the registration row's.
        QStringList campos = lista.split(QStringLiteral(", "));
        for (QString& c : campos)
            if (c.compare(QLatin1String("CP01_ID"), Qt::CaseInsensitive) == 0) c = QStringLiteral("Form_Cp01.CP01_ID");
        lista = campos.join(QStringLiteral(", "));
        return QStringLiteral("Select ") + lista +
            QStringLiteral("  FROM Form_Cp01 INNER JOIN Form_ARP ON Form_Cp01.CP01_ID = Form_ARP.CP01_ID "
                           " WHERE Form_ARP.ARP_ID = %1")
                .arg(pago);
    }
    return QStringLiteral("Select ") + lista + QStringLiteral(" FROM Form_Cp01 WHERE CP01_ID = %1").arg(cp01());
}

// ---- Opening -----------------------------------------------------------------------------

void Frm_ARP::Form_Activate()
{
    // NoRecargar is set by Cmd_QuienFalta, so coming back from the control window keeps what is
    // shown; cerrada_ stops a window already rejected from reading again.
    if (NoRecargar || cerrada_) return;
    MiModulo::Util().PrepararFormulario(this);
    setWindowTitle(QStringLiteral("Formulario ARP ") + entrada_.contribuyente);
    MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    bool leido = false;
    {
        Espera espera(this);
        // Set before the queries are built, because they read cmd().
        Cmd_ID->setText(QString::number(entrada_.cmdId));
        // The agent and its numbers come on screen together, or not at all.
        leido = MiModulo::Datos().CargarControles(
            this,
            {{QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(this, QStringLiteral("Cp01")) +
                  QStringLiteral(" FROM Form_Cp01 Where CMD_ID = %1 AND Cp01_ID = %2").arg(cmd()).arg(cp01()),
              QStringLiteral("CP01")},
             {QStringLiteral("Select CMD_NumAgenteRetencion,CMD_NumAgentePercepcion from CMD where CMD_ID = %1")
                  .arg(cmd()),
              QStringLiteral("CMD")}});
    }
    OcultarMensaje();
    // Only the very first read failing closes the window; agenteLeido_ lets later failures pass.
    if (!leido && !agenteLeido_) {
        // Never read is not "no numbers": the load told why, and there is
        // nothing this window can do without the agent.
        cerrada_ = true;
        ocupado_ = false;
        reject();
        return;
    }
    // A later activation that cannot read keeps what the first one read.
    agenteLeido_ = true;
    // CargaDefault has already rejected the window when neither agent number is present.
    if (!CargaDefault()) return;
    ocupado_ = false;
    // An empty period, or only the mask's placeholder, proposes the month before today. For a day
    // in month M the first of M is taken and one month is subtracted; in January that gives the
    // first of December of the year before.
    if (MaskDesde->Text().trimmed().isEmpty() || MaskDesde->Text() == QStringLiteral("__/____")) {
        const QDate hoy = Entorno::Hoy();
        Var_Desde = QDate(hoy.year(), hoy.month(), 1).addMonths(-1);
        MaskDesde->SetText(PagosARP::TextoPeriodo(Var_Desde));
        Lab_Desde->setText(VB::CStr(Var_Desde));
    }
    // MaskHasta repeats the period; LeerPeriodo turns that text into its dates, and only the end
    // date is taken here.
    if (MaskHasta->Text().isEmpty()) MaskHasta->SetText(MaskDesde->Text());
    const PagosARP::Periodo p = PagosARP::LeerPeriodo(MaskHasta->Text());
    // Only a valid period gives an end date and a due date; otherwise Var_Hasta stays as it was
    // and ChequeaPeriodo clears the amounts.
    if (p.estado == PagosARP::Periodo::Valido) {
        Lab_Hasta->setText(VB::CStr(p.hasta));
        Var_Hasta = p.hasta;
        ponerVencimiento();
    }
    CalculaDefault();
    // Boxes left empty after the defaults show zero, so Check_Datos does not stop on them for a
    // period with no computation.
    for (int i : {100, 0, 1})
        if (Numero(i)->text().isEmpty()) Numero(i)->setText(importe(0));
    ChequeaPeriodo();
    // std::exchange makes this run only on the first activation that gets this far.
    if (!std::exchange(focoPuesto_, true)) {
        // The keyboard starts on the period, the first field typed, once the
        // operation is chosen; with both operations open, on the choice.
        QWidget* primero = MaskDesde;
        if (!Option3d1[0]->isChecked() && !Option3d1[1]->isChecked())
            primero = Option3d1[0]->isEnabled() ? Option3d1[0] : Option3d1[1];
        EnfocarAlAbrir(primero);
    }
}

// Returns false, after telling the user and rejecting the window, when the agent has neither
// number. Otherwise each operation can be chosen only if its number exists. One number alone
// checks its operation, which through toggled writes OptionResul0.
bool Frm_ARP::CargaDefault()
{
    const bool ret = !Num_Retencion->text().isEmpty();
    const bool per = !Num_Percepcion->text().isEmpty();
    if (!ret && !per) {
        for (QRadioButton* o : Option3d1) {
            o->setChecked(false);
            o->setEnabled(false);
        }
        Dlg::MsgBox(QStringLiteral("Ud. necesita ingresar el número de Retención y/o Percepción para poder utilizar "
                                   "éste módulo...\r\nLos números son suministrados por la Tesca ..."),
                    Dlg::vbOKOnly, QString(), this);
        cerrada_ = true;
        ocupado_ = false;
        reject();
        return false;
    }
    Option3d1[0]->setEnabled(per);
    Option3d1[1]->setEnabled(ret);
    if (!per) Option3d1[0]->setChecked(false);
    if (!ret) Option3d1[1]->setChecked(false);
    // With both numbers, the option whose caption matches OptionResul0's text, ignoring case, is
    // checked; an empty operation, as at opening, checks neither.
    if (per && ret) {
        // Neither is chosen at opening; a new payment keeps the operation it had.
        const QString op = OptionResul0->text();
        for (QRadioButton* o : Option3d1)
            o->setChecked(!op.isEmpty() && o->text().compare(op, Qt::CaseInsensitive) == 0);
    } else if (per) {
        Option3d1[0]->setChecked(true);
    } else {
        Option3d1[1]->setChecked(true);
    }
    Cmd_ConstPercep->setEnabled(per);
    Cmd_ConstRetencion->setEnabled(ret);
    return true;
}

// ---- Operation ------------------------------------------------------------------------------

void Frm_ARP::Option3d1_Click(int indice)
{
    // One chosen at a time (the buttons are not auto-exclusive so that both can be cleared).
    Option3d1[1 - indice]->blockSignals(true);
    Option3d1[1 - indice]->setChecked(false);
    Option3d1[1 - indice]->blockSignals(false);
    // Writing the operation fires OptionResul_Change, which empties the list and checks the period
    // for the new operation.
    OptionResul0->setText(Option3d1[indice]->text());
    // All four print buttons are disabled, then only the chosen operation's slip and declaration
    // are enabled again.
    for (QPushButton* b : {Cmd_PrintPago[0], Cmd_PrintPago[1], Cmd_PrintDDJJ[0], Cmd_PrintDDJJ[1]})
        b->setEnabled(false);
    if (Option3d1[indice]->isChecked()) {
        Cmd_PrintPago[indice]->setEnabled(true);
        Cmd_PrintDDJJ[indice]->setEnabled(true);
        Lab_ImporteTipo->setText(indice == 0 ? QStringLiteral("Total Percibido") : QStringLiteral("Total Retenido"));
    }
}

void Frm_ARP::OptionResul_Change()
{
    // The list holds only one operation's payments (Cmb_Buscar_Click filters on Arp_Operacion), so
    // it is emptied on every change.
    Cbox_Buscar->hidePopup();
    Cbox_Buscar->clear();
    // A slip number belongs to one payment; only the window's own loads, under ocupado_, keep it.
    if (!ocupado_) Lab_NumFormulario->clear();
    const QString op = OptionResul0->text();
    // Checks the button matching the text and stops, which through toggled unchecks the other in
    // Option3d1_Click. A button not matching is unchecked silently; text matching neither unchecks
    // both.
    for (int i = 0; i < 2; ++i) {
        if (Option3d1[i]->text().compare(op, Qt::CaseInsensitive) == 0) {
            Option3d1[i]->setChecked(true);
            break;
        }
        Option3d1[i]->blockSignals(true);
        Option3d1[i]->setChecked(false);
        Option3d1[i]->blockSignals(false);
    }
    ChequeaPeriodo();
}

// A stored payment cannot be edited. The only change offered is a new payment under the other
// operation, and only if that operation is enabled.
void Frm_ARP::vsElast_MensajeClick()
{
    if (Dlg::MsgBox(QStringLiteral("No se pueden modificar pagos almacenados...\r\nUd. debe borrarlo y volverlo a "
                                   "ingresar...\r\n\r\n\r\n¿Desea cambiar de Operación Percepción/Retención...?"),
                    Dlg::vbYesNo, QString(), this) != Dlg::vbYes)
        return;
    // Read before Cmd_Alta_Click, which re-runs CargaDefault on the buttons.
    const bool eraPercepcion = Option3d1[0]->isChecked();
    Cmd_Alta_Click();
    QRadioButton* otra = eraPercepcion ? Option3d1[1] : Option3d1[0];
    if (otra->isEnabled()) otra->setChecked(true);
}

// ---- Period -------------------------------------------------------------------------------------

void Frm_ARP::ponerVencimiento()
{
    // FechaVencimiento is always recomputed, even when the box keeps a day the user chose;
    // Fecha_LostFocus compares against it.
    FechaVencimiento = PagosARP::Vencimiento(Var_Hasta);
    // Proposed again only for another period, or into an empty box: a day the
    // user moved it to (a holiday on the 15th) stays through every focus on
    // the date boxes and the period box that follows, and is what is stored.
    const bool otroPeriodo = Var_Hasta != std::exchange(vencimientoDe_, Var_Hasta);
    // vencimientoDe_ records the period the box was last proposed for: the same period with a
    // filled box returns here.
    if (!otroPeriodo && !Fecha(100)->text().isEmpty()) return;
    const QString texto = FechaVencimiento.isValid() ? VB::CStr(FechaVencimiento) : QString();
    // Written only when different, so no textChanged fires for an unchanged date.
    if (Fecha(100)->text() != texto) Fecha(100)->setText(texto);
}

// Defaults are filled before typing, and the "##/####" mask is put on only while the box has
// focus.
void Frm_ARP::MaskDesde_GotFocus()
{
    CalculaDefault();
    MaskDesde->SetMask(QStringLiteral("##/####"));
}

// Only a bad month or year is refused, with its message. An empty or otherwise unreadable period
// passes and is cleared by MaskDesde_LostFocus; a valid one is rewritten in its normal form.
bool Frm_ARP::MaskDesde_Validate()
{
    const PagosARP::Periodo p = PagosARP::LeerPeriodo(MaskDesde->Text());
    if (p.estado == PagosARP::Periodo::MesInvalido || p.estado == PagosARP::Periodo::AnioInvalido) {
        Dlg::MsgBox(PagosARP::MensajePeriodo(p.estado), Dlg::vbOKOnly, QString(), this);
        return false;
    }
    if (p.estado == PagosARP::Periodo::Valido) MaskDesde->SetText(p.texto);
    return true;
}

void Frm_ARP::MaskDesde_LostFocus()
{
    const PagosARP::Periodo p = PagosARP::LeerPeriodo(MaskDesde->Text());
    MaskDesde->SetMask(QString());
    // MaskHasta repeats the period here, not only when Lab_Hasta changes: a
    // period emptied and typed again leaves Lab_Hasta's text as it was.
    Lab_Desde->blockSignals(true);
    Lab_Hasta->blockSignals(true);
    MaskHasta->SetMask(QString());
    // An unusable period empties everything it drives, the due date included, so no amounts remain
    // computed against it.
    if (p.estado != PagosARP::Periodo::Valido) {
        MaskDesde->SetText(QString());
        Var_Desde = Var_Hasta = QDate();
        Lab_Desde->clear();
        Lab_Hasta->clear();
        MaskHasta->SetText(QString());
        Fecha(100)->clear();
        FechaVencimiento = QDate();
    } else {
        MaskDesde->SetText(p.texto);
        Lab_Desde->setText(VB::CStr(p.desde));
        Var_Desde = p.desde;
        Var_Hasta = p.hasta;
        Lab_Hasta->setText(VB::CStr(p.hasta));
        MaskHasta->SetText(p.texto);
        ponerVencimiento();
    }
    Lab_Desde->blockSignals(false);
    Lab_Hasta->blockSignals(false);
    // Run after the signals are unblocked; it computes amounts or clears them for the new period.
    ChequeaPeriodo();
}

// ---- Computation --------------------------------------------------------------------------------

void Frm_ARP::CalculaDefault()
{
    // A stored payment shows its stored dates and amounts; nothing is proposed over them.
    if (almacenado()) return; // shown as stored
    if (Var_Hasta.isValid()) ponerVencimiento();
    // An empty payment date becomes today, and an empty total becomes zero.
    if (Fecha(0)->text().isEmpty()) Fecha(0)->setText(VB::CStr(Entorno::Hoy()));
    if (Numero(100)->text().isEmpty()) Numero(100)->setText(importe(0));
}

void Frm_ARP::ChequeaPeriodo()
{
    // Without both dates there is no period: the end and the total, interest and balance are
    // emptied, and Check_Datos will refuse a save.
    if (!Var_Desde.isValid() || !Var_Hasta.isValid()) {
        MaskHasta->SetMask(QString());
        MaskHasta->SetText(QString());
        for (int i : {100, 0, 1}) Numero(i)->clear();
    } else if (Var_Desde <= Var_Hasta) {
        HabilitaImporte();
    } else {
        Dlg::MsgBox(QStringLiteral("Error el período Desde es posterior al Hasta..."), Dlg::vbOKOnly, QString(), this);
        MaskHasta->SetText(QString());
        for (int i : {100, 0, 1}) Numero(i)->clear();
    }
}

void Frm_ARP::HabilitaImporte()
{
    // Nothing is recomputed during the window's own loads or for a stored payment.
    if (ocupado_ || almacenado()) return;
    const QString op = OptionResul0->text();
    // For either operation the total comes from the register and its box becomes computed and
    // read-only. Any other operation text makes the total a typed box starting at zero.
    if (PagosARP::EsRetencion(op) || PagosARP::EsPercepcion(op)) {
        calculaTotal();
        CalculaInteres();
        Numero(100)->setReadOnly(true);
        Numero(100)->setFocusPolicy(Qt::NoFocus); // as the other computed boxes
        Numero(100)->setProperty("FondoGris", true);
        pintarImporte(Numero(100));
    } else {
        Numero(100)->setReadOnly(false);
        Numero(100)->setFocusPolicy(Qt::StrongFocus);
        Numero(100)->setProperty("FondoGris", false);
        pintarImporte(Numero(100));
        Numero(100)->setText(importe(0));
        CalculaInteres();
    }
}

void Frm_ARP::calculaTotal()
{
    // Cleared first: a failed read leaves them empty, so Check_Datos refuses saving figures from
    // an earlier period.
    for (int i : {100, 101, 102}) Numero(i)->clear();
    const QString op = OptionResul0->text();
    // The register's total for the agent, operation and period; an empty optional means the read
    // failed.
    const std::optional<double> total = PagosARP::TotalRegistro(MiModulo::Datos(), cmd(), op, Var_Desde, Var_Hasta);
    if (!total) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorDatos), Dlg::vbOKOnly, QString(), this);
        return;
    }
    Numero(100)->setText(importe(*total));
    // Earlier deposits for the same period; a failure here leaves the total shown but the deposits
    // box empty.
    const std::optional<double> dep = PagosARP::DepositosPrevios(MiModulo::Datos(), cmd(), op, Var_Desde, Var_Hasta);
    if (!dep) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorDatos), Dlg::vbOKOnly, QString(), this);
        return;
    }
    Numero(101)->setText(importe(*dep));
}

void Frm_ARP::CalculaInteres()
{
    // Stored payments keep their stored interest and balance.
    if (almacenado()) return;
    // Cleared first: every early return below leaves them empty, which keeps the payment from
    // being saved incomplete.
    Numero(0)->clear();
    Numero(1)->clear();
    // Both dates must be dates; the index is read for each of them.
    if (!VB::IsDate(Fecha(100)->text()) || !VB::IsDate(Fecha(0)->text())) return;
    double indices[2] = {};
    // k 0 reads the index for the due date (Fecha 100), k 1 for the payment date (Fecha 0).
    for (int k = 0; k < 2; ++k) {
        const PagosARP::LecturaIndice l =
            PagosARP::Indice(MiModulo::Datos(), VB::CDate(Fecha(k == 0 ? 100 : 0)->text()));
        if (l.estado == PagosARP::LecturaIndice::Error) {
            Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorDatos), Dlg::vbOKOnly, QString(), this);
            return;
        }
        if (l.estado == PagosARP::LecturaIndice::Falta) {
            // Told once for a date; every field left would tell it again.
            const QString causa = QString::number(k) + Fecha(k == 0 ? 100 : 0)->text();
            if (causa != faltaIndice_) {
                faltaIndice_ = causa;
                Dlg::MsgBox(PagosARP::MensajeFaltaIndice(k == 0), Dlg::vbOKOnly, QString(), this);
            }
            return;
        }
        indices[k] = l.valor;
    }
    // Cleared once both indices are read, so a later missing index is told again.
    faltaIndice_.clear();
    // Non-numeric total or deposits count as zero in the computation.
    const double dep = VB::IsNumeric(Numero(101)->text()) ? VB::CDbl(Numero(101)->text()) : 0;
    const double imp = VB::IsNumeric(Numero(100)->text()) ? VB::CDbl(Numero(100)->text()) : 0;
    // The balance goes to Numero(1) and the amortized capital to Numero(102); the interest is
    // Numero(0).
    const PagosARP::Interes r = PagosARP::CalcularInteres(imp, dep, indices[0], indices[1]);
    Numero(0)->setText(importe(r.interes));
    Numero(1)->setText(importe(r.saldo));
    Numero(102)->setText(importe(r.capital));
}

// ---- Field events ------------------------------------------------------------------------------

void Frm_ARP::Fecha_GotFocus(int i)
{
    // The proposal first: a due date the program put in is no change the user made.
    CalculaDefault();
    // Kept for Fecha_LostFocus, which warns only when the user changed the due date during this
    // focus.
    valorFoco_ = Fecha(i)->text();
}

bool Frm_ARP::Fecha_Validate(int i)
{
    // A true answer from ValidarFecha refuses the date and keeps the box as typed.
    if (MiModulo::Util().ValidarFecha(Fecha(i))) return false;
    // An emptied box gets its proposal back, today for the payment date and the period's due date
    // for Fecha 100, before interest is computed again.
    if (Fecha(i)->text().isEmpty()) CalculaDefault();
    CalculaInteres();
    return true;
}

void Frm_ARP::Fecha_LostFocus(int i)
{
    // Only the due date has rules on leaving, and only when it holds a date.
    if (i == 100 && VB::IsDate(Fecha(100)->text())) {
        const QDate d = VB::CDate(Fecha(100)->text());
        // Without a period there is no due date to compare with, so a typed one is dropped.
        if (!FechaVencimiento.isValid()) {
            Fecha(100)->clear();
        } else if (d.month() == FechaVencimiento.month() && d.year() == FechaVencimiento.year()) {
            if (Fecha(100)->text() != valorFoco_) {
                Dlg::MsgBox(QStringLiteral("Recuerde que ud. está completando una declaración jurada y la fecha de "
                                           "vencimiento debe coincidir con la que publica la Tesca, que se fijó para "
                                           "el día 15 de cada mes salvo los días Sábados, Domingos y Feriados..."),
                            Dlg::vbOKOnly, QString(), this);
                CalculaInteres();
            }
        } else {
            Dlg::MsgBox(QStringLiteral("Ud. solo puede modificar el día de vencimiento.\r\nLa modificación de la fecha "
                                       "es aceptada si el día propuesto por el sistema es feriado..."),
                        Dlg::vbOKOnly, QString(), this);
            Fecha(100)->clear();
            CalculaDefault();
        }
    }
    ChequeaPeriodo();
}

void Frm_ARP::Numero_Validate(int i)
{
    QLineEdit* e = Numero(i);
    // Each by its capacity: the deposit its box's twelve characters; the total,
    // which may be a register's sum, what the program holds exactly (the slip's
    // bar code carries less, and its print says so), as the computed boxes.
    const int enteros = i == 2 ? PagosARP::kEnterosDeposito : PagosARP::kEnterosTotal;
    // The deposit is limited by kEnterosDeposito integer digits, every other amount by
    // kEnterosTotal; LeerTecleado returns the text the box shows afterwards.
    e->setText(LecturaValores::LeerTecleado(e->text(), {enteros}).Texto());
    // The deposit does not enter the interest; every other amount does.
    if (i != 2) CalculaInteres();
}

void Frm_ARP::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    if (control == MaskDesde) {
        MaskDesde_GotFocus();
    } else if (control == Fecha(0) || control == Fecha(100)) {
        // IndiceControl gives 0 or 100, the same index Fecha() takes.
        Fecha_GotFocus(IndiceControl(control));
    } else if (control == Numero(100) || control == Numero(101) || control == Numero(102)) {
        // The total and deposit boxes select their text on focus, so typing replaces it.
        static_cast<QLineEdit*>(control)->selectAll();
    }
}

void Frm_ARP::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    if (control == MaskDesde)
        MaskDesde_LostFocus();
    else if (control == Fecha(0) || control == Fecha(100))
        Fecha_LostFocus(IndiceControl(control));
    else if (control == Numero(100) && tabulando_)
        Numero(2)->setFocus(); // a click elsewhere goes where it was aimed
}

bool Frm_ARP::focusNextPrevChild(bool next)
{
    // The flag is set only for the duration of the base call, when focus moves by keyboard.
    tabulando_ = true;
    const bool r = Ventana::focusNextPrevChild(next);
    tabulando_ = false;
    return r;
}

void Frm_ARP::Control_KeyPress(QWidget* control, int& tecla)
{
    // Enter (13) in the list is swallowed: with nothing chosen it searches, otherwise focus moves
    // on to the agent's name.
    if (control == Cbox_Buscar && tecla == 13) {
        tecla = 0;
        Cbox_Buscar->hidePopup();
        if (Cbox_Buscar->currentIndex() < 0)
            Cmb_Buscar_Click();
        else
            Text1(0)->setFocus();
        return;
    }
    const QString nombre = NombreBase(control);
    Utilidades& u = MiModulo::Util();
    // The key filters for amounts and dates may replace the key or return 0 to swallow it; only a
    // non-zero key reaches the window's own handling.
    if (nombre == QLatin1String("Numero"))
        tecla = u.TeclaNumero(control, tecla);
    else if (nombre == QLatin1String("Fecha"))
        tecla = u.TeclaFecha(control, tecla);
    if (tecla) Ventana::Control_KeyPress(control, tecla);
}

bool Frm_ARP::Check_Datos() const
{
    // These boxes and both period texts must be non-empty; the amount to deposit is checked
    // separately by callers, and the amortized capital not at all.
    for (const QLineEdit* e : {Fecha(0), Fecha(100), Numero(100), Numero(101), Numero(0), Numero(1), OptionResul0})
        if (e->text().isEmpty()) return false;
    return !MaskHasta->Text().isEmpty() && !MaskDesde->Text().isEmpty();
}

// ---- New, save, delete ------------------------------------------------------------------------

void Frm_ARP::ClearForm()
{
    // Starts a new payment: the stored key, the payment's boxes and the period are emptied, the
    // agent row is read again, and the defaults come back.
    OlvidarPendiente();
    // The operation is kept across the clearing and written back, so a new payment starts under
    // the same operation.
    const QString op = OptionResul0->text();
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("ARP"));
    ARP_ID->clear();
    // Enabled again, so the new payment can be typed.
    Frame1[1]->setEnabled(true);
    // The agent row is read again, by cp01() since ARP_ID was just emptied.
    MiModulo::Datos().CargarControles(this, sentenciaAgente(), QStringLiteral("CP01"));
    for (MaskEdBox* m : {MaskDesde, MaskHasta}) {
        m->SetMask(QString());
        m->SetText(QString());
    }
    Var_Desde = Var_Hasta = FechaVencimiento = QDate();
    Fecha(100)->clear();
    Fecha(0)->clear();
    Cbox_Buscar->clear();
    OptionResul0->setText(op);
    // CargaDefault re-checks the option matching the restored operation, and CalculaDefault
    // proposes the payment date and a zero total.
    CargaDefault();
    CalculaDefault();
}

void Frm_ARP::Cmd_Alta_Click() { ClearForm(); }

Frm_ARP::Guardado Frm_ARP::rechazarMarcado(const MarcasDDJJ::Marcas& m, bool guardar)
{
    // Read before the load below can change ARP_ID.
    const qlonglong key = clave();
    const bool declarado = MarcasDDJJ::Declarada(m);
    // A declared payment's message is shown as critical; other marks are shown plainly.
    Dlg::MsgBox(PagosARP::MensajeMarcas(m, MaskDesde->Text(), guardar), declarado ? Dlg::vbCritical : Dlg::vbOKOnly,
                QString(), this);
    // A payment another program deleted is not stored again under a new key: the window keeps it shown.
    if (m.estado == MarcasDDJJ::Marcas::Borrada) quitarDeLista(key);
    // A declared payment is shown as it was stored, its slip number among it.
    // One read finds it and shows it; a payment gone meanwhile changes nothing shown.
    if (declarado) cargarPago(key);
    // Declarado lets imprimirBoleta print the stored slip; every other mark counts as a failed
    // save.
    return declarado ? Guardado::Declarado : Guardado::Fallido;
}

// Returns Hecho when stored, Incompleto when a box is missing, Fallido on a refused or failed
// store, and Declarado when the marks forbid changing it; imprimirBoleta acts on each answer.
Frm_ARP::Guardado Frm_ARP::Cmd_Guardar_Click()
{
    const qlonglong key = clave();
    if (key > 0) {
        const MarcasDDJJ::Marcas m = PagosARP::LeerMarcasPago(MiModulo::Datos(), key);
        // A stored payment is first checked for declaration marks; anything other than Libre stops
        // the save before any box is checked.
        if (m.estado != MarcasDDJJ::Marcas::Libre) return rechazarMarcado(m, true);
    }
    // The amount to deposit is not among Check_Datos's boxes, so it is checked here with its own
    // message.
    if (!VB::IsNumeric(Numero(2)->text())) {
        Dlg::MsgBox(QStringLiteral("Ingrese el importe a depositar..."), Dlg::vbInformation, QString(), this);
        Numero(2)->setFocus();
        return Guardado::Incompleto;
    }
    if (!Check_Datos()) {
        Dlg::MsgBox(QStringLiteral("Para poder almacenar los datos es necesario tener completo todos los campos..."),
                    Dlg::vbOKOnly, QString(), this);
        return Guardado::Incompleto;
    }
    // A payment on no registration row would be found by no list.
    if (cp01() <= 0) {
        Dlg::MsgBox(Dlg::ConMotivo(kErrorGuardar, AbrirModulos::MotivoSinInscripcion()), Dlg::vbOKOnly, QString(),
                    this);
        return Guardado::Fallido;
    }
    // The marks read above may have changed since (a declaration filed by
    // another program while the save waited for the file): the save relies
    // on those read inside its own transaction.
    MarcasDDJJ::Marcas dentro;
    // Libre by default, so a new payment, which reads no marks, counts as unmarked below.
    dentro.estado = MarcasDDJJ::Marcas::Libre;
    GuardadoEnTransaccion g;
    {
        Espera espera(this);
        // ocupado_ is handed to an Ocupado guard for the save's scope, which the box handlers and
        // Cbox_Buscar_Click test.
        Ocupado ocupado(ocupado_);
        // Returning 0 from the body means nothing was stored; it is what a payment found marked
        // inside the transaction returns.
        g = GuardarEnTransaccion(MiModulo::Datos(), [&]() -> qlonglong {
            if (key > 0) {
                dentro = PagosARP::LeerMarcasPago(MiModulo::Datos(), key);
                if (dentro.estado != MarcasDDJJ::Marcas::Libre) return 0;
            }
            // For a new payment key is 0; the stored row is tied to cp01() through CP01_ID.
            return MiModulo::Datos().GuardarControles(
                this, QStringLiteral("Select * FROM Form_ARP Where ARP_ID = %1").arg(key), QStringLiteral("ARP_ID"),
                QStringLiteral("CP01_ID"), cp01(), QStringLiteral("ARP"));
        });
    }
    // Marks found inside the transaction are reported as if found before it.
    if (dentro.estado != MarcasDDJJ::Marcas::Libre) return rechazarMarcado(dentro, true);
    if (g.clave <= 0) {
        Dlg::MsgBox(Dlg::ConMotivo(kErrorGuardar, g.motivo), Dlg::vbOKOnly, QString(), this);
        return Guardado::Fallido;
    }
    // The returned key makes the payment stored: almacenado() is now true and the operation frame
    // is locked.
    ARP_ID->setText(QString::number(g.clave));
    Frame1[1]->setEnabled(false);
    // The list no longer matches what is stored, so it is emptied until the next search.
    Cbox_Buscar->clear();
    return Guardado::Hecho;
}

void Frm_ARP::Cmd_Borrar_Click()
{
    const qlonglong key = clave();
    // A payment never stored is only cleared, without a question.
    if (key <= 0) {
        ClearForm();
        return;
    }
    const MarcasDDJJ::Marcas m = PagosARP::LeerMarcasPago(MiModulo::Datos(), key);
    if (m.estado != MarcasDDJJ::Marcas::Libre) {
        rechazarMarcado(m, false);
        return;
    }
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar ..."), Dlg::vbYesNo | Dlg::vbInformation, QString(),
                    this) != Dlg::vbYes) {
        MostrarMensaje(QStringLiteral("Operación cancelada por el usuario..."), 2000);
        return;
    }
    // Declared while the question was shown: the marks are read again inside the delete.
    MarcasDDJJ::Borrado b;
    {
        Espera espera(this);
        // BorrarPago reads the marks again inside the delete and reports them, whether it deleted
        // and why not.
        b = PagosARP::BorrarPago(MiModulo::Datos(), key);
    }
    if (b.marcas.estado != MarcasDDJJ::Marcas::Libre) {
        rechazarMarcado(b.marcas, false);
        return;
    }
    if (!b.hecho) {
        // The payment is still stored: it stays on screen, as it is.
        MostrarFalla(Dlg::ConMotivo(QStringLiteral("Error\r\nOperación cancelada por el sistema..."), b.motivo));
        return;
    }
    ClearForm();
}

// ---- Stored payments ----------------------------------------------------------------------------

void Frm_ARP::Cmb_Buscar_Click()
{
    // Lists the operation's stored payments for the agent, newest period first, and then loads the
    // chosen one or the first.
    bool leida = false;
    {
        Ocupado ocupado(ocupado_);
        Espera espera(this);
        MostrarMensaje(QStringLiteral("Buscando..."), 0);
        // Rows are listed by period, then payment date, then key, each newest first. The shown
        // text is built from Arp_Periodo and Arp_FechaPago, and each row's data is its ARP_ID,
        // which Cbox_Buscar_Click reads back.
        leida = MiModulo::Datos().LlenarComboClave(
            QStringLiteral("Select Arp_FechaPago, Format(Month(Arp_Desde), '00') & '/' & Year(Arp_Desde) as "
                           "Arp_Periodo, ARP_ID  FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) "
                           "INNER JOIN Form_ARP ON Form_Cp01.CP01_ID = Form_ARP.CP01_ID  WHERE CMD.Cmd_ID = %1 "
                           "   AND Arp_Operacion = %2  Order by Arp_Desde Desc, Arp_FechaPago Desc, Arp_ID Desc ")
                .arg(cmd())
                .arg(SqlTexto(OptionResul0->text())),
            Cbox_Buscar, QStringLiteral("Arp_Periodo;-;Arp_FechaPago"), QStringLiteral("ARP_ID"), ProgressBar1);
        OcultarMensaje();
    }
    if (!leida) {
        // Nothing was read: the payment on screen stays what it was (a stored
        // one stays stored, so "Guardar" updates it), and the list as it was.
        MostrarFalla(MiModulo::ConMotivoBase(kErrorDatos));
        return;
    }
    // An empty list with a stored payment shown means that payment is gone; with a new payment,
    // the window is only made sure to be in the new state.
    if (Cbox_Buscar->count() == 0) {
        if (almacenado()) {
            // The payment shown was among the operation's: another program
            // deleted it. The new payment starts clean rather than from the
            // gone payment's stored figures and slip number, which "Guardar"
            // would store again under a new key.
            Agentes::DecirSinFila(this, true);
            ClearForm();
            return;
        }
        ARP_ID->clear();
        Frame1[1]->setEnabled(true);
    } else {
        // With no entry chosen the first, the newest, is taken.
        if (Cbox_Buscar->currentIndex() < 0) Cbox_Buscar->setCurrentIndex(0);
        Cbox_Buscar_Click();
    }
}

void Frm_ARP::Cbox_Buscar_Click()
{
    // Ignored during the window's own work, and with nothing chosen.
    if (ocupado_ || Cbox_Buscar->count() == 0 || Cbox_Buscar->currentIndex() < 0) return;
    Ocupado ocupado(ocupado_);
    const qlonglong key = Cbox_Buscar->currentData().toLongLong();
    switch (cargarPago(key)) {
    case Agentes::Carga::Hecha:
        break;
    case Agentes::Carga::Borrada:
        // A payment another program deleted since the list was read leaves
        // the list, and the window keeps what it showed.
        quitarDeLista(key);
        Agentes::DecirSinFila(this, true);
        break;
    case Agentes::Carga::Fallida:
        // A failed load selects the shown payment's entry again; findData gives -1 when it is not
        // listed, which leaves nothing chosen.
        Cbox_Buscar->setCurrentIndex(Cbox_Buscar->findData(clave()));
        break;
    }
}

Agentes::Carga Frm_ARP::cargarPago(qlonglong key)
{
    // Run under ocupado_, so the loaded boxes fire no recomputation, no clearing of the deposit
    // and no clearing of the slip number.
    Ocupado ocupado(ocupado_);
    // The payment and its registration row (its CP01_ID, the agent's identity)
    // come on screen together, and the key with them: a read that fails (told
    // by the load) leaves the payment shown whole, under its own key and row,
    // so "Guardar" stores it over itself and nowhere else, and the list goes
    // back to naming it. The same read finds the payment: one another
    // program deletes just before it changes no box, rather than loading as
    // empty boxes under its key.
    bool hay = false;
    if (!MiModulo::Datos().CargarControles(
            this,
            {{sentenciaAgente(key), QStringLiteral("CP01")},
             {QStringLiteral("Select * from Form_ARP Where ARP_ID = %1").arg(key), QStringLiteral("ARP")}},
            &hay))
        return Agentes::Carga::Fallida;
    // hay false means the read succeeded but found no payment row.
    if (!hay) return Agentes::Carga::Borrada;
    ARP_ID->setText(QString::number(key));
    // Disabled: a stored payment cannot be edited, and clicks on the frame go to
    // vsElast_MensajeClick.
    Frame1[1]->setEnabled(false);
    // Stored amounts shown in the window's two-decimal format, not computed again.
    for (int i : {100, 101, 0, 1, 102, 2})
        if (VB::IsNumeric(Numero(i)->text())) Numero(i)->setText(importe(VB::CDbl(Numero(i)->text())));
    return Agentes::Carga::Hecha;
}

void Frm_ARP::quitarDeLista(qlonglong key)
{
    // No signal of the list fires while an entry is removed and the selection reset.
    const QSignalBlocker b(Cbox_Buscar);
    const int i = Cbox_Buscar->findData(key);
    if (i >= 0) Cbox_Buscar->removeItem(i);
    // The selection goes back to the shown payment, or none when it is not listed.
    Cbox_Buscar->setCurrentIndex(Cbox_Buscar->findData(clave()));
}

// ---- Other windows -------------------------------------------------------------------------------

void Frm_ARP::Cmd_ConstRetencion_Click()
{
    // Every call of another window starts from a new payment; the option's enabled state then
    // tells whether the agent has the needed number.
    Cmd_Alta_Click();
    if (!Option3d1[1]->isEnabled()) {
        Dlg::MsgBox(MensajeSinNumero(false), Dlg::vbOKOnly, QString(), this);
        return;
    }
    AbrirRegistroRetenciones(this, Num_Retencion->text(), QString::number(cp01()));
    // The totals are recomputed for the new payment, since the register may have changed.
    HabilitaImporte();
}

void Frm_ARP::Cmd_ConstPercep_Click()
{
    Cmd_Alta_Click();
    if (!Option3d1[0]->isEnabled()) {
        Dlg::MsgBox(MensajeSinNumero(true), Dlg::vbOKOnly, QString(), this);
        return;
    }
    AbrirPercepciones();
    HabilitaImporte();
}

void Frm_ARP::Command1_Click()
{
    Cmd_Alta_Click();
    // Credit notes need at least one of the two numbers.
    if (!Option3d1[0]->isEnabled() && !Option3d1[1]->isEnabled()) {
        Dlg::MsgBox(MensajeSinNumero(false), Dlg::vbOKOnly, QString(), this);
        return;
    }
    AbrirCreditos();
    HabilitaImporte();
}

void Frm_ARP::AbrirPercepciones() { AbrirRegistroPercepciones(this, Num_Percepcion->text(), QString::number(cp01())); }

void Frm_ARP::AbrirCreditos()
{
    AbrirRegistroCreditos(this, Num_Retencion->text(), Num_Percepcion->text(), QString::number(cp01()));
}

void Frm_ARP::Cmd_Claves_Click()
{
    // Without a registration row the key window cannot be opened.
    if (cp01() <= 0) {
        Dlg::MsgBox(QStringLiteral("Error no se puede acceder al módulo..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    AbrirModulos::EntregarCP01(QString::number(cp01()));
    // The key window is opened, then this one closes with accept.
    NoRecargar = false;
    Modulos::Abrir(QStringLiteral("Frm_Claves"), this);
    accept();
}

void Frm_ARP::Cmd_CallAccesorios_Click()
{
    const QString programa = Calculadora::Buscar();
    // An empty path and a failed start give the same message.
    if (programa.isEmpty() || !QProcess::startDetached(programa, {})) {
        Dlg::MsgBox(QStringLiteral("No se encontró una calculadora instalada en el sistema..."), Dlg::vbOKOnly,
                    QString(), this);
    }
}

// The control window receives the operation, period texts and dates, the agent and this window's
// geometry.
void Frm_ARP::Cmd_QuienFalta_Click()
{
    ControlARP::EntradaControlARP e;
    e.operacion = OptionResul0->text();
    e.desdeTexto = MaskDesde->Text();
    e.hastaTexto = MaskHasta->Text();
    e.desde = Var_Desde;
    e.hasta = Var_Hasta;
    e.cmdId = cmd();
    e.dueno = geometry();
    AbrirControl_ARP(e, this);
    // Set after it returns, so the activation that follows keeps the window's state instead of
    // reading again.
    NoRecargar = true;
}

// ---- Printing -------------------------------------------------------------------------------------

PagosARP::Declaracion Frm_ARP::DeclaracionActual() const
{
    // Identifies the declaration by agent, operation and period; the period text is the typed one.
    PagosARP::Declaracion d;
    d.cmdId = cmd();
    d.operacion = OptionResul0->text();
    d.desde = Var_Desde;
    d.hasta = Var_Hasta;
    d.periodo = MaskDesde->Text();
    return d;
}

// NumeroFormulario must already be set by the caller; the amount printed, in figures and words, is
// the amount to deposit.
ImpresionARP::DatosBoleta Frm_ARP::DatosBoleta() const
{
    ImpresionARP::DatosBoleta d;
    d.percepcion = PagosARP::EsPercepcion(OptionResul0->text());
    d.numAgente = d.percepcion ? Num_Percepcion->text() : Num_Retencion->text();
    d.periodo = MaskDesde->Text();
    d.numero = NumeroFormulario;
    d.nombre = Text1(0)->text();
    d.fechaPago = Fecha(0)->text();
    d.importe = Numero(2)->text();
    d.enLetras = MiModulo::Util().NumeroEnLetras(d.importe);
    return d;
}

// The heading's number is overwritten later by imprimirDeclaracion with the number actually used.
ImpresionARP::DatosDeclaracion Frm_ARP::DatosDeclaracion() const
{
    ImpresionARP::DatosDeclaracion d;
    d.percepcion = PagosARP::EsPercepcion(OptionResul0->text());
    d.numero = NumeroFormulario;
    d.periodo = MaskDesde->Text();
    d.nombre = Text1(0)->text();
    d.numAgente = d.percepcion ? Num_Percepcion->text() : Num_Retencion->text();
    d.cuit = Text1(3)->text();
    d.ingBrut = Text1(2)->text();
    return d;
}

void Frm_ARP::cabeceraPagina()
{
    // The heading flags are set only while imprimirDeclaracion prints its body; the slip's print
    // clears them, so its pages get no heading.
    if (CabeceraPercepcion || CabeceraRetencion) ImpresionARP::ImprimirCabecera(*VSPrinter1(), cabecera_);
}

void Frm_ARP::Cmd_PrintDDJJ_Click(int)
{
    const PagosARP::Declaracion d = DeclaracionActual();
    // Without a valid period there is nothing to ask; a failed read counts as no payment.
    const std::optional<bool> hay =
        d.desde.isValid() ? PagosARP::HayPagoEnPeriodo(MiModulo::Datos(), d) : std::optional<bool>(false);
    if (!hay || !*hay) {
        Dlg::MsgBox(QStringLiteral("Ud. debe tener al menos un pago en el período antes de realizar la Declaración "
                                   "Jurada..."),
                    Dlg::vbInformation, QString(), this);
        return;
    }
    // The default button is the second one, so Enter declines the declaration.
    if (Dlg::MsgBox(PagosARP::PreguntaDDJJ(d.periodo, d.operacion),
                    Dlg::vbYesNo | Dlg::vbCritical | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes) {
        MostrarMensaje(QStringLiteral("DDJJ cancelada..."), 1200);
        return;
    }
    // A non-empty message means the declaration cannot be made today for this period; it is shown
    // and stops here.
    const QString tarde = PagosARP::MensajeFechaDDJJ(Entorno::Hoy(), d.hasta, d.periodo);
    if (!tarde.isEmpty()) {
        Dlg::MsgBox(tarde, Dlg::vbExclamation, QString(), this);
        return;
    }
    // ImprimePago chooses between slip and declaration in Cmd_Imprimir_Click.
    ImprimePago = false;
    Cmd_Imprimir->click();
}

void Frm_ARP::Cmd_PrintPago_Click(int)
{
    ImprimePago = true;
    Cmd_Imprimir->click();
}

// Returns false when the user cancels the printer dialog; otherwise the preview is shown and
// drawing can start.
bool Frm_ARP::imprimirPreparado()
{
    // The form being printed names the document and the proposed file: the
    // slip (AR01, AP01) and the declaration (IB16, AP02) of one period never
    // share a file name.
    const int i = PagosARP::EsPercepcion(OptionResul0->text()) ? 0 : 1;
    const QString forma = (ImprimePago ? Cmd_PrintPago[i] : Cmd_PrintDDJJ[i])->text();
    SecuenciaImpresion::PrepararDocumento(*VSPrinter1(), QStringLiteral("Formulario ") + forma);
    if (!DialogoImpresora(this, NombreArchivoImpreso(forma, DeclaracionActual().periodo))) return false;
    Vista->Mostrar();
    return true;
}

void Frm_ARP::Cmd_Imprimir_Click()
{
    // Refused while the window is busy with its own work.
    if (ocupado_) return;
    // Only the slip of a stored payment checks the declaration marks here.
    if (ImprimePago && almacenado()) {
        // A filed declaration holds the payment: its slip is what was stored, with
        // nothing to ask and nothing to save.
        const MarcasDDJJ::Marcas m = PagosARP::LeerMarcasPago(MiModulo::Datos(), clave());
        if (MarcasDDJJ::Declarada(m)) {
            if (!cargarAlmacenado()) return;
            // Saved but never printed before its declaration: the slip gets a number as any first print.
            if (NumeroFormulario.isEmpty())
                NumeroFormulario = Formularios::NumeroFormulario(9999999, QStringLiteral("0000000"));
            imprimirBoletaGuardada();
            return;
        }
    }
    // The slip needs a numeric deposit, and it must fit the bar code, before anything is stored.
    const bool numerico = VB::IsNumeric(Numero(2)->text());
    if (ImprimePago && !numerico) {
        Dlg::MsgBox(QStringLiteral("Ingrese el importe a depositar..."), Dlg::vbInformation, QString(), this);
        Numero(2)->setFocus();
        return;
    }
    if (ImprimePago && !boletaCabe()) return;
    // A deposit above the balance must be confirmed. For example, a balance of 100,00 and a
    // deposit of 150,00 ask, and declining stops the print; the second button is the default.
    if (ImprimePago && VB::IsNumeric(Numero(1)->text()) && VB::CDbl(Numero(1)->text()) < VB::CDbl(Numero(2)->text()) &&
        Dlg::MsgBox(QStringLiteral("Está seguro que desea pagar un importe superior al saldo actual...?"),
                    Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes)
        return;
    // Both routes need the period's boxes complete; the declaration skips only the slip's own
    // checks.
    if (!Check_Datos()) {
        Dlg::MsgBox(QStringLiteral("Para poder almacenar e imprimir los datos es necesario tener completo todos los "
                                   "campos..."),
                    Dlg::vbOKOnly, QString(), this);
        return;
    }
    // Last confirmation of the amount, shown formatted; declining stops before anything is stored.
    if (ImprimePago &&
        Dlg::MsgBox(QStringLiteral("Está seguro que desea pagar $") + importe(VB::CDbl(Numero(2)->text())),
                    Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes)
        return;
    if (ImprimePago)
        imprimirBoleta();
    else
        imprimirDeclaracion();
}

void Frm_ARP::imprimirBoleta()
{
    // Kept so that a failed save can put back what the label showed.
    const QString numeroAntes = Lab_NumFormulario->text();
    // A payment already numbered keeps its number; otherwise a seven-digit number is drawn, at
    // most 9999999, written into the bound label and so stored by the save.
    NumeroFormulario = Lab_NumFormulario->text().isEmpty()
        ? Formularios::NumeroFormulario(9999999, QStringLiteral("0000000"))
        : Lab_NumFormulario->text();
    Lab_NumFormulario->setText(NumeroFormulario);
    // The slip prints only what the save left stored.
    const Guardado g = Cmd_Guardar_Click();
    if (g == Guardado::Declarado) {
        // A filed declaration holds the payment: the stored row prints, with its own number.
        if (!cargarAlmacenado()) {
            Lab_NumFormulario->setText(numeroAntes); // the number drawn was not stored
            return;
        }
        // Saved but never printed before its declaration: the slip gets a number as any first print.
        if (NumeroFormulario.isEmpty())
            NumeroFormulario = Formularios::NumeroFormulario(9999999, QStringLiteral("0000000"));
    } else if (g != Guardado::Hecho) {
        // Nothing stored: the number drawn was not used.
        Lab_NumFormulario->setText(clave() > 0 ? numeroAntes : QString());
        return;
    }
    imprimirBoletaGuardada();
}

bool Frm_ARP::cargarAlmacenado()
{
    // Reads only the payment's row, so the printed slip comes from what is stored and not from the
    // boxes on screen.
    Ocupado ocupado(ocupado_);
    // The slip of a filed payment is its stored row: unread (or deleted by
    // another program, found by the same read that loads it), nothing
    // prints, rather than the typed figures or emptied boxes.
    bool hay = false;
    if (!MiModulo::Datos().CargarControles(
            this, {{QStringLiteral("Select * from Form_ARP Where ARP_ID = %1").arg(clave()), QStringLiteral("ARP")}},
            &hay))
        return false;
    if (!hay) {
        Agentes::DecirSinFila(this, true);
        return false;
    }
    // Stored amounts are reformatted as the window shows them, as cargarPago does.
    for (int i : {100, 101, 0, 1, 102, 2})
        if (VB::IsNumeric(Numero(i)->text())) Numero(i)->setText(importe(VB::CDbl(Numero(i)->text())));
    // The slip number comes from the row just loaded; it may be empty, which the callers handle.
    NumeroFormulario = Lab_NumFormulario->text();
    return true;
}

void Frm_ARP::imprimirBoletaGuardada()
{
    // A stored payment prints its stored figures: they too must fit the code.
    if (!boletaCabe()) return;
    Ocupado ocupado(ocupado_);
    // The slip is the payment shown (and stored) as it starts: nothing the
    // window reads again while the printer is chosen changes what it prints.
    const ImpresionARP::DatosBoleta datos = DatosBoleta();
    const QString op = OptionResul0->text();
    if (!imprimirPreparado()) return;
    // The heading flags are cleared so the slip's pages get no declaration heading.
    CabeceraPercepcion = CabeceraRetencion = false;
    if (!PagosARP::EsPercepcion(op) && !PagosARP::EsRetencion(op)) return;
    Espera espera(this);
    VSPrinter1()->StartDoc();
    // A slip that cannot be drawn is discarded whole with KillDoc, and nothing of it remains in
    // the preview.
    if (!ImpresionARP::ImprimirBoleta(*VSPrinter1(), datos)) {
        VSPrinter1()->KillDoc();
        return;
    }
    VSPrinter1()->EndDoc();
}

bool Frm_ARP::boletaCabe()
{
    // Checked before anything is stored or printed; the slip's number, when
    // not drawn yet, always has seven digits.
    ImpresionARP::DatosBoleta d = DatosBoleta();
    // With no number drawn yet, seven zeros stand in its place so the check measures the same
    // length as the slip will print.
    d.numero = Lab_NumFormulario->text().isEmpty() ? QStringLiteral("0000000") : Lab_NumFormulario->text();
    QString rechazo;
    if (PagosARP::CodigoBarras(d.numAgente, d.periodo, d.numero, d.fechaPago, d.importe, &rechazo)) return true;
    Dlg::MsgBox(rechazo, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
    // The box is focused only when enabled, which a stored payment's locked frame prevents.
    if (Numero(2)->isEnabled()) Numero(2)->setFocus();
    return false;
}

// Numbers the declaration, marks the period's payments with that number, reads what was marked,
// prints it under its heading, and writes the file. Each failure stops before the next step, so no
// page or file exists without its marks and lines.
void Frm_ARP::imprimirDeclaracion()
{
    const QString op = OptionResul0->text();
    const bool percepcion = PagosARP::EsPercepcion(op);
    if (!percepcion && !PagosARP::EsRetencion(op)) return;
    Ocupado ocupado(ocupado_);
    // The return chosen as the print starts, and what its heading and file
    // take from the window: nothing the window reads again later in the
    // print (a payment or an agent loaded anew) changes what is marked,
    // printed or filed.
    const PagosARP::Declaracion d = DeclaracionActual();
    ImpresionARP::DatosDeclaracion cabecera = DatosDeclaracion();
    DeclaracionArchivos::EntradaDeclaracion e;
    e.cmdId = cmd();
    e.numAgente = percepcion ? Num_Percepcion->text() : Num_Retencion->text();
    e.periodoDesde = MaskDesde->Text();
    e.periodoHasta = MaskHasta->Text();
    MostrarMensaje(QStringLiteral("Buscando número de DDJJ..."), 0);
    // An existing number for the period is reused, so printing again repeats the same declaration;
    // an empty optional means the read failed.
    const std::optional<QString> hallado = PagosARP::BuscarNumero(MiModulo::Datos(), d);
    OcultarMensaje();
    if (!hallado) {
        // Unread is not "none": the period may hold a number already.
        Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorDatos), Dlg::vbOKOnly, QString(), this);
        return;
    }
    NumeroFormulario = *hallado;
    // A new number comes from NumeroNuevo, which gets a generator of seven-digit numbers and the
    // file folder; an empty result means failure.
    if (NumeroFormulario.isEmpty())
        NumeroFormulario = PagosARP::NumeroNuevo(
            MiModulo::Datos(), [] { return Formularios::NumeroFormulario(9999999, QStringLiteral("0000000")); },
            MiModulo::CarpetaArchivos());
    if (NumeroFormulario.isEmpty()) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorDatos), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // Captured before the printer dialog, so the number cannot change under later reads.
    const QString numero = NumeroFormulario; // the marks, the heading and the file carry this one
    if (!imprimirPreparado()) return;
    {
        Espera espera(this);
        MostrarMensaje(QStringLiteral("Procesando Pagos del período"), 0);
        QString motivo;
        // The payments are marked with the number and today's date; the callback switches the
        // notice to the constancias step.
        const bool hecho = PagosARP::Marcar(MiModulo::Datos(), d, numero, Entorno::Hoy(), &motivo,
                                            [this] { MostrarMensaje(QStringLiteral("Procesando Constancias..."), 0); });
        OcultarMensaje();
        if (!hecho) {
            // The preview is hidden, since nothing will be printed.
            Vista->hide();
            Dlg::MsgBox(QStringLiteral("Declaración Jurada cancelada por sistema...\r\n\r\nSe detectaron errores en "
                                       "el acceso a datos...") +
                            (motivo.isEmpty() ? QString() : QStringLiteral("\r\n") + motivo),
                        Dlg::vbCritical, QString(), this);
            return;
        }
    }
    // The payments the declaration took are read before anything is printed
    // or filed: a page or a file without its lines would pass for the filing.
    // The marks stay; printing again finds the same number.
    const ImpresionARP::Cuerpo cuerpo = ImpresionARP::LeerCuerpo(MiModulo::Datos(), d);
    // The marks stay even if the lines cannot be read; the next try finds the same number through
    // BuscarNumero.
    if (!cuerpo.leido) {
        Vista->hide();
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("No se pudieron leer los pagos de la Declaración Jurada: no se "
                                                  "imprimió ni se generó el archivo..."),
                                   cuerpo.motivo),
                    Dlg::vbCritical, QString(), this);
        return;
    }
    Dlg::MsgBox(QStringLiteral("Declaración Jurada procesada correctamente..."), Dlg::vbInformation, QString(), this);
    cabecera.numero = numero;
    // The heading flags are set only around the body's drawing, for cabeceraPagina on each new
    // page, and cleared before EndDoc.
    cabecera_ = cabecera;
    CabeceraPercepcion = percepcion;
    CabeceraRetencion = !percepcion;
    {
        Espera espera(this);
        VSPrinter1()->StartDoc();
        ImpresionARP::ImprimirCuerpo(*VSPrinter1(), cuerpo);
        CabeceraPercepcion = CabeceraRetencion = false;
        VSPrinter1()->EndDoc();
    }
    // The file carries the same number as the marks and the heading.
    e.numeroFormulario = numero;
    // The IB16 header files the register total the page prints, read once
    // from the rows this declaration marked (those taken late among them),
    // not the window's period total: that one counts every row dated in the
    // period, and was read before the marking.
    e.importeTotal = PagosARP::Importe(cuerpo.totalRegistro);
    // Percepción writes the AP02 file and retención the IB16 file.
    if (percepcion)
        DeclaracionArchivos::GeneraDisqueteAP02(e, this);
    else
        DeclaracionArchivos::GeneraDisqueteIB16(e, this);
}
