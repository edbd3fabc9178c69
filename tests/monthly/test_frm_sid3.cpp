// The monthly-return window as a user reaches it: through the main window's
// CP03 button, over returns, filings and lines written in the test.
#include "helper_mensual.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_SID3.h"
#include "monthly/ModuloMensual.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FechaJet.h"
#include "platform/Regional.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/ListaYTecleo.h"
#include "support/Modal.h"
#include "support/TabEnGrilla.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace CalculoSid3;

namespace {

const QString kIncompatibles =
    QStringLiteral("Tabla de tasas incompatible con las liquidaciones del contribuyente seleccionado...\r\n"
                   "Verifique que tenga todas las tasas ingresadas...");

class VentanaSid3 : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 11, 20));
        RegistrarMensual();
        cmd = Mensual::Contribuyente(base->Datos());
    }
    void TearDown() override
    {
        Modulos::Olvidar();
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    // Presses CP03 in the main window for the taxpayer and runs `accion` on
    // the window once it is open and activated; false when it never opened.
    bool Abrir(const std::function<void(Frm_SID3*)>& accion)
    {
        Frm_Principal* principal = Frm_Principal::Instancia();
        principal->CargarGrilla();
        principal->PonerCmdID(QString());
        principal->PonerCmdID(QString::number(cmd));
        EXPECT_TRUE(principal->Cmd_Sid3->isEnabled());
        // The watch outlives this call when the window never opens: it must
        // not act, later, on the window of another call (nor touch this frame).
        auto vigente = std::make_shared<bool>(true);
        auto abierta = std::make_shared<bool>(false);
        AlAbrirseModal(QStringLiteral("Frm_SID3"), [vigente, abierta, &accion](QWidget* w) {
            if (!*vigente) return;
            *abierta = true;
            Tecleo::Quietud(); // the first activation runs from the event loop
            auto* f = qobject_cast<Frm_SID3*>(w);
            ASSERT_NE(f, nullptr);
            accion(f);
            if (f->isVisible()) f->reject();
        });
        principal->Cmd_Sid3->click();
        *vigente = false;
        return *abierta;
    }
    QDate dia(const char* sql) { return FechaJet::Fecha(base->Crudo().Valor(QString::fromLatin1(sql)).toDouble()); }
    QStringList codigos(const Frm_SID3* f)
    {
        QStringList l;
        for (int r = 0; r < kFilas; ++r)
            if (!Texto(f->ArrayActividades.Value(r, ColCodigo)).isEmpty())
                l << Texto(f->ArrayActividades.Value(r, ColCodigo));
        return l;
    }
    qlonglong cmd = 0;
};

