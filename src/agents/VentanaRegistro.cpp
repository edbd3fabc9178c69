#include "agents/VentanaRegistro.h"

#include "agents/EstadoVentana.h"
#include "agents/Frm_AgenBuscar.h"
#include "agents/ImportacionRegistro.h"
#include "agents/RegistroComun.h"
#include "platform/AccesoDatos.h"
#include "platform/AnchoTecleo.h"
#include "platform/AnchoTextos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "platform/SeleccionAlEntrar.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"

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
namespace R = ReglasRetencion;

namespace {
const QString kErrorGuardar = QStringLiteral("Error al guardar los datos...");
QString L(const char* texto) { return QString::fromUtf8(texto); }
} // namespace

VentanaRegistro::VentanaRegistro(const Textos& textos, QWidget* padre) : Ventana(padre), textos_(textos) {}

VentanaRegistro::~VentanaRegistro() = default;

QLineEdit* VentanaRegistro::campo(const QString& nombre, int indice) const
{
    return Ctl<QLineEdit>(this, nombre, indice);
}
QLineEdit* VentanaRegistro::Text1(int i) const { return campo(QStringLiteral("Text1"), i); }
QLineEdit* VentanaRegistro::Entero(int i) const { return campo(QStringLiteral("Entero"), i); }
QLineEdit* VentanaRegistro::Numero(int i) const { return campo(QStringLiteral("Numero"), i); }
QLineEdit* VentanaRegistro::Fecha(int i) const { return campo(QStringLiteral("Fecha"), i); }
qlonglong VentanaRegistro::clave() const { return AbrirModulos::ValorNumerico(etiquetaClave_->text()); }

// ---- Building ---------------------------------------------------------------------------------

QLabel* VentanaRegistro::crearEtiquetasOcultas(const QString& cp01Id)
{
    auto etiquetaOculta = [this](const QString& nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(nombre);
        l->hide();
        return l;
    };
    etiquetaClave_ = etiquetaOculta(L(textos_.clave));
    CP01_ID = etiquetaOculta(QStringLiteral("CP01_ID"));
    Cmd_ID = etiquetaOculta(QStringLiteral("Cmd_ID"));
    CP01_ID->setText(cp01Id);
    return etiquetaClave_;
}

void VentanaRegistro::crearMarcoAgente(const char* titulo, const char* columna, const char* etiqueta,
                                       const QString& numero)
{
    Frame1[0] = new QGroupBox(L(titulo), this);
    Frame1[0]->setObjectName(QStringLiteral("Frame1_0"));
    Frame1[0]->setStyleSheet(QString::fromLatin1(kGris));
    Txt_NumAgente = RegistroComun::MarcoAgente(Frame1[0], L(columna), L(etiqueta), numero);
}

void VentanaRegistro::crearMarcoContraparte(const char* titulo)
{
    Frame1[1] = new QGroupBox(L(titulo), this);
    Frame1[1]->setObjectName(QStringLiteral("Frame1_1"));
    Frame1[1]->setStyleSheet(QString::fromLatin1(kAmarillo));
    const RegistroComun::Contraparte c = RegistroComun::MarcoContraparte(Frame1[1], L(textos_.reglas.prefijo));
    Command1 = c.buscar;
    Contribuyente0 = c.contribuyente;
    CUIT0 = c.cuit;
    IngBrut0 = c.ingBrutos;
    Combo10 = c.provincia;
}

