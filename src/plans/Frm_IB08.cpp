/*
 * Shows and prints the IB08 payment slip of the taxpayer chosen in the main window. The
 * constructor places every control at design positions in twips, widens the figure boxes to fit
 * the largest amounts and wires the buttons. Form_Load reads the taxpayer's newest CP01 and
 * returns false without a usable one; each activation reloads the list of stored slips, which
 * loads the newest when there is one. While the shared MiModulo::Procesando flag is up, list
 * selections, Guardar, Borrar and Ayuda ignore clicks. Printing gathers the boxes into slip data,
 * checks the barcode limits, grows the window to the preview height and draws on the preview's
 * VSPrinter.
 */
#include "plans/Frm_IB08.h"

#include "plans/ControlesPlanes.h"
#include "plans/ReglasPlanes.h"
#include "plans/TalonIB08.h"
#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Dinero.h"
#include "platform/Entorno.h"
#include "platform/FilaGuardada.h"
#include "platform/PrimerCampo.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "platform/VistaImpresion.h"
#include "shell/AbrirModulos.h"
#include "shell/Formularios.h"
#include "shell/Impresion.h"
#include "shell/MiModulo.h"
#include "shell/SecuenciaImpresion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

namespace {
const QString CrLf = QStringLiteral("\r\n");
constexpr int kAviso = 1500;
// Design positions are twips; the screen shows 15 twips to the pixel.
int px(int twips) { return (twips + 7) / 15; }
// Keys live as text in hidden labels; this reads them as numbers.
qlonglong valor(const QLabel* l) { return AbrirModulos::ValorNumerico(l->text()); }
} // namespace

