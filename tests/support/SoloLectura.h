#pragma once
// The data file as on a CD or a read-only mount, while this lives: the file
// read-only in a folder that takes no new file (also for root: see
// CarpetaSoloLectura), and the program's connection opened on it again as the
// start opens it, which then only reads it (the state the start leaves after
// "Omitir"). At the end the file is writable again and the connection is
// opened anew as before.
#include "BaseTemporal.h"
#include "FallasArchivo.h"

#include <QString>
#include <memory>

class DatosSoloLectura {
public:
    explicit DatosSoloLectura(BaseTemporal& base);
    ~DatosSoloLectura();
    DatosSoloLectura(const DatosSoloLectura&) = delete;
    DatosSoloLectura& operator=(const DatosSoloLectura&) = delete;
    bool Valida() const { return motivo_.isEmpty(); }
    QString Motivo() const { return motivo_; }

private:
    static void abrir(const QString& archivo);
    BaseTemporal& base_;
    std::unique_ptr<CarpetaSoloLectura> carpeta_;
    QString motivo_;
};
