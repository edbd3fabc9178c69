// The annual return's "Base Imp. Anual" on a real X server, typed and pasted
// with real key events: past what the cell takes it is emptied as a text that
// is no number is (never shown or stored as another figure); ten million and
// more that fits is kept to the cent and taxed from it.
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "helper_cp02.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/VB.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"
#include "support/SqliteCrudo.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace CP02;

namespace {

class ImportesCP02X : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2005, 3, 10));
        AccesoDatos& d = base->Datos();
        cmd = NuevoContribuyente(d);
        cp01 = NuevaInscripcion(d, cmd, QDate(2004, 1, 10));
        declaracion = NuevaDeclaracion(d, cp01, 2002, QStringLiteral("Original"));
        d.Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_Exento, "
                                  "CPIA_BaseImponible, CPIA_Alicuota, CPIA_NumEmp) VALUES (%1, '11', 'Com1:KIOSCO', "
                                  "0, 1000, 3, 1)")
                       .arg(declaracion),
                   QStringLiteral("OK"));
        principal.Cmd_ID->setText(QString::number(cmd));
        principal.Lab_Contribuyente_Selecc->setText(QStringLiteral("PEREZ JUAN"));
    }
    void TearDown() override
    {
        Entorno::FijarHoy(QDate());
        Modulos::Olvidar();
        if (base) ConBaseTemporal::TearDown();
    }
    PrincipalCP02 principal;
    qlonglong cmd = 0, cp01 = 0, declaracion = 0;
};

TEST_F(ImportesCP02X, ABasePastTheCellIsEmptiedAndOneThatFitsIsKept)
{
    Dlg::Guion guion;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_TRUE(EventosX::Activa(&f));
        f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->indexOf(f.TDBGrid1->parentWidget()));
        // Typed, key by key, then Tab; typed again over it with its grouping; pasted.
        const struct {
            const char* tecleado; // "" = pasted
            const char* mostrado;
        } casos[] = {
            {"99999999999999999", ""},
            {"12.345.678,91", "12.345.678,91"},
            {"", ""},
        };
        for (const auto& c : casos) {
            f.TDBGrid1->SetBookmark(0);
            f.TDBGrid1->SetCol(ColBase);
            f.TDBGrid1->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(EventosX::Esperar([&] { return f.TDBGrid1->hasFocus(); }));
            if (*c.tecleado) {
                ASSERT_TRUE(EventosX::Escribir(QString::fromLatin1(c.tecleado)));
            } else {
                QGuiApplication::clipboard()->setText(QStringLiteral("99999999999999999"));
                ASSERT_TRUE(EventosX::Escribir(QStringLiteral("1"))); // opens the cell's editor
                ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")}));
            }
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
            ASSERT_TRUE(EventosX::Esperar([&] { return f.TDBGrid1->Col() == ColAlicuota; })) << c.tecleado;
            EXPECT_EQ(f.TDBGrid1->TextoCelda(0, ColBase), QString::fromLatin1(c.mostrado)) << c.tecleado;
            const QVariant v = f.TablaImpAnual.Value(0, ColBase);
            if (*c.mostrado) {
                EXPECT_EQ(DosDecimales(v.toDouble()), QString::fromLatin1(c.mostrado));
                EXPECT_EQ(f.TDBGrid1->FooterText(ColZirodozo), QStringLiteral("370.370,37"));
            } else {
                EXPECT_EQ(VB::CStr(v), QString()) << c.tecleado;
            }
        }
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    }));
}

