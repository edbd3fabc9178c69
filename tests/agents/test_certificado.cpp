// The withholding certificate: its table drawn at its places, the long agent
// name, a number per print, a declared row printed as stored, and what a
// failed save prints (nothing).
#include "agents/CertificadoRetencion.h"
#include "agents/Frm_AgenRet.h"
#include "helper_agentes.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/MaskEdBox.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/Frm_Principal.h"
#include "shell/Inicia.h"
#include "shell/MiModulo.h"
#include "shell/Modulos.h"
#include "support/BaseTemporal.h"
#include "support/FallasArchivo.h"
#include "support/SqliteCrudo.h"
#include "support/LectorBarras.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageSize>
#include <QPushButton>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

// Printer set-up for the script: an A4 portrait page, accepted by returning true. One is queued
// for each print, as the two-print test shows.
std::function<bool(QPrinter&)> A4()
{
    return [](QPrinter& p) {
        p.setPageSize(QPageSize(QPageSize::A4));
        p.setPageOrientation(QPageLayout::Portrait);
        return true;
    };
}

// Each test starts with a Frm_AgenRet for the helper's agent, activated and filled in as a new
// certificate, with the withheld amount computed from base and rate.
class Certificado : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        agente = NuevoAgente(base->Datos());
        EntradaAgenRet e;
        e.cmdId = agente.cmd;
        e.contribuyente = QStringLiteral("AGENTE DE PRUEBA SA");
        e.numAgente = QStringLiteral("1234/5");
        e.cp01Id = QString::number(agente.cp01);
        f = std::make_unique<Frm_AgenRet>(e);
        f->Form_Activate();
        f->Contribuyente0->setText(QStringLiteral("PEREZ JUAN"));
        f->CUIT0->SetText(QStringLiteral("20-11111111/2"));
        f->IngBrut0->SetText(QStringLiteral("902-222222/07"));
        f->Text1(10)->setText(QStringLiteral("SAN MARTIN"));
        f->Entero(0)->setText(QStringLiteral("100"));
        f->Text1(12)->setText(QStringLiteral("4000"));
        f->Text1(3)->setText(QStringLiteral("CAPITAL"));
        f->Combo10->setEditText(QStringLiteral("VALDORA"));
        f->Entero(101)->setText(QStringLiteral("4556677"));
        f->Fecha(0)->setText(QStringLiteral("10/06/2004"));
        f->Numero(100)->setText(QStringLiteral("2345,67"));
        f->Numero(101)->setText(QStringLiteral("2,5"));
        // Computes the amount from the two fields above: 2345,67 at a rate of 2,5 gives 58,64, the
        // figure printed at (158, 140).
        f->Calc_ImpRetenido();
        f->Text1(13)->setText(QStringLiteral("CAPITAL"));
        f->Fecha(1)->setText(QStringLiteral("11/06/2004"));
    }
    void TearDown() override
    {
        // The random source is reset and the form destroyed before ConBaseTemporal::TearDown,
        // while the base the form was built on still exists.
        Entorno::FijarRnd({});
        f.reset();
        ConBaseTemporal::TearDown();
    }
    // Only meaningful after a print has run.
    const PaginaImpresa& Pagina() { return f->VSPrinter1()->Pagina(0); }
    // The text printed at (left, top) in millimetres.
    const OperacionPagina* En(double izq, double arriba)
    {
        // Millimetres are turned into twips, and an op matches when its top-left corner is within
        // one twip on both axes. The first matching text op wins, and nullptr means nothing was
        // printed there.
        for (const OperacionPagina& op : Pagina().ops)
            if (op.tipo == OperacionPagina::Texto && std::abs(op.rect.left() - izq * TwipsPorMm) < 1 &&
                std::abs(op.rect.top() - arriba * TwipsPorMm) < 1)
                return &op;
        return nullptr;
    }
    Agente agente;
    std::unique_ptr<Frm_AgenRet> f;
};

