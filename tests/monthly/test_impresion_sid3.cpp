// Printing of the monthly return: the stamp record built from its values, the
// print button's sequence through the window, the page, the stamp, the
// submission file and the annex.
#include "helper_mensual.h"
#include "monthly/CalculoSid3.h"
#include "monthly/Frm_Registraciones.h"
#include "monthly/Frm_SID3.h"
#include "monthly/ImpresionSid3.h"
#include "platform/AccesoDatos.h"
#include "platform/Cp1252.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/FechaJet.h"
#include "platform/Utilidades.h"
#include "platform/VSPrinter.h"
#include "platform/VistaImpresion.h"
#include "shell/Formularios.h"
#include "shell/MiModulo.h"
#include "support/BaseTemporal.h"
#include "support/Captura.h"
#include "support/DiscoConFallas.h"
#include "support/DiscoLleno.h"
#include "support/FallaProvocada.h"
#include "support/FallasArchivo.h"
#include "support/LectorBarras.h"
#include "support/Maquetacion.h"
#include "support/Modal.h"
#include "support/OtroProgramaEntre.h"
#include "support/SoloLectura.h"
#include "support/SqliteCrudo.h"
#include "support/Tecleo.h"
#include "support/TomadoEntreLecturas.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace ImpresionSid3;

