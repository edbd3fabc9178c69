// The field behaviours of the registration window: whole numbers, the store
// numbers of a taxpayer (with the lineage of a store carried into later
// filings), the store-opening page, the date rule of the activity grids and
// the type-ahead of the combo boxes.
#include "helper_registro.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/Regional.h"
#include "platform/Ventana.h"
#include "registration/AperturasCP01.h"
#include "registration/ArrayActividades.h"
#include "registration/CamposCP01.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/FallaProvocada.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace CamposCP01;

// ---- Whole numbers -----------------------------------------------------------

TEST(CamposEnteros, TextoAlSalir)
{
    // The profile object lives for the whole test, so every TextoAlSalir call below is judged
    // under the same regional settings.
    Regional::Alcance perfil(Regional::Perfil::Propio());
    // Today is passed in directly, not read from Entorno, and it is the cap for the year box:
    // "2010" comes back as 2003, the year of this date.
    const QDate hoy(2003, 6, 10);
    // One row per typed text: the Entero box index, what the user left in it, and what the box
    // must show afterwards.
    struct Caso {
        int indice;
        const char* texto;
        const char* esperado;
    };
    // Year box 2 shows the rules in turn: a two-digit year gets 19 in front ("03" becomes 1903,
    // "98" becomes 1998), anything before 1900 is emptied, and a year after today's is brought
    // back to 2003. Box 66 keeps its leading zero only while the text is tidied as a telephone;
    // digits alone are read as a number, so "0351422" becomes "351422".
    const Caso casos[] = {
        {66, "0351 -  422--33", "0351-422-33"}, // telephone tidied
        {66, "0351422", "351422"}, // only digits: a number
        {66, "  4 22 ", "4 22"},
        {0, "0351", "0351"}, // area code keeps its zero
        {0, "03A", ""},
        {36, "007", "7"},
        {40, "PB", ""}, // a floor with letters is emptied
        {67, "X5000", "X5000"}, // postal codes stay as typed
        {67, " 05 ", " 05 "},
        {2, "03", "1903"},
        {2, "98", "1998"},
        {2, "1899", ""},
        {2, "1900", "1900"},
        {2, "2010", "2003"}, // after the current year
        {2, "", ""},
        {71, "", ""},
    };
    // The index and typed text are streamed on failure so a broken row can be told apart from the
    // others in the table.
    for (const Caso& c : casos)
        EXPECT_EQ(TextoAlSalir(c.indice, QString::fromUtf8(c.texto), hoy), QString::fromUtf8(c.esperado))
            << c.indice << " " << c.texto;
    // The tidying helper called on its own gives the same result as the first box-66 row.
    EXPECT_EQ(OrdenarTelefono("0351 -  422--33"), "0351-422-33");
}

// Each lookup here is keyed by the Entero box index, the same numbers the control names are built
// from.
TEST(CamposEnteros, TiposAnchosYNumerosPropuestos)
{
    EXPECT_EQ(TipoDeEntero(68), TipoEntero::NumComercio);
    EXPECT_EQ(AnchoEntero(81), 14);
    EXPECT_EQ(AnchoEntero(2), 4);
    // An index with no width of its own, such as 99, gives 0.
    EXPECT_EQ(AnchoEntero(99), 0);
    // A number is proposed only for an empty box 34; once it holds "5" nothing is offered, and box
    // 13 never gets a proposal.
    EXPECT_EQ(NumeroPropuesto(34, ""), "2");
    EXPECT_EQ(NumeroPropuesto(34, "5"), "");
    EXPECT_EQ(NumeroPropuesto(13, ""), "");
    // Box 79 belongs to page 2, the page the duplicate check at the end of
    // AlSalirDelNumeroDeComercio moves vsIndexTab3 to.
    EXPECT_EQ(PaginaComercio(79), 2);
    // With no widget the key filter can still be called: it returns the key to keep it or 0 to
    // drop it, so a dash passes in box 66 but not in box 36.
    EXPECT_EQ(FiltrarTecla(nullptr, 66, '-'), '-');
    EXPECT_EQ(FiltrarTecla(nullptr, 36, '-'), 0);
    EXPECT_EQ(FiltrarTecla(nullptr, 67, 'A'), 'A');
}

