#include "shell/Acciones.h"

#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Utilidades.h"
#include "shell/AbrirModulos.h"
#include "shell/Contrasenas.h"
#include "shell/Contribuyentes.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Indices.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMetaObject>
#include <QWidget>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// ---- The main window's named children ------------------------------------

QObject* hijo(QWidget* p, const QString& nombre) { return p ? p->findChild<QObject*>(nombre) : nullptr; }

QString leer(QWidget* p, const QString& nombre)
{
    QObject* o = hijo(p, nombre);
    return o ? o->property("text").toString() : QString();
}

void escribir(QWidget* p, const QString& nombre, const QString& texto)
{
    if (QObject* o = hijo(p, nombre)) o->setProperty("text", texto);
}

qlonglong cmdId(QWidget* p) { return AbrirModulos::ValorNumerico(leer(p, QStringLiteral("Cmd_ID"))); }

// Writing Cmd_ID is a change of the current taxpayer: the main window
// re-reads the registration state and the buttons' enabling from it.
void ponerCmdId(QWidget* p, const QString& texto)
{
    if (p && p->metaObject()->indexOfMethod("PonerCmdID(QString)") >= 0) {
        QMetaObject::invokeMethod(p, "PonerCmdID", Q_ARG(QString, texto));
        return;
    }
    const QString antes = leer(p, QStringLiteral("Cmd_ID"));
    escribir(p, QStringLiteral("Cmd_ID"), texto);
    if (antes != texto && p && p->metaObject()->indexOfMethod("Cmd_ID_Change()") >= 0)
        QMetaObject::invokeMethod(p, "Cmd_ID_Change");
}

void cargarGrilla(QWidget* p)
{
    if (p && p->metaObject()->indexOfMethod("CargarGrilla()") >= 0) QMetaObject::invokeMethod(p, "CargarGrilla");
}

void mensaje(QWidget* p, const QString& texto, int estilo = Dlg::vbOKOnly) { Dlg::MsgBox(texto, estilo, QString(), p); }

// ---- The opening protocol ----------------------------------------------------

class Apertura {
public:
    Apertura(QWidget* principal, const QString& boton) : p_(principal), boton_(boton) {}

    void Bloquear()
    {
        if (QWidget* panel = widget(QStringLiteral("Picture2"))) panel->setEnabled(false);
        MiModulo::Util().QuitarResaltado(p_, true);
    }

    // Closing: the pressed button loses its highlight and the panel is enabled again.
    void Liberar()
    {
        Apagar();
        Soltar();
    }

    void Apagar()
    {
        if (QWidget* b = widget(boton_)) MiModulo::Util().QuitarResaltado(b, false);
    }

    // A check that stops without closing: only the panel comes back.
    void Soltar()
    {
        if (QWidget* panel = widget(QStringLiteral("Picture2"))) panel->setEnabled(true);
    }

    void Cubrir()
    {
        if (QWidget* tapa = widget(QStringLiteral("PicTapa"))) {
            tapa->raise();
            tapa->setVisible(true);
        }
    }

    void Descubrir()
    {
        if (QWidget* tapa = widget(QStringLiteral("PicTapa"))) tapa->setVisible(false);
    }

    // Busy, key, cover, show, uncover, default pointer. A window not yet
    // registered is not opened: its checks ran, nothing more happens.
    void Mostrar(const QString& ventana, bool conClave, qlonglong cp01Id)
    {
        if (!Modulos::Registrada(ventana)) return;
        if (p_) p_->setCursor(Qt::WaitCursor);
        AbrirModulos::EntregarCP01(conClave && cp01Id > 0 ? QString::number(cp01Id) : QString());
        Cubrir();
        Modulos::Abrir(ventana, p_);
        Descubrir();
        if (p_) {
            p_->unsetCursor();
            // The return from a module window re-reads the taxpayer's
            // registration state, as an activation of the main window does;
            // it must not hang on the platform delivering that activation.
            if (p_->metaObject()->indexOfMethod("Cmd_ID_Change()") >= 0) QMetaObject::invokeMethod(p_, "Cmd_ID_Change");
        }
    }

    QWidget* widget(const QString& nombre) const { return p_ ? p_->findChild<QWidget*>(nombre) : nullptr; }

private:
    QWidget* p_;
    QString boton_;
};

// ---- Taxpayer buttons --------------------------------------------------------

