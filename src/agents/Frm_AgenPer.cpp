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

using Agentes::Espera;
using Agentes::Ocupado;
namespace R = ReglasRetencion;

namespace {
const QString kIncompleto = QStringLiteral(
    "Para poder almacenar los datos es necesario tener completo Contribuyente, Calle, Número, Código Postal, "
    "Localidad, Provincia, I.Brutos, CUIT, Fecha Percepción, Base Imponible, Importe Percepción...");
const QString kErrorGuardar = QStringLiteral("Error al guardar los datos...");
const char* const kAmarillo = "QLineEdit, QComboBox { background: #FFFFE0; }";
const char* const kGris = "QLineEdit { background: #E0E0E0; }";
} // namespace

Frm_AgenPer::Frm_AgenPer(const EntradaAgenPer& entrada, QWidget* padre) : Ventana(padre), entrada_(entrada)
{
    setObjectName(QStringLiteral("Frm_AgenPer"));
    setWindowTitle(QStringLiteral("Registro de Percepción"));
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
    AgPer_ID = etiquetaOculta(QStringLiteral("AgPer_ID"));
    CP01_ID = etiquetaOculta(QStringLiteral("CP01_ID"));
    Cmd_ID = etiquetaOculta(QStringLiteral("Cmd_ID"));
    CP01_ID->setText(entrada_.cp01Id);

    // ---- The operation, first in tab order.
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
            {"Fecha", 0, "AgPer_Fecha_Percepcion", 10, "Fecha de Percepción", 0, 0},
            {"Text1", 2, "AgPer_NumFactura", 7, "N° Factura", 0, 2},
            {"Numero", 100, "AgPer_BaseImp", 12, "Base Imponible", 1, 0},
            {"Numero", 101, "AgPer_Alicuota", 6, "Alicuota (%)", 1, 2},
            {"Numero", 102, "AgPer_Imp_Percibido", 12, "Importe Percepción", 1, 4},
        };
        for (const Def& d : defs) {
            QLineEdit* e = caja(QString::fromLatin1(d.nombre), d.indice, QString::fromLatin1(d.columna), d.ancho, f);
            g->addWidget(etiqueta(QString::fromUtf8(d.etiqueta), f), d.fila, d.col);
            g->addWidget(e, d.fila, d.col + 1);
            if (QString::fromLatin1(d.nombre) == QLatin1String("Numero"))
                e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
    }

    // ---- The agent's own data, read-only.
    Frame1[0] = new QGroupBox(QStringLiteral("Datos Referenciales del Agente de Percepción"), this);
    Frame1[0]->setObjectName(QStringLiteral("Frame1_0"));
    Frame1[0]->setStyleSheet(QString::fromLatin1(kGris));
    Txt_NumAgente = RegistroComun::MarcoAgente(Frame1[0], QStringLiteral("CMD_NumAgentePercepcion"),
                                               QStringLiteral("N° Percepción"), entrada_.numAgente);

    // ---- The counterparty, in its tab order.
    Frame1[1] = new QGroupBox(QStringLiteral("Datos del Contribuyente Percibido"), this);
    Frame1[1]->setObjectName(QStringLiteral("Frame1_1"));
    Frame1[1]->setStyleSheet(QString::fromLatin1(kAmarillo));
    {
        const RegistroComun::Contraparte c = RegistroComun::MarcoContraparte(Frame1[1], QStringLiteral("AgPer"));
        Command1 = c.buscar;
        Contribuyente0 = c.contribuyente;
        CUIT0 = c.cuit;
        IngBrut0 = c.ingBrutos;
        Combo10 = c.provincia;
    }
    Label2 =
        new QLabel(QStringLiteral("El mínimo no sujeto a percepción podrá consultarlo mensualmente a la Tesca"), this);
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
    Cmd_Alta = boton("Cmd_Alta", "&Nuevo", "Ingresar nueva constancia de percepción");
    Cmd_Guardar = boton("Cmd_Guardar", "&Guardar", "Guardar la constancia");
    Cmd_Borrar = boton("Cmd_Borrar", "&Borrar", "Borrar la constancia seleccionada");
    Cmd_Importar = boton("Cmd_Importar", "&Import.", "Importación de datos");
    Cmd_Aceptar = boton("Cmd_Aceptar", "&Salir", "Salir de constancia de percepción");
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
    lay->addWidget(Frame1[2]);
    lay->addWidget(Frame1[0]);
    lay->addWidget(Frame1[1]);
    lay->addWidget(Label2);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Cmd_Alta, Cmd_Guardar, Cmd_Borrar, Cmd_Importar, Com_Help, Cmd_Aceptar})
        botones->addWidget(b);
    lay->addLayout(botones);
    lay->addSpacing(24); // room for the status strip
    setTabOrder(Fecha(0), Text1(2));
    setTabOrder(Text1(2), Numero(100));
    setTabOrder(Numero(100), Numero(101));
    setTabOrder(Numero(101), Numero(102));
    setTabOrder(Numero(102), Contribuyente0);

    // ---- Field checks on leaving.
    for (int i : {100, 101, 102})
        AlValidar(Numero(i), [this, i] {
            validarNumero(Numero(i));
            return true;
        });
    for (int i : {0, 100, 101})
        AlValidar(Entero(i), [this, i] {
            QLineEdit* e = Entero(i);
            if (!VB::IsNumeric(e->text())) e->setText(R::OrdenarEntero(e->text()));
            return true;
        });
    AlValidar(Fecha(0), [this] { return !MiModulo::Util().ValidarFecha(Fecha(0)); });
    AlValidar(CUIT0, [this] { return validarCaja(CUIT0, true); });
    AlValidar(IngBrut0, [this] { return validarCaja(IngBrut0, false); });
    for (int i : {100, 101, 102}) {
        QLineEdit* e = Numero(i);
        connect(e, &QLineEdit::textChanged, this, [e](const QString& t) {
            if (!VB::IsNumeric(t)) return;
            QPalette p = e->palette();
            p.setColor(QPalette::Text, VB::CDbl(t) < 0 ? QColor(255, 0, 0) : QColor(0, 0, 0));
            e->setPalette(p);
        });
    }

    connect(Cmd_Alta, &QPushButton::clicked, this, &Frm_AgenPer::Cmd_Alta_Click);
    connect(Cmd_Guardar, &QPushButton::clicked, this, [this] { Cmd_Guardar_Click(); });
    connect(Cmd_Borrar, &QPushButton::clicked, this, &Frm_AgenPer::Cmd_Borrar_Click);
    connect(Cmd_Importar, &QPushButton::clicked, this, &Frm_AgenPer::Cmd_Importar_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Com_Help, &QPushButton::clicked, this, [] { Ayuda::Mostrar(kAyuda); });
    connect(Cmb_Buscar, &QPushButton::clicked, this, &Frm_AgenPer::Cmb_Buscar_Click);
    connect(Cbox_Buscar, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Cbox_Buscar_Click(); });
    connect(Command1, &QPushButton::clicked, this, &Frm_AgenPer::Command1_Click);

    // Form_Load: provinces and empty row fields.
    Mensaje()->raise();
    FijarTag(Combo10, MiModulo::Datos().LlenarCombo(Combo10, QStringLiteral("Select Provincia FROM Provincias ")));
    Combo10->setCurrentIndex(-1);
    Combo10->setEditText(QString());
    MiModulo::Datos().CargarControles(this, QStringLiteral("Select * from Form_AgentPercepcion Where AgPer_ID = -1"),
                                      QStringLiteral("AgPer"));
    resize(820, 620);
    AlActivar([this] { Form_Activate(); });
}

