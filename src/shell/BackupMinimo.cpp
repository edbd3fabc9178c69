/*
 * Keeps at most one Frm_BackupMinimo alive, through a QPointer that WA_DeleteOnClose resets to
 * null. Mostrar creates the window on demand. Closing it, by its Salir button or its frame, ends
 * the program.
 */
#include "shell/BackupMinimo.h"

#include "platform/Dialogos.h"
#include "platform/Utilidades.h"
#include "shell/Main.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<Frm_BackupMinimo> instancia;
}

Frm_BackupMinimo::Frm_BackupMinimo() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("Frm_Backup"));
    setProperty("HelpContextID", 40);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Backup"));
    auto* lay = new QVBoxLayout(this);
    auto* texto = new QLabel(QStringLiteral("Backup y restauración de la base de datos"), this);
    lay->addWidget(texto);
    auto* salir = new QPushButton(QStringLiteral("&Salir"), this);
    salir->setObjectName(QStringLiteral("Cmd_Salir"));
    connect(salir, &QPushButton::clicked, this, &QWidget::close);
    lay->addWidget(salir, 0, Qt::AlignRight);
    resize(360, 120);
}

Frm_BackupMinimo* Frm_BackupMinimo::Instancia() { return instancia; }

void Frm_BackupMinimo::Mostrar()
{
    // A later call reuses the live window and only raises it. PrepararFormulario runs on every
    // call, also for the reused window.
    if (!instancia) instancia = new Frm_BackupMinimo();
    MiModulo::Util().PrepararFormulario(instancia);
    instancia->show();
    instancia->raise();
    instancia->activateWindow();
}

void Frm_BackupMinimo::closeEvent(QCloseEvent* e)
{
    // The only orderly end of a run.
    e->accept();
    // Components and the single-copy lock are released before quit() asks the event loop to end.
    MiModulo::LiberarComponentes();
    Arranque::LiberarCopiaUnica();
    QCoreApplication::quit();
}
