#include "monthly/Frm_Registraciones.h"
#include "monthly/PanelImportacion.h"

#include "monthly/CalculoSid3.h"
#include "monthly/RegistrosSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/FilaGuardada.h"
#include "platform/GrillaEnlazada.h"
#include "platform/LecturaValores.h"
#include "platform/MaskEdBox.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace CalculoSid3;

namespace {
const QString kErrorBase = QStringLiteral("Error al acceder a la base de datos...");
const QString kRegistroBorrado = QStringLiteral("El registro ya no está guardado: otro programa lo borró...");
// A field the entry panel does not require (the completeness check skips it).
void opcional(QWidget* w) { w->setProperty("MousePointer", 3); }
} // namespace

Frm_Registraciones::Frm_Registraciones(const EntradaRegistros& entrada, QWidget* padre)
    : Ventana(padre), entrada_(entrada), lista_(std::make_unique<Recordset>())
{
    setObjectName(QStringLiteral("Frm_Registraciones"));
    setWindowTitle(QStringLiteral("Registraciones"));
    SetHelpContextID(1050);
    construir();
    crearImportacion();
}

Frm_Registraciones::~Frm_Registraciones() = default;

void Frm_Registraciones::construir()
{
    resize(900, 560);
    auto* raiz = new QVBoxLayout(this);

    Sid_ID = new QLabel(this);
    Sid_ID->setObjectName(QStringLiteral("Sid_ID"));
    Sid_ID->setProperty("DataField", QStringLiteral("Sid_ID"));
    Sid_ID->hide();
    Per_ID = new QLabel(this);
    Per_ID->setObjectName(QStringLiteral("Per_ID"));
    Per_ID->setProperty("DataField", QStringLiteral("Per_ID"));
    Per_ID->hide();

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    auto* g = new QGridLayout(Picture1);
    g->setContentsMargins(0, 0, 0, 0);
    auto caja = [this](const QString& nombre, const QString& columna, int largo, const QString& titulo) {
        auto* e = new QLineEdit(Picture1);
        e->setObjectName(nombre);
        e->setProperty("DataField", columna);
        FijarAnchoTecleo(e, largo);
        e->setAccessibleName(titulo);
        return e;
    };
    auto mascara = [this](const QString& nombre, const QString& columna, const QString& titulo) {
        auto* m = new MaskEdBox(Picture1);
        m->setObjectName(nombre);
        m->setProperty("DataField", columna);
        m->setAccessibleName(titulo);
        m->setMinimumWidth(m->fontMetrics().horizontalAdvance(QStringLiteral("00-00000000/0")) + 20);
        return m;
    };
    Fecha = caja(QStringLiteral("Fecha_0"), QStringLiteral("Per_Fecha"), 10, QStringLiteral("Fecha"));
    FijarTag(Fecha, QStringLiteral("Fecha"));
    Concepto = caja(QStringLiteral("Text1_1"), QStringLiteral("Per_Concepto"), 50, QStringLiteral("Concepto"));
    Monto = caja(QStringLiteral("Monto_0"), QStringLiteral("Per_Monto"), 12, QStringLiteral("Monto"));
    Monto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FijarFormatoDato(Monto, QStringLiteral("Standard"));
    FijarEnterosImporte(Monto, RegistrosSid3::kEnterosMonto);
    // A stored amount at its capacity, negative too, is shown whole.
    AnchoParaCifra(Monto, RegistrosSid3::kEnterosMonto, 2, true);
    IngBrut = mascara(QStringLiteral("IngBrut"), QStringLiteral("Per_NumAgenteRet"), QStringLiteral("N° Ag."));
    opcional(IngBrut);
    Agente = caja(QStringLiteral("Text1_5"), QStringLiteral("Per_Responsable"), 50, QStringLiteral("Agente"));
    opcional(Agente);
    CUIT = mascara(QStringLiteral("CUIT"), QStringLiteral("Per_CUIT"), QStringLiteral("CUIT"));
    Txt_Mes = caja(QStringLiteral("Txt_Mes"), QStringLiteral("Per_Mes"), 2, QStringLiteral("Mes"));
    Txt_Anio = caja(QStringLiteral("Txt_Año"), QStringLiteral("Per_Año"), 4, QStringLiteral("Año"));
    for (QLineEdit* e : {Txt_Mes, Txt_Anio}) {
        e->setReadOnly(true);
        // Never entered: Tab and Shift+Tab pass them by either way (a box
        // that sent the focus on with a Tab when entered sent Shift+Tab
        // straight back to the grid after it).
        e->setFocusPolicy(Qt::NoFocus);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        e->setPalette(p);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    }
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{Fecha, Monto, IngBrut, CUIT})
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("000.000.000,00")) + 20);
    int col = 0;
    auto par = [&](const QString& titulo, QWidget* w, int fila, int ancho = 1) {
        g->addWidget(new QLabel(titulo, Picture1), fila, col, Qt::AlignRight);
        g->addWidget(w, fila, col + 1, 1, ancho);
        col += 1 + ancho;
    };
    par(QStringLiteral("Fecha"), Fecha, 0);
    par(QStringLiteral("Concepto"), Concepto, 0, 3);
    par(QStringLiteral("Monto"), Monto, 0);
    col = 0;
    par(QStringLiteral("N° Ag."), IngBrut, 1);
    par(QStringLiteral("Agente"), Agente, 1, 3);
    par(QStringLiteral("CUIT"), CUIT, 1);
    col = 0;
    par(QStringLiteral("Mes"), Txt_Mes, 2);
    par(QStringLiteral("Año"), Txt_Anio, 2);
    g->setColumnStretch(3, 1);
    raiz->addWidget(Picture1);

    auto* centro = new QHBoxLayout;
    TDBGrid1 = new GrillaEnlazada(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    centro->addWidget(TDBGrid1, 1);
    auto* derecha = new QVBoxLayout;
    Frame1 = new QGroupBox(QStringLiteral("Ordenado por"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* vo = new QVBoxLayout(Frame1);
    const char* const kOrden[4] = {"Fecha", "Concepto", "Monto", "Agente"};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(kOrden[i]), Frame1);
        Option1[i]->setObjectName(NombreControl(QStringLiteral("Option1"), i));
        vo->addWidget(Option1[i]);
        connect(Option1[i], &QRadioButton::clicked, this, [this] { VerTabla(); });
    }
    Option1[0]->setChecked(true);
    derecha->addWidget(Frame1);
    auto boton = [&](const char* nombre, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(nombre));
        derecha->addWidget(b);
        return b;
    };
    Nuevo = boton("Nuevo", QStringLiteral("&Agregar"));
    Guardar = boton("Guardar", QStringLiteral("&Guardar"));
    Borrar = boton("Borrar", QStringLiteral("&Borrar"));
    BorrarTodos = boton("BorrarTodos", QStringLiteral("&Borrar todos los registros"));
    Importar = boton("Importar", QStringLiteral("&Importar datos"));
    Com_Help = boton("Com_Help", QStringLiteral("&Ayuda"));
    Cmd_Aceptar = boton("Cmd_Aceptar", QStringLiteral("&Salir"));
    FijarCausaValidacion(Nuevo, false);
    FijarCausaValidacion(Cmd_Aceptar, false);
    derecha->addStretch(1);
    centro->addLayout(derecha);
    raiz->addLayout(centro, 1);

    auto* pie = new QHBoxLayout;
    pie->addWidget(new QLabel(QStringLiteral("Registros ="), this));
    Lab_TotalRegistros = new QLabel(this);
    Lab_TotalRegistros->setObjectName(QStringLiteral("Lab_TotalRegistros"));
    Lab_TotalRegistros->setMinimumWidth(50);
    pie->addWidget(Lab_TotalRegistros);
    pie->addWidget(new QLabel(QStringLiteral("Monto Total $"), this));
    Lab_MontoTotal = new QLabel(this);
    Lab_MontoTotal->setObjectName(QStringLiteral("Lab_MontoTotal"));
    Lab_MontoTotal->setMinimumWidth(110);
    pie->addWidget(Lab_MontoTotal);
    pie->addStretch(1);
    raiz->addLayout(pie);
    Lab_Mensaje = new QLabel(
        QStringLiteral("El mínimo no sujeto a retención/percepción podrá consultarlo mensualmente a la Tesca"), this);
    Lab_Mensaje->setObjectName(QStringLiteral("Lab_Mensaje"));
    raiz->addWidget(Lab_Mensaje);

    connect(Nuevo, &QPushButton::clicked, this, &Frm_Registraciones::Nuevo_Click);
    connect(Guardar, &QPushButton::clicked, this, &Frm_Registraciones::Guardar_Click);
    connect(Borrar, &QPushButton::clicked, this, &Frm_Registraciones::Borrar_Click);
    connect(BorrarTodos, &QPushButton::clicked, this, &Frm_Registraciones::BorrarTodos_Click);
    connect(Importar, &QPushButton::clicked, this, &Frm_Registraciones::Importar_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &Frm_Registraciones::Cmd_Aceptar_Click);
    connect(Com_Help, &QPushButton::clicked, this, [this] { Ayuda::Mostrar(HelpContextID()); });
    connect(TDBGrid1, &GrillaEnlazada::RowChanged, this, &Frm_Registraciones::TDBGrid1_RowChanged);
    connect(TDBGrid1, &GrillaEnlazada::FormatText, this, [](int col, QString& valor, int) {
        if (col != 2 || valor.isEmpty()) return;
        QString t = valor;
        t.replace(QLatin1Char('.'), MiModulo::Util().SeparadorDecimal());
        if (EsNumero(t)) valor = Importe(Numero(t));
    });

    AlValidar(Fecha, [this] { return !MiModulo::Util().ValidarFecha(Fecha); });
    AlValidar(Monto, [this] {
        Monto->setText(LecturaValores::LeerTecleado(Monto->text(), {RegistrosSid3::kEnterosMonto}).Texto());
        return true;
    });
    // A wrong number is told and kept as typed.
    AlValidar(IngBrut, [this] { return MiModulo::NumAgenteValidado(this, IngBrut); });
    AlValidar(CUIT, [this] { return MiModulo::CUITValidado(this, CUIT); });
}