// A line stored with neither base nor tax, as a line brought from the
// registration is saved when nobody edits it, clicked into and out of,
// Tabbed and Entered through, opened and left: it keeps no tax (it once got
// 0,00). Typed, it gets its tax; its base emptied, 0,00.
TEST_F(ImportesCP02X, ALineNobodyEditedKeepsItsTaxEmpty)
{
    base->Datos().Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, "
                                          "CPIA_Exento, CPIA_Alicuota, CPIA_NumEmp) VALUES (%1, '33', "
                                          "'Com3:ALQUILER', 0, 3, 1)")
                               .arg(declaracion),
                           QStringLiteral("OK"));
    Dlg::Guion guion;
    EventosX::DobleClic doble; // clicks on one cell, however quick, are never a double click opening it
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_TRUE(EventosX::Activa(&f));
        f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->indexOf(f.TDBGrid1->parentWidget()));
        Grilla* g = f.TDBGrid1;
        auto en = [&](int fila, int col) {
            return EventosX::Esperar([&] { return g->Bookmark() == fila && g->Col() == col && !g->Editando(); });
        };
        auto clic = [&](int fila, int col) {
            const QModelIndex i = g->model()->index(fila, col);
            g->scrollTo(i);
            return EventosX::ClicEn(g->viewport(), g->visualRect(i).center()) && en(fila, col);
        };
        auto impuesto = [&] { return g->TextoCelda(1, ColZirodozo); };

        ASSERT_TRUE(clic(1, ColBase));
        ASSERT_TRUE(clic(0, ColActividad));
        EXPECT_EQ(impuesto(), QString()) << "clicked in and out";
        ASSERT_TRUE(clic(1, ColExento));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Tab"),
                                      QStringLiteral("shift+Tab"), QStringLiteral("Return")}));
        ASSERT_TRUE(en(2, ColAlicuota));
        EXPECT_EQ(impuesto(), QString()) << "Tab and Enter";
        ASSERT_TRUE(clic(1, ColBase));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("F2"), QStringLiteral("Tab")}));
        ASSERT_TRUE(en(1, ColAlicuota));
        EXPECT_EQ(impuesto(), QString()) << "opened and left";
        EXPECT_EQ(g->FooterText(ColZirodozo), QStringLiteral("0,00"));

        ASSERT_TRUE(clic(1, ColBase));
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("500")));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
        EXPECT_TRUE(EventosX::Esperar([&] { return impuesto() == QStringLiteral("15,00"); }))
            << impuesto().toStdString();
        ASSERT_TRUE(clic(1, ColBase));
        ASSERT_TRUE(EventosX::Teclas(
            {QStringLiteral("F2"), QStringLiteral("ctrl+a"), QStringLiteral("BackSpace"), QStringLiteral("Tab")}));
        ASSERT_TRUE(en(1, ColAlicuota));
        EXPECT_EQ(g->TextoCelda(1, ColBase), QString());
        EXPECT_EQ(impuesto(), QStringLiteral("0,00"));
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    }));
}

// The months grid's last column, "Imp. Depos. sin Recargos", holding 300,00:
// "1.2" typed and Enter, as a person types them, say why in a real box,
// answered by Enter, and the cell keeps its figure and the text in editing;
// "Salir" clicked then closes the window, whatever the cell holds, storing
// nothing.
TEST_F(ImportesCP02X, ARefusedDepositSaysWhyKeepsItsFigureAndSalirStillCloses)
{
    base->Datos().Ejecutar(QStringLiteral("INSERT INTO Cp02_AnticMin (CP02_ID, CPAM_Mes, CPAM_Retenciones, "
                                          "CPAM_Depos) VALUES (%1, '%2', 0, 300)")
                               .arg(declaracion)
                               .arg(NombreMes(0)),
                           QStringLiteral("OK"));
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    bool cerrada = false;
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_TRUE(EventosX::Activa(&f));
        f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->indexOf(f.TDBGrid2->parentWidget()));
        Grilla* g = f.TDBGrid2;
        const QModelIndex celda = g->model()->index(0, ColDepositos);
        g->scrollTo(celda);
        ASSERT_TRUE(EventosX::Esperar([&] { return g->isVisible() && g->visualRect(celda).isValid(); }));
        ASSERT_EQ(g->TextoCelda(0, ColDepositos), QStringLiteral("300,00"));
        const QString pie = g->FooterText(ColDepositos);
        ASSERT_TRUE(EventosX::ClicEn(g->viewport(), g->visualRect(celda).center()));
        ASSERT_TRUE(EventosX::Esperar([&] { return g->Bookmark() == 0 && g->Col() == ColDepositos; }));
        ASSERT_TRUE(EventosX::Escribir(QStringLiteral("1.2")));
        ASSERT_TRUE(EventosX::Esperar([&] { return g->Editando() && g->Text() == QStringLiteral("1.2"); }));
        const int cajas = EventosX::Cajas();
        EventosX::ResponderCaja();
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
        ASSERT_TRUE(EventosX::Esperar([&] {
            return EventosX::Cajas() == cajas + 1 && QApplication::activeModalWidget() == &f;
        }));
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{Grilla::AvisoNoCifra(QStringLiteral("1.2"), TituloColumna(2, ColDepositos))});
        EXPECT_TRUE(g->Editando());
        EXPECT_EQ(g->Text(), QStringLiteral("1.2"));
        EXPECT_EQ(VB::CDbl(VB::CStr(f.TablaAnticipo.Value(0, ColDepositos))), 300.0);
        EXPECT_EQ(g->FooterText(ColDepositos), pie);
        ASSERT_TRUE(EventosX::Clic(f.Cmd_Aceptar));
        cerrada = EventosX::Esperar([&] { return !f.isVisible(); });
    }));
    EXPECT_TRUE(cerrada);
    EXPECT_EQ(guion.Mensajes().size(), 1u) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("SELECT CPAM_Depos FROM Cp02_AnticMin")).toDouble(), 300.0);
}