void VentanaRegistro::crearMarcoOperacion(std::initializer_list<CampoOperacion> campos)
{
    Frame1[2] = new QGroupBox(QStringLiteral("Datos de la Operación"), this);
    Frame1[2]->setObjectName(QStringLiteral("Frame1_2"));
    Frame1[2]->setStyleSheet(QString::fromLatin1(kAmarillo));
    auto* g = new QGridLayout(Frame1[2]);
    QWidget* f = Frame1[2];
    for (const CampoOperacion& d : campos) {
        auto* e = new QLineEdit(f);
        e->setObjectName(NombreControl(QString::fromLatin1(d.nombre), d.indice));
        e->setProperty("DataField", QString::fromLatin1(d.columna));
        FijarAnchoTecleo(e, d.ancho);
        g->addWidget(new QLabel(L(d.etiqueta), f), d.fila, d.col);
        g->addWidget(e, d.fila, d.col + 1, 1, d.ancho_columnas);
        // A date or a number at its full width of digits is read whole beside
        // the figures, which take the row's room first.
        if (QString::fromLatin1(d.nombre) == QLatin1String("Fecha"))
            AnchoParaElMasLargo(e, {QStringLiteral("00/00/0000")});
        else if (QString::fromLatin1(d.nombre) == QLatin1String("Entero"))
            AnchoParaElMasLargo(e, {QString(d.ancho, QLatin1Char('0'))});
        if (QString::fromLatin1(d.nombre) == QLatin1String("Numero")) {
            e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            FijarFormatoDato(e, d.indice == 101 ? Importacion::kFormatoAlicuota : Importacion::kFormatoImporte);
            if (d.indice != 101) FijarEnterosImporte(e, R::kEnterosImporte);
            // A stored figure at its field's capacity, sign included (an
            // import may store a negative one), is shown whole.
            if (d.indice == 101)
                AnchoParaCifra(e, R::kEnterosAlicuota, R::kDecimalesAlicuota, true);
            else
                AnchoParaCifra(e, R::kEnterosImporte, 2, true);
            // An amount or rate is typed over whole, however it is entered (a
            // click too): a digit after "0,0000" is refused, one after an
            // amount multiplies it.
            SeleccionarAlEntrar(e);
        }
    }
}

void VentanaRegistro::crearNota(const char* texto)
{
    Label2 = new QLabel(L(texto), this);
    Label2->setObjectName(QStringLiteral("Label2"));
}

void VentanaRegistro::crearBusqueda()
{
    Cbox_Buscar = new QComboBox(this);
    Cbox_Buscar->setObjectName(QStringLiteral("Cbox_Buscar"));
    Cbox_Buscar->setEditable(true);
    Cbox_Buscar->setInsertPolicy(QComboBox::NoInsert);
    FijarTextoLibre(Cbox_Buscar, true); // a typed name stays to be searched
    Cmb_Buscar = crearBoton("Cmb_Buscar", "&Buscar", nullptr);
}

QPushButton* VentanaRegistro::crearBoton(const char* nombre, const char* texto, const char* pista)
{
    auto* b = new QPushButton(L(texto), this);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    if (pista) FijarTextoEstado(b, L(pista));
    return b;
}

void VentanaRegistro::crearBarra()
{
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(8);
}

void VentanaRegistro::disponer(std::initializer_list<QWidget*> marcos, std::initializer_list<QPushButton*> botones)
{
    auto* lay = new QVBoxLayout(this);
    auto* busqueda = new QHBoxLayout;
    busqueda->addWidget(new QLabel(QStringLiteral("Buscar"), this));
    busqueda->addWidget(Cbox_Buscar, 1);
    busqueda->addWidget(Cmb_Buscar);
    lay->addLayout(busqueda);
    lay->addWidget(ProgressBar1);
    for (QWidget* m : marcos) lay->addWidget(m);
    lay->addWidget(Label2);
    auto* fila = new QHBoxLayout;
    for (QPushButton* b : botones) fila->addWidget(b);
    lay->addLayout(fila);
    lay->addSpacing(24); // room for the status strip
}

