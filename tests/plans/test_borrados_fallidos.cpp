// The payment plans' deletes and the IB08 slip's look-up faulted from outside:
// another program's lock, a full disk, a folder where nothing can be made, a
// file-size limit. Each window says its own text and why in Spanish; a delete
// that failed removes nothing and leaves the plan or slip on screen, its text
// readable whole in the window's status strip until the user's next key or click.
#include "helper_planes.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Regional.h"
#include "shell/AbrirModulos.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

void eventos()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

class BorradosPlanes : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp(); // after the disk layer: the connection goes through it
        Entorno::FijarHoy(QDate(2004, 4, 30));
        AccesoDatos& datos = base->Datos();
        cmd = Contribuyente(datos);
        cp01 =
            Registro(datos, cmd, QDate(2004, 1, 5), QStringLiteral("27-30456789/4"), QStringLiteral("902-654321/05"));
        principal = Principal(cmd);
        AbrirModulos::EntregarCP01(QString::number(cp01));
        BloqueoExterno::AcortarEspera(datos.Manejador());
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    DiscoConFallas disco; // inert until armed; made before the database
    Regional::Alcance perfil{Regional::Perfil{}};
    qlonglong cmd = 0, cp01 = 0;
    std::unique_ptr<QWidget> principal;
};

} // namespace

// "Borrar" answered Yes under each fault, in the plans' window, the
// instalment window and the IB08 slip.
TEST_F(BorradosPlanes, UnBorradoFallidoDiceElMotivoYDejaElRegistroALaVista)
{
    AccesoDatos& datos = base->Datos();
    Plan(datos, cp01, 20, QDate(2004, 1, 15), 2500, 2.4, QStringLiteral("PFP-20"));
    ASSERT_EQ(datos.Ejecutar(QStringLiteral("INSERT INTO Form_IB08 (CP01_ID, IB08_FechaPago, IB08_Importe, "
                                            "IB08_Actualizacion, IB08_Interes, IB08_Total, IB08_PosFiscal) VALUES "
                                            "(?, ?, 20, 0, 0, 20, '01/04')"),
                             QStringLiteral("OK"), {cp01, QDate(2004, 3, 1)}),
              QStringLiteral("OK"));
    Dlg::Guion guion;

    Frm_PFP pfp(principal.get());
    pfp.show();
    eventos();
    ASSERT_FALSE(pfp.EnIngreso());
    Frm_IB09 ib09(principal.get(), nullptr);
    ib09.CP01_ID->setText(QString::number(cp01));
    ib09.show();
    eventos();
    ASSERT_FALSE(ib09.PFP_ID->text().isEmpty());
    Frm_IB08 ib08(principal.get());
    ASSERT_TRUE(ib08.Form_Load());
    ib08.show();
    eventos();
    ASSERT_FALSE(ib08.IB08_ID->text().isEmpty());

    const std::vector<BorradoEnVentana> borrados = {
        {"planes", &pfp, QStringLiteral("Error al borrar el registro..."),
         [&] {
             const int f = pfp.TDBGrid1->Bookmark();
             return QStringLiteral("%1 filas, la %2 del %3")
                 .arg(pfp.TDBGrid1->model()->rowCount())
                 .arg(f)
                 .arg(pfp.TDBGrid1->TextoCelda(f, 2));
         },
         [&] { pfp.Command4_Click(); }, QStringLiteral("Form_PFP")},
        {"cuota", &ib09, QStringLiteral("Error al borrar el registro..."),
         [&] {
             return ib09.PFP_ID->text() + ib09.Text1.at(5)->text() + QString::number(ib09.Combo1->count()) +
                 ib09.Fecha.at(0)->text();
         },
         [&] { ib09.Command4_Click(); }, QStringLiteral("Form_PFP")},
        {"IB08", &ib08, QStringLiteral("Operación cancelada por sistema..."),
         [&] { return ib08.IB08_ID->text() + ib08.Fecha0->text() + ib08.Numero.at(100)->text(); },
         [&] { ib08.Cmd_Borrar_Click(); }, QStringLiteral("Form_IB08")},
    };
    BorrarConCadaFalla(borrados, disco, *base, guion);

    // The notices these windows used to hide after 1.2 and 1.5 seconds.
    QTest::qWait(1700);
    for (const auto& b : borrados) EXPECT_TRUE(b.ventana->FallaVisible()) << b.nombre;
    QTest::keyClick(pfp.TDBGrid1, Qt::Key_Shift);
    QTest::mouseClick(&ib09, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(ib08.Mensaje(), Qt::LeftButton);
    for (const auto& b : borrados) {
        EXPECT_FALSE(b.ventana->FallaVisible()) << b.nombre;
        EXPECT_FALSE(b.ventana->Mensaje()->isVisible()) << b.nombre;
    }
    // An ordinary notice keeps its time.
    guion.Boton(Dlg::vbNo);
    pfp.Command4_Click();
    EXPECT_TRUE(pfp.Mensaje()->isVisible());
    EXPECT_EQ(pfp.Timer1()->interval(), 1200);

    // With the file held for a moment the delete waits for it and goes
    // through (the plans' window shows the instalment window's plan: one of them).
    BorrarTrasEspera({borrados[1], borrados[2]}, *base, guion);
}

// The IB08 window's look-up of the taxpayer's registration: a read the file
// refuses, and a stored registration without a valid key, say why and the
// window is not shown.
TEST_F(BorradosPlanes, LaBusquedaDelCP01DelIB08DiceElMotivo)
{
    const QString texto = QStringLiteral("Error al buscar formulario CP01...\r\n");
    {
        Dlg::Guion guion;
        BloqueoExterno otro(base->Archivo(), true);
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        Frm_IB08 w(principal.get());
        EXPECT_FALSE(w.Form_Load());
        EXPECT_EQ(guion.Mensajes(), QStringList{texto + MotivoFalla::kBloqueo});
    }
    {
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("INSERT INTO Form_Cp01 (CP01_ID, CMD_ID, CP01_FechaPres, CP01_CUIT) VALUES (0, %1, %2, "
                           "'27-30456789/4')")
                .arg(cmd)
                .arg(40000)));
        Dlg::Guion guion;
        Frm_IB08 w(principal.get());
        EXPECT_FALSE(w.Form_Load());
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{texto +
                              QStringLiteral("El formulario de inscripción CP01 guardado no tiene un "
                                             "número válido")});
    }
}

