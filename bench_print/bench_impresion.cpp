// Renders a 20-page document, each page with a form's frames and texts and a
// PDF417 stamp, to PDF, and reports pages per second (composition and PDF
// writing apart and together).
#include "platform/VSPrinter.h"
#include "shell/Mancha.h"
#include "shell/TextoImpreso.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char** argv)
{
    // Without a platform already chosen, Qt runs offscreen, so the benchmark needs no display; a
    // platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The first argument sets the run count and is raised to at least 1, so "0" or a non-number
    // gives one run; with no argument, 5 runs.
    const int paginas = 20, vueltas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QString registro = QStringLiteral("D3|");
    // The record is "D3|" followed by digits cycling 0 to 9 until it is 375 characters long; each
    // page then appends its own page number to it.
    for (int i = 0; registro.size() < 375; ++i) registro += QChar(u'0' + i % 10);

    QTemporaryDir dir;
    // The second argument names the output file. Without it, the PDF goes into a temporary folder
    // that is removed when main returns. Every run overwrites the same file.
    const QString pdf = argc > 2 ? QString::fromLocal8Bit(argv[2]) : dir.filePath(QStringLiteral("bench.pdf"));
    double tComponer = 0, tPdf = 0;
    for (int v = 0; v < vueltas; ++v) {
        QElapsedTimer t;
        t.start();
        VSPrinter vp;
        vp.FijarResolucion(600);
        vp.DocName(QStringLiteral("Formulario CP03"));
        vp.StartDoc();
        for (int p = 0; p < paginas; ++p) {
            // StartDoc supplies the first page, so NewPage is called only before pages 2 to 20.
            if (p > 0) vp.NewPage();
            vp.FontName(QStringLiteral("Arial"));
            vp.PenWidth("0.01cm");
            vp.BrushStyle(0);
            for (int r = 0; r < 24; ++r) {
                vp.BrushColor(r % 2 ? 0xE0E0E0 : 0xFFFFFF);
                // Row r spans 14 to 195 mm across and 13+9r to 21+9r mm down, alternating white
                // and grey; for example, row 1 is grey, from 22 to 30 mm.
                vp.DrawRectangle((12 + 2) * TwipsPorMm, (10 + 3 + r * 9) * TwipsPorMm, (12 + 183) * TwipsPorMm,
                                 (10 + 11 + r * 9) * TwipsPorMm, "0.15cm", "0.15cm");
            }
            // The 60 texts fall in three columns 55 mm apart, 3 mm apart down the page, bold on
            // even rows. For example, r=5 gives x=130, y=25 and the text "6170,05".
            for (int r = 0; r < 60; ++r)
                alinear(vp, 20 + (r % 3) * 55, 10 + r * 3,
                        QStringLiteral("%1,%2").arg(r * 1234).arg(r % 100, 2, 10, QLatin1Char('0')), 8, r % 2 == 0,
                        QVariant(QStringLiteral("999999999.99")));
            Imp_Mancha(vp, registro + QString::number(p));
        }
        vp.EndDoc();
        // Composition time runs from the printer's construction to EndDoc, so it includes set-up.
        tComponer += t.nsecsElapsed() / 1e9;
        t.restart();
        // A failed export ends the program with code 1 and prints no report.
        if (!vp.ExportarPdf(pdf)) {
            std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(pdf));
            return 1;
        }
        tPdf += t.nsecsElapsed() / 1e9;
    }
    // Each rate divides the total page count by the summed seconds; for example, 20 pages × 5 runs
    // = 100 pages.
    const double n = double(paginas) * vueltas;
    std::printf("%d pages x %d runs, each page with a PDF417 stamp\n", paginas, vueltas);
    std::printf("compose: %.1f pages/s\n", n / tComponer);
    std::printf("PDF:     %.1f pages/s\n", n / tPdf);
    std::printf("total:   %.1f pages/s\n", n / (tComponer + tPdf));
    return 0;
}
