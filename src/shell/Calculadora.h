#pragma once
// The desktop calculator the windows' calculator buttons start.
#include <QString>

namespace Calculadora {

// The setting ORMELA_CALCULADORA names it (an absolute path to an executable,
// or a bare name looked for on the program search path); otherwise the first
// of the usual desktop calculators found on the search path. Never a file of
// the current or program folder. "" when there is none.
QString Buscar();

} // namespace Calculadora
