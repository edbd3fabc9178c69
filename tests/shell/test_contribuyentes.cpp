// Taxpayers and their passwords: hashing and matching, the taxpayer dialog,
// the change and delete buttons of the main window.
#include "helper_principal_prueba.h"
#include "support/BaseTemporal.h"
#include "support/OtroProgramaEntre.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "shell/Acciones.h"
#include "shell/Contrasenas.h"
#include "shell/Contribuyentes.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Password.h"
#include "shell/MiModulo.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// ---- Matching, without a database -------------------------------------------

TEST(Contrasenas, CoincideSinMirarMayusculasPeroConBlancos)
{
    // The stored text is made once and every spelling is matched against it: capitals never
    // matter, but a blank on either side, a shorter or longer text and the empty text all fail, so
    // Coincide trims nothing from what is typed.
    const QString guardada = Contrasenas::Cifrar(QStringLiteral("Clave1"));
    for (const char* t : {"Clave1", "CLAVE1", "clave1", "cLaVe1"})
        EXPECT_TRUE(Contrasenas::Coincide(QString::fromLatin1(t), guardada)) << t;
    for (const char* t : {"Clave1 ", " Clave1", "Clave", "Clave12", ""})
        EXPECT_FALSE(Contrasenas::Coincide(QString::fromLatin1(t), guardada)) << '"' << t << '"';
    // Accented letters follow the same rule.
    EXPECT_TRUE(Contrasenas::Coincide(QStringLiteral("PEÑA"), Contrasenas::Cifrar(QStringLiteral("peña"))));
}

// Cifrar must give a different text on each call for the same password, and that text must carry
// neither the password nor any of its case variants.
TEST(Contrasenas, ElTextoGuardadoNoRevelaLaClave)
{
    const QString a = Contrasenas::Cifrar(QStringLiteral("Clave1"));
    const QString b = Contrasenas::Cifrar(QStringLiteral("Clave1"));
    // EsCifrada is how the rest of the document tells a hashed value from an older password kept
    // in the clear, so it must accept every value Cifrar returns.
    EXPECT_TRUE(Contrasenas::EsCifrada(a));
    EXPECT_NE(a, b) << "each password gets its own salt";
    EXPECT_FALSE(a.contains(QStringLiteral("clave1"), Qt::CaseInsensitive));
}

// A stored value that is not hashed is still compared by the same rules: "clave1" matches
// "Clave1", a trailing blank does not.
TEST(Contrasenas, ClaveAntiguaEnClaroSeCompara)
{
    EXPECT_TRUE(Contrasenas::Coincide(QStringLiteral("clave1"), QStringLiteral("Clave1")));
    EXPECT_FALSE(Contrasenas::Coincide(QStringLiteral("Clave1 "), QStringLiteral("Clave1")));
    // SinClave counts a value of only blanks as no password, so a blank column never prompts.
    EXPECT_TRUE(Contrasenas::SinClave(QStringLiteral("   ")));
}

// ---- With a database ----------------------------------------------------------