Frm_AgenPer::~Frm_AgenPer() = default;

QLineEdit* Frm_AgenPer::campo(const QString& nombre, int indice) const { return Ctl<QLineEdit>(this, nombre, indice); }
QLineEdit* Frm_AgenPer::Text1(int i) const { return campo(QStringLiteral("Text1"), i); }
QLineEdit* Frm_AgenPer::Entero(int i) const { return campo(QStringLiteral("Entero"), i); }
QLineEdit* Frm_AgenPer::Numero(int i) const { return campo(QStringLiteral("Numero"), i); }
QLineEdit* Frm_AgenPer::Fecha(int i) const { return campo(QStringLiteral("Fecha"), i); }
qlonglong Frm_AgenPer::clave() const { return AbrirModulos::ValorNumerico(AgPer_ID->text()); }

// ---- Life cycle -------------------------------------------------------------------------

QString Frm_AgenPer::sentenciaAgente() const
{
    return QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(const_cast<Frm_AgenPer*>(this), "CP01") +
        QStringLiteral(" FROM Form_Cp01 WHERE CP01_ID = %1").arg(AbrirModulos::ValorNumerico(CP01_ID->text()));
}

void Frm_AgenPer::Form_Activate()
{
    MiModulo::Util().PrepararFormulario(this);
    setWindowTitle(QStringLiteral("Registro de Percepción ") + entrada_.contribuyente);
    MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    {
        Espera espera(this);
        Cmd_ID->setText(QString::number(entrada_.cmdId));
        MiModulo::Datos().CargarControles(this,
                                          QStringLiteral("Select ") +
                                              MiModulo::Datos().ListaCampos(this, QStringLiteral("Cp01")) +
                                              QStringLiteral(" FROM Form_Cp01 Where CMD_ID = %1 AND Cp01_ID = %2")
                                                  .arg(entrada_.cmdId)
                                                  .arg(AbrirModulos::ValorNumerico(CP01_ID->text())),
                                          QStringLiteral("CP01"));
    }
    OcultarMensaje();
    Contribuyente0->setFocus();
}