TEST_F(VentanaSid3, ReturnsOfEveryFilingNewestFirstAndSavingShowsTheNewest)
{
    AccesoDatos& d = base->Datos();
    const qlonglong viejo = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10), QStringLiteral("PEREZ VIEJO"));
    const qlonglong nuevo = Mensual::Inscripcion(d, cmd, QDate(2003, 6, 10), QStringLiteral("PEREZ NUEVO"));
    const QDate vto(2003, 9, 15);
    const qlonglong s1 = Mensual::Retorno(d, viejo, 8, 2003, vto, vto);
    const qlonglong s2 = Mensual::Retorno(d, nuevo, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
    const qlonglong s3 = Mensual::Retorno(d, viejo, 7, 2003, QDate(2003, 8, 15), QDate(2003, 8, 15));
    Mensual::LineaRetorno(d, s3, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 4000);
    Mensual::LineaRetorno(d, s2, QStringLiteral("100002"), QStringLiteral("Com1:BAZAR"), 1000);

    Dlg::Guion guion;
    const bool abierta = Abrir([&](Frm_SID3* f) {
        ASSERT_EQ(f->Lst_Periodos->count(), 3);
        EXPECT_EQ(f->Lst_Periodos->item(0)->data(Qt::UserRole).toLongLong(), s3);
        EXPECT_EQ(f->Lst_Periodos->item(2)->data(Qt::UserRole).toLongLong(), s1);
        EXPECT_TRUE(f->Lst_Periodos->item(0)->text().startsWith(QStringLiteral("7 / 2003 Anticipo")));
        // The newest return, with its own filing's data in the header...
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s3);
        EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ VIEJO"));
        EXPECT_EQ(f->Txt_Mes->text(), QStringLiteral("7"));
        EXPECT_EQ(codigos(f), QStringList{QStringLiteral("100001")});
        EXPECT_EQ(f->TDBGrid1->FooterText(ColZirodozo), QStringLiteral("120,00"));
        EXPECT_EQ(f->Gravado->text(), QStringLiteral("4.000,00"));
        // ...and CP01_ID then holds the latest filing.
        EXPECT_EQ(f->CP01_ID->text().toLongLong(), nuevo);
        EXPECT_TRUE(f->vsIndexTab1->isEnabled());

        // Another entry loads its return and its filing.
        Tecleo::Elegir(f->Lst_Periodos, 1);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s2);
        EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ NUEVO"));
        EXPECT_EQ(f->CP01_ID->text().toLongLong(), nuevo);
        EXPECT_EQ(codigos(f), QStringList{QStringLiteral("100002")});
        // By the keys: Down loads the next one and the list keeps the focus for the next key.
        QTest::keyClick(f->windowHandle(), Qt::Key_Down);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s1);
        EXPECT_EQ(QApplication::focusWidget(), f->Lst_Periodos);
        QTest::keyClick(f->windowHandle(), Qt::Key_Up);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s2);
        // Saving it shows the entry made last again.
        f->Cmd_Guardar->click();
        EXPECT_EQ(f->Lst_Periodos->currentRow(), 0);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s3);
    });
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(
        base->Crudo().Valor(QStringLiteral("Select CP01_ID from Form_Sid3 where Sid_ID = %1").arg(s2)).toLongLong(),
        nuevo);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("Select Sid_IB from Form_Sid3 where Sid_ID = %1").arg(s2)).toString(),
              QStringLiteral("901-123456-07"));
}

TEST_F(VentanaSid3, DatesOutsideTheIndexTableKeepTheWindowClosed)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const QDate primero = dia("Select Min(Fecha) from Indices");
    const QDate ultimo = dia("Select Max(Fecha) from Indices");
    const qlonglong s = Mensual::Retorno(d, f1, 8, 2003, primero, QDate(2003, 9, 15));
    {
        Dlg::Guion guion;
        EXPECT_FALSE(Abrir([](Frm_SID3*) {}));
        EXPECT_EQ(guion.Mensajes(), QStringList{kIncompatibles});
    }
    base->Crudo().Ejecutar(
        QStringLiteral("Update Form_Sid3 Set Sid_Fh_Vto = %1 Where Sid_ID = %2").arg(FechaJet::Numero(ultimo)).arg(s));
    Dlg::Guion guion;
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        EXPECT_FALSE(f->TasasIncompatibles);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s);
    }));
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(VentanaSid3, ThirtyLinesAreSavedInOrderAndARefusedLineKeepsTheFormerOnes)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const qlonglong s = Mensual::Retorno(d, f1, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
    Mensual::LineaRetorno(d, s, QStringLiteral("100099"), QStringLiteral("Com1:VIEJA"), 10);
    QStringList esperados;
    Dlg::Guion guion;
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        XArrayDB& a = f->ArrayActividades;
        for (int r = 0; r < kFilas; ++r) {
            // Codes out of order, so only the row order can put them back.
            const QString codigo = QString::number(100100 + (r * 7) % 30);
            esperados << codigo;
            a.SetValue(r, ColCodigo, codigo);
            a.SetValue(r, ColDenominacion, QStringLiteral("Com1:LÍNEA D'ARCO %1").arg(r));
            a.SetValue(r, ColExento, r == 0 ? QVariant(QString()) : QVariant(0));
            for (int c = ColNumEmp; c <= ColZirodozo; ++c)
                a.SetValue(r, c, r == 1 ? QString() : QStringLiteral("1.234,5"));
        }
        f->Cmd_Guardar->click();
        EXPECT_EQ(codigos(f), esperados); // read back after the save
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s);

        // A line the database refuses: the former lines stay, and the return.
        base->Crudo().Ejecutar(
            QStringLiteral("CREATE TRIGGER NoLinea BEFORE INSERT ON Form_Sid3_Act "
                           "WHEN NEW.SidAct_Codigo = '999999' BEGIN SELECT RAISE(ABORT, 'no'); END"));
        a.SetValue(0, ColCodigo, QStringLiteral("100001"));
        a.SetValue(5, ColCodigo, QStringLiteral("999999"));
        f->Txt_Tasa->setText(QStringLiteral("1,5"));
        f->Cmd_Guardar->click();
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error al actualizar las actividades...\r\nno")});
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s);
        EXPECT_EQ(Texto(a.Value(5, ColCodigo)), QStringLiteral("999999")); // what was typed stays on screen

        // A new return (of another period: the Anticipo of this one is
        // stored) refused the same way leaves no row behind.
        guion.Olvidar();
        f->Sid_ID->setText(QString());
        f->Txt_Mes->setText(QStringLiteral("9"));
        f->Cmd_Guardar->click();
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error al actualizar las actividades...\r\nno")});
        EXPECT_EQ(f->Sid_ID->text(), QString());

        // Without a registration key nothing is written at all.
        guion.Olvidar();
        base->Crudo().Ejecutar(QStringLiteral("DROP TRIGGER NoLinea"));
        f->CP01_ID->setText(QString());
        f->Cmd_Guardar->click();
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error al guardar los datos...")});
    }));
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3")), 1);
    EXPECT_TRUE(c.Valor(QStringLiteral("Select Sid_Tasa_Mes from Form_Sid3")).toString().isEmpty());
    const auto filas = c.Filas(QStringLiteral("Select SidAct_Codigo, SidAct_Exento, SidAct_NumEmp, SidAct_BaseImp, "
                                              "SidAct_Denominacion from Form_Sid3_Act Where Sid_ID = %1 "
                                              "Order by SidAct_ID")
                                   .arg(s));
    ASSERT_EQ(filas.size(), 30u);
    for (int r = 0; r < 30; ++r) EXPECT_EQ(filas[size_t(r)][0].toString(), esperados[r]) << r;
    EXPECT_EQ(filas[0][1].toDouble(), 0); // an empty exemption is stored as 0
    EXPECT_TRUE(filas[1][2].toString().isEmpty()); // empty amounts as NULL
    EXPECT_TRUE(filas[1][3].toString().isEmpty());
    EXPECT_DOUBLE_EQ(filas[2][3].toDouble(), 1234.5);
    EXPECT_EQ(filas[3][4].toString(), QStringLiteral("Com1:LÍNEA D'ARCO 3"));
}

