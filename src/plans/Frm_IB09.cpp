/*
 * Lets the user pick one of the current taxpayer's authorized payment plans, make up one
 * instalment of it, and print that instalment's slip with a barcode through a preview. On
 * activation CargarPlanes fills Lst_Planes, and the first row goes through Lst_Planes_Click to
 * CargarCuota. CargarCuota reads the plan and its registration together, offers instalments 2..N
 * in Combo1 and sets the payment date to today. CalculaVto then proposes the due date and
 * CalculaInteres derives the interest and deposit. MiModulo::Procesando keeps selection handlers
 * out while the list loads, registroLeido_ tells the print whether the registration boxes hold a
 * row, and fechaVtoCalculada_ keeps the proposed due date against which the user's edits are
 * checked. Command4 deletes the shown plan, and Cmd_Imprimir checks the boxes, draws a form
 * number, builds the barcode and draws the slip from a snapshot of the boxes.
 */
#include "plans/Frm_IB09.h"

#include "plans/ControlesPlanes.h"
#include "plans/ReglasPlanes.h"
#include "plans/TalonCuota.h"
#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FilaGuardada.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VistaImpresion.h"
#include "shell/AbrirModulos.h"
#include "shell/Formularios.h"
#include "shell/Impresion.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Line break used inside the multi-line message texts below.
const QString CrLf = QStringLiteral("\r\n");
// Time argument MostrarMensaje gets for the short notices (operation cancelled, record deleted).
constexpr int kAviso = 1200;
// Keys such as PFP_ID and CP01_ID are held as label text; this turns them into numbers, and
// callers treat a result of zero or less as no key.
qlonglong valor(const QLabel* l) { return AbrirModulos::ValorNumerico(l->text()); }
// Message for a plan that is no longer stored, built once and shown both by CargarCuota and by
// Command4_Click.
const QString kPlanBorrado = Planes::RegistroBorrado(QStringLiteral("El plan"));
} // namespace

