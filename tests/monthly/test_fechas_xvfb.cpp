// The monthly return's due date on a real X server, typed with real key
// events: a date refused by its check (a real message box) and typed again
// as it was is no change of the sworn date.
#include "helper_mensual.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FechaJet.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class FechasX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 11, 20));
        AccesoDatos& d = base->Datos();
        const qlonglong cmd = Mensual::Contribuyente(d);
        const qlonglong cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        Mensual::Retorno(d, cp01, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 17));
        f = std::make_unique<Frm_SID3>(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
        f->CP01_ID->setText(QString::number(cp01));
        f->show();
        ASSERT_TRUE(EventosX::Activa(f.get()));
    }
    void TearDown() override
    {
        f.reset();
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }
    std::unique_ptr<Frm_SID3> f;
};

TEST_F(FechasX, RefusedDueDateTypedAgainAsItWasIsNoChange)
{
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta& p) {
        return p.texto.startsWith(QStringLiteral("El formato para la fecha es: "));
    };
    f->vsIndexTab1->setCurrentIndex(2);
    f->FechaVto->setText(QString());
    f->CalculaDefault(); // the proposal: the day may change, not the month
    ASSERT_EQ(f->FechaVto->text(), QStringLiteral("17/11/2003"));
    guion.Olvidar();

    f->FechaVto->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->FechaVto; }));
    f->FechaVto->selectAll();
    const int antes = EventosX::Cajas();
    EventosX::ResponderCaja();
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("99/99/9999")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > antes && !QApplication::activeModalWidget(); }));
    ASSERT_EQ(guion.Mensajes(), QStringList{QStringLiteral("El formato para la fecha es: 20/11/2003")});
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->FechaVto; }));
    EXPECT_EQ(f->FechaVto->text(), QString());

    // Typed again as it was when the user entered the box: nothing to remind of.
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("17/11/2003")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() != f->FechaVto; }));
    EXPECT_EQ(f->FechaVto->text(), QStringLiteral("17/11/2003"));
    EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();

    // A day changed is still reminded of.
    guion.Olvidar();
    f->FechaVto->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->FechaVto; }));
    f->FechaVto->selectAll();
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("18/11/2003")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return !guion.Mensajes().isEmpty(); }));
    EXPECT_TRUE(guion.Mensajes().front().startsWith(QStringLiteral("Recuerde que ud. está completando")));
}

} // namespace
