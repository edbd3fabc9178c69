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
using Agentes::Ocupado;

namespace {
const QString kIncompleto = QStringLiteral(
    "Para poder almacenar los datos es necesario tener completo Contribuyente, Calle, Número, Código Postal, "
    "Localidad, Provincia, Fecha Retención, Base Imponible, Alicuota, Importe Retenido...");
const QString kErrorGuardar = QStringLiteral("Error al guardar los datos...");
const char* const kAmarillo = "QLineEdit, QComboBox { background: #FFFFE0; }";
const char* const kGris = "QLineEdit { background: #E0E0E0; }";

} // namespace

Frm_AgenRet::Frm_AgenRet(const EntradaAgenRet& entrada, QWidget* padre) : Ventana(padre), entrada_(entrada)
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

    // ---- Field checks on leaving.
    for (int i : {100, 101, 102})
        AlValidar(Numero(i), [this, i] {
            validarNumero(Numero(i));
            return true;
        });
    for (int i : {0, 2, 100, 101})
        AlValidar(Entero(i), [this, i] {
            validarEntero(Entero(i));
            return true;
        });
    for (int i : {0, 1}) AlValidar(Fecha(i), [this, i] { return !MiModulo::Util().ValidarFecha(Fecha(i)); });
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

    connect(Cmd_Alta, &QPushButton::clicked, this, &Frm_AgenRet::Cmd_Alta_Click);
    connect(Cmd_Guardar, &QPushButton::clicked, this, [this] { Cmd_Guardar_Click(); });
    connect(Cmd_Borrar, &QPushButton::clicked, this, &Frm_AgenRet::Cmd_Borrar_Click);
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_AgenRet::Cmd_Imprimir_Click);
    connect(Cmd_Importar, &QPushButton::clicked, this, &Frm_AgenRet::Cmd_Importar_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Com_Help, &QPushButton::clicked, this, [] { Ayuda::Mostrar(kAyuda); });
    connect(Cmb_Buscar, &QPushButton::clicked, this, &Frm_AgenRet::Cmb_Buscar_Click);
    connect(Cbox_Buscar, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Cbox_Buscar_Click(); });
    connect(Command1, &QPushButton::clicked, this, &Frm_AgenRet::Command1_Click);

    // Form_Load: provinces, empty row fields, a fresh random source.
    Mensaje()->raise();
    FijarTag(Combo10, MiModulo::Datos().LlenarCombo(Combo10, QStringLiteral("Select Provincia FROM Provincias ")));
    Combo10->setCurrentIndex(-1);
    Combo10->setEditText(QString());
    MiModulo::Datos().CargarControles(this, QStringLiteral("Select * from Form_AgentRetencion Where AgRet_ID = -1 "),
                                      QStringLiteral("AgRet"));
    resize(820, 640);
    AlActivar([this] { Form_Activate(); });
}

Frm_AgenRet::~Frm_AgenRet() = default;

QLineEdit* Frm_AgenRet::campo(const QString& nombre, int indice) const { return Ctl<QLineEdit>(this, nombre, indice); }
QLineEdit* Frm_AgenRet::Text1(int i) const { return campo(QStringLiteral("Text1"), i); }
QLineEdit* Frm_AgenRet::Entero(int i) const { return campo(QStringLiteral("Entero"), i); }
QLineEdit* Frm_AgenRet::Numero(int i) const { return campo(QStringLiteral("Numero"), i); }
QLineEdit* Frm_AgenRet::Fecha(int i) const { return campo(QStringLiteral("Fecha"), i); }
VSPrinter* Frm_AgenRet::VSPrinter1() const { return Vista->VSPrinter1(); }

bool Frm_AgenRet::Activada() const { return !Cmd_ID->text().isEmpty(); }
qlonglong Frm_AgenRet::clave() const { return AbrirModulos::ValorNumerico(AgRet_ID->text()); }

// ---- Life cycle ---------------------------------------------------------------------

void Frm_AgenRet::resizeEvent(QResizeEvent* ev)
{
    Ventana::resizeEvent(ev);
    if (Vista) Vista->setGeometry(rect());
}

QString Frm_AgenRet::SentenciaAgente() const
{
    return QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(const_cast<Frm_AgenRet*>(this), "CP01") +
        QStringLiteral(" FROM Form_Cp01 WHERE CP01_ID = %1").arg(AbrirModulos::ValorNumerico(CP01_ID->text()));
}

