#pragma once
// Another program changes the file at one chosen step of what a click does,
// through a connection of its own: the first time, while this lives, that the
// program prepares a statement that reads `tabla`.`columna` (only after the
// program's next commit, when asked: a read that follows a save), that begins
// a transaction, or that deletes from `tabla`. The other program's statements
// (or `hacer`, which writes through a connection of its own) run right then,
// before the program's statement runs: at a BEGIN, before it takes the file,
// so what the program read before it sees the file as it was and what it
// reads inside its transaction sees the change.
#include "SqliteCrudo.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <sqlite3.h>
#include <utility>

class OtroProgramaEntre {
public:
    enum class Paso { Lectura, LecturaTrasGuardar, Inicio, Borrado };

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
    static int alPreparar(void* yo, int accion, const char* a, const char* b, const char*, const char*)
    {
        auto* t = static_cast<OtroProgramaEntre*>(yo);
        if (t->llego_) return SQLITE_OK;
        const auto igual = [](const QByteArray& x, const char* y) {
            return y && x.compare(y, Qt::CaseInsensitive) == 0;
        };
        bool es = false;
        switch (t->paso_) {
        case Paso::Lectura:
        case Paso::LecturaTrasGuardar:
            es = accion == SQLITE_READ && igual(t->tabla_, a) && igual(t->columna_, b) &&
                (t->paso_ == Paso::Lectura || t->guardado_);
            break;
        case Paso::Inicio:
            es = accion == SQLITE_TRANSACTION && igual(QByteArrayLiteral("BEGIN"), a);
            break;
        case Paso::Borrado:
            es = accion == SQLITE_DELETE && igual(t->tabla_, a);
            break;
        }
        if (es && t->hacer_) {
            t->llego_ = true;
            t->hacer_();
            t->hecho_ = true;
        } else if (es) {
            t->llego_ = true;
            SqliteCrudo otro(t->archivo_);
            // Not the program's long wait: a file the program holds refuses at once.
            sqlite3_busy_timeout(otro.Manejador(), 100);
            t->hecho_ = otro.Ejecutar(t->sentencias_);
            t->error_ = otro.Error();
        }
        return SQLITE_OK;
    }

    sqlite3* db_;
    QString archivo_;
    Paso paso_;
    QByteArray tabla_, columna_;
    QString sentencias_;
    std::function<void()> hacer_;
    bool guardado_ = false;
    bool llego_ = false;
    bool hecho_ = false;
    QString error_;
};
