// The registers of deductions of a return of 11/2003: the date limits, the
// agent number, the prefill, saving, the missing CUIT, and the totals handed
// back to the monthly-return window.
#include "helper_mensual.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
#include "monthly/RegistrosSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"
#include "support/Modal.h"
#include "support/OtroProgramaEntre.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Counts every registers dialog that opens and leaves it by its "Salir" button,
// as a user would, however many open one after another.
class CierraRegistros {
public:
    CierraRegistros()
    {
        reloj_.setInterval(10);
        QObject::connect(&reloj_, &QTimer::timeout, [this] {
            for (QWidget* v : QApplication::topLevelWidgets()) {
                auto* f = qobject_cast<Frm_Registraciones*>(v);
                if (!f || !f->isVisible() || f->property("visto").toBool()) continue;
                f->setProperty("visto", true);
                ++abiertos;
                QTest::mouseClick(f->Cmd_Aceptar, Qt::LeftButton);
            }
        });
        reloj_.start();
    }
    int abiertos = 0;

private:
    QTimer reloj_;
};

TEST(RegistrosSid3, DateLimitOfAPeriod)
{
    EXPECT_EQ(RegistrosSid3::LimiteFecha(QStringLiteral("Retenciones"), 11, 2003), QDate(2003, 12, 15));
    EXPECT_EQ(RegistrosSid3::LimiteFecha(QStringLiteral("Compensaciones"), 11, 2003), QDate(2003, 11, 30));
    EXPECT_EQ(RegistrosSid3::LimiteFecha(QStringLiteral("Percepciones"), 2, 2004), QDate(2004, 2, 29));
    EXPECT_TRUE(RegistrosSid3::TablaValida(QStringLiteral("PagoACuenta")));
    EXPECT_FALSE(RegistrosSid3::TablaValida(QStringLiteral("pagoacuenta")));
    EXPECT_FALSE(RegistrosSid3::TablaValida(QStringLiteral("CMD")));
}

class Registros : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 12, 10));
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        sid = Mensual::Retorno(d, cp01, 11, 2003, QDate(2003, 12, 15), QDate(2003, 12, 15));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    std::unique_ptr<Frm_Registraciones> dialogo(const QString& tabla)
    {
        EntradaRegistros e{
            tabla, &monto, &cantidad, QString::number(sid), QStringLiteral("11"), QStringLiteral("2003")};
        auto f = std::make_unique<Frm_Registraciones>(e);
        f->show();
        f->activateWindow();
        Tecleo::Quietud();
        return f;
    }
    static void escribir(QWidget* caja, const QString& texto, QWidget* siguiente)
    {
        caja->setFocus();
        if (auto* m = qobject_cast<MaskEdBox*>(caja))
            m->SetText(texto);
        else
            static_cast<QLineEdit*>(caja)->setText(texto);
        siguiente->setFocus();
    }
    void fila(Frm_Registraciones& f, const char* fecha, const char* concepto, const char* importe, const char* cuit)
    {
        escribir(f.Fecha, QString::fromLatin1(fecha), f.Concepto);
        escribir(f.Concepto, QString::fromUtf8(concepto), f.Monto);
        escribir(f.Monto, QString::fromLatin1(importe), f.Agente);
        escribir(f.CUIT, QString::fromLatin1(cuit), f.Concepto);
    }
    // An activity in force, with the previous year's annual return a new period asks for.
    void ActividadConAnual()
    {
        Mensual::Linea l;
        l.codigo = QStringLiteral("100001");
        l.denominacion = QStringLiteral("ALMACEN");
        Mensual::Actividad(base->Datos(), cp01, l);
        const qlonglong cp02 = Mensual::AnualCP02(base->Datos(), cp01, 2002, 1);
        Mensual::LineaCP02(base->Datos(), cp02, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 1);
    }
    // The new-period dialog answered with a Rectificativa of 11/2003 (its Anticipo is stored).
    static void RectificativaAlAbrirse()
    {
        AlAbrirseModal(QStringLiteral("NuevoTramite"), [](QWidget* v) {
            auto* d = static_cast<NuevoTramite*>(v);
            d->List1->setCurrentRow(1);
            d->Salir_Click();
            if (d->isVisible()) d->Command1_Click();
        });
    }
    qlonglong cmd = 0, cp01 = 0, sid = 0;
    QLineEdit monto;
    QLabel cantidad;
};

