// The main window faulted from outside: another program holding the file, a
// full disk, a folder where nothing can be made, a file-size limit, a damaged
// file. The taxpayer's delete and the window's reads each show their own
// text, then why in Spanish; a delete that fails removes nothing and is not
// reported as done.
#include "shell/Frm_Principal.h"

#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "shell/Contribuyentes.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/Modal.h"
#include "support/Tecleo.h"
#include "support/TomadoEntreLecturas.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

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

    // A second taxpayer, with no filing.
    qlonglong Otro(const QString& nombre)
    {
        EXPECT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (%1)").arg(SqlTexto(nombre))));
        return base->Crudo().UltimaClave();
    }
    static QStringList Listados(Frm_Principal* p)
    {
        QStringList r;
        for (int f = 0; f < p->TDBGrid1->model()->rowCount(); ++f) r << p->TDBGrid1->TextoCelda(f, 0);
        return r;
    }
    static int Fila(Frm_Principal* p, const QString& nombre) { return Listados(p).indexOf(nombre); }
    // The rows drawn highlighted, read from the picture of the list: the
    // colour inside each row's name cell, past its text, is the highlight's.
    static QList<int> Resaltadas(Frm_Principal* p)
    {
        GrillaEnlazada* g = p->TDBGrid1;
        const QImage foto = g->viewport()->grab().toImage();
        const qreal escala = foto.devicePixelRatio();
        const QPalette& pal = g->palette();
        auto cerca = [](const QColor& a, const QColor& b) {
            return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 30;
        };
        QList<int> r;
        for (int f = 0; f < g->model()->rowCount(); ++f) {
            const QRect celda = g->visualRect(g->model()->index(f, 0));
            const QColor c = foto.pixelColor(QPoint(celda.right() - 20, celda.center().y()) * escala);
            if (cerca(c, pal.color(QPalette::Active, QPalette::Highlight)) ||
                cerca(c, pal.color(QPalette::Inactive, QPalette::Highlight)))
                r << f;
        }
        return r;
    }
    static void Clic(Frm_Principal* p, int fila)
    {
        GrillaEnlazada* g = p->TDBGrid1;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 0)).center());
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

namespace {

// A row clicked whose registration state cannot be read (another program
// takes the file at that read): the taxpayer before it stays current, and
// its row is the one drawn highlighted, so "Borrar" asks about the taxpayer
// the list shows chosen. The cause is said once. With the file free, the
// same click takes the other taxpayer.
TEST_F(MotivosPrincipal, UnaFilaCuyoEstadoNoSeLeeNoQuedaResaltada)
{
    Otro(QStringLiteral("Zeta"));
    Frm_Principal* p = Abrir();
    ASSERT_EQ(Listados(p), (QStringList{QStringLiteral("Medio"), QStringLiteral("Zeta")}));
    ASSERT_EQ(p->Cmd_ID->text(), QString::number(cmd));
    ASSERT_EQ(Resaltadas(p), QList<int>{0});
    {
        Dlg::Guion guion;
        TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QStringLiteral("Form_CP01"),
                                 QStringLiteral("CP01_FormCP01"));
        Clic(p, 1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !guion.Mensajes().isEmpty(); }, Tecleo::kPlazo));
        ASSERT_TRUE(Tecleo::Quietud());
        ASSERT_TRUE(otro.Tomado());
        EXPECT_EQ(guion.Mensajes(), QStringList{kErrorBase + QStringLiteral("\r\n") + kBloqueo});
    }
    EXPECT_EQ(p->Cmd_ID->text(), QString::number(cmd));
    EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), QStringLiteral("  Medio"));
    EXPECT_EQ(Resaltadas(p), QList<int>{0});
    {
        Dlg::Guion guion;
        guion.Boton(Dlg::vbNo);
        p->findChild<QPushButton*>(QStringLiteral("Cmd_BajaContrib"))->click();
        ASSERT_FALSE(guion.Mensajes().isEmpty());
        EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Está seguro que desea borrar a Medio\r\n")));
    }
    Dlg::Guion guion;
    Clic(p, 1);
    ASSERT_TRUE(Tecleo::Quietud());
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join('|').toStdString();
    EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), QStringLiteral("  Zeta"));
    EXPECT_EQ(Resaltadas(p), QList<int>{1});
    EXPECT_NE(p->Cmd_ID->text(), QString::number(cmd));
}

