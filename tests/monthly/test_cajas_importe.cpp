// Amounts of ten million and more in the monthly return: a register amount
// typed key by key, the distribution boxes the window writes back from the
// lines, and the deposit typed on the payment page, kept to the cent on screen
// and in the database; and every amount field of the return and its registers
// taking a calculator's figure to the cent, its largest figure, and refusing
// one digit more and an exponent as its capacity says.
#include "helper_mensual.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/CalculoSid3.h"
#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"
#include "monthly/ModuloMensual.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/CamposImporte.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <vector>
#include <ostream>

// PrintTo sits in QString's namespace so that googletest finds it by argument-dependent lookup and
// failure output shows QStrings as quoted text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

using Tecleo::Teclear;

// Each test starts with a temporary database, today fixed at 10/12/2003, the monthly module
// registered, and one taxpayer with one registration filing dated 10/01/2002.
class CajasMensual : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 12, 10));
        RegistrarMensual();
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the module is forgotten and the date cleared before the database
        // fixture tears down.
        Modulos::Olvidar();
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    Regional::Alcance perfil{Regional::Perfil{}};
    qlonglong cmd = 0, cp01 = 0;
};

TEST_F(CajasMensual, ARegisterAmountIsKeptToTheCent)
{
    // A stored 11/2003 return to which the registered payments belong.
    const qlonglong sid = Mensual::Retorno(base->Datos(), cp01, 11, 2003, QDate(2003, 12, 15), QDate(2003, 12, 15));
    QLineEdit monto;
    QLabel cantidad;
    // Names the PagoACuenta register and gives the dialog the return's key and period, plus a box
    // and a label of its own.
    EntradaRegistros e{QStringLiteral("PagoACuenta"), &monto, &cantidad, QString::number(sid), QStringLiteral("11"),
                       QStringLiteral("2003")};
    Dlg::Guion guion;
    Frm_Registraciones f(e);
    f.show();
    f.activateWindow();
    Tecleo::Quietud();
    // Each amount in kImportes is typed key by key, its display compared, then saved; its stored
    // Per_Monto is read raw from SQLite and compared exactly as a double.
    for (const Tecleo::Importe& v : Tecleo::kImportes) {
        f.Nuevo_Click();
        Teclear(f.Fecha, QStringLiteral("10/11/2003"));
        Teclear(f.Concepto, QStringLiteral("pago"));
        Teclear(f.Monto, QString::fromLatin1(v.tecleado));
        EXPECT_EQ(f.Monto->text(), QString::fromLatin1(v.mostrado));
        // Focus leaves Monto for CUIT, and then leaves CUIT for Concepto, before Guardar_Click.
        f.CUIT->setFocus();
        f.CUIT->SetText(QStringLiteral("30712345671"));
        f.Concepto->setFocus();
        f.Guardar_Click();
        EXPECT_EQ(
            base->Crudo()
                .Valor(QStringLiteral("SELECT Per_Monto FROM PagoACuenta WHERE Per_ID = %1").arg(f.Per_ID->text()))
                .toDouble(),
            v.guardado)
            << v.tecleado;
    }
    // The total over every amount saved above.
    EXPECT_EQ(f.Lab_MontoTotal->text(), "1.019.999.999,99");
    // A row chosen in the list shows its amount as it was typed.
    QStringList elegidos, tecleados;
    // Going from row 2 down to row 0 makes each choice move off the current row. The loop reads
    // the first three entries of kImportes, and both lists are sorted so the grid's row order does
    // not matter.
    for (int fila = 2; fila >= 0; --fila) { // away from the row the list stands on
        f.TDBGrid1->SetBookmark(fila);
        elegidos << f.Monto->text();
        tecleados << QString::fromLatin1(Tecleo::kImportes[fila].mostrado);
    }
    elegidos.sort();
    tecleados.sort();
    EXPECT_EQ(elegidos, tecleados);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join('|').toStdString();
}

