// Each filing window done from the keyboard alone on a real X server, as a
// person without a mouse does it: every field of the filing typed, every
// grid left by Tab, saved, and printed to a PDF file through the printer
// dialog and the preview, each answered by keys; every message box is the
// real one, answered by keys (the registration's presentation date, asked in
// an input box, is the script's answer). The printed file's text holds what
// was typed.
#include "agents/Frm_ARP.h"
#include "agents/Frm_AgenCred.h"
#include "agents/Frm_AgenPer.h"
#include "agents/Frm_AgenRet.h"
#include "agents/Frm_Claves.h"
#include "annual/Frm_CP02.h"
#include "annual/ReglasCP02.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/ModuloMensual.h"
#include "monthly/NuevoTramite.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/Grilla.h"
#include "platform/GrillaEnlazada.h"
#include "platform/MaskEdBox.h"
#include "platform/VB.h"
#include "platform/Ventana.h"
#include "platform/VistaImpresion.h"
#include "registration/Frm_CP01.h"
#include "registration/ModifAct.h"
#include "registration/Frm_CP01Menu.h"
#include "registration/ModuloCP01.h"
#include "registration/ReglasCP01.h"
#include "shell/Frm_Id_Contrib.h"
#include "shell/Frm_Principal.h"
#include "shell/Modulos.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/EventosX.h"
#include "support/Modal.h"
#include "support/SqliteCrudo.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSize>
#include <QPoint>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

namespace {

class SoloTeclado : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        REQUIERE_EVENTOS_X();
        ConBaseTemporal::SetUp();
        Ventana::FijarCompartidos(&MiModulo::Procesando, &MiModulo::PunteroGuardado, &MiModulo::ValorAuxiliar);
        Ventana::FijarLineaDeComandos(QString());
        Entorno::FijarHoy(QDate(2005, 3, 10));
        Entorno::FijarRnd([] { return 0.123456789; });
        anterior = MiModulo::MiPath;
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        qunsetenv("ORMELA_DRIVE_A");
        qunsetenv("ORMELA_DRIVE_B");
        // Every box is the real one, answered by keys: Enter, its default,
        // unless the test gives the keys for the box's text.
        guion.cajaReal = [](const Dlg::Pregunta&) { return true; };
        guion.alPreguntar = [this](const Dlg::Pregunta& p) {
            // The printer dialog has its own answer (PorImpresora).
            if (p.tipo != QLatin1String("MsgBox")) return;
            for (const auto& [comienzo, teclas] : respuestas)
                if (p.texto.startsWith(comienzo)) return EventosX::ResponderCaja(teclas);
            EventosX::ResponderCaja();
        };
    }
    void TearDown() override
    {
        if (!base) return;
        if (Frm_Principal::Cargada()) delete Frm_Principal::Instancia();
        Modulos::Olvidar();
        MiModulo::MiPath = anterior;
        Entorno::FijarRnd({});
        Entorno::FijarHoy(QDate());
        ConBaseTemporal::TearDown();
    }
    AccesoDatos& D() { return base->Datos(); }
    SqliteCrudo& C() { return base->Crudo(); }

    // The focus on `control` (or inside it: a grid's cell editor).
    bool Foco(QWidget* control, std::source_location donde = std::source_location::current())
    {
        return EventosX::Esperar(
            [control] {
                QWidget* f = QApplication::focusWidget();
                return f && (f == control || control->isAncestorOf(f));
            },
            EventosX::kEspera, true, donde);
    }
    // Tab (or `tecla`, an access key shared by several buttons) pressed, as a
    // person does, until `control` has the focus (by the clock: false once
    // the wait's deadline is past).
    bool TabHasta(QWidget* control, std::source_location donde = std::source_location::current())
    {
        return TeclaHasta(QStringLiteral("Tab"), control, donde);
    }
    bool TeclaHasta(const QString& tecla, QWidget* control,
                    std::source_location donde = std::source_location::current())
    {
        QElapsedTimer desde;
        desde.start();
        const auto llego = [control] {
            QWidget* f = QApplication::focusWidget();
            return f && (f == control || control->isAncestorOf(f));
        };
        while (!llego()) {
            if (desde.elapsed() > EventosX::kEspera || !EventosX::Teclas({tecla})) {
                EventosX::Informe(
                    QStringLiteral("%1 to reach %2 at line %3").arg(tecla, control->objectName()).arg(donde.line()));
                return false;
            }
        }
        return true;
    }
    // The printer dialog is the real one, answered by Enter: its proposal, a
    // PDF file on A4 in the test's folder.
    void PorImpresora(const QString& pdf)
    {
        guion.Impresora([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            p.setPageSize(QPageSize(QPageSize::A4));
            QPrintDialog d(&p, QApplication::activeWindow());
            EventosX::ResponderVentana(&d, nullptr);
            return d.exec() == QDialog::Accepted;
        });
    }
    // The text of a printed PDF file, once it is written.
    QString TextoPdf(const QString& pdf)
    {
        if (!EventosX::Esperar([&] { return QFileInfo(pdf).size() > 0; })) return QString();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(EventosX::kEspera);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // The boxes (message boxes and the printer dialog) asked so far, and answered.
    struct Marca {
        size_t preguntas;
        int respondidas;
    };
    Marca Marcar() const { return {guion.Preguntas().size(), EventosX::Cajas()}; }
    // The window has the X server's keyboard back (the person sees it
    // focused, and types on) once `n` more boxes were asked and answered
    // since `Marcar()`, and none is left open.
    bool Respondidas(const Marca& m, int n, std::source_location donde = std::source_location::current())
    {
        return EventosX::Esperar(
            [&] {
                QWidget* modal = QApplication::activeModalWidget();
                QWidget* activa = QApplication::activeWindow();
                // No box open: the modal window left, if any, is one of the program's.
                return guion.Preguntas().size() >= m.preguntas + size_t(n) && EventosX::Cajas() >= m.respondidas + n &&
                    (!modal || qobject_cast<Ventana*>(modal)) && activa && FocoX() == activa->winId();
            },
            EventosX::kEspera, true, donde);
    }
    // The window the X server hands the keys to.
    static WId FocoX()
    {
        QProcess p;
        p.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")});
        p.waitForFinished(EventosX::kEspera);
        return WId(p.readAllStandardOutput().trimmed().toULongLong());
    }
    // A gross-income number whose check digits pass, and its digits as typed.
    static QString IngresosBrutos(const QString& cuerpo = QStringLiteral("901-234567/"))
    {
        for (int d = 0; d < 100; ++d) {
            const QString t = cuerpo + QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0'));
            if (MiModulo::IngBrutosCorrecto(t)) return t;
        }
        return QString();
    }
    static QString Digitos(QString t) { return t.remove(QRegularExpression(QStringLiteral("\\D"))); }
    // An agent with its registration row and its withholding number: the row's key.
    qlonglong Agente()
    {
        D().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente, CMD_NumAgenteRetencion, "
                                    "CMD_NumAgentePercepcion) VALUES ('AGENTE DE PRUEBA SA', '1234/1', '4321/5')"),
                     QStringLiteral("OK"));
        cmd = D().UltimaClave();
        D().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_FechaPres, CP01_Contribuyente, CP01_CUIT, "
                                    "CP01_IngBrut, CP01_DomFisc_Domicilio, CP01_DomFisc_DomNumero, "
                                    "CP01_DomFisc_Localidad, CP01_DomFisc_Provincia, CP01_DomFisc_Te_Caract, "
                                    "CP01_DomFisc_Telefono) VALUES (?, ?, 'AGENTE DE PRUEBA SA', '30-12345678/1', ?, "
                                    "'BELGRANO', '1500', 'CAPITAL', 'VALDORA', '0381', '4223344')"),
                     QStringLiteral("OK"), {cmd, QDate(2003, 1, 10), IngresosBrutos()});
        return D().UltimaClave();
    }
    // A register's counterparty as typed, field after field: name, CUIT,
    // gross-income number, street, number, block, floor plan, floor,
    // apartment, office, phone code and number, postcode, locality, province.
    static QString Contraparte()
    {
        return QStringLiteral("perez juan\t20123456786\t") + Digitos(IngresosBrutos(QStringLiteral("902-345678/"))) +
            QStringLiteral("\tsan martin\t100\tb2\tpb\t3\ta\t5\t351\t4567890\t5000\tcapital\tvaldora\t");
    }
    static QStringList Tabs(int n) { return QStringList(n, QStringLiteral("Tab")); }
    // The window's print pressed by `teclas`, the printer dialog answered by
    // Enter, `cajas` boxes answered after it (the diskette copy offered), and
    // the preview's print button, which has the keyboard, pressed by Enter:
    // the printed file's text.
    QString Imprimir(QPushButton* imprimirVista, const QString& teclas, int cajas, const QString& nombre)
    {
        const QString pdf = base->Carpeta() + QLatin1Char('/') + nombre + QStringLiteral(".pdf");
        PorImpresora(pdf);
        const Marca m = Marcar();
        if (!EventosX::Teclas({teclas}) || !Respondidas(m, 1 + cajas) || !Foco(imprimirVista)) return QString();
        if (!EventosX::Teclas({QStringLiteral("Return")})) return QString();
        return TextoPdf(pdf);
    }

    Dlg::Guion guion;
    std::vector<std::pair<QString, QStringList>> respuestas;
    qlonglong cmd = 0;
    QString anterior;
};

