// The registration rules without windows: kinds, the presentation date, the
// activity lines, the copy of store openings and the deletes of filings.
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/Grilla.h"
#include "platform/VB.h"
#include "registration/ReglasCP01.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"

#include <gtest/gtest.h>

using namespace CP01;

TEST(ReglasMenu, KindsAfterEachLatestKind)
{
    // opcion, latest kind, expected step
    struct Caso {
        // opcion is the menu choice and ultimo is the kind of the contributor's latest filing, -1
        // when there is none.
        int opcion, ultimo;
        Paso paso;
    };
    // With no filing, option 0 goes to the persons page and option 1 to DesdeUltimo. After a
    // kind-6 filing, option 1 still continues from the latest, but options 0 and 2 to 5 give
    // SoloReinscripcion. kOpcionListado gives Listado in both listed cases.
    const Caso casos[] = {
        {0, -1, Paso::PaginaPersonas},      {1, -1, Paso::DesdeUltimo},          {2, 3, Paso::DesdeUltimo},
        {1, 6, Paso::DesdeUltimo},          {0, 6, Paso::SoloReinscripcion},     {2, 6, Paso::SoloReinscripcion},
        {3, 6, Paso::SoloReinscripcion},    {4, 6, Paso::SoloReinscripcion},     {5, 6, Paso::SoloReinscripcion},
        {kOpcionListado, 6, Paso::Listado}, {kOpcionListado, -1, Paso::Listado}, {1, 2, Paso::DesdeUltimo},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DecidirTramite(c.opcion, c.ultimo), c.paso) << c.opcion << " after " << c.ultimo;
    // NumeroTramite reads the leading number of a kind's caption. An empty or non-numeric caption
    // gives 0.
    EXPECT_EQ(NumeroTramite(QStringLiteral("6 - Cese Total")), 6);
    EXPECT_EQ(NumeroTramite(QString()), 0);
    EXPECT_EQ(NumeroTramite(QStringLiteral("X")), 0);
    // Option 4 maps to the caption of kind 5.
    EXPECT_EQ(CaptionTramite(4), QStringLiteral("5 - Alta/Baja Actividades"));
}

TEST(ReglasMenu, PageOfAPartialModification)
{
    // A partial modification picks its page from the text after "Modificar Datos - ": Domicilio
    // gives page 2 and Otros Datos page 1. Alta/Baja Actividades gives page 3, while a blank
    // subsection or a registration gives -1.
    EXPECT_EQ(PaginaDelTramite(QStringLiteral("3 - Modificar Datos - Domicilio")), 2);
    EXPECT_EQ(PaginaDelTramite(QStringLiteral("3 - Modificar Datos - Otros Datos")), 1);
    EXPECT_EQ(PaginaDelTramite(QStringLiteral("5 - Alta/Baja Actividades")), 3);
    EXPECT_EQ(PaginaDelTramite(QStringLiteral("3 - Modificar Datos -  ")), -1);
    EXPECT_EQ(PaginaDelTramite(QStringLiteral("1 - Inscripción")), -1);
}

TEST(FechaPresentacion, AnswersReadAsDates)
{
    // Day, month and year read as 15 April 2003 with or without separators and with two- or
    // four-digit years, as does year-first with slashes.
    const QDate d(2003, 4, 15);
    for (const char* r : {"15/04/2003", "15 04 2003", "  15 04 2003 ", "150403", "15042003", "15-4-03", "2003/04/15"})
        EXPECT_EQ(LeerFechaPresentacion(QString::fromLatin1(r)), d) << r;
    bool malo = false;
    // Too few digits, letters, or a split that fits no pattern are refused, and malo reports the
    // bad format.
    for (const char* r : {"abc", "1504", "2003", "15042", "150 403"}) {
        EXPECT_FALSE(LeerFechaPresentacion(QString::fromLatin1(r), &malo).isValid()) << r;
        EXPECT_TRUE(malo) << r;
    }
    // malo was left true by the last refused answer, so this also shows that an empty answer
    // clears it.
    EXPECT_FALSE(LeerFechaPresentacion(QString(), &malo).isValid());
    EXPECT_FALSE(malo); // an empty answer (Cancel) shows no format notice
}

