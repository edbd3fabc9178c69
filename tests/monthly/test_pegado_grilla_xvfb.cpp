// Pastes into the monthly return's activities grid on a real X server, with
// the keys as the desktop delivers them: a base any of whose characters the
// grid's keys refuse (a minus sign, a letter, an exponent) is refused whole,
// never taken as another figure; a calculator's figure is taken to the cent;
// a line without an activity takes nothing.
#include "helper_mensual.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/VB.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PegadoGrillaX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 11, 20));
        AccesoDatos& d = base->Datos();
        const qlonglong cmd = Mensual::Contribuyente(d);
        const qlonglong cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        sid = Mensual::Retorno(d, cp01, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
        Mensual::LineaRetorno(d, sid, QStringLiteral("990001"), QStringLiteral("Com1:A"), 1000, 3);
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
    qlonglong sid = 0;
    std::unique_ptr<Frm_SID3> f;
};

TEST_F(PegadoGrillaX, APasteIntoTheBaseIsTakenWholeOrRefusedWhole)
{
    using namespace CalculoSid3;
    Dlg::Guion guion;
    f->vsIndexTab1->setCurrentIndex(0);
    for (int i = 0; i < f->Lst_Periodos->count(); ++i)
        if (f->Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() == sid) Tecleo::Elegir(f->Lst_Periodos, i);
    ASSERT_EQ(f->Sid_ID->text().toLongLong(), sid);
    Grilla& g = *f->TDBGrid1;
    ASSERT_TRUE(f->ArrayActividades.Value(1, ColCodigo).toString().isEmpty());
    const auto situar = [&](int fila, int col) {
        g.setFocus(Qt::OtherFocusReason);
        g.SetBookmark(fila);
        g.SetCol(col);
        return EventosX::Esperar([&] { return QApplication::focusWidget() == &g && !g.Editando(); });
    };
    QClipboard* portapapeles = QGuiApplication::clipboard();
    const QString mostrado = g.TextoCelda(0, ColBaseImp);

    // "2,5E+03" and "-2.500,5" by Ctrl+V on the base: the cell opens on what
    // it showed and keeps it; Escape gives it back as it was.
    for (const char* pegado : {"2,5E+03", "-2.500,5"}) {
        ASSERT_TRUE(situar(0, ColBaseImp));
        portapapeles->setText(QString::fromLatin1(pegado));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return g.Editando(); }));
        EXPECT_EQ(g.Text(), mostrado) << pegado;
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Escape")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return !g.Editando(); }));
        EXPECT_EQ(g.TextoCelda(0, ColBaseImp), mostrado) << pegado;
    }

    // "X1" by Shift+Insert over the selected text: refused, the text stays.
    ASSERT_TRUE(situar(0, ColBaseImp));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("F2"), QStringLiteral("ctrl+a")}));
    portapapeles->setText(QStringLiteral("X1"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("shift+Insert")}));
    EXPECT_EQ(g.Text(), mostrado);
    // A calculator's figure over it: taken and rounded to the cent as the cell is left.
    portapapeles->setText(QStringLiteral("1763668,285714285"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("shift+Insert"), QStringLiteral("Return")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return !g.Editando(); }));
    EXPECT_EQ(g.TextoCelda(0, ColBaseImp), QStringLiteral("1.763.668,29"));
    EXPECT_EQ(Importe(Numero(f->ArrayActividades.Value(0, ColBaseImp))), QStringLiteral("1.763.668,29"));

    // The line without an activity takes nothing.
    ASSERT_TRUE(situar(1, ColBaseImp));
    const QVariant vacia = f->ArrayActividades.Value(1, ColBaseImp);
    portapapeles->setText(QStringLiteral("500"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v"), QStringLiteral("Return")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return !g.Editando(); }));
    EXPECT_EQ(f->ArrayActividades.Value(1, ColBaseImp), vacia)
        << VB::CStr(f->ArrayActividades.Value(1, ColBaseImp)).toStdString();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
}

} // namespace