void VentanaRegistro::conectarCampos(std::initializer_list<int> enteros, std::initializer_list<int> fechas)
{
    for (int i : {100, 101, 102})
        AlValidar(Numero(i), [this, i] {
            validarNumero(Numero(i));
            return true;
        });
    for (int i : enteros)
        AlValidar(Entero(i), [this, i] {
            validarEntero(Entero(i));
            return true;
        });
    for (int i : fechas) AlValidar(Fecha(i), [this, i] { return !MiModulo::Util().ValidarFecha(Fecha(i)); });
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

    // "Salir" leaves, and "Nuevo" starts over, whatever a box holds: a CUIT
    // its check refuses is given up with the rest of what was typed.
    FijarSalida(Cmd_Aceptar);
    FijarCausaValidacion(Cmd_Alta, false);
    connect(Cmd_Alta, &QPushButton::clicked, this, &VentanaRegistro::Cmd_Alta_Click);
    connect(Cmd_Guardar, &QPushButton::clicked, this, [this] { Cmd_Guardar_Click(); });
    connect(Cmd_Borrar, &QPushButton::clicked, this, &VentanaRegistro::Cmd_Borrar_Click);
    connect(Cmd_Importar, &QPushButton::clicked, this, &VentanaRegistro::Cmd_Importar_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Com_Help, &QPushButton::clicked, this, [this] { Ayuda::Mostrar(HelpContextID()); });
    connect(Cmb_Buscar, &QPushButton::clicked, this, &VentanaRegistro::Cmb_Buscar_Click);
    connect(Cbox_Buscar, QOverload<int>::of(&QComboBox::activated), this, [this](int) { Cbox_Buscar_Click(); });
    connect(Command1, &QPushButton::clicked, this, &VentanaRegistro::Command1_Click);
}

void VentanaRegistro::cargarVacio(const QString& sqlVacio)
{
    Mensaje()->raise();
    FijarTag(Combo10, MiModulo::Datos().LlenarCombo(Combo10, QStringLiteral("Select Provincia FROM Provincias ")));
    Combo10->setCurrentIndex(-1);
    Combo10->setEditText(QString());
    MiModulo::Datos().CargarControles(this, sqlVacio, L(textos_.reglas.prefijo));
}

// ---- Life cycle -------------------------------------------------------------------------------

QString VentanaRegistro::SentenciaAgente() const
{
    return QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(const_cast<VentanaRegistro*>(this), "CP01") +
        QStringLiteral(" FROM Form_Cp01 WHERE CP01_ID = %1").arg(AbrirModulos::ValorNumerico(CP01_ID->text()));
}

void VentanaRegistro::cargarAgente(qlonglong cmdId)
{
    MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    {
        Espera espera(this);
        Cmd_ID->setText(QString::number(cmdId));
        // A later activation that cannot read keeps what an earlier one read.
        if (MiModulo::Datos().CargarControles(this,
                                              QStringLiteral("Select ") +
                                                  MiModulo::Datos().ListaCampos(this, QStringLiteral("Cp01")) +
                                                  QStringLiteral(" FROM Form_Cp01 Where CMD_ID = %1 AND Cp01_ID = %2")
                                                      .arg(cmdId)
                                                      .arg(AbrirModulos::ValorNumerico(CP01_ID->text())),
                                              QStringLiteral("CP01")))
            agenteLeido_ = true;
    }
    OcultarMensaje();
    Contribuyente0->setFocus();
}

bool VentanaRegistro::agenteAlDia()
{
    // What the opening could not read is read at the action that needs it:
    // a certificate never goes out without its agent.
    if (!agenteLeido_)
        agenteLeido_ = MiModulo::Datos().CargarControles(this, SentenciaAgente(), QStringLiteral("CP01"));
    return agenteLeido_;
}

// ---- Amounts and fields -----------------------------------------------------------------------

void VentanaRegistro::calcularImportes()
{
    const R::Importes i = R::CalcularImportes(Numero(100)->text(), Numero(101)->text());
    Numero(100)->setText(i.base);
    Numero(101)->setText(i.alicuota);
    Numero(102)->setText(i.importe);
}

void VentanaRegistro::validarNumero(QLineEdit* e)
{
    const LecturaValores::Tecleado v = e == Numero(101) ? R::LeerAlicuota(e->text()) : R::LeerImporte(e->text());
    if (v.estado == LecturaValores::Tecleado::NoNumero) e->clear();
    calcularImportes();
}

void VentanaRegistro::validarEntero(QLineEdit* e)
{
    if (!VB::IsNumeric(e->text())) e->setText(R::OrdenarEntero(e->text()));
}

