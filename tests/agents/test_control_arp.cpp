// The control viewer of declared certificates: the period's list with its
// sums, the printed "Constancias", and the withdrawal of a declaration.
#include "agents/Control_ARP.h"
#include "helper_semilla_declaracion.h"
#include "platform/Dialogos.h"
#include "platform/GrillaEnlazada.h"
#include "platform/VSPrinter.h"
#include "support/BaseTemporal.h"
#include "support/SoloLectura.h"
#include "support/FallasArchivo.h"
#include "support/Maquetacion.h"
#include "support/Modal.h"
#include "support/OtroProgramaEntre.h"
#include "support/Tecleo.h"

#include <QApplication>
#include <QLabel>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>

using namespace ControlARP;
namespace S = SemillaDeclaracion;

namespace {

// Tests for the viewer of declared retention and perception rows, run against a temporary
// database. The free helpers are checked first: the operation's name, the SQL filter for a period,
// where the window sits, and how amounts are written. The Visor fixture seeds one taxpayer with
// two filings and a second taxpayer, adds their rows and one payment for each, and then opens the
// viewer on the retentions of March 2003. Dlg::Guion answers each question in turn and routes the
// printout to a PDF, and the tests read the messages it collected. The withdrawal tests compare
// every mark before and after, which shows that a refusal or a failure writes nothing.
TEST(ControlARPDatos, OperationFilterAndPlace)
{
    // With true the exact spelling matches, and the same word in capitals gives Ninguna; with
    // false the lowercase spelling is still accepted.
    EXPECT_EQ(OperacionDe("Retención", true), Operacion::Retencion);
    EXPECT_EQ(OperacionDe("RETENCIÓN", true), Operacion::Ninguna);
    EXPECT_EQ(OperacionDe("percepción", false), Operacion::Percepcion);
    // The dates go into the SQL as day numbers, so the 1st and the 31st of March lie 30 apart, and
    // both ends are inclusive.
    EXPECT_EQ(FiltroPeriodo(Operacion::Percepcion, QDate(2003, 3, 1), QDate(2003, 3, 31)),
              " AND Form_AgentPercepcion.AgPer_Fecha_Percepcion >= 37681 AND "
              "Form_AgentPercepcion.AgPer_Fecha_Percepcion <= 37711 ");
    // The window is laid along the bottom of the owner's rectangle: its top is 20 + 600 - 200 =
    // 420, with the same left edge and width.
    EXPECT_EQ(Ubicacion(QRect(10, 20, 800, 600), 200), QRect(10, 420, 800, 200));
    // Dots group the thousands and a comma marks the decimals. Two decimals are used unless a
    // count is given, and a null value gives an empty text.
    EXPECT_EQ(TextoImporte(1234.5), "1.234,50");
    EXPECT_EQ(TextoImporte(1.2345, 4), "1,2345");
    EXPECT_EQ(TextoImporte(QVariant()), "");
}

class Visor : public ConBaseTemporal {
protected:
    // Three March rows are listed: ALFA and GAMA on the second filing, both marked, and BETA on
    // the first, unmarked. TARDIA is dated February but carries the March period, and AJENO
    // belongs to the other taxpayer. The two payments share the number 0012345, so a withdrawal
    // must tell the taxpayers apart.
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        AccesoDatos& d = base->Datos();
        cmd = S::Contribuyente(d);
        const qlonglong cp01a = S::Inscripcion(d, cmd, QDate(2002, 1, 10));
        const qlonglong cp01b = S::Inscripcion(d, cmd, QDate(2003, 2, 1));
        const qlonglong otro = S::Inscripcion(d, S::Contribuyente(d, "OTRO"), QDate(2003, 2, 1));
        S::Retencion(d, cp01b, Fila("ALFA SA", QDate(2003, 3, 5), 1250, 3.5, 43.75, true));
        S::Retencion(d, cp01a, Fila("BETA", QDate(2003, 3, 10), 100, 1.2345, 1.23, false));
        S::Retencion(d, cp01b, Fila("GAMA", QDate(2003, 3, 20), 1000.5, 2, 20.01, true));
        S::FilaRegistro tarde = Fila("TARDIA", QDate(2003, 2, 20), 10, 1, 0.1, true);
        // No declaration date is kept; only its out-of-period mark points at 03/2003.
        tarde.fechaDDJJ = QVariant();
        tarde.periodoOut = QStringLiteral("03/2003");
        S::Retencion(d, cp01a, tarde);
        S::Retencion(d, otro, Fila("AJENO", QDate(2003, 3, 6), 5, 1, 0.05, true));
        S::Pago(d, cp01b, "Retención", QDate(2003, 3, 1), "0012345", QDate(2003, 4, 2));
        S::Pago(d, otro, "Retención", QDate(2003, 3, 1), "0012345", QDate(2003, 4, 2));
        entrada.operacion = QStringLiteral("Retención");
        entrada.desdeTexto = entrada.hastaTexto = QStringLiteral("03/2003");
        entrada.desde = QDate(2003, 3, 1);
        entrada.hasta = QDate(2003, 3, 31);
        entrada.cmdId = cmd;
    }
    void TearDown() override
    {
        v.reset();
        ConBaseTemporal::TearDown();
    }
    // A marked row carries the declaration number 0012345; an unmarked one leaves it null.
    S::FilaRegistro Fila(const QString& nombre, const QDate& fecha, double base, double alic, double imp, bool marcada)
    {
        return S::Fila(nombre, fecha, base, alic, imp, marcada ? QVariant(QStringLiteral("0012345")) : QVariant());
    }
    void Abrir()
    {
        // The viewer is given the same period filter that FiltroPeriodo builds, so it lists only
        // the rows dated in March.
        v = std::make_unique<Control_ARP>(entrada, FiltroPeriodo(Operacion::Retencion, entrada.desde, entrada.hasta));
        v->show();
        // Events are handled here so the shown window has loaded its grid and its sums before the
        // test reads them.
        QApplication::processEvents();
    }
    // Every mark of both tables, to see what a withdrawal changed.
    std::vector<QVariantList> Marcas()
    {
        // Both tables' mark columns are read in id order, register rows first and payments after,
        // so a plain equality shows any change.
        auto r = base->Crudo().Filas("SELECT AgRet_ID, AgRet_FechaDDJJ, AgRet_Periodo_DDJJOutDate, AgRet_DDJJNumForm, "
                                     "AgRet_DDJJFechaPres FROM Form_AgentRetencion ORDER BY AgRet_ID");
        const auto p = base->Crudo().Filas("SELECT ARP_ID, Arp_FechaDDJJ, Arp_Periodo_DDJJOutDate, Arp_DDJJNumForm, "
                                           "Arp_DDJJFechaPres FROM Form_ARP ORDER BY ARP_ID");
        r.insert(r.end(), p.begin(), p.end());
        return r;
    }
    QStringList Numeros(const QString& tabla, const QString& col)
    {
        QStringList r;
        // IFNULL turns a null number into an empty text, and ORDER BY 1 sorts those empty entries
        // first.
        for (const auto& f :
             base->Crudo().Filas(QStringLiteral("SELECT IFNULL(%1, '') FROM %2 ORDER BY 1").arg(col, tabla)))
            r << f[0].toString();
        return r;
    }
    qlonglong cmd = 0;
    EntradaControlARP entrada;
    std::unique_ptr<Control_ARP> v;
};