// ---- Store numbers and store openings ---------------------------------------------

namespace {
// The controls of the store-opening page and the store-number boxes.
struct PaginaComercios {
    // Every control is a child of w, and the functions under test are handed only w, so each
    // control gets the object name those functions use.
    QWidget w;
    // The activity grid's data; RechazosDelTramiteYDeLasFechas writes a code into its first cell
    // to make a save cancel.
    XArrayDB array;
    QLabel *cmdId, *cp01Id, *comId, *tramite;
    QListWidget* lista;
    // Entero boxes 68, 34, 79 and 13, in that order; the tests reach them only by position in this
    // array.
    QLineEdit* entero[4];
    QLineEdit* nombre;
    QTabWidget* tab1;
    QTabWidget* tab3;

    PaginaComercios()
    {
        const auto etiqueta = [this](const char* n) {
            auto* l = new QLabel(&w);
            l->setObjectName(n);
            return l;
        };
        cmdId = etiqueta("Cmd_ID");
        cp01Id = etiqueta("CP01_ID");
        comId = etiqueta("Com_ID");
        tramite = etiqueta("Lab_TipoTramite");
        lista = new QListWidget(&w);
        lista->setObjectName("Lst_Com");
        // This order fixes the positions: entero[0] is box 68 and entero[3] is box 13, the store's
        // own number.
        const int indices[4] = {68, 34, 79, 13};
        for (int i = 0; i < 4; ++i) {
            entero[i] = new QLineEdit(&w);
            entero[i]->setObjectName(NombreControl("Entero", indices[i]));
        }
        // Box 13 and the name box carry the column names of Form_Cp01_Comercios they stand for.
        entero[3]->setProperty("DataField", "Com_Activ_ComerNum");
        nombre = new QLineEdit(&w);
        nombre->setObjectName("Fantasia_3");
        nombre->setProperty("DataField", "Com_Activ_Nombre");
        tab1 = new QTabWidget(&w);
        tab1->setObjectName("vsIndexTab1");
        tab3 = new QTabWidget(&w);
        tab3->setObjectName("vsIndexTab3");
        // Four pages on each tab widget, so the page indices the tests set and check (0 to 3) all
        // exist.
        for (int p = 0; p < 4; ++p) {
            tab1->addTab(new QWidget, QString::number(p));
            tab3->addTab(new QWidget, QString::number(p));
        }
        // The array is sized for activities before the grid is bound to it.
        Actividades::Dimensionar(array);
        auto* g = new Grilla(&w);
        g->setObjectName("TDBGrid4");
        g->SetArray(&array);
    }
};

// Inserts one store in filing cp01 and returns its key. The lineage column is then set to linaje,
// or to the new key when linaje is 0, so a store given no lineage heads its own.
qlonglong Comercio(AccesoDatos& d, qlonglong cp01, const QString& nombre, const QString& numero, qlonglong linaje = 0)
{
    d.Ejecutar("INSERT INTO Form_Cp01_Comercios (Cp01_ID, Com_Activ_Nombre, Com_Activ_ComerNum) VALUES (" +
                   QString::number(cp01) + ", " + SqlTexto(nombre) + ", " + SqlTexto(numero) + ")",
               "OK");
    // The key is read straight after the INSERT, before the UPDATE runs, since the UPDATE needs
    // it.
    const qlonglong id = d.UltimaClave();
    d.Ejecutar("UPDATE Form_Cp01_Comercios SET Com_Com_ID = " + QString::number(linaje ? linaje : id) +
                   " WHERE Com_ID = " + QString::number(id),
               "OK");
    return id;
}
} // namespace