// The lists of the plans' windows read while another program holds the file:
// the plans' grid as the window is activated again, the instalment window's
// list as it opens, the IB08 slips' search. Unread is not "none": each list
// keeps what it showed and the window the record it showed, under its own
// key, and says why; the file free, the same reads list them again.
TEST_F(BorradosPlanes, UnaListaQueNoSePudoLeerDejaLaVentanaComoEstaba)
{
    AccesoDatos& datos = base->Datos();
    Plan(datos, cp01, 20, QDate(2004, 1, 15), 2500, 2.4, QStringLiteral("PFP-20"));
    Plan(datos, cp01, 12, QDate(2004, 2, 15), 1000, 2.4, QStringLiteral("PFP-12"));
    for (const QDate& dia : {QDate(2004, 3, 1), QDate(2004, 4, 1)})
        ASSERT_EQ(datos.Ejecutar(QStringLiteral("INSERT INTO Form_IB08 (CP01_ID, IB08_FechaPago, IB08_Importe, "
                                                "IB08_Actualizacion, IB08_Interes, IB08_Total, IB08_PosFiscal) VALUES "
                                                "(?, ?, 20, 0, 0, 20, '01/04')"),
                                 QStringLiteral("OK"), {cp01, dia}),
                  QStringLiteral("OK"));
    Dlg::Guion guion;
    Frm_PFP pfp(principal.get());
    pfp.show();
    eventos();
    pfp.TDBGrid1->SetBookmark(1);
    Frm_IB09 ib09(principal.get(), nullptr);
    ib09.CP01_ID->setText(QString::number(cp01));
    ib09.show();
    eventos();
    ib09.Lst_Planes->setCurrentRow(1);
    ib09.Lst_Planes_Click();
    Frm_IB08 ib08(principal.get());
    ASSERT_TRUE(ib08.Form_Load());
    ib08.show();
    eventos();
    ib08.List1->setCurrentRow(1);
    ib08.List1_Click();
    const auto pfpVista = [&] {
        const int f = pfp.TDBGrid1->Bookmark();
        return QStringLiteral("%1 filas, la %2 del %3, %4")
            .arg(pfp.TDBGrid1->model()->rowCount())
            .arg(f)
            .arg(pfp.TDBGrid1->TextoCelda(f, 2))
            .arg(pfp.Lista().Texto(QStringLiteral("PFP_ID")));
    };
    const auto ib09Vista = [&] {
        return QStringLiteral("%1 planes, el %2: %3 %4")
            .arg(ib09.Lst_Planes->count())
            .arg(ib09.Lst_Planes->currentRow())
            .arg(ib09.PFP_ID->text(), ib09.Text1.at(5)->text());
    };
    const auto ib08Vista = [&] {
        return QStringLiteral("%1 pagos, el %2: %3 %4")
            .arg(ib08.List1->count())
            .arg(ib08.List1->currentRow())
            .arg(ib08.IB08_ID->text(), ib08.Fecha0->text());
    };
    const QString antes[] = {pfpVista(), ib09Vista(), ib08Vista()};
    ASSERT_TRUE(antes[1].startsWith(QStringLiteral("2 planes, el 1: ")));
    ASSERT_TRUE(antes[2].startsWith(QStringLiteral("2 pagos, el 1: ")));
    const QString falla = Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), MotivoFalla::kBloqueo);
    {
        BloqueoExterno otro(base->Archivo(), true);
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        pfp.Form_Activate();
        eventos();
        EXPECT_EQ(pfpVista(), antes[0]);
        EXPECT_TRUE(guion.Mensajes().contains(falla)) << guion.Mensajes().join(" | ").toStdString();
        ib09.Form_Activate();
        eventos();
        EXPECT_EQ(ib09Vista(), antes[1]);
        EXPECT_TRUE(FallaALaVista(ib09, falla));
        ib08.CargarList1();
        eventos();
        EXPECT_EQ(ib08Vista(), antes[2]);
        EXPECT_TRUE(FallaALaVista(ib08, falla));
    }
    EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 2);
    EXPECT_EQ(base->Crudo().Contar("Form_IB08"), 2);
    // The file free: the same reads list them again, the newest first.
    guion.Olvidar();
    ib08.CargarList1();
    EXPECT_EQ(ib08.List1->count(), 2);
    EXPECT_EQ(ib08.List1->currentRow(), 0);
    ib09.Form_Activate();
    EXPECT_EQ(ib09.Lst_Planes->count(), 2);
    EXPECT_EQ(ib09.Lst_Planes->currentRow(), 0);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
}

