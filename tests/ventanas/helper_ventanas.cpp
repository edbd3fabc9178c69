/*
 * Seeds the taxpayer PEREZ JUAN, its registration filing and an October 2004 monthly return,
 * keeping each new key for the next insert. ConPerezJuan runs the base fixture first, then fixes
 * the date and seeds. TearDown undoes in reverse.
 */
#include "helper_ventanas.h"

#include "platform/AccesoDatos.h"
#include "platform/Entorno.h"
#include "platform/Ventana.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"

#include <QString>

namespace SemillaVentanas {

Contribuyente PerezJuan(AccesoDatos& d)
{
    Contribuyente c;
    d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"), QStringLiteral("OK"));
    // Read right after its insert, so it is this taxpayer's key; the filing below refers to it.
    c.cmd = d.UltimaClave();
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_FormCP01, "
                              "CP01_Contribuyente, CP01_CUIT, CP01_IngBrut) VALUES (%1, '1 - Inscripción', "
                              "#01/10/2004#, 1, 'PEREZ JUAN', '20-12345678/6', '901-234567/01')")
                   .arg(c.cmd),
               QStringLiteral("OK"));
    c.cp01 = d.UltimaClave();
    return c;
}

qlonglong Mensual(AccesoDatos& d, qlonglong cp01)
{
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, Sid_Año, Sid_Tramite, Sid_Tramite_Descrip) "
                              "VALUES (%1, 10, 2004, 4, 'Anticipo')")
                   .arg(cp01),
               QStringLiteral("OK"));
    return d.UltimaClave();
}

} // namespace SemillaVentanas

void ConPerezJuan::SetUp()
{
    ConBaseTemporal::SetUp();
    Ventana::FijarLineaDeComandos(QString());
    // Every window sees 09/11/2004 as today. TearDown clears this with a null QDate.
    Entorno::FijarHoy(QDate(2004, 11, 9));
    AccesoDatos& d = base->Datos();
    const SemillaVentanas::Contribuyente c = SemillaVentanas::PerezJuan(d);
    cmd = c.cmd;
    cp01 = c.cp01;
    sid = SemillaVentanas::Mensual(d, cp01); // a stored monthly return, whose registers open
}

void ConPerezJuan::TearDown()
{
    // The main window is deleted only if some test loaded it. The base TearDown runs only when a
    // database was made.
    if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
    Modulos::Olvidar();
    Entorno::FijarHoy(QDate());
    if (base) ConBaseTemporal::TearDown();
}