// principal_ is the main window, read for its Cmd_ID and its selected-taxpayer label.
Frm_IB09::Frm_IB09(QWidget* principal, QWidget* padre) : Ventana(padre), principal_(principal)
{
    setObjectName(QStringLiteral("Frm_IB09"));
    setWindowTitle(QStringLiteral("Formulario (Plan de Facilidades de Pago)"));
    // Same context 1130 that Com_Help_Click opens.
    SetHelpContextID(1130);

    // Bound to the CP01_ID column like the boxes below; RegistroEncontrado compares its text
    // before and after a read to tell whether the registration row was found.
    CP01_ID = Planes::Etiqueta(this, QStringLiteral("CP01_ID"));
    CP01_ID->setProperty("DataField", QStringLiteral("CP01_ID"));
    // No column: only Lst_Planes_Click sets it, from the chosen row's key, and Command4_Click
    // clears it.
    PFP_ID = Planes::Etiqueta(this, QStringLiteral("PFP_ID"));

    // "Conformación de la cuota": the plan (locked, grey) and the instalment (light yellow).
    auto* frame3 = new QGroupBox(QStringLiteral("Conformación de la cuota"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    const QColor gris = Planes::kGrisBloqueado, amarillo = Planes::kAmarilloClaro;
    // Plan columns, shown locked in grey; a read of the "PFP" query fills them.
    Text1[6] = Planes::Caja(frame3, QStringLiteral("Text1"), 6, QStringLiteral("PFP_TipoForm"), 8, true, gris);
    Fecha[1] = Planes::Caja(frame3, QStringLiteral("Fecha"), 1, QStringLiteral("PFP_FechaAprob"), 0, true, gris);
    Text1[4] = Planes::Caja(frame3, QStringLiteral("Text1"), 4, QStringLiteral("PFP_ImporteDeuda"), 0, true, gris);
    Text1[5] = Planes::Caja(frame3, QStringLiteral("Text1"), 5, QStringLiteral("PFP_NumPFP"), 0, true, gris);
    Entero[100] = Planes::Caja(frame3, QStringLiteral("Entero"), 100, QStringLiteral("PFP_CantCuotas"), 0, true, gris);
    Entero[0] = Planes::Caja(frame3, QStringLiteral("Entero"), 0, QStringLiteral("PFP_Tasa"), 0, true, gris);
    // Hidden but needed: the stored second-instalment due date is the base from which CalculaVto
    // proposes the due date of any chosen instalment.
    Fecha[2] = Planes::Caja(frame3, QStringLiteral("Fecha"), 2, QStringLiteral("PFP_FechaVtoCta2"), 0, true, gris);
    Fecha[2]->hide();
    Combo1 = new QComboBox(frame3);
    Combo1->setObjectName(QStringLiteral("Combo1_0"));
    // Editable so a number can be typed, but with NoInsert a typed number never becomes a list
    // item; Control_KeyPress limits what is typed.
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    {
        QPalette p = Combo1->palette();
        p.setColor(QPalette::Base, amarillo);
        Combo1->setPalette(p);
    }
    // Due date and payment date have no column: they belong to this print only and are the boxes
    // the user fills in.
    Fecha[100] = Planes::Caja(frame3, QStringLiteral("Fecha"), 100, QString(), 10, false, amarillo);
    Fecha[0] = Planes::Caja(frame3, QStringLiteral("Fecha"), 0, QString(), 10, false, amarillo);
    // The instalment amount comes from the plan; Numero[0] and Numero[1] receive the interest and
    // the deposit that CalculaInteres computes.
    Numero[100] =
        Planes::Caja(frame3, QStringLiteral("Numero"), 100, QStringLiteral("PFP_ImporteCuota"), 12, true, gris);
    Numero[0] = Planes::Caja(frame3, QStringLiteral("Numero"), 0, QString(), 12, true, gris);
    Numero[1] = Planes::Caja(frame3, QStringLiteral("Numero"), 1, QString(), 12, true, gris);
    for (QLineEdit* c : {Text1[4], Numero[100], Numero[0], Numero[1]}) c->setAlignment(Qt::AlignRight);
    // An instalment or a deposit at its capacity is shown whole.
    for (QLineEdit* c : {Numero[100], Numero[0], Numero[1]}) AnchoParaCifra(c, Planes::kEnterosPlan);
    for (QLineEdit* c : {Entero[100], Entero[0]}) c->setAlignment(Qt::AlignCenter);
    {
        auto* l = new QGridLayout(frame3);
        // Twelve captions and boxes, six per row pair: caption row (n / 6) * 2, box row one below,
        // column n % 6. For example, n = 7 ("Fecha Vto") puts its caption at row 2 and its box at
        // row 3, column 1.
        struct {
            const char* rotulo;
            QWidget* caja;
        } const campos[] = {
            {"Tipo de Formulario", Text1[6]},
            {"Fecha Aprobación", Fecha[1]},
            {"Importe Deuda", Text1[4]},
            {"N° de Plan de Pago", Text1[5]},
            {"N° Cuotas", Entero[100]},
            {"Tasa", Entero[0]},
            {"Cuota", Combo1},
            {"Fecha Vto", Fecha[100]},
            {"Fecha Pago", Fecha[0]},
            {"Importe Cuota", Numero[100]},
            {"Intereses", Numero[0]},
            {"Importe a Dep.", Numero[1]},
        };
        int n = 0;
        for (const auto& c : campos) {
            l->addWidget(new QLabel(QString::fromUtf8(c.rotulo), frame3), (n / 6) * 2, n % 6);
            l->addWidget(c.caja, (n / 6) * 2 + 1, n % 6);
            ++n;
        }
    }

    auto* frame2 = new QGroupBox(QStringLiteral("Planes Autorizados"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    Lst_Planes = new ListaDatos(frame2);
    Lst_Planes->setObjectName(QStringLiteral("Lst_Planes"));
    (new QVBoxLayout(frame2))->addWidget(Lst_Planes);

    // Taxpayer frame building Text1[1..3]; TalonMostrado and datosCodigo read them as name, gross
    // income and CUIT.
    QGroupBox* frame1 = Planes::MarcoRegistro(this, 1, 2, 3, Text1);

    Cmd_Aceptar = Planes::Boton(this, QStringLiteral("Cmd_Aceptar"), QStringLiteral("&Salir"));
    Cmd_Imprimir = Planes::Boton(this, QStringLiteral("Cmd_Imprimir"), QStringLiteral("&Imprimir"));
    Command4 = Planes::Boton(this, QStringLiteral("Command4"), QStringLiteral("&Borrar"));
    Com_Help = Planes::Boton(this, QStringLiteral("Com_Help"), QStringLiteral("&Ayuda"),
                             QStringLiteral("Ingresar a la Ayuda"));
    FijarAyudaControl(Cmd_Aceptar, 480);
    FijarAyudaControl(Cmd_Imprimir, 1120);
    FijarAyudaControl(Command4, 460);
    // Salir does not make the focused field validate first, so the window can be left with a date
    // still rejected.
    FijarCausaValidacion(Cmd_Aceptar, false);

    auto* lay = new QGridLayout(this);
    lay->addWidget(frame3, 0, 0, 1, 2);
    lay->addWidget(frame2, 1, 0);
    lay->addWidget(frame1, 1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* b : {Com_Help, Command4, Cmd_Imprimir, Cmd_Aceptar}) botones->addWidget(b);
    lay->addLayout(botones, 2, 0, 1, 2);
    lay->setColumnStretch(1, 2);
    // Design size in twips at 15 per pixel, widened by 260 pixels: 8370 / 15 + 260 = 818 wide,
    // 6330 / 15 = 422 high.
    resize(8370 / 15 + 260, 6330 / 15);

    Vista = new VistaImpresion(this);
    Vista->Cmd_PreviewCancel()->setText(QStringLiteral("Cancel"));
    Vista->CubrirVentana(); // the fields, while the slip is previewed
    Vista->hide();
    // Cancel only hides the preview; the fields under it keep their values.
    connect(Vista->Cmd_PreviewCancel(), &QPushButton::clicked, Vista, &QWidget::hide);

    connect(Lst_Planes, &ListaDatos::Elegido, this, [this] { Lst_Planes_Click(); });
    // Picking an instalment from the list proposes its due date straight away; a typed number is
    // handled when the combo loses focus.
    connect(Combo1, &QComboBox::activated, this, [this] { CalculaVto(); });
    connect(Command4, &QPushButton::clicked, this, &Frm_IB09::Command4_Click);
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_IB09::Cmd_Imprimir_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_IB09::Com_Help_Click);

    // Form_Load: the status strip in the window's centre, in front of everything.
    Mensaje()->resize(300, 40);
    // Form_Activate is hooked to the window's activation, so the plan list is read there and not
    // in the constructor.
    AlActivar([this] { Form_Activate(); });
}

Frm_IB09::~Frm_IB09()
{
    // Closing hides the combo, whose leaving would otherwise recompute on half-destroyed boxes.
    Combo1->disconnect(this);
    // Same for the list: a selection change during teardown would otherwise run Lst_Planes_Click
    // on half-destroyed boxes.
    Lst_Planes->disconnect(this);
}

// The printer belongs to the preview, so the slip is drawn on what the preview shows.
VSPrinter* Frm_IB09::VSPrinter1() const { return Vista->VSPrinter1(); }

void Frm_IB09::Form_Activate()
{
    MiModulo::Util().PrepararFormulario(this);
    setWindowTitle(QStringLiteral("Formulario de Pago ") +
                   AbrirModulos::TextoPrincipal(principal_, "Lab_Contribuyente_Selecc"));
    MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    setCursor(Qt::WaitCursor);
    QApplication::processEvents(); // paints the notice
    // The form number's random source is the shared one (Entorno::Rnd), seeded once at start.
    MiModulo::Procesando = true;
    const bool leidos = CargarPlanes();
    MiModulo::Procesando = false;
    // Row 0 holds the highest PFP_ID, as the query orders descending.
    if (leidos && Lst_Planes->count() > 0) {
        Lst_Planes->setCurrentRow(0);
        Lst_Planes_Click();
    }
    if (leidos) OcultarMensaje(); // otherwise the strip keeps the cause in place of "Cargando Datos..."
    unsetCursor();
}

// Lists every plan joined through Form_Cp01 to the main window's Cmd_ID, showing the approval
// date, a fixed "N° Ctas =" text and the instalment count, keyed by PFP_ID. The key goes into the
// SQL as a number, so no label text reaches the query.
bool Frm_IB09::CargarPlanes()
{
    const QString sql = QStringLiteral("Select PFP_FechaAprob, 'N° Ctas =' as NumCtas, PFP_CantCuotas, PFP_ID ") +
        QStringLiteral(" FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) INNER JOIN Form_PFP ON "
                       "Form_Cp01.CP01_ID = Form_PFP.CP01_ID ") +
        QStringLiteral(" WHERE CMD.CMD_ID = ") +
        QString::number(AbrirModulos::ValorNumerico(AbrirModulos::TextoPrincipal(principal_, "Cmd_ID"))) +
        QStringLiteral(" Order by PFP_ID Desc ");
    if (MiModulo::Datos().LlenarLista(Lst_Planes, sql, QStringLiteral("PFP_ID")) < 0) {
        // Nothing was read: the plan on screen and the list stay as they were.
        MostrarFalla(MiModulo::ConMotivoBase(QStringLiteral("Error al acceder a la base de datos...")));
        return false;
    }
    // No row is left selected: the caller decides which plan, if any, to load.
    Lst_Planes->setCurrentRow(-1);
    return true;
}

void Frm_IB09::Lst_Planes_Click()
{
    // Ignored while a load or another selection is in progress, and when no row is chosen.
    if (MiModulo::Procesando || Lst_Planes->currentRow() < 0) return;
    MiModulo::Procesando = true;
    // The plan is the chosen one only once its row is on screen: a read that
    // fails (told by the load) leaves the plan shown under its own key.
    const QString antes = PFP_ID->text();
    // The row's key (UserRole) becomes the plan to load before CargarCuota reads it.
    PFP_ID->setText(Lst_Planes->currentItem()->data(Qt::UserRole).toString());
    if (!CargarCuota()) {
        // The list names the plan shown again (a plan gone is no longer listed).
        PFP_ID->setText(antes);
        // The list's selection is moved back to the row of the plan still shown.
        Lst_Planes->setCurrentRow(Planes::FilaDeClave(Lst_Planes, valor(PFP_ID)));
    }
    MiModulo::Procesando = false;
}

// Returns false when the plan could not be shown, after saying why; a missing key (zero or less)
// counts as nothing to do and returns true.
bool Frm_IB09::CargarCuota()
{
    const qlonglong pfp = valor(PFP_ID);
    if (pfp <= 0) return true;
    AccesoDatos& datos = MiModulo::Datos();
    // Three outcomes: no value means the check itself failed, false means the row is gone, true
    // means it is stored.
    const std::optional<bool> esta = FilaGuardada(datos, QStringLiteral("Form_PFP"), QStringLiteral("PFP_ID"), pfp);
    if (!esta) {
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly | Dlg::vbCritical, QString(), this);
        return false;
    }
    if (!*esta) {
        // A plan found gone leaves the list before the message, so it cannot be picked again.
        Planes::QuitarDeLista(Lst_Planes, pfp);
        Dlg::MsgBox(kPlanBorrado, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return false;
    }
    // The plan and the registration data printed with it are read together
    // and shown in one step: a slip never names one plan's taxpayer beside
    // another's figures.
    const QString cp01 = CP01_ID->text();
    // Both queries are handed over in one call, so the plan and its registration are read as a
    // pair.
    if (!datos.CargarControles(
            this,
            {{QStringLiteral("Select * from Form_PFP Where PFP_ID = ") + QString::number(pfp), QStringLiteral("PFP")},
             {consultaRegistro(), QStringLiteral("CP01")}}))
        return false;
    // A registration row another program deleted leaves the plan shown
    // without its taxpayer: said here, and the print refuses it.
    registroLeido_ = Planes::RegistroEncontrado(CP01_ID, cp01, this, false);
    // Amounts as the windows show them: two decimals and the digit grouping.
    for (QLineEdit* c : {Text1[4], Numero[100]})
        if (!c->text().trimmed().isEmpty()) c->setText(Planes::ImporteOCero(c->text(), Planes::kEnterosPlan));

    // Instalments offered are 2 through the plan's count: with 5 instalments the list holds 2, 3,
    // 4 and 5. An unreadable count leaves the list empty and LargoCuota gets 0.
    Combo1->clear();
    bool ok = false;
    const int cuotas = int(VB::CDbl(Entero[100]->text(), &ok));
    for (int i = 2; ok && i <= cuotas; ++i) Combo1->addItem(QString::number(i));
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(QString());
    // The Tag keeps the longest instalment number that may be typed; Control_KeyPress reads it.
    FijarTag(Combo1, Planes::LargoCuota(ok ? cuotas : 0));
    // The payment date starts as today; CalculaVto then proposes the due date and recomputes
    // interest and deposit.
    Fecha[0]->setText(VB::CStr(Entorno::Hoy()));
    CalculaVto();
    return true;
}

// Selects only the columns the data layer lists for this window's controls under "CP01", for the
// registration key in CP01_ID.
QString Frm_IB09::consultaRegistro()
{
    return QStringLiteral("Select ") + MiModulo::Datos().ListaCampos(this, QStringLiteral("CP01")) +
        QStringLiteral(" FROM Form_CP01 Where Cp01_ID = ") + QString::number(valor(CP01_ID));
}

// Rereads only the registration row; the result is both stored in registroLeido_ and returned, so
// Cmd_Imprimir stops when it fails.
bool Frm_IB09::leerRegistro()
{
    const QString cp01 = CP01_ID->text();
    if (!MiModulo::Datos().CargarControles(this, consultaRegistro(), QStringLiteral("CP01"))) return false;
    registroLeido_ = Planes::RegistroEncontrado(CP01_ID, cp01, this, true);
    return registroLeido_;
}

// No instalment chosen clears the due date and the proposal. Otherwise the proposal comes from the
// hidden second-instalment date and the chosen number, and an invalid result leaves the due date
// empty. Either way the interest is recomputed.
void Frm_IB09::CalculaVto()
{
    const QString texto = Combo1->currentText().trimmed();
    if (texto.isEmpty()) {
        Fecha[100]->clear();
        fechaVtoCalculada_ = QDate();
    } else {
        // A plan stored without a readable second-instalment date proposes nothing.
        const QDate cuota2 = VB::CDate(Fecha[2]->text());
        fechaVtoCalculada_ = Planes::VencimientoCuota(cuota2, int(VB::Val(texto)));
        Fecha[100]->setText(fechaVtoCalculada_.isValid() ? VB::CStr(fechaVtoCalculada_) : QString());
    }
    CalculaInteres();
}

void Frm_IB09::CalculaInteres()
{
    // An empty rate is written as zero, so the rate box is never blank after this runs.
    if (Entero[0]->text().trimmed().isEmpty()) Entero[0]->setText(Planes::TextoImporte(0));
    const double tasa = VB::CDbl(Entero[0]->text().trimmed());
    // Results are cleared first: with an unreadable due or payment date they stay empty, and
    // Check_Datos then refuses the print.
    Numero[0]->clear();
    Numero[1]->clear();
    const QDate vto = VB::CDate(Fecha[100]->text()), pago = VB::CDate(Fecha[0]->text());
    if (!vto.isValid() || !pago.isValid()) return;
    const double importe = VB::CDbl(Numero[100]->text().trimmed());
    const Planes::Interes r = Planes::CalcularInteres(tasa, importe, vto, pago);
    Numero[0]->setText(Planes::TextoImporte(r.interes));
    Numero[1]->setText(Planes::TextoImporte(r.deposito));
}

// False when any of these eight boxes is empty. The rate is not listed because CalculaInteres
// always fills it, and the registration boxes are covered by registroLeido_ instead.
bool Frm_IB09::Check_Datos() const
{
    for (const QString& t :
         {Fecha.at(0)->text(), Fecha.at(100)->text(), Fecha.at(1)->text(), Combo1->currentText(),
          Numero.at(100)->text(), Numero.at(0)->text(), Numero.at(1)->text(), Entero.at(100)->text()})
        if (t.isEmpty()) return false;
    return true;
}

// Deletes the shown plan after a confirmation whose default answer is No.
void Frm_IB09::Command4_Click()
{
    if (valor(PFP_ID) <= 0) {
        Dlg::MsgBox(QStringLiteral("Seleccione el plan que desea borrar..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar el plan ") + Text1[5]->text() + QStringLiteral("..."),
                    Dlg::vbYesNo | Dlg::vbInformation | Dlg::vbDefaultButton2, QString(), this) != Dlg::vbYes) {
        MostrarMensaje(QStringLiteral("Operación cancelada por el operador..."), kAviso);
        return;
    }
    AccesoDatos& datos = MiModulo::Datos();
    const qlonglong clave = valor(PFP_ID);
    QString motivo;
    // Returns the number of rows deleted, or a negative count on failure with the cause in motivo.
    const qlonglong filas =
        EjecutarUnaEnTransaccion(datos, QStringLiteral("Delete from Form_PFP Where PFP_ID = ?"), {clave}, &motivo);
    if (filas < 0) {
        // The plan is still stored: it stays on screen, as it is.
        MostrarFalla(Dlg::ConMotivo(QStringLiteral("Error al borrar el registro..."), motivo));
        return;
    }
    if (filas == 0) {
        // Another program deleted it, up to the moment this delete ran: named
        // as gone, not as deleted here. The window keeps what it shows; the
        // list no longer offers it.
        Planes::QuitarDeLista(Lst_Planes, clave);
        Dlg::MsgBox(kPlanBorrado, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return;
    }
    MostrarMensaje(QStringLiteral("Registro borrado..."), kAviso);
    // Gone from the list whether or not the list can be read again.
    Planes::QuitarDeLista(Lst_Planes, clave);
    // Plan and instalment boxes, the key, the combo and the proposal are emptied; the registration
    // boxes keep the taxpayer.
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("PFP"));
    for (int i : {100, 0}) Fecha[i]->clear();
    Entero[100]->clear();
    for (int i : {100, 0, 1}) Numero[i]->clear();
    PFP_ID->clear();
    Combo1->clear();
    Combo1->setEditText(QString());
    fechaVtoCalculada_ = QDate();
    // Rereads the list; if that fails it gives its own message, and the deleted plan has already
    // been taken out above.
    CargarPlanes();
}

void Frm_IB09::Com_Help_Click()
{
    // Help is not opened while a load is in progress.
    if (MiModulo::Procesando) return;
    Ayuda::Mostrar(1130);
}

// Order matters: the registration, complete boxes, a new form number, a barcode that fits, then
// the printer dialog. Only after the dialog is the preview shown and the slip drawn.
void Frm_IB09::Cmd_Imprimir_Click()
{
    // The slip names the taxpayer from the registration boxes: a row that
    // could not be read, or was gone, is read again now, or nothing is
    // printed (the read said why).
    if (!registroLeido_ && !leerRegistro()) return;
    if (!Check_Datos()) {
        Dlg::MsgBox(QStringLiteral("Para poder almacenar los datos es necesario tener completo todos los campos..."),
                    Dlg::vbOKOnly, MiModulo::Util().TituloAplicacion, this);
        return;
    }
    // A new form number for each attempt, drawn up to 9999999 with the "0000000" pattern. It is
    // set before TalonMostrado so the slip carries it, and it stays changed even when the print
    // stops later.
    NumeroFormulario = Formularios::NumeroFormulario(9999999, QStringLiteral("0000000"));
    const Planes::DatosCodigoCuota c = datosCodigo();
    const Planes::DatosTalonCuota d = TalonMostrado();
    // An empty result means the figures do not fit the barcode, and nothing is printed.
    if (!Planes::CodigoBarrasCuota(c)) {
        Dlg::MsgBox(QStringLiteral("Los importes o la cuota no caben en el código de barras del talón..."),
                    Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return;
    }
    VSPrinter& vp = *VSPrinter1();
    Planes::PrepararDocumento(vp);
    // The printed file is named after the instalment and its due date; cancelling the dialog stops
    // before the preview appears.
    if (!DialogoImpresora(this, NombreArchivoImpreso(QStringLiteral("Cuota ") + c.cuota,
                                                     VB::Format(QVariant(c.vencimiento), QStringLiteral("dd/mm/yyyy")))))
        return;
    // The preview is shown first, then the slip is drawn between StartDoc and EndDoc.
    Vista->Mostrar();
    vp.StartDoc();
    Imp_Cuota(d);
    vp.EndDoc();
}

// The figures the barcode is built from: CUIT, gross income, instalment, amount, due date, deposit
// and payment date, as the boxes show them.
Planes::DatosCodigoCuota Frm_IB09::datosCodigo() const
{
    return {Text1.at(3)->text(),
            Text1.at(2)->text(),
            Combo1->currentText(),
            Numero.at(100)->text(),
            VB::CDate(Fecha.at(100)->text()),
            Numero.at(1)->text(),
            VB::CDate(Fecha.at(0)->text())};
}

// A copy of the boxes' texts taken at the start of the print, so later edits do not reach the slip
// already being drawn.
Planes::DatosTalonCuota Frm_IB09::TalonMostrado() const
{
    const Planes::DatosCodigoCuota c = datosCodigo();
    Planes::DatosTalonCuota d;
    d.tipoFormulario = Text1.at(6)->text();
    d.numeroFormulario = NumeroFormulario;
    d.numeroPlan = Text1.at(5)->text();
    d.cuota = Combo1->currentText();
    d.ingresosBrutos = Text1.at(2)->text();
    d.cuit = Text1.at(3)->text();
    d.contribuyente = Text1.at(1)->text();
    d.cantidadCuotas = Entero.at(100)->text();
    d.tasa = Entero.at(0)->text();
    d.importeCuota = Numero.at(100)->text();
    d.vencimiento = Fecha.at(100)->text();
    d.interes = Numero.at(0)->text();
    d.deposito = Numero.at(1)->text();
    d.pago = Fecha.at(0)->text();
    // The deposit written out in words.
    d.letras = MiModulo::Util().NumeroEnLetras(Numero.at(1)->text());
    // Empty when the figures do not fit the barcode; Cmd_Imprimir has already refused that case.
    d.codigo = Planes::CodigoBarrasCuota(c).value_or(QString());
    return d;
}

// Draws onto the preview's printer, inside the document Cmd_Imprimir opened.
void Frm_IB09::Imp_Cuota(const Planes::DatosTalonCuota& d) { Planes::DibujarTalonCuota(*VSPrinter1(), d); }

// ---- Field handlers ---------------------------------------------------------------

void Frm_IB09::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    if (control == Combo1) {
        // Called only when the combo has instalments to offer.
        if (Combo1->count() > 0) MiModulo::Util().QuitarResaltado(Combo1, false);
        return;
    }
    if (NombreBase(control) != QLatin1String("Fecha")) return;
    const int i = IndiceControl(control);
    // The due date and payment date make no sense before an instalment is chosen, so focus goes
    // back to the combo.
    if ((i == 0 || i == 100) && Combo1->currentText().isEmpty()) {
        Combo1->setFocus();
        return;
    }
    // The text on entry is kept so Fecha_LostFocus100 can tell whether the user changed the due
    // date.
    ValorAuxiliar() = qobject_cast<QLineEdit*>(control)->text();
}

void Frm_IB09::Control_KeyPress(QWidget* control, int& tecla)
{
    if (control == Combo1) {
        // TeclaEntero filters the combo's keys; a key it rejects comes back as 0.
        tecla = MiModulo::Util().TeclaEntero(Combo1, tecla);
        const int largo = Tag(Combo1).toInt();
        // At the Tag's length, any key other than none, backspace (8) or Enter (13) asks whether
        // to start again: Yes empties the text and lets the key through, No drops the key.
        if (largo > 0 && tecla != 0 && tecla != 8 && tecla != 13 && Combo1->currentText().size() >= largo) {
            if (Dlg::MsgBox(QStringLiteral("Desea ingresar un nuevo dato..."), Dlg::vbYesNo | Dlg::vbInformation,
                            QString(), this) == Dlg::vbYes)
                Combo1->setEditText(QString());
            else
                tecla = 0;
        }
    } else {
        // Every other control's keys pass through Planes::FiltrarTecla before the base handler
        // runs.
        Planes::FiltrarTecla(control, tecla);
    }
    Ventana::Control_KeyPress(control, tecla);
}

bool Frm_IB09::Control_Validate(QWidget* control)
{
    const QString base = NombreBase(control);
    auto* caja = qobject_cast<QLineEdit*>(control);
    if (caja && base == QLatin1String("Fecha")) {
        // True means the date was rejected. Interest is still recomputed before returning false,
        // and an emptied date also recomputes the due date.
        const bool rechazo = MiModulo::Util().ValidarFecha(caja);
        if (caja->text().isEmpty()) CalculaVto();
        CalculaInteres();
        if (rechazo) return false;
    } else if (caja && base == QLatin1String("Numero")) {
        // Amounts are never left blank: empty becomes zero, and anything else is reformatted to
        // two decimals within kEnterosPlan digits.
        if (caja->text().trimmed().isEmpty())
            caja->setText(Planes::TextoImporte(0));
        else
            caja->setText(Planes::ImporteOCero(caja->text(), Planes::kEnterosPlan));
    }
    return Ventana::Control_Validate(control);
}

void Frm_IB09::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    // Leaving the combo, whether the number was typed or picked, proposes the due date again.
    if (control == Combo1)
        CalculaVto();
    else if (control == Fecha[100])
        Fecha_LostFocus100();
}

// The due date's rules. It is cleared when no instalment is chosen or the date cannot be read. It
// is accepted only in the same month and year as the proposal, with a reminder when it differs
// from what was shown on entry. Any other month is refused, and the proposal is put back.
void Frm_IB09::Fecha_LostFocus100()
{
    QLineEdit* caja = Fecha[100];
    if (Combo1->currentText().isEmpty()) {
        caja->clear();
        return;
    }
    const QDate f = VB::CDate(caja->text());
    if (!f.isValid()) {
        caja->clear();
        return;
    }
    // With no valid proposal no typed date matches, so it falls to the refusal below.
    if (fechaVtoCalculada_.isValid() && f.month() == fechaVtoCalculada_.month() &&
        f.year() == fechaVtoCalculada_.year()) {
        if (caja->text() != ValorAuxiliar().toString()) {
            Dlg::MsgBox(QStringLiteral("Recuerde que ud. está completando un Plan de Facilidades de Pago y la fecha de "
                                       "vencimiento debe coincidir con la que Ud. se comprometió con la Tesca, que se "
                                       "fijó para el día ") +
                            QString::number(fechaVtoCalculada_.day()) +
                            QStringLiteral(" de cada mes salvo los días Sábados, Domingos y Feriados..."),
                        Dlg::vbOKOnly, QString(), this);
            // The new day changes the interest and the deposit.
            CalculaInteres();
        }
        return;
    }
    Dlg::MsgBox(QStringLiteral("Ud. solo puede modificar el día de vencimiento.") + CrLf +
                    QStringLiteral("La modificación de la fecha es aceptada si el día propuesto por el sistema es "
                                   "feriado..."),
                Dlg::vbOKOnly, QString(), this);
    caja->clear();
    // Clearing and recomputing puts the proposed date back in the box and updates interest and
    // deposit.
    CalculaVto();
}
