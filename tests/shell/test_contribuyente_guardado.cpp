// The taxpayer dialog saves the row and its password as one: with the database
// made to refuse the row, the password or the commit, nothing is kept, the
// dialog stays open with what was typed, and the failure is said.
#include "support/BaseTemporal.h"
#include "support/OtroProgramaEntre.h"
#include "support/TomadoEntreLecturas.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "shell/Contrasenas.h"
#include "shell/Contribuyentes.h"
#include "shell/Esquema.h"
#include "shell/Frm_Id_Contrib.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>
#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

class GuardadoContribuyente : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20)")));
        base->Datos().RefrescarEsquema();
    }
    void Rechazar(const QString& disparador)
    {
        ASSERT_TRUE(base->Crudo().Ejecutar(disparador)) << base->Crudo().Error().toStdString();
        base->Datos().RefrescarEsquema();
    }
};

TEST_F(GuardadoContribuyente, ARefusedStepKeepsNothingAndTheDialogAsTyped)
{
    struct Caso {
        const char* que;
        const char* sql;
    };
    const Caso casos[] = {
        {"the row", "CREATE TRIGGER rechazo BEFORE INSERT ON CMD BEGIN SELECT RAISE(ABORT, 'fila rechazada'); END"},
        {"the password",
         "CREATE TRIGGER rechazo BEFORE UPDATE OF CMD_PassWord ON CMD BEGIN SELECT RAISE(ABORT, 'clave rechazada'); "
         "END"},
        // A check the database makes only when it commits.
        {"the commit",
         "CREATE TABLE Nada (id INTEGER PRIMARY KEY); CREATE TABLE Falla (x INTEGER REFERENCES "
         "Nada(id) DEFERRABLE INITIALLY DEFERRED); CREATE TRIGGER rechazo AFTER INSERT ON CMD BEGIN "
         "INSERT INTO Falla VALUES (1); END"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Rechazar(QString::fromLatin1(c.sql));
        Frm_Id_Contrib d(nullptr, 0);
        ASSERT_TRUE(d.Activar());
        d.Text1[0]->setText(QStringLiteral("NUEVO"));
        d.Text1[1]->setText(QStringLiteral("CALLE 1"));
        QTest::keyClicks(d.Text1[4], QStringLiteral("Clave1"));
        Dlg::Guion g;
        g.Texto(QStringLiteral("Clave1")); // the confirmation
        d.Cmd_Aceptar_Click();
        ASSERT_EQ(g.Mensajes().size(), 1);
        EXPECT_TRUE(g.Mensajes()[0].startsWith(QStringLiteral("Error al acceder a la base de datos...")));
        EXPECT_TRUE(g.Mensajes()[0].size() > int(strlen("Error al acceder a la base de datos...")))
            << "the reason is given";
        EXPECT_EQ(d.Guardado(), 0);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("NUEVO"));
        EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("CALLE 1"));
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 0);
        base->Crudo().Ejecutar(
            QStringLiteral("DROP TRIGGER rechazo; DROP TABLE IF EXISTS Falla; DROP TABLE IF EXISTS Nada;"));
        base->Datos().RefrescarEsquema();
    }
    // Accepted, the same dialog saves.
    Frm_Id_Contrib d(nullptr, 0);
    ASSERT_TRUE(d.Activar());
    d.Text1[0]->setText(QStringLiteral("NUEVO"));
    Dlg::Guion g;
    d.Cmd_Aceptar_Click();
    EXPECT_TRUE(g.Mensajes().isEmpty());
    EXPECT_GT(d.Guardado(), 0);
}

TEST_F(GuardadoContribuyente, AChangeRefusedAtCommitKeepsTheFormerRow)
{
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('VIEJO')")));
    const qlonglong id = base->Crudo().UltimaClave();
    Rechazar(QStringLiteral("CREATE TABLE Nada (id INTEGER PRIMARY KEY); CREATE TABLE Falla (x INTEGER REFERENCES "
                            "Nada(id) DEFERRABLE INITIALLY DEFERRED); CREATE TRIGGER rechazo AFTER UPDATE ON CMD "
                            "BEGIN INSERT INTO Falla VALUES (1); END"));
    Frm_Id_Contrib d(nullptr, id);
    ASSERT_TRUE(d.Activar());
    d.Text1[0]->setText(QStringLiteral("NUEVO"));
    Dlg::Guion g;
    d.Cmd_Aceptar_Click();
    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_TRUE(g.Mensajes()[0].contains(QStringLiteral("El registro está relacionado con otros datos del archivo")))
        << g.Mensajes()[0].toStdString();
    EXPECT_EQ(d.Guardado(), 0);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CMD_Contribuyente FROM CMD")).toString(),
              QStringLiteral("VIEJO"));
}