TEST_F(Registros, DatesOfThePeriod)
{
    Dlg::Guion guion;
    auto f = dialogo(QStringLiteral("Retenciones"));
    escribir(f->Fecha, QStringLiteral("15/12/2003"), f->Concepto);
    EXPECT_EQ(f->Fecha->text(), QStringLiteral("15/12/2003"));
    escribir(f->Fecha, QStringLiteral("16/12/2003"), f->Concepto);
    EXPECT_EQ(f->Fecha->text(), QString());
    escribir(f->Fecha, QStringLiteral("01/01/2002"), f->Concepto); // no lower limit
    EXPECT_EQ(f->Fecha->text(), QStringLiteral("01/01/2002"));
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error la fecha debe ser anterior a 15/12/2003...")});
    f->reject();
    guion.Olvidar();
    auto c = dialogo(QStringLiteral("Compensaciones"));
    EXPECT_TRUE(c->Lab_Mensaje->isHidden());
    escribir(c->Fecha, QStringLiteral("01/12/2003"), c->Concepto);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error la fecha debe ser anterior a 30/11/2003...")});
}

TEST_F(Registros, AgentNumbersAndPrefill)
{
    AccesoDatos& d = base->Datos();
    for (const char* nombre : {"AGENTE VIEJO", "AGENTE NUEVO"})
        d.Ejecutar(QStringLiteral("INSERT INTO Retenciones (Sid_ID, Per_NumAgenteRet, Per_Responsable, Per_CUIT) "
                                  "VALUES (999, '4321/5', ?, '30-71234567/1')"),
                   QStringLiteral("OK"), {QString::fromLatin1(nombre)});
    Dlg::Guion guion;
    auto f = dialogo(QStringLiteral("Retenciones"));
    for (const char* bueno : {"43215", "10011", "11110"}) {
        escribir(f->IngBrut, QString::fromLatin1(bueno), f->Agente);
        EXPECT_EQ(QApplication::focusWidget(), f->Agente) << bueno;
        f->Agente->clear();
        f->CUIT->SetText(QString());
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    // A wrong one is told, and kept as typed for one digit to be mended.
    for (const char* malo : {"43214", "00005"}) {
        guion.Olvidar();
        escribir(f->IngBrut, QString::fromLatin1(malo), f->Agente);
        EXPECT_EQ(QApplication::focusWidget(), f->IngBrut) << malo;
        EXPECT_EQ(f->IngBrut->ClipText(), QString::fromLatin1(malo)) << malo;
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral("El N° de Agente ingresado no es válido...\r\n"
                                             "Verifique los dígitos ingresados.")})
            << malo;
    }
    // The latest row with that agent number fills name and CUIT.
    guion.Olvidar();
    escribir(f->IngBrut, QStringLiteral("43215"), f->Agente);
    EXPECT_EQ(f->Agente->text(), QStringLiteral("AGENTE NUEVO"));
    EXPECT_EQ(f->CUIT->text(), QStringLiteral("30-71234567/1"));
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(Registros, SavingTwiceUpdatesOneRowAndClosingHandsTheTotalsBack)
{
    Dlg::Guion guion;
    auto f = dialogo(QStringLiteral("Percepciones"));
    EXPECT_TRUE(f->Lab_TotalRegistros->text().isEmpty());
    fila(*f, "10/11/2003", "PERCEPCIÓN D'ARCO", "1234,5", "");
    f->Guardar_Click();
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Ingrese el número de CUIT...")});
    EXPECT_EQ(guion.Preguntas()[0].estilo, int(Dlg::vbCritical));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Percepciones")), 0);

    escribir(f->CUIT, QStringLiteral("30712345671"), f->Concepto);
    f->Guardar_Click();
    const qlonglong id = f->Per_ID->text().toLongLong();
    EXPECT_GT(id, 0);
    escribir(f->Monto, QStringLiteral("100"), f->Concepto);
    f->Guardar_Click();
    EXPECT_EQ(f->Per_ID->text().toLongLong(), id);
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Contar(QStringLiteral("Percepciones")), 1);
    EXPECT_DOUBLE_EQ(c.Valor(QStringLiteral("Select Per_Monto from Percepciones")).toDouble(), 100);
    EXPECT_EQ(c.Valor(QStringLiteral("Select Per_Concepto from Percepciones")).toString(),
              QStringLiteral("PERCEPCIÓN D'ARCO"));
    EXPECT_EQ(c.Valor(QStringLiteral("Select Per_Mes from Percepciones")).toInt(), 11);
    EXPECT_EQ(c.Valor(QStringLiteral("Select Sid_ID from Percepciones")).toLongLong(), sid);
    // After "Agregar" the next save inserts.
    f->Nuevo_Click();
    fila(*f, "11/11/2003", "OTRA", "50", "30712345671");
    f->Guardar_Click();
    EXPECT_EQ(c.Contar(QStringLiteral("Percepciones")), 2);
    EXPECT_EQ(f->Lab_TotalRegistros->text(), QStringLiteral("2"));
    EXPECT_EQ(f->Lab_MontoTotal->text(), QStringLiteral("150,00"));
    f->Cmd_Aceptar_Click();
    EXPECT_EQ(monto.text(), QStringLiteral("150,00"));
    EXPECT_EQ(cantidad.text(), QStringLiteral("2"));
}

