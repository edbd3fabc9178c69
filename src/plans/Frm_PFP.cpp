#include "plans/Frm_PFP.h"

#include "plans/ControlesPlanes.h"
#include "plans/Frm_IB09.h"
#include "plans/ReglasPlanes.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/AbrirModulos.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString CrLf = QStringLiteral("\r\n");
constexpr int kAviso = 1200;

Frm_PFP::AbridorCuotas& abridor()
{
    static Frm_PFP::AbridorCuotas a;
    return a;
}

qlonglong valor(const QLabel* l) { return AbrirModulos::ValorNumerico(l->text()); }
} // namespace

void Frm_PFP::FijarAbridorCuotas(AbridorCuotas abrir) { abridor() = std::move(abrir); }

Frm_PFP::Frm_PFP(QWidget* principal, QWidget* padre)
    : Ventana(padre), principal_(principal), lista_(std::make_unique<Recordset>())
{
    setObjectName(QStringLiteral("Frm_PFP"));
    setWindowTitle(QStringLiteral("Plan de Facilidades de Pago"));
    SetHelpContextID(970);
    SetVentanaDeDatos(false);

    Cmd_ID = Planes::Etiqueta(this, QStringLiteral("Cmd_ID"));
    CP01_ID = Planes::Etiqueta(this, QStringLiteral("CP01_ID"));
    PFP_ID = Planes::Etiqueta(this, QStringLiteral("PFP_ID"));
    CP01_ID->setText(AbrirModulos::CP01_ID());
    // Bound, so that the registration load tells a row no longer stored.
    CP01_ID->setProperty("DataField", QStringLiteral("CP01_ID"));

    QGroupBox* frame1 = Planes::MarcoRegistro(this, 2, 3, 4, Text1);

    auto* frame2 = new QGroupBox(QStringLiteral("Estado de Planes de Facilidades de Pago"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    TDBGrid1 = new GrillaEnlazada(frame2);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    (new QVBoxLayout(frame2))->addWidget(TDBGrid1);

    // The entry panel, over the grid frame and the button row while a plan is entered.
    PictIngreso = new QWidget(this);
    PictIngreso->setObjectName(QStringLiteral("PictIngreso"));
    PictIngreso->setAutoFillBackground(true);
    const QColor amarillo = Planes::kAmarilloClaro;
    Text2 = Planes::Caja(PictIngreso, QStringLiteral("Text2"), -1, QStringLiteral("PFP_TipoForm"), 0, false, amarillo);
    const char* numeros[4] = {"PFP_ImporteDeuda", "PFP_Tasa", "PFP_ImporteCuota", "PFP_ImporteAnticipo"};
    for (int i = 0; i < 4; ++i) {
        Numero[i] = Planes::Caja(PictIngreso, QStringLiteral("Numero"), i, QString::fromLatin1(numeros[i]), 12, false,
                                 amarillo);
        Numero[i]->setAlignment(Qt::AlignRight);
    }
    Fecha[0] =
        Planes::Caja(PictIngreso, QStringLiteral("Fecha"), 0, QStringLiteral("PFP_FechaAprob"), 10, false, amarillo);
    Fecha[1] =
        Planes::Caja(PictIngreso, QStringLiteral("Fecha"), 1, QStringLiteral("PFP_FechaVtoCta2"), 10, false, amarillo);
    Entero0 =
        Planes::Caja(PictIngreso, QStringLiteral("Entero"), 0, QStringLiteral("PFP_CantCuotas"), 4, false, amarillo);
    Text1[1] = Planes::Caja(PictIngreso, QStringLiteral("Text1"), 1, QStringLiteral("PFP_NumPFP"), 10, false, amarillo);
    Salir = Planes::Boton(PictIngreso, QStringLiteral("Salir"), QStringLiteral("&Guardar"),
                          QStringLiteral("Guardar y Cerrar"));
    ComCancelar = Planes::Boton(PictIngreso, QStringLiteral("ComCancelar"), QStringLiteral("&Cancelar"),
                                QStringLiteral("Cerrar sin guardar"));
    FijarCausaValidacion(ComCancelar, false);
    {
        auto* l = new QGridLayout(PictIngreso);
        struct {
            const char* rotulo;
            QWidget* caja;
        } const campos[] = {
            {"Tipo de Formulario de Pago", Text2},
            {"Número Plan Facilidades de Pago", Text1[1]},
            {"Fecha Aprobación", Fecha[0]},
            {"Fecha Vto 2° Cta.", Fecha[1]},
            {"Importe Deuda", Numero[0]},
            {"Importe Anticipo", Numero[3]},
            {"Importe Cuota", Numero[2]},
            {"Cantidad Cuotas", Entero0},
            {"Tasa", Numero[1]},
        };
        int n = 0;
        QWidget* anterior = nullptr;
        for (const auto& c : campos) {
            l->addWidget(new QLabel(QString::fromUtf8(c.rotulo), PictIngreso), (n / 3) * 2, n % 3);
            l->addWidget(c.caja, (n / 3) * 2 + 1, n % 3);
            ++n;
            // Tab goes as the eye reads the panel, row by row, then to its buttons.
            if (anterior) setTabOrder(anterior, c.caja);
            anterior = c.caja;
        }
        setTabOrder(anterior, Salir);
        setTabOrder(Salir, ComCancelar);
        auto* botones = new QHBoxLayout;
        botones->addStretch();
        botones->addWidget(Salir);
        botones->addWidget(ComCancelar);
        l->addLayout(botones, 6, 0, 1, 3);
        l->setRowStretch(7, 1);
    }

    Com_Help = Planes::Boton(this, QStringLiteral("Com_Help"), QStringLiteral("&Ayuda"),
                             QStringLiteral("Ingresar a la Ayuda"));
    Command4 = Planes::Boton(this, QStringLiteral("Command4"), QStringLiteral("&Borrar"));
    Command2 = Planes::Boton(this, QStringLiteral("Command2"), QStringLiteral("&Reg. Plan"));
    Command6 = Planes::Boton(this, QStringLiteral("Command6"), QStringLiteral("Form Pago"),
                             QStringLiteral("Cuota Plan de Facilidad de Pago"));
    Command3 = Planes::Boton(this, QStringLiteral("Command3"), QStringLiteral("&Salir"));
    FijarAyudaControl(Command2, 960);
    FijarAyudaControl(Command4, 460);
    FijarAyudaControl(Command6, 1130);

    auto* lay = new QGridLayout(this);
    lay->addWidget(frame1, 0, 0);
    lay->addWidget(frame2, 1, 0);
    auto* fila = new QHBoxLayout;
    for (QPushButton* b : {Com_Help, Command4, Command2, Command6, Command3}) fila->addWidget(b);
    lay->addLayout(fila, 2, 0);
    lay->setRowStretch(1, 1);
    resize(760, 560);

    connect(Command2, &QPushButton::clicked, this, &Frm_PFP::Command2_Click);
    connect(Salir, &QPushButton::clicked, this, &Frm_PFP::Salir_Click);
    connect(ComCancelar, &QPushButton::clicked, this, &Frm_PFP::ComCancelar_Click);
    connect(Command4, &QPushButton::clicked, this, &Frm_PFP::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &Frm_PFP::Command6_Click);
    connect(Command3, &QPushButton::clicked, this, &QDialog::accept);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_PFP::Com_Help_Click);

    // Form_Load: the grid only shows; the panel waits hidden over the grid frame
    // and the button row; the status strip sits in the window's centre.
    TDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    TDBGrid1->verticalHeader()->setVisible(false);
    PictIngreso->hide();
    Mensaje()->resize(300, 40);
    AlActivar([this] { Form_Activate(); });
}

Frm_PFP::~Frm_PFP()
{
    TDBGrid1->SetDataSource(nullptr);
    if (lista_->State() == Recordset::adStateOpen) lista_->Close();
}

bool Frm_PFP::EnIngreso() const { return !PictIngreso->isHidden(); }

void Frm_PFP::Form_Activate()
{
    MiModulo::Util().PrepararFormulario(this);
    setWindowTitle(QStringLiteral("Plan Facilidades de Pago ") +
                   AbrirModulos::TextoPrincipal(principal_, "Lab_Contribuyente_Selecc"));
    MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    setCursor(Qt::WaitCursor);
    QApplication::processEvents(); // paints the notice

    Cmd_ID->setText(AbrirModulos::TextoPrincipal(principal_, "Cmd_ID"));
    // One cause, said once: a file that cannot give the list is not asked
    // for the registration row too (the boxes stay as they were, and only
    // show it: a plan is saved under the key, and the instalment window
    // reads the row itself).
    if (Cargar_Grilla()) {
        AccesoDatos& datos = MiModulo::Datos();
        const QString cp01 = CP01_ID->text();
        const QString sql = QStringLiteral("Select ") + datos.ListaCampos(this, QStringLiteral("Cp01")) +
            QStringLiteral(" FROM Form_Cp01 Where CMD_ID = ") + QString::number(valor(Cmd_ID)) +
            QStringLiteral(" AND Cp01_ID = ") + QString::number(valor(CP01_ID));
        if (datos.CargarControles(this, sql, QStringLiteral("CP01")))
            Planes::RegistroEncontrado(CP01_ID, cp01, this, false);
    }

    OcultarMensaje();
    unsetCursor();
}

bool Frm_PFP::Cargar_Grilla()
{
    const QString sql =
        QStringLiteral("Select PFP_TipoForm, PFP_Tasa, PFP_FechaAprob * 1 as FechaAprob, PFP_ImporteAnticipo as "
                       "Anticipo, PFP_ImporteCuota as Cuota, PFP_NumPFP as NumPFP, PFP_CantCuotas as NumCuotas, PFP_ID "
                       " FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN Form_PFP ON "
                       "Form_Cp01.CP01_ID = Form_PFP.CP01_ID  WHERE CMD.Cmd_ID = ") +
        QString::number(AbrirModulos::ValorNumerico(AbrirModulos::TextoPrincipal(principal_, "Cmd_ID"))) +
        QStringLiteral(" Order by PFP_ID Desc ");
    // Read before the grid lets go of what it shows: a list that cannot be
    // read leaves the plans listed and the current one as they were.
    auto nueva = std::make_unique<Recordset>();
    if (MiModulo::Datos().AbrirConsulta(sql, *nueva) != 1 || nueva->State() != Recordset::adStateOpen) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        return false;
    }
    TDBGrid1->SetDataSource(nullptr);
    if (lista_->State() == Recordset::adStateOpen) lista_->Close();
    lista_ = std::move(nueva);
    TDBGrid1->SetDataSource(lista_.get());
    // Fields by the list's order; shown in the grid's own order.
    struct {
        const char* caption;
        const char* formato;
        int visual;
    } const columnas[] = {
        {"Tipo Formulario", "", 0},
        {"Tasa", "Standard", 5},
        {"Fecha Aprob.", "General Date", 1},
        {"Importe Anticipo", "Standard", 2},
        {"Importe Cuotas", "Standard", 3},
        {"N° del P.F.P.", "", 6},
        {"N° Cuotas", "", 4},
    };
    for (int c = 0; c < 7 && c < TDBGrid1->Columnas(); ++c) {
        ColumnaGrilla& col = TDBGrid1->Columna(c);
        col.Caption = QString::fromUtf8(columnas[c].caption);
        col.NumberFormat = QString::fromLatin1(columnas[c].formato);
        if (col.NumberFormat == QLatin1String("Standard")) col.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    }
    if (TDBGrid1->Columnas() > 7) TDBGrid1->Columna(7).Visible = false;
    TDBGrid1->AplicarColumnas();
    TDBGrid1->resizeColumnsToContents();
    QHeaderView* h = TDBGrid1->horizontalHeader();
    for (int c = 0; c < 7 && c < TDBGrid1->Columnas(); ++c) h->moveSection(h->visualIndex(c), columnas[c].visual);
    if (lista_->RecordCount() > 0) TDBGrid1->SetBookmark(0);
    if (lista_->Bof() && lista_->Eof()) Command2_Click();
    return true;
}

