#include "platform/AccesoDatos.h"

#include "platform/ConsultaTablas.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/EsperaDatos.h"
#include "platform/FechaJet.h"
#include "platform/FinPedido.h"
#include "platform/JetSql.h"
#include "platform/Transaccion.h"

#include <sqlcipher/sqlite3.h>

#include <QHash>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QMap>
#include <cmath>
#include <optional>

namespace {

const char* const kColumnaFila = "__fila__";

struct Columna {
    QString nombre;
    Recordset::Tipo tipo = Recordset::adEmpty;
    int tamano = 0;
    // Editable recordsets: the table (index among the hidden row ids) and the
    // column a result column is read from; -1 when it is computed and cannot be written.
    int origen = -1;
    QString columnaOrigen;
};

struct TablaInfo {
    QString nombre;
    std::vector<Columna> columnas;
    QString clave; // the INTEGER PRIMARY KEY column, "" when none

    int Indice(const QString& col) const
    {
        for (size_t k = 0; k < columnas.size(); ++k)
            if (columnas[k].nombre.compare(col, Qt::CaseInsensitive) == 0) return int(k);
        return -1;
    }
};

Recordset::Tipo tipoDeclarado(const QString& decl, int* tamano)
{
    const QString t = decl.toUpper();
    if (tamano) {
        static const QRegularExpression re(QStringLiteral(R"(\(\s*(\d+)\s*\))"));
        const auto m = re.match(t);
        *tamano = m.hasMatch() ? m.captured(1).toInt() : 0;
    }
    if (t.isEmpty()) return Recordset::adEmpty;
    if (t.contains(QLatin1String("DATE")) || t.contains(QLatin1String("TIME"))) return Recordset::adDate;
    if (t.contains(QLatin1String("BOOL")) || t.startsWith(QLatin1String("BIT")) || t.contains(QLatin1String("YESNO")) ||
        t.contains(QLatin1String("LOGICAL")))
        return Recordset::adBoolean;
    if (t.contains(QLatin1String("CURRENCY")) || t.contains(QLatin1String("MONEY"))) return Recordset::adCurrency;
    if (t.contains(QLatin1String("SMALLINT")) || t.contains(QLatin1String("TINYINT")) ||
        t.contains(QLatin1String("BYTE")))
        return Recordset::adSmallInt;
    if (t.contains(QLatin1String("INT")) || t.startsWith(QLatin1String("LONG")) || t.contains(QLatin1String("COUNTER")))
        return Recordset::adInteger;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")) ||
        t.contains(QLatin1String("NUMERIC")) || t.contains(QLatin1String("DECIMAL")) ||
        t.contains(QLatin1String("SINGLE")))
        return Recordset::adDouble;
    if (t.contains(QLatin1String("MEMO")) || t.contains(QLatin1String("CLOB"))) return Recordset::adLongVarWChar;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT"))) return Recordset::adVarWChar;
    if (t.contains(QLatin1String("BLOB")) || t.contains(QLatin1String("BINARY")) || t.contains(QLatin1String("OLE")))
        return Recordset::adLongVarBinary;
    return Recordset::adEmpty;
}

// The kind of a result column: its declared type, or a date where the query
// computes one under a name (Max(date) as X).
Recordset::Tipo tipoDeColumna(sqlite3_stmt* st, int c, const TraduccionJet& tr, const QString& nombre, int* tamano)
{
    const char* decl = sqlite3_column_decltype(st, c);
    const Recordset::Tipo tipo = tipoDeclarado(decl ? QString::fromUtf8(decl) : QString(), tamano);
    return !decl && tr.aliasFecha.contains(nombre.toLower()) ? Recordset::adDate : tipo;
}

QVariant valorColumna(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        // Kept as UTF-8 and turned into a QString only when the field is read.
        return QVariant(
            QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, c)), sqlite3_column_bytes(st, c)));
    default:
        return QVariant();
    }
}

// A stored value as the program sees it: dates as QDate (QDateTime with a time
// of day), booleans as bool, the rest as stored.
QVariant textoGuardado(const QVariant& crudo, Recordset::Tipo tipo)
{
    if (crudo.typeId() == QMetaType::QByteArray && tipo != Recordset::adLongVarBinary)
        return QVariant(QString::fromUtf8(crudo.toByteArray()));
    return crudo;
}

// A stored day number as the program sees it: a date, or a moment when it
// carries a time of day.
QVariant fechaDeDia(double n)
{
    if (FechaJet::TieneHora(n)) return FechaJet::Momento(n);
    return FechaJet::Fecha(n);
}

QVariant leido(const QVariant& guardado, Recordset::Tipo tipo)
{
    if (guardado.isNull() || !guardado.isValid()) return QVariant();
    const QVariant crudo = textoGuardado(guardado, tipo);
    const int mt = crudo.typeId();
    const bool numero = mt == QMetaType::LongLong || mt == QMetaType::Double;
    switch (tipo) {
    case Recordset::adDate:
        if (numero) return fechaDeDia(crudo.toDouble());
        if (mt == QMetaType::QString) {
            if (auto n = FechaJet::DeTextoRegional(crudo.toString())) return leido(QVariant(*n), tipo);
        }
        return crudo;
    case Recordset::adBoolean:
        if (numero) return QVariant(crudo.toDouble() != 0);
        return crudo;
    case Recordset::adDouble:
    case Recordset::adCurrency:
        if (mt == QMetaType::LongLong) return QVariant(crudo.toDouble());
        return crudo;
    default:
        return crudo;
    }
}

QString textoNumero(double d, Recordset::Tipo tipo)
{
    if (tipo == Recordset::adInteger || tipo == Recordset::adSmallInt)
        return QString::number(qlonglong(std::llround(d)));
    // Amounts show two decimals; rates and indices keep the decimals they carry
    // (up to six), read on the 15 significant digits a value holds, so a large
    // amount never shows its binary neighbour's tail ("123456789012,339996").
    QString s = QString::number(d, 'g', 15);
    if (s.contains(QLatin1Char('e')) || s.size() - s.indexOf(QLatin1Char('.')) > 7 || !s.contains(QLatin1Char('.')))
        s = QString::number(QString::number(d, 'g', 15).toDouble(), 'f', 6);
    while (s.endsWith(QLatin1Char('0')) && s.size() - s.indexOf(QLatin1Char('.')) > 3) s.chop(1);
    while (s.size() - s.indexOf(QLatin1Char('.')) < 3) s += QLatin1Char('0');
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s;
}

