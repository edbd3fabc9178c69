#pragma once
// Another program at one chosen step of what a click does, met through the
// program's own connection (its authorizer, and its commit hook for a step
// that follows a save) while this lives. The step: the program prepares a
// statement that reads `tabla`.`columna` (only after the connection's next
// commit, when asked: a read that follows a save; or only once it began a
// transaction: a read a write makes inside its own), that begins a transaction,
// or that inserts into, updates or deletes from `tabla`. What happens then,
// before the program's statement runs:
//  - the other program's statements run, once, on a connection of its own
//    (or `hacer` runs, once, writing through a connection of its own): at a
//    BEGIN, before the program takes the file, so what the program read
//    before it sees the file as it was and what it reads inside its
//    transaction sees the change;
//  - or every such statement is refused (LecturaNegada below), as a file
//    another program holds, or a damaged one, refuses it.
#include "SqliteCrudo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <sqlite3.h>
#include <utility>

class OtroProgramaEntre {
public:
    enum class Paso { Lectura, LecturaTrasGuardar, LecturaEnTransaccion, Inicio, Insercion, Cambio, Borrado };

    OtroProgramaEntre(sqlite3* db, const QString& archivo, Paso paso, const QString& tabla, const QString& columna,
                      const QString& sentencias)
        : db_(db), archivo_(archivo), paso_(paso), tabla_(tabla.toUtf8()), columna_(columna.toUtf8()),
          sentencias_(sentencias)
    {
        instalar();
    }
    // The same step, where the other program's write is `hacer`.
    OtroProgramaEntre(sqlite3* db, Paso paso, std::function<void()> hacer, const QString& tabla = QString(),
                      const QString& columna = QString())
        : db_(db), paso_(paso), tabla_(tabla.toUtf8()), columna_(columna.toUtf8()), hacer_(std::move(hacer))
    {
        instalar();
    }
    // The same step, where each such statement is refused: every one, or the
    // first `veces` of them (a refused statement is not prepared, so each
    // refusal is one statement), after the first `saltar` let through.
    struct Negar {
        int veces = 0; // 0: every one
        int saltar = 0;
    };
    OtroProgramaEntre(sqlite3* db, Paso paso, Negar negar, const QString& tabla, const QString& columna = QString())
        : db_(db), paso_(paso), tabla_(tabla.toUtf8()), columna_(columna.toUtf8()), negar_(true), veces_(negar.veces),
          saltar_(negar.saltar)
    {
        instalar();
    }
    ~OtroProgramaEntre()
    {
        sqlite3_set_authorizer(db_, nullptr, nullptr);
        if (paso_ == Paso::LecturaTrasGuardar) sqlite3_commit_hook(db_, nullptr, nullptr);
    }
    OtroProgramaEntre(const OtroProgramaEntre&) = delete;
    OtroProgramaEntre& operator=(const OtroProgramaEntre&) = delete;