namespace {

// The text of a printed PDF as pdftotext reads it, its lines in the page's layout.
QString TextoPdf(const QString& ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// An Anticipo with two lines, no untaxed or exempt income and empty registers.
Valores Anticipo()
{
    Valores v;
    v.numero = "123456789";
    v.sistemaPago = "CP03";
    v.nombre = "PEREZ JUAN";
    v.cuit = "20-12345678-6";
    v.ingBrut = "901-123456-07";
    v.tramiteDesc = "Anticipo";
    v.tramiteNum = "04";
    v.periodo = "10/2003";
    v.vencimiento = "17/11/2003";
    v.lineas[0] = {"11111", "VENTA DE ROPA", "3,00", "3.000,00", "90,00"};
    v.lineas[1] = {"22222", "KIOSCO", "1,50", "1.000,00", "15,00"};
    v.gravado = 4000;
    v.totalImpuesto = "105,00";
    v.minimo = "50,00";
    v.impuestoPeriodo = "105,00";
    for (int i = 0; i < 4; ++i) v.cantidad[i] = "0", v.total[i] = "0,00";
    v.deducciones = "0,00";
    v.favorContrib = "0,00";
    v.favorTesca = "105,00";
    v.interes = "0,00";
    v.totalDepositar = "105,00";
    v.fechaPago = "20/11/2003";
    v.depositado = "105,00";
    return v;
}

// A Rectificativa of seven lines in three rates, every register used, interest
// and a deposit other than the total.
Valores Rectificativa()
{
    Valores v = Anticipo();
    v.numero = "000000001";
    v.cuit = "30-71234567-1";
    v.tramiteDesc = "Rectificativa";
    v.tramiteNum = "05";
    v.periodo = "03/2003";
    v.vencimiento = "15/04/2003";
    v.lineas[0] = {"11111", "VENTA", "3,00", "6.000,00", "180,00"};
    v.lineas[1] = {"22222", "KIOSCO", "1,50", "2.000,00", "30,00"};
    v.lineas[2] = {"33333", "BAR", "2,00", "1.500,00", "30,00"};
    v.gravado = 9500;
    v.noGravado = 1234.5;
    v.exento = 100;
    v.totalImpuesto = "240,00";
    v.impuestoPeriodo = "240,00";
    const char* cant[4] = {"2", "1", "3", "1"};
    const char* tot[4] = {"10,00", "20,25", "5,00", "7,50"};
    for (int i = 0; i < 4; ++i) v.cantidad[i] = cant[i], v.total[i] = tot[i];
    v.deducciones = "42,75";
    v.favorTesca = "197,25";
    v.interes = "7,50";
    v.totalDepositar = "204,75";
    v.fechaPago = "01/05/2003";
    v.depositado = "200,00";
    return v;
}

// Written by hand from the record's field table.
const QString kRegistroAnticipo = QStringLiteral("D3"
                                                 "123456789"
                                                 "90112345607"
                                                 "1003"
                                                 "171103"
                                                 "04"
                                                 "000400000"
                                                 "000000000"
                                                 "011111022222000000000000000000000000"
                                                 "000300000000100000000000000000000000000000000000000000"
                                                 "030001500000000000000000"
                                                 "000090000000150000000000000000000000000000000000"
                                                 "00010500"
                                                 "00005000"
                                                 "000010500"
                                                 "000000000"
                                                 "000000000"
                                                 "000010500"
                                                 "000000000"
                                                 "000000000"
                                                 "000010500"
                                                 "000000000"
                                                 "20123456786"
                                                 "000000000"
                                                 "000400000"
                                                 "000000000"
                                                 "000000000"
                                                 "00000000000000000000"
                                                 "201103");
const QString kRegistroRectificativa = QStringLiteral("D3"
                                                      "000000001"
                                                      "90112345607"
                                                      "0303"
                                                      "150403"
                                                      "05"
                                                      "001083450"
                                                      "000133450"
                                                      "011111022222033333000000000000000000"
                                                      "000600000000200000000150000000000000000000000000000000"
                                                      "030001500200000000000000"
                                                      "000180000000300000003000000000000000000000000000"
                                                      "00024000"
                                                      "00005000"
                                                      "000024000"
                                                      "000001000" // 62 withholdings
                                                      "000000500" // 64 other payments
                                                      "000019725"
                                                      "000000000"
                                                      "000000750"
                                                      "000020000"
                                                      "000002025" // 70 collections
                                                      "30712345671"
                                                      "000000750" // 72 compensations
                                                      "000950000"
                                                      "000123450"
                                                      "000010000"
                                                      "00002"
                                                      "00001"
                                                      "00001" // 78 compensations count
                                                      "00003" // 79 other payments count
                                                      "010503");

TEST(RegistroSid3, RecordsWrittenByHand)
{
    EXPECT_EQ(kRegistroAnticipo.size(), kLargoRegistro);
    EXPECT_EQ(kRegistroRectificativa.size(), kLargoRegistro);
    EXPECT_EQ(Registro(Anticipo()), kRegistroAnticipo);
    EXPECT_EQ(Registro(Rectificativa()), kRegistroRectificativa);
}

TEST(RegistroSid3, AValueThatDoesNotFitOrABadDateGivesNoRecord)
{
    struct Caso {
        std::function<void(Valores&)> cambio;
        const char* caja;
    };
    for (const Caso& c : {Caso{[](Valores& v) { v.gravado = 10000000; }, "08"},
                          Caso{[](Valores& v) { v.lineas[0].impuesto = "1.000.000,00"; }, "51"},
                          Caso{[](Valores& v) { v.cantidad[2] = "100000"; }, "79"},
                          Caso{[](Valores& v) { v.vencimiento = "31/02/2003"; }, "03"},
                          Caso{[](Valores& v) { v.fechaPago = ""; }, "80"},
                          Caso{[](Valores& v) { v.lineas[0].codigo = "1234567"; }, "11"}}) {
        Valores v = Anticipo();
        c.cambio(v);
        QString caja;
        EXPECT_TRUE(Registro(v, &caja).isEmpty()) << c.caja;
        EXPECT_EQ(caja, QString::fromLatin1(c.caja));
    }
    Valores v = Anticipo();
    v.gravado = 9999999.99;
    EXPECT_EQ(Registro(v).size(), kLargoRegistro);
}

// The refusal names what the user can change: the field as the window labels
// it, its activity, and the largest value the form holds there.
TEST(RegistroSid3, TheRefusalNamesTheFieldItsActivityAndTheLargestValue)
{
    struct Caso {
        std::function<void(Valores&)> cambio;
        const char* motivo;
    };
    const Caso casos[] = {
        // The line's base passes its field and the income total: the line is named.
        {[](Valores& v) {
             v.lineas[1].base = "12.251.180,33";
             v.gravado = 12254180.33;
         },
         "El valor de \"Base Imp.\" de la actividad 22222 KIOSCO no cabe en el formulario, que admite hasta "
         "9.999.999,99 (casilla 32)."},
        {[](Valores& v) { v.lineas[0].impuesto = "1.000.000,00"; },
         "El valor de \"Zirodozo\" de la actividad 11111 VENTA DE ROPA no cabe en el formulario, que admite hasta "
         "999.999,99 (casilla 51)."},
        {[](Valores& v) {
             v.agrupadas = true;
             v.lineas[0].base = "10.000.000,00";
         },
         "El valor de \"Base Imp.\" de las actividades de alícuota 3,00 no cabe en el formulario, que admite hasta "
         "9.999.999,99 (casilla 31)."},
        {[](Valores& v) { v.gravado = 10000000; },
         "El valor de \"Grav/No Exento\" no cabe en el formulario, que admite hasta 9.999.999,99 (casilla 73)."},
        // Each part fits, their sum does not.
        {[](Valores& v) {
             v.gravado = 6000000;
             v.exento = 6000000;
         },
         "El valor de la suma de \"Grav/No Exento\", \"No Gravados\" y \"Exentos\" no cabe en el formulario, "
         "que admite hasta 9.999.999,99 (casilla 08)."},
        {[](Valores& v) { v.cantidad[2] = "100000"; },
         "El valor de la cantidad de Otros Pagos no cabe en el formulario, que admite hasta 99999 (casilla 79)."},
        {[](Valores& v) { v.interes = "10.000.000,00"; },
         "El valor de \"Interés\" no cabe en el formulario, que admite hasta 9.999.999,99 (casilla 68)."},
        {[](Valores& v) { v.favorContrib = "10.000.000,00"; },
         "El valor del \"Saldo Resultante\" a favor del contribuyente no cabe en el formulario, que admite hasta "
         "9.999.999,99 (casilla 67)."},
        {[](Valores& v) { v.fechaPago = ""; }, "El valor de \"Fecha Pago\" no es una fecha válida (casilla 80)."},
        {[](Valores& v) { v.ingBrut = "901-123456-0789"; },
         "El valor de \"Ingresos Brutos\" no cabe en el formulario, que admite hasta 11 cifras (casilla 01)."},
    };
    for (const Caso& c : casos) {
        Valores v = Anticipo();
        c.cambio(v);
        EXPECT_EQ(MotivoRechazo(v), QString::fromUtf8(c.motivo));
    }
    EXPECT_EQ(MotivoRechazo(Anticipo()), QString());
}

TEST(RegistroSid3, StripBoxes)
{
    auto caja = [](const QVector<Casilla>& t, const char* c) {
        for (const Casilla& x : t)
            if (x.caja == QLatin1String(c)) return x;
        return Casilla{};
    };
    QVector<Casilla> t = Tira(Anticipo());
    ASSERT_EQ(t.size(), 52);
    EXPECT_EQ(t.first().caja, "98");
    EXPECT_EQ(t.last().caja, "80");
    EXPECT_EQ(caja(t, "02").valor, "102003");
    EXPECT_EQ(caja(t, "03").valor, "17112003");
    EXPECT_EQ(caja(t, "08").valor, "400000");
    EXPECT_EQ(caja(t, "09").valor, ""); // no untaxed or exempt income
    EXPECT_EQ(caja(t, "41").valor, "300");
    EXPECT_EQ(caja(t, "13").valor, "");
    EXPECT_EQ(caja(t, "80").valor, "20112003");
    Valores cero = Anticipo();
    cero.gravado = 0;
    t = Tira(cero);
    EXPECT_EQ(caja(t, "08").valor, "");
    EXPECT_TRUE(Registro(cero).mid(34, 9) == "000000000");
    EXPECT_EQ(MarcaSistema("sId3"), "SID3");
    for (const char* s : {"CP03", "-", ""}) EXPECT_EQ(MarcaSistema(s), "CP03/00");
}

TEST(RegistroSid3, RegisterRowsInThePagesOrder)
{
    // The page lists withholdings, collections, compensations, other payments;
    // the boxes are indexed withholdings, collections, other payments, compensations.
    const QVector<ValorImpreso> v = ValoresPagina(Rectificativa());
    auto en = [&](double x, double y) {
        for (const ValorImpreso& p : v)
            if (p.x == x && p.y == y) return p.valor;
        return QStringLiteral("?");
    };
    EXPECT_EQ(en(108, 120), "2");
    EXPECT_EQ(en(108, 123), "1");
    EXPECT_EQ(en(134, 126), "7,50"); // compensations
    EXPECT_EQ(en(108, 129), "3"); // other payments
    EXPECT_EQ(en(134, 129), "5,00");

    // Amounts the window's boxes show without grouping print grouped, like the rest.
    Valores r = Rectificativa();
    r.impuestoPeriodo = QStringLiteral("3860,31");
    r.interes = QStringLiteral("12345,6");
    r.totalDepositar = QStringLiteral("16205,91");
    const QVector<ValorImpreso> g = ValoresPagina(r);
    auto valor = [&](double x, double y) {
        for (const ValorImpreso& p : g)
            if (p.x == x && p.y == y) return p.valor;
        return QStringLiteral("?");
    };
    EXPECT_EQ(valor(162, 117), "3.860,31");
    EXPECT_EQ(valor(70, 151), "12.345,60");
    EXPECT_EQ(valor(70, 156), "16.205,91");
}

// ---------------------------------------------------------------- the window

class ImpresionVentana : public ConBaseTemporal {
protected:
    void SetUp() override
    {
        ConBaseTemporal::SetUp();
        Entorno::FijarHoy(QDate(2003, 11, 20));
        MiModulo::MiPath = base->Carpeta() + QStringLiteral("/");
        QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
        AccesoDatos& d = base->Datos();
        cmd = Mensual::Contribuyente(d);
        cp01 = Mensual::Inscripcion(d, cmd, QDate(2002, 1, 10));
        sid = Mensual::Retorno(d, cp01, 10, 2003, QDate(2003, 11, 17), QDate(2003, 11, 20));
        Mensual::LineaRetorno(d, sid, "11111", "Com1:VENTA DE ROPA", 3000, 3);
        Mensual::LineaRetorno(d, sid, "22222", "Com1:KIOSCO", 1000, 1.5);
    }
    void TearDown() override
    {
        f.reset();
        Entorno::FijarHoy(QDate());
        Entorno::FijarRnd({});
        MiModulo::MiPath.clear();
        ConBaseTemporal::TearDown();
    }
    void abrir()
    {
        f = Mensual::Ventana(cmd, cp01);
        f->resize(900, 700);
        f->show();
        Tecleo::Quietud();
    }
    // A register row stored as the registers dialog stores it: the return's
    // figures of that register follow.
    void registro(const QString& tabla, const QString& concepto, double monto, const QDate& fecha = {2003, 10, 5})
    {
        registroDeOtro(tabla, concepto, monto, fecha);
        totalesRegistros();
    }
    // A register row another program stores: the return's figures stay.
    void registroDeOtro(const QString& tabla, const QString& concepto, double monto, const QDate& fecha = {2003, 10, 5})
    {
        ASSERT_EQ(base->Datos().Ejecutar(QStringLiteral("INSERT INTO ") + tabla +
                                             QStringLiteral(" (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, "
                                                            "Per_Año, Per_Responsable, Per_CUIT) VALUES "
                                                            "(?, ?, ?, ?, 10, 2003, 'AGENTE SA', '30-71234567-1')"),
                                         QStringLiteral("OK"), {sid, fecha, concepto, monto}),
                  QStringLiteral("OK"));
    }
    // Each register's total and count stored in the return, as closing the registers dialog leaves them.
    void totalesRegistros()
    {
        static const char* const k[4][3] = {{"Retenciones", "Sid_Retenciones", "Sid_Retencion_NumReg"},
                                            {"Percepciones", "Sid_Percepciones", "Sid_Percepcion_NumReg"},
                                            {"PagoACuenta", "Sid_Otros", "Sid_Otros_NumReg"},
                                            {"Compensaciones", "Sid_Compensaciones", "Sid_Compensaciones_NumReg"}};
        for (const auto& t : k)
            ASSERT_TRUE(base->Crudo().Ejecutar(
                QStringLiteral("UPDATE Form_Sid3 SET %2 = (SELECT ifnull(sum(Per_Monto), 0) FROM %1 WHERE Sid_ID = "
                               "%4), %3 = (SELECT count(*) FROM %1 WHERE Sid_ID = %4) WHERE Sid_ID = %4")
                    .arg(QLatin1String(t[0]), QLatin1String(t[1]), QLatin1String(t[2]))
                    .arg(sid)))
                << base->Crudo().Error().toStdString();
    }
    // Prints with the printer dialog accepted (a PDF file) and the deposit equal to the total.
    void imprimir(Dlg::Guion& guion, double r = 0.25)
    {
        Entorno::FijarRnd([r] { return r; });
        guion.Impresora([this](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(base->Carpeta() + QStringLiteral("/salida.pdf"));
            return true;
        });
        f->ImporteDepositado->setText(f->TotalContrib->text());
        f->Cmd_Imprimir_Click();
    }
    QStringList archivos() const
    {
        return QDir(base->Carpeta() + QStringLiteral("/Archivos")).entryList(QDir::Files, QDir::Name);
    }
    QByteArray archivo(const QString& numero) const
    {
        QFile a(base->Carpeta() + QStringLiteral("/Archivos/CP03SID3_") + numero + QStringLiteral(".txt"));
        return a.open(QIODevice::ReadOnly) ? a.readAll() : QByteArray();
    }
    VSPrinter& vp() { return *f->VSPrinter1(); }
    qlonglong cmd = 0, cp01 = 0, sid = 0;
    std::unique_ptr<Frm_SID3> f;
};

TEST_F(ImpresionVentana, RefusalsInOrder)
{
    Dlg::Guion guion;
    abrir();
    f->TasasIncompatibles = true;
    f->Cmd_Imprimir_Click();
    f->TasasIncompatibles = false;
    f->ImporteDepositado->setText("  ");
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(QApplication::focusWidget(), f->ImporteDepositado);
    f->ImporteDepositado->setText(f->TotalContrib->text());
    f->FechaPago->setText("45/13/2003");
    f->Cmd_Imprimir_Click();
    EXPECT_EQ(QApplication::focusWidget(), f->FechaPago);
    f->FechaPago->setText("19/11/2003");
    guion.Boton(Dlg::vbOK).Boton(Dlg::vbNo);
    f->Cmd_Imprimir_Click();
    const QStringList m = guion.Mensajes();
    ASSERT_EQ(m.size(), 5) << m.join("|").toStdString();
    EXPECT_EQ(m[0], Frm_SID3::MensajeTasasIncompatibles());
    EXPECT_EQ(m[1], "Ingrese el importe que desea depositar...");
    EXPECT_EQ(m[2], "Ingrese la fecha de pago para imprimir el formulario...");
    EXPECT_EQ(m[3], "La fecha de pago es anterior a la de su sistema...");
    EXPECT_EQ(m[4], "Desea imprimir el formulario CP03/SID3 con fecha anterior a la de su sistema");
    EXPECT_EQ(guion.Ultima().estilo, Dlg::vbYesNo + Dlg::vbExclamation + Dlg::vbDefaultButton2);
    EXPECT_EQ(QApplication::focusWidget(), f->FechaPago);
    EXPECT_TRUE(f->NumeroFormulario.isEmpty());
    EXPECT_TRUE(archivos().isEmpty());

    // A deposit equal to the total but written otherwise asks nothing; a refused printer dialog still draws a
    // number.
    guion.Olvidar();
    f->FechaPago->setText("20/11/2003");
    // The total as the print computes it, written without its grouping and with one more decimal.
    f->ImporteDepositado->setText(QString(f->TotalContrib->text()).remove(QLatin1Char('.')) + QStringLiteral("0"));
    Entorno::FijarRnd([] { return 0.5; });
    guion.Impresora([](QPrinter&) { return false; });
    f->Cmd_Imprimir_Click();
    for (const Dlg::Pregunta& p : guion.Preguntas())
        EXPECT_FALSE(p.texto.startsWith(QStringLiteral("Está seguro que desea"))) << p.texto.toStdString();
    EXPECT_EQ(f->NumeroFormulario, "500000000");
    EXPECT_TRUE(archivos().isEmpty());
    EXPECT_EQ(vp().PageCount(), 0);
    EXPECT_FALSE(f->Vista->isVisible());
}

TEST_F(ImpresionVentana, PrintWritesTheFileAndShowsThePreview)
{
    Dlg::Guion guion;
    abrir();
    imprimir(guion);
    EXPECT_EQ(f->NumeroFormulario, "250000000");
    ASSERT_EQ(archivos(), QStringList{"CP03SID3_250000000.txt"});
    EXPECT_EQ(vp().PageCount(), 1); // no register rows: one page
    EXPECT_TRUE(f->Vista->isVisible());
    EXPECT_TRUE(f->Cmd_PreviewPrint()->isVisible());
    // The preview's second title names the payment system.
    EXPECT_EQ(vp().Titulo2(), QStringLiteral("Formulario ") + f->Forma_de_Pago->text());
    EXPECT_FALSE(f->Forma_de_Pago->text().isEmpty());

    // The file: the record scrambled with the number, then a plain CR LF.
    const QByteArray bytes = archivo("250000000");
    ASSERT_EQ(bytes.size(), 377);
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    const QString registro = MiModulo::Desenmascara(Cp1252::Decodificar(bytes.left(375)), "250000000");
    EXPECT_TRUE(registro.startsWith("D3250000000"
                                    "90112345607"
                                    "1003"
                                    "171103"
                                    "04"))
        << registro.toStdString();
    EXPECT_EQ(registro.size(), 375);
    EXPECT_EQ(bytes.left(375), Cp1252::Codificar(MiModulo::Enmascara(registro, "250000000")));

    // The stamp on the page carries exactly the record, 7 columns and 27 rows.
    const auto barras = vp().Pagina(0).CodigosBarras();
    ASSERT_EQ(barras.size(), 1u);
    const QString pdf = base->Carpeta() + "/pagina.pdf";
    ASSERT_TRUE(vp().ExportarPdf(pdf, 600));
    const QImage img = RenderizarPdf(pdf, 300);
    ASSERT_FALSE(img.isNull());
    const QRectF r = barras[0]->rect;
    const double px = 300.0 / 1440;
    const QRect zona =
        QRect(int(r.left() * px) - 20, int(r.top() * px) - 20, int(r.width() * px) + 40, int(r.height() * px) + 40);
    const LecturaBarras l = LeerBarras(img, "PDF417", zona);
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(QString::fromStdString(l.texto), registro);
    const FormaPdf417 forma = MedirPdf417(img, zona);
    EXPECT_EQ(forma.columnas, 7);
    EXPECT_EQ(forma.filas, 27);
    img.save(base->Carpeta() + "/p1.png");
    if (const char* c = getenv("ORMELA_CAPTURAS")) img.save(QString::fromLocal8Bit(c) + "/cp03_pagina1.png");

    // The window shows the newest return again, the number stays.
    EXPECT_EQ(f->Lst_Periodos->currentRow(), 0);
    EXPECT_EQ(f->Sid_ID->text(), QString::number(sid));

    // Printing from the preview twice keeps the number and writes no file.
    guion.Impresora([this](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(base->Carpeta() + "/otra.pdf");
        return true;
    });
    QPrinter& impresora = VSPrinter::Impresora();
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(base->Carpeta() + "/vista.pdf");
    f->Cmd_PreviewPrint()->click();
    f->Cmd_PreviewPrint()->click();
    EXPECT_EQ(f->NumeroFormulario, "250000000");
    EXPECT_EQ(archivos().size(), 1);

    // A second print leaves a second file.
    imprimir(guion, 0.75);
    EXPECT_EQ(archivos(), (QStringList{"CP03SID3_250000000.txt", "CP03SID3_750000000.txt"}));
    GuardarCaptura(f.get(), "frm_sid3_vista");
}

// A due date refused by its check stays in its box with the interest and the
// total it had. Typed again as it was, as another day, or as a day of another
// month (put back by the day-only rule), the figures are those of the due date
// kept: on the screen, on the printed page, in the record and in the stored row.
// Every key goes through the window as typed; the deposit, typed earlier,
// differs from the total, and the question about it is answered "Sí".
TEST_F(ImpresionVentana, ARefusedDueDateLeavesTheInterestOnScreenInPrintAndStored)
{
    const auto indice = [this](const QDate& dia, double valor) {
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("Update Indices Set Indice = %1 Where Fecha = %2").arg(valor).arg(FechaJet::Numero(dia))));
    };
    indice({2003, 11, 17}, 130.0);
    indice({2003, 11, 18}, 131.0);
    indice({2003, 11, 20}, 132.0);
    const QString formato = QStringLiteral("El formato para la fecha es: 20/11/2003");
    struct Caso {
        const char* nombre;
        const char* tecleado;
        const char* aviso; // the start of the one message leaving the box gives, or none
        const char* vto;
        const char* interes;
        const char* total;
        double interesGuardado, totalGuardado;
        const char* casilla68; // the interest's digits in the record
    };
    // Balance 105,00: index 130 on the 17th and 131 on the 18th, payment on the 20th at 132.
    const Caso casos[] = {
        {"same date", "17/11/2003", nullptr, "17/11/2003", "2,10", "107,10", 2.1, 107.1, "000000210"},
        {"another day", "18/11/2003", "Recuerde que ud. está completando", "18/11/2003", "1,05", "106,05", 1.05, 106.05,
         "000000105"},
        {"another month", "17/12/2003", "Ud. solo puede modificar el día de vencimiento.", "17/11/2003", "2,10",
         "107,10", 2.1, 107.1, "000000210"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The return as a new period leaves it: no due date yet, so the dates page proposes it.
        ASSERT_TRUE(base->Crudo().Ejecutar(
            QStringLiteral("Update Form_Sid3 Set Sid_Fh_Vto = NULL, Sid_Interes = NULL, Sid_Total_Depositar = NULL, "
                           "Sid_Importe_Pagado = NULL Where Sid_ID = %1")
                .arg(sid)));
        Dlg::Guion guion;
        abrir();
        f->activateWindow();
        QApplication::setActiveWindow(f.get());
        f->vsIndexTab1->setCurrentIndex(2);
        Tecleo::Quietud();
        ASSERT_EQ(f->Saldo_Tesca->text(), QStringLiteral("105,00"));
        ASSERT_EQ(f->FechaVto->text(), QStringLiteral("17/11/2003"));
        ASSERT_EQ(f->FechaPago->text(), QStringLiteral("20/11/2003"));
        ASSERT_EQ(f->Interes->text(), QStringLiteral("2,10"));
        ASSERT_EQ(f->TotalContrib->text(), QStringLiteral("107,10"));

        // Keys typed into the box that has the focus: everything selected, the text, Tab.
        const auto teclear = [](QLineEdit* caja, const QString& texto) {
            QTest::keyClick(caja, Qt::Key_Home);
            QTest::keyClick(caja, Qt::Key_End, Qt::ShiftModifier);
            QTest::keyClicks(caja, texto);
            QTest::keyClick(caja, Qt::Key_Tab);
            Tecleo::Quietud();
        };
        f->ImporteDepositado->setFocus();
        Tecleo::Quietud();
        // A calculator's figure: 100,00 on screen, stored, on the page and in box 69.
        teclear(f->ImporteDepositado, QStringLiteral("99,995"));
        f->FechaVto->setFocus();
        Tecleo::Quietud();
        ASSERT_EQ(QApplication::focusWidget(), f->FechaVto);
        guion.Olvidar();
        teclear(f->FechaVto, QStringLiteral("31/11/2003"));
        EXPECT_EQ(guion.Mensajes(), QStringList{formato});
        EXPECT_EQ(QApplication::focusWidget(), f->FechaVto);
        EXPECT_EQ(f->FechaVto->text(), QStringLiteral("31/11/2003"));
        EXPECT_EQ(f->Interes->text(), QStringLiteral("2,10"));
        EXPECT_EQ(f->TotalContrib->text(), QStringLiteral("107,10"));

        guion.Olvidar();
        teclear(f->FechaVto, QString::fromUtf8(c.tecleado));
        const QStringList m = guion.Mensajes();
        if (c.aviso) {
            ASSERT_EQ(m.size(), 1) << m.join("|").toStdString();
            EXPECT_TRUE(m[0].startsWith(QString::fromUtf8(c.aviso))) << m[0].toStdString();
        } else {
            EXPECT_TRUE(m.isEmpty()) << m.join("|").toStdString();
        }
        EXPECT_NE(QApplication::focusWidget(), f->FechaVto);
        EXPECT_EQ(f->FechaVto->text(), QString::fromLatin1(c.vto));
        EXPECT_EQ(f->Interes->text(), QString::fromLatin1(c.interes));
        EXPECT_EQ(f->TotalContrib->text(), QString::fromLatin1(c.total));
        EXPECT_EQ(f->ImporteDepositado->text(), QStringLiteral("100,00"));

        // Printed by the window's button; the preview's "Imprimir" writes the PDF.
        const QString pdf = base->Carpeta() + QStringLiteral("/caso%1.pdf").arg(++n);
        Entorno::FijarRnd([] { return 0.25; });
        guion.Olvidar();
        guion.Impresora([pdf](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(pdf);
            return true;
        });
        QTest::mouseClick(f->Cmd_Imprimir, Qt::LeftButton);
        Tecleo::Quietud();
        const QStringList preguntas = guion.Mensajes();
        EXPECT_EQ(preguntas.filter(QStringLiteral("importe distinto al \"Total a Depositar\"")).size(), 1)
            << preguntas.join("|").toStdString();
        ASSERT_EQ(vp().PageCount(), 1) << preguntas.join("|").toStdString();
        ASSERT_TRUE(f->Cmd_PreviewPrint()->isVisible());
        QTest::mouseClick(f->Cmd_PreviewPrint(), Qt::LeftButton);
        // Each figure right after its caption, on the caption's line.
        const QString texto = TextoPdf(pdf);
        for (const auto& [rotulo, cifra] : {std::pair{QStringLiteral("Interés por Mora:"), c.interes},
                                            std::pair{QStringLiteral("TOTAL A DEPOSITAR:"), c.total}}) {
            const QRegularExpression junto(QRegularExpression::escape(rotulo) + QStringLiteral(" +") +
                                           QRegularExpression::escape(QString::fromLatin1(cifra)) +
                                           QStringLiteral(" "));
            EXPECT_TRUE(junto.match(texto).hasMatch()) << rotulo.toStdString() << "\n" << texto.toStdString();
        }
        const QString registro =
            MiModulo::Desenmascara(Cp1252::Decodificar(archivo("250000000").left(375)), "250000000");
        EXPECT_EQ(registro.mid(275, 9), QString::fromLatin1(c.casilla68)) << registro.toStdString();
        EXPECT_EQ(registro.mid(284, 9), QStringLiteral("000010000")) << registro.toStdString();
        EXPECT_TRUE(vp().Pagina(0).Textos().contains(QStringLiteral("100,00")));

        const auto fila = base->Crudo().Filas(
            QStringLiteral(
                "Select Sid_Interes, Sid_Total_Depositar, Sid_Importe_Pagado from Form_Sid3 Where Sid_ID = %1")
                .arg(sid));
        ASSERT_EQ(fila.size(), 1u);
        ASSERT_FALSE(fila[0][0].isNull());
        ASSERT_FALSE(fila[0][1].isNull());
        EXPECT_DOUBLE_EQ(fila[0][0].toDouble(), c.interesGuardado);
        EXPECT_DOUBLE_EQ(fila[0][1].toDouble(), c.totalGuardado);
        EXPECT_DOUBLE_EQ(fila[0][2].toDouble(), 100.0);
        EXPECT_EQ(
            FechaJet::Fecha(base->Crudo()
                                .Valor(QStringLiteral("Select Sid_Fh_Vto from Form_Sid3 Where Sid_ID = %1").arg(sid))
                                .toDouble()),
            QDate::fromString(QString::fromLatin1(c.vto), QStringLiteral("dd/MM/yyyy")));
        f.reset();
        QDir(base->Carpeta() + QStringLiteral("/Archivos")).removeRecursively();
        QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
    }
}

TEST_F(ImpresionVentana, StampPlaceAndSizeFollowThePrinter)
{
    Dlg::Guion guion;
    abrir();
    for (int dpi : {200, 600}) {
        vp().FijarResolucion(dpi);
        imprimir(guion);
        const auto barras = vp().Pagina(0).CodigosBarras();
        ASSERT_EQ(barras.size(), 1u);
        const double factor = dpi < 300 ? 1.7 : 1.2;
        EXPECT_NEAR(barras[0]->rect.left(), 1.4 * 567, 1);
        EXPECT_NEAR(barras[0]->rect.top(), 24 * 567, 1);
        EXPECT_NEAR(barras[0]->rect.width(), 2710 * factor, 1);
        EXPECT_NEAR(barras[0]->rect.height(), 1320 * factor, 1);
    }
    vp().FijarResolucion(0);
}

TEST_F(ImpresionVentana, PageTexts)
{
    Dlg::Guion guion;
    base->Datos().Ejecutar("Update Form_Cp01 Set CP01_InfComp_SistemaPago = 'sid3', CP01_Contribuyente = ?", "OK",
                           {QString(51, QLatin1Char('N'))});
    abrir();
    imprimir(guion);
    ASSERT_GE(vp().PageCount(), 1);
    const PaginaImpresa& p = vp().Pagina(0);
    const OperacionPagina* marca = p.BuscarTexto("SID3");
    ASSERT_TRUE(marca);
    EXPECT_NEAR(marca->rect.left(), (140 + 12) * TwipsPorMm, 1);
    EXPECT_EQ(marca->tamano, 24);
    EXPECT_FALSE(p.BuscarTexto("CP03/00"));
    const OperacionPagina* nombre = p.BuscarTexto(QString(51, QLatin1Char('N')));
    ASSERT_TRUE(nombre);
    EXPECT_EQ(nombre->tamano, 6);
    // Slots: the two lines, denominations after the store prefix, nothing in slots 3-6.
    const QStringList t = p.Textos();
    EXPECT_GE(t.indexOf("VENTA DE ROPA"), 0);
    EXPECT_GE(t.indexOf("KIOSCO"), 0);
    EXPECT_GE(t.indexOf("11111"), 0);
    // The strip: every label, in order.
    int antes = -1;
    for (const char* c :
         {"98=", "00=", "01=", "02=", "03=", "07=", "08=", "09=", "16=", "31=", "46=", "51=", "66=", "67=", "80="}) {
        const int i = t.indexOf(QString::fromLatin1(c));
        EXPECT_GT(i, antes) << c;
        antes = i;
    }
    EXPECT_GE(t.indexOf("D3"), 0);
    EXPECT_GE(t.indexOf("250000000"), 0);
    EXPECT_GE(t.indexOf("20112003"), 0);
    // Amount in words of the deposited amount.
    const QString letras = MiModulo::Util().NumeroEnLetras(f->ImporteDepositado->text());
    EXPECT_FALSE(letras.isEmpty());
    EXPECT_GE(t.indexOf(letras), 0);
    EXPECT_GE(t.indexOf("Firma del Contribuyente" + QString(27, QLatin1Char('_'))), 0);
}

// A value larger than the form's field is stored, and refused at print with
// the field as the window labels it (a line's with its activity) and the
// largest value the form holds there; nothing is drawn or written.
TEST_F(ImpresionVentana, ATooLargeValueStopsThePrintingAndNamesItsField)
{
    const qlonglong otro = Mensual::Retorno(base->Datos(), cp01, 9, 2003, QDate(2003, 10, 15), QDate(2003, 11, 20));
    Mensual::LineaRetorno(base->Datos(), otro, "11111", "Com1:VENTA DE ROPA", 12251180.33, 3);
    struct Caso {
        qlonglong retorno;
        const char* gravado; // typed over the loaded one, or nullptr
        const char* motivo;
    };
    for (const Caso& c :
         {Caso{sid, "10.000.000,00",
               "El valor de \"Grav/No Exento\" no cabe en el formulario, que admite hasta 9.999.999,99 (casilla 73)."},
          Caso{otro, nullptr,
               "El valor de \"Base Imp.\" de la actividad 11111 VENTA DE ROPA no cabe en el formulario, que admite "
               "hasta 9.999.999,99 (casilla 31)."}}) {
        Dlg::Guion guion;
        abrir();
        for (int i = 0; i < f->Lst_Periodos->count(); ++i)
            if (f->Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() == c.retorno)
                Tecleo::Elegir(f->Lst_Periodos, i);
        ASSERT_EQ(f->Sid_ID->text(), QString::number(c.retorno));
        if (c.gravado) f->Gravado->setText(QString::fromUtf8(c.gravado));
        imprimir(guion);
        EXPECT_TRUE(guion.Mensajes().contains(QString::fromUtf8(c.motivo) +
                                              "\r\nCorrija la declaración; no se imprimió ni se generó el archivo..."))
            << guion.Mensajes().join("|").toStdString();
        EXPECT_TRUE(archivos().isEmpty());
        EXPECT_EQ(vp().PageCount(), 0);
    }
}

TEST_F(ImpresionVentana, SevenLinesAreGroupedByRate)
{
    const qlonglong otro = Mensual::Retorno(base->Datos(), cp01, 9, 2003, QDate(2003, 10, 15), QDate(2003, 11, 20));
    const struct {
        const char* codigo;
        double base, tasa;
    } lineas[] = {{"11111", 1000, 3}, {"22222", 400, 1.5}, {"33333", 2000, 3}, {"44444", 100, 2},
                  {"55555", 300, 3},  {"66666", 600, 1.5}, {"77777", 50, 2}};
    for (const auto& l : lineas)
        Mensual::LineaRetorno(base->Datos(), otro, l.codigo, QStringLiteral("Com1:ACT ") + l.codigo, l.base, l.tasa);
    Dlg::Guion guion;
    abrir();
    for (int i = 0; i < f->Lst_Periodos->count(); ++i)
        if (f->Lst_Periodos->item(i)->text().contains("09")) Tecleo::Elegir(f->Lst_Periodos, i);
    ASSERT_EQ(f->Sid_ID->text(), QString::number(otro));
    const Valores v = f->ValoresImpresion();
    EXPECT_EQ(v.lineas[0].codigo, "11111");
    // A rate group prints the name of its first line, without the business tag.
    EXPECT_EQ(v.lineas[0].denominacion, "ACT 11111");
    EXPECT_EQ(v.lineas[2].denominacion, "ACT 44444");
    EXPECT_EQ(v.lineas[0].base, "3.300,00");
    EXPECT_EQ(v.lineas[0].impuesto, "99,00");
    EXPECT_EQ(v.lineas[1].codigo, "22222");
    EXPECT_EQ(v.lineas[1].base, "1.000,00");
    EXPECT_EQ(v.lineas[2].codigo, "44444");
    EXPECT_EQ(v.lineas[2].alicuota, "2,00");
    EXPECT_EQ(v.lineas[2].base, "150,00");
    EXPECT_TRUE(v.lineas[3].codigo.isEmpty());
}

TEST_F(ImpresionVentana, SubmissionFileAndItsFailure)
{
    Dlg::Guion guion;
    abrir();
    QString linea = kRegistroAnticipo;
    QString error;
    ASSERT_TRUE(f->Diskette_Sid3(linea, "123456789", &error));
    EXPECT_TRUE(linea.isEmpty());
    EXPECT_EQ(archivo("123456789"), Cp1252::Codificar(MiModulo::Enmascara(kRegistroAnticipo, "123456789")) + "\r\n");
    EXPECT_EQ(archivo("123456789").size(), 377);
    // "Archivos" cannot be written: the reason given back, no diskette copy offered.
    QDir(base->Carpeta() + "/Archivos").removeRecursively();
    QFile bloqueo(base->Carpeta() + "/Archivos");
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();
    guion.Olvidar();
    linea = kRegistroAnticipo;
    EXPECT_FALSE(f->Diskette_Sid3(linea, "123456789", &error));
    EXPECT_EQ(linea, kRegistroAnticipo);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join("|").toStdString();
    EXPECT_TRUE(error.startsWith("No se pudo escribir el archivo ")) << error.toStdString();
    EXPECT_TRUE(error.contains("CP03SID3_123456789.txt")) << error.toStdString();
}

TEST_F(ImpresionVentana, FullDiskKeepsTheEarlierFileAndOffersNoCopy)
{
    DiscoLleno disco;
    if (!disco.Valido()) GTEST_SKIP() << disco.Motivo().toStdString();
    Dlg::Guion guion;
    abrir();
    MiModulo::MiPath = disco.Carpeta() + "/";
    ASSERT_TRUE(QDir().mkpath(MiModulo::CarpetaArchivos()));
    const QString ruta = MiModulo::CarpetaArchivos() + "CP03SID3_123456789.txt";
    QFile viejo(ruta);
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    viejo.write("IMPRESO ANTES\r\n");
    viejo.close();
    disco.Llenar();
    guion.Olvidar();
    QString linea = kRegistroAnticipo;
    QString error;
    EXPECT_FALSE(f->Diskette_Sid3(linea, "123456789", &error));
    disco.Vaciar();
    EXPECT_EQ(linea, kRegistroAnticipo);
    EXPECT_TRUE(guion.Mensajes().isEmpty()) << guion.Mensajes().join("|").toStdString(); // no copy offered
    EXPECT_TRUE(error.startsWith("No se pudo escribir el archivo " + QDir::toNativeSeparators(ruta)))
        << error.toStdString();
    EXPECT_TRUE(error.contains(disco.Causa())) << error.toStdString();
    ASSERT_TRUE(viejo.open(QIODevice::ReadOnly));
    EXPECT_EQ(viejo.readAll(), QByteArray("IMPRESO ANTES\r\n"));
    EXPECT_EQ(QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files), QStringList{"CP03SID3_123456789.txt"});
}

