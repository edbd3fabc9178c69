#include "platform/FinPedido.h"

#include <atomic>

namespace {

std::atomic<int> senalAnotada{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

FinPedido::Accion accionFin = nullptr;
bool terminando = false;

} // namespace

namespace FinPedido {

void Anotar(int senal) noexcept
{
    int ninguna = 0;
    senalAnotada.compare_exchange_strong(ninguna, senal, std::memory_order_relaxed);
}

int Senal() noexcept { return senalAnotada.load(std::memory_order_relaxed); }

void FijarAccion(Accion accion) { accionFin = accion; }

void Atender()
{
    const int senal = Senal();
    // The end closes the data file, which may look here again: it runs once.
    if (senal == 0 || !accionFin || terminando) return;
    terminando = true;
    accionFin(senal);
}

} // namespace FinPedido