// ---- The annual return ----------------------------------------------------------------------------

// "Zirodozo Anual": the period accepted, both activities' figures typed in
// the grid and the grid left by Tab for "Cantidad de empleados", the income
// distribution, the months' grid (July) left by Tab, the minimum chosen, the
// five exemptions, saved with Alt+G, printed with Alt+I.
TEST_F(SoloTeclado, AnnualReturnCP02)
{
    D().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"), QStringLiteral("OK"));
    const qlonglong cmd = D().UltimaClave();
    D().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Personas, "
                                "CP01_Contribuyente, CP01_CUIT, CP01_IngBrut, CP01_DomFisc_Localidad) VALUES "
                                "(?, '1 - Inscripción', ?, 'FISICAS', 'PEREZ JUAN', '20-12345678/6', '901-234567/01', "
                                "'SAN PEDRO')"),
                 QStringLiteral("OK"), {cmd, QDate(2004, 1, 10)});
    const qlonglong cp01 = D().UltimaClave();
    for (const auto& [tabla, codigo, nombre] :
         {std::tuple{"Form_Cp01_Act", "11", "KIOSCO"}, std::tuple{"Form_Cp01_Act3", "33", "ALQUILER"}})
        D().Ejecutar(QStringLiteral("INSERT INTO %1 (CP01_ID, Act_Codigo, Act_Denominacion, Act_Alicuota, "
                                    "Act_NumEmp, Act_Fecha, Act_Exento) VALUES (?, ?, ?, 3, 1, ?, 0)")
                         .arg(QString::fromLatin1(tabla)),
                     QStringLiteral("OK"),
                     {cp01, QString::fromLatin1(codigo), QString::fromLatin1(nombre), QDate(2001, 2, 1)});
    Frm_CP02 f(EntradaCP02{QString::number(cmd), QStringLiteral("  PEREZ JUAN"), QString::number(cp01)});
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f, EventosX::kArranque));

    // The period, where the window opens; "&Aceptar" shares its access key
    // with "&Ayuda": the key takes the focus to it, Enter presses it.
    ASSERT_TRUE(Foco(f.Entero(0)));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("2004\t")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+a")}));
    ASSERT_TRUE(Foco(f.Cmd_AcepPeriodo));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));

    // The activities (rows 0 "ALQUILER" and 1 "KIOSCO"): base, rate and
    // employees, Tab from cell to cell; out of the grid past its last cell.
    ASSERT_TRUE(Foco(f.TDBGrid1));
    ASSERT_EQ(f.vsIndexTab1->currentIndex(), 1);
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("\t\t\t2345,67\t3\t\t4\t\t\t\t1000\t3,5\t\t9\t")));
    ASSERT_TRUE(EventosX::Teclas(Tabs(28 * 7), 5));
    ASSERT_TRUE(Foco(f.NumEmpleados));
    EXPECT_EQ(f.TDBGrid1->TextoCelda(0, CP02::ColBase), QStringLiteral("2.345,67"));
    EXPECT_EQ(f.TDBGrid1->TextoCelda(1, CP02::ColAlicuota), QStringLiteral("3,50"));
    EXPECT_EQ(f.TDBGrid1->TextoCelda(1, CP02::ColNumEmp), QStringLiteral("9"));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("9\t\t500\t")));
    EXPECT_EQ(f.NoGravado->text(), QStringLiteral("500,00"));

    // The months: July's payment and figures, the grid left by Tab; back
    // into it, and on to the next page.
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+Tab")}));
    ASSERT_TRUE(Foco(f.TDBGrid2));
    ASSERT_TRUE(EventosX::Teclas({"Down", "Down", "Down", "Down", "Down", "Down"}));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("\t20/07/2004\t1500\t45\t10\t\t5\t\t40\t")));
    ASSERT_TRUE(EventosX::Teclas(Tabs(5 * 9), 5));
    ASSERT_TRUE(Foco(f.Cbox_Buscar));
    EXPECT_EQ(f.TDBGrid2->TextoCelda(6, CP02::ColFechaPago), QStringLiteral("20/07/2004"));
    EXPECT_EQ(f.TDBGrid2->TextoCelda(6, 8), QStringLiteral("40,00"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("shift+Tab"), QStringLiteral("ctrl+Tab")}));

    // The minimums (the arrow moves within the group, the space bar chooses), then the exemptions.
    ASSERT_TRUE(Foco(f.Option1[0]));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Down"), QStringLiteral("space"), QStringLiteral("ctrl+Tab")}));
    EXPECT_TRUE(f.Option1[1]->isChecked());
    ASSERT_TRUE(Foco(f.Text2(10)));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("res 12\t45\t2003\t50\t01/01/2004\t30/06/2004\t1000\t"
                                                  "ley 8\t9\t2002\t25\t01/07/2004\t31/12/2004\t2000\t"
                                                  "dec 3\t4\t2001\t10\t01/02/2004\t28/02/2004\t300\t"
                                                  "ord 5\t6\t2000\t5\t01/03/2004\t31/03/2004\t400\t"
                                                  "res 7\t8\t1999\t1\t01/04/2004\t30/04/2004\t500\t")));
    EXPECT_EQ(f.Text2(50)->text(), QStringLiteral("RES 7"));
    EXPECT_EQ(f.Numero(52)->text(), QStringLiteral("500,00"));

    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+g")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return C().Contar(QStringLiteral("CP02")) == 1; }));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT Cp02_NumEmpleados FROM CP02")).toInt(), 9);
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP02_ActEx_NormaLegal_5 FROM CP02")).toString(), QStringLiteral("RES 7"));

    const QString texto = Imprimir(f.Cmd_PreviewPrint, QStringLiteral("alt+i"), 1, QStringLiteral("cp02"));
    for (const char* impreso : {"2.345,67", "20/07/2004", "1.500,00", "RES 12", "RES 7", "500,00"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(impreso))) << impreso;
}