TEST_F(CajasMensual, TheDistributionAndTheDepositKeepEveryCent)
{
    AccesoDatos& d = base->Datos();
    // Today is moved to 20/11/2003, three days after the 17/11 due date of the return below.
    Entorno::FijarHoy(QDate(2003, 11, 20));
    const qlonglong sid = Mensual::Retorno(d, cp01, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 17));
    // A line of more than a billion at rate 3.
    Mensual::LineaRetorno(d, sid, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 1234567890.12, 3);
    // The rate-0 line: its base appears in the TasaCero box, as checked inside the window.
    Mensual::LineaRetorno(d, sid, QStringLiteral("100002"), QStringLiteral("Com1:BAZAR"), 23456789.12, 0);
    Dlg::Guion guion;
    bool abierta = false;
    Frm_Principal* principal = Frm_Principal::Instancia();
    principal->CargarGrilla();
    principal->PonerCmdID(QString());
    principal->PonerCmdID(QString::number(cmd));
    // Cmd_Sid3->click() blocks while the window is modal, so every check runs in this callback
    // before the window closes. `abierta` proves the callback ran, and an ASSERT in it leaves only
    // the lambda.
    AlAbrirseModal(QStringLiteral("Frm_SID3"), [&](QWidget* w) {
        abierta = true;
        Tecleo::Quietud();
        auto* f = qobject_cast<Frm_SID3*>(w);
        ASSERT_NE(f, nullptr);
        // Written back by the window from the lines: longer than the boxes' typing width.
        EXPECT_EQ(f->Gravado->text(), "1.234.567.890,12");
        EXPECT_EQ(f->TasaCero->text(), "23.456.789,12");
        // Page 2 is the payment page holding ImporteDepositado.
        f->vsIndexTab1->setCurrentIndex(2);
        Tecleo::Quietud();
        // Pasted longer than the box's fourteen characters: refused whole, the box as it was.
        Teclear(f->ImporteDepositado, QStringLiteral("5"));
        QGuiApplication::clipboard()->setText(QStringLiteral("1234567890123,45"));
        f->ImporteDepositado->setFocus();
        f->ImporteDepositado->selectAll();
        // Ctrl+V pastes sixteen characters over the whole selection. Because the paste is refused
        // whole, "5,00" must remain.
        QTest::keyClick(f->ImporteDepositado, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(f->ImporteDepositado->text(), "5,00");
        // A calculator's figure is rounded to the cent, shown and stored alike.
        Teclear(f->ImporteDepositado, QStringLiteral("10000000,005"));
        EXPECT_EQ(f->ImporteDepositado->text(), "10.000.000,01");
        f->Cmd_Guardar->click();
        // If saving leaves the window open, rejecting it ends the modal loop so the click on
        // Cmd_Sid3 returns.
        if (f->isVisible()) f->reject();
    });
    principal->Cmd_Sid3->click();
    ASSERT_TRUE(abierta);
    SqliteCrudo& c = base->Crudo();
    const QString fila = QStringLiteral(" FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid);
    // Amounts read back raw from SQLite must equal the shown figures exactly as doubles.
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Sid_Gravado") + fila).toDouble(), 1234567890.12);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Sid_TasaCero") + fila).toDouble(), 23456789.12);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Sid_Importe_Pagado") + fila).toDouble(), 10000000.01);
}

