// The main window faulted from outside: another program holding the file, a
// full disk, a folder where nothing can be made, a file-size limit, a damaged
// file. The taxpayer's delete and the window's reads each show their own
// text, then why in Spanish; a delete that fails removes nothing and is not
// reported as done.
#include "shell/Frm_Principal.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/TomadoEntreLecturas.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace MotivoFalla;

const QString kDanado = QStringLiteral("El archivo de datos está dañado");
const QString kErrorBase = QStringLiteral("Error al acceder a la base de datos...");

class MotivosPrincipal : public ::testing::Test {
protected:
    void SetUp() override
    {
        base = std::make_unique<BaseTemporal>(); // after the disk layer: its connection goes through it
        ASSERT_TRUE(base->Valida()) << base->Error().toStdString();
        Modulos::Olvidar();
        Modulos::Registrar(QStringLiteral("Frm_Backup"), [](QWidget*) {});
        BloqueoExterno::AcortarEspera(base->Datos().Manejador());
        // A taxpayer with a filing, a monthly return and its line: a delete
        // removes rows of four tables.
        SqliteCrudo& c = base->Crudo();
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('Medio')")));
        cmd = c.UltimaClave();
        ASSERT_TRUE(
            c.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FormCP01, CP01_CUIT) VALUES (%1, 1, '20-1')")
                           .arg(cmd)));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID) VALUES (%1)").arg(c.UltimaClave())));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID) VALUES (%1)").arg(c.UltimaClave())));
    }
    void TearDown() override
    {
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        base.reset();
    }

    Frm_Principal* Abrir()
    {
        Frm_Principal* p = Frm_Principal::Instancia();
        p->show();
        p->Form_Activate();
        return p;
    }
    qlonglong Filas()
    {
        qlonglong n = 0;
        for (const char* t : {"CMD", "Form_Cp01", "Form_Sid3", "Form_Sid3_Act"})
            n += base->Crudo().Contar(QLatin1String(t));
        return n;
    }
    // Overwrites the middle of the page that holds `tabla`'s rows, with the
    // component closed, and opens it again as the program does at start.
    void Danar(const QString& tabla)
    {
        SqliteCrudo& c = base->Crudo();
        const qlonglong pagina =
            c.Valor(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = '%1'").arg(tabla)).toLongLong();
        const qlonglong tamano = c.Valor(QStringLiteral("PRAGMA page_size")).toLongLong();
        ASSERT_GT(pagina, 1);
        ASSERT_GT(tamano, 0);
        AccesoDatos& datos = base->Datos();
        datos.Cerrar();
        {
            QFile f(base->Archivo());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.seek((pagina - 1) * tamano + tamano / 2));
            ASSERT_EQ(f.write(QByteArray(64, '\x5a')), 64);
        }
        datos.Abrir(QString(), 20);
        ASSERT_EQ(datos.Estado(), QStringLiteral("Abierta")) << datos.UltimoError().toStdString();
        BloqueoExterno::AcortarEspera(datos.Manejador());
    }

    DiscoConFallas disco; // inert until armed; made before the database
    std::unique_ptr<BaseTemporal> base;
    qlonglong cmd = 0;
};

} // namespace