void Frm_AgenRet::Form_Activate()
{
    MiModulo::Util().PrepararFormulario(this);
    if (Activada()) return;
    setWindowTitle(QStringLiteral("Constancia de Retención ") + entrada_.contribuyente);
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

// ---- Amounts and fields ----------------------------------------------------------------

void Frm_AgenRet::Calc_ImpRetenido()
{
    const ReglasRetencion::Importes i = ReglasRetencion::CalcularImportes(Numero(100)->text(), Numero(101)->text());
    Numero(100)->setText(i.base);
    Numero(101)->setText(i.alicuota);
    Numero(102)->setText(i.importe);
}

void Frm_AgenRet::validarNumero(QLineEdit* e)
{
    if (!VB::IsNumeric(e->text())) e->clear();
    Calc_ImpRetenido();
}

void Frm_AgenRet::validarEntero(QLineEdit* e)
{
    if (!VB::IsNumeric(e->text())) e->setText(ReglasRetencion::OrdenarEntero(e->text()));
}

bool Frm_AgenRet::validarCaja(MaskEdBox* caja, bool cuit)
{
    if (!(cuit ? MiModulo::ValidaCUIT(caja) : MiModulo::ValidaIngBrutos(caja))) return false;
    const QString propio = cuit ? Text1(15)->text() : Text1(14)->text();
    if (ReglasRetencion::EsAutoretencion(caja->Text(), propio)) {
        Dlg::MsgBox(QStringLiteral("No se puede realizar una autoretención..."), Dlg::vbOKOnly, QString(), this);
        return false;
    }
    return true;
}

void Frm_AgenRet::llenarPorCaja(bool cuit)
{
    if (clave() > 0) return;
    MaskEdBox* esta = cuit ? CUIT0 : IngBrut0;
    MaskEdBox* otra = cuit ? IngBrut0 : CUIT0;
    const bool completa = cuit ? MiModulo::CUITCorrecto(esta->Text()) : MiModulo::IngBrutosCorrecto(esta->Text());
    const QString resto = otra->Text().trimmed();
    const bool otraVacia =
        resto.isEmpty() || resto == QString(otra->Mask()).replace(QLatin1Char('#'), QLatin1Char('_'));
    if (!completa || !otraVacia) return;
    cargarDesde(cuit ? ReglasRetencion::SentenciaPorCuit(esta->Text())
                     : ReglasRetencion::SentenciaPorIngBrutos(esta->Text()));
}

void Frm_AgenRet::cargarDesde(const QString& sql)
{
    Recordset rs;
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1 || rs.Eof()) return; // nothing known: the fields stay
    rs.Close();
    MiModulo::Datos().CargarControles(this, sql, QStringLiteral("AgRet"));
    vaciarOperacion();
}

void Frm_AgenRet::vaciarOperacion()
{
    for (QLineEdit* e : {Fecha(0), Numero(100), Numero(101), Numero(102), Entero(2), Text1(13), Fecha(1)}) e->clear();
}

void Frm_AgenRet::avisarPagos()
{
    const QDate fecha = VB::CDate(Fecha(0)->text());
    if (!fecha.isValid()) return;
    const QString aviso = ReglasRetencion::AvisoPagos(
        ReglasRetencion::ContarPagosDelMes(MiModulo::Datos(), AbrirModulos::ValorNumerico(Cmd_ID->text()), fecha));
    if (!aviso.isEmpty()) Dlg::MsgBox(aviso, Dlg::vbOKOnly, QString(), this);
}

void Frm_AgenRet::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    const QString nombre = NombreBase(control);
    const int i = IndiceControl(control);
    if (control == CUIT0) {
        CUIT0->SetMask(MiModulo::kMascaraCUIT);
    } else if (control == IngBrut0) {
        IngBrut0->SetMask(MiModulo::kMascaraIngBrutos);
    } else if (nombre == QLatin1String("Numero")) {
        static_cast<QLineEdit*>(control)->selectAll();
    } else if (control == Fecha(1) && Fecha(1)->text().isEmpty()) {
        Fecha(1)->setText(VB::CStr(Entorno::Hoy()));
    } else if (nombre == QLatin1String("Text1") && i == 13 && Text1(13)->text().isEmpty()) {
        Text1(13)->setText(Text1(3)->text());
        Text1(13)->selectAll();
    }
}