TEST_F(Certificado, PrintsWhatTheWindowShowsAtItsPlaces)
{
    // The random value sets the certificate number: 0.01 prints 0100000 here, and the two-print
    // test pins 0.0 to 0000001 and 0.5 to 5000000.
    Entorno::FijarRnd([] { return 0.01; });
    Dlg::Guion guion;
    guion.Impresora(A4());
    f->Cmd_Imprimir_Click();
    ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
    // No message was shown on the way to the page.
    EXPECT_TRUE(guion.Mensajes().isEmpty());
    EXPECT_EQ(f->VSPrinter1()->DocName(), QStringLiteral("Form Agente Retencion"));
    struct Caso {
        double izq, arriba;
        QString texto;
    };
    // Positions are in millimetres from the page's top-left. The agent's CUIT and telephone were
    // not typed in SetUp, so they come from data that NuevoAgente stored.
    const Caso casos[] = {
        {164, 11, QStringLiteral("0100000")},
        {67, 42, QStringLiteral("CONSTANCIA  DE  RETENCION")},
        {68, 60, QStringLiteral("AGENTE DE PRUEBA SA")},
        {68, 66, QStringLiteral("1234/5")},
        {150, 66, QStringLiteral("30-12345678/1")},
        {158, 78, QStringLiteral("0381-4223344")},
        {68, 93, QStringLiteral("PEREZ JUAN")},
        {68, 99, QStringLiteral("902-222222/07")},
        {150, 99, QStringLiteral("20-11111111/2")},
        {158, 111, QStringLiteral("-4556677")},
        {45, 140, QStringLiteral("2.345,67")},
        {99, 140, QStringLiteral("2,5000")},
        {158, 140, QStringLiteral("58,64")},
        {36, 161, QStringLiteral("CAPITAL 11/06/2004")},
        {105, 176, QStringLiteral("Aclaración:________________________________")},
    };
    for (const Caso& c : casos) {
        const OperacionPagina* op = En(c.izq, c.arriba);
        ASSERT_NE(op, nullptr) << c.texto.toStdString();
        EXPECT_EQ(op->texto, c.texto);
        EXPECT_TRUE(op->negrita);
        EXPECT_EQ(op->fuente, QStringLiteral("Arial"));
    }
    // The amount in words is only checked to be non-empty.
    const OperacionPagina* letras = En(29, 148);
    ASSERT_NE(letras, nullptr);
    EXPECT_FALSE(letras->texto.isEmpty());
    // The sixteen boxes, rounded.
    int cajas = 0;
    // Only filled rectangles with a horizontal radius above 80 count as boxes, so unfilled or
    // square rectangles are left out.
    for (const OperacionPagina& op : Pagina().ops)
        if (op.tipo == OperacionPagina::Rectangulo && op.relleno && op.radioX > 80) ++cajas;
    EXPECT_EQ(cajas, 16);
    // Printing opens the preview inside the form, and its cancel button closes it again.
    EXPECT_TRUE(f->Vista->isVisibleTo(f.get()));
    if (!qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS")) {
        f->show();
        f->resize(900, 760);
        QApplication::processEvents();
        f->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/vista_certificado.png");
    }
    f->Vista->Cmd_PreviewCancel()->click();
    EXPECT_FALSE(f->Vista->isVisibleTo(f.get()));
    // The row was saved first.
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")), 1);

    // The page is exported and rendered even when there is no folder for pictures, so a page that
    // cannot be made into a PDF fails the test anyway.
    const QString pdf = base->Carpeta() + QStringLiteral("/certificado.pdf");
    ASSERT_TRUE(f->VSPrinter1()->ExportarPdf(pdf));
    const QImage img = RenderizarPdf(pdf, 100);
    ASSERT_FALSE(img.isNull());
    if (!qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS"))
        img.save(qEnvironmentVariable("ORMELA_CAPTURAS") + "/certificado.png");
}

TEST_F(Certificado, ALongAgentNamePrintsSmallAndNotBold)
{
    // At 50 letters the name is still printed normally, at size 10 and bold. At 51 it drops to
    // size 6 and is not bold, while the agent number in v[2] stays bold.
    for (int largo : {50, 51}) {
        f->Text1(0)->setText(QString(largo, QLatin1Char('N')));
        const std::vector<CertificadoRetencion::Texto> v = CertificadoRetencion::Valores(f->DatosCertificado("1"));
        EXPECT_EQ(v[1].tamano, largo > 50 ? 6.0 : 10.0);
        EXPECT_EQ(v[1].negrita, largo <= 50);
        EXPECT_TRUE(v[2].negrita);
    }
    Dlg::Guion guion;
    guion.Impresora(A4());
    // The window still holds the 51-letter name from the last pass, so the print must show it
    // small and not bold.
    f->Cmd_Imprimir_Click();
    const OperacionPagina* nombre = En(68, 60);
    const OperacionPagina* numero = En(68, 66);
    ASSERT_TRUE(nombre && numero);
    EXPECT_EQ(nombre->tamano, 6.0);
    EXPECT_FALSE(nombre->negrita);
    EXPECT_TRUE(numero->negrita);
}

TEST_F(Certificado, EveryPrintDrawsANewNumber)
{
    // The lambda reads r by reference, so changing r between prints changes the next number drawn.
    double r = 0.0;
    Entorno::FijarRnd([&r] { return r; });
    Dlg::Guion guion;
    guion.Impresora(A4()).Impresora(A4());
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(En(164, 11)->texto, QStringLiteral("0000001"));
    r = 0.5;
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(En(164, 11)->texto, QStringLiteral("5000000"));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")), 1); // the second print updated
}

// A row with a declaration date prints from the database, not from the screen. The name typed over
// it is ignored, and base 1000 at a rate of 3 prints 1.000,00, 3,0000 and 30,00.
TEST_F(Certificado, ADeclaredRowPrintsAsStored)
{
    Retencion r;
    r.nombre = QStringLiteral("GUARDADO SRL");
    r.base = 1000;
    r.alicuota = 3;
    r.importe = 30;
    const qlonglong fila = NuevaRetencion(base->Datos(), agente.cp01, r);
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_FechaDDJJ = ? WHERE AgRet_ID = ?"),
                           QStringLiteral("OK"), {QDate(2004, 7, 14), fila});
    f->AgRet_ID->setText(QString::number(fila));
    f->Contribuyente0->setText(QStringLiteral("CAMBIADO EN PANTALLA"));
    Dlg::Guion guion;
    guion.Impresora(A4());
    f->Cmd_Imprimir_Click();
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
    EXPECT_EQ(En(68, 93)->texto, QStringLiteral("GUARDADO SRL"));
    EXPECT_EQ(En(45, 140)->texto, QStringLiteral("1.000,00"));
    EXPECT_EQ(En(99, 140)->texto, QStringLiteral("3,0000"));
    EXPECT_EQ(En(158, 140)->texto, QStringLiteral("30,00"));
}