// "Borrar" on the current taxpayer, answered Yes, while the file cannot take
// the delete: the Yes/No question, then what failed and why; every row stays,
// the taxpayer stays current and the status strip never says "datos borrados".
TEST_F(MotivosPrincipal, ElBorradoQueLaBaseRechazaDiceElMotivoYNoBorraNada)
{
    const qlonglong antes = Filas();
    ASSERT_EQ(antes, 4);
    Frm_Principal* p = Abrir();
    for (const CasoFalla& c : CasosDeFalla()) {
        SCOPED_TRACE(c.nombre);
        p->PonerCmdID(QString::number(cmd));
        auto* borrar = p->findChild<QPushButton*>(QStringLiteral("Cmd_BajaContrib"));
        ASSERT_TRUE(borrar && borrar->isEnabled());
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes);
        {
            // A full disk half-way through the delete: after its first writes.
            FallaProvocada falla(c.tipo, disco, *base, c.tipo == TipoFalla::Lleno ? 2 : 0);
            ASSERT_TRUE(falla.Valida()) << falla.Error();
            borrar->click();
        }
        ASSERT_EQ(guion.Mensajes().size(), 2) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Está seguro que desea borrar a Medio\r\n")));
        EXPECT_EQ(guion.Mensajes()[1],
                  QStringLiteral("No se pudo borrar a Medio...\r\nNo se borró ningún dato del "
                                 "contribuyente...\r\n") +
                      c.causa);
        EXPECT_EQ(Filas(), antes);
        EXPECT_EQ(p->Cmd_ID->text(), QString::number(cmd));
        EXPECT_FALSE(p->MiMsg->text().contains(QStringLiteral("datos borrados"))) << p->MiMsg->text().toStdString();
    }
    // Held for a moment, the file is waited for and the taxpayer goes.
    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes);
    {
        BloqueoPasajero otro(*base);
        ASSERT_TRUE(otro.Valida()) << otro.Error();
        p->findChild<QPushButton*>(QStringLiteral("Cmd_BajaContrib"))->click();
    }
    EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Filas(), 0);
}

// "Borrar" when the taxpayer's name cannot be read (another program takes the
// file once the password was read): no question naming nobody, the reason
// instead, nothing deleted, the taxpayer still current.
TEST_F(MotivosPrincipal, BorrarSinPoderLeerElNombreNoPreguntaNiBorra)
{
    Frm_Principal* p = Abrir();
    p->PonerCmdID(QString::number(cmd));
    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes);
    {
        TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QStringLiteral("CMD"),
                                 QStringLiteral("CMD_Contribuyente"));
        p->findChild<QPushButton*>(QStringLiteral("Cmd_BajaContrib"))->click();
        ASSERT_TRUE(otro.Tomado());
    }
    EXPECT_EQ(guion.Mensajes().join(QLatin1Char('|')).toStdString(),
              (kErrorBase + QStringLiteral("\r\n") + kBloqueo).toStdString());
    EXPECT_EQ(Filas(), 4);
    EXPECT_EQ(p->Cmd_ID->text(), QString::number(cmd));
}

// The window's reads when the file cannot be read: the list, under another
// program's exclusive hold or with its page damaged, and the registration
// check of "CP 02", which every module button shares, with the filings' page
// damaged. Each shows the window's text and the reason on the next line.
TEST_F(MotivosPrincipal, UnaLecturaFallidaDiceElMotivo)
{
    {
        SCOPED_TRACE("la lista, con el archivo tomado por otro programa");
        Frm_Principal* p = Abrir();
        Dlg::Guion guion;
        {
            BloqueoExterno otro(base->Archivo(), true);
            ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
            p->findChild<QPushButton*>(QStringLiteral("Cmd_BuscarGrilla"))->click();
        }
        EXPECT_EQ(guion.Mensajes(), QStringList{kErrorBase + QStringLiteral("\r\n") + kBloqueo});
        delete Frm_Principal::Instancia();
    }
    {
        SCOPED_TRACE("el registro de inscripciones dañado, al pulsar CP 02");
        Danar(QStringLiteral("Form_Cp01"));
        Frm_Principal* p = Abrir();
        p->PonerCmdID(QString::number(cmd));
        auto* cp02 = p->findChild<QPushButton*>(QStringLiteral("Cmd_Cp02"));
        ASSERT_TRUE(cp02 && cp02->isEnabled());
        Dlg::Guion guion;
        cp02->click();
        EXPECT_EQ(guion.Mensajes(), QStringList{kErrorBase + QStringLiteral("\r\n") + kDanado});
        delete Frm_Principal::Instancia();
    }
    {
        SCOPED_TRACE("la lista, con el registro de contribuyentes dañado");
        Danar(QStringLiteral("CMD"));
        Dlg::Guion guion;
        Frm_Principal* p = Abrir();
        EXPECT_EQ(guion.Mensajes(), QStringList{kErrorBase + QStringLiteral("\r\n") + kDanado});
        EXPECT_EQ(p->Cmd_ID->text(), QString());
    }
}