void Frm_PFP::Command2_Click()
{
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("PFP"));
    PFP_ID->clear();
    colocarPanel();
    PictIngreso->raise();
    PictIngreso->show();
    Mensaje()->raise();
    for (QWidget* b : {static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command3),
                       static_cast<QWidget*>(Command4), static_cast<QWidget*>(Com_Help)})
        b->hide();
    // What the panel covers is out of reach of the keyboard too: Tab would
    // otherwise go on to "Form Pago" and the list the user cannot see.
    for (QWidget* w : {static_cast<QWidget*>(Command6), TDBGrid1->parentWidget()}) w->setEnabled(false);
    Text2->setFocus();
}

// The panel lies over the list's frame and the button row below it, at
// whatever size the window has.
void Frm_PFP::colocarPanel()
{
    const QRect marco = TDBGrid1->parentWidget()->geometry();
    PictIngreso->setGeometry(marco.adjusted(0, 0, 0, qMax(Command3->height() + 16, Command6->geometry().bottom() -
                                                                                        marco.bottom())));
}

void Frm_PFP::resizeEvent(QResizeEvent* ev)
{
    Ventana::resizeEvent(ev);
    // A window resized or maximised while a plan is entered keeps "Form Pago"
    // and the list under the panel.
    if (EnIngreso()) colocarPanel();
}

