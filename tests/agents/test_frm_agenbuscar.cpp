// The counterparty picker and the import window with its preview.
#include "agents/Frm_AgenBuscar.h"
#include "agents/Frm_AgenImportar.h"
#include "helper_agentes.h"
#include "platform/AccesoDatos.h"
#include "platform/Ayuda.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/DiscoConFallas.h"
#include "support/FallaProvocada.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Sets up one agent with three retention records, two sharing the same triple and one for ALVAREZ
// ANA with no I.B. number, plus a second agent with ZETA SA.
class Buscar : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        agente = NuevoAgente(base->Datos());
        Retencion r;
        NuevaRetencion(base->Datos(), agente.cp01, r);
        NuevaRetencion(base->Datos(), agente.cp01, r); // the same triple once
        r.nombre = QStringLiteral("ALVAREZ ANA");
        r.cuit = QStringLiteral("27-23456789/1");
        // With an empty I.B. number, ALVAREZ ANA's triple ends in "@" with nothing after it.
        r.ingBrutos = QString();
        NuevaRetencion(base->Datos(), agente.cp01, r);
        // This record belongs to another agent, yet the picker's list below still shows it, so the
        // list is not limited to this agent's cp01.
        const Agente otro = NuevoAgente(base->Datos(), QStringLiteral("OTRO"));
        r.nombre = QStringLiteral("ZETA SA");
        r.cuit = QStringLiteral("23-33333333/3");
        NuevaRetencion(base->Datos(), otro.cp01, r);
    }
    // Reads the grid's first column, row by row, as the list the user sees.
    QStringList Lista(Frm_AgenBuscar& f)
    {
        QStringList l;
        for (int i = 0; i < f.TDBGrid1->model()->rowCount(); ++i) l << f.TDBGrid1->TextoCelda(i, 0);
        return l;
    }
    Agente agente;
};

TEST_F(Buscar, TheListMatchesNamesFromTheStartAndNumbersAnywhere)
{
    Frm_AgenBuscar f;
    f.BaseDatos = QStringLiteral("retencion");
    f.Form_Activate();
    // The list is sorted by name and shows PEREZ JUAN once, although two records carry its triple.
    EXPECT_EQ(Lista(f),
              QStringList({QStringLiteral("ALVAREZ ANA"), QStringLiteral("PEREZ JUAN"), QStringLiteral("ZETA SA")}));
    struct Caso {
        QString texto;
        QStringList nombres;
    };
    // "2345678" is found inside a C.U.I.T. and "22222" inside PEREZ JUAN's I.B. number
    // 902-222222/07. "REZ" finds nothing because names match only from the start, "pe" matches
    // regardless of case, and a quote gives an empty list.
    const Caso casos[] = {
        {QStringLiteral("2345678"), {QStringLiteral("ALVAREZ ANA")}},
        {QStringLiteral("22222"), {QStringLiteral("PEREZ JUAN")}},
        {QStringLiteral("REZ"), {}},
        {QStringLiteral("pe"), {QStringLiteral("PEREZ JUAN")}},
        {QStringLiteral("O'B"), {}},
    };
    for (const Caso& c : casos) {
        f.Text1->setText(c.texto);
        f.Command1_Click();
        EXPECT_EQ(Lista(f), c.nombres) << c.texto.toStdString();
    }
    // Checks the third column's caption.
    EXPECT_EQ(f.TDBGrid1->Columna(2).Caption, QStringLiteral("Ing. Brutos"));
    // Captures the full list only when ORMELA_CAPTURAS names a folder.
    if (!qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS")) {
        f.Text1->clear();
        f.Command1_Click();
        f.show();
        QApplication::processEvents();
        f.grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/buscar.png");
    }
}