TEST(FechaPresentacion, WeekendsAreRefusedWithTheirName)
{
    // 19 and 20 April 2003 are a Saturday and a Sunday, and each message names its day. The Friday
    // before gives an empty string.
    EXPECT_EQ(RechazoDiaHabil(QDate(2003, 4, 19)),
              QStringLiteral("El día 19/04/2003 es sábado solo se admiten días hábiles de Lunes a Viernes..."));
    EXPECT_EQ(RechazoDiaHabil(QDate(2003, 4, 20)),
              QStringLiteral("El día 20/04/2003 es domingo solo se admiten días hábiles de Lunes a Viernes..."));
    EXPECT_TRUE(RechazoDiaHabil(QDate(2003, 4, 18)).isEmpty());
}

TEST(Lineas, StatementOfOneRow)
{
    // Grid 1 writes to Form_Cp01_Act, keyed by CP01_ID; grid 4 writes to Form_Cp01_Com_Act, keyed
    // by Com_ID.
    const TablaLineas t = TablaDeGrilla(1);
    // The columns are code, name, three numbers, start, end and exempt, with decimal commas as
    // typed.
    const QStringList fila = {"353019", "O'HIGGINS SA", "1,5", "2", "25,5", "15/04/2003", "", ""};
    const QString s = SentenciaLinea(t, 57, fila);
    EXPECT_TRUE(s.contains(QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo")));
    EXPECT_TRUE(s.contains(QStringLiteral("(57, ")));
    EXPECT_TRUE(s.contains(QStringLiteral("'O''HIGGINS SA'")));
    // The statement carries decimal points (1,5 → 1.5, 2 → 2.), the doubled apostrophe, the start
    // date as its serial, the empty end as null and the empty exempt as 0.
    EXPECT_TRUE(s.contains(QStringLiteral("1.5, 2., 25.5, ") + QString::number(VB::SerialFecha(QDate(2003, 4, 15))) +
                           QStringLiteral(", null, 0 )")))
        << s.toStdString();
    // No code, or no start date: not stored.
    EXPECT_TRUE(SentenciaLinea(t, 57, {"", "X", "", "", "", "15/04/2003", "", ""}).isEmpty());
    EXPECT_TRUE(SentenciaLinea(t, 57, {"111111", "X", "", "", "", "", "", ""}).isEmpty());
    EXPECT_TRUE(SentenciaLinea(TablaDeGrilla(4), 3, {"111111", "X", "", "", "", "01/01/2003", "", ""})
                    .startsWith(QStringLiteral("INSERT INTO Form_Cp01_Com_Act (Com_ID,")));
}

class LineasEnBase : public ConBaseTemporal {};

TEST_F(LineasEnBase, SaveAndReloadKeepOrderAndDropEmptyRows)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = NuevoContribuyente(d);
    // Filing dates are passed month first.
    const qlonglong cp = NuevoTramite(d, cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/15/2003"));
    XArrayDB a;
    PrepararArray(a);
    auto poner = [&](int f, QStringList v) {
        for (int c = 0; c < 8; ++c) a.SetValue(f, c, v.value(c));
    };
    // Row 1 has no start date and is dropped. Row 9, after seven empty rows, is stored, so two
    // lines are saved.
    poner(0, {"111111", "UNO", "1,5", "2", "25,5", "15/04/2003", "", ""});
    poner(1, {"222222", "SIN FECHA", "1", "", "", "", "", ""});
    poner(9, {" 333333 ", "DIEZ", "", "", "", "01/02/2003", "31/12/2003", "5"});
    const ResultadoLineas r = GuardarLineas(d, TablaDeGrilla(1), cp, a);
    EXPECT_TRUE(r.borrado);
    EXPECT_EQ(r.guardadas, 2);
    EXPECT_TRUE(r.fallidas.isEmpty());
    SqliteCrudo& c = base->Crudo();
    EXPECT_DOUBLE_EQ(
        c.Valor(QStringLiteral("SELECT Act_Alicuota FROM Form_Cp01_Act WHERE Act_Codigo = '111111'")).toDouble(), 1.5);
    EXPECT_DOUBLE_EQ(
        c.Valor(QStringLiteral("SELECT Act_Fecha FROM Form_Cp01_Act WHERE Act_Codigo = '111111'")).toDouble(),
        VB::SerialFecha(QDate(2003, 4, 15)));
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Act_Exento FROM Form_Cp01_Act WHERE Act_Codigo = '111111'")).toInt(), 0);
    // The code ' 333333 ' is stored with its spaces, and its empty employee count as NULL.
    EXPECT_EQ(
        c.Valor(QStringLiteral("SELECT Act_NumEmp IS NULL FROM Form_Cp01_Act WHERE Act_Codigo = ' 333333 '")).toInt(),
        1);

    XArrayDB b;
    // Reloading packs the stored lines into consecutive rows in the order they were saved and
    // trims the code. Rows past the last line stay empty.
    ASSERT_TRUE(CargarLineas(d, TablaDeGrilla(1), cp, b));
    EXPECT_EQ(b.Value(0, 0).toString(), QStringLiteral("111111"));
    EXPECT_EQ(b.Value(1, 0).toString(), QStringLiteral("333333")); // trimmed, no gap
    EXPECT_EQ(b.Value(1, 6).toString(), QStringLiteral("31/12/2003"));
    EXPECT_EQ(b.Value(0, 6).toString(), QString());
    EXPECT_EQ(b.Value(2, 0).toString(), QString());

    // Saving again replaces the lines, it does not add to them.
    GuardarLineas(d, TablaDeGrilla(1), cp, b);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01_Act")), 2);
}

// "Exenta" is a number: 0 reads back as "0" (never "False") and other values
// survive, also from a file whose column was made yes/no.
TEST_F(LineasEnBase, ExemptIsReadBackAsTheNumberStored)
{
    AccesoDatos& d = base->Datos();
    SqliteCrudo& c = base->Crudo();
    const qlonglong cmd = NuevoContribuyente(d);
    const qlonglong cp = NuevoTramite(d, cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/15/2003"));
    // The second pass rebuilds the table with a BIT exempt column, the yes/no type.
    // RefrescarEsquema follows the change made through the raw connection.
    for (bool antiguo : {false, true}) {
        SCOPED_TRACE(antiguo ? "yes/no column" : "number column");
        if (antiguo) {
            ASSERT_TRUE(c.Ejecutar(QStringLiteral(
                "DROP TABLE Form_Cp01_Act; CREATE TABLE Form_Cp01_Act (CP01_ID INTEGER, Act_ID INTEGER PRIMARY KEY "
                "AUTOINCREMENT, Act_Codigo TEXT(10) COLLATE NOCASE, Act_Denominacion TEXT(255) COLLATE NOCASE, "
                "Act_Alicuota DOUBLE, Act_NumEmp INTEGER, Act_BaseMinimo DOUBLE, Act_Fecha DATETIME, Act_FhCese "
                "DATETIME, Act_Exento BIT DEFAULT 0)")))
                << c.Error().toStdString();
            d.RefrescarEsquema();
        }
        XArrayDB a;
        PrepararArray(a);
        // The rows' exempt values are empty, 0, 5 and -1. The empty one reads back as 0.
        const QStringList exentos = {"", "0", "5", "-1"};
        for (int f = 0; f < exentos.size(); ++f)
            for (int col = 0; col < 8; ++col)
                a.SetValue(
                    f, col,
                    QStringList{QString::number(111111 + f), "X", "", "", "", "15/04/2003", "", exentos[f]}.value(col));
        ASSERT_EQ(GuardarLineas(d, TablaDeGrilla(1), cp, a).guardadas, 4);
        XArrayDB b;
        ASSERT_TRUE(CargarLineas(d, TablaDeGrilla(1), cp, b));
        EXPECT_EQ(b.Value(0, ColExento).toString(), QStringLiteral("0"));
        EXPECT_EQ(b.Value(1, ColExento).toString(), QStringLiteral("0"));
        EXPECT_EQ(b.Value(2, ColExento).toString(), QStringLiteral("5"));
        EXPECT_EQ(b.Value(3, ColExento).toString(), QStringLiteral("-1"));
    }
}

TEST_F(LineasEnBase, AFailedDeleteInsertsNothing)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cp =
        NuevoTramite(d, NuevoContribuyente(d), QStringLiteral("1 - Inscripción"), QStringLiteral("04/15/2003"));
    XArrayDB a;
    PrepararArray(a);
    a.SetValue(0, 0, "111111");
    a.SetValue(0, 5, "15/04/2003");
    ASSERT_EQ(GuardarLineas(d, TablaDeGrilla(1), cp, a).guardadas, 1);
    // Once a trigger aborts every delete, saving again must report borrado false and insert
    // nothing.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral(
        "CREATE TRIGGER NoBorrar BEFORE DELETE ON Form_Cp01_Act BEGIN SELECT RAISE(ABORT, 'bloqueado'); END")));
    d.RefrescarEsquema();
    const ResultadoLineas r = GuardarLineas(d, TablaDeGrilla(1), cp, a);
    EXPECT_FALSE(r.borrado);
    EXPECT_EQ(r.guardadas, 0);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01_Act")), 1); // not doubled
}

