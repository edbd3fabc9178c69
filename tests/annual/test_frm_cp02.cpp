// The annual-return window opened by the main window's CP 02 button under the
// offscreen platform: the list of stored returns, the acceptance of a year
// and kind, the page rules, the delete, and the window's key rules.
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/VB.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <utility>

using namespace CP02;

namespace {

class VentanaCP02 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2005, 3, 10));
        cmd = NuevoContribuyente(D());
        cp01 = NuevaInscripcion(D(), cmd, QDate(2004, 1, 10));
        NuevaActividad(D(), 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
        NuevaActividad(D(), 3, cp01, QStringLiteral("33"), QStringLiteral("ALQUILER"), QDate(2001, 2, 1));
        principal.Cmd_ID->setText(QString::number(cmd));
        principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        Modulos::Olvidar();
        ConBaseTemporal::TearDown();
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }

    // Two stored returns: 2001 without lines, 2002 with one activity line.
    void DosDeclaraciones()
    {
        d2001 = NuevaDeclaracion(D(), cp01, 2001, QStringLiteral("Original"));
        d2002 = NuevaDeclaracion(D(), cp01, 2002, QStringLiteral("Original"));
        D().Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_Exento, "
                                    "CPIA_BaseImponible, CPIA_Alicuota) VALUES (%1, '99', 'Com1:GUARDADA', 0, 1000, 3)")
                         .arg(d2002),
                     QStringLiteral("OK"));
    }

    static void Escribir(QWidget* w, const QString& texto)
    {
        w->setFocus();
        Teclear(texto);
    }
    // Keys typed into whatever has the focus (a grid's cell editor once it opens).
    static void Teclear(const QString& texto)
    {
        for (QChar c : texto) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void Tecla(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }

    PrincipalCP02 principal;
    qlonglong cmd = 0, cp01 = 0, d2001 = 0, d2002 = 0;
};

TEST_F(VentanaCP02, WithoutStoredReturnsOnlyThePeriodPageShows)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP02 PEREZ JUAN"));
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 0);
        for (int i = 1; i < 5; ++i) EXPECT_FALSE(f.vsIndexTab1->isTabVisible(i));
        EXPECT_EQ(f.TablaAnticipo.Value(0, ColMes).toString(), VB::NombreMes(1, true));
        EXPECT_EQ(f.Text1(42)->text(), QStringLiteral("SAN PEDRO")); // registration data for reference
        EXPECT_TRUE(f.Cmd_Guardar->isEnabled());
        EXPECT_TRUE(f.Cmd_Imprimir->isEnabled());
        EXPECT_EQ(f.Cmd_Alta->toolTip(), QStringLiteral("Ingresar nuevo perído"));
        // A new return: the year's activities from the registration.
        f.Cmd_Alta_Click();
        EXPECT_TRUE(f.Option3D1[0]->isChecked());
        f.Entero(0)->setText(QStringLiteral("2003"));
        f.Cmd_AcepPeriodo_Click();
        EXPECT_TRUE(f.vsIndexTab1->isTabVisible(4));
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 1);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP02 Ingresando Nuevo Período 2003 Original"));
        EXPECT_EQ(f.TablaImpAnual.Value(0, ColActividad).toString(), QStringLiteral("Com3:ALQUILER"));
        EXPECT_EQ(f.TablaImpAnual.Value(1, ColActividad).toString(), QStringLiteral("Com1:KIOSCO"));
        // Switching back to the period page of a return not stored collapses the pages.
        f.vsIndexTab1->setCurrentIndex(0);
        EXPECT_FALSE(f.vsIndexTab1->isTabVisible(1));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP02 Período 2003"));
    }));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 0);
}

TEST_F(VentanaCP02, StoredReturnsListNewestFirstAndAcceptingOneLoadsIt)
{
    DosDeclaraciones();
    D().Ejecutar(QStringLiteral("UPDATE CP02 SET CP02_ActEx_Año_1 = 1999, CP02_ActEx_NormaLegal_1 = 'LEY 1', "
                                "Cp02_NumEmpleados = 7, CP02_ActEx_FechaIni_1 = '05/03/2003' Where CP02_ID = %1")
                     .arg(d2002),
                 QStringLiteral("OK"));
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_EQ(f.Cbox_Buscar->count(), 2);
        EXPECT_EQ(f.Entero(10)->text(), QStringLiteral("1999"));
        EXPECT_EQ(f.Text2(10)->text(), QStringLiteral("LEY 1"));
        EXPECT_EQ(f.Fecha(10)->text(), QStringLiteral("05/03/2003"));
        EXPECT_EQ(f.NumEmpleados->text(), QStringLiteral("7"));
        EXPECT_TRUE(f.Option3D1[0]->isChecked());
        EXPECT_EQ(f.Cbox_Buscar->item(0)->text(), QStringLiteral("Período 2002 Original"));
        EXPECT_EQ(f.Cbox_Buscar->item(0)->data(Qt::UserRole).toLongLong(), d2002);
        EXPECT_EQ(f.CP02_ID->text(), QString::number(d2002));
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 1);
        EXPECT_EQ(f.vsIndexTab1->tabText(1), QStringLiteral("Zirodozo Anual"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP02 Período 2002"));
        EXPECT_EQ(f.TablaImpAnual.Value(0, ColActividad).toString(), QStringLiteral("Com1:GUARDADA"));
        EXPECT_EQ(f.TDBGrid1->FooterText(ColBase), QStringLiteral("1.000,00"));

        // The period page of a stored return is refused.
        f.vsIndexTab1->setCurrentIndex(0);
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 1);
        EXPECT_EQ(guion.Ultima().texto,
                  QStringLiteral("No se puede modificar el período ni el tipo de trámite una vez almacenado..."));

        // "&Nuevo", then the stored 2001 Original accepted: loaded, no second return.
        f.Cmd_Alta_Click();
        EXPECT_EQ(f.Cbox_Buscar->count(), 0);
        f.Entero(0)->setText(QStringLiteral("2001"));
        f.Cmd_AcepPeriodo_Click();
        EXPECT_EQ(f.CP02_ID->text(), QString::number(d2001));
        EXPECT_EQ(f.Cbox_Buscar->count(), 1);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP02 Período 2001"));
        // Its lines come from the registration (it has none of its own).
        EXPECT_EQ(f.TablaImpAnual.Value(0, ColActividad).toString(), QStringLiteral("Com3:ALQUILER"));

        // "&Buscar" lists both again without loading one.
        f.Cmb_Buscar_Click();
        EXPECT_EQ(f.Cbox_Buscar->count(), 2);
        EXPECT_TRUE(f.CP02_ID->text().isEmpty());
    }));
    EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 2);
}

