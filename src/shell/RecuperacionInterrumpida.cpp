#include "shell/RecuperacionInterrumpida.h"

#include "platform/ArchivoSeguro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace RecuperacionInterrumpida {

namespace {

// The files SQLite keeps beside a database; a restore moves them with it.
const char* const SufijosDiario[] = {"-journal", "-wal", "-shm"};

bool esBase(const QString& nombre) { return nombre.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive); }

bool existe(const QString& ruta)
{
    const QFileInfo fi(ruta);
    return fi.exists() || fi.isSymLink();
}

} // namespace

Informe Resolver(const QString& carpeta)
{
    Informe inf;
    const QDir dir(carpeta);
    const QStringList nombres = dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

    auto quitar = [&](const QString& nombre) {
        const QString ruta = dir.absoluteFilePath(nombre);
        if (!existe(ruta)) return;
        if (QFile::remove(ruta))
            inf.quitados << nombre;
        else
            inf.fallas << nombre + QStringLiteral(": ") + ArchivoSeguro::MotivoSistema(errno);
    };
    // The former file takes its place back in one step, over whatever is
    // there: the data file is never missing in between.
    auto reponer = [&](const QString& nombre) {
        errno = 0;
        if (std::rename(QFile::encodeName(dir.absoluteFilePath(nombre + SufijoAnterior)).constData(),
                        QFile::encodeName(dir.absoluteFilePath(nombre)).constData()) == 0)
            inf.repuestos << nombre;
        else
            inf.fallas << nombre + QStringLiteral(": ") + ArchivoSeguro::MotivoSistema(errno);
    };

    QStringList temporales, bases, diarios;
    for (const QString& n : nombres) {
        if (n.endsWith(SufijoTemporal) && esBase(n.chopped(SufijoTemporal.size()))) temporales << n;
        if (!n.endsWith(SufijoAnterior)) continue;
        const QString original = n.chopped(SufijoAnterior.size());
        if (esBase(original)) bases << original;
        for (const char* sufijo : SufijosDiario)
            if (original.endsWith(QLatin1String(sufijo)) && esBase(original.chopped(int(qstrlen(sufijo)))))
                diarios << original;
    }
    // A member still under its temporary name: the restore never put every
    // file in place (or was putting the former ones back), so it is undone.
    const bool deshacer = !temporales.isEmpty();

    for (const QString& base : bases) {
        const bool falta = !existe(dir.absoluteFilePath(base));
        if (falta || deshacer) {
            reponer(base);
            // Its journals go back with it: a hot journal of the former file
            // rolls back its last write at the next open. One not moved aside
            // yet is the former file's own and stays (nothing has opened the
            // new file).
            for (const char* sufijo : SufijosDiario) {
                const QString diario = base + QLatin1String(sufijo);
                if (!diarios.contains(diario)) continue;
                reponer(diario);
                diarios.removeAll(diario);
            }
        } else {
            quitar(base + SufijoAnterior);
        }
    }
    // Journals aside whose database is already back or in place.
    for (const QString& diario : diarios) {
        if (deshacer && !existe(dir.absoluteFilePath(diario)))
            reponer(diario);
        else
            quitar(diario + SufijoAnterior);
    }
    for (const QString& t : temporales) {
        quitar(t);
        for (const char* sufijo : SufijosDiario) quitar(t + QLatin1String(sufijo));
    }
    return inf;
}

} // namespace RecuperacionInterrumpida