TEST_F(VentanaSid3, DeletingAskedAndTakesLinesAndRegisters)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const qlonglong viejo = Mensual::Retorno(d, f1, 7, 2003, QDate(2003, 8, 15), QDate(2003, 8, 15));
    const qlonglong s = Mensual::Retorno(d, f1, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
    Mensual::LineaRetorno(d, s, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 100);
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Retenciones (Sid_ID, Per_Monto) VALUES (?, 10)"),
                         QStringLiteral("OK"), {s}),
              QStringLiteral("OK"));
    Dlg::Guion guion;
    guion.Boton(Dlg::vbNo).Boton(Dlg::vbYes);
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        f->Cmb_Borrar->click(); // No
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), s);
        f->Cmb_Borrar->click(); // Yes
        EXPECT_EQ(f->Lst_Periodos->count(), 1);
        EXPECT_EQ(f->Sid_ID->text().toLongLong(), viejo);
        // A period not stored yet deletes nothing and asks nothing.
        f->Sid_ID->setText(QString());
        f->Cmb_Borrar->click();
        EXPECT_EQ(f->Lst_Periodos->count(), 1);
    }));
    ASSERT_EQ(guion.Preguntas().size(), 2u);
    const QString pregunta = QStringLiteral("Está seguro que desea borrar los datos del contribuyente PEREZ JUAN\r\n"
                                            "del período 8 del año 2003 del trámite Anticipo");
    EXPECT_EQ(guion.Preguntas()[0].texto, pregunta);
    EXPECT_EQ(guion.Preguntas()[0].estilo, Dlg::vbYesNo + Dlg::vbInformation + Dlg::vbDefaultButton2);
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3")), 1);
    EXPECT_EQ(c.Contar(QStringLiteral("Form_Sid3_Act")), 0);
    EXPECT_EQ(c.Contar(QStringLiteral("Retenciones")), 0);
}

