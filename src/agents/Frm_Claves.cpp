/*
 * Edits the withholding and perception agent numbers of the taxpayer's CMD row and, when the
 * Form_Cp01 row is not a registration filing, that row's identity fields. Construction lays out
 * the controls and Form_Load fills the provinces and the CP01_ID key. The first non-spontaneous
 * show runs Form_Activate, whose cargar reads both rows together and lets abrirIdentidad open or
 * close the identity frame. Command1_Click checks the rules in ClavesReglas, rereads first if the
 * opening read failed (sinLeer_), and guardar then writes both rows inside one transaction.
 * identidadAbierta_, sinLeer_ and Procesando() carry the state shared between these steps.
 */
#include "agents/Frm_Claves.h"

#include "agents/EstadoVentana.h"
#include "agents/Frm_ClavesReglas.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/MaskEdBox.h"
#include "platform/PrimerCampo.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {
// Grey marks identity boxes closed to typing; yellow marks the agent number boxes.
const QColor kGris(192, 192, 192);
const QColor kAmarillo(255, 255, 192);

// Both Base and Window are set so line edits, mask boxes and the combo all show the colour;
// autoFillBackground makes the widget paint its Window role.
void Fondo(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    // The closed identity must stay readable on its grey.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(64, 64, 64));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(64, 64, 64));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// abrirIdentidad reads IngBrut[0]'s Base colour here, so opened identity boxes take the agent
// numbers' yellow.
QColor FondoDe(const QWidget* w) { return w->palette().color(QPalette::Base); }

// Optional fields carry the I-beam pointer: the completeness check leaves them out.
void Opcional(QWidget* w, bool opcional) { w->setProperty("MousePointer", opcional ? 3 : 0); }

// A box's text as stored: what was typed, without mask prompts.
QString Valor(const MaskEdBox* m) { return m->Mask().isEmpty() ? m->Text().trimmed() : m->ClipText().trimmed(); }
} // namespace

// construir must run before Form_Load, which fills Combo1_0 and CP01_ID, both created by
// construir.
Frm_Claves::Frm_Claves(const EntradaClaves& entrada, QWidget* padre) : Ventana(padre), entrada_(entrada)
{
    setObjectName(QStringLiteral("Frm_Claves"));
    setWindowTitle(QStringLiteral("Autorizaciones"));
    SetHelpContextID(kAyuda);
    SetVentanaDeDatos(true);
    construir();
    Form_Load();
}

Frm_Claves::~Frm_Claves() = default;

