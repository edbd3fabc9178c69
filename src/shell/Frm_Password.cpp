#include "shell/Frm_Password.h"

#include "platform/Utilidades.h"
#include "shell/MiModulo.h"

#include <QCoreApplication>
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

Frm_Password::Frm_Password(QWidget* dueno) : Ventana(dueno)
{
    setObjectName(QStringLiteral("Frm_Password"));
    setWindowTitle(QStringLiteral("Clave de Accesso"));
    setModal(true);

    TxtPwd = new QLineEdit(this);
    TxtPwd->setObjectName(QStringLiteral("TxtPwd"));
    TxtPwd->setEchoMode(QLineEdit::Password);

    Command1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    // The box alone would leave the user guessing what is asked.
    Label1 = new QLabel(QStringLiteral("&Ingrese la clave de acceso del contribuyente:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(TxtPwd);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Label1);
    lay->addWidget(TxtPwd);
    lay->addWidget(Command1);
}

void Frm_Password::showEvent(QShowEvent* e)
{
    // Each showing starts empty: nothing typed before may be accepted later.
    pwd_.clear();
    TxtPwd->clear();
    MiModulo::Util().PrepararFormulario(this);
    Ventana::showEvent(e);
    TxtPwd->setFocus();
}

void Frm_Password::Form_KeyPress(int& tecla)
{
    // Enter in the box moves on to the button, as Tab would; on the button it
    // presses it.
    if (tecla == 13 && TxtPwd->hasFocus()) {
        tecla = 0;
        EnviarTab();
    }
}

void Frm_Password::Command1_Click()
{
    pwd_ = TxtPwd->text();
    accept();
}

QString PedirClave(QWidget* dueno)
{
    if (respuestaFija()) return respuestaFija()();
    QString clave;
    {
        Frm_Password prompt(dueno);
        prompt.exec();
        clave = prompt.PwdIngresada();
    }
    return clave;
}

void FijarRespuestaClave(std::function<QString()> respuesta) { respuestaFija() = std::move(respuesta); }
