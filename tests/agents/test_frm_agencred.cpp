// The credit-note register under the offscreen platform: the amount dialog's
// ceiling, the declared lists, the pending list and its store (all or
// nothing, 32 rows), the list's marks across a delete, and the NCARP page,
// marked printed only when the preview prints it, and never after a print to
// a file that could not be written.
#include "agents/FormularioNCARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenCredAdd.h"
#include "helper_agentes.h"
#include "helper_percepcion.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/GrillaEnlazada.h"
#include "platform/VB.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "support/SoloLectura.h"
#include "support/BaseTemporal.h"
#include "support/DiscoLleno.h"
#include "support/FallasArchivo.h"
#include "support/Modal.h"
#include "support/Tecleo.h"
#include "support/TomadoEntreLecturas.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <utility>
#include <string>

namespace {

QString CarpetaPruebas()
{
    const QString bin = qEnvironmentVariable("ORMELA_BINARY_DIR");
    const QString carpeta = (bin.isEmpty() ? QDir::tempPath() : bin) + QStringLiteral("/pruebas");
    QDir().mkpath(carpeta);
    return carpeta;
}

QString TextoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(20000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Creditos : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Ventana::FijarLineaDeComandos(QString());
        agente = NuevoAgente(base->Datos());
    }
    void TearDown() override
    {
        Entorno::FijarRnd({});
        ConBaseTemporal::TearDown();
    }
    // A collection declared by the return numbered `form`.
    qlonglong Declarada(Percepcion p, qlonglong cp01 = 0)
    {
        const qlonglong id = NuevaPercepcion(base->Datos(), cp01 ? cp01 : agente.cp01, p);
        base->Datos().Ejecutar(
            QStringLiteral("UPDATE Form_AgentPercepcion SET AgPer_FechaDDJJ = ?, "
                           "AgPer_DDJJNumForm = '0012345', AgPer_DDJJFechaPres = ? WHERE AgPer_ID = ?"),
            QStringLiteral("OK"), {QDate(2004, 7, 14), QDate(2004, 7, 14), id});
        return id;
    }
    std::unique_ptr<Frm_AgenCred> Abrir()
    {
        auto f = std::make_unique<Frm_AgenCred>(EntradaCreditos(agente));
        f->Form_Activate();
        return f;
    }
    // A declared collection with the credits "1", "2" and "3" picked from it, listed (newest first).
    std::unique_ptr<Frm_AgenCred> TresCreditos()
    {
        Declarada(Percepcion());
        auto f = Abrir();
        for (const char* credito : {"1", "2", "3"}) Elegir(*f, 0, QString::fromLatin1(credito));
        f->Cmb_Buscar_Click();
        return f;
    }
    // Picks row `fila` of the collections list with the credit typed in the dialog.
    static void Elegir(Frm_AgenCred& f, int fila, const QString& credito)
    {
        f.TDB_Per->SetBookmark(fila);
        AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [credito](QWidget* w) {
            auto* d = static_cast<Frm_AgenCredAdd*>(w);
            d->Numero(0)->setText(credito);
            d->Command2_Click();
        });
        f.Elegir(true);
    }
    // The window shown at 1024 wide with one credit of 10 picked from the
    // first collection and the list of credits put on screen.
    std::unique_ptr<Frm_AgenCred> ListaEnPantalla()
    {
        auto f = Abrir();
        f->resize(1024, 700);
        f->show();
        QApplication::setActiveWindow(f.get());
        Tecleo::Eventos();
        Elegir(*f, 0, QStringLiteral("10"));
        Tecleo::Clic(f->Cmb_Buscar);
        return f;
    }
    // A collection of 25,00 (2,5 % of a base of 1.000) declared, and the list
    // of credits on screen with its credit of 10.
    std::unique_ptr<Frm_AgenCred> ListaDeUnaDe25()
    {
        Percepcion p;
        p.base = 1000;
        p.alicuota = 2.5;
        p.importe = 25;
        Declarada(p);
        return ListaEnPantalla();
    }
    // A click on cell `col` of the credit list's first note, then `texto` typed key by key.
    static void TeclearEnLista(Frm_AgenCred& f, int col, const std::string& texto)
    {
        Grilla* g = f.TDB_Credito;
        Tecleo::Clic(g->viewport(), g->visualRect(g->model()->index(0, col)).center());
        for (const char c : texto) QTest::keyClick(f.windowHandle(), c);
    }
    qlonglong Creditos_() { return base->Crudo().Contar(QStringLiteral("Form_AgentCredito")); }
    Agente agente;
};

TEST_F(Creditos, OpenedAsThePaymentWindowDoesItShowsBothAgentNumbers)
{
    Dlg::Guion guion;
    QString ret, per, cp01;
    bool panelOculto = false;
    AlAbrirseModal(QStringLiteral("Frm_AgenCred"), [&](QWidget* w) {
        auto* f = static_cast<Frm_AgenCred*>(w);
        ret = f->Txt_NumAgenteRet->text();
        per = f->Txt_NumAgentePer->text();
        cp01 = f->CP01_ID->text();
        panelOculto = !f->vsVerImprimir->isVisible();
        f->Cmd_Aceptar->click();
    });
    AbrirRegistroCreditos(nullptr, QStringLiteral("1234/5"), QStringLiteral("5678/9"), QString::number(agente.cp01));
    EXPECT_EQ(ret, QStringLiteral("1234/5"));
    EXPECT_EQ(per, QStringLiteral("5678/9"));
    EXPECT_EQ(cp01, QString::number(agente.cp01));
    EXPECT_TRUE(panelOculto);
}

TEST_F(Creditos, TheDialogAcceptsTheAmountAndRefusesOneCentMore)
{
    Percepcion p;
    p.importe = 250;
    Declarada(p);
    Dlg::Guion guion;
    auto f = Abrir();
    f->show();
    QString mostrado;
    bool seguiaAbierto = false;
    f->TDB_Per->SetBookmark(0);
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [&](QWidget* w) {
        auto* d = static_cast<Frm_AgenCredAdd*>(w);
        QApplication::setActiveWindow(d);
        (void)QTest::qWaitForWindowActive(d); // offscreen may not activate it: the test goes on regardless
        EXPECT_EQ(d->Numero(0)->text(), QStringLiteral("0,00"));
        EXPECT_EQ(d->Numero(102)->text(), QStringLiteral("250,00"));
        d->Numero(0)->setFocus();
        d->Numero(0)->setText(QStringLiteral("250,01"));
        QTest::mouseClick(d->Command2, Qt::LeftButton);
        seguiaAbierto = d->isVisible();
        mostrado = d->Numero(0)->text();
        d->Command3_Click();
    });
    f->Elegir(true);
    EXPECT_TRUE(seguiaAbierto);
    EXPECT_EQ(mostrado, QStringLiteral("250,01"));
    EXPECT_EQ(guion.Mensajes(),
              QStringList({QStringLiteral("El crédito no puede ser mayor al importe Ret/Per..."),
                           QStringLiteral("Operación Cancelada...")}));
    EXPECT_EQ(Credito::FilaLibre(f->Pendientes()), 0); // nothing reached the register
    guion.Olvidar();
    Elegir(*f, 0, QStringLiteral("250,00"));
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(f->Pendientes().Value(0, Credito::Importe).toString(), QStringLiteral("250,00"));
    EXPECT_EQ(f->TDBGrid1->FooterText(1), QStringLiteral("250,00"));
}