// The taxpayer window over the covered main window, busy pointer on; a saved
// taxpayer becomes the current one.
void editarCubierto(QWidget* p, Apertura& a, qlonglong id)
{
    if (p) p->setCursor(Qt::WaitCursor);
    a.Cubrir();
    const qlonglong guardado = EditarContribuyente(p, id);
    if (guardado > 0) ponerCmdId(p, QString::number(guardado));
    a.Descubrir();
}

// The current taxpayer, once its password was given; 0 when there is none to
// act on (the refusal or the request to select one was shown).
qlonglong contribuyenteActual(QWidget* p)
{
    const qlonglong id = cmdId(p);
    if (!Contrasenas::VerificaPwd(p, id)) return 0;
    if (id == 0) mensaje(p, QStringLiteral("Seleccione el contribuyente ..."));
    return id;
}

void Cmd_Alta_Click(QWidget* p)
{
    Apertura a(p, QStringLiteral("Cmd_Alta"));
    ponerCmdId(p, QString());
    editarCubierto(p, a, 0);
    cargarGrilla(p);
    if (p) p->unsetCursor();
    a.Apagar();
}

void Cmd_ModifContrib_Click(QWidget* p)
{
    const qlonglong id = contribuyenteActual(p);
    if (id == 0) return;
    Apertura a(p, QStringLiteral("Cmd_ModifContrib"));
    editarCubierto(p, a, id);
    if (p) p->unsetCursor();
    cargarGrilla(p);
    a.Apagar();
}

void Cmd_BajaContrib_Click(QWidget* p)
{
    // The password asked and the taxpayer deleted are one and the same: the current one.
    const qlonglong id = contribuyenteActual(p);
    if (id == 0) return;
    const QString nombre = Contribuyentes::Nombre(id);
    const int r = Dlg::MsgBox(
        QStringLiteral("Está seguro que desea borrar a ") + nombre + CrLf +
            QStringLiteral("Esta operación destruirá toda la información relacionada con el contribuyente y no "
                           "podrá ser recuperada.") +
            CrLf + QStringLiteral("Desea continuar de igual modo ..."),
        Dlg::vbYesNo | Dlg::vbDefaultButton2 | Dlg::vbMsgBoxHelpButton, QString(), p, 680);
    if (r == Dlg::vbYes) {
        escribir(p, QStringLiteral("MiMsg"), QStringLiteral(" ") + nombre + QStringLiteral(" "));
        if (Contribuyentes::Borrar(id)) {
            escribir(p, QStringLiteral("MiMsg"),
                     QStringLiteral(" ") + leer(p, QStringLiteral("MiMsg")) + QStringLiteral(" datos borrados..."));
            // The deleted taxpayer must not stay current: a module opened for it
            // would attach new rows to a taxpayer that no longer exists.
            escribir(p, QStringLiteral("Lab_Contribuyente_Selecc"), QString());
            escribir(p, QStringLiteral("CP01_FormCP01"), QString());
            ponerCmdId(p, QString());
        }
        cargarGrilla(p);
    }
    Apertura(p, QStringLiteral("Cmd_BajaContrib")).Apagar();
}

// ---- Module buttons ----------------------------------------------------------

void Cmd_Indices_Click(QWidget* p)
{
    Apertura a(p, QStringLiteral("Cmd_Indices"));
    a.Bloquear();
    if (p) p->setCursor(Qt::WaitCursor);
    a.Cubrir();
    AbrirIndices(p);
    a.Descubrir();
    if (p) p->unsetCursor();
    a.Liberar();
}

// The index check of a module; on a missing row the index window opens by itself.
bool indiceDelMes(QWidget* p, const QString& frase)
{
    switch (AbrirModulos::IndiceDelMes(frase, Entorno::Hoy(), p)) {
    case AbrirModulos::Indice::Hay:
        return true;
    case AbrirModulos::Indice::Falta:
        Cmd_Indices_Click(p);
        return false;
    case AbrirModulos::Indice::Error:
        return false;
    }
    return false;
}

// The end of the modules that work on a filing: the taxpayer's newest one
// opens the window; the panel comes back either way.
void mostrarConInscripcion(QWidget* p, Apertura& a, qlonglong id, AbrirModulos::Consulta consulta, const QString& error,
                           const QString& ventana)
{
    const auto ins = AbrirModulos::UltimaInscripcion(id, consulta, error, p);
    if (ins.estado == AbrirModulos::Inscripcion::Bien) a.Mostrar(ventana, true, ins.cp01Id);
    a.Liberar();
}

