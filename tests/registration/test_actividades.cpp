// The activity picker: its code-range rules, the minimum the count selects,
// the window's pages over a fresh nomenclature, the manufacturing question
// dialog, and the adding and removing of activity rows.
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/Regional.h"
#include "registration/ArrayActividades.h"
#include "registration/ModifAct.h"
#include "registration/ModifActOption.h"
#include "registration/ReglasActividad.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>

using namespace ReglasActividad;

namespace {
// A dialog stand-in that answers with `respuesta` and records what it was shown.
struct Fabricacion {
    // The value each call returns. An empty QVariant stands for the dialog being closed by its
    // close box.
    QVariant respuesta;
    int veces = 0;
    QString opcion3;
    // The lambda captures this, so the Fabricacion must outlive every caller. In PickerTest, fab
    // is declared before ventana, so ventana is destroyed first.
    DialogoFabricacion Funcion()
    {
        return [this](int, const QString& o3) {
            // Counts the calls and keeps the last fourth-option text, so tests can check both
            // whether the dialog was asked and what it offered.
            ++veces;
            opcion3 = o3;
            return respuesta;
        };
    }
};
} // namespace

// ---- Rules without a window ------------------------------------------------------

TEST(ReglasActividad, TasasFijasDeFabricacionSinPregunta)
{
    // The Guion records questions and messages, so the test can show that none was asked.
    Dlg::Guion guion;
    Fabricacion f;
    struct Caso {
        int codigo;
        double alicuota;
    };
    // These five codes get fixed rates and page 3 without the dialog being called, which is why
    // f.veces stays 0.
    for (const Caso c : {Caso{353019, 3.5}, Caso{353020, 1}, Caso{342025, 2}, Caso{321044, 2}, Caso{384372, 2}}) {
        const Decision d = Decidir(c.codigo, f.Funcion());
        EXPECT_EQ(d.alicuota, c.alicuota) << c.codigo;
        EXPECT_EQ(d.codigoActividad, c.codigo);
        EXPECT_EQ(d.pagina, 3);
    }
    EXPECT_EQ(f.veces, 0);
    EXPECT_TRUE(guion.Preguntas().empty());
}

TEST(ReglasActividad, RespuestasDelDialogoDeFabricacion)
{
    Dlg::Guion guion;
    Fabricacion f;
    struct Caso {
        int codigo;
        QVariant respuesta;
        double alicuota;
    };
    // For 382500, answers 0, 1, 2 and 3 give rates 0, 1.5, 2 and 2, so answers 2 and 3 give the
    // same rate.
    const Caso casos[] = {{382500, 0, 0}, {382500, 1, 1.5}, {382500, 2, 2}, {382500, 3, 2}, {390976, 2, 2}};
    for (const Caso& c : casos) {
        f.respuesta = c.respuesta;
        const Decision d = Decidir(c.codigo, f.Funcion());
        EXPECT_EQ(d.alicuota, c.alicuota) << c.codigo << " " << c.respuesta.toInt();
        EXPECT_EQ(d.pagina, 3);
    }
    // The fourth option only for the listed ranges.
    f.respuesta = 3;
    // The fourth option's text depends on the code: 311150 gets the meat-processing text, 382930
    // gets "Es Reparación", and 382957 gets none.
    Decidir(311150, f.Funcion());
    EXPECT_EQ(f.opcion3,
              QStringLiteral("No es parte de un proceso integrado de matanza, preparación y conservación de carne"));
    Decidir(382930, f.Funcion());
    EXPECT_EQ(f.opcion3, QStringLiteral("Es Reparación"));
    Decidir(382957, f.Funcion());
    EXPECT_EQ(f.opcion3, QString());
}

TEST(ReglasActividad, VentaAConsumidorFinalLlevaALaPagina2)
{
    Dlg::Guion guion;
    Fabricacion f;
    f.respuesta = 2;
    // Answer 2 for 311316 leads to page 2. The code is kept in codigo2, codigoActividad is 0, and
    // the rate is negative, meaning it is not set yet.
    const Decision d = Decidir(311316, f.Funcion());
    EXPECT_EQ(d.pagina, 2);
    EXPECT_EQ(d.codigoActividad, 0);
    EXPECT_EQ(d.codigo2, QStringLiteral("311316"));
    EXPECT_LT(d.alicuota, 0);
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(
        guion.Mensajes().at(0).startsWith(QStringLiteral("Seleccione la actividad de venta a consumidor final.")));
}