// "Archivos" full or read-only when the form is printed: the sequence stops
// where the file fails, with the file's reason, before anything of the stamped
// page is shown, printed or offered on a diskette. Once the cause is gone the
// same return prints with its file.
TEST_F(ImpresionVentana, AFileThatCannotBeWrittenStopsThePrintUntilItsCauseIsGone)
{
    struct Caso {
        const char* nombre;
        bool lleno;
    };
    for (const Caso& c : {Caso{"full", true}, Caso{"read-only", false}}) {
        SCOPED_TRACE(c.nombre);
        DiscoLleno disco;
        if (c.lleno && !disco.EsTmpfs()) {
            // The stand-in for a full disk, a file-size limit, would refuse the save too.
            ADD_FAILURE() << "no tmpfs for a full disk: " << disco.Motivo().toStdString();
            continue;
        }
        MiModulo::MiPath = disco.Carpeta() + "/";
        ASSERT_TRUE(QDir().mkpath(MiModulo::CarpetaArchivos()));
        Dlg::Guion guion;
        abrir();
        const QString pdf = base->Carpeta() + "/salida.pdf";
        QFile::remove(pdf);
        QString causa;
        ASSERT_NO_FATAL_FAILURE(SinEscritura(
            disco, c.lleno, MiModulo::CarpetaArchivos(), [&] { imprimir(guion); }, &causa));
        const QString ruta = QDir::toNativeSeparators(MiModulo::CarpetaArchivos() + "CP03SID3_250000000.txt");
        const QStringList m = guion.Mensajes();
        ASSERT_FALSE(m.isEmpty());
        EXPECT_TRUE(m.last().startsWith("No se pudo imprimir el formulario CP03...\r\nNo se pudo escribir el archivo " +
                                        ruta + ": " + causa))
            << m.last().toStdString();
        EXPECT_EQ(guion.Ultima().estilo, Dlg::vbOKOnly + Dlg::vbCritical);
        EXPECT_TRUE(m.filter("Por favor ingrese el disquette").isEmpty()) << m.join("|").toStdString();
        EXPECT_EQ(vp().PageCount(), 0);
        EXPECT_FALSE(f->Vista->isVisible());
        EXPECT_FALSE(f->Cmd_PreviewPrint()->isVisible());
        EXPECT_TRUE(f->Mensaje()->isHidden());
        EXPECT_TRUE(QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(QFile::exists(pdf));
        // The return was saved before the printing began, and stays so.
        EXPECT_EQ(f->Sid_ID->text(), QString::number(sid));

        // The cause gone, the same return prints with its file.
        guion.Olvidar();
        imprimir(guion, 0.75);
        EXPECT_TRUE(guion.Mensajes().filter("No se pudo").isEmpty()) << guion.Mensajes().join("|").toStdString();
        EXPECT_EQ(QDir(MiModulo::CarpetaArchivos()).entryList(QDir::Files), QStringList{"CP03SID3_750000000.txt"});
        ASSERT_EQ(vp().PageCount(), 1);
        EXPECT_EQ(vp().Pagina(0).CodigosBarras().size(), 1u);
        EXPECT_TRUE(f->Vista->isVisible());
        f->Cmd_PreviewPrint()->click();
        EXPECT_TRUE(TextoPdf(pdf).contains("750000000"));
        f.reset();
    }
}

using ImpresionVentanaConFallas = ConDiscoConFallas<ImpresionVentana>;

// The return cannot be saved when it is printed (another program's lock, a
// full disk, a folder where the journal cannot be made, a file-size limit):
// the save says why, and nothing is drawn, filed or offered; the stored return
// stays as it was, and the window keeps what was typed. With the fault gone
// (the lock let go while the save waits for it) the return prints with its file.
TEST_F(ImpresionVentanaConFallas, AReturnThatCannotBeSavedIsNeitherPrintedNorFiled)
{
    BloqueoExterno::AcortarEspera(base->Datos().Manejador());
    Dlg::Guion guion;
    abrir();
    const QString todo = QStringLiteral("SELECT * FROM Form_Sid3 ORDER BY Sid_ID");
    const auto antes = base->Crudo().Filas(todo);
    const QString clave = f->Sid_ID->text();
    f->FechaPago->setText(QStringLiteral("24/11/2003"));
    for (const CasoFalla& c : CasosDeFalla()) {
        SCOPED_TRACE(c.nombre);
        guion.Olvidar();
        {
            FallaProvocada falla(c.tipo, disco, *base);
            ASSERT_TRUE(falla.Valida()) << falla.Error();
            imprimir(guion);
        }
        const QString dicho = guion.Mensajes().join(QLatin1Char('|'));
        EXPECT_TRUE(dicho.contains(c.causa)) << dicho.toStdString();
        EXPECT_FALSE(dicho.contains(QStringLiteral("Por favor ingrese el disquette"))) << dicho.toStdString();
        EXPECT_EQ(vp().PageCount(), 0);
        EXPECT_FALSE(f->Vista->isVisible());
        EXPECT_TRUE(archivos().isEmpty());
        EXPECT_EQ(base->Crudo().Filas(todo), antes);
        EXPECT_EQ(f->FechaPago->text(), QStringLiteral("24/11/2003"));
        EXPECT_EQ(f->Sid_ID->text(), clave);
        EXPECT_EQ(f->Lst_Periodos->count(), 1);
    }
    // A read-only file (a CD, a read-only mount), opened as after "Omitir":
    // the same, with its cause.
    guion.Olvidar();
    {
        DatosSoloLectura cd(*base);
        ASSERT_TRUE(cd.Valida()) << cd.Motivo().toStdString();
        imprimir(guion);
    }
    EXPECT_EQ(guion.Mensajes(), QStringList{"Error al guardar los datos...\r\nEl archivo de datos es de sólo lectura"});
    EXPECT_EQ(vp().PageCount(), 0);
    EXPECT_TRUE(archivos().isEmpty());
    EXPECT_EQ(base->Crudo().Filas(todo), antes);
    guion.Olvidar();
    {
        BloqueoPasajero otro(*base);
        ASSERT_TRUE(otro.Valida()) << otro.Error();
        imprimir(guion);
    }
    EXPECT_EQ(FechaJet::Fecha(base->Crudo()
                                  .Valor(QStringLiteral("SELECT Sid_Fecha_Pago FROM Form_Sid3 WHERE Sid_ID = ") + clave)
                                  .toDouble()),
              QDate(2003, 11, 24));
    EXPECT_EQ(archivos(), QStringList{"CP03SID3_250000000.txt"});
    EXPECT_EQ(vp().PageCount(), 1);
    EXPECT_TRUE(f->Vista->isVisible());
}

TEST_F(ImpresionVentana, AnnexRowsKeepTheirCellsWhateverTheConceptHolds)
{
    // The table's own separators and a line break inside a concept.
    registro("Retenciones", "A|B@C\r\nD", 10);
    registro("Retenciones", "@", 20);
    Dlg::Guion guion;
    abrir();
    imprimir(guion);
    ASSERT_EQ(vp().PageCount(), 2);
    const QStringList t = vp().Pagina(1).Textos();
    for (const QString& concepto : {QStringLiteral("A|B@C  D"), QStringLiteral("@")}) {
        const int i = t.indexOf(concepto);
        ASSERT_GE(i, 0) << t.join("|").toStdString();
        // The rest of the row follows in its own cells, the CUIT last.
        EXPECT_EQ(t.mid(i + 2, 4), (QStringList{"10", "2003", "AGENTE SA", "30-71234567-1"})) << concepto.toStdString();
    }
    EXPECT_EQ(t.count("30-71234567-1"), 2);
    if (const char* c = getenv("ORMELA_CAPTURAS"))
        vp().ImagenPagina(1, 100).save(QString::fromLocal8Bit(c) + "/cp03_anexo_separadores.png");
}

TEST_F(ImpresionVentana, AnnexOfOneRegister)
{
    registro("Percepciones", "PRIMERA", 10);
    registro("Percepciones", "SEGUNDA", 20.25);
    Dlg::Guion guion;
    abrir();
    imprimir(guion);
    ASSERT_EQ(vp().PageCount(), 2);
    const QStringList t = vp().Pagina(1).Textos();
    EXPECT_EQ(t.count("D E T A L L E    D E    P E R C E P C I O N E S"), 1);
    EXPECT_FALSE(t.contains("D E T A L L E    D E    R E T E N C I O N E S"));
    const int cab = t.indexOf("Fecha"), a = t.indexOf("PRIMERA"), b = t.indexOf("SEGUNDA"), tot = t.indexOf("Totales");
    EXPECT_TRUE(cab >= 0 && cab < a && a < b && b < tot) << t.join("|").toStdString();
    EXPECT_EQ(t.mid(tot, 2), (QStringList{"Totales", "30,25"}));
    EXPECT_EQ(t.count("250000000"), 1);
    EXPECT_TRUE(t.contains("ANEXO"));
    EXPECT_TRUE(t.contains("CP03/00"));
    if (const char* c = getenv("ORMELA_CAPTURAS"))
        vp().ImagenPagina(1, 100).save(QString::fromLocal8Bit(c) + "/cp03_anexo.png");
}

TEST_F(ImpresionVentana, AnnexRegistersShareAPageAndALongOneGoesOn)
{
    registro("Retenciones", "RET", 1);
    registro("Compensaciones", "COMP", 2);
    for (int i = 0; i < 70; ++i)
        registro("PagoACuenta", QStringLiteral("PAGO %1 con un concepto largo que no cabe en su celda").arg(i), 1);
    Dlg::Guion guion;
    abrir();
    imprimir(guion);
    ASSERT_GE(vp().PageCount(), 4);
    const QStringList t = vp().Pagina(1).Textos();
    EXPECT_TRUE(t.contains("D E T A L L E    D E    R E T E N C I O N E S"));
    EXPECT_TRUE(t.contains("D E T A L L E    D E    C O M P E N S A C I O N E S"));
    const QString pagos = "D E T A L L E    D E    P A G O S    A    C U E N T A";
    for (int i = 2; i < vp().PageCount(); ++i) {
        const QStringList ti = vp().Pagina(i).Textos();
        EXPECT_EQ(ti.count(pagos), 1) << i;
        EXPECT_EQ(ti.count("Fecha"), 1) << i;
        EXPECT_EQ(ti.count("ANEXO"), 1) << i;
        EXPECT_LT(ti.indexOf(pagos), ti.indexOf("Fecha"));
    }
    // The long concept wraps inside its cell.
    const QStringList t2 = vp().Pagina(2).Textos();
    EXPECT_FALSE(t2.filter("PAGO ").isEmpty());
    for (const QString& x : t2.filter("PAGO ")) EXPECT_FALSE(x.endsWith("celda")) << x.toStdString();
}

// A register whose rows carry no amount (two collections, their amounts
// empty) beside one that does (a compensation of 2,00). The registers dialog
// hands back its two rows and 0,00, the very count the print compares, so the
// unchanged return prints at the first press. The annex's totals row of the
// empty register is "Totales" and six empty cells: no figure in its text, and
// no ink in its "Monto" cell, where the other register's total is printed.
TEST_F(ImpresionVentana, AnEmptyRegisterKeepsAnEmptyTotalAndPrintsAtTheFirstPress)
{
    for (const char* concepto : {"SIN MONTO 1", "SIN MONTO 2"})
        ASSERT_EQ(base->Datos().Ejecutar(QStringLiteral("INSERT INTO Percepciones (Sid_ID, Per_Fecha, Per_Concepto, "
                                                        "Per_Mes, Per_Año, Per_CUIT) VALUES (?, ?, ?, 10, 2003, "
                                                        "'30-71234567-1')"),
                                         QStringLiteral("OK"),
                                         {sid, QDate(2003, 10, 5), QString::fromLatin1(concepto)}),
                  QStringLiteral("OK"));
    registroDeOtro("Compensaciones", "COMP", 2);
    Dlg::Guion guion;
    abrir();
    // Each register's figures as its dialog hands them back and the window stores them.
    for (int i : {1, 3}) {
        bool cerrado = false;
        AlAbrirseModal(QStringLiteral("Frm_Registraciones"), [&](QWidget* v) {
            auto* r = qobject_cast<Frm_Registraciones*>(v);
            ASSERT_TRUE(QTest::qWaitFor([r] { return r->ListaActiva; }, Tecleo::kPlazo));
            r->Cmd_Aceptar->click();
            cerrado = true;
        });
        f->CallRegistraciones(i);
        ASSERT_TRUE(cerrado);
    }
    EXPECT_EQ(f->Contrib(1)->text(), QStringLiteral("0,00"));
    EXPECT_EQ(f->Contrib_Reg(1)->text(), QStringLiteral("2"));
    EXPECT_EQ(base->Crudo().Valor(QStringLiteral("Select Sid_Percepcion_NumReg from Form_Sid3")).toInt(), 2);

    imprimir(guion);
    EXPECT_TRUE(guion.Mensajes().filter(QStringLiteral("Se leyeron")).isEmpty())
        << guion.Mensajes().join('|').toStdString();
    ASSERT_EQ(vp().PageCount(), 2);
    EXPECT_EQ(archivos().size(), 1);
    const PaginaImpresa& anexo = vp().Pagina(1);
    QStringList t = anexo.Textos();
    t.removeAll(QString());
    const int vacio = t.indexOf(QStringLiteral("Totales")), lleno = t.lastIndexOf(QStringLiteral("Totales"));
    ASSERT_TRUE(vacio >= 0 && lleno > vacio) << t.join('|').toStdString();
    EXPECT_LT(t.indexOf(QStringLiteral("SIN MONTO 2")), vacio);
    EXPECT_EQ(t.value(vacio + 1), QStringLiteral("D E T A L L E    D E    C O M P E N S A C I O N E S"));
    EXPECT_EQ(t.value(lleno + 1), QStringLiteral("2,00"));

    // The picture: the band of each totals row, across the "Monto" column.
    std::vector<const OperacionPagina*> totales;
    const OperacionPagina* cifra = nullptr;
    for (const OperacionPagina& o : anexo.ops) {
        if (o.tipo != OperacionPagina::Texto) continue;
        if (o.texto == QLatin1String("Totales")) totales.push_back(&o);
        if (o.texto == QLatin1String("2,00") && totales.size() == 2) cifra = &o;
    }
    ASSERT_EQ(totales.size(), 2u);
    ASSERT_NE(cifra, nullptr);
    const double dpi = 150;
    const QImage imagen = vp().ImagenPagina(1, dpi);
    const auto px = [dpi](double twips) { return int(twips / 1440.0 * dpi); };
    const auto tinta = [&](const OperacionPagina& fila) {
        // Inside the cell: the total's own width, within the row's text band.
        const QRectF celda(cifra->Area().left(), fila.Area().top(), cifra->Area().width(), fila.Area().height());
        int oscuros = 0;
        for (int y = px(celda.top()) + 1; y < px(celda.bottom()) - 1; ++y)
            for (int x = px(celda.left()); x <= px(celda.right()); ++x)
                if (qGray(imagen.pixel(x, y)) < 128) ++oscuros;
        return oscuros;
    };
    EXPECT_GT(tinta(*totales[1]), 0); // the compensation's 2,00
    EXPECT_EQ(tinta(*totales[0]), 0); // nothing where the collections' total would be
    if (const char* c = getenv("ORMELA_CAPTURAS"))
        imagen.save(QString::fromLocal8Bit(c) + "/cp03_anexo_registro_vacio.png");
}

// Page 1's register figures and the annex's rows come from one read. Rows
// another program stored (two withholdings, 100 and 200) or deleted since the
// window read its figures: "Imprimir" prints and files nothing, shows and
// stores the figures read, and says so; the next "Imprimir" prints page 1 and
// the annex alike. A register that cannot be read stops the print with its
// cause, the window's figures as they were.
TEST_F(ImpresionVentana, RegisterRowsChangedByAnotherProgramAreShownBeforeThePrint)
{
    const QString kLeidos = QStringLiteral("Se leyeron los datos de los registros: revíselos y vuelva a imprimir...");
    const auto guardado = [this](const char* columna) {
        return base->Crudo().Valor(QStringLiteral("Select %1 from Form_Sid3").arg(QLatin1String(columna)));
    };
    struct Caso {
        const char* nombre;
        std::function<void()> antes, otro; // before the window opens, then while it shows the return
        QString total, cantidad;
    };
    const Caso casos[] = {
        {"added", [] {},
         [this] {
             registroDeOtro("Retenciones", "PRIMERA", 100);
             registroDeOtro("Retenciones", "SEGUNDA", 200);
         },
         QStringLiteral("300,00"), QStringLiteral("2")},
        {"deleted",
         [this] {
             registro("Retenciones", "PRIMERA", 100);
             registro("Retenciones", "SEGUNDA", 200);
             registro("Retenciones", "TERCERA", 50);
         },
         [this] { ASSERT_TRUE(base->Crudo().Ejecutar("Delete from Retenciones where Per_Concepto = 'TERCERA'")); },
         QStringLiteral("300,00"), QStringLiteral("2")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(base->Crudo().Ejecutar("Delete from Retenciones"));
        totalesRegistros();
        c.antes();
        Dlg::Guion guion;
        abrir();
        const QString antes = f->Contrib(0)->text();
        c.otro();
        imprimir(guion);
        EXPECT_EQ(guion.Mensajes(), QStringList{kLeidos});
        EXPECT_EQ(vp().PageCount(), 0);
        EXPECT_TRUE(archivos().isEmpty()) << archivos().join(' ').toStdString();
        EXPECT_NE(f->Contrib(0)->text(), antes);
        EXPECT_EQ(f->Contrib(0)->text(), c.total);
        EXPECT_EQ(f->Contrib_Reg(0)->text(), c.cantidad);
        EXPECT_EQ(f->Label(0)->text(), QStringLiteral("Retenciones: cantidad = ") + c.cantidad);
        EXPECT_EQ(f->Alias(1)->text(), c.total);
        EXPECT_DOUBLE_EQ(guardado("Sid_Retenciones").toDouble(), 300);
        EXPECT_EQ(guardado("Sid_Retencion_NumReg").toInt(), 2);

        guion.Olvidar();
        imprimir(guion);
        ASSERT_EQ(vp().PageCount(), 2) << guion.Mensajes().join('|').toStdString();
        const Valores v = f->ValoresImpresion();
        EXPECT_EQ(v.total[0], c.total);
        EXPECT_EQ(v.cantidad[0], c.cantidad);
        EXPECT_EQ(v.deducciones, c.total);
        // Page 1 carries the figures, the annex the rows and the same total.
        bool enPagina = false;
        for (const ValorImpreso& p : ValoresPagina(v)) enPagina = enPagina || p.valor == c.total;
        EXPECT_TRUE(enPagina);
        EXPECT_TRUE(vp().Pagina(0).Textos().contains(c.total)) << vp().Pagina(0).Textos().join('|').toStdString();
        const QStringList t = vp().Pagina(1).Textos();
        EXPECT_TRUE(t.contains("PRIMERA") && t.contains("SEGUNDA") && !t.contains("TERCERA"))
            << t.join('|').toStdString();
        const int tot = t.indexOf("Totales");
        ASSERT_GE(tot, 0);
        EXPECT_EQ(t.mid(tot, 2), (QStringList{"Totales", c.total}));
        EXPECT_EQ(archivos().size(), 1);
        QDir(base->Carpeta() + QStringLiteral("/Archivos")).removeRecursively();
        QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
        f.reset();
    }
}

// The print that takes in the registers' figures carries the whole chain
// with them. A return of tax 50,00, due 16/11/2003 and paid 20/11/2003 (index
// 130,00 and 130,22: 0,22 % of the balance as interest); another program
// adds, changes or deletes a withholding while the window shows it. The first
// "Imprimir" prints and files nothing, and the window shows and the return
// stores the balance, the interest (computed, or typed on a Rectificativa)
// and the total to deposit that follow the figures read; the next prints and
// files those same figures (page values and the record's boxes 66 and 68).
// When the interest cannot follow (its index read refused after the save),
// nothing of it is stored, the cause is shown, and the next print computes,
// stores and prints it all.
TEST_F(ImpresionVentana, ThePrintTakingInTheRegistersCarriesBalanceInterestAndTotal)
{
    const QString kLeidos = QStringLiteral("Se leyeron los datos de los registros: revíselos y vuelva a imprimir...");
    SqliteCrudo& c = base->Crudo();
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Form_Sid3_Act")));
    Mensual::LineaRetorno(base->Datos(), sid, "11111", "Com1:VENTA DE ROPA", 5000, 1);
    ASSERT_TRUE(c.Ejecutar(QStringLiteral("Update Indices Set Indice = 130 Where Fecha = %1; "
                                          "Update Indices Set Indice = 130.22 Where Fecha = %2")
                               .arg(FechaJet::Numero(QDate(2003, 11, 16)))
                               .arg(FechaJet::Numero(QDate(2003, 11, 20)))));
    const auto guardado = [&](const char* columna) {
        return c.Valor(
            QStringLiteral("Select %1 from Form_Sid3 Where Sid_ID = %2").arg(QLatin1String(columna)).arg(sid));
    };
    struct Caso {
        const char* nombre;
        double antes; // the withholding stored with the return (0: none)
        const char* otro; // what the other program runs while the window shows the return
        bool rectificativa; // interest typed: 7
        bool interesNegado; // the index cannot be read after the print's save
        const char *retenciones, *saldo, *interes, *total;
    };
    const Caso casos[] = {
        {"a withholding deleted", 100, "Delete from Retenciones", false, false, "0,00", "50,00", "0,11", "50,11"},
        {"a withholding added", 0.3,
         "Insert into Retenciones (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto) Values (%1, 37915, 'OTRA', 5)", false,
         false, "5,30", "44,70", "0,10", "44,80"},
        {"a withholding changed", 10, "Update Retenciones Set Per_Monto = 20", false, false, "20,00", "30,00", "0,07",
         "30,07"},
        {"a Rectificativa's typed interest", 100, "Delete from Retenciones", true, false, "0,00", "50,00", "7,00",
         "57,00"},
        {"the interest unread at the first print", 100, "Delete from Retenciones", false, true, "0,00", "50,00", "0,11",
         "50,11"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Retenciones")));
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("Update Form_Sid3 Set Sid_Fh_Vto = %1, Sid_Fecha_Pago = %2, "
                                              "Sid_Tramite = %3, Sid_Tramite_Descrip = '%4', Sid_Interes = 7 "
                                              "Where Sid_ID = %5")
                                   .arg(FechaJet::Numero(QDate(2003, 11, 16)))
                                   .arg(FechaJet::Numero(QDate(2003, 11, 20)))
                                   .arg(k.rectificativa ? 5 : 4)
                                   .arg(QLatin1String(k.rectificativa ? "Rectificativa" : "Anticipo"))
                                   .arg(sid)));
        if (k.antes > 0) registro("Retenciones", "PRIMERA", k.antes);
        totalesRegistros();
        Dlg::Guion guion;
        abrir();
        const QString saldoAntes = f->Saldo_Tesca->text(), totalAntes = f->TotalContrib->text();
        QString otro = QString::fromLatin1(k.otro);
        if (otro.contains(QLatin1String("%1"))) otro = otro.arg(sid);
        ASSERT_TRUE(c.Ejecutar(otro)) << c.Error().toStdString();
        {
            std::unique_ptr<LecturaNegada> negada;
            if (k.interesNegado)
                negada = std::make_unique<LecturaNegada>(base->Datos().Manejador(), QStringLiteral("Indices"),
                                                         QStringLiteral("Indice"), true);
            imprimir(guion);
            if (negada) EXPECT_GT(negada->Negadas(), 0);
        }
        EXPECT_EQ(vp().PageCount(), 0);
        EXPECT_TRUE(archivos().isEmpty()) << archivos().join(' ').toStdString();
        EXPECT_EQ(f->Contrib(0)->text(), QString::fromLatin1(k.retenciones));
        EXPECT_EQ(f->Alias(2)->text(), QString::fromLatin1(k.saldo));
        EXPECT_EQ(f->Saldo_Tesca->text(), QString::fromLatin1(k.saldo));
        if (k.interesNegado) {
            // Nothing stored beside a total that could not follow; the cause said.
            ASSERT_EQ(guion.Mensajes().size(), 2) << guion.Mensajes().join('|').toStdString();
            EXPECT_TRUE(guion.Mensajes()[0].startsWith(QStringLiteral("Error al acceder a la base de datos...")));
            EXPECT_EQ(guion.Mensajes()[1], kLeidos);
            EXPECT_EQ(f->TotalContrib->text(), totalAntes);
            EXPECT_DOUBLE_EQ(guardado("Sid_Retenciones").toDouble(), k.antes);
            EXPECT_EQ(QString::number(guardado("Sid_Saldo_Tesca").toDouble(), 'f', 2),
                      QString(saldoAntes).remove('.').replace(',', '.'));
        } else {
            EXPECT_EQ(guion.Mensajes(), QStringList{kLeidos});
            EXPECT_EQ(f->Interes->text(), QString::fromLatin1(k.interes));
            EXPECT_EQ(f->TotalContrib->text(), QString::fromLatin1(k.total));
            for (const auto& [columna, valor] :
                 {std::pair{"Sid_Retenciones", k.retenciones}, std::pair{"Sid_Saldo_Tesca", k.saldo},
                  std::pair{"Sid_Interes", k.interes}, std::pair{"Sid_Total_Depositar", k.total}})
                EXPECT_DOUBLE_EQ(guardado(columna).toDouble(), CalculoSid3::Numero(QString::fromLatin1(valor)))
                    << columna;
        }

        // The next print: what is shown is printed and filed.
        guion.Olvidar();
        imprimir(guion);
        ASSERT_GE(vp().PageCount(), 1) << guion.Mensajes().join('|').toStdString();
        EXPECT_EQ(f->TotalContrib->text(), QString::fromLatin1(k.total));
        // Page 1's amount to pay: balance, interest and total, then the payment date.
        const QStringList t = vp().Pagina(0).Textos();
        const QStringList importe = {QString::fromLatin1(k.saldo), QString::fromLatin1(k.interes),
                                     QString::fromLatin1(k.total), QStringLiteral("20/11/2003")};
        bool seguidos = false;
        for (int i = 0; i + 3 < t.size() && !seguidos; ++i) seguidos = t.mid(i, 4) == importe;
        EXPECT_TRUE(seguidos) << t.join('|').toStdString();
        const QString registro =
            MiModulo::Desenmascara(Cp1252::Decodificar(archivo("250000000").left(375)), "250000000");
        const auto casilla = [](const char* importe) {
            return QStringLiteral("%1").arg(qRound64(CalculoSid3::Numero(QString::fromLatin1(importe)) * 100), 9, 10,
                                            QLatin1Char('0'));
        };
        EXPECT_EQ(registro.mid(257, 9), casilla(k.saldo)) << registro.toStdString(); // box 66
        EXPECT_EQ(registro.mid(275, 9), casilla(k.interes)) << registro.toStdString(); // box 68
        EXPECT_DOUBLE_EQ(guardado("Sid_Total_Depositar").toDouble(), CalculoSid3::Numero(QString::fromLatin1(k.total)));
        EXPECT_DOUBLE_EQ(guardado("Sid_Interes").toDouble(), CalculoSid3::Numero(QString::fromLatin1(k.interes)));
        QDir(base->Carpeta() + QStringLiteral("/Archivos")).removeRecursively();
        QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
        f.reset();
    }
}

// What "Imprimir" prints and files is the return as it was when the button
// was pressed, whatever happens inside the print afterwards: another program
// changing a line or adding a withholding while the printer is chosen, the
// user choosing another return (of a filing that pays by SID3) or pressing
// "Imprimir" again while the annex is made. Page 1, the record in
// Archivos/CP03SID3_<n>.txt and every annex page carry the values taken at
// the press: one document, one file.
TEST_F(ImpresionVentana, ThePrintCarriesWhatWasShownWhenItWasPressed)
{
    SqliteCrudo& c = base->Crudo();
    struct Caso {
        const char* nombre;
        std::function<void()> durante; // run once the printer is chosen, or queued at the annex's first page
        bool enElAnexo;
    };
    const Caso casos[] = {
        {"a line changed while the printer is chosen",
         [&] {
             ASSERT_TRUE(c.Ejecutar(QStringLiteral("Update Form_Sid3_Act Set SidAct_BaseImp = 9999, SidAct_Zirodozo "
                                                   "= 299.97 Where SidAct_Codigo = '11111'")));
         },
         false},
        {"a withholding added while the printer is chosen",
         [&] {
             ASSERT_TRUE(c.Ejecutar(QStringLiteral("Insert into Retenciones (Sid_ID, Per_Fecha, Per_Concepto, "
                                                   "Per_Monto) Values (%1, 37915, 'AGREGADA', 20)")
                                        .arg(sid)));
         },
         false},
        {"another return chosen while the annex is made",
         [&] {
             for (int i = 0; i < f->Lst_Periodos->count(); ++i)
                 if (f->Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() != sid) {
                     f->Lst_Periodos->setCurrentRow(i);
                     f->Lst_Periodos_Click();
                 }
         },
         true},
        {"Imprimir pressed again while the annex is made",
         [&] {
             Entorno::FijarRnd([] { return 0.5; }); // a second print would draw another number
             f->Cmd_Imprimir_Click();
         },
         true},
    };
    // Another filing of the taxpayer, paying by SID3, with a return of its own.
    const qlonglong sid3 = Mensual::Inscripcion(base->Datos(), cmd, QDate(2003, 2, 1));
    ASSERT_TRUE(c.Ejecutar(
        QStringLiteral("Update Form_Cp01 Set CP01_InfComp_SistemaPago = 'SID3' Where CP01_ID = %1").arg(sid3)));
    const qlonglong otra = Mensual::Retorno(base->Datos(), sid3, 9, 2003, QDate(2003, 10, 15), QDate(2003, 10, 15));
    Mensual::LineaRetorno(base->Datos(), otra, "33333", "Com1:BAR", 500);
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ASSERT_TRUE(c.Ejecutar(QStringLiteral("Delete from Retenciones; Delete from PagoACuenta; Delete from "
                                              "Form_Sid3_Act Where Sid_ID = %1")
                                   .arg(sid)));
        Mensual::LineaRetorno(base->Datos(), sid, "11111", "Com1:VENTA DE ROPA", 3000, 3);
        Mensual::LineaRetorno(base->Datos(), sid, "22222", "Com1:KIOSCO", 1000, 1.5);
        registroDeOtro("Retenciones", "PRIMERA", 10);
        // Enough payments for the annex to run onto further pages after the events it lets in.
        if (k.enElAnexo)
            for (int i = 0; i < 70; ++i) registroDeOtro("PagoACuenta", QStringLiteral("PAGO %1").arg(i), 1);
        totalesRegistros();
        Dlg::Guion guion;
        abrir();
        // The return shown is the one printed: the newest stored return is the other filing's.
        for (int i = 0; i < f->Lst_Periodos->count(); ++i)
            if (f->Lst_Periodos->item(i)->data(Qt::UserRole).toLongLong() == sid) {
                f->Lst_Periodos->setCurrentRow(i);
                f->Lst_Periodos_Click();
            }
        ASSERT_EQ(f->Sid_ID->text().toLongLong(), sid);
        ASSERT_EQ(f->Forma_de_Pago->text(), QStringLiteral("CP03"));
        bool hecho = false;
        const QMetaObject::Connection alAnexo =
            QObject::connect(f->VSPrinter1(), &VSPrinter::NewPageEvent, f.get(), [&] {
                if (k.enElAnexo && f->ImprimiendoAnexo && !std::exchange(hecho, true))
                    QTimer::singleShot(0, f.get(), k.durante); // run at the annex's first chance to let events in
            });
        Entorno::FijarRnd([] { return 0.25; });
        guion.Impresora([&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            p.setOutputFileName(base->Carpeta() + QStringLiteral("/salida.pdf"));
            if (!k.enElAnexo) {
                k.durante();
                hecho = true;
            }
            return true;
        });
        f->ImporteDepositado->setText(f->TotalContrib->text());
        f->Cmd_Imprimir_Click();
        QObject::disconnect(alAnexo);
        ASSERT_TRUE(hecho);
        EXPECT_TRUE(guion.Mensajes().filter(QStringLiteral("Error")).isEmpty())
            << guion.Mensajes().join('|').toStdString();
        EXPECT_EQ(archivos(), QStringList{QStringLiteral("CP03SID3_250000000.txt")});
        ASSERT_GE(vp().PageCount(), k.enElAnexo ? 3 : 2);
        // Page 1: the lines and the withholding as they were at the press.
        const QStringList t = vp().Pagina(0).Textos();
        for (const char* v : {"3.000,00", "90,00", "1.000,00", "15,00", "10,00", "CP03/00", "250000000"})
            EXPECT_TRUE(t.contains(QString::fromLatin1(v))) << v << "\n" << t.join('|').toStdString();
        for (const char* v : {"9.999,00", "299,97", "30,00", "SID3"})
            EXPECT_FALSE(t.contains(QString::fromLatin1(v))) << v;
        const QString registro =
            MiModulo::Desenmascara(Cp1252::Decodificar(archivo("250000000").left(375)), "250000000");
        EXPECT_EQ(registro.mid(88, 9), QStringLiteral("000300000")) << registro.toStdString(); // box 31
        EXPECT_EQ(registro.mid(239, 9), QStringLiteral("000001000")) << registro.toStdString(); // box 62
        // The annex: the withholding read with page 1's figures, and every
        // page headed by this return's number and payment system.
        const QStringList anexo = vp().Pagina(1).Textos();
        EXPECT_TRUE(anexo.contains(QStringLiteral("PRIMERA")));
        EXPECT_FALSE(anexo.contains(QStringLiteral("AGREGADA")));
        for (int i = 1; i < vp().PageCount(); ++i) {
            const QStringList ti = vp().Pagina(i).Textos();
            EXPECT_EQ(ti.count(QStringLiteral("CP03/00")), 1) << "page " << i;
            EXPECT_EQ(ti.count(QStringLiteral("250000000")), 1) << "page " << i;
            EXPECT_FALSE(ti.contains(QStringLiteral("SID3"))) << "page " << i;
        }
        QDir(base->Carpeta() + QStringLiteral("/Archivos")).removeRecursively();
        QDir(base->Carpeta()).mkpath(QStringLiteral("Archivos"));
        f.reset();
    }
}