TEST_F(VentanaSid3, WithoutReturnsActivationShowsTheActivitiesAndOffersANewPeriodOnce)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10), QStringLiteral("PEREZ NUEVO"));
    Mensual::Linea l;
    l.codigo = QStringLiteral("100001");
    l.denominacion = QStringLiteral("ALMACEN");
    Mensual::Actividad(d, f1, l);
    l.codigo = QStringLiteral("100002");
    l.denominacion = QStringLiteral("BAZAR");
    l.cese = QDate(2002, 5, 1); // without a period ceased ones are listed too
    Mensual::Actividad(d, f1, l, 2);
    Dlg::Guion guion;
    guion.Boton(Dlg::vbNo);
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        EXPECT_EQ(codigos(f), (QStringList{"100001", "100002"}));
        EXPECT_EQ(f->Text1(0)->text(), QStringLiteral("PEREZ NUEVO"));
        EXPECT_FALSE(f->vsIndexTab1->isEnabled());
        // Disabled pages do not turn, by a click or the wheel.
        QTabBar* barra = f->vsIndexTab1->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
        QWheelEvent rueda(barra->tabRect(0).center(), barra->mapToGlobal(barra->tabRect(0).center()), {},
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(barra, &rueda);
        EXPECT_EQ(f->vsIndexTab1->currentIndex(), 0);
        f->Form_Activate();
        EXPECT_EQ(codigos(f).size(), 2);
    }));
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Desea liquidar un nuevo período...")});
    EXPECT_EQ(guion.Preguntas()[0].estilo, Dlg::vbYesNo + Dlg::vbInformation);
}

TEST_F(VentanaSid3, NoActivityClosesTheWindowAtItsFirstActivation)
{
    Mensual::Inscripcion(base->Datos(), cmd, QDate(2002, 1, 10));
    Dlg::Guion guion;
    bool cerrada = false;
    Abrir([&](Frm_SID3* f) {
        Tecleo::Quietud();
        cerrada = !f->isVisible();
    });
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral(
                  "Ud. no tiene actividades declaradas \r\no están informadas como cesadas en el CP01 ...")});
}

TEST_F(VentanaSid3, EmptyIndexTable)
{
    base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Indices"));
    Dlg::Guion guion;
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("No se encuentran tasas cargadas...")});
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Formulario CP03   PEREZ JUAN"));
}

