// Boxes given their longest text show it whole: they ask its room of their
// window, keep it when the window has to shrink to fit the screen (the other
// boxes give way first, on every page), and take a smaller font, down to four
// fifths, where the room is not there.
#include "platform/AnchoTextos.h"
#include "platform/Grilla.h"
#include "platform/Regional.h"
#include "platform/Ventana.h"
#include "support/Captura.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

const QStringList kNaturalezas = {"1 - SOCIEDAD ANONIMA", "2 - SOCIEDAD DE RESPONSABILIDAD LIMITADA",
                                  "12 - UNION TRANSITORIA DE EMPRESAS"};

QComboBox* Combo(QWidget* padre)
{
    auto* c = new QComboBox(padre);
    c->setObjectName(QStringLiteral("Naturaleza"));
    c->setEditable(true);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(14);
    AnchoParaElMasLargo(c);
    // Filled after it was sized, as a window fills its lists on loading.
    c->addItems(kNaturalezas);
    return c;
}

} // namespace

// A window whose hidden page asks more width than the screen has: it opens
// inside the screen with every box at least at its minimum (none squeezed
// under it), and the legal form, on the page shown, whole.
TEST(AnchosTextos, TheLongestItemKeepsItsRoomWhenTheWindowShrinksToTheScreen)
{
    const int pantalla = QApplication::primaryScreen()->availableGeometry().width();
    Ventana v;
    auto* raiz = new QVBoxLayout(&v);
    auto* tab = new QTabWidget(&v);
    raiz->addWidget(tab);
    auto* p0 = new QWidget;
    auto* f0 = new QHBoxLayout(p0);
    f0->addWidget(new QLabel(QStringLiteral("Naturaleza Jurídica"), p0));
    QComboBox* combo = Combo(p0);
    f0->addWidget(combo);
    f0->addStretch(1);
    tab->addTab(p0, QStringLiteral("Personas"));
    auto* p1 = new QWidget;
    auto* f1 = new QHBoxLayout(p1);
    QList<QLineEdit*> cajas;
    for (int i = 0; i < 12; ++i) {
        auto* e = new QLineEdit(p1);
        e->setMinimumWidth(pantalla / 8); // 12 of them: half as wide again as the screen
        f1->addWidget(e);
        cajas << e;
    }
    tab->addTab(p1, QStringLiteral("Domicilio"));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_LE(v.frameGeometry().width(), pantalla);
    EXPECT_EQ(combo->font().pointSizeF(), v.font().pointSizeF());
    EXPECT_TRUE(TextosCortados(&v).isEmpty()) << TextosCortados(&v).join(QLatin1Char('\n')).toStdString();
    tab->setCurrentIndex(1);
    QApplication::processEvents();
    for (QLineEdit* e : cajas) EXPECT_GE(e->width(), e->minimumWidth());
}