// Each register read for the print failing in turn: nothing printed or filed,
// the cause shown, the window's figures and the stored ones as they were.
TEST_F(ImpresionVentana, ARegisterThatCannotBeReadStopsThePrint)
{
    registro("Retenciones", "PRIMERA", 100);
    registro("Compensaciones", "COMP", 2);
    Dlg::Guion guion;
    abrir();
    BloqueoExterno::AcortarEspera(base->Datos().Manejador());
    const QString texto = QStringLiteral("Error al imprimir el formulario, el documento fue descartado...");
    for (const char* tabla : {"Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"}) {
        SCOPED_TRACE(tabla);
        guion.Olvidar();
        {
            TomadoEntreLecturas otro(base->Datos().Manejador(), base->Archivo(), QLatin1String(tabla),
                                     QStringLiteral("Per_Concepto"));
            imprimir(guion);
            EXPECT_TRUE(otro.Tomado());
        }
        EXPECT_EQ(guion.Mensajes(), QStringList{texto + QStringLiteral("\r\n") + MotivoFalla::kBloqueo});
        EXPECT_EQ(vp().PageCount(), 0);
        EXPECT_TRUE(archivos().isEmpty());
        EXPECT_EQ(f->Contrib(0)->text(), QStringLiteral("100,00"));
        EXPECT_EQ(f->Contrib(3)->text(), QStringLiteral("2,00"));
    }
    // The file free: page 1 and the annex.
    guion.Olvidar();
    imprimir(guion);
    EXPECT_EQ(vp().PageCount(), 2) << guion.Mensajes().join('|').toStdString();
}