qlonglong Frm_Registraciones::clavePer() const { return AbrirModulos::ValorNumerico(Per_ID->text()); }
qlonglong Frm_Registraciones::claveSid() const { return AbrirModulos::ValorNumerico(Sid_ID->text()); }

// ---- Life cycle ------------------------------------------------------------------

void Frm_Registraciones::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    if (!activada_) {
        activada_ = true;
        QMetaObject::invokeMethod(
            this, [this] { Form_Activate(); }, Qt::QueuedConnection);
    }
}

void Frm_Registraciones::resizeEvent(QResizeEvent* ev)
{
    Ventana::resizeEvent(ev);
    ajustarImportacion();
}

void Frm_Registraciones::Form_Activate()
{
    Lab_Mensaje->setVisible(entrada_.tabla != QLatin1String("PagoACuenta") &&
                            entrada_.tabla != QLatin1String("Compensaciones"));
    Txt_Mes->setText(entrada_.mes);
    Txt_Anio->setText(entrada_.anio);
    Sid_ID->setText(entrada_.sidId);
    ListaActiva = false;
    // Without a stored return (or with a table that is none of the four) there is nothing to keep.
    if (claveSid() == 0 || !RegistrosSid3::TablaValida(entrada_.tabla)) {
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
        return;
    }
    VerTabla();
    Nuevo_Click();
    ListaActiva = true;
}

