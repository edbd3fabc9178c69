#pragma once
// The help service. Windows ask for a topic by its help context id; what
// opens it is a handler that the shell installs at start (and a test may
// replace). Without a handler nothing happens.
#include <QString>
#include <functional>
#include <vector>

namespace Ayuda {

// The help context id of each window, by the window's name: the one table
// every window takes its topic from.
struct ContextoVentana {
    const char* ventana;
    int contextId;
};
const std::vector<ContextoVentana>& ContextosDeVentanas();
// The window's id in that table; 0 when the window is not in it or carries
// none. A window the table names takes that id, 0 included.
int ContextoDeVentana(const QString& ventana);
bool VentanaEnTabla(const QString& ventana);

enum class Orden { Contexto, Contenido, Cerrar };

// The handler receives the order and, for Contexto, the help context id.
using Manejador = std::function<void(Orden orden, int contextId)>;

// Installs a handler; returns the one it replaces (empty = none).
Manejador FijarManejador(Manejador manejador);

// Opens the topic of a help context id; id 0 opens nothing.
void Mostrar(int contextId);
// Opens the help contents.
void Contenido();
// Closes the help engine's window.
void Cerrar();

// A test's stand-in: installs a handler while it lives and keeps every order.
class Registro {
public:
    Registro();
    ~Registro();
    Registro(const Registro&) = delete;
    Registro& operator=(const Registro&) = delete;
    struct Pedido {
        Orden orden;
        int contextId;
    };
    std::vector<Pedido> pedidos;
    // The context ids asked with Mostrar, in order.
    std::vector<int> Contextos() const;

private:
    Manejador anterior_;
};

} // namespace Ayuda