class Contribuyentes_ : public ConBaseTemporal {
protected:
    // Each test gets a fresh temporary base with the password column added, the same as after the
    // program's first start.
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        ASSERT_TRUE(base->Valida()) << base->Error().toStdString();
        // The column the program adds at start.
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20)")));
        // Every password prompt raised by the code under test is answered here instead of by a
        // window. The callback counts the request in pedidos and returns whatever claveTecleada
        // holds at that moment, so a test sets claveTecleada before the action that asks.
        FijarRespuestaClave([this] {
            ++pedidos;
            return claveTecleada;
        });
    }
    void TearDown() override
    {
        // The callback above captures this fixture. Clearing it before the base goes keeps a later
        // test from calling into members that no longer exist.
        FijarRespuestaClave({});
        ConBaseTemporal::TearDown();
    }

    // Adds a row through the raw connection and returns its key. A password is written with
    // GrabarClave only when clave is not empty, so Alta("X") leaves a taxpayer that is never asked
    // for one.
    qlonglong Alta(const QString& nombre, const QString& clave = QString())
    {
        SqliteCrudo& c = base->Crudo();
        EXPECT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('%1')").arg(nombre)));
        const qlonglong id = c.UltimaClave();
        if (!clave.isEmpty()) {
            EXPECT_TRUE(Contrasenas::GrabarClave(id, clave));
        }
        return id;
    }

    // A taxpayer with two filings and a document of every kind hanging on them.
    void ConDocumentos(qlonglong cmdId)
    {
        // For each of the two filings this writes 21 rows: the Form_Cp01 row, one row in each of
        // its nine direct tables, a Comercios row with one Com_Act row, a Sid3 row with five rows
        // under it, and a CP02 row with two. That makes 42 rows per taxpayer.
        SqliteCrudo& c = base->Crudo();
        for (int f = 0; f < 2; ++f) {
            ASSERT_TRUE(
                c.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_CUIT) VALUES (%1, '20-1')").arg(cmdId)));
            const qlonglong cp01 = c.UltimaClave();
            for (const char* t :
                 {"Form_Cp01_Act", "Form_Cp01_Act2", "Form_Cp01_Act3", "Form_ARP", "Form_AgentRetencion",
                  "Form_AgentPercepcion", "Form_AgentCredito", "Form_PFP", "Form_IB08"})
                ASSERT_TRUE(
                    c.Ejecutar(QStringLiteral("INSERT INTO %1 (CP01_ID) VALUES (%2)").arg(QLatin1String(t)).arg(cp01)))
                    << t << c.Error().toStdString();
            // Form_Cp01_Com_Act hangs on the Comercios row just inserted, so it reads that row's
            // key before any other insert.
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Comercios (CP01_ID) VALUES (%1)").arg(cp01)));
            ASSERT_TRUE(
                c.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Com_Act (Com_ID) VALUES (%1)").arg(c.UltimaClave())));
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID) VALUES (%1)").arg(cp01)));
            const qlonglong sid = c.UltimaClave();
            for (const char* t : {"Form_Sid3_Act", "Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"})
                ASSERT_TRUE(
                    c.Ejecutar(QStringLiteral("INSERT INTO %1 (Sid_ID) VALUES (%2)").arg(QLatin1String(t)).arg(sid)))
                    << t;
            ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO CP02 (CP01_ID) VALUES (%1)").arg(cp01)));
            const qlonglong cp02 = c.UltimaClave();
            for (const char* t : {"Cp02_ImpAnual", "Cp02_AnticMin"})
                ASSERT_TRUE(
                    c.Ejecutar(QStringLiteral("INSERT INTO %1 (CP02_ID) VALUES (%2)").arg(QLatin1String(t)).arg(cp02)));
        }
    }

    // Rows of every table that hang on the taxpayer's filings.
    qlonglong FilasDe(qlonglong cmdId)
    {
        // Counts the filings plus the rows keyed by CP01_ID or by one of the Sid3 keys. For a
        // taxpayer given ConDocumentos this is 2 × 18 = 36. Com_Act, Cp02_ImpAnual and
        // Cp02_AnticMin sit one level deeper and are not counted here; only TodasLasFilas sees
        // them.
        SqliteCrudo& c = base->Crudo();
        const QString f = QStringLiteral("(SELECT CP01_ID FROM Form_Cp01 WHERE CMD_ID = %1)").arg(cmdId);
        qlonglong n = c.Contar(QStringLiteral("Form_Cp01"), QStringLiteral("CMD_ID = %1").arg(cmdId));
        for (const char* t :
             {"Form_Cp01_Act", "Form_Cp01_Act2", "Form_Cp01_Act3", "Form_Cp01_Comercios", "Form_Sid3", "CP02",
              "Form_ARP", "Form_AgentRetencion", "Form_AgentPercepcion", "Form_AgentCredito", "Form_PFP", "Form_IB08"})
            n += c.Contar(QLatin1String(t), QStringLiteral("CP01_ID IN %1").arg(f));
        // A subquery inside the filings subquery, so the five Sid3 tables are counted through both
        // levels without reading any keys first.
        const QString sid = QStringLiteral("(SELECT Sid_ID FROM Form_Sid3 WHERE CP01_ID IN %1)").arg(f);
        for (const char* t : {"Form_Sid3_Act", "Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"})
            n += c.Contar(QLatin1String(t), QStringLiteral("Sid_ID IN %1").arg(sid));
        return n;
    }

    // Sums all 22 tables, CMD included. One taxpayer with ConDocumentos adds 1 + 42 = 43 rows,
    // which lets a test check that a delete took exactly that taxpayer's rows and nobody else's.
    qlonglong TodasLasFilas()
    {
        qlonglong n = 0;
        for (const char* t : {"CMD",
                              "Form_Cp01",
                              "Form_Cp01_Act",
                              "Form_Cp01_Act2",
                              "Form_Cp01_Act3",
                              "Form_Cp01_Comercios",
                              "Form_Cp01_Com_Act",
                              "Form_Sid3",
                              "Form_Sid3_Act",
                              "Retenciones",
                              "Percepciones",
                              "PagoACuenta",
                              "Compensaciones",
                              "CP02",
                              "Cp02_ImpAnual",
                              "Cp02_AnticMin",
                              "Form_ARP",
                              "Form_AgentRetencion",
                              "Form_AgentPercepcion",
                              "Form_AgentCredito",
                              "Form_PFP",
                              "Form_IB08"})
            n += base->Crudo().Contar(QLatin1String(t));
        return n;
    }

    // These are read by the prompt callback set in SetUp. A test changes claveTecleada between
    // actions to answer each prompt in turn.
    QString claveTecleada;
    int pedidos = 0;
};

