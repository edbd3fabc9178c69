// The checks before saving and printing a filing: CUIT numbers of a company
// and its responsables, the activity dates of the businesses and of the store
// opening, on a stand-in of the registration window's controls.
#include "platform/Dialogos.h"
#include "platform/Grilla.h"
#include "platform/MaskEdBox.h"
#include "platform/Regional.h"
#include "platform/Ventana.h"
#include "registration/ArrayActividades.h"
#include "registration/ControlesCP01.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ControlesCP01;

namespace {
// Three different CUITs; the rule tests rely only on their being unequal to each other and to the
// empty string.
const QString k1 = "20-12345678-6", k2 = "27-23456789-1", k3 = "30-34567890-2";

// The controls the checks read, named as the registration window names them.
struct VentanaPrueba {
    QWidget w;
    // One array per grid, bound to TDBGrid1 to TDBGrid4 in order. Grid 4 is the store opening's,
    // the one Control_Campos_Apertura reads.
    XArrayDB arrays[4];
    QLabel* personas;
    // cuit[0] is the company and cuit[i] is Responsable i, the same order RevisarCUITs takes its
    // six values in.
    MaskEdBox* cuit[6];
    // The tabs are vsIndexTab1 to vsIndexTab3. On vsIndexTab2, Responsable n is page n-1. On
    // vsIndexTab3, Comercio n is page n-1, as the tests below show.
    QTabWidget* tab[3];
    // The start date boxes of the businesses. As the last test shows, inicio[0] goes with grid 1
    // (Comercio 1) and inicio[1] with grid 2 (Comercio 2).
    QLineEdit* inicio[3];

    VentanaPrueba()
    {
        personas = new QLabel("JURIDICAS", &w);
        personas->setObjectName("Lab_Personas");
        for (int i = 0; i < 6; ++i) {
            cuit[i] = new MaskEdBox(&w);
            cuit[i]->setObjectName(NombreControl("CUIT", i));
        }
        const int paginas[3] = {4, 5, 4};
        for (int t = 0; t < 3; ++t) {
            tab[t] = new QTabWidget(&w);
            tab[t]->setObjectName(QString("vsIndexTab%1").arg(t + 1));
            // Each tab's text is its page index, which is how the window test reads which page is
            // current.
            for (int p = 0; p < paginas[t]; ++p) tab[t]->addTab(new QWidget, QString::number(p));
        }
        const int cajas[3] = {5, 52, 53};
        for (int n = 0; n < 3; ++n) {
            inicio[n] = new QLineEdit(&w);
            inicio[n]->setObjectName(NombreControl("Fecha", cajas[n]));
        }
        for (int g = 0; g < 4; ++g) {
            // Sized before the grid gets it. Rows can then be written at any index the sizing
            // allows; the date test writes row 9.
            Actividades::Dimensionar(arrays[g]);
            auto* grilla = new Grilla(&w);
            grilla->setObjectName(QString("TDBGrid%1").arg(g + 1));
            grilla->SetArray(&arrays[g]);
        }
    }
    // grilla counts from 1, as in the TDBGrid names. An omitted cese leaves the end date empty.
    void Fila(int grilla, int fila, const QString& codigo, const QString& inicioAct, const QString& cese = QString())
    {
        XArrayDB& a = arrays[grilla - 1];
        a.SetValue(fila, Actividades::Codigo, codigo);
        a.SetValue(fila, Actividades::Fecha, inicioAct);
        a.SetValue(fila, Actividades::FhCese, cese);
    }
};
} // namespace

TEST(ControlesCUIT, OrdenDeLasReglas)
{
    // Responsables 1 and 4 share one CUIT, 2 and 3 another: 1 and 4 is told first.
    Fallo f = RevisarCUITs("JURIDICAS", {k3, k1, k2, k2, k1, ""});
    // The page is that of the second responsable named, counted from zero: Responsable 4 is page
    // 3. The pair 1/4 is told although 2/3 also clash.
    EXPECT_EQ(f.mensaje, "Error: El N° de CUIT del Responsable 1 es igual al del Responsable 4...");
    EXPECT_EQ(f.pagina, 3);
    // The kind of person is matched without regard to case: "juridicas" is still checked as a
    // legal person.
    f = RevisarCUITs("juridicas", {k3, k1, k2, k2, "", ""});
    EXPECT_EQ(f.mensaje, "Error: El N° de CUIT del Responsable 2 es igual al del Responsable 3...");
    EXPECT_EQ(f.pagina, 2);
    // Responsables 4 and 5 clash, and the page is 4, that of Responsable 5.
    f = RevisarCUITs("JURIDICAS", {k3, k1, "", "", k2, k2});
    EXPECT_EQ(f.mensaje, "Error: El N° de CUIT del Responsable 4 es igual al del Responsable 5...");
    EXPECT_EQ(f.pagina, 4);
    // Responsables 1 and 2 clash, giving page 1, that of Responsable 2.
    f = RevisarCUITs("JURIDICAS", {k3, k1, k1, "", "", ""});
    EXPECT_EQ(f.pagina, 1);
}

