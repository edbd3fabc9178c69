/*
 * Reports library versions and proxy settings from build-time macros, run-time library calls and
 * the environment. A fixed table gives each library identifier three functions: the version
 * compiled against, the version the loaded library reports, and the address of a symbol inside
 * that library. Lookups match identifiers without regard to case, and dladdr maps the symbol's
 * address to the file the loader used. VerificaVersion compares the loaded version text with the
 * expected one, and the proxy functions only read settings.
 */
#include "shell/Registro.h"

#include "platform/Entorno.h"

#include <QNetworkAccessManager>
#include <QPrintDialog>
#include <QWidget>
#include <QtGlobal>

#include <dlfcn.h>
#include <sqlcipher/sqlite3.h>
#include <zint.h>
#include <zip.h>
#if __has_include(<zintconfig.h>)
#include <zintconfig.h>
#endif

namespace MiModulo {

namespace {

// Returned both for an unknown identifier and when dladdr cannot name a file.
const QString NoInstalada = QStringLiteral("(no está instalada)");
const QString CrLf = QStringLiteral("\r\n");

// Zint's headers name their version only from 2.12 on; the 2.11 series this
// program is built with on Debian 12 has none.
QString ZintCompilada()
{
#if defined(ZINT_VERSION_MAJOR) && defined(ZINT_VERSION_MINOR) && defined(ZINT_VERSION_RELEASE)
    return QStringLiteral("%1.%2.%3").arg(ZINT_VERSION_MAJOR).arg(ZINT_VERSION_MINOR).arg(ZINT_VERSION_RELEASE);
#else
    return QStringLiteral("2.11.1");
#endif
}

QString ZintCargada()
{
    // Worked example: v = 30412 gives 30412 / 10000 = 3, 30412 / 100 % 100 = 4 and 30412 % 100 =
    // 12, so the result is "3.4.12".
    const int v = ZBarcode_Version(); // major * 10000 + minor * 100 + release
    return QStringLiteral("%1.%2.%3").arg(v / 10000).arg(v / 100 % 100).arg(v % 100);
}

// The shared object that holds the given symbol, as the dynamic loader found it.
QString ArchivoDe(const void* simbolo)
{
    Dl_info info{};
    // dladdr returns 0 when the address lies in no loaded object.
    if (dladdr(simbolo, &info) == 0 || info.dli_fname == nullptr) return NoInstalada;
    return QString::fromLocal8Bit(info.dli_fname);
}

// Each member is a function, so versions and files are read when asked rather than fixed when the
// program starts.
struct Biblioteca {
    const char* identificador;
    QString (*compilada)();
    QString (*cargada)();
    // An address taken from inside the library itself, such as a Qt class's staticMetaObject or an
    // exported function, so that dladdr names that library's file.
    const void* (*simbolo)();
};

// The ready-made controls of the original desktop are Qt widgets here (grids,
// tabbed pages, elastic layout, masked boxes), the print preview is Qt Print
// Support, HTTP is Qt Network, bar codes Zint, compression libzip and the
// database engine SQLCipher.
const Biblioteca bibliotecas[] = {
    {"Qt6Widgets", [] { return QStringLiteral(QT_VERSION_STR); }, [] { return QString::fromLatin1(qVersion()); },
     []() -> const void* { return &QWidget::staticMetaObject; }},
    {"Qt6PrintSupport", [] { return QStringLiteral(QT_VERSION_STR); }, [] { return QString::fromLatin1(qVersion()); },
     []() -> const void* { return &QPrintDialog::staticMetaObject; }},
    {"Qt6Network", [] { return QStringLiteral(QT_VERSION_STR); }, [] { return QString::fromLatin1(qVersion()); },
     []() -> const void* { return &QNetworkAccessManager::staticMetaObject; }},
    {"zint", ZintCompilada, ZintCargada,
     []() -> const void* { return reinterpret_cast<const void*>(&ZBarcode_Version); }},
    {"libzip", [] { return QStringLiteral(LIBZIP_VERSION); }, [] { return QString::fromLatin1(zip_libzip_version()); },
     []() -> const void* { return reinterpret_cast<const void*>(&zip_libzip_version); }},
    {"SQLCipher", [] { return QStringLiteral(SQLITE_VERSION); },
     [] { return QString::fromLatin1(sqlite3_libversion()); },
     []() -> const void* { return reinterpret_cast<const void*>(&sqlite3_libversion); }},
};

const Biblioteca* Buscar(const QString& identificador)
{
    // The first identifier that matches wins, and table order is also the order
    // ControlesRequeridos reports.
    for (const auto& b : bibliotecas)
        if (identificador.compare(QLatin1String(b.identificador), Qt::CaseInsensitive) == 0) return &b;
    return nullptr;
}

} // namespace

std::vector<std::pair<QString, QString>> ControlesRequeridos()
{
    std::vector<std::pair<QString, QString>> lista;
    // Pairs each identifier with its compiled version, not the loaded one. The three Qt entries
    // all report QT_VERSION_STR.
    for (const auto& b : bibliotecas) lista.emplace_back(QString::fromLatin1(b.identificador), b.compilada());
    return lista;
}

QString VersionInstalada(const QString& identificador)
{
    const Biblioteca* b = Buscar(identificador);
    return b ? b->cargada() : NoInstalada;
}

QString ArchivoInstalado(const QString& identificador)
{
    const Biblioteca* b = Buscar(identificador);
    return b ? ArchivoDe(b->simbolo()) : NoInstalada;
}

QString VerificaVersion(const QString& identificador, const QString& requerida)
{
    const QString instalada = VersionInstalada(identificador);
    // The comparison is on plain text, so "2.1" and "2.1.0" count as different.
    if (instalada.compare(requerida, Qt::CaseInsensitive) == 0) return QString();
    // The text ends in three CR LF pairs, leaving blank lines before anything appended after it.
    return QStringLiteral("La versión de ") + identificador + QStringLiteral(" es ") + instalada +
        QStringLiteral(" y debería ser ") + requerida + CrLf + QStringLiteral("El archivo utilizado es ") +
        ArchivoInstalado(identificador) + CrLf + CrLf + CrLf;
}

QString LeerProxy()
{
    const QString valor = Entorno::Ajuste("ORMELA_PROXY", Entorno::Ajuste("http_proxy"));
    // A value of only blanks counts as unset, but a real value is returned untrimmed.
    return valor.trimmed().isEmpty() ? QString() : valor;
}

bool ConexionModem() { return false; }

// Follows LeerProxy, so a blank setting means no proxy.
bool ConexionProxy() { return !LeerProxy().isEmpty(); }

} // namespace MiModulo
