#include "shell/Frm_Id_Contrib.h"

#include "platform/AccesoDatos.h"
#include "platform/AnchoTextos.h"
#include "platform/Dialogos.h"
#include "platform/Transaccion.h"
#include "platform/Utilidades.h"
#include "shell/Contrasenas.h"
#include "shell/Contribuyentes.h"
#include "shell/Frm_Password.h"
#include "shell/MiModulo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString CrLf = QStringLiteral("\r\n");
// What the password box shows for a stored password: never the password itself.
const QString kClaveOculta = QStringLiteral("********");
// The longest name the registration keeps for a person or a company.
constexpr int kLargoNombre = 80;
} // namespace

Frm_Id_Contrib::Frm_Id_Contrib(QWidget* dueno, qlonglong cmdId) : Ventana(dueno)
{
    setObjectName(QStringLiteral("Frm_Id_Contrib"));
    setWindowTitle(QStringLiteral("Identificación del Contribuyente"));
    setModal(true);

    static const char* etiquetas[5] = {"Identificación (Apellido, Nombre o Razón Social)", "Domicilio", "Teléfono",
                                       "N° de Ref. Cuit o Ing. Brut.", "Password o Clave de Acceso"};
    static const char* columnas[5] = {"CMD_Contribuyente", "CMD_Domicilio", "CMD_Te", "CMD_NumRef", nullptr};

    // Each caption above its box, so the boxes take the dialog's width: a
    // name as long as the registration's (80 characters) is seen whole as
    // it is typed, or as much of it as the screen has room for.
    auto* lay = new QGridLayout(this);
    lay->setVerticalSpacing(2);
    for (int i = 0; i < 5; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        Text1[i]->setProperty("Index", i);
        if (columnas[i]) Text1[i]->setProperty("DataField", QString::fromLatin1(columnas[i]));
        auto* etiqueta = new QLabel(QString::fromUtf8(etiquetas[i]), this);
        etiqueta->setBuddy(Text1[i]);
        if (i > 0) lay->setRowMinimumHeight(2 * i, etiqueta->sizeHint().height() + 8);
        lay->addWidget(etiqueta, 2 * i, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
        lay->addWidget(Text1[i], 2 * i + 1, 0, 1, 2);
    }
    AnchoParaElMasLargo(Text1[0], {QString(kLargoNombre, QLatin1Char('N'))});
    // The password is not a bound field: it is written as its hash, apart.
    Text1[4]->setEchoMode(QLineEdit::Password);
    connect(Text1[4], &QLineEdit::textEdited, this, [this](const QString& texto) {
        if (!claveTocada_ && texto != kClaveOculta && Text1[4]->property("ConSustituto").toBool()) {
            // The stand-in of a stored password is no part of the new one:
            // what the user typed into it replaces it, and erasing any of it
            // empties the box.
            const QString& k = kClaveOculta;
            int antes = 0;
            while (antes < texto.size() && antes < k.size() && texto[antes] == k[antes]) ++antes;
            int despues = 0;
            while (despues < texto.size() - antes && despues < k.size() - antes &&
                   texto[texto.size() - 1 - despues] == k[k.size() - 1 - despues])
                ++despues;
            Text1[4]->setText(texto.mid(antes, texto.size() - antes - despues));
        }
        claveTocada_ = true;
    });
    AlValidar(Text1[0], [this] { return ValidarNombre(); });

    auto* pista = new QLabel(QStringLiteral("Ingrese una palabra clave para limitar el acceso o deje el campo Password "
                                            "en blanco para trabajar sin clave."),
                             this);
    pista->setWordWrap(true);
    lay->setRowMinimumHeight(10, 8);
    lay->addWidget(pista, 11, 0, 1, 2);
    auto* nota = new QLabel(QStringLiteral("Los datos ingresados en éste formulario están destinados al uso exclusivo "
                                           "del usuario, estos datos no son utilizados por la Tesca del  Valdora."),
                            this);
    nota->setWordWrap(true);
    lay->addWidget(nota, 12, 0, 1, 2);

    Cmd_Aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    Cmd_Aceptar->setObjectName(QStringLiteral("Cmd_Aceptar"));
    Cmd_Aceptar->setAutoDefault(false);
    Cmd_Cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    Cmd_Cancelar->setObjectName(QStringLiteral("Cmd_Cancelar"));
    Cmd_Cancelar->setAutoDefault(false);
    lay->setRowMinimumHeight(13, 8);
    lay->addWidget(Cmd_Aceptar, 14, 0);
    lay->addWidget(Cmd_Cancelar, 14, 1);
    connect(Cmd_Aceptar, &QPushButton::clicked, this, &Frm_Id_Contrib::Cmd_Aceptar_Click);
    connect(Cmd_Cancelar, &QPushButton::clicked, this, &Frm_Id_Contrib::Cmd_Cancelar_Click);
    FijarCausaValidacion(Cmd_Cancelar, false);

    Cmd_ID = new QLabel(this);
    Cmd_ID->setObjectName(QStringLiteral("Cmd_ID"));
    Cmd_ID->setVisible(false);
    Cmd_ID->setText(cmdId > 0 ? QString::number(cmdId) : QString());
}

qlonglong Frm_Id_Contrib::clave() const { return Cmd_ID->text().toLongLong(); }

bool Frm_Id_Contrib::Activar()
{
    MiModulo::Util().PrepararFormulario(this);
    bool leida = false;
    const QString guardada = Contrasenas::ClaveGuardada(clave(), &leida);
    if (!leida) return Contrasenas::AvisarClaveIlegible(this);
    claveAnterior_ = !Contrasenas::SinClave(guardada);
    if (claveAnterior_) {
        if (!Contrasenas::Coincide(PedirClave(this), guardada)) {
            Dlg::MsgBox(QStringLiteral("La clave ingresada es inválida..."), Dlg::vbExclamation, QString(), this);
            return false;
        }
    }
    AccesoDatos& db = MiModulo::Datos();
    if (clave() > 0) {
        // A taxpayer another program deleted is not shown as an empty one,
        // which "Aceptar" would make a new taxpayer of.
        const Contribuyentes::Nombre n = Contribuyentes::LeerNombre(clave());
        if (n.estado == Contribuyentes::Nombre::Error) {
            Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
            return false;
        }
        if (n.estado == Contribuyentes::Nombre::NoEsta) {
            borrado_ = true;
            Dlg::MsgBox(Contribuyentes::kBorradoPorOtro, Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
            return false;
        }
    }
    const QString sql = QStringLiteral("Select ") + db.ListaCampos(this, QStringLiteral("CMD")) +
        QStringLiteral(" from CMD where Cmd_ID = ") + QString::number(clave());
    // A taxpayer whose row cannot be read is not shown as if it were empty.
    if (!db.CargarControles(this, sql, QStringLiteral("CMD"))) return false;
    nombreCargado_ = Text1[0]->text();
    MiModulo::ValorAuxiliar = nombreCargado_;
    Text1[4]->setText(claveAnterior_ ? kClaveOculta : QString());
    Text1[4]->setProperty("ConSustituto", claveAnterior_);
    claveTocada_ = false;
    return true;
}

bool Frm_Id_Contrib::ValidarNombre()
{
    switch (Contribuyentes::NombreDisponible(Text1[0]->text(), nombreCargado_)) {
    case Contribuyentes::Disponible::Si:
        return true;
    case Contribuyentes::Disponible::Error:
        Dlg::MsgBox(MiModulo::ConMotivoBase(), Dlg::vbOKOnly, QString(), this);
        return true;
    case Contribuyentes::Disponible::Tomado:
        break;
    }
    Dlg::MsgBox(QStringLiteral("Ya existe un identificador con éste nombre..."), Dlg::vbOKOnly, QString(), this);
    Text1[0]->clear();
    Text1[0]->setFocus();
    return false;
}

void Frm_Id_Contrib::Form_KeyDown(int& tecla, Qt::KeyboardModifiers shift)
{
    if (tecla == Qt::Key_Escape) {
        tecla = 0;
        Cmd_Cancelar_Click();
        return;
    }
    Ventana::Form_KeyDown(tecla, shift);
}

void Frm_Id_Contrib::Form_KeyPress(int& tecla)
{
    // Enter moves to the next field; nothing typed changes case.
    if (tecla == 13) {
        tecla = 0;
        EnviarTab();
    }
}

void Frm_Id_Contrib::Cmd_Aceptar_Click()
{
    // An accelerator key saves without leaving the field: ask it first, and
    // the name again, whichever field the name was typed from (once: from the
    // name box, asking the field asked the name).
    const bool enNombre = ControlActivo() == Text1[0];
    if (!ValidarControlActual() || (!enNombre && !ValidarNombre())) return;
    if (Text1[0]->text().trimmed().isEmpty()) {
        Dlg::MsgBox(QStringLiteral("Para almacenar los datos es necesario tener ingresado el identificador..."),
                    Dlg::vbOKOnly, QString(), this);
        return;
    }

    QString nuevaClave;
    if (claveTocada_) {
        nuevaClave = Text1[4]->text().trimmed();
        Text1[4]->setText(nuevaClave);
        // A file that could not take the passwords' column at start (a
        // read-only folder, a full disk) is tried again before the password
        // is confirmed; still refused, the save is, with its cause, and the
        // dialog keeps what was typed.
        QString motivo;
        if (!nuevaClave.isEmpty() && !Contrasenas::AsegurarColumna(&motivo)) {
            Dlg::MsgBox(QStringLiteral("Error al acceder a la base de datos...") + CrLf +
                            Contrasenas::TextoSinColumna(motivo),
                        Dlg::vbOKOnly, QString(), this);
            return;
        }
        if (!nuevaClave.isEmpty()) {
            const QString confirmada =
                Dlg::InputBoxClave(QStringLiteral("Reingrese la clave de acceso.") + CrLf + CrLf +
                                       QStringLiteral("Si desea anular la clave deje el campo en blanco..."),
                                   QStringLiteral("Confirme la clave"), this);
            if (confirmada.toUpper() != nuevaClave.toUpper()) {
                Dlg::MsgBox(QStringLiteral("La reconfirmación de clave no coincide..."), Dlg::vbCritical, QString(),
                            this);
                return;
            }
        }
    }

    // The row and its password are written together, so a new taxpayer never
    // stands for a moment without the password it was given.
    AccesoDatos& db = MiModulo::Datos();
    const QString sql = QStringLiteral("Select CMD_ID, ") + db.ListaCampos(this, QStringLiteral("CMD")) +
        QStringLiteral(" from CMD where Cmd_ID = ") + QString::number(clave());
    qlonglong id = 0;
    QString falla;
    bool borrado = false;
    bool tomado = false;
    {
        Transaccion t(db);
        // The name was free when its box was left; another program may have
        // stored it since, also while this save waited for the file: it is
        // asked again here, where nobody can store it before this save does.
        const Contribuyentes::Disponible libre = t.Iniciada()
            ? Contribuyentes::NombreDisponible(Text1[0]->text(), nombreCargado_)
            : Contribuyentes::Disponible::Error;
        if (!t.Iniciada())
            falla = t.Error();
        else if (libre == Contribuyentes::Disponible::Error)
            falla = db.UltimoError();
        else if (libre == Contribuyentes::Disponible::Tomado)
            tomado = true;
        else {
            id = db.GuardarControles(this, sql, QStringLiteral("CMD_ID"), QString(), 0, QStringLiteral("CMD"));
            borrado = id <= 0 && db.RegistroBorrado();
            if (id <= 0 || db.HuboError())
                falla = db.UltimoError();
            // Without the column no password is stored, so none is taken away.
            else if (claveTocada_ && (!nuevaClave.isEmpty() || Contrasenas::HayColumna()) &&
                     !Contrasenas::GrabarClave(id, nuevaClave))
                falla = db.UltimoError();
            else if (!t.Confirmar())
                falla = t.Error();
        }
    }
    if (borrado) {
        // Never stored again as a new taxpayer: the dialog keeps what it
        // shows, for the user to see, and the taxpayer is no one's current one.
        borrado_ = true;
        Dlg::MsgBox(Contribuyentes::kBorradoPorOtro + CrLf + QStringLiteral("No se guardó como un contribuyente nuevo."),
                    Dlg::vbOKOnly | Dlg::vbExclamation, QString(), this);
        return;
    }
    if (tomado) {
        // Nothing was stored, and what was typed stays: the name, selected,
        // for the user to change.
        Dlg::MsgBox(QStringLiteral("Ya existe un identificador con éste nombre..."), Dlg::vbOKOnly, QString(), this);
        Text1[0]->setFocus();
        Text1[0]->selectAll();
        return;
    }
    if (!falla.isEmpty()) {
        // Nothing was kept: the dialog stays open with what was typed.
        Dlg::MsgBox(QStringLiteral("Error al acceder a la base de datos...") + CrLf + falla, Dlg::vbOKOnly, QString(),
                    this);
        return;
    }
    guardado_ = id;
    Cmd_ID->setText(QString::number(id));
    accept();
}

void Frm_Id_Contrib::Cmd_Cancelar_Click() { reject(); }

qlonglong EditarContribuyente(QWidget* dueno, qlonglong cmdId, QString* nombre)
{
    Frm_Id_Contrib d(dueno, cmdId);
    if (!d.Activar()) return d.Borrado() ? -1 : 0;
    d.exec();
    MiModulo::ValorAuxiliar = QVariant();
    if (d.Borrado()) return -1;
    if (nombre && d.Guardado() > 0) *nombre = d.Text1[0]->text();
    return d.Guardado();
}
