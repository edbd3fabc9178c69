// The registration save and the store save are all-or-nothing: with the
// database made to refuse each step in turn, nothing is half-written, the
// window keeps what was typed (grid rows included) and says what failed.
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "registration/Frm_CP01.h"
#include "registration/ReglasCP01.h"
#include "support/BaseTemporal.h"
#include "support/Tecleo.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The six tables a CP01 save writes to; Contenido dumps all of them, so a save that leaves any row
// behind in any of them shows up as a changed dump.
const QStringList kTablas = {"Form_Cp01",      "Form_Cp01_Act",       "Form_Cp01_Act2",
                             "Form_Cp01_Act3", "Form_Cp01_Comercios", "Form_Cp01_Com_Act"};

class GuardadoCP01 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // Every test sees the same today; TearDown sets it back with a null QDate so later tests
        // do not inherit this day.
        Entorno::FijarHoy(QDate(2003, 4, 15)); // a Tuesday
        cmd = NuevoContribuyente(D());
        // The Inscripción that the kind-3 window starts from, with the taxpayer just created.
        viejo = NuevoTramite(D(), cmd, QStringLiteral("1 - Inscripción"), QStringLiteral("04/01/2003"));
        // Gives the Inscripción one activity line, one store and one line for that store;
        // last_insert_rowid() ties the store line to the store inserted just before it, so these
        // two statements must stay in this order.
        ASSERT_TRUE(C().Ejecutar(
            QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Denominacion, Act_Fecha) VALUES "
                           "(%1, '620100', 'VENTA', 37622);"
                           "INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Com_ID, Com_Activ_Nombre) VALUES (%1, 77, "
                           "'SUCURSAL');"
                           "INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo, Act_Fecha) VALUES "
                           "(last_insert_rowid(), '111111', 37622);")
                .arg(viejo)));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }

    // Every row of the registration tables, as text: what a failed save must leave.
    QString Contenido()
    {
        // Each row becomes the table name followed by its values joined by '|'; two dumps are
        // equal only if no row was added, removed or changed.
        QString s;
        for (const QString& t : kTablas)
            for (const QVariantList& fila : C().Filas(QStringLiteral("SELECT * FROM ") + t)) {
                s += t;
                for (const QVariant& v : fila) s += QLatin1Char('|') + v.toString();
                s += QLatin1Char('\n');
            }
        return s;
    }

    // A database that refuses: a trigger, or a commit that fails on a deferred check.
    void Rechazar(const QString& paso)
    {
        // COMMIT case: each trigger inserts into Falla, whose reference to the empty Nada table is
        // checked only when the transaction commits, so every statement succeeds and the commit
        // itself fails; the three triggers cover an updated filing, a new filing and a new store.
        if (paso == QLatin1String("COMMIT")) {
            ASSERT_TRUE(C().Ejecutar(
                QStringLiteral("CREATE TABLE Falla (x INTEGER REFERENCES Nada(id) DEFERRABLE INITIALLY DEFERRED);"
                               "CREATE TABLE Nada (id INTEGER PRIMARY KEY);"
                               "CREATE TRIGGER rechazo AFTER UPDATE ON Form_Cp01 BEGIN INSERT INTO Falla VALUES (1); "
                               "END;"
                               "CREATE TRIGGER rechazo2 AFTER INSERT ON Form_Cp01 BEGIN INSERT INTO Falla VALUES (1); "
                               "END;"
                               "CREATE TRIGGER rechazo3 AFTER INSERT ON Form_Cp01_Comercios BEGIN INSERT INTO Falla "
                               "VALUES (1); END;")));
        } else {
            // Any other step is "EVENT Table", e.g. "INSERT Form_Cp01_Act" gives a BEFORE INSERT
            // trigger on Form_Cp01_Act that aborts with the text the tests look for; the single
            // name rechazo means Aceptar must run before the next Rechazar.
            const QStringList p = paso.split(QLatin1Char(' '));
            ASSERT_TRUE(C().Ejecutar(QStringLiteral("CREATE TRIGGER rechazo BEFORE %1 ON %2 BEGIN SELECT "
                                                    "RAISE(ABORT, 'rechazado por la base'); END")
                                         .arg(p[0], p[1])));
        }
        // Each schema change in these tests is followed by RefrescarEsquema on the data layer.
        D().RefrescarEsquema();
    }

    // The database accepts again.
    void Aceptar()
    {
        // Drops every trigger name either branch of Rechazar can create; IF EXISTS lets one call
        // undo whichever branch ran, and results are not checked.
        for (const char* t : {"rechazo", "rechazo2", "rechazo3"})
            C().Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(QLatin1String(t)));
        C().Ejecutar(QStringLiteral("DROP TABLE IF EXISTS Falla; DROP TABLE IF EXISTS Nada;"));
        D().RefrescarEsquema();
    }

    // The window of a new kind-3 filing started from the Inscripción, with a name typed.
    std::unique_ptr<Frm_CP01> NuevoTipo3()
    {
        // The entry names the taxpayer, the Inscripción as the filing chosen in the menu and the
        // procedure caption CP01::CaptionTramite(2).
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(viejo);
        e.tramiteElegido = CP01::CaptionTramite(2);
        auto f = std::make_unique<Frm_CP01>(e);
        // The window is activated before the name is typed, so what activation loads does not
        // overwrite the typed name.
        f->Form_Activate();
        f->Contribuyente(1)->setText(QStringLiteral("PEREZ JUANA"));
        return f;
    }

    static void PonerFila(XArrayDB& a, int fila, const QStringList& valores)
    {
        // Always writes columns 0 to 7; QStringList::value gives an empty string past the end, so
        // a shorter list blanks the remaining columns.
        for (int c = 0; c < 8; ++c) a.SetValue(fila, c, valores.value(c));
    }
    static QStringList Filas(const XArrayDB& a)
    {
        QStringList r;
        // Walks rows LowerBound(1)..UpperBound(1) of the grid, so a comparison catches changed,
        // added, removed or reordered rows.
        for (int f = a.LowerBound(1); f <= a.UpperBound(1); ++f) r << CP01::FilaDe(a, f).join(QLatin1Char('|'));
        return r;
    }

    // Both are set in SetUp: the taxpayer and the Inscripción filing.
    qlonglong cmd = 0, viejo = 0;
};