// ---- The monthly return ---------------------------------------------------------------------------

// A new period (the question at opening answered by Enter, the new-period
// dialog by keys), both activities' bases typed in the grid and the grid left
// by Tab, the income distribution, the withholdings' register (opened by
// entering its box: a row typed, stored, its list left by Tab), the due and
// payment dates and the deposit; saved with Alt+G, printed from "Imprimir
// Formulario CP03" reached by Tab.
TEST_F(SoloTeclado, MonthlyReturnCP03)
{
    Entorno::FijarHoy(QDate(2003, 11, 20));
    D().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"), QStringLiteral("OK"));
    const qlonglong cmd = D().UltimaClave();
    D().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Personas, "
                                "CP01_Contribuyente, CP01_CUIT, CP01_IngBrut, CP01_InfComp_SistemaPago, "
                                "CP01_DomFisc_Localidad) VALUES (?, '1 - Inscripción', ?, 'FISICAS', 'PEREZ JUAN', "
                                "'20-12345678-6', '901-123456-07', 'CP03', 'SAN ROQUE')"),
                 QStringLiteral("OK"), {cmd, QDate(2002, 1, 10)});
    const qlonglong cp01 = D().UltimaClave();
    for (const auto& [codigo, nombre] : {std::pair{"100001", "ALMACEN"}, std::pair{"100002", "BAZAR"}})
        D().Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Denominacion, Act_Alicuota, "
                                    "Act_NumEmp, Act_BaseMinimo, Act_Fecha, Act_Exento) VALUES (?, ?, ?, 3, 1, 0, ?, 0)"),
                     QStringLiteral("OK"),
                     {cp01, QString::fromLatin1(codigo), QString::fromLatin1(nombre), QDate(2002, 1, 10)});
    // Last year's annual return, whose employees the period takes.
    D().Ejecutar(QStringLiteral("INSERT INTO CP02 (CP01_ID, CP02_Periodo, Cp02_NumEmpleados) VALUES (?, 2002, 3)"),
                 QStringLiteral("OK"), {cp01});
    const qlonglong cp02 = D().UltimaClave();
    for (const char* codigo : {"100001", "100002"})
        D().Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_NumEmp) "
                                    "VALUES (?, ?, 'X', 1)"),
                     QStringLiteral("OK"), {cp02, QString::fromLatin1(codigo)});
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    f.CP01_ID->setText(QString::number(cp01));

    // No return stored: "Desea liquidar un nuevo período..." (Enter: Yes);
    // the month and year proposed are typed over, Tab takes the focus into
    // the kinds, the arrow picks the first ("Anticipo").
    AlAbrirseModal(
        QStringLiteral("NuevoTramite"),
        [&](QWidget* d) {
            ASSERT_TRUE(EventosX::Activa(d));
            ASSERT_TRUE(EventosX::Escribir(QStringLiteral("10\t2003\t")));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Down")}));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+a")}));
            EXPECT_TRUE(EventosX::Esperar([d] { return !d->isVisible(); }));
            if (d->isVisible()) static_cast<QDialog*>(d)->reject();
        },
        EventosX::kEspera);
    f.show();
    ASSERT_TRUE(EventosX::Esperar(
        [&] { return f.Txt_Mes->text() == QStringLiteral("10") && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(EventosX::Activa(&f));

    // The bases, Tab from cell to cell; out of the grid past its last cell.
    ASSERT_TRUE(TabHasta(f.TDBGrid1));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("\t\t\t\t\t\t1000\t\t\t\t\t\t\t\t2500\t")));
    EXPECT_EQ(f.TDBGrid1->TextoCelda(0, CalculoSid3::ColBaseImp), QStringLiteral("1.000,00"));
    EXPECT_EQ(f.TDBGrid1->TextoCelda(1, CalculoSid3::ColBaseImp), QStringLiteral("2.500,00"));
    ASSERT_TRUE(EventosX::Teclas(Tabs(28 * 8 - 1), 5));
    ASSERT_TRUE(TabHasta(f.Gravado));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("3500\t150\t50\t")));
    EXPECT_EQ(f.NoGravado->text(), QStringLiteral("150,00"));

    // Entering the withholdings' box stores the return and opens their
    // register, which starts on a new row.
    AlAbrirseModal(
        QStringLiteral("Frm_Registraciones"),
        [&](QWidget* d) {
            auto* r = static_cast<Frm_Registraciones*>(d);
            ASSERT_TRUE(EventosX::Activa(d));
            ASSERT_TRUE(Foco(r->Fecha));
            ASSERT_TRUE(
                EventosX::Escribir(QStringLiteral("15/10/2003\tcomision\t150\t43215\tagente uno\t20123456786\t")));
            EXPECT_EQ(r->CUIT->text(), QStringLiteral("20-12345678/6"));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+g")}));
            EXPECT_TRUE(EventosX::Esperar([&] { return C().Contar(QStringLiteral("Retenciones")) == 1; }));
            ASSERT_TRUE(TabHasta(r->TDBGrid1));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
            EXPECT_TRUE(Foco(r->Option1[0]));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+s")}));
            EXPECT_TRUE(EventosX::Esperar([r] { return !r->isVisible(); }));
            if (r->isVisible()) r->reject();
        },
        EventosX::kEspera);
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+Tab")}));
    ASSERT_TRUE(TabHasta(f.Contrib(0)));
    EXPECT_EQ(f.Contrib(0)->text(), QStringLiteral("150,00"));

    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+Tab")}));
    ASSERT_TRUE(TabHasta(f.FechaVto));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("17/11/2003\t\t\t\t20/11/2003\t105\t")));
    ASSERT_TRUE(Foco(f.Cmd_Imprimir));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+g")}));
    EXPECT_TRUE(EventosX::Esperar([&] {
        return C().Valor(QStringLiteral("SELECT Sid_Fecha_Pago FROM Form_Sid3")).isValid() &&
            C().Valor(QStringLiteral("SELECT Sid_Importe_Pagado FROM Form_Sid3")).toDouble() == 105;
    }));
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Desea liquidar un nuevo período...")});

    // The deposit differs from the total: asked, Enter (Yes); the diskette copy offered.
    ASSERT_TRUE(TabHasta(f.Cmd_Imprimir));
    const QString texto = Imprimir(f.Vista->Cmd_PreviewPrint(), QStringLiteral("Return"), 2, QStringLiteral("cp03"));
    for (const char* impreso : {"1.000,00", "2.500,00", "20/11/2003", "105,00", "comision", "agente uno"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(impreso))) << impreso;
}