TEST(ControlesCUIT, EmpresaSoloContraLosTresPrimeros)
{
    // Empty company and empty responsable 1 count as equal.
    Fallo f = RevisarCUITs("JURIDICAS", {"", "", k2, k3, "", ""});
    EXPECT_EQ(f.mensaje, "Error: El N° de CUIT de la empresa es igual al del Responsable 1/2/3...");
    // A clash between the company and its first three responsables is sent to page 1.
    EXPECT_EQ(f.pagina, 1);
    // The company equals Responsable 3 here, which is refused.
    EXPECT_TRUE(RevisarCUITs("JURIDICAS", {k3, k1, k2, k3, "", ""}).Hay());
    // Responsable 4 may carry the company's CUIT; empty responsables are never equal.
    EXPECT_FALSE(RevisarCUITs("JURIDICAS", {k3, k1, k2, "", k3, ""}).Hay());
    // A natural person is never refused for CUITs.
    EXPECT_FALSE(RevisarCUITs("FISICAS", {k1, k1, k1, k1, k1, k1}).Hay());
    EXPECT_FALSE(RevisarCUITs("FISICAS", {"", "", "", "", "", ""}).Hay());
}

TEST(ControlesCUIT, LaVentanaMuestraLaPaginaDelResponsable)
{
    Regional::Alcance perfil(Regional::Perfil::Propio());
    // guion collects every message the checks show, read back through Mensajes and Ultima.
    Dlg::Guion guion;
    VentanaPrueba v;
    const QString cuits[6] = {k3, k1, k2, k2, k1, ""};
    for (int i = 0; i < 6; ++i) v.cuit[i]->SetText(cuits[i]);
    v.tab[0]->setCurrentIndex(2);
    // The check returns false on the CUIT clash, shows the message with an OK button only, and
    // turns vsIndexTab1 back to page 0 from page 2.
    EXPECT_FALSE(Control_Campos_Excluyente(&v.w));
    EXPECT_EQ(guion.Mensajes(), QStringList{"Error: El N° de CUIT del Responsable 1 es igual al del Responsable 4..."});
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbOKOnly);
    EXPECT_EQ(v.tab[0]->currentIndex(), 0);
    EXPECT_EQ(v.tab[1]->tabText(v.tab[1]->currentIndex()), "3"); // "Responsable 4"

    v.personas->setText("FISICAS");
    // Olvidar clears what was recorded, so the natural-person run is judged on its own.
    guion.Olvidar();
    EXPECT_TRUE(Control_Campos_Excluyente(&v.w));
    EXPECT_TRUE(guion.Preguntas().empty());
}

TEST(ControlesFechas, ReglasDeLosComercios)
{
    Regional::Alcance perfil(Regional::Perfil::Propio());
    struct Caso {
        const char* inicioCom;
        const char* inicio;
        const char* cese;
        const char* mensaje;
    };
    // Each case passes the first rule and breaks the next. For example, start 05/01 with end 02/01
    // passes the end-before-business rule, because 02/01 is not before 01/01, and so reaches the
    // start-after-end rule.
    const Caso casos[] = {
        {"", "01/01/2003", "", "Error: Debe ingresar la fecha de inicio del Comercio 2 "},
        {"01/01/2003", "", "", "Error: La actividad 353019 no tiene fecha de inicio "},
        {"01/01/2003", "31/12/2002", "",
         "Error: la fecha de inicio de la actividad 353019 es anterior a la fecha de inicio del Comercio 2 "},
        {"01/01/2003", "01/01/2003", "31/12/2002",
         "Error: La fecha de cese de la actividad 353019 es anterior a la fecha de inicio del Comercio 2 "},
        {"01/01/2003", "05/01/2003", "02/01/2003",
         "Error: la fecha de inicio de la actividad 353019 es posterior a la de cese "},
        {"01/01/2003", "01/01/2003", "01/01/2003", nullptr}, // the same day passes
        {"01/01/2003", "02/01/2003", "no", nullptr}, // an end that is no date is not looked at
    };
    for (const Caso& c : casos) {
        XArrayDB a;
        Actividades::Dimensionar(a);
        // Writing row 9 shows that the check goes through the whole array, not only its first
        // rows.
        a.SetValue(9, Actividades::Codigo, "353019"); // the tenth row too
        a.SetValue(9, Actividades::Fecha, c.inicio);
        a.SetValue(9, Actividades::FhCese, c.cese);
        // The business number is used only in the message and the page. Comercio 2 gets page 1.
        const Fallo f = RevisarComercio(2, c.inicioCom, a);
        if (!c.mensaje) {
            EXPECT_FALSE(f.Hay()) << c.inicio;
            continue;
        }
        // Every date fault gets the same closing line appended to its message.
        EXPECT_EQ(f.mensaje, QString::fromUtf8(c.mensaje) + "\r\nLos datos no serán almacenados...");
        EXPECT_EQ(f.pagina, 1);
    }
    // A business without activities needs no start date; rows without code are skipped.
    XArrayDB a;
    Actividades::Dimensionar(a);
    a.SetValue(0, Actividades::Fecha, "05/01/2003");
    a.SetValue(0, Actividades::FhCese, "01/01/2003");
    // RevisarComercio skips this row because it has no code, though its start is after its end.
    // Control_Campos below refuses such a row.
    EXPECT_FALSE(RevisarComercio(1, "", a).Hay());
}

