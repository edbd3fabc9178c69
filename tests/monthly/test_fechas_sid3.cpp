// Due date, payment date and late interest of the monthly return: the rules
// without the window, then the window's date and interest boxes.
#include "helper_mensual.h"
#include "monthly/CalculoSid3.h"
#include "monthly/FechasSid3.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FechaJet.h"
#include "support/BaseTemporal.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(FechasSid3, DueDateOfAPeriod)
{
    struct Caso {
        int mes, anio;
        QDate vto;
    };
    for (const Caso& c : {Caso{8, 2003, {2003, 9, 15}}, Caso{10, 2003, {2003, 11, 17}}, Caso{1, 2004, {2004, 2, 16}},
                          Caso{12, 2005, {2006, 1, 16}}, Caso{3, 2003, {2003, 4, 15}}, Caso{12, 2004, {2005, 1, 17}}})
        EXPECT_EQ(FechasSid3::VencimientoPropuesto(c.mes, c.anio), c.vto) << c.mes << "/" << c.anio;
    EXPECT_FALSE(FechasSid3::VencimientoPropuesto(13, 2003).isValid());
}

TEST(FechasSid3, DefaultPaymentDate)
{
    const QDate vto(2003, 11, 17);
    EXPECT_EQ(FechasSid3::PagoPropuesto(vto, QDate(2003, 10, 20)), QDate(2003, 11, 1));
    EXPECT_EQ(FechasSid3::PagoPropuesto(vto, QDate(2003, 11, 3)), QDate(2003, 11, 3));
    EXPECT_EQ(FechasSid3::PagoPropuesto(vto, QDate(2004, 2, 3)), QDate(2004, 2, 3));
}

TEST(FechasSid3, InterestAndTotal)
{
    auto r = FechasSid3::Calcular(2000, 130.0, 131.3, true, QString());
    EXPECT_EQ(r.interes, QStringLiteral("26,00"));
    EXPECT_EQ(r.total, QStringLiteral("2.026,00"));
    r = FechasSid3::Calcular(1000, 120.5, 121.75, true, QString());
    EXPECT_EQ(r.interes, QStringLiteral("12,50"));
    EXPECT_EQ(r.total, QStringLiteral("1.012,50"));
    r = FechasSid3::Calcular(1000, 121.75, 120.5, true, QString()); // paid before: no interest
    EXPECT_EQ(r.interes, QStringLiteral("0,00"));
    EXPECT_EQ(r.total, QStringLiteral("1.000,00"));
    r = FechasSid3::Calcular(2000, 0, 0, false, QStringLiteral("7,5")); // typed
    EXPECT_EQ(r.total, QStringLiteral("2.007,50"));
    EXPECT_TRUE(r.interes.isEmpty());
    EXPECT_EQ(FechasSid3::Calcular(2000, 0, 0, false, QStringLiteral("x")).total, QStringLiteral("2.000,00"));
    for (int t : {1, 2, 4, 12, 25}) EXPECT_TRUE(FechasSid3::TramiteConIndice(t)) << t;
    for (int t : {0, 3, 5, 13}) EXPECT_FALSE(FechasSid3::TramiteConIndice(t)) << t;
}

class VentanaFechas : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 11, 20));
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        sid = Mensual::Retorno(d, cp01, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 17));
        // Its tax, and so its balance in favour of the authority: 2.000,00.
        Mensual::LineaRetorno(d, sid, QStringLiteral("11111"), QStringLiteral("Com1:VENTA"), 100000, 2);
        indice(QDate(2003, 11, 17), 130.0);
        indice(QDate(2003, 11, 28), 131.3);
        indice(QDate(2003, 11, 10), 129.0);
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    void indice(const QDate& dia, double valor)
    {
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("Update Indices Set Indice = %1 Where Fecha = %2").arg(valor).arg(FechaJet::Numero(dia))));
    }
    // The window on the stored return, with its balance of 2.000,00 in favour of the authority.
    std::unique_ptr<Frm_SID3> ventana()
    {
        auto f = Mensual::Ventana(cmd, cp01);
        f->show();
        Tecleo::Quietud();
        EXPECT_EQ(f->Saldo_Tesca->text(), QStringLiteral("2.000,00"));
        return f;
    }
    // Types into a box and leaves it for another.
    static void escribir(QLineEdit* caja, const QString& texto, QWidget* siguiente)
    {
        caja->setFocus();
        caja->setText(texto);
        siguiente->setFocus();
        Tecleo::Quietud();
    }
    qlonglong cmd = 0, cp01 = 0, sid = 0;
};