void Frm_PFP::modoLista()
{
    PictIngreso->hide();
    for (QWidget* w : {static_cast<QWidget*>(Command6), TDBGrid1->parentWidget()}) w->setEnabled(true);
    for (QWidget* b : {static_cast<QWidget*>(Command2), static_cast<QWidget*>(Command3),
                       static_cast<QWidget*>(Command4), static_cast<QWidget*>(Com_Help)})
        b->show();
}

void Frm_PFP::Salir_Click()
{
    if (!ValidarControlActual()) return;
    AccesoDatos& datos = MiModulo::Datos();
    const QString sql = QStringLiteral("Select * from Form_PFP Where PFP_ID = ") + QString::number(valor(PFP_ID));
    const GuardadoEnTransaccion g = GuardarEnTransaccion(datos, [&] {
        return datos.GuardarControles(this, sql, QStringLiteral("PFP_ID"), QStringLiteral("CP01_ID"), valor(CP01_ID),
                                      QStringLiteral("PFP"));
    });
    if (g.clave <= 0) {
        // A refused insert keeps the panel open with what was typed.
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), g.motivo), Dlg::vbOKOnly,
                    QString(), this);
        return;
    }
    PFP_ID->setText(QString::number(g.clave));
    modoLista();
    Cargar_Grilla();
}