TEST_F(ImpresionVentana, CancellingAfterTheFirstRegisterDiscardsTheDocument)
{
    registro("Retenciones", "RET", 1);
    registro("Percepciones", "PER", 2);
    Dlg::Guion guion;
    abrir();
    // The preview's cancel pressed while the first register prints.
    QObject::connect(f->VSPrinter1(), &VSPrinter::NewPageEvent, f.get(), [this] {
        if (f->ImprimiendoAnexo) QTimer::singleShot(0, f->Cmd_PreviewCancel(), &QPushButton::click);
    });
    imprimir(guion);
    EXPECT_EQ(vp().PageCount(), 0);
    EXPECT_EQ(archivos(), QStringList{"CP03SID3_250000000.txt"});
}

} // namespace

// The page and its annex printed through the window, with the fixture's
// ordinary return and at capacity (seven lines grouped into six rates whose
// sums reach what the record's boxes carry, register rows with every text
// field full of wide capitals): no text over another or across a rule, and
// "..." only where the page's place cannot hold the field at 6 points.
TEST_F(ImpresionVentana, PageAndAnnexWholeAndCleanWithOrdinaryValuesAndAtCapacity)
{
    const QString w50 = Maquetacion::AnchoConRelieve(50);
    const auto registros = [this](const QString& concepto, const QString& responsable, double monto) {
        for (const char* tabla : {"Retenciones", "Percepciones", "Compensaciones", "PagoACuenta"})
            ASSERT_EQ(base->Datos().Ejecutar(
                          QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                              QStringLiteral(" (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, Per_Año, "
                                             "Per_Responsable, Per_CUIT) VALUES (?, ?, ?, ?, 10, 2003, ?, "
                                             "'30-71234567-1')"),
                          QStringLiteral("OK"), {sid, QDate(2003, 10, 5), concepto, monto, responsable}),
                      QStringLiteral("OK"));
        totalesRegistros();
    };
    for (const char* caso : {"ordinaria", "al_limite"}) {
        SCOPED_TRACE(caso);
        if (QLatin1String(caso) == QLatin1String("al_limite")) {
            base->Datos().Ejecutar(QStringLiteral("DELETE FROM Form_Sid3_Act"), QStringLiteral("OK"));
            for (const char* t : {"Retenciones", "Percepciones", "Compensaciones", "PagoACuenta"})
                base->Datos().Ejecutar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t), QStringLiteral("OK"));
            // Seven lines in six rates: the grouped bases stay within 9.999.999,99 in all,
            // each rate's tax above 100.000,00 and their sum within 999.999,99.
            const double tasas[7] = {6.5, 7, 7.5, 8, 8.5, 9, 6.5};
            for (int i = 0; i < 7; ++i)
                Mensual::LineaRetorno(base->Datos(), sid, QString(6, QLatin1Char('9')),
                                      QStringLiteral("Com1:") + Maquetacion::AnchoConRelieve(250),
                                      i == 6 ? 1.0 : (i == 0 ? 1666665.0 : 1666666.0), tasas[i]);
            registros(w50, w50, 999999.99);
        } else {
            base->Datos().Ejecutar(QStringLiteral("UPDATE Form_Sid3_Act SET SidAct_Denominacion = "
                                                  "SidAct_Denominacion || ' ' || ?"),
                                   QStringLiteral("OK"), {Maquetacion::kRelieve});
            registros(Maquetacion::kRelieve + QStringLiteral(" RETENCION FACTURA 0001-00001234"),
                      Maquetacion::kRelieve + QStringLiteral(" AGENTE SA"), 3860.31);
        }
        Dlg::Guion guion;
        abrir();
        imprimir(guion);
        ASSERT_GE(vp().PageCount(), 2) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        Maquetacion::Capturar(vp(), QStringLiteral("cp03_%1").arg(QLatin1String(caso)));
        const QStringList faltas = Maquetacion::Faltas(vp());
        EXPECT_TRUE(faltas.isEmpty()) << faltas.join(QLatin1Char('\n')).toStdString();
        // Every amount of every page with the regional grouping ("3.860,31", never "3860,31").
        for (int p = 0; p < vp().PageCount(); ++p)
            EXPECT_TRUE(
                vp().Pagina(p).Textos().filter(QRegularExpression(QStringLiteral("^-?\\d{4,},\\d\\d$"))).isEmpty())
                << p << " " << vp().Pagina(p).Textos().join(QLatin1Char('|')).toStdString();
        if (QLatin1String(caso) == QLatin1String("ordinaria")) {
            EXPECT_GE(vp().Pagina(1).Textos().count(QStringLiteral("3.860,31")), 4);
        }
        // Only the six activities' names (255 characters from 24 to 120 mm) go
        // beyond what their column holds at 6 points.
        const QStringList cortados = Maquetacion::Cortados(vp());
        EXPECT_EQ(cortados.size(), QLatin1String(caso) == QLatin1String("al_limite") ? 6 : 0)
            << cortados.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(cortados.filter(QStringLiteral("page 1: ÑgÁjÉpÍqÓyÚWWW")).size() == cortados.size());
        // Every other value at the form's size: only the denominations are drawn smaller.
        Valores v = f->ValoresImpresion();
        QStringList menores;
        for (const ValorImpreso& p : ValoresPagina(v)) {
            if (p.valor.isEmpty()) continue;
            for (const OperacionPagina& t : vp().Pagina(0).ops)
                if (t.tipo == OperacionPagina::Texto && t.tamano < p.tamano &&
                    (t.texto == p.valor || (t.texto.endsWith("...") && p.valor.startsWith(t.texto.chopped(3)))) &&
                    t.rect.top() - (p.y + 6) * TwipsPorMm > -1 && t.rect.top() - (p.y + 6) * TwipsPorMm < 40)
                    menores << QStringLiteral("%1,%2").arg(p.x).arg(p.y);
        }
        menores.removeDuplicates();
        EXPECT_EQ(menores,
                  QLatin1String(caso) == QLatin1String("al_limite")
                      ? QStringList({"24,79", "24,82", "24,85", "24,88", "24,91", "24,94"})
                      : QStringList())
            << menores.join(' ').toStdString();
        f.reset();
    }
}

