#pragma once
// The one way the program writes several rows as a whole: a scoped transaction
// on the data-access component. It begins on construction, commits only when
// asked, and rolls back when it leaves its scope without a commit (a return, an
// early refusal, an exception). Inside another transaction it is a savepoint,
// so a saver that runs its own transaction can be called from a larger save and
// still be all-or-nothing with it.
//
//     Transaccion t(MiModulo::Datos());
//     if (!t.Iniciada()) return falla(t.Error());
//     ... every statement; on the first failure: return (rolled back) ...
//     if (!t.Confirmar()) return falla(t.Error());   // a failed COMMIT rolls back
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class AccesoDatos;

class Transaccion {
public:
    explicit Transaccion(AccesoDatos& datos);
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // False when BEGIN (or the savepoint) failed: nothing may be written then.
    bool Iniciada() const { return iniciada_; }
    // Commits (releases the savepoint). False when that failed; everything is
    // then rolled back and Error() says why.
    bool Confirmar();
    // Rolls back now (the destructor does it too). False when the rollback failed.
    bool Deshacer();
    // Why the last step failed ("" when none did).
    QString Error() const { return error_; }
    // True when this one is a savepoint inside an outer transaction.
    bool Anidada() const { return anidada_; }
    // Open for the program but rolled back by the database on its own (a full
    // disk, an I/O error): Confirmar then fails with the database's reason, and
    // the data layer refuses every write until this object is closed, so no
    // row lands outside the transaction.
    bool Terminada() const;
    // Open, and still open in the database.
    bool Vigente() const;

private:
    bool ejecutar(const QString& sql);
    void cerrar();

    AccesoDatos& datos_;
    bool iniciada_ = false;
    bool abierta_ = false;
    bool anidada_ = false;
    QString punto_;
    QString error_;
};

// One write that gives back the row's key (a bound save) in a transaction of
// its own: the key, or 0 with the database's reason, whichever step failed
// (the BEGIN, the write, the COMMIT).
struct GuardadoEnTransaccion {
    qlonglong clave = 0;
    QString motivo;
};
GuardadoEnTransaccion GuardarEnTransaccion(AccesoDatos& datos, const std::function<qlonglong()>& guardar);

// Action statements run as one: all of them or, at the first that fails (or a
// failed BEGIN or COMMIT), none; the database's reason then goes to *motivo.
bool EjecutarEnTransaccion(AccesoDatos& datos, const QStringList& sentencias, QString* motivo = nullptr);

// One action statement, its "?" placeholders bound to `valores` as
// AccesoDatos::Ejecutar binds them, in a transaction of its own: the rows it
// changed (its triggers' not counted), or -1 when it, the BEGIN or the COMMIT
// failed, the database's reason then in *motivo. A delete or an update that
// names its row by key finds the row gone (0) by itself, with no read before.
qlonglong EjecutarUnaEnTransaccion(AccesoDatos& datos, const QString& sql, const QVariantList& valores = {},
                                   QString* motivo = nullptr);
