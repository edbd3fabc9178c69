#include "agents/ModuloAgentes.h"

#include "agents/Frm_ARP.h"
#include "agents/Frm_Claves.h"
#include "shell/AbrirModulos.h"
#include "shell/Modulos.h"

void RegistrarAgentes()
{
    Modulos::Registrar(QStringLiteral("Frm_Claves"), [](QWidget* dueno) {
        EntradaClaves e;
        e.cmdId = AbrirModulos::ValorNumerico(AbrirModulos::TextoPrincipal(dueno, "Cmd_ID"));
        e.contribuyente = AbrirModulos::TextoPrincipal(dueno, "Lab_Contribuyente_Selecc");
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