// One taxpayer with two filings: primera opens a store and segunda modifies data, so a store can
// be copied from the first into the second.
class ComerciosTest : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        // The shared flag is cleared at the start, so a value left by an earlier test cannot carry
        // over; SinClaveDelTramiteNoSeGuardaElComercio checks that it is false again at the end.
        MiModulo::Procesando = false;
        cmd = NuevoContribuyente(base->Datos());
        primera = NuevoTramite(base->Datos(), cmd, "4 - Apertura Comercio", "01/10/2003");
        segunda = NuevoTramite(base->Datos(), cmd, "3 - Modificar Datos", "02/10/2003");
        // The taxpayer's key sits in the Cmd_ID label, where the store-number checks look for it.
        p.cmdId->setText(QString::number(cmd));
    }
    // The store `comId` of the first filing on its page, as loaded from the list.
    AperturasCP01::Estado ComercioEnPantalla(qlonglong comId, const QString& nombre)
    {
        // Sets the labels as a load from the list would leave them, and gives the state the store
        // query of the first filing so a delete can rebuild the list.
        p.cp01Id->setText(QString::number(primera));
        p.comId->setText(QString::number(comId));
        p.nombre->setText(nombre);
        AperturasCP01::Estado estado;
        estado.sqlComercios = AperturasCP01::SqlComercios(primera);
        return estado;
    }
    qlonglong cmd = 0, primera = 0, segunda = 0;
    PaginaComercios p;
};

TEST_F(ComerciosTest, UnComercioCopiadoConservaSuNumero)
{
    AccesoDatos& d = base->Datos();
    // The original sits in the first filing; its copy in the second shares its lineage; "OTRO"
    // heads a lineage of its own with number 6.
    const qlonglong original = Comercio(d, primera, "KIOSCO", "5");
    const qlonglong copia = Comercio(d, segunda, "KIOSCO", "5", original);
    const qlonglong otro = Comercio(d, segunda, "OTRO", "6");
    // The copy on screen: its own lineage is left out.
    EXPECT_EQ(NumeroComercioTomado(d, "5", cmd, copia), false);
    EXPECT_EQ(NumeroComercioTomado(d, "5", cmd, original), false);
    // Another store that takes the number is refused, and so is a new one.
    EXPECT_EQ(NumeroComercioTomado(d, "5", cmd, otro), true);
    EXPECT_EQ(NumeroComercioTomado(d, "5", cmd, 0), true);
    // A business's number counts every store of the taxpayer.
    EXPECT_EQ(NumeroComercioTomado(d, "6", cmd, -1), true);
    EXPECT_EQ(NumeroComercioTomado(d, "7", cmd, -1), false);
    // Only this taxpayer's stores; a quote in the number does no harm.
    EXPECT_EQ(NumeroComercioTomado(d, "5", cmd + 1, -1), false);
    EXPECT_EQ(NumeroComercioTomado(d, "5'", cmd, -1), false);
    // With the file held by another program the count is unread, not "free".
    BloqueoExterno::AcortarEspera(d.Manejador());
    // The lock is confirmed as held before the empty results are trusted; without it the queries
    // would simply return false.
    BloqueoExterno otroPrograma(base->Archivo(), true);
    ASSERT_TRUE(otroPrograma.Tomado());
    // Both the plain count and the one that leaves a lineage out come back with no value.
    EXPECT_FALSE(NumeroComercioTomado(d, "7", cmd, -1).has_value());
    EXPECT_FALSE(NumeroComercioTomado(d, "5", cmd, copia).has_value());
}

