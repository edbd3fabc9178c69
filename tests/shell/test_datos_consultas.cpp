// The data-access component over the program's own tables: statements that
// join a filing with its documents, and editable recordsets over joins and
// column aliases, as the monthly, agents' and credit-note windows send them.
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "shell/Esquema.h"
#include "support/BaseTemporal.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Passed as the second argument of every Ejecutar call and compared with its result, so each
// statement run in these tests is checked against this same string.
const QString ok = QStringLiteral("OK");

// Fixture over the temporary base: it adds two CMD rows, ALFA and BETA, and three Form_Cp01
// filings. Two of them belong to ALFA and are kept in insertion order in filings; BETA's one is
// kept in filingOtro.
class Consultas : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        // The parent setup has to run first, because base is used on the next line.
        ConBaseTemporal::SetUp();
        AccesoDatos& d = base->Datos();
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('ALFA')"), ok), ok);
        // UltimaClave is read right after each insert and before the next statement, so each
        // stored key is that of the row just inserted.
        cmd = d.UltimaClave();
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('BETA')"), ok), ok);
        otroCmd = d.UltimaClave();
        // Two filings of the taxpayer: the documents hang on the older one.
        for (const char* nombre : {"ALFA PRIMERA", "ALFA SEGUNDA"}) {
            ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Contribuyente) VALUES (?, ?)"), ok,
                                 {cmd, QString::fromLatin1(nombre)}),
                      ok);
            filings << d.UltimaClave();
        }
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Contribuyente) VALUES (?, 'BETA')"),
                             ok, {otroCmd}),
                  ok);
        filingOtro = d.UltimaClave();
    }

    // Reads one value through Crudo rather than AccesoDatos, so the checks see what the table
    // holds and not what a recordset still shows.
    QVariant valor(const QString& sql) { return base->Crudo().Valor(sql); }

    // Keys filled by SetUp; they stay zero until it runs.
    qlonglong cmd = 0, otroCmd = 0, filingOtro = 0;
    // filings[0] is "ALFA PRIMERA" and filings[1] is "ALFA SEGUNDA", in that order.
    QList<qlonglong> filings;
};

// A window's "CP01" boxes: a hidden key label and the name.
struct VentanaCp01 {
    // Declared before id and nombre so it is built before their initializers pass &w. As the Qt
    // parent it owns both boxes and deletes them with itself.
    QWidget w;
    QLabel* id = new QLabel(&w);
    QLineEdit* nombre = new QLineEdit(&w);
    VentanaCp01()
    {
        // The DataField property names the column each box shows. The tests expect ListaCampos and
        // CargarControles to fill id from CP01_ID and nombre from CP01_Contribuyente.
        id->setProperty("DataField", QStringLiteral("CP01_ID"));
        nombre->setProperty("DataField", QStringLiteral("CP01_Contribuyente"));
    }
};

