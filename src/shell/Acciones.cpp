#include "shell/Acciones.h"

#include "platform/Activacion.h"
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
#include "shell/VistaPorNombres.h"
#include "shell/VistaPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// ---- The main window ------------------------------------------------------

qlonglong cmdId(VistaPrincipal& v) { return AbrirModulos::ValorNumerico(v.CmdID()); }

void mensaje(QWidget* p, const QString& texto, int estilo = Dlg::vbOKOnly) { Dlg::MsgBox(texto, estilo, QString(), p); }

} // namespace

PanelBloqueado BloquearPanel(QWidget* principal, QWidget* panel)
{
    PanelBloqueado b{principal ? principal->focusWidget() : nullptr, Activacion::VentanasMostradas()};
    if (panel) panel->setEnabled(false);
    MiModulo::Util().QuitarResaltado(principal, true);
    return b;
}

bool SoltarPanel(QWidget* panel, const PanelBloqueado& bloqueo)
{
    if (panel) panel->setEnabled(true);
    if (Activacion::VentanasMostradas() != bloqueo.ventanas) return true;
    // Only boxes came between: whatever took the focus meanwhile gives it back.
    QWidget* foco = bloqueo.foco;
    if (foco && foco->isEnabled() && foco->isVisible()) foco->setFocus(Qt::OtherFocusReason);
    return false;
}

namespace {

// ---- The opening protocol ----------------------------------------------------

class Apertura {
public:
    Apertura(VistaPrincipal& principal, const QString& boton) : v_(principal), p_(principal.Dueno()), boton_(boton) {}

    void Bloquear() { bloqueo_ = BloquearPanel(p_, v_.Panel()); }

    // Closing: the pressed button loses its highlight and the panel is enabled again.
    void Liberar()
    {
        Apagar();
        Soltar();
    }

    void Apagar()
    {
        if (QWidget* b = v_.BotonPorNombre(boton_)) MiModulo::Util().QuitarResaltado(b, false);
    }

    // A check that stops without closing: only the panel comes back, and
    // the focus where the panel's rule puts it.
    void Soltar()
    {
        if (SoltarPanel(v_.Panel(), bloqueo_)) v_.VolverDeVentana();
    }

    void Cubrir()
    {
        if (QWidget* tapa = v_.Tapa()) {
            tapa->raise();
            tapa->setVisible(true);
        }
    }

    void Descubrir()
    {
        if (QWidget* tapa = v_.Tapa()) tapa->setVisible(false);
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
            v_.Cmd_ID_Change();
        }
    }

private:
    VistaPrincipal& v_;
    QWidget* p_;
    QString boton_;
    PanelBloqueado bloqueo_;
};

// ---- Taxpayer buttons --------------------------------------------------------

// The taxpayer window over the covered main window, busy pointer on; a saved
// taxpayer becomes the current one.
void editarCubierto(VistaPrincipal& v, Apertura& a, qlonglong id)
{
    QWidget* p = v.Dueno();
    if (p) p->setCursor(Qt::WaitCursor);
    a.Cubrir();
    QString nombre;
    const qlonglong guardado = EditarContribuyente(p, id, &nombre);
    if (guardado > 0) {
        // The banner names the taxpayer saved, as saved, though the list
        // that follows may not be read.
        v.PonerCmdID(QString::number(guardado));
        v.PonerContribuyente(QStringLiteral("  ") + nombre);
    }
    // Found deleted by another program: it is nobody's current taxpayer any more.
    if (guardado < 0) v.QuitarContribuyente(id);
    a.Descubrir();
}

// The current taxpayer, once its password was given; 0 when there is none to
// act on (the refusal or the request to select one was shown).
qlonglong contribuyenteActual(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    const qlonglong id = cmdId(v);
    if (!Contrasenas::VerificaPwd(p, id)) return 0;
    if (id == 0) mensaje(p, QStringLiteral("Seleccione el contribuyente ..."));
    return id;
}

void Cmd_Alta_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    Apertura a(v, QStringLiteral("Cmd_Alta"));
    v.PonerCmdID(QString());
    editarCubierto(v, a, 0);
    v.CargarGrilla();
    if (p) p->unsetCursor();
    a.Apagar();
}

void Cmd_ModifContrib_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    const qlonglong id = contribuyenteActual(v);
    if (id == 0) return;
    Apertura a(v, QStringLiteral("Cmd_ModifContrib"));
    editarCubierto(v, a, id);
    if (p) p->unsetCursor();
    v.CargarGrilla();
    a.Apagar();
}

