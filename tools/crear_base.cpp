// crear_base <archivo>: creates a fresh database file with every table, the
// lookup contents and the history of update indices (sample data). The
// password is the ORMELA_DB_PASSWORD setting, or the built-in one. An
// existing file is never replaced.
#include "platform/Entorno.h"
#include "shell/Esquema.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "Uso: crear_base <archivo>\n");
        return 2;
    }
    const QString archivo = args.at(1);
    if (QFileInfo::exists(archivo)) {
        std::fprintf(stderr, "crear_base: %s ya existe; no se reemplaza.\n", qPrintable(archivo));
        return 1;
    }
    QString error;
    if (!Esquema::CrearBase(archivo, Entorno::Ajuste("ORMELA_DB_PASSWORD", QStringLiteral("Tq6038W27")), &error)) {
        std::fprintf(stderr, "crear_base: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("Base de datos creada: %s\n", qPrintable(archivo));
    return 0;
}