TEST_F(Visor, ListOfThePeriodWithSums)
{
    Abrir();
    EXPECT_EQ(v->windowTitle(), "Registro de liquidaciones de Retenciones del período 03/2003 hasta 03/2003");
    GrillaEnlazada* g = v->TDBGrid1;
    // TARDIA and AJENO are left out: three rows.
    ASSERT_EQ(g->model()->rowCount(), 3);
    const QStringList esperadas[3] = {
        {"ALFA SA", "05/03/2003", "1.250,00", "3,50", "43,75", "02/04/2003", ""},
        {"BETA", "10/03/2003", "100,00", "1,23", "1,23", "", ""},
        {"GAMA", "20/03/2003", "1.000,50", "2,00", "20,01", "02/04/2003", ""},
    };
    // On screen the rate keeps two decimals, so BETA's 1.2345 shows as 1,23. Column 5 holds the
    // presentation date of a marked row.
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 7; ++c) EXPECT_EQ(g->TextoCelda(f, c), esperadas[f][c]) << f << "," << c;
    EXPECT_EQ(g->model()->headerData(3, Qt::Horizontal).toString(), "Alicuota");
    EXPECT_TRUE(g->isColumnHidden(7));
    // The sums are 1250 + 100 + 1000.5 = 2350.50 for the bases and 43.75 + 1.23 + 20.01 = 64.99
    // for the amounts.
    EXPECT_EQ(g->FooterText(2), "2.350,50");
    EXPECT_EQ(g->FooterText(4), "64,99");

    // An empty period: zero sums with two decimals.
    entrada.desde = QDate(2003, 5, 1);
    entrada.hasta = QDate(2003, 5, 31);
    // Replacing the pointer destroys the first viewer before the new one shows May.
    v = std::make_unique<Control_ARP>(entrada, FiltroPeriodo(Operacion::Retencion, entrada.desde, entrada.hasta));
    v->show();
    QApplication::processEvents();
    EXPECT_EQ(v->TDBGrid1->model()->rowCount(), 0);
    EXPECT_EQ(v->TDBGrid1->FooterText(2), "0,00");
}