// The text a form shows for a value.
QString textoDe(const QVariant& guardado, Recordset::Tipo tipo)
{
    if (guardado.isNull() || !guardado.isValid()) return QString();
    const QVariant crudo = textoGuardado(guardado, tipo);
    const int mt = crudo.typeId();
    const bool numero = mt == QMetaType::LongLong || mt == QMetaType::Double;
    if (tipo == Recordset::adDate && numero) return FechaJet::TextoRegional(crudo.toDouble());
    if (tipo == Recordset::adBoolean && numero)
        return crudo.toDouble() != 0 ? QStringLiteral("-1") : QStringLiteral("0");
    if (numero &&
        (tipo == Recordset::adDouble || tipo == Recordset::adCurrency || tipo == Recordset::adInteger ||
         tipo == Recordset::adSmallInt))
        return textoNumero(crudo.toDouble(), tipo);
    if (mt == QMetaType::Double) {
        const double d = crudo.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 1e15) return QString::number(qlonglong(d));
        return QString::number(d, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    if (mt == QMetaType::QDate) return crudo.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (mt == QMetaType::QDateTime) return crudo.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (mt == QMetaType::Bool) return crudo.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    return crudo.toString();
}

// A number typed in a control: blanks inside ("1 234,5") are dropped too.
std::optional<double> numeroRegional(const QString& texto)
{
    QString s = texto;
    s.remove(QLatin1Char(' '));
    return NumeroTextoJet(s);
}

// A whole number typed for a whole-number column, in the form the database
// reads numbers (NumeroTextoJet): digits with an optional leading minus, grouped
// by "." in whole groups of three or not, and at most a decimal part of zeros
// ("12,00"). An exponent ("2e4"), a fraction ("2,5") or a value beyond the
// column's range is refused with its cause, never rounded or wrapped into some
// other number.
bool enteroColumna(const QString& texto, Recordset::Tipo tipo, qlonglong& n, QString& causa)
{
    static const QRegularExpression forma(QStringLiteral(R"(^(-?)(\d+|\d{1,3}(?:\.\d{3})+)(?:,(0*))?$)"));
    QString s = texto.trimmed();
    s.remove(QLatin1Char(' '));
    const auto m = forma.match(s);
    if (!m.hasMatch()) {
        causa = QStringLiteral("\"%1\" no es un número entero").arg(texto.trimmed());
        return false;
    }
    QString digitos = m.captured(2);
    digitos.remove(QLatin1Char('.'));
    while (digitos.size() > 1 && digitos.startsWith(QLatin1Char('0'))) digitos.remove(0, 1);
    const qlonglong minimo = tipo == Recordset::adSmallInt ? -32768 : Recordset::MinEntero;
    const qlonglong maximo = tipo == Recordset::adSmallInt ? 32767 : Recordset::MaxEntero;
    bool ok = digitos.size() <= 18;
    const qlonglong valor = ok ? digitos.toLongLong(&ok) * (m.captured(1).isEmpty() ? 1 : -1) : 0;
    if (!ok || valor < minimo || valor > maximo) {
        causa = QStringLiteral("%1 está fuera del rango de la columna (de %2 a %3)")
                    .arg(texto.trimmed())
                    .arg(minimo)
                    .arg(maximo);
        return false;
    }
    n = valor;
    return true;
}

// A value given by the program or typed in a control, in the kind of its column.
// Returns false (and why, when `causa` is given) when the text cannot be read in that kind.
bool paraColumna(const QVariant& v, Recordset::Tipo tipo, QVariant& out, QString* causa = nullptr)
{
    out = QVariant();
    if (!v.isValid() || v.isNull()) return true;
    const int mt = v.typeId();
    if (mt == QMetaType::QDate) {
        out = v.toDate().isValid() ? QVariant(FechaJet::Numero(v.toDate())) : QVariant();
        return true;
    }
    if (mt == QMetaType::QDateTime) {
        out = v.toDateTime().isValid() ? QVariant(FechaJet::Numero(v.toDateTime())) : QVariant();
        return true;
    }
    if (mt == QMetaType::Bool) {
        out = QVariant(qlonglong(v.toBool() ? -1 : 0)); // Jet's True
        return true;
    }
    if (mt != QMetaType::QString) {
        if (tipo == Recordset::adBoolean)
            out = QVariant(qlonglong(v.toDouble() != 0 ? -1 : 0));
        else
            out = v;
        return true;
    }
    const QString s = v.toString();
    if (s.trimmed().isEmpty()) return true; // "" is NULL
    bool digitos = false;
    for (QChar c : s)
        if (c.isDigit()) {
            digitos = true;
            break;
        }
    switch (tipo) {
    case Recordset::adDate: {
        if (!digitos) return true; // an untouched date mask
        auto n = FechaJet::DeTextoRegional(s);
        if (!n) return false;
        out = QVariant(*n);
        return true;
    }
    case Recordset::adBoolean: {
        const QString b = s.trimmed().toLower();
        if (b == QLatin1String("-1") || b == QLatin1String("1") || b == QLatin1String("true") ||
            b == QLatin1String("verdadero") || b == QStringLiteral("sí") || b == QLatin1String("si"))
            out = QVariant(qlonglong(-1));
        else if (b == QLatin1String("0") || b == QLatin1String("false") || b == QLatin1String("falso") ||
                 b == QLatin1String("no"))
            out = QVariant(qlonglong(0));
        else
            return false;
        return true;
    }
    case Recordset::adInteger:
    case Recordset::adSmallInt: {
        if (!digitos) return true;
        qlonglong n = 0;
        QString motivo;
        if (!enteroColumna(s, tipo, n, motivo)) {
            if (causa) *causa = motivo;
            return false;
        }
        out = QVariant(n);
        return true;
    }
    case Recordset::adDouble:
    case Recordset::adCurrency: {
        if (!digitos) return true;
        auto n = numeroRegional(s);
        if (!n) return false;
        out = QVariant(*n);
        return true;
    }
    default:
        out = s;
        return true;
    }
}

int ligar(sqlite3_stmt* st, int k, const QVariant& v);

// A value handed to a "?" of a statement, in the form the columns store.
int ligarParametro(sqlite3_stmt* st, int k, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, k);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().isValid() ? sqlite3_bind_double(st, k, FechaJet::Numero(v.toDate()))
                                    : sqlite3_bind_null(st, k);
    case QMetaType::QDateTime:
        return v.toDateTime().isValid() ? sqlite3_bind_double(st, k, FechaJet::Numero(v.toDateTime()))
                                        : sqlite3_bind_null(st, k);
    case QMetaType::Bool:
        return sqlite3_bind_int64(st, k, v.toBool() ? -1 : 0);
    default:
        return ligar(st, k, v);
    }
}

// Binds every value; false (and the reason) when their number does not match the statement's.
bool ligarTodos(sqlite3_stmt* st, const QVariantList& valores, QString& error)
{
    if (sqlite3_bind_parameter_count(st) != valores.size()) {
        error = QStringLiteral("La instrucción espera %1 valores y recibió %2")
                    .arg(sqlite3_bind_parameter_count(st))
                    .arg(valores.size());
        return false;
    }
    for (int k = 0; k < valores.size(); ++k) {
        const int rc = ligarParametro(st, k + 1, valores[k]);
        if (rc != SQLITE_OK) {
            error = MotivoBase(rc, QString::fromUtf8(sqlite3_errstr(rc)));
            return false;
        }
    }
    return true;
}

int ligar(sqlite3_stmt* st, int k, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, k);
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        return sqlite3_bind_int64(st, k, v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(st, k, v.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, k, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QString: {
        // Encoded straight into a buffer that SQLite takes over: no copy on
        // either side (an import binds some twenty texts per row).
        const QString& t = *static_cast<const QString*>(v.constData());
        if (t.isEmpty()) return sqlite3_bind_text(st, k, "", 0, SQLITE_STATIC);
        QStringEncoder utf8(QStringEncoder::Utf8);
        char* buf = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(utf8.requiredSpace(t.size()))));
        if (!buf) return SQLITE_NOMEM;
        const char* fin = utf8.appendToBuffer(buf, t);
        return sqlite3_bind_text(st, k, buf, int(fin - buf), sqlite3_free);
    }
    default: {
        const QByteArray b = v.toString().toUtf8();
        return sqlite3_bind_text(st, k, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    }
}

QString citar(const QString& nombre)
{
    QString r = nombre;
    r.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + r + QLatin1Char('"');
}

} // namespace