// ---- The agents -----------------------------------------------------------------------------------

// "Autorizaciones" of an agent that files no CP01: its identity and fiscal
// domicile, both agent numbers, saved with Alt+G.
TEST_F(SoloTeclado, AgentNumbers)
{
    D().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('AGENTE SA')"), QStringLiteral("OK"));
    const qlonglong cmd = D().UltimaClave();
    Frm_Claves f(EntradaClaves{cmd, QStringLiteral("  AGENTE SA"), QString()});
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    ASSERT_TRUE(f.IdentidadAbierta());
    ASSERT_TRUE(TabHasta(f.Text1(2)));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("agente sa\t20123456786\t") + Digitos(IngresosBrutos()) +
                                   QStringLiteral("\tsan martin\t1234\tb2\tpb\t3\ta\t5\t351\t4567890\t5000\t"
                                                  "cordoba\tcorvalia\t43215\t12341\t")));
    EXPECT_EQ(f.Combo1_0->currentText(), QStringLiteral("CORVALIA"));
    ASSERT_TRUE(Foco(f.Command1));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+g")}));
    ASSERT_TRUE(EventosX::Esperar([&] {
        return C().Valor(QStringLiteral("SELECT CMD_NumAgentePercepcion FROM CMD")).toString() == QStringLiteral("1234/1");
    }));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CMD_NumAgenteRetencion FROM CMD")).toString(), QStringLiteral("4321/5"));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_DomFisc_Localidad FROM Form_Cp01")).toString(),
              QStringLiteral("CORDOBA"));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT CP01_CUIT FROM Form_Cp01")).toString(), QStringLiteral("20-12345678/6"));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

// The counterparty's data, its address and the operation typed, saved with
// Alt+G; the certificate printed ("&Imprimir" shares its access key with
// "&Importar": the key takes the focus to it, Enter presses it).
TEST_F(SoloTeclado, WithholdingRegister)
{
    const qlonglong cp01 = Agente();
    Frm_AgenRet f(EntradaAgenRet{cmd, QStringLiteral("  AGENTE DE PRUEBA SA"), QStringLiteral("1234/1"),
                                 QString::number(cp01)});
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    ASSERT_TRUE(TabHasta(f.Contribuyente0));
    ASSERT_TRUE(EventosX::Escribir(Contraparte() + QStringLiteral("10/06/2004\t1000\t3\t7\tcordoba\t12/06/2004\t")));
    EXPECT_EQ(f.Numero(102)->text(), QStringLiteral("30,00"));
    ASSERT_TRUE(Foco(f.Cmd_Guardar));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+g")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return C().Contar(QStringLiteral("Form_AgentRetencion")) == 1; }));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT AgRet_Contribuyente FROM Form_AgentRetencion")).toString(),
              QStringLiteral("PEREZ JUAN"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+i")}));
    ASSERT_TRUE(Foco(f.Cmd_Imprimir));
    const QString texto = Imprimir(f.Vista->Cmd_PreviewPrint(), QStringLiteral("Return"), 0, QStringLiteral("retencion"));
    for (const char* impreso : {"PEREZ JUAN", "SAN MARTIN", "1.000,00", "30,00", "CORDOBA 12/06/2004"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(impreso))) << impreso;
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

// The counterparty and its address, then (after the window's buttons, in
// its tab order) the collection typed; saved with Alt+G.
TEST_F(SoloTeclado, CollectionRegister)
{
    const qlonglong cp01 = Agente();
    Frm_AgenPer f(EntradaAgenPer{cmd, QStringLiteral("  AGENTE DE PRUEBA SA"), QStringLiteral("4321/5"),
                                 QString::number(cp01)});
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    ASSERT_TRUE(TabHasta(f.Contribuyente0));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("perez juan\t")));
    ASSERT_TRUE(TabHasta(f.CUIT0));
    ASSERT_TRUE(EventosX::Escribir(Contraparte().mid(QStringLiteral("perez juan\t").size())));
    ASSERT_TRUE(TabHasta(f.Fecha(0)));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("10/06/2004\t0004321\t1000\t3\t")));
    EXPECT_EQ(f.Numero(102)->text(), QStringLiteral("30,00"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+g")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return C().Contar(QStringLiteral("Form_AgentPercepcion")) == 1; }));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT AgPer_Contribuyente FROM Form_AgentPercepcion")).toString(),
              QStringLiteral("PEREZ JUAN"));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT AgPer_Imp_Percibido FROM Form_AgentPercepcion")).toDouble(), 30.0);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