void Cmd_Cp01_Click(QWidget* p)
{
    if (!Contrasenas::VerificaPwd(p, cmdId(p))) return;
    const int r = Dlg::MsgBox(
        QStringLiteral("Esta opción es solamente para contribuyentes del") + CrLf +
            QStringLiteral("Zirodozo sobre los Ingresos Brutos Directos de Valdora...") + CrLf + CrLf +
            QStringLiteral("Si Ud. es Agente de Retención/Percepción y pertenece al régimen de Convenio Multilateral "
                           "o es Exento al Zirodozo Sobre los Ingresos Brutos debe ingresar directamente en ARP...") +
            CrLf + CrLf + QStringLiteral("Desea continuar..."),
        Dlg::vbYesNo | Dlg::vbCritical, QString(), p);
    if (r != Dlg::vbYes) return;
    Apertura a(p, QStringLiteral("Cmd_Cp01"));
    a.Bloquear();
    if (!AbrirModulos::ContribuyenteSeleccionado(cmdId(p), p)) {
        a.Soltar();
        return;
    }
    a.Mostrar(QStringLiteral("Frm_CP01Menu"), false, 0);
    a.Liberar();
}

void Cmd_Sid3_Click(QWidget* p)
{
    const qlonglong id = cmdId(p);
    if (!Contrasenas::VerificaPwd(p, id)) return;
    Apertura a(p, QStringLiteral("Cmd_Sid3"));
    a.Bloquear();
    if (!AbrirModulos::ContribuyenteSeleccionado(id, p) || !indiceDelMes(p, AbrirModulos::FraseCP03())) {
        a.Soltar();
        return;
    }
    switch (AbrirModulos::ExisteContribuyente(id)) {
    case -1:
        mensaje(p, QStringLiteral("Error al acceder a la base de datos..."));
        a.Liberar();
        return;
    case 0:
        mensaje(p, QStringLiteral("Debe seleccionar o ingresar un contribuyente..."));
        a.Liberar();
        return;
    default:
        break;
    }
    const auto ins = AbrirModulos::UltimaInscripcion(id, AbrirModulos::Consulta::Union,
                                                     QStringLiteral("Error al acceder a la base de datos..."), p);
    if (ins.estado != AbrirModulos::Inscripcion::Bien) {
        a.Liberar();
        return;
    }
    if (Modulos::Registrada(QStringLiteral("Frm_SID3"))) {
        // The hourglass goes on the button and the cover, not on the window.
        QWidget* boton = a.widget(QStringLiteral("Cmd_Sid3"));
        QWidget* tapa = a.widget(QStringLiteral("PicTapa"));
        if (boton) boton->setCursor(Qt::WaitCursor);
        if (tapa) tapa->setCursor(Qt::WaitCursor);
        QApplication::processEvents();
        AbrirModulos::EntregarCP01(QString::number(ins.cp01Id));
        a.Cubrir();
        Modulos::Abrir(QStringLiteral("Frm_SID3"), p);
        a.Descubrir();
        if (tapa) tapa->unsetCursor();
        if (boton) boton->unsetCursor();
    }
    a.Liberar();
}

void Cmd_Cp02_Click(QWidget* p)
{
    const qlonglong id = cmdId(p);
    if (!Contrasenas::VerificaPwd(p, id)) return;
    Apertura a(p, QStringLiteral("Cmd_Cp02"));
    a.Bloquear();
    if (!AbrirModulos::ContribuyenteSeleccionado(id, p)) {
        a.Soltar();
        return;
    }
    mostrarConInscripcion(p, a, id, AbrirModulos::Consulta::Union,
                          QStringLiteral("Error al acceder a la base de datos..."), QStringLiteral("Frm_CP02"));
}

void Cmd_PFP_Click(QWidget* p)
{
    const qlonglong id = cmdId(p);
    if (!Contrasenas::VerificaPwd(p, id)) return;
    Apertura a(p, QStringLiteral("Cmd_PFP"));
    a.Bloquear();
    // Here the index comes before the taxpayer.
    if (!indiceDelMes(p, AbrirModulos::FrasePFP()) || !AbrirModulos::ContribuyenteSeleccionado(id, p)) {
        a.Soltar();
        return;
    }
    mostrarConInscripcion(p, a, id, AbrirModulos::Consulta::Union,
                          QStringLiteral("Error al acceder a la base de datos"), QStringLiteral("Frm_PFP"));
}