// A credit note credits: its amount is never negative, whether the minus is
// typed or comes in a paste, so no negative credit reaches the form.
TEST_F(Creditos, TheCreditTakesNoMinus)
{
    Declarada(Percepcion());
    Dlg::Guion guion;
    auto f = Abrir();
    f->show();
    QStringList vistos;
    f->TDB_Per->SetBookmark(0);
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [&](QWidget* w) {
        auto* d = static_cast<Frm_AgenCredAdd*>(w);
        QLineEdit* credito = d->Numero(0);
        credito->setFocus();
        credito->selectAll();
        QTest::keyClicks(credito, QStringLiteral("-5"));
        vistos << credito->text();
        credito->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("-7"));
        QTest::keyClick(credito, Qt::Key_V, Qt::ControlModifier);
        vistos << credito->text();
        QTest::mouseClick(d->Command2, Qt::LeftButton);
        if (d->isVisible()) d->Command3_Click();
    });
    f->Elegir(true);
    EXPECT_EQ(vistos, QStringList({QStringLiteral("5"), QStringLiteral("5")}));
    EXPECT_EQ(f->Pendientes().Value(0, Credito::Importe).toString(), QStringLiteral("5,00"));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
}

// The dialog is reused from pick to pick: every showing starts as the first,
// the credit at zero and selected, the picked row's amounts with two decimals
// and the grouping, so the first digit typed replaces the zero.
TEST_F(Creditos, EveryShowingOfTheDialogStartsAtZeroSelected)
{
    Percepcion p;
    p.base = 123456.5;
    p.importe = 3703.7;
    Declarada(p);
    Dlg::Guion guion;
    auto f = Abrir();
    f->show();
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        QStringList visto;
        f->TDB_Per->SetBookmark(0);
        AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [&](QWidget* w) {
            auto* d = static_cast<Frm_AgenCredAdd*>(w);
            Tecleo::Quietud();
            visto << d->Numero(0)->text() << d->Numero(0)->selectedText() << d->Numero(100)->text()
                  << d->Numero(102)->text();
            QTest::keyClick(d->Numero(0), Qt::Key_7);
            visto << d->Numero(0)->text();
            d->Command2_Click();
        });
        f->Elegir(true);
        EXPECT_EQ(visto, QStringList({"0,00", "0,00", "123.456,50", "3.703,70", "7"}));
    }
}

TEST_F(Creditos, OnlyDeclaredRowsAreListedAndACollectionCreditIsStored)
{
    Percepcion p;
    p.nombre = QStringLiteral("O'HIGGINS");
    p.fecha = QDate(2004, 6, 10);
    const qlonglong nueva = Declarada(p);
    p.nombre = QStringLiteral("ANTERIOR");
    p.fecha = QDate(2004, 5, 2);
    Declarada(p);
    p.nombre = QStringLiteral("SIN DECLARAR");
    NuevaPercepcion(base->Datos(), agente.cp01, p);
    const Agente otro = NuevoAgente(base->Datos(), QStringLiteral("OTRO"));
    p.nombre = QStringLiteral("AJENA");
    Declarada(p, otro.cp01);
    Dlg::Guion guion;
    auto f = Abrir();
    ASSERT_EQ(f->TDB_Per->model()->rowCount(), 2);
    EXPECT_EQ(f->TDB_Per->TextoCelda(0, 0), QStringLiteral("ANTERIOR"));
    EXPECT_EQ(f->TDB_Per->TextoCelda(1, 0), QStringLiteral("O'HIGGINS"));
    Elegir(*f, 1, QStringLiteral("10"));
    const Credito::Guardado g = f->Cmd_Guardar_Click();
    EXPECT_EQ(g.estado, Credito::Guardado::Hecho);
    EXPECT_EQ(g.insertadas, 1);
    SqliteCrudo& c = base->Crudo();
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgPer_ID FROM Form_AgentCredito")).toLongLong(), nueva);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgRet_ID IS NULL")), 1);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgCre_Fecha FROM Form_AgentCredito")).toLongLong(),
              VB::SerialFecha(QDate(2004, 6, 10)));
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgCre_Impreso FROM Form_AgentCredito")).toInt(), 0);
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgCre_Contribuyente FROM Form_AgentCredito")).toString(),
              QStringLiteral("O'HIGGINS"));
    EXPECT_EQ(c.Valor(QStringLiteral("SELECT AgCre_DDJJNumForm FROM Form_AgentCredito")).toString(),
              QStringLiteral("0012345"));
    EXPECT_DOUBLE_EQ(c.Valor(QStringLiteral("SELECT AgCre_ImporteNC FROM Form_AgentCredito")).toDouble(), 10.0);
    EXPECT_EQ(Credito::FilaLibre(f->Pendientes()), 0);
    EXPECT_TRUE(f->TDBGrid1->FooterText(1).isEmpty());
}

TEST_F(Creditos, AFailedInsertStoresNothingAndNamesItsRow)
{
    Percepcion p;
    p.nombre = QStringLiteral("BUENA");
    Declarada(p);
    p.nombre = QStringLiteral("FALLA");
    p.fecha = QDate(2004, 6, 20);
    Declarada(p);
    ASSERT_TRUE(base->Crudo().Ejecutar(
        QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON Form_AgentCredito WHEN NEW.AgCre_Contribuyente = "
                       "'FALLA' BEGIN SELECT RAISE(ABORT, 'falla'); END")));
    Dlg::Guion guion;
    auto f = Abrir();
    Elegir(*f, 0, QStringLiteral("1"));
    Elegir(*f, 1, QStringLiteral("2"));
    EXPECT_EQ(f->Cmd_Guardar_Click().estado, Credito::Guardado::FilaFallida);
    EXPECT_EQ(guion.Ultima().texto,
              QStringLiteral("No se pudieron almacenar los datos...\r\nError al ingresar la fila 1\r\nfalla"));
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbExclamation);
    EXPECT_EQ(Creditos_(), 0);
    EXPECT_EQ(Credito::FilaLibre(f->Pendientes()), 2); // kept for another try
    EXPECT_EQ(f->TDBGrid1->FooterText(1), QStringLiteral("3,00"));
}