TEST_F(VentanaSid3, EmployeesOfAPeriodAskForThePreviousAnnualReturn)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    Mensual::Linea l;
    l.codigo = QStringLiteral("100001");
    l.denominacion = QStringLiteral("ALMACEN");
    l.numEmp = 2;
    Mensual::Actividad(d, f1, l);
    Mensual::Retorno(d, f1, 4, 2003, QDate(2003, 5, 15), QDate(2003, 5, 15));
    auto periodo = [](Frm_SID3* f) {
        f->Txt_Mes->setText(QStringLiteral("5"));
        f->Txt_Anio->setText(QStringLiteral("2003"));
        f->NumEmpleados->setText(QStringLiteral("9"));
        f->CargarTablaNew();
    };
    const QString pregunta =
        QStringLiteral("No se encontraron declaraciones juradas \"CP02\" del período 2002\r\n\r\n\r\n"
                       "Le corresponde a Ud. tener ingresada la DDJJ Anual \"CP02\" del período 2002...?");
    {
        // No: the registration's employees stay.
        Dlg::Guion guion;
        guion.Boton(Dlg::vbNo);
        EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
            periodo(f);
            Tecleo::Quietud();
            EXPECT_TRUE(f->isVisible());
            EXPECT_EQ(Texto(f->ArrayActividades.Value(0, ColNumEmp)), QStringLiteral("2"));
            EXPECT_EQ(f->NumEmpleados->text(), QStringLiteral("9"));
        }));
        EXPECT_EQ(guion.Mensajes(), QStringList{pregunta});
        EXPECT_EQ(guion.Preguntas()[0].estilo, Dlg::vbYesNo + Dlg::vbCritical);
    }
    {
        // Yes: the window closes with its notice.
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes);
        bool cerrada = false;
        EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
            periodo(f);
            Tecleo::Quietud();
            cerrada = !f->isVisible();
        }));
        EXPECT_TRUE(cerrada);
        EXPECT_EQ(guion.Mensajes(),
                  (QStringList{pregunta, QStringLiteral("Complete el período 2002 en el formulario \"CP02\"...")}));
    }
    // With annual returns of 2002 the one entered last gives the employees.
    const qlonglong a1 = Mensual::AnualCP02(d, f1, 2002, 3);
    Mensual::LineaCP02(d, a1, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 3);
    const qlonglong a2 = Mensual::AnualCP02(d, f1, 2002, 4);
    Mensual::LineaCP02(d, a2, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 4);
    Dlg::Guion guion;
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        periodo(f);
        EXPECT_EQ(Texto(f->ArrayActividades.Value(0, ColNumEmp)), QStringLiteral("4"));
        EXPECT_EQ(f->NumEmpleados->text(), QStringLiteral("4"));
    }));
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(VentanaSid3, TypingTheBaseRecomputesTaxMinimumAndBalances)
{
    AccesoDatos& d = base->Datos();
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Nomencla (Codigo, Actividad, Alicuota, Minimo1, Minimo2, Minimo3) "
                                        "VALUES (990001, 'A', 3, 200, 250, 300)"),
                         QStringLiteral("OK")),
              QStringLiteral("OK"));
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const qlonglong s = Mensual::Retorno(d, f1, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
    Mensual::LineaRetorno(d, s, QStringLiteral("990001"), QStringLiteral("Com1:A"), 0);
    Mensual::LineaRetorno(d, s, QStringLiteral("990001"), QStringLiteral("Com1:B"), 0);
    Dlg::Guion guion;
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        // The nomenclature's minimum (employees empty: Minimo1) is the period's tax.
        EXPECT_EQ(f->Max_ImpMin->text(), QStringLiteral("200,00"));
        EXPECT_EQ(f->Saldo_Tesca->text(), QStringLiteral("200,00"));
        EXPECT_EQ(f->Label(0)->text(), QStringLiteral("Retenciones: cantidad = 0"));

        f->vsIndexTab1->setCurrentIndex(0);
        f->TDBGrid1->setFocus();
        f->TDBGrid1->SetBookmark(0);
        f->TDBGrid1->SetCol(ColBaseImp);
        for (QChar ch : QStringLiteral("10.000")) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        EXPECT_EQ(f->TDBGrid1->Text(), QStringLiteral("10.000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(f->TDBGrid1->Bookmark(), 1); // Enter moves down
        EXPECT_DOUBLE_EQ(Numero(f->ArrayActividades.Value(0, ColZirodozo)), 300);
        EXPECT_EQ(f->TDBGrid1->FooterText(ColZirodozo), QStringLiteral("300,00"));
        EXPECT_EQ(f->Max_ImpMin->text(), QStringLiteral("300,00"));
        EXPECT_EQ(f->Alias(0)->text(), QStringLiteral("300,00"));
        EXPECT_EQ(f->Saldo_Tesca->text(), QStringLiteral("300,00"));

        f->Contrib(0)->setText(QStringLiteral("500,00"));
        f->Calc_FavorContrib();
        EXPECT_EQ(f->Alias(1)->text(), QStringLiteral("500,00"));
        EXPECT_EQ(f->Lab_FavContrib->text(), QStringLiteral("200,00"));
        EXPECT_EQ(f->Saldo_Tesca->text(), QStringLiteral("0,00"));

        // A row without a code takes no typing.
        f->TDBGrid1->SetBookmark(5);
        f->TDBGrid1->SetCol(ColBaseImp);
        QTest::keyClick(QApplication::focusWidget(), '7');
        EXPECT_TRUE(Texto(f->ArrayActividades.Value(5, ColBaseImp)).isEmpty());
        EXPECT_TRUE(guion.Mensajes().isEmpty());

        // The registration's boxes refuse the key and say why.
        f->Text1(2)->setFocus();
        const QString cuit = f->Text1(2)->text();
        QTest::keyClick(f->Text1(2), Qt::Key_A);
        QTest::keyClick(f->Text1(2), Qt::Key_Backspace);
        EXPECT_EQ(f->Text1(2)->text(), cuit);
        EXPECT_EQ(guion.Mensajes(),
                  QStringList(2, QStringLiteral("Estos datos solo pueden modificarse a través del CP01 ...")));
    }));
}