TEST_F(Visor, PrintedConstancias)
{
    Abrir();
    QTemporaryDir dir;
    Dlg::Guion guion;
    // The printer question is answered by turning the printer into a PDF file inside the temporary
    // folder.
    guion.Impresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("constancias.pdf"));
        return true;
    });
    v->Cmd_Imprimir_Click();
    VSPrinter* vp = v->VSPrinter1;
    ASSERT_EQ(vp->PageCount(), 1);
    const QStringList t = vp->Pagina(0).Textos();
    const int titulo = t.indexOf(v->windowTitle());
    ASSERT_GE(titulo, 0) << t.join("|").toStdString();
    EXPECT_EQ(t.count("Contribuyente"), 1); // the heading, once
    const int alfa = t.indexOf("ALFA SA"), beta = t.indexOf("BETA"), gama = t.indexOf("GAMA"),
              tot = t.indexOf("Totales");
    // The caption comes first, then the heading, the rows in date order, and the totals last.
    EXPECT_TRUE(titulo < t.indexOf("Contribuyente") && t.indexOf("Contribuyente") < alfa && alfa < beta &&
                beta < gama && gama < tot)
        << t.join("|").toStdString();
    EXPECT_GE(t.indexOf("1,2345"), 0); // four decimals on paper
    // An empty paragraph between the caption and the table.
    const OperacionPagina* cap = vp->Pagina(0).BuscarTexto(v->windowTitle());
    const OperacionPagina* cab = vp->Pagina(0).BuscarTexto("Contribuyente");
    ASSERT_TRUE(cap && cab);
    // The heading's top sits at least 1.9 caption heights below the caption's top, which leaves
    // room for the empty paragraph.
    EXPECT_GE(cab->rect.top() - cap->rect.top(), 1.9 * cap->rect.height());
    // lastIndexOf is used because the sums follow the "Totales" label.
    EXPECT_GT(t.lastIndexOf("2.350,50"), tot);
    EXPECT_GT(t.lastIndexOf("64,99"), tot);
    // The totals row is grey like the heading.
    const OperacionPagina* totales = vp->Pagina(0).BuscarTexto("Totales");
    ASSERT_NE(totales, nullptr);
    bool gris = false;
    // A filled rectangle in the heading's grey (210, 210, 210) must lie under the centre of the
    // "Totales" text.
    for (const OperacionPagina& op : vp->Pagina(0).ops)
        if (op.tipo == OperacionPagina::Rectangulo && op.relleno && op.colorRelleno == QColor(210, 210, 210) &&
            op.rect.contains(totales->rect.center()))
            gris = true;
    EXPECT_TRUE(gris);
    EXPECT_GT(QFileInfo(dir.filePath("constancias.pdf")).size(), 0);
}