// Where its window leaves it less room, the box's font shrinks as far as
// needed, never below four fifths of the window's, and comes back with the room.
TEST(AnchosTextos, ABoxWithoutRoomTakesASmallerFont)
{
    QWidget w;
    QComboBox* combo = Combo(&w);
    const QFont base = combo->font();
    const int pide = combo->minimumWidth();
    ASSERT_GT(pide, AnchoParaMostrar(combo, kNaturalezas[0]));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    struct Caso {
        const char* nombre;
        double ancho; // part of the room it asks
        bool menor, entero;
    };
    const Caso casos[] = {
        {"its room", 1.0, false, true},
        {"a little less", 0.92, true, true},
        {"half", 0.5, true, false},
        {"its room again", 1.0, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        combo->setMinimumWidth(0);
        combo->setFixedWidth(int(pide * c.ancho));
        QApplication::processEvents();
        const double tam = combo->font().pointSizeF();
        EXPECT_EQ(tam < base.pointSizeF(), c.menor) << tam;
        EXPECT_GE(tam, base.pointSizeF() * 0.8 - 0.01);
        EXPECT_EQ(TextosCortados(&w).isEmpty(), c.entero) << TextosCortados(&w).join(QLatin1Char('\n')).toStdString();
    }
}

namespace {

// A grid as the credit-note lists have it: columns of 1000 twips, an amount
// at its capacity, a date and a name, with a footer total.
struct GrillaDePrueba {
    XArrayDB datos{0, 2, 0, 3};
    QWidget w;
    Grilla* g = new Grilla(&w);
    GrillaDePrueba()
    {
        g->SetArray(&datos);
        const char* titulos[] = {"Contribuyente", "Fecha Inicio", "Imp. Crédito", "Importe"};
        for (int c = 0; c < 4; ++c) {
            g->Columna(c).Caption = QString::fromUtf8(titulos[c]);
            g->Columna(c).Width = 67;
        }
        g->Columna(0).Elastica = true;
        g->Columna(1).Muestras = {QStringLiteral("00/00/0000")};
        for (int c : {2, 3}) g->Columna(c).Muestras = {QStringLiteral("999.999.999,99")};
        g->SetColumnFooters(true);
        g->SetFooterText(2, QStringLiteral("2.999.999.999,97"));
        g->AplicarColumnas();
        for (int f = 0; f < 3; ++f) {
            datos.SetValue(f, 0, QStringLiteral("PEREZ JUAN"));
            datos.SetValue(f, 1, QStringLiteral("05/11/2004"));
            datos.SetValue(f, 2, QStringLiteral("999.999.999,99"));
            datos.SetValue(f, 3, QStringLiteral("12.500,00"));
        }
        g->ReBind();
    }
    // The room the columns take.
    int Toman() const
    {
        int s = 0;
        for (int c = 0; c < 4; ++c) s += g->columnWidth(c);
        return s;
    }
    void Ancho(int viewport)
    {
        g->setFixedSize(viewport + g->width() - g->viewport()->width(), 200);
        QApplication::processEvents();
    }
};

} // namespace

// Columns as wide as their longest values, captions and footer need, however
// narrow the window made them; the name takes what the frame leaves; a frame
// a little too narrow takes a smaller font (never below four fifths), one far
// too narrow keeps the font and scrolls; the room back, the font back.
TEST(AnchosTextos, GridColumnsTakeTheRoomTheirContentNeeds)
{
    GrillaDePrueba p;
    p.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.w));
    const QFont base = p.g->font();
    p.Ancho(900);
    EXPECT_GE(p.g->columnWidth(3), AnchoParaCelda(p.g, QStringLiteral("999.999.999,99")));
    EXPECT_GE(p.g->columnWidth(1), AnchoParaTitulo(p.g, 1));
    EXPECT_EQ(p.Toman(), p.g->viewport()->width()); // the name took the rest
    EXPECT_TRUE(ColumnasCortadas(p.g).isEmpty()) << ColumnasCortadas(p.g).join('\n').toStdString();
    // What they ask at the grid's own font: the name no more than its caption.
    const int pide = p.Toman() - p.g->columnWidth(0) + qMax(67, AnchoParaTitulo(p.g, 0));
    ASSERT_EQ(p.g->font(), base);
    struct Caso {
        const char* nombre;
        double ancho;
        bool menor, barra;
    };
    const Caso casos[] = {
        {"its room", 1.0, false, false},
        {"a little less", 0.92, true, false},
        {"half", 0.5, false, true},
        {"its room again", 1.0, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        p.Ancho(int(pide * c.ancho));
        const double tam = p.g->font().pointSizeF();
        EXPECT_EQ(tam < base.pointSizeF(), c.menor) << tam;
        EXPECT_GE(tam, base.pointSizeF() * 0.8 - 0.01);
        EXPECT_EQ(p.g->horizontalScrollBar()->maximum() > 0, c.barra);
        EXPECT_TRUE(ColumnasCortadas(p.g).isEmpty()) << ColumnasCortadas(p.g).join('\n').toStdString();
    }
}