struct AccesoDatos::Datos {
    sqlite3* db = nullptr;
    QString estado = QStringLiteral("Cerrada");
    bool hubo = false;
    QString error;
    EsquemaJet esquema;
    QHash<QString, TablaInfo> tablas; // by lower-case name

    const TablaInfo* tabla(const QString& nombre) const
    {
        auto it = tablas.constFind(nombre.toLower());
        return it == tablas.constEnd() ? nullptr : &it.value();
    }

    // Primary result code of the last failure: tells a fault of the database
    // (full disk, I/O, lock, ...) from a refused value (SQLITE_ERROR, a constraint).
    int codigo = SQLITE_OK;
    // Transaccion objects open on the connection, and why the database ended
    // their transaction by itself (SQLite rolls the whole of it back on some
    // errors: from then on a statement would run, and stay, outside it).
    int transacciones = 0;
    QString motivoFin;

    // Statements that outlive a call (a SentenciaPreparada, a LectorConsulta),
    // each with the text its holder reports once the file is closed under it.
    // A close leaves none of them alive: with one left, SQLite would keep the
    // connection (and its transaction) open until that holder goes, which at
    // the program's end it never does.
    struct Viva {
        sqlite3_stmt** st;
        QString* error;
    };
    std::vector<Viva> vivas;
    void tomar(sqlite3_stmt** st, QString* error) { vivas.push_back({st, error}); }
    void soltar(sqlite3_stmt** st)
    {
        std::erase_if(vivas, [st](const Viva& v) { return v.st == st; });
    }

    QString fallo(const QString& e, int rc = SQLITE_ERROR)
    {
        hubo = true;
        error = e;
        codigo = rc & 0xff;
        return QStringLiteral("Error: ") + e;
    }

    QString errorBase() const { return MotivoBase(db); }

    // A failure reported by SQLite for the statement just run. A statement
    // stopped for the end a signal asked for (or that gave up its wait for
    // it) ends the program here, before its caller tells any failure.
    QString falloBase()
    {
        FinPedido::Atender();
        const int rc = db ? sqlite3_errcode(db) : SQLITE_CANTOPEN;
        const QString e = db ? errorBase() : QStringLiteral("La base de datos no está abierta");
        if (terminada() && motivoFin.isEmpty()) motivoFin = e;
        return fallo(e, rc == SQLITE_OK ? SQLITE_ERROR : rc);
    }

    // A transaction is open for the program but no longer for the database.
    bool terminada() const { return transacciones > 0 && db && sqlite3_get_autocommit(db); }
    QString textoTerminada() const
    {
        return QStringLiteral("La base de datos deshizo la transacción en curso") +
            (motivoFin.isEmpty() ? QString() : QStringLiteral(": ") + motivoFin);
    }
    // Nothing is written once the transaction is gone: it would stay outside it.
    bool rechazarSiTerminada()
    {
        if (!terminada()) return false;
        fallo(textoTerminada(), SQLITE_ABORT);
        return true;
    }

    // Prepares one statement, refusing any text after it.
    sqlite3_stmt* preparar(const QString& sql)
    {
        const QByteArray b = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* resto = nullptr;
        if (sqlite3_prepare_v2(db, b.constData(), int(b.size()), &st, &resto) != SQLITE_OK) {
            falloBase();
            sqlite3_finalize(st);
            return nullptr;
        }
        for (const char* p = resto; p && *p; ++p) {
            if (*p != ' ' && *p != ';' && *p != '\t' && *p != '\r' && *p != '\n') {
                sqlite3_finalize(st);
                fallo(QStringLiteral("Se rechazó una segunda instrucción en la misma llamada"));
                return nullptr;
            }
        }
        if (!st) fallo(QStringLiteral("La instrucción está vacía"));
        return st;
    }

    bool ejecutarLigado(const QString& sql, const std::vector<QVariant>& valores)
    {
        if (rechazarSiTerminada()) return false;
        sqlite3_stmt* st = preparar(sql);
        if (!st) return false;
        for (size_t k = 0; k < valores.size(); ++k) ligar(st, int(k) + 1, valores[k]);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) {
            falloBase();
            sqlite3_finalize(st);
            return false;
        }
        sqlite3_finalize(st);
        hubo = false;
        return true;
    }

    // Whether `tabla` holds a row whose `columna` is `valor`: 1, 0, or -1 when
    // it could not be read (the cause is then the last failure).
    int hayFila(const QString& tabla, const QString& columna, qlonglong valor)
    {
        sqlite3_stmt* st =
            preparar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(citar(tabla), citar(columna)));
        if (!st) return -1;
        sqlite3_bind_int64(st, 1, valor);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            falloBase();
            sqlite3_finalize(st);
            return -1;
        }
        sqlite3_finalize(st);
        return rc == SQLITE_ROW ? 1 : 0;
    }

    // The table whose own key is the column `columna`, other than `salvo`;
    // nullptr when none is, or more than one.
    const TablaInfo* tablaDeClave(const QString& columna, const QString& salvo) const
    {
        const TablaInfo* r = nullptr;
        for (const TablaInfo& t : tablas) {
            if (t.clave.isEmpty() || t.clave.compare(columna, Qt::CaseInsensitive) != 0 ||
                t.nombre.compare(salvo, Qt::CaseInsensitive) == 0)
                continue;
            if (r) return nullptr;
            r = &t;
        }
        return r;
    }

    CatalogoTablas catalogo() const
    {
        CatalogoTablas c;
        c.nombre = [this](const QString& t) {
            const TablaInfo* i = tabla(t);
            return i ? i->nombre : QString();
        };
        c.tieneColumna = [this](const QString& t, const QString& col) {
            const TablaInfo* i = tabla(t);
            return i && i->Indice(col) >= 0;
        };
        c.clave = [this](const QString& t) {
            const TablaInfo* i = tabla(t);
            return i ? i->clave : QString();
        };
        return c;
    }

    void refrescar();
    int abrir(const QString& sql, Recordset& rs, bool editable, AccesoDatos* ad, const QVariantList* valores = nullptr);
};

namespace {

// Lets go of a list's values. Held by nobody else (a million rows: a second
// or more), they are destroyed a piece at a time from the end, and a
// signal's end is heard between two pieces (FinPedido).
void soltarValores(QList<QVariant>& v)
{
    constexpr qsizetype kPieza = qsizetype(1) << 16;
    if (v.isDetached())
        while (v.size() > kPieza) {
            v.resize(v.size() - kPieza);
            FinPedido::Atender();
        }
    v = QList<QVariant>();
}

} // namespace

// ============================== Recordset ==============================

struct Recordset::Datos {
    AccesoDatos* ad = nullptr;
    bool abierto = false;
    bool editable = false;
    std::vector<Columna> cols; // visible columns
    int base = 0; // editable: the hidden row ids that lead each row, one per table of the query
    QStringList tablasFila; // the table of each hidden row id
    QList<QVariant> v; // row-major, (base + cols) values per row
    int filas = 0;
    int pos = 0;
    QString tabla; // editable: the query's table when it has only one
    QString noEditable; // editable: why no row of the query can be written ("" when it can)
    int nueva = -1; // row being added
    QHash<int, QVariant> cambios; // column -> value set by Poner
    QStringList rechazadas; // names given to Poner that the query cannot write

    int ancho() const { return base + int(cols.size()); }
    const QVariant& crudo(int fila, int col) const { return v[qsizetype(fila) * ancho() + base + col]; }
    QVariant& crudo(int fila, int col) { return v[qsizetype(fila) * ancho() + base + col]; }
};

Recordset::Recordset() : d(std::make_unique<Datos>()) {}
Recordset::~Recordset() { soltarValores(d->v); }