// For each of four document tables, a document is hung on filings[0]. A select over Form_Cp01
// joined to that table, where both have CP01_ID, must then fill the boxes with that filing's key
// and name and show no dialog.
TEST_F(Consultas, TheFilingOfADocumentLoadsOverAJoinThatSharesItsKey)
{
    AccesoDatos& d = base->Datos();
    const qlonglong primera = filings[0];
    struct Caso {
        const char* tabla;
        const char* clave;
        const char* alta;
    };
    // Each case gives the table, its key column and an insert that binds CP01_ID to the first
    // filing.
    const Caso casos[] = {
        {"Form_Sid3", "Sid_ID", "INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes) VALUES (?, 4)"},
        {"Form_ARP", "ARP_ID", "INSERT INTO Form_ARP (CP01_ID, Arp_Operacion) VALUES (?, 'Retención')"},
        {"Form_AgentRetencion", "AgRet_ID",
         "INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_Contribuyente) VALUES (?, 'CLIENTE')"},
        {"Form_AgentPercepcion", "AgPer_ID",
         "INSERT INTO Form_AgentPercepcion (CP01_ID, AgPer_Contribuyente) VALUES (?, 'CLIENTE')"},
    };
    for (const Caso& c : casos) {
        // Labels any failure inside the loop with the table name.
        SCOPED_TRACE(c.tabla);
        ASSERT_EQ(d.Ejecutar(QString::fromLatin1(c.alta), ok, {primera}), ok) << d.UltimoError().toStdString();
        const qlonglong doc = d.UltimaClave();
        VentanaCp01 v;
        // Builds the select list from the window's boxes under the "CP01" prefix. CP01_ID exists
        // on both sides of the join, so the list has to resolve to a single column for the query
        // to run.
        const QString lista = d.ListaCampos(&v.w, QStringLiteral("CP01"));
        // For Form_Sid3 with document key 5, the text ends "WHERE Form_Sid3.Sid_ID = 5". Selecting
        // by document key means the expected filing is filings[0], never filings[1].
        const QString sql = QStringLiteral("Select ") + lista + QStringLiteral("  FROM Form_Cp01 INNER JOIN ") +
            QLatin1String(c.tabla) + QStringLiteral(" ON Form_Cp01.CP01_ID = ") + QLatin1String(c.tabla) +
            QStringLiteral(".CP01_ID  WHERE ") + QLatin1String(c.tabla) + QLatin1Char('.') + QLatin1String(c.clave) +
            QStringLiteral(" = ") + QString::number(doc);
        // Records every dialog shown while it lives; an empty Preguntas means the load showed no
        // message.
        Dlg::Guion guion;
        EXPECT_TRUE(d.CargarControles(&v.w, sql, QStringLiteral("CP01"))) << d.UltimoError().toStdString();
        EXPECT_TRUE(guion.Preguntas().empty());
        EXPECT_EQ(v.id->text(), QString::number(primera));
        EXPECT_EQ(v.nombre->text(), QStringLiteral("ALFA PRIMERA"));
    }

    // The same with aliases for the tables, a condition on the shared name and a
    // sub-query whose own names stay as written.
    Recordset rs;
    // CP01_ID is unqualified in the select list and the outer WHERE, although aliases C and S both
    // have it, while the sub-query's CP01_ID refers to Form_Sid3 alone. Only the Sid3 row with
    // month 4 on filings[0] matches, so exactly one row comes back.
    ASSERT_EQ(d.AbrirConsulta(QStringLiteral("Select CP01_ID, CMD_ID, Sid_Mes FROM Form_Cp01 C INNER JOIN Form_Sid3 S "
                                             "ON C.CP01_ID = S.CP01_ID WHERE CP01_ID IN (Select CP01_ID From "
                                             "Form_Sid3 Where Sid_Mes = 4) AND CMD_ID = ?"),
                              rs, {cmd}),
              1)
        << d.UltimoError().toStdString();
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Campo(QStringLiteral("CP01_ID")).toLongLong(), primera);
    // A join that names its shared column itself is left as written.
    ASSERT_EQ(d.AbrirConsulta(QStringLiteral("Select CP01_ID, Sid_Mes FROM Form_Cp01 INNER JOIN Form_Sid3 USING "
                                             "(CP01_ID) WHERE CP01_ID = ?"),
                              rs, {primera}),
              1)
        << d.UltimoError().toStdString();
    EXPECT_EQ(rs.RecordCount(), 1);
}

