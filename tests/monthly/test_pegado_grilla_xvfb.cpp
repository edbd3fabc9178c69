// Pastes into the monthly return's activities grid on a real X server, with
// the keys as the desktop delivers them: the grid's key filter drops what
// typing would (a minus sign, a letter), and a line without an activity takes
// nothing.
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

TEST_F(PegadoGrillaX, APasteIntoTheActivitiesDropsWhatTypingWould)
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

    // "-2.500,5" by Ctrl+V on the base: the minus sign is dropped.
    ASSERT_TRUE(situar(0, ColBaseImp));
    portapapeles->setText(QStringLiteral("-2.500,5"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return g.Editando() && g.Text() == QLatin1String("2.500,5"); }))
        << g.Text().toStdString();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return !g.Editando(); }));
    EXPECT_EQ(VB::CDbl(VB::CStr(f->ArrayActividades.Value(0, ColBaseImp))), 2500.5);

    // Letters typed, then "X1" by Shift+Insert over them: only the digit goes in.
    ASSERT_TRUE(situar(0, ColBaseImp));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("F2"), QStringLiteral("ctrl+a")}));
    portapapeles->setText(QStringLiteral("X1"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("shift+Insert")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return g.Editando() && g.Text() == QLatin1String("1"); }))
        << g.Text().toStdString();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Escape")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return !g.Editando(); }));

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