TEST(ReglasActividad, DialogoCerradoAplicaLasReglasGenerales)
{
    Dlg::Guion guion;
    Fabricacion f; // no answer: closed by its close box
    guion.Boton(Dlg::vbYes);
    // A closed dialog falls back to the general rules. Here 311320 asks about sales to end
    // consumers, and the scripted Yes gives rate 2.
    const Decision d = Decidir(311320, f.Funcion());
    EXPECT_EQ(f.veces, 1);
    EXPECT_EQ(guion.Ultima().texto, QStringLiteral("Vende a Consumidor Final? "));
    EXPECT_EQ(d.alicuota, 2);
    EXPECT_EQ(d.pagina, 3);
    // Outside every general range: the nomenclature's rate.
    EXPECT_LT(Decidir(382500, f.Funcion()).alicuota, 0);
}

TEST(ReglasActividad, PreguntasDeLasReglasGenerales)
{
    struct Caso {
        int codigo;
        int boton;
        double alicuota;
        const char* pregunta;
    };
    // In each case, boton 0 means no button is scripted and no question is expected, "C" stands
    // for PreguntaC's text, and -1 stands for a rate left to the nomenclature.
    const Caso casos[] = {
        {500020, Dlg::vbYes, 0, "C"},
        {500020, Dlg::vbNo, 2, "C"},
        {500050, 0, 2, nullptr},
        {500100, Dlg::vbYes, 3, "Se vincula con actividades de exploración y explotación hidrocaburífera?"},
        {500100, Dlg::vbNo, 2, "Se vincula con actividades de exploración y explotación hidrocaburífera?"},
        {833010, Dlg::vbYes, 3, "Se vincula con actividades de exploración y explotación hidrocaburífera?"},
        {834060, Dlg::vbNo, 2, "Se vincula con actividades de exploración y explotación hidrocaburífera?"},
        {833029, 0, 2, nullptr},
        {833045, 0, 2, nullptr},
        {833020, Dlg::vbYes, 3, "Está vinculado con la actividad Hidrocarburífera...? "},
        {833020, Dlg::vbNo, -1, "Está vinculado con la actividad Hidrocarburífera...? "},
        {834010, 0, -1, nullptr},
        {150000, Dlg::vbYes, 2, "Vende a Consumidor Final? "},
        {121500, 0, -1, nullptr}, // between two producer ranges
        {632040, 0, -1, nullptr},
    };
    for (const Caso& c : casos) {
        Dlg::Guion guion;
        if (c.boton) guion.Boton(c.boton);
        // With a null dialog, only the general rules decide.
        const Decision d = Decidir(c.codigo, nullptr);
        EXPECT_EQ(d.alicuota, c.alicuota) << c.codigo;
        if (!c.pregunta) {
            EXPECT_TRUE(guion.Preguntas().empty()) << c.codigo;
            continue;
        }
        ASSERT_EQ(guion.Preguntas().size(), 1u) << c.codigo;
        const QString esperada = QString::fromUtf8(c.pregunta) == u"C" ? PreguntaC() : QString::fromUtf8(c.pregunta);
        EXPECT_EQ(guion.Ultima().texto, esperada);
        // Masking with 7 keeps the style's button bits, which must be the Yes/No set.
        EXPECT_EQ(guion.Ultima().estilo & 7, Dlg::vbYesNo);
    }
    // PreguntaC is five lines joined by CRLF.
    EXPECT_EQ(PreguntaC().split(QStringLiteral("\r\n")).size(), 5);
}

TEST(ReglasActividad, ExentasAvisanYTomanLaNomenclatura)
{
    Dlg::Guion guion;
    // A No for 150000 leaves the rate to the nomenclature and records two messages, the second of
    // which is the exemption notice.
    guion.Boton(Dlg::vbNo);
    EXPECT_LT(Decidir(150000, nullptr).alicuota, 0);
    ASSERT_EQ(guion.Mensajes().size(), 2);
    EXPECT_EQ(guion.Mensajes().at(1), AvisoExenta());
    // Olvidar clears the record, so 614080 is checked on its own: it gives only the notice.
    guion.Olvidar();
    EXPECT_LT(Decidir(614080, nullptr).alicuota, 0);
    EXPECT_EQ(guion.Mensajes(), QStringList{AvisoExenta()});
}

TEST(ReglasActividad, CaptionDeLaCantidad)
{
    // The count's caption is chosen by code: rooms, properties or employees.
    EXPECT_EQ(Decidir(632031, nullptr).captionNum, CaptionHabitaciones());
    EXPECT_EQ(Decidir(831026, nullptr).captionNum, CaptionInmuebles());
    EXPECT_EQ(Decidir(353019, nullptr).captionNum, CaptionEmpleados());
}