TEST_F(Creditos, ThirtyTwoPendingRowsStoreAndAThirtyThirdIsRefused)
{
    Declarada(Percepcion());
    Dlg::Guion guion;
    auto f = Abrir();
    Elegir(*f, 0, QStringLiteral("1"));
    for (int i = 1; i < Credito::kFilas; ++i) ASSERT_TRUE(f->AddCredito(QStringLiteral("Per")));
    EXPECT_EQ(Credito::FilaLibre(f->Pendientes()), -1);
    EXPECT_EQ(f->TDBGrid1->FooterText(1), QStringLiteral("32,00"));
    f->TDB_Per->SetBookmark(0);
    f->Elegir(true); // refused before the dialog opens
    EXPECT_EQ(guion.Ultima().texto, Credito::kListaLlena);
    EXPECT_EQ(f->Cmd_Guardar_Click().insertadas, 32);
    EXPECT_EQ(Creditos_(), 32);
}

TEST_F(Creditos, ADeleteMovesTheMarksOnlyWhenItSucceeded)
{
    Dlg::Guion guion;
    auto f = TresCreditos();
    ASSERT_EQ(f->Creditos().size(), 3u);
    EXPECT_EQ(f->Creditos()[0].importeNC, QStringLiteral("3,00")); // newest first
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(f->Marca(i));
    f->FijarMarca(2, false);
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral(
        "CREATE TRIGGER guarda BEFORE DELETE ON Form_AgentCredito BEGIN SELECT RAISE(ABORT, 'no'); END")));
    guion.Boton(Dlg::vbYes).Boton(Dlg::vbYes);
    f->TDB_Credito->SetBookmark(1);
    f->Cmd_Borrar_Click();
    EXPECT_EQ(f->Creditos().size(), 3u);
    EXPECT_TRUE(f->Marca(1));
    EXPECT_FALSE(f->Marca(2));
    ASSERT_TRUE(base->Crudo().Ejecutar(QStringLiteral("DROP TRIGGER guarda")));
    f->TDB_Credito->SetBookmark(1);
    f->Cmd_Borrar_Click();
    ASSERT_EQ(f->Creditos().size(), 2u);
    EXPECT_TRUE(f->Marca(0));
    EXPECT_FALSE(f->Marca(1)); // the third row's mark, moved up
}

// A note another program deleted while "¿borrar?" was asked is named gone by
// its invoice number, and leaves the list as a note deleted here does: the
// marks below move up with their rows.
TEST_F(Creditos, ANoteDeletedElsewhereWhileItsDeleteIsAskedIsNamedGone)
{
    Dlg::Guion guion;
    auto f = TresCreditos();
    ASSERT_EQ(f->Creditos().size(), 3u); // newest first
    f->FijarMarca(2, false); // "1"
    const qlonglong otra = f->Creditos()[1].id;
    bool borrada = false;
    guion.alPreguntar = [&](const Dlg::Pregunta&) {
        if (std::exchange(borrada, true)) return;
        EXPECT_TRUE(
            base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Form_AgentCredito WHERE AgCre_ID = %1").arg(otra)));
    };
    guion.Olvidar();
    guion.Boton(Dlg::vbYes);
    f->TDB_Credito->SetBookmark(1);
    f->Cmd_Borrar_Click();
    EXPECT_EQ(guion.Mensajes(),
              (QStringList{QStringLiteral("Está seguro que desea borrar el crédito de la factura n°0001234..."),
                           QStringLiteral("La nota de crédito de la factura n° 0001234 ya no está en la base de datos: "
                                          "otro programa la borró...")}));
    EXPECT_EQ(Creditos_(), 2);
    ASSERT_EQ(f->Creditos().size(), 2u);
    EXPECT_EQ(f->Creditos()[0].importeNC, QStringLiteral("3,00"));
    EXPECT_EQ(f->Creditos()[1].importeNC, QStringLiteral("1,00"));
    EXPECT_TRUE(f->Marca(0));
    EXPECT_FALSE(f->Marca(1));
}

// After a delete or a print that succeeded, a list that cannot be read
// again keeps what the write knows: the deleted note leaves the list with
// its mark, and the notes just printed leave the list of those not printed;
// the next NCARP form carries neither.
TEST_F(Creditos, AListUnreadAfterADeleteOrAPrintKeepsWhatTheWriteKnows)
{
    Dlg::Guion guion;
    auto f = TresCreditos();
    ASSERT_EQ(f->Creditos().size(), 3u); // newest first
    f->FijarMarca(2, false); // "1"
    auto listada = [&] {
        QStringList t;
        for (int i = 0; i < int(f->Creditos().size()); ++i)
            t << f->Creditos()[size_t(i)].importeNC + (f->Marca(i) ? QStringLiteral("+") : QStringLiteral("-"));
        return t.join(QLatin1Char(' ')).toStdString();
    };
    auto listaSinLeer = [&](const std::function<void()>& accion) {
        TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QStringLiteral("Form_AgentCredito"),
                                 QStringLiteral("AgCre_ImporteNC"));
        accion();
        ASSERT_TRUE(otro.Tomado());
    };

    guion.Boton(Dlg::vbYes);
    listaSinLeer([&] {
        f->TDB_Credito->SetBookmark(0);
        f->Cmd_Borrar_Click();
    });
    EXPECT_EQ(Creditos_(), 2);
    EXPECT_EQ(listada(), "2,00+ 1,00-");
    const FormularioNCARP::Datos d = f->DatosNCARP();
    ASSERT_EQ(d.lineas.size(), 1u);

    const QString impreso = CarpetaPruebas() + QStringLiteral("/ncarp_sin_lista.pdf");
    guion.Impresora([impreso](QPrinter& pr) {
        pr.setPageSize(QPageSize(QPageSize::A4));
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(impreso);
        return true;
    });
    f->Cmd_Imprimir_Click();
    listaSinLeer([&] { f->Vista->Cmd_PreviewPrint()->click(); });
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0")), 1);
    EXPECT_EQ(listada(), "1,00-");
    f->FijarMarca(0, true);
    ASSERT_EQ(f->DatosNCARP().lineas.size(), 1u);
    EXPECT_EQ(f->DatosNCARP().lineas[0].importeNC, QStringLiteral("1,00"));
}