TEST(ControlesFechas, ControlCamposYApertura)
{
    Regional::Alcance perfil(Regional::Perfil::Propio());
    Dlg::Guion guion;
    VentanaPrueba v;
    // An empty window passes. Control_Campos does not look at the CUITs, so the empty company and
    // the empty Responsable 1 raise nothing here.
    EXPECT_TRUE(Control_Campos(&v.w));
    // A row without code but starting after it ends is refused; a blank code is an activity.
    v.Fila(3, 0, "", "05/01/2003", "01/01/2003");
    EXPECT_FALSE(Control_Campos(&v.w));
    EXPECT_EQ(guion.Ultima().texto,
              "Ud. Tiene actividades con fecha de inicio posterior a la de cese...\r\nLas mismas no pueden ser "
              "almacenadas...");
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbExclamation);
    v.Fila(2, 4, " ", "");
    EXPECT_FALSE(Control_Campos(&v.w));
    EXPECT_EQ(guion.Ultima().texto,
              "Ud. Tiene actividades sin declarar la fecha de inicio...\r\nLas mismas no pueden ser almacenadas...");
    // The store opening is checked on its own.
    EXPECT_TRUE(Control_Campos_Apertura(&v.w));
    v.Fila(4, 0, "621013", "");
    EXPECT_FALSE(Control_Campos_Apertura(&v.w));
    EXPECT_EQ(v.tab[2]->currentIndex(), 0); // never turns a page
}

TEST(ControlesFechas, ExcluyenteNombraElPrimerComercio)
{
    Regional::Alcance perfil(Regional::Perfil::Propio());
    Dlg::Guion guion;
    VentanaPrueba v;
    // Set to FISICAS so the CUIT rule is skipped. Otherwise the empty company and the empty
    // Responsable 1 would be refused first.
    v.personas->setText("FISICAS");
    v.inicio[0]->setText("01/02/2003");
    v.Fila(1, 0, "353019", "01/01/2003");
    v.Fila(2, 0, "621013", "01/01/2003"); // business 2 has no start date either
    v.tab[0]->setCurrentIndex(3);
    // Business 1's activity starts before its business, and business 2 lacks a start date. Only
    // the first business is told.
    EXPECT_FALSE(Control_Campos_Excluyente(&v.w));
    EXPECT_TRUE(guion.Ultima().texto.endsWith("del Comercio 1 \r\nLos datos no serán almacenados..."));
    EXPECT_EQ(v.tab[2]->currentIndex(), 0);
    v.Fila(1, 0, "353019", "01/02/2003");
    EXPECT_FALSE(Control_Campos_Excluyente(&v.w));
    EXPECT_EQ(guion.Ultima().texto,
              "Error: Debe ingresar la fecha de inicio del Comercio 2 \r\nLos datos no serán almacenados...");
    EXPECT_EQ(v.tab[2]->currentIndex(), 1);
    // A date fault turns vsIndexTab3 to the business's page but leaves vsIndexTab1 where it was,
    // unlike the CUIT fault, which turned it back to page 0.
    EXPECT_EQ(v.tab[0]->currentIndex(), 3);
    v.inicio[1]->setText("01/01/2003");
    EXPECT_TRUE(Control_Campos_Excluyente(&v.w));
}