// Looks up a control made by construir's `texto` helper, by the same family and index it was
// created with.
QLineEdit* Frm_Claves::Text1(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Text1"), i); }
QLineEdit* Frm_Claves::Entero(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Entero"), i); }

void Frm_Claves::construir()
{
    auto* raiz = new QVBoxLayout(this);

    // ---- Identity: closed and grey until the activation opens it
    Frame1[2] = new QGroupBox(QStringLiteral("Información del CP01"), this);
    Frame1[2]->setObjectName(QStringLiteral("Frame1_2"));
    auto* g = new QGridLayout(Frame1[2]);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);

    // Bound to CP01_FormCP01: ticked means the row is a registration filing, whose identity this
    // window does not write.
    Chk_Form_Cp01 = new QCheckBox(QStringLiteral("Form CP01"), Frame1[2]);
    Chk_Form_Cp01->setObjectName(QStringLiteral("Chk_Form_Cp01"));
    Chk_Form_Cp01->setProperty("DataField", QStringLiteral("CP01_FormCP01"));
    g->addWidget(Chk_Form_Cp01, 0, 0, 1, 2);

    const QFontMetrics fm(font());
    auto etiqueta = [&](const QString& texto, QWidget* campo, int fila, int col) {
        auto* l = new QLabel(texto, Frame1[2]);
        l->setBuddy(campo);
        campo->setAccessibleName(texto);
        g->addWidget(l, fila, col, Qt::AlignRight | Qt::AlignVCenter);
    };
    // Every identity line edit starts read-only and grey. Width for a typed length: min(largo, 20)
    // * 3/4 widths of "W" plus 14; for largo 50 that is 15 "W" widths plus 14 pixels.
    auto texto = [&](const QString& familia, int indice, const QString& columna, int largo, const QString& caption,
                     int fila, int col, int span, bool opcional) {
        auto* e = new QLineEdit(Frame1[2]);
        e->setObjectName(NombreControl(familia, indice));
        e->setProperty("DataField", columna);
        if (largo > 0) {
            FijarAnchoTecleo(e, largo);
            e->setMinimumWidth(fm.horizontalAdvance(QLatin1Char('W')) * qMin(largo, 20) * 3 / 4 + 14);
        }
        e->setReadOnly(true);
        Fondo(e, kGris);
        Opcional(e, opcional);
        etiqueta(caption, e, fila, col);
        g->addWidget(e, fila, col + 1, 1, span);
        return e;
    };
    // The pattern only sizes the box (its text width plus 24); masks are set on focus and cleared
    // on leaving.
    auto mascara = [&](const QString& familia, int indice, const QString& columna, const QString& mascaraPatron,
                       QWidget* padre) {
        auto* m = new MaskEdBox(padre);
        m->setObjectName(NombreControl(familia, indice));
        m->setProperty("DataField", columna);
        m->setMinimumWidth(fm.horizontalAdvance(mascaraPatron) + 24);
        return m;
    };

    texto("Text1", 2, "CP01_Contribuyente", 0, QStringLiteral("Contribuyente"), 1, 0, 7, false);
    CUIT0 = mascara("CUIT", 0, "CP01_CUIT", MiModulo::kMascaraCUIT, Frame1[2]);
    etiqueta(QStringLiteral("CUIT"), CUIT0, 2, 0);
    g->addWidget(CUIT0, 2, 1, 1, 3);
    IngBrut[2] = mascara("IngBrut", 2, "CP01_IngBrut", MiModulo::kMascaraIngBrutos, Frame1[2]);
    etiqueta(QStringLiteral("Ingresos Brutos"), IngBrut[2], 2, 4);
    g->addWidget(IngBrut[2], 2, 5, 1, 3);
    // These mask boxes are disabled rather than read-only; abrirIdentidad enables them again.
    for (MaskEdBox* m : {CUIT0, IngBrut[2]}) {
        m->setEnabled(false);
        Fondo(m, kGris);
    }
    // CUIT stays in the completeness check; IngBrut[2] is marked optional only as a save begins.
    Opcional(CUIT0, false);
    texto("Text1", 35, "CP01_DomFisc_Domicilio", 50, QStringLiteral("Domicilio Particular - Calle"), 3, 0, 5, false);
    texto("Entero", 4, "CP01_DomFisc_DomNumero", 6, QStringLiteral("Número"), 3, 6, 1, false);
    // Monoblock, planta, piso, depto, oficina and the phone boxes are optional, so CamposCompletos
    // skips them.
    texto("Text1", 37, "CP01_DomFisc_Monoblock", 6, QStringLiteral("Monoblock"), 4, 0, 1, true);
    texto("Text1", 38, "CP01_DomFisc_Planta", 2, QStringLiteral("PTA"), 4, 2, 1, true);
    texto("Text1", 40, "CP01_DomFisc_Piso", 2, QStringLiteral("Piso"), 4, 4, 1, true);
    texto("Text1", 39, "CP01_DomFisc_Depto", 4, QStringLiteral("Dpto"), 4, 6, 1, true);
    texto("Text1", 41, "CP01_DomFisc_Oficina", 4, QStringLiteral("Oficina"), 5, 0, 1, true);
    texto("Entero", 0, "CP01_DomFisc_Te_Caract", 8, QStringLiteral("Carac. Te."), 5, 2, 1, true);
    texto("Entero", 1, "CP01_DomFisc_Telefono", 10, QStringLiteral("Número Te"), 5, 4, 1, true);
    texto("Entero", 3, "CP01_DomFisc_CodPostal", 5, QStringLiteral("C. Postal"), 5, 6, 1, false);
    texto("Text1", 42, "CP01_DomFisc_Localidad", 25, QStringLiteral("Localidad"), 6, 0, 3, false);
    // Editable with NoInsert: typed text can match a province but is never added to the list.
    Combo1_0 = new QComboBox(Frame1[2]);
    Combo1_0->setObjectName(QStringLiteral("Combo1_0"));
    Combo1_0->setProperty("DataField", QStringLiteral("CP01_DomFisc_Provincia"));
    Combo1_0->setEditable(true);
    Combo1_0->setInsertPolicy(QComboBox::NoInsert);
    Combo1_0->setEnabled(false);
    Fondo(Combo1_0, kGris);
    Opcional(Combo1_0, false);
    etiqueta(QStringLiteral("Provincia"), Combo1_0, 6, 4);
    g->addWidget(Combo1_0, 6, 5, 1, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(5, 1);
    raiz->addWidget(Frame1[2]);

    // ---- The two agent numbers, always open
    auto* numeros = new QHBoxLayout;
    // Index 0 is retention and 1 perception, matching the CMD column order used by cargar and
    // guardar.
    const QString titulos[2] = {QStringLiteral("Número de Agente de Retención"),
                                QStringLiteral("Número de Agente de Percepción")};
    const char* columnas[2] = {"CMD_NumAgenteRetencion", "CMD_NumAgentePercepcion"};
    for (int i = 0; i < 2; ++i) {
        Frame1[i] = new QGroupBox(titulos[i], this);
        Frame1[i]->setObjectName(NombreControl(QStringLiteral("Frame1"), i));
        auto* l = new QHBoxLayout(Frame1[i]);
        // "00000000" only sizes the box; the agent number mask comes on focus.
        IngBrut[i] = mascara("IngBrut", i, QString::fromLatin1(columnas[i]), QStringLiteral("00000000"), Frame1[i]);
        IngBrut[i]->setAccessibleName(titulos[i]);
        Fondo(IngBrut[i], kAmarillo);
        l->addWidget(IngBrut[i]);
        l->addStretch();
        numeros->addWidget(Frame1[i]);
    }
    raiz->addLayout(numeros);

    // ---- Buttons, status strip and hidden labels
    auto* botones = new QHBoxLayout;
    // autoDefault off so Enter in a field does not press a button.
    auto boton = [&](const QString& nombre, const QString& caption, const QString& hint) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(nombre);
        b->setAutoDefault(false);
        FijarTextoEstado(b, hint);
        botones->addWidget(b);
        return b;
    };
    botones->addStretch();
    Command1 = boton(QStringLiteral("Command1"), QStringLiteral("&Guardar"), QStringLiteral("Guardar los datos"));
    Cmd_Aceptar = boton(QStringLiteral("Cmd_Aceptar"), QStringLiteral("&Salir"),
                        QStringLiteral("Salir e ingresar al menú principal"));
    Com_Help = boton(QStringLiteral("Com_Help"), QStringLiteral("&Ayuda"), QStringLiteral("Ingresar a la Ayuda"));
    FijarCausaValidacion(Cmd_Aceptar, false);
    raiz->addLayout(botones);

    // The status strip, the base's: in the window's centre, in front of the other controls.
    Mensaje()->raise();

    // Hidden bound labels carry keys: CP01_ID the Form_Cp01 row, Cmd_ID the taxpayer, both read
    // back by cargar and guardar.
    auto oculta = [this](const QString& nombre, const QString& columna) {
        auto* l = new QLabel(this);
        l->setObjectName(nombre);
        l->setProperty("DataField", columna);
        l->hide();
        return l;
    };
    CP01_ID = oculta(QStringLiteral("CP01_ID"), QStringLiteral("CP01_ID"));
    Cmd_ID = oculta(QStringLiteral("Cmd_ID"), QStringLiteral("CMD_ID"));
    CP01_InfComp_SistemaPago =
        oculta(QStringLiteral("CP01_InfComp_SistemaPago"), QStringLiteral("CP01_InfComp_SistemaPago"));

    connect(Command1, &QPushButton::clicked, this, &Frm_Claves::Command1_Click);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &Frm_Claves::Cmd_Aceptar_Click);
    connect(Com_Help, &QPushButton::clicked, this, &Frm_Claves::Com_Help_Click);
}

