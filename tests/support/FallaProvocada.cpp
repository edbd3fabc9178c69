/*
 * Builds the four external faults and runs a window's deletes under them. CasosDeFalla pairs each
 * fault type with a name and the data layer's cause text. FallaProvocada sets up one fault for its
 * own lifetime and keeps the reason whenever the setup does not take. BorrarConCadaFalla crosses
 * every case with every delete and checks that nothing on screen or in the table changed.
 * BorrarTrasEspera holds the file briefly from outside, with a longer connection wait, and checks
 * that each delete waited and then went through.
 */
#include "FallaProvocada.h"

#include "BaseTemporal.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/EsperaDatos.h"
#include "platform/Ventana.h"

#include <QElapsedTimer>

const std::vector<CasoFalla>& CasosDeFalla()
{
    using namespace MotivoFalla;
    // Built once on the first call, so the returned reference stays valid for the whole run.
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
    // Only the Bloqueo and Carpeta cases can leave a reason in error_; for Lleno and Limite,
    // Valida always holds.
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

// The disk layer is disarmed whatever the type. The lock, folder and limit helpers are undone
// after this, as the members are destroyed.
FallaProvocada::~FallaProvocada() { disco_.Desarmar(); }

void BorrarConCadaFalla(const std::vector<BorradoEnVentana>& borrados, DiscoConFallas& disco, BaseTemporal& base,
                        Dlg::Guion& guion)
{
    for (const CasoFalla& f : CasosDeFalla())
        for (const BorradoEnVentana& b : borrados) {
            SCOPED_TRACE(std::string(b.nombre) + " / " + f.nombre);
            // The screen text and row count are read before the fault, so the checks below can
            // show that the failed delete changed neither.
            const QString antes = b.enPantalla();
            const qlonglong filas = base.Crudo().Contar(b.tabla);
            // The Yes answer is queued before each delete, because borrar asks first.
            guion.Boton(Dlg::vbYes);
            {
                // The inner scope lifts the fault before the checks, so the count read below is
                // not hit by the lock or the full disk.
                FallaProvocada falla(f.tipo, disco, base);
                ASSERT_TRUE(falla.Valida()) << falla.Error();
                b.borrar();
            }
            EXPECT_TRUE(FallaALaVista(*b.ventana, Dlg::ConMotivo(b.texto, f.causa)));
            EXPECT_EQ(b.enPantalla(), antes);
            EXPECT_EQ(base.Crudo().Contar(b.tabla), filas);
        }
}

BloqueoPasajero::BloqueoPasajero(BaseTemporal& base, int soltarMs, int plazoMs)
    : base_(base), otro_(std::make_unique<BloqueoExterno>(base.Archivo())), soltarMs_(soltarMs)
{
    sqlite3* db = base_.Datos().Manejador();
    // The connection's wait is saved and replaced by plazoMs, which by default (6000 ms) outlasts
    // the 400 ms before the other program lets go.
    plazoAntes_ = EsperaDatos::Plazo(db);
    EsperaDatos::FijarPlazo(db, plazoMs);
    // The release is scheduled only when the lock was taken; otherwise Valida is false.
    if (otro_->Tomado()) otro_->SoltarEn(soltarMs);
}

BloqueoPasajero::~BloqueoPasajero()
{
    otro_.reset();
    EsperaDatos::FijarPlazo(base_.Datos().Manejador(), plazoAntes_);
}

void BorrarTrasEspera(const std::vector<BorradoEnVentana>& borrados, BaseTemporal& base, Dlg::Guion& guion)
{
    for (const BorradoEnVentana& b : borrados) {
        SCOPED_TRACE(b.nombre);
        const qlonglong filas = base.Crudo().Contar(b.tabla);
        guion.Boton(Dlg::vbYes);
        QElapsedTimer reloj;
        {
            BloqueoPasajero otro(base);
            ASSERT_TRUE(otro.Valida()) << otro.Error();
            // The release was scheduled at construction, slightly before this start. So with
            // soltarMs 400, the delete may measure a little under 400 ms, and the 50 ms slack
            // accepts any time from 350 ms.
            reloj.start();
            b.borrar();
            EXPECT_GE(reloj.elapsed(), otro.Soltar() - 50) << "it did not wait for the file";
        }
        EXPECT_FALSE(b.ventana->FallaVisible()) << b.ventana->Mensaje()->property("text").toString().toStdString();
        // A smaller count shows that the delete went through after the wait.
        EXPECT_LT(base.Crudo().Contar(b.tabla), filas);
    }
}