TEST_F(ComerciosTest, AlSalirDelNumeroDeComercio)
{
    Dlg::Guion guion;
    AccesoDatos& d = base->Datos();
    const qlonglong original = Comercio(d, primera, "KIOSCO", "5");
    const qlonglong copia = Comercio(d, segunda, "KIOSCO", "5", original);
    // The copy is on screen, so the 5 typed in box 13 is its own lineage's number: it is accepted
    // and trimmed, and no question is asked.
    p.comId->setText(QString::number(copia));
    p.entero[3]->setText(" 5 ");
    EXPECT_TRUE(Entero_LostFocus(&p.w, 13));
    EXPECT_EQ(p.entero[3]->text(), "5");
    EXPECT_TRUE(guion.Preguntas().empty());
    // Business 1 holding 5 as well: refused on the store's page.
    p.entero[0]->setText("5");
    // The refusal empties the box and turns both tab widgets to where it lies: vsIndexTab1 page 3,
    // vsIndexTab3 page 0.
    EXPECT_FALSE(Entero_LostFocus(&p.w, 68));
    EXPECT_EQ(guion.Mensajes(), QStringList{"Este número de comercio ya existe..."});
    EXPECT_EQ(p.entero[0]->text(), "");
    EXPECT_EQ(p.tab1->currentIndex(), 3);
    EXPECT_EQ(p.tab3->currentIndex(), 0);
    // Two boxes of the window with the same number.
    p.entero[1]->setText("9");
    p.entero[2]->setText("9");
    EXPECT_FALSE(Entero_LostFocus(&p.w, 79));
    EXPECT_EQ(p.tab3->currentIndex(), 2);
}

TEST_F(ComerciosTest, GuardarUnComercioNuevoLeDaSuLinaje)
{
    Dlg::Guion guion;
    p.tramite->setText("4 - Apertura Comercio");
    p.cp01Id->setText(QString::number(primera));
    p.nombre->setText("ZAPATERIA");
    p.entero[3]->setText("3");
    int guardadasLineas = 0;
    AperturasCP01::Estado estado;
    AperturasCP01::Enlaces enlaces;
    // Counts the calls made to write the activity lines; it answers with an empty string.
    enlaces.escribirTabla4 = [&](qlonglong) {
        ++guardadasLineas;
        return QString();
    };
    ASSERT_TRUE(AperturasCP01::Cmd_Com_Guardar_Click(&p.w, estado, enlaces));
    // After a save the new key is shown in the Com_ID label.
    const qlonglong clave = p.comId->text().toLongLong();
    ASSERT_GT(clave, 0);
    EXPECT_EQ(guardadasLineas, 1);
    Recordset rs;
    ASSERT_EQ(
        base->Datos().AbrirConsulta("Select * from Form_Cp01_Comercios Where Com_ID = " + QString::number(clave), rs),
        1);
    // A new store's lineage is its own key, just as Comercio gives when linaje is 0.
    EXPECT_EQ(rs.Texto("Com_Com_ID"), QString::number(clave));
    EXPECT_EQ(rs.Texto("Cp01_ID"), QString::number(primera));
    EXPECT_EQ(rs.Texto("Com_Activ_ComerNum"), "3");
    // The list is rebuilt after the save and shows the store by name.
    ASSERT_EQ(p.lista->count(), 1);
    EXPECT_EQ(p.lista->item(0)->text(), "ZAPATERIA");
    // Saving it again keeps its lineage.
    p.nombre->setText("ZAPATERIA 2");
    // A second save with the key on screen updates the same row: there is still one row, with the
    // same lineage and the new name.
    ASSERT_TRUE(AperturasCP01::Cmd_Com_Guardar_Click(&p.w, estado, enlaces));
    rs.Close();
    base->Datos().AbrirConsulta("Select Com_Com_ID, Com_Activ_Nombre from Form_Cp01_Comercios", rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Texto("Com_Com_ID"), QString::number(clave));
    EXPECT_EQ(rs.Texto("Com_Activ_Nombre"), "ZAPATERIA 2");
}

// With no filing key the save asks the window to save the filing first, through guardarCP01; this
// link leaves the key empty, so the store save stops.
TEST_F(ComerciosTest, SinClaveDelTramiteNoSeGuardaElComercio)
{
    Dlg::Guion guion;
    p.tramite->setText("4 - Apertura Comercio");
    p.cp01Id->setText("");
    p.nombre->setText("ZAPATERIA");
    bool pidioGuardar = false;
    AperturasCP01::Estado estado;
    AperturasCP01::Enlaces enlaces;
    enlaces.guardarCP01 = [&] { pidioGuardar = true; }; // refused: the key stays empty
    EXPECT_FALSE(AperturasCP01::Cmd_Com_Guardar_Click(&p.w, estado, enlaces));
    EXPECT_TRUE(pidioGuardar);
    // Nothing is written, and the shared processing flag is cleared on this way out as well.
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01_Comercios"), 0);
    EXPECT_FALSE(MiModulo::Procesando);
}

