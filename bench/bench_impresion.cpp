// Printing to PDF, pages per second, in one run:
//   generic   a 20-page document, each page with a form's frames and texts and
//             a PDF417 stamp (the cost of the print document itself);
//   CP03      a monthly return with 5,000 register lines in its annex, printed
//             by its window as the user prints it;
//   DDJJ      an agent's sworn declaration of 10,000 payment lines.
// Each figure is composition plus PDF writing; the real forms are compared
// with the generic page (ratio real / generic, higher is better).
// Arguments: runs (default 3), a folder to keep the PDFs in (optional).
#include "agents/ImpresionARP.h"
#include "monthly/Frm_SID3.h"
#include "platform/AccesoDatos.h"
#include "platform/Dialogos.h"
#include "platform/Entorno.h"
#include "platform/VSPrinter.h"
#include "shell/Esquema.h"
#include "shell/Mancha.h"
#include "shell/MiModulo.h"
#include "shell/TextoImpreso.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

// One run's time and page count. PaginasPorSegundo gives 0 when no time was measured; 20 pages in
// 0.5 s give 40.
struct Medida {
    double segundos = 0;
    int paginas = 0;
    double PaginasPorSegundo() const { return segundos > 0 ? paginas / segundos : 0; }
};

// Composes with `componer` into `vp` and writes the PDF; best of the runs.
Medida Medir(int vueltas, const std::function<VSPrinter&()>& componer, const QString& pdf)
{
    Medida mejor;
    for (int v = 0; v < vueltas; ++v) {
        QElapsedTimer t;
        t.start();
        // componer builds a fresh document on every run, and the timer covers both composition and
        // ExportarPdf. Each run overwrites the same PDF path.
        VSPrinter& vp = componer();
        if (!vp.ExportarPdf(pdf)) {
            std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(pdf));
            // A failed write ends the whole program with status 1.
            std::exit(1);
        }
        const Medida m{t.nsecsElapsed() / 1e9, vp.PageCount()};
        // The first run is always kept; a later run replaces it only if it is faster, and its page
        // count comes with it.
        if (v == 0 || m.segundos < mejor.segundos) mejor = m;
    }
    return mejor;
}

// Composes a 20-page document at resolution 600. Each page gets 24 alternately grey and white
// rectangles, 60 alinear calls in three cycling columns, and a stamp of registro.
void Generico(VSPrinter& vp)
{
    QString registro = QStringLiteral("D3|");
    // Appends digits cycling 0..9 until the text holds 375 characters, so "D3|" is followed by 372
    // digits. The page number appended later makes every stamp differ; page 12 gives 377
    // characters.
    for (int i = 0; registro.size() < 375; ++i) registro += QChar(u'0' + i % 10);
    vp.FijarResolucion(600);
    vp.DocName(QStringLiteral("Formulario CP03"));
    vp.StartDoc();
    for (int p = 0; p < 20; ++p) {
        if (p > 0) vp.NewPage();
        vp.FontName(QStringLiteral("Arial"));
        vp.PenWidth("0.01cm");
        vp.BrushStyle(0);
        for (int r = 0; r < 24; ++r) {
            vp.BrushColor(r % 2 ? 0xE0E0E0 : 0xFFFFFF);
            // Coordinates are millimetres scaled by TwipsPorMm. Row r spans from 13 + 9r to 21 +
            // 9r, so r = 0 covers 13–21 mm and r = 23 covers 220–228 mm, each 8 mm tall with a 1
            // mm gap, from 14 mm to 195 mm across.
            vp.DrawRectangle((12 + 2) * TwipsPorMm, (10 + 3 + r * 9) * TwipsPorMm, (12 + 183) * TwipsPorMm,
                             (10 + 11 + r * 9) * TwipsPorMm, "0.15cm", "0.15cm");
        }
        for (int r = 0; r < 60; ++r)
            alinear(vp, 20 + (r % 3) * 55, 10 + r * 3,
                    QStringLiteral("%1,%2").arg(r * 1234).arg(r % 100, 2, 10, QLatin1Char('0')), 8, r % 2 == 0,
                    QVariant(QStringLiteral("999999999.99")));
        Imp_Mancha(vp, registro + QString::number(p));
    }
    vp.EndDoc();
}

