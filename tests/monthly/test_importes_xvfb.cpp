// The monthly return's "Base Imp." on a real X server, typed with real key
// events: past what the grid takes the cell refuses with a real message box
// and keeps the typing; Escape gives the cell back; a base of ten million and
// more that fits is taken to the cent. The deposit's box typed and pasted the
// same way: an exponent is refused whole, fourteen digits with its message,
// never 0,00.
#include "helper_mensual.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

using namespace CalculoSid3;

namespace {

class ImportesX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 11, 20));
        AccesoDatos& d = base->Datos();
        ASSERT_EQ(d.Ejecutar(QStringLiteral("INSERT INTO Nomencla (Codigo, Actividad, Alicuota, Minimo1, Minimo2, "
                                            "Minimo3) VALUES (990001, 'A', 3, 200, 250, 300)"),
                             QStringLiteral("OK")),
                  QStringLiteral("OK"));
        const qlonglong cmd = Mensual::Contribuyente(d);
        const qlonglong cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        const qlonglong s = Mensual::Retorno(d, cp01, 8, 2003, QDate(2003, 9, 15), QDate(2003, 9, 15));
        Mensual::LineaRetorno(d, s, QStringLiteral("990001"), QStringLiteral("Com1:A"), 0);
        f = Mensual::Ventana(cmd, cp01);
        f->show();
        ASSERT_TRUE(EventosX::Activa(f.get()));
    }
    void TearDown() override
    {
        f.reset();
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }
    // The base cell of the first line made current, the grid with the focus.
    void AlaBase()
    {
        f->vsIndexTab1->setCurrentIndex(0);
        f->TDBGrid1->SetBookmark(0);
        f->TDBGrid1->SetCol(ColBaseImp);
        f->TDBGrid1->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(EventosX::Esperar([&] { return f->TDBGrid1->hasFocus(); }));
    }
    std::unique_ptr<Frm_SID3> f;
};

TEST_F(ImportesX, ABasePastWhatTheGridTakesIsRefusedWithARealBox)
{
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta& p) { return p.texto.startsWith(QStringLiteral("El importe de")); };
    ASSERT_NO_FATAL_FAILURE(AlaBase());
    const QVariant antes = f->ArrayActividades.Value(0, ColBaseImp);
    for (const char* tecleado : {"10000000000", "99999999999999999"}) {
        guion.Olvidar();
        const int cajas = EventosX::Cajas();
        EventosX::ResponderCaja();
        ASSERT_TRUE(EventosX::Escribir(QString::fromLatin1(tecleado)));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > cajas && !QApplication::activeModalWidget(); }));
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral("El importe de \"Base Imp.\" no puede superar 9.999.999.999,99...")})
            << tecleado;
        // Back in the cell, still editing what was typed; nothing taken from it.
        ASSERT_TRUE(EventosX::Esperar([&] {
            return f->TDBGrid1->Editando() && QApplication::focusWidget() &&
                f->TDBGrid1->isAncestorOf(QApplication::focusWidget());
        }));
        EXPECT_EQ(f->TDBGrid1->Text(), QString::fromLatin1(tecleado));
        EXPECT_EQ(f->TDBGrid1->Bookmark(), 0);
        EXPECT_EQ(f->ArrayActividades.Value(0, ColBaseImp), antes);
        // The window has the keyboard back once the box is gone (a window manager may take a moment).
        ASSERT_TRUE(EventosX::Activa(f.get()));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Escape")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return !f->TDBGrid1->Editando(); }));
    }
    // Ten million and more, with its grouping typed: taken to the cent.
    guion.Olvidar();
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("12.345.678,91")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return f->TDBGrid1->Bookmark() == 1; }));
    EXPECT_EQ(f->TDBGrid1->TextoCelda(0, ColBaseImp), QStringLiteral("12.345.678,91"));
    EXPECT_EQ(Importe(Numero(f->ArrayActividades.Value(0, ColBaseImp))), QStringLiteral("12.345.678,91"));
    EXPECT_EQ(f->TDBGrid1->FooterText(ColZirodozo), QStringLiteral("370.370,37"));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(ImportesX, TheDepositTakesNoOtherFigure)
{
    // The box is answered by the script: the real box and its keys are the base's test's.
    Dlg::Guion guion;
    f->vsIndexTab1->setCurrentIndex(2);
    QLineEdit* caja = f->ImporteDepositado;
    caja->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(EventosX::Esperar([&] { return caja->hasFocus(); }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("25")));
    QGuiApplication::clipboard()->setText(QStringLiteral("1,5E+06"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")}));
    EXPECT_EQ(caja->text(), QStringLiteral("25"));

    // Fourteen digits, the box's width: refused with its message, kept as typed.
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("12345678901234")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return !guion.Mensajes().isEmpty(); }));
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral(
                                    "El importe de \"Importe depositado\" no puede superar 9.999.999.999.999,99...")});
    ASSERT_TRUE(EventosX::Esperar([&] { return caja->hasFocus(); }));
    EXPECT_EQ(caja->text(), QStringLiteral("12345678901234"));

    // A calculator's figure pasted over it: taken to the cent as the box is left.
    guion.Olvidar();
    QGuiApplication::clipboard()->setText(QStringLiteral("1000,045"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v"), QStringLiteral("Tab")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return !caja->hasFocus(); }));
    EXPECT_EQ(caja->text(), QStringLiteral("1.000,05"));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

// A click on a button while the base's cell refuses (the real box answered
// with the mouse button still held, or once it is let go): the button does
// nothing; the cell corrected, one click on it counts, also one that comes
// soon enough to be a double click.
TEST_F(ImportesX, AClickAfterAClickTheBaseRefusedCounts)
{
    EventosX::DobleClic doble;
    // The button's click is what counts here, not the save it asks for.
    // ("Nuevo Per." starts over whatever the cell holds: tests/grillas.)
    QPushButton* boton = f->Cmd_Guardar;
    QObject::disconnect(boton, &QAbstractButton::clicked, nullptr, nullptr);
    int pulsado = 0;
    QObject::connect(boton, &QAbstractButton::clicked, boton, [&pulsado] { ++pulsado; });
    for (const bool sostenida : {true, false}) {
        SCOPED_TRACE(sostenida ? "held through the box, at once again" : "let go first, a later click");
        pulsado = 0;
        doble.Doble(false);
        Dlg::Guion guion;
        guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
        ASSERT_NO_FATAL_FAILURE(AlaBase());
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("10000000000")));
        ASSERT_TRUE(f->TDBGrid1->Editando());
        ASSERT_TRUE(EventosX::ClicConCaja(boton, sostenida));
        ASSERT_TRUE(EventosX::Esperar([&] {
            return f->TDBGrid1->Editando() && QApplication::focusWidget() &&
                f->TDBGrid1->isAncestorOf(QApplication::focusWidget());
        }));
        EXPECT_EQ(guion.Mensajes().size(), 1);
        EXPECT_EQ(pulsado, 0);

        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("1000")));
        guion.Olvidar();
        doble.Doble(sostenida);
        ASSERT_TRUE(EventosX::ClicSostenido(boton));
        EXPECT_TRUE(EventosX::Esperar([&] { return pulsado == 1; }, 5000));
        EXPECT_FALSE(boton->isDown());
        EXPECT_EQ(f->TDBGrid1->TextoCelda(0, ColBaseImp), QStringLiteral("1.000,00"));
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    }
}

} // namespace
