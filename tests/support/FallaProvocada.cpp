#include "FallaProvocada.h"

#include "BaseTemporal.h"

const std::vector<CasoFalla>& CasosDeFalla()
{
    using namespace MotivoFalla;
    static const std::vector<CasoFalla> casos = {
        {"bloqueo de otro programa", TipoFalla::Bloqueo, kBloqueo},
        {"disco lleno", TipoFalla::Lleno, kLleno},
        {"carpeta de sólo lectura", TipoFalla::Carpeta, kCarpeta},
        {"límite de tamaño de archivo", TipoFalla::Limite, kLimite},
    };
    return casos;
}

FallaProvocada::FallaProvocada(TipoFalla tipo, DiscoConFallas& disco, const BaseTemporal& base, int escriturasAntes)
    : disco_(disco)
{
    switch (tipo) {
    case TipoFalla::Bloqueo:
        otro_ = std::make_unique<BloqueoExterno>(base.Archivo());
        if (!otro_->Tomado()) error_ = otro_->Error();
        break;
    case TipoFalla::Lleno:
        disco_.FallarDespuesDe(escriturasAntes);
        break;
    case TipoFalla::Carpeta:
        soloLectura_ = std::make_unique<CarpetaSoloLectura>(base.Carpeta());
        if (!soloLectura_->Valida()) error_ = soloLectura_->Motivo();
        break;
    case TipoFalla::Limite:
        limite_ = std::make_unique<LimiteTamano>();
        break;
    }
}

FallaProvocada::~FallaProvocada() { disco_.Desarmar(); }
