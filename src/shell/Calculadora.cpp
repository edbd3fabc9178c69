/*
 * When the setting is present it decides alone, even if it names nothing usable. Otherwise the
 * list is tried in order and the first hit wins.
 */
#include "shell/Calculadora.h"

#include "platform/Entorno.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace Calculadora {

QString Buscar()
{
    const QString ajuste = Entorno::Ajuste("ORMELA_CALCULADORA");
    if (!ajuste.isEmpty()) {
        if (QDir::isAbsolutePath(ajuste)) return QFileInfo(ajuste).isExecutable() ? ajuste : QString();
        // A relative path with a slash is refused rather than resolved against the current folder.
        if (ajuste.contains(QLatin1Char('/'))) return QString();
        return QStandardPaths::findExecutable(ajuste);
    }
    for (const char* nombre :
         {"gnome-calculator", "kcalc", "mate-calc", "galculator", "qalculate-gtk", "speedcrunch", "xcalc"}) {
        const QString ruta = QStandardPaths::findExecutable(QString::fromLatin1(nombre));
        if (!ruta.isEmpty()) return ruta;
    }
    return QString();
}

} // namespace Calculadora