// ---- Amounts and fields -------------------------------------------------------------------

void Frm_AgenPer::Calc_ImpPercibido()
{
    const R::Importes i = R::CalcularImportes(Numero(100)->text(), Numero(101)->text());
    Numero(100)->setText(i.base);
    Numero(101)->setText(i.alicuota);
    Numero(102)->setText(i.importe);
}

void Frm_AgenPer::validarNumero(QLineEdit* e)
{
    if (!VB::IsNumeric(e->text())) e->clear();
    Calc_ImpPercibido();
}

bool Frm_AgenPer::validarCaja(MaskEdBox* caja, bool cuit)
{
    if (!(cuit ? MiModulo::ValidaCUIT(caja) : MiModulo::ValidaIngBrutos(caja))) return false;
    const QString propio = cuit ? Text1(15)->text() : Text1(14)->text();
    if (R::EsAutoretencion(caja->Text(), propio)) {
        Dlg::MsgBox(QStringLiteral("No se puede realizar una autopercepción..."), Dlg::vbOKOnly, QString(), this);
        return false;
    }
    return true;
}

void Frm_AgenPer::llenarPorCaja(bool cuit)
{
    if (clave() > 0) return;
    MaskEdBox* esta = cuit ? CUIT0 : IngBrut0;
    MaskEdBox* otra = cuit ? IngBrut0 : CUIT0;
    const bool completa = cuit ? MiModulo::CUITCorrecto(esta->Text()) : MiModulo::IngBrutosCorrecto(esta->Text());
    const QString resto = otra->Text().trimmed();
    const bool otraVacia =
        resto.isEmpty() || resto == QString(otra->Mask()).replace(QLatin1Char('#'), QLatin1Char('_'));
    if (!completa || !otraVacia) return;
    const QString sql = cuit ? R::SentenciaPorCuit(esta->Text(), R::kPercepcion)
                             : R::SentenciaPorIngBrutos(esta->Text(), R::kPercepcion);
    Recordset rs;
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1 || rs.Eof()) return; // nothing known: the fields stay
    rs.Close();
    MiModulo::Datos().CargarControles(this, sql, QStringLiteral("AgPer"));
    vaciarOperacion();
}

