// Pictures of the annual-return window on each page, for looking at the
// layout: written only when ORMELA_CAPTURAS names a folder. Every page is also
// checked for fields squeezed below their size hint.
#include "support/Captura.h"
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "support/BaseTemporal.h"
#include "support/CajaReal.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CapturasCP02 : public ConBaseTemporal {
protected:
    // A taxpayer registered on 10/01/2004 with a kiosk as its first
    // business's activity, today 10/03/2005; the registration's key.
    qlonglong ConKiosco(qlonglong& cmd)
    {
        Entorno::FijarHoy(QDate(2005, 3, 10));
        AccesoDatos& d = base->Datos();
        cmd = NuevoContribuyente(d);
        const qlonglong cp01 = NuevaInscripcion(d, cmd, QDate(2004, 1, 10));
        NuevaActividad(d, 1, cp01, QStringLiteral("523110"), QStringLiteral("VENTA AL POR MENOR EN KIOSCOS"),
                       QDate(2001, 2, 1));
        return cp01;
    }
};

void Guardar(QWidget& w, const QString& nombre)
{
    RevisarPantalla(&w, nombre);
    RevisarTextos(&w, nombre);
    const QString carpeta = qEnvironmentVariable("ORMELA_CAPTURAS");
    if (carpeta.isEmpty()) return;
    QDir().mkpath(carpeta);
    EXPECT_TRUE(w.grab().save(carpeta + QStringLiteral("/") + nombre + QStringLiteral(".png")));
}

void SinCamposAplastados(QWidget& w, int pagina)
{
    for (QLineEdit* e : w.findChildren<QLineEdit*>()) {
        if (!e->isVisible()) continue;
        EXPECT_GE(e->width(), e->minimumSizeHint().width()) << pagina << " " << e->objectName().toStdString();
    }
}

TEST_F(CapturasCP02, EveryPage)
{
    qlonglong cmd = 0;
    const qlonglong cp01 = ConKiosco(cmd);
    AccesoDatos& d = base->Datos();
    NuevaActividad(d, 3, cp01, QStringLiteral("701090"), QStringLiteral("ALQUILER DE INMUEBLES PROPIOS"),
                   QDate(2001, 2, 1), QDate(), 0, 0, true);
    NuevaDeclaracion(d, cp01, 2003, QStringLiteral("Original"));
    Dlg::Guion guion;
    Frm_CP02 f(EntradaCP02{QString::number(cmd), QStringLiteral("PEREZ JUAN"), QString::number(cp01)});
    f.show();
    f.Form_Activate();
    f.TablaImpAnual.SetValue(0, CP02::ColBase, 12000.0);
    f.TablaImpAnual.SetValue(1, CP02::ColBase, 250000.0);
    f.TablaImpAnual.SetValue(1, CP02::ColAlicuota, 3.5);
    CP02::ZirodozoFila(f.TablaImpAnual, 1);
    f.TablaAnticipo.SetValue(0, CP02::ColFechaPago, QStringLiteral("15/02/2003"));
    f.TablaAnticipo.SetValue(0, CP02::ColAnticipo, 700.0);
    f.TablaAnticipo.SetValue(0, CP02::ColMinimo, 650.0);
    f.TablaAnticipo.SetValue(0, CP02::ColRetenciones, 120.0);
    // A month at the capacity of its amounts.
    for (int c = CP02::ColBaseMes; c < CP02::kColumnasAnticipo; ++c)
        f.TablaAnticipo.SetValue(1, c, 999999999.99);
    f.TablaAnticipo.SetValue(1, CP02::ColFechaPago, QStringLiteral("15/03/2003"));
    f.Option1[2]->setChecked(true);
    f.CalculaZirodozo();
    f.CalculaTotalGrid2();
    // The amounts of a large firm, as the program writes them back grouped.
    for (QLineEdit* e : {f.Exento, f.NoGravado, f.Gravado, f.TasaCero, f.TotalZirodozos})
        e->setText(QStringLiteral("99.999.999.999,99"));
    for (int i : {0, 1, 4, 5, 7}) f.Numero(i)->setText(QStringLiteral("99.999.999.999,99"));
    for (int i = 4; i >= 0; --i) {
        f.vsIndexTab1->setCurrentIndex(i);
        if (i == 0) {
            f.Cmd_Alta_Click();
            f.Entero(0)->setText(QStringLiteral("2004"));
        }
        Guardar(f, QStringLiteral("cp02_pag%1").arg(i));
        SinCamposAplastados(f, i);
    }
    Entorno::FijarHoy(QDate());
}