TEST_F(Certificado, AFailedSaveOrACancelledPrinterPrintsNothing)
{
    Dlg::Guion guion;
    // With no registration id the save fails with its cause, and nothing is printed.
    f->CP01_ID->setText(QStringLiteral("0"));
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(guion.Mensajes(),
              QStringList(QStringLiteral("Error al guardar los datos...\r\nEl contribuyente no tiene un formulario de "
                                         "inscripción CP01 al que asociar los datos")));
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
    // An empty counterparty name is refused before anything is stored.
    f->Contribuyente0->clear();
    // Olvidar drops the messages recorded so far, so the next check sees only what the second
    // print shows.
    guion.Olvidar();
    f->Cmd_Imprimir_Click();
    EXPECT_TRUE(guion.Mensajes().value(0).startsWith(QStringLiteral("Para poder almacenar")));
    EXPECT_EQ(base->Crudo().Contar(QStringLiteral("Form_AgentRetencion")), 0);
    EXPECT_EQ(f->VSPrinter1()->PageCount(), 0);
}

// A file that could not take the passwords' column at start, a read-only file
// on a read-only folder (as on a CD), is told once and opened when the user
// goes on ("Omitir"): what it stores still prints. A declared certificate
// prints as stored, with no box and nothing written; one not yet stored is
// refused by its save, with the cause.
TEST_F(Certificado, AStoredRowPrintsFromAFileThatCouldNotTakeThePasswordColumn)
{
    Retencion r;
    r.nombre = QStringLiteral("GUARDADO SRL");
    const qlonglong fila = NuevaRetencion(base->Datos(), agente.cp01, r);
    base->Datos().Ejecutar(QStringLiteral("UPDATE Form_AgentRetencion SET AgRet_FechaDDJJ = ? WHERE AgRet_ID = ?"),
                           QStringLiteral("OK"), {QDate(2004, 7, 14), fila});
    // The base lacks the password column, so start-up has to try to add it.
    ASSERT_FALSE(base->Crudo().Columnas(QStringLiteral("CMD")).contains(QStringLiteral("CMD_PassWord")));
    // The module's connection is closed so that start-up opens the file itself, from the temporary
    // folder, which is made the current one.
    MiModulo::Datos().Cerrar();
    base->UsarComoDirectorioActual();
    // A snapshot of the file's contents, compared at the end: nothing may be written to the file.
    const QString antes = ContenidoBase(base->Archivo());
    // The backup window and the request to end now are replaced with functions that do nothing, so
    // start-up runs to its end inside the test.
    Modulos::Registrar("Frm_Backup", [](QWidget*) {});
    Arranque::FijarTerminarAhora([] {});
    // The file and then its folder are made read-only. The folder's rights last only while cd is
    // in scope, and cd must report itself valid.
    QFile::setPermissions(base->Archivo(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        CarpetaSoloLectura cd(base->Carpeta());
        ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
        Dlg::Guion guion;
        // The one message is answered with Ignore, as a user going on would answer it.
        guion.Boton(Dlg::vbIgnore);
        Inicia* v = Inicia::Instancia();
        v->show();
        v->Form_Activate();
        ASSERT_EQ(guion.Mensajes().size(), 1);
        EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral(
            "No se pudo agregar al archivo de datos la columna de las claves de acceso (CMD_PassWord)\r\nEl archivo de "
            "datos es de sólo lectura")))
            << guion.Mensajes()[0].toStdString();
        // Start-up gave its one message and still left the file open.
        ASSERT_TRUE(MiModulo::Datos().EstaAbierta());

        guion.Olvidar();
        guion.Impresora(A4());
        f->AgRet_ID->setText(QString::number(fila));
        // The declared row prints with no message, even though nothing can be written.
        f->Cmd_Imprimir_Click();
        EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
        ASSERT_EQ(f->VSPrinter1()->PageCount(), 1);
        EXPECT_EQ(En(68, 93)->texto, QStringLiteral("GUARDADO SRL"));
        // The same figures as a new row: the certificate saves first, so it
        // says why it could not and prints nothing.
        f->AgRet_ID->clear();
        guion.Olvidar();
        f->Cmd_Imprimir_Click();
        EXPECT_EQ(
            guion.Mensajes(),
            QStringList{QStringLiteral("Error al guardar los datos...\r\nEl archivo de datos es de sólo lectura")});
        EXPECT_EQ(f->VSPrinter1()->PageCount(), 1) << "the stored row's page, no new one";
        // The connection, the start window and any main window are released, and deferred deletes
        // run, before cd leaves scope.
        MiModulo::Datos().Cerrar();
        Inicia::Descargar();
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Write rights come back for the owner and both hooks are cleared, so later tests start from
    // the usual state.
    QFile::setPermissions(base->Archivo(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    Arranque::FijarTerminarAhora({});
    Modulos::Olvidar();
    EXPECT_EQ(ContenidoBase(base->Archivo()).toStdString(), antes.toStdString());
}

} // namespace