// "Base Imp." at and past what the grid takes (9.999.999.999,99), typed key by
// key: past it the cell refuses with the reason and keeps the typing; nothing
// is computed or stored from it; the base corrected is taken to the cent.
TEST_F(VentanaSid3, ABasePastWhatTheGridTakesIsRefusedInItsCell)
{
    AccesoDatos& d = base->Datos();
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Nomencla (Codigo, Actividad, Alicuota, Minimo1, Minimo2, Minimo3) "
                                        "VALUES (990001, 'A', 3, 200, 250, 300)"),
                         QStringLiteral("OK")),
              QStringLiteral("OK"));
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const qlonglong s = Mensual::Retorno(d, f1, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
    Mensual::LineaRetorno(d, s, QStringLiteral("990001"), QStringLiteral("Com1:A"), 0);
    const QString rechazo = QStringLiteral("El importe de \"Base Imp.\" no puede superar 9.999.999.999,99...");
    const std::string nueves(400, '9');
    Dlg::Guion guion;
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        f->vsIndexTab1->setCurrentIndex(0);
        f->TDBGrid1->setFocus();
        const struct {
            const char* tecleado;
            const char* mostrado; // "" = refused in its cell
        } casos[] = {
            {"10.000.000.000", ""},
            {nueves.c_str(), ""}, // any length: never "no number", never zero
            {"9999999999,995", ""}, // rounds past it
            {"99999999999999999", ""},
            {"9.999.999.999,99", "9.999.999.999,99"},
            {"12.345.678,91", "12.345.678,91"},
            {"1763668,285714285", "1.763.668,29"}, // a calculator's quotient, to the cent
            {"12345,6", "12.345,60"},
        };
        for (const auto& c : casos) {
            guion.Olvidar();
            f->TDBGrid1->SetBookmark(0);
            f->TDBGrid1->SetCol(ColBaseImp);
            const QVariant antes = f->ArrayActividades.Value(0, ColBaseImp);
            for (QChar ch : QString::fromLatin1(c.tecleado))
                QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            if (*c.mostrado) {
                EXPECT_TRUE(guion.Mensajes().isEmpty()) << c.tecleado;
                EXPECT_EQ(f->TDBGrid1->TextoCelda(0, ColBaseImp), QString::fromLatin1(c.mostrado)) << c.tecleado;
                EXPECT_EQ(Importe(Numero(f->ArrayActividades.Value(0, ColBaseImp))), QString::fromLatin1(c.mostrado));
                continue;
            }
            EXPECT_EQ(guion.Mensajes(), QStringList{rechazo}) << c.tecleado;
            // Still on the cell, still editing, the typing as it was; nothing stored from it.
            EXPECT_TRUE(f->TDBGrid1->Editando()) << c.tecleado;
            EXPECT_EQ(f->TDBGrid1->Bookmark(), 0) << c.tecleado;
            EXPECT_EQ(f->TDBGrid1->Text(), QString::fromLatin1(c.tecleado)) << c.tecleado;
            EXPECT_EQ(Texto(f->ArrayActividades.Value(0, ColBaseImp)), Texto(antes)) << c.tecleado;
            // Escape gives the cell back as it was.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QApplication::processEvents();
            EXPECT_FALSE(f->TDBGrid1->Editando()) << c.tecleado;
        }
        EXPECT_EQ(f->TDBGrid1->FooterText(ColZirodozo), QStringLiteral("370,37"));
        f->Cmd_Guardar->click();
        EXPECT_DOUBLE_EQ(base->Crudo()
                             .Valor(QStringLiteral("SELECT SidAct_BaseImp FROM Form_Sid3_Act WHERE Sid_ID = %1").arg(s))
                             .toDouble(),
                         12345.6);
    }));
}

} // namespace