void Frm_Registraciones::done(int resultado)
{
    // A run still going on stops and is rolled back; it touches the dialog no more.
    importando_ = false;
    if (!devuelto_) {
        devuelto_ = true;
        lista_->Close();
        TDBGrid1->SetDataSource(nullptr);
        // Totals never read, or not read again after a write, are not handed
        // back: an empty label would store 0 over the return's own figure.
        // One more read is tried; failing, the return keeps its figures.
        if (!totalesLeidos_ && claveSid() != 0 && RegistrosSid3::TablaValida(entrada_.tabla)) {
            const RegistrosSid3::Totales t = RegistrosSid3::LeerTotales(MiModulo::Datos(), entrada_.tabla, claveSid());
            if (t.leido) {
                Lab_MontoTotal->setText(t.hay ? Importe(t.total) : QString());
                Lab_TotalRegistros->setText(RegistrosSid3::TextoCantidad(t));
                totalesLeidos_ = true;
            } else {
                Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorBase), Dlg::vbOKOnly, QString(), this);
            }
        }
        if (totalesLeidos_) {
            if (Lab_MontoTotal->text().isEmpty()) Lab_MontoTotal->setText(QStringLiteral("0"));
            if (entrada_.monto) entrada_.monto->setText(Importe(Numero(Lab_MontoTotal->text())));
            if (entrada_.cantidad)
                entrada_.cantidad->setText(QString::number(qlonglong(VB::Val(Lab_TotalRegistros->text()))));
        }
    }
    Ventana::done(resultado);
}

