// A new period of the monthly return: the dialog's rules and checks, and the
// window's new-period action with its two outcomes.
#include "helper_mensual.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_SID3.h"
#include "monthly/NuevoTramite.h"
#include "monthly/PeriodoSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FechaJet.h"
#include "support/BaseTemporal.h"
#include "support/Modal.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace PeriodoSid3;

namespace {

// Checks the pure box rules without a window. A month keeps only its number ("007" gives "7"), and
// a month out of 1 to 12, not a number or empty is flagged fuera and left empty. The proposed
// period is the month before the given day, crossing the year when needed. A rate is written with
// a comma and no padding zeros.
TEST(PeriodoSid3, BoxesAreNormalised)
{
    EXPECT_EQ(NormalizarMes(QStringLiteral("007")).texto, QStringLiteral("7"));
    for (const char* t : {"15", "0", "abc", ""}) {
        const Mes m = NormalizarMes(QString::fromLatin1(t));
        EXPECT_TRUE(m.fuera) << t;
        EXPECT_TRUE(m.texto.isEmpty()) << t;
    }
    // Years as the table shows them: one or two digits are read in the 1900s ("3" gives "1903"),
    // three digits are zero-padded to four ("250" gives "0250"), anything above 2200 is held at
    // 2200, and an empty box gives "1900".
    const std::pair<const char*, const char*> anios[] = {{"45", "1945"},   {"03", "1903"},  {"3", "1903"},
                                                         {"250", "0250"},  {"103", "0103"}, {"2201", "2200"},
                                                         {"2500", "2200"}, {"", "1900"},    {"2003", "2003"}};
    for (auto [t, r] : anios) EXPECT_EQ(NormalizarAnio(QString::fromLatin1(t)), QString::fromLatin1(r)) << t;
    QString mes, anio;
    PeriodoPropuesto(QDate(2004, 1, 10), mes, anio);
    EXPECT_EQ(mes, QStringLiteral("12"));
    EXPECT_EQ(anio, QStringLiteral("2003"));
    EXPECT_EQ(TasaComoTexto(1.55), QStringLiteral("1,55"));
    EXPECT_EQ(TasaComoTexto(1.7), QStringLiteral("1,7"));
}

// The fixture is one taxpayer with two filings: one from 10/1/2002 and a newer one from 10/6/2003.
// Only the newer filing gets activity 100001 and an annual CP02 line for 2002. The line's 3 later
// shows in the activities' employee column.
class NuevoPeriodo : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // Today is fixed after the base is set up. The refusal messages and the month proposed by
        // the dialog (10) both follow from 20/11/2003.
        Entorno::FijarHoy(QDate(2003, 11, 20));
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        viejo = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        nuevo = Mensual::Inscripcion(d, cmd, QDate(2003, 6, 10));
        Mensual::Linea l;
        l.codigo = QStringLiteral("100001");
        l.denominacion = QStringLiteral("ALMACEN");
        Mensual::Actividad(d, nuevo, l);
        const qlonglong cp02 = Mensual::AnualCP02(d, nuevo, 2002, 3);
        Mensual::LineaCP02(d, cp02, QStringLiteral("100001"), QStringLiteral("Com1:ALMACEN"), 3);
    }
    void TearDown() override
    {
        // An empty date clears the fixed today, so no later test inherits 20/11/2003.
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    // Runs the dialog's acceptance rules for year 2003 under the newer filing, with today's date.
    // Only the month and the trámite vary between calls.
    Aceptacion aceptar(const char* mes, int tramite)
    {
        return Aceptar(base->Datos(), QString::fromLatin1(mes), QStringLiteral("2003"), tramite, cmd, nuevo,
                       Entorno::Hoy(), QStringLiteral("/"));
    }
    // Deletes the index row of one day, keyed by its Jet day number. Returns whether the statement
    // ran.
    bool sinIndice(const QDate& dia)
    {
        return base->Crudo().Ejecutar(
            QStringLiteral("Delete from Indices Where Fecha = %1").arg(FechaJet::Numero(dia)));
    }
    qlonglong cmd = 0, viejo = 0, nuevo = 0;
};

