// Amounts of ten million and more in the plan windows, typed key by key under
// the program's regional profile: kept to the cent on screen, in the database,
// on the slip and in its bar code; and whole numbers that are pasted or
// written in, refused rather than turned into some other number. Every amount
// field of the plan and slip windows takes a calculator's figure to the cent
// and its largest figure, and refuses one digit more and an exponent as its
// capacity says.
#include "helper_planes.h"
#include "plans/Frm_IB08.h"
#include "plans/Frm_IB09.h"
#include "plans/Frm_PFP.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Regional.h"
#include "platform/SimboloBarras.h"
#include "platform/VSPrinter.h"
#include "shell/AbrirModulos.h"
#include "support/BaseTemporal.h"
#include "support/CamposImporte.h"
#include "support/Captura.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {
using Tecleo::Eventos;
using Tecleo::kImportes;
using Tecleo::Teclear;
using Valor = Tecleo::Importe;

class CajasPlanes : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2004, 4, 30));
        cmd = Contribuyente(base->Datos());
        cp01 = Registro(base->Datos(), cmd, QDate(2004, 1, 5), QStringLiteral("27-30456789/4"),
                        QStringLiteral("902-654321/05"));
        principal = Principal(cmd);
        AbrirModulos::EntregarCP01(QString::number(cp01));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        ConBaseTemporal::TearDown();
    }
    std::unique_ptr<Frm_PFP> AbrirPlanes()
    {
        auto w = std::make_unique<Frm_PFP>(principal.get());
        w->show();
        Eventos();
        return w;
    }
    // The entry panel filled but for the amounts.
    void Datos(Frm_PFP& w, const QString& cuotas)
    {
        Teclear(w.Text2, QStringLiteral("plan"));
        Teclear(w.Fecha[0], QStringLiteral("10/01/2004"));
        Teclear(w.Fecha[1], QStringLiteral("15/03/2004"));
        Teclear(w.Text1.at(1), QStringLiteral("N1"));
        Teclear(w.Entero0, cuotas);
    }
    Regional::Alcance perfil{Regional::Perfil{}};
    qlonglong cmd = 0, cp01 = 0;
    std::unique_ptr<QWidget> principal;
};

