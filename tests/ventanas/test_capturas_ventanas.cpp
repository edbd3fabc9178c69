// Every window of the program as it opens on the screen of the run (CTest runs
// this at 1024x768 and at 1280x1024): the window and its visible controls lie
// inside the screen, no control is cut by its container or drawn over another,
// and each window carries the help topic of the program's one table (F1 on the
// maintenance window, which is no base window, is tried by its keys).
#include "agents/Control_ARP.h"
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenBuscar.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "agents/Frm_AgenImportar.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/Frm_Claves.h"
#include "annual/Frm_CP02.h"
#include "maintenance/Frm_Backup.h"
#include "maintenance/Frm_Discador.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Ventana.h"
#include "registration/Frm_CP01.h"
#include "registration/Frm_CP01Menu.h"
#include "registration/ModifAct.h"
#include "registration/ModifActOption.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Indices.h"
#include "shell/Frm_Password.h"
#include "shell/Frm_Principal.h"
#include "shell/Inicia.h"
#include "shell/Modulos.h"
#include "helper_ventanas.h"
#include "support/BaseTemporal.h"
#include "support/Captura.h"
#include "support/Tecleo.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TodasLasVentanas : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2004, 11, 9));
        AccesoDatos& d = base->Datos();
        const SemillaVentanas::Contribuyente c = SemillaVentanas::PerezJuan(d);
        cmd = c.cmd;
        cp01 = c.cp01;
    }
    void TearDown() override
    {
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    // The window's help context id: a base window's, else the one it carries.
    static int Ayuda(QWidget* w)
    {
        if (auto* v = qobject_cast<Ventana*>(w)) return v->HelpContextID();
        return w->property("HelpContextID").toInt();
    }
    // Opens the window as a user meets it and looks at it.
    void Revisar(QWidget* w, const QString& nombre)
    {
        SCOPED_TRACE(nombre.toStdString());
        EXPECT_EQ(w->objectName(), nombre);
        // A window the table names carries its id, 0 included.
        if (Ayuda::VentanaEnTabla(nombre)) {
            EXPECT_EQ(Ayuda(w), Ayuda::ContextoDeVentana(nombre));
        }
        vistas << nombre;
        w->show();
        Tecleo::Quietud();
        // A window that closes itself on these few rows (the monthly return
        // without activities, a register without a return) is looked at by its
        // module's own capture test.
        if (w->isVisible()) {
            GuardarCaptura(w, QStringLiteral("ventana_") + nombre);
            RevisarTextos(w, nombre);
            // Every grid with a left split keeps it in view, wherever the user is.
            const QStringList fijas = FijasFueraDeVista(w);
            EXPECT_TRUE(fijas.isEmpty()) << fijas.join(QLatin1Char('\n')).toStdString();
        }
        w->hide();
    }
    qlonglong cmd = 0, cp01 = 0;
    QStringList vistas;
};