void Frm_Registraciones::Cmd_Aceptar_Click() { reject(); }

// ---- The list ------------------------------------------------------------------------

void Frm_Registraciones::VerTabla()
{
    if (!RegistrosSid3::TablaValida(entrada_.tabla)) return;
    AccesoDatos& datos = MiModulo::Datos();
    int orden = -1;
    for (int i = 0; i < 4; ++i)
        if (Option1[i]->isChecked()) {
            orden = i;
            break;
        }
    // The rows are read before the list shown is given up: a list that
    // cannot be read leaves the rows, the totals, the order and the row in
    // the entry panel as they were, and says why. The count and the total
    // are those of the rows read, so that a row another program adds or
    // deletes meanwhile is in both or in neither.
    auto leida = std::make_unique<Recordset>();
    if (datos.AbrirConsulta(RegistrosSid3::SentenciaLista(entrada_.tabla, orden), *leida, {claveSid()}) != 1) {
        if (ordenMostrado_ >= 0) Option1[ordenMostrado_]->setChecked(true);
        totalesLeidos_ = false;
        Dlg::MsgBox(MiModulo::ConMotivoBase(kErrorBase), Dlg::vbOKOnly, QString(), this);
        return;
    }
    const RegistrosSid3::Totales t = RegistrosSid3::TotalesDe(*leida);
    totalesLeidos_ = true;
    ordenMostrado_ = orden;
    const bool habiaOcultas = !borrados_.isEmpty();
    borrados_.clear();
    const bool activa = ListaActiva;
    ListaActiva = false;
    TDBGrid1->SetDataSource(nullptr);
    lista_.swap(leida);
    leida->Close();
    // Rows whose amounts are all empty have no total, but they are rows: the
    // count handed back is the one the print compares and its annex lists.
    Lab_MontoTotal->setText(t.hay ? Importe(t.total) : QString());
    Lab_TotalRegistros->setText(RegistrosSid3::TextoCantidad(t));
    TDBGrid1->SetDataSource(lista_.get());
    static const char* const kCaptions[9] = {"Fecha",     "Concepto", "Monto", "Mes",   "Año",
                                             "N° Agente", "Agente",   "CUIT",  "Per_ID"};
    static const int kAnchos[9] = {78, 190, 90, 36, 46, 72, 170, 104, 0};
    for (int c = 0; c < TDBGrid1->Columnas() && c < 9; ++c) {
        ColumnaGrilla& k = TDBGrid1->Columna(c);
        k.Caption = QString::fromUtf8(kCaptions[c]);
        k.Width = kAnchos[c];
        k.Visible = c < 8;
        if (c == 0) k.NumberFormat = QStringLiteral("dd/mm/yyyy");
        if (c == 2) {
            k.NumberFormat = QStringLiteral("FormatText Event");
            k.Alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
    }
    TDBGrid1->AplicarColumnas();
    TDBGrid1->ReBind();
    // The rows read are all stored ones: none of the new list is hidden.
    if (habiaOcultas)
        for (int f = 0; f < lista_->RecordCount(); ++f) TDBGrid1->setRowHidden(f, false);
    // The line chosen in the list read again is the row in the entry panel,
    // or none: a list read again never highlights one row while the panel
    // holds another (and a click on the first line loads it).
    volverAlMostrado();
    ListaActiva = activa;
}

void Frm_Registraciones::TDBGrid1_RowChanged()
{
    if (!ListaActiva || lista_->State() != Recordset::adStateOpen || lista_->Eof()) return;
    const qlonglong id = lista_->Campo(QStringLiteral("Per_ID")).toLongLong();
    AccesoDatos& datos = MiModulo::Datos();
    if (!borrados_.contains(id)) {
        // One read finds the row and loads it: a row another program deleted,
        // also one deleted just before that read, would load as empty boxes
        // under its key; it is named gone instead, and leaves the list. A
        // read that fails says why itself.
        bool hay = false;
        if (datos.CargarControles(this,
                                  {{QStringLiteral("Select * FROM ") + entrada_.tabla +
                                        QStringLiteral(" WHERE Per_Id = ") + QString::number(id),
                                    QStringLiteral("Per")}},
                                  &hay)) {
            if (hay) {
                Per_ID->setText(QString::number(id));
                return;
            }
            Dlg::MsgBox(kRegistroBorrado, Dlg::vbOKOnly, QString(), this);
            quitarBorrado(id);
        }
    }
    volverAlMostrado();
}

void Frm_Registraciones::volverAlMostrado()
{
    // The row that could not be taken is not (its box said why): the row in
    // the entry panel stays current, its line chosen again, and a save goes
    // on writing that row and no other.
    const qlonglong actual = borrados_.contains(clavePer()) ? 0 : clavePer(); // a gone row has no line
    const QScopedValueRollback<bool> quieta(ListaActiva, false);
    const int clave = lista_->IndiceCampo(QStringLiteral("Per_ID"));
    for (int fila = 0; actual > 0 && fila < lista_->RecordCount(); ++fila) {
        lista_->Move(fila);
        if (lista_->Campo(clave).toLongLong() == actual) {
            TDBGrid1->SetBookmark(fila);
            return;
        }
    }
    TDBGrid1->clearSelection();
    TDBGrid1->setCurrentIndex(QModelIndex());
}

void Frm_Registraciones::quitarBorrado(qlonglong id)
{
    // Hidden first: a list that cannot be read again still leaves it out,
    // and its totals are then not taken for stored ones on closing.
    borrados_.insert(id);
    ocultarBorrados();
    VerTabla();
}

void Frm_Registraciones::ocultarBorrados()
{
    if (lista_->State() != Recordset::adStateOpen || borrados_.isEmpty()) return;
    const QScopedValueRollback<bool> quieta(ListaActiva, false);
    const int posicion = lista_->AbsolutePosition();
    // One pass over the keys, their column found once: a single row gone
    // costs a look at each key of a million-row list, and one hidden line.
    const int clave = lista_->IndiceCampo(QStringLiteral("Per_ID"));
    for (int fila = 0; fila < lista_->RecordCount(); ++fila) {
        lista_->Move(fila);
        if (borrados_.contains(lista_->Campo(clave).toLongLong())) TDBGrid1->setRowHidden(fila, true);
    }
    if (posicion >= 0) lista_->Move(posicion);
}

void Frm_Registraciones::vaciarLista()
{
    // The rows go in one step, however many they are: the list keeps its
    // columns and holds none, also when it cannot be read again. Hiding them
    // line by line would lay a million-line list out again for each.
    const QScopedValueRollback<bool> quieta(ListaActiva, false);
    borrados_.clear();
    lista_->QuitarFilas();
    TDBGrid1->ReBind();
}

// ---- Buttons ------------------------------------------------------------------------

void Frm_Registraciones::Nuevo_Click()
{
    OlvidarPendiente();
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("Per"));
    Per_ID->setText(QString());
    volverAlMostrado(); // a new row has no line in the list
    Txt_Mes->setText(entrada_.mes);
    Txt_Anio->setText(entrada_.anio);
    Sid_ID->setText(entrada_.sidId);
    Fecha->setFocus();
}