// The period list with an amount being typed (ten million and more, under the
// program's regional profile): Enter on the list moves on as Tab does and
// keeps it; an arrow key or a click loads a return.
TEST_F(VentanaSid3, EnterOnThePeriodListMovesOnAndKeepsTheTyping)
{
    const Regional::Alcance perfil{Regional::Perfil{}};
    AccesoDatos& d = base->Datos();
    const qlonglong cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    for (int mes : {7, 8}) {
        const QDate vto(2003, mes + 1, 15);
        const qlonglong s = Mensual::Retorno(d, cp01, mes, 2003, vto, vto);
        Mensual::LineaRetorno(d, s, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 1000 * mes);
    }
    Dlg::Guion guion;
    const bool abierta = Abrir([&](Frm_SID3* f) {
        ASSERT_EQ(f->Lst_Periodos->count(), 2);
        ListaYTecleo::Caso caso;
        caso.lista = f->Lst_Periodos;
        caso.teclear = [&] {
            f->NoGravado->setFocus(Qt::MouseFocusReason);
            Tecleo::Eventos();
            f->NoGravado->selectAll();
            QTest::keyClicks(f->NoGravado, QStringLiteral("12345678,9"));
        };
        caso.pantalla = [&] { return f->NoGravado->text(); };
        caso.cargado = [&] { return f->Sid_ID->text(); };
        caso.irALaLista = [&] { f->Lst_Periodos->setFocus(Qt::BacktabFocusReason); };
        ListaYTecleo::EnterSigueSinCargar(caso);
        EXPECT_EQ(f->NoGravado->text(), QStringLiteral("12.345.678,90"));
        ListaYTecleo::FlechaYClicCargan(caso);
    });
    EXPECT_TRUE(abierta);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

// Tab to each of the window's buttons, Enter: that button's click and no
// other, on every page (the window turns Enter into Tab in its text boxes
// only), and the window stays open.
TEST_F(VentanaSid3, EnterPressesTheFocusedButtonOnEveryPage)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const QDate vto(2003, 11, 17);
    const qlonglong s = Mensual::Retorno(d, cp01, 10, 2003, vto, vto);
    Mensual::LineaRetorno(d, s, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 1000);
    Dlg::Guion guion;
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        QStringList pulsados, probados;
        for (int pagina = 0; pagina < f->vsIndexTab1->count(); ++pagina) {
            f->vsIndexTab1->setCurrentIndex(pagina);
            QApplication::processEvents();
            for (QPushButton* b : f->findChildren<QPushButton*>()) {
                if (!b->isVisible() || !b->isEnabled() || !(b->focusPolicy() & Qt::TabFocus) ||
                    probados.contains(b->objectName()))
                    continue;
                SCOPED_TRACE(b->objectName().toStdString());
                probados << b->objectName();
                // The button's own action is left out: its click is what Enter must give.
                QObject::disconnect(b, &QAbstractButton::clicked, nullptr, nullptr);
                QObject::connect(b, &QAbstractButton::clicked, b, [&pulsados, b] { pulsados << b->objectName(); });
                b->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), b);
                pulsados.clear();
                QTest::keyClick(b, Qt::Key_Return);
                EXPECT_EQ(pulsados, QStringList{b->objectName()});
                EXPECT_EQ(QApplication::focusWidget(), b);
                EXPECT_TRUE(f->isVisible());
            }
        }
        for (const char* nombre :
             {"Salir", "Cmb_NuevoPer", "Cmb_Borrar", "Cmd_Guardar", "Com_Help", "Cmd_CallAccesorios", "Cmd_Imprimir"})
            EXPECT_TRUE(probados.contains(QString::fromLatin1(nombre))) << nombre;
    }));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

// The columns of a picture's band where the caption's ink lies (pixels darker
// than the button's face and its edge): the width from the first to the last.
int AnchoDeTinta(const QImage& imagen, const QRect& zona)
{
    int primera = -1, ultima = -1;
    for (int x = zona.left(); x <= zona.right(); ++x)
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            if (qGray(imagen.pixel(x, y)) < 100) {
                if (primera < 0) primera = x;
                ultima = x;
                break;
            }
    return primera < 0 ? 0 : ultima - primera + 1;
}

