#include "agents/ModuloAgentes.h"

#include "agents/Frm_ARP.h"
#include "agents/Frm_Claves.h"
#include "shell/AbrirModulos.h"
#include "shell/Modulos.h"

#include <QLabel>

namespace {

// The window's own label of that name, not one of a window it owns.
const QLabel* etiquetaPropia(const QWidget* ventana, const char* nombre)
{
    for (const QLabel* l : ventana->findChildren<QLabel*>(QString::fromLatin1(nombre)))
        if (l->window() == ventana->window()) return l;
    return nullptr;
}

// The main window an agents' window opens for: the owner, or the first
// window above it that shows the selected taxpayer (the payment window's
// "&Claves" opens the agent numbers as its own child).
const QWidget* principalDe(const QWidget* dueno)
{
    for (const QWidget* w = dueno; w; w = w->parentWidget())
        if (etiquetaPropia(w, "Lab_Contribuyente_Selecc")) return w;
    return dueno;
}

QString textoPrincipal(const QWidget* dueno, const char* nombre)
{
    const QWidget* principal = principalDe(dueno);
    const QLabel* l = principal ? etiquetaPropia(principal, nombre) : nullptr;
    return l ? l->text() : AbrirModulos::TextoPrincipal(principal, nombre);
}

} // namespace

void RegistrarAgentes()
{
    Modulos::Registrar(QStringLiteral("Frm_Claves"), [](QWidget* dueno) {
        EntradaClaves e;
        e.cmdId = AbrirModulos::ValorNumerico(textoPrincipal(dueno, "Cmd_ID"));
        e.contribuyente = textoPrincipal(dueno, "Lab_Contribuyente_Selecc");
        e.cp01Id = AbrirModulos::CP01_ID();
        Frm_Claves f(e, nullptr);
        f.MostrarModal(dueno);
    });
    Modulos::Registrar(QStringLiteral("Frm_ARP"), [](QWidget* dueno) {
        EntradaARP e;
        e.cmdId = AbrirModulos::ValorNumerico(AbrirModulos::TextoPrincipal(dueno, "Cmd_ID"));
        e.contribuyente = AbrirModulos::TextoPrincipal(dueno, "Lab_Contribuyente_Selecc");
        e.cp01Id = AbrirModulos::CP01_ID();
        Frm_ARP f(e, nullptr);
        f.MostrarModal(dueno);
    });
}