// The period page of a stored return is refused however the user asks for
// it, before it shows: one message, and the page and the focus stay where the
// user was typing, in a box or in the activities grid (whose cell, left as a
// click elsewhere leaves it, is committed first).
TEST_F(VentanaCP02, AStoredReturnsPeriodPageIsRefusedByClickAndByKeys)
{
    DosDeclaraciones();
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_EQ(f.vsIndexTab1->currentIndex(), 1);
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        QTabBar* barra = f.vsIndexTab1->tabBar();
        const std::pair<const char*, std::function<void()>> pedidos[] = {
            {"clic en Período", [&] { QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center()); }},
            {"Ctrl+Shift+Tab",
             [&] { QTest::keyClick(f.windowHandle(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }},
        };
        const std::pair<const char*, std::function<QWidget*()>> lugares[] = {
            {"No Gravados",
             [&]() -> QWidget* {
                 QTest::mouseClick(f.NoGravado, Qt::LeftButton);
                 return f.NoGravado;
             }},
            {"celda de la base",
             [&]() -> QWidget* {
                 f.TDBGrid1->setFocus();
                 f.TDBGrid1->SetBookmark(0);
                 f.TDBGrid1->SetCol(ColBase);
                 Teclear(QStringLiteral("5"));
                 return f.TDBGrid1;
             }},
        };
        for (const auto& [lugar, entrar] : lugares) {
            for (const auto& [nombre, pedir] : pedidos) {
                SCOPED_TRACE(std::string(lugar) + ", " + nombre);
                QWidget* caja = entrar();
                ASSERT_TRUE(caja && f.vsIndexTab1->currentWidget()->isAncestorOf(caja));
                guion.Olvidar();
                pedir();
                QApplication::processEvents();
                EXPECT_EQ(guion.Mensajes(),
                          QStringList{QStringLiteral("No se puede modificar el período ni el tipo de trámite una vez "
                                                     "almacenado...")});
                EXPECT_EQ(f.vsIndexTab1->currentIndex(), 1);
                EXPECT_EQ(f.ControlActivo(), caja);
                if (f.TDBGrid1->Editando()) Tecla(Qt::Key_Escape);
            }
        }
    }));
}

TEST_F(VentanaCP02, RectificativaNeedsTheOriginalAndAnEmptyPeriodIsRefused)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Cmd_Alta_Click();
        f.Option3D1[1]->click();
        EXPECT_EQ(f.OptionResul0->text(), QStringLiteral("Rectificativa"));
        EXPECT_FALSE(f.Option3D1[0]->isChecked());
        f.Entero(0)->setText(QStringLiteral("2005"));
        f.Cmd_AcepPeriodo_Click();
        EXPECT_EQ(guion.Ultima().texto,
                  QStringLiteral("No existe trámite original del período para hacer una rectificativa..."));
        EXPECT_FALSE(f.vsIndexTab1->isTabVisible(1));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP02 Ingresando Nuevo Período 2005 Rectificativa"));

        // A kind loaded in small letters selects its option.
        f.OptionResul0->setText(QStringLiteral("original"));
        f.OptionResul_Change();
        EXPECT_TRUE(f.Option3D1[0]->isChecked());
        f.Option3D1[1]->click();
        // Pressing the selected option deselects it and empties the kind.
        f.Option3D1[1]->click();
        EXPECT_FALSE(f.Option3D1[1]->isChecked());
        EXPECT_TRUE(f.OptionResul0->text().isEmpty());

        f.Entero(0)->setText(QString());
        f.Cmd_AcepPeriodo_Click();
        EXPECT_EQ(guion.Ultima().texto, QStringLiteral("Complete el período..."));
        EXPECT_EQ(QApplication::focusWidget(), f.Entero(0));

        // With the year's Original stored, the Rectificativa starts on the activities.
        NuevaDeclaracion(D(), cp01, 2004, QStringLiteral("Original"));
        guion.Olvidar();
        f.Entero(0)->setText(QStringLiteral("2004"));
        f.Option3D1[1]->click();
        f.Cmd_AcepPeriodo_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty());
        EXPECT_TRUE(f.vsIndexTab1->isTabVisible(1));
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 1);
        EXPECT_EQ(f.TablaImpAnual.Value(1, ColActividad).toString(), QStringLiteral("Com1:KIOSCO"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP02 Ingresando Nuevo Período 2004 Rectificativa"));
    }));
}

TEST_F(VentanaCP02, ChangingTheYearOfAStoredReturnAsksTwiceAndReloadsItsActivities)
{
    DosDeclaraciones();
    Dlg::Guion guion;
    guion.Boton(Dlg::vbNo);
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d2002));
        f.Entero(0)->setFocus();
        f.Entero(0)->selectAll();
        QTest::keyClicks(f.Entero(0), QStringLiteral("2003"));
        f.Cmd_AcepPeriodo_Click(); // No: the former year comes back
        EXPECT_EQ(f.Entero(0)->text(), QStringLiteral("2002"));
        EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual")), 1);

        f.Entero(0)->selectAll();
        QTest::keyClicks(f.Entero(0), QStringLiteral("2003"));
        guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes);
        f.Cmd_AcepPeriodo_Click();
        EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual")), 0);
        EXPECT_EQ(f.TablaImpAnual.Value(0, ColActividad).toString(), QStringLiteral("Com3:ALQUILER"));
    }));
}