// The plans' window opened while another program holds the file: its list
// unread is no empty one. "Form Pago" does not ask to register a plan and
// "Borrar" names none; each reads the list first and says why it could not.
// The file free, the same buttons read it and go on with the stored plans.
TEST_F(BorradosPlanes, UnaListaSinLeerNoEsUnaListaVacia)
{
    AccesoDatos& datos = base->Datos();
    Plan(datos, cp01, 20, QDate(2004, 1, 15), 2500, 2.4, QStringLiteral("PFP-20"));
    const QString falla = Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), MotivoFalla::kBloqueo);
    Dlg::Guion guion;
    int cuotasAbiertas = 0;
    Frm_PFP::FijarAbridorCuotas([&](QWidget&, const QString&) { ++cuotasAbiertas; });
    Frm_PFP pfp(principal.get());
    {
        BloqueoExterno otro(base->Archivo(), true);
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        pfp.show();
        eventos();
        ASSERT_TRUE(guion.Mensajes().contains(falla)) << guion.Mensajes().join(" | ").toStdString();
        for (auto boton : {&Frm_PFP::Command6_Click, &Frm_PFP::Command4_Click}) {
            guion.Olvidar();
            (pfp.*boton)();
            EXPECT_EQ(guion.Mensajes(), QStringList{falla});
            EXPECT_FALSE(pfp.EnIngreso());
        }
    }
    guion.Olvidar();
    guion.Boton(Dlg::vbNo);
    pfp.Command4_Click();
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Mensajes().first().startsWith(QStringLiteral("Está seguro que desea borrar el plan de fecha ")))
        << guion.Mensajes().first().toStdString();
    guion.Olvidar();
    pfp.Command6_Click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(cuotasAbiertas, 1);
    EXPECT_FALSE(pfp.EnIngreso());
    EXPECT_EQ(base->Crudo().Contar("Form_PFP"), 1);
    Frm_PFP::FijarAbridorCuotas(nullptr);
}
