// The ways out of a window on a real X server, typed and clicked as a person
// does (tests/support/EventosX.h), whatever a box holds that its check
// refuses. In every window with such a box: the window manager's close
// request, and under a window manager the frame's close box and Alt+F4,
// close it at once, without a word, storing nothing. On both servers, the two agents' registers with a CUIT whose
// check digit is wrong ("C.U.I.T." 20123456780) and the monthly return with
// its typed interest emptied: "Salir" clicked and Alt+S close the window, and
// "Nuevo" clicked and Alt+N start over, each at the first press. The
// monthly return's row stays as it was (its interest of 7,00 beside its
// total of 67,00).
#include "helper_salidas.h"
#include "platform/Dialogos.h"
#include "platform/Ventana.h"
#include "support/CierreX.h"
#include "support/EventosX.h"
#include "support/Modal.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <set>

namespace {

using Salidas::Caso;
using Salidas::Via;

class SalidasX : public ConSalidas {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConSalidas::SetUp();
    }
    // The window shown with the keyboard, its box clicked and the text typed
    // over what it held, then Tab, which its check refuses (saying why):
    // what the box then shows.
    QString teclear(Ventana& v, const Caso& c, Dlg::Guion& guion, QLineEdit*& caja)
    {
        v.show();
        if (!EventosX::Activa(&v)) return {};
        if (c.preparar) c.preparar(v);
        caja = v.findChild<QLineEdit*>(c.caja);
        if (!caja) return {};
        for (QWidget* p = caja; p && !p->isWindow(); p = p->parentWidget()) {
            auto* pila = qobject_cast<QStackedWidget*>(p->parentWidget());
            if (auto* tabs = pila ? qobject_cast<QTabWidget*>(pila->parentWidget()) : nullptr)
                tabs->setCurrentWidget(p);
        }
        QLineEdit* const enLaCaja = caja;
        if (!EventosX::Clic(caja) || !EventosX::Esperar([&] { return QApplication::focusWidget() == enLaCaja; }))
            return {};
        if (!EventosX::Teclas({QStringLiteral("ctrl+a")})) return {};
        if (!(c.tecleado.isEmpty() ? EventosX::Teclas({QStringLiteral("Delete")}) : EventosX::Escribir(c.tecleado)))
            return {};
        const QString visto = caja->text();
        guion.Olvidar();
        if (!EventosX::Teclas({QStringLiteral("Tab")}) ||
            !EventosX::Esperar([&] { return !guion.Mensajes().isEmpty(); }))
            return {};
        EXPECT_TRUE(guion.Mensajes().front().startsWith(c.aviso)) << guion.Mensajes().front().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), caja);
        return visto;
    }
    // The way out taken, as the user takes it.
    static bool salir(Ventana& v, const Caso& c, Via via)
    {
        switch (via) {
        case Via::Salir:
            return EventosX::ClicSostenido(v.findChild<QPushButton*>(c.salir));
        case Via::TeclaSalir:
            return EventosX::Teclas({QStringLiteral("alt+s")});
        case Via::Nuevo:
            return EventosX::ClicSostenido(v.findChild<QPushButton*>(c.nuevo));
        case Via::TeclaNuevo:
            return EventosX::Teclas({QStringLiteral("alt+n")});
        case Via::Cierre:
            return CierreX::CajaDeCierre(&v);
        case Via::AltF4:
            return EventosX::Teclas({QStringLiteral("alt+F4")});
        case Via::Gestor:
            return CierreX::PedirCierre(&v);
        case Via::Escape:
            return EventosX::Teclas({QStringLiteral("Escape")});
        }
        return false;
    }
};

TEST_F(SalidasX, EveryWayOutTakesTheFirstPressWhateverABoxRefused)
{
    const bool gestor = EventosX::ConGestorDeVentanas();
    // The rows tried every way; the rest only by what a window manager gives.
    const std::set<QString> todas = {QStringLiteral("Frm_AgenRet (CUIT)"), QStringLiteral("Frm_AgenPer (CUIT)"),
                                     QStringLiteral("Frm_SID3 (interest)")};
    Dlg::Guion guion;
    for (const Caso& c : Casos()) {
        SCOPED_TRACE(c.ventana);
        std::vector<Via> vias;
        if (todas.count(QString::fromLatin1(c.ventana)))
            vias = {Via::Salir, Via::TeclaSalir, Via::Nuevo, Via::TeclaNuevo};
        if (gestor) vias.insert(vias.end(), {Via::Cierre, Via::AltF4});
        vias.push_back(Via::Gestor);
        for (Via via : vias) {
            SCOPED_TRACE(Salidas::Nombre(via));
            std::unique_ptr<Ventana> w = c.abrir();
            QLineEdit* caja = nullptr;
            const QString visto = teclear(*w, c, guion, caja);
            ASSERT_TRUE(caja && !visto.isNull());
            if (HasFatalFailure()) return;
            const QByteArray antes = Huella();
            const QString fila = FilaMensual();
            guion.Olvidar();
            const bool deNuevo = via == Via::Nuevo || via == Via::TeclaNuevo;
            // The monthly return's start over asks the new period: not given, the return is read again.
            bool preguntado = false;
            if (deNuevo && Salidas::EsMensual(c))
                AlAbrirseModal(QStringLiteral("NuevoTramite"), [&preguntado](QWidget* d) {
                    preguntado = true;
                    static_cast<QDialog*>(d)->reject();
                });
            ASSERT_TRUE(salir(*w, c, via));
            if (deNuevo) {
                ASSERT_TRUE(EventosX::Esperar([&] {
                    QWidget* modal = QApplication::activeModalWidget();
                    return caja->text() != visto && (!Salidas::EsMensual(c) || preguntado) &&
                        (!modal || modal == w.get());
                }));
                ASSERT_TRUE(EventosX::Activa(w.get()));
            } else {
                ASSERT_TRUE(EventosX::Esperar([&] { return !w->isVisible(); }));
            }
            EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(Huella(), antes) << "nothing stored";
            EXPECT_EQ(FilaMensual(), fila);
            // Started over, the refused check does not come back as the user goes on.
            if (deNuevo) {
                ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab"), QStringLiteral("Tab")}));
                EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
                EXPECT_TRUE(w->isVisible());
            }
            w.reset();
        }
    }
}

} // namespace