// A stored return another program deletes while the second question of a
// period change is shown: said gone, nothing deleted here, the window keeps
// the lines and the period it shows, and the list no longer offers it.
TEST_F(VentanaCP02, AReturnDeletedElsewhereWhileItsPeriodChangeIsAskedIsNamedGone)
{
    DosDeclaraciones();
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d2002));
        ASSERT_EQ(f.Cbox_Buscar->count(), 2);
        f.Entero(0)->setFocus();
        f.Entero(0)->selectAll();
        QTest::keyClicks(f.Entero(0), QStringLiteral("2003"));
        guion.Olvidar();
        guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes);
        guion.alPreguntar = [&](const Dlg::Pregunta& p) {
            if (!p.texto.startsWith(QStringLiteral("Para poder realizar"))) return;
            EXPECT_TRUE(C().Ejecutar(QStringLiteral("DELETE FROM CP02 WHERE CP02_ID = %1").arg(d2002)));
        };
        f.Cmd_AcepPeriodo_Click();
        ASSERT_EQ(guion.Mensajes().size(), 3) << guion.Mensajes().join(" | ").toStdString();
        EXPECT_EQ(guion.Mensajes()[2], QStringLiteral("El período ya no está almacenado: otro programa lo borró..."));
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        EXPECT_EQ(f.TablaImpAnual.Value(0, ColActividad).toString(), QStringLiteral("Com1:GUARDADA"));
        EXPECT_EQ(f.Entero(0)->text(), QStringLiteral("2003"));
        ASSERT_EQ(f.Cbox_Buscar->count(), 1);
        EXPECT_EQ(f.Cbox_Buscar->item(0)->data(Qt::UserRole).toLongLong(), d2001);
    }));
}

using VentanaCP02ConFallas = ConDiscoConFallas<VentanaCP02>;

// A delete answered Yes while the file cannot take it: the window's text and
// the cause; the return stays stored with its lines, loaded and listed.
TEST_F(VentanaCP02ConFallas, ADeleteTheFileRefusesSaysWhyAndKeepsTheReturnOnScreen)
{
    DosDeclaraciones();
    BloqueoExterno::AcortarEspera(D().Manejador());
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        const QString cargada = f.CP02_ID->text();
        ASSERT_FALSE(cargada.isEmpty());
        const QString elegida = f.Cbox_Buscar->currentItem() ? f.Cbox_Buscar->currentItem()->text() : QString();
        for (const CasoFalla& c : CasosDeFalla()) {
            SCOPED_TRACE(c.nombre);
            guion.Boton(Dlg::vbYes);
            {
                FallaProvocada falla(c.tipo, disco, *base);
                ASSERT_TRUE(falla.Valida()) << falla.Error();
                f.Cmd_Borrar_Click();
            }
            EXPECT_EQ(guion.Ultima().texto, QStringLiteral("Error al borrar el período selecciondo...\r\n") + c.causa);
            EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 2);
            EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual")), 1);
            EXPECT_EQ(f.CP02_ID->text(), cargada);
            EXPECT_EQ(f.Cbox_Buscar->count(), 2);
            ASSERT_TRUE(f.Cbox_Buscar->currentItem());
            EXPECT_EQ(f.Cbox_Buscar->currentItem()->text(), elegida);
        }
        // Held for a moment, the file is waited for and the return goes.
        guion.Olvidar();
        guion.Boton(Dlg::vbYes);
        {
            BloqueoPasajero otro(*base);
            ASSERT_TRUE(otro.Valida()) << otro.Error();
            f.Cmd_Borrar_Click();
        }
        EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join('|').toStdString();
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        EXPECT_EQ(f.Cbox_Buscar->count(), 1);
    }));
}

TEST_F(VentanaCP02, DeleteAnsweredYesRemovesTheReturnWithItsLines)
{
    DosDeclaraciones();
    D().Ejecutar(QStringLiteral("INSERT INTO Cp02_AnticMin (CP02_ID, CPAM_Mes) VALUES (%1, 'Ene')").arg(d2002),
                 QStringLiteral("OK"));
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        guion.Boton(Dlg::vbNo);
        f.Cmd_Borrar_Click();
        EXPECT_EQ(guion.Ultima().texto, QStringLiteral("Está seguro que desea borrar el Período 2002 Original..."));
        EXPECT_EQ(guion.Ultima().estilo, Dlg::vbYesNo | Dlg::vbExclamation | Dlg::vbDefaultButton2);
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 2);
        guion.Boton(Dlg::vbYes);
        f.Cmd_Borrar_Click();
        EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
        EXPECT_EQ(f.Cbox_Buscar->count(), 1);
        EXPECT_TRUE(f.CP02_ID->text().isEmpty());
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 0);
        // Nothing selected now.
        f.Cmd_Borrar_Click();
        EXPECT_EQ(guion.Ultima().texto, QStringLiteral("Seleccione el período que desea borrar..."));
    }));
    EXPECT_EQ(C().Contar(QStringLiteral("Cp02_ImpAnual")), 0);
    EXPECT_EQ(C().Contar(QStringLiteral("Cp02_AnticMin")), 0);
}