// On a file that only reads (a CD, a read-only mount, opened after "Omitir")
// the constancias print: they store nothing.
TEST_F(Visor, ConstanciasPrintFromAReadOnlyFile)
{
    // DatosSoloLectura leaves the test's database readable only, and Valida says whether that
    // could be arranged here.
    DatosSoloLectura cd(*base);
    ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
    Abrir();
    QTemporaryDir dir; // the file printed to goes where one may write
    Dlg::Guion guion;
    guion.Impresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("constancias.pdf"));
        return true;
    });
    v->Cmd_Imprimir_Click();
    EXPECT_EQ(guion.Mensajes().join(" | ").toStdString(), "");
    EXPECT_EQ(v->VSPrinter1->PageCount(), 1);
    EXPECT_GT(QFileInfo(dir.filePath("constancias.pdf")).size(), 0);
    v.reset();
}

// "Imprimir" clicked again while the constancias go to the printer page by
// page (the progress lets events in to hear its "Cancelar"): the window is
// held under the progress, so the click does nothing; one printout.
TEST_F(Visor, ImprimirClickedWhileItPrintsDoesNothing)
{
    Abrir();
    QTemporaryDir dir;
    Dlg::Guion guion;
    const auto pdf = [&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("constancias.pdf"));
        return true;
    };
    // Two printer answers are scripted, so a second print would not be stopped for lack of an
    // answer. Only the count of questions shows that it never started.
    guion.Impresora(pdf).Impresora(pdf);
    bool pulsado = false;
    // The timer fires inside Cmd_Imprimir_Click, while the printing handles events, so the click
    // arrives in the middle of the print.
    QTimer::singleShot(0, v.get(), [&] {
        pulsado = true;
        Tecleo::Clic(v->Cmd_Imprimir);
    });
    v->Cmd_Imprimir_Click();
    EXPECT_TRUE(pulsado);
    int impresoras = 0;
    // Each printer question is counted by its type.
    for (const Dlg::Pregunta& p : guion.Preguntas()) impresoras += p.tipo == QLatin1String("Impresora");
    EXPECT_EQ(impresoras, 1);
    EXPECT_EQ(v->VSPrinter1->PageCount(), 1);
    EXPECT_GT(QFileInfo(dir.filePath("constancias.pdf")).size(), 0);
}

// "Constancias" into a folder where no file can be made: the print says which
// file and why, and leaves no file there.
TEST_F(Visor, ConstanciasIntoAFolderThatTakesNoFileSayWhy)
{
    Abrir();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("constancias.pdf");
    Dlg::Guion guion;
    guion.Impresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(pdf);
        return true;
    });
    {
        // The folder is read-only only within this block. Leaving the block makes it writable
        // again before the folder is checked, and before QTemporaryDir removes it.
        CarpetaSoloLectura soloLectura(dir.path());
        ASSERT_TRUE(soloLectura.Valida()) << soloLectura.Motivo().toStdString();
        v->Cmd_Imprimir_Click();
    }
    // The message names the final file and also the .tmp file that the print could not create
    // beside it.
    EXPECT_EQ(guion.Mensajes(),
              QStringList{"No se pudo escribir el archivo " + pdf +
                          "...\r\nNo se imprimió nada...\r\nNo se puede crear " + pdf +
                          ".tmp: No tiene permiso para usar el archivo o la carpeta"});
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(Visor, ConstanciaRowsKeepTheirCellsWhateverTheNameHolds)
{
    // The table's separators and a line break inside a counterpart's name.
    const qlonglong cp01 = S::Inscripcion(base->Datos(), cmd, QDate(2003, 2, 2));
    // The name holds a "|", an "@" and a CR LF. A second row's whole name is just "@".
    S::Retencion(base->Datos(), cp01, Fila("DELTA|SRL@SUC\r\nNORTE", QDate(2003, 3, 25), 10, 1, 0.1, true));
    S::Retencion(base->Datos(), cp01, Fila("@", QDate(2003, 3, 26), 20, 1, 0.2, false));
    Abrir();
    QTemporaryDir dir;
    Dlg::Guion guion;
    guion.Impresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("constancias.pdf"));
        return true;
    });
    v->Cmd_Imprimir_Click();
    const QStringList t = v->VSPrinter1->Pagina(0).Textos();
    const struct {
        QString nombre;
        QStringList resto;
    } filas[] = {
        {"DELTA|SRL@SUC  NORTE", {"25/03/2003", "10,00", "1,0000", "0,10", "02/04/2003"}},
        {"@", {"26/03/2003", "20,00", "1,0000", "0,20"}},
    };
    for (const auto& f : filas) {
        const int i = t.indexOf(f.nombre);
        ASSERT_GE(i, 0) << t.join("|").toStdString();
        // The cells that follow each name must be exactly its own cells, in order, none of them
        // shifted or split.
        EXPECT_EQ(t.mid(i + 1, f.resto.size()), f.resto) << t.join("|").toStdString();
    }
}