// A withholding of November 2004: its month's payment, the period and the
// payment date typed, the deposit; saved with Alt+G, the payment slip AR01
// printed from its button reached by Tab.
TEST_F(SoloTeclado, AgentsPayment)
{
    Entorno::FijarHoy(QDate(2005, 1, 5));
    const qlonglong cp01 = Agente();
    D().Ejecutar(QStringLiteral("INSERT INTO Form_AgentRetencion (CP01_ID, AgRet_NumAgReten, AgRet_Contribuyente, "
                                "AgRet_CUIT, AgRet_Domicilio, AgRet_DomNumero, AgRet_CodPostal, AgRet_Localidad, "
                                "AgRet_Provincia, AgRet_Fecha_Retencion, AgRet_Lugar, AgRet_Lugar_Fecha, "
                                "AgRet_BaseImp, AgRet_Alicuota, AgRet_Imp_Retenido) VALUES (?, '1234/1', 'PEREZ JUAN', "
                                "'20-12345678/6', 'SAN MARTIN', '100', '4000', 'CAPITAL', 'VALDORA', ?, 'CAPITAL', ?, "
                                "33333.33, 3, 1000)"),
                 QStringLiteral("OK"), {cp01, QDate(2004, 11, 3), QDate(2004, 11, 3)});
    for (const QDate& dia : {QDate(2004, 12, 9), QDate(2004, 12, 14), QDate(2004, 12, 15)}) {
        D().Ejecutar(QStringLiteral("DELETE FROM Indices WHERE Fecha = ?"), QStringLiteral("OK"), {dia});
        D().Ejecutar(QStringLiteral("INSERT INTO Indices (Fecha, Indice) VALUES (?, 10)"), QStringLiteral("OK"), {dia});
    }
    Frm_ARP f(EntradaARP{cmd, QStringLiteral("  AGENTE DE PRUEBA SA"), QString::number(cp01)});
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    // The operation: neither is chosen at opening; the space bar chooses "Retención".
    ASSERT_TRUE(TabHasta(f.Option3d1[1]));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("space"), QStringLiteral("Tab")}));
    ASSERT_TRUE(Foco(f.MaskDesde));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("112004\t")));
    // The due date the window proposes as the period is left is selected as
    // Tab enters it: a day typed over it is taken, with the reminder that it
    // is the Tesca's date, and stays through the next date box.
    ASSERT_TRUE(TabHasta(f.Fecha(100)));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("14/12/2004")));
    ASSERT_TRUE(EventosX::Esperar([&] { return f.Fecha(100)->text() == QStringLiteral("14/12/2004"); }))
        << f.Fecha(100)->text().toStdString();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return guion.Mensajes().size() == 1; }));
    EXPECT_TRUE(guion.Mensajes().first().startsWith(QStringLiteral("Recuerde que ud. está completando")))
        << guion.Mensajes().first().toStdString();
    guion.Olvidar();
    ASSERT_TRUE(TabHasta(f.Fecha(0)));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("09/12/2004\t")));
    ASSERT_TRUE(TabHasta(f.Numero(2)));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("1000\t")));
    EXPECT_EQ(f.MaskHasta->Text(), QStringLiteral("11/2004"));
    EXPECT_EQ(f.Numero(100)->text(), QStringLiteral("1.000,00")); // the month's withholdings
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+g")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return C().Contar(QStringLiteral("Form_ARP")) == 1; }));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT Arp_Importe_Depositado FROM Form_ARP")).toDouble(), 1000.0);
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT Arp_FechaVto FROM Form_ARP")).toInt(),
              QDate(1899, 12, 30).daysTo(QDate(2004, 12, 14)));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
    // "Está seguro que desea pagar $1.000,00" has No as its default: "Sí" by its key.
    respuestas.push_back({QStringLiteral("Está seguro que desea pagar $"), {QStringLiteral("alt+s")}});
    ASSERT_TRUE(TabHasta(f.Cmd_PrintPago[1]));
    const QString texto = Imprimir(f.Vista->Cmd_PreviewPrint(), QStringLiteral("Return"), 1, QStringLiteral("ar01"));
    for (const char* impreso : {"AR01", "11/2004", "09/12/2004", "1.000,00", "MIL CON 00/100"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(impreso))) << impreso;
}

// A declared collection picked by the space bar in its list (as a double
// click picks it), the credit typed in the amount dialog, the lists left by Tab,
// saved; the list of credits to print (Alt+B), its print mark taken off and
// put back with the space bar, the list left by Tab, printed with Alt+I.
TEST_F(SoloTeclado, CreditNotes)
{
    const qlonglong cp01 = Agente();
    D().Ejecutar(QStringLiteral("INSERT INTO Form_AgentPercepcion (CP01_ID, AgPer_NumAgPercep, AgPer_Contribuyente, "
                                "AgPer_CUIT, AgPer_Domicilio, AgPer_DomNumero, AgPer_CodPostal, AgPer_Localidad, "
                                "AgPer_Provincia, AgPer_Fecha_Percepcion, AgPer_NumFactura, AgPer_BaseImp, "
                                "AgPer_Alicuota, AgPer_Imp_Percibido, AgPer_FechaDDJJ, AgPer_DDJJNumForm, "
                                "AgPer_DDJJFechaPres) VALUES (?, '4321/5', 'PEREZ JUAN', '20-12345678/6', 'SAN MARTIN', "
                                "'100', '4000', 'CAPITAL', 'VALDORA', ?, '0004321', 1000, 3, 30, ?, '0000052', ?)"),
                 QStringLiteral("OK"), {cp01, QDate(2004, 6, 10), QDate(2004, 7, 14), QDate(2004, 7, 14)});
    Frm_AgenCred f(EntradaAgenCred{cmd, QStringLiteral("AGENTE DE PRUEBA SA"), QStringLiteral("1234/1"),
                                   QStringLiteral("4321/5"), QString::number(cp01)});
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    AlAbrirseModal(
        QStringLiteral("Frm_AgenCredAdd"),
        [&](QWidget* d) {
            ASSERT_TRUE(EventosX::Activa(d));
            ASSERT_TRUE(EventosX::Escribir(QStringLiteral("10")));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+a")}));
            EXPECT_TRUE(EventosX::Esperar([d] { return !d->isVisible(); }));
            if (d->isVisible()) static_cast<QDialog*>(d)->reject();
        },
        EventosX::kEspera);
    ASSERT_TRUE(TabHasta(f.TDB_Per));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("space")}));
    EXPECT_EQ(f.TDBGrid1->TextoCelda(0, 1), QStringLiteral("10,00"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(Foco(f.TDBGrid1));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    ASSERT_TRUE(Foco(f.Cmd_Guardar));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return C().Contar(QStringLiteral("Form_AgentCredito")) == 1; }));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT AgCre_ImporteNC FROM Form_AgentCredito")).toDouble(), 10.0);

    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+b")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return f.vsVerImprimir->isVisible(); }));
    ASSERT_TRUE(TabHasta(f.TDB_Credito));
    for (const char* marca : {"No", "Si"}) {
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("space")}));
        EXPECT_EQ(f.TDB_Credito->TextoCelda(0, 0), QString::fromLatin1(marca));
    }
    ASSERT_TRUE(EventosX::Teclas(Tabs(f.TDB_Credito->Columnas())));
    ASSERT_TRUE(Foco(f.Opt_TipoSelec[0]));
    const QString texto = Imprimir(f.Vista->Cmd_PreviewPrint(), QStringLiteral("alt+i"), 0, QStringLiteral("ncarp"));
    for (const char* impreso : {"FORMULARIO NCARP", "0000052", "10/06/2004", "10,00"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(impreso))) << impreso;
    EXPECT_TRUE(EventosX::Esperar(
        [&] { return C().Contar(QStringLiteral("Form_AgentCredito"), QStringLiteral("AgCre_Impreso <> 0")) == 1; }));
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

