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

bool esTemporal(const QString& nombre)
{
    return nombre.endsWith(SufijoTemporal) && esBase(nombre.chopped(SufijoTemporal.size()));
}

// The file a journal's name stands beside ("X" of "X-journal"); "" for a name
// that is no journal's.
QString duenoDelDiario(const QString& nombre)
{
    for (const char* sufijo : SufijosDiario)
        if (nombre.endsWith(QLatin1String(sufijo))) return nombre.chopped(int(qstrlen(sufijo)));
    return QString();
}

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
    const auto hay = [&](const QString& nombre) { return nombres.contains(nombre); };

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

    QStringList temporales, diariosTemporales, bases, diarios;
    for (const QString& n : nombres) {
        if (esTemporal(n)) temporales << n;
        if (esTemporal(duenoDelDiario(n))) diariosTemporales << n;
        if (!n.endsWith(SufijoAnterior)) continue;
        const QString original = n.chopped(SufijoAnterior.size());
        if (esBase(original)) bases << original;
        if (esBase(duenoDelDiario(original))) diarios << original;
    }
    QStringList restos = temporales + diariosTemporales;
    for (const QString& b : bases + diarios) restos << b + SufijoAnterior;
    if (restos.isEmpty()) return inf;

    // Leftovers no moment of a restore leaves (see the header) are left alone.
    bool ajeno = false, falta = false, colocada = false;
    for (const QString& base : bases) {
        if (!hay(base)) {
            falta = true;
            continue;
        }
        colocada = true;
        ajeno = ajeno || hay(base + SufijoTemporal);
        for (const char* sufijo : SufijosDiario) ajeno = ajeno || hay(base + QLatin1String(sufijo));
    }
    for (const QString& diario : diarios) ajeno = ajeno || hay(diario);
    ajeno = ajeno || (temporales.isEmpty() && falta && colocada);
    if (ajeno) {
        restos.sort();
        inf.ajenos = restos;
        inf.resultado = Resultado::SinResolver;
        return inf;
    }
    // A member still under its temporary name: the restore never put every
    // file in place (or was putting the former ones back), so it is undone;
    // so is one whose undoing could not put a former file back.
    const bool deshacer = !temporales.isEmpty() || falta;
    inf.resultado = deshacer ? Resultado::Deshecha : Resultado::Completada;

    for (const QString& base : bases) {
        if (deshacer) {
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
            inf.conservados << base;
        }
    }
    // Journals aside whose database is already back or in place.
    for (const QString& diario : diarios) {
        if (deshacer && !existe(dir.absoluteFilePath(diario)))
            reponer(diario);
        else
            quitar(diario + SufijoAnterior);
    }
    for (const QString& t : temporales + diariosTemporales) quitar(t);
    return inf;
}

QString Aviso(const Informe& inf)
{
    const QString crlf = QStringLiteral("\r\n");
    QStringList bases;
    for (const QString& n : inf.repuestos)
        if (esBase(n)) bases << n;
    QString texto;
    switch (inf.resultado) {
    case Resultado::Nada:
        return QString();
    case Resultado::SinResolver:
        return QStringLiteral("Quedaron archivos de una recuperación de datos que no coinciden con ningún paso de "
                              "ella; no se modificó ninguno:") +
            crlf + inf.ajenos.join(crlf) + crlf +
            QStringLiteral("El programa sigue con los archivos de datos tal como están.");
    case Resultado::Deshecha:
        texto = QStringLiteral("Una recuperación de datos quedó interrumpida y se deshizo.") + crlf +
            (bases.isEmpty()
                 ? QStringLiteral("Los archivos de datos quedan como estaban.")
                 : QStringLiteral("Se repusieron los archivos anteriores: ") + bases.join(QStringLiteral(", ")));
        break;
    case Resultado::Completada:
        if (!inf.conservados.isEmpty()) {
            texto = QStringLiteral("Una recuperación de datos quedó interrumpida al final y se completó.") + crlf +
                QStringLiteral("Quedan los archivos recuperados: ") + inf.conservados.join(QStringLiteral(", "));
            break;
        }
        // Only what a restore leaves beside a file it checks (a temporary
        // file's journal): no data file was aside, so none is changed; only
        // the leftovers go.
        texto = QStringLiteral("Una recuperación de datos quedó interrumpida.") + crlf +
            QStringLiteral("Los archivos de datos quedan como están.");
        if (!inf.quitados.isEmpty())
            texto += crlf + QStringLiteral("Se quitaron los archivos que dejó: ") +
                inf.quitados.join(QStringLiteral(", "));
        break;
    }
    if (!inf.fallas.isEmpty()) texto += crlf + QStringLiteral("No se pudo terminar: ") + inf.fallas.join(crlf);
    return texto;
}

} // namespace RecuperacionInterrumpida