TEST_F(Registros, DeletingOneAndAll)
{
    AccesoDatos& d = base->Datos();
    for (int k = 0; k < 3; ++k)
        d.Ejecutar(QStringLiteral("INSERT INTO PagoACuenta (Sid_ID, Per_Monto, Per_Concepto) VALUES (?, 10, 'X')"),
                   QStringLiteral("OK"), {sid});
    Dlg::Guion guion;
    guion.Boton(Dlg::vbNo).Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK).Boton(Dlg::vbYes);
    auto f = dialogo(QStringLiteral("PagoACuenta"));
    EXPECT_EQ(f->Lab_TotalRegistros->text(), QStringLiteral("3"));
    f->Borrar_Click(); // nothing loaded: nothing asked
    EXPECT_TRUE(guion.Preguntas().empty());
    f->TDBGrid1->SetBookmark(1);
    ASSERT_GT(f->Per_ID->text().toLongLong(), 0);
    f->Borrar_Click(); // No
    f->Borrar_Click(); // Yes
    EXPECT_EQ(f->Lab_TotalRegistros->text(), QStringLiteral("2"));
    f->BorrarTodos_Click();
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("PagoACuenta")), 0);
    EXPECT_EQ(guion.Mensajes(),
              (QStringList{QStringLiteral("Está seguro que desea borrar el concepto X de fecha ..."),
                           QStringLiteral("Operación cancelada..."),
                           QStringLiteral("Está seguro que desea borrar el concepto X de fecha ..."),
                           QStringLiteral("Registro borrado..."),
                           QStringLiteral("Está seguro que desea borrar todos los registros ..."),
                           QStringLiteral("Se borraron todos los registros...")}));
    f->reject();
    EXPECT_EQ(monto.text(), QStringLiteral("0,00"));
    EXPECT_EQ(cantidad.text(), QStringLiteral("0"));
}