// A load that names the missing column NoHay returns false and sets HuboError. It shows exactly
// one message that starts with the read-failure text and names the column. The box written
// beforehand keeps "ESCRITO".
TEST_F(Consultas, AFailedLoadIsSaidAndLeavesTheBoxesAsTheyWere)
{
    AccesoDatos& d = base->Datos();
    VentanaCp01 v;
    v.nombre->setText(QStringLiteral("ESCRITO"));
    // Created before the call so the failure dialog is captured.
    Dlg::Guion guion;
    EXPECT_FALSE(d.CargarControles(&v.w, QStringLiteral("Select CP01_Contribuyente, NoHay FROM Form_Cp01"),
                                   QStringLiteral("CP01")));
    EXPECT_TRUE(d.HuboError());
    ASSERT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_TRUE(guion.Ultima().texto.startsWith(QStringLiteral("No se pudieron leer los datos...")));
    EXPECT_TRUE(guion.Ultima().texto.contains(QStringLiteral("NoHay")));
    EXPECT_EQ(v.nombre->text(), QStringLiteral("ESCRITO"));
}

// An editable select over CMD, Form_Cp01 and Form_AgentCredito, with aliases on nearly every
// column, must write changes made through the aliases into the credit table only.
TEST_F(Consultas, TheCreditNoteListWritesThroughItsAliasesToTheCreditRowOnly)
{
    AccesoDatos& d = base->Datos();
    // Two dated credit notes for ALFA's first filing; these are the rows the query below returns.
    for (const char* f : {"0000001", "0000002"})
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_AgentCredito (CP01_ID, AgCre_NumFactura, "
                                            "AgCre_Importe, AgCre_Fecha) VALUES (?, ?, 10, ?)"),
                             ok, {filings[0], QString::fromLatin1(f), QDate(2003, 4, 15)}),
                  ok);
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_AgentCredito (CP01_ID, AgCre_NumFactura) VALUES (?, 'X')"),
                         ok, {filingOtro}),
              ok);
    // The aliases include accented names such as Número and Teléfono. Rows are filtered by ALFA's
    // CMD_ID and AgCre_Impreso = False; the row order follows AgCre_ID Desc.
    const QString sql =
        QStringLiteral("Select AgCre_ID, AgCre_Impreso as Impreso, AgCre_NumFactura as NumFactura, AgCre_BaseImp as "
                       "BaseImp, AgCre_Importe as Importe,  AgCre_Fecha as Fecha, AgCre_Contribuyente as "
                       "Contribuyente, AgCre_Domicilio as Domicilio, AgCre_DomNumero as Número, AgCre_Telefono as "
                       "Teléfono,  AgCre_ImporteNC as ImporteNC, AgCre_DDJJNumForm as DDJJ_Num, AgCre_DDJJFechaPres "
                       "as DDJJ_Fecha  From ((CMD Inner Join Form_Cp01 CP01    ON  CMD.CMD_ID = CP01.CMD_ID) Inner "
                       "Join Form_AgentCredito as A       ON CP01.CP01_ID = A.CP01_ID)  Where CMD.CMD_ID = ") +
        QString::number(cmd) + QStringLiteral("   AND AgCre_Impreso = False  Order By AgCre_ID Desc ");
    Recordset rs;
    // Returns 1 on a successful open, as every editable open in this file asserts.
    ASSERT_EQ(d.AbrirConsultaEditable(sql, rs), 1) << d.UltimoError().toStdString();
    ASSERT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Campo(QStringLiteral("Fecha")).toDate(), QDate(2003, 4, 15));
    // The first row's key is kept to check that stored row directly later on.
    const qlonglong primero = rs.Campo(QStringLiteral("AgCre_ID")).toLongLong();
    rs.Poner(QStringLiteral("NumFactura"), QStringLiteral("0000009"));
    rs.Poner(QStringLiteral("Importe"), QStringLiteral("12,50"));
    rs.Poner(QStringLiteral("Número"), QStringLiteral("0012"));
    Dlg::Guion guion;
    // The recordset shows the new value after Update, as the next line checks.
    ASSERT_TRUE(rs.Update()) << d.UltimoError().toStdString();
    EXPECT_EQ(rs.Campo(QStringLiteral("NumFactura")).toString(), QStringLiteral("0000009"));
    rs.MoveNext();
    rs.Poner(QStringLiteral("Impreso"), true);
    rs.MoveFirst(); // moving on writes the pending change
    EXPECT_TRUE(guion.Preguntas().empty());

    // Shared tail for the direct reads of the first row by its key.
    const QString donde = QStringLiteral(" FROM Form_AgentCredito WHERE AgCre_ID = %1").arg(primero);
    EXPECT_EQ(valor(QStringLiteral("SELECT AgCre_NumFactura") + donde).toString(), QStringLiteral("0000009"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("SELECT AgCre_Importe") + donde).toDouble(), 12.5);
    EXPECT_EQ(valor(QStringLiteral("SELECT AgCre_DomNumero") + donde).toString(), QStringLiteral("0012"));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso = -1")), 1);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_NumFactura = 'X'")), 1);
    // CMD is part of the join but is never written; its name stays "ALFA".
    EXPECT_EQ(valor(QStringLiteral("SELECT CMD_Contribuyente FROM CMD WHERE CMD_ID = %1").arg(cmd)).toString(),
              QStringLiteral("ALFA"));
}