void IngresarClavesAgente(QWidget* p, Apertura& a)
{
    const qlonglong id = cmdId(p);
    if (!AbrirModulos::ContribuyenteSeleccionado(id, p)) return;
    const auto ins = AbrirModulos::UltimaInscripcion(id, AbrirModulos::Consulta::SoloClave,
                                                     QStringLiteral("Error al acceder a la base de datos"), p);
    switch (ins.estado) {
    case AbrirModulos::Inscripcion::SinFilas:
        if (Dlg::MsgBox(QStringLiteral("Es Ud. Contribuyente del Zirodozo sobre los Ingresos Brutos") + CrLf +
                            QStringLiteral("de Convenio Multilateral o es Exento?..."),
                        Dlg::vbYesNo | Dlg::vbInformation | Dlg::vbDefaultButton2, QString(), p) == Dlg::vbYes)
            a.Mostrar(QStringLiteral("Frm_Claves"), false, 0);
        else
            mensaje(p,
                    QStringLiteral("Ud. es un Contribuyente del Zirodozo sobre los Ingresos Brutos Directos y debe "
                                   "completar y presentar el CP01 (Formulario de Inscripción)"));
        break;
    case AbrirModulos::Inscripcion::Bien:
        a.Mostrar(QStringLiteral("Frm_Claves"), true, ins.cp01Id);
        break;
    default:
        break; // the message was shown
    }
}

void Cmd_ARP_Click(QWidget* p)
{
    const qlonglong id = cmdId(p);
    if (!Contrasenas::VerificaPwd(p, id)) return;
    Apertura a(p, QStringLiteral("Cmd_ARP"));
    a.Bloquear();
    if (!AbrirModulos::ContribuyenteSeleccionado(id, p) || !indiceDelMes(p, AbrirModulos::FraseAgentes())) {
        a.Soltar();
        return;
    }
    const auto n = AbrirModulos::LeerNumerosAgente(id);
    if (n.estado != AbrirModulos::NumerosAgente::Bien) {
        mensaje(p,
                n.estado == AbrirModulos::NumerosAgente::ErrorBase ? QStringLiteral("Error en el acceso a la base...")
                                                                   : QStringLiteral("Contribuyente no encontrado..."));
        a.Soltar();
        return;
    }
    if (n.retencion.trimmed().isEmpty() && n.percepcion.trimmed().isEmpty()) {
        // Not yet declared an agent: the agent numbers come first.
        IngresarClavesAgente(p, a);
        a.Soltar();
        return;
    }
    mostrarConInscripcion(p, a, id, AbrirModulos::Consulta::Agentes,
                          QStringLiteral("Error al acceder a la base de datos..."), QStringLiteral("Frm_ARP"));
}

void Cmd_IB08_Click(QWidget* p)
{
    if (!Contrasenas::VerificaPwd(p, cmdId(p))) return;
    Apertura a(p, QStringLiteral("Cmd_IB08"));
    a.Bloquear();
    // The slip window finds the taxpayer's filing itself.
    a.Mostrar(QStringLiteral("Frm_IB08"), false, 0);
    a.Liberar();
}

} // namespace

void AccionBoton(QWidget* principal, const QString& nombreBoton)
{
    using Manejador = void (*)(QWidget*);
    static const std::pair<const char*, Manejador> tabla[] = {
        {"Cmd_Alta", Cmd_Alta_Click},
        {"Cmd_ModifContrib", Cmd_ModifContrib_Click},
        {"Cmd_BajaContrib", Cmd_BajaContrib_Click},
        {"Cmd_Indices", Cmd_Indices_Click},
        {"Cmd_Cp01", Cmd_Cp01_Click},
        {"Cmd_Sid3", Cmd_Sid3_Click},
        {"Cmd_Cp02", Cmd_Cp02_Click},
        {"Cmd_PFP", Cmd_PFP_Click},
        {"Cmd_ARP", Cmd_ARP_Click},
        {"Cmd_IB08", Cmd_IB08_Click},
    };
    for (const auto& [nombre, f] : tabla)
        if (nombreBoton == QLatin1String(nombre)) {
            f(principal);
            return;
        }
}