// The list's dates are written as the day alone, a stored time of day
// dropped, an empty one left empty. "Borrar todos" takes every row out of
// the list at once, the one in the entry panel too, also when the list
// cannot be read again afterwards: the list keeps its columns and shows no
// line, count and total are blank, and closing reads the stored figures
// (none) and hands them back.
TEST_F(Registros, TheListAfterAllAreDeletedIsEmptyAlsoWhenItCannotBeReadAgain)
{
    AccesoDatos& d = base->Datos();
    for (const char* fecha : {"37940.75", "37941", "NULL"})
        d.Ejecutar(QStringLiteral("INSERT INTO PagoACuenta (Sid_ID, Per_Fecha, Per_Monto, Per_Concepto) "
                                  "VALUES (?, %1, 10, 'X')")
                       .arg(QLatin1String(fecha)),
                   QStringLiteral("OK"), {sid});
    auto f = dialogo(QStringLiteral("PagoACuenta"));
    GrillaEnlazada& g = *f->TDBGrid1;
    ASSERT_EQ(g.model()->rowCount(), 3);
    QStringList fechas;
    for (int fila = 0; fila < 3; ++fila) fechas << g.TextoCelda(fila, 0);
    fechas.sort();
    EXPECT_EQ(fechas, (QStringList{QString(), QStringLiteral("15/11/2003"), QStringLiteral("16/11/2003")}));
    g.SetBookmark(1);
    ASSERT_GT(f->Per_ID->text().toLongLong(), 0);

    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes);
    {
        LecturaNegada negada(d.Manejador(), QStringLiteral("PagoACuenta"), QStringLiteral("Per_Concepto"), true);
        f->BorrarTodos_Click();
        EXPECT_GT(negada.Negadas(), 0);
    }
    ASSERT_EQ(guion.Mensajes().size(), 3) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(guion.Mensajes()[1].startsWith(QStringLiteral("Error al acceder a la base de datos...")));
    EXPECT_EQ(guion.Mensajes()[2], QStringLiteral("Se borraron todos los registros..."));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("PagoACuenta")), 0);
    EXPECT_EQ(g.model()->rowCount(), 0);
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Concepto"));
    EXPECT_FALSE(g.isColumnHidden(1));
    EXPECT_EQ(f->Lab_TotalRegistros->text(), QString());
    EXPECT_EQ(f->Lab_MontoTotal->text(), QString());
    EXPECT_EQ(f->Per_ID->text(), QString());
    EXPECT_EQ(f->Concepto->text(), QString());
    f->reject();
    EXPECT_EQ(monto.text(), QStringLiteral("0,00"));
    EXPECT_EQ(cantidad.text(), QStringLiteral("0"));
}

TEST_F(Registros, TheWindowStoresTheReturnWithTheNewTotals)
{
    Dlg::Guion guion;
    const std::unique_ptr<Frm_SID3> ventana = Mensual::Ventana(cmd, cp01);
    Frm_SID3& w = *ventana;
    w.show();
    Tecleo::Quietud();
    bool visto = false;
    AlAbrirseModal(QStringLiteral("Frm_Registraciones"), [&](QWidget* v) {
        auto* f = qobject_cast<Frm_Registraciones*>(v);
        visto = true;
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Retenciones..."));
        f->activateWindow();
        Tecleo::Quietud();
        fila(*f, "10/11/2003", "RETENCION", "200", "30712345671");
        f->Guardar_Click();
        f->Cmd_Aceptar_Click();
    });
    w.CallRegistraciones(0);
    EXPECT_TRUE(visto);
    EXPECT_EQ(w.Contrib(0)->text(), QStringLiteral("200,00"));
    EXPECT_EQ(w.Label(0)->text(), QStringLiteral("Retenciones: cantidad = 1"));
    EXPECT_EQ(w.Alias(1)->text(), QStringLiteral("200,00"));
    SqliteCrudo& c = base->Crudo();
    EXPECT_DOUBLE_EQ(c.Valor(QStringLiteral("Select Sid_Retenciones from Form_Sid3")).toDouble(), 200);
    EXPECT_EQ(c.Valor(QStringLiteral("Select Sid_Retencion_NumReg from Form_Sid3")).toInt(), 1);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();

    // Not stored yet: nothing; with an empty list: the message.
    w.Sid_ID->setText(QString());
    w.CallRegistraciones(1);
    w.Sid_ID->setText(QString::number(sid));
    w.Lst_Periodos->clear();
    w.CallRegistraciones(1);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Debe ingresar un nuevo período para poder continuar...")});
}

} // namespace