// The NCARP form names its agent: an agent the opening could not read is
// read at "Imprimir", which prints nothing (the cause said) while it still
// cannot be.
TEST_F(Creditos, TheNcarpFormIsNeverPrintedWithoutItsAgent)
{
    Declarada(Percepcion());
    Dlg::Guion guion;
    auto f = std::make_unique<Frm_AgenCred>(EntradaCreditos(agente));
    auto agenteSinLeer = [&](const std::function<void()>& accion) {
        TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QStringLiteral("Form_Cp01"),
                                 QStringLiteral("CP01_Contribuyente"));
        accion();
        ASSERT_TRUE(otro.Tomado());
    };
    agenteSinLeer([&] { f->Form_Activate(); });
    EXPECT_TRUE(f->Text1(0)->text().isEmpty());
    Elegir(*f, 0, QStringLiteral("10"));
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Creditos().size(), 1u);
    guion.Olvidar();
    guion.Impresora([](QPrinter& pr) {
        pr.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    agenteSinLeer([&] { f->Cmd_Imprimir_Click(); });
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Ultima().texto.endsWith(MotivoFalla::kBloqueo));
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    guion.Olvidar();
    f->Cmd_Imprimir_Click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    ASSERT_GE(f->VSPrinter1()->PageCount(), 1);
    EXPECT_TRUE(f->VSPrinter1()->Pagina(0).BuscarTexto(QStringLiteral("AGENTE DE PRUEBA SA")));
}

// The check box the list's style draws for a mark, ticked or not.
QImage CasillaDibujada(QWidget* vista, bool marcada)
{
    QStyleOptionViewItem o;
    o.initFrom(vista);
    const int ancho = vista->style()->pixelMetric(QStyle::PM_IndicatorWidth, &o, vista);
    const int alto = vista->style()->pixelMetric(QStyle::PM_IndicatorHeight, &o, vista);
    o.rect = QRect(0, 0, ancho, alto);
    o.state = QStyle::State_Enabled | (marcada ? QStyle::State_On : QStyle::State_Off);
    o.features |= QStyleOptionViewItem::HasCheckIndicator;
    QImage img(ancho, alto, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    vista->style()->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &o, &p, vista);
    return img;
}

// Whether `casilla` is drawn somewhere in `celda` (a row not highlighted,
// whose background is the one it is drawn on here).
bool Muestra(const QImage& celda, const QImage& casilla)
{
    const QImage c = celda.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y + casilla.height() <= c.height(); ++y)
        for (int x = 0; x + casilla.width() <= c.width(); ++x) {
            bool igual = true;
            for (int j = 0; igual && j < casilla.height(); ++j)
                for (int i = 0; igual && i < casilla.width(); ++i)
                    igual = c.pixel(x + i, y + j) == casilla.pixel(i, j);
            if (igual) return true;
        }
    return false;
}

// The notes not yet printed show each one's print mark as a check box the
// click and the space bar turn; the list of all shows the printed mark as a
// value ("Si", "No"), no box.
TEST_F(Creditos, TheMarksToPrintAreCheckBoxesOnScreen)
{
    Declarada(Percepcion());
    Dlg::Guion guion;
    auto f = Abrir();
    f->resize(1024, 700);
    f->show();
    QApplication::setActiveWindow(f.get());
    Tecleo::Eventos();
    Elegir(*f, 0, QStringLiteral("10"));
    Elegir(*f, 0, QStringLiteral("20"));
    Tecleo::Clic(f->Cmb_Buscar);
    ASSERT_EQ(f->Creditos().size(), 2u);
    Grilla* g = f->TDB_Credito;
    // The second row: the first is the current one, drawn highlighted.
    const auto celda = [&] {
        Tecleo::Eventos();
        const QRect r = g->visualRect(g->model()->index(1, 0));
        return g->viewport()->grab(r).toImage();
    };
    const QImage marcada = CasillaDibujada(g, true), libre = CasillaDibujada(g, false);
    EXPECT_TRUE(Muestra(celda(), marcada));
    f->FijarMarca(1, false);
    EXPECT_TRUE(Muestra(celda(), libre));
    EXPECT_FALSE(Muestra(celda(), marcada));
    f->Opt_TipoSelec[1]->setChecked(true);
    f->QueryVerImprimir();
    ASSERT_EQ(f->Creditos().size(), 2u);
    EXPECT_FALSE(Muestra(celda(), marcada));
    EXPECT_FALSE(Muestra(celda(), libre));
    EXPECT_EQ(g->model()->index(1, 0).data().toString(), QStringLiteral("No"));
}

TEST_F(Creditos, TheNcarpPageCarriesTheTickedRowsAndOnlyPrintingMarksThem)
{
    Percepcion p;
    p.importe = 100;
    Declarada(p);
    Dlg::Guion guion;
    auto f = Abrir();
    for (const char* credito : {"10", "20", "30", "40", "50"}) Elegir(*f, 0, QString::fromLatin1(credito));
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Creditos().size(), 5u);
    f->FijarMarca(2, false); // "30"
    const QString pdf = CarpetaPruebas() + QStringLiteral("/ncarp.pdf");
    const QString impreso = CarpetaPruebas() + QStringLiteral("/ncarp_impreso.pdf");
    auto impresora = [impreso](QPrinter& pr) {
        pr.setPageSize(QPageSize(QPageSize::A4));
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(impreso);
        return true;
    };
    Entorno::FijarRnd([] { return 0.0123; });
    guion.Impresora(impresora).Impresora(impresora);
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(f->NumeroFormulario(), QStringLiteral("0123000"));
    ASSERT_TRUE(f->VSPrinter1()->ExportarPdf(pdf));
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("FORMULARIO NCARP")));
    EXPECT_TRUE(texto.contains(QStringLiteral("0123000")));
    EXPECT_TRUE(texto.contains(QStringLiteral("5678/9")));
    // Four lines, top down from the newest, and their total 120,00.
    const qsizetype a = texto.indexOf(QStringLiteral("50,00")), b = texto.indexOf(QStringLiteral("40,00")),
                    c = texto.indexOf(QStringLiteral("20,00")), d = texto.indexOf(QStringLiteral("10,00"));
    EXPECT_TRUE(a >= 0 && a < b && b < c && c < d) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("30,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("120,00")));
    EXPECT_EQ(texto.count(QStringLiteral("0012345")), 4);
    // Cancelled: nothing marked.
    f->Vista->Cmd_PreviewCancel()->click();
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0")), 0);
    // Printed: the four ticked ones only.
    f->Cmd_Imprimir_Click();
    f->Vista->Cmd_PreviewPrint()->click();
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0")), 4);
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"),
                                   QStringLiteral("AgCre_Impreso = 0 AND AgCre_ImporteNC = 30")),
              1);
    ASSERT_EQ(f->Creditos().size(), 1u); // the not-printed view, loaded again
}