bool VentanaRegistro::validarCaja(MaskEdBox* caja, bool cuit)
{
    // A wrong number is told and kept as typed.
    if (!(cuit ? MiModulo::CUITValidado(this, caja) : MiModulo::IngBrutosValidado(this, caja))) return false;
    const QString propio = cuit ? Text1(15)->text() : Text1(14)->text();
    if (R::EsAutoretencion(caja->Text(), propio)) {
        Dlg::MsgBox(L(textos_.autoagente), Dlg::vbOKOnly, QString(), this);
        return false;
    }
    return true;
}

void VentanaRegistro::llenarPorCaja(bool cuit)
{
    if (clave() > 0) return;
    MaskEdBox* esta = cuit ? CUIT0 : IngBrut0;
    MaskEdBox* otra = cuit ? IngBrut0 : CUIT0;
    const bool completa = cuit ? MiModulo::CUITCorrecto(esta->Text()) : MiModulo::IngBrutosCorrecto(esta->Text());
    const QString resto = otra->Text().trimmed();
    const bool otraVacia =
        resto.isEmpty() || resto == QString(otra->Mask()).replace(QLatin1Char('#'), QLatin1Char('_'));
    if (!completa || !otraVacia) return;
    const QString sql = cuit ? R::SentenciaPorCuit(esta->Text(), textos_.reglas)
                             : R::SentenciaPorIngBrutos(esta->Text(), textos_.reglas);
    Recordset rs;
    if (MiModulo::Datos().AbrirConsulta(sql, rs) != 1) {
        // Unread is not unknown: the fields stay, and the user is told why none came.
        MostrarFalla(MiModulo::ConMotivoBase(QStringLiteral("Error al acceder a la base de datos...")));
        return;
    }
    if (rs.Eof()) return; // nothing known: the fields stay
    rs.Close();
    if (!MiModulo::Datos().CargarControles(this, sql, L(textos_.reglas.prefijo))) return;
    vaciarOperacion();
}

void VentanaRegistro::avisarPagos()
{
    const QDate fecha = VB::CDate(Fecha(0)->text());
    if (!fecha.isValid()) return;
    const QString aviso = R::AvisoPagos(
        R::ContarPagosDelMes(MiModulo::Datos(), AbrirModulos::ValorNumerico(Cmd_ID->text()), fecha, textos_.reglas),
        textos_.reglas);
    if (!aviso.isEmpty()) Dlg::MsgBox(aviso, Dlg::vbOKOnly, QString(), this);
}

void VentanaRegistro::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    if (control == CUIT0)
        CUIT0->SetMask(MiModulo::kMascaraCUIT);
    else if (control == IngBrut0)
        IngBrut0->SetMask(MiModulo::kMascaraIngBrutos);
    else if (NombreBase(control) == QLatin1String("Numero"))
        static_cast<QLineEdit*>(control)->selectAll();
}

void VentanaRegistro::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    if (control == CUIT0)
        llenarPorCaja(true);
    else if (control == IngBrut0)
        llenarPorCaja(false);
    else if (control == Fecha(0))
        avisarPagos();
}

void VentanaRegistro::Control_KeyPress(QWidget* control, int& tecla)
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
    if (nombre == QLatin1String("Numero")) {
        const bool importe = i == 100 || (i == 102 && textos_.teclaImporteEnImporte);
        tecla = importe ? u.TeclaImporte(control, tecla) : u.TeclaNumero(control, tecla);
    } else if (nombre == QLatin1String("Entero")) {
        tecla = i == 101 ? MiModulo::FiltroNumerico(tecla) : u.TeclaEntero(control, tecla);
    } else if (nombre == QLatin1String("Fecha")) {
        tecla = u.TeclaFecha(control, tecla);
    }
    if (tecla) Ventana::Control_KeyPress(control, tecla);
}

// ---- New, save, delete ------------------------------------------------------------------------