namespace {

TEST_F(Registros, ARefusedSaveKeepsTheFieldsAndTheKey)
{
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("CREATE TRIGGER NoGuardar BEFORE INSERT ON Percepciones BEGIN SELECT RAISE(ABORT, 'no'); END")));
    Dlg::Guion guion;
    auto f = dialogo(QStringLiteral("Percepciones"));
    fila(*f, "10/11/2003", "PERCEPCION", "10", "30712345671");
    f->Guardar_Click();
    // The database's reason (the trigger's words) follows the window's text.
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Error al acceder a la base de datos...\r\nno")});
    EXPECT_EQ(f->Concepto->text(), QStringLiteral("PERCEPCION"));
    EXPECT_TRUE(f->Per_ID->text().isEmpty());
    // Enter moves on in the entry panel, and nothing becomes capitals.
    // (The fields were filled by code: the caret goes after the text, where typing leaves it.)
    f->Concepto->setFocus();
    f->Concepto->end(false);
    QTest::keyClick(f->Concepto, Qt::Key_A);
    EXPECT_EQ(f->Concepto->text(), QStringLiteral("PERCEPCIONa"));
    QTest::keyClick(f->Concepto, Qt::Key_Return);
    Tecleo::Quietud();
    EXPECT_EQ(QApplication::focusWidget(), f->Monto);
}

TEST_F(Registros, TheFocusOnADeductionBoxOfANewPeriodStoresItFirst)
{
    ActividadConAnual();
    Dlg::Guion guion;
    const std::unique_ptr<Frm_SID3> ventana = Mensual::Ventana(cmd, cp01);
    Frm_SID3& w = *ventana;
    w.show();
    w.activateWindow();
    Tecleo::Quietud();
    RectificativaAlAbrirse();
    w.Cmb_NuevoPer->click(); // the month before today's: 11/2003
    ASSERT_EQ(w.Lst_Periodos->count(), 2);
    w.vsIndexTab1->setCurrentIndex(1);
    QApplication::setActiveWindow(&w); // the platform gives no activation back after a dialog
    Tecleo::Quietud();
    {
        CierraRegistros cierra;
        QTest::mouseClick(w.Contrib(2), Qt::LeftButton);
        Tecleo::Quietud();
        // Its "Salir" closes it: neither the press nor the focus coming back opens it again.
        EXPECT_EQ(cierra.abiertos, 1);
    }
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3"), QStringLiteral("Sid_Mes = 11 AND Sid_Año = 2003")), 2);
    EXPECT_GT(w.Sid_ID->text().toLongLong(), 0);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
}