TEST_F(TodasLasVentanas, FitTheScreenAndOpenTheirHelpTopic)
{
    Dlg::Guion guion;
    for (int i = 0; i < 200; ++i) guion.Boton(Dlg::vbNo);
    const QString id = QString::number(cp01);
    const QString nombre = QStringLiteral("  PEREZ JUAN");

    Frm_Principal* principal = Frm_Principal::Instancia();
    principal->CargarGrilla();
    principal->PonerCmdID(QString::number(cmd));
    Revisar(principal, QStringLiteral("Frm_Principal"));
    principal->show();
    Revisar(Inicia::Instancia(), QStringLiteral("Inicia"));
    Inicia::Descargar();

    using Fabrica = std::function<std::unique_ptr<QWidget>()>;
    const std::vector<std::pair<const char*, Fabrica>> ventanas = {
        {"Frm_Id_Contrib", [&] { return std::make_unique<Frm_Id_Contrib>(principal, cmd); }},
        {"Frm_Password", [&] { return std::make_unique<Frm_Password>(principal); }},
        {"Frm_Indices", [&] { return std::make_unique<Frm_Indices>(principal); }},
        {"Frm_CP01Menu", [&] { return std::make_unique<Frm_CP01Menu>(cmd, nombre); }},
        {"Frm_CP01",
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 1, QStringLiteral("1 - Inscripción")});
         }},
        {"ModifAct", [&] { return std::make_unique<ModifAct>(); }},
        {"ModifActOption", [&] { return std::make_unique<ModifActOption>(); }},
        {"Frm_SID3",
         [&] {
             return std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombre});
         }},
        {"NuevoTramite",
         [&] {
             static QLineEdit a, b, c, e, n;
             return std::make_unique<NuevoTramite>(DestinoNuevoTramite{&a, &b, &c, &e, &n, cmd, cp01});
         }},
        {"Frm_Registraciones",
         [&] {
             static QLineEdit monto;
             static QLabel cantidad;
             return std::make_unique<Frm_Registraciones>(
                 EntradaRegistros{QStringLiteral("Retenciones"), &monto, &cantidad, QStringLiteral("0"),
                                  QStringLiteral("10"), QStringLiteral("2004")});
         }},
        {"Frm_CP02",
         [&] {
             return std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id});
         }},
        {"Frm_ARP",
         [&] {
             return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id});
         }},
        {"Frm_Claves",
         [&] {
             return std::make_unique<Frm_Claves>(EntradaClaves{cmd, nombre, id});
         }},
        {"Frm_AgenRet",
         [&] {
             return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombre, QStringLiteral("1234/5"), id});
         }},
        {"Frm_AgenPer",
         [&] {
             return std::make_unique<Frm_AgenPer>(EntradaAgenPer{cmd, nombre, QStringLiteral("1234/5"), id});
         }},
        {"Frm_AgenCred",
         [&] {
             return std::make_unique<Frm_AgenCred>(
                 EntradaAgenCred{cmd, nombre, QStringLiteral("1234/5"), QStringLiteral("1234/5"), id});
         }},
        {"Frm_AgenCredAdd", [&] { return std::make_unique<Frm_AgenCredAdd>(); }},
        {"Frm_AgenBuscar", [&] { return std::make_unique<Frm_AgenBuscar>(); }},
        {"Frm_AgenImportar", [&] { return std::make_unique<Frm_AgenImportar>(); }},
        {"Control_ARP",
         [&] {
             ControlARP::EntradaControlARP e;
             e.operacion = QStringLiteral("Retención");
             e.desdeTexto = QStringLiteral("01/2004");
             e.hastaTexto = QStringLiteral("10/2004");
             e.desde = QDate(2004, 1, 1);
             e.hasta = QDate(2004, 10, 31);
             e.cmdId = cmd;
             return std::make_unique<Control_ARP>(e, QString());
         }},
        {"Frm_PFP", [&] { return std::make_unique<Frm_PFP>(principal); }},
        {"Frm_IB09", [&] { return std::make_unique<Frm_IB09>(principal); }},
        {"Frm_IB08", [&] { return std::make_unique<Frm_IB08>(principal); }},
        {"Frm_Backup", [&] { return std::make_unique<Frm_Backup>(); }},
    };
    for (const auto& [nombreVentana, fabrica] : ventanas) {
        std::unique_ptr<QWidget> w = fabrica();
        Revisar(w.get(), QString::fromLatin1(nombreVentana));
        if (QString::fromLatin1(nombreVentana) == QLatin1String("Frm_Backup")) {
            auto* respaldo = static_cast<Frm_Backup*>(w.get());
            Frm_Discador discador(respaldo);
            Revisar(&discador, QStringLiteral("Frm_Discador"));
            // F1 on the maintenance window and on its buttons opens its topic.
            respaldo->show();
            Tecleo::Quietud();
            const std::vector<QWidget*> dondes = {respaldo, respaldo->CopiarDiskette, respaldo->Command1};
            for (QWidget* donde : dondes) {
                SCOPED_TRACE(donde->objectName().toStdString());
                Ayuda::Registro ayuda;
                donde->setFocus();
                QTest::keyClick(donde, Qt::Key_F1);
                EXPECT_EQ(ayuda.Contextos(), std::vector<int>{40});
            }
            respaldo->hide();
        }
    }
    // Every window of the help table was opened here.
    for (const Ayuda::ContextoVentana& c : Ayuda::ContextosDeVentanas())
        EXPECT_TRUE(vistas.contains(QString::fromLatin1(c.ventana))) << c.ventana;
}