void VentanaRegistro::ClearForm()
{
    OlvidarPendiente();
    Cbox_Buscar->clear();
    Cbox_Buscar->setEditText(QString());
    MiModulo::Datos().LimpiarControles(this, L(textos_.reglas.prefijo));
    etiquetaClave_->clear();
    // A read that fails (told by the load) keeps the agent and its number as
    // they were: the cause is shown once.
    const bool leido = MiModulo::Datos().CargarControles(this, SentenciaAgente(), QStringLiteral("CP01"));
    if (leido) agenteLeido_ = true;
    Contribuyente0->setFocus();
    if (leido) {
        const QString columna = L(textos_.columnaCmd);
        Recordset rs;
        if (MiModulo::Datos().AbrirConsulta(QStringLiteral("Select %1 FROM Cmd WHERE Cmd_ID = %2")
                                                .arg(columna)
                                                .arg(AbrirModulos::ValorNumerico(Cmd_ID->text())),
                                            rs) == 1) {
            Txt_NumAgente->setText(rs.Eof() ? QString() : rs.Texto(columna));
            rs.Close();
        } else {
            Dlg::MsgBox(MiModulo::ConMotivoBase(QStringLiteral("Error al acceder a la base de dato...")), Dlg::vbOKOnly,
                        QString(), this);
        }
    }
    if (Txt_NumAgente->text().isEmpty()) {
        Dlg::MsgBox(L(textos_.sinNumAgente), Dlg::vbOKOnly, QString(), this);
        reject();
    }
}

void VentanaRegistro::Cmd_Alta_Click()
{
    ClearForm();
    Contribuyente0->setFocus();
}

VentanaRegistro::Guardado VentanaRegistro::rechazarMarcada(const MarcasDDJJ::Marcas& m, bool guardar)
{
    const qlonglong key = clave();
    const bool declarada = MarcasDDJJ::Declarada(m);
    Dlg::MsgBox(guardar ? R::MensajeMarcasGuardar(m) : R::MensajeMarcasBorrar(m),
                declarada ? Dlg::vbCritical : Dlg::vbOKOnly, QString(), this);
    // A row another program deleted is not stored again under a new key: the window keeps it shown.
    if (m.estado == MarcasDDJJ::Marcas::Borrada) quitarDeLista(key);
    // A declared row is shown as it was stored: what was typed over it cannot
    // be stored any more, and a certificate printed next prints the row.
    // One read finds it and shows it; a row gone meanwhile changes nothing shown.
    if (declarada) cargarFila(key);
    return declarada ? Guardado::Declarado : Guardado::Fallido;
}

VentanaRegistro::Guardado VentanaRegistro::Cmd_Guardar_Click()
{
    const qlonglong key = clave();
    if (key > 0) {
        const MarcasDDJJ::Marcas m = R::LeerMarcas(MiModulo::Datos(), key, textos_.reglas);
        if (m.estado != MarcasDDJJ::Marcas::Libre) return rechazarMarcada(m, true);
    }
    Ocupado ocupado(ocupado_);
    if (!Check_Datos()) {
        Dlg::MsgBox(L(textos_.incompleto), Dlg::vbOKOnly, QString(), this);
        Contribuyente0->setFocus();
        return Guardado::Incompleto;
    }
    // A row that hangs on no registration row would be found by no search.
    const qlonglong cp01 = AbrirModulos::ValorNumerico(CP01_ID->text());
    if (cp01 <= 0) {
        Dlg::MsgBox(Dlg::ConMotivo(kErrorGuardar, AbrirModulos::MotivoSinInscripcion()), Dlg::vbOKOnly, QString(),
                    this);
        return Guardado::Fallido;
    }
    Espera espera(this);
    const QVariant columna = Txt_NumAgente->property("DataField");
    Txt_NumAgente->setProperty("DataField", L(textos_.columnaNumAgente));
    const QString claveCol = L(textos_.clave);
    // The marks read above may have changed since (a declaration filed by
    // another program while the save waited for the file): the save relies
    // on those read inside its own transaction.
    MarcasDDJJ::Marcas dentro;
    dentro.estado = MarcasDDJJ::Marcas::Libre;
    const GuardadoEnTransaccion g = GuardarEnTransaccion(MiModulo::Datos(), [&]() -> qlonglong {
        if (key > 0) {
            dentro = R::LeerMarcas(MiModulo::Datos(), key, textos_.reglas);
            if (dentro.estado != MarcasDDJJ::Marcas::Libre) return 0;
        }
        return MiModulo::Datos().GuardarControles(
            this, QStringLiteral("Select * FROM %1 Where %2 = %3").arg(L(textos_.reglas.tabla), claveCol).arg(key),
            claveCol, QStringLiteral("CP01_ID"), cp01, L(textos_.reglas.prefijo));
    });
    const qlonglong nueva = g.clave;
    Txt_NumAgente->setProperty("DataField", columna);
    if (dentro.estado != MarcasDDJJ::Marcas::Libre) return rechazarMarcada(dentro, true);
    if (nueva <= 0) {
        // The screen keeps what was typed and the former key.
        Dlg::MsgBox(Dlg::ConMotivo(kErrorGuardar, g.motivo), Dlg::vbOKOnly, QString(), this);
        return Guardado::Fallido;
    }
    etiquetaClave_->setText(QString::number(nueva));
    Cmd_Alta->setFocus();
    return Guardado::Hecho;
}