// A new kind-3 filing copied from the Inscripción: the first save writes the
// filing, its three line tables and the copy of its store; each step refuses in turn.
TEST_F(GuardadoCP01, ANewFilingRefusedAtAnyStepKeepsNothingAndTheScreenAsTyped)
{
    // (A new filing has no former lines, so the deletes are tried on a stored one below.)
    const char* pasos[] = {"INSERT Form_Cp01",
                           "INSERT Form_Cp01_Act",
                           "INSERT Form_Cp01_Act2",
                           "INSERT Form_Cp01_Act3",
                           "INSERT Form_Cp01_Comercios",
                           "INSERT Form_Cp01_Com_Act",
                           "COMMIT"};
    // Taken once before the loop; each step compares against it, so a step that left rows behind
    // would also fail every later step.
    const QString antes = Contenido();
    for (const char* paso : pasos) {
        SCOPED_TRACE(paso);
        // A fresh window per step, so no state from an earlier refused save carries over.
        auto ventana = NuevoTipo3();
        Frm_CP01& f = *ventana;
        ASSERT_TRUE(f.CP01_ID->text().isEmpty());
        // A stored row, one that would not be stored (no code) and one in each other business.
        PonerFila(f.ArrayComercio1, 1, {"", "", "", "", "", "02/01/2003"});
        PonerFila(f.ArrayComercio2, 0, {"620200", "OTRA", "1,5", "", "", "03/01/2003"});
        PonerFila(f.ArrayComercio3, 0, {"620300", "TERCERA", "", "2", "", "04/01/2003"});
        const QStringList tecleado[3] = {Filas(f.ArrayComercio1), Filas(f.ArrayComercio2), Filas(f.ArrayComercio3)};
        // The Inscripción's activity 620100 is already at row 0 of the first grid, so the typed
        // row goes to row 1.
        ASSERT_EQ(f.ArrayComercio1.Value(0, 0).toString(), QStringLiteral("620100"));
        Rechazar(QString::fromLatin1(paso));

        // Messages raised while the script lives are read back through Mensajes and Ultima.
        Dlg::Guion guion;
        f.GuardarCP01(false);
        ASSERT_EQ(guion.Mensajes().size(), 1);
        const QString m = guion.Mensajes()[0];
        EXPECT_TRUE(m.endsWith(QStringLiteral("No se guardó ningún dato del formulario..."))) << m.toStdString();
        // A failed commit comes from the deferred reference, not from RAISE, so the trigger text
        // is only expected for the other steps.
        if (QLatin1String(paso) != QLatin1String("COMMIT")) {
            EXPECT_TRUE(m.contains(QStringLiteral("rechazado por la base"))) << m.toStdString();
        }
        // Steps on the three activity tables expect the activities heading; steps on the store
        // tables, including Com_Act, expect the store-copy heading.
        if (QString::fromLatin1(paso).contains(QStringLiteral("_Act")) &&
            !QString::fromLatin1(paso).contains(QStringLiteral("Com_Act"))) {
            EXPECT_TRUE(m.startsWith(QStringLiteral("Error al actualizar las actividades..."))) << m.toStdString();
        }
        if (QString::fromLatin1(paso).contains(QStringLiteral("Com"))) {
            EXPECT_TRUE(m.startsWith(QStringLiteral("Error al copiar las aperturas de comercio"))) << m.toStdString();
        }
        EXPECT_EQ(guion.Ultima().estilo, Dlg::vbCritical);

        // Nothing written; the window still has no key and no date, and keeps the name and all
        // three grids as typed.
        EXPECT_EQ(Contenido(), antes);
        EXPECT_TRUE(f.CP01_ID->text().isEmpty());
        EXPECT_TRUE(f.Fecha(100)->text().isEmpty());
        EXPECT_EQ(f.Contribuyente(1)->text(), QStringLiteral("PEREZ JUANA"));
        EXPECT_EQ(Filas(f.ArrayComercio1), tecleado[0]);
        EXPECT_EQ(Filas(f.ArrayComercio2), tecleado[1]);
        EXPECT_EQ(Filas(f.ArrayComercio3), tecleado[2]);

        // Removes this step's refusal so the next Rechazar can reuse the trigger names.
        Aceptar();
    }

    // Once the database accepts, the same window saves everything at once.
    auto ventana = NuevoTipo3();
    Frm_CP01& f = *ventana;
    // Only the second grid gets a line, so the counts below are: one activity copied from the
    // Inscripción, one typed line, one copied store, and two store lines (the Inscripción's own
    // plus its copy).
    PonerFila(f.ArrayComercio2, 0, {"620200", "OTRA", "1,5", "", "", "03/01/2003"});
    Dlg::Guion guion;
    f.GuardarCP01(false);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('\n')).toStdString();
    const qlonglong nuevo = f.CP01_ID->text().toLongLong();
    // A new filing gets a key above the Inscripción's.
    ASSERT_GT(nuevo, viejo);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act"), QStringLiteral("CP01_ID = %1").arg(nuevo)), 1);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Act2"), QStringLiteral("CP01_ID = %1").arg(nuevo)), 1);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Cp01_ID = %1").arg(nuevo)), 1);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Com_Act")), 2);
}