// Checks three things: a taxpayer without a password passes without being asked, any capitals of
// the right password pass, and a wrong one fails with a single exclamation box.
TEST_F(Contribuyentes_, VerificaPwdPideSoloConClaveYAceptaCualquierCaja)
{
    const qlonglong libre = Alta(QStringLiteral("Sin Clave"));
    // The password is stored with blanks around it, yet "clave1" passes below while "Clave1 " does
    // not. So the saved password loses its surrounding blanks, while the typed text is compared
    // exactly as given.
    const qlonglong protegido = Alta(QStringLiteral("Con Clave"), QStringLiteral("  Clave1  "));
    Dlg::Guion g;

    EXPECT_TRUE(Contrasenas::VerificaPwd(nullptr, libre));
    EXPECT_EQ(pedidos, 0);

    for (const char* t : {"clave1", "CLAVE1"}) {
        claveTecleada = QString::fromLatin1(t);
        EXPECT_TRUE(Contrasenas::VerificaPwd(nullptr, protegido)) << t;
    }
    claveTecleada = QStringLiteral("Clave1 ");
    EXPECT_FALSE(Contrasenas::VerificaPwd(nullptr, protegido));
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("La clave ingresada es inválida...")});
    EXPECT_EQ(g.Ultima().estilo, Dlg::vbExclamation);
    // Three prompts in all: the two accepted spellings and the refused one. The taxpayer without a
    // password added none.
    EXPECT_EQ(pedidos, 3);
}

// After both the password set through GrabarClave and the older clear one have been handled, every
// value in the column must pass EsCifrada and contain neither password in any capitals.
TEST_F(Contribuyentes_, LaBaseNoGuardaClavesEnClaro)
{
    const qlonglong id = Alta(QStringLiteral("Uno"), QStringLiteral("Secreta9"));
    // An older database with a password in the clear: hashed once its owner proves it.
    const qlonglong viejo = Alta(QStringLiteral("Viejo"));
    ASSERT_TRUE(
        base->Crudo().Ejecutar(QStringLiteral("UPDATE CMD SET CMD_PassWord = 'Antigua' WHERE CMD_ID = %1").arg(viejo)));
    // The right password in other capitals is enough to turn the clear value into a hashed one.
    claveTecleada = QStringLiteral("ANTIGUA");
    EXPECT_TRUE(Contrasenas::VerificaPwd(nullptr, viejo));

    for (const auto& fila : base->Crudo().Filas(QStringLiteral("SELECT CMD_PassWord FROM CMD"))) {
        const QString g = fila[0].toString();
        EXPECT_TRUE(Contrasenas::EsCifrada(g)) << g.toStdString();
        EXPECT_FALSE(g.contains(QStringLiteral("secreta"), Qt::CaseInsensitive));
        EXPECT_FALSE(g.contains(QStringLiteral("antigua"), Qt::CaseInsensitive));
    }
    Q_UNUSED(id);
}