// A search the file refuses (another program holds it) keeps the names found
// before and the one chosen, says why, and "Aceptar" answers that one.
TEST_F(Buscar, ASearchThatCannotBeReadKeepsTheListAndTheChoice)
{
    Dlg::Guion guion;
    Frm_AgenBuscar f;
    f.BaseDatos = QStringLiteral("retencion");
    f.show();
    f.Form_Activate();
    // Row 1, PEREZ JUAN in the sorted list, is the choice that must survive the failed search.
    f.TDBGrid1->SetBookmark(1);
    const QStringList antes = Lista(f);
    // Shortens the data layer's wait so the locked search fails quickly.
    BloqueoExterno::AcortarEspera(base->Datos().Manejador());
    {
        BloqueoExterno otro(base->Archivo(), true);
        ASSERT_TRUE(otro.Tomado()) << otro.Error().toStdString();
        f.Text1->setText(QStringLiteral("ZETA"));
        f.Command1_Click();
    }
    EXPECT_EQ(Lista(f), antes);
    EXPECT_EQ(f.TDBGrid1->Bookmark(), 1);
    EXPECT_TRUE(FallaALaVista(
        f, Dlg::ConMotivo(QStringLiteral("Error al acceder a la base de datos..."), MotivoFalla::kBloqueo)));
    // Aceptar reads the same row once the lock is gone.
    f.Command2_Click();
    EXPECT_TRUE(MiModulo::ValorAuxiliar.toString().startsWith(QStringLiteral("PEREZ JUAN@")));
    // The failure is shown in the window, not in a message box.
    EXPECT_TRUE(guion.Mensajes().isEmpty());
}

TEST_F(Buscar, AcceptAnswersTheTripleAndCancelNothing)
{
    Frm_AgenBuscar f;
    // Passes "Retencion" with a capital, while the other tests pass "retencion".
    f.BaseDatos = QStringLiteral("Retencion");
    f.Form_Activate();
    // With no row chosen, Aceptar answers the first one: name, C.U.I.T. and I.B. number joined by
    // "@".
    f.Command2_Click();
    EXPECT_EQ(MiModulo::ValorAuxiliar.toString(), QStringLiteral("ALVAREZ ANA@27-23456789/1@"));
    Frm_AgenBuscar g;
    g.BaseDatos = QStringLiteral("Retencion");
    g.Form_Activate();
    g.TDBGrid1->SetBookmark(1);
    g.Command2_Click();
    EXPECT_EQ(MiModulo::ValorAuxiliar.toString(), QStringLiteral("PEREZ JUAN@20-11111111/2@902-222222/07"));
    // Cancelar leaves an empty value.
    g.Command3_Click();
    EXPECT_EQ(MiModulo::ValorAuxiliar.toString(), QString());
    // An unknown base gives no statement, while "Percepcion" reads from Form_AgentPercepcion.
    EXPECT_TRUE(Frm_AgenBuscar::SentenciaBusqueda(QStringLiteral("Otra"), QString()).isEmpty());
    EXPECT_TRUE(Frm_AgenBuscar::SentenciaBusqueda(QStringLiteral("Percepcion"), QString())
                    .contains(QStringLiteral("From Form_AgentPercepcion")));
}

// Sets up the import window, pointed at the agent's cp01, the retention table and its key column.
class Ventanilla : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        agente = NuevoAgente(base->Datos());
        f = std::make_unique<Frm_AgenImportar>();
        f->CP01_ID->setText(QString::number(agente.cp01));
        f->MiTabla = QStringLiteral("Form_AgentRetencion");
        f->MiAg_ID = QStringLiteral("AgRet_ID");
    }
    void TearDown() override
    {
        // The window is destroyed before the temporary base is torn down.
        f.reset();
        ConBaseTemporal::TearDown();
    }
    // Returns the index of the preview column with that caption, or -1 when no column has it.
    int Col(const QString& caption)
    {
        for (int i = 0; i < f->TDBGridMuestra->Columnas(); ++i)
            if (f->TDBGridMuestra->Columna(i).Caption == caption) return i;
        return -1;
    }
    QString Celda(int fila, const QString& caption) { return f->TDBGridMuestra->TextoCelda(fila, Col(caption)); }
    Agente agente;
    std::unique_ptr<Frm_AgenImportar> f;
};