// principal_ is the main window, read in Form_Load for the Cmd_ID.
Frm_IB08::Frm_IB08(QWidget* principal, QWidget* padre) : Ventana(padre), principal_(principal)
{
    setObjectName(QStringLiteral("Frm_IB08"));
    setWindowTitle(QStringLiteral("Formulario IB08"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetHelpContextID(1060);

    const QColor gris = Planes::kGrisBloqueado, verde = Planes::kVerdeClaro;
    // Taxpayer row.
    struct Rotulo {
        const char* texto;
        int izq, arriba;
    };
    // Caption positions in twips; the last four are the figure captions, kept in rotuloCifra so
    // they follow the boxes when these widen.
    const Rotulo rotulos[] = {{"Apellido y Nombre del Contribuyente", 120, 120},
                              {"Ingresos Brutos", 3840, 120},
                              {"CUIT", 5490, 120},
                              {"Fecha de Pago", 120, 660},
                              {"Pos.Fiscal", 1290, 660},
                              {"Importe", 2430, 660},
                              {"Actualización", 3600, 660},
                              {"Interés", 4770, 660},
                              {"Total", 5940, 660}};
    QLabel* rotuloCifra[4] = {}; // "Importe" ... "Total"
    int n = 0;
    for (const Rotulo& r : rotulos) {
        auto* l = new QLabel(QString::fromUtf8(r.texto), this);
        QFont f = l->font();
        f.setPointSizeF(7.5);
        l->setFont(f);
        l->move(px(r.izq), px(r.arriba) - 2);
        // n from 5 to 8 are Importe, Actualización, Interés and Total.
        if (n >= 5) rotuloCifra[n - 5] = l;
        ++n;
    }
    // Locked grey boxes bound to CP01 columns and filled by Form_Load's load; the slip takes the
    // taxpayer's name, number and CUIT from them.
    Text1[0] = Planes::Caja(this, QStringLiteral("Text1"), 0, QStringLiteral("CP01_Contribuyente"), 35, true, gris);
    Text1[1] = Planes::Caja(this, QStringLiteral("Text1"), 1, QStringLiteral("CP01_IngBrut"), 13, true, gris);
    Text1[2] = Planes::Caja(this, QStringLiteral("Text1"), 2, QStringLiteral("CP01_CUIT"), 13, true, gris);
    // px turns twips into pixels, rounding to the nearest: px(3600) is (3600 + 7) / 15 = 240.
    Text1[0]->setGeometry(px(120), px(330), px(3600), px(315));
    Text1[1]->setGeometry(px(3840), px(330), px(1560), px(315));
    Text1[2]->setGeometry(px(5490), px(330), px(1560), px(315));

    Fecha0 = Planes::Caja(this, QStringLiteral("Fecha"), 0, QStringLiteral("IB08_FechaPago"), 10, false, verde);
    DiaMes0 = Planes::Caja(this, QStringLiteral("DiaMes"), 0, QStringLiteral("IB08_PosFiscal"), 5, false, verde);
    DiaMes0->setToolTip(QStringLiteral("Posición Fiscal de la forma mm/aa  (mes/año)"));
    FijarTextoEstado(DiaMes0, QStringLiteral("Posición Fiscal de la forma mm/aa  (mes/año)"));
    // Only Importe has an input width; Actualización and Interés take any length, and the total is
    // locked and written by Calc_Total.
    Numero[0] = Planes::Caja(this, QStringLiteral("Numero"), 0, QStringLiteral("IB08_Importe"), 15, false, verde);
    Numero[1] = Planes::Caja(this, QStringLiteral("Numero"), 1, QStringLiteral("IB08_Actualizacion"), 0, false, verde);
    Numero[2] = Planes::Caja(this, QStringLiteral("Numero"), 2, QStringLiteral("IB08_Interes"), 0, false, verde);
    // Index 100 marks the total; Control_LostFocus leaves it out of reformatting.
    Numero[100] = Planes::Caja(this, QStringLiteral("Numero"), 100, QStringLiteral("IB08_Total"), 0, true, gris);
    const int izq[6] = {120, 1290, 2430, 3600, 4770, 5940};
    QLineEdit* fila[6] = {Fecha0, DiaMes0, Numero[0], Numero[1], Numero[2], Numero[100]};
    for (int i = 0; i < 6; ++i) fila[i]->setGeometry(px(izq[i]), px(870), px(1110), px(315));
    // A figure at its capacity (999.999.999.999,99; the total thirteen whole
    // digits) is read whole: where the design's boxes are narrower, the
    // figure boxes widen, their captions with them, and the window grows by
    // what they need.
    int cifra = px(1110);
    // Each text is measured in the total box's font, and the widest, plus one pixel, sets cifra,
    // never below the design's 74 pixels.
    for (const QString& t : CifrasMasAnchas(Dinero::kEnterosExactos)) cifra = qMax(cifra, AnchoParaMostrar(Numero[100], t) + 1);
    // The gap between figure boxes is px(60), 4 pixels.
    const int paso = cifra + px(60);
    // Only the four figure boxes move. Unwidened, cifra is 74 and paso 78: Importe stays at 162
    // and the next three land at 240, 318 and 396, the same pixels as px(3600), px(4770) and
    // px(5940), so the design is kept.
    for (int i = 2; i < 6; ++i) {
        fila[i]->setGeometry(px(izq[2]) + (i - 2) * paso, px(870), cifra, px(315));
        rotuloCifra[i - 2]->move(fila[i]->x(), rotuloCifra[i - 2]->y());
    }
    // The total's right edge plus px(120) and a pixel on each side. Unwidened: 396 + 74 − 1 = 469,
    // then 469 + 1 + 8 + 1 = 479, over the design's 474, so mas is 5.
    ancho_ = qMax(px(7110), fila[5]->geometry().right() + 1 + px(120) + 1);
    // mas is how far the window grew; the two right-hand buttons move by it.
    const int mas = ancho_ - px(7110);
    for (int i : {0, 1, 2, 100}) Numero[i]->setAlignment(Qt::AlignRight);

    // Concepts, left to right: Interes, Multa, Inscripción, Reinscripción.
    const int orden[4] = {3, 2, 0, 1};
    int x = 120;
    for (int k = 0; k < 4; ++k) {
        const int i = orden[k];
        Option1[i] = new QRadioButton(Planes::NombreConcepto(i), this);
        Option1[i]->setObjectName(NombreControl(QStringLiteral("Option1"), i));
        Option1[i]->move(px(x), px(1560));
        Option1[i]->adjustSize();
        // After Interes (3) and Multa (2) the next option comes 1100 twips on; after Inscripción
        // (0) it comes 1500 twips on.
        x += i == 0 || i == 1 ? 1500 : 1100;
        // The index is captured by value, so each option reports its own.
        connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
    }
    Cmd_Imprimir = Planes::Boton(this, QStringLiteral("Cmd_Imprimir"), QStringLiteral("&Imprimir"),
                                 QStringLiteral("Guardar e Imprimir el pago"));
    Cmd_Aceptar = Planes::Boton(this, QStringLiteral("Cmd_Aceptar"), QStringLiteral("&Salir"));
    Cmd_Imprimir->setGeometry(px(5580) + mas, px(1440), px(675), px(825));
    Cmd_Aceptar->setGeometry(px(6270) + mas, px(1440), px(675), px(825));
    for (QPushButton* b : {Cmd_Imprimir, Cmd_Aceptar}) {
        // Buttons of the design's size: their captions in a smaller type.
        QFont f = b->font();
        f.setPointSizeF(7);
        b->setFont(f);
    }
    FijarCausaValidacion(Cmd_Aceptar, false);

    // The cover of the registration concepts.
    Tapa = new QWidget(this);
    Tapa->setObjectName(QStringLiteral("Tapa"));
    Tapa->setGeometry(0, 0, ancho_, px(1305)); // the window's width: a cover wider than it would be cut
    Tapa->setAutoFillBackground(true);
    auto* label2 = new QLabel(QStringLiteral("El formulario se imprimirá en blanco, el mismo debe ser completado por "
                                             "personal de la Tesca del Valdora."),
                              Tapa);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setWordWrap(true);
    label2->setAlignment(Qt::AlignCenter);
    label2->setGeometry(px(360), px(240), px(6500), px(800));
    // Hidden until Option1_Click picks a concept without amounts.
    Tapa->hide();

    // Stored slips: built, hidden in this window's layout.
    List1 = new ListaDatos(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(px(120), px(2250), px(3000), px(250));
    Cmb_Buscar = Planes::Boton(this, QStringLiteral("Cmb_Buscar"), QStringLiteral("&Buscar"));
    Com_Help = Planes::Boton(this, QStringLiteral("Com_Help"), QStringLiteral("&Ayuda"),
                             QStringLiteral("Ingresar a la Ayuda"));
    Cmd_Alta = Planes::Boton(this, QStringLiteral("Cmd_Alta"), QStringLiteral("&Nuevo"),
                             QStringLiteral("Ingresar nuevo pago"));
    Cmd_Borrar = Planes::Boton(this, QStringLiteral("Cmd_Borrar"), QStringLiteral("&Borrar"),
                               QStringLiteral("Borrar el pago seleccionado"));
    Cmd_Guardar = Planes::Boton(this, QStringLiteral("Cmd_Guardar"), QStringLiteral("&Guardar"),
                                QStringLiteral("Almacenar el pago"));
    for (QWidget* w :
         {static_cast<QWidget*>(List1), static_cast<QWidget*>(Cmb_Buscar), static_cast<QWidget*>(Com_Help),
          static_cast<QWidget*>(Cmd_Alta), static_cast<QWidget*>(Cmd_Borrar), static_cast<QWidget*>(Cmd_Guardar)})
        w->hide();
    Cmd_ID = Planes::Etiqueta(this, QStringLiteral("Cmd_ID"));
    CP01_ID = Planes::Etiqueta(this, QStringLiteral("CP01_ID"));
    // CP01_ID and IB08_ID are bound, so loads set them; Cmd_ID is not bound and comes from the
    // main window.
    CP01_ID->setProperty("DataField", QStringLiteral("CP01_ID"));
    IB08_ID = Planes::Etiqueta(this, QStringLiteral("IB08_ID"));
    IB08_ID->setProperty("DataField", QStringLiteral("IB08_ID"));

    Vista = new VistaImpresion(this);
    Vista->Cmd_PreviewCancel()->setText(QStringLiteral("Cancel"));
    Vista->setAutoFillBackground(true); // covers the fields while the slip is previewed
    Vista->setGeometry(0, 0, ancho_, px(6045)); // within the window's width: its edge is not cut
    Vista->hide();
    // The preview's own cancel is unhooked; Cmd_PreviewCancel_Click restores this window's height
    // first and then runs it.
    disconnect(Vista->Cmd_PreviewCancel(), nullptr, Vista, nullptr);
    connect(Vista->Cmd_PreviewCancel(), &QPushButton::clicked, this, &Frm_IB08::Cmd_PreviewCancel_Click);

    FijarLugarFranja(QRect(px(1785), px(1365), px(3555), px(915)));

    connect(List1, &ListaDatos::Elegido, this, [this] { List1_Click(); });
    connect(Cmb_Buscar, &QPushButton::clicked, this, &Frm_IB08::CargarList1);
    connect(Cmd_Alta, &QPushButton::clicked, this, &Frm_IB08::Cmd_Alta_Click);
    connect(Cmd_Guardar, &QPushButton::clicked, this, &Frm_IB08::Cmd_Guardar_Click);
    connect(Cmd_Borrar, &QPushButton::clicked, this, &Frm_IB08::Cmd_Borrar_Click);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_IB08::Com_Help_Click);
    connect(Cmd_Imprimir, &QPushButton::clicked, this, &Frm_IB08::Cmd_Imprimir_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &QDialog::accept);

    fijarAlto(kAltoTrabajo);
    // Form_Activate is registered to run when the window is activated.
    AlActivar([this] { Form_Activate(); });
}

// List1 is disconnected first, so no Elegido sent while the children are destroyed reaches
// List1_Click.
Frm_IB08::~Frm_IB08() { List1->disconnect(this); }

VSPrinter* Frm_IB08::VSPrinter1() const { return Vista->VSPrinter1(); }

// The width stays ancho_; only the height changes, between kAltoTrabajo and kAltoVista.
void Frm_IB08::fijarAlto(int twips) { setFixedSize(ancho_, px(twips)); }

// Returns false to keep the window from showing; each refusal first says why.
bool Frm_IB08::Form_Load()
{
    // The cover takes the window's palette, so its filled background hides what lies under it.
    Tapa->setPalette(palette());
    fijarAlto(kAltoTrabajo);
    // Interes (3) is the concept on opening, with the cover set to match.
    Option1[3]->setChecked(true);
    Option1_Click(3);
    Mensaje()->raise();

    Cmd_ID->setText(AbrirModulos::TextoPrincipal(principal_, "Cmd_ID"));
    AccesoDatos& datos = MiModulo::Datos();
    // The taxpayer's newest CP01 comes first: latest presentation date, then the highest key on a
    // tie. Only the first row is checked.
    const QString sql = QStringLiteral("Select CP01_ID, CP01_CUIT, CP01_IngBrut,CP01_Contribuyente from Form_Cp01 ") +
        QStringLiteral(" Where CMD_ID = ") + QString::number(valor(Cmd_ID)) +
        QStringLiteral(" Order by CP01_FechaPres Desc, CP01_ID Desc ");
    Recordset rs;
    const QString titulo = MiModulo::Util().TituloAplicacion;
    const QString errorCP01 = QStringLiteral("Error al buscar formulario CP01...");
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.State() != Recordset::adStateOpen) {
        // Unread is not "no taxpayer": a slip without its taxpayer must not be printed.
        Dlg::MsgBox(MiModulo::ConMotivoBase(errorCP01), Dlg::vbOKOnly, titulo, this);
        return false;
    }
    if (rs.Eof()) {
        Dlg::MsgBox(QStringLiteral("Debe completar el CP01 (Formulario de Inscripción)"), Dlg::vbOKOnly, titulo, this);
        return false;
    }
    const qlonglong clave = rs.Campo(QStringLiteral("CP01_ID")).toLongLong();
    // A key below 1 cannot name a stored registration, so the slip is not opened.
    if (clave < 1) {
        Dlg::MsgBox(Dlg::ConMotivo(errorCP01,
                                   QStringLiteral("El formulario de inscripción CP01 guardado no "
                                                  "tiene un número válido")),
                    Dlg::vbOKOnly, titulo, this);
        return false;
    }
    // An empty CUIT refuses; the message offers help context 750.
    if (rs.Texto(QStringLiteral("CP01_CUIT")).trimmed().isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Falta ingresar el N° de CUIT y/o Ing. Brutos") + CrLf +
                        QStringLiteral("Ingrese en el último formulario CP01 tarjeta Información Complementaria..."),
                    Dlg::vbOKOnly | Dlg::vbMsgBoxHelpButton, titulo, this, 750);
        return false;
    }
    // The slip names the taxpayer from these boxes: unread (the load said
    // why), the window is not shown rather than print a slip without them.
    if (!datos.CargarControles(this, sql, QStringLiteral("CP01"))) return false;
    // Set after the load, so the label holds the key checked above.
    CP01_ID->setText(QString::number(clave));
    MiModulo::Util().PrepararFormulario(this);
    return true;
}