// Marks ALFA's April retentions with a declaration through a join with Form_Cp01, filtered by
// CMD_ID. BETA's retention and the filing rows must stay as they were.
TEST_F(Consultas, TheDeclarationMarksOnlyTheTaxpayersRowsOfTheJoin)
{
    AccesoDatos& d = base->Datos();
    // One April retention for each of the three filings; two of them belong to ALFA.
    for (qlonglong f : {filings[0], filings[1], filingOtro})
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_Contribuyente, "
                                            "AgRet_Fecha_Retencion) VALUES (?, 'C', ?)"),
                             ok, {f, QDate(2003, 4, 10)}),
                  ok);
    // Written as the windows write them: by taxpayer, through the registration rows.
    Recordset rs;
    // CMD_ID exists only in Form_Cp01, so the taxpayer filter reaches the retentions through the
    // join. The #m/d/yyyy# literals bound the date to April 2003.
    ASSERT_EQ(d.AbrirConsultaEditable(
                  QStringLiteral("Select AgRet_ID, AgRet_FechaDDJJ, AgRet_DDJJNumForm, AgRet_DDJJFechaPres From "
                                 "Form_AgentRetencion INNER JOIN Form_Cp01 ON Form_AgentRetencion.CP01_ID = "
                                 "Form_Cp01.CP01_ID Where CMD_ID = %1 AND AgRet_Fecha_Retencion >= #4/1/2003# AND "
                                 "AgRet_Fecha_Retencion <= #4/30/2003# AND AgRet_Periodo_DDJJOutDate is null")
                      .arg(cmd),
                  rs),
              1)
        << d.UltimoError().toStdString();
    ASSERT_EQ(rs.RecordCount(), 2);
    // Each row is written with its own Update before moving on.
    for (; !rs.Eof(); rs.MoveNext()) {
        rs.Poner(QStringLiteral("AgRet_FechaDDJJ"), QDate(2003, 5, 2));
        rs.Poner(QStringLiteral("AgRet_DDJJNumForm"), QStringLiteral("1234567"));
        rs.Poner(QStringLiteral("AgRet_DDJJFechaPres"), QDate(2003, 5, 2));
        ASSERT_TRUE(rs.Update()) << d.UltimoError().toStdString();
    }
    // Both of ALFA's rows carry the form number, while BETA's row still has NULL.
    EXPECT_EQ(
        base->Crudo().Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("AgRet_DDJJNumForm = '1234567'")),
        2);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion"),
                                   QStringLiteral("AgRet_DDJJNumForm IS NULL AND CP01_ID = %1").arg(filingOtro)),
              1);
    // Nothing of the registration rows changed.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01"), QStringLiteral("CMD_ID = %1").arg(cmd)), 2);
}