// A register whose keys have reached the last one the program gives: "Alta"
// is refused with that cause, nothing stored, the dialog as typed, and the
// file stays one that start-up opens.
TEST_F(GuardadoContribuyente, AnAddPastTheLastKeyIsRefusedWithItsCause)
{
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES ('CMD', 2147483646)")));
    // As start-up leaves the connection.
    ASSERT_TRUE(Esquema::InstalarTopes(base->Datos().Manejador()));
    Frm_Id_Contrib d(nullptr, 0);
    ASSERT_TRUE(d.Activar());
    d.Text1[0]->setText(QStringLiteral("NUEVO"));
    Dlg::Guion g;
    d.Cmd_Aceptar_Click();
    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_EQ(g.Mensajes()[0].toStdString(),
              ("Error al acceder a la base de datos...\r\n" + Esquema::MotivoTope("CMD")).toStdString());
    EXPECT_EQ(d.Guardado(), 0);
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("NUEVO"));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 0);
    EXPECT_EQ(Esquema::RevisarEstructura(base->Crudo().Manejador()).toStdString(), "");
}

// A taxpayer another program deleted: "Aceptar" on the dialog opened before
// says so, stores nothing (no new taxpayer in its place) and keeps what was
// typed; the dialog opened on it afterwards says so and does not open.
TEST_F(GuardadoContribuyente, ATaxpayerAnotherProgramDeletedIsNeverStoredAgain)
{
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('OTRO')")));
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('VIEJO')")));
    const qlonglong id = base->Crudo().UltimaClave();
    {
        Frm_Id_Contrib d(nullptr, id);
        ASSERT_TRUE(d.Activar());
        d.Text1[0]->setText(QStringLiteral("VIEJO SA"));
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM CMD WHERE CMD_ID = %1").arg(id)));
        Dlg::Guion g;
        d.Cmd_Aceptar_Click();
        EXPECT_EQ(g.Mensajes(), QStringList{Contribuyentes::kBorradoPorOtro +
                                            QStringLiteral("\r\nNo se guardó como un contribuyente nuevo.")});
        EXPECT_TRUE(d.Borrado());
        EXPECT_EQ(d.Guardado(), 0);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("VIEJO SA"));
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 1);
    }
    Frm_Id_Contrib d(nullptr, id);
    Dlg::Guion g;
    EXPECT_FALSE(d.Activar());
    EXPECT_EQ(g.Mensajes(), QStringList{Contribuyentes::kBorradoPorOtro});
    EXPECT_TRUE(d.Borrado());
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 1);
}

