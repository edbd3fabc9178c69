// A refusal never keeps the user in: in every window with a box whose check
// refuses on leaving, the refused text in the box (typed by keys), then each
// way out the window has: "Salir" clicked and by its access key, Escape where
// the window takes it, the frame's close box as the window system asks it,
// and "Nuevo" (or the window's own way to start over) clicked and by its key.
// Each does what the window's exit or start over does at the first press,
// without a word from the box's check (the exit's own question, where it asks
// one, answered Yes), and stores nothing; after a start over the check does
// not come back. The grids' cells go the same way (tests/grillas); the close
// box, Alt+F4 and the window manager's close of a real desktop are in
// test_salidas_xvfb.
#include "helper_salidas.h"
#include "monthly/Frm_SID3.h"
#include "platform/Dialogos.h"
#include "platform/Ventana.h"
#include "support/Modal.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using Salidas::Caso;
using Salidas::Via;

class SalidasOffscreen : public ConSalidas {
protected:
    static bool mostrar(QWidget* w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        return QTest::qWaitForWindowActive(w) && Tecleo::Quietud() && w->isVisible();
    }
    // The window shown, its box entered and the text typed over what the
    // box held, by keys: what the box then shows.
    static QString teclear(Ventana& v, const Caso& c, QLineEdit*& caja)
    {
        if (c.preparar) c.preparar(v);
        caja = v.findChild<QLineEdit*>(c.caja);
        if (!caja) return {};
        for (QWidget* p = caja; p && !p->isWindow(); p = p->parentWidget()) {
            auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget());
            if (auto* tabs = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr) {
                tabs->setTabVisible(tabs->indexOf(p), true);
                tabs->setCurrentWidget(p);
            }
        }
        Tecleo::Quietud();
        caja->setFocus(Qt::TabFocusReason);
        Tecleo::Quietud();
        caja->selectAll();
        if (c.tecleado.isEmpty())
            QTest::keyClick(caja, Qt::Key_Delete);
        else
            QTest::keyClicks(caja, c.tecleado);
        return caja->text();
    }
};

TEST_F(SalidasOffscreen, EveryWayOutOfAWindowTakesTheFirstPressWhateverABoxRefused)
{
    Dlg::Guion guion;
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.ventana);
        // The box does refuse what is typed: Tab says why and stays.
        {
            std::unique_ptr<Ventana> w = c.abrir();
            ASSERT_TRUE(mostrar(w.get()));
            QLineEdit* caja = nullptr;
            teclear(*w, c, caja);
            ASSERT_TRUE(caja) << c.caja.toStdString();
            guion.Olvidar();
            QTest::keyClick(caja, Qt::Key_Tab);
            Tecleo::Quietud();
            ASSERT_FALSE(guion.Mensajes().isEmpty());
            EXPECT_TRUE(guion.Mensajes().front().startsWith(c.aviso)) << guion.Mensajes().front().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), caja);
            w->hide();
        }
        std::vector<Via> vias = {Via::Cierre};
        if (!c.salir.isEmpty()) vias.insert(vias.end(), {Via::Salir, Via::TeclaSalir});
        if (c.escape) vias.push_back(Via::Escape);
        if (!c.nuevo.isEmpty()) vias.push_back(Via::Nuevo);
        if (c.teclaNuevo != Qt::Key_unknown) vias.push_back(Via::TeclaNuevo);
        for (Via via : vias) {
            SCOPED_TRACE(Salidas::Nombre(via));
            std::unique_ptr<Ventana> w = c.abrir();
            ASSERT_TRUE(mostrar(w.get()));
            QLineEdit* caja = nullptr;
            const QString visto = teclear(*w, c, caja);
            ASSERT_TRUE(caja);
            const QByteArray antes = Huella();
            guion.Olvidar();
            const bool deNuevo = via == Via::Nuevo || via == Via::TeclaNuevo;
            if (deNuevo && Salidas::EsMensual(c))
                AlAbrirseModal(QStringLiteral("NuevoTramite"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
            switch (via) {
            case Via::Salir:
                Tecleo::Clic(w->findChild<QPushButton*>(c.salir));
                break;
            case Via::TeclaSalir:
                Tecleo::Atajo(c.teclaSalir);
                break;
            case Via::Escape:
                QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
                break;
            case Via::Cierre:
                // As the window system asks it.
                w->windowHandle()->close();
                break;
            case Via::Nuevo:
                Tecleo::Clic(w->findChild<QPushButton*>(c.nuevo));
                break;
            case Via::TeclaNuevo:
                Tecleo::Atajo(c.teclaNuevo);
                break;
            default:
                FAIL();
            }
            Tecleo::Quietud();
            const bool pregunta = !c.pregunta.isEmpty() && (via == Via::Salir || via == Via::TeclaSalir);
            EXPECT_EQ(guion.Mensajes(), pregunta ? QStringList{c.pregunta} : QStringList())
                << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Huella(), antes) << "nothing stored";
            if (!deNuevo) {
                EXPECT_FALSE(w->isVisible());
                continue;
            }
            // Started over: the typing is gone, and its check does not come back.
            ASSERT_TRUE(w->isVisible());
            EXPECT_NE(caja->text(), visto);
            guion.Olvidar();
            for (int i = 0; i < 2; ++i) {
                if (QWidget* foco = QApplication::focusWidget()) QTest::keyClick(foco, Qt::Key_Tab);
                Tecleo::Quietud();
            }
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            w->hide();
        }
    }
}

