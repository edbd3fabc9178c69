#include "agents/Frm_AgenCred.h"

#include "agents/Frm_AgenCredAdd.h"
#include "agents/EstadoVentana.h"
#include "agents/ImportacionRegistro.h"
#include "platform/AnchoTextos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/PrimerCampo.h"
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

#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>
#include <utility>

using Agentes::Espera;

namespace {
const char* const kGris = "QLineEdit { background: #E0E0E0; }";
const QString kCancelado = QStringLiteral("Operación cancelada por el usuario...");
const QString kErrorSistema = QStringLiteral("Error\r\nOperación cancelada por el sistema...");
const QString kErrorDatos = QStringLiteral("Error al acceder a la base de datos...");
const QString kHabilitar = QStringLiteral("Seleccione \"Ver registros no impresos\" para habilitar éste botón...");
// The list's columns: the mark, then the editable fields by their query names.
const QStringList kCamposLista = {QString(),
                                  QStringLiteral("NumFactura"),
                                  QStringLiteral("Importe"),
                                  QStringLiteral("Fecha"),
                                  QStringLiteral("Contribuyente"),
                                  QStringLiteral("Domicilio"),
                                  QStringLiteral("Número"),
                                  QStringLiteral("Teléfono")};
QString SiNo(bool b) { return b ? QStringLiteral("Si") : QStringLiteral("No"); }

// The longest texts the lists show, for their columns' widths: the registers'
// texts at their input width, an amount at its capacity (twelve whole digits,
// as the registers and the credit take; the total of the pending list's 32
// rows in its footer), a full date.
QStringList Texto(int largo) { return {QString(largo, QLatin1Char('N'))}; }
QStringList Cifras(int largo) { return {QString(largo, QLatin1Char('0'))}; }
QStringList Importe() { return {Importacion::FormatoImporte(999999999999.99)}; }
QStringList Total() { return {Importacion::FormatoImporte(31999999999999.68)}; }
QStringList Alicuota() { return {Importacion::FormatoImporte(999.99)}; }
QStringList Fecha() { return {QStringLiteral("00/00/0000")}; }
// The declared lists' columns, in their query's order: contributor, invoice,
// date, base, rate, amount, street, number, telephone, return number and date.
QList<QStringList> MuestrasDeclaradas()
{
    return {Texto(35), Cifras(7), Fecha(), Importe(), Alicuota(), Importe(), Texto(50), Cifras(6), Cifras(10),
            Cifras(7), Fecha()};
}
} // namespace