TEST_F(CajasPlanes, EveryPlanAmountBoxKeepsTheCentOnScreenAndStored)
{
    const char* columnas[] = {"PFP_ImporteDeuda", "PFP_Tasa", "PFP_ImporteCuota", "PFP_ImporteAnticipo"};
    Dlg::Guion guion;
    auto w = AbrirPlanes();
    for (const Valor& v : kImportes) {
        if (!w->EnIngreso()) w->Command2_Click();
        Datos(*w, QStringLiteral("12"));
        for (QLineEdit* caja : w->Numero) {
            Teclear(caja, QString::fromLatin1(v.tecleado));
            EXPECT_EQ(caja->text(), QString::fromLatin1(v.mostrado)) << caja->objectName().toStdString();
        }
        if (v.guardado > 1e8) {
            GuardarCaptura(w.get(), QStringLiteral("planes_importes"));
        }
        w->Salir_Click();
        ASSERT_FALSE(w->EnIngreso()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        for (const char* c : columnas)
            EXPECT_EQ(base->Crudo()
                          .Valor(QStringLiteral("SELECT %1 FROM Form_PFP ORDER BY PFP_ID DESC LIMIT 1")
                                     .arg(QString::fromLatin1(c)))
                          .toDouble(),
                      v.guardado)
                << c << " " << v.tecleado;
        // The list shows the newest plan first: rate, advance and instalment as stored.
        for (int col : {1, 3, 4}) EXPECT_EQ(w->TDBGrid1->TextoCelda(0, col), QString::fromLatin1(v.mostrado)) << col;
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(CajasPlanes, AnInstalmentOfTenMillionAndMoreIsShownWholeAndTheSlipRefusedOrExact)
{
    Dlg::Guion guion;
    Entorno::FijarRnd([] { return 4566.5 / 9999999.0; });
    for (const Valor& v : kImportes) {
        Plan(base->Datos(), cp01, 20, QDate(2004, 1, 15), v.guardado, 0, QStringLiteral("PFP-20"));
        Frm_IB09 w(principal.get());
        w.CP01_ID->setText(QString::number(cp01));
        w.show();
        Eventos();
        w.Combo1->setCurrentIndex(w.Combo1->findText(QStringLiteral("5")));
        emit w.Combo1->activated(w.Combo1->currentIndex());
        EXPECT_EQ(w.Numero.at(100)->text(), QString::fromLatin1(v.mostrado));
        EXPECT_EQ(w.Numero.at(1)->text(), QString::fromLatin1(v.mostrado));
        guion.Olvidar();
        w.Cmd_Imprimir_Click();
        VSPrinter& vp = *w.VSPrinter1();
        if (v.guardado > 9999999.99) {
            // The code holds nine digits of hundredths: no slip rather than a wrong one.
            EXPECT_EQ(
                guion.Mensajes(),
                QStringList{QStringLiteral("Los importes o la cuota no caben en el código de barras del talón...")});
            EXPECT_EQ(vp.PageCount(), 0);
            continue;
        }
        ASSERT_EQ(vp.PageCount(), 2);
        EXPECT_GE(vp.Pagina(0).Textos().count(QString::fromLatin1(v.mostrado)), 2);
        const auto barras = vp.Pagina(0).CodigosBarras();
        ASSERT_FALSE(barras.empty());
        // Instalment amount and deposit, nine digits of hundredths each.
        EXPECT_EQ(barras[0]->simbolo->texto.mid(25, 9), "999999999");
        EXPECT_EQ(barras[0]->simbolo->texto.mid(42, 9), "999999999");
    }
}

TEST_F(CajasPlanes, AHostileInstalmentCountIsRefusedNotStored)
{
    Dlg::Guion guion;
    auto w = AbrirPlanes();
    ASSERT_TRUE(w->EnIngreso());
    Datos(*w, QStringLiteral("12"));
    for (QLineEdit* caja : w->Numero) Teclear(caja, QStringLiteral("100"));
    // Pasted: the key filter of the box refuses each of them whole; past the
    // box's four characters the rest is cut, as typing past them takes no key.
    for (const auto& [pegado, queda] : {std::pair{"4e50", "12"}, std::pair{"2e4", "12"}, std::pair{"-3", "12"},
                                        std::pair{"2,5", "12"}, std::pair{"12345", "1234"}}) {
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pegado));
        w->Entero0->setFocus();
        w->Entero0->selectAll();
        QTest::keyClick(w->Entero0, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(w->Entero0->text(), QString::fromLatin1(queda)) << pegado;
        w->Entero0->setText(QStringLiteral("12"));
    }
    // Written in by other means, the save refuses it, says why and keeps the panel.
    struct Caso {
        const char* texto;
        const char* causa;
    } const casos[] = {
        {"4e50", "\"4e50\" no es un número entero"},
        {"2,5", "\"2,5\" no es un número entero"},
        {"2147483648", "2147483648 está fuera del rango de la columna (de -2147483648 a 2147483647)"},
        {"99999999999999999999", "99999999999999999999 está fuera del rango de la columna"},
    };
    for (const Caso& c : casos) {
        guion.Olvidar();
        w->Entero0->setText(QString::fromLatin1(c.texto));
        w->Salir_Click();
        ASSERT_EQ(guion.Mensajes().size(), 1) << c.texto;
        EXPECT_TRUE(guion.Mensajes().at(0).startsWith(
            QStringLiteral(
                "Error al acceder a la base de datos...\r\nValor no válido para la columna PFP_CantCuotas: ") +
            QString::fromUtf8(c.causa)))
            << guion.Mensajes().at(0).toStdString();
        EXPECT_TRUE(w->EnIngreso()) << c.texto;
        EXPECT_EQ(w->Entero0->text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT COUNT(*) FROM Form_PFP")).toInt(), 0) << c.texto;
    }
    // A count the column holds, grouped or with a zero fraction, is stored as the number it is.
    for (const char* bueno : {"1.000", "12,00"}) {
        guion.Olvidar();
        if (!w->EnIngreso()) {
            w->Command2_Click();
            Datos(*w, QStringLiteral("1"));
        }
        w->Entero0->setText(QString::fromLatin1(bueno));
        w->Salir_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << bueno;
    }
    EXPECT_EQ(base->Crudo()
                  .Valor(QStringLiteral("SELECT GROUP_CONCAT(PFP_CantCuotas) FROM (SELECT PFP_CantCuotas FROM Form_PFP "
                                        "ORDER BY PFP_ID)"))
                  .toString(),
              "1000,12");
}

TEST_F(CajasPlanes, TheOneOffSlipKeepsAmountsUpToItsFifteenCharacters)
{
    Entorno::FijarHoy(QDate(2004, 7, 20));
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Dlg::Guion guion;
    Frm_IB08 w(principal.get());
    ASSERT_TRUE(w.Form_Load());
    w.show();
    Eventos();
    const Valor valores[] = {
        {"9999999,99", "9.999.999,99", 0},
        {"10000000.01", "10.000.000,01", 0},
        {"999999999999,99", "999.999.999.999,99", 0},
    };
    Teclear(w.Numero.at(1), QStringLiteral("0"));
    for (const Valor& v : valores) {
        Teclear(w.Numero.at(0), QString::fromLatin1(v.tecleado));
        Teclear(w.Numero.at(2), QStringLiteral("0"));
        EXPECT_EQ(w.Numero.at(0)->text(), QString::fromLatin1(v.mostrado));
        EXPECT_EQ(w.Numero.at(100)->text(), QString::fromLatin1(v.mostrado));
    }
}

// Past what the one-off slip's amounts take (twelve whole digits, so that their
// total is held exactly), typed or pasted: the box is emptied as a text that is
// no number is, and no total is made of it; never another figure on screen.
TEST_F(CajasPlanes, TheOneOffSlipEmptiesAnAmountPastItsCapacity)
{
    Entorno::FijarHoy(QDate(2004, 7, 20));
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Dlg::Guion guion;
    Frm_IB08 w(principal.get());
    ASSERT_TRUE(w.Form_Load());
    w.show();
    Eventos();
    const struct {
        int caja;
        const char* tecleado;
        const char* mostrado;
    } casos[] = {
        {0, "999999999999,99", "999.999.999.999,99"},
        {0, "9999999999999", ""}, // thirteen digits in a box of fifteen characters
        {1, "99999999999999999", ""}, // once shown as 92.233.720.368.547.758
        {1, "999999999999,99", "999.999.999.999,99"},
        {2, "1000000000000", ""},
        {2, "12345678,9", "12.345.678,90"},
    };
    for (const auto& c : casos) {
        Teclear(w.Numero.at(c.caja), QString::fromLatin1(c.tecleado));
        EXPECT_EQ(w.Numero.at(c.caja)->text(), QString::fromLatin1(c.mostrado)) << c.tecleado;
    }
    // The three kept at their largest add up to the cent.
    Teclear(w.Numero.at(0), QStringLiteral("999999999999,99"));
    EXPECT_EQ(w.Numero.at(100)->text(), QStringLiteral("2.000.012.345.678,88"));
    // Pasted past it: the same.
    QGuiApplication::clipboard()->setText(QStringLiteral("99999999999999999"));
    w.Numero.at(2)->setFocus();
    w.Numero.at(2)->selectAll();
    QTest::keyClick(w.Numero.at(2), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w.Numero.at(2), Qt::Key_Tab);
    EXPECT_EQ(w.Numero.at(2)->text(), QString());
    EXPECT_EQ(w.Numero.at(100)->text(), QString());
    // A calculator's figure that fits is rounded to the cent, pasted or typed.
    QGuiApplication::clipboard()->setText(QStringLiteral("1234,567890123"));
    w.Numero.at(2)->setFocus();
    w.Numero.at(2)->selectAll();
    QTest::keyClick(w.Numero.at(2), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(w.Numero.at(2), Qt::Key_Tab);
    EXPECT_EQ(w.Numero.at(2)->text(), QStringLiteral("1.234,57"));
    Teclear(w.Numero.at(1), QStringLiteral("0,005"));
    EXPECT_EQ(w.Numero.at(1)->text(), QStringLiteral("0,01"));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
}

TEST_F(CajasPlanes, EveryAmountFieldTakesItsFigureOrRefusesItWhole)
{
    using CamposImporte::Pasado;
    Dlg::Guion guion;
    {
        auto w = AbrirPlanes();
        ASSERT_TRUE(w->EnIngreso());
        Datos(*w, QStringLiteral("12"));
        for (int i : {0, 2, 3})
            CamposImporte::Probar(
                {w->Numero[i]->property("DataField").toString(), 12, Pasado::SinTecla, {}, w->Numero[i]}, guion);
        // What is shown is what is stored.
        for (int i : {0, 2, 3}) Teclear(w->Numero[i], QStringLiteral("1000,045"));
        Teclear(w->Numero[1], QStringLiteral("3"));
        w->Salir_Click();
        ASSERT_FALSE(w->EnIngreso()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        for (const char* c : {"PFP_ImporteDeuda", "PFP_ImporteCuota", "PFP_ImporteAnticipo"})
            EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT %1 FROM Form_PFP").arg(QLatin1String(c))).toDouble(),
                      1000.05)
                << c;
    }
    Entorno::FijarHoy(QDate(2004, 7, 20));
    Registro(base->Datos(), cmd, QDate(2004, 1, 1), QStringLiteral("27-30456789/4"), QStringLiteral("903-112233/07"));
    Frm_IB08 w(principal.get());
    ASSERT_TRUE(w.Form_Load());
    w.show();
    Eventos();
    const char* nombres[] = {"Importe", "Actualización", "Interés"};
    for (int i : {0, 1, 2})
        CamposImporte::Probar({QString::fromUtf8(nombres[i]), 12, Pasado::Vaciado, {}, w.Numero.at(i)}, guion);
    // Shown, stored, printed and in the slip's code: one figure.
    Entorno::FijarRnd([] { return 4566.5 / 9999999999.0; });
    w.Fecha0->setText(QStringLiteral("20/07/2004"));
    w.DiaMes0->setText(QStringLiteral("06/04"));
    Teclear(w.Numero.at(0), QStringLiteral("1000,045"));
    Teclear(w.Numero.at(1), QStringLiteral("0"));
    Teclear(w.Numero.at(2), QStringLiteral("0,005"));
    EXPECT_EQ(w.Numero.at(100)->text(), QStringLiteral("1.000,06"));
    guion.Olvidar();
    w.Cmd_Guardar_Click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT IB08_Importe FROM Form_IB08")).toDouble(), 1000.05);
    w.Cmd_Imprimir_Click();
    ASSERT_EQ(w.VSPrinter1()->PageCount(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    const PaginaImpresa& pag = w.VSPrinter1()->Pagina(0);
    EXPECT_GE(pag.Textos().count(QStringLiteral("1.000,05")), 1);
    const auto barras = pag.CodigosBarras();
    ASSERT_FALSE(barras.empty());
    EXPECT_EQ(barras[0]->simbolo->texto.mid(28, 8), "00100005");
}

} // namespace