int Recordset::State() const { return d->abierto ? adStateOpen : adStateClosed; }
bool Recordset::Eof() const { return !d->abierto || d->pos >= d->filas; }
bool Recordset::Bof() const { return !d->abierto || d->filas == 0 || d->pos < 0; }
int Recordset::RecordCount() const { return d->abierto ? d->filas : 0; }
int Recordset::AbsolutePosition() const { return (d->abierto && d->pos >= 0 && d->pos < d->filas) ? d->pos : -1; }

void Recordset::MoveFirst()
{
    if (!d->cambios.isEmpty()) Update();
    d->pos = 0;
}
void Recordset::MoveLast()
{
    if (!d->cambios.isEmpty()) Update();
    d->pos = d->filas > 0 ? d->filas - 1 : 0;
}
// A walk over the rows of a long list (a million, summed, searched, printed)
// is one long step: a signal's end is heard at each move (FinPedido).
void Recordset::MoveNext()
{
    FinPedido::Atender();
    if (!d->cambios.isEmpty()) Update();
    if (d->pos < d->filas) ++d->pos;
}
void Recordset::MovePrevious()
{
    FinPedido::Atender();
    if (!d->cambios.isEmpty()) Update();
    if (d->pos >= 0) --d->pos;
}
void Recordset::Move(int fila)
{
    FinPedido::Atender();
    if (!d->cambios.isEmpty()) Update();
    d->pos = qBound(-1, fila, d->filas);
}

int Recordset::CantidadCampos() const { return int(d->cols.size()); }
QString Recordset::NombreCampo(int i) const
{
    return i >= 0 && i < int(d->cols.size()) ? d->cols[size_t(i)].nombre : QString();
}
int Recordset::IndiceCampo(const QString& nombre) const
{
    for (size_t k = 0; k < d->cols.size(); ++k)
        if (d->cols[k].nombre.compare(nombre, Qt::CaseInsensitive) == 0) return int(k);
    return -1;
}
Recordset::Tipo Recordset::TipoCampo(int i) const
{
    return i >= 0 && i < int(d->cols.size()) ? d->cols[size_t(i)].tipo : adEmpty;
}
int Recordset::TamanoCampo(int i) const { return i >= 0 && i < int(d->cols.size()) ? d->cols[size_t(i)].tamano : 0; }

QVariant Recordset::Campo(int i) const
{
    if (i < 0 || i >= int(d->cols.size()) || d->pos < 0 || d->pos >= d->filas) return QVariant();
    // Read through the const side: the rows may be shared with a grid's
    // picture of them (Instantanea), and a read must not copy them all.
    return leido(std::as_const(*d).crudo(d->pos, i), d->cols[size_t(i)].tipo);
}
QVariant Recordset::Campo(const QString& nombre) const { return Campo(IndiceCampo(nombre)); }

void Recordset::QuitarFila(int fila)
{
    if (!d->abierto || fila < 0 || fila >= d->filas) return;
    d->v.remove(qsizetype(fila) * d->ancho(), d->ancho());
    --d->filas;
    if (d->pos > fila) --d->pos;
}

void Recordset::QuitarFilas()
{
    if (!d->abierto) return;
    soltarValores(d->v);
    d->filas = 0;
    d->pos = 0;
    d->nueva = -1;
    d->cambios.clear();
}

FilasRecordset Recordset::Instantanea() const
{
    FilasRecordset f;
    if (!d->abierto) return f;
    f.v_ = d->v; // shared, not copied
    for (const Columna& c : d->cols) f.tipos_.push_back(c.tipo);
    f.ancho_ = d->ancho();
    f.base_ = d->base;
    f.filas_ = d->filas;
    return f;
}

FilasRecordset& FilasRecordset::operator=(FilasRecordset otras) noexcept
{
    // The rows held before go with `otras`, through the destructor.
    v_.swap(otras.v_);
    tipos_.swap(otras.tipos_);
    std::swap(ancho_, otras.ancho_);
    std::swap(base_, otras.base_);
    std::swap(filas_, otras.filas_);
    return *this;
}

FilasRecordset::~FilasRecordset() { soltarValores(v_); }

QVariant FilasRecordset::Campo(int fila, int columna) const
{
    if (fila < 0 || fila >= filas_ || columna < 0 || columna >= int(tipos_.size())) return QVariant();
    return leido(v_[qsizetype(fila) * ancho_ + base_ + columna], Recordset::Tipo(tipos_[size_t(columna)]));
}

QString Recordset::Texto(const QString& nombre) const { return Texto(IndiceCampo(nombre)); }

QString Recordset::Texto(int i) const
{
    if (i < 0 || i >= int(d->cols.size()) || d->pos < 0 || d->pos >= d->filas) return QString();
    return textoDe(std::as_const(*d).crudo(d->pos, i), d->cols[size_t(i)].tipo);
}

void Recordset::AddNew()
{
    if (!d->abierto || !d->editable) return;
    if (!d->cambios.isEmpty()) Update();
    d->v.resize(d->v.size() + d->ancho());
    d->pos = d->filas++;
    d->nueva = d->pos;
}

void Recordset::Poner(int i, const QVariant& valor)
{
    if (!d->abierto || !d->editable || d->pos < 0 || d->pos >= d->filas) return;
    if (i < 0 || i >= int(d->cols.size())) {
        // Never dropped in silence: the next Update refuses and says which.
        d->rechazadas << QStringLiteral("#%1").arg(i);
        return;
    }
    d->cambios.insert(i, valor);
}

void Recordset::Poner(const QString& nombre, const QVariant& valor)
{
    const int i = IndiceCampo(nombre);
    if (i < 0 && d->abierto && d->editable && d->pos >= 0 && d->pos < d->filas) {
        d->rechazadas << nombre;
        return;
    }
    Poner(i, valor);
}