// A page the user changes, by a click on its tab or by keys (its mnemonic
// Alt+L, Ctrl+Tab from the grid), is no entry into a deduction box: a new
// period stays unsaved, no register opens, and the keys leave the focus where
// the click does (the deduction box the user was last in on that page).
TEST_F(Registros, APageChangedByClickOrKeysEntersNoDeductionBox)
{
    ActividadConAnual();
    Dlg::Guion guion;
    const auto tecla = [](QWidget* w, Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(w->windowHandle(), k, m); };
    const std::pair<const char*, std::function<void(Frm_SID3&)>> pedidos[] = {
        {"clic en la pestaña",
         [](Frm_SID3& w) {
             QTabBar* barra = w.vsIndexTab1->tabBar();
             QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
         }},
        {"Alt+L", [&](Frm_SID3& w) { tecla(&w, Qt::Key_L, Qt::AltModifier); }},
        {"Ctrl+Tab", [&](Frm_SID3& w) { tecla(&w, Qt::Key_Tab, Qt::ControlModifier); }},
    };
    QString focoDelClic;
    for (const auto& [nombre, pedir] : pedidos) {
        SCOPED_TRACE(nombre);
        const std::unique_ptr<Frm_SID3> ventana = Mensual::Ventana(cmd, cp01);
        Frm_SID3& w = *ventana;
        w.show();
        QApplication::setActiveWindow(&w);
        Tecleo::Quietud();
        // The stored return: the user was in its first deduction box, then back on the grid's page.
        w.vsIndexTab1->setCurrentIndex(1);
        w.Contrib(0)->setFocus();
        w.vsIndexTab1->setCurrentIndex(0);
        RectificativaAlAbrirse();
        w.Cmb_NuevoPer->click();
        ASSERT_EQ(w.Lst_Periodos->count(), 2);
        QApplication::setActiveWindow(&w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.TDBGrid1->setFocus();
        Tecleo::Quietud();
        ASSERT_EQ(QApplication::focusWidget(), w.TDBGrid1);
        guion.Olvidar();
        {
            CierraRegistros cierra;
            pedir(w);
            Tecleo::Quietud();
            EXPECT_EQ(cierra.abiertos, 0);
        }
        EXPECT_EQ(w.vsIndexTab1->currentIndex(), 1);
        EXPECT_TRUE(w.Sid_ID->text().isEmpty());
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3")), 1);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
        QWidget* foco = QApplication::focusWidget();
        ASSERT_NE(foco, nullptr);
        if (focoDelClic.isEmpty()) focoDelClic = foco->objectName();
        EXPECT_EQ(foco->objectName(), focoDelClic);
    }
    EXPECT_EQ(focoDelClic, QStringLiteral("Contrib_0"));
}

// A stored return: one click on a deduction box opens its register once and
// saves the return once, whether the click gives the box the focus or not.
TEST_F(Registros, OneClickOnADeductionBoxOpensItsRegisterOnceAndSavesOnce)
{
    Dlg::Guion guion;
    const std::unique_ptr<Frm_SID3> ventana = Mensual::Ventana(cmd, cp01);
    Frm_SID3& w = *ventana;
    w.show();
    QApplication::setActiveWindow(&w);
    Tecleo::Quietud();
    ASSERT_GT(w.Sid_ID->text().toLongLong(), 0);
    EXPECT_TRUE(w.Contrib(1)->toolTip().contains(QStringLiteral("Percepciones")));
    SqliteCrudo& c = base->Crudo();
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Create Table Guardados (n Integer); "
                                          "Create Trigger Contar After Update On Form_Sid3 "
                                          "Begin Insert Into Guardados Values (1); End;")));
    w.vsIndexTab1->setCurrentIndex(1);
    Tecleo::Quietud();
    {
        CierraRegistros cierra;
        w.CallRegistraciones(0);
        Tecleo::Quietud();
        ASSERT_EQ(cierra.abiertos, 1);
    }
    const qlonglong unaVez = c.Contar(QStringLiteral("Guardados"));
    ASSERT_GT(unaVez, 0);
    for (int caja : {1, 1, 2}) { // a first click gives the focus, a second finds it there
        QApplication::setActiveWindow(&w);
        Tecleo::Quietud();
        CierraRegistros cierra;
        const qlonglong antes = c.Contar(QStringLiteral("Guardados"));
        QTest::mouseClick(w.Contrib(caja), Qt::LeftButton);
        Tecleo::Quietud();
        EXPECT_EQ(cierra.abiertos, 1) << caja;
        EXPECT_EQ(c.Contar(QStringLiteral("Guardados")) - antes, unaVez) << caja;
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
}

