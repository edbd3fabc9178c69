#include "agents/ModuloAgentes.h"

#include "agents/Frm_ARP.h"
#include "agents/Frm_Claves.h"
#include "shell/AbrirModulos.h"
#include "shell/Modulos.h"

#include <QLabel>

namespace {
QString TextoDe(QWidget* dueno, const char* nombre)
{
    const QLabel* l = dueno ? dueno->findChild<QLabel*>(QString::fromLatin1(nombre)) : nullptr;
    return l ? l->text() : QString();
}
} // namespace

void RegistrarAgentes()
{
    Modulos::Registrar(QStringLiteral("Frm_Claves"), [](QWidget* dueno) {
        EntradaClaves e;
        e.cmdId = AbrirModulos::ValorNumerico(TextoDe(dueno, "Cmd_ID"));
        e.contribuyente = TextoDe(dueno, "Lab_Contribuyente_Selecc");
        e.cp01Id = AbrirModulos::CP01_ID();
        Frm_Claves f(e, nullptr);
        f.MostrarModal(dueno);
    });
    Modulos::Registrar(QStringLiteral("Frm_ARP"), [](QWidget* dueno) {
        EntradaARP e;
        e.cmdId = AbrirModulos::ValorNumerico(TextoDe(dueno, "Cmd_ID"));
        e.contribuyente = TextoDe(dueno, "Lab_Contribuyente_Selecc");
        e.cp01Id = AbrirModulos::CP01_ID();
        Frm_ARP f(e, nullptr);
        f.MostrarModal(dueno);
    });
}