void Frm_IB08::Form_Activate()
{
    // The list is read on every activation, which also loads the newest stored slip.
    CargarList1();
    // With no gross-income number only Inscripción (0) and Reinscripción (1) remain: Interes and
    // Multa are hidden and 0 is chosen.
    if (Text1[1]->text().isEmpty()) {
        Option1[0]->setChecked(true);
        Option1_Click(0);
        Option1[2]->hide();
        Option1[3]->hide();
    }
    // The form number's random source is the shared one (Entorno::Rnd), seeded once at start.
    if (!std::exchange(focoPuesto_, true)) {
        // The payment date first; over the blank slip's cover, whose boxes
        // it hides, the concept chosen.
        QWidget* primero = Fecha0;
        if (!Tapa->isHidden())
            for (QRadioButton* o : Option1)
                if (o->isChecked()) primero = o;
        EnfocarAlAbrir(primero);
    }
}

int Frm_IB08::Concepto() const
{
    for (int i = 0; i < 4; ++i)
        if (Option1[i]->isChecked()) return i;
    // With no option checked, Interes.
    return Planes::InteresConcepto;
}

void Frm_IB08::Option1_Click(int indice)
{
    // Concepts with amounts uncover the figure rows; others cover them, and the message strip is
    // raised over the cover.
    if (Planes::ConceptoConImportes(indice)) {
        Tapa->hide();
    } else {
        Tapa->raise();
        Tapa->show();
        Mensaje()->raise();
    }
}