// The province count is kept in the combo's tag; index -1 leaves no province chosen until a row
// binds one.
void Frm_Claves::Form_Load()
{
    const int largo = MiModulo::Datos().LlenarCombo(Combo1_0, QStringLiteral("Select Provincia FROM Provincias "));
    FijarTag(Combo1_0, QString::number(largo));
    Combo1_0->setCurrentIndex(-1);
    CP01_ID->setText(entrada_.cp01Id);
}

// Spontaneous shows (the window system re-showing the window) are skipped, and activado_ keeps the
// activation to a single run.
void Frm_Claves::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    if (!ev->spontaneous() && !activado_) {
        activado_ = true;
        Form_Activate();
    }
}

// activado_ is set here too, so a direct call is not repeated by a later show.
void Frm_Claves::Form_Activate()
{
    activado_ = true;
    setWindowTitle(QStringLiteral("Autorizaciones ") + entrada_.contribuyente);
    MostrarMensaje(QStringLiteral("Cargando Datos..."), 0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The read below blocks the event loop, so the message is painted now or it would not appear.
    if (QWidget* m = Mensaje()) m->repaint();

    Cmd_ID->setText(QString::number(entrada_.cmdId));
    // Unread is not "no filing": the identity stays closed until it is read.
    if (!cargar()) Chk_Form_Cp01->setChecked(true);
    // Masks are cleared after loading so the boxes show the stored text plainly; they return only
    // while a box has the focus.
    for (MaskEdBox* b : {CUIT0, IngBrut[0], IngBrut[1], IngBrut[2]}) b->SetMask(QString());

    OcultarMensaje();
    QApplication::restoreOverrideCursor();
    // The keyboard starts on what is to be typed: the identity's first box
    // when it is open, else the withholding agent's number (the check box
    // first in the order is the window's to set, not the user's).
    EnfocarAlAbrir(identidadAbierta_ ? static_cast<QWidget*>(Text1(2)) : static_cast<QWidget*>(IngBrut[0]));
}

// Two reads: first CP01_FormCP01 for the taxpayer and row, then the bound load of both rows in one
// CargarControles call. A failure of either records the error in sinLeer_ and returns false;
// success clears it.
bool Frm_Claves::cargar()
{
    AccesoDatos& datos = MiModulo::Datos();
    const qlonglong n = entrada_.cmdId;
    // An empty or non-numeric CP01_ID gives 0, meaning no row: then a missing row is not
    // "deleted", only "no filing yet".
    const qlonglong m = CP01_ID->text().trimmed().toLongLong();
    // The box's value first: the bound load reads an empty CP01_FormCP01 as
    // unticked, and a filing must show ticked.
    Recordset rs;
    if (datos.AbrirConsulta(QStringLiteral("Select CP01_FormCP01 FROM Form_Cp01 Where CMD_ID = ? AND CP01_ID = ?"), rs,
                            {n, m}) != 1) {
        sinLeer_ = datos.UltimoError();
        Dlg::MsgBox(Dlg::ConMotivo(QStringLiteral("No se pudieron leer los datos..."), *sinLeer_), Dlg::vbCritical,
                    QString(), this);
        return false;
    }
    const bool hayFila = !rs.Eof();
    const QVariant form = hayFila ? rs.Campo(0) : QVariant();
    rs.Close();
    // The row named was deleted by another program since the opener looked it
    // up: said, and its identity neither shown empty nor written as a new row.
    const bool borrada = m > 0 && !hayFila;
    // The identity and the numbers come on screen together or not at all:
    // numbers that were never read are not "none", and a save would erase them.
    std::vector<std::pair<QString, QString>> cargas;
    if (!borrada)
        cargas.emplace_back(QStringLiteral("Select ") + datos.ListaCampos(this, QStringLiteral("Cp01")) +
                                QStringLiteral(" FROM Form_Cp01 Where CMD_ID = ") + QString::number(n) +
                                QStringLiteral(" AND Cp01_ID = ") + QString::number(m),
                            QStringLiteral("CP01"));
    cargas.emplace_back(QStringLiteral("Select CMD_NumAgenteRetencion, CMD_NumAgentePercepcion, CMD_ID from CMD "
                                       "where CMD_ID = ") +
                            QString::number(n),
                        QStringLiteral("CMD"));
    if (!datos.CargarControles(this, cargas)) {
        sinLeer_ = datos.UltimoError();
        return false;
    }
    sinLeer_.reset();
    // Cmd_ID is set back to the taxpayer key after the bound load.
    Cmd_ID->setText(QString::number(n));
    if (borrada) Dlg::MsgBox(Agentes::kBorrado, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
    const bool inscripcion = borrada || ClavesReglas::EsInscripcion(hayFila, form);
    // abrirIdentidad is called only when the frame's state must change: a filing with the frame
    // open closes it, a non-filing with it closed opens it.
    Chk_Form_Cp01->setChecked(inscripcion);
    // A filing's identity is not entered here: closed again when another
    // program made the row one while the window showed it.
    if (inscripcion == identidadAbierta_) abrirIdentidad(!inscripcion);
    return true;
}

// The flag is set first; Command1_Click and Form_Activate read it. The index lists must match the
// Text1 and Entero boxes construir created.
void Frm_Claves::abrirIdentidad(bool abrir)
{
    identidadAbierta_ = abrir;
    Frame1[2]->setTitle(abrir ? QStringLiteral("Información del Agente de Retención/Percepción")
                              : QStringLiteral("Información del CP01"));
    // An opened identity is saved with "-" as its payment system.
    if (abrir) CP01_InfComp_SistemaPago->setText(QStringLiteral("-"));
    const QColor fondo = abrir ? FondoDe(IngBrut[0]) : kGris;
    for (MaskEdBox* mb : {IngBrut[2], CUIT0}) {
        mb->setEnabled(abrir);
        Fondo(mb, fondo);
    }
    for (int i : {2, 35, 37, 38, 39, 40, 41, 42}) {
        Text1(i)->setReadOnly(!abrir);
        Fondo(Text1(i), fondo);
    }
    for (int i : {0, 1, 3, 4}) {
        Entero(i)->setReadOnly(!abrir);
        Fondo(Entero(i), fondo);
    }
    Combo1_0->setEnabled(abrir);
    Fondo(Combo1_0, fondo);
}

// ---- Fields ---------------------------------------------------------------------------

void Frm_Claves::Control_GotFocus(QWidget* control)
{
    // The agent number mask is put on only while the box has the focus; IndiceControl gives 0 or 1
    // here.
    Ventana::Control_GotFocus(control);
    if (control == IngBrut[0] || control == IngBrut[1]) {
        IngBrut[IndiceControl(control)]->SetMask(MiModulo::kMascaraNumAgente);
    } else if (control == CUIT0 || control == IngBrut[2]) {
        // A filing's identity is not entered here: the box passes the focus on.
        if (Chk_Form_Cp01->isChecked()) {
            // Moves the focus to the next control, so a ticked filing's boxes cannot be entered.
            EnviarTab();
            return;
        }
        static_cast<MaskEdBox*>(control)->SetMask(control == CUIT0 ? MiModulo::kMascaraCUIT
                                                                   : MiModulo::kMascaraIngBrutos);
    }
}

void Frm_Claves::Control_LostFocus(QWidget* control)
{
    Ventana::Control_LostFocus(control);
    // Any mask box loses its mask on leaving, so Valor then reads its Text, not ClipText.
    if (auto* m = qobject_cast<MaskEdBox*>(control)) m->SetMask(QString());
}

bool Frm_Claves::Control_Validate(QWidget* control)
{
    // A wrong number is told and kept as typed.
    if (control == IngBrut[0] || control == IngBrut[1]) {
        // Returning false keeps the wrong number in the box.
        if (!MiModulo::NumAgenteValidado(this, static_cast<MaskEdBox*>(control))) return false;
    } else if (control == IngBrut[2]) {
        if (!MiModulo::IngBrutosValidado(this, IngBrut[2])) return false;
    } else if (control == CUIT0) {
        if (!MiModulo::CUITValidado(this, CUIT0)) return false;
    } else if (NombreBase(control) == QLatin1String("Entero")) {
        auto* e = static_cast<QLineEdit*>(control);
        // The integer box's text is normalised on leaving; it is rewritten only when the rules
        // changed it.
        const QString t = ClavesReglas::TextoEnteroAlSalir(IndiceControl(control), e->text());
        if (t != e->text()) e->setText(t);
    }
    return Ventana::Control_Validate(control);
}

void Frm_Claves::Control_KeyPress(QWidget* control, int& tecla)
{
    Ventana::Control_KeyPress(control, tecla);
    // A key already cancelled by the base (0), or one in a non-Entero box, is left alone.
    if (tecla == 0 || NombreBase(control) != QLatin1String("Entero")) return;
    switch (IndiceControl(control)) {
    // The phone takes only numeric keys, the postal code takes any key, and other integer boxes go
    // through TeclaEntero.
    case ClavesReglas::Telefono:
        MiModulo::FiltroNumerico(tecla);
        break;
    case ClavesReglas::CodPostal:
        break;
    default:
        tecla = MiModulo::Util().TeclaEntero(control, tecla);
        break;
    }
}

void Frm_Claves::Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift)
{
    // The highlight is removed before the base handles F1.
    if (tecla == Qt::Key_F1) MiModulo::Util().QuitarResaltado(this, true);
    Ventana::Form_KeyDown(tecla, shift);
}

// ---- Buttons ----------------------------------------------------------------------------

void Frm_Claves::Command1_Click()
{
    // A click while a save runs is ignored.
    if (Procesando()) return;
    // releer always returns false, so after a failed opening read the first click only reloads and
    // the user must click again to save.
    if (sinLeer_ && !releer()) return;
    const QString retencion = Valor(IngBrut[0]);
    const QString percepcion = Valor(IngBrut[1]);
    // The identity is written only where this window opened it, and not once the box is ticked.
    const bool escribirIdentidad = identidadAbierta_ && !Chk_Form_Cp01->isChecked();

    // The initial rules run before the completeness check; IngBrut[2] is then marked optional so
    // it does not block saving.
    QString rechazo = ClavesReglas::RechazoInicial(retencion, percepcion, escribirIdentidad, Text1(2)->text());
    if (!rechazo.isEmpty()) {
        Dlg::MsgBox(rechazo, Dlg::vbOKOnly, QString(), this);
        return;
    }
    if (escribirIdentidad) {
        Opcional(IngBrut[2], true);
        if (!MiModulo::Util().CamposCompletos(this, QStringLiteral("Frame1(2)"))) return;
    }
    // The final rules see the typed numbers and the taxpayer key.
    rechazo = ClavesReglas::RechazoFinal(retencion, percepcion, entrada_.cmdId);
    if (!rechazo.isEmpty()) {
        Dlg::MsgBox(rechazo, Dlg::vbOKOnly, QString(), this);
        return;
    }

    qlonglong nuevoCp01 = 0;
    QString motivo;
    bool inscripcion = false;
    // inscripcion is set only when guardar found the row made a filing since it was read.
    if (!guardar(escribirIdentidad, nuevoCp01, motivo, &inscripcion)) {
        if (inscripcion) {
            // The filing is shown as stored, identity closed; the numbers typed stay to be saved again.
            Dlg::MsgBox(ClavesReglas::kYaInscripcion, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
            // The reload replaces the numbers on screen, so the typed ones are put back after it.
            if (cargar()) {
                IngBrut[0]->SetText(retencion);
                IngBrut[1]->SetText(percepcion);
            }
            return;
        }
        Dlg::MsgBox(Dlg::ConMotivo(ClavesReglas::kErrorGrabar, motivo), Dlg::vbOKOnly, QString(), this);
        return;
    }
    // Keeping the new key makes the next save update this row instead of adding another.
    if (escribirIdentidad) CP01_ID->setText(QString::number(nuevoCp01));
    Cmd_Aceptar->setFocus(Qt::OtherFocusReason);
}

// Order: check the row is still no filing, write the identity, write the CMD numbers, then commit.
// The first failure stops the later steps and sets motivo; a filing refusal sets *inscripcion and
// leaves motivo empty.
bool Frm_Claves::guardar(bool escribirIdentidad, qlonglong& nuevoCp01, QString& motivo, bool* inscripcion)
{
    AccesoDatos& datos = MiModulo::Datos();
    const qlonglong n = entrada_.cmdId;
    const qlonglong m = CP01_ID->text().trimmed().toLongLong();
    Procesando() = true;
    Transaccion t(datos);
    bool bien = t.Iniciada();
    if (!bien) motivo = t.Error();
    // Only an existing row (m > 0) can have become a filing; m = 0 saves a new row.
    if (bien && escribirIdentidad && m > 0) {
        // The identity is written over an agent's own row only: whether it
        // still is one is read here, where no other program can make it a
        // registration filing before the write. A row gone is the bound
        // save's to refuse.
        Recordset rs;
        if (datos.AbrirConsulta(QStringLiteral("Select CP01_FormCP01 FROM Form_Cp01 Where CP01_ID = ?"), rs, {m}) !=
            1) {
            bien = false;
            motivo = datos.UltimoError();
        } else if (!rs.Eof() && ClavesReglas::EsInscripcion(true, rs.Campo(0))) {
            bien = false;
            if (inscripcion) *inscripcion = true;
        }
    }
    if (bien && escribirIdentidad) {
        nuevoCp01 = datos.GuardarControles(
            this,
            QStringLiteral("Select CP01_ID, CMD_ID, ") + datos.ListaCampos(this, QStringLiteral("CP01")) +
                QStringLiteral(" FROM Form_CP01 WHERE CP01_ID = ") + QString::number(m),
            QStringLiteral("CP01_ID"), QStringLiteral("CMD_ID"), n, QStringLiteral("CP01"));
        // The returned key must be positive and no error recorded.
        bien = nuevoCp01 > 0 && !datos.HuboError();
        if (!bien) motivo = datos.UltimoError();
    }
    if (bien) {
        const qlonglong clave =
            datos.GuardarControles(this,
                                   QStringLiteral("Select CMD_NumAgenteRetencion, CMD_NumAgentePercepcion, CMD_ID "
                                                  "from CMD where CMD_ID = ") +
                                       QString::number(n),
                                   QStringLiteral("CMD_ID"), QString(), 0, QStringLiteral("CMD"));
        // The CMD save must return this taxpayer's key: for n = 42 a result of 0 fails.
        bien = clave == n && !datos.HuboError();
        if (!bien) motivo = datos.UltimoError();
    }
    if (bien && !t.Confirmar()) {
        bien = false;
        motivo = t.Error();
    }
    // Reset on every path, so the window's buttons work again after a failure.
    Procesando() = false;
    return bien;
}

// Returns false on both paths, so the caller never goes on to save.
bool Frm_Claves::releer()
{
    // What the opening could not read is read now, before anything is written.
    // A box the user typed in keeps its typing; the others show what is stored,
    // for the user to see before saving.
    const QString typed[2] = {Valor(IngBrut[0]), Valor(IngBrut[1])};
    if (!cargar()) return false;
    for (int i = 0; i < 2; ++i)
        if (!typed[i].isEmpty()) IngBrut[i]->SetText(typed[i]);
    Dlg::MsgBox(QStringLiteral("Se leyeron los datos guardados. Revíselos y vuelva a guardar..."), Dlg::vbInformation,
                QString(), this);
    return false;
}

// Closes the dialog as rejected.
void Frm_Claves::Cmd_Aceptar_Click() { reject(); }

void Frm_Claves::Com_Help_Click()
{
    // Help is ignored while a save runs.
    if (Procesando()) return;
    Ayuda::Mostrar(HelpContextID());
}