TEST_F(CajasMensual, EveryAmountFieldTakesItsFigureOrRefusesItWhole)
{
    using CamposImporte::Pasado;
    AccesoDatos& d = base->Datos();
    Entorno::FijarHoy(QDate(2003, 11, 20));
    // A Rectificativa: its interest is typed.
    const qlonglong sid =
        Mensual::Retorno(d, cp01, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 17), QStringLiteral("Rectificativa"));
    Mensual::LineaRetorno(d, sid, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 1000, 3);
    Dlg::Guion guion;
    // Built directly, not through the main window, and shown so that typed keys reach it.
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    f.CP01_ID->setText(QString::number(cp01));
    f.show();
    f.activateWindow();
    Tecleo::Eventos();
    // The window must have loaded the stored 10/2003 return before its fields are tried.
    ASSERT_EQ(f.Sid_ID->text(), QString::number(sid));
    // The expected refusal text, with the field's name and its largest figure.
    const auto rechazo = [](const char* campo, const char* mayor) {
        return QStringLiteral("El importe de \"%1\" no puede superar %2...")
            .arg(QString::fromUtf8(campo), QString::fromLatin1(mayor));
    };
    const CamposImporte::Campo pagina0[] = {
        {"Base Imp.", 10, Pasado::Mensaje, rechazo("Base Imp.", "9.999.999.999,99"), nullptr, f.TDBGrid1, 0,
         CalculoSid3::ColBaseImp},
        {"Grav/No Exento", 12, Pasado::Mensaje, rechazo("Grav/No Exento", "999.999.999.999,99"), f.Gravado},
        {"No Gravados", 12, Pasado::SinTecla, {}, f.NoGravado},
        {"Exentos", 12, Pasado::SinTecla, {}, f.Exento},
    };
    for (const CamposImporte::Campo& c : pagina0) CamposImporte::Probar(c, guion);
    // The interest and deposit boxes are on page 2.
    f.vsIndexTab1->setCurrentIndex(2);
    Tecleo::Eventos();
    ASSERT_FALSE(f.Interes->isReadOnly());
    const CamposImporte::Campo pagina2[] = {
        {"Interés", 12, Pasado::SinTecla, {}, f.Interes},
        {"Importe depositado", 13, Pasado::Mensaje, rechazo("Importe depositado", "9.999.999.999.999,99"),
         f.ImporteDepositado},
    };
    for (const CamposImporte::Campo& c : pagina2) CamposImporte::Probar(c, guion);

    // A register's amount, in its own dialog.
    QLineEdit monto;
    QLabel cantidad;
    EntradaRegistros e{QStringLiteral("Retenciones"), &monto, &cantidad, QString::number(sid), QStringLiteral("10"),
                       QStringLiteral("2003")};
    Frm_Registraciones r(e);
    r.show();
    r.activateWindow();
    Tecleo::Eventos();
    // The register dialog's Monto holds twelve integer digits.
    CamposImporte::Probar({"Monto", 12, Pasado::SinTecla, {}, r.Monto}, guion);

    // What is shown is what is stored: the deposit and a register's row.
    Teclear(f.ImporteDepositado, QStringLiteral("1000,045"));
    r.Nuevo_Click();
    Teclear(r.Fecha, QStringLiteral("10/10/2003"));
    Teclear(r.Concepto, QStringLiteral("RETENCION"));
    // A calculator's quotient rounds to 1.763.668,29, and that figure, not the typed one, is
    // stored.
    Teclear(r.Monto, QStringLiteral("1763668,285714285"));
    EXPECT_EQ(r.Monto->text(), QStringLiteral("1.763.668,29"));
    r.CUIT->setFocus();
    r.CUIT->SetText(QStringLiteral("30712345671"));
    r.Concepto->setFocus();
    r.Guardar_Click();
    f.Cmd_Guardar->click();
    Tecleo::Eventos();
    SqliteCrudo& c = base->Crudo();
    // Both the deposit and the register row are read back raw to check that what was shown was
    // stored.
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Sid_Importe_Pagado FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid)).toDouble(),
              1000.05);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT Per_Monto FROM Retenciones WHERE Sid_ID = %1").arg(sid)).toDouble(),
              1763668.29);
}