// A new return of 2003, not saved, with February's base typed as 500 and
// "1.2" typed into March's: a click on "Período 2002 Original" in the list of
// stored returns says why in a real box, once, answered by Enter (the hand
// still on the button, or let go first), and loads nothing: the window still
// shows 2003, February's 500, March's text in editing with the focus, and
// nothing is stored.
TEST_F(ImportesCP02X, AClickOnTheStoredReturnsWhileACellIsRefusedSaysWhyAndLoadsNothing)
{
    Dlg::Guion guion;
    guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
    ASSERT_TRUE(ConVentanaCP02(principal, [&](Frm_CP02& f) {
        ASSERT_TRUE(EventosX::Activa(&f));
        // "Buscar" lists the stored returns over an empty window.
        f.Cmb_Buscar_Click();
        f.Entero(0)->setText(QStringLiteral("2003"));
        f.Cmd_AcepPeriodo_Click();
        ASSERT_EQ(f.Cbox_Buscar->count(), 1);
        f.vsIndexTab1->setCurrentIndex(f.vsIndexTab1->indexOf(f.TDBGrid2->parentWidget()));
        Grilla* g = f.TDBGrid2;
        ASSERT_TRUE(EventosX::Esperar([&] { return g->isVisible(); }));
        auto escribirEn = [&](int fila, const QString& texto) {
            const QModelIndex celda = g->model()->index(fila, ColBaseMes);
            g->scrollTo(celda);
            return EventosX::Esperar([&] { return g->visualRect(celda).isValid(); }) &&
                EventosX::ClicEn(g->viewport(), g->visualRect(celda).center()) &&
                EventosX::Esperar([&] { return g->Bookmark() == fila && g->Col() == ColBaseMes; }) &&
                EventosX::Escribir(texto) && EventosX::Esperar([&] { return g->Editando() && g->Text() == texto; });
        };
        ASSERT_TRUE(escribirEn(1, QStringLiteral("500")));
        ASSERT_TRUE(escribirEn(2, QStringLiteral("1.2")));
        ASSERT_EQ(VB::CDbl(VB::CStr(f.TablaAnticipo.Value(1, ColBaseMes))), 500.0);
        const QString pie = g->FooterText(ColBaseMes);
        for (const bool sostenido : {false, true}) {
            SCOPED_TRACE(sostenido ? "held while the box is answered" : "let go before");
            guion.Olvidar();
            const QRect fila = f.Cbox_Buscar->visualItemRect(f.Cbox_Buscar->item(0));
            ASSERT_TRUE(EventosX::ClicConCajaEn(f.Cbox_Buscar->viewport(), fila.center(), sostenido));
            ASSERT_TRUE(EventosX::Esperar([&] {
                QWidget* foco = QApplication::focusWidget();
                return QApplication::activeModalWidget() == &f && foco && g->isAncestorOf(foco);
            }));
            EXPECT_EQ(guion.Mensajes(),
                      QStringList{Grilla::AvisoNoCifra(QStringLiteral("1.2"), TituloColumna(2, ColBaseMes))});
            EXPECT_EQ(f.Entero(0)->text(), QStringLiteral("2003"));
            EXPECT_EQ(f.Cbox_Buscar->currentRow(), -1);
            ASSERT_TRUE(g->Editando());
            EXPECT_EQ(g->Bookmark(), 2);
            EXPECT_EQ(g->Text(), QStringLiteral("1.2"));
            EXPECT_EQ(VB::CDbl(VB::CStr(f.TablaAnticipo.Value(1, ColBaseMes))), 500.0);
            EXPECT_EQ(g->FooterText(ColBaseMes), pie);
        }
        // The next key types in the cell.
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("BackSpace")}));
        EXPECT_TRUE(EventosX::Esperar([&] { return g->Text() == QStringLiteral("1."); }));
        ASSERT_TRUE(EventosX::Clic(f.Cmd_Aceptar));
        EXPECT_TRUE(EventosX::Esperar([&] { return !f.isVisible(); }));
    }));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("CP02")), 1);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Cp02_AnticMin")), 0);
}

} // namespace