// A name is asked again inside the save: another program that stores the
// same name (in other capitals) while "Aceptar" waits for the file (it holds
// the file, stores the name and commits 1.5 s later) leaves one taxpayer of
// that name, adding one or renaming one. The dialog says the name is taken,
// writes nothing and keeps what was typed; another name then saves.
TEST_F(GuardadoContribuyente, ANameStoredByAnotherProgramWhileTheSaveWaitsIsRefused)
{
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('VIEJO')")));
    const qlonglong viejo = base->Crudo().UltimaClave();
    const auto deNombre = [&](const QString& n) {
        return base->Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("upper(CMD_Contribuyente) = '%1'").arg(n));
    };
    for (const qlonglong id : {qlonglong(0), viejo}) {
        SCOPED_TRACE(id ? "a rename" : "a new taxpayer");
        Frm_Id_Contrib d(nullptr, id);
        ASSERT_TRUE(d.Activar());
        d.Text1[0]->setText(QStringLiteral("NUEVO SA"));
        d.Text1[1]->setText(QStringLiteral("CALLE 9"));
        BloqueoExterno otro(base->Archivo());
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        ASSERT_TRUE(otro.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('Nuevo SA')")))
            << otro.Error().toStdString();
        otro.ConfirmarEn(1500);
        Dlg::Guion g;
        QStringList escrituras;
        {
            OtroProgramaEntre save(base->Datos().Manejador(), OtroProgramaEntre::Paso::Inicio, [] {});
            d.Cmd_Aceptar_Click();
            EXPECT_TRUE(save.Llego());
            escrituras = save.Escrituras();
        }
        EXPECT_EQ(g.Mensajes(), QStringList{QStringLiteral("Ya existe un identificador con éste nombre...")});
        EXPECT_EQ(escrituras, QStringList()) << "a refused save starts no write";
        EXPECT_EQ(deNombre(QStringLiteral("NUEVO SA")), 1);
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_Contribuyente = 'VIEJO'")), 1);
        EXPECT_EQ(d.Guardado(), 0);
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("NUEVO SA"));
        EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("CALLE 9"));

        // Another name, and the same dialog saves what was typed.
        g.Olvidar();
        d.Text1[0]->setText(QStringLiteral("NUEVO SRL"));
        d.Cmd_Aceptar_Click();
        EXPECT_EQ(g.Mensajes(), QStringList());
        if (id) {
            EXPECT_EQ(d.Guardado(), id);
        }
        EXPECT_EQ(base->Crudo()
                      .Valor(QStringLiteral("SELECT CMD_Domicilio FROM CMD WHERE CMD_ID = %1").arg(d.Guardado()))
                      .toString(),
                  QStringLiteral("CALLE 9"));
        EXPECT_EQ(deNombre(QStringLiteral("NUEVO SRL")), 1);
        if (!id) {
            ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM CMD WHERE CMD_ID <> %1").arg(viejo)));
        }
    }
}

// The name's read inside the save failing (the file held, damaged): nothing
// is stored, the cause is said and the dialog keeps what was typed.
TEST_F(GuardadoContribuyente, TheNamesReadInsideTheSaveFailingStoresNothing)
{
    Frm_Id_Contrib d(nullptr, 0);
    ASSERT_TRUE(d.Activar());
    d.Text1[0]->setText(QStringLiteral("NUEVO SA"));
    Dlg::Guion g;
    {
        LecturaNegadaEnTransaccion falla(base->Datos().Manejador(), QStringLiteral("CMD"),
                                         QStringLiteral("CMD_Contribuyente"));
        d.Cmd_Aceptar_Click();
        ASSERT_EQ(falla.Negadas(), 1);
    }
    ASSERT_EQ(g.Mensajes().size(), 1);
    EXPECT_TRUE(g.Mensajes()[0].startsWith(QStringLiteral("Error al acceder a la base de datos...\r\n")))
        << g.Mensajes()[0].toStdString();
    EXPECT_EQ(d.Guardado(), 0);
    EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("NUEVO SA"));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD")), 0);
}

// The dialog's opening reads the password, the name and the row: another
// program taking the file at each in turn keeps the dialog from opening with
// the cause said once, and never passes for a taxpayer that is gone.
TEST_F(GuardadoContribuyente, AnOpeningWhoseReadFailsDoesNotOpen)
{
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_Domicilio) VALUES ('VIEJO', 'CALLE 1')")));
    const qlonglong id = base->Crudo().UltimaClave();
    for (const char* columna : {"CMD_PassWord", "CMD_Contribuyente", "CMD_Domicilio"}) {
        SCOPED_TRACE(columna);
        Frm_Id_Contrib d(nullptr, id);
        Dlg::Guion g;
        {
            TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QStringLiteral("CMD"),
                                     QString::fromLatin1(columna));
            EXPECT_FALSE(d.Activar());
            EXPECT_TRUE(otro.Tomado());
        }
        ASSERT_EQ(g.Mensajes().size(), 1);
        EXPECT_TRUE(g.Mensajes()[0].contains(MotivoFalla::kBloqueo)) << g.Mensajes()[0].toStdString();
        EXPECT_FALSE(d.Borrado());
        EXPECT_EQ(d.Text1[0]->text(), QString());
    }
    Frm_Id_Contrib d(nullptr, id);
    ASSERT_TRUE(d.Activar());
    EXPECT_EQ(d.Text1[1]->text(), QStringLiteral("CALLE 1"));
}

} // namespace
