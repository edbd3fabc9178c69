/*
 * Keeps one help handler for the whole process and sends every help request to it. Mostrar,
 * Contenido and Cerrar all pass through enviar, which drops the request while no handler is set.
 * The window table is searched by exact, case-sensitive name, and the first matching entry wins.
 * Registro puts its recording handler in place when it is built and restores the previous handler
 * when it is destroyed, so nested Registro objects must end in the reverse order of their
 * creation.
 */
#include "platform/Ayuda.h"

namespace Ayuda {

namespace {
Manejador& actual()
{
    // A function-local static is built on first use, so a handler can be installed or asked for
    // regardless of static initialisation order.
    static Manejador m;
    return m;
}
void enviar(Orden o, int id)
{
    if (actual()) actual()(o, id);
}
} // namespace

const std::vector<ContextoVentana>& ContextosDeVentanas()
{
    static const std::vector<ContextoVentana> tabla = {
        {"Frm_Principal", 10},
        {"Frm_Backup", 40},
        {"NuevoTramite", 70},
        {"Inicia", 90},
        {"Frm_SID3", 540},
        {"Frm_CP01Menu", 690},
        {"Frm_CP01", 750},
        {"Frm_Indices", 840},
        {"Frm_ARP", 910},
        {"Frm_Claves", 910},
        {"Control_ARP", 920},
        {"Frm_PFP", 970},
        {"ModifAct", 1000},
        {"Frm_CP02", 1020},
        {"Frm_AgenPer", 1030},
        {"Frm_AgenCred", 1030},
        {"Frm_Registraciones", 1050},
        {"Frm_IB08", 1060},
        {"Frm_IB09", 1130},
        {"Frm_AgenRet", 1140},
        // Windows that carry no topic of their own.
        {"Frm_Password", 0},
        {"Frm_Discador", 0},
        {"ModifActOption", 0},
        {"Frm_AgenCredAdd", 0},
        {"Frm_Id_Contrib", 0},
        {"Frm_AgenImportar", 0},
        {"Frm_AgenBuscar", 0},
    };
    return tabla;
}

bool VentanaEnTabla(const QString& ventana)
{
    // A linear scan that compares case-sensitively: "frm_principal" does not match
    // "Frm_Principal".
    for (const ContextoVentana& c : ContextosDeVentanas())
        if (ventana == QLatin1String(c.ventana)) return true;
    return false;
}

int ContextoDeVentana(const QString& ventana)
{
    for (const ContextoVentana& c : ContextosDeVentanas())
        if (ventana == QLatin1String(c.ventana)) return c.contextId;
    return 0;
}

Manejador FijarManejador(Manejador manejador)
{
    // The handler is moved out before the new one is moved in, so the caller gets the only copy of
    // the old handler.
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
    // The lambda captures this, so it is valid only while this Registro lives. The destructor
    // removes it before the object goes away.
    anterior_ = FijarManejador([this](Orden o, int id) { pedidos.push_back({o, id}); });
}

Registro::~Registro() { FijarManejador(std::move(anterior_)); }

std::vector<int> Registro::Contextos() const
{
    std::vector<int> r;
    // Only Contexto orders are kept. Contenido and Cerrar stay in pedidos and are not listed here.
    for (const auto& p : pedidos)
        if (p.orden == Orden::Contexto) r.push_back(p.contextId);
    return r;
}

} // namespace Ayuda