TEST_F(VentanaCP02, KeysCapitalsEnterAndThePeriodCheck)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Entero(0)->setText(QStringLiteral("2003"));
        f.Cmd_AcepPeriodo_Click();
        ASSERT_EQ(f.vsIndexTab1->currentIndex(), 1);

        // A typed small letter is a capital in a text box and for the grids' filters.
        f.vsIndexTab1->setCurrentIndex(4);
        Escribir(f.Text2(10), QStringLiteral("ley a"));
        EXPECT_EQ(f.Text2(10)->text(), QStringLiteral("LEY A"));
        f.vsIndexTab1->setCurrentIndex(2);
        int recibida = -1;
        auto c = QObject::connect(f.TDBGrid2, &Grilla::KeyPress, [&](int& t) {
            if (recibida < 0) recibida = t;
        });
        f.TDBGrid2->setFocus();
        f.TDBGrid2->SetBookmark(0);
        f.TDBGrid2->SetCol(ColTotalComp); // this column's filter passes every key
        QTest::keyClick(f.TDBGrid2, Qt::Key_A, Qt::NoModifier);
        QObject::disconnect(c);
        EXPECT_EQ(recibida, 'A');

        // Enter: right in the monthly grid, down in the activities grid.
        f.TDBGrid2->SetCol(ColBaseMes);
        QTest::keyClick(f.TDBGrid2, Qt::Key_Return);
        EXPECT_EQ(f.TDBGrid2->Col(), ColAnticipo);
        EXPECT_EQ(f.TDBGrid2->Bookmark(), 0);
        f.vsIndexTab1->setCurrentIndex(1);
        f.TDBGrid1->setFocus();
        f.TDBGrid1->SetBookmark(0);
        f.TDBGrid1->SetCol(ColBase);
        QTest::keyClick(f.TDBGrid1, Qt::Key_Return);
        EXPECT_EQ(f.TDBGrid1->Bookmark(), 1);
        EXPECT_EQ(f.TDBGrid1->Col(), ColBase);

        // A period of 1949 says why, stays as typed and keeps the focus; Enter
        // in an option moves on.
        f.vsIndexTab1->setCurrentIndex(0);
        f.Entero(0)->setFocus();
        f.Entero(0)->selectAll();
        QTest::keyClicks(f.Entero(0), QStringLiteral("1949"));
        guion.Olvidar();
        QTest::keyClick(f.Entero(0), Qt::Key_Tab);
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral("El período ingresado no es válido...\r\nIngrese un "
                                             "año entre 1950 y 2104.")});
        EXPECT_EQ(f.Entero(0)->text(), QStringLiteral("1949"));
        EXPECT_EQ(QApplication::focusWidget(), f.Entero(0));
        f.Entero(0)->clear();
        f.Option3D1[0]->setFocus();
        QTest::keyClick(f.Option3D1[0], Qt::Key_Return);
        EXPECT_NE(QApplication::focusWidget(), f.Option3D1[0]);
        EXPECT_TRUE(f.Option3D1[0]->isChecked());
    }));
}

TEST_F(VentanaCP02, TypedFiguresComputeTaxesAndTheBalance)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Entero(0)->setText(QStringLiteral("2003"));
        f.Cmd_AcepPeriodo_Click();
        // KIOSCO (row 1): base 2.000 and rate 4,127, typed in the grid.
        f.TDBGrid1->setFocus();
        f.TDBGrid1->SetBookmark(1);
        f.TDBGrid1->SetCol(ColBase);
        Teclear(QStringLiteral("2.000"));
        Tecla(Qt::Key_Tab);
        ASSERT_EQ(f.TDBGrid1->Col(), ColAlicuota);
        Teclear(QStringLiteral("4,127"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(f.TDBGrid1->Bookmark(), 2);
        EXPECT_DOUBLE_EQ(f.TablaImpAnual.Value(1, ColAlicuota).toDouble(), 4.13);
        EXPECT_NEAR(f.TablaImpAnual.Value(1, ColZirodozo).toDouble(), 82.6, 1e-9);
        EXPECT_EQ(f.TDBGrid1->TextoCelda(1, ColBase), QStringLiteral("2.000,00"));
        EXPECT_EQ(f.Gravado->text(), QStringLiteral("2.000,00"));
        EXPECT_EQ(f.TotalZirodozos->text(), QStringLiteral("2.000,00"));
        EXPECT_EQ(f.TDBGrid1->FooterText(ColZirodozo), QStringLiteral("82,60"));

        // Months: deposits typed with Enter in the last column stay in the cell.
        f.vsIndexTab1->setCurrentIndex(2);
        f.TDBGrid2->setFocus();
        f.TDBGrid2->SetBookmark(0);
        f.TDBGrid2->SetCol(ColDepositos);
        Teclear(QStringLiteral("1500"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(f.TDBGrid2->Col(), ColDepositos);
        EXPECT_DOUBLE_EQ(f.TablaAnticipo.Value(0, ColDepositos).toDouble(), 1500);
        f.TablaAnticipo.SetValue(0, ColAnticipo, 2400.0);
        f.TablaAnticipo.SetValue(0, ColMinimo, 100.0);
        f.TablaAnticipo.SetValue(0, ColRetenciones, 1000.0);
        f.Option1[0]->click();
        EXPECT_EQ(f.Numero(4)->text(), QStringLiteral("2.400,00"));
        EXPECT_EQ(f.Numero(5)->text(), QStringLiteral("1.000,00"));
        EXPECT_EQ(f.Numero(7)->text(), QStringLiteral("1.500,00"));
        EXPECT_EQ(f.Numero(1)->text(), QStringLiteral("100,00"));
        EXPECT_TRUE(f.Numero(0)->text().isEmpty());
        // "Fecha Pago": six digits completed, fewer refused with the format message.
        f.TDBGrid2->SetBookmark(1);
        f.TDBGrid2->SetCol(ColFechaPago);
        Teclear(QStringLiteral("150604"));
        Tecla(Qt::Key_Return);
        EXPECT_EQ(f.TDBGrid2->Col(), ColBaseMes);
        EXPECT_EQ(f.TablaAnticipo.Value(1, ColFechaPago).toString(), QStringLiteral("15/06/2004"));
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        const struct {
            int fila;
            const char *tecleado, *mensaje;
        } malas[] = {{2, "1506", "El formato para la fecha es: 10/03/2005"},
                     {3, "31/12/2099", "La fecha ingresada no es válida..."},
                     {4, "31/12/1899", "La fecha ingresada no es válida..."}};
        for (const auto& m : malas) {
            guion.Olvidar();
            f.TDBGrid2->SetBookmark(m.fila);
            f.TDBGrid2->SetCol(ColFechaPago);
            Teclear(QString::fromLatin1(m.tecleado));
            Tecla(Qt::Key_Return);
            EXPECT_EQ(guion.Mensajes(), QStringList{QString::fromUtf8(m.mensaje)}) << m.tecleado;
            EXPECT_TRUE(VB::CStr(f.TablaAnticipo.Value(m.fila, ColFechaPago)).isEmpty()) << m.tecleado;
        }
    }));
}