// Every amount box and column of the return shows its value formatted as an
// amount (the exemption as the flag it is) whether it was typed, loaded with a
// stored return, or loaded again after "Guardar".
TEST_F(CajasMensual, AmountsShowTheirFormatTypedLoadedAndSaved)
{
    AccesoDatos& d = base->Datos();
    Entorno::FijarHoy(QDate(2003, 11, 20));
    const qlonglong sid = Mensual::Retorno(d, cp01, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 17));
    Mensual::LineaRetorno(d, sid, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 12251180.33, 3);
    // Inserted by hand because LineaRetorno always stores exemption 0; this line is exempt with
    // base 5000.
    ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, "
                                        "SidAct_Exento, SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, "
                                        "SidAct_BaseImp, SidAct_Zirodozo) VALUES (?, '100002', 'Com1:BAZAR', 1, 1, "
                                        "0, 3, 5000, 0)"),
                         QStringLiteral("OK"), {sid}),
              QStringLiteral("OK"));
    // As a save of the window stores them.
    ASSERT_EQ(d.Ejecutar(QStringLiteral("Update Form_Sid3 Set Sid_Gravado = 12251180.33, Sid_Excento = 5000, "
                                        "Sid_No_Gravado = 0, Sid_TasaCero = 0, Sid_SubTotal_Tesca = 367535.41, "
                                        "Sid_Retenciones = 2834.96, Sid_Retencion_NumReg = 2, Sid_Percepciones = 0, "
                                        "Sid_Otros = 0, Sid_Compensaciones = 0, Sid_Saldo_Contrib = 2834.96, "
                                        "Sid_Saldo_Tesca = 364700.45, Sid_Interes = 0, "
                                        "Sid_Total_Depositar = 364700.45, Sid_Importe_Pagado = 1500 "
                                        "Where Sid_ID = ?"),
                         QStringLiteral("OK"), {sid}),
              QStringLiteral("OK"));
    Dlg::Guion guion;
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    f.CP01_ID->setText(QString::number(cp01));
    f.show();
    f.activateWindow();
    Tecleo::Eventos();
    ASSERT_EQ(f.Sid_ID->text(), QString::number(sid));

    // `texto` reads the widget each time it is called, so the same list is checked at every stage.
    // `esperado` is replaced through `esperar` when a stage changes a value.
    struct Caja {
        const char* nombre;
        std::function<QString()> texto;
        QString esperado;
    };
    // Zirodozo is 12251180.33 × 3 / 100 = 367535.4099, shown as 367.535,41. Less the retentions of
    // 2834.96, this leaves the balance 364.700,45. Grid column 2 shows the exemption as 0 or 1,
    // and columns 6 and 7 hold the base and Zirodozo.
    std::vector<Caja> cajas = {
        {"Gravado", [&] { return f.Gravado->text(); }, "12.251.180,33"},
        {"Exento", [&] { return f.Exento->text(); }, "5.000,00"},
        {"NoGravado", [&] { return f.NoGravado->text(); }, "0,00"},
        {"Max_ImpMin", [&] { return f.Max_ImpMin->text(); }, "367.535,41"},
        {"Contrib(0) Retenciones", [&] { return f.Contrib(0)->text(); }, "2.834,96"},
        {"Alias(1)", [&] { return f.Alias(1)->text(); }, "2.834,96"},
        {"Alias(2)", [&] { return f.Alias(2)->text(); }, "364.700,45"},
        {"Saldo_Tesca", [&] { return f.Saldo_Tesca->text(); }, "364.700,45"},
        {"Interes", [&] { return f.Interes->text(); }, "0,00"},
        {"TotalContrib", [&] { return f.TotalContrib->text(); }, "364.700,45"},
        {"ImporteDepositado", [&] { return f.ImporteDepositado->text(); }, "1.500,00"},
        {"grid Exento, taxed", [&] { return f.TDBGrid1->TextoCelda(0, 2); }, "0"},
        {"grid Exento, exempt", [&] { return f.TDBGrid1->TextoCelda(1, 2); }, "1"},
        {"grid Base Imp.", [&] { return f.TDBGrid1->TextoCelda(0, 6); }, "12.251.180,33"},
        {"grid Zirodozo", [&] { return f.TDBGrid1->TextoCelda(0, 7); }, "367.535,41"},
    };
    auto mirar = [&](const char* cuando) {
        for (const Caja& c : cajas) EXPECT_EQ(c.texto(), c.esperado) << cuando << ": " << c.nombre;
    };
    // A name not found in `cajas` changes nothing.
    auto esperar = [&](const char* nombre, const QString& texto) {
        for (Caja& c : cajas)
            if (qstrcmp(c.nombre, nombre) == 0) c.esperado = texto;
    };
    mirar("loaded");

    // Typed with one decimal, shown with two.
    Teclear(f.NoGravado, QStringLiteral("1234,5"));
    esperar("NoGravado", "1.234,50");
    f.vsIndexTab1->setCurrentIndex(2);
    Tecleo::Eventos();
    // The deposit is set to the total to deposit.
    Teclear(f.ImporteDepositado, QStringLiteral("364700,45"));
    esperar("ImporteDepositado", "364.700,45");
    mirar("typed");

    f.Cmd_Guardar->click();
    Tecleo::Eventos();
    // After "Guardar" the window must still hold the same return before every box is checked
    // again, typed values included.
    ASSERT_EQ(f.Sid_ID->text(), QString::number(sid));
    mirar("saved");
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join('|').toStdString();
}

} // namespace