// A delete that went through while a read after it fails (the state of no
// taxpayer, the list read again): the taxpayer is gone from the file, from
// the list shown and from the buttons; the cause is said once. With the file
// free, the next click reads the list again and takes the first taxpayer listed.
TEST_F(MotivosPrincipal, TrasUnBorradoLaListaQueNoSeLeeNoMuestraAlBorrado)
{
    const qlonglong zeta = Otro(QStringLiteral("Zeta"));
    struct Caso {
        const char* tabla;
        const char* columna;
    };
    for (const Caso& c : {Caso{"Form_CP01", "CP01_FormCP01"}, Caso{"CMD", "CMD_Domicilio"}}) {
        SCOPED_TRACE(c.columna);
        Frm_Principal* p = Abrir();
        p->PonerCmdID(QString::number(cmd));
        ASSERT_EQ(Fila(p, QStringLiteral("Medio")), 0);
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes);
        {
            TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QString::fromLatin1(c.tabla),
                                     QString::fromLatin1(c.columna));
            p->findChild<QPushButton*>(QStringLiteral("Cmd_BajaContrib"))->click();
            ASSERT_TRUE(otro.Tomado());
        }
        ASSERT_EQ(guion.Mensajes().size(), 2) << guion.Mensajes().join('|').toStdString();
        EXPECT_EQ(guion.Mensajes()[1], kErrorBase + QStringLiteral("\r\n") + kBloqueo);
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CMD"), QStringLiteral("CMD_ID = %1").arg(cmd)), 0);
        EXPECT_EQ(Listados(p), QStringList{QStringLiteral("Zeta")});
        EXPECT_EQ(p->Cmd_ID->text(), QString());
        EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), QString());
        EXPECT_TRUE(Resaltadas(p).isEmpty());
        EXPECT_FALSE(p->findChild<QPushButton*>(QStringLiteral("Cmd_BajaContrib"))->isEnabled());
        EXPECT_TRUE(p->MiMsg->text().contains(QStringLiteral("datos borrados")));

        // The next click in the window reads the list first.
        guion.Olvidar();
        Clic(p, 0);
        EXPECT_TRUE(guion.Mensajes().isEmpty());
        EXPECT_EQ(Listados(p), QStringList{QStringLiteral("Zeta")});
        EXPECT_EQ(p->Cmd_ID->text(), QString::number(zeta));
        EXPECT_EQ(Resaltadas(p), QList<int>{0});

        delete Frm_Principal::Instancia();
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('Medio')")));
        cmd = base->Crudo().UltimaClave();
    }
}

// A taxpayer another program deleted while the main window lists it:
// "Borrar" names it as gone and asks nothing, "Modificación" does not open
// the dialog on an empty taxpayer; neither stores or deletes anything, and
// the taxpayer leaves the list and stops being current.
TEST_F(MotivosPrincipal, UnContribuyenteQueOtroProgramaBorroSeNombraComoTal)
{
    Otro(QStringLiteral("Zeta"));
    for (const char* boton : {"Cmd_BajaContrib", "Cmd_ModifContrib"}) {
        SCOPED_TRACE(boton);
        Frm_Principal* p = Abrir();
        p->PonerCmdID(QString::number(cmd));
        ASSERT_EQ(Listados(p), (QStringList{QStringLiteral("Medio"), QStringLiteral("Zeta")}));
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DELETE FROM CMD WHERE CMD_ID = %1").arg(cmd)));
        const qlonglong antes = Filas();
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes);
        p->findChild<QPushButton*>(QString::fromLatin1(boton))->click();
        EXPECT_EQ(guion.Mensajes(), QStringList{Contribuyentes::kBorradoPorOtro});
        EXPECT_EQ(Filas(), antes);
        EXPECT_EQ(Listados(p), QStringList{QStringLiteral("Zeta")});
        EXPECT_NE(p->Cmd_ID->text(), QString::number(cmd));
        EXPECT_EQ(Resaltadas(p), QList<int>{0});
        EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), QStringLiteral("  Zeta"));

        delete Frm_Principal::Instancia();
        ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('Medio')")));
        cmd = base->Crudo().UltimaClave();
    }
}

// A taxpayer renamed in the dialog while the list cannot be read again
// afterwards: the name saved is the one the banner shows, on the same key,
// and the cause of the list is said once.
TEST_F(MotivosPrincipal, UnCambioGuardadoSinListaLeidaMuestraLoGuardado)
{
    Frm_Principal* p = Abrir();
    p->PonerCmdID(QString::number(cmd));
    ASSERT_EQ(p->Lab_Contribuyente_Selecc->text(), QStringLiteral("  Medio"));
    std::optional<TomadoEntreLecturas> otro;
    Dlg::Guion guion;
    AlAbrirseModal(QStringLiteral("Frm_Id_Contrib"), [&](QWidget* w) {
        auto* d = static_cast<Frm_Id_Contrib*>(w);
        d->Text1[0]->setText(QStringLiteral("Medio SA"));
        d->Cmd_Aceptar->click();
        // Saved: another program takes the file before the list is read again.
        otro.emplace(base->Datos().Manejador(), base->Archivo(), QStringLiteral("CMD"),
                     QStringLiteral("CMD_Contribuyente"));
    });
    p->findChild<QPushButton*>(QStringLiteral("Cmd_ModifContrib"))->click();
    ASSERT_TRUE(otro && otro->Tomado());
    otro.reset();
    EXPECT_EQ(guion.Mensajes(), QStringList{kErrorBase + QStringLiteral("\r\n") + kBloqueo});
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CMD_Contribuyente FROM CMD WHERE CMD_ID = %1").arg(cmd)),
              QVariant(QStringLiteral("Medio SA")));
    EXPECT_EQ(p->Cmd_ID->text(), QString::number(cmd));
    EXPECT_EQ(p->Lab_Contribuyente_Selecc->text(), QStringLiteral("  Medio SA"));
    EXPECT_EQ(Resaltadas(p), QList<int>{0});
}

} // namespace