TEST_F(VentanaCP02, TheCalculatorIsLookedForOnThePathOnly)
{
    // A "calculator" in the current folder is never started.
    base->UsarComoDirectorioActual();
    QFile falsa(base->Carpeta() + QStringLiteral("/xcalc"));
    ASSERT_TRUE(falsa.open(QIODevice::WriteOnly));
    falsa.write("#!/bin/sh\ntouch started\n");
    falsa.close();
    falsa.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray camino = qgetenv("PATH");
    qputenv("PATH", QByteArray("/nonexistent"));
    EXPECT_TRUE(Frm_CP02::BuscarCalculadora().isEmpty());
    Dlg::Guion guion;
    Frm_CP02 f(EntradaCP02{QString::number(cmd), QString(), QString::number(cp01)});
    f.Cmd_CallAccesorios->click();
    qputenv("PATH", camino);
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("No se encontró una calculadora instalada en el sistema...")});
    EXPECT_FALSE(QFile::exists(base->Carpeta() + QStringLiteral("/started")));
}

} // namespace

namespace {

// With the file held by another program the duplicate check cannot be read:
// that is not "no return", so no second Original of the year is started.
TEST_F(VentanaCP02, AnUnreadableDuplicateCheckOpensNothing)
{
    NuevaDeclaracion(D(), cp01, 2004, QStringLiteral("Original"));
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        BloqueoExterno::AcortarEspera(D().Manejador());
        for (int tipo : {0, 1}) {
            f.Cmd_Alta_Click();
            f.Option3D1[tipo]->click();
            f.Entero(0)->setText(QStringLiteral("2004"));
            guion.Olvidar();
            {
                BloqueoExterno otro(base->Archivo(), true);
                ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
                f.Cmd_AcepPeriodo_Click();
            }
            ASSERT_FALSE(guion.Mensajes().isEmpty());
            EXPECT_TRUE(guion.Ultima().texto.startsWith(QStringLiteral("Error al acceder a la base de datos...\r\n")))
                << guion.Ultima().texto.toStdString();
            EXPECT_TRUE(guion.Ultima().texto.contains(QStringLiteral("bloqueado")))
                << guion.Ultima().texto.toStdString();
            EXPECT_FALSE(f.vsIndexTab1->isTabVisible(1));
            EXPECT_TRUE(f.CP02_ID->text().isEmpty() || f.CP02_ID->text() == QLatin1String("0"));
        }
    }));
    EXPECT_EQ(C().Contar(QStringLiteral("CP02")), 1);
}

} // namespace

namespace {

void ClicPestana(QTabWidget* tabs, int pagina)
{
    Tecleo::Clic(tabs->tabBar(), tabs->tabBar()->tabRect(pagina).center());
}

// As a person does: the cell is brought into view beside the grid's left
// split first (a column scrolled under "Mes" cannot be clicked), then clicked.
void ClicCelda(Grilla* g, int fila, int col)
{
    const QModelIndex i = g->model()->index(fila, col);
    g->scrollTo(i);
    Tecleo::Clic(g->viewport(), g->visualRect(i).center());
}

// What the user typed stays on screen through every page change, save and
// focus change; only the user's choice in the list of stored returns (an
// arrow key on it, a click on an item) loads a stored return over it.
TEST_F(VentanaCP02, TypingStaysUntilAStoredReturnIsChosenFromTheList)
{
    const qlonglong d = NuevaDeclaracion(D(), cp01, 2002, QStringLiteral("Original"));
    D().Ejecutar(QStringLiteral("UPDATE CP02 SET Cp02_NumEmpleados = 1 WHERE CP02_ID = %1").arg(d),
                 QStringLiteral("OK"));
    D().Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_Exento, "
                                "CPIA_BaseImponible, CPIA_Alicuota, CPIA_NumEmp) VALUES (%1, '11', 'Com1:KIOSCO', 0, "
                                "1000, 3, 1)")
                     .arg(d),
                 QStringLiteral("OK"));
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        QApplication::setActiveWindow(&f);
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d));
        const int meses = f.vsIndexTab1->indexOf(f.TDBGrid2->parentWidget());
        const int saldo = 3;
        auto celda = [&](int fila, int col) { return f.TDBGrid2->TextoCelda(fila, col); };
        auto tecleado = [&](const char* donde) {
            EXPECT_EQ(celda(0, ColBaseMes), QStringLiteral("99,00")) << donde;
            EXPECT_EQ(celda(0, ColAnticipo), QStringLiteral("11,00")) << donde;
            EXPECT_EQ(f.CP02_ID->text(), QString::number(d)) << donde;
        };

        // Saved: the list is filled again with no return chosen.
        Tecleo::Clic(f.Cmd_Guardar);
        ASSERT_EQ(f.Cbox_Buscar->count(), 1);
        ASSERT_EQ(C().Contar(QStringLiteral("Cp02_AnticMin")), 12);

        // 99 Tab 11 in the months, then another page by a click and back.
        ClicPestana(f.vsIndexTab1, meses);
        ClicCelda(f.TDBGrid2, 0, ColBaseMes);
        Teclear(QStringLiteral("99"));
        Tecla(Qt::Key_Tab);
        Teclear(QStringLiteral("11"));
        ClicPestana(f.vsIndexTab1, saldo);
        ASSERT_EQ(f.vsIndexTab1->currentIndex(), saldo);
        ClicPestana(f.vsIndexTab1, meses);
        tecleado("pages changed by clicks");

        // By the page control's keys, Ctrl+Tab and Ctrl+Shift+Tab, from the grid.
        f.TDBGrid2->setFocus();
        QTest::keyClick(f.vsIndexTab1, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(f.vsIndexTab1->currentIndex(), saldo);
        QTest::keyClick(f.vsIndexTab1, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_EQ(f.vsIndexTab1->currentIndex(), meses);
        tecleado("pages changed by Ctrl+Tab");
        // The list reached by Shift+Tab from the button below it.
        auto alaLista = [&] {
            f.Cmb_Buscar->setFocus();
            QTest::keyClick(f.Cmb_Buscar, Qt::Key_Tab, Qt::ShiftModifier);
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), f.Cbox_Buscar);
        };
        alaLista();
        tecleado("the list got the focus");
        EXPECT_EQ(f.Cbox_Buscar->currentItem(), nullptr);

        // Saved by its mnemonic, then typed again: the list refilled and
        // focused again still loads nothing.
        Tecleo::Atajo(Qt::Key_G);
        EXPECT_DOUBLE_EQ(C().Valor(QStringLiteral("SELECT CPAM_BaseImponible FROM Cp02_AnticMin WHERE CP02_ID = %1 "
                                                  "ORDER BY CPAM_ID LIMIT 1")
                                       .arg(d))
                             .toDouble(),
                         99);
        ClicPestana(f.vsIndexTab1, meses);
        ClicCelda(f.TDBGrid2, 1, ColBaseMes);
        Teclear(QStringLiteral("55"));
        Tecla(Qt::Key_Tab);
        alaLista();
        EXPECT_EQ(celda(1, ColBaseMes), QStringLiteral("55,00"));
        // Enter on the list is a Tab here, as in every control but grids and combo boxes.
        QTest::keyClick(f.Cbox_Buscar, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), f.Cbox_Buscar);
        EXPECT_EQ(celda(1, ColBaseMes), QStringLiteral("55,00"));
        EXPECT_EQ(guion.Mensajes(), QStringList{}) << guion.Mensajes().join(QLatin1Char('|')).toStdString();

        // The user's choice: an arrow key on the list loads the stored return.
        alaLista();
        QTest::keyClick(f.Cbox_Buscar, Qt::Key_Down);
        EXPECT_EQ(f.Cbox_Buscar->currentRow(), 0);
        EXPECT_TRUE(celda(1, ColBaseMes).isEmpty());
        EXPECT_EQ(celda(0, ColBaseMes), QStringLiteral("99,00"));
        // And a click on its item does it again.
        ClicCelda(f.TDBGrid2, 1, ColBaseMes);
        Teclear(QStringLiteral("55"));
        Tecla(Qt::Key_Tab);
        Tecleo::Clic(f.Cbox_Buscar->viewport(), f.Cbox_Buscar->visualItemRect(f.Cbox_Buscar->item(0)).center());
        EXPECT_TRUE(celda(1, ColBaseMes).isEmpty());
    }));
}

