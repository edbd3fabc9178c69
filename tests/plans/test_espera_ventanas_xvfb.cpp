// The payment plans' windows that write the data file, while another program
// holds it, driven on a real X server by the user's clicks and keys: the
// plans' save and "Borrar", the instalment window's "Borrar", the opening of
// the IB08 slip. Each waits for the file, shows that it waits, and
// then fails with its cause keeping what was typed, or goes through
// (tests/support/EsperaEnVentana.h).
#include "helper_planes.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "plans/ModuloPlanes.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/ListaDatos.h"
#include "platform/Regional.h"
#include "shell/AbrirModulos.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/EsperaEnVentana.h"
#include "support/EventosX.h"
#include "support/FallaProvocada.h"
#include "support/Modal.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using EsperaEnVentana::Dijo;
using EsperaEnVentana::Probar;
using EsperaEnVentana::Teclear;

class EsperaPlanesX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2004, 7, 20));
        AccesoDatos& d = base->Datos();
        const qlonglong cmd = Contribuyente(d);
        cp01 = Registro(d, cmd, QDate(2004, 1, 5), QStringLiteral("27-30456789/4"), QStringLiteral("902-654321/05"));
        principal = Principal(cmd);
        AbrirModulos::EntregarCP01(QString::number(cp01));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }
    QString Filas(const QString& tabla) { return EsperaEnVentana::Filas(*base, {tabla}); }
    qlonglong Contar(const QString& tabla) { return base->Crudo().Contar(tabla); }
    // A delete these windows refuse tells it in their status strip.
    static ::testing::AssertionResult EnLaFranja(const Ventana& v, const QString& texto)
    {
        return FallaALaVista(v, Dlg::ConMotivo(texto, MotivoFalla::kBloqueo));
    }

    Regional::Alcance perfil{Regional::Perfil{}};
    Dlg::Guion guion;
    qlonglong cp01 = 0;
    std::unique_ptr<QWidget> principal;
};

// With no plan yet the window opens on the entry of a new one.
TEST_F(EsperaPlanesX, ElGuardarYElBorrarDeUnPlan)
{
    Frm_PFP w(principal.get());
    w.show();
    ASSERT_TRUE(EventosX::Activa(&w));
    ASSERT_TRUE(EventosX::Esperar([&] { return w.EnIngreso(); }));
    w.Numero[0]->setText(QStringLiteral("10.000,00"));
    w.Numero[1]->setText(QStringLiteral("2,40"));
    w.Numero[2]->setText(QStringLiteral("1.000,00"));
    w.Numero[3]->setText(QStringLiteral("0,00"));
    w.Fecha[0]->setText(QStringLiteral("01/12/2003"));
    w.Fecha[1]->setText(QStringLiteral("15/01/2004"));
    w.Entero0->setText(QStringLiteral("10"));
    w.Text1.at(1)->setText(QStringLiteral("A-1"));
    Probar({.nombre = "Guardar plan",
            .ventana = [&] { return &w; },
            .antes = [&] { Teclear(w.Text2, QStringLiteral("PFP01")); },
            .hacer = [&] { return EventosX::Clic(w.Salir); },
            .estado =
                [&] {
                    return w.PFP_ID->text() + w.Text2->text() + QString::number(w.EnIngreso()) +
                        Filas(QStringLiteral("Form_PFP"));
                },
            .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al acceder a la base de datos..."))); },
            .hecha =
                [&] {
                    EXPECT_FALSE(w.EnIngreso());
                    EXPECT_EQ(Contar(QStringLiteral("Form_PFP")), 1);
                }},
           *base);
    Probar({.nombre = "Borrar plan",
            .ventana = [&] { return &w; },
            .antes = [&] { guion.Boton(Dlg::vbYes); },
            .hacer = [&] { return EventosX::Clic(w.Command4); },
            .estado = [&] { return QString::number(w.TDBGrid1->Bookmark()) + Filas(QStringLiteral("Form_PFP")); },
            .fallida = [&] { EXPECT_TRUE(EnLaFranja(w, QStringLiteral("Error al borrar el registro..."))); },
            .hecha = [&] { EXPECT_EQ(Contar(QStringLiteral("Form_PFP")), 0); }},
           *base);
}