void Cmd_BajaContrib_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    // The password asked and the taxpayer deleted are one and the same: the current one.
    const qlonglong id = contribuyenteActual(v);
    if (id == 0) return;
    const Contribuyentes::Nombre leido = Contribuyentes::LeerNombre(id);
    if (leido.estado == Contribuyentes::Nombre::Error) {
        // The question would name nobody: the user is told why, and nothing is deleted.
        mensaje(p, MiModulo::ConMotivoBase());
        Apertura(v, QStringLiteral("Cmd_BajaContrib")).Apagar();
        return;
    }
    if (leido.estado == Contribuyentes::Nombre::NoEsta) {
        // Another program deleted it: nothing is left to ask about, and it
        // stops being the one the buttons act on.
        mensaje(p, Contribuyentes::kBorradoPorOtro, Dlg::vbOKOnly | Dlg::vbExclamation);
        v.QuitarContribuyente(id);
        v.CargarGrilla();
        Apertura(v, QStringLiteral("Cmd_BajaContrib")).Apagar();
        return;
    }
    const QString nombre = leido.nombre;
    const int r = Dlg::MsgBox(
        QStringLiteral("Está seguro que desea borrar a ") + nombre + CrLf +
            QStringLiteral("Esta operación destruirá toda la información relacionada con el contribuyente y no "
                           "podrá ser recuperada.") +
            CrLf + QStringLiteral("Desea continuar de igual modo ..."),
        Dlg::vbYesNo | Dlg::vbDefaultButton2 | Dlg::vbMsgBoxHelpButton, QString(), p, 680);
    if (r == Dlg::vbYes) {
        const QString antes = v.Mensaje();
        v.PonerMensaje(QStringLiteral(" ") + nombre + QStringLiteral(" "));
        QString motivo;
        const Contribuyentes::Baja b = Contribuyentes::Borrar(id, &motivo);
        if (b == Contribuyentes::Baja::Hecha) {
            v.PonerMensaje(QStringLiteral(" ") + v.Mensaje() + QStringLiteral(" datos borrados..."));
            // The deleted taxpayer must not stay current: a module opened for it
            // would attach new rows to a taxpayer that no longer exists. Nor
            // listed, though the list cannot be read again just now.
            v.QuitarContribuyente(id);
        } else if (b == Contribuyentes::Baja::NoEsta) {
            // Another program deleted it while the question was shown: not
            // told as deleted here, and it stops being the one the buttons act on.
            v.PonerMensaje(antes);
            mensaje(p, Contribuyentes::kBorradoPorOtro, Dlg::vbOKOnly | Dlg::vbExclamation);
            v.QuitarContribuyente(id);
        } else {
            // Nothing of it went: the name stays in the status strip, the
            // taxpayer stays current, and the user learns why.
            mensaje(p,
                    Dlg::ConMotivo(QStringLiteral("No se pudo borrar a ") + nombre + QStringLiteral("...") + CrLf +
                                       QStringLiteral("No se borró ningún dato del contribuyente..."),
                                   motivo),
                    Dlg::vbOKOnly | Dlg::vbExclamation);
        }
        v.CargarGrilla();
    }
    Apertura(v, QStringLiteral("Cmd_BajaContrib")).Apagar();
}

// ---- Module buttons ----------------------------------------------------------

void Cmd_Indices_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    Apertura a(v, QStringLiteral("Cmd_Indices"));
    a.Bloquear();
    if (p) p->setCursor(Qt::WaitCursor);
    a.Cubrir();
    AbrirIndices(p);
    a.Descubrir();
    if (p) p->unsetCursor();
    a.Liberar();
}

// The index check of a module; on a missing row the index window opens by itself.
bool indiceDelMes(VistaPrincipal& v, const QString& frase)
{
    QWidget* p = v.Dueno();
    switch (AbrirModulos::IndiceDelMes(frase, Entorno::Hoy(), p)) {
    case AbrirModulos::Indice::Hay:
        return true;
    case AbrirModulos::Indice::Falta:
        Cmd_Indices_Click(v);
        return false;
    case AbrirModulos::Indice::Error:
        return false;
    }
    return false;
}

// The end of the modules that work on a filing: the taxpayer's newest one
// opens the window; the panel comes back either way.
void mostrarConInscripcion(VistaPrincipal& v, Apertura& a, qlonglong id, AbrirModulos::Consulta consulta,
                           const QString& error, const QString& ventana)
{
    QWidget* p = v.Dueno();
    const auto ins = AbrirModulos::UltimaInscripcion(id, consulta, error, p);
    if (ins.estado == AbrirModulos::Inscripcion::Bien) a.Mostrar(ventana, true, ins.cp01Id);
    a.Liberar();
}

void Cmd_Cp01_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    if (!Contrasenas::VerificaPwd(p, cmdId(v))) return;
    const int r = Dlg::MsgBox(
        QStringLiteral("Esta opción es solamente para contribuyentes del") + CrLf +
            QStringLiteral("Zirodozo sobre los Ingresos Brutos Directos de Valdora...") + CrLf + CrLf +
            QStringLiteral("Si Ud. es Agente de Retención/Percepción y pertenece al régimen de Convenio Multilateral "
                           "o es Exento al Zirodozo Sobre los Ingresos Brutos debe ingresar directamente en ARP...") +
            CrLf + CrLf + QStringLiteral("Desea continuar..."),
        Dlg::vbYesNo | Dlg::vbCritical, QString(), p);
    if (r != Dlg::vbYes) return;
    Apertura a(v, QStringLiteral("Cmd_Cp01"));
    a.Bloquear();
    if (!AbrirModulos::ContribuyenteSeleccionado(cmdId(v), p)) {
        a.Soltar();
        return;
    }
    a.Mostrar(QStringLiteral("Frm_CP01Menu"), false, 0);
    a.Liberar();
}

