#include "platform/MotivoBase.h"

#include "platform/ArchivoSeguro.h"
#include "platform/JetSql.h"

#include <sqlcipher/sqlite3.h>

#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>

namespace {

const char* const kMotivoMovido =
    "Falta el archivo de datos: se borró o se movió mientras el programa lo usaba";

// The failures SQLite words with a table's or a column's name: the name is
// kept, the words are the program's.
struct PatronBase {
    const char* patron;
    const char* motivo; // %1, %2: the names the pattern takes
};
const PatronBase kPatronesBase[] = {
    {R"re(^no such table: (?:main\.|temp\.)?(.+)$)re", "El archivo de datos no tiene la tabla %1"},
    {R"re(^no such column: (.+)$)re", "El archivo de datos no tiene la columna %1"},
    {R"re(^table (\S+) has no column named (.+)$)re", "La tabla %1 del archivo de datos no tiene la columna %2"},
    {R"re(^(?:table|index|view|trigger) (.+) already exists$)re", "%1 ya existe en el archivo de datos"},
    {R"re(^duplicate column name: (.+)$)re", "La tabla ya tiene la columna %1"},
    {R"re(^no such function: (.+)$)re", "La base de datos no conoce la función %1"},
    {R"re(^ambiguous column name: (.+)$)re", "La columna %1 está en más de una tabla de la instrucción"},
    {R"re(^near "(.*)": syntax error$)re", "La instrucción está mal escrita cerca de \"%1\""},
    {R"re(^(?:UNIQUE|PRIMARY KEY) constraint failed: (.+)$)re", "Ya hay un registro con el mismo valor en %1"},
    {R"re(^NOT NULL constraint failed: (.+)$)re", "Falta el valor de %1, que es obligatorio"},
    {R"re(^CHECK constraint failed: (.+)$)re", "Un valor no cumple la condición %1 de la tabla"},
};

QString motivoConNombres(const QString& textoBase)
{
    for (const PatronBase& p : kPatronesBase) {
        const QRegularExpression re(QString::fromLatin1(p.patron));
        const QRegularExpressionMatch m = re.match(textoBase.trimmed());
        if (!m.hasMatch()) continue;
        QString motivo = QString::fromUtf8(p.motivo);
        for (int k = 1; k <= re.captureCount(); ++k) motivo = motivo.arg(m.captured(k));
        return motivo;
    }
    return QString();
}

} // namespace

