#include "registration/ModifActOption.h"

#include "shell/MiModulo.h"
#include "platform/PrimerCampo.h"
#include "platform/Utilidades.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ModifActOption::ModifActOption(QWidget* padre) : Ventana(padre)
{
    setObjectName(QStringLiteral("ModifActOption"));
    setWindowTitle(QStringLiteral("Fabricación"));
    const char* const textos[4] = {"Cumple con los requisitos del decreto 961/99",
                                   "No cumple con los requisitos del decreto 961/99", "Vende a Consumidor Final",
                                   "El texto lo pone el formulario que llama"};
    // One group over the four options: the frame only gathers two of them on screen.
    grupo_ = new QButtonGroup(this);
    grupo_->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(textos[i]), this);
        Option1[i]->setObjectName(NombreControl(QStringLiteral("Option1"), i));
        grupo_->addButton(Option1[i], i);
    }
    Option1[3]->setMinimumHeight(51);
    Option1[3]->setVisible(false);
    Option1[2]->setChecked(true);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Option1[3]);
    lay->addWidget(Option1[2]);
    Frame1 = new QGroupBox(QStringLiteral(" No Vende a Consumidor Final "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* marco = new QVBoxLayout(Frame1);
    marco->addWidget(Option1[0]);
    marco->addWidget(Option1[1]);
    lay->addWidget(Frame1);
    Command1 = new QPushButton(QStringLiteral("&Aceptar"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    lay->addWidget(Command1, 0, Qt::AlignHCenter);
    connect(Command1, &QPushButton::clicked, this, &ModifActOption::Command1_Click);
    MiModulo::Util().PrepararFormulario(this);
}

void ModifActOption::PonerOpcion3(const QString& texto)
{
    Option1[3]->setText(texto);
    Option1[3]->setVisible(true);
    Option1[3]->setChecked(true);
}

void ModifActOption::Command1_Click()
{
    for (int i = 0; i < 4; ++i) {
        if (Option1[i]->isChecked()) {
            MiModulo::ValorAuxiliar = i;
            break;
        }
    }
    accept();
}

void ModifActOption::showEvent(QShowEvent* ev)
{
    Ventana::showEvent(ev);
    // The keyboard starts on the answer chosen (the caller's own text, when
    // it gave one), drawn with its focus frame: the arrows move the choice,
    // Tab goes on to "Aceptar". Qt would give it to the first option of its
    // order, which is not the chosen one, and draw no frame.
    if (QAbstractButton* elegida = grupo_->checkedButton()) EnfocarAlAbrir(elegida);
}
