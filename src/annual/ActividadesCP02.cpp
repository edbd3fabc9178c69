/*
 * Builds the query of the activities a taxpayer has in force in a year and copies its rows into
 * the annual-tax grid array. CargarNuevasActividades turns the period into a year with AnioPeriodo
 * and refuses years outside AnioImportable without touching the database. It then runs the union
 * SentenciaActividades builds and, for each row, asks EtiquetaNegocio for the business prefix,
 * which may run a second query on the store table.
 */
#include "annual/ActividadesCP02.h"

#include "annual/ReglasCP02.h"
#include "platform/AccesoDatos.h"
#include "platform/Grilla.h"
#include "platform/VB.h"
#include "shell/AbrirModulos.h"

namespace CP02 {

qlonglong AnioPeriodo(const QString& periodo) { return AbrirModulos::ValorNumerico(periodo); }

bool AnioImportable(qlonglong anio) { return anio >= 1900 && anio <= 2100; }

// Each part reads one activity table. The three business parts tag their rows with a fixed "Com1:"
// to "Com3:", and the store part returns the store row's key. HAVING keeps a group only when its
// latest start is after its latest cessation, or when it never ceased. For 2022, an activity
// started 2018, ceased 2020 and restarted 2021 is kept, since 2021 > 2020.
QString SentenciaActividades(qlonglong cmdId, qlonglong anio)
{
    struct Parte {
        const char *select, *from, *groupBy;
    };
    static const Parte partes[] = {
        {"       SELECT Act_Codigo, 'Com1:' as NumNeg , Act_Denominacion as Denominacion, Act_Alicuota, Act_NumEmp, "
         "Act_BaseMinimo, Act_Exento ",
         " FROM Form_Cp01 INNER JOIN Form_Cp01_Act ON Form_Cp01.CP01_ID = Form_Cp01_Act.CP01_ID ",
         " Group by  'Com1:' , Act_Denominacion, Act_Codigo, Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Exento "},
        {" SELECT Act_Codigo, 'Com2:' as NumNeg, Act_Denominacion as Denominacion, Act_Alicuota, Act_NumEmp, "
         "Act_BaseMinimo, Act_Exento ",
         " FROM Form_Cp01 INNER JOIN Form_Cp01_Act2 ON Form_Cp01.CP01_ID = Form_Cp01_Act2.CP01_ID ",
         " Group by  'Com2:' , Act_Denominacion, Act_Codigo, Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Exento "},
        {" SELECT Act_Codigo, 'Com3:' as NumNeg, Act_Denominacion as Denominacion, Act_Alicuota, Act_NumEmp, "
         "Act_BaseMinimo, Act_Exento ",
         " FROM Form_Cp01 INNER JOIN Form_Cp01_Act3 ON Form_Cp01.CP01_ID = Form_Cp01_Act3.CP01_ID ",
         " Group by  'Com3:' , Act_Denominacion, Act_Codigo, Act_Alicuota, Act_NumEmp, Act_BaseMinimo, Act_Exento "},
        {" SELECT Act_Codigo, Form_Cp01_Comercios.Com_Com_ID , Act_Denominacion as Denominacion, Act_Alicuota, "
         "Act_NumEmp, Act_BaseMinimo, Act_Exento ",
         " FROM (Form_Cp01 INNER JOIN Form_Cp01_Comercios ON Form_Cp01.CP01_ID = Form_Cp01_Comercios.Cp01_ID) INNER "
         "JOIN Form_Cp01_Com_Act ON Form_Cp01_Comercios.Com_ID = Form_Cp01_Com_Act.Com_ID ",
         " GROUP BY  Form_Cp01_Comercios.Com_Com_ID, Act_Denominacion, Act_Codigo, Act_Alicuota, Act_NumEmp, "
         "Act_BaseMinimo, Act_Exento "},
    };
    const QString k = QString::number(cmdId), y = QString::number(anio);
    QStringList textos;
    for (const Parte& p : partes)
        textos << QString::fromLatin1(p.select) + QString::fromLatin1(p.from) +
                QStringLiteral(" Where Act_Fecha is not null AND Cmd_ID = ") + k + QStringLiteral(" ") +
                QStringLiteral("   AND Year(Act_Fecha) <= ") + y + QStringLiteral(" ") +
                QStringLiteral("   AND ( IsNull(Act_FhCese) <> 0 OR Year(Act_FhCese) < ") + y + QStringLiteral(") ") +
                QString::fromLatin1(p.groupBy) +
                QStringLiteral(" HAVING Max(Act_Fecha) > Max(Act_FhCese) or isNull(Max(Act_fhCese)) <> 0 ");
    // The ORDER BY sits after the last part and sorts the whole union by description.
    return textos.join(QStringLiteral(" Union All ")) + QStringLiteral(" ORDER BY Denominacion Asc ");
}

QString EtiquetaNegocio(AccesoDatos& datos, const QVariant& numNeg)
{
    const QString texto = VB::CStr(numNeg);
    // Business labels such as "Com2:" come back unchanged; only a store key needs the lookup. For
    // example, key 57 whose row holds store number 4 gives "Com4:".
    if (!VB::IsNumeric(texto)) return texto;
    Recordset rs;
    const QString sql = QStringLiteral("Select Com_Activ_ComerNum from Form_Cp01_Comercios Where Com_ID = ") +
        QString::number(AbrirModulos::ValorNumerico(texto));
    if (datos.AbrirConsulta(sql, rs) != 1 || rs.Eof()) return QStringLiteral("Com--:");
    return QStringLiteral("Com") + VB::CStr(rs.Campo(QStringLiteral("Com_Activ_ComerNum"))) + QStringLiteral(":");
}

Importacion CargarNuevasActividades(AccesoDatos& datos, qlonglong cmdId, const QString& periodo, XArrayDB& tabla)
{
    const qlonglong anio = AnioPeriodo(periodo);
    if (!AnioImportable(anio)) {
        ImpAnualConCeros(tabla);
        return Importacion::FueraDeRango;
    }
    Recordset rs;
    // The statement runs before the array is prepared, and the array is prepared whatever the
    // outcome, so a failed statement still leaves an emptied array.
    const int abierta = datos.AbrirConsulta(SentenciaActividades(cmdId, anio), rs);
    PrepararImpAnual(tabla);
    if (abierta != 1) return Importacion::Error;
    // With nothing in force, the prepared array stays as it is, without the 0 exemption marks the
    // loop writes.
    if (rs.Eof()) return Importacion::Hecha;
    // At most kFilasImpAnual activities are copied, and later result rows are not read. Once the
    // results run out, each remaining row gets only a 0 exemption mark.
    for (int f = 0; f < kFilasImpAnual; ++f) {
        if (rs.Eof()) {
            tabla.SetValue(f, ColExento, 0);
            continue;
        }
        tabla.SetValue(f, ColCodigo, VB::CStr(rs.Campo(QStringLiteral("Act_Codigo"))).trimmed());
        tabla.SetValue(f, ColActividad,
                       EtiquetaNegocio(datos, rs.Campo(QStringLiteral("NumNeg"))) +
                           VB::CStr(rs.Campo(QStringLiteral("Denominacion"))));
        // A yes/no mark is the number Jet writes for it (-1 or 0).
        const QVariant exento = rs.Campo(QStringLiteral("Act_Exento"));
        // A true Boolean becomes "-1" and a false one "0"; any other type goes through CStr
        // unchanged.
        tabla.SetValue(f, ColExento,
                       exento.typeId() == QMetaType::Bool ? QString::number(exento.toBool() ? -1 : 0)
                                                          : VB::CStr(exento));
        tabla.SetValue(f, ColAlicuota, VB::CStr(rs.Campo(QStringLiteral("Act_Alicuota"))));
        rs.MoveNext();
    }
    rs.Close();
    return Importacion::Hecha;
}

} // namespace CP02