// A line brought from the registration has no tax until its base, rate or
// exemption is changed. Clicking, Tabbing or pressing Enter through its
// cells, or opening one and leaving it as it was, once gave it 0,00: stored
// beside its empty base, printed and written to the submission file so.
TEST_F(VentanaCP02, ALineNobodyEditedKeepsItsTaxEmpty)
{
    Dlg::Guion guion;
    auto guardados = [&] {
        return C()
            .Valor(QStringLiteral("SELECT group_concat(CPIA_Codigo || '=' || ifnull(CPIA_Zirodozo, 'NULL'), "
                                  "' ') FROM (SELECT * FROM Cp02_ImpAnual ORDER BY CPIA_ID)"))
            .toString();
    };
    // Rows 0 (ALQUILER) and 1 (KIOSCO), rate 3 from the registration, no base.
    auto recorrer = [&](Frm_CP02& f) {
        Grilla* g = f.TDBGrid1;
        const struct {
            const char* como;
            std::function<void()> pasos;
        } caminos[] = {
            {"clicked in and out",
             [&] {
                 ClicCelda(g, 0, ColBase);
                 ClicCelda(g, 1, ColExento);
                 ClicCelda(g, 1, ColAlicuota);
                 ClicCelda(g, 0, ColActividad);
             }},
            {"Tab and Shift+Tab",
             [&] {
                 ClicCelda(g, 1, ColExento);
                 for (int i = 0; i < 3; ++i) Tecla(Qt::Key_Tab);
                 for (int i = 0; i < 3; ++i) Tecla(Qt::Key_Backtab);
             }},
            {"Enter",
             [&] {
                 ClicCelda(g, 0, ColBase);
                 Tecla(Qt::Key_Return);
                 Tecla(Qt::Key_Return);
                 ClicCelda(g, 0, ColAlicuota);
                 Tecla(Qt::Key_Return);
             }},
            {"opened and left as it was",
             [&] {
                 ClicCelda(g, 1, ColBase);
                 Tecla(Qt::Key_F2);
                 Tecla(Qt::Key_Tab);
                 Tecla(Qt::Key_F2);
                 Tecla(Qt::Key_Return);
                 ClicCelda(g, 0, ColBase);
                 Teclear(QStringLiteral("5"));
                 Tecla(Qt::Key_Backspace);
                 Tecla(Qt::Key_Tab);
             }},
        };
        // Each way from the lines as they came, so that each shows its own fault.
        XArrayDB& t = f.TablaImpAnual;
        const QVariant como[2][2] = {{t.Value(0, ColBase), t.Value(0, ColZirodozo)},
                                     {t.Value(1, ColBase), t.Value(1, ColZirodozo)}};
        for (const auto& c : caminos) {
            for (int fila : {0, 1}) {
                t.SetValue(fila, ColBase, como[fila][0]);
                t.SetValue(fila, ColZirodozo, como[fila][1]);
            }
            c.pasos();
            for (int fila : {0, 1}) {
                EXPECT_EQ(g->TextoCelda(fila, ColZirodozo), QString()) << c.como << ", row " << fila;
                EXPECT_EQ(VB::CStr(f.TablaImpAnual.Value(fila, ColZirodozo)), QString()) << c.como;
            }
            EXPECT_EQ(g->FooterText(ColZirodozo), QStringLiteral("0,00")) << c.como;
        }
    };
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        QApplication::setActiveWindow(&f);
        f.Entero(0)->setText(QStringLiteral("2003"));
        f.Cmd_AcepPeriodo_Click();
        ASSERT_EQ(f.TablaImpAnual.Value(1, ColActividad).toString(), QStringLiteral("Com1:KIOSCO"));
        recorrer(f);
        ClicCelda(f.TDBGrid1, 0, ColNumEmp);
        Teclear(QStringLiteral("4"));
        Tecla(Qt::Key_Return);
        Teclear(QStringLiteral("9"));
        Tecla(Qt::Key_Return);
        f.NumEmpleados->setText(QStringLiteral("9"));
        Tecleo::Clic(f.Cmd_Guardar);
        EXPECT_EQ(guardados(), QStringLiteral("33=NULL 11=NULL"));
    }));
    // Reopened, passed through again; then a base typed gives its line a
    // tax, and a base the user empties gives 0,00.
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        QApplication::setActiveWindow(&f);
        ASSERT_FALSE(f.CP02_ID->text().isEmpty());
        recorrer(f);
        Tecleo::Clic(f.Cmd_Guardar);
        EXPECT_EQ(guardados(), QStringLiteral("33=NULL 11=NULL"));
        for (const auto& [fila, base] : {std::pair{1, "1000"}, std::pair{0, "500"}}) {
            ClicCelda(f.TDBGrid1, fila, ColBase);
            Teclear(QString::fromLatin1(base));
            Tecla(Qt::Key_Tab);
        }
        EXPECT_EQ(f.TDBGrid1->TextoCelda(0, ColZirodozo), QStringLiteral("15,00"));
        ClicCelda(f.TDBGrid1, 0, ColBase);
        Tecla(Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        Tecla(Qt::Key_Backspace);
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(f.TDBGrid1->TextoCelda(0, ColBase), QString());
        EXPECT_EQ(f.TDBGrid1->TextoCelda(0, ColZirodozo), QStringLiteral("0,00"));
        EXPECT_EQ(f.TDBGrid1->TextoCelda(1, ColZirodozo), QStringLiteral("30,00"));
        EXPECT_EQ(f.TDBGrid1->FooterText(ColZirodozo), QStringLiteral("30,00"));
        Tecleo::Clic(f.Cmd_Guardar);
        EXPECT_EQ(guardados(), QStringLiteral("33=0.0 11=30.0"));
    }));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
}

} // namespace

