/*
 * Lists the system's dial-up entries from Discador, fills the four boxes from the chosen entry,
 * and dials or hangs up with one button whose caption tracks the connection. Dialer1's signals
 * drive the rest: StateChanged updates the status label, Disconnected resets the button, and
 * Connected hides this window and starts the web update in the backup window. Activating the
 * window selects row 0, which loads that entry through PhoneEntry_Click, or closes the window when
 * there are no entries.
 */
#include "maintenance/Frm_Discador.h"

#include "maintenance/Discador.h"
#include "maintenance/Frm_Backup.h"
#include "platform/Dialogos.h"
#include "platform/Utilidades.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

// backup_ may be null; Dialer1_Connected checks it before touching the backup window.
Frm_Discador::Frm_Discador(Frm_Backup* backup) : QWidget(backup, Qt::Window), backup_(backup)
{
    setObjectName(QStringLiteral("Frm_Discador"));
    setWindowTitle(QStringLiteral("Discador Telefónico"));

    // Form_Initialize: no entry and no number preset.
    Dialer1 = Discador::Crear(this);
    Dialer1->setObjectName(QStringLiteral("Dialer1"));
    Dialer1->Telefono.clear();
    Dialer1->Usuario.clear();
    Dialer1->Clave.clear();
    Dialer1->Dominio.clear();

    PhoneEntry = new QListWidget(this);
    PhoneEntry->setObjectName(QStringLiteral("PhoneEntry"));
    auto caja = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nombre));
        return e;
    };
    PhoneNumber = caja("PhoneNumber");
    Username = caja("Username");
    Password = caja("Password");
    Password->setEchoMode(QLineEdit::Password);
    Password->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    Domain = caja("Domain");
    ActionButton = new QPushButton(QStringLiteral("Conectar"), this);
    ActionButton->setObjectName(QStringLiteral("ActionButton"));
    ActionButton->setAutoDefault(false);
    // With no entries the button starts off; Form_Activate then warns and closes the window.
    ActionButton->setEnabled(Dialer1->CantidadEntradas() > 0);
    Command1 = new QPushButton(QStringLiteral("&Salir"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    Lab_Status = new QLabel(this);
    Lab_Status->setObjectName(QStringLiteral("Lab_Status"));

    auto* datos = new QFormLayout;
    auto fila = [this, datos](const QString& texto, QLineEdit* e) {
        auto* l = new QLabel(texto, this);
        l->setBuddy(e);
        datos->addRow(l, e);
    };
    fila(QStringLiteral("&Number:"), PhoneNumber);
    fila(QStringLiteral("&Username:"), Username);
    fila(QStringLiteral("&Password:"), Password);
    fila(QStringLiteral("&Domain:"), Domain);
    auto* botones = new QHBoxLayout;
    botones->addWidget(ActionButton);
    botones->addWidget(Command1);
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(PhoneEntry);
    capa->addLayout(datos);
    capa->addLayout(botones);
    capa->addWidget(Lab_Status);

    // The row number is ignored because PhoneEntry_Click reads the current item itself.
    connect(PhoneEntry, &QListWidget::currentRowChanged, this, [this](int) { PhoneEntry_Click(); });
    connect(ActionButton, &QPushButton::clicked, this, &Frm_Discador::ActionButton_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_Discador::Command1_Click);
    connect(Dialer1, &Discador::Connected, this, &Frm_Discador::Dialer1_Connected);
    connect(Dialer1, &Discador::Disconnected, this, &Frm_Discador::Dialer1_Disconnected);
    connect(Dialer1, &Discador::StateChanged, this, &Frm_Discador::Dialer1_StateChanged);

    // Form_Load: the entries in the dialler's order.
    MiModulo::Util().PrepararFormulario(this);
    MiModulo::Procesando = true;
    for (int i = 0; i < Dialer1->CantidadEntradas(); ++i) PhoneEntry->addItem(Dialer1->NombreEntrada(i));
    MiModulo::Procesando = false;
    adjustSize();
}

void Frm_Discador::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    // This runs on every activation, not only the first, so coming back to the window reselects
    // row 0 and reloads its stored values over anything typed.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) Form_Activate();
}

void Frm_Discador::Form_Activate()
{
    if (Dialer1->CantidadEntradas() > 0) {
        // Changing the row fires currentRowChanged, which calls PhoneEntry_Click. When row 0 is
        // already current no signal fires, so the call is made directly.
        if (PhoneEntry->currentRow() != 0)
            PhoneEntry->setCurrentRow(0);
        else
            PhoneEntry_Click();
        return;
    }
    // Nothing to dial with: the button stays off and the window goes.
    ActionButton->setEnabled(false);
    Dlg::MsgBox(QStringLiteral("Ud. no tiene definido el acceso telefónico a redes..."), Dlg::vbCritical, QString(),
                this);
    close();
}

void Frm_Discador::PhoneEntry_Click()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Paints the window now, under the wait cursor, before FijarEntrada runs.
    repaint();
    // With no current item the boxes keep what they hold.
    if (QListWidgetItem* item = PhoneEntry->currentItem()) {
        Dialer1->FijarEntrada(item->text());
        PhoneNumber->setText(Dialer1->Telefono);
        Username->setText(Dialer1->Usuario);
        Password->setText(Dialer1->Clave);
        Domain->setText(Dialer1->Dominio);
    }
    QApplication::restoreOverrideCursor();
}

void Frm_Discador::ActionButton_Click()
{
    // Off until Dialer1 reports back: Dialer1_Connected or Dialer1_Disconnected turns it on again,
    // which also stops a second click while dialling.
    ActionButton->setEnabled(false);
    // The caption is the connection state. Dialer1_Connected sets "Desconectar" and
    // Dialer1_Disconnected sets "Conectar", so a caption change must be made in both handlers and
    // in this comparison.
    if (ActionButton->text() == QLatin1String("Conectar")) {
        // The entry's stored values are loaded first. The trimmed boxes then overwrite them, so
        // typed edits win for this call.
        if (QListWidgetItem* item = PhoneEntry->currentItem()) Dialer1->FijarEntrada(item->text());
        Dialer1->Telefono = PhoneNumber->text().trimmed();
        Dialer1->Usuario = Username->text().trimmed();
        Dialer1->Clave = Password->text().trimmed();
        Dialer1->Dominio = Domain->text().trimmed();
        Dialer1->Discar();
    } else {
        Dialer1->Colgar();
    }
}

void Frm_Discador::Command1_Click() { close(); }

void Frm_Discador::Dialer1_Connected()
{
    ActionButton->setText(QStringLiteral("Desconectar"));
    ActionButton->setEnabled(true);
    // Hidden, not closed, so the form and its child Dialer1 stay alive with the connection up.
    hide();
    if (!backup_) return;
    backup_->show();
    backup_->raise();
    backup_->activateWindow();
    // In the backup window, dialling is turned off and the web update is enabled and clicked at
    // once, so it starts without the user.
    backup_->Cmd_Discar->setEnabled(false);
    backup_->Cmd_ActualizarWeb->setEnabled(true);
    backup_->Cmd_ActualizarWeb->click();
}

void Frm_Discador::Dialer1_Disconnected()
{
    ActionButton->setText(QStringLiteral("Conectar"));
    ActionButton->setEnabled(true);
}

void Frm_Discador::Dialer1_StateChanged(int estado)
{
    Lab_Status->setText(TextoEstadoConexion(estado));
    // Paints the new state immediately instead of waiting for the next paint pass.
    Lab_Status->repaint();
}
