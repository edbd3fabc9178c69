// The status strip of every window that shows notices, on the screen of the
// run (1024x768 and 1280x1024): an ordinary notice and a failure with its
// cause are drawn in front of every other control, filled (the strip's pixels
// in the window are the strip's own), at the window's place for its strip,
// and the failure, grown to show every line, leaves the window's buttons in
// sight. With ORMELA_CAPTURAS set, each is written as a picture to look at.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/Frm_Claves.h"
#include "annual/Frm_CP02.h"
#include "monthly/Frm_SID3.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Ventana.h"
#include "registration/Frm_CP01.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/FranjaEnVentana.h"
#include "support/Tecleo.h"

#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FranjasDeVentanas : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2004, 11, 9));
        AccesoDatos& d = base->Datos();
        d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PLANES SA')"), QStringLiteral("OK"));
        cmd = d.UltimaClave();
        d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_FormCP01, "
                                  "CP01_Contribuyente, CP01_CUIT, CP01_IngBrut) VALUES (%1, '1 - Inscripción', "
                                  "#01/10/2004#, 1, 'PLANES SA', '20-12345678/6', '901-234567/01')")
                       .arg(cmd),
                   QStringLiteral("OK"));
        cp01 = d.UltimaClave();
    }
    void TearDown() override
    {
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    qlonglong cmd = 0, cp01 = 0;
};

// Where each window's strip stands: the centre of the window, of CP03's
// pages, or of the slip window's fixed rectangle.
QPoint CentroEsperado(Ventana& v)
{
    if (auto* s = qobject_cast<Frm_SID3*>(&v))
        return QRect(s->vsIndexTab1->mapTo(&v, QPoint(0, 0)), s->vsIndexTab1->size()).center();
    if (qobject_cast<Frm_IB08*>(&v)) return QRect(119, 91, 237, 61).center(); // 1785, 1365, 3555 by 915 twips
    return v.rect().center();
}

TEST_F(FranjasDeVentanas, NoticeAndFailureFilledInFrontAtTheirPlace)
{
    Dlg::Guion guion;
    for (int i = 0; i < 200; ++i) guion.Boton(Dlg::vbNo);
    const QString id = QString::number(cp01);
    const QString nombre = QStringLiteral("  PLANES SA");
    Frm_Principal* principal = Frm_Principal::Instancia();
    principal->CargarGrilla();
    principal->PonerCmdID(QString::number(cmd));
    principal->PonerContribuyente(nombre);

    using Fabrica = std::function<std::unique_ptr<Ventana>()>;
    const std::vector<std::pair<const char*, Fabrica>> ventanas = {
        {"Frm_CP01",
         [&] {
             return std::make_unique<Frm_CP01>(
                 EntradaCP01{cmd, nombre, QString(), 1, QStringLiteral("1 - Inscripción")});
         }},
        {"Frm_SID3", [&] { return std::make_unique<Frm_SID3>(EntradaSid3{cmd, nombre}); }},
        {"Frm_CP02", [&] { return std::make_unique<Frm_CP02>(EntradaCP02{QString::number(cmd), nombre, id}); }},
        {"Frm_ARP", [&] { return std::make_unique<Frm_ARP>(EntradaARP{cmd, nombre, id}); }},
        {"Frm_Claves", [&] { return std::make_unique<Frm_Claves>(EntradaClaves{cmd, nombre, id}); }},
        {"Frm_AgenRet",
         [&] { return std::make_unique<Frm_AgenRet>(EntradaAgenRet{cmd, nombre, QStringLiteral("1234/5"), id}); }},
        {"Frm_AgenPer",
         [&] { return std::make_unique<Frm_AgenPer>(EntradaAgenPer{cmd, nombre, QStringLiteral("1234/5"), id}); }},
        {"Frm_AgenCred",
         [&] {
             return std::make_unique<Frm_AgenCred>(
                 EntradaAgenCred{cmd, nombre, QStringLiteral("1234/5"), QStringLiteral("1234/5"), id});
         }},
        {"Frm_PFP", [&] { return std::make_unique<Frm_PFP>(principal); }},
        {"Frm_IB09", [&] { return std::make_unique<Frm_IB09>(principal); }},
        {"Frm_IB08", [&] { return std::make_unique<Frm_IB08>(principal); }},
    };
    const QString aviso = QStringLiteral("Operación cancelada por el operador...");
    const QString falla = QStringLiteral("Error\r\nOperación cancelada por el sistema...\r\n") + MotivoFalla::kBloqueo;
    const QSize pantalla = principal->screen() ? principal->screen()->size() : QSize();
    const QString tam = QStringLiteral("_%1x%2").arg(pantalla.width()).arg(pantalla.height());
    for (const auto& [nombreVentana, fabrica] : ventanas) {
        SCOPED_TRACE(nombreVentana);
        std::unique_ptr<Ventana> v = fabrica();
        v->show();
        // What the window does at its first activation has run. A window that
        // closed itself on these few rows (the monthly return without
        // activities) is looked at as it stands, shown again.
        ASSERT_TRUE(Tecleo::Quietud());
        if (!v->isVisible()) {
            v->show();
            ASSERT_TRUE(Tecleo::Quietud());
        }
        ASSERT_TRUE(v->isVisible());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(v.get(), Tecleo::kPlazo));

        v->MostrarMensaje(aviso, 0);
        QWidget* m = v->Mensaje();
        EXPECT_LE((m->geometry().center() - CentroEsperado(*v)).manhattanLength(), 2)
            << "strip at " << m->geometry().x() << "," << m->geometry().y() << " " << m->width() << "x"
            << m->height();
        EXPECT_TRUE(v->rect().contains(m->geometry()));
        EXPECT_TRUE(FranjaEnteraAlFrente(*v));
        CapturaDePantalla(v.get(), QStringLiteral("franja_aviso_") + QString::fromLatin1(nombreVentana) + tam);

        v->MostrarFalla(falla);
        EXPECT_TRUE(FallaALaVista(*v, falla));
        EXPECT_TRUE(FranjaEnteraAlFrente(*v));
        EXPECT_EQ(BotonesTapados(*v), QString());
        CapturaDePantalla(v.get(), QStringLiteral("franja_falla_") + QString::fromLatin1(nombreVentana) + tam);
        v->OcultarMensaje();
        EXPECT_FALSE(m->isVisible());
        v->hide();
    }
}

} // namespace
