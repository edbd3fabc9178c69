#pragma once
// The tidy-up of a telephone typed with blanks and dashes, shared by every
// window that keeps a telephone (registration, agent numbers).
#include <QString>

namespace MiModulo {

// Repeats until nothing changes: two blanks become one, "--", "- " and " -"
// become "-", and blanks at both ends go ("351 - 44  55" -> "351-44 55").
QString OrdenarTelefono(const QString& texto);

} // namespace MiModulo
