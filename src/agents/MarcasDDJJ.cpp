/*
 * Reads and guards the two declaration marks of any payment or register row, building every column
 * name from a prefix so that one query serves every table. Leer maps a row to one of the Marcas
 * states; BorrarSinMarcas calls Leer inside a Transaccion and deletes only a Libre row, confirming
 * the transaction last.
 */
#include "agents/MarcasDDJJ.h"

#include "platform/AccesoDatos.h"
#include "platform/Transaccion.h"
#include "platform/VB.h"

namespace MarcasDDJJ {

namespace {
// The prefix "AgRet" with "ID" gives "AgRet_ID".
QString Columna(const char* prefijo, const char* nombre)
{
    return QString::fromUtf8(prefijo) + QLatin1Char('_') + QLatin1String(nombre);
}
} // namespace

Marcas Leer(AccesoDatos& datos, const char* tabla, const char* prefijo, qlonglong clave)
{
    Marcas m;
    Recordset rs;
    const QString fecha = Columna(prefijo, "FechaDDJJ"), periodo = Columna(prefijo, "Periodo_DDJJOutDate");
    const QString sql = QStringLiteral("Select %1, %2 From %3 Where %4 = ?")
                            .arg(fecha, periodo, QString::fromUtf8(tabla), Columna(prefijo, "ID"));
    // A failed open and a recordset that is not left open both count as unread, so estado stays
    // ErrorLectura.
    if (datos.AbrirConsulta(sql, rs, {clave}) != 1 || rs.State() != Recordset::adStateOpen) {
        m.motivo = datos.UltimoError();
        return m;
    }
    m.estado = rs.Eof() ? Marcas::Borrada : Marcas::Libre;
    if (!rs.Eof()) {
        const QVariant f = rs.Campo(fecha);
        const QString p = rs.Texto(periodo);
        // The date is checked first, so a row carrying both marks is reported as Declarada, with
        // periodo left empty.
        if (!f.isNull() && f.isValid()) {
            m.estado = Marcas::Declarada;
            m.fecha = f.typeId() == QMetaType::QDateTime ? VB::CStr(f.toDateTime().date()) : VB::CStr(f.toDate());
        } else if (!p.isEmpty()) {
            m.estado = Marcas::Tardia;
            m.periodo = p;
        }
    }
    rs.Close();
    return m;
}

bool Declarada(const Marcas& m) { return m.estado == Marcas::Declarada || m.estado == Marcas::Tardia; }

Borrado BorrarSinMarcas(AccesoDatos& datos, const char* tabla, const char* prefijo, qlonglong clave)
{
    Borrado b;
    Transaccion t(datos);
    // A transaction that cannot begin reports Libre, so callers see a failed delete with a reason
    // rather than a refusal by marks.
    if (!t.Iniciada()) {
        b.marcas.estado = Marcas::Libre;
        b.motivo = t.Error();
        return b;
    }
    b.marcas = Leer(datos, tabla, prefijo, clave);
    if (b.marcas.estado != Marcas::Libre) return b; // rolled back on leaving
    const QString sql =
        QStringLiteral("Delete from %1 Where %2 = ?").arg(QString::fromUtf8(tabla), Columna(prefijo, "ID"));
    // Ejecutar is passed "OK", and any result other than "OK" (compared ignoring case) is taken as
    // a failed delete.
    if (datos.Ejecutar(sql, QStringLiteral("OK"), {clave}).compare(QLatin1String("OK"), Qt::CaseInsensitive) != 0) {
        b.motivo = datos.UltimoError();
        return b;
    }
    // The delete counts only once the commit succeeds; otherwise hecho stays false and motivo
    // holds the reason.
    if (!t.Confirmar()) {
        b.motivo = t.Error();
        return b;
    }
    b.hecho = true;
    return b;
}

} // namespace MarcasDDJJ
