// Pastes into the annual return's grids on a real X server, with the keys and
// the mouse as the desktop delivers them: Ctrl+V in a cell being typed and on
// a cell not in editing, Shift+Insert, the middle button in a cell's editor.
// Each goes through the grid's key filter as typing the same keys would; in
// an amount's cell a character those keys refuse (a minus sign, a letter, an
// exponent) refuses the whole paste, so no other figure and no negative is
// stored; a calculator's figure is taken to the cent; a line without an
// activity takes nothing.
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/VB.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

class PegadoX : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2005, 3, 10));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        if (base) ConBaseTemporal::TearDown();
    }
};

// The cell made current, its grid with the keyboard, nothing in editing.
void Situar(Grilla& g, int fila, int col)
{
    g.setFocus(Qt::OtherFocusReason);
    g.SetBookmark(fila);
    g.SetCol(col);
    ASSERT_TRUE(EventosX::Esperar([&] { return QApplication::focusWidget() == &g && !g.Editando(); }));
}

// Counts the middle-button releases the program has handled.
class SueltasMedias : public QObject {
public:
    SueltasMedias() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        if (obj->isWidgetType() && ev->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(ev)->button() == Qt::MiddleButton)
            ++n;
        return false;
    }
    int n = 0;
};

// A middle click at the centre of `control`, as the mouse gives it; returns
// once the program has handled its release.
bool ClicMedio(QWidget* control, SueltasMedias& sueltas)
{
    const int antes = sueltas.n;
    const QPoint p = control->mapToGlobal(control->rect().center());
    QProcess x;
    x.start(QStandardPaths::findExecutable(QStringLiteral("xdotool")),
            {QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y()), QStringLiteral("click"),
             QStringLiteral("2")});
    const bool hecho = EventosX::Esperar([&] { return x.state() == QProcess::NotRunning; });
    return hecho && x.exitCode() == 0 && EventosX::Esperar([&] { return sueltas.n > antes; });
}