// The stores to take over cannot be read: the new filing is not saved
// without them (no later save would copy them), and the user is told why.
TEST_F(GuardadoCP01, AnUnreadableStoreSourceRefusesTheWholeSave)
{
    auto ventana = NuevoTipo3();
    Frm_CP01& f = *ventana;
    f.Fecha(5)->setText(QStringLiteral("01/01/2003")); // business 1 starts before its activity
    const QString antes = Contenido();
    const int filings = C().Contar(QStringLiteral("Form_Cp01"));
    // Hiding the store table makes reading the stores to copy fail; it is renamed back before the
    // dump is compared.
    ASSERT_TRUE(C().Ejecutar(QStringLiteral("ALTER TABLE Form_Cp01_Comercios RENAME TO Comercios_Fuera")));
    D().RefrescarEsquema();
    {
        Dlg::Guion guion;
        // Goes through the Guardar button rather than calling GuardarCP01 directly.
        f.Guardar->click();
        ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(" | ").toStdString();
        // The message is split on CRLF: the heading, then the database error naming the missing
        // table, and last the fixed closing line.
        const QStringList lineas = guion.Mensajes()[0].split(QStringLiteral("\r\n"));
        ASSERT_GE(lineas.size(), 4) << guion.Mensajes()[0].toStdString();
        EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Error al copiar las aperturas"))) << lineas[0].toStdString();
        EXPECT_TRUE(lineas[1].contains(QStringLiteral("Form_Cp01_Comercios"))) << lineas[1].toStdString();
        EXPECT_EQ(lineas.last(), QStringLiteral("No se guardó ningún dato del formulario..."));
        EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01")), filings);
        EXPECT_TRUE(f.CP01_ID->text().isEmpty());
        EXPECT_TRUE(f.Fecha(100)->text().isEmpty());
    }
    ASSERT_TRUE(C().Ejecutar(QStringLiteral("ALTER TABLE Comercios_Fuera RENAME TO Form_Cp01_Comercios")));
    D().RefrescarEsquema();
    // With the table back under its name, the dump must match what it was before the refused save.
    EXPECT_EQ(Contenido(), antes);

    // Readable again: the same window saves the filing with its store.
    Dlg::Guion guion;
    f.Guardar->click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
    const qlonglong nuevo = f.CP01_ID->text().toLongLong();
    ASSERT_GT(nuevo, viejo);
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01_Comercios"), QStringLiteral("Cp01_ID = %1").arg(nuevo)), 1);
}