TEST_F(Visor, NoAtAnyQuestionChangesNothing)
{
    Abrir();
    const auto antes = Marcas();
    // A withdrawal asks up to three questions. Here each round answers Yes to all but the last and
    // then No, so round n shows exactly n messages and changes no mark.
    for (int preguntas = 1; preguntas <= 3; ++preguntas) {
        Dlg::Guion guion;
        for (int k = 1; k < preguntas; ++k) guion.Boton(Dlg::vbYes);
        guion.Boton(Dlg::vbNo);
        v->Cmd_Borrar_Click();
        EXPECT_EQ(guion.Mensajes().size(), size_t(preguntas));
        EXPECT_EQ(Marcas(), antes);
    }
}

TEST_F(Visor, YesToAllClearsThatNumberForThisTaxpayer)
{
    Abrir();
    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Boton(Dlg::vbYes);
    v->Cmd_Borrar_Click();
    const QStringList m = guion.Mensajes();
    // The three questions are followed by the closing message.
    ASSERT_EQ(m.size(), 4) << m.join("|").toStdString();
    EXPECT_EQ(m[2],
              "La DDJJ que está borrar es el N° 0012345 presentada el día 02/04/2003\r\n\r\nEstá seguro que "
              "desea continuar...");
    // The third question warns of a critical step and makes No the default button.
    EXPECT_EQ(guion.Preguntas()[2].estilo, Dlg::vbYesNo | Dlg::vbCritical | Dlg::vbDefaultButton2);
    EXPECT_EQ(m[3], "DDJJ borradas...");
    // Only the other taxpayer's row and payment keep the number.
    EXPECT_EQ(Numeros("Form_AgentRetencion", "AgRet_DDJJNumForm"), (QStringList{"", "", "", "", "0012345"}));
    EXPECT_EQ(Numeros("Form_ARP", "Arp_DDJJNumForm"), (QStringList{"", "0012345"}));
    // No out-of-period mark remains anywhere.
    EXPECT_EQ(base->Crudo().Contar("Form_AgentRetencion", "AgRet_Periodo_DDJJOutDate IS NOT NULL"), 0);
    // Reloaded: no row shows a mark.
    EXPECT_EQ(v->TDBGrid1->TextoCelda(0, 5), "");
}

TEST_F(Visor, UnmarkedRowTakesThePeriodsDeclaration)
{
    Abrir();
    // The chosen row has no number of its own, but the withdrawal still finds the declaration of
    // its period and clears the payment.
    v->TDBGrid1->SetBookmark(1); // BETA carries no number
    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Boton(Dlg::vbYes);
    v->Cmd_Borrar_Click();
    EXPECT_EQ(guion.Mensajes().last(), "DDJJ borradas...");
    EXPECT_EQ(Numeros("Form_ARP", "Arp_DDJJNumForm"), (QStringList{"", "0012345"}));

    // Nothing declared any more in the period.
    v->TDBGrid1->SetBookmark(1);
    guion.Olvidar();
    v->Cmd_Borrar_Click();
    // The bookmark is set again on the reloaded grid. With no mark left, the withdrawal stops at
    // once with this message.
    EXPECT_EQ(guion.Mensajes().last(), "No tiene DDJJ para borrar...");
}