namespace {

// The form's fixed captions of the return page, in millimetres of the page's
// drawing origin (12 mm, 10 mm), and of the annex heading, in centimetres.
QVector<Maquetacion::Rotulo> RotulosPagina()
{
    struct R {
        QString t;
        double x, y, tamano;
        bool negrita;
    };
    const QStringList lineas = Formularios::LineasEncabezado();
    const QString u(1, QLatin1Char('_'));
    const QVector<R> tabla = {
        {lineas[0], 18, 20, 8, true},
        {lineas[1], 14, 23, 8, true},
        {lineas[2], 6, 26, 8, true},
        {"TESCA", 11, 29, 8, true},
        {"PROVINCIA DEL VALDORA", 17, 32, 8, true},
        {"Sello y Firma del Cajero", 74, 29, 9, true},
        {"Comprobante Nº", 117, 10, 10, true},
        {"ZIRODOZO S/ LOS INGRESOS BRUTOS", 117, 19, 10, true},
        {"Formulario", 138, 23, 12, true},
        {"CP03/00", 133, 26, 24, true},
        {"DECLARACION  JURADA  DE  ANTICIPO  MENSUAL  I.S.I.B.", 35, 39, 12, true},
        {"DATOS  REFERENCIALES  DEL  CONTRIBUYENTE", 5, 47, 10, true},
        {"Apellido y Nombre / Razón Social :", 5, 52, 10, true},
        {"C.U.I.T.:", 5, 56, 10, true},
        {"Nº de I.S.I.B.:", 70, 56, 10, true},
        {"Trámite:", 117, 56, 10, true},
        {"Período:", 5, 60, 10, true},
        {"Fecha de Vencimiento:", 85, 60, 10, true},
        {"LIQUIDACION  DEL  ZIRODOZO", 5, 67, 10, true},
        {"  Actividad" + QString(26, ' ') + "Denominación de la Actividad" + QString(37, ' ') +
             "Alicuota  Base Imp.   Zirodozo",
         3, 71, 10, true},
        {"DETERMINACION  DEL  SALDO  DEL  ZIRODOZO  A  INGRESAR", 5, 104, 10, true},
        {QString(27, ' ') + "C o n c e p t o" + QString(52, ' ') + "Cantidad       A Favor Contrib.    A Favor Tesca",
         5, 109, 10, true},
        {"DETERMINACION  DEL  IMPORTE  A  INGRESAR", 5, 138, 10, true},
        {"FORMA DE PAGO", 95, 138, 10, true},
        {"Efectivo", 95, 143, 10, false},
        {"Cheque           N°" + QString(16, '_'), 124, 143, 10, false},
        {"C/ Banco" + QString(37, '_'), 95, 147, 10, false},
        {"Sucursal " + QString(37, '_'), 95, 151.5, 10, false},
        {"Anticipo del Período", 5, 113, 8, false},
        {"Retenciones", 5, 116, 8, false},
        {"Percepciones", 5, 119, 8, false},
        {"Compensaciones", 5, 122, 8, false},
        {"Otros Pagos a Cuenta", 5, 124.8, 8, false},
        {"SUBTOTALES", 5, 128.5, 8, false},
        {"SALDO RESULTANTE", 5, 132, 8, false},
        {"Total de Ingresos Gravados", 5, 92.7, 8, false},
        {"Total de Ingresos No Gravados", 5, 95.7, 8, false},
        {"Total de Ingresos Exentos", 5, 98.7, 8, false},
        {"Total Zirodozo", 121, 95.7, 8, false},
        {"Mínimo Computable", 121, 98.7, 8, false},
        {"Saldo Resultante a Favor Tesca:", 5, 143, 8, false},
        {"Interés por Mora:", 5, 147, 8, false},
        {"TOTAL A DEPOSITAR:", 5, 152, 8, false},
        {"Fecha de Pago:", 5, 159, 8, false},
        {"Importe Depositado:", 105, 159, 8, false},
        {"Son Pesos:", 5, 165, 10, false},
        {"Declaro que los datos consignados en éste formulario son correctos y completos y que he confeccionado "
         "la presen-",
         5, 172, 9, false},
        {"te, utilizando el programa aplicativo entregado y aprobado por la Tesca, sin omitir ni falsear dato alguno "
         "que deba",
         5, 175, 9, false},
        {"contener, siendo fiel expresión de la verdad.-", 5, 178, 9, false},
    };
    QVector<Maquetacion::Rotulo> r;
    for (const R& e : tabla) r.append({e.t, (e.x + 12) * TwipsPorMm, (e.y + 10) * TwipsPorMm, e.tamano, e.negrita});
    return r;
}

QVector<Maquetacion::Rotulo> RotulosAnexo()
{
    const QStringList lineas = Formularios::LineasEncabezado();
    QVector<Maquetacion::Rotulo> r = {
        {lineas[0], 3.0, 3.0, 8, true},
        {lineas[1], 2.6, 3.3, 8, true},
        {lineas[2], 1.8, 3.6, 8, true},
        {"TESCA", 2.3, 3.9, 8, true},
        {"PROVINCIA DEL VALDORA", 2.9, 4.2, 8, true},
        {"Sello y Firma del Cajero", 8.6, 3.9, 9, true},
        {"Comprobante Nº", 12.9, 2.0, 10, true},
        {"ZIRODOZO S/ LOS INGRESOS BRUTOS", 12.9, 2.9, 10, true},
        {"ANEXO", 15.4, 3.3, 12, true},
        {"CP03/00", 14.5, 3.6, 24, true},
    };
    for (Maquetacion::Rotulo& e : r) e.x *= TwipsPorCm, e.y *= TwipsPorCm;
    return r;
}

} // namespace