// The monthly return's own case: a Rectificativa with its interest of 7,00
// stored, the interest box emptied, then the window left by its frame's
// box, by "Salir" or by Alt+S: the row is as it was (no interest of 0 beside
// a total of 67).
TEST_F(SalidasOffscreen, TheMonthlyReturnLeftOnARefusedInterestKeepsItsRow)
{
    Dlg::Guion guion;
    for (Via via : {Via::Cierre, Via::Salir, Via::TeclaSalir}) {
        SCOPED_TRACE(Salidas::Nombre(via));
        auto f = std::make_unique<Frm_SID3>(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
        f->CP01_ID->setText(QString::number(cp01));
        ASSERT_TRUE(mostrar(f.get()));
        const QString antes = FilaMensual();
        f->vsIndexTab1->setCurrentIndex(2);
        Tecleo::Quietud();
        ASSERT_FALSE(f->Interes->isReadOnly());
        ASSERT_EQ(f->Interes->text(), QStringLiteral("7,00"));
        f->Interes->setFocus(Qt::MouseFocusReason);
        Tecleo::Quietud();
        f->Interes->selectAll();
        QTest::keyClick(f->Interes, Qt::Key_Delete);
        guion.Olvidar();
        if (via == Via::Cierre)
            f->windowHandle()->close();
        else if (via == Via::Salir)
            Tecleo::Clic(f->Salir);
        else
            Tecleo::Atajo(Qt::Key_S);
        Tecleo::Quietud();
        EXPECT_FALSE(f->isVisible());
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(FilaMensual(), antes);
    }
}

// The other side of it: an interest typed and accepted is stored at once
// on leaving its box, apart from "Guardar", whichever way the box is left:
// "Salir", Alt+S, the frame's box (which acts as "Salir") or "Nuevo Per."
// (clicked or by Alt+N, its period then cancelled).
TEST_F(SalidasOffscreen, TheMonthlyReturnLeftOnATypedInterestStoresIt)
{
    Dlg::Guion guion;
    for (Via via : {Via::Cierre, Via::Salir, Via::TeclaSalir, Via::Nuevo, Via::TeclaNuevo}) {
        SCOPED_TRACE(Salidas::Nombre(via));
        base->Crudo().Ejecutar(
            QStringLiteral("UPDATE Form_Sid3 SET Sid_Interes = 7 WHERE Sid_ID = %1").arg(sid));
        auto f = std::make_unique<Frm_SID3>(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
        f->CP01_ID->setText(QString::number(cp01));
        ASSERT_TRUE(mostrar(f.get()));
        f->vsIndexTab1->setCurrentIndex(2);
        Tecleo::Quietud();
        ASSERT_FALSE(f->Interes->isReadOnly());
        f->Interes->setFocus(Qt::MouseFocusReason);
        Tecleo::Quietud();
        f->Interes->selectAll();
        QTest::keyClicks(f->Interes, QStringLiteral("9"));
        guion.Olvidar();
        const bool deNuevo = via == Via::Nuevo || via == Via::TeclaNuevo;
        if (deNuevo)
            AlAbrirseModal(QStringLiteral("NuevoTramite"), [](QWidget* d) { static_cast<QDialog*>(d)->reject(); });
        if (via == Via::Cierre)
            f->windowHandle()->close();
        else if (via == Via::Salir)
            Tecleo::Clic(f->Salir);
        else if (via == Via::TeclaSalir)
            Tecleo::Atajo(Qt::Key_S);
        else if (via == Via::Nuevo)
            Tecleo::Clic(f->Cmb_NuevoPer);
        else
            Tecleo::Atajo(Qt::Key_N);
        Tecleo::Quietud();
        EXPECT_EQ(f->isVisible(), deNuevo);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        const auto filas = base->Crudo().Filas(
            QStringLiteral("SELECT Sid_Interes FROM Form_Sid3 WHERE Sid_ID = %1").arg(sid));
        ASSERT_EQ(filas.size(), 1u);
        EXPECT_DOUBLE_EQ(filas.front().front().toDouble(), 9.0);
    }
}

} // namespace