void Frm_Registraciones::Guardar_Click()
{
    if (!MiModulo::Util().CamposCompletos(this, QStringLiteral("Picture1"))) return;
    if (!MiModulo::ValidaCUIT(CUIT) || CUIT->text().trimmed().isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Ingrese el número de CUIT..."), Dlg::vbCritical, QString(), this);
        return;
    }
    AccesoDatos& datos = MiModulo::Datos();
    // Whether the row shown is still stored is read inside the save's own
    // transaction: another program cannot delete it between that read and
    // the write. A row it deleted before is not stored again under a new
    // key; the typing stays for the user to add it anew.
    std::optional<bool> esta = true;
    bool escrita = false;
    const GuardadoEnTransaccion g = GuardarEnTransaccion(datos, [&]() -> qlonglong {
        if (clavePer() != 0) {
            esta = FilaGuardada(datos, entrada_.tabla, QStringLiteral("Per_ID"), clavePer());
            if (!esta.value_or(false)) return 0;
        }
        escrita = true;
        return datos.GuardarControles(this,
                                      QStringLiteral("Select * from ") + entrada_.tabla +
                                          QStringLiteral(" Where Per_Id = ") + QString::number(clavePer()),
                                      QStringLiteral("Per_ID"), QStringLiteral("Sid_ID"), claveSid(),
                                      QStringLiteral("Per"));
    });
    if (!esta.value_or(false)) {
        Dlg::MsgBox(esta ? kRegistroBorrado : Dlg::ConMotivo(kErrorBase, g.motivo), Dlg::vbOKOnly, QString(), this);
        // Gone, it leaves the list and the totals; its line is chosen no more.
        if (esta) {
            quitarBorrado(clavePer());
            volverAlMostrado();
        }
        return;
    }
    const qlonglong id = g.clave;
    if (id == 0) {
        // The fields and the key stay, so a second try updates or inserts as the first would have.
        Dlg::MsgBox(Dlg::ConMotivo(kErrorBase, g.motivo), Dlg::vbOKOnly, QString(), this);
        // The return the row hangs on went (another program deleted it): the
        // list and the totals are read again, as after any row that leaves.
        if (escrita && datos.RegistroBorrado()) {
            if (clavePer() != 0) borrados_.insert(clavePer());
            ocultarBorrados();
            VerTabla();
            volverAlMostrado();
        }
        return;
    }
    Per_ID->setText(QString::number(id));
    VerTabla();
    Nuevo->setFocus();
}