// A new taxpayer's name typed in full, 80 characters as the registration
// keeps it, into the "Alta" dialog on the screen of the run: the box shows it
// whole, from its first letter, while the caret stands after the last.
TEST_F(TodasLasVentanas, ANameTypedInFullIsSeenWhole)
{
    Frm_Id_Contrib d(nullptr, 0);
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    const QString nombre =
        QStringLiteral("TRANSPORTES Y SERVICIOS INTEGRALES DEL SUR Y DE LA COSTA ATLANTICA SOCIEDAD ANON");
    ASSERT_EQ(nombre.size(), 80);
    d.Text1[0]->setFocus();
    QTest::keyClicks(d.Text1[0], nombre);
    ASSERT_EQ(d.Text1[0]->text(), nombre);
    EXPECT_EQ(d.Text1[0]->cursorPosition(), 80);
    EXPECT_FALSE(TextoMasAnchoQueLaCaja(d.Text1[0])) << d.Text1[0]->width();
    EXPECT_TRUE(MuestraElPrincipio(d.Text1[0]));
    RevisarTextos(&d, QStringLiteral("Frm_Id_Contrib"));
    RevisarPantalla(&d, QStringLiteral("Frm_Id_Contrib"));
}

// The main window's banner with the longest name the registration keeps
// (80 letters) and one of 50, chosen in the grid as the user does: shown
// whole, broken between words only, never cut.
TEST_F(TodasLasVentanas, TheBannerShowsTheChosenNameWhole)
{
    AccesoDatos& d = base->Datos();
    const QString largo =
        QStringLiteral("TRANSPORTES Y SERVICIOS INTEGRALES DEL SUR Y DE LA COSTA ATLANTICA SOCIEDAD ANON");
    const QString medio = QStringLiteral("METALÚRGICA PASEO DEL LITORAL SOCIEDAD ANÓNIMA IND");
    ASSERT_EQ(largo.size(), 80);
    ASSERT_EQ(medio.size(), 50);
    for (const QString& n : {largo, medio})
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES (?)"), QStringLiteral("OK"), {n}),
                  QStringLiteral("OK"));
    Dlg::Guion guion;
    for (int i = 0; i < 20; ++i) guion.Boton(Dlg::vbNo);
    Frm_Principal* principal = Frm_Principal::Instancia();
    principal->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(principal));
    principal->CargarGrilla();
    for (const QString& n : {largo, medio}) {
        SCOPED_TRACE(n.toStdString());
        int fila = -1;
        for (int r = 0; r < principal->TDBGrid1->model()->rowCount(); ++r)
            for (int c = 0; c < principal->TDBGrid1->model()->columnCount(); ++c)
                if (principal->TDBGrid1->TextoCelda(r, c) == n) fila = r;
        ASSERT_GE(fila, 0);
        principal->TDBGrid1->SetBookmark(fila);
        QApplication::processEvents();
        QLabel* banda = principal->Lab_Contribuyente_Selecc;
        ASSERT_EQ(banda->text().trimmed(), n);
        // Never below four fifths of the window's font.
        EXPECT_GE(banda->font().pointSizeF(), principal->font().pointSizeF() * 0.8 - 0.01);
        GuardarCaptura(principal, n == largo ? QStringLiteral("principal_nombre_80") : QStringLiteral("principal_nombre_50"));
        RevisarTextos(principal, QStringLiteral("Frm_Principal"));
        // The list does not scroll sideways for the name: every caption stays in view.
        const QHeaderView* h = principal->TDBGrid1->horizontalHeader();
        for (int c = 0; c < h->count(); ++c) {
            if (h->isSectionHidden(c)) continue;
            EXPECT_GE(h->sectionViewportPosition(c), 0) << c;
            EXPECT_LE(h->sectionViewportPosition(c) + h->sectionSize(c), h->viewport()->width()) << c;
        }
    }
}

} // namespace