TEST(ReglasActividad, ColumnaDelMinimoPorCantidad)
{
    // With employees, a count of 1 gives Minimo1, 2 or 3 gives Minimo2, and 4 gives Minimo3. With
    // rooms, even a count of 40 gives Minimo1.
    EXPECT_EQ(ColumnaMinimo(CaptionEmpleados(), "1"), "Minimo1");
    EXPECT_EQ(ColumnaMinimo(CaptionEmpleados(), "2"), "Minimo2");
    EXPECT_EQ(ColumnaMinimo(CaptionEmpleados(), "3"), "Minimo2");
    EXPECT_EQ(ColumnaMinimo(CaptionEmpleados(), "4"), "Minimo3");
    EXPECT_EQ(ColumnaMinimo(CaptionHabitaciones(), "40"), "Minimo1");
    // An empty count and "0" both become "1", and leading zeros are dropped.
    EXPECT_EQ(NormalizarCantidad(""), "1");
    EXPECT_EQ(NormalizarCantidad("0"), "1");
    EXPECT_EQ(NormalizarCantidad("007"), "7");
}

TEST(ReglasActividad, TasaConComaDecimalConservaLaCantidad)
{
    // The scope sets the program's own regional profile for this test, under which rates are
    // written with a decimal comma.
    Regional::Alcance perfil(Regional::Perfil::Propio());
    EXPECT_TRUE(MostrarCantidad("0,5"));
    EXPECT_TRUE(MostrarCantidad("1,5"));
    EXPECT_FALSE(MostrarCantidad("0"));
    EXPECT_FALSE(MostrarCantidad("0,00"));
    EXPECT_EQ(TextoAlicuota(3.5), "3,5");
    EXPECT_EQ(TextoAlicuota(1.5), "1,5");
}

TEST(ReglasActividad, BusquedaConApostrofoNoRompeLaSentencia)
{
    BaseTemporal base;
    ASSERT_TRUE(base.Valida()) << base.Error().toStdString();
    Recordset rs;
    // The apostrophe in "D'ORO" must not break the statement: the query still opens and finds
    // nothing.
    EXPECT_EQ(base.Datos().AbrirConsulta(SqlBusquedaPagina1("D'ORO"), rs), 1);
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.Close();
    EXPECT_EQ(base.Datos().AbrirConsulta(SqlBusquedaPagina2("o'r"), rs), 1);
    rs.Close();
    // Page 2's search keeps the producers' ranges: lower case searches inside the names.
    ASSERT_EQ(base.Datos().AbrirConsulta(SqlBusquedaPagina2("cereal"), rs), 1);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Texto("Codigo"), "111112");
    rs.Close();
    ASSERT_EQ(base.Datos().AbrirConsulta(SqlBusquedaPagina2("CEREAL"), rs), 1);
    EXPECT_EQ(rs.RecordCount(), 0); // capitals: names beginning with it
    rs.Close();
    // The page-2 list of a fresh database has eight rows.
    ASSERT_EQ(base.Datos().AbrirConsulta(SqlPagina2(), rs), 1);
    EXPECT_EQ(rs.RecordCount(), 8);
}

// ---- The window ---------------------------------------------------------------

class PickerTest : public ConBaseTemporal {
protected:
    // The busy flag and the shared ten-entry result are cleared before the window is built, since
    // tests check every entry.
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        MiModulo::Procesando = false;
        for (QString& e : MiModulo::ActividadElegida) e.clear();
        ventana = std::make_unique<ModifAct>();
        // fab takes the dialog's place, so no real manufacturing dialog opens.
        ventana->DialogoFabricacion = fab.Funcion();
    }
    void TearDown() override
    {
        ventana.reset();
        ConBaseTemporal::TearDown();
    }
    // Types the code into the search box and presses Siguiente.
    void Elegir(int codigo)
    {
        // Typing filters the grid. The ASSERT checks that the current row holds the code before
        // Siguiente is pressed; a failed ASSERT returns only from Elegir.
        ventana->vsIndexTab1->setCurrentIndex(0);
        ventana->MiActividad->setText(QString::number(codigo));
        ASSERT_EQ(ventana->TDBGrid1->TextoCelda(ventana->TDBGrid1->Bookmark(), 0), QString::number(codigo));
        ventana->Command1_Click();
    }
    Regional::Alcance perfil{Regional::Perfil::Propio()};
    Fabricacion fab;
    std::unique_ptr<ModifAct> ventana;
};