TEST_F(EsperaPlanesX, ElBorrarDeLaCuota)
{
    Plan(base->Datos(), cp01, 20, QDate(2004, 1, 15), 2500, 2.4, QStringLiteral("PFP-20"));
    Frm_IB09 w(principal.get(), nullptr);
    w.CP01_ID->setText(QString::number(cp01));
    w.show();
    ASSERT_TRUE(EventosX::Activa(&w));
    ASSERT_TRUE(EventosX::Esperar([&] { return !w.PFP_ID->text().isEmpty(); }));
    Probar({.nombre = "Borrar cuota",
            .ventana = [&] { return &w; },
            .antes = [&] { guion.Boton(Dlg::vbYes); },
            .hacer = [&] { return EventosX::Clic(w.Command4); },
            .estado = [&] { return w.PFP_ID->text() + w.Text1.at(5)->text() + Filas(QStringLiteral("Form_PFP")); },
            .fallida = [&] { EXPECT_TRUE(EnLaFranja(w, QStringLiteral("Error al borrar el registro..."))); },
            .hecha = [&] { EXPECT_EQ(Contar(QStringLiteral("Form_PFP")), 0); }},
           *base);
}

// The one-off slip stores nothing the user can reach (its store and delete
// buttons are never shown); it is read as the main window's "IB08" opens it,
// after the taxpayer's password, which is read first, in the main window.
TEST_F(EsperaPlanesX, LaAperturaDelIB08)
{
    // The password column, as the program adds it at start.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE CMD ADD COLUMN CMD_PassWord text (20)")));
    base->Datos().RefrescarEsquema();
    ASSERT_EQ(base->Datos().Ejecutar(QStringLiteral("INSERT INTO Form_IB08 (CP01_ID, IB08_FechaPago, IB08_Importe, "
                                                    "IB08_Actualizacion, IB08_Interes, IB08_Total, IB08_PosFiscal) "
                                                    "VALUES (?, ?, 20, 0, 0, 20, '01/04')"),
                                     QStringLiteral("OK"), {cp01, QDate(2004, 3, 1)}),
              QStringLiteral("OK"));
    Modulos::Olvidar();
    Modulos::Registrar(QStringLiteral("Frm_Backup"), [](QWidget*) {});
    RegistrarPlanes();
    Frm_Principal* p = Frm_Principal::Instancia();
    p->show();
    ASSERT_TRUE(EventosX::Activa(p));
    p->Form_Activate();
    p->PonerCmdID(AbrirModulos::TextoPrincipal(principal.get(), "Cmd_ID"));
    QString abierto; // the slip the window showed, once it opened
    AlAbrirseModal(
        QStringLiteral("Frm_IB08"),
        [&](QWidget* w) {
            abierto = static_cast<Frm_IB08*>(w)->Fecha0->text();
            static_cast<QDialog*>(w)->reject();
        },
        EventosX::kEspera);
    Probar({.nombre = "IB08",
            .ventana = [&] { return p; },
            .hacer = [&] { return EventosX::Clic(p->Cmd_IB08); },
            // The slip is not opened.
            .estado = [&] { return abierto + Filas(QStringLiteral("Form_IB08")); },
            .fallida = [&] { EXPECT_TRUE(Dijo(guion, QStringLiteral("Error al acceder a la base de datos..."))); },
            .hecha = [&] { EXPECT_EQ(abierto, QStringLiteral("01/03/2004")); },
            .lectura = true},
           *base);
    delete Frm_Principal::Instancia();
    Modulos::Olvidar();
}

} // namespace