// The declaration withdrawn by another program while the last question is
// shown: named as gone, nothing written, and the list read again, so the grid
// no longer shows its marks and the next "Borrar DDJJ" finds nothing to
// withdraw without asking about its number again.
TEST_F(Visor, AGoneDeclarationIsReadAgainAndNotAskedAbout)
{
    Abrir();
    ASSERT_EQ(v->TDBGrid1->TextoCelda(0, 5), QStringLiteral("02/04/2003")) << "ALFA shows its mark";
    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Boton(Dlg::vbYes);
    // The hook runs when the third question is shown. It then clears, directly in the database,
    // every mark on the rows of this taxpayer's filings, as another program would.
    guion.alPreguntar = [&](const Dlg::Pregunta& p) {
        if (!p.texto.startsWith(QStringLiteral("La DDJJ que está borrar"))) return;
        for (const char* t : {"Form_AgentRetencion SET AgRet_FechaDDJJ = NULL, AgRet_Periodo_DDJJOutDate = NULL, "
                              "AgRet_DDJJNumForm = NULL, AgRet_DDJJFechaPres = NULL",
                              "Form_ARP SET Arp_FechaDDJJ = NULL, Arp_Periodo_DDJJOutDate = NULL, Arp_DDJJNumForm = "
                              "NULL, Arp_DDJJFechaPres = NULL"})
            ASSERT_TRUE(base->Crudo().Ejecutar(
                QStringLiteral("UPDATE %1 WHERE CP01_ID IN (SELECT CP01_ID FROM Form_Cp01 WHERE CMD_ID = %2)")
                    .arg(QLatin1String(t))
                    .arg(cmd)));
    };
    v->Cmd_Borrar_Click();
    QStringList m = guion.Mensajes();
    ASSERT_EQ(m.size(), 4) << m.join("|").toStdString();
    // The fourth message replaces "DDJJ borradas...", naming the declaration by number as gone.
    EXPECT_EQ(m[3],
              "No se pudo borrar las DDJJ...\r\n\r\nLa DDJJ N° 0012345 ya no está en la base de datos: otro "
              "programa la borró...");
    // Read again: no row shows a mark of it.
    ASSERT_EQ(v->TDBGrid1->model()->rowCount(), 3);
    for (int f = 0; f < 3; ++f)
        for (int c : {5, 6}) EXPECT_EQ(v->TDBGrid1->TextoCelda(f, c), QString()) << f << "," << c;

    guion.Olvidar();
    guion.alPreguntar = nullptr;
    guion.Boton(Dlg::vbYes);
    v->TDBGrid1->SetBookmark(0);
    v->Cmd_Borrar_Click();
    m = guion.Mensajes();
    // The second attempt asks only its first question, since the reloaded list no longer carries
    // the number it would name.
    EXPECT_EQ(m,
              (QStringList{"Está seguro que desea borrar las marcas de la declaración jurada del período "
                           "seleccionado?...",
                           "No tiene DDJJ para borrar..."}));
}

// Whether the declaration is still held, read inside the withdrawal before
// it writes (its register rows, then its payments), failing: no mark changes
// and the cause is said.
TEST_F(Visor, AReadInsideTheWithdrawalFailingChangesNoMark)
{
    Abrir();
    const auto antes = Marcas();
    // Each round denies a read of one table's number column inside the transaction: first the
    // register rows, then the payments.
    for (const auto& [tabla, columna] :
         {std::pair{"Form_AgentRetencion", "AgRet_DDJJNumForm"}, std::pair{"Form_ARP", "Arp_DDJJNumForm"}}) {
        SCOPED_TRACE(tabla);
        Dlg::Guion guion;
        guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Boton(Dlg::vbYes);
        {
            LecturaNegadaEnTransaccion falla(base->Datos().Manejador(), QString::fromLatin1(tabla),
                                             QString::fromLatin1(columna));
            v->Cmd_Borrar_Click();
            // Exactly one read is refused, which shows the withdrawal reached that check.
            ASSERT_EQ(falla.Negadas(), 1);
        }
        // value() gives an empty string if no message was shown, so the check fails instead of
        // reading past the end.
        const QString ultimo = guion.Mensajes().value(guion.Mensajes().size() - 1);
        // The fixed prefix must be followed by the cause.
        EXPECT_TRUE(ultimo.startsWith("No se pudo borrar las DDJJ...\r\n\r\n") &&
                    ultimo.size() > int(strlen("No se pudo borrar las DDJJ...\r\n\r\n")))
            << ultimo.toStdString();
        EXPECT_EQ(Marcas(), antes);
    }
}