// A header that wraps its captions breaks them between words only, and is as
// high as their lines need; the check sees a caption broken inside a word.
TEST(AnchosTextos, AWrappingHeaderBreaksCaptionsBetweenWords)
{
    GrillaDePrueba p;
    p.g->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    p.g->Columna(3).Caption = QStringLiteral("Anticipo Determinado");
    p.g->AplicarColumnas();
    p.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&p.w));
    p.Ancho(900);
    EXPECT_TRUE(ColumnasCortadas(p.g).isEmpty()) << ColumnasCortadas(p.g).join('\n').toStdString();
    EXPECT_LT(p.g->columnWidth(3), AnchoParaCelda(p.g, QStringLiteral("Anticipo Determinado")));
    // Narrower than its longest word, as a fixed width would have left it.
    p.g->setColumnWidth(3, AnchoParaTitulo(p.g, 3) - 12);
    EXPECT_FALSE(ColumnasCortadas(p.g).isEmpty());
}

// A caption showing a name too long for its line: a smaller font first, never
// below four fifths, then more lines broken between words; never cut.
TEST(AnchosTextos, ACaptionOfAValueIsNeverCut)
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* banda = new QLabel(&w);
    l->addWidget(banda);
    l->addStretch(1);
    const QFont base = banda->font();
    EtiquetaEntera(banda);
    w.setMinimumHeight(300);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QString nombre =
        QStringLiteral("  TRANSPORTES Y SERVICIOS INTEGRALES DEL SUR Y DE LA COSTA ATLANTICA SOCIEDAD ANON");
    banda->setText(nombre);
    EtiquetaEntera(banda);
    const int entero = QFontMetrics(base).horizontalAdvance(nombre) + 2 * banda->frameWidth() + 4;
    struct Caso {
        const char* nombre;
        double ancho;
        bool menor, lineas;
    };
    const Caso casos[] = {{"its room", 1.0, false, false},
                          {"a little less", 0.9, true, false},
                          {"half", 0.5, true, true},
                          {"its room again", 1.0, false, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        w.setFixedWidth(int(entero * c.ancho) + 2 * l->contentsMargins().left());
        QApplication::processEvents();
        const double tam = banda->font().pointSizeF();
        EXPECT_EQ(tam < base.pointSizeF(), c.menor) << tam;
        EXPECT_GE(tam, base.pointSizeF() * 0.8 - 0.01);
        EXPECT_EQ(banda->wordWrap(), c.lineas);
        EXPECT_TRUE(TextosCortados(&w).isEmpty()) << TextosCortados(&w).join('\n').toStdString();
    }
}

// A figure box asks the room of its field's widest figure, grouped as the
// regional profile shows amounts, its sign counted where it may be negative:
// the widest of them is shown whole, with room to spare for no more.
TEST(AnchosTextos, AFigureBoxHoldsItsWidestFigure)
{
    Regional::Alcance propio{Regional::Perfil{}};
    EXPECT_TRUE(CifrasMasAnchas(12, 2, true).contains(QStringLiteral("-999.999.999.999,99")));
    EXPECT_TRUE(CifrasMasAnchas(13).contains(QStringLiteral("8.888.888.888.888,88")));
    EXPECT_TRUE(CifrasMasAnchas(6, 4, true).contains(QStringLiteral("-000.000,0000")));
    EXPECT_TRUE(CifrasMasAnchas(3, 0).contains(QStringLiteral("999")));
    Regional::Perfil ingles;
    ingles.separadorDecimal = QStringLiteral(".");
    ingles.separadorMiles = QStringLiteral(",");
    {
        Regional::Alcance otro{ingles};
        EXPECT_TRUE(CifrasMasAnchas(7).contains(QStringLiteral("9,999,999.99")));
    }

    QWidget ventana;
    auto* lay = new QHBoxLayout(&ventana);
    auto* caja = new QLineEdit(&ventana);
    lay->addWidget(caja);
    lay->addStretch(1);
    AnchoParaCifra(caja, 12, 2, true);
    ventana.show();
    QApplication::processEvents();
    caja->setText(QStringLiteral("-999.999.999.999,99"));
    EXPECT_FALSE(TextoMasAnchoQueLaCaja(caja)) << caja->width();
    RevisarTextos(&ventana, QStringLiteral("cifra"));
    // Not a width taken from elsewhere: a figure of more digits would not fit.
    caja->setText(QStringLiteral("-999.999.999.999.999,99"));
    EXPECT_TRUE(TextoMasAnchoQueLaCaja(caja)) << caja->width();
}
