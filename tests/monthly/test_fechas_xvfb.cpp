// The monthly return's due date on a real X server, typed with real key
// events: a date refused by its check (a real message box) stays in its box
// with the interest and the total it had; typed again as it was it is no
// change of the sworn date, as another day it is reminded of, as a day of
// another month the proposed one comes back. Each case is then printed from
// the window's button, and the stored row holds the figures shown.
#include "helper_mensual.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FechaJet.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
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
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        // No due date yet, as a new period leaves it: the dates page proposes one.
        sid = Mensual::Retorno(d, cp01, 10, 2003, QDate(), QDate(2003, 11, 20));
        Mensual::LineaRetorno(d, sid, "11111", "Com1:VENTA DE ROPA", 3000, 3);
        Mensual::LineaRetorno(d, sid, "22222", "Com1:KIOSCO", 1000, 1.5);
        indice(QDate(2003, 11, 17), 130.0);
        indice(QDate(2003, 11, 18), 131.0);
        indice(QDate(2003, 11, 20), 132.0);
    }
    void TearDown() override
    {
        f.reset();
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        MiModulo::MiPath.clear();
        if (base) ConBaseTemporal::TearDown();
    }
    void indice(const QDate& dia, double valor)
    {
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("Update Indices Set Indice = %1 Where Fecha = %2").arg(valor).arg(FechaJet::Numero(dia))));
    }
    void abrir()
    {
        f = Mensual::Ventana(cmd, cp01);
        f->resize(900, 700);
        f->show();
        ASSERT_TRUE(EventosX::Activa(f.get()));
    }
    // Focus on a box, then everything in it replaced by the keys of `texto`, then Tab.
    static bool escribir(const QString& texto)
    {
        return EventosX::Teclas({QStringLiteral("Home"), QStringLiteral("shift+End")}) && EventosX::Escribir(texto) &&
            EventosX::Teclas({QStringLiteral("Tab")});
    }
    qlonglong cmd = 0, cp01 = 0, sid = 0;
    std::unique_ptr<Frm_SID3> f;
};

TEST_F(FechasX, ARefusedDueDateKeepsItsTextAndTheFiguresWhateverIsTypedNext)
{
    struct Caso {
        const char* nombre;
        const char* tecleado;
        const char* aviso; // the start of the one message leaving the box gives, or none
        const char* vto;
        const char* interes;
        const char* total;
        double interesGuardado, totalGuardado;
    };
    // Balance 105,00: index 130 on the 17th and 131 on the 18th, payment on the 20th at 132.
    const Caso casos[] = {
        {"same date", "17/11/2003", nullptr, "17/11/2003", "2,10", "107,10", 2.1, 107.1},
        {"another day", "18/11/2003", "Recuerde que ud. está completando", "18/11/2003", "1,05", "106,05", 1.05,
         106.05},
        {"another month", "17/12/2003", "Ud. solo puede modificar el día de vencimiento.", "17/11/2003", "2,10",
         "107,10", 2.1, 107.1},
    };
    const QString formato = QStringLiteral("El formato para la fecha es: 20/11/2003");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("Update Form_Sid3 Set Sid_Fh_Vto = NULL, Sid_Interes = NULL, Sid_Total_Depositar = NULL, "
                           "Sid_Importe_Pagado = NULL Where Sid_ID = %1")
                .arg(sid)));
        Dlg::Guion guion;
        guion.cajaReal = [&](const Dlg::Pregunta& p) { return p.texto == formato; };
        abrir();
        f->vsIndexTab1->setCurrentIndex(2);
        ASSERT_TRUE(EventosX::Esperar([&] { return f->FechaVto->isVisible(); }));
        ASSERT_EQ(f->FechaVto->text(), QStringLiteral("17/11/2003"));
        ASSERT_EQ(f->Interes->text(), QStringLiteral("2,10"));
        ASSERT_EQ(f->TotalContrib->text(), QStringLiteral("107,10"));

        // The deposit first, by a click in its box.
        ASSERT_TRUE(EventosX::Clic(f->ImporteDepositado));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->ImporteDepositado; }));
        ASSERT_TRUE(escribir(QStringLiteral("100")));
        ASSERT_TRUE(EventosX::Esperar([&] { return f->ImporteDepositado->text() == QStringLiteral("100,00"); }));

        ASSERT_TRUE(EventosX::Clic(f->FechaVto));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->FechaVto; }));
        guion.Olvidar();
        const int antes = EventosX::Cajas();
        EventosX::ResponderCaja();
        ASSERT_TRUE(escribir(QStringLiteral("31/11/2003")));
        ASSERT_TRUE(EventosX::Esperar([&] { return EventosX::Cajas() > antes && !QApplication::activeModalWidget(); }));
        ASSERT_EQ(guion.Mensajes(), QStringList{formato});
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == f->FechaVto; }));
        EXPECT_EQ(f->FechaVto->text(), QStringLiteral("31/11/2003"));
        EXPECT_EQ(f->Interes->text(), QStringLiteral("2,10"));
        EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("107,10"));

        guion.Olvidar();
        ASSERT_TRUE(escribir(QString::fromUtf8(c.tecleado)));
        ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() != f->FechaVto; }));
        const QStringList m = guion.Mensajes();
        if (c.aviso) {
            ASSERT_EQ(m.size(), 1) << m.join(QStringLiteral(" | ")).toStdString();
            EXPECT_TRUE(m[0].startsWith(QString::fromUtf8(c.aviso))) << m[0].toStdString();
        } else {
            EXPECT_TRUE(m.isEmpty()) << m.join(QStringLiteral(" | ")).toStdString();
        }
        EXPECT_EQ(f->FechaVto->text(), QString::fromLatin1(c.vto));
        EXPECT_EQ(f->Interes->text(), QString::fromLatin1(c.interes));
        EXPECT_EQ(f->TotalContrib->text(), QString::fromLatin1(c.total));

        // Printed by a click on the window's button; "Sí" to the deposit that differs from the total.
        const QString pdf = base->Carpeta() + QStringLiteral("/x.pdf");
        Entorno::FijarRnd([] { return 0.25; });
        guion.Olvidar();
        guion.Impresora([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        ASSERT_TRUE(EventosX::Clic(f->Cmd_Imprimir));
        ASSERT_TRUE(EventosX::Esperar([&] { return f->Cmd_PreviewPrint()->isVisible(); }))
            << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(guion.Mensajes().filter(QStringLiteral("importe distinto")).size(), 1);
        EXPECT_EQ(f->VSPrinter1()->PageCount(), 1);
        const auto fila = base->Crudo().Filas(
            QStringLiteral("Select Sid_Interes, Sid_Total_Depositar from Form_Sid3 Where Sid_ID = %1").arg(sid));
        ASSERT_EQ(fila.size(), 1u);
        ASSERT_FALSE(fila[0][0].isNull());
        ASSERT_FALSE(fila[0][1].isNull());
        EXPECT_DOUBLE_EQ(fila[0][0].toDouble(), c.interesGuardado);
        EXPECT_DOUBLE_EQ(fila[0][1].toDouble(), c.totalGuardado);
        f.reset();
    }
}

} // namespace