// Runs the statement expecting the reply "OK". Any other reply is printed to stderr along with the
// SQL. Returns whether the reply was OK.
bool Ejecutar(AccesoDatos& d, const QString& sql, const QVariantList& v = {})
{
    const QString r = d.Ejecutar(sql, QStringLiteral("OK"), v);
    if (r != QLatin1String("OK")) std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(r));
    return r == QLatin1String("OK");
}

// A taxpayer with a return of October 2003 and 5,000 register lines spread
// over the four registers of its annex.
bool SembrarCP03(AccesoDatos& d, qlonglong& cmd, qlonglong& cp01)
{
    // Each step is chained with ok &&, so after a failure the remaining statements are not run.
    // Each key is read with UltimaClave right after its insert.
    bool ok = Ejecutar(d, QStringLiteral("INSERT INTO CMD (CMD_Contribuyente) VALUES ('PEREZ JUAN')"));
    cmd = d.UltimaClave();
    ok = ok &&
        Ejecutar(d,
                 QStringLiteral("INSERT INTO Form_Cp01 (CMD_ID, CP01_Tramite, CP01_FechaPres, CP01_Personas, "
                                "CP01_Contribuyente, CP01_CUIT, CP01_IngBrut, CP01_InfComp_SistemaPago, "
                                "CP01_DomFisc_Localidad) VALUES (?, '1 - Inscripción', ?, 'FISICAS', 'PEREZ JUAN', "
                                "'20-12345678-6', '901-123456-07', 'CP03', 'SAN ROQUE')"),
                 {cmd, QDate(2002, 1, 10)});
    cp01 = d.UltimaClave();
    ok = ok &&
        Ejecutar(d,
                 QStringLiteral("INSERT INTO Form_Sid3 (CP01_ID, Sid_Mes, Sid_Año, Sid_Tramite, Sid_Tramite_Descrip, "
                                "Sid_Fh_Vto, Sid_Fecha_Pago) VALUES (?, 10, 2003, 4, 'Anticipo', ?, ?)"),
                 {cp01, QDate(2003, 11, 17), QDate(2003, 11, 20)});
    const qlonglong sid = d.UltimaClave();
    ok = ok &&
        Ejecutar(d,
                 QStringLiteral("INSERT INTO Form_Sid3_Act (Sid_ID, SidAct_Codigo, SidAct_Denominacion, SidAct_Exento, "
                                "SidAct_NumEmp, SidAct_BaseMinimo, SidAct_Alicuota, SidAct_BaseImp, SidAct_Zirodozo) "
                                "VALUES (?, '11111', 'Com1:VENTA DE ROPA', 0, 1, 0, 3, 3000000, 90000)"),
                 {sid});
    const char* tablas[] = {"Retenciones", "Percepciones", "PagoACuenta", "Compensaciones"};
    // Rows go round-robin over the four tables, 1,250 each, dated October 1..28. The amount is 1 +
    // (i % 997) * 1.25, so i = 5 gives 7.25.
    for (int i = 0; ok && i < 5000; ++i)
        ok = Ejecutar(d,
                      QStringLiteral("INSERT INTO ") + QLatin1String(tablas[i % 4]) +
                          QStringLiteral(" (Sid_ID, Per_Fecha, Per_Concepto, Per_Monto, Per_Mes, Per_Año, "
                                         "Per_Responsable, Per_CUIT) VALUES (?, ?, ?, ?, 10, 2003, "
                                         "'AGENTE DE RETENCION SA', '30-71234567-1')"),
                      {sid, QDate(2003, 10, 1 + i % 28), QStringLiteral("CONCEPTO %1").arg(i), 1 + i % 997 * 1.25});
    // Each register's total and count in the return, as the registers dialog
    // hands them back and the window stores them: a return whose figures
    // disagree with its rows is never printed, only shown again.
    const char* columnas[][2] = {{"Sid_Retenciones", "Sid_Retencion_NumReg"},
                                 {"Sid_Percepciones", "Sid_Percepcion_NumReg"},
                                 {"Sid_Otros", "Sid_Otros_NumReg"},
                                 {"Sid_Compensaciones", "Sid_Compensaciones_NumReg"}};
    // %1 is the table, %2 the total column and %3 the count column. For t = 0, Sid_Retenciones
    // takes the sum of Per_Monto and Sid_Retencion_NumReg the row count of Retenciones. All three
    // parameters are sid.
    for (int t = 0; ok && t < 4; ++t)
        ok = Ejecutar(d,
                      QStringLiteral("UPDATE Form_Sid3 SET %2 = (SELECT sum(Per_Monto) FROM %1 WHERE "
                                     "Sid_ID = ?), %3 = (SELECT count(*) FROM %1 WHERE Sid_ID = ?) WHERE Sid_ID = ?")
                          .arg(QLatin1String(tablas[t]), QLatin1String(columnas[t][0]), QLatin1String(columnas[t][1])),
                      {sid, sid, sid});
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless the caller chose one, so the window can be shown with no
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A zero or non-numeric argument gives atoi 0, which max raises to 1 run.
    const int vueltas = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    // Without a second argument the PDFs go into the temporary folder, which is removed at exit.
    const QString salida = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.path();
    auto pdf = [&salida](const char* n) { return salida + QLatin1Char('/') + QLatin1String(n); };

    // The generic page.
    std::unique_ptr<VSPrinter> vpGenerico;
    const Medida generico = Medir(
        vueltas,
        [&]() -> VSPrinter& {
            // Assigning a new printer destroys the previous run's document. The pointer keeps the
            // last one alive after Medir returns.
            vpGenerico = std::make_unique<VSPrinter>();
            Generico(*vpGenerico);
            return *vpGenerico;
        },
        pdf("generico.pdf"));

    // The sworn declaration: heading on every page, 30 lines a page.
    ImpresionARP::Cuerpo cuerpo;
    cuerpo.leido = true;
    for (int i = 0; i < 10000; ++i) {
        // 10,000 lines dated June 1..28 with numbers 100000..109999. totalRegistro sums the same
        // amounts and totalDepositado is set equal to it.
        cuerpo.lineas.push_back({QDate(2024, 6, 1 + i % 28), QStringLiteral("%1").arg(100000 + i), 1234567.89 + i});
        cuerpo.totalRegistro += 1234567.89 + i;
    }
    cuerpo.totalDepositado = cuerpo.totalRegistro;
    ImpresionARP::DatosDeclaracion datosDDJJ{false,
                                             QStringLiteral("0001234"),
                                             QStringLiteral("06/2024"),
                                             QStringLiteral("AGENTE DE RETENCION SA"),
                                             QStringLiteral("1234/5"),
                                             QStringLiteral("30-71234567-1"),
                                             QStringLiteral("901-123456-07")};
    std::unique_ptr<VSPrinter> vpDDJJ;
    const Medida ddjj = Medir(
        vueltas,
        [&]() -> VSPrinter& {
            vpDDJJ = std::make_unique<VSPrinter>();
            VSPrinter& vp = *vpDDJJ;
            // The connection heads each page opened through NewPageEvent. The explicit call after
            // StartDoc heads the first page.
            QObject::connect(&vp, &VSPrinter::NewPageEvent, &vp,
                             [&vp, &datosDDJJ] { ImpresionARP::ImprimirCabecera(vp, datosDDJJ); });
            vp.FijarResolucion(600);
            vp.StartDoc();
            ImpresionARP::ImprimirCabecera(vp, datosDDJJ);
            ImpresionARP::ImprimirCuerpo(vp, cuerpo);
            vp.EndDoc();
            return vp;
        },
        pdf("ddjj.pdf"));

    // The monthly return, printed by its window with the printer dialog answered.
    const QString archivo = dir.filePath(QStringLiteral("Ruduvuz.mdb"));
    const QString c = AccesoDatos::ConexionPara(QStringLiteral("x"));
    // 9 is the length of "Password="; the key is the text from there to the next ';'.
    const int i = int(c.indexOf(QStringLiteral("Password="))) + 9;
    QString error;
    if (!Esquema::CrearBase(archivo, c.mid(i, c.indexOf(QLatin1Char(';'), i) - i), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    AccesoDatos& datos = MiModulo::Datos();
    datos.Conexion = AccesoDatos::ConexionPara(archivo);
    datos.Abrir(QString(), 20);
    // Fixing today's date and the random value gives every run the same inputs.
    Entorno::FijarHoy(QDate(2003, 11, 20));
    Entorno::FijarRnd([] { return 0.25; });
    MiModulo::MiPath = dir.path() + QStringLiteral("/");
    QDir(dir.path()).mkpath(QStringLiteral("Archivos"));
    qlonglong cmd = 0, cp01 = 0;
    if (!SembrarCP03(datos, cmd, cp01)) return 1;
    // guion answers the printer dialog through Impresora and collects the messages shown, which
    // are printed when the CP03 comes out short.
    Dlg::Guion guion;
    std::unique_ptr<Frm_SID3> f;
    const Medida cp03 = Medir(
        vueltas,
        [&]() -> VSPrinter& {
            // The previous window is destroyed before the next one is built, so only one exists at
            // a time.
            f.reset();
            f = std::make_unique<Frm_SID3>(EntradaSid3{cmd, QStringLiteral("  PEREZ JUAN")});
            f->CP01_ID->setText(QString::number(cp01));
            f->resize(900, 700);
            f->show();
            QApplication::processEvents(); // the window loads its return on activation, queued
            // Each run re-registers the answer: the printer is switched to PDF output in
            // cp03_impresora.pdf and returning true accepts the dialog.
            guion.Impresora([&](QPrinter& p) {
                p.setOutputFormat(QPrinter::PdfFormat);
                p.setOutputFileName(pdf("cp03_impresora.pdf"));
                return true;
            });
            f->ImporteDepositado->setText(f->TotalContrib->text());
            // The click composes into the window's VSPrinter1, which Medir then exports to
            // cp03.pdf and counts.
            f->Cmd_Imprimir_Click();
            return *f->VSPrinter1();
        },
        pdf("cp03.pdf"));
    // Fewer than 50 pages for 5,000 lines counts as a failed print, and the program returns 1
    // after listing the dialog messages.
    if (cp03.paginas < 50) {
        std::fprintf(stderr, "the CP03 printed %d pages:\n", cp03.paginas);
        for (const QString& m : guion.Mensajes()) std::fprintf(stderr, "  %s\n", qPrintable(m));
        return 1;
    }

    std::printf("best of %d runs, composition and PDF writing\n", vueltas);
    std::printf("generic  %4d pages  %7.1f pages/s\n", generico.paginas, generico.PaginasPorSegundo());
    // The ratio divides this form's page rate by the generic one. "ok" needs both at least 150
    // pages/s and a ratio of at least 0.90. At 180 pages/s against a generic 200 the ratio is
    // 0.90, which passes; 140 pages/s is UNDER whatever the ratio.
    auto real = [&](const char* que, const Medida& m) {
        const double r = m.PaginasPorSegundo() / generico.PaginasPorSegundo();
        std::printf("%-8s %4d pages  %7.1f pages/s  ratio to generic %.2f (target >= 150 pages/s, >= 0.90) %s\n", que,
                    m.paginas, m.PaginasPorSegundo(), r, m.PaginasPorSegundo() >= 150 && r >= 0.9 ? "ok" : "UNDER");
    };
    real("CP03", cp03);
    real("DDJJ", ddjj);
    // The window is destroyed before the database connection closes.
    f.reset();
    datos.Cerrar();
    return 0;
}