void Frm_AgenPer::vaciarOperacion()
{
    for (QLineEdit* e : {Fecha(0), Numero(100), Numero(101), Numero(102), Text1(2)}) e->clear();
}

void Frm_AgenPer::avisarPagos()
{
    const QDate fecha = VB::CDate(Fecha(0)->text());
    if (!fecha.isValid()) return;
    const QString aviso = R::AvisoPagos(
        R::ContarPagosDelMes(MiModulo::Datos(), AbrirModulos::ValorNumerico(Cmd_ID->text()), fecha, R::kPercepcion),
        R::kPercepcion);
    if (!aviso.isEmpty()) Dlg::MsgBox(aviso, Dlg::vbOKOnly, QString(), this);
}

void Frm_AgenPer::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    if (control == CUIT0)
        CUIT0->SetMask(MiModulo::kMascaraCUIT);
    else if (control == IngBrut0)
        IngBrut0->SetMask(MiModulo::kMascaraIngBrutos);
    else if (NombreBase(control) == QLatin1String("Numero"))
        static_cast<QLineEdit*>(control)->selectAll();
}

void Frm_AgenPer::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    if (control == CUIT0)
        llenarPorCaja(true);
    else if (control == IngBrut0)
        llenarPorCaja(false);
    else if (control == Fecha(0))
        avisarPagos();
}

void Frm_AgenPer::Control_KeyPress(QWidget* control, int& tecla)
{
    if (control == Cbox_Buscar || (control && control->parentWidget() == Cbox_Buscar)) {
        if (tecla == 13) {
            tecla = 0;
            const int i = Cbox_Buscar->currentIndex();
            if (i >= 0 && Cbox_Buscar->currentText() == Cbox_Buscar->itemText(i))
                Text1(0)->setFocus();
            else
                Cmb_Buscar_Click();
            return;
        }
    }
    const QString nombre = NombreBase(control);
    const int i = IndiceControl(control);
    Utilidades& u = MiModulo::Util();
    if (nombre == QLatin1String("Numero"))
        tecla = i == 101 ? u.TeclaNumero(control, tecla) : u.TeclaImporte(control, tecla);
    else if (nombre == QLatin1String("Entero"))
        tecla = i == 101 ? MiModulo::FiltroNumerico(tecla) : u.TeclaEntero(control, tecla);
    else if (nombre == QLatin1String("Fecha"))
        tecla = u.TeclaFecha(control, tecla);
    if (tecla) Ventana::Control_KeyPress(control, tecla);
}

bool Frm_AgenPer::Check_Datos() const
{
    for (QLineEdit* e : {Text1(10), Text1(12), Entero(0), Text1(3)})
        if (e->text().trimmed().isEmpty()) return false;
    if (Combo10->currentText().isEmpty() || Txt_NumAgente->text().isEmpty()) return false;
    for (QLineEdit* e : {Contribuyente0, Fecha(0), Numero(100), Numero(102)})
        if (e->text().isEmpty()) return false;
    return true;
}

// ---- New, save, delete -----------------------------------------------------------------------

void Frm_AgenPer::ClearForm()
{
    Cbox_Buscar->clear();
    Cbox_Buscar->setEditText(QString());
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("AgPer"));
    AgPer_ID->clear();
    MiModulo::Datos().CargarControles(this, sentenciaAgente(), QStringLiteral("CP01"));
    Contribuyente0->setFocus();
    Recordset rs;
    if (MiModulo::Datos().AbrirConsulta(QStringLiteral("Select CMD_NumAgentePercepcion FROM Cmd WHERE Cmd_ID = %1")
                                            .arg(AbrirModulos::ValorNumerico(Cmd_ID->text())),
                                        rs) == 1) {
        Txt_NumAgente->setText(rs.Eof() ? QString() : rs.Texto(QStringLiteral("CMD_NumAgentePercepcion")));
        rs.Close();
    } else {
        Dlg::MsgBox(QStringLiteral("Error al acceder a la base de dato..."), Dlg::vbOKOnly, QString(), this);
    }
    if (Txt_NumAgente->text().isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Error al buscar el Número de Agente de Percepción..."), Dlg::vbOKOnly, QString(),
                    this);
        reject();
    }
}