void Cmd_Sid3_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    const qlonglong id = cmdId(v);
    if (!Contrasenas::VerificaPwd(p, id)) return;
    Apertura a(v, QStringLiteral("Cmd_Sid3"));
    a.Bloquear();
    if (!AbrirModulos::ContribuyenteSeleccionado(id, p) || !indiceDelMes(v, AbrirModulos::FraseCP03())) {
        a.Soltar();
        return;
    }
    switch (AbrirModulos::ExisteContribuyente(id)) {
    case -1:
        mensaje(p, MiModulo::ConMotivoBase());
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
        QWidget* boton = v.BotonPorNombre(QStringLiteral("Cmd_Sid3"));
        QWidget* tapa = v.Tapa();
        if (boton) boton->setCursor(Qt::WaitCursor);
        if (tapa) tapa->setCursor(Qt::WaitCursor);
        AbrirModulos::EntregarCP01(QString::number(ins.cp01Id));
        a.Cubrir();
        Modulos::Abrir(QStringLiteral("Frm_SID3"), p);
        a.Descubrir();
        if (tapa) tapa->unsetCursor();
        if (boton) boton->unsetCursor();
    }
    a.Liberar();
}

void Cmd_Cp02_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    const qlonglong id = cmdId(v);
    if (!Contrasenas::VerificaPwd(p, id)) return;
    Apertura a(v, QStringLiteral("Cmd_Cp02"));
    a.Bloquear();
    if (!AbrirModulos::ContribuyenteSeleccionado(id, p)) {
        a.Soltar();
        return;
    }
    mostrarConInscripcion(v, a, id, AbrirModulos::Consulta::Union,
                          QStringLiteral("Error al acceder a la base de datos..."), QStringLiteral("Frm_CP02"));
}

void Cmd_PFP_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    const qlonglong id = cmdId(v);
    if (!Contrasenas::VerificaPwd(p, id)) return;
    Apertura a(v, QStringLiteral("Cmd_PFP"));
    a.Bloquear();
    // Here the index comes before the taxpayer.
    if (!indiceDelMes(v, AbrirModulos::FrasePFP()) || !AbrirModulos::ContribuyenteSeleccionado(id, p)) {
        a.Soltar();
        return;
    }
    mostrarConInscripcion(v, a, id, AbrirModulos::Consulta::Union,
                          QStringLiteral("Error al acceder a la base de datos"), QStringLiteral("Frm_PFP"));
}

void IngresarClavesAgente(VistaPrincipal& v, Apertura& a)
{
    QWidget* p = v.Dueno();
    const qlonglong id = cmdId(v);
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

void Cmd_ARP_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    const qlonglong id = cmdId(v);
    if (!Contrasenas::VerificaPwd(p, id)) return;
    Apertura a(v, QStringLiteral("Cmd_ARP"));
    a.Bloquear();
    if (!AbrirModulos::ContribuyenteSeleccionado(id, p) || !indiceDelMes(v, AbrirModulos::FraseAgentes())) {
        a.Soltar();
        return;
    }
    const auto n = AbrirModulos::LeerNumerosAgente(id);
    if (n.estado != AbrirModulos::NumerosAgente::Bien) {
        mensaje(p,
                n.estado == AbrirModulos::NumerosAgente::ErrorBase
                    ? MiModulo::ConMotivoBase(QStringLiteral("Error en el acceso a la base..."))
                    : QStringLiteral("Contribuyente no encontrado..."));
        a.Soltar();
        return;
    }
    if (n.retencion.trimmed().isEmpty() && n.percepcion.trimmed().isEmpty()) {
        // Not yet declared an agent: the agent numbers come first.
        IngresarClavesAgente(v, a);
        a.Soltar();
        return;
    }
    mostrarConInscripcion(v, a, id, AbrirModulos::Consulta::Agentes,
                          QStringLiteral("Error al acceder a la base de datos..."), QStringLiteral("Frm_ARP"));
}

void Cmd_IB08_Click(VistaPrincipal& v)
{
    QWidget* p = v.Dueno();
    if (!Contrasenas::VerificaPwd(p, cmdId(v))) return;
    Apertura a(v, QStringLiteral("Cmd_IB08"));
    a.Bloquear();
    // The slip window finds the taxpayer's filing itself.
    a.Mostrar(QStringLiteral("Frm_IB08"), false, 0);
    a.Liberar();
}

} // namespace

void AccionBoton(VistaPrincipal& principal, const QString& nombreBoton)
{
    using Manejador = void (*)(VistaPrincipal&);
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

void AccionBoton(QWidget* principal, const QString& nombreBoton)
{
    VistaPorNombres vista(principal);
    AccionBoton(vista, nombreBoton);
}