bool Recordset::Update()
{
    if (!d->abierto || !d->editable || !d->ad) return false;
    AccesoDatos::Datos& a = *d->ad->d;
    auto fallo = [&](const QString& e) {
        a.fallo(e);
        d->cambios.clear();
        d->rechazadas.clear();
        return false;
    };
    // A value that cannot reach its table is a fault of the caller's query: it is
    // shown, and nothing of the row is written, rather than written in part.
    auto rechazo = [&](const QString& e) {
        fallo(e);
        Dlg::MsgBox(QStringLiteral("No se pudieron guardar los datos...") + QStringLiteral("\r\n") + e,
                    Dlg::vbCritical);
        return false;
    };
    if (!d->rechazadas.isEmpty())
        return rechazo(
            QStringLiteral("La consulta no tiene la columna %1").arg(d->rechazadas.join(QStringLiteral(", "))));
    if (d->cambios.isEmpty() && d->nueva < 0) return true;
    if (!d->noEditable.isEmpty()) return rechazo(d->noEditable);
    if (!a.db) return fallo(QStringLiteral("La base de datos no está abierta"));

    // The changes, table by table (a query over joins writes each column to the
    // table it is read from, by that table's row id).
    struct Escritura {
        QStringList nombres;
        std::vector<QVariant> valores;
        std::vector<int> indices;
    };
    QMap<int, Escritura> porTabla;
    for (auto it = d->cambios.cbegin(); it != d->cambios.cend(); ++it) {
        const Columna& col = d->cols[size_t(it.key())];
        const TablaInfo* t = col.origen >= 0 ? a.tabla(d->tablasFila[col.origen]) : nullptr;
        const int ci = t ? t->Indice(col.columnaOrigen) : -1;
        if (ci < 0)
            return rechazo(
                QStringLiteral("La columna %1 de la consulta no es una columna de una tabla: no se puede modificar")
                    .arg(col.nombre));
        QVariant conv;
        QString causa;
        if (!paraColumna(it.value(), t->columnas[size_t(ci)].tipo, conv, &causa))
            return fallo(QStringLiteral("Valor no válido para la columna %1").arg(t->columnas[size_t(ci)].nombre) +
                         (causa.isEmpty() ? QString() : QStringLiteral(": ") + causa));
        Escritura& e = porTabla[col.origen];
        if (e.nombres.contains(citar(t->columnas[size_t(ci)].nombre), Qt::CaseInsensitive))
            return rechazo(QStringLiteral("La columna %1 recibió dos valores").arg(t->columnas[size_t(ci)].nombre));
        e.nombres << citar(t->columnas[size_t(ci)].nombre);
        e.valores.push_back(conv);
        e.indices.push_back(it.key());
    }
    const bool alta = d->nueva == d->pos && d->pos >= 0;
    if (alta && porTabla.isEmpty() && d->base == 1) porTabla.insert(0, Escritura());
    if (alta && porTabla.size() != 1)
        return rechazo(QStringLiteral("Una fila nueva de una consulta de varias tablas debe ser de una sola de ellas"));

    // Several tables change together or not at all.
    std::optional<Transaccion> tx;
    if (porTabla.size() > 1) {
        tx.emplace(*d->ad);
        if (!tx->Iniciada()) return fallo(tx->Error());
    }
    for (auto it = porTabla.begin(); it != porTabla.end(); ++it) {
        const QString tabla = citar(a.tabla(d->tablasFila[it.key()])->nombre);
        Escritura& e = it.value();
        QString sql;
        std::vector<QVariant> valores = e.valores;
        if (alta) {
            if (e.nombres.isEmpty())
                sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tabla);
            else {
                QStringList marcas;
                for (int k = 0; k < e.nombres.size(); ++k) marcas << QStringLiteral("?");
                sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(tabla, e.nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
            }
        } else {
            const QVariant fila = d->v[qsizetype(d->pos) * d->ancho() + it.key()];
            if (fila.isNull() || !fila.isValid())
                return rechazo(QStringLiteral("La fila no tiene datos de la tabla %1: no se puede modificar")
                                   .arg(d->tablasFila[it.key()]));
            QStringList asignaciones;
            for (const QString& n : e.nombres) asignaciones << n + QStringLiteral(" = ?");
            sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(tabla, asignaciones.join(QStringLiteral(", ")));
            valores.push_back(fila);
        }
        if (!a.ejecutarLigado(sql, valores)) {
            d->cambios.clear();
            return false;
        }
        if (alta) e.valores.push_back(QVariant(qlonglong(sqlite3_last_insert_rowid(a.db))));
    }
    if (tx && !tx->Confirmar()) return fallo(tx->Error());

    for (auto it = porTabla.cbegin(); it != porTabla.cend(); ++it) {
        const Escritura& e = it.value();
        for (size_t k = 0; k < e.indices.size(); ++k) d->crudo(d->pos, e.indices[k]) = e.valores[k];
        if (!alta) continue;
        const QVariant fila = e.valores.back();
        d->v[qsizetype(d->pos) * d->ancho() + it.key()] = fila;
        // The key the database gave shows in every column that reads it.
        const TablaInfo* t = a.tabla(d->tablasFila[it.key()]);
        for (size_t c = 0; c < d->cols.size(); ++c)
            if (d->cols[c].origen == it.key() && !t->clave.isEmpty() &&
                d->cols[c].columnaOrigen.compare(t->clave, Qt::CaseInsensitive) == 0)
                d->crudo(d->pos, int(c)) = fila;
    }
    if (alta) d->nueva = -1;
    d->cambios.clear();
    a.hubo = false;
    return true;
}

void Recordset::Close()
{
    d->abierto = false;
    soltarValores(d->v);
    d->cols.clear();
    d->filas = 0;
    d->pos = 0;
    d->nueva = -1;
    d->cambios.clear();
    d->rechazadas.clear();
    d->tablasFila.clear();
    d->noEditable.clear();
    d->base = 0;
}

// ============================== AccesoDatos ==============================

void AccesoDatos::Datos::refrescar()
{
    tablas.clear();
    esquema = EsquemaJet();
    if (!db) return;
    QStringList nombres;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(
            db, "SELECT name FROM main.sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'", -1, &st,
            nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW)
            nombres << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    auto canonico = [this](const QString& n) {
        for (QChar c : n)
            if (c.unicode() > 127) {
                esquema.nombresCanonicos.insert(n.toLower(), n);
                return;
            }
    };
    for (const QString& n : nombres) {
        TablaInfo t;
        t.nombre = n;
        canonico(n);
        const QByteArray q = (QStringLiteral("PRAGMA main.table_info(") + citar(n) + QLatin1Char(')')).toUtf8();
        int pks = 0;
        QString pk, pkTipo;
        if (sqlite3_prepare_v2(db, q.constData(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                Columna c;
                c.nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
                const QString decl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
                c.tipo = tipoDeclarado(decl, &c.tamano);
                if (sqlite3_column_int(st, 5) > 0) {
                    ++pks;
                    pk = c.nombre;
                    pkTipo = decl;
                }
                canonico(c.nombre);
                if (c.tipo == Recordset::adDate) esquema.columnasFecha.insert(c.nombre.toLower());
                if (c.tipo == Recordset::adVarWChar || c.tipo == Recordset::adLongVarWChar)
                    esquema.columnasTexto.insert(c.nombre.toLower());
                t.columnas.push_back(c);
            }
        }
        sqlite3_finalize(st);
        if (pks == 1 && pkTipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) t.clave = pk;
        tablas.insert(n.toLower(), t);
    }
}

int AccesoDatos::Datos::abrir(const QString& sqlJet, Recordset& rs, bool editable, AccesoDatos* ad,
                              const QVariantList* valores)
{
    rs.Close();
    rs.d->ad = ad;
    rs.d->editable = editable;
    rs.d->tabla.clear();
    rs.d->base = 0;
    hubo = false;
    codigo = SQLITE_OK;
    if (!db) {
        fallo(QStringLiteral("La base de datos no está abierta"), SQLITE_CANTOPEN);
        return 0;
    }
    const CatalogoTablas cat = catalogo();
    QString sql = CalificarColumnas(sqlJet, cat);
    if (editable) {
        // Each row carries, hidden, the row id of every table of the query, so that
        // a value is written to the row it was read from even when the query leaves
        // the key out, renames the column or joins other tables.
        const LecturaConsulta lc = LeerConsulta(sql, cat);
        QStringList vistas;
        for (const TablaDeConsulta& t : lc.tablas) {
            if (vistas.contains(t.tabla, Qt::CaseInsensitive)) {
                rs.d->noEditable =
                    QStringLiteral("La consulta toma dos veces la tabla %1: no se puede modificar").arg(t.tabla);
                break;
            }
            vistas << t.tabla;
        }
        if (lc.compuesta)
            rs.d->noEditable =
                QStringLiteral("Las filas de la consulta no son filas de una tabla: no se puede modificar");
        else if (lc.tablas.empty() || lc.inicioLista < 0)
            rs.d->noEditable = QStringLiteral("La consulta no es de una tabla de la base: no se puede modificar");
        if (rs.d->noEditable.isEmpty()) {
            QString ocultas;
            for (size_t k = 0; k < lc.tablas.size(); ++k) {
                const TablaDeConsulta& t = lc.tablas[k];
                ocultas +=
                    QStringLiteral("%1.rowid AS %2%3, ").arg(t.Calificador(), QLatin1String(kColumnaFila)).arg(k);
                rs.d->tablasFila << t.tabla;
            }
            sql.insert(lc.inicioLista, ocultas);
            rs.d->base = int(lc.tablas.size());
            if (lc.tablas.size() == 1) rs.d->tabla = lc.tablas[0].tabla;
        }
    }
    const TraduccionJet tr = TraducirJet(sql, esquema);
    if (!tr.Ok()) {
        fallo(tr.error);
        return 0;
    }
    sqlite3_stmt* st = preparar(tr.sql);
    if (!st) return 0;
    if (valores) {
        QString e;
        if (!ligarTodos(st, *valores, e)) {
            sqlite3_finalize(st);
            fallo(e);
            return 0;
        }
    }
    const int n = sqlite3_column_count(st);
    for (int c = rs.d->base; c < n; ++c) {
        Columna col;
        col.nombre = QString::fromUtf8(sqlite3_column_name(st, c));
        col.tipo = tipoDeColumna(st, c, tr, col.nombre, &col.tamano);
        if (rs.d->base > 0) {
            const char* tabla = sqlite3_column_table_name(st, c);
            const char* origen = sqlite3_column_origin_name(st, c);
            if (tabla && origen) {
                const QString nombreTabla = QString::fromUtf8(tabla);
                for (int k = 0; k < rs.d->tablasFila.size(); ++k)
                    if (rs.d->tablasFila[k].compare(nombreTabla, Qt::CaseInsensitive) == 0) col.origen = k;
                col.columnaOrigen = QString::fromUtf8(origen);
            }
        }
        rs.d->cols.push_back(col);
    }
    int rc;
    int filas = 0;
    rs.d->v.reserve(qsizetype(n) * 256);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (int c = 0; c < n; ++c) rs.d->v.push_back(valorColumna(st, c));
        ++filas;
    }
    if (rc != SQLITE_DONE) {
        falloBase();
        sqlite3_finalize(st);
        rs.Close();
        return 0;
    }
    sqlite3_finalize(st);
    rs.d->filas = filas;
    rs.d->pos = 0;
    rs.d->abierto = true;
    return 1;
}

