// The scoped transaction and the bound values of the data-access component, on a real database.
#include "platform/AccesoDatos.h"
#include "platform/Transaccion.h"
#include "support/BaseTemporal.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

// Passed to Ejecutar as the value it returns on success; comparing the result with it separates
// success from an error text.
const QString ok = QStringLiteral("OK");

// The name is a bound value, so a quote such as the one in O'BRIEN goes in unescaped.
QString insertarContribuyente(AccesoDatos& d, const QString& nombre)
{
    return d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (?)"), ok, {nombre});
}

TEST_F(ConBaseTemporal, TransaccionConfirmadaGuardaYSinConfirmarDeshace)
{
    AccesoDatos& d = base->Datos();
    const qlonglong antes = base->Crudo().Contar(QStringLiteral("CMD"));
    {
        Transaccion t(d);
        ASSERT_TRUE(t.Iniciada()) << t.Error().toStdString();
        EXPECT_FALSE(t.Anidada());
        EXPECT_EQ(insertarContribuyente(d, QStringLiteral("O'BRIEN")), ok);
        // Leaves the scope without a commit: the row goes.
    }
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), antes);
    {
        Transaccion t(d);
        EXPECT_EQ(insertarContribuyente(d, QStringLiteral("O'BRIEN")), ok);
        EXPECT_TRUE(t.Confirmar());
    }
    // The raw count's condition is literal SQL, so there the quote is doubled.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_Contribuyente = 'O''BRIEN'")), 1);
}

// The first inner transaction ends without Confirmar and undoes only DOS. TRES is confirmed
// inside, and UNO and TRES are kept by the outer commit, which gives antes + 2 rows and none named
// DOS.
TEST_F(ConBaseTemporal, TransaccionAnidadaDeshaceSoloLoSuyo)
{
    AccesoDatos& d = base->Datos();
    const qlonglong antes = base->Crudo().Contar(QStringLiteral("CMD"));
    Transaccion exterior(d);
    ASSERT_TRUE(exterior.Iniciada());
    EXPECT_EQ(insertarContribuyente(d, QStringLiteral("UNO")), ok);
    {
        Transaccion interior(d);
        ASSERT_TRUE(interior.Iniciada());
        EXPECT_TRUE(interior.Anidada());
        EXPECT_EQ(insertarContribuyente(d, QStringLiteral("DOS")), ok);
    }
    {
        Transaccion interior(d);
        EXPECT_EQ(insertarContribuyente(d, QStringLiteral("TRES")), ok);
        EXPECT_TRUE(interior.Confirmar());
    }
    ASSERT_TRUE(exterior.Confirmar());
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), antes + 2);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_Contribuyente = 'DOS'")), 0);
}

// No CMD row has id 987654, but the deferred key lets the INSERT succeed and is checked only at
// COMMIT. Confirmar then returns false, sets Error, and no Prueba row is left.
TEST_F(ConBaseTemporal, CommitFallidoSeInformaYDeshace)
{
    AccesoDatos& d = base->Datos();
    // A deferred foreign key is checked at COMMIT: the commit fails.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("CREATE TABLE Prueba (Id INTEGER PRIMARY KEY, Padre INTEGER "
                                                      "REFERENCES CMD (CMD_ID) DEFERRABLE INITIALLY DEFERRED)")));
    // The table was made through the raw connection, so the data component refreshes its schema
    // before it inserts into it.
    d.RefrescarEsquema();
    Transaccion t(d);
    ASSERT_TRUE(t.Iniciada());
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Prueba (Padre) VALUES (?)"), ok, {qlonglong(987654)}), ok)
        << d.UltimoError().toStdString();
    EXPECT_FALSE(t.Confirmar());
    EXPECT_FALSE(t.Error().isEmpty());
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Prueba")), 0);
}

// The quote-laden text is stored and then found by equality as one row, because it is bound rather
// than spliced into the SQL. A QDate bound on insert matches on select and reads back as the same
// date.
TEST_F(ConBaseTemporal, ValoresLigadosFechasYCantidadEquivocada)
{
    AccesoDatos& d = base->Datos();
    ASSERT_EQ(insertarContribuyente(d, QStringLiteral("X' OR '1'='1")), ok) << d.UltimoError().toStdString();
    Recordset rs;
    ASSERT_EQ(d.AbrirConsulta(QStringLiteral("SELECT CMD_Contribuyente FROM CMD WHERE CMD_Contribuyente = ?"), rs,
                              {QStringLiteral("X' OR '1'='1")}),
              1);
    EXPECT_EQ(rs.RecordCount(), 1);
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Indices (Fecha, Indice, Tasa) VALUES (?, ?, ?)"), ok,
                         {QDate(1990, 11, 17), 1.5, 0.0}),
              ok)
        << d.UltimoError().toStdString();
    ASSERT_EQ(d.AbrirConsulta(QStringLiteral("SELECT Fecha FROM Indices WHERE Fecha = ?"), rs, {QDate(1990, 11, 17)}),
              1);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Campo(QStringLiteral("Fecha")).toDate(), QDate(1990, 11, 17));
    // One placeholder and no values: Ejecutar returns something other than ok.
    EXPECT_NE(d.Ejecutar(QStringLiteral("UPDATE CMD SET CMD_Contribuyente = ?"), ok, {}), ok);

    // Prepared once and run three times with a different bound value each time, which gives three
    // rows whose names start with LOTE.
    SentenciaPreparada s(d, QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (?)"));
    ASSERT_TRUE(s.Preparada()) << s.Error().toStdString();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.Ejecutar({QStringLiteral("LOTE %1").arg(i)}));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_Contribuyente LIKE 'LOTE%'")), 3);
}

} // namespace