TEST_F(PickerTest, AbreConTodaLaNomenclaturaEnOrdenDeCodigo)
{
    EXPECT_EQ(ventana->vsIndexTab1->currentIndex(), 0);
    Recordset rs;
    base->Datos().AbrirConsulta("Select count(*) as N from Nomencla", rs);
    // The grid starts with every Nomencla row, beginning with 111111. Typing "carne" narrows it to
    // four rows.
    EXPECT_EQ(ventana->TDBGrid1->model()->rowCount(), rs.Campo("N").toInt());
    EXPECT_EQ(ventana->TDBGrid1->TextoCelda(0, 0), "111111");
    ventana->MiActividad->setText("carne");
    ASSERT_EQ(ventana->TDBGrid1->model()->rowCount(), 4);
    EXPECT_EQ(ventana->TDBGrid1->TextoCelda(0, 1), "ELABORACION DE FIAMBRES Y EMBUTIDOS DE CARNE");
}

TEST_F(PickerTest, TasasFijadasEnLaPagina3)
{
    struct Caso {
        int codigo;
        const char* alicuota;
    };
    // Each code lands on page 3 with its rate shown with a decimal comma.
    for (const Caso c : {Caso{353019, "3,5"}, Caso{353020, "1"}, Caso{342025, "2"}}) {
        Elegir(c.codigo);
        EXPECT_EQ(ventana->vsIndexTab1->currentIndex(), 2);
        EXPECT_EQ(ventana->Actividad_Codigo->text(), QString::number(c.codigo));
        EXPECT_EQ(ventana->Txt_Alicuota->text(), QString::fromLatin1(c.alicuota)) << c.codigo;
    }
    EXPECT_EQ(fab.veces, 0);
}

TEST_F(PickerTest, ElMinimoSigueALaCantidadDeEmpleados)
{
    // Counts 1 to 4 give minimums 60, 90, 90 and 120, following ColumnaMinimo's columns.
    Elegir(353019); // minimums 60, 90, 120
    const char* esperado[] = {"60", "90", "90", "120"};
    for (int n = 1; n <= 4; ++n) {
        ventana->Txt_NumEmp->setText(QString::number(n));
        ventana->Cargar_Alicuota_Minimos();
        EXPECT_EQ(ventana->Txt_Minimo->text(), QString::fromLatin1(esperado[n - 1])) << n;
    }
    // Rooms always take the first minimum.
    Elegir(632031);
    EXPECT_EQ(ventana->CaptionNum->text(), CaptionHabitaciones());
    ventana->Txt_NumEmp->setText("40");
    ventana->Cargar_Alicuota_Minimos();
    // 632031 counts rooms, so 40 rooms still takes the first minimum, 50.
    EXPECT_EQ(ventana->Txt_Minimo->text(), "50");
}

TEST_F(PickerTest, TasaCeroOcultaLaCantidadYElMinimoEsCero)
{
    fab.respuesta = 0;
    // Answer 0 makes the rate 0, which hides the count and sets the minimum to 0. Setting the rate
    // to "0,5" shows the count again.
    Elegir(382500);
    EXPECT_EQ(ventana->Txt_Alicuota->text(), "0");
    EXPECT_EQ(ventana->Txt_Minimo->text(), "0");
    EXPECT_TRUE(ventana->Txt_NumEmp->isHidden());
    EXPECT_TRUE(ventana->CaptionNum->isHidden());
    // A rate under 1 written with the decimal comma keeps the count.
    ventana->PonerAlicuota("0,5");
    EXPECT_FALSE(ventana->Txt_NumEmp->isHidden());
    EXPECT_FALSE(ventana->CaptionNum->isHidden());
}

TEST_F(PickerTest, AceptarLlenaElResultado)
{
    Elegir(353020);
    ventana->Txt_NumEmp->setText("2");
    ventana->Command6_Click();
    // Entries 0 to 4 hold the code, name, rate, count and minimum; entries 5 to 9 are for a second
    // activity and stay empty here.
    const QString* e = MiModulo::ActividadElegida;
    EXPECT_EQ(e[0], "353020");
    EXPECT_EQ(e[1], "FABRICACION DE PRODUCTOS DERIVADOS DEL PETROLEO");
    EXPECT_EQ(e[2], "1");
    EXPECT_EQ(e[3], "2");
    EXPECT_EQ(e[4], "90");
    for (int i = 5; i < 10; ++i) EXPECT_EQ(e[i], "") << i;
    EXPECT_EQ(ventana->result(), QDialog::Accepted);
}

