/*
 * Inserts one collection row under a registration row and returns its key. The counterpart's name,
 * tax numbers, street, date, invoice and figures come from the Percepcion value. The rest of the
 * address and the agent number are fixed in the statement.
 */
#include "helper_percepcion.h"

#include "platform/AccesoDatos.h"

qlonglong NuevaPercepcion(AccesoDatos& datos, qlonglong cp01, const Percepcion& p)
{
    // Only the ten bound values come from `p`; '5678/9' and the address literals are the same for
    // every row.
    datos.Ejecutar(QStringLiteral("INSERT INTO Form_AgentPercepcion (CP01_ID, AgPer_NumAgPercep, AgPer_Contribuyente, "
                                  "AgPer_CUIT, AgPer_IBrutos, AgPer_Domicilio, AgPer_DomNumero, AgPer_CodPostal, "
                                  "AgPer_Localidad, AgPer_Provincia, AgPer_Telefono, AgPer_Fecha_Percepcion, "
                                  "AgPer_NumFactura, AgPer_BaseImp, AgPer_Alicuota, AgPer_Imp_Percibido) "
                                  "VALUES (?, '5678/9', ?, ?, ?, ?, '100', '4000', 'CAPITAL', 'VALDORA', '4556677', "
                                  "?, ?, ?, ?, ?)"),
                   QStringLiteral("OK"),
                   {cp01, p.nombre, p.cuit, p.ingBrutos, p.calle, p.fecha, p.factura, p.base, p.alicuota, p.importe});
    return datos.UltimaClave();
}