// A natural person's inscription: the person, the complementary data, the
// fiscal domicile, business 1 with its activity chosen in the activity
// picker (reached by Tab past the grid's last cell) and its start date typed
// in the grid, the grid left by Tab; printed with Alt+I (the presentation
// date asked in an input box, confirmed with "Sí").
TEST_F(SoloTeclado, RegistrationCP01)
{
    Entorno::FijarHoy(QDate(2004, 11, 9));
    D().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"), QStringLiteral("OK"));
    cmd = D().UltimaClave();
    Frm_CP01 f(EntradaCP01{cmd, QStringLiteral("  PEREZ JUAN"), QString(), 0, QStringLiteral("1 - Inscripción")});
    f.show();
    ASSERT_TRUE(EventosX::Activa(&f));
    ASSERT_TRUE(EventosX::Esperar([&] { return f.DatosCargados && f.TapaPict->isHidden(); }));

    // The person; the nationality proposed on entering ("Argentina") is
    // typed over. Ctrl+Tab from the page's last field to the next page.
    ASSERT_TRUE(Foco(f.Contribuyente(1)));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("perez juan\t\tdni\t12345678\t09/11/1964\tf\turuguay\tcasado")));
    EXPECT_EQ(f.Combo1(1)->currentText(), QStringLiteral("Uruguay"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+Tab")}));
    ASSERT_TRUE(Foco(f.CUIT(0)));
    EXPECT_EQ(f.Combo1(2)->currentText(), QStringLiteral("CASADO/A"));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("20123456786\t") + Digitos(IngresosBrutos()) +
                                   QStringLiteral("\tresponsable ins\t3112\t1234\t2001\t01/03/2001\t12\t34\t")));
    EXPECT_EQ(f.DiaMes(0)->text(), QStringLiteral("31/12"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("space"), QStringLiteral("ctrl+Tab")}));
    ASSERT_TRUE(EventosX::Escribir(
        QStringLiteral("san martin\t1234\tb2\tpb\ta\t3\t5\t351\t4567890\t5000\tcapital\tvaldora\tperez@correo.com")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("ctrl+Tab")}));

    // Business 1; its number proposed on entering ("1") is typed over.
    ASSERT_TRUE(TabHasta(f.Fantasia(0)));
    ASSERT_TRUE(EventosX::Escribir(
        QStringLiteral("la esquina\t1\t09/11/2004\tbelgrano\t500\tb1\tpb\ta\t2\t7\t351\t4223344\t4000\tcapital\t")));
    ASSERT_TRUE(Foco(f.TDBGrid1));
    EXPECT_EQ(f.Entero(68)->text(), QStringLiteral("1"));

    // The picker: the nomenclature searched, its row taken with "&Siguiente",
    // "&Aceptar" (which shares its key with "&Anterior") reached by Tab.
    AlAbrirseModal(
        QStringLiteral("ModifAct"),
        [&](QWidget* d) {
            auto* m = static_cast<ModifAct*>(d);
            ASSERT_TRUE(EventosX::Activa(d));
            ASSERT_TRUE(TabHasta(m->MiActividad));
            ASSERT_TRUE(EventosX::Escribir(QStringLiteral("servicios personales\t")));
            ASSERT_TRUE(Foco(m->TDBGrid1));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+s")}));
            ASSERT_TRUE(EventosX::Esperar([m] { return m->vsIndexTab1->currentIndex() == 2; }));
            ASSERT_TRUE(TabHasta(m->Command6));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
            EXPECT_TRUE(EventosX::Esperar([m] { return !m->isVisible(); }));
            if (m->isVisible()) m->reject();
        },
        EventosX::kEspera);
    ASSERT_TRUE(EventosX::Teclas(Tabs(10 * 8)));
    ASSERT_TRUE(Foco(f.AgregActCom[0]));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    EXPECT_EQ(f.TDBGrid1->TextoCelda(0, CP01::ColCodigo), QStringLiteral("959139"));

    // Back into the grid, its first row's start date, the grid left by Tab.
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("shift+Tab"), QStringLiteral("ctrl+Home")}));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("\t\t\t\t\t09/11/2004\t")));
    EXPECT_EQ(f.TDBGrid1->TextoCelda(0, CP01::ColFecha), QStringLiteral("09/11/2004"));
    ASSERT_TRUE(EventosX::Teclas(Tabs(73), 5));
    ASSERT_TRUE(TabHasta(f.AgregActCom[0]));

    guion.Texto(QStringLiteral("09/11/2004"));
    respuestas.push_back({QStringLiteral("Ud. presentará el formulario el "), {QStringLiteral("alt+s")}});
    const QString texto = Imprimir(f.Cmd_PreviewPrint, QStringLiteral("alt+i"), 2, QStringLiteral("cp01"));
    for (const char* impreso : {"PEREZ JUAN", "12345678", "Uruguay", "CASADO/A", "RESPONSABLE INSCRIPTO", "SAN MARTIN",
                                "PEREZ@CORREO.COM", "LA ESQUINA", "BELGRANO", "959139", "09/11/2004"})
        EXPECT_TRUE(texto.contains(QString::fromLatin1(impreso))) << impreso;
    EXPECT_EQ(C().Contar(QStringLiteral("Form_Cp01"), QStringLiteral("CMD_ID = %1").arg(cmd)), 1);
}

// ---- A window's first moment with the keyboard --------------------------------------------------