// The deduction box's hint names the key that opens its register: Enter in
// a text box moves to the next field (the window's rule), so it opens nothing.
TEST_F(Registros, TheKeyTheDeductionBoxsHintNamesOpensItsRegister)
{
    Dlg::Guion guion;
    const std::unique_ptr<Frm_SID3> ventana = Mensual::Ventana(cmd, cp01);
    Frm_SID3& w = *ventana;
    w.show();
    QApplication::setActiveWindow(&w);
    Tecleo::Quietud();
    w.vsIndexTab1->setCurrentIndex(1);
    Tecleo::Quietud();
    const struct {
        Qt::Key tecla;
        const char* nombre;
        int abre;
        const char* foco;
    } casos[] = {{Qt::Key_Return, "Enter", 0, "Contrib_2"}, {Qt::Key_Space, "Espacio", 1, "Contrib_1"}};
    for (const auto& c : casos) {
        w.Contrib(1)->setFocus();
        Tecleo::Quietud();
        CierraRegistros cierra;
        QTest::keyClick(w.Contrib(1), c.tecla);
        Tecleo::Quietud();
        EXPECT_EQ(cierra.abiertos, c.abre) << c.nombre;
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.foco)) << c.nombre;
        EXPECT_EQ(w.Contrib(1)->toolTip().contains(QString::fromLatin1(c.nombre)), c.abre == 1) << c.nombre;
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
}

TEST(CalculadoraSid3, TheSettingNamesIt)
{
    qputenv("ORMELA_CALCULADORA", "/bin/true");
    EXPECT_EQ(Frm_SID3::BuscarCalculadora(), QStringLiteral("/bin/true"));
    qputenv("ORMELA_CALCULADORA", "./calculadora"); // never from the current folder
    EXPECT_EQ(Frm_SID3::BuscarCalculadora(), QString());
    qputenv("ORMELA_CALCULADORA", "no-hay-tal-calculadora");
    EXPECT_EQ(Frm_SID3::BuscarCalculadora(), QString());
    qunsetenv("ORMELA_CALCULADORA");
}

} // namespace

using RegistrosConFallas = ConDiscoConFallas<Registros>;

// Deleting one row and all rows while the file cannot take it: each says why
// after its own text; every row stays stored and listed, and the row loaded
// in the entry panel stays there.
TEST_F(RegistrosConFallas, UnBorradoFallidoDiceElMotivoYNoBorraNada)
{
    AccesoDatos& d = base->Datos();
    for (int k = 0; k < 2; ++k)
        d.Ejecutar(QStringLiteral("INSERT INTO PagoACuenta (Sid_ID, Per_Monto, Per_Concepto) VALUES (?, 10, 'X')"),
                   QStringLiteral("OK"), {sid});
    BloqueoExterno::AcortarEspera(d.Manejador());
    auto f = dialogo(QStringLiteral("PagoACuenta"));
    f->TDBGrid1->SetBookmark(1);
    const QString cargada = f->Per_ID->text();
    ASSERT_GT(cargada.toLongLong(), 0);
    for (const CasoFalla& c : CasosDeFalla()) {
        SCOPED_TRACE(c.nombre);
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes).Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
        {
            FallaProvocada falla(c.tipo, disco, *base);
            ASSERT_TRUE(falla.Valida()) << falla.Error();
            f->Borrar_Click();
            f->BorrarTodos_Click();
        }
        ASSERT_EQ(guion.Mensajes().size(), 4);
        EXPECT_EQ(guion.Mensajes()[1], QStringLiteral("Error: ") + c.causa);
        EXPECT_EQ(guion.Mensajes()[3], QStringLiteral("Error al intentar borrar los registros...\r\n") + c.causa);
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("PagoACuenta")), 2);
        EXPECT_EQ(f->Lab_TotalRegistros->text(), QStringLiteral("2"));
        EXPECT_EQ(f->Per_ID->text(), cargada);
        EXPECT_EQ(f->Concepto->text(), QStringLiteral("X"));
    }
    // Held for a moment, the file is waited for: one row goes, then the rest.
    for (auto borrar : {&Frm_Registraciones::Borrar_Click, &Frm_Registraciones::BorrarTodos_Click}) {
        const qlonglong antes = base->Crudo().Contar(QStringLiteral("PagoACuenta"));
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes);
        {
            BloqueoPasajero otro(*base);
            ASSERT_TRUE(otro.Valida()) << otro.Error();
            (f.get()->*borrar)();
        }
        ASSERT_EQ(guion.Mensajes().size(), 2);
        EXPECT_FALSE(guion.Mensajes()[1].startsWith(QStringLiteral("Error"))) << guion.Mensajes()[1].toStdString();
        EXPECT_LT(base->Crudo().Contar(QStringLiteral("PagoACuenta")), antes);
    }
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("PagoACuenta")), 0);
}

