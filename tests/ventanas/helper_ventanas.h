#pragma once
// The taxpayer every window of these tests opens on: "PEREZ JUAN" with its
// registration filing and, where the registers must open, a stored monthly
// return.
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