// Every fixed caption of the return page and of the annex heading in the
// form's own font, size, weight and place (the heading block, frames and
// rules make room for them); every value of the page at the form's size and
// place, with an ordinary return and with a line's tax of 150.000,00 (a base
// of 5.000.000,00 at 3 %) or of 999.999,99 (9.999.999,90 at 10 %).
TEST_F(ImpresionVentana, CaptionsAndValuesAtTheFormsSizesAndPlaces)
{
    registro("Retenciones", "RETENCION FACTURA 0001-00001234", 3860.31);
    const struct {
        const char* nombre;
        double base, tasa;
    } casos[] = {{"ordinaria", 0, 0}, {"150.000,00", 5000000, 3}, {"999.999,99", 9999999.90, 10}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.base > 0) {
            base->Datos().Ejecutar(QStringLiteral("DELETE FROM Form_Sid3_Act"), QStringLiteral("OK"));
            Mensual::LineaRetorno(base->Datos(), sid, "11111", "Com1:VENTA DE ROPA", c.base, c.tasa);
        }
        Dlg::Guion guion;
        abrir();
        imprimir(guion);
        ASSERT_EQ(vp().PageCount(), 2) << guion.Mensajes().join(QLatin1Char('|')).toStdString();
        Maquetacion::Capturar(vp(), QStringLiteral("cp03_impuesto_%1").arg(QLatin1String(c.nombre)));
        QStringList distintos = Maquetacion::RotulosDistintos(vp().Pagina(0), RotulosPagina());
        EXPECT_TRUE(distintos.isEmpty()) << distintos.join('\n').toStdString();
        distintos = Maquetacion::RotulosDistintos(vp().Pagina(1), RotulosAnexo());
        EXPECT_TRUE(distintos.isEmpty()) << distintos.join('\n').toStdString();

        Valores v = f->ValoresImpresion();
        v.numero = f->NumeroFormulario;
        if (c.base > 0) {
            EXPECT_EQ(v.lineas[0].impuesto, QString::fromLatin1(c.nombre));
        }
        int vistos = 0;
        for (const ValorImpreso& p : ValoresPagina(v)) {
            if (p.valor.isEmpty()) continue;
            // At the form's size, ending where the mask would end (or starting at x).
            VSPrinter medida;
            medida.FontName(QStringLiteral("Arial"));
            medida.FontSize(p.tamano);
            medida.FontBold(p.negrita);
            const double fin = (p.x + 12) * TwipsPorMm + medida.TextWidth(p.mascara.isEmpty() ? p.valor : p.mascara);
            const OperacionPagina* o = nullptr;
            for (const OperacionPagina& t : vp().Pagina(0).ops)
                if (t.tipo == OperacionPagina::Texto && t.texto == p.valor &&
                    std::abs(t.rect.top() - (p.y + 6) * TwipsPorMm) < 1 && std::abs(t.rect.right() - fin) < 1)
                    o = &t;
            ASSERT_TRUE(o) << p.valor.toStdString() << " at " << p.x << ", " << p.y;
            EXPECT_EQ(o->tamano, p.tamano) << p.valor.toStdString();
            EXPECT_EQ(o->negrita, p.negrita) << p.valor.toStdString();
            ++vistos;
        }
        EXPECT_GT(vistos, 30);
        f.reset();
    }
}