void Frm_IB08::Calc_Total()
{
    // Recomputed from the three amount boxes as they read now.
    Numero[100]->setText(Planes::TotalIB08(Numero[0]->text(), Numero[1]->text(), Numero[2]->text()));
}

bool Frm_IB08::CargarList1()
{
    // Raised so that the selection changes made by the fill do not run List1_Click.
    MiModulo::Procesando = true;
    // Slips of every CP01 of this Cmd, newest payment date first, keyed by IB08_ID.
    const QString sql =
        QStringLiteral(
            "Select IB08_FechaPago, IB08_ID FROM (CMD INNER JOIN Form_Cp01 ON CMD.CMD_ID = Form_Cp01.Cmd_ID) "
            "INNER JOIN Form_IB08 ON Form_Cp01.CP01_ID = Form_IB08.CP01_ID WHERE CMD.CMD_ID = ") +
        QString::number(valor(Cmd_ID)) + QStringLiteral(" Order by IB08_FechaPago Desc ");
    if (MiModulo::Datos().LlenarLista(List1, sql, QStringLiteral("IB08_ID")) < 0) {
        // Nothing was read: the slip on screen and the list stay as they were.
        MiModulo::Procesando = false;
        MostrarFalla(MiModulo::ConMotivoBase(QStringLiteral("Error al acceder a la base de datos...")));
        return false;
    }
    // The selection is cleared while the flag is up; the flag is lowered before row 0 is chosen,
    // so List1_Click then loads it. An empty list loads nothing, and the boxes keep what they
    // show.
    List1->setCurrentRow(-1);
    MiModulo::Procesando = false;
    if (List1->count() > 0) {
        List1->setCurrentRow(0);
        List1_Click();
    }
    return true;
}