// The count takes five digits: typed past them, the rest takes no key; a
// longer paste, or one its keys would change, is refused whole, while blanks
// around a copied count are no part of it.
TEST_F(PickerTest, LaCantidadTomaCincoCifras)
{
    // The window must be shown and active so that focus and key events reach the count box.
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    Elegir(353019);
    QLineEdit* cantidad = ventana->Txt_NumEmp;
    ASSERT_TRUE(cantidad->hasFocus());
    // Seven digits are typed and only the first five are kept.
    QTest::keyClicks(cantidad, QStringLiteral("1234567"));
    EXPECT_EQ(cantidad->text(), "12345");
    // Each paste replaces a selected "7". A long number, six digits, letters or an exponent is
    // refused and leaves "7". Blanks around "42" are dropped, and "99999" fits.
    for (const auto& [pegado, queda] :
         {std::pair{"12345678901234567890", "7"}, std::pair{"123456", "7"}, std::pair{"12a", "7"},
          std::pair{"1E+19", "7"}, std::pair{" 42 \n", "42"}, std::pair{"99999", "99999"}}) {
        cantidad->setText(QStringLiteral("7"));
        cantidad->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pegado));
        QTest::keyClick(cantidad, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cantidad->text(), QString::fromLatin1(queda)) << pegado;
    }
    ventana->Command6_Click();
    EXPECT_EQ(MiModulo::ActividadElegida[3], "99999");
    // A count of 99999 is over 3, so it takes the third minimum, 120.
    EXPECT_EQ(MiModulo::ActividadElegida[4], "120");
}

