// Both agents' registers on a real X server: "Buscar Base", a row of the
// picker clicked, "Aceptar", and the user types on at once. The picker's
// closing activates the register, whose activation (the collection
// register's runs at every activation) puts the focus on the name box; the
// picker's own focus, the date, must still be where the keys go.
#include "agents/Frm_AgenBuscar.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "helper_agentes.h"
#include "helper_percepcion.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"
#include "support/Modal.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

class BuscarBaseX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        agente = NuevoAgente(base->Datos());
        // Enough counterparties that the middle of the picker's list is a row.
        for (int i = 1; i <= 30; ++i) {
            const QString nombre = QStringLiteral("CLIENTE %1").arg(i, 2, 10, QLatin1Char('0'));
            Retencion r;
            r.nombre = nombre;
            NuevaRetencion(base->Datos(), agente.cp01, r);
            Percepcion p;
            p.nombre = nombre;
            NuevaPercepcion(base->Datos(), agente.cp01, p);
        }
    }
    Agente agente;
};

TEST_F(BuscarBaseX, AfterThePickerTheKeysGoIntoTheDate)
{
    struct Caso {
        const char* ventana;
        std::function<std::unique_ptr<VentanaRegistro>()> abrir;
    };
    const Caso casos[] = {
        {"Frm_AgenPer",
         [&] {
             EntradaAgenPer e;
             e.cmdId = agente.cmd;
             e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
             e.numAgente = QStringLiteral("5678/9");
             e.cp01Id = QString::number(agente.cp01);
             return std::unique_ptr<VentanaRegistro>(new Frm_AgenPer(e));
         }},
        {"Frm_AgenRet",
         [&] {
             EntradaAgenRet e;
             e.cmdId = agente.cmd;
             e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
             e.numAgente = QStringLiteral("1234/5");
             e.cp01Id = QString::number(agente.cp01);
             return std::unique_ptr<VentanaRegistro>(new Frm_AgenRet(e));
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ventana);
        Dlg::Guion guion;
        std::unique_ptr<VentanaRegistro> f = c.abrir();
        f->show();
        ASSERT_TRUE(EventosX::Activa(f.get()));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->Contribuyente0; }));

        // The picker runs its own loop: what the user does in it is done from
        // there. The click on "Aceptar" is left to run, as a person's is, so
        // the register goes on from the picker's closing by itself.
        QString elegido, fallo = QStringLiteral("el buscador no se abrió");
        AlAbrirseModal(QStringLiteral("Frm_AgenBuscar"), [&](QWidget* w) {
            auto* picker = static_cast<Frm_AgenBuscar*>(w);
            QWidget* vista = picker->TDBGrid1->viewport();
            QModelIndex medio;
            // Listed and laid out (a window manager may still place and size
            // it): the middle of the list is a row other than the first.
            if (!EventosX::Activa(picker) || !EventosX::Esperar([&] {
                    medio = picker->TDBGrid1->indexAt(vista->rect().center());
                    return picker->isActiveWindow() && medio.isValid() && medio.row() > 0;
                })) {
                fallo = QStringLiteral("el buscador no quedó listo");
                return picker->reject();
            }
            if (!EventosX::Clic(vista) ||
                !EventosX::Esperar([&] { return picker->TDBGrid1->currentIndex().row() == medio.row(); })) {
                fallo = QStringLiteral("el clic en la fila no la eligió");
                return picker->reject();
            }
            elegido = medio.sibling(medio.row(), 0).data().toString();
            fallo.clear();
            const QPoint p = picker->Command2->mapToGlobal(picker->Command2->rect().center());
            auto* clic = new QProcess(qApp);
            QObject::connect(clic, &QProcess::finished, clic, &QObject::deleteLater);
            clic->start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
                        {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()),
                         QStringLiteral("click"), QStringLiteral("1")});
        }, 20000);
        ASSERT_TRUE(EventosX::Clic(f->Command1));
        ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
        ASSERT_TRUE(EventosX::Esperar([&] { return !qobject_cast<Frm_AgenBuscar*>(QApplication::activeModalWidget()); }));
        ASSERT_TRUE(EventosX::Activa(f.get()));
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("2012")));
        ASSERT_TRUE(EventosX::Esperar([&] { return !f->Fecha(0)->text().isEmpty() || f->Contribuyente0->text() != elegido; }));
        EXPECT_EQ(QApplication::focusWidget(), f->Fecha(0));
        EXPECT_EQ(f->Fecha(0)->text(), QStringLiteral("2012"));
        EXPECT_EQ(f->Contribuyente0->text(), elegido);
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
        f.reset();
    }
}

} // namespace