void Frm_IB08::List1_Click()
{
    // Ignored while another step holds the flag, or when nothing is selected.
    if (MiModulo::Procesando || List1->currentRow() < 0) return;
    MiModulo::Procesando = true;
    const QString id = List1->currentItem()->data(Qt::UserRole).toString();
    const qlonglong clave = AbrirModulos::ValorNumerico(id);
    AccesoDatos& datos = MiModulo::Datos();
    // The key is the chosen slip's once its row is on screen: a read that
    // fails (told by the load) leaves the slip shown under its own key, and
    // the list naming it; a slip another program deleted is named as gone.
    const std::optional<bool> esta = FilaGuardada(datos, QStringLiteral("Form_IB08"), QStringLiteral("IB08_ID"), clave);
    // No answer: the failure is told and the slip on screen stays.
    if (!esta) Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly | Dlg::vbCritical, QString(), this);
    if (esta && !*esta) {
        Planes::QuitarDeLista(List1, clave);
        Dlg::MsgBox(Planes::RegistroBorrado(QStringLiteral("El pago")), Dlg::vbOKOnly | Dlg::vbExclamation, QString(),
                    this);
    }
    // Unread, gone or not loaded: the selection returns to the row of the slip still shown, found
    // by IB08_ID, or to none when that slip is not listed. value_or(false) keeps the load from
    // running in the first two cases.
    if (!esta.value_or(false) ||
        !datos.CargarControles(this,
                               QStringLiteral("Select IB08_ID, ") + datos.ListaCampos(this, QStringLiteral("IB08")) +
                                   QStringLiteral(" from FORM_IB08 Where IB08_ID = ") + QString::number(clave),
                               QStringLiteral("IB08"))) {
        List1->setCurrentRow(Planes::FilaDeClave(List1, valor(IB08_ID)));
        MiModulo::Procesando = false;
        return;
    }
    // The key is changed only once the load has succeeded.
    IB08_ID->setText(id);
    // Stored amounts are shown in the amount format, or empty.
    for (int i : {0, 1, 2, 100}) Numero[i]->setText(Planes::ImporteOVacio(Numero[i]->text()));
    MiModulo::Procesando = false;
}