TEST_F(LineasEnBase, AFailedInsertIsReported)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cp =
        NuevoTramite(d, NuevoContribuyente(d), QStringLiteral("1 - Inscripción"), QStringLiteral("04/15/2003"));
    // The trigger refuses only code 999999, so the first row still saves and the second is listed
    // by its code in fallidas.
    ASSERT_TRUE(
        base->Crudo().Ejecutar(QStringLiteral("CREATE TRIGGER NoMalo BEFORE INSERT ON Form_Cp01_Act WHEN "
                                              "new.Act_Codigo = '999999' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    d.RefrescarEsquema();
    XArrayDB a;
    PrepararArray(a);
    a.SetValue(0, 0, "111111");
    a.SetValue(0, 5, "15/04/2003");
    a.SetValue(1, 0, "999999");
    a.SetValue(1, 5, "15/04/2003");
    const ResultadoLineas r = GuardarLineas(d, TablaDeGrilla(1), cp, a);
    EXPECT_EQ(r.guardadas, 1);
    EXPECT_EQ(r.fallidas, QStringList{QStringLiteral("999999")});
}

class ComerciosEnBase : public ConBaseTemporal {
protected:
    qlonglong cmd = 0, origen = 0, destino = 0;
    // Sets up one contributor with a registration as origen and a kind-5 filing as destino.
    void Preparar()
    {
        AccesoDatos& d = base->Datos();
        cmd = NuevoContribuyente(d);
        origen = NuevoTramite(d, cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/15/2003"));
        destino = NuevoTramite(d, cmd, QStringLiteral("5 - Alta/Baja Actividades"), QStringLiteral("04/16/2003"));
        // Adds two stores on origen, A numbered 1 and B numbered 2, each with one activity line,
        // coded 111110 and 111111.
        for (int i = 0; i < 2; ++i) {
            d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre, Com_Activ_ComerNum) "
                                      "VALUES (%1, '%2', '%3')")
                           .arg(origen)
                           .arg(i ? "B" : "A")
                           .arg(i + 1),
                       QStringLiteral("OK"));
            const qlonglong com = d.UltimaClave();
            // A store's first row is its own lineage root, so its Com_Com_ID equals its Com_ID.
            d.Ejecutar(QStringLiteral("Update Form_Cp01_Comercios Set Com_Com_ID = Com_ID Where Com_ID = %1").arg(com),
                       QStringLiteral("OK"));
            d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo, Act_Alicuota, Act_Fecha) "
                                      "VALUES (%1, '11111%2', 2.5, 37726)")
                           .arg(com)
                           .arg(i),
                       QStringLiteral("OK"));
        }
    }
};

