#pragma once
// The taxpayer every window of these tests opens on: "PEREZ JUAN" with its
// registration filing and, where the registers must open, a stored monthly
// return.
#include "support/BaseTemporal.h"

#include <QtGlobal>

class AccesoDatos;

namespace SemillaVentanas {

struct Contribuyente {
    qlonglong cmd = 0, cp01 = 0;
};

// The taxpayer and its registration filing of 01/10/2004.
Contribuyente PerezJuan(AccesoDatos& datos);
// A stored monthly return (October 2004, an advance) of that filing: its key.
qlonglong Mensual(AccesoDatos& datos, qlonglong cp01);

} // namespace SemillaVentanas

// The windows' fixture: a fresh database holding that taxpayer, its filing
// and its stored monthly return, today 09/11/2004, no command line; the main
// window, if made, and the registered modules are let go afterwards. A real-X
// fixture checks for its X server (REQUIERE_EVENTOS_X) before SetUp.
class ConPerezJuan : public ConBaseTemporal {
protected:
    void SetUp() override;
    void TearDown() override;
    qlonglong cmd = 0, cp01 = 0, sid = 0;
};
