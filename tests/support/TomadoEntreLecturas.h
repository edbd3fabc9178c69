#pragma once
// Another program takes the data file between two reads of one choice: the
// first statement that reads `tabla`.`columna` finds the file held from the
// moment it is prepared, past the connection's wait (shortened to `plazoMs`
// while this lives); the reads before it find it free. A check made inside a
// write's transaction is met at that transaction's start instead (`paso`
// Inicio: the file is taken as the write begins, before it holds the file).
// The file, the wait and the connection are as before at the end.
#include "platform/EsperaDatos.h"
#include "DiscoConFallas.h"
#include "OtroProgramaEntre.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <sqlite3.h>

class TomadoEntreLecturas {
public:
    TomadoEntreLecturas(sqlite3* db, const QString& archivo, const QString& tabla, const QString& columna,
                        int plazoMs = 300, OtroProgramaEntre::Paso paso = OtroProgramaEntre::Paso::Lectura)
        : db_(db), plazoAntes_(EsperaDatos::Plazo(db))
    {
        EsperaDatos::FijarPlazo(db_, plazoMs);
        paso_ = std::make_unique<OtroProgramaEntre>(
            db_, paso,
            [this, archivo] { otro_ = std::make_unique<BloqueoExterno>(archivo, true); }, tabla, columna);
    }
    ~TomadoEntreLecturas()
    {
        paso_.reset();
        otro_.reset();
        EsperaDatos::FijarPlazo(db_, plazoAntes_);
    }
    TomadoEntreLecturas(const TomadoEntreLecturas&) = delete;
    TomadoEntreLecturas& operator=(const TomadoEntreLecturas&) = delete;
    // Whether the file was taken, and held (false until that statement came).
    bool Tomado() const { return otro_ && otro_->Tomado(); }

private:
    sqlite3* db_;
    int plazoAntes_;
    std::unique_ptr<BloqueoExterno> otro_;
    std::unique_ptr<OtroProgramaEntre> paso_;
};

// What a window shows of its record: each box bound to a column, as
// "column=text", in the window's order. A read that fails between two must
// leave it as it was.
inline QStringList CajasLigadas(const QWidget& ventana)
{
    QStringList t;
    for (QLineEdit* e : ventana.findChildren<QLineEdit*>())
        if (const QString campo = e->property("DataField").toString(); !campo.isEmpty())
            t << campo + QLatin1Char('=') + e->text();
    return t;
}