// 150.000.000,00 in every amount of every month (totals of 1.800.000.000,00):
// the figures widen their columns past the page and the grid scrolls beside
// "Mes", which stays in view whatever cell is current, December's "Imp.
// Depos. sin Recargos" included.
TEST_F(CapturasCP02, TheMonthStaysInViewWhileTheFiguresScroll)
{
    qlonglong cmd = 0;
    const qlonglong cp01 = ConKiosco(cmd);
    Dlg::Guion guion;
    Frm_CP02 f(EntradaCP02{QString::number(cmd), QStringLiteral("PEREZ JUAN"), QString::number(cp01)});
    f.show();
    f.Form_Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.Cmd_Alta_Click();
    f.Entero(0)->setText(QStringLiteral("2004"));
    f.Cmd_AcepPeriodo_Click();
    for (int r = 0; r < 12; ++r) {
        f.TablaAnticipo.SetValue(r, CP02::ColFechaPago, QStringLiteral("15/%1/2003").arg(r + 1, 2, 10, QLatin1Char('0')));
        for (int c = CP02::ColBaseMes; c < CP02::kColumnasAnticipo; ++c) f.TablaAnticipo.SetValue(r, c, 150000000.0);
    }
    f.Option1[0]->setChecked(true);
    f.CalculaTotalGrid2();
    Grilla& g = *f.TDBGrid2;
    g.Refresh();
    f.vsIndexTab1->setCurrentWidget(g.parentWidget());
    QApplication::processEvents();
    ASSERT_TRUE(g.isVisible());
    EXPECT_EQ(g.FooterText(CP02::ColBaseMes), QStringLiteral("1.800.000.000,00"));

    g.MostrarCelda(11, CP02::kColumnasAnticipo - 1);
    QApplication::processEvents();
    // The screen: where the figures ask more than the page has, the
    // last cell is scrolled into view. (The page is now as wide as the
    // widest figures of the other pages' boxes ask, and may hold them all.)
    if (f.screen()->size().width() <= 1024 && g.horizontalScrollBar()->maximum() > 0) {
        EXPECT_GT(g.horizontalScrollBar()->value(), 0);
    }
    const QModelIndex mes = g.model()->index(11, CP02::ColMes);
    const QRect celda = g.visualRect(mes);
    EXPECT_EQ(celda.left(), 0);
    EXPECT_TRUE(g.viewport()->rect().contains(celda));
    EXPECT_EQ(g.indexAt(celda.center()), mes);
    const QRect imp = g.visualRect(g.model()->index(11, CP02::kColumnasAnticipo - 1));
    EXPECT_GE(imp.left(), g.AnchoFijas());
    EXPECT_LE(imp.right(), g.viewport()->width());
    Guardar(f, QStringLiteral("cp02_mes_fijo"));

    int corridas = 0;
    const QStringList fallas = FijasFueraDeVista(&f, &corridas);
    EXPECT_TRUE(fallas.isEmpty()) << fallas.join(QLatin1Char('\n')).toStdString();
    if (g.horizontalScrollBar()->maximum() > 0) {
        EXPECT_GT(corridas, 0);
    }
    Entorno::FijarHoy(QDate());
}

