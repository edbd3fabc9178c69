#include "platform/Ayuda.h"

namespace Ayuda {

namespace {
Manejador& actual()
{
    static Manejador m;
    return m;
}
void enviar(Orden o, int id)
{
    if (actual()) actual()(o, id);
}
} // namespace

Manejador FijarManejador(Manejador manejador)
{
    Manejador previo = std::move(actual());
    actual() = std::move(manejador);
    return previo;
}

void Mostrar(int contextId)
{
    if (contextId != 0) enviar(Orden::Contexto, contextId);
}

void Contenido() { enviar(Orden::Contenido, 0); }
void Cerrar() { enviar(Orden::Cerrar, 0); }

Registro::Registro()
{
    anterior_ = FijarManejador([this](Orden o, int id) { pedidos.push_back({o, id}); });
}

Registro::~Registro() { FijarManejador(std::move(anterior_)); }

std::vector<int> Registro::Contextos() const
{
    std::vector<int> r;
    for (const auto& p : pedidos)
        if (p.orden == Orden::Contexto) r.push_back(p.contextId);
    return r;
}

} // namespace Ayuda