void Frm_Registraciones::Borrar_Click()
{
    const qlonglong id = clavePer();
    if (id == 0) return;
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar el concepto ") + Concepto->text() +
                        QStringLiteral(" de fecha ") + Fecha->text() + QStringLiteral("..."),
                    Dlg::vbYesNo + Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes) {
        Dlg::MsgBox(QStringLiteral("Operación cancelada..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // Whether the row was still stored is what the delete itself found, not a
    // read before it: another program may delete it in between.
    QString motivo;
    const qlonglong filas = EjecutarUnaEnTransaccion(
        MiModulo::Datos(), QStringLiteral("Delete FROM ") + entrada_.tabla + QStringLiteral("  Where Per_Id = ?"),
        {id}, &motivo);
    const bool borrada = filas == 0;
    Dlg::MsgBox(filas < 0   ? QStringLiteral("Error: ") + motivo
                    : borrada ? kRegistroBorrado
                              : QStringLiteral("Registro borrado..."),
                Dlg::vbOKOnly, QString(), this);
    // A row the database kept stays loaded in the entry panel.
    if (filas < 0) return;
    // The row is gone: it leaves the list, and its amount the totals, also
    // when the list cannot be read again (the totals are then not taken for
    // stored ones on closing: they are read once more).
    const double monto = Numero(Monto->text());
    Nuevo_Click();
    totalesLeidos_ = false;
    borrados_.insert(id);
    ocultarBorrados();
    if (!borrada && EsNumero(Lab_TotalRegistros->text())) {
        const qlonglong quedan = qMax<qlonglong>(0, qlonglong(VB::Val(Lab_TotalRegistros->text())) - 1);
        Lab_TotalRegistros->setText(quedan > 0 ? QString::number(quedan) : QString());
        if (EsNumero(Lab_MontoTotal->text()))
            Lab_MontoTotal->setText(quedan > 0 ? Importe(Numero(Lab_MontoTotal->text()) - monto) : QString());
    }
    VerTabla();
}

void Frm_Registraciones::BorrarTodos_Click()
{
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar todos los registros ..."),
                    Dlg::vbYesNo + Dlg::vbQuestion + Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes)
        return;
    QString motivo;
    const bool hecho = EjecutarUnaEnTransaccion(MiModulo::Datos(),
                                                QStringLiteral("Delete FROM ") + entrada_.tabla +
                                                    QStringLiteral(" WHERE Sid_ID = ?"),
                                                {claveSid()}, &motivo) >= 0;
    if (hecho) {
        // Every row is gone, the one in the entry panel too: none stays
        // listed or loaded, also when the list cannot be read again.
        if (clavePer() != 0) Nuevo_Click();
        totalesLeidos_ = false;
        vaciarLista();
        Lab_TotalRegistros->clear();
        Lab_MontoTotal->clear();
    }
    VerTabla();
    Dlg::MsgBox(hecho ? QStringLiteral("Se borraron todos los registros...")
                      : Dlg::ConMotivo(QStringLiteral("Error al intentar borrar los registros..."), motivo),
                Dlg::vbOKOnly, QString(), this);
}

void Frm_Registraciones::botones(bool habilitados)
{
    for (QPushButton* b : {Importar, Nuevo, Borrar, Guardar, BorrarTodos, Cmd_Aceptar, Com_Help})
        b->setEnabled(habilitados);
    // The import panel covers the whole dialog: what it covers is out of
    // reach of the keyboard too (Tab went on into the boxes under it), and
    // comes back as it was.
    if (!habilitados) {
        for (QWidget* w : findChildren<QWidget*>())
            if (w != vsImport && !vsImport->isAncestorOf(w) && w->focusPolicy() != Qt::NoFocus && w->isEnabled()) {
                w->setEnabled(false);
                bajoPanel_.append(w);
            }
    } else {
        for (const QPointer<QWidget>& w : std::as_const(bajoPanel_))
            if (w) w->setEnabled(true);
        bajoPanel_.clear();
    }
}

// ---- Fields ------------------------------------------------------------------------

void Frm_Registraciones::Form_KeyPress(int& tecla)
{
    Ventana::Form_KeyPress(tecla);
    // Enter moves on in the text boxes; nothing is turned to capitals.
    if (tecla == 13 && qobject_cast<QLineEdit*>(ControlActivo())) {
        tecla = 0;
        EnviarTab();
    }
}

void Frm_Registraciones::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    if (control == Fecha)
        QMetaObject::invokeMethod(
            Fecha, [this] { Fecha->selectAll(); }, Qt::QueuedConnection);
    else if (control == IngBrut)
        IngBrut->SetMask(MiModulo::kMascaraNumAgente);
    else if (control == CUIT)
        CUIT->SetMask(MiModulo::kMascaraCUIT);
    else if (control == Txt_Mes || control == Txt_Anio)
        EnviarTab();
}

