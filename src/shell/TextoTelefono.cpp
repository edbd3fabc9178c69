/*
 * Applies the header's replacements and trim in rounds until one changes nothing.
 */
#include "shell/TextoTelefono.h"

namespace MiModulo {

QString OrdenarTelefono(const QString& texto)
{
    QString t = texto, antes;
    // A round can make new pairs: "- -" becomes "--".
    do {
        antes = t;
        t.replace(QStringLiteral("  "), QStringLiteral(" "));
        t.replace(QStringLiteral("--"), QStringLiteral("-"));
        t.replace(QStringLiteral("- "), QStringLiteral("-"));
        t.replace(QStringLiteral(" -"), QStringLiteral("-"));
        t = t.trimmed();
    } while (t != antes);
    return t;
}

} // namespace MiModulo