AccesoDatos::AccesoDatos() : d(std::make_unique<Datos>()) {}
AccesoDatos::~AccesoDatos() { Cerrar(); }

namespace {

// A value of the connection text: quoted, as OLE DB does, when it holds a ";"
// or begins with a quote, so that a password or a folder name cannot cut it.
QString valorConexion(const QString& v)
{
    if (!v.contains(QLatin1Char(';')) && !v.startsWith(QLatin1Char('"'))) return v;
    QString q = v;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The "key=value" pairs of a connection text; quoted values may hold ";".
std::vector<std::pair<QString, QString>> partesConexion(const QString& texto)
{
    std::vector<std::pair<QString, QString>> partes;
    int i = 0;
    const int n = int(texto.size());
    while (i < n) {
        const int igual = int(texto.indexOf(QLatin1Char('='), i));
        if (igual < 0) break;
        const QString clave = texto.mid(i, igual - i).trimmed().toLower();
        int j = igual + 1;
        QString valor;
        if (j < n && texto[j] == QLatin1Char('"')) {
            for (++j; j < n; ++j) {
                if (texto[j] == QLatin1Char('"')) {
                    if (j + 1 < n && texto[j + 1] == QLatin1Char('"')) {
                        valor += QLatin1Char('"');
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                valor += texto[j];
            }
            while (j < n && texto[j] != QLatin1Char(';')) ++j;
        } else {
            const int fin = int(texto.indexOf(QLatin1Char(';'), j));
            valor = texto.mid(j, (fin < 0 ? n : fin) - j);
            j = fin < 0 ? n : fin;
        }
        partes.emplace_back(clave, valor);
        i = j + 1;
    }
    return partes;
}

} // namespace

QString AccesoDatos::ConexionPara(const QString& archivo)
{
    return QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Jet OLEDB:Database Password=") +
        valorConexion(Entorno::Ajuste("ORMELA_DB_PASSWORD", QStringLiteral("Tq6038W27"))) +
        QStringLiteral(";Data Source=") + valorConexion(archivo) + QStringLiteral(";");
}

void AccesoDatos::Llavear(sqlite3* db, const QString& conexion)
{
    QString clave;
    for (const auto& [k, v] : partesConexion(conexion))
        if (k == QLatin1String("jet oledb:database password") || k == QLatin1String("password")) clave = v;
    if (clave.isEmpty()) return;
    const QByteArray c = clave.toUtf8();
    sqlite3_key(db, c.constData(), int(c.size()));
}

void AccesoDatos::Abrir(const QString& /*usuario*/, int segundos)
{
    Cerrar();
    QString archivo;
    for (const auto& [k, v] : partesConexion(Conexion))
        if (k == QLatin1String("data source")) archivo = v.trimmed();
    archivo.replace(QLatin1Char('\\'), QLatin1Char('/'));
    d->estado = QStringLiteral("Error");
    if (archivo.isEmpty()) {
        d->fallo(QStringLiteral("La conexión no indica el archivo de la base de datos"));
        return;
    }
    if (sqlite3_open_v2(archivo.toUtf8().constData(), &d->db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        d->fallo(QStringLiteral("No se pudo abrir la base de datos %1").arg(archivo));
        sqlite3_close(d->db);
        d->db = nullptr;
        return;
    }
    Llavear(d->db, Conexion);
    // Every statement waits for a file another program holds by one rule,
    // shown to the user while it lasts; the first read too, so that a file
    // held for a moment opens and one held longer is told as held.
    EsperaDatos::Instalar(d->db, qMax(0, segundos) * 1000);
    // The first read tells a wrong password or a file that is no database
    // (SQLite cannot tell them apart: the first page does not decode), a
    // file held past the wait, or damaged pages.
    if (const int rc = sqlite3_exec(d->db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        rc != SQLITE_OK) {
        const int codigo = sqlite3_extended_errcode(d->db);
        d->fallo((codigo & 0xff) == SQLITE_NOTADB
                     ? QStringLiteral("Usuario o contraseña no válidos, o el archivo no es una base de datos")
                     : MotivoBase(d->db),
                 codigo);
        EsperaDatos::Quitar(d->db);
        sqlite3_close(d->db);
        d->db = nullptr;
        FinPedido::Atender(); // a wait for a held file given up for a signal's end
        return;
    }
    sqlite3_exec(d->db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr);
    // A statement of a million rows stops within moments of a signal that
    // ends the program (FinPedido), undone as any failed statement is.
    sqlite3_progress_handler(
        d->db, 1000, [](void*) { return FinPedido::Senal() != 0 ? 1 : 0; }, nullptr);
    if (RegistrarFuncionesJet(d->db) != SQLITE_OK) {
        d->fallo(QStringLiteral("No se pudieron preparar las funciones de la base de datos"));
        EsperaDatos::Quitar(d->db);
        sqlite3_close(d->db);
        d->db = nullptr;
        return;
    }
    d->refrescar();
    d->hubo = false;
    d->estado = QStringLiteral("Abierta");
}

QString AccesoDatos::Estado() const { return d->estado; }

void AccesoDatos::Cerrar()
{
    if (d->db) {
        EsperaDatos::Quitar(d->db);
        // Undoing and closing are never stopped, whatever the end.
        sqlite3_progress_handler(d->db, 0, nullptr, nullptr);
        // The program may end in the middle of a write (a signal, the X server
        // gone, heard inside an import's loop or a box it shows): that write
        // is undone here, so the file is left as it was before it and no
        // journal stays behind. A statement left alive would keep SQLite from
        // closing, transaction and all.
        for (const Datos::Viva& v : d->vivas) {
            if (!*v.st) continue; // a reader already at its end keeps its own outcome
            sqlite3_finalize(*v.st);
            *v.st = nullptr;
            *v.error = QStringLiteral("La base de datos no está abierta");
        }
        d->vivas.clear();
        for (sqlite3_stmt* st = sqlite3_next_stmt(d->db, nullptr); st; st = sqlite3_next_stmt(d->db, st))
            sqlite3_reset(st);
        if (!sqlite3_get_autocommit(d->db)) sqlite3_exec(d->db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(d->db);
        d->db = nullptr;
        d->estado = QStringLiteral("Cerrada");
    }
    d->transacciones = 0;
    d->tablas.clear();
    d->esquema = EsquemaJet();
    d->motivoFin.clear();
}

bool AccesoDatos::EstaAbierta() const { return d->db != nullptr; }
bool AccesoDatos::HuboError() const { return d->hubo; }
void AccesoDatos::entrarTransaccion() { ++d->transacciones; }
void AccesoDatos::salirTransaccion()
{
    if (d->transacciones > 0 && --d->transacciones == 0) d->motivoFin.clear();
}
QString AccesoDatos::motivoTransaccionTerminada() const { return d->textoTerminada(); }
bool AccesoDatos::FalloDeBase() const { return d->hubo && EsFalloDeBase(d->codigo); }
bool AccesoDatos::EsFalloDeBase(int codigo)
{
    switch (codigo & 0xff) {
    case SQLITE_PERM:
    case SQLITE_ABORT:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_INTERRUPT:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PROTOCOL:
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}
QString AccesoDatos::UltimoError() const { return d->error; }
int AccesoDatos::UltimoCodigo() const { return d->hubo ? d->codigo : SQLITE_OK; }
qlonglong AccesoDatos::UltimaClave() const { return d->db ? sqlite3_last_insert_rowid(d->db) : 0; }
sqlite3* AccesoDatos::Manejador() const { return d->db; }
void AccesoDatos::RefrescarEsquema() { d->refrescar(); }

QString AccesoDatos::Ejecutar(const QString& sql, const QString& exito) { return Ejecutar(sql, exito, QVariantList()); }

QString AccesoDatos::Ejecutar(const QString& sql, const QString& exito, const QVariantList& valores)
{
    d->hubo = false;
    d->codigo = SQLITE_OK;
    auto fallo = [&](const QString& e, int rc = SQLITE_ERROR) {
        QString r = d->fallo(e, rc);
        if (r == exito) r += QLatin1Char('.');
        return r;
    };
    if (!d->db) return fallo(QStringLiteral("La base de datos no está abierta"), SQLITE_CANTOPEN);
    if (d->terminada()) return fallo(d->textoTerminada(), SQLITE_ABORT);
    const TraduccionJet tr = TraducirJet(sql, d->esquema);
    if (!tr.Ok()) return fallo(tr.error);
    sqlite3_stmt* st = d->preparar(tr.sql);
    if (!st) return fallo(d->error, d->codigo);
    if (QString e; !ligarTodos(st, valores, e)) {
        sqlite3_finalize(st);
        return fallo(e);
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    const QString inicio = tr.sql.left(7).trimmed().toLower();
    const bool estructura = inicio.startsWith(QLatin1String("create")) || inicio.startsWith(QLatin1String("alter")) ||
        inicio.startsWith(QLatin1String("drop"));
    if (rc != SQLITE_DONE) {
        d->falloBase();
        sqlite3_finalize(st);
        return fallo(d->error, d->codigo);
    }
    sqlite3_finalize(st);
    if (estructura) d->refrescar();
    return exito;
}

int AccesoDatos::AbrirConsulta(const QString& sql, Recordset& rs) { return d->abrir(sql, rs, false, this); }
int AccesoDatos::AbrirConsulta(const QString& sql, Recordset& rs, const QVariantList& valores)
{
    return d->abrir(sql, rs, false, this, &valores);
}

SentenciaPreparada::SentenciaPreparada(AccesoDatos& datos, const QString& sqlJet) : datos_(datos)
{
    sqlite3* db = datos_.Manejador();
    if (!db) {
        error_ = QStringLiteral("La base de datos no está abierta");
        return;
    }
    const TraduccionJet tr = TraducirJet(sqlJet, datos_.d->esquema);
    if (!tr.Ok()) {
        error_ = tr.error;
        return;
    }
    st_ = datos_.d->preparar(tr.sql);
    if (!st_)
        error_ = datos_.d->error;
    else
        datos_.d->tomar(&st_, &error_);
}

SentenciaPreparada::~SentenciaPreparada()
{
    datos_.d->soltar(&st_);
    sqlite3_finalize(st_);
}

bool SentenciaPreparada::Preparada() const { return st_ != nullptr; }

bool SentenciaPreparada::Ejecutar(const QVariantList& valores)
{
    codigo_ = SQLITE_ERROR;
    if (!st_) {
        // Closed under it: the run stops as for any fault of the database.
        if (!datos_.Manejador()) codigo_ = SQLITE_CANTOPEN;
        return false;
    }
    AccesoDatos::Datos& a = *datos_.d;
    if (a.terminada()) {
        error_ = a.textoTerminada();
        codigo_ = SQLITE_ABORT;
        return false;
    }
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
    if (!ligarTodos(st_, valores, error_)) return false;
    int rc;
    while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) {
        a.falloBase();
        error_ = a.error;
        codigo_ = a.codigo;
        sqlite3_reset(st_);
        return false;
    }
    sqlite3_reset(st_);
    error_.clear();
    codigo_ = SQLITE_OK;
    return true;
}
bool SentenciaPreparada::FalloDeBase() const { return AccesoDatos::EsFalloDeBase(codigo_); }

LectorConsulta::LectorConsulta(AccesoDatos& datos, const QString& sqlJet, const QVariantList& valores)
    : datos_(&datos), db_(datos.Manejador())
{
    AccesoDatos::Datos& d = *datos.d;
    if (!db_) {
        error_ = QStringLiteral("La base de datos no está abierta");
        return;
    }
    const TraduccionJet tr = TraducirJet(CalificarColumnas(sqlJet, d.catalogo()), d.esquema);
    if (!tr.Ok()) {
        error_ = tr.error;
        return;
    }
    st_ = d.preparar(tr.sql);
    if (!st_) {
        error_ = d.error;
        return;
    }
    if (!ligarTodos(st_, valores, error_)) {
        sqlite3_finalize(st_);
        st_ = nullptr;
        return;
    }
    for (int c = 0, n = sqlite3_column_count(st_); c < n; ++c) {
        int tamano = 0;
        tipos_.push_back(tipoDeColumna(st_, c, tr, QString::fromUtf8(sqlite3_column_name(st_, c)), &tamano));
    }
    d.tomar(&st_, &error_);
}

LectorConsulta::~LectorConsulta()
{
    datos_->d->soltar(&st_);
    sqlite3_finalize(st_);
}

bool LectorConsulta::Siguiente()
{
    FinPedido::Atender(); // between two rows of a long pass, as a recordset's walk
    if (!st_) return false;
    const int rc = sqlite3_step(st_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) error_ = MotivoBase(db_);
    sqlite3_finalize(st_);
    st_ = nullptr;
    if (rc != SQLITE_DONE) FinPedido::Atender(); // stopped for a signal's end (see falloBase)
    return false;
}

QVariant LectorConsulta::Campo(int columna) const
{
    if (!st_ || columna < 0 || columna >= int(tipos_.size())) return QVariant();
    const auto tipo = Recordset::Tipo(tipos_[size_t(columna)]);
    // The common kinds read straight into their value, with no intermediate
    // copy per field; the rest as a Recordset reads them.
    switch (sqlite3_column_type(st_, columna)) {
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_TEXT:
        if (tipo == Recordset::adLongVarBinary || tipo == Recordset::adDate) break;
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, columna)),
                                          sqlite3_column_bytes(st_, columna)));
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
        if (tipo == Recordset::adDouble || tipo == Recordset::adCurrency)
            return QVariant(sqlite3_column_double(st_, columna));
        if (tipo == Recordset::adDate) return fechaDeDia(sqlite3_column_double(st_, columna));
        break;
    default:
        break;
    }
    return leido(valorColumna(st_, columna), tipo);
}

int AccesoDatos::AbrirConsultaEditable(const QString& sql, Recordset& rs) { return d->abrir(sql, rs, true, this); }

void AccesoDatos::fallar(const QString& error) { d->fallo(error); }

namespace {
const QString kRegistroBorrado = QStringLiteral(
    "Los datos que se muestran ya no están en la base de datos: otro programa los borró. No se guardaron como "
    "datos nuevos.");
const QString kPadreBorrado = QStringLiteral(
    "El registro del que dependen estos datos ya no está en la base de datos: otro programa lo borró. No se "
    "guardó nada.");
} // namespace

bool AccesoDatos::RegistroBorrado() const { return d->hubo && d->codigo == SQLITE_NOTFOUND; }
QString AccesoDatos::TextoBorrado(Borrado que) { return que == Borrado::Fila ? kRegistroBorrado : kPadreBorrado; }
void AccesoDatos::RechazarBorrado(Borrado que) { d->fallo(TextoBorrado(que), SQLITE_NOTFOUND); }
qlonglong AccesoDatos::FilasCambiadas() const { return d->db ? sqlite3_changes(d->db) : 0; }

qlonglong AccesoDatos::guardarFila(Recordset& rs, const std::vector<std::pair<QString, QVariant>>& valoresLeidos,
                                   const QString& columnaClave, const QString& columnaPadre, qlonglong valorPadre,
                                   qlonglong claveNombrada)
{
    const TablaInfo* t = d->tabla(rs.d->tabla);
    if (!t || rs.d->base != 1 || !rs.d->noEditable.isEmpty()) {
        d->fallo(QStringLiteral("La consulta del guardado no es de una sola tabla"));
        return 0;
    }
    // Only a record the user asked for as new is inserted: a window that holds
    // the key of a stored row edits that row, and when another program has
    // deleted it, storing it again under a new key would bring back a record
    // the user never asked for (and its lines would hang on the old key).
    if (rs.Eof()) {
        if (claveNombrada < 0) {
            d->fallo(QStringLiteral("La consulta del guardado no nombra su fila por la columna %1").arg(columnaClave));
            return 0;
        }
        if (claveNombrada > 0) {
            RechazarBorrado(Borrado::Fila);
            return 0;
        }
    }
    // Nor is a child written under a parent that is gone: it would hang on
    // nothing, found by no list.
    const TablaInfo* padre =
        !columnaPadre.isEmpty() && valorPadre > 0 ? d->tablaDeClave(columnaPadre, t->nombre) : nullptr;
    if (padre) {
        const int hay = d->hayFila(padre->nombre, padre->clave, valorPadre);
        if (hay < 0) return 0;
        if (hay == 0) {
            RechazarBorrado(Borrado::Padre);
            return 0;
        }
    }
    // The row and the parent read above may go before the write (another
    // program deleting them meanwhile): the write itself names both, and one
    // that changed no row stored nothing and is refused as above.
    const QString conPadre = padre
        ? QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)").arg(citar(padre->nombre), citar(padre->clave))
        : QString();
    auto rechazadaDespues = [&](bool fila) {
        const int hay = padre ? d->hayFila(padre->nombre, padre->clave, valorPadre) : 1;
        RechazarBorrado(fila && hay != 0 ? Borrado::Fila : Borrado::Padre);
        return qlonglong(0);
    };
    QStringList nombres;
    std::vector<QVariant> valores;
    for (const auto& [campo, leidoControl] : valoresLeidos) {
        const int ci = t->Indice(campo);
        if (ci < 0) continue;
        const Columna& c = t->columnas[size_t(ci)];
        if (c.nombre.compare(columnaClave, Qt::CaseInsensitive) == 0 ||
            (!columnaPadre.isEmpty() && c.nombre.compare(columnaPadre, Qt::CaseInsensitive) == 0) ||
            nombres.contains(citar(c.nombre), Qt::CaseInsensitive))
            continue;
        QVariant v;
        QString causa;
        if (!paraColumna(leidoControl, c.tipo, v, &causa)) {
            d->fallo(QStringLiteral("Valor no válido para la columna %1").arg(c.nombre) +
                     (causa.isEmpty() ? QString() : QStringLiteral(": ") + causa));
            return 0;
        }
        nombres << citar(c.nombre);
        valores.push_back(v);
    }
    if (!columnaPadre.isEmpty()) {
        const int pi = t->Indice(columnaPadre);
        if (pi < 0) {
            d->fallo(QStringLiteral("La columna %1 no es de la tabla %2").arg(columnaPadre, t->nombre));
            return 0;
        }
        nombres << citar(t->columnas[size_t(pi)].nombre);
        valores.push_back(QVariant(valorPadre));
    }
    if (!rs.Eof()) {
        const qlonglong fila = rs.d->v[qsizetype(rs.d->pos) * rs.d->ancho()].toLongLong();
        const QVariant clave = rs.Campo(columnaClave);
        const qlonglong resultado = clave.isValid() && !clave.isNull() ? clave.toLongLong() : fila;
        if (nombres.isEmpty()) return resultado;
        QStringList asigna;
        for (const QString& n : nombres) asigna << n + QStringLiteral(" = ?");
        valores.push_back(QVariant(fila));
        QString upd =
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(citar(t->nombre), asigna.join(QStringLiteral(", ")));
        if (padre) {
            upd += QStringLiteral(" AND ") + conPadre;
            valores.push_back(QVariant(valorPadre));
        }
        if (!d->ejecutarLigado(upd, valores)) return 0;
        return FilasCambiadas() > 0 ? resultado : rechazadaDespues(true);
    }
    QString ins;
    if (nombres.isEmpty() && !padre)
        ins = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(citar(t->nombre));
    else {
        QStringList marcas;
        for (int k = 0; k < nombres.size(); ++k) marcas << QStringLiteral("?");
        ins = padre ? QStringLiteral("INSERT INTO %1 (%2) SELECT %3 WHERE %4")
                          .arg(citar(t->nombre), nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")),
                               conPadre)
                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                          .arg(citar(t->nombre), nombres.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", ")));
        if (padre) valores.push_back(QVariant(valorPadre));
    }
    if (!d->ejecutarLigado(ins, valores)) return 0;
    if (padre && FilasCambiadas() == 0) return rechazadaDespues(false);
    return sqlite3_last_insert_rowid(d->db);
}

QString SqlTexto(const QString& texto)
{
    QString r = texto;
    r.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}