TEST_F(ComerciosEnBase, CopyKeepsLineageAndLines)
{
    Preparar();
    // Both stores and both of their lines are expected to be copied to destino.
    const ResultadoCopia r = CopiarComercios(base->Datos(), origen, destino);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.comercios, 2);
    EXPECT_EQ(r.lineas, 2);
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Cp01_ID = %1").arg(destino)), 2);
    // Every copy keeps the key of its first row as lineage.
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01_Comercios"),
                       QStringLiteral("Cp01_ID = %1 AND Com_Com_ID IN (SELECT Com_ID FROM "
                                      "Form_Cp01_Comercios WHERE Cp01_ID = %2)")
                           .arg(destino)
                           .arg(origen)),
              2);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01_Com_Act"),
                       QStringLiteral("Com_ID IN (SELECT Com_ID FROM Form_Cp01_Comercios WHERE "
                                      "Cp01_ID = %1) AND Act_Alicuota = 2.5")
                           .arg(destino)),
              2);
}

TEST_F(ComerciosEnBase, AFailedCopyLeavesNothingHalfDone)
{
    Preparar();
    ASSERT_TRUE(
        base->Crudo().Ejecutar(QStringLiteral("CREATE TRIGGER NoLinea BEFORE INSERT ON Form_Cp01_Com_Act WHEN "
                                              "new.Act_Codigo = '111111' BEGIN SELECT RAISE(ABORT, 'no'); END")));
    base->Datos().RefrescarEsquema();
    const ResultadoCopia r = CopiarComercios(base->Datos(), origen, destino);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Cp01_ID = %1").arg(destino)),
              0);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01_Com_Act")), 2);
}