QString MotivoBase(int codigoSqlite, const QString& textoBase)
{
    // By the code, never by SQLite's English wording; a table's or a column's
    // name is taken from it where the code alone would not say which.
    switch (codigoSqlite) {
    case SQLITE_READONLY_DBMOVED:
        return QString::fromUtf8(kMotivoMovido);
    case SQLITE_IOERR_NOMEM:
        return QStringLiteral("No hay memoria suficiente para la operación");
    case SQLITE_ABORT_ROLLBACK:
        return QStringLiteral("La base de datos deshizo la transacción en curso");
    case SQLITE_CONSTRAINT_TRIGGER:
        // A trigger's RAISE says what the one who made the file wrote, not
        // SQLite's wording: it is told as written.
        if (!textoBase.trimmed().isEmpty() && textoBase != QString::fromUtf8(sqlite3_errstr(codigoSqlite)))
            return textoBase;
        break;
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return QStringLiteral("El registro está relacionado con otros datos del archivo: uno que no existe o que "
                              "depende de él");
    default:
        break;
    }
    switch (codigoSqlite & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return QString(); // not a failure: no cause to tell
    case SQLITE_ERROR: {
        if (EsMotivoFuncionJet(textoBase)) return textoBase;
        const QString m = motivoConNombres(textoBase);
        return m.isEmpty() ? QStringLiteral("La base de datos rechazó la instrucción") : m;
    }
    case SQLITE_INTERNAL:
        return QStringLiteral("Error interno de la base de datos");
    case SQLITE_PERM:
        return QStringLiteral("No tiene permiso para usar el archivo de datos");
    case SQLITE_ABORT:
        return QStringLiteral("La base de datos canceló la operación");
    case SQLITE_FULL:
        return QStringLiteral("El disco está lleno: no hay lugar para guardar los datos");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_PROTOCOL:
        return QStringLiteral("El archivo de datos está bloqueado: otro programa lo está usando");
    case SQLITE_NOMEM:
        return QStringLiteral("No hay memoria suficiente para la operación");
    case SQLITE_READONLY:
        return QStringLiteral("El archivo de datos es de sólo lectura");
    case SQLITE_INTERRUPT:
        return QStringLiteral("La operación se interrumpió");
    case SQLITE_IOERR:
        return QStringLiteral("Error de entrada/salida al leer o escribir el archivo de datos");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return QStringLiteral("El archivo de datos está dañado");
    case SQLITE_EMPTY:
        return QStringLiteral("El archivo de datos está vacío");
    case SQLITE_NOTFOUND:
        return QStringLiteral("La base de datos no reconoce la operación pedida");
    case SQLITE_CANTOPEN:
        // At a write, the journal beside the file could not be created.
        return QStringLiteral("No se puede abrir o crear un archivo de la base de datos: la carpeta no permite "
                              "escribir o el archivo no existe");
    case SQLITE_SCHEMA:
        return QStringLiteral("La estructura del archivo de datos cambió durante la operación");
    case SQLITE_TOOBIG:
        return QStringLiteral("Un texto o un valor es demasiado largo para la base de datos");
    case SQLITE_CONSTRAINT: {
        const QString m = motivoConNombres(textoBase);
        return m.isEmpty() ? QStringLiteral("Un valor no cumple las reglas de la tabla") : m;
    }
    case SQLITE_MISMATCH:
        return QStringLiteral("Un valor no es del tipo que la columna admite");
    case SQLITE_MISUSE:
        return QStringLiteral("Error interno en el uso de la base de datos");
    case SQLITE_NOLFS:
        return QStringLiteral("El sistema no admite un archivo de datos de ese tamaño");
    case SQLITE_AUTH:
        return QStringLiteral("La operación no está autorizada en la base de datos");
    case SQLITE_RANGE:
        return QStringLiteral("La instrucción recibió un valor que no espera");
    case SQLITE_NOTICE:
    case SQLITE_WARNING:
        return QStringLiteral("Aviso de la base de datos");
    default:
        return QStringLiteral("Error %1 de la base de datos").arg(codigoSqlite);
    }
}

namespace {

// Whether the connection's file is no longer at its name (removed, renamed,
// or another file put there): every later failure to write comes from that.
bool archivoMovido(sqlite3* db)
{
    int movido = 0;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &movido) == SQLITE_OK) return movido != 0;
    const char* nombre = sqlite3_db_filename(db, "main");
    return nombre && *nombre && !QFileInfo::exists(QString::fromUtf8(nombre));
}

} // namespace

QString MotivoBase(sqlite3* db)
{
    if (!db) return QStringLiteral("La base de datos no está abierta");
    const int codigo = sqlite3_extended_errcode(db);
    const int primario = codigo & 0xff;
    const int sistema = sqlite3_system_errno(db);
    const QString motivo = MotivoBase(codigo, QString::fromUtf8(sqlite3_errmsg(db)));
    // A file removed or moved away while open reads as an input/output error,
    // a read-only file or a journal that cannot be made: the file is looked at.
    if ((primario == SQLITE_IOERR || primario == SQLITE_READONLY || primario == SQLITE_CANTOPEN) && archivoMovido(db))
        return QString::fromUtf8(kMotivoMovido);
    // An input/output error says what the system refused when it is one that
    // stops a write: a file-size limit, a full disk, a read-only disk. (The
    // system's code is the last one it gave, which may be older than this
    // failure: only these are taken for its cause.)
    const bool deEscritura = sistema == EFBIG || sistema == ENOSPC || sistema == EDQUOT || sistema == EROFS;
    if (primario == SQLITE_IOERR && deEscritura)
        return motivo + QStringLiteral(" (") + ArchivoSeguro::MotivoSistema(sistema) + QLatin1Char(')');
    return motivo;
}