void VentanaRegistro::Cmd_Borrar_Click()
{
    const qlonglong key = clave();
    if (key <= 0) {
        ClearForm();
        return;
    }
    const MarcasDDJJ::Marcas m = R::LeerMarcas(MiModulo::Datos(), key, textos_.reglas);
    if (m.estado != MarcasDDJJ::Marcas::Libre) {
        rechazarMarcada(m, false);
        return;
    }
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar ") + Contribuyente0->text() + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbInformation, QString(), this) != Dlg::vbYes) {
        MostrarMensaje(QStringLiteral("Operación cancelada por el usuario..."), 2000);
        return;
    }
    // Declared while the question was shown: the marks are read again inside the delete.
    MarcasDDJJ::Borrado b;
    {
        Espera espera(this);
        b = R::BorrarFila(MiModulo::Datos(), key, textos_.reglas);
    }
    if (b.marcas.estado != MarcasDDJJ::Marcas::Libre) {
        rechazarMarcada(b.marcas, false);
        return;
    }
    if (!b.hecho) {
        // The row is still stored: it stays on screen, as it is.
        MostrarFalla(Dlg::ConMotivo(QStringLiteral("Error\r\nOperación cancelada por el sistema..."), b.motivo));
        return;
    }
    ClearForm();
}

// ---- Search -----------------------------------------------------------------------------------

void VentanaRegistro::Cmb_Buscar_Click()
{
    bool leida = false;
    QString buscado;
    {
        Ocupado ocupado(ocupado_);
        Espera espera(this);
        MostrarMensaje(QStringLiteral("Buscando..."), 0);
        buscado = Cbox_Buscar->currentText();
        QString patron = MiModulo::Util().PrepararBusqueda(buscado, QString());
        patron.replace(QLatin1Char(' '), QLatin1Char('%'));
        leida = MiModulo::Datos().LlenarComboClave(
            R::SentenciaBusqueda(AbrirModulos::ValorNumerico(Cmd_ID->text()), patron, textos_.reglas), Cbox_Buscar,
            L(textos_.reglas.columnaFecha) + QStringLiteral(";,;") + L(textos_.reglas.prefijo) +
                QStringLiteral("_Contribuyente"),
            L(textos_.clave), ProgressBar1);
    }
    if (!leida) {
        // Nothing was read: the row on screen keeps its key (a stored row
        // stays stored, so "Guardar" updates it), the search text stays.
        MostrarFalla(MiModulo::ConMotivoBase(QStringLiteral("Error al acceder a la base de datos...")));
        return;
    }
    if (Cbox_Buscar->count() == 0)
        etiquetaClave_->clear(); // the fields stay: the next save inserts them as a new row
    else {
        Cbox_Buscar_Click();
        // The first row could not be shown and the one on screen is not
        // listed: the box shows what was searched, not a row it does not show.
        if (Cbox_Buscar->currentIndex() < 0) Cbox_Buscar->setEditText(buscado);
    }
    OcultarMensaje();
}