// Stores that cannot be read are not "no stores": the copy fails, so the
// filing's save fails with it instead of storing a filing without them.
TEST_F(ComerciosEnBase, UnreadStoresFailTheCopy)
{
    Preparar();
    // The lock wait is shortened, so the copy gives up while the file is held.
    BloqueoExterno::AcortarEspera(base->Datos().Manejador());
    ResultadoCopia r;
    {
        // otro holds the lock only inside these braces, and the copy runs while it is held.
        BloqueoExterno otro(base->Archivo(), true);
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        r = CopiarComercios(base->Datos(), origen, destino);
    }
    EXPECT_FALSE(r.ok);
    // The error text carries the lock message.
    EXPECT_TRUE(r.error.contains(QStringLiteral("bloqueado"))) << r.error.toStdString();
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Cp01_ID = %1").arg(destino)),
              0);
}

TEST_F(ComerciosEnBase, DeletesTakeLinesAndStores)
{
    Preparar();
    AccesoDatos& d = base->Datos();
    // destino gets the copied stores plus one line of its own before the deletes.
    ASSERT_TRUE(CopiarComercios(d, origen, destino).ok);
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Fecha) VALUES (%1, '1', 37726)")
                   .arg(destino),
               "OK");
    const qlonglong otro = NuevoContribuyente(d, QStringLiteral("OTRO"));
    const qlonglong ajeno = NuevoTramite(d, otro, QStringLiteral("1 - Inscripción"), QStringLiteral("04/15/2003"));
    // Deleting destino takes its lines and its copied stores. origen's filing and its two stores
    // remain.
    EXPECT_EQ(BorrarTramite(d, destino), QStringLiteral("OK"));
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01"), QStringLiteral("CMD_ID = %1").arg(cmd)), 1);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01_Act")), 0);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01_Comercios")), 2);
    // Deleting all of cmd's filings also removes every store and store line, while the other
    // contributor's filing stays.
    EXPECT_EQ(BorrarTodosLosTramites(d, cmd), QStringLiteral("OK"));
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01"), QStringLiteral("CMD_ID = %1").arg(cmd)), 0);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01_Comercios")), 0);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01_Com_Act")), 0);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Cp01"), QStringLiteral("CP01_ID = %1").arg(ajeno)), 1);
}

TEST_F(ComerciosEnBase, LatestKindFollowsDateThenKeyUndatedLast)
{
    AccesoDatos& d = base->Datos();
    const qlonglong c = NuevoContribuyente(d);
    // A contributor with no filing gives -1.
    EXPECT_EQ(TipoUltimoTramite(d, c), -1);
    NuevoTramite(d, c, QStringLiteral("1 - Inscripción"), QStringLiteral("04/15/2003"));
    NuevoTramite(d, c, QStringLiteral("6 - Cese Total"), QStringLiteral("04/16/2003"));
    NuevoTramite(d, c, QStringLiteral("3 - Modificar Datos"), QString()); // undated: after every dated row
    // The undated modification does not count as latest; the kind-6 filing of 04/16 does.
    EXPECT_EQ(TipoUltimoTramite(d, c), 6);
    NuevoTramite(d, c, QStringLiteral("2 - Reinscripción"), QStringLiteral("04/16/2003")); // same date, higher key
    // With the same date as the cese and a higher key, kind 2 now wins.
    EXPECT_EQ(TipoUltimoTramite(d, c), 2);
}