void Frm_AgenPer::Cmd_Alta_Click()
{
    ClearForm();
    Contribuyente0->setFocus();
}

Frm_AgenPer::Guardado Frm_AgenPer::Cmd_Guardar_Click()
{
    const qlonglong key = clave();
    if (key > 0) {
        const R::Marcas m = R::LeerMarcas(MiModulo::Datos(), key, R::kPercepcion);
        if (m.estado != R::Marcas::Libre) {
            const bool error = m.estado == R::Marcas::ErrorLectura;
            Dlg::MsgBox(R::MensajeMarcasGuardar(m), error ? Dlg::vbOKOnly : Dlg::vbCritical, QString(), this);
            return error ? Guardado::Fallido : Guardado::Declarado;
        }
    }
    Ocupado ocupado(ocupado_);
    if (!Check_Datos()) {
        Dlg::MsgBox(kIncompleto, Dlg::vbOKOnly, QString(), this);
        Contribuyente0->setFocus();
        return Guardado::Incompleto;
    }
    // A row that hangs on no registration row would be found by no search.
    const qlonglong cp01 = AbrirModulos::ValorNumerico(CP01_ID->text());
    if (cp01 <= 0) {
        Dlg::MsgBox(kErrorGuardar, Dlg::vbOKOnly, QString(), this);
        return Guardado::Fallido;
    }
    Espera espera(this);
    const QVariant columna = Txt_NumAgente->property("DataField");
    Txt_NumAgente->setProperty("DataField", QStringLiteral("AgPer_NumAgPercep"));
    qlonglong nueva = 0;
    bool hecho = false;
    {
        Transaccion t(MiModulo::Datos());
        if (t.Iniciada()) {
            nueva = MiModulo::Datos().GuardarControles(
                this, QStringLiteral("Select * FROM Form_AgentPercepcion Where AgPer_ID = %1").arg(key),
                QStringLiteral("AgPer_ID"), QStringLiteral("CP01_ID"), cp01, QStringLiteral("AgPer"));
            hecho = nueva > 0 && !MiModulo::Datos().HuboError() && t.Confirmar();
        }
    }
    Txt_NumAgente->setProperty("DataField", columna);
    if (!hecho) {
        // The screen keeps what was typed and the former key.
        Dlg::MsgBox(kErrorGuardar, Dlg::vbOKOnly, QString(), this);
        return Guardado::Fallido;
    }
    AgPer_ID->setText(QString::number(nueva));
    Cmd_Alta->setFocus();
    return Guardado::Hecho;
}

void Frm_AgenPer::Cmd_Borrar_Click()
{
    const qlonglong key = clave();
    if (key <= 0) {
        ClearForm();
        return;
    }
    const R::Marcas m = R::LeerMarcas(MiModulo::Datos(), key, R::kPercepcion);
    if (m.estado != R::Marcas::Libre) {
        Dlg::MsgBox(R::MensajeMarcasBorrar(m), m.estado == R::Marcas::ErrorLectura ? Dlg::vbOKOnly : Dlg::vbCritical,
                    QString(), this);
        return;
    }
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar ") + Contribuyente0->text() + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbInformation, QString(), this) != Dlg::vbYes) {
        MostrarMensaje(QStringLiteral("Operación cancelada por el usuario..."), 2000);
        return;
    }
    Espera espera(this);
    const QString r = MiModulo::Datos().Ejecutar(
        QStringLiteral("Delete from Form_AgentPercepcion Where AgPer_ID = %1").arg(key), QStringLiteral("OK"));
    ClearForm();
    if (r.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
        MostrarMensaje(QStringLiteral("Error\r\nOperación cancelada por el sistema..."), 2000);
}

