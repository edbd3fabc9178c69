// Pictures of the three windows as a person sees them, left beside the slips
// (<build>/pruebas/frm_pfp.png, frm_ib09.png, frm_ib08.png). Run under Xvfb
// (QT_QPA_PLATFORM=xcb) they show the window as drawn by a real display.
#include "support/Captura.h"
#include "helper_planes.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Regional.h"
#include "shell/AbrirModulos.h"
#include "support/BaseTemporal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Pumps the event loop five times, so that layout and paint work queued by show(), setText or a
// click has run before a picture is taken.
void eventos()
{
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

// Runs pending events, passes the widget to RevisarPantalla, then grabs its pixels and writes them
// under CarpetaPruebas(). It returns false if the grab gives a null image or the save fails, and
// the caller's EXPECT turns that into a failure.
bool Guardar(QWidget& w, const QString& nombre)
{
    eventos();
    RevisarPantalla(&w, nombre);
    const QImage img = w.grab().toImage();
    return !img.isNull() && img.save(CarpetaPruebas() + QLatin1Char('/') + nombre);
}
} // namespace

// The base holds one taxpayer with a registration and two plans, one of 20 instalments and one of
// 6, so the plan list and the instalment window have rows to draw.
TEST_F(ConBaseTemporal, CapturasDeLasTresVentanas)
{
    Regional::Alcance perfil{Regional::Perfil{}};
    Entorno::FijarHoy(QDate(2004, 4, 30));
    Dlg::Guion guion;
    AccesoDatos& datos = base->Datos();
    const qlonglong cmd = Contribuyente(datos);
    const qlonglong cp01 =
        Registro(datos, cmd, QDate(2004, 1, 5), QStringLiteral("27-30456789/4"), QStringLiteral("902-654321/05"));
    Plan(datos, cp01, 20, QDate(2004, 1, 15), 2500, 2.4, QStringLiteral("PFP-20"));
    Plan(datos, cp01, 6, QDate(2003, 3, 10), 100, 1, QStringLiteral("PFP-6"));
    auto principal = Principal(cmd);
    AbrirModulos::EntregarCP01(QString::number(cp01));

    {
        Frm_PFP w(principal.get());
        w.show();
        EXPECT_TRUE(Guardar(w, QStringLiteral("frm_pfp.png")));
        // Command2_Click puts the window into the entry of a new plan, so the second picture shows
        // the entry panel.
        w.Command2_Click();
        EXPECT_TRUE(Guardar(w, QStringLiteral("frm_pfp_ingreso.png")));
    }
    {
        Frm_IB09 w(principal.get());
        w.CP01_ID->setText(QString::number(cp01));
        w.show();
        eventos();
        w.Combo1->setCurrentIndex(3);
        // The signal is emitted by hand because setCurrentIndex alone does not emit activated, and
        // the window fills its instalment boxes on that signal.
        emit w.Combo1->activated(3);
        EXPECT_TRUE(Guardar(w, QStringLiteral("frm_ib09.png")));
    }
    {
        Frm_IB08 w(principal.get());
        ASSERT_TRUE(w.Form_Load());
        w.show();
        eventos();
        w.Fecha0->setText(QStringLiteral("30/04/2004"));
        w.DiaMes0->setText(QStringLiteral("03/04"));
        w.Numero.at(0)->setText(QStringLiteral("850,00"));
        w.Numero.at(1)->setText(QStringLiteral("0,00"));
        w.Numero.at(2)->setText(QStringLiteral("12,75"));
        // The amounts are set with setText and not typed, so the total comes only from calling
        // Calc_Total directly.
        w.Calc_Total();
        EXPECT_TRUE(Guardar(w, QStringLiteral("frm_ib08.png")));
        // After printing, the window shows its preview, so the last picture shows the printed
        // slip.
        w.Cmd_Imprimir_Click();
        EXPECT_TRUE(Guardar(w, QStringLiteral("frm_ib08_vista.png")));
    }
    // Clears the fixed date so that later tests do not run on 30/04/2004.
    Entorno::FijarHoy(QDate());
}
