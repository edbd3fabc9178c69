#pragma once
// The end a signal asks for (SIGTERM, SIGHUP, SIGINT: a session's end, a
// closed terminal, Ctrl+C), heard also inside a long step that does not go
// back to the event loop for a while: a statement over a million rows, a wait
// for a file another program holds, a loop over a long list, file or print.
// The signal's handler only notes it here; such a step looks at it between
// two of its pieces and, when one is noted, the program ends there (its data
// file closed first, any write under way undone) instead of after the step.
namespace FinPedido {

// From the signal's handler: one lock-free store, safe there. The first
// signal noted is the one the program ends by.
void Anotar(int senal) noexcept;
// The signal noted; 0 when none.
int Senal() noexcept;

// How the program ends by a signal (it does not return), given at start.
// Without it a noted signal is only noted.
using Accion = void (*)(int senal);
void FijarAccion(Accion accion);

// Between two pieces of a long step: a noted signal ends the program now.
// Never from inside a statement (a callback of the database's own), whose
// connection cannot be closed there: a statement is stopped instead, and its
// caller ends the program when the statement comes back.
void Atender();

} // namespace FinPedido