// A password an older database holds in the clear is hashed only while its
// row still holds it: another program that sets a new one after it was read
// (while its owner types it, or just before the start's hashing takes the
// file) keeps its own.
TEST_F(Contribuyentes_, UnaClaveEnClaroCambiadaPorOtroProgramaNoSeVuelveAPoner)
{
    // The new value is hashed in advance, so the other program can write it with plain SQL. The
    // end check compares it text for text, and any rewrite by the code under test would change it.
    const QString nueva = Contrasenas::Cifrar(QStringLiteral("Nueva2"));
    for (const bool alArrancar : {false, true}) {
        SCOPED_TRACE(alArrancar ? "hashed at start" : "hashed once its owner typed it");
        const qlonglong id = Alta(alArrancar ? QStringLiteral("Viejo A") : QStringLiteral("Viejo B"));
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("UPDATE CMD SET CMD_PassWord = 'Antigua' WHERE CMD_ID = %1").arg(id)));
        const QString cambio =
            QStringLiteral("UPDATE CMD SET CMD_PassWord = '%1' WHERE CMD_ID = %2").arg(nueva).arg(id);
        if (alArrancar) {
            // When this connection reaches Paso::Inicio, another connection runs the UPDATE. The
            // start's hashing must then see that the row no longer holds 'Antigua' and report 0
            // rows hashed.
            OtroProgramaEntre otro(base->Datos().Manejador(), base->Archivo(), OtroProgramaEntre::Paso::Inicio,
                                   QStringLiteral("CMD"), QString(), cambio);
            EXPECT_EQ(Contrasenas::CifrarClavesAntiguas(), 0);
            EXPECT_TRUE(otro.Hecho()) << otro.Error().toStdString();
        } else {
            claveTecleada = QStringLiteral("antigua");
            // The change lands while the prompt is being answered, after the clear value was read.
            // "antigua" still matches what was read, so VerificaPwd passes, but it must not write
            // its own hash over the other program's value.
            FijarRespuestaClave([&] {
                EXPECT_TRUE(base->Crudo().Ejecutar(cambio));
                return claveTecleada;
            });
            EXPECT_TRUE(Contrasenas::VerificaPwd(nullptr, id));
        }
        EXPECT_EQ(base->Crudo()
                      .Valor(QStringLiteral("SELECT CMD_PassWord FROM CMD WHERE CMD_ID = %1").arg(id))
                      .toString()
                      .toStdString(),
                  nueva.toStdString());
    }
}

// With nothing selected, both buttons stop at the selection message, before any password is asked.
TEST_F(Contribuyentes_, SinContribuyenteSeleccionadoNoSePideClave)
{
    PrincipalDePrueba p;
    for (const char* boton : {"Cmd_ModifContrib", "Cmd_BajaContrib"}) {
        Dlg::Guion g;
        AccionBoton(p, QString::fromLatin1(boton));
        EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Seleccione el contribuyente ...")}) << boton;
    }
    EXPECT_EQ(pedidos, 0);
}

TEST_F(Contribuyentes_, ProtegidoNoSeCambiaNiBorraSinSuClave)
{
    const qlonglong id = Alta(QStringLiteral("Protegido"), QStringLiteral("Clave1"));
    ConDocumentos(id);
    PrincipalDePrueba p;
    p.Seleccionar(id);
    // A wrong password must stop both the change dialog and the delete, even though the taxpayer
    // has documents to lose.
    claveTecleada = QStringLiteral("otra");

    bool abierto = false;
    // If the dialog ever opens, it is rejected at once, so the test records the fact instead of
    // hanging on a modal window.
    AlAbrirseModal(
        QStringLiteral("Frm_Id_Contrib"),
        [&](QWidget* w) {
            abierto = true;
            static_cast<QDialog*>(w)->reject();
        },
        300);
    {
        Dlg::Guion g;
        AccionBoton(p, QStringLiteral("Cmd_ModifContrib"));
        EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("La clave ingresada es inválida...")});
    }
    {
        Dlg::Guion g;
        AccionBoton(p, QStringLiteral("Cmd_BajaContrib"));
        EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("La clave ingresada es inválida...")});
    }
    // Lets events run for 350 ms, so a dialog opened after the button returned would still have
    // set abierto.
    QTest::qWait(350);
    EXPECT_FALSE(abierto);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 1);
    EXPECT_GT(FilasDe(id), 0);
}