void Frm_AgenRet::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    if (control == CUIT0) {
        llenarPorCaja(true);
    } else if (control == IngBrut0) {
        llenarPorCaja(false);
    } else if (control == Fecha(0)) {
        avisarPagos();
    } else if (control == Fecha(1)) {
        QTimer::singleShot(0, Cmd_Guardar, [this] { Cmd_Guardar->setFocus(); });
    }
}

void Frm_AgenRet::Control_KeyPress(QWidget* control, int& tecla)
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
        tecla = i == 100 ? u.TeclaImporte(control, tecla) : u.TeclaNumero(control, tecla);
    else if (nombre == QLatin1String("Entero"))
        tecla = i == 101 ? MiModulo::FiltroNumerico(tecla) : u.TeclaEntero(control, tecla);
    else if (nombre == QLatin1String("Fecha"))
        tecla = u.TeclaFecha(control, tecla);
    if (tecla) Ventana::Control_KeyPress(control, tecla);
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

// ---- New, save, delete ---------------------------------------------------------------------

void Frm_AgenRet::ClearForm()
{
    Cbox_Buscar->clear();
    Cbox_Buscar->setEditText(QString());
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("AgRet"));
    AgRet_ID->clear();
    MiModulo::Datos().CargarControles(this, SentenciaAgente(), QStringLiteral("CP01"));
    Contribuyente0->setFocus();
    Recordset rs;
    if (MiModulo::Datos().AbrirConsulta(QStringLiteral("Select CMD_NumAgenteRetencion FROM Cmd WHERE Cmd_ID = %1")
                                            .arg(AbrirModulos::ValorNumerico(Cmd_ID->text())),
                                        rs) == 1) {
        Txt_NumAgente->setText(rs.Eof() ? QString() : rs.Texto(QStringLiteral("Cmd_NumAgenteRetencion")));
        rs.Close();
    } else {
        Dlg::MsgBox(QStringLiteral("Error al acceder a la base de dato..."), Dlg::vbOKOnly, QString(), this);
    }
    if (Txt_NumAgente->text().isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Error al buscar el Número de Agente de Retención..."), Dlg::vbOKOnly, QString(),
                    this);
        reject();
    }
}

void Frm_AgenRet::Cmd_Alta_Click()
{
    ClearForm();
    Contribuyente0->setFocus();
}