TEST_F(ComerciosTest, RechazosDelTramiteYDeLasFechas)
{
    Dlg::Guion guion;
    // In a modification filing, both the new-store and the save buttons refuse, each with its own
    // text.
    p.tramite->setText("3 - Modificar Datos");
    p.cp01Id->setText(QString::number(segunda));
    AperturasCP01::Estado estado;
    QString aviso;
    AperturasCP01::Enlaces enlaces;
    enlaces.mostrarMensaje = [&](const QString& t, int) { aviso = t; };
    AperturasCP01::Cmd_Com_Nuevo_Click(&p.w, enlaces);
    EXPECT_EQ(guion.Ultima().texto,
              "Ud. debe seleccionar el trámite apertura de comercio para poder igresar un nuevo comercio...");
    EXPECT_FALSE(AperturasCP01::Cmd_Com_Guardar_Click(&p.w, estado, enlaces));
    EXPECT_EQ(guion.Ultima().texto,
              "Para poder ingresar un nuevo comercio debe seleccionar el trámite apertura de comercio...");
    p.tramite->setText("4 - Apertura Comercio");
    // With the opening filing chosen, a code in the grid's first cell makes the save cancel. The
    // cancel text goes through the mostrarMensaje link, not a dialog, and no row is written.
    p.array.SetValue(0, 0, "621013");
    EXPECT_FALSE(AperturasCP01::Cmd_Com_Guardar_Click(&p.w, estado, enlaces));
    EXPECT_EQ(aviso, "Operación Cancelada por el Sistema...");
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01_Comercios"), 0);
}

TEST_F(ComerciosTest, BorrarUnComercioBorraSusActividades)
{
    Dlg::Guion guion;
    AccesoDatos& d = base->Datos();
    const qlonglong a = Comercio(d, primera, "A", "1");
    const qlonglong b = Comercio(d, primera, "B", "2");
    // Each store gets one activity line, so the delete below can be seen to take only the lines of
    // the store on screen.
    for (qlonglong c : {a, b})
        d.Ejecutar("INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo) VALUES (" + QString::number(c) + ", '621013')",
                   "OK");
    AperturasCP01::Estado estado = ComercioEnPantalla(b, "B");
    AperturasCP01::Enlaces enlaces;
    // No: nothing is deleted.
    guion.Boton(Dlg::vbNo);
    EXPECT_FALSE(AperturasCP01::Cmd_Com_Borrar_Click(&p.w, estado, enlaces));
    EXPECT_EQ(guion.Mensajes(),
              (QStringList{"Está seguro que desea borrar el comercio B...", "Operación cancelada por el usuario..."}));
    // The question offers Yes and No, with the second button, No, as the default.
    EXPECT_EQ(guion.Preguntas().front().estilo, Dlg::vbYesNo | Dlg::vbQuestion | Dlg::vbDefaultButton2);
    guion.Boton(Dlg::vbYes);
    // Yes deletes store B and its line; store A's line is the one left.
    EXPECT_TRUE(AperturasCP01::Cmd_Com_Borrar_Click(&p.w, estado, enlaces));
    Recordset rs;
    d.AbrirConsulta("Select Com_ID from Form_Cp01_Com_Act", rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.Texto("Com_ID"), QString::number(a));
    // The list shows the one left, selected and loaded.
    ASSERT_EQ(p.lista->count(), 1);
    EXPECT_EQ(p.comId->text(), QString::number(a));
    EXPECT_EQ(p.nombre->text(), "A");
    // An empty page: the fields are emptied without a question.
    p.comId->setText("");
    guion.Olvidar();
    EXPECT_FALSE(AperturasCP01::Cmd_Com_Borrar_Click(&p.w, estado, enlaces));
    EXPECT_TRUE(guion.Preguntas().empty());
    EXPECT_EQ(p.nombre->text(), "");
}