// An activity line without employees, saved on the screen of the run: the
// message names the line, and the grid shows its "Num. Emp/Hab." cell, current
// and inside the grid, where the next key types.
TEST_F(CapturasCP02, TheEmployeesMessageBringsTheLinesCellIntoView)
{
    Entorno::FijarHoy(QDate(2005, 3, 10));
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = NuevoContribuyente(d);
    const qlonglong cp01 = NuevaInscripcion(d, cmd, QDate(2004, 1, 10));
    for (int i = 0; i < 12; ++i)
        NuevaActividad(d, 1, cp01, QStringLiteral("5231%1").arg(10 + i),
                       QStringLiteral("VENTA AL POR MENOR EN KIOSCOS Y POLIRRUBROS %1").arg(i), QDate(2001, 2, 1));
    Dlg::Guion guion;
    CajasReales(guion);
    Frm_CP02 f(EntradaCP02{QString::number(cmd), QStringLiteral("PEREZ JUAN"), QString::number(cp01)});
    f.show();
    f.Form_Activate();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.Cmd_Alta_Click();
    f.Entero(0)->setText(QStringLiteral("2004"));
    f.Cmd_AcepPeriodo_Click();
    f.NumEmpleados->setText(QStringLiteral("7"));
    for (int r = 0; r < 12; ++r) f.TablaImpAnual.SetValue(r, CP02::ColNumEmp, QStringLiteral("1"));
    const int fila = 10;
    f.TablaImpAnual.SetValue(fila, CP02::ColNumEmp, QString());
    Grilla& g = *f.TDBGrid1;
    g.Refresh();
    // The user was elsewhere: another page, the grid scrolled to its start.
    f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->indexOf(f.Entero(10)->parentWidget()));
    g.scrollToTop();
    g.horizontalScrollBar()->setValue(0);
    guion.Olvidar();
    QTest::mouseClick(f.Cmd_Guardar, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Mensajes().front().startsWith(QStringLiteral("Debe completar el número de empleados")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QApplication::processEvents();
    ASSERT_TRUE(g.isVisible());
    EXPECT_EQ(g.Bookmark(), fila);
    EXPECT_EQ(g.Col(), int(CP02::ColNumEmp));
    const QRect celda = g.visualRect(g.model()->index(fila, CP02::ColNumEmp));
    EXPECT_TRUE(g.viewport()->rect().contains(celda)) << celda.x() << "," << celda.y() << " " << celda.width()
                                                     << "x" << celda.height() << " in " << g.viewport()->width()
                                                     << "x" << g.viewport()->height();
    EXPECT_TRUE(QApplication::focusWidget() == &g || g.isAncestorOf(QApplication::focusWidget()));
    Guardar(f, QStringLiteral("cp02_empleados"));
    // The number typed there, and the save goes through.
    QTest::keyClick(QApplication::focusWidget(), '3');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(f.TablaImpAnual.Value(fila, CP02::ColNumEmp).toString(), QStringLiteral("3"));
    Entorno::FijarHoy(QDate());
}

// The registration's data, every field at the registration's full width, the
// longest VAT condition and province of the tables: each shown whole, from its
// start, and no caption touching its box.
TEST_F(CapturasCP02, TheRegistrationDataShowWhole)
{
    Entorno::FijarHoy(QDate(2005, 3, 10));
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = NuevoContribuyente(d);
    const qlonglong cp01 = NuevaInscripcion(d, cmd, QDate(2004, 1, 10));
    ASSERT_EQ(d.Ejecutar(QStringLiteral("UPDATE Form_Cp01 SET CP01_RegPubCom_CondIVA = 'RESPONSABLE NO INSCRIPTO', "
                                        "CP01_Contribuyente = 'DISTRIBUIDORA MAYORISTA DE ARTICULOS DE LIMPIEZA DEL SUR S.A.', "
                                        "CP01_DomFisc_Domicilio = 'AV. GRAL. JUAN MANUEL DE ROSAS', "
                                        "CP01_DomFisc_DomNumero = '999999', CP01_DomFisc_Monoblock = 'WWWWWW', "
                                        "CP01_DomFisc_Planta = 'WW', CP01_DomFisc_Depto = 'WWWW', "
                                        "CP01_DomFisc_Piso = '99', CP01_DomFisc_Oficina = 'WWWW', "
                                        "CP01_DomFisc_Te_Caract = '888888', CP01_DomFisc_Telefono = '88888888888888', "
                                        "CP01_DomFisc_CodPostal = '88888', CP01_DomFisc_Localidad = 'VILLA GOBERNADOR GALVEZ', "
                                        "CP01_DomFisc_Provincia = 'ALTAMIRA DEL SUR', CP01_RegPubCom_FechaCierre = '31/12'"),
                         QStringLiteral("OK")),
              QStringLiteral("OK"));
    Dlg::Guion guion;
    Frm_CP02 f(EntradaCP02{QString::number(cmd), QStringLiteral("PEREZ JUAN"), QString::number(cp01)});
    f.show();
    f.Form_Activate();
    Guardar(f, QStringLiteral("cp02_cond_iva"));
    QLineEdit* caja = f.findChild<QLineEdit*>(QStringLiteral("Text1_4"));
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(caja->text(), QStringLiteral("RESPONSABLE NO INSCRIPTO"));
    EXPECT_FALSE(TextoMasAnchoQueLaCaja(caja)) << caja->width();
    EXPECT_TRUE(MuestraElPrincipio(caja));
    // Four letters as wide as any, where the registration takes four.
    for (const char* n : {"Text1_39", "Text1_41"}) {
        QLineEdit* e = f.findChild<QLineEdit*>(QString::fromLatin1(n));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text(), QStringLiteral("WWWW"));
        EXPECT_FALSE(TextoMasAnchoQueLaCaja(e)) << n << " " << e->width();
    }
    Entorno::FijarHoy(QDate());
}

} // namespace
