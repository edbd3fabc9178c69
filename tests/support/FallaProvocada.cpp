#include "FallaProvocada.h"

#include "BaseTemporal.h"

#include "platform/Dialogos.h"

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

void BorrarConCadaFalla(const std::vector<BorradoEnVentana>& borrados, DiscoConFallas& disco, BaseTemporal& base,
                        Dlg::Guion& guion)
{
    for (const CasoFalla& f : CasosDeFalla())
        for (const BorradoEnVentana& b : borrados) {
            SCOPED_TRACE(std::string(b.nombre) + " / " + f.nombre);
            const QString antes = b.enPantalla();
            const qlonglong filas = base.Crudo().Contar(b.tabla);
            guion.Boton(Dlg::vbYes);
            {
                FallaProvocada falla(f.tipo, disco, base);
                ASSERT_TRUE(falla.Valida()) << falla.Error();
                b.borrar();
            }
            EXPECT_TRUE(FallaALaVista(*b.ventana, Dlg::ConMotivo(b.texto, f.causa)));
            EXPECT_EQ(b.enPantalla(), antes);
            EXPECT_EQ(base.Crudo().Contar(b.tabla), filas);
        }
}