namespace {

// A button's access key from a date the check refuses does what Tab does: the
// date's message, the focus and the page kept, nothing stored. "Nuevo"'s
// starts over at once, whatever the date holds, and stores nothing either.
TEST_F(VentanaCP02, AnAccessKeyMeetsTheCheckOfTheDateBeingTyped)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Entero(0)->setText(QStringLiteral("2003"));
        f.Cmd_AcepPeriodo_Click();
        f.vsIndexTab1->setCurrentIndex(2);
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        auto guardado = [&] { return C().Filas(QStringLiteral("SELECT * FROM CP02")); };
        const auto antes = guardado();
        QLineEdit* fecha = f.Fecha(10);
        auto teclear = [&] {
            fecha->setFocus();
            QApplication::processEvents();
            fecha->selectAll();
            QTest::keyClicks(fecha, QStringLiteral("3102"));
            guion.Olvidar();
        };
        teclear();
        QTest::keyClick(fecha, Qt::Key_Tab);
        const QStringList mensaje = guion.Mensajes();
        ASSERT_EQ(mensaje.size(), 1);
        for (const auto& [nombre, letra] : {std::pair{"Guardar", Qt::Key_G}, std::pair{"Imprimir", Qt::Key_I}}) {
            SCOPED_TRACE(nombre);
            teclear();
            Tecleo::Atajo(letra);
            EXPECT_EQ(guion.Mensajes(), mensaje);
            EXPECT_EQ(QApplication::focusWidget(), fecha);
            EXPECT_EQ(f.vsIndexTab1->currentIndex(), 2);
            EXPECT_TRUE(f.isVisible());
            EXPECT_EQ(guardado(), antes);
        }
        teclear();
        Tecleo::Atajo(Qt::Key_N);
        Tecleo::Quietud();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(f.vsIndexTab1->currentIndex(), 0);
        EXPECT_EQ(QApplication::focusWidget(), f.Entero(0));
        EXPECT_EQ(guardado(), antes);
    }));
}

} // namespace

namespace {

// Amounts typed key by key (and one pasted) at and past what the grids' cells
// take: kept to the cent, or emptied as a text that is no number is, and the
// save stores exactly what the cells show. 99999999999999999 was once shown as
// 92.233.720.368.547.758 and stored as 9.22337203685478e+16.
TEST_F(VentanaCP02, AmountsPastTheCellsCapacityAreRefusedNeverReplaced)
{
    const qlonglong d = NuevaDeclaracion(D(), cp01, 2002, QStringLiteral("Original"));
    D().Ejecutar(QStringLiteral("UPDATE CP02 SET Cp02_NumEmpleados = 1 WHERE CP02_ID = %1").arg(d),
                 QStringLiteral("OK"));
    D().Ejecutar(
        QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_Exento, "
                       "CPIA_BaseImponible, CPIA_Alicuota, CPIA_NumEmp) VALUES (%1, '11', 'Com1:KIOSCO', 0, 1000, 3, "
                       "1)")
            .arg(d),
        QStringLiteral("OK"));
    Dlg::Guion guion;
    const std::string nueves(400, '9');
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        QApplication::setActiveWindow(&f);
        ASSERT_EQ(f.CP02_ID->text(), QString::number(d));
        const struct {
            Grilla* grilla;
            XArrayDB* tabla;
            int col;
            const char* tecleado;
            const char* mostrado; // "" = refused: emptied, nothing stored
        } casos[] = {
            // A desktop calculator's quotients: more digits than a double holds, rounded to the cent.
            {f.TDBGrid1, &f.TablaImpAnual, ColBase, "1763668,285714285", "1.763.668,29"},
            {f.TDBGrid1, &f.TablaImpAnual, ColAlicuota, "3,5555555555555555", "3,56"},
            // Past the cell at any length, never zero.
            {f.TDBGrid1, &f.TablaImpAnual, ColBase, nueves.c_str(), ""},
            {f.TDBGrid1, &f.TablaImpAnual, ColBase, "12345678,9", "12.345.678,90"},
            {f.TDBGrid1, &f.TablaImpAnual, ColBase, "9999999999,99", "9.999.999.999,99"},
            {f.TDBGrid1, &f.TablaImpAnual, ColAlicuota, "1000", ""},
            {f.TDBGrid1, &f.TablaImpAnual, ColAlicuota, "999,99", "999,99"},
            {f.TDBGrid1, &f.TablaImpAnual, ColBase, "10000000000", ""},
            {f.TDBGrid1, &f.TablaImpAnual, ColBase, "99999999999999999", ""},
            {f.TDBGrid2, &f.TablaAnticipo, ColBaseMes, "99999999999999999", ""},
            {f.TDBGrid2, &f.TablaAnticipo, ColBaseMes, "9.999.999.999,99", "9.999.999.999,99"},
            {f.TDBGrid2, &f.TablaAnticipo, ColRetenciones, "10.000.000.000", ""},
            {f.TDBGrid2, &f.TablaAnticipo, ColDepositos, "9999999999,995", ""},
        };
        for (const auto& c : casos) {
            ClicPestana(f.vsIndexTab1, f.vsIndexTab1->indexOf(c.grilla->parentWidget()));
            ClicCelda(c.grilla, 0, c.col);
            Teclear(QString::fromLatin1(c.tecleado));
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(c.grilla->TextoCelda(0, c.col), QString::fromLatin1(c.mostrado)) << c.tecleado;
            const QVariant v = c.tabla->Value(0, c.col);
            if (*c.mostrado)
                EXPECT_EQ(DosDecimales(v.toDouble()), QString::fromLatin1(c.mostrado)) << c.tecleado;
            else
                EXPECT_EQ(VB::CStr(v), QString()) << c.tecleado;
        }
        // The base refused above, typed again at its largest: the tax at 999,99 to the cent.
        ClicPestana(f.vsIndexTab1, f.vsIndexTab1->indexOf(f.TDBGrid1->parentWidget()));
        ClicCelda(f.TDBGrid1, 0, ColBase);
        Teclear(QStringLiteral("9999999999,99"));
        Tecla(Qt::Key_Tab);
        EXPECT_EQ(f.TDBGrid1->FooterText(ColZirodozo), QStringLiteral("99.998.999.999,90"));
        // Pasted into the month's deposits: refused the same way.
        QGuiApplication::clipboard()->setText(QStringLiteral("99999999999999999"));
        ClicPestana(f.vsIndexTab1, f.vsIndexTab1->indexOf(f.TDBGrid2->parentWidget()));
        ClicCelda(f.TDBGrid2, 1, ColDepositos);
        Teclear(QStringLiteral("1")); // opens the cell's editor; the paste replaces its "1"
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        Tecla(Qt::Key_Return);
        EXPECT_EQ(f.TDBGrid2->TextoCelda(1, ColDepositos), QString());
        EXPECT_EQ(VB::CStr(f.TablaAnticipo.Value(1, ColDepositos)), QString());
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();