Frm_AgenRet::Guardado Frm_AgenRet::Cmd_Guardar_Click()
{
    const qlonglong key = clave();
    if (key > 0) {
        const ReglasRetencion::Marcas m = ReglasRetencion::LeerMarcas(MiModulo::Datos(), key);
        if (m.estado != ReglasRetencion::Marcas::Libre) {
            const bool error = m.estado == ReglasRetencion::Marcas::ErrorLectura;
            Dlg::MsgBox(ReglasRetencion::MensajeMarcasGuardar(m), error ? Dlg::vbOKOnly : Dlg::vbCritical, QString(),
                        this);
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
    Txt_NumAgente->setProperty("DataField", QStringLiteral("AgRet_NumAgReten"));
    qlonglong nueva = 0;
    bool hecho = false;
    {
        Transaccion t(MiModulo::Datos());
        if (t.Iniciada()) {
            nueva = MiModulo::Datos().GuardarControles(
                this, QStringLiteral("Select * FROM Form_AgentRetencion Where AgRet_ID = %1").arg(key),
                QStringLiteral("AgRet_ID"), QStringLiteral("CP01_ID"), cp01, QStringLiteral("AgRet"));
            hecho = nueva > 0 && !MiModulo::Datos().HuboError() && t.Confirmar();
        }
    }
    Txt_NumAgente->setProperty("DataField", columna);
    if (!hecho) {
        // The screen keeps what was typed and the former key.
        Dlg::MsgBox(kErrorGuardar, Dlg::vbOKOnly, QString(), this);
        return Guardado::Fallido;
    }
    AgRet_ID->setText(QString::number(nueva));
    Cmd_Alta->setFocus();
    return Guardado::Hecho;
}

void Frm_AgenRet::Cmd_Borrar_Click()
{
    const qlonglong key = clave();
    if (key <= 0) {
        ClearForm();
        return;
    }
    const ReglasRetencion::Marcas m = ReglasRetencion::LeerMarcas(MiModulo::Datos(), key);
    if (m.estado != ReglasRetencion::Marcas::Libre) {
        Dlg::MsgBox(ReglasRetencion::MensajeMarcasBorrar(m),
                    m.estado == ReglasRetencion::Marcas::ErrorLectura ? Dlg::vbOKOnly : Dlg::vbCritical, QString(),
                    this);
        return;
    }
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar ") + Contribuyente0->text() + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbInformation, QString(), this) != Dlg::vbYes) {
        MostrarMensaje(QStringLiteral("Operación cancelada por el usuario..."), 2000);
        return;
    }
    Espera espera(this);
    const QString r = MiModulo::Datos().Ejecutar(
        QStringLiteral("Delete from Form_AgentRetencion Where AgRet_ID = %1").arg(key), QStringLiteral("OK"));
    ClearForm();
    if (r.compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0)
        MostrarMensaje(QStringLiteral("Error\r\nOperación cancelada por el sistema..."), 2000);
}

// ---- Search ------------------------------------------------------------------------------------

void Frm_AgenRet::Cmb_Buscar_Click()
{
    {
        Ocupado ocupado(ocupado_);
        Espera espera(this);
        MostrarMensaje(QStringLiteral("Buscando..."), 0);
        QString patron = MiModulo::Util().PrepararBusqueda(Cbox_Buscar->currentText(), QString());
        patron.replace(QLatin1Char(' '), QLatin1Char('%'));
        MiModulo::Datos().LlenarComboClave(
            ReglasRetencion::SentenciaBusqueda(AbrirModulos::ValorNumerico(Cmd_ID->text()), patron), Cbox_Buscar,
            QStringLiteral("AgRet_Fecha_Retencion;,;AgRet_Contribuyente"), QStringLiteral("AgRet_ID"), ProgressBar1);
    }
    if (Cbox_Buscar->count() == 0)
        AgRet_ID->clear(); // the fields stay: the next save inserts them as a new row
    else
        Cbox_Buscar_Click();
    OcultarMensaje();
}

void Frm_AgenRet::Cbox_Buscar_Click()
{
    if (ocupado_ || Cbox_Buscar->currentIndex() < 0) return;
    Ocupado ocupado(ocupado_);
    const qlonglong key = Cbox_Buscar->currentData().toLongLong();
    AgRet_ID->setText(QString::number(key));
    MiModulo::Datos().CargarControles(
        this,
        QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(this, QStringLiteral("CP01")) +
            QStringLiteral("  FROM Form_Cp01 INNER JOIN Form_AgentRetencion ON Form_Cp01.CP01_ID = "
                           "Form_AgentRetencion.CP01_ID  WHERE Form_AgentRetencion.AgRet_ID = %1")
                .arg(key),
        QStringLiteral("CP01"));
    MiModulo::Datos().CargarControles(this,
                                      QStringLiteral("Select * from Form_AgentRetencion Where AgRet_ID = %1").arg(key),
                                      QStringLiteral("AgRet"));
    if (VB::IsNumeric(Numero(101)->text()))
        Numero(101)->setText(Importacion::FormatoAlicuota(VB::CDbl(Numero(101)->text())));
}

void Frm_AgenRet::Command1_Click()
{
    const QString terna = Frm_AgenBuscar::Elegir(this, QStringLiteral("Retencion"));
    if (!terna.isEmpty()) LlenarDesdeTerna(terna);
}

void Frm_AgenRet::LlenarDesdeTerna(const QString& terna)
{
    MiModulo::Datos().CargarControles(this, ReglasRetencion::SentenciaPorTerna(terna), QStringLiteral("AgRet"));
    vaciarOperacion();
    Fecha(0)->setFocus();
}

// ---- Import --------------------------------------------------------------------------------------

void Frm_AgenRet::Cmd_Importar_Click()
{
    RegistroComun::Importar(this, CP01_ID->text(), QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_ID"));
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
        Dlg::MsgBox(kIncompleto, Dlg::vbOKOnly, QString(), this);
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