TEST_F(Ventanilla, ThePreviewShowsTheFirstRecordsChecked)
{
    // Writes five lines: one good line, one blank, and three lines each with a field the preview
    // flags. Each pair gives a field index and the value that replaces it in an ordinary line.
    const QString ruta =
        EscribirArchivo(base->Carpeta(), QStringLiteral("r.txt"),
                        {LineaRetencion({{3, QStringLiteral("27-23456789/1")}}), QStringLiteral("   "),
                         LineaRetencion({{3, QStringLiteral("27-23456789/2")}, {4, QStringLiteral("021-654321/09")}}),
                         LineaRetencion({{3, QStringLiteral("00-00000000/0")}, {23, QStringLiteral("38")}}),
                         LineaRetencion({{17, QStringLiteral("nunca")}})});
    Dlg::Guion guion;
    guion.Archivo(ruta);
    ASSERT_TRUE(f->Form_Activate());
    EXPECT_EQ(guion.Preguntas()[0].titulo, QStringLiteral("Agentes de Retención [Importar datos]"));
    EXPECT_EQ(f->Lab_FuenteDatos->text(), QStringLiteral("Orígen: ") + ruta);
    // The label says 4 registros because the blank line is not counted.
    EXPECT_TRUE(f->Lab_NumReg->text().startsWith(QStringLiteral("4 registros...   Archivo actualizado el ")));
    EXPECT_EQ(f->TDBGridMuestra->Columnas(), 23);
    // The sample array holds 200 rows whatever the file contains, so row 4 exists and is empty.
    EXPECT_EQ(f->ArrayMuestra.Count(1), 200);
    EXPECT_EQ(Celda(0, QStringLiteral("CUIT")), QStringLiteral("27-23456789/1"));
    // The changed C.U.I.T. 27-23456789/2 is shown as "Error", while the I.B. number beside it
    // appears as given.
    EXPECT_EQ(Celda(1, QStringLiteral("CUIT")), QStringLiteral("Error"));
    EXPECT_EQ(Celda(1, QStringLiteral("IBrutos")), QStringLiteral("021-654321/09"));
    EXPECT_EQ(Celda(2, QStringLiteral("CUIT")), QStringLiteral("Error"));
    // With field 23 set to 38, the retained amount becomes "Error Cálculo" while the base still
    // shows 2.500,00.
    EXPECT_EQ(Celda(2, QStringLiteral("Imp Retenido")), QStringLiteral("Error Cálculo"));
    EXPECT_EQ(Celda(2, QStringLiteral("BaseImp")), QStringLiteral("2.500,00"));
    // "nunca" in field 17 leaves Fecha Retencion showing "Requerido".
    EXPECT_EQ(Celda(3, QStringLiteral("Fecha Retencion")), QStringLiteral("Requerido"));
    EXPECT_TRUE(Celda(4, QStringLiteral("Contribuyente")).isEmpty());
    // The marking style: red on white for the markers, nothing for the rest.
    QColor texto, fondo;
    EXPECT_TRUE(f->TDBGridMuestra->EstiloPatron(QStringLiteral("Error Cálculo"), texto, fondo));
    EXPECT_EQ(texto, QColor(255, 0, 0));
    EXPECT_EQ(fondo, QColor(255, 255, 255));
    // The style pattern reaches the model: the flagged CUIT cell of row 1 is red.
    const QModelIndex i = f->TDBGridMuestra->model()->index(1, Col(QStringLiteral("CUIT")));
    EXPECT_EQ(f->TDBGridMuestra->model()->data(i, Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // An ordinary value matches no pattern.
    EXPECT_FALSE(f->TDBGridMuestra->EstiloPatron(QStringLiteral("2.500,00"), texto, fondo));
    // Takes two captures: first the left of the preview, then scrolled to its last column.
    if (!qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS")) {
        f->resize(1100, 420);
        f->show();
        QApplication::processEvents();
        f->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/importar.png");
        f->TDBGridMuestra->clearSelection();
        f->TDBGridMuestra->horizontalScrollBar()->setValue(f->TDBGridMuestra->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        f->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/importar_derecha.png");
    }
}

TEST_F(Ventanilla, OnlyTheFirstTwoHundredRecordsAreShown)
{
    QStringList lineas;
    // Writes 250 ordinary lines, 50 more than the preview shows.
    for (int i = 0; i < 250; ++i) lineas << LineaRetencion();
    Dlg::Guion guion;
    guion.Archivo(EscribirArchivo(base->Carpeta(), QStringLiteral("m.txt"), lineas));
    ASSERT_TRUE(f->Form_Activate());
    EXPECT_TRUE(f->Lab_NumReg->text().startsWith(QStringLiteral("Primeros 200 registros...")));
}

TEST_F(Ventanilla, ACancelledDialogOrAnUnknownTableClosesTheWindow)
{
    Dlg::Guion guion;
    // With no file in the script, Form_Activate returns false.
    EXPECT_FALSE(f->Form_Activate());
    EXPECT_EQ(guion.Preguntas().size(), 1u); // only the dialog, no message
    // A table the base lacks fails with the database message.
    Frm_AgenImportar g;
    g.MiTabla = QStringLiteral("NoEsta");
    g.MiAg_ID = QStringLiteral("X");
    EXPECT_FALSE(g.Form_Activate());
    EXPECT_EQ(guion.Mensajes(), QStringList(QStringLiteral("Error al acceder a la base de datos...")));
    // The table name's case does not change the title, and an unknown table gives only the
    // bracketed part.
    EXPECT_EQ(Frm_AgenImportar::TituloDialogo(QStringLiteral("form_agentpercepcion")),
              QStringLiteral("Agentes de Percepción [Importar datos]"));
    EXPECT_EQ(Frm_AgenImportar::TituloDialogo(QStringLiteral("Otra")), QStringLiteral("[Importar datos]"));
}

TEST_F(Ventanilla, TheButtonsImportShowStatisticsAndHelp)
{
    const QString ruta =
        EscribirArchivo(base->Carpeta(), QStringLiteral("i.txt"), {LineaRetencion(), LineaRetencion()});
    Dlg::Guion guion;
    guion.Archivo(ruta);
    f->show();
    QApplication::processEvents();
    // Showing the window opens the file dialog by itself, so the test waits for the chosen path.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f->ArchivoElegido.isEmpty(); }, Tecleo::kPlazo));
    ASSERT_EQ(f->ArchivoElegido, ruta);
    bool cerroDurante = false;
    // Runs on each question; while an import is running it checks the buttons and tries reject and
    // close, neither of which may hide the window.
    guion.alPreguntar = [&](const Dlg::Pregunta&) {
        if (!f->Importando()) return;
        EXPECT_FALSE(f->Com_IngresarDatos->isEnabled());
        EXPECT_TRUE(f->CancelImport->isVisibleTo(f.get()));
        f->reject();
        f->close();
        cerroDurante = cerroDurante || !f->isVisible();
    };
    // Supplies, in order, the answers to the import's three questions.
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbYes).Boton(Dlg::vbOK);
    f->Com_IngresarDatos_Click();
    EXPECT_FALSE(cerroDurante);
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->Com_IngresarDatos->isEnabled());
    EXPECT_FALSE(f->CancelImport->isVisibleTo(f.get()));
    // Both lines are inserted, as the table's count for this cp01 confirms.
    EXPECT_EQ(f->UltimoResultado().insertados, 2);
    EXPECT_EQ(
        base->Crudo().Contar(QStringLiteral("Form_AgentRetencion"), QStringLiteral("CP01_ID = %1").arg(agente.cp01)),
        2);
    guion.alPreguntar = nullptr;
    // Clears earlier messages so the statistics message comes first.
    guion.Olvidar();
    f->Command1_Click();
    EXPECT_TRUE(guion.Mensajes().value(0).startsWith(QStringLiteral("Total de registros = 2\r\n")));
    Ayuda::Registro ayuda;
    f->ComHelpProceso_Click();
    // Help opens context 1160.
    EXPECT_EQ(ayuda.Contextos(), std::vector<int>({1160}));
    // Command2 closes the window.
    f->Command2_Click();
    EXPECT_FALSE(f->isVisible());
}

} // namespace