        Tecleo::Clic(f.Cmd_Guardar);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        auto guardado = [&](const QString& sql) { return C().Valor(sql.arg(d)); };
        EXPECT_EQ(
            guardado(QStringLiteral("SELECT CPIA_BaseImponible FROM Cp02_ImpAnual WHERE CP02_ID = %1")).toDouble(),
            9999999999.99);
        EXPECT_EQ(guardado(QStringLiteral("SELECT CPIA_Alicuota FROM Cp02_ImpAnual WHERE CP02_ID = %1")).toDouble(),
                  999.99);
        const QString mes = QStringLiteral("SELECT %2 FROM Cp02_AnticMin WHERE CP02_ID = %1 ORDER BY CPAM_ID LIMIT 1 "
                                           "OFFSET %3");
        EXPECT_EQ(C().Valor(mes.arg(d).arg(QStringLiteral("CPAM_BaseImponible")).arg(0)).toDouble(), 9999999999.99);
        const QVariant nulo = QVariant(QString()); // NULL, as read back
        for (const char* col : {"CPAM_Retenciones", "CPAM_Depos"})
            EXPECT_EQ(C().Valor(mes.arg(d).arg(QString::fromLatin1(col)).arg(0)), nulo) << col;
        EXPECT_EQ(C().Valor(mes.arg(d).arg(QStringLiteral("CPAM_Depos")).arg(1)), nulo);

        // The monthly cells round a calculator's figure the same way (April's line).
        ClicPestana(f.vsIndexTab1, f.vsIndexTab1->indexOf(f.TDBGrid2->parentWidget()));
        for (const auto& [col, tecleado] :
             {std::pair{ColBaseMes, "1234,5678901234567"}, std::pair{ColAnticipo, "1234,567890123"}}) {
            ClicCelda(f.TDBGrid2, 3, col);
            Teclear(QString::fromLatin1(tecleado));
            Tecla(Qt::Key_Tab);
            EXPECT_EQ(f.TDBGrid2->TextoCelda(3, col), QStringLiteral("1.234,57")) << tecleado;
            EXPECT_EQ(f.TablaAnticipo.Value(3, col).toDouble(), 1234.57) << tecleado;
        }

        // The line at its largest: a base, then a rate, past the cell empties
        // it, and the line's tax and the totals follow what is shown, on
        // screen and stored.
        const QString linea = QStringLiteral("SELECT %2 FROM Cp02_ImpAnual WHERE CP02_ID = %1");
        const std::tuple<int, const char*, const char*> vaciadas[] = {
            {ColBase, "99999999999", "CPIA_BaseImponible"},
            {ColAlicuota, "1000", "CPIA_Alicuota"},
        };
        for (const auto& [col, tecleado, columna] : vaciadas) {
            ClicPestana(f.vsIndexTab1, f.vsIndexTab1->indexOf(f.TDBGrid1->parentWidget()));
            for (const auto& [c, t] : {std::pair{ColBase, "9999999999,99"}, std::pair{ColAlicuota, "999,99"}}) {
                ClicCelda(f.TDBGrid1, 0, c);
                Teclear(QString::fromLatin1(t));
                Tecla(Qt::Key_Tab);
            }
            ASSERT_EQ(f.TDBGrid1->FooterText(ColZirodozo), QStringLiteral("99.998.999.999,90"));
            ClicCelda(f.TDBGrid1, 0, col);
            Teclear(QString::fromLatin1(tecleado));
            Tecla(Qt::Key_Return);
            EXPECT_EQ(f.TDBGrid1->TextoCelda(0, col), QString()) << tecleado;
            EXPECT_EQ(f.TDBGrid1->TextoCelda(0, ColZirodozo), QStringLiteral("0,00")) << tecleado;
            EXPECT_EQ(f.TDBGrid1->FooterText(ColZirodozo), QStringLiteral("0,00")) << tecleado;
            Tecleo::Clic(f.Cmd_Guardar);
            EXPECT_EQ(C().Valor(linea.arg(d).arg(QString::fromLatin1(columna))), nulo) << tecleado;
            EXPECT_EQ(C().Valor(linea.arg(d).arg(QStringLiteral("CPIA_Zirodozo"))).toDouble(), 0.0) << tecleado;
        }
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    }));
}

} // namespace