// Another taxpayer's 43 rows are in place before Borrable's are added. Afterwards TodasLasFilas
// must come back to exactly 43, so the delete took Borrable's 43 rows and none of the other's.
TEST_F(Contribuyentes_, BorrarQuitaSusDocumentosYNadaDeOtro)
{
    const qlonglong otro = Alta(QStringLiteral("Otro"));
    ConDocumentos(otro);
    const qlonglong antesDelOtro = TodasLasFilas();
    const qlonglong id = Alta(QStringLiteral("Borrable"), QStringLiteral("Clave1"));
    ConDocumentos(id);
    ASSERT_GT(FilasDe(id), 0);

    PrincipalDePrueba p;
    p.Seleccionar(id);
    claveTecleada = QStringLiteral("clave1");
    Dlg::Guion g;
    g.Boton(Dlg::vbYes);
    AccionBoton(p, QStringLiteral("Cmd_BajaContrib"));

    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_TRUE(g.Mensajes()[0].startsWith(QStringLiteral("Está seguro que desea borrar a Borrable\r\n")));
    // The mask keeps only the low twelve bits, so other flags on the box don't affect the check.
    // The box must be Yes/No with the second button, No, as the default.
    EXPECT_EQ(g.Ultima().estilo & 0xFFF, Dlg::vbYesNo | Dlg::vbDefaultButton2);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_ID = %1").arg(id)), 0);
    EXPECT_EQ(FilasDe(id), 0);
    EXPECT_EQ(TodasLasFilas(), antesDelOtro) << "the other taxpayer keeps every row";
    EXPECT_EQ(p.MiMsg->text(), QStringLiteral("  Borrable  datos borrados..."));
    EXPECT_EQ(p.Cmd_ID->text(), QString());
    // The list is reloaded once, and the current taxpayer is cleared.
    EXPECT_EQ(p.recargas, 1);
}

// Answering No leaves every row in place. Queda has no password, so no prompt can happen either.
TEST_F(Contribuyentes_, BorrarRespondiendoNoNoBorraNada)
{
    const qlonglong id = Alta(QStringLiteral("Queda"));
    ConDocumentos(id);
    const qlonglong antes = TodasLasFilas();
    PrincipalDePrueba p;
    p.Seleccionar(id);
    Dlg::Guion g;
    g.Boton(Dlg::vbNo);
    AccionBoton(p, QStringLiteral("Cmd_BajaContrib"));
    EXPECT_EQ(TodasLasFilas(), antes);
    EXPECT_EQ(pedidos, 0);
}

// Another program that deletes the taxpayer while the question is shown or
// the delete waits for the file: the delete finds it gone inside its
// transaction, runs none of its statements and says so, not "datos
// borrados..."; the taxpayer stops being current.
TEST_F(Contribuyentes_, BorradoPorOtroProgramaAntesDelBorradoSeNombraYNoSeEscribeNada)
{
    // The taxpayer is deleted by another connection when the delete's transaction reaches
    // Paso::Inicio. The messages are then the question, followed by kBorradoPorOtro.
    const qlonglong id = Alta(QStringLiteral("Ajeno"));
    ConDocumentos(id);
    PrincipalDePrueba p;
    p.Seleccionar(id);
    // Set beforehand so a success message would show as a change in MiMsg.
    p.MiMsg->setText(QStringLiteral("antes"));
    Dlg::Guion g;
    g.Boton(Dlg::vbYes);
    QStringList escrituras;
    {
        OtroProgramaEntre otro(base->Datos().Manejador(), base->Archivo(), OtroProgramaEntre::Paso::Inicio, QString(),
                               QString(), QStringLiteral("DELETE FROM CMD WHERE CMD_ID = %1").arg(id));
        AccionBoton(p, QStringLiteral("Cmd_BajaContrib"));
        EXPECT_TRUE(otro.Hecho()) << otro.Error().toStdString();
        escrituras = otro.Escrituras();
    }
    ASSERT_EQ(g.Mensajes().size(), 2) << g.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(g.Mensajes()[1], Contribuyentes::kBorradoPorOtro);
    // Escrituras records the statements this connection started after the other program acted. An
    // empty list means the delete checked and stopped before its first DELETE.
    EXPECT_EQ(escrituras, QStringList());
    EXPECT_EQ(p.MiMsg->text(), QStringLiteral("antes"));
    EXPECT_EQ(p.Cmd_ID->text(), QString());
}

