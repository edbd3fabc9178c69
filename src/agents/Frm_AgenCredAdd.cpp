#include "agents/Frm_AgenCredAdd.h"

#include "agents/ImportacionRegistro.h"
#include "agents/ReglasCredito.h"
#include "agents/ReglasRetencion.h"
#include "platform/AnchoTextos.h"
#include "platform/Dialogos.h"
#include "platform/LecturaValores.h"
#include "platform/Utilidades.h"
#include "platform/VB.h"
#include "shell/MiModulo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

Frm_AgenCredAdd::Frm_AgenCredAdd(QWidget* padre) : Ventana(padre)
{
    setObjectName(QStringLiteral("Frm_AgenCredAdd"));
    setWindowTitle(QStringLiteral("Nota de Crédito"));
    setModal(true);
    SetVentanaDeDatos(true);
    auto* marco = new QGroupBox(QStringLiteral("Datos de la Operación"), this);
    auto* g = new QGridLayout(marco);
    struct Def {
        const char* nombre;
        int indice;
        const char* etiqueta;
        int ancho, fila, col;
    };
    const Def defs[] = {
        {"Fecha", 0, "Fecha de Per/Ret", 10, 0, 0},
        {"Text1", 0, "N° Factura", 7, 0, 2},
        {"Numero", 100, "Base Imponible", 12, 1, 0},
        {"Numero", 101, "Alicuota (%)", 6, 1, 2},
        // The credit: twelve whole digits and two decimals, typed without grouping.
        {"Numero", 102, "Importe Per/Ret", 12, 2, 0},
        {"Numero", 0, "Importe", Credito::kEnterosImporte + 3, 2, 2},
    };
    for (const Def& d : defs) {
        auto* e = new QLineEdit(marco);
        e->setObjectName(NombreControl(QString::fromLatin1(d.nombre), d.indice));
        FijarAnchoTecleo(e, d.ancho);
        const bool credito = d.indice == 0 && QLatin1String(d.nombre) == QLatin1String("Numero");
        if (credito) {
            FijarEnterosImporte(e, Credito::kEnterosImporte);
        } else {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        if (QLatin1String(d.nombre) == QLatin1String("Numero")) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // An amount at the register's capacity (twelve whole digits, as the
        // credit takes), a full date, the rate and the invoice number are
        // read whole in this platform's wider font.
        if (QLatin1String(d.nombre) == QLatin1String("Fecha"))
            AnchoParaElMasLargo(e, {QStringLiteral("00/00/0000")});
        else if (QLatin1String(d.nombre) == QLatin1String("Text1"))
            AnchoParaElMasLargo(e, {QString(d.ancho, QLatin1Char('0'))});
        else if (credito)
            AnchoParaCifra(e, Credito::kEnterosImporte);
        else if (d.indice == 101) // a register's rate, as the register holds it
            AnchoParaCifra(e, ReglasRetencion::kEnterosAlicuota, ReglasRetencion::kDecimalesAlicuota, true);
        else // a register's base or amount, which may be negative
            AnchoParaCifra(e, ReglasRetencion::kEnterosImporte, 2, true);
        g->addWidget(new QLabel(QString::fromUtf8(d.etiqueta), marco), d.fila, d.col);
        g->addWidget(e, d.fila, d.col + 1);
    }
    Command2 = new QPushButton(QStringLiteral("&Aceptar"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("&Cancelar"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    for (QPushButton* b : {Command2, Command3}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(marco);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(Command2);
    botones->addWidget(Command3);
    lay->addLayout(botones);

    // The one box typed: the others show the credited row and take no focus.
    AlValidar(Numero(0), [this] {
        QLineEdit* e = Numero(0);
        const LecturaValores::Tecleado v =
            LecturaValores::LeerTecleado(e->text(), {Credito::kEnterosImporte, 2, false});
        // Past its capacity (which its keys never let in) it stays as typed, never 0,00.
        if (v.estado == LecturaValores::Tecleado::Excede) return false;
        e->setText(v.Texto());
        if (!Calc_ImpCredito()) return true;
        e->selectAll();
        return false;
    });
    connect(Command2, &QPushButton::clicked, this, &Frm_AgenCredAdd::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frm_AgenCredAdd::Command3_Click);
    // "Cancelar" answers "Cancel" whatever the credit box holds.
    FijarSalida(Command3);
    MiModulo::Util().PrepararFormulario(this);
}

// The dialog is hidden, not closed, between picks: every showing is an
// activation, whether or not the window system moves the focus around it.
void Frm_AgenCredAdd::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    if (ev->spontaneous() || activacionPendiente_) return;
    activacionPendiente_ = true;
    QTimer::singleShot(0, this, [this] {
        activacionPendiente_ = false;
        if (isVisible()) Form_Activate();
    });
}

QLineEdit* Frm_AgenCredAdd::Fecha(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Fecha"), i); }
QLineEdit* Frm_AgenCredAdd::Numero(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Numero"), i); }
QLineEdit* Frm_AgenCredAdd::Text1(int i) const { return Ctl<QLineEdit>(this, QStringLiteral("Text1"), i); }

bool Frm_AgenCredAdd::Calc_ImpCredito()
{
    for (int i : {100, 101, 102, 0})
        if (Numero(i)->text().isEmpty()) Numero(i)->setText(QStringLiteral("0"));
    const bool excede = Credito::Excede(Numero(102)->text(), Numero(0)->text());
    if (excede)
        Dlg::MsgBox(QStringLiteral("El crédito no puede ser mayor al importe Ret/Per..."), Dlg::vbInformation,
                    QString(), this);
    for (int i : {100, 101, 102, 0}) Numero(i)->setText(Credito::Mostrar(Numero(i)->text()));
    return excede;
}

void Frm_AgenCredAdd::Form_Activate()
{
    Calc_ImpCredito();
    Numero(0)->setFocus();
    Numero(0)->selectAll();
}

void Frm_AgenCredAdd::Command2_Click()
{
    // A click reaches here only once the credit box let the focus go; a call
    // from code asks the box too.
    if (!ValidarControlActual() || Calc_ImpCredito()) return;
    MiModulo::ValorAuxiliar = QStringLiteral("OK");
    hide();
}

void Frm_AgenCredAdd::Command3_Click()
{
    MiModulo::ValorAuxiliar = QStringLiteral("Cancel");
    hide();
}

void Frm_AgenCredAdd::Control_GotFocus(QWidget* control)
{
    Ventana::Control_GotFocus(control);
    if (control == Numero(0)) Numero(0)->selectAll();
}

void Frm_AgenCredAdd::Control_KeyPress(QWidget* control, int& tecla)
{
    if (NombreBase(control) == QLatin1String("Numero")) tecla = MiModulo::Util().TeclaNumero(control, tecla);
    // A credit note credits: a negative one would add to what the form declares.
    if (control == Numero(0) && tecla == '-') tecla = 0;
    if (tecla) Ventana::Control_KeyPress(control, tecla);
}