Frm_AgenCred::Frm_AgenCred(const EntradaAgenCred& entrada, QWidget* padre)
    : Ventana(padre), entrada_(entrada), pendientes_(0, Credito::kFilas - 1, 0, Credito::kColumnas - 1)
{
    setObjectName(QStringLiteral("Frm_AgenCred"));
    setWindowTitle(QStringLiteral("Registro de Notas de Créditos"));
    setModal(true);
    SetVentanaDeDatos(true);

    CP01_ID = new QLabel(entrada_.cp01Id, this);
    CP01_ID->setObjectName(QStringLiteral("CP01_ID"));
    CP01_ID->hide();
    Cmd_ID = new QLabel(this);
    Cmd_ID->setObjectName(QStringLiteral("Cmd_ID"));
    Cmd_ID->hide();

    // ---- The agent's data, read-only.
    Frame1 = new QGroupBox(QStringLiteral("Datos Referenciales del Agente de Percepción/Retención"), this);
    Frame1->setObjectName(QStringLiteral("Frame1_0"));
    Frame1->setStyleSheet(QString::fromLatin1(kGris));
    {
        auto* g = new QGridLayout(Frame1);
        auto caja = [&](const QString& nombre, const QString& columna, const QString& etiqueta, int fila, int col,
                        int span = 1) {
            auto* e = new QLineEdit(Frame1);
            e->setObjectName(nombre);
            if (!columna.isEmpty()) e->setProperty("DataField", columna);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            g->addWidget(new QLabel(etiqueta, Frame1), fila, col);
            g->addWidget(e, fila, col + 1, 1, span);
            return e;
        };
        auto t = [&](int i, const char* columna, const char* etiqueta, int fila, int col, int span = 1) {
            return caja(NombreControl(QStringLiteral("Text1"), i), QString::fromLatin1(columna),
                        QString::fromUtf8(etiqueta), fila, col, span);
        };
        // Each box as wide as the longest value its column keeps (the
        // registration's input widths): the name and the e-mail on lines of
        // their own, the numbers together.
        auto largo = [](QLineEdit* e, const QStringList& muestras) { AnchoParaElMasLargo(e, muestras); };
        largo(t(0, "CP01_Contribuyente", "Contribuyente", 0, 0, 7), Texto(80));
        largo(t(15, "CP01_CUIT", "CUIT", 1, 0), {QStringLiteral("00-00000000/0")});
        largo(t(14, "CP01_IngBrut", "Ingresos Brutos", 1, 2), {QStringLiteral("000-000000/00")});
        largo(t(35, "CP01_DomFisc_Domicilio", "Domicilio - Calle", 2, 0, 3), Texto(50));
        largo(t(36, "CP01_DomFisc_DomNumero", "Número", 2, 4), Cifras(6));
        largo(t(37, "CP01_DomFisc_Monoblock", "Monoblock", 2, 6), {QString(6, QLatin1Char('W'))});
        largo(t(38, "CP01_DomFisc_Planta", "PTA", 3, 0), {QString(2, QLatin1Char('W'))});
        largo(t(39, "CP01_DomFisc_Depto", "Dpto", 3, 2), {QString(4, QLatin1Char('W'))});
        largo(t(40, "CP01_DomFisc_Piso", "Piso", 3, 4), Cifras(2));
        largo(t(41, "CP01_DomFisc_Oficina", "Oficina", 3, 6), {QString(4, QLatin1Char('W'))});
        largo(t(16, "CP01_DomFisc_Te_Caract", "Carac. Te.", 4, 0), Cifras(6));
        largo(t(17, "CP01_DomFisc_Telefono", "Número Te", 4, 2), Cifras(14));
        largo(t(18, "CP01_DomFisc_CodPostal", "C. Postal", 4, 4), Cifras(5));
        largo(t(42, "CP01_DomFisc_Localidad", "Localidad", 5, 0, 3), Texto(25));
        largo(t(1, "CP01_DomFisc_Provincia", "Provincia", 5, 4, 3), Texto(25));
        largo(t(9, "CP01_DomFisc_Email", "E-Mail", 6, 0, 7), Texto(50));
        Txt_NumAgenteRet = caja(QStringLiteral("Txt_NumAgenteRet"), QString(), QStringLiteral("N° Retención"), 1, 4);
        Txt_NumAgentePer = caja(QStringLiteral("Txt_NumAgentePer"), QString(), QStringLiteral("N° Percepción"), 1, 6);
        for (QLineEdit* e : {Txt_NumAgenteRet, Txt_NumAgentePer}) largo(e, {QString(13, QLatin1Char('0'))});
        FijarAnchoTecleo(Txt_NumAgenteRet, 13);
        FijarAnchoTecleo(Txt_NumAgentePer, 13);
        Txt_NumAgenteRet->setText(entrada_.numAgenteRet);
        Txt_NumAgentePer->setText(entrada_.numAgentePer);
    }

    // ---- Picking: the declared lists and the pending list.
    vsIndexTab1 = new QTabWidget(this);
    vsIndexTab1->setObjectName(QStringLiteral("vsIndexTab1"));
    TDB_Per = new GrillaEnlazada(this);
    TDB_Per->setObjectName(QStringLiteral("TDB_Per"));
    TDB_Ret = new GrillaEnlazada(this);
    TDB_Ret->setObjectName(QStringLiteral("TDB_Ret"));
    vsIndexTab1->addTab(TDB_Per, QStringLiteral("&Percepción"));
    vsIndexTab1->addTab(TDB_Ret, QStringLiteral("&Retención"));
    for (GrillaEnlazada* g : {TDB_Per, TDB_Ret}) g->setToolTip(QStringLiteral("Doble Click para Nota de Crédito"));
    TDBGrid1 = new Grilla(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->SetArray(&pendientes_);
    TDBGrid1->SetReadOnly(true);
    TDBGrid1->SetColumnFooters(true);
    {
        const char* titulos[] = {
            "Modo",    "Imp. Crédito", "Contribuyente", "Factura",  "Fecha", "Base_Imp", "Alicuota",
            "Importe", "Domicilio",    "Número",        "Teléfono", "",      "",         ""};
        for (int c = 0; c < Credito::kColumnas; ++c) {
            TDBGrid1->Columna(c).Caption = QString::fromUtf8(titulos[c]);
            TDBGrid1->Columna(c).Visible = c <= 10;
        }
        // The pending row: its kind and credit, then the picked row's values.
        TDBGrid1->Columna(0).Muestras = {QStringLiteral("Per"), QStringLiteral("Ret")};
        TDBGrid1->Columna(1).Muestras = Total();
        const QList<QStringList> declaradas = MuestrasDeclaradas();
        for (int c = 2; c <= 10; ++c) TDBGrid1->Columna(c).Muestras = declaradas.value(c - 2);
        TDBGrid1->Columna(1).Alignment = Qt::AlignRight | Qt::AlignVCenter;
        // The picked row's amounts are kept as read (the store writes every
        // decimal) and shown as every amount of the window is.
        for (int c : {5, 7}) {
            TDBGrid1->Columna(c).NumberFormat = QStringLiteral("FormatText Event");
            TDBGrid1->Columna(c).Alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        TDBGrid1->AplicarColumnas();
    }
    auto* marcoPendientes = new QGroupBox(QStringLiteral("Nota de Crédito"), this);
    (new QVBoxLayout(marcoPendientes))->addWidget(TDBGrid1);

    auto boton = [this](QWidget* padre, const char* nombre, const char* texto, const char* pista) {
        auto* b = new QPushButton(QString::fromUtf8(texto), padre);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setAutoDefault(false);
        if (pista) {
            b->setToolTip(QString::fromUtf8(pista));
            FijarTextoEstado(b, QString::fromUtf8(pista));
        }
        return b;
    };
    Cmd_Guardar = boton(this, "Cmd_Guardar", "&Guardar", "Guardar las notas de crédito");
    Cmb_Buscar = boton(this, "Cmb_Buscar", "&Buscar Imprimir", "Ver e Imprimir Notas de Crédito");
    Cmd_Aceptar = boton(this, "Cmd_Aceptar", "&Salir", "Salir de Notas de Crédito");
    FijarSalida(Cmd_Aceptar); // whatever the list's cell holds
    Com_Help = boton(this, "Com_Help", "&Ayuda", "Ingresar a la Ayuda");
    auto* label2 =
        new QLabel(QStringLiteral("El mínimo no sujeto a percepción podrá consultarlo mensualmente a la Tesca"), this);
    label2->setObjectName(QStringLiteral("Label2"));

    auto* area = new QWidget(this); // the pick area the list panel lies over
    auto* pila = new QStackedLayout(area);
    pila->setStackingMode(QStackedLayout::StackAll);
    auto* eleccion = new QWidget(area);
    auto* le = new QVBoxLayout(eleccion);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(vsIndexTab1, 1);
    le->addWidget(marcoPendientes, 1);

    // ---- The list panel.
    vsVerImprimir = new QWidget(area);
    vsVerImprimir->setObjectName(QStringLiteral("vsVerImprimir"));
    vsVerImprimir->setAutoFillBackground(true);
    {
        TDB_Credito = new Grilla(vsVerImprimir);
        TDB_Credito->setObjectName(QStringLiteral("TDB_Credito"));
        TDB_Credito->SetArray(&vistaCreditos_);
        Opt_TipoSelec[0] = new QRadioButton(QStringLiteral("Ver registros no impresos"), vsVerImprimir);
        Opt_TipoSelec[1] = new QRadioButton(QStringLiteral("Ver todos los registros"), vsVerImprimir);
        Opt_TipoSelec[0]->setObjectName(QStringLiteral("Opt_TipoSelec_0"));
        Opt_TipoSelec[1]->setObjectName(QStringLiteral("Opt_TipoSelec_1"));
        Opt_TipoSelec[0]->setChecked(true);
        Txt_Busc_x_Factura = new QLineEdit(vsVerImprimir);
        Txt_Busc_x_Factura->setObjectName(QStringLiteral("Txt_Busc_x_Factura"));
        Cmd_BuscarReg = boton(vsVerImprimir, "Cmd_BuscarReg", "Buscar", nullptr);
        Cmd_Imprimir = boton(vsVerImprimir, "Cmd_Imprimir", "&Imprimir", "Guardar e Imprimir Notas de Crédito");
        Cmd_Borrar = boton(vsVerImprimir, "Cmd_Borrar", "&Borrar", "Borrar la Nota de Crédito Seleccionada");
        Cmd_VerCred = boton(vsVerImprimir, "Cmd_VerCred", "&Crédito", "Ingresar Notas de Créditos");
        Cmd_Help1 = boton(vsVerImprimir, "Cmd_Help1", "&Ayuda", "Ingresar a la Ayuda");
        // The disabled print button's place answers a click with a hint.
        auto* sitio = new QWidget(vsVerImprimir);
        auto* sobre = new QStackedLayout(sitio);
        sobre->setStackingMode(QStackedLayout::StackAll);
        Pic_MsgImprimir = new QLabel(sitio);
        Pic_MsgImprimir->setObjectName(QStringLiteral("Pic_MsgImprimir"));
        Pic_MsgImprimir->setToolTip(kHabilitar);
        Pic_MsgImprimir->installEventFilter(this);
        sobre->addWidget(Cmd_Imprimir);
        sobre->addWidget(Pic_MsgImprimir);
        sitio->setFixedWidth(Cmd_Imprimir->sizeHint().width() + 24);
        auto* lv = new QVBoxLayout(vsVerImprimir);
        auto* opciones = new QHBoxLayout;
        opciones->addWidget(Opt_TipoSelec[0]);
        opciones->addWidget(Opt_TipoSelec[1]);
        opciones->addStretch();
        opciones->addWidget(new QLabel(QStringLiteral("Buscar x N° Factura"), vsVerImprimir));
        opciones->addWidget(Txt_Busc_x_Factura);
        opciones->addWidget(Cmd_BuscarReg);
        lv->addLayout(opciones);
        lv->addWidget(TDB_Credito, 1);
        auto* bs = new QHBoxLayout;
        bs->addStretch();
        for (QWidget* w : {sitio, static_cast<QWidget*>(Cmd_Borrar), static_cast<QWidget*>(Cmd_VerCred),
                           static_cast<QWidget*>(Cmd_Help1)})
            bs->addWidget(w);
        lv->addLayout(bs);
    }
    pila->addWidget(eleccion);
    pila->addWidget(vsVerImprimir);
    vsVerImprimir->hide();

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Frame1);
    lay->addWidget(area, 1);
    lay->addWidget(label2);
    auto* botones = new QHBoxLayout;
    for (QPushButton* b : {Cmd_Guardar, Cmb_Buscar, Com_Help, Cmd_Aceptar}) botones->addWidget(b);
    lay->addLayout(botones);
    lay->addSpacing(24); // room for the status strip

    Vista = new VistaImpresion(this);
    Vista->CubrirVentana();
    Vista->hide();
    connect(Vista->Cmd_PreviewCancel(), &QPushButton::clicked, Vista, &QWidget::hide);
    // A page counts as printed only when the preview's "Imprimir" printed it.
    connect(Vista, &VistaImpresion::Impreso, this, [this](bool ok) { marcarImpresos(ok); });

    // ---- Events.
    connect(TDB_Per, &GrillaEnlazada::DoubleClick, this, [this] { Elegir(true); });
    connect(TDB_Ret, &GrillaEnlazada::DoubleClick, this, [this] { Elegir(false); });
    // From the keyboard, the space bar on a row picks it as the double click
    // does (Enter on a list picks nothing, as on every list of the program).
    for (auto [g, percepcion] : {std::pair{TDB_Per, true}, std::pair{TDB_Ret, false}})
        connect(g, &GrillaEnlazada::KeyDown, this, [this, percepcion](int& tecla, Qt::KeyboardModifiers) {
            if (tecla != Qt::Key_Space) return;
            tecla = 0;
            Elegir(percepcion);
        });
    // Amounts (and the declared rows' rate) with two decimals and the grouping;
    // what is no number is shown as it is.
    auto mostrar = [](QString& valor) {
        if (VB::IsNumeric(valor)) valor = Credito::Mostrar(valor);
    };
    for (GrillaEnlazada* g : {TDB_Per, TDB_Ret})
        connect(g, &GrillaEnlazada::FormatText, this, [mostrar](int col, QString& valor, int) {
            if (col >= 3 && col <= 5) mostrar(valor);
        });
    connect(TDBGrid1, &Grilla::FormatText, this, [mostrar](int, QString& valor, int) { mostrar(valor); });
    // An amount typed into the list shows as the loaded ones do.
    connect(TDB_Credito, &Grilla::FormatText, this, [mostrar](int col, QString& valor, int) {
        if (col == 2) mostrar(valor);
    });
    connect(Cmd_Guardar, &QPushButton::clicked, this, [this] { Cmd_Guardar_Click(); });
    connect(Cmb_Buscar, &QPushButton::clicked, this, &Frm_AgenCred::Cmb_Buscar_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    // The register has no topic of its own: both help buttons open the contents.
    for (QPushButton* b : {Com_Help, Cmd_Help1}) connect(b, &QPushButton::clicked, this, [] { Ayuda::Contenido(); });
    for (QRadioButton* o : Opt_TipoSelec)
        connect(o, &QRadioButton::toggled, this, [this](bool activo) {
            if (activo) QueryVerImprimir();
        });
    connect(Cmd_BuscarReg, &QPushButton::clicked, this, &Frm_AgenCred::QueryVerImprimir);
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_AgenCred::Cmd_Imprimir_Click);
    connect(Cmd_Borrar, &QPushButton::clicked, this, &Frm_AgenCred::Cmd_Borrar_Click);
    connect(Cmd_VerCred, &QPushButton::clicked, this, &Frm_AgenCred::Cmd_VerCred_Click);
    // The print mark of a row not yet printed: a click on it, or the space bar on it.
    const auto marcar = [this] {
        const int f = TDB_Credito->Bookmark();
        if (TDB_Credito->Col() != 0 || !Opt_TipoSelec[0]->isChecked() || f < 0) return false;
        FijarMarca(f, !Marca(f));
        return true;
    };
    connect(TDB_Credito, &Grilla::Click, this, marcar);
    connect(TDB_Credito, &Grilla::KeyDown, this, [marcar](int& tecla, Qt::KeyboardModifiers) {
        if (tecla == Qt::Key_Space && marcar()) tecla = 0;
    });
    // An amount or a date the list cannot take stays in its cell, as typed,
    // with the reason, said once for one key or click.
    auto avisada = std::make_shared<bool>(false);
    connect(TDB_Credito, &Grilla::CellValidate, this, [this, avisada](bool& cancelar) {
        const QString campo = kCamposLista.value(TDB_Credito->Col());
        const QString t = TDB_Credito->Text();
        QString rechazo;
        int estilo = Dlg::vbOKOnly + Dlg::vbExclamation;
        if (campo == QLatin1String("Importe")) {
            rechazo = Credito::RechazoImporte(t);
        } else if (campo == QLatin1String("Fecha") && !t.trimmed().isEmpty() && !VB::IsDate(t)) {
            rechazo = Utilidades::AvisoFormatoFecha(); // as every date cell says it
            estilo = Dlg::vbOKOnly;
        }
        if (rechazo.isEmpty()) return;
        cancelar = true;
        if (std::exchange(*avisada, true)) return;
        Dlg::MsgBox(rechazo, estilo, QString(), this);
        QTimer::singleShot(0, this, [avisada] { *avisada = false; });
    });
    connect(TDB_Credito, &Grilla::CellEdited, this, [this](int col) {
        const int f = TDB_Credito->Bookmark();
        if (f < 0 || f >= int(creditos_.size())) return;
        QString motivo, guardado;
        const QString campo = kCamposLista.value(col);
        const Credito::Edicion e = Credito::Escribir(MiModulo::Datos(), creditos_[size_t(f)].id, campo,
                                                     vistaCreditos_.Value(f, col).toString(), &motivo, &guardado);
        if (e != Credito::Edicion::Hecha) {
            // The list shows what is stored, read by the search already
            // confirmed (nothing asked in the middle of an edit), each note
            // keeping its mark: one untied from the page is not printed and
            // marked because another one could not be written. Unread, the
            // cell goes back to the note as the list last read it.
            if (!releerConMarcas()) mostrarLista();
            MostrarFalla(Dlg::ConMotivo(kErrorSistema, motivo));
            return;
        }
        // The note holds what was stored, as the list reads it: the form and
        // the list print and show that one value, not the one first loaded.
        if (QString* valor = CampoDe(creditos_[size_t(f)], campo)) {
            *valor = guardado;
            vistaCreditos_.SetValue(f, col, guardado);
            TDB_Credito->Refresh();
        }
    });

    // Form_Load.
    Mensaje()->raise();
    abrirListas();
    mostrarPendientes();
    resize(900, 680);
    AlActivar([this] { Form_Activate(); });
}

Frm_AgenCred::~Frm_AgenCred() = default;

QLineEdit* Frm_AgenCred::Text1(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Text1"), i); }
VSPrinter* Frm_AgenCred::VSPrinter1() const { return Vista->VSPrinter1(); }

void Frm_AgenCred::abrirListas()
{
    for (Recordset* rs : {&rsPer_, &rsRet_}) {
        if (MiModulo::Datos().AbrirConsulta(Credito::SentenciaDeclaradas(rs == &rsPer_, entrada_.cmdId), *rs) != 1 &&
            fallaListas_.isEmpty())
            fallaListas_ = MiModulo::ConMotivoBase(kErrorDatos);
    }
    for (GrillaEnlazada* g : {TDB_Per, TDB_Ret}) {
        g->SetDataSource(g == TDB_Per ? &rsPer_ : &rsRet_);
        for (int c = 0; c < g->Columnas(); ++c) {
            g->Columna(c).Width = c == 0 ? 100 : 67; // 1500 and 1000 twips
            // This platform's font is wider: an amount or a date asks more.
            g->Columna(c).Muestras = MuestrasDeclaradas().value(c);
            if (c >= 3 && c <= 5) {
                g->Columna(c).NumberFormat = QStringLiteral("FormatText Event");
                g->Columna(c).Alignment = Qt::AlignRight | Qt::AlignVCenter;
            }
        }
        if (g->Columnas() > 0) g->Columna(g->Columnas() - 1).Visible = false;
        g->AplicarColumnas();
    }
}

void Frm_AgenCred::Form_Activate()
{
    MiModulo::Util().PrepararFormulario(this);
    setWindowTitle(QStringLiteral("Registro de Notas de Crédito ") + entrada_.contribuyente);
    MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    {
        Espera espera(this);
        Cmd_ID->setText(QString::number(entrada_.cmdId));
        // A later activation that cannot read keeps what an earlier one read.
        if (cargarAgente()) agenteLeido_ = true;
    }
    OcultarMensaje();
    // The keyboard starts on the declared rows to pick from, not on the tab
    // bar first in the window's order, where no frame shows it.
    if (!std::exchange(focoPuesto_, true)) EnfocarAlAbrir(PrimerCampo(vsIndexTab1->currentWidget()));
    // The declared rows that could not be read are not "none": the user is told why the lists are empty.
    if (!fallaListas_.isEmpty()) MostrarFalla(std::exchange(fallaListas_, QString()));
}

bool Frm_AgenCred::cargarAgente()
{
    return MiModulo::Datos().CargarControles(this,
                                             QStringLiteral("Select ") +
                                                 MiModulo::Datos().ListaCampos(this, QStringLiteral("Cp01")) +
                                                 QStringLiteral(" FROM Form_Cp01 Where CMD_ID = %1 AND Cp01_ID = %2")
                                                     .arg(entrada_.cmdId)
                                                     .arg(AbrirModulos::ValorNumerico(CP01_ID->text())),
                                             QStringLiteral("CP01"));
}

// ---- Picking and the pending list ---------------------------------------------------------

void Frm_AgenCred::Elegir(bool percepcion)
{
    Recordset& rs = percepcion ? rsPer_ : rsRet_;
    GrillaEnlazada* g = percepcion ? TDB_Per : TDB_Ret;
    if (rs.State() != Recordset::adStateOpen) return;
    if (rs.RecordCount() == 0 || g->Bookmark() < 0) {
        Dlg::MsgBox(QStringLiteral("Seleccione un registro..."), Dlg::vbInformation, QString(), this);
        return;
    }
    // Refused before the dialog: a 33rd credit would overwrite the first.
    if (Credito::FilaLibre(pendientes_) < 0) {
        Dlg::MsgBox(Credito::kListaLlena, Dlg::vbInformation, QString(), this);
        return;
    }
    rs.Move(g->Bookmark());
    if (!dialogo_) dialogo_ = std::make_unique<Frm_AgenCredAdd>(this);
    dialogo_->Fecha(0)->setText(rs.Texto(percepcion ? QStringLiteral("Percepción") : QStringLiteral("Retención")));
    dialogo_->Numero(100)->setText(rs.Texto(QStringLiteral("Base_Imp")));
    dialogo_->Numero(101)->setText(rs.Texto(QStringLiteral("Alicuota")));
    dialogo_->Numero(102)->setText(rs.Texto(QStringLiteral("Importe")));
    dialogo_->Text1(0)->setText(rs.Texto(QStringLiteral("Factura")));
    dialogo_->Numero(0)->clear();
    MiModulo::ValorAuxiliar = QString();
    dialogo_->MostrarModal(this);
    if (MiModulo::ValorAuxiliar.toString().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0)
        AddCredito(percepcion ? QStringLiteral("Per") : QStringLiteral("Ret"));
    else
        Dlg::MsgBox(QStringLiteral("Operación Cancelada..."), Dlg::vbInformation, QString(), this);
}

bool Frm_AgenCred::AddCredito(const QString& modo)
{
    const int fila = Credito::FilaLibre(pendientes_);
    if (fila < 0) {
        Dlg::MsgBox(Credito::kListaLlena, Dlg::vbInformation, QString(), this);
        return false;
    }
    Recordset& rs = modo == QLatin1String("Per") ? rsPer_ : rsRet_;
    QStringList valores;
    for (int c = 0; c < 12 && c < rs.CantidadCampos(); ++c) valores << rs.Texto(rs.NombreCampo(c));
    Credito::Poner(pendientes_, fila, modo, dialogo_ ? dialogo_->Numero(0)->text() : QString(), valores);
    mostrarPendientes();
    return true;
}

void Frm_AgenCred::mostrarPendientes()
{
    bool alguna = false;
    for (int f = 0; f < Credito::kFilas && !alguna; ++f)
        alguna = !pendientes_.Value(f, Credito::Modo).toString().isEmpty();
    TDBGrid1->SetFooterText(1, alguna ? Credito::Total(pendientes_) : QString());
    TDBGrid1->ReBind();
}

Credito::Guardado Frm_AgenCred::Cmd_Guardar_Click()
{
    const Credito::Guardado g =
        Credito::Guardar(MiModulo::Datos(), AbrirModulos::ValorNumerico(CP01_ID->text()), pendientes_);
    if (g.estado != Credito::Guardado::Hecho) {
        // The pending list stays as it was, to be corrected and stored again.
        Dlg::MsgBox(Credito::MensajeFalla(g), Dlg::vbExclamation, QString(), this);
        return g;
    }
    if (g.insertadas > 0) MostrarMensaje(QStringLiteral("Guardando datos..."), 2000);
    pendientes_.Clear();
    mostrarPendientes();
    return g;
}

// ---- The list of stored credit notes -------------------------------------------------------

void Frm_AgenCred::Cmb_Buscar_Click()
{
    if (Cmd_Guardar_Click().estado != Credito::Guardado::Hecho) return;
    QueryVerImprimir();
    vsVerImprimir->show();
    vsVerImprimir->raise();
}

void Frm_AgenCred::Cmd_VerCred_Click() { vsVerImprimir->hide(); }

bool Frm_AgenCred::QueryVerImprimir()
{
    Espera espera(this);
    QString factura = Txt_Busc_x_Factura->text().trimmed();
    if (!factura.isEmpty() &&
        Dlg::MsgBox(QStringLiteral("Desea seleccionar solamente aquellas facturas que contengan el número ") +
                        Txt_Busc_x_Factura->text() + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbQuestion, QString(), this) != Dlg::vbYes) {
        Txt_Busc_x_Factura->clear();
        factura.clear();
    }
    const QString antes = std::exchange(filtro_, factura);
    if (cargarLista()) return true;
    filtro_ = antes; // the list shown is still the one of the search before
    return false;
}

bool Frm_AgenCred::cargarLista()
{
    Espera espera(this);
    const bool noImpresos = Opt_TipoSelec[0]->isChecked();
    Recordset rs;
    if (MiModulo::Datos().AbrirConsulta(Credito::SentenciaCreditos(entrada_.cmdId, noImpresos, filtro_), rs) != 1) {
        // The grid keeps what it showed, and its current row; the choice of
        // printed or not printed goes back to what the grid shows.
        MostrarFalla(MiModulo::ConMotivoBase(kErrorDatos));
        if (listaAbierta_ && noImpresos != listaNoImpresos_) {
            const QSignalBlocker b0(Opt_TipoSelec[0]), b1(Opt_TipoSelec[1]);
            Opt_TipoSelec[listaNoImpresos_ ? 0 : 1]->setChecked(true);
        }
        return false;
    }
    std::vector<FilaCredito> leidos;
    while (!rs.Eof()) {
        FilaCredito c;
        c.id = rs.Campo(QStringLiteral("AgCre_ID")).toLongLong();
        c.impreso = rs.Texto(QStringLiteral("Impreso")) == QLatin1String("-1");
        c.numFactura = rs.Texto(QStringLiteral("NumFactura"));
        c.base = rs.Texto(QStringLiteral("BaseImp"));
        c.importe = rs.Texto(QStringLiteral("Importe"));
        c.fecha = rs.Texto(QStringLiteral("Fecha"));
        c.contribuyente = rs.Texto(QStringLiteral("Contribuyente"));
        c.domicilio = rs.Texto(QStringLiteral("Domicilio"));
        c.numero = rs.Texto(QStringLiteral("Número"));
        c.telefono = rs.Texto(QStringLiteral("Teléfono"));
        c.importeNC = rs.Texto(QStringLiteral("ImporteNC"));
        c.ddjjNum = rs.Texto(QStringLiteral("DDJJ_Num"));
        c.ddjjFecha = rs.Texto(QStringLiteral("DDJJ_Fecha"));
        leidos.push_back(c);
        rs.MoveNext();
    }
    rs.Close();
    creditos_ = std::move(leidos);
    listaAbierta_ = true;
    listaNoImpresos_ = noImpresos;
    marcas_ = QVector<bool>(int(creditos_.size()), true);
    mostrarLista();
    return true;
}

bool Frm_AgenCred::releerConMarcas()
{
    QHash<qlonglong, bool> marcas;
    for (int f = 0; f < int(creditos_.size()); ++f) marcas.insert(creditos_[size_t(f)].id, Marca(f));
    if (!cargarLista()) return false;
    for (int f = 0; f < int(creditos_.size()); ++f)
        if (const auto m = marcas.constFind(creditos_[size_t(f)].id); m != marcas.cend()) FijarMarca(f, *m);
    return true;
}

void Frm_AgenCred::mostrarLista()
{
    const bool noImpresos = listaNoImpresos_;
    const int n = int(creditos_.size());
    vistaCreditos_.ReDim(0, n - 1, 0, 7);
    for (int f = 0; f < n; ++f) {
        const FilaCredito& c = creditos_[size_t(f)];
        const QString valores[] = {SiNo(noImpresos ? Marca(f) : c.impreso),
                                   c.numFactura,
                                   c.importe,
                                   c.fecha,
                                   c.contribuyente,
                                   c.domicilio,
                                   c.numero,
                                   c.telefono};
        for (int col = 0; col < 8; ++col) vistaCreditos_.SetValue(f, col, valores[col]);
    }
    for (int col = 0; col < 8; ++col) TDB_Credito->Columna(col).Caption = col == 0 ? QString() : kCamposLista[col];
    TDB_Credito->Columna(0).Caption = noImpresos ? QStringLiteral("Imprimir") : QStringLiteral("Impreso");
    TDB_Credito->Columna(0).Locked = true;
    // The marks to print are ticked and unticked; the printed marks of the
    // whole list read as values.
    TDB_Credito->Columna(0).Casilla = noImpresos;
    TDB_Credito->Columna(2).Alignment = Qt::AlignRight | Qt::AlignVCenter;
    TDB_Credito->Columna(2).NumberFormat = QStringLiteral("FormatText Event");
    TDB_Credito->Columna(2).Importe = true;
    const QList<QStringList> muestras = {{SiNo(true), SiNo(false)}, Cifras(7), Importe(), Fecha(), Texto(35),
                                         Texto(50), Cifras(6), Cifras(10)};
    for (int col = 0; col < 8; ++col) {
        TDB_Credito->Columna(col).Muestras = muestras[col];
        // A text is typed or pasted up to what its table column keeps.
        TDB_Credito->Columna(col).DataWidth = Credito::AnchoCampo(kCamposLista[col]);
    }
    TDB_Credito->AplicarColumnas();
    TDB_Credito->ReBind();
    Cmd_Imprimir->setEnabled(noImpresos);
    Pic_MsgImprimir->setVisible(!noImpresos);
    if (!noImpresos) Pic_MsgImprimir->raise();
}

void Frm_AgenCred::aplicarEscritura(const QList<qlonglong>& claves, bool borradas)
{
    // What a write that succeeded knows, when the list could not be read after
    // it: a deleted note, or a printed one in the list of those not printed,
    // leaves the list with its mark; a printed one in the whole list reads printed.
    for (int f = int(creditos_.size()) - 1; f >= 0; --f) {
        if (!claves.contains(creditos_[size_t(f)].id)) continue;
        if (borradas || listaNoImpresos_) {
            creditos_.erase(creditos_.begin() + f);
            marcas_.remove(f);
        } else {
            creditos_[size_t(f)].impreso = true;
        }
    }
    mostrarLista();
}

void Frm_AgenCred::FijarMarca(int fila, bool marca)
{
    if (fila < 0 || fila >= marcas_.size()) return;
    marcas_[fila] = marca;
    if (Opt_TipoSelec[0]->isChecked()) {
        vistaCreditos_.SetValue(fila, 0, SiNo(marca));
        TDB_Credito->Refresh();
    }
}

void Frm_AgenCred::Cmd_Borrar_Click()
{
    const int f = TDB_Credito->Bookmark();
    if (!listaAbierta_ || f < 0 || f >= int(creditos_.size())) return;
    const FilaCredito c = creditos_[size_t(f)];
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar el crédito de la factura n°") + c.numFactura +
                        QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbInformation, QString(), this) != Dlg::vbYes) {
        MostrarMensaje(kCancelado, 2000);
        return;
    }
    Espera espera(this);
    const Credito::Borrado b = Credito::Borrar(MiModulo::Datos(), c.id);
    // A note another program deleted first is gone as well: it leaves the list with its mark.
    const bool hecho = b.estado != Credito::Borrado::Fallida;
    QVector<bool> marcas = marcas_;
    if (hecho) marcas.remove(f); // the marks below move up with their rows
    // The same statement again, keeping the user's marks; a list that could
    // not be read stays as it was (its cause shown) with its own marks.
    const bool leida = cargarLista();
    if (leida)
        for (int i = 0; i < marcas_.size() && i < marcas.size(); ++i) FijarMarca(i, marcas[i]);
    if (hecho) {
        if (!leida) aplicarEscritura({c.id}, true);
        if (b.estado == Credito::Borrado::Borrada)
            Dlg::MsgBox(Credito::MensajeBorrada(c.numFactura), Dlg::vbExclamation, QString(), this);
        return;
    }
    // The credit note is still stored: it stays the current row.
    if (leida)
        for (int i = 0; i < int(creditos_.size()); ++i)
            if (creditos_[size_t(i)].id == c.id) TDB_Credito->SetBookmark(i);
    MostrarFalla(Dlg::ConMotivo(kErrorSistema, b.motivo));
}