    // Whether the step came; whether the other program's statements went
    // through then (a file the program holds refuses them), and why not.
    bool Llego() const { return llego_; }
    bool Hecho() const { return hecho_; }
    QString Error() const { return error_; }
    // How many statements were refused.
    int Negadas() const { return negadas_; }
    // The writes the program prepared once the step came, each as "INSERT
    // tabla", "UPDATE tabla" or "DELETE tabla" (a statement is prepared as it
    // is run): a write its check refused is never among them, not even one
    // rolled back afterwards.
    QStringList Escrituras() const { return escrituras_; }

private:
    void instalar()
    {
        if (paso_ == Paso::LecturaTrasGuardar) sqlite3_commit_hook(db_, &OtroProgramaEntre::alConfirmar, this);
        sqlite3_set_authorizer(db_, &OtroProgramaEntre::alPreparar, this);
    }
    static int alConfirmar(void* yo)
    {
        static_cast<OtroProgramaEntre*>(yo)->guardado_ = true;
        return 0;
    }
    bool esElPaso(int accion, const char* a, const char* b) const
    {
        const auto igual = [](const QByteArray& x, const char* y) {
            return y && x.compare(y, Qt::CaseInsensitive) == 0;
        };
        switch (paso_) {
        case Paso::Lectura:
        case Paso::LecturaTrasGuardar:
        case Paso::LecturaEnTransaccion:
            return accion == SQLITE_READ && igual(tabla_, a) && igual(columna_, b) &&
                (paso_ == Paso::Lectura || (paso_ == Paso::LecturaTrasGuardar && guardado_) ||
                 (paso_ == Paso::LecturaEnTransaccion && iniciado_));
        case Paso::Inicio:
            return accion == SQLITE_TRANSACTION && igual(QByteArrayLiteral("BEGIN"), a);
        case Paso::Insercion:
            return accion == SQLITE_INSERT && igual(tabla_, a);
        case Paso::Cambio:
            return accion == SQLITE_UPDATE && igual(tabla_, a);
        case Paso::Borrado:
            return accion == SQLITE_DELETE && igual(tabla_, a);
        }
        return false;
    }
    static int alPreparar(void* yo, int accion, const char* a, const char* b, const char*, const char*)
    {
        auto* t = static_cast<OtroProgramaEntre*>(yo);
        if (t->llego_ && !t->negar_) t->anotarEscritura(accion, a);
        if (accion == SQLITE_TRANSACTION && a && QByteArray(a).compare("BEGIN", Qt::CaseInsensitive) == 0)
            t->iniciado_ = true;
        if (t->negar_) {
            if ((t->veces_ > 0 && t->negadas_ >= t->veces_) || !t->esElPaso(accion, a, b)) return SQLITE_OK;
            if (t->vistos_++ < t->saltar_) return SQLITE_OK;
            t->llego_ = true;
            ++t->negadas_;
            return SQLITE_DENY;
        }
        if (t->llego_ || !t->esElPaso(accion, a, b)) return SQLITE_OK;
        t->llego_ = true;
        if (t->hacer_) {
            t->hacer_();
            t->hecho_ = true;
        } else {
            SqliteCrudo otro(t->archivo_);
            // Not the program's long wait: a file the program holds refuses at once.
            sqlite3_busy_timeout(otro.Manejador(), 100);
            t->hecho_ = otro.Ejecutar(t->sentencias_);
            t->error_ = otro.Error();
        }
        return SQLITE_OK;
    }

    void anotarEscritura(int accion, const char* tabla)
    {
        QString que;
        if (accion == SQLITE_INSERT) que = QStringLiteral("INSERT ");
        if (accion == SQLITE_UPDATE) que = QStringLiteral("UPDATE ");
        if (accion == SQLITE_DELETE) que = QStringLiteral("DELETE ");
        if (que.isEmpty() || !tabla) return;
        const QString e = que + QString::fromUtf8(tabla);
        if (!escrituras_.contains(e, Qt::CaseInsensitive)) escrituras_ << e;
    }

    sqlite3* db_;
    QString archivo_;
    Paso paso_;
    QByteArray tabla_, columna_;
    QString sentencias_;
    std::function<void()> hacer_;
    bool negar_ = false;
    int veces_ = 0;
    int saltar_ = 0;
    int vistos_ = 0;
    bool guardado_ = false;
    bool iniciado_ = false;
    bool llego_ = false;
    bool hecho_ = false;
    int negadas_ = 0;
    QString error_;
    QStringList escrituras_;
};

// Every statement that reads `tabla`.`columna` refused while this lives (only
// after the connection's next commit, when `trasGuardar`: the reads that
// follow a save in the middle of an action fail, those before it do not), or
// the first `veces` of them.
class LecturaNegada : public OtroProgramaEntre {
public:
    LecturaNegada(sqlite3* db, const QString& tabla, const QString& columna, bool trasGuardar = false, int veces = 0)
        : OtroProgramaEntre(db, trasGuardar ? Paso::LecturaTrasGuardar : Paso::Lectura, Negar{veces}, tabla, columna)
    {}
};

// The read of `tabla`.`columna` a write makes inside its own transaction (the
// one after the first `saltar` such reads there) refused: what the write reads
// again before it writes fails, the reads before its transaction do not.
class LecturaNegadaEnTransaccion : public OtroProgramaEntre {
public:
    LecturaNegadaEnTransaccion(sqlite3* db, const QString& tabla, const QString& columna, int saltar = 0)
        : OtroProgramaEntre(db, Paso::LecturaEnTransaccion, Negar{1, saltar}, tabla, columna)
    {}
};