// One Update on a row drawn from two tables writes both of them. If either write fails, neither
// stays.
TEST_F(Consultas, ColumnsOfTwoTablesChangeTogetherOrNotAtAll)
{
    AccesoDatos& d = base->Datos();
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_ARP (CP01_ID, Arp_Operacion) VALUES (?, 'Retención')"), ok,
                         {filings[0]}),
              ok);
    // Qualified columns from both tables, so one recordset row spans Form_Cp01 and Form_ARP.
    const QString sql = QStringLiteral("Select C.CP01_Contribuyente, A.Arp_NumFormulario From Form_Cp01 C INNER JOIN "
                                       "Form_ARP A ON C.CP01_ID = A.CP01_ID");
    Recordset rs;
    ASSERT_EQ(d.AbrirConsultaEditable(sql, rs), 1) << d.UltimoError().toStdString();
    rs.Poner(QStringLiteral("CP01_Contribuyente"), QStringLiteral("NUEVO"));
    rs.Poner(QStringLiteral("Arp_NumFormulario"), QStringLiteral("7654321"));
    ASSERT_TRUE(rs.Update()) << d.UltimoError().toStdString();
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CP01_Contribuyente FROM Form_Cp01 WHERE CP01_ID = %1").arg(filings[0])).toString(),
        QStringLiteral("NUEVO"));
    // Form_ARP holds only the row inserted above, so no condition is needed.
    EXPECT_EQ(valor(QStringLiteral("SELECT Arp_NumFormulario FROM Form_ARP")).toString(), QStringLiteral("7654321"));

    // The payment refuses: the filing's change goes back too.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE UPDATE ON Form_ARP BEGIN SELECT "
                                                      "RAISE(ABORT, 'pago rechazado'); END")));
    // A trigger now aborts every update of Form_ARP. The Update fails with the trigger's text, and
    // Form_Cp01 still holds "NUEVO" instead of "OTRO", so the filing's write was undone along with
    // the payment's.
    ASSERT_EQ(d.AbrirConsultaEditable(sql, rs), 1);
    rs.Poner(QStringLiteral("CP01_Contribuyente"), QStringLiteral("OTRO"));
    rs.Poner(QStringLiteral("Arp_NumFormulario"), QStringLiteral("1111111"));
    EXPECT_FALSE(rs.Update());
    EXPECT_TRUE(d.UltimoError().contains(QStringLiteral("pago rechazado")));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT CP01_Contribuyente FROM Form_Cp01 WHERE CP01_ID = %1").arg(filings[0])).toString(),
        QStringLiteral("NUEVO"));
}

// Each case opens successfully but refuses its write. Update returns false, sets HuboError with a
// reason naming the case, shows one save-failure dialog and stores nothing.
TEST_F(Consultas, AColumnThatCannotBeWrittenIsRefusedWithAMessageAndNothingIsWritten)
{
    AccesoDatos& d = base->Datos();
    // The one credit note, numbered '0000001'; every case must leave that number in place.
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_AgentCredito (CP01_ID, AgCre_BaseImp, AgCre_NumFactura) "
                                        "VALUES (?, 100, '0000001')"),
                         ok, {filings[0]}),
              ok);
    struct Caso {
        const char* sql;
        const char* columna;
        const char* motivo;
    };
    // Each case gives the query, the column to write and the text the error must contain.
    const Caso casos[] = {
        // A computed column, next to one that could be written.
        {"Select AgCre_NumFactura as NumFactura, AgCre_BaseImp * 2 as Doble From Form_AgentCredito", "Doble", "Doble"},
        // A name the query does not have.
        {"Select AgCre_NumFactura as NumFactura From Form_AgentCredito", "AgCre_Importe", "AgCre_Importe"},
        // Rows that are no table's rows.
        {"Select AgCre_NumFactura as NumFactura, Count(*) as N From Form_AgentCredito Group By AgCre_NumFactura", "N",
         "no son filas de una tabla"},
        // A table joined with itself.
        {"Select A.AgCre_NumFactura as NumFactura From Form_AgentCredito A INNER JOIN Form_AgentCredito B ON "
         "A.AgCre_ID = B.AgCre_ID",
         "NumFactura", "dos veces"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql);
        Recordset rs;
        ASSERT_EQ(d.AbrirConsultaEditable(QString::fromLatin1(c.sql), rs), 1) << d.UltimoError().toStdString();
        if (rs.IndiceCampo(QStringLiteral("NumFactura")) >= 0 &&
            QLatin1String(c.columna) != QLatin1String("NumFactura"))
            rs.Poner(QStringLiteral("NumFactura"), QStringLiteral("0000009"));
        // The value 5 goes into the column that cannot be written.
        rs.Poner(QString::fromLatin1(c.columna), 5);
        Dlg::Guion guion;
        EXPECT_FALSE(rs.Update());
        EXPECT_TRUE(d.HuboError());
        EXPECT_TRUE(d.UltimoError().contains(QString::fromLatin1(c.motivo))) << d.UltimoError().toStdString();
        // Exactly one dialog per refused write.
        ASSERT_EQ(guion.Preguntas().size(), 1u);
        EXPECT_TRUE(guion.Ultima().texto.startsWith(QStringLiteral("No se pudieron guardar los datos...")));
        EXPECT_EQ(valor(QStringLiteral("SELECT AgCre_NumFactura FROM Form_AgentCredito")).toString(),
                  QStringLiteral("0000001"));
        EXPECT_TRUE(rs.Update()); // the refusal is not carried to the next write
    }
}

