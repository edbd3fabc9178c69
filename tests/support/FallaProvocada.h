#pragma once
// The four faults the fault tables cause on the database from outside, each
// held while one object lives:
//
//   DiscoConFallas disco;  BaseTemporal base;          // the disk layer first
//   for (const CasoFalla& c : CasosDeFalla()) {
//       FallaProvocada f(c.tipo, disco, base);
//       ASSERT_TRUE(f.Valida()) << f.Error();
//       ... the write that must fail, then expect c.causa ...
//   }
#include "DiscoConFallas.h"
#include "FallasArchivo.h"

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class BaseTemporal;
class Ventana;
namespace Dlg {
class Guion;
}

enum class TipoFalla { Bloqueo, Lleno, Carpeta, Limite };

struct CasoFalla {
    const char* nombre;
    TipoFalla tipo;
    QString causa; // the data layer's words for it (MotivoFalla)
};

// Another program's lock, a full disk, a folder where the journal cannot be
// made, a file-size limit.
const std::vector<CasoFalla>& CasosDeFalla();

class FallaProvocada {
public:
    // `escriturasAntes`: for a full disk, the writes let through first.
    FallaProvocada(TipoFalla tipo, DiscoConFallas& disco, const BaseTemporal& base, int escriturasAntes = 0);
    ~FallaProvocada();
    FallaProvocada(const FallaProvocada&) = delete;
    FallaProvocada& operator=(const FallaProvocada&) = delete;
    bool Valida() const { return error_.isEmpty(); }
    std::string Error() const { return error_.toStdString(); }

private:
    DiscoConFallas& disco_;
    std::unique_ptr<BloqueoExterno> otro_;
    std::unique_ptr<CarpetaSoloLectura> soloLectura_;
    std::unique_ptr<LimiteTamano> limite_;
    QString error_;
};

// Another program holds the file and lets it go `soltarMs` after this is
// made, while the program's wait lasts up to `plazoMs`: a save or delete run
// meanwhile waits for the file and then goes through. The connection's former
// wait comes back at the end.
class BloqueoPasajero {
public:
    explicit BloqueoPasajero(BaseTemporal& base, int soltarMs = 400, int plazoMs = 6000);
    ~BloqueoPasajero();
    BloqueoPasajero(const BloqueoPasajero&) = delete;
    BloqueoPasajero& operator=(const BloqueoPasajero&) = delete;
    bool Valida() const { return otro_->Tomado(); }
    std::string Error() const { return otro_->Error().toStdString(); }
    int Soltar() const { return soltarMs_; }

private:
    BaseTemporal& base_;
    std::unique_ptr<BloqueoExterno> otro_;
    int soltarMs_ = 0;
    int plazoAntes_ = 0;
};

// Whether the window's status strip shows `texto` (its "\r\n" as line breaks)
// as a failure: visible, with no timer to hide it, every line inside the
// strip and the strip inside the window.
::testing::AssertionResult FallaALaVista(const Ventana& v, const QString& texto);

// A fixture with the disk layer made before the set-up makes the database.
template <class Base>
class ConDiscoConFallas : public Base {
protected:
    DiscoConFallas disco; // inert until armed
};

// A window's delete that tells its failure in the status strip.
struct BorradoEnVentana {
    const char* nombre;
    Ventana* ventana;
    QString texto; // the window's own text before the cause
    std::function<QString()> enPantalla; // what shows the record
    std::function<void()> borrar; // asks, then deletes on Yes
    QString tabla;
};

// Each delete under each fault, answered Yes: the failure with its cause shown
// whole in the strip, the record still on screen, nothing removed.
void BorrarConCadaFalla(const std::vector<BorradoEnVentana>& borrados, DiscoConFallas& disco, BaseTemporal& base,
                        Dlg::Guion& guion);
// Each delete, answered Yes, while another program holds the file for a
// moment (BloqueoPasajero): it waits, then deletes, and tells no failure.
void BorrarTrasEspera(const std::vector<BorradoEnVentana>& borrados, BaseTemporal& base, Dlg::Guion& guion);