TEST_F(VentanaFechas, IndexInterestAndTypedInterest)
{
    Dlg::Guion guion;
    auto f = ventana();
    f->FechaPago->setText(QStringLiteral("28/11/2003"));
    f->CalculaInteres();
    EXPECT_EQ(f->Interes->text(), QStringLiteral("26,00"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.026,00"));
    f->FechaPago->setText(QStringLiteral("10/11/2003")); // paid before the due date
    f->CalculaInteres();
    EXPECT_EQ(f->Interes->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.000,00"));
    f->Txt_Tramite_Num->setText(QStringLiteral("3")); // outside the list
    f->FechaPago->setText(QStringLiteral("28/11/2003"));
    f->CalculaInteres();
    EXPECT_EQ(f->Interes->text(), QStringLiteral("0,00"));

    // A Rectificativa: the interest is typed, and stored at once.
    f->Txt_Tramite_Num->setText(QStringLiteral("5"));
    f->vsIndexTab1->setCurrentIndex(2);
    Tecleo::Quietud();
    ASSERT_FALSE(f->Interes->isReadOnly());
    escribir(f->Interes, QStringLiteral("7,5"), f->ImporteDepositado);
    EXPECT_EQ(f->Interes->text(), QStringLiteral("7,50"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.007,50"));
    EXPECT_DOUBLE_EQ(
        base->Crudo().Valor(QStringLiteral("Select Sid_Interes from Form_Sid3 where Sid_ID = %1").arg(sid)).toDouble(),
        7.5);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
    // Emptied, it keeps the focus and says why.
    escribir(f->Interes, QString(), f->ImporteDepositado);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Ingrese el importe del interés...")});
    EXPECT_EQ(QApplication::focusWidget(), f->Interes);
}

// A base typed in the activity grid moves the balance, and the interest
// (computed, or typed on a Rectificativa) and the total to deposit follow at
// once: the dates page shows them before it is entered again.
TEST_F(VentanaFechas, ABaseChangedInTheGridCarriesTheInterestAndTotal)
{
    Dlg::Guion guion;
    auto f = ventana();
    f->FechaPago->setText(QStringLiteral("28/11/2003"));
    f->CalculaInteres();
    ASSERT_EQ(f->TotalContrib->text(), QStringLiteral("2.026,00"));
    auto teclearBase = [&](const QString& texto) {
        f->vsIndexTab1->setCurrentIndex(0);
        f->TDBGrid1->setFocus();
        f->TDBGrid1->SetBookmark(0);
        f->TDBGrid1->SetCol(CalculoSid3::ColBaseImp);
        for (QChar ch : texto) QTest::keyClick(QApplication::focusWidget(), ch.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Tecleo::Quietud();
    };
    struct Caso {
        const char* tramite;
        const char* base;
        const char* saldo;
        const char* interes;
        const char* total;
    };
    for (const Caso& c :
         {Caso{"1", "50.000", "1.000,00", "13,00", "1.013,00"}, Caso{"5", "80.000", "1.600,00", "7,50", "1.607,50"}}) {
        SCOPED_TRACE(c.tramite);
        if (QLatin1String(c.tramite) == QLatin1String("5")) {
            f->Txt_Tramite_Num->setText(QStringLiteral("5"));
            f->vsIndexTab1->setCurrentIndex(2);
            Tecleo::Quietud();
            escribir(f->Interes, QStringLiteral("7,5"), f->ImporteDepositado);
        }
        teclearBase(QString::fromLatin1(c.base));
        EXPECT_EQ(f->vsIndexTab1->currentIndex(), 0);
        EXPECT_EQ(f->Saldo_Tesca->text(), QString::fromLatin1(c.saldo));
        EXPECT_EQ(f->Interes->text(), QString::fromLatin1(c.interes));
        EXPECT_EQ(f->TotalContrib->text(), QString::fromLatin1(c.total));
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
}

TEST_F(VentanaFechas, OnlyTheDayOfTheProposedDueDateMayChange)
{
    Dlg::Guion guion;
    auto f = ventana();
    f->FechaVto->setText(QString());
    f->FechaPago->setText(QString());
    f->CalculaDefault();
    EXPECT_EQ(f->FechaVto->text(), QStringLiteral("17/11/2003"));
    EXPECT_EQ(f->FechaPago->text(), QStringLiteral("20/11/2003"));
    escribir(f->FechaVto, QStringLiteral("18/11/2003"), f->ImporteDepositado);
    EXPECT_EQ(f->FechaVto->text(), QStringLiteral("18/11/2003"));
    escribir(f->FechaVto, QStringLiteral("17/12/2003"), f->ImporteDepositado);
    EXPECT_EQ(f->FechaVto->text(), QStringLiteral("17/11/2003"));
    f->FechaVto->setFocus(); // left unchanged: nothing said
    f->ImporteDepositado->setFocus();
    ASSERT_EQ(guion.Mensajes().size(), 2);
    EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Recuerde que ud. está completando una declaración")));
    EXPECT_EQ(guion.Mensajes()[1],
              QStringLiteral("Ud. solo puede modificar el día de vencimiento.\r\nLa modificación "
                             "de la fecha es aceptada si el día propuesto por el sistema es "
                             "feriado..."));
}

TEST_F(VentanaFechas, PaymentDatePastTheLastIndex)
{
    Dlg::Guion guion;
    auto f = ventana();
    const QDate ultimo =
        FechaJet::Fecha(base->Crudo().Valor(QStringLiteral("Select Max(Fecha) from Indices")).toDouble());
    escribir(f->FechaPago, ultimo.addDays(1).toString(QStringLiteral("dd/MM/yyyy")), f->ImporteDepositado);
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("La fecha de Pago debe ser menor al ") +
                          ultimo.toString(QStringLiteral("dd/MM/yyyy")) +
                          QStringLiteral(" según las tasas ingresadas...")});
    EXPECT_EQ(f->FechaPago->text(), ultimo.toString(QStringLiteral("dd/MM/yyyy")));
    guion.Olvidar();
    escribir(f->FechaPago, QStringLiteral("31/31/2003"), f->ImporteDepositado);
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El formato para la fecha es: 20/11/2003")});
    EXPECT_EQ(QApplication::focusWidget(), f->FechaPago);
}

TEST_F(VentanaFechas, AFailedIndexQueryLeavesInterestAndTotal)
{
    Dlg::Guion guion;
    auto f = ventana();
    f->Interes->setText(QStringLiteral("1,00"));
    f->TotalContrib->setText(QStringLiteral("2,00"));
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE Indices RENAME TO IndicesAparte")));
    f->CalculaInteres();
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral(
                  "Error al acceder a la base de datos...\r\nEl archivo de datos no tiene la tabla Indices")})
        << guion.Mensajes().join('|').toStdString();
    EXPECT_EQ(f->Interes->text(), QStringLiteral("1,00"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2,00"));
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE IndicesAparte RENAME TO Indices")));
}

// Typed dates are read by the regional conversion. What it cannot read stays
// in the box with one message and the focus there; the interest and the total
// stay as they were. A date whose index is missing is emptied in place of
// closing the window, and the figures stay too: the window and its unsaved
// typing stay.
TEST_F(VentanaFechas, AnUnreadableOrIndexlessDateKeepsTheWindowAndTheFocus)
{
    Dlg::Guion guion;
    auto f = ventana();
    f->vsIndexTab1->setCurrentIndex(2);
    f->activateWindow();
    Tecleo::Quietud();
    auto teclear = [&](QLineEdit* caja, const char* texto) {
        caja->setFocus();
        Tecleo::Quietud();
        caja->selectAll();
        QTest::keyClicks(caja, QString::fromLatin1(texto));
        QTest::keyClick(caja, Qt::Key_Tab);
        Tecleo::Quietud();
    };
    // Blanks typed between day, month and year become the separator.
    teclear(f->FechaPago, "28 11 2003");
    EXPECT_EQ(f->FechaPago->text(), QStringLiteral("28/11/2003"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.026,00"));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();

    // The box takes what reads as a date by the regional conversion: digits
    // run together are no date here. The refused text stays to be mended.
    for (const char* malo : {"2811200", "28112003", "2811"}) {
        guion.Olvidar();
        teclear(f->FechaPago, malo);
        EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El formato para la fecha es: 20/11/2003")}) << malo;
        EXPECT_EQ(f->FechaPago->text(), QString::fromLatin1(malo));
        EXPECT_EQ(f->Interes->text(), QStringLiteral("26,00"));
        EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.026,00"));
        EXPECT_EQ(QApplication::focusWidget(), f->FechaPago);
    }
    EXPECT_TRUE(f->isVisible());
    teclear(f->FechaPago, "10/11/2003");
    EXPECT_EQ(f->Interes->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.000,00"));
    teclear(f->FechaPago, "28/11/2003");
    EXPECT_EQ(f->Interes->text(), QStringLiteral("26,00"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.026,00"));

    // An unreadable due date, the same.
    guion.Olvidar();
    teclear(f->FechaVto, "1711200");
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El formato para la fecha es: 20/11/2003")});
    EXPECT_EQ(f->FechaVto->text(), QStringLiteral("1711200"));
    EXPECT_EQ(f->FechaPago->text(), QStringLiteral("28/11/2003"));
    EXPECT_EQ(f->Interes->text(), QStringLiteral("26,00"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.026,00"));
    EXPECT_EQ(QApplication::focusWidget(), f->FechaVto);
    teclear(f->FechaVto, "17/11/2003");
    EXPECT_EQ(f->FechaVto->text(), QStringLiteral("17/11/2003"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.026,00"));

    // The due date's index is missing: one message, the date emptied and the
    // focus there, in place of closing the window; nothing computed from it.
    guion.Olvidar();
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("Delete from Indices Where Fecha = %1").arg(FechaJet::Numero(QDate(2003, 11, 17)))));
    teclear(f->FechaPago, "28/11/03");
    EXPECT_TRUE(f->isVisible());
    ASSERT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(
        guion.Mensajes()[0].startsWith(QStringLiteral("Ud. está tratando de ingresar una fecha de vencimiento")));
    EXPECT_EQ(f->FechaVto->text(), QString());
    EXPECT_EQ(f->FechaPago->text(), QStringLiteral("28/11/2003"));
    EXPECT_EQ(f->Interes->text(), QStringLiteral("26,00"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.026,00"));
    EXPECT_EQ(QApplication::focusWidget(), f->FechaVto);
}

} // namespace

namespace {

TEST_F(VentanaFechas, ARectificativaKeepsItsTypedInterestWhenLoaded)
{
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("Update Form_Sid3 Set Sid_Tramite = 5, Sid_Tramite_Descrip = 'Rectificativa', "
                       "Sid_Interes = 7.5, Sid_Saldo_Tesca = 2000 Where Sid_ID = %1")
            .arg(sid)));
    Dlg::Guion guion;
    auto f = ventana();
    EXPECT_FALSE(f->Interes->isReadOnly());
    EXPECT_EQ(f->Interes->text(), QStringLiteral("7,50"));
    f->CalculaInteres();
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.007,50"));
    // Its interest and total owe nothing to the dates: a refused date leaves them.
    f->vsIndexTab1->setCurrentIndex(2);
    f->activateWindow();
    Tecleo::Quietud();
    f->FechaPago->setFocus();
    Tecleo::Quietud();
    f->FechaPago->selectAll();
    QTest::keyClicks(f->FechaPago, QStringLiteral("2811200"));
    QTest::keyClick(f->FechaPago, Qt::Key_Tab);
    Tecleo::Quietud();
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El formato para la fecha es: 20/11/2003")});
    EXPECT_EQ(f->FechaPago->text(), QStringLiteral("2811200"));
    EXPECT_EQ(f->Interes->text(), QStringLiteral("7,50"));
    EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("2.007,50"));
}

} // namespace

namespace {

// An access key (a button's or a tab's) from a payment date the check refuses
// does what Tab does: the box's message, the focus and the page kept, nothing
// stored and the window still open. "Salir"'s closes the window at once,
// whatever the date holds, storing nothing.
TEST_F(VentanaFechas, AnAccessKeyMeetsTheCheckOfTheDateBeingTyped)
{
    Dlg::Guion guion;
    auto f = ventana();
    f->vsIndexTab1->setCurrentIndex(2);
    auto guardado = [&] {
        return base->Crudo().Filas(QStringLiteral("SELECT Sid_ID, Sid_Fecha_Pago, Sid_Fh_Vto FROM Form_Sid3"));
    };
    const auto antes = guardado();
    auto teclear = [&] {
        f->activateWindow();
        QApplication::setActiveWindow(f.get());
        f->FechaPago->setFocus();
        Tecleo::Quietud();
        f->FechaPago->selectAll();
        QTest::keyClicks(f->FechaPago, QStringLiteral("2811"));
        guion.Olvidar();
    };
    teclear();
    QTest::keyClick(f->FechaPago, Qt::Key_Tab);
    const QStringList mensaje = guion.Mensajes();
    ASSERT_EQ(mensaje, QStringList{QStringLiteral("El formato para la fecha es: 20/11/2003")});
    for (const auto& [nombre, letra] : {std::pair{"Guardar", Qt::Key_G}, std::pair{"Determinación del Imp.", Qt::Key_I},
                                        std::pair{"Liquidación del Imp.", Qt::Key_L}}) {
        SCOPED_TRACE(nombre);
        teclear();
        Tecleo::Atajo(letra);
        EXPECT_EQ(guion.Mensajes(), mensaje);
        EXPECT_EQ(QApplication::focusWidget(), f->FechaPago);
        EXPECT_EQ(f->vsIndexTab1->currentIndex(), 2);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(guardado(), antes);
    }
    teclear();
    Tecleo::Atajo(Qt::Key_S);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(f->isVisible());
    EXPECT_EQ(guardado(), antes);
}

} // namespace