// Back on the first page and again on the third, however the user turns to
// it, the count kept is typed over, as on the wizard's own step.
TEST_F(PickerTest, LaCantidadSeEscribeEncimaAlVolverPorLaPestana)
{
    ventana->show();
    QApplication::setActiveWindow(ventana.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
    QTabBar* pestanas = ventana->vsIndexTab1->tabBar();
    // Three ways to turn to the third page, at index 2; each is tried after going back to page 0.
    const std::pair<const char*, std::function<void()>> maneras[] = {
        {"Alt+3", [&] { QTest::keyClick(ventana->windowHandle(), Qt::Key_3, Qt::AltModifier); }},
        {"a click on its tab", [&] { QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(2).center()); }},
        {"Ctrl+Tab twice",
         [&] {
             QTest::keyClick(ventana->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
             QTest::keyClick(ventana->windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
         }},
    };
    for (const auto& [como, pasar] : maneras) {
        SCOPED_TRACE(como);
        Elegir(353019);
        ASSERT_TRUE(ventana->Txt_NumEmp->hasFocus());
        QTest::keyClicks(ventana->Txt_NumEmp, QStringLiteral("2"));
        QTest::keyClick(ventana->Txt_NumEmp, Qt::Key_Tab);
        // Command8 goes back to page 0, leaving the typed "2" in the count.
        QTest::mouseClick(ventana->Command8, Qt::LeftButton);
        ASSERT_EQ(ventana->vsIndexTab1->currentIndex(), 0);
        pasar();
        ASSERT_EQ(ventana->vsIndexTab1->currentIndex(), 2);
        ASSERT_TRUE(ventana->Txt_NumEmp->hasFocus());
        // Typing must replace the kept "2", giving "4" rather than "24".
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4"));
        EXPECT_EQ(ventana->Txt_NumEmp->text(), "4");
    }
}

TEST_F(PickerTest, ParConVentaAConsumidorFinal)
{
    Dlg::Guion guion;
    fab.respuesta = 2;
    // Answer 2 for 311316 opens page 2's list. Picking row 1 there, 621021, and pressing Command3
    // opens page 3 with both activities.
    Elegir(311316);
    EXPECT_EQ(ventana->vsIndexTab1->currentIndex(), 1);
    EXPECT_EQ(ventana->TDBGrid2->TextoCelda(0, 0), "621013");
    ventana->TDBGrid2->SetBookmark(1);
    ventana->Command3_Click();
    EXPECT_EQ(ventana->vsIndexTab1->currentIndex(), 2);
    EXPECT_EQ(ventana->Actividad_Codigo->text(), "621021");
    EXPECT_EQ(ventana->Txt_Alicuota->text(), "3");
    EXPECT_EQ(ventana->Actividad_Codigo_2->text(), "311316");
    EXPECT_EQ(ventana->Txt_Alicuota_2->text(), "1,5");
    EXPECT_FALSE(ventana->Actividad_Codigo_2->isHidden());
    ventana->Txt_NumEmp->setText("3");
    ventana->Command6_Click();
    const QString* e = MiModulo::ActividadElegida;
    EXPECT_EQ(e[0], "621021");
    // With a count of 3, the first activity's minimum is 45 and the second's is 35. Both
    // activities share the count, so entries 3 and 8 are equal.
    EXPECT_EQ(e[4], "45");
    EXPECT_EQ(e[5], "311316");
    EXPECT_EQ(e[7], "1,5");
    EXPECT_EQ(e[9], "35");
    EXPECT_EQ(e[3], e[8]);
}

TEST_F(PickerTest, AnteriorListaSoloLosCodigosQueEmpiezanConElElegido)
{
    Elegir(353019);
    // Going back lists only codes beginning with the chosen one, here a single row; Command9
    // widens the list again.
    ventana->Command8->click();
    EXPECT_EQ(ventana->vsIndexTab1->currentIndex(), 0);
    ASSERT_EQ(ventana->TDBGrid1->model()->rowCount(), 1);
    ventana->Command9_Click();
    EXPECT_GT(ventana->TDBGrid1->model()->rowCount(), 1);
}

TEST_F(PickerTest, ConsultaFallidaNoCopiaLaActividadAnterior)
{
    Dlg::Guion guion;
    Elegir(353019);
    // The nomenclature goes away: the next look-up cannot open.
    ASSERT_EQ(base->Datos().Ejecutar("ALTER TABLE Nomencla RENAME TO NomenclaFuera", "OK"), "OK");
    ventana->Txt_NumEmp->setText("3");
    ventana->Cargar_Alicuota_Minimos();
    // The database's reason follows the window's text.
    const QStringList error{"Error al acceder a la base de datos...\r\nEl archivo de datos no tiene la tabla Nomencla"};
    EXPECT_EQ(guion.Mensajes(), error) << guion.Mensajes().join('|').toStdString();
    guion.Olvidar();
    // Aceptar repeats the error, leaves the result empty and does not accept.
    ventana->Command6_Click();
    EXPECT_EQ(guion.Mensajes(), error);
    EXPECT_EQ(MiModulo::ActividadElegida[0], "");
    EXPECT_NE(ventana->result(), QDialog::Accepted);
}

// A code the nomenclature no longer holds: the page-3 look-up finds no row,
// and Aceptar says why it takes nothing.
TEST_F(PickerTest, ActividadQueNoEstaEnLaNomenclaturaSeDiceAlAceptar)
{
    Dlg::Guion guion;
    ventana->vsIndexTab1->setCurrentIndex(0);
    ventana->MiActividad->setText("353019");
    ASSERT_EQ(ventana->TDBGrid1->TextoCelda(ventana->TDBGrid1->Bookmark(), 0), "353019");
    // The row is deleted after it was found but before Siguiente. Page 3 opens without a message,
    // and only Aceptar reports the missing activity.
    ASSERT_TRUE(base->Crudo().Ejecutar("DELETE FROM Nomencla WHERE Codigo = 353019"));
    ventana->Command1->click();
    ASSERT_EQ(ventana->vsIndexTab1->currentIndex(), 2);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
    ventana->Command6->click();
    EXPECT_EQ(guion.Mensajes(), QStringList{"No se encontró la actividad..."});
    EXPECT_EQ(MiModulo::ActividadElegida[0], "");
    EXPECT_NE(ventana->result(), QDialog::Accepted);
    // Another activity is then taken as usual.
    guion.Olvidar();
    Elegir(353020);
    ventana->Command6->click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(" | ").toStdString();
    EXPECT_EQ(MiModulo::ActividadElegida[0], "353020");
}

TEST_F(PickerTest, CancelarDejaElResultadoVacio)
{
    Elegir(353019);
    // Command7 cancels: all ten entries stay empty and the dialog is rejected.
    ventana->Command7->click();
    for (const QString& e : MiModulo::ActividadElegida) EXPECT_EQ(e, "");
    EXPECT_EQ(ventana->result(), QDialog::Rejected);
}

TEST_F(PickerTest, SinFilasSiguienteNoHaceNada)
{
    Dlg::Guion guion;
    // A search with an apostrophe that matches nothing leaves no rows, so Siguiente stays on page
    // 0 and asks nothing.
    ventana->MiActividad->setText("NADA'QUE ENCONTRAR");
    EXPECT_EQ(ventana->TDBGrid1->model()->rowCount(), 0);
    ventana->Command1_Click();
    EXPECT_EQ(ventana->vsIndexTab1->currentIndex(), 0);
    EXPECT_TRUE(guion.Preguntas().empty());
}

// ---- The manufacturing question dialog ------------------------------------------

TEST(ModifActOption, RespuestasDelDialogo)
{
    // The dialog's answer comes back in the shared ValorAuxiliar. Accepting without a choice gives
    // 2; after PonerOpcion3, accepting gives 3; choosing the first option gives 0. The fourth
    // option stays hidden unless a text is set, and the close box leaves the value empty.
    MiModulo::ValorAuxiliar = QString();
    {
        ModifActOption d;
        EXPECT_EQ(d.windowTitle(), "Fabricación");
        EXPECT_TRUE(d.Option1[3]->isHidden());
        d.Command1_Click();
        EXPECT_EQ(MiModulo::ValorAuxiliar.toInt(), 2);
    }
    {
        ModifActOption d;
        d.PonerOpcion3("Es Reparación");
        d.Command1_Click();
        EXPECT_EQ(MiModulo::ValorAuxiliar.toInt(), 3);
    }
    {
        ModifActOption d;
        d.Option1[0]->click();
        EXPECT_FALSE(d.Option1[2]->isChecked());
        d.Command1_Click();
        EXPECT_EQ(MiModulo::ValorAuxiliar.toInt(), 0);
    }
    {
        MiModulo::ValorAuxiliar = QString();
        ModifActOption d;
        d.reject(); // its close box
        EXPECT_EQ(MiModulo::ValorAuxiliar.toString(), "");
        EXPECT_EQ(d.Option1[3]->text(), "El texto lo pone el formulario que llama");
    }
}

// ---- Adding and removing rows ---------------------------------------------------

namespace {
void Llenar(XArrayDB& a, int filas)
{
    // Dimensionar sizes the array first. Row f then gets code 100000+f, name "ACT f", rate "3" and
    // minimum "30" in column 4.
    Actividades::Dimensionar(a);
    for (int f = 0; f < filas; ++f) {
        a.SetValue(f, 0, QString::number(100000 + f));
        a.SetValue(f, 1, QStringLiteral("ACT %1").arg(f));
        a.SetValue(f, 2, "3");
        a.SetValue(f, 4, "30");
    }
}

std::function<void()> Elige(QStringList valores)
{
    // Copies up to ten values into the shared result, as the picker would; entries beyond the
    // given values keep their old contents.
    return [valores] {
        for (int i = 0; i < valores.size() && i < 10; ++i) MiModulo::ActividadElegida[i] = valores.at(i);
    };
}
} // namespace

TEST(ArrayActividades, UnaUndecimaActividadEsRechazada)
{
    Dlg::Guion guion;
    XArrayDB a;
    Llenar(a, 10);
    bool abierto = false;
    // With ten rows filled, the picker is never opened and the maximum message is shown.
    EXPECT_EQ(Actividades::AgregarActividad(a, true, [&] { abierto = true; }), Actividades::Agregado::Lleno);
    EXPECT_FALSE(abierto);
    EXPECT_EQ(guion.Mensajes(), QStringList{"El sistema admite un máximo de 10 actividades..."});
}

TEST(ArrayActividades, AgregaEnLaPrimeraFilaVaciaSinFechas)
{
    XArrayDB a;
    Llenar(a, 2);
    // Row 2 has a date and an exemption but no code, so it counts as empty.
    a.SetValue(2, 5, "01/01/2003");
    a.SetValue(2, 7, "1");
    EXPECT_EQ(Actividades::AgregarActividad(a, false, Elige({"353019", "REFINACION", "3,5", "1", "60"})),
              Actividades::Agregado::Uno);
    // The new activity goes to row 2. Its date is cleared, while the exemption in column 7 stays.
    EXPECT_EQ(MiModulo::FilaActividad, 2);
    EXPECT_EQ(Actividades::Celda(a, 2, 0), "353019");
    EXPECT_EQ(Actividades::Celda(a, 2, 4), "60");
    EXPECT_EQ(Actividades::Celda(a, 2, 5), "");
    EXPECT_EQ(Actividades::Celda(a, 2, 7), "1"); // the exemption stays
}

TEST(ArrayActividades, DuplicadosYPares)
{
    Dlg::Guion guion;
    XArrayDB a;
    Llenar(a, 1);
    // Same code, rate and minimum (case and blanks apart): refused; business 1 names the rate.
    EXPECT_EQ(Actividades::AgregarActividad(a, true, Elige({" 100000", "ACT 0", "3 ", "1", "30"})),
              Actividades::Agregado::Duplicado);
    EXPECT_EQ(guion.Mensajes().last(), "Ud. ya tiene ingresada la actividad  100000 ACT 0 alicuota 3 ...");
    EXPECT_EQ(Actividades::AgregarActividad(a, false, Elige({"100000", "ACT 0", "3", "2", "30"})),
              Actividades::Agregado::Duplicado);
    EXPECT_EQ(guion.Mensajes().last(), "Ud. ya tiene ingresada la actividad 100000 ACT 0...");
    // Another minimum is another row.
    EXPECT_EQ(Actividades::AgregarActividad(a, false, Elige({"100000", "ACT 0", "3", "4", "45"})),
              Actividades::Agregado::Uno);
    // A pair whose second is already there: only the first stays.
    EXPECT_EQ(Actividades::AgregarActividad(
                  a, false, Elige({"621013", "CARNES", "3", "1", "30", "100000", "ACT 0", "3", "1", "30"})),
              Actividades::Agregado::SegundoDuplicado);
    // The pair's first activity takes row 2, so the first empty row is now 3.
    EXPECT_EQ(Actividades::PrimeraFilaVacia(a), 3);
}

TEST(ArrayActividades, ParConOchoYConNueveFilas)
{
    Dlg::Guion guion;
    const QStringList par = {"621013", "CARNES", "3", "1", "30", "311316", "CONSERVAS", "1,5", "1", "25"};
    XArrayDB a;
    Llenar(a, 8);
    // With eight rows filled, the pair takes rows 8 and 9.
    EXPECT_EQ(Actividades::AgregarActividad(a, false, Elige(par)), Actividades::Agregado::Par);
    EXPECT_EQ(Actividades::Celda(a, 8, 0), "621013");
    EXPECT_EQ(Actividades::Celda(a, 9, 0), "311316");
    Llenar(a, 9);
    // With nine rows filled there is no room for both, so nothing is added and the pairing message
    // explains why.
    EXPECT_EQ(Actividades::AgregarActividad(a, false, Elige(par)), Actividades::Agregado::ParSinLugar);
    EXPECT_EQ(Actividades::Celda(a, 9, 0), "");
    EXPECT_TRUE(guion.Mensajes().last().startsWith(
        "Ud. ha seleccionado la actividad 621013 la misma debe ir acompañada por la actividad 311316"));
}

TEST(ArrayActividades, CancelarNoCambiaNada)
{
    XArrayDB a;
    Llenar(a, 3);
    // An action that picks nothing counts as cancelling, and no row is filled.
    EXPECT_EQ(Actividades::AgregarActividad(a, false, [] {}), Actividades::Agregado::Cancelado);
    EXPECT_EQ(Actividades::PrimeraFilaVacia(a), 3);
}

TEST(ArrayActividades, BorrarLaFila2De5SubeLasDeAbajo)
{
    Dlg::Guion guion;
    XArrayDB a;
    Llenar(a, 5);
    guion.Boton(Dlg::vbYes);
    // After Yes, row 2 is removed and rows 3 and 4 move up. The array keeps ten rows, so its upper
    // bound stays 9.
    EXPECT_TRUE(Actividades::BorrarActividad(a, 2));
    EXPECT_EQ(guion.Mensajes().last(), "Está seguro que desea borrar la actividad 100002\r\nACT 2 ...");
    EXPECT_EQ(Actividades::Celda(a, 2, 0), "100003");
    EXPECT_EQ(Actividades::Celda(a, 3, 0), "100004");
    for (int f = 4; f < 10; ++f) EXPECT_EQ(Actividades::Celda(a, f, 0), "") << f;
    EXPECT_EQ(a.UpperBound(1), 9);
    // No: nothing changes; an empty row: the selection message.
    guion.Boton(Dlg::vbNo);
    EXPECT_FALSE(Actividades::BorrarActividad(a, 0));
    EXPECT_EQ(Actividades::Celda(a, 0, 0), "100000");
    // Row 6 is empty, so nothing is deleted and the selection message is shown.
    EXPECT_FALSE(Actividades::BorrarActividad(a, 6));
    EXPECT_TRUE(guion.Mensajes().last().startsWith("Seleccione la actividad que desea borrar"));
}