// The pointer over "Imprimir Formulario CP03": the caption is drawn bold and
// whole, as wide as it is drawn alone in the same font. Pictured at once, as
// the window shows it while it works without running its events (a wait for
// the data file), and again once they have run.
TEST_F(VentanaSid3, TheHighlightedPrintCaptionIsDrawnWhole)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const QDate vto(2003, 11, 17);
    Mensual::Retorno(d, cp01, 10, 2003, vto, vto);
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        f->vsIndexTab1->setCurrentIndex(2);
        QApplication::processEvents();
        QPushButton* b = f->Cmd_Imprimir;
        ASSERT_TRUE(b->isVisible());
        QEnterEvent entra(QPointF(4, 4), QPointF(4, 4), b->mapToGlobal(QPointF(4, 4)));
        QApplication::sendEvent(b, &entra);
        ASSERT_TRUE(b->font().bold());
        // The caption alone, in the font the button draws it with.
        QImage sola(b->fontMetrics().horizontalAdvance(b->text()) + 40, b->height(), QImage::Format_RGB32);
        sola.fill(Qt::white);
        {
            QPainter p(&sola);
            p.setFont(b->font());
            p.setPen(Qt::black);
            p.drawText(sola.rect(), Qt::AlignCenter | Qt::TextShowMnemonic, b->text());
        }
        const int entera = AnchoDeTinta(sola, sola.rect());
        ASSERT_GT(entera, 0);
        for (const char* cuando : {"at once", "after the events"}) {
            SCOPED_TRACE(cuando);
            const QImage ventana = f->grab().toImage();
            const QRect boton(b->mapTo(f, QPoint()), b->size());
            // The band of the caption, inside the button's edges.
            const QRect banda = boton.adjusted(3, boton.height() / 4, -3, -boton.height() / 4);
            EXPECT_NEAR(AnchoDeTinta(ventana, banda), entera, 1);
            QApplication::processEvents();
        }
    }));
}

// The activity grid left by Tab past its last cell and Shift+Tab before its
// first, as every grid (tests/ventanas).
TEST_F(VentanaSid3, TabLeavesTheActivityGrid)
{
    AccesoDatos& d = base->Datos();
    const qlonglong cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    const QDate vto(2003, 11, 17);
    const qlonglong s = Mensual::Retorno(d, cp01, 10, 2003, vto, vto);
    Mensual::LineaRetorno(d, s, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 1000);
    Mensual::LineaRetorno(d, s, QStringLiteral("100002"), QStringLiteral("Com1:KIOSCO"), 500);
    Dlg::Guion guion;
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        f->vsIndexTab1->setCurrentIndex(0);
        QApplication::processEvents();
        RevisarTabDeGrilla(f->TDBGrid1);
    }));
}

using VentanaSid3ConFallas = ConDiscoConFallas<VentanaSid3>;

// "Borrar Per." answered Yes while the file cannot take the delete: the
// failure with its cause in the status strip, whole and kept past its former
// two seconds until the user's next key; the return stays stored, loaded and listed.
TEST_F(VentanaSid3ConFallas, UnBorradoFallidoDiceElMotivoYDejaLaDeclaracionALaVista)
{
    AccesoDatos& d = base->Datos();
    const qlonglong f1 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    Mensual::Retorno(d, f1, 7, 2003, QDate(2003, 8, 15), QDate(2003, 8, 15));
    const qlonglong s = Mensual::Retorno(d, f1, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
    Mensual::LineaRetorno(d, s, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 100);
    BloqueoExterno::AcortarEspera(d.Manejador());
    Dlg::Guion guion;
    EXPECT_TRUE(Abrir([&](Frm_SID3* f) {
        ASSERT_EQ(f->Sid_ID->text().toLongLong(), s);
        const QString periodo = f->Txt_Mes->text() + f->Txt_Anio->text() + f->Txt_Tramite_Desc->text();
        for (const CasoFalla& c : CasosDeFalla()) {
            SCOPED_TRACE(c.nombre);
            guion.Boton(Dlg::vbYes);
            {
                FallaProvocada falla(c.tipo, disco, *base);
                ASSERT_TRUE(falla.Valida()) << falla.Error();
                f->Cmb_Borrar->click();
            }
            EXPECT_TRUE(FallaALaVista(*f, QStringLiteral("Error: ") + c.causa));
            EXPECT_EQ(f->Sid_ID->text().toLongLong(), s);
            EXPECT_EQ(f->Txt_Mes->text() + f->Txt_Anio->text() + f->Txt_Tramite_Desc->text(), periodo);
            EXPECT_EQ(f->Lst_Periodos->count(), 2);
            EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3")), 2);
            EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3_Act")), 1);
        }
        QTest::qWait(2100);
        EXPECT_TRUE(f->FallaVisible());
        QTest::keyClick(f->Lst_Periodos, Qt::Key_Shift);
        EXPECT_FALSE(f->FallaVisible());
        EXPECT_FALSE(f->Mensaje()->isVisible());
    }));
}