using ComerciosConFallas = ConDiscoConFallas<ComerciosTest>;

// A store's delete the file refuses: the window's text and the cause; the
// store and its lines stay stored, and its page keeps showing it.
TEST_F(ComerciosConFallas, BorrarUnComercioQueLaBaseRechazaDiceElMotivoYNoBorraNada)
{
    AccesoDatos& d = base->Datos();
    const qlonglong b = Comercio(d, primera, "B", "2");
    d.Ejecutar("INSERT INTO Form_Cp01_Com_Act (Com_ID, Act_Codigo) VALUES (" + QString::number(b) + ", '621013')",
               "OK");
    // Short waits keep each fault case from stalling the loop.
    BloqueoExterno::AcortarEspera(d.Manejador());
    AperturasCP01::Estado estado = ComercioEnPantalla(b, "B");
    AperturasCP01::Enlaces enlaces;
    // Each fault case gets a fresh script answering Yes. The fault is ended by its block before
    // the checks, so the counts are read from the file as it now stands.
    for (const CasoFalla& c : CasosDeFalla()) {
        SCOPED_TRACE(c.nombre);
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes);
        {
            FallaProvocada falla(c.tipo, disco, *base);
            ASSERT_TRUE(falla.Valida()) << falla.Error();
            EXPECT_FALSE(AperturasCP01::Cmd_Com_Borrar_Click(&p.w, estado, enlaces));
        }
        // The first message is the question; the second is the error text, a line break and the
        // cause belonging to that fault.
        EXPECT_EQ(guion.Mensajes().value(1), QStringLiteral("Error al borrar los datos...\r\n") + c.causa);
        EXPECT_EQ(base->Crudo().Contar("Form_Cp01_Comercios"), 1);
        EXPECT_EQ(base->Crudo().Contar("Form_Cp01_Com_Act"), 1);
        EXPECT_EQ(p.comId->text(), QString::number(b));
        EXPECT_EQ(p.nombre->text(), "B");
    }
    // Held for a moment, the file is waited for and the store goes.
    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes);
    {
        // A lock that lets go soon is waited out, so this delete succeeds and removes the store
        // and its line.
        BloqueoPasajero otro(*base);
        ASSERT_TRUE(otro.Valida()) << otro.Error();
        EXPECT_TRUE(AperturasCP01::Cmd_Com_Borrar_Click(&p.w, estado, enlaces));
    }
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01_Comercios"), 0);
    EXPECT_EQ(base->Crudo().Contar("Form_Cp01_Com_Act"), 0);
}

TEST_F(ComerciosTest, LaListaSeOrdenaPorNombre)
{
    AccesoDatos& d = base->Datos();
    // B is stored first, so A coming first in the list shows it is sorted by name and not by key.
    Comercio(d, primera, "B", "1");
    const qlonglong a = Comercio(d, primera, "A", "2");
    p.cp01Id->setText(QString::number(primera));
    p.tab3->setCurrentIndex(3);
    AperturasCP01::Estado estado;
    // Switching vsIndexTab3 to page 3 loads the list and puts its first store on the page: A's key
    // and its number, 2.
    AperturasCP01::vsIndexTab3_TabSwitched(&p.w, estado, {});
    ASSERT_EQ(p.lista->count(), 2);
    EXPECT_EQ(p.lista->item(0)->text(), "A");
    EXPECT_EQ(p.comId->text(), QString::number(a));
    EXPECT_EQ(p.entero[3]->text(), "2");
}

// ---- Tabs ------------------------------------------------------------------------------