// Another program takes the file whole once the printer is chosen: nothing
// the page, its stamp, its file or the annex carry is read any more by then
// (all of it was taken when "Imprimir" was pressed), so the document and the
// file are made whole. Only the list read again afterwards finds the file
// held, says why once, and the printed return stays shown.
TEST_F(ImpresionVentana, AFileTakenOnceThePrinterIsChosenChangesNothingPrinted)
{
    registro("Retenciones", "PRIMERA", 10);
    Dlg::Guion guion;
    abrir();
    BloqueoExterno::AcortarEspera(base->Datos().Manejador());
    std::unique_ptr<BloqueoExterno> otro;
    bool pedida = false;
    guion.Impresora([&](QPrinter& p) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(base->Carpeta() + QStringLiteral("/salida.pdf"));
        pedida = true;
        otro = std::make_unique<BloqueoExterno>(base->Archivo(), true);
        return otro->Tomado();
    });
    const QString lista = QStringLiteral("Error al acceder a la base de datos...");
    guion.alPreguntar = [&](const Dlg::Pregunta& p) {
        if (p.texto.startsWith(lista)) otro.reset();
    };
    Entorno::FijarRnd([] { return 0.25; });
    f->ImporteDepositado->setText(f->TotalContrib->text());
    f->Cmd_Imprimir_Click();
    ASSERT_TRUE(pedida);
    EXPECT_FALSE(otro); // released at the list's message
    EXPECT_EQ(guion.Mensajes().filter(QStringLiteral("Error")),
              QStringList{lista + QStringLiteral("\r\n") + MotivoFalla::kBloqueo})
        << guion.Mensajes().join('|').toStdString();
    ASSERT_EQ(vp().PageCount(), 2);
    EXPECT_TRUE(vp().Pagina(1).Textos().contains(QStringLiteral("PRIMERA")));
    EXPECT_EQ(archivos(), QStringList{QStringLiteral("CP03SID3_250000000.txt")});
    EXPECT_EQ(f->Sid_ID->text().toLongLong(), sid);
}