// Whether it is still stored, read inside the delete, failing: nothing is
// deleted and the cause is said; the taxpayer stays current.
TEST_F(Contribuyentes_, LaLecturaDentroDelBorradoFallidaNoBorraNada)
{
    // The read that checks whether the taxpayer still exists is refused once inside the
    // transaction. The delete must stop there with both lines of its message, leave all rows, and
    // keep the taxpayer selected.
    const qlonglong id = Alta(QStringLiteral("Queda"));
    ConDocumentos(id);
    const qlonglong antes = TodasLasFilas();
    PrincipalDePrueba p;
    p.Seleccionar(id);
    Dlg::Guion g;
    g.Boton(Dlg::vbYes);
    {
        LecturaNegadaEnTransaccion falla(base->Datos().Manejador(), QStringLiteral("CMD"), QStringLiteral("CMD_ID"));
        AccionBoton(p, QStringLiteral("Cmd_BajaContrib"));
        ASSERT_EQ(falla.Negadas(), 1);
    }
    ASSERT_EQ(g.Mensajes().size(), 2);
    EXPECT_TRUE(g.Mensajes()[1].startsWith(
        QStringLiteral("No se pudo borrar a Queda...\r\nNo se borró ningún dato del contribuyente...\r\n")))
        << g.Mensajes()[1].toStdString();
    EXPECT_EQ(TodasLasFilas(), antes);
    EXPECT_EQ(p.Cmd_ID->text(), QString::number(id));
}

// The trigger aborts the DELETE on Form_Cp01. Borrar reports Fallida, and the unchanged total
// shows that whatever it had already removed in that delete is back.
TEST_F(Contribuyentes_, BorradoFallidoNoDejaNadaAMedias)
{
    const qlonglong id = Alta(QStringLiteral("Medio"));
    ConDocumentos(id);
    const qlonglong antes = TodasLasFilas();
    // A statement that cannot run in the middle of the delete.
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("CREATE TRIGGER Falla BEFORE DELETE ON Form_Cp01 BEGIN SELECT RAISE(ABORT, 'no'); END")));
    EXPECT_EQ(Contribuyentes::Borrar(id), Contribuyentes::Baja::Fallida);
    EXPECT_EQ(TodasLasFilas(), antes);
}

// NombreDisponible ignores capitals, accented letters included ("PÉREZ JUAN" finds "Pérez Juan").
// A name equal to the one given as the taxpayer's own counts as free, so a taxpayer can be saved
// under its own name.
TEST_F(Contribuyentes_, NombreRepetidoEnOtrasMayusculasSeRechazaYVacia)
{
    Alta(QStringLiteral("Pérez Juan"));
    const qlonglong propio = Alta(QStringLiteral("Gómez Ana"));
    EXPECT_EQ(Contribuyentes::NombreDisponible(QStringLiteral("PÉREZ JUAN"), QString()),
              Contribuyentes::Disponible::Tomado);
    EXPECT_EQ(Contribuyentes::NombreDisponible(QStringLiteral("GÓMEZ ANA"), QStringLiteral("Gómez Ana")),
              Contribuyentes::Disponible::Si);
    EXPECT_EQ(Contribuyentes::NombreDisponible(QStringLiteral("Otro"), QString()), Contribuyentes::Disponible::Si);

    Frm_Id_Contrib d(nullptr, propio);
    ASSERT_TRUE(d.Activar());
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("Gómez Ana"));
    d.Text1[0]->setText(QStringLiteral("pérez juan"));
    Dlg::Guion g;
    d.Cmd_Aceptar_Click();
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Ya existe un identificador con éste nombre...")});
    // Here the refused name is emptied from the box, and the stored row keeps its former name.
    EXPECT_EQ(d.Text1[0]->text(), QString());
    EXPECT_EQ(d.Guardado(), 0);
    EXPECT_EQ(base->Crudo()
                  .Valor(QStringLiteral("SELECT CMD_Contribuyente FROM CMD WHERE CMD_ID = %1").arg(propio))
                  .toString(),
              QStringLiteral("Gómez Ana"));
}

// A name of only blanks counts as no name: the message is given and no row is written.
TEST_F(Contribuyentes_, NombreEnBlancoNoSeGuarda)
{
    Frm_Id_Contrib d(nullptr, 0);
    ASSERT_TRUE(d.Activar());
    d.Text1[0]->setText(QStringLiteral("   "));
    Dlg::Guion g;
    d.Cmd_Aceptar_Click();
    EXPECT_EQ(g.Mensajes(),
              QStringList{QStringLiteral("Para almacenar los datos es necesario tener ingresado el identificador...")});
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 0);
}