TEST_F(PegadoX, PastesIntoTheAnnualGridsAreTakenWholeOrRefusedWhole)
{
    using namespace CP02;
    AccesoDatos& d = base->Datos();
    const qlonglong cmd = NuevoContribuyente(d);
    const qlonglong cp01 = NuevaInscripcion(d, cmd, QDate(2004, 1, 10));
    NuevaActividad(d, 1, cp01, QStringLiteral("11"), QStringLiteral("KIOSCO"), QDate(2001, 2, 1));
    PrincipalCP02 principal;
    principal.Cmd_ID->setText(QString::number(cmd));
    principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    Dlg::Guion guion;
    QClipboard* portapapeles = QGuiApplication::clipboard();
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        f.Cmd_Alta_Click();
        f.Entero(0)->setText(QStringLiteral("2004"));
        f.Cmd_AcepPeriodo_Click();
        f.NumEmpleados->setText(QStringLiteral("7"));
        f.vsIndexTab1->setCurrentIndex(1);
        ASSERT_TRUE(EventosX::Activa(&f));
        Grilla& g1 = *f.TDBGrid1;

        // Line 1's base: 1 typed, Ctrl+A, Ctrl+V "1,5E+06" and "-1000": the
        // cell keeps its 1; then a calculator's figure, Enter.
        Situar(g1, 0, ColBase);
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("1")));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a")}));
        for (const char* otro : {"1,5E+06", "-1000"}) {
            portapapeles->setText(QString::fromLatin1(otro));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v")}));
            EXPECT_EQ(g1.Text(), QStringLiteral("1")) << otro;
        }
        portapapeles->setText(QStringLiteral("1763668,285714285"));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return g1.Text() == QLatin1String("1763668,285714285"); }))
            << g1.Text().toStdString();
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return !g1.Editando(); }));
        EXPECT_EQ(g1.TextoCelda(0, ColBase), QStringLiteral("1.763.668,29"));
        EXPECT_EQ(VB::CStr(f.TablaImpAnual.Value(0, ColBase)), VB::CStr(1763668.29));
        // The line's employees, needed to save it.
        Situar(g1, 0, ColNumEmp);
        portapapeles->setText(QStringLiteral("7"));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v"), QStringLiteral("Tab")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return VB::CStr(f.TablaImpAnual.Value(0, ColNumEmp)) == "7"; }));
        const QString total = g1.FooterText(ColBase);

        // A base pasted by Shift+Insert on the line without an activity: nothing goes in.
        Situar(g1, 1, ColBase);
        portapapeles->setText(QStringLiteral("4000"));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("shift+Insert"), QStringLiteral("Return")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return !g1.Editando(); }));
        EXPECT_TRUE(VB::CStr(f.TablaImpAnual.Value(1, ColBase)).isEmpty());
        EXPECT_EQ(g1.FooterText(ColBase), total);

        // The months: "-77" by Ctrl+V on the deposits cell opens it and puts
        // nothing in; "77" then goes in; Enter keeps the cursor there.
        f.vsIndexTab1->setCurrentIndex(2);
        Grilla& g2 = *f.TDBGrid2;
        Situar(g2, 6, ColDepositos);
        portapapeles->setText(QStringLiteral("-77"));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return g2.Editando(); }));
        EXPECT_EQ(g2.Text(), QString());
        portapapeles->setText(QStringLiteral("77"));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+v")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return g2.Text() == QLatin1String("77"); })) << g2.Text().toStdString();
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return !g2.Editando(); }));
        EXPECT_EQ(VB::CDbl(VB::CStr(f.TablaAnticipo.Value(6, ColDepositos))), 77);

        // The middle button in a cell's editor pastes the selection: "ABC"
        // and "-12,5" into an amount put nothing in, "12,5" goes in.
        if (portapapeles->supportsSelection()) {
            Situar(g2, 7, ColBaseMes);
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("F2")}));
            ASSERT_TRUE(EventosX::Esperar([&] { return g2.Editando(); }));
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            SueltasMedias sueltas;
            portapapeles->setText(QStringLiteral("ABC"), QClipboard::Selection);
            ASSERT_TRUE(ClicMedio(editor, sueltas));
            EXPECT_EQ(g2.Text(), QString());
            portapapeles->setText(QStringLiteral("-12,5"), QClipboard::Selection);
            ASSERT_TRUE(ClicMedio(editor, sueltas));
            EXPECT_EQ(g2.Text(), QString());
            portapapeles->setText(QStringLiteral("12,5"), QClipboard::Selection);
            ASSERT_TRUE(ClicMedio(editor, sueltas));
            ASSERT_TRUE(EventosX::Esperar([&] { return g2.Text() == QLatin1String("12,5"); }))
                << g2.Text().toStdString();
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
            ASSERT_TRUE(EventosX::Esperar([&] { return !g2.Editando(); }));
            EXPECT_EQ(VB::CDbl(VB::CStr(f.TablaAnticipo.Value(7, ColBaseMes))), 12.5);
        }

        guion.Olvidar();
        f.Cmd_Guardar->click();
        QApplication::processEvents();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    }));
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(
        c.Valor(QStringLiteral("Select CPIA_BaseImponible from Cp02_ImpAnual where CPIA_Codigo = '11'")).toDouble(),
        1763668.29);
    EXPECT_EQ(c.Valor(QStringLiteral("Select count(*) from Cp02_ImpAnual where CPIA_BaseImponible < 0")).toInt(), 0);
    EXPECT_EQ(c.Valor(QStringLiteral("Select count(*) from Cp02_AnticMin where CPAM_Depos < 0")).toInt(), 0);
    EXPECT_EQ(c.Valor(QStringLiteral("Select sum(CPAM_Depos) from Cp02_AnticMin")).toDouble(), 77);
}

} // namespace
