/*
 * A name-to-opener map kept in one function-local static: Registrar overwrites an earlier entry of
 * the same name, and Abrir calls the stored opener and returns once that call returns.
 */
#include "shell/Modulos.h"

#include <map>

namespace Modulos {

namespace {
std::map<QString, Abridor>& registro()
{
    static std::map<QString, Abridor> r;
    return r;
}
}

void Registrar(const QString& ventana, Abridor abrir) { registro()[ventana] = std::move(abrir); }

bool Registrada(const QString& ventana) { return registro().count(ventana) > 0; }

bool Abrir(const QString& ventana, QWidget* dueno)
{
    auto it = registro().find(ventana);
    // An entry that holds an empty std::function counts as unregistered, so nothing is called.
    if (it == registro().end() || !it->second) return false;
    it->second(dueno);
    return true;
}

void Olvidar() { registro().clear(); }

} // namespace Modulos