// ---- Printing -------------------------------------------------------------------------------

QString* Frm_AgenCred::CampoDe(FilaCredito& c, const QString& campo)
{
    const std::pair<const char*, QString FilaCredito::*> campos[] = {
        {"NumFactura", &FilaCredito::numFactura}, {"Importe", &FilaCredito::importe},
        {"Fecha", &FilaCredito::fecha},           {"Contribuyente", &FilaCredito::contribuyente},
        {"Domicilio", &FilaCredito::domicilio},   {"Número", &FilaCredito::numero},
        {"Teléfono", &FilaCredito::telefono},
    };
    for (const auto& [nombre, miembro] : campos)
        if (campo == QString::fromUtf8(nombre)) return &(c.*miembro);
    return nullptr;
}

Frm_AgenCred::Pagina Frm_AgenCred::pagina() const
{
    Pagina p;
    FormularioNCARP::Datos& d = p.datos;
    d.numero = numeroFormulario_;
    d.agente = Text1(0)->text();
    d.fecha = VB::CStr(Entorno::Hoy());
    d.numRetencion = Txt_NumAgenteRet->text();
    d.numPercepcion = Txt_NumAgentePer->text();
    d.cuit = Text1(15)->text();
    d.ingBrutos = Text1(14)->text();
    for (int f = 0; f < int(creditos_.size()) && int(d.lineas.size()) < FormularioNCARP::kLineas; ++f) {
        if (!Marca(f)) continue;
        const FilaCredito& c = creditos_[size_t(f)];
        d.lineas.push_back({c.ddjjFecha, c.ddjjNum, c.base, c.fecha, c.importe, c.importeNC});
        p.claves << c.id;
        p.facturas << c.numFactura;
    }
    return p;
}

