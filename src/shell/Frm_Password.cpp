#include "shell/Frm_Password.h"

#include "platform/Utilidades.h"
#include "shell/MiModulo.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
std::function<QString()>& respuestaFija()
{
    static std::function<QString()> f;
    return f;
}
}

Frm_Password::Frm_Password(QWidget* dueno) : QDialog(dueno)
{
    setObjectName(QStringLiteral("Frm_Password"));
    setWindowTitle(QStringLiteral("Clave de Accesso"));
    setModal(true);

    TxtPwd = new QLineEdit(this);
    TxtPwd->setObjectName(QStringLiteral("TxtPwd"));
    TxtPwd->setEchoMode(QLineEdit::Password);
    TxtPwd->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(TxtPwd);
    lay->addWidget(Command1);
}

void Frm_Password::showEvent(QShowEvent* e)
{
    // Each showing starts empty: nothing typed before may be accepted later.
    pwd_.clear();
    TxtPwd->clear();
    MiModulo::Util().PrepararFormulario(this);
    QDialog::showEvent(e);
    TxtPwd->setFocus();
}

bool Frm_Password::eventFilter(QObject* o, QEvent* e)
{
    if (o == TxtPwd && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter moves on to the button, as Tab would.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void Frm_Password::Command1_Click()
{
    pwd_ = TxtPwd->text();
    accept();
}

QString PedirClave(QWidget* dueno)
{
    if (respuestaFija())
        return respuestaFija()();
    QString clave;
    {
        Frm_Password prompt(dueno);
        prompt.exec();
        clave = prompt.PwdIngresada();
    }
    QCoreApplication::processEvents();
    return clave;
}

void FijarRespuestaClave(std::function<QString()> respuesta) { respuestaFija() = std::move(respuesta); }