void Frm_Registraciones::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    if (control == Fecha)
        Fecha_LostFocus();
    else if (control == IngBrut)
        IngBrut_LostFocus();
    else if (control == CUIT)
        CUIT->SetMask(QString());
}

void Frm_Registraciones::Control_KeyPress(QWidget* control, int& tecla)
{
    Ventana::Control_KeyPress(control, tecla);
    if (control == Fecha)
        tecla = MiModulo::Util().TeclaFecha(control, tecla);
    else if (control == Monto)
        tecla = MiModulo::Util().TeclaImporte(control, tecla);
}

void Frm_Registraciones::Fecha_LostFocus()
{
    const QDate limite =
        RegistrosSid3::LimiteFecha(entrada_.tabla, int(VB::Val(Txt_Mes->text())), int(VB::Val(Txt_Anio->text())));
    const QDate d = VB::CDate(Fecha->text());
    if (!d.isValid() || !limite.isValid() || d <= limite) return;
    Dlg::MsgBox(QStringLiteral("Error la fecha debe ser anterior a ") + VB::CStr(limite) + QStringLiteral("..."),
                Dlg::vbOKOnly, QString(), this);
    Fecha->setText(QString());
}

void Frm_Registraciones::IngBrut_LostFocus()
{
    IngBrut->SetMask(QString());
    const QString numero = IngBrut->text().trimmed();
    if (numero.isEmpty() || !Agente->text().trimmed().isEmpty() || !CUIT->text().trimmed().isEmpty()) return;
    const RegistrosSid3::Agente a = RegistrosSid3::BuscarAgente(MiModulo::Datos(), entrada_.tabla, numero);
    if (!a.hay) return;
    Agente->setText(a.nombre);
    CUIT->SetText(a.cuit);
}