void Frm_IB08::Cmd_Alta_Click()
{
    // With the key cleared, the next Guardar skips the deleted-row check; the list stays empty
    // until it is read again.
    IB08_ID->clear();
    MiModulo::Datos().LimpiarControles(this, QStringLiteral("IB08"));
    List1->clear();
    Fecha0->setFocus();
}

void Frm_IB08::Cmd_Guardar_Click()
{
    // Checked before the flag is raised, so a refusal leaves nothing to undo: a date first, then a
    // total.
    if (!VB::IsDate(Fecha0->text())) {
        Dlg::MsgBox(QStringLiteral("Complete la fecha..."), Dlg::vbOKOnly, QString(), this);
        Fecha0->setFocus();
        return;
    }
    if (Numero[100]->text().trimmed().isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Complete los importes..."), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // A save already running is not started again.
    if (MiModulo::Procesando) return;
    MiModulo::Procesando = true;
    AccesoDatos& datos = MiModulo::Datos();
    // The statement names the slip shown by its key, with the fields of the boxes tagged IB08.
    const QString sql = QStringLiteral("Select IB08_ID, CP01_ID, ") + datos.ListaCampos(this, QStringLiteral("IB08")) +
        QStringLiteral(" FROM Form_IB08 Where IB08_ID = ") + QString::number(valor(IB08_ID));
    bool borrado = false;
    // The check and the save share one transaction; the lambda returns the stored key or 0, and
    // borrado tells a deleted slip from a failed read.
    const GuardadoEnTransaccion g = GuardarEnTransaccion(datos, [&]() -> qlonglong {
        // A slip another program deleted is not stored again under a new key.
        if (valor(IB08_ID) > 0) {
            const std::optional<bool> esta =
                FilaGuardada(datos, QStringLiteral("Form_IB08"), QStringLiteral("IB08_ID"), valor(IB08_ID));
            // The check could not be read: 0, told below as a database error with g.motivo.
            if (!esta) return 0;
            if (!*esta) {
                borrado = true;
                return 0;
            }
        }
        return datos.GuardarControles(this, sql, QStringLiteral("IB08_ID"), QStringLiteral("CP01_ID"), valor(CP01_ID),
                                      QStringLiteral("IB08"));
    });
    // Lowered before any message, so the window is usable when the message closes.
    MiModulo::Procesando = false;
    if (borrado) {
        // The list no longer offers it; the window keeps what it shows.
        Planes::QuitarDeLista(List1, valor(IB08_ID));
        Dlg::MsgBox(Planes::RegistroBorrado(QStringLiteral("El pago")), Dlg::vbOKOnly | Dlg::vbExclamation, QString(),
                    this);
        return;
    }
    if (g.clave <= 0) {
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), g.motivo), Dlg::vbOKOnly,
                    QString(), this);
        return;
    }
    // The stored key goes back into the label, so later saves name this row. Reading the list
    // again then selects and loads its first row, the latest payment date.
    IB08_ID->setText(QString::number(g.clave));
    CargarList1();
}

