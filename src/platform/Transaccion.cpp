#include "platform/Transaccion.h"

#include "platform/AccesoDatos.h"
#include "platform/FinPedido.h"

#include <sqlcipher/sqlite3.h>

namespace {
int siguientePunto = 0;
}

Transaccion::Transaccion(AccesoDatos& datos) : datos_(datos)
{
    sqlite3* db = datos_.Manejador();
    if (!db) {
        error_ = QStringLiteral("La base de datos no está abierta");
        return;
    }
    anidada_ = sqlite3_get_autocommit(db) == 0;
    if (anidada_) {
        punto_ = QStringLiteral("punto_%1").arg(++siguientePunto);
        iniciada_ = ejecutar(QStringLiteral("SAVEPOINT ") + punto_);
    } else {
        // The write lock is taken now, while nothing is read yet: a file that
        // another program holds is waited for as a single statement waits
        // (SQLite never waits for a transaction that has read and then finds
        // the file held: it fails at once), and no write fails half-way for it.
        iniciada_ = ejecutar(QStringLiteral("BEGIN IMMEDIATE TRANSACTION"));
    }
    abierta_ = iniciada_;
    if (abierta_) datos_.entrarTransaccion();
}

Transaccion::~Transaccion()
{
    if (abierta_) Deshacer();
}

bool Transaccion::ejecutar(const QString& sql)
{
    sqlite3* db = datos_.Manejador();
    if (!db) {
        error_ = QStringLiteral("La base de datos no está abierta");
        return false;
    }
    // The connection keeps the code and its text for MotivoBase.
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        error_ = MotivoBase(db);
        // A wait for the file given up for a signal's end: the end comes now.
        FinPedido::Atender();
        return false;
    }
    return true;
}

void Transaccion::cerrar()
{
    abierta_ = false;
    datos_.salirTransaccion();
}

bool Transaccion::Terminada() const
{
    sqlite3* db = datos_.Manejador();
    return abierta_ && (!db || sqlite3_get_autocommit(db));
}

bool Transaccion::Vigente() const { return abierta_ && !Terminada(); }

bool Transaccion::Confirmar()
{
    if (!abierta_) {
        if (error_.isEmpty()) error_ = QStringLiteral("La transacción no está abierta");
        return false;
    }
    if (Terminada()) {
        // The database rolled it back by itself: there is nothing to commit,
        // and what ran after that is refused by the data layer.
        error_ = datos_.motivoTransaccionTerminada();
        cerrar();
        return false;
    }
    const bool hecho = anidada_ ? ejecutar(QStringLiteral("RELEASE SAVEPOINT ") + punto_)
                                : ejecutar(QStringLiteral("COMMIT TRANSACTION"));
    if (!hecho) {
        const QString motivo = error_;
        Deshacer();
        error_ = motivo;
        return false;
    }
    cerrar();
    return true;
}

bool Transaccion::Deshacer()
{
    if (!abierta_) return true;
    // The database may already have ended the transaction (SQLite rolls back by
    // itself on some errors, a failed COMMIT among them): nothing is left to undo.
    const bool terminada = Terminada();
    cerrar();
    if (terminada) return true;
    if (anidada_)
        return ejecutar(QStringLiteral("ROLLBACK TRANSACTION TO SAVEPOINT ") + punto_) &&
            ejecutar(QStringLiteral("RELEASE SAVEPOINT ") + punto_);
    return ejecutar(QStringLiteral("ROLLBACK TRANSACTION"));
}

GuardadoEnTransaccion GuardarEnTransaccion(AccesoDatos& datos, const std::function<qlonglong()>& guardar)
{
    GuardadoEnTransaccion g;
    Transaccion t(datos);
    if (!t.Iniciada()) {
        g.motivo = t.Error();
        return g;
    }
    const qlonglong clave = guardar();
    if (clave <= 0 || datos.HuboError()) {
        g.motivo = datos.UltimoError();
        return g; // rolled back on leaving
    }
    if (!t.Confirmar()) {
        g.motivo = t.Error();
        return g;
    }
    g.clave = clave;
    return g;
}

bool EjecutarEnTransaccion(AccesoDatos& datos, const QStringList& sentencias, QString* motivo)
{
    auto falla = [&](const QString& m) {
        if (motivo) *motivo = m;
        return false;
    };
    const QString ok = QStringLiteral("OK");
    Transaccion t(datos);
    if (!t.Iniciada()) return falla(t.Error());
    for (const QString& sql : sentencias)
        if (datos.Ejecutar(sql, ok) != ok) return falla(datos.UltimoError()); // rolled back on leaving
    if (!t.Confirmar()) return falla(t.Error());
    return true;
}

qlonglong EjecutarUnaEnTransaccion(AccesoDatos& datos, const QString& sql, const QVariantList& valores,
                                   QString* motivo)
{
    auto falla = [&](const QString& m) {
        if (motivo) *motivo = m;
        return qlonglong(-1);
    };
    const QString ok = QStringLiteral("OK");
    Transaccion t(datos);
    if (!t.Iniciada()) return falla(t.Error());
    if (datos.Ejecutar(sql, ok, valores) != ok) return falla(datos.UltimoError()); // rolled back on leaving
    const qlonglong filas = datos.FilasCambiadas();
    if (!t.Confirmar()) return falla(t.Error());
    return filas;
}