// An anticipo for 11/2003 is stored first, so each call below meets a different refusal. An empty
// month gives Nada with no message. An anticipo for 12 is refused as filed in advance. A trámite
// of 0 asks for one and sets alTramite. A second anticipo for 11 is refused. A rectificativa for 9
// has no anticipo to rectify. A rectificativa for 11 is accepted with a rate filled in.
TEST_F(NuevoPeriodo, EachRefusalInItsOrder)
{
    Mensual::Retorno(base->Datos(), nuevo, 11, 2003);
    const Aceptacion vacia = Aceptar(base->Datos(), QString(), QStringLiteral("2003"), kAnticipo, cmd, nuevo,
                                     Entorno::Hoy(), QStringLiteral("/"));
    EXPECT_EQ(vacia.estado, Aceptacion::Nada);

    Aceptacion a = aceptar("12", kAnticipo);
    EXPECT_EQ(a.mensaje, QStringLiteral("Ud. no puede liquidar el CP03 por anticipado..."));
    EXPECT_EQ(a.estilo, int(Dlg::vbExclamation));
    a = aceptar("11", 0);
    EXPECT_EQ(a.mensaje, QStringLiteral("Seleccione el trámite..."));
    EXPECT_TRUE(a.alTramite);
    a = aceptar("11", kAnticipo);
    EXPECT_EQ(a.mensaje, QStringLiteral("Ud. ya tiene ingresado un anticipo para el período 11/2003..."));
    a = aceptar("9", kRectificativa);
    EXPECT_EQ(a.mensaje,
              QStringLiteral("Ud. no tiene ingresado el anticipo para el período 9/2003\r\n"
                             "No puede realizar rectificativa en éstas condiciones..."));
    a = aceptar("11", kRectificativa);
    EXPECT_EQ(a.estado, Aceptacion::Aceptado);
    EXPECT_FALSE(a.tasa.isEmpty());

    // With only the 1/11 index gone, the message names the period's rate. Once 1/12 is gone too,
    // the message changes to the payment month's index, so that check is met first.
    ASSERT_TRUE(sinIndice(QDate(2003, 11, 1)));
    a = aceptar("11", kRectificativa);
    EXPECT_EQ(a.mensaje, QStringLiteral("No tiene la tasa correspondiente al periodo 11 del 2003..."));
    ASSERT_TRUE(sinIndice(QDate(2003, 12, 1)));
    a = aceptar("11", kRectificativa);
    EXPECT_EQ(a.mensaje,
              QStringLiteral("Ud. no puede liquidar un período sin tener ingresada la tasa "
                             "correspondiente...\r\nUd. debe cargar el índice correspondiente al mes de "
                             "pago..."));
}

// An anticipo for 10/2003 under the earlier filing does not stop a new anticipo under the newer
// one. A rectificativa, however, finds the anticipo under any filing.
TEST_F(NuevoPeriodo, AnAnticipoUnderAnEarlierFilingDoesNotBlock)
{
    Mensual::Retorno(base->Datos(), viejo, 10, 2003);
    EXPECT_EQ(aceptar("10", kAnticipo).estado, Aceptacion::Aceptado);
    EXPECT_EQ(aceptar("10", kRectificativa).estado, Aceptacion::Aceptado); // its Anticipo is under any filing
    // A count that cannot be read refuses instead of skipping the check.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE Form_Sid3 RENAME TO Sid3Aparte")));
    EXPECT_EQ(aceptar("10", kAnticipo).mensaje,
              QStringLiteral("Error al acceder a la base de datos...\r\nEl archivo de datos no tiene la tabla Form_Sid3"));
    // The table gets its name back, so teardown and any later statement find Form_Sid3 again.
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("ALTER TABLE Sid3Aparte RENAME TO Form_Sid3")));
}