void Frm_IB08::Cmd_Borrar_Click()
{
    if (MiModulo::Procesando) return;
    // Raised before the question, so no other step runs while it is open; the default answer is
    // No.
    MiModulo::Procesando = true;
    if (Dlg::MsgBox(QStringLiteral("Está seguro que desea borrar el pago de fecha ") + Fecha0->text() +
                        QStringLiteral(" ..."),
                    Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2, QString(), this) == Dlg::vbYes) {
        bool borrado = false;
        // Key 0: nothing is stored, so the boxes are only emptied.
        if (const qlonglong clave = valor(IB08_ID); clave != 0) {
            AccesoDatos& datos = MiModulo::Datos();
            const QString falla = QStringLiteral("Operación cancelada por sistema...");
            QString motivo;
            // Rows deleted in one transaction: negative on failure with motivo set, zero when none
            // matched.
            const qlonglong filas = EjecutarUnaEnTransaccion(
                datos, QStringLiteral("Delete from Form_IB08 Where IB08_ID = ?"), {clave}, &motivo);
            if (filas < 0) {
                // The slip is still stored: it stays loaded, and the list is not
                // read again (that would load the newest slip in its place).
                MostrarFalla(Dlg::ConMotivo(falla, motivo));
                MiModulo::Procesando = false;
                return;
            }
            if (filas == 0) {
                // Another program deleted it, up to the moment this delete
                // ran: named as gone, not as deleted here. The window keeps
                // what it shows.
                Planes::QuitarDeLista(List1, clave);
                MiModulo::Procesando = false;
                Dlg::MsgBox(Planes::RegistroBorrado(QStringLiteral("El pago")), Dlg::vbOKOnly | Dlg::vbExclamation,
                            QString(), this);
                return;
            }
            // One row deleted: the key is cleared and its item removed before the list is read
            // again.
            MostrarMensaje(QStringLiteral("Datos Borrados..."), kAviso);
            IB08_ID->clear();
            Planes::QuitarDeLista(List1, clave);
            borrado = true;
        } else {
            MiModulo::Datos().LimpiarControles(this, QStringLiteral("IB08"));
            IB08_ID->clear();
        }
        MiModulo::Procesando = false;
        // A list that cannot be read again keeps the other slips; the deleted
        // one's figures go with it, so that "Guardar" does not store it anew.
        if (!CargarList1() && borrado) MiModulo::Datos().LimpiarControles(this, QStringLiteral("IB08"));
    } else {
        MostrarMensaje(QStringLiteral("Operación cancelada..."), kAviso);
    }
    // Lowers the flag for the cancelled branch; after a delete it is already down.
    MiModulo::Procesando = false;
}

void Frm_IB08::Com_Help_Click()
{
    // Help is not opened while another step runs.
    if (MiModulo::Procesando) return;
    Ayuda::Mostrar(1060);
}