TEST_F(Visor, FaultMidwayChangesNoMark)
{
    // The register is cleared first; the payments' update then fails.
    ASSERT_TRUE(base->Crudo().Ejecutar("CREATE TRIGGER falla BEFORE UPDATE ON Form_ARP BEGIN SELECT RAISE(ABORT, "
                                       "'falla'); END;"));
    // The trigger is made behind the data layer's back, so the schema is refreshed before the
    // viewer opens.
    base->Datos().RefrescarEsquema();
    Abrir();
    const auto antes = Marcas();
    Dlg::Guion guion;
    guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes).Boton(Dlg::vbYes);
    v->Cmd_Borrar_Click();
    EXPECT_TRUE(guion.Mensajes().last().startsWith("No se pudo borrar las DDJJ..."))
        << guion.Mensajes().last().toStdString();
    EXPECT_EQ(Marcas(), antes);
}

TEST_F(Visor, OpeningFromThePaymentWindow)
{
    Ventana dueno;
    dueno.setGeometry(40, 50, 900, 600);
    // A period the wrong way round: the owner's status strip says so, nothing opens.
    EntradaControlARP e = entrada;
    e.desde = QDate(2003, 4, 1);
    // The period runs from April to March, so nothing opens and the owner's message strip explains
    // why.
    EXPECT_FALSE(AbrirControl_ARP(e, &dueno));
    auto* m = qobject_cast<QLabel*>(dueno.Mensaje());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->text(), "El valor inicial del período es mayor al final...");
    // The strip's timer is set to 2500 ms.
    EXPECT_EQ(dueno.Timer1()->interval(), 2500);
    e = entrada;
    e.operacion = QStringLiteral("Otra");
    // An unknown operation gives Ninguna, and nothing opens.
    EXPECT_FALSE(AbrirControl_ARP(e, &dueno));

    e = entrada;
    e.dueno = QRect(40, 50, 900, 600);
    QRect visto;
    QString titulo;
    // The hook runs when the modal viewer opens. It records the viewer's frame and title and then
    // rejects it, which lets AbrirControl_ARP return.
    AlAbrirseModal("Control_ARP", [&](QWidget* w) {
        visto = w->frameGeometry();
        titulo = w->windowTitle();
        static_cast<QDialog*>(w)->reject();
    });
    EXPECT_TRUE(AbrirControl_ARP(e, &dueno));
    EXPECT_EQ(titulo, "Registro de liquidaciones de Retenciones del período 03/2003 hasta 03/2003");
    // The viewer is aligned to the owner's bottom left corner: bottom = 50 + 600 - 1 = 649.
    EXPECT_EQ(visto.left(), 40);
    EXPECT_EQ(visto.bottom(), 50 + 600 - 1);
}

} // namespace

namespace {

// "Constancias" with the period's rows and one at capacity (a name of 35 wide
// capitals, amounts of ten million): every cell's text inside the table, no
// text over another or across a rule, nothing cut.
TEST_F(Visor, PrintedConstanciasWholeAndCleanAtCapacity)
{
    // Maquetacion::AnchoConRelieve(35) gives the name at capacity. Base and amount are 9999999.99
    // and the rate is 100.
    S::Retencion(base->Datos(), S::Inscripcion(base->Datos(), cmd, QDate(2003, 2, 2)),
                 Fila(Maquetacion::AnchoConRelieve(35), QDate(2003, 3, 28), 9999999.99, 100, 9999999.99, true));
    Abrir();
    QTemporaryDir dir;
    Dlg::Guion guion;
    guion.Impresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(dir.filePath("constancias.pdf"));
        return true;
    });
    v->Cmd_Imprimir_Click();
    const VSPrinter& vp = *v->VSPrinter1;
    ASSERT_GE(vp.PageCount(), 1);
    // Capturar keeps a picture of the laid-out pages under this name.
    Maquetacion::Capturar(vp, QStringLiteral("constancias_al_limite"));
    // Faltas and Cortados each list their problems as lines, so an empty union means the layout
    // passed both checks.
    const QStringList faltas = Maquetacion::Faltas(vp) + Maquetacion::Cortados(vp);
    EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
    // The base and the amount both print as 9.999.999,99, so the figure appears at least twice.
    EXPECT_GE(vp.Pagina(0).Textos().count(QStringLiteral("9.999.999,99")), 2);
}

} // namespace