// A stored filing: TramiteExistente and the key are set before Form_Activate so the window opens
// the filing rather than starting a new one.
TEST_F(GuardadoCP01, AStoredFilingRefusedKeepsItsFormerRowsAndKey)
{
    EntradaCP01 e;
    e.cmdId = cmd;
    e.menuCP01Id = QString::number(viejo);
    Frm_CP01 f(e);
    f.TramiteExistente = true;
    f.CP01_ID->setText(QString::number(viejo));
    f.Form_Activate();
    ASSERT_EQ(f.CP01_ID->text(), QString::number(viejo));
    f.Contribuyente(1)->setText(QStringLiteral("OTRO NOMBRE"));
    PonerFila(f.ArrayComercio1, 1, {"999999", "NUEVA", "", "", "", "05/01/2003"});
    const QStringList tecleado = Filas(f.ArrayComercio1);
    const QString fecha = f.Fecha(100)->text();
    const QString antes = Contenido();
    // The later steps must also undo what succeeded before them: the updated name and the deleted
    // lines return with the refusal.
    for (const char* paso : {"UPDATE Form_Cp01", "DELETE Form_Cp01_Act", "INSERT Form_Cp01_Act", "COMMIT"}) {
        SCOPED_TRACE(paso);
        Rechazar(QString::fromLatin1(paso));
        Dlg::Guion guion;
        f.GuardarCP01(false);
        ASSERT_EQ(guion.Mensajes().size(), 1);
        if (QString::fromLatin1(paso).endsWith(QStringLiteral("_Act"))) {
            EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Error al actualizar las actividades...")));
        }
        EXPECT_EQ(Contenido(), antes) << "the name change and the delete of the lines went back too";
        // The key and the date shown stay as they were loaded; the typed name and line stay on
        // screen.
        EXPECT_EQ(f.CP01_ID->text(), QString::number(viejo));
        EXPECT_EQ(f.Fecha(100)->text(), fecha);
        EXPECT_EQ(f.Contribuyente(1)->text(), QStringLiteral("OTRO NOMBRE"));
        EXPECT_EQ(Filas(f.ArrayComercio1), tecleado);
        Aceptar();
    }
}

