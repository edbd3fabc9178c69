// The monthly return's buttons on a real X server, driven by xdotool as a
// person drives them: Enter on a focused button presses that button (the
// window's Enter-as-Tab is for its text boxes), and after a click refused by
// the payment date's check (a real message box shown while the hand holds
// the button, or once it is let go), the date corrected, one click prints.
#include "helper_mensual.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TeclasSid3X : public ConBaseTemporal {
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
        f = Mensual::Ventana(cmd, cp01);
        f->show();
        ASSERT_TRUE(EventosX::Activa(f.get(), 30000));
        // The page of the print button and the payment date.
        for (QWidget* p = f->Cmd_Imprimir; p && p != f.get(); p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(p);
        ASSERT_TRUE(EventosX::Esperar([&] { return f->Cmd_Imprimir->isVisible() && f->FechaPago->isVisible(); }));
        // The button's click is what counts here, not what it prints.
        QObject::disconnect(f->Cmd_Imprimir, &QAbstractButton::clicked, nullptr, nullptr);
        QObject::connect(f->Cmd_Imprimir, &QAbstractButton::clicked, f.get(), [this] { ++impresiones; });
    }
    void TearDown() override
    {
        f.reset();
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }
    std::unique_ptr<Frm_SID3> f;
    int impresiones = 0;
};

TEST_F(TeclasSid3X, EnterOnTheFocusedPrintButtonPrints)
{
    Dlg::Guion guion;
    ASSERT_TRUE(EventosX::Enfocar(f->FechaPago));
    f->Cmd_Imprimir->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->Cmd_Imprimir; }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return impresiones == 1; }, 5000));
    EXPECT_EQ(QApplication::focusWidget(), f->Cmd_Imprimir);
    // In the date box Enter moves on and prints nothing.
    ASSERT_TRUE(EventosX::Enfocar(f->FechaPago));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() != f->FechaPago; }));
    EXPECT_EQ(impresiones, 1);
}

// The refused click held while its box is answered and the corrected one
// right after it (a double click for Qt), or let go first and clicked later.
TEST_F(TeclasSid3X, APrintClickAfterARefusedClickCounts)
{
    EventosX::DobleClic doble;
    for (const bool sostenida : {true, false}) {
        SCOPED_TRACE(sostenida ? "held through the box, at once again" : "let go first, a later click");
        const int antes = impresiones;
        doble.Doble(false);
        Dlg::Guion guion;
        guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
        ASSERT_TRUE(EventosX::Enfocar(f->FechaPago));
        f->FechaPago->setText(QStringLiteral("10122026"));
        ASSERT_TRUE(EventosX::ClicConCaja(f->Cmd_Imprimir, sostenida));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->FechaPago; }));
        EXPECT_EQ(guion.Preguntas().size(), 1);
        EXPECT_EQ(impresiones, antes);

        f->FechaPago->selectAll();
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("10/12/2026")));
        guion.Olvidar();
        guion.cajaReal = nullptr;
        doble.Doble(sostenida);
        ASSERT_TRUE(EventosX::ClicSostenido(f->Cmd_Imprimir));
        EXPECT_TRUE(EventosX::Esperar([&] { return impresiones == antes + 1; }, 5000))
            << f->FechaPago->text().toStdString();
        EXPECT_FALSE(f->Cmd_Imprimir->isDown());
    }
}

// After a message box (a refused payment date, answered with Enter), the
// window has the keys again, with or without a window manager: its access
// keys turn the pages and "Salir" closes it.
TEST_F(TeclasSid3X, AfterAMessageTheAccessKeysAreTheWindows)
{
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    ASSERT_TRUE(EventosX::Enfocar(f->FechaPago));
    f->FechaPago->setText(QStringLiteral("10122026"));
    const int cajas = EventosX::Cajas();
    EventosX::ResponderCaja();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > cajas && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->FechaPago; }));
    ASSERT_EQ(guion.Preguntas().size(), 1);

    f->FechaPago->selectAll();
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("10/12/2026")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+l")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return f->vsIndexTab1->currentIndex() == 1; }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+i")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return f->vsIndexTab1->currentIndex() == 0; }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+s")}));
    EXPECT_TRUE(EventosX::Esperar([&] { return !f->isVisible(); }));
    EXPECT_EQ(guion.Preguntas().size(), 1);
}

} // namespace