TEST(PestaniasCP01, ModificacionParcialSoloMuestraSuPagina)
{
    Dlg::Guion guion;
    QWidget w;
    auto* t = new QLabel("3 - Modificar Datos - Actividades", &w);
    t->setObjectName("Lab_TipoTramite");
    // For a partial modification only page 3 may be opened; leaving for page 2 is refused with a
    // message that quotes the filing type.
    EXPECT_FALSE(AperturasCP01::vsIndexTab1_TabSwitching(&w, 2));
    EXPECT_EQ(guion.Ultima().texto, "Ud. seleccionó la opción: \r\n3 - Modificar Datos - Actividades");
    EXPECT_TRUE(AperturasCP01::vsIndexTab1_TabSwitching(&w, 3));
    // An inscription filing allows every page.
    t->setText("1 - Inscripción");
    for (int p = 0; p < 4; ++p) EXPECT_TRUE(AperturasCP01::vsIndexTab1_TabSwitching(&w, p));
}

// ---- Activity grids ----------------------------------------------------------------------

TEST(GrillasActividad, ReglaDeFecha)
{
    Regional::Alcance perfil(Regional::Perfil::Propio());
    // Today is set because a rejection's message shows the expected format using today's date.
    Entorno::FijarHoy(QDate(2003, 6, 10));
    Dlg::Guion guion;
    struct Caso {
        const char* texto;
        const char* esperado;
        bool rechazo;
    };
    // Six or eight digits, or text with slashes, become dd/MM/yyyy; a two-digit year is read as
    // 20xx here. An empty text passes unflagged. Four or seven digits, or six that make no valid
    // day and month, are rejected.
    const Caso casos[] = {
        {"311203", "31/12/2003", false},
        {"31122003", "31/12/2003", false},
        {"050303", "05/03/2003", false},
        {"5/3/2003", "05/03/2003", false},
        {"31/12/03", "31/12/2003", false},
        {"", "", false},
        {"3112", "", true},
        {"123456", "", true},
        {"1234567", "", true},
    };
    for (const Caso& c : casos) {
        bool rechazada = false;
        EXPECT_EQ(AperturasCP01::ReglaFecha(c.texto, &rechazada), c.esperado) << c.texto;
        EXPECT_EQ(rechazada, c.rechazo) << c.texto;
    }
    EXPECT_EQ(guion.Ultima().texto, "El formato para la fecha es: 10/06/2003");
    // Today is reset at the end so later tests do not inherit this date.
    Entorno::FijarHoy(QDate());
}

TEST(GrillasActividad, AvisoDeExencion)
{
    // True only for codes from 951110 through 959138 in these cases, and only when the second
    // value is "5"; "0" or an empty value gives false.
    EXPECT_TRUE(AperturasCP01::RequiereAvisoExento("951110", "5"));
    EXPECT_TRUE(AperturasCP01::RequiereAvisoExento("959138", "5"));
    EXPECT_FALSE(AperturasCP01::RequiereAvisoExento("951109", "5"));
    EXPECT_FALSE(AperturasCP01::RequiereAvisoExento("959139", "5"));
    EXPECT_FALSE(AperturasCP01::RequiereAvisoExento("951110", "0"));
    EXPECT_FALSE(AperturasCP01::RequiereAvisoExento("951110", ""));
}

// ---- Combo boxes --------------------------------------------------------------------------

TEST(CombosCP01, CoincidenciaPorPrincipioLuegoContenido)
{
    // A match at the start of an item wins; after that, text found anywhere in an item, case
    // ignored; -1 when nothing matches.
    const QStringList personas = {"FISICAS", "JURIDICAS"};
    EXPECT_EQ(BuscarEnLista(personas, "J"), 1);
    EXPECT_EQ(BuscarEnLista(personas, "rid"), 1);
    EXPECT_EQ(BuscarEnLista(personas, "S"), 0);
    EXPECT_EQ(BuscarEnLista(personas, "X"), -1);
    // Each word of the search is looked for on its own, so "alta sur" finds the item holding both
    // words.
    EXPECT_EQ(BuscarEnLista({"LAS TOSCAS", "VALDORA", "ALTAMIRA DEL SUR"}, "alta sur"), 2);
    EXPECT_EQ(BuscarEnLista(personas, "[F"), -1); // no pattern: no match
}