// The store page of a kind-4 filing: the store, its lineage key and its lines are one save.
TEST_F(GuardadoCP01, ARefusedStoreSaveKeepsItsKeyAndScreenAndSaysWhy)
{
    // A kind-4 filing with two stores, only the second of which has a line.
    const qlonglong apertura =
        NuevoTramite(D(), cmd, QStringLiteral("4 - Apertura Comercio"), QStringLiteral("04/02/2003"));
    ASSERT_TRUE(C().Ejecutar(
        QStringLiteral("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Com_ID, Com_Activ_Nombre) VALUES (%1, 5, 'A "
                       "PRIMERO'); INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Com_ID, Com_Activ_Nombre) VALUES "
                       "(%1, 6, 'B SEGUNDO');")
            .arg(apertura)));
    // The second store's key, found by its name, so the list entry can be matched by the key
    // stored in it.
    const qlonglong segundo = C().Valor(QStringLiteral("SELECT Com_ID FROM Form_Cp01_Comercios WHERE "
                                                       "Com_Activ_Nombre = 'B SEGUNDO'"))
                                  .toLongLong();
    ASSERT_TRUE(C().Ejecutar(
        QStringLiteral("INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo, Act_Fecha) VALUES (%1, '333333', 37622)")
            .arg(segundo)));
    struct Caso {
        const char* paso;
        bool nuevo; // a new store (its lineage key is written) or the second one
    };
    // Each case pairs a refused step with whether a new store or the second stored one is being
    // saved; the first UPDATE case refuses the write of the new store's lineage key.
    const Caso casos[] = {{"INSERT Form_Cp01_Comercios", true},
                          {"UPDATE Form_Cp01_Comercios", true}, // the lineage key
                          {"UPDATE Form_Cp01_Comercios", false},
                          {"DELETE Form_Cp01_Com_Act", false},
                          {"INSERT Form_Cp01_Com_Act", true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.paso) + (c.nuevo ? " nuevo" : " existente"));
        EntradaCP01 e;
        e.cmdId = cmd;
        e.menuCP01Id = QString::number(apertura);
        Frm_CP01 f(e);
        f.TramiteExistente = true;
        f.CP01_ID->setText(QString::number(apertura));
        // Created before Form_Activate so messages raised while loading are caught too; Olvidar
        // drops them just before the save.
        Dlg::Guion guion;
        f.Form_Activate();
        // The stored filing's store list is filled once the window is ready.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.Lst_Com->count() == 2; }, Tecleo::kPlazo));
        if (c.nuevo) {
            f.Cmd_Com_Nuevo->click();
        } else {
            // The window is not shown: the user's choice of the second store, as the list tells it.
            for (int i = 0; i < f.Lst_Com->count(); ++i)
                if (f.Lst_Com->item(i)->data(Qt::UserRole).toLongLong() == segundo) {
                    f.Lst_Com->setCurrentRow(i);
                    // Without a shown window there is no click, so the list's selection signal is
                    // emitted by hand for the row holding the second store's key.
                    emit f.Lst_Com->Elegido(i);
                }
            ASSERT_EQ(f.Com_ID->text(), QString::number(segundo));
        }
        f.Fantasia(3)->setText(QStringLiteral("C TERCERO"));
        PonerFila(f.ArrayAperturas, 0, {"222222", "LINEA", "", "", "", "06/02/2003"});
        PonerFila(f.ArrayAperturas, 1, {"", "", "", "", "", "07/02/2003"}); // not storable
        const QStringList tecleado = Filas(f.ArrayAperturas);
        // The key on screen before the save: empty or set for a new store, the second store's key
        // otherwise; a refused save must leave it unchanged.
        const QString clave = f.Com_ID->text();
        const QString antes = Contenido();
        Rechazar(QString::fromLatin1(c.paso));
        guion.Olvidar();
        f.Cmd_Com_Guardar->click();
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Error al guardar los datos del comercio...")));
        EXPECT_TRUE(guion.Mensajes()[0].contains(QStringLiteral("rechazado por la base")));
        // Nothing written, and the key, name and lines on screen are kept.
        EXPECT_EQ(Contenido(), antes);
        EXPECT_EQ(f.Com_ID->text(), clave);
        EXPECT_EQ(f.Fantasia(3)->text(), QStringLiteral("C TERCERO"));
        EXPECT_EQ(Filas(f.ArrayAperturas), tecleado);
        Aceptar();
    }
}

} // namespace