// A return for 9/2003 is stored before the window opens, so the list starts with that one entry.
// The window then loads it and shows its Sid_ID.
TEST_F(NuevoPeriodo, TheWindowStartsAPeriodOrGoesBackOnCancel)
{
    const qlonglong guardado =
        Mensual::Retorno(base->Datos(), nuevo, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
    Dlg::Guion guion;
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    f.CP01_ID->setText(QString::number(nuevo));
    f.show();
    Tecleo::Quietud();
    ASSERT_EQ(f.Sid_ID->text().toLongLong(), guardado);

    // Cancelled: the five boxes are emptied and the list's first entry comes back.
    bool visto = false;
    // Runs when the dialog opens modally. It checks the proposed month and that no trámite is
    // chosen. Txt_Tasa is filled before the cancel so the test can prove the cancel empties it.
    AlAbrirseModal(QStringLiteral("NuevoTramite"), [&](QWidget* w) {
        auto* d = qobject_cast<NuevoTramite*>(w);
        ASSERT_NE(d, nullptr);
        visto = true;
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Iniciar nuevo trámite"));
        EXPECT_EQ(d->Tasa(1)->text(), QStringLiteral("10")); // the month before today's
        EXPECT_EQ(d->List1->currentRow(), -1);
        f.Txt_Tasa->setText(QStringLiteral("1,5"));
        d->Command1_Click();
    });
    // The click blocks until the handler above closes the dialog.
    f.Cmb_NuevoPer->click();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(f.Txt_Tasa->text().isEmpty());
    EXPECT_EQ(f.Lst_Periodos->count(), 1);
    EXPECT_EQ(f.Sid_ID->text().toLongLong(), guardado);
    EXPECT_TRUE(f.vsIndexTab1->isEnabled());

    // Accepted: two temporary items, the activities in force, then a save stores it.
    AlAbrirseModal(QStringLiteral("NuevoTramite"), [&](QWidget* w) {
        auto* d = qobject_cast<NuevoTramite*>(w);
        d->activateWindow();
        Tecleo::Quietud();
        d->Tasa(1)->setFocus();
        // "07" is typed and focus moves on. Normalising happens on leaving the box, not on typing.
        d->Tasa(1)->setText(QStringLiteral("07"));
        d->Tasa(2)->setFocus(); // leaving the month normalises it
        EXPECT_EQ(d->Tasa(1)->text(), QStringLiteral("7"));
        // Row 0 of the trámite list becomes "Anticipo" in the window's list and trámite number 4.
        d->List1->setCurrentRow(0);
        d->Salir_Click();
    });
    f.Cmb_NuevoPer->click();
    ASSERT_EQ(f.Lst_Periodos->count(), 2);
    EXPECT_EQ(f.Lst_Periodos->item(0)->text(), QStringLiteral("Ingresando datos..."));
    EXPECT_EQ(f.Lst_Periodos->item(1)->text(), QStringLiteral("7 / 2003 Anticipo"));
    EXPECT_EQ(f.Txt_Tramite_Num->text(), QStringLiteral("4"));
    EXPECT_FALSE(f.Txt_Tasa->text().isEmpty());
    EXPECT_EQ(CalculoSid3::Texto(f.ArrayActividades.Value(0, CalculoSid3::ColDenominacion)),
              QStringLiteral("Com1:ALMACEN"));
    EXPECT_EQ(CalculoSid3::Texto(f.ArrayActividades.Value(0, CalculoSid3::ColNumEmp)), QStringLiteral("3"));
    // The new period has no Sid_ID until it is saved. Choosing its temporary item only fills the
    // month box.
    EXPECT_TRUE(f.Sid_ID->text().isEmpty());
    Tecleo::Elegir(f.Lst_Periodos, 1); // a temporary item loads nothing
    EXPECT_EQ(f.Txt_Mes->text(), QStringLiteral("7"));
    // Saving keeps both list items and stores exactly one row for 7/2003 with trámite 4. Its due
    // date is 15/8/2003, the 15th of the month after the period.
    f.Cmd_Guardar->click();
    EXPECT_EQ(f.Lst_Periodos->count(), 2);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_Sid3"), QStringLiteral("Sid_Mes = 7 AND Sid_Tramite = 4")), 1);
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("Select Sid_Fh_Vto from Form_Sid3 where Sid_Mes = 7")).toDouble(),
              FechaJet::Numero(QDate(2003, 8, 15)));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral("|")).toStdString();
}

} // namespace

namespace {

// The dialog writes into five standalone boxes, so no window is needed.
TEST_F(NuevoPeriodo, AMonthOutsideTheYearIsEmptiedWithItsMessage)
{
    Dlg::Guion guion;
    QLineEdit a, b, c, d, e;
    NuevoTramite nt(DestinoNuevoTramite{&a, &b, &c, &d, &e, cmd, nuevo});
    nt.show();
    // The dialog is made the active window so that the focus moves below deliver focus-out and run
    // the normalising.
    QApplication::setActiveWindow(&nt);
    Tecleo::Quietud();
    nt.Tasa(1)->setFocus();
    nt.Tasa(1)->setText(QStringLiteral("15"));
    nt.Tasa(2)->setFocus();
    nt.Tasa(2)->setText(QStringLiteral("45"));
    nt.List1->setFocus();
    // Month 15 is emptied with its message. Year 45 becomes 1945 without one.
    EXPECT_EQ(nt.Tasa(1)->text(), QString());
    EXPECT_EQ(nt.Tasa(2)->text(), QStringLiteral("1945"));
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El mes debe ser un número comprendido entre 1 y 12...")});
    // Accepting with an empty month adds no second message and leaves the dialog open.
    nt.Salir_Click(); // an empty month: nothing happens
    EXPECT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(nt.isVisible());
}

} // namespace