namespace {

// A register whose totals cannot be read hands no total back: closing it
// while the file is held past the wait says why and leaves the return's
// figures on screen and stored (it used to write 0 over them). The file let
// go before closing, the closing reads the totals once more and hands back
// the stored ones, a row added meanwhile included.
TEST_F(Registros, ARegisterWhoseTotalsCannotBeReadLeavesTheReturnsFigures)
{
    SqliteCrudo& c = base->Crudo();
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("INSERT INTO Retenciones (Sid_ID, Per_Monto) VALUES (%1, 100), (%1, 200);"
                                          "UPDATE Form_Sid3 SET Sid_Retenciones = 300, Sid_Retencion_NumReg = 2")
                               .arg(sid)));
    const std::unique_ptr<Frm_SID3> ventana = Mensual::Ventana(cmd, cp01);
    Frm_SID3& w = *ventana;
    w.show();
    Tecleo::Quietud();
    ASSERT_EQ(w.Contrib(0)->text(), QStringLiteral("300,00"));
    const QString etiqueta = w.Label(0)->text();
    BloqueoExterno::AcortarEspera(base->Datos().Manejador());

    for (bool soltarAntes : {false, true}) {
        SCOPED_TRACE(soltarAntes ? "let go before closing" : "held until closed");
        Dlg::Guion guion;
        auto otro = std::make_unique<BloqueoExterno>(base->Archivo(), true);
        ASSERT_TRUE(otro->Tomado()) << otro->Error().toStdString();
        bool visto = false;
        AlAbrirseModal(QStringLiteral("Frm_Registraciones"), [&](QWidget* v) {
            visto = true;
            if (soltarAntes) {
                otro.reset();
                ASSERT_TRUE(c.Ejecutar(
                    QStringLiteral("INSERT INTO Retenciones (Sid_ID, Per_Monto) VALUES (%1, 50)").arg(sid)));
            }
            qobject_cast<Frm_Registraciones*>(v)->Cmd_Aceptar_Click();
        });
        w.CallRegistraciones(0);
        otro.reset();
        ASSERT_TRUE(visto);
        ASSERT_FALSE(guion.Mensajes().isEmpty());
        for (const QString& m : guion.Mensajes())
            EXPECT_EQ(m, QStringLiteral("Error al acceder a la base de datos...\r\n") + MotivoFalla::kBloqueo);
        if (!soltarAntes) {
            EXPECT_EQ(guion.Mensajes().size(), 2); // the list's, then the closing's
            EXPECT_EQ(w.Contrib(0)->text(), QStringLiteral("300,00"));
            EXPECT_EQ(w.Label(0)->text(), etiqueta);
            EXPECT_DOUBLE_EQ(c.Valor(QStringLiteral("Select Sid_Retenciones from Form_Sid3")).toDouble(), 300);
            EXPECT_EQ(c.Valor(QStringLiteral("Select Sid_Retencion_NumReg from Form_Sid3")).toInt(), 2);
        } else {
            EXPECT_EQ(guion.Mensajes().size(), 1); // the list's only
            EXPECT_EQ(w.Contrib(0)->text(), QStringLiteral("350,00"));
            EXPECT_EQ(w.Label(0)->text(), QStringLiteral("Retenciones: cantidad = 3"));
            EXPECT_DOUBLE_EQ(c.Valor(QStringLiteral("Select Sid_Retenciones from Form_Sid3")).toDouble(), 350);
            EXPECT_EQ(c.Valor(QStringLiteral("Select Sid_Retencion_NumReg from Form_Sid3")).toInt(), 3);
        }
    }
}

} // namespace