// "PEREZ JUAN", inscribed in 2004, with one activity or none, and (with the
// activity) his annual return of 2003: the key of his registration filing.
qlonglong Inscripto(AccesoDatos& d, qlonglong& cmd, bool conActividad)
{
    d.Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"), QStringLiteral("OK"));
    cmd = d.UltimaClave();
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_FormCP01, "
                              "CP01_Personas, CP01_Contribuyente, CP01_CUIT, CP01_IngBrut) VALUES (?, "
                              "'1 - Inscripción', ?, 1, 'FISICAS', 'PEREZ JUAN', '20-12345678/6', '901-234567/01')"),
               QStringLiteral("OK"), {cmd, QDate(2004, 1, 10)});
    const qlonglong cp01 = d.UltimaClave();
    if (!conActividad) return cp01;
    d.Ejecutar(QStringLiteral("INSERT INTO Form_Cp01_Act (CP01_ID, Act_Codigo, Act_Denominacion, Act_Alicuota, "
                              "Act_NumEmp, Act_BaseMinimo, Act_Fecha, Act_Exento) VALUES (?, '100001', 'ALMACEN', 3, "
                              "1, 0, ?, 0)"),
               QStringLiteral("OK"), {cp01, QDate(2004, 1, 10)});
    d.Ejecutar(QStringLiteral("INSERT INTO CP02 (CP01_ID, CP02_Periodo, Cp02_NumEmpleados) VALUES (?, 2003, 1)"),
               QStringLiteral("OK"), {cp01});
    d.Ejecutar(QStringLiteral("INSERT INTO Cp02_ImpAnual (CP02_ID, CPIA_Codigo, CPIA_Actividad, CPIA_NumEmp) "
                              "VALUES (?, '100001', 'X', 1)"),
               QStringLiteral("OK"), {d.UltimaClave()});
    return cp01;
}

// The new-period dialog opens proposing November ("11"): "10", typed the
// moment it opens, takes its place (the box takes two characters); the year,
// reached by Tab, is typed over; Tab into the kinds, where none is chosen
// yet, and the arrow picks the first ("Anticipo"). The return is stored for
// October.
TEST_F(SoloTeclado, NewPeriodTypedAsTheDialogOpens)
{
    Entorno::FijarHoy(QDate(2004, 12, 9));
    const qlonglong cp01 = Inscripto(D(), cmd, true);
    Frm_SID3 f(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
    f.CP01_ID->setText(QString::number(cp01));
    AlAbrirseModal(
        QStringLiteral("NuevoTramite"),
        [&](QWidget* d) {
            auto* n = static_cast<NuevoTramite*>(d);
            ASSERT_TRUE(EventosX::Activa(d));
            EXPECT_EQ(n->Tasa(1)->text(), QStringLiteral("11"));
            ASSERT_TRUE(EventosX::Escribir(QStringLiteral("10\t2004\t")));
            EXPECT_EQ(n->Tasa(1)->text(), QStringLiteral("10"));
            EXPECT_EQ(n->Tasa(2)->text(), QStringLiteral("2004"));
            ASSERT_TRUE(Foco(n->List1));
            EXPECT_EQ(n->TramiteElegido(), nullptr);
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Down")}));
            ASSERT_NE(n->TramiteElegido(), nullptr);
            EXPECT_EQ(n->TramiteElegido()->text(), QStringLiteral("Anticipo"));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+a")}));
            EXPECT_TRUE(EventosX::Esperar([d] { return !d->isVisible(); }));
            if (d->isVisible()) static_cast<QDialog*>(d)->reject();
        },
        EventosX::kEspera);
    f.show();
    ASSERT_TRUE(EventosX::Esperar(
        [&] { return f.Txt_Mes->text() == QStringLiteral("10") && !QApplication::activeModalWidget(); }));
    ASSERT_TRUE(EventosX::Activa(&f));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+g")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return C().Contar(QStringLiteral("Form_Sid3")) == 1; }));
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT Sid_Mes FROM Form_Sid3")).toInt(), 10);
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT Sid_Año FROM Form_Sid3")).toInt(), 2004);
    EXPECT_EQ(C().Valor(QStringLiteral("SELECT Sid_Tramite_Descrip FROM Form_Sid3")).toString(),
              QStringLiteral("Anticipo"));
    EXPECT_EQ(guion.Mensajes(), QStringList{QStringLiteral("Desea liquidar un nuevo período...")});
}

// The picker is typed into the moment it opens: its search box has the
// keyboard. Its third page opens with the count proposed ("1"): "2", typed at
// once, takes its place. Back on the first page ("&Anterior") and again on
// the third by its tab (Alt+3), the count kept is typed over as well ("4",
// not "24"); Enter in the count goes on to "&Aceptar", and a second Enter
// accepts, with the minimum of four.
TEST_F(SoloTeclado, ActivityCountTypedAsItsPageOpens)
{
    ModifAct m;
    m.show();
    ASSERT_TRUE(EventosX::Activa(&m));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("servicios personales\t")));
    EXPECT_EQ(m.MiActividad->text(), QStringLiteral("servicios personales"));
    ASSERT_TRUE(Foco(m.TDBGrid1));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+s")}));
    ASSERT_TRUE(Foco(m.Txt_NumEmp));
    EXPECT_EQ(m.Txt_NumEmp->text(), QStringLiteral("1"));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("2\t")));
    EXPECT_EQ(m.Txt_NumEmp->text(), QStringLiteral("2"));

    ASSERT_TRUE(TeclaHasta(QStringLiteral("alt+a"), m.Command8));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return m.vsIndexTab1->currentIndex() == 0; }));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+3")}));
    ASSERT_TRUE(Foco(m.Txt_NumEmp));
    ASSERT_TRUE(EventosX::Escribir(QStringLiteral("4")));
    EXPECT_EQ(m.Txt_NumEmp->text(), QStringLiteral("4"));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    ASSERT_TRUE(Foco(m.Command6));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    ASSERT_TRUE(EventosX::Esperar([&] { return !m.isVisible(); }));
    EXPECT_EQ(MiModulo::ActividadElegida[3], QStringLiteral("4"));
    const QVariant minimo3 = C().Valor(
        QStringLiteral("SELECT Minimo3 FROM Nomencla WHERE Codigo = %1").arg(MiModulo::ActividadElegida[0]));
    EXPECT_EQ(VB::Val(MiModulo::ActividadElegida[4]), minimo3.toDouble()) << MiModulo::ActividadElegida[4].toStdString();
}

