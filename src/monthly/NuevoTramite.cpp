/*
 * A dialog that starts a new filing: the user enters a month and a year and picks a kind, either
 * Anticipo or Rectificativa. The month and year are normalized as each edit is validated, and only
 * digits are let into them. Aceptar hands these values, with the taxpayer and registration ids of
 * the destination, to PeriodoSid3::Aceptar. That call either does nothing, rejects with a message,
 * or returns a rate. On success, the rate, month, year, kind text and kind code are written into
 * the caller's five destination widgets. Cancelar clears those widgets instead, so the caller can
 * tell an accepted dialog from a cancelled one by their contents.
 */
#include "monthly/NuevoTramite.h"

#include "monthly/PeriodoSid3.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/SeleccionAlEntrar.h"
#include "platform/Utilidades.h"
#include "shell/MiModulo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

NuevoTramite::NuevoTramite(const DestinoNuevoTramite& destino, QWidget* padre) : Ventana(padre), destino_(destino)
{
    setObjectName(QStringLiteral("NuevoTramite"));
    setWindowTitle(QStringLiteral("Iniciar nuevo trámite"));
    auto* raiz = new QHBoxLayout(this);
    Frame1 = new QGroupBox(QStringLiteral("Período"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(Frame1);
    // Builds Tasa1, the month, which takes 2 keystrokes, and Tasa2, the year, which takes 4. tasa_
    // is 0-based, while Tasa(i) and the object names are 1-based.
    for (int i = 1; i <= 2; ++i) {
        auto* e = new QLineEdit(Frame1);
        e->setObjectName(NombreControl(QStringLiteral("Tasa"), i));
        FijarAnchoTecleo(e, i == 1 ? 2 : 4);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 16);
        tasa_[i - 1] = e;
        // Typed over whole when the focus comes in by Tab, also when it lands
        // while the month's message still holds the keyboard and the window
        // only hands it on as it comes back; a click keeps its caret.
        SeleccionarAlEntrar(e, EntradaPorClic::DejaElCursor);
        g->addWidget(new QLabel(i == 1 ? QStringLiteral("Mes") : QStringLiteral("Año")), i - 1, 0);
        g->addWidget(e, i - 1, 1);
        // The handler always returns true, so the focus leaves even an out-of-range month;
        // Tasa_Validate only rewrites the text and warns.
        AlValidar(e, [this, i] {
            Tasa_Validate(i);
            return true;
        });
    }
    raiz->addWidget(Frame1);
    auto* tramite = new QVBoxLayout;
    tramite->addWidget(new QLabel(QStringLiteral("Trámite")));
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMaximumHeight(List1->fontMetrics().height() * 3 + 8);
    tramite->addWidget(List1);
    raiz->addLayout(tramite);
    auto* botones = new QVBoxLayout;
    Salir = new QPushButton(QStringLiteral("&Aceptar"), this);
    Salir->setObjectName(QStringLiteral("Salir"));
    FijarTextoEstado(Salir, QStringLiteral("Salir e incorporar el trámite seleccionado"));
    Salir->setToolTip(QStringLiteral("Salir e incorporar el trámite seleccionado"));
    Command1 = new QPushButton(QStringLiteral("&Cancelar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    FijarTextoEstado(Command1, QStringLiteral("Salir sin incorporar el trámite"));
    Command1->setToolTip(QStringLiteral("Salir sin incorporar el trámite"));
    FijarCausaValidacion(Command1, false);
    botones->addWidget(Salir);
    botones->addWidget(Command1);
    botones->addStretch(1);
    raiz->addLayout(botones);
    connect(Salir, &QPushButton::clicked, this, &NuevoTramite::Salir_Click);
    connect(Command1, &QPushButton::clicked, this, &NuevoTramite::Command1_Click);

    // Load: the two kinds, the previous month, no kind chosen.
    auto* anticipo = new QListWidgetItem(QStringLiteral("Anticipo"), List1);
    // The kind's code rides in UserRole. Salir_Click passes it to Aceptar and writes it, as a
    // number, into the destination.
    anticipo->setData(Qt::UserRole, PeriodoSid3::kAnticipo);
    auto* rectificativa = new QListWidgetItem(QStringLiteral("Rectificativa"), List1);
    rectificativa->setData(Qt::UserRole, PeriodoSid3::kRectificativa);
    // Row -1 leaves no current row and nothing selected, so Aceptar cannot proceed until a kind is
    // picked.
    List1->setCurrentRow(-1);
    CargaTasa();
}

void NuevoTramite::CargaTasa()
{
    QString mes, anio;
    PeriodoSid3::PeriodoPropuesto(Entorno::Hoy(), mes, anio);
    Tasa(1)->setText(mes);
    Tasa(2)->setText(anio);
}

void NuevoTramite::Tasa_Validate(int indice)
{
    if (indice == 1) {
        // The normalized text is written back even when the month is out of range, and only then
        // is the message shown.
        const PeriodoSid3::Mes m = PeriodoSid3::NormalizarMes(Tasa(1)->text());
        Tasa(1)->setText(m.texto);
        if (m.fuera)
            Dlg::MsgBox(QStringLiteral("El mes debe ser un número comprendido entre 1 y 12..."), Dlg::vbOKOnly,
                        QString(), this);
    } else {
        Tasa(2)->setText(PeriodoSid3::NormalizarAnio(Tasa(2)->text()));
    }
}

void NuevoTramite::Control_KeyPress(QWidget* control, int& tecla)
{
    Ventana::Control_KeyPress(control, tecla);
    // The base handler runs first; TeclaNumero's result then replaces the key, so its returned
    // value decides what reaches the edit.
    if (control == Tasa(1) || control == Tasa(2)) tecla = MiModulo::Util().TeclaNumero(control, tecla);
}

void NuevoTramite::Control_KeyDown(QWidget* control, int& tecla, Qt::KeyboardModifiers shift)
{
    Ventana::Control_KeyDown(control, tecla, shift);
    // No kind is chosen until the user picks one. Qt makes the first kind the
    // list's current row as the focus comes in, without choosing it, and an
    // arrow would then go from there to the second: the first arrow picks
    // the first kind.
    if (control == List1 && (tecla == Qt::Key_Down || tecla == Qt::Key_Up) && List1->selectedItems().isEmpty() &&
        List1->count() > 0) {
        List1->setCurrentRow(0);
        // Zeroing the key swallows the arrow, so the list does not move on from the first row to
        // the second.
        tecla = 0;
    }
}

// The kind the user picked (the list's selected item), or none.
QListWidgetItem* NuevoTramite::TramiteElegido() const
{
    const QList<QListWidgetItem*> elegidos = List1->selectedItems();
    // Only the first selected item counts. With no selection, Salir_Click passes 0 as the kind.
    return elegidos.isEmpty() ? nullptr : elegidos.first();
}

void NuevoTramite::Salir_Click()
{
    QListWidgetItem* item = TramiteElegido();
    const PeriodoSid3::Aceptacion a = PeriodoSid3::Aceptar(
        MiModulo::Datos(), Tasa(1)->text(), Tasa(2)->text(), item ? item->data(Qt::UserRole).toInt() : 0,
        destino_.cmdId, destino_.cp01Id, Entorno::Hoy(), MiModulo::Util().SeparadorFecha());
    // Nada closes nothing and shows nothing: the dialog simply stays open.
    if (a.estado == PeriodoSid3::Aceptacion::Nada) return;
    if (a.estado == PeriodoSid3::Aceptacion::Rechazo) {
        Dlg::MsgBox(a.mensaje, a.estilo, QString(), this);
        // When the rejection concerns the kind, the focus goes to the list so the user can pick
        // one.
        if (a.alTramite) List1->setFocus();
        return;
    }
    // item is dereferenced below, so this point is reached only when Aceptar succeeds with a kind
    // selected.
    destino_.tasa->setText(a.tasa);
    destino_.mes->setText(Tasa(1)->text());
    destino_.anio->setText(Tasa(2)->text());
    destino_.descripcion->setText(item->text());
    destino_.numero->setText(QString::number(item->data(Qt::UserRole).toInt()));
    accept();
}

void NuevoTramite::Command1_Click()
{
    // All five destination fields are emptied before rejecting, so no values are left over from an
    // earlier run.
    for (QLineEdit* e : {destino_.tasa, destino_.mes, destino_.anio, destino_.descripcion, destino_.numero})
        e->setText(QString());
    reject();
}