void Frm_PFP::ComCancelar_Click()
{
    OlvidarPendiente();
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("pfp"));
    modoLista();
}

void Frm_PFP::Command4_Click()
{
    // A list never read is read now; unread it says why, and no plan is named.
    if (lista_->State() != Recordset::adStateOpen && !Cargar_Grilla()) return;
    if (lista_->State() != Recordset::adStateOpen) {
        Dlg::MsgBox(QStringLiteral("Seleccione el plan que desea borrar..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    if (lista_->Bof() && lista_->Eof()) {
        Dlg::MsgBox(QStringLiteral("No se encontraron planes para borrar..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    const int fila = std::max(0, TDBGrid1->Bookmark());
    TDBGrid1->SetBookmark(fila);
    const QString fecha = TDBGrid1->TextoCelda(fila, 2);
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar el plan de fecha ") + fecha + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes) {
        MostrarMensaje(QStringLiteral("Operación cancelada por el operador..."), kAviso);
        return;
    }
    const QVariant clave = lista_->Campo(QStringLiteral("PFP_ID"));
    AccesoDatos& datos = MiModulo::Datos();
    QString motivo;
    const qlonglong filas =
        EjecutarUnaEnTransaccion(datos, QStringLiteral("Delete from Form_PFP Where PFP_ID = ?"), {clave}, &motivo);
    if (filas == 0) {
        // Another program deleted it, up to the moment this delete ran: named
        // as gone, not as deleted here, and the list is read again without it.
        Dlg::MsgBox(Planes::RegistroBorrado(QStringLiteral("El plan")), Dlg::vbOKOnly | Dlg::vbExclamation, QString(),
                    this);
        releerSinBorrado();
        return;
    }
    if (filas > 0) {
        MostrarMensaje(QStringLiteral("Registro borrado..."), kAviso);
        QApplication::processEvents(); // paints the notice
        releerSinBorrado();
    } else {
        // The plan is still stored: the list keeps it, and it stays the current row.
        MostrarFalla(Dlg::ConMotivo(QStringLiteral("Error al borrar el registro..."), motivo));
    }
}

void Frm_PFP::releerSinBorrado()
{
    if (Cargar_Grilla()) return;
    // Unread (the cause said), the list does not keep offering the plan that
    // is gone: it is let go of, as a list never read, and "Borrar" and
    // "Form Pago" read it again first.
    TDBGrid1->SetDataSource(nullptr);
    if (lista_->State() == Recordset::adStateOpen) lista_->Close();
}

void Frm_PFP::Command6_Click()
{
    // An unread list is no empty one: the taxpayer is not asked to register
    // a plan that may be stored.
    if (lista_->State() != Recordset::adStateOpen) {
        if (!Cargar_Grilla()) return;
        if (lista_->Bof() && lista_->Eof()) return; // read empty: the window is already entering the plan
    }
    if (lista_->Bof() && lista_->Eof()) {
        if (Dlg::MsgBox(QStringLiteral("Ud. necesita registrar el Plan de Pagos...") + CrLf +
                            QStringLiteral("Desea registrarlo ahora..."),
                        Dlg::vbYesNo | Dlg::vbExclamation, QString(), this) == Dlg::vbYes)
            Command2_Click();
        return;
    }
    setCursor(Qt::WaitCursor);
    const QString cp01 = QString::number(valor(CP01_ID));
    if (abridor()) {
        abridor()(*this, cp01);
    } else {
        Frm_IB09 cuotas(principal_, nullptr);
        cuotas.CP01_ID->setText(cp01);
        cuotas.PFP_ID->clear();
        cuotas.MostrarModal(this);
    }
    unsetCursor();
}

void Frm_PFP::Com_Help_Click() { Ayuda::Mostrar(970); }

void Frm_PFP::Control_KeyPress(QWidget* control, int& tecla)
{
    const QString base = NombreBase(control);
    if (control == Text2) {
        if (tecla == 13) {
            tecla = 0;
            EnviarTab();
        } else if (tecla > 31) {
            tecla = VB::UCase(QString(QChar(tecla))).at(0).unicode();
        }
    } else if (base == QLatin1String("Text1")) {
        if (tecla == 13) {
            tecla = 0;
            EnviarTab();
        }
    } else {
        Planes::FiltrarTecla(control, tecla);
    }
    Ventana::Control_KeyPress(control, tecla);
}

bool Frm_PFP::Control_Validate(QWidget* control)
{
    const QString base = NombreBase(control);
    auto* caja = qobject_cast<QLineEdit*>(control);
    if (caja && base == QLatin1String("Numero")) {
        caja->setText(Planes::ImporteOCero(caja->text(), Planes::kEnterosPlan));
    } else if (caja && base == QLatin1String("Fecha")) {
        if (MiModulo::Util().ValidarFecha(caja)) return false;
    } else if (caja && base == QLatin1String("Entero")) {
        if (!VB::IsNumeric(caja->text().trimmed())) caja->setText(QStringLiteral("0"));
    }
    return Ventana::Control_Validate(control);
}

void Frm_PFP::Control_LostFocus(QWidget* control)
{
    if (auto* caja = qobject_cast<QLineEdit*>(control))
        if (control == Text2 || NombreBase(control) == QLatin1String("Text1")) caja->setText(caja->text().trimmed());
    Ventana::Control_LostFocus(control);
}