// The taxpayer dialog opens on the name it changes, stored: typed at once,
// what is typed goes after it (the name is no proposal to be typed over);
// clicked first at its start, what is typed goes where the click put the
// caret. Each is stored as typed (Alt+A).
TEST_F(SoloTeclado, AStoredNameIsTypedAfterOrWhereClicked)
{
    D().Ejecutar(QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"), QStringLiteral("OK"));
    cmd = D().UltimaClave();
    struct Caso {
        const char* como;
        bool clic;
        const char* tecleado;
        const char* queda;
    };
    const Caso casos[] = {
        {"typed at once", false, " hijo", "PEREZ JUAN HIJO"},
        {"clicked at its start first", true, "don ", "DON PEREZ JUAN HIJO"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.como);
        Frm_Id_Contrib d(nullptr, cmd);
        ASSERT_TRUE(d.Activar());
        d.show();
        ASSERT_TRUE(EventosX::Activa(&d));
        ASSERT_TRUE(Foco(d.Text1[0]));
        if (c.clic) {
            ASSERT_TRUE(EventosX::ClicEn(d.Text1[0], QPoint(2, d.Text1[0]->height() / 2)));
            ASSERT_TRUE(EventosX::Esperar([&] { return d.Text1[0]->cursorPosition() == 0; }));
        }
        ASSERT_TRUE(EventosX::Escribir(QString::fromLatin1(c.tecleado)));
        EXPECT_EQ(d.Text1[0]->text().toUpper(), QString::fromLatin1(c.queda));
        ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+a")}));
        ASSERT_TRUE(EventosX::Esperar([&] { return !d.isVisible(); }));
        EXPECT_EQ(C().Valor(QStringLiteral("SELECT CMD_Contribuyente FROM CMD")).toString().toUpper(),
                  QString::fromLatin1(c.queda));
    }
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join(QStringLiteral(" | ")).toStdString();
}

// From the main window to the CP01 menu and back, by keys: the menu opens
// with the keyboard on the kind chosen; the list's option and "Próximo"
// (which the list page disables) leave it on the list; "Previo" (which the
// kinds page disables) on the kind chosen; "3 - Modificar Datos" opens the
// registration window, whose "Salir" leads back to the main window, on
// "Salir".
TEST_F(SoloTeclado, ThroughTheCp01MenuAndBack)
{
    Inscripto(D(), cmd, false);
    RegistrarRegistro();
    Frm_Principal* p = Frm_Principal::Instancia();
    p->CargarGrilla();
    p->PonerCmdID(QString::number(cmd));
    p->show();
    ASSERT_TRUE(EventosX::Activa(p, EventosX::kArranque));
    ASSERT_TRUE(TeclaHasta(QStringLiteral("alt+c"), p->Cmd_Cp01));
    AlAbrirseModal(
        QStringLiteral("Frm_CP01Menu"),
        [&](QWidget* d) {
            auto* menu = static_cast<Frm_CP01Menu*>(d);
            ASSERT_TRUE(EventosX::Activa(d));
            ASSERT_TRUE(Foco(menu->Option1[0]));
            // Where the keyboard is shows from the start: the chosen kind is
            // drawn as it is once Tab and Shift+Tab have brought the keyboard
            // back to it, and otherwise than with the keyboard elsewhere.
            QRadioButton* elegida = menu->Option1[0];
            const QImage abierto = elegida->grab().toImage();
            if (!qEnvironmentVariableIsEmpty("ORMELA_CAPTURAS"))
                d->grab().save(qEnvironmentVariable("ORMELA_CAPTURAS") + QStringLiteral("/menu_cp01_abierto.png"));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
            ASSERT_TRUE(EventosX::Esperar([&] { return !elegida->hasFocus(); }));
            const QImage sinTeclado = elegida->grab().toImage();
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("shift+Tab")}));
            ASSERT_TRUE(Foco(elegida));
            EXPECT_TRUE(elegida->grab().toImage() == abierto);
            EXPECT_FALSE(sinTeclado == abierto);
            ASSERT_TRUE(EventosX::Teclas({"Down", "Down", "Down", "Down", "Down", "Down", "Tab"}));
            EXPECT_TRUE(menu->Opcion(100)->isChecked());
            ASSERT_TRUE(Foco(menu->Cmd_Prox));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
            ASSERT_TRUE(Foco(menu->TDBGrid1));
            EXPECT_FALSE(menu->Cmd_Prox->isEnabled());
            EXPECT_EQ(menu->TDBGrid1->rowCount(), 1);
            ASSERT_TRUE(TabHasta(menu->Cmd_Previo));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("space")}));
            ASSERT_TRUE(Foco(menu->Opcion(100)));
            EXPECT_FALSE(menu->Cmd_Previo->isEnabled());
            ASSERT_TRUE(EventosX::Teclas({"Up", "Up", "Up", "Up", "Tab"}));
            EXPECT_TRUE(menu->Option1[2]->isChecked());
            ASSERT_TRUE(Foco(menu->Cmd_Prox));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
        },
        EventosX::kEspera);
    // The registration window, from the change of data: its "Salir" asks, Enter (Yes).
    AlAbrirseModal(
        QStringLiteral("Frm_CP01"),
        [&](QWidget* r) {
            ASSERT_TRUE(EventosX::Activa(r));
            ASSERT_TRUE(EventosX::Teclas({QStringLiteral("alt+s")}));
        },
        2 * EventosX::kEspera);
    const Marca m = Marcar();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    // The CP01 button's question, the obligation of a change, "Está seguro que desea salir...".
    ASSERT_TRUE(Respondidas(m, 3));
    ASSERT_TRUE(EventosX::Esperar([&] {
        return QApplication::activeWindow() == p && FocoX() == p->winId() && QApplication::focusWidget() == p->Salir;
    }));
    const QStringList mensajes = guion.Mensajes();
    ASSERT_EQ(mensajes.size(), 3);
    EXPECT_TRUE(mensajes[0].startsWith(QStringLiteral("Esta opción es solamente para contribuyentes del")));
    EXPECT_EQ(mensajes[1], QStringLiteral("Deberá presentar el CP01 en la Tesca con carácter obligatorio..."));
    EXPECT_EQ(mensajes[2], QStringLiteral("Está seguro que desea salir..."));
}

// CP03 of a taxpayer without activities says so and closes itself, on the
// Enter that answers its box: the main window has the keyboard back, on
// "Salir", and Tab moves it on.
TEST_F(SoloTeclado, Cp03ClosingItselfGivesTheKeyboardBack)
{
    Inscripto(D(), cmd, false);
    RegistrarMensual();
    Frm_Principal* p = Frm_Principal::Instancia();
    p->CargarGrilla();
    p->PonerCmdID(QString::number(cmd));
    p->show();
    ASSERT_TRUE(EventosX::Activa(p, EventosX::kArranque));
    ASSERT_TRUE(TeclaHasta(QStringLiteral("alt+c"), p->Cmd_Sid3));
    const Marca m = Marcar();
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Return")}));
    ASSERT_TRUE(Respondidas(m, 1));
    ASSERT_TRUE(EventosX::Esperar([&] {
        return QApplication::activeWindow() == p && FocoX() == p->winId() && QApplication::focusWidget() == p->Salir;
    }));
    EXPECT_TRUE(guion.Mensajes().value(0).startsWith(QStringLiteral("Ud. no tiene actividades declaradas")));
    ASSERT_TRUE(EventosX::Teclas({QStringLiteral("Tab")}));
    EXPECT_TRUE(EventosX::Esperar([&] {
        QWidget* f = QApplication::focusWidget();
        return f && f != p->Salir && f->window() == p && FocoX() == p->winId();
    }));
}

} // namespace