void VentanaRegistro::Cbox_Buscar_Click()
{
    if (ocupado_ || Cbox_Buscar->currentIndex() < 0) return;
    Ocupado ocupado(ocupado_);
    const qlonglong key = Cbox_Buscar->currentData().toLongLong();
    switch (cargarFila(key)) {
    case Agentes::Carga::Hecha:
        break;
    case Agentes::Carga::Borrada:
        // A row another program deleted since the list was read leaves the
        // list, and the window keeps what it showed.
        quitarDeLista(key);
        Agentes::DecirSinFila(this, true);
        break;
    case Agentes::Carga::Fallida:
        Cbox_Buscar->setCurrentIndex(Cbox_Buscar->findData(clave()));
        break;
    }
}

Agentes::Carga VentanaRegistro::cargarFila(qlonglong key)
{
    Ocupado ocupado(ocupado_);
    const QString tabla = L(textos_.reglas.tabla);
    const QString claveCol = L(textos_.clave);
    // The row and its registration row (its CP01_ID, the agent's identity)
    // come on screen together, and the key with them: a read that fails (told
    // by the load) leaves the row shown whole, under its own key and
    // registration row, so "Guardar" stores it over itself and nowhere else,
    // and the list goes back to naming it. The same read finds the row: one
    // another program deletes just before it changes no box, rather than
    // loading as empty boxes under its key.
    bool hay = false;
    if (!MiModulo::Datos().CargarControles(
            this,
            {{QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(this, QStringLiteral("CP01")) +
                  QStringLiteral("  FROM Form_Cp01 INNER JOIN %1 ON Form_Cp01.CP01_ID = %1.CP01_ID  WHERE %1.%2 = %3")
                      .arg(tabla, claveCol)
                      .arg(key),
              QStringLiteral("CP01")},
             {QStringLiteral("Select * from %1 Where %2 = %3").arg(tabla, claveCol).arg(key),
              L(textos_.reglas.prefijo)}},
            &hay))
        return Agentes::Carga::Fallida;
    if (!hay) return Agentes::Carga::Borrada;
    etiquetaClave_->setText(QString::number(key));
    return Agentes::Carga::Hecha;
}

void VentanaRegistro::quitarDeLista(qlonglong key)
{
    const QSignalBlocker b(Cbox_Buscar);
    const QString texto = Cbox_Buscar->currentText();
    const int i = Cbox_Buscar->findData(key);
    if (i >= 0) Cbox_Buscar->removeItem(i);
    const int actual = Cbox_Buscar->findData(clave());
    Cbox_Buscar->setCurrentIndex(actual);
    if (actual < 0) Cbox_Buscar->setEditText(texto);
}

void VentanaRegistro::Command1_Click()
{
    const QString terna = Frm_AgenBuscar::Elegir(this, L(textos_.buscador));
    if (terna.isEmpty()) return;
    LlenarDesdeTerna(terna);
    // The picker's closing activates this window, and the activation puts the
    // focus on the name box. Here that activation runs once this handler is
    // done, not before it as it did where the register was first written; the
    // picker's focus is given again after it (posted events run in order), so
    // what the user types next goes into the date, not into the name.
    QTimer::singleShot(0, this, [this] { Fecha(0)->setFocus(Qt::OtherFocusReason); });
}

void VentanaRegistro::LlenarDesdeTerna(const QString& terna)
{
    // A read that fails (told by the load) leaves what was typed.
    if (!MiModulo::Datos().CargarControles(this, R::SentenciaPorTerna(terna, textos_.reglas),
                                           L(textos_.reglas.prefijo)))
        return;
    vaciarOperacion();
    Fecha(0)->setFocus();
}

void VentanaRegistro::Cmd_Importar_Click()
{
    RegistroComun::Importar(this, CP01_ID->text(), L(textos_.reglas.tabla), L(textos_.clave));
}