// The identifier's box has no width: a pasted text of any length goes in
// whole, at once, and is stored whole.
TEST_F(Contribuyentes_, UnIdentificadorPegadoLargoEntraEnteroYSeGuarda)
{
    Frm_Id_Contrib d(nullptr, 0);
    ASSERT_TRUE(d.Activar());
    // The dialog must be shown and active for Ctrl+V to reach the focused box as a real key press.
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QLineEdit* nombre = d.Text1[0];
    nombre->setFocus();
    QApplication::processEvents();
    QString largo;
    // 100000 letters cycling A to Z; for example, position 27 holds 'B'. The box takes them in one
    // paste, and the stored value is compared against the whole text.
    for (int i = 0; i < 100000; ++i) largo += QChar(u'A' + i % 26);
    QGuiApplication::clipboard()->setText(largo);
    QTest::keyClick(nombre, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(nombre->text().size(), largo.size());
    EXPECT_TRUE(nombre->text() == largo);
    Dlg::Guion g;
    d.Cmd_Aceptar_Click();
    EXPECT_TRUE(g.Mensajes().isEmpty()) << g.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(base->Crudo().Valor(QStringLiteral("SELECT CMD_Contribuyente FROM CMD")).toString() == largo);
}

// A new taxpayer is added through the main window, then the same password is left untouched,
// replaced, typed over, confirmed wrongly and emptied, each time in a fresh dialog on the same
// key.
TEST_F(Contribuyentes_, AltaConClaveConfirmadaYCambiosDeClave)
{
    PrincipalDePrueba p;
    Dlg::Guion g;
    // The answer to the confirmation box. It differs from the typed password only in capitals and
    // blanks, and is still accepted.
    g.Texto(QStringLiteral("CLAVE1")); // the confirmation, in other capitals
    AlAbrirseModal(QStringLiteral("Frm_Id_Contrib"), [](QWidget* w) {
        auto* d = static_cast<Frm_Id_Contrib*>(w);
        d->Text1[0]->setText(QStringLiteral("Nuevo"));
        d->Text1[1]->setText(QStringLiteral("Calle 1"));
        // Typed with a blank on each side. The stored password matches "clave1" afterwards, so
        // those blanks were not kept.
        QTest::keyClicks(d->Text1[4], QStringLiteral(" Clave1 "));
        d->Cmd_Aceptar_Click();
    });
    AccionBoton(p, QStringLiteral("Cmd_Alta"));
    const qlonglong id = p.Cmd_ID->text().toLongLong();
    ASSERT_GT(id, 0);
    EXPECT_EQ(p.recargas, 1);
    EXPECT_EQ(g.Ultima().tipo, QStringLiteral("InputBox"));
    EXPECT_EQ(g.Ultima().titulo, QStringLiteral("Confirme la clave"));
    EXPECT_EQ(
        g.Ultima().texto,
        QStringLiteral("Reingrese la clave de acceso.\r\n\r\nSi desea anular la clave deje el campo en blanco..."));
    const QString guardada = Contrasenas::ClaveGuardada(id);
    EXPECT_TRUE(Contrasenas::EsCifrada(guardada));
    EXPECT_TRUE(Contrasenas::Coincide(QStringLiteral("clave1"), guardada)) << "stored without the blanks";

    // The change dialog: the box masks and never shows the stored password.
    claveTecleada = QStringLiteral("Clave1");
    {
        Frm_Id_Contrib d(nullptr, id);
        ASSERT_TRUE(d.Activar());
        // The box opens masked and holds neither the stored hash nor the password in any capitals.
        EXPECT_EQ(d.Text1[4]->echoMode(), QLineEdit::Password);
        EXPECT_NE(d.Text1[4]->text(), guardada);
        EXPECT_NE(d.Text1[4]->text().toUpper(), QStringLiteral("CLAVE1"));
        d.Text1[2]->setText(QStringLiteral("555"));
        d.Cmd_Aceptar_Click(); // untouched: kept, nothing asked
        EXPECT_EQ(d.Guardado(), id);
    }
    EXPECT_EQ(Contrasenas::ClaveGuardada(id), guardada);
    {
        Frm_Id_Contrib d(nullptr, id);
        ASSERT_TRUE(d.Activar());
        d.Text1[4]->selectAll();
        QTest::keyClick(d.Text1[4], Qt::Key_Backspace);
        Dlg::Guion g2;
        g2.Texto(QStringLiteral("nueva2"));
        QTest::keyClicks(d.Text1[4], QStringLiteral("Nueva2"));
        d.Cmd_Aceptar_Click();
        EXPECT_EQ(g2.Ultima().tipo, QStringLiteral("InputBox"));
    }
    EXPECT_TRUE(Contrasenas::Coincide(QStringLiteral("NUEVA2"), Contrasenas::ClaveGuardada(id)));
    claveTecleada = QStringLiteral("nueva2");
    {
        // Typing after the stand-in of the stored password: only what was typed is the new password.
        Frm_Id_Contrib d(nullptr, id);
        ASSERT_TRUE(d.Activar());
        // Moves the cursor to the end without selecting. The first key still replaces the whole
        // masked text, so the box holds just "abc".
        d.Text1[4]->end(false);
        QTest::keyClicks(d.Text1[4], QStringLiteral("abc"));
        EXPECT_EQ(d.Text1[4]->text(), QStringLiteral("abc"));
        Dlg::Guion g5;
        g5.Texto(QStringLiteral("ABC"));
        d.Cmd_Aceptar_Click();
        EXPECT_EQ(d.Guardado(), id);
    }
    EXPECT_TRUE(Contrasenas::Coincide(QStringLiteral("abc"), Contrasenas::ClaveGuardada(id)));
    claveTecleada = QStringLiteral("abc");
    {
        // A confirmation that differs saves nothing.
        Frm_Id_Contrib d(nullptr, id);
        ASSERT_TRUE(d.Activar());
        d.Text1[4]->selectAll();
        QTest::keyClicks(d.Text1[4], QStringLiteral("Tercera"));
        d.Text1[1]->setText(QStringLiteral("Otra calle"));
        Dlg::Guion g3;
        // An empty confirmation differs from "Tercera". The critical box is given, and neither the
        // password nor the new address is saved.
        g3.Texto(QString());
        d.Cmd_Aceptar_Click();
        EXPECT_EQ(g3.Mensajes(), QStringList{QStringLiteral("La reconfirmación de clave no coincide...")});
        EXPECT_EQ(g3.Ultima().estilo, Dlg::vbCritical);
        EXPECT_EQ(d.Guardado(), 0);
    }
    // The address is still the one from the first save, so the refused save wrote no field of the
    // row.
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CMD_Domicilio FROM CMD WHERE CMD_ID = %1").arg(id)).toString(),
              QStringLiteral("Calle 1"));
    {
        // Emptied: the password goes, and no confirmation is asked.
        Frm_Id_Contrib d(nullptr, id);
        ASSERT_TRUE(d.Activar());
        d.Text1[4]->selectAll();
        QTest::keyClick(d.Text1[4], Qt::Key_Backspace);
        Dlg::Guion g4;
        d.Cmd_Aceptar_Click();
        // Emptying the box asks no confirmation and stores a value SinClave treats as no password.
        EXPECT_TRUE(g4.Preguntas().empty());
        EXPECT_EQ(d.Guardado(), id);
    }
    EXPECT_TRUE(Contrasenas::SinClave(Contrasenas::ClaveGuardada(id)));
}