// A new row added to a two-table join is inserted into Form_ARP only. A new row that also sets a
// Form_Cp01 column is refused.
TEST_F(Consultas, ANewRowOfAJoinBelongsToOneTable)
{
    AccesoDatos& d = base->Datos();
    Recordset rs;
    // Form_ARP has no rows yet, so this opens an empty result that still has the join's columns.
    ASSERT_EQ(
        d.AbrirConsultaEditable(QStringLiteral("Select A.ARP_ID, A.CP01_ID, A.Arp_Operacion, C.CP01_Contribuyente "
                                               "From Form_ARP A INNER JOIN Form_Cp01 C ON A.CP01_ID = C.CP01_ID "
                                               "Where A.ARP_ID = 0"),
                                rs),
        1)
        << d.UltimoError().toStdString();
    // Only Form_ARP columns are set. Update inserts the row and fills ARP_ID with the new key.
    rs.AddNew();
    rs.Poner(QStringLiteral("CP01_ID"), filings[1]);
    rs.Poner(QStringLiteral("Arp_Operacion"), QStringLiteral("Percepción"));
    ASSERT_TRUE(rs.Update()) << d.UltimoError().toStdString();
    EXPECT_GT(rs.Campo(QStringLiteral("ARP_ID")).toLongLong(), 0);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_ARP"), QStringLiteral("CP01_ID = %1").arg(filings[1])), 1);

    // This row mixes in CP01_Contribuyente from Form_Cp01. Update refuses with one dialog, and
    // Form_ARP still has only the first row.
    rs.AddNew();
    rs.Poner(QStringLiteral("Arp_Operacion"), QStringLiteral("Retención"));
    rs.Poner(QStringLiteral("CP01_Contribuyente"), QStringLiteral("NO"));
    Dlg::Guion guion;
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(guion.Preguntas().size(), 1u);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_ARP")), 1);
}

// Table names are accepted regardless of case, as "form_agentretencion" shows. SQLite's own
// sqlite_master and a name carrying a second statement are refused.
TEST(TablaPermitida, OnlyTheProgramsTables)
{
    EXPECT_TRUE(Esquema::TablaPermitida(QStringLiteral("Retenciones")));
    EXPECT_TRUE(Esquema::TablaPermitida(QStringLiteral("form_agentretencion")));
    EXPECT_FALSE(Esquema::TablaPermitida(QStringLiteral("sqlite_master")));
    EXPECT_FALSE(Esquema::TablaPermitida(QStringLiteral("CMD; DROP TABLE CMD")));
}

} // namespace