FormularioNCARP::Datos Frm_AgenCred::DatosNCARP() const { return pagina().datos; }

void Frm_AgenCred::Cmd_Imprimir_Click()
{
    if (!listaAbierta_ || creditos_.empty()) return;
    // The form names its agent: what the opening could not read is read now,
    // or nothing prints (the load told why).
    if (!agenteLeido_) agenteLeido_ = cargarAgente();
    if (!agenteLeido_) return;
    int marcadas = 0;
    for (int f = 0; f < int(creditos_.size()); ++f) marcadas += Marca(f) ? 1 : 0;
    if (marcadas > FormularioNCARP::kLineas)
        Dlg::MsgBox(QStringLiteral("El formulario admite %1 notas de crédito: se imprimen las primeras %1 marcadas y "
                                   "las demás quedan para otro formulario...")
                        .arg(FormularioNCARP::kLineas),
                    Dlg::vbInformation, QString(), this);
    numeroFormulario_ = Formularios::NumeroFormulario(9999999, QStringLiteral("0000000"));
    // The page is what the list shows as "Imprimir" is pressed, and the notes
    // marked are the ones it carries: nothing the window reads again while
    // the printer is chosen changes either.
    Pagina p = pagina();
    VSPrinter& vp = *VSPrinter1();
    SecuenciaImpresion::PrepararDocumento(vp, QStringLiteral("Formulario NCARP"));
    enPagina_ = Pagina();
    if (!DialogoImpresora(this, NombreArchivoImpreso(QStringLiteral("NCARP"), numeroFormulario_))) {
        QueryVerImprimir();
        return;
    }
    enPagina_ = std::move(p);
    Vista->Mostrar();
    Espera espera(this);
    vp.Action(3);
    FormularioNCARP::Imprimir_DDJJ(vp, enPagina_.datos);
    vp.Action(6);
}