// ---- Search ------------------------------------------------------------------------------------

void Frm_AgenPer::Cmb_Buscar_Click()
{
    {
        Ocupado ocupado(ocupado_);
        Espera espera(this);
        MostrarMensaje(QStringLiteral("Buscando..."), 0);
        QString patron = MiModulo::Util().PrepararBusqueda(Cbox_Buscar->currentText(), QString());
        patron.replace(QLatin1Char(' '), QLatin1Char('%'));
        MiModulo::Datos().LlenarComboClave(
            R::SentenciaBusqueda(AbrirModulos::ValorNumerico(Cmd_ID->text()), patron, R::kPercepcion), Cbox_Buscar,
            QStringLiteral("AgPer_Fecha_Percepcion;,;AgPer_Contribuyente"), QStringLiteral("AgPer_ID"), ProgressBar1);
    }
    if (Cbox_Buscar->count() == 0)
        AgPer_ID->clear(); // the fields stay: the next save inserts them as a new row
    else
        Cbox_Buscar_Click();
    OcultarMensaje();
}

void Frm_AgenPer::Cbox_Buscar_Click()
{
    if (ocupado_ || Cbox_Buscar->currentIndex() < 0) return;
    Ocupado ocupado(ocupado_);
    const qlonglong key = Cbox_Buscar->currentData().toLongLong();
    AgPer_ID->setText(QString::number(key));
    MiModulo::Datos().CargarControles(
        this,
        QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(this, QStringLiteral("CP01")) +
            QStringLiteral("  FROM Form_Cp01 INNER JOIN Form_AgentPercepcion ON Form_Cp01.CP01_ID = "
                           "Form_AgentPercepcion.CP01_ID  WHERE Form_AgentPercepcion.AgPer_ID = %1")
                .arg(key),
        QStringLiteral("CP01"));
    MiModulo::Datos().CargarControles(this,
                                      QStringLiteral("Select * from Form_AgentPercepcion Where AgPer_ID = %1").arg(key),
                                      QStringLiteral("AgPer"));
    if (VB::IsNumeric(Numero(101)->text()))
        Numero(101)->setText(Importacion::FormatoAlicuota(VB::CDbl(Numero(101)->text())));
}

void Frm_AgenPer::Command1_Click()
{
    const QString terna = Frm_AgenBuscar::Elegir(this, QStringLiteral("Percepcion"));
    if (!terna.isEmpty()) LlenarDesdeTerna(terna);
}

void Frm_AgenPer::LlenarDesdeTerna(const QString& terna)
{
    MiModulo::Datos().CargarControles(this, R::SentenciaPorTerna(terna, R::kPercepcion), QStringLiteral("AgPer"));
    vaciarOperacion();
    Fecha(0)->setFocus();
}

void Frm_AgenPer::Cmd_Importar_Click()
{
    RegistroComun::Importar(this, CP01_ID->text(), QStringLiteral("Form_AgentPercepcion"), QStringLiteral("AgPer_ID"));
}

// ---- The way in ----------------------------------------------------------------------------------

void AbrirRegistroPercepciones(QWidget* dueno, const QString& numAgente, const QString& cp01Id)
{
    EntradaAgenPer e;
    e.numAgente = numAgente;
    e.cp01Id = QString::number(AbrirModulos::ValorNumerico(cp01Id));
    if (Frm_Principal* p = VentanaPrincipal()) {
        e.cmdId = Frm_Principal::ValorCmdID(p->Cmd_ID->text());
        e.contribuyente = p->Lab_Contribuyente_Selecc->text();
    }
    Frm_AgenPer f(e, dueno);
    f.MostrarModal(dueno);
}