// On a file that only reads (a CD, a read-only mount, opened after "Omitir")
// "Buscar Imprimir", with no note pending to store, lists the stored notes,
// and their form prints; the notes cannot be marked as printed, which the
// window says with the cause, and they stay unprinted.
TEST_F(Creditos, OnAReadOnlyFileTheFormPrintsAndItsNotesStayUnprinted)
{
    Declarada(Percepcion());
    Dlg::Guion guion;
    {
        auto f = Abrir();
        Elegir(*f, 0, QStringLiteral("10"));
        ASSERT_EQ(f->Cmd_Guardar_Click().estado, Credito::Guardado::Hecho);
    }
    DatosSoloLectura cd(*base);
    ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
    auto f = Abrir();
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Creditos().size(), 1u);
    guion.Olvidar();
    QTemporaryDir dir; // the file printed to goes where one may write
    guion.Impresora([&](QPrinter& pr) {
        pr.setPageSize(QPageSize(QPageSize::A4));
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(dir.filePath(QStringLiteral("ncarp.pdf")));
        return true;
    });
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 1) << guion.Mensajes().join(" | ").toStdString();
    f->Vista->Cmd_PreviewPrint()->click();
    EXPECT_EQ(guion.Mensajes(),
              QStringList{QStringLiteral("No se pudieron marcar como impresas las notas de "
                                         "crédito...\r\nEl archivo de datos es de sólo lectura")});
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0")), 0);
    EXPECT_EQ(f->Creditos().size(), 1u);
}

// The preview's "Imprimir" to a PDF file that cannot be written: a folder
// where nothing can be made, a disk that fills, a file-size limit met
// half-way, a folder gone since it was chosen. It says which file and why, the
// earlier file of that name stays byte for byte, nothing is left beside it and
// no credit note counts as printed. Once the fault is gone the same print writes the file and marks.
TEST_F(Creditos, APrintToAFileThatCannotBeWrittenSaysWhyAndMarksNothing)
{
    DiscoLleno disco(4096);
    if (!disco.Valido()) GTEST_SKIP() << disco.Motivo().toStdString();
    Percepcion p;
    p.importe = 100;
    Declarada(p);
    auto f = Abrir();
    for (const char* credito : {"10", "20"}) Elegir(*f, 0, QString::fromLatin1(credito));
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Creditos().size(), 2u);

    const QString pdf = disco.Carpeta() + QStringLiteral("/NCARP.pdf");
    const QByteArray anterior = "%PDF-1.4 el NCARP impreso ayer";
    auto leer = [&pdf] {
        QFile a(pdf);
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray("<no está>");
    };
    {
        QFile a(pdf);
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write(anterior);
    }
    auto alArchivo = [](const QString& destino) {
        return [destino](QPrinter& pr) {
            pr.setPageSize(QPageSize(QPageSize::A4));
            pr.setOutputFormat(QPrinter::PdfFormat);
            pr.setOutputFileName(destino);
            return true;
        };
    };
    auto marcadas = [this] {
        return base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0"));
    };

    enum class Falla { SoloLectura, Lleno, Limite, SinCarpeta };
    const struct {
        const char* nombre;
        Falla falla;
        QString destino, causa;
    } casos[] = {
        {"carpeta de sólo lectura", Falla::SoloLectura, pdf,
         QStringLiteral("No tiene permiso para usar el archivo o la carpeta")},
        {"disco lleno", Falla::Lleno, pdf, disco.Causa()},
        {"límite de tamaño a mitad del archivo", Falla::Limite, pdf,
         QStringLiteral("El archivo supera el tamaño que el disco permite")},
        {"carpeta que ya no existe", Falla::SinCarpeta, disco.Carpeta() + QStringLiteral("/quitada/NCARP.pdf"),
         QStringLiteral("El archivo o la carpeta no existe")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Dlg::Guion guion;
        guion.Impresora(alArchivo(c.destino));
        f->Cmd_Imprimir_Click();
        ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
        bool impreso = true;
        const auto aviso = QObject::connect(f->Vista, &VistaImpresion::Impreso, [&impreso](bool ok) { impreso = ok; });
        {
            std::unique_ptr<CarpetaSoloLectura> soloLectura;
            std::unique_ptr<LimiteTamano> limite;
            switch (c.falla) {
            case Falla::SoloLectura:
                soloLectura = std::make_unique<CarpetaSoloLectura>(disco.Carpeta());
                ASSERT_TRUE(soloLectura->Valida()) << soloLectura->Motivo().toStdString();
                break;
            case Falla::Lleno:
                disco.Llenar();
                break;
            case Falla::Limite:
                limite = std::make_unique<LimiteTamano>(4096);
                break;
            case Falla::SinCarpeta:
                break;
            }
            f->Vista->Cmd_PreviewPrint()->click();
            disco.Vaciar();
        }
        QObject::disconnect(aviso);
        EXPECT_FALSE(impreso);
        EXPECT_EQ(guion.Mensajes().size(), 1) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        const QString m = guion.Mensajes().value(0);
        EXPECT_TRUE(m.startsWith(QStringLiteral("No se pudo escribir el archivo ") + c.destino +
                                 QStringLiteral("...\r\nNo se imprimió nada...\r\n")))
            << m.toStdString();
        EXPECT_TRUE(m.endsWith(c.causa)) << m.toStdString();
        EXPECT_EQ(leer(), anterior);
        EXPECT_EQ(QDir(disco.Carpeta()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("NCARP.pdf")});
        EXPECT_EQ(marcadas(), 0);
        f->Vista->Cmd_PreviewCancel()->click();
    }

    Dlg::Guion guion;
    guion.Impresora(alArchivo(pdf));
    f->Cmd_Imprimir_Click();
    f->Vista->Cmd_PreviewPrint()->click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("FORMULARIO NCARP")));
    EXPECT_EQ(marcadas(), 2);
}

TEST_F(Creditos, OverThirtyOneTickedRowsTheRestWaitForAnotherForm)
{
    FormularioNCARP::Datos d;
    for (int i = 0; i < 31; ++i) d.lineas.push_back({{}, {}, {}, {}, {}, QStringLiteral("1")});
    d.lineas.push_back({{}, {}, {}, {}, {}, QStringLiteral("100")});
    EXPECT_EQ(FormularioNCARP::Total(d), QStringLiteral("31,00"));
    EXPECT_EQ(FormularioNCARP::Importe(QStringLiteral("abc")), QStringLiteral("0,00"));
    EXPECT_EQ(FormularioNCARP::Importe(QStringLiteral("1234,5")), QStringLiteral("1.234,50"));
}