void Frm_AgenCred::marcarImpresos(bool impreso)
{
    // A print that failed marks nothing and keeps the page: printed from the
    // same preview once the cause is mended, its notes are marked then.
    if (!impreso) return;
    const Pagina p = std::exchange(enPagina_, Pagina());
    if (p.claves.isEmpty()) return;
    const Credito::Marcado m = Credito::MarcarImpresos(MiModulo::Datos(), p.claves);
    if (!m.hecho) {
        Dlg::MsgBox(
            Dlg::ConMotivo(QStringLiteral("No se pudieron marcar como impresas las notas de crédito..."), m.motivo),
            Dlg::vbExclamation, QString(), this);
    } else if (!m.borradas.isEmpty()) {
        QStringList facturas;
        for (int i = 0; i < p.claves.size(); ++i)
            if (m.borradas.contains(p.claves[i])) facturas << p.facturas.value(i);
        Dlg::MsgBox(Credito::MensajeBorradas(facturas, int(p.claves.size() - m.borradas.size())), Dlg::vbExclamation,
                    QString(), this);
    }
    // A list that cannot be read again drops what the marking knows: the
    // notes marked and the notes gone.
    if (QueryVerImprimir() || !m.hecho) return;
    QList<qlonglong> marcadas;
    for (qlonglong c : p.claves)
        if (!m.borradas.contains(c)) marcadas << c;
    aplicarEscritura(m.borradas, true);
    aplicarEscritura(marcadas, false);
}

void Frm_AgenCred::Pic_MsgImprimir_Click() { Dlg::MsgBox(kHabilitar, Dlg::vbOKOnly, QString(), this); }

bool Frm_AgenCred::eventFilter(QObject* obj, QEvent* ev)
{
    if (obj == Pic_MsgImprimir && ev->type() == QEvent::MouseButtonRelease) {
        Pic_MsgImprimir_Click();
        return true;
    }
    return Ventana::eventFilter(obj, ev);
}

// ---- The way in ---------------------------------------------------------------------------

void AbrirRegistroCreditos(QWidget* dueno, const QString& numAgenteRet, const QString& numAgentePer,
                           const QString& cp01Id)
{
    EntradaAgenCred e;
    e.numAgenteRet = numAgenteRet;
    e.numAgentePer = numAgentePer;
    e.cp01Id = QString::number(AbrirModulos::ValorNumerico(cp01Id));
    if (Frm_Principal* p = VentanaPrincipal()) {
        e.cmdId = Frm_Principal::ValorCmdID(p->Cmd_ID->text());
        e.contribuyente = p->Lab_Contribuyente_Selecc->text();
    }
    Frm_AgenCred f(e, dueno);
    f.MostrarModal(dueno);
}