// With the wrong password, Activar returns false after one message and loads no field.
TEST_F(Contribuyentes_, DialogoConClaveIncorrectaNoAbre)
{
    const qlonglong id = Alta(QStringLiteral("Cerrado"), QStringLiteral("abc"));
    claveTecleada = QStringLiteral("abd");
    Dlg::Guion g;
    Frm_Id_Contrib d(nullptr, id);
    EXPECT_FALSE(d.Activar());
    EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("La clave ingresada es inválida...")});
    EXPECT_EQ(d.Text1[0]->text(), QString()) << "nothing was loaded";
}

// Frm_Password masks what is typed. After Command1, PwdIngresada returns the text exactly as
// typed, the inner blank included.
TEST(Frm_Password_, EnmascaraYDevuelveLoAceptado)
{
    Frm_Password prompt;
    EXPECT_EQ(prompt.TxtPwd->echoMode(), QLineEdit::Password);
    QString recibido = QStringLiteral("x");
    AlAbrirseModal(QStringLiteral("Frm_Password"), [](QWidget* w) {
        auto* p = static_cast<Frm_Password*>(w);
        QTest::keyClicks(p->TxtPwd, QStringLiteral("Abc 1"));
        p->Command1->click();
    });
    prompt.exec();
    EXPECT_EQ(prompt.PwdIngresada(), QStringLiteral("Abc 1"));
    // Closed by its window box: nothing.
    AlAbrirseModal(QStringLiteral("Frm_Password"), [](QWidget* w) {
        QTest::keyClicks(static_cast<Frm_Password*>(w)->TxtPwd, QStringLiteral("zz"));
        w->close();
    });
    EXPECT_EQ(PedirClave(nullptr), QString());
}

} // namespace