// Pictures for a person to look at (ORMELA_CAPTURAS names the folder).
TEST_F(Creditos, Captura)
{
    if (qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS")) GTEST_SKIP();
    Declarada(Percepcion());
    Dlg::Guion guion;
    auto f = Abrir();
    f->show();
    Elegir(*f, 0, QStringLiteral("12,5"));
    QApplication::processEvents();
    f->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/credito.png");
    Elegir(*f, 0, QStringLiteral("7"));
    f->Cmb_Buscar_Click();
    QApplication::processEvents();
    f->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/credito_lista.png");
    f->TDB_Per->SetBookmark(0);
    AlAbrirseModal(QStringLiteral("Frm_AgenCredAdd"), [](QWidget* w) {
        QApplication::processEvents();
        w->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/credito_dialogo.png");
        static_cast<Frm_AgenCredAdd*>(w)->Command3_Click();
    });
    f->Elegir(true);
}

// The note's "Importe" typed in the list past what its register holds (twelve
// whole digits): the cell refuses, saying why, and stays in editing, nothing is stored;
// at its largest it is stored to the cent. 99999999999999999 was once stored
// as 1e17.
TEST_F(Creditos, AnAmountPastItsCapacityIsRefusedInTheListNeverStored)
{
    Dlg::Guion guion;
    auto f = ListaDeUnaDe25();
    ASSERT_TRUE(f->vsVerImprimir->isVisible());
    Grilla* g = f->TDB_Credito;
    auto guardado = [&] { return base->Crudo().Valor(QStringLiteral("SELECT AgCre_Importe FROM Form_AgentCredito")); };
    const QVariant antes = guardado();
    for (const char* tecleado : {"9999999999999", "99999999999999999", "999999999999,995"}) {
        TeclearEnLista(*f, 2, tecleado);
        guion.Olvidar();
        QTest::keyClick(f->windowHandle(), Qt::Key_Return);
        Tecleo::Eventos();
        EXPECT_EQ(guion.Mensajes(),
                  QStringList{QStringLiteral("El importe de la nota de crédito no puede superar 999.999.999.999,99...")})
            << tecleado;
        EXPECT_TRUE(g->Editando()) << tecleado;
        EXPECT_EQ(g->Text(), QString::fromLatin1(tecleado));
        EXPECT_EQ(guardado(), antes) << tecleado;
        QTest::keyClick(f->windowHandle(), Qt::Key_Escape);
        Tecleo::Eventos();
    }
    guion.Olvidar();
    TeclearEnLista(*f, 2, "999999999999,99");
    QTest::keyClick(f->windowHandle(), Qt::Key_Return);
    Tecleo::Eventos();
    EXPECT_EQ(g->TextoCelda(0, 2), QStringLiteral("999.999.999.999,99"));
    EXPECT_EQ(guardado().toDouble(), 999999999999.99);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();

    // Thirty-two pending credits at that largest add up to the cent, past the
    // fifteen digits a double shows.
    XArrayDB pendientes;
    pendientes.ReDim(0, Credito::kFilas - 1, 0, Credito::kColumnas - 1);
    for (int fila = 0; fila < Credito::kFilas; ++fila)
        pendientes.SetValue(fila, Credito::Importe, QStringLiteral("999.999.999.999,99"));
    EXPECT_EQ(Credito::Total(pendientes), QStringLiteral("31.999.999.999.999,68"));
}

} // namespace

// Each text of the credit-note list, typed or pasted past what its table
// column takes, keeps that width from its start, as every box does: what is
// stored is what the list shows. A longer text come another way is refused,
// never stored cut.
TEST_F(Creditos, EveryTextOfTheListKeepsItsColumnsWidthTypedOrPasted)
{
    Declarada(Percepcion());
    Dlg::Guion guion;
    auto f = ListaEnPantalla();
    ASSERT_TRUE(f->vsVerImprimir->isVisible());
    ASSERT_EQ(f->Creditos().size(), 1u);
    Grilla* g = f->TDB_Credito;
    struct Caso {
        int col;
        const char* columna;
        int ancho;
    };
    const Caso casos[] = {{1, "AgCre_NumFactura", 7},
                          {4, "AgCre_Contribuyente", 35},
                          {5, "AgCre_Domicilio", 50},
                          {6, "AgCre_DomNumero", 6},
                          {7, "AgCre_Telefono", 10}};
    QString tecleado;
    for (int i = 0; i < 60; ++i) tecleado += QChar(u'A' + i % 26);
    QString pegado;
    while (pegado.size() < 50000) pegado += QStringLiteral("PASEO DEL LITORAL 1234 ");
    pegado.truncate(50000);
    auto guardado = [&](const char* columna) {
        return base->Crudo()
            .Valor(QStringLiteral("SELECT %1 FROM Form_AgentCredito").arg(QString::fromLatin1(columna)))
            .toString();
    };
    auto clic = [&](int col) {
        const QModelIndex i = g->model()->index(0, col);
        g->scrollTo(i);
        Tecleo::Clic(g->viewport(), g->visualRect(i).center());
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.columna);
        EXPECT_EQ(Credito::AnchoCampo(g->Columna(k.col).Caption), k.ancho);
        clic(k.col);
        for (const QChar c : tecleado.left(k.ancho + 10)) QTest::keyClick(f->windowHandle(), c.toLatin1());
        EXPECT_EQ(g->Text(), tecleado.left(k.ancho));
        QTest::keyClick(f->windowHandle(), Qt::Key_Return);
        Tecleo::Eventos();
        EXPECT_EQ(g->TextoCelda(0, k.col), tecleado.left(k.ancho));
        EXPECT_EQ(guardado(k.columna), tecleado.left(k.ancho));

        QApplication::clipboard()->setText(pegado);
        clic(k.col);
        QTest::keyClick(f->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(g->Text(), pegado.left(k.ancho));
        QTest::keyClick(f->windowHandle(), Qt::Key_Return);
        Tecleo::Eventos();
        EXPECT_EQ(g->TextoCelda(0, k.col), pegado.left(k.ancho));
        EXPECT_EQ(guardado(k.columna), pegado.left(k.ancho));
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();

    const qlonglong id = f->Creditos().front().id;
    for (const Caso& k : casos) {
        const QString campo = g->Columna(k.col).Caption;
        EXPECT_EQ(Credito::Escribir(base->Datos(), id, campo, QString(k.ancho + 1, QLatin1Char('X'))),
                  Credito::Edicion::Rechazada)
            << k.columna;
        EXPECT_EQ(guardado(k.columna), pegado.left(k.ancho));
        EXPECT_EQ(Credito::Escribir(base->Datos(), id, campo, QString(k.ancho, QLatin1Char('X'))),
                  Credito::Edicion::Hecha)
            << k.columna;
        EXPECT_EQ(guardado(k.columna), QString(k.ancho, QLatin1Char('X')));
    }
}

// Closed while shown with a cell being typed into: the editor goes with the
// window, and nothing reads the list it showed after that list is gone.
TEST_F(Creditos, DestroyedWhileACellIsEditedReadsNothingFreed)
{
    Declarada(Percepcion());
    Dlg::Guion guion;
    auto f = Abrir();
    Elegir(*f, 0, QStringLiteral("1"));
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Creditos().size(), 1u);
    f->resize(1024, 700);
    f->show();
    QApplication::processEvents();
    f->vsVerImprimir->show();
    f->vsVerImprimir->raise();
    QApplication::processEvents();
    const QModelIndex celda = f->TDB_Credito->model()->index(0, 1);
    f->TDB_Credito->setCurrentIndex(celda);
    f->TDB_Credito->edit(celda);
    QApplication::processEvents();
    QWidget* editor = f->TDB_Credito->indexWidget(celda);
    if (!editor) editor = QApplication::focusWidget();
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("77"));
    f.reset();
    QApplication::processEvents();
    EXPECT_EQ(Creditos_(), 1);
}