void Frm_IB08::Cmd_Imprimir_Click()
{
    // A turn for this print; when it tests false no print starts.
    const SecuenciaImpresion::UnaImpresion turno(this);
    if (!turno) return;
    // A new form number for each print, taken before the slip data, so slip and barcode carry the
    // same one.
    NumeroFormulario = Formularios::NumeroFormulario(9999999999.0, QStringLiteral("000000000"));
    // The slip printed is the one shown now: the lay-out below lets events
    // through before it is drawn.
    const Planes::DatosTalonIB08 d = TalonMostrado();
    const Planes::DatosCodigoIB08 c{d.ingresosBrutos, d.numeroFormulario, d.concepto, d.fechaPago,
                                    d.importe,        d.interes,          d.total,    d.posicionFiscal};
    // Concepts without amounts print blank and skip the barcode limit.
    if (Planes::ConceptoConImportes(c.concepto) && !Planes::ImportesIB08Caben(c)) {
        Dlg::MsgBox(QStringLiteral("Los importes no caben en el código de barras del formulario (hasta 999.999,99)..."),
                    Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return;
    }
    VSPrinter& vp = *VSPrinter1();
    Planes::PrepararDocumento(vp);
    // The file name takes the posición fiscal, or the form number when that box is empty; a
    // cancelled printer dialog leaves the window as it was.
    if (!DialogoImpresora(this, NombreArchivoImpreso(QStringLiteral("IB08"),
                                                     c.posicionFiscal.trimmed().isEmpty() ? NumeroFormulario
                                                                                          : c.posicionFiscal)))
        return;
    // The height grows to the preview's before the preview is shown over it.
    fijarAlto(kAltoVista);
    MiModulo::Util().PrepararFormulario(this);
    QApplication::processEvents(); // the new height is laid out before the preview covers it
    Vista->Mostrar();
    repaint();
    // The slip is drawn between StartDoc and EndDoc, from the data gathered before the layout.
    vp.StartDoc();
    ImprimirIB08(d);
    vp.EndDoc();
    OcultarMensaje();
}

void Frm_IB08::Cmd_PreviewCancel_Click()
{
    // Back to the working height before the preview's own cancel runs and the preview is hidden.
    fijarAlto(kAltoTrabajo);
    MiModulo::Util().PrepararFormulario(this);
    repaint();
    Vista->Cmd_PreviewCancel_Click();
    Vista->hide();
}

Planes::DatosTalonIB08 Frm_IB08::TalonMostrado() const
{
    Planes::DatosTalonIB08 d;
    d.ingresosBrutos = Text1.at(1)->text();
    d.cuit = Text1.at(2)->text();
    d.contribuyente = Text1.at(0)->text();
    d.numeroFormulario = NumeroFormulario;
    d.concepto = Concepto();
    d.posicionFiscal = DiaMes0->text();
    d.fechaPago = Fecha0->text();
    d.importe = Numero.at(0)->text();
    d.actualizacion = Numero.at(1)->text();
    d.interes = Numero.at(2)->text();
    d.total = Numero.at(100)->text();
    // The amount in words only when the total is numeric; otherwise it stays empty.
    if (VB::IsNumeric(d.total)) d.letras = MiModulo::Util().NumeroEnLetras(d.total);
    // The barcode is built from the same texts the slip prints.
    d.codigo = Planes::CodigoBarrasIB08({d.ingresosBrutos, d.numeroFormulario, d.concepto, d.fechaPago, d.importe,
                                         d.interes, d.total, d.posicionFiscal});
    return d;
}

void Frm_IB08::ImprimirIB08(const Planes::DatosTalonIB08& d) { Planes::DibujarTalonIB08(*VSPrinter1(), d); }

void Frm_IB08::Control_KeyPress(QWidget* control, int& tecla)
{
    // The posición fiscal box takes the date key filter; the others go by their array's name, and
    // the base class sees the key afterwards.
    if (control == DiaMes0)
        MiModulo::FiltroFecha(tecla);
    else
        Planes::FiltrarTecla(control, tecla);
    Ventana::Control_KeyPress(control, tecla);
}

bool Frm_IB08::Control_Validate(QWidget* control)
{
    if (control == DiaMes0) {
        // PosicionFiscal returns the normalised text, or nothing. Nothing refuses the value and
        // shows the expected format; a valid value is written back normalised.
        const auto pos = Planes::PosicionFiscal(DiaMes0->text());
        if (!pos) {
            Dlg::MsgBox(Planes::MensajeFormatoPosicion(Entorno::Hoy()), Dlg::vbInformation, QString(), this);
            return false;
        }
        DiaMes0->setText(*pos);
    } else if (control == Fecha0) {
        // ValidarFecha returning true refuses the date.
        if (MiModulo::Util().ValidarFecha(Fecha0)) return false;
    }
    return Ventana::Control_Validate(control);
}

void Frm_IB08::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    auto* caja = qobject_cast<QLineEdit*>(control);
    // Leaving an amount box other than the total reformats it and recomputes the total.
    if (caja && NombreBase(control) == QLatin1String("Numero") && caja != Numero[100]) {
        caja->setText(Planes::ImporteOVacio(caja->text()));
        Calc_Total();
    }
}