// Amounts show two decimals and the grouping in every list of the window: as
// loaded, and as typed into the credit-note list (9 shows as 9,00).
TEST_F(Creditos, AmountsShowTwoDecimalsLoadedOrTyped)
{
    Percepcion p;
    p.base = 12345678.9;
    p.alicuota = 2.5;
    p.importe = 308641.97;
    Declarada(p);
    Dlg::Guion guion;
    auto f = Abrir();
    f->resize(1024, 700);
    f->show();
    QApplication::setActiveWindow(f.get());
    Tecleo::Eventos();
    EXPECT_EQ(f->TDB_Per->TextoCelda(0, 3), QStringLiteral("12.345.678,90"));
    // Enter on either list of declared rows picks nothing (a double click does).
    for (int pagina : {0, 1}) {
        GrillaEnlazada* g = pagina == 0 ? f->TDB_Per : f->TDB_Ret;
        f->vsIndexTab1->setCurrentIndex(pagina);
        g->setFocus(Qt::OtherFocusReason);
        Tecleo::Eventos();
        bool abierto = false;
        QTimer::singleShot(200, f.get(), [&abierto, &f] {
            if (QWidget* m = QApplication::activeModalWidget(); m && m != f.get()) {
                abierto = true;
                m->close();
            }
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::qWait(250);
        EXPECT_FALSE(abierto) << g->objectName().toStdString();
    }
    EXPECT_EQ(Credito::FilaLibre(f->Pendientes()), 0);
    EXPECT_EQ(f->TDB_Per->TextoCelda(0, 4), QStringLiteral("2,50"));
    EXPECT_EQ(f->TDB_Per->TextoCelda(0, 5), QStringLiteral("308.641,97"));
    Elegir(*f, 0, QStringLiteral("10"));
    EXPECT_EQ(f->TDBGrid1->TextoCelda(0, Credito::Importe), QStringLiteral("10,00"));
    EXPECT_EQ(f->TDBGrid1->TextoCelda(0, 5), QStringLiteral("12.345.678,90"));
    EXPECT_EQ(f->TDBGrid1->TextoCelda(0, 7), QStringLiteral("308.641,97"));

    Tecleo::Clic(f->Cmb_Buscar);
    ASSERT_TRUE(f->vsVerImprimir->isVisible());
    ASSERT_EQ(f->Creditos().size(), 1u);
    Grilla* g = f->TDB_Credito;
    EXPECT_EQ(g->TextoCelda(0, 2), QStringLiteral("308.641,97"));
    Tecleo::Clic(g->viewport(), g->visualRect(g->model()->index(0, 2)).center());
    QTest::keyClick(f->windowHandle(), Qt::Key_9);
    QTest::keyClick(f->windowHandle(), Qt::Key_Return);
    Tecleo::Eventos();
    EXPECT_EQ(g->TextoCelda(0, 2), QStringLiteral("9,00"));
    EXPECT_DOUBLE_EQ(base->Crudo().Valor(QStringLiteral("SELECT AgCre_Importe FROM Form_AgentCredito")).toDouble(), 9);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
}

// The form's preview keeps covering the window when the window is resized
// while it shows.
TEST_F(Creditos, ThePreviewFollowsTheWindowsSize)
{
    Declarada(Percepcion());
    Dlg::Guion guion;
    auto f = Abrir();
    f->show();
    Elegir(*f, 0, QStringLiteral("10"));
    f->Cmb_Buscar_Click();
    guion.Impresora([](QPrinter& pr) {
        pr.setPageSize(QPageSize(QPageSize::A4));
        return true;
    });
    f->Cmd_Imprimir_Click();
    ASSERT_FALSE(f->Vista->isHidden());
    for (const QSize tam : {QSize(1000, 740), QSize(700, 520)}) {
        f->resize(tam);
        QApplication::processEvents();
        EXPECT_EQ(f->Vista->geometry(), f->rect()) << tam.width();
    }
}

// A note corrected in the list prints as corrected and stored: 40 typed over
// 25 in "Importe" and a date typed in its short form, each with Enter, are
// what the list shows, the table keeps and the printed form reads, one value.
TEST_F(Creditos, TheNcarpPrintsTheNoteAsCorrectedInTheList)
{
    Dlg::Guion guion;
    auto f = ListaDeUnaDe25();
    ASSERT_TRUE(f->vsVerImprimir->isVisible());
    Grilla* g = f->TDB_Credito;
    auto teclear = [&](int col, const char* texto) {
        TeclearEnLista(*f, col, texto);
        QTest::keyClick(f->windowHandle(), Qt::Key_Return);
        Tecleo::Eventos();
    };
    teclear(2, "40");
    teclear(3, "1/2/2004");
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_DOUBLE_EQ(base->Crudo().Valor(QStringLiteral("SELECT AgCre_Importe FROM Form_AgentCredito")).toDouble(), 40);
    EXPECT_EQ(g->TextoCelda(0, 2), QStringLiteral("40,00"));
    EXPECT_EQ(g->TextoCelda(0, 3), QStringLiteral("01/02/2004"));

    const QString impreso = CarpetaPruebas() + QStringLiteral("/ncarp_corregida.pdf");
    QFile::remove(impreso);
    guion.Impresora([impreso](QPrinter& pr) {
        pr.setPageSize(QPageSize(QPageSize::A4));
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(impreso);
        return true;
    });
    Tecleo::Clic(f->Cmd_Imprimir);
    Tecleo::Clic(f->Vista->Cmd_PreviewPrint());
    const QString texto = TextoPdf(impreso);
    EXPECT_TRUE(texto.contains(QStringLiteral("40,00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("25,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("01/02/2004")));
    EXPECT_FALSE(texto.contains(QStringLiteral("10/06/2004")));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0")), 1);
}

// Another program deletes notes of a page while its preview is open: at
// "Imprimir" every note still stored is marked printed, and the gone ones are
// named by their invoice in words of a marking (nothing of a refused save).
TEST_F(Creditos, APageWhoseNotesWereDeletedElsewhereMarksTheOthersAndNamesTheGone)
{
    struct Caso {
        QStringList borradas; // invoices another program deletes
        QString dicho;
        int marcadas;
    };
    const Caso casos[] = {
        {{QStringLiteral("0000022")},
         QStringLiteral("La nota de crédito de la factura n° 0000022 ya no está en la base de datos: otro programa la "
                        "borró y no se marcó como impresa...\r\nLa otra nota del formulario quedó marcada como "
                        "impresa..."),
         1},
        {{QStringLiteral("0000011"), QStringLiteral("0000022")},
         QStringLiteral("Las notas de crédito de las facturas n° 0000022, 0000011 ya no están en la base de datos: "
                        "otro programa las borró y no se marcaron como impresas..."),
         0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dicho.toStdString());
        base->Datos().Ejecutar(QStringLiteral("DELETE FROM Form_AgentCredito"), QStringLiteral("OK"));
        base->Datos().Ejecutar(QStringLiteral("DELETE FROM Form_AgentPercepcion"), QStringLiteral("OK"));
        for (const char* factura : {"0000011", "0000022"}) {
            Percepcion p;
            p.factura = QString::fromLatin1(factura);
            Declarada(p);
        }
        Dlg::Guion guion;
        auto f = Abrir();
        Elegir(*f, 0, QStringLiteral("10"));
        Elegir(*f, 1, QStringLiteral("20"));
        f->Cmb_Buscar_Click();
        ASSERT_EQ(f->Creditos().size(), 2u);
        guion.Impresora([](QPrinter& pr) {
            pr.setPageSize(QPageSize(QPageSize::A4));
            pr.setOutputFormat(QPrinter::PdfFormat);
            pr.setOutputFileName(CarpetaPruebas() + QStringLiteral("/ncarp_borradas.pdf"));
            return true;
        });
        f->Cmd_Imprimir_Click();
        ASSERT_FALSE(f->Vista->isHidden());
        for (const QString& factura : c.borradas)
            ASSERT_TRUE(base->Crudo().Ejecutar(
                QStringLiteral("DELETE FROM Form_AgentCredito WHERE AgCre_NumFactura = '%1'").arg(factura)));
        guion.Olvidar();
        f->Vista->Cmd_PreviewPrint()->click();
        EXPECT_EQ(guion.Mensajes(), QStringList{c.dicho});
        EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0")),
                  c.marcadas);
        // The list of notes not printed holds none of them now.
        EXPECT_TRUE(f->Creditos().empty());
    }
}

// An edit another program's delete keeps from being stored: the list is read
// again as the user left it, by the search already confirmed (not asked again
// in the middle of the edit) and with every note's mark: a note untied from
// the page is not printed and marked because another could not be written.
TEST_F(Creditos, AnEditThatCannotBeStoredKeepsTheMarksAndTheSearch)
{
    for (const char* factura : {"0000011", "0000022", "0000033"}) {
        Percepcion p;
        p.factura = QString::fromLatin1(factura);
        Declarada(p);
    }
    Dlg::Guion guion;
    auto f = Abrir();
    f->resize(1024, 700);
    f->show();
    QApplication::setActiveWindow(f.get());
    Tecleo::Eventos();
    for (int fila = 0; fila < 3; ++fila) Elegir(*f, fila, QStringLiteral("10"));
    f->Cmb_Buscar_Click();
    f->Txt_Busc_x_Factura->setText(QStringLiteral("000"));
    guion.Boton(Dlg::vbYes);
    ASSERT_TRUE(f->QueryVerImprimir());
    auto fila = [&](const char* factura) {
        for (int i = 0; i < int(f->Creditos().size()); ++i)
            if (f->Creditos()[size_t(i)].numFactura == QLatin1String(factura)) return i;
        return -1;
    };
    ASSERT_EQ(fila("0000033"), 0); // newest first
    f->FijarMarca(fila("0000011"), false);
    ASSERT_TRUE(
        base->Crudo().Ejecutar(QStringLiteral("DELETE FROM Form_AgentCredito WHERE AgCre_NumFactura = '0000033'")));
    guion.Olvidar();
    TeclearEnLista(*f, 2, "40");
    QTest::keyClick(f->windowHandle(), Qt::Key_Return);
    Tecleo::Eventos();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f->Txt_Busc_x_Factura->text(), QStringLiteral("000"));
    ASSERT_EQ(f->Creditos().size(), 2u);
    EXPECT_FALSE(f->Marca(fila("0000011")));
    EXPECT_TRUE(f->Marca(fila("0000022")));
    EXPECT_EQ(f->TDB_Credito->TextoCelda(fila("0000011"), 0), QStringLiteral("No"));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Importe = 40")), 0);
}

// A print from the preview that could not be written, then the same
// preview's "Imprimir" again once the folder is there: the notes that page
// carries are marked printed then, not printed again on the next form.
TEST_F(Creditos, APreviewPrintedAfterAFailedPrintMarksItsNotes)
{
    Percepcion p;
    p.importe = 100;
    Declarada(p);
    auto f = Abrir();
    for (const char* credito : {"10", "20"}) Elegir(*f, 0, QString::fromLatin1(credito));
    f->Cmb_Buscar_Click();
    ASSERT_EQ(f->Creditos().size(), 2u);
    const QString carpeta = CarpetaPruebas() + QStringLiteral("/ncarp_reintento");
    QDir(carpeta).removeRecursively();
    const QString pdf = carpeta + QStringLiteral("/NCARP.pdf");
    Dlg::Guion guion;
    guion.Impresora([pdf](QPrinter& pr) {
        pr.setPageSize(QPageSize(QPageSize::A4));
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(pdf);
        return true;
    });
    f->Cmd_Imprimir_Click();
    f->Vista->Cmd_PreviewPrint()->click();
    ASSERT_EQ(guion.Mensajes().size(), 1);
    EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("No se pudo escribir el archivo ")));
    auto marcadas = [this] {
        return base->Crudo().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0"));
    };
    EXPECT_EQ(marcadas(), 0);
    ASSERT_TRUE(QDir().mkpath(carpeta));
    guion.Olvidar();
    f->Vista->Cmd_PreviewPrint()->click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(TextoPdf(pdf).contains(QStringLiteral("FORMULARIO NCARP")));
    EXPECT_EQ(marcadas(), 2);
    EXPECT_TRUE(f->Creditos().empty());
    QDir(carpeta).removeRecursively();
}
